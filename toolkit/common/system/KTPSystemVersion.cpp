/*
 * Answers version questions from optional system functions or from a cached version record.
 * VerifyWinVer asks VerifyVersionInfoW when both functions it needs are bound, and otherwise
 * compares with what GetVersionInfo returns. The common-controls version is read once per process,
 * and the non-client metrics are requested with a record size chosen by the system's major
 * version.
 */
#include "toolkit/common/system/KTPSystemVersion.h"

#include <shlwapi.h>

#include "toolkit/common/core/KTPSingleton.h"
#include "toolkit/common/system/KTPSystemLibrary.h"

CKTPSystemVersion::CKTPSystemVersion() {
  if (m_kernel32.Bind(L"Kernel32.dll")) {
    m_kernel32.GetProcAddress(&m_pfnVerifyVersionInfo, "VerifyVersionInfoW");
    m_kernel32.GetProcAddress(&m_pfnVerSetConditionMask, "VerSetConditionMask");
  }
  if (m_ntdll.Bind(L"ntdll.dll")) m_ntdll.GetProcAddress(&m_pfnRtlGetVersion, "RtlGetVersion");
}

// Binds nothing and counts the record as already read, so GetVersionInfo returns it unchanged.
CKTPSystemVersion::CKTPSystemVersion(const OSVERSIONINFOEXW& record)
    : m_record(record), m_bRecord(TRUE), m_bRecordOnly(TRUE) {}

const OSVERSIONINFOEXW* CKTPSystemVersion::GetVersionInfo() {
  if (m_bRecord) return &m_record;
  m_record = OSVERSIONINFOEXW{};
  m_record.dwOSVersionInfoSize = sizeof(m_record);
  // RtlGetVersion returns a status in which 0 means success.
  if (m_pfnRtlGetVersion && m_pfnRtlGetVersion(&m_record) == 0) {
    m_bRecord = TRUE;
  } else {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    m_bRecord = ::GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&m_record));
#pragma GCC diagnostic pop
  }
  return m_bRecord ? &m_record : nullptr;
}

bool CKTPSystemVersion::VerifyWinVer(BYTE nCondition, DWORD dwMajor, DWORD dwMinor, DWORD dwPlatform) {
  if (!m_bRecordOnly && m_pfnVerifyVersionInfo && m_pfnVerSetConditionMask) {
    OSVERSIONINFOEXW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    info.dwMajorVersion = dwMajor;
    info.dwMinorVersion = dwMinor;
    info.dwPlatformId = dwPlatform;
    // Each call adds one field's condition to the mask built so far, so its result must be passed
    // on to the next.
    ULONGLONG mask = m_pfnVerSetConditionMask(0, VER_MAJORVERSION, nCondition);
    mask = m_pfnVerSetConditionMask(mask, VER_MINORVERSION, nCondition);
    mask = m_pfnVerSetConditionMask(mask, VER_PLATFORMID, nCondition);
    return m_pfnVerifyVersionInfo(&info, VER_MAJORVERSION | VER_MINORVERSION | VER_PLATFORMID, mask) != FALSE;
  }
  const OSVERSIONINFOEXW* p = GetVersionInfo();
  if (!p) return false;
  if (nCondition == VER_EQUAL)
    return p->dwPlatformId == dwPlatform && p->dwMajorVersion == dwMajor && p->dwMinorVersion == dwMinor;
  // The minor version counts only when the majors are equal: 6.0 meets 5.1 because 6 > 5.
  return p->dwPlatformId >= dwPlatform &&
         (p->dwMajorVersion > dwMajor || (p->dwMajorVersion == dwMajor && p->dwMinorVersion >= dwMinor));
}

DWORD CKTPSystemVersion::GetComCtlVersion() {
  static const DWORD dwVersion = [] {
    // The copy the process already uses (the manifest may pick version 6),
    // else the system folder's.
    CKTPModuleHandle comctl(L"comctl32.dll");
    const DWORD dw = comctl.GetVersion();
    // 0x40000 is MAKELONG(0, 4), the major version sitting in the high word.
    return dw ? dw : 0x40000u;
  }();
  return dwVersion;
}

CKTPSystemVersion* KTPSystemVersion() {
  static CKTPSingleton<CKTPSystemVersion> holder;
  return holder.GetInstance();
}

// The padded border width is the record's last int, so major 5 gives 504 - 4 = 500 bytes and major
// 6 gives 504.
UINT CKTPNonClientMetrics::RecordSize(DWORD dwMajorVersion) {
  return dwMajorVersion < 6 ? sizeof(NONCLIENTMETRICSW) - sizeof(int) : sizeof(NONCLIENTMETRICSW);
}

CKTPNonClientMetrics::CKTPNonClientMetrics() : NONCLIENTMETRICSW{} {
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof(info);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  ::GetVersionExW(&info);
#pragma GCC diagnostic pop
  // The size has to be set before the call, because SystemParametersInfoW uses it to tell which
  // form of the record it is given.
  cbSize = RecordSize(info.dwMajorVersion);
  ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, cbSize, static_cast<NONCLIENTMETRICSW*>(this), 0);
}
