// The colour-set base (system colours, state faces, gradients) and the
// default set every other set falls back to.
#include "toolkit/tabs/colorsets/KTPTabPaintManagerColorSet.h"

#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/drawing/KTPGdiObject.h"
#include "toolkit/tabs/colorsets/KTPTabColorSetHelpers.h"
#include "toolkit/tabs/manager/KTPTabManager.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

using ktp_tab_colors::kNoColor;

namespace {
// A marker, not a colour: -2 as a COLORREF is 0xFFFFFFFE, whose high byte is set, so no RGB()
// value can equal it. The default set stores it in clrStateButtonFace, and FillGradient looks for
// it in its first colour before any blending.
constexpr COLORREF kCheckerboard = static_cast<COLORREF>(-2);
// The appearance whose selected tab is a window-coloured sheet.
constexpr int kSheetAppearance = 7;

// The fallback lets a set that no paint manager has installed still draw, as if its row were at
// the top.
int PaintManagerPosition(CKTPTabPaintManager* pPaintManager) {
  return pPaintManager ? pPaintManager->GetPosition() : ktpTabPositionTop;
}
// Without a paint manager this gives 0, which differs from kSheetAppearance, so the ordinary
// colours are chosen.
int PaintManagerAppearance(CKTPTabPaintManager* pPaintManager) { return pPaintManager ? pPaintManager->GetAppearance() : 0; }
}  // namespace

void CKTPTabPaintManagerColorSet::RefreshColors() {
  // Comes before the first KTPGetColor so that the reads below see what it refreshed.
  KTPRefreshColors(FALSE);

  // Both ends are button face, which is the very case FillHeader tests for before it asks the host
  // to paint its own background.
  clrHeaderFace.SetStandardValue(KTPGetColor(COLOR_BTNFACE), KTPGetColor(COLOR_BTNFACE));
  clrFrameBorder.SetStandardValue(KTPGetColor(COLOR_BTNSHADOW));
  clrControlFace.SetStandardValue(KTPGetColor(COLOR_BTNFACE));
  clrPaneFace.SetStandardValue(KTPGetColor(COLOR_BTNFACE));
  clrBorderHighlight.SetStandardValue(KTPGetColor(COLOR_BTNHIGHLIGHT));
  clrTabClientBack.SetStandardValue(KTPGetColor(COLOR_APPWORKSPACE));
  clrTabClientBorder.SetStandardValue(KTPGetColor(COLOR_BTNSHADOW));
  clrButtonNormal.SetStandardValue(KTPGetColor(COLOR_BTNFACE));
  clrButtonPressed.SetStandardValue(KTPGetColor(COLOR_BTNFACE));
  clrButtonHighlighted.SetStandardValue(KTPGetColor(COLOR_BTNFACE));
  clrButtonHighlightedClose.SetStandardValue(kNoColor);
  // The appearance is read at the time of the call, so a later change of appearance shows here
  // only after another RefreshColors. CKTPTabColorSetDefault replaces the window colour with
  // button face for the same appearance.
  clrButtonSelected.SetStandardValue(
      KTPGetColor(PaintManagerAppearance(m_pPaintManager) == kSheetAppearance ? COLOR_WINDOW : COLOR_BTNFACE));
  clrButtonSelectedPressed.SetStandardValue(kNoColor);
  // GetItemColor uses this for the selected tab of a manager that is not active, whether or not
  // the mouse is over it.
  clrButtonSelectedHighlighted.SetStandardValue(KTPGetColor(COLOR_BTNFACE));
  clrSeparatorHighlight.SetStandardValue(KTPGetColor(COLOR_BTNHIGHLIGHT));
  clrButtonBorderHot.SetStandardValue(kNoColor);
  clrText.SetStandardValue(KTPGetColor(COLOR_BTNTEXT));
  clrTextPressed.SetStandardValue(kNoColor);
  clrTextHighlighted.SetStandardValue(RGB(0, 0, 128));
  clrTextHighlightedClose.SetStandardValue(kNoColor);
  clrTextSelected.SetStandardValue(KTPGetColor(COLOR_BTNTEXT));
  clrTextSelectedPressed.SetStandardValue(kNoColor);
  // SetTextColor uses this for every enabled tab of an inactive manager, selected or not.
  clrTextSelectedHighlighted.SetStandardValue(KTPGetColor(COLOR_BTNTEXT));
  clrTextDisabled.SetStandardValue(KTPGetColor(COLOR_GRAYTEXT));
  clrActiveFilesGlyph.SetStandardValue(kNoColor);
  clrActiveFilesGlyphHighlighted.SetStandardValue(kNoColor);
  clrActiveFilesGlyphPressed.SetStandardValue(kNoColor);
  clrActiveFilesBack.SetStandardValue(kNoColor);
  clrActiveFilesBackHighlighted.SetStandardValue(kNoColor);
  clrActiveFilesBackPressed.SetStandardValue(kNoColor);
  clrStateButtonFace.SetStandardValue(KTPGetColor(COLOR_WINDOW), KTPGetColor(COLOR_WINDOW));
  clrStateButtonBorder.SetStandardValue(KTPGetColor(COLOR_HIGHLIGHT), KTPGetColor(COLOR_HIGHLIGHT));
  clrLightHighlight.SetStandardValue(KTPGetColor(COLOR_BTNHIGHLIGHT));
  clrLightShadow.SetStandardValue(KTPGetColor(COLOR_BTNSHADOW));
  clrDarkShadow.SetStandardValue(KTPGetColor(COLOR_3DDKSHADOW));
  clrTabBorder.SetStandardValue(KTPGetColor(COLOR_BTNSHADOW));
  clrTabBorderSelected.SetStandardValue(KTPGetColor(COLOR_BTNSHADOW));
  clrTabHighlight.SetStandardValue(KTPGetColor(COLOR_BTNFACE));
  clrTabInnerHighlight.SetStandardValue(KTPGetColor(COLOR_BTNFACE));

  const COLORREF excel[6] = {KTPGetColor(COLOR_BTNTEXT), KTPGetColor(COLOR_BTNSHADOW), KTPGetColor(COLOR_BTNTEXT),
                             kNoColor, kNoColor, kNoColor};
  for (int i = 0; i < 6; i++) clrExcelSelected[i].SetStandardValue(excel[i]);
  // Starts the normal colours from the selected ones, so entries 0 to 2 stay alike. Entries 3 and
  // 4 then get window and button shadow, where the selected set has no colour.
  for (int i = 0; i < 6; i++) clrExcelNormal[i] = clrExcelSelected[i];
  clrExcelNormal[3].SetStandardValue(KTPGetColor(COLOR_WINDOW));
  clrExcelNormal[4].SetStandardValue(KTPGetColor(COLOR_BTNSHADOW));
  clrExcelNormal[5].SetStandardValue(kNoColor);
  clrItemBorderHighlighted.SetStandardValue(kNoColor);

  // Must stay after clrHeaderFace is set, since it takes over that gradient.
  clrAutoHideFace.SetStandardValue(clrHeaderFace);
}

// The order of the tests is the priority. Item colours, when switched on, win over every state;
// then selected, pressed and highlighted follow, so a tab that is both pressed and highlighted
// gets clrButtonPressed, and a selected tab does not change under the mouse.
COLORREF CKTPTabPaintManagerColorSet::GetItemColor(CKTPTabManagerItem* pItem) {
  if (m_pPaintManager && m_pPaintManager->m_bShowItemColors) return pItem->GetColor();
  if (pItem->IsSelected()) {
    CKTPTabManager* pManager = pItem->GetTabManager();
    return pManager && !pManager->IsActive() ? clrButtonSelectedHighlighted.GetColor() : clrButtonSelected.GetColor();
  }
  if (pItem->IsPressed()) return clrButtonPressed;
  if (pItem->IsHighlighted()) return clrButtonHighlighted;
  return clrButtonNormal;
}

// Disabled wins over everything, then an inactive manager, then selected, then highlighted. A
// highlighted tab therefore gets its own caption colour only while it is enabled, not selected and
// its manager is active.
COLORREF CKTPTabPaintManagerColorSet::SetTextColor(CDC* pDC, CKTPTabManagerItem* pItem) {
  CKTPTabManager* pManager = pItem->GetTabManager();
  COLORREF clr = clrText;
  if (!pItem->IsEnabled())
    clr = clrTextDisabled;
  else if (pManager && !pManager->IsActive())
    clr = clrTextSelectedHighlighted;
  else if (pItem->IsSelected())
    clr = clrTextSelected;
  else if (pItem->IsHighlighted())
    clr = clrTextHighlighted;
  return pDC->SetTextColor(clr);
}

void CKTPTabPaintManagerColorSet::FillHeader(CDC* pDC, CRect rc, CKTPTabManager* pTabManager) {
  // A header in plain button face lets the host's own background show, as
  // the rest of the window around it does.
  const COLORREF clrFace = KTPGetColor(COLOR_BTNFACE);
  // DrawParentBackground stands last because it paints: it may run only once both ends are known
  // to be button face. If it returns FALSE, the gradient below fills the header instead.
  if (clrHeaderFace.clrLight.GetColor() == clrFace && clrHeaderFace.clrDark.GetColor() == clrFace && pTabManager &&
      pTabManager->DrawParentBackground(pDC, rc))
    return;
  FillGradient(pDC, rc, clrHeaderFace.clrLight, clrHeaderFace.clrDark, PaintManagerPosition(m_pPaintManager));
}

// The client area follows the selected tab's face, so the two join without a colour break, also
// when item colours are on. With no manager or no selection it is clrButtonSelected.
COLORREF CKTPTabPaintManagerColorSet::GetClientColor(CKTPTabManager* pTabManager) {
  CKTPTabManagerItem* pSelected = pTabManager ? pTabManager->GetSelectedItem() : nullptr;
  return pSelected ? GetItemColor(pSelected) : clrButtonSelected.GetColor();
}

COLORREF CKTPTabPaintManagerColorSet::FillClient(CDC* pDC, CRect rc, CKTPTabManager* pTabManager) {
  const COLORREF clr = GetClientColor(pTabManager);
  pDC->FillSolidRect(rc, clr);
  return clr;
}

COLORREF CKTPTabPaintManagerColorSet::FillTabFace(CDC* pDC, CRect rc, CKTPTabManagerItem* pItem) {
  const COLORREF clr = GetItemColor(pItem);
  pDC->FillSolidRect(rc, clr);
  return clr;
}

// Only a selected button gets a face and a border; any other, even hot or pressed, gets just the
// separator. That line lies outside rc: in a top row with rc.right = 80 it takes columns 80 and
// 81, so the layout has to leave room there.
void CKTPTabPaintManagerColorSet::FillStateButton(CDC* pDC, CRect rc, CKTPTabManagerItem* pItem) {
  const int nPosition = PaintManagerPosition(m_pPaintManager);
  if (pItem->IsSelected()) {
    if (m_pPaintManager && m_pPaintManager->m_bShowItemColors)
      pDC->FillSolidRect(rc, GetItemColor(pItem));
    else
      FillGradient(pDC, rc, clrStateButtonFace.clrLight, clrStateButtonFace.clrDark, nPosition);
    // Drawn after the fill, which covers the whole of rc and would wipe the border out.
    pDC->Draw3dRect(rc, clrStateButtonBorder.clrLight, clrStateButtonBorder.clrDark);
    return;
  }
  // An etched separator after the button.
  if (nPosition == ktpTabPositionTop || nPosition == ktpTabPositionBottom)
    pDC->Draw3dRect(rc.right, rc.top + 2, 2, rc.Height() - 4, clrFrameBorder, clrSeparatorHighlight);
  else
    pDC->Draw3dRect(rc.left + 2, rc.bottom, rc.Width() - 4, 2, clrFrameBorder, clrSeparatorHighlight);
}

void CKTPTabPaintManagerColorSet::FillGradient(CDC* pDC, CRect rc, COLORREF clrFirst, COLORREF clrSecond,
                                               int nPosition) {
  if (rc.IsRectEmpty()) return;
  // Only the first colour is tested; in this branch clrSecond, nPosition and the invert setting
  // play no part.
  if (clrFirst == kCheckerboard) {
    // An 8 x 8 checkerboard of button face and button highlight.
    const COLORREF clrFace = KTPGetColor(COLOR_BTNFACE), clrLight = KTPGetColor(COLOR_BTNHIGHLIGHT);
    // The bitmap is made to match the screen, because a fresh memory DC holds a monochrome bitmap
    // and one compatible with it would lose the two colours.
    HDC hScreen = ::GetDC(nullptr);
    if (!hScreen) return;
    CDC dcMem;
    CBitmap bmp;
    if (dcMem.CreateCompatibleDC(CDC::FromHandle(hScreen)) && bmp.CreateCompatibleBitmap(CDC::FromHandle(hScreen), 8, 8)) {
      CBitmap* pOld = dcMem.SelectObject(&bmp);
      // Pixels with an even x + y get the face colour: (0,0) and (1,1) are face, (1,0) and (0,1)
      // are highlight. With an even size of 8 the tiles meet without a seam.
      for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) dcMem.SetPixel(x, y, ((x + y) & 1) ? clrLight : clrFace);
      // The bitmap has to leave the memory DC before the brush is made from it and before either
      // object is destroyed.
      dcMem.SelectObject(pOld);
      CKTPBrush brush;
      if (brush.CreatePatternBrush(&bmp)) {
        // The brush lives only to the end of this block, so the old one must be back in pDC by
        // then.
        HGDIOBJ hOld = pDC->SelectObject(static_cast<HGDIOBJ>(brush.GetSafeHandle()));
        pDC->PatBlt(rc.left, rc.top, rc.Width(), rc.Height(), 0xF00021);
        pDC->SelectObject(hOld);
      }
    }
    ::ReleaseDC(nullptr, hScreen);
    return;
  }
  // The first colour lies on the outer side of the row.
  const BOOL bHorz = nPosition == ktpTabPositionLeft || nPosition == ktpTabPositionRight;
  // Bottom and right rows have their outer side at the far end of rc, so their colours are
  // swapped. The invert setting flips that once more: a bottom row with it on is drawn unswapped,
  // a top row swapped.
  const BOOL bReverse = nPosition == ktpTabPositionBottom || nPosition == ktpTabPositionRight;
  BOOL bSwap = bReverse;
  if (m_pPaintManager && m_pPaintManager->m_bInvertGradient) bSwap = !bSwap;
  CKTPDrawHelpers::GradientFill(pDC, rc, bSwap ? clrSecond : clrFirst, bSwap ? clrFirst : clrSecond, bHorz);
}

void CKTPTabColorSetDefault::RefreshColors() {
  // Runs first, since the lines below replace some of the values it writes.
  CKTPTabPaintManagerColorSet::RefreshColors();
  clrStateButtonFace.SetStandardValue(kCheckerboard);
  // Draw3dRect puts its first colour on the top and left, so shadow before highlight makes the
  // selected button look sunken.
  clrStateButtonBorder.SetStandardValue(KTPGetColor(COLOR_BTNSHADOW), KTPGetColor(COLOR_BTNHIGHLIGHT));

  const COLORREF excel[6] = {KTPGetColor(COLOR_BTNTEXT), KTPGetColor(COLOR_BTNTEXT), KTPGetColor(COLOR_BTNTEXT),
                             KTPGetColor(COLOR_WINDOW),  KTPGetColor(COLOR_BTNSHADOW), KTPGetColor(COLOR_BTNSHADOW)};
  for (int i = 0; i < 6; i++) clrExcelSelected[i].SetStandardValue(excel[i]);
  for (int i = 0; i < 6; i++) clrExcelNormal[i] = clrExcelSelected[i];
  // The reverse of the base set: here the selected tab has colours in entries 3 to 5 and the
  // normal one has none.
  for (int i = 3; i < 6; i++) clrExcelNormal[i].SetStandardValue(kNoColor);

  if (PaintManagerAppearance(m_pPaintManager) == kSheetAppearance) {
    clrButtonSelected.SetStandardValue(KTPGetColor(COLOR_BTNFACE));
    clrButtonNormal.SetStandardValue(KTPGetColor(COLOR_WINDOW));
    clrFrameBorder.SetStandardValue(KTPGetColor(COLOR_BTNTEXT));
  }
}

// Pressed is tested before highlighted, so a button in both states looks sunken. The frame is
// drawn before rc moves, so only the content shifts by one pixel; rc is a copy and the caller's
// rectangle stays put. A disabled button gets no frame.
void CKTPTabColorSetDefault::DrawNavigateButton(CDC* pDC, CKTPTabManagerNavigateButton* pButton, CRect rc) {
  if (pButton->IsEnabled()) {
    if (pButton->IsPressed()) {
      pDC->Draw3dRect(rc, KTPGetColor(COLOR_BTNSHADOW), KTPGetColor(COLOR_BTNHIGHLIGHT));
      rc.OffsetRect(1, 1);
    } else if (pButton->IsHighlighted()) {
      pDC->Draw3dRect(rc, KTPGetColor(COLOR_BTNHIGHLIGHT), KTPGetColor(COLOR_BTNSHADOW));
    }
  }
  pDC->SetTextColor(KTPGetColor(COLOR_BTNTEXT));
  pButton->DrawEntry(pDC, rc, clrActiveFilesGlyph, pButton->IsEnabled());
}
