#pragma once
// CRegKey: one open registry key, closed when the object goes. Every call
// returns the Win32 result (ERROR_SUCCESS on success). Access masks are
// passed through unchanged, so the caller chooses the registry view
// (KEY_WOW64_32KEY / KEY_WOW64_64KEY). Not copyable; movable.

#include <windows.h>

class CRegKey {
 public:
  CRegKey() noexcept = default;
  explicit CRegKey(HKEY hKey) noexcept : m_hKey(hKey) {}
  CRegKey(CRegKey&& other) noexcept : m_hKey(other.Detach()) {}
  CRegKey& operator=(CRegKey&& other) noexcept;
  ~CRegKey();
  CRegKey(const CRegKey&) = delete;
  CRegKey& operator=(const CRegKey&) = delete;

  HKEY m_hKey = nullptr;
  operator HKEY() const noexcept { return m_hKey; }

  LONG Create(HKEY hKeyParent, LPCWSTR lpszKeyName, LPWSTR lpszClass = nullptr,
              DWORD dwOptions = REG_OPTION_NON_VOLATILE, REGSAM samDesired = KEY_READ | KEY_WRITE,
              LPSECURITY_ATTRIBUTES lpSecAttr = nullptr, LPDWORD lpdwDisposition = nullptr) noexcept;
  LONG Open(HKEY hKeyParent, LPCWSTR lpszKeyName, REGSAM samDesired = KEY_READ | KEY_WRITE) noexcept;
  LONG Close() noexcept;
  void Attach(HKEY hKey) noexcept;
  HKEY Detach() noexcept;
  LONG Flush() noexcept { return ::RegFlushKey(m_hKey); }

  LONG QueryValue(LPCWSTR pszValueName, DWORD* pdwType, void* pData, ULONG* pnBytes) const noexcept;
  LONG QueryDWORDValue(LPCWSTR pszValueName, DWORD& dwValue) const noexcept;
  LONG QueryQWORDValue(LPCWSTR pszValueName, ULONGLONG& qwValue) const noexcept;
  // pnChars: in, the buffer's size in characters; out, the characters
  // stored, terminator included. The text is always terminated.
  LONG QueryStringValue(LPCWSTR pszValueName, LPWSTR pszValue, ULONG* pnChars) const noexcept;
  LONG QueryMultiStringValue(LPCWSTR pszValueName, LPWSTR pszValue, ULONG* pnChars) const noexcept;
  LONG QueryBinaryValue(LPCWSTR pszValueName, void* pValue, ULONG* pnBytes) const noexcept;

  LONG SetValue(LPCWSTR pszValueName, DWORD dwType, const void* pValue, ULONG nBytes) noexcept;
  LONG SetDWORDValue(LPCWSTR pszValueName, DWORD dwValue) noexcept;
  LONG SetQWORDValue(LPCWSTR pszValueName, ULONGLONG qwValue) noexcept;
  LONG SetStringValue(LPCWSTR pszValueName, LPCWSTR pszValue, DWORD dwType = REG_SZ) noexcept;
  LONG SetMultiStringValue(LPCWSTR pszValueName, LPCWSTR pszValue) noexcept;
  LONG SetBinaryValue(LPCWSTR pszValueName, const void* pValue, ULONG nBytes) noexcept;

  LONG DeleteValue(LPCWSTR lpszValue) noexcept { return ::RegDeleteValueW(m_hKey, lpszValue); }
  LONG DeleteSubKey(LPCWSTR lpszSubKey) noexcept { return ::RegDeleteKeyW(m_hKey, lpszSubKey); }
  // Deletes the sub-key with everything below it.
  LONG RecurseDeleteKey(LPCWSTR lpszKey) noexcept;
  // pnNameLength: in, the buffer's size in characters; out, the name's length.
  LONG EnumKey(DWORD iIndex, LPWSTR pszName, LPDWORD pnNameLength, FILETIME* pftLastWriteTime = nullptr) noexcept;
};
