#pragma once
// One raster image of an image-manager icon: an HICON, a 32-bit alpha bitmap
// (premultiplied once its pixel pointer is known), or a slot in a shared strip
// of its manager (KTPImageManagerResource.h). At most one of the three is set;
// the handle is empty when none is, or when its extent is (0, 0).
//
// A handle owns what it holds unless it was given a shared object; Clear
// destroys what it owns (giving a strip slot back to its strip). Handles are
// not copyable: CopyHandle makes an owned copy, moving it into the manager's
// strip of its size when the handle has a manager that uses shared strips.
// A handle is used by one thread at a time; strips lock themselves.
#include <windows.h>

#include "platform/platform.h"

class CKTPImageManager;
class CKTPImageManagerResource;
struct KTP_IMAGERESOURCE_INFO;

class CKTPImageManagerIconHandle {
 public:
  CKTPImageManagerIconHandle() = default;
  CKTPImageManagerIconHandle(HICON hIcon, BOOL bUseResources, BOOL bShared);
  ~CKTPImageManagerIconHandle();
  CKTPImageManagerIconHandle(const CKTPImageManagerIconHandle&) = delete;
  CKTPImageManagerIconHandle& operator=(const CKTPImageManagerIconHandle&) = delete;

  void Clear();
  void SetIcon(HICON hIcon, BOOL bShared);
  void SetBitmap(HBITMAP hBitmap, BOOL bShared);
  void CopyHandle(CKTPImageManagerIconHandle& source);

  SIZE ComputeExtent() const;
  SIZE GetExtent() const { return m_szExtent; }
  BOOL IsEmpty() const;
  BOOL IsAlpha() const;
  HICON GetIcon() const { return m_hIcon; }
  // The own bitmap, or the colour strip of the slot.
  HBITMAP GetBitmap() const;
  KTP_IMAGERESOURCE_INFO* GetSlot() const { return m_pSlot; }
  // The premultiplied pixels; a bitmap without known pixels is first
  // replaced by its premultiplied copy. NULL without a bitmap.
  LPBYTE PreMultiply();

  BOOL LoadIcon(LPCWSTR lpszName, int nWidth, int nHeight, BOOL bBestFit = FALSE, int nMode = 0);
  // nMode with best fit: 0 exact size, 1 smallest not smaller, 2 largest
  // not larger. Every size, offset and count in the resources is checked
  // against the resource's own size.
  BOOL LoadIconFromModule(HMODULE hModule, LPCWSTR lpszName, int nWidth, int nHeight, BOOL bBestFit = FALSE,
                          int nMode = 0);

  void Draw(CDC* pDC, int x, int y, int nWidth, int nHeight, BOOL bComposited = FALSE);
  // The caller owns the icon.
  HICON ScaleIconToDpi(int nMinDpi = 0) const;

  void SetManager(CKTPImageManager* pManager) { m_pManager = pManager; }
  CKTPImageManager* GetManager() const { return m_pManager; }
  BOOL IsStripEligible() const { return m_bUseResources; }
  void SetStripEligible(BOOL bUseResources) { m_bUseResources = bUseResources; }
  BOOL IsOwned() const { return m_bOwn; }
  LPBYTE GetBits() const { return m_pBits; }
  // Takes a bitmap whose pixel pointer is known to hold premultiplied pixels.
  void SetAlphaBitmap(HBITMAP hBitmap, LPBYTE pBits);

  // Draws an icon on a surface that needs real alpha: through a magenta
  // keyed 32-bit buffer blended onto the target. A negative width mirrors.
  static void DrawComposited(CDC* pDC, int x, int y, int nWidth, int nHeight, HICON hIcon);

 private:
  BOOL LoadIconDirect(HMODULE hModule, LPCWSTR lpszName, int nWidth, int nHeight);

  HICON m_hIcon = nullptr;
  HBITMAP m_hBitmap = nullptr;
  LPBYTE m_pBits = nullptr;
  BOOL m_bOwn = FALSE;
  CKTPImageManager* m_pManager = nullptr;
  KTP_IMAGERESOURCE_INFO* m_pSlot = nullptr;
  SIZE m_szExtent{0, 0};
  BOOL m_bUseResources = TRUE;
};
