#include "toolkit/commandbars/frameshadow/KTPWinEventHook.h"

CKTPWinEventHook::CKTPWinEventHook() {
  // user32 is mapped in every GUI process; nothing is loaded here.
  if (HMODULE hUser = ::GetModuleHandleW(L"USER32")) {
    m_pfnSetWinEventHook = reinterpret_cast<PFNSETWINEVENTHOOK>(::GetProcAddress(hUser, "SetWinEventHook"));
    m_pfnUnhookWinEvent = reinterpret_cast<PFNUNHOOKWINEVENT>(::GetProcAddress(hUser, "UnhookWinEvent"));
  }
}

CKTPWinEventHook::CKTPWinEventHook(PFNSETWINEVENTHOOK pfnSet, PFNUNHOOKWINEVENT pfnUnhook)
    : m_pfnSetWinEventHook(pfnSet), m_pfnUnhookWinEvent(pfnUnhook) {}

CKTPWinEventHook::~CKTPWinEventHook() { RemoveEventHook(); }

void CKTPWinEventHook::SetEventHook(DWORD eventMin, DWORD eventMax, WINEVENTPROC pfnProc) {
  if (!IsAvailable() || m_hHook || !pfnProc) return;
  // Out of context: the callback runs in this process, on the thread that
  // set the hook, for events of every thread of this process.
  m_hHook = m_pfnSetWinEventHook(eventMin, eventMax, nullptr, pfnProc, ::GetCurrentProcessId(), 0,
                                 WINEVENT_OUTOFCONTEXT);
}

void CKTPWinEventHook::RemoveEventHook() {
  if (!m_hHook || !m_pfnUnhookWinEvent) return;
  m_pfnUnhookWinEvent(m_hHook);
  m_hHook = nullptr;
}
