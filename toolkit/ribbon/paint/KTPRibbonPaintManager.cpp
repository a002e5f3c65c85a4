// The ribbon painter's shared part: metrics, the tab row's paint manager,
// caption text and icons on glass, the composited-area test, and what the
// concrete painters draw alike (grouped controls' runs, the system button
// through its menu, the context headers' captions).

#include "toolkit/ribbon/paint/KTPRibbonPaintManager.h"

#include <algorithm>
#include <cstdlib>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/frame/KTPCommandBarsFrameHook.h"
#include "toolkit/commandbars/frame/KTPFramePaintManager.h"
#include "toolkit/common/drawing/KTPIconOnGlass.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPSystemVersion.h"
#include "toolkit/common/system/KTPWinThemeWrapper.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"
#include "toolkit/ribbon/paint/KTPRibbonTabTheme.h"
#include "toolkit/ribbon/tabs/KTPRibbonTab.h"
#include "toolkit/tabs/colorsets/KTPTabPaintManagerColorSet.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

// The class is abstract, so it gets run-time type information only and cannot be created by class
// name.
IMPLEMENT_DYNAMIC(CKTPRibbonPaintManager, CKTPCmdTarget)

namespace {

// The caption text's DrawText flags, plain and through the visual style.
constexpr UINT kRibbonCaptionTextFlags = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
// A context header's caption, drawn without composition.
constexpr UINT kRibbonHeaderTextFlags = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
// Parts and states of the "WINDOW" class: caption, maximised caption.
constexpr int kWindowPartCaption = 1;
constexpr int kWindowPartMaxCaption = 5;
constexpr int kWindowStateActive = 1;
constexpr int kWindowStateInactive = 2;

}  // namespace

CKTPRibbonPaintManager::CKTPRibbonPaintManager(CKTPPaintManager* pPaintManager)
    : m_pPaintManager(pPaintManager), m_pCaptionTheme(std::make_unique<CKTPWinThemeWrapper>(TRUE)) {
  // A virtual call made while this object is being built reaches this
  // class's own operation, whatever a painter derives: no painter gives the
  // tab row another paint manager.
  m_pTabPaintManager = CKTPRibbonPaintManager::CreateTabPaintManager();
  if (m_pTabPaintManager) m_pTabPaintManager->RefreshMetrics();
}

CKTPRibbonPaintManager::~CKTPRibbonPaintManager() {
  if (CKTPTabPaintManager* pTabPaintManager = m_pTabPaintManager) {
    // The member is cleared before the release, so anything that looks here while the tab paint
    // manager goes finds null.
    m_pTabPaintManager = nullptr;
    pTabPaintManager->InternalRelease();
  }
}

LPCWSTR CKTPRibbonPaintManager::GetContextColorName(int nContextColor) {
  // Entry 0 fills the place of "no colour", so that a colour number indexes the table directly; a
  // value such as -1 or 8 fails the range test and gets an empty string, not null.
  static const LPCWSTR kNames[] = {L"", L"BLUE", L"YELLOW", L"GREEN", L"RED", L"PURPLE", L"CYAN", L"ORANGE"};
  return nContextColor >= 1 && nContextColor <= 7 ? kNames[nContextColor] : L"";
}

// ---------------------------------------------------------------------------
// Metrics.

void CKTPRibbonPaintManager::RefreshMetrics() {
  CKTPDpi* pDpi = KTPDpiHelper();
  LOGFONTW lf{};
  CFont* pRegular = m_pPaintManager ? m_pPaintManager->GetRegularFont() : nullptr;
  HFONT hRegular = pRegular ? static_cast<HFONT>(pRegular->GetSafeHandle()) : nullptr;
  // Without an owner, a regular font or a readable font description, the stock GUI font stands in.
  // The one LOGFONT then feeds the group caption font, the fallback text height and the tab row's
  // font, so it must be filled before all three.
  if (!hRegular || !::GetObjectW(hRegular, sizeof(lf), &lf))
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
  m_fontGroupCaption.SetStandardFont(&lf);

  m_nTabsHeight = m_pPaintManager ? m_pPaintManager->GetTabsHeight() : 0;
  m_rcFileButtonMargin.SetRectEmpty();

  // The caption strip holds one line of the regular font and a pixel above
  // and below it.
  int nTextHeight = std::abs(static_cast<int>(lf.lfHeight));
  // Measures on a screen DC because no window is at hand. If the DC or the measuring fails, the
  // absolute font height set above remains; lfHeight is negative when it gives a character height.
  if (HDC hDC = ::CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr)) {
    HGDIOBJ hOld = ::SelectObject(hDC, hRegular ? static_cast<HGDIOBJ>(hRegular) : ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE sz{};
    // The height returned is that of the font's line, not of the character, so any single
    // character serves.
    if (::GetTextExtentPoint32W(hDC, L"#", 1, &sz)) nTextHeight = sz.cy;
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
  }
  // A 15 pixel line with ScaleY(1) equal to 1 gives a strip of 17.
  m_nGroupCaptionHeight = 2 * pDpi->ScaleY(1) + nTextHeight;

  if (m_pTabPaintManager) {
    m_pTabPaintManager->RefreshMetrics();
    // The tab row gets the same font description as the group captions, so the two stay alike
    // after a font change.
    m_pTabPaintManager->SetFontIndirect(&lf);
  }
}

int CKTPRibbonPaintManager::GetControlHeight() const {
  const int nHeight = m_pPaintManager ? m_pPaintManager->GetBaseControlHeight() : 0;
  return nHeight < 18 ? 18 : nHeight;
}

// Runs from the constructor's body, after the initialiser list has set m_pPaintManager, so the
// owner can already be read here but nothing of a derived painter can.
CKTPTabPaintManager* CKTPRibbonPaintManager::CreateTabPaintManager() {
  CKTPDpi* pDpi = KTPDpiHelper();
  auto* pTabPaintManager = new CKTPTabPaintManager();
  // On the constructor's call this painter is still being built: the theme may keep the pointer,
  // but calling one of the abstract drawing operations through it at this point would be
  // undefined.
  pTabPaintManager->SetAppearanceSet(new CKTPRibbonTabTheme(this));
  pTabPaintManager->SetLayout(ktpTabLayoutSizeToFit);
  pTabPaintManager->SetColorSet(new CKTPRibbonTabColorSet());

  pTabPaintManager->m_bHotTracking = TRUE;
  pTabPaintManager->m_nClientFrame = 1;
  pTabPaintManager->m_rcButtonMargin.SetRect(0, pDpi->ScaleY(2), 0, pDpi->ScaleY(2));
  pTabPaintManager->m_rcTextMargin.SetRect(pDpi->ScaleX(4), 0, pDpi->ScaleX(4), 0);
  pTabPaintManager->m_bFillBackground = FALSE;
  pTabPaintManager->m_bEndEllipsis = FALSE;
  // Ampersands in tab captions are mnemonics.
  pTabPaintManager->m_bNoPrefix = FALSE;
  pTabPaintManager->m_bDrawFocusRect = FALSE;
  pTabPaintManager->m_nTabSpacing = pDpi->ScaleX(21);
  pTabPaintManager->m_bClearTypeFonts = m_pPaintManager ? m_pPaintManager->m_bClearTypeTextQuality : FALSE;
  pTabPaintManager->m_bClipHeader = FALSE;
  pTabPaintManager->m_nToolTipMode = ktpTabToolTipShortenedOnly;
  return pTabPaintManager;
}

// ---------------------------------------------------------------------------
// Drawing the base does itself.

void CKTPRibbonPaintManager::DrawGroupControl(CDC* pDC, CKTPRibbonGroup* /*pGroup*/, CKTPControl* pControl) {
  if (pDC && pControl) pControl->Draw(pDC);
}

void CKTPRibbonPaintManager::FillPopupToolBar(CDC* pDC, CKTPCommandBar* pBar) {
  if (!pDC || !pBar) return;
  pDC->FillSolidRect(CKTPPaintManager::GetBarClientRect(pBar), m_clrRibbonFace);
}

void CKTPRibbonPaintManager::DrawPopupToolBarExtra(CDC* /*pDC*/, CKTPCommandBar* /*pBar*/) {}

void CKTPRibbonPaintManager::DrawGroupPopupToolBar(CDC* pDC, CKTPRibbonGroup* pGroup) {
  if (!pDC || !pGroup) return;
  FillGroupPopupToolBar(pDC, pGroup, pGroup->GetParentBar());
  const CRect rcGroup = pGroup->GetRect();
  // The background above is filled unclipped because it covers more than the group. The saved
  // state brings the old clip region back, which IntersectClipRect can only narrow.
  const int nSaved = pDC->SaveDC();
  pDC->IntersectClipRect(rcGroup);
  pGroup->Draw(pDC, rcGroup);
  pDC->RestoreDC(nSaved);
}

// ---------------------------------------------------------------------------
// What the concrete painters draw alike.

CKTPRibbonPaintManager::ControlGroupEntryPiece CKTPRibbonPaintManager::GetControlGroupEntryPiece(
    CKTPControl* pControl, CKTPRibbonGroup* pGroup) {
  // Both pointers must be valid. With three controls where only the first begins a group, the
  // pieces are left, middle, right; if the second also wraps, they are single, left, right.
  const BOOL bFirst = pControl->GetBeginGroup() || pControl->GetWrap();
  // A control that belongs to no collection has no neighbour, so it counts as the last of its run.
  BOOL bLast = TRUE;
  if (CKTPControls* pControls = pControl->GetControls()) {
    const long nNext = pControls->GetNext(pControl->GetIndex(), 1, FALSE, FALSE, TRUE);
    // Only a higher index counts as a following control; any other answer leaves pNext null and
    // ends the run here.
    CKTPControl* pNext = nNext > pControl->GetIndex() ? pControls->GetAt(nNext) : nullptr;
    // The option and popup buttons are ruled out by identity, since belonging to the same group is
    // not enough to join the run.
    const BOOL bSameRun = pNext && pNext->GetRibbonGroup() == pGroup && pNext != pGroup->GetControlGroupOption() &&
                          pNext != pGroup->GetControlGroupPopup();
    bLast = !bSameRun || pNext->GetBeginGroup() || pNext->GetWrap();
  }
  return bFirst && bLast ? ControlGroupEntrySingle
         : bFirst        ? ControlGroupEntryLeft
         : bLast         ? ControlGroupEntryRight
                         : ControlGroupEntryMiddle;
}

void CKTPRibbonPaintManager::DrawSystemButtonThroughMenu(CDC* pDC, CKTPCommandBar* pBar, const CRect& rcClient) {
  // Walks from the menu to the control that opened it, to that control's bar, and on to the
  // ribbon. Each step passes null along, so a single test of pRibbonBar covers the whole chain, a
  // null pBar included.
  auto* pPopup = DYNAMIC_DOWNCAST(CKTPPopupBar, pBar);
  CKTPControl* pOpener = pPopup ? pPopup->GetControlPopup() : nullptr;
  CKTPCommandBar* pParent = pOpener ? pOpener->GetParent() : nullptr;
  CKTPRibbonBar* pRibbonBar = pParent && pParent->IsKindOf(RUNTIME_CLASS(CKTPRibbonBar))
                                  ? static_cast<CKTPRibbonBar*>(pParent)
                                  : nullptr;
  // The opener must be the system button itself, as menus of other controls also get this far.
  // Both windows must exist because the rectangle is mapped through screen coordinates.
  if (!pRibbonBar || pRibbonBar->GetSystemButton() != pOpener || !pRibbonBar->IsCaptionVisible() ||
      !::IsWindow(pRibbonBar->GetSafeHwnd()) || !::IsWindow(pBar->GetSafeHwnd()))
    return;
  // The button's rectangle goes from ribbon client to screen to menu client coordinates: left 5 in
  // a ribbon whose client starts at 100 becomes 15 in a menu whose client starts at 90.
  CRect rcButton = pOpener->GetRect();
  pRibbonBar->ClientToScreen(&rcButton);
  pBar->ScreenToClient(&rcButton);
  CRect rcMeet;
  // The overlap only decides whether to draw. The full rectangle is passed on, so the button keeps
  // its size and lines up with the one in the ribbon.
  if (rcMeet.IntersectRect(&rcButton, &rcClient)) DrawSystemButton(pDC, pOpener, rcButton);
}

void CKTPRibbonPaintManager::DrawContextHeaderCaptions(
    CDC* pDC, CKTPRibbonBar* pRibbonBar, CKTPRibbonTabContextHeaders* pHeaders,
    const std::function<BOOL(const CKTPRibbonTabContextHeader&)>& drawBackground) {
  if (!pDC || !pRibbonBar || !pHeaders || pHeaders->GetCount() == 0) return;
  CKTPDpi* pDpi = KTPDpiHelper();
  CFont* pFont = m_pTabPaintManager ? m_pTabPaintManager->GetFont() : nullptr;
  // The font is selected before the loop because the text extents below are measured with it.
  CFont* pOldFont = pFont ? pDC->SelectObject(pFont) : nullptr;
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  CKTPTabPaintManagerColorSet* pColorSet = m_pTabPaintManager ? m_pTabPaintManager->GetColorSet() : nullptr;
  const COLORREF clrOld = pDC->SetTextColor(pColorSet ? static_cast<COLORREF>(pColorSet->clrText) : RGB(0, 0, 0));
  CKTPCommandBarsFrameHook* pFrameHook = pRibbonBar->GetFrameHook();
  const int nFrameTop = pFrameHook ? static_cast<int>(pFrameHook->GetFrameBorder().top) : 0;
  for (int i = 0; i < pHeaders->GetCount(); ++i) {
    CKTPRibbonTabContextHeader* pHeader = pHeaders->GetAt(i);
    if (!pHeader) continue;
    // Ends the loop instead of skipping one header, so the callback must answer FALSE only when no
    // later header is to be drawn either.
    if (!drawBackground(*pHeader)) break;
    CRect rcText = pHeader->m_rcHeader;
    // With a frame border of 8 and a scaled 2, the text area starts 6 pixels lower; without a
    // frame hook it starts 2 higher.
    rcText.top += nFrameTop - pDpi->ScaleY(2);
    if (pRibbonBar->IsDwmEnabled()) {
      // For a header from 100 to 220 at 96 DPI, a 60 pixel text gets 130 to 190. A 150 pixel text
      // is held to 110 and gets 105 to 215, which leaves the 5 pixels DrawDwmCaptionText adds at
      // each side inside the header.
      const int cxText = std::min(static_cast<int>(pDC->GetTextExtent(pHeader->m_strCaption).cx),
                                  rcText.Width() - pDpi->ScaleX(10));
      rcText.left = rcText.CenterPoint().x - cxText / 2;
      // In a header narrower than the margin cxText is negative; the maximum with 0 makes the
      // rectangle empty instead of inverted.
      rcText.right = rcText.left + std::max(cxText, 0);
      DrawDwmCaptionText(pDC, rcText, pHeader->m_strCaption, pRibbonBar->GetSite(), pRibbonBar->IsFrameActive());
    } else {
      pDC->DrawText(pHeader->m_strCaption, &rcText, kRibbonHeaderTextFlags);
    }
  }
  // Also undoes the black or white that DrawDwmCaptionText's plain branches leave set on the DC.
  pDC->SetTextColor(clrOld);
  pDC->SetBkMode(nOldMode);
  if (pOldFont) pDC->SelectObject(pOldFont);
}

// ---------------------------------------------------------------------------
// Caption text and icons on glass.

void CKTPRibbonPaintManager::DrawDwmCaptionText(CDC* pDC, CRect rc, const CString& strText, CWnd* pSite,
                                                BOOL bActive) {
  if (!pDC || !pDC->m_hDC) return;
  const BOOL bMaximized = pSite && ::IsWindow(pSite->GetSafeHwnd()) && (pSite->GetStyle() & WS_MAXIMIZE);
  // Before Windows 7 a maximised window's caption is dark glass.
  if (bMaximized && !KTPSystemVersion()->IsWin7OrGreater()) {
    pDC->SetTextColor(RGB(255, 255, 255));
    pDC->DrawText(strText, &rc, kRibbonCaptionTextFlags);
    return;
  }
  CKTPWinThemeWrapper* pTheme = m_pCaptionTheme.get();
  pTheme->OpenThemeData(nullptr, L"WINDOW");
  if (!pTheme->IsAppThemed()) {
    pDC->SetTextColor(RGB(0, 0, 0));
    pDC->DrawText(strText, &rc, kRibbonCaptionTextFlags);
    return;
  }
  // The glow reaches past the text: the buffer is widened to hold it.
  rc.InflateRect(5, 0);
  HDC hBuffer = nullptr;
  // DTT_COMPOSITED text needs a top-down 32-bit bitmap, as it writes alpha; plain GDI text leaves
  // alpha at 0 and would look wrong on glass.
  HPAINTBUFFER hPaint = pTheme->BeginBufferedPaint(pDC->m_hDC, &rc, BPBF_TOPDOWNDIB, nullptr, &hBuffer);
  if (!hPaint) return;
  // The whole buffer is copied back at the end, so it first takes what is already on the target;
  // otherwise the area around the text would lose its background. The buffer DC uses the target's
  // coordinates, hence the same rc on both sides.
  if (hBuffer) {
    ::BitBlt(hBuffer, rc.left, rc.top, rc.Width(), rc.Height(), pDC->m_hDC, rc.left, rc.top, SRCCOPY);
    ::SetTextColor(hBuffer, RGB(0, 0, 0));
    CKTPFramePaintManager* pFrame = m_pPaintManager ? m_pPaintManager->GetFramePaintManager() : nullptr;
    HGDIOBJ hFont = pFrame ? pFrame->GetCaptionFont()->GetSafeHandle() : nullptr;
    HGDIOBJ hOldFont = hFont ? ::SelectObject(hBuffer, hFont) : nullptr;
    DTTOPTS options{};
    options.dwSize = sizeof(options);
    // The glow size below is read only when DTT_GLOWSIZE is set.
    options.dwFlags = DTT_COMPOSITED | DTT_GLOWSIZE;
    options.iGlowSize = KTPDpiHelper()->ScaleX(8);
    pTheme->DrawThemeTextEx(hBuffer, bMaximized ? kWindowPartMaxCaption : kWindowPartCaption,
                            bActive ? kWindowStateActive : kWindowStateInactive, strText, -1, kRibbonCaptionTextFlags,
                            &rc, &options);
    // The buffer DC is not ours to keep, so the font is taken out before the paint ends.
    if (hOldFont) ::SelectObject(hBuffer, hOldFont);
  }
  // Stands outside the hBuffer test because a buffered paint that was begun must be ended; TRUE
  // copies the buffer to the target.
  pTheme->EndBufferedPaint(hPaint, TRUE);
}

void CKTPRibbonPaintManager::DrawFrameIcon(CDC* pDC, CKTPRibbonBar* pRibbonBar, int nLeft, int nTop, int nRight,
                                           int nBottom, HICON hIcon) {
  if (!pDC || !pDC->m_hDC || !hIcon) return;
  const int cx = nRight - nLeft;
  const int cy = nBottom - nTop;
  if (pRibbonBar && pRibbonBar->IsDwmEnabled()) {
    // The answer is kept for one handle only, so repainting the same icon skips the test, while
    // two icons drawn in turn are tested each time.
    if (hIcon != m_hCachedFrameIcon) {
      m_hCachedFrameIcon = hIcon;
      m_bCachedFrameIconAlpha = KTPIconHasAlpha(hIcon);
    }
    // GDI leaves alpha at 0 where it draws an icon without alpha, and the glass would show through
    // it; icons with alpha go on to DrawIconEx.
    if (!m_bCachedFrameIconAlpha) {
      KTPDrawIconOnGlass(pDC->m_hDC, nLeft, nTop, cx, cy, hIcon);
      return;
    }
  }
  ::DrawIconEx(pDC->m_hDC, nLeft, nTop, hIcon, cx, cy, 0, nullptr, DI_NORMAL);
}

// ---------------------------------------------------------------------------
// Images and the composited area.

CKTPResourceImages* CKTPRibbonPaintManager::GetResourceImages() const { return KTPResourceImages(); }

CKTPResourceImage* CKTPRibbonPaintManager::LoadImage(LPCWSTR lpszName) const {
  CKTPResourceImages* pImages = GetResourceImages();
  return pImages && lpszName ? pImages->LoadFile(lpszName) : nullptr;
}

BOOL CKTPRibbonPaintManager::IsCompositedRect(CKTPCommandBar* pBar, const CRect& rc) const {
  // The run-time type test must come before the static_cast, which checks nothing itself.
  if (!pBar || !pBar->IsKindOf(RUNTIME_CLASS(CKTPRibbonBar))) return FALSE;
  auto* pRibbonBar = static_cast<CKTPRibbonBar*>(pBar);
  if (!pRibbonBar->IsDwmEnabled()) return FALSE;
  // A copy, because the flat frame case extends it and the ribbon's own rectangle must stay as it
  // is.
  CRect rcCaption = pRibbonBar->m_rcCaption;
  // On a flat frame the glass goes on over the tab row.
  if (m_bFlatFrame) rcCaption.bottom += pRibbonBar->GetTabsHeight();
  CRect rcMeet;
  // Rectangles that only touch do not meet: with the caption ending at 30, one starting at 30
  // gives FALSE. On a flat frame with 24 pixel tabs the area ends at 54, and the same one gives
  // TRUE. An empty rectangle gives FALSE.
  return rcMeet.IntersectRect(&rcCaption, &rc);
}
