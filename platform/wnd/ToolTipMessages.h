#pragma once
// What every relay of mouse messages to a tooltip control decides alike: which
// messages it passes on, which hide the tip, whether a button is held, and
// which window answers for the tips of the window under the cursor. CWnd's
// own relay (FilterToolTipMessage) uses them, and so does any relay of a
// library above that keeps a control of its own.
#include <windows.h>

class CWnd;

// A move, the mouse leaving, or a button released: passed on to the control.
bool AfxIsToolTipMoveOrRelease(UINT message);

// A press or double click (client or non-client), the wheel, or any keyboard
// message: the tip hides until the next move.
bool AfxIsToolTipPressOrKey(UINT message);

// Whether the left, right or middle button is down now: no tip shows while
// one is held.
bool AfxIsMouseButtonDown();

// The nearest window from hWnd up through its parents (children only: the
// walk ends at the first window that is not a child) whose object has tool
// tips on (WF_TOOLTIPS or WF_TRACKINGTOOLTIPS); NULL when there is none.
CWnd* AfxGetToolTipOwner(HWND hWnd);
