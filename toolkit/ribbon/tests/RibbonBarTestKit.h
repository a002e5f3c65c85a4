#pragma once
// What the ribbon bar's tests share: a frame that records what the ribbon
// tells it (commands, control notifications, the minimised state, context
// menus, caption double-clicks) and may veto a tab change, a ribbon made as
// an application makes one (the command bars' menu bar of that class) with
// three tabs in the row the ribbon's layout gives, and the mouse that opens
// the ribbon's menus and clicks their items as a user does.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/platform.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/tests/testkit/CommandBarInputScript.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsTestIcons.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/images/KTPImageManagerIconHandle.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/bar/KTPRibbonBarQuickAccess.h"
#include "toolkit/ribbon/controls/KTPRibbonControls.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"
#include "toolkit/ribbon/tabs/KTPRibbonControlTab.h"
#include "toolkit/ribbon/tabs/KTPRibbonTab.h"

namespace ribbon_bar_test {

class CRibbonTestSite : public CFrameWnd {
 public:
  LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override {
    switch (nMessage) {
      case WM_COMMAND:
        m_commands.push_back(LOWORD(wParam));
        return 0;
      case KTP_WM_CONTROLNOTIFY: {
        auto* pNM = reinterpret_cast<NMKTPCONTROL*>(lParam);
        if (pNM && pNM->hdr.code == static_cast<UINT>(-552)) {
          ++m_nTabChanging;
          return m_bVetoTabChange ? 1 : 0;
        }
        if (pNM && pNM->hdr.code == static_cast<UINT>(-551)) ++m_nTabChanged;
        return 0;
      }
      case KTP_WM_RIBBONMINIMIZEDCHANGED:
        ++m_nMinimizedChanged;
        return 0;
      case KTP_WM_RIBBONCONTEXTMENU:
        ++m_nContextMenus;
        m_pLastMenu = reinterpret_cast<CKTPPopupBar*>(lParam);
        return 0;
      case WM_NCLBUTTONDBLCLK:
        m_captionDoubleClicks.push_back(static_cast<int>(wParam));
        return 0;
      case WM_SETCURSOR:
        m_cursorCodes.push_back(LOWORD(lParam));
        return CFrameWnd::WindowProc(nMessage, wParam, lParam);
      case KTP_WM_TOOLBARRESET:
        m_resets.push_back(lParam);
        return 0;
      case kPopupOpening:
        ++m_nPopupsOpened;
        // Closed once its own loop runs.
        if (m_closePopups) PostMessage(kClosePopups);
        return 0;
      case kClosePopups:
        if (m_closePopups) m_closePopups();
        return 0;
      default:
        return CFrameWnd::WindowProc(nMessage, wParam, lParam);
    }
  }

  std::vector<UINT> m_commands;
  std::vector<int> m_captionDoubleClicks;
  std::vector<int> m_cursorCodes;
  std::vector<LPARAM> m_resets;
  // A popup bar about to open tells the site; with m_closePopups set, the
  // site closes it again from inside the popup's loop.
  static constexpr UINT kPopupOpening = 0x285B;
  static constexpr UINT kClosePopups = WM_APP + 0x66;
  int m_nPopupsOpened = 0;
  std::function<void()> m_closePopups;
  int m_nTabChanging = 0;
  int m_nTabChanged = 0;
  int m_nMinimizedChanged = 0;
  int m_nContextMenus = 0;
  // The menu the ribbon built last; looked at only while it is open.
  CKTPPopupBar* m_pLastMenu = nullptr;
  BOOL m_bVetoTabChange = FALSE;
};

// Runs what is queued for the thread.
inline void PumpRibbonMessages() {
  MSG msg;
  for (int i = 0; i < 200 && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

using commandbars_test::SetSolidIcon;

// What the mouse found in the menu it opened.
struct MenuClickSeen {
  bool bMenuOpen = false;
  bool bItemShown = false;
  bool bItemEnabled = false;
  int nItemChecked = 0;
};

// Where a user clicks to open the ribbon's menu for the control, in screen
// coordinates: the control itself, or for a reduced group's button that the
// group does not show, the group's caption strip.
inline bool MenuOpeningPoint(CKTPRibbonBar* pRibbon, CKTPControl* pControl, CPoint* pPoint) {
  CKTPCommandBar* pBar = pControl ? pControl->GetParent() : nullptr;
  if (!pBar || !pBar->GetSafeHwnd()) return false;
  CPoint pt;
  if (pControl->IsVisible() && !pControl->GetRect().IsRectEmpty()) {
    pt = pControl->GetRect().CenterPoint();
  } else if (auto* pButton = DYNAMIC_DOWNCAST(CKTPRibbonGroupControlPopup, pControl)) {
    CKTPRibbonGroup* pGroup = pButton->GetRibbonGroup();
    if (!pGroup || !pGroup->IsVisible() || pBar != pRibbon) return false;
    const CRect rcGroup = pGroup->GetRect();
    pt = CPoint(rcGroup.CenterPoint().x, rcGroup.bottom - pRibbon->GetGroupCaptionHeight() / 2);
  } else {
    return false;
  }
  pBar->ClientToScreen(&pt);
  *pPoint = pt;
  return true;
}

// Opens the ribbon's menu for the control as a user does (a left click on
// the customise button or its copy, a right click on anything else) and
// clicks the item nId in the open menu, with the system's mouse. The menu
// it found is the one the ribbon told the site of (its context menu) or the
// one the customise button holds open.
// An item without an id (a command list's check item) is found by its
// caption.
inline CKTPControl* FindMenuItem(CKTPPopupBar* pMenu, int nId, LPCWSTR lpszCaption) {
  CKTPControls* pItems = pMenu->GetControls();
  if (!lpszCaption) return pItems->FindControl(nId);
  for (int i = 0; i < pItems->GetCount(); ++i)
    if (pItems->GetAt(i)->GetCaption() == lpszCaption) return pItems->GetAt(i);
  return nullptr;
}

inline MenuClickSeen ClickRibbonMenuItem(CRibbonTestSite* pSite, CKTPRibbonBar* pRibbon, CKTPControl* pControl, int nId,
                                         LPCWSTR lpszCaption = nullptr) {
  MenuClickSeen seen;
  CPoint ptOpen;
  if (!MenuOpeningPoint(pRibbon, pControl, &ptOpen)) {
    ADD_FAILURE() << "control " << (pControl ? pControl->GetID() : 0) << " is nowhere a user could click it";
    return seen;
  }
  const bool bCustomize = pControl->IsKindOf(RUNTIME_CLASS(CKTPRibbonBarControlQuickAccessPopup));
  pSite->m_pLastMenu = nullptr;
  // Placed once the menu is open (inside its own loop for a context menu):
  // the item, or, without one, the frame's client area below the ribbon,
  // where the press closes the menu.
  const auto aim = [&](POINT& pt) {
    CRect rcFrame;
    pSite->GetClientRect(&rcFrame);
    CPoint ptAim(rcFrame.left + 10, rcFrame.bottom - 10);
    pSite->ClientToScreen(&ptAim);
    CKTPPopupBar* pMenu = bCustomize ? DYNAMIC_DOWNCAST(CKTPPopupBar, pControl->GetCommandBar()) : pSite->m_pLastMenu;
    if (pMenu && pMenu->GetSafeHwnd() && pMenu->m_bTracking) {
      seen.bMenuOpen = true;
      CKTPControl* pItem = FindMenuItem(pMenu, nId, lpszCaption);
      if (pItem && pItem->IsVisible() && !pItem->GetRect().IsRectEmpty()) {
        seen.bItemShown = true;
        seen.bItemEnabled = pItem->GetEnabled() != FALSE;
        seen.nItemChecked = pItem->GetChecked();
        // A disabled item takes no click and would leave the menu open.
        if (seen.bItemEnabled) {
          ptAim = pItem->GetRect().CenterPoint();
          pMenu->ClientToScreen(&ptAim);
        }
      }
    }
    pt = POINT{ptAim.x, ptAim.y};
    return true;
  };
  using namespace commandbar_test;
  const std::vector<Step> steps = {MoveTo(ptOpen),
                                   bCustomize ? Press() : PressRight(),
                                   bCustomize ? Release() : ReleaseRight(),
                                   MoveToWhere(aim),
                                   Press(),
                                   Release()};
  CInputScript<int> script([] { return 0; });
  // Away from every window first: the first move is a move even when an
  // earlier click ended on the same point.
  ::SetCursorPos(0, ::GetSystemMetrics(SM_CYSCREEN) - 1);
  script.Play(steps);
  PumpRibbonMessages();
  return seen;
}

// Runs a command of the ribbon's menu on the control as a user does: the
// menu opened with the mouse, the item clicked in it.
// A control of a group on another tab is reached on its tab, as a user
// reaches it; the tab that was selected is selected again afterwards.
inline void RunRibbonMenuCommand(CRibbonTestSite* pSite, CKTPRibbonBar* pRibbon, CKTPControl* pControl, int nId) {
  CKTPRibbonTab* pSelected = pRibbon->GetSelectedTab();
  CKTPRibbonGroup* pGroup = pControl ? pControl->GetRibbonGroup() : nullptr;
  CKTPRibbonTab* pTab = pGroup && pControl->GetParent() == pRibbon ? pGroup->GetParentTab() : nullptr;
  const auto select = [&](CKTPRibbonTab* pTo) {
    if (!pTo || pTo == pRibbon->GetSelectedTab()) return;
    pRibbon->GetControlTab()->SetSelectedItem(pTo);
    pRibbon->OnRecalcLayout();
    PumpRibbonMessages();
  };
  select(pTab);
  // What the test built is laid out before the user sees it.
  pRibbon->OnRecalcLayout();
  PumpRibbonMessages();
  const MenuClickSeen seen = ClickRibbonMenuItem(pSite, pRibbon, pControl, nId);
  EXPECT_TRUE(seen.bMenuOpen) << "menu for control " << pControl->GetID();
  EXPECT_TRUE(seen.bItemShown) << "item " << nId;
  select(pSelected);
}

class RibbonBarFixture : public ::testing::Test {
 protected:
  // The middle of a tab, where the ribbon's layout put it.
  CPoint TabPoint(int nIndex) const { return m_pRibbon->GetTab(nIndex)->GetRect().CenterPoint(); }

  void SetUp() override {
    m_site.m_bAutoDelete = FALSE;
    ASSERT_TRUE(m_site.Create(nullptr, L"Ribbon bar test", WS_OVERLAPPEDWINDOW, CRect(40, 40, 640, 440)));
    m_site.ShowWindow(SW_SHOWNOACTIVATE);
    m_owner = std::make_unique<CKTPCommandBars>();
    m_owner->SetSite(&m_site);
    m_pRibbon = DYNAMIC_DOWNCAST(CKTPRibbonBar, m_owner->SetMenu(L"Ribbon", 0, RUNTIME_CLASS(CKTPRibbonBar)));
    ASSERT_NE(m_pRibbon, nullptr);
    const LPCWSTR captions[] = {L"&Home", L"&Insert", L"&View"};
    for (int i = 0; i < 3; ++i) ASSERT_NE(m_pRibbon->AddTab(captions[i], 100 + i), nullptr);
    m_pRibbon->GetControlTab()->SetSelectedItem(m_pRibbon->GetTab(0));
    m_owner->RecalcFrameLayout();
    m_pRibbon->OnRecalcLayout();
    PumpRibbonMessages();
    // The tabs themselves are placed by the look's tab painter, which the
    // default look does not have: they go side by side in the row.
    const CRect rcRow = m_pRibbon->m_rcTabControl;
    ASSERT_GT(rcRow.Width(), 200);
    for (int i = 0; i < 3; ++i)
      m_pRibbon->GetTab(i)->SetRect(CRect(rcRow.left + 10 + 60 * i, rcRow.top, rcRow.left + 60 + 60 * i, rcRow.bottom));
    m_site.m_nTabChanging = m_site.m_nTabChanged = 0;
    PumpRibbonMessages();
  }

  void TearDown() override {
    m_owner.reset();
    if (m_site.GetSafeHwnd()) m_site.DestroyWindow();
  }

  void Post(UINT nMessage, CPoint point, WPARAM wParam = MK_LBUTTON) {
    m_pRibbon->PostMessage(nMessage, wParam, MAKELPARAM(point.x, point.y));
  }
  // A double-click as the system delivers it: down, up, double-click, up.
  void PostDoubleClick(CPoint point) {
    Post(WM_LBUTTONDOWN, point);
    Post(WM_LBUTTONUP, point, 0);
    Post(WM_LBUTTONDBLCLK, point);
    Post(WM_LBUTTONUP, point, 0);
    PumpRibbonMessages();
  }
  void PostClick(CPoint point) {
    Post(WM_LBUTTONDOWN, point);
    Post(WM_LBUTTONUP, point, 0);
    PumpRibbonMessages();
  }
  // A system key as the frame gets it (Alt released alone: 0).
  void PostSysKey(WCHAR ch) {
    m_site.PostMessage(WM_SYSCOMMAND, SC_KEYMENU, ch);
    PumpRibbonMessages();
  }
  int SelectedIndex() const {
    CKTPRibbonTab* pTab = m_pRibbon->GetSelectedTab();
    return pTab ? pTab->GetIndex() : -1;
  }
  CKTPControl* AddQuickAccessButton(int nId, LPCWSTR lpszCaption = L"Command") {
    auto* pButton = new CKTPControlButton();
    pButton->SetCaption(lpszCaption);
    return m_pRibbon->GetQuickAccessControls()->Add(pButton, nId);
  }

  CRibbonTestSite m_site;
  std::unique_ptr<CKTPCommandBars> m_owner;
  CKTPRibbonBar* m_pRibbon = nullptr;
};

}  // namespace ribbon_bar_test
