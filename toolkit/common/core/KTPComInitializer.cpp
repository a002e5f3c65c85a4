#include "toolkit/common/core/KTPComInitializer.h"

#include <objbase.h>
#include <ole2.h>

#include "toolkit/common/core/KTPApplication.h"

namespace {

using CoInitializeExFn = HRESULT(WINAPI*)(LPVOID, DWORD);

// Bound from the already loaded ole32 (never loaded by us): the toolkit must
// not pull a COM runtime from anywhere but the one the program links.
CoInitializeExFn BoundCoInitializeEx() {
  static const CoInitializeExFn fn = [] {
    HMODULE hOle = ::GetModuleHandleW(L"Ole32.dll");
    return hOle ? reinterpret_cast<CoInitializeExFn>(::GetProcAddress(hOle, "CoInitializeEx")) : nullptr;
  }();
  return fn;
}

HRESULT InitApartment(DWORD dwFlags) {
  if (CoInitializeExFn fn = BoundCoInitializeEx()) return fn(nullptr, dwFlags);
  return ::CoInitialize(nullptr);
}

}  // namespace

CKTPComInitializer::CKTPComInitializer(int nArg) {
  const bool bForce = (static_cast<unsigned>(nArg) & 0x80000000u) != 0;
  m_nMode = nArg & 0x7FFFFFFF;
  CKTPApplication* pApp = CKTPApplication::GetIfAlive();
  if (nArg == 0) m_nMode = -1;  // the application's own initialiser already runs on its thread
  const bool bCreatingThread = pApp && pApp->GetCreatingThreadId() == ::GetCurrentThreadId();
  if (bCreatingThread && !bForce) m_nMode = -1;
  if (nArg == 0 && !bCreatingThread) m_nMode = 32;
  if (m_nMode == -1) return;

  if (m_nMode & 3) {
    DWORD dwFlags = static_cast<DWORD>(m_nMode & 0xC);
    if (m_nMode & 1) dwFlags |= COINIT_APARTMENTTHREADED;
    m_hr = InitApartment(dwFlags);
  } else if (m_nMode == 16) {
    m_hr = ::OleInitialize(nullptr);
  } else if (m_nMode == 32) {
    m_bOle = bCreatingThread;
    m_hr = m_bOle ? ::OleInitialize(nullptr) : InitApartment(COINIT_APARTMENTTHREADED);
  }
}

CKTPComInitializer::~CKTPComInitializer() {
  if (m_nMode == -1) return;
  const bool bOk = m_hr == S_OK || m_hr == S_FALSE;
  if (!bOk) return;
  if (m_nMode & 3) {
    ::CoUninitialize();
  } else if (m_nMode == 16) {
    ::OleUninitialize();
  } else if (m_nMode == 32) {
    // The creating thread ran OleInitialize, any other thread CoInitializeEx.
    if (m_bOle)
      ::OleUninitialize();
    else
      ::CoUninitialize();
  }
}
