#include "platform/wnd/ModalLoop.h"

#include "platform/wnd/Wnd.h"

CModalLoop::CModalLoop(CWnd* pWnd, BOOL bWatchCapture, CCmdTarget* pKeepAlive)
    : m_pWnd(pWnd),
      m_hWnd(pWnd != nullptr ? pWnd->m_hWnd : nullptr),
      m_bWatchCapture(bWatchCapture != FALSE && m_hWnd != nullptr),
      m_pKeepAlive(pKeepAlive) {
  if (m_pKeepAlive != nullptr) m_pKeepAlive->InternalAddRef();
}

CModalLoop::CModalLoop(HWND hWnd, BOOL bWatchCapture, CCmdTarget* pKeepAlive)
    : m_pWnd(nullptr),
      m_hWnd(hWnd),
      m_bWatchCapture(bWatchCapture != FALSE && hWnd != nullptr),
      m_pKeepAlive(pKeepAlive) {
  if (m_pKeepAlive != nullptr) m_pKeepAlive->InternalAddRef();
}

CModalLoop::~CModalLoop() {
  // May be the last reference: the object goes now, after the loop.
  if (m_pKeepAlive != nullptr) m_pKeepAlive->InternalRelease();
}

CWnd* CModalLoop::GetWnd() const {
  if (m_pWnd == nullptr || !::IsWindow(m_hWnd)) return nullptr;
  return CWnd::FromHandlePermanent(m_hWnd) == m_pWnd ? m_pWnd : nullptr;
}

bool CModalLoop::stillServing() {
  if (m_reason != running) return false;
  if (m_pWnd != nullptr && GetWnd() == nullptr) {
    finish(endedByDestruction);
    return false;
  }
  if (m_pWnd == nullptr && m_hWnd != nullptr && !::IsWindow(m_hWnd)) {
    finish(endedByDestruction);
    return false;
  }
  if (m_pKeepAlive != nullptr) {
    // Our reference is the only one left: its owner let it go.
    const DWORD count = m_pKeepAlive->InternalAddRef();
    m_pKeepAlive->InternalRelease();
    if (count <= 2) {
      finish(endedByDestruction);
      return false;
    }
  }
  if (m_bWatchCapture && ::GetCapture() != m_hWnd) {
    finish(endedByCaptureLoss);
    return false;
  }
  return true;
}

BOOL CModalLoop::Next(MSG* pMsg) {
  for (;;) {
    if (!stillServing()) return FALSE;
    if (::PeekMessageW(pMsg, nullptr, 0, 0, PM_REMOVE)) {
      if (pMsg->message == WM_QUIT) {
        // The quit request belongs to the application's loop.
        ::PostQuitMessage(static_cast<int>(pMsg->wParam));
        finish(endedByQuit);
        return FALSE;
      }
      // A message sent to us while peeking may have ended the loop; the
      // message taken from the queue is still delivered.
      if (!stillServing()) {
        Dispatch(*pMsg);
        return FALSE;
      }
      return TRUE;
    }
    // Wakes for posted, input and sent messages alike; sent ones are
    // delivered by the next peek, after which the loop checks again.
    ::MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
}

void CModalLoop::Dispatch(const MSG& msg) {
  ::TranslateMessage(&msg);
  ::DispatchMessageW(&msg);
}

CModalLoop::EndReason CModalLoop::Run() {
  MSG msg;
  while (Next(&msg)) Dispatch(msg);
  return m_reason;
}

void CModalLoop::End() { finish(endedByCall); }
