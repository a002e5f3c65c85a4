// A tab's groups: order, joining and leaving the bar, copying, saved keys.

#include "toolkit/ribbon/tabs/KTPRibbonGroups.h"

#include "toolkit/common/persistence/KTPPropExchange.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"
#include "toolkit/ribbon/persistence/KTPRibbonPersist.h"
#include "toolkit/ribbon/tabs/KTPRibbonTab.h"

IMPLEMENT_DYNAMIC(CKTPRibbonGroups, CKTPCmdTarget)

CKTPRibbonGroups::CKTPRibbonGroups(CKTPRibbonTab* pParentTab) : m_pParentTab(pParentTab) {}

CKTPRibbonGroups::~CKTPRibbonGroups() {
  for (int i = 0; i < GetCount(); ++i) {
    m_arrGroups[i]->SetParentGroups(nullptr);
    m_arrGroups[i]->InternalRelease();
  }
  m_arrGroups.RemoveAll();
}

CKTPRibbonBar* CKTPRibbonGroups::GetRibbonBar() const { return m_pParentTab ? m_pParentTab->GetRibbonBar() : nullptr; }

CKTPRibbonGroup* CKTPRibbonGroups::InsertAt(int nIndex, CKTPRibbonGroup* pGroup) {
  if (!pGroup) return nullptr;
  pGroup->SetParentGroups(this);
  pGroup->SetRibbonBar(GetRibbonBar());
  pGroup->SetParentBar(m_pParentTab ? m_pParentTab->GetParentBar() : nullptr);
  if (nIndex < 0 || nIndex >= GetCount())
    m_arrGroups.Add(pGroup);
  else
    m_arrGroups.InsertAt(nIndex, pGroup);
  RefreshIndexes();
  pGroup->OnGroupAdded();
  return pGroup;
}

CKTPRibbonGroup* CKTPRibbonGroups::AddGroup(LPCWSTR lpszCaption, int nId, int nIndex) {
  auto* pGroup = new CKTPRibbonGroup();
  pGroup->SetCaption(lpszCaption);
  pGroup->SetID(nId);
  return InsertAt(nIndex, pGroup);
}

void CKTPRibbonGroups::RemoveAll() {
  // The array is emptied first: a group leaving may make its bar walk the
  // groups of this tab.
  CArray<CKTPRibbonGroup*, CKTPRibbonGroup*> arrGroups;
  arrGroups.Copy(m_arrGroups);
  m_arrGroups.RemoveAll();
  // Each group closes its own open popups as it leaves (OnGroupRemoved),
  // through the button that opened them: the bar keeps its open control
  // while the groups in front of it take their controls out.
  for (INT_PTR i = 0; i < arrGroups.GetSize(); ++i) {
    arrGroups[i]->OnGroupRemoved();
    arrGroups[i]->InternalRelease();
  }
}

void CKTPRibbonGroups::Remove(CKTPRibbonGroup* pGroup) {
  for (int i = 0; i < GetCount(); ++i) {
    if (m_arrGroups[i] != pGroup) continue;
    m_arrGroups.RemoveAt(i);
    RefreshIndexes();
    pGroup->OnGroupRemoved();
    pGroup->InternalRelease();
    return;
  }
}

void CKTPRibbonGroups::RefreshIndexes() {
  for (int i = 0; i < GetCount(); ++i) m_arrGroups[i]->SetIndex(i);
}

CKTPRibbonGroup* CKTPRibbonGroups::HitTest(CPoint point) const {
  for (int i = 0; i < GetCount(); ++i) {
    CKTPRibbonGroup* pGroup = m_arrGroups[i];
    if (pGroup->IsVisible() && pGroup->GetRect().PtInRect(point)) return pGroup;
  }
  return nullptr;
}

void CKTPRibbonGroups::Copy(CKTPRibbonGroups* pSource) {
  if (!pSource || pSource == this) return;
  RemoveAll();
  for (int i = 0; i < pSource->GetCount(); ++i) {
    CKTPRibbonGroup* pSourceGroup = pSource->GetAt(i);
    CObject* pObject = pSourceGroup->GetRuntimeClass()->CreateObject();
    auto* pGroup = DYNAMIC_DOWNCAST(CKTPRibbonGroup, pObject);
    if (!pGroup) {
      delete pObject;
      continue;
    }
    InsertAt(i, pGroup);
    pGroup->Copy(pSourceGroup);
    pGroup->SetParentGroups(this);
    // The group joined before it had its id: its action is the copied id's.
    if (!ktp_ribbon::IsHoldingActions()) pGroup->BindAction();
  }
}

void CKTPRibbonGroups::DoPropExchange(CKTPPropExchange* pPX) {
  if (!pPX) return;
  ktp_ribbon::CLoadDepth depth;
  CKTPPropExchangeEnumeratorPtr pEnumerator(pPX->GetEnumerator(L"Group"));

  if (!pPX->IsLoading()) {
    POSITION pos = pEnumerator->GetPosition(static_cast<DWORD>(GetCount()));
    for (int i = 0; i < GetCount() && pos; ++i) {
      CKTPPropExchangeSection secGroup(pEnumerator->GetNext(pos));
      CObject* pObject = m_arrGroups[i];
      secGroup->ExchangeObjectInstance(&pObject, RUNTIME_CLASS(CKTPRibbonGroup));
      m_arrGroups[i]->DoPropExchange(secGroup);
    }
    return;
  }

  CKTPRibbonBar* pRibbonBar = GetRibbonBar();
  ktp_ribbon::CRibbonLoad load(pPX, pRibbonBar ? pRibbonBar->GetCommandBars() : nullptr);
  ktp_ribbon::CLoadedObjects<CKTPRibbonGroup> loaded;
  POSITION pos = pEnumerator->GetPosition();
  while (pos) {
    CKTPPropExchangeSection secGroup(pEnumerator->GetNext(pos));
    ktp_ribbon::SetExchangeOwner(secGroup, this);
    auto* pGroup = ktp_ribbon::ReadObjectOf<CKTPRibbonGroup>(secGroup);
    loaded.Add(pGroup);
    pGroup->DoPropExchange(secGroup);
  }

  // All were read: they replace the current groups and join the bar.
  RemoveAll();
  for (size_t i = 0; i < loaded.size(); ++i) InsertAt(-1, loaded.Detach(i));
  if (load.Commit() && pRibbonBar) pRibbonBar->BindGroupActions();
}

// CalcLayout and ReduceOrExtend are in toolkit/ribbon/layout/KTPRibbonGroupCalc.cpp.
