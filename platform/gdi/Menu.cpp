/*
 * Loading passes through Attach, which takes a handle only while the wrapper is empty, and
 * destroying passes through Detach.
 */
#include "platform/gdi/Menu.h"

#include "platform/core/Module.h"
#include "platform/core/ThreadState.h"

IMPLEMENT_DYNCREATE(CMenu, CObject)

CMenu::~CMenu() { DestroyMenu(); }

CMenu* CMenu::FromHandle(HMENU hMenu) { return platform::temporaryFor<CMenu, &CMenu::m_hMenu>(hMenu); }

BOOL CMenu::Attach(HMENU hMenu) {
  if (hMenu == nullptr || m_hMenu != nullptr) return FALSE;
  m_hMenu = hMenu;
  return TRUE;
}

HMENU CMenu::Detach() {
  HMENU h = m_hMenu;
  m_hMenu = nullptr;
  return h;
}

BOOL CMenu::LoadMenu(UINT nIDResource) {
  LPCWSTR name = MAKEINTRESOURCEW(nIDResource);
  return Attach(::LoadMenuW(AfxFindResourceHandle(name, RT_MENU), name));
}

BOOL CMenu::DestroyMenu() {
  if (m_hMenu == nullptr) return FALSE;
  // Detach clears the member before the menu is destroyed, so a later call or the destructor finds
  // nothing left.
  return ::DestroyMenu(Detach());
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
  // A null buffer asks for the length alone, without the terminator, hence the + 1 below.
  int length = ::GetMenuStringW(m_hMenu, nIDItem, nullptr, 0, nFlags);
  if (length <= 0) {
    rString.Empty();
    return 0;
  }
  LPWSTR buffer = rString.GetBufferSetLength(length + 1);
  int copied = ::GetMenuStringW(m_hMenu, nIDItem, buffer, length + 1, nFlags);
  rString.ReleaseBuffer(copied);
  return copied;
}
