#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/controls/KTPCyclicWalk.h"

#include "toolkit/commandbars/bars/base/KTPCmdTargetHold.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControlAction.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControlCheckBox.h"
#include "toolkit/commandbars/controls/small/KTPControlLabel.h"
#include "toolkit/commandbars/controls/KTPControlComboBox.h"
#include "toolkit/commandbars/controls/KTPControlEdit.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/controls/KTPControlCustom.h"
#include "toolkit/commandbars/controls/KTPPopupWalkScope.h"
#include "toolkit/commandbars/controls/gallery/KTPControlGallery.h"
#include "toolkit/commandbars/controls/lists/KTPControlRecentFileList.h"
#include "toolkit/commandbars/controls/lists/KTPControlToolbars.h"
#include "toolkit/commandbars/controls/lists/KTPControlWindowList.h"
#include "toolkit/commandbars/controls/lists/KTPControlWorkspaceActions.h"
#include "toolkit/common/resources/KTPResourceManager.h"

IMPLEMENT_DYNCREATE(CKTPControls, CKTPCmdTarget)
IMPLEMENT_DYNCREATE(CKTPOriginalControls, CKTPControls)

namespace {

// Ids that never get an action: the toolkit's own special controls and the
// window-list markers.
BOOL IdMayGetAction(int nId) {
  if (nId < 1 || nId > 0x0FFFFFFE) return FALSE;
  if (nId >= 9100 && nId <= 9299) return FALSE;
  if (nId >= 35000 && nId <= 35003) return FALSE;
  return TRUE;
}

// Popup bars may nest popups that share bars with their ancestors; a search
// into them stops this deep rather than going round for ever.
constexpr int kMaxFindDepth = 64;

// A new object of a control's class; null when the class cannot make one.
CKTPControl* CreateOfClass(CRuntimeClass* pClass) {
  CObject* pObject = pClass ? pClass->CreateObject() : nullptr;
  CKTPControl* pControl = DYNAMIC_DOWNCAST(CKTPControl, pObject);
  if (pObject && !pControl) delete pObject;
  return pControl;
}

}  // namespace

CKTPControls::CKTPControls() = default;

CKTPControls::~CKTPControls() {
  // The bar that owned the collection is being destroyed: it is told
  // nothing more while its controls go.
  m_pParent = nullptr;
  RemoveAll();
  SetOriginalControls(nullptr);
}

// --- Indexes. ---

void CKTPControls::RefreshIndexesFrom(int nFirst) {
  if (nFirst < 0) nFirst = 0;
  const int nCount = GetCount();
  for (int i = nFirst; i < nCount; ++i) {
    CKTPControl* pControl = m_arrControls[i];
    pControl->SetIndex(i);
    pControl->SetControls(this);
    pControl->SetParent(m_pParent);
  }
  if (m_pParent) m_pParent->OnControlsChanged();
}

void CKTPControls::RefreshIndexes() {
  // Every control numbered afresh: the bar finds the controls it keeps by
  // the numbers they still carry.
  if (CKTPCommandBar* pBar = GetOwningBar()) pBar->OnControlsRenumbered(this);
  RefreshIndexesFrom(0);
}

CKTPCommandBar* CKTPControls::GetOwningBar() const {
  return m_pParent && m_pParent->GetControls() == this ? m_pParent : nullptr;
}

BOOL CKTPControls::Holds(const CKTPControl* pControl) const {
  if (!pControl || pControl->GetControls() != this) return FALSE;
  const int nIndex = pControl->GetIndex();
  return nIndex >= 0 && nIndex < GetCount() && m_arrControls[nIndex] == pControl;
}

void CKTPControls::OnControlAdded(CKTPControl*) {
  const int nFrom = m_nChangedFrom;
  m_nChangedFrom = 0;
  RefreshIndexesFrom(nFrom);
}

void CKTPControls::OnControlRemoved(CKTPControl* pControl) {
  const int nFrom = m_nChangedFrom;
  m_nChangedFrom = 0;
  pControl->SetControls(nullptr);
  pControl->OnRemoved();
  pControl->SetParent(nullptr);
  RefreshIndexesFrom(nFrom);
}

BOOL CKTPControls::IsPersistent(CKTPControl* pControl) const { return pControl && !pControl->IsTemporary(); }

BOOL CKTPControls::IsKept(CKTPControl*) const { return FALSE; }

// DoPropExchange: persistence/KTPControlPersist.cpp.

// --- Owner and parent. ---

CKTPControl* CKTPControls::GetAt(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? m_arrControls[nIndex] : nullptr;
}

CKTPCommandBars* CKTPControls::GetCommandBars() const {
  return m_pParent ? m_pParent->GetCommandBars() : m_pCommandBars;
}

void CKTPControls::SetParent(CKTPCommandBar* pParent) {
  m_pParent = pParent;
  if (GetCount() > 0) RefreshIndexes();
}

// --- Adding. ---

void CKTPControls::InsertAt(CKTPControl* pControl, int nBefore) {
  if (!pControl) return;
  if (nBefore < 0 || nBefore > GetCount()) nBefore = GetCount();
  m_arrControls.InsertAt(nBefore, pControl);
  if (CKTPCommandBar* pBar = GetOwningBar()) pBar->OnControlInsertedAt(nBefore);
  m_nChangedFrom = nBefore;
  OnControlAdded(pControl);
}

CKTPControl* CKTPControls::Append(CKTPControl* pControl) {
  InsertAt(pControl, GetCount());
  return pControl;
}

CKTPControl* CKTPControls::Add(CKTPControl* pControl, int nId, LPCWSTR lpszParameter, int nBefore,
                               BOOL bTemporary) {
  if (!pControl) return nullptr;
  pControl->SetParameter(lpszParameter);
  pControl->SetTemporary(bTemporary);

  CKTPCommandBars* pCommandBars = GetCommandBars();
  if (!pControl->GetAction()) {
    CKTPControlAction* pAction = pCommandBars ? pCommandBars->FindAction(nId) : nullptr;
    if (!pAction && pCommandBars && pCommandBars->IsActionsEnabled() && IdMayGetAction(nId))
      pAction = pCommandBars->CreateAction(nId);
    if (pAction)
      pControl->SetAction(pAction);
    else
      pControl->SetID(nId);
  }
  InsertAt(pControl, nBefore);
  return pControl;
}

CKTPControl* CKTPControls::Add(int controlType, int nId, LPCWSTR lpszParameter, int nBefore, BOOL bTemporary) {
  CKTPControl* pControl = nullptr;
  switch (controlType) {
    case ktpControlButton:
      if (nId == 35000)
        pControl = new CKTPControlWindowList;
      else if (nId == 35002)
        pControl = new CKTPControlWorkspaceActions;
      else if (nId == 0xE800)
        pControl = new CKTPControlToolbars;
      else if (nId == 35003 && !bTemporary)
        pControl = new CKTPControlRecentFileList;
      else
        pControl = new CKTPControlButton;
      break;
    case ktpControlCustom:
      pControl = new CKTPControlCustom;
      break;
    case ktpControlPopup:
    case ktpControlButtonPopup:
    case ktpControlSplitButtonPopup: {
      CKTPCommandBars* pCommandBars = GetCommandBars();
      CKTPControlPopup* pPopup = new CKTPControlPopup;
      CKTPCommandBar* pPopupBar = nullptr;
      if (nId < 1) {
        pPopupBar = CKTPPopupBar::CreatePopupBar(pCommandBars);
      } else {
        // The popup's menu comes from the menu resource with the id: its
        // first submenu, captioned by its first item.
        CMenu menu;
        CMenu* pSubMenu = nullptr;
        CString strCaption;
        if (KTPResourceManager()->LoadMenu(&menu, static_cast<UINT>(nId))) {
          pSubMenu = menu.GetSubMenu(0);
          KTPResourceManager()->GetMenuString(&menu, 0, strCaption, MF_BYPOSITION);
        }
        CWnd* pSite = pCommandBars && pCommandBars->GetSite() ? pCommandBars->GetSite()
                      : m_pParent                              ? m_pParent->GetOwnerSite()
                                                               : nullptr;
        if (pSite && pSite->GetSafeHwnd()) {
          KTPCREATEPOPUPBAR cs = {};
          cs.nOne = 1;
          cs.lpcszCaption = strCaption;
          cs.nID = nId;
          pSite->SendMessage(KTP_WM_CREATEPOPUPBAR, 0, reinterpret_cast<LPARAM>(&cs));
          // The site's reference to the bar it answers passes to the control.
          pPopupBar = DYNAMIC_DOWNCAST(CKTPPopupBar, cs.pCommandBar);
        }
        if (!pPopupBar) pPopupBar = CKTPPopupBar::CreatePopupBar(pCommandBars);
        pPopup->SetCaption(strCaption);
        if (pPopupBar && pSubMenu) pPopupBar->LoadMenu(pSubMenu, TRUE);
      }
      if (pPopupBar) {
        pPopup->SetCommandBar(pPopupBar);
        pPopupBar->InternalRelease();
      }
      pPopup->SetType(controlType);
      pControl = pPopup;
      break;
    }
    default:
      // A kind without a class of its own makes no control.
      pControl = CreateFieldControl(controlType, GetCommandBars());
      if (!pControl) return nullptr;
      break;
  }
  return Add(pControl, nId, lpszParameter, nBefore, bTemporary);
}

CKTPControl* CKTPControls::CreateFieldControl(int controlType, CKTPCommandBars* pCommandBars) {
  switch (controlType) {
    case ktpControlComboBox:
      return new CKTPControlComboBox(pCommandBars);
    case ktpControlEdit:
      return new CKTPControlEdit;
    case ktpControlLabel:
      return new CKTPControlLabel;
    case ktpControlCheckBox:
      return new CKTPControlCheckBox;
    case ktpControlGallery:
      return new CKTPControlGallery;
    case ktpControlRadioButton:
      return new CKTPControlRadioButton;
    default:
      return nullptr;
  }
}

CKTPControl* CKTPControls::AddClone(CKTPControl* pClone, int nBefore, BOOL bRecursive) {
  if (!pClone) return nullptr;
  CKTPControl* pControl = CreateOfClass(pClone->GetRuntimeClass());
  if (!pControl) return nullptr;
  InsertAt(pControl, nBefore);
  pControl->Copy(pClone, bRecursive);
  return pControl;
}

// --- Removing. ---

void CKTPControls::Remove(CKTPControl* pControl) {
  if (!pControl || pControl->GetControls() != this) return;
  // What the bar's handlers run may drop the caller's reference.
  CKTPCmdTargetHold hold(pControl);
  CKTPCommandBar* pBar = GetOwningBar();
  if (pControl->GetSelected() && pBar) pBar->SetSelected(-1, FALSE);
  // A control whose index does not lead back to it stays, as a kept one does.
  if (!Holds(pControl) || IsKept(pControl)) return;
  if (pBar) {
    pBar->OnControlLeaving(pControl);
    // The handlers may have moved it, taken it out or kept it.
    if (!Holds(pControl) || IsKept(pControl)) return;
  }
  TakeOut(pControl->GetIndex());
}

void CKTPControls::TakeOut(int nIndex) {
  CKTPControl* pControl = m_arrControls[nIndex];
  m_arrControls.RemoveAt(nIndex);
  if (CKTPCommandBar* pBar = GetOwningBar()) pBar->OnControlRemovedAt(nIndex);
  m_nChangedFrom = nIndex;
  OnControlRemoved(pControl);
  pControl->SetParent(nullptr);
  pControl->InternalRelease();
}

void CKTPControls::RemoveAll() {
  CKTPCommandBar* pBar = GetOwningBar();
  // The bar's open and selected controls leave first, as Remove lets them
  // leave (the popup closed through its opener, the selection cleared);
  // what their handlers change is removed with the rest.
  if (pBar) {
    for (int nIndex : {pBar->m_nPopuped, pBar->m_nSelected}) {
      CKTPControl* pControl = GetAt(nIndex);
      if (pControl && !IsKept(pControl)) pBar->OnControlLeaving(pControl);
    }
  }
  for (int i = GetCount() - 1; i >= 0; --i) {
    if (i >= GetCount()) continue;  // a removal took more than one control
    CKTPControl* pControl = m_arrControls[i];
    if (IsKept(pControl)) continue;
    if (pBar) {
      CKTPCmdTargetHold hold(pControl);
      pBar->OnControlLeaving(pControl);
      if (!Holds(pControl) || IsKept(pControl)) continue;
      TakeOut(pControl->GetIndex());
      continue;
    }
    TakeOut(i);
  }
}

// --- Finding and walking. ---

CKTPControl* CKTPControls::FindControl(int nId) const {
  for (int i = 0; i < GetCount(); ++i) {
    if (nId == -1 || m_arrControls[i]->GetID() == nId) return m_arrControls[i];
  }
  return nullptr;
}

CKTPControl* CKTPControls::FindControl(int controlType, int nId, BOOL bVisible, BOOL bRecursive) const {
  std::unordered_map<const CKTPControls*, int> mapSearched;  // filled once the search goes into a popup
  return FindControl(controlType, nId, bVisible, bRecursive, 0, mapSearched);
}

CKTPControl* CKTPControls::FindControl(int controlType, int nId, BOOL bVisible, BOOL bRecursive, int nDepth,
                                       std::unordered_map<const CKTPControls*, int>& mapSearched) const {
  for (int i = 0; i < GetCount(); ++i) {
    CKTPControl* pControl = m_arrControls[i];
    if ((controlType == 0 || pControl->GetType() == controlType) && (nId == -1 || pControl->GetID() == nId) &&
        (!bVisible || pControl->IsVisible(0)))
      return pControl;
    if (!bRecursive || nDepth >= kMaxFindDepth) continue;
    CKTPCommandBar* pPopupBar = pControl->GetCommandBar();
    CKTPControls* pControls = pPopupBar ? pPopupBar->GetControls() : nullptr;
    if (!pControls) continue;
    // A list searched before from as high up (it is searched now, or it
    // holds nothing wanted down to that depth) is not searched again: two
    // controls may open one bar, and a chain of such bars would otherwise
    // be searched once per path through it.
    if (mapSearched.empty()) mapSearched.emplace(this, nDepth);
    auto searched = mapSearched.find(pControls);
    if (searched != mapSearched.end() && searched->second <= nDepth + 1) continue;
    mapSearched[pControls] = nDepth + 1;
    if (CKTPControl* pFound = pControls->FindControl(controlType, nId, bVisible, TRUE, nDepth + 1, mapSearched))
      return pFound;
  }
  return nullptr;
}

long CKTPControls::GetNext(long nIndex, int nDirection, BOOL bSkipNoFocus, BOOL bSkipTemporary,
                           BOOL bKeyboard) const {
  // The keyboard passes over controls collapsed away as rarely used.
  const DWORD dwIgnored = bKeyboard ? ktpHideScroll : (ktpHideScroll | ktpHideExpand);
  return KTPCyclicWalk(nIndex, nDirection, static_cast<long>(GetCount()), [&](long i) {
    CKTPControl* pControl = m_arrControls[i];
    return pControl->IsVisible(dwIgnored) && !(bSkipNoFocus && (pControl->GetFlags() & ktpFlagSkipFocus)) &&
           !(bSkipTemporary && pControl->IsTemporary());
  });
}

CKTPControl* CKTPControls::HitTest(CPoint point) const {
  for (int i = 0; i < GetCount(); ++i) {
    CKTPControl* pControl = m_arrControls[i];
    if (pControl->IsVisible(0) && pControl->GetRect().PtInRect(point)) return pControl;
  }
  return nullptr;
}

CKTPControl* CKTPControls::GetVisibleAt(int nIndex, BOOL bStrict) const {
  const DWORD dwIgnored = bStrict ? 0 : ktpHideWrap;
  for (int i = 0; i < GetCount(); ++i) {
    CKTPControl* pControl = m_arrControls[i];
    if (!pControl->IsVisible(dwIgnored)) continue;
    if (nIndex-- == 0) return pControl;
  }
  return nullptr;
}

int CKTPControls::GetVisibleCount(BOOL bStrict) const {
  const DWORD dwIgnored = bStrict ? 0 : ktpHideWrap;
  int nVisible = 0;
  for (int i = 0; i < GetCount(); ++i) {
    if (m_arrControls[i]->IsVisible(dwIgnored)) ++nVisible;
  }
  return nVisible;
}

// --- Changing a kind. ---

CKTPControl* CKTPControls::SetControlType(int nIndex, int controlType) {
  CKTPControl* pControl = GetAt(nIndex);
  if (!pControl) return nullptr;
  auto isPopupKind = [](int nType) { return nType >= ktpControlPopup && nType <= ktpControlSplitButtonPopup; };
  if (isPopupKind(pControl->GetType()) && isPopupKind(controlType)) {
    pControl->SetType(controlType);
    return pControl;
  }
  // A kind that makes no control leaves the old one where it is.
  CKTPControl* pNew = Add(controlType, 0, L"", nIndex + 1, FALSE);
  if (!pNew) return nullptr;
  pNew->Copy(pControl, FALSE);
  pNew->SetType(controlType);
  Remove(pControl);
  return pNew;
}

// --- Copies, snapshot, comparison. ---

void CKTPControls::Copy(CKTPControls* pControls, BOOL bRecursive) {
  if (!pControls || pControls == this) return;
  // One walk for the whole list: two of its controls that open one bar
  // give their copies one clone of it.
  CKTPPopupWalkScope walk;
  RemoveAll();
  for (int i = 0; i < pControls->GetCount(); ++i) {
    CKTPControl* pSource = pControls->GetAt(i);
    if (pSource->IsTemporary()) continue;
    CKTPControl* pControl = CreateOfClass(pSource->GetRuntimeClass());
    if (!pControl) continue;
    Append(pControl);
    pControl->Copy(pSource, bRecursive);
  }
  CKTPOriginalControls* pOriginal = nullptr;
  if (pControls->m_pOriginalControls)
    pOriginal = DYNAMIC_DOWNCAST(CKTPOriginalControls, pControls->m_pOriginalControls->Duplicate(bRecursive));
  SetOriginalControls(pOriginal);
}

CKTPControls* CKTPControls::Duplicate(BOOL bRecursive) {
  CObject* pObject = GetRuntimeClass()->CreateObject();
  CKTPControls* pControls = DYNAMIC_DOWNCAST(CKTPControls, pObject);
  if (!pControls) {
    delete pObject;
    return nullptr;
  }
  pControls->Copy(this, bRecursive);
  return pControls;
}

void CKTPControls::CreateOriginalControls() {
  CKTPOriginalControls* pOriginal = new CKTPOriginalControls;
  for (int i = 0; i < GetCount(); ++i) {
    CKTPControl* pControl = m_arrControls[i];
    if (!pControl->IsTemporary()) pOriginal->AddClone(pControl, -1, TRUE);
  }
  SetOriginalControls(pOriginal);
}

void CKTPControls::SetOriginalControls(CKTPOriginalControls* pOriginalControls) {
  if (pOriginalControls == m_pOriginalControls) return;
  CKTPOriginalControls* pOld = m_pOriginalControls;
  m_pOriginalControls = pOriginalControls;
  if (pOld) pOld->InternalRelease();
}

BOOL CKTPControls::IsEqual(CKTPControls* pOther) const {
  if (!pOther) return FALSE;
  // One walk for the whole list: each pair of popup bars is compared once.
  CKTPPopupWalkScope walk;
  int i = 0, j = 0;
  const int nCount = GetCount(), nOther = pOther->GetCount();
  for (;;) {
    while (i < nCount && m_arrControls[i]->IsTemporary()) ++i;
    while (j < nOther && pOther->GetAt(j)->IsTemporary()) ++j;
    if (i >= nCount || j >= nOther) return i >= nCount && j >= nOther;
    if (!m_arrControls[i]->Compare(pOther->GetAt(j))) return FALSE;
    ++i;
    ++j;
  }
}

BOOL CKTPControls::IsChanged() const {
  if (!m_pOriginalControls) return TRUE;
  return !m_pOriginalControls->IsEqual(const_cast<CKTPControls*>(this));
}
