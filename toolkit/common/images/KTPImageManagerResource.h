#pragma once
// A shared strip: every icon image of one size in one image manager kept in
// two wide bitmaps, a 32-bit colour DIB section (premultiplied alpha, or
// colour for masked images) and a monochrome mask, so that many command
// images cost two GDI bitmaps per size.
//
// Each image holds a slot (KTP_IMAGERESOURCE_INFO) whose rectangle never
// moves while the slot is in use. Freed slots are reused last-in first-out;
// when every slot is free again the strip lets go of its bitmaps. The
// bitmaps grow geometrically, so filling a strip with n images copies O(n)
// rows in all; the slots' rectangles are those of a strip that grows by one
// image at a time. Every operation but the constructor, GetExtent and the
// destructor holds the strip's lock: a strip may be drawn from several
// threads. Slots are owned by their strip; a caller never frees one itself.
#include <windows.h>

#include "platform/platform.h"
#include "toolkit/common/drawing/KTPDrawContext.h"

class CKTPImageManager;
class CKTPImageManagerIconHandle;
class CKTPImageManagerResource;

struct KTP_IMAGERESOURCE_INFO {
  BOOL bAlpha;  // premultiplied colour pixels; otherwise colour plus mask
  RECT rc;      // the slot in the strip
  CKTPImageManagerResource* pResource;
};

class CKTPImageManagerResource {
 public:
  CKTPImageManagerResource(CKTPImageManager* pManager, int cx, int cy);
  ~CKTPImageManagerResource();
  CKTPImageManagerResource(const CKTPImageManagerResource&) = delete;
  CKTPImageManagerResource& operator=(const CKTPImageManagerResource&) = delete;

  // NULL for an empty handle, one whose extent is not the strip's size, or
  // a GDI failure. A bitmap handle may be replaced by its premultiplied copy.
  KTP_IMAGERESOURCE_INFO* Add(CKTPImageManagerIconHandle& handle);
  KTP_IMAGERESOURCE_INFO* AllocSlot();
  // The slot must be one of this strip's slots in use.
  void FreeSlot(KTP_IMAGERESOURCE_INFO* pSlot);
  // The handle gets an owned copy of the slot's image (alpha bitmap or icon).
  void CopySlot(CKTPImageManagerIconHandle& handle, const KTP_IMAGERESOURCE_INFO* pSlot);
  void DrawSlot(CDC* pDC, const KTP_IMAGERESOURCE_INFO* pSlot, int x, int y, int cx, int cy, BOOL bComposited);
  SIZE GetExtent() const { return SIZE{m_cx, m_cy}; }
  void Clear();

  HBITMAP GetColorStrip() const { return m_hbmImage; }
  HBITMAP GetMaskStrip() const { return m_hbmMask; }
  // The width covered by slots so far, and the bitmaps' width.
  int GetStripWidth() const { return m_nStripWidth; }
  int GetCapacity() const { return m_nCapacity; }
  INT_PTR GetSlotCount() const { return m_arrSlots.GetSize(); }
  INT_PTR GetFreeSlotCount() const { return m_arrFreeSlots.GetSize(); }

 private:
  BOOL Grow();
  void CopyRowsIn(const KTP_IMAGERESOURCE_INFO* pSlot, const BYTE* pBits, BOOL bTopDown);
  HBITMAP CopyRowsOut(const KTP_IMAGERESOURCE_INFO* pSlot, LPBYTE* ppBits);

  HBITMAP m_hbmImage = nullptr;
  HBITMAP m_hbmMask = nullptr;
  CKTPBitmapDC m_dc;
  LPBYTE m_pBits = nullptr;
  CKTPImageManager* m_pManager;
  int m_cx;
  int m_cy;
  int m_nStripWidth = 0;
  int m_nCapacity = 0;
  CArray<KTP_IMAGERESOURCE_INFO*, KTP_IMAGERESOURCE_INFO*> m_arrSlots;
  CArray<KTP_IMAGERESOURCE_INFO*, KTP_IMAGERESOURCE_INFO*> m_arrFreeSlots;
  CRITICAL_SECTION m_cs;
};
