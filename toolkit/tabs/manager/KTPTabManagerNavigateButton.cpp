// The navigate button base: size, placement, drawing hand-off and the press
// loop with its auto-repeat.
#include "toolkit/tabs/manager/KTPTabManagerNavigateButton.h"

#include "platform/wnd/ModalLoop.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/tabs/manager/KTPTabManager.h"
#include "toolkit/tabs/manager/KTPTabTrackingLoop.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

namespace {

CKTPTabRepeatTimer g_systemTimer;
CKTPTabRepeatTimer* g_pTimer = &g_systemTimer;

}  // namespace

CKTPTabRepeatTimer* KTPSetTabRepeatTimer(CKTPTabRepeatTimer* pTimer) {
  CKTPTabRepeatTimer* pOld = g_pTimer;
  g_pTimer = pTimer != nullptr ? pTimer : &g_systemTimer;
  return pOld;
}

CKTPTabRepeatTimer* KTPGetTabRepeatTimer() { return g_pTimer; }

// ---- the cadence ------------------------------------------------------------

BOOL CKTPTabRepeatCadence::IsDue(DWORD dwNow) {
  // Unsigned differences: the clock may wrap.
  const DWORD dwSince = dwNow - m_dwLast;
  if (dwSince <= m_nInterval) return FALSE;
  // The next step is due one interval after this one was, not after the
  // moment it was noticed: a timer that fires on the interval (a tick
  // exactly 20 ms after the last) would otherwise see 20, not more than
  // 20, and step only every second tick. A clock that has fallen more than
  // a step behind (a slow layout, a late tick) starts afresh instead of
  // catching up in a burst.
  m_dwLast = dwSince > 2 * m_nInterval ? dwNow - m_nInterval : m_dwLast + m_nInterval;
  return TRUE;
}

// ---- the list ---------------------------------------------------------------

void CKTPTabManagerNavigateButtons::Add(CKTPTabManagerNavigateButton* pButton) {
  if (pButton != nullptr) m_arr.Add(pButton);
}

void CKTPTabManagerNavigateButtons::RemoveAll() {
  // Emptied first: a button's destructor may look at its owner's lists.
  CArray<CKTPTabManagerNavigateButton*, CKTPTabManagerNavigateButton*> arr;
  arr.Copy(m_arr);
  m_arr.RemoveAll();
  for (INT_PTR i = 0; i < arr.GetSize(); i++) delete arr[i];
}

// ---- the button -------------------------------------------------------------

CKTPTabManagerNavigateButton::CKTPTabManagerNavigateButton(CKTPTabManager* pManager, int nId, int nFlags)
    : m_nId(nId), m_nFlags(nFlags), m_pManager(pManager) {}

CKTPTabManagerNavigateButton::~CKTPTabManagerNavigateButton() {
  if (m_pManager != nullptr && m_pManager->m_pHotButton == this) m_pManager->m_pHotButton = nullptr;
}

static BOOL IsHorizontalRow(const CKTPTabManager* pManager) {
  const int nPosition = pManager->GetPosition();
  return nPosition == ktpTabPositionTop || nPosition == ktpTabPositionBottom;
}

void CKTPTabManagerNavigateButton::AdjustWidth(int& nWidth) {
  if (!m_pManager->IsNavigateButtonVisible(this)) return;
  const CSize sz = GetSize();
  nWidth -= IsHorizontalRow(m_pManager) ? sz.cx : sz.cy;
}

CSize CKTPTabManagerNavigateButton::GetSize() const {
  const CKTPTabPaintManager* pPaintManager = m_pManager->GetPaintManager();
  return pPaintManager != nullptr ? pPaintManager->m_szNavigateButton : CSize(0, 0);
}

void CKTPTabManagerNavigateButton::Reposition(CRect& rcHeader) { RepositionBase(rcHeader); }

void CKTPTabManagerNavigateButton::RepositionBase(CRect& rcHeader) {
  if (!m_pManager->IsNavigateButtonVisible(this)) {
    m_rc.SetRectEmpty();
    return;
  }
  const CSize sz = GetSize();
  if (!IsHorizontalRow(m_pManager)) {
    const int x = (rcHeader.left + rcHeader.right) / 2 - sz.cx / 2;
    m_rc.SetRect(x, rcHeader.bottom - sz.cy, x + sz.cx, rcHeader.bottom);
    rcHeader.bottom -= sz.cy;
  } else {
    const int c = (rcHeader.top + rcHeader.bottom) / 2;
    m_rc.SetRect(rcHeader.right - sz.cx, c + sz.cy / 2 - sz.cy, rcHeader.right, c + sz.cy / 2);
    rcHeader.right -= sz.cx;
  }
}

CRect CKTPTabManagerNavigateButton::GlyphBox(const CRect& rc) {
  const int w = KTPDpiHelper()->ScaleX(16);
  const int h = KTPDpiHelper()->ScaleY(16);
  const int x = (rc.left + rc.right) / 2 - w / 2;
  const int y = (rc.top + rc.bottom) / 2 - h / 2;
  return CRect(x, y, x + w, y + h);
}

void CKTPTabManagerNavigateButton::OnExecute(BOOL bTick) {
  if (!bTick) m_pManager->OnNavigateButtonClick(this);
}

void CKTPTabManagerNavigateButton::Draw(CDC* pDC) {
  if (m_rc.IsRectEmpty()) return;
  CKTPTabPaintManager* pPaintManager = m_pManager->GetPaintManager();
  if (pPaintManager != nullptr) pPaintManager->DrawNavigateButton(pDC, this, m_rc);
}

BOOL CKTPTabManagerNavigateButton::IsHighlighted() const { return m_pManager->m_pHotButton == this; }
BOOL CKTPTabManagerNavigateButton::IsTabManagerActive() const { return m_pManager->IsActive(); }
BOOL CKTPTabManagerNavigateButton::IsItemHighlighted() const {
  return m_pItem != nullptr && m_pManager->GetHighlightedItem() == m_pItem;
}
BOOL CKTPTabManagerNavigateButton::IsItemSelected() const {
  return m_pItem != nullptr && m_pManager->GetSelectedItem() == m_pItem;
}

void CKTPTabManagerNavigateButton::UpdatePressed(CPoint pt) {
  const BOOL bPressed = m_rc.PtInRect(pt) ? TRUE : FALSE;
  if (bPressed == m_bPressed) return;
  m_bPressed = bPressed;
  m_pManager->RedrawControl(m_rc, TRUE);
}

void CKTPTabManagerNavigateButton::PerformClick(HWND hWnd, CPoint pt) {
  if (::GetCapture() != nullptr || !m_bEnabled) return;
  CKTPTabManager* pManager = m_pManager;
  // A handler running inside the loop may remove the button's tab (and so
  // delete this button) or destroy the manager (and with it every button).
  // The loop holds the tab and watches the manager; once either is gone it
  // touches neither this button nor the manager again.
  CKTPTabManagerItem* pItem = m_pItem;
  CKTPTabManagerGuard guard(pManager);
  auto gone = [&]() { return !guard.IsAlive() || (pItem != nullptr && !guard.Serves(pItem)); };

  ::SetCapture(hWnd);
  CModalLoop loop(hWnd, TRUE, pItem);
  CKTPTabRepeatTimer* pTimer = KTPGetTabRepeatTimer();
  // The repeat sleeps in the message wait; the timer wakes it at the
  // cadence of the steps, so holding the button costs no processor time.
  const UINT_PTR nTimer = pTimer->Start(hWnd, kRepeatTimerId, kRepeatInterval);
  CKTPTabRepeatCadence cadence(pTimer->GetTime());
  CPoint ptLast = pt;
  BOOL bReleasedInside = FALSE;
  UpdatePressed(ptLast);
  MSG msg;
  while (loop.Next(&msg)) {
    if (gone()) {
      // Gone while a sent message ran in the wait: the message is not ours.
      loop.Dispatch(msg);
      break;
    }
    switch (msg.message) {
      case WM_TIMER:
        if (nTimer != 0 && msg.hwnd == hWnd && msg.wParam == nTimer) {
          if (cadence.IsDue(pTimer->GetTime()) && m_bEnabled) OnExecute(TRUE);
        } else {
          loop.Dispatch(msg);
        }
        break;
      case WM_MOUSEMOVE:
        ptLast = KTPTabLoopPoint(msg.lParam);
        break;
      case WM_CANCELMODE:
      case WM_RBUTTONDOWN:
      case WM_KEYDOWN:
        if (KTPTabLoopCancels(msg)) loop.End();
        break;  // other keys are swallowed while the button is held
      case WM_LBUTTONUP:
        ptLast = KTPTabLoopPoint(msg.lParam);
        bReleasedInside = m_rc.PtInRect(ptLast) ? TRUE : FALSE;
        loop.End();
        break;
      default:
        loop.Dispatch(msg);
        break;
    }
    if (gone()) break;
    UpdatePressed(ptLast);
  }
  if (nTimer != 0) pTimer->Stop(hWnd, nTimer);
  if (::GetCapture() == hWnd) ::ReleaseCapture();
  if (!guard.IsAlive()) return;  // destroyed by its host: nothing left to tell
  if (gone()) {
    pManager->RedrawControl(nullptr, FALSE);
    return;
  }
  m_bPressed = FALSE;
  pManager->PerformMouseMove(hWnd, ptLast);
  pManager->RedrawControl(nullptr, FALSE);
  if (bReleasedInside && !gone()) OnExecute(FALSE);
}
