// The date-time picker skin object.
#include "toolkit/skin/controls/edits/KTPSkinObjectDateTime.h"

#include <windowsx.h>

#include <commctrl.h>

#include <cstdlib>

#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/drawing/KTPDrawContext.h"
#include "toolkit/common/system/KTPSystemVersion.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/manager/KTPSkinManagerClass.h"
#include "toolkit/skin/manager/KTPSkinSchemaIds.h"
#include "toolkit/skin/controls/edits/KTPSkinTextRecolor.h"

IMPLEMENT_DYNCREATE(CKTPSkinObjectDateTime, CKTPSkinObjectComboBox)

BEGIN_MESSAGE_MAP(CKTPSkinObjectDateTime, CKTPSkinObjectComboBox)
  ON_MESSAGE(WM_CREATE, &CKTPSkinObjectDateTime::OnCreateMessage)
  ON_MESSAGE(WM_LBUTTONDOWN, &CKTPSkinObjectDateTime::OnLButtonDownMessage)
END_MESSAGE_MAP()

namespace {

constexpr int kPartBox = 0;
constexpr int kPartButton = 1;
constexpr int kPartCheckBox = 3;  // of the BUTTON class
constexpr int kPropBgType = 4001;
constexpr int kBgImageFile = 0;
constexpr int kBgBorderFill = 1;
// Below this difference in brightness (0 to 255) two colours read as one.
constexpr int kMinCalendarContrast = 48;

}  // namespace

int KTPSkinCalendarLuma(COLORREF clr) {
  return (299 * GetRValue(clr) + 587 * GetGValue(clr) + 114 * GetBValue(clr)) / 1000;
}

void KTPSkinSetCalendarColors(CKTPSkinObject* pObject, HWND hWnd, UINT nMessage) {
  if (!pObject || !::IsWindow(hWnd)) return;
  const COLORREF clrWindow = pObject->GetColor(COLOR_WINDOW);
  COLORREF clrTitle = pObject->GetColor(COLOR_ACTIVECAPTION);
  COLORREF clrTitleText = pObject->GetColor(COLOR_CAPTIONTEXT);
  // The calendar writes the day names and marks the selected day in the
  // title colour on the month background: a skin whose caption is as dark
  // or as light as its windows would hide both, so such a skin's title
  // takes the selection colours.
  if (std::abs(KTPSkinCalendarLuma(clrTitle) - KTPSkinCalendarLuma(clrWindow)) < kMinCalendarContrast) {
    clrTitle = pObject->GetColor(COLOR_HIGHLIGHT);
    clrTitleText = pObject->GetColor(COLOR_HIGHLIGHTTEXT);
  }
  const struct {
    int nWhich;
    COLORREF clr;
  } entries[] = {
      {MCSC_BACKGROUND, clrWindow},
      {MCSC_MONTHBK, clrWindow},
      {MCSC_TEXT, pObject->GetColor(COLOR_WINDOWTEXT)},
      {MCSC_TITLEBK, clrTitle},
      {MCSC_TITLETEXT, clrTitleText},
      {MCSC_TRAILINGTEXT, pObject->GetColor(COLOR_GRAYTEXT)},
  };
  for (const auto& entry : entries)
    ::SendMessageW(hWnd, nMessage, static_cast<WPARAM>(entry.nWhich), static_cast<LPARAM>(entry.clr));
}

void CKTPSkinObjectDateTime::RefreshMetrics() {
  CKTPSkinObjectComboBox::RefreshMetrics();
  KTPSkinSetCalendarColors(this, m_hWnd, DTM_SETMCCOLOR);
}

int CKTPSkinObjectDateTime::GetPickerState() const {
  if (!::IsWindowEnabled(m_hWnd)) return 4;
  if (m_bHot || ::GetCapture() == m_hWnd) return 2;
  return 1;
}

BOOL CKTPSkinObjectDateTime::IsNewStyle() const {
  const DWORD dwVersion = CKTPSystemVersion::GetComCtlVersion();
  const BOOL bFlatButton = dwVersion >= static_cast<DWORD>(MAKELONG(10, 6)) ||
                           (HIWORD(dwVersion) == 5 && LOWORD(dwVersion) >= 52);
  return bFlatButton && !(GetExStyle() & WS_EX_CLIENTEDGE);
}

CRect CKTPSkinObjectDateTime::GetButtonStrip() const {
  CRect rc;
  ::GetClientRect(m_hWnd, &rc);
  rc.left = rc.right - ::GetSystemMetrics(SM_CXVSCROLL);
  return rc;
}

void CKTPSkinObjectDateTime::DrawCheckBox(CDC* pDC, const CRect& rcClient, COLORREF clrFill) {
  CKTPDpi* pDpi = KTPDpiHelper();
  CRect rcBox = rcClient;
  rcBox.DeflateRect(pDpi->ScaleX(1), pDpi->ScaleY(1));
  rcBox.right = rcBox.left + rcBox.Height();
  pDC->FillSolidRect(&rcBox, clrFill);

  CKTPSkinManagerClass* pButton = m_pManager ? m_pManager->GetSkinClass(this, L"BUTTON") : nullptr;
  if (!pButton) return;
  SIZE szGlyph{13, 13};
  SIZE szPart{};
  if (pButton->GetThemePartSize(kPartCheckBox, 0, nullptr, TS_TRUE, &szPart) && szPart.cx > 0 && szPart.cy > 0)
    szGlyph = szPart;
  szGlyph = pDpi->ScaleSize(szGlyph);
  CRect rcGlyph(CPoint(rcBox.left + (rcBox.Width() - szGlyph.cx) / 2, rcBox.top + (rcBox.Height() - szGlyph.cy) / 2),
                CSize(szGlyph));
  int nState = ::IsWindowEnabled(m_hWnd) ? 1 : 4;
  SYSTEMTIME st{};
  if (::SendMessageW(m_hWnd, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)) != GDT_NONE) nState += 4;
  pButton->DrawThemeBackground(pDC, kPartCheckBox, nState, &rcGlyph);
}

void CKTPSkinObjectDateTime::DrawComboBox(CDC* pDC) {
  CKTPDpi* pDpi = KTPDpiHelper();
  CKTPSkinManagerClass* pClass = GetSkinClass();
  CRect rc;
  ::GetClientRect(m_hWnd, &rc);
  const int nState = GetPickerState();
  const BOOL bEnabled = ::IsWindowEnabled(m_hWnd);
  const COLORREF clrFill = GetColor(bEnabled ? COLOR_WINDOW : COLOR_BTNFACE);

  CKTPBufferDC buffer(pDC->m_hDC, rc);
  buffer.FillSolidRect(&rc, clrFill);
  // The picker draws its fields (and its own button) into the buffer.
  const HWND hWnd = m_hWnd;
  DefWindowProc(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(buffer.m_hDC), 0);
  if (!::IsWindow(hWnd)) {
    buffer.Discard();
    return;
  }
  ::SelectClipRgn(buffer.m_hDC, nullptr);
  // The picker writes its fields in the system's text colour.
  const int nTextColor = bEnabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT;
  KTPSkinRecolorText(buffer.m_hDC, &rc, clrFill, KTPSkinSystemColor(nTextColor), GetColor(nTextColor));

  const int nBgType = pClass ? pClass->GetThemeEnumValue(kPartBox, nState, kPropBgType, kBgImageFile) : -1;
  const int cxScroll = ::GetSystemMetrics(SM_CXVSCROLL);
  const BOOL bNewStyle = IsNewStyle();
  CRect rcBox = rc;
  if (bNewStyle) {
    if (nBgType == kBgImageFile && pClass) {
      CRect rcInner = rcBox;
      rcInner.DeflateRect(pDpi->ScaleX(2), pDpi->ScaleY(2));
      buffer.ExcludeClipRect(&rcInner);
      pClass->DrawThemeBackground(&buffer, kPartBox, nState, &rcBox);
    } else if (nBgType == kBgBorderFill && pClass) {
      const COLORREF clrBorder = pClass->GetThemeColor(kPartBox, nState, kKTPSkinPropBorderColor);
      buffer.Draw3dRect(&rcBox, clrBorder, clrBorder);
      rcBox.DeflateRect(pDpi->ScaleX(1), pDpi->ScaleY(1));
      buffer.Draw3dRect(&rcBox, clrFill, clrFill);
    }
  } else {
    // The control's own button goes; the skin's takes its place below.
    buffer.FillSolidRect(rc.right - cxScroll - pDpi->ScaleX(3), rc.top, cxScroll + pDpi->ScaleX(3), rc.Height(),
                         clrFill);
  }
  ::SelectClipRgn(buffer.m_hDC, nullptr);

  const DWORD dwStyle = GetStyle();
  if (dwStyle & DTS_SHOWNONE) DrawCheckBox(&buffer, rcBox, clrFill);

  if (!(dwStyle & DTS_UPDOWN) && !bNewStyle) {
    const CRect rcButton(rc.right - cxScroll, rc.top, rc.right, rc.bottom);
    buffer.FillSolidRect(&rcButton, clrFill);
    if (pClass) pClass->DrawThemeBackground(&buffer, kPartButton, nState, &rcButton);
  }
}

void CKTPSkinObjectDateTime::DrawFrame(CDC* pDC) {
  CKTPSkinManagerClass* pClass = GetSkinClass();
  if (pDC && pClass && !m_nLockFrame && (GetExStyle() & WS_EX_CLIENTEDGE) &&
      pClass->GetThemeEnumValue(kPartBox, GetPickerState(), kPropBgType, kBgImageFile) == kBgImageFile) {
    CKTPDpi* pDpi = KTPDpiHelper();
    CRect rcWindow;
    ::GetWindowRect(m_hWnd, &rcWindow);
    rcWindow.OffsetRect(-rcWindow.left, -rcWindow.top);
    CRect rcInner = rcWindow;
    rcInner.DeflateRect(pDpi->ScaleX(2), pDpi->ScaleY(2));
    pDC->ExcludeClipRect(&rcInner);
    pClass->DrawThemeBackground(pDC, kPartBox, GetPickerState(), &rcWindow);
    ::SelectClipRgn(pDC->m_hDC, nullptr);
    return;
  }
  CKTPSkinObjectComboBox::DrawFrame(pDC);
}

// ---- message handlers ---------------------------------------------------------------

LRESULT CKTPSkinObjectDateTime::OnCreateMessage(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  // Unlike a combo box, a picker keeps its border styles.
  if (Default() == -1) return -1;
  if (!::IsWindow(m_hWnd)) return 0;
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
  // The object is attached before the control exists, so colours set then
  // were lost: a picker created under a skin gets them now.
  if (IsActive() && GetMetrics()) KTPSkinSetCalendarColors(this, m_hWnd, DTM_SETMCCOLOR);
  return 0;
}

LRESULT CKTPSkinObjectDateTime::OnLButtonDownMessage(WPARAM /*wParam*/, LPARAM lParam) {
  const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  if (!::IsWindowEnabled(m_hWnd) || (GetStyle() & DTS_UPDOWN) || !GetButtonStrip().PtInRect(point))
    return Default();
  // The skin's button covers the control's own: a click on it opens the
  // calendar as the keyboard would, and the click itself goes no further.
  const HWND hWnd = m_hWnd;
  ::SetFocus(hWnd);
  if (::IsWindow(hWnd)) DefWindowProc(WM_SYSKEYDOWN, VK_DOWN, 0);
  return 0;
}
