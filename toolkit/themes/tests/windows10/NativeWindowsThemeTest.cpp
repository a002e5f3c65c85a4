// The native Windows 10 and 11 looks (themes 17, 21) and the block of
// drawing they share: their painters, popped-up controls, menu rows, the
// wide gripper, the double check frame, the tool-bar buttons' text, split
// buttons, the accent, and Windows 11's rounded faces, activity-following
// bars and borders. Every key gets its own colour from a generated style,
// so each pixel names the key it came from.
#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <typeinfo>

#include "platform/frame/FrameWnd.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/docking/KTPDockBar.h"
#include "toolkit/themes/modern/KTPFrameThemeNativeWindows.h"
#include "toolkit/themes/parts/KTPControlGalleryThemes.h"
#include "toolkit/themes/parts/KTPMessageBarThemes.h"
#include "toolkit/themes/parts/KTPProgressThemes.h"
#include "toolkit/themes/parts/KTPScrollBarThemes.h"
#include "toolkit/themes/parts/KTPSliderThemes.h"
#include "toolkit/themes/parts/KTPStatusBarThemes.h"
#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"
#include "toolkit/themes/startup/KTPThemesClasses.h"
#include "toolkit/themes/tests/Office2013ThemeTestKit.h"
#include "toolkit/themes/windows10/KTPCommandBarsNativeWindowsThemes.h"

using namespace o13_test;

namespace {

using W10 = CKTPCommandBarsNativeWindows10Theme;
using W11 = CKTPCommandBarsNativeWindows11Theme;
using O13 = CKTPCommandBarsOffice2013Theme;

// A style giving each button colour of the three button sets, the
// combo-box and check-mark colours used here their own colour.
std::vector<IniLine> NativeStyle() {
  std::vector<IniLine> lines;
  int i = 0;
  for (const wchar_t* section : {L"CommandBars.Toolbar", L"CommandBars.Menu", L"CommandBars.Ribbon"})
    for (const wchar_t* key : {L"ButtonBack", L"ButtonBackHighlight", L"ButtonBackPushed", L"ButtonBackChecked",
                               L"ButtonBorderHighlight", L"ButtonBorderPushed", L"ButtonBorderChecked",
                               L"ButtonBorderCheckedHighlight", L"ButtonTextHighlight", L"ButtonTextPushed",
                               L"ButtonText", L"Back", L"Border", L"Gripper", L"ActiveBack", L"InactiveBack"})
      lines.push_back({section, key, ColorText(KeyColor(i++))});
  for (const wchar_t* key : {L"ComboBoxBack", L"ComboBoxBackDisabled", L"CheckMark", L"CheckMarkHighlight",
                             L"CheckMarkPushed", L"CheckMarkDisabled", L"CheckMarkBack", L"CheckMarkBackHighlight",
                             L"CheckMarkBackPushed", L"CheckMarkBackDisabled", L"ActiveBack", L"InactiveBack"})
    lines.push_back({L"CommandBars", key, ColorText(KeyColor(i++))});
  return lines;
}

// The fill (middle) and border (top edge's middle) a face leaves.
struct Face {
  COLORREF fill, border;
  bool operator==(const Face& o) const { return fill == o.fill && border == o.border; }
};
std::ostream& operator<<(std::ostream& out, const Face& f) {
  return out << std::hex << "fill " << f.fill << " border " << f.border << std::dec;
}

template <class TDraw>
Face Drawn(TDraw draw) {
  Canvas canvas(40, 20);
  draw(canvas.DC(), CRect(2, 2, 38, 18));
  return {canvas.At(20, 10), canvas.At(20, 2)};
}

Face SetFace(const CKTPPaintManagerColor& fill, const CKTPPaintManagerColor& border) { return {fill, border}; }

}  // namespace

TEST(NativeWindowsTheme, EachLookHasItsPaintersAndAnswersTheOffice2013Style) {
  KTPThemesRegisterClasses();
  const struct {
    int nTheme;
    CRuntimeClass* pClass;
    const char* pszName;
  } rows[] = {{17, RUNTIME_CLASS(W10), "CKTPCommandBarsNativeWindows10Theme"},
              {21, RUNTIME_CLASS(W11), "CKTPCommandBarsNativeWindows11Theme"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.pszName);
    EXPECT_EQ(CRuntimeClass::FromName(row.pszName), row.pClass);
    EXPECT_EQ(row.pClass->GetBaseClass(), RUNTIME_CLASS(O13)) << "both stand directly on the Office 2013 look";
    const KTPPaintManagerThemeEntry* pEntry = KTPFindPaintManagerTheme(row.nTheme);
    ASSERT_NE(pEntry, nullptr);
    EXPECT_FALSE(pEntry->bFrameDwmAllowed);
    CKTPPaintManager* p = CKTPPaintManager::CreateTheme(row.nTheme);
    EXPECT_EQ(p->GetRuntimeClass(), row.pClass);
    EXPECT_EQ(p->GetThemeStyleValue(), 12);
    const bool b11 = row.nTheme == 21;
    EXPECT_EQ(typeid(*p->GetFramePaintManager()) == typeid(CKTPFrameThemeNativeWindows11), b11);
    EXPECT_EQ(typeid(*p->GetFramePaintManager()) == typeid(CKTPFrameThemeNativeWindows10), !b11);
    EXPECT_EQ(p->GetProgressPaintManager()->GetRuntimeClass(),
              b11 ? RUNTIME_CLASS(CKTPProgressThemeNativeWindows11) : RUNTIME_CLASS(CKTPProgressThemeNativeWindows10));
    EXPECT_EQ(p->GetSliderPaintManager()->GetRuntimeClass(),
              b11 ? RUNTIME_CLASS(CKTPSliderThemeNativeWindows11) : RUNTIME_CLASS(CKTPSliderThemeNativeWindows10));
    EXPECT_EQ(p->GetMessageBarPaintManager()->GetRuntimeClass(),
              b11 ? RUNTIME_CLASS(CKTPMessageBarThemeNativeWindows11)
                  : RUNTIME_CLASS(CKTPMessageBarThemeNativeWindows10));
    EXPECT_EQ(p->GetStatusBarPaintManager()->GetRuntimeClass(),
              b11 ? RUNTIME_CLASS(CKTPStatusBarThemeNativeWindows11) : RUNTIME_CLASS(CKTPStatusBarThemeNativeWindows10));
    EXPECT_EQ(p->GetGalleryPaintManager()->GetRuntimeClass(),
              b11 ? RUNTIME_CLASS(CKTPControlGalleryNativeWindows11Theme)
                  : RUNTIME_CLASS(CKTPControlGalleryNativeWindows10Theme));
    EXPECT_EQ(p->GetScrollBarPaintManager()->GetRuntimeClass(),
              b11 ? RUNTIME_CLASS(CKTPScrollBarThemeNativeWindows11) : RUNTIME_CLASS(CKTPScrollBarThemeNativeWindows10));
    p->InternalRelease();
  }
}

// A popped-up control: on a menu bar it joins its menu (menu back and
// border, the menu's text); on a tool bar, menu or ribbon it takes its
// set's pushed pair, where the Office 2013 look takes the checked pair, and
// the text of that face.
TEST(NativeWindowsTheme, PoppedUpControlsTakeThePushedColours) {
  StyleScope style(NativeStyle());
  ASSERT_TRUE(style.IsLoaded());
  auto w10 = MakeLook<W10>();
  auto o13 = MakeLook<O13>();
  for (int nType : {ktpBarTypeMenuBar, ktpBarTypeNormal, ktpBarTypePopup, ktpBarTypeRibbon}) {
    SCOPED_TRACE(nType);
    auto popped = [nType](CKTPPaintManager* p) {
      return Drawn([&](CDC* pDC, CRect rc) { p->DrawStateBackground(pDC, rc, 0, 0, 1, 0, TRUE, nType, ktpBarTop); });
    };
    const CKTPColorSetStateButton& s = w10->GetButtonSet(nType);
    // The text on it reads on that face.
    auto text = [nType](CKTPPaintManager* p) { return p->GetStateTextColor(0, 0, 1, 0, TRUE, nType, ktpBarTop); };
    if (nType == ktpBarTypeMenuBar) {
      EXPECT_EQ(popped(w10.get()), SetFace(w10->m_csMenu.m_clrBack, w10->m_csMenu.m_clrBorder));
      EXPECT_EQ(popped(o13.get()), popped(w10.get()));
      EXPECT_EQ(text(w10.get()), w10->m_csMenu.m_clrTextNormal.GetColor());
      EXPECT_EQ(text(o13.get()), w10->m_csMenu.m_clrTextNormal.GetColor());
    } else if (nType != ktpBarTypePopup) {
      EXPECT_EQ(popped(w10.get()), SetFace(s.m_clrBackPushed, s.m_clrBorderPushed));
      EXPECT_EQ(popped(o13.get()), SetFace(s.m_clrBackChecked, s.m_clrBorderChecked));
      EXPECT_EQ(text(w10.get()), s.m_clrTextPushed.GetColor());
      EXPECT_EQ(text(o13.get()), s.m_clrTextChecked.GetColor());
    } else {
      EXPECT_EQ(popped(w10.get()), SetFace(s.m_clrBackPushed, s.m_clrBorderPushed));
      EXPECT_EQ(popped(o13.get()), SetFace(s.m_clrBackChecked, s.m_clrBorderChecked));
    }
  }
}

// Menu rows (DrawStateBackgroundInPopup) by state: from the combo-box set
// and the tool-bar set on menus; a press without selection, and every
// other bar type, falls back to the state face of a popup position.
TEST(NativeWindowsTheme, MenuRowFacesByState) {
  StyleScope style(NativeStyle());
  auto look = MakeLook<W10>();
  const CKTPColorSetStateComboBox& c = look->m_csComboBox;
  const CKTPColorSetStateToolbar& t = look->m_csToolbar;
  const CKTPColorSetStateMenu& m = look->m_csMenu;
  const struct {
    const char* name;
    BOOL e, s, p;
    int nType;
    Face expected;
  } rows[] = {
      {"disabled", 0, 0, 0, ktpBarTypePopup, SetFace(c.m_clrBackDisabled, c.m_clrBackDisabled)},
      {"selected and pressed", 1, 1, 1, ktpBarTypePopup, SetFace(t.m_clrBackPushed, t.m_clrBorderPushed)},
      {"selected", 1, 1, 0, ktpBarTypePopup, SetFace(t.m_clrBackHighlight, t.m_clrBorderHighlight)},
      {"neither", 1, 0, 0, ktpBarTypePopup, SetFace(c.m_clrBackNormal, c.m_clrBackNormal)},
      {"pressed alone", 1, 0, 1, ktpBarTypePopup, SetFace(m.m_clrBackHighlight, m.m_clrBorderHighlight)},
      {"tool bar, selected", 1, 1, 0, ktpBarTypeNormal, SetFace(t.m_clrBackHighlight, t.m_clrBorderHighlight)},
      {"tool bar, neither", 1, 0, 0, ktpBarTypeNormal, {kPaper, kPaper}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Drawn([&](CDC* pDC, CRect rc) {
                look->DrawStateBackgroundInPopup(pDC, rc, row.e, row.s, row.p, FALSE, row.nType);
              }),
              row.expected);
  }
}

// A horizontal docked bar reserves 20 pixels for three dotted columns at
// 10, 12 and 14 in the gripper colour; a vertical one keeps the flat
// look's gripper.
TEST(NativeWindowsTheme, HorizontalBarsHaveAWideGripperOfThreeColumns) {
  StyleScope style(NativeStyle());
  auto look = MakeLook<W10>();
  auto flat = MakeLook<CKTPCommandBarsOfficeXPTheme>();
  const COLORREF clrDot = look->GetIndexedColor(38);
  for (int nPosition : {ktpBarTop, ktpBarBottom}) {
    Bar bar(ktpBarTypeNormal, nPosition);
    bar.AddToRow(CRect(22, 2, 60, 30));
    Canvas canvas(80, 40);
    EXPECT_EQ(look->DrawBarGripper(canvas.DC(), bar.Get(), FALSE), CSize(20, 0));
    EXPECT_EQ(look->DrawBarGripper(canvas.DC(), bar.Get(), TRUE), CSize(20, 0));
    const CRect rc = CKTPPaintManager::GetBarClientRect(bar.Get());
    EXPECT_EQ(canvas.At(rc.left + 10, rc.top + 5), clrDot);
    EXPECT_EQ(canvas.At(rc.left + 10, rc.top + 9), clrDot);
    EXPECT_EQ(canvas.At(rc.left + 14, rc.top + 5), clrDot);
    EXPECT_EQ(canvas.At(rc.left + 12, rc.top + 7), clrDot);
    EXPECT_EQ(canvas.At(rc.left + 12, rc.top + 5), kPaper);
    EXPECT_EQ(canvas.At(rc.left + 10, rc.top + 6), kPaper);
    EXPECT_EQ(canvas.Ink(CRect(0, 0, rc.left + 9, 40)), 0);
  }
  for (int nPosition : {ktpBarLeft, ktpBarRight}) {
    Bar bar(ktpBarTypeNormal, nPosition);
    bar.AddToRow(CRect(2, 22, 30, 60));
    EXPECT_EQ(look->DrawBarGripper(nullptr, bar.Get(), FALSE), flat->DrawBarGripper(nullptr, bar.Get(), FALSE));
  }
}

// The icon cell of a checked menu item without a command id: two nested
// frames in the check-mark set's mark colour around its back colour, one
// pixel bigger than the cell less two; with a command id, the checked
// state face; a press alone draws nothing.
TEST(NativeWindowsTheme, ACheckedItemWithoutAnIdGetsTheDoubleFrame) {
  StyleScope style(NativeStyle());
  auto look = MakeLook<W10>();
  const CKTPColorSetStateCheckMark& k = look->m_csCheckMark;
  const struct {
    const char* name;
    BOOL s, p, e;
    COLORREF mark, back;
  } rows[] = {
      {"plain", 0, 0, 1, k.m_clrMarkNormal, k.m_clrBackNormal},
      {"disabled", 0, 0, 0, k.m_clrMarkDisabled, k.m_clrBackDisabled},
      {"selected and pressed", 1, 1, 1, k.m_clrMarkPushed, k.m_clrBackPushed},
      {"selected", 1, 0, 1, k.m_clrMarkHighlight, k.m_clrBackHighlight},
      {"pressed alone", 0, 1, 1, kPaper, kPaper},
  };
  const CRect rc(10, 10, 30, 30);  // grown to 9..30, frames at 11 and 12 (28 and 27), fill 13..26
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Canvas canvas(40, 40);
    look->DrawRectangleEx(canvas.DC(), rc, row.s, row.p, row.e, TRUE, FALSE, ktpBarTypePopup, ktpBarPopup, 0);
    EXPECT_EQ(canvas.At(10, 20), kPaper);
    EXPECT_EQ(canvas.At(11, 20), row.mark);
    EXPECT_EQ(canvas.At(12, 20), row.mark);
    EXPECT_EQ(canvas.At(13, 20), row.back);
    EXPECT_EQ(canvas.At(26, 26), row.back);
    EXPECT_EQ(canvas.At(27, 26), row.mark);
    EXPECT_EQ(canvas.At(28, 26), row.mark);
    EXPECT_EQ(canvas.At(29, 26), kPaper);
  }
  Canvas canvas(40, 40);
  look->DrawRectangleEx(canvas.DC(), rc, 0, 0, 1, TRUE, FALSE, ktpBarTypePopup, ktpBarPopup, 1234);
  EXPECT_EQ(canvas.At(20, 20), static_cast<COLORREF>(look->m_csMenu.m_clrBackChecked));
  EXPECT_EQ(canvas.At(20, 10), static_cast<COLORREF>(look->m_csMenu.m_clrBorderChecked));
}

// The expand button and its customise entry read highlighted while open
// or hot; the floating bar's hide button pushed while held; others as the
// Office 2013 look says.
TEST(NativeWindowsTheme, ToolBarButtonTextColours) {
  StyleScope style(NativeStyle());
  auto look = MakeLook<W10>();
  auto o13 = MakeLook<O13>();
  const CKTPColorSetStateToolbar& t = look->m_csToolbar;
  const struct {
    int nId;
    int nSelected, nPressed;
    COLORREF expected;  // -1: as the Office 2013 look
  } rows[] = {
      {KTP_ID_TOOLBAR_EXPAND, 1, 0, t.m_clrTextHighlight},    {KTP_ID_TOOLBAR_EXPAND, 0, 0, kNoColor},
      {KTP_ID_TOOLBAR_CUSTOMIZELIST, 1, 0, t.m_clrTextHighlight}, {KTP_ID_TOOLBAR_HIDE, 0, 1, t.m_clrTextPushed},
      {KTP_ID_TOOLBAR_HIDE, 1, 0, kNoColor},                  {100, 1, 0, kNoColor},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.nId << " " << row.nSelected << row.nPressed);
    Bar bar(ktpBarTypeNormal, ktpBarTop);
    CKTPControl* p = bar.Add(CRect(0, 0, 20, 20));
    p->SetID(row.nId);
    p->m_bSelected = row.nSelected;
    p->m_bPressed = row.nPressed;
    EXPECT_EQ(look->GetControlTextColor(p), row.expected == kNoColor ? o13->GetControlTextColor(p) : row.expected);
  }
}

// A checked, hot split button shows a line before its arrow part; a
// pressed or unchecked one does not.
TEST(NativeWindowsTheme, CheckedHotSplitButtonsShowTheArrowLine) {
  StyleScope style(NativeStyle());
  auto look = MakeLook<W10>();
  const COLORREF clrLine = look->m_csToolbar.m_clrBorderCheckedHighlight;
  const int w = look->m_nSplitButtonDropDownWidth;
  for (const auto& row : {std::make_tuple(1, 0, 1, true), std::make_tuple(1, 1, 1, false),
                          std::make_tuple(1, 0, 0, false), std::make_tuple(0, 0, 1, false)}) {
    Bar bar(ktpBarTypeNormal, ktpBarTop);
    CKTPControl* p = bar.Add(ktpControlSplitButtonPopup, CRect(0, 0, 60, 24), ktpButtonIcon);
    p->m_bSelected = std::get<0>(row);
    p->m_bPressed = std::get<1>(row);
    p->SetChecked(std::get<2>(row));
    Canvas canvas(60, 24);
    look->DrawSplitButtonBackground(canvas.DC(), p, CRect(0, 0, 60, 24));
    EXPECT_EQ(canvas.At(60 - w - 1, 12) == clrLine, std::get<3>(row))
        << std::get<0>(row) << std::get<1>(row) << std::get<2>(row);
  }
}

// The accent goes to the frame and the status bar; it reads back only
// while both show it.
TEST(NativeWindowsTheme, TheAccentReadsBackOnlyWhileFrameAndStatusBarAgree) {
  for (int nLook : {17, 21}) {
    SCOPED_TRACE(nLook);
    std::unique_ptr<CKTPWindows10Block<O13>, void (*)(CKTPWindows10Block<O13>*)> p(
        nLook == 17 ? static_cast<CKTPWindows10Block<O13>*>(new W10()) : new W11(),
        [](CKTPWindows10Block<O13>* q) { q->InternalRelease(); });
    p->RefreshMetrics();
    constexpr COLORREF kAccent = RGB(200, 40, 90);
    p->SetCustomAccentColor(kAccent);
    EXPECT_EQ(p->GetCustomAccentColor(), kAccent);
    auto* pFrame = dynamic_cast<CKTPFrameThemeNativeWindows10*>(p->GetFramePaintManager());
    ASSERT_NE(pFrame, nullptr);
    EXPECT_EQ(pFrame->GetActiveBorderColor(), kAccent);
    pFrame->SetActiveBorderColor(RGB(1, 2, 3));  // only the frame told
    EXPECT_EQ(p->GetCustomAccentColor(), kNoColor);
    auto* pStatus = dynamic_cast<CKTPStatusBarThemeNativeWindows10*>(p->GetStatusBarPaintManager());
    ASSERT_NE(pStatus, nullptr);
    pStatus->SetAccentColor(RGB(1, 2, 3));
    EXPECT_EQ(p->GetCustomAccentColor(), RGB(1, 2, 3));
    // -1 gives both painters their own colours back.
    p->SetCustomAccentColor(kNoColor);
    EXPECT_NE(pStatus->GetAccentColor(), RGB(1, 2, 3));
    EXPECT_NE(pFrame->GetActiveBorderColor(), RGB(1, 2, 3));
  }
}

// Windows 11: rounded state faces and menus, bars that follow the frame's
// activity (no hook: inactive), the expand button's face, wider tool-bar
// borders and the popup corner.
TEST(NativeWindowsTheme, Windows11RoundsFacesAndFollowsTheFrame) {
  StyleScope style(NativeStyle());
  auto look = MakeLook<W11>();
  const CKTPColorSetStateToolbar& t = look->m_csToolbar;
  {
    Canvas canvas(40, 20);
    look->DrawStateBackground(canvas.DC(), CRect(2, 2, 38, 18), 1, 0, 1, 0, 0, ktpBarTypeNormal, ktpBarTop);
    EXPECT_EQ(canvas.At(2, 2), kPaper) << "the corner is round";
    EXPECT_EQ(canvas.At(20, 10), static_cast<COLORREF>(t.m_clrBackHighlight));
    EXPECT_EQ(canvas.At(20, 2), static_cast<COLORREF>(t.m_clrBorderHighlight));
  }
  for (BOOL bActive : {TRUE, FALSE}) {
    SCOPED_TRACE(bActive);
    Bar bar(ktpBarTypeNormal, ktpBarTop);
    bar.AddToRow(CRect(4, 4, 60, 26));
    CKTPControl* pExpand = bar.Add(CRect(62, 4, 72, 26));
    pExpand->SetID(KTP_ID_TOOLBAR_EXPAND);
    ActiveFrame frame(bActive);
    bar.Get()->SetCommandBars(frame.pCommandBars);
    Canvas canvas(80, 40);
    look->DrawBarFrame(canvas.DC(), bar.Get());
    const CRect rc = CKTPPaintManager::GetBarClientRect(bar.Get());
    EXPECT_EQ(canvas.At(30, rc.top), static_cast<COLORREF>(bActive ? t.m_clrActiveBorder : t.m_clrInactiveBorder));
    EXPECT_EQ(canvas.At(30, 15), static_cast<COLORREF>(bActive ? t.m_clrActiveBack : t.m_clrInactiveBack));
    EXPECT_TRUE(look->DrawControlBackgroundOverride(canvas.DC(), pExpand));
    EXPECT_EQ(canvas.At(67, 15), static_cast<COLORREF>(bActive ? t.m_clrActiveBack : t.m_clrInactiveBack));
    look->FillBarBackground(canvas.DC(), bar.Get());
    EXPECT_EQ(canvas.At(30, 15), bActive ? static_cast<COLORREF>(look->m_clrActiveBack)
                                         : static_cast<COLORREF>(look->m_clrInactiveBack));
    pExpand->m_bSelected = 1;
    look->DrawControlBackgroundOverride(canvas.DC(), pExpand);
    EXPECT_EQ(canvas.At(67, 15), static_cast<COLORREF>(t.m_clrBackHighlight));
    bar.Get()->SetCommandBars(nullptr);
  }
  {
    Bar toolbar(ktpBarTypeNormal, ktpBarTop), menu(ktpBarTypePopup, ktpBarPopup);
    EXPECT_EQ(look->GetBarBorderMargins(toolbar.Get()), CRect(8, 8, 6, 8));
    EXPECT_EQ(look->GetBarBorderMargins(menu.Get()), CRect(2, 2, 2, 2));
    CSize sz(0, 0);
    EXPECT_TRUE(look->GetPopupCornerEllipse(&sz));
    EXPECT_EQ(sz, CSize(8, 8));
    auto w10 = MakeLook<W10>();
    EXPECT_EQ(w10->GetBarBorderMargins(toolbar.Get()), CRect(2, 2, 2, 2));
    EXPECT_FALSE(w10->GetPopupCornerEllipse(&sz));
  }
}

// Around Windows 11's docked bars the dock bar shows their face, by the
// frame's activity, so that no seam runs beside a short bar.
TEST(NativeWindowsTheme, Windows11DockBarsTakeTheBarsFace) {
  StyleScope style(NativeStyle());
  auto look = MakeLook<W11>();
  CFrameWnd frame;
  frame.m_bAutoDelete = FALSE;
  ASSERT_TRUE(frame.Create(nullptr, L"frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr, nullptr, 0));
  {
    Held<CKTPCommandBars> owner(new CKTPCommandBars());
    owner->SetSite(&frame);
    ASSERT_TRUE(owner->EnsureDockBars());
    CKTPDockBar* pTop = owner->GetDockBar(ktpBarTop);
    ASSERT_NE(pTop, nullptr);
    pTop->SetWindowPos(nullptr, 0, 0, 300, 30, SWP_NOZORDER | SWP_NOACTIVATE);
    TestFrameHook hook;
    for (const auto& row : {std::make_pair(-1, look->m_csToolbar.m_clrInactiveBack.GetColor()),
                            std::make_pair(1, look->m_csToolbar.m_clrActiveBack.GetColor()),
                            std::make_pair(0, look->m_csToolbar.m_clrInactiveBack.GetColor())}) {
      SCOPED_TRACE(row.first);
      if (row.first >= 0) {
        hook.SetActive(row.first);
        owner->SetFrameHook(&hook);
      }
      Canvas canvas(300, 30);
      look->FillDockBar(canvas.DC(), pTop);
      EXPECT_EQ(canvas.At(150, 15), row.second);
      EXPECT_EQ(canvas.At(299, 29), row.second);
    }
    owner->SetFrameHook(nullptr);
  }
  frame.DestroyWindow();
}

// When Windows 11's frame turns inactive or active, its docked bars and dock
// bars are repainted (their faces follow the frame); under a look whose
// faces do not, the hook leaves them alone.
TEST(NativeWindowsTheme, Windows11BarsRepaintWhenTheFrameChangesActivity) {
  for (const int nTheme : {21, 12}) {
    SCOPED_TRACE(nTheme);
    CKTPPaintManager::SetTheme(nTheme);
    CFrameWnd frame;
    frame.m_bAutoDelete = FALSE;
    ASSERT_TRUE(frame.Create(nullptr, L"frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 300), nullptr, nullptr, 0));
    {
      Held<CKTPCommandBars> owner(new CKTPCommandBars());
      owner->SetSite(&frame);
      CKTPToolBar* pBar = owner->Add(L"Standard", 200);
      ASSERT_NE(pBar, nullptr);
      pBar->GetControls()->Add(ktpControlButton, 1000);
      ASSERT_TRUE(owner->EnableFrameTheme(TRUE));
      frame.ShowWindow(SW_SHOWNA);
      owner->RedrawCommandBars();
      owner->RunPendingFrameLayout();
      frame.RecalcLayout();
      ASSERT_TRUE(::IsWindow(pBar->GetSafeHwnd()));
      CKTPDockBar* pTop = owner->GetDockBar(ktpBarTop);
      ASSERT_NE(pTop, nullptr);
      for (const BOOL bActive : {FALSE, TRUE}) {
        frame.UpdateWindow();
        ::RedrawWindow(frame.m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        ::ValidateRect(pBar->GetSafeHwnd(), nullptr);
        ::ValidateRect(pTop->GetSafeHwnd(), nullptr);
        // The frame hook hears the activity change as the frame does.
        frame.SendMessage(WM_NCACTIVATE, bActive, 0);
        EXPECT_EQ(::GetUpdateRect(pBar->GetSafeHwnd(), nullptr, FALSE) != FALSE, nTheme == 21) << bActive;
        EXPECT_EQ(::GetUpdateRect(pTop->GetSafeHwnd(), nullptr, FALSE) != FALSE, nTheme == 21) << bActive;
      }
      owner->EnableFrameTheme(FALSE);
    }
    frame.DestroyWindow();
  }
  CKTPPaintManager::SetTheme(0);
}
