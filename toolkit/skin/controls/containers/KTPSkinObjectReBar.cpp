// The rebar skin object.
#include "toolkit/skin/controls/containers/KTPSkinObjectReBar.h"

#include <algorithm>

#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/drawing/KTPDrawContext.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/skin/images/KTPSkinDrawingTools.h"
#include "toolkit/skin/manager/KTPSkinManagerClass.h"
#include "toolkit/skin/controls/base/KTPSkinObjectPaintDC.h"
#include "toolkit/skin/images/KTPSkinPixelBuffer.h"

IMPLEMENT_DYNCREATE(CKTPSkinObjectReBar, CKTPSkinObjectFrame)

BEGIN_MESSAGE_MAP(CKTPSkinObjectReBar, CKTPSkinObjectFrame)
  ON_MESSAGE(WM_PAINT, &CKTPSkinObjectReBar::OnPaintMessage)
  ON_MESSAGE(WM_PRINTCLIENT, &CKTPSkinObjectReBar::OnPrintClientMessage)
  ON_MESSAGE(WM_ERASEBKGND, &CKTPSkinObjectReBar::OnEraseBkgndMessage)
  ON_MESSAGE(WM_CREATE, &CKTPSkinObjectReBar::OnCreateMessage)
END_MESSAGE_MAP()

namespace {

// Every band field the painter may need, chevron included.
constexpr UINT kBandInfoMask = 0x3FFF;
constexpr int kTitleChars = 256;
// Gripper width and the room it takes before the band's content.
constexpr int kGripperWidth = 6;
constexpr int kGripperRoom = 9;
// Space after the image and after the title.
constexpr int kContentGap = 3;
// The chevron's width where neither the control nor the skin gives one, and
// the least room beside the band's child taken as the control's own place.
constexpr int kChevronWidth = 14;
constexpr int kChevronMinRoom = 6;

}  // namespace

CKTPSkinObjectReBar::CKTPSkinObjectReBar() { m_strClassName = L"REBAR"; }

int CKTPSkinObjectReBar::ChevronState(UINT uChevronState) {
  if (uChevronState == STATE_SYSTEM_PRESSED) return 3;
  if (uChevronState == STATE_SYSTEM_HOTTRACKED) return 2;
  return 1;
}

BOOL CKTPSkinObjectReBar::GetBand(int nBand, REBARBANDINFOW& band, LPWSTR szText, int cchText, CRect& rcBand) const {
  ZeroMemory(&band, sizeof(band));
  // The full structure of this build: the chevron fields lie at its end.
  band.cbSize = sizeof(band);
  band.fMask = kBandInfoMask;
  band.lpText = szText;
  band.cch = static_cast<UINT>(cchText);
  szText[0] = 0;
  if (!::SendMessageW(m_hWnd, RB_GETBANDINFOW, static_cast<WPARAM>(nBand), reinterpret_cast<LPARAM>(&band)))
    return FALSE;
  szText[cchText - 1] = 0;
  // A band without a title may hand back no text pointer at all.
  if (!band.lpText) band.lpText = szText;
  return ::SendMessageW(m_hWnd, RB_GETRECT, static_cast<WPARAM>(nBand), reinterpret_cast<LPARAM>(&rcBand)) != 0;
}

void CKTPSkinObjectReBar::DrawReBar(CDC* pDC) {
  CRect rcClient;
  ::GetClientRect(m_hWnd, &rcClient);
  CKTPBufferDC buffer(pDC->m_hDC, rcClient);
  // The face under the background part, for skins without one.
  buffer.FillSolidRect(&rcClient, GetColor(COLOR_BTNFACE));
  CKTPSkinManagerClass* pClass = GetSkinClass();
  if (pClass) pClass->DrawThemeBackground(&buffer, kPartBackground, 0, &rcClient);
  if (GetStyle() & CCS_VERT) return;

  const int nCount = static_cast<int>(::SendMessageW(m_hWnd, RB_GETBANDCOUNT, 0, 0));
  for (int i = 0; i < nCount; ++i) {
    REBARBANDINFOW band;
    wchar_t szText[kTitleChars];
    CRect rcBand;
    if (!GetBand(i, band, szText, kTitleChars, rcBand)) continue;
    DrawBand(&buffer, pClass, rcBand, band, nCount);
  }
  DrawBandBorders(&buffer, rcClient, nCount);
}

void CKTPSkinObjectReBar::DrawBand(CDC* pDC, CKTPSkinManagerClass* pClass, const CRect& rcBand,
                                   const REBARBANDINFOW& band, int nBandCount) {
  CRect r = rcBand;
  int o = 0;

  if (band.hbmBack) {
    // The bitmap stays the band's; only the brush is ours.
    if (HBRUSH hBrush = ::CreatePatternBrush(band.hbmBack)) {
      ::FillRect(pDC->m_hDC, &r, hBrush);
      ::DeleteObject(hBrush);
    }
  }

  if (!(band.fStyle & RBBS_NOGRIPPER) && ((band.fStyle & RBBS_GRIPPERALWAYS) || nBandCount > 1)) {
    const CRect rcGripper(r.left, r.top, r.left + kGripperWidth, r.bottom);
    if (pClass) pClass->DrawThemeBackground(pDC, kPartGripper, 0, &rcGripper);
    o = kGripperRoom;
  }

  if (band.iImage >= 0) {
    REBARINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = RBIM_IMAGELIST;
    int cx = 0;
    int cy = 0;
    if (::SendMessageW(m_hWnd, RB_GETBARINFO, 0, reinterpret_cast<LPARAM>(&info)) && info.himl &&
        ::ImageList_GetIconSize(info.himl, &cx, &cy)) {
      const int x = r.left + o;
      const int y = (r.top + r.bottom - cy) / 2;
      CKTPDrawHelpers::DrawImageListItem(pDC, x, y, x + cx, y + cy, CImageList::FromHandle(info.himl), band.iImage);
      o += cx + kContentGap;
    }
  }

  if (band.lpText && band.lpText[0] && !(band.fStyle & RBBS_HIDETITLE)) {
    const CKTPSkinWindowFont font(m_hWnd, pDC->m_hDC);
    const int nLength = static_cast<int>(wcslen(band.lpText));
    SIZE size{};
    ::GetTextExtentPoint32W(pDC->m_hDC, band.lpText, nLength, &size);
    const COLORREF clrOld = pDC->SetTextColor(GetColor(COLOR_WINDOWTEXT));
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    CRect rcText(r.left + o, r.top, r.left + o + size.cx, r.bottom);
    KTPSkinDrawText(pDC->m_hDC, band.lpText, nLength, &rcText, DT_SINGLELINE | DT_VCENTER);
    o += size.cx + kContentGap;
    pDC->SetBkMode(nOldMode);
    pDC->SetTextColor(clrOld);
  }

  // The chevron is left out where the band's own content reaches it.
  if ((band.fStyle & RBBS_USECHEVRON) && pClass) {
    const CRect rcChevron = GetChevronRect(pClass, rcBand, band);
    if (!rcChevron.IsRectEmpty() && r.left + o < rcChevron.left)
      pClass->DrawThemeBackground(pDC, kPartChevron, ChevronState(band.uChevronState), &rcChevron);
  }
}

CRect CKTPSkinObjectReBar::GetChevronRect(CKTPSkinManagerClass* pClass, const CRect& rcBand,
                                          const REBARBANDINFOW& band) const {
  const CRect rcLocation(band.rcChevronLocation);
  if (!rcLocation.IsRectEmpty() || !(band.fStyle & RBBS_USECHEVRON) || band.cxIdeal == 0) return rcLocation;
  // Some rebars show their chevron but leave its place out of the band
  // information: it is then where a user looks for it, at the right end of
  // a band narrower than its ideal width.
  const int cxContent = rcBand.Width() - static_cast<int>(band.cxHeader);
  if (cxContent >= static_cast<int>(band.cxIdeal)) return CRect(0, 0, 0, 0);
  int cx = KTPDpiHelper()->ScaleX(kChevronWidth);
  SIZE size{};
  if (pClass && pClass->GetThemePartSize(kPartChevron, 1, nullptr, TS_TRUE, &size) && size.cx > 0) cx = size.cx;
  // Room that the control left beside the child is the chevron's own place.
  if (band.hwndChild && ::IsWindowVisible(band.hwndChild) && ::GetParent(band.hwndChild) == m_hWnd) {
    CRect rcChild;
    ::GetWindowRect(band.hwndChild, &rcChild);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(&rcChild), 2);
    const int cxRoom = rcBand.right - rcChild.right;
    if (rcChild.right > rcBand.left && cxRoom >= KTPDpiHelper()->ScaleX(kChevronMinRoom)) cx = cxRoom;
  }
  cx = std::min(cx, rcBand.Width());
  return CRect(rcBand.right - cx, rcBand.top, rcBand.right, rcBand.bottom);
}

void CKTPSkinObjectReBar::DrawBandBorders(CDC* pDC, const CRect& rcClient, int nBandCount) {
  if (!(GetStyle() & RBS_BANDBORDERS) || nBandCount < 1) return;
  CKTPDpi* pDpi = KTPDpiHelper();
  const COLORREF clrShadow = GetColor(COLOR_BTNSHADOW);
  const COLORREF clrLight = GetColor(COLOR_BTNHIGHLIGHT);
  auto bandRect = [this](int i, CRect& rc) {
    return ::SendMessageW(m_hWnd, RB_GETRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rc)) != 0;
  };

  // The gap between two rows, from the first row change.
  int nGap = 0;
  for (int i = 1; i < nBandCount; ++i) {
    CRect rcPrev;
    CRect rcCur;
    if (!bandRect(i - 1, rcPrev) || !bandRect(i, rcCur)) continue;
    if (rcPrev.bottom < rcCur.top) {
      nGap = rcCur.top - rcPrev.bottom;
      break;
    }
  }

  // The closing line follows the last band read; a single band is read
  // too, so that its line lies at its bottom and not on the rebar's top.
  CRect rcLast;
  BOOL bLast = bandRect(0, rcLast);
  for (int i = 1; i < nBandCount; ++i) {
    CRect rcPrev;
    CRect rcCur;
    if (!bandRect(i - 1, rcPrev) || !bandRect(i, rcCur)) continue;
    rcLast = rcCur;
    bLast = TRUE;
    if (rcPrev.bottom < rcCur.top) {
      // A new row: one line across between the rows. Its first band has no
      // neighbour on its left, so no line between bands.
      pDC->Draw3dRect(rcClient.left, (rcPrev.bottom + rcCur.top) / 2 - pDpi->ScaleY(1), rcClient.Width(),
                      pDpi->ScaleY(2), clrShadow, clrLight);
    } else {
      pDC->Draw3dRect((rcPrev.right + rcCur.left) / 2 - pDpi->ScaleX(1), rcCur.top - nGap / 2, pDpi->ScaleX(2),
                      rcCur.Height() + nGap, clrShadow, clrLight);
    }
  }
  if (bLast)
    pDC->Draw3dRect(rcClient.left, rcLast.bottom, rcClient.Width(), pDpi->ScaleY(1), clrShadow, clrLight);
}

// ---- message handlers ---------------------------------------------------------------

LRESULT CKTPSkinObjectReBar::OnPaintMessage(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  if (!IsDrawingEnabled()) {
    OnPaint();
    return 0;
  }
  CKTPSkinObjectPaintDC dc(this);
  // The buffer is copied over the whole client area: without
  // WS_CLIPCHILDREN it would cover band children that are not repainted
  // after it. A DC the sender gave is the sender's to clip.
  if (!dc.IsGivenDC() && !(GetStyle() & WS_CLIPCHILDREN)) {
    for (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
      if (!::IsWindowVisible(hChild)) continue;
      CRect rc;
      ::GetWindowRect(hChild, &rc);
      ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(&rc), 2);
      ::ExcludeClipRect(dc.m_hDC, rc.left, rc.top, rc.right, rc.bottom);
    }
  }
  DrawReBar(&dc);
  return 0;
}

LRESULT CKTPSkinObjectReBar::OnPrintClientMessage(WPARAM wParam, LPARAM lParam) {
  if ((lParam & PRF_CLIENT) && wParam && IsDrawingEnabled()) {
    DrawReBar(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
    return 1;
  }
  return Default();
}

LRESULT CKTPSkinObjectReBar::OnEraseBkgndMessage(WPARAM wParam, LPARAM /*lParam*/) {
  // The paint covers every pixel.
  if (IsDrawingEnabled()) return TRUE;
  return OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
}

LRESULT CKTPSkinObjectReBar::OnCreateMessage(WPARAM /*wParam*/, LPARAM lParam) {
  return OnCreate(reinterpret_cast<LPCREATESTRUCTW>(lParam)) == -1 ? -1 : 0;
}
