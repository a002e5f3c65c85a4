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
  // Every shadow in use holds a reference, so none is left here; the list
  // only forgets its pointers. The kept windows hold none and go now.
  m_lstShadow.RemoveAll();
  while (!m_lstPooled.IsEmpty()) delete m_lstPooled.RemoveHead();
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
  const HWND hOwner = pOwner ? pOwner->GetSafeHwnd() : nullptr;
  CShadowWnd* pShadow = TakePooledShadow(nKind, hOwner ? ::GetParent(hOwner) : nullptr);
  BOOL bWasTopMost = FALSE;
  if (pShadow) {
    bWasTopMost = (::GetWindowLongPtrW(pShadow->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    pShadow->m_pOwnerWnd = pOwner;
    pShadow->m_hOwnerWnd = hOwner;
    pShadow->m_bKey = bKey;
    pShadow->m_bRect = bRect;
    pShadow->m_bPooled = FALSE;
    InternalAddRef();
  } else {
    pShadow = new CShadowWnd(this, pOwner, bRect, bKey);
  }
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
  // A kept window may still be topmost from its last popup; HWND_TOP alone
  // would leave it so.
  if (bWasTopMost && !bTopMost)
    ::SetWindowPos(pShadow->GetSafeHwnd(), HWND_NOTOPMOST, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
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
    ReleaseShadow(pShadow);
  }
}

void CKTPShadowManager::ReleaseShadow(CShadowWnd* pShadow) {
  const HWND hWnd = pShadow->GetSafeHwnd();
  int nKept = 0;
  for (POSITION pos = m_lstPooled.GetHeadPosition(); pos;)
    if (m_lstPooled.GetNext(pos)->m_nKind == pShadow->m_nKind) ++nKept;
  if (!hWnd || nKept >= kPooledPerKind) {
    DestroyShadow(pShadow);
    return;
  }
  ::ShowWindow(hWnd, SW_HIDE);
  if (POSITION pos = m_lstShadow.Find(pShadow)) m_lstShadow.RemoveAt(pos);
  // Nothing of the last popup stays with the window: not its cut-outs, and
  // no hook on it, whoever else hooked the shadow there.
  if (pShadow->m_bRegion) {
    ::SetWindowRgn(hWnd, nullptr, FALSE);
    pShadow->m_bRegion = FALSE;
  }
  CKTPHookManager::RemoveAll(pShadow);
  pShadow->m_pOwnerWnd = nullptr;
  pShadow->m_hOwnerWnd = nullptr;
  pShadow->m_bPooled = TRUE;
  m_lstPooled.AddTail(pShadow);
  // The caller holds the manager for the rest of its work.
  InternalRelease();
}

CKTPShadowManager::CShadowWnd* CKTPShadowManager::TakePooledShadow(int nKind, HWND hParent) {
  CShadowWnd* pFound = nullptr;
  for (POSITION pos = m_lstPooled.GetHeadPosition(); pos;) {
    const POSITION posThis = pos;
    CShadowWnd* pShadow = m_lstPooled.GetNext(pos);
    const HWND hWnd = pShadow->GetSafeHwnd();
    // A kept window goes with the window that owned it.
    if (!hWnd || !::IsWindow(hWnd)) {
      m_lstPooled.RemoveAt(posThis);
      delete pShadow;
      continue;
    }
    if (pFound || pShadow->m_nKind != nKind || ::GetWindow(hWnd, GW_OWNER) != hParent) continue;
    // The window must be what a new one would be now.
    const BOOL bLayered = (::GetWindowLongPtrW(hWnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
    const BOOL bSaveBits = (::GetClassLongPtrW(hWnd, GCL_STYLE) & CS_SAVEBITS) != 0;
    if (bLayered != (m_bAlphaShadow != FALSE) || bSaveBits != (m_bSaveBits != FALSE)) continue;
    m_lstPooled.RemoveAt(posThis);
    pFound = pShadow;
  }
  return pFound;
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
