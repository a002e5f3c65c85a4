// The application's profile settings: the registry under the program's key
// once SetRegistryKey named one, an INI file before that.
#include <windows.h>

#include <string>

#include "platform/app/RecentFileList.h"
#include "platform/app/WinApp.h"

namespace {

// Closes a registry key when it goes out of scope.
class ScopedKey {
 public:
  // A null handle is allowed and means that opening failed; callers test get() before they use the
  // key.
  explicit ScopedKey(HKEY hKey = nullptr) : m_hKey(hKey) {}
  ~ScopedKey() {
    if (m_hKey != nullptr) ::RegCloseKey(m_hKey);
  }
  // A copy would close the same handle a second time.
  ScopedKey(const ScopedKey&) = delete;
  ScopedKey& operator=(const ScopedKey&) = delete;
  HKEY get() const { return m_hKey; }

 private:
  HKEY m_hKey;
};

// Opens the key or creates it if it is absent, so the getters built on this also leave empty keys
// behind. The caller must close the result; null means failure.
HKEY createKey(HKEY hParent, LPCWSTR lpszSubKey) {
  HKEY hKey = nullptr;
  if (::RegCreateKeyExW(hParent, lpszSubKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr, &hKey,
                        nullptr) != ERROR_SUCCESS) {
    return nullptr;
  }
  return hKey;
}

}  // namespace

// Works the name out once and keeps it until m_pszProfileName is set back to null.
void CWinApp::EnsureProfileName() {
  if (m_pszProfileName != nullptr) return;
  if (m_pszAppName != nullptr && *m_pszAppName != 0) {
    m_strProfileName = m_pszAppName;
  } else {
    // Without a name of its own the program goes by its file's base name.
    wchar_t path[MAX_PATH];
    DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    // On truncation the call returns the buffer size, here MAX_PATH, so a cut path is dropped and
    // the name stays empty.
    std::wstring name(path, length < MAX_PATH ? length : 0);
    size_t slash = name.find_last_of(L"\\/");
    if (slash != std::wstring::npos) name.erase(0, slash + 1);
    size_t dot = name.find_last_of(L'.');
    // The folder is already gone, so a dot in a folder name can't match. Only the last extension
    // goes: C:\Apps\Tool.v2.exe gives Tool.v2.
    if (dot != std::wstring::npos) name.erase(dot);
    m_strProfileName = name.c_str();
  }
  if (m_pszRegistryKey == nullptr) m_strProfileName += L".INI";
  // Taken after the last change to the string, because appending may move its buffer.
  m_pszProfileName = m_strProfileName;
}

void CWinApp::SetRegistryKey(LPCWSTR lpszRegistryKey) {
  m_strRegistryKey = lpszRegistryKey;
  m_pszRegistryKey = m_strRegistryKey;
  // The profile name is the application's, no more an INI file's.
  m_pszProfileName = nullptr;
  // Needs both steps above: a name still set would end the call early, and a null registry key
  // would append .INI again.
  EnsureProfileName();
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey) {
  CString key;
  key.LoadString(nIDRegistryKey);
  SetRegistryKey(key);
}

// Gives HKEY_CURRENT_USER\Software\registry key\profile name, or null in INI mode. The parent keys
// close on return, which leaves the child handle valid; the caller closes that one.
HKEY CWinApp::GetAppRegistryKey() {
  if (m_pszRegistryKey == nullptr) return nullptr;
  EnsureProfileName();
  ScopedKey software(createKey(HKEY_CURRENT_USER, L"Software"));
  if (software.get() == nullptr) return nullptr;
  ScopedKey company(createKey(software.get(), m_pszRegistryKey));
  if (company.get() == nullptr) return nullptr;
  return createKey(company.get(), m_pszProfileName);
}

HKEY CWinApp::GetSectionKey(LPCWSTR lpszSection) {
  ScopedKey app(GetAppRegistryKey());
  if (app.get() == nullptr || lpszSection == nullptr) return nullptr;
  return createKey(app.get(), lpszSection);
}

// Negative numbers survive as bit patterns: -5 is stored as 4294967291 and becomes -5 again when
// converted to int.
UINT CWinApp::GetProfileInt(LPCWSTR lpszSection, LPCWSTR lpszEntry, int nDefault) {
  if (m_pszRegistryKey != nullptr) {
    ScopedKey section(GetSectionKey(lpszSection));
    if (section.get() == nullptr) return static_cast<UINT>(nDefault);
    DWORD value = 0;
    DWORD type = 0;
    DWORD size = sizeof(value);
    // A value of another type or size gives the default, as does one longer than four bytes, for
    // which the query itself fails.
    if (::RegQueryValueExW(section.get(), lpszEntry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof(value)) {
      return static_cast<UINT>(nDefault);
    }
    return value;
  }
  EnsureProfileName();
  return ::GetPrivateProfileIntW(lpszSection, lpszEntry, nDefault, m_pszProfileName);
}

BOOL CWinApp::WriteProfileInt(LPCWSTR lpszSection, LPCWSTR lpszEntry, int nValue) {
  if (m_pszRegistryKey != nullptr) {
    ScopedKey section(GetSectionKey(lpszSection));
    if (section.get() == nullptr) return FALSE;
    DWORD value = static_cast<DWORD>(nValue);
    return ::RegSetValueExW(section.get(), lpszEntry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                            sizeof(value)) == ERROR_SUCCESS;
  }
  EnsureProfileName();
  // The longest text, -2147483648, takes 11 characters and a terminator.
  wchar_t text[16];
  ::wsprintfW(text, L"%d", nValue);
  return ::WritePrivateProfileStringW(lpszSection, lpszEntry, text, m_pszProfileName);
}

CString CWinApp::GetProfileString(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPCWSTR lpszDefault) {
  const CString fallback(lpszDefault != nullptr ? lpszDefault : L"");
  if (m_pszRegistryKey != nullptr) {
    ScopedKey section(GetSectionKey(lpszSection));
    if (section.get() == nullptr) return fallback;
    DWORD type = 0;
    DWORD size = 0;
    // Without a buffer the query reports only the type and the size in bytes.
    if (::RegQueryValueExW(section.get(), lpszEntry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ)) {
      return fallback;
    }
    // The stored bytes need not end in a terminator: read into a buffer one longer.
    std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
    // For abc stored without a terminator, size is 6 and the buffer holds 6 / 2 + 1 = 4
    // characters, the last staying zero. If the value has outgrown the buffer since the first
    // query, this one fails and the fallback is returned.
    DWORD read = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    if (::RegQueryValueExW(section.get(), lpszEntry, nullptr, &type, reinterpret_cast<BYTE*>(&value[0]), &read) !=
        ERROR_SUCCESS) {
      return fallback;
    }
    // Cuts at the first null, dropping the stored terminator and the spare character.
    value.resize(wcsnlen(value.c_str(), value.size()));
    return CString(value.c_str());
  }
  EnsureProfileName();
  std::wstring buffer(4096, L'\0');
  DWORD length = ::GetPrivateProfileStringW(lpszSection, lpszEntry, fallback, &buffer[0],
                                            static_cast<DWORD>(buffer.size()), m_pszProfileName);
  buffer.resize(length);
  return CString(buffer.c_str());
}

// A null entry deletes the whole section and a null value deletes the entry. In the registry,
// deleting what is already absent counts as success.
BOOL CWinApp::WriteProfileString(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPCWSTR lpszValue) {
  if (m_pszRegistryKey != nullptr) {
    if (lpszEntry == nullptr) {
      // Starts from the application's key because GetSectionKey would create the section about to
      // be deleted.
      ScopedKey app(GetAppRegistryKey());
      if (app.get() == nullptr || lpszSection == nullptr) return FALSE;
      const LSTATUS status = ::RegDeleteTreeW(app.get(), lpszSection);
      return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
    }
    ScopedKey section(GetSectionKey(lpszSection));
    if (section.get() == nullptr) return FALSE;
    if (lpszValue == nullptr) {
      const LSTATUS status = ::RegDeleteValueW(section.get(), lpszEntry);
      return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
    }
    // The size of a REG_SZ value is in bytes and includes the terminator: abc takes (3 + 1) * 2 =
    // 8.
    const DWORD bytes = static_cast<DWORD>((wcslen(lpszValue) + 1) * sizeof(wchar_t));
    return ::RegSetValueExW(section.get(), lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue), bytes) ==
           ERROR_SUCCESS;
  }
  EnsureProfileName();
  // The INI call itself treats a null entry or value as a deletion, so no separate branch is
  // needed.
  return ::WritePrivateProfileStringW(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU) {
  delete m_pRecentFileList;
  // Cleared before the zero check, so that a maximum of 0 leaves no dangling pointer and turns
  // saving and adding into no-ops.
  m_pRecentFileList = nullptr;
  if (nMaxMRU == 0) return;
  m_pRecentFileList = new CRecentFileList(0, L"Recent File List", L"File%d", static_cast<int>(nMaxMRU));
  m_pRecentFileList->ReadList();
}

void CWinApp::SaveStdProfileSettings() {
  if (m_pRecentFileList != nullptr) m_pRecentFileList->WriteList();
}

void CWinApp::AddToRecentFileList(LPCWSTR lpszPathName) {
  if (m_pRecentFileList != nullptr) m_pRecentFileList->Add(lpszPathName);
}
