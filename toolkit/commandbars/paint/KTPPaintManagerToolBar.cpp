// Controls on tool bars and the menu bar: the one operation that lays out
// and draws them for every look (image beside or above the caption, one or
// two caption lines, drop-down glyphs, split parts, check marks), the
// caption and icon-size rules the other controls share, the dispatcher and
// the small per-control answers (fonts, orientation, text colour).
//
// Measuring and drawing take the same path: every size is worked out by the
// measuring calls first and drawing only places things inside it, so a
// control never paints outside the box it asked for.
#include <algorithm>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlComboBox.h"
#include "toolkit/commandbars/controls/KTPControlEdit.h"
#include "toolkit/commandbars/paint/KTPKeptTextExtents.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/paint/KTPPaintManagerToolBarShared.h"
#include "toolkit/commandbars/paint/KTPPaintScale.h"
#include "toolkit/commandbars/paint/KTPRibbonPainterEntries.h"
#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/common/drawing/KTPAuxData.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/common/images/KTPPrimitiveDrawer.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPSystemMetrics.h"
#include "toolkit/common/system/KTPWinThemeWrapper.h"

using namespace ktp_paint_detail;

// ---------------------------------------------------------------------------
// Shared helpers.

namespace ktp_paint_detail {

// A null control and a control without a parent both give null here. The helpers below count on
// that: they turn a null bar into defaults such as the normal bar type, no position and the system
// icon size.
CKTPCommandBar* ParentBar(CKTPControl* pControl) { return pControl ? pControl->GetParent() : nullptr; }

// n is in unscaled pixels and is scaled for each axis on its own. Right and bottom are built from
// left and top plus the size, so rounding moves the square but never resizes it. Without scaling,
// n = 8 in a rectangle from 0 to 21 has its centre at 10 and runs from 6 to 14.
CRect CentredSquare(CRect rc, int n) {
  const int cx = KTPDpiHelper()->ScaleX(n);
  const int cy = KTPDpiHelper()->ScaleY(n);
  const int left = (rc.left + rc.right) / 2 - cx / 2;
  const int top = (rc.top + rc.bottom) / 2 - cy / 2;
  return CRect(left, top, left + cx, top + cy);
}

int BarType(CKTPControl* pControl) {
  CKTPCommandBar* pBar = ParentBar(pControl);
  return pBar ? pBar->GetType() : ktpBarTypeNormal;
}

int BarPosition(CKTPControl* pControl) {
  CKTPCommandBar* pBar = ParentBar(pControl);
  return pBar ? pBar->GetPosition() : ktpBarNone;
}

// GetEnabled can hold more than true and false, so the answer is brought down to TRUE or FALSE for
// callers that compare or negate it. For a split button only 5 becomes disabled; 4 still counts as
// enabled.
BOOL DrawnEnabled(CKTPControl* pControl) {
  if (!pControl) return FALSE;
  const BOOL bEnabled = pControl->GetEnabled();
  // 4: only the drop-down part is disabled; 5: the command part is.
  if (pControl->GetType() == ktpControlSplitButtonPopup && bEnabled == 5) return FALSE;
  return bEnabled ? TRUE : FALSE;
}

namespace {

// The font a font scope knows to be selected into a DC, for measuring
// through a layout's kept extents without asking the DC.
struct KnownMeasureFont {
  HDC hDC = nullptr;
  HFONT hFont = nullptr;
};

// One record serves every font scope. CFontScope saves the earlier values and puts them back, so
// nested scopes work like a stack. It is a plain static, neither locked nor kept per thread, so
// measuring has to stay on one thread.
KnownMeasureFont& CurrentKnownMeasureFont() {
  static KnownMeasureFont s_known;
  return s_known;
}

}  // namespace

// An empty string measures zero in both directions, not one line high. Callers that need a line
// height for an empty caption therefore pass a single space.
CSize TextExtent(CDC* pDC, const CString& strText) {
  if (!pDC || strText.IsEmpty()) return CSize(0, 0);
  const KnownMeasureFont& known = CurrentKnownMeasureFont();
  // The kept extents apply only when the recorded font belongs to this very DC and a keeper is
  // current. Without the DC test, text for one DC could be given the width it has in the font of
  // another.
  if (known.hFont && known.hDC == pDC->m_hDC && CKTPKeepTextExtents::Current())
    return KTPMeasureKeptText(known.hDC, known.hFont, KTPDpiHelper()->GetDPIX(), strText.GetString(),
                              strText.GetLength());
  return pDC->GetTextExtent(strText);
}

// The sources are tried in order: the bar, the system's small icon, then 16 by 16. A size counts
// only if both sides are positive, so a half-set size is dropped as a whole rather than mixed with
// the next source.
CSize BarIconSize(CKTPCommandBar* pBar) {
  CSize sz = pBar ? pBar->GetIconSize() : CSize(0, 0);
  if (sz.cx > 0 && sz.cy > 0) return sz;
  KTP_SYSTEM_METRICS* pMetrics = KTPSystemMetrics();
  if (pMetrics && pMetrics->m_cxSmallIcon > 0 && pMetrics->m_cySmallIcon > 0)
    return CSize(pMetrics->m_cxSmallIcon, pMetrics->m_cySmallIcon);
  return CSize(16, 16);
}

CSize ControlIconSize(CKTPControl* pControl) {
  CSize sz = pControl ? pControl->GetIconSize() : CSize(0, 0);
  if (sz.cx > 0 && sz.cy > 0) return sz;
  return BarIconSize(ParentBar(pControl));
}

// A bar without a button size gets its icon size plus 6 scaled pixels each way, so a 16 by 16 icon
// gives a 22 by 22 button when nothing is scaled.
CSize BarButtonSize(CKTPCommandBar* pBar) {
  CSize sz = pBar ? pBar->GetButtonSize() : CSize(0, 0);
  if (sz.cx > 0 && sz.cy > 0) return sz;
  const CSize szIcon = BarIconSize(pBar);
  return CSize(szIcon.cx + KTPDpiHelper()->ScaleX(6), szIcon.cy + KTPDpiHelper()->ScaleY(6));
}

CSize BarLargeIconSize(CKTPPaintManager* pPaintManager, CKTPCommandBar* pBar, BOOL bAutomatic) {
  // A bar without an owner cannot be asked for its large size, so it is worked out here: twice the
  // bar's own icon size if that is set (16 becomes 32), then the system's large icon, then 32 by
  // 32.
  if (!pBar || !pBar->GetCommandBars()) {
    const CSize szIcon = pBar ? pBar->GetIconSize() : CSize(0, 0);
    if (szIcon.cx > 0 && szIcon.cy > 0) return CSize(szIcon.cx * 2, szIcon.cy * 2);
    KTP_SYSTEM_METRICS* pMetrics = KTPSystemMetrics();
    if (pMetrics && pMetrics->m_cxIcon > 0 && pMetrics->m_cyIcon > 0)
      return CSize(pMetrics->m_cxIcon, pMetrics->m_cyIcon);
    return CSize(32, 32);
  }
  // The bar's own answer: its small size while its buttons have a size of
  // their own, else the large size (its look's automatic one if asked).
  // The bar's GetButtonSize is never empty, so it cannot tell that.
  (void)pPaintManager;
  return pBar->GetLargeIconSize(bAutomatic);
}

BOOL IsTextBelowIcons(CKTPCommandBar* pBar) {
  if (!pBar) return FALSE;
  // 2 follows the owner's options, which carry no such switch yet.
  return pBar->m_bTextBelow == 0 || pBar->m_bTextBelow == 1 ? pBar->m_bTextBelow : FALSE;
}

// A DC passed in is used as it is and stays the caller's. For null, a memory DC compatible with
// the screen is made and belongs to this object. If that fails too, the pointer stays null, and
// TextExtent then answers zero.
CMeasureDC::CMeasureDC(CDC* pDC) : m_pDC(pDC) {
  if (!m_pDC && m_own.CreateCompatibleDC(nullptr)) m_pDC = &m_own;
}

CMeasureDC::~CMeasureDC() = default;

// Two separate things are tracked: the record of the known font, and the selection into the DC.
// The destructor undoes only what was really done. The font must outlive the scope, and nested
// scopes must end in reverse order.
CFontScope::CFontScope(CDC* pDC, CFont* pFont) {
  if (!pDC || !pDC->m_hDC || !pFont || !pFont->GetSafeHandle()) return;
  // The font is known to be in the DC for the scope: captions measured in
  // it may be kept by their font without asking the DC again.
  KnownMeasureFont& known = CurrentKnownMeasureFont();
  // The earlier record is saved because scopes nest: DrawToolBarControlCaptionBelow opens one
  // inside the scope of DrawToolBarControl, and the outer font must be known again afterwards.
  m_hKnownDC = known.hDC;
  m_hKnownFont = known.hFont;
  m_bKnown = TRUE;
  known.hDC = pDC->m_hDC;
  known.hFont = static_cast<HFONT>(pFont->GetSafeHandle());
  // Selecting a font makes the system find it for the DC again; a bar
  // measures its controls in its own font, mostly the one asked for here.
  if (::GetCurrentObject(pDC->m_hDC, OBJ_FONT) == pFont->GetSafeHandle()) return;
  // These two are set only when a font was really selected. They stay empty when the DC already
  // had it, and the destructor then leaves the DC alone.
  m_hDC = pDC->m_hDC;
  m_hOld = ::SelectObject(m_hDC, pFont->GetSafeHandle());
}

CFontScope::~CFontScope() {
  if (m_hDC && m_hOld) ::SelectObject(m_hDC, m_hOld);
  if (m_bKnown) {
    KnownMeasureFont& known = CurrentKnownMeasureFont();
    known.hDC = m_hKnownDC;
    known.hFont = m_hKnownFont;
  }
}

}  // namespace ktp_paint_detail

namespace {

// Text colour and background mode for the scope of one control's drawing.
class CTextScope {
 public:
  // A null DC, or one without a handle, makes the whole scope do nothing, which is how a measuring
  // pass uses it. In between, the drawing code may set the text colour freely, since the first
  // colour comes back at the end. Transparent mode keeps captions from painting a box over the
  // background.
  explicit CTextScope(CDC* pDC) : m_pDC(pDC && pDC->m_hDC ? pDC : nullptr) {
    if (!m_pDC) return;
    m_clrText = m_pDC->GetTextColor();
    m_nBkMode = m_pDC->SetBkMode(TRANSPARENT);
  }
  ~CTextScope() {
    if (!m_pDC) return;
    m_pDC->SetTextColor(m_clrText);
    m_pDC->SetBkMode(m_nBkMode);
  }
  CTextScope(const CTextScope&) = delete;
  CTextScope& operator=(const CTextScope&) = delete;

 private:
  CDC* m_pDC;
  COLORREF m_clrText = 0;
  int m_nBkMode = OPAQUE;
};

// The paint manager's setting comes first: -1 leaves the choice to the bar, and any other value
// forces the cues on or off. A control without a bar shows them.
BOOL ShowsKeyboardCues(CKTPPaintManager* pPaintManager, CKTPControl* pControl) {
  if (pPaintManager->m_nShowKeyboardCues != -1) return pPaintManager->m_nShowKeyboardCues != 0;
  CKTPCommandBar* pBar = ParentBar(pControl);
  return pBar ? pBar->ShowsKeyboardCues() : TRUE;
}

BOOL IsVectorImage(CKTPImageManagerIcon* pImage) {
  return pImage && pImage->GetKind() == CKTPImageManagerIcon::kindVector;
}

}  // namespace

// ---------------------------------------------------------------------------
// The dispatcher.

CSize CKTPPaintManager::DrawControl(CDC* pDC, CKTPControl* pControl, BOOL bDraw) {
  if (!pControl) return CSize(0, 0);
  // The kind alone proves nothing about the class (SetType takes any kind):
  // a field is drawn as one only when the control is of the field's class,
  // anything else as the button it is.
  switch (pControl->GetType()) {
    case ktpControlComboBox:
      if (auto* pComboBox = DYNAMIC_DOWNCAST(CKTPControlComboBox, pControl))
        return DrawComboBoxControl(pDC, pComboBox, bDraw);
      break;
    case ktpControlEdit:
      if (auto* pEdit = DYNAMIC_DOWNCAST(CKTPControlEdit, pControl)) return DrawEditControl(pDC, pEdit, bDraw);
      break;
    default:
      break;
  }
  // Fields have been handled above, so a combo box or edit inside a popup is still drawn as a
  // field. A control that only carries a field's kind, without its class, falls through to here
  // and is drawn as a button.
  if (BarType(pControl) == ktpBarTypePopup) return DrawPopupBarControl(pDC, pControl, bDraw);
  return DrawToolBarControl(pDC, pControl, bDraw);
}

// ---------------------------------------------------------------------------
// Captions.

void CKTPPaintManager::SplitCaption(const CString& strCaption, CString& strLine1, CString& strLine2) {
  strLine1 = strCaption;
  strLine2.Empty();
  // No space at all, or a first space at index 0, leaves the whole caption on line one, even if a
  // leading space is followed by others.
  const int nFirstSpace = strCaption.Find(L' ');
  if (nFirstSpace <= 0) return;
  // The search starts at the middle so that the two lines come out about equally long. "Paste
  // Special" has 13 characters, so b is 6: indexes 6 and 7 fail, then 5 is the space, giving
  // "Paste" and "Special". The space itself is dropped.
  const int b = strCaption.GetLength() / 2;
  if (b < 2) return;
  // Outwards from the middle: b, b + 1, b - 1, b + 2, ... ending with 2 and 2b - 1.
  for (int k = 0; b - k >= 2; ++k) {
    for (const int i : {b - k, b + k + 1}) {
      if (strCaption[i] != L' ') continue;
      strLine1 = strCaption.Left(i);
      strLine2 = strCaption.Mid(i + 1);
      return;
    }
  }
}

void CKTPPaintManager::StripMnemonics(CString& strText) { CKTPDrawHelpers::StripMnemonics(strText); }

// Text on a composited area goes through a buffer that carries alpha, because plain GDI text
// leaves the alpha bytes at zero and would show as see-through there. Every other case, including
// a system without themes, ends in the plain DrawText at the bottom. Font and text colour are
// taken from the DC, so callers set them first.
void CKTPPaintManager::DrawTextComposited(CDC* pDC, const CString& strText, CRect rc, UINT nFormat,
                                          BOOL bComposited) {
  if (!pDC || !pDC->m_hDC) return;
  nFormat |= KTPGetDrawTextRtlFlags();
  if (bComposited) {
    CKTPWinThemeWrapper theme(TRUE);
    if (theme.IsAppThemed()) {
      // DrawThemeTextEx needs an open theme class even though the colour is given explicitly
      // below.
      theme.OpenThemeData(nullptr, L"GLOBALS");
      HDC hBuffer = nullptr;
      HPAINTBUFFER hPaint = theme.BeginBufferedPaint(pDC->m_hDC, &rc, BPBF_TOPDOWNDIB, nullptr, &hBuffer);
      // The buffer is copied back as a whole, so the pixels already on the target are brought into
      // it first; otherwise the text would wipe out the background. The buffer DC also starts with
      // a font of its own, so the target's font is selected for the drawing.
      if (hPaint && hBuffer) {
        ::BitBlt(hBuffer, rc.left, rc.top, rc.Width(), rc.Height(), pDC->m_hDC, rc.left, rc.top, SRCCOPY);
        const HGDIOBJ hOldFont = ::SelectObject(hBuffer, ::GetCurrentObject(pDC->m_hDC, OBJ_FONT));
        DTTOPTS options{};
        options.dwSize = sizeof(options);
        // crText is used only with DTT_TEXTCOLOR set, and DTT_COMPOSITED makes the call write
        // proper alpha for the text.
        options.dwFlags = DTT_TEXTCOLOR | DTT_COMPOSITED;
        options.crText = pDC->GetTextColor();
        theme.DrawThemeTextEx(hBuffer, 0, 0, strText, -1, nFormat, &rc, &options);
        ::SelectObject(hBuffer, hOldFont);
        // TRUE copies the buffer to the target. The old font is put back before this call because
        // the buffer DC must not be used after it.
        theme.EndBufferedPaint(hPaint, TRUE);
        return;
      }
      // Without a buffer the text is drawn plainly rather than lost.
      if (hPaint) theme.EndBufferedPaint(hPaint, FALSE);
    }
  }
  pDC->DrawText(strText, &rc, nFormat);
}

// The caption comes in two forms, with and without its mnemonic marks, and the keyboard cues
// decide which is drawn. The caller has already set the text colour in the DC; embossing changes
// it only for the highlight copy and then puts it back.
void CKTPPaintManager::DrawCaptionText(CDC* pDC, CKTPControl* pControl, const CString& strCaption,
                                       const CString& strStripped, CRect rc, BOOL bVertical, BOOL bCentre) {
  if (!pDC || !pDC->m_hDC || !pControl) return;
  const BOOL bEmboss = !DrawnEnabled(pControl) && m_bEmbossedDisabledText;
  const BOOL bCues = ShowsKeyboardCues(this, pControl);
  const UINT nCentre = bCentre ? DT_CENTER : 0;
  if (bVertical) {
    // DT_NOCLIP is needed because the rectangle begins where the text's right edge is to be, so
    // the turned glyphs fall outside it. Vertical text uses the stripped form, so mnemonics are
    // not underlined there.
    const UINT nFormat = DT_NOCLIP | DT_SINGLELINE | DT_NOPREFIX | nCentre;
    if (bEmboss) {
      const COLORREF clrOld = pDC->SetTextColor(GetIndexedColor(COLOR_BTNHIGHLIGHT));
      CRect rcEmboss = rc + CPoint(1, 1);
      pDC->DrawText(strStripped, &rcEmboss, nFormat);
      pDC->SetTextColor(clrOld);
    }
    pDC->DrawText(strStripped, &rc, nFormat);
    return;
  }
  if (bEmboss) {
    const COLORREF clrOld = pDC->SetTextColor(GetIndexedColor(COLOR_BTNHIGHLIGHT));
    // The highlight copy goes one pixel right and down and is drawn first, so the real text covers
    // all of it but the lit edge.
    CRect rcEmboss = rc + CPoint(1, 1);
    pDC->DrawText(strStripped, &rcEmboss, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | nCentre);
    pDC->SetTextColor(clrOld);
  }
  // With cues on, the marked caption is drawn without DT_NOPREFIX, which underlines the mnemonic.
  // With cues off, the stripped text goes with DT_NOPREFIX, so an ampersand left in it shows as a
  // character.
  if (bCues)
    DrawTextComposited(pDC, strCaption, rc, DT_SINGLELINE | DT_VCENTER | nCentre, pControl->HasDwmCompositedRect());
  else
    DrawTextComposited(pDC, strStripped, rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | nCentre,
                       pControl->HasDwmCompositedRect());
}

// The returned size is the same whether or not anything is drawn, and it does not depend on rc.
// For vertical text its sides are swapped: cx is the line height and cy the length along the bar.
CSize CKTPPaintManager::DrawControlCaption(CDC* pDC, CKTPControl* pControl, CRect rc, BOOL bDraw, BOOL bVertical,
                                           BOOL bCentre, BOOL bGlyph) {
  if (!pControl) return CSize(0, 0);
  CMeasureDC dc(pDC);
  const CString strCaption = pControl->GetCaption();
  CString strStripped = strCaption;
  StripMnemonics(strStripped);
  // An empty caption is measured as one space, so it still has the height of a line.
  const CSize szText = TextExtent(dc.Get(), strStripped.IsEmpty() ? CString(L" ") : strStripped);
  const int tw = szText.cx;
  const int th = szText.cy;
  // The length with a glyph is larger than the distance to the glyph's centre used below, which
  // leaves room for its far half. For a 40 pixel text without scaling it is 52, or 50 with wide
  // spacing.
  const int g = bGlyph ? tw + (m_bWideCaptionSpacing ? SX(10) : SX(2) + SX(10)) : tw;
  const CSize sz = bVertical ? CSize(th, g) : CSize(g, th);
  if (!bDraw || !pDC || !pDC->m_hDC) return sz;

  const BOOL bEnabled = DrawnEnabled(pControl);
  if (!bVertical) {
    const int nTotal = tw + (bGlyph ? SX(6) : 0);
    // Text and glyph are centred as one unit, so the text is then drawn from the left without
    // DT_CENTER. In a box from 0 to 100, a 40 pixel text with a glyph gives nTotal 46, the text
    // starts at 27 and the glyph's centre is at 73.
    if (bCentre) rc.left += (rc.Width() - nTotal) / 2;
    DrawCaptionText(pDC, pControl, strCaption, strStripped, rc, FALSE, FALSE);
    if (bGlyph)
      DrawPopupGlyph(pDC, pControl, CPoint(rc.left + nTotal, (rc.top + rc.bottom) / 2), pControl->GetSelected(),
                     pControl->GetPopuped(), bEnabled, FALSE);
  } else {
    const int nTotal = tw + (bGlyph ? SY(5) : 0);
    if (bCentre) rc.top += (rc.Height() - nTotal) / 2;
    // A vertical font runs down from its origin with its cell to the left
    // of it: the origin goes where the text's right edge is to be, so that
    // the text sits centred across the rectangle.
    CRect rcText = rc;
    // With a 16 pixel line in a box from 0 to 30, the origin is 30 - 7 = 23 and the text covers 7
    // to 23.
    rcText.left = rc.right - (rc.Width() - th) / 2;
    DrawCaptionText(pDC, pControl, strCaption, strStripped, rcText, TRUE, FALSE);
    if (bGlyph)
      DrawPopupGlyph(pDC, pControl, CPoint((rc.left + rc.right) / 2, rc.top + nTotal - 1), pControl->GetSelected(),
                     pControl->GetPopuped(), bEnabled, TRUE);
  }
  return sz;
}

// A size comes back only from a measuring call; after drawing the result is zero. A caller that
// needs both has to measure first, as DrawLargeToolBarButton does.
CSize CKTPPaintManager::DrawTwoLineCaption(CDC* pDC, CKTPControl* pControl, CRect rc, BOOL bDraw, BOOL bVertical,
                                           BOOL bGlyph) {
  if (!pControl) return CSize(0, 0);
  CMeasureDC dc(pDC);
  const CString strCaption = pControl->GetCaption();
  CString strLine1, strLine2;
  if (m_bSplitTwoLineCaptions)
    SplitCaption(strCaption, strLine1, strLine2);
  else
    strLine1 = strCaption;
  CString strStripped1 = strLine1, strStripped2 = strLine2;
  StripMnemonics(strStripped1);
  StripMnemonics(strStripped2);
  // The glyph's room counts as part of line two, even when that line is empty. A caption that fits
  // on one line is therefore still at least as wide as the glyph's room.
  const int g = bGlyph ? SX(10) : 0;
  const BOOL bEmpty = strCaption.IsEmpty();
  const CSize sz1 = TextExtent(dc.Get(), bEmpty ? CString(L" ") : strStripped1);
  const CSize sz2 = TextExtent(dc.Get(), bEmpty ? CString(L" ") : strStripped2);
  const int w1 = sz1.cx;
  const int h1 = sz1.cy;
  const int w2 = sz2.cx + g;

  // The height is always twice that of line one, so buttons with one-line and two-line captions on
  // the same bar keep their images at the same height.
  if (!bDraw || !pDC || !pDC->m_hDC)
    return bVertical ? CSize(SX(24), std::max(w1, w2)) : CSize(std::max(w1, w2), 2 * h1);

  const BOOL bEnabled = DrawnEnabled(pControl);
  if (!bVertical) {
    // Line one has the upper half and line two the lower. Line one is then moved down 2 scaled
    // pixels, which brings the two closer together.
    const int m = (rc.top + rc.bottom) / 2;
    CRect rc1(rc.left, rc.top, rc.right, m + 1);
    rc1.OffsetRect(0, SY(2));
    DrawCaptionText(pDC, pControl, strLine1, strStripped1, rc1, FALSE, TRUE);
    // Line two and the glyph are centred together. In a box 60 wide, a 30 pixel text plus 10 for
    // the glyph gives w2 = 40 and x2 = 10; the glyph's centre at 10 + 40 - 5 = 45 is the middle of
    // its 10 pixels.
    const int x2 = rc.left + (rc.Width() - w2) / 2;
    if (!strStripped2.IsEmpty())
      DrawCaptionText(pDC, pControl, strLine2, strStripped2, CRect(x2, m, rc.right, rc.bottom), FALSE, FALSE);
    if (bGlyph) {
      // With no second line the glyph stands alone in the middle of the button, a little lower
      // than it would beside text.
      const CPoint pt = strStripped2.IsEmpty() ? CPoint((rc.left + rc.right) / 2 - 1, (m + rc.bottom) / 2 + SY(5))
                                               : CPoint(x2 + w2 - SX(5), (m + rc.bottom) / 2);
      DrawPopupGlyph(pDC, pControl, pt, pControl->GetSelected(), pControl->GetPopuped(), bEnabled, FALSE);
    }
    return CSize(0, 0);
  }

  // Vertical: line one in the right column, line two in the left one.
  const int c = (rc.left + rc.right) / 2;
  // The left edge given here is the text's right edge, as the vertical font needs. For a box from
  // 0 to 40 and a line height of 14, c is 20 and the edge is 39 - 3 = 36, so line one covers 22 to
  // 36 in the right-hand column.
  const CRect rc1((rc.right - 1) - (rc.right - c - h1) / 2, rc.top + (1 + rc.Height() - w1) / 2, rc.right - 1,
                  rc.bottom);
  DrawCaptionText(pDC, pControl, strLine1, strStripped1, rc1, TRUE, FALSE);
  const int h2 = sz2.cy;
  // Line two is centred along the bar together with the glyph's room, which follows the text
  // downwards.
  const int t2 = rc.top + (1 + rc.Height() - w2) / 2;
  if (!strStripped2.IsEmpty())
    DrawCaptionText(pDC, pControl, strLine2, strStripped2, CRect((c + 1) - (c - rc.left + 1 - h2) / 2, t2, c + 1, rc.bottom),
                    TRUE, FALSE);
  if (bGlyph)
    DrawPopupGlyph(pDC, pControl, CPoint((rc.left + 1 + c + 1) / 2 - 2, t2 + w2 - SY(5)), pControl->GetSelected(),
                   pControl->GetPopuped(), bEnabled, TRUE);
  return CSize(0, 0);
}

// szCell is the room the image takes up, and a caption without an image is centred instead of
// following it. With a 22 by 22 cell, a 40 by 13 caption and normal spacing, the result is 22 + 40
// + 3 = 65 wide and max(22, 19) = 22 high. Without the image the width is 40 + 8 = 48.
CSize CKTPPaintManager::GetButtonSizeWithCaption(CDC* pDC, CKTPControl* pControl, CRect rc, BOOL bDraw, BOOL bGlyph,
                                                 CSize szCell, BOOL bHasImage) {
  if (!pControl) return CSize(0, 0);
  const int cx = szCell.cx;
  const int cy = szCell.cy;
  if (GetTextOrientation(pControl) != 1) {
    // rc is this method's own copy, so moving its edge past the image shifts the caption without
    // touching the caller's box.
    if (bHasImage) rc.left += m_bWideCaptionSpacing ? cx : cx - 1;
    const CSize szCaption = DrawControlCaption(pDC, pControl, rc, bDraw, FALSE, !bHasImage, bGlyph);
    const int nHeight = std::max(cy, static_cast<int>(szCaption.cy) + SY(6));
    const int nWidth =
        bHasImage ? cx + szCaption.cx + (m_bWideCaptionSpacing ? SX(4) : SX(3)) : szCaption.cx + SX(8);
    return CSize(nWidth, nHeight);
  }
  // Vertical text: the cell's height is the image's length along the bar.
  if (bHasImage) rc.top += cy;
  const CSize szCaption = DrawControlCaption(pDC, pControl, rc, bDraw, TRUE, !bHasImage, bGlyph);
  const int nHeight = bHasImage ? SY(3) + szCaption.cy + cy : szCaption.cy + SY(8);
  const int nWidth = std::max(cx, static_cast<int>(szCaption.cx) + SX(6));
  return CSize(nWidth, nHeight);
}

// ---------------------------------------------------------------------------
// Icon sizes.

CSize CKTPPaintManager::FitImageSize(CKTPImageManagerIcon* pImage, int cxMax, int cyMax) {
  // The image is scaled to fill the box while keeping its proportions, so a small one is enlarged.
  // An image that is missing or has no size takes the whole box.
  const int w = pImage ? pImage->GetWidth() : 0;
  const int h = pImage ? pImage->GetHeight() : 0;
  if (w <= 0 || h <= 0) return CSize(cxMax, cyMax);
  const int sw = Dpi()->ScaleX(w);
  const int sh = Dpi()->ScaleY(h);
  if (sw <= 0 || sh <= 0) return CSize(cxMax, cyMax);
  // f is the height that goes with the full width. A 32 by 16 image in a 20 by 20 box gives f = 10
  // and so 20 by 10. For 16 by 32, f is 40, too tall, so the width is worked out from the height
  // instead: 10 by 20.
  const int f = ::MulDiv(cxMax, sh, sw);
  // One pixel of overshoot is accepted, so a square image in a box 20 wide and 19 high stays
  // square at 20 by 20.
  if (cyMax + 1 >= f) return CSize(cxMax, f);
  return CSize(::MulDiv(cyMax, sw, sh), cyMax);
}

// Three rules apply in turn. Vector images take the asked size, or the box if none was asked. With
// icon scaling on, the asked size is scaled and held inside the margins. Otherwise an image keeps
// its own pixels, unless it is too large for the box.
CSize CKTPPaintManager::AdjustIconSizeWithMargins(CKTPImageManagerIcon* pImage, int cx, int cy, int nDpiOwner,
                                                  int cxBox, int cyBox, int mx, int my) {
  if (!pImage) return CSize(cx, cy);
  if (IsVectorImage(pImage)) return cx && cy ? CSize(cx, cy) : CSize(cxBox, cyBox);
  if (nDpiOwner) {
    return FitImageSize(pImage, std::min(cxBox - 2 * mx, Dpi()->ScaleX(cx)), std::min(cyBox - 2 * my, Dpi()->ScaleY(cy)));
  }
  const int w = pImage->GetWidth();
  const int h = pImage->GetHeight();
  // Without scaling and with margins of 2, a 16 by 16 image in a 22 by 22 box stays as it is,
  // while a 24 by 24 one is shrunk to 18 by 18.
  if (w + 2 * mx >= cxBox || h + 2 * my >= cyBox) return FitImageSize(pImage, cxBox - 2 * mx, cyBox - 2 * my);
  return CSize(w, h);
}

CSize CKTPPaintManager::AdjustIconSize(CKTPImageManagerIcon* pImage, int cx, int cy, CKTPControl* pControl,
                                       int cxBox, int cyBox) {
  // An edit control's field image sits flush in its box; every other image
  // keeps two pixels of margin.
  const int m = pControl && pControl->GetType() == ktpControlEdit ? 0 : 2;
  return AdjustIconSizeWithMargins(pImage, cx, cy, GetControlDpi(ParentBar(pControl)), cxBox, cyBox, SX(m), SY(m));
}

CSize CKTPPaintManager::GetAutoIconSize(BOOL bLarge) {
  if (m_bAutoResizeIcons) {
    // Sizes are rounded down to a multiple of 8, with 16 as the least. A base height of 22 gives a
    // = 18, so small icons are 16 and large ones 32; a base height of 30 gives 24 and 48.
    const int a = std::max(GetBaseControlHeight(), 18) - 4;
    const int d = std::max((bLarge ? 2 * a : a) / 8, 2);
    return CSize(8 * d, 8 * d);
  }
  KTP_SYSTEM_METRICS* pMetrics = KTPSystemMetrics();
  if (!pMetrics) return bLarge ? CSize(32, 32) : CSize(16, 16);
  return bLarge ? CSize(pMetrics->m_cxIcon, pMetrics->m_cyIcon) : CSize(pMetrics->m_cxSmallIcon, pMetrics->m_cySmallIcon);
}

// Width means the length along the bar, so on a vertical bar the two settings change places. Each
// is used only if it is above zero, so a control may fix one side and leave the other as measured.
CSize CKTPPaintManager::GetControlCustomSize(CKTPControl* pControl, int cx, int cy, BOOL bVertical) {
  if (!pControl) return CSize(cx, cy);
  const int nWidth = pControl->GetWidth();
  const int nHeight = pControl->GetHeight();
  if (!bVertical) return CSize(nWidth > 0 ? nWidth : cx, nHeight > 0 ? nHeight : cy);
  return CSize(nHeight > 0 ? nHeight : cx, nWidth > 0 ? nWidth : cy);
}

int CKTPPaintManager::GetMinimumControlHeight() { return std::max(GetBaseControlHeight(), 18); }

BOOL CKTPPaintManager::IsApplicationFlag2Set() {
  CKTPApplication* pApplication = CKTPApplication::GetIfAlive();
  if (!pApplication) return FALSE;
  const VARIANT& value = pApplication->GetAmbientProperty(2);
  // The property may arrive as a Boolean or as an integer of any width, so it is read by its type.
  // Signed and unsigned kinds share a case, since testing for nonzero gives the same answer for
  // both. Other types, including an empty value, count as not set.
  switch (value.vt) {
    case VT_BOOL:
      return value.boolVal != VARIANT_FALSE;
    case VT_I1:
    case VT_UI1:
      return value.bVal != 0;
    case VT_I2:
    case VT_UI2:
      return value.iVal != 0;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
      return value.lVal != 0;
    case VT_I8:
    case VT_UI8:
      return value.llVal != 0;
    default:
      return FALSE;
  }
}

int CKTPPaintManager::GetControlDpi(CKTPCommandBar* pBar) {
  // The owner holds no DPI settings of its own yet: the process-wide
  // helper's setting applies to every bar.
  return GetBarDpi(pBar ? pBar->GetCommandBars() : nullptr);
}

// The result is a yes-or-no flag, not a DPI value: AdjustIconSizeWithMargins only tests whether it
// is nonzero.
int CKTPPaintManager::GetBarDpi(CKTPCommandBars* /*pCommandBars*/) { return KTPDpiHelper()->IsIconScaling() ? 1 : 0; }

// ---------------------------------------------------------------------------
// Tool-bar controls.

// What the parts of one tool-bar control's measuring and drawing share.
struct CKTPPaintManager::CToolBarControlParts {
  CDC* pDC = nullptr;         // null while only measuring
  CDC* pMeasureDC = nullptr;  // the control's font selected
  CKTPControl* pControl = nullptr;
  CKTPCommandBar* pBar = nullptr;
  int nBarType = ktpBarTypeNormal;
  int nType = 0;
  int nStyle = 0;
  CRect r;     // the control's box; empty while only measuring
  BOOL v = FALSE;  // vertical text
  CSize i;     // the icon size asked for
  int w = 0;   // the button's box without a caption
  int h = 0;
  CKTPImageManagerIcon* pImage = nullptr;
  CSize szImage;
  int nSelected = 0;
  int nPressed = 0;
  BOOL bEnabled = FALSE;
  int nChecked = 0;
  BOOL bPopuped = FALSE;
  BOOL bCaption = FALSE;
};

// The parts are filled in a fixed order: identity and box, then sizes, the image, and the states.
// The background is drawn next, and one of four layouts takes over. Each layout measures in both
// modes and returns the size, and draws only when c.pDC is set.
CSize CKTPPaintManager::DrawToolBarControl(CDC* pDC, CKTPControl* pControl, BOOL bDraw) {
  if (!pControl) return CSize(0, 0);
  CMeasureDC measure(pDC);
  CDC* pMeasureDC = measure.Get();
  // From here on bDraw also means that there is a DC to draw on, so the later steps need only one
  // test.
  bDraw = bDraw && pDC && pDC->m_hDC;
  // When a DC is passed in, the measuring DC is that same DC, so this one selection serves both
  // measuring and drawing. The scope is declared after the DC holder and so ends first, while the
  // DC still exists.
  CFontScope font(pMeasureDC, GetControlFont(pControl));
  CTextScope text(bDraw ? pDC : nullptr);

  CToolBarControlParts c;
  c.pDC = bDraw ? pDC : nullptr;
  c.pMeasureDC = pMeasureDC;
  c.pControl = pControl;
  c.pBar = ParentBar(pControl);
  c.nBarType = BarType(pControl);
  c.nType = pControl->GetType();
  c.nStyle = pControl->GetStyle();
  c.r = bDraw ? pControl->GetRect() : CRect(0, 0, 0, 0);
  c.v = GetTextOrientation(pControl) == 1;
  // This has to run before the image is fetched: the image is asked for by the icon width, and
  // fitted into the box, that are worked out here.
  MeasureToolBarButton(c);

  // The image.
  const BOOL bWantsImage = c.nStyle == ktpButtonIconAndCaptionBelow || c.nStyle == ktpButtonIcon ||
                           c.nStyle == ktpButtonIconAndCaption ||
                           (c.nStyle == ktpButtonAutomatic && c.nType != ktpControlPopup);
  // A popup with the automatic style shows no image, while other kinds with that style do.
  c.pImage = bWantsImage ? pControl->GetImage(c.i.cx) : nullptr;
  c.szImage = CSize(0, 0);
  if (c.pImage)
    c.szImage = IsVectorImage(c.pImage) ? (c.i.cx && c.i.cy ? c.i : CSize(c.w, c.h))
                                        : AdjustIconSize(c.pImage, c.i.cx, c.i.cy, pControl, c.w, c.h);

  // States.
  c.nSelected = pControl->GetSelected();
  c.nPressed = pControl->GetPressed();
  c.bEnabled = DrawnEnabled(pControl);
  c.nChecked = pControl->GetChecked();
  c.bPopuped = pControl->GetPopuped();
  c.bCaption = pControl->IsCaptionVisible();

  // Check boxes and radio buttons get no state background here, and their layout sets the text
  // colour itself.
  if (bDraw && c.nType != ktpControlCheckBox && c.nType != ktpControlRadioButton) {
    if (c.nType == ktpControlSplitButtonPopup)
      DrawSplitButtonBackground(pDC, pControl, c.r);
    else
      DrawControlBackground(pDC, pControl);
    pDC->SetTextColor(GetControlTextColor(pControl));
  }

  // The order of these tests decides when more than one fits. A large style wins over the
  // control's kind, and captions go below only when there is an image for them to go under.
  if (c.nStyle == ktpButtonIconAndCaptionBelow) return DrawLargeToolBarButton(c);
  if (c.pImage && IsTextBelowIcons(c.pBar)) return DrawToolBarControlCaptionBelow(c);
  if (c.nType == ktpControlCheckBox || c.nType == ktpControlRadioButton) return DrawToolBarCheckMarkControl(c);
  return DrawToolBarControlBeside(c);
}

// Fills in the icon size and the box the button would have without a caption; the layouts widen it
// for the caption later.
void CKTPPaintManager::MeasureToolBarButton(CToolBarControlParts& c) {
  c.i = c.nStyle == ktpButtonIconAndCaptionBelow && c.nBarType != ktpBarTypePopup
            ? BarLargeIconSize(this, c.pBar, m_bAutoResizeIcons)
            : ControlIconSize(c.pControl);
  if (c.nStyle == ktpButtonIconAndCaptionBelow) {
    const int nBase = GetBaseControlHeight();
    // A large button is three text rows high and at least 42 scaled pixels wide. A base height of
    // 22 gives 66 high and max(40, 42) = 42 wide; 30 gives 90 and 56.
    c.h = nBase >= 1 ? 3 * nBase : GetSplitDropDownHeight() + SY(7) + c.i.cy;
    c.w = std::max(2 * std::max(nBase, 18) - SX(4), SX(42));
    return;
  }
  CSize szButton = BarButtonSize(c.pBar);
  // The control's own button size counts only while the bar has none; a size set on the bar keeps
  // its buttons alike.
  if (c.pBar && (c.pBar->GetButtonSize().cx <= 0 || c.pBar->GetButtonSize().cy <= 0)) {
    const CSize szOwn = c.pControl->GetButtonSize();
    if (szOwn.cx > 0 && szOwn.cy > 0) szButton = szOwn;
  }
  c.w = szButton.cx;
  c.h = szButton.cy;
  // On a vertical bar the control's width setting runs down the bar, so the two are swapped before
  // they replace the box's sides.
  const int nWidth = c.v ? c.pControl->GetHeight() : c.pControl->GetWidth();
  const int nHeight = c.v ? c.pControl->GetWidth() : c.pControl->GetHeight();
  if (nWidth > 0) c.w = nWidth;
  if (nHeight > 0) c.h = nHeight;
}

void CKTPPaintManager::DrawToolBarControlImage(const CToolBarControlParts& c, CPoint pt) {
  CDC* pDC = c.pDC;
  if (!pDC || !c.pImage) return;
  if (IsVectorImage(c.pImage) && m_bMirrorVectorImages && CKTPDrawHelpers::IsContextRTL(pDC) && c.pBar) {
    // Vector images keep their drawing direction in a mirrored DC.
    CRect rcClient;
    if (c.pBar->GetSafeHwnd()) c.pBar->GetClientRect(&rcClient);
    // With mirroring switched off, x counts from the other side and has to be converted. In a
    // client area 200 wide, a 16 pixel image meant for x = 10 goes to 200 - 10 - 16 = 174. The old
    // layout is put back so that the caption is still mirrored.
    const DWORD dwLayout = pDC->SetLayout(0);
    DrawControlImage(pDC, CPoint(rcClient.Width() - pt.x - c.szImage.cx, pt.y), c.szImage, c.pImage, c.nSelected,
                     c.nPressed, c.bEnabled, c.nChecked, c.bPopuped, TRUE);
    pDC->SetLayout(dwLayout);
    return;
  }
  DrawControlImage(pDC, pt, c.szImage, c.pImage, c.nSelected, c.nPressed, c.bEnabled, c.nChecked, c.bPopuped, TRUE);
}

// Large buttons: the image above a one- or two-line caption.
CSize CKTPPaintManager::DrawLargeToolBarButton(const CToolBarControlParts& c) {
  const CRect& r = c.r;
  const BOOL v = c.v;
  const int h2 = GetSplitDropDownHeight();
  const BOOL bGlyph = c.pControl->GetCommandBar() != nullptr;
  // The caption is measured before anything is placed, because its height decides where the
  // caption band begins.
  const CSize szCaption = DrawTwoLineCaption(c.pMeasureDC, c.pControl, r, FALSE, v, bGlyph);
  if (c.pDC) {
    if (v)
      DrawToolBarControlImage(c, CPoint(r.left + SX(3) + h2, (r.top + r.bottom - c.szImage.cy) / 2));
    else
      DrawToolBarControlImage(c, CPoint((r.left + r.right) / 2 - c.szImage.cx / 2, r.top + SY(2)));
    // In the horizontal layout the band ends one pixel above the button's bottom edge. In the
    // vertical layout it is the left strip, as wide as the split drop-down is high, with the image
    // to its right.
    const CRect rcCaption = v ? CRect(r.left, r.top, r.left + h2, r.bottom)
                              : CRect(r.left, r.bottom - 1 - szCaption.cy, r.right, r.bottom - 1);
    DrawTwoLineCaption(c.pDC, c.pControl, rcCaption, TRUE, v, bGlyph);
  }
  // Only the side along the text grows with the caption; the other keeps the box's size, so large
  // buttons on one bar line up.
  const CSize sz = v ? CSize(c.w, std::max(c.h, static_cast<int>(szCaption.cy) + SY(6)))
                     : CSize(std::max(c.w, static_cast<int>(szCaption.cx) + SX(5)), c.h);
  return GetControlCustomSize(c.pControl, sz.cx, sz.cy, v);
}

// Bars with captions below their icons.
CSize CKTPPaintManager::DrawToolBarControlCaptionBelow(const CToolBarControlParts& c) {
  // Captions below icons run horizontally even on a vertical bar, so a horizontal font replaces
  // the one chosen for the control. It stays selected for both the measuring and the drawing
  // below.
  CFontScope below(c.pMeasureDC, c.pControl->IsDefaultItem() ? GetRegularBoldFont() : GetRegularFont());
  const BOOL bGlyph = c.nType == ktpControlPopup;
  const CSize szCaption = DrawControlCaption(c.pMeasureDC, c.pControl, CRect(0, 0, 0, 0), FALSE, FALSE, TRUE, bGlyph);
  if (c.pDC) {
    CRect rc = c.r;
    // The image and caption of a split button are centred in what is left beside its drop-down
    // part.
    if (c.nType == ktpControlSplitButtonPopup) rc.right -= m_nSplitButtonDropDownWidth;
    DrawToolBarControlImage(c, CPoint((rc.left + rc.right) / 2 - c.szImage.cx / 2, rc.top + SY(4)));
    DrawControlCaption(c.pDC, c.pControl, CRect(rc.left, rc.top + SY(4) + c.szImage.cy, rc.right, rc.bottom), TRUE,
                       FALSE, TRUE, bGlyph);
  }
  int cx = std::max(c.w, static_cast<int>(szCaption.cx) + SX(10));
  if (c.nType == ktpControlSplitButtonPopup) cx += SX(11);
  const int cy = c.h + szCaption.cy;
  // The button is made at least as wide as it is high. With a 22 by 22 box and a 20 by 13 caption,
  // the width is first 30 and the height 35, so the result is 35 by 35.
  cx = std::max(cx, cy);
  return GetControlCustomSize(c.pControl, cx, cy, c.v);
}

// Check boxes and radio buttons: the mark, then the caption.
CSize CKTPPaintManager::DrawToolBarCheckMarkControl(const CToolBarControlParts& c) {
  CDC* pDC = c.pDC;
  const CRect& r = c.r;
  const BOOL v = c.v;
  // The mark is measured with an empty rectangle first, since its size is needed both for the
  // total and for centring it in the box.
  const CSize m = c.nType == ktpControlCheckBox
                      ? DrawCheckBoxControlMark(c.pMeasureDC, c.pControl, CRect(0, 0, 0, 0), FALSE)
                      : DrawRadioButtonMark(c.pMeasureDC, CRect(0, 0, 0, 0), FALSE, c.nSelected, c.nPressed,
                                            c.nChecked, c.bEnabled);
  const CSize szCaption = GetButtonSizeWithCaption(c.pMeasureDC, c.pControl, CRect(0, 0, 0, 0), FALSE, FALSE,
                                                   CSize(c.w, c.h), FALSE);
  CSize sz = v ? CSize(szCaption.cx, szCaption.cy + SY(5) + m.cy) : CSize(szCaption.cx + SX(5) + m.cx, szCaption.cy);
  sz = GetControlCustomSize(c.pControl, sz.cx, sz.cy, v);
  if (pDC) {
    // DrawToolBarControl leaves the colour unset for these two kinds, so it is set here before the
    // caption is drawn.
    pDC->SetTextColor(GetControlTextColor(c.pControl));
    CRect rc = r;
    const CRect rcMark = v ? CRect(CPoint((r.left + r.right) / 2 - m.cx / 2, r.top + SY(3)), m)
                           : CRect(CPoint(r.left + SX(3), (r.top + r.bottom - m.cy) / 2), m);
    if (c.nType == ktpControlCheckBox)
      DrawCheckBoxControlMark(pDC, c.pControl, rcMark, TRUE);
    else
      DrawRadioButtonMark(pDC, rcMark, TRUE, c.nSelected, c.nPressed, c.nChecked, c.bEnabled);
    // rc now leaves out the mark, so both the caption and the focus frame cover only the rest of
    // the control.
    if (v)
      rc.top += m.cy + SY(5);
    else
      rc.left += m.cx + SX(5);
    GetButtonSizeWithCaption(pDC, c.pControl, rc, TRUE, FALSE, CSize(c.w, c.h), FALSE);
    // The selected state is a number, not a plain flag: the values 2 and 3 also call for the focus
    // frame.
    if (c.nSelected == 2 || c.nSelected == 3) {
      pDC->SetTextColor(GetIndexedColor(COLOR_BTNTEXT));
      // DrawFocusRect takes its pattern from the DC's text and background colours, so both are set
      // for it. The background colour is put back here by hand because CTextScope restores only
      // the text colour and the background mode.
      const COLORREF clrBack = pDC->SetBkColor(GetIndexedColor(COLOR_3DFACE));
      pDC->DrawFocusRect(&rc);
      pDC->SetBkColor(clrBack);
    }
  }
  return sz;
}

// Other controls: the image, then the caption beside it in the text's direction.
CSize CKTPPaintManager::DrawToolBarControlBeside(const CToolBarControlParts& c) {
  CDC* pDC = c.pDC;
  CDC* pMeasureDC = c.pMeasureDC;
  CKTPControl* pControl = c.pControl;
  const CRect& r = c.r;
  const BOOL v = c.v;
  const int w = c.w;
  const int h = c.h;
  const BOOL bImage = c.pImage != nullptr;
  if (bImage && pDC) {
    CPoint pt = v ? CPoint((r.left + r.right - c.szImage.cx) / 2, r.top + SY(3))
                  : CPoint(r.left + SX(3), (r.top + r.bottom - c.szImage.cy) / 2);
    // A button without a caption has nothing beside the image, so the image is centred in the
    // whole box instead of standing at its start.
    if ((c.nType == ktpControlButton || c.nType == ktpControlButtonPopup) && !c.bCaption)
      pt = CPoint((r.left + r.right - c.szImage.cx) / 2, (r.top + r.bottom - c.szImage.cy) / 2);
    DrawToolBarControlImage(c, pt);
  }
  // The image's cell, along the text: the image with 3 pixels on each side.
  const CSize szCell =
      v ? CSize(h, bImage ? c.szImage.cy + SY(6) : SY(18)) : CSize(bImage ? c.szImage.cx + SX(6) : SX(18), h);

  CSize sz(0, 0);
  switch (c.nType) {
    case ktpControlButton:
    case ktpControlButtonPopup:
    case ktpControlLabel:
    case ktpControlGallery:
      if (!c.bCaption) {
        sz = CSize(w, h);
      } else {
        // Measured and drawn with the same rectangle, cell and flags, so the size returned matches
        // what was painted.
        sz = GetButtonSizeWithCaption(pMeasureDC, pControl, r, FALSE, FALSE, szCell, bImage);
        if (pDC) GetButtonSizeWithCaption(pDC, pControl, r, TRUE, FALSE, szCell, bImage);
      }
      break;

    case ktpControlPopup:
      if (bImage) {
        if (!c.bCaption) {
          if (pDC)
            DrawPopupGlyph(pDC, pControl, CPoint(r.right - SX(7), (r.top + r.bottom) / 2), c.nSelected, c.bPopuped,
                           c.bEnabled, v);
          // The width is taken from the box's height, which makes the image part square, with 7
          // scaled pixels added for the glyph.
          sz = CSize(h + SX(7), h);
        } else {
          const BOOL bGlyph = c.nBarType != ktpBarTypeMenuBar;
          sz = GetButtonSizeWithCaption(pMeasureDC, pControl, r, FALSE, bGlyph, szCell, TRUE);
          if (pDC) GetButtonSizeWithCaption(pDC, pControl, r, TRUE, bGlyph, szCell, TRUE);
        }
      } else {
        // Room for the drop-down glyph is kept on the menu bar too, where
        // the glyph is not drawn.
        const CSize szCaption = DrawControlCaption(pMeasureDC, pControl, r, FALSE, v, TRUE, TRUE);
        if (pDC) DrawControlCaption(pDC, pControl, r, TRUE, v, TRUE, c.nBarType != ktpBarTypeMenuBar);
        sz = pControl->GetID() == KTP_ID_TOOLBAR_CUSTOMIZELIST ? CSize(szCaption.cx + SX(14), szCaption.cy + SY(10))
                                                               : CSize(szCaption.cx + SX(6), szCaption.cy + SY(6));
      }
      break;

    case ktpControlSplitButtonPopup: {
      const CSize szSplitCell = bImage ? szCell : CSize(SX(18), SY(18));
      if (c.bCaption) {
        CRect rc = r;
        // The caption is laid out in the box without the drop-down part, whose width is added back
        // to the total below.
        rc.right -= m_nSplitButtonDropDownWidth;
        sz = GetButtonSizeWithCaption(pMeasureDC, pControl, rc, FALSE, FALSE, szSplitCell, bImage);
        if (pDC) GetButtonSizeWithCaption(pDC, pControl, rc, TRUE, FALSE, szSplitCell, bImage);
        sz.cx += m_nSplitButtonDropDownWidth;
      } else {
        sz = CSize(w + m_nSplitButtonDropDownWidth, h);
      }
      break;
    }

    default:
      // Other kinds have no size of their own here, but a width or height set on the control still
      // applies through the last call.
      sz = CSize(0, 0);
      break;
  }
  return GetControlCustomSize(pControl, sz.cx, sz.cy, v);
}

// ---------------------------------------------------------------------------
// Backgrounds, text colours and split parts.

void CKTPPaintManager::DrawControlBackground(CDC* pDC, CKTPControl* pControl) {
  if (!pControl) return;
  // A control of a ribbon group whose controls are joined gets its piece of
  // the joined background from the ribbon's painter, and nothing more.
  const KTPRibbonPainterEntries& ribbon = KTPRibbonPainter();
  // The ribbon's painter is asked first, then the look's own override; the first one that reports
  // having drawn ends the work, so the state background never lies on top of theirs. The entry may
  // be null, hence the test.
  if (ribbon.pfnDrawControlGroupEntry && ribbon.pfnDrawControlGroupEntry(this, pDC, pControl)) return;
  if (DrawControlBackgroundOverride(pDC, pControl)) return;
  DrawStateBackground(pDC, pControl->GetRect(), pControl->GetSelected(), pControl->GetPressed(),
                      pControl->GetEnabled(), pControl->GetChecked(), pControl->GetPopuped(), BarType(pControl),
                      BarPosition(pControl));
}

COLORREF CKTPPaintManager::GetControlTextColor(CKTPControl* pControl) {
  if (!pControl) return GetIndexedColor(COLOR_BTNTEXT);
  const int nType = pControl->GetType();
  BOOL bEnabled = pControl->GetEnabled();
  if (nType == ktpControlSplitButtonPopup) {
    // The value that means disabled depends on where the caption lies. On a large split button the
    // caption is in the drop-down part, so 4 greys it; in the other styles it is in the command
    // part, so 5 does.
    const int nDisabled = pControl->GetStyle() == ktpButtonIconAndCaptionBelow ? 4 : 5;
    if (bEnabled == nDisabled) bEnabled = FALSE;
  }
  // Outside popups these two kinds have no state background behind them, so selection, pressing
  // and checking do not change their caption's colour.
  if ((nType == ktpControlCheckBox || nType == ktpControlRadioButton) && BarType(pControl) != ktpBarTypePopup)
    return GetStateTextColor(FALSE, FALSE, bEnabled, FALSE, FALSE, BarType(pControl), BarPosition(pControl));
  return GetStateTextColor(pControl->GetSelected(), pControl->GetPressed(), bEnabled, pControl->GetChecked(),
                           pControl->GetPopuped(), BarType(pControl), BarPosition(pControl));
}

// The order of the flags differs from DrawStateBackground: enabled comes first here, selected
// there. They are all BOOLs, so the compiler will not notice a mix-up. The position is fixed as
// popup and the popped-up state as off.
void CKTPPaintManager::DrawStateBackgroundInPopup(CDC* pDC, CRect rc, BOOL bEnabled, BOOL bSelected, BOOL bPressed,
                                                  BOOL bChecked, int nBarType) {
  DrawStateBackground(pDC, rc, bSelected, bPressed, bEnabled, bChecked, FALSE, nBarType, ktpBarPopup);
}

CRect CKTPPaintManager::GetSplitButtonCommandRect(CKTPControl* pControl) {
  if (!pControl) return CRect(0, 0, 0, 0);
  CRect rc = pControl->GetRect();
  // A popup takes its drop-down part off the right, whatever the style, so it is tested before the
  // large style.
  if (BarType(pControl) == ktpBarTypePopup) {
    rc.right -= m_nSplitButtonPopupWidth;
  } else if (pControl->GetStyle() == ktpButtonIconAndCaptionBelow) {
    if (GetTextOrientation(pControl) == 1)
      rc.left += GetSplitDropDownHeight();
    else
      rc.bottom -= GetSplitDropDownHeight();
  } else {
    // One pixel more than the drop-down width is given up here: with a right edge of 100 and a
    // width of 10, the command part ends at 89.
    rc.right -= m_nSplitButtonDropDownWidth + 1;
  }
  return rc;
}

// ---------------------------------------------------------------------------
// Glyphs.

void CKTPPaintManager::DrawPopupGlyph(CDC* pDC, CKTPControl* pControl, CPoint ptCenter, BOOL bSelected,
                                      BOOL bPopuped, BOOL bEnabled, BOOL bVertical) {
  if (!pDC || !pDC->m_hDC) return;
  const COLORREF clr = GetStateTextColor(bSelected, FALSE, bEnabled, FALSE, bPopuped, 1, 0);
  // bVertical chooses the symbol only for bars that are not docked; a docked bar's side replaces
  // the choice below.
  int nSymbol = bVertical ? 74 : 77;
  switch (BarPosition(pControl)) {
    case ktpBarTop:
      nSymbol = 77;
      break;
    case ktpBarBottom:
      nSymbol = 76;
      break;
    case ktpBarLeft:
      nSymbol = 75;
      break;
    case ktpBarRight:
      nSymbol = 74;
      break;
    default:
      break;
  }
  const int nHalf = SX(6);
  // The box is 12 scaled pixels wide and high and sits one pixel left of centre: for a centre at
  // (50, 20) it runs from 43 to 55 across and from 14 to 26 down.
  CRect rc(ptCenter.x - nHalf - 1, ptCenter.y - nHalf, ptCenter.x + nHalf - 1, ptCenter.y + nHalf);
  KTPPrimitiveDrawer()->DrawSymbol(pDC, nSymbol, rc, clr);
}

void CKTPPaintManager::DrawMDIButtonGlyph(CDC* pDC, CKTPControl* pControl) {
  if (!pDC || !pDC->m_hDC || !pControl) return;
  CKTPFont font;
  // Marlett draws window-button symbols in place of letters, so without that font nothing is drawn
  // rather than a plain letter. The font is declared before the scope that selects it, so it is
  // still alive when the scope puts the old one back.
  if (!font.CreateFont(80, L"Marlett", nullptr)) return;
  CFontScope scope(pDC, static_cast<CFont*>(font));
  const COLORREF clrOld = pDC->SetTextColor(GetControlTextColor(pControl));
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  DrawTextComposited(pDC, pControl->GetParameter(), pControl->GetRect(),
                     DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX, pControl->HasDwmCompositedRect());
  pDC->SetBkMode(nOldMode);
  pDC->SetTextColor(clrOld);
}

// ---------------------------------------------------------------------------
// Fonts, orientation and the cached heights.

int CKTPPaintManager::GetTextOrientation(CKTPControl* pControl) {
  // Bars carry no orientation setting of their own yet: automatic.
  const int nPosition = BarPosition(pControl);
  // 1 means vertical text and 2 horizontal; callers test only for 1. A control without a bar
  // counts as horizontal.
  return nPosition == ktpBarLeft || nPosition == ktpBarRight ? 1 : 2;
}

// The font must agree with GetTextOrientation, because the vertical drawing places its text for a
// font that runs downwards.
CFont* CKTPPaintManager::GetControlFont(CKTPControl* pControl) {
  const BOOL bVertical = GetTextOrientation(pControl) == 1;
  CKTPCommandBar* pBar = ParentBar(pControl);
  if (m_bOverridePopupControlFont && pControl && pControl->GetType() == ktpControlPopup && pBar &&
      pBar->GetType() == ktpBarTypeMenuBar) {
    // The override font is used as it is for both directions, and popups on the menu bar ignore
    // the default item's bold face while the override is on.
    if (m_pPopupControlFont) return m_pPopupControlFont;
    return bVertical ? static_cast<CFont*>(m_fontVert) : static_cast<CFont*>(m_fontRegular);
  }
  const BOOL bBold = pControl && pControl->IsDefaultItem();
  if (bVertical) return bBold ? static_cast<CFont*>(m_fontVertBold) : static_cast<CFont*>(m_fontVert);
  return bBold ? static_cast<CFont*>(m_fontRegularBold) : static_cast<CFont*>(m_fontRegular);
}

// Uses the same left and right test as GetTextOrientation, so a bar's font matches that of its
// plain controls, and CFontScope can then skip selecting it again.
CFont* CKTPPaintManager::GetBarFont(CKTPCommandBar* pBar) {
  const int nPosition = pBar ? pBar->GetPosition() : ktpBarNone;
  return nPosition == ktpBarLeft || nPosition == ktpBarRight ? static_cast<CFont*>(m_fontVert)
                                                             : static_cast<CFont*>(m_fontRegular);
}

int CKTPPaintManager::GetSplitDropDownHeight() { return m_nSplitButtonDropDownHeight; }
// The value can be below 1: MeasureToolBarButton tests for that, and the size rules that need a
// least height use 18 instead.
int CKTPPaintManager::GetBaseControlHeight() { return m_nBaseControlHeight; }
