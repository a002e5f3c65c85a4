// The colour-state sets: each RefreshColors is its section's key table.
#include "toolkit/themes/modern/KTPColorSetState.h"

namespace {

// The flat looks' stock colours, shared by several keys.
constexpr COLORREF kStateText = RGB(68, 68, 68);
constexpr COLORREF kStateTextDisabled = RGB(177, 177, 177);
// Serves as the normal face and the normal border of buttons alike, so a button at rest shows no
// frame on a white bar.
constexpr COLORREF kStateWhite = RGB(255, 255, 255);
constexpr COLORREF kStateHighlight = RGB(213, 225, 242);
// Also the border of a check box or combo box under the mouse, so changing it alters more than
// pressed faces.
constexpr COLORREF kStatePushed = RGB(163, 189, 227);
constexpr COLORREF kStateChecked = RGB(194, 213, 242);
constexpr COLORREF kStateBackDisabled = RGB(238, 238, 238);
// Besides separators, this is the toolbar's border and the border of disabled check boxes and
// combo boxes.
constexpr COLORREF kStateSeparatorDark = RGB(225, 225, 225);
constexpr COLORREF kStateBoxBorder = RGB(171, 171, 171);
// Slightly darker than kStateWhite and kept apart from it: it is the face of a check box, normal
// or disabled, and of a disabled drop-down button.
constexpr COLORREF kStateBoxWhite = RGB(253, 253, 253);
// For the check box mark and the drop-down marker; the check mark takes kStateTextDisabled when
// disabled.
constexpr COLORREF kStateMarkDisabled = RGB(198, 198, 198);

// A separator's two colours: the gradient's own members, so its factor
// (and any custom value) stays.
void RefreshSeparatorColors(CKTPPaintManagerColorGradient& grc, LPCWSTR lpszSection) {
  // With the stock colours this line equals the white back of menus and toolbars, so only the dark
  // line stands out.
  grc.clrLight.SetStandardValue(KTPIniColor(lpszSection, L"SeparatorLight", kStateWhite));
  grc.clrDark.SetStandardValue(KTPIniColor(lpszSection, L"SeparatorDark", kStateSeparatorDark));
}

}  // namespace

// Fills the button colours that the menu, ribbon and toolbar sets have in common. The same key
// names are looked up in whichever section is passed, so each set can be styled separately. Only
// the stock colours of a checked button under the mouse differ between the callers, which is why
// those two are parameters.
void CKTPColorSetStateButton::RefreshButtonColors(LPCWSTR lpszSection, COLORREF clrBackCheckedHighlight,
                                                  COLORREF clrBorderCheckedHighlight) {
  using S = CKTPColorSetStateButton;
  // Border and face have the same stock colour when normal, highlighted, pushed or checked, so the
  // button looks like one flat patch. Disabled is the exception, with a border of 192, 193, 194
  // around a face of 238.
  const KTPColorSetKey<S> keys[] = {
      {&S::m_clrTextNormal, L"ButtonText", kStateText},
      {&S::m_clrTextHighlight, L"ButtonTextHighlight", kStateText},
      {&S::m_clrTextPushed, L"ButtonTextPushed", kStateText},
      {&S::m_clrTextDisabled, L"ButtonTextDisabled", kStateTextDisabled},
      {&S::m_clrTextChecked, L"ButtonTextChecked", kStateText},
      {&S::m_clrTextCheckedHighlight, L"ButtonTextCheckedHighlight", kStateText},
      {&S::m_clrBackNormal, L"ButtonBack", kStateWhite},
      {&S::m_clrBackHighlight, L"ButtonBackHighlight", kStateHighlight},
      {&S::m_clrBackPushed, L"ButtonBackPushed", kStatePushed},
      {&S::m_clrBackDisabled, L"ButtonBackDisabled", kStateBackDisabled},
      {&S::m_clrBackChecked, L"ButtonBackChecked", kStateChecked},
      {&S::m_clrBackCheckedHighlight, L"ButtonBackCheckedHighlight", clrBackCheckedHighlight},
      {&S::m_clrBorderNormal, L"ButtonBorder", kStateWhite},
      {&S::m_clrBorderHighlight, L"ButtonBorderHighlight", kStateHighlight},
      {&S::m_clrBorderPushed, L"ButtonBorderPushed", kStatePushed},
      {&S::m_clrBorderDisabled, L"ButtonBorderDisabled", RGB(192, 193, 194)},
      {&S::m_clrBorderChecked, L"ButtonBorderChecked", kStateChecked},
      {&S::m_clrBorderCheckedHighlight, L"ButtonBorderCheckedHighlight", clrBorderCheckedHighlight},
  };
  KTPRefreshColorSet(this, lpszSection, keys);
}

void CKTPColorSetStateMenu::RefreshColors() {
  constexpr LPCWSTR kSection = L"CommandBars.Menu";
  // A checked row keeps its checked face under the mouse.
  RefreshButtonColors(kSection, kStateChecked, kStateChecked);
  using S = CKTPColorSetStateMenu;
  // The table is typed by its class: the button members went through the base class's table, and
  // this one holds only what the menu adds.
  const KTPColorSetKey<S> keys[] = {
      {&S::m_clrBack, L"Back", kStateWhite},
      {&S::m_clrBorder, L"Border", RGB(212, 212, 212)},
      {&S::m_clrGripper, L"Gripper", kStateWhite},
  };
  KTPRefreshColorSet(this, kSection, keys);
  // Kept out of the table because the separator is a gradient with two colours, not a single
  // colour member.
  RefreshSeparatorColors(m_grcSeparator, kSection);
}

void CKTPColorSetStateMenuTitleBar::RefreshColors() {
  using S = CKTPColorSetStateMenuTitleBar;
  // Active and inactive titles share one background, so with the stock colours only the text
  // fades, from 64, 86, 141 to 163, 171, 202.
  const KTPColorSetKey<S> keys[] = {
      {&S::m_clrText, L"Text", RGB(64, 86, 141)},
      {&S::m_clrTextInactive, L"TextInactive", RGB(163, 171, 202)},
      {&S::m_clrTextBack, L"TextBack", RGB(217, 224, 248)},
      {&S::m_clrTextBackInactive, L"TextBackInactive", RGB(217, 224, 248)},
  };
  KTPRefreshColorSet(this, L"CommandBars.MenuTitleBar", keys);
}

void CKTPColorSetStateRibbon::RefreshColors() {
  constexpr LPCWSTR kSection = L"CommandBars.Ribbon";
  // Unlike in the menu, a checked button changes under the mouse: its face goes from 194, 213, 242
  // to the lighter 213, 225, 242 and it gains a visible border of 163, 189, 227.
  RefreshButtonColors(kSection, kStateHighlight, kStatePushed);
  using S = CKTPColorSetStateRibbon;
  const KTPColorSetKey<S> keys[] = {
      {&S::m_clrTabTextInactive, L"TabTextInactive", kStateText},
      {&S::m_clrTabBackInactive, L"TabBackInactive", kStateWhite},
  };
  KTPRefreshColorSet(this, kSection, keys);
}

void CKTPColorSetStateToolbar::RefreshColors() {
  constexpr LPCWSTR kSection = L"CommandBars.Toolbar";
  RefreshButtonColors(kSection, kStateHighlight, kStatePushed);
  using S = CKTPColorSetStateToolbar;
  // The active and inactive borders repeat their backgrounds, so those frames blend in; only the
  // plain Border, 225 on white, is visible. The key for m_clrEditBorder is spelled BorderEdit, and
  // that text is what has to match the section.
  const KTPColorSetKey<S> keys[] = {
      {&S::m_clrBack, L"Back", kStateWhite},
      {&S::m_clrActiveBack, L"ActiveBack", RGB(239, 244, 249)},
      {&S::m_clrInactiveBack, L"InactiveBack", RGB(243, 243, 243)},
      {&S::m_clrBorder, L"Border", kStateSeparatorDark},
      {&S::m_clrActiveBorder, L"ActiveBorder", RGB(239, 244, 249)},
      {&S::m_clrInactiveBorder, L"InactiveBorder", RGB(243, 243, 243)},
      {&S::m_clrEditBorder, L"BorderEdit", RGB(166, 172, 181)},
      {&S::m_clrGripper, L"Gripper", RGB(166, 172, 181)},
      {&S::m_clrDisabledIcon, L"DisabledIcon", RGB(212, 212, 212)},
  };
  KTPRefreshColorSet(this, kSection, keys);
  RefreshSeparatorColors(m_grcSeparator, kSection);
}

void CKTPColorSetStateCheckBox::RefreshColors() {
  using S = CKTPColorSetStateCheckBox;
  // Under the mouse and pressed the border is the same, so the face tells the two apart: 213, 225,
  // 242 against 163, 189, 227. Disabled keeps the normal face and fades the border from 171 to 225
  // and the mark from 139 to 198.
  const KTPColorSetKey<S> keys[] = {
      {&S::m_clrMark, L"Mark", RGB(139, 139, 139)},
      {&S::m_clrMarkPushed, L"MarkPushed", RGB(15, 20, 24)},
      {&S::m_clrMarkHighlight, L"MarkHighlight", RGB(67, 75, 80)},
      {&S::m_clrMarkDisabled, L"MarkDisabled", kStateMarkDisabled},
      {&S::m_clrBack, L"Back", kStateBoxWhite},
      {&S::m_clrBackHighlight, L"BackHighlight", kStateHighlight},
      {&S::m_clrBackPushed, L"BackPushed", kStatePushed},
      {&S::m_clrBackDisabled, L"BackDisabled", kStateBoxWhite},
      {&S::m_clrBorder, L"Border", kStateBoxBorder},
      {&S::m_clrBorderPushed, L"BorderPushed", kStatePushed},
      {&S::m_clrBorderHighlight, L"BorderHighlight", kStatePushed},
      {&S::m_clrBorderDisabled, L"BorderDisabled", kStateSeparatorDark},
  };
  KTPRefreshColorSet(this, L"CommandBars.CheckBox", keys);
}

// Shares the section "CommandBars" with the combo box set, so the keys carry a CheckMark prefix to
// keep them apart. The check box has a section of its own and can use plain names such as Mark and
// Back.
void CKTPColorSetStateCheckMark::RefreshColors() {
  using S = CKTPColorSetStateCheckMark;
  // The mark keeps one colour when normal, highlighted or pushed; the state shows in the face
  // behind it.
  const KTPColorSetKey<S> keys[] = {
      {&S::m_clrMarkNormal, L"CheckMark", kStateText},
      {&S::m_clrMarkHighlight, L"CheckMarkHighlight", kStateText},
      {&S::m_clrMarkPushed, L"CheckMarkPushed", kStateText},
      {&S::m_clrMarkDisabled, L"CheckMarkDisabled", kStateTextDisabled},
      {&S::m_clrBackNormal, L"CheckMarkBack", kStateWhite},
      {&S::m_clrBackHighlight, L"CheckMarkBackHighlight", kStateHighlight},
      {&S::m_clrBackPushed, L"CheckMarkBackPushed", kStatePushed},
      {&S::m_clrBackDisabled, L"CheckMarkBackDisabled", kStateBackDisabled},
  };
  KTPRefreshColorSet(this, L"CommandBars", keys);
}

void CKTPColorSetStateComboBox::RefreshColors() {
  using S = CKTPColorSetStateComboBox;
  // The field stays white in all four states, so its border alone shows the state. The drop-down
  // button is white on white at rest and merges with the field; under the mouse it gets a face of
  // 213, 225, 242 with a darker border, and when dropped, face and border are both 163, 189, 227.
  // Its marker darkens from 119 to 68 in those two states and fades to 198 when disabled.
  const KTPColorSetKey<S> keys[] = {
      {&S::m_clrBackNormal, L"ComboBoxBack", kStateWhite},
      {&S::m_clrBackHighlight, L"ComboBoxBackHighlight", kStateWhite},
      {&S::m_clrBackDropped, L"ComboBoxBackDropped", kStateWhite},
      {&S::m_clrBackDisabled, L"ComboBoxBackDisabled", kStateWhite},
      {&S::m_clrBorderNormal, L"ComboBoxBorder", kStateBoxBorder},
      {&S::m_clrBorderHighlight, L"ComboBoxBorderHighlight", kStatePushed},
      {&S::m_clrBorderDropped, L"ComboBoxBorderDropped", kStatePushed},
      {&S::m_clrBorderDisabled, L"ComboBoxBorderDisabled", kStateSeparatorDark},
      {&S::m_clrDropDownBackNormal, L"DropDownBack", kStateWhite},
      {&S::m_clrDropDownBackHighlight, L"DropDownBackHighlight", kStateHighlight},
      {&S::m_clrDropDownBackDropped, L"DropDownBackDropped", kStatePushed},
      {&S::m_clrDropDownBackDisabled, L"DropDownBackDisabled", kStateBoxWhite},
      {&S::m_clrDropDownBorderNormal, L"DropDownBorder", kStateWhite},
      {&S::m_clrDropDownBorderHighlight, L"DropDownBorderHighlight", kStatePushed},
      {&S::m_clrDropDownBorderDropped, L"DropDownBorderDropped", kStatePushed},
      {&S::m_clrDropDownBorderDisabled, L"DropDownBorderDisabled", kStateWhite},
      {&S::m_clrDropDownMarkerNormal, L"DropDownMarker", RGB(119, 119, 119)},
      {&S::m_clrDropDownMarkerHighlight, L"DropDownMarkerHighlight", kStateText},
      {&S::m_clrDropDownMarkerDropped, L"DropDownMarkerDropped", kStateText},
      {&S::m_clrDropDownMarkerDisabled, L"DropDownMarkerDisabled", kStateMarkDisabled},
  };
  KTPRefreshColorSet(this, L"CommandBars", keys);
}
