// The backstage view over a plain site window: the real layout at 96 DPI,
// scrolling in a frame that shrinks, Escape in a multi-line edit, a page
// that refuses to be left, the site's children hidden and given back, and
// the keyboard tips of a page's buttons, whose handles must never reach a
// window that is no longer such a button.
#include <gtest/gtest.h>

#include <vector>

#include "platform/dialog/PropertyPage.h"
#include "platform/platform.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsCanvas.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/ribbon/backstage/KTPRibbonBackstageButton.h"
#include "toolkit/ribbon/backstage/KTPRibbonBackstageItems.h"
#include "toolkit/ribbon/backstage/KTPRibbonBackstageView.h"
#include "toolkit/tabs/buttons/KTPButtonThemeOffice2003.h"

namespace {

// Counts the clicks its buttons report.
LRESULT CALLBACK ClickCountingProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  if (nMsg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    auto* pCount = reinterpret_cast<std::vector<int>*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    if (pCount) pCount->push_back(LOWORD(wParam));
  }
  return ::DefWindowProcW(hWnd, nMsg, wParam, lParam);
}

// A site that stays when asked to close, as a frame whose user decides to stay.
LRESULT CALLBACK StayOpenProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  if (nMsg == WM_CLOSE) return 0;
  return ClickCountingProc(hWnd, nMsg, wParam, lParam);
}

HWND MakePlainWindow(HWND hParent, DWORD dwStyle, const CRect& rc, int nId = 0) {
  static const ATOM atom = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = ClickCountingProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KTPBackstageTestWindow";
    return ::RegisterClassW(&wc);
  }();
  (void)atom;
  return ::CreateWindowExW(0, L"KTPBackstageTestWindow", L"", dwStyle, rc.left, rc.top, rc.Width(), rc.Height(), hParent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(nId)), ::GetModuleHandleW(nullptr), nullptr);
}

void PumpPending() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

// The view's remembered children and a tab's tip lists, as a test reaches them.
class TestView : public CKTPRibbonBackstageView {
 public:
  std::vector<HiddenWindow>& Hidden() { return m_arrHiddenWindows; }
};
class TestTab : public CKTPRibbonBackstageTab {
 public:
  CArray<HWND, HWND>& Windows() { return m_arrKeyboardTipWindows; }
};

// A page that will not be left while its data does not validate.
class RefusingPage : public CPropertyPage {
 public:
  BOOL OnKillActive() override {
    ++m_nKillActive;
    return FALSE;
  }
  int m_nKillActive = 0;
};

class BackstageFixture : public testing::Test {
 protected:
  void SetUp() override {
    m_hSite = MakePlainWindow(nullptr, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 640, 480));
    ASSERT_NE(m_hSite, nullptr);
    m_pView = new TestView();
  }
  void TearDown() override {
    if (m_pView->GetSafeHwnd()) m_pView->Close();
    m_pView->InternalRelease();
    if (::IsWindow(m_hSite)) ::DestroyWindow(m_hSite);
  }
  CWnd* Site() { return CWnd::FromHandle(m_hSite); }
  // What Popup does once it has the site: the window, then tracking.
  bool Open() { return m_pView->ShowBackstage(Site(), 0) && m_pView->SetTrackingMode(TRUE); }
  void ResizeSite(int cx, int cy) {
    ::SetWindowPos(m_hSite, nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    m_pView->RecalcLayout();
  }

  HWND m_hSite = nullptr;
  TestView* m_pView = nullptr;
};

}  // namespace

TEST_F(BackstageFixture, LaysOutCommandsAndTabsAt96Dpi) {
  ASSERT_EQ(KTPDpiHelper()->ScaleY(100), 100);
  CKTPControl* pOpen = m_pView->AddCommand(1, L"Open");
  CKTPControl* pSave = m_pView->AddCommand(2, L"Save");
  m_pView->AddMenuSeparator();
  CKTPControl* pInfo = m_pView->AddTab(3, L"Info", nullptr);
  CKTPControl* pRecent = m_pView->AddTab(4, L"Recent", nullptr);
  ASSERT_TRUE(Open());
  const int nWidth = m_pView->GetMenuWidth();
  EXPECT_GE(nWidth, 132);
  EXPECT_EQ(pOpen->GetRect(), CRect(6, 7, nWidth - 6, 33));
  EXPECT_EQ(pSave->GetRect(), CRect(6, 35, nWidth - 6, 61));
  EXPECT_EQ(pInfo->GetRect(), CRect(0, 63, nWidth, 100));
  EXPECT_EQ(pRecent->GetRect(), CRect(0, 101, nWidth, 138));
  EXPECT_FALSE(m_pView->IsScrollBarShown());
  EXPECT_EQ(m_pView->GetScrollStep(), 38);
}

TEST_F(BackstageFixture, ScrollPositionReanchorsWhenTheFrameShrinks) {
  for (int i = 0; i < 12; ++i) m_pView->AddTab(100 + i, L"Page", nullptr);  // 7 + 12 * 37 + 11 = 462
  ASSERT_TRUE(Open());
  EXPECT_FALSE(m_pView->IsScrollBarShown());
  EXPECT_EQ(m_pView->GetScrollPos(), 0);

  ResizeSite(640, 300);
  EXPECT_TRUE(m_pView->IsScrollBarShown());
  EXPECT_EQ(m_pView->GetContentHeight(), 462);
  EXPECT_EQ(m_pView->GetScrollPos(), 0) << "a view at the top stays at the top";
  m_pView->ScrollTo(INT_MAX);
  EXPECT_EQ(m_pView->GetScrollPos(), 162);
  EXPECT_EQ(m_pView->GetControl(11)->GetRect().bottom, 300) << "the last tab ends at the view's bottom";

  ResizeSite(640, 250);
  EXPECT_EQ(m_pView->GetScrollPos(), 212) << "the bottom stays where it was";
  EXPECT_EQ(m_pView->GetControl(11)->GetRect().bottom, 250);
  ResizeSite(640, 400);
  EXPECT_EQ(m_pView->GetScrollPos(), 62) << "growing clamps to the content";
  ResizeSite(640, 480);
  EXPECT_EQ(m_pView->GetScrollPos(), 0);
  EXPECT_FALSE(m_pView->IsScrollBarShown());
}

// Each opening makes the scroll bar's window again; the object behind it is
// the same one every time (one left behind per opening was never freed).
TEST_F(BackstageFixture, ReopeningKeepsOneScrollBarObjectHiddenUntilNeeded) {
  for (int i = 0; i < 12; ++i) m_pView->AddTab(100 + i, L"Page", nullptr);  // 462 high
  CScrollBar* pFirst = nullptr;
  for (int nOpening = 0; nOpening < 3; ++nOpening) {
    ASSERT_TRUE(Open());
    CScrollBar* pBar = m_pView->GetScrollBarCtrl(SB_VERT);
    ASSERT_NE(pBar, nullptr);
    if (!pFirst) pFirst = pBar;
    EXPECT_EQ(pBar, pFirst) << "opening " << nOpening;
    ASSERT_TRUE(::IsWindow(pBar->GetSafeHwnd()));
    EXPECT_EQ(::GetParent(pBar->GetSafeHwnd()), m_pView->GetSafeHwnd());
    EXPECT_FALSE(::IsWindowVisible(pBar->GetSafeHwnd())) << "the column fits: no scroll bar";
    ResizeSite(640, 300);
    EXPECT_TRUE(::IsWindowVisible(pBar->GetSafeHwnd()));
    m_pView->Close();
    ResizeSite(640, 480);
  }
}

TEST_F(BackstageFixture, EscapeInAMultiLineEditOfThePaneClosesTheView) {
  const HWND hPane = MakePlainWindow(m_hSite, WS_CHILD, CRect(0, 0, 200, 200));
  const HWND hEdit = ::CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 5, 5, 100, 60, hPane,
                                      nullptr, ::GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(hEdit, nullptr);
  m_pView->AddTab(1, L"Notes", hPane)->SetItemDefault(TRUE);
  ASSERT_TRUE(Open());
  ASSERT_EQ(::GetParent(hPane), m_pView->GetSafeHwnd()) << "the default tab's pane moved into the view";

  // A multi-line edit asks for every key, so the dialog keys would leave
  // Escape to it: the view takes it first.
  ASSERT_NE(::SendMessageW(hEdit, WM_GETDLGCODE, VK_ESCAPE, 0) & DLGC_WANTALLKEYS, 0);
  MSG escape{hEdit, WM_KEYDOWN, VK_ESCAPE, 0};
  EXPECT_TRUE(m_pView->PreTranslateMessage(&escape)) << "the edit does not keep the key";
  EXPECT_EQ(m_pView->GetSafeHwnd(), nullptr) << "the view closed";
  EXPECT_EQ(::GetParent(hPane), m_hSite) << "the pane went back to the site";
}

TEST_F(BackstageFixture, APageThatRefusesToDeactivateKeepsItsTab) {
  const HWND hPage = MakePlainWindow(m_hSite, WS_CHILD, CRect(0, 0, 100, 100));
  RefusingPage page;
  ASSERT_TRUE(page.SubclassWindow(hPage));
  const HWND hOther = MakePlainWindow(m_hSite, WS_CHILD, CRect(0, 0, 100, 100));
  CKTPRibbonBackstageTab* pFirst = m_pView->AddTab(1, L"&Details", hPage);
  CKTPRibbonBackstageTab* pSecond = m_pView->AddTab(2, L"&Other", hOther);
  pFirst->SetItemDefault(TRUE);
  ASSERT_TRUE(Open());
  ASSERT_EQ(m_pView->GetActiveTab(), pFirst);

  // By click (selection), by arrow key and by keyboard tip: the tab stays.
  m_pView->SetFocusedControl(pSecond);
  EXPECT_EQ(m_pView->GetActiveTab(), pFirst);
  m_pView->SetFocusedControl(pFirst);
  m_pView->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(m_pView->GetFocusedControl(), pSecond);
  EXPECT_EQ(m_pView->GetActiveTab(), pFirst);
  m_pView->SendMessage(WM_SYSKEYDOWN, VK_MENU, 0);
  MSG altUp{m_pView->GetSafeHwnd(), WM_SYSKEYUP, VK_MENU, 0};
  ASSERT_TRUE(m_pView->ProcessKeyboardTipMessage(&altUp));
  ASSERT_EQ(m_pView->GetKeyboardTipState(), 1);
  m_pView->SendMessage(WM_KEYDOWN, 'O', 0);
  EXPECT_EQ(m_pView->GetActiveTab(), pFirst);
  EXPECT_GE(page.m_nKillActive, 3);
  EXPECT_FALSE(::IsWindowVisible(hOther));

  // Closing is not leaving for another tab: the page's window goes back to
  // the site whatever the page answers, rather than going down with the view.
  m_pView->Close();
  EXPECT_EQ(m_pView->GetSafeHwnd(), nullptr);
  ASSERT_TRUE(::IsWindow(hPage)) << "the application's page window outlives the view";
  EXPECT_EQ(::GetParent(hPage), m_hSite);
  EXPECT_FALSE(::IsWindowVisible(hPage));
  EXPECT_EQ(m_pView->GetActivePane(), nullptr);
  if (::IsWindow(hPage)) page.UnsubclassWindow();
}

// Every way of closing the view gives a refusing page its window back: Escape,
// a command, and the frame closing (here a frame that then decides to stay,
// so that what became of the page can be seen).
TEST_F(BackstageFixture, EveryWayOfClosingGivesARefusingPageItsWindowBack) {
  ::SetWindowLongPtrW(m_hSite, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&StayOpenProc));
  CKTPControl* pCommand = m_pView->AddCommand(1, L"&Print");
  CKTPRibbonBackstageTab* pTab = m_pView->AddTab(2, L"&Details", nullptr);
  pTab->SetItemDefault(TRUE);
  const struct {
    const char* name;
    void (*close)(CKTPRibbonBackstageView* pView, CKTPControl* pCommand, HWND hSite);
  } ways[] = {
      {"Escape",
       [](CKTPRibbonBackstageView* pView, CKTPControl*, HWND) { pView->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0); }},
      {"a command",
       [](CKTPRibbonBackstageView* pView, CKTPControl* pCommand, HWND) {
         const CPoint pt = pCommand->GetRect().CenterPoint();
         pView->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
         pView->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
       }},
      {"the frame closing",
       [](CKTPRibbonBackstageView*, CKTPControl*, HWND hSite) { ::SendMessageW(hSite, WM_CLOSE, 0, 0); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    const HWND hPage = MakePlainWindow(m_hSite, WS_CHILD, CRect(0, 0, 100, 100));
    RefusingPage page;
    ASSERT_TRUE(page.SubclassWindow(hPage));
    pTab->SetControlPane(hPage);
    ASSERT_TRUE(Open());
    ASSERT_EQ(m_pView->GetActiveTab(), pTab);
    ASSERT_EQ(::GetParent(hPage), m_pView->GetSafeHwnd());

    way.close(m_pView, pCommand, m_hSite);
    EXPECT_EQ(m_pView->GetSafeHwnd(), nullptr) << "the view closed";
    ASSERT_TRUE(::IsWindow(hPage)) << "the page window outlives the view";
    EXPECT_EQ(::GetParent(hPage), m_hSite);
    EXPECT_FALSE(::IsWindowVisible(hPage));
    EXPECT_EQ(page.m_nKillActive, 1) << "the page is told it is left, once";
    EXPECT_TRUE(::IsWindow(m_hSite));
    if (::IsWindow(hPage)) {
      page.UnsubclassWindow();
      ::DestroyWindow(hPage);
    }
  }
}

TEST_F(BackstageFixture, ClosingRestoresExactlyTheChildrenHiddenAtOpening) {
  const HWND hShown1 = MakePlainWindow(m_hSite, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), 11);
  const HWND hShown2 = MakePlainWindow(m_hSite, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), 12);
  const HWND hHidden = MakePlainWindow(m_hSite, WS_CHILD, CRect(0, 0, 10, 10), 13);
  const HWND hDisabled = MakePlainWindow(m_hSite, WS_CHILD | WS_VISIBLE | WS_DISABLED, CRect(0, 0, 10, 10), 14);
  const HWND hDestroyed = MakePlainWindow(m_hSite, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), 15);
  const HWND hTopDock = MakePlainWindow(m_hSite, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), 59419);
  const HWND hReplaced = MakePlainWindow(m_hSite, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), 16);
  ASSERT_TRUE(Open());
  for (HWND h : {hShown1, hShown2, hDestroyed, hReplaced}) EXPECT_FALSE(::IsWindowVisible(h));
  EXPECT_TRUE(::IsWindowVisible(hDisabled)) << "a disabled child is left alone";
  EXPECT_TRUE(::IsWindowVisible(hTopDock)) << "the top dock bar stays";
  ASSERT_EQ(m_pView->Hidden().size(), 4u);

  // Meanwhile one child goes, and another's handle comes to name other
  // windows: a hidden child of another window, and a hidden child of the
  // site made later with another id. Wine hands out fresh handles, so the
  // test puts the reused handles in the list the way the system could.
  ::DestroyWindow(hDestroyed);
  const HWND hElsewhere = MakePlainWindow(nullptr, WS_POPUP, CRect(0, 0, 10, 10));
  const HWND hElsewhereChild = MakePlainWindow(hElsewhere, WS_CHILD, CRect(0, 0, 10, 10), 16);
  const HWND hLaterChild = MakePlainWindow(m_hSite, WS_CHILD, CRect(0, 0, 10, 10), 99);
  std::vector<HWND> lateHidden;
  for (auto& hidden : m_pView->Hidden()) {
    if (hidden.hWnd == hReplaced) hidden.hWnd = hElsewhereChild;
  }
  m_pView->Hidden().push_back({hLaterChild, 16, m_pView->Hidden().front().atomClass});

  m_pView->Close();
  EXPECT_TRUE(::IsWindowVisible(hShown1));
  EXPECT_TRUE(::IsWindowVisible(hShown2));
  EXPECT_FALSE(::IsWindowVisible(hHidden)) << "hidden before the view opened";
  EXPECT_FALSE(::IsWindowVisible(hLaterChild)) << "another child of the site under a remembered handle";
  EXPECT_FALSE(::IsWindowVisible(hElsewhereChild)) << "not a child of the site";
  EXPECT_EQ(::GetWindowLongPtrW(hElsewhereChild, GWL_STYLE) & WS_VISIBLE, 0);
  ::DestroyWindow(hElsewhere);
}

// Where the children went above the view, the site is drawn again when they
// go; each child is drawn again when the view closes and they come back
// (those under the view when it uncovers them).
TEST_F(BackstageFixture, TheSiteIsDrawnAgainWhereTheChildrenWent) {
  const HWND hAbove = MakePlainWindow(m_hSite, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 40), 21);
  const HWND hUnder = MakePlainWindow(m_hSite, WS_CHILD | WS_VISIBLE, CRect(0, 100, 100, 140), 22);
  const HWND hStays = MakePlainWindow(m_hSite, WS_CHILD | WS_VISIBLE | WS_DISABLED, CRect(200, 0, 300, 40), 23);
  PumpPending();
  ASSERT_FALSE(::GetUpdateRect(m_hSite, nullptr, FALSE));
  ASSERT_TRUE(m_pView->ShowBackstage(Site(), 50) && m_pView->SetTrackingMode(TRUE));
  CRect rcUpdate;
  EXPECT_TRUE(::GetUpdateRect(m_hSite, &rcUpdate, FALSE));
  EXPECT_TRUE(rcUpdate.PtInRect(CPoint(50, 20))) << "where the child above the view was";
  EXPECT_TRUE(::GetUpdateRect(hStays, nullptr, FALSE)) << "a child staying above the view";
  PumpPending();

  m_pView->Close();
  EXPECT_TRUE(::GetUpdateRect(hAbove, nullptr, FALSE));
  EXPECT_TRUE(::GetUpdateRect(hUnder, nullptr, FALSE));
  PumpPending();
  for (HWND h : {hAbove, hUnder, hStays}) ::DestroyWindow(h);
}

TEST_F(BackstageFixture, PageButtonsGetDigitTipsAndOnlyLiveButtonsAreClicked) {
  const HWND hPane = MakePlainWindow(m_hSite, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300));
  std::vector<int> clicks;
  ::SetWindowLongPtrW(hPane, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&clicks));
  std::vector<CKTPRibbonBackstageButton*> buttons;
  for (int i = 0; i < 12; ++i) {
    if (i == 3) MakePlainWindow(hPane, WS_CHILD | WS_VISIBLE, CRect(0, 0, 5, 5), 500);  // not a button: no tip
    auto* pButton = new CKTPRibbonBackstageButton();
    ASSERT_TRUE(pButton->Create(L"b", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 20 * i, 80, 20 * i + 18),
                                CWnd::FromHandle(hPane), 200 + i));
    buttons.push_back(pButton);
  }
  auto* pTab = new TestTab();
  pTab->SetControlPane(hPane);
  pTab->UpdateKeyboardTips();
  ASSERT_EQ(pTab->GetKeyboardTipCount(), 12);
  CString strChars;
  for (int i = 0; i < 12; ++i) strChars += pTab->GetKeyboardTipChar(i);
  EXPECT_STREQ(strChars, L"012345678911");
  EXPECT_EQ(pTab->GetKeyboardTipChar(-1), 0);
  EXPECT_EQ(pTab->GetKeyboardTipChar(12), 0);
  EXPECT_STREQ(buttons[10]->GetKeyboardTip(), L"1");
  EXPECT_EQ(pTab->ShowKeyboardTips(TRUE), 12);
  EXPECT_TRUE(buttons[4]->IsKeyboardTipShown());

  EXPECT_TRUE(pTab->ClickKeyboardTip(1));
  PumpPending();
  EXPECT_EQ(clicks, std::vector<int>({201}));

  // Button 2 is destroyed; then its handle comes to name a plain button of
  // the pane, and button 5's a backstage button elsewhere.
  clicks.clear();
  buttons[2]->DestroyWindow();
  EXPECT_FALSE(pTab->ClickKeyboardTip(2)) << "a destroyed button";
  const HWND hPlain = ::CreateWindowExW(0, L"BUTTON", L"p", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 100, 0, 40, 18, hPane,
                                       reinterpret_cast<HMENU>(300), ::GetModuleHandleW(nullptr), nullptr);
  pTab->Windows()[2] = hPlain;
  EXPECT_FALSE(pTab->ClickKeyboardTip(2)) << "a reused handle that is no backstage button";
  CKTPRibbonBackstageButton elsewhere;
  const HWND hOtherParent = MakePlainWindow(nullptr, WS_POPUP, CRect(0, 0, 50, 50));
  ASSERT_TRUE(elsewhere.Create(L"e", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 20, 20), CWnd::FromHandle(hOtherParent), 301));
  pTab->Windows()[5] = elsewhere.GetSafeHwnd();
  EXPECT_FALSE(pTab->ClickKeyboardTip(5)) << "a backstage button outside the pane";
  EXPECT_FALSE(pTab->ClickKeyboardTip(12));
  PumpPending();
  EXPECT_TRUE(clicks.empty());

  pTab->InternalRelease();
  elsewhere.DestroyWindow();
  ::DestroyWindow(hOtherParent);
  for (CKTPRibbonBackstageButton* pButton : buttons) {
    if (pButton->GetSafeHwnd()) pButton->DestroyWindow();
    delete pButton;
  }
}

TEST(RibbonBackstageButton, ThemesByIdAndTheTipMessages) {
  CKTPRibbonBackstageButton button;
  EXPECT_TRUE(button.GetTheme()->IsKindOf(RUNTIME_CLASS(CKTPRibbonBackstageButtonThemeResource)));
  EXPECT_FALSE(button.GetUseVisualStyle());
  struct Row {
    int nTheme;
    CRuntimeClass* pClass;
  } rows[] = {
      {7, RUNTIME_CLASS(CKTPRibbonBackstageButtonThemeResource)},
      {12, RUNTIME_CLASS(CKTPRibbonBackstageButtonThemeOffice2013)},
      {16, RUNTIME_CLASS(CKTPRibbonBackstageButtonThemeVisualStudio2015)},
      {17, RUNTIME_CLASS(CKTPRibbonBackstageButtonThemeNativeWindows10)},
      {18, RUNTIME_CLASS(CKTPRibbonBackstageButtonThemeVisualStudio2017)},
      {19, RUNTIME_CLASS(CKTPRibbonBackstageButtonThemeVisualStudio2019)},
      {20, RUNTIME_CLASS(CKTPRibbonBackstageButtonThemeVisualStudio2022)},
      {21, RUNTIME_CLASS(CKTPRibbonBackstageButtonThemeNativeWindows11)},
      {5, RUNTIME_CLASS(CKTPButtonThemeOffice2003)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.nTheme);
    EXPECT_TRUE(button.SetTheme(row.nTheme));
    EXPECT_EQ(button.GetTheme()->GetRuntimeClass(), row.pClass);
    if (row.nTheme != 5) {
      EXPECT_FALSE(button.GetTheme()->IsPushOffset());
    }
  }
  const HWND hParent = MakePlainWindow(nullptr, WS_POPUP, CRect(0, 0, 50, 50));
  ASSERT_TRUE(button.Create(L"b", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 20, 20), CWnd::FromHandle(hParent), 1));
  EXPECT_EQ(button.SendMessage(WM_KTPBACKSTAGE_SETKEYTIP, L'7', 0), 0);
  EXPECT_STREQ(button.GetKeyboardTip(), L"7");
  button.SendMessage(WM_KTPBACKSTAGE_SHOWKEYTIP, TRUE, 0);
  EXPECT_TRUE(button.IsKeyboardTipShown());
  button.DestroyWindow();
  ::DestroyWindow(hParent);
}

TEST_F(BackstageFixture, TwoLetterTipsNarrowOnTheFirstKeyAndRunOnTheSecond) {
  CKTPControl* pSave = m_pView->AddCommand(1, L"&Save");
  CKTPControl* pSend = m_pView->AddTab(2, L"&Send", nullptr);
  m_pView->AddTab(3, L"&Info", nullptr);
  ASSERT_TRUE(Open());
  EXPECT_STREQ(pSave->GetKeyboardTip(), L"SA");
  EXPECT_STREQ(pSend->GetKeyboardTip(), L"SE");
  MSG altDown{m_pView->GetSafeHwnd(), WM_SYSKEYDOWN, VK_MENU, 0}, altUp{m_pView->GetSafeHwnd(), WM_SYSKEYUP, VK_MENU, 0};
  EXPECT_TRUE(m_pView->ProcessKeyboardTipMessage(&altDown));
  EXPECT_EQ(m_pView->GetKeyboardTipState(), 0);
  EXPECT_TRUE(m_pView->ProcessKeyboardTipMessage(&altUp));
  EXPECT_EQ(m_pView->GetKeyboardTipState(), 1);
  MSG keyS{m_pView->GetSafeHwnd(), WM_KEYUP, 'S', 0}, keyE{m_pView->GetSafeHwnd(), WM_KEYUP, 'E', 0};
  EXPECT_TRUE(m_pView->ProcessKeyboardTipMessage(&keyS));
  EXPECT_EQ(m_pView->GetKeyboardTipState(), 2);
  EXPECT_EQ(m_pView->GetTypedFirstLetter(), L'S');
  EXPECT_TRUE(m_pView->ProcessKeyboardTipMessage(&keyE));
  EXPECT_EQ(m_pView->GetActiveTab(), pSend);
  EXPECT_EQ(m_pView->GetKeyboardTipState(), 3);
  // A key no tip has puts the tips away and goes on.
  MSG keyZ{m_pView->GetSafeHwnd(), WM_KEYUP, 'Z', 0};
  EXPECT_FALSE(m_pView->ProcessKeyboardTipMessage(&keyZ));
  EXPECT_EQ(m_pView->GetKeyboardTipState(), -1);
}

// A right-to-left site: the view's column stands at the right and its
// captions read as written (the view's picture is drawn in a buffer laid out
// as the window is; a left-to-right buffer copied onto the mirrored window
// turned every letter round). The "E" of a command has its upright stroke,
// its column of most ink, on its left.
TEST_F(BackstageFixture, RightToLeftCaptionsReadAsWritten) {
  ::SetWindowLongPtrW(m_hSite, GWL_EXSTYLE, ::GetWindowLongPtrW(m_hSite, GWL_EXSTYLE) | WS_EX_LAYOUTRTL);
  ::SetWindowPos(m_hSite, HWND_TOP, 0, 0, 640, 480, SWP_FRAMECHANGED | SWP_SHOWWINDOW);
  CKTPControl* pCommand = m_pView->AddCommand(1, L"E");
  ASSERT_TRUE(Open());
  m_pView->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  PumpPending();
  CRect rcView;
  m_pView->GetWindowRect(&rcView);
  const CRect rc = pCommand->GetRect();
  // Logical x of a mirrored window lies at (width - 1 - x) on the screen.
  const int nLeft = rcView.right - rc.right, nTop = rcView.top + rc.top;
  const int cx = rc.Width(), cy = rc.Height();
  commandbars_test::Canvas canvas(cx, cy, RGB(255, 255, 255));
  HDC hScreen = ::GetDC(nullptr);
  ::BitBlt(canvas.DC()->m_hDC, 0, 0, cx, cy, hScreen, nLeft, nTop, SRCCOPY);
  ::ReleaseDC(nullptr, hScreen);
  // Ink: pixels far from the command's face (the face's colour is the one
  // most of the row shows, at its middle's left end).
  const COLORREF clrFace = canvas.At(2, cy / 2);
  auto isInk = [&](int x, int y) {
    const COLORREF c = canvas.At(x, y);
    return std::abs(GetRValue(c) - GetRValue(clrFace)) + std::abs(GetGValue(c) - GetGValue(clrFace)) +
               std::abs(GetBValue(c) - GetBValue(clrFace)) >
           150;
  };
  std::vector<int> columns(static_cast<size_t>(cx), 0);
  int nFirst = -1, nLast = -1;
  for (int x = 0; x < cx; ++x) {
    for (int y = 0; y < cy; ++y) columns[static_cast<size_t>(x)] += isInk(x, y) ? 1 : 0;
    if (columns[static_cast<size_t>(x)] > 0) {
      if (nFirst < 0) nFirst = x;
      nLast = x;
    }
  }
  ASSERT_GE(nFirst, 0) << "the caption is drawn";
  ASSERT_GT(nLast, nFirst + 2);
  EXPECT_GT(columns[static_cast<size_t>(nFirst)], columns[static_cast<size_t>(nLast)])
      << "the upright stroke of the E on its left";
}
