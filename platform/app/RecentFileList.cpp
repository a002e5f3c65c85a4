#include "platform/app/RecentFileList.h"

#include <commdlg.h>

#include <cwchar>
#include <iterator>

#include "platform/app/WinApp.h"
#include "platform/core/Exception.h"

CRecentFileList::CRecentFileList(UINT nStart, LPCWSTR lpszSection, LPCWSTR lpszEntryFormat, int nSize, int nMaxDispLen)
    : m_nSize(nSize > 0 ? nSize : 0),
      m_strSectionName(lpszSection),
      m_strEntryFormat(lpszEntryFormat),
      m_nStart(nStart),
      m_nMaxDisplayLength(nMaxDispLen) {
  m_names.resize(static_cast<size_t>(m_nSize));
  m_arrNames = m_names.data();
}

CRecentFileList::~CRecentFileList() = default;

CString& CRecentFileList::operator[](int nIndex) {
  if (nIndex < 0 || nIndex >= m_nSize) AfxThrowInvalidArgException();
  return m_names[static_cast<size_t>(nIndex)];
}

void CRecentFileList::Add(LPCWSTR lpszPathName) {
  if (lpszPathName == nullptr || *lpszPathName == 0 || m_nSize == 0) return;
  wchar_t full[MAX_PATH * 2];
  DWORD length = ::GetFullPathNameW(lpszPathName, static_cast<DWORD>(std::size(full)), full, nullptr);
  CString path = (length > 0 && length < std::size(full)) ? CString(full) : CString(lpszPathName);

  // The slot the entries above it move down into: the same file's old place,
  // or the last one (the oldest falls out).
  int slot = m_nSize - 1;
  for (int i = 0; i < m_nSize; ++i) {
    if (m_names[static_cast<size_t>(i)].CompareNoCase(path) == 0) {
      slot = i;
      break;
    }
  }
  for (int i = slot; i > 0; --i) m_names[static_cast<size_t>(i)] = m_names[static_cast<size_t>(i - 1)];
  m_names[0] = path;
}

void CRecentFileList::Remove(int nIndex) {
  if (nIndex < 0 || nIndex >= m_nSize) AfxThrowInvalidArgException();
  for (int i = nIndex; i + 1 < m_nSize; ++i) m_names[static_cast<size_t>(i)] = m_names[static_cast<size_t>(i + 1)];
  m_names[static_cast<size_t>(m_nSize - 1)].Empty();
}

BOOL CRecentFileList::GetDisplayName(CString& strName, int nIndex, LPCWSTR lpszCurDir, int nCurDir,
                                     BOOL bAtLeastName) const {
  strName.Empty();
  if (nIndex < 0 || nIndex >= m_nSize) return FALSE;
  const CString& path = m_names[static_cast<size_t>(nIndex)];
  if (path.IsEmpty()) return FALSE;

  // A file right in the current folder shows by name alone.
  if (lpszCurDir != nullptr && nCurDir > 0 && path.GetLength() > nCurDir &&
      path.Left(nCurDir).CompareNoCase(CString(lpszCurDir).Left(nCurDir)) == 0 && path.Mid(nCurDir).Find(L'\\') < 0) {
    strName = path.Mid(nCurDir);
  } else {
    strName = path;
  }
  strName = AfxAbbreviateName(strName, m_nMaxDisplayLength, bAtLeastName);
  return TRUE;
}

void CRecentFileList::ReadList() {
  CWinApp* pApp = AfxGetApp();
  if (pApp == nullptr) return;
  for (int i = 0; i < m_nSize; ++i) {
    CString entry;
    entry.Format(m_strEntryFormat, i + 1);
    m_names[static_cast<size_t>(i)] = pApp->GetProfileString(m_strSectionName, entry, L"");
  }
}

void CRecentFileList::WriteList() {
  CWinApp* pApp = AfxGetApp();
  if (pApp == nullptr || m_nSize == 0) return;
  // Entries of a longer list written before must not come back.
  pApp->WriteProfileString(m_strSectionName, nullptr, nullptr);
  for (int i = 0; i < m_nSize; ++i) {
    if (m_names[static_cast<size_t>(i)].IsEmpty()) continue;
    CString entry;
    entry.Format(m_strEntryFormat, i + 1);
    pApp->WriteProfileString(m_strSectionName, entry, m_names[static_cast<size_t>(i)]);
  }
}

short AfxGetFileTitle(LPCWSTR lpszPathName, LPWSTR lpszTitle, UINT nMax) {
  if (lpszPathName == nullptr) return -1;
  // The system answers the size needed for a null buffer only on some
  // versions: ask into a buffer of our own and measure.
  wchar_t title[MAX_PATH * 2];
  const short result = ::GetFileTitleW(lpszPathName, title, static_cast<WORD>(std::size(title)));
  if (result != 0) return result;
  const size_t needed = wcslen(title) + 1;
  if (lpszTitle == nullptr || nMax < needed) return static_cast<short>(needed);
  wmemcpy(lpszTitle, title, needed);
  return 0;
}

namespace {
// Where the part that is never shortened ends: "C:\" or "\\server\share\".
int rootLength(const CString& path) {
  if (path.GetLength() >= 3 && path[1] == L':' && path[2] == L'\\') return 3;
  if (path.GetLength() >= 2 && path[0] == L'\\' && path[1] == L'\\') {
    int server = path.Find(L'\\', 2);
    if (server < 0) return path.GetLength();
    int share = path.Find(L'\\', server + 1);
    return share < 0 ? path.GetLength() : share + 1;
  }
  return 0;
}
}  // namespace

CString AfxAbbreviateName(LPCWSTR lpszCanon, int nMaxLength, BOOL bAtLeastName) {
  CString path(lpszCanon);
  if (path.GetLength() <= nMaxLength) return path;

  const int lastSlash = path.ReverseFind(L'\\');
  const CString fileName = path.Mid(lastSlash + 1);
  const int root = rootLength(path);
  const CString rootPart = path.Left(root);
  const CString ellipsis = L"...";
  if (lastSlash < root || rootPart.GetLength() + ellipsis.GetLength() + 1 + fileName.GetLength() > nMaxLength) {
    // Not even "root\...\name" fits.
    return bAtLeastName ? fileName : CString();
  }
  // Keep the trailing folders that still fit after "root...".
  int keepFrom = lastSlash;  // the tail kept starts at this backslash
  for (;;) {
    int previous = keepFrom > 0 ? path.Left(keepFrom).ReverseFind(L'\\') : -1;
    if (previous < root) break;
    if (rootPart.GetLength() + ellipsis.GetLength() + (path.GetLength() - previous) > nMaxLength) break;
    keepFrom = previous;
  }
  return rootPart + ellipsis + path.Mid(keepFrom);
}
