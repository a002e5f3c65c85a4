// The owner's menu bar.
#include "platform/frame/FrameLayout.h"
#include "platform/frame/FrameWnd.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/menubar/KTPMenuBar.h"
#include "toolkit/commandbars/bars/menubar/KTPMenuTitleBar.h"
#include "toolkit/commandbars/docking/KTPDockBar.h"

CKTPMenuBar* CKTPCommandBars::GetMenuBar() const {
  for (INT_PTR i = 0; i < m_arrToolBars.GetSize(); ++i) {
    if (m_arrToolBars[i]->IsKindOf(RUNTIME_CLASS(CKTPMenuBar))) return static_cast<CKTPMenuBar*>(m_arrToolBars[i]);
  }
  return nullptr;
}

CKTPMenuTitleBar* CKTPCommandBars::GetMenuTitleBar() const {
  CKTPToolBar* pBar = GetToolBar(1);
  return pBar && pBar->IsKindOf(RUNTIME_CLASS(CKTPMenuTitleBar)) ? static_cast<CKTPMenuTitleBar*>(pBar) : nullptr;
}

CKTPMenuBar* CKTPCommandBars::SetMenu(LPCWSTR lpszName, UINT nIDResource, CRuntimeClass* pMenuBarClass) {
  // A frame has one menu bar: a second call loads the one there is.
  if (CKTPMenuBar* pMenuBar = GetMenuBar()) {
    if (!pMenuBar->LoadMenuBar(nIDResource)) return nullptr;
    if (lpszName) pMenuBar->SetTitle(lpszName);
    pMenuBar->OnRecalcLayout();
    return pMenuBar;
  }
  if (!m_pSite || !m_pSite->GetSafeHwnd()) return nullptr;

  if (!pMenuBarClass) pMenuBarClass = RUNTIME_CLASS(CKTPMenuBar);
  CObject* pObject = pMenuBarClass->CreateObject();
  auto* pMenuBar = DYNAMIC_DOWNCAST(CKTPMenuBar, pObject);
  if (!pMenuBar) {
    delete pObject;
    return nullptr;
  }
  if (lpszName) pMenuBar->SetTitle(lpszName);
  AddToolBar(pMenuBar);
  pMenuBar->InternalRelease();  // the list holds it now
  // The window first, in the top dock bar: a bar that fails to load then
  // ends through its window, which is where the frame gets its menu back.
  CKTPDockBar* pTop = EnsureDockBars() ? GetDockBar(ktpBarTop) : nullptr;
  if (!pTop || !pMenuBar->CreateToolBarWindow(pTop, FALSE) || !pMenuBar->LoadMenuBar(nIDResource) ||
      !DockCommandBar(pMenuBar, nullptr, pTop)) {
    Remove(pMenuBar);
    return nullptr;
  }
  return pMenuBar;
}
