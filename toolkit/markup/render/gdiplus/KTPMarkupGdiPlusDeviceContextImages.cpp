// Pictures on the GDI+ back end: images drawn with attributes (opacity and
// the mask colour), image-manager icons converted to GDI+ bitmaps with their
// alpha kept, and vector icons rendered into a bitmap first.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/parallel/ParallelFor.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/common/images/KTPImageManagerImageList.h"
#include "toolkit/common/images/KTPImageManagerResource.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/render/system/KTPMarkupGdiPlusApi.h"
#include "toolkit/markup/render/system/KTPMarkupSystemBounds.h"
#include "toolkit/markup/render/gdiplus/KTPMarkupGdiPlusDeviceContext.h"
#include "toolkit/markup/render/images/KTPMarkupGdiPlusImage.h"
#include "toolkit/markup/render/system/KTPMarkupGdiPlusScoped.h"
#include "toolkit/markup/render/system/KTPMarkupGdiScoped.h"
#include "toolkit/markup/render/gdiplus/KTPMarkupTransformationMatrix.h"

namespace {

// The most pixels a vector icon is rendered with; a larger rectangle gets a
// smaller raster, stretched.
constexpr LONGLONG kMaxVectorPixels = 1 << 24;

// A buffer from the process heap, freed at the end of its scope.
class CHeapBuffer {
 public:
  // The block is not zeroed and may be NULL when memory runs out, so callers test Get() before use
  // and fill the bytes themselves.
  explicit CHeapBuffer(SIZE_T cb) : m_p(static_cast<BYTE*>(::HeapAlloc(::GetProcessHeap(), 0, cb))) {}
  ~CHeapBuffer() {
    if (m_p) ::HeapFree(::GetProcessHeap(), 0, m_p);
  }
  // A copy would free the same block a second time, so copying is ruled out.
  CHeapBuffer(const CHeapBuffer&) = delete;
  CHeapBuffer& operator=(const CHeapBuffer&) = delete;
  BYTE* Get() const { return m_p; }

 private:
  BYTE* m_p;
};

// The colour and mask bitmaps GetIconInfo hands out, deleted at the end.
struct CIconBitmaps {
  // Declared before bRead on purpose: members are set in this order, so info is zeroed first and
  // GetIconInfo then fills it. The other way round, the zeroing would wipe the handles and leak
  // both bitmaps. The zeros also let the destructor run after a failed read.
  ICONINFO info = {};
  BOOL bRead = FALSE;
  explicit CIconBitmaps(HICON hIcon) : bRead(hIcon && ::GetIconInfo(hIcon, &info)) {}
  ~CIconBitmaps() {
    if (info.hbmColor) ::DeleteObject(info.hbmColor);
    if (info.hbmMask) ::DeleteObject(info.hbmMask);
  }
  CIconBitmaps(const CIconBitmaps&) = delete;
  CIconBitmaps& operator=(const CIconBitmaps&) = delete;
};

// GetDIBits needs a device context even when only the bits of a bitmap are wanted; this lends the
// screen's and gives it back at the end of the scope.
class CScreenDC {
 public:
  CScreenDC() : m_hDC(::GetDC(nullptr)) {}
  ~CScreenDC() {
    if (m_hDC) ::ReleaseDC(nullptr, m_hDC);
  }
  CScreenDC(const CScreenDC&) = delete;
  CScreenDC& operator=(const CScreenDC&) = delete;
  HDC Get() const { return m_hDC; }

 private:
  HDC m_hDC;
};

// Describes the pixel layout that the GetDIBits calls here ask for: 32 bits per pixel in the order
// blue, green, red, fourth byte, whatever the bitmap's own depth. At 4 bytes a pixel, rows need no
// padding, so a row 3 pixels wide is exactly 12 bytes and row y starts at y * cx * 4.
BITMAPINFO TopDownInfo(LONG cx, LONG cy) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = cx;
  // A negative height asks for the top row first. With a positive one the rows would arrive
  // bottom-up and the icons would be drawn upside down.
  info.bmiHeader.biHeight = -cy;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

// Rows of a loop handed to the platform's workers a few at a time.
constexpr INT_PTR kRowGrain = 16;

}  // namespace

// ---- images with attributes --------------------------------------------------------

void CKTPMarkupGdiPlusDeviceContext::DrawImageWithAttributes(Gdiplus::GpImage* pImage, const RECT& rc, UINT cxSource,
                                                             UINT cySource, CKTPMarkupContext* pMarkupContext) {
  if (!pImage) return;
  // A picture stretched far past the clip box goes to GDI+ as the part of
  // it that can show.
  const RECT rcPlaced = Placed(rc);
  // Position as x, y and size as width, height. The subtraction is done in doubles because right
  // minus left of an extreme rectangle can overflow a LONG.
  double destination[] = {static_cast<double>(rcPlaced.left), static_cast<double>(rcPlaced.top),
                          static_cast<double>(rc.right) - rc.left, static_cast<double>(rc.bottom) - rc.top};
  double source[] = {0.0, 0.0, static_cast<double>(cxSource), static_cast<double>(cySource)};
  // Both arrays are passed to be changed together, so that the part of the picture read still
  // matches the part of the rectangle painted. The draw below must use them and not rc or the
  // source size.
  if (!Bounds().CutPicture(destination, source)) return;
  Gdiplus::GpImageAttributes* pRawAttributes = nullptr;
  // Failing here does not stop the drawing: the pointer stays NULL and the picture is drawn
  // without opacity or mask colour.
  if (m_pFunctions->GdipCreateImageAttributes(&pRawAttributes) != Gdiplus::Ok) pRawAttributes = nullptr;
  CKTPMarkupGdiPlusPtr<Gdiplus::GpImageAttributes> pAttributes(pRawAttributes,
                                                               m_pFunctions->GdipDisposeImageAttributes);
  if (pAttributes) {
    // The value -1 stands for no mask colour, and a missing markup context counts the same.
    const COLORREF clrMask = pMarkupContext ? pMarkupContext->GetMaskColor() : static_cast<COLORREF>(-1);
    UINT nFlags = 0;
    // A picture that carries alpha already says what is transparent, so the key is left off. It is
    // also left off when the flags cannot be read.
    if (clrMask != static_cast<COLORREF>(-1) && m_pFunctions->GdipGetImageFlags(pImage, &nFlags) == Gdiplus::Ok &&
        (nFlags & (Gdiplus::ImageFlagsHasAlpha | Gdiplus::ImageFlagsHasTranslucent)) == 0) {
      // COLORREF keeps red in the lowest byte, ARGB keeps blue there, so the bytes are swapped:
      // RGB(255, 0, 128) is 0x008000FF as a COLORREF and becomes 0x00FF0080. Passing this as both
      // the low and the high key makes just that one colour transparent, with no tolerance.
      const Gdiplus::ARGB key = (static_cast<Gdiplus::ARGB>(GetRValue(clrMask)) << 16) |
                                (static_cast<Gdiplus::ARGB>(GetGValue(clrMask)) << 8) | GetBValue(clrMask);
      m_pFunctions->GdipSetImageAttributesColorKeys(pAttributes.Get(), Gdiplus::ColorAdjustTypeBitmap, TRUE, key, key);
    }
    Gdiplus::ColorMatrix matrix = {};
    // Starts from the identity matrix, which leaves colours as they are. Only the alpha factor is
    // then changed: with an opacity of 0.5, a pixel of alpha 200 is drawn with alpha 100.
    for (int i = 0; i < 5; ++i) matrix.m[i][i] = 1.0f;
    // A value that is no number differs from itself and becomes 0, drawing the picture fully
    // transparent; clamp alone would let it through into the matrix.
    matrix.m[3][3] = static_cast<Gdiplus::REAL>(std::clamp(m_dOpacity == m_dOpacity ? m_dOpacity : 0.0, 0.0, 1.0));
    m_pFunctions->GdipSetImageAttributesColorMatrix(pAttributes.Get(), Gdiplus::ColorAdjustTypeBitmap, TRUE, &matrix,
                                                    nullptr, Gdiplus::ColorMatrixFlagsDefault);
  }
  const auto real = [](double d) { return static_cast<Gdiplus::REAL>(d); };
  m_pFunctions->GdipDrawImageRectRect(m_pGraphics, pImage, real(destination[0]), real(destination[1]),
                                      real(destination[2]), real(destination[3]), real(source[0]), real(source[1]),
                                      real(source[2]), real(source[3]), Gdiplus::UnitPixel, pAttributes.Get(), nullptr,
                                      nullptr);
}

void CKTPMarkupGdiPlusDeviceContext::DrawImage(CKTPMarkupDeviceDependentImage* pImage, RECT rc) {
  auto* pGdiPlusImage = DYNAMIC_DOWNCAST(CKTPMarkupGdiPlusImage, pImage);
  // Stops for NULL as well as for an image of another class.
  if (!pGdiPlusImage) return;
  // A markup picture drawing itself, directly or through others, stops at
  // the nesting bound.
  const CKTPMarkupImageNesting nesting;
  if (!nesting.IsAllowed()) return;
  // The GDI+ picture comes first; the icon is looked at only when there is none.
  if (Gdiplus::GpImage* pPicture = pGdiPlusImage->GetGdiPlusImage()) {
    const SIZE sz = pGdiPlusImage->GetImageSize();
    DrawImageWithAttributes(pPicture, rc, static_cast<UINT>(sz.cx), static_cast<UINT>(sz.cy),
                            pGdiPlusImage->GetMarkupContext());
    return;
  }
  CKTPImageManagerIcon* pIcon = pGdiPlusImage->GetIcon();
  if (!pIcon) return;
  // DrawIcon would also send a vector icon on, but with a NULL image; calling DrawVectorIcon here
  // keeps the image with it.
  if (pIcon->GetKind() == CKTPImageManagerIcon::kindVector)
    DrawVectorIcon(pIcon, rc, pGdiPlusImage);
  else
    DrawIcon(pIcon, rc);
}

// ---- icons --------------------------------------------------------------------------

Gdiplus::GpStatus CKTPMarkupGdiPlusDeviceContext::GdipCreateBitmapFromHICON_Fixed(HICON hIcon,
                                                                                  Gdiplus::GpBitmap** ppBitmap) {
  if (!ppBitmap) return Gdiplus::InvalidParameter;
  *ppBitmap = nullptr;
  // Owns the two bitmaps GetIconInfo created, so each return below frees them. The icon itself
  // stays the caller's.
  CIconBitmaps bitmaps(hIcon);
  if (!bitmaps.bRead) return Gdiplus::InvalidParameter;
  const HBITMAP hColor = bitmaps.info.hbmColor;
  const HBITMAP hMask = bitmaps.info.hbmMask;
  BITMAP bm = {};
  // A black and white icon has no colour bitmap, so its size is taken from the mask.
  if (!::GetObjectW(hColor ? hColor : hMask, sizeof(bm), &bm)) return Gdiplus::GenericError;
  const LONG cx = bm.bmWidth;
  LONG cy = bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight;
  // Without a colour bitmap the mask is twice the icon's height, with two halves stacked: a mask
  // of 32 by 64 is an icon of 32 by 32.
  if (!hColor) cy /= 2;
  if (cx <= 0 || cy <= 0) return Gdiplus::InvalidParameter;
  // The icon's own header gives the size: no icon is this large, and the
  // buffers below are sized from it.
  if (cx > kMaxIconSide || cy > kMaxIconSide) return Gdiplus::OutOfMemory;
  const SIZE_T cbRow = static_cast<SIZE_T>(cx) * 4;
  // A mask without a colour bitmap holds both halves.
  const LONG cyRead = hColor ? cy : 2 * cy;
  // The size limit above bounds this: at worst 4096 * 4 bytes by 8192 rows, which is 128 MB.
  CHeapBuffer buffer(cbRow * static_cast<SIZE_T>(cyRead));
  // Without a colour bitmap this buffer is not read or written; the extra 4 bytes keep the request
  // above zero.
  CHeapBuffer maskBuffer(cbRow * static_cast<SIZE_T>(hColor ? cy : 0) + 4);
  if (!buffer.Get() || !maskBuffer.Get()) return Gdiplus::OutOfMemory;

  Gdiplus::GpBitmap* pRawBitmap = nullptr;
  if (m_pFunctions->GdipCreateBitmapFromScan0(cx, cy, 0, PixelFormat32bppPARGB, nullptr, &pRawBitmap) != Gdiplus::Ok ||
      !pRawBitmap)
    return Gdiplus::OutOfMemory;
  // Disposes of the bitmap on each failure below. Detach gives it up at the end, when it becomes
  // the caller's.
  CKTPMarkupGdiPlusPtr<Gdiplus::GpImage> pBitmap(pRawBitmap, m_pFunctions->GdipDisposeImage);
  const Gdiplus::Rect whole(0, 0, cx, cy);
  Gdiplus::BitmapData locked = {};
  // From here until the unlock, a failure must unlock the bits before returning, as the two below
  // do.
  if (m_pFunctions->GdipBitmapLockBits(pRawBitmap, &whole, Gdiplus::ImageLockModeWrite, PixelFormat32bppPARGB,
                                       &locked) != Gdiplus::Ok)
    return Gdiplus::GenericError;

  CScreenDC screen;
  // Rows top-down. With a colour bitmap: colours from it, the mask from the
  // mask. Without: the mask's upper half is the mask, its lower the colours.
  const BYTE* pColors = buffer.Get();
  const BYTE* pMask = nullptr;
  BOOL bAlpha = FALSE;
  if (hColor) {
    BITMAPINFO info = TopDownInfo(cx, cy);
    // GetDIBits answers with the number of rows it read; fewer than asked is a failure, since the
    // rest of the buffer would be uninitialised memory.
    if (::GetDIBits(screen.Get(), hColor, 0, static_cast<UINT>(cy), buffer.Get(), &info, DIB_RGB_COLORS) != cy) {
      m_pFunctions->GdipBitmapUnlockBits(pRawBitmap, &locked);
      return Gdiplus::GenericError;
    }
    // The fourth byte means alpha only in a 32-bit icon, and one that is not zero is enough. When
    // all are zero, the icon is taken to have no alpha and its mask decides; reading those zeros
    // as alpha would make it invisible.
    if (bm.bmBitsPixel == 32)
      for (SIZE_T i = 3; i < cbRow * static_cast<SIZE_T>(cy) && !bAlpha; i += 4) bAlpha = buffer.Get()[i] != 0;
    if (!bAlpha) {
      BITMAPINFO maskInfo = TopDownInfo(cx, cy);
      // A mask that cannot be read is not fatal: pMask stays NULL and the whole icon is drawn
      // opaque.
      if (::GetDIBits(screen.Get(), hMask, 0, static_cast<UINT>(cy), maskBuffer.Get(), &maskInfo, DIB_RGB_COLORS) == cy)
        pMask = maskBuffer.Get();
    }
  } else {
    BITMAPINFO info = TopDownInfo(cx, cyRead);
    if (::GetDIBits(screen.Get(), hMask, 0, static_cast<UINT>(cyRead), buffer.Get(), &info, DIB_RGB_COLORS) != cyRead) {
      m_pFunctions->GdipBitmapUnlockBits(pRawBitmap, &locked);
      return Gdiplus::GenericError;
    }
    pMask = buffer.Get();
    // The colours begin right after the mask's rows: for an icon of 32 by 32, at 32 * 128 = 4096
    // bytes.
    pColors = buffer.Get() + cbRow * static_cast<SIZE_T>(cy);
  }

  BYTE* pTarget = static_cast<BYTE*>(locked.Scan0);
  const INT nStride = locked.Stride;
  // Each call writes only its own row and reads buffers that no longer change, so rows may run at
  // once without locks. All must be finished before the bits are unlocked.
  platform::ParallelFor(
      0, cy,
      [&](INT_PTR y) {
        const BYTE* pSource = pColors + cbRow * static_cast<SIZE_T>(y);
        // The mask was read as 32 bits per pixel, so one DWORD is one pixel. The test below leaves
        // out the top byte, which carries no colour.
        const DWORD* pMaskRow = pMask ? reinterpret_cast<const DWORD*>(pMask + cbRow * static_cast<SIZE_T>(y)) : nullptr;
        BYTE* pRow = pTarget + static_cast<INT_PTR>(nStride) * y;
        for (LONG x = 0; x < cx; ++x) {
          const BYTE* s = pSource + 4 * x;
          BYTE* d = pRow + 4 * x;
          if (bAlpha) {
            // An icon's colours are straight alpha; the bitmap's premultiplied.
            const unsigned a = s[3];
            // Adding 127 rounds to the nearest value: 201 at alpha 128 is 100.89 and gives 101,
            // where plain division would give 100. Alpha 255 leaves the colour unchanged and alpha
            // 0 gives zero.
            d[0] = static_cast<BYTE>((s[0] * a + 127) / 255);
            d[1] = static_cast<BYTE>((s[1] * a + 127) / 255);
            d[2] = static_cast<BYTE>((s[2] * a + 127) / 255);
            d[3] = static_cast<BYTE>(a);
          } else if (pMaskRow && (pMaskRow[x] & 0xFFFFFF) != 0) {
            *reinterpret_cast<DWORD*>(d) = 0;
          } else {
            // At full alpha, premultiplied and straight colours are the same, so they are copied
            // as they are.
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
            d[3] = 0xFF;
          }
        }
      },
      kRowGrain);
  m_pFunctions->GdipBitmapUnlockBits(pRawBitmap, &locked);
  *ppBitmap = static_cast<Gdiplus::GpBitmap*>(pBitmap.Detach());
  return Gdiplus::Ok;
}

namespace {

// A 32-bit bitmap (premultiplied, as the image manager keeps its alpha
// bitmaps), or the part of a shared strip the slot names, as a new GDI+
// bitmap; NULL when it cannot be read or is larger than an icon can be.
Gdiplus::GpBitmap* BitmapFromDib(const KTPMarkupGdiPlusFunctions& functions, HBITMAP hBitmap, const RECT* pPart,
                                 BOOL bAlpha) {
  BITMAP bm = {};
  if (!hBitmap || !::GetObjectW(hBitmap, sizeof(bm), &bm) || bm.bmWidth <= 0 || bm.bmHeight == 0) return nullptr;
  const LONG cxAll = bm.bmWidth, cyAll = bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight;
  RECT rcPart = {0, 0, cxAll, cyAll};
  // A slot reaching past the bitmap is cut to it, so the row copies below stay inside the buffer;
  // one wholly outside gives no picture.
  if (pPart && !::IntersectRect(&rcPart, pPart, &rcPart)) return nullptr;
  const LONG cx = rcPart.right - rcPart.left, cy = rcPart.bottom - rcPart.top;
  if (cx > CKTPMarkupGdiPlusDeviceContext::kMaxIconSide || cy > CKTPMarkupGdiPlusDeviceContext::kMaxIconSide)
    return nullptr;
  // Strips hold many icons side by side; one that is absurdly large is not read.
  if (static_cast<ULONGLONG>(cxAll) * cyAll > (1ull << 26)) return nullptr;
  const SIZE_T cbRow = static_cast<SIZE_T>(cxAll) * 4;
  // The whole strip is read even for one icon. The check above holds it to 2^26 pixels, or 256 MB.
  CHeapBuffer buffer(cbRow * static_cast<SIZE_T>(cyAll));
  if (!buffer.Get()) return nullptr;
  {
    CScreenDC screen;
    BITMAPINFO info = TopDownInfo(cxAll, cyAll);
    if (::GetDIBits(screen.Get(), hBitmap, 0, static_cast<UINT>(cyAll), buffer.Get(), &info, DIB_RGB_COLORS) != cyAll)
      return nullptr;
  }
  Gdiplus::GpBitmap* pBitmap = nullptr;
  if (functions.GdipCreateBitmapFromScan0(cx, cy, 0, PixelFormat32bppPARGB, nullptr, &pBitmap) != Gdiplus::Ok ||
      !pBitmap)
    return nullptr;
  const Gdiplus::Rect whole(0, 0, cx, cy);
  Gdiplus::BitmapData locked = {};
  if (functions.GdipBitmapLockBits(pBitmap, &whole, Gdiplus::ImageLockModeWrite, PixelFormat32bppPARGB, &locked) !=
      Gdiplus::Ok) {
    // No scoped owner holds the bitmap in this function, so it is disposed of by hand.
    functions.GdipDisposeImage(pBitmap);
    return nullptr;
  }
  for (LONG y = 0; y < cy; ++y) {
    // Rows are as wide as the strip, not the part. In a strip 64 pixels wide, row 2 of a part at
    // left 16, top 0 starts at 2 * 256 + 64 = 576 bytes.
    const BYTE* pSource = buffer.Get() + cbRow * static_cast<SIZE_T>(rcPart.top + y) + 4 * static_cast<SIZE_T>(rcPart.left);
    BYTE* pRow = static_cast<BYTE*>(locked.Scan0) + static_cast<INT_PTR>(locked.Stride) * y;
    std::memcpy(pRow, pSource, static_cast<size_t>(cx) * 4);
    // The fourth byte of a bitmap without alpha may well be zero, which would make the pixel
    // transparent, so it is set to opaque.
    if (!bAlpha)
      for (LONG x = 0; x < cx; ++x) pRow[4 * x + 3] = 0xFF;
  }
  functions.GdipBitmapUnlockBits(pBitmap, &locked);
  return pBitmap;
}

}  // namespace

void CKTPMarkupGdiPlusDeviceContext::DrawIcon(CKTPImageManagerIcon* pIcon, RECT rc) {
  if (!pIcon) return;
  if (pIcon->GetKind() == CKTPImageManagerIcon::kindVector) {
    DrawVectorIcon(pIcon, rc, nullptr);
    return;
  }
  Gdiplus::GpBitmap* pRawBitmap = nullptr;
  if (CKTPImageManagerImageList* pList = pIcon->GetImageList()) {
    // The list is indexed from its base command: ID 105 in a list based at 100 is picture 5.
    const int nIndex = static_cast<int>(pIcon->GetID() - pList->m_nBaseCommand);
    // The icon handed out here is destroyed after the conversion. When there is none, the list's
    // bitmap is used instead, its alpha taken as it stands.
    if (HICON hListIcon = pList->GetIcon(nIndex)) {
      GdipCreateBitmapFromHICON_Fixed(hListIcon, &pRawBitmap);
      ::DestroyIcon(hListIcon);
    } else {
      pRawBitmap = BitmapFromDib(*m_pFunctions, pList->GetBitmap(nIndex), nullptr, TRUE);
    }
  } else {
    CKTPImageManagerIconHandle& handle = pIcon->GetIcon();
    if (handle.IsEmpty()) return;
    // The slot is asked for first because its bitmap is a strip shared with other icons; taken as
    // a plain bitmap, the whole strip would be drawn.
    if (const KTP_IMAGERESOURCE_INFO* pSlot = handle.GetSlot())
      pRawBitmap = BitmapFromDib(*m_pFunctions, handle.GetBitmap(), &pSlot->rc, pSlot->bAlpha);
    else if (handle.GetBitmap())
      pRawBitmap = BitmapFromDib(*m_pFunctions, handle.GetBitmap(), nullptr, TRUE);
    else if (handle.GetIcon())
      GdipCreateBitmapFromHICON_Fixed(handle.GetIcon(), &pRawBitmap);
  }
  if (!pRawBitmap) return;
  CKTPMarkupGdiPlusPtr<Gdiplus::GpImage> pBitmap(pRawBitmap, m_pFunctions->GdipDisposeImage);
  // The size is read back from the bitmap, so the source covers the whole picture whichever way it
  // was made.
  UINT cx = 0, cy = 0;
  m_pFunctions->GdipGetImageWidth(pRawBitmap, &cx);
  m_pFunctions->GdipGetImageHeight(pRawBitmap, &cy);
  DrawImageWithAttributes(pRawBitmap, rc, cx, cy, nullptr);
}

void CKTPMarkupGdiPlusDeviceContext::DrawVectorIcon(CKTPImageManagerIcon* pIcon, RECT rc,
                                                    CKTPMarkupDeviceDependentImage* pImage) {
  (void)pImage;  // its markup context keys the mask colour once images carry one
  if (!pIcon || pIcon->GetKind() != CKTPImageManagerIcon::kindVector) return;
  // The icon may draw through a drawing context of its own; the world
  // transform in force here is put back afterwards whatever it does.
  std::unique_ptr<CKTPMarkupTransformationMatrix> pSaved(GetTransformationMatrix());
  // An empty or inverted rectangle still gets a raster of at least one pixel. The 64-bit type
  // keeps the differences and their product from overflowing.
  LONGLONG cx = std::max<LONGLONG>(1, static_cast<LONGLONG>(rc.right) - rc.left);
  LONGLONG cy = std::max<LONGLONG>(1, static_cast<LONGLONG>(rc.bottom) - rc.top);
  if (cx * cy > kMaxVectorPixels) {
    // The square root spreads the reduction over both sides and keeps the proportions: 8192 by
    // 8192 is four times the limit, so the scale is 0.5 and the raster 4096 by 4096.
    const double dScale = std::sqrt(static_cast<double>(kMaxVectorPixels) / (static_cast<double>(cx) * cy));
    cx = std::max<LONGLONG>(1, static_cast<LONGLONG>(cx * dScale));
    cy = std::max<LONGLONG>(1, static_cast<LONGLONG>(cy * dScale));
  }
  Gdiplus::GpBitmap* pRawBitmap = nullptr;
  // The toolkit renders vector icons premultiplied.
  if (m_pFunctions->GdipCreateBitmapFromScan0(static_cast<INT>(cx), static_cast<INT>(cy), 0, PixelFormat32bppPARGB,
                                              nullptr, &pRawBitmap) != Gdiplus::Ok ||
      !pRawBitmap)
    return;
  CKTPMarkupGdiPlusPtr<Gdiplus::GpImage> pBitmap(pRawBitmap, m_pFunctions->GdipDisposeImage);
  if (pIcon->IsSvgVectorIcon()) {
    const Gdiplus::Rect whole(0, 0, static_cast<INT>(cx), static_cast<INT>(cy));
    Gdiplus::BitmapData locked = {};
    if (m_pFunctions->GdipBitmapLockBits(pRawBitmap, &whole, Gdiplus::ImageLockModeWrite, PixelFormat32bppPARGB,
                                         &locked) != Gdiplus::Ok)
      return;
    // The icon is given one block of cx * cy * 4 bytes and no stride, so its pixels are copied
    // only when the locked rows follow each other without padding.
    if (locked.Stride == static_cast<INT>(cx * 4))
      pIcon->CopyVectorBits(static_cast<BYTE*>(locked.Scan0), static_cast<SIZE_T>(cx * cy * 4), 0, 0,
                            static_cast<int>(cx), static_cast<int>(cy));
    m_pFunctions->GdipBitmapUnlockBits(pRawBitmap, &locked);
  } else {
    Gdiplus::GpGraphics* pRawGraphics = nullptr;
    if (m_pFunctions->GdipGetImageGraphicsContext(pRawBitmap, &pRawGraphics) != Gdiplus::Ok || !pRawGraphics) return;
    // Declared after pBitmap and therefore deleted before it, so the Graphics does not outlive the
    // bitmap it draws on.
    CKTPMarkupGdiPlusPtr<Gdiplus::GpGraphics> pBitmapGraphics(pRawGraphics, m_pFunctions->GdipDeleteGraphics);
    HDC hDC = nullptr;
    if (m_pFunctions->GdipGetDC(pRawGraphics, &hDC) == Gdiplus::Ok && hDC) {
      pIcon->Draw(CDC::FromHandle(hDC), CPoint(0, 0), CSize(static_cast<int>(cx), static_cast<int>(cy)));
      m_pFunctions->GdipFlush(pRawGraphics, Gdiplus::FlushIntentionFlush);
      // The HDC goes back before the bitmap is used as a picture: GDI+ may hand out a copy of the
      // pixels and take the drawing over only at this call.
      m_pFunctions->GdipReleaseDC(pRawGraphics, hDC);
    }
  }
  // The source is the raster's size, not the rectangle's, so a raster reduced above is stretched
  // back to fill rc. The opacity is applied here too.
  DrawImageWithAttributes(pRawBitmap, rc, static_cast<UINT>(cx), static_cast<UINT>(cy), nullptr);
  if (pSaved) SetTransformationMatrix(pSaved.get());
}
