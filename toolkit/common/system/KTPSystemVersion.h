#pragma once
// What the toolkit asks of the system's version.
//
// KTPSystemVersion() is the process-wide object (a toolkit singleton). The
// version record comes from the kernel (RtlGetVersion, which no
// compatibility shim lowers), else GetVersionExW; each predicate is worked
// out once and then answered from the object. VerifyWinVer asks the system
// (VerifyVersionInfoW) when it can, else compares with the record.

#include <windows.h>

#include "toolkit/common/system/KTPModuleHandle.h"

class CKTPSystemVersion {
 public:
  CKTPSystemVersion();
  // A version object that answers from this record alone, as on a system
  // without VerifyVersionInfoW (for tests of the predicates).
  explicit CKTPSystemVersion(const OSVERSIONINFOEXW& record);
  virtual ~CKTPSystemVersion() = default;

  // nCondition: VER_GREATER_EQUAL (3) or VER_EQUAL (1).
  bool VerifyWinVer(BYTE nCondition, DWORD dwMajor, DWORD dwMinor, DWORD dwPlatform);
  // The cached record, or null when the system gave none (tried again next time).
  const OSVERSIONINFOEXW* GetVersionInfo();

  BOOL IsWin95() {
    return Cached(0, [this] { return VerifyWinVer(VER_EQUAL, 4, 0, VER_PLATFORM_WIN32_WINDOWS); });
  }
  BOOL IsWin98() {
    return Cached(1, [this] { return VerifyWinVer(VER_EQUAL, 4, 10, VER_PLATFORM_WIN32_WINDOWS); });
  }
  BOOL IsWin9x() {
    return Cached(
        2, [this] { return IsWin95() || IsWin98() || VerifyWinVer(VER_EQUAL, 4, 90, VER_PLATFORM_WIN32_WINDOWS); });
  }
  BOOL IsWinNT4() {
    return Cached(3, [this] { return VerifyWinVer(VER_EQUAL, 4, 0, VER_PLATFORM_WIN32_NT); });
  }
  BOOL IsWin2000() {
    return Cached(4, [this] { return VerifyWinVer(VER_EQUAL, 5, 0, VER_PLATFORM_WIN32_NT); });
  }
  BOOL IsWin2000OrGreater() {
    return Cached(5, [this] { return AtLeast(5, 0); });
  }
  BOOL IsWinXP() {
    return Cached(6, [this] { return VerifyWinVer(VER_EQUAL, 5, 1, VER_PLATFORM_WIN32_NT); });
  }
  BOOL IsWinXPOrGreater() {
    return Cached(7, [this] { return AtLeast(5, 1); });
  }
  BOOL IsWinVistaOrGreater() {
    return Cached(8, [this] { return AtLeast(6, 0); });
  }
  BOOL IsWin7OrGreater() {
    return Cached(9, [this] { return AtLeast(6, 1); });
  }
  BOOL IsWin8OrGreater() {
    return Cached(10, [this] { return AtLeast(6, 2); });
  }
  BOOL IsWin81OrGreater() {
    return Cached(11, [this] { return AtLeast(6, 3) || IsWin10OrGreater(); });
  }
  BOOL IsWin10OrGreater() {
    return Cached(12, [this] {
      const OSVERSIONINFOEXW* p = GetVersionInfo();
      return p && p->dwMajorVersion > 9;
    });
  }
  BOOL IsWin11OrGreater() {
    return Cached(13, [this] {
      const OSVERSIONINFOEXW* p = GetVersionInfo();
      return p && p->dwMajorVersion > 9 && p->dwBuildNumber > 21999;
    });
  }

  // MAKELONG(minor, major) of the common controls; 4.0 when they report no
  // version. Read once per process.
  static DWORD GetComCtlVersion();

 private:
  template <class Fn>
  BOOL Cached(int nIndex, Fn fn) {
    if (m_nCached[nIndex] < 0) m_nCached[nIndex] = fn() ? 1 : 0;
    return m_nCached[nIndex];
  }
  bool AtLeast(DWORD dwMajor, DWORD dwMinor) {
    return VerifyWinVer(VER_GREATER_EQUAL, dwMajor, dwMinor, VER_PLATFORM_WIN32_NT);
  }

  CKTPModuleHandle m_kernel32;
  CKTPModuleHandle m_ntdll;
  BOOL(WINAPI* m_pfnVerifyVersionInfo)(OSVERSIONINFOEXW*, DWORD, DWORDLONG) = nullptr;
  ULONGLONG(WINAPI* m_pfnVerSetConditionMask)(ULONGLONG, DWORD, BYTE) = nullptr;
  LONG(WINAPI* m_pfnRtlGetVersion)(OSVERSIONINFOEXW*) = nullptr;
  OSVERSIONINFOEXW m_record{};
  BOOL m_bRecord = FALSE;
  BOOL m_bRecordOnly = FALSE;
  int m_nCached[14] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

CKTPSystemVersion* KTPSystemVersion();

// The non-client metrics: the full record from Vista on (504 bytes), without
// the padded border width before (500).
struct CKTPNonClientMetrics : NONCLIENTMETRICSW {
  CKTPNonClientMetrics();
  static UINT RecordSize(DWORD dwMajorVersion);
};
