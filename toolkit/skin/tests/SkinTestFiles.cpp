/*
 * Gives the skin tests real files and windows to work on. A temporary folder is created empty
 * under a name of its own, filled with raw bytes or INI text, and deleted with its contents by the
 * destructor. The schema fixture builds on it: it writes the text, opens it through a resource
 * file object and reads the schema, holding all three until it is destroyed.
 */
#include "toolkit/skin/tests/SkinTestFiles.h"

#include <gtest/gtest.h>

#include <atomic>

namespace skintest {

std::wstring OwnPath() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return path;
}

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void RegisterTestClass(LPCWSTR lpszName, WNDPROC pfnProc, int nBackground) {
  WNDCLASSW wc{};
  // A name that is already registered keeps its first procedure and background; later calls change
  // nothing.
  if (GetClassInfoW(GetModuleHandleW(nullptr), lpszName, &wc)) return;
  wc.lpfnWndProc = pfnProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = lpszName;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // Windows takes a system colour as its index plus one, so that index 0 is not mistaken for a
  // null brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(nBackground) + 1);
  RegisterClassW(&wc);
}

namespace {

// Works depth first, because RemoveDirectoryW refuses a folder that still has entries. A path that
// does not exist is passed over quietly.
void RemoveTree(const std::wstring& path) {
  WIN32_FIND_DATAW data;
  HANDLE hFind = FindFirstFileW((path + L"\\*").c_str(), &data);
  if (hFind != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = data.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring child = path + L"\\" + name;
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(child);
      else
        DeleteFileW(child.c_str());
    } while (FindNextFileW(hFind, &data));
    // An open search handle keeps the folder in use, so it is closed before the removal.
    FindClose(hFind);
  }
  RemoveDirectoryW(path.c_str());
}

}  // namespace

TempFolder::TempFolder() {
  static std::atomic<int> s_nCounter{0};
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  m_path =
      std::wstring(temp) + L"ktpskin-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++s_nCounter);
  // Process ids are reused, so an earlier run may have left a folder of this name behind.
  RemoveTree(m_path);
  // The folder the skins live in, plus a sibling to escape to.
  CreateDirectoryW(m_path.c_str(), nullptr);
  CreateDirectoryW((m_path + L"\\skin").c_str(), nullptr);
}

TempFolder::~TempFolder() { RemoveTree(m_path); }

void TempFolder::WriteBytes(const std::wstring& name, const std::string& bytes) const {
  const std::wstring path = File(name);
  // Starts past the root and makes each parent in turn: for a\b\c.ini, first a, then a\b. Folders
  // that exist already just make the call fail harmlessly.
  for (size_t i = m_path.size() + 1; i < path.size(); ++i)
    if (path[i] == L'\\') CreateDirectoryW(path.substr(0, i).c_str(), nullptr);
  HANDLE hFile = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(hFile, INVALID_HANDLE_VALUE) << "cannot write the fixture";
  DWORD cbWritten = 0;
  WriteFile(hFile, bytes.data(), static_cast<DWORD>(bytes.size()), &cbWritten, nullptr);
  CloseHandle(hFile);
}

void TempFolder::WriteIni(const std::wstring& name, const std::wstring& text) const {
  std::wstring crlf = L"\xFEFF";
  for (wchar_t ch : text) {
    if (ch == L'\n') crlf += L'\r';
    crlf += ch;
  }
  // The explicit byte count is needed because UTF-16 text contains zero bytes. "a\n" becomes mark,
  // a, CR, LF: 8 bytes.
  WriteBytes(name, std::string(reinterpret_cast<const char*>(crlf.data()), crlf.size() * sizeof(wchar_t)));
}

SchemaFromText::SchemaFromText(CKTPSkinManager* pManager, const std::wstring& text) {
  m_folder.WriteIni(L"skin\\test.ini", text);
  m_pFile = new CKTPSkinManagerResourceFile(pManager);
  // Returning early leaves the schema null, but the destructor still runs and releases the file
  // object.
  if (!m_pFile->Open(m_folder.File(L"skin").c_str(), L"test.ini")) return;
  m_pSchema = m_pFile->CreateSchema();
  if (m_pSchema) EXPECT_EQ(m_pSchema->ReadProperties(), S_OK);
}

// The schema goes before the file object that created it; the folder, a member, is deleted after
// both.
SchemaFromText::~SchemaFromText() {
  if (m_pSchema) m_pSchema->InternalRelease();
  m_pFile->InternalRelease();
}

}  // namespace skintest
