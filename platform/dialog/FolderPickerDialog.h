#pragma once
// CFolderPickerDialog: the shell's file dialog in folder-picking mode.
// Set m_ofn.lpstrTitle (and the OFN_ flags given to the constructor, of which
// OFN_FILEMUSTEXIST and OFN_PATHMUSTEXIST are honoured) before DoModal. Runs
// modally on the calling thread, initialising COM there for the call when
// needed; returns IDOK with the chosen folder in GetPathName(), or IDCANCEL.

#include <windows.h>
#include <commdlg.h>

#include "platform/string/String.h"
#include "platform/wnd/Wnd.h"

class CFolderPickerDialog : public CCmdTarget {
  DECLARE_DYNAMIC(CFolderPickerDialog)
 public:
  explicit CFolderPickerDialog(LPCWSTR lpszFolder = nullptr, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr,
                               DWORD dwSize = 0, BOOL fNonFileSystemFolders = FALSE);
  virtual INT_PTR DoModal();
  CString GetPathName() const { return m_strPathName; }
  CString GetFolderPath() const { return m_strPathName; }

  OPENFILENAMEW m_ofn{};

 private:
  CString m_strInitialFolder;
  CString m_strPathName;
  CWnd* m_pParentWnd;
  BOOL m_bNonFileSystemFolders;
};
