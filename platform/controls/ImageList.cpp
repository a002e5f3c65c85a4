/*
 * Wraps a comctl32 image list handle in an object that destroys it on destruction. Create and
 * Attach fill an empty object, and Detach hands the handle back to the caller. The image
 * operations check the handle and their pointer arguments first, and answer FALSE, -1, CLR_NONE or
 * null without calling the library when one is missing.
 */
#include "platform/controls/ImageList.h"

#include "platform/core/ThreadState.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObject.h"

IMPLEMENT_DYNCREATE(CImageList, CObject)

namespace {
HBITMAP bitmapOf(CBitmap* bitmap) { return bitmap ? static_cast<HBITMAP>(bitmap->m_hObject) : nullptr; }
HDC dcOf(CDC* dc) { return dc ? dc->m_hDC : nullptr; }
}  // namespace

CImageList::~CImageList() { DeleteImageList(); }

CImageList* CImageList::FromHandle(HIMAGELIST hImageList) {
  return platform::temporaryFor<CImageList, &CImageList::m_hImageList>(hImageList);
}

BOOL CImageList::Attach(HIMAGELIST hImageList) {
  // An object already holding a list refuses another, so the handle it has to destroy is not
  // overwritten.
  if (hImageList == nullptr || m_hImageList != nullptr) return FALSE;
  m_hImageList = hImageList;
  return TRUE;
}

HIMAGELIST CImageList::Detach() {
  HIMAGELIST h = m_hImageList;
  m_hImageList = nullptr;
  return h;
}

BOOL CImageList::DeleteImageList() {
  if (m_hImageList == nullptr) return FALSE;
  // Detach empties the member before the list is destroyed, so a second call, or the destructor
  // afterwards, finds null and does nothing.
  return ImageList_Destroy(Detach());
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow) {
  // Tested before the list is made: Attach would refuse the new handle and nobody would be left to
  // destroy it.
  if (m_hImageList != nullptr) return FALSE;
  // A failed creation yields null, which Attach turns into FALSE.
  return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

BOOL CImageList::GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const {
  return m_hImageList && pImageInfo ? ImageList_GetImageInfo(m_hImageList, nImage, pImageInfo) : FALSE;
}

BOOL CImageList::GetIconSize(int* cx, int* cy) const {
  return m_hImageList && cx && cy ? ImageList_GetIconSize(m_hImageList, cx, cy) : FALSE;
}

BOOL CImageList::SetIconSize(int cx, int cy) {
  return m_hImageList ? ImageList_SetIconSize(m_hImageList, cx, cy) : FALSE;
}

COLORREF CImageList::SetBkColor(COLORREF cr) {
  return m_hImageList ? ImageList_SetBkColor(m_hImageList, cr) : CLR_NONE;
}

int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask) {
  // The mask may be null; the image may not. The result is the index of the first new image.
  return m_hImageList && pbmImage ? ImageList_Add(m_hImageList, bitmapOf(pbmImage), bitmapOf(pbmMask)) : -1;
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask) {
  return m_hImageList && pbmImage ? ImageList_AddMasked(m_hImageList, bitmapOf(pbmImage), crMask) : -1;
}

// Index -1 makes ImageList_ReplaceIcon append the icon instead of replacing one.
int CImageList::Add(HICON hIcon) { return m_hImageList && hIcon ? ImageList_ReplaceIcon(m_hImageList, -1, hIcon) : -1; }

BOOL CImageList::Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask) {
  return m_hImageList && pbmImage ? ImageList_Replace(m_hImageList, nImage, bitmapOf(pbmImage), bitmapOf(pbmMask))
                                  : FALSE;
}

// Returns the image index or -1, unlike the bitmap overload's BOOL, so index 0 is a success here.
int CImageList::Replace(int nImage, HICON hIcon) {
  return m_hImageList && hIcon ? ImageList_ReplaceIcon(m_hImageList, nImage, hIcon) : -1;
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle) {
  return m_hImageList && pDC ? ImageList_Draw(m_hImageList, nImage, dcOf(pDC), pt.x, pt.y, nStyle) : FALSE;
}

BOOL CImageList::DrawEx(CDC* pDC, int nImage, POINT pt, SIZE sz, COLORREF clrBk, COLORREF clrFg, UINT nStyle) {
  return m_hImageList && pDC
             ? ImageList_DrawEx(m_hImageList, nImage, dcOf(pDC), pt.x, pt.y, sz.cx, sz.cy, clrBk, clrFg, nStyle)
             : FALSE;
}

// The icon is a new one that the caller must free with DestroyIcon.
HICON CImageList::ExtractIcon(int nImage) {
  return m_hImageList ? ImageList_GetIcon(m_hImageList, nImage, ILD_NORMAL) : nullptr;
}
