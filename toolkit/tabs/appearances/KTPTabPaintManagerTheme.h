#pragma once
// CKTPTabPaintManagerTheme: the base of every tab appearance. It gives the
// default geometry of a tab control (header band, client area, row height)
// and the drawing helpers the appearances share; an appearance never chooses
// a colour, it asks the colour set of its paint manager. Owned by its paint
// manager, which sets the back pointer when it installs it; no operation may
// be called before. UI thread only.

#include <windows.h>

#include "platform/platform.h"

class CKTPTabManager;
class CKTPTabManagerItem;
class CKTPTabPaintManager;
class CKTPTabPaintManagerColorSet;

class CKTPTabPaintManagerTheme {
  friend class CKTPTabPaintManager;

 public:
  CKTPTabPaintManagerTheme() = default;
  virtual ~CKTPTabPaintManagerTheme() = default;
  CKTPTabPaintManagerTheme(const CKTPTabPaintManagerTheme&) = delete;
  CKTPTabPaintManagerTheme& operator=(const CKTPTabPaintManagerTheme&) = delete;

  // Virtual operations, with the base behaviour.
  // The row height: max(18, height of " " in the normal font + 3).
  virtual void RefreshMetrics();
  virtual CRect GetHeaderRect(CRect rcControl, CKTPTabManager* pTabManager);
  // The DC's clip box met with the tab manager's header rectangle.
  virtual CRect GetHeaderClipBox(CDC* pDC, CKTPTabManager* pTabManager);
  virtual CRect GetClientRect(CRect rcControl, CKTPTabManager* pTabManager);
  virtual CRect GetHeaderMargin() { return m_rcHeaderMargin; }
  virtual CRect GetClientMargin();
  virtual int GetItemLength(CDC* pDC, CKTPTabManagerItem* pItem);
  virtual int GetRowHeight(CKTPTabManager* pTabManager);
  // The item rectangle inflated by 2: a tab is drawn when this meets the clip.
  virtual CRect GetItemBounds(CKTPTabManagerItem* pItem);
  virtual void DrawTabControl(CKTPTabManager* pTabManager, CDC* pDC, CRect rcControl);
  // Header background and client frame; returns the header rectangle.
  virtual CRect DrawBackground(CKTPTabManager* pTabManager, CDC* pDC, CRect rcControl);
  virtual void LayoutItems(CKTPTabManager* pTabManager, CDC* pDC, CRect rcControl);
  virtual void AdjustClientRect(CKTPTabManager* pTabManager, CRect& rcClient);
  virtual void DrawTabItem(CDC* /*pDC*/, CKTPTabManagerItem* /*pItem*/) {}
  // Parts of a document workspace: 0 frame, 1 its rectangle adjustment,
  // 2 band with a right line, 3 band with a bottom line, 4 background.
  virtual void DrawWorkspacePart(CDC* pDC, LPRECT lpRect, int nPart);
  virtual int GetSupportedColorSets() { return -1; }
  virtual int GetDefaultColorSet() { return 1; }
  // DrawText, adding DT_RTLREADING while the toolkit runs right-to-left.
  virtual void DrawText(CDC* pDC, CKTPTabManager* pTabManager, CString& strText, LPRECT lpRect, UINT nFormat);

  // Bars laid across the control whatever the row's position: their
  // captions stay horizontal on left and right rows too.
  BOOL HasHorizontalCaptions() const { return m_bHorizontalCaptions; }

  CKTPTabPaintManager* GetPaintManager() const { return m_pPaintManager; }
  CKTPTabPaintManagerColorSet* GetColorSet() const;
  int GetRowGap() const { return m_nRowGap; }
  BOOL IsDrawTowardSelected() const { return m_bDrawTowardSelected; }

  // Drawing helpers shared by the appearances (device units).
  // The 1-pixel line on the header-facing side of a client rectangle:
  // colour 1 at the top and left positions, colour 2 at bottom and right.
  static void DrawEdgeLine(CDC* pDC, CRect rc, int nPosition, COLORREF clr1, COLORREF clr2);
  // The first point is absolute; every further point a step from the last.
  static void DrawPolyline(CDC* pDC, COLORREF clr, const POINT* pts, int nCount);
  // Clips a face the colour set fills (FillTabFace) to the polygon; returns
  // the colour the fill reported.
  COLORREF FillPolygon(CDC* pDC, CKTPTabManagerItem* pItem, const POINT* pts, int nCount, int nPosition,
                       BOOL bAbsolute = FALSE);
  static void DrawLine(CDC* pDC, COLORREF clr, int x1, int y1, int x2, int y2);
  static void FillHorzLine(CDC* pDC, int x, int y, int nWidth, COLORREF clr);
  static void FillVertLine(CDC* pDC, int x, int y, int nHeight, COLORREF clr);
  static void BlendPixel(CDC* pDC, int x, int y, COLORREF clr, int nAlpha);
  static void BlendCornerPixels(CDC* pDC, CRect rc, COLORREF clrBackground, COLORREF clrBorder, int nPosition);
  // The item rectangle widened at both ends along the row by half its
  // thickness: the bounds of a tab whose slanted sides reach under its
  // neighbours.
  CRect GetSlantedItemBounds(CKTPTabManagerItem* pItem) const;

 public:
  CRect m_rcHeaderMargin;
  BOOL m_bHorizontalCaptions = FALSE;
  int m_nRowGap = -2;
  int m_nRowHeight = 0;
  CKTPTabPaintManager* m_pPaintManager = nullptr;
  BOOL m_bDrawTowardSelected = FALSE;
};
