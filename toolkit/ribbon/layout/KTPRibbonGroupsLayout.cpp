/*
 * Fits a row of groups to a pixel width, working only on an array of widths and on group indexes.
 * A bit set for each reduction level holds the groups still worth asking: a refusal clears one
 * bit, and a successful reduction sets the changed group's bits again at every level. After a
 * success only that group is measured, and the running sum is corrected by the difference. The
 * last two functions are plain arithmetic on the resulting widths, for the row's total and its
 * scroll offset.
 */
#include "toolkit/ribbon/layout/KTPRibbonGroupsLayout.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kRibbonReduceLevels = 4;

// Per level, the groups not yet known to refuse it, as bits, so that the
// search finds the next group to ask without walking past the refusals.
class RibbonGroupsToAsk {
 public:
  explicit RibbonGroupsToAsk(int nGroups) : m_nWords((nGroups + 63) / 64) {
    for (auto& level : m_arrLevels) level.assign(m_nWords, 0);
  }
  void Open(int nGroup) {
    for (auto& level : m_arrLevels) level[nGroup / 64] |= std::uint64_t{1} << (nGroup % 64);
  }
  void Refused(int nGroup, int nLevel) {
    m_arrLevels[nLevel][nGroup / 64] &= ~(std::uint64_t{1} << (nGroup % 64));
  }
  // The highest group below nBelow still to ask at the level, or -1.
  int Next(int nLevel, int nBelow) const {
    if (nBelow <= 0) return -1;
    const std::vector<std::uint64_t>& bits = m_arrLevels[nLevel];
    int nWord = (nBelow - 1) / 64;
    std::uint64_t word = bits[nWord];
    const int nBit = (nBelow - 1) % 64;
    // Keeps only the groups below nBelow: for nBelow 3, nBit is 2 and the mask is 7, groups 0 to
    // 2. For nBit 63 the whole word counts, and a shift by 64 would be undefined.
    if (nBit < 63) word &= (std::uint64_t{1} << (nBit + 1)) - 1;
    for (;;) {
      // The count of leading zeros is undefined for 0, hence the test; a word of binary 101 has 61
      // of them, giving bit 2.
      if (word) return nWord * 64 + 63 - __builtin_clzll(word);
      if (--nWord < 0) return -1;
      word = bits[nWord];
    }
  }

 private:
  int m_nWords;
  std::vector<std::uint64_t> m_arrLevels[kRibbonReduceLevels];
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
    // Widths 100, 0, 50 with a separator of 4 make 154: the zero width adds no separator.
    if (arrWidths[i] != 0 && i + 1 < nCount) nSum += nSeparator;
  }

  if (nSum > nAvailable) {
    RibbonGroupsToAsk toAsk(nCount);
    for (int i = 0; i < nCount; i++)
      if (pGroups->IsGroupVisible(i)) toAsk.Open(i);
    while (nSum > nAvailable) {
      int nChanged = -1;
      for (int nLevel = 0; nLevel < kRibbonReduceLevels && nChanged < 0; nLevel++) {
        for (int i = toAsk.Next(nLevel, nCount); i >= 0 && nChanged < 0; i = toAsk.Next(nLevel, i)) {
          stats.nReduceCalls++;
          if (pGroups->ReduceGroup(i, nLevel, nSum - nAvailable))
            nChanged = i;
          else if (bRememberFailures)
            toAsk.Refused(i, nLevel);
        }
      }
      if (nChanged < 0) break;  // nothing shrinks further: the row scrolls
      stats.nSteps++;
      // A changed group may now accept a level it refused before, so it is asked again at all of
      // them.
      toAsk.Open(nChanged);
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
  // A total of 500 in 300 with 250 requested gives 200; a negative request gives 0.
  return std::max(0, std::min(nRequested, nTotal - nAvailable));
}
