/*
 * Draws property-page tabs from skin pictures, with colour-set faces as the fallback when a
 * picture is not loaded. The pictures are made for tabs on top, so DrawTabBackground draws those
 * directly and sends the other positions through DrawTurnedTabImage, which renders upright off
 * screen and moves the pixels round. The Access variant reuses that path but lets each tab run on
 * under the next one, so its drawing, item bounds and header margin all derive from the same row
 * height and have to change together.
 */
#include "toolkit/tabs/appearances/KTPAppearanceSetPropertyPage2007.h"

#include <algorithm>

#include "toolkit/common/drawing/KTPDrawContext.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/tabs/colorsets/KTPTabColorSetHelpers.h"
#include "toolkit/tabs/colorsets/KTPTabPaintManagerColorSet.h"
#include "toolkit/tabs/manager/KTPTabManager.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

using ktp_tab_colors::kNoColor;

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);

// A top-down 32-bit bitmap selected into its own memory DC. The DC goes
// first, giving the bitmap back before it is deleted.
class Canvas {
 public:
  Canvas(CDC* pDC, int cx, int cy) : m_cx(cx), m_cy(cy) {
    // m_pBits is set last, so any early return leaves IsValid false, and At must not be used then.
    if (cx <= 0 || cy <= 0) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = cx;
    // A negative height puts row 0 first in memory, which At counts on. At 32 bits a pixel the
    // rows have no padding, so y * m_cx + x is exact.
    info.bmiHeader.biHeight = -cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(pDC->m_hDC, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (!hBitmap) return;
    m_bitmap.Attach(hBitmap);
    if (!pBits || !m_dc.CreateCompatibleDC(pDC)) return;
    m_dc.SetBitmap(hBitmap);
    m_pBits = static_cast<DWORD*>(pBits);
  }
  BOOL IsValid() const { return m_pBits != nullptr; }
  CDC* DC() { return &m_dc; }
  HBITMAP Bitmap() const { return static_cast<HBITMAP>(m_bitmap.m_hObject); }
  DWORD& At(int x, int y) { return m_pBits[y * m_cx + x]; }
  // Takes the bitmap out of the DC, for a call that wants it unselected.
  void Unselect() { m_dc.SetBitmap(nullptr); }

 private:
  // Declared before m_dc because members are destroyed in reverse order; swapping the two would
  // delete the bitmap while it is still selected.
  CBitmap m_bitmap;
  CKTPBitmapDC m_dc;
  DWORD* m_pBits = nullptr;
  int m_cx, m_cy;
};

// Where the pixel (x, y) of a top-oriented picture of a tab thick pixels
// thick lands on a tab of the position.
POINT Turn(int x, int y, int nThick, int nPosition) {
  // Row 0 of the picture is the tab's outer edge and must land on the side away from the client.
  // With nThick = 20, pixel (3,0) goes to (0,3) on the left, (3,19) at the bottom and (19,3) on
  // the right. No two pixels share a target, so the same mapping also serves to read a turned
  // picture back.
  switch (nPosition) {
    case ktpTabPositionLeft:
      return {y, x};
    case ktpTabPositionBottom:
      return {x, nThick - 1 - y};
    default:
      return {nThick - 1 - y, x};
  }
}

}  // namespace

CAppearanceSetPropertyPage2007::CAppearanceSetPropertyPage2007() { m_rcHeaderMargin = CRect(4, 1, 0, 0); }

void CAppearanceSetPropertyPage2007::DrawTabImage(CDC* pDC, CKTPTabManagerItem* pItem, CRect rc) {
  CKTPResourceImage* pImage = KTPResourceImages()->LoadFile(GetTabImageName());
  if (!pImage) {
    GetColorSet()->FillTabFace(pDC, rc, pItem);
    return;
  }
  const CKTPTabManager* pTabManager = pItem->GetTabManager();
  // The first match wins, so a selected tab in a focused control shows state 5 even under the
  // mouse, and a selected tab never shows as pressed. The states index a strip of 6 pictures.
  int nState = 0;
  if (pItem->IsSelected() && pTabManager && pTabManager->HasFocus())
    nState = 5;
  else if (pItem->IsSelected() && pItem->IsHighlighted())
    nState = 4;
  else if (pItem->IsSelected())
    nState = 3;
  else if (pItem->IsPressed())
    nState = 2;
  else if (pItem->IsHighlighted())
    nState = 1;
  pImage->DrawImage(pDC, rc, pImage->GetSource(nState, 6), CRect(5, 5, 5, 5), kMagenta);
}

BOOL CAppearanceSetPropertyPage2007::DrawTurnedTabImage(CDC* pDC, CKTPTabManagerItem* pItem, CRect rcDest,
                                                         int nPosition, BOOL bFromScreen, COLORREF clrFill) {
  const BOOL bHorizontal = nPosition == ktpTabPositionTop || nPosition == ktpTabPositionBottom;
  // Length runs along the row and thickness across it. A left tab 20 wide and 60 high is drawn
  // upright on a 60 by 20 canvas and turned into a 20 by 60 one.
  const int nLength = bHorizontal ? rcDest.Width() : rcDest.Height();
  const int nThick = bHorizontal ? rcDest.Height() : rcDest.Width();
  Canvas top(pDC, nLength, nThick), turned(pDC, rcDest.Width(), rcDest.Height());
  // An empty rectangle also ends here, as Canvas makes no bitmap for it.
  if (!top.IsValid() || !turned.IsValid()) return FALSE;

  if (bFromScreen) {
    // Fetches what is already on the target and turns it upright, so that parts the picture
    // doesn't cover keep their backdrop once everything is turned again. clrFill is not used on
    // this path. GDI may batch its calls, hence the flush before the pixels are read directly.
    turned.DC()->BitBlt(0, 0, rcDest.Width(), rcDest.Height(), pDC, rcDest.left, rcDest.top, SRCCOPY);
    ::GdiFlush();
    for (int y = 0; y < nThick; ++y)
      for (int x = 0; x < nLength; ++x) {
        const POINT pt = Turn(x, y, nThick, nPosition);
        top.At(x, y) = turned.At(pt.x, pt.y);
      }
  } else {
    top.DC()->FillSolidRect(0, 0, nLength, nThick, clrFill == kNoColor ? ::GetSysColor(COLOR_BTNFACE) : clrFill);
  }
  // The flush after this call is needed too: the loop below reads the bits behind GDI's back. The
  // loop writes every pixel of the turned canvas, so nothing in it needs clearing first.
  DrawTabImage(top.DC(), pItem, CRect(0, 0, nLength, nThick));
  ::GdiFlush();
  for (int y = 0; y < nThick; ++y)
    for (int x = 0; x < nLength; ++x) {
      const POINT pt = Turn(x, y, nThick, nPosition);
      turned.At(pt.x, pt.y) = top.At(x, y);
    }
  // DrawStateW gets the bitmap itself and has to select it into a DC, and a bitmap can be selected
  // into just one DC at a time.
  turned.Unselect();
  return ::DrawStateW(pDC->m_hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(turned.Bitmap()), 0, rcDest.left,
                      rcDest.top, rcDest.Width(), rcDest.Height(), DST_BITMAP);
}

// bFromScreen and clrFill matter only when the picture is turned; a top tab is drawn straight onto
// pDC.
void CAppearanceSetPropertyPage2007::DrawTabBackground(CDC* pDC, CKTPTabManagerItem* pItem, CRect rc,
                                                       BOOL bFromScreen, COLORREF clrFill) {
  const int nPosition = m_pPaintManager->GetPosition();
  if (nPosition == ktpTabPositionTop) {
    DrawTabImage(pDC, pItem, rc);
  } else if (KTPResourceImages()->LoadFile(GetTabImageName())) {
    DrawTurnedTabImage(pDC, pItem, rc, nPosition, bFromScreen, clrFill);
  } else {
    if (m_pPaintManager->IsHorizontalPosition())
      rc.right -= GetFallbackShortening();
    else
      rc.bottom -= GetFallbackShortening();
    GetColorSet()->FillTabFace(pDC, rc, pItem);
  }
}

void CAppearanceSetPropertyPage2007::DrawTabItem(CDC* pDC, CKTPTabManagerItem* pItem) {
  const CRect rc = pItem->GetRect();
  // Other tabs get just their icon and text on the header. The fill is the header's own colour, so
  // uncovered corners of a turned picture blend with it.
  if (pItem->IsSelected() || pItem->IsHighlighted())
    DrawTabBackground(pDC, pItem, rc, FALSE, GetColorSet()->clrHeaderFace.clrLight);
  m_pPaintManager->DrawSingleButtonIconAndText(pDC, pItem, rc, TRUE);
}

CRect CAppearanceSetPropertyPage2007::DrawBackground(CKTPTabManager* pTabManager, CDC* pDC, CRect rcControl) {
  CKTPTabPaintManagerColorSet* pColorSet = GetColorSet();
  const CRect rcHeader = GetHeaderRect(rcControl, pTabManager);
  const COLORREF clrHeader = pColorSet->clrHeaderFace.clrLight;
  if (clrHeader != kNoColor) pDC->FillSolidRect(rcHeader, clrHeader);
  const CRect rcClient = GetClientRect(rcControl, pTabManager);
  // Frame 0 relies on a page picture, with a second one as substitute; if neither loads, the
  // client is not painted here. Frame 1 draws the edge line alone.
  if (m_pPaintManager->m_nClientFrame == 0) {
    CKTPResourceImages* pImages = KTPResourceImages();
    CKTPResourceImage* pImage = pImages->LoadFile(L"TABCONTROLPAGE");
    if (!pImage) pImage = pImages->LoadFile(L"RIBBONGROUPS");
    if (pImage) pImage->DrawImage(pDC, rcClient, pImage->GetSource(0, 1), CRect(8, 8, 8, 8), kMagenta);
  } else if (m_pPaintManager->m_nClientFrame == 1) {
    const COLORREF clr = pColorSet->clrLightShadow;
    DrawEdgeLine(pDC, rcClient, m_pPaintManager->GetPosition(), clr, clr);
  }
  return rcHeader;
}

void CAppearanceSetPropertyPageAccess2007::RefreshMetrics() {
  CAppearanceSetPropertyPage2007::RefreshMetrics();
  // Applied after the base call so that it has the last word. The overlap, bounds and margin below
  // are all computed from the raised value.
  m_nRowHeight = std::max(m_nRowHeight, kMinRowHeight);
}

void CAppearanceSetPropertyPageAccess2007::DrawTabImage(CDC* pDC, CKTPTabManagerItem* pItem, CRect rc) {
  CKTPResourceImage* pImage = KTPResourceImages()->LoadFile(GetTabImageName());
  if (!pImage) {
    // DrawTabBackground makes this same cut itself when it fills a face without calling this
    // method, so a tab is shortened once either way.
    rc.right -= GetFallbackShortening();
    GetColorSet()->FillTabFace(pDC, rc, pItem);
    return;
  }
  const BOOL bSelected = pItem->IsSelected(), bHot = pItem->IsHighlighted();
  // Selection counts 2 and hot 1: plain is 0, hot 1, selected 2, and both together 3, in a strip
  // of 4.
  const int nState = bSelected ? (bHot ? 3 : 2) : (bHot ? 1 : 0);
  pImage->DrawImage(pDC, rc, pImage->GetSource(nState, 4), CRect(5, 10, 22, 10), kMagenta);
}

void CAppearanceSetPropertyPageAccess2007::DrawTabItem(CDC* pDC, CKTPTabManagerItem* pItem) {
  // Without valid images nothing is drawn, not even the text.
  if (!KTPResourceImages()->IsValid()) return;
  const CRect rcItem = pItem->GetRect();
  CRect rc = rcItem;
  // A row height of 24 gives 11 pixels of overlap into the next tab. GetItemBounds adds 12, so it
  // always covers what is painted here.
  const int nOverlap = m_nRowHeight / 2 - 1;
  if (m_pPaintManager->IsHorizontalPosition())
    rc.right += nOverlap;
  else
    rc.bottom += nOverlap;
  // The background gets the lengthened rectangle and the text the item's own. The backdrop is
  // taken from pDC because the extra part may lie over a neighbour that is already painted.
  DrawTabBackground(pDC, pItem, rc, TRUE, kNoColor);
  m_pPaintManager->DrawSingleButtonIconAndText(pDC, pItem, rcItem, TRUE);
}

CRect CAppearanceSetPropertyPageAccess2007::DrawBackground(CKTPTabManager* pTabManager, CDC* pDC, CRect rcControl) {
  CKTPTabPaintManagerColorSet* pColorSet = GetColorSet();
  const CRect rcHeader = GetHeaderRect(rcControl, pTabManager);
  const COLORREF clrHeader = pColorSet->clrHeaderFace.clrLight;
  if (clrHeader != kNoColor) pDC->FillSolidRect(rcHeader, clrHeader);
  const CRect rcClient = GetClientRect(rcControl, pTabManager);
  const COLORREF clrFrame = pColorSet->clrFrameBorder;
  // Both frame kinds fill the client here, unlike the base class; they differ in drawing a full
  // box or just the edge line.
  if (m_pPaintManager->m_nClientFrame == 0) {
    pColorSet->FillClient(pDC, rcClient, pTabManager);
    if (clrFrame != kNoColor) pDC->Draw3dRect(rcClient, clrFrame, clrFrame);
  } else if (m_pPaintManager->m_nClientFrame == 1) {
    pColorSet->FillClient(pDC, rcClient, pTabManager);
    DrawEdgeLine(pDC, rcClient, m_pPaintManager->GetPosition(), clrFrame, clrFrame);
  }
  return rcHeader;
}

// Has to stay at least as large as the overlap in DrawTabItem, or the end of the tab would fall
// outside its bounds.
CRect CAppearanceSetPropertyPageAccess2007::GetItemBounds(CKTPTabManagerItem* pItem) {
  CRect rc = CAppearanceSetPropertyPage2007::GetItemBounds(pItem);
  if (m_pPaintManager->IsHorizontalPosition())
    rc.right += m_nRowHeight / 2;
  else
    rc.bottom += m_nRowHeight / 2;
  return rc;
}

CRect CAppearanceSetPropertyPageAccess2007::GetHeaderMargin() {
  CRect rc = m_rcHeaderMargin;
  // Leaves room for the last tab's overlap, which has no neighbour to run into: with a row height
  // of 24 the right margin goes from 0 to 12.
  rc.right += m_nRowHeight / 2;
  return rc;
}
