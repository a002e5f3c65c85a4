#pragma once
// The sizes, fonts and colours all skinned drawing uses while a skin is
// active. Owned by the active skin's schema; reached through
// CKTPSkinManager::GetMetrics(). Callers may overwrite any field after a
// skin has loaded: the values stay until the schema refreshes its metrics
// (the next LoadSkin or SetApplyOptions). UI thread; font and brush
// replacements hold m_csGdi.

#include <windows.h>

#include "toolkit/common/KTPGdiObject.h"

class CKTPSkinManagerSchema;

class CKTPSkinManagerMetrics {
 public:
  explicit CKTPSkinManagerMetrics(CKTPSkinManagerSchema* pSchema);
  virtual ~CKTPSkinManagerMetrics();
  CKTPSkinManagerMetrics(const CKTPSkinManagerMetrics&) = delete;
  CKTPSkinManagerMetrics& operator=(const CKTPSkinManagerMetrics&) = delete;

  // The skin colour and brush of a system-colour index 0 to 30; -1 and null
  // above that or while unset.
  COLORREF GetColor(int nIndex) const;
  HBRUSH GetBrush(int nIndex) const;

  CRITICAL_SECTION m_csGdi;
  BOOL m_bGdiChanging = FALSE;

  CKTPFont m_fntCaption;
  CKTPFont m_fntMenu;
  CKTPFont m_fntSmCaption;

  CKTPSkinManagerSchema* m_pSchema;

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
};
