// Native colours: the system's visual styles draw the tabs.

#include "toolkit/tabs/colorsets/KTPTabColorSetWinNative.h"

#include "platform/gdi/DibSection.h"
#include "toolkit/tabs/appearances/KTPTabPaintManagerTheme.h"
#include "toolkit/tabs/colorsets/KTPTabColorSetHelpers.h"

using ktp_tab_colors::kNoColor;
using ktp_tab_colors::PositionOf;

namespace {

// Parts, states and properties of the "TAB" and "TOOLBAR" classes.
constexpr int kTabPartItem = 5;
// The edge parts are for the ends of a row; FillTabFace() decides which tab gets one.
constexpr int kTabPartItemLeftEdge = 6;
constexpr int kTabPartItemRightEdge = 7;
constexpr int kTabPartPane = 9;
constexpr int kToolbarPartButton = 1;
constexpr int kPropFillColorHint = 3821;
constexpr int kPropTextColor = 3803;

// Reads a style colour into a member; one the style cannot give leaves the
// member as it was.
void ReadColor(CKTPWinThemeWrapper& theme, CKTPPaintManagerColor& member, int nPart, int nState, int nProp) {
  COLORREF clr = 0;
  // The colour is stored only on success, so the initial 0 never overwrites a member with black.
  if (SUCCEEDED(theme.GetThemeColor(nPart, nState, nProp, &clr))) member.SetStandardValue(clr);
}

}  // namespace

CColorSetWinNative::CColorSetWinNative() = default;

// The default set's colours are loaded first and remain in force wherever the style is not
// available or cannot give a colour. The handles are opened here, so the drawing methods depend on
// a refresh having run.
void CColorSetWinNative::RefreshColors() {
  CKTPTabColorSetDefault::RefreshColors();
  m_themeTab.OpenThemeData(nullptr, L"TAB");
  if (m_themeTab.IsAppThemeReady()) {
    clrLightHighlight.SetStandardValue(kNoColor);
    clrLightShadow.SetStandardValue(kNoColor);
    clrDarkShadow.SetStandardValue(kNoColor);
    ReadColor(m_themeTab, clrPaneFace, kTabPartPane, 0, kPropFillColorHint);
    ReadColor(m_themeTab, clrText, kTabPartItem, 1, kPropTextColor);
    ReadColor(m_themeTab, clrTextSelected, kTabPartItem, 3, kPropTextColor);
    // Order matters: the normal caption colour goes in first as a fallback, and the next line
    // replaces it only if the style has a hot colour of its own.
    clrTextHighlighted.SetStandardValue(clrText.GetColor());
    ReadColor(m_themeTab, clrTextHighlighted, kTabPartItem, 2, kPropTextColor);
    clrTextSelectedHighlighted.SetStandardValue(clrText.GetColor());
  }
  // Opened outside the test above, because state and navigate buttons check this handle by
  // themselves and do not depend on the tab class.
  m_themeToolbar.OpenThemeData(nullptr, L"TOOLBAR");
}

// Answers for the tab class only, not for the toolbar class.
BOOL CColorSetWinNative::IsAppThemed() { return m_themeTab.IsAppThemeReady(); }

COLORREF CColorSetWinNative::FillClient(CDC* pDC, CRect rc, CKTPTabManager* pTabManager) {
  if (!m_themeTab.IsAppThemeReady()) return CKTPTabColorSetDefault::FillClient(pDC, rc, pTabManager);
  if (!pDC) return 0;
  // The pane's own edge on the header side is covered by the tabs; on the
  // far sides it must reach the control's last pixel.
  const int nPosition = PositionOf(m_pPaintManager, pTabManager);
  if (nPosition == ktpTabPositionBottom) rc.bottom += 1;
  if (nPosition == ktpTabPositionRight) rc.right += 1;
  m_themeTab.DrawThemeBackground(pDC->GetSafeHdc(), kTabPartPane, 0, rc, nullptr);
  return 0;
}

// Widens the rectangle to suit the position, picks a part and a state, and lets the style draw.
// The result is kNoColor because a styled face has no single colour to report.
COLORREF CColorSetWinNative::FillTabFace(CDC* pDC, CRect rc, CKTPTabManagerItem* pItem) {
  if (!m_themeTab.IsAppThemeReady()) return CKTPTabColorSetDefault::FillTabFace(pDC, rc, pItem);
  if (!pDC || !pItem) return kNoColor;
  const int nPosition = PositionOf(m_pPaintManager, pItem);
  const BOOL bSelected = pItem->IsSelected();
  // A selected top tab reaches two pixels further towards the client area, a left one a single
  // pixel. A top tab at (10, 4, 90, 24) becomes (10, 4, 90, 26) here and (9, 3, 91, 26) after the
  // inflation below.
  if (bSelected) {
    if (nPosition == ktpTabPositionTop) rc.bottom += 2;
    if (nPosition == ktpTabPositionLeft) rc.right += 1;
  }
  // Every position gains a pixel at both ends along the row, so neighbouring tabs overlap. The
  // outer side grows by one pixel for top and left rows and by two for bottom and right ones.
  switch (nPosition) {
    case ktpTabPositionTop:
      rc.InflateRect(1, 1, 1, 0);
      break;
    case ktpTabPositionLeft:
      rc.InflateRect(1, 1, 0, 1);
      break;
    case ktpTabPositionBottom:
      rc.InflateRect(1, 0, 1, 2);
      break;
    case ktpTabPositionRight:
      rc.InflateRect(0, 1, 2, 1);
      break;
    default:
      break;
  }
  const CKTPTabManager* pManager = pItem->GetTabManager();
  const BOOL bLast = pManager && pItem->GetIndex() == pManager->GetItemCount() - 1;
  // Index 0 is tested first, so a lone tab uses the left edge part. A selected last tab falls
  // through to the plain item part.
  const int nPart = pItem->GetIndex() == 0 ? kTabPartItemLeftEdge
                    : bLast && !bSelected  ? kTabPartItemRightEdge
                                           : kTabPartItem;
  // The same state numbers RefreshColors() reads the caption colours with: 1 normal, 2 hot, 3
  // selected. Selected wins over hot.
  const int nState = bSelected ? 3 : pItem->IsHighlighted() ? 2 : 1;
  if (nPosition == ktpTabPositionTop)
    m_themeTab.DrawThemeBackground(pDC->GetSafeHdc(), nPart, nState, rc, nullptr);
  else
    DrawTurnedPart(pDC, rc, nPosition, nPart, nState);
  return kNoColor;
}

// Draws the part upright into one bitmap, copies it pixel by pixel into a second one in the wanted
// direction, and blits that to the target. If a bitmap or the DC cannot be created, nothing is
// painted.
void CColorSetWinNative::DrawTurnedPart(CDC* pDC, const CRect& rc, int nPosition, int nPart, int nState) {
  const BOOL bVertical = nPosition == ktpTabPositionLeft || nPosition == ktpTabPositionRight;
  const int cx = rc.Width(), cy = rc.Height();
  if (cx <= 0 || cy <= 0) return;
  // The style draws tabs for the top only: draw one there, then turn it.
  const int sx = bVertical ? cy : cx, sy = bVertical ? cx : cy;
  CDibSection dibTop, dibTurned;
  if (!dibTop.Create(sx, sy) || !dibTurned.Create(cx, cy)) return;
  CDC dcTop;
  if (!dcTop.CreateCompatibleDC(pDC)) return;
  HGDIOBJ hOld = dcTop.SelectObject(dibTop.GetSafeHandle());
  // The final copy is opaque, so wherever the style leaves pixels clear or blends them, this
  // button face is what shows.
  dcTop.FillSolidRect(0, 0, sx, sy, KTPGetColor(COLOR_BTNFACE));
  m_themeTab.DrawThemeBackground(dcTop.GetSafeHdc(), nPart, nState, CRect(0, 0, sx, sy), nullptr);
  ::GdiFlush();
  // GDI may batch its drawing, so the flush has to come before the bits are read directly.
  const DWORD* pSrc = dibTop.GetBits();
  DWORD* pDst = dibTurned.GetBits();
  for (int y = 0; y < cy; ++y) {
    for (int x = 0; x < cx; ++x) {
      int srcX = x, srcY = y;
      // Works backwards from each target pixel, so none is left unset. For a tab 24 wide and 80
      // high, target (3, 10) reads source (10, 3) in a left row and (10, 20) in a right row.
      switch (nPosition) {
        case ktpTabPositionLeft:  // the header side (left) is the top
          srcX = y;
          srcY = x;
          break;
        case ktpTabPositionRight:  // the header side (right) is the top
          srcX = y;
          srcY = cx - 1 - x;
          break;
        case ktpTabPositionBottom:  // mirrored top to bottom
          srcY = cy - 1 - y;
          break;
        default:
          break;
      }
      pDst[y * cx + x] = pSrc[srcY * sx + srcX];
    }
  }
  // Reuses the DC for the turned bitmap. The old object goes back last, so neither bitmap is still
  // selected when the locals are destroyed.
  dcTop.SelectObject(dibTurned.GetSafeHandle());
  pDC->BitBlt(rc.left, rc.top, cx, cy, &dcTop, 0, 0, SRCCOPY);
  dcTop.SelectObject(hOld);
}

void CColorSetWinNative::FillStateButton(CDC* pDC, CRect rc, CKTPTabManagerItem* pItem) {
  // Only a selected button is drawn by the toolbar style, in state 6 when hot and 5 otherwise. All
  // other cases, null arguments included, go to the default set.
  if (pDC && pItem && pItem->IsSelected() && m_themeToolbar.IsAppThemeReady()) {
    m_themeToolbar.DrawThemeBackground(pDC->GetSafeHdc(), kToolbarPartButton, pItem->IsHighlighted() ? 6 : 5, rc,
                                       nullptr);
    return;
  }
  CKTPTabColorSetDefault::FillStateButton(pDC, rc, pItem);
}

void CColorSetWinNative::AdjustHeaderClip(CDC* pDC, CRect /*rcHeader*/, CKTPTabManager* pTabManager) {
  if (!pDC || !pTabManager || !m_pPaintManager || !m_themeTab.IsAppThemeReady()) return;
  CKTPTabPaintManagerTheme* pAppearance = m_pPaintManager->GetAppearanceSet();
  if (!pAppearance) return;
  // The pane's corner pixel beside the first tab stays the pane's.
  const CRect rcClient = pAppearance->GetClientRect(pTabManager->GetControlRect(), pTabManager);
  // Top and left rows use the client's top left pixel. With a client bottom of 100 a bottom row
  // uses y 98; with a right of 200 a right row uses x 198.
  CPoint pt(rcClient.left, rcClient.top);
  switch (pTabManager->GetPosition()) {
    case ktpTabPositionBottom:
      pt.y = rcClient.bottom - 2;
      break;
    case ktpTabPositionRight:
      pt.x = rcClient.right - 2;
      break;
    default:
      break;
  }
  // The exclusion stays on the DC after the return, so a caller that draws there later has to
  // restore the clip region.
  pDC->ExcludeClipRect(CRect(pt.x, pt.y, pt.x + 1, pt.y + 1));
}

void CColorSetWinNative::DrawNavigateButton(CDC* pDC, CKTPTabManagerNavigateButton* pButton, CRect rc) {
  if (!m_themeToolbar.IsAppThemeReady()) {
    CKTPTabColorSetDefault::DrawNavigateButton(pDC, pButton, rc);
    return;
  }
  if (!pDC || !pButton) return;
  // A disabled button gets no face, only its glyph, which DrawEntry() is told to draw as disabled.
  if (pButton->IsEnabled()) {
    const int nState = pButton->IsPressed() ? 3 : pButton->IsHighlighted() ? 2 : 1;
    m_themeToolbar.DrawThemeBackground(pDC->GetSafeHdc(), kToolbarPartButton, nState, rc, nullptr);
  }
  pDC->SetTextColor(KTPGetColor(COLOR_BTNTEXT));
  pButton->DrawEntry(pDC, rc, clrActiveFilesGlyph, pButton->IsEnabled());
}
