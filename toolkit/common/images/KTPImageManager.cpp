/*
 * Loads images from resources and files, draws them with per-pixel alpha or a colour key, and
 * measures, scales and inspects icons. Loading recognises PNG data by its first four bytes and
 * otherwise goes by the bitmap header, where 32 bits per pixel is taken to mean alpha; a file that
 * is neither kind goes to the system's picture loader. A bitmap header's claims are compared with
 * the size of the data before the pixels are used. Drawing calls the system blend functions held
 * by the draw helpers when they exist and the Windows version suits, and the software routines
 * otherwise.
 */
#include "toolkit/common/images/KTPImageManager.h"

#include "toolkit/common/core/KTPScopedHandles.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"

#include <commctrl.h>
#include <olectl.h>

#include <cstring>

#include "toolkit/common/images/KTPDibReader.h"
#include "toolkit/common/images/KTPGraphicBitmapPng.h"
#include "toolkit/common/images/KTPIconImage.h"
#include "toolkit/common/core/KTPSingleton.h"
#include "toolkit/common/system/KTPSystemLibrary.h"
#include "toolkit/common/system/KTPSystemVersion.h"

IMPLEMENT_DYNAMIC(CKTPImageManager, CKTPCmdTarget)

namespace {

// The first four bytes of a PNG, 89 50 4E 47, as a little-endian DWORD reads them.
constexpr DWORD kPngSignature = 0x474E5089;
// A bitmap file this large on either side is refused before the system
// loader sees it.
constexpr LONG kMaxBitmapSide = 16384;

bool IsContextRTL(HDC hDC) { return hDC && (::GetLayout(hDC) & LAYOUT_RTL) != 0; }

using CScopedFile = CKTPScopedFile;

// ReadFile reports success at the end of a file even when it delivers fewer bytes than asked, so
// the count is compared as well.
bool ReadAll(HANDLE hFile, void* pData, DWORD nSize) {
  DWORD nRead = 0;
  return ::ReadFile(hFile, pData, nSize, &nRead, nullptr) && nRead == nSize;
}

// Whether the system loader may be handed the file: the header must be
// sane and the file must hold every pixel row the header claims.
bool IsSaneBitmapFile(const BITMAPFILEHEADER& file, const BITMAPINFOHEADER& info, ULONGLONG nFileSize) {
  if (info.biHeight == 0) return false;
  // Widened before the sign is changed: the most negative LONG has no positive counterpart in 32
  // bits.
  const LONGLONG nRows = info.biHeight < 0 ? -static_cast<LONGLONG>(info.biHeight) : info.biHeight;
  if (!KTPIsSaneDibHeader(info, nRows, kMaxBitmapSide)) return false;
  // The colour table lies between the header and the pixels.
  const ULONGLONG nTable = info.biBitCount <= 8 ? (info.biClrUsed ? info.biClrUsed : 1ull << info.biBitCount) * 4
                                                : static_cast<ULONGLONG>(info.biClrUsed) * 4;
  if (sizeof(BITMAPFILEHEADER) + static_cast<ULONGLONG>(info.biSize) + nTable > nFileSize) return false;
  if (info.biCompression != BI_RGB && info.biCompression != BI_BITFIELDS) {
    // Run-length data is bounded by its stated size.
    return file.bfOffBits < nFileSize && info.biSizeImage <= nFileSize - file.bfOffBits;
  }
  const ULONGLONG nStride = KTPDibRowBytes(static_cast<ULONGLONG>(info.biWidth), info.biBitCount);
  // The order of the tests matters. The offset is known to lie within the file before it is
  // subtracted; otherwise the unsigned difference would wrap to a huge number and let the last
  // test pass.
  return file.bfOffBits >= sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) && file.bfOffBits <= nFileSize &&
         nStride * static_cast<ULONGLONG>(nRows) <= nFileSize - file.bfOffBits;
}

// A PNG decoded to straight alpha, premultiplied in place when it has alpha
// (unless the decoder premultiplied it already).
HBITMAP TakePng(CKTPGraphicBitmapPng& png, BOOL* pbAlpha) {
  HBITMAP hBitmap = static_cast<HBITMAP>(png.Detach());
  // Multiplying twice would darken the image: a colour byte of 128 at alpha 128 becomes 64, and a
  // second pass would make it 32. Both callers in this file set m_bPremultiply before they load.
  if (hBitmap && png.m_bAlpha && !png.m_bPremultiply) {
    DIBSECTION section{};
    // GetObjectW fills a whole DIBSECTION only for a DIB section; for a device-dependent bitmap it
    // returns the smaller size of a BITMAP, and there are no bits to reach.
    if (::GetObjectW(hBitmap, sizeof(section), &section) == sizeof(section) && section.dsBm.bmBits) {
      ::GdiFlush();
      const LONGLONG nBytes = static_cast<LONGLONG>(section.dsBm.bmWidthBytes) * section.dsBm.bmHeight;
      CKTPImageManager::PreMultiplyAlphaBitmapBits(static_cast<LPBYTE>(section.dsBm.bmBits), static_cast<UINT>(nBytes));
    }
  }
  if (pbAlpha) *pbAlpha = png.m_bAlpha;
  return hBitmap;
}

}  // namespace

CKTPImageManager::CKTPImageManager() {
  // Many command ids are registered in one manager: more buckets than the
  // map's default before anything is stored.
  m_mapImages.InitHashTable(127, FALSE);
}

CKTPImageManager::~CKTPImageManager() { RemoveAll(); }

// Returns the previous colour, so that a caller can put it back afterwards.
COLORREF CKTPImageManager::SetMaskColor(COLORREF clrMask) {
  const COLORREF clrOld = m_clrMask;
  m_clrMask = clrMask;
  return clrOld;
}

BOOL CKTPImageManager::IsDrawReverted(CDC* pDC) const {
  // Mode 1 answers TRUE even without a DC; mode 2 has to ask the DC and answers FALSE when there
  // is none.
  if (m_nDrawReverted == 1) return TRUE;
  if (m_nDrawReverted == 2) return pDC && IsContextRTL(pDC->m_hDC);
  return FALSE;
}

BOOL CKTPImageManager::AlphaBlend(HDC hDestDC, const RECT& rcDest, HDC hSrcDC, const RECT& rcSrc) const {
  CKTPSystemVersion* pVersion = KTPSystemVersion();
  const auto pfnAlphaBlend = KTPDrawHelpers()->m_pfnAlphaBlend;
  // The software path is taken for a right-to-left DC on Windows 9x, when the system function was
  // not found, and before Windows 2000 when the source does not start at (0, 0) or the destination
  // begins above the DC's top.
  const bool bSoftware = (IsContextRTL(hDestDC) && pVersion->IsWin9x()) || !pfnAlphaBlend ||
                         (!pVersion->IsWin2000OrGreater() && (rcSrc.left != 0 || rcSrc.top != 0 || rcDest.top < 0));
  if (bSoftware) return BlendImages(hDestDC, rcDest, hSrcDC, rcSrc);
  // A constant alpha of 255 adds no fading of its own, so the alpha of the pixels alone decides.
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  return pfnAlphaBlend(hDestDC, rcDest.left, rcDest.top, rcDest.right - rcDest.left, rcDest.bottom - rcDest.top, hSrcDC,
                       rcSrc.left, rcSrc.top, rcSrc.right - rcSrc.left, rcSrc.bottom - rcSrc.top, blend);
}

BOOL CKTPImageManager::TransparentBlt(HDC hDestDC, const RECT& rcDest, HDC hSrcDC, const RECT& rcSrc,
                                      COLORREF clrTransparent) const {
  const auto pfnTransparentBlt = KTPDrawHelpers()->m_pfnTransparentBlt;
  if (pfnTransparentBlt && KTPSystemVersion()->IsWin2000OrGreater())
    return pfnTransparentBlt(hDestDC, rcDest.left, rcDest.top, rcDest.right - rcDest.left, rcDest.bottom - rcDest.top,
                             hSrcDC, rcSrc.left, rcSrc.top, rcSrc.right - rcSrc.left, rcSrc.bottom - rcSrc.top,
                             clrTransparent);
  return TransparentBltEmulation(hDestDC, rcDest, hSrcDC, rcSrc, clrTransparent);
}

void CKTPImageManager::DrawAlphaBitmap(CDC* pDC, HBITMAP hBitmap, int x, int y, int cx, int cy, int xSrc, int ySrc,
                                       int cxSrc, int cySrc) {
  if (!pDC || !pDC->m_hDC || !hBitmap) return;
  // Leaving out both source sizes means drawing without stretching. If just one of them is 0, it
  // is passed on as it is.
  if (cxSrc == 0 && cySrc == 0) {
    cxSrc = cx;
    cySrc = cy;
  }
  HDC hMem = ::CreateCompatibleDC(pDC->m_hDC);
  if (!hMem) return;
  // GDI allows a bitmap in one memory DC at a time, so the caller must not have it selected
  // elsewhere. The old object goes back before the DC is deleted, which leaves the bitmap free
  // again.
  HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
  const RECT rcDest{x, y, x + cx, y + cy};
  const RECT rcSrc{xSrc, ySrc, xSrc + cxSrc, ySrc + cySrc};
  KTPImageManager()->AlphaBlend(pDC->m_hDC, rcDest, hMem, rcSrc);
  ::SelectObject(hMem, hOld);
  ::DeleteDC(hMem);
}

BOOL CKTPImageManager::IsPngResource(HMODULE hModule, LPCWSTR lpszName) {
  HRSRC hRes = ::FindResourceW(hModule, lpszName, L"PNG");
  // The size test comes first because four bytes are copied from the resource below.
  if (!hRes || ::SizeofResource(hModule, hRes) < sizeof(DWORD)) return FALSE;
  HGLOBAL hData = ::LoadResource(hModule, hRes);
  const void* pBytes = hData ? ::LockResource(hData) : nullptr;
  if (!pBytes) return FALSE;
  DWORD dwSignature = 0;
  std::memcpy(&dwSignature, pBytes, sizeof(dwSignature));
  return dwSignature == kPngSignature;
}

HBITMAP CKTPImageManager::LoadBitmapOrPNG(HMODULE hModule, LPCWSTR lpszName, BOOL* pbAlpha) {
  if (pbAlpha) *pbAlpha = FALSE;
  if (IsPngResource(hModule, lpszName)) {
    // A damaged PNG is an error of its own: a bitmap of the same name is
    // not a substitute for it.
    CKTPGraphicBitmapPng png;
    // Must be set before the load: the decoder acts on it, and TakePng reads it to decide whether
    // the pixels still need multiplying.
    png.m_bPremultiply = TRUE;
    if (!png.LoadFromResource(hModule, ::FindResourceW(hModule, lpszName, L"PNG"))) return nullptr;
    return TakePng(png, pbAlpha);
  }
  if (!::FindResourceW(hModule, lpszName, RT_BITMAP)) return nullptr;
  // One shorter than a header is left to the system loader to refuse.
  DWORD nSize = 0;
  BITMAPINFOHEADER header{};
  // The bit depth alone decides. A 32-bit bitmap is reported as alpha whatever its alpha bytes
  // hold.
  const BOOL bAlpha = KTPLockBitmapResource(hModule, lpszName, &nSize, &header) && header.biBitCount == 32;
  if (pbAlpha) *pbAlpha = bAlpha;
  if (bAlpha) return LoadAlphaBitmapResource(hModule, lpszName);
  return static_cast<HBITMAP>(::LoadImageW(hModule, lpszName, IMAGE_BITMAP, 0, 0, LR_DEFAULTSIZE));
}

HBITMAP CKTPImageManager::LoadBitmapOrPNG(LPCWSTR lpszName, BOOL* pbAlpha) {
  return LoadBitmapOrPNG(AfxGetResourceHandle(), lpszName, pbAlpha);
}

HBITMAP CKTPImageManager::LoadAlphaBitmapResource(HMODULE hModule, LPCWSTR lpszName) {
  DWORD nSize = 0;
  BITMAPINFOHEADER header{};
  const BYTE* pBytes = KTPLockBitmapResource(hModule, lpszName, &nSize, &header);
  if (!pBytes) return nullptr;
  if (header.biBitCount != 32 || header.biWidth <= 0 || header.biHeight == 0) return nullptr;
  // The header's claim is checked against the resource in 64 bits: a header
  // that lies would otherwise copy from beyond the resource.
  const ULONGLONG nRows = header.biHeight < 0 ? 0ull - static_cast<LONGLONG>(header.biHeight) : header.biHeight;
  // The width is at most 2^31 - 1 and the rows at most 2^31, so the product stays below 2^64. A 16
  // x 16 image needs 1024 bytes, 1064 with the 40-byte header.
  const ULONGLONG nPixelBytes = static_cast<ULONGLONG>(header.biWidth) * nRows * 4;
  if (nPixelBytes > nSize || sizeof(BITMAPINFOHEADER) + nPixelBytes > nSize) return nullptr;
  return KTPCreateDIBSectionFromPixels(header, pBytes + sizeof(BITMAPINFOHEADER), nPixelBytes);
}

// Tries PNG first, then the system bitmap loader, then the picture loader. A PNG that fails to
// decode or a bitmap with a bad header ends the search with NULL; a bitmap with a good header that
// LoadImageW refuses may still go on to the picture loader.
HBITMAP CKTPImageManager::LoadImageFromFile(LPCWSTR lpszPath, BOOL* pbAlpha) {
  if (!lpszPath) return nullptr;
  BOOL bBitmapFile = FALSE;
  BOOL bAlpha = FALSE;
  BOOL bIconPngsSound = FALSE;
  {
    CScopedFile file(
        ::CreateFileW(lpszPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.Get() == INVALID_HANDLE_VALUE) return nullptr;
    DWORD dwSignature = 0;
    // A file shorter than four bytes fails the read and is simply not a PNG; the checks below then
    // go on with it.
    if (ReadAll(file.Get(), &dwSignature, sizeof(dwSignature)) && dwSignature == kPngSignature) {
      // Decoded from the handle already open: a second open costs a trip
      // to the file system for nothing.
      if (::SetFilePointer(file.Get(), 0, nullptr, FILE_BEGIN) != 0) return nullptr;
      CFile stream(file.Get());
      CKTPGraphicBitmapPng png;
      png.m_bPremultiply = TRUE;
      if (!png.LoadFromStream(&stream)) return nullptr;
      return TakePng(png, pbAlpha);
    }
    LARGE_INTEGER size{};
    ::GetFileSizeEx(file.Get(), &size);
    ::SetFilePointer(file.Get(), 0, nullptr, FILE_BEGIN);
    BITMAPFILEHEADER fileHeader{};
    BITMAPINFOHEADER infoHeader{};
    const bool bHeaders =
        ReadAll(file.Get(), &fileHeader, sizeof(fileHeader)) && ReadAll(file.Get(), &infoHeader, sizeof(infoHeader));
    bAlpha = bHeaders && infoHeader.biBitCount == 32;
    // 0x4D42 is the letters BM. A short read still stores the bytes it got, so a file holding
    // little more than those letters counts as a bitmap here and is refused next because bHeaders
    // is false.
    bBitmapFile = size.QuadPart >= 2 && (fileHeader.bfType == 0x4D42);
    // A file that calls itself a bitmap must be one: the system loader is
    // not handed headers that lie about the data behind them.
    if (bBitmapFile && (!bHeaders || !IsSaneBitmapFile(fileHeader, infoHeader, static_cast<ULONGLONG>(size.QuadPart))))
      return nullptr;
    // The picture loader reads icon files too, and decodes their PNG images
    // itself. (It opens the file without sharing it, so the file is closed
    // before it is handed on.)
    bIconPngsSound = KTPCheckIcoFilePngs(file.Get());
  }
  if (bBitmapFile) {
    // LR_CREATEDIBSECTION keeps the 32-bit pixels, alpha included, as the file has them; without
    // it the loader converts them to a bitmap that suits the display.
    const UINT nFlags = LR_LOADFROMFILE | LR_DEFAULTSIZE | (bAlpha ? LR_CREATEDIBSECTION : 0);
    if (HBITMAP hBitmap = static_cast<HBITMAP>(::LoadImageW(nullptr, lpszPath, IMAGE_BITMAP, 0, 0, nFlags))) {
      if (pbAlpha) *pbAlpha = bAlpha;
      return hBitmap;
    }
  }

  if (!bIconPngsSound) return nullptr;
  IPicture* pPicture = nullptr;
  if (FAILED(::OleLoadPicturePath(const_cast<LPOLESTR>(lpszPath), nullptr, 0, 0, IID_IPicture,
                                  reinterpret_cast<void**>(&pPicture))) ||
      !pPicture)
    return nullptr;
  OLE_XSIZE_HIMETRIC hmWidth = 0;
  OLE_YSIZE_HIMETRIC hmHeight = 0;
  pPicture->get_Width(&hmWidth);
  pPicture->get_Height(&hmHeight);
  HBITMAP hResult = nullptr;
  HDC hScreen = ::GetDC(nullptr);
  HDC hMem = hScreen ? ::CreateCompatibleDC(hScreen) : nullptr;
  if (hMem) {
    // The picture gives its size in hundredths of a millimetre, 2540 to the inch. At 96 dots per
    // inch a width of 2540 becomes 96 pixels and 1270 becomes 48.
    const int cx = ::MulDiv(::GetDeviceCaps(hScreen, LOGPIXELSX), hmWidth, 2540);
    const int cy = ::MulDiv(::GetDeviceCaps(hScreen, LOGPIXELSY), hmHeight, 2540);
    if (cx > 0 && cy > 0 && cx <= kMaxBitmapSide && cy <= kMaxBitmapSide) {
      hResult = Create32BPPDIBSection(hScreen, cx, cy);
      if (hResult) {
        HGDIOBJ hOld = ::SelectObject(hMem, hResult);
        const RECT rc{0, 0, cx, cy};
        // The picture is rendered over the button face colour, so its transparent parts come out
        // in that colour.
        HBRUSH hFace = ::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
        ::FillRect(hMem, &rc, hFace);
        ::DeleteObject(hFace);
        // A picture's vertical axis runs upwards, so the source starts at its far edge and has a
        // negative height; otherwise the image would be upside down.
        pPicture->Render(hMem, 0, 0, cx, cy, 0, hmHeight - 1, hmWidth, -hmHeight, nullptr);
        ::SelectObject(hMem, hOld);
      }
    }
    ::DeleteDC(hMem);
  }
  if (hScreen) ::ReleaseDC(nullptr, hScreen);
  pPicture->Release();
  return hResult;
}

HICON CKTPImageManager::ScaleIcon(HICON hIcon, int nWidth, int nHeight, int nNewWidth) {
  if (!hIcon || nNewWidth == 0 || (nWidth == 0 && nHeight == 0)) return nullptr;
  if (nNewWidth == nWidth) return ::CopyIcon(hIcon);
  if (nWidth == 0) return nullptr;
  // MulDiv multiplies in 64 bits and rounds to the nearest whole number: a 48 x 32 icon scaled to
  // width 24 becomes 16 high. The zero width refused above would make it fail.
  const int nNewHeight = ::MulDiv(nHeight, nNewWidth, nWidth);
  HIMAGELIST hList = ::ImageList_Create(nNewWidth, nNewHeight, ILC_COLOR32 | ILC_MASK, 1, 1);
  if (!hList) return nullptr;
  HICON hResult = nullptr;
  // ImageList_GetIcon makes a new icon that does not depend on the list, so the list can be
  // destroyed before the icon is returned.
  if (::ImageList_ReplaceIcon(hList, -1, hIcon) >= 0) hResult = ::ImageList_GetIcon(hList, 0, ILD_NORMAL);
  ::ImageList_Destroy(hList);
  return hResult;
}

SIZE CKTPImageManager::GetIconExtent(HICON hIcon) {
  SIZE size{0, 0};
  ICONINFO info{};
  if (!hIcon || !::GetIconInfo(hIcon, &info)) return size;
  BITMAP mask{};
  if (info.hbmMask && ::GetObjectW(info.hbmMask, sizeof(mask), &mask)) {
    size.cx = mask.bmWidth;
    // Without a colour bitmap the mask holds two images one above the other: a 16 x 16 monochrome
    // icon has a 16 x 32 mask, and 32 / 2 gives 16.
    size.cy = info.hbmColor ? mask.bmHeight : mask.bmHeight / 2;
  }
  // GetIconInfo makes new bitmaps on each call. They belong to this function and would leak if
  // they were left.
  if (info.hbmMask) ::DeleteObject(info.hbmMask);
  if (info.hbmColor) ::DeleteObject(info.hbmColor);
  return size;
}

BOOL CKTPImageManager::IsAlphaIconsSupported() { return CKTPSystemVersion::GetComCtlVersion() > 0x5FFFF; }

BOOL CKTPImageManager::IsAlphaIconHandle(HICON hIcon) {
  if (!hIcon) return FALSE;
  if (!IsAlphaIconsSupported() && !KTPSystemVersion()->IsWinXPOrGreater()) return FALSE;
  ICONINFO info{};
  if (!::GetIconInfo(hIcon, &info)) return FALSE;
  // The preset -1 asks for the looser test, in which one non-zero alpha byte is enough.
  int nAlpha = -1;
  LPBYTE pBits = nullptr;
  HBITMAP hCopy = info.hbmColor ? PreMultiplyAlphaBitmap(info.hbmColor, &nAlpha, &pBits) : nullptr;
  if (info.hbmMask) ::DeleteObject(info.hbmMask);
  if (info.hbmColor) ::DeleteObject(info.hbmColor);
  if (hCopy) ::DeleteObject(hCopy);
  // pBits is just compared with null, as the copy it came from has already been deleted.
  return nAlpha == 1 && pBits != nullptr;
}

COLORREF CKTPImageManager::GetBitmapPixel(CBitmap* pBitmap, int x, int y) {
  if (!pBitmap || !pBitmap->m_hObject) return CLR_INVALID;
  HDC hMem = ::CreateCompatibleDC(nullptr);
  if (!hMem) return CLR_INVALID;
  HGDIOBJ hOld = ::SelectObject(hMem, pBitmap->m_hObject);
  // GetPixel also answers CLR_INVALID for a point outside the bitmap, so callers see one failure
  // value.
  const COLORREF clr = ::GetPixel(hMem, x, y);
  ::SelectObject(hMem, hOld);
  ::DeleteDC(hMem);
  return clr;
}

CKTPImageManager* CKTPImageManager::FromDispatch(LPDISPATCH pDispatch) {
  if (!pDispatch) return nullptr;
  // The downcast yields null both for an object of another class and for a pointer with no such
  // object behind it, so one test covers the two.
  auto* pManager = DYNAMIC_DOWNCAST(CKTPImageManager, CKTPCmdTarget::FromIUnknown(pDispatch));
  if (!pManager) AfxThrowOleException(E_INVALIDARG);
  return pManager;
}

CKTPImageManager* KTPImageManager() {
  static CKTPSingleton<CKTPImageManager> holder;
  return holder.GetInstance();
}
