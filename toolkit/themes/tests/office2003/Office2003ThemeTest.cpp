// The gradient look, read back by pixel from 32-bit DIBs: the stock colour
// sets chosen through the system-theme setting, the dock gradient running
// across the window (bars side by side continue it), the tool-bar face at
// its ends, the shaded disc, raised gripper dots, etched separators and
// their sizes, and menus keeping the flat rectangles under a stock set.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/frame/FrameWnd.h"
#include "tests/testkit/testkit.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/docking/KTPDockBar.h"
#include "toolkit/commandbars/docking/KTPDockContext.h"
#include "toolkit/commandbars/paint/KTPMessageBarPaintManager.h"
#include "toolkit/commandbars/paint/KTPStatusBarPaintManager.h"
#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/themes/office2003/KTPCommandBarsOffice2003Theme.h"
#include "toolkit/themes/parts/KTPMessageBarThemes.h"
#include "toolkit/themes/parts/KTPStatusBarThemes.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsCanvas.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/themes/office2003/KTPDockGradientCache.h"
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
  void Save(LPCWSTR lpszName, int nScale) { Save(L"office2003_theme", lpszName, nScale); }
};

struct ReleaseTarget {
  void operator()(CCmdTarget* p) const {
    if (p) p->InternalRelease();
  }
};
template <class T>
using Held = std::unique_ptr<T, ReleaseTarget>;

// A look of the test's own (not the current one) with one stock set
// chosen through the system-theme setting.
Held<CKTPCommandBarsOffice2003Theme> MakeLook(int nSystemTheme) {
  Held<CKTPCommandBarsOffice2003Theme> look(new CKTPCommandBarsOffice2003Theme());
  look->SetSystemThemeSetting(nSystemTheme);
  look->RefreshMetrics();
  return look;
}

// The largest difference of one channel.
int Distance(COLORREF a, COLORREF b) {
  return std::max({std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                   std::abs(GetBValue(a) - GetBValue(b))});
}

// A bar without a window and the controls of its collection.
class Bar {
 public:
  Bar(int nType, int nPosition) : m_p(new CKTPCommandBar()) {
    m_p->SetType(nType);
    m_p->m_barPosition = nPosition;
  }
  ~Bar() { m_p->InternalRelease(); }
  // A button of the bar's own collection (which holds it), laid out at rc
  // in the row rcRow.
  CKTPControl* Add(CRect rc, CRect rcRow, BOOL bWrap = FALSE) {
    CKTPControl* pControl = m_p->GetControls()->Add(ktpControlButton, ++m_nId);
    pControl->SetRect(rc);
    pControl->SetRowRect(rcRow);
    pControl->SetWrap(bWrap);
    return pControl;
  }
  CKTPCommandBar* Get() const { return m_p; }

 private:
  CKTPCommandBar* m_p;
  int m_nId = 100;
};

using commandbars_test::MakeSquareIcon;

constexpr int kThickness = 26;

// A tool bar of fixed measures along and across its row.
class CFixedBar : public CKTPToolBar {
 public:
  int m_nLength = 100;
  // Whole-bar redraws: the bar's picture made anew, not its cache shown.
  int m_nWholeRedraws = 0;
  void Redraw(LPCRECT lpRect, BOOL bAnimate) override {
    if (!lpRect) ++m_nWholeRedraws;
    CKTPToolBar::Redraw(lpRect, bAnimate);
  }
  CSize CalcDockingLayout(int /*nLength*/, DWORD dwMode, int nWidth) override {
    const int nAcross = nWidth > 0 ? nWidth : kThickness;
    return (dwMode & LM_VERTDOCK) ? CSize(nAcross, m_nLength) : CSize(m_nLength, nAcross);
  }
};

// Bars of some builds come without a dock context of their own: one is
// lent then and taken back before the bar goes.
template <class TBar>
void LendContext(TBar* pBar, CKTPDockContext* pContext) {
  if constexpr (std::is_pointer_v<decltype(pBar->m_pDockContext)>) pBar->m_pDockContext = pContext;
}

// A window's rectangle in its parent's client coordinates.
CRect InParent(HWND hWnd) {
  CRect rc;
  ::GetWindowRect(hWnd, &rc);
  ::MapWindowPoints(nullptr, ::GetParent(hWnd), reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

// A frame 800 pixels wide (wider than half the screen, so the dock gradient
// ends at its right edge) with two bars side by side along its top.
class DockedBars : public ::testing::Test {
 protected:
  void SetUp() override {
    m_frame.m_bAutoDelete = FALSE;
    ASSERT_TRUE(m_frame.Create(nullptr, L"frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 300), nullptr, nullptr,
                               m_bRightToLeft ? WS_EX_LAYOUTRTL : 0));
    CRect rcWindow, rcClient;
    m_frame.GetWindowRect(&rcWindow);
    m_frame.GetClientRect(&rcClient);
    m_frame.SetWindowPos(nullptr, 0, 0, 800 + rcWindow.Width() - rcClient.Width(),
                         300 + rcWindow.Height() - rcClient.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(m_view.CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &m_frame,
                                AFX_IDW_PANE_FIRST));
    m_owner.reset(new CKTPCommandBars);
    m_owner->SetSite(&m_frame);
    ASSERT_TRUE(m_owner->EnsureDockBars());
    m_pTop = m_owner->GetDockBar(ktpBarTop);
    m_pA = MakeBar(L"A", 160);
    m_pB = MakeBar(L"B", 220);
    DropAt(m_pA, 100);
    DropAt(m_pB, 400);
    ASSERT_EQ(m_pA->GetDockBar(), m_pTop);
    ASSERT_EQ(m_pB->GetDockBar(), m_pTop);
    ASSERT_EQ(InParent(m_pA->GetSafeHwnd()).top, InParent(m_pB->GetSafeHwnd()).top) << "one row";
  }
  void TearDown() override {
    m_owner.reset();
    for (auto& lent : m_lent) LendContext(lent.first, static_cast<CKTPDockContext*>(nullptr));
    m_held.clear();
    m_lent.clear();
    if (m_view.GetSafeHwnd()) m_view.DestroyWindow();
    if (m_frame.GetSafeHwnd()) m_frame.DestroyWindow();
  }
  CFixedBar* MakeBar(LPCWSTR lpszTitle, int nLength) {
    auto* pBar = new CFixedBar;
    pBar->m_strTitle = lpszTitle;
    pBar->m_nLength = nLength;
    pBar->m_dwFlags = 0x3F;
    m_owner->AddToolBar(pBar);
    m_held.emplace_back(pBar);
    if (!pBar->GetDockContext()) {
      m_lent.emplace_back(pBar, std::make_unique<CKTPDockContext>(pBar));
      LendContext(pBar, m_lent.back().second.get());
    }
    return pBar;
  }
  void DropAt(CKTPToolBar* pBar, int nAlong) {
    CRect rc(nAlong - 30, 0, nAlong + 30, kThickness);
    ::MapWindowPoints(m_pTop->m_hWnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    ASSERT_TRUE(m_owner->DockCommandBar(pBar, rc, m_pTop));
  }
  // The dock bar as FillDockBar paints it.
  std::unique_ptr<Canvas> PaintDock(CKTPCommandBarsOffice2003Theme* pLook) {
    CRect rc;
    m_pTop->GetClientRect(&rc);
    auto canvas = std::make_unique<Canvas>(rc.Width(), rc.Height());
    pLook->FillDockBar(canvas->DC(), m_pTop);
    return canvas;
  }
  // A bar's frame as DrawBarFrame paints it, in the bar's own coordinates.
  std::unique_ptr<Canvas> PaintBar(CKTPCommandBarsOffice2003Theme* pLook, CKTPToolBar* pBar) {
    CRect rc;
    pBar->GetClientRect(&rc);
    auto canvas = std::make_unique<Canvas>(rc.Width(), rc.Height());
    pLook->DrawBarFrame(canvas->DC(), pBar);
    return canvas;
  }
  // Where the bar's client origin lies in the dock bar's client area.
  void CheckOneGradientAcrossTheBars(LPCWSTR lpszPicture);
  CPoint Offset(CKTPToolBar* pBar) {
    CPoint pt(0, 0);
    ::MapWindowPoints(pBar->GetSafeHwnd(), m_pTop->GetSafeHwnd(), &pt, 1);
    return pt;
  }

  BOOL m_bRightToLeft = FALSE;
  CFrameWnd m_frame;
  CWnd m_view;
  Held<CKTPCommandBars> m_owner;
  std::vector<Held<CKTPToolBar>> m_held;
  std::vector<std::pair<CKTPToolBar*, std::unique_ptr<CKTPDockContext>>> m_lent;
  CKTPDockBar* m_pTop = nullptr;
  CFixedBar* m_pA = nullptr;
  CFixedBar* m_pB = nullptr;
};

}  // namespace

// --- Colours. ---

TEST(Office2003Theme, TheSystemThemeSettingChoosesTheStockColourSet) {
  // One key value of each set (tool-bar face light end, gripper colour 38,
  // the dock gradient's light end) and whether the look calls the scheme
  // fixed.
  struct Row {
    const char* name;
    int nSetting;
    BOOL bFixed;
    COLORREF clrToolBarLight, clr38, clrDockLight;
  };
  const Row rows[] = {
      {"blue", 1, TRUE, 0xFEECDD, 0x764127, 0xF5BE9E},
      {"olive", 2, TRUE, 0xDEF7F4, 0x335E51, 0xA7D9D9},
      {"silver", 3, TRUE, 0xFFF9F9, 0x755454, 0xE5D7D7},
      {"scheme 4 is blue", 4, TRUE, 0xFEECDD, 0x764127, 0xF5BE9E},
      {"scheme 5 is blue", 5, TRUE, 0xFEECDD, 0x764127, 0xF5BE9E},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto look = MakeLook(row.nSetting);
    EXPECT_EQ(look->m_bFixedScheme, row.bFixed);
    EXPECT_EQ(look->m_grcToolBar.clrLight.GetColor(), row.clrToolBarLight);
    EXPECT_EQ(look->GetIndexedColor(38), row.clr38);
    EXPECT_EQ(look->m_grcDock.clrLight.GetColor(), row.clrDockLight);
    // Under a stock set the disabled greys are fixed and the floating
    // frame takes the caption colour.
    EXPECT_EQ(look->GetIndexedColor(58), static_cast<COLORREF>(0x8D8D8D));
    EXPECT_EQ(look->GetIndexedColor(61), look->m_clrFloatingCaptionBack.GetColor());
    // The menu's icon column is the tool-bar face.
    EXPECT_EQ(look->m_grcIconColumn.clrDark.GetColor(), look->m_grcToolBar.clrDark.GetColor());
    EXPECT_EQ(look->m_grcIconColumn.fGradientFactor, look->m_grcToolBar.fGradientFactor);
  }

  // Any other scheme: every colour from the system's.
  auto look = MakeLook(0);
  EXPECT_FALSE(look->m_bFixedScheme);
  const COLORREF clrFace = look->GetIndexedColor(COLOR_3DFACE);
  const COLORREF clrWindow = look->GetIndexedColor(COLOR_WINDOW);
  EXPECT_EQ(look->m_grcToolBar.clrDark.GetColor(), clrFace);
  EXPECT_EQ(look->m_grcToolBar.clrLight.GetColor(), CKTPColorManager::MixColors(clrFace, clrWindow, 205));
  EXPECT_EQ(look->m_grcDock.clrLight.GetColor(), clrFace);
  EXPECT_EQ(look->m_grcDock.clrDark.GetColor(), CKTPColorManager::MixColors(clrFace, clrWindow, 205));
  EXPECT_EQ(look->m_clrToolBarShadow.GetColor(), look->GetIndexedColor(30));
  EXPECT_EQ(look->m_clrFloatingCaptionBack.GetColor(), look->GetIndexedColor(COLOR_BTNSHADOW));
}

TEST(Office2003Theme, TheLookIsThemeTwoWithItsOwnStatusAndMessageBarPainters) {
  Held<CKTPPaintManager> look(CKTPPaintManager::CreateTheme(2));
  ASSERT_TRUE(look->IsKindOf(RUNTIME_CLASS(CKTPCommandBarsOffice2003Theme)));
  EXPECT_EQ(look->GetThemeStyleValue(), 2);
  ASSERT_NE(look->GetStatusBarPaintManager(), nullptr);
  EXPECT_TRUE(look->GetStatusBarPaintManager()->IsKindOf(RUNTIME_CLASS(CKTPStatusBarThemeOffice2003)));
  ASSERT_NE(look->GetMessageBarPaintManager(), nullptr);
  EXPECT_TRUE(look->GetMessageBarPaintManager()->IsKindOf(RUNTIME_CLASS(CKTPMessageBarThemeOffice2003)));
  EXPECT_TRUE(look->m_bUseStatusBarTheme);
  // Hot icons are not raised over a shadow in this look.
  EXPECT_FALSE(look->GetImageStyleFlags()[0]);
  EXPECT_FALSE(look->GetImageStyleFlags()[2]);

  // The small parts' sizes: borders of horizontal docked bars, the tear-off
  // strip, the dialog bar's caption strip.
  auto* pLook = static_cast<CKTPCommandBarsOffice2003Theme*>(look.get());
  pLook->RefreshMetrics();
  Bar top(ktpBarTypeNormal, ktpBarTop);
  Bar left(ktpBarTypeNormal, ktpBarLeft);
  EXPECT_EQ(pLook->GetBarBorderMargins(top.Get()), CRect(4, 2, 2, 2));
  EXPECT_EQ(pLook->GetBarBorderMargins(left.Get()), CRect(2, 2, 2, 2));
  EXPECT_EQ(pLook->DrawTearOffHandle(nullptr, CRect(0, 0, 100, 9), FALSE, FALSE), CSize(0, 9));
  EXPECT_EQ(pLook->DrawDialogBarGripper(nullptr, top.Get(), FALSE),
            CSize(8, std::max(25, pLook->GetPopupItemHeight() + 6)));
}

// --- The dock gradient and the tool-bar face. ---

// A frame laid out right to left: the dock bar and its bars are mirrored
// alike, and the bars still continue the dock bar's one gradient.
class DockedBarsRightToLeft : public DockedBars {
 public:
  DockedBarsRightToLeft() { m_bRightToLeft = TRUE; }
};

void DockedBars::CheckOneGradientAcrossTheBars(LPCWSTR lpszPicture) {
  auto look = MakeLook(1);
  const COLORREF clrLight = look->m_grcDock.clrLight.GetColor();
  const COLORREF clrDark = look->m_grcDock.clrDark.GetColor();
  auto dock = PaintDock(look.get());
  ASSERT_EQ(dock->Width(), 800);
  const int y = dock->Height() / 2;
  // Light at the window's left edge, dark at its right, not per bar.
  EXPECT_EQ(dock->At(0, y), clrLight);
  EXPECT_LE(Distance(dock->At(799, y), clrDark), 1);
  EXPECT_LE(Distance(dock->At(400, y), CKTPColorManager::MixColors(clrLight, clrDark, 50)), 2);

  // Flat bars show the dock bar's very pixels: one gradient through both.
  for (CFixedBar* pBar : {m_pA, m_pB}) pBar->m_dwFlags |= 0x80;
  int nCompared = 0;
  for (CFixedBar* pBar : {m_pA, m_pB}) {
    SCOPED_TRACE(pBar == m_pA ? "bar A" : "bar B");
    auto bar = PaintBar(look.get(), pBar);
    const CPoint ptOffset = Offset(pBar);
    EXPECT_GT(ptOffset.x, 0);
    int nDiffering = 0;
    for (int yy = 0; yy < bar->Height(); ++yy)
      for (int x = 0; x < bar->Width(); ++x, ++nCompared)
        nDiffering += bar->At(x, yy) != dock->At(x + ptOffset.x, yy + ptOffset.y);
    EXPECT_EQ(nDiffering, 0);
  }
  EXPECT_GT(nCompared, 0);

  // Docked tool bars: the dock gradient shows in their first three columns,
  // the face runs from light under its top edge to dark above the shadow.
  for (CFixedBar* pBar : {m_pA, m_pB}) pBar->m_dwFlags &= ~0x80;
  Canvas sheet(800, 2 * dock->Height() + 4);
  ::BitBlt(sheet.DC()->m_hDC, 0, 0, 800, dock->Height(), dock->DC()->m_hDC, 0, 0, SRCCOPY);
  ::BitBlt(sheet.DC()->m_hDC, 0, dock->Height() + 4, 800, dock->Height(), dock->DC()->m_hDC, 0, 0, SRCCOPY);
  for (CFixedBar* pBar : {m_pA, m_pB}) {
    SCOPED_TRACE(pBar == m_pA ? "bar A" : "bar B");
    auto bar = PaintBar(look.get(), pBar);
    const CPoint ptOffset = Offset(pBar);
    const int h = bar->Height();
    for (int x = 0; x < 3; ++x) EXPECT_EQ(bar->At(x, h / 2), dock->At(x + ptOffset.x, h / 2 + ptOffset.y));
    // Rounded corners: the dock shows through them too.
    EXPECT_EQ(bar->At(bar->Width() - 1, h - 1), dock->At(ptOffset.x + bar->Width() - 1, ptOffset.y + h - 1));
    EXPECT_EQ(bar->At(10, 1), look->m_grcToolBar.clrLight.GetColor());
    EXPECT_LE(Distance(bar->At(10, h - 2), look->m_grcToolBar.clrDark.GetColor()), 8);
    EXPECT_EQ(bar->At(10, h - 1), look->m_clrToolBarShadow.GetColor());
    ::BitBlt(sheet.DC()->m_hDC, ptOffset.x, dock->Height() + 4 + ptOffset.y, bar->Width(), h, bar->DC()->m_hDC, 0, 0,
             SRCCOPY);
  }
  sheet.Save(lpszPicture, 2);}

TEST_F(DockedBars, TheDockGradientRunsAcrossTheWindowAndBarsSideBySideContinueIt) {
  CheckOneGradientAcrossTheBars(L"dock_gradient.png");
}

TEST_F(DockedBarsRightToLeft, TheBarsContinueTheMirroredDockGradient) {
  ASSERT_TRUE(m_pTop->GetExStyle() & WS_EX_LAYOUTRTL);
  CheckOneGradientAcrossTheBars(L"dock_gradient_rtl.png");
}

// Along the sides the face turns: a left-docked bar's face runs left to
// right under three rows of the dock background; the right dock bar sits at
// the gradient's dark end and is filled with that colour.
TEST_F(DockedBars, SideDockedBarsTurnTheFaceAndTheRightEdgeIsDark) {
  auto look = MakeLook(3);
  CFixedBar* pC = MakeBar(L"C", 120);
  ASSERT_TRUE(m_owner->DockCommandBar(pC, ktpBarLeft));
  CRect rc;
  pC->GetClientRect(&rc);
  ASSERT_EQ(rc.Width(), kThickness);
  Canvas bar(rc.Width(), rc.Height());
  look->DrawBarFrame(bar.DC(), pC);
  const int w = rc.Width();
  // The left dock bar lies at the light end of the window's gradient.
  EXPECT_LE(Distance(bar.At(w / 2, 1), look->m_grcDock.clrLight.GetColor()), 3);
  EXPECT_EQ(bar.At(1, 10), look->m_grcToolBar.clrLight.GetColor());
  EXPECT_LE(Distance(bar.At(w - 2, 10), look->m_grcToolBar.clrDark.GetColor()), 12);
  EXPECT_EQ(bar.At(w - 1, 10), look->m_clrToolBarShadow.GetColor());
  bar.Save(L"left_bar.png", 4);

  CKTPDockBar* pRight = m_owner->GetDockBar(ktpBarRight);
  ASSERT_TRUE(m_owner->DockCommandBar(MakeBar(L"D", 120), ktpBarRight));
  CRect rcRight;
  pRight->GetClientRect(&rcRight);
  ASSERT_FALSE(rcRight.IsRectEmpty());
  Canvas right(rcRight.Width(), rcRight.Height());
  look->FillDockBar(right.DC(), pRight);
  EXPECT_EQ(right.At(0, 0), look->m_grcDock.clrDark.GetColor());
  EXPECT_EQ(right.At(rcRight.Width() - 1, rcRight.Height() - 1), look->m_grcDock.clrDark.GetColor());
}

// The gradient is sized by the dock bar's width: a new width repaints the
// dock bar and makes every bar's picture anew, even for bars that neither
// move nor resize.
TEST_F(DockedBars, ANewDockWidthRepaintsTheBarsOverIt) {
  m_frame.ShowWindow(SW_SHOWNOACTIVATE);
  m_frame.UpdateWindow();
  ASSERT_FALSE(::GetUpdateRect(m_pTop->GetSafeHwnd(), nullptr, FALSE));
  const int nA = m_pA->m_nWholeRedraws, nB = m_pB->m_nWholeRedraws;
  const CRect rcA = InParent(m_pA->GetSafeHwnd());
  CRect rcWindow;
  m_frame.GetWindowRect(&rcWindow);
  m_frame.SetWindowPos(nullptr, 0, 0, rcWindow.Width() + 200, rcWindow.Height(),
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_EQ(InParent(m_pA->GetSafeHwnd()), rcA) << "the bar stayed where it was";
  EXPECT_TRUE(::GetUpdateRect(m_pTop->GetSafeHwnd(), nullptr, FALSE));
  EXPECT_GT(m_pA->m_nWholeRedraws, nA);
  EXPECT_GT(m_pB->m_nWholeRedraws, nB);
}

TEST(Office2003Theme, AFloatingGradientBarRunsItsFaceInBandsPerRow) {
  auto look = MakeLook(1);
  Bar bar(ktpBarTypeNormal, ktpBarFloating);
  bar.Get()->m_dwFlags = 0x0F;
  bar.Add(CRect(4, 24, 28, 46), CRect(4, 24, 120, 46));
  bar.Add(CRect(4, 50, 28, 72), CRect(4, 50, 120, 72), TRUE);
  Canvas canvas(124, 78);
  look->DrawBarFrame(canvas.DC(), bar.Get());
  const COLORREF clrFrame = look->GetIndexedColor(61);
  EXPECT_EQ(canvas.At(0, 40), clrFrame);
  EXPECT_EQ(canvas.At(1, 40), clrFrame);
  EXPECT_EQ(canvas.At(2, 2), clrFrame);
  // A new band starts light at the top of the second row.
  EXPECT_EQ(canvas.At(60, 50), look->m_grcToolBar.clrLight.GetColor());
  EXPECT_GT(Distance(canvas.At(60, 49), look->m_grcToolBar.clrLight.GetColor()), 8);
  canvas.Save(L"floating.png", 4);
}

// --- The disc image. ---

TEST(Office2003Theme, TheDiscIsShadedFromTheDiscGradientWithTransparentCorners) {
  auto look = MakeLook(2);
  ASSERT_EQ(look->m_ilDisc.GetImageCount(), 1);
  Canvas canvas(16, 16);
  ASSERT_TRUE(look->m_ilDisc.Draw(canvas.DC(), 0, CPoint(0, 0), ILD_TRANSPARENT));
  for (CPoint pt : {CPoint(0, 0), CPoint(15, 0), CPoint(0, 15), CPoint(15, 15), CPoint(2, 1)})
    EXPECT_EQ(canvas.At(pt.x, pt.y), kPaper) << pt.x << "," << pt.y;
  const COLORREF clrLight = look->m_grcDisc.clrLight.GetColor();
  const COLORREF clrDark = look->m_grcDisc.clrDark.GetColor();
  auto shade = [&](int v) {
    auto channel = [v](int d, int l) { return d - v * (d - l) / 255; };
    return RGB(channel(GetRValue(clrDark), GetRValue(clrLight)), channel(GetGValue(clrDark), GetGValue(clrLight)),
               channel(GetBValue(clrDark), GetBValue(clrLight)));
  };
  // (column, row, shade): light at the top left, dark at the bottom right.
  struct Point {
    int x, y, v;
  };
  for (const Point& p : {Point{0, 4, 252}, Point{8, 15, 0}, Point{7, 7, 180}, Point{4, 14, 36}, Point{1, 3, 234}})
    EXPECT_EQ(canvas.At(p.x, p.y), shade(p.v)) << p.x << "," << p.y;
  canvas.Save(L"disc.png", 16);
}

// --- Grippers and separators. ---

TEST(Office2003Theme, GripperDotsAreRaisedByALightDot) {
  auto look = MakeLook(1);
  const COLORREF clrDot = look->GetIndexedColor(38);
  const COLORREF clrLight = look->GetIndexedColor(COLOR_WINDOW);
  Bar top(ktpBarTypeNormal, ktpBarTop);
  top.Add(CRect(10, 2, 34, 24), CRect(10, 2, 100, 24));
  Bar left(ktpBarTypeNormal, ktpBarLeft);
  left.Add(CRect(2, 12, 24, 36), CRect(2, 12, 24, 100));
  EXPECT_EQ(look->DrawBarGripper(nullptr, top.Get(), FALSE), CSize(6, 0));
  EXPECT_EQ(look->DrawBarGripper(nullptr, left.Get(), FALSE), CSize(0, 9));

  Canvas canvas(40, 40);
  EXPECT_EQ(look->DrawBarGripper(canvas.DC(), top.Get(), TRUE), CSize(0, 0));
  // Dots every four pixels from (6, 5): the dark dot, its light one showing
  // below and to the right.
  for (int y = 5; y < 26 - 7; y += 4) {
    EXPECT_EQ(canvas.At(6, y), clrDot) << y;
    EXPECT_EQ(canvas.At(7, y + 1), clrDot) << y;
    EXPECT_EQ(canvas.At(8, y + 2), clrLight) << y;
    EXPECT_EQ(canvas.At(6, y + 2), kPaper) << y;
  }
  EXPECT_EQ(canvas.At(6, 21), kPaper);
  canvas.Save(L"gripper_top.png", 8);

  Canvas vertical(40, 40);
  look->DrawBarGripper(vertical.DC(), left.Get(), TRUE);
  EXPECT_EQ(vertical.At(4, 6), clrDot);
  EXPECT_EQ(vertical.At(6, 8), clrLight);
  EXPECT_EQ(vertical.At(8, 6), clrDot);

  // Without the light dot, only the dark ones.
  look->m_bPlainGripper = TRUE;
  Canvas plain(40, 40);
  look->DrawBarGripper(plain.DC(), top.Get(), TRUE);
  EXPECT_EQ(plain.At(6, 5), clrDot);
  EXPECT_EQ(plain.At(8, 7), kPaper);
}

TEST(Office2003Theme, SeparatorsAreEtchedAndSizedByBar) {
  auto look = MakeLook(1);
  const COLORREF clrDark = look->GetIndexedColor(39);
  const COLORREF clrLight = look->GetIndexedColor(COLOR_BTNHIGHLIGHT);
  struct Row {
    const char* name;
    int nPosition;
    BOOL bWrap;
    CSize szMeasured;
    CPoint ptDark;   // on the dark line
    CPoint ptLight;  // on the light line beside it
    CPoint ptEnd;    // past the dark line's end (inset): untouched
  };
  // A control at (40, 10)-(64, 32) in a row (4, 10)-(200, 32); on vertical
  // bars at (10, 40)-(32, 64) in a column (10, 4)-(32, 200).
  const Row rows[] = {
      {"top bar", ktpBarTop, FALSE, CSize(6, 6), CPoint(36, 20), CPoint(37, 20), CPoint(36, 12)},
      {"wrapped on a top bar", ktpBarTop, TRUE, CSize(6, 6), CPoint(60, 6), CPoint(60, 7), CPoint(6, 6)},
      {"left bar", ktpBarLeft, FALSE, CSize(6, 6), CPoint(20, 36), CPoint(20, 37), CPoint(12, 36)},
      {"floating bar", ktpBarFloating, FALSE, CSize(6, 0), CPoint(36, 20), CPoint(37, 20), CPoint(36, 12)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Bar bar(ktpBarTypeNormal, row.nPosition);
    const BOOL bVertical = row.nPosition == ktpBarLeft;
    CKTPControl* pControl = bVertical ? bar.Add(CRect(10, 40, 32, 64), CRect(10, 4, 32, 200), row.bWrap)
                                      : bar.Add(CRect(40, 10, 64, 32), CRect(4, 10, 200, 32), row.bWrap);
    EXPECT_EQ(look->DrawBarSeparator(nullptr, bar.Get(), pControl, FALSE), row.szMeasured);
    Canvas canvas(210, 210);
    EXPECT_EQ(look->DrawBarSeparator(canvas.DC(), bar.Get(), pControl, TRUE), CSize(0, 0));
    EXPECT_EQ(canvas.At(row.ptDark.x, row.ptDark.y), clrDark);
    EXPECT_EQ(canvas.At(row.ptLight.x, row.ptLight.y), clrLight);
    EXPECT_EQ(canvas.At(row.ptEnd.x, row.ptEnd.y), kPaper);
  }
  // A floating bar wraps its rows without a line.
  Bar floating(ktpBarTypeNormal, ktpBarFloating);
  CKTPControl* pWrapped = floating.Add(CRect(40, 10, 64, 32), CRect(4, 10, 200, 32), TRUE);
  Canvas canvas(210, 210);
  look->DrawBarSeparator(canvas.DC(), floating.Get(), pWrapped, TRUE);
  EXPECT_EQ(canvas.Ink(), 0);
}

// --- State faces. ---

TEST(Office2003Theme, StockSetsFillToolBarStatesWithGradientsButMenusKeepFlatRectangles) {
  struct Row {
    const char* name;
    int nSetting;
    int nBarType;
    int nPosition;
    int nSelected, nPressed, nChecked;
    BOOL bPopuped;
    int nFrame;           // colour index of the one-pixel frame
    COLORREF clrTop;      // first row inside the frame (-1: the flat fill nFill)
    int nFill;
  };
  const Row rows[] = {
      {"hot button, blue", 1, ktpBarTypeNormal, ktpBarTop, 1, 0, 0, FALSE, 32, 0xC8F2FF, -1},
      {"pressed button, olive", 2, ktpBarTypeNormal, ktpBarTop, 1, 1, 0, FALSE, 50, 0x4B8EFE, -1},
      {"checked button, silver", 3, ktpBarTypeNormal, ktpBarTop, 0, 0, 1, FALSE, 37, 0x8CD5FF, -1},
      {"open popup button, blue", 1, ktpBarTypeNormal, ktpBarTop, 0, 0, 0, TRUE, 43, 0xFFEFE3, -1},
      {"selected menu row, blue", 1, ktpBarTypePopup, ktpBarPopup, 1, 0, 0, FALSE, 32, static_cast<COLORREF>(-1), 31},
      {"selected menu row, silver", 3, ktpBarTypePopup, ktpBarPopup, 1, 0, 0, FALSE, 32, static_cast<COLORREF>(-1),
       31},
      {"hot button, derived colours", 0, ktpBarTypeNormal, ktpBarTop, 1, 0, 0, FALSE, 32, static_cast<COLORREF>(-1),
       31},
  };
  Canvas sheet(4 * 60, 2 * 40);
  int nSheet = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto look = MakeLook(row.nSetting);
    Canvas canvas(60, 40);
    const CRect rc(8, 6, 52, 34);
    look->DrawStateBackground(canvas.DC(), rc, row.nSelected, row.nPressed, TRUE, row.nChecked, row.bPopuped,
                              row.nBarType, row.nPosition);
    EXPECT_EQ(canvas.At(rc.left, rc.top), look->GetIndexedColor(row.nFrame));
    EXPECT_EQ(canvas.At(rc.right - 1, rc.bottom - 1), look->GetIndexedColor(row.nFrame));
    EXPECT_EQ(canvas.At(rc.left - 1, rc.top - 1), kPaper);
    const COLORREF clrTop = canvas.At(20, rc.top + 1);
    const COLORREF clrBottom = canvas.At(20, rc.bottom - 2);
    if (row.clrTop != static_cast<COLORREF>(-1)) {
      // The gradient's first row lies under the frame: one step further.
      EXPECT_LE(Distance(clrTop, row.clrTop), 4);
      EXPECT_GT(Distance(clrTop, clrBottom), 20) << "a gradient";
    } else {
      EXPECT_EQ(clrTop, look->GetIndexedColor(row.nFill));
      EXPECT_EQ(clrBottom, look->GetIndexedColor(row.nFill)) << "a flat fill";
    }
    ::BitBlt(sheet.DC()->m_hDC, (nSheet % 4) * 60, (nSheet / 4) * 40, 60, 40, canvas.DC()->m_hDC, 0, 0, SRCCOPY);
    ++nSheet;
  }
  sheet.Save(L"states.png", 3);
}

// --- Menus and the expand button. ---

TEST(Office2003Theme, MenusGetAFramedFaceAndAGradientIconColumn) {
  auto look = MakeLook(1);
  Bar popup(ktpBarTypePopup, ktpBarPopup);
  popup.Add(CRect(3, 3, 117, 25), CRect(3, 3, 117, 25));
  Canvas canvas(130, 40);
  look->DrawBarFrame(canvas.DC(), popup.Get());
  EXPECT_EQ(canvas.At(0, 0), look->GetIndexedColor(43));
  EXPECT_EQ(canvas.At(10, 10), look->GetIndexedColor(41));

  // The icon column runs left to right: the tool-bar face, or beside items
  // shown only in the expanded menu, the expanded-column gradient.
  struct Row {
    BOOL bExpanded;
    const CKTPPaintManagerColorGradient* pGradient;
  };
  for (const Row& row : {Row{FALSE, &look->m_grcIconColumn}, Row{TRUE, &look->m_grcExpandedColumn}}) {
    SCOPED_TRACE(row.bExpanded ? "expanded" : "ordinary");
    Canvas strip(40, 30);
    look->FillPopupIconStrip(strip.DC(), 2, 2, 24, 26, row.bExpanded);
    EXPECT_EQ(strip.At(2, 10), row.pGradient->clrLight.GetColor());
    EXPECT_EQ(strip.At(2, 10), strip.At(2, 20)) << "the same down a column";
    EXPECT_LE(Distance(strip.At(25, 10), row.pGradient->clrDark.GetColor()), 12);
    EXPECT_EQ(strip.At(26, 10), kPaper);
  }
}

// The tear-off strip at the top of a menu: the menu's face around a strip
// of the tear-off colour with a row of raised dots at its middle.
TEST(Office2003Theme, TheTearOffStripCarriesRaisedDots) {
  auto look = MakeLook(1);
  Canvas canvas(100, 9);
  look->DrawTearOffHandle(canvas.DC(), CRect(0, 0, 100, 9), FALSE, TRUE);
  EXPECT_EQ(canvas.At(0, 0), look->GetIndexedColor(41));
  EXPECT_EQ(canvas.At(2, 2), look->m_clrTearOff.GetColor());
  // Dots from the centre less 32 to the centre plus 32, every 4 pixels.
  EXPECT_EQ(canvas.At(18, 4), look->GetIndexedColor(38));
  EXPECT_EQ(canvas.At(20, 6), look->GetIndexedColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(canvas.At(78, 4), look->GetIndexedColor(38));
  EXPECT_EQ(canvas.At(82, 4), look->m_clrTearOff.GetColor());
  canvas.Save(L"tear_off.png", 6);
}

TEST(Office2003Theme, TheExpandButtonTakesTheBarsFarEndWithRoundedCorners) {
  auto look = MakeLook(1);
  struct Row {
    const char* name;
    int nPosition;
    CSize szBar;
    CRect rcPlaced;
  };
  const Row rows[] = {
      {"top bar: at the right", ktpBarTop, CSize(200, 26), CRect(188, 1, 200, 26)},
      {"left bar: at the bottom", ktpBarLeft, CSize(26, 200), CRect(0, 188, 26, 200)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Bar bar(ktpBarTypeNormal, row.nPosition);
    CKTPControl* pExpand = bar.Add(CRect(0, 0, 0, 0), CRect(0, 0, 0, 0));
    CSize szBar = row.szBar;
    EXPECT_EQ(look->DrawSpecialButton(nullptr, 0, pExpand, bar.Get(), FALSE, &szBar), CSize(0, 0));
    const CRect rc = pExpand->GetRect();
    EXPECT_EQ(rc, row.rcPlaced);

    Canvas canvas(210, 210);
    BOOL bHidden = TRUE;
    look->DrawSpecialButton(canvas.DC(), 0, pExpand, bar.Get(), TRUE, &bHidden);
    const BOOL bVertical = row.nPosition == ktpBarLeft;
    // The free end's corners and the edge against the bar are left alone.
    EXPECT_EQ(canvas.At(bVertical ? rc.left : rc.right - 1, bVertical ? rc.bottom - 1 : rc.top), kPaper);
    EXPECT_EQ(canvas.At(rc.right - 1, rc.bottom - 1), kPaper);
    EXPECT_EQ(canvas.At(rc.left + 3, rc.top), bVertical ? kPaper : look->m_grcExpandButton.clrLight.GetColor());
    EXPECT_EQ(canvas.At(rc.left, rc.top + 3), bVertical ? look->m_grcExpandButton.clrLight.GetColor() : kPaper);
    EXPECT_EQ(canvas.At(rc.right, rc.bottom), kPaper);
    // The glyphs: the arrow in its colour over a light copy.
    int nGlyph = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x) nGlyph += canvas.At(x, y) == look->GetIndexedColor(46);
    EXPECT_GT(nGlyph, 4);
    canvas.Save(bVertical ? L"expand_left.png" : L"expand_top.png", 8);
  }
  // The menu's disc button is 18 high.
  Bar popup(ktpBarTypePopup, ktpBarPopup);
  CKTPControl* pDisc = popup.Add(CRect(0, 0, 100, 18), CRect(0, 0, 100, 18));
  EXPECT_EQ(look->DrawSpecialButton(nullptr, 1, pDisc, popup.Get(), FALSE, nullptr), CSize(0, 18));
}

// A menu and a tool bar laid out and painted by the bars themselves under
// the blue set: the menu keeps the flat rectangles over its gradient icon
// column; the tool bar's buttons get the warm gradients on its face.
TEST(Office2003Theme, MenuAndToolBarPaintedByTheBars) {
  auto look = MakeLook(1);
  Held<CKTPCommandBars> owner(new CKTPCommandBars());
  owner->SetPaintManager(look.get());
  constexpr UINT kIconId = 4711;
  {
    CKTPImageManagerIconHandle handle(MakeSquareIcon(), TRUE, FALSE);
    KTPImageManager()->SetIcon(handle, kIconId, 16, 16);
  }

  CKTPPopupBar* pMenu = CKTPPopupBar::CreatePopupBar(owner.get());
  ASSERT_NE(pMenu, nullptr);
  Held<CKTPPopupBar> menu(pMenu);
  struct Item {
    int nType;
    UINT nId;
    LPCWSTR lpszCaption;
  };
  const Item items[] = {{ktpControlButton, kIconId, L"&New"},
                        {ktpControlButton, 102, L"&Open..."},
                        {ktpControlButton, 103, L"&Ruler"},
                        {ktpControlPopup, 105, L"Recent &Files"}};
  for (const Item& item : items) pMenu->GetControls()->Add(item.nType, item.nId)->SetCaption(item.lpszCaption);
  CKTPControl* pNew = pMenu->GetControl(0);
  CKTPControl* pOpen = pMenu->GetControl(1);
  CKTPControl* pRuler = pMenu->GetControl(2);
  pNew->m_bSelected = TRUE;
  pRuler->SetChecked(1);
  pMenu->GetControl(3)->SetBeginGroup(TRUE);
  const CSize szMenu = pMenu->CalcDynamicLayout(0, 0);
  ASSERT_GT(szMenu.cy, 4 * look->GetPopupItemHeight());
  Canvas menuCanvas(szMenu.cx, szMenu.cy);
  pMenu->DrawCommandBar(menuCanvas.DC(), CRect(0, 0, szMenu.cx, szMenu.cy));
  menuCanvas.Save(L"menu.png", 3);
  const CRect rcNew = pNew->GetRect();
  const CRect rcOpen = pOpen->GetRect();
  EXPECT_EQ(menuCanvas.At(0, 0), look->GetIndexedColor(43));
  EXPECT_EQ(menuCanvas.At(szMenu.cx - 3, rcOpen.CenterPoint().y), look->GetIndexedColor(41));
  // The icon column: from the tool-bar face's light colour at its left
  // toward its dark one.
  EXPECT_LE(Distance(menuCanvas.At(rcOpen.left, rcOpen.CenterPoint().y), look->m_grcIconColumn.clrLight.GetColor()),
            6);
  EXPECT_GT(Distance(menuCanvas.At(rcOpen.left + 18, rcOpen.CenterPoint().y),
                     look->m_grcIconColumn.clrLight.GetColor()),
            20);
  // The selected row: the flat rectangle, not a gradient.
  EXPECT_EQ(menuCanvas.At(rcNew.left, rcNew.top), look->GetIndexedColor(32));
  EXPECT_EQ(menuCanvas.At(rcNew.right - 3, rcNew.top + 2), look->GetIndexedColor(31));
  EXPECT_EQ(menuCanvas.At(rcNew.right - 3, rcNew.bottom - 3), look->GetIndexedColor(31));

  CKTPToolBar* pToolBar = new CKTPToolBar();
  Held<CKTPToolBar> toolBar(pToolBar);
  pToolBar->SetCommandBars(owner.get());
  pToolBar->m_barPosition = ktpBarTop;
  for (int i = 0; i < 4; ++i) pToolBar->GetControls()->Add(ktpControlButton, kIconId);
  pToolBar->GetControl(2)->SetBeginGroup(TRUE);
  const CSize szBar(10 + 4 * 24 + 6 + 14, 26);
  int x = 10;
  for (int i = 0; i < 4; ++i) {
    if (i == 2) x += 6;
    pToolBar->GetControl(i)->SetRect(CRect(x, 2, x + 24, 24));
    pToolBar->GetControl(i)->SetRowRect(CRect(10, 2, szBar.cx - 2, 24));
    x += 24;
  }
  CKTPControl* pHot = pToolBar->GetControl(0);
  CKTPControl* pChecked = pToolBar->GetControl(1);
  pHot->m_bSelected = TRUE;
  pChecked->SetChecked(1);
  Canvas barCanvas(szBar.cx, szBar.cy);
  pToolBar->DrawCommandBar(barCanvas.DC(), CRect(0, 0, szBar.cx, szBar.cy));
  barCanvas.Save(L"tool_bar.png", 3);
  pHot->m_bSelected = FALSE;
  const CRect rcHot = pHot->GetRect();
  const CRect rcChecked = pChecked->GetRect();
  EXPECT_EQ(barCanvas.At(rcHot.left, rcHot.top), look->GetIndexedColor(32));
  EXPECT_LE(Distance(barCanvas.At(rcHot.right - 2, rcHot.top + 1), 0xC8F2FF), 4);
  EXPECT_EQ(barCanvas.At(rcChecked.left, rcChecked.top), look->GetIndexedColor(37));
  EXPECT_LE(Distance(barCanvas.At(rcChecked.right - 2, rcChecked.top + 1), 0x8CD5FF), 4);
  // The face between buttons, and the shadow line under the bar.
  EXPECT_EQ(barCanvas.At(szBar.cx - 4, 1), look->m_grcToolBar.clrLight.GetColor());
  EXPECT_EQ(barCanvas.At(20, szBar.cy - 1), look->m_clrToolBarShadow.GetColor());
  KTPImageManager()->RemoveAll();
}

// The dock gradient is drawn once for its extent and colours and copied from
// then on: the copy has the pixels of the gradient drawn straight into the
// DC, through a clip, over more rows than are kept, on a mirrored DC, and
// again after the colours change.
TEST(Office2003Theme, TheKeptDockGradientHasTheGradientsOwnPixels) {
  struct Row {
    const char* name;
    int cx, cy;
    CRect rcClip;
    BOOL bMirrored;
  };
  const Row rows[] = {
      {"a top dock bar across 1920 pixels", 1920, 26, CRect(0, 0, 1920, 26), FALSE},
      {"a side dock bar taller than the kept rows", 960, 100, CRect(0, 0, 40, 100), FALSE},
      {"one bar's piece", 1920, 26, CRect(700, 3, 950, 23), FALSE},
      {"a mirrored window", 1200, 40, CRect(100, 0, 600, 40), TRUE},
  };
  CKTPPaintManagerColorGradient grc;
  grc.SetStandardValue(RGB(250, 220, 200), RGB(150, 90, 40), 0.5f);
  CKTPDockGradientCache cache;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (int nColours = 0; nColours < 2; ++nColours) {
      if (nColours == 1) grc.SetStandardValue(RGB(30, 60, 90), RGB(200, 250, 240), 0.5f);
      const CRect rcDock(0, 0, row.cx, row.cy);
      commandbars_test::Canvas kept(row.cx, row.cy, kPaper, row.bMirrored);
      commandbars_test::Canvas straight(row.cx, row.cy, kPaper, row.bMirrored);
      cache.Fill(kept.DC(), rcDock, row.rcClip, grc);
      cache.Fill(kept.DC(), rcDock, row.rcClip, grc);  // the second time from the kept rows
      const int nSaved = straight.DC()->SaveDC();
      straight.DC()->IntersectClipRect(&row.rcClip);
      CKTPDrawHelpers::GradientFill(straight.DC(), rcDock, grc, TRUE);
      straight.DC()->RestoreDC(nSaved);
      EXPECT_EQ(kept.FirstDifference(straight), CPoint(-1, -1));
      EXPECT_EQ(kept.Ink(), row.rcClip.Width() * row.rcClip.Height()) << "painted outside the clip";
    }
  }
}
