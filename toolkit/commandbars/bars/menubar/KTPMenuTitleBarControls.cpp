// The menu title bar's controls: the window's icon, its title and the
// caption buttons the frame painter draws.
#include "platform/gdi/DC.h"
#include "toolkit/common/drawing/KTPDrawContext.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPSystemMetrics.h"
#include "toolkit/commandbars/bars/menubar/KTPMenuTitleBar.h"
#include "toolkit/commandbars/controls/KTPControlAction.h"
#include "toolkit/commandbars/frame/KTPCommandBarsFrameHook.h"
#include "toolkit/commandbars/frame/KTPFramePaintManager.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"

namespace {

// Skipped by keyboard navigation, updated by the bar alone, never moved.
constexpr DWORD kTitleBarControlFlags = ktpFlagSkipFocus | ktpFlagManualUpdate | ktpFlagNoMovable;

CKTPMenuTitleBar* TitleBarOf(const CKTPControl* pControl) {
  return dynamic_cast<CKTPMenuTitleBar*>(pControl->GetParent());
}

}  // namespace

// --- The icon. ---

CKTPMenuTitleBarIcon::CKTPMenuTitleBarIcon(CKTPImageManagerIcon* pIcon) : m_pIcon(pIcon) {
  if (m_pIcon) m_pIcon->InternalAddRef();
  m_dwFlags = kTitleBarControlFlags;
  m_buttonStyle = ktpButtonIcon;
  const int nSize = KTP_MENUTITLEBAR_ICONSIZE;
  m_szIcon = CSize(KTPDpiHelper()->ScaleX(nSize), KTPDpiHelper()->ScaleY(nSize));
}

CKTPMenuTitleBarIcon::~CKTPMenuTitleBarIcon() {
  if (m_hIcon) ::DestroyIcon(m_hIcon);
  if (m_pIcon) m_pIcon->InternalRelease();
}

int CKTPMenuTitleBarIcon::GetResourceIconId() const {
  if (m_nCustomIconId != 0) return m_nCustomIconId;
  if (m_nIconId > 0) return m_nIconId;
  if (m_pAction) return m_pAction->GetIconId();  // its icon id, else its id
  return m_nId;
}

void CKTPMenuTitleBarIcon::Draw(CDC* pDC) {
  if (!pDC || !pDC->GetSafeHdc()) return;
  const CSize szIcon = GetIconSize();
  // Centred in the control, which the look may have made larger than the
  // icon.
  const CPoint pt(m_rcControl.left + (m_rcControl.Width() - szIcon.cx) / 2,
                  m_rcControl.top + (m_rcControl.Height() - szIcon.cy) / 2);
  if (m_pIcon) {
    m_pIcon->Draw(pDC, pt, szIcon);
    return;
  }
  // The program's icon resource, loaded once per id at the icon size.
  const int nId = GetResourceIconId();
  if (nId != m_nLoadedIconId) {
    if (m_hIcon) ::DestroyIcon(m_hIcon);
    m_hIcon = nullptr;
    m_nLoadedIconId = nId;
    if (nId > 0 && nId <= 0xFFFF) {
      m_hIcon = static_cast<HICON>(::LoadImageW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(nId), IMAGE_ICON, szIcon.cx,
                                                szIcon.cy, LR_DEFAULTCOLOR));
    }
  }
  if (m_hIcon) {
    ::DrawIconEx(pDC->GetSafeHdc(), pt.x, pt.y, m_hIcon, szIcon.cx, szIcon.cy, 0, nullptr, DI_NORMAL);
    return;
  }
  // Without an icon of its own the bar shows the one the window's caption
  // would show (the frame painter's, else the window's small icon, its
  // drag icon kept by the frame hook as the frame painter keeps it), at
  // the system's small-icon size.
  CKTPMenuTitleBar* pBar = TitleBarOf(this);
  CKTPFramePaintManager* pFramePaintManager = pBar ? pBar->GetFramePaintManager() : nullptr;
  CKTPCommandBarsFrameHook* pHook = pBar ? pBar->GetFrameHook() : nullptr;
  CWnd* pSite = pBar ? pBar->GetSite() : nullptr;
  const HWND hSite = pSite ? pSite->GetSafeHwnd() : nullptr;
  HICON hWindowIcon = pFramePaintManager ? pFramePaintManager->GetIcon() : nullptr;
  if (!hWindowIcon && hSite) {
    hWindowIcon = pHook ? CKTPFramePaintManager::GetSmallFrameIcon(hSite, pHook->GetDragIconCache())
                        : CKTPFramePaintManager::GetSmallFrameIcon(hSite);
  }
  if (!hWindowIcon) return;
  const KTP_SYSTEM_METRICS* pMetrics = KTPSystemMetrics();
  const CSize szSmall(pMetrics->m_cxSmallIcon, pMetrics->m_cySmallIcon);
  ::DrawIconEx(pDC->GetSafeHdc(), m_rcControl.left + (m_rcControl.Width() - szSmall.cx) / 2,
               m_rcControl.top + (m_rcControl.Height() - szSmall.cy) / 2, hWindowIcon, szSmall.cx, szSmall.cy, 0,
               nullptr, DI_NORMAL);
}

CKTPControl* CKTPMenuTitleBarIcon::Clone(BOOL bRecursive) {
  auto* pClone = new CKTPMenuTitleBarIcon(m_pIcon);
  pClone->Copy(this, bRecursive);
  return pClone;
}

// --- The title. ---

CKTPMenuTitleBarCaption::CKTPMenuTitleBarCaption() {
  m_dwFlags = kTitleBarControlFlags;
  m_buttonStyle = ktpButtonCaption;
}

CSize CKTPMenuTitleBarCaption::GetSize(CDC* pDC) {
  // The bar gives the title the room that is left once the menu and the
  // caption buttons are placed: the row layout leaves it none, so that a
  // long title never wraps the bar.
  return CSize(0, CKTPControlLabel::GetSize(pDC).cy);
}

void CKTPMenuTitleBarCaption::Draw(CDC* pDC) {
  CKTPMenuTitleBar* pBar = TitleBarOf(this);
  CKTPPaintManager* pPaintManager = GetPaintManager();
  CKTPFramePaintManager* pFramePaintManager = pBar ? pBar->GetFramePaintManager() : nullptr;
  if (!pBar || !pPaintManager || !pFramePaintManager || !pDC) return;
  CKTPFontDC font(pDC, pFramePaintManager->GetCaptionFont());  // a theme without one keeps the DC's
  const COLORREF clrBack = pPaintManager->GetControlBackgroundOverride(this);
  if (clrBack != static_cast<COLORREF>(-1)) pDC->FillSolidRect(m_rcControl, clrBack);
  // Shown whole or not at all.
  if (m_rcControl.Width() < m_nTextWidth) return;
  CKTPControlLabel::Draw(pDC);
}

CKTPControl* CKTPMenuTitleBarCaption::Clone(BOOL bRecursive) {
  auto* pClone = new CKTPMenuTitleBarCaption;
  pClone->Copy(this, bRecursive);
  pClone->m_nTextWidth = m_nTextWidth;
  pClone->m_nTextHeight = m_nTextHeight;
  return pClone;
}

// --- The caption buttons. ---

CKTPMenuTitleBarControlCaptionButton::CKTPMenuTitleBarControlCaptionButton() { m_dwFlags = kTitleBarControlFlags; }

void CKTPMenuTitleBarControlCaptionButton::OnExecute() {
  CKTPCommandBar* pBar = GetParent();
  CWnd* pSite = pBar ? pBar->GetSite() : nullptr;
  if (pSite && pSite->GetSafeHwnd()) ::PostMessageW(pSite->m_hWnd, WM_SYSCOMMAND, static_cast<WPARAM>(m_nId), 0);
}

CSize CKTPMenuTitleBarControlCaptionButton::GetSize(CDC*) {
  CKTPMenuTitleBar* pBar = TitleBarOf(this);
  CKTPFramePaintManager* pFramePaintManager = pBar ? pBar->GetFramePaintManager() : nullptr;
  CWnd* pSite = pBar ? pBar->GetSite() : nullptr;
  if (!pFramePaintManager || !pSite || !pSite->GetSafeHwnd()) return CSize(0, 0);
  const CSize sz = pFramePaintManager->GetCaptionButtonSize(m_nId, pSite->m_hWnd);
  const CRect rcMargin = pFramePaintManager->GetCaptionButtonMargin();
  // No width in the row layout (the bar places the buttons at its right
  // end afterwards); the height the row needs to hold one.
  return CSize(0, sz.cy + rcMargin.top + rcMargin.bottom);
}

void CKTPMenuTitleBarControlCaptionButton::Draw(CDC* pDC) {
  CKTPMenuTitleBar* pBar = TitleBarOf(this);
  CKTPCommandBarsFrameHook* pHook = pBar ? pBar->GetFrameHook() : nullptr;
  if (!pHook || !pDC || !pBar->GetPaintManager()) return;
  CKTPFramePaintManager* pFramePaintManager = pHook->GetFramePaintManager();
  if (!pFramePaintManager) return;
  const BOOL bActive = GetEnabled() && pHook->IsFrameActive();
  pFramePaintManager->DrawFrameCaptionButton(pDC, m_rcControl, m_nId, GetSelected(), GetPressed(), bActive);
}

CKTPControl* CKTPMenuTitleBarControlCaptionButton::Clone(BOOL bRecursive) {
  auto* pClone = new CKTPMenuTitleBarControlCaptionButton;
  pClone->Copy(this, bRecursive);
  return pClone;
}
