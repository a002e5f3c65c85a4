#pragma once
// The menu-sound player: plays the system's "MenuCommand" and "MenuPopup"
// sounds on a worker thread of its own, so a menu never waits for the sound
// device. The worker starts with the first sound and ends with StopThread
// (when the player is destroyed or a skin is loaded). A worker that cannot be
// made drops the sound silently. Used from UI threads. KTPSoundManager() is
// a toolkit singleton.

#include <windows.h>

class CKTPSoundManager {
 public:
  enum { soundMenuCommand = 1, soundMenuPopup = 2 };

  CKTPSoundManager() = default;
  virtual ~CKTPSoundManager() { StopThread(); }
  CKTPSoundManager(const CKTPSoundManager&) = delete;
  CKTPSoundManager& operator=(const CKTPSoundManager&) = delete;

  void PlaySystemSound(int nSound);
  void StopThread();
  // How often a sound was asked for since start, played or not (sounds off,
  // no worker): what a caller's tests can see.
  LONG GetRequestCount(int nSound) const;
  DWORD GetWorkerThreadId() const { return m_dwThreadId; }

 private:
  static DWORD WINAPI SoundThreadProc(LPVOID pReady);

  BOOL m_bSystemSounds = TRUE;
  BOOL m_bSounds = TRUE;
  HANDLE m_hThread = nullptr;
  DWORD m_dwThreadId = 0;
  volatile LONG m_nRequests[3] = {};
};

CKTPSoundManager* KTPSoundManager();
