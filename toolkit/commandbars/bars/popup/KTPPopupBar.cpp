/*
 * Creates and copies popup bars, and keeps the runtime classes they are made from. The two create
 * functions ask their class getter, which falls back to the toolkit's class when none is set, then
 * build the object by runtime class and give it its owner. Cloning goes by the object's own class
 * instead and fills the new bar through Copy. The class settings are shared by the whole process
 * and affect only bars created later.
 */
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"

#include "platform/file/Archive.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/common/system/KTPDpi.h"

IMPLEMENT_SERIAL(CKTPPopupBar, CKTPCommandBar, VERSIONABLE_SCHEMA | 44)
IMPLEMENT_SERIAL(CKTPPopupToolBar, CKTPPopupBar, VERSIONABLE_SCHEMA | 44)

namespace {
// The classes CreatePopupBar and CreatePopupToolBar make; null stands for
// the toolkit's own. Set by the application on the UI thread before bars are
// made.
CRuntimeClass* g_pPopupBarClass = nullptr;
CRuntimeClass* g_pPopupToolBarClass = nullptr;
}  // namespace

CKTPPopupBar::CKTPPopupBar() {
  m_barType = ktpBarTypePopup;
  m_barPosition = ktpBarPopup;
  // The margins are in pixels of the current scale: at 150 percent, 2 and 4 become 3 and 6.
  m_rcBorders = KTPDpiHelper()->ScaleRect(CRect(2, 4, 2, 4));
}

CKTPPopupBar::~CKTPPopupBar() = default;

void CKTPPopupBar::SetPopupBarClass(CRuntimeClass* pClass) {
  // A class without a create function cannot be instantiated by name of its type. An unusable
  // class also drops the one set before.
  const BOOL bUsable = pClass && pClass->m_pfnCreateObject && pClass->IsDerivedFrom(RUNTIME_CLASS(CKTPPopupBar));
  g_pPopupBarClass = bUsable ? pClass : nullptr;
}

CRuntimeClass* CKTPPopupBar::GetPopupBarClass() {
  return g_pPopupBarClass ? g_pPopupBarClass : RUNTIME_CLASS(CKTPPopupBar);
}

CKTPPopupBar* CKTPPopupBar::CreatePopupBar(CKTPCommandBars* pCommandBars) {
  CObject* pObject = GetPopupBarClass()->CreateObject();
  CKTPPopupBar* pBar = DYNAMIC_DOWNCAST(CKTPPopupBar, pObject);
  // The cast gives null both for a failed creation and for an object of another type; deleting
  // null is harmless.
  if (!pBar) {
    delete pObject;
    return nullptr;
  }
  pBar->SetCommandBars(pCommandBars);
  return pBar;
}

BOOL CKTPPopupBar::IsPopupBar() const { return TRUE; }

CKTPCommandBar* CKTPPopupBar::GetParentCommandBar() const {
  // A popup opened without a control, such as one at a point, has no parent bar.
  return m_pControlPopup ? m_pControlPopup->GetParent() : nullptr;
}

void CKTPPopupBar::Copy(CKTPCommandBar* pCommandBar, BOOL bRecursive) {
  if (!pCommandBar || pCommandBar == this) return;
  CKTPCommandBar::Copy(pCommandBar, bRecursive);
  CKTPPopupBar* pSource = DYNAMIC_DOWNCAST(CKTPPopupBar, pCommandBar);
  // Any bar can be the source of the common part; the fields below exist only in popup bars.
  if (!pSource) return;
  m_bTearOffPopup = pSource->m_bTearOffPopup;
  m_strTearOffCaption = pSource->m_strTearOffCaption;
  m_nTearOffId = pSource->m_nTearOffId;
  m_nTearOffWidth = pSource->m_nTearOffWidth;
  m_bShowShadow = pSource->m_bShowShadow;
  // Already scaled, so taken over as they are. The opening control is not copied: a copy belongs
  // to no control until one is set.
  m_rcBorders = pSource->m_rcBorders;
  m_bContextMenu = pSource->m_bContextMenu;
}

CKTPCommandBar* CKTPPopupBar::Clone(BOOL bRecursive) {
  // GetRuntimeClass is virtual, so a derived bar clones to its own type, whatever class is
  // configured.
  CObject* pObject = GetRuntimeClass()->CreateObject();
  CKTPPopupBar* pBar = DYNAMIC_DOWNCAST(CKTPPopupBar, pObject);
  if (!pBar) {
    delete pObject;
    return nullptr;
  }
  pBar->Copy(this, bRecursive);
  return pBar;
}

// --- The popup tool bar. ---

CKTPPopupToolBar::CKTPPopupToolBar() { m_barType = ktpBarTypeNormal; }

void CKTPPopupToolBar::SetPopupToolBarClass(CRuntimeClass* pClass) {
  const BOOL bUsable =
      pClass && pClass->m_pfnCreateObject && pClass->IsDerivedFrom(RUNTIME_CLASS(CKTPPopupToolBar));
  // Held apart from the popup-bar class: setting one leaves the other unchanged.
  g_pPopupToolBarClass = bUsable ? pClass : nullptr;
}

CRuntimeClass* CKTPPopupToolBar::GetPopupToolBarClass() {
  return g_pPopupToolBarClass ? g_pPopupToolBarClass : RUNTIME_CLASS(CKTPPopupToolBar);
}

CKTPPopupToolBar* CKTPPopupToolBar::CreatePopupToolBar(CKTPCommandBars* pCommandBars) {
  CObject* pObject = GetPopupToolBarClass()->CreateObject();
  CKTPPopupToolBar* pBar = DYNAMIC_DOWNCAST(CKTPPopupToolBar, pObject);
  if (!pBar) {
    delete pObject;
    return nullptr;
  }
  pBar->SetCommandBars(pCommandBars);
  return pBar;
}

// The base version already creates a bar of this object's runtime class.
CKTPCommandBar* CKTPPopupToolBar::Clone(BOOL bRecursive) { return CKTPPopupBar::Clone(bRecursive); }
