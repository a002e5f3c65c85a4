#pragma once
// CKTPScrollBase: the engine of every scroll bar the toolkit draws itself
// (the scroll-bar control, the gallery). It lays a bar out from a rectangle
// and the scroll information, hit-tests it and runs the press loop that
// turns presses on arrows, track and thumb into scroll commands. It never
// draws and never talks to a window by itself: the host answers the pure
// operations (its rectangle, its scroll information, its painter, how a
// scroll command is carried out, how it repaints). The painter reads the
// layout to draw.
//
// KTPScrollBarLayout's field order is shared with the skin's and the
// markup's scroll-bar records: they keep their own copy with the same
// fields in the same order. Every length is in the host window's client
// coordinates. One thread: the host window's. TrackMouse is a nested modal
// loop and must not be re-entered for the same object; the host may be
// destroyed by a handler running inside it (the loop then ends without
// touching the object again).

#include <windows.h>

#include "platform/platform.h"

class CKTPScrollBarPaintManager;

// What lies under a point of a bar.
enum KTPScrollHit {
  ScrollHitNone = 0,
  ScrollHitFirstArrow = 60,   // up or left arrow
  ScrollHitSecondArrow = 61,  // down or right arrow
  ScrollHitPageBefore = 62,   // track between the first arrow and the thumb
  ScrollHitPageAfter = 63,    // track between the thumb and the second arrow
  ScrollHitThumb = 64,
  ScrollHitPopup = 65,  // the gallery's popup button behind the second arrow
};

// Timer ids on the tracking window: the press's auto-repeat and a host's
// animated scroll.
constexpr UINT_PTR KTP_SCROLLBAR_REPEAT_TIMER = 23345;
constexpr UINT_PTR KTP_SCROLLBAR_ANIMATION_TIMER = 23346;

struct KTPScrollBarLayout {
  int minPos;            // nMin
  int maxPos;            // nMax
  int pageSize;          // nPage; 0 when it does not fit an int
  int position;          // nPos clamped into minPos..maxPos
  int barStart;          // the bar along its axis: first pixel...
  int barEnd;            // ...and the pixel after its end
  int crossStart;        // across the axis
  int crossEnd;
  int thumbLength;
  int firstArrowEnd;     // = start of the track
  int secondArrowStart;  // = end of the track
  int dragThumbStart;    // thumbStart when a thumb drag began
  int thumbEnd;
  int thumbStart;
  int popupStart;  // start of the gallery's popup zone; 0 = none
  int freeTrack;   // how far the thumb's start can travel
  int trackStart;  // its first place (= firstArrowEnd)
  RECT barRect;
  int hotPart;  // KTPScrollHit under the mouse, or pressed while tracking
  BOOL vertical;
  BOOL sizeBox;  // a size box: no parts, no scroll commands
};

// The state of one press, from the button going down to the loop's end.
struct KTPScrollBarTrack {
  BOOL inside;     // the pointer was in hitRect at the last check
  RECT hitRect;    // where the pressed part stays active
  int command;     // SB_LINEUP..SB_PAGEDOWN repeated, 4 while the thumb is dragged, -1 before a part is chosen
  UINT_PTR timerId;  // the repeat timer; 0 for none
  int grabOffset;  // thumbStart minus the pointer at the press (not positive)
  int lastThumbPixel;
  int lastPosition;  // the position last sent with SB_THUMBTRACK
  int newPosition;
  HWND window;  // holds the capture
  BOOL draggingThumb;
  KTPScrollBarLayout* layout;
  BOOL ownerGone;  // set by the scroll base's destructor while the loop runs
  // The loop of the same scroll base this one runs inside (a press taken
  // while an earlier loop still pumped for the animation), or null.
  KTPScrollBarTrack* outerLoop;
};

class CKTPScrollBase {
 public:
  CKTPScrollBase();
  virtual ~CKTPScrollBase();
  CKTPScrollBase(const CKTPScrollBase&) = delete;
  CKTPScrollBase& operator=(const CKTPScrollBase&) = delete;

  // The window the classic painter asks for the track's brush (the control's
  // parent, the gallery's bar); may be null.
  virtual CWnd* GetOwnerWindow() = 0;
  virtual BOOL IsScrollEnabled() = 0;
  virtual CKTPScrollBarPaintManager* GetScrollPainter() = 0;
  // The bar's rectangle in the tracking window's client coordinates.
  virtual void GetScrollRect(CRect& rc) = 0;
  // Fills range, page and position.
  virtual void QueryScrollInfo(SCROLLINFO* pInfo) = 0;
  virtual void InvalidateScroll() = 0;
  // One step of the host's animated scroll (timer 23346).
  virtual void OnAnimationTick() {}
  // Carries out a scroll code (SB_LINEUP .. SB_THUMBTRACK, SB_ENDSCROLL).
  virtual void ExecuteScroll(int nCommand, int nPosition) = 0;
  virtual void ComputeLayout(const CRect& rcBar, KTPScrollBarLayout* pLayout, const SCROLLINFO& si);

  // Lays m_layout out from the host's rectangle and scroll information.
  void UpdateLayout();
  // The part under a point (client coordinates); (-1, -1) yields none for
  // any bar on the screen.
  int HitTest(POINT pt) const;
  // The press loop; returns when the button goes up, the capture moves, the
  // window dies or WM_QUIT arrives (posted again). bDirect (Shift held): a
  // press on the track drags the thumb, centred on the pointer.
  void TrackMouse(HWND hWnd, POINT pt, KTPScrollBarLayout* pLayout, BOOL bDirect);

  const KTPScrollBarLayout& GetLayout() const { return m_layout; }
  KTPScrollBarLayout& GetLayout() { return m_layout; }
  // The press in progress, or null.
  const KTPScrollBarTrack* GetTrack() const { return m_pTrack; }
  BOOL IsTracking() const { return m_pTrack != nullptr; }

  KTPScrollBarLayout m_layout;
  KTPScrollBarTrack* m_pTrack = nullptr;  // lives on TrackMouse's stack
  // The innermost TrackMouse still running, the press over or not (its
  // pump for the animation goes on after the release): the destructor
  // tells it, and every loop it runs inside, that the owner went.
  KTPScrollBarTrack* m_pLoop = nullptr;
  // Which look of its painter the host asks for (a look's own numbering:
  // the flat slider's 7, the development look's dark 9, the bitmap look's
  // dark 6); 0 by default.
  int m_nAppearance = 0;
  int GetAppearance() const { return m_nAppearance; }
  BOOL m_bAnimating = FALSE;  // the host's animated scroll runs: the loop keeps pumping after the release
  int m_nRepeatPeriod = 0;    // ms, the last period the repeat timer was armed with

 private:
  // Each returns FALSE once the host went away inside a callback.
  BOOL ExecuteTracked(KTPScrollBarTrack& t, int nCommand, int nPosition);
  BOOL InvalidateTracked(KTPScrollBarTrack& t);
  BOOL MoveThumb(KTPScrollBarTrack& t, POINT pt);
  BOOL EndScroll(KTPScrollBarTrack& t);
  // Re-checks whether the pointer is over the pressed part (the page press
  // ends at the thumb's current edge); repaints on a change. bChanged says
  // whether it changed.
  BOOL UpdateInside(KTPScrollBarTrack& t, POINT pt, BOOL* pbChanged);
  BOOL StartRepeat(KTPScrollBarTrack& t, UINT nPeriod);
  // TrackMouse's stages: the first move or repeat of the press, the loop
  // until the release (mouse messages are the press's, never dispatched),
  // each returning FALSE once the host went away; and the pump that keeps
  // the host's animated scroll ticking after the release.
  BOOL StartTracking(KTPScrollBarTrack& t, POINT pt, UINT nDoubleClick);
  BOOL RunPressLoop(KTPScrollBarTrack& t, UINT nDoubleClick);
  BOOL TrackPressMouseMessage(KTPScrollBarTrack& t, const MSG& msg, UINT nDoubleClick);
  void PumpAnimation(KTPScrollBarTrack& t);
};

// The scroll position a thumb place stands for: below the track the first
// position, at or past its end the last one a page still fits in
// (maxPos - (pageSize - 1)), in proportion between them.
int KTPScrollBarPosFromThumb(const KTPScrollBarLayout* pLayout, int nPixel);

// Cell nIndex (1-based) of a vertical image strip whose first cell is
// rcFirst: rcFirst moved down by its height times (nIndex - 1).
RECT KTPStripFrameRect(const RECT& rcFirst, int nIndex);
