// The ribbon bar's control collections.

#include "toolkit/ribbon/controls/KTPRibbonControls.h"

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/common/persistence/KTPPropExchange.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"
#include "toolkit/ribbon/persistence/KTPRibbonPersist.h"
#include "toolkit/ribbon/tabs/KTPRibbonControlTab.h"

// Keeps the bar's own collection and the quick-access collection in agreement while controls come
// and go. A control added to the toolbar is marked and also inserted into the bar's collection,
// with one reference for each. Removal may start from either side: each clears its own link to the
// control before calling the other, so the nested call finds nothing left to undo and stops. A
// toolbar being loaded is read into a separate collection first, and its controls are cloned in
// only after the class check has passed.
IMPLEMENT_DYNCREATE(CKTPRibbonControls, CKTPControls)
IMPLEMENT_DYNCREATE(CKTPRibbonQuickAccessControls, CKTPControls)

// --- The bar's collection. ---

CKTPRibbonControls::CKTPRibbonControls() = default;

CKTPRibbonBar* CKTPRibbonControls::GetRibbonBar() const { return DYNAMIC_DOWNCAST(CKTPRibbonBar, m_pParent); }

void CKTPRibbonControls::Copy(CKTPControls* pControls, BOOL bRecursive) {
  // Copying a collection onto itself would empty it in RemoveAll before anything could be read, so
  // that case changes nothing.
  if (!pControls || pControls == this) return;
  RemoveAll();
  for (int i = 0; i < pControls->GetCount(); ++i) {
    CKTPControl* pSource = pControls->GetAt(i);
    // The source's collection decides what it would save.
    if (pControls->IsPersistent(pSource)) AddClone(pSource, -1, bRecursive);
  }
}

BOOL CKTPRibbonControls::IsPersistent(CKTPControl* pControl) const {
  if (!pControl || pControl->IsTemporary() || pControl->GetRibbonGroup()) return FALSE;
  // Without a ribbon bar the test above decides alone, as there are no ribbon pieces to compare
  // with.
  if (CKTPRibbonBar* pRibbonBar = GetRibbonBar()) {
    if (pControl == pRibbonBar->GetSystemButton() || pRibbonBar->IsQuickAccessControl(pControl) ||
        pControl == pRibbonBar->GetControlTab() || pRibbonBar->IsScrollButton(pControl))
      return FALSE;
  }
  return TRUE;
}

void CKTPRibbonControls::OnControlRemoved(CKTPControl* pControl) {
  // Clearing the collection pointer first stops the calls below from coming back here: the group's
  // Remove and the toolbar's OnControlRemoved both check this pointer before they ask the bar's
  // collection to remove the control.
  pControl->SetControls(nullptr);
  if (CKTPRibbonGroup* pGroup = pControl->GetRibbonGroup()) {
    // A group's own buttons stay the group's; its controls leave it.
    if (pControl != pGroup->GetControlGroupOption() && pControl != pGroup->GetControlGroupPopup())
      pGroup->Remove(pControl);
  }
  if (CKTPRibbonBar* pRibbonBar = GetRibbonBar()) {
    if (pControl == pRibbonBar->GetSystemButton()) pRibbonBar->ForgetSystemButton();
    if (pControl->IsQuickAccess() && pRibbonBar->GetQuickAccessControls())
      pRibbonBar->GetQuickAccessControls()->Remove(pControl);
  }
  CKTPControls::OnControlRemoved(pControl);
}

BOOL CKTPRibbonControls::IsKept(CKTPControl* pControl) const {
  if (!pControl) return FALSE;
  if (CKTPRibbonGroup* pGroup = pControl->GetRibbonGroup()) {
    if (pControl == pGroup->GetControlGroupOption() || pControl == pGroup->GetControlGroupPopup()) return TRUE;
  }
  CKTPRibbonBar* pRibbonBar = GetRibbonBar();
  if (!pRibbonBar) return FALSE;
  return pControl == pRibbonBar->GetControlTab() || pControl == pRibbonBar->GetCustomizeQuickAccessButton() ||
         pControl == pRibbonBar->GetMoreQuickAccessButton() || pRibbonBar->IsScrollButton(pControl);
}

// --- The quick-access collection. ---

CKTPRibbonQuickAccessControls::CKTPRibbonQuickAccessControls() = default;

CKTPRibbonQuickAccessControls::~CKTPRibbonQuickAccessControls() {
  if (m_pCommandList) {
    m_pCommandList->RemoveAll();
    m_pCommandList->InternalRelease();
  }
}

// Made on the first call and returned again by later ones. The toolbar keeps ownership, so callers
// do not release it.
CKTPControls* CKTPRibbonQuickAccessControls::CreateCommandList() {
  if (!m_pCommandList) {
    m_pCommandList = new CKTPControls();
    m_pCommandList->SetCommandBars(GetCommandBars());
  }
  return m_pCommandList;
}

CKTPRibbonBar* CKTPRibbonQuickAccessControls::GetRibbonBar() const {
  return DYNAMIC_DOWNCAST(CKTPRibbonBar, m_pParent);
}

void CKTPRibbonQuickAccessControls::Remove(CKTPControl* pControl) {
  if (!pControl) return;
  for (int i = 0; i < GetCount(); ++i) {
    if (m_arrControls[i] != pControl) continue;
    // The entry goes before OnControlRemoved runs and the release comes last, so the toolbar's
    // reference keeps the control alive while the bar's collection lets go of its own.
    m_arrControls.RemoveAt(i);
    OnControlRemoved(pControl);
    pControl->InternalRelease();
    return;
  }
}

void CKTPRibbonQuickAccessControls::OnControlAdded(CKTPControl* pControl) {
  m_nChangedFrom = 0;
  int nPosition = -1;
  for (int i = GetCount() - 1; i >= 0; --i) {
    if (m_arrControls[i] == pControl) {
      nPosition = i;
      break;
    }
  }
  pControl->SetQuickAccess(TRUE);
  CKTPRibbonBar* pRibbonBar = GetRibbonBar();
  if (pRibbonBar && pRibbonBar->GetControls()) {
    // The bar's collection holds a second reference.
    const int nBefore = pRibbonBar->GetSystemButton() ? nPosition + 1 : nPosition;
    // With a system button in front, toolbar position 2 becomes bar index 3; without one it stays
    // 2.
    pControl->InternalAddRef();
    pRibbonBar->GetControls()->InsertAt(pControl, nBefore);
  } else {
    pControl->SetParent(m_pParent);
  }
}

void CKTPRibbonQuickAccessControls::OnControlRemoved(CKTPControl* pControl) {
  // The mark is cleared before the bar's Remove, because the bar's OnControlRemoved calls the
  // toolbar's Remove for a control that still carries it.
  pControl->SetQuickAccess(FALSE);
  CKTPRibbonBar* pRibbonBar = GetRibbonBar();
  if (pRibbonBar && pRibbonBar->GetControls() && pControl->GetControls() == pRibbonBar->GetControls()) {
    pRibbonBar->GetControls()->Remove(pControl);
  }
}

void CKTPRibbonQuickAccessControls::RefreshIndexes() {
  for (int i = 0; i < GetCount(); ++i) m_arrControls[i]->SetParent(m_pParent);
}

// A visible control already on the toolbar can be returned as its own match, since pControl itself
// is not excluded.
CKTPControl* CKTPRibbonQuickAccessControls::FindDuplicate(CKTPControl* pControl) const {
  if (!pControl) return nullptr;
  for (int i = 0; i < GetCount(); ++i) {
    CKTPControl* pOther = m_arrControls[i];
    if (pOther->GetID() == pControl->GetID() && pOther->GetType() == pControl->GetType() &&
        pOther->GetRuntimeClass() == pControl->GetRuntimeClass() && pOther->IsVisible(ktpHideWrap))
      return pOther;
  }
  return nullptr;
}

void CKTPRibbonQuickAccessControls::DoPropExchange(CKTPPropExchange* pPX) {
  if (!pPX) return;
  if (!pPX->IsLoading()) {
    CKTPControls::DoPropExchange(pPX);
    return;
  }
  ktp_ribbon::CLoadDepth depth;
  ktp_ribbon::CRibbonLoad load(pPX, GetCommandBars());
  // Read into a collection of its own, outside the bar: what the toolbar
  // cannot hold is refused before anything of it changes. It holds what its
  // add command copies there, a group's buttons among them, and reads all
  // of that back.
  auto* pRead = new CKTPRibbonQuickAccessControls();
  pRead->SetCommandBars(GetCommandBars());
  try {
    // The call names the base class so that it reads straight into pRead; the virtual call would
    // enter this loading branch again.
    pRead->CKTPControls::DoPropExchange(pPX);
    for (int i = 0; i < pRead->GetCount(); ++i) {
      if (!ktp_ribbon::IsQuickAccessClass(pRead->GetAt(i)->GetRuntimeClass()))
        AfxThrowArchiveException(CArchiveException::badClass);
    }
  } catch (...) {
    pRead->RemoveAll();
    pRead->InternalRelease();
    throw;
  }
  RemoveAll();
  // Clones, not the objects read, enter the toolbar, each at the end, so the order is kept and
  // pRead can be emptied afterwards.
  for (int i = 0; i < pRead->GetCount(); ++i) AddClone(pRead->GetAt(i), -1, TRUE);
  pRead->RemoveAll();
  pRead->InternalRelease();
  // No group joined: there are no actions to give.
  load.Commit();
}
