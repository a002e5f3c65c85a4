/*
 * Keeps the pictures of a command at one width, draws them by state, and groups a command's widths
 * into a set. An icon is either raster, with handles for its states and for generated disabled and
 * shadow images, or vector, with one image per state; once it is one kind, the setters of the
 * other refuse or ignore the call. Generated images are made on first request and dropped when a
 * source image changes. An icon of an image list has no picture of its own and draws the list's
 * entry for its command id. A set releases its icons itself and clears them first.
 */
#include "toolkit/common/images/KTPImageManagerIcon.h"

#include <climits>
#include <cmath>
#include <cstdlib>

#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/images/KTPImageManagerImageList.h"
#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/images/KTPSvgImage.h"

IMPLEMENT_DYNAMIC(CKTPImageManagerIcon, CKTPCmdTarget)
IMPLEMENT_DYNAMIC(CKTPImageManagerIconSet, CKTPCmdTarget)

namespace {

// Process-wide tuning of the generated disabled image; nothing changes them.
constexpr double kDisabledExponent = 0.5;
// Keep this at 1.0 or below. CreateDisabledIcon divides alpha by it and truncates, then divides by
// the result: with 2.0, an alpha of 1 would give a divisor of 0.
constexpr double kDisabledAlphaDivisor = 1.0;
constexpr INT_PTR kPixelGrain = 4096;

// Luminance from 0 to 1, exact for the extremes (integer weights, so pure
// white is 1.0 and not a hair below it).
double Luminance(UINT r, UINT g, UINT b) { return (299.0 * r + 587.0 * g + 114.0 * b) / 255000.0; }

// With blending, luminance mixes the two colours: 200 and 100 at 0.25 give 50 + 75 = 125. Without
// it, the square root brightens the grey: luminance 0.25 becomes 0.5, which gives 127.
BYTE DisabledChannel(double dLuminance, BYTE nFirst, BYTE nSecond, bool bBlend) {
  if (bBlend) return static_cast<BYTE>(static_cast<int>(nFirst * dLuminance + nSecond * (1.0 - dLuminance)) & 0xFF);
  return static_cast<BYTE>(static_cast<int>(255.0 * std::pow(dLuminance, kDisabledExponent)) & 0xFF);
}

// Recolours a premultiplied 32-bit image in place, pixel by pixel.
template <class Recolour>
void RecolourPixels(LPBYTE pBits, SIZE szImage, Recolour recolour) {
  // The image can be walked as one run of pixels because rows of 32-bit pixels have no padding.
  // Pixels may be handled in parallel, so recolour must touch nothing beyond the four bytes it is
  // given.
  const INT_PTR nPixels = static_cast<INT_PTR>(szImage.cx) * szImage.cy;
  platform::ParallelFor(
      0, nPixels, [&](INT_PTR i) { recolour(pBits + i * 4); }, kPixelGrain);
}

// Recolours the opaque pixels (mask black) of an icon; the handle then
// holds a new icon made from the changed bitmaps.
template <class Recolour>
void RecolourIcon(CKTPImageManagerIconHandle& handle, Recolour recolour) {
  ICONINFO info{};
  if (!::GetIconInfo(handle.GetIcon(), &info)) return;
  // A monochrome icon has no colour bitmap and is left unchanged.
  if (info.hbmColor && info.hbmMask) {
    BITMAP bm{};
    ::GetObjectW(info.hbmColor, sizeof(bm), &bm);
    HDC hColor = ::CreateCompatibleDC(nullptr);
    HDC hMask = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOldColor = ::SelectObject(hColor, info.hbmColor);
    HGDIOBJ hOldMask = ::SelectObject(hMask, info.hbmMask);
    for (int y = 0; y < bm.bmHeight; ++y) {
      for (int x = 0; x < bm.bmWidth; ++x) {
        if (::GetPixel(hMask, x, y) != RGB(0, 0, 0)) continue;
        const COLORREF clr = ::GetPixel(hColor, x, y);
        ::SetPixel(hColor, x, y, recolour(clr));
      }
    }
    ::SelectObject(hColor, hOldColor);
    ::SelectObject(hMask, hOldMask);
    ::DeleteDC(hColor);
    ::DeleteDC(hMask);
    // Both bitmaps are out of their DCs by now, as CreateIconIndirect requires. It copies them, so
    // the two deletions below do not harm the new icon. If it fails, the handle keeps the icon it
    // had.
    ICONINFO made{TRUE, 0, 0, info.hbmMask, info.hbmColor};
    if (HICON hIcon = ::CreateIconIndirect(&made)) handle.SetIcon(hIcon, FALSE);
  }
  if (info.hbmColor) ::DeleteObject(info.hbmColor);
  if (info.hbmMask) ::DeleteObject(info.hbmMask);
}

}  // namespace

CKTPImageManagerIcon::CKTPImageManagerIcon(UINT nID, int nWidth, int nHeight, CKTPImageManagerIconSet* pIconSet)
    : m_nID(nID),
      m_nWidth(nWidth),
      m_nHeight(nHeight),
      m_nNominalWidth(nWidth),
      m_nNominalHeight(nHeight),
      m_pIconSet(pIconSet) {
  Init(pIconSet ? pIconSet->GetImageManager() : nullptr);
}

// An icon of this form belongs to no set, so its handles get no manager, and its draw methods go
// to the image list instead.
CKTPImageManagerIcon::CKTPImageManagerIcon(UINT nID, int nWidth, int nHeight, CKTPImageManagerImageList* pImageList)
    : m_nID(nID),
      m_nWidth(nWidth),
      m_nHeight(nHeight),
      m_nNominalWidth(nWidth),
      m_nNominalHeight(nHeight),
      m_pImageList(pImageList) {
  Init(nullptr);
}

// Starts without a kind and takes that of its siblings when the set holds raster icons alone or
// vector icons alone. With a mixture or an empty set it stays undecided until the first image is
// set. The new icon is not in the set's map yet, so it does not count itself.
CKTPImageManagerIcon::CKTPImageManagerIcon(UINT nID, CKTPImageManagerIconSet* pIconSet, int nNominalWidth,
                                           int nNominalHeight)
    : m_nID(nID),
      m_nKind(kindNone),
      m_nNominalWidth(nNominalWidth),
      m_nNominalHeight(nNominalHeight),
      m_pIconSet(pIconSet) {
  Init(pIconSet ? pIconSet->GetImageManager() : nullptr);
  if (!pIconSet) return;
  BOOL bRaster = FALSE, bVector = FALSE;
  POSITION pos = pIconSet->GetIcons().GetStartPosition();
  while (pos) {
    UINT nWidth = 0;
    CKTPImageManagerIcon* pIcon = nullptr;
    pIconSet->GetIcons().GetNextAssoc(pos, nWidth, pIcon);
    if (pIcon->GetKind() == kindRaster) bRaster = TRUE;
    if (pIcon->GetKind() == kindVector) bVector = TRUE;
  }
  if (bRaster && !bVector) m_nKind = kindRaster;
  if (bVector && !bRaster) m_nKind = kindVector;
}

void CKTPImageManagerIcon::Init(CKTPImageManager* pManager) {
  for (CKTPImageManagerIconHandle& handle : m_hIcons) handle.SetManager(pManager);
}

CKTPImageManagerIcon::~CKTPImageManagerIcon() { Clear(TRUE); }

// With bAll FALSE the normal raster icon survives, but the vector images and the markup context go
// in either case. The loop relies on iconNormal coming before the other slots.
void CKTPImageManagerIcon::Clear(BOOL bAll) {
  if (bAll) m_hIcons[iconNormal].Clear();
  for (int i = iconNormal + 1; i < iconCount; ++i) m_hIcons[i].Clear();
  for (CKTPImageManagerVectorImageHandle& image : m_vectorImages) image.Clear();
  KTPMarkupReleaseContext(m_pMarkupContext, TRUE);
}

// Drops just what can be made again. Disabled, hot, checked and pressed icons supplied by a caller
// stay, as nothing here could rebuild them.
void CKTPImageManagerIcon::ClearDerived() {
  m_hIcons[iconDerived].Clear();
  m_hIcons[iconShadow].Clear();
  m_hIcons[iconDisabledAuto].Clear();
}

BOOL CKTPImageManagerIcon::SetIcon(CKTPImageManagerIconHandle& handle) {
  if (m_nKind == kindVector) return FALSE;
  m_nKind = kindRaster;
  // The slots are emptied before the copy, so the handle passed in must not be one of this icon's
  // own.
  Clear(TRUE);
  m_hIcons[iconNormal].CopyHandle(handle);
  // The size now follows the image itself; the nominal size keeps the values given at
  // construction.
  const SIZE szExtent = handle.GetExtent();
  m_nWidth = szExtent.cx;
  m_nHeight = szExtent.cy;
  if (m_pIconSet) m_pIconSet->RefreshAll();
  return TRUE;
}

void CKTPImageManagerIcon::SetHotIcon(CKTPImageManagerIconHandle& handle) {
  if (m_nKind == kindVector) return;
  m_nKind = kindRaster;
  // The shadow is made from the hot icon, so a shadow built from the old one must go.
  ClearDerived();
  m_hIcons[iconHot].CopyHandle(handle);
}

void CKTPImageManagerIcon::SetStateIcon(CKTPImageManagerIconHandle& handle, int nState) {
  // The normal state has no entry in GetStateHandle, so asking for it here does nothing; the
  // normal image goes in through SetIcon.
  CKTPImageManagerIconHandle* pTarget = GetStateHandle(nState);
  if (m_nKind == kindVector || !pTarget) return;
  m_nKind = kindRaster;
  ClearDerived();
  pTarget->CopyHandle(handle);
}

CKTPImageManagerIconHandle* CKTPImageManagerIcon::GetStateHandle(int nState) {
  switch (nState) {
    case stateDisabled:
      return &m_hIcons[iconDisabled];
    case stateHot:
      return &m_hIcons[iconHot];
    case stateChecked:
      return &m_hIcons[iconChecked];
    case statePressed:
      return &m_hIcons[iconPressed];
    default:
      return nullptr;
  }
}

CKTPImageManagerIconHandle& CKTPImageManagerIcon::GetHotIcon() {
  return m_hIcons[iconHot].IsEmpty() ? m_hIcons[iconNormal] : m_hIcons[iconHot];
}

// Falls back in two steps, first to the hot icon and from there to the normal one. The pressed
// icon does the same.
CKTPImageManagerIconHandle& CKTPImageManagerIcon::GetCheckedIcon() {
  return m_hIcons[iconChecked].IsEmpty() ? GetHotIcon() : m_hIcons[iconChecked];
}

CKTPImageManagerIconHandle& CKTPImageManagerIcon::GetPressedIcon() {
  return m_hIcons[iconPressed].IsEmpty() ? GetHotIcon() : m_hIcons[iconPressed];
}

// The result can be an empty handle: CreateShadowIcon makes nothing when the normal icon is not
// eligible for a strip, and the next call then tries again.
CKTPImageManagerIconHandle& CKTPImageManagerIcon::GetShadowIcon() {
  if (m_hIcons[iconShadow].IsEmpty()) CreateShadowIcon();
  return m_hIcons[iconShadow];
}

CKTPImageManagerIconHandle& CKTPImageManagerIcon::GetIcon(int nState) {
  switch (nState) {
    case stateDisabled:
      // A disabled icon supplied by a caller wins over the generated one, which is built here the
      // first time it is needed.
      if (!m_hIcons[iconDisabled].IsEmpty()) return m_hIcons[iconDisabled];
      if (m_hIcons[iconDisabledAuto].IsEmpty()) CreateDisabledIcon();
      return m_hIcons[iconDisabledAuto];
    case stateHot:
      return GetHotIcon();
    case stateChecked:
      return GetCheckedIcon();
    case statePressed:
      return GetPressedIcon();
    default:
      return m_hIcons[iconNormal];
  }
}

// A vector image has no pixel size of its own, so both dimensions are 0. DrawSize therefore cannot
// fill in a missing size for it.
int CKTPImageManagerIcon::GetWidth() const { return m_nKind == kindVector ? 0 : m_nWidth; }

int CKTPImageManagerIcon::GetHeight() const { return m_nKind == kindVector ? 0 : m_nHeight; }

BOOL CKTPImageManagerIcon::IsAlpha() const { return m_nKind != kindVector && m_hIcons[iconNormal].IsAlpha(); }

BOOL CKTPImageManagerIcon::HasNormalIcon() const {
  if (m_nKind == kindRaster) return !m_hIcons[iconNormal].IsEmpty();
  if (m_nKind == kindVector) return !m_vectorImages[vectorNormal].IsEmpty();
  return FALSE;
}

BOOL CKTPImageManagerIcon::HasDisabledIcon() const {
  // A generated disabled icon counts once it exists; asking does not build it.
  if (m_nKind == kindRaster) return !m_hIcons[iconDisabled].IsEmpty() || !m_hIcons[iconDisabledAuto].IsEmpty();
  if (m_nKind == kindVector) return !m_vectorImages[vectorDisabled].IsEmpty();
  return FALSE;
}

namespace {
// Turns a state into an index of m_vectorImages. For an unknown state it gives -1, which
// GetVectorImage answers with the normal image and SetVectorImage refuses.
int VectorSlot(int nState) {
  switch (nState) {
    case CKTPImageManagerIcon::stateNormal:
      return 0;
    case CKTPImageManagerIcon::stateHot:
      return 1;
    case CKTPImageManagerIcon::stateChecked:
      return 2;
    case CKTPImageManagerIcon::statePressed:
      return 3;
    case CKTPImageManagerIcon::stateDisabled:
      return 4;
    default:
      return -1;
  }
}
}  // namespace

CKTPImageManagerVectorImageHandle CKTPImageManagerIcon::GetVectorImage(int nState) const {
  if (m_nKind != kindVector) return CKTPImageManagerVectorImageHandle();
  const int nSlot = VectorSlot(nState);
  // Unlike the raster icons, a missing checked or pressed image falls straight back to the normal
  // one and not to the hot one, and no disabled image is generated.
  if (nSlot < 0 || m_vectorImages[nSlot].IsEmpty()) return m_vectorImages[vectorNormal];
  return m_vectorImages[nSlot];
}

BOOL CKTPImageManagerIcon::SetVectorImage(const CKTPImageManagerVectorImageHandle& handle, int nState) {
  if (m_nKind == kindRaster) return FALSE;
  const int nSlot = VectorSlot(nState);
  if (nSlot < 0) return FALSE;
  // The kind changes after the state has been accepted, so a refused call leaves an undecided icon
  // undecided.
  m_nKind = kindVector;
  m_vectorImages[nSlot] = handle;
  return TRUE;
}

BOOL CKTPImageManagerIcon::IsVectorSvg(int nState) const {
  return m_nKind != kindRaster && GetVectorImage(nState).IsSvg();
}

CKTPMarkupContext* CKTPImageManagerIcon::GetMarkupContext() {
  if (m_nKind == kindRaster) return nullptr;
  // Made on first use and then shared by later loads into this icon, until Clear releases it.
  if (!m_pMarkupContext) m_pMarkupContext = KTPMarkupCreateContext(nullptr, TRUE);
  return m_pMarkupContext;
}

CKTPImageManagerVectorImageHandle CKTPImageManagerIcon::LoadVectorImage(IStream* pStream) {
  return CKTPImageManagerVectorImageHandle::Load(pStream, GetMarkupContext());
}

SIZE_T CKTPImageManagerIcon::CopyVectorBits(BYTE* pBuffer, SIZE_T nLength, int x, int y, int nWidth, int nHeight) {
  if (m_nKind != kindVector) return 0;
  CKTPSvgImage* pSvg = m_vectorImages[vectorNormal].GetSvgImage();
  // CopyBits takes edges, not a size: x = 10 with a width of 16 gives a right edge of 26. Vector
  // images that are not SVG give 0.
  return pSvg ? pSvg->CopyBits(pBuffer, nLength, x, y, x + nWidth, y + nHeight) : 0;
}

HBITMAP CKTPImageManagerIcon::InvertAlphaBitmap(HBITMAP hBitmap) {
  return CKTPImageManager::InvertAlphaBitmap(hBitmap);
}

// Fills in zero dimensions. For a 32 x 24 icon, (16, 0) becomes 16 x 12, since 16 * 24 / 32 is 12,
// and (0, 0) becomes 32 x 24. The width must be settled first because the height is worked out
// from it. Without an icon width the height stays 0, which avoids a division by zero.
CSize CKTPImageManagerIcon::DrawSize(CSize sz) const {
  if (sz.cx == 0) sz.cx = GetWidth();
  if (sz.cy == 0) sz.cy = GetWidth() ? static_cast<int>(static_cast<LONGLONG>(sz.cx) * GetHeight() / GetWidth()) : 0;
  return sz;
}

void CKTPImageManagerIcon::DrawVector(CDC* pDC, const CKTPImageManagerVectorImageHandle& handle, const RECT& rc) const {
  if (pDC) handle.Draw(pDC->m_hDC, rc);
}

void CKTPImageManagerIcon::DrawImageListEntry(CDC* pDC, CPoint pt, CSize sz, COLORREF clrBk, COLORREF clrFg,
                                              UINT nStyle) const {
  // The entry's index is the distance from the list's first command: with a base of 100, command
  // 105 draws image 5.
  if (!pDC || !m_pImageList || !m_pImageList->m_hImageList) return;
  ::ImageList_DrawEx(m_pImageList->m_hImageList, static_cast<int>(m_nID - m_pImageList->m_nBaseCommand), pDC->m_hDC,
                     pt.x, pt.y, sz.cx, sz.cy, clrBk, clrFg, nStyle);
}

void CKTPImageManagerIcon::Draw(CDC* pDC, CPoint pt) {
  if (m_nKind == kindVector) {
    // No size is known here, so the handle gets an empty rectangle that marks just the position.
    DrawVector(pDC, m_vectorImages[vectorNormal], RECT{pt.x, pt.y, pt.x, pt.y});
  } else if (m_pImageList) {
    DrawImageListEntry(pDC, pt, CSize(0, 0), CLR_NONE, CLR_NONE, ILD_TRANSPARENT);
  } else {
    m_hIcons[iconNormal].Draw(pDC, pt.x, pt.y, m_nWidth, m_nHeight, m_bDrawComposited);
  }
}

void CKTPImageManagerIcon::Draw(CDC* pDC, CPoint pt, CSize sz) { Draw(pDC, pt, stateNormal, sz); }

void CKTPImageManagerIcon::Draw(CDC* pDC, CPoint pt, int nState) {
  if (m_nKind == kindVector) {
    DrawVector(pDC, GetVectorImage(nState), RECT{pt.x, pt.y, pt.x, pt.y});
  } else if (m_pImageList) {
    DrawImageListEntry(pDC, pt, CSize(0, 0), CLR_NONE, CLR_NONE, ILD_TRANSPARENT);
  } else {
    GetIcon(nState).Draw(pDC, pt.x, pt.y, m_nWidth, m_nHeight, m_bDrawComposited);
  }
}

void CKTPImageManagerIcon::Draw(CDC* pDC, CPoint pt, int nState, CSize sz) {
  // Vector images leave before DrawSize, so a zero size reaches them as an empty rectangle.
  if (m_nKind == kindVector) {
    DrawVector(pDC, GetVectorImage(nState), RECT{pt.x, pt.y, pt.x + sz.cx, pt.y + sz.cy});
    return;
  }
  sz = DrawSize(sz);
  if (m_pImageList)
    DrawImageListEntry(pDC, pt, sz, CLR_NONE, CLR_NONE, ILD_TRANSPARENT);
  else
    GetIcon(nState).Draw(pDC, pt.x, pt.y, sz.cx, sz.cy, m_bDrawComposited);
}

// The two colours and the style matter for image list entries alone; other icons draw the given
// handle. For an image list entry the handle is ignored instead.
void CKTPImageManagerIcon::DrawEx(CDC* pDC, CPoint pt, CKTPImageManagerIconHandle& handle, CSize sz, COLORREF clrBk,
                                  COLORREF clrFg, UINT nStyle) {
  sz = DrawSize(sz);
  if (m_pImageList)
    DrawImageListEntry(pDC, pt, sz, clrBk, clrFg, nStyle | ILD_TRANSPARENT);
  else
    handle.Draw(pDC, pt.x, pt.y, sz.cx, sz.cy, m_bDrawComposited);
}

void CKTPImageManagerIcon::DrawMono(CDC* pDC, CPoint pt, CKTPImageManagerIconHandle& handle, CSize sz, COLORREF clr) {
  // Alpha icons are left undrawn: the method works from a flat bitmap on a white ground, which
  // cannot carry their partial transparency.
  if (!pDC || !pDC->m_hDC || handle.IsAlpha()) return;
  sz = DrawSize(sz);
  if (sz.cx <= 0 || sz.cy <= 0) return;
  HBITMAP hBitmap = ::CreateCompatibleBitmap(pDC->m_hDC, sz.cx, sz.cy);
  HDC hMem = hBitmap ? ::CreateCompatibleDC(pDC->m_hDC) : nullptr;
  if (hMem) {
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    const RECT rc{0, 0, sz.cx, sz.cy};
    ::FillRect(hMem, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    CDC* pMem = CDC::FromHandle(hMem);
    if (m_pImageList)
      DrawImageListEntry(pMem, CPoint(0, 0), sz, CLR_NONE, CLR_NONE, ILD_TRANSPARENT);
    else
      handle.Draw(pMem, 0, 0, sz.cx, sz.cy, FALSE);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
    // The white ground around the icon counts as background in the monochrome conversion, so
    // DrawStateW lays this brush over the icon's shape.
    HBRUSH hBrush = ::CreateSolidBrush(clr);
    ::DrawStateW(pDC->m_hDC, hBrush, nullptr, reinterpret_cast<LPARAM>(hBitmap), 0, pt.x, pt.y, sz.cx, sz.cy,
                 DST_BITMAP | DSS_MONO);
    ::DeleteObject(hBrush);
  }
  if (hBitmap) ::DeleteObject(hBitmap);
}

void CKTPImageManagerIcon::CreateDisabledIcon(COLORREF clrFirst, COLORREF clrSecond) {
  // An existing image is kept even if other colours are passed; ClearDerived has to run before new
  // colours take effect.
  if (!m_hIcons[iconDisabledAuto].IsEmpty()) return;
  CKTPImageManagerIconHandle temp;
  temp.CopyHandle(m_hIcons[iconNormal]);
  // Both colours are needed for blending. If either is -1, the plain grey formula is used and the
  // byte arrays below have no effect.
  const bool bBlend = clrFirst != static_cast<COLORREF>(-1) && clrSecond != static_cast<COLORREF>(-1);
  // Blue, green, red, the byte order of the pixels, so that index c means the same channel in
  // both.
  const BYTE first[3] = {GetBValue(clrFirst), GetGValue(clrFirst), GetRValue(clrFirst)};
  const BYTE second[3] = {GetBValue(clrSecond), GetGValue(clrSecond), GetRValue(clrSecond)};
  if (temp.GetBitmap()) {
    LPBYTE pBits = temp.PreMultiply();
    if (pBits) {
      RecolourPixels(pBits, temp.GetExtent(), [&](BYTE* p) {
        const UINT a = p[3];
        // A fully transparent pixel has no colour to recover, and its alpha would be the divisor
        // below.
        if (a == 0) return;
        const UINT divisor = static_cast<UINT>(a / kDisabledAlphaDivisor);
        // Undoes the premultiplication, so that luminance is taken from the true colour. A grey
        // pixel of 64 at alpha 128 gives 64 * 255 / 128 = 127, luminance 0.498 and a grey of 179;
        // multiplied by alpha again it is stored as 89.
        const UINT b = p[0] * 255 / divisor, g = p[1] * 255 / divisor, r = p[2] * 255 / divisor;
        const double dLum = Luminance(r, g, b);
        for (int c = 0; c < 3; ++c)
          p[c] = static_cast<BYTE>(DisabledChannel(dLum, first[c], second[c], bBlend) * a / 255);
      });
    }
  } else if (temp.GetIcon()) {
    // This branch has no alpha to undo. RGB takes red first, hence the indices run from 2 down to
    // 0.
    RecolourIcon(temp, [&](COLORREF clr) {
      const double dLum = Luminance(GetRValue(clr), GetGValue(clr), GetBValue(clr));
      return RGB(DisabledChannel(dLum, first[2], second[2], bBlend), DisabledChannel(dLum, first[1], second[1], bBlend),
                 DisabledChannel(dLum, first[0], second[0], bBlend));
    });
  }
  m_hIcons[iconDisabledAuto].CopyHandle(temp);
}

void CKTPImageManagerIcon::CreateShadowIcon() {
  if (!m_hIcons[iconNormal].IsStripEligible()) return;
  const COLORREF clrBase = KTPGetColor(31);
  // Three quarters of the base colour, in pixel byte order: a channel of 200 becomes 150.
  const BYTE shadow[3] = {static_cast<BYTE>(GetBValue(clrBase) * 0.75), static_cast<BYTE>(GetGValue(clrBase) * 0.75),
                          static_cast<BYTE>(GetRValue(clrBase) * 0.75)};
  CKTPImageManagerIconHandle temp;
  // Starts from the hot icon, or from the normal one when there is no hot icon, because that is
  // the shape the shadow belongs to.
  temp.CopyHandle(GetHotIcon());
  if (temp.GetBitmap()) {
    LPBYTE pBits = temp.PreMultiply();
    if (pBits) {
      RecolourPixels(pBits, temp.GetExtent(), [&](BYTE* p) {
        const UINT a = p[3];
        // The alpha byte stays, so soft edges survive, and the colour is premultiplied to match
        // it: 150 at alpha 128 is stored as 75. Transparent pixels become 0 without a special
        // case.
        for (int c = 0; c < 3; ++c) p[c] = static_cast<BYTE>(shadow[c] * a / 255);
      });
    }
  } else if (temp.GetIcon()) {
    RecolourIcon(temp, [&](COLORREF) { return RGB(shadow[2], shadow[1], shadow[0]); });
  }
  m_hIcons[iconShadow].CopyHandle(temp);
}

CKTPImageManagerIconSet::CKTPImageManagerIconSet(UINT nID, CKTPImageManager* pManager)
    : m_mapIcons(10), m_nID(nID), m_pManager(pManager) {}

CKTPImageManagerIconSet::~CKTPImageManagerIconSet() { RemoveAll(); }

// Width 0 asks for the narrowest icon and 1 for the widest, even when bScaled is FALSE. Other
// widths need an exact match unless bScaled allows the nearest. With icons of 16 and 32, a request
// for 24 is 8 away from both and gets 16. An empty set gives null.
CKTPImageManagerIcon* CKTPImageManagerIconSet::GetIcon(UINT nWidth, BOOL bScaled) const {
  CKTPImageManagerIcon* pIcon = nullptr;
  if (nWidth != 0 && nWidth != 1) {
    if (m_mapIcons.Lookup(nWidth, pIcon)) return pIcon;
    if (!bScaled) return nullptr;
  }
  CKTPImageManagerIcon* pBest = nullptr;
  UINT nBestWidth = 0;
  ULONGLONG nBestDistance = ULLONG_MAX;
  POSITION pos = m_mapIcons.GetStartPosition();
  while (pos) {
    UINT nIconWidth = 0;
    m_mapIcons.GetNextAssoc(pos, nIconWidth, pIcon);
    bool bBetter;
    if (nWidth == 0) {
      bBetter = !pBest || nIconWidth < nBestWidth;
    } else if (nWidth == 1) {
      bBetter = !pBest || nIconWidth > nBestWidth;
    } else {
      // The smaller width is taken from the larger, as an unsigned difference the other way round
      // would wrap.
      const ULONGLONG nDistance = nIconWidth > nWidth ? nIconWidth - nWidth : nWidth - nIconWidth;
      // Equal distances go to the narrower icon, whatever the map's order.
      bBetter = nDistance < nBestDistance || (nDistance == nBestDistance && nIconWidth < nBestWidth);
      if (bBetter) nBestDistance = nDistance;
    }
    if (bBetter) {
      pBest = pIcon;
      nBestWidth = nIconWidth;
    }
  }
  return pBest;
}

void CKTPImageManagerIconSet::SetAt(UINT nWidth, CKTPImageManagerIcon* pIcon) {
  CKTPImageManagerIcon* pOld = nullptr;
  // Setting the icon that is already there must not release it, or the map would keep a pointer
  // the set no longer has a reference to. A replaced icon is cleared first, so other holders of it
  // lose its images too.
  if (m_mapIcons.Lookup(nWidth, pOld) && pOld && pOld != pIcon) {
    pOld->Clear(TRUE);
    pOld->InternalRelease();
  }
  m_mapIcons.SetAt(nWidth, pIcon);
}

CKTPImageManagerIcon* CKTPImageManagerIconSet::CreateIcon(UINT nWidth) {
  CKTPImageManagerIcon* pIcon = nullptr;
  if (m_mapIcons.Lookup(nWidth, pIcon)) return pIcon;
  // The height of 15 is a placeholder until SetIcon takes the real size from the image. The map's
  // key is unsigned, so a width beyond INT_MAX is capped for the icon while the key stays as
  // given.
  pIcon = new CKTPImageManagerIcon(m_nID, static_cast<int>(nWidth > INT_MAX ? INT_MAX : nWidth), 15, this);
  m_mapIcons.SetAt(nWidth, pIcon);
  return pIcon;
}

// Returns an icon already stored at this width whatever its kind. A raster one then refuses the
// vector image, and the caller sees FALSE.
CKTPImageManagerIcon* CKTPImageManagerIconSet::CreateVectorIcon(UINT nWidth) {
  CKTPImageManagerIcon* pIcon = nullptr;
  if (m_mapIcons.Lookup(nWidth, pIcon)) return pIcon;
  pIcon = new CKTPImageManagerIcon(m_nID, this, static_cast<int>(nWidth > INT_MAX ? INT_MAX : nWidth), 0);
  m_mapIcons.SetAt(nWidth, pIcon);
  return pIcon;
}

void CKTPImageManagerIconSet::SetIcon(CKTPImageManagerIconHandle& handle, UINT nWidth) {
  CreateIcon(nWidth)->SetIcon(handle);
}

BOOL CKTPImageManagerIconSet::SetVectorIcon(const CKTPImageManagerVectorImageHandle& handle, UINT nWidth) {
  if (handle.IsEmpty()) return FALSE;
  return CreateVectorIcon(nWidth)->SetVectorIcon(handle);
}

BOOL CKTPImageManagerIconSet::LoadVectorIcon(IStream* pStream, UINT nWidth) {
  return ChangeVectorIcon(nWidth, [&](CKTPImageManagerIcon* pIcon) {
    // The icon must exist before the image is read, because loading uses the icon's own markup
    // context. ChangeVectorIcon takes a newly made icon out again when this fails.
    const CKTPImageManagerVectorImageHandle handle = pIcon->LoadVectorImage(pStream);
    return !handle.IsEmpty() && pIcon->SetVectorIcon(handle);
  });
}

BOOL CKTPImageManagerIconSet::ChangeVectorIcon(UINT nWidth, const std::function<BOOL(CKTPImageManagerIcon*)>& change) {
  CKTPImageManagerIcon* pIcon = nullptr;
  // Looked up before CreateVectorIcon, after which the width is present in either case and a new
  // icon could not be told from an old one.
  const BOOL bExisted = m_mapIcons.Lookup(nWidth, pIcon);
  pIcon = CreateVectorIcon(nWidth);
  if (change(pIcon)) return TRUE;
  // A failed change leaves the set as it was: an icon made for it goes again.
  if (!bExisted) {
    // The key goes before the release, so the map does not hold a pointer to an icon that may be
    // gone.
    m_mapIcons.RemoveKey(nWidth);
    pIcon->Clear(TRUE);
    pIcon->InternalRelease();
  }
  return FALSE;
}

void CKTPImageManagerIconSet::RefreshAll() {
  POSITION pos = m_mapIcons.GetStartPosition();
  while (pos) {
    UINT nWidth = 0;
    CKTPImageManagerIcon* pIcon = nullptr;
    m_mapIcons.GetNextAssoc(pos, nWidth, pIcon);
    // Supplied images stay; the generated ones are built again on the next request. SetIcon of an
    // icon calls this for its whole set, so its siblings' generated images go as well.
    if (pIcon->GetKind() == CKTPImageManagerIcon::kindRaster) pIcon->ClearDerived();
  }
}

void CKTPImageManagerIconSet::RemoveAll() {
  POSITION pos = m_mapIcons.GetStartPosition();
  while (pos) {
    UINT nWidth = 0;
    CKTPImageManagerIcon* pIcon = nullptr;
    m_mapIcons.GetNextAssoc(pos, nWidth, pIcon);
    // Clearing comes before the release because an icon still referenced elsewhere outlives the
    // set, and it should not keep its images.
    pIcon->Clear(TRUE);
    pIcon->InternalRelease();
  }
  // Until this call the map still holds the released pointers, so nothing may look icons up during
  // the loop.
  m_mapIcons.RemoveAll();
}
