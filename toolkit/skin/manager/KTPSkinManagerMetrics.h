#pragma once
// The sizes, fonts, colours and brushes all skinned drawing uses while a
// skin is active. Owned by the active skin's schema; reached through
// CKTPSkinManager::GetMetrics(). RefreshMetrics fills them from the system
// and the skin's [SysMetrics] (the next LoadSkin or SetApplyOptions runs it
// again). Callers may overwrite any field after a skin has loaded: the
// values stay until that refresh. Font and brush replacements hold m_csGdi
// with m_bGdiChanging set; readers of m_clrTheme take the metrics lock
// shared.

#include <windows.h>

#include "toolkit/common/drawing/KTPGdiObject.h"
#include "toolkit/common/core/KTPSynchronized.h"
#include "toolkit/skin/manager/KTPSkinFreedMemory.h"

class CKTPSkinManagerSchema;

class CKTPSkinManagerMetrics : public CKTPSynchronized {
 public:
  KTP_SKIN_FREED_MEMORY_FOLLOWS_SINK()
  // Fonts and brushes empty, colours -1, brushes null.
  explicit CKTPSkinManagerMetrics(CKTPSkinManagerSchema* pSchema);
  virtual ~CKTPSkinManagerMetrics();
  CKTPSkinManagerMetrics(const CKTPSkinManagerMetrics&) = delete;
  CKTPSkinManagerMetrics& operator=(const CKTPSkinManagerMetrics&) = delete;

  virtual void RefreshMetrics();

  // The skin colour and brush of a system-colour index 0 to 30; -1 and null
  // above that or while unset.
  COLORREF GetColor(int nIndex) const;
  HBRUSH GetBrush(int nIndex) const;
  // Whether a font or brush belongs to these metrics (so that a window
  // deleting it must not destroy it).
  BOOL IsMetricObject(HGDIOBJ hObject);
  // Replaces the client pattern brush by one of pBitmap; TRUE on success.
  BOOL SetClientPatternBrush(CBitmap* pBitmap);

  // The colour of a system-colour index while the skin gives none.
  static COLORREF GetDefaultColor(int nIndex);

  CRITICAL_SECTION m_csGdi;
  BOOL m_bGdiChanging = FALSE;

  CKTPFont m_fntCaption;
  CKTPFont m_fntMenu;
  CKTPFont m_fntSmCaption;

  CKTPSkinManagerSchema* m_pSchema;  // the owner; not a reference

  CKTPBrush m_brushDialog;   // the skin's COLOR_BTNFACE
  CKTPBrush m_brushPattern;  // set by frame objects
  CKTPBrush m_brushWindow;   // the skin's COLOR_WINDOW

  COLORREF m_clrEdgeLight = 0;
  COLORREF m_clrEdgeHighLight = 0;
  COLORREF m_clrEdgeShadow = 0;
  COLORREF m_clrEdgeDkShadow = 0;
  COLORREF m_clrTheme[31];
  HBRUSH m_brTheme[31] = {};

  int m_nBorderSize = 0;  // SPI_GETBORDER
  int m_cxBorder = 0;
  int m_cyBorder = 0;
  int m_cxEdge = 0;
  int m_cyEdge = 0;
  int m_cxHScroll = 0;
  int m_cyHScroll = 0;
  int m_cxVScroll = 0;
  int m_cyVScroll = 0;
  int m_cyCaption = 0;
  int m_cySmallCaption = 0;
  int m_cyOsCaption = 0;       // the system's SM_CYCAPTION
  int m_cyOsSmallCaption = 0;  // the system's SM_CYSMCAPTION
  int m_cxOsVScroll = 0;       // the system's SM_CXVSCROLL
  BOOL m_bRefreshMetrics = FALSE;

 private:
  void ReleaseGdiObjects();
};
