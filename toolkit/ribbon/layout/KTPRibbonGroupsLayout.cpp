#include "toolkit/ribbon/layout/KTPRibbonGroupsLayout.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kRibbonReduceLevels = 4;

// One group's refusals, a bit per level.
struct RibbonGroupRefusals {
  explicit RibbonGroupRefusals(size_t nGroups) : m_arrMask(nGroups, 0) {}
  bool Known(int nGroup, int nLevel) const { return (m_arrMask[nGroup] >> nLevel) & 1u; }
  void Note(int nGroup, int nLevel) { m_arrMask[nGroup] |= static_cast<std::uint8_t>(1u << nLevel); }
  void Forget(int nGroup) { m_arrMask[nGroup] = 0; }
  std::vector<std::uint8_t> m_arrMask;
};

}  // namespace

KTPRibbonReduceStats KTPRibbonReduceOrExtend(CKTPRibbonGroupsReducer* pGroups, std::vector<int>& arrWidths,
                                             int nAvailable, int nSeparator, BOOL bRememberFailures) {
  KTPRibbonReduceStats stats;
  const int nCount = static_cast<int>(arrWidths.size());
  if (!pGroups || nCount == 0) return stats;

  int nSum = 0;
  for (int i = 0; i < nCount; i++) {
    nSum += arrWidths[i];
    if (arrWidths[i] != 0 && i + 1 < nCount) nSum += nSeparator;
  }

  if (nSum > nAvailable) {
    RibbonGroupRefusals refusals(arrWidths.size());
    while (nSum > nAvailable) {
      int nChanged = -1;
      for (int nLevel = 0; nLevel < kRibbonReduceLevels && nChanged < 0; nLevel++) {
        for (int i = nCount - 1; i >= 0 && nChanged < 0; i--) {
          if (!pGroups->IsGroupVisible(i)) continue;
          if (bRememberFailures && refusals.Known(i, nLevel)) continue;
          stats.nReduceCalls++;
          if (pGroups->ReduceGroup(i, nLevel, nSum - nAvailable))
            nChanged = i;
          else
            refusals.Note(i, nLevel);
        }
      }
      if (nChanged < 0) break;  // nothing shrinks further: the row scrolls
      stats.nSteps++;
      refusals.Forget(nChanged);
      const int nWidth = pGroups->MeasureGroup(nChanged);
      nSum += nWidth - arrWidths[nChanged];
      arrWidths[nChanged] = nWidth;
    }
  } else if (nSum < nAvailable) {
    for (int i = nCount - 1; i >= 0; i--) {
      if (!pGroups->IsGroupVisible(i) || !pGroups->ExtendGroup(i, nAvailable - nSum)) continue;
      arrWidths[i] = pGroups->MeasureGroup(i);
      break;
    }
  }
  return stats;
}

int KTPRibbonGroupsTotalWidth(const std::vector<int>& arrWidths, const std::vector<BOOL>& arrVisible, int nLead,
                              int nBefore, int nGap) {
  int nTotal = nLead;
  for (size_t i = 0; i < arrWidths.size(); i++)
    if (i < arrVisible.size() && arrVisible[i]) nTotal += nBefore + arrWidths[i] + nGap;
  return nTotal;
}

int KTPRibbonClampGroupsScroll(int nTotal, int nAvailable, int nRequested) {
  if (nTotal <= nAvailable) return 0;
  return std::max(0, std::min(nRequested, nTotal - nAvailable));
}
