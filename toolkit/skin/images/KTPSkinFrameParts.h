#pragma once
// What the skinned non-client frame measures and finds before it draws:
// how many border units a window's styles give its frame, the size of the
// skin's caption buttons, the icon a caption shows, and the classic sunken
// client edge in the skin's colours. UI thread.
#include <windows.h>

#include <functional>

#include "platform/platform.h"

class CKTPSkinManagerClass;
class CKTPSkinManagerMetrics;

// Border units of a frame: 2 for a window edge or 1 for a static edge, plus
// 2 for a caption or a modal frame (else 1 for a border), plus the skin's
// border size for a sizing frame (all scaled to the DPI). 0 when !bCount.
int KTPSkinGetWindowBorderCount(const CKTPSkinManagerMetrics* pMetrics, DWORD dwStyle, DWORD dwExStyle, BOOL bCount);
// The size of a caption button nHeight high, from the WINDOW class's close
// button image; square without an image.
CSize KTPSkinGetCaptionButtonSize(CKTPSkinManagerClass* pWindowClass, int nHeight);
// Lays the caption buttons out from the right end of the caption of a window
// szWindow large with these borders and styles, and has drawButton draw
// button i (0 is the rightmost) in its rectangle, for nButtons buttons.
// Returns the x where the caption text must end (the last button's left).
int KTPSkinLayoutCaptionButtons(CKTPSkinManagerClass* pWindowClass, const CKTPSkinManagerMetrics* pMetrics,
                                const CSize& szWindow, const CRect& rcBorders, DWORD dwStyle, DWORD dwExStyle,
                                int nButtons, const std::function<void(int nButton, const CRect& rc)>& drawButton);
// The icon a caption shows: the window's small or big icon, the class's
// small icon, the drag icon (asked with a time-out, so that a hung window
// does not hang the painter) or the system's default; NULL for dialog frames
// without an icon of their own, and, with bCheck, for tool windows and
// windows without a system menu. The icon is not the caller's.
HICON KTPSkinGetWindowIcon(HWND hWnd, BOOL bCheck);
// The borders of a frame without a caption, outside in: the window or static
// edge (or the one-pixel line of a modal frame), then the sizing frame or
// the plain border, in the skin's colours. rc shrinks by what was drawn; the
// client edge, which depends on the window's skin class, is the caller's.
void KTPSkinDrawFrameBorders(CDC* pDC, CRect& rc, DWORD dwStyle, DWORD dwExStyle, BOOL bActive,
                             const CKTPSkinManagerMetrics* pMetrics);
// The classic sunken client edge: outer shadow and highlight, inner dark
// shadow and light, in the skin's edge colours.
void KTPSkinDrawClassicClientEdge(CDC* pDC, const RECT& rc, const CKTPSkinManagerMetrics* pMetrics);
