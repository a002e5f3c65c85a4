// The flat modern colour sets: Visual Studio 2012 light and dark, the
// native Windows 10 and 11 sets, and Office 2013.

#include "toolkit/tabs/colorsets/KTPTabColorSetVisualStudio2012.h"

#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/tabs/colorsets/KTPTabColorSetHelpers.h"
#include "toolkit/tabs/manager/KTPTabManagerNavigateButton.h"

using ktp_tab_colors::kNoColor;
using ktp_tab_colors::kWhite;
using ktp_tab_colors::kAccent;
using ktp_tab_colors::kAccentDeep;
using ktp_tab_colors::kAccentHot;
using ktp_tab_colors::PositionOf;
using ktp_tab_colors::IsManagerActive;
using ktp_tab_colors::FillPlain;
using ktp_tab_colors::Frame;
using ktp_tab_colors::Override;

namespace {

using PaletteMember = CKTPPaintManagerColor CKTPTabColorSetVisualStudio2012::*;

// A member the set leaves at its base value.
constexpr COLORREF kKeep = 0xFE000000;

// One colour in the four palettes: Visual Studio 2012 light, dark, the
// native sets (defaults of the theme's key) and Office 2013 (the same).
struct PaletteEntry {
  // A pointer to member, so this one constant table serves every object; RefreshPalette applies it
  // through this.
  PaletteMember member;
  LPCWSTR pszKey;  // in "TabManager"
  // Indexed directly by the Palette value, so the columns must stay in the order of its
  // enumerators, as must the rows of kFaces. A row with fewer than four colours would leave the
  // rest at 0, which is black.
  COLORREF clr[4];
};

// This and kDarkFace serve as normal tab, frame border and header colour in their palettes, so
// those areas run together into one surface.
constexpr COLORREF kLightFace = RGB(238, 238, 242);
constexpr COLORREF kDarkFace = RGB(45, 45, 48);
constexpr COLORREF kAccentPale = RGB(82, 176, 239);
constexpr COLORREF kOfficeBlue = RGB(43, 87, 154);

// Row order does not matter, because no entry depends on another. kKeep and kNoColor differ: kKeep
// skips the member, while kNoColor is written to it, as for clrButtonBorderHot.
const PaletteEntry kPalette[] = {
    {&CKTPTabColorSetVisualStudio2012::clrButtonNormal, L"Button", {kLightFace, kDarkFace, kLightFace, kWhite}},
    {&CKTPTabColorSetVisualStudio2012::clrButtonPressed, L"ButtonPressed",
     {kAccentDeep, kAccentDeep, kAccentDeep, RGB(62, 109, 181)}},
    {&CKTPTabColorSetVisualStudio2012::clrButtonHighlighted, L"ButtonHighlighted",
     {kAccentHot, kAccentHot, kAccentHot, RGB(213, 225, 242)}},
    {&CKTPTabColorSetVisualStudio2012::clrButtonHighlightedClose, L"ButtonHighlightedClose",
     {kAccentPale, kAccentPale, kAccentPale, RGB(163, 189, 227)}},
    {&CKTPTabColorSetVisualStudio2012::clrButtonSelected, L"ButtonSelected", {kAccent, kAccent, kAccent, kOfficeBlue}},
    {&CKTPTabColorSetVisualStudio2012::clrButtonSelectedPressed, L"ButtonSelectedPressed",
     {kAccentDeep, kAccentDeep, kAccentDeep, kOfficeBlue}},
    {&CKTPTabColorSetVisualStudio2012::clrButtonSelectedHighlighted, L"ButtonSelectedHighlighted",
     {kAccentHot, kAccentPale, kAccentHot, kOfficeBlue}},
    {&CKTPTabColorSetVisualStudio2012::clrButtonBorderHot, L"ButtonBorderHot", {kNoColor, kNoColor, kNoColor, kNoColor}},
    {&CKTPTabColorSetVisualStudio2012::clrText, L"Text", {RGB(30, 30, 30), RGB(241, 241, 241), RGB(30, 30, 30),
                                                          RGB(119, 119, 119)}},
    {&CKTPTabColorSetVisualStudio2012::clrTextPressed, L"TextPressed", {kWhite, kWhite, kWhite, RGB(62, 109, 181)}},
    {&CKTPTabColorSetVisualStudio2012::clrTextHighlighted, L"TextHighlighted",
     {kWhite, kWhite, kWhite, RGB(213, 225, 242)}},
    {&CKTPTabColorSetVisualStudio2012::clrTextHighlightedClose, L"TextHighlightedClose",
     {kWhite, kWhite, kWhite, RGB(25, 71, 138)}},
    {&CKTPTabColorSetVisualStudio2012::clrTextSelected, L"TextSelected", {kWhite, kWhite, kWhite, kOfficeBlue}},
    {&CKTPTabColorSetVisualStudio2012::clrTextSelectedPressed, L"TextSelectedPressed",
     {kWhite, kWhite, kWhite, kOfficeBlue}},
    {&CKTPTabColorSetVisualStudio2012::clrTextSelectedHighlighted, L"TextSelectedHighlighted",
     {RGB(0, 0, 0), kWhite, RGB(0, 0, 0), kOfficeBlue}},
    {&CKTPTabColorSetVisualStudio2012::clrActiveFilesGlyph, L"ActiveFilesGlyph",
     {RGB(113, 113, 113), RGB(241, 241, 241), RGB(113, 113, 113), RGB(119, 119, 119)}},
    {&CKTPTabColorSetVisualStudio2012::clrActiveFilesGlyphPressed, L"ActiveFilesGlyphPressed",
     {kWhite, kWhite, kWhite, RGB(25, 71, 138)}},
    {&CKTPTabColorSetVisualStudio2012::clrActiveFilesGlyphHighlighted, L"ActiveFilesGlyphHighlighted",
     {kAccent, kAccent, kAccent, RGB(62, 109, 181)}},
    {&CKTPTabColorSetVisualStudio2012::clrActiveFilesBack, L"ActiveFilesBack", {kLightFace, kDarkFace, kLightFace, kWhite}},
    {&CKTPTabColorSetVisualStudio2012::clrActiveFilesBackPressed, L"ActiveFilesBackPressed",
     {kAccent, kAccent, kAccent, RGB(163, 189, 227)}},
    {&CKTPTabColorSetVisualStudio2012::clrActiveFilesBackHighlighted, L"ActiveFilesBackHighlighted",
     {RGB(201, 222, 245), RGB(62, 62, 64), kWhite, RGB(213, 225, 242)}},
    {&CKTPTabColorSetVisualStudio2012::clrFrameBorder, L"FrameBorder", {kLightFace, kDarkFace, kLightFace, kWhite}},
    {&CKTPTabColorSetVisualStudio2012::clrNonActiveButton, L"NonActiveButton", {kKeep, kKeep, kKeep, kWhite}},
    {&CKTPTabColorSetVisualStudio2012::clrNonActiveButtonHighlighted, L"NonActiveButtonHighlighted",
     {kKeep, kKeep, kKeep, RGB(200, 200, 200)}},
    {&CKTPTabColorSetVisualStudio2012::clrNonActiveButtonSelected, L"NonActiveButtonSelected",
     {RGB(204, 206, 219), RGB(63, 63, 70), RGB(204, 206, 219), RGB(150, 150, 150)}},
    {&CKTPTabColorSetVisualStudio2012::clrNonActiveButtonSelectedPressed, L"NonActiveButtonSelectedPressed",
     {RGB(183, 185, 197), RGB(27, 27, 28), RGB(183, 185, 197), RGB(150, 150, 150)}},
    {&CKTPTabColorSetVisualStudio2012::clrNonActiveButtonSelectedHighlighted, L"NonActiveButtonSelectedHighlighted",
     {RGB(230, 231, 237), RGB(85, 85, 85), RGB(230, 231, 237), RGB(150, 150, 150)}},
    {&CKTPTabColorSetVisualStudio2012::clrNonActiveText, L"NonActiveText", {kKeep, kKeep, kKeep, RGB(119, 119, 119)}},
    {&CKTPTabColorSetVisualStudio2012::clrNonActiveTextHighlighted, L"NonActiveTextHighlighted",
     {kKeep, kKeep, kKeep, RGB(200, 200, 200)}},
    {&CKTPTabColorSetVisualStudio2012::clrNonActiveTextSelected, L"NonActiveTextSelected",
     {RGB(109, 109, 112), RGB(109, 109, 112), RGB(109, 109, 112), RGB(150, 150, 150)}},
    {&CKTPTabColorSetVisualStudio2012::clrNonActiveTextSelectedPressed, L"NonActiveTextSelectedPressed",
     {RGB(45, 45, 45), RGB(241, 241, 241), RGB(45, 45, 45), RGB(150, 150, 150)}},
    {&CKTPTabColorSetVisualStudio2012::clrNonActiveTextSelectedHighlighted, L"NonActiveTextSelectedHighlighted",
     {RGB(113, 113, 113), RGB(241, 241, 241), RGB(113, 113, 113), RGB(150, 150, 150)}},
};

// Both values taken from another member that has just been set.
void Copy(CKTPPaintManagerColor& color, const CKTPPaintManagerColor& from) {
  color.SetStandardValue(from.GetStandardColor());
  color.SetCustomValue(from.GetColor());
}

// Gives both ends of the gradient the same colour, which makes it flat.
void Copy(CKTPPaintManagerColorGradient& color, const CKTPPaintManagerColor& from) {
  Copy(color.clrLight, from);
  Copy(color.clrDark, from);
}

// What a navigate button of these sets is painted with.
struct FaceAndGlyph {
  COLORREF clrFace;
  COLORREF clrGlyph;
};

// The face goes first because it covers the whole rectangle, and the frame last so that the entry
// cannot paint over it.
void PaintButton(CDC* pDC, CKTPTabManagerNavigateButton* pButton, CRect rc, FaceAndGlyph colors,
                 COLORREF clrFrame) {
  FillPlain(pDC, rc, colors.clrFace);
  pButton->DrawEntry(pDC, rc, colors.clrGlyph, pButton->IsEnabled());
  Frame(pDC, rc, clrFrame);
}

}  // namespace

// Rebuilds every colour for one palette in a fixed order: base values, table, copies, then header
// and client colours. Later steps read members set by earlier ones, so moving a step can pick up
// values from the base refresh.
void CKTPTabColorSetVisualStudio2012::RefreshPalette(Palette palette) {
  // Has to run first: kKeep entries rely on the values it leaves, and the native set takes its
  // client colours from them.
  CKTPTabPaintManagerColorSet::RefreshColors();
  // The fixed palettes read only the client colours from the theme.
  const BOOL bThemed = palette == kNative || palette == kOffice;
  for (const PaletteEntry& entry : kPalette) {
    const COLORREF clrDefault = entry.clr[palette];
    // Skips the INI read as well. The native set therefore ignores a "NonActiveButton" key, while
    // Office 2013, which has a default for it, reads it.
    if (clrDefault == kKeep) continue;
    // For "Text" the native set uses the theme's value, or RGB(30, 30, 30) if the key is absent;
    // the dark set writes RGB(241, 241, 241) without asking the theme.
    Override(this->*entry.member, bThemed ? KTPIniColor(L"TabManager", entry.pszKey, clrDefault) : clrDefault);
  }
  // These take the values the loop has just written, including those from the theme, so they must
  // stay below it.
  Copy(clrSeparatorHighlight, clrFrameBorder);
  Copy(clrStateButtonFace, clrButtonSelected);
  Copy(clrStateButtonBorder, clrFrameBorder);

  // Built on each call and not kept as a constant, because the native row holds the client colours
  // the base refresh has just produced.
  struct {
    COLORREF clrFace, clrBack, clrBorder;
  } const kFaces[] = {
      {kLightFace, kLightFace, kLightFace},
      {kDarkFace, kDarkFace, kDarkFace},
      {kLightFace, clrTabClientBack.GetColor(), clrTabClientBorder.GetColor()},
      {RGB(230, 230, 230), kWhite, RGB(171, 171, 171)},
  };
  const auto& faces = kFaces[palette];
  COLORREF clrHeader = faces.clrFace;
  // Office 2013 alone separates the two areas: a grey header, RGB(230, 230, 230), and a white
  // auto-hide area. The other palettes use one colour for both.
  COLORREF clrAutoHide = palette == kOffice ? kWhite : faces.clrFace;
  if (bThemed) {
    clrHeader = KTPIniColor(L"TabManager", L"HeaderFace", clrHeader);
    clrAutoHide = KTPIniColor(L"TabManager", L"AutoHideFace", clrAutoHide);
  }
  clrHeaderFace.SetStandardValue(clrHeader);
  clrAutoHideFace.SetStandardValue(clrAutoHide);

  // Read for every palette, fixed ones included. In the native set the default is the member's own
  // current value, so an absent key changes nothing.
  Override(clrTabClientBack, KTPIniColor(L"TabClient", L"Back", faces.clrBack));
  Override(clrTabClientBorder, KTPIniColor(L"TabClient", L"Border", faces.clrBorder));
  // The default is the client back colour, so this must come after that is set. The native set
  // leaves the pane face as the base refresh made it.
  if (palette != kNative) Override(clrPaneFace, KTPIniColor(L"TabManager", L"PaneFace", clrTabClientBack));
}

// The three sets differ only in the palette column they pass; drawing is shared.
void CKTPTabColorSetVisualStudio2012::RefreshColors() { RefreshPalette(kLight); }
void CKTPTabColorSetVisualStudio2012Dark::RefreshColors() { RefreshPalette(kDark); }
void CKTPTabColorSetNativeWindows10::RefreshColors() { RefreshPalette(kNative); }

// Answers with the pane face for any manager, so the result changes only with a refresh.
COLORREF CKTPTabColorSetVisualStudio2012::GetClientColor(CKTPTabManager* /*pTabManager*/) { return clrPaneFace; }

// Selected is tested first, so neither the mouse nor a press changes a selected tab's face. Of the
// other states pressed wins over hot, and a null item counts as normal.
COLORREF CKTPTabColorSetVisualStudio2012::GetItemColor(CKTPTabManagerItem* pItem) {
  if (!pItem) return clrButtonNormal;
  if (pItem->IsSelected()) return IsManagerActive(pItem) ? clrButtonSelected : clrNonActiveButtonSelected;
  if (pItem->IsPressed()) return clrButtonPressed;
  if (pItem->IsHighlighted()) return clrButtonHighlighted;
  return clrButtonNormal;
}

// Picks a group of colours by where the button sits, on the header, a selected tab or another tab,
// and then one pair from it by the button's own state.
void CKTPTabColorSetVisualStudio2012::DrawNavigateButton(CDC* pDC, CKTPTabManagerNavigateButton* pButton, CRect rc) {
  if (!pDC || !pButton) return;
  // Rows: normal, hot, pressed; the button's own state picks one.
  const int nState = pButton->IsPressed() ? 2 : pButton->IsHighlighted() ? 1 : 0;
  // Each branch below fills all three pairs; a new branch must do the same, as any of them can be
  // picked at the end.
  FaceAndGlyph colors[3];
  if (pButton->IsHeaderButton()) {
    colors[0] = {clrActiveFilesBack, clrActiveFilesGlyph};
    colors[1] = {clrActiveFilesBackHighlighted, clrActiveFilesGlyphHighlighted};
    colors[2] = {clrActiveFilesBackPressed, clrActiveFilesGlyphPressed};
  } else if (pButton->IsItemSelected() && pButton->IsTabManagerActive()) {
    // The same face colour GetItemColor gives this tab, so a button at rest blends into it and
    // only its glyph stands out.
    colors[0] = {clrButtonSelected, clrTextSelected};
    colors[1] = {clrButtonSelectedHighlighted, clrTextSelectedHighlighted};
    colors[2] = {clrButtonSelectedPressed, clrTextSelectedPressed};
  } else if (pButton->IsItemSelected()) {
    // Reached only when the manager is inactive, since the branch above takes the active case.
    colors[0] = {clrNonActiveButtonSelected, clrNonActiveTextSelected};
    colors[1] = {clrNonActiveButtonSelectedHighlighted, clrNonActiveTextSelectedHighlighted};
    colors[2] = {clrNonActiveButtonSelectedPressed, clrNonActiveTextSelectedPressed};
  } else {
    // On a tab that is not hot the glyph takes the face colour: the close
    // button shows only once the mouse is over its tab.
    colors[0] = pButton->IsItemHighlighted() ? FaceAndGlyph{clrButtonHighlighted, clrTextHighlighted}
                                             : FaceAndGlyph{clrButtonNormal, clrButtonNormal};
    colors[1] = {clrButtonHighlightedClose, clrTextHighlightedClose};
    colors[2] = {clrButtonPressed, clrTextPressed};
  }
  // The frame colour is passed in every state, not only the hot one; the built-in palettes set it
  // to kNoColor.
  PaintButton(pDC, pButton, rc, colors[nState], clrButtonBorderHot);
}

void CKTPTabColorSetOffice2013::RefreshColors() {
  // The separator colours below are read separately because kPalette has no rows for them.
  RefreshPalette(kOffice);
  Override(clrButtonSeparator, KTPIniColor(L"TabManager", L"ButtonSeparator", RGB(153, 153, 153)));
  Override(clrNonActiveButtonSeparator, KTPIniColor(L"TabManager", L"NonActiveButtonSeparator", RGB(153, 153, 153)));
}

namespace {

// The six colours of the Office 2013 order: selected and hot, selected and
// pressed, selected, hot, pressed, normal.
COLORREF PickOffice2013(const CKTPTabManagerItem* pItem, const COLORREF (&clr)[6]) {
  // Hot is tested before pressed in both halves. A selected tab held down under the mouse gets
  // clr[0], and clr[1] shows only once the mouse has left it. The parameter type demands exactly
  // six colours, so a list of another length does not compile.
  const BOOL bSelected = pItem->IsSelected(), bHot = pItem->IsHighlighted(), bPressed = pItem->IsPressed();
  if (bSelected && bHot) return clr[0];
  if (bSelected && bPressed) return clr[1];
  if (bSelected) return clr[2];
  if (bHot) return clr[3];
  if (bPressed) return clr[4];
  return clr[5];
}

}  // namespace

// Unlike the 2012 sets, a selected tab here also answers to the mouse and to a press. Both lists
// must keep the order PickOffice2013 expects, since a swapped pair would still compile.
COLORREF CKTPTabColorSetOffice2013::GetItemColor(CKTPTabManagerItem* pItem) {
  if (!pItem) return clrButtonNormal;
  if (IsManagerActive(pItem)) {
    const COLORREF clr[6] = {clrButtonSelectedHighlighted, clrButtonSelectedPressed, clrButtonSelected,
                             clrButtonHighlighted, clrButtonPressed, clrButtonNormal};
    return PickOffice2013(pItem, clr);
  }
  const COLORREF clr[6] = {clrNonActiveButtonSelectedHighlighted, clrNonActiveButtonSelectedPressed,
                           clrNonActiveButtonSelected, clrNonActiveButtonHighlighted, clrNonActiveButtonPressed,
                           clrNonActiveButton};
  return PickOffice2013(pItem, clr);
}

COLORREF CKTPTabColorSetOffice2013::SetTextColor(CDC* pDC, CKTPTabManagerItem* pItem) {
  if (!pDC || !pItem) return kNoColor;
  // Tested before anything else, so a disabled tab keeps this colour even when selected or hot.
  if (!pItem->IsEnabled()) return pDC->SetTextColor(clrTextDisabled);
  if (IsManagerActive(pItem)) {
    const COLORREF clr[6] = {clrTextSelectedHighlighted, clrTextSelectedPressed, clrTextSelected,
                             clrTextHighlighted, clrTextPressed, clrText};
    return pDC->SetTextColor(PickOffice2013(pItem, clr));
  }
  const COLORREF clr[6] = {clrNonActiveTextSelectedHighlighted, clrNonActiveTextSelectedPressed,
                           clrNonActiveTextSelected, clrNonActiveTextHighlighted, clrNonActiveTextPressed,
                           clrNonActiveText};
  return pDC->SetTextColor(PickOffice2013(pItem, clr));
}

// Paints a selected tab as a plain face with an accent strip and two separators. Any other tab
// gets at most one separator and no fill, so whatever lies behind it stays visible. The item
// colour is returned in both cases, even where it was not painted.
COLORREF CKTPTabColorSetOffice2013::FillTabFace(CDC* pDC, CRect rc, CKTPTabManagerItem* pItem) {
  if (!pDC || !pItem) return kNoColor;
  const int nPosition = PositionOf(m_pPaintManager, pItem);
  const BOOL bVertical = nPosition == ktpTabPositionLeft || nPosition == ktpTabPositionRight;
  CKTPDpi* pDpi = KTPDpiHelper();
  // Each size is scaled along the axis it is measured on. For tabs at the left or right the accent
  // is a width and a separator's thickness a height; for the other rows it is the reverse.
  const int nAccent = bVertical ? pDpi->ScaleX(2) : pDpi->ScaleY(2);
  const int nLine = bVertical ? pDpi->ScaleY(1) : pDpi->ScaleX(1);
  const int nShort = bVertical ? pDpi->ScaleX(3) : pDpi->ScaleY(3);
  const BOOL bSelected = pItem->IsSelected();

  // The strips, worked out for a top row and turned: the accent on the side
  // away from the client area, near and far across the row's direction.
  CRect rcAccent = rc, rcNear = rc, rcFar = rc;
  switch (nPosition) {
    // The client area is to the right here, so the accent takes the left edge, the separators lie
    // along top and bottom, and those of unselected tabs stop short at the right.
    case ktpTabPositionLeft:
      rcAccent.right = rc.left + nAccent;
      rcNear.bottom = rc.top + nLine;
      rcFar.top = rc.bottom - nLine;
      if (!bSelected) rcNear.right = rcFar.right = rc.right - nShort;
      break;
    case ktpTabPositionRight:
      rcAccent.left = rc.right - nAccent;
      rcNear.bottom = rc.top + nLine;
      rcFar.top = rc.bottom - nLine;
      if (!bSelected) rcNear.left = rcFar.left = rc.left + nShort;
      break;
    case ktpTabPositionBottom:
      rcAccent.top = rc.bottom - nAccent;
      rcNear.right = rc.left + nLine;
      rcFar.left = rc.right - nLine;
      if (!bSelected) rcNear.top = rcFar.top = rc.top + nShort;
      break;
    // With unscaled sizes and a tab of (0, 0, 100, 24), the accent is (0, 0, 100, 2). The
    // separators of an unselected tab are (0, 0, 1, 21) and (99, 0, 100, 21); a selected tab's run
    // down to 24.
    default:
      rcAccent.bottom = rc.top + nAccent;
      rcNear.right = rc.left + nLine;
      rcFar.left = rc.right - nLine;
      if (!bSelected) rcNear.bottom = rcFar.bottom = rc.bottom - nShort;
      break;
  }

  const COLORREF clrItem = GetItemColor(pItem);
  if (bSelected) {
    // The face uses the normal colour, not the selected one, which appears only in the accent
    // strip.
    FillPlain(pDC, rc, clrButtonNormal);
    FillPlain(pDC, rcNear, clrButtonSeparator);
    FillPlain(pDC, rcFar, clrButtonSeparator);
    // Painted last because it crosses the outer ends of both separators.
    FillPlain(pDC, rcAccent, clrItem);
    return clrItem;
  }
  // Separators face away from the selected tab; with nothing selected the
  // first tab stands in for it and gets none.
  CKTPTabManager* pManager = pItem->GetTabManager();
  CKTPTabManagerItem* pSelected = pManager ? pManager->GetSelectedItem() : nullptr;
  const int nSelected = pSelected ? pSelected->GetIndex() : 0;
  const int nIndex = pItem->GetIndex();
  // With tab 2 selected, tabs 0 and 1 draw their near line and tabs 3 and 4 their far one, while
  // tab 2 has drawn both of its own. If indexes rise from near to far, each gap gets exactly one
  // line.
  if (nIndex < nSelected)
    FillPlain(pDC, rcNear, clrButtonSeparator);
  else if (nIndex > nSelected)
    FillPlain(pDC, rcFar, clrButtonSeparator);
  return clrItem;
}

void CKTPTabColorSetOffice2013::DrawNavigateButton(CDC* pDC, CKTPTabManagerNavigateButton* pButton, CRect rc) {
  if (!pDC || !pButton) return;
  // Both states are needed for the colour swap at the end, so dragging the mouse off a held button
  // restores its normal look.
  const BOOL bPressedHot = pButton->IsPressed() && pButton->IsHighlighted();
  if (pButton->IsHeaderButton()) {
    FaceAndGlyph colors{clrActiveFilesBack, clrActiveFilesGlyph};
    // Header buttons test pressed alone and before hot, so they stay in the pressed colours even
    // when the mouse has moved off.
    if (pButton->IsPressed())
      colors = {clrActiveFilesBackPressed, clrActiveFilesGlyphPressed};
    else if (pButton->IsHighlighted())
      colors = {clrActiveFilesBackHighlighted, clrActiveFilesGlyphHighlighted};
    PaintButton(pDC, pButton, rc, colors, kNoColor);
    return;
  }
  const BOOL bSelected = pButton->IsItemSelected(), bTabHot = pButton->IsItemHighlighted();
  // On a tab that is neither selected nor hot nothing is drawn at all, not even a face.
  if (!bSelected && !bTabHot) return;
  const BOOL bActive = pButton->IsTabManagerActive();
  // In the active manager this is the face FillTabFace gives a selected tab, so the button blends
  // in. The glyph's 0 is only a start value; each branch below replaces it.
  FaceAndGlyph colors{bActive ? clrButtonNormal : clrFrameBorder, 0};
  if (bSelected && !bTabHot)
    colors.clrGlyph = bActive ? clrTextSelected : clrNonActiveTextSelected;
  else if (bSelected)
    colors.clrGlyph = bActive ? clrTextSelectedHighlighted : clrNonActiveTextSelectedHighlighted;
  else
    colors.clrGlyph = bActive ? clrTextHighlighted : clrNonActiveTextHighlighted;
  // Pressed under the mouse, face and glyph trade colours; the close button
  // of a selected tab the mouse is not over keeps its look.
  if (bPressedHot && bTabHot) colors = {colors.clrGlyph, colors.clrFace};
  // With the default colours, a hot unselected tab of the active manager shows an RGB(213, 225,
  // 242) glyph on white; pressed under the mouse, it shows a white glyph on that blue.
  PaintButton(pDC, pButton, rc, colors, kNoColor);
}
