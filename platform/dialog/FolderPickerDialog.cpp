/*
 * Shows the shell's IFileOpenDialog as a folder picker and keeps the chosen path. The constructor
 * only fills in m_ofn and the members; DoModal reads them when called, so changes made in between
 * take effect. Small scope classes release the COM references, the returned string and COM itself
 * on every return path.
 */
#include "platform/dialog/FolderPickerDialog.h"

#include <objbase.h>
#include <shobjidl.h>

IMPLEMENT_DYNAMIC(CFolderPickerDialog, CCmdTarget)

namespace {

// Owns one COM reference.
template <class T>
class ComRef {
 public:
  ComRef() = default;
  ~ComRef() {
    if (p_) p_->Release();
  }
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;
  // For an out parameter of an empty ComRef; a reference already held would be overwritten without
  // a release.
  T** put() { return &p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  T* get() const { return p_; }

 private:
  T* p_ = nullptr;
};

// COM for the duration of the dialog, when the thread has none yet.
class ComScope {
 public:
  ComScope() : hr_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
  ~ComScope() {
    // S_FALSE, for a thread that already has COM in this mode, counts as success and needs its
    // matching call. RPC_E_CHANGED_MODE does not: the thread's existing COM is used and left
    // alone.
    if (SUCCEEDED(hr_)) ::CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  HRESULT hr_;
};

class CoTaskString {
 public:
  ~CoTaskString() { ::CoTaskMemFree(p_); }
  LPWSTR* put() { return &p_; }
  LPCWSTR get() const { return p_; }

 private:
  LPWSTR p_ = nullptr;
};

}  // namespace

CFolderPickerDialog::CFolderPickerDialog(LPCWSTR lpszFolder, DWORD dwFlags, CWnd* pParentWnd, DWORD dwSize,
                                         BOOL fNonFileSystemFolders)
    : m_strInitialFolder(lpszFolder), m_pParentWnd(pParentWnd), m_bNonFileSystemFolders(fNonFileSystemFolders) {
  m_ofn.lStructSize = dwSize != 0 ? dwSize : sizeof(OPENFILENAMEW);
  m_ofn.Flags = dwFlags;
  m_ofn.lpstrInitialDir = m_strInitialFolder.IsEmpty() ? nullptr : m_strInitialFolder.GetString();
}

INT_PTR CFolderPickerDialog::DoModal() {
  // Declared first so that it is destroyed last, after the interface references below are
  // released.
  ComScope com;
  ComRef<IFileOpenDialog> dialog;
  if (FAILED(::CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                reinterpret_cast<void**>(dialog.put())))) {
    return IDCANCEL;
  }
  FILEOPENDIALOGOPTIONS options = 0;
  // Starting from the current options keeps the shell's defaults, which SetOptions would otherwise
  // replace.
  dialog->GetOptions(&options);
  options |= FOS_PICKFOLDERS;
  if (!m_bNonFileSystemFolders) options |= FOS_FORCEFILESYSTEM;
  if (m_ofn.Flags & OFN_FILEMUSTEXIST) options |= FOS_FILEMUSTEXIST;
  if (m_ofn.Flags & OFN_PATHMUSTEXIST) options |= FOS_PATHMUSTEXIST;
  dialog->SetOptions(options);
  if (m_ofn.lpstrTitle != nullptr) dialog->SetTitle(m_ofn.lpstrTitle);

  LPCWSTR initial = m_ofn.lpstrInitialDir ? m_ofn.lpstrInitialDir : m_strInitialFolder.GetString();
  if (initial != nullptr && *initial != L'\0') {
    ComRef<IShellItem> folder;
    if (SUCCEEDED(
            ::SHCreateItemFromParsingName(initial, nullptr, IID_IShellItem, reinterpret_cast<void**>(folder.put())))) {
      dialog->SetFolder(folder.get());
    }
  }

  HWND owner = CWnd::GetSafeOwner(m_pParentWnd);
  // Cancelling arrives as a failure code, so it looks the same as a real error; the path from an
  // earlier call is kept.
  if (FAILED(dialog->Show(owner))) return IDCANCEL;

  ComRef<IShellItem> result;
  if (FAILED(dialog->GetResult(result.put()))) return IDCANCEL;
  CoTaskString path;
  if (FAILED(result->GetDisplayName(SIGDN_FILESYSPATH, path.put())) || path.get() == nullptr) {
    // A folder without a file system path still returns IDOK, with an empty path that the caller
    // must expect.
    m_strPathName.Empty();
  } else {
    m_strPathName = path.get();
  }
  return IDOK;
}
