/*
 * Plays menu sounds by posting their numbers to a worker thread that calls PlaySoundW. The first
 * sound creates the worker and waits until its message queue exists; later ones are just posted.
 * StopThread ends the worker and resets the fields, so a later sound starts a new one.
 */
#include "toolkit/common/system/KTPSoundManager.h"

#include <iterator>

#include "toolkit/common/core/KTPSingleton.h"
#include "toolkit/common/system/KTPSystemLibrary.h"

namespace {
using PlaySoundFn = BOOL(WINAPI*)(LPCWSTR, HMODULE, DWORD);

// Resolved once; a failed load or lookup is remembered as null too.
PlaySoundFn BoundPlaySound() {
  static const PlaySoundFn pfn = [] {
    HMODULE hModule = KTPLoadSystemLibrary(L"winmm.dll");
    return hModule ? reinterpret_cast<PlaySoundFn>(::GetProcAddress(hModule, "PlaySoundW")) : nullptr;
  }();
  return pfn;
}

constexpr DWORD kAliasAsyncNoDefault = 0x10003;  // SND_ALIAS | SND_ASYNC | SND_NODEFAULT
constexpr DWORD kPurge = 0x40;                   // SND_PURGE
}  // namespace

void CKTPSoundManager::PlaySystemSound(int nSound) {
  if (nSound >= 0 && nSound < static_cast<int>(std::size(m_nRequests))) ::InterlockedIncrement(&m_nRequests[nSound]);
  if (!m_bSystemSounds || !m_bSounds) return;
  if (!m_hThread) {
    HANDLE hReady = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!hReady) return;
    // Created suspended so that the lower priority is set before the worker runs.
    m_hThread = ::CreateThread(nullptr, 0, &SoundThreadProc, hReady, CREATE_SUSPENDED, &m_dwThreadId);
    if (!m_hThread) {
      ::CloseHandle(hReady);
      m_dwThreadId = 0;
      return;
    }
    ::SetThreadPriority(m_hThread, THREAD_PRIORITY_BELOW_NORMAL);
    ::ResumeThread(m_hThread);
    // The worker's queue must exist before the first post.
    ::WaitForSingleObject(hReady, INFINITE);
    ::CloseHandle(hReady);
  }
  ::PostThreadMessageW(m_dwThreadId, WM_USER, static_cast<WPARAM>(nSound), 0);
}

LONG CKTPSoundManager::GetRequestCount(int nSound) const {
  if (nSound < 0 || nSound >= static_cast<int>(std::size(m_nRequests))) return 0;
  return m_nRequests[nSound];
}

// WM_QUIT queues behind sounds already posted, and the wait lasts until the worker has exited, so
// the worker itself must not call this.
void CKTPSoundManager::StopThread() {
  if (!m_hThread) return;
  ::PostThreadMessageW(m_dwThreadId, WM_QUIT, 0, 0);
  ::WaitForSingleObject(m_hThread, INFINITE);
  ::CloseHandle(m_hThread);
  m_hThread = nullptr;
  m_dwThreadId = 0;
}

DWORD WINAPI CKTPSoundManager::SoundThreadProc(LPVOID pReady) {
  // Peeking makes the system create this thread's message queue, so the event may be signalled
  // only after that.
  MSG msg;
  ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
  ::SetEvent(static_cast<HANDLE>(pReady));
  PlaySoundFn pfnPlay = BoundPlaySound();
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    // Without PlaySoundW the loop still runs, so that WM_QUIT can end it.
    if (msg.message != WM_USER || !pfnPlay) continue;
    if (msg.wParam == soundMenuCommand) pfnPlay(L"MenuCommand", nullptr, kAliasAsyncNoDefault);
    if (msg.wParam == soundMenuPopup) pfnPlay(L"MenuPopup", nullptr, kAliasAsyncNoDefault);
  }
  if (pfnPlay) pfnPlay(nullptr, nullptr, kPurge);
  return 0;
}

CKTPSoundManager* KTPSoundManager() {
  static CKTPSingleton<CKTPSoundManager> holder;
  return holder.GetInstance();
}
