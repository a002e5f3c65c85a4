// CKTPButton: construction, properties, theme, icons and colours. The
// message handlers are in KTPButtonMessages.cpp, the drop-down in
// KTPButtonDropDown.cpp.
#include "toolkit/tabs/buttons/KTPButton.h"

#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/tooltips/KTPToolTipContext.h"
#include "toolkit/tabs/buttons/KTPButtonEditLink.h"
#include "toolkit/tabs/buttons/KTPButtonTheme.h"
#include "toolkit/tabs/buttons/KTPButtonThemeFlat.h"
#include "toolkit/tabs/buttons/KTPButtonThemeOffice2000.h"
#include "toolkit/tabs/buttons/KTPButtonThemeOffice2013.h"
#include "toolkit/tabs/buttons/KTPButtonThemeOffice2003.h"
#include "toolkit/tabs/buttons/KTPButtonThemeOfficeXP.h"
#include "toolkit/tabs/buttons/KTPButtonThemeResource.h"
#include "toolkit/tabs/buttons/KTPButtonThemeUltraFlat.h"
#include "toolkit/tabs/buttons/KTPButtonThemeVisualStudio2012.h"
#include "toolkit/tabs/buttons/KTPButtonThemeVisualStudio2015.h"

IMPLEMENT_DYNAMIC(CKTPButton, CButton)

BEGIN_INTERFACE_MAP(CKTPButton, CButton)
  INTERFACE_PART(CKTPButton, IID_IKTPCmdTargetProvider, CmdTargetProvider)
END_INTERFACE_MAP()

STDMETHODIMP_(ULONG) CKTPButton::XCmdTargetProvider::AddRef() {
  // The nested interface object keeps no count of its own. The macro recovers the enclosing button
  // as pThis from the nested object's address, and the calls are passed on to it.
  METHOD_PROLOGUE(CKTPButton, CmdTargetProvider)
  return pThis->ExternalAddRef();
}

STDMETHODIMP_(ULONG) CKTPButton::XCmdTargetProvider::Release() {
  METHOD_PROLOGUE(CKTPButton, CmdTargetProvider)
  return pThis->ExternalRelease();
}

STDMETHODIMP CKTPButton::XCmdTargetProvider::QueryInterface(REFIID iid, LPVOID* ppvObj) {
  METHOD_PROLOGUE(CKTPButton, CmdTargetProvider)
  return static_cast<HRESULT>(pThis->ExternalQueryInterface(&iid, ppvObj));
}

// Returns the button without adding a reference, so the caller must not release it.
CCmdTarget* STDMETHODCALLTYPE CKTPButton::XCmdTargetProvider::GetCmdTarget() {
  METHOD_PROLOGUE(CKTPButton, CmdTargetProvider)
  return pThis;
}

namespace {

// The theme each numbered look gets and whether it may use the system's
// visual style. Only the system look (0 and 6) may; every other look draws
// itself, and an id not listed gets the base theme without the style.
struct ButtonThemeEntry {
  int nTheme;
  // Returns a new theme whose first reference passes to the button, which gives it up with
  // InternalRelease.
  CKTPButtonTheme* (*pfnCreate)();
  BOOL bUseVisualStyle;
};

CKTPButtonTheme* CreateBaseTheme() { return new CKTPButtonTheme(); }
template <typename Theme>
CKTPButtonTheme* Create() {
  return new Theme();
}
// Ids 13 and 14 are both the light look.
template <BOOL bLight>
CKTPButtonTheme* CreateVisualStudio2012() {
  return new CKTPButtonThemeVisualStudio2012(bLight);
}

// SetTheme(int) scans this table from the top and takes the first match, so each id should appear
// once. Ids 8 to 11 are not listed and end up with the fallback theme.
const ButtonThemeEntry kButtonThemes[] = {
    {0, &CreateBaseTheme, TRUE},    {6, &CreateBaseTheme, TRUE},
    {1, &Create<CKTPButtonThemeFlat>, FALSE},
    {2, &Create<CKTPButtonThemeUltraFlat>, FALSE},
    {3, &Create<CKTPButtonThemeOffice2000>, FALSE},
    {4, &Create<CKTPButtonThemeOfficeXP>, FALSE},
    {5, &Create<CKTPButtonThemeOffice2003>, FALSE},
    {7, &Create<CKTPButtonThemeResource>, FALSE},
    {12, &Create<CKTPButtonThemeOffice2013>, FALSE},
    {13, &CreateVisualStudio2012<TRUE>, FALSE},
    {14, &CreateVisualStudio2012<TRUE>, FALSE},
    {15, &CreateVisualStudio2012<FALSE>, FALSE},
    {16, &Create<CKTPButtonThemeVisualStudio2015>, FALSE},
    {17, &Create<CKTPButtonThemeNativeWindows10>, FALSE},
    {18, &Create<CKTPButtonThemeVisualStudio2017>, FALSE},
    {19, &Create<CKTPButtonThemeVisualStudio2019>, FALSE},
    {20, &Create<CKTPButtonThemeVisualStudio2022>, FALSE},
    {21, &Create<CKTPButtonThemeNativeWindows11>, FALSE},
};

int ScaleX(int x) { return KTPDpiHelper()->ScaleX(x); }
int ScaleY(int y) { return KTPDpiHelper()->ScaleY(y); }

// A bitmap without alpha as an icon whose transparent colour is its top-left pixel.
HICON IconFromOpaqueBitmap(HBITMAP hBitmap) {
  BITMAP bm{};
  // GetObject returns 0 for a handle that is not a bitmap; that and an empty bitmap end here,
  // before any GDI object is created.
  if (!::GetObjectW(hBitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return nullptr;
  HICON hIcon = nullptr;
  HDC hScreen = ::GetDC(nullptr);
  HDC hSource = ::CreateCompatibleDC(hScreen);
  HDC hMask = ::CreateCompatibleDC(hScreen);
  HBITMAP hMaskBitmap = ::CreateBitmap(bm.bmWidth, bm.bmHeight, 1, 1, nullptr);
  HBITMAP hColor = ::CreateCompatibleBitmap(hScreen, bm.bmWidth, bm.bmHeight);
  HDC hColorDC = ::CreateCompatibleDC(hScreen);
  // If one of the objects could not be created the conversion is skipped, and the code below frees
  // whatever does exist and returns null.
  if (hSource && hMask && hMaskBitmap && hColor && hColorDC) {
    HGDIOBJ hOldSource = ::SelectObject(hSource, hBitmap);
    HGDIOBJ hOldMask = ::SelectObject(hMask, hMaskBitmap);
    HGDIOBJ hOldColor = ::SelectObject(hColorDC, hColor);
    const COLORREF clrTransparent = ::GetPixel(hSource, 0, 0);
    // A blit to a monochrome bitmap turns the background colour white (transparent) and the rest black.
    ::SetBkColor(hSource, clrTransparent);
    ::BitBlt(hMask, 0, 0, bm.bmWidth, bm.bmHeight, hSource, 0, 0, SRCCOPY);
    // The colour image is black where the mask is set, so the icon's XOR pass leaves the background.
    ::BitBlt(hColorDC, 0, 0, bm.bmWidth, bm.bmHeight, hSource, 0, 0, SRCCOPY);
    ::SetBkColor(hColorDC, RGB(255, 255, 255));
    ::SetTextColor(hColorDC, RGB(0, 0, 0));
    ::BitBlt(hColorDC, 0, 0, bm.bmWidth, bm.bmHeight, hMask, 0, 0, 0x00220326 /* DSna */);
    ::SelectObject(hColorDC, hOldColor);
    ::SelectObject(hMask, hOldMask);
    ::SelectObject(hSource, hOldSource);
    // CreateIconIndirect copies both bitmaps, so they can be deleted afterwards; they must not be
    // selected into a DC at this point, which is why the old objects were put back first. The icon
    // belongs to the caller.
    ICONINFO ii{TRUE, 0, 0, hMaskBitmap, hColor};
    hIcon = ::CreateIconIndirect(&ii);
  }
  if (hColorDC) ::DeleteDC(hColorDC);
  if (hColor) ::DeleteObject(hColor);
  if (hMaskBitmap) ::DeleteObject(hMaskBitmap);
  if (hMask) ::DeleteDC(hMask);
  if (hSource) ::DeleteDC(hSource);
  if (hScreen) ::ReleaseDC(nullptr, hScreen);
  return hIcon;
}

}  // namespace

CKTPButton::CKTPButton() {
  // The gaps are scaled once, here: at 150 percent the border gap of 4 becomes 6. Values given to
  // the setters later are stored as they are.
  m_nBorderGap = ScaleX(4);
  m_nImageGap = ScaleX(3);
  m_pToolTipContext = new CKTPToolTipContext();
  m_pTheme = new CKTPButtonTheme();
  m_bUseVisualStyle = TRUE;
  // The theme must exist before this call, because RefreshMetrics hands the button to it. There is
  // no window yet, so no repaint follows.
  RefreshMetrics();
}

CKTPButton::~CKTPButton() {
  // Tells a DoDropDown still on the stack that the object is gone, so it must not touch any member
  // after its notification returns.
  if (m_pbDestroyed) *m_pbDestroyed = TRUE;
  if (m_pTheme) m_pTheme->InternalRelease();
  // The element is released before the context it was parsed with; EnableMarkup keeps the same
  // order.
  KTPMarkupReleaseElement(m_pUIElement);
  KTPMarkupReleaseContext(m_pMarkupContext, TRUE);
  if (m_pIcon) m_pIcon->InternalRelease();
  if (m_pToolTipContext) m_pToolTipContext->InternalRelease();
}

// ---- state ------------------------------------------------------------------

int CKTPButton::IsPushed() { return m_nPushed; }

// While the button holds the mouse capture it counts as highlighted even if the pointer has left
// it.
BOOL CKTPButton::IsHighlighted() { return m_bHot || (m_hWnd && ::GetCapture() == m_hWnd); }

// The push family keeps its check state in m_bChecked. Other types ask the system control, which
// can also answer 2 for the indeterminate state of a three-state box, so the result is not a plain
// BOOL.
int CKTPButton::GetChecked() {
  if (IsPushButton() || !m_hWnd || (GetStyle() & BS_PUSHLIKE)) return m_bChecked;
  return static_cast<int>(::SendMessageW(m_hWnd, BM_GETCHECK, 0, 0));
}

BOOL CKTPButton::IsPushButton() const {
  // Before the window exists there is no style to read, and the button is treated as a push
  // button.
  if (!m_hWnd) return TRUE;
  const DWORD dwType = GetButtonType() & 0x0F;
  return dwType == BS_PUSHBUTTON || dwType == BS_DEFPUSHBUTTON || dwType == BS_OWNERDRAW ||
         (GetStyle() & BS_PUSHLIKE) != 0;
}

// Style 0x50011063 gives 0x50011003: the type 3 and BS_PUSHLIKE survive, bits 4 to 7 do not.
// Callers that want only the type must still mask with 0x0F, as IsPushButton does.
DWORD CKTPButton::GetButtonType() const { return m_hWnd ? (GetStyle() & ~0xF0u) : 0; }

UINT CKTPButton::GetTextAlignment() const {
  const DWORD dwStyle = m_hWnd ? GetStyle() : 0;
  // BS_CENTER is BS_LEFT and BS_RIGHT together, and BS_VCENTER is BS_TOP and BS_BOTTOM together,
  // so each serves as the mask of its axis. With no bits set, a push button yields 0xF00 (centred)
  // and a check box 0xD00 (left, vertically centred).
  UINT nHorz = dwStyle & BS_CENTER, nVert = dwStyle & BS_VCENTER;
  if (nHorz == 0) nHorz = IsPushButton() ? BS_CENTER : BS_LEFT;
  if (nVert == 0) nVert = BS_VCENTER;
  return nHorz | nVert;
}

CSize CKTPButton::GetImageSize() {
  if (!m_pIcon) return CSize(0, 0);
  // A vector image has no pixel size of its own; SetIcon stored the requested one, which is
  // returned unscaled. Raster images are scaled from 96 DPI below, so 16 by 16 becomes 24 by 24 at
  // 144 DPI.
  if (m_pIcon->GetKind() == CKTPImageManagerIcon::kindVector) return m_szVectorIcon;
  CSize sz(m_pIcon->GetWidth(), m_pIcon->GetHeight());
  if (GetDpiImageScaling()) sz = KTPDpiHelper()->ScaleSize(sz, 96);
  return sz;
}

BOOL CKTPButton::GetDpiImageScaling() const {
  // Until SetDpiImageScaling is called the button follows the DPI helper, scaling its image just
  // when the helper reports no icon scaling. After that call its own value wins, FALSE included.
  return m_bDpiImageScalingSet ? m_bDpiImageScaling : !KTPDpiHelper()->IsIconScaling();
}

void CKTPButton::SetDpiImageScaling(BOOL bDpiImageScaling) {
  m_bDpiImageScaling = bDpiImageScaling;
  m_bDpiImageScalingSet = TRUE;
}

CSize CKTPButton::GetCheckBoxSize(BOOL bRadio) {
  CSize sz(ScaleX(13), ScaleY(13));
  if (m_bUseVisualStyle && m_pTheme && m_pTheme->GetThemeWrapper().GetThemeHandle()) {
    SIZE szPart{};
    HDC hDC = m_hWnd ? ::GetDC(m_hWnd) : nullptr;
    // The visual style's size replaces the scaled 13 by 13 only if the query succeeds and both
    // sides are positive. Without a window the query runs with a null DC.
    if (SUCCEEDED(m_pTheme->GetThemeWrapper().GetThemePartSize(hDC, bRadio ? BP_RADIOBUTTON : BP_CHECKBOX, 1,
                                                               nullptr, TS_TRUE, &szPart)) &&
        szPart.cx > 0 && szPart.cy > 0)
      sz = szPart;
    if (hDC) ::ReleaseDC(m_hWnd, hDC);
  }
  return sz;
}

void CKTPButton::InvalidateIfWindow() {
  // A null handle would invalidate every top-level window of the desktop.
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// ---- properties ---------------------------------------------------------------

void CKTPButton::SetUseVisualStyle(BOOL bUseVisualStyle) {
  m_bUseVisualStyle = bUseVisualStyle;
  // The theme may measure differently with the visual style on or off, so its metrics are
  // refreshed; that call also repaints.
  RefreshMetrics();
}

void CKTPButton::SetFlatStyle(BOOL bFlatStyle) {
  m_bFlatStyle = bFlatStyle;
  InvalidateIfWindow();
}

void CKTPButton::SetPushButtonStyle(int nPushButtonStyle) {
  m_nPushButtonStyle = nPushButtonStyle;
  InvalidateIfWindow();
}

void CKTPButton::SetImageAlignment(UINT nImageAlignment) {
  m_nImageAlignment = nImageAlignment;
  InvalidateIfWindow();
}

void CKTPButton::SetBorderGap(int nBorderGap) {
  m_nBorderGap = nBorderGap;
  InvalidateIfWindow();
}

void CKTPButton::SetImageGap(int nImageGap) {
  m_nImageGap = nImageGap;
  InvalidateIfWindow();
}

void CKTPButton::SetTextImageRelation(int nRelation) {
  m_nTextImageRelation = nRelation;
  InvalidateIfWindow();
}

void CKTPButton::SetGroupBoxStyle(int nGroupBoxStyle) {
  m_nGroupBoxStyle = nGroupBoxStyle;
  InvalidateIfWindow();
}

void CKTPButton::SetShowFocus(BOOL bShowFocus) {
  m_bShowFocus = bShowFocus;
  InvalidateIfWindow();
}

void CKTPButton::SetAttachedWindow(HWND hWnd) {
  m_hWndAttached = hWnd;
  InvalidateIfWindow();
}

void CKTPButton::EnableMarkup(BOOL bEnable) {
  KTPMarkupReleaseElement(m_pUIElement);
  KTPMarkupReleaseContext(m_pMarkupContext, TRUE);
  // The context gets the window handle of this moment, which is null if the button has not been
  // created or subclassed yet.
  if (bEnable) m_pMarkupContext = KTPMarkupCreateContext(m_hWnd, FALSE);
  UpdateMarkup();
  InvalidateIfWindow();
}

// ---- theme ----------------------------------------------------------------------

void CKTPButton::SetTheme(CKTPButtonTheme* pTheme) {
  // Passing the current theme again must not release it, or the button would keep a pointer to an
  // object it has given up.
  if (m_pTheme && m_pTheme != pTheme) m_pTheme->InternalRelease();
  m_pTheme = pTheme;
  // Overrides an earlier SetUseVisualStyle: only a theme of style 0 turns the visual style on, and
  // a null theme turns it off.
  m_bUseVisualStyle = m_pTheme && m_pTheme->GetThemeStyle() == 0;
  RefreshMetrics();
}

BOOL CKTPButton::SetTheme(int nTheme) {
  if (m_pTheme) m_pTheme->InternalRelease();
  // Cleared before the new theme is created, so a failing allocation leaves null here and not a
  // released pointer.
  m_pTheme = nullptr;
  m_bUseVisualStyle = FALSE;
  for (const ButtonThemeEntry& entry : kButtonThemes) {
    if (entry.nTheme != nTheme) continue;
    m_pTheme = entry.pfnCreate();
    m_bUseVisualStyle = entry.bUseVisualStyle;
    break;
  }
  // An unlisted id such as 9 gets the base theme with m_bUseVisualStyle still FALSE, and the
  // function reports TRUE for it as well.
  if (!m_pTheme) m_pTheme = CreateBaseTheme();
  RefreshMetrics();
  return m_pTheme != nullptr;
}

void CKTPButton::RefreshMetrics() {
  // The theme updates its metrics first, so the repaint requested next already uses them.
  if (m_pTheme) m_pTheme->RefreshMetrics(this);
  InvalidateIfWindow();
}

// ---- rectangle, text and colours -------------------------------------------

CRect CKTPButton::GetButtonRect() {
  CRect rc(0, 0, 0, 0);
  if (!m_hWnd) return rc;
  ::GetClientRect(m_hWnd, &rc);
  // The attached window can change the rectangle, so callers should not assume it equals the
  // client area.
  KTPButtonEditAdjustRect(m_hWndAttached, this, rc);
  return rc;
}

CString CKTPButton::GetButtonText() {
  if (!m_hWnd) return CString();
  // Painting reads the caption several times; the window manager holds it, so
  // no message needs to travel the subclass chain for it.
  wchar_t szText[256];
  const int nLength = ::InternalGetWindowText(m_hWnd, szText, 256);
  // The buffer holds 255 characters and the terminator. A length of 255 may mean a cut-off
  // caption, so only shorter results are taken and longer captions go through GetDefWindowText.
  if (nLength >= 0 && nLength < 255) return CString(szText, nLength);
  CString str;
  CKTPDrawHelpers::GetDefWindowText(m_hWnd, str);
  return str;
}

COLORREF CKTPButton::GetButtonTextColor() {
  if (!m_pTheme) return KTPGetColor(COLOR_BTNTEXT);
  const int nTheme = m_pTheme->GetThemeStyle();
  if (nTheme == 2 || nTheme == 3 || nTheme == 7) return KTPGetColor(COLOR_BTNTEXT);
  // A value of -1 means the button names no text colour; callers have to test for it before
  // drawing with the result.
  return static_cast<COLORREF>(-1);
}

COLORREF CKTPButton::GetButtonBackColor() { return KTPGetColor(COLOR_BTNFACE); }

// Does nothing unless EnableMarkup has created a context. The element is a parse of the caption at
// this moment, so it must be rebuilt whenever the caption changes.
void CKTPButton::UpdateMarkup() {
  if (!m_pMarkupContext) return;
  KTPMarkupReleaseElement(m_pUIElement);
  const CString strText = GetButtonText();
  m_pUIElement = KTPMarkupParseText(m_pMarkupContext, strText.GetString());
}

// ---- icons ------------------------------------------------------------------------

BOOL CKTPButton::SetIcon(CSize size, CKTPImageManagerIconHandle& hIcon, CKTPImageManagerIconHandle& hIconHot,
                         BOOL bRedraw) {
  // One zero side is enough to replace both: a size of (16, 0) becomes the full extent of the
  // normal image.
  if (size.cx == 0 || size.cy == 0) size = hIcon.GetExtent();
  CKTPImageManagerIcon* pIcon =
      new CKTPImageManagerIcon(0, size.cx, size.cy, static_cast<CKTPImageManagerIconSet*>(nullptr));
  pIcon->SetIcon(hIcon);
  if (!hIconHot.IsEmpty()) pIcon->SetHotIcon(hIconHot);
  // The old icon is released only once the new one is complete, so the button keeps a usable icon
  // if building the new one throws.
  if (m_pIcon) m_pIcon->InternalRelease();
  m_pIcon = pIcon;
  // Only vector images need the requested size later; GetImageSize reads the size of other kinds
  // from the icon itself.
  m_szVectorIcon = pIcon->GetKind() == CKTPImageManagerIcon::kindVector ? size : CSize(0, 0);
  if (bRedraw) InvalidateIfWindow();
  return TRUE;
}

BOOL CKTPButton::SetIcon(CSize size, LPCWSTR lpszResourceName, LPCWSTR lpszResourceNameHot, BOOL bRedraw) {
  CKTPImageManagerIconHandle hIcon, hIconHot;
  // Both images are loaded before anything is replaced. If either fails, the button keeps its
  // current icon and FALSE is returned.
  if (!lpszResourceName || !hIcon.LoadIcon(lpszResourceName, size.cx, size.cy)) return FALSE;
  if (lpszResourceNameHot && !hIconHot.LoadIcon(lpszResourceNameHot, size.cx, size.cy)) return FALSE;
  return SetIcon(size, hIcon, hIconHot, bRedraw);
}

BOOL CKTPButton::SetIcon(CSize size, UINT nID, UINT nHotID, BOOL bRedraw) {
  // A hot id of 0 means there is no hot image; a null name then makes the resource form skip that
  // load.
  return SetIcon(size, MAKEINTRESOURCEW(nID), nHotID ? MAKEINTRESOURCEW(nHotID) : nullptr, bRedraw);
}

BOOL CKTPButton::SetIcon(CSize size, HICON hIcon, HICON hIconHot, BOOL bRedraw) {
  CKTPImageManagerIconHandle handle(hIcon, FALSE, TRUE), handleHot(hIconHot, FALSE, TRUE);
  return SetIcon(size, handle, handleHot, bRedraw);
}

BOOL CKTPButton::SetBitmap(CSize size, UINT nID, BOOL bRedraw) {
  BOOL bAlpha = FALSE;
  HBITMAP hBitmap = CKTPImageManager::LoadBitmapOrPNG(MAKEINTRESOURCEW(nID), &bAlpha);
  if (!hBitmap) return FALSE;
  CKTPImageManagerIconHandle handle, handleHot;
  if (bAlpha) {
    handle.SetBitmap(hBitmap, FALSE);  // the handle owns it now
  } else {
    // The icon is a converted copy, so the bitmap is deleted right after, before the result is
    // tested, and a failed conversion does not leak it.
    HICON hIcon = IconFromOpaqueBitmap(hBitmap);
    ::DeleteObject(hBitmap);
    if (!hIcon) return FALSE;
    handle.SetIcon(hIcon, FALSE);
  }
  if (handle.IsEmpty()) return FALSE;
  return SetIcon(size, handle, handleHot, bRedraw);
}

void CKTPButton::DrawImage(CDC* pDC, CRect rc) {
  if (!m_pIcon || !pDC) return;
  int nState = 0;
  // Disabled wins over checked, checked over pressed, and pressed over hot; with none of them the
  // state stays 0. The pushed value 2 during a drop-down also counts as pressed.
  if (m_hWnd && !IsWindowEnabled())
    nState = CKTPImageManagerIcon::stateDisabled;
  else if (m_bHot || GetChecked() || IsPushed())
    nState = GetChecked() ? CKTPImageManagerIcon::stateChecked
             : IsPushed() ? CKTPImageManagerIcon::statePressed
                          : CKTPImageManagerIcon::stateHot;
  const BOOL bMirror = m_pIcon->GetKind() == CKTPImageManagerIcon::kindVector &&
                       (::GetLayout(pDC->m_hDC) & LAYOUT_RTL) != 0;
  if (bMirror) {
    // Vector images would draw mirrored: draw them left to right at the mirrored place.
    const CRect rcClient = GetButtonRect();
    const int cx = rc.Width();
    // With a client area 100 wide, an image at 10 to 26 moves to 74 to 90. The width is saved
    // first because rc.left is overwritten before rc.right is computed.
    rc.left = rcClient.right - rc.right;
    rc.right = rc.left + cx;
    // Layout 0 is left to right. SetLayout returns the previous layout, which is put back after
    // drawing so that the rest of the button stays mirrored.
    const DWORD dwLayout = ::SetLayout(pDC->m_hDC, 0);
    m_pIcon->Draw(pDC, rc.TopLeft(), nState, rc.Size());
    ::SetLayout(pDC->m_hDC, dwLayout);
    return;
  }
  m_pIcon->Draw(pDC, rc.TopLeft(), nState, rc.Size());
}

// ---- tooltips ---------------------------------------------------------------------

INT_PTR CKTPButton::OnToolHitTest(CPoint point, TOOLINFOW* pTI) const {
  // A result of -1 means no tool is hit, which covers a button without tooltip text or window.
  if (m_strTooltip.IsEmpty() || !m_hWnd) return -1;
  CRect rc;
  ::GetClientRect(m_hWnd, &rc);
  // The outer 2 scaled pixels do not trigger the tooltip. The same reduced rectangle is reported
  // as the tool's area, so the test and the area agree.
  rc.DeflateRect(ScaleX(2), ScaleY(2));
  if (!rc.PtInRect(point)) return -1;
  CString strText;
  GetWindowText(strText);
  // The button is a single tool with id 1, the same value that is returned as the hit.
  CKTPToolTipContext::FillInToolInfo(pTI, m_hWnd, rc, 1, m_strTooltip, strText, m_strTooltip, nullptr);
  return 1;
}
