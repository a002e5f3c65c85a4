#pragma once
// The arithmetic of the tab layouts that share a length out among tabs:
// size to fit, and the assignment of tabs to the rows of a multi-row
// layout. Pure functions over tab lengths (no window, no DC), so that the
// layout, the tests and the benches run the same code.

#include <windows.h>

#include <vector>

// One row of a multi-row layout: the indexes of its first and last tab.
struct KTPTabRowSpan {
  int nFirst;
  int nLast;
};

struct KTPTabRowOptions {
  int nAvail = 0;             // the row's length inside the header margins
  BOOL bRecursive = TRUE;     // balance by backtracking (else a capped greedy fill)
  BOOL bJustify = TRUE;       // aim every row at an equal share
  BOOL bKeepRowOrder = FALSE; // leave the selected tab's row where it falls
  int nSelected = -1;         // index of the selected tab, -1 for none
};

// Shrinks the lengths so that they add up to at most nAvail: the shortest
// tabs keep their length while the others can share the rest equally; the
// rest is shared with the remainder going to the longest tabs. A negative
// nAvail counts as 0, so no length ever turns negative.
void KTPTabSizeToFit(std::vector<int>& lengths, int nAvail);

// The number of rows a greedy pass needs: a row closes when the next tab
// would pass nAvail and the row already holds a tab.
int KTPTabCountRows(const std::vector<int>& lengths, int nAvail);

// The recursive filling of nRows rows, row 0 first: each row takes tabs up
// to its target (its share of what remains when justifying, else nAvail)
// and, when the rows after it cannot take the rest, keeps the tab that
// overflows it as long as that fits nAvail. rowOfTab gets each tab's row.
// Remembers the (row, first tab) pairs that failed, so a search that would
// otherwise grow with the power of the row count stays polynomial; the rows
// come out exactly as without it. FALSE when no filling exists.
BOOL KTPTabFillRows(const std::vector<int>& lengths, int nRows, int nAvail, BOOL bJustify, std::vector<int>& rowOfTab);

// The rows of a multi-row layout, row 0 being the row next to the client.
// An empty list for no tabs; one row (0, n - 1) when everything fits.
std::vector<KTPTabRowSpan> KTPTabCalcRows(const std::vector<int>& lengths, const KTPTabRowOptions& options);

// Stretches the tabs nFirst..nLast so that they fill nAvail, sharing the
// free room out from the first tab on (divisions truncate; the last tab
// takes what is left).
void KTPTabJustifyRow(std::vector<int>& lengths, int nFirst, int nLast, int nAvail);
