#pragma once
// The frames, owner and document templates the menu-bar tests build: an MDI
// frame with menu 300 whose children show template 301's or 302's menu
// (CommandBarMenuBarMenus.rc), and an owner that answers the active child's
// template.

#include <map>
#include <memory>
#include <vector>

#include "toolkit/commandbars/tests/testkit/CommandBarTestBar.h"
#include "platform/frame/DocTemplate.h"
#include "platform/frame/MDIWnd.h"
#include "toolkit/commandbars/bars/menubar/KTPMenuBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"

namespace menubar_test {

constexpr UINT kFrameMenu = 300;
constexpr UINT kNoteMenu = 301;
constexpr UINT kPictureMenu = 302;

// The application the template lookups ask; made once for the program
// (the first application of a process stays the application).
inline void EnsureApplication() {
  static CWinApp* s_pApp = nullptr;
  if (s_pApp) return;
  s_pApp = AfxGetApp();
  if (!s_pApp) s_pApp = new CWinApp(L"MenuBarTests");
  s_pApp->AddDocTemplate(new CDocTemplate(kNoteMenu, nullptr, nullptr, nullptr));
  s_pApp->AddDocTemplate(new CDocTemplate(kPictureMenu, nullptr, nullptr, nullptr));
}

// The owner answers the template of the active MDI child, known by the
// menu the child shows (the child asks for its menu while it is being
// activated, before its creation returns).
class CChildTemplateOwner : public CKTPCommandBars {
 public:
  CMDIFrameWnd* m_pFrame = nullptr;
  std::map<HMENU, int> m_templates;
  int GetActiveDocTemplate() override {
    CMDIChildWnd* pChild = m_pFrame ? m_pFrame->MDIGetActive() : nullptr;
    auto it = pChild ? m_templates.find(pChild->m_hMenuShared) : m_templates.end();
    return it == m_templates.end() ? 0 : it->second;
  }
};

// Counts WM_MDISETMENU reaching the MDI client's own procedure (installed
// before the bar hooks the client, so the bar's hook runs first).
struct ClientSpy {
  static WNDPROC s_pfnPrevious;
  static int s_nSetMenu;
  static LRESULT CALLBACK Proc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
    if (nMessage == WM_MDISETMENU) ++s_nSetMenu;
    return ::CallWindowProcW(s_pfnPrevious, hWnd, nMessage, wParam, lParam);
  }
  static void Install(HWND hClient) {
    s_nSetMenu = 0;
    s_pfnPrevious =
        reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(hClient, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
  }
};
inline WNDPROC ClientSpy::s_pfnPrevious = nullptr;
inline int ClientSpy::s_nSetMenu = 0;

// An MDI frame with menu 300, shown, its owner and (after LoadBar) its
// menu bar.
class MDIFixture {
 public:
  BOOL Create(BOOL bSpyOnClient = FALSE) {
    EnsureApplication();
    m_pFrame = new CMDIFrameWnd;
    if (!m_pFrame->Create(nullptr, L"MDI frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480), nullptr,
                          MAKEINTRESOURCEW(kFrameMenu))) {
      m_pFrame = nullptr;
      return FALSE;
    }
    m_hFrame = m_pFrame->m_hWnd;
    m_hFrameMenu = ::GetMenu(m_hFrame);
    if (bSpyOnClient) ClientSpy::Install(m_pFrame->m_hWndMDIClient);
    m_pFrame->ShowWindow(SW_SHOWNA);
    m_owner.reset(new CChildTemplateOwner());
    m_owner->m_pFrame = m_pFrame;
    m_owner->SetSite(m_pFrame);
    return TRUE;
  }
  CKTPMenuBar* LoadBar() {
    m_pBar = m_owner->SetMenu(L"Menu Bar", kFrameMenu);
    return m_pBar;
  }
  // A child of the template (0: none, the frame's menu), shown.
  CMDIChildWnd* AddChild(UINT nTemplate, DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW) {
    auto* pChild = new CMDIChildWnd;
    if (nTemplate) {
      HMENU hMenu = ::LoadMenuW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(nTemplate));
      m_menus.push_back(hMenu);
      m_owner->m_templates[hMenu] = static_cast<int>(nTemplate);
      pChild->m_hMenuShared = hMenu;
    }
    if (!pChild->Create(nullptr, L"Document", dwStyle, CRect(10, 10, 300, 200), m_pFrame)) return nullptr;
    pChild->ActivateFrame();
    Settle();
    return pChild;
  }
  // Lets posted notifications (the bar's timer tick) run.
  void Settle() {
    for (int i = 0; i < 3; ++i) commandbar_test::PumpMessages();
  }
  // The owner goes first: its bars end while the frame they watch is there.
  void Destroy() {
    m_pBar = nullptr;
    m_owner.reset();
    if (m_hFrame && ::IsWindow(m_hFrame)) ::DestroyWindow(m_hFrame);
    Settle();
    m_hFrame = nullptr;
    m_pFrame = nullptr;
    for (HMENU hMenu : m_menus) ::DestroyMenu(hMenu);
    m_menus.clear();
  }
  ~MDIFixture() { Destroy(); }

  CMDIFrameWnd* m_pFrame = nullptr;
  HWND m_hFrame = nullptr;
  HMENU m_hFrameMenu = nullptr;
  commandbar_test::Held<CChildTemplateOwner> m_owner;
  CKTPMenuBar* m_pBar = nullptr;  // held by the owner's list
  std::vector<HMENU> m_menus;
};

// The ids of the controls of a set, in order (temporary ones included).
inline std::vector<int> Ids(CKTPControls* pControls) {
  std::vector<int> ids;
  for (int i = 0; pControls && i < pControls->GetCount(); ++i) ids.push_back(pControls->GetAt(i)->GetID());
  return ids;
}

inline std::vector<CString> Captions(CKTPControls* pControls) {
  std::vector<CString> captions;
  for (int i = 0; pControls && i < pControls->GetCount(); ++i)
    if (!pControls->GetAt(i)->IsTemporary()) captions.push_back(pControls->GetAt(i)->GetCaption());
  return captions;
}

}  // namespace menubar_test
