// The ribbon bar's input, posted to its window and to its frame as the
// system delivers it: double-clicks on tabs minimise and expand, Alt and
// the tabs' mnemonics, the quick-access digits, the wheel and F10 while the
// bar tracks (handed over as the keyboard manager hands them), a site's veto
// of a tab change, the composited frame's caption buttons, the tip of a
// control in a folded group, and the application menu's hit test in
// context-help mode.
#include <gtest/gtest.h>

#include <algorithm>

#include "toolkit/commandbars/bars/tracking/KTPCommandBarKeyboardTip.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/frame/KTPCommandBarsFrameHook.h"
#include "toolkit/commandbars/frame/KTPFramePaintManager.h"
#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"
#include "toolkit/common/tooltips/KTPToolTipLayout.h"
#include "toolkit/ribbon/appmenu/KTPRibbonSystemButton.h"
#include "toolkit/ribbon/appmenu/KTPRibbonSystemPopupBar.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"
#include "toolkit/ribbon/popups/KTPRibbonPopupBars.h"
#include "toolkit/ribbon/tests/RibbonBarTestKit.h"

using ribbon_bar_test::RibbonBarFixture;

namespace {

class RibbonBarInput : public RibbonBarFixture {};

TEST_F(RibbonBarInput, DoubleClickOnTheSelectedTabMinimisesAndExpands) {
  PostDoubleClick(TabPoint(0));
  EXPECT_TRUE(m_pRibbon->IsRibbonMinimized());
  EXPECT_EQ(m_site.m_nMinimizedChanged, 1);
  PostDoubleClick(TabPoint(0));
  EXPECT_FALSE(m_pRibbon->IsRibbonMinimized());
  EXPECT_EQ(m_site.m_nMinimizedChanged, 2);
  EXPECT_EQ(SelectedIndex(), 0);
}

TEST_F(RibbonBarInput, DoubleClickOnAnUnselectedTabOnlySelectsIt) {
  PostDoubleClick(TabPoint(1));
  EXPECT_EQ(SelectedIndex(), 1);
  EXPECT_FALSE(m_pRibbon->IsRibbonMinimized());
  // Now selected, the next double-click minimises.
  PostDoubleClick(TabPoint(1));
  EXPECT_TRUE(m_pRibbon->IsRibbonMinimized());
}

TEST_F(RibbonBarInput, DoubleClicksChangeNothingWhenMinimisingIsNotAllowed) {
  m_pRibbon->m_bAllowMinimize = FALSE;
  PostDoubleClick(TabPoint(0));
  PostDoubleClick(TabPoint(0));
  EXPECT_FALSE(m_pRibbon->IsRibbonMinimized());
  EXPECT_EQ(m_site.m_nMinimizedChanged, 0);
}

TEST_F(RibbonBarInput, ASiteVetoKeepsTheSelectionForClicksMnemonicsAndTheWheel) {
  m_site.m_bVetoTabChange = TRUE;
  PostClick(TabPoint(2));
  EXPECT_EQ(SelectedIndex(), 0);
  PostSysKey(L'v');
  EXPECT_EQ(SelectedIndex(), 0);
  m_pRibbon->SelectNextTab(TRUE);
  EXPECT_EQ(SelectedIndex(), 0);
  EXPECT_GE(m_site.m_nTabChanging, 3);
  EXPECT_EQ(m_site.m_nTabChanged, 0);

  m_site.m_bVetoTabChange = FALSE;
  PostClick(TabPoint(2));
  EXPECT_EQ(SelectedIndex(), 2);
  EXPECT_EQ(m_site.m_nTabChanged, 1);
}

TEST_F(RibbonBarInput, AltEntersTrackingWithTheTabTips) {
  PostSysKey(0);
  EXPECT_TRUE(m_pRibbon->m_bTracking);
  EXPECT_EQ(m_owner->GetKeyboardTipsLevel(m_pRibbon), 1);
  int nTabTips = 0;
  auto& tips = m_owner->GetKeyboardTips();
  for (INT_PTR i = 0; i < tips.GetSize(); ++i)
    if (tips[i]->GetOwner() && tips[i]->GetOwner()->IsKindOf(RUNTIME_CLASS(CKTPRibbonTab))) ++nTabTips;
  EXPECT_EQ(nTabTips, 3);
  m_owner->ClosePopups();
}

// Each tab's tip stands over the lower part of its tab on the screen (a
// tab is no control, so its anchor was once read as a point on the screen
// and the tips stood near the screen's corner).
TEST_F(RibbonBarInput, TheTabTipsStandOverTheirTabs) {
  PostSysKey(0);
  auto& tips = m_owner->GetKeyboardTips();
  int nChecked = 0;
  for (INT_PTR i = 0; i < tips.GetSize(); ++i) {
    auto* pTab = DYNAMIC_DOWNCAST(CKTPRibbonTab, tips[i]->GetOwner());
    if (!pTab || !tips[i]->GetSafeHwnd()) continue;
    CRect rcTab = pTab->GetRect();
    m_pRibbon->ClientToScreen(&rcTab);
    CRect rcTip;
    tips[i]->GetWindowRect(&rcTip);
    EXPECT_NEAR(rcTip.CenterPoint().x, rcTab.CenterPoint().x, 1);
    EXPECT_GT(rcTip.top, rcTab.top);
    EXPECT_LT(rcTip.top, rcTab.bottom);
    ++nChecked;
  }
  EXPECT_EQ(nChecked, 3);
  m_owner->ClosePopups();
}

TEST_F(RibbonBarInput, MnemonicSelectsItsTabAndShowsTheGroupLevel) {
  PostSysKey(L'i');
  EXPECT_EQ(SelectedIndex(), 1);
  EXPECT_TRUE(m_pRibbon->m_bTracking);
  // A key no tab underlines is left to the other bars.
  EXPECT_FALSE(m_pRibbon->ProcessSysKey('Q'));
  m_owner->ClosePopups();
}

TEST_F(RibbonBarInput, QuickAccessDigitsCountOverflowedControlsAndRunTheirCommand) {
  AddQuickAccessButton(501);
  CKTPControl* pSecond = AddQuickAccessButton(502);
  AddQuickAccessButton(503);
  // The second did not fit: it keeps its number.
  pSecond->SetHideFlags(ktpHideWrap);
  PostSysKey(L'3');
  ASSERT_FALSE(m_site.m_commands.empty());
  EXPECT_EQ(m_site.m_commands.back(), 503u);
  // Beyond the controls there are: taken, nothing run.
  m_site.m_commands.clear();
  EXPECT_TRUE(m_pRibbon->ProcessSysKey('7'));
  EXPECT_TRUE(m_site.m_commands.empty());
  m_owner->ClosePopups();
}

// A popup control with a menu of one item, enabled without a handler.
CKTPControlPopup* MakeMenuButton(LPCWSTR lpszCaption, int nItemId) {
  auto* pButton = new CKTPControlPopup();
  pButton->SetCaption(lpszCaption);
  pButton->SetFlags(pButton->GetFlags() | ktpFlagManualUpdate);
  CKTPPopupBar* pMenu = CKTPPopupBar::CreatePopupBar(nullptr);
  pMenu->GetControls()->Add(new CKTPControlButton(), nItemId)->SetCaption(L"Item");
  pButton->SetCommandBar(pMenu);
  pMenu->InternalRelease();
  return pButton;
}

// A digit reaches past the tabs' level: the menu of the quick-access
// control it opens shows its tips, as a menu opened from a tip does.
TEST_F(RibbonBarInput, AQuickAccessDigitOpensItsMenuWithTips) {
  AddQuickAccessButton(501);
  auto* pMenuButton = MakeMenuButton(L"Colours", 1099);
  m_pRibbon->GetQuickAccessControls()->Add(pMenuButton, 502);
  m_pRibbon->OnRecalcLayout();
  PostSysKey(L'2');
  CKTPCommandBar* pMenu = pMenuButton->GetCommandBar();
  ASSERT_NE(pMenu, nullptr);
  ASSERT_TRUE(pMenu->m_bTracking);
  EXPECT_EQ(m_owner->GetKeyboardTipsLevel(pMenu), 1);
  auto& tips = m_owner->GetKeyboardTips();
  ASSERT_EQ(tips.GetSize(), 1);
  EXPECT_EQ(tips[0]->GetOwner(), pMenu->GetControls()->FindControl(1099));
  m_owner->ClosePopups();
}

// The tip of a control hidden in a reduced group opens the group's popup
// and activates the control's copy at the same place there, though an
// earlier control of the group has the same command.
TEST_F(RibbonBarInput, AHiddenGroupControlsTipActivatesTheCopyAtItsPlace) {
  // Groups enough that the last one folds into its button at 260 pixels.
  for (int g = 0; g < 6; g++) {
    CKTPRibbonGroup* pFiller = m_pRibbon->GetTab(0)->AddGroup(L"Clipboard", 310 + g);
    pFiller->Add(new CKTPControlButton(), 1100 + 2 * g)->SetCaption(L"Paste");
    pFiller->Add(new CKTPControlButton(), 1101 + 2 * g)->SetCaption(L"Copy");
  }
  CKTPRibbonGroup* pGroup = m_pRibbon->GetTab(0)->AddGroup(L"Styles", 300);
  pGroup->Add(new CKTPControlButton(), 1001)->SetCaption(L"Apply");
  CKTPControl* pHidden = pGroup->Add(MakeMenuButton(L"Apply as", 1099), 1001);
  m_pRibbon->CalcDockingLayout(260, LM_COMMIT | LM_HORZDOCK);
  ASSERT_TRUE(pGroup->IsReduced());
  ASSERT_EQ(pHidden->GetHideFlags(), static_cast<DWORD>(ktpHideWrap));
  m_pRibbon->SetTrackingMode(TRUE, FALSE, TRUE);
  CKTPCommandBarKeyboardTip tip(m_owner.get(), pHidden, L"Apply as", 0, 0, 0, TRUE);
  tip.SetTipVisible(FALSE);
  m_pRibbon->OnKeyboardTip(&tip);

  // Not the first control of that command.
  EXPECT_TRUE(std::find(m_site.m_commands.begin(), m_site.m_commands.end(), 1001u) == m_site.m_commands.end());
  auto* pGroupPopup = DYNAMIC_DOWNCAST(CKTPRibbonGroupPopupToolBar, pGroup->GetControlGroupPopup()->GetCommandBar());
  ASSERT_NE(pGroupPopup, nullptr);
  ASSERT_TRUE(pGroupPopup->m_bTracking);
  ASSERT_NE(pGroupPopup->GetGroup(), nullptr);
  CKTPControl* pCopy = pGroupPopup->GetGroup()->GetAt(1);
  ASSERT_NE(pCopy, nullptr);
  EXPECT_EQ(pGroupPopup->GetPoppedIndex(), pCopy->GetIndex());
  m_owner->ClosePopups();
}

// In context-help mode the application menu answers as a bar does (a
// submenu's control is the menu's), and over the round button it still
// lets the button have the mouse.
TEST_F(RibbonBarInput, TheApplicationMenuAnswersTheHitTestAsABarInHelpMode) {
  auto* pSystem = new CKTPRibbonControlSystemButton();
  pSystem->SetCaption(L"&File");
  pSystem->SetFlags(pSystem->GetFlags() | ktpFlagManualUpdate);
  auto* pAppMenu = new CKTPRibbonSystemPopupBar();
  pAppMenu->SetCommandBars(m_owner.get());
  CKTPControl* pRecent = pAppMenu->GetControls()->Add(MakeMenuButton(L"Recent", 1099), 0);
  pAppMenu->GetControls()->Add(new CKTPControlButton(), 1098)->SetCaption(L"Open");
  pSystem->SetCommandBar(pAppMenu);
  pAppMenu->InternalRelease();
  m_pRibbon->SetSystemButton(pSystem);
  pSystem->InternalRelease();
  m_pRibbon->OnRecalcLayout();
  m_pRibbon->SetTrackingMode(TRUE, FALSE, TRUE);
  pSystem->OnKeyboardExecute();
  ASSERT_TRUE(pAppMenu->GetSafeHwnd());
  ASSERT_TRUE(pAppMenu->m_bTracking);

  m_site.m_bHelpMode = TRUE;
  CPoint ptRecent = pRecent->GetRect().CenterPoint();
  pAppMenu->ClientToScreen(&ptRecent);
  EXPECT_EQ(pAppMenu->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptRecent.x, ptRecent.y)), HTMENU);
  CRect rcButton = pSystem->GetRect();
  m_pRibbon->ClientToScreen(&rcButton);
  CRect rcMenu;
  pAppMenu->GetWindowRect(&rcMenu);
  CRect rcOver;
  if (rcOver.IntersectRect(rcButton, rcMenu)) {
    const CPoint ptOver = rcOver.CenterPoint();
    EXPECT_EQ(pAppMenu->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptOver.x, ptOver.y)), HTTRANSPARENT);
  }
  m_site.m_bHelpMode = FALSE;
  m_owner->ClosePopups();
}

TEST_F(RibbonBarInput, WheelWhileTrackingStepsTabsAndF10EndsTracking) {
  // Tracking by keyboard with the tab row focused (as after Alt), no tips.
  m_pRibbon->SetTrackingMode(TRUE, FALSE, TRUE);
  m_pRibbon->GetControlTab()->m_bFocused = TRUE;
  m_owner->HideKeyboardTips();
  ASSERT_TRUE(m_pRibbon->m_bTracking);
  LRESULT lResult = 0;
  WPARAM wDown = MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA));
  WPARAM wUp = MAKEWPARAM(0, WHEEL_DELTA);
  LPARAM lParam = 0;
  EXPECT_EQ(m_pRibbon->OnHookMessage(nullptr, WM_MOUSEWHEEL, wDown, lParam, lResult), 1);
  EXPECT_EQ(SelectedIndex(), 1);
  m_pRibbon->OnHookMessage(nullptr, WM_MOUSEWHEEL, wDown, lParam, lResult);
  m_pRibbon->OnHookMessage(nullptr, WM_MOUSEWHEEL, wDown, lParam, lResult);
  EXPECT_EQ(SelectedIndex(), 2);  // the last tab stays
  m_pRibbon->OnHookMessage(nullptr, WM_MOUSEWHEEL, wUp, lParam, lResult);
  EXPECT_EQ(SelectedIndex(), 1);

  WPARAM wKey = VK_F10;
  EXPECT_EQ(m_pRibbon->OnHookMessage(nullptr, WM_KEYDOWN, wKey, lParam, lResult), 1);
  EXPECT_FALSE(m_pRibbon->m_bTracking);
  // Not tracking: the wheel is not the ribbon's.
  m_pRibbon->OnHookMessage(nullptr, WM_MOUSEWHEEL, wDown, lParam, lResult);
  EXPECT_EQ(SelectedIndex(), 1);
}

// Wine composes nothing: composition is reported on for the frame hook and
// DwmDefWindowProc answers from a table.
LRESULT g_nFakeDwmAnswer = 0;
BOOL WINAPI FakeDwmDefWindowProc(HWND, UINT nMessage, WPARAM, LPARAM, LRESULT* plResult) {
  if (nMessage != WM_NCHITTEST || g_nFakeDwmAnswer == 0) return FALSE;
  *plResult = g_nFakeDwmAnswer;
  return TRUE;
}
BOOL FakeComposed() { return TRUE; }

TEST_F(RibbonBarInput, CompositedFrameLeavesTheSystemCaptionButtonsToTheSystem) {
  const BOOL bSavedAllowed = g_bFrameDwmAllowed;
  g_bFrameDwmAllowed = TRUE;
  KTPSetPaintManagerCompositionQuery(&FakeComposed);
  CKTPRibbonBar::SetDwmDefWindowProc(&FakeDwmDefWindowProc);
  ASSERT_TRUE(m_owner->EnableFrameTheme(TRUE));
  ASSERT_TRUE(m_pRibbon->IsDwmEnabled());

  CPoint ptScreen(5, 5);
  m_pRibbon->ClientToScreen(&ptScreen);
  const LPARAM lPoint = MAKELPARAM(ptScreen.x, ptScreen.y);
  struct Row {
    LRESULT nDwm;
    bool bTransparent;
  } const rows[] = {{HTMINBUTTON, true}, {HTMAXBUTTON, true}, {HTCLOSE, true}, {HTHELP, true},
                    {HTCAPTION, false},  {0, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.nDwm);
    g_nFakeDwmAnswer = row.nDwm;
    const LRESULT nHit = m_pRibbon->SendMessage(WM_NCHITTEST, 0, lPoint);
    EXPECT_EQ(nHit == HTTRANSPARENT, row.bTransparent);
  }

  CKTPRibbonBar::SetDwmDefWindowProc(nullptr);
  m_owner->EnableFrameTheme(FALSE);
  KTPSetPaintManagerCompositionQuery(nullptr);
  g_bFrameDwmAllowed = bSavedAllowed;
}

TEST_F(RibbonBarInput, CaptionDoubleClickGoesToTheFrame) {
  ASSERT_TRUE(m_owner->EnableFrameTheme(TRUE));
  m_pRibbon->m_rcCaption = CRect(0, 0, 400, 26);
  PostDoubleClick(CPoint(380, 12));
  ASSERT_EQ(m_site.m_captionDoubleClicks.size(), 1u);
  EXPECT_EQ(m_site.m_captionDoubleClicks[0], HTCAPTION);
  EXPECT_FALSE(m_pRibbon->IsRibbonMinimized());
  m_owner->EnableFrameTheme(FALSE);
}

}  // namespace

namespace {

TEST_F(RibbonBarInput, EnsureVisibleSelectsTheTabOfAGroupControlUnlessVetoed) {
  CKTPRibbonGroup* pGroup = m_pRibbon->GetTab(2)->AddGroup(L"Zoom", 310);
  CKTPControl* pControl = pGroup->Add(ktpControlButton, 410);
  ASSERT_NE(pControl, nullptr);
  m_site.m_bVetoTabChange = TRUE;
  m_pRibbon->EnsureVisible(pControl);
  EXPECT_EQ(SelectedIndex(), 0);
  m_site.m_bVetoTabChange = FALSE;
  m_pRibbon->EnsureVisible(pControl);
  EXPECT_EQ(SelectedIndex(), 2);
  // A control outside groups changes nothing.
  m_pRibbon->EnsureVisible(m_pRibbon->GetCustomizeQuickAccessButton());
  EXPECT_EQ(SelectedIndex(), 2);
}

}  // namespace

namespace {

TEST_F(RibbonBarInput, ANewFrameTitleReachesTheCaptionAtTheNextIdleUpdate) {
  ASSERT_TRUE(m_owner->EnableFrameTheme(TRUE));
  m_pRibbon->OnRecalcLayout();
  EXPECT_EQ(m_pRibbon->m_strCaptionText, CString(L"Ribbon bar test"));
  m_site.SetWindowText(L"Report.txt - Ribbon bar test");
  m_pRibbon->OnIdleUpdateCmdUI(TRUE, 0);
  EXPECT_EQ(m_pRibbon->m_strCaptionText, CString(L"Report.txt - Ribbon bar test"));
  m_owner->EnableFrameTheme(FALSE);
}

}  // namespace

namespace {

// With a frame hook the caption band's top edge sizes the frame: the
// cursor there is the site's sizing cursor; elsewhere the bar's own.
TEST_F(RibbonBarInput, TheCaptionsTopEdgeShowsTheSitesSizingCursor) {
  ASSERT_TRUE(m_owner->EnableFrameTheme(TRUE));
  m_pRibbon->OnRecalcLayout();
  ASSERT_FALSE(m_pRibbon->m_rcCaption.IsRectEmpty());
  const CRect rcCaption = m_pRibbon->m_rcCaption;
  const struct {
    CPoint point;
    int nSiteCode;  // 0: the site is not asked
  } rows[] = {{CPoint(rcCaption.CenterPoint().x, rcCaption.top + 1), HTTOP},
              {CPoint(rcCaption.CenterPoint().x, rcCaption.bottom - 2), 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.point.y);
    ASSERT_EQ(m_pRibbon->HitTestCaption(row.point) == HTTOP, row.nSiteCode == HTTOP);
    CPoint ptScreen = row.point;
    m_pRibbon->ClientToScreen(&ptScreen);
    ::SetCursorPos(ptScreen.x, ptScreen.y);
    m_site.m_cursorCodes.clear();
    m_pRibbon->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_pRibbon->GetSafeHwnd()),
                           MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    const bool bAsked = std::find(m_site.m_cursorCodes.begin(), m_site.m_cursorCodes.end(), HTTOP) !=
                        m_site.m_cursorCodes.end();
    EXPECT_EQ(bAsked, row.nSiteCode == HTTOP);
  }
  m_owner->EnableFrameTheme(FALSE);
}

// The extended tip of a control in a group is placed under the whole groups
// area; a quick-access control's tip is not.
TEST_F(RibbonBarInput, AGroupControlsExtendedTipStandsUnderTheGroups) {
  CKTPRibbonGroup* pGroup = m_pRibbon->GetTab(0)->AddGroup(L"Clipboard", 300);
  CKTPControl* pPaste = pGroup->Add(ktpControlButton, 401);
  pPaste->SetCaption(L"Paste");
  pPaste->m_strTooltipText = L"Paste the clipboard";
  CKTPControl* pQuick = AddQuickAccessButton(950, L"Save");
  pQuick->m_strTooltipText = L"Save the file";
  m_pRibbon->OnRecalcLayout();
  ASSERT_TRUE(pPaste->IsVisible());
  ASSERT_TRUE(pQuick->IsVisible());

  for (CKTPControl* pControl : {pPaste, pQuick}) {
    SCOPED_TRACE(pControl->GetID());
    KTPTOOLINFOEXTENDED extended{};
    TOOLINFOW ti{};
    ti.cbSize = KTP_TOOLINFO_V2_SIZE;
    ti.lParam = reinterpret_cast<LPARAM>(&extended);
    const INT_PTR nHit = m_pRibbon->OnToolHitTest(pControl->GetRect().CenterPoint(), &ti);
    ASSERT_NE(nHit, -1);
    EXPECT_EQ(CRect(ti.rect), pControl->GetRect());
    EXPECT_EQ(CRect(extended.rcExclude), pControl == pPaste ? m_pRibbon->GetGroupsRect() : CRect(0, 0, 0, 0));
    for (LPWSTR p : {ti.lpszText, extended.lpszBody, extended.lpszTitle})
      if (p && p != LPSTR_TEXTCALLBACKW) ::free(p);
  }
}

// Reset tells the site, with the bar, and lays the bar out again.
TEST_F(RibbonBarInput, ResetTellsTheSiteAndLaysTheBarOutAgain) {
  const CRect rcGroups = m_pRibbon->GetGroupsRect();
  ASSERT_FALSE(rcGroups.IsRectEmpty());
  m_pRibbon->m_rcGroups.SetRectEmpty();
  m_pRibbon->Reset(FALSE);
  ASSERT_EQ(m_site.m_resets.size(), 1u);
  EXPECT_EQ(m_site.m_resets[0], reinterpret_cast<LPARAM>(m_pRibbon));
  EXPECT_EQ(m_pRibbon->GetGroupsRect(), rcGroups);
}

}  // namespace

namespace {

// With a real frame hook on a plain (not composited) frame the ribbon draws
// the site's caption buttons: close, maximise (restore when maximised) and
// minimise, right to left at the caption band's right, each the frame
// painter's size, their tooltips the system menu's texts; a site without a
// maximise box shows that button disabled.
BOOL NotComposed() { return FALSE; }

TEST_F(RibbonBarInput, ARealFrameHookGetsTheSitesCaptionButtonsRightToLeft) {
  // The system composes frames (and then draws their buttons itself): here
  // it does not.
  KTPSetPaintManagerCompositionQuery(&NotComposed);
  ASSERT_TRUE(m_owner->EnableFrameTheme(TRUE));
  CKTPCommandBarsFrameHook* pHook = m_owner->GetFrameHook();
  ASSERT_NE(pHook, nullptr);
  if (!pHook->GetFramePaintManager()) {
    m_owner->EnableFrameTheme(FALSE);
    KTPSetPaintManagerCompositionQuery(nullptr);
    GTEST_SKIP() << "the look draws no frame";
  }
  ASSERT_FALSE(m_pRibbon->IsDwmEnabled());
  const auto button = [&](int nId) { return m_pRibbon->GetControls()->FindControl(nId); };
  const struct {
    const char* name;
    DWORD dwRemove;
    BOOL bMaximized;
    int nMiddle;  // the button between close and minimise
    BOOL bMiddleEnabled;
  } rows[] = {
      {"restored", 0, FALSE, SC_MAXIMIZE, TRUE},
      {"maximised", 0, TRUE, SC_RESTORE, TRUE},
      {"no maximise box", WS_MAXIMIZEBOX, FALSE, SC_MAXIMIZE, FALSE},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    m_site.ModifyStyle(row.dwRemove, 0);
    m_site.ShowWindow(row.bMaximized ? SW_SHOWMAXIMIZED : SW_SHOWNOACTIVATE);
    ribbon_bar_test::PumpRibbonMessages();
    m_owner->RecalcFrameLayout();
    m_pRibbon->OnRecalcLayout();
    CKTPControl* pClose = button(SC_CLOSE);
    CKTPControl* pMiddle = button(row.nMiddle);
    CKTPControl* pMinimize = button(SC_MINIMIZE);
    ASSERT_NE(pClose, nullptr);
    ASSERT_NE(pMiddle, nullptr);
    ASSERT_NE(pMinimize, nullptr);
    EXPECT_EQ(button(row.nMiddle == SC_MAXIMIZE ? SC_RESTORE : SC_MAXIMIZE), nullptr);
    for (CKTPControl* p : {pClose, pMiddle, pMinimize}) {
      EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CKTPRibbonBarControlCaptionButton)));
      EXPECT_TRUE(p->IsTemporary());
      EXPECT_EQ(p->GetRect().Width(),
                pHook->GetFramePaintManager()->GetCaptionButtonSize(p->GetID(), m_site.GetSafeHwnd()).cx -
                    pHook->GetFramePaintManager()->GetCaptionButtonMargin().left -
                    pHook->GetFramePaintManager()->GetCaptionButtonMargin().right);
    }
    EXPECT_GT(pClose->GetRect().left, pMiddle->GetRect().left);
    EXPECT_GT(pMiddle->GetRect().left, pMinimize->GetRect().left);
    EXPECT_LE(pClose->GetRect().right, m_pRibbon->m_rcCaption.right);
    EXPECT_EQ(pMiddle->GetEnabled(), row.bMiddleEnabled);
    EXPECT_FALSE(pClose->GetTooltip().IsEmpty());
    EXPECT_EQ(pClose->GetTooltip().Find(L'\t'), -1);
    m_site.ModifyStyle(0, row.dwRemove);
  }
  m_site.ShowWindow(SW_RESTORE);
  m_owner->EnableFrameTheme(FALSE);
  KTPSetPaintManagerCompositionQuery(nullptr);
}

}  // namespace

namespace {

// A control that counts its right-button presses.
class CRightPressCounter : public CKTPControlButton {
 public:
  BOOL OnRButtonDown(CPoint point) override {
    ++m_nPresses;
    return CKTPControlButton::OnRButtonDown(point);
  }
  int m_nPresses = 0;
};

// A right press over a control of a group gives the control its press;
// over free space it opens nothing.
TEST_F(RibbonBarInput, ARightPressGoesToTheControlUnderIt) {
  CKTPRibbonGroup* pGroup = m_pRibbon->GetTab(0)->AddGroup(L"Clipboard", 300);
  auto* pCounter = new CRightPressCounter();
  pCounter->SetCaption(L"Paste");
  pGroup->Add(pCounter, 401);
  m_pRibbon->OnRecalcLayout();
  ASSERT_TRUE(pCounter->IsVisible());
  m_site.m_closePopups = [&] { m_owner->ClosePopups(); };
  Post(WM_RBUTTONDOWN, pCounter->GetRect().CenterPoint(), MK_RBUTTON);
  ribbon_bar_test::PumpRibbonMessages();
  EXPECT_EQ(pCounter->m_nPresses, 1);
  // Free space in the groups: nothing opens at the press (the ribbon's
  // menus come with the release), least of all the bars' list.
  const CRect rcGroups = m_pRibbon->GetGroupsRect();
  Post(WM_RBUTTONDOWN, CPoint(rcGroups.right - 20, rcGroups.top + 10), MK_RBUTTON);
  ribbon_bar_test::PumpRibbonMessages();
  EXPECT_EQ(m_site.m_nPopupsOpened, 0);
  m_site.m_closePopups = nullptr;
}

}  // namespace

namespace {

// The frame draws its caption through the ribbon: a ribbon leaving its
// command bars takes the frame hook with it.
TEST_F(RibbonBarInput, ARibbonLeavingItsBarsTakesTheFrameHookWithIt) {
  ASSERT_TRUE(m_owner->EnableFrameTheme(TRUE));
  ASSERT_NE(m_owner->GetFrameHook(), nullptr);
  m_owner->Remove(m_pRibbon);
  m_pRibbon = nullptr;
  EXPECT_EQ(m_owner->GetFrameHook(), nullptr);
}

}  // namespace
