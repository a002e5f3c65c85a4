/*
 * Keeps an index over the bar array, a stack of the bars being linked and a running total of
 * unfolded controls. The index is brought up to date on lookup, so plain Add calls need no notice.
 * BeginRestore adds a bar's own controls to the total, and EndRestore records its full size from
 * the bars finished below it. CanLink tests that recorded size against the limit, and OnLinked
 * then adds it for the new link.
 */
#include "toolkit/commandbars/persistence/KTPCommandBarList.h"

#include <algorithm>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"

namespace {
// The controls a bar holds itself, its stored originals included.
long OwnControlCount(CKTPCommandBar* pBar) {
  CKTPControls* pControls = pBar->GetControls();
  if (!pControls) return 0;
  long nCount = pControls->GetCount();
  if (CKTPControls* pOriginal = pControls->GetOriginalControls()) nCount += pOriginal->GetCount();
  return nCount;
}

// Stops at 50001, one past the limit, so an excess stays visible and the sum cannot overflow:
// 40000 and 20000 give 50001, since 40000 is not below 50001 - 20000.
long SaturatedAdd(long a, long b) {
  const long nLimit = CKTPCommandBarList::kMaxUnfoldedControls + 1;
  return a >= nLimit - b ? nLimit : a + b;
}
}  // namespace

// Indexes only what was appended since the last call and starts over when the list has shrunk. An
// entry replaced at the same size goes unnoticed.
void CKTPCommandBarList::Reindex() const {
  if (m_nIndexed > GetSize()) {
    m_mapById.clear();
    m_setBars.clear();
    m_nIndexed = 0;
  }
  for (; m_nIndexed < GetSize(); ++m_nIndexed) {
    CKTPCommandBar* pBar = GetAt(m_nIndexed);
    if (!pBar) continue;
    m_setBars.insert(pBar);
    m_mapById.emplace(pBar->m_nBarID, pBar);  // the first bar with an id wins
  }
}

BOOL CKTPCommandBarList::Contains(CKTPCommandBar* pBar) const {
  Reindex();
  return m_setBars.count(pBar) != 0;
}

BOOL CKTPCommandBarList::AddOnce(CKTPCommandBar* pBar) {
  if (!pBar || Contains(pBar)) return FALSE;
  Add(pBar);
  return TRUE;
}

BOOL CKTPCommandBarList::IsIdTaken(UINT nBarID, CKTPCommandBar* pBar) const {
  // Ids change while saving: look at the bars themselves.
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    CKTPCommandBar* pOther = GetAt(i);
    if (pOther && pOther != pBar && pOther->m_nBarID == nBarID) return TRUE;
  }
  return FALSE;
}

CKTPCommandBar* CKTPCommandBarList::FindBar(UINT nBarID) const {
  Reindex();
  auto found = m_mapById.find(nBarID);
  if (found == m_mapById.end() || found->second->m_nBarID != nBarID) {
    // An id changed since the bar was indexed: look again the long way.
    for (INT_PTR i = 0; i < GetSize(); ++i) {
      if (GetAt(i) && GetAt(i)->m_nBarID == nBarID) return GetAt(i);
    }
    return nullptr;
  }
  return found->second;
}

BOOL CKTPCommandBarList::BeginRestore(CKTPCommandBar* pBar) {
  if (!pBar || m_setWalk.count(pBar) || m_mapDone.count(pBar)) return FALSE;
  m_arrWalk.push_back(pBar);
  m_setWalk.insert(pBar);
  m_nUnfolded = SaturatedAdd(m_nUnfolded, OwnControlCount(pBar));
  return TRUE;
}

// Bars below must have ended first, as only finished ones have a size to add. A bar with 3
// controls, two of them opening the same 10-control bar, records 3 + 10 + 10 = 23.
void CKTPCommandBarList::EndRestore(CKTPCommandBar* pBar) {
  auto it = std::find(m_arrWalk.begin(), m_arrWalk.end(), pBar);
  if (it == m_arrWalk.end()) return;
  m_arrWalk.erase(it);
  m_setWalk.erase(pBar);
  // What a recursive copy of the bar makes: its own controls and, once
  // more for each control that opens one, every bar below.
  long nSize = OwnControlCount(pBar);
  auto addBelow = [&](CKTPControls* pControls) {
    if (!pControls) return;
    for (int i = 0; i < pControls->GetCount(); ++i) {
      CKTPCommandBar* pChild = pControls->GetAt(i)->GetCommandBar();
      auto done = pChild ? m_mapDone.find(pChild) : m_mapDone.end();
      if (done != m_mapDone.end()) nSize = SaturatedAdd(nSize, done->second);
    }
  };
  addBelow(pBar->GetControls());
  if (pBar->GetControls()) addBelow(pBar->GetControls()->GetOriginalControls());
  m_mapDone[pBar] = nSize;
}

// Counts the bar itself: third on the walk, under a first bar without parents, gives 2 + 1 = 3.
// Counting stops past kMaxNesting, so a cycle of parents ends too.
int CKTPCommandBarList::GetNesting(CKTPCommandBar* pBar) const {
  int nNesting = 0;
  CKTPCommandBar* pFrom = pBar;
  auto onWalk = std::find(m_arrWalk.begin(), m_arrWalk.end(), pBar);
  if (onWalk != m_arrWalk.end()) {
    nNesting = static_cast<int>(onWalk - m_arrWalk.begin());
    pFrom = m_arrWalk.front();
  }
  for (CKTPCommandBar* p = pFrom; p && nNesting <= kMaxNesting; p = p->GetParentCommandBar()) ++nNesting;
  return nNesting;
}

BOOL CKTPCommandBarList::CanLink(CKTPControl* pControl, CKTPCommandBar* pBar) const {
  if (!pControl || !pBar) return FALSE;
  if (m_setWalk.count(pBar)) return FALSE;  // a bar being linked now is above the control
  CKTPCommandBar* pParent = pControl->GetParent();
  int nDepth = 0;
  for (CKTPCommandBar* p = pParent; p && nDepth <= kMaxNesting; p = p->GetParentCommandBar(), ++nDepth) {
    if (p == pBar) return FALSE;
  }
  if (pParent && GetNesting(pParent) >= kMaxNesting) return FALSE;
  auto done = m_mapDone.find(pBar);
  // Reaching the limit exactly is allowed. A bar not walked into yet has no size here;
  // BeginRestore counts its controls later.
  if (done != m_mapDone.end() && SaturatedAdd(m_nUnfolded, done->second) > kMaxUnfoldedControls) return FALSE;
  return TRUE;
}

// Must run before the linked bar is walked into: after its EndRestore a first link would look like
// a shared one and be counted twice.
void CKTPCommandBarList::OnLinked(CKTPCommandBar* pBar) {
  auto done = m_mapDone.find(pBar);
  if (done != m_mapDone.end()) m_nUnfolded = SaturatedAdd(m_nUnfolded, done->second);
}
