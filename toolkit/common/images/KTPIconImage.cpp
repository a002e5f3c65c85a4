#include "toolkit/common/images/KTPIconImage.h"

#include <algorithm>
#include <cstring>

#include "toolkit/common/images/KTPDibReader.h"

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

}  // namespace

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
  if (ReadDword(pData) == kPngSignature) {
    // Large icons may be stored as PNG; the system decodes those itself.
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
