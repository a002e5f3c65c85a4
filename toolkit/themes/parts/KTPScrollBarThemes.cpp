/*
 * Paints scroll bars in three families of looks: flat colours, bitmap images, and a two-tone bar
 * with a thin thumb. In each family DrawScrollBar is the entry point: it records the bar's hot
 * part, pressed part and enabled state, picks colours or images, then calls the base, whose
 * drawing steps come back through the Draw overrides. Those overrides read the recorded members,
 * so they depend on DrawScrollBar having run first for the same bar. The flat look also needs
 * RefreshMetrics before its first drawing, while the later development looks read their colours
 * anew at each drawing. Horizontal and vertical overrides mostly share one helper or forward to
 * each other.
 */
#include "toolkit/themes/parts/KTPScrollBarThemes.h"

#include <algorithm>

#include "toolkit/commandbars/scroll/KTPScrollBase.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/themes/parts/KTPPartsStyle.h"

// The 2015 to 2022 looks name the 2012 class as their runtime base although they derive from it
// through CKTPScrollBarThemeVisualStudioLater. That class declares no runtime class of its own, so
// it cannot be named here; IsKindOf still finds the 2012 look.
IMPLEMENT_DYNAMIC(CKTPScrollBarThemeOffice2013, CKTPScrollBarPaintManager)
IMPLEMENT_DYNAMIC(CKTPScrollBarThemeNativeWindows10, CKTPScrollBarThemeOffice2013)
IMPLEMENT_DYNAMIC(CKTPScrollBarThemeNativeWindows11, CKTPScrollBarThemeOffice2013)
IMPLEMENT_DYNAMIC(CKTPScrollBarThemeResource, CKTPScrollBarPaintManager)
IMPLEMENT_DYNAMIC(CKTPScrollBarThemeVisualStudio2012, CKTPScrollBarPaintManager)
IMPLEMENT_DYNAMIC(CKTPScrollBarThemeVisualStudio2015, CKTPScrollBarThemeVisualStudio2012)
IMPLEMENT_DYNAMIC(CKTPScrollBarThemeVisualStudio2017, CKTPScrollBarThemeVisualStudio2012)
IMPLEMENT_DYNAMIC(CKTPScrollBarThemeVisualStudio2019, CKTPScrollBarThemeVisualStudio2012)
IMPLEMENT_DYNAMIC(CKTPScrollBarThemeVisualStudio2022, CKTPScrollBarThemeVisualStudio2012)

using namespace ktp_parts_detail;

namespace {

// Glyph directions of the base's arrow drawer.
constexpr int kGlyphLeft = 0;
constexpr int kGlyphRight = 1;
constexpr int kGlyphUp = 2;
constexpr int kGlyphDown = 3;

// The colour INI's keys of one group and their defaults, in the order of
// CKTPScrollBarThemeOffice2013::ColorGroup.
struct ScrollColorKeys {
  // First half of an INI key; RefreshMetrics appends a suffix to it.
  LPCWSTR lpszGroup;
  // Indexed like kScrollColorSuffixes, so both must keep the same order.
  COLORREF clrDefaults[6];
};
// Rows are indexed by the kGroup values, so their order must stay normal, selected, pressed,
// disabled.
const ScrollColorKeys kScrollColorKeys[CKTPScrollBarThemeOffice2013::kGroupCount] = {
    {L"Normal",
     {RGB(243, 243, 243), RGB(255, 255, 255), RGB(119, 119, 119), RGB(171, 171, 171), RGB(255, 255, 255),
      RGB(171, 171, 171)}},
    {L"Selected",
     {RGB(243, 243, 243), RGB(255, 255, 255), RGB(119, 119, 119), RGB(119, 119, 119), RGB(240, 240, 240),
      RGB(171, 171, 171)}},
    {L"Pressed",
     {RGB(243, 243, 243), RGB(240, 240, 240), RGB(119, 119, 119), RGB(119, 119, 119), RGB(240, 240, 240),
      RGB(119, 119, 119)}},
    {L"Disabled",
     {RGB(243, 243, 243), RGB(243, 243, 243), RGB(171, 171, 171), RGB(243, 243, 243), RGB(243, 243, 243),
      RGB(243, 243, 243)}},
};
// The order matches the fields of ColorGroup, because RefreshMetrics uses one index for the
// suffix, the default and the field. Group 1 with suffix 2 gives "SelectedScrollArrow", which
// lands in m_groups[1].clrScrollArrow.
const LPCWSTR kScrollColorSuffixes[6] = {L"Back", L"ScrollBack", L"ScrollArrow", L"ScrollBorder", L"ThumbBack",
                                         L"ThumbBorder"};

// The base's rectangles of a bar, for its orientation.
void ScrollRectsOf(CKTPScrollBase* pScroll, KTPScrollBarDrawRects* pRects) {
  if (pScroll->GetLayout().vertical)
    CalcVertDrawRects(pScroll, pRects);
  else
    CalcHorzDrawRects(pScroll, pRects);
}

// A colour of -1 means "paint nothing" and leaves what is already on the DC. Rectangles that a
// caller has shrunk to nothing or turned inside out count as empty and are skipped too.
void FillIfColour(CDC* pDC, const RECT& rc, COLORREF clr) {
  if (clr != static_cast<COLORREF>(-1) && !::IsRectEmpty(&rc)) pDC->FillSolidRect(&rc, clr);
}

}  // namespace

// ---------------------------------------------------------------------------
// The flat look.

CKTPScrollBarThemeOffice2013::CKTPScrollBarThemeOffice2013(CKTPPaintManager* pPaintManager)
    : m_pPaintManager(pPaintManager) {}

// Reloads the 24 colours after the base has refreshed its own metrics. m_groups starts as all
// zeros, which is black and not the "no colour" value, so this has to run before the first
// drawing.
void CKTPScrollBarThemeOffice2013::RefreshMetrics() {
  CKTPScrollBarPaintManager::RefreshMetrics();
  for (int g = 0; g < kGroupCount; ++g) {
    // The group's six fields are written as an array starting at clrBack. Adding, removing or
    // reordering a field of ColorGroup therefore means changing the suffixes, the defaults and the
    // count of 6 as well.
    COLORREF* pColours = &m_groups[g].clrBack;
    for (int i = 0; i < 6; ++i) {
      const CString strKey = CString(kScrollColorKeys[g].lpszGroup) + kScrollColorSuffixes[i];
      pColours[i] = KTPIniColor(L"Common.ScrollBar", strKey, kScrollColorKeys[g].clrDefaults[i]);
    }
  }
}

// Builds the set for one drawing out of up to three groups, one for each arrow and one for the
// thumb. For example, with the first arrow hot and the thumb pressed, the first arrow takes the
// selected group, the second arrow the normal group, and the thumb together with the bar's
// background the pressed group.
void CKTPScrollBarThemeOffice2013::SelectColors(ColorSet* pSet, int nHotPart, int nPressedPart, BOOL bEnabled) {
  if (pSet == nullptr) return;
  if (!bEnabled) {
    // Hot and pressed parts are ignored here, and both arrows get the same three colours.
    const ColorGroup& d = m_groups[kGroupDisabled];
    *pSet = ColorSet{d.clrBack,       d.clrScrollBack,  d.clrScrollArrow, d.clrScrollBorder, d.clrThumbBack,
                     d.clrThumbBorder, d.clrScrollBack, d.clrScrollArrow, d.clrScrollBorder};
    return;
  }
  // The hot test comes first, so a part reported as both hot and pressed gets the selected
  // colours. The image and development looks test pressed first.
  auto groupOf = [&](int nPart) -> const ColorGroup& {
    if (nHotPart == nPart) return m_groups[kGroupSelected];
    if (nPressedPart == nPart) return m_groups[kGroupPressed];
    return m_groups[kGroupNormal];
  };
  const ColorGroup& first = groupOf(ScrollHitFirstArrow);
  const ColorGroup& second = groupOf(ScrollHitSecondArrow);
  const ColorGroup& thumb = groupOf(ScrollHitThumb);
  *pSet = ColorSet{thumb.clrBack,        first.clrScrollBack,  first.clrScrollArrow,
                   first.clrScrollBorder, thumb.clrThumbBack,   thumb.clrThumbBorder,
                   second.clrScrollBack, second.clrScrollArrow, second.clrScrollBorder};
}

void CKTPScrollBarThemeOffice2013::DrawScrollBar(CDC* pDC, CKTPScrollBase* pScroll) {
  if (pDC == nullptr || pScroll == nullptr) return;
  // A size box needs no colour selection: DrawSizeBox reads the normal group directly and not
  // m_current.
  if (!pScroll->GetLayout().sizeBox) {
    // A bar of no length or width has no part to draw: its arrows would
    // frame outside it.
    if (::IsRectEmpty(&pScroll->GetLayout().barRect)) return;
    KTPScrollBarDrawRects rects;
    ScrollRectsOf(pScroll, &rects);
    // Has to come before the base call, since the overrides take their colours from m_current.
    SelectColors(&m_current, GetHotPart(pScroll), GetPressedPart(pScroll), rects.enabled);
  }
  CKTPScrollBarPaintManager::DrawScrollBar(pDC, pScroll);
}

// Covers the whole bar, so it has to lie beneath the arrows and the thumb.
void CKTPScrollBarThemeOffice2013::DrawHorzBackground(CDC* pDC, CKTPScrollBase*, const KTPScrollBarDrawRects& rects) {
  FillIfColour(pDC, rects.bar, m_current.clrBack);
}

void CKTPScrollBarThemeOffice2013::DrawVertBackground(CDC* pDC, CKTPScrollBase*, const KTPScrollBarDrawRects& rects) {
  FillIfColour(pDC, rects.bar, m_current.clrBack);
}

// Nothing here depends on the orientation, because the rectangles were already computed for it by
// ScrollRectsOf; the vertical override can simply forward. The glyph overrides stay separate since
// their directions differ.
void CKTPScrollBarThemeOffice2013::DrawHorzArrows(CDC* pDC, CKTPScrollBase*, const KTPScrollBarDrawRects& rects) {
  CKTPDrawHelpers::FillFramedRect(pDC, &rects.firstArrow, m_current.clrFirstBorder, m_current.clrFirstBack);
  CKTPDrawHelpers::FillFramedRect(pDC, &rects.secondArrow, m_current.clrSecondBorder, m_current.clrSecondBack);
}

void CKTPScrollBarThemeOffice2013::DrawVertArrows(CDC* pDC, CKTPScrollBase* pScroll,
                                                  const KTPScrollBarDrawRects& rects) {
  DrawHorzArrows(pDC, pScroll, rects);
}

void CKTPScrollBarThemeOffice2013::DrawHorzArrowGlyphs(CDC* pDC, CKTPScrollBase*,
                                                       const KTPScrollBarDrawRects& rects) {
  DrawArrowGlyph(pDC, rects.firstArrow, kGlyphLeft, rects.enabled, m_current.clrFirstGlyph);
  DrawArrowGlyph(pDC, rects.secondArrow, kGlyphRight, rects.enabled, m_current.clrSecondGlyph);
}

void CKTPScrollBarThemeOffice2013::DrawVertArrowGlyphs(CDC* pDC, CKTPScrollBase*,
                                                       const KTPScrollBarDrawRects& rects) {
  DrawArrowGlyph(pDC, rects.firstArrow, kGlyphUp, rects.enabled, m_current.clrFirstGlyph);
  DrawArrowGlyph(pDC, rects.secondArrow, kGlyphDown, rects.enabled, m_current.clrSecondGlyph);
}

void CKTPScrollBarThemeOffice2013::DrawHorzThumb(CDC* pDC, CKTPScrollBase*, const KTPScrollBarDrawRects& rects) {
  // A disabled bar shows no thumb, so the thumb colours copied from the disabled group are not
  // painted by this look.
  if (!rects.enabled || ::IsRectEmpty(&rects.thumb)) return;
  CKTPDrawHelpers::FillFramedRect(pDC, &rects.thumb, m_current.clrThumbBorder, m_current.clrThumbBack);
}

void CKTPScrollBarThemeOffice2013::DrawVertThumb(CDC* pDC, CKTPScrollBase* pScroll,
                                                 const KTPScrollBarDrawRects& rects) {
  DrawHorzThumb(pDC, pScroll, rects);
}

void CKTPScrollBarThemeOffice2013::DrawSizeBox(CDC* pDC, CKTPScrollBase* pScroll) {
  if (pDC == nullptr || pScroll == nullptr) return;
  // Uses the normal group whatever the state of the bars beside it, and works without a preceding
  // SelectColors.
  FillIfColour(pDC, pScroll->GetLayout().barRect, m_groups[kGroupNormal].clrBack);
}

// The Windows 10 and 11 painters add only a runtime class; colours and drawing are inherited
// unchanged from the flat look.
CKTPScrollBarThemeNativeWindows10::CKTPScrollBarThemeNativeWindows10(CKTPPaintManager* pPaintManager)
    : CKTPScrollBarThemeOffice2013(pPaintManager) {}

CKTPScrollBarThemeNativeWindows11::CKTPScrollBarThemeNativeWindows11(CKTPPaintManager* pPaintManager)
    : CKTPScrollBarThemeOffice2013(pPaintManager) {}

// ---------------------------------------------------------------------------
// The bitmap look.

namespace {

// Image names by orientation (vertical first) and light or dark.
LPCWSTR TrackImageName(BOOL bVertical, BOOL bLight) {
  if (bVertical) return bLight ? L"CONTROLGALLERYSCROLLVERTICALLIGHT" : L"CONTROLGALLERYSCROLLVERTICALDARK";
  return bLight ? L"CONTROLGALLERYSCROLLHORIZONTALLIGHT" : L"CONTROLGALLERYSCROLLHORIZONTALDARK";
}

LPCWSTR ArrowsImageName(BOOL bVertical, BOOL bLight) {
  if (bVertical) return bLight ? L"CONTROLGALLERYSCROLLARROWSVERTICALLIGHT" : L"CONTROLGALLERYSCROLLARROWSVERTICALDARK";
  return bLight ? L"CONTROLGALLERYSCROLLARROWSHORIZONTALLIGHT" : L"CONTROLGALLERYSCROLLARROWSHORIZONTALDARK";
}

// The dark image when the dark look asks and it exists, else the light one.
CKTPResourceImage* LightOrDark(LPCWSTR lpszLight, LPCWSTR lpszDark, BOOL bLight) {
  // The dark image is looked up only when the dark look is wanted, and a style lacking it falls
  // back to the light one. The result is null when the light image is missing too, so callers that
  // use the pointer directly must test it. Track and arrow button images are looked up by exact
  // name, without this fallback.
  CKTPResourceImage* pImage = bLight ? nullptr : PartsStyleImage(lpszDark);
  return pImage ? pImage : PartsStyleImage(lpszLight);
}

// Margins of the track image along the bar's axis.
CRect TrackMargins(BOOL bVertical) { return bVertical ? CRect(1, 0, 1, 0) : CRect(0, 1, 0, 1); }

// Glyph-strip cells (1-based) per direction: normal, active, disabled.
struct GlyphCells {
  // Numbers count from 1 along the 16-cell strip.
  int nNormal, nActive, nDisabled;
};
// Each direction owns four cells in a row: up 1 to 4, down 5 to 8, left 9 to 12, right 13 to 16.
// The third cell of each run is not used here.
constexpr GlyphCells kCellsUp{1, 2, 4};
constexpr GlyphCells kCellsDown{5, 6, 8};
constexpr GlyphCells kCellsLeft{9, 10, 12};
constexpr GlyphCells kCellsRight{13, 14, 16};

}  // namespace

CKTPScrollBarThemeResource::CKTPScrollBarThemeResource(CKTPPaintManager* pPaintManager)
    : m_pPaintManager(pPaintManager) {}

// Returns the zero-based frame in the four-frame button strip: 3 pressed, 2 hot, 1 when some other
// part of the bar is hot or pressed, and 0 when the bar is idle or disabled. With the pointer on
// the thumb, both arrows give 1. Pressed is tested before hot, so a button held under the pointer
// shows as pressed.
int CKTPScrollBarThemeResource::GetArrowState(int nPart) const {
  if (!m_bEnabled) return 0;
  if (m_nPressedPart == nPart) return 3;
  if (m_nHotPart == nPart) return 2;
  if (m_nPressedPart != -1 || m_nHotPart != -1) return 1;
  return 0;
}

void CKTPScrollBarThemeResource::DrawScrollBar(CDC* pDC, CKTPScrollBase* pScroll) {
  if (pDC == nullptr || pScroll == nullptr || !PartsStyleLoaded()) return;
  const KTPScrollBarLayout& l = pScroll->GetLayout();
  // Set ahead of the size box test because DrawSizeBox chooses its image by it as well. Appearance
  // 6 asks for the dark images.
  m_bLight = pScroll->GetAppearance() != 6;
  if (!l.sizeBox) {
    if (::IsRectEmpty(&l.barRect)) return;
    KTPScrollBarDrawRects rects;
    ScrollRectsOf(pScroll, &rects);
    m_nPressedPart = GetPressedPart(pScroll);
    m_nHotPart = GetHotPart(pScroll);
    m_bEnabled = rects.enabled;
    m_pGlyphs = LightOrDark(L"CONTROLGALLERYSCROLLARROWGLYPHS", L"CONTROLGALLERYSCROLLARROWGLYPHSDARK", m_bLight);
    // Glyphs and track are required: if either is missing, the bar is left undrawn as a whole and
    // not painted in part.
    if (m_pGlyphs == nullptr) return;
    m_pTrack = PartsStyleImage(TrackImageName(l.vertical, m_bLight));
    if (m_pTrack == nullptr) return;
    // The bar is inset across its axis first, and the arrow rectangles are then cut from the inset
    // bar so that buttons and track line up. A vertical bar of (0, 0, 17, 200) with firstArrowEnd
    // 17 gives m_rcBar (1, 0, 16, 200) and a first arrow of (1, 0, 16, 17).
    m_rcBar = l.barRect;
    if (l.vertical) {
      m_rcBar.DeflateRect(1, 0);
      m_rcArrows[0] = CRect(m_rcBar.left, m_rcBar.top, m_rcBar.right, l.firstArrowEnd);
      m_rcArrows[1] = CRect(m_rcBar.left, l.secondArrowStart, m_rcBar.right, m_rcBar.bottom);
    } else {
      m_rcBar.DeflateRect(0, KTPDpiHelper()->ScaleY(1));
      m_rcArrows[0] = CRect(m_rcBar.left, m_rcBar.top, l.firstArrowEnd, m_rcBar.bottom);
      m_rcArrows[1] = CRect(l.secondArrowStart, m_rcBar.top, m_rcBar.right, m_rcBar.bottom);
    }
  }
  CKTPScrollBarPaintManager::DrawScrollBar(pDC, pScroll);
  // The image pointers are looked up anew for each drawing and dropped at its end, so they are not
  // kept across a change of style.
  m_pGlyphs = m_pTrack = nullptr;
}

// Paints frame 0 of the track's two frames over the inset bar; DrawPages later lays frame 1 over a
// held page.
void CKTPScrollBarThemeResource::DrawBackground(CDC* pDC, BOOL bVertical) {
  DrawPartsImage(pDC, m_pTrack, m_rcBar, 0, 2, TrackMargins(bVertical));
}

// Uses m_rcArrows and not the base's arrow rectangles, so the buttons keep the inset made in
// DrawScrollBar.
void CKTPScrollBarThemeResource::DrawArrowButtons(CDC* pDC, BOOL bVertical) {
  CKTPResourceImage* pImage = PartsStyleImage(ArrowsImageName(bVertical, m_bLight));
  DrawPartsImage(pDC, pImage, m_rcArrows[0], GetArrowState(ScrollHitFirstArrow), 4, CRect(3, 3, 3, 3));
  DrawPartsImage(pDC, pImage, m_rcArrows[1], GetArrowState(ScrollHitSecondArrow), 4, CRect(3, 3, 3, 3));
}

void CKTPScrollBarThemeResource::DrawArrowGlyphs(CDC* pDC, BOOL bVertical) {
  if (m_pGlyphs == nullptr) return;
  CKTPDpi* pDpi = KTPDpiHelper();
  // The destination grows with the DPI while the source cell in m_rcGlyphCell stays 9 by 9, so the
  // image is stretched on dense screens.
  const CSize szGlyph(pDpi->ScaleX(9), pDpi->ScaleY(9));
  const GlyphCells cells[2] = {bVertical ? kCellsUp : kCellsLeft, bVertical ? kCellsDown : kCellsRight};
  const int nParts[2] = {ScrollHitFirstArrow, ScrollHitSecondArrow};
  for (int i = 0; i < 2; ++i) {
    const int nState = GetArrowState(nParts[i]);
    // Any non-zero button state counts as active, including state 1. When the thumb of an enabled
    // vertical bar is hot, both arrows are in state 1 and show cells 2 and 6; once the bar is idle
    // they return to 1 and 5.
    const int nCell = !m_bEnabled ? cells[i].nDisabled : nState != 0 ? cells[i].nActive : cells[i].nNormal;
    const CRect rcDest = PartsCentredRect(m_rcArrows[i].CenterPoint(), szGlyph);
    if (rcDest.IsRectEmpty()) continue;
    m_pGlyphs->DrawImage(pDC, rcDest, CRect(KTPStripFrameRect(m_rcGlyphCell, nCell)), CRect(0, 0, 0, 0),
                         kPartsMagenta);
  }
}

// Paints just the page area being held down, since DrawBackground has already painted the plain
// track.
void CKTPScrollBarThemeResource::DrawPages(CDC* pDC, const KTPScrollBarDrawRects& rects, BOOL bVertical) {
  if (!m_bEnabled || m_pTrack == nullptr) return;
  CKTPDpi* pDpi = KTPDpiHelper();
  // The track widened across the bar, but never beyond the bar: a held
  // page is as wide as the thumb beside it.
  CRect rcTrack(rects.track);
  if (bVertical)
    rcTrack.InflateRect(pDpi->ScaleX(1), 0);
  else
    rcTrack.InflateRect(0, pDpi->ScaleY(1));
  rcTrack &= rects.bar;
  const CRect rcThumb(rects.thumb);
  // Both areas start as the full track and are cut at the thumb's edges. A vertical track from 17
  // to 183 with a thumb from 60 to 90 gives 17 to 60 before and 90 to 183 after.
  CRect rcBefore(rcTrack), rcAfter(rcTrack);
  if (bVertical) {
    rcBefore.bottom = rcThumb.top;
    rcAfter.top = rcThumb.bottom;
  } else {
    rcBefore.right = rcThumb.left;
    rcAfter.left = rcThumb.right;
  }
  if (m_nPressedPart == ScrollHitPageBefore) DrawPartsImage(pDC, m_pTrack, rcBefore, 1, 2, TrackMargins(bVertical));
  if (m_nPressedPart == ScrollHitPageAfter) DrawPartsImage(pDC, m_pTrack, rcAfter, 1, 2, TrackMargins(bVertical));
}

void CKTPScrollBarThemeResource::DrawThumb(CDC* pDC, const KTPScrollBarDrawRects& rects, BOOL bVertical) {
  if (!m_bEnabled || ::IsRectEmpty(&rects.thumb)) return;
  // Frames of the three-frame thumb strip: 0 normal, 1 hot, 2 pressed. The gripper below uses the
  // same frame number, so the two change together.
  int nState = 0;
  if (m_nPressedPart == ScrollHitThumb)
    nState = 2;
  else if (m_nHotPart == ScrollHitThumb)
    nState = 1;
  CKTPResourceImage* pThumb =
      bVertical ? LightOrDark(L"CONTROLGALLERYSCROLLTHUMBVERTICAL", L"CONTROLGALLERYSCROLLTHUMBVERTICALDARK", m_bLight)
                : LightOrDark(L"CONTROLGALLERYSCROLLTHUMBHORIZONTAL", L"CONTROLGALLERYSCROLLTHUMBHORIZONTALDARK",
                              m_bLight);
  if (pThumb == nullptr) return;
  const CRect rcThumb(rects.thumb);
  DrawPartsImage(pDC, pThumb, rcThumb, nState, 3, CRect(5, 5, 5, 5));
  CKTPDpi* pDpi = KTPDpiHelper();
  const int nLength = bVertical ? rcThumb.Height() : rcThumb.Width();
  // A thumb no longer than 10 scaled pixels stays plain, as it has little room for the 8-pixel
  // gripper.
  if (nLength <= (bVertical ? pDpi->ScaleY(10) : pDpi->ScaleX(10))) return;
  CKTPResourceImage* pGripper = PartsStyleImage(bVertical ? L"CONTROLGALLERYSCROLLTHUMBGRIPPERVERTICAL"
                                                          : L"CONTROLGALLERYSCROLLTHUMBGRIPPERHORIZONTAL");
  const CPoint ptCentre = rcThumb.CenterPoint();
  // Top-left corner of the 8 by 8 gripper. Unscaled, a vertical thumb centred at (8, 50) gets it
  // at (4, 46), exactly centred; a horizontal thumb centred at (50, 8) gets it at (47, 4), one
  // pixel right of centre.
  const CPoint ptAt(ptCentre.x - (bVertical ? pDpi->ScaleX(4) : pDpi->ScaleX(3)), ptCentre.y - pDpi->ScaleY(4));
  DrawPartsImage(pDC, pGripper, CRect(ptAt, CSize(pDpi->ScaleX(8), pDpi->ScaleY(8))), nState, 3, CRect(0, 0, 0, 0));
}

// The overrides from here to DrawVertThumb only pass the orientation on. Background, arrows and
// glyphs ignore the rectangles handed in and use those stored by DrawScrollBar; pages and thumb
// use the base's.
void CKTPScrollBarThemeResource::DrawHorzBackground(CDC* pDC, CKTPScrollBase*, const KTPScrollBarDrawRects&) {
  DrawBackground(pDC, FALSE);
}
void CKTPScrollBarThemeResource::DrawVertBackground(CDC* pDC, CKTPScrollBase*, const KTPScrollBarDrawRects&) {
  DrawBackground(pDC, TRUE);
}
void CKTPScrollBarThemeResource::DrawHorzArrows(CDC* pDC, CKTPScrollBase*, const KTPScrollBarDrawRects&) {
  DrawArrowButtons(pDC, FALSE);
}
void CKTPScrollBarThemeResource::DrawVertArrows(CDC* pDC, CKTPScrollBase*, const KTPScrollBarDrawRects&) {
  DrawArrowButtons(pDC, TRUE);
}
void CKTPScrollBarThemeResource::DrawHorzArrowGlyphs(CDC* pDC, CKTPScrollBase*, const KTPScrollBarDrawRects&) {
  DrawArrowGlyphs(pDC, FALSE);
}
void CKTPScrollBarThemeResource::DrawVertArrowGlyphs(CDC* pDC, CKTPScrollBase*, const KTPScrollBarDrawRects&) {
  DrawArrowGlyphs(pDC, TRUE);
}
// The track step is used for the held page alone.
void CKTPScrollBarThemeResource::DrawHorzTrack(CDC* pDC, CKTPScrollBase*, const KTPScrollBarDrawRects& rects) {
  DrawPages(pDC, rects, FALSE);
}
void CKTPScrollBarThemeResource::DrawVertTrack(CDC* pDC, CKTPScrollBase*, const KTPScrollBarDrawRects& rects) {
  DrawPages(pDC, rects, TRUE);
}
void CKTPScrollBarThemeResource::DrawHorzThumb(CDC* pDC, CKTPScrollBase*, const KTPScrollBarDrawRects& rects) {
  DrawThumb(pDC, rects, FALSE);
}
void CKTPScrollBarThemeResource::DrawVertThumb(CDC* pDC, CKTPScrollBase*, const KTPScrollBarDrawRects& rects) {
  DrawThumb(pDC, rects, TRUE);
}

// Takes light or dark from m_bLight, which DrawScrollBar sets; called by itself, it would use the
// value of the previous drawing.
void CKTPScrollBarThemeResource::DrawSizeBox(CDC* pDC, CKTPScrollBase* pScroll) {
  if (pDC == nullptr || pScroll == nullptr || !PartsStyleLoaded()) return;
  const CRect rcBox(pScroll->GetLayout().barRect);
  DrawPartsImage(pDC, LightOrDark(L"CONTROLGALLERYSCROLLSIZEBOXLIGHT", L"CONTROLGALLERYSCROLLSIZEBOXDARK", m_bLight),
                 rcBox, 0, 1, CRect(0, 0, 0, 0));
  // The gripper keeps its own size in the box's bottom-right corner.
  CKTPResourceImage* pGripper = PartsStyleImage(L"STATUSBARGRIPPER");
  if (pGripper == nullptr) return;
  const CSize sz = pGripper->GetExtent();
  // The left edge works out as right minus the gripper's width, and the top likewise from the
  // bottom: a 12-pixel gripper in a 17-pixel box starts 5 pixels in. A gripper larger than the box
  // would start outside it, to the left and above.
  DrawPartsImage(pDC, pGripper, CRect(rcBox.left + rcBox.Width() - sz.cx, rcBox.top + rcBox.Height() - sz.cy,
                                      rcBox.right, rcBox.bottom),
                 0, 1, CRect(0, 0, 0, 0));
}

// ---------------------------------------------------------------------------
// The development look.

const CKTPScrollBarThemeVisualStudio2012::Palette CKTPScrollBarThemeVisualStudio2012::kLight = {
    RGB(232, 232, 236), RGB(202, 203, 211), RGB(134, 137, 153), RGB(28, 151, 234),
    RGB(0, 122, 204),   RGB(208, 209, 215), RGB(136, 136, 136), RGB(106, 106, 106)};
// Values follow the field order of Palette. The hot and pressed arrow colours equal the light
// palette's, but the thumb goes the other way: here it gets lighter from normal to hot to pressed,
// there darker.
const CKTPScrollBarThemeVisualStudio2012::Palette CKTPScrollBarThemeVisualStudio2012::kDark = {
    RGB(62, 62, 66), RGB(85, 85, 88),    RGB(153, 153, 153), RGB(28, 151, 234),
    RGB(0, 122, 204), RGB(104, 104, 104), RGB(158, 158, 158), RGB(239, 235, 239)};

CKTPScrollBarThemeVisualStudio2012::CKTPScrollBarThemeVisualStudio2012(CKTPPaintManager* pPaintManager)
    : m_pPaintManager(pPaintManager) {}

void CKTPScrollBarThemeVisualStudio2012::DrawScrollBar(CDC* pDC, CKTPScrollBase* pScroll) {
  if (pDC == nullptr || pScroll == nullptr) return;
  const KTPScrollBarLayout& l = pScroll->GetLayout();
  // Chosen before the size box test because DrawSizeBox needs the palette too. The call is
  // virtual, which is how the later looks replace the colours while keeping this drawing.
  m_pPalette = SelectPalette(pScroll);
  if (!l.sizeBox) {
    if (::IsRectEmpty(&l.barRect)) return;
    KTPScrollBarDrawRects rects;
    ScrollRectsOf(pScroll, &rects);
    m_nPressedPart = GetPressedPart(pScroll);
    m_nHotPart = GetHotPart(pScroll);
    m_bEnabled = rects.enabled;
  }
  CKTPScrollBarPaintManager::DrawScrollBar(pDC, pScroll);
}

const CKTPScrollBarThemeVisualStudio2012::Palette* CKTPScrollBarThemeVisualStudio2012::SelectPalette(
    CKTPScrollBase* pScroll) {
  // Every appearance other than kAppearanceDark gets the light palette.
  return pScroll->GetAppearance() == kAppearanceDark ? &kDark : &kLight;
}

// Tests for an empty rectangle before anything else, so an empty bar costs no INI reads. Unlike
// the 2012 look, this also stops an empty size box.
void CKTPScrollBarThemeVisualStudioLater::DrawScrollBar(CDC* pDC, CKTPScrollBase* pScroll) {
  if (pDC == nullptr || pScroll == nullptr || ::IsRectEmpty(&pScroll->GetLayout().barRect)) return;
  CKTPScrollBarThemeVisualStudio2012::DrawScrollBar(pDC, pScroll);
}

// Refills m_palette and returns its address, so m_pPalette then points into this painter and stays
// valid as long as it lives. The bar's appearance value plays no part; light or dark comes from
// the INI's colours. Since it runs at each drawing, a changed INI colour shows without
// RefreshMetrics.
const CKTPScrollBarThemeVisualStudio2012::Palette* CKTPScrollBarThemeVisualStudioLater::SelectPalette(
    CKTPScrollBase* /*pScroll*/) {
  constexpr LPCWSTR kSection = L"Common.ScrollBar";
  // These eight keys and defaults repeat entries of kScrollColorKeys; change both places together
  // to keep the flat and the later development looks alike.
  m_palette.clrBack = KTPIniColor(kSection, L"NormalBack", RGB(243, 243, 243));
  m_palette.clrArrowDisabled = KTPIniColor(kSection, L"DisabledScrollArrow", RGB(171, 171, 171));
  m_palette.clrArrow = KTPIniColor(kSection, L"NormalScrollArrow", RGB(119, 119, 119));
  m_palette.clrArrowHot = KTPIniColor(kSection, L"SelectedScrollArrow", RGB(119, 119, 119));
  m_palette.clrArrowPressed = KTPIniColor(kSection, L"PressedScrollArrow", RGB(119, 119, 119));
  m_palette.clrThumb = KTPIniColor(kSection, L"NormalThumbBack", RGB(255, 255, 255));
  m_palette.clrThumbHot = KTPIniColor(kSection, L"SelectedThumbBack", RGB(240, 240, 240));
  m_palette.clrThumbPressed = KTPIniColor(kSection, L"PressedThumbBack", RGB(240, 240, 240));
  return &m_palette;
}

// The four classes for the single years differ only in their runtime class; all their drawing is
// inherited.
CKTPScrollBarThemeVisualStudio2015::CKTPScrollBarThemeVisualStudio2015(CKTPPaintManager* pPaintManager)
    : CKTPScrollBarThemeVisualStudioLater(pPaintManager) {}
CKTPScrollBarThemeVisualStudio2017::CKTPScrollBarThemeVisualStudio2017(CKTPPaintManager* pPaintManager)
    : CKTPScrollBarThemeVisualStudioLater(pPaintManager) {}
CKTPScrollBarThemeVisualStudio2019::CKTPScrollBarThemeVisualStudio2019(CKTPPaintManager* pPaintManager)
    : CKTPScrollBarThemeVisualStudioLater(pPaintManager) {}
CKTPScrollBarThemeVisualStudio2022::CKTPScrollBarThemeVisualStudio2022(CKTPPaintManager* pPaintManager)
    : CKTPScrollBarThemeVisualStudioLater(pPaintManager) {}

// Arrow areas and track together are the whole bar.
void CKTPScrollBarThemeVisualStudio2012::DrawHorzBackground(CDC* pDC, CKTPScrollBase*,
                                                            const KTPScrollBarDrawRects& rects) {
  // One fill serves the whole bar, and the glyphs and the thin thumb are drawn straight onto it.
  FillIfColour(pDC, rects.bar, m_pPalette->clrBack);
}

void CKTPScrollBarThemeVisualStudio2012::DrawVertBackground(CDC* pDC, CKTPScrollBase*,
                                                            const KTPScrollBarDrawRects& rects) {
  FillIfColour(pDC, rects.bar, m_pPalette->clrBack);
}

// Colours each arrow by its own state alone: with the first arrow pressed, the second keeps
// clrArrow. On a disabled bar both use clrArrowDisabled, whatever is hot or pressed. Pressed wins
// over hot.
void CKTPScrollBarThemeVisualStudio2012::DrawGlyphs(CDC* pDC, const KTPScrollBarDrawRects& rects, BOOL bVertical) {
  const RECT* pArrows[2] = {&rects.firstArrow, &rects.secondArrow};
  const int nParts[2] = {ScrollHitFirstArrow, ScrollHitSecondArrow};
  const int nDirections[2] = {bVertical ? kGlyphUp : kGlyphLeft, bVertical ? kGlyphDown : kGlyphRight};
  for (int i = 0; i < 2; ++i) {
    COLORREF clr = m_pPalette->clrArrowDisabled;
    if (m_bEnabled)
      clr = m_nPressedPart == nParts[i] ? m_pPalette->clrArrowPressed
            : m_nHotPart == nParts[i]   ? m_pPalette->clrArrowHot
                                        : m_pPalette->clrArrow;
    DrawArrowGlyph(pDC, *pArrows[i], nDirections[i], m_bEnabled, clr);
  }
}

void CKTPScrollBarThemeVisualStudio2012::DrawHorzArrowGlyphs(CDC* pDC, CKTPScrollBase*,
                                                             const KTPScrollBarDrawRects& rects) {
  DrawGlyphs(pDC, rects, FALSE);
}

void CKTPScrollBarThemeVisualStudio2012::DrawVertArrowGlyphs(CDC* pDC, CKTPScrollBase*,
                                                             const KTPScrollBarDrawRects& rects) {
  DrawGlyphs(pDC, rects, TRUE);
}

// Pressed is tested before hot, so a thumb being dragged under the pointer keeps its pressed
// colour. Disabled bars do not get this far, as the thumb overrides return first.
COLORREF CKTPScrollBarThemeVisualStudio2012::ThumbColor() const {
  if (m_nPressedPart == ScrollHitThumb) return m_pPalette->clrThumbPressed;
  if (m_nHotPart == ScrollHitThumb) return m_pPalette->clrThumbHot;
  return m_pPalette->clrThumb;
}

void CKTPScrollBarThemeVisualStudio2012::DrawHorzThumb(CDC* pDC, CKTPScrollBase*,
                                                       const KTPScrollBarDrawRects& rects) {
  if (!m_bEnabled || ::IsRectEmpty(&rects.thumb)) return;
  CRect rc(rects.thumb);
  // Thins the thumb by 5 scaled pixels on both long sides, so an unscaled 17-pixel bar shows a
  // 7-pixel thumb. On a bar of 10 pixels or less nothing remains, and FillIfColour then skips the
  // fill. ScaleX is used in both orientations, which keeps the two thumbs equally thick.
  rc.DeflateRect(0, KTPDpiHelper()->ScaleX(5));
  FillIfColour(pDC, rc, ThumbColor());
}

void CKTPScrollBarThemeVisualStudio2012::DrawVertThumb(CDC* pDC, CKTPScrollBase*,
                                                       const KTPScrollBarDrawRects& rects) {
  if (!m_bEnabled || ::IsRectEmpty(&rects.thumb)) return;
  CRect rc(rects.thumb);
  rc.DeflateRect(KTPDpiHelper()->ScaleX(5), 0);
  FillIfColour(pDC, rc, ThumbColor());
}

void CKTPScrollBarThemeVisualStudio2012::DrawSizeBox(CDC* pDC, CKTPScrollBase* pScroll) {
  if (pDC == nullptr || pScroll == nullptr) return;
  // Reads the palette chosen by the latest DrawScrollBar; before any drawing that is the light
  // one, by the member's initial value.
  FillIfColour(pDC, pScroll->GetLayout().barRect, m_pPalette->clrBack);
}
