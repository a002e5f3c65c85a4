#include "toolkit/skin/manager/KTPSkinManagerResourceFile.h"

#include <cstring>
#include <string_view>

#include "toolkit/common/core/KTPScopedHandles.h"
#include "toolkit/skin/images/KTPSkinImage.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/manager/KTPSkinManagerSchema.h"

IMPLEMENT_DYNAMIC(CKTPSkinManagerResourceFile, CKTPCmdTarget)

namespace {

constexpr wchar_t kTextFileType[] = L"TEXTFILE";
constexpr wchar_t kByteOrderMark = 0xFEFF;

// A "TEXTFILE" resource as UTF-16 text: an odd last byte is not part of it
// and a leading byte-order mark is skipped. Empty when missing.
std::wstring_view ResourceText(HMODULE hModule, LPCWSTR lpszName) {
  HRSRC hResource = ::FindResourceW(hModule, lpszName, kTextFileType);
  if (!hResource) return {};
  HGLOBAL hData = ::LoadResource(hModule, hResource);
  if (!hData) return {};
  const auto* pText = static_cast<const wchar_t*>(::LockResource(hData));
  if (!pText) return {};
  std::wstring_view text(pText, ::SizeofResource(hModule, hResource) / sizeof(wchar_t));
  if (!text.empty() && text.front() == kByteOrderMark) text.remove_prefix(1);
  return text;
}

BOOL IsPathSeparator(wchar_t ch) { return ch == L'\\' || ch == L'/'; }

// A component that Windows would read as "this folder", "the parent" or
// trim to one of them ("...", ". .").
BOOL IsDotsOnly(std::wstring_view component) { return component.find_first_not_of(L". ") == std::wstring_view::npos; }

BOOL HasImageExtension(std::wstring_view name) {
  if (name.size() < 4) return FALSE;
  const std::wstring_view ext = name.substr(name.size() - 4);
  return ::CompareStringOrdinal(ext.data(), 4, L".PNG", 4, TRUE) == CSTR_EQUAL ||
         ::CompareStringOrdinal(ext.data(), 4, L".BMP", 4, TRUE) == CSTR_EQUAL;
}

constexpr BYTE kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr ULONGLONG kUnknownSize = ~0ull;
constexpr ULONGLONG kNoLimit = ~0ull;

DWORD ReadBigEndian(const BYTE* p) {
  return (static_cast<DWORD>(p[0]) << 24) | (static_cast<DWORD>(p[1]) << 16) | (static_cast<DWORD>(p[2]) << 8) | p[3];
}

// The pixel bytes (four a pixel) a PNG claims in its header, from its first
// 24 bytes; kUnknownSize when they are not a PNG's.
ULONGLONG PngPixelBytes(const BYTE* pBytes, size_t nSize) {
  if (nSize < 24 || std::memcmp(pBytes, kPngSignature, sizeof(kPngSignature)) != 0 ||
      std::memcmp(pBytes + 12, "IHDR", 4) != 0)
    return kUnknownSize;
  return static_cast<ULONGLONG>(ReadBigEndian(pBytes + 16)) * ReadBigEndian(pBytes + 20) * 4;
}

// The same for a bitmap's info header (a core header of 12 bytes, or any
// larger one).
ULONGLONG DibPixelBytes(const BYTE* pHeader, size_t nSize) {
  if (nSize < 12) return kUnknownSize;
  DWORD nHeaderSize = 0;
  std::memcpy(&nHeaderSize, pHeader, sizeof(nHeaderSize));
  if (nHeaderSize == 12) {
    WORD cx = 0, cy = 0;
    std::memcpy(&cx, pHeader + 4, sizeof(cx));
    std::memcpy(&cy, pHeader + 6, sizeof(cy));
    return static_cast<ULONGLONG>(cx) * cy * 4;
  }
  LONG cx = 0, cy = 0;
  std::memcpy(&cx, pHeader + 4, sizeof(cx));
  std::memcpy(&cy, pHeader + 8, sizeof(cy));
  const auto magnitude = [](LONG v) { return v < 0 ? 0ull - static_cast<LONGLONG>(v) : static_cast<ULONGLONG>(v); };
  return magnitude(cx) * magnitude(cy) * 4;
}

// Skin pictures are PNG or bitmap files by their content too: anything else
// would reach the system's general picture loader. The pixel bytes the file
// claims, read from the open file; FALSE when it is neither.
BOOL ReadPictureHeader(HANDLE hFile, ULONGLONG* pnPixelBytes) {
  BYTE header[26] = {};
  DWORD cbRead = 0;
  if (!::ReadFile(hFile, header, sizeof(header), &cbRead, nullptr)) return FALSE;
  if (cbRead >= sizeof(kPngSignature) && std::memcmp(header, kPngSignature, sizeof(kPngSignature)) == 0) {
    *pnPixelBytes = PngPixelBytes(header, cbRead);
    return TRUE;
  }
  if (cbRead >= 2 && header[0] == 'B' && header[1] == 'M') {
    // The info header follows the 14-byte file header.
    *pnPixelBytes = cbRead > 14 ? DibPixelBytes(header + 14, cbRead - 14) : kUnknownSize;
    return TRUE;
  }
  return FALSE;
}

// The pixel bytes a "PNG" or bitmap resource claims; kUnknownSize when there
// is neither (the loader then decides).
ULONGLONG ResourcePixelBytes(HMODULE hModule, LPCWSTR lpszName) {
  if (HRSRC hPng = ::FindResourceW(hModule, lpszName, L"PNG")) {
    HGLOBAL hData = ::LoadResource(hModule, hPng);
    const auto* pBytes = hData ? static_cast<const BYTE*>(::LockResource(hData)) : nullptr;
    if (pBytes) return PngPixelBytes(pBytes, ::SizeofResource(hModule, hPng));
  }
  if (HRSRC hBitmap = ::FindResourceW(hModule, lpszName, RT_BITMAP)) {
    HGLOBAL hData = ::LoadResource(hModule, hBitmap);
    const auto* pBytes = hData ? static_cast<const BYTE*>(::LockResource(hData)) : nullptr;
    if (pBytes) return DibPixelBytes(pBytes, ::SizeofResource(hModule, hBitmap));
  }
  return kUnknownSize;
}

// The path of an open file or folder as the file system resolves it, links
// followed, with its volume named as dwVolume asks; empty when it cannot be
// had.
CString FinalPath(HANDLE hFile, DWORD dwVolume) {
  const DWORD cch = ::GetFinalPathNameByHandleW(hFile, nullptr, 0, FILE_NAME_NORMALIZED | dwVolume);
  if (cch == 0) return CString();
  CString strPath;
  const DWORD cchWritten = ::GetFinalPathNameByHandleW(hFile, strPath.GetBuffer(static_cast<int>(cch)), cch,
                                                       FILE_NAME_NORMALIZED | dwVolume);
  strPath.ReleaseBuffer(cchWritten > 0 && cchWritten < cch ? static_cast<int>(cchWritten) : 0);
  return strPath;
}

CString FullPath(LPCWSTR lpszPath) {
  const DWORD cch = ::GetFullPathNameW(lpszPath, 0, nullptr, nullptr);
  if (cch == 0) return CString();
  CString strFull;
  const DWORD cchWritten = ::GetFullPathNameW(lpszPath, cch, strFull.GetBuffer(static_cast<int>(cch)), nullptr);
  strFull.ReleaseBuffer(cchWritten < cch ? static_cast<int>(cchWritten) : 0);
  return strFull;
}

}  // namespace

CKTPSkinManagerResourceFile::CKTPSkinManagerResourceFile(CKTPSkinManager* pManager)
    : m_pManager(pManager ? pManager : KTPSkinManager()) {}

CKTPSkinManagerResourceFile::~CKTPSkinManagerResourceFile() { Close(); }

CString CKTPSkinManagerResourceFile::GetResourceName(LPCWSTR lpszFileName) {
  CString strName(lpszFileName);
  strName.Replace(L'.', L'_');
  strName.Replace(L'\\', L'_');
  return strName;
}

BOOL CKTPSkinManagerResourceFile::Open(LPCWSTR lpszResourcePath, LPCWSTR lpszIniFileName) {
  Close();
  m_strResourcePath = lpszResourcePath;
  m_strIniFileName = lpszIniFileName;
  if (m_strResourcePath.IsEmpty()) return FALSE;

  if (!m_strIniFileName.IsEmpty()) {
    const CString strFile = m_strResourcePath + L"\\" + m_strIniFileName;
    const DWORD dwAttributes = ::GetFileAttributesW(strFile);
    if (dwAttributes != INVALID_FILE_ATTRIBUTES && !(dwAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
      auto pFile = std::make_unique<CStdioFile>();
      if (!pFile->Open(strFile, CFile::modeRead | CFile::shareDenyWrite | CFile::typeText)) return FALSE;
      m_pIniFile = std::move(pFile);
      m_bIniFileOpen = TRUE;
      return TRUE;
    }
  }

  m_hModule.reset(::LoadLibraryExW(m_strResourcePath, nullptr, LOAD_LIBRARY_AS_DATAFILE));
  if (!m_hModule) return FALSE;

  if (m_strIniFileName.IsEmpty()) {
    // The module's skin list: the first "[File.<skin>]" section names the skin.
    const std::wstring_view list = ResourceText(m_hModule.get(), L"THEMES_INI");
    const size_t nSection = list.find(L"[File.");
    if (nSection != std::wstring_view::npos) {
      const size_t nStart = nSection + 6;
      const size_t nEnd = list.find(L']', nStart);
      if (nEnd != std::wstring_view::npos) {
        m_strIniFileName = CString(list.data() + nStart, static_cast<int>(nEnd - nStart));
        m_strIniFileName += L"_ini";
      }
    }
  }
  return OpenResourceText();
}

BOOL CKTPSkinManagerResourceFile::OpenResourceText() {
  const CString strName = GetResourceName(m_strIniFileName);
  if (strName.IsEmpty()) return FALSE;
  const std::wstring_view text = ResourceText(m_hModule.get(), strName);
  if (!text.data()) return FALSE;
  m_lpTextFile = text.data();
  m_lpTextFileEnd = text.data() + text.size();
  return TRUE;
}

BOOL CKTPSkinManagerResourceFile::ReadString(CString& str) {
  if (m_pIniFile) {
    if (!m_bIniFileOpen) return FALSE;
    BOOL bRead = FALSE;
    try {
      bRead = m_pIniFile->ReadString(str);
    } catch (CException* e) {
      e->Delete();  // a read error ends the text like its end would
    }
    if (!bRead) {
      m_pIniFile->Close();
      m_bIniFileOpen = FALSE;
    }
    return bRead;
  }

  if (!m_lpTextFile || m_lpTextFile >= m_lpTextFileEnd) return FALSE;
  const wchar_t* p = m_lpTextFile;
  while (p < m_lpTextFileEnd && *p != L'\0' && *p != L'\r') ++p;
  // Only a line that ends in CR counts: the text ends at a NUL, and a last
  // line without its line end is not returned.
  if (p == m_lpTextFileEnd || *p == L'\0') return FALSE;
  str = CString(m_lpTextFile, static_cast<int>(p - m_lpTextFile));
  ++p;
  if (p < m_lpTextFileEnd && *p == L'\n') ++p;
  m_lpTextFile = p;
  return TRUE;
}

void CKTPSkinManagerResourceFile::Close() {
  m_pIniFile.reset();
  m_bIniFileOpen = FALSE;
  m_hModule.reset();
  m_lpTextFile = m_lpTextFileEnd = nullptr;
}

CString CKTPSkinManagerResourceFile::GetImageFilePath(const CString& strFolder, LPCWSTR lpszImageFile) {
  if (strFolder.IsEmpty() || !lpszImageFile || !*lpszImageFile) return CString();
  const std::wstring_view name(lpszImageFile);
  // A drive, a URL scheme or a stream name all need ':'; a rooted or UNC
  // name starts with a separator.
  if (name.find_first_of(L":*?\"<>|") != std::wstring_view::npos || IsPathSeparator(name.front())) return CString();
  for (wchar_t ch : name)
    if (ch < L' ') return CString();
  size_t nStart = 0;
  while (nStart <= name.size()) {
    size_t nEnd = nStart;
    while (nEnd < name.size() && !IsPathSeparator(name[nEnd])) ++nEnd;
    if (IsDotsOnly(name.substr(nStart, nEnd - nStart))) return CString();
    nStart = nEnd + 1;
  }
  if (!HasImageExtension(name)) return CString();

  // What the system makes of the joined path must still lie in the folder.
  CString strRoot = FullPath(strFolder);
  if (strRoot.IsEmpty()) return CString();
  if (!IsPathSeparator(strRoot[strRoot.GetLength() - 1])) strRoot += L'\\';
  const CString strPath = FullPath(strRoot + lpszImageFile);
  if (strPath.GetLength() <= strRoot.GetLength() ||
      ::CompareStringOrdinal(strPath, strRoot.GetLength(), strRoot, strRoot.GetLength(), TRUE) != CSTR_EQUAL)
    return CString();
  return strPath;
}

BOOL CKTPSkinManagerResourceFile::IsFileInFolder(HANDLE hFile, const CString& strFolder) {
  if (!hFile || hFile == INVALID_HANDLE_VALUE || strFolder.IsEmpty()) return FALSE;
  CKTPScopedFile folder(::CreateFileW(strFolder, FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (folder.Get() == INVALID_HANDLE_VALUE) return FALSE;
  // Both named alike: by drive letter, or by the system's device name for a
  // volume that has no letter.
  CString strRoot = FinalPath(folder.Get(), VOLUME_NAME_DOS);
  CString strFile = FinalPath(hFile, VOLUME_NAME_DOS);
  if (strRoot.IsEmpty() || strFile.IsEmpty()) {
    strRoot = FinalPath(folder.Get(), VOLUME_NAME_NT);
    strFile = FinalPath(hFile, VOLUME_NAME_NT);
  }
  if (strRoot.IsEmpty() || strFile.IsEmpty()) return FALSE;
  if (!IsPathSeparator(strRoot[strRoot.GetLength() - 1])) strRoot += L'\\';
  return strFile.GetLength() > strRoot.GetLength() &&
         ::CompareStringOrdinal(strFile, strRoot.GetLength(), strRoot, strRoot.GetLength(), TRUE) == CSTR_EQUAL;
}

CKTPSkinImage* CKTPSkinManagerResourceFile::LoadImage(LPCWSTR lpszImageFile) {
  return LoadImageWithin(lpszImageFile, kNoLimit);
}

CKTPSkinImage* CKTPSkinManagerResourceFile::LoadImageWithin(LPCWSTR lpszImageFile, ULONGLONG nMaxPixelBytes) {
  if (!lpszImageFile || !*lpszImageFile) return nullptr;
  if (m_pIniFile) {
    const CString strPath = GetImageFilePath(m_strResourcePath, lpszImageFile);
    if (strPath.IsEmpty()) return nullptr;
    // Held open without sharing writes or deletion until the picture is
    // decoded: what was checked is what is read. A folder does not open
    // this way.
    CKTPScopedFile file(
        ::CreateFileW(strPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.Get() == INVALID_HANDLE_VALUE) return nullptr;
    // The name stays in the folder as text; a link inside it may still lead
    // anywhere.
    if (!IsFileInFolder(file.Get(), m_strResourcePath)) return nullptr;
    ULONGLONG nPixelBytes = kUnknownSize;
    if (!ReadPictureHeader(file.Get(), &nPixelBytes)) return nullptr;
    if (nPixelBytes != kUnknownSize && nPixelBytes > nMaxPixelBytes) return nullptr;
    return LoadImageFromFile(strPath);
  }
  if (!m_hModule) return nullptr;
  const CString strName = GetResourceName(lpszImageFile);
  const ULONGLONG nPixelBytes = ResourcePixelBytes(m_hModule.get(), strName);
  if (nPixelBytes != kUnknownSize && nPixelBytes > nMaxPixelBytes) return nullptr;
  return LoadImageFromResource(m_hModule.get(), strName);
}

CKTPSkinImage* CKTPSkinManagerResourceFile::LoadImageFromFile(const CString& strPath) {
  auto pImage = std::make_unique<CKTPSkinImage>();
  return pImage->LoadFromFile(strPath) ? pImage.release() : nullptr;
}

CKTPSkinImage* CKTPSkinManagerResourceFile::LoadImageFromResource(HMODULE hModule, const CString& strResourceName) {
  auto pImage = std::make_unique<CKTPSkinImage>();
  return pImage->LoadFromResource(hModule, strResourceName) ? pImage.release() : nullptr;
}

CKTPSkinManagerSchema* CKTPSkinManagerResourceFile::CreateSchema() {
  try {
    return new CKTPSkinManagerSchema(this);
  } catch (CException* e) {
    e->Delete();
  } catch (const std::bad_alloc&) {
  }
  return nullptr;
}
