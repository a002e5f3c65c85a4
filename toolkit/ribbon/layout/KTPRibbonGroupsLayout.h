#pragma once
// The search that shrinks or widens a tab's groups to the width available,
// and the placing arithmetic of the group row, apart from the collection so
// that tests and benchmarks drive them over stand-in groups.
//
// Shrinking tries the levels 0 to 3 in order and, within a level, the groups
// from the last to the first; every step that succeeds starts again at level
// 0 from the last group. A group's failure at a level depends only on that
// group's own records and caption, so the search remembers each failure and
// forgets a group's failures when that group changes; it never asks a group
// again what it already refused, and so makes the same steps as the plain
// search without its quadratic cost. UI thread only.

#include <windows.h>

#include <vector>

#include "platform/platform.h"

// What the search asks of the groups, by index.
class CKTPRibbonGroupsReducer {
 public:
  virtual ~CKTPRibbonGroupsReducer() = default;
  virtual BOOL IsGroupVisible(int nGroup) = 0;
  // The group's OnReduceSize: TRUE when it changed.
  virtual BOOL ReduceGroup(int nGroup, int nLevel, int nExcess) = 0;
  // The group's width after a change.
  virtual int MeasureGroup(int nGroup) = 0;
  // The group's OnExtendSize: TRUE when it changed.
  virtual BOOL ExtendGroup(int nGroup, int nExtra) = 0;
};

struct KTPRibbonReduceStats {
  int nReduceCalls = 0;  // questions asked of the groups
  int nSteps = 0;        // reductions made
};

// Shrinks the groups until their widths (with nSeparator between each
// non-zero width and the next entry) fit nAvailable, or widens one group
// into the room left. arrWidths holds each group's width (0 for hidden
// groups) and is updated. bRememberFailures FALSE runs the plain search
// (for tests that compare the two).
KTPRibbonReduceStats KTPRibbonReduceOrExtend(CKTPRibbonGroupsReducer* pGroups, std::vector<int>& arrWidths,
                                             int nAvailable, int nSeparator, BOOL bRememberFailures = TRUE);

// The row's total width: nLead (negative: the row has no gap before its
// first group) plus, for every visible group, nBefore + its width + nGap.
int KTPRibbonGroupsTotalWidth(const std::vector<int>& arrWidths, const std::vector<BOOL>& arrVisible, int nLead,
                              int nBefore, int nGap);

// The scroll offset of a row of nTotal pixels in nAvailable: 0 when it fits,
// else the requested offset clamped to 0 .. nTotal - nAvailable.
int KTPRibbonClampGroupsScroll(int nTotal, int nAvailable, int nRequested);
