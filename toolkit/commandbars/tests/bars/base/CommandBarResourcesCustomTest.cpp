// The push button's click rules and the custom control that hosts a window
// of the application: measured with its borders, the window adopted by the
// bar, moved, shown, hidden and enabled with its control, and its mouse
// moves handed to the bar.
#include <gtest/gtest.h>


#include <vector>

#include "tests/testkit/WaitMargins.h"
#include "toolkit/commandbars/tests/testkit/CommandBarTestBar.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControlCustom.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsTestTheme.h"

using namespace commandbar_test;

namespace {

// A bar that keeps the mouse moves its window receives.
class CMouseBar : public CTestBar {
 public:
  struct Move {
    WPARAM wParam;
    CPoint point;
  };
  std::vector<Move> m_moves;

 protected:
  LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override {
    if (nMessage == WM_MOUSEMOVE) m_moves.push_back(Move{wParam, CPoint(lParam)});
    return CTestBar::WindowProc(nMessage, wParam, lParam);
  }
};

template <class Base>
class CCounting : public Base {
 public:
  void OnExecute() override { ++m_nExecuted; }
  int m_nExecuted = 0;
};

// The application's window a custom control hosts: an edit box made as a
// pop-up (a window not made for the bar), hidden, 100 x 20.
HWND CreateHostedWindow(int nId = 0) {
  HWND hWnd = ::CreateWindowExW(0, L"EDIT", L"hosted", WS_POPUP, 500, 500, 100, 20, nullptr, nullptr, nullptr,
                                nullptr);
  // A pop-up's menu argument is a menu, not an id: the id is set afterwards.
  if (hWnd && nId) ::SetWindowLongPtrW(hWnd, GWLP_ID, nId);
  return hWnd;
}

CRect RectInParent(HWND hWnd) {
  CRect rc;
  ::GetWindowRect(hWnd, &rc);
  ::MapWindowPoints(nullptr, ::GetParent(hWnd), reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

class CustomControl : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_host.CreateSite(WS_OVERLAPPED | WS_VISIBLE));
    m_look.reset(new CCommandBarsTestTheme());
    m_bar.reset(new CMouseBar());
    m_bar->SetPaintManager(m_look.get());
    ASSERT_TRUE(m_bar->CreateChild(&m_host, 0, CRect(0, 0, 300, 40)));
    m_hwndHosted = CreateHostedWindow(1234);
    ASSERT_NE(m_hwndHosted, nullptr);
    m_pCustom = new CCounting<CKTPControlCustom>();
    m_pCustom->SetControl(m_hwndHosted);
    m_bar->GetControls()->Add(m_pCustom, 7001);
  }
  void TearDown() override {
    if (m_bar) m_bar->DestroyWindow();
    m_bar.reset();
    if (::IsWindow(m_hwndHosted)) ::DestroyWindow(m_hwndHosted);
    m_host.DestroyWindow();
  }

  CRecordingSite m_host;
  Held<CCommandBarsTestTheme> m_look;
  Held<CMouseBar> m_bar;
  HWND m_hwndHosted = nullptr;
  CCounting<CKTPControlCustom>* m_pCustom = nullptr;
};

TEST_F(CustomControl, TakesTheWindowsSizeAndIdAndMeasuresItWithItsBorders) {
  EXPECT_EQ(m_pCustom->GetControl(), m_hwndHosted);
  EXPECT_EQ(m_pCustom->GetControlSize(), CSize(100, 20));
  EXPECT_EQ(m_pCustom->GetControlID(), 1234);
  EXPECT_EQ(m_pCustom->GetType(), ktpControlCustom);
  EXPECT_EQ(m_pCustom->GetFlags(), static_cast<DWORD>(ktpFlagNoMovable));

  CClientDC dc(m_bar.get());
  m_pCustom->SetBorders(2, 3, 4, 5);
  EXPECT_EQ(m_pCustom->GetSize(&dc), CSize(106, 28));

  // Without its window shown, or without a window, it is measured as a button.
  CKTPControl* pButton = m_bar->GetControls()->Add(ktpControlButton, 7001);
  const CSize szButton = pButton->GetSize(&dc);
  ASSERT_NE(szButton, CSize(106, 28));
  m_pCustom->OnCalcDynamicSize(0x10);
  m_pCustom->SetVerticalPositionOption(ktpVerticalButton);
  m_pCustom->OnCalcDynamicSize(0x10);
  EXPECT_FALSE(m_pCustom->IsWindowShown());
  EXPECT_EQ(m_pCustom->GetSize(&dc), szButton);
  Held<CKTPControlCustom> empty(new CKTPControlCustom());
  m_bar->GetControls()->Add(empty.get(), 7001);
  empty->InternalAddRef();
  EXPECT_EQ(empty->GetSize(&dc), szButton);
}

TEST_F(CustomControl, TheBarAdoptsTheWindowAndMovesShowsAndHidesItWithTheControl) {
  m_pCustom->SetBorders(2, 3, 4, 5);
  m_pCustom->SetRect(CRect(10, 2, 116, 30));
  ASSERT_EQ(::GetParent(m_hwndHosted), m_bar->m_hWnd);
  const LONG_PTR nStyle = ::GetWindowLongPtrW(m_hwndHosted, GWL_STYLE);
  EXPECT_TRUE(nStyle & WS_CHILD);
  EXPECT_FALSE(nStyle & WS_POPUP);
  EXPECT_EQ(RectInParent(m_hwndHosted), CRect(12, 5, 112, 25));
  EXPECT_TRUE(::IsWindowVisible(m_hwndHosted));

  // The same rectangle again does not move an adopted window.
  ::MoveWindow(m_hwndHosted, 200, 0, 50, 10, FALSE);
  m_pCustom->SetRect(CRect(10, 2, 116, 30));
  EXPECT_EQ(RectInParent(m_hwndHosted), CRect(200, 0, 250, 10));
  m_pCustom->SetRect(CRect(20, 2, 126, 30));
  EXPECT_EQ(RectInParent(m_hwndHosted), CRect(22, 5, 122, 25));

  struct {
    const char* name;
    DWORD dwHide;
    BOOL bShown;
  } const kFlags[] = {
      {"hidden", ktpHideGeneric, FALSE}, {"shown again", 0, TRUE}, {"no room", ktpHideWrap, FALSE},
      {"vertical bar", ktpHideDockingPosition, FALSE}, {"shown", 0, TRUE}};
  for (const auto& f : kFlags) {
    m_pCustom->SetHideFlags(f.dwHide);
    EXPECT_EQ(::IsWindowVisible(m_hwndHosted) != FALSE, f.bShown) << f.name;
  }

  m_pCustom->SetEnabled(FALSE);
  EXPECT_FALSE(::IsWindowEnabled(m_hwndHosted));
  m_pCustom->SetEnabled(TRUE);
  EXPECT_TRUE(::IsWindowEnabled(m_hwndHosted));

  // Leaving the bar hides the window; the control never destroys it.
  m_pCustom->InternalAddRef();
  m_bar->GetControls()->Remove(m_pCustom);
  EXPECT_TRUE(::IsWindow(m_hwndHosted));
  EXPECT_FALSE(::IsWindowVisible(m_hwndHosted));
  m_pCustom->InternalRelease();
  EXPECT_TRUE(::IsWindow(m_hwndHosted));
}

TEST_F(CustomControl, VerticalOptionsDecideWhatAVerticalBarShows) {
  m_pCustom->SetRect(CRect(10, 2, 110, 22));
  struct {
    int nOption;
    DWORD dwMode;
    BOOL bHideFlag;  // hide flag 0x4 afterwards
    BOOL bShown;     // the window-shown flag afterwards
    BOOL bVisible;   // the window on the screen
  } const kCases[] = {
      {ktpVerticalHide, 0x10, TRUE, TRUE, FALSE},   {ktpVerticalHide, 0x0, FALSE, TRUE, TRUE},
      {ktpVerticalShow, 0x10, FALSE, TRUE, TRUE},   {ktpVerticalButton, 0x10, FALSE, FALSE, FALSE},
      {ktpVerticalButton, 0x0, FALSE, TRUE, TRUE},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "option " << c.nOption << " mode " << c.dwMode);
    m_pCustom->SetVerticalPositionOption(c.nOption);
    m_pCustom->OnCalcDynamicSize(c.dwMode);
    EXPECT_EQ((m_pCustom->GetHideFlags() & ktpHideDockingPosition) != 0, c.bHideFlag != FALSE);
    EXPECT_EQ(m_pCustom->IsWindowShown(), c.bShown);
    EXPECT_EQ(::IsWindowVisible(m_hwndHosted) != FALSE, c.bVisible != FALSE);
  }
}

TEST_F(CustomControl, CopiesTheWindowButNotWhetherItIsShown) {
  m_pCustom->SetBorders(1, 2, 3, 4);
  m_pCustom->SetVerticalPositionOption(ktpVerticalButton);
  m_pCustom->OnCalcDynamicSize(0x10);  // the window-shown flag goes off
  Held<CKTPControl> clone(m_pCustom->Clone());
  auto* pCopy = DYNAMIC_DOWNCAST(CKTPControlCustom, clone.get());
  ASSERT_NE(pCopy, nullptr);
  EXPECT_EQ(pCopy->GetControl(), m_hwndHosted);
  EXPECT_EQ(pCopy->GetBorders(), CRect(1, 2, 3, 4));
  EXPECT_EQ(pCopy->GetControlSize(), CSize(100, 20));
  EXPECT_EQ(pCopy->GetControlID(), 1234);
  EXPECT_EQ(pCopy->GetVerticalPositionOption(), ktpVerticalButton);
  EXPECT_TRUE(pCopy->IsWindowShown());
  EXPECT_FALSE(m_pCustom->IsWindowShown());
}

TEST_F(CustomControl, ClicksOnAVisibleWindowAreTheWindowsAndDropsGoOnlyToPopups) {
  m_pCustom->SetRect(CRect(10, 2, 110, 22));
  m_pCustom->OnClick(TRUE);
  EXPECT_EQ(m_pCustom->m_nExecuted, 0);
  m_pCustom->SetHideFlags(ktpHideGeneric);
  m_pCustom->SetHideFlags(0);
  m_pCustom->SetVerticalPositionOption(ktpVerticalButton);
  m_pCustom->OnCalcDynamicSize(0x10);  // shown as a button now
  m_pCustom->OnClick(TRUE);
  EXPECT_EQ(m_pCustom->m_nExecuted, 1);

  Held<CTestBar> toolBar(new CTestBar());
  Held<CTestBar> popupBar(new CTestBar());
  popupBar->SetType(ktpBarTypePopup);
  DWORD dwEffect = 1;
  EXPECT_FALSE(m_pCustom->IsCustomizeDragOverAvail(toolBar.get(), CPoint(0, 0), dwEffect));
  EXPECT_EQ(dwEffect, 0u);
  dwEffect = 1;
  EXPECT_TRUE(m_pCustom->IsCustomizeDragOverAvail(popupBar.get(), CPoint(0, 0), dwEffect));
  EXPECT_EQ(dwEffect, 1u);
}

TEST_F(CustomControl, HandsTheWindowsMouseMovesToTheBarInTheBarsCoordinates) {
  m_pCustom->SetBorders(2, 3, 4, 5);
  m_pCustom->SetRect(CRect(10, 2, 116, 30));
  WPARAM wParam = MK_LBUTTON;
  LPARAM lParam = MAKELPARAM(5, 6);
  LRESULT lResult = 0;
  EXPECT_EQ(m_pCustom->OnHookMessage(m_hwndHosted, WM_MOUSEMOVE, wParam, lParam, lResult), 0);
  ASSERT_EQ(m_bar->m_moves.size(), 1u);
  EXPECT_EQ(m_bar->m_moves[0].wParam, static_cast<WPARAM>(MK_LBUTTON));
  EXPECT_EQ(m_bar->m_moves[0].point, CPoint(17, 11));
  // Other messages and other windows are not its business.
  EXPECT_EQ(m_pCustom->OnHookMessage(m_hwndHosted, WM_LBUTTONDOWN, wParam, lParam, lResult), 0);
  EXPECT_EQ(m_pCustom->OnHookMessage(m_host.m_hWnd, WM_MOUSEMOVE, wParam, lParam, lResult), 0);
  EXPECT_EQ(m_bar->m_moves.size(), 1u);
}

// Lets the system deliver what real input queued: the loop ends as soon as
// the condition holds; the limit only stops input that never comes.
template <class Done>
void PumpUntil(Done done) {
  const testkit::Deadline deadline("input delivered", 10000);
  while (!done() && !deadline.passed()) {
    PumpMessages();
    ::Sleep(5);
  }
  if (done()) deadline.met();
}

TEST_F(CustomControl, RealMouseMovesOverTheWindowReachTheBarAndADestroyedWindowIsForgotten) {
  ::SetWindowPos(m_host.m_hWnd, HWND_TOP, 40, 40, 400, 200, SWP_SHOWWINDOW);
  m_pCustom->SetBorders(2, 3, 4, 5);
  m_pCustom->SetRect(CRect(10, 2, 116, 30));
  ASSERT_TRUE(::IsWindowVisible(m_hwndHosted));
  PumpMessages();
  m_bar->m_moves.clear();

  POINT pt = {20, 7};  // in the hosted window
  ::ClientToScreen(m_hwndHosted, &pt);
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = static_cast<LONG>(65535LL * pt.x / (::GetSystemMetrics(SM_CXSCREEN) - 1));
  in.mi.dy = static_cast<LONG>(65535LL * pt.y / (::GetSystemMetrics(SM_CYSCREEN) - 1));
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  ASSERT_EQ(::SendInput(1, &in, sizeof(in)), 1u);
  PumpUntil([&] { return !m_bar->m_moves.empty(); });
  ASSERT_FALSE(m_bar->m_moves.empty());
  // Where the cursor is in the hosted window, told in the bar's coordinates.
  POINT ptCursor;
  ::GetCursorPos(&ptCursor);
  ::ScreenToClient(m_bar->m_hWnd, &ptCursor);
  EXPECT_EQ(m_bar->m_moves.back().point, CPoint(ptCursor));
  EXPECT_EQ(m_bar->m_moves.back().point, CPoint(32, 12));

  // The application destroys its window: the control lets go of the handle
  // and measures as a button again.
  CClientDC dc(m_bar.get());
  ::DestroyWindow(m_hwndHosted);
  EXPECT_EQ(m_pCustom->GetControl(), nullptr);
  EXPECT_NE(m_pCustom->GetSize(&dc), CSize(106, 28));
  m_pCustom->SetRect(CRect(10, 2, 116, 30));  // nothing left to move
}

TEST(CustomControlClass, IsMadeByKindAndByName) {
  Held<CTestBar> bar(new CTestBar());
  CKTPControl* pControl = bar->GetControls()->Add(ktpControlCustom, 7002);
  ASSERT_NE(pControl, nullptr);
  EXPECT_TRUE(pControl->IsKindOf(RUNTIME_CLASS(CKTPControlCustom)));
  CRuntimeClass* pClass = CRuntimeClass::FromName("CKTPControlCustom");
  ASSERT_NE(pClass, nullptr);
  EXPECT_EQ(pClass, RUNTIME_CLASS(CKTPControlCustom));
}

TEST(ControlButton, ExecutesOnReleaseInPopupsAndNeverWhenDisabled) {
  struct {
    const char* name;
    int barType;
    int barPosition;
    BOOL bEnabled;
    int nExecuted;
  } const kCases[] = {
      {"popup bar", ktpBarTypePopup, ktpBarPopup, TRUE, 1},
      {"a bar at the popup position", ktpBarTypeNormal, ktpBarPopup, TRUE, 1},
      {"tool bar: the press loop executes, not the release", ktpBarTypeNormal, ktpBarTop, TRUE, 0},
      {"disabled in a popup", ktpBarTypePopup, ktpBarPopup, FALSE, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Held<CTestBar> bar(new CTestBar());
    bar->SetType(c.barType);
    bar->m_barPosition = c.barPosition;
    auto* pButton = new CCounting<CKTPControlButton>();
    bar->GetControls()->Add(pButton, 7003);
    pButton->SetEnabled(c.bEnabled);
    pButton->OnLButtonUp(CPoint(1, 1));
    EXPECT_EQ(pButton->m_nExecuted, c.nExecuted);
    // A click from the keyboard executes when enabled, wherever the bar is.
    pButton->OnClick(TRUE);
    EXPECT_EQ(pButton->m_nExecuted, c.nExecuted + (c.bEnabled ? 1 : 0));
    // A press in a popup bar without an auto-repeat interval does nothing.
    if (c.barType == ktpBarTypePopup) {
      pButton->OnClick(FALSE, CPoint(1, 1));
      EXPECT_EQ(pButton->m_nExecuted, c.nExecuted + (c.bEnabled ? 1 : 0));
    }
  }
}

TEST(ControlButton, InCustomiseModeAClickPicksTheButtonAndExecutesNothing) {
  Held<CKTPCommandBars> owner(new CKTPCommandBars());
  owner->SetCustomizeMode(TRUE);
  Held<CTestBar> bar(new CTestBar());
  bar->SetCommandBars(owner.get());
  auto* pButton = new CCounting<CKTPControlButton>();
  bar->GetControls()->Add(pButton, 7004);
  pButton->OnClick(FALSE, CPoint(2, 2));
  pButton->OnClick(TRUE);
  EXPECT_EQ(pButton->m_nExecuted, 0);
  EXPECT_EQ(owner->GetDragControl(), pButton);
  owner->SetDragControl(nullptr);
}

}  // namespace
