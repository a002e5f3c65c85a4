#include "platform/gdi/Menu.h"

#include "platform/core/Module.h"
#include "platform/core/ThreadState.h"

IMPLEMENT_DYNCREATE(CMenu, CObject)

CMenu::~CMenu() { DestroyMenu(); }

CMenu* CMenu::FromHandle(HMENU hMenu) {
  if (hMenu == nullptr) return nullptr;
  auto& state = platform::ThreadState::current();
  const void* kind = CMenu::GetThisClass();
  if (CObject* existing = state.findTemporary(kind, hMenu)) return static_cast<CMenu*>(existing);
  auto* menu = new CMenu;
  menu->m_hMenu = hMenu;
  state.addTemporary(kind, hMenu, menu, [](CObject* object) {
    auto* m = static_cast<CMenu*>(object);
    m->Detach();
    delete m;
  });
  return menu;
}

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
  return ::DestroyMenu(Detach());
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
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
