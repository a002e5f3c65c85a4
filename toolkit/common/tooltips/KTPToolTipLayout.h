#pragma once
// The arithmetic and small window look-ups the tooltip context and its
// tooltip windows share: where a tip goes below the cursor, how it is kept
// on the work area, how tool texts are cleaned, and which window stands for
// the one under the cursor.

#include <windows.h>
#include <commctrl.h>

#include <cstddef>

#include "platform/platform.h"

// Sent to a child window found under the cursor (wParam 0, lParam 0): a
// command-bar control answers 1 when its parent stands for it.
constexpr UINT KTP_WM_PARENTSTANDSFORCHILD = 0x2A48;
// To a toolkit tooltip window: lParam is the tip's image (CKTPImageManagerIcon*).
constexpr UINT KTP_TTM_SETIMAGE = 0x2A49;
// A tool flag of the toolkit: the tip shows even while the owner's top-level
// window is inactive.
constexpr UINT KTP_TTF_SHOWINACTIVE = 0x40000000;

// The sizes of the tool record without and with lParam; a record with
// lParam may carry a KTPTOOLINFOEXTENDED there.
constexpr UINT KTP_TOOLINFO_V1_SIZE = offsetof(TTTOOLINFOW, lParam);
constexpr UINT KTP_TOOLINFO_V2_SIZE = offsetof(TTTOOLINFOW, lpReserved);

class CKTPImageManager;

// What a window's hit test may hang on TOOLINFOW::lParam when cbSize is
// KTP_TOOLINFO_V2_SIZE. The strings come from malloc; the context frees them.
struct KTPTOOLINFOEXTENDED {
  LPWSTR lpszBody;
  LPWSTR lpszTitle;
  CKTPImageManager* pImageManager;
  RECT rcExclude;  // client coordinates of the tool window; empty = none
  // The item the tool stands for (a command bar stores its control here),
  // for whoever places or fills the tip; not owned, valid for the relay.
  CCmdTarget* pControl;
};

// The height of the cursor's visible part below its hot spot, read from its
// mask: pMask holds the first cbMask bytes (at most 256 are looked at) of a
// mask nMaskWidth pixels wide and nMaskHeight high; without a colour bitmap
// the upper half is the AND mask and the lower half the XOR mask. 21 when
// the mask cannot be used.
constexpr int KTP_TOOLTIP_DEFAULT_CURSOR_OFFSET = 21;
int KTPToolTipCursorOffset(const BYTE* pMask, int cbMask, int nMaskWidth, int nMaskHeight, BOOL bHasColor,
                           int yHotSpot);
// The same for a cursor handle (null: the current cursor).
int KTPToolTipCursorOffset(HCURSOR hCursor);

// The tip's rectangle kept on the work area: 4 pixels from the right and
// bottom edges, not before the left edge; a tip that would cross the bottom
// goes above the cursor (its bottom 3 pixels above yCursor).
CRect KTPKeepToolTipInWorkArea(const CRect& rcTip, const CRect& rcWork, int yCursor);

// The tool texts as the tip shows them: the body dropped when it equals the
// title (with bShowTitle), '&' mnemonics removed unless bNoPrefix, and a
// trailing "..." removed from the text and the title with bStripEllipsis
// (a text of only "..." stays).
void KTPCleanToolTipTexts(CString& strText, CString& strBody, CString& strTitle, BOOL bShowTitle, BOOL bNoPrefix,
                          BOOL bStripEllipsis);
void KTPStripTrailingEllipsis(CString& strText);

// WindowFromPoint, with a child that answers 1 to KTP_WM_PARENTSTANDSFORCHILD
// replaced by its parent. Only windows of this process are asked (only the
// toolkit's own controls answer), and a window of another thread only while
// it is responsive, so a hung window never stalls the caller.
HWND KTPToolTipWindowFromPoint(POINT pt);
// The window that stands for hWnd as above (hWnd itself when none).
HWND KTPToolTipStandIn(HWND hWnd);
