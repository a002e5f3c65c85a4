// The archive record of an image-manager icon.
//
// Layout (little-endian; counts are the archive's counts):
//   first value: the raster height, or -65534 for a vector icon; the format
//   number (44 written).
//   Raster: image records for normal, disabled, hot, checked (format > 7) and
//   pressed (format > 16). An image record is two bitmap records, colour
//   then mask; a bitmap record is a header-byte count (0: no bitmap), the
//   BITMAPINFOHEADER with its colour table, a pixel-byte count and the pixels.
//   Vector (format > 42): five records in slot order (normal, hot, checked,
//   pressed, disabled), each a byte count and a markup document; SVG
//   documents and empty slots are written as count 0.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "toolkit/common/images/KTPDibReader.h"
#include "toolkit/common/images/KTPIconImage.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"

namespace {

// A header is a BITMAPINFOHEADER and at most 256 colour-table entries.
constexpr ULONGLONG kMaxHeaderBytes = sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD);
// No archived bitmap takes more pixel memory than this.
constexpr ULONGLONG kMaxPixelBytes = 64ull << 20;
constexpr UINT kSkipChunk = 4096;

[[noreturn]] void ThrowBadRecord() { AfxThrowArchiveException(CArchiveException::genericException); }

void ReadExactly(CArchive& ar, void* pData, ULONGLONG nBytes) {
  auto* p = static_cast<BYTE*>(pData);
  while (nBytes) {
    const UINT nChunk = static_cast<UINT>(std::min<ULONGLONG>(nBytes, 1u << 20));
    if (ar.Read(p, nChunk) != nChunk) AfxThrowArchiveException(CArchiveException::endOfFile);
    p += nChunk;
    nBytes -= nChunk;
  }
}

// Reads and drops bytes a record carries beyond what is kept; a count
// larger than the archive ends in endOfFile, never in an allocation.
void SkipBytes(CArchive& ar, ULONGLONG nBytes) {
  BYTE buffer[kSkipChunk];
  while (nBytes) {
    const UINT nChunk = static_cast<UINT>(std::min<ULONGLONG>(nBytes, kSkipChunk));
    if (ar.Read(buffer, nChunk) != nChunk) AfxThrowArchiveException(CArchiveException::endOfFile);
    nBytes -= nChunk;
  }
}

void WriteBitmap(CArchive& ar, HBITMAP hBitmap) {
  LPVOID pBits = nullptr;
  PBITMAPINFO pInfo = nullptr;
  UINT nBits = 0, nInfo = 0;
  if (!hBitmap || !CKTPImageManager::GetBitmapData(hBitmap, &pBits, &nBits, &pInfo, &nInfo)) {
    ar.WriteCount(0);
    return;
  }
  ar.WriteCount(nInfo);
  ar.Write(pInfo, nInfo);
  ar.WriteCount(nBits);
  ar.Write(pBits, nBits);
  std::free(pInfo);
  std::free(pBits);
}

// One bitmap record; NULL for an empty one. Everything the header claims is
// checked before the bitmap is made: its size against the record's header
// count, its dimensions and depth, and the pixel memory against a cap.
HBITMAP ReadBitmap(CArchive& ar, LPBYTE* ppBits) {
  *ppBits = nullptr;
  const ULONGLONG nHeaderBytes = ar.ReadCount();
  if (nHeaderBytes == 0) return nullptr;
  if (nHeaderBytes < sizeof(BITMAPINFOHEADER) || nHeaderBytes > kMaxHeaderBytes) ThrowBadRecord();
  // Room for the largest colour table whatever the record carried: the
  // system reads the table the header's depth implies.
  alignas(BITMAPINFO) BYTE header[kMaxHeaderBytes] = {};
  ReadExactly(ar, header, nHeaderBytes);
  auto* pInfo = reinterpret_cast<PBITMAPINFO>(header);
  BITMAPINFOHEADER& bih = pInfo->bmiHeader;
  const LONGLONG nRows = bih.biHeight < 0 ? -static_cast<LONGLONG>(bih.biHeight) : bih.biHeight;
  if (bih.biHeight == 0 || !KTPIsSaneDibHeader(bih, nRows, kKTPMaxIconSide)) ThrowBadRecord();
  if (bih.biCompression == BI_BITFIELDS) {
    if ((bih.biBitCount != 16 && bih.biBitCount != 32) || nHeaderBytes < sizeof(BITMAPINFOHEADER) + 3 * sizeof(DWORD))
      ThrowBadRecord();
  } else if (bih.biCompression != BI_RGB) {
    ThrowBadRecord();
  }
  if (bih.biBitCount <= 8) {
    if (bih.biClrUsed > (1u << bih.biBitCount)) ThrowBadRecord();
  } else {
    bih.biClrUsed = 0;
  }
  bih.biSize = sizeof(BITMAPINFOHEADER);
  const ULONGLONG nStride = KTPDibRowBytes(static_cast<ULONGLONG>(bih.biWidth), bih.biBitCount);
  const ULONGLONG nReal = nStride * static_cast<ULONGLONG>(nRows);
  if (nReal > kMaxPixelBytes) ThrowBadRecord();
  const ULONGLONG nPixelBytes = ar.ReadCount();
  if (bih.biSizeImage == 0) bih.biSizeImage = static_cast<DWORD>(std::min<ULONGLONG>(nPixelBytes, 0xFFFFFFFF));
  // The header's image size may lie: no more is copied than the bitmap holds.
  const ULONGLONG nCopy = std::min({nPixelBytes, static_cast<ULONGLONG>(bih.biSizeImage), nReal});
  bih.biSizeImage = static_cast<DWORD>(nReal);
  void* pBits = nullptr;
  HBITMAP hBitmap = ::CreateDIBSection(nullptr, pInfo, DIB_RGB_COLORS, &pBits, nullptr, 0);
  if (!hBitmap || !pBits) {
    if (hBitmap) ::DeleteObject(hBitmap);
    SkipBytes(ar, nPixelBytes);
    return nullptr;
  }
  try {
    ReadExactly(ar, pBits, nCopy);
    SkipBytes(ar, nPixelBytes - nCopy);
  } catch (...) {
    ::DeleteObject(hBitmap);
    throw;
  }
  *ppBits = static_cast<LPBYTE>(pBits);
  return hBitmap;
}

class CScopedBitmap {
 public:
  explicit CScopedBitmap(HBITMAP hBitmap = nullptr) : m_hBitmap(hBitmap) {}
  ~CScopedBitmap() {
    if (m_hBitmap) ::DeleteObject(m_hBitmap);
  }
  CScopedBitmap(const CScopedBitmap&) = delete;
  CScopedBitmap& operator=(const CScopedBitmap&) = delete;
  HBITMAP Get() const { return m_hBitmap; }
  HBITMAP Release() {
    HBITMAP hBitmap = m_hBitmap;
    m_hBitmap = nullptr;
    return hBitmap;
  }

 private:
  HBITMAP m_hBitmap;
};

}  // namespace

void CKTPImageManagerIcon::SerializeImage(CArchive& ar, CKTPImageManagerIconHandle& handle, int nFormat) {
  if (ar.IsStoring()) {
    CKTPImageManagerIconHandle temp;
    temp.CopyHandle(handle);
    if (temp.GetBitmap() && !temp.GetBits()) temp.PreMultiply();
    if (temp.IsEmpty()) {
      ar.WriteCount(0);
      ar.WriteCount(0);
    } else if (temp.GetBitmap()) {
      WriteBitmap(ar, temp.GetBitmap());
      ar.WriteCount(0);
    } else {
      ICONINFO info{};
      if (::GetIconInfo(temp.GetIcon(), &info)) {
        WriteBitmap(ar, info.hbmColor);
        WriteBitmap(ar, info.hbmMask);
        if (info.hbmColor) ::DeleteObject(info.hbmColor);
        if (info.hbmMask) ::DeleteObject(info.hbmMask);
      } else {
        ar.WriteCount(0);
        ar.WriteCount(0);
      }
    }
    return;
  }
  LPBYTE pColorBits = nullptr, pMaskBits = nullptr;
  CScopedBitmap color(ReadBitmap(ar, &pColorBits));
  CScopedBitmap mask(ReadBitmap(ar, &pMaskBits));
  CKTPImageManagerIconHandle result;
  if (color.Get() && mask.Get()) {
    BITMAP bm{};
    ::GetObjectW(color.Get(), sizeof(bm), &bm);
    HIMAGELIST hList =
        ::ImageList_Create(bm.bmWidth, bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight, ILC_COLOR24 | ILC_MASK, 0, 1);
    if (hList) {
      if (::ImageList_Add(hList, color.Get(), mask.Get()) >= 0) {
        if (HICON hIcon = ::ImageList_GetIcon(hList, 0, ILD_NORMAL)) result.SetIcon(hIcon, FALSE);
      }
      ::ImageList_Destroy(hList);
    }
  } else if (color.Get()) {
    if (nFormat > 24)
      result.SetAlphaBitmap(color.Release(), pColorBits);
    else
      result.SetBitmap(color.Release(), FALSE);
  }
  handle.CopyHandle(result);
}

void CKTPImageManagerIcon::SerializeVectorImage(CArchive& ar, int nSlot) {
  CKTPImageManagerVectorImageHandle& slot = m_vectorImages[nSlot];
  if (ar.IsStoring()) {
    const BYTE* pData = nullptr;
    DWORD nSize = 0;
    if (slot.GetMarkupBytes(&pData, &nSize)) {
      ar.WriteCount(nSize);
      ar.Write(pData, nSize);
    } else {
      ar.WriteCount(0);
    }
    return;
  }
  slot.Clear();
  const ULONGLONG nBytes = ar.ReadCount();
  if (nBytes == 0) return;
  HGLOBAL hMemory = nBytes <= CKTPImageManagerVectorImageHandle::kMaxDocumentBytes
                        ? ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(nBytes))
                        : nullptr;
  if (!hMemory) {
    SkipBytes(ar, nBytes);
    return;
  }
  void* pData = ::GlobalLock(hMemory);
  try {
    if (!pData) ThrowBadRecord();
    ReadExactly(ar, pData, nBytes);
  } catch (...) {
    if (pData) ::GlobalUnlock(hMemory);
    ::GlobalFree(hMemory);
    throw;
  }
  ::GlobalUnlock(hMemory);
  slot = CKTPImageManagerVectorImageHandle::LoadMarkup(hMemory, GetMarkupContext());
}

void CKTPImageManagerIcon::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<int>(m_nKind == kindVector ? kVectorMarker : m_nHeight);
    ar << static_cast<int>(kArchiveFormat);
    if (m_nKind == kindVector) {
      for (int i = 0; i < vectorCount; ++i) SerializeVectorImage(ar, i);
      return;
    }
    SerializeImage(ar, m_hIcons[iconNormal], kArchiveFormat);
    SerializeImage(ar, m_hIcons[iconDisabled], kArchiveFormat);
    SerializeImage(ar, m_hIcons[iconHot], kArchiveFormat);
    SerializeImage(ar, m_hIcons[iconChecked], kArchiveFormat);
    SerializeImage(ar, m_hIcons[iconPressed], kArchiveFormat);
    return;
  }
  int nFirst = 0, nFormat = 0;
  ar >> nFirst >> nFormat;
  const bool bVector = nFormat > 42 && nFirst == kVectorMarker;
  // A raster height is a size: a negative or absurd one is not an icon.
  if (!bVector && (nFirst < 0 || nFirst > kKTPMaxIconSide)) ThrowBadRecord();
  const int nKind = bVector ? kindVector : kindRaster;
  m_nHeight = bVector ? 0 : nFirst;
  if (nKind != m_nKind) {
    Clear(FALSE);
    if (bVector) {
      m_nWidth = m_nHeight = 0;
    } else {
      m_nWidth = m_nHeight;
    }
    m_nKind = nKind;
  }
  if (bVector) {
    for (int i = 0; i < vectorCount; ++i) SerializeVectorImage(ar, i);
    return;
  }
  ClearDerived();
  SerializeImage(ar, m_hIcons[iconNormal], nFormat);
  SerializeImage(ar, m_hIcons[iconDisabled], nFormat);
  SerializeImage(ar, m_hIcons[iconHot], nFormat);
  if (nFormat > 7) SerializeImage(ar, m_hIcons[iconChecked], nFormat);
  if (nFormat > 16) SerializeImage(ar, m_hIcons[iconPressed], nFormat);
}
