#pragma once
// Drawing the way the system would, with the active skin's colours, border
// sizes and images: the skinned stand-ins for DrawEdge, DrawFrameControl and
// DrawText, the border fills of the schema, and the loader of skin bitmaps
// held in resources.
//
// Colours and sizes come from the metrics passed, or, when none are passed,
// from the active skin's metrics (KTPSkinManager()->GetMetrics()); without a
// skin the system's colours and borders stand in. Every function leaves the
// DC as it found it (colours, selected objects). Painting thread only.
#include <windows.h>

class CKTPSkinManagerMetrics;
class CKTPSkinManagerClass;

// DrawEdge with the skin's edge colours; FALSE, drawing nothing, for an edge
// pair that is both raised and sunken (unless BF_MONO or BF_FLAT), and for
// BF_DIAGONAL with BF_MIDDLE.
BOOL KTPSkinDrawEdge(HDC hDC, RECT* pRect, UINT nEdge, UINT nFlags, const CKTPSkinManagerMetrics* pMetrics = nullptr);
// A staircase of border-sized blocks across the rectangle (nDirection -1:
// down to the right, +1: up to the right). Returns the block size, height in
// the high word and width in the low word.
DWORD KTPSkinDrawDiagonalEdge(HDC hDC, RECT* pRect, int nDirection, int nCount, UINT nFlags, COLORREF clr,
                              const CKTPSkinManagerMetrics* pMetrics = nullptr);
// An opaque fill; the DC's background colour is restored. Always TRUE.
BOOL KTPSkinFillSolidRect(HDC hDC, int x, int y, int cx, int cy, COLORREF clr);
// Four strips inside the rectangle: cx wide on the left and right, cy high at
// the top and bottom.
void KTPSkinDrawBorder(HDC hDC, const RECT* pRect, int cx, int cy, COLORREF clr);
void KTPSkinDrawBorder(HDC hDC, const RECT* pRect, int nSize, COLORREF clr);
void KTPSkinFillBorder(HDC hDC, const RECT* pRect, int nSize, HBRUSH hBrush);
// DrawText that does not force text of other scripts through an ANSI font:
// a font with ANSI_CHARSET (the one given, else the DC's) is drawn as
// DEFAULT_CHARSET. Returns what DrawTextW returns (0 when the font cannot be
// made).
int KTPSkinDrawText(HDC hDC, LPCWSTR lpszText, int nCount, RECT* pRect, UINT nFormat,
                    const LOGFONTW* pLogFont = nullptr);
// DrawFrameControl for what the skin draws: the size grip and the arrow
// buttons of scroll bars (from the skin's SCROLLBAR class) and plain push
// buttons. FALSE, drawing nothing, for anything else (the caller then uses
// the system function) and when the skin has no SCROLLBAR class. A null
// class means the active skin's.
BOOL KTPSkinDrawFrameControl(HDC hDC, RECT* pRect, UINT nType, UINT nState,
                             const CKTPSkinManagerMetrics* pMetrics = nullptr,
                             CKTPSkinManagerClass* pScrollBarClass = nullptr);
// The icon's size from its mask; 32 x 32 when it cannot be read.
void KTPSkinGetIconSize(HICON hIcon, int* pcx, int* pcy);
// A skin image held in resources: a "PNG" resource, else a bitmap resource
// of the name. *pbAlpha tells whether the bitmap carries alpha. NULL when
// neither exists or the resource is shorter than its header claims.
HBITMAP KTPSkinLoadBitmapResource(HMODULE hModule, LPCWSTR lpszResourceName, BOOL* pbAlpha);
