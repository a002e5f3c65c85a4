#pragma once
// Stand-in groups for the group layout's tests and benchmarks: controls are
// plain descriptions (a size per size class, gallery facts), measured from
// the description or, for the benchmarks, by a caption measured in a DC.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "toolkit/ribbon/layout/KTPRibbonGroupLayout.h"
#include "toolkit/ribbon/layout/KTPRibbonGroupsLayout.h"

namespace ribbon_layout_test {

struct FakeControl {
  CSize big{42, 66};
  CSize small{60, 22};
  CSize icon{22, 22};
  int nStyle = 0;  // an explicit style (0: the group's size class)
  BOOL bGallery = FALSE;
  BOOL bBeginGroup = FALSE;
  BOOL bForcedBreak = FALSE;
  // An in-place gallery's extent.
  int nItemWidth = 0;
  int nItemCount = 0;
  int nWidth = 0;
  std::wstring strCaption;
};

class FakeGroup : public CKTPRibbonGroupLayout {
 public:
  std::vector<FakeControl> m_arrControls;
  int m_nPopupWidth = 60;
  int m_nMeasured = 0;
  // When set, a control measures as its caption's extent (the benchmarks).
  std::function<CSize(const FakeControl&, int)> m_fnMeasure;

  // What OnBeforeCalcSize does for real controls: a record per control,
  // large unless the control has a style of its own, measured once.
  void Begin(int nCaptionWidth) {
    BeginPass();
    m_nCaptionWidth = nCaptionWidth;
    m_bWasReduced = m_bReduced;
    for (const FakeControl& control : m_arrControls) {
      KTPRibbonLayoutRecord record;
      record.nSize = control.nStyle ? ktpRibbonSizeNone : ktpRibbonSizeBig;
      record.bGallery = control.bGallery;
      record.bBeginGroup = control.bBeginGroup;
      record.bForcedBreak = control.bForcedBreak;
      record.bBreakAllowed = control.bBeginGroup || control.bForcedBreak;
      m_arrRecords.push_back(record);
    }
    for (KTPRibbonLayoutRecord& record : m_arrRecords) {
      record.nCachedStyle = GetControlStyle(record);
      record.size = MeasureRecord(record);
    }
    m_bReduced = FALSE;
    m_nGroupedRows = 2;
  }

  const FakeControl& ControlOf(const KTPRibbonLayoutRecord& record) const {
    return m_arrControls[&record - m_arrRecords.data()];
  }

 protected:
  int GetControlStyle(const KTPRibbonLayoutRecord& record) override {
    const FakeControl& control = ControlOf(record);
    return control.nStyle ? control.nStyle : record.nSize;
  }
  CSize MeasureControl(const KTPRibbonLayoutRecord& record) override {
    m_nMeasured++;
    const FakeControl& control = ControlOf(record);
    const int nStyle = GetControlStyle(record);
    if (m_fnMeasure) return m_fnMeasure(control, nStyle);
    if (control.bGallery && nStyle != ktpRibbonSizeBig && control.nWidth > 0) return CSize(control.nWidth, 66);
    switch (nStyle) {
      case ktpRibbonSizeBig:
        return control.big;
      case ktpRibbonSizeIconOnly:
        return control.icon;
      default:
        return control.small;
    }
  }
  void SetControlSize(KTPRibbonLayoutRecord&, int) override {}
  int MeasurePopupButton() override { return m_nPopupWidth; }
  BOOL GetGalleryExtent(const KTPRibbonLayoutRecord& record, KTPRibbonGalleryExtent* pExtent) override {
    const FakeControl& control = ControlOf(record);
    if (!control.bGallery || record.nSize == ktpRibbonSizeBig || control.nItemCount == 0) return FALSE;
    pExtent->nItemWidth = control.nItemWidth;
    pExtent->nItemCount = control.nItemCount;
    pExtent->nBorderLeft = 2;
    pExtent->nBorderRight = 14;
    pExtent->nWidth = control.nWidth;
    return TRUE;
  }
  void SetGalleryWidth(KTPRibbonLayoutRecord& record, int nWidth) override {
    m_arrControls[&record - m_arrRecords.data()].nWidth = nWidth;
  }
};

// A tab's groups over stand-ins, driven as the groups collection drives
// its groups.
class FakeGroups : public CKTPRibbonGroupsReducer {
 public:
  std::vector<FakeGroup> m_arrGroups;
  std::vector<int> m_arrCaptionWidths;
  std::vector<BOOL> m_arrVisible;

  BOOL IsGroupVisible(int nGroup) override { return m_arrVisible[nGroup]; }
  BOOL ReduceGroup(int nGroup, int nLevel, int nExcess) override {
    return m_arrGroups[nGroup].ReduceSize(nLevel, nExcess);
  }
  int MeasureGroup(int nGroup) override { return m_arrGroups[nGroup].CalcDynamicSize(); }
  BOOL ExtendGroup(int nGroup, int nExtra) override { return m_arrGroups[nGroup].ExtendSize(nExtra); }

  // One pass at nAvailable: every group measured afresh, then shrunk or
  // widened. Returns the widths.
  std::vector<int> Layout(int nAvailable, BOOL bRemember = TRUE, KTPRibbonReduceStats* pStats = nullptr) {
    std::vector<int> arrWidths(m_arrGroups.size(), 0);
    for (size_t i = 0; i < m_arrGroups.size(); i++) {
      if (!m_arrVisible[i]) continue;
      m_arrGroups[i].Begin(m_arrCaptionWidths[i]);
      arrWidths[i] = m_arrGroups[i].CalcDynamicSize();
    }
    const KTPRibbonReduceStats stats = KTPRibbonReduceOrExtend(this, arrWidths, nAvailable, 7, bRemember);
    if (pStats) *pStats = stats;
    return arrWidths;
  }
};

}  // namespace ribbon_layout_test
