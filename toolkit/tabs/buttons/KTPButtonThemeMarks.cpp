// CKTPButtonTheme: check and radio marks, group boxes and the captions of
// the buttons that are not push buttons.
#include <algorithm>

#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/tabs/buttons/KTPButton.h"
#include "toolkit/tabs/buttons/KTPButtonTheme.h"
#include "toolkit/tabs/buttons/KTPButtonKinds.h"

using ktpbutton::kNone;
using ktpbutton::IsDisabled;
using ktpbutton::IsThreeState;

namespace {
// Draws check marks, radio marks and group-box frames through the visual style when the button
// uses it and through classic system drawing otherwise, and draws the captions of those buttons.
// CalcRect supplies the rectangles, and shared helpers rank disabled, pushed and hot so that check
// boxes and radio buttons agree. DrawButtonText measures its bitmap, icon, markup or text first,
// because both the alignment and the focus rectangle need that size.
constexpr int kPropBorderColorHint = 3822;  // TMT_BORDERCOLORHINT

// The visual-style state of a mark before the check state is added.
int StyleMarkBaseState(CKTPButton* pButton) {
  // The strongest state is tested first, so a disabled button under the pointer stays at 4. The
  // values 1 to 4 are the normal, hot, pressed and disabled order that the check-box and radio
  // parts repeat for each check state.
  if (IsDisabled(pButton)) return 4;
  if (pButton->IsPushed()) return 3;
  if (pButton->IsHighlighted()) return 2;
  return 1;
}

// These are bits that add up, unlike the single visual-style state: disabled, pushed and checked
// may all be set together. An indeterminate state is nonzero and so sets DFCS_CHECKED as well.
UINT MarkClassicFlags(CKTPButton* pButton, BOOL bFlat) {
  UINT nFlags = 0;
  if (IsDisabled(pButton)) nFlags |= DFCS_INACTIVE;
  if (pButton->IsPushed()) nFlags |= DFCS_PUSHED;
  if (pButton->GetChecked()) nFlags |= DFCS_CHECKED;
  if (bFlat) nFlags |= DFCS_FLAT;
  return nFlags;
}

// The low four bits hold the button type and must be masked from the other style bits. A type
// without its own case gets the check-box caption part.
int CaptionPart(CKTPButton* pButton) {
  switch (pButton->GetButtonType() & 0x0F) {
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return CKTPButtonTheme::partRadioCaption;
    case BS_GROUPBOX:
      return CKTPButtonTheme::partGroupCaption;
    default:
      return CKTPButtonTheme::partCheckCaption;
  }
}

// Returns the left edge for content cx wide and adds the matching DrawText flag. BS_CENTER is
// BS_LEFT and BS_RIGHT together, so it has to be tested before BS_RIGHT. In an area from 10 to
// 110, content 40 wide starts at 40 when centred and at 70 when right-aligned.
int AlignedX(const CRect& rc, int cx, UINT nAlign, UINT* pnFormat) {
  if ((nAlign & BS_CENTER) == BS_CENTER) {
    *pnFormat |= DT_CENTER;
    return (rc.left - cx + rc.right) / 2;
  }
  if ((nAlign & BS_CENTER) == BS_RIGHT) {
    *pnFormat |= DT_RIGHT;
    return rc.right - cx;
  }
  return rc.left;
}

// BS_VCENTER is likewise BS_TOP and BS_BOTTOM together, hence the same order of tests.
int AlignedY(const CRect& rc, int cy, UINT nAlign, UINT* pnFormat) {
  if ((nAlign & BS_VCENTER) == BS_VCENTER) {
    *pnFormat |= DT_VCENTER;
    return (rc.top - cy + rc.bottom) / 2;
  }
  if ((nAlign & BS_VCENTER) == BS_BOTTOM) {
    *pnFormat |= DT_BOTTOM;
    return rc.bottom - cy;
  }
  return rc.top;
}

}  // namespace

void CKTPButtonTheme::DrawCheckBoxMark(CDC* pDC, CKTPButton* pButton) {
  CRect rc;
  CalcRect(pDC, pButton, &rc, partCheckMark);
  const int nChecked = pButton->GetChecked();
  // An indeterminate state shows mixed only on a three-state box; elsewhere it shows checked.
  const BOOL bMixed = nChecked == BST_INDETERMINATE && IsThreeState(pButton);
  if (IsVisualStylesUsed(pButton)) {
    // Each check state has its own run of four values: a hot mixed box gives 2 + 8 = 10, a pushed
    // checked one 3 + 4 = 7.
    const int nState = StyleMarkBaseState(pButton) + (bMixed ? 8 : nChecked ? 4 : 0);
    m_pThemeWrapper->DrawThemeBackground(pDC->m_hDC, BP_CHECKBOX, nState, &rc, nullptr);
    return;
  }
  UINT nFlags = DFCS_BUTTONCHECK | MarkClassicFlags(pButton, m_bFlatGlyphs);
  if (bMixed) nFlags |= DFCS_BUTTON3STATE;
  pDC->DrawFrameControl(&rc, DFC_BUTTON, nFlags);
}

void CKTPButtonTheme::DrawRadioButtonMark(CDC* pDC, CKTPButton* pButton) {
  CRect rc;
  CalcRect(pDC, pButton, &rc, partRadioMark);
  if (IsVisualStylesUsed(pButton)) {
    const int nState = StyleMarkBaseState(pButton) + (pButton->GetChecked() ? 4 : 0);
    m_pThemeWrapper->DrawThemeBackground(pDC->m_hDC, BP_RADIOBUTTON, nState, &rc, nullptr);
    return;
  }
  pDC->DrawFrameControl(&rc, DFC_BUTTON, DFCS_BUTTONRADIO | MarkClassicFlags(pButton, m_bFlatGlyphs));
}

void CKTPButtonTheme::DrawGroupBox(CDC* pDC, CKTPButton* pButton) {
  CRect rcFrame, rcCaption;
  CalcRect(pDC, pButton, &rcFrame, partGroupFrame);
  CalcRect(pDC, pButton, &rcCaption, partGroupCaption);
  rcCaption.OffsetRect((pButton->GetTextAlignment() & BS_RIGHT) ? m_cxEdge : -m_cxEdge, 0);
  // The clip is the caller's again afterwards, whatever clip it had.
  const int nSaved = ::SaveDC(pDC->m_hDC);
  // Cutting the caption out of the clip makes the frame line stop beside the text; without a
  // caption rectangle the line runs unbroken.
  if (!rcCaption.IsRectEmpty()) pDC->ExcludeClipRect(&rcCaption);
  const BOOL bVisualStyle = IsVisualStylesUsed(pButton);
  const UINT nFlat = m_bFlatGlyphs ? BF_FLAT | BF_MONO : 0;
  if (pButton->GetGroupBoxStyle() == 1) {
    if (bVisualStyle) {
      // The button shadow serves as the line colour unless the theme call replaces it.
      COLORREF clr = KTPGetColor(COLOR_BTNSHADOW);
      m_pThemeWrapper->GetThemeColor(BP_GROUPBOX, GBS_NORMAL, kPropBorderColorHint, &clr);
      FillSolid(pDC, CRect(rcFrame.left, rcFrame.top, rcFrame.right, rcFrame.top + KTPDpiHelper()->ScaleY(1)), clr);
    } else {
      pDC->DrawEdge(&rcFrame, EDGE_ETCHED, BF_TOP | nFlat);
    }
  } else if (bVisualStyle) {
    m_pThemeWrapper->DrawThemeBackground(pDC->m_hDC, BP_GROUPBOX, IsDisabled(pButton) ? GBS_DISABLED : GBS_NORMAL,
                                         &rcFrame, nullptr);
  } else {
    pDC->DrawEdge(&rcFrame, EDGE_ETCHED, BF_RECT | nFlat);
  }
  if (nSaved) ::RestoreDC(pDC->m_hDC, nSaved);
}

// A button without a window, or without the image or text its style calls for, returns early and
// so gets no focus rectangle either.
void CKTPButtonTheme::DrawButtonText(CDC* pDC, CKTPButton* pButton) {
  const HWND hWnd = pButton->GetSafeHwnd();
  if (!hWnd) return;
  const COLORREF clrText = GetTextColor(pButton);
  CRect rcArea;
  CalcRect(pDC, pButton, &rcArea, CaptionPart(pButton));
  const DWORD dwStyle = pButton->GetStyle();
  const UINT nAlign = pButton->GetTextAlignment();

  HBITMAP hBitmap = nullptr;
  HICON hIcon = nullptr;
  CString strText;
  CKTPMarkupUIElement* pElement = nullptr;
  UINT nFormat = (dwStyle & BS_MULTILINE) ? DT_WORDBREAK | DT_EDITCONTROL | DT_NOCLIP : DT_SINGLELINE | DT_NOCLIP;
  CSize szContent(0, 0);
  if (dwStyle & BS_BITMAP) {
    // The image still belongs to the button, so the handle must not be deleted here.
    hBitmap = reinterpret_cast<HBITMAP>(::SendMessageW(hWnd, BM_GETIMAGE, IMAGE_BITMAP, 0));
    BITMAP bm{};
    if (!hBitmap || !::GetObjectW(hBitmap, sizeof bm, &bm)) return;
    szContent = CSize(bm.bmWidth, bm.bmHeight);
  } else if (dwStyle & BS_ICON) {
    hIcon = reinterpret_cast<HICON>(::SendMessageW(hWnd, BM_GETIMAGE, IMAGE_ICON, 0));
    if (!hIcon) return;
    szContent = CSize(KTPDpiHelper()->ScaleX(16), KTPDpiHelper()->ScaleY(16));
  } else {
    strText = pButton->GetButtonText();
    if (strText.IsEmpty()) return;
    pElement = pButton->GetMarkupUIElement();
    if (pElement) {
      const SIZE sz = KTPMarkupMeasureElement(pElement, rcArea.Width(), rcArea.Height());
      szContent = CSize(std::min(static_cast<int>(sz.cx), rcArea.Width()), sz.cy);
    } else {
      // DT_CALCRECT widens the rectangle for a long single line, so the width is cut back
      // afterwards: a 120-pixel text in an 80-pixel area counts as 80. Wrapped text grows in
      // height instead.
      CRect rcCalc(0, 0, std::max(0, rcArea.Width()), 0);
      pDC->DrawText(strText, &rcCalc, nFormat | DT_CALCRECT);
      szContent = CSize(std::min(rcCalc.Width(), rcArea.Width()), rcCalc.Height());
    }
  }

  // Each helper only adds its own bits to nFormat, so it does not matter which of the two
  // arguments is evaluated first.
  const CPoint pt(AlignedX(rcArea, szContent.cx, nAlign, &nFormat), AlignedY(rcArea, szContent.cy, nAlign, &nFormat));
  const CRect rcBox(pt, szContent);
  if (hBitmap) {
    ::DrawStateW(pDC->m_hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(hBitmap), 0, pt.x, pt.y, szContent.cx,
                 szContent.cy, DST_BITMAP | (IsDisabled(pButton) ? DSS_DISABLED : DSS_NORMAL));
  } else if (hIcon) {
    ::DrawStateW(pDC->m_hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(hIcon), 0, pt.x, pt.y, szContent.cx,
                 szContent.cy, DST_ICON | (IsDisabled(pButton) ? DSS_DISABLED : DSS_NORMAL));
  } else if (clrText != kNone) {
    pDC->SetTextColor(clrText);
    if (pElement) {
      KTPMarkupSetDefaultFont(pButton->GetMarkupContext(), nullptr, clrText);
      KTPMarkupRenderElement(pElement, pDC->m_hDC, &rcBox);
    } else {
      if (pButton->GetExStyle() & WS_EX_RTLREADING) nFormat |= DT_RTLREADING;
      nFormat |= HidePrefixFlag(pButton);
      // DrawText applies vertical alignment to single lines only. A single line therefore gets the
      // whole area and is placed by the flags, while wrapped text gets the box that was already
      // placed.
      CRect rcText = (dwStyle & BS_MULTILINE) ? rcBox : rcArea;
      pDC->DrawText(strText, &rcText, nFormat);
    }
  }

  if (::GetFocus() != hWnd || !pButton->GetShowFocus() ||
      (::SendMessageW(hWnd, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS))
    return;
  CRect rcClient;
  ::GetClientRect(hWnd, &rcClient);
  CRect rcFocus;
  // With a border of 1 and an edge of 2, content from 10 to 60 gives a focus rectangle from 9 to
  // 61, one pixel out on both sides. The client area limits it.
  rcFocus.left = std::max(rcBox.left - m_cxBorder, rcClient.left);
  rcFocus.top = std::max(rcBox.top - m_cyBorder, rcClient.top);
  rcFocus.right = std::min(rcFocus.left + rcBox.Width() + m_cxEdge, rcClient.right);
  rcFocus.bottom = std::min(rcFocus.top + rcBox.Height() + m_cyEdge, rcClient.bottom);
  pDC->SetTextColor(KTPGetColor(COLOR_BTNTEXT));
  pDC->SetBkColor(KTPGetColor(COLOR_WINDOW));
  ::DrawFocusRect(pDC->m_hDC, &rcFocus);
}
