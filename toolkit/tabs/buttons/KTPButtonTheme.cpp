// CKTPButtonTheme: colours, metrics, the order of drawing, part rectangles
// and the colour-rule helpers. The faces are in KTPButtonThemePush.cpp, the
// marks and group boxes in KTPButtonThemeMarks.cpp.
#include "toolkit/tabs/buttons/KTPButtonTheme.h"
#include "toolkit/tabs/buttons/KTPButtonKinds.h"

#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/tabs/buttons/KTPButton.h"

IMPLEMENT_DYNAMIC(CKTPButtonTheme, CKTPControlTheme)

using ktpbutton::kNone;
using ktpbutton::IsCheckOrRadio;

CKTPButtonTheme::CKTPButtonTheme() : m_pThemeWrapper(std::make_unique<CKTPWinThemeWrapper>(TRUE)) {
  m_cxFocusInset = KTPDpiHelper()->ScaleX(4);
  m_cxBorder = ::GetSystemMetrics(SM_CXBORDER);
  m_cyBorder = ::GetSystemMetrics(SM_CYBORDER);
  m_cxEdge = ::GetSystemMetrics(SM_CXEDGE);
  m_cyEdge = ::GetSystemMetrics(SM_CYEDGE);
}

CKTPButtonTheme::~CKTPButtonTheme() = default;

CKTPPaintManagerColor* CKTPButtonTheme::GetThemeColor(int nIndex) {
  // The order is the numbering callers use, counted from 1: index 1 gives the disabled text colour
  // and 8 the check text colour, while 0 or 9 gives null.
  CKTPPaintManagerColor* const colors[] = {&m_crTextDisabled,  &m_crBorderHilite,   &m_crBorderShadow,
                                           &m_crBorder3DHilite, &m_crBorder3DShadow, &m_crBack,
                                           &m_crText,           &m_crTextCheck};
  return nIndex >= 1 && nIndex <= 8 ? colors[nIndex - 1] : nullptr;
}

void CKTPButtonTheme::RefreshMetrics(CKTPButton*) {
  m_pThemeWrapper->OpenThemeData(nullptr, m_bToolbarStyle ? L"TOOLBAR" : L"BUTTON");
  // The refresh comes before the KTPGetColor calls so that they read current system colours.
  KTPRefreshColors(FALSE);
  m_crTextDisabled.SetStandardValue(KTPGetColor(COLOR_GRAYTEXT));
  m_crBorderHilite.SetStandardValue(KTPGetColor(COLOR_BTNFACE));
  m_crBorderShadow.SetStandardValue(KTPGetColor(COLOR_BTNSHADOW));
  m_crBorder3DHilite.SetStandardValue(KTPGetColor(COLOR_BTNHIGHLIGHT));
  m_crBorder3DShadow.SetStandardValue(KTPGetColor(COLOR_3DDKSHADOW));
  m_crBack.SetStandardValue(KTPGetColor(COLOR_BTNFACE));
  m_crText.SetStandardValue(KTPGetColor(COLOR_BTNTEXT));
  m_crTextCheck.SetStandardValue(KTPGetColor(COLOR_BTNTEXT));
}

BOOL CKTPButtonTheme::IsVisualStylesUsed(CKTPButton* pButton) {
  // The button must ask for visual styles and the theme must be ready; a null button counts as not
  // using them.
  return pButton && pButton->GetUseVisualStyle() && m_pThemeWrapper->IsAppThemeReady();
}

BOOL CKTPButtonTheme::IsContentOffset(CKTPButton* pButton) {
  // The shift of a pressed or checked button belongs to the classic look, so it is dropped when
  // visual styles draw the face.
  return m_bOffsetHiliteText && (pButton->IsPushed() || pButton->GetChecked()) && !IsVisualStylesUsed(pButton);
}

UINT CKTPButtonTheme::HidePrefixFlag(CKTPButton* pButton) {
  const HWND hWnd = pButton->GetSafeHwnd();
  // The result is meant to be combined with DrawText flags. It hides the mnemonic underline while
  // the window's UI state says so, and is 0 without a window.
  return hWnd && (::SendMessageW(hWnd, WM_QUERYUISTATE, 0, 0) & UISF_HIDEACCEL) ? DT_HIDEPREFIX : 0;
}

// Later steps paint over earlier ones, so the background comes first and the focus rectangle last.
// The DC must already hold the button's font and a transparent background mode, which
// CKTPButton::OnDraw sets up.
void CKTPButtonTheme::DrawButton(CDC* pDC, CKTPButton* pButton) {
  if (!pDC || !pButton) return;
  if (pButton->IsPushButton()) {
    DrawButtonBackground(pDC, pButton);
    DrawPushButtonText(pDC, pButton);
    DrawPushButtonIcon(pDC, pButton);
    const int nStyle = pButton->GetPushButtonStyle();
    // This range test relies on the drop-down styles being numbered without a gap, with the split
    // style last. A style added among them gets an arrow too.
    if (nStyle >= ktpButtonDropDownDown && nStyle <= ktpButtonSplit) DrawPushButtonDropDown(pDC, pButton);
    if (pButton->GetShowFocus() && pButton->GetSafeHwnd() && ::GetFocus() == pButton->GetSafeHwnd())
      DrawFocusRect(pDC, pButton);
    return;
  }
  switch (pButton->GetButtonType() & 0x0F) {
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      DrawRadioButtonMark(pDC, pButton);
      break;
    case BS_GROUPBOX:
      // Group box style 2 returns before the shared text call below, so it shows neither frame nor
      // caption.
      if (pButton->GetGroupBoxStyle() == 2) return;
      DrawGroupBox(pDC, pButton);
      break;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
      DrawCheckBoxMark(pDC, pButton);
      break;
    default:
      return;
  }
  DrawButtonText(pDC, pButton);
}

COLORREF CKTPButtonTheme::GetTextColor(CKTPButton* pButton) {
  // Disabled wins even over a colour set on the button itself. After that come the button's own
  // colour, where kNone means not set, and then the theme's colour for the kind of button.
  if (pButton->GetSafeHwnd() && !pButton->IsWindowEnabled()) return m_crTextDisabled;
  const COLORREF clrOwn = pButton->GetButtonTextColor();
  if (clrOwn != kNone) return clrOwn;
  if (IsCheckOrRadio(pButton)) return m_crTextCheck;
  return m_crText;
}

// Starts from the button rectangle and cuts it down to one part; an unlisted part gets the whole
// rectangle. Text heights come from the font selected in pDC, so that must be the button's font,
// and a null pDC counts them as 0.
void CKTPButtonTheme::CalcRect(CDC* pDC, CKTPButton* pButton, LPRECT lpRect, int nPart) {
  CRect rc = pButton->GetButtonRect();
  const UINT nAlign = pButton->GetTextAlignment();
  const DWORD dwStyle = pButton->GetSafeHwnd() ? pButton->GetStyle() : 0;
  CKTPDpi* pDpi = KTPDpiHelper();
  const int cySpace = pDC ? pDC->GetTextExtent(L" ", 1).cy : 0;

  switch (nPart) {
    case partCheckMark:
    case partRadioMark: {
      const CSize sz = pButton->GetCheckBoxSize(nPart == partRadioMark);
      // Top and bottom alignment centre the mark on one caption line, taken as a quarter taller
      // than the text. A text height of 16 gives a line of 20, so a 13 pixel mark starts 3 below
      // the top; with the bottom at 50 it starts at 33.
      const int cyLine = cySpace + cySpace / 4;
      if ((nAlign & BS_VCENTER) == BS_TOP)
        rc.top += (cyLine - sz.cy) / 2;
      else if ((nAlign & BS_VCENTER) == BS_BOTTOM)
        rc.top = rc.bottom - cyLine + (cyLine - sz.cy) / 2;
      else
        rc.top = (rc.top + rc.bottom - sz.cy) / 2;
      rc.bottom = rc.top + sz.cy;
      if (dwStyle & BS_LEFTTEXT)
        rc.left = rc.right - sz.cx;
      else
        rc.right = rc.left + sz.cx;
      break;
    }
    case partCheckCaption:
    case partRadioCaption: {
      // The caption gives up the mark's width plus a small gap, on whichever side the mark stands.
      // A 13 pixel mark at 100% scaling takes 16.
      const int cx = pButton->GetCheckBoxSize(nPart == partRadioCaption).cx + pDpi->ScaleX(3);
      if (dwStyle & BS_LEFTTEXT)
        rc.right -= cx;
      else
        rc.left += cx;
      break;
    }
    case partGroupCaption: {
      CString strText = pButton->GetButtonText();
      CKTPDrawHelpers::StripMnemonics(strText);
      // Mnemonic marks are removed before measuring because they are not drawn as characters. An
      // empty caption gives an empty rectangle, not one of edge width.
      if (strText.IsEmpty() || !pDC) {
        rc.SetRectEmpty();
        break;
      }
      const CSize szText = pDC->GetTextExtent(strText);
      const int cx = szText.cx + 2 * m_cxEdge;
      // Style 1 puts the caption flush with the side; the others inset it past the frame's corner.
      // At 100% scaling with a 1 pixel border, a 50 pixel caption in a box from 0 to 200 covers 9
      // to 59, or 143 to 193 on the right.
      if (pButton->GetGroupBoxStyle() == 1) {
        if (nAlign & BS_RIGHT)
          rc.left = rc.right - cx;
        else
          rc.right = rc.left + cx;
      } else if (nAlign & BS_RIGHT) {
        rc.right -= pDpi->ScaleX(6) + m_cxBorder;
        rc.left = rc.right - cx;
      } else {
        rc.left += pDpi->ScaleX(8) + m_cxBorder;
        rc.right = rc.left + cx;
      }
      rc.bottom = rc.top + szText.cy;
      break;
    }
    case partGroupFrame:
      // Lowers the frame by half a text height so that its top line meets the middle of the
      // caption, which starts at the box's own top.
      rc.top += cySpace / 2;
      break;
    default:
      break;
  }
  if (lpRect) *lpRect = rc;
}

// ---- colour rule --------------------------------------------------------------------

void CKTPButtonTheme::FillSolid(CDC* pDC, const CRect& rc, COLORREF clr) {
  // kNone means that nothing is drawn, so a theme can switch off a fill or an edge through its
  // colour.
  if (clr == kNone || rc.IsRectEmpty()) return;
  pDC->FillSolidRect(&rc, clr);
}

void CKTPButtonTheme::FrameSolid(CDC* pDC, const CRect& rc, COLORREF clr) { Frame3d(pDC, rc, clr, clr); }

void CKTPButtonTheme::Frame3d(CDC* pDC, const CRect& rc, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  if (rc.IsRectEmpty()) return;
  const int cx = rc.Width(), cy = rc.Height();
  // The top and left edges stop one pixel short, which leaves the top right and bottom left
  // corners to the second colour. In a 10 by 10 frame the top edge covers x 0 to 8, and the right
  // edge fills x 9 from top to bottom.
  FillSolid(pDC, CRect(rc.left, rc.top, rc.left + cx - 1, rc.top + 1), clrTopLeft);
  FillSolid(pDC, CRect(rc.left, rc.top, rc.left + 1, rc.top + cy - 1), clrTopLeft);
  FillSolid(pDC, CRect(rc.right - 1, rc.top, rc.right, rc.bottom), clrBottomRight);
  FillSolid(pDC, CRect(rc.left, rc.bottom - 1, rc.right, rc.bottom), clrBottomRight);
}

void CKTPButtonTheme::LineSolid(CDC* pDC, int x1, int y1, int x2, int y2, COLORREF clr) {
  // Tested here because kNone is a marker and not a colour to pass on to the drawing helper.
  if (clr == kNone) return;
  CKTPDrawHelpers::DrawLine(pDC, x1, y1, x2, y2, clr);
}
