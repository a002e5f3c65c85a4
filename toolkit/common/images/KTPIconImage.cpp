#include "toolkit/common/images/KTPIconImage.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <set>
#include <utility>

#include "platform/file/MemFile.h"
#include "toolkit/common/images/KTPDibReader.h"
#include "toolkit/common/images/KTPGraphicBitmapPng.h"

namespace {

constexpr DWORD kPngSignature = 0x474E5089;
// The directory header: reserved, type, count.
constexpr DWORD kDirHeaderBytes = 6;
constexpr DWORD kGroupEntryBytes = 14;
constexpr DWORD kFileEntryBytes = 16;

WORD ReadWord(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
DWORD ReadDword(const BYTE* p) {
  return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
         (static_cast<DWORD>(p[3]) << 24);
}

// Whether the header's claims (colour table, colour rows, mask rows) fit in
// the image's bytes.
bool IsSaneIconHeader(const BITMAPINFOHEADER& header, DWORD nSize) {
  // The stored height covers the colour rows and the mask rows.
  if (header.biSize > nSize || header.biHeight < 2) return false;
  const LONG nRows = header.biHeight / 2;
  if (!KTPIsSaneDibHeader(header, nRows, kKTPMaxIconSide)) return false;
  const ULONGLONG nTable =
      header.biBitCount <= 8 ? (header.biClrUsed ? header.biClrUsed : 1ull << header.biBitCount) * 4 : 0;
  const ULONGLONG nWidth = static_cast<ULONGLONG>(header.biWidth);
  const ULONGLONG nColour = KTPDibRowBytes(nWidth, header.biBitCount) * static_cast<ULONGLONG>(nRows);
  const ULONGLONG nMask = KTPDibRowBytes(nWidth, 1) * static_cast<ULONGLONG>(nRows);
  // A 32-bit image needs only its colour rows: its mask may be missing.
  const ULONGLONG nNeeded = header.biSize + nTable + nColour + (header.biBitCount == 32 ? 0 : nMask);
  return nNeeded <= nSize;
}

// Keeps an entry unless one already kept points at the same image; FALSE
// once the directory holds all it may.
bool KeepEntry(std::vector<KTP_ICON_DIRENTRY>& entries, const KTP_ICON_DIRENTRY& entry) {
  for (const KTP_ICON_DIRENTRY& kept : entries)
    if (kept.dwLocation == entry.dwLocation) return true;
  entries.push_back(entry);
  return entries.size() < kKTPMaxIconEntries;
}

DWORD ReadIconPngDword(const BYTE* p) {
  return (static_cast<DWORD>(p[0]) << 24) | (static_cast<DWORD>(p[1]) << 16) | (static_cast<DWORD>(p[2]) << 8) | p[3];
}

// What the PNG checks of one directory have spent so far.
struct IconPngBudget {
  size_t nImages = 0;
  ULONGLONG nPixelBytes = 0;
  ULONGLONG nBytes = 0;
};

// The pixel bytes the image's header claims; 0 when the header is missing,
// not first, or claims a side of 0 or beyond kKTPMaxIconSide.
ULONGLONG IconPngPixelBytes(const BYTE* pData, DWORD nSize) {
  if (nSize < 24 || std::memcmp(pData + 12, "IHDR", 4) != 0) return 0;
  const ULONGLONG nWidth = ReadIconPngDword(pData + 16);
  const ULONGLONG nHeight = ReadIconPngDword(pData + 20);
  if (nWidth == 0 || nHeight == 0 || nWidth > kKTPMaxIconSide || nHeight > kKTPMaxIconSide) return 0;
  return nWidth * nHeight * 4;
}

// The header's claim is judged before anything is inflated; then the image
// is decoded to its end, compressed data beyond the rows refused.
bool CheckIconPngWithin(const BYTE* pData, DWORD nSize, IconPngBudget& budget) {
  const ULONGLONG nPixelBytes = IconPngPixelBytes(pData, nSize);
  if (nPixelBytes == 0) return false;
  budget.nImages += 1;
  budget.nPixelBytes += nPixelBytes;
  budget.nBytes += nSize;
  if (budget.nImages > kKTPMaxIconEntries || budget.nPixelBytes > CKTPGraphicBitmapPng::kMaxPixelBytes ||
      budget.nBytes > CKTPGraphicBitmapPng::kMaxPixelBytes)
    return false;
  CKTPGraphicBitmapPng png;
  png.m_bRefuseExcessData = TRUE;
  // Read only: the memory file never grows or writes.
  CMemFile file(const_cast<BYTE*>(pData), nSize, 0);
  return png.LoadFromStream(&file) != FALSE;
}

// Random access to the bytes of an .ico file or stream.
class CIcoSource {
 public:
  virtual ~CIcoSource() = default;
  // FALSE unless all nBytes at nOffset were read.
  virtual bool Read(ULONGLONG nOffset, void* pBuffer, DWORD nBytes) = 0;
  ULONGLONG m_nSize = 0;
};

class CIcoFileSource : public CIcoSource {
 public:
  explicit CIcoFileSource(HANDLE hFile) : m_hFile(hFile) {}
  bool Read(ULONGLONG nOffset, void* pBuffer, DWORD nBytes) override {
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(nOffset);
    DWORD nRead = 0;
    return ::SetFilePointerEx(m_hFile, position, nullptr, FILE_BEGIN) &&
           ::ReadFile(m_hFile, pBuffer, nBytes, &nRead, nullptr) && nRead == nBytes;
  }

 private:
  HANDLE m_hFile;
};

class CIcoStreamSource : public CIcoSource {
 public:
  explicit CIcoStreamSource(IStream* pStream) : m_pStream(pStream) {}
  bool Read(ULONGLONG nOffset, void* pBuffer, DWORD nBytes) override {
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(nOffset);
    ULONG nRead = 0;
    return SUCCEEDED(m_pStream->Seek(position, STREAM_SEEK_SET, nullptr)) &&
           SUCCEEDED(m_pStream->Read(pBuffer, nBytes, &nRead)) && nRead == nBytes;
  }

 private:
  IStream* m_pStream;
};

bool CheckIcoSourcePngs(CIcoSource& source) {
  BYTE header[kDirHeaderBytes];
  if (source.m_nSize < kDirHeaderBytes || !source.Read(0, header, sizeof(header))) return true;
  const WORD nType = ReadWord(header + 2);
  if (ReadWord(header) != 0 || (nType != 1 && nType != 2)) return true;
  const WORD nCount = ReadWord(header + 4);
  const ULONGLONG nDirBytes = static_cast<ULONGLONG>(nCount) * kFileEntryBytes;
  // A directory the data cannot hold is not handed on.
  if (kDirHeaderBytes + nDirBytes > source.m_nSize) return false;
  std::vector<BYTE> directory(static_cast<size_t>(nDirBytes));
  if (nDirBytes && !source.Read(kDirHeaderBytes, directory.data(), static_cast<DWORD>(nDirBytes))) return false;
  IconPngBudget budget;
  std::set<std::pair<DWORD, DWORD>> seen;
  std::vector<BYTE> image;
  for (WORD i = 0; i < nCount; ++i) {
    const BYTE* p = directory.data() + static_cast<size_t>(i) * kFileEntryBytes;
    const DWORD nBytes = ReadDword(p + 8);
    const DWORD nOffset = ReadDword(p + 12);
    if (!seen.insert({nOffset, nBytes}).second) continue;
    BYTE signature[sizeof(DWORD)];
    if (nBytes < sizeof(signature) || nOffset + static_cast<ULONGLONG>(sizeof(signature)) > source.m_nSize ||
        !source.Read(nOffset, signature, sizeof(signature)) || !KTPIsPngImage(signature, sizeof(signature)))
      continue;
    // A PNG image must lie in the data, within one image's bound.
    if (nBytes > kKTPMaxIconImageBytes || static_cast<ULONGLONG>(nOffset) + nBytes > source.m_nSize) return false;
    image.resize(nBytes);
    if (!source.Read(nOffset, image.data(), nBytes) || !CheckIconPngWithin(image.data(), nBytes, budget))
      return false;
  }
  return true;
}

// Memory for a directory or an image that cannot be had refuses the data.
bool CheckIcoSourcePngsSafely(CIcoSource& source) {
  try {
    return CheckIcoSourcePngs(source);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool CheckIconGroupPngs(HMODULE hModule, const BYTE* pGroup, DWORD nSize) {
  if (!pGroup || nSize < kDirHeaderBytes) return false;
  const WORD nCount = ReadWord(pGroup + 4);
  if (kDirHeaderBytes + static_cast<ULONGLONG>(nCount) * kGroupEntryBytes > nSize) return false;
  IconPngBudget budget;
  std::set<WORD> seen;
  for (WORD i = 0; i < nCount; ++i) {
    const WORD nId = ReadWord(pGroup + kDirHeaderBytes + static_cast<size_t>(i) * kGroupEntryBytes + 12);
    if (!seen.insert(nId).second) continue;
    HRSRC hImage = ::FindResourceW(hModule, MAKEINTRESOURCEW(nId), RT_ICON);
    HGLOBAL hData = hImage ? ::LoadResource(hModule, hImage) : nullptr;
    const auto* pBytes = hData ? static_cast<const BYTE*>(::LockResource(hData)) : nullptr;
    const DWORD nBytes = pBytes ? ::SizeofResource(hModule, hImage) : 0;
    if (!KTPIsPngImage(pBytes, nBytes)) continue;
    if (!CheckIconPngWithin(pBytes, nBytes, budget)) return false;
  }
  return true;
}

}  // namespace

BOOL KTPIsPngImage(const BYTE* pData, size_t nSize) {
  // Four bytes, as the system's loaders may look no further: an image that
  // starts like a PNG image is judged as one (and refused unless it is one).
  return pData && nSize >= sizeof(DWORD) && ReadDword(pData) == kPngSignature;
}

BOOL KTPCheckIconPng(const BYTE* pData, DWORD nSize) {
  if (!KTPIsPngImage(pData, nSize)) return FALSE;
  IconPngBudget budget;
  return CheckIconPngWithin(pData, nSize, budget);
}

BOOL KTPCheckIconGroupPngs(HMODULE hModule, const BYTE* pGroup, DWORD nSize) {
  try {
    return CheckIconGroupPngs(hModule, pGroup, nSize);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
}

BOOL KTPCheckIcoFilePngs(HANDLE hFile) {
  LARGE_INTEGER size{}, zero{}, saved{};
  if (!::GetFileSizeEx(hFile, &size) || !::SetFilePointerEx(hFile, zero, &saved, FILE_CURRENT)) return FALSE;
  CIcoFileSource source(hFile);
  source.m_nSize = static_cast<ULONGLONG>(size.QuadPart);
  const bool bSound = CheckIcoSourcePngsSafely(source);
  ::SetFilePointerEx(hFile, saved, nullptr, FILE_BEGIN);
  return bSound;
}

BOOL KTPCheckIcoStreamPngs(IStream* pStream) {
  if (!pStream) return FALSE;
  STATSTG stat{};
  LARGE_INTEGER zero{};
  ULARGE_INTEGER saved{};
  if (FAILED(pStream->Stat(&stat, STATFLAG_NONAME)) || FAILED(pStream->Seek(zero, STREAM_SEEK_CUR, &saved)))
    return FALSE;
  CIcoStreamSource source(pStream);
  source.m_nSize = stat.cbSize.QuadPart;
  const bool bSound = CheckIcoSourcePngsSafely(source);
  LARGE_INTEGER back{};
  back.QuadPart = static_cast<LONGLONG>(saved.QuadPart);
  pStream->Seek(back, STREAM_SEEK_SET, nullptr);
  return bSound;
}

BOOL KTPReadIconGroup(const BYTE* pData, DWORD nSize, std::vector<KTP_ICON_DIRENTRY>& entries) {
  entries.clear();
  if (!pData || nSize < kDirHeaderBytes) return FALSE;
  const WORD nCount = ReadWord(pData + 4);
  if (kDirHeaderBytes + static_cast<ULONGLONG>(nCount) * kGroupEntryBytes > nSize) return FALSE;
  entries.reserve(std::min<size_t>(nCount, kKTPMaxIconEntries));
  for (WORD i = 0; i < nCount; ++i) {
    const BYTE* p = pData + kDirHeaderBytes + static_cast<size_t>(i) * kGroupEntryBytes;
    if (!KeepEntry(entries, {p[0], p[1], p[2], ReadWord(p + 6), ReadDword(p + 8), ReadWord(p + 12)})) break;
  }
  return TRUE;
}

BOOL KTPReadIcoDirectory(HANDLE hFile, ULONGLONG nFileSize, std::vector<KTP_ICON_DIRENTRY>& entries) {
  entries.clear();
  BYTE header[kDirHeaderBytes];
  DWORD nRead = 0;
  if (::SetFilePointer(hFile, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return FALSE;
  if (!::ReadFile(hFile, header, sizeof(header), &nRead, nullptr) || nRead != sizeof(header)) return FALSE;
  const WORD nCount = ReadWord(header + 4);
  if (ReadWord(header + 2) != 1 || nCount == 0) return FALSE;
  // The directory must lie in the file: a count the file cannot hold is a
  // short read, found before the entries are allocated.
  const ULONGLONG nDirBytes = static_cast<ULONGLONG>(nCount) * kFileEntryBytes;
  if (kDirHeaderBytes + nDirBytes > nFileSize) return FALSE;
  std::vector<BYTE> raw(static_cast<size_t>(nDirBytes));
  if (!::ReadFile(hFile, raw.data(), static_cast<DWORD>(nDirBytes), &nRead, nullptr) || nRead != nDirBytes)
    return FALSE;
  entries.reserve(std::min<size_t>(nCount, kKTPMaxIconEntries));
  for (WORD i = 0; i < nCount; ++i) {
    const BYTE* p = raw.data() + static_cast<size_t>(i) * kFileEntryBytes;
    if (!KeepEntry(entries, {p[0], p[1], p[2], ReadWord(p + 6), ReadDword(p + 8), ReadDword(p + 12)})) break;
  }
  return TRUE;
}

BOOL KTPCreateIconImage(const BYTE* pData, DWORD nSize, int cx, int cy, HICON* phIcon, HBITMAP* phBitmap) {
  *phIcon = nullptr;
  *phBitmap = nullptr;
  if (!pData || nSize < sizeof(DWORD)) return FALSE;
  if (KTPIsPngImage(pData, nSize)) {
    // Large icons may be stored as PNG; the system decodes those itself,
    // once the toolkit's own decoder has read them whole.
    if (!KTPCheckIconPng(pData, nSize)) return FALSE;
    *phIcon = ::CreateIconFromResourceEx(const_cast<BYTE*>(pData), nSize, TRUE, 0x30000, cx, cy, 0);
    return *phIcon != nullptr;
  }
  if (nSize < sizeof(BITMAPINFOHEADER)) return FALSE;
  BITMAPINFOHEADER header{};
  std::memcpy(&header, pData, sizeof(header));
  if (!IsSaneIconHeader(header, nSize)) return FALSE;
  if (header.biBitCount != 32) {
    *phIcon = ::CreateIconFromResourceEx(const_cast<BYTE*>(pData), nSize, TRUE, 0x30000, cx, cy, 0);
    return *phIcon != nullptr;
  }
  const LONG nRows = header.biHeight / 2;
  const ULONGLONG nPixelBytes = static_cast<ULONGLONG>(header.biWidth) * static_cast<ULONGLONG>(nRows) * 4;
  BITMAPINFO info{};
  info.bmiHeader = header;
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biHeight = nRows;
  info.bmiHeader.biCompression = BI_RGB;
  info.bmiHeader.biClrUsed = 0;
  info.bmiHeader.biSizeImage = static_cast<DWORD>(nPixelBytes);
  void* pBits = nullptr;
  HDC hDC = ::CreateCompatibleDC(nullptr);
  HBITMAP hBitmap = ::CreateDIBSection(hDC, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
  if (hDC) ::DeleteDC(hDC);
  if (!hBitmap) return FALSE;
  if (!pBits) {
    ::DeleteObject(hBitmap);
    return FALSE;
  }
  std::memcpy(pBits, pData + header.biSize, static_cast<size_t>(nPixelBytes));
  *phBitmap = hBitmap;
  return TRUE;
}
