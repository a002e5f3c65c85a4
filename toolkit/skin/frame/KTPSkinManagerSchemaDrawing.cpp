// Drawing and measuring from the schema: part backgrounds (image strips with
// sizing margins, border fills, glyphs), text with the part's margins and
// shadow, and part sizes.
//
// The non-client frame, the frame regions and the scroll bars need the frame
// object; until it exists they draw nothing and answer empty results, so
// skinned windows keep their own frames.
#include <vssym32.h>

#include <algorithm>
#include <vector>

#include "toolkit/common/drawing/KTPAuxData.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/skin/images/KTPSkinDrawingTools.h"
#include "toolkit/skin/images/KTPSkinFrameParts.h"
#include "toolkit/skin/images/KTPSkinFrameRegion.h"
#include "toolkit/skin/images/KTPSkinImage.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/manager/KTPSkinManagerClass.h"
#include "toolkit/skin/manager/KTPSkinManagerSchema.h"
#include "toolkit/skin/manager/KTPSkinSchemaIds.h"
#include "toolkit/skin/images/KTPSkinNonClientFrame.h"
#include "toolkit/skin/frame/KTPSkinObjectFrame.h"
#include "toolkit/skin/images/KTPSkinScrollBarParts.h"

namespace {

// Stands in wherever a part names no key colour, or names the "no colour" value; see ReadKeyColor.
constexpr COLORREF kDefaultKeyColor = RGB(255, 0, 255);

// The image a part draws from, and the frame of the state asked for.
struct PartImage {
  // Borrowed: the struct never deletes it, so copies of a PartImage are harmless to the image.
  CKTPSkinImage* pImage = nullptr;
  int nCount = 1;
  BOOL bHorizontal = TRUE;
  CRect rcFrame;
};

// Frame count and layout of a part's strip.
void ReadStripLayout(CKTPSkinManagerClass* pClass, int iPartId, int iStateId, PartImage& part) {
  // A count below 1 is raised to 1 because FrameSize divides by it.
  part.nCount = std::max(1, pClass->GetThemeInt(iPartId, iStateId, TMT_IMAGECOUNT, 1));
  // A layout other than IL_HORIZONTAL counts as a vertical strip.
  part.bHorizontal = pClass->GetThemeEnumValue(iPartId, iStateId, TMT_IMAGELAYOUT, IL_HORIZONTAL) == IL_HORIZONTAL;
}

// Null stands for an unnamed file, a class without images and a failed load alike; callers treat
// them as one failure.
CKTPSkinImage* LoadClassImage(CKTPSkinManagerClass* pClass, const CString& strFile) {
  if (strFile.IsEmpty() || !pClass->GetImages()) return nullptr;
  return pClass->GetImages()->LoadFile(pClass->GetSchema()->GetImageSource(), strFile);
}

// The image selection rule: IMAGEFILE1 for parts that select their image by
// size (and are no glyph), else IMAGEFILE; an empty IMAGEFILE1 falls back.
CString SelectImageFile(CKTPSkinManagerClass* pClass, int iPartId, int iStateId) {
  // Parts with a glyph are left out because SelectGlyphImage reads their IMAGEFILE1 to IMAGEFILE5
  // as glyph candidates, so their background has to come from IMAGEFILE.
  if (pClass->GetThemeEnumValue(iPartId, iStateId, TMT_IMAGESELECTTYPE, IST_NONE) != IST_NONE &&
      pClass->GetThemeEnumValue(iPartId, iStateId, TMT_GLYPHTYPE, GT_NONE) == GT_NONE) {
    CString strFile = pClass->GetThemeString(iPartId, iStateId, TMT_IMAGEFILE1);
    if (!strFile.IsEmpty()) return strFile;
  }
  return pClass->GetThemeString(iPartId, iStateId, TMT_IMAGEFILE);
}

// Fills the part in order: image, strip layout, then the frame of the state, which needs both. On
// FALSE the image is null and the other fields keep their former values.
BOOL LoadPartImage(CKTPSkinManagerClass* pClass, int iPartId, int iStateId, const CString& strFile, PartImage& part) {
  part.pImage = LoadClassImage(pClass, strFile);
  if (!part.pImage) return FALSE;
  ReadStripLayout(pClass, iPartId, iStateId, part);
  part.rcFrame = CKTPSkinImage::GetFrameRect(part.pImage->GetWidth(), part.pImage->GetHeight(), part.nCount,
                                             part.bHorizontal, iStateId);
  return TRUE;
}

// The frame size of a strip (the whole strip divided by the frame count).
CSize FrameSize(const CKTPSkinImage* pImage, int nCount, BOOL bHorizontal) {
  // Whole-number division drops leftover pixels: a horizontal strip of 103 by 20 with 5 frames
  // gives 20 by 20. The count must not be 0, which ReadStripLayout ensures.
  return bHorizontal ? CSize(pImage->GetWidth() / nCount, pImage->GetHeight())
                     : CSize(pImage->GetWidth(), pImage->GetHeight() / nCount);
}

// A key colour as the image pixels hold it: the colour filters never see
// key-coloured pixels, so the key is read unfiltered too.
COLORREF ReadKeyColor(CKTPSkinManagerClass* pClass, int iPartId, int iStateId, int iPropId) {
  CKTPSkinManagerSchemaProperty* pProperty = pClass->GetProperty(ktpSkinPropColor, iPartId, iStateId, iPropId);
  const COLORREF clr = pProperty ? pProperty->m_clrValue : kDefaultKeyColor;
  // The "no colour" value would tell the draw that there is no key at all, so it is replaced as
  // well.
  return clr == kKTPSkinNoColor ? kDefaultKeyColor : clr;
}

BOOL IsWindowFrameSide(CKTPSkinManagerClass* pClass, int iPartId) {
  // The range test relies on the part ids of the large and small frame sides being consecutive.
  return pClass->GetName() == L"WINDOW" && iPartId >= WP_FRAMELEFT && iPartId <= WP_SMALLFRAMEBOTTOM;
}

// The size-selected glyph: the largest of IMAGEFILE5 down to IMAGEFILE2 whose
// frame fits into the content, else IMAGEFILE1; -1 when one of them cannot
// be loaded; IMAGEFILE when none is named.
int SelectGlyphImage(CKTPSkinManagerClass* pClass, int iPartId, int iStateId, const CRect& rcContent, int nCount,
                     BOOL bHorizontal) {
  // Counts down through consecutive property ids, so the candidates are tried from IMAGEFILE5 to
  // IMAGEFILE1 and unnamed ones are skipped.
  for (int iPropId = TMT_IMAGEFILE5; iPropId >= TMT_IMAGEFILE1; --iPropId) {
    const CString strFile = pClass->GetThemeString(iPartId, iStateId, iPropId);
    if (strFile.IsEmpty()) continue;
    CKTPSkinImage* pImage = LoadClassImage(pClass, strFile);
    // A named image that cannot be used ends the search; no smaller one is tried in its place.
    if (!pImage || (pImage->GetWidth() == 0 && pImage->GetHeight() == 0)) return -1;
    const CSize size = FrameSize(pImage, nCount, bHorizontal);
    // Both dimensions must fit, except for IMAGEFILE1, which is taken untested. With a content of
    // 12 by 12 and frames of 32, 24 and 16 pixels as IMAGEFILE3, 2 and 1, the first two are
    // refused and the third is chosen although it is too large.
    if (iPropId == TMT_IMAGEFILE1 || (size.cx <= rcContent.Width() && size.cy <= rcContent.Height())) return iPropId;
  }
  // Also reached when IMAGEFILE1 is unnamed and no larger candidate fits.
  return TMT_IMAGEFILE;
}

// Picks the glyph image, then centres one frame of it at its own size inside the content margins.
// FALSE means that no glyph image could be loaded; the background draw ignores that answer.
BOOL DrawGlyph(CDC* pDC, CKTPSkinManagerClass* pClass, int iPartId, int iStateId, const CRect& rc) {
  PartImage layout;
  // Read ahead of any image, because SelectGlyphImage needs the frame count and direction to
  // measure its candidates.
  ReadStripLayout(pClass, iPartId, iStateId, layout);
  const CRect margins = pClass->GetThemeRect(iPartId, iStateId, TMT_CONTENTMARGINS);
  const CRect rcContent(rc.left + margins.left, rc.top + margins.top, rc.right - margins.right,
                        rc.bottom - margins.bottom);
  int iPropId = TMT_GLYPHIMAGEFILE;
  if (pClass->GetThemeEnumValue(iPartId, iStateId, TMT_IMAGESELECTTYPE, IST_NONE) == IST_SIZE) {
    iPropId = SelectGlyphImage(pClass, iPartId, iStateId, rcContent, layout.nCount, layout.bHorizontal);
    if (iPropId < 0) return FALSE;
  }
  PartImage glyph;
  if (!LoadPartImage(pClass, iPartId, iStateId, pClass->GetThemeString(iPartId, iStateId, iPropId), glyph))
    return FALSE;
  const CSize size = FrameSize(glyph.pImage, glyph.nCount, glyph.bHorizontal);
  // A glyph wider than the content overhangs on both sides, while a taller one starts at the
  // content's top. For a content from 10 to 30, a 30 pixel glyph starts at (40 - 30) / 2 = 5
  // horizontally, but vertically at 10.
  const int x = (rcContent.left + rcContent.right - size.cx) / 2;
  const int y = std::max<int>(rcContent.top, (rcContent.top + rcContent.bottom - size.cy) / 2);
  COLORREF clrKey = kKTPSkinNoColor;
  // An image with its own alpha channel needs no key colour, so the property is not consulted for
  // it.
  if (!glyph.pImage->IsAlphaImage() && pClass->GetThemeBool(iPartId, iStateId, TMT_GLYPHTRANSPARENT, FALSE))
    clrKey = ReadKeyColor(pClass, iPartId, iStateId, TMT_TRANSPARENTCOLOR);
  // The destination has exactly the frame's size and the margins are empty, so the glyph is not
  // stretched.
  glyph.pImage->DrawImage(pDC, CRect(x, y, x + size.cx, y + size.cy), glyph.rcFrame, CRect(0, 0, 0, 0), clrKey,
                          SIZINGTYPE_TRUESIZE, FALSE);
  return TRUE;
}

// Draws the border first and then fills what is left inside it. The answer is TRUE even when
// neither colour is named and nothing is painted.
BOOL DrawBorderFill(CDC* pDC, CKTPSkinManagerClass* pClass, int iPartId, int iStateId, const RECT* pRect) {
  // The size defaults to 1, so a part that names just a border colour still gets a border.
  const int nSize = pClass->GetThemeInt(iPartId, iStateId, TMT_BORDERSIZE, 1);
  const COLORREF clrBorder = pClass->GetThemeColor(iPartId, iStateId, TMT_BORDERCOLOR, kKTPSkinNoColor);
  const COLORREF clrFill = pClass->GetThemeColor(iPartId, iStateId, TMT_FILLCOLOR, kKTPSkinNoColor);
  const BOOL bBorderOnly = pClass->GetThemeBool(iPartId, iStateId, TMT_BORDERONLY, FALSE);
  CRect rc(pRect);
  // Without a border the rectangle is not deflated, and the fill covers all of it.
  if (nSize >= 1 && clrBorder != kKTPSkinNoColor) {
    const int cx = KTPDpiHelper()->ScaleX(nSize), cy = KTPDpiHelper()->ScaleY(nSize);
    KTPSkinDrawBorder(pDC->m_hDC, &rc, cx, cy, clrBorder);
    rc.DeflateRect(cx, cy);
  }
  // Deflating can turn a small rectangle inside out: 3 pixels less a border of 2 on each side
  // leaves a width of -1, and then nothing is filled.
  if (clrFill != kKTPSkinNoColor && !bBorderOnly && !rc.IsRectEmpty())
    KTPSkinFillSolidRect(pDC->m_hDC, rc.left, rc.top, rc.Width(), rc.Height(), clrFill);
  return TRUE;
}

}  // namespace

// Chooses by background type, then for an image part selects the file, works out destination and
// margins, draws the frame of the state and puts the glyph on top. FALSE means that nothing was
// drawn, because an argument was missing or no image was found.
BOOL CKTPSkinManagerSchema::DrawThemeBackground(CDC* pDC, CKTPSkinManagerClass* pClass, int iPartId, int iStateId,
                                                const RECT* pRect) {
  if (!pDC || !pDC->m_hDC || !pClass || !pRect) return FALSE;
  switch (pClass->GetThemeEnumValue(iPartId, iStateId, TMT_BGTYPE, BT_IMAGEFILE)) {
    case BT_BORDERFILL:
      return DrawBorderFill(pDC, pClass, iPartId, iStateId, pRect);
    // A part without a background counts as drawn, so callers need not paint a substitute.
    case BT_NONE:
      return TRUE;
    default:
      break;
  }
  const CString strFile = SelectImageFile(pClass, iPartId, iStateId);
  if (strFile.IsEmpty()) return FALSE;
  // Not const, because a true-size image drops the margins further down.
  CRect margins = pClass->GetThemeRect(iPartId, iStateId, TMT_SIZINGMARGINS);
  PartImage part;
  if (!LoadPartImage(pClass, iPartId, iStateId, strFile, part)) return FALSE;
  CKTPSkinImage* pImage = part.pImage;

  // The key colour matters only to images without an alpha channel.
  const BOOL bTransparent = !pImage->IsAlphaImage() && pClass->GetThemeBool(iPartId, iStateId, TMT_TRANSPARENT, FALSE);
  const int nSizingType = pClass->GetThemeEnumValue(iPartId, iStateId, TMT_SIZINGTYPE, ST_STRETCH);
  CRect rcDest(pRect);
  // A true-size image keeps its frame size, scaled to the display, and is placed inside the
  // rectangle instead of filling it.
  if (nSizingType == ST_TRUESIZE) {
    CSize size = FrameSize(pImage, part.nCount, part.bHorizontal);
    size.cx = KTPDpiHelper()->ScaleX(static_cast<int>(size.cx));
    size.cy = KTPDpiHelper()->ScaleY(static_cast<int>(size.cy));
    // With a stretch mark the image may shrink to the rectangle, each axis on its own: a 40 by 40
    // frame in a 30 by 20 rectangle becomes 30 by 20.
    if (pClass->GetThemeInt(iPartId, iStateId, TMT_TRUESIZESTRETCHMARK, 0) > 0) {
      size.cx = std::min<LONG>(size.cx, pRect->right - pRect->left);
      size.cy = std::min<LONG>(size.cy, pRect->bottom - pRect->top);
    }
    // Centred, but never starting before the rectangle, so an oversized image overhangs to the
    // right and below. From 10 to 30, a width of 30 gives max(10, 5) = 10.
    const int x = std::max<int>(pRect->left, (pRect->left + pRect->right - size.cx) / 2);
    const int y = std::max<int>(pRect->top, (pRect->top + pRect->bottom - size.cy) / 2);
    // Bottom alignment changes just the vertical place. It has no lower limit, so an image taller
    // than the rectangle reaches above its top.
    if (pClass->GetThemeEnumValue(iPartId, iStateId, TMT_VALIGN, VA_TOP) == VA_BOTTOM)
      rcDest.SetRect(x, pRect->bottom - size.cy, x + size.cx, pRect->bottom);
    else
      rcDest.SetRect(x, y, x + size.cx, y + size.cy);
    // Must precede the two image calls below, which have to agree on the margins.
    margins.SetRectEmpty();
  }
  const COLORREF clrKey =
      bTransparent ? ReadKeyColor(pClass, iPartId, iStateId, TMT_TRANSPARENTCOLOR) : kKTPSkinNoColor;
  // For the window's frame sides a BORDERONLY property is disregarded, so their middle is drawn
  // too.
  const BOOL bBorderOnly =
      !IsWindowFrameSide(pClass, iPartId) && pClass->GetThemeBool(iPartId, iStateId, TMT_BORDERONLY, FALSE);

  // The image is shared by the skin's classes and drawn from any thread: the
  // part's mirroring goes with the draw, not into the image.
  const BOOL bMirrorImage = pClass->GetThemeBool(iPartId, iStateId, TMT_MIRRORIMAGE, TRUE);
  pImage->CreateSolidRectArray(part.nCount, part.bHorizontal, margins);
  pImage->DrawImage(pDC, rcDest, part.rcFrame, margins, clrKey, nSizingType, bBorderOnly, bMirrorImage);

  // The glyph is placed in the caller's rectangle, not in rcDest, so a true-size background does
  // not shift it. A glyph that fails to load leaves the background standing as a success.
  if (pClass->GetThemeEnumValue(iPartId, iStateId, TMT_GLYPHTYPE, GT_NONE) == GT_IMAGEGLYPH)
    DrawGlyph(pDC, pClass, iPartId, iStateId, CRect(pRect));
  return TRUE;
}

// Collects what the painter needs to know about the window into one record and hands it over. The
// borders come from the frame's last border calculation and are not computed again here.
void CKTPSkinManagerSchema::DrawNonClientFrame(CDC* pDC, CKTPSkinObjectFrame* pFrame) {
  if (!pDC || !pDC->m_hDC || !pFrame || !pFrame->GetHandle()) return;
  // Held until the drawing is done, since the caption callback below still reads the frame's
  // button array and writes into its buttons.
  CKTPSharedLockGuard guard(*pFrame);
  const HWND hWnd = pFrame->GetHandle();
  CRect rcWindow;
  ::GetWindowRect(hWnd, &rcWindow);
  KTPSkinFrameFacts facts;
  facts.hWnd = hWnd;
  facts.szWindow = rcWindow.Size();
  facts.rcBorders = pFrame->m_rcBorders;
  facts.dwStyle = pFrame->GetStyle();
  facts.dwExStyle = pFrame->GetExStyle();
  facts.bActive = pFrame->m_bActive;
  // WS_CAPTION consists of two style bits, so both are compared; a window with only a border has
  // no title to draw.
  if ((facts.dwStyle & WS_CAPTION) == WS_CAPTION) {
    const int nLength = ::GetWindowTextLengthW(hWnd);
    if (nLength > 0) {
      // One character more than the length, for the terminating zero that GetWindowTextW writes.
      std::vector<wchar_t> text(static_cast<size_t>(nLength) + 1, L'\0');
      ::GetWindowTextW(hWnd, text.data(), nLength + 1);
      facts.strText = text.data();
    }
  }
  facts.nExtraTextFormat = KTPGetDrawTextRtlFlags();
  // Asked for only when there is a client edge to paint, because GetClientBrush sends a colour
  // message to the parent.
  if (facts.dwExStyle & WS_EX_CLIENTEDGE) facts.hClientBrush = pFrame->GetClientBrush(pDC);
  facts.pWindowSkinClass = pFrame->GetSkinClass();
  CKTPSkinManagerClass* pWindowClass = GetClass(L"WINDOW");
  CKTPSkinManagerMetrics* pMetrics = m_pMetrics;
  if (pWindowClass && pFrame->m_arrButtons.GetSize() > 0) {
    // The callback captures local variables by reference, so it must run before this function
    // returns.
    facts.drawCaptionButtons = [&](CDC* pCaptionDC) {
      return KTPSkinLayoutCaptionButtons(
          pWindowClass, pMetrics, facts.szWindow, facts.rcBorders, facts.dwStyle, facts.dwExStyle,
          static_cast<int>(pFrame->m_arrButtons.GetSize()), [&](int nButton, const CRect& rc) {
            // Each button is given its place right before it draws itself, so layout and painting
            // cannot disagree.
            CKTPSkinObjectFrame::CCaptionButton* pButton = pFrame->m_arrButtons[nButton];
            pButton->m_rcButton = rc;
            pButton->Draw(pCaptionDC, facts.bActive);
          });
    };
  }
  KTPSkinDrawNonClientFrame(pDC, this, facts);
}

namespace {

// The frame borders of a style pair; pFrame, when given, decides a child's
// client edge by its own skin class.
CRect FrameBorders(CKTPSkinManagerMetrics* pMetrics, DWORD dwStyle, DWORD dwExStyle, CKTPSkinObjectFrame* pFrame) {
  if (!pMetrics) return CRect();
  const int cyCaption = (dwExStyle & WS_EX_TOOLWINDOW) ? pMetrics->m_cySmallCaption : pMetrics->m_cyCaption;
  CRect rcBorders(0, 0, 0, 0);
  // WS_CHILD is part of the mask, so a maximized MDI child takes the other branch and gets the
  // skin's borders.
  if ((dwStyle & (WS_CHILD | WS_MAXIMIZE | WS_CAPTION)) == (WS_MAXIMIZE | WS_CAPTION)) {
    // A maximized window keeps the system's frame, which lies off the
    // screen, under the skin's caption.
    RECT rc{0, 0, KTPDpiHelper()->ScaleX(100), KTPDpiHelper()->ScaleY(100)};
    ::AdjustWindowRectEx(&rc, dwStyle, FALSE, dwExStyle);
    // The rectangle started at 0, so its left is now minus the frame width. A left of -8 with a
    // caption of 22 gives borders of 8, 30, 8 and 8.
    const int c = -rc.left;
    rcBorders.SetRect(c, c + cyCaption, c, c);
  } else {
    if ((dwStyle & WS_CAPTION) == WS_CAPTION) rcBorders.top = cyCaption;
    // The caption has already been put into the top, so the borders are added to it rather than
    // assigned.
    const int n = KTPSkinGetWindowBorderCount(pMetrics, dwStyle, dwExStyle, TRUE);
    rcBorders.left += n * pMetrics->m_cxBorder;
    rcBorders.right += n * pMetrics->m_cxBorder;
    rcBorders.top += n * pMetrics->m_cyBorder;
    rcBorders.bottom += n * pMetrics->m_cyBorder;
  }
  if (dwExStyle & WS_EX_CLIENTEDGE) {
    // A child's own skin class may draw its client edge as a border fill,
    // which is one edge wide; anything else gets the classic two pixels.
    CKTPSkinManagerClass* pClass = (pFrame && (dwStyle & WS_CHILD)) ? pFrame->GetSkinClass() : nullptr;
    // Part 0 and state 0 ask for the class as a whole.
    const BOOL bBorderFill = pClass && pClass->GetThemeEnumValue(0, 0, TMT_BGTYPE, BT_IMAGEFILE) == BT_BORDERFILL;
    const int cx = bBorderFill ? pMetrics->m_cxEdge : 2;
    const int cy = bBorderFill ? pMetrics->m_cyEdge : 2;
    rcBorders.left += cx;
    rcBorders.right += cx;
    rcBorders.top += cy;
    rcBorders.bottom += cy;
  }
  return rcBorders;
}

}  // namespace

CRect CKTPSkinManagerSchema::CalcFrameBorders(DWORD dwStyle, DWORD dwExStyle) {
  // Without a window there is no skin class to ask, so a client edge counts as two pixels here.
  return FrameBorders(m_pMetrics, dwStyle, dwExStyle, nullptr);
}

CRect CKTPSkinManagerSchema::CalcFrameBorders(CKTPSkinObjectFrame* pFrame) {
  if (!pFrame || !pFrame->GetHandle()) return CRect();
  return FrameBorders(m_pMetrics, pFrame->GetStyle(), pFrame->GetExStyle(), pFrame);
}

HRGN CKTPSkinManagerSchema::CalcFrameRegion(CKTPSkinObjectFrame* pFrame, int cx, int cy) {
  if (!pFrame || !pFrame->GetHandle()) return nullptr;
  // A null region means the plain rectangle. UpdateFrameRegion passes the result to SetWindowRgn,
  // after which the system owns it and it must not be deleted.
  return KTPSkinCalcFrameRegion(m_arrFrameRegions, GetClass(L"WINDOW"), pFrame->GetStyle(), pFrame->GetExStyle(),
                                pFrame->m_rcBorders, cx, cy);
}

// Translates the bar's geometry and the frame's tracking state into facts, lets the layout turn
// those into pieces, and draws the pieces.
void CKTPSkinManagerSchema::DrawScrollBar(CDC* pDC, CKTPSkinObjectFrame* pFrame, KTP_SKINSCROLLBAR_GEOMETRY* pGeometry) {
  if (!pDC || !pDC->m_hDC || !pFrame || !pGeometry) return;
  if (pGeometry->pxSideEnd - pGeometry->pxSideStart < 1) return;
  const KTP_SKINSCROLLBAR_TRACK* pTrack = pFrame->m_pSBTrack;
  // The frame tracks at most one bar, so the record's address tells whether it is this one.
  const BOOL bTracked = pTrack && pTrack->pGeometry == pGeometry;

  KTPSkinScrollBarFacts facts;
  facts.bVertical = pGeometry->bVertical;
  facts.bSizeBox = pGeometry->bSizeBox;
  facts.rcBar = pGeometry->rcBar;
  facts.pxUpArrowEnd = pGeometry->pxUpArrowEnd;
  facts.pxDownArrowStart = pGeometry->pxDownArrowStart;
  facts.pxThumbTop = pGeometry->pxThumbTop;
  facts.pxThumbBottom = pGeometry->pxThumbBottom;
  facts.nMin = pGeometry->nMin;
  facts.nMax = pGeometry->nMax;
  facts.nPage = pGeometry->nPage;
  facts.bWindowDisabled = pGeometry->nBar == SB_CTL && (pFrame->GetStyle() & WS_DISABLED) != 0;
  // While tracking, the part looks pressed only as long as bHit or bTrackThumb is set.
  facts.nPressedPart = (bTracked && (pTrack->bHit || pTrack->bTrackThumb)) ? pGeometry->nHotPart : SBHT_NONE;
  // Any tracking in the frame suppresses the hot look, on the bar that is not tracked as well.
  facts.nHotPart = pTrack ? SBHT_NONE : pGeometry->nHotPart;
  facts.bOver = bTracked || (!pTrack && pGeometry->nHotPart != SBHT_NONE);

  // Filled before the class is looked up, so the bar's area is painted even when the skin has no
  // SCROLLBAR class.
  if (HBRUSH hBrush = pFrame->GetClientBrush(pDC)) ::FillRect(pDC->m_hDC, &pGeometry->rcBar, hBrush);
  CKTPSkinManagerClass* pClass = pFrame->m_pManager ? pFrame->m_pManager->GetSkinClass(pFrame, L"SCROLLBAR") : nullptr;
  if (!pClass) return;
  facts.nArrowImageCount = pClass->GetThemeInt(SBP_ARROWBTN, 0, TMT_IMAGECOUNT, 16);
  KTPSkinScrollBarPiece pieces[kKTPSkinScrollBarMaxPieces];
  // The inner call is an argument, so it fills the array and yields the piece count before the
  // drawing starts.
  KTPSkinDrawScrollBarPieces(pDC, pClass, pieces, KTPSkinLayoutScrollBar(facts, pieces));
}

COLORREF CKTPSkinManagerSchema::GetSizeBoxColor(CKTPSkinObjectFrame* /*pFrame*/) {
  // Without metrics the answer is -1, which is no valid colour.
  return m_pMetrics ? m_pMetrics->GetColor(COLOR_BTNFACE) : static_cast<COLORREF>(-1);
}

// The schema owns these records. Emptying the array afterwards keeps CalcFrameRegion from being
// handed deleted ones.
void CKTPSkinManagerSchema::FreeFrameRegions() {
  for (FRAMEREGION* pRegion : m_arrFrameRegions) delete pRegion;
  m_arrFrameRegions.clear();
}

BOOL CKTPSkinManagerClass::DrawThemeBackground(CDC* pDC, int iPartId, int iStateId, const RECT* pRect) {
  return m_pSchema ? m_pSchema->DrawThemeBackground(pDC, this, iPartId, iStateId, pRect) : FALSE;
}

// Draws the shadow, if there is one, and then the text over it. Missing arguments still answer
// TRUE.
BOOL CKTPSkinManagerClass::DrawThemeText(CDC* pDC, int iPartId, int iStateId, const CString& strText, DWORD dwFlags,
                                         const RECT* pRect) {
  if (!pDC || !pDC->m_hDC || !pRect) return TRUE;
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  const CRect margins = GetThemeRect(iPartId, iStateId, TMT_CAPTIONMARGINS);
  CRect rcText(pRect);
  // Only the left and right margins count; the vertical place is left to the caller's flags and
  // rectangle.
  rcText.left += KTPDpiHelper()->ScaleX(static_cast<int>(margins.left));
  rcText.right -= KTPDpiHelper()->ScaleX(static_cast<int>(margins.right));
  // Centring is added to the caller's flags; any other alignment leaves them as they are.
  if (GetThemeEnumValue(iPartId, iStateId, TMT_CONTENTALIGNMENT, CA_LEFT) == CA_CENTER) dwFlags |= DT_CENTER;

  // A part without a text colour keeps the one already selected in the DC.
  const COLORREF clrText = GetThemeColor(iPartId, iStateId, TMT_TEXTCOLOR, pDC->GetTextColor());
  pDC->SetTextColor(clrText);
  if (GetThemeEnumValue(iPartId, iStateId, TMT_TEXTSHADOWTYPE, TST_NONE) == TST_SINGLE) {
    CKTPSkinManagerSchemaProperty* pOffset = GetProperty(ktpSkinPropPosition, iPartId, iStateId, TMT_TEXTSHADOWOFFSET);
    const int dx = pOffset ? KTPDpiHelper()->ScaleX(static_cast<int>(pOffset->m_ptValue.x)) : 0;
    const int dy = pOffset ? KTPDpiHelper()->ScaleY(static_cast<int>(pOffset->m_ptValue.y)) : 0;
    // A shadow without an offset would lie exactly under the text, so it is skipped.
    if (dx != 0 || dy != 0) {
      CRect rcShadow = rcText;
      rcShadow.OffsetRect(dx, dy);
      pDC->SetTextColor(GetThemeColor(iPartId, iStateId, TMT_TEXTSHADOWCOLOR, kKTPSkinNoColor));
      KTPSkinDrawText(pDC->m_hDC, strText.GetString(), strText.GetLength(), &rcShadow, dwFlags);
      pDC->SetTextColor(clrText);
    }
  }
  KTPSkinDrawText(pDC->m_hDC, strText.GetString(), strText.GetLength(), &rcText, dwFlags);
  pDC->SetBkMode(nOldMode);
  return TRUE;
}

BOOL CKTPSkinManagerClass::GetThemePartSize(int iPartId, int iStateId, const RECT* pRect, int nSizeKind, SIZE* pSize) {
  if (!pSize) return FALSE;
  // Only image parts have a size to report; fills and empty backgrounds answer FALSE.
  if (GetThemeEnumValue(iPartId, iStateId, TMT_BGTYPE, BT_IMAGEFILE) != BT_IMAGEFILE) return FALSE;
  PartImage part;
  if (!LoadPartImage(this, iPartId, iStateId, SelectImageFile(this, iPartId, iStateId), part)) return FALSE;
  const CSize size = FrameSize(part.pImage, part.nCount, part.bHorizontal);
  // The true size is the frame as stored in the strip, not scaled to the display.
  if (nSizeKind == TS_TRUE) {
    *pSize = size;
  } else if (nSizeKind == TS_DRAW) {
    // A stretched part takes the size of the rectangle it is given, or 0 by 0 without one.
    if (GetThemeEnumValue(iPartId, iStateId, TMT_SIZINGTYPE, ST_STRETCH) != ST_TRUESIZE) {
      *pSize = pRect ? CSize(pRect->right - pRect->left, pRect->bottom - pRect->top) : CSize(0, 0);
      // Uniform sizing keeps the height and derives the width from the frame's proportions: a 20
      // by 10 frame at height 30 becomes 60 wide. The height test prevents a division by zero.
      if (GetThemeBool(iPartId, iStateId, TMT_UNIFORMSIZING, FALSE) && size.cy > 0)
        pSize->cx = ::MulDiv(pSize->cy, size.cx, size.cy);
    } else {
      *pSize = size;
    }
  }
  return TRUE;
}
