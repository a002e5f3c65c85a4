/*
 * Packs same-sized icons side by side into one wide colour bitmap plus a monochrome mask, and
 * paints or copies them out again by slot. Add takes an image from a handle, gets a slot from
 * AllocSlot and fills its pixels; DrawSlot and CopySlot read them back, and FreeSlot returns the
 * slot for reuse. One memory DC is shared by these operations, so each selects a strip bitmap just
 * for its own step and deselects it afterwards, under the lock. Methods call one another with the
 * lock held, which works because a Windows critical section can be re-entered by its owning
 * thread.
 */
#include "toolkit/common/images/KTPImageManagerResource.h"

#include <climits>
#include <cstring>

#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/images/KTPImageManagerIconHandle.h"
#include "toolkit/common/core/KTPSynchronized.h"

namespace {

// A memory DC of its own for a second bitmap next to the strip's DC.
class CMemoryDC {
 public:
  CMemoryDC() : m_hDC(::CreateCompatibleDC(nullptr)) {}
  ~CMemoryDC() {
    // The first object the DC held goes back before DeleteDC, so the caller's bitmap is no longer
    // selected and can be deleted or used elsewhere once this object is gone.
    if (m_hOld) ::SelectObject(m_hDC, m_hOld);
    if (m_hDC) ::DeleteDC(m_hDC);
  }
  CMemoryDC(const CMemoryDC&) = delete;
  CMemoryDC& operator=(const CMemoryDC&) = delete;
  HDC Select(HGDIOBJ hObject) {
    HGDIOBJ hOld = ::SelectObject(m_hDC, hObject);
    // Only the first displaced object is kept: it is the DC's original one, while later ones
    // belong to callers.
    if (!m_hOld) m_hOld = hOld;
    return m_hDC;
  }
  HDC Get() const { return m_hDC; }

 private:
  HDC m_hDC;
  HGDIOBJ m_hOld = nullptr;
};

// GetObjectW fills a whole DIBSECTION only for a DIB section; a plain bitmap returns a smaller
// size and counts as bottom-up.
bool IsTopDown(HBITMAP hBitmap) {
  DIBSECTION section{};
  return ::GetObjectW(hBitmap, sizeof(section), &section) == sizeof(section) && section.dsBmih.biHeight < 0;
}

void FillBlack(HDC hDC, const RECT& rc) { ::FillRect(hDC, &rc, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH))); }

}  // namespace

CKTPImageManagerResource::CKTPImageManagerResource(CKTPImageManager* pManager, int cx, int cy)
    : m_pManager(pManager), m_cx(cx), m_cy(cy) {
  m_dc.CreateCompatibleDC(nullptr);
  ::InitializeCriticalSection(&m_cs);
}

CKTPImageManagerResource::~CKTPImageManagerResource() {
  // Clear takes the lock, so it has to run before the critical section is deleted.
  Clear();
  ::DeleteCriticalSection(&m_cs);
}

// Deletes the slots in use as well as the free ones, so every slot pointer handed out earlier is
// dangling afterwards. The strip itself stays usable: the next AllocSlot builds new bitmaps.
void CKTPImageManagerResource::Clear() {
  CKTPLockGuard lock(m_cs);
  for (INT_PTR i = 0; i < m_arrSlots.GetSize(); ++i) delete m_arrSlots[i];
  for (INT_PTR i = 0; i < m_arrFreeSlots.GetSize(); ++i) delete m_arrFreeSlots[i];
  m_arrSlots.RemoveAll();
  m_arrFreeSlots.RemoveAll();
  // GDI does not delete a bitmap that is still selected into a DC, so the strip's DC lets go
  // first.
  m_dc.SetBitmap(nullptr);
  if (m_hbmImage) ::DeleteObject(m_hbmImage);
  if (m_hbmMask) ::DeleteObject(m_hbmMask);
  m_hbmImage = m_hbmMask = nullptr;
  m_pBits = nullptr;
  m_nStripWidth = m_nCapacity = 0;
}

// Room for more images: the bitmaps double (at least one image more), the
// old rows and mask are carried over and the slots keep their places.
BOOL CKTPImageManagerResource::Grow() {
  // Both sums below are kept within int. With 16-pixel images the capacity goes 16, 32, 64, so the
  // third image (32 + 16 = 48) triggers the step to 64.
  if (m_nCapacity > INT_MAX / 2 || m_nStripWidth > INT_MAX - m_cx) return FALSE;
  int nCapacity = m_nCapacity * 2;
  if (nCapacity < m_nStripWidth + m_cx) nCapacity = m_nStripWidth + m_cx;
  LPBYTE pBits = nullptr;
  HBITMAP hbmImage = CKTPImageManager::Create32BPPDIBSection(nullptr, nCapacity, m_cy, &pBits);
  HBITMAP hbmMask = ::CreateBitmap(nCapacity, m_cy, 1, 1, nullptr);
  // The old bitmaps are untouched until both new ones exist, so a failure leaves the strip and its
  // slots as they were.
  if (!hbmImage || !pBits || !hbmMask) {
    if (hbmImage) ::DeleteObject(hbmImage);
    if (hbmMask) ::DeleteObject(hbmMask);
    return FALSE;
  }
  ::GdiFlush();
  const size_t nOldRow = static_cast<size_t>(m_nCapacity) * 4;
  const size_t nNewRow = static_cast<size_t>(nCapacity) * 4;
  // The row length changes with the capacity, so each row is moved to its new offset; one block
  // copy would shear the picture.
  for (int r = 0; r < m_cy; ++r) std::memcpy(pBits + r * nNewRow, m_pBits + r * nOldRow, nOldRow);
  {
    m_dc.SetBitmap(m_hbmMask);
    CMemoryDC target;
    ::BitBlt(target.Select(hbmMask), 0, 0, m_nCapacity, m_cy, m_dc.m_hDC, 0, 0, SRCCOPY);
    m_dc.SetBitmap(nullptr);
  }
  ::DeleteObject(m_hbmImage);
  ::DeleteObject(m_hbmMask);
  m_hbmImage = hbmImage;
  m_hbmMask = hbmMask;
  m_pBits = pBits;
  m_nCapacity = nCapacity;
  return TRUE;
}

// Returns a slot whose pixels and bAlpha the caller must still set: a reused slot keeps those of
// its previous image. May replace the bitmaps and m_pBits through Grow, so neither may be cached
// across this call.
KTP_IMAGERESOURCE_INFO* CKTPImageManagerResource::AllocSlot() {
  CKTPLockGuard lock(m_cs);
  if (!m_arrFreeSlots.IsEmpty()) {
    KTP_IMAGERESOURCE_INFO* pSlot = m_arrFreeSlots[m_arrFreeSlots.GetUpperBound()];
    m_arrFreeSlots.RemoveAt(m_arrFreeSlots.GetUpperBound());
    m_arrSlots.Add(pSlot);
    return pSlot;
  }
  // Bitmaps are made for the first slot only, so a strip with no images holds none.
  if (!m_hbmImage) {
    if (m_cx <= 0 || m_cy <= 0) return nullptr;
    LPBYTE pBits = nullptr;
    HBITMAP hbmImage = CKTPImageManager::Create32BPPDIBSection(nullptr, m_cx, m_cy, &pBits);
    HBITMAP hbmMask = ::CreateBitmap(m_cx, m_cy, 1, 1, nullptr);
    if (!hbmImage || !pBits || !hbmMask) {
      if (hbmImage) ::DeleteObject(hbmImage);
      if (hbmMask) ::DeleteObject(hbmMask);
      return nullptr;
    }
    m_hbmImage = hbmImage;
    m_hbmMask = hbmMask;
    m_pBits = pBits;
    m_nCapacity = m_cx;
    m_nStripWidth = 0;
  } else if (m_nStripWidth + static_cast<LONGLONG>(m_cx) > m_nCapacity && !Grow()) {
    return nullptr;
  }
  // The new slot starts where the covered width ends: with 16 x 16 images the third gets left 32
  // and right 48.
  auto* pSlot = new KTP_IMAGERESOURCE_INFO{FALSE, {m_nStripWidth, 0, m_nStripWidth + m_cx, m_cy}, this};
  m_arrSlots.Add(pSlot);
  m_nStripWidth += m_cx;
  return pSlot;
}

// The slot is searched for by address and not read, so a null or unknown pointer changes nothing.
void CKTPImageManagerResource::FreeSlot(KTP_IMAGERESOURCE_INFO* pSlot) {
  CKTPLockGuard lock(m_cs);
  INT_PTR nIndex = -1;
  for (INT_PTR i = 0; i < m_arrSlots.GetSize(); ++i) {
    if (m_arrSlots[i] == pSlot) {
      nIndex = i;
      break;
    }
  }
  // A slot that is not in use here is left alone: putting it on the free
  // list would hand one rectangle to two images.
  if (nIndex < 0) return;
  m_arrSlots.RemoveAt(nIndex);
  m_arrFreeSlots.Add(pSlot);
  // Free slots covering the whole used width mean none is in use: three 16-pixel slots free give
  // 48 of 48. Clear then deletes pSlot too, so the caller must not touch it after this call.
  if (m_arrFreeSlots.GetSize() * m_cx == m_nStripWidth) Clear();
}

// Expects tightly packed 32-bit source rows of exactly m_cx pixels. With capacity 64 and a slot at
// left 32, row 2 lands at byte 2 * 256 + 128 = 640.
void CKTPImageManagerResource::CopyRowsIn(const KTP_IMAGERESOURCE_INFO* pSlot, const BYTE* pBits, BOOL bTopDown) {
  ::GdiFlush();
  const size_t nStride = static_cast<size_t>(m_nCapacity) * 4;
  const size_t nRow = static_cast<size_t>(m_cx) * 4;
  for (int r = 0; r < m_cy; ++r) {
    // The strip is bottom-up: memory row r is picture row m_cy - 1 - r.
    const int nSourceRow = bTopDown ? m_cy - 1 - r : r;
    std::memcpy(m_pBits + r * nStride + static_cast<size_t>(pSlot->rc.left) * 4, pBits + nSourceRow * nRow, nRow);
  }
}

// The caller owns the returned bitmap; ppBits is written only on success.
HBITMAP CKTPImageManagerResource::CopyRowsOut(const KTP_IMAGERESOURCE_INFO* pSlot, LPBYTE* ppBits) {
  LPBYTE pBits = nullptr;
  HBITMAP hBitmap = CKTPImageManager::Create32BPPDIBSection(nullptr, m_cx, m_cy, &pBits);
  if (!hBitmap || !pBits) {
    if (hBitmap) ::DeleteObject(hBitmap);
    return nullptr;
  }
  ::GdiFlush();
  const size_t nStride = static_cast<size_t>(m_nCapacity) * 4;
  const size_t nRow = static_cast<size_t>(m_cx) * 4;
  for (int r = 0; r < m_cy; ++r)
    std::memcpy(pBits + r * nRow, m_pBits + r * nStride + static_cast<size_t>(pSlot->rc.left) * 4, nRow);
  *ppBits = pBits;
  return hBitmap;
}

KTP_IMAGERESOURCE_INFO* CKTPImageManagerResource::Add(CKTPImageManagerIconHandle& handle) {
  if (handle.IsEmpty()) return nullptr;
  const SIZE szExtent = handle.GetExtent();
  if (szExtent.cx != m_cx || szExtent.cy != m_cy) return nullptr;
  HICON hIcon = handle.GetIcon();
  // Accepts an icon, or a bitmap that is not itself a reference to a slot.
  if (!hIcon && !(handle.GetSlot() == nullptr && handle.GetBitmap())) return nullptr;
  CKTPLockGuard lock(m_cs);
  if (hIcon) {
    ICONINFO info{};
    if (CKTPImageManager::IsAlphaIconsSupported() && ::GetIconInfo(hIcon, &info)) {
      int nAlpha = -1;
      LPBYTE pCopyBits = nullptr;
      HBITMAP hCopy =
          info.hbmColor ? CKTPImageManager::PreMultiplyAlphaBitmap(info.hbmColor, &nAlpha, &pCopyBits) : nullptr;
      // GetIconInfo hands out copies of both bitmaps, which the caller has to delete.
      if (info.hbmColor) ::DeleteObject(info.hbmColor);
      if (info.hbmMask) ::DeleteObject(info.hbmMask);
      KTP_IMAGERESOURCE_INFO* pSlot = nullptr;
      if (hCopy && nAlpha == 1 && pCopyBits) {
        BITMAP bm{};
        ::GetObjectW(hCopy, sizeof(bm), &bm);
        // The icon's own bitmaps may differ from its extent; only an exact
        // fit is copied row by row.
        if (bm.bmWidth == m_cx && bm.bmHeight == m_cy && (pSlot = AllocSlot()) != nullptr) {
          CopyRowsIn(pSlot, pCopyBits, IsTopDown(hCopy));
          pSlot->bAlpha = TRUE;
        }
      }
      if (hCopy) ::DeleteObject(hCopy);
      // Without a slot from the alpha path, the icon is drawn as a masked image instead.
      if (pSlot) return pSlot;
    }
    KTP_IMAGERESOURCE_INFO* pSlot = AllocSlot();
    if (!pSlot) return nullptr;
    pSlot->bAlpha = FALSE;
    m_dc.SetBitmap(m_hbmImage);
    // On black, the icon's transparent pixels stay black, and XOR with black leaves the
    // destination unchanged when DrawSlot lays the colour down.
    FillBlack(m_dc.m_hDC, pSlot->rc);
    ::DrawIconEx(m_dc.m_hDC, pSlot->rc.left, 0, hIcon, 0, 0, 0, nullptr, DI_NORMAL);
    m_dc.SetBitmap(m_hbmMask);
    FillBlack(m_dc.m_hDC, pSlot->rc);
    ::DrawIconEx(m_dc.m_hDC, pSlot->rc.left, 0, hIcon, 0, 0, 0, nullptr, DI_MASK);
    m_dc.SetBitmap(nullptr);
    return pSlot;
  }
  const LPBYTE pBits = handle.PreMultiply();
  if (!pBits) return nullptr;
  KTP_IMAGERESOURCE_INFO* pSlot = AllocSlot();
  if (!pSlot) return nullptr;
  // The bitmap is queried after PreMultiply, which may have replaced it, so the row order matches
  // pBits.
  CopyRowsIn(pSlot, pBits, IsTopDown(handle.GetBitmap()));
  pSlot->bAlpha = TRUE;
  return pSlot;
}

void CKTPImageManagerResource::CopySlot(CKTPImageManagerIconHandle& handle, const KTP_IMAGERESOURCE_INFO* pSlot) {
  CKTPLockGuard lock(m_cs);
  // Emptied first, so the handle stays empty if any later step fails.
  handle.Clear();
  if (!pSlot || !m_hbmImage) return;
  LPBYTE pBits = nullptr;
  HBITMAP hColor = CopyRowsOut(pSlot, &pBits);
  if (!hColor) return;
  if (pSlot->bAlpha) {
    handle.SetAlphaBitmap(hColor, pBits);
    return;
  }
  HBITMAP hMask = ::CreateBitmap(m_cx, m_cy, 1, 1, nullptr);
  if (hMask) {
    m_dc.SetBitmap(m_hbmMask);
    CMemoryDC target;
    ::BitBlt(target.Select(hMask), 0, 0, m_cx, m_cy, m_dc.m_hDC, pSlot->rc.left, 0, SRCCOPY);
    m_dc.SetBitmap(nullptr);
  }
  HICON hIcon = nullptr;
  if (hMask) {
    // CreateIconIndirect copies both bitmaps, so they are deleted here whether or not it succeeds.
    ICONINFO info{TRUE, 0, 0, hMask, hColor};
    hIcon = ::CreateIconIndirect(&info);
    ::DeleteObject(hMask);
  }
  ::DeleteObject(hColor);
  if (hIcon) handle.SetIcon(hIcon, FALSE);
}

void CKTPImageManagerResource::DrawSlot(CDC* pDC, const KTP_IMAGERESOURCE_INFO* pSlot, int x, int y, int cx, int cy,
                                        BOOL bComposited) {
  if (!pDC || !pDC->m_hDC || !pSlot) return;
  CKTPLockGuard lock(m_cs);
  if (!m_hbmImage) return;
  const RECT& rcSlot = pSlot->rc;
  if (pSlot->bAlpha) {
    m_dc.SetBitmap(m_hbmImage);
    KTPImageManager()->AlphaBlend(pDC->m_hDC, RECT{x, y, x + cx, y + cy}, m_dc.m_hDC, rcSlot);
    m_dc.SetBitmap(nullptr);
    return;
  }
  // COLORONCOLOR drops surplus rows and columns instead of combining them, so colour and mask
  // shrink alike and no mixed edge pixels arise.
  HDC hDC = pDC->m_hDC;
  ::SetStretchBltMode(hDC, COLORONCOLOR);
  if (bComposited) {
    if (cx <= 0 || cy <= 0) return;
    LPBYTE pBits = nullptr;
    HBITMAP hBuffer = CKTPImageManager::Create32BPPDIBSection(nullptr, cx, cy, &pBits);
    if (!hBuffer || !pBits) {
      if (hBuffer) ::DeleteObject(hBuffer);
      return;
    }
    {
      // The inner block ends this DC before hBuffer is deleted.
      CMemoryDC buffer;
      HDC hBufferDC = buffer.Select(hBuffer);
      ::SetStretchBltMode(hBufferDC, COLORONCOLOR);
      ::SetTextColor(hBufferDC, RGB(0, 0, 0));
      ::SetBkColor(hBufferDC, RGB(255, 255, 255));
      m_dc.SetBitmap(m_hbmMask);
      ::StretchBlt(hBufferDC, 0, 0, cx, cy, m_dc.m_hDC, rcSlot.left, 0, m_cx, m_cy, SRCCOPY);
      ::GdiFlush();
      // Opaque (mask 0) pixels become opaque black, the rest transparent;
      // the colour is then laid over them.
      auto* pPixels = reinterpret_cast<DWORD*>(pBits);
      const size_t nPixels = static_cast<size_t>(cx) * cy;
      for (size_t i = 0; i < nPixels; ++i) pPixels[i] = (pPixels[i] & 0xFFFFFF) ? 0 : 0xFF000000;
      // XOR puts the colour into the prepared pixels: 0xFF000000 with 0x00336699 gives 0xFF336699,
      // while a transparent 0 over black stays 0.
      m_dc.SetBitmap(m_hbmImage);
      ::StretchBlt(hBufferDC, 0, 0, cx, cy, m_dc.m_hDC, rcSlot.left, 0, m_cx, m_cy, SRCINVERT);
      m_dc.SetBitmap(nullptr);
      KTPImageManager()->AlphaBlend(hDC, RECT{x, y, x + cx, y + cy}, hBufferDC, RECT{0, 0, cx, cy});
    }
    ::DeleteObject(hBuffer);
    return;
  }
  // A negative width makes StretchBlt mirror the image over the same area: x 10 and cx 16 become x
  // 26 and cx -16.
  if (m_pManager && m_pManager->IsDrawReverted(pDC)) {
    x += cx;
    cx = -cx;
  }
  // These colours turn mask bit 0 into black and 1 into white. SRCAND then blackens the opaque
  // pixels and keeps the rest, and SRCINVERT fills the black ones with the icon's colour, so the
  // mask has to go first.
  const COLORREF clrText = ::SetTextColor(hDC, RGB(0, 0, 0));
  const COLORREF clrBack = ::SetBkColor(hDC, RGB(255, 255, 255));
  m_dc.SetBitmap(m_hbmMask);
  ::SetTextColor(m_dc.m_hDC, RGB(0, 0, 0));
  ::SetBkColor(m_dc.m_hDC, RGB(255, 255, 255));
  ::StretchBlt(hDC, x, y, cx, cy, m_dc.m_hDC, rcSlot.left, 0, m_cx, m_cy, SRCAND);
  m_dc.SetBitmap(m_hbmImage);
  ::StretchBlt(hDC, x, y, cx, cy, m_dc.m_hDC, rcSlot.left, 0, m_cx, m_cy, SRCINVERT);
  m_dc.SetBitmap(nullptr);
  ::SetTextColor(hDC, clrText);
  ::SetBkColor(hDC, clrBack);
}
