// The Office 2013 look (theme 12). Its colour keys are one table: each key
// with its section, its default and a probe that draws (or asks) the part
// the key colours. Without a style every probe sees the default; with a
// generated style giving every key its own colour every probe sees its
// key's colour; with a style whose every value is hostile, the defaults
// again. Then the copy into the colour table, the bar types without a set
// of their own, and the factory's ids.
#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>
#include <string>
#include <vector>

#include "toolkit/commandbars/bars/menubar/KTPMenuTitleBar.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControlComboBox.h"
#include "toolkit/commandbars/paint/KTPCommandBarsOffice2000Theme.h"
#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"
#include "toolkit/commandbars/paint/KTPVisualStudio6Theme.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/paint/markup/KTPRibbonOffice2013Theme.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/themes/nativexp/KTPCommandBarsNativeXPTheme.h"
#include "toolkit/themes/office2003/KTPCommandBarsOffice2003Theme.h"
#include "toolkit/themes/office2007/KTPCommandBarsOffice2007SystemTheme.h"
#include "toolkit/themes/resource/KTPResourceTheme.h"
#include "toolkit/themes/ribbon/KTPRibbonTheme.h"
#include "toolkit/themes/startup/KTPThemesClasses.h"
#include "toolkit/themes/tests/Office2013ThemeTestKit.h"
#include "toolkit/themes/visualstudio/KTPVisualStudio2012Theme.h"
#include "toolkit/themes/visualstudio/KTPVisualStudioLaterThemes.h"
#include "toolkit/themes/visualstudio/KTPVisualStudioThemes.h"
#include "toolkit/themes/windows10/KTPCommandBarsNativeWindowsThemes.h"

using namespace o13_test;

namespace {

using Look = CKTPCommandBarsOffice2013Theme;
using Probe = std::function<COLORREF(Look&)>;

// One style key and the way to see its colour. A row's place in its list also decides the colour
// it gets in the own-colour style, through KeyColor of the index, so a test has to write the style
// and check the probes from the same list.
struct KeyRow {
  const wchar_t* section;
  const wchar_t* key;
  COLORREF clrDefault;
  Probe probe;
  // Parts the Windows 11 look draws in its activity colours instead (its
  // own rows probe those).
  bool bNotWindows11 = false;
};

// The face sits two pixels inside the 40 by 20 canvas, so row 2 is its top edge and row 10 is well
// within it. FaceAt depends on those two rows.
const CRect kFace(2, 2, 38, 18);

// The fill (centre) or the border (corner) of a state face.
COLORREF FaceAt(Look& look, BOOL bBorder, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                BOOL bPopuped, int nBarType) {
  Canvas canvas(40, 20);
  look.DrawStateBackground(canvas.DC(), kFace, bSelected, bPressed, bEnabled, bChecked, bPopuped, nBarType,
                           ktpBarTop);
  // Both readings use column 20, the middle of the face: (20, 2) on the top edge gives the border
  // and (20, 10) the fill.
  return bBorder ? canvas.At(20, kFace.top) : canvas.At(20, 10);
}

// The ink of a control's drop-down glyph on a tool bar.
COLORREF GlyphInk(Look& look, BOOL bSelected, BOOL bPressed, BOOL bEnabled) {
  Bar bar(ktpBarTypeNormal, ktpBarTop);
  CKTPControl* pControl = bar.Add(CRect(0, 0, 24, 24));
  pControl->m_bSelected = bSelected;
  pControl->m_bPressed = bPressed;
  pControl->SetEnabled(bEnabled);
  Canvas canvas(24, 24);
  // The pressed state is not an argument here. It reaches the look only through the control's
  // m_bPressed, set above, while selected and enabled go both ways and have to agree.
  look.DrawPopupGlyph(canvas.DC(), pControl, CPoint(12, 12), bSelected, FALSE, bEnabled, FALSE);
  return canvas.Strongest();
}

// A bar's frame or face, read on its top edge (the border) or in its middle.
COLORREF BarAt(Look& look, int nType, int nPosition, BOOL bBorder, BOOL bFaceOnly = FALSE) {
  Bar bar(nType, nPosition);
  bar.AddToRow(CRect(4, 4, 60, 26));
  Canvas canvas(80, 40);
  // The two calls show different keys. In the Office 2013 rows the middle of the bar after
  // DrawBarFrame is the tool bar section's "Back", and after FillBarBackground alone it is the
  // "Back" of "CommandBars".
  if (bFaceOnly)
    look.FillBarBackground(canvas.DC(), bar.Get());
  else
    look.DrawBarFrame(canvas.DC(), bar.Get());
  // The reading points come from the rectangle the painter itself reports for the bar, not from
  // the canvas size, so they follow the bar if its layout changes.
  const CRect rc = CKTPPaintManager::GetBarClientRect(bar.Get());
  return bBorder ? canvas.At(rc.CenterPoint().x, rc.top) : canvas.At(rc.CenterPoint().x, rc.CenterPoint().y);
}

// The two lines of a separator before a control on a horizontal tool bar
// (dark first) or on a menu.
COLORREF SeparatorLine(Look& look, int nType, BOOL bDark) {
  Bar bar(nType, nType == ktpBarTypePopup ? ktpBarPopup : ktpBarTop);
  CKTPControl* pControl = bar.Add(CRect(20, 10, 60, 30));
  Canvas canvas(80, 40);
  look.DrawBarSeparator(canvas.DC(), bar.Get(), pControl, TRUE);
  // A menu's separator lies across, above the control: with the control's top at 10, the dark line
  // is row 8 and the light one row 9. On a tool bar it stands upright before the control: with the
  // left edge at 20, the dark line is column 16 and the light one column 17, read at row 20, the
  // control's middle.
  if (nType == ktpBarTypePopup) return canvas.At(70 - 10, bDark ? 8 : 9);
  return canvas.At(bDark ? 16 : 17, 20);
}

// A caption control: in the quick-access row of a ribbon that shows that
// row in the caption.
struct CaptionControl {
  CaptionControl() : bar(ktpBarTypeRibbon, ktpBarTop, new CKTPRibbonBar()) {
    p = bar.Add(CRect(2, 2, 38, 18));
    p->SetQuickAccess(TRUE);
  }
  // The initializer list builds the bar before the constructor's body runs, which is what lets the
  // body add the control to it. The pointer comes from the bar, so use it only while this object
  // lives.
  Bar bar;
  CKTPControl* p;
};

COLORREF CaptionBackground(Look& look, BOOL bSelected, BOOL bPressed) {
  CaptionControl c;
  c.p->m_bSelected = bSelected;
  c.p->m_bPressed = bPressed;
  Canvas canvas(40, 20);
  // The look has to answer that it painted the background itself. The check is not fatal, so on a
  // FALSE the pixel is still returned and the row's own comparison reports as well.
  EXPECT_TRUE(look.DrawControlBackgroundOverride(canvas.DC(), c.p));
  return canvas.At(20, 10);
}

// The check box's mark, back or border in a state (0 mark, 1 back, 2 border).
COLORREF CheckBoxAt(Look& look, int nWhat, BOOL bSelected, BOOL bPressed, BOOL bEnabled) {
  COLORREF clr[3];
  // The colours come back as mark, back and border, the same order as the values of nWhat. They
  // are needed to tell the tick from its surroundings, not as the result: the back and the border
  // are read from the drawn pixels below.
  look.GetCheckBoxColors(clr[0], clr[1], clr[2], bSelected, bPressed, bEnabled);
  Canvas canvas(20, 20);
  const CRect rc(3, 3, 16, 16);
  // The box is drawn checked only when the mark is wanted, so no tick can cover the pixels read
  // for the back and the border. With the box at (3, 3), its corner pixel is border and (4, 4) is
  // the first pixel inside.
  look.DrawCheckBoxMark(canvas.DC(), rc, TRUE, bSelected, bPressed, nWhat == 0, bEnabled);
  if (nWhat == 1) return canvas.At(4, 4);
  if (nWhat == 2) return canvas.At(3, 3);
  // The tick's ink: the colour the tick leaves over the back.
  for (int y = 3; y < 16; ++y)
    for (int x = 3; x < 16; ++x)
      if (canvas.At(x, y) != clr[1] && canvas.At(x, y) != clr[2]) return canvas.At(x, y);
  // Reached when no pixel differs from both back and border. If the mark has the back's colour the
  // tick cannot be seen, and that shared colour is the right answer. Otherwise no tick was drawn,
  // and the paper colour is returned in place of a mark.
  return clr[1] == clr[0] ? clr[0] : kPaper;
}

// The combo field in a state: its field (1), its border (2), its button (3)
// or the line at the button's left (4).
COLORREF ComboAt(Look& look, int nWhat, BOOL bSelected, BOOL bDropped, BOOL bEnabled) {
  Bar bar(ktpBarTypeNormal, ktpBarTop);
  auto* pCombo = bar.Add<CKTPControlComboBox>(ktpControlComboBox, CRect(0, 0, 100, 22));
  pCombo->m_bSelected = bSelected;
  pCombo->SetEnabled(bEnabled);
  if (bDropped) pCombo->SetDroppedState(TRUE);
  Canvas canvas(100, 22);
  look.DrawComboBoxControl(canvas.DC(), pCombo, FALSE);  // measuring writes the label and button widths
  look.DrawComboBoxControl(canvas.DC(), pCombo, TRUE);
  // Valid only after the measuring pass, which writes the button width. The canvas is 100 wide and
  // the button ends at its right edge, so a width of 14, for example, would put the button's left
  // line at column 86 and its face, read two pixels further in, at 88.
  const int xButton = 100 - pCombo->GetDropDownButtonWidth();
  switch (nWhat) {
    case 1:
      // The field begins where the label ends. Two pixels in and two down is past the border,
      // while the border itself is read in row 0 at the field's first column.
      return canvas.At(pCombo->GetLabelWidth() + 2, 2);
    case 2:
      return canvas.At(pCombo->GetLabelWidth(), 0);
    case 3:
      return canvas.At(xButton + 2, 2);
    default:
      return canvas.At(xButton, 2);
  }
}

COLORREF Text(Look& look, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked, BOOL bPopuped, int nType) {
  // The position follows the type, popup for a menu and top for the others, so that the look is
  // asked about a bar that could exist.
  return look.GetStateTextColor(bSelected, bPressed, bEnabled, bChecked, bPopuped, nType,
                                nType == ktpBarTypePopup ? ktpBarPopup : ktpBarTop);
}

// The eighteen button keys of a set, each probed where its bar type draws
// it; a key the look never draws for that set is read from the set.
void AddButtonRows(std::vector<KeyRow>& rows, const wchar_t* section, int nType, COLORREF clrBackCheckedHot,
                   COLORREF clrBorderCheckedHot) {
  // The set is added three times with the same defaults but for the checked and highlighted back
  // and border. Those two differ between the menu and the other sets, which is why they are
  // parameters.
  const BOOL bMenu = nType == ktpBarTypePopup;
  // Reads a colour straight from the set through a pointer to member, for keys that have no
  // drawing to probe. The type and the pointer are captured by value because the rows are kept
  // long after this function returns.
  auto member = [nType](CKTPPaintManagerColor CKTPColorSetStateButton::*m) {
    return [nType, m](Look& l) -> COLORREF { return l.GetButtonSet(nType).*m; };
  };
  using B = CKTPColorSetStateButton;
  // Makes a probe for one state of the face. The flags follow FaceAt's order: selected, pressed,
  // enabled, checked, popuped. They are copied into the inner lambda, which outlives this one.
  auto face = [nType](BOOL bBorder, BOOL s, BOOL p, BOOL e, BOOL c, BOOL u) {
    return [=](Look& l) { return FaceAt(l, bBorder, s, p, e, c, u, nType); };
  };
  const COLORREF kText = RGB(68, 68, 68);
  // GetStateTextColor is asked for the tool bar and the menu, and the ribbon's normal text is read
  // from its set. Both branches are wrapped in Probe because two different lambda types have no
  // common type for the conditional operator.
  rows.push_back({section, L"ButtonText", kText,
                  bMenu || nType == ktpBarTypeNormal ? Probe([nType](Look& l) { return Text(l, 0, 0, 1, 0, 0, nType); })
                                                     : Probe(member(&B::m_clrTextNormal))});
  rows.push_back({section, L"ButtonTextHighlight", kText, [nType](Look& l) { return Text(l, 1, 0, 1, 0, 0, nType); }});
  // A keyboard press; the menu set's reaches the menu bar.
  const int nTextType = bMenu ? ktpBarTypeMenuBar : nType;
  rows.push_back({section, L"ButtonTextPushed", kText,
                  [nTextType](Look& l) { return Text(l, 0, 2, 1, 0, 0, nTextType); }});
  rows.push_back({section, L"ButtonTextDisabled", RGB(177, 177, 177),
                  [nType](Look& l) { return Text(l, 0, 0, 0, 0, 0, nType); }});
  rows.push_back({section, L"ButtonTextChecked", kText,
                  [nTextType](Look& l) { return Text(l, 0, 0, 1, 1, 0, nTextType); }});
  rows.push_back({section, L"ButtonTextCheckedHighlight", kText, member(&B::m_clrTextCheckedHighlight)});
  // Checked is 2 here, not 1. With 1 the same state gives the checked back, as the
  // "ButtonBackChecked" row shows, and 2 is the value that brings out the set's normal back.
  rows.push_back({section, L"ButtonBack", RGB(255, 255, 255), face(FALSE, 0, 0, 1, 2, 0)});
  rows.push_back({section, L"ButtonBackHighlight", RGB(213, 225, 242), face(FALSE, 1, 0, 1, 0, 0)});
  rows.push_back({section, L"ButtonBackPushed", RGB(163, 189, 227), face(FALSE, 1, 1, 1, 0, 0)});
  // Disabled alone is not enough to reach this key: the face has to be disabled and checked at
  // once.
  rows.push_back({section, L"ButtonBackDisabled", RGB(238, 238, 238), face(FALSE, 0, 0, 0, 1, 0)});
  rows.push_back({section, L"ButtonBackChecked", RGB(194, 213, 242), face(FALSE, 0, 0, 1, 1, 0)});
  rows.push_back({section, L"ButtonBackCheckedHighlight", clrBackCheckedHot, face(FALSE, 1, 0, 1, 1, 0)});
  rows.push_back({section, L"ButtonBorder", RGB(255, 255, 255),
                  bMenu ? Probe([](Look& l) {
                    // The menu's normal border is reached through one special control, the
                    // customize list entry, whose background the look draws by itself. The control
                    // starts at (2, 2), so that pixel is its border corner. The other two sets
                    // read the colour from the set.
                    Bar bar(ktpBarTypePopup, ktpBarPopup);
                    CKTPControl* p = bar.Add(CRect(2, 2, 38, 18));
                    p->SetID(KTP_ID_TOOLBAR_CUSTOMIZELIST);
                    Canvas canvas(40, 20);
                    l.DrawControlBackgroundOverride(canvas.DC(), p);
                    return canvas.At(2, 2);
                  })
                        : Probe(member(&B::m_clrBorderNormal))});
  rows.push_back({section, L"ButtonBorderHighlight", RGB(213, 225, 242), face(TRUE, 1, 0, 1, 0, 0)});
  rows.push_back({section, L"ButtonBorderPushed", RGB(163, 189, 227), face(TRUE, 1, 1, 1, 0, 0)});
  // Selected is 2 with the control disabled. This is the state in which the disabled border is
  // drawn, and the bar type test further down includes it for the same reason.
  rows.push_back({section, L"ButtonBorderDisabled", RGB(192, 193, 194), face(TRUE, 2, 0, 0, 0, 0)});
  rows.push_back({section, L"ButtonBorderChecked", RGB(194, 213, 242), face(TRUE, 0, 0, 1, 1, 0)});
  rows.push_back({section, L"ButtonBorderCheckedHighlight", clrBorderCheckedHot, face(TRUE, 1, 0, 1, 1, 0)});
}

const std::vector<KeyRow>& Office2013Keys() {
  // Built on the first call and kept for the whole run. The three button sets come first with 18
  // rows each, so rows 0 to 17 are the tool bar's, 18 to 35 the menu's and 36 to 53 the ribbon's.
  // Inserting a row moves the generated colours of the rows after it, which does no harm as long
  // as style and checks share the list.
  static const std::vector<KeyRow> rows = [] {
    std::vector<KeyRow> r;
    AddButtonRows(r, L"CommandBars.Toolbar", ktpBarTypeNormal, RGB(213, 225, 242), RGB(163, 189, 227));
    AddButtonRows(r, L"CommandBars.Menu", ktpBarTypePopup, RGB(194, 213, 242), RGB(194, 213, 242));
    AddButtonRows(r, L"CommandBars.Ribbon", ktpBarTypeRibbon, RGB(213, 225, 242), RGB(163, 189, 227));
    const wchar_t* T = L"CommandBars.Toolbar";
    const wchar_t* M = L"CommandBars.Menu";
    const wchar_t* C = L"CommandBars";
    const wchar_t* F = L"CommandBars.Frame";
    const wchar_t* X = L"CommandBars.CheckBox";
    const wchar_t* Ti = L"CommandBars.MenuTitleBar";
    // Bars.
    r.push_back({T, L"Back", RGB(255, 255, 255),
                 [](Look& l) { return BarAt(l, ktpBarTypeNormal, ktpBarTop, FALSE); }, true});
    r.push_back({T, L"Border", RGB(225, 225, 225),
                 [](Look& l) { return BarAt(l, ktpBarTypeNormal, ktpBarTop, TRUE); }, true});
    // The same top edge as "Border", but on a floating bar: the position alone switches the look
    // from one key to the other.
    r.push_back({T, L"BorderEdit", RGB(166, 172, 181),
                 [](Look& l) { return BarAt(l, ktpBarTypeNormal, ktpBarFloating, TRUE); }});
    r.push_back({T, L"Gripper", RGB(166, 172, 181), [](Look& l) {
                   Bar bar(ktpBarTypeNormal, ktpBarTop);
                   // The control starts at column 12, which leaves space before it on the bar for
                   // the gripper.
                   bar.AddToRow(CRect(12, 2, 60, 30));
                   Canvas canvas(80, 40);
                   l.DrawBarGripper(canvas.DC(), bar.Get(), TRUE);
                   return canvas.Strongest();
                 }});
    // The colour is taken from the look's colour table, where entry 40 is a copy of this key. The
    // colour table test below checks the same pair.
    r.push_back({T, L"DisabledIcon", RGB(212, 212, 212), [](Look& l) { return l.GetIndexedColor(40); }});
    r.push_back({T, L"SeparatorDark", RGB(225, 225, 225), [](Look& l) { return SeparatorLine(l, ktpBarTypeNormal, TRUE); }});
    r.push_back({T, L"SeparatorLight", RGB(255, 255, 255), [](Look& l) { return SeparatorLine(l, ktpBarTypeNormal, FALSE); }});
    // This key and the next three are read from the look's members here. For Windows 11,
    // FamilyKeys keeps the rows but swaps their probes for ones that draw a bar, because that look
    // paints with them.
    r.push_back({T, L"ActiveBack", RGB(239, 244, 249), [](Look& l) { return l.m_csToolbar.m_clrActiveBack; }});
    r.push_back({T, L"InactiveBack", RGB(243, 243, 243), [](Look& l) { return l.m_csToolbar.m_clrInactiveBack; }});
    r.push_back({T, L"ActiveBorder", RGB(239, 244, 249), [](Look& l) { return l.m_csToolbar.m_clrActiveBorder; }});
    r.push_back({T, L"InactiveBorder", RGB(243, 243, 243), [](Look& l) { return l.m_csToolbar.m_clrInactiveBorder; }});
    r.push_back({T, L"GripperFloating", RGB(255, 255, 255), [](Look& l) { return l.m_clrFloatingCaptionBack; }});
    r.push_back({T, L"GripperFloatingText", RGB(68, 68, 68), [](Look& l) { return l.m_clrFloatingCaptionText; }});
    r.push_back({M, L"Back", RGB(255, 255, 255),
                 [](Look& l) { return BarAt(l, ktpBarTypePopup, ktpBarPopup, FALSE); }});
    r.push_back({M, L"Border", RGB(212, 212, 212),
                 [](Look& l) { return BarAt(l, ktpBarTypePopup, ktpBarPopup, TRUE); }});
    r.push_back({M, L"Gripper", RGB(255, 255, 255), [](Look& l) {
                   Canvas canvas(20, 20);
                   // The pixel read, (5, 5), lies inside the strip and away from its edges.
                   l.FillPopupIconStrip(canvas.DC(), 2, 2, 10, 10, FALSE);
                   return canvas.At(5, 5);
                 }});
    r.push_back({M, L"SeparatorDark", RGB(225, 225, 225), [](Look& l) { return SeparatorLine(l, ktpBarTypePopup, TRUE); }});
    r.push_back({M, L"SeparatorLight", RGB(255, 255, 255), [](Look& l) { return SeparatorLine(l, ktpBarTypePopup, FALSE); }});
    r.push_back({L"CommandBars.Ribbon", L"TabTextInactive", RGB(68, 68, 68), [](Look& l) {
                   Bar bar(ktpBarTypeNormal, ktpBarTop);
                   CKTPControl* p = bar.Add(CRect(0, 0, 20, 20));
                   p->SetFlags(0x100);
                   return l.GetControlTextColor(p);
                 }});
    r.push_back({L"CommandBars.Ribbon", L"TabBackInactive", RGB(255, 255, 255), [](Look& l) { return l.GetIndexedColor(48); }});
    // The menu title bar's title, its frame inactive (no hook).
    r.push_back({Ti, L"TextInactive", RGB(163, 171, 202), [](Look& l) {
                   Bar bar(ktpBarTypeMenuBar, ktpBarTop, new CKTPMenuTitleBar());
                   CKTPControl* p = bar.Add(CRect(0, 0, 20, 20));
                   p->SetID(KTP_ID_MENUTITLEBAR_TITLE);
                   return l.GetControlTextColor(p);
                 }});
    r.push_back({Ti, L"TextBackInactive", RGB(217, 224, 248), [](Look& l) {
                   Bar bar(ktpBarTypeMenuBar, ktpBarTop, new CKTPMenuTitleBar());
                   CKTPControl* p = bar.Add(CRect(0, 0, 20, 20));
                   p->SetID(KTP_ID_MENUTITLEBAR_TITLE);
                   return l.GetControlBackgroundOverride(p);
                 }});
    r.push_back({Ti, L"Text", RGB(64, 86, 141), [](Look& l) { return l.m_csMenuTitleBar.m_clrText; }});
    r.push_back({Ti, L"TextBack", RGB(217, 224, 248), [](Look& l) { return l.m_csMenuTitleBar.m_clrTextBack; }});
    // The look's own colours.
    r.push_back({C, L"Back", RGB(255, 255, 255), [](Look& l) {
                   return BarAt(l, ktpBarTypeNormal, ktpBarTop, FALSE, TRUE);
                 }, true});
    r.push_back({C, L"Glyph", RGB(119, 119, 119), [](Look& l) { return GlyphInk(l, FALSE, FALSE, TRUE); }});
    r.push_back({C, L"GlyphHighlight", RGB(68, 68, 68), [](Look& l) { return GlyphInk(l, TRUE, FALSE, TRUE); }});
    r.push_back({C, L"GlyphPushed", RGB(68, 68, 68), [](Look& l) { return GlyphInk(l, FALSE, TRUE, TRUE); }});
    r.push_back({C, L"GlyphDisabled", RGB(177, 177, 177), [](Look& l) { return GlyphInk(l, FALSE, FALSE, FALSE); }});
    r.push_back({C, L"WorkspaceLight", RGB(255, 255, 255), [](Look& l) {
                   Canvas canvas(20, 100);
                   // The first row of the fill shows the light colour. The dark one is not read
                   // from this drawing: the next row takes it from the table at
                   // COLOR_APPWORKSPACE, which is entry 12.
                   l.FillWorkspaceRect(canvas.DC(), CRect(0, 0, 20, 100));
                   return canvas.At(10, 0);
                 }});
    r.push_back({C, L"WorkspaceDark", RGB(240, 240, 240), [](Look& l) { return l.GetIndexedColor(COLOR_APPWORKSPACE); }});
    r.push_back({C, L"EditText", RGB(0, 0, 0), [](Look& l) { return l.m_clrEditText; }});
    r.push_back({C, L"EditTextDisabled", RGB(152, 152, 152), [](Look& l) { return l.m_clrEditTextGray; }});
    r.push_back({C, L"EditTextHighlight", RGB(0, 0, 0), [](Look& l) { return l.m_clrEditTextHighlight; }});
    r.push_back({L"CommandBars.MessageBar", L"Text", RGB(119, 119, 119), [](Look& l) { return l.m_clrMessageBarText; }});
    r.push_back({F, L"CaptionButtonActiveFillColor", RGB(119, 119, 119), [](Look& l) { return l.m_clrCaptionButtonFill; }});
    // An enabled control in the caption takes the active font colour and a disabled one the
    // inactive. Both defaults are the same grey, so only the own-colour style can show the two
    // keys being mixed up.
    r.push_back({F, L"ActiveFontColor", RGB(38, 38, 38), [](Look& l) {
                   CaptionControl c;
                   return l.GetControlTextColor(c.p);
                 }});
    r.push_back({F, L"InactiveFontColor", RGB(38, 38, 38), [](Look& l) {
                   CaptionControl c;
                   c.p->SetEnabled(FALSE);
                   return l.GetControlTextColor(c.p);
                 }});
    // This and the pressed background are both white by default, so without a style the two rows
    // cannot be told apart. The own-colour style separates them.
    r.push_back({F, L"CaptionButtonHotBackgroundColor", RGB(255, 255, 255),
                 [](Look& l) { return CaptionBackground(l, TRUE, FALSE); }});
    r.push_back({F, L"CaptionButtonPressedBackgroundColor", RGB(255, 255, 255),
                 [](Look& l) { return CaptionBackground(l, TRUE, TRUE); }});
    // Check boxes.
    const struct {
      const wchar_t* key;
      COLORREF clr;
      // The part in CheckBoxAt's numbering: 0 mark, 1 back, 2 border. The states after it are not
      // the same for every part. The highlighted mark and back are reached with selected alone,
      // but the highlighted border with pressed alone.
      int nWhat;
      BOOL s, p, e;
    } boxes[] = {
        {L"Mark", RGB(139, 139, 139), 0, 0, 0, 1},          {L"MarkPushed", RGB(15, 20, 24), 0, 1, 1, 1},
        {L"MarkHighlight", RGB(67, 75, 80), 0, 1, 0, 1},    {L"MarkDisabled", RGB(198, 198, 198), 0, 0, 0, 0},
        {L"Back", RGB(253, 253, 253), 1, 0, 0, 1},          {L"BackHighlight", RGB(213, 225, 242), 1, 1, 0, 1},
        {L"BackPushed", RGB(163, 189, 227), 1, 1, 1, 1},    {L"BackDisabled", RGB(253, 253, 253), 1, 0, 0, 0},
        {L"Border", RGB(171, 171, 171), 2, 0, 0, 1},        {L"BorderPushed", RGB(163, 189, 227), 2, 1, 1, 1},
        {L"BorderHighlight", RGB(163, 189, 227), 2, 0, 1, 1}, {L"BorderDisabled", RGB(225, 225, 225), 2, 0, 0, 0},
    };
    for (const auto& b : boxes) {
      // The probe is run long after this loop and its array are gone, so it carries copies of the
      // part and the state.
      const int n = b.nWhat;
      const BOOL s = b.s, p = b.p, e = b.e;
      r.push_back({X, b.key, b.clr, [=](Look& l) { return CheckBoxAt(l, n, s, p, e); }});
    }
    // Combo boxes.
    const struct {
      const wchar_t* key;
      COLORREF clr;
      // The part in ComboAt's numbering: 1 field, 2 border, 3 button, 4 the line at the button's
      // left. The states are selected, dropped and enabled.
      int nWhat;
      BOOL s, d, e;
    } combos[] = {
        {L"ComboBoxBack", RGB(255, 255, 255), 1, 0, 0, 1},
        {L"ComboBoxBackHighlight", RGB(255, 255, 255), 1, 1, 0, 1},
        {L"ComboBoxBackDropped", RGB(255, 255, 255), 1, 0, 1, 1},
        {L"ComboBoxBackDisabled", RGB(255, 255, 255), 1, 0, 0, 0},
        {L"ComboBoxBorder", RGB(171, 171, 171), 2, 0, 0, 1},
        {L"ComboBoxBorderHighlight", RGB(163, 189, 227), 2, 1, 0, 1},
        {L"ComboBoxBorderDropped", RGB(163, 189, 227), 2, 0, 1, 1},
        {L"ComboBoxBorderDisabled", RGB(225, 225, 225), 2, 0, 0, 0},
        {L"DropDownBack", RGB(255, 255, 255), 3, 0, 0, 1},
        {L"DropDownBackHighlight", RGB(213, 225, 242), 3, 1, 0, 1},
        {L"DropDownBackDropped", RGB(163, 189, 227), 3, 0, 1, 1},
        {L"DropDownBackDisabled", RGB(253, 253, 253), 3, 0, 0, 0},
        {L"DropDownBorder", RGB(255, 255, 255), 4, 0, 0, 1},
        {L"DropDownBorderHighlight", RGB(163, 189, 227), 4, 1, 0, 1},
        {L"DropDownBorderDropped", RGB(163, 189, 227), 4, 0, 1, 1},
    };
    for (const auto& c : combos) {
      const int n = c.nWhat;
      const BOOL s = c.s, d = c.d, e = c.e;
      r.push_back({C, c.key, c.clr, [=](Look& l) { return ComboAt(l, n, s, d, e); }});
    }
    // The one combo box key of this group that is read from the set, while its three sister keys
    // are seen in the drawing.
    r.push_back({C, L"DropDownBorderDisabled", RGB(255, 255, 255),
                 [](Look& l) { return l.m_csComboBox.m_clrDropDownBorderDisabled; }});
    for (const auto& m : {std::make_pair(L"DropDownMarker", RGB(119, 119, 119)),
                          std::make_pair(L"DropDownMarkerHighlight", RGB(68, 68, 68)),
                          std::make_pair(L"DropDownMarkerDropped", RGB(68, 68, 68)),
                          std::make_pair(L"DropDownMarkerDisabled", RGB(198, 198, 198))}) {
      // Kept as a string so that the comparisons in the probe go by text, since two equal literals
      // need not share an address. The row itself can store the plain pointer, because a literal
      // lives as long as the program.
      const std::wstring key = m.first;
      r.push_back({C, m.first, m.second, [key](Look& l) {
                     Bar bar(ktpBarTypeNormal, ktpBarTop);
                     auto* p = bar.Add<CKTPControlComboBox>(ktpControlComboBox, CRect(0, 0, 100, 22));
                     p->m_bSelected = key == L"DropDownMarkerHighlight";
                     p->SetDroppedState(key == L"DropDownMarkerDropped");
                     p->SetEnabled(key != L"DropDownMarkerDisabled");
                     Canvas canvas(100, 22);
                     l.DrawComboBoxControl(canvas.DC(), p, FALSE);
                     l.DrawComboBoxControl(canvas.DC(), p, TRUE);
                     // The arrow: the button's own colours aside, its ink.
                     const int x0 = 100 - p->GetDropDownButtonWidth() + 1;
                     // The rectangle leaves out the line at the button's left and the outermost
                     // pixels of the control. The pixel near its top left corner stands for the
                     // button's face, against which the arrow's ink is judged.
                     return canvas.Strongest(CRect(x0 + 1, 2, 98, 20), canvas.At(x0 + 1, 2));
                   }});
    }
    // Check marks: the menu's check column (command id 0 reaches the plain
    // state face here) and the mark itself.
    r.push_back({C, L"CheckMark", RGB(68, 68, 68), [](Look& l) {
                   Canvas canvas(20, 20);
                   l.DrawCheckMarkInRect(canvas.DC(), CRect(2, 2, 18, 18), FALSE, TRUE);
                   return canvas.MostInk();
                 }});
    r.push_back({C, L"CheckMarkDisabled", RGB(177, 177, 177), [](Look& l) {
                   Canvas canvas(20, 20);
                   l.DrawCheckMarkInRect(canvas.DC(), CRect(2, 2, 18, 18), FALSE, FALSE);
                   return canvas.MostInk();
                 }});
    for (const auto& m : {std::make_pair(L"CheckMarkHighlight", RGB(68, 68, 68)),
                          std::make_pair(L"CheckMarkPushed", RGB(68, 68, 68)),
                          std::make_pair(L"CheckMarkBack", RGB(255, 255, 255)),
                          std::make_pair(L"CheckMarkBackHighlight", RGB(213, 225, 242)),
                          std::make_pair(L"CheckMarkBackPushed", RGB(163, 189, 227)),
                          std::make_pair(L"CheckMarkBackDisabled", RGB(238, 238, 238))}) {
      // These keys are read from the set, not drawn. The highlighted mark gets a drawing test of
      // its own further down, with selected menu rows and check boxes.
      const std::wstring key = m.first;
      r.push_back({C, m.first, m.second, [key](Look& l) -> COLORREF {
                     const CKTPColorSetStateCheckMark& s = l.m_csCheckMark;
                     if (key == L"CheckMarkHighlight") return s.m_clrMarkHighlight;
                     if (key == L"CheckMarkPushed") return s.m_clrMarkPushed;
                     if (key == L"CheckMarkBack") return s.m_clrBackNormal;
                     if (key == L"CheckMarkBackHighlight") return s.m_clrBackHighlight;
                     if (key == L"CheckMarkBackPushed") return s.m_clrBackPushed;
                     // Whatever is left is "CheckMarkBackDisabled". A key added to the list above
                     // needs a line of its own here, or it would be read as this one.
                     return s.m_clrBackDisabled;
                   }});
    }
    return r;
  }();
  return rows;
}

std::wstring Label(const KeyRow& row) { return std::wstring(L"[") + row.section + L"] " + row.key; }

// The looks of the family, by index: Office 2013, Windows 10, Windows 11,
// and the development looks of 2015 to 2022, which read every key as
// Windows 10 does.
constexpr int kFamilyLooks = 7;
// The order has to match the switch in MakeFamilyLook, as these names are what a failure prints.
// Index 2, Windows 11, is also tested for by number in FamilyKeys.
const char* const kFamilyNames[kFamilyLooks] = {"Office 2013",        "Windows 10",         "Windows 11",
                                                "Visual Studio 2015", "Visual Studio 2017", "Visual Studio 2019",
                                                "Visual Studio 2022"};

// The looks are reference counted, so the pointer's deleter gives the reference back with
// InternalRelease and does not delete. A new look needs a case here, a name in kFamilyNames and a
// higher kFamilyLooks, since any unknown index falls to the last look.
std::unique_ptr<Look, void (*)(Look*)> MakeFamilyLook(int nLook) {
  Look* p = nullptr;
  switch (nLook) {
    case 0: p = new Look(); break;
    case 1: p = new CKTPCommandBarsNativeWindows10Theme(); break;
    case 2: p = new CKTPCommandBarsNativeWindows11Theme(); break;
    case 3: p = new CKTPCommandBarsVisualStudio2015Theme(); break;
    case 4: p = new CKTPCommandBarsVisualStudio2017Theme(); break;
    case 5: p = new CKTPCommandBarsVisualStudio2019Theme(); break;
    default: p = new CKTPCommandBarsVisualStudio2022Theme(); break;
  }
  // The look is handed out refreshed. A test that wants a style therefore puts it in force before
  // calling this function.
  p->RefreshMetrics();
  return {p, [](Look* q) { q->InternalRelease(); }};
}

// A docked tool bar's frame or face with its frame active or not (no
// command bars at all counts as inactive).
COLORREF ActivityBarAt(Look& look, BOOL bActive, BOOL bBorder, BOOL bFaceOnly) {
  Bar bar(ktpBarTypeNormal, ktpBarTop);
  bar.AddToRow(CRect(4, 4, 60, 26));
  ActiveFrame frame;
  // The frame is made in both cases but joined to the bar only for the active one. For the
  // inactive case the bar has no command bars at all.
  if (bActive) bar.Get()->SetCommandBars(frame.pCommandBars);
  Canvas canvas(80, 40);
  if (bFaceOnly)
    look.FillBarBackground(canvas.DC(), bar.Get());
  else
    look.DrawBarFrame(canvas.DC(), bar.Get());
  // The bar was declared before the frame, so it is destroyed after it. Without this line it would
  // still point at the frame's command bars once those are gone.
  bar.Get()->SetCommandBars(nullptr);
  const CRect rc = CKTPPaintManager::GetBarClientRect(bar.Get());
  return bBorder ? canvas.At(rc.CenterPoint().x, rc.top) : canvas.At(rc.CenterPoint().x, rc.CenterPoint().y);
}

// The keys a look of the family reads, each with the probe of the part it
// colours in that look.
std::vector<KeyRow> FamilyKeys(int nLook) {
  std::vector<KeyRow> rows;
  // Windows 11 leaves out the three rows marked for it, the tool bar's back and border and the
  // general back, and gets two rows of its own at the end. Its list is thus one row shorter and
  // its indices differ from the other looks', so a style has to be built anew for each look.
  for (const KeyRow& row : Office2013Keys())
    if (nLook != 2 || !row.bNotWindows11) rows.push_back(row);
  if (nLook != 2) return rows;
  const std::wstring T = L"CommandBars.Toolbar";
  for (KeyRow& row : rows) {
    // The section is a plain pointer, and the comparison goes by text only because T is a string
    // here.
    if (row.section != T) continue;
    const std::wstring key = row.key;
    // Only the probe is replaced. The section, the key and the default stay, so the row still
    // checks the same entry of the style but now where the look paints with it.
    if (key == L"ActiveBack") row.probe = [](Look& l) { return ActivityBarAt(l, TRUE, FALSE, FALSE); };
    if (key == L"ActiveBorder") row.probe = [](Look& l) { return ActivityBarAt(l, TRUE, TRUE, FALSE); };
    if (key == L"InactiveBack") row.probe = [](Look& l) { return ActivityBarAt(l, FALSE, FALSE, FALSE); };
    if (key == L"InactiveBorder") row.probe = [](Look& l) { return ActivityBarAt(l, FALSE, TRUE, FALSE); };
  }
  // The general activity colours share their defaults with the tool bar's. They are seen in the
  // face alone, without the bar's frame, just as the general "Back" is in the other looks.
  rows.push_back({L"CommandBars", L"ActiveBack", RGB(239, 244, 249),
                  [](Look& l) { return ActivityBarAt(l, TRUE, FALSE, TRUE); }});
  rows.push_back({L"CommandBars", L"InactiveBack", RGB(243, 243, 243),
                  [](Look& l) { return ActivityBarAt(l, FALSE, FALSE, TRUE); }});
  return rows;
}

std::vector<IniLine> OwnColourStyle(const std::vector<KeyRow>& rows) {
  std::vector<IniLine> lines;
  for (size_t i = 0; i < rows.size(); ++i)
    lines.push_back({rows[i].section, rows[i].key, ColorText(KeyColor(static_cast<int>(i)))});
  return lines;
}

}  // namespace

TEST(Office2013Theme, WithoutAStyleEveryKeyDrawsItsDefault) {
  // Takes away any resource handle still set, so that no style left by an earlier test can colour
  // the looks.
  KTPResourceImages()->SetHandle(nullptr, nullptr);
  for (int nLook = 0; nLook < kFamilyLooks; ++nLook) {
    SCOPED_TRACE(kFamilyNames[nLook]);
    auto look = MakeFamilyLook(nLook);
    // One look serves all the rows in turn, so a probe has to leave the look as it found it, or
    // the rows after it would see the change.
    for (const KeyRow& row : FamilyKeys(nLook)) EXPECT_EQ(row.probe(*look), row.clrDefault) << Label(row);
  }
}

// Every key its own colour: each probe finds its key's colour where the key
// draws. A custom value set before the refresh stays in force.
TEST(Office2013Theme, AStyleGivingEveryKeyItsOwnColourReachesEachPart) {
  for (int nLook = 0; nLook < kFamilyLooks; ++nLook) {
    SCOPED_TRACE(kFamilyNames[nLook]);
    const std::vector<KeyRow> rows = FamilyKeys(nLook);
    // The style is declared before the look and so goes after it: the look is released while its
    // style is still in force.
    StyleScope style(OwnColourStyle(rows));
    ASSERT_TRUE(style.IsLoaded());
    auto look = MakeFamilyLook(nLook);
    for (size_t i = 0; i < rows.size(); ++i)
      EXPECT_EQ(rows[i].probe(*look), KeyColor(static_cast<int>(i))) << Label(rows[i]);

    constexpr COLORREF kCustom = RGB(201, 1, 2);
    // The style gives the same key another colour, and the refresh passes over both. The custom
    // value has to win in the drawn face and also in entry 31 of the table, the copy of
    // "ButtonBackHighlight".
    look->m_csToolbar.m_clrBackHighlight.SetCustomValue(kCustom);
    look->RefreshMetrics();
    EXPECT_EQ(FaceAt(*look, FALSE, 1, 0, 1, 0, 0, ktpBarTypeNormal), kCustom);
    EXPECT_EQ(look->GetIndexedColor(31), kCustom) << "the table takes the custom value with the standard one";
  }
}

// Values that are no colour (overflowing, negative, a word, a 64 KB line,
// a missing value): every key keeps its default, nothing breaks.
TEST(Office2013Theme, AHostileStyleDrawsTheDefaults) {
  const std::string longLine(64 * 1024, '9');
  // Each value breaks the form in its own way. 256 is one above the range of a colour part, and
  // "12 34" lacks the third part. 4294967297 is 2 to the 32nd plus 1, so a reader that wrapped to
  // 32 bits would see 1 and accept the colour 1, 1, 1.
  const std::string hostile[] = {"256 0 0", "-5 10 20", "4294967297 1 1", "blue", "", "12 34", "1 2 " + longLine,
                                 longLine};
  for (int nLook = 0; nLook < kFamilyLooks; ++nLook) {
    SCOPED_TRACE(kFamilyNames[nLook]);
    const std::vector<KeyRow> rows = FamilyKeys(nLook);
    std::vector<IniLine> lines;
    // The eight values are dealt out in turn: row 0 gets the first, row 7 the last and row 8 the
    // first again. Each key meets one of them per look.
    for (size_t i = 0; i < rows.size(); ++i)
      lines.push_back({rows[i].section, rows[i].key, hostile[i % std::size(hostile)]});
    StyleScope style(lines);
    // Needed for the result to mean anything: if the style did not load, the defaults would appear
    // for that reason alone and the values would never have been read.
    ASSERT_TRUE(style.IsLoaded());
    auto look = MakeFamilyLook(nLook);
    for (const KeyRow& row : rows) EXPECT_EQ(row.probe(*look), row.clrDefault) << Label(row);
  }
}

// The copy into the 63-entry table: each listed entry takes its source
// (through a style giving each source its own colour); every other entry
// keeps the flat look's value.
TEST(Office2013Theme, TheColourTableTakesTheLooksColours) {
  struct Source {
    const wchar_t* section;
    const wchar_t* key;
    // The table entries that copy this key. One key may feed several, as "ButtonBack" does with
    // 15, 30, 51, 55 and 56.
    std::vector<int> entries;
  };
  const wchar_t* T = L"CommandBars.Toolbar";
  const Source sources[] = {
      {L"CommandBars", L"ComboBoxBack", {5}},
      {L"CommandBars", L"WorkspaceDark", {12}},
      {T, L"ButtonBack", {15, 30, 51, 55, 56}},
      {T, L"ButtonBackHighlight", {31}},
      {T, L"ButtonBorderCheckedHighlight", {32}},
      {T, L"ButtonBackPushed", {33}},
      {T, L"ButtonTextDisabled", {35, 60}},
      {T, L"ButtonBackChecked", {36}},
      {T, L"ButtonBorderChecked", {37}},
      {T, L"Gripper", {38}},
      {T, L"SeparatorDark", {39, 52}},
      {T, L"DisabledIcon", {40}},
      {L"CommandBars.Menu", L"Back", {41}},
      {L"CommandBars.Menu", L"Border", {43}},
      {L"CommandBars.Menu", L"ButtonText", {44}},
      {T, L"ButtonTextChecked", {45}},
      {T, L"ButtonText", {46}},
      {T, L"ButtonTextPushed", {47}},
      {L"CommandBars.Ribbon", L"TabBackInactive", {48}},
      {L"CommandBars.Ribbon", L"TabTextInactive", {49}},
      {T, L"ButtonBorderPushed", {50}},
      {L"CommandBars", L"ComboBoxBorder", {53}},
      {T, L"BorderEdit", {54, 57, 61}},
  };
  // Each source gets the colour of its index plus 3, and the check below has to use the same
  // offset. As each source has its own colour, an entry copied from the wrong key is caught.
  std::vector<IniLine> lines;
  for (size_t i = 0; i < std::size(sources); ++i)
    lines.push_back({sources[i].section, sources[i].key, ColorText(KeyColor(static_cast<int>(i) + 3))});
  StyleScope style(lines);
  ASSERT_TRUE(style.IsLoaded());
  auto look = MakeLook();
  // The measure for the entries not listed: a look of the Office XP type, made under the same
  // style and read entry by entry.
  auto flat = MakeLook<CKTPCommandBarsOfficeXPTheme>();
  // Entry numbers index this array directly, so a listed number has to stay below its size. The
  // highest one in the list is 61.
  bool listed[KTP_PAINTMANAGER_COLORS] = {};
  for (size_t i = 0; i < std::size(sources); ++i)
    for (int n : sources[i].entries) {
      listed[n] = true;
      EXPECT_EQ(look->GetIndexedColor(n), KeyColor(static_cast<int>(i) + 3)) << "entry " << n;
    }
  for (int n = 0; n < KTP_PAINTMANAGER_COLORS; ++n)
    if (!listed[n]) {
      EXPECT_EQ(look->GetIndexedColor(n), flat->GetIndexedColor(n)) << "entry " << n;
    }
}

// A bar type with no set of its own (above 3, below 0, anything a loaded
// bar carries) draws and colours text as a tool bar does.
// In every look of the family, the native looks' and the later development
// looks' own state faces among them.
TEST(Office2013Theme, BarTypesWithoutASetUseTheToolBarSet) {
  // With the defaults, the tool bar and ribbon sets have the same colours, and a look that took
  // the wrong set could pass. The style gives every key of every set its own colour, so a mix-up
  // shows.
  StyleScope style(OwnColourStyle(Office2013Keys()));
  for (int nLook = 0; nLook < kFamilyLooks; ++nLook) {
    SCOPED_TRACE(kFamilyNames[nLook]);
    auto look = MakeFamilyLook(nLook);
    struct State {
      // Selected, pressed, enabled, checked and popuped, in the order DrawStateBackground takes
      // them. The values can be 2 as well as 0 and 1, as in the state that shows the disabled
      // border.
      BOOL s, p, e, c, u;
    };
    const State states[] = {{1, 0, 1, 0, 0}, {1, 1, 1, 0, 0}, {0, 0, 1, 1, 0}, {1, 0, 1, 1, 0},
                            {0, 0, 1, 0, 1}, {0, 0, 0, 1, 0}, {2, 0, 0, 0, 0}, {0, 0, 1, 0, 0}};
    // The types lie just above the last set, further out, just below zero and at the largest int.
    // The last two are values that would read far outside an array of sets if they were used as an
    // index unchecked.
    for (int nType : {4, 5, 17, -1, 0x7FFFFFFF}) {
      for (const State& st : states) {
        SCOPED_TRACE(testing::Message() << "type " << nType << " state " << st.s << st.p << st.e << st.c << st.u);
        for (BOOL bBorder : {FALSE, TRUE})
          EXPECT_EQ(FaceAt(*look, bBorder, st.s, st.p, st.e, st.c, st.u, nType),
                    FaceAt(*look, bBorder, st.s, st.p, st.e, st.c, st.u, ktpBarTypeNormal));
        EXPECT_EQ(look->GetStateTextColor(st.s, st.p, st.e, st.c, st.u, nType, ktpBarTop),
                  look->GetStateTextColor(st.s, st.p, st.e, st.c, st.u, ktpBarTypeNormal, ktpBarTop));
        Canvas a(40, 20), b(40, 20);
        // This call takes enabled first, before selected and pressed, unlike DrawStateBackground.
        // The whole canvas is compared and not one pixel, so anything drawn beside the face has to
        // match as well.
        look->DrawStateBackgroundInPopup(a.DC(), kFace, st.e, st.s, st.p, st.c, nType);
        look->DrawStateBackgroundInPopup(b.DC(), kFace, st.e, st.s, st.p, st.c, ktpBarTypeNormal);
        EXPECT_EQ(a.Pixels(CRect(0, 0, 40, 20)), b.Pixels(CRect(0, 0, 40, 20)));
      }
    }
  }
}

// Every id from -1 to 23, none left out: the look the factory makes for
// it, the id kept as asked.
TEST(Office2013Theme, TheFactoryMakesEachIdsLook) {
  // Registration comes first, before the lookup by name and before the factory is asked for looks.
  KTPThemesRegisterClasses();
  EXPECT_EQ(CRuntimeClass::FromName("CKTPCommandBarsOffice2013Theme"), RUNTIME_CLASS(Look));
  EXPECT_EQ(RUNTIME_CLASS(Look)->GetBaseClass(), RUNTIME_CLASS(CKTPCommandBarsModernUITheme));
  const struct {
    int nTheme;
    CRuntimeClass* pClass;
  } rows[] = {
      {-1, RUNTIME_CLASS(CKTPCommandBarsOffice2000Theme)},
      {0, RUNTIME_CLASS(CKTPCommandBarsOffice2000Theme)},
      {1, RUNTIME_CLASS(CKTPCommandBarsOfficeXPTheme)},
      {2, RUNTIME_CLASS(CKTPCommandBarsOffice2003Theme)},
      {3, RUNTIME_CLASS(CKTPCommandBarsNativeXPTheme)},
      {4, RUNTIME_CLASS(CKTPVisualStudio2005Theme)},
      {5, RUNTIME_CLASS(CKTPResourceTheme)},
      {6, RUNTIME_CLASS(CKTPRibbonTheme)},
      {7, RUNTIME_CLASS(CKTPVisualStudio2005Theme)},
      {8, RUNTIME_CLASS(CKTPVisualStudio6Theme)},
      {9, RUNTIME_CLASS(CKTPCommandBarsOffice2003Theme)},
      {10, RUNTIME_CLASS(CKTPCommandBarsOffice2000Theme)},
      {11, RUNTIME_CLASS(CKTPCommandBarsOffice2007SystemTheme)},
      {12, RUNTIME_CLASS(Look)},
      {13, RUNTIME_CLASS(CKTPCommandBarsVisualStudio2012Theme)},
      {14, RUNTIME_CLASS(CKTPCommandBarsVisualStudio2012Theme)},
      {15, RUNTIME_CLASS(CKTPCommandBarsVisualStudio2012Theme)},
      {16, RUNTIME_CLASS(CKTPCommandBarsVisualStudio2015Theme)},
      {17, RUNTIME_CLASS(CKTPCommandBarsNativeWindows10Theme)},
      {18, RUNTIME_CLASS(CKTPCommandBarsVisualStudio2017Theme)},
      {19, RUNTIME_CLASS(CKTPCommandBarsVisualStudio2019Theme)},
      {20, RUNTIME_CLASS(CKTPCommandBarsVisualStudio2022Theme)},
      {21, RUNTIME_CLASS(CKTPCommandBarsNativeWindows11Theme)},
      {22, RUNTIME_CLASS(CKTPCommandBarsOffice2000Theme)},
      {23, RUNTIME_CLASS(CKTPCommandBarsOffice2000Theme)},
  };
  // The row at index i has to be for id i minus 1, so the 25 rows run from -1 to 23 without a hole
  // or a repeat.
  for (size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(rows[i].nTheme, static_cast<int>(i) - 1) << "a gap in the ids";
  for (const auto& row : rows) {
    SCOPED_TRACE(row.nTheme);
    CKTPPaintManager* p = CKTPPaintManager::CreateTheme(row.nTheme);
    ASSERT_NE(p, nullptr);
    // Several ids share a class: -1, 10, 22 and 23 give the look of 0, 7 that of 4, 9 that of 2,
    // and 13 to 15 are one class. The class cannot tell them apart, so the look has to remember
    // the id it was asked for.
    EXPECT_EQ(p->GetThemeId(), row.nTheme);
    // Compares the exact class. IsKindOf would also accept a look derived from the expected one,
    // and many of these looks are derived from each other.
    EXPECT_EQ(p->GetRuntimeClass(), row.pClass) << p->GetRuntimeClass()->m_lpszClassName;
    p->InternalRelease();
  }
  const KTPPaintManagerThemeEntry* pEntry = KTPFindPaintManagerTheme(12);
  ASSERT_NE(pEntry, nullptr);
  EXPECT_FALSE(pEntry->bFrameDwmAllowed) << "the look draws its own frame";
  auto look = MakeLook();
  // This look was made directly and not by the factory, so the value 12 comes from the look
  // itself.
  EXPECT_EQ(look->GetThemeStyleValue(), 12);
}

namespace {

// The look with another ribbon painter than its own.
class LookWithOtherRibbon : public Look {
 protected:
  // Takes the place of the look's own painter when the look makes one. SetRibbonOption then finds
  // a painter of another type, the case in which it has to refuse.
  CKTPRibbonPaintManager* CreateRibbonPaintManager() override { return new CKTPRibbonThemeOffice2007System(this); }
};

}  // namespace

// The ribbon option reaches the Office 2013 ribbon painter only, and only
// with a command-bars object to redraw.
TEST(Office2013Theme, TheRibbonOptionReachesOnlyTheFlatRibbonPainter) {
  CKTPCommandBars* pCommandBars = new CKTPCommandBars();
  {
    auto look = MakeLook<LookWithOtherRibbon>();
    ASSERT_NE(dynamic_cast<CKTPRibbonThemeOffice2007System*>(look->GetRibbonPaintManager()), nullptr);
    // Command bars are given here, so the FALSE can only come from the painter's type. The call
    // after it leaves them out too.
    EXPECT_FALSE(look->SetRibbonOption(pCommandBars, 2));
    EXPECT_FALSE(look->SetRibbonOption(nullptr, 2));
  }
  {
    auto look = MakeLook();
    auto* pRibbon = dynamic_cast<CKTPRibbonOffice2013Theme*>(look->GetRibbonPaintManager());
    ASSERT_NE(pRibbon, nullptr);
    // The painter is the right one this time, but there is nothing to redraw. The call has to
    // refuse and leave the option at 0, not store it and then report failure.
    EXPECT_FALSE(look->SetRibbonOption(nullptr, 3));
    EXPECT_EQ(pRibbon->GetRibbonOption(), 0);
    EXPECT_TRUE(look->SetRibbonOption(pCommandBars, 3));
    EXPECT_EQ(pRibbon->GetRibbonOption(), 3);
  }
  // Both looks are gone by now, as each was kept in a block of its own, and the test gives back
  // its reference to the command bars last.
  pCommandBars->InternalRelease();
}

// The flat looks make their own ribbon painters on the first request,
// refreshed, the same one after; the look's reference goes with the look.
TEST(Office2013Theme, TheFlatLooksMakeTheirOwnRibbonPainters) {
  // The native painters report the Office 2013 painter's run-time class;
  // the C++ type tells them apart.
  const struct {
    int nTheme;
    // A reference is fine here, since the object that typeid names lasts until the program ends.
    const std::type_info& type;
  } rows[] = {
      {12, typeid(CKTPRibbonOffice2013Theme)},
      {16, typeid(CKTPRibbonThemeVisualStudio2015)},
      {17, typeid(CKTPRibbonThemeNativeWindows10)},
      {18, typeid(CKTPRibbonThemeVisualStudio2017)},
      {19, typeid(CKTPRibbonThemeVisualStudio2019)},
      {20, typeid(CKTPRibbonThemeVisualStudio2022)},
      {21, typeid(CKTPRibbonThemeNativeWindows11)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.nTheme);
    CKTPPaintManager* p = CKTPPaintManager::CreateTheme(row.nTheme);
    ASSERT_NE(p, nullptr);
    p->RefreshMetrics();
    CKTPRibbonPaintManager* pRibbon = p->GetRibbonPaintManager();
    ASSERT_NE(pRibbon, nullptr);
    // The pointer is dereferenced so that typeid gives the type of the object and not of the
    // pointer. The match is exact, where a dynamic_cast would accept a painter derived from the
    // expected one.
    EXPECT_TRUE(typeid(*pRibbon) == row.type) << typeid(*pRibbon).name();
    EXPECT_EQ(p->GetRibbonPaintManager(), pRibbon);
    EXPECT_GT(pRibbon->m_nTabsHeight, 0) << "refreshed when made";
    EXPECT_EQ(pRibbon->GetPaintManager(), p);
    // Keeps the painter alive past the look, so that its count can still be read. It now stands at
    // 2, the look's reference and this one. Releasing the look brings it to 1 and the release
    // below to 0. Anything higher means that someone still holds the painter.
    pRibbon->InternalAddRef();
    p->InternalRelease();
    EXPECT_EQ(pRibbon->InternalRelease(), 0u) << "the look gave its reference back";
  }
}

// A checked menu row's mark takes "CheckMarkHighlight" while the row is
// selected and "CheckMark" otherwise, check and radio alike; so does a
// checked check box on a tool bar. In every look of the family.
TEST(Office2013Theme, ASelectedRowsCheckMarkTakesTheHighlightColour) {
  constexpr COLORREF kMark = RGB(201, 31, 41), kMarkHighlight = RGB(21, 41, 203);
  // Only these two keys are set, and to clearly different colours, so a pixel in either of them
  // comes from a mark or from something drawn in the mark's colour.
  StyleScope style({{L"CommandBars", L"CheckMark", ColorText(kMark)},
                    {L"CommandBars", L"CheckMarkHighlight", ColorText(kMarkHighlight)}});
  ASSERT_TRUE(style.IsLoaded());
  // Counts exact matches, so pixels blended at the edge of a mark do not count. One pixel in the
  // pure colour is enough for the checks below.
  auto count = [](Canvas& canvas, COLORREF clr) {
    int n = 0;
    for (int y = 0; y < canvas.Height(); ++y)
      for (int x = 0; x < canvas.Width(); ++x) n += canvas.At(x, y) == clr;
    return n;
  };
  for (int nLook = 0; nLook < kFamilyLooks; ++nLook) {
    auto look = MakeFamilyLook(nLook);
    for (int nType : {ktpControlButton, ktpControlRadioButton}) {
      for (BOOL bSelected : {FALSE, TRUE}) {
        SCOPED_TRACE(testing::Message() << kFamilyNames[nLook] << ", menu row of type " << nType
                                        << (bSelected ? ", selected" : ""));
        Bar bar(ktpBarTypePopup, ktpBarPopup);
        CKTPControl* pControl = bar.Add(nType, CRect(0, 0, 140, 24), ktpButtonCaption);
        pControl->SetCaption(L"Ruler");
        pControl->SetChecked(TRUE);
        // Set on the control alone, as the drawing call gets no selected argument: the look has to
        // read the state from the control.
        pControl->m_bSelected = bSelected;
        Canvas canvas(140, 24);
        look->DrawPopupBarControl(canvas.DC(), pControl, TRUE);
        EXPECT_GT(count(canvas, bSelected ? kMarkHighlight : kMark), 0);
        // The native looks frame a checked cell in the mark's colour of
        // the state too: the other colour appears nowhere.
        EXPECT_EQ(count(canvas, bSelected ? kMark : kMarkHighlight), 0);
      }
    }
    for (BOOL bSelected : {FALSE, TRUE}) {
      SCOPED_TRACE(testing::Message() << kFamilyNames[nLook] << ", check box" << (bSelected ? ", selected" : ""));
      Bar bar(ktpBarTypeNormal, ktpBarTop);
      CKTPControl* pControl = bar.Add(ktpControlCheckBox, CRect(0, 0, 16, 16));
      pControl->SetChecked(TRUE);
      pControl->m_bSelected = bSelected;
      Canvas canvas(16, 16);
      look->DrawCheckBoxControlMark(canvas.DC(), pControl, CRect(1, 1, 14, 14), TRUE);
      EXPECT_GT(count(canvas, bSelected ? kMarkHighlight : kMark), 0);
      EXPECT_EQ(count(canvas, bSelected ? kMark : kMarkHighlight), 0);
    }
    // Outside a row the mark is the plain one again.
    Canvas canvas(20, 20);
    // The last control drawn with this look was a selected check box. Had that drawing left its
    // highlighted state behind in the look, the mark here would come out in the highlight colour.
    look->DrawCheckMarkInRect(canvas.DC(), CRect(2, 2, 18, 18), FALSE, TRUE);
    EXPECT_EQ(canvas.MostInk(), kMark) << kFamilyNames[nLook];
  }
}

// Right after a look of the family becomes the current one, nothing has
// asked for its ribbon painter yet: the option still reaches the painter,
// which is made for it without reading its parts (they wait for a drawing).
TEST(Office2013Theme, TheRibbonOptionHoldsRightAfterTheLookIsSet) {
  CKTPCommandBars* pCommandBars = new CKTPCommandBars();
  // These are the factory ids of the same seven looks that MakeFamilyLook makes by index.
  for (int nTheme : {12, 16, 17, 18, 19, 20, 21}) {
    SCOPED_TRACE(nTheme);
    CKTPPaintManager::SetTheme(nTheme);
    // The look belongs to the painter manager and not to the test, so it is not released here, and
    // the pointer is dropped before the next SetTheme.
    auto* pLook = dynamic_cast<Look*>(KTPPaintManager());
    ASSERT_NE(pLook, nullptr);
    // The option is set before anything asks for the painter, and that order is the point of the
    // test: with GetRibbonPaintManager called first, the painter would already be there.
    EXPECT_TRUE(pLook->SetRibbonOption(pCommandBars, 3));
    auto* pRibbon = dynamic_cast<CKTPRibbonOffice2013Theme*>(pLook->GetRibbonPaintManager());
    ASSERT_NE(pRibbon, nullptr);
    EXPECT_EQ(pRibbon->GetRibbonOption(), 3);
    // Asked after both the option and the getter, so neither of them may have loaded the parts.
    EXPECT_FALSE(pRibbon->IsPartsLoaded());
    EXPECT_TRUE(pLook->SetRibbonOption(pCommandBars, 1));
    EXPECT_EQ(pRibbon->GetRibbonOption(), 1) << "the same painter the second time";
  }
  // The current look is shared by the whole program. Going back to theme 0 keeps the last look of
  // the loop from reaching later tests.
  CKTPPaintManager::SetTheme(0);
  pCommandBars->InternalRelease();
}

// A submenu arrow points where its submenu opens: to the right left to
// right, to the left on a mirrored DC (right to left), on the screen as the
// pixels lie. The tip is the ink at the arrow's middle row farthest that
// way, with none at its top row there.
TEST(Office2013Theme, TheSubmenuArrowPointsWhereTheSubmenuOpens) {
  for (int nLook = 0; nLook < kFamilyLooks; ++nLook) {
    SCOPED_TRACE(kFamilyNames[nLook]);
    auto look = MakeFamilyLook(nLook);
    for (int nType : {ktpControlPopup, ktpControlSplitButtonPopup}) {
      SCOPED_TRACE(nType);
      Bar bar(ktpBarTypePopup, ktpBarPopup);
      CKTPControl* pControl = bar.Add(nType, CRect(0, 0, 120, 22), ktpButtonCaption);
      // The third argument makes the second canvas mirrored. The drawing calls are the same for
      // both, so the change of direction has to come from the look and the DC.
      Canvas ltr(120, 22), rtl(120, 22, TRUE);
      look->DrawPopupArrow(ltr.DC(), pControl);
      look->DrawPopupArrow(rtl.DC(), pControl);
      // Without ink there would be no box to measure, so the test stops here before the positions
      // are read.
      ASSERT_GT(ltr.Ink(), 0);
      ASSERT_GT(rtl.Ink(), 0);
      const CRect rcLtr = ltr.InkBox(), rcRtl = rtl.InkBox();
      // The row is 120 wide, so 60 is its middle. The whole arrow has to lie beyond it, on the
      // side where the submenu opens.
      EXPECT_GT(rcLtr.left, 60) << "at the row's end";
      EXPECT_LT(rcRtl.right, 60) << "at the row's end, which is at the left";
      // The box's right edge is exclusive, so its last inked column is right minus 1. A box from
      // (100, 8) to (104, 15), for example, would be tested at (103, 11), which must be ink, and
      // at (103, 8), which must not. An arrow pointing the other way has its flat side in that
      // column, with ink at the top too.
      EXPECT_TRUE(ltr.IsInk(rcLtr.right - 1, rcLtr.CenterPoint().y));
      EXPECT_FALSE(ltr.IsInk(rcLtr.right - 1, rcLtr.top));
      // The same test in the mirror: the tip is now in the box's first column, which is inclusive
      // and needs no correction.
      EXPECT_TRUE(rtl.IsInk(rcRtl.left, rcRtl.CenterPoint().y)) << "the tip points left, toward the submenu";
      EXPECT_FALSE(rtl.IsInk(rcRtl.left, rcRtl.top));
    }
  }
}
