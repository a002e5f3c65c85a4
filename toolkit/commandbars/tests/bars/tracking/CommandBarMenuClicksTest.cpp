// The toolkit's own menus as a user meets them: each menu opened with the
// mouse (a right press on a dock bar or on a field, the expand button of a
// tool bar, a title of the menu bar, the maximised child's icon), one of
// its items clicked in the open popup, in an MDI frame that handles none of the
// toolkit's ids and records every WM_COMMAND it gets, with the owner's
// default options (the personalised menu turns its option on). What the
// click did is read from the bars and windows afterwards, and the frame
// must have seen none of the toolkit's ids: only a program's command, or
// the window numbers and system commands that the system's MDI frame
// procedure answers.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/frame/MDIWnd.h"
#include "toolkit/commandbars/bars/menubar/KTPMenuBar.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlEdit.h"
#include "toolkit/commandbars/controls/edit/KTPCommandBarEditCtrl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/commandbars/tests/testkit/CommandBarInputScript.h"
#include "toolkit/commandbars/tests/testkit/CommandBarTestBar.h"
#include "toolkit/tabs/client/KTPTabClientWnd.h"

using namespace commandbar_test;

namespace {

constexpr UINT kFrameMenu = 400;
constexpr UINT kStandardBar = 200;
constexpr UINT kFormatBar = 201;
constexpr int kRarelyUsed = 102;
constexpr int kField = 230;

// An MDI frame that handles no command of its own: it records every
// WM_COMMAND and leaves it to the class library's frame.
class CRecordingFrame : public CMDIFrameWnd {
 public:
  std::vector<UINT> m_commands;

 protected:
  LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override {
    if (nMessage == WM_COMMAND) m_commands.push_back(static_cast<UINT>(wParam));
    return CMDIFrameWnd::WindowProc(nMessage, wParam, lParam);
  }
};

// The application the frame and its children need; made once.
void EnsureApplication() {
  static CWinApp* s_pApp = AfxGetApp() ? AfxGetApp() : new CWinApp(L"MenuClicksTests");
  (void)s_pApp;
}

// The frame with its menu bar, a Standard and a Format tool bar docked at
// the top, and two MDI children, the second active; shown in front.
struct Host {
  Host() {
    EnsureApplication();
    pFrame = new CRecordingFrame;
    if (!pFrame->Create(nullptr, L"Menus frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 720, 520), nullptr,
                        MAKEINTRESOURCEW(kFrameMenu))) {
      pFrame = nullptr;
      ADD_FAILURE() << "no frame";
      return;
    }
    hFrame = pFrame->m_hWnd;
    pFrame->ShowWindow(SW_SHOW);
    owner.reset(new CKTPCommandBars);
    owner->SetSite(pFrame);
    pMenuBar = owner->SetMenu(L"Menu Bar", kFrameMenu);
    pStandard = owner->Add(L"Standard", kStandardBar);
    for (int nId = 210; nId < 214; ++nId) {
      CString strCaption;
      strCaption.Format(L"Button %d", nId);
      pStandard->GetControls()->Add(ktpControlButton, nId)->SetCaption(strCaption);
    }
    // Loaded as a program loads a bar: what it had is what a reset restores.
    pStandard->GetControls()->CreateOriginalControls();
    pFormat = owner->Add(L"Format", kFormatBar);
    for (int nId = 220; nId < 222; ++nId) pFormat->GetControls()->Add(ktpControlButton, nId)->SetCaption(L"Fmt");
    for (LPCWSTR lpszTitle : {L"One", L"Two"}) {
      auto* pChild = new CMDIChildWnd;
      if (!pChild->Create(nullptr, lpszTitle, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(10, 10, 300, 200),
                          pFrame)) {
        ADD_FAILURE() << "no child";
        continue;
      }
      pChild->ActivateFrame();
      children.push_back(pChild->m_hWnd);
    }
    owner->RecalcFrameLayout();
    ::SetForegroundWindow(hFrame);
    Settle();
  }
  ~Host() {
    if (owner) owner->ClosePopups();
    tabs.Detach();
    pMenuBar = nullptr;
    owner.reset();
    if (hFrame && ::IsWindow(hFrame)) ::DestroyWindow(hFrame);
    Settle();
  }
  static void Settle() {
    for (int i = 0; i < 3; ++i) PumpMessages();
  }
  HWND ActiveChild() const {
    return reinterpret_cast<HWND>(::SendMessageW(pFrame->m_hWndMDIClient, WM_MDIGETACTIVE, 0, 0));
  }
  // The MDI client shown as tabs: one workspace over both children.
  void AttachTabs(BOOL bGroups) {
    CKTPTabClientWnd::CWorkspace* pWorkspace = tabs.AddWorkspace();
    for (HWND hChild : children) {
      wchar_t szTitle[32] = {};
      ::GetWindowTextW(hChild, szTitle, 32);
      pWorkspace->AddChild(hChild, szTitle);
    }
    pWorkspace->SetSelectedItem(pWorkspace->TabWorkspaceFindItem(children.back()));
    tabs.m_bEnableGroups = bGroups;
    EXPECT_TRUE(tabs.Attach(pFrame));
  }

  CRecordingFrame* pFrame = nullptr;
  HWND hFrame = nullptr;
  Held<CKTPCommandBars> owner;
  CKTPMenuBar* pMenuBar = nullptr;  // the bars are held by the owner's list
  CKTPToolBar* pStandard = nullptr;
  CKTPToolBar* pFormat = nullptr;
  std::vector<HWND> children;
  CKTPTabClientWnd tabs;
};

// A shown control of a bar by id (by caption when the id is 0).
std::function<bool(POINT&)> OnBar(std::function<CKTPCommandBar*()> bar, int nId, LPCWSTR lpszCaption = nullptr) {
  return [=](POINT& pt) {
    CKTPCommandBar* pBar = bar();
    CKTPControls* pControls = pBar ? pBar->GetControls() : nullptr;
    for (int i = 0; pControls && i < pControls->GetCount(); ++i) {
      CKTPControl* pControl = pControls->GetAt(i);
      if (lpszCaption ? CString(pControl->GetCaption()) == lpszCaption : pControl->GetID() == nId)
        return ControlCentre(pControl, pt);
    }
    return false;
  };
}

// The shown popup bars of this thread, the newest last.
std::vector<CKTPPopupBar*> OpenPopups() {
  std::vector<CKTPPopupBar*> popups;
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND hWnd, LPARAM lParam) {
        auto* pBar = DYNAMIC_DOWNCAST(CKTPPopupBar, CWnd::FromHandlePermanent(hWnd));
        if (pBar && ::IsWindowVisible(hWnd)) reinterpret_cast<std::vector<CKTPPopupBar*>*>(lParam)->push_back(pBar);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&popups));
  return popups;
}

// A control in an open popup, by id or by caption.
CKTPControl* FindInPopups(int nId, LPCWSTR lpszCaption) {
  for (CKTPPopupBar* pPopup : OpenPopups()) {
    CKTPControls* pControls = pPopup->GetControls();
    for (int i = 0; i < pControls->GetCount(); ++i) {
      CKTPControl* pControl = pControls->GetAt(i);
      if (!pControl->IsVisible()) continue;
      if (lpszCaption ? CString(pControl->GetCaption()) == lpszCaption : pControl->GetID() == nId) return pControl;
    }
  }
  return nullptr;
}

std::function<bool(POINT&)> InPopup(int nId, LPCWSTR lpszCaption = nullptr) {
  return [=](POINT& pt) { return ControlCentre(FindInPopups(nId, lpszCaption), pt); };
}

std::vector<Step> operator+(std::vector<Step> first, const std::vector<Step>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

// The clipboard's text; empty when it holds none.
CString ClipboardText() {
  CString strText;
  if (!::OpenClipboard(nullptr)) return strText;
  if (HANDLE hData = ::GetClipboardData(CF_UNICODETEXT)) {
    if (auto* pText = static_cast<LPCWSTR>(::GlobalLock(hData))) {
      strText = pText;
      ::GlobalUnlock(hData);
    }
  }
  ::CloseClipboard();
  return strText;
}

void EmptyClipboard() {
  if (!::OpenClipboard(nullptr)) return;
  ::EmptyClipboard();
  ::CloseClipboard();
}

// The confirmation a reset asks for, answered as the user answers it (the
// system's message box would hold the test's thread).
int AnswerOk(LPCWSTR, UINT) { return IDOK; }

struct MenuCase {
  const char* name;
  // The program's state before the user acts.
  std::function<void(Host&)> prepare;
  // What the user does: the menu opened, the item clicked.
  std::function<std::vector<Step>(Host&)> steps;
  // What the click must have done.
  std::function<void(Host&)> check;
  // The commands the frame gets, never one of the toolkit's: a program's
  // own, and window numbers and system commands, which the system's MDI
  // frame procedure answers.
  std::vector<UINT> frameCommands;
};

std::string Name(HWND hWnd) {
  wchar_t szTitle[32] = {};
  ::GetWindowTextW(hWnd, szTitle, 32);
  std::string name;
  for (const wchar_t* p = szTitle; *p; ++p) name += static_cast<char>(*p);
  return name;
}

TEST(MenuClicks, EveryToolkitMenuActsWhenItsItemIsClicked) {
  const MenuCase cases[] = {
      {"bars list: a right press on the dock bar, Format clicked hides the Format bar",
       [](Host&) {},
       [](Host& host) {
         return std::vector<Step>{MoveToWhere([&host](POINT& pt) {
                                    // The top dock bar's free space right of the Format bar.
                                    CRect rc;
                                    host.pFormat->GetWindowRect(&rc);
                                    pt = POINT{rc.right + 40, rc.CenterPoint().y};
                                    return host.pFormat->IsVisible() != FALSE;
                                  }),
                                  PressRight(), ReleaseRight()} +
                Click(InPopup(0, L"Format"));
       },
       [](Host& host) {
         EXPECT_FALSE(host.pFormat->IsVisible());
         EXPECT_TRUE(host.pStandard->IsVisible());
         EXPECT_TRUE(OpenPopups().empty());
       },
       {}},
      {"bars list: a right press on a tool bar's gripper, Standard clicked hides the Standard bar",
       [](Host&) {},
       [](Host& host) {
         return std::vector<Step>{MoveToWhere([&host](POINT& pt) {
                                    // Inside the bar's border, before its first control.
                                    CRect rc;
                                    host.pStandard->GetWindowRect(&rc);
                                    pt = POINT{rc.left + 3, rc.CenterPoint().y};
                                    return host.pStandard->IsVisible() != FALSE;
                                  }),
                                  PressRight(), ReleaseRight()} +
                Click(InPopup(0, L"Standard"));
       },
       [](Host& host) {
         EXPECT_FALSE(host.pStandard->IsVisible());
         EXPECT_TRUE(host.pFormat->IsVisible());
       },
       {}},
      {"expand popup: a button the bar had no room for sends its command",
       [](Host& host) {
         // More buttons than the frame is wide; the program keeps the last
         // one enabled itself, since the frame handles nothing.
         for (int nId = 300; nId < 360; ++nId) host.pStandard->GetControls()->Add(ktpControlButton, nId);
         CKTPControl* pLast = host.pStandard->GetControls()->FindControl(359);
         pLast->SetFlags(pLast->GetFlags() | ktpFlagManualUpdate);
         host.owner->RecalcFrameLayout();
       },
       [](Host& host) {
         return Click(OnBar([&host] { return host.pStandard; }, KTP_ID_TOOLBAR_EXPAND)) + Click(InPopup(359));
       },
       [](Host&) { EXPECT_TRUE(OpenPopups().empty()); },
       {359}},
      {"bars list in the View menu: Standard clicked hides the Standard bar",
       [](Host&) {},
       [](Host& host) {
         return Click(OnBar([&host] { return host.pMenuBar; }, 0, L"&View")) + Click(InPopup(0, L"Standard"));
       },
       [](Host& host) {
         EXPECT_FALSE(host.pStandard->IsVisible());
         EXPECT_TRUE(host.pFormat->IsVisible());
         EXPECT_TRUE(OpenPopups().empty());
       },
       {}},
      {"edit field: a right press offers the clipboard commands, Copy copies its text",
       [](Host& host) {
         EmptyClipboard();
         auto* pField = static_cast<CKTPControlEdit*>(host.pFormat->GetControls()->Add(ktpControlEdit, kField));
         // The program keeps its field enabled itself: the frame handles nothing.
         pField->SetFlags(pField->GetFlags() | ktpFlagManualUpdate);
         pField->SetEditText(L"copied text");
         host.owner->RecalcFrameLayout();
       },
       [](Host& host) {
         return std::vector<Step>{MoveToWhere(OnBar([&host] { return host.pFormat; }, kField)), PressRight(),
                                  ReleaseRight()} +
                Click(InPopup(static_cast<int>(KTP_ID_EDIT_COPY)));
       },
       [](Host&) {
         EXPECT_EQ(ClipboardText(), CString(L"copied text"));
         EXPECT_TRUE(OpenPopups().empty());
       },
       {}},
      {"expand popup: Add or Remove Buttons, then a button's entry hides the button",
       [](Host&) {},
       [](Host& host) {
         return Click(OnBar([&host] { return host.pStandard; }, KTP_ID_TOOLBAR_EXPAND)) +
                Click(InPopup(KTP_ID_TOOLBAR_CUSTOMIZELIST)) + Click(InPopup(0, L"Button 210"));
       },
       [](Host& host) {
         EXPECT_FALSE(host.pStandard->GetControls()->FindControl(210)->IsVisible());
         EXPECT_TRUE(host.pStandard->GetControls()->FindControl(211)->IsVisible());
       },
       {}},
      {"expand popup: Reset Toolbar brings a hidden button back",
       [](Host& host) {
         CKTPToolBar::s_pfnMessageBox = &AnswerOk;
         host.pStandard->GetControls()->FindControl(212)->SetHideFlags(ktpHideCustomize);
         host.pStandard->OnRecalcLayout();
       },
       [](Host& host) {
         return Click(OnBar([&host] { return host.pStandard; }, KTP_ID_TOOLBAR_EXPAND)) +
                Click(InPopup(KTP_ID_TOOLBAR_CUSTOMIZELIST)) + Click(InPopup(0, L"&Reset Toolbar"));
       },
       [](Host& host) {
         CKTPControl* pButton = host.pStandard->GetControls()->FindControl(212);
         ASSERT_NE(pButton, nullptr);
         EXPECT_TRUE(pButton->IsVisible());
         EXPECT_EQ(host.pStandard->GetControls()->GetCount(), 5) << "four buttons and the expand button";
       },
       {}},
      {"collapsed menu: its expand button shows the rarely used command",
       [](Host& host) {
         CKTPCommandBarsOptions* pOptions = host.owner->GetCommandBarsOptions();
         pOptions->bAlwaysShowFullMenus = FALSE;
         pOptions->arrRarelyUsedCommands.Add(kRarelyUsed);
       },
       [](Host& host) {
         return Click(OnBar([&host] { return host.pMenuBar; }, 0, L"&File")) +
                Click(InPopup(KTP_ID_POPUP_EXPAND_BUTTON));
       },
       [](Host&) { EXPECT_NE(FindInPopups(kRarelyUsed, nullptr), nullptr); },
       {}},
      {"system menu of the maximised child: Restore restores it",
       [](Host& host) {
         host.pMenuBar->SetFlags(KTP_MENUBAR_SYSMENUICON);  // the icon's menu is off by default
         ::SendMessageW(host.pFrame->m_hWndMDIClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(host.children[1]), 0);
         host.Settle();
         host.pMenuBar->RefreshMDIButtons();
         host.owner->RecalcFrameLayout();
         host.Settle();
       },
       [](Host& host) {
         return Click(OnBar([&host] { return host.pMenuBar; }, KTP_ID_MENUBAR_SYSMENU)) + Click(InPopup(SC_RESTORE));
       },
       [](Host& host) { EXPECT_FALSE(::IsZoomed(host.children[1])); },
       {SC_RESTORE}},
      {"window list: the first window's item activates it",
       [](Host&) {},
       [](Host& host) {
         return Click(OnBar([&host] { return host.pMenuBar; }, 0, L"&Window")) + Click(InPopup(0, L"&1 One"));
       },
       [](Host& host) { EXPECT_EQ(Name(host.ActiveChild()), "One"); },
       {AFX_IDM_FIRST_MDICHILD}},
      {"window list over a tab client: the first tab's item activates its window",
       [](Host& host) { host.AttachTabs(FALSE); },
       [](Host& host) {
         return Click(OnBar([&host] { return host.pMenuBar; }, 0, L"&Window")) + Click(InPopup(0, L"&1 One"));
       },
       [](Host& host) { EXPECT_EQ(Name(host.ActiveChild()), "One"); },
       {}},
      {"workspace commands: shown disabled, a click does nothing",
       [](Host& host) { host.AttachTabs(TRUE); },
       [](Host& host) {
         return Click(OnBar([&host] { return host.pMenuBar; }, 0, L"&Window")) +
                Click(InPopup(CKTPTabClientWnd::ktpWorkspaceNewHorizontal));
       },
       [](Host& host) {
         for (UINT nCommand : {CKTPTabClientWnd::ktpWorkspaceNewHorizontal, CKTPTabClientWnd::ktpWorkspaceNewVertical,
                               CKTPTabClientWnd::ktpWorkspaceClose}) {
           CKTPControl* pItem = FindInPopups(static_cast<int>(nCommand), nullptr);
           ASSERT_NE(pItem, nullptr) << nCommand;
           EXPECT_FALSE(pItem->GetEnabled()) << nCommand;
         }
         EXPECT_EQ(Name(host.ActiveChild()), "Two");
         EXPECT_EQ(host.tabs.GetWorkspaceCount(), 1);
       },
       {}},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.name);
    Host host;
    ASSERT_NE(host.pFrame, nullptr);
    ASSERT_EQ(host.children.size(), 2u);
    c.prepare(host);
    host.Settle();
    host.pFrame->m_commands.clear();
    CInputScript<int> script([] { return 0; });
    script.Play(c.steps(host));
    CKTPToolBar::s_pfnMessageBox = nullptr;
    c.check(host);
    EXPECT_EQ(host.pFrame->m_commands, c.frameCommands);
  }
  KTPMouseManager()->SendTrackLost();
}

}  // namespace
