#include "toolkit/common/resources/KTPStreams.h"

#include <shlwapi.h>

#include <cstring>
#include <cwchar>
#include <cwctype>
#include <new>

#include "toolkit/common/core/KTPScopedHandles.h"
#include "toolkit/common/resources/KTPResourceManager.h"

namespace {

constexpr HRESULT kFileNameTooLong = HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);  // 0x800700CE
constexpr HRESULT kPathNotFound = HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);           // 0x80070003
constexpr HRESULT kNameTooLong = HRESULT_FROM_WIN32(ERROR_BUFFER_OVERFLOW);           // 0x8007006F
constexpr HRESULT kBadPathName = HRESULT_FROM_WIN32(ERROR_BAD_PATHNAME);              // 0x800700A1
constexpr HRESULT kFileEmpty = HRESULT_FROM_WIN32(ERROR_EMPTY);                       // 0x800710D2
// Counted without the NUL. A type may use all 49 units; a name given without a slash is held to
// 48.
constexpr size_t kMaxComponent = 49;  // type and name buffers hold 50 units with the NUL

using CScopedModule = CKTPScopedModule;

using CScopedFile = CKTPScopedFile;

// Global memory given to a stream on success, freed otherwise.
class CScopedGlobal {
 public:
  explicit CScopedGlobal(HGLOBAL h) : m_h(h) {}
  ~CScopedGlobal() {
    if (m_h) ::GlobalFree(m_h);
  }
  CScopedGlobal(const CScopedGlobal&) = delete;
  CScopedGlobal& operator=(const CScopedGlobal&) = delete;
  HGLOBAL Get() const { return m_h; }
  // Gives up ownership without freeing; the destructor then finds NULL and does nothing.
  HGLOBAL Release() {
    HGLOBAL h = m_h;
    m_h = nullptr;
    return h;
  }

 private:
  HGLOBAL m_h;
};

// Must run straight after the failing call, before another call changes the last error. A last
// error of 0 becomes E_FAIL, because HRESULT_FROM_WIN32(0) is S_OK and the failure would read as
// success.
HRESULT LastErrorResult() {
  const DWORD dwError = ::GetLastError();
  return dwError ? HRESULT_FROM_WIN32(dwError) : E_FAIL;
}

// Takes over the stream's reference, also when no wrapper can be made.
HRESULT Wrap(IStream* pStream, IStream** ppStream) {
  *ppStream = new (std::nothrow) CReadOnlyStreamWrapper(pStream);
  if (*ppStream) return S_OK;
  pStream->Release();
  return E_OUTOFMEMORY;
}

// Hands the global block to a stream that frees it on release.
HRESULT StreamOnGlobal(CScopedGlobal& memory, IStream** ppStream) {
  IStream* pStream = nullptr;
  // TRUE makes the stream the owner of the block, but only once the call has succeeded. On failure
  // the block still belongs to the CScopedGlobal, which frees it.
  const HRESULT hr = ::CreateStreamOnHGlobal(memory.Get(), TRUE, &pStream);
  if (FAILED(hr)) return hr;
  // Has to come before Wrap: if no wrapper can be made, Wrap releases the stream, which frees the
  // block, and a second free by the CScopedGlobal would follow.
  memory.Release();
  return Wrap(pStream, ppStream);
}

// Resource ids are 16 bits: a longer number is a name, not an id.
BOOL ParseId(const wchar_t* lpsz, size_t nLength, UINT* pnValue) {
  // Five digits are at most 99999, so n cannot overflow. "101" and "00101" both give 101, while
  // "000101" is refused for its length. *pnValue is written only when TRUE is answered.
  if (nLength == 0 || nLength > 5) return FALSE;
  UINT n = 0;
  for (size_t i = 0; i < nLength; ++i) {
    if (lpsz[i] < L'0' || lpsz[i] > L'9') return FALSE;
    n = n * 10 + (lpsz[i] - L'0');
  }
  // Five digits can still exceed 16 bits: "65535" is an id, "70000" is not.
  if (n > 0xFFFF) return FALSE;
  *pnValue = n;
  return TRUE;
}

// The buffer holds 261 units and the call answers the buffer's size when it had to cut the name,
// so n above MAX_PATH (260) means a truncated path, which is refused rather than used.
HRESULT ProgramFileName(WCHAR (&szPath)[MAX_PATH + 1]) {
  const DWORD n = ::GetModuleFileNameW(nullptr, szPath, MAX_PATH + 1);
  if (n == 0) return LastErrorResult();
  if (n > MAX_PATH) return kFileNameTooLong;
  return S_OK;
}

// Makes a canonical full path, taking the program's folder as the base for a path without a drive.
// With the program in C:\App, "img\..\logo.png" comes out as "C:\App\logo.png". An empty path
// succeeds and gives an empty result.
HRESULT ResolveFilePath(const wchar_t* lpszPath, WCHAR (&szOut)[MAX_PATH + 1]) {
  szOut[0] = L'\0';
  if (!lpszPath[0]) return S_OK;
  // Before and after the path is joined and made canonical: "\\.\X"
  // could come out as "\\X".
  if (KTPIsDevicePath(lpszPath)) return kBadPathName;
  WCHAR szJoined[MAX_PATH + 1];
  const wchar_t* lpszFull = lpszPath;
  // A colon in second place marks a path that starts with a drive; all others go through
  // PathCombineW.
  if (lpszPath[1] != L':') {
    WCHAR szFolder[MAX_PATH + 1];
    HRESULT hr = ProgramFileName(szFolder);
    if (FAILED(hr)) return hr;
    ::PathRemoveFileSpecW(szFolder);
    // Checked ahead of the join, since PathCombineW is given no buffer size and writes into a
    // fixed array.
    if (std::wcslen(szFolder) + std::wcslen(lpszPath) >= MAX_PATH + 1) return kFileNameTooLong;
    if (!::PathCombineW(szJoined, szFolder, lpszPath)) return kFileNameTooLong;
    lpszFull = szJoined;
  }
  if (std::wcslen(lpszFull) > MAX_PATH) return kFileNameTooLong;
  if (!::PathCanonicalizeW(szOut, lpszFull)) return kFileNameTooLong;
  // The result is emptied again so that a refused path is not left in the location for a caller to
  // open.
  if (KTPIsDevicePath(szOut)) {
    szOut[0] = L'\0';
    return kBadPathName;
  }
  return S_OK;
}

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// One path component, without what the system strips from a device name
// (an extension, trailing spaces and a colon), against the names it keeps.
bool IsDeviceName(const wchar_t* pBegin, const wchar_t* pEnd) {
  // The stem ends at the first dot or colon and then loses its trailing spaces: "NUL.txt" gives
  // "NUL" and "aux .c" gives "aux".
  const wchar_t* pStem = pBegin;
  while (pStem < pEnd && *pStem != L'.' && *pStem != L':') ++pStem;
  while (pStem > pBegin && (pStem[-1] == L' ' || pStem[-1] == L'.')) --pStem;
  const size_t nStem = static_cast<size_t>(pStem - pBegin);
  static const wchar_t* const kNames[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$", L"CLOCK$"};
  for (const wchar_t* lpszName : kNames)
    if (std::wcslen(lpszName) == nStem && _wcsnicmp(pBegin, lpszName, nStem) == 0) return true;
  // Port names are exactly four units, so "COM1" matches and "COM10" does not. The superscript
  // digits one, two and three count as port digits too.
  if (nStem == 4 && (_wcsnicmp(pBegin, L"COM", 3) == 0 || _wcsnicmp(pBegin, L"LPT", 3) == 0)) {
    const wchar_t c = pBegin[3];
    return (c >= L'0' && c <= L'9') || c == L'\u00B9' || c == L'\u00B2' || c == L'\u00B3';
  }
  return false;
}

// A file of that size in global memory, read from the open handle.
HRESULT ReadFileToStream(HANDLE hFile, ULONGLONG nFileSize, IStream** ppStream) {
  if (nFileSize == 0) return kFileEmpty;
  // Loses nothing, because KTPOpenSourceFile refuses sizes of 4 GB and more.
  const DWORD nSize = static_cast<DWORD>(nFileSize);
  CScopedGlobal memory(::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, nSize));
  if (!memory.Get()) return LastErrorResult();
  void* pBytes = ::GlobalLock(memory.Get());
  if (!pBytes) return LastErrorResult();
  DWORD nRead = 0;
  const BOOL bRead = ::ReadFile(hFile, pBytes, nSize, &nRead, nullptr);
  // Taken before GlobalUnlock, which sets the last error itself and would hide why the read
  // failed.
  const DWORD dwError = ::GetLastError();
  ::GlobalUnlock(memory.Get());
  if (!bRead) return dwError ? HRESULT_FROM_WIN32(dwError) : E_FAIL;
  // A file that gives fewer bytes than its size promised is an error; otherwise the zeroed rest of
  // the block would pass for content.
  if (nRead != nSize) return HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);
  return StreamOnGlobal(memory, ppStream);
}

// A non-zero default from the caller wins over the name's ending. NULL means that neither gave a
// type, and OpenResourceStream then looks one up in the module.
LPCWSTR DefaultType(const int* pnDefaultType, const wchar_t* lpszName) {
  if (pnDefaultType && *pnDefaultType) return MAKEINTRESOURCEW(*pnDefaultType);
  return KTPResourceTypeFromExtension(lpszName);
}

HRESULT ParseResPath(const wchar_t* lpszText, KTP_SOURCE_LOCATION* pLocation, const int* pnDefaultType) {
  const wchar_t* pLast = std::wcsrchr(lpszText, L'/');
  // No slash: a resource of the program itself. Here a number needs a leading '#', so "#101" is id
  // 101 and "101" is a name.
  if (!pLast) {
    HRESULT hr = ProgramFileName(pLocation->szPath);
    if (FAILED(hr)) return hr;
    // A backslash without any slash looks like a file path, not a resource name.
    if (std::wcschr(lpszText, L'\\')) return kPathNotFound;
    pLocation->lpszType = DefaultType(pnDefaultType, lpszText);
    UINT nId = 0;
    if (lpszText[0] == L'#' && ParseId(lpszText + 1, std::wcslen(lpszText + 1), &nId)) {
      pLocation->lpszName = MAKEINTRESOURCEW(nId);
      return S_OK;
    }
    if (std::wcslen(lpszText) > kMaxComponent - 1) return kNameTooLong;
    wcscpy_s(pLocation->szName, lpszText);
    // Points into the location itself, as lpszType may further down, so a plain copy of the struct
    // still refers to the original's buffers.
    pLocation->lpszName = pLocation->szName;
    return S_OK;
  }

  const wchar_t* lpszName = pLast + 1;
  UINT nId = 0;
  if (ParseId(lpszName, std::wcslen(lpszName), &nId) && nId > 0)
    pLocation->lpszName = MAKEINTRESOURCEW(nId);
  else
    pLocation->lpszName = lpszName;

  // Before the name: MODULE, or MODULE/TYPE.
  const wchar_t* pTypeSlash = nullptr;
  // Looks for the slash before the last one. What lies between the two is taken as the type;
  // without it, everything before the last slash is the module.
  for (const wchar_t* p = pLast; p > lpszText;) {
    if (*--p == L'/') {
      pTypeSlash = p;
      break;
    }
  }
  const wchar_t* pModuleEnd = pTypeSlash ? pTypeSlash : pLast;
  if (pTypeSlash) {
    const size_t nType = static_cast<size_t>(pLast - pTypeSlash - 1);
    if (nType > kMaxComponent) return kNameTooLong;
    UINT nType32 = 0;
    // A numeric type becomes an integer type, so "10" selects type 10. Zero is not a valid integer
    // type and stays text.
    if (ParseId(pTypeSlash + 1, nType, &nType32) && nType32 != 0) {
      pLocation->lpszType = MAKEINTRESOURCEW(nType32);
    } else {
      wcsncpy_s(pLocation->szType, pTypeSlash + 1, nType);
      pLocation->lpszType = pLocation->szType;
    }
  } else {
    pLocation->lpszType = DefaultType(pnDefaultType, lpszName);
  }

  const size_t nModule = static_cast<size_t>(pModuleEnd - lpszText);
  // "." as the module stands for the program's own file.
  if (nModule == 1 && lpszText[0] == L'.') return ProgramFileName(pLocation->szPath);
  // '#' and hexadecimal digits name a module already loaded in this process by its handle: "#1A/"
  // is 1 * 16 + 10 = 26. The handle is turned into the module's file name, so that opening works
  // from a path as in the other forms.
  if (nModule >= 1 && lpszText[0] == L'#') {
    const wchar_t* p = lpszText + 1;
    ULONG_PTR nHandle = 0;
    while (std::iswxdigit(*p)) {
      nHandle = nHandle * 16 + (*p <= L'9' ? *p - L'0' : (std::towlower(*p) - L'a' + 10));
      ++p;
    }
    if (*p != L'/') return kBadPathName;
    const DWORD n = ::GetModuleFileNameW(reinterpret_cast<HMODULE>(nHandle), pLocation->szPath, MAX_PATH + 1);
    if (n == 0) return LastErrorResult();
    return n > MAX_PATH ? kFileNameTooLong : S_OK;
  }
  if (nModule > MAX_PATH) return kNameTooLong;
  WCHAR szModule[MAX_PATH + 1];
  wcsncpy_s(szModule, lpszText, nModule);
  return ResolveFilePath(szModule, pLocation->szPath);
}

// Maps the module as data, so none of its code runs. The stream is asked for as a copy (TRUE) and
// so does not depend on the module, which is held only for this call.
HRESULT OpenResourceStream(const KTP_SOURCE_LOCATION* pLocation, IStream** ppStream) {
  CScopedModule module(
      ::LoadLibraryExW(pLocation->szPath, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
  if (!module.Get()) return LastErrorResult();
  LPCWSTR lpszType = pLocation->lpszType;
  CString found;
  if (!lpszType) {
    found = KTPFindResourceType(module.Get(), pLocation->lpszName);
    if (found.IsEmpty()) return HRESULT_FROM_WIN32(ERROR_RESOURCE_TYPE_NOT_FOUND);
    // Borrows the text of found, which therefore has to live until the stream is made. A numbered
    // type arrives as "#N", a form the system's resource search accepts.
    lpszType = found;
  }
  return KTPCreateStreamOnResource(module.Get(), pLocation->lpszName, lpszType, TRUE, ppStream);
}

}  // namespace

CReadOnlyStreamWrapper::~CReadOnlyStreamWrapper() {
  if (m_pStream) m_pStream->Release();
}

STDMETHODIMP CReadOnlyStreamWrapper::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == IID_IStream || riid == IID_ISequentialStream) {
    *ppv = static_cast<IStream*>(this);
    AddRef();
    return S_OK;
  }
  return m_pStream->QueryInterface(riid, ppv);
}

STDMETHODIMP_(ULONG) CReadOnlyStreamWrapper::AddRef() { return static_cast<ULONG>(++m_nRefCount); }

STDMETHODIMP_(ULONG) CReadOnlyStreamWrapper::Release() {
  // The count is kept in a local because the member no longer exists after delete this.
  const int n = --m_nRefCount;
  if (n == 0) delete this;
  return static_cast<ULONG>(n);
}

STDMETHODIMP CReadOnlyStreamWrapper::Read(void* pv, ULONG cb, ULONG* pcbRead) {
  return m_pStream->Read(pv, cb, pcbRead);
}
// Like SetSize, Commit and Revert, refused here without reaching the inner stream; reading,
// seeking, copying out and locking are passed on.
STDMETHODIMP CReadOnlyStreamWrapper::Write(const void*, ULONG, ULONG*) { return E_ACCESSDENIED; }
STDMETHODIMP CReadOnlyStreamWrapper::Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) {
  return m_pStream->Seek(dlibMove, dwOrigin, plibNewPosition);
}
STDMETHODIMP CReadOnlyStreamWrapper::SetSize(ULARGE_INTEGER) { return E_ACCESSDENIED; }
STDMETHODIMP CReadOnlyStreamWrapper::CopyTo(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead,
                                            ULARGE_INTEGER* pcbWritten) {
  return m_pStream->CopyTo(pstm, cb, pcbRead, pcbWritten);
}
STDMETHODIMP CReadOnlyStreamWrapper::Commit(DWORD) { return E_ACCESSDENIED; }
STDMETHODIMP CReadOnlyStreamWrapper::Revert() { return E_ACCESSDENIED; }
STDMETHODIMP CReadOnlyStreamWrapper::LockRegion(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) {
  return m_pStream->LockRegion(libOffset, cb, dwLockType);
}
STDMETHODIMP CReadOnlyStreamWrapper::UnlockRegion(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) {
  return m_pStream->UnlockRegion(libOffset, cb, dwLockType);
}
STDMETHODIMP CReadOnlyStreamWrapper::Stat(STATSTG* pstatstg, DWORD grfStatFlag) {
  return m_pStream->Stat(pstatstg, grfStatFlag);
}
// The clone is wrapped as well; handing out the inner stream's clone directly would give the
// caller a writable stream. If wrapping fails, Wrap has already released the clone.
STDMETHODIMP CReadOnlyStreamWrapper::Clone(IStream** ppstm) {
  if (!ppstm) return E_POINTER;
  *ppstm = nullptr;
  IStream* pClone = nullptr;
  const HRESULT hr = m_pStream->Clone(&pClone);
  if (FAILED(hr)) return hr;
  return FAILED(Wrap(pClone, ppstm)) ? E_OUTOFMEMORY : hr;
}

// Looks the functions up on the first call and keeps the result, also when the library or a
// function was not found. A missing function stays NULL, so callers test the pointer before using
// it.
const KTP_SHELL_STREAM_FUNCTIONS& KTPGetShellStreamFunctions() {
  static KTP_SHELL_STREAM_FUNCTIONS functions{};
  static bool bBound = false;
  if (!bBound) {
    // Shlwapi stays loaded: the toolkit links other functions of it.
    if (HMODULE hShlwapi = ::LoadLibraryExW(L"Shlwapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
      functions.pfnSHCreateMemStream =
          reinterpret_cast<decltype(functions.pfnSHCreateMemStream)>(::GetProcAddress(hShlwapi, "SHCreateMemStream"));
      functions.pfnSHCreateStreamOnFileA = reinterpret_cast<decltype(functions.pfnSHCreateStreamOnFileA)>(
          ::GetProcAddress(hShlwapi, "SHCreateStreamOnFileA"));
      functions.pfnSHCreateStreamOnFileW = reinterpret_cast<decltype(functions.pfnSHCreateStreamOnFileW)>(
          ::GetProcAddress(hShlwapi, "SHCreateStreamOnFileW"));
    }
    bBound = true;
  }
  return functions;
}

HRESULT KTPParseResourcePath(const wchar_t* lpszSource, KTP_SOURCE_LOCATION* pLocation, const int* pnDefaultType) {
  if (!lpszSource || !pLocation) return E_POINTER;
  *pLocation = KTP_SOURCE_LOCATION{};
  if (std::wcsncmp(lpszSource, L"file://", 7) == 0) return ResolveFilePath(lpszSource + 7, pLocation->szPath);
  if (std::wcsncmp(lpszSource, L"res://", 6) == 0) {
    pLocation->nKind = 1;
    return ParseResPath(lpszSource + 6, pLocation, pnDefaultType);
  }
  return ResolveFilePath(lpszSource, pLocation->szPath);
}

HRESULT KTPOpenSourceStream(const KTP_SOURCE_LOCATION* pLocation, IStream** ppStream) {
  if (!pLocation || !ppStream) return E_POINTER;
  *ppStream = nullptr;
  switch (pLocation->nKind) {
    case 0:
      return KTPCreateStreamOnFile(pLocation->szPath, ppStream);
    case 1:
      return OpenResourceStream(pLocation, ppStream);
    default:
      return E_INVALIDARG;
  }
}

HRESULT KTPCreateStreamOnFile(const wchar_t* lpszPath, IStream** ppStream) {
  if (!lpszPath || !ppStream) return E_POINTER;
  *ppStream = nullptr;
  // Read whole, from a handle checked to be a file of bounded size: a
  // stream that reads later would read whatever the path names then.
  HANDLE hFile = INVALID_HANDLE_VALUE;
  ULONGLONG nSize = 0;
  const HRESULT hr = KTPOpenSourceFile(lpszPath, kKTPMaxSourceFileBytes, &hFile, &nSize);
  if (FAILED(hr)) return hr;
  CScopedFile file(hFile);
  return ReadFileToStream(file.Get(), nSize, ppStream);
}

// Works on the text alone and opens nothing. The tests run from left to right and stop at the
// first mismatch, so a short path is not read past its NUL.
BOOL KTPIsDevicePath(const wchar_t* lpszPath) {
  if (!lpszPath) return FALSE;
  const wchar_t* p = lpszPath;
  if (IsSeparator(p[0]) && (IsSeparator(p[1]) || p[1] == L'?')) {
    // "\\.\", "\\?\", "\??\" and the same with slashes.
    if ((p[2] == L'.' || p[2] == L'?') && IsSeparator(p[3])) return TRUE;
    if (p[1] == L'?' && p[2] == L'?' && IsSeparator(p[3])) return TRUE;
    // "\\HOST\pipe\...": a pipe of that host.
    if (IsSeparator(p[1])) {
      const wchar_t* pHost = p + 2;
      while (*pHost && !IsSeparator(*pHost)) ++pHost;
      // For "\\srv\pipe\x" pHost stands on the backslash after "srv", and pHost[5] is the one
      // after "pipe". That last test keeps a share named "pipeline" from counting as a pipe.
      if (*pHost && _wcsnicmp(pHost + 1, L"pipe", 4) == 0 && (pHost[5] == L'\0' || IsSeparator(pHost[5])))
        return TRUE;
    }
  }
  // Every component: the system maps a device name in any folder to the
  // device.
  for (const wchar_t* pBegin = p; *pBegin;) {
    const wchar_t* pEnd = pBegin;
    while (*pEnd && !IsSeparator(*pEnd)) ++pEnd;
    // Doubled separators give empty components, which are skipped. "C:\logs\nul.txt" is caught at
    // its third component.
    if (pEnd > pBegin && IsDeviceName(pBegin, pEnd)) return TRUE;
    pBegin = *pEnd ? pEnd + 1 : pEnd;
  }
  return FALSE;
}

// On success the caller owns *phFile and must close it; on failure after the pointer check it is
// INVALID_HANDLE_VALUE and the size is 0. An empty file is accepted here and refused later by
// ReadFileToStream.
HRESULT KTPOpenSourceFile(const wchar_t* lpszPath, ULONGLONG nMaxBytes, HANDLE* phFile, ULONGLONG* pnSize) {
  if (!lpszPath || !phFile || !pnSize) return E_POINTER;
  *phFile = INVALID_HANDLE_VALUE;
  *pnSize = 0;
  if (KTPIsDevicePath(lpszPath)) return kBadPathName;
  // Sharing for reading only keeps others from opening the file for writing while the handle is
  // open, so the size measured below still holds when the content is read.
  CScopedFile file(
      ::CreateFileW(lpszPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.Get() == INVALID_HANDLE_VALUE) return LastErrorResult();
  // A link may still lead to what the name check did not see.
  if (::GetFileType(file.Get()) != FILE_TYPE_DISK) return kBadPathName;
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.Get(), &size)) return LastErrorResult();
  // The sign is tested before the cast to unsigned. The 4 GB limit applies whatever nMaxBytes
  // says, because the size is later narrowed to a DWORD.
  if (size.QuadPart < 0 || static_cast<ULONGLONG>(size.QuadPart) > nMaxBytes || size.QuadPart >= 0x100000000LL)
    return HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE);
  *pnSize = static_cast<ULONGLONG>(size.QuadPart);
  *phFile = file.Release();
  return S_OK;
}

// Runs the same checks as a real open and closes the handle again. The answer holds for that
// moment only; opening the file later repeats the checks.
HRESULT KTPCheckSourceFile(const wchar_t* lpszPath, ULONGLONG nMaxBytes) {
  HANDLE hFile = INVALID_HANDLE_VALUE;
  ULONGLONG nSize = 0;
  const HRESULT hr = KTPOpenSourceFile(lpszPath, nMaxBytes, &hFile, &nSize);
  CScopedFile file(hFile);
  return hr;
}

HRESULT KTPCreateStreamOnResource(HMODULE hModule, LPCWSTR lpszName, LPCWSTR lpszType, BOOL bCopy, IStream** ppStream) {
  if (!ppStream) return E_POINTER;
  *ppStream = nullptr;
  HMODULE hFound = nullptr;
  // The search may end in the class library's module instead of hModule, so the load and size
  // calls below must use hFound: a resource handle is valid only with the module it was found in.
  HRSRC hRes = CKTPResourceManager::FindResource(&hFound, hModule, lpszName, lpszType);
  if (!hRes) return E_FAIL;
  HGLOBAL hData = ::LoadResource(hFound, hRes);
  const void* pBytes = hData ? ::LockResource(hData) : nullptr;
  const DWORD nSize = ::SizeofResource(hFound, hRes);
  if (!pBytes || nSize == 0) return E_FAIL;

  static const auto pfnMemStream = KTPGetShellStreamFunctions().pfnSHCreateMemStream;
  // Without bCopy the shell's memory stream is used when it could be bound; otherwise the call
  // falls through to the global-memory copy below.
  if (!bCopy && pfnMemStream) {
    IStream* pStream = pfnMemStream(static_cast<const BYTE*>(pBytes), nSize);
    return pStream ? Wrap(pStream, ppStream) : E_FAIL;
  }
  CScopedGlobal memory(::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, nSize));
  if (!memory.Get()) return E_OUTOFMEMORY;
  void* pCopy = ::GlobalLock(memory.Get());
  if (!pCopy) return E_OUTOFMEMORY;
  std::memcpy(pCopy, pBytes, nSize);
  ::GlobalUnlock(memory.Get());
  return StreamOnGlobal(memory, ppStream);
}

// Reads up to nMaximum bytes into a block the caller frees with KTPFreeStreamData. An empty
// stream, or one with nothing left to read, answers S_OK with NULL and size 0, so callers must
// check the data as well as the result.
HRESULT KTPReadStreamData(IStream* pStream, void** ppData, ULONG* pnSize, ULONG nMaximum, DWORD dwOrigin,
                          LONG nOffset) {
  if (!ppData || !pnSize) return E_POINTER;
  *ppData = nullptr;
  *pnSize = 0;
  if (!pStream) return E_POINTER;
  STATSTG stat{};
  HRESULT hr = pStream->Stat(&stat, STATFLAG_NONAME);
  if (FAILED(hr)) return hr;
  // Sizes that do not fit a ULONG are refused before the casts below could cut them down.
  if (stat.cbSize.QuadPart >= 0x100000000ULL) return E_OUTOFMEMORY;
  // With STREAM_SEEK_CUR the stream is read from where it stands and nOffset is not used.
  if (dwOrigin != STREAM_SEEK_CUR) {
    LARGE_INTEGER move;
    move.QuadPart = nOffset;
    hr = pStream->Seek(move, dwOrigin, nullptr);
    if (FAILED(hr)) return hr;
  }
  // Based on the whole stream's size, not on what remains after the seek. For 100 bytes read from
  // offset 40 it asks for 100, gets 60, and *pnSize becomes 60.
  const ULONG n =
      static_cast<ULONG>(stat.cbSize.QuadPart) < nMaximum ? static_cast<ULONG>(stat.cbSize.QuadPart) : nMaximum;
  if (n == 0) return S_OK;
  void* pData = ::CoTaskMemAlloc(n);
  if (!pData) return E_OUTOFMEMORY;
  ULONG nRead = 0;
  hr = pStream->Read(pData, n, &nRead);
  if (FAILED(hr)) {
    ::CoTaskMemFree(pData);
    return hr;
  }
  // A stream that ends early hands over only what it gave: the rest of the
  // block was never written.
  if (nRead == 0) {
    ::CoTaskMemFree(pData);
    return S_OK;
  }
  *ppData = pData;
  *pnSize = nRead < n ? nRead : n;
  return S_OK;
}

// Matches the CoTaskMemAlloc in KTPReadStreamData. NULL is allowed, so an empty result can be
// passed as well.
void KTPFreeStreamData(void* pData) { ::CoTaskMemFree(pData); }
