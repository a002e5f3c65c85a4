// The MDI client skin object.
#include "toolkit/skin/controls/containers/KTPSkinObjectMDIClient.h"

#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/manager/KTPSkinManagerHooks.h"

IMPLEMENT_DYNCREATE(CKTPSkinObjectMDIClient, CKTPSkinObjectFrame)

namespace {

// Sent by the system to an MDI client to recompute its scroll ranges.
constexpr UINT kWmMdiCalcChildScroll = 0x003F;

}  // namespace

BEGIN_MESSAGE_MAP(CKTPSkinObjectMDIClient, CKTPSkinObjectFrame)
  ON_MESSAGE(WM_HSCROLL, &CKTPSkinObjectMDIClient::OnScrollMessage)
  ON_MESSAGE(WM_VSCROLL, &CKTPSkinObjectMDIClient::OnScrollMessage)
  ON_MESSAGE(WM_NCACTIVATE, &CKTPSkinObjectMDIClient::OnActivateOrCalcScroll)
  ON_MESSAGE(kWmMdiCalcChildScroll, &CKTPSkinObjectMDIClient::OnActivateOrCalcScroll)
  ON_MESSAGE(WM_SIZE, &CKTPSkinObjectMDIClient::OnSizeMessage)
  ON_MESSAGE(WM_MDICASCADE, &CKTPSkinObjectMDIClient::OnArrangeMessage)
  ON_MESSAGE(WM_MDITILE, &CKTPSkinObjectMDIClient::OnArrangeMessage)
  ON_MESSAGE(WM_MDIICONARRANGE, &CKTPSkinObjectMDIClient::OnArrangeMessage)
END_MESSAGE_MAP()

CKTPSkinObjectMDIClient::CKTPSkinObjectMDIClient() { m_bAlwaysSubclass = TRUE; }

void CKTPSkinObjectMDIClient::OnHookAttached(LPCREATESTRUCTW lpcs, BOOL bAuto) {
  if (lpcs && lpcs->hwndParent && m_pManager) {
    if (auto* pFrame = dynamic_cast<CKTPSkinObjectFrame*>(m_pManager->Lookup(lpcs->hwndParent))) {
      m_pMDIFrame = pFrame;
      pFrame->m_pMDIClient = this;
      pFrame->InternalAddRef();
    }
  }
  CKTPSkinObjectFrame::OnHookAttached(lpcs, bAuto);
}

void CKTPSkinObjectMDIClient::OnHookDetached(BOOL bAuto) {
  if (CKTPSkinObjectFrame* pFrame = m_pMDIFrame) {
    m_pMDIFrame = nullptr;
    // The frame may since have been linked with another client.
    if (pFrame->m_pMDIClient == this) pFrame->m_pMDIClient = nullptr;
    pFrame->InternalRelease();
  }
  CKTPSkinObjectFrame::OnHookDetached(bAuto);
}

BOOL CKTPSkinObjectMDIClient::IsDefWindowProcMessage(UINT nMessage) {
  return nMessage == WM_SKINFRAMEWORK_QUERYSTATE;
}

LRESULT CKTPSkinObjectMDIClient::OnScrollMessage(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  const MSG* pMsg = GetCurrentMessage();
  const BOOL bHorz = pMsg && pMsg->message == WM_HSCROLL;
  const LRESULT lResult = Default();
  if (::IsWindow(m_hWnd)) RedrawScrollBar(bHorz ? 0 : 1);
  return lResult;
}

LRESULT CKTPSkinObjectMDIClient::OnActivateOrCalcScroll(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  const LRESULT lResult = Default();
  if (::IsWindow(m_hWnd)) {
    RedrawScrollBar(0);
    RedrawScrollBar(1);
  }
  return lResult;
}

LRESULT CKTPSkinObjectMDIClient::OnSizeMessage(WPARAM /*wParam*/, LPARAM lParam) {
  if (m_pManager && (m_pManager->GetApplyOptions() & ktpSkinApplyFrame)) {
    const auto hActive = reinterpret_cast<HWND>(::SendMessageW(m_hWnd, WM_MDIGETACTIVE, 0, 0));
    if (hActive && (::GetWindowLongPtrW(hActive, GWL_STYLE) & WS_MAXIMIZE)) {
      auto* pChild = dynamic_cast<CKTPSkinObjectFrame*>(m_pManager->Lookup(hActive));
      // Only a child whose frame the skin draws has skin borders to hide;
      // any other keeps the system's placement, which hides its own.
      if (pChild && pChild->IsActive() && pChild->IsFrameSkinned()) {
        // The child's skinned borders go outside the client: only its
        // client area shows, as with a maximised child of the system.
        const CRect b = pChild->m_rcBorders;
        const int cx = LOWORD(lParam);
        const int cy = HIWORD(lParam);
        ::MoveWindow(hActive, -b.left, -b.top, b.left + b.right + cx, b.top + b.bottom + cy, TRUE);
        return 0;
      }
    }
  }
  return Default();
}

LRESULT CKTPSkinObjectMDIClient::OnArrangeMessage(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  if (m_bArranging || !m_pManager) return Default();
  m_bArranging = TRUE;
  for (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
    auto* pChild = dynamic_cast<CKTPSkinObjectFrame*>(m_pManager->Lookup(hChild));
    if (!pChild) continue;
    // The child's own procedure computes its client area for the system's
    // arrangement, the skin's frame held still meanwhile.
    CRect rc;
    ::GetWindowRect(hChild, &rc);
    ++pChild->m_nLockFrame;
    ::SendMessageW(hChild, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&rc));
    --pChild->m_nLockFrame;
    if (::GetWindowLongPtrW(hChild, GWL_STYLE) & WS_DLGFRAME)
      ::SetTimer(hChild, kKTPSkinFrameRefreshTimer, 1000, &KTPSkinFrameRefreshTimerProc);
  }
  const LRESULT lResult = Default();
  m_bArranging = FALSE;
  if (!::IsWindow(m_hWnd)) return lResult;
  for (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
    if (auto* pChild = dynamic_cast<CKTPSkinObjectFrame*>(m_pManager->Lookup(hChild))) pChild->RedrawFrame();
  }
  return lResult;
}
