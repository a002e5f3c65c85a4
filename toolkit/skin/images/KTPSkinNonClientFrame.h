#pragma once
// A whole skinned non-client frame drawn from the plain facts of one window:
// the frame sides and the caption of the skin's WINDOW class, the caption's
// icon and text, the caption buttons (drawn by the caller, who owns them),
// and for windows without a caption their borders and client edge. The
// frame object fills the facts from its window and its state; nothing here
// keeps state. Painting thread.
#include <windows.h>

#include <functional>

#include "platform/platform.h"

class CKTPSkinManagerSchema;
class CKTPSkinManagerClass;

struct KTPSkinFrameFacts {
  HWND hWnd = nullptr;  // the icon comes from it (null: no icon)
  CSize szWindow;       // the window rectangle's size
  CRect rcBorders;      // the frame's borders (top includes the caption)
  DWORD dwStyle = 0;
  DWORD dwExStyle = 0;
  BOOL bActive = TRUE;
  CString strText;                                   // the caption text
  UINT nExtraTextFormat = 0;                         // the toolkit's right-to-left text flag, when set
  HBRUSH hClientBrush = nullptr;                     // for a border-fill client edge
  CKTPSkinManagerClass* pWindowSkinClass = nullptr;  // the window's own class, for its client edge
  // Draws the caption buttons in the caption buffer (whose origin is the
  // window's) and returns where the caption text must end; none: the text
  // ends at the right border.
  std::function<int(CDC* pDC)> drawCaptionButtons;
};

// Draws the frame into a DC of the whole window (origin at the window's
// top-left corner).
void KTPSkinDrawNonClientFrame(CDC* pDC, CKTPSkinManagerSchema* pSchema, const KTPSkinFrameFacts& facts);
// The client edge inside rc: a border-fill class draws a line in its border
// colour and fills the rest of the edge with the client brush; anything else
// gets the classic sunken edge in the skin's colours.
void KTPSkinDrawClientEdge(CDC* pDC, const CRect& rc, CKTPSkinManagerSchema* pSchema,
                           CKTPSkinManagerClass* pWindowSkinClass, HBRUSH hClientBrush);
