// The bordered modern colour sets (Visual Studio 2015 and the later ones
// that paint exactly like it).

#include "toolkit/tabs/colorsets/KTPTabColorSetVisualStudio2015.h"

#include <algorithm>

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
using ktp_tab_colors::Override;

namespace {

using EntryMember = CKTPPaintManagerColor CKTPTabPaintManagerColorSet::*;

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kFace = RGB(238, 238, 242);

// A pointer to member lets one constant table serve every instance: RefreshColors() applies each
// row to its own object through this->*.
struct Entry {
  EntryMember member;
  LPCWSTR pszKey;  // in "TabManager"
  COLORREF clrDefault;
};

// The order of the rows does not matter. A row's colour is the default handed to KTPIniColor()
// with the key. The FrameBorder key is listed twice on purpose, so that clrSeparatorHighlight
// follows the frame colour without a key of its own.
const Entry kTabManager[] = {
    {&CKTPTabPaintManagerColorSet::clrButtonNormal, L"Button", kFace},
    {&CKTPTabPaintManagerColorSet::clrButtonPressed, L"ButtonPressed", kAccentDeep},
    {&CKTPTabPaintManagerColorSet::clrButtonHighlighted, L"ButtonHighlighted", kAccentHot},
    {&CKTPTabPaintManagerColorSet::clrButtonHighlightedClose, L"ButtonHighlightedClose", RGB(82, 176, 239)},
    {&CKTPTabPaintManagerColorSet::clrButtonSelected, L"ButtonSelected", kAccent},
    {&CKTPTabPaintManagerColorSet::clrButtonSelectedPressed, L"ButtonSelectedPressed", kAccentDeep},
    {&CKTPTabPaintManagerColorSet::clrButtonSelectedHighlighted, L"ButtonSelectedHighlighted", kAccentHot},
    {&CKTPTabPaintManagerColorSet::clrButtonBorderHot, L"ButtonBorderHot", kNoColor},
    {&CKTPTabPaintManagerColorSet::clrText, L"Text", RGB(30, 30, 30)},
    {&CKTPTabPaintManagerColorSet::clrTextPressed, L"TextPressed", kWhite},
    {&CKTPTabPaintManagerColorSet::clrTextHighlighted, L"TextHighlighted", kWhite},
    {&CKTPTabPaintManagerColorSet::clrTextHighlightedClose, L"TextHighlightedClose", kWhite},
    {&CKTPTabPaintManagerColorSet::clrTextSelected, L"TextSelected", kWhite},
    {&CKTPTabPaintManagerColorSet::clrTextSelectedPressed, L"TextSelectedPressed", kWhite},
    {&CKTPTabPaintManagerColorSet::clrTextSelectedHighlighted, L"TextSelectedHighlighted", kBlack},
    {&CKTPTabPaintManagerColorSet::clrActiveFilesGlyph, L"ActiveFilesGlyph", RGB(113, 113, 113)},
    {&CKTPTabPaintManagerColorSet::clrActiveFilesGlyphPressed, L"ActiveFilesGlyphPressed", kWhite},
    {&CKTPTabPaintManagerColorSet::clrActiveFilesGlyphHighlighted, L"ActiveFilesGlyphHighlighted", kAccent},
    {&CKTPTabPaintManagerColorSet::clrActiveFilesBack, L"ActiveFilesBack", kFace},
    {&CKTPTabPaintManagerColorSet::clrActiveFilesBackPressed, L"ActiveFilesBackPressed", kAccent},
    {&CKTPTabPaintManagerColorSet::clrActiveFilesBackHighlighted, L"ActiveFilesBackHighlighted", kWhite},
    {&CKTPTabPaintManagerColorSet::clrFrameBorder, L"FrameBorder", kFace},
    {&CKTPTabPaintManagerColorSet::clrSeparatorHighlight, L"FrameBorder", kFace},
    {&CKTPTabPaintManagerColorSet::clrPaneFace, L"PaneFace", RGB(214, 219, 233)},
};

// Both ends of the gradient get the same value, which makes it a flat fill. The standard and the
// effective colour are copied separately, so an override on the source arrives as an override here
// as well.
void CopyToGradient(CKTPPaintManagerColorGradient& color, const CKTPPaintManagerColor& from) {
  for (CKTPPaintManagerColor* p : {&color.clrLight, &color.clrDark}) {
    p->SetStandardValue(from.GetStandardColor());
    p->SetCustomValue(from.GetColor());
  }
}

// Back, border and text of one button state.
struct Triple {
  // Filled by position in the tables below, so the order back, border, text must stay.
  COLORREF clrBack, clrBorder, clrText;
};

// The key names are parameters because the two callers differ: header buttons have a section per
// state with plain keys such as "Back", while close buttons keep all three states in their tab's
// section under longer keys.
void LoadNavigate(KTPNavigateButtonStateColors& colors, LPCWSTR pszSection, LPCWSTR pszBack, LPCWSTR pszBorder,
                  LPCWSTR pszText, const Triple& def) {
  Override(colors.clrBack, KTPIniColor(pszSection, pszBack, def.clrBack));
  Override(colors.clrBorder, KTPIniColor(pszSection, pszBorder, def.clrBorder));
  Override(colors.clrText, KTPIniColor(pszSection, pszText, def.clrText));
}

// The defaults of one tab style: back, text and its close buttons' states.
struct StyleDefaults {
  COLORREF clrBack, clrText;
  Triple nav[3];
};

// Filler for the normal tab: DrawNavigateButton() returns before painting a close button there, so
// these blacks do not reach the screen.
const Triple kNavNone = {kBlack, kBlack, kBlack};
const Triple kNavHighlighted = {RGB(255, 252, 244), RGB(229, 195, 101), kBlack};
const Triple kNavPressed = {RGB(253, 244, 191), RGB(229, 195, 101), kBlack};
const StyleDefaults kNormalStyle = {RGB(54, 78, 111), kWhite, {kNavNone, kNavNone, kNavNone}};
// In this and the two selected styles the idle close button has the tab's own back as both back
// and border, here RGB(91, 113, 153). Only its glyph stands out until the button is hot or
// pressed. Change the tab's back and these two values together.
const StyleDefaults kHighlightedStyle = {
    RGB(91, 113, 153), kWhite, {{RGB(91, 113, 153), RGB(91, 113, 153), RGB(206, 212, 221)}, kNavHighlighted,
                                kNavPressed}};
const StyleDefaults kActiveSelectedStyle = {
    RGB(255, 242, 157), kBlack, {{RGB(255, 242, 157), RGB(255, 242, 157), RGB(117, 99, 61)}, kNavHighlighted,
                                 kNavPressed}};
const StyleDefaults kInactiveSelectedStyle = {
    RGB(77, 96, 130), kWhite, {{RGB(77, 96, 130), RGB(77, 96, 130), RGB(206, 212, 221)}, kNavHighlighted,
                               kNavPressed}};

// The widest border a theme may give a side of a tab, in 96-DPI pixels.
constexpr LONG kMaxBorderMargin = 16;

void LoadStyle(KTPTabButtonStyle& style, LPCWSTR pszSection, const StyleDefaults& def) {
  Override(style.clrBack, KTPIniColor(pszSection, L"Back", def.clrBack));
  // Black for every style, yet unseen by default: BorderMargin falls back to zero widths, and
  // FillTabFace() then covers the whole border fill with the back colour.
  Override(style.clrBorder, KTPIniColor(pszSection, L"Border", kBlack));
  // A theme INI is untrusted: each side is held to a border a tab can show
  // before it is scaled, so that no deflation of a tab overflows.
  const CRect rcIni = KTPIniRect(pszSection, L"BorderMargin", CRect(0, 0, 0, 0));
  // A side of -3 becomes 0 and one of 40 becomes 16; values from 0 to 16 pass unchanged.
  const auto side = [](LONG n) { return std::clamp<LONG>(n, 0, kMaxBorderMargin); };
  const CRect rcMargin(side(rcIni.left), side(rcIni.top), side(rcIni.right), side(rcIni.bottom));
  // The scaled widths are stored, so they keep the DPI of the last refresh; after a DPI change
  // RefreshColors() has to run again.
  style.rcBorderMargin = KTPDpiHelper()->ScaleRect(rcMargin);
  Override(style.clrText, KTPIniColor(pszSection, L"Text", def.clrText));
  // The state indexes 0, 1 and 2 are normal, highlighted and pressed, the same numbers
  // DrawNavigateButton() computes.
  LoadNavigate(style.navButtons.state[0], pszSection, L"NavigateButtonNormalBack", L"NavigateButtonNormalBorder",
               L"NavigateButtonNormalText", def.nav[0]);
  LoadNavigate(style.navButtons.state[1], pszSection, L"NavigateButtonHighlightedBack",
               L"NavigateButtonHighlightedBorder", L"NavigateButtonHighlightedText", def.nav[1]);
  LoadNavigate(style.navButtons.state[2], pszSection, L"NavigateButtonPressedBack", L"NavigateButtonPressedBorder",
               L"NavigateButtonPressedText", def.nav[2]);
}

// Indexes into KTPTabButtonStyles::style. Loading, GetItemStyle() and DrawNavigateButton() all go
// through them, so they must match the order given at that struct.
enum { kStyleNormal = 0, kStyleHighlighted = 1, kStyleSelected = 2 };

}  // namespace

void CKTPTabColorSetVisualStudio2015::RefreshColors() {
  // The base goes first, so that the theme's values land on top of whatever it assigns.
  CKTPTabPaintManagerColorSet::RefreshColors();
  for (const Entry& entry : kTabManager)
    Override(this->*entry.member, KTPIniColor(L"TabManager", entry.pszKey, entry.clrDefault));
  clrAutoHideFace.SetStandardValue(KTPIniColor(L"TabManager", L"AutoHideFace", kFace));
  clrHeaderFace.SetStandardValue(KTPIniColor(L"TabManager", L"HeaderFace", kFace));
  // Must follow the loop above: both gradients are copied from members the loop has just loaded.
  CopyToGradient(clrStateButtonFace, clrButtonSelected);
  CopyToGradient(clrStateButtonBorder, clrFrameBorder);

  Override(clrTabClientBack, KTPIniColor(L"TabClient", L"Back", RGB(53, 73, 106)));
  Override(clrTabClientBorder, KTPIniColor(L"TabClient", L"Border", RGB(53, 73, 106)));
  // Loud defaults: a theme that forgets the client colours shows it at once.
  Override(clrClientBackActive, KTPIniColor(L"TabManager.Active", L"ClientBack", RGB(255, 0, 0)));
  Override(clrClientBackInactive, KTPIniColor(L"TabManager.Inactive", L"ClientBack", RGB(255, 255, 0)));

  // Header buttons have one set of colours, shared by active and inactive tab managers; only the
  // close buttons differ between the two.
  LoadNavigate(navHeaderButtons.state[0], L"TabManager.NavigationButton.Normal", L"Back", L"Border", L"Text",
               {RGB(41, 57, 86), RGB(41, 57, 86), RGB(206, 212, 221)});
  LoadNavigate(navHeaderButtons.state[1], L"TabManager.NavigationButton.Highlighted", L"Back", L"Border", L"Text",
               kNavHighlighted);
  LoadNavigate(navHeaderButtons.state[2], L"TabManager.NavigationButton.Pressed", L"Back", L"Border", L"Text",
               {RGB(255, 232, 166), RGB(229, 195, 101), kBlack});

  // Active and inactive managers read different sections but share the defaults for normal and
  // highlighted tabs. Without theme values only the selected tab tells them apart: RGB(255, 242,
  // 157) with black text when active, RGB(77, 96, 130) with white text when not.
  LoadStyle(stylesActive.style[kStyleNormal], L"TabManager.Active.TabButton.Normal", kNormalStyle);
  LoadStyle(stylesActive.style[kStyleHighlighted], L"TabManager.Active.TabButton.Highlighted", kHighlightedStyle);
  LoadStyle(stylesActive.style[kStyleSelected], L"TabManager.Active.TabButton.Selected", kActiveSelectedStyle);
  LoadStyle(stylesInactive.style[kStyleNormal], L"TabManager.Inactive.TabButton.Normal", kNormalStyle);
  LoadStyle(stylesInactive.style[kStyleHighlighted], L"TabManager.Inactive.TabButton.Highlighted",
            kHighlightedStyle);
  LoadStyle(stylesInactive.style[kStyleSelected], L"TabManager.Inactive.TabButton.Selected", kInactiveSelectedStyle);
}

// The one place where an item is mapped to its style, so that face, border, margin and caption
// agree. The result refers to a member of this set: it lives as long as the set, and its contents
// change with the next RefreshColors().
const KTPTabButtonStyle& CKTPTabColorSetVisualStudio2015::GetItemStyle(const CKTPTabManagerItem* pItem) const {
  const KTPTabButtonStyles& styles = IsManagerActive(pItem) ? stylesActive : stylesInactive;
  if (!pItem) return styles.style[kStyleNormal];
  // Selected is tested before highlighted, so a selected tab under the mouse keeps its selected
  // look. DrawNavigateButton() uses the same order.
  if (pItem->IsSelected()) return styles.style[kStyleSelected];
  if (pItem->IsHighlighted()) return styles.style[kStyleHighlighted];
  return styles.style[kStyleNormal];
}

COLORREF CKTPTabColorSetVisualStudio2015::GetItemColor(CKTPTabManagerItem* pItem) {
  return GetItemStyle(pItem).clrBack;
}

COLORREF CKTPTabColorSetVisualStudio2015::GetItemBorderColor(CKTPTabManagerItem* pItem) {
  return GetItemStyle(pItem).clrBorder;
}

// The widths are returned as given for a top row. A caller drawing another position has to turn
// them the way FillTabFace() does.
CRect CKTPTabColorSetVisualStudio2015::GetItemBorderMargin(CKTPTabManagerItem* pItem) {
  return GetItemStyle(pItem).rcBorderMargin;
}

// Hands back the DC's previous text colour, which the caller can use to restore it, or kNoColor
// when there is no DC.
COLORREF CKTPTabColorSetVisualStudio2015::SetTextColor(CDC* pDC, CKTPTabManagerItem* pItem) {
  if (!pDC) return kNoColor;
  return pDC->SetTextColor(GetItemStyle(pItem).clrText);
}

COLORREF CKTPTabColorSetVisualStudio2015::GetClientColor(CKTPTabManager* pTabManager) {
  // No tab manager counts as an active one.
  return !pTabManager || pTabManager->IsActive() ? clrClientBackActive : clrClientBackInactive;
}

// Paints the border colour over the whole tab, then the back colour over the part inside the
// margins, so the border is what remains uncovered. Returns the back colour, the same one
// GetItemColor() gives.
COLORREF CKTPTabColorSetVisualStudio2015::FillTabFace(CDC* pDC, CRect rc, CKTPTabManagerItem* pItem) {
  if (!pDC || !pItem) return kNoColor;
  const KTPTabButtonStyle& style = GetItemStyle(pItem);
  FillPlain(pDC, rc, style.clrBorder);
  // The margin is given for a top row; turned so that each width stays on
  // the same side relative to the client area, each end of the row keeping
  // its own width (a left row takes the top width from the right margin).
  const CRect& m = style.rcBorderMargin;
  // With margins left 1, top 2, right 3, bottom 0, a left row deflates by 2, 3, 0, 1 (left, top,
  // right, bottom), a bottom row by 1, 0, 3, 2 and a right row by 0, 1, 2, 3. The top width of 2
  // thus ends up on the outer side each time.
  switch (PositionOf(m_pPaintManager, pItem)) {
    case ktpTabPositionLeft: rc.DeflateRect(m.top, m.right, m.bottom, m.left); break;
    case ktpTabPositionBottom: rc.DeflateRect(m.left, m.bottom, m.right, m.top); break;
    case ktpTabPositionRight: rc.DeflateRect(m.bottom, m.left, m.top, m.right); break;
    default: rc.DeflateRect(m.left, m.top, m.right, m.bottom); break;
  }
  // Margins can use up a small tab: 16 at the top and 16 at the bottom leave nothing of a height
  // of 20. Such a tab shows the border colour alone.
  if (!rc.IsRectEmpty()) FillPlain(pDC, rc, style.clrBack);
  return style.clrBack;
}

void CKTPTabColorSetVisualStudio2015::DrawNavigateButton(CDC* pDC, CKTPTabManagerNavigateButton* pButton, CRect rc) {
  if (!pDC || !pButton) return;
  // Header buttons keep this set; a close button takes the colours of the tab it sits on, so that
  // it matches the face FillTabFace() painted.
  const KTPNavigateButtonColors* pColors = &navHeaderButtons;
  if (!pButton->IsHeaderButton()) {
    const KTPTabButtonStyles& styles = pButton->IsTabManagerActive() ? stylesActive : stylesInactive;
    if (pButton->IsItemSelected())
      pColors = &styles.style[kStyleSelected].navButtons;
    else if (pButton->IsItemHighlighted())
      pColors = &styles.style[kStyleHighlighted].navButtons;
    else
      return;  // close buttons show on the selected and the hot tab only
  }
  // Pressed wins over highlighted, as a pressed button is usually under the mouse too.
  const int nState = pButton->IsPressed() ? 2 : pButton->IsHighlighted() ? 1 : 0;
  const KTPNavigateButtonStateColors& colors = pColors->state[nState];
  FillPlain(pDC, rc, colors.clrBorder);
  CKTPDpi* pDpi = KTPDpiHelper();
  // The border is one 96-DPI pixel, scaled separately for each axis. A button too small for an
  // inner area is left filled with the border colour.
  CRect rcInner = rc;
  rcInner.DeflateRect(pDpi->ScaleX(1), pDpi->ScaleY(1));
  if (!rcInner.IsRectEmpty()) FillPlain(pDC, rcInner, colors.clrBack);
  // The glyph is laid out in the full rectangle, not in the one inside the border. A disabled
  // button gets the same fills; only the flag passed here tells DrawEntry() about it.
  pButton->DrawEntry(pDC, rc, colors.clrText, pButton->IsEnabled());
}
