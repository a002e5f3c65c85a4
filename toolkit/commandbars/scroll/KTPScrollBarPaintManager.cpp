/*
 * Turns a scroll bar's layout into part rectangles and draws the parts in their normal, hot,
 * pressed or disabled state. DrawScrollBar picks the direction, has CalcDrawRects split the bar,
 * and calls one virtual operation per part with the same rectangles. The part states come from the
 * scroll base's layout and track, so a painter keeps no state for a particular bar, only metrics,
 * colours and the theme handle. The Windows look chooses between visual style and classic drawing
 * at each operation. RefreshMetrics must run on the finished object before drawing, since the
 * constructors do not open the theme or set the slider's sizes.
 */
#include "toolkit/commandbars/scroll/KTPScrollBarPaintManager.h"

#include <algorithm>

#include "toolkit/commandbars/scroll/KTPScrollBase.h"
#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/common/images/KTPPrimitiveDrawer.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPWinThemeWrapper.h"

IMPLEMENT_DYNAMIC(CKTPScrollBarPaintManager, CObject)
IMPLEMENT_DYNAMIC(CKTPSliderPaintManager, CKTPScrollBarPaintManager)

namespace {

// A rectangle over the whole bar across its axis, from a to b along it.
RECT AxisRect(const RECT& rcBar, BOOL bVertical, LONG a, LONG b) {
  return bVertical ? RECT{rcBar.left, a, rcBar.right, b} : RECT{a, rcBar.top, b, rcBar.bottom};
}

// Splits the bar along its axis. For a vertical bar from 0 to 200 with arrows ending at 17 and
// starting at 183 and a thumb from 40 to 80, the offset is 23 and the length 40: the track before
// is 17 to 40, the thumb 40 to 80, the track after 80 to 183. On null arguments *pRects is left
// untouched.
void CalcDrawRects(CKTPScrollBase* pScroll, KTPScrollBarDrawRects* pRects, BOOL bVertical) {
  if (pScroll == nullptr || pRects == nullptr) return;
  const KTPScrollBarLayout& l = pScroll->GetLayout();
  *pRects = KTPScrollBarDrawRects{};
  // A range that fits in one page leaves nothing to scroll.
  const LONGLONG nScrollable = static_cast<LONGLONG>(l.maxPos) - l.minPos - l.pageSize + 1;
  pRects->enabled = nScrollable > 0 && pScroll->IsScrollEnabled();
  LONG nThumbOffset = 0;
  LONG nThumbLength = 0;
  // A disabled bar, or one too short for its thumb, keeps offset and length at 0. Thumb and track
  // before are then empty and the track after covers the whole track, so the painters need only
  // test for empty rectangles.
  if (pRects->enabled && l.thumbEnd <= l.secondArrowStart) {
    nThumbOffset = l.thumbStart - l.firstArrowEnd;
    nThumbLength = l.thumbEnd - l.thumbStart;
  }
  const RECT& rcBar = l.barRect;
  const LONG nStart = bVertical ? rcBar.top : rcBar.left;
  const LONG nEnd = bVertical ? rcBar.bottom : rcBar.right;
  const LONG t0 = l.firstArrowEnd + nThumbOffset;
  const LONG t1 = t0 + nThumbLength;
  pRects->bar = rcBar;
  pRects->firstArrow = AxisRect(rcBar, bVertical, nStart, l.firstArrowEnd);
  pRects->secondArrow = AxisRect(rcBar, bVertical, l.secondArrowStart, nEnd);
  pRects->track = AxisRect(rcBar, bVertical, l.firstArrowEnd, l.secondArrowStart);
  pRects->trackBefore = AxisRect(rcBar, bVertical, l.firstArrowEnd, t0);
  pRects->thumb = AxisRect(rcBar, bVertical, t0, t1);
  pRects->trackAfter = AxisRect(rcBar, bVertical, t1, l.secondArrowStart);
}

// Visual-style parts and states of the class "SCROLLBAR".
enum {
  // These numbers are fixed by the system's visual styles and go straight to DrawThemeBackground,
  // so they cannot be renumbered.
  kPartArrowButton = 1,
  kPartThumbHorz = 2,
  kPartThumbVert = 3,
  kPartLowerTrackHorz = 4,
  kPartUpperTrackHorz = 5,
  kPartLowerTrackVert = 6,
  kPartUpperTrackVert = 7,
  kPartGripperHorz = 8,
  kPartGripperVert = 9,
  kPartSizeBox = 10,
};
// Tracks and thumbs use these values as they are; DrawArrowsThemed adds them to an offset and
// relies on them running from 1 to 4.
enum { kStateNormal = 1, kStateHot = 2, kStatePressed = 3, kStateDisabled = 4 };

// Disabled wins over pressed, pressed over hot.
int PartState(const CKTPScrollBase* pScroll, int nPart, BOOL bEnabled) {
  if (!bEnabled) return kStateDisabled;
  if (CKTPScrollBarPaintManager::IsPartPressed(pScroll, nPart)) return kStatePressed;
  if (CKTPScrollBarPaintManager::IsPartHot(pScroll, nPart)) return kStateHot;
  return kStateNormal;
}

}  // namespace

void CalcHorzDrawRects(CKTPScrollBase* pScroll, KTPScrollBarDrawRects* pRects) {
  CalcDrawRects(pScroll, pRects, FALSE);
}

void CalcVertDrawRects(CKTPScrollBase* pScroll, KTPScrollBarDrawRects* pRects) {
  CalcDrawRects(pScroll, pRects, TRUE);
}

// ---------------------------------------------------------------------------
// The base painter.

CKTPScrollBarPaintManager::CKTPScrollBarPaintManager() { CKTPScrollBarPaintManager::RefreshMetrics(); }

CKTPScrollBarPaintManager::~CKTPScrollBarPaintManager() = default;

// The constructor calls this with the class name, so only the base part runs while a derived
// painter is still being built. Colours are refreshed first, because the lines below copy them.
void CKTPScrollBarPaintManager::RefreshMetrics() {
  KTPRefreshColors(FALSE);
  m_cxHScroll = ::GetSystemMetrics(SM_CXHSCROLL);
  m_cyHScroll = ::GetSystemMetrics(SM_CYHSCROLL);
  m_cxVScroll = ::GetSystemMetrics(SM_CXVSCROLL);
  m_cyVScroll = ::GetSystemMetrics(SM_CYVSCROLL);
  m_clrColors[0] = KTPGetColor(COLOR_BTNFACE);
  m_clrColors[1] = KTPGetColor(COLOR_BTNFACE);
  m_clrColors[2] = KTPGetColor(COLOR_BTNSHADOW);
  m_clrColors[3] = KTPGetColor(COLOR_BTNSHADOW);
  m_clrColors[4] = KTPGetColor(COLOR_BTNFACE);
}

// A part shows pressed only while a press is being tracked and the layout's hot part is that same
// part. Null or an untracked bar gives FALSE.
BOOL CKTPScrollBarPaintManager::IsPartPressed(const CKTPScrollBase* pScroll, int nPart) {
  const KTPScrollBarTrack* pTrack = pScroll ? pScroll->GetTrack() : nullptr;
  if (pTrack == nullptr || pScroll->GetLayout().hotPart != nPart) return FALSE;
  // A held arrow or page shows released while the pointer is off it, as the
  // loop repaints when the pointer crosses its edge.
  return pTrack->draggingThumb || pTrack->inside;
}

// Nothing is hot during tracking, so passing over other parts with the button held does not light
// them up.
BOOL CKTPScrollBarPaintManager::IsPartHot(const CKTPScrollBase* pScroll, int nPart) {
  return pScroll != nullptr && !pScroll->IsTracking() && pScroll->GetLayout().hotPart == nPart;
}

// Only the hot part can show pressed, so it is the one candidate to test. A held arrow with the
// pointer off it gives -1.
int CKTPScrollBarPaintManager::GetPressedPart(const CKTPScrollBase* pScroll) {
  if (pScroll == nullptr || !pScroll->IsTracking()) return -1;
  const int nPart = pScroll->GetLayout().hotPart;
  return nPart != ScrollHitNone && IsPartPressed(pScroll, nPart) ? nPart : -1;
}

int CKTPScrollBarPaintManager::GetHotPart(const CKTPScrollBase* pScroll) {
  if (pScroll == nullptr || pScroll->IsTracking()) return -1;
  const int nPart = pScroll->GetLayout().hotPart;
  return nPart != ScrollHitNone ? nPart : -1;
}

// The rectangles are worked out once and shared by all parts. The order matters: the thumb comes
// after the track and would otherwise be painted over. A size box has no parts and ends early. The
// layout must be up to date on entry, as it is not recomputed here.
void CKTPScrollBarPaintManager::DrawScrollBar(CDC* pDC, CKTPScrollBase* pScroll) {
  if (pDC == nullptr || pScroll == nullptr) return;
  const KTPScrollBarLayout& l = pScroll->GetLayout();
  if (l.sizeBox) {
    DrawSizeBox(pDC, pScroll);
    return;
  }
  KTPScrollBarDrawRects rects;
  if (l.vertical) {
    CalcVertDrawRects(pScroll, &rects);
    DrawVertBackground(pDC, pScroll, rects);
    DrawVertArrows(pDC, pScroll, rects);
    DrawVertArrowGlyphs(pDC, pScroll, rects);
    DrawVertTrack(pDC, pScroll, rects);
    DrawVertThumb(pDC, pScroll, rects);
  } else {
    CalcHorzDrawRects(pScroll, &rects);
    DrawHorzBackground(pDC, pScroll, rects);
    DrawHorzArrows(pDC, pScroll, rects);
    DrawHorzArrowGlyphs(pDC, pScroll, rects);
    DrawHorzTrack(pDC, pScroll, rects);
    DrawHorzThumb(pDC, pScroll, rects);
  }
}

// The empty operations let a look override just the parts it draws; a part left alone shows
// whatever is already on the DC.
void CKTPScrollBarPaintManager::DrawHorzBackground(CDC*, CKTPScrollBase*, const KTPScrollBarDrawRects&) {}
void CKTPScrollBarPaintManager::DrawVertBackground(CDC*, CKTPScrollBase*, const KTPScrollBarDrawRects&) {}
void CKTPScrollBarPaintManager::DrawHorzArrows(CDC*, CKTPScrollBase*, const KTPScrollBarDrawRects&) {}
void CKTPScrollBarPaintManager::DrawVertArrows(CDC*, CKTPScrollBase*, const KTPScrollBarDrawRects&) {}
void CKTPScrollBarPaintManager::DrawHorzArrowGlyphs(CDC*, CKTPScrollBase*, const KTPScrollBarDrawRects&) {}
void CKTPScrollBarPaintManager::DrawVertArrowGlyphs(CDC*, CKTPScrollBase*, const KTPScrollBarDrawRects&) {}
void CKTPScrollBarPaintManager::DrawHorzTrack(CDC*, CKTPScrollBase*, const KTPScrollBarDrawRects&) {}
void CKTPScrollBarPaintManager::DrawVertTrack(CDC*, CKTPScrollBase*, const KTPScrollBarDrawRects&) {}
void CKTPScrollBarPaintManager::DrawHorzThumb(CDC*, CKTPScrollBase*, const KTPScrollBarDrawRects&) {}
void CKTPScrollBarPaintManager::DrawVertThumb(CDC*, CKTPScrollBase*, const KTPScrollBarDrawRects&) {}
void CKTPScrollBarPaintManager::DrawSizeBox(CDC*, CKTPScrollBase*) {}

void CKTPScrollBarPaintManager::DrawArrowGlyph(CDC* pDC, const RECT& rc, int nDirection, BOOL bEnabled,
                                               COLORREF clr) {
  if (pDC == nullptr) return;
  const int nSide = std::min(rc.right - rc.left, rc.bottom - rc.top);
  // The limit grows with the DPI: 6 pixels at 96 DPI, 12 at 192.
  if (nSide < KTPDpiHelper()->ScaleY(6)) return;
  // As a COLORREF, -1 has its high byte set, which RGB() never produces, so it cannot be mistaken
  // for a real colour.
  if (clr == static_cast<COLORREF>(-1)) clr = bEnabled ? RGB(0, 0, 0) : ::GetSysColor(COLOR_BTNSHADOW);
  static const KTPPrimitiveSymbol kSymbols[] = {74, 75, 76, 77};
  // A direction outside 0 to 3 never indexes the table; the symbol is then -1.
  const KTPPrimitiveSymbol nSymbol = nDirection >= 0 && nDirection < 4 ? kSymbols[nDirection] : -1;
  KTPPrimitiveDrawer()->DrawSymbol(pDC, nSymbol, CRect(rc), clr);
}

// ---------------------------------------------------------------------------
// The classic look.

void CKTPScrollBarThemeWindowsClassic::DrawClassicArrows(CDC* pDC, CKTPScrollBase* pScroll,
                                                         const KTPScrollBarDrawRects& rects) {
  // One routine serves both directions, so the arrow shapes are chosen by the layout. Inactive and
  // pushed are separate flags added to the shape.
  const BOOL bVertical = pScroll->GetLayout().vertical;
  const UINT nInactive = rects.enabled ? 0 : DFCS_INACTIVE;
  // Copies, because DrawFrameControl takes a rectangle it may write to and rects is shared with
  // the later parts.
  RECT rcFirst = rects.firstArrow;
  RECT rcSecond = rects.secondArrow;
  const UINT nFirst = (bVertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | nInactive |
                      (CKTPScrollBarPaintManager::IsPartPressed(pScroll, ScrollHitFirstArrow) ? DFCS_PUSHED : 0);
  const UINT nSecond = (bVertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | nInactive |
                       (CKTPScrollBarPaintManager::IsPartPressed(pScroll, ScrollHitSecondArrow) ? DFCS_PUSHED : 0);
  ::DrawFrameControl(pDC->m_hDC, &rcFirst, DFC_SCROLL, nFirst);
  ::DrawFrameControl(pDC->m_hDC, &rcSecond, DFC_SCROLL, nSecond);
}

// Draws the thumb as well as the track, which is why the thumb operations do nothing in the
// classic case.
void CKTPScrollBarThemeWindowsClassic::DrawClassicTrack(CDC* pDC, CKTPScrollBase* pScroll,
                                                        const KTPScrollBarDrawRects& rects) {
  // The owner picks the track's brush as it would for a system scroll bar.
  CWnd* pOwner = pScroll->GetOwnerWindow();
  const HWND hOwner = pOwner ? pOwner->m_hWnd : nullptr;
  HBRUSH hBrush = nullptr;
  if (hOwner != nullptr && ::IsWindow(hOwner))
    hBrush = reinterpret_cast<HBRUSH>(::DefWindowProcW(hOwner, WM_CTLCOLORSCROLLBAR,
                                                       reinterpret_cast<WPARAM>(pDC->m_hDC),
                                                       reinterpret_cast<LPARAM>(hOwner)));
  // Used without an owner window or when no brush came back. System colour brushes belong to the
  // system, so nothing is deleted here.
  if (hBrush == nullptr) hBrush = ::GetSysColorBrush(COLOR_SCROLLBAR);
  ::FillRect(pDC->m_hDC, &rects.track, hBrush);
  // Inverted after the fill, which would otherwise wipe the effect out, and before the thumb,
  // which keeps its normal colours.
  if (CKTPScrollBarPaintManager::IsPartPressed(pScroll, ScrollHitPageBefore))
    ::InvertRect(pDC->m_hDC, &rects.trackBefore);
  if (CKTPScrollBarPaintManager::IsPartPressed(pScroll, ScrollHitPageAfter))
    ::InvertRect(pDC->m_hDC, &rects.trackAfter);
  if (::IsRectEmpty(&rects.track) || ::IsRectEmpty(&rects.thumb)) return;
  // A copy, because BF_ADJUST makes DrawEdge shrink the rectangle it is given to the area inside
  // the edge.
  RECT rcThumb = rects.thumb;
  pDC->FillSolidRect(&rcThumb, KTPGetColor(COLOR_3DFACE));
  ::DrawEdge(pDC->m_hDC, &rcThumb, EDGE_RAISED, BF_RECT | BF_ADJUST);
}

void CKTPScrollBarThemeWindowsClassic::DrawClassicSizeBox(CDC* pDC, CKTPScrollBase* pScroll) {
  RECT rc = pScroll->GetLayout().barRect;
  ::DrawFrameControl(pDC->m_hDC, &rc, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
}

// ---------------------------------------------------------------------------
// The visual-styles look.

CKTPScrollBarThemeWindowsUx::CKTPScrollBarThemeWindowsUx() : m_pTheme(new CKTPWinThemeWrapper(TRUE)) {}

CKTPScrollBarThemeWindowsUx::~CKTPScrollBarThemeWindowsUx() { delete m_pTheme; }

// An open theme handle belongs to the style that was active when it was opened, so it is closed
// and opened again to follow a theme change. Closing comes first so that the old handle is
// released.
void CKTPScrollBarThemeWindowsUx::RefreshMetrics() {
  CKTPScrollBarPaintManager::RefreshMetrics();
  m_pTheme->CloseThemeData();
  m_pTheme->OpenThemeData(nullptr, L"SCROLLBAR");
}

// Themed only while the application is themed and the class opened: a
// missing style leaves nothing to draw parts with.
BOOL CKTPScrollBarThemeWindowsUx::IsThemed() { return m_pTheme->IsAppThemeReady(); }

void CKTPScrollBarThemeWindowsUx::DrawArrowsThemed(CDC* pDC, CKTPScrollBase* pScroll,
                                                   const KTPScrollBarDrawRects& rects, int nFirstState) {
  // The arrow states run in fours: first arrow, then second.
  const int nFirst = nFirstState - 1 + PartState(pScroll, ScrollHitFirstArrow, rects.enabled);
  const int nSecond = nFirstState + 3 + PartState(pScroll, ScrollHitSecondArrow, rects.enabled);
  m_pTheme->DrawThemeBackground(pDC->m_hDC, kPartArrowButton, nFirst, &rects.firstArrow, nullptr);
  m_pTheme->DrawThemeBackground(pDC->m_hDC, kPartArrowButton, nSecond, &rects.secondArrow, nullptr);
}

// The two halves are drawn separately, so a held page can show pressed on its side of the thumb
// alone. A half is empty when the thumb touches that arrow, and is then skipped.
void CKTPScrollBarThemeWindowsUx::DrawTrackThemed(CDC* pDC, CKTPScrollBase* pScroll,
                                                  const KTPScrollBarDrawRects& rects, int nPartBefore,
                                                  int nPartAfter) {
  if (::IsRectEmpty(&rects.track)) return;
  if (!::IsRectEmpty(&rects.trackBefore))
    m_pTheme->DrawThemeBackground(pDC->m_hDC, nPartBefore, PartState(pScroll, ScrollHitPageBefore, rects.enabled),
                                  &rects.trackBefore, nullptr);
  if (!::IsRectEmpty(&rects.trackAfter))
    m_pTheme->DrawThemeBackground(pDC->m_hDC, nPartAfter, PartState(pScroll, ScrollHitPageAfter, rects.enabled),
                                  &rects.trackAfter, nullptr);
}

void CKTPScrollBarThemeWindowsUx::DrawThumbThemed(CDC* pDC, CKTPScrollBase* pScroll,
                                                  const KTPScrollBarDrawRects& rects, int nPart, int nGripperPart) {
  if (::IsRectEmpty(&rects.track) || ::IsRectEmpty(&rects.thumb)) return;
  const int nState = PartState(pScroll, ScrollHitThumb, rects.enabled);
  m_pTheme->DrawThemeBackground(pDC->m_hDC, nPart, nState, &rects.thumb, nullptr);
  // The direction is taken from the part number, so callers must pass a thumb part that matches
  // the bar.
  const BOOL bVertical = nPart == kPartThumbVert;
  const LONG nLength = bVertical ? rects.thumb.bottom - rects.thumb.top : rects.thumb.right - rects.thumb.left;
  // A thumb of 13 pixels or less at 96 DPI gets no gripper. The gripper is drawn after the thumb,
  // over the same rectangle and in the same state.
  if (nLength > KTPDpiHelper()->ScaleY(13))
    m_pTheme->DrawThemeBackground(pDC->m_hDC, nGripperPart, nState, &rects.thumb, nullptr);
}

void CKTPScrollBarThemeWindowsUx::DrawHorzArrows(CDC* pDC, CKTPScrollBase* pScroll,
                                                 const KTPScrollBarDrawRects& rects) {
  if (IsThemed())
    DrawArrowsThemed(pDC, pScroll, rects, 9);
  else
    DrawClassicArrows(pDC, pScroll, rects);
}

void CKTPScrollBarThemeWindowsUx::DrawVertArrows(CDC* pDC, CKTPScrollBase* pScroll,
                                                 const KTPScrollBarDrawRects& rects) {
  if (IsThemed())
    DrawArrowsThemed(pDC, pScroll, rects, 1);
  else
    DrawClassicArrows(pDC, pScroll, rects);
}

void CKTPScrollBarThemeWindowsUx::DrawHorzTrack(CDC* pDC, CKTPScrollBase* pScroll,
                                                const KTPScrollBarDrawRects& rects) {
  // The lower track is the side before the thumb, the upper track the side after it.
  if (IsThemed())
    DrawTrackThemed(pDC, pScroll, rects, kPartLowerTrackHorz, kPartUpperTrackHorz);
  else
    DrawClassicTrack(pDC, pScroll, rects);
}

void CKTPScrollBarThemeWindowsUx::DrawVertTrack(CDC* pDC, CKTPScrollBase* pScroll,
                                                const KTPScrollBarDrawRects& rects) {
  if (IsThemed())
    DrawTrackThemed(pDC, pScroll, rects, kPartLowerTrackVert, kPartUpperTrackVert);
  else
    DrawClassicTrack(pDC, pScroll, rects);
}

// Without a style the classic track has drawn the thumb already.
void CKTPScrollBarThemeWindowsUx::DrawHorzThumb(CDC* pDC, CKTPScrollBase* pScroll,
                                                const KTPScrollBarDrawRects& rects) {
  if (IsThemed()) DrawThumbThemed(pDC, pScroll, rects, kPartThumbHorz, kPartGripperHorz);
}

void CKTPScrollBarThemeWindowsUx::DrawVertThumb(CDC* pDC, CKTPScrollBase* pScroll,
                                                const KTPScrollBarDrawRects& rects) {
  if (IsThemed()) DrawThumbThemed(pDC, pScroll, rects, kPartThumbVert, kPartGripperVert);
}

void CKTPScrollBarThemeWindowsUx::DrawSizeBox(CDC* pDC, CKTPScrollBase* pScroll) {
  if (pDC == nullptr || pScroll == nullptr) return;
  if (!IsThemed()) {
    DrawClassicSizeBox(pDC, pScroll);
    return;
  }
  RECT rc = pScroll->GetLayout().barRect;
  // Filled first, so that pixels the style's size box leaves transparent show the button face and
  // not what was there before.
  pDC->FillSolidRect(&rc, m_pTheme->GetThemeSysColor(COLOR_BTNFACE));
  m_pTheme->DrawThemeBackground(pDC->m_hDC, kPartSizeBox, 0, &rc, nullptr);
}

// ---------------------------------------------------------------------------
// The slider's painter.

CKTPSliderPaintManager::CKTPSliderPaintManager(CKTPPaintManager* pPaintManager) : m_pPaintManager(pPaintManager) {}

// The base runs first because it writes the system metrics that are then replaced. Only the
// horizontal sizes change; the vertical ones keep the system's values. At 192 DPI the buttons
// become 32 pixels and the thumb 22. Until this is called on a new painter, m_nFixedThumbLength is
// 0.
void CKTPSliderPaintManager::RefreshMetrics() {
  CKTPScrollBarPaintManager::RefreshMetrics();
  CKTPDpi* pDpi = KTPDpiHelper();
  m_cyHScroll = pDpi->ScaleY(16);
  m_cxHScroll = pDpi->ScaleX(16);
  m_nFixedThumbLength = pDpi->ScaleX(11);
}

// Overrides the whole sequence, so no rectangles are computed and no part operation is called.
void CKTPSliderPaintManager::DrawScrollBar(CDC*, CKTPScrollBase*) {}
