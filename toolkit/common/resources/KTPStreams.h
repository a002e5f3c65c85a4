#pragma once
// Streams the toolkit reads images, symbols and texts from.
//
// A source string is "file://PATH", "res://[MODULE/[TYPE/]]NAME" or a plain
// path; a relative path is taken from the program's folder. Every stream
// handed out is wrapped read-only (Write, SetSize, Commit and Revert answer
// E_ACCESSDENIED) and belongs to one thread. Nothing here throws: failures
// are HRESULTs, and no partial stream is returned.
#include <windows.h>
#include <objidl.h>

class CReadOnlyStreamWrapper : public IStream {
 public:
  // Takes over the caller's reference to the wrapped stream.
  explicit CReadOnlyStreamWrapper(IStream* pStream) : m_pStream(pStream) {}
  CReadOnlyStreamWrapper(const CReadOnlyStreamWrapper&) = delete;
  CReadOnlyStreamWrapper& operator=(const CReadOnlyStreamWrapper&) = delete;

  STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;

  STDMETHOD(Read)(void* pv, ULONG cb, ULONG* pcbRead) override;
  STDMETHOD(Write)(const void* pv, ULONG cb, ULONG* pcbWritten) override;
  STDMETHOD(Seek)(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) override;
  STDMETHOD(SetSize)(ULARGE_INTEGER libNewSize) override;
  STDMETHOD(CopyTo)(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead, ULARGE_INTEGER* pcbWritten) override;
  STDMETHOD(Commit)(DWORD grfCommitFlags) override;
  STDMETHOD(Revert)() override;
  STDMETHOD(LockRegion)(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) override;
  STDMETHOD(UnlockRegion)(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) override;
  STDMETHOD(Stat)(STATSTG* pstatstg, DWORD grfStatFlag) override;
  STDMETHOD(Clone)(IStream** ppstm) override;

 private:
  virtual ~CReadOnlyStreamWrapper();

  IStream* m_pStream;
  int m_nRefCount = 1;  // one thread owns a stream, so a plain count
};

// Where a source string points. Type and name are small integer ids
// (MAKEINTRESOURCE) or point into the buffers below or into the parsed
// source string, which must then outlive the location.
struct KTP_SOURCE_LOCATION {
  int nKind;                   // 0 = file, 1 = resource
  WCHAR szPath[MAX_PATH + 1];  // the file, or the module holding the resource
  LPCWSTR lpszType;
  LPCWSTR lpszName;
  WCHAR szType[50];
  WCHAR szName[50];
};

// A source is a file or a resource, never a device or a pipe: a file path
// (of a file source, or of the module of a resource) that names one is
// refused here with ERROR_BAD_PATHNAME, before anything opens it.
HRESULT KTPParseResourcePath(const wchar_t* lpszSource, KTP_SOURCE_LOCATION* pLocation, const int* pnDefaultType);
HRESULT KTPOpenSourceStream(const KTP_SOURCE_LOCATION* pLocation, IStream** ppStream);
// The whole file in memory, read through KTPOpenSourceFile with the cap
// kKTPMaxSourceFileBytes.
HRESULT KTPCreateStreamOnFile(const wchar_t* lpszPath, IStream** ppStream);

// The most bytes a source file may hold: far beyond any picture, markup
// document or script the toolkit shows, and a bound on what one source
// can make it read.
constexpr ULONGLONG kKTPMaxSourceFileBytes = 64ull << 20;
// Whether the path names a device or a pipe rather than a file: "\\.\",
// "\\?\" and "\??\" paths, a pipe on any host ("\\HOST\pipe\..."), and in
// any folder, with any extension or trailing dots, spaces or colon, the
// names the system keeps for devices (CON, PRN, AUX, NUL, COM0 to COM9,
// LPT0 to LPT9 and their superscript forms, CONIN$, CONOUT$, CLOCK$).
// Opening one can block for ever or reach another process.
BOOL KTPIsDevicePath(const wchar_t* lpszPath);
// Opens a source file for reading: a device path is refused before the
// open (ERROR_BAD_PATHNAME), and so is, once open, anything that is not a
// file on disk; a file of more than nMaxBytes is refused with
// ERROR_FILE_TOO_LARGE. On success *phFile is the caller's to close and
// *pnSize the file's size.
HRESULT KTPOpenSourceFile(const wchar_t* lpszPath, ULONGLONG nMaxBytes, HANDLE* phFile, ULONGLONG* pnSize);
// Checks a source file as KTPOpenSourceFile does and closes it again, for
// loaders that open the path themselves.
HRESULT KTPCheckSourceFile(const wchar_t* lpszPath, ULONGLONG nMaxBytes);
// copy FALSE lays a memory stream over the resource bytes when the system
// offers one; TRUE (or without it) copies them into a stream of their own.
HRESULT KTPCreateStreamOnResource(HMODULE hModule, LPCWSTR lpszName, LPCWSTR lpszType, BOOL bCopy, IStream** ppStream);

// Reads at most nMaximum bytes; origin 1 (STREAM_SEEK_CUR) reads from where
// the stream stands, any other origin seeks to the offset first. The data
// is freed with KTPFreeStreamData; a stream of 4 GB or more is refused.
HRESULT KTPReadStreamData(IStream* pStream, void** ppData, ULONG* pnSize, ULONG nMaximum, DWORD dwOrigin, LONG nOffset);
void KTPFreeStreamData(void* pData);

struct KTP_SHELL_STREAM_FUNCTIONS {
  IStream*(WINAPI* pfnSHCreateMemStream)(const BYTE* pInit, UINT cbInit);
  HRESULT(WINAPI* pfnSHCreateStreamOnFileA)(LPCSTR pszFile, DWORD grfMode, IStream** ppstm);
  HRESULT(WINAPI* pfnSHCreateStreamOnFileW)(LPCWSTR pszFile, DWORD grfMode, IStream** ppstm);
};
// Bound from the system's Shlwapi.dll on the first call; a missing function
// stays NULL.
const KTP_SHELL_STREAM_FUNCTIONS& KTPGetShellStreamFunctions();
