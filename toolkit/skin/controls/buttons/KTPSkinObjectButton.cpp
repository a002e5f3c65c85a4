// The button skin object: painting by kind from the skin's BUTTON class,
// hot tracking and the control's processing kept from painting over it.
#include "toolkit/skin/controls/buttons/KTPSkinObjectButton.h"

#include <windowsx.h>

#include <algorithm>

#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/drawing/KTPDrawContext.h"
#include "toolkit/skin/images/KTPSkinDrawingTools.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/manager/KTPSkinManagerClass.h"
#include "toolkit/skin/manager/KTPSkinManagerMetrics.h"
#include "toolkit/skin/redirect/KTPSkinModuleRange.h"
#include "toolkit/skin/controls/base/KTPSkinObjectPaintDC.h"
#include "toolkit/skin/images/KTPSkinPixelBuffer.h"

// Paints a button from the skin's parts while the control itself goes on keeping its check, focus,
// text and image. The paint handlers lead to OnDraw, which picks the surface and lays the
// background; DrawButton then chooses part and state, and DrawButtonText adds the label and focus
// rectangle. Most other handlers let the control process the message, record m_bHot, m_bPushed or
// m_bCaptured where needed, and invalidate, so the new look appears at the next paint. m_face and
// m_labelFont keep GDI objects between paints and are dropped when the skin changes.
IMPLEMENT_DYNCREATE(CKTPSkinObjectButton, CKTPSkinObjectFrame)

BEGIN_MESSAGE_MAP(CKTPSkinObjectButton, CKTPSkinObjectFrame)
  ON_MESSAGE(WM_PAINT, &CKTPSkinObjectButton::OnPaintMessage)
  ON_MESSAGE(WM_PRINTCLIENT, &CKTPSkinObjectButton::OnPrintClientMessage)
  ON_MESSAGE(WM_ERASEBKGND, &CKTPSkinObjectButton::OnEraseBkgndMessage)
  ON_MESSAGE(WM_CREATE, &CKTPSkinObjectButton::OnCreateMessage)
  ON_MESSAGE(WM_SETFOCUS, &CKTPSkinObjectButton::OnDefaultThenInvalidate)
  ON_MESSAGE(WM_KILLFOCUS, &CKTPSkinObjectButton::OnDefaultThenInvalidate)
  ON_MESSAGE(BM_SETCHECK, &CKTPSkinObjectButton::OnDefaultThenInvalidate)
  ON_MESSAGE(BM_SETSTYLE, &CKTPSkinObjectButton::OnDefaultThenInvalidate)
  ON_MESSAGE(WM_CAPTURECHANGED, &CKTPSkinObjectButton::OnCaptureChangedMessage)
  ON_MESSAGE(WM_LBUTTONDOWN, &CKTPSkinObjectButton::OnCapturingMessage)
  ON_MESSAGE(WM_LBUTTONDBLCLK, &CKTPSkinObjectButton::OnCapturingMessage)
  ON_MESSAGE(WM_KEYDOWN, &CKTPSkinObjectButton::OnCapturingMessage)
  ON_MESSAGE(WM_ENABLE, &CKTPSkinObjectButton::OnEnableMessage)
  ON_MESSAGE(WM_UPDATEUISTATE, &CKTPSkinObjectButton::OnUpdateUIState)
  ON_MESSAGE(BM_SETSTATE, &CKTPSkinObjectButton::OnSetState)
  ON_MESSAGE(WM_SETTEXT, &CKTPSkinObjectButton::OnSetTextMessage)
  ON_MESSAGE(WM_MOUSEMOVE, &CKTPSkinObjectButton::OnMouseMoveMessage)
  ON_MESSAGE(WM_MOUSELEAVE, &CKTPSkinObjectButton::OnMouseLeaveMessage)
END_MESSAGE_MAP()

namespace {

// Part numbers of the BUTTON theme class. They are passed to the skin class as they stand, so
// their values must not be renumbered.
constexpr int kPartPushButton = 1;
constexpr int kPartRadioButton = 2;
constexpr int kPartCheckBox = 3;
constexpr int kPartGroupBox = 4;

CSize TextExtent(CDC* pDC, LPCWSTR lpsz) {
  SIZE sz{};
  ::GetTextExtentPoint32W(pDC->m_hDC, lpsz, static_cast<int>(wcslen(lpsz)), &sz);
  return sz;
}

// The reported length can be larger than the text that is then copied, so ReleaseBuffer is called
// without a length and sets it from the terminating null.
CString WindowText(HWND hWnd) {
  const int nLength = ::GetWindowTextLengthW(hWnd);
  if (nLength <= 0) return CString();
  CString str;
  LPWSTR p = str.GetBuffer(nLength + 1);
  ::GetWindowTextW(hWnd, p, nLength + 1);
  str.ReleaseBuffer();
  return str;
}

}  // namespace

CKTPSkinObjectButton::CKTPSkinObjectButton() {
  m_strClassName = L"BUTTON";
  m_nCtlColorMessage = WM_CTLCOLORBTN;
}

// BS_PUSHLIKE turns a check box or radio button into a push button here. DrawButton therefore asks
// this before it looks at the check and radio kinds.
BOOL CKTPSkinObjectButton::IsPushButton() const {
  const int nKind = GetButtonKind();
  return nKind == BS_PUSHBUTTON || nKind == BS_DEFPUSHBUTTON || nKind == BS_OWNERDRAW || nKind == BS_SPLITBUTTON ||
         nKind == BS_DEFSPLITBUTTON || (GetStyle() & BS_PUSHLIKE) != 0;
}

// For these kinds both hooks return FALSE at once, leaving the painting to the control or its
// owner.
BOOL CKTPSkinObjectButton::IsUnskinnedKind() const {
  const int nKind = GetButtonKind();
  return nKind == BS_OWNERDRAW || nKind == BS_COMMANDLINK || nKind == BS_DEFCOMMANDLINK;
}

// BS_CENTER is BS_LEFT and BS_RIGHT together, and BS_VCENTER is BS_TOP and BS_BOTTOM together, so
// each serves as the mask of its direction. A style with neither gives BS_CENTER | BS_VCENTER for
// a push button and BS_LEFT | BS_VCENTER for a check box.
DWORD CKTPSkinObjectButton::GetAlignment() const {
  const DWORD dwStyle = GetStyle();
  DWORD h = dwStyle & BS_CENTER;
  DWORD v = dwStyle & BS_VCENTER;
  if (!h || !v) {
    if (!h) h = IsPushButton() ? BS_CENTER : BS_LEFT;
    if (!v) v = BS_VCENTER;
  }
  return h | v;
}

// 13 by 13 stands in when there is no skin class or the part reports no positive size, so callers
// get a usable glyph size without a skin.
CSize CKTPSkinObjectButton::GetGlyphSize(BOOL bCheckBox) {
  CKTPDpi* pDpi = KTPDpiHelper();
  SIZE sz{13, 13};
  if (CKTPSkinManagerClass* pClass = GetSkinClass()) {
    const CRect rc(0, 0, pDpi->ScaleX(13), pDpi->ScaleY(13));
    SIZE szPart{};
    if (pClass->GetThemePartSize(bCheckBox ? kPartCheckBox : kPartRadioButton, 1, &rc, TS_DRAW, &szPart) &&
        szPart.cx > 0 && szPart.cy > 0)
      sz = szPart;
  }
  return pDpi->ScaleSize(sz);
}

// Gives the rectangle of one piece of the button in client coordinates: 1 check glyph, 2 radio
// glyph, 3 and 4 the label beside them, 5 group caption, 6 the area below the caption's middle, 7
// the client area less its edges. Another code leaves the whole client area. Text is measured with
// the font selected in pDC, so the window's font must be selected first.
void CKTPSkinObjectButton::CalcRect(CDC* pDC, CRect& rc, int nCode) {
  ::GetClientRect(m_hWnd, &rc);
  CKTPSkinManagerMetrics* pMetrics = GetMetrics();
  const int cxBorder = pMetrics ? pMetrics->m_cxBorder : 1;
  const int cxEdge = pMetrics ? pMetrics->m_cxEdge : 2;
  const int cyEdge = pMetrics ? pMetrics->m_cyEdge : 2;
  CKTPDpi* pDpi = KTPDpiHelper();
  const DWORD dwStyle = GetStyle();
  switch (nCode) {
    case 1:
    case 2: {
      const CSize g = GetGlyphSize(nCode == 1);
      const DWORD v = GetAlignment() & BS_VCENTER;
      // A line counts as the text height plus a quarter, and the glyph is centred in that line.
      // With text 16 high the line is 20, so a 13 high glyph starts 3 below the top edge; at the
      // bottom of a 40 high client it starts at 23, and centred at 13.
      const int cyLine = TextExtent(pDC, L" ").cy + TextExtent(pDC, L" ").cy / 4;
      if (v == BS_TOP)
        rc.top += (cyLine - g.cy) / 2;
      else if (v == BS_BOTTOM)
        rc.top = rc.bottom - cyLine + (cyLine - g.cy) / 2;
      else
        rc.top = (rc.top + rc.bottom - g.cy) / 2;
      rc.bottom = rc.top + g.cy;
      if (dwStyle & BS_RIGHTBUTTON)
        rc.left = rc.right - g.cx;
      else
        rc.right = rc.left + g.cx;
      break;
    }
    case 3:
    case 4: {
      // The radio glyph's width serves for both kinds. With a glyph 13 wide and no scaling, the
      // label begins 16 from the edge the glyph stands on.
      const int nOffset = GetGlyphSize(FALSE).cx + pDpi->ScaleX(3);
      if (dwStyle & BS_RIGHTBUTTON)
        rc.right -= nOffset;
      else
        rc.left += nOffset;
      break;
    }
    case 5: {
      const CString strText = WindowText(m_hWnd);
      // Without text the caption has no width but still has the height of one line, which
      // OnSetTextMessage needs to wipe out the previous caption.
      if (strText.IsEmpty()) {
        rc.left = rc.right = 0;
        rc.bottom = rc.top + TextExtent(pDC, L"x").cy;
        break;
      }
      const CSize szText = TextExtent(pDC, strText);
      const int w = szText.cx + 2 * cxEdge;
      rc.bottom = rc.top + szText.cy;
      // The raw style is read here and not GetAlignment, so a group box without alignment bits
      // falls to the left case. In a client 200 wide with text 56 wide, border 1, edge 2 and no
      // scaling, w is 60: left gives 9 to 69, centre 71 to 131, right 133 to 193.
      const DWORD h = dwStyle & BS_CENTER;
      if (h == BS_RIGHT) {
        rc.right -= pDpi->ScaleX(6) + cxBorder;
        rc.left = rc.right - w;
      } else if (h == BS_CENTER) {
        rc.left = (rc.right - w) / 2 + cxBorder;
        rc.right = rc.left + w;
      } else {
        rc.left = pDpi->ScaleX(8) + cxBorder;
        rc.right = rc.left + w;
      }
      break;
    }
    case 6:
      // Half a text line down is also where DrawButton starts the group frame.
      rc.top += TextExtent(pDC, L" ").cy / 2;
      break;
    case 7:
      rc.DeflateRect(cxEdge, cyEdge);
      break;
    default:
      break;
  }
}

// Chooses among three ways to paint: a group box goes straight onto the DC, a memory DC is filled
// and drawn directly, and another DC gets the drawing through a buffer. The window's font is
// selected before DrawButton in all of them, because the layout is measured with it.
void CKTPSkinObjectButton::OnDraw(CDC* pDC) {
  CRect rc;
  ::GetClientRect(m_hWnd, &rc);
  if (GetButtonKind() == BS_GROUPBOX && !m_bWindowsForms) {
    // The parent's background shows through the group frame.
    CKTPSkinWindowFont font(m_hWnd, pDC->m_hDC);
    if (font.HasFont()) pDC->SetBkColor(GetColor(COLOR_BTNFACE));
    DrawButton(pDC, rc);
    return;
  }
  if (::GetObjectType(pDC->m_hDC) == OBJ_MEMDC) {
    // A bitmap the caller shows later (a parent's buffer, a print): nothing
    // flickers, and the same drawing goes straight into it.
    CKTPSkinWindowFont font(m_hWnd, pDC->m_hDC);
    // Saved after the font is selected and restored before the font object is destroyed, so the
    // caller's DC gets back its background mode and colours in the right nesting.
    const int nSaved = pDC->SaveDC();
    HBRUSH hBrush = FillBackground(pDC, &rc, WM_CTLCOLORBTN);
    // A null brush means there is no background colour to compose with. m_hFaceBrush then stays
    // null, and CFace::Draw refuses and leaves the part to be drawn over what is already there.
    if (hBrush == static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH))) {
      pDC->SetBkColor(GetColor(COLOR_BTNFACE));
    } else {
      pDC->SetBkMode(TRANSPARENT);
      // Set just for the DrawButton call: it tells the face cache which brush lies under the part.
      // It is cleared afterwards because a later paint may get another brush.
      m_hFaceBrush = hBrush;
    }
    DrawButton(pDC, rc);
    m_hFaceBrush = nullptr;
    pDC->RestoreDC(nSaved);
    return;
  }
  // The font object is declared after the buffer, so it is destroyed first, while the buffer's DC
  // still exists.
  CKTPBufferDC buffer(pDC->m_hDC, rc);
  CKTPSkinWindowFont font(m_hWnd, buffer.m_hDC);
  HBRUSH hBrush = FillBackground(&buffer, &rc, WM_CTLCOLORBTN);
  if (hBrush == static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH))) {
    // A hollow brush: the button is drawn over the parent's own background.
    buffer.Discard();
    // The first font object selected the font into the buffer; drawing straight onto pDC needs it
    // selected there as well.
    CKTPSkinWindowFont direct(m_hWnd, pDC->m_hDC);
    pDC->SetBkColor(GetColor(COLOR_BTNFACE));
    DrawButton(pDC, rc);
    return;
  }
  buffer.SetBkMode(TRANSPARENT);
  m_hFaceBrush = hBrush;
  DrawButton(&buffer, rc);
  m_hFaceBrush = nullptr;
}

// Keeps one composed push-button face, background plus part, in a bitmap and copies it while its
// key stays the same. FALSE means the face was not delivered, and DrawButton then draws the part
// itself. The conditions admit just a solid brush and a plain memory DC without mirroring or
// mapping, with the rectangle at the origin, since the copy goes from 0, 0 to 0, 0 pixel for
// pixel.
BOOL CKTPSkinObjectButton::CFace::Draw(CDC* pDC, const CRect& rc, HBRUSH hBrush, CKTPSkinManagerClass* pClass,
                                       int nPart, int nState) {
  const HDC hTarget = pDC->m_hDC;
  LOGBRUSH lb{};
  if (!hBrush || !pClass || rc.IsRectEmpty() || rc.left != 0 || rc.top != 0 ||
      ::GetObjectW(hBrush, sizeof(lb), &lb) != sizeof(lb) || lb.lbStyle != BS_SOLID ||
      ::GetObjectType(hTarget) != OBJ_MEMDC || ::GetLayout(hTarget) != 0 || ::GetMapMode(hTarget) != MM_TEXT ||
      ::GetGraphicsMode(hTarget) != GM_COMPATIBLE)
    return FALSE;
  // The format of the bitmap painted, read from the bitmap: asking the DC
  // (GetDeviceCaps) reaches the display driver and costs as much as the
  // composing saved.
  BITMAP bm{};
  const auto hTargetBitmap = static_cast<HBITMAP>(::GetCurrentObject(hTarget, OBJ_BITMAP));
  if (!hTargetBitmap || ::GetObjectW(hTargetBitmap, sizeof(bm), &bm) < static_cast<int>(sizeof(bm))) return FALSE;
  // The brush enters by its colour, so another handle of the same colour still matches. The skin
  // class enters by its address alone, which is why OnSkinChanged must reset the cache.
  const KEY key{rc.Size(), lb.lbColor, pClass, nPart, nState, bm.bmBitsPixel};
  // A change of state, such as normal to hot, repaints into the bitmap already there; another size
  // or colour depth needs a new bitmap.
  if (!m_bValid || !(key == m_key)) {
    if (!m_hDC || key.size != m_key.size || key.nBitsPixel != m_key.nBitsPixel) {
      Reset();
      m_hDC = ::CreateCompatibleDC(hTarget);
      m_hBitmap = m_hDC ? ::CreateCompatibleBitmap(hTarget, rc.Width(), rc.Height()) : nullptr;
      if (!m_hBitmap) {
        Reset();
        return FALSE;
      }
      // The DC's first bitmap is kept, because ours cannot be deleted while it is still selected.
      m_hOldBitmap = ::SelectObject(m_hDC, m_hBitmap);
    }
    // Cleared before drawing, so that a part that fails halfway is not copied as a finished face
    // by a later call.
    m_bValid = FALSE;
    // The same drawing the target would get: the brush, then the part.
    ::FillRect(m_hDC, &rc, hBrush);
    // This CDC only borrows the handle for the call. Without Detach its destructor would delete
    // m_hDC, which the cache still needs.
    CDC dc;
    dc.Attach(m_hDC);
    const BOOL bDrawn = pClass->DrawThemeBackground(&dc, nPart, nState, &rc);
    dc.Detach();
    if (!bDrawn) return FALSE;
    m_key = key;
    m_bValid = TRUE;
  }
  return ::BitBlt(hTarget, 0, 0, rc.Width(), rc.Height(), m_hDC, 0, 0, SRCCOPY);
}

// The old bitmap is selected back before ours is deleted, and the DC goes last. The handles are
// nulled, so a second call does nothing.
void CKTPSkinObjectButton::CFace::Reset() {
  if (m_hDC && m_hOldBitmap) ::SelectObject(m_hDC, m_hOldBitmap);
  if (m_hBitmap) ::DeleteObject(m_hBitmap);
  if (m_hDC) ::DeleteDC(m_hDC);
  m_hDC = nullptr;
  m_hBitmap = nullptr;
  m_hOldBitmap = nullptr;
  m_bValid = FALSE;
}

// Turns the kind and the present state into a part and state number, draws them, and hands both on
// so that the text is drawn for the same state.
void CKTPSkinObjectButton::DrawButton(CDC* pDC, CRect rc) {
  CKTPSkinManagerClass* pClass = GetSkinClass();
  const int nKind = GetButtonKind();
  const BOOL bEnabled = ::IsWindowEnabled(m_hWnd);
  // While the button holds the mouse capture it stays hot, even when the pointer has moved off it.
  const BOOL bHot = m_bHot || m_bCaptured;
  // One question for the check and the focus: the control's own state, as
  // it paints from it itself (GetFocus would cost a round trip to the
  // display server under Wine).
  const auto nButtonState = static_cast<int>(::SendMessageW(m_hWnd, BM_GETSTATE, 0, 0));
  const int nChecked = nButtonState & (BST_CHECKED | BST_INDETERMINATE);
  CKTPDpi* pDpi = KTPDpiHelper();
  int nPart = 0;
  int nState = 0;
  // The states run 1 normal, 2 hot, 3 pressed, 4 disabled. The glyph parts repeat this group of
  // four for each check state, so the check is added as an offset.
  const int nBase = !bEnabled ? 4 : m_bPushed ? 3 : bHot ? 2 : 1;

  if (IsPushButton()) {
    nPart = kPartPushButton;
    // The first match wins: disabled, pressed, hot, checked, default. A checked push-like button
    // at rest takes the pressed look, 3, and a default button shows 5 only when nothing else
    // applies.
    nState = !bEnabled  ? 4
             : m_bPushed ? 3
             : bHot      ? 2
             : nChecked  ? 3
             : (nKind == BS_DEFPUSHBUTTON || nKind == BS_DEFSPLITBUTTON) ? 5
                                                                          : 1;
    if (pClass && !m_face.Draw(pDC, rc, m_hFaceBrush, pClass, nPart, nState))
      pClass->DrawThemeBackground(pDC, nPart, nState, &rc);
    if (nKind == BS_SPLITBUTTON || nKind == BS_DEFSPLITBUTTON) {
      // In a client of 100 by 23 without scaling, r becomes 84 to 96 by 4 to 19 and cx is 4. The
      // triangle's corners are then (86, 9), (94, 9) and (90, 13), and the two divider lines stand
      // at x 80 and 81.
      CRect r = rc;
      r.DeflateRect(pDpi->ScaleX(4), pDpi->ScaleY(4));
      r.left = r.right - pDpi->ScaleX(12);
      // The drop-down arrow: a small downward triangle centred in r.
      const COLORREF clrArrow = GetColor(bEnabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
      const int cx = std::max(2, r.Width() / 3);
      const CPoint ptCentre = r.CenterPoint();
      const POINT pts[3] = {{ptCentre.x - cx, ptCentre.y - cx / 2},
                            {ptCentre.x + cx, ptCentre.y - cx / 2},
                            {ptCentre.x, ptCentre.y + cx / 2}};
      HBRUSH hArrow = ::CreateSolidBrush(clrArrow);
      HPEN hPen = ::CreatePen(PS_SOLID, 1, clrArrow);
      // The DC's own brush and pen are kept and selected back before the new ones are deleted,
      // since a selected object must not be deleted.
      HGDIOBJ hOldBrush = ::SelectObject(pDC->m_hDC, hArrow);
      HGDIOBJ hOldPen = ::SelectObject(pDC->m_hDC, hPen);
      ::Polygon(pDC->m_hDC, pts, 3);
      ::SelectObject(pDC->m_hDC, hOldBrush);
      ::SelectObject(pDC->m_hDC, hOldPen);
      ::DeleteObject(hArrow);
      ::DeleteObject(hPen);
      r.left -= pDpi->ScaleX(4);
      const int cxLine = pDpi->ScaleX(1);
      pDC->FillSolidRect(r.left, r.top, cxLine, r.Height(), GetColor(bEnabled ? COLOR_BTNSHADOW : COLOR_GRAYTEXT));
      pDC->FillSolidRect(r.left + cxLine, r.top, cxLine, r.Height(), GetColor(COLOR_BTNHIGHLIGHT));
    }
  } else if (nKind == BS_RADIOBUTTON || nKind == BS_AUTORADIOBUTTON) {
    nPart = kPartRadioButton;
    // A checked radio button under the pointer gets 2 + 4 = 6.
    nState = nBase + (nChecked ? 4 : 0);
    CRect rcGlyph;
    CalcRect(pDC, rcGlyph, 2);
    if (pClass) pClass->DrawThemeBackground(pDC, nPart, nState, &rcGlyph);
  } else if (nKind == BS_CHECKBOX || nKind == BS_AUTOCHECKBOX || nKind == BS_3STATE || nKind == BS_AUTO3STATE) {
    nPart = kPartCheckBox;
    const BOOL bThreeState = nKind == BS_3STATE || nKind == BS_AUTO3STATE;
    // The mixed look belongs to the three-state kinds alone: disabled and mixed is 4 + 8 = 12. An
    // indeterminate value on a two-state box is shown as checked, with offset 4.
    nState = nBase + (nChecked == BST_INDETERMINATE && bThreeState ? 8 : nChecked ? 4 : 0);
    CRect rcGlyph;
    CalcRect(pDC, rcGlyph, 1);
    if (pClass) pClass->DrawThemeBackground(pDC, nPart, nState, &rcGlyph);
  } else if (nKind == BS_GROUPBOX) {
    nPart = kPartGroupBox;
    nState = bEnabled ? 1 : 2;
    CRect rcFrame = rc;
    // Starting half a line down lets the frame's top line run through the middle of the caption's
    // height.
    rcFrame.top += TextExtent(pDC, L" ").cy / 2;
    if (pClass) pClass->DrawThemeBackground(pDC, nPart, nState, &rcFrame);
    CRect rcCaption;
    CalcRect(pDC, rcCaption, 5);
    CKTPSkinManagerMetrics* pMetrics = GetMetrics();
    rcCaption.left -= pMetrics ? pMetrics->m_cxEdge : 2;
    // This has to follow the frame: the fill wipes the piece of the top line behind the caption,
    // and the text is drawn onto the gap afterwards.
    if (!rcCaption.IsRectEmpty()) FillBackground(pDC, &rcCaption, WM_CTLCOLORBTN);
  }
  DrawButtonText(pDC, nPart, nState, (nButtonState & BST_FOCUS) != 0);
}

// Replaces a font of the ANSI character set in hDC by the same font with the default character
// set. Returns the font that was selected, which the caller must select back, or null when nothing
// was changed. The made font is kept, so repeated paints with the same window font create it once.
HGDIOBJ CKTPSkinObjectButton::CLabelFont::Select(HDC hDC) {
  const HGDIOBJ hCurrent = ::GetCurrentObject(hDC, OBJ_FONT);
  LOGFONTW lf{};
  if (!hCurrent || ::GetObjectW(hCurrent, sizeof(lf), &lf) != sizeof(lf) || lf.lfCharSet != ANSI_CHARSET)
    return nullptr;
  lf.lfCharSet = DEFAULT_CHARSET;
  // Compared field by field up to the name's end: what follows it is not
  // part of the font.
  const bool bSame = m_hFont && lf.lfHeight == m_lf.lfHeight && lf.lfWidth == m_lf.lfWidth &&
                     lf.lfEscapement == m_lf.lfEscapement && lf.lfOrientation == m_lf.lfOrientation &&
                     lf.lfWeight == m_lf.lfWeight && lf.lfItalic == m_lf.lfItalic &&
                     lf.lfUnderline == m_lf.lfUnderline && lf.lfStrikeOut == m_lf.lfStrikeOut &&
                     lf.lfOutPrecision == m_lf.lfOutPrecision && lf.lfClipPrecision == m_lf.lfClipPrecision &&
                     lf.lfQuality == m_lf.lfQuality && lf.lfPitchAndFamily == m_lf.lfPitchAndFamily &&
                     wcsncmp(lf.lfFaceName, m_lf.lfFaceName, LF_FACESIZE) == 0;
  if (!bSame) {
    // The old font can be deleted here because DrawButtonText takes it out of the DC after each
    // use.
    Reset();
    m_hFont = ::CreateFontIndirectW(&lf);
    if (!m_hFont) return nullptr;
    m_lf = lf;
  }
  return ::SelectObject(hDC, m_hFont);
}

// m_lf may keep its old values: Select tests m_hFont first and so does not compare with them.
void CKTPSkinObjectButton::CLabelFont::Reset() {
  if (m_hFont) ::DeleteObject(m_hFont);
  m_hFont = nullptr;
}

namespace {

// Where a label's content of size szContent goes in R under the button's
// alignment styles, inset by szInset from the edges it is aligned to; adds
// the matching text-format flags to nFormat.
POINT AlignContent(const CRect& R, CSize szInset, CSize szContent, DWORD dwAlign, UINT& nFormat) {
  // The default cases take both the centre styles and missing bits. Left and top add no flag,
  // since DT_LEFT and DT_TOP are zero. In R from 2 to 73, content 31 wide is centred at x = (2 +
  // 73 - 31) / 2 = 22.
  POINT pt = {};
  switch (dwAlign & BS_CENTER) {
    case BS_LEFT:
      pt.x = R.left + szInset.cx;
      break;
    case BS_RIGHT:
      pt.x = R.right - szInset.cx - szContent.cx;
      nFormat |= DT_RIGHT;
      break;
    default:
      pt.x = (R.left + R.right - szContent.cx) / 2;
      nFormat |= DT_CENTER;
      break;
  }
  switch (dwAlign & BS_VCENTER) {
    case BS_TOP:
      pt.y = R.top + szInset.cy;
      break;
    case BS_BOTTOM:
      pt.y = R.bottom - szInset.cy - szContent.cy;
      nFormat |= DT_BOTTOM;
      break;
    default:
      pt.y = (R.top + R.bottom - szContent.cy) / 2;
      nFormat |= DT_VCENTER;
      break;
  }
  return pt;
}

// The focus rectangle around a check box's or radio button's label, kept
// inside the client area.
CRect FocusBesideContent(const CRect& rcClient, POINT ptContent, CSize szContent, CSize szBorder, CSize szEdge) {
  // The right and bottom edges are measured from the clamped left and top. Content of 40 by 13 at
  // (16, 3), with border 1 and edge 2, gives 15 to 57 by 2 to 17, one pixel around on each side.
  CRect rcFocus;
  rcFocus.left = std::max(static_cast<int>(ptContent.x - szBorder.cx), static_cast<int>(rcClient.left));
  rcFocus.top = std::max(static_cast<int>(ptContent.y - szBorder.cy), static_cast<int>(rcClient.top));
  rcFocus.right = std::min(static_cast<int>(rcFocus.left + szContent.cx + szEdge.cx), static_cast<int>(rcClient.right));
  rcFocus.bottom = std::min(static_cast<int>(rcFocus.top + szContent.cy + szEdge.cy), static_cast<int>(rcClient.bottom));
  return rcFocus;
}

}  // namespace

// Draws the image or the text and then the focus rectangle. Content is placed inside R, which
// leaves out the push button's edges, the glyph or the split arrow, depending on the kind.
void CKTPSkinObjectButton::DrawButtonText(CDC* pDC, int nPart, int nState, BOOL bFocused) {
  const int nKind = GetButtonKind();
  const DWORD dwStyle = GetStyle();
  const BOOL bPush = IsPushButton();
  CKTPSkinManagerMetrics* pMetrics = GetMetrics();
  const int cxBorder = pMetrics ? pMetrics->m_cxBorder : 1;
  const int cyBorder = pMetrics ? pMetrics->m_cyBorder : 1;
  const int cxEdge = pMetrics ? pMetrics->m_cxEdge : 2;
  const int cyEdge = pMetrics ? pMetrics->m_cyEdge : 2;
  CRect rcClient;
  ::GetClientRect(m_hWnd, &rcClient);

  CRect R;
  if (bPush) {
    R = rcClient;
    R.DeflateRect(cxEdge, cyEdge);
  } else {
    const int nCode = (nKind == BS_CHECKBOX || nKind == BS_AUTOCHECKBOX || nKind == BS_3STATE || nKind == BS_AUTO3STATE)
                          ? 3
                      : (nKind == BS_RADIOBUTTON || nKind == BS_AUTORADIOBUTTON) ? 4
                      : nKind == BS_GROUPBOX                                     ? 5
                                                                                 : 0;
    CalcRect(pDC, R, nCode);
  }
  // Keeps the label out of the drop-down arrow's strip, which DrawButton makes equally wide.
  if (nKind == BS_SPLITBUTTON || nKind == BS_DEFSPLITBUTTON) R.right -= KTPDpiHelper()->ScaleX(12);

  int cx = 0;
  int cy = 0;
  UINT nFormat = 0;
  HBITMAP hBitmap = nullptr;
  HICON hIcon = nullptr;
  const LRESULT nUIState = ::SendMessageW(m_hWnd, WM_QUERYUISTATE, 0, 0);
  // Having the focus is not enough: the window's UI state can hide focus rectangles until the
  // keyboard is used.
  const BOOL bFocus = bFocused && !(nUIState & UISF_HIDEFOCUS);
  CString strText;
  HGDIOBJ hOldFont = nullptr;
  if (dwStyle & BS_BITMAP) {
    hBitmap = reinterpret_cast<HBITMAP>(::SendMessageW(m_hWnd, BM_GETIMAGE, IMAGE_BITMAP, 0));
    BITMAP bm{};
    // If there is no image or its size cannot be read, cx and cy stay 0.
    if (hBitmap && ::GetObjectW(hBitmap, sizeof(bm), &bm)) {
      cx = bm.bmWidth;
      cy = bm.bmHeight;
    }
  } else if (dwStyle & BS_ICON) {
    hIcon = reinterpret_cast<HICON>(::SendMessageW(m_hWnd, BM_GETIMAGE, IMAGE_ICON, 0));
    if (hIcon) KTPSkinGetIconSize(hIcon, &cx, &cy);
  } else {
    strText = WindowText(m_hWnd);
    // An empty label ends the drawing here, before a font is selected, so there is nothing to
    // restore.
    if (strText.IsEmpty()) return;
    // Selected ahead of the measuring below, so that the extent and the drawn text come from the
    // same font.
    hOldFont = m_labelFont.Select(pDC->m_hDC);
    nFormat = (dwStyle & BS_MULTILINE) ? (DT_WORDBREAK | DT_NOCLIP | DT_EDITCONTROL) : (DT_SINGLELINE | DT_NOCLIP);
    // A single line is drawn aligned in its rectangle by the text call
    // itself; its extent places only a multi-line label and the focus
    // rectangle beside a glyph, so it is measured only for those.
    const BOOL bFocusBesideText = bFocus && !bPush && nKind != BS_USERBUTTON;
    if ((dwStyle & BS_MULTILINE) || bFocusBesideText) {
      // The width of R is the limit for word breaks; DT_CALCRECT draws nothing and extends the
      // height to fit the lines.
      CRect rcCalc(0, 0, R.Width(), 0);
      KTPSkinDrawText(pDC->m_hDC, strText, strText.GetLength(), &rcCalc, nFormat | DT_CALCRECT);
      cx = rcCalc.Width();
      cy = rcCalc.Height();
    }
  }

  CRect T = R;
  if (bPush && !(dwStyle & BS_MULTILINE)) T.DeflateRect(cxBorder, cyBorder);
  const int m = bPush ? 1 : 0;
  // A push button's content is inset by one border, that of the other kinds by none. For
  // single-line text cx and cy may be 0, and then the flags added to nFormat do the aligning.
  const POINT ptContent = AlignContent(R, CSize(m * cxBorder, m * cyBorder), CSize(cx, cy), GetAlignment(), nFormat);
  const int x = static_cast<int>(ptContent.x);
  const int y = static_cast<int>(ptContent.y);

  if (hBitmap) {
    ::DrawStateW(pDC->m_hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(hBitmap), 0, x, y, cx, cy, DST_BITMAP);
  } else if (hIcon) {
    ::DrawStateW(pDC->m_hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(hIcon), 0, x, y, cx, cy, DST_ICON);
  } else if (nKind != BS_USERBUTTON) {
    if (nUIState & UISF_HIDEACCEL) nFormat |= DT_HIDEPREFIX;
    if (GetExStyle() & WS_EX_RTLREADING) nFormat |= DT_RTLREADING;
    pDC->SetTextColor(GetColor(COLOR_BTNTEXT));
    // Multi-line text gets the measured rectangle, because DrawText applies vertical centring and
    // bottom alignment to single lines only. A single line is aligned inside T by its flags.
    const CRect rcText = (dwStyle & BS_MULTILINE) ? CRect(x, y, x + cx, y + cy) : T;
    if (CKTPSkinManagerClass* pClass = GetSkinClass())
      pClass->DrawThemeText(pDC, nPart, nState, strText, nFormat, &rcText);
    else
      KTPSkinDrawText(pDC->m_hDC, strText, strText.GetLength(), const_cast<CRect*>(&rcText), nFormat);
  }
  // The label font must not stay in the DC, as CLabelFont may delete it at the next change of font
  // or skin.
  if (hOldFont) ::SelectObject(pDC->m_hDC, hOldFont);

  if (bFocus) {
    CRect rcFocus;
    if (bPush) {
      rcFocus = R;
      rcFocus.DeflateRect(cxBorder, cyBorder);
    } else if (nKind == BS_USERBUTTON) {
      rcFocus = rcClient;
    } else {
      rcFocus = FocusBesideContent(rcClient, ptContent, CSize(cx, cy), CSize(cxBorder, cyBorder), CSize(cxEdge, cyEdge));
    }
    // DrawFocusRect takes its pattern from the DC's text and background colours. Black on white is
    // set so that the pattern does not depend on the label's colour.
    pDC->SetTextColor(0);
    pDC->SetBkColor(0xFFFFFF);
    ::DrawFocusRect(pDC->m_hDC, &rcFocus);
  }
}

// ---- the hooks --------------------------------------------------------------------

void CKTPSkinObjectButton::AttachHook(HWND hWnd, LPCREATESTRUCTW lpcs, BOOL bAuto) {
  // The class library's creation hook runs before the skin's and puts its own
  // procedure in front of the control's; that procedure hands everything it
  // does not handle to the control's procedure, which paints the button
  // itself. Seen through it the window would look like the program's own
  // and be left unsubclassed, so the system would draw it.
  const LONG_PTR lWindow = ::GetWindowLongPtrW(hWnd, GWLP_WNDPROC);
  // The window counts as taken over when its procedure differs from the class's, is not the skin's
  // own and lies outside the system modules, while the class's procedure lies inside them. A
  // program's own window class fails the last test.
  const ULONG_PTR lClass = ::GetClassLongPtrW(hWnd, GCLP_WNDPROC);
  const BOOL bTakenOver =
      lWindow && lClass && static_cast<ULONG_PTR>(lWindow) != lClass &&
      lWindow != reinterpret_cast<LONG_PTR>(&KTPSkinManagerWndProc) &&
      !KTPSkinIsSystemModuleAddress(reinterpret_cast<const void*>(lWindow)) &&
      KTPSkinIsSystemModuleAddress(reinterpret_cast<const void*>(lClass));
  // Set before the base call, which does the attaching; m_bSubclassed can be tested only after it.
  if (bTakenOver) m_bAlwaysSubclass = TRUE;
  CKTPSkinObjectFrame::AttachHook(hWnd, lpcs, bAuto);
  // Its messages reach the object only through the subclass: every one is
  // handled at that stage, as for a window of the system's.
  if (bTakenOver && m_bSubclassed) m_bSystemWindow = TRUE;
}

BOOL CKTPSkinObjectButton::OnHookMessage(UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) {
  // The kind is asked at each message and not remembered, since BM_SETSTYLE can change it during
  // the window's life.
  if (IsUnskinnedKind()) return FALSE;
  return CKTPSkinObjectFrame::OnHookMessage(nMessage, wParam, lParam, lResult);
}

BOOL CKTPSkinObjectButton::OnHookDefWindowProc(UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) {
  if (IsUnskinnedKind()) return FALSE;
  // A paint that brings its DC in wParam can be drawn at once. One without a DC goes on to the
  // base class.
  if ((nMessage == WM_PAINT || nMessage == WM_PRINTCLIENT) && wParam) {
    OnDraw(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
    lResult = 0;
    return TRUE;
  }
  return CKTPSkinObjectFrame::OnHookDefWindowProc(nMessage, wParam, lParam, lResult);
}

BOOL CKTPSkinObjectButton::IsDefWindowProcMessage(UINT nMessage) {
  // For a Windows Forms button just the WM_CTLCOLOR messages, from message box to static, are
  // accepted at this stage.
  if (m_bWindowsForms) return nMessage >= WM_CTLCOLORMSGBOX && nMessage <= WM_CTLCOLORSTATIC;
  if (nMessage == WM_TIMER) return FALSE;
  return CKTPSkinObjectFrame::IsDefWindowProcMessage(nMessage);
}

void CKTPSkinObjectButton::OnSkinChanged(BOOL bPrevState, BOOL bNewState) {
  CKTPSkinObjectFrame::OnSkinChanged(bPrevState, bNewState);
  // The hot and pressed marks are cleared so that the first paint in the new skin starts from the
  // normal look. The cached face and font are dropped because they were made under the old one.
  m_bHot = m_bPushed = FALSE;
  m_face.Reset();
  m_labelFont.Reset();
}

// ---- message handlers ---------------------------------------------------------------

LRESULT CKTPSkinObjectButton::OnPaintMessage(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  // Tested before the paint DC is made: its BeginPaint would validate the update region and leave
  // OnPaint nothing to draw.
  if (!IsDrawingEnabled()) {
    OnPaint();
    return 0;
  }
  CKTPSkinObjectPaintDC dc(this);
  OnDraw(&dc);
  return 0;
}

LRESULT CKTPSkinObjectButton::OnPrintClientMessage(WPARAM wParam, LPARAM lParam) {
  // Only a request for the client area with a DC is drawn here; other print requests go to the
  // control.
  if ((lParam & PRF_CLIENT) && wParam && IsDrawingEnabled()) {
    OnDraw(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
    return 1;
  }
  return Default();
}

LRESULT CKTPSkinObjectButton::OnEraseBkgndMessage(WPARAM wParam, LPARAM /*lParam*/) {
  // TRUE says that the erasing is done. OnDraw lays the background in the same pass as the button,
  // so erasing here would only add flicker.
  if (IsDrawingEnabled()) return TRUE;
  return OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
}

LRESULT CKTPSkinObjectButton::OnCreateMessage(WPARAM /*wParam*/, LPARAM lParam) {
  // -1 makes the window's creation fail, so it is passed on unchanged and nothing is invalidated.
  if (OnCreate(reinterpret_cast<LPCREATESTRUCTW>(lParam)) == -1) return -1;
  Invalidate();
  return 0;
}

LRESULT CKTPSkinObjectButton::OnDefaultThenInvalidate(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  const LRESULT lResult = Default();
  // The control notifies its parent while processing some of these messages, and the parent may
  // destroy the window meanwhile.
  if (::IsWindow(m_hWnd)) Invalidate();
  return lResult;
}

LRESULT CKTPSkinObjectButton::OnEnableMessage(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  // No state is stored, because DrawButton asks IsWindowEnabled at each paint. The control's own
  // processing is left out.
  Invalidate();
  return 0;
}

LRESULT CKTPSkinObjectButton::OnUpdateUIState(WPARAM wParam, LPARAM lParam) {
  // The flags have to be updated before the repaint, as DrawButtonText reads them back through
  // WM_QUERYUISTATE.
  const LRESULT lResult = CallDefWindowProc(WM_UPDATEUISTATE, wParam, lParam);
  if (::IsWindow(m_hWnd)) Invalidate();
  return lResult;
}

// Runs the control's processing with WS_VISIBLE taken off, so what the control draws directly
// during the message does not reach the screen. Changing the style bit this way neither hides nor
// repaints the window.
LRESULT CKTPSkinObjectButton::HiddenDefault() {
  const HWND hWnd = m_hWnd;
  const LONG_PTR lStyle = ::GetWindowLongPtrW(hWnd, GWL_STYLE);
  // A hidden window is left as it is; going on would make it visible at the end.
  if (!(lStyle & WS_VISIBLE)) return Default();
  ::SetWindowLongPtrW(hWnd, GWL_STYLE, lStyle & ~static_cast<LONG_PTR>(WS_VISIBLE));
  const LRESULT lResult = Default();
  // The window may have gone while the control processed the message.
  if (::IsWindow(hWnd))
    ::SetWindowLongPtrW(hWnd, GWL_STYLE, ::GetWindowLongPtrW(hWnd, GWL_STYLE) | WS_VISIBLE);
  return lResult;
}

LRESULT CKTPSkinObjectButton::OnSetState(WPARAM wParam, LPARAM /*lParam*/) {
  // The control draws its pressed look at once on this message, which would flash over the skin.
  // The skinned look follows from m_bPushed at the next paint.
  HiddenDefault();
  m_bPushed = wParam != 0;
  if (::IsWindow(m_hWnd)) Invalidate();
  return 0;
}

LRESULT CKTPSkinObjectButton::OnSetTextMessage(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  const HWND hWnd = m_hWnd;
  const LRESULT lResult = HiddenDefault();
  if (!::IsWindow(hWnd)) return lResult;
  if (GetButtonKind() == BS_GROUPBOX && IsDrawingEnabled()) {
    // A longer old caption must not remain beside the new one.
    CClientDC dc(this);
    CKTPSkinWindowFont font(hWnd, dc.m_hDC);
    CRect rcCaption;
    // Measured from the new text, but just the top and bottom are used: the strip is then widened
    // to the whole client width to cover an old caption of unknown length.
    CalcRect(&dc, rcCaption, 5);
    CRect rcClient;
    ::GetClientRect(hWnd, &rcClient);
    rcCaption.left = 0;
    rcCaption.right = rcClient.right;
    FillBackground(&dc, &rcCaption, WM_CTLCOLORBTN);
  }
  Invalidate();
  return lResult;
}

void CKTPSkinObjectButton::UpdateHot(CPoint point) {
  CRect rc;
  ::GetClientRect(m_hWnd, &rc);
  const BOOL bHot = rc.PtInRect(point);
  // Mouse moves come in a stream; without this test each one would repaint the button.
  if (bHot == m_bHot) return;
  m_bHot = bHot;
  Invalidate();
  if (bHot) {
    // A leave request is used up by one WM_MOUSELEAVE, so it is made anew each time the pointer
    // enters.
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, HOVER_DEFAULT};
    ::TrackMouseEvent(&tme);
  }
}

LRESULT CKTPSkinObjectButton::OnMouseMoveMessage(WPARAM /*wParam*/, LPARAM lParam) {
  // A group box has no hot look, so the move ends here without tracking.
  if (GetButtonKind() == BS_GROUPBOX) return 0;
  const HWND hWnd = m_hWnd;
  const LRESULT lResult = Default();
  if (::IsWindow(hWnd)) UpdateHot(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
  return lResult;
}

LRESULT CKTPSkinObjectButton::OnCapturingMessage(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  const HWND hWnd = m_hWnd;
  const LRESULT lResult = Default();
  // The control takes or drops the capture while it processes the message, so the owner is asked
  // only afterwards.
  if (::IsWindow(hWnd)) m_bCaptured = ::GetCapture() == hWnd;
  return lResult;
}

LRESULT CKTPSkinObjectButton::OnCaptureChangedMessage(WPARAM /*wParam*/, LPARAM lParam) {
  // lParam is the window that gains the capture. The mark is updated before the repaint is
  // requested, so the button loses the hot look that the capture held.
  m_bCaptured = reinterpret_cast<HWND>(lParam) == m_hWnd;
  return OnDefaultThenInvalidate(0, lParam);
}

LRESULT CKTPSkinObjectButton::OnMouseLeaveMessage(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  const HWND hWnd = m_hWnd;
  const LRESULT lResult = Default();
  // (-1, -1) lies outside the client area, so UpdateHot clears the hot mark and repaints if it was
  // set.
  if (::IsWindow(hWnd)) UpdateHot(CPoint(-1, -1));
  return lResult;
}
