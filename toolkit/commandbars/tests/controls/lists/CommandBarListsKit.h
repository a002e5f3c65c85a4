#pragma once
// The frames, MDI clients, owners and menus the list-control tests build:
// an MDI frame whose client numbers its children from a chosen id, a popup
// bar of the frame's owner holding a list control, and what the list put
// behind itself.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/frame/MDIWnd.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/tests/testkit/CommandBarTestBar.h"
#include "toolkit/tabs/client/KTPTabClientWnd.h"

namespace lists_test {

using commandbar_test::Held;

// What a generated item shows.
struct Item {
  int nId;
  CString strCaption;
  int nChecked;
  bool operator==(const Item& other) const {
    return nId == other.nId && strCaption == other.strCaption && nChecked == other.nChecked;
  }
};

inline std::ostream& operator<<(std::ostream& os, const Item& item) {
  std::string caption;
  for (LPCWSTR p = item.strCaption.GetString(); *p; ++p) caption += *p < 128 ? static_cast<char>(*p) : '?';
  return os << "{" << item.nId << ", \"" << caption << "\", " << item.nChecked << "}";
}

// The temporary controls right behind the list control.
inline std::vector<Item> ItemsBehind(CKTPControl* pList) {
  std::vector<Item> items;
  CKTPControls* pControls = pList->GetControls();
  for (int i = pList->GetIndex() + 1; pControls && i < pControls->GetCount(); ++i) {
    CKTPControl* pControl = pControls->GetAt(i);
    if (!pControl->IsTemporary()) break;
    items.push_back({pControl->GetID(), pControl->GetCaption(), pControl->GetChecked()});
  }
  return items;
}

inline std::vector<CKTPControl*> ControlsBehind(CKTPControl* pList) {
  std::vector<CKTPControl*> controls;
  CKTPControls* pControls = pList->GetControls();
  for (int i = pList->GetIndex() + 1; pControls && i < pControls->GetCount(); ++i) {
    if (!pControls->GetAt(i)->IsTemporary()) break;
    controls.push_back(pControls->GetAt(i));
  }
  return controls;
}

inline BOOL IsListShown(CKTPControl* pList) { return (pList->GetHideFlags() & ktpHideGeneric) == 0; }

// A child window class the MDI clients make children of.
inline LPCWSTR ChildClass() {
  static ATOM s_atom = [] {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ::DefMDIChildProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KTPListsTestChild";
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    return ::RegisterClassW(&wc);
  }();
  return s_atom ? L"KTPListsTestChild" : nullptr;
}

// An MDI frame, shown, with an owner whose site it is. Its client numbers
// children from nFirstChild (the frame's own client for 0xFF00, else a
// client made in its place).
class CMdiHost {
 public:
  explicit CMdiHost(UINT nFirstChild = AFX_IDM_FIRST_MDICHILD) {
    m_pFrame = new CMDIFrameWnd;
    if (!m_pFrame->Create(nullptr, L"Lists frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480))) {
      m_pFrame = nullptr;
      return;
    }
    m_hFrame = m_pFrame->m_hWnd;
    if (nFirstChild != AFX_IDM_FIRST_MDICHILD) {
      CLIENTCREATESTRUCT ccs = {nullptr, nFirstChild};
      HWND hClient = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"MDICLIENT", nullptr,
                                       WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL, 0, 0, 600,
                                       400, m_hFrame, reinterpret_cast<HMENU>(static_cast<INT_PTR>(0xE900 + 1)),
                                       ::GetModuleHandleW(nullptr), &ccs);
      ::DestroyWindow(m_pFrame->m_hWndMDIClient);
      m_pFrame->m_hWndMDIClient = hClient;
    }
    m_pFrame->ShowWindow(SW_SHOWNA);
    m_owner.reset(new CKTPCommandBars);
    m_owner->SetSite(m_pFrame);
  }
  ~CMdiHost() {
    m_popup.reset();
    m_owner.reset();
    if (m_hFrame && ::IsWindow(m_hFrame)) ::DestroyWindow(m_hFrame);
    commandbar_test::PumpMessages();
  }
  HWND Client() const { return m_pFrame->m_hWndMDIClient; }
  // A child titled lpszTitle; the newest child is the active one.
  HWND AddChild(LPCWSTR lpszTitle) {
    MDICREATESTRUCTW mcs = {};
    mcs.szClass = ChildClass();
    mcs.szTitle = lpszTitle;
    mcs.hOwner = ::GetModuleHandleW(nullptr);
    mcs.x = mcs.y = mcs.cx = mcs.cy = CW_USEDEFAULT;
    mcs.style = WS_VISIBLE;
    return reinterpret_cast<HWND>(::SendMessageW(Client(), WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
  }
  // A popup bar of the owner holding pList (which it takes) as its only
  // control after an ordinary first item.
  CKTPPopupBar* MakeMenu(CKTPControl* pList, int nListId) {
    m_popup.reset(CKTPPopupBar::CreatePopupBar(m_owner.get()));
    m_popup->GetControls()->Add(ktpControlButton, 100)->SetCaption(L"&New Window");
    m_popup->GetControls()->Add(pList, nListId);
    return m_popup.get();
  }

  CMDIFrameWnd* m_pFrame = nullptr;
  HWND m_hFrame = nullptr;
  Held<CKTPCommandBars> m_owner;
  Held<CKTPPopupBar> m_popup;
};

// A tab client attached to a frame's MDI client, with workspaces of the
// sizes given holding real children; the active child is the last one made in the chosen workspace.
struct TabHost {
  explicit TabHost(const std::vector<int>& workspaceSizes, int nActiveWorkspace) {
    for (size_t w = 0; w < workspaceSizes.size(); ++w) {
      CKTPTabClientWnd::CWorkspace* pWorkspace = client.AddWorkspace();
      for (int i = 0; i < workspaceSizes[w]; ++i) {
        const std::wstring title = L"W" + std::to_wstring(w) + L"-" + std::to_wstring(i);
        HWND hChild = host.AddChild(title.c_str());
        pWorkspace->AddChild(hChild, title.c_str());
        if (static_cast<int>(w) == nActiveWorkspace) hActive = hChild;
      }
    }
    if (hActive) ::SendMessageW(host.Client(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hActive), 0);
    EXPECT_TRUE(client.Attach(host.m_pFrame));
  }
  CMdiHost host;
  CKTPTabClientWnd client;
  HWND hActive = nullptr;
};

}  // namespace lists_test
