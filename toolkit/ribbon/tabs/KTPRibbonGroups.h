#pragma once
// CKTPRibbonGroups: the groups of one ribbon tab, in order, one reference
// held on each. A group's index always equals its position here. The
// collection places its groups in the width the bar gives them (CalcLayout,
// ReduceOrExtend: the group layout) and records the scroll offset that
// layout applied. UI thread only.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/common/core/KTPCmdTarget.h"

class CKTPPropExchange;
class CKTPRibbonBar;
class CKTPRibbonGroup;
class CKTPRibbonTab;

class CKTPRibbonGroups : public CKTPCmdTarget {
  DECLARE_DYNAMIC(CKTPRibbonGroups)
 public:
  explicit CKTPRibbonGroups(CKTPRibbonTab* pParentTab = nullptr);
  // Releases every group (without telling them: the tab did at removal).
  ~CKTPRibbonGroups() override;

  // --- Virtual operations, in table order. ---
  // Through an enumerator of "Group" sub-sections. Loading reads every group
  // into new objects (of CKTPRibbonGroup or a class derived from it) and
  // replaces the current ones only when all were read; otherwise it throws
  // CArchiveException and the groups stay as they were.
  virtual void DoPropExchange(CKTPPropExchange* pPX);

  int GetCount() const { return static_cast<int>(m_arrGroups.GetSize()); }
  CKTPRibbonGroup* GetAt(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_arrGroups[nIndex] : nullptr;
  }
  // Takes over one reference of pGroup: the group gets this collection,
  // its tab's ribbon and parent bar, goes before nIndex (appended when
  // nIndex is not below the count) and joins the bar (OnGroupAdded).
  CKTPRibbonGroup* InsertAt(int nIndex, CKTPRibbonGroup* pGroup);
  // A new group with that caption and id, inserted as above.
  CKTPRibbonGroup* AddGroup(LPCWSTR lpszCaption, int nId, int nIndex = -1);
  // Every group leaves the bar (OnGroupRemoved) and is released.
  void RemoveAll();
  // One group leaves the bar and is released; nothing when it is not here.
  void Remove(CKTPRibbonGroup* pGroup);
  void RefreshIndexes();
  // The first visible group whose rectangle holds the point.
  CKTPRibbonGroup* HitTest(CPoint point) const;
  CKTPRibbonBar* GetRibbonBar() const;
  CKTPRibbonTab* GetParentTab() const { return m_pParentTab; }
  void SetParentTab(CKTPRibbonTab* pTab) { m_pParentTab = pTab; }
  // Replaces the groups by copies of the source's.
  void Copy(CKTPRibbonGroups* pSource);

  // The group layout (the flags are not used).
  void CalcLayout(CDC* pDC, int nWidth, DWORD dwFlags, const RECT& rcMargins);
  void ReduceOrExtend(CDC* pDC, int* pWidths, int nAvailable);
  int GetGroupsScrollPos() const { return m_nGroupsScrollPos; }

  // --- Fields, in order. ---
  CArray<CKTPRibbonGroup*, CKTPRibbonGroup*> m_arrGroups;
  CKTPRibbonTab* m_pParentTab = nullptr;  // not owned
  int m_nGroupsScrollPos = 0;
};
