/*
 * Loads, copies, premultiplies and draws one raster image, whichever of its three forms it has.
 * Loading runs from a name through an optional icon group to a single image, which ends in SetIcon
 * or SetBitmap. The setters first clear the old content, then store the new handle with its
 * ownership and measure it, because the emptiness test and the drawing rely on the stored extent.
 * Drawing sends a slot to its strip, an icon to GDI, and a bitmap to the alpha blend after its
 * pixels are premultiplied.
 */
#include "toolkit/common/images/KTPImageManagerIconHandle.h"

#include <climits>
#include <vector>

#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/images/KTPIconImage.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/images/KTPImageManagerResource.h"

namespace {

// The bytes of a resource, or null.
const BYTE* ResourceBytes(HMODULE hModule, LPCWSTR lpszName, LPCWSTR lpszType, DWORD* pnSize) {
  *pnSize = 0;
  HRSRC hRes = ::FindResourceW(hModule, lpszName, lpszType);
  if (!hRes) return nullptr;
  HGLOBAL hData = ::LoadResource(hModule, hRes);
  const auto* pBytes = hData ? static_cast<const BYTE*>(::LockResource(hData)) : nullptr;
  // The size is filled in only together with a pointer, so a null result goes with a size of 0.
  if (pBytes) *pnSize = ::SizeofResource(hModule, hRes);
  return pBytes;
}

}  // namespace

CKTPImageManagerIconHandle::CKTPImageManagerIconHandle(HICON hIcon, BOOL bUseResources, BOOL bShared)
    : m_hIcon(hIcon), m_bOwn(!bShared), m_bUseResources(bUseResources) {
  m_szExtent = ComputeExtent();
}

CKTPImageManagerIconHandle::~CKTPImageManagerIconHandle() { Clear(); }

// Destroys the content only when it is owned, but forgets it in either case. The extent, the
// manager and the strip flag stay, so GetExtent still answers the old size while IsEmpty is
// already true. A second call finds nothing owned and does nothing.
void CKTPImageManagerIconHandle::Clear() {
  if (m_bOwn) {
    if (m_hIcon) ::DestroyIcon(m_hIcon);
    if (m_hBitmap) ::DeleteObject(m_hBitmap);
    if (m_pSlot) m_pSlot->pResource->FreeSlot(m_pSlot);
  }
  m_hIcon = nullptr;
  m_hBitmap = nullptr;
  // Not freed: the pointer leads into the memory of the bitmap, which ends with it.
  m_pBits = nullptr;
  m_pSlot = nullptr;
  m_bOwn = FALSE;
}

// The icon must not be the one this handle already owns, since Clear would destroy it before it is
// stored.
void CKTPImageManagerIconHandle::SetIcon(HICON hIcon, BOOL bShared) {
  Clear();
  m_hIcon = hIcon;
  m_bOwn = !bShared;
  m_szExtent = ComputeExtent();
}

// Leaves the pixel pointer null, which marks the bitmap as not yet premultiplied; PreMultiply then
// swaps in a converted copy when it is first needed.
void CKTPImageManagerIconHandle::SetBitmap(HBITMAP hBitmap, BOOL bShared) {
  Clear();
  m_hBitmap = hBitmap;
  m_bOwn = !bShared;
  m_szExtent = ComputeExtent();
}

void CKTPImageManagerIconHandle::SetAlphaBitmap(HBITMAP hBitmap, LPBYTE pBits) {
  SetBitmap(hBitmap, FALSE);
  // The pixel pointer is read as 32-bit pixels of the extent: it is kept
  // only for a 32-bit DIB section whose own bits it is.
  DIBSECTION section{};
  // GetObject fills a whole DIBSECTION only for a DIB section; for a plain bitmap it returns a
  // smaller size and the test fails.
  const bool b32 = hBitmap && ::GetObjectW(hBitmap, sizeof(section), &section) == sizeof(section) &&
                   section.dsBm.bmBitsPixel == 32 && section.dsBm.bmBits == pBits;
  m_pBits = b32 ? pBits : nullptr;
}

void CKTPImageManagerIconHandle::CopyHandle(CKTPImageManagerIconHandle& source) {
  // Copying onto itself must stop here, because Clear would destroy the source.
  if (&source == this) return;
  Clear();
  // A size no strip can be keyed by (a side beyond 16 bits) is copied plainly.
  CKTPImageManagerResource* pStrip =
      m_pManager && m_pManager->m_bUseSharedStrips && !source.IsEmpty() && source.m_bUseResources
          ? m_pManager->GetResource(source.m_szExtent)
          : nullptr;
  if (pStrip) {
    if (source.m_pSlot) {
      // The temporary has no manager, so this inner call takes the plain path and pulls the slot's
      // image out of its strip with CopySlot. Add then gets an image of its own instead of a slot.
      CKTPImageManagerIconHandle temp;
      temp.CopyHandle(source);
      m_pSlot = pStrip->Add(temp);
    } else {
      m_pSlot = pStrip->Add(source);
    }
  } else if (source.m_hIcon) {
    m_hIcon = ::CopyIcon(source.m_hIcon);
  } else if (source.m_hBitmap) {
    LPBYTE pBits = nullptr;
    m_hBitmap = CKTPImageManager::CopyAlphaBitmap(source.m_hBitmap, &pBits);
    // The copy has the same bytes as the source, so its pixels count as premultiplied only when
    // the source knew its own to be.
    m_pBits = m_hBitmap && source.m_pBits ? pBits : nullptr;
  } else if (source.m_pSlot) {
    source.m_pSlot->pResource->CopySlot(*this, source.m_pSlot);
  }
  // The extent is taken from the source instead of being measured again. If making the copy
  // failed, no image is set and IsEmpty still answers true.
  m_bUseResources = source.m_bUseResources;
  m_szExtent = source.m_szExtent;
  m_bOwn = TRUE;
}

SIZE CKTPImageManagerIconHandle::ComputeExtent() const {
  if (m_pSlot) return m_pSlot->pResource->GetExtent();
  if (m_hIcon) return CKTPImageManager::GetIconExtent(m_hIcon);
  if (m_hBitmap) {
    BITMAP bm{};
    // The height is returned as a positive number whatever its sign. If the bitmap cannot be read,
    // the (0, 0) below makes the handle empty.
    if (::GetObjectW(m_hBitmap, sizeof(bm), &bm)) return SIZE{bm.bmWidth, bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight};
  }
  return SIZE{0, 0};
}

BOOL CKTPImageManagerIconHandle::IsEmpty() const {
  return (!m_hIcon && !m_hBitmap && !m_pSlot) || (m_szExtent.cx == 0 && m_szExtent.cy == 0);
}

BOOL CKTPImageManagerIconHandle::IsAlpha() const { return m_hBitmap != nullptr || (m_pSlot && m_pSlot->bAlpha); }

HBITMAP CKTPImageManagerIconHandle::GetBitmap() const {
  if (m_pSlot) return m_pSlot->pResource->GetColorStrip();
  return m_hBitmap;
}

LPBYTE CKTPImageManagerIconHandle::PreMultiply() {
  // Known pixels are already premultiplied; doing it twice would darken them.
  if (m_pBits) return m_pBits;
  if (!m_hBitmap) return nullptr;
  LPBYTE pBits = nullptr;
  // No alpha flag is passed, so the step that gives an image without alpha its colours back does
  // not run here.
  HBITMAP hCopy = CKTPImageManager::PreMultiplyAlphaBitmap(m_hBitmap, nullptr, &pBits);
  if (!hCopy) return nullptr;
  // The old bitmap goes only after the copy exists, so a failure leaves the handle as it was. A
  // shared bitmap is merely forgotten, and from here on the handle owns its content.
  Clear();
  m_hBitmap = hCopy;
  m_pBits = pBits;
  m_bOwn = TRUE;
  m_szExtent = ComputeExtent();
  return m_pBits;
}

BOOL CKTPImageManagerIconHandle::LoadIcon(LPCWSTR lpszName, int nWidth, int nHeight, BOOL bBestFit, int nMode) {
  HMODULE hModule = AfxGetResourceHandle();
  if (!hModule) return FALSE;
  return LoadIconFromModule(hModule, lpszName, nWidth, nHeight, bBestFit, nMode);
}

BOOL CKTPImageManagerIconHandle::LoadIconFromModule(HMODULE hModule, LPCWSTR lpszName, int nWidth, int nHeight,
                                                    BOOL bBestFit, int nMode) {
  Clear();
  DWORD nSize = 0;
  const BYTE* pGroup = bBestFit ? ResourceBytes(hModule, lpszName, RT_GROUP_ICON, &nSize) : nullptr;
  // Without best fit, or when no group has this name, the name is taken as that of a single icon
  // image.
  if (!pGroup) return LoadIconDirect(hModule, lpszName, nWidth, nHeight);
  std::vector<KTP_ICON_DIRENTRY> entries;
  if (!KTPReadIconGroup(pGroup, nSize, entries)) return FALSE;
  // The start value loses against the first entry that fits: the highest value when the smallest
  // is sought, the lowest when the largest is.
  LONGLONG cxBest = nMode == 2 ? LONG_MIN : LONG_MAX;
  LONGLONG cyBest = cxBest;
  const KTP_ICON_DIRENTRY* pChosen = nullptr;
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    const int cx = it->bWidth, cy = it->bHeight;
    const LPCWSTR lpszId = MAKEINTRESOURCEW(static_cast<WORD>(it->dwLocation));
    if (nMode == 0) {
      // A matching entry that cannot be loaded does not end the search; the next match towards the
      // front of the group is tried.
      if (cx == nWidth && cy == nHeight && LoadIconDirect(hModule, lpszId, cx, cy)) return TRUE;
    } else if (nMode == 1) {
      // Both sides must be strictly smaller than the best so far. For 20x20 with entries 16, 24
      // and 32, the walk from the back takes 32, then 24, and refuses 16. Of two equal entries the
      // one nearer the end stays.
      if (cx >= nWidth && cy >= nHeight && cx < cxBest && cy < cyBest) {
        cxBest = cx;
        cyBest = cy;
        pChosen = &*it;
      }
    } else if (nMode == 2) {
      // For 40x40 with the entries 16, 24 and 32, the walk takes 32 first and neither smaller one
      // replaces it.
      if (cx <= nWidth && cy <= nHeight && cx > cxBest && cy > cyBest) {
        cxBest = cx;
        cyBest = cy;
        pChosen = &*it;
      }
    }
  }
  if (!pChosen) return FALSE;
  return LoadIconDirect(hModule, MAKEINTRESOURCEW(static_cast<WORD>(pChosen->dwLocation)), pChosen->bWidth,
                        pChosen->bHeight);
}

BOOL CKTPImageManagerIconHandle::LoadIconDirect(HMODULE hModule, LPCWSTR lpszName, int nWidth, int nHeight) {
  Clear();
  DWORD nSize = 0;
  const BYTE* pBytes = ResourceBytes(hModule, lpszName, RT_ICON, &nSize);
  if (!pBytes) return FALSE;
  HICON hIcon = nullptr;
  HBITMAP hBitmap = nullptr;
  if (!KTPCreateIconImage(pBytes, nSize, nWidth, nHeight, &hIcon, &hBitmap)) return FALSE;
  if (hIcon)
    SetIcon(hIcon, FALSE);
  else
    SetBitmap(hBitmap, FALSE);
  return !IsEmpty();
}

void CKTPImageManagerIconHandle::Draw(CDC* pDC, int x, int y, int nWidth, int nHeight, BOOL bComposited) {
  if (IsEmpty() || !pDC || !pDC->m_hDC) return;
  if (m_pSlot) {
    m_pSlot->pResource->DrawSlot(pDC, m_pSlot, x, y, nWidth, nHeight, bComposited);
    return;
  }
  if (m_hIcon) {
    CKTPImageManager* pManager = m_pManager ? m_pManager : KTPImageManager();
    // Only the "always" mode mirrors here: a right-to-left DC mirrors the
    // icon by itself.
    if (pManager->IsDrawReverted(nullptr)) {
      // A negative width mirrors, so the origin moves to the right edge: x 10 and width 16 become
      // x 26 and width -16, covering the same columns.
      x += nWidth;
      nWidth = -nWidth;
    }
    if (bComposited)
      DrawComposited(pDC, x, y, nWidth, nHeight, m_hIcon);
    else
      ::DrawIconEx(pDC->m_hDC, x, y, m_hIcon, nWidth, nHeight, 0, nullptr, DI_NORMAL);
    return;
  }
  if (!PreMultiply()) return;
  int ySource = 0;
  int cySource = m_szExtent.cy;
  // Rows above the target's top are cut off here, only at unscaled height, where source and target
  // rows match one to one. With y -4 and height 16, the source starts at row 4, and 12 rows are
  // drawn at y 0.
  if (y < 0 && nHeight == m_szExtent.cy) {
    const int nVisible = y + m_szExtent.cy;
    if (nVisible <= 0) return;
    ySource = -y;
    cySource = nVisible;
    nHeight = nVisible;
    y = 0;
  }
  CKTPImageManager::DrawAlphaBitmap(pDC, m_hBitmap, x, y, nWidth, nHeight, 0, ySource, m_szExtent.cx, cySource);
}

void CKTPImageManagerIconHandle::DrawComposited(CDC* pDC, int x, int y, int nWidth, int nHeight, HICON hIcon) {
  if (!pDC || !pDC->m_hDC || !hIcon || nWidth == 0 || nHeight <= 0) return;
  // Undoes the shift of a mirrored call for the target rectangle: x 26 and width -16 give left 10
  // and width 16.
  const int nLeft = nWidth < 0 ? x + nWidth : x;
  const int cx = nWidth < 0 ? -nWidth : nWidth;
  LPBYTE pBits = nullptr;
  HBITMAP hBuffer = CKTPImageManager::Create32BPPDIBSection(nullptr, cx, nHeight, &pBits);
  if (!hBuffer || !pBits) {
    if (hBuffer) ::DeleteObject(hBuffer);
    return;
  }
  HDC hMem = ::CreateCompatibleDC(pDC->m_hDC);
  if (hMem) {
    HGDIOBJ hOld = ::SelectObject(hMem, hBuffer);
    const RECT rc{0, 0, cx, nHeight};
    HBRUSH hMagenta = ::CreateSolidBrush(RGB(255, 0, 255));
    ::FillRect(hMem, &rc, hMagenta);
    ::DeleteObject(hMagenta);
    ::DrawIconEx(hMem, nWidth < 0 ? -nWidth : 0, 0, hIcon, nWidth, nHeight, 0, nullptr, DI_NORMAL);
    ::GdiFlush();
    // The pixels are read directly, so the GdiFlush above must come first: GDI may still hold the
    // drawing in its batch.
    auto* pPixels = reinterpret_cast<DWORD*>(pBits);
    const size_t nPixels = static_cast<size_t>(cx) * nHeight;
    // Pixels still in the key colour become fully transparent, and the others get alpha 255, at
    // which a plain colour is also its premultiplied form. An icon pixel of exactly the key colour
    // disappears as well.
    for (size_t i = 0; i < nPixels; ++i)
      pPixels[i] = (pPixels[i] & 0xFFFFFF) == 0xFF00FF ? 0 : (pPixels[i] | 0xFF000000);
    KTPImageManager()->AlphaBlend(pDC->m_hDC, RECT{nLeft, y, nLeft + cx, y + nHeight}, hMem, rc);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
  }
  ::DeleteObject(hBuffer);
}

HICON CKTPImageManagerIconHandle::ScaleIconToDpi(int nMinDpi) const {
  // Only the icon form is scaled; a bitmap or a slot gives null.
  if (!m_hIcon) return nullptr;
  const int nWidth = KTPDpiHelper()->ScaleX(static_cast<int>(m_szExtent.cx), nMinDpi ? nMinDpi : 96);
  return CKTPImageManager::ScaleIcon(m_hIcon, m_szExtent.cx, m_szExtent.cy, nWidth);
}
