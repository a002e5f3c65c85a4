#pragma once
// CRecentFileList: the application's most recently used files, newest first,
// kept in the profile (one entry per file, named by the entry format with
// the number from 1, in one section). GetDisplayName makes the short form a
// menu shows: the bare name for a file in the current folder, otherwise the
// path shortened in the middle to the display length.

#include <windows.h>

#include <vector>

#include "platform/string/String.h"

// The display length a menu of recent files uses.
constexpr int AFX_ABBREV_FILENAME_LEN = 30;

class CRecentFileList {
 public:
  CRecentFileList(UINT nStart, LPCWSTR lpszSection, LPCWSTR lpszEntryFormat, int nSize,
                  int nMaxDispLen = AFX_ABBREV_FILENAME_LEN);
  virtual ~CRecentFileList();
  CRecentFileList(const CRecentFileList&) = delete;
  CRecentFileList& operator=(const CRecentFileList&) = delete;

  int GetSize() const { return m_nSize; }
  // Entry nIndex (0 is the newest); empty when unused. A bad index throws
  // CInvalidArgException.
  CString& operator[](int nIndex);

  // Puts the full path at the top; an entry for the same file (compared
  // without regard to case) moves up instead of repeating, and the oldest
  // drops out when the list is full.
  virtual void Add(LPCWSTR lpszPathName);
  // Takes entry nIndex out; the ones after it move up.
  virtual void Remove(int nIndex);
  // The short form of entry nIndex for a menu; FALSE for an unused entry.
  // lpszCurDir (nCurDir characters, ending in '\') is the folder whose files
  // show by name alone. With bAtLeastName a name longer than the display
  // length still shows whole.
  virtual BOOL GetDisplayName(CString& strName, int nIndex, LPCWSTR lpszCurDir, int nCurDir,
                              BOOL bAtLeastName = TRUE) const;
  virtual void ReadList();
  virtual void WriteList();

  int m_nSize;
  // The entries; m_nSize of them, unused ones empty.
  CString* m_arrNames;
  CString m_strSectionName;
  CString m_strEntryFormat;
  UINT m_nStart;
  int m_nMaxDisplayLength;
  // The text of the menu item the list took the place of.
  CString m_strOriginal;

 private:
  std::vector<CString> m_names;
};

// Copies the title of the file (its name as the shell shows it) into
// lpszTitle. Answers 0 on success, else the buffer size needed (with the
// terminator); with a null buffer, only that size.
short AfxGetFileTitle(LPCWSTR lpszPathName, LPWSTR lpszTitle, UINT nMax);

// The path shortened for a menu: kept whole when it fits in nMaxLength
// characters, else the root, "..." and as many trailing folders as fit
// before the file name ("C:\...\folder\name.ext"); when not even that fits,
// the file name alone with bAtLeastName, or nothing.
CString AfxAbbreviateName(LPCWSTR lpszCanon, int nMaxLength, BOOL bAtLeastName);
