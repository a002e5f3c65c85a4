#pragma once
// CImageList: a system image list. The object owns the list it made (Create)
// or was given (Attach) and destroys it when destroyed; Detach gives it up.
// FromHandle returns a temporary wrapper of the calling thread that does not
// own the list (see ThreadState). Image indexes are the system's: a bad index
// fails the call (FALSE, -1 or null), nothing throws.

#include <windows.h>
#include <commctrl.h>

#include "platform/core/Object.h"

class CBitmap;
class CDC;

class CImageList : public CObject {
  DECLARE_DYNCREATE(CImageList)
 public:
  CImageList() = default;
  ~CImageList() override;
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;

  HIMAGELIST m_hImageList = nullptr;
  operator HIMAGELIST() const { return m_hImageList; }
  HIMAGELIST GetSafeHandle() const { return m_hImageList; }

  static CImageList* FromHandle(HIMAGELIST hImageList);
  BOOL Attach(HIMAGELIST hImageList);
  HIMAGELIST Detach();
  BOOL DeleteImageList();

  // nFlags: ILC_COLOR* | ILC_MASK; FALSE when this object already holds a list.
  BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);

  int GetImageCount() const { return m_hImageList ? ImageList_GetImageCount(m_hImageList) : 0; }
  BOOL GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const;
  BOOL GetIconSize(int* cx, int* cy) const;
  // Changes the image size; the list loses all its images.
  BOOL SetIconSize(int cx, int cy);
  COLORREF SetBkColor(COLORREF cr);  // CLR_NONE: draw transparently through the mask

  // The index of the (first) new image, or -1. With a mask colour, pixels of
  // that colour become transparent (and black in the stored image).
  int Add(CBitmap* pbmImage, CBitmap* pbmMask);
  int Add(CBitmap* pbmImage, COLORREF crMask);
  int Add(HICON hIcon);
  BOOL Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask);
  int Replace(int nImage, HICON hIcon);  // the index, or -1

  // nStyle: ILD_* flags. DrawEx draws only the top-left sz of the image (0 x 0:
  // all of it), masked pixels in clrBk unless that is CLR_NONE, and blends
  // with clrFg for ILD_BLEND.
  BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);
  BOOL DrawEx(CDC* pDC, int nImage, POINT pt, SIZE sz, COLORREF clrBk, COLORREF clrFg, UINT nStyle);
  // A new icon of the image, which the caller destroys (DestroyIcon); null on failure.
  HICON ExtractIcon(int nImage);
};
