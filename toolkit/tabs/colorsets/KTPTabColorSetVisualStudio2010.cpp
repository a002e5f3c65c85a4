// Visual Studio 2010 colours.

#include "toolkit/tabs/colorsets/KTPTabColorSetVisualStudio2010.h"

#include "toolkit/common/system/KTPSystemVersion.h"
#include "toolkit/tabs/colorsets/KTPTabColorSetHelpers.h"

using ktp_tab_colors::kNoColor;
using ktp_tab_colors::PositionOf;
using ktp_tab_colors::IsManagerActive;
using ktp_tab_colors::FillPlain;
using ktp_tab_colors::Frame;

namespace {
// 32-bit pixels are stored blue first: 0x00RRGGBB.
constexpr DWORD Pixel(COLORREF clr) {
  // A COLORREF keeps red in its lowest byte, so red and blue have to trade places: RGB(45, 63, 92)
  // becomes 0x002D3F5C.
  return (static_cast<DWORD>(GetRValue(clr)) << 16) | (static_cast<DWORD>(GetGValue(clr)) << 8) | GetBValue(clr);
}
}  // namespace

// The brush is made once here from fixed colours, so a refresh never touches it. The selection
// flag is only stored; RefreshColors and FillTabFace act on it.
CKTPTabColorSetVisualStudio2010::CKTPTabColorSetVisualStudio2010(BOOL bPlainSelection)
    : m_bPlainSelection(bPlainSelection) {
  DWORD pattern[4 * 4];
  for (DWORD& px : pattern) px = Pixel(RGB(45, 63, 92));
  // Pixels lie row after row, so at(2, 3) is element 3 * 4 + 2 = 14.
  auto at = [&](int x, int y) -> DWORD& { return pattern[y * 4 + x]; };
  // Two dark dots, each with a lighter one right below it; the second pair sits two pixels across
  // and two down, which staggers them when the tile repeats.
  at(0, 0) = at(2, 2) = Pixel(RGB(41, 57, 86));
  at(0, 1) = at(2, 3) = Pixel(RGB(53, 73, 106));
  // Without the brush the header falls back to a plain fill.
  if (m_bmpHeader.CreateBitmap(4, 4, 1, 32, pattern)) m_brushHeader.CreatePatternBrush(&m_bmpHeader);
}

BOOL CKTPTabColorSetVisualStudio2010::IsVistaOrLater() const { return KTPSystemVersion()->IsWinVistaOrGreater(); }

void CKTPTabColorSetVisualStudio2010::RefreshColors() {
  // Calls the common base and not the 2008 refresh, so neither the visual style nor the Luna
  // switch affects these colours.
  CKTPTabPaintManagerColorSet::RefreshColors();
  m_bVistaGradient = IsVistaOrLater();
  m_nStyle = 1;
  clrTextSelected.SetStandardValue(RGB(0, 0, 0));
  clrTextHighlighted.SetStandardValue(RGB(255, 255, 255));
  clrText.SetStandardValue(RGB(255, 255, 255));
  clrTextSelectedHighlighted.SetStandardValue(RGB(206, 212, 221));
  clrTextDisabled.SetStandardValue(RGB(206, 212, 221));
  clrButtonNormal.SetStandardValue(RGB(74, 93, 128));
  clrButtonSelected.SetStandardValue(RGB(255, 232, 166));
  clrButtonPressed.SetStandardValue(RGB(255, 232, 166));
  clrButtonHighlighted.SetStandardValue(RGB(95, 107, 117));
  clrButtonSelectedHighlighted.SetCustomValue(RGB(74, 93, 128));
  clrHeaderFace.SetStandardValue(RGB(45, 63, 92));
  clrAutoHideFace.SetStandardValue(RGB(45, 63, 92));
  clrNavigateButtonBorder.SetCustomValue(RGB(229, 195, 101));
  clrFrameBorder.SetStandardValue(RGB(47, 65, 95));
  clrTabBorderSelected.SetStandardValue(RGB(47, 65, 95));
  clrItemBorderHighlighted.SetStandardValue(RGB(155, 167, 183));
  clrTabBorder.SetStandardValue(RGB(155, 167, 183));
  clrTabHighlight.SetStandardValue(RGB(41, 58, 86));
  clrTabInnerHighlight.SetStandardValue(RGB(41, 58, 86));
  // Replaces three of the values above, so it has to follow them.
  if (!m_bVistaGradient) {
    clrButtonHighlighted.SetStandardValue(RGB(74, 93, 115));
    clrButtonNormal.SetStandardValue(RGB(57, 81, 115));
    clrButtonSelected.SetStandardValue(RGB(255, 243, 206));
  }
  // Comes last so that plain white wins on old and new systems alike.
  if (m_bPlainSelection) clrButtonSelected.SetStandardValue(RGB(255, 255, 255));
}

void CKTPTabColorSetVisualStudio2010::FillHeader(CDC* pDC, CRect rc, CKTPTabManager* /*pTabManager*/) {
  if (!pDC) return;
  // The brush is tested on each call because its creation in the constructor may have failed.
  if (HasHeaderBrush())
    ::FillRect(pDC->GetSafeHdc(), rc, m_brushHeader);
  else
    FillPlain(pDC, rc, clrHeaderFace.clrDark);
}

// Disabled comes before selected, and selected before hot, so a selected tab's caption does not
// change under the mouse. Returns the DC's previous text colour, or kNoColor if the DC or item is
// missing.
COLORREF CKTPTabColorSetVisualStudio2010::SetTextColor(CDC* pDC, CKTPTabManagerItem* pItem) {
  if (!pDC || !pItem) return kNoColor;
  COLORREF clr = clrText;
  if (!pItem->IsEnabled())
    clr = clrTextDisabled;
  else if (pItem->IsSelected())
    clr = IsManagerActive(pItem) ? clrTextSelected : clrTextSelectedHighlighted;
  else if (pItem->IsHighlighted())
    clr = clrTextHighlighted;
  return pDC->SetTextColor(clr);
}

COLORREF CKTPTabColorSetVisualStudio2010::FillTabFace(CDC* pDC, CRect rc, CKTPTabManagerItem* pItem) {
  if (!pDC || !pItem) return kNoColor;
  const int nPosition = PositionOf(m_pPaintManager, pItem);
  const BOOL bSelected = pItem->IsSelected();
  const BOOL bHot = pItem->IsHighlighted();
  if (bSelected && IsManagerActive(pItem)) {
    FillPlain(pDC, rc, clrButtonSelected);
    if (m_bVistaGradient && !m_bPlainSelection) {
      // Only the half away from the client area carries the light sheen.
      CRect rcOuter = rc;
      // Thickness is measured across the row: the width for tabs at the left or right, otherwise
      // the height. A top tab 25 pixels high is cut by 25 / 2 = 12.
      const int nThickness = nPosition == ktpTabPositionLeft || nPosition == ktpTabPositionRight ? rc.Width()
                                                                                               : rc.Height();
      CKTPTabPaintManager::DeflateRectByPosition(rcOuter, 0, 0, 0, nThickness / 2, nPosition);
      FillGradient(pDC, rcOuter, RGB(255, 252, 242), RGB(255, 243, 207), nPosition);
    }
    return clrButtonHighlighted;
  }
  // Also reached by a hot selected tab of an inactive manager; in the active manager the branch
  // above has already returned.
  if (bHot) {
    FillGradient(pDC, rc, RGB(109, 117, 118), clrButtonHighlighted, nPosition);
    return clrButtonHighlighted;
  }
  const COLORREF clr = GetItemColor(pItem);
  // A selected tab of an inactive row shows the header through it.
  if (!bSelected) FillPlain(pDC, rc, clr);
  return clr;
}

void CKTPTabColorSetVisualStudio2010::DrawNavigateButton(CDC* pDC, CKTPTabManagerNavigateButton* pButton, CRect rc) {
  if (!pDC || !pButton) return;
  // This local hides the member clrText, so the assignments below leave the palette alone.
  COLORREF clrText = RGB(41, 56, 82);
  if (pButton->IsHeaderButton() || pButton->IsItemHighlighted())
    clrText = RGB(206, 212, 221);
  // Tested after the hot case so that, on a tab both selected and hot, the darker glyph meant for
  // the yellow face wins.
  if (!pButton->IsHeaderButton() && pButton->IsItemSelected()) clrText = RGB(117, 99, 61);
  const BOOL bHot = pButton->IsHighlighted();
  const BOOL bPressed = pButton->IsPressed();
  if (pButton->IsEnabled() && (bHot || bPressed)) {
    // Yellow needs both states. A button that is only hot, or pressed with the mouse moved off it,
    // gets the near-white face.
    FillPlain(pDC, rc, bHot && bPressed ? RGB(255, 232, 166) : RGB(255, 252, 244));
    // Drawn after the fill, which would otherwise cover it.
    Frame(pDC, rc, clrNavigateButtonBorder);
    clrText = RGB(0, 0, 0);
  }
  pDC->SetTextColor(clrText);
  pButton->DrawEntry(pDC, rc, clrActiveFilesGlyph, pButton->IsEnabled());
}
