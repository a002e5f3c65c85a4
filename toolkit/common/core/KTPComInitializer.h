#pragma once
// COM initialisation for one thread, undone when the object is destroyed.
//
// Mode bits: 1 apartment-threaded COM, 2 multithreaded COM, 4 and 8 passed on
// as CoInitializeEx flags, 16 OleInitialize, 32 OLE on the application's
// creating thread and apartment-threaded COM elsewhere. Bit 31 forces the
// initialisation also on the creating thread (which the application object
// initialises itself); 0 takes the application initialiser's mode. Create and
// destroy the object on the same thread.

#include <windows.h>

class CKTPComInitializer {
 public:
  static constexpr HRESULT kPending = E_PENDING;

  explicit CKTPComInitializer(int nArg);
  ~CKTPComInitializer();
  CKTPComInitializer(const CKTPComInitializer&) = delete;
  CKTPComInitializer& operator=(const CKTPComInitializer&) = delete;

  int GetMode() const { return m_nMode; }
  // E_PENDING while nothing was initialised.
  HRESULT GetResult() const { return m_hr; }

 private:
  int m_nMode = -1;
  HRESULT m_hr = kPending;
  bool m_bOle = false;  // mode 32 on the creating thread: OLE, not plain COM
};
