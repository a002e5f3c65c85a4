// The backstage view opened as an application opens it: the popup of the
// ribbon's system button, in a frame with its command bars.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsTestTheme.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/ribbon/appmenu/KTPRibbonSystemButton.h"
#include "toolkit/ribbon/appmenu/KTPRibbonSystemPopupBar.h"
#include "toolkit/ribbon/backstage/KTPRibbonBackstageItems.h"
#include "toolkit/ribbon/backstage/KTPRibbonBackstageView.h"
#include "toolkit/ribbon/tests/RibbonBarTestKit.h"

namespace {

using ribbon_bar_test::RibbonBarFixture;

class BackstagePopup : public RibbonBarFixture {
 protected:
  // A system button whose popup is pPopup; the ribbon holds the button,
  // the button the popup.
  template <class TPopup>
  TPopup* AddSystemButton(TPopup* pPopup, CKTPRibbonControlSystemButton** ppSystem = nullptr) {
    auto* pSystem = new CKTPRibbonControlSystemButton();
    m_pRibbon->SetSystemButton(pSystem);
    pSystem->InternalRelease();
    pSystem->SetCommandBar(pPopup);
    pPopup->InternalRelease();
    if (ppSystem) *ppSystem = pSystem;
    return pPopup;
  }
  CKTPRibbonBackstageView* AddView(CKTPRibbonControlSystemButton** ppSystem = nullptr) {
    return AddSystemButton(new CKTPRibbonBackstageView(), ppSystem);
  }
  // The command bars' look answers this theme id.
  void UseLook(int nThemeId) {
    m_look->SetThemeId(nThemeId);
    m_owner->SetPaintManager(m_look.get());
  }
  int ViewTop(CKTPRibbonBackstageView* pView) {
    CRect rc;
    pView->GetWindowRect(&rc);
    m_site.ScreenToClient(&rc);
    return rc.top;
  }

  std::unique_ptr<CCommandBarsTestTheme, void (*)(CCommandBarsTestTheme*)> m_look{
      new CCommandBarsTestTheme, [](CCommandBarsTestTheme* p) { p->InternalRelease(); }};
};

// A child of the site that notes, each time it is hidden or shown, whether
// the keyboard hooks were in place; and, as a page, each time its style or
// parent changes.
std::vector<int> g_hookedWhenShown;
std::vector<int> g_hookedWhenMoved;

LRESULT CALLBACK HookWatchingChildProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  const int nHooked = KTPKeyboardManager()->IsKeyboardHooked() ? 1 : 0;
  if (nMessage == WM_SHOWWINDOW) g_hookedWhenShown.push_back(nHooked);
  if (nMessage == WM_STYLECHANGED || nMessage == WM_WINDOWPOSCHANGED) g_hookedWhenMoved.push_back(nHooked);
  return ::DefWindowProcW(hWnd, nMessage, wParam, lParam);
}

HWND CreateHookWatchingChild(HWND hParent, int nId) {
  static const ATOM atom = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &HookWatchingChildProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KtpBackstageHookWatch";
    return ::RegisterClassW(&wc);
  }();
  (void)atom;
  return ::CreateWindowExW(0, L"KtpBackstageHookWatch", L"", WS_CHILD | WS_VISIBLE, 0, 200, 20, 20, hParent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(nId)), ::GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

TEST_F(BackstagePopup, TheSystemButtonOpensTheViewUnderTheTabsAndEscapeClosesIt) {
  CKTPRibbonControlSystemButton* pSystem = nullptr;
  CKTPRibbonBackstageView* pView = AddView(&pSystem);
  const HWND hPane = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 100, 100, m_site.GetSafeHwnd(), nullptr,
                                      ::GetModuleHandleW(nullptr), nullptr);
  pView->AddCommand(1, L"&Open");
  pView->AddTab(2, L"&Info", hPane)->SetItemDefault(TRUE);
  const HWND hTopDock = ::GetDlgItem(m_site.GetSafeHwnd(), 59419);

  ASSERT_TRUE(pSystem->OnSetPopup(TRUE));
  ASSERT_NE(pView->GetSafeHwnd(), nullptr);
  EXPECT_EQ(::GetParent(pView->GetSafeHwnd()), m_site.GetSafeHwnd());
  EXPECT_TRUE(pView->m_bTracking);
  EXPECT_TRUE(pSystem->GetPopuped());
  EXPECT_TRUE(m_pRibbon->IsBackstageVisible());
  CRect rcView;
  pView->GetWindowRect(&rcView);
  m_site.ScreenToClient(&rcView);
  EXPECT_EQ(rcView.top, 1 + m_pRibbon->GetTabsHeight() + m_pRibbon->GetCaptionHeight() + m_pRibbon->GetFrameTopBorder());
  EXPECT_EQ(::GetParent(hPane), pView->GetSafeHwnd()) << "the default tab's page is shown";
  if (hTopDock) {
    EXPECT_TRUE(::IsWindowVisible(hTopDock)) << "the ribbon's dock bar stays";
  }
  EXPECT_STREQ(pView->GetControl(0)->GetKeyboardTip(), L"O");

  pView->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
  ribbon_bar_test::PumpRibbonMessages();
  EXPECT_EQ(pView->GetSafeHwnd(), nullptr);
  EXPECT_FALSE(pSystem->GetPopuped());
  EXPECT_FALSE(m_pRibbon->IsBackstageVisible());
  EXPECT_EQ(::GetParent(hPane), m_site.GetSafeHwnd());
  ::DestroyWindow(hPane);
}

TEST_F(BackstagePopup, OnlyTheSystemButtonOpensIt) {
  auto* pOther = new CKTPControlPopup();
  m_pRibbon->GetControls()->Add(pOther, 900);
  auto* pView = new CKTPRibbonBackstageView();
  pOther->SetCommandBar(pView);
  pView->InternalRelease();
  EXPECT_FALSE(pView->Popup(pOther));
  EXPECT_EQ(pView->GetSafeHwnd(), nullptr);
}

TEST_F(BackstagePopup, AViewDestroyedWithItsSiteNoLongerCountsAsOpen) {
  CKTPRibbonControlSystemButton* pSystem = nullptr;
  CKTPRibbonBackstageView* pView = AddView(&pSystem);
  pView->AddCommand(1, L"Open");
  ASSERT_TRUE(pSystem->OnSetPopup(TRUE));
  ASSERT_TRUE(m_pRibbon->IsBackstageVisible());
  pView->DestroyWindow();
  EXPECT_FALSE(pView->m_bTracking);
  EXPECT_FALSE(m_pRibbon->IsBackstageVisible());
}

// The keyboard hooks see every message the thread sends; the site's
// children are hidden before they are installed and shown again after they
// are gone, so that each hide and show does not pass through them.
TEST_F(BackstagePopup, TheSiteChildrenAreHiddenAndShownWithoutTheKeyboardHooks) {
  CKTPRibbonControlSystemButton* pSystem = nullptr;
  CKTPRibbonBackstageView* pView = AddView(&pSystem);
  pView->AddCommand(1, L"&Open");
  ASSERT_FALSE(KTPKeyboardManager()->IsKeyboardHooked());
  const HWND hChild = CreateHookWatchingChild(m_site.GetSafeHwnd(), 700);
  g_hookedWhenShown.clear();

  ASSERT_TRUE(pSystem->OnSetPopup(TRUE));
  EXPECT_FALSE(::IsWindowVisible(hChild));
  EXPECT_TRUE(KTPKeyboardManager()->IsKeyboardHooked()) << "the view takes the keys while open";
  pView->Close();
  EXPECT_TRUE(::IsWindowVisible(hChild));
  EXPECT_FALSE(KTPKeyboardManager()->IsKeyboardHooked());
  EXPECT_EQ(g_hookedWhenShown, (std::vector<int>{0, 0})) << "hidden, then shown again, both without the hooks";
  ::DestroyWindow(hChild);
}

// The rest of the opening (the focus, the default tab's page taken into the
// view and placed, the keyboard tips) sends its messages before the hooks go
// in as well.
TEST_F(BackstagePopup, TheDefaultPageIsTakenInBeforeTheKeyboardHooks) {
  CKTPRibbonControlSystemButton* pSystem = nullptr;
  CKTPRibbonBackstageView* pView = AddView(&pSystem);
  const HWND hPage = CreateHookWatchingChild(m_site.GetSafeHwnd(), 701);
  ::ShowWindow(hPage, SW_HIDE);
  pView->AddCommand(1, L"&Open");
  pView->AddTab(2, L"&Info", hPage)->SetItemDefault(TRUE);
  ASSERT_FALSE(KTPKeyboardManager()->IsKeyboardHooked());
  g_hookedWhenMoved.clear();

  ASSERT_TRUE(pSystem->OnSetPopup(TRUE));
  ASSERT_EQ(::GetParent(hPage), pView->GetSafeHwnd());
  EXPECT_TRUE(::IsWindowVisible(hPage));
  EXPECT_TRUE(KTPKeyboardManager()->IsKeyboardHooked());
  ASSERT_FALSE(g_hookedWhenMoved.empty());
  EXPECT_EQ(g_hookedWhenMoved, std::vector<int>(g_hookedWhenMoved.size(), 0));
  pView->Close();
  EXPECT_EQ(::GetParent(hPage), m_site.GetSafeHwnd());
  ::DestroyWindow(hPage);
}

// The caption-only backstage belongs to the flat looks (theme ids 12 and 16
// to 21), and an application may refuse it with an overlay value of 0.
TEST_F(BackstagePopup, OverlayModeFollowsTheLooksThemeIdAndTheOverlayValue) {
  struct Case {
    int nThemeId;
    int nOverlay;
    bool bOverlay;
  };
  const Case cases[] = {{5, 1, false},  {6, 1, false},  {11, 1, false}, {12, 1, true},  {13, 1, false},
                        {15, 1, false}, {16, 1, true},  {17, 1, true},  {21, 1, true},  {22, 1, false},
                        {12, 0, false}, {21, 0, false}};
  CKTPRibbonBackstageView* pView = AddView();
  pView->AddCommand(1, L"&Open");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "theme " << c.nThemeId << ", overlay " << c.nOverlay);
    UseLook(c.nThemeId);
    pView->SetOverlayMode(c.nOverlay);
    const int nNormalTop = 1 + m_pRibbon->GetTabsHeight() + m_pRibbon->GetCaptionHeight() + m_pRibbon->GetFrameTopBorder();
    ASSERT_TRUE(m_pRibbon->GetSystemButton()->GetCommandBar() == pView);
    ASSERT_TRUE(static_cast<CKTPControlPopup*>(m_pRibbon->GetSystemButton())->OnSetPopup(TRUE));
    EXPECT_EQ(pView->GetTheme(), c.nThemeId);
    EXPECT_EQ(pView->IsOverlayShown() != FALSE, c.bOverlay);
    EXPECT_EQ(m_pRibbon->IsCaptionOnly() != FALSE, c.bOverlay);
    EXPECT_EQ(ViewTop(pView), c.bOverlay ? 64 : nNormalTop);
    pView->Close();
    EXPECT_FALSE(m_pRibbon->IsCaptionOnly());
    EXPECT_FALSE(pView->IsOverlayShown());
  }
}

// Opening in overlay mode leaves the ribbon a 64-pixel tab row in its
// caption-only mode, puts the quick-access toolbar and the caption-only
// controls away and the system button at the top of the menu column;
// closing gives back exactly what it took.
TEST_F(BackstagePopup, OverlayModeTakesTheTabRowAndGivesTheRibbonBack) {
  CKTPRibbonControlSystemButton* pSystem = nullptr;
  CKTPRibbonBackstageView* pView = AddView(&pSystem);
  pView->AddCommand(1, L"Export the document to another format");
  CKTPControl* pShown = m_pRibbon->GetControls()->Add(new CKTPControlButton, 801);
  pShown->SetFlags(pShown->GetFlags() | ktpFlagRibbonCaptionOnly);
  CKTPControl* pHidden = m_pRibbon->GetControls()->Add(new CKTPControlButton, 802);
  pHidden->SetFlags(pHidden->GetFlags() | ktpFlagRibbonCaptionOnly);
  pHidden->SetVisible(FALSE);
  m_pRibbon->m_bShowQuickAccess = TRUE;
  m_pRibbon->OnRecalcLayout();

  // The column's width without overlay mode, for comparison.
  UseLook(11);
  ASSERT_TRUE(pSystem->OnSetPopup(TRUE));
  const int nCoveringWidth = pView->GetMenuWidth();
  pView->Close();
  ASSERT_GT(nCoveringWidth, 132) << "the caption must be wider than the column's least width";

  UseLook(12);
  const CRect rcSystem = pSystem->GetRect();
  ASSERT_TRUE(pSystem->OnSetPopup(TRUE));
  ASSERT_TRUE(pView->IsOverlayShown());
  EXPECT_TRUE(m_pRibbon->IsCaptionOnly());
  EXPECT_EQ(m_pRibbon->GetTabsHeight(), 64);
  EXPECT_FALSE(m_pRibbon->m_bShowQuickAccess);
  EXPECT_FALSE(pShown->IsVisible());
  EXPECT_FALSE(pHidden->IsVisible());
  // Room for the back arrow (26) and one margin instead of the text indent
  // (15) and two margins (6 each).
  EXPECT_EQ(pView->GetMenuWidth(), nCoveringWidth + 26 - 15 - 6);
  EXPECT_EQ(m_pRibbon->GetCaptionOnlyLimit(), pView->GetMenuWidth());
  EXPECT_EQ(pSystem->GetRect(), CRect(0, 16, pView->GetMenuWidth(), 64));
  EXPECT_EQ(ViewTop(pView), 64);

  pView->Close();
  EXPECT_FALSE(m_pRibbon->IsCaptionOnly());
  EXPECT_EQ(m_pRibbon->GetCaptionOnlyLimit(), 0);
  EXPECT_TRUE(m_pRibbon->m_bShowQuickAccess);
  EXPECT_TRUE(pShown->IsVisible());
  EXPECT_FALSE(pHidden->IsVisible()) << "hidden before the view opened, it stays hidden";
  EXPECT_EQ(pSystem->GetRect(), rcSystem);
}

// The application menu overlaps the lower 18 pixels of the round button
// (the button's part of the popup's placement), and the mouse over the
// button's part goes through the menu to the button; a button beside the
// tabs (any other style) keeps its rectangle.
TEST_F(BackstagePopup, TheApplicationMenuOverlapsTheRoundButtonAndLetsItsMouseThrough) {
  CKTPRibbonControlSystemButton* pSystem = nullptr;
  CKTPRibbonSystemPopupBar* pMenu = AddSystemButton(new CKTPRibbonSystemPopupBar(), &pSystem);
  pMenu->GetControls()->Add(new CKTPControlButton, 1)->SetCaption(L"New");
  ASSERT_TRUE(m_pRibbon->IsCaptionVisible());
  pSystem->SetRect(CRect(0, 0, 40, 40));

  CRect rc(0, 0, 40, 40);
  pSystem->AdjustExcludeRect(rc, FALSE);
  EXPECT_EQ(rc, CRect(0, 0, 40, 22));
  pSystem->SetStyle(1);
  rc = CRect(0, 0, 40, 40);
  pSystem->AdjustExcludeRect(rc, FALSE);
  EXPECT_EQ(rc, CRect(0, 0, 40, 40)) << "a button beside the tabs";
  pSystem->SetStyle(0);

  ASSERT_TRUE(pSystem->OnSetPopup(TRUE));
  ASSERT_NE(pMenu->GetSafeHwnd(), nullptr);
  CPoint ptButton(20, 30), ptBeside(60, 30);
  m_pRibbon->ClientToScreen(&ptButton);
  m_pRibbon->ClientToScreen(&ptBeside);
  EXPECT_EQ(pMenu->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptButton.x, ptButton.y)), HTTRANSPARENT);
  EXPECT_NE(pMenu->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptBeside.x, ptBeside.y)), HTTRANSPARENT);
  pSystem->OnSetPopup(FALSE);
}

namespace {

// A command that counts the times it runs, kept by the test after the
// program took it away, so that the view's use of it shows.
class CCountingCommand : public CKTPRibbonBackstageCommand {
 public:
  void OnExecute() override {
    ++m_nExecuted;
    CKTPRibbonBackstageCommand::OnExecute();
  }
  int m_nExecuted = 0;
};

}  // namespace

// The program takes items away while the view is shown (as from a timer),
// after the user opened it with a click on the system button and moved the
// focus with the keyboard: a command focused and hot, or the tab whose page
// shows. The view keeps nothing of what left (Enter then runs nothing and
// the view stays open; the page goes back to the site, hidden), the arrow
// keys walk the items still there and Escape closes it: the keys the user
// types reach the view.
TEST_F(BackstagePopup, ItemsTheProgramTakesAwayWhileTheViewShowsAreForgotten) {
  enum Removed { kFocusedCommand, kActiveTab };
  const struct {
    const char* name;
    Removed removed;
  } rows[] = {{"the focused command", kFocusedCommand}, {"the tab whose page shows", kActiveTab}};
  using namespace commandbar_test;
  int nRow = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row's frame stands elsewhere: a click on the system button where
    // the last row clicked would be taken for a double-click.
    m_site.SetWindowPos(nullptr, 40 + 120 * nRow++, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CKTPRibbonControlSystemButton* pSystem = nullptr;
    CKTPRibbonBackstageView* pView = AddView(&pSystem);
    pSystem->SetCaption(L"File");
    const HWND hInfoPane = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 100, 100, m_site.GetSafeHwnd(),
                                             nullptr, ::GetModuleHandleW(nullptr), nullptr);
    pView->AddCommand(1, L"&Open");
    auto* pSave = new CCountingCommand();
    pView->GetControls()->Add(pSave, 2)->SetCaption(L"&Save");
    // Enabled without a command handler.
    pSave->SetFlags(pSave->GetFlags() | ktpFlagManualUpdate);
    CKTPRibbonBackstageTab* pInfo = pView->AddTab(3, L"&Info", hInfoPane);
    pInfo->SetItemDefault(TRUE);
    pView->AddTab(4, L"&Recent", nullptr);
    m_pRibbon->OnRecalcLayout();
    ribbon_bar_test::PumpRibbonMessages();
    CKTPControl* pRemoved = row.removed == kFocusedCommand ? static_cast<CKTPControl*>(pSave) : pInfo;
    pRemoved->InternalAddRef();

    // The view opens with the default tab focused; Up goes to Save, and the
    // pointer rests on it.
    const auto atSave = [pView, pSave](POINT& pt) {
      if (!pView->GetSafeHwnd() || pSave->GetControls() != pView->GetControls()) return false;
      CPoint ptSave = pSave->GetRect().CenterPoint();
      pView->ClientToScreen(&ptSave);
      pt = POINT{ptSave.x, ptSave.y};
      return true;
    };
    // The user works in the frame: its keys go there.
    ::SetForegroundWindow(m_site.GetSafeHwnd());
    std::vector<Step> steps = Click(AtControl(pSystem));
    steps.push_back(Key(VK_UP));
    steps.push_back(MoveToWhere(atSave));
    Play(steps);
    ASSERT_NE(pView->GetSafeHwnd(), nullptr) << "the click did not open the view";
    ASSERT_EQ(pView->GetFocusedControl(), pSave);
    ASSERT_EQ(pView->GetHighlightedControl(), pSave);
    ASSERT_EQ(pView->GetActiveTab(), pInfo);
    ASSERT_EQ(::GetParent(hInfoPane), pView->GetSafeHwnd());

    pView->GetControls()->Remove(pRemoved);
    EXPECT_NE(pView->GetFocusedControl(), pRemoved) << "the view still holds the item as focused";
    EXPECT_NE(pView->GetHighlightedControl(), pRemoved) << "the view still holds the item as hot";
    EXPECT_NE(pView->GetActiveTab(), pRemoved) << "the view still holds the item as its active tab";
    if (row.removed == kActiveTab) {
      EXPECT_EQ(::GetParent(hInfoPane), m_site.GetSafeHwnd()) << "the page stayed in the view";
      EXPECT_FALSE(::IsWindowVisible(hInfoPane));
    }

    Play({Key(VK_RETURN)});
    EXPECT_EQ(pSave->m_nExecuted, row.removed == kFocusedCommand ? 0 : 1) << "Enter ran what it should not";
    if (row.removed == kFocusedCommand) {
      ASSERT_NE(pView->GetSafeHwnd(), nullptr) << "Enter on nothing closed the view";
      Play({Key(VK_DOWN)});
      CKTPControl* pFocused = pView->GetFocusedControl();
      ASSERT_NE(pFocused, nullptr) << "Down focused nothing";
      EXPECT_EQ(pFocused->GetControls(), pView->GetControls()) << "Down went to an item that left";
      Play({Key(VK_ESCAPE)});
    }
    EXPECT_EQ(pView->GetSafeHwnd(), nullptr);
    pRemoved->InternalRelease();
    ::DestroyWindow(hInfoPane);
    m_pRibbon->SetSystemButton(nullptr);
  }
}
