#pragma once
// The arithmetic of a bar's control layouts: rows that wrap, hide, balance,
// centre, right-align and stretch, and large buttons that shrink step by
// step. It works on one record per control, made by the caller for one
// layout run, and knows nothing of windows, controls or paint managers: the
// controls collection (KTPControlsLayout.cpp) measures, fills the records,
// runs the steps here and stores the results back. A large-button layout
// re-measures a control whose style it changed through the CMeasure the
// caller gives.
//
// Every wrap and place step is one pass over the records; the searches are
// bisections over widths. Not thread-safe: one run on one thread.

#include <windows.h>

#include <functional>
#include <vector>

#include "platform/platform.h"

class CKTPControl;

// One control as the layout sees it.
struct KTPCONTROLLAYOUTRECORD {
  CRect rcControl{0, 0, 0, 0};  // its place; starts as the control's rectangle
  CRect rcRow{0, 0, 0, 0};      // the row (or column) it lies in
  CSize szControl{0, 0};        // measured in nMeasuredStyle
  BOOL bVisible = TRUE;         // visible, not counting "did not fit"
  BOOL bWrap = FALSE;           // begins a new row (column)
  BOOL bHide = FALSE;           // did not fit
  BOOL bBeginGroup = FALSE;
  int nStyle = 0;               // the button style; large-button layouts change it
  int nMeasuredStyle = 0;       // the style szControl belongs to
  DWORD dwFlags = 0;            // the control's Flags (right align, stretch, wrap row)
  BOOL bLargeIcon = FALSE;      // large-button bars: it has an icon at the large width
  CKTPControl* pControl = nullptr;
};

class CKTPControlLayout {
 public:
  // Measures a record again after the layout gave it another style: sets
  // szControl and nMeasuredStyle (and the control's style, for a real one).
  class CMeasure {
   public:
    virtual ~CMeasure() = default;
    virtual void Restyle(KTPCONTROLLAYOUTRECORD& record) = 0;
  };

  std::vector<KTPCONTROLLAYOUTRECORD> m_arrRecords;
  CSize m_szSeparator{0, 0};  // width along a row, height between rows
  int m_nControlSpacing = 0;
  int m_nRowSpacing = 0;
  // Large buttons: the height a column starts with, and the gap before a group.
  int m_nColumnHeight = 0;
  int m_nGroupGap = 6;
  CMeasure* m_pMeasure = nullptr;

  // The row layout after measuring (length already the MRU width when the
  // mode asks for it): wraps, places and, with LM_COMMIT, moves the records
  // into the bar, centres the rows, right-aligns and stretches. Answers the
  // bar's size with the borders; dwMode gains LM_STRETCH when rows broke or
  // controls hid. With bLargeButtons the records are laid out as large
  // buttons instead.
  CSize Arrange(int nLength, DWORD& dwMode, const CRect& rcBorder, int nWidth, int nMRUWidth, BOOL bLargeButtons);

  // Marks where rows start (and, with mode 0x80, what hides); answers the
  // number of rows.
  int WrapRows(int nMaximum, DWORD& dwMode);
  // Places the visible, not hidden records from (0, 0); vertical layouts
  // run downwards with columns growing leftwards from x = 0. Answers the extent.
  CSize PlaceRows(BOOL bVertical);
  // Wraps a floating bar to the shape its length asks for.
  void BalanceRows(int nLength, DWORD dwMode);
  // Gives records [nFirst, nEnd) their row rectangle and centres them in it.
  void CenterRows(int nFirst, int nEnd, int nThickness, BOOL bVertical, int cx, int cy, const CRect& rcBorder,
                  BOOL bLargeButtons);
  // Moves right-aligned controls of the last row to its end and grows the
  // stretched controls of each row into its free space. cx, cy: the bar's size.
  void AlignRightAndStretch(int cx, int cy, const CRect& rcBorder, DWORD dwMode);

  CSize LayoutLargeButtons(int nAvailable, DWORD& dwMode);
  CSize PlaceLargeButtons(BOOL bVertical);
  CSize ReduceLargeButtons(int nAvailable, DWORD& dwMode);

 private:
  BOOL IsPlaced(int i) const { return m_arrRecords[i].bVisible && !m_arrRecords[i].bHide; }
  void Restyle(KTPCONTROLLAYOUTRECORD& record);
  // The squarer shape of a bar with a row per group.
  void SquareRows(DWORD dwMode);
  // How a width tried by BisectWidth turned out.
  enum BisectAnswer { bisectWiden, bisectNarrow, bisectStop };
  // Bisects the wrap width between the narrowest and the widest wrap, the
  // records keeping the last wrap tried. A shape that asks for more width
  // without moving the lower bound ends the search (nothing wider comes
  // from there); bRewrapWidestWhenStuck then wraps at the upper bound.
  void BisectWidth(DWORD dwMode, const std::function<BisectAnswer(const CSize&)>& judge,
                   BOOL bRewrapWidestWhenStuck);
  // One step of the large-button reduction; FALSE when nothing can change.
  BOOL ReduceStep(BOOL bVertical);
  int FindReducible(int nKind, BOOL bVertical) const;
  void Commit(CSize szContent, const CRect& rcBorder, BOOL bVertical, BOOL bLargeButtons);
};
