// The group layout on real groups: CKTPRibbonGroup's measuring steps and
// CKTPRibbonGroups' driver, over the arithmetic of KTPRibbonGroupLayout and
// KTPRibbonGroupsLayout. The records live from OnBeforeCalcSize to
// OnAfterCalcSize in the group's layout pointer.
#include <algorithm>
#include <vector>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControlComboBox.h"
#include "toolkit/commandbars/controls/KTPControlEdit.h"
#include "toolkit/commandbars/controls/gallery/KTPControlGallery.h"
#include "toolkit/commandbars/controls/gallery/KTPControlGalleryItems.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"
#include "toolkit/ribbon/layout/KTPRibbonGroupLayout.h"
#include "toolkit/ribbon/layout/KTPRibbonGroupsLayout.h"
#include "toolkit/ribbon/paint/KTPRibbonPaintManager.h"
#include "toolkit/ribbon/popups/KTPRibbonScrollableBar.h"
#include "toolkit/ribbon/tabs/KTPRibbonGroups.h"
#include "toolkit/ribbon/tabs/KTPRibbonTab.h"

namespace {

// The group's records over its real controls.
class CRibbonGroupControlsLayout : public CKTPRibbonGroupLayout {
 public:
  CRibbonGroupControlsLayout(CKTPRibbonGroup* pGroup, CDC* pDC) : m_pDC(pDC), m_pGroup(pGroup) {}
  // Not owned. OnCalcDynamicSize replaces it on each call, so a measurement uses the device
  // context of the call in progress.
  CDC* m_pDC;

 protected:
  int GetControlStyle(const KTPRibbonLayoutRecord& record) override { return record.pControl->GetStyle(); }
  CSize MeasureControl(const KTPRibbonLayoutRecord& record) override { return record.pControl->GetSize(m_pDC); }
  void SetControlSize(KTPRibbonLayoutRecord& record, int nSize) override { record.pControl->SetRibbonSize(nSize); }
  // Gives 0 when the group has no popup control. CalcDynamicSize asks for this width only once the
  // group has collapsed.
  int MeasurePopupButton() override {
    CKTPRibbonGroupControlPopup* pPopup = m_pGroup->GetControlGroupPopup();
    return pPopup ? static_cast<int>(pPopup->GetSize(m_pDC).cx) : 0;
  }
  // Fills pExtent only for a gallery that may grow: resizable, not empty, neither big nor drawn as
  // an icon. On FALSE the extent is left untouched and ExtendSize goes on to the next record.
  BOOL GetGalleryExtent(const KTPRibbonLayoutRecord& record, KTPRibbonGalleryExtent* pExtent) override {
    CKTPControl* pControl = record.pControl;
    if (pControl->GetType() != ktpControlGallery || record.nSize == ktpRibbonSizeBig ||
        pControl->GetStyle() == ktpButtonIcon)
      return FALSE;
    auto* pGallery = DYNAMIC_DOWNCAST(CKTPControlGallery, pControl);
    if (!pGallery || !(pGallery->m_nResizable & 1) || pGallery->GetItemCount() <= 0) return FALSE;
    CKTPControlGalleryItems* pItems = pGallery->GetItems();
    if (!pItems) return FALSE;
    const CRect rcBorders = pGallery->GetBorders();
    pExtent->nItemWidth = pItems->GetItemSize().cx;
    pExtent->nItemCount = pGallery->GetItemCount();
    pExtent->nBorderLeft = rcBorders.left;
    pExtent->nBorderRight = rcBorders.right;
    pExtent->nWidth = pGallery->GetWidth();
    return TRUE;
  }
  void SetGalleryWidth(KTPRibbonLayoutRecord& record, int nWidth) override { record.pControl->SetWidth(nWidth); }

 private:
  CKTPRibbonGroup* m_pGroup;
};

// The cast relies on m_pLayoutInfo holding nothing but the object OnBeforeCalcSize stored there.
// It is null once OnAfterCalcSize has run, so each step tests the result before using it.
CRibbonGroupControlsLayout* RibbonLayoutOf(const CKTPRibbonGroup* pGroup) {
  return static_cast<CRibbonGroupControlsLayout*>(pGroup->m_pLayoutInfo);
}

// What the layout reads of the ribbon and its look's painter. Without a
// painter the row height is the plain control height the bar measures its
// groups with, and groups stand without a gap.
KTPRibbonLayoutMetrics RibbonMetricsOf(const CKTPRibbonBar* pRibbon) {
  KTPRibbonLayoutMetrics metrics;
  CKTPDpi* pDpi = KTPDpiHelper();
  metrics.Scale(pDpi);
  metrics.nRowHeight = std::max(18, pDpi->ScaleY(22));
  // Without a ribbon the three heights below keep the defaults of the metrics struct; the row
  // height is already set above.
  if (!pRibbon) return metrics;
  metrics.nGroupsHeight = pRibbon->GetGroupsHeight();
  metrics.nCaptionHeight = pRibbon->GetGroupCaptionHeight();
  metrics.nButtonHeight = pRibbon->GetButtonSize().cy;
  if (CKTPRibbonPaintManager* pPainter = pRibbon->GetRibbonPaintManager()) {
    metrics.nRowHeight = std::max(18, pPainter->GetControlHeight());
    metrics.nGroupGap = pPainter->m_nGroupSpacing;
  }
  return metrics;
}

}  // namespace

// --- The group's steps. ---

void CKTPRibbonGroup::OnBeforeCalcSize(CDC* pDC) {
  // Frees the records of a pass that never reached OnAfterCalcSize. Deleting null does nothing, so
  // the usual case needs no test.
  delete RibbonLayoutOf(this);
  auto* pLayout = new CRibbonGroupControlsLayout(this, pDC);
  m_pLayoutInfo = pLayout;
  pLayout->BeginPass();
  pLayout->m_metrics = RibbonMetricsOf(m_pRibbonBar);
  pLayout->m_bControlsGrouping = m_bControlsGrouping;
  pLayout->m_bControlsCentering = m_bControlsCentering;
  pLayout->m_nAllowReduce = m_nAllowReduce;
  pLayout->m_nCaptionWidth = GetCaptionWidth(pDC);
  // Must be read before m_bReduced is cleared at the end of this method. OnAfterCalcSize compares
  // the two to notice a group that has just come out of its popup button.
  pLayout->m_bWasReduced = m_bReduced;

  const int nLargeIcon = m_pParentBar ? static_cast<int>(m_pParentBar->GetLargeIconSize(FALSE).cx) : 32;
  for (int i = 0; i < GetCount(); i++) {
    CKTPControl* pControl = m_arrControls[i];
    if (pControl->IsVisible(ktpHideWrap)) pLayout->m_arrRecords.emplace_back().pControl = pControl;
  }
  // With no visible controls the group keeps the reduced state and row count of its last pass. If
  // it was reduced, CalcDynamicSize goes on measuring the popup button, otherwise the caption
  // decides the width.
  if (pLayout->m_arrRecords.empty()) {
    pLayout->m_bReduced = m_bReduced;
    pLayout->m_nGroupedRows = m_nRowsPerColumn;
    return;
  }

  for (KTPRibbonLayoutRecord& record : pLayout->m_arrRecords) {
    CKTPControl* pControl = record.pControl;
    // The size left by the last pass is dropped first, because a reduction changes what GetStyle
    // returns and the test below would otherwise see the reduced style.
    pControl->SetRibbonSize(ktpRibbonSizeNone);
    if (!m_bControlsGrouping && pControl->GetStyle() == ktpButtonAutomatic && pControl->GetType() != ktpControlGallery) {
      CKTPImageManager* pImages = pControl->GetImageManager();
      // A control without an image manager, or without an icon of the large width, starts small.
      const BOOL bLarge = pImages && pImages->HasIcon(pControl->GetIconId(), nLargeIcon);
      pControl->SetRibbonSize(bLarge ? ktpRibbonSizeBig : ktpRibbonSizeSmall);
      // A vector icon draws at any size, so it always counts as large: the
      // button may name the size it prefers.
      auto* pButton = DYNAMIC_DOWNCAST(CKTPControlButton, pControl);
      // A preferred size of 0 means the button names none, and the choice made from its icon
      // stands.
      if (pButton && pButton->GetPreferredRibbonSize() != 0) {
        CKTPImageManagerIcon* pIcon = pControl->GetImage(16);
        if (pIcon && pIcon->GetKind() == CKTPImageManagerIcon::kindVector)
          pControl->SetRibbonSize(pButton->GetPreferredRibbonSize());
      }
    }
  }
  // Measuring waits until the sizes above are chosen, since a control's extent depends on them.
  // The style is cached beside the extent so that CalcDynamicSize measures again only where the
  // style differs.
  for (KTPRibbonLayoutRecord& record : pLayout->m_arrRecords) {
    CKTPControl* pControl = record.pControl;
    record.size = pLayout->MeasureRecord(record);
    record.rc = pControl->GetRect();
    record.bBeginGroup = pControl->GetBeginGroup();
    record.bForcedBreak = (pControl->GetFlags() & ktpFlagWrapRow) != 0;
    // Both kinds allow a break here, but only bForcedBreak makes WrapGroupedRows take one whatever
    // the width.
    record.bBreakAllowed = record.bBeginGroup || record.bForcedBreak;
    record.nCachedStyle = pControl->GetStyle();
    record.nSize = pControl->GetRibbonSize();
    record.bGallery = pControl->GetType() == ktpControlGallery;
  }
  // Each pass starts from the unreduced group with two rows, and the reductions are worked out
  // afresh. That is how a group grows back when the ribbon gets wider.
  m_bReduced = FALSE;
  m_nRowsPerColumn = 2;
  pLayout->m_bReduced = FALSE;
  pLayout->m_nGroupedRows = 2;
}

// Outside a pass there are no records, so the caption alone gives the width.
int CKTPRibbonGroup::OnCalcDynamicSize(CDC* pDC) {
  CRibbonGroupControlsLayout* pLayout = RibbonLayoutOf(this);
  if (!pLayout) return GetCaptionWidth(pDC);
  pLayout->m_pDC = pDC;
  return pLayout->CalcDynamicSize();
}

BOOL CKTPRibbonGroup::OnReduceSize(int nLevel, int nExcess) {
  CRibbonGroupControlsLayout* pLayout = RibbonLayoutOf(this);
  if (!pLayout) return FALSE;
  const BOOL bReduced = pLayout->ReduceSize(nLevel, nExcess);
  // The outcome is copied to the group because the layout object is deleted at the end of the
  // pass, while OnAfterCalcSize and the next OnBeforeCalcSize still read these members.
  m_bReduced = pLayout->m_bReduced;
  m_nRowsPerColumn = pLayout->m_nGroupedRows;
  return bReduced;
}

BOOL CKTPRibbonGroup::OnExtendSize(int nExtra) {
  CRibbonGroupControlsLayout* pLayout = RibbonLayoutOf(this);
  return pLayout ? pLayout->ExtendSize(nExtra) : FALSE;
}

// Only the left and top of rcPlace count. The width comes from nWidth, the height from the
// metrics, and the rectangle that results becomes the group's own.
void CKTPRibbonGroup::RepositionControls(int nWidth, CRect rcPlace) {
  CRibbonGroupControlsLayout* pLayout = RibbonLayoutOf(this);
  if (!pLayout) return;
  SetRect(pLayout->RepositionControls(nWidth, rcPlace.left, rcPlace.top));
}

namespace {

// Combo boxes and edits stacked in one column share the widest label.
void AlignRibbonLabelWidths(std::vector<KTPRibbonLayoutRecord>& records) {
  size_t nFirst = 0;
  while (nFirst < records.size()) {
    // A column is a run of neighbouring records with the same left and right edges. Starting nEnd
    // one past nFirst makes each round consume at least one record, so the loop ends.
    size_t nEnd = nFirst + 1;
    while (nEnd < records.size() && records[nEnd].rc.left == records[nFirst].rc.left &&
           records[nEnd].rc.right == records[nFirst].rc.right)
      nEnd++;
    std::vector<CKTPControl*> fields;
    int nWidest = 0;
    for (size_t i = nFirst; i < nEnd; i++) {
      CKTPControl* pControl = records[i].pControl;
      if (auto* pCombo = DYNAMIC_DOWNCAST(CKTPControlComboBox, pControl)) {
        nWidest = std::max(nWidest, pCombo->GetLabelWidth());
        fields.push_back(pControl);
      } else if (auto* pEdit = DYNAMIC_DOWNCAST(CKTPControlEdit, pControl)) {
        nWidest = std::max(nWidest, pEdit->GetLabelWidth());
        fields.push_back(pControl);
      }
    }
    // A single field has nothing to line up with and keeps its label width. With labels of 40, 55
    // and 48 all three get 55. Other controls in the column are passed over without ending the
    // run.
    if (fields.size() >= 2) {
      for (CKTPControl* pControl : fields) {
        if (auto* pCombo = DYNAMIC_DOWNCAST(CKTPControlComboBox, pControl))
          pCombo->SetLabelWidth(nWidest);
        else if (auto* pEdit = DYNAMIC_DOWNCAST(CKTPControlEdit, pControl))
          pEdit->SetLabelWidth(nWidest);
      }
    }
    nFirst = nEnd;
  }
}

}  // namespace

// Ends the pass: the records are written back to the controls and then freed. It has to follow
// RepositionControls, which gives the rectangles their final place.
void CKTPRibbonGroup::OnAfterCalcSize() {
  CRibbonGroupControlsLayout* pLayout = RibbonLayoutOf(this);
  if (!pLayout) return;
  std::vector<KTPRibbonLayoutRecord>& records = pLayout->m_arrRecords;
  if (!m_bReduced && m_bAlignLabels && !m_bControlsGrouping) AlignRibbonLabelWidths(records);
  // WrapGroupedRows never marks the first record and the column layout marks none, so the first
  // row's start is set here.
  if (!records.empty()) records.front().bRowStart = TRUE;
  for (KTPRibbonLayoutRecord& record : records) {
    CKTPControl* pControl = record.pControl;
    // The flag is written in both directions, so controls hidden by an earlier collapse are shown
    // again once the group has room. Hidden controls keep their previous rectangle.
    KTPRibbonSetHideFlag(pControl, ktpHideWrap, record.bHidden);
    pControl->SetRowRect(record.rcRow);
    if (!record.bHidden) pControl->SetRect(record.rc);
    pControl->SetWrap(record.bRowStart);
  }
  // A group that comes out of its popup button shows controls whose
  // command state was not updated while they were hidden.
  if (pLayout->m_bWasReduced && !m_bReduced && m_pParentBar && m_pParentBar->IsRibbonBar())
    static_cast<CKTPRibbonBar*>(m_pParentBar)->m_bGroupReducedChanged = TRUE;
  delete pLayout;
  // A null pointer marks that no pass is running; a stale one would be deleted a second time by
  // the next OnBeforeCalcSize.
  m_pLayoutInfo = nullptr;
}

// --- The tab's groups. ---

namespace {

// Passes the reducer's questions to the tab's groups by index. A group answers from its layout
// records, so OnBeforeCalcSize must have run for it; without them OnReduceSize and OnExtendSize
// return FALSE.
class CRibbonGroupsOfTab : public CKTPRibbonGroupsReducer {
 public:
  CRibbonGroupsOfTab(CKTPRibbonGroups* pGroups, CDC* pDC) : m_pGroups(pGroups), m_pDC(pDC) {}
  BOOL IsGroupVisible(int nGroup) override { return m_pGroups->GetAt(nGroup)->IsVisible(); }
  BOOL ReduceGroup(int nGroup, int nLevel, int nExcess) override {
    return m_pGroups->GetAt(nGroup)->OnReduceSize(nLevel, nExcess);
  }
  int MeasureGroup(int nGroup) override { return m_pGroups->GetAt(nGroup)->OnCalcDynamicSize(m_pDC); }
  BOOL ExtendGroup(int nGroup, int nExtra) override { return m_pGroups->GetAt(nGroup)->OnExtendSize(nExtra); }

 private:
  CKTPRibbonGroups* m_pGroups;
  CDC* m_pDC;
};

}  // namespace

// pWidths must hold one entry for each group, hidden ones included. The reducer works on a copy,
// which is written back over the caller's array at the end.
void CKTPRibbonGroups::ReduceOrExtend(CDC* pDC, int* pWidths, int nAvailable) {
  if (!pWidths) return;
  std::vector<int> widths(pWidths, pWidths + GetCount());
  CRibbonGroupsOfTab groups(this, pDC);
  KTPRibbonReduceOrExtend(&groups, widths, nAvailable, KTPDpiHelper()->ScaleX(7));
  std::copy(widths.begin(), widths.end(), pWidths);
}

// Runs the whole pass for a tab: begin and measure each visible group, fit the widths to the
// space, settle the scroll position, place the groups from left to right, then write the results
// to the controls.
void CKTPRibbonGroups::CalcLayout(CDC* pDC, int nWidth, DWORD, const RECT& rcMargins) {
  CKTPCommandBar* pParentBar = m_pParentTab ? m_pParentTab->GetParentBar() : nullptr;
  CKTPRibbonScrollableBar* pScrollable = CKTPRibbonScrollableBar::FromCommandBar(pParentBar);
  if (GetCount() == 0) {
    if (pScrollable) pScrollable->ShowScrollButtons(FALSE, FALSE);
    return;
  }
  CKTPDpi* pDpi = KTPDpiHelper();
  const int nGroupGap = RibbonMetricsOf(GetRibbonBar()).nGroupGap;

  const int nCount = GetCount();
  // Visibility is read once and kept, so that each group that begins a pass here also ends it, and
  // its layout is freed. Hidden groups keep a width of 0 and take no place.
  std::vector<BOOL> visible(nCount);
  for (int i = 0; i < nCount; i++) {
    visible[i] = GetAt(i)->IsVisible();
    if (visible[i]) GetAt(i)->OnBeforeCalcSize(pDC);
  }
  std::vector<int> widths(nCount, 0);
  for (int i = 0; i < nCount; i++)
    if (visible[i]) widths[i] = GetAt(i)->OnCalcDynamicSize(pDC);

  const int nAvailable = nWidth - rcMargins.right - rcMargins.left;
  ReduceOrExtend(pDC, widths.data(), nAvailable);

  // The ScaleX(5) and the gap given here are also the step between groups in the placing loop
  // below. Change them together, or the scroll range no longer matches where the groups stand.
  const int nTotal = KTPRibbonGroupsTotalWidth(widths, visible, -pDpi->ScaleX(7), pDpi->ScaleX(5), nGroupGap);
  const int nOffset =
      KTPRibbonClampGroupsScroll(nTotal, nAvailable, pScrollable ? pScrollable->GetGroupsScrollPos() : 0);
  m_nGroupsScrollPos = nOffset;
  // With a total of 900, 600 available and an offset of 100, both buttons show, as 200 is still
  // beyond the right edge. At an offset of 300 only the left one does.
  if (pScrollable) pScrollable->ShowScrollButtons(nOffset > 0, nTotal - nOffset - nAvailable > 0);

  int x = rcMargins.left - nOffset;
  for (int i = 0; i < nCount; i++) {
    if (!visible[i]) continue;
    GetAt(i)->RepositionControls(widths[i], CRect(x, rcMargins.top, rcMargins.right, rcMargins.bottom));
    // RepositionControls makes a group's rectangle ScaleX(5) wider than its width, so this step
    // leaves exactly the gap between two groups. With 5 and a gap of 2, a group 100 wide at 10
    // ends at 115 and the next starts at 117.
    x += pDpi->ScaleX(5) + widths[i] + nGroupGap;
  }
  for (int i = 0; i < nCount; i++)
    if (visible[i]) GetAt(i)->OnAfterCalcSize();
}
