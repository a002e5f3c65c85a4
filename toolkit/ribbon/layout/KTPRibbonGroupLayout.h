#pragma once
// CKTPRibbonGroupLayout: the measuring records of one ribbon group, alive for
// one layout pass (from OnBeforeCalcSize to OnAfterCalcSize), and the
// arithmetic that measures, reduces, extends and places the group's controls.
//
// The arithmetic knows the controls only through the record fields and a few
// hooks (style, measuring, size class, gallery extent), so it runs over
// stand-in records in tests; the group's own subclass
// (KTPRibbonGroupCalc.cpp) answers the hooks from the real controls.
// Lengths are device pixels; the scaled constants come in the metrics.
// A failed reduction at a level depends only on the records and the caption
// width held here, so the groups' driver may remember it until the group
// changes (KTPRibbonGroupsLayout.h). UI thread only.

#include <windows.h>

#include <climits>
#include <vector>

#include "platform/platform.h"
#include "toolkit/commandbars/paint/KTPKeptTextExtents.h"

class CKTPControl;
class CKTPDpi;

// The size classes a group gives its controls (what GetStyle answers when a
// control has no style of its own): the same numbers as the button styles.
constexpr int ktpRibbonSizeNone = 0;
constexpr int ktpRibbonSizeIconOnly = 2;
constexpr int ktpRibbonSizeSmall = 3;
constexpr int ktpRibbonSizeBig = 4;

// What the layout reads of the ribbon and its look, with the lengths it
// scales (at 96 DPI each is its own number).
struct KTPRibbonLayoutMetrics {
  int nGroupsHeight = 0;   // the ribbon's groups height
  int nCaptionHeight = 0;  // a group caption's height
  int nGroupGap = 0;       // the look's gap between groups
  int nRowHeight = 18;     // one row of ControlsGrouping (control height, >= 18)
  int nButtonHeight = 0;   // the bar's button height; below 1 counts as unset

  int x2 = 2, x3 = 3, x4 = 4, x5 = 5, x6 = 6, x7 = 7, x16 = 16;
  int y1 = 1, y2 = 2, y3 = 3, y9 = 9;

  // Fills the scaled lengths from the DPI helper (horizontal for x, vertical
  // for y).
  void Scale(CKTPDpi* pDpi);
  // The rows of small buttons that fit one column of the group. A button
  // height below 1 (a persisted size of (5, 0), say) counts as unset and
  // the row height stands in, so nothing divides by zero.
  int SmallRows() const;
  // The height the controls' columns may fill.
  int ColumnHeight() const { return nGroupsHeight - nCaptionHeight - y9; }
};

// One control of the group in the pass.
struct KTPRibbonLayoutRecord {
  CRect rc{0, 0, 0, 0};     // the control's place, group-relative until placed
  CRect rcRow{0, 0, 0, 0};  // the group's controls band
  CSize size{0, 0};         // measured at the cached style
  BOOL bHidden = FALSE;     // hidden for lack of room
  BOOL bRowStart = FALSE;   // starts a row (the control's wrap flag)
  BOOL bBeginGroup = FALSE;
  BOOL bBreakAllowed = FALSE;  // begin group or a forced row break
  int nCachedStyle = 0;        // the style the size was measured with
  CKTPControl* pControl = nullptr;
  int nRestOfRun = 0;  // ControlsGrouping: the width up to the next break point
  // Beside the control: its size class, whether it is a gallery and whether
  // it forces a row break (flag 0x80).
  int nSize = ktpRibbonSizeNone;
  BOOL bGallery = FALSE;
  BOOL bForcedBreak = FALSE;
};

// What extending needs of an in-place gallery.
struct KTPRibbonGalleryExtent {
  int nItemWidth = 0;
  int nItemCount = 0;
  int nBorderLeft = 0;
  int nBorderRight = 0;
  int nWidth = 0;  // the gallery's current width
};

class CKTPRibbonGroupLayout {
 public:
  CKTPRibbonGroupLayout() = default;
  virtual ~CKTPRibbonGroupLayout() = default;

  // --- The group's options for the pass. ---
  KTPRibbonLayoutMetrics m_metrics;
  BOOL m_bControlsGrouping = FALSE;
  BOOL m_bControlsCentering = FALSE;
  int m_nAllowReduce = 4;   // level n is allowed only when this is above n
  int m_nGroupedRows = 2;   // ControlsGrouping's row mode: 2 or 3
  BOOL m_bReduced = FALSE;  // the group shows its popup button only

  // --- The layout info. ---
  std::vector<KTPRibbonLayoutRecord> m_arrRecords;
  int m_nCaptionWidth = 0;
  int m_nControlsWidth = 0;
  BOOL m_bWasReduced = FALSE;
  // Work a pass need not repeat: levels 0 and 1 only ever take large
  // controls away, so a run that was refused stays refused for the rest of
  // the pass and each level's search goes on below the last run it took;
  // and the columns are placed again only from the first record a step
  // changed. FALSE does all of it again every time (for tests that compare
  // the two).
  BOOL m_bIncremental = TRUE;

  // Starts a pass over new records: forgets the searches of the last one.
  void BeginPass();
  // Measures the record's control at its style now, keeping the caption
  // extents it measures for the rest of the pass: measured again at another
  // size, the same text in the same font costs no GDI call.
  CSize MeasureRecord(const KTPRibbonLayoutRecord& record) {
    CKTPKeepTextExtents keep(KeptCaptionsOf(record));
    return MeasureControl(record);
  }
  // The caption extents the record's control measured in this pass.
  CKTPKeptTextExtents* KeptCaptionsOf(const KTPRibbonLayoutRecord& record);

  // --- The steps (the group's virtual operations call these). ---
  // The group's width; sets the controls width.
  int CalcDynamicSize();
  // TRUE when something was reduced at that level.
  BOOL ReduceSize(int nLevel, int nExcess);
  // TRUE when a gallery grew into the extra width.
  BOOL ExtendSize(int nExtra);
  // Moves the records to the group's place (x, y) and returns the group's
  // rectangle.
  CRect RepositionControls(int nWidth, int x, int y);

  // --- Pieces, public for the tests. ---
  int CalcGroupedSize();
  int WrapGroupedRows(int nLimit, BOOL bAnyBreak);
  int ArrangeGroupedRows();
  void SpreadColumn(int nFirst, int nLast, int nHeight);

 protected:
  // --- What the arithmetic asks of the controls. ---
  // The control's style now (its own, else its size class).
  virtual int GetControlStyle(const KTPRibbonLayoutRecord& record) = 0;
  // The control's size at that style.
  virtual CSize MeasureControl(const KTPRibbonLayoutRecord& record) = 0;
  // Gives the control a size class (the record holds it already).
  virtual void SetControlSize(KTPRibbonLayoutRecord& record, int nSize) = 0;
  // The popup button's measured width.
  virtual int MeasurePopupButton() = 0;
  // FALSE unless the record is an in-place, not collapsed, resizable gallery
  // with items.
  virtual BOOL GetGalleryExtent(const KTPRibbonLayoutRecord& record, KTPRibbonGalleryExtent* pExtent) = 0;
  virtual void SetGalleryWidth(KTPRibbonLayoutRecord& record, int nWidth) = 0;

 private:
  // The backward search for a run of nRows records ending at a record of
  // index 2 or more that the level may change; returns the run's lowest
  // index, or -1.
  int FindRun(int nLevel, int nRows);
  BOOL RunMemberFits(int nLevel, const KTPRibbonLayoutRecord& record) const;
  void Resize(int nFirst, int nCount, int nSize);

  // The highest run end still worth trying at levels 0 and 1.
  int m_arrRunEnd[2] = {INT_MAX, INT_MAX};
  // The columns are placed again only from the first record a reduction
  // changed; what the placing had reached before each record is kept.
  struct ColumnState {
    int nLeft, nTop, nColumnWidth, nRight;
  };
  std::vector<ColumnState> m_arrColumnStates;
  // Beside the records (which the arithmetic walks often), one per record.
  std::vector<CKTPKeptTextExtents> m_arrKeptCaptions;
  int m_nChangedFrom = 0;
  int m_nLastRight = 0;
};
