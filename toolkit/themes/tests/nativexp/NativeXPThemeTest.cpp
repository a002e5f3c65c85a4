// The visual-style look drawn into 32-bit DIBs and read back by pixel: its
// tool-bar faces, menu parts, grippers, separators and small buttons against
// the same parts drawn straight through the style, the rebar background
// running on across bars docked side by side, the default look's drawing
// whenever the program is not themed, a tool bar and a menu drawn whole, and
// the menu colours that follow the system's version and flat-menu setting.
// The style's answers that Wine cannot vary (not themed, flat menus, the
// system's version) come from stand-ins put into the look's wrappers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/testkit/testkit.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlEdit.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/docking/KTPDockBar.h"
#include "toolkit/commandbars/paint/KTPCommandBarsOffice2000Theme.h"
#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"
#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/common/system/KTPSystemVersion.h"
#include "toolkit/common/system/KTPWinThemeWrapper.h"
#include "toolkit/themes/nativexp/KTPCommandBarsNativeXPTheme.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsCanvas.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsTestParts.h"

namespace {

// Paper no look paints with: every pixel that still has it was left alone.
constexpr COLORREF kPaper = RGB(1, 254, 3);

// The command bars' canvas on the paper above; pictures go to this
// look's scratch folder.
class Canvas : public commandbars_test::Canvas {
 public:
  Canvas(int w, int h) : commandbars_test::Canvas(w, h, kPaper) {}
  using commandbars_test::Canvas::Save;
  void Save(LPCWSTR lpszName, int nScale) { Save(L"themes_nativexp", lpszName, nScale); }
};

// A bar that can be a child window of another.
class CTestBar : public CKTPCommandBar {
 public:
  BOOL CreateChild(CWnd* pParent, CRect rc) {
    return CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, rc, pParent, 0);
  }
};

// A hidden top-level window to hold child windows.
class CSite : public CWnd {
 public:
  ~CSite() override {
    if (GetSafeHwnd()) DestroyWindow();
  }
  BOOL CreateSite() {
    return CreateEx(0, AfxRegisterWndClass(0), L"site", WS_OVERLAPPED, 0, 0, 400, 200, nullptr, nullptr);
  }
};

template <class T>
void ReleaseLook(T* p) {
  p->InternalRelease();
}
using NativeLook = std::unique_ptr<CKTPCommandBarsNativeXPTheme, void (*)(CKTPCommandBarsNativeXPTheme*)>;
using DefaultLook = std::unique_ptr<CKTPCommandBarsOffice2000Theme, void (*)(CKTPCommandBarsOffice2000Theme*)>;

BOOL WINAPI ProbeNotThemed() { return FALSE; }
BOOL WINAPI ProbeSysBoolFalse(HTHEME, int) { return FALSE; }
BOOL WINAPI ProbeSysBoolTrue(HTHEME, int) { return TRUE; }
BOOL WINAPI ProbeSpiFails(UINT, UINT, PVOID, UINT) { return FALSE; }
BOOL WINAPI ProbeSpiFlat(UINT nAction, UINT, PVOID pv, UINT) {
  if (nAction != SPI_GETFLATMENU || !pv) return FALSE;
  *static_cast<BOOL*>(pv) = TRUE;
  return TRUE;
}

template <class F>
FARPROC Proc(F f) {
  return reinterpret_cast<FARPROC>(f);
}

// The visual-style look, metrics refreshed; with bThemed FALSE every class
// it opens answers that the program is not themed (the rest of the style
// library stays real).
NativeLook MakeNativeLook(BOOL bThemed = TRUE, const std::function<void(CKTPCommandBarsNativeXPTheme*)>& seams = {}) {
  auto* p = new CKTPCommandBarsNativeXPTheme();
  if (!bThemed) {
    for (int i = 0; i < CKTPCommandBarsNativeXPTheme::kThemeClasses; ++i) {
      CKTPWinThemeWrapper* pTheme = p->GetThemeWrapper(static_cast<CKTPCommandBarsNativeXPTheme::ThemeClass>(i));
      pTheme->CreatePrivateTable();
      pTheme->SetTableEntry(CKTPWinThemeWrapper::kIsAppThemed, Proc(&ProbeNotThemed));
    }
  }
  if (seams) seams(p);
  p->RefreshMetrics();
  return {p, &ReleaseLook<CKTPCommandBarsNativeXPTheme>};
}

DefaultLook MakeDefaultLook() {
  auto* p = new CKTPCommandBarsOffice2000Theme();
  p->RefreshMetrics();
  return {p, &ReleaseLook<CKTPCommandBarsOffice2000Theme>};
}

// A visual-style class opened straight through the wrapper, as the system
// draws it for any program.
class Part {
 public:
  explicit Part(LPCWSTR lpszClass) { m_theme.OpenThemeData(nullptr, lpszClass); }
  BOOL Ready() { return m_theme.IsAppThemeReady(); }
  void Draw(CDC* pDC, int nPart, int nState, CRect rc, const CRect* pClip = nullptr) {
    m_theme.DrawThemeBackground(pDC->GetSafeHdc(), nPart, nState, &rc, pClip);
  }

 private:
  CKTPWinThemeWrapper m_theme{TRUE};
};

// A control that can stand open (as one whose popup shows).
class CTestControl : public CKTPControl {
 public:
  BOOL m_bOpen = FALSE;
  BOOL GetPopuped() const override { return m_bOpen; }
};

// A bar without a window (one can be given) and the controls it owns, which
// can stand open.
class Bar : public commandbars_test::WindowlessBar {
 public:
  Bar(int nType, int nPosition) : WindowlessBar(nType, nPosition, new CTestBar()) {}
  template <class T = CTestControl>
  T* Add(int nType, CRect rc, int nStyle = ktpButtonIcon) {
    return WindowlessBar::Add<T>(nType, rc, nStyle);
  }
  // A control of nType in the bar's own collection (which holds it), laid
  // out at rc.
  CKTPControl* AddToRow(int nType, CRect rc, int nStyle) {
    CKTPControl* pControl = Get()->GetControls()->Add(nType, 100 + Get()->GetControlCount());
    pControl->SetStyle(nStyle);
    pControl->SetRect(rc);
    pControl->SetRowRect(rc);
    return pControl;
  }
  // Gives the bar a window of rc inside pParent (its client rectangle is
  // then the bar's).
  BOOL Window(CWnd* pParent, CRect rc) { return static_cast<CTestBar*>(Get())->CreateChild(pParent, rc); }
};

struct ButtonState {
  int nSelected;
  int nPressed;
  int nChecked;
  BOOL bEnabled;
  BOOL bPopuped;
};

void Apply(CKTPControl* pControl, const ButtonState& s) {
  pControl->m_bSelected = s.nSelected;
  pControl->m_bPressed = s.nPressed;
  pControl->SetChecked(s.nChecked);
  pControl->SetEnabled(s.bEnabled);
  if (auto* pOpen = dynamic_cast<CTestControl*>(pControl)) pOpen->m_bOpen = s.bPopuped;
}

}  // namespace

// A tool-bar button in each state is the tool bar's button part, pixel for
// pixel, as the style draws it into a bitmap of its own.
TEST(NativeXPTheme, ToolBarButtonIsTheStylesButtonPart) {
  Part toolBar(L"TOOLBAR");
  ASSERT_TRUE(toolBar.Ready()) << "the prefix runs a visual style";
  auto look = MakeNativeLook();
  struct Row {
    const char* name;
    ButtonState state;
    int nPart;  // 1 button, 3 split button (with its drop-down part)
    int nState;
    int nDropState;
  };
  const Row rows[] = {
      {"resting", {0, 0, 0, TRUE, FALSE}, 1, 1, 0},
      {"hot", {1, 0, 0, TRUE, FALSE}, 1, 2, 0},
      {"pressed", {1, 1, 0, TRUE, FALSE}, 1, 3, 0},
      {"pressed by keyboard", {0, 2, 0, TRUE, FALSE}, 1, 3, 0},
      {"checked", {0, 0, 1, TRUE, FALSE}, 1, 5, 0},
      {"checked and hot", {1, 0, 1, TRUE, FALSE}, 1, 6, 0},
      {"indeterminate", {0, 0, 2, TRUE, FALSE}, 1, 1, 0},
      {"disabled", {1, 0, 0, FALSE, FALSE}, 1, 4, 0},
      {"disabled and checked", {0, 0, 1, FALSE, FALSE}, 1, 3, 0},
      {"open popup button", {0, 0, 0, TRUE, TRUE}, 1, 3, 0},
      {"split button, hot", {1, 0, 0, TRUE, FALSE}, 3, 2, 2},
      {"split button, pressed", {1, 1, 0, TRUE, FALSE}, 3, 3, 3},
      {"split button, open", {0, 0, 0, TRUE, TRUE}, 3, 2, 3},
  };
  Canvas sheet(4 * 60, 4 * 36);
  int nSheet = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Bar bar(ktpBarTypeNormal, ktpBarTop);
    const CRect rc(8, 6, 8 + (row.nPart == 3 ? 40 : 24), 28);
    CTestControl* pControl =
        bar.Add(row.nPart == 3 ? ktpControlSplitButtonPopup : ktpControlButton, rc, ktpButtonIcon);
    Apply(pControl, row.state);

    Canvas drawn(60, 36), expected(60, 36);
    if (row.nPart == 3) {
      look->DrawSplitButtonBackground(drawn.DC(), pControl, rc);
      toolBar.Draw(expected.DC(), 3, row.nState, CRect(rc.left, rc.top, rc.right - 12, rc.bottom));
      toolBar.Draw(expected.DC(), 4, row.nDropState, CRect(rc.right - 12, rc.top, rc.right, rc.bottom));
    } else {
      look->DrawControlBackground(drawn.DC(), pControl);
      toolBar.Draw(expected.DC(), 1, row.nState, rc);
    }
    const CPoint pt = drawn.FirstDifference(expected);
    EXPECT_EQ(pt, CPoint(-1, -1)) << "first difference at " << pt.x << "," << pt.y;
    ::BitBlt(sheet.DC()->m_hDC, (nSheet % 4) * 60, (nSheet / 4) * 36, 60, 36, drawn.DC()->m_hDC, 0, 0, SRCCOPY);
    ++nSheet;
  }
  // Hot and pressed differ from each other and from the resting face: the
  // comparison above would pass on nothing drawn at all otherwise.
  Canvas hot(40, 30), pressed(40, 30), resting(40, 30);
  look->DrawStateBackground(hot.DC(), CRect(4, 4, 28, 26), TRUE, FALSE, TRUE, FALSE, FALSE, ktpBarTypeNormal, 0);
  look->DrawStateBackground(pressed.DC(), CRect(4, 4, 28, 26), TRUE, TRUE, TRUE, FALSE, FALSE, ktpBarTypeNormal, 0);
  look->DrawStateBackground(resting.DC(), CRect(4, 4, 28, 26), FALSE, FALSE, TRUE, FALSE, FALSE, ktpBarTypeNormal, 0);
  EXPECT_GT(hot.Ink(), 0);
  EXPECT_NE(hot.FirstDifference(pressed), CPoint(-1, -1));
  EXPECT_NE(hot.FirstDifference(resting), CPoint(-1, -1));
  sheet.Save(L"toolbar_buttons.png", 3);
}

namespace {

// A rebar background that names each pixel's column within the rectangle
// the look asked for: red and green carry x - left, so a picture that runs
// on across bars shows red + 256 green equal to the column of the dock bar.
HRESULT WINAPI ProbeRamp(HTHEME, HDC hDC, int nPart, int, const RECT* pRect, const RECT* pClip) {
  if (nPart != 0) return S_OK;
  CRect rc(*pRect);
  if (pClip) rc.IntersectRect(&rc, pClip);
  for (int x = rc.left; x < rc.right; ++x) {
    const int n = x - pRect->left;
    CDC::FromHandle(hDC)->FillSolidRect(CRect(x, rc.top, x + 1, rc.bottom), RGB(n & 0xFF, n >> 8, 0x40));
  }
  return S_OK;
}

// The dock bar along the top of a site with bars docked in two rows.
struct TopDock {
  CSite site;
  CKTPDockBar dockBar;
  const CRect rcDock{0, 0, 360, 60};
  const CRect rcBars[3] = {CRect(0, 0, 170, 28), CRect(172, 0, 340, 28), CRect(0, 30, 220, 58)};
  std::vector<std::unique_ptr<Bar>> bars;

  BOOL Create() {
    if (!site.CreateSite() || !dockBar.Create(&site, CBRS_ALIGN_TOP, AFX_IDW_DOCKBAR_TOP)) return FALSE;
    dockBar.MoveWindow(rcDock, FALSE);
    for (const CRect& rc : rcBars) {
      bars.push_back(std::make_unique<Bar>(ktpBarTypeNormal, ktpBarTop));
      if (!bars.back()->Window(&dockBar, rc)) return FALSE;
    }
    return TRUE;
  }
  // The dock bar's fill and each bar's frame at its place, in one picture.
  void Draw(CKTPCommandBarsNativeXPTheme* pLook, Canvas& canvas) {
    pLook->FillDockBar(canvas.DC(), &dockBar);
    for (size_t i = 0; i < bars.size(); ++i) {
      const CPoint ptOld = canvas.DC()->SetViewportOrg(rcBars[i].TopLeft());
      pLook->DrawBarFrame(canvas.DC(), bars[i]->Get());
      canvas.DC()->SetViewportOrg(ptOld);
    }
  }
  // Whether (x, y) lies on a bar's band edge.
  BOOL OnEdge(int x, int y) const {
    for (const CRect& rc : rcBars)
      if (rc.PtInRect(CPoint(x, y)) && (x == rc.left || x == rc.right - 1 || y == rc.top || y == rc.bottom - 1))
        return TRUE;
    return FALSE;
  }
  ~TopDock() {
    bars.clear();
    if (dockBar.GetSafeHwnd()) dockBar.DestroyWindow();
  }
};

}  // namespace

// Bars docked side by side in the top dock bar, and the dock bar around
// them, show one rebar background: drawn into one picture at their places
// they equal the style's rebar background drawn once over the whole dock
// bar, with each bar's band on top; and a background that varies along the
// bar runs on across the bars instead of starting again in each.
TEST(NativeXPTheme, RebarBackgroundRunsOnAcrossBarsDockedAtTheTop) {
  Part rebar(L"REBAR");
  ASSERT_TRUE(rebar.Ready());
  TopDock dock;
  ASSERT_TRUE(dock.Create());
  const int w = dock.rcDock.Width(), h = dock.rcDock.Height();

  auto look = MakeNativeLook();
  Canvas drawn(w, h);
  dock.Draw(look.get(), drawn);
  Canvas expected(w, h);
  rebar.Draw(expected.DC(), 0, 0, dock.rcDock);
  CKTPWinThemeWrapper probe(TRUE);
  probe.OpenThemeData(nullptr, L"REBAR");
  COLORREF clrEdgeShadow = look->GetIndexedColor(COLOR_BTNSHADOW);
  COLORREF clrEdgeLight = look->GetIndexedColor(COLOR_BTNHIGHLIGHT);
  probe.GetThemeColor(3, 0, 3806, &clrEdgeShadow);
  probe.GetThemeColor(3, 0, 3805, &clrEdgeLight);
  for (const CRect& rc : dock.rcBars) {
    rebar.Draw(expected.DC(), 3, 0, rc);
    // The bars are not flat: their band edges frame them.
    expected.DC()->Draw3dRect(rc, clrEdgeLight, clrEdgeShadow);
  }
  drawn.Save(L"rebar_docked_bars.png", 2);
  const CPoint pt = drawn.FirstDifference(expected);
  EXPECT_EQ(pt, CPoint(-1, -1)) << "first difference at " << pt.x << "," << pt.y;
  EXPECT_EQ(drawn.Ink(), w * h) << "the whole dock bar is painted";

  // The same with a background that names its columns.
  auto ramp = MakeNativeLook(TRUE, [](CKTPCommandBarsNativeXPTheme* p) {
    CKTPWinThemeWrapper* pRebar = p->GetThemeWrapper(CKTPCommandBarsNativeXPTheme::kRebar);
    pRebar->CreatePrivateTable();
    pRebar->SetTableEntry(CKTPWinThemeWrapper::kDrawThemeBackground, Proc(&ProbeRamp));
  });
  Canvas named(w, h);
  dock.Draw(ramp.get(), named);
  named.Save(L"rebar_columns.png", 2);
  int nChecked = 0;
  for (int y : {5, 14, 29, 44, 59})
    for (int x = 0; x < w; ++x) {
      if (dock.OnEdge(x, y)) continue;
      const COLORREF clr = named.At(x, y);
      ASSERT_EQ(GetRValue(clr) + 256 * GetGValue(clr), x) << "at " << x << "," << y;
      ++nChecked;
    }
  EXPECT_GT(nChecked, 4 * w);
}

namespace {

// One drawing operation, run on a look into a canvas.
struct Operation {
  const char* name;
  std::function<void(CKTPCommandBarsOffice2000Theme*, CDC*)> draw;
};

}  // namespace

// With the program not themed, every operation the look overrides draws
// what the default look draws, pixel for pixel.
TEST(NativeXPTheme, NotThemedDrawsAsTheDefaultLook) {
  auto native = MakeNativeLook(FALSE);
  auto classic = MakeDefaultLook();
  ASSERT_FALSE(native->GetThemeWrapper(CKTPCommandBarsNativeXPTheme::kToolBar)->IsAppThemed());

  CSite site;
  ASSERT_TRUE(site.CreateSite());
  Bar toolBar(ktpBarTypeNormal, ktpBarTop);
  ASSERT_TRUE(toolBar.Window(&site, CRect(0, 0, 150, 60)));
  CKTPControl* pButton = toolBar.Add(ktpControlButton, CRect(10, 6, 34, 28));
  CKTPControl* pSecond = toolBar.Add(ktpControlButton, CRect(44, 6, 68, 28));
  pSecond->SetBeginGroup(TRUE);
  CKTPControl* pSplit = toolBar.Add(ktpControlSplitButtonPopup, CRect(74, 6, 114, 28));
  CKTPControl* pMdi = toolBar.Add(ktpControlButton, CRect(120, 8, 136, 24));
  pMdi->SetID(9152);
  pMdi->SetParameter(L"2");
  auto* pEdit = toolBar.Add<CKTPControlEdit>(ktpControlEdit, CRect(8, 32, 108, 54));
  pEdit->SetShowSpinButtons(TRUE);

  Bar leftBar(ktpBarTypeNormal, ktpBarLeft);
  ASSERT_TRUE(leftBar.Window(&site, CRect(0, 0, 30, 80)));
  leftBar.Add(ktpControlButton, CRect(4, 20, 26, 44));
  CKTPControl* pLeftSecond = leftBar.Add(ktpControlButton, CRect(4, 48, 26, 72));
  pLeftSecond->SetBeginGroup(TRUE);
  Bar floating(ktpBarTypeNormal, ktpBarFloating);
  ASSERT_TRUE(floating.Window(&site, CRect(0, 0, 150, 60)));
  floating.Get()->SetTitle(L"Format");
  floating.Add(ktpControlButton, CRect(6, 26, 30, 48));
  Bar popup(ktpBarTypePopup, ktpBarPopup);
  ASSERT_TRUE(popup.Window(&site, CRect(0, 0, 150, 62)));
  CKTPControl* pRow = popup.Add(ktpControlButton, CRect(3, 3, 140, 25), ktpButtonCaption);
  CKTPControl* pSecondRow = popup.Add(ktpControlButton, CRect(3, 35, 140, 57), ktpButtonCaption);
  pSecondRow->SetBeginGroup(TRUE);
  Bar menuBar(ktpBarTypeMenuBar, ktpBarTop);
  ASSERT_TRUE(menuBar.Window(&site, CRect(0, 0, 150, 24)));
  CKTPControl* pTitle = menuBar.Add(ktpControlPopup, CRect(4, 2, 44, 22), ktpButtonCaption);

  auto stateFace = [](ButtonState s, int nBarType, int nPosition) {
    return [=](CKTPCommandBarsOffice2000Theme* p, CDC* pDC) {
      p->DrawStateBackground(pDC, CRect(10, 6, 40, 28), s.nSelected, s.nPressed, s.bEnabled, s.nChecked,
                             s.bPopuped, nBarType, nPosition);
    };
  };
  const Operation operations[] = {
      {"hot button", stateFace({1, 0, 0, TRUE, FALSE}, ktpBarTypeNormal, ktpBarTop)},
      {"pressed button", stateFace({1, 1, 0, TRUE, FALSE}, ktpBarTypeNormal, ktpBarTop)},
      {"checked button", stateFace({0, 0, 1, TRUE, FALSE}, ktpBarTypeNormal, ktpBarTop)},
      {"disabled checked button", stateFace({0, 0, 1, FALSE, FALSE}, ktpBarTypeNormal, ktpBarTop)},
      {"open popup button", stateFace({0, 0, 0, TRUE, TRUE}, ktpBarTypeNormal, ktpBarTop)},
      {"selected menu row", stateFace({1, 0, 0, TRUE, FALSE}, ktpBarTypePopup, ktpBarPopup)},
      {"hot split button",
       [&](CKTPCommandBarsOffice2000Theme* p, CDC* pDC) {
         Apply(pSplit, {1, 0, 0, TRUE, FALSE});
         p->DrawSplitButtonBackground(pDC, pSplit, pSplit->GetRect());
       }},
      {"whole control, hot",
       [&](CKTPCommandBarsOffice2000Theme* p, CDC* pDC) {
         Apply(pButton, {1, 0, 0, TRUE, FALSE});
         p->DrawControl(pDC, pButton, TRUE);
       }},
      {"open menu title",
       [&](CKTPCommandBarsOffice2000Theme* p, CDC* pDC) {
         Apply(pTitle, {1, 0, 0, TRUE, TRUE});
         p->DrawControlBackground(pDC, pTitle);
         pDC->FillSolidRect(60, 2, 8, 8, p->GetControlTextColor(pTitle));
       }},
      {"docked bar frame", [&](CKTPCommandBarsOffice2000Theme* p, CDC* pDC) { p->DrawBarFrame(pDC, toolBar.Get()); }},
      {"docked bar background",
       [&](CKTPCommandBarsOffice2000Theme* p, CDC* pDC) { p->FillBarBackground(pDC, toolBar.Get()); }},
      {"floating bar frame",
       [&](CKTPCommandBarsOffice2000Theme* p, CDC* pDC) { p->DrawBarFrame(pDC, floating.Get()); }},
      {"menu frame", [&](CKTPCommandBarsOffice2000Theme* p, CDC* pDC) { p->DrawBarFrame(pDC, popup.Get()); }},
      {"gripper, top",
       [&](CKTPCommandBarsOffice2000Theme* p, CDC* pDC) { p->DrawBarGripper(pDC, toolBar.Get(), TRUE); }},
      {"gripper, left",
       [&](CKTPCommandBarsOffice2000Theme* p, CDC* pDC) { p->DrawBarGripper(pDC, leftBar.Get(), TRUE); }},
      {"floating caption",
       [&](CKTPCommandBarsOffice2000Theme* p, CDC* pDC) { p->DrawBarGripper(pDC, floating.Get(), TRUE); }},
      {"separator, top",
       [&](CKTPCommandBarsOffice2000Theme* p, CDC* pDC) { p->DrawBarSeparator(pDC, toolBar.Get(), pSecond, TRUE); }},
      {"separator, left",
       [&](CKTPCommandBarsOffice2000Theme* p, CDC* pDC) {
         p->DrawBarSeparator(pDC, leftBar.Get(), pLeftSecond, TRUE);
       }},
      {"separator, menu",
       [&](CKTPCommandBarsOffice2000Theme* p, CDC* pDC) { p->DrawBarSeparator(pDC, popup.Get(), pSecondRow, TRUE); }},
      {"edit frame", [&](CKTPCommandBarsOffice2000Theme* p, CDC* pDC) {
         p->DrawEditFrame(pDC, CRect(8, 32, 108, 54), TRUE, TRUE);
       }},
      {"combo button, hot",
       [&](CKTPCommandBarsOffice2000Theme* p, CDC* pDC) {
         p->DrawComboDropDownButton(pDC, CRect(90, 32, 108, 54), TRUE, TRUE, FALSE);
       }},
      {"combo button, dropped",
       [&](CKTPCommandBarsOffice2000Theme* p, CDC* pDC) {
         p->DrawComboDropDownButton(pDC, CRect(90, 32, 108, 54), TRUE, TRUE, TRUE);
       }},
      {"spin buttons, up pressed",
       [&](CKTPCommandBarsOffice2000Theme* p, CDC* pDC) {
         pEdit->m_bSelected = CKTPControlEdit::ktpStateSpinUp;
         pEdit->m_bPressed = CKTPControlEdit::ktpStateSpinUp;
         p->DrawSpinButtons(pDC, pEdit);
       }},
      {"MDI restore button",
       [&](CKTPCommandBarsOffice2000Theme* p, CDC* pDC) { p->DrawMDIButtonGlyph(pDC, pMdi); }},
      {"menu icon strip",
       [&](CKTPCommandBarsOffice2000Theme* p, CDC* pDC) { p->FillPopupIconStrip(pDC, 3, 3, 24, 50, FALSE); }},
      {"caption hide button, hot",
       [&](CKTPCommandBarsOffice2000Theme* p, CDC* pDC) {
         Apply(pMdi, {1, 0, 0, TRUE, FALSE});
         p->DrawSpecialButton(pDC, 2, pMdi, floating.Get(), TRUE, nullptr);
       }},
  };
  Canvas sheet(4 * 160, 7 * 80);
  int nSheet = 0;
  for (const Operation& op : operations) {
    SCOPED_TRACE(op.name);
    Canvas drawn(160, 80), expected(160, 80);
    op.draw(native.get(), drawn.DC());
    op.draw(classic.get(), expected.DC());
    const CPoint pt = drawn.FirstDifference(expected);
    EXPECT_EQ(pt, CPoint(-1, -1)) << "first difference at " << pt.x << "," << pt.y;
    ::BitBlt(sheet.DC()->m_hDC, (nSheet % 4) * 160, (nSheet / 4) * 80, 160, 80, drawn.DC()->m_hDC, 0, 0, SRCCOPY);
    ++nSheet;
  }
  sheet.Save(L"not_themed.png", 2);

  // Measures too: the same sizes as the default look's.
  EXPECT_EQ(native->DrawBarGripper(nullptr, toolBar.Get(), FALSE), classic->DrawBarGripper(nullptr, toolBar.Get(), FALSE));
  EXPECT_EQ(native->GetPopupIconStripWidth(popup.Get()), classic->GetPopupIconStripWidth(popup.Get()));
  CRect rcNative(40, 10, 80, 30), rcClassic = rcNative;
  native->AdjustPopupExcludeRect(rcNative, pRow, FALSE);
  classic->AdjustPopupExcludeRect(rcClassic, pRow, FALSE);
  EXPECT_EQ(rcNative, rcClassic);
}

// Themed, the look's bars, menus and small buttons are the style's own
// parts, pixel for pixel, where each operation places them.
TEST(NativeXPTheme, BarsAndMenusAreTheStylesParts) {
  Part toolBarPart(L"TOOLBAR"), rebarPart(L"REBAR"), menuPart(L"MENU"), windowPart(L"WINDOW"), comboPart(L"COMBOBOX"),
      spinPart(L"SPIN");
  ASSERT_TRUE(menuPart.Ready() && windowPart.Ready() && comboPart.Ready() && spinPart.Ready());
  auto look = MakeNativeLook();
  ASSERT_TRUE(look->GetThemeWrapper(CKTPCommandBarsNativeXPTheme::kMenu)->IsAppThemeReady());

  CSite site;
  ASSERT_TRUE(site.CreateSite());
  Bar toolBar(ktpBarTypeNormal, ktpBarTop);
  ASSERT_TRUE(toolBar.Window(&site, CRect(0, 0, 150, 60)));
  CKTPControl* pSecond = toolBar.Add(ktpControlButton, CRect(44, 6, 68, 28));
  CKTPControl* pMdi = toolBar.Add(ktpControlButton, CRect(120, 8, 136, 24));
  auto* pEdit = toolBar.Add<CKTPControlEdit>(ktpControlEdit, CRect(8, 32, 108, 54));
  pEdit->SetShowSpinButtons(TRUE);
  Bar leftBar(ktpBarTypeNormal, ktpBarLeft);
  ASSERT_TRUE(leftBar.Window(&site, CRect(0, 0, 30, 80)));
  CKTPControl* pLeftSecond = leftBar.Add(ktpControlButton, CRect(4, 48, 26, 72));
  Bar floating(ktpBarTypeNormal, ktpBarFloating);
  ASSERT_TRUE(floating.Window(&site, CRect(0, 0, 150, 60)));
  Bar popup(ktpBarTypePopup, ktpBarPopup);
  ASSERT_TRUE(popup.Window(&site, CRect(0, 0, 150, 62)));
  CKTPControl* pSecondRow = popup.Add(ktpControlButton, CRect(3, 35, 140, 57), ktpButtonCaption);
  const int nStrip = look->GetPopupIconStripWidth(popup.Get());

  using Draw = std::function<void(CDC*)>;
  struct Row {
    const char* name;
    Draw drawn;
    Draw expected;
  };
  const Row rows[] = {
      {"menu frame", [&](CDC* pDC) { look->DrawBarFrame(pDC, popup.Get()); },
       [&](CDC* pDC) {
         menuPart.Draw(pDC, 10, 0, CRect(0, 0, 150, 62));
         menuPart.Draw(pDC, 9, 0, CRect(3, 3, 147, 59));
       }},
      {"selected menu row",
       [&](CDC* pDC) {
         look->DrawStateBackground(pDC, CRect(3, 3, 140, 25), TRUE, FALSE, TRUE, FALSE, FALSE, ktpBarTypePopup,
                                   ktpBarPopup);
       },
       [&](CDC* pDC) { menuPart.Draw(pDC, 14, 2, CRect(3, 3, 140, 25)); }},
      {"menu icon strip", [&](CDC* pDC) { look->FillPopupIconStrip(pDC, 3, 3, nStrip, 56, FALSE); },
       [&](CDC* pDC) { menuPart.Draw(pDC, 13, 0, CRect(3, 3, 3 + nStrip, 59)); }},
      {"menu separator", [&](CDC* pDC) { look->DrawBarSeparator(pDC, popup.Get(), pSecondRow, TRUE); },
       [&](CDC* pDC) { menuPart.Draw(pDC, 15, 0, CRect(3 + nStrip, 27, 140, 33)); }},
      {"tool-bar separator", [&](CDC* pDC) { look->DrawBarSeparator(pDC, toolBar.Get(), pSecond, TRUE); },
       [&](CDC* pDC) { toolBarPart.Draw(pDC, 5, 0, CRect(38, 6, 44, 28)); }},
      {"separator on a bar docked left",
       [&](CDC* pDC) { look->DrawBarSeparator(pDC, leftBar.Get(), pLeftSecond, TRUE); },
       [&](CDC* pDC) { toolBarPart.Draw(pDC, 6, 0, CRect(4, 42, 26, 48)); }},
      {"gripper, top", [&](CDC* pDC) { look->DrawBarGripper(pDC, toolBar.Get(), TRUE); },
       [&](CDC* pDC) { rebarPart.Draw(pDC, 1, 1, CRect(2, 0, 8, 60)); }},
      {"gripper, left", [&](CDC* pDC) { look->DrawBarGripper(pDC, leftBar.Get(), TRUE); },
       [&](CDC* pDC) { rebarPart.Draw(pDC, 2, 1, CRect(0, 2, 30, 8)); }},
      {"floating frame", [&](CDC* pDC) { look->DrawBarFrame(pDC, floating.Get()); },
       [&](CDC* pDC) {
         pDC->FillSolidRect(CRect(0, 0, 150, 60), look->GetIndexedColor(COLOR_3DFACE));
         toolBarPart.Draw(pDC, 0, 0, CRect(0, 0, 150, 60));
         windowPart.Draw(pDC, 10, 1, CRect(0, 0, 3, 60));
         windowPart.Draw(pDC, 11, 1, CRect(147, 0, 150, 60));
         windowPart.Draw(pDC, 12, 1, CRect(0, 57, 150, 60));
       }},
      {"MDI close button, hot",
       [&](CDC* pDC) {
         Apply(pMdi, {1, 0, 0, TRUE, FALSE});
         look->DrawMDIButtonGlyph(pDC, pMdi);
       },
       [&](CDC* pDC) { windowPart.Draw(pDC, 20, 2, CRect(120, 8, 136, 24)); }},
      {"MDI restore button, pressed",
       [&](CDC* pDC) {
         pMdi->SetID(9152);
         Apply(pMdi, {1, 1, 0, TRUE, FALSE});
         look->DrawMDIButtonGlyph(pDC, pMdi);
       },
       [&](CDC* pDC) { windowPart.Draw(pDC, 22, 3, CRect(120, 8, 136, 24)); }},
      {"MDI minimise button, disabled",
       [&](CDC* pDC) {
         pMdi->SetID(9153);
         Apply(pMdi, {0, 0, 0, FALSE, FALSE});
         look->DrawMDIButtonGlyph(pDC, pMdi);
       },
       [&](CDC* pDC) { windowPart.Draw(pDC, 16, 4, CRect(120, 8, 136, 24)); }},
      {"combo button, dropped",
       [&](CDC* pDC) { look->DrawComboDropDownButton(pDC, CRect(90, 32, 108, 54), TRUE, TRUE, TRUE); },
       [&](CDC* pDC) { comboPart.Draw(pDC, 1, 3, CRect(88, 33, 107, 53)); }},
      {"spin buttons, down hot",
       [&](CDC* pDC) {
         pEdit->m_bSelected = CKTPControlEdit::ktpStateSpinDown;
         pEdit->m_bPressed = 0;
         look->DrawSpinButtons(pDC, pEdit);
       },
       [&](CDC* pDC) {
         const CRect rc = pEdit->GetSpinButtonsRect();
         const int m = (rc.top + rc.bottom) / 2;
         spinPart.Draw(pDC, 1, 1, CRect(rc.left, rc.top, rc.right, m));
         spinPart.Draw(pDC, 2, 2, CRect(rc.left, m, rc.right, rc.bottom));
       }},
  };
  Canvas sheet(4 * 160, 4 * 80);
  int nSheet = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Canvas drawn(160, 80), expected(160, 80);
    row.drawn(drawn.DC());
    row.expected(expected.DC());
    EXPECT_GT(expected.Ink(), 0) << "the style draws the part";
    const CPoint pt = drawn.FirstDifference(expected);
    EXPECT_EQ(pt, CPoint(-1, -1)) << "first difference at " << pt.x << "," << pt.y;
    ::BitBlt(sheet.DC()->m_hDC, (nSheet % 4) * 160, (nSheet / 4) * 80, 160, 80, drawn.DC()->m_hDC, 0, 0, SRCCOPY);
    ++nSheet;
  }
  sheet.Save(L"themed_parts.png", 2);

  // The measures the style's gutter and grippers take.
  EXPECT_EQ(look->DrawBarGripper(nullptr, toolBar.Get(), FALSE), CSize(8, 0));
  EXPECT_EQ(look->DrawBarGripper(nullptr, leftBar.Get(), FALSE), CSize(0, 8));
  EXPECT_EQ(nStrip, MakeDefaultLook()->GetPopupIconStripWidth(popup.Get()) + 3);
  CRect rcExclude(40, 10, 80, 30);
  look->AdjustPopupExcludeRect(rcExclude, pSecondRow, FALSE);
  EXPECT_EQ(rcExclude, CRect(43, 7, 77, 33));
}

// A tool bar and a menu drawn whole, as their windows paint them: left in
// the scratch folder to look at, with the hot button and the selected row
// checked against the style's own parts.
TEST(NativeXPTheme, ToolBarAndMenuDrawnWhole) {
  Part toolBarPart(L"TOOLBAR"), menuPart(L"MENU");
  ASSERT_TRUE(toolBarPart.Ready() && menuPart.Ready());
  auto look = MakeNativeLook();
  CSite site;
  ASSERT_TRUE(site.CreateSite());

  Bar toolBar(ktpBarTypeNormal, ktpBarTop);
  ASSERT_TRUE(toolBar.Window(&site, CRect(0, 0, 240, 30)));
  toolBar.Get()->SetPaintManager(look.get());
  toolBar.Get()->SetShowGripper(TRUE);
  struct Button {
    LPCWSTR lpszCaption;
    CRect rc;
    ButtonState state;
    BOOL bGroup;
  };
  const Button buttons[] = {
      {L"New", CRect(10, 3, 50, 27), {0, 0, 0, TRUE, FALSE}, FALSE},
      {L"Open", CRect(50, 3, 94, 27), {1, 0, 0, TRUE, FALSE}, FALSE},
      {L"Bold", CRect(100, 3, 140, 27), {0, 0, 1, TRUE, FALSE}, TRUE},
      {L"Cut", CRect(140, 3, 176, 27), {1, 1, 0, TRUE, FALSE}, FALSE},
      {L"Undo", CRect(176, 3, 220, 27), {0, 0, 0, FALSE, FALSE}, FALSE},
  };
  for (const Button& b : buttons) {
    CKTPControl* pControl = toolBar.AddToRow(ktpControlButton, b.rc, ktpButtonCaption);
    pControl->SetCaption(b.lpszCaption);
    pControl->SetBeginGroup(b.bGroup);
    Apply(pControl, b.state);
  }
  Canvas bars(240, 30);
  toolBar.Get()->DrawCommandBar(bars.DC(), CRect(0, 0, 240, 30));
  bars.Save(L"toolbar_whole.png", 3);
  // The part blends into what lies below it: the bar's own background.
  Canvas hot(240, 30);
  look->DrawBarFrame(hot.DC(), toolBar.Get());
  toolBarPart.Draw(hot.DC(), 1, 2, buttons[1].rc);
  for (const CPoint pt : {buttons[1].rc.TopLeft(), CPoint(buttons[1].rc.left, 15), CPoint(buttons[1].rc.right - 1, 15),
                          CPoint(buttons[1].rc.right - 1, buttons[1].rc.bottom - 1)})
    EXPECT_EQ(bars.At(pt.x, pt.y), hot.At(pt.x, pt.y)) << "at " << pt.x << "," << pt.y;

  Bar menu(ktpBarTypePopup, ktpBarPopup);
  ASSERT_TRUE(menu.Window(&site, CRect(0, 0, 160, 106)));
  menu.Get()->SetPaintManager(look.get());
  menu.Get()->SetShowGripper(TRUE);
  struct Item {
    LPCWSTR lpszCaption;
    CRect rc;
    ButtonState state;
    BOOL bGroup;
  };
  const Item items[] = {
      {L"&Open...", CRect(3, 3, 157, 25), {0, 0, 0, TRUE, FALSE}, FALSE},
      {L"&Save", CRect(3, 25, 157, 47), {1, 0, 0, TRUE, FALSE}, FALSE},
      {L"Word &wrap", CRect(3, 55, 157, 77), {0, 0, 1, TRUE, FALSE}, TRUE},
      {L"E&xit", CRect(3, 77, 157, 99), {0, 0, 0, FALSE, FALSE}, FALSE},
  };
  for (const Item& item : items) {
    CKTPControl* pControl = menu.AddToRow(ktpControlButton, item.rc, ktpButtonCaption);
    pControl->SetCaption(item.lpszCaption);
    pControl->SetBeginGroup(item.bGroup);
    Apply(pControl, item.state);
  }
  Canvas menuCanvas(160, 106);
  menu.Get()->DrawCommandBar(menuCanvas.DC(), CRect(0, 0, 160, 106));
  menuCanvas.Save(L"menu_whole.png", 3);
  Canvas selected(160, 106);
  look->DrawBarFrame(selected.DC(), menu.Get());
  look->DrawBarGripper(selected.DC(), menu.Get(), TRUE);
  menuPart.Draw(selected.DC(), 14, 2, items[1].rc);
  const CRect& rcRow = items[1].rc;
  for (const CPoint pt : {rcRow.TopLeft(), CPoint(rcRow.left, 36), CPoint(rcRow.right - 1, 36),
                          CPoint(rcRow.right - 1, rcRow.bottom - 1)})
    EXPECT_EQ(menuCanvas.At(pt.x, pt.y), selected.At(pt.x, pt.y)) << "at " << pt.x << "," << pt.y;

  toolBar.Get()->SetPaintManager(nullptr);
  menu.Get()->SetPaintManager(nullptr);
}

// The newest system shows a selected menu row's text in the selection's
// text colour; earlier ones, and checked rows, keep the menu's text colour.
TEST(NativeXPTheme, SelectedMenuRowTextFollowsTheSystemVersion) {
  auto versionOf = [](DWORD dwBuild) {
    OSVERSIONINFOEXW record{};
    record.dwOSVersionInfoSize = sizeof(record);
    record.dwMajorVersion = 10;
    record.dwMinorVersion = 0;
    record.dwBuildNumber = dwBuild;
    record.dwPlatformId = VER_PLATFORM_WIN32_NT;
    return std::make_unique<CKTPSystemVersion>(record);
  };
  auto win10 = versionOf(19045);
  auto win11 = versionOf(22631);
  ASSERT_FALSE(win10->IsWin11OrGreater());
  ASSERT_TRUE(win11->IsWin11OrGreater());
  auto look = MakeNativeLook();
  const COLORREF clrMenuText = look->GetIndexedColor(COLOR_MENUTEXT);
  const COLORREF clrHighlightText = look->GetIndexedColor(COLOR_HIGHLIGHTTEXT);
  ASSERT_NE(clrMenuText, clrHighlightText);
  struct Row {
    const char* name;
    CKTPSystemVersion* pVersion;
    BOOL bSelected;
    BOOL bChecked;
    BOOL bEnabled;
    int nExpected;
  };
  const Row rows[] = {
      {"selected, newest system", win11.get(), TRUE, FALSE, TRUE, COLOR_HIGHLIGHTTEXT},
      {"selected, earlier system", win10.get(), TRUE, FALSE, TRUE, COLOR_MENUTEXT},
      {"selected and checked, newest system", win11.get(), TRUE, TRUE, TRUE, COLOR_MENUTEXT},
      {"not selected, newest system", win11.get(), FALSE, FALSE, TRUE, COLOR_MENUTEXT},
      {"disabled, newest system", win11.get(), TRUE, FALSE, FALSE, COLOR_GRAYTEXT},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    look->SetSystemVersion(row.pVersion);
    EXPECT_EQ(look->GetStateTextColor(row.bSelected, FALSE, row.bEnabled, row.bChecked, FALSE, ktpBarTypePopup,
                                      ktpBarPopup),
              look->GetIndexedColor(row.nExpected));
  }
  look->SetSystemVersion(nullptr);
}

namespace {

// The system's colours, with the menu highlight told apart from the
// selection colour (the prefix's scheme may give both one value).
COLORREF DistinctMenuHighlight(int nIndex) {
  if (nIndex == COLOR_MENUHILIGHT) return RGB(11, 22, 33);
  if (nIndex == COLOR_HIGHLIGHT) return RGB(44, 55, 66);
  return ::GetSysColor(nIndex);
}

}  // namespace

// Where neither the system nor the style reports flat menus, the menu
// highlight takes the selection colour; otherwise it keeps its own.
TEST(NativeXPTheme, WithoutFlatMenusMenuHighlightIsTheSelectionColour) {
  KTPColorManager()->SetSystemColorSource(&DistinctMenuHighlight);
  struct Row {
    const char* name;
    BOOL(WINAPI* pfnSpi)(UINT, UINT, PVOID, UINT);
    BOOL(WINAPI* pfnSysBool)(HTHEME, int);
    BOOL bFlat;
    COLORREF clrMenuHighlight;
  };
  const Row rows[] = {
      {"setting unreadable, style not flat", &ProbeSpiFails, &ProbeSysBoolFalse, FALSE, RGB(44, 55, 66)},
      {"setting unreadable, style flat", &ProbeSpiFails, &ProbeSysBoolTrue, TRUE, RGB(11, 22, 33)},
      {"flat menus set", &ProbeSpiFlat, &ProbeSysBoolFalse, TRUE, RGB(11, 22, 33)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto look = MakeNativeLook(TRUE, [&](CKTPCommandBarsNativeXPTheme* p) {
      p->m_pfnSystemParametersInfo = row.pfnSpi;
      CKTPWinThemeWrapper* pRebar = p->GetThemeWrapper(CKTPCommandBarsNativeXPTheme::kRebar);
      pRebar->CreatePrivateTable();
      pRebar->SetTableEntry(CKTPWinThemeWrapper::kGetThemeSysBool, Proc(row.pfnSysBool));
    });
    EXPECT_EQ(look->IsFlatMenus(), row.bFlat);
    EXPECT_EQ(look->GetIndexedColor(COLOR_MENUHILIGHT), row.clrMenuHighlight);
    EXPECT_EQ(look->GetIndexedColor(COLOR_HIGHLIGHT), RGB(44, 55, 66));
  }
  KTPColorManager()->SetSystemColorSource(nullptr);
  KTPRefreshColors(FALSE);
}

// With flat menus an open or hot menu title of the menu bar is a plain
// block of the selection colour with the selection's text colour, as the
// system's flat menu bars show it; without them it is a tool-bar button.
TEST(NativeXPTheme, MenuBarTitleHighlightsFlatWithFlatMenus) {
  Part toolBarPart(L"TOOLBAR");
  ASSERT_TRUE(toolBarPart.Ready());
  struct Row {
    const char* name;
    BOOL bFlat;
    ButtonState state;
    int nTextColor;  // colour-table entry of the title's text
    int nPartState;  // the tool-bar button state drawn instead, 0: the fill
  };
  const Row rows[] = {
      {"flat menus, open", TRUE, {1, 0, 0, TRUE, TRUE}, COLOR_HIGHLIGHTTEXT, 0},
      {"flat menus, hot", TRUE, {1, 0, 0, TRUE, FALSE}, COLOR_HIGHLIGHTTEXT, 0},
      {"flat menus, resting", TRUE, {0, 0, 0, TRUE, FALSE}, COLOR_MENUTEXT, -1},
      {"3D menus, open", FALSE, {0, 0, 0, TRUE, TRUE}, COLOR_MENUTEXT, 3},
  };
  CSite site;
  ASSERT_TRUE(site.CreateSite());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto look = MakeNativeLook(TRUE, [&](CKTPCommandBarsNativeXPTheme* p) {
      p->m_pfnSystemParametersInfo = row.bFlat ? &ProbeSpiFlat : &ProbeSpiFails;
      CKTPWinThemeWrapper* pRebar = p->GetThemeWrapper(CKTPCommandBarsNativeXPTheme::kRebar);
      pRebar->CreatePrivateTable();
      pRebar->SetTableEntry(CKTPWinThemeWrapper::kGetThemeSysBool, Proc(&ProbeSysBoolFalse));
    });
    ASSERT_EQ(look->IsFlatMenus(), row.bFlat);
    Bar menuBar(ktpBarTypeMenuBar, ktpBarTop);
    ASSERT_TRUE(menuBar.Window(&site, CRect(0, 0, 150, 24)));
    const CRect rc(4, 2, 44, 22);
    CKTPControl* pTitle = menuBar.Add(ktpControlPopup, rc, ktpButtonCaption);
    Apply(pTitle, row.state);
    Canvas drawn(60, 30), expected(60, 30);
    look->DrawControlBackground(drawn.DC(), pTitle);
    if (row.nPartState == 0)
      expected.DC()->FillSolidRect(rc, look->GetIndexedColor(COLOR_HIGHLIGHT));
    else if (row.nPartState > 0)
      toolBarPart.Draw(expected.DC(), 1, row.nPartState, rc);
    const CPoint pt = drawn.FirstDifference(expected);
    EXPECT_EQ(pt, CPoint(-1, -1)) << "first difference at " << pt.x << "," << pt.y;
    EXPECT_EQ(look->GetControlTextColor(pTitle), look->GetIndexedColor(row.nTextColor));
  }
}

// The factory makes this look for id 3.
TEST(NativeXPTheme, FactoryMakesTheLookForItsId) {
  CKTPPaintManager* p = CKTPPaintManager::CreateTheme(3);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CKTPCommandBarsNativeXPTheme)));
  EXPECT_EQ(p->GetThemeStyleValue(), 3);
  p->InternalRelease();
}
