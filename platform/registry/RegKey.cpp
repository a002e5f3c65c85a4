/*
 * Holds one registry key handle and reads, writes and enumerates through it. Opening calls put the
 * new handle in a local first and replace the held one on success, so a failed attempt leaves the
 * old key usable. The typed reads and writes go through the two raw value calls, while text reads
 * share a helper that checks the type and repairs terminators. Results are handed back as Win32
 * codes, and nothing here throws.
 */
#include "platform/registry/RegKey.h"

#include <cwchar>

// The self-check matters: without it, Close would drop the very handle about to be moved. Detach
// empties the source, so its destructor closes nothing.
CRegKey& CRegKey::operator=(CRegKey&& other) noexcept {
  if (this != &other) {
    Close();
    m_hKey = other.Detach();
  }
  return *this;
}

CRegKey::~CRegKey() { Close(); }

// The old key is closed after the new one is created, so hKeyParent may be this object's own
// handle.
LONG CRegKey::Create(HKEY hKeyParent, LPCWSTR lpszKeyName, LPWSTR lpszClass, DWORD dwOptions, REGSAM samDesired,
                     LPSECURITY_ATTRIBUTES lpSecAttr, LPDWORD lpdwDisposition) noexcept {
  HKEY key = nullptr;
  DWORD disposition = 0;
  LONG result =
      ::RegCreateKeyExW(hKeyParent, lpszKeyName, 0, lpszClass, dwOptions, samDesired, lpSecAttr, &key, &disposition);
  // Written on failure too, where a disposition the call did not set stays 0.
  if (lpdwDisposition != nullptr) *lpdwDisposition = disposition;
  if (result == ERROR_SUCCESS) {
    Close();
    m_hKey = key;
  }
  return result;
}

LONG CRegKey::Open(HKEY hKeyParent, LPCWSTR lpszKeyName, REGSAM samDesired) noexcept {
  HKEY key = nullptr;
  LONG result = ::RegOpenKeyExW(hKeyParent, lpszKeyName, 0, samDesired, &key);
  if (result == ERROR_SUCCESS) {
    Close();
    m_hKey = key;
  }
  return result;
}

// Can be called repeatedly: the handle is cleared even when closing fails, so it is not closed
// twice.
LONG CRegKey::Close() noexcept {
  if (m_hKey == nullptr) return ERROR_SUCCESS;
  LONG result = ::RegCloseKey(m_hKey);
  m_hKey = nullptr;
  return result;
}

// Takes ownership of hKey; a later Close or the destructor closes it.
void CRegKey::Attach(HKEY hKey) noexcept {
  Close();
  m_hKey = hKey;
}

// Ownership passes to the caller, who must close the returned handle.
HKEY CRegKey::Detach() noexcept {
  HKEY key = m_hKey;
  m_hKey = nullptr;
  return key;
}

LONG CRegKey::QueryValue(LPCWSTR pszValueName, DWORD* pdwType, void* pData, ULONG* pnBytes) const noexcept {
  return ::RegQueryValueExW(m_hKey, pszValueName, nullptr, pdwType, static_cast<LPBYTE>(pData), pnBytes);
}

// dwValue changes on success alone, so a caller can preset a default and ignore the result.
LONG CRegKey::QueryDWORDValue(LPCWSTR pszValueName, DWORD& dwValue) const noexcept {
  DWORD type = 0;
  DWORD value = 0;
  ULONG size = sizeof value;
  LONG result = QueryValue(pszValueName, &type, &value, &size);
  if (result != ERROR_SUCCESS) return result;
  // The size test catches a value stored with fewer than four bytes; a longer one has already
  // failed in QueryValue with ERROR_MORE_DATA.
  if (type != REG_DWORD || size != sizeof value) return ERROR_INVALID_DATA;
  dwValue = value;
  return ERROR_SUCCESS;
}

LONG CRegKey::QueryQWORDValue(LPCWSTR pszValueName, ULONGLONG& qwValue) const noexcept {
  DWORD type = 0;
  ULONGLONG value = 0;
  ULONG size = sizeof value;
  LONG result = QueryValue(pszValueName, &type, &value, &size);
  if (result != ERROR_SUCCESS) return result;
  if (type != REG_QWORD || size != sizeof value) return ERROR_INVALID_DATA;
  qwValue = value;
  return ERROR_SUCCESS;
}

namespace {
// Reads a text value into a caller's buffer, always terminating it: a stored
// value need not carry its terminator.
LONG queryText(HKEY key, LPCWSTR name, LPWSTR buffer, ULONG* pnChars, bool multi) {
  if (pnChars == nullptr) return ERROR_INVALID_PARAMETER;
  DWORD type = 0;
  ULONG capacity = *pnChars;
  // The registry counts bytes and the caller characters: room for 10 characters is passed as 20
  // bytes. A null buffer asks for the size.
  ULONG bytes = buffer ? capacity * sizeof(wchar_t) : 0;
  LONG result = ::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &bytes);
  const bool textType = multi ? type == REG_MULTI_SZ : (type == REG_SZ || type == REG_EXPAND_SZ);
  // The type is checked before a size is reported, so no caller allocates room for a value that is
  // not text.
  if (result == ERROR_SUCCESS || result == ERROR_MORE_DATA) {
    if (!textType) return ERROR_INVALID_DATA;
  }
  ULONG chars = bytes / sizeof(wchar_t);
  const ULONG terminators = multi ? 2 : 1;
  // The reported size is an upper bound, as the stored text may already hold its terminators:
  // "abc" stored with one is 4 characters and reports 5, though the later read returns 4.
  if (result == ERROR_MORE_DATA || (buffer == nullptr && result == ERROR_SUCCESS)) {
    *pnChars = chars + terminators;
    return buffer == nullptr ? ERROR_SUCCESS : ERROR_MORE_DATA;
  }
  if (result != ERROR_SUCCESS) return result;
  // Make room for the missing terminator(s), or report the size needed.
  ULONG used = chars;
  while (used > 0 && buffer[used - 1] == L'\0') --used;
  // Stored trailing zeros are no longer counted here. "abc" stored bare in a buffer of 3 gives 3 +
  // 1 > 3, so the caller is told to come back with 4.
  if (used + terminators > capacity) {
    *pnChars = used + terminators;
    return ERROR_MORE_DATA;
  }
  for (ULONG i = 0; i < terminators; ++i) buffer[used + i] = L'\0';
  *pnChars = used + terminators;
  return ERROR_SUCCESS;
}
}  // namespace

LONG CRegKey::QueryStringValue(LPCWSTR pszValueName, LPWSTR pszValue, ULONG* pnChars) const noexcept {
  return queryText(m_hKey, pszValueName, pszValue, pnChars, false);
}

LONG CRegKey::QueryMultiStringValue(LPCWSTR pszValueName, LPWSTR pszValue, ULONG* pnChars) const noexcept {
  return queryText(m_hKey, pszValueName, pszValue, pnChars, true);
}

// A buffer that is too small returns ERROR_MORE_DATA before the type is looked at, with the needed
// size in pnBytes.
LONG CRegKey::QueryBinaryValue(LPCWSTR pszValueName, void* pValue, ULONG* pnBytes) const noexcept {
  DWORD type = 0;
  LONG result = QueryValue(pszValueName, &type, pValue, pnBytes);
  if (result == ERROR_SUCCESS && type != REG_BINARY) return ERROR_INVALID_DATA;
  return result;
}

LONG CRegKey::SetValue(LPCWSTR pszValueName, DWORD dwType, const void* pValue, ULONG nBytes) noexcept {
  return ::RegSetValueExW(m_hKey, pszValueName, 0, dwType, static_cast<const BYTE*>(pValue), nBytes);
}

LONG CRegKey::SetDWORDValue(LPCWSTR pszValueName, DWORD dwValue) noexcept {
  return SetValue(pszValueName, REG_DWORD, &dwValue, sizeof dwValue);
}

LONG CRegKey::SetQWORDValue(LPCWSTR pszValueName, ULONGLONG qwValue) noexcept {
  return SetValue(pszValueName, REG_QWORD, &qwValue, sizeof qwValue);
}

// The terminator is stored with the text: "abc" is written as 4 characters, 8 bytes. REG_EXPAND_SZ
// can be passed as dwType.
LONG CRegKey::SetStringValue(LPCWSTR pszValueName, LPCWSTR pszValue, DWORD dwType) noexcept {
  if (pszValue == nullptr) return ERROR_INVALID_PARAMETER;
  ULONG bytes = static_cast<ULONG>((std::wcslen(pszValue) + 1) * sizeof(wchar_t));
  return SetValue(pszValueName, dwType, pszValue, bytes);
}

// pszValue must end with an empty string, which stops the walk. For "a", "b" and that end, p stops
// at offset 4 and 5 characters, 10 bytes, are written.
LONG CRegKey::SetMultiStringValue(LPCWSTR pszValueName, LPCWSTR pszValue) noexcept {
  if (pszValue == nullptr) return ERROR_INVALID_PARAMETER;
  const wchar_t* p = pszValue;
  while (*p != L'\0') p += std::wcslen(p) + 1;
  ULONG bytes = static_cast<ULONG>((p - pszValue + 1) * sizeof(wchar_t));
  return SetValue(pszValueName, REG_MULTI_SZ, pszValue, bytes);
}

LONG CRegKey::SetBinaryValue(LPCWSTR pszValueName, const void* pValue, ULONG nBytes) noexcept {
  return SetValue(pszValueName, REG_BINARY, pValue, nBytes);
}

// A null lpszKey empties the open key itself instead of a sub-key.
LONG CRegKey::RecurseDeleteKey(LPCWSTR lpszKey) noexcept { return ::RegDeleteTreeW(m_hKey, lpszKey); }

// pnNameLength is overwritten with the name's length, so a loop must reset it to the buffer size
// before each call.
LONG CRegKey::EnumKey(DWORD iIndex, LPWSTR pszName, LPDWORD pnNameLength, FILETIME* pftLastWriteTime) noexcept {
  FILETIME ignored;
  return ::RegEnumKeyExW(m_hKey, iIndex, pszName, pnNameLength, nullptr, nullptr, nullptr,
                         pftLastWriteTime ? pftLastWriteTime : &ignored);
}
