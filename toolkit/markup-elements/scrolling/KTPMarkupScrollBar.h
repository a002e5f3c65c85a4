#pragma once
// CKTPMarkupScrollBar: the scroll bar a scroll viewer makes for each
// scrolled direction (no tag, no properties: only code creates it). It lays
// out two arrows, a track and a thumb in proportion to the page from the
// scroll information the viewer gives it, draws them with the visual
// style's "SCROLLBAR" parts or, unthemed, with classic frame controls, and
// while its left button is held runs a tracking loop: arrow and track
// presses repeat on a timer, the thumb follows the mouse. Every move is
// sent to the viewer (its logical parent) as a Windows scroll command; the
// bar never moves its own position.
//
// The tracking loop pumps the thread's messages, and what it dispatches
// (a script's timer that builds a new tree) may release the viewer and the
// bar: the loop holds a reference of the bar for its life, ends when the
// bar is let go or leaves its viewer, when the capture leaves it, when the
// host window goes, and at WM_QUIT (posted again for the application's own
// loop). Loops that end that way send no end-of-scroll command.
//
// Arithmetic over the scroll range is 64-bit: a range near the whole int
// span (content 0x7FFFFFFF pixels high) lays out and tracks like any other.

#include <windows.h>

#include "toolkit/markup-elements/controls/KTPMarkupControl.h"

class CKTPWinThemeWrapper;

// The bar's geometry. "Axis" is the scrolling direction (y for a vertical
// bar), "cross" the other; positions are in the bar's own coordinates.
struct SCROLLBARLAYOUT {
  int posMin;            // nMin of the scroll information
  int posMax;            // nMax
  int page;              // nPage, at most 0x7FFFFFFF
  int pos;               // nPos
  int axisStart;         // the bar along the axis
  int axisEnd;
  int crossStart;        // and across
  int crossEnd;
  int thumbLength;
  int firstArrowEnd;     // the track starts here
  int secondArrowStart;  // and ends here
  int dragStartPixel;    // the thumb's start when the drag began
  int thumbEnd;
  int thumbStart;
  int travel;            // how far the thumb's start can move
  int trackStart;        // its first place
  RECT bounds;           // (0, 0, width, height)
  int hotPart;           // a hit code below, 0 for none
  BOOL vertical;
};

// Hit codes of HitTestPart.
enum : int {
  ktpScrollBarHitNone = 0,            // outside, or the bar disabled
  ktpScrollBarHitNoPart = -2,         // inside the bar, on no part
  ktpScrollBarHitFirstArrow = 60,     // up or left
  ktpScrollBarHitSecondArrow = 61,    // down or right
  ktpScrollBarHitTrackBefore = 62,    // the track before the thumb
  ktpScrollBarHitTrackAfter = 63,     // the track after it
  ktpScrollBarHitThumb = 64,
};

// The state of one press, from the button going down to the loop's end.
struct SCROLLBARTRACKING {
  BOOL inside;          // the mouse is in the tracking rectangle
  RECT rect;            // the tracking rectangle
  int command;          // the scroll command the press repeats, -1 none, 0 once ended
  UINT_PTR timer;       // the repeat timer, 0 none
  int dragOffset;       // thumb start minus the mouse's axis coordinate
  int lastPixel;        // the thumb start last applied
  int curPos;           // the position last sent
  int newPos;           // the position last computed
  HWND hostWindow;      // the markup host window of the press
  BOOL draggingThumb;
  SCROLLBARLAYOUT* layout;
};

// The id of the repeat timer on the host window.
constexpr UINT_PTR KTP_SCROLLBAR_REPEAT_TIMER = 0x5B31;

// The scroll position of a thumb start (the toolkit's shared conversion
// over the layout's posMin, posMax, page, trackStart and travel).
int KTPScrollBarPosFromThumb(const SCROLLBARLAYOUT& layout, int px);

// What the bar asks of the system while it tracks and draws, so that tests
// can time the repeats, place the cursor, hold the buttons and choose the
// classic drawing without a display to drive. The default table calls the
// system.
struct KTPMARKUPSCROLLBARSYSTEM {
  UINT_PTR (*pfnSetTimer)(HWND hWnd, UINT_PTR nId, UINT nElapse);
  BOOL (*pfnKillTimer)(HWND hWnd, UINT_PTR nId);
  UINT (*pfnGetDoubleClickTime)();
  BOOL (*pfnGetCursorPos)(POINT* pPoint);
  SHORT (*pfnGetKeyState)(int nVirtKey);
  // Whether to draw with the theme the wrapper holds ("SCROLLBAR" opened).
  BOOL (*pfnIsAppThemeReady)(CKTPWinThemeWrapper* pTheme);
  // The arrow and thumb sizes.
  int (*pfnGetSystemMetrics)(int nIndex);
};
// Copies the table; NULL puts the system's back. One thread (the markup's).
void KTPMarkupSetScrollBarSystem(const KTPMARKUPSCROLLBARSYSTEM* pSystem);
const KTPMARKUPSCROLLBARSYSTEM& KTPMarkupGetScrollBarSystem();

class CKTPMarkupScrollBar : public CKTPMarkupControl {
  DECLARE_MARKUPCLASS(CKTPMarkupScrollBar)

 public:
  CKTPMarkupScrollBar();
  ~CKTPMarkupScrollBar() override;

  // ---- operations of the bases, in their slot order ----
  void OnMouseLeave(CKTPMarkupMouseEventArgs* pArgs) override;
  void OnMouseEnter(CKTPMarkupMouseEventArgs* pArgs) override;
  void OnMouseMove(CKTPMarkupMouseEventArgs* pArgs) override;
  // Does nothing: the tracking loop takes the release.
  void OnMouseLeftButtonUp(CKTPMarkupMouseButtonEventArgs* pArgs) override;
  // Marks the event handled and, on an enabled bar, tracks the press until
  // it ends. The bar may have been let go when this returns.
  void OnMouseLeftButtonDown(CKTPMarkupMouseButtonEventArgs* pArgs) override;
  void OnRender(CKTPMarkupDrawingContext* pDC) override;
  // SM_CXVSCROLL wide (vertical) or SM_CYHSCROLL high; nothing along.
  SIZE MeasureOverride(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable) override;
  // Computes the geometry for (0, 0, cx, cy).
  SIZE ArrangeOverride(int cx, int cy) override;

  // ---- scroll information ----
  void GetScrollInfo(SCROLLINFO& info) const { info = m_scrollInfo; }
  // Stores the record when nMax, nPage or nPos differ and lays the bar out
  // again at its next arrange, in the same rectangle or not.
  void SetScrollInfo(const SCROLLINFO& info);

  // 1 vertical (the default), 0 horizontal.
  int GetOrientation() const { return m_nOrientation; }
  void SetOrientation(int nOrientation) { m_nOrientation = nOrientation; }

  // The part under a point of the bar's coordinates (hit codes above).
  int HitTestPart(int x, int y) const;
  // The page covers the whole range.
  BOOL IsDisabled() const;
  const SCROLLBARLAYOUT& GetLayout() const { return m_layout; }
  BOOL IsTracking() const { return m_pTracking != nullptr; }

 protected:
  DECLARE_DISPATCH_MAP()

 private:
  void ComputeGeometry(const RECT& rc);
  // The tracking loop of a press at (x, y) of the bar.
  void Track(HWND hWndHost, int x, int y, BOOL bShift);
  // Turns the press into a thumb drag; FALSE when the thumb fills the track.
  BOOL StartThumbDrag(int nAxis);
  // Track's parts: the press (the part, its command and the capture; FALSE
  // when nothing tracks), the loop until the release, and one mouse
  // message of the loop in the bar's coordinates.
  BOOL BeginTracking(HWND hWndHost, int x, int y, BOOL bShift);
  void RunTrackingLoop(CKTPMarkupContext* pContext, HWND hWndHost);
  void OnTrackingMouseMessage(HWND hWndHost, const MSG& msg);
  void OnRepeatTimer();
  void HandleButtonMessage(UINT message, int x, int y);
  void HandleThumbMessage(UINT message, int x, int y);
  void EndTracking();
  // A point of the host's client area in the bar's coordinates.
  POINT HostToBar(POINT ptClient) const;
  POINT CursorInBar(HWND hWndHost) const;
  // Sends a scroll command to the viewer the bar belongs to, if any.
  void Notify(int nCommand, int nPosition);
  void RenderThemed(CKTPWinThemeWrapper& theme, HDC hDC, const RECT (&rc)[6], int nPressed, int nHot,
                    BOOL bDisabled);
  void RenderClassic(HDC hDC, const RECT (&rc)[6], int nPressed, BOOL bDisabled);

  int m_nOrientation = 1;
  SCROLLBARLAYOUT m_layout = {};
  SCROLLBARTRACKING* m_pTracking = nullptr;
  SCROLLINFO m_scrollInfo = {};
};
