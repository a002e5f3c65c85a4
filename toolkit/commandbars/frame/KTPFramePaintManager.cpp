/*
 * Measures and draws the parts of a window frame for a site: border, caption rectangle, icon,
 * buttons, text, background and window region. The metrics are kept in device pixels, and
 * RefreshMetrics rereads them from the theme's INI. Drawing works by narrowing one caption
 * rectangle: the icon moves its left edge, the buttons pull in its right edge, and the text fits
 * into what remains, so the text has to be drawn last. A colour of -1 stands for "none" throughout
 * and passes the choice on to the next source.
 */
#include "toolkit/commandbars/frame/KTPFramePaintManager.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/frame/FrameWnd.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/frame/KTPCommandBarsFrameHook.h"
#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/common/drawing/KTPAuxData.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/system/KTPDpi.h"

IMPLEMENT_DYNAMIC(CKTPFramePaintManager, CObject)

KTPFrameRibbonQueries& KTPFrameRibbonCaption() {
  // The static table is returned by reference so that a caller can set its function pointers. The
  // code below tests a pointer before calling through it, so an unset one only turns the ribbon
  // handling off.
  static KTPFrameRibbonQueries queries;
  return queries;
}

namespace {

constexpr LPCWSTR kFrameSection = L"CommandBars.Frame";
// DT_VCENTER takes effect only together with DT_SINGLELINE, and DT_NOPREFIX keeps an ampersand in
// a title from turning into an underline.
constexpr UINT kCaptionTextFlags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;

// The window text as the default procedure keeps it: a site that answers
// WM_GETTEXT itself does not change its caption.
CString FramePainterWindowText(HWND hWnd) {
  CString strText;
  if (!hWnd) return strText;
  const int nLength = static_cast<int>(::DefWindowProcW(hWnd, WM_GETTEXTLENGTH, 0, 0));
  if (nLength <= 0) return strText;
  LPWSTR pszBuffer = strText.GetBuffer(nLength + 1);
  const int nCopied = static_cast<int>(
      ::DefWindowProcW(hWnd, WM_GETTEXT, static_cast<WPARAM>(nLength + 1), reinterpret_cast<LPARAM>(pszBuffer)));
  // WM_GETTEXTLENGTH may report more than the real length, so the string is cut to the count
  // really copied, held between 0 and nLength.
  strText.ReleaseBuffer(nCopied < 0 ? 0 : std::min(nCopied, nLength));
  return strText;
}

// False without a ribbon bar or a registered query; the caption then takes its plain colours and
// limits.
BOOL FramePainterRibbonCaptionOnly(CKTPRibbonBar* pRibbonBar) {
  const KTPFrameRibbonQueries& queries = KTPFrameRibbonCaption();
  return pRibbonBar && queries.pfnIsCaptionOnly && queries.pfnIsCaptionOnly(pRibbonBar);
}

// The size of an icon's colour bitmap (its mask when it has none); 0 x 0
// when the icon cannot be read.
CSize FramePainterIconSize(HICON hIcon) {
  ICONINFO info{};
  if (!::GetIconInfo(hIcon, &info)) return CSize(0, 0);
  BITMAP bm{};
  const HBITMAP hbm = info.hbmColor ? info.hbmColor : info.hbmMask;
  const BOOL bRead = hbm && ::GetObjectW(hbm, sizeof(bm), &bm) != 0;
  // GetIconInfo creates both bitmaps for the caller. They are deleted here whether or not the size
  // could be read, or each call would leak GDI objects.
  if (info.hbmColor) ::DeleteObject(info.hbmColor);
  if (info.hbmMask) ::DeleteObject(info.hbmMask);
  return bRead ? CSize(bm.bmWidth, bm.bmHeight) : CSize(0, 0);
}

}  // namespace

CKTPFramePaintManager::CKTPFramePaintManager(CKTPPaintManager* pPaintManager) : m_pPaintManager(pPaintManager) {}

CKTPFramePaintManager::~CKTPFramePaintManager() { m_fntCaption.DeleteObject(); }

// ---------------------------------------------------------------------------
// Geometry.

CRect CKTPFramePaintManager::GetCaptionRect(CKTPCommandBarsFrameHook* pHook) {
  const HWND hWnd = pHook ? pHook->GetSite() : nullptr;
  if (!hWnd || !::IsWindow(hWnd)) return CRect(0, 0, 0, 0);
  CRect rcWindow;
  ::GetWindowRect(hWnd, &rcWindow);
  CRect rcClient;
  ::GetClientRect(hWnd, &rcClient);
  ::ClientToScreen(hWnd, reinterpret_cast<POINT*>(&rcClient.left));
  const CRect rcBorder = CalcFrameBorder(pHook);
  // The result is in window coordinates, and its bottom is where the client area begins. A window
  // 800 wide at top 100, with its client area at top 130 and a border of 8, gives (8, 8, 792, 30).
  return CRect(rcBorder.left, rcBorder.top, rcWindow.Width() - rcBorder.right, rcClient.top - rcWindow.top);
}

// Lets AdjustWindowRectEx grow the window rectangle for the site's current styles and takes the
// growth on the left for all four sides. The top growth would include the system caption, so it is
// not used. A left edge that moves from 100 to 92 gives a border of 8; without a live site the
// border is empty.
CRect CKTPFramePaintManager::CalcFrameBorder(CKTPCommandBarsFrameHook* pHook) {
  const HWND hWnd = pHook ? pHook->GetSite() : nullptr;
  if (!hWnd || !::IsWindow(hWnd)) return CRect(0, 0, 0, 0);
  CRect rcWindow;
  ::GetWindowRect(hWnd, &rcWindow);
  CRect rcAdjusted = rcWindow;
  ::AdjustWindowRectEx(&rcAdjusted, static_cast<DWORD>(::GetWindowLongW(hWnd, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(::GetWindowLongW(hWnd, GWL_EXSTYLE)));
  const int nBorder = rcWindow.left - rcAdjusted.left;
  return CRect(nBorder, nBorder, nBorder, nBorder);
}

void CKTPFramePaintManager::OnCaptionButtonsPlaced(CKTPCommandBarsFrameHook* /*pHook*/) {}

CSize CKTPFramePaintManager::GetCaptionButtonSize(int /*nId*/, HWND hWnd) {
  // The button id plays no part here: only the site's WS_CHILD style picks between the two sizes.
  if (hWnd && (::GetWindowLongW(hWnd, GWL_STYLE) & WS_CHILD)) return m_szChildCaptionButton;
  return m_szCaptionButton;
}

CSize CKTPFramePaintManager::GetCaptionButtonSizeDefault(int /*nId*/) { return m_szCaptionButton; }

CRect CKTPFramePaintManager::GetCaptionButtonMargin() { return m_rcCaptionButtonMargin; }

// No colour of its own: DrawCaptionText then goes on to the member colours, and from there to the
// system's.
COLORREF CKTPFramePaintManager::GetCaptionTextColor(BOOL /*bActive*/) { return static_cast<COLORREF>(-1); }

int CKTPFramePaintManager::GetCaptionHeight() { return m_nCaptionHeight; }

// Each length is unscaled from device pixels, offered to the INI reader as the default, clamped,
// and scaled again. The unscaling matters because the members already hold scaled values: without
// it a second call would scale them twice. At 150%, a height of 45 is offered as 30 and comes back
// as 45 when the INI has no entry.
void CKTPFramePaintManager::RefreshMetrics() {
  CKTPDpi* pDpi = KTPDpiHelper();
  m_rcIconMargin = pDpi->ScaleRect(KTPFrameClampRect(
      KTPIniRect(kFrameSection, L"IconMargin", pDpi->UnscaleRect(m_rcIconMargin)), kKTPFrameMaxMargin));
  m_rcCaptionButtonMargin = pDpi->ScaleRect(
      KTPFrameClampRect(KTPIniRect(kFrameSection, L"CaptionButtonMargin", pDpi->UnscaleRect(m_rcCaptionButtonMargin)),
                        kKTPFrameMaxMargin));
  m_szCaptionButton = pDpi->ScaleSize(
      KTPFrameClampSize(KTPIniSize(kFrameSection, L"CaptionButtonSize", pDpi->UnscaleSize(m_szCaptionButton)),
                        kKTPFrameMaxCaptionButton));
  m_nCaptionHeight = pDpi->ScaleY(KTPFrameClampLength(
      KTPIniInt(kFrameSection, L"CaptionHeight", pDpi->UnscaleY(m_nCaptionHeight)), kKTPFrameMaxCaptionHeight));
  // A flag and not a length, so it is neither scaled nor clamped.
  m_bCaptionCenterAligned = KTPIniInt(kFrameSection, L"CaptionCenterAligned", m_bCaptionCenterAligned);
}

// ---------------------------------------------------------------------------
// Icons.

void CKTPFramePaintManager::GetSiteRects(HWND hSite, CRect& rcWindow, CRect& rcClient) {
  ::GetWindowRect(hSite, &rcWindow);
  ::GetClientRect(hSite, &rcClient);
  ::MapWindowPoints(hSite, nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
  // Keeps left before right, whichever way the edges of a mirrored site come back from the
  // mapping.
  if (rcClient.left > rcClient.right) std::swap(rcClient.left, rcClient.right);
  // The client rectangle has to move first, since the next line sets the window's corner, the
  // offset used here, to zero. A window at (100, 50) with its client area at (108, 80) gives a
  // client corner of (8, 30).
  rcClient.OffsetRect(-rcWindow.TopLeft());
  rcWindow.OffsetRect(-rcWindow.TopLeft());
}

// The window's own big icon comes before its class's; null when neither is set. The handle stays
// with the window or class, so the caller must not destroy it.
HICON CKTPFramePaintManager::GetFrameIcon(CWnd* pWnd) {
  const HWND hWnd = pWnd ? pWnd->GetSafeHwnd() : nullptr;
  if (!hWnd) return nullptr;
  HICON hIcon = reinterpret_cast<HICON>(::SendMessageW(hWnd, WM_GETICON, ICON_BIG, 0));
  if (!hIcon) hIcon = reinterpret_cast<HICON>(::GetClassLongPtrW(hWnd, GCLP_HICON));
  return hIcon;
}

HICON CKTPFramePaintManager::GetSmallFrameIcon(CWnd* pWnd) {
  return GetSmallFrameIcon(pWnd ? pWnd->GetSafeHwnd() : nullptr);
}

namespace {

// The system's own rule for the caption icon: tool windows and windows
// without a system menu show none; a dialog-frame-only window shows only
// an icon it was given; the last resort is the window's drag icon (from
// the cache when there is one), else the system's window logo.
HICON FramePainterSmallIcon(HWND hWnd, CKTPFrameDragIconCache* pCache) {
  if (!hWnd) return nullptr;
  const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongW(hWnd, GWL_STYLE));
  const DWORD dwExStyle = static_cast<DWORD>(::GetWindowLongW(hWnd, GWL_EXSTYLE));
  if ((dwExStyle & WS_EX_TOOLWINDOW) || !(dwStyle & WS_SYSMENU)) return nullptr;
  HICON hIcon = reinterpret_cast<HICON>(::SendMessageW(hWnd, WM_GETICON, ICON_SMALL, 0));
  if (hIcon) return hIcon;
  hIcon = reinterpret_cast<HICON>(::GetClassLongPtrW(hWnd, GCLP_HICONSM));
  if (hIcon) return hIcon;
  // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so the comparison holds only for a dialog
  // frame without the border bit. hIcon is null by now, so this answers "no icon".
  if ((dwStyle & WS_CAPTION) == WS_DLGFRAME || (dwExStyle & WS_EX_DLGMODALFRAME)) return hIcon;
  if (HICON hDrag = pCache ? pCache->GetDragIcon(hWnd) : CKTPFrameDragIconCache::QueryDragIcon(hWnd)) return hDrag;
  // A shared system icon, which the caller must not destroy.
  return ::LoadIconW(nullptr, IDI_WINLOGO);
}

}  // namespace

// Without a cache, each call that gets as far as the drag icon sends the query again, so
// DrawFrameIcon uses the overload below.
HICON CKTPFramePaintManager::GetSmallFrameIcon(HWND hWnd) { return FramePainterSmallIcon(hWnd, nullptr); }

HICON CKTPFramePaintManager::GetSmallFrameIcon(HWND hWnd, CKTPFrameDragIconCache& cache) {
  return FramePainterSmallIcon(hWnd, &cache);
}

BOOL CKTPFramePaintManager::GetAmbientFlag() {
  const VARIANT& var = KTPApplication().GetAmbientProperty(2);
  VARIANT varInt;
  ::VariantInit(&varInt);
  // Converts into a local VT_I4, which leaves the application's value unchanged and needs no
  // VariantClear. A value that does not convert counts as FALSE.
  if (FAILED(::VariantChangeType(&varInt, const_cast<VARIANT*>(&var), 0, VT_I4))) return FALSE;
  return varInt.lVal != 0;
}

// An icon set on the painter comes before the site's. Returns the width taken and moves
// rcCaption.left by it; without an icon it returns 0 and leaves the rectangle alone.
int CKTPFramePaintManager::DrawFrameIcon(CDC* pDC, CKTPCommandBarsFrameHook* pHook, CRect& rcCaption) {
  HICON hIcon = m_hIcon;
  CSize szIcon(0, 0);
  if (hIcon) {
    szIcon = (m_szIcon.cx != 0 || m_szIcon.cy != 0) ? m_szIcon : FramePainterIconSize(hIcon);
  } else {
    hIcon = pHook ? GetSmallFrameIcon(pHook->GetSite(), pHook->GetDragIconCache()) : nullptr;
    // The site's icon is drawn at the system's small icon size, whatever its own: DrawIconEx
    // stretches it.
    szIcon = CSize(::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON));
  }
  if (!hIcon) return 0;

  const int x = rcCaption.left + m_rcIconMargin.left;
  const int y = rcCaption.top + (rcCaption.Height() - szIcon.cy) / 2;
  if (CKTPDrawHelpers::IsContextRTL(pDC)) CKTPDrawHelpers::SetContextRTL(pDC, LAYOUT_RTL);
  ::DrawIconEx(pDC->GetSafeHdc(), x, y, hIcon, szIcon.cx, szIcon.cy, 0, nullptr, DI_NORMAL);
  // Margins of 4 and 3 around a 16 pixel icon advance the caption by 23.
  const int nAdvance = m_rcIconMargin.left + szIcon.cx + m_rcIconMargin.right;
  rcCaption.left += nAdvance;
  return nAdvance;
}

// ---------------------------------------------------------------------------
// Caption buttons, text and background.

void CKTPFramePaintManager::DrawCaptionButtons(CDC* pDC, CKTPCommandBarsFrameHook* pHook, CRect& rcCaption) {
  CKTPControls* pButtons = pHook ? pHook->GetCaptionButtons() : nullptr;
  if (!pButtons) return;
  for (int i = 0; i < pButtons->GetCount(); ++i) {
    CKTPControl* pButton = pButtons->GetAt(i);
    if (!pButton || !pButton->IsVisible()) continue;
    // A disabled button is drawn as inactive even in an active frame.
    const BOOL bActive = pButton->GetEnabled() && pHook->IsFrameActive();
    DrawFrameCaptionButton(pDC, pButton->GetRect(), pButton->GetID(), pButton->GetSelected(), pButton->GetPressed(),
                           bActive, pHook->GetRibbonBar());
    // The minimum makes the order of the buttons irrelevant: left edges of 760, 700 and 730 end
    // the text at 700. Hidden buttons were skipped above and take no room.
    rcCaption.right = std::min(rcCaption.right, pButton->GetRect().left);
  }
}

void CKTPFramePaintManager::DrawCaptionText(CDC* pDC, CRect rcText, CWnd* pSite, BOOL bActive) {
  DrawCaptionText(pDC, rcText, pSite, bActive, nullptr);
}

// rcText is a copy, so the shifts below do not reach the caller's rectangle.
void CKTPFramePaintManager::DrawCaptionText(CDC* pDC, CRect rcText, CWnd* pSite, BOOL bActive,
                                            CKTPRibbonBar* pRibbonBar) {
  const HWND hSite = pSite ? pSite->GetSafeHwnd() : nullptr;
  const CString strText = FramePainterWindowText(hSite);
  CKTPDpi* pDpi = KTPDpiHelper();

  const int nOldBkMode = pDC->SetBkMode(TRANSPARENT);
  // Without a caption font the text is drawn in whatever font the DC holds, and there is nothing
  // to restore at the end.
  CFont* pOldFont = m_fntCaption.GetSafeHandle() ? pDC->SelectObject(&m_fntCaption) : nullptr;

  const UINT nFlags = kCaptionTextFlags | KTPGetDrawTextRtlFlags();
  // Centring applies only to text drawn in one piece; a split title needs its first part at the
  // left edge, as the second is placed from the first's width.
  const UINT nFullFlags = nFlags | (m_bCaptionCenterAligned ? DT_CENTER : 0);

  const BOOL bCaptionOnly = FramePainterRibbonCaptionOnly(pRibbonBar);
  COLORREF clrText = GetCaptionTextColor(bActive);
  if (clrText == static_cast<COLORREF>(-1)) {
    if (bCaptionOnly)
      clrText = bActive ? m_clrRibbonActiveCaptionText.GetColor() : m_clrRibbonInactiveCaptionText.GetColor();
    else
      clrText = bActive ? m_clrActiveCaptionText.GetColor() : m_clrInactiveCaptionText.GetColor();
  }
  // A look that names no caption colour (a theme without its INI) writes in
  // the system's caption colours: -1 means none, never a colour to draw in.
  if (clrText == static_cast<COLORREF>(-1))
    clrText = ::GetSysColor(bActive ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
  pDC->SetTextColor(clrText);

  if (bCaptionOnly && KTPFrameRibbonCaption().pfnGetCaptionOnlyLimit) {
    const int nLimit = KTPFrameRibbonCaption().pfnGetCaptionOnlyLimit(pRibbonBar);
    if (rcText.left < nLimit) {
      rcText.left = nLimit + pDpi->ScaleX(5);
      rcText.right += nLimit + pDpi->ScaleX(5);
    }
    CRect rcClient(0, 0, 0, 0);
    if (hSite) ::GetClientRect(hSite, &rcClient);
    // Leaves room for three caption buttons at the right, and also caps the right edge shifted
    // above. At 100%, a limit of 200 turns a text span of 30 to 900 into 205 to 1105; a client
    // width of 1000 with 45 pixel buttons then ends it at 860.
    rcText.right = std::min(static_cast<int>(rcText.right),
                            rcClient.Width() - 3 * static_cast<int>(m_szCaptionButton.cx) - pDpi->ScaleX(5));
  }

  // "Doc - App": the document part in the text colour, the application's
  // title after it in its own colour.
  CString strTitle;
  // IsFrameWnd guards the static_cast: GetTitle exists only on frame windows.
  const CFrameWnd* pFrame = pSite && pSite->IsFrameWnd() ? static_cast<const CFrameWnd*>(pSite) : nullptr;
  if (pFrame) strTitle = pFrame->GetTitle();
  // Splits only when the window text really ends with the frame's title: "Doc - App" with the
  // title "App" gives "Doc - " and "App". Mirrored windows are left out because the second part is
  // placed by a plain offset from the left.
  const BOOL bSplit = hSite && (::GetWindowLongW(hSite, GWL_STYLE) & FWS_PREFIXTITLE) && !strTitle.IsEmpty() &&
                      strText.GetLength() >= strTitle.GetLength() &&
                      strText.Right(strTitle.GetLength()) == strTitle &&
                      !(::GetWindowLongW(hSite, GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
  if (bSplit) {
    const CString strPrefix = strText.Left(strText.GetLength() - strTitle.GetLength());
    pDC->DrawText(strPrefix, rcText, nFlags);
    // Measured while the caption font is still selected, so that the width matches what was just
    // drawn. With left at 30 and a prefix 60 wide, the title starts at 92 at 100%.
    SIZE szPrefix{0, 0};
    ::GetTextExtentPoint32W(pDC->GetSafeHdc(), strPrefix, strPrefix.GetLength(), &szPrefix);
    rcText.left += szPrefix.cx + pDpi->ScaleX(2);
    // A prefix that leaves no more than 5 scaled pixels has used up the caption, and the title is
    // dropped.
    if (rcText.left < rcText.right - pDpi->ScaleX(5)) {
      if (bActive) {
        // A colour from GetCaptionTextColor covers both parts, so the separate title colour shows
        // only when that gives none.
        COLORREF clrTitle = GetCaptionTextColor(bActive);
        if (clrTitle == static_cast<COLORREF>(-1))
          clrTitle = bCaptionOnly ? m_clrRibbonApplicationTitleText.GetColor() : m_clrApplicationTitleText.GetColor();
        // Without a title colour the title keeps the text's.
        if (clrTitle != static_cast<COLORREF>(-1)) pDC->SetTextColor(clrTitle);
      }
      pDC->DrawText(strTitle, rcText, nFlags);
    }
  } else {
    pDC->DrawText(strText, rcText, nFullFlags);
  }

  // The caption font must leave the DC again: it is a member that the destructor deletes, and GDI
  // cannot delete a font that is still selected.
  if (pOldFont) pDC->SelectObject(pOldFont);
  pDC->SetBkMode(nOldBkMode);
}

void CKTPFramePaintManager::DrawCaptionBackground(CDC* pDC, CRect rc, CWnd* /*pSite*/, BOOL bActive) {
  pDC->FillSolidRect(rc, bActive ? m_clrActiveCaptionBack.GetColor() : m_clrInactiveCaptionBack.GetColor());
}

CKTPFrameShadow* CKTPFramePaintManager::CreateFrameShadow(CWnd* /*pSite*/) { return nullptr; }

void CKTPFramePaintManager::UpdateFrameShadow(BOOL /*bActive*/, CWnd* /*pSite*/, CKTPFrameShadow* /*pShadow*/) {}

// Builds the window region as a stack of rectangles: one for the body and, when rounded, three
// rows that narrow towards the bottom; the top corners stay square. row1 and row2 count up from
// the bottom edge, so 0 <= row1 <= row2 <= nRows must hold. For 100 x 50 with nRows 4, row2 2,
// row1 1 and cuts 1, 2 and 4, the rows are (1, 46, 99, 48), (2, 48, 98, 49) and (4, 49, 96, 50).
HRGN CKTPFramePaintManager::CreateFrameRegion(CSize sz, BOOL bRounded, int nRows, int row1, int row2, int cut1,
                                              int cut2, int cut4) {
  const int W = sz.cx, H = sz.cy;
  std::vector<RECT> rects;
  rects.push_back({0, 0, W, H - nRows});
  if (bRounded) {
    rects.push_back({cut1, H - nRows, W - cut1, H - row2});
    rects.push_back({cut2, H - row2, W - cut2, H - row1});
    rects.push_back({cut4, H - row1, W - cut4, H});
  } else {
    // Fills the bottom rows at full width, so the region is the whole window rectangle.
    rects.push_back({0, H - nRows, W, H});
  }
  // ExtCreateRegion reads one block, with the rectangles directly after the header.
  std::vector<BYTE> data(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
  RGNDATAHEADER header{};
  header.dwSize = sizeof(RGNDATAHEADER);
  header.iType = RDH_RECTANGLES;
  header.nCount = static_cast<DWORD>(rects.size());
  header.rcBound = {0, 0, W, H};
  std::memcpy(data.data(), &header, sizeof(header));
  std::memcpy(data.data() + sizeof(header), rects.data(), rects.size() * sizeof(RECT));
  // The null transform leaves the coordinates as they are. The result is null on failure;
  // otherwise the caller owns the region until it deletes it or hands it to the system.
  return ::ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), reinterpret_cast<const RGNDATA*>(data.data()));
}
