#include "toolkit/commandbars/shadow/KTPShadowManager.h"

#include "toolkit/common/drawing/KTPColorManager.h"

namespace {

CRect WindowRectOf(HWND hWnd) {
  CRect rc;
  if (!hWnd || !::GetWindowRect(hWnd, &rc)) rc.SetRectEmpty();
  return rc;
}

// Keeps the manager alive while one of its operations deletes shadows (the
// last shadow may hold the last reference).
class CManagerHold {
 public:
  explicit CManagerHold(CKTPShadowManager* pManager) : m_pManager(pManager) { m_pManager->InternalAddRef(); }
  ~CManagerHold() { m_pManager->InternalRelease(); }
  CManagerHold(const CManagerHold&) = delete;
  CManagerHold& operator=(const CManagerHold&) = delete;

 private:
  CKTPShadowManager* m_pManager;
};

}  // namespace

CKTPShadowManager::CKTPShadowManager() {
  // user32 is always mapped in a GUI process; nothing is loaded here.
  if (HMODULE hUser = ::GetModuleHandleW(L"USER32"))
    m_pfnUpdateLayeredWindow =
        reinterpret_cast<PFNKTPUPDATELAYEREDWINDOW>(::GetProcAddress(hUser, "UpdateLayeredWindow"));
  m_bAlphaShadow = !CKTPColorManager::IsLowResolution() && m_pfnUpdateLayeredWindow != nullptr;
}

CKTPShadowManager::~CKTPShadowManager() {
  // Every shadow holds a reference, so none is left here; the list only
  // forgets its pointers.
  m_lstShadow.RemoveAll();
}

void CKTPShadowManager::SetShadow(CWnd* pWnd, const CRect& rcExclude, BOOL bKey) {
  if (!pWnd || !::IsWindow(pWnd->GetSafeHwnd())) return;
  if (!(m_nShadowOptions & ktpShadowAlways)) {
    if (!m_bAlphaShadow) return;
    BOOL bDropShadow = FALSE;
    if (!::SystemParametersInfoW(SPI_GETDROPSHADOW, 0, &bDropShadow, 0) || !bDropShadow) return;
  }
  const CRect rc = WindowRectOf(pWnd->GetSafeHwnd());
  CreateShadow(ktpShadowBottom, rc, rcExclude, pWnd, FALSE, bKey);
  CreateShadow(ktpShadowRight, rc, rcExclude, pWnd, FALSE, bKey);

  HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
  if (!hRgn) return;
  const int nRegion = ::GetWindowRgn(pWnd->GetSafeHwnd(), hRgn);
  ::DeleteObject(hRgn);
  if (nRegion == COMPLEXREGION) CreateShadow(ktpShadowCorner, rc, rcExclude, pWnd, FALSE, bKey);
}

void CKTPShadowManager::SetShadowRect(CRect rc, CWnd* pWnd) {
  if (!pWnd || m_nShadowOptions != (ktpShadowAlways | ktpShadowClipExclude)) return;
  CreateShadow(ktpShadowBottom, rc, CRect(0, 0, 0, 0), pWnd, TRUE, FALSE);
  CreateShadow(ktpShadowRight, rc, CRect(0, 0, 0, 0), pWnd, TRUE, FALSE);
}

CKTPShadowManager::CShadowWnd* CKTPShadowManager::CreateShadow(int nKind, CRect rcOwner, CRect rcExclude,
                                                               CWnd* pOwner, BOOL bRect, BOOL bKey) {
  CShadowWnd* pShadow = new CShadowWnd(this, pOwner, bRect, bKey);
  // A shadow whose window cannot be made stays listed without one; it
  // goes with its owner like the others.
  const BOOL bCreated = pShadow->Create(nKind, rcOwner);

  if (bCreated && nKind != ktpShadowCorner) {
    // Join the shadows of neighbouring popups, so that a popup opened right
    // below another does not leave a gap in the corner between them.
    CRect rcNew = WindowRectOf(pShadow->GetSafeHwnd());
    for (POSITION pos = m_lstShadow.GetHeadPosition(); pos;) {
      CShadowWnd* pOther = m_lstShadow.GetNext(pos);
      if (!pOther->GetSafeHwnd()) continue;
      const CRect rcOther = WindowRectOf(pOther->GetSafeHwnd());
      BOOL bMoved = FALSE;
      if (nKind == ktpShadowRight && pOther->m_nKind != ktpShadowRight) {
        if (rcNew.top == rcOther.bottom - 1 && rcOther.left < rcNew.right && rcNew.right < rcOther.right) {
          rcNew.top -= 2 * rcOther.Height();
          bMoved = TRUE;
        }
      } else if (nKind == ktpShadowBottom && pOther->m_nKind == ktpShadowRight) {
        if (rcNew.left == rcOther.right - 1 && rcOther.top < rcNew.top && rcNew.bottom < rcOther.bottom) {
          rcNew.left -= 2 * rcOther.Width() + 1;
          bMoved = TRUE;
        }
      }
      if (bMoved) ::MoveWindow(pShadow->GetSafeHwnd(), rcNew.left, rcNew.top, rcNew.Width(), rcNew.Height(), FALSE);
    }
  }

  m_lstShadow.AddTail(pShadow);
  if (!bCreated) return pShadow;

  if (m_nShadowOptions & ktpShadowClipExclude) pShadow->ExcludeRect(rcExclude);
  for (POSITION pos = m_lstShadow.GetHeadPosition(); pos;) {
    CShadowWnd* pOther = m_lstShadow.GetNext(pos);
    if (!pOther->m_hOwnerWnd || pOther->m_bKey != bKey) continue;
    // A corner piece lies on its own popup's last pixel.
    if (nKind == ktpShadowCorner && pOther->m_hOwnerWnd == pShadow->m_hOwnerWnd) continue;
    pShadow->ExcludeRect(WindowRectOf(pOther->m_hOwnerWnd));
  }

  const BOOL bTopMost = (::GetWindowLongPtrW(pShadow->m_hOwnerWnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  ::SetWindowPos(pShadow->GetSafeHwnd(), bTopMost ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER);
  // A rectangle shadow for an owner without a window has nothing to follow.
  if (pShadow->m_hOwnerWnd) KTPHookManager()->SetHook(pShadow->m_hOwnerWnd, pShadow);
  return pShadow;
}

void CKTPShadowManager::DestroyShadow(CShadowWnd* pShadow) {
  if (!pShadow) return;
  CManagerHold hold(this);
  if (pShadow->GetSafeHwnd()) ::ShowWindow(pShadow->GetSafeHwnd(), SW_HIDE);
  pShadow->m_pOwnerWnd = nullptr;
  pShadow->m_hOwnerWnd = nullptr;
  if (POSITION pos = m_lstShadow.Find(pShadow)) m_lstShadow.RemoveAt(pos);
  if (pShadow->GetSafeHwnd()) pShadow->DestroyWindow();
  delete pShadow;
}

void CKTPShadowManager::RemoveShadow(CWnd* pWnd) {
  if (!pWnd) return;
  CManagerHold hold(this);
  const HWND hWnd = pWnd->GetSafeHwnd();
  for (POSITION pos = m_lstShadow.GetHeadPosition(); pos;) {
    CShadowWnd* pShadow = m_lstShadow.GetNext(pos);
    if (pShadow->m_pOwnerWnd != pWnd) continue;
    if (hWnd) KTPHookManager()->RemoveHook(hWnd, pShadow);
    DestroyShadow(pShadow);
  }
}

void CKTPShadowManager::ResizeShadows(CWnd* pWnd, int cx, int cy) {
  if (!pWnd) return;
  const BOOL bRightToLeft = (::GetWindowLongPtrW(pWnd->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
  for (POSITION pos = m_lstShadow.GetHeadPosition(); pos;) {
    CShadowWnd* pShadow = m_lstShadow.GetNext(pos);
    if (pShadow->m_pOwnerWnd != pWnd || !pShadow->GetSafeHwnd() || pShadow->m_bRect) continue;
    if (pShadow->m_bRegion) {
      ::SetWindowRgn(pShadow->GetSafeHwnd(), nullptr, FALSE);
      pShadow->m_bRegion = FALSE;
    }
    const CRect rc = WindowRectOf(pShadow->GetSafeHwnd());
    int x = rc.left, y = rc.top, w = rc.Width(), h = rc.Height();
    switch (pShadow->m_nKind) {
      case ktpShadowBottom:
        // Under right-to-left layout the popup grows to the left.
        if (bRightToLeft) x -= cx;
        y += cy;
        w += cx;
        break;
      case ktpShadowCorner:
        if (!bRightToLeft) x += cx;
        y += cy;
        break;
      default:
        if (!bRightToLeft) x += cx;
        h += cy;
        break;
    }
    ::SetWindowPos(pShadow->GetSafeHwnd(), nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
  }
}
