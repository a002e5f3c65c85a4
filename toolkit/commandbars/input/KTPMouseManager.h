#pragma once
// The calling thread's mouse and keyboard managers, each made by the first
// request from a thread and held in a per-thread slot that frees it when the
// thread ends or the process exits. The bars' tracking grows them; what is
// here is what bars and controls already ask of them.

#include <windows.h>

#include "platform/platform.h"

class CKTPCommandBar;

class CKTPMouseManager {
 public:
  CKTPMouseManager() = default;
  virtual ~CKTPMouseManager() = default;
  CKTPMouseManager(const CKTPMouseManager&) = delete;
  CKTPMouseManager& operator=(const CKTPMouseManager&) = delete;

  // Ends tracking of every tracked bar of the thread.
  void SendTrackLost();
  void AddTrackingBar(CKTPCommandBar* pBar);
  void RemoveTrackingBar(CKTPCommandBar* pBar);
  BOOL IsTrackedBar(const CKTPCommandBar* pBar) const;

  CKTPCommandBar* GetSelected() const { return m_pSelected; }
  void SetSelected(CKTPCommandBar* pSelected) { m_pSelected = pSelected; }

  // While the count is above 0 bars ignore the mouse (an edit has the focus).
  void LockMouseMove() { ++m_nLock; }
  void UnlockMouseMove() { if (m_nLock > 0) --m_nLock; }
  BOOL IsMouseLocked() const { return m_nLock > 0; }

 private:
  CArray<CKTPCommandBar*, CKTPCommandBar*> m_arrTracking;
  CKTPCommandBar* m_pSelected = nullptr;
  int m_nLock = 0;
};

class CKTPKeyboardManager {
 public:
  CKTPKeyboardManager() = default;
  virtual ~CKTPKeyboardManager() = default;
  CKTPKeyboardManager(const CKTPKeyboardManager&) = delete;
  CKTPKeyboardManager& operator=(const CKTPKeyboardManager&) = delete;
};

CKTPMouseManager* KTPMouseManager();
CKTPKeyboardManager* KTPKeyboardManager();
