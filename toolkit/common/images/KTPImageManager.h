#pragma once
// The toolkit's image service and its bitmap helpers for 32-bit images with
// per-pixel alpha.
//
// An alpha bitmap is a 32-bit BI_RGB DIB section, each pixel blue, green,
// red, alpha; bitmaps made here are bottom-up unless a negative height asks
// otherwise. Premultiplied means each colour byte already holds
// colour * alpha / 255 (truncated); AlphaBlend expects premultiplied pixels.
//
// Every helper returns a bitmap or icon the caller owns, reports failure by
// NULL or FALSE, frees what it made on the way and never throws (FromDispatch
// excepted). The per-pixel loops run on platform::ParallelFor; the helpers
// keep no state and may be called from any thread. A BITMAPINFO handed out
// by GetBitmapBits or GetBitmapData, and the pixels with it, are malloc
// blocks the caller frees with free.
#include <windows.h>

#include "platform/platform.h"
#include "toolkit/common/core/KTPCmdTarget.h"
// The registry's containers hold these (their element types must be complete).
#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/common/images/KTPImageManagerImageList.h"
#include "toolkit/common/images/KTPImageManagerResource.h"

class CKTPPropExchange;

class CKTPImageManager : public CKTPCmdTarget {
  DECLARE_DYNAMIC(CKTPImageManager)
 public:
  CKTPImageManager();
  ~CKTPImageManager() override;

  COLORREF SetMaskColor(COLORREF clrMask);
  COLORREF GetMaskColor() const { return m_clrMask; }
  // 0 never mirror, 1 always, 2 when the DC has a right-to-left layout.
  void SetDrawReverted(int nMode) { m_nDrawReverted = nMode; }
  BOOL IsDrawReverted(CDC* pDC) const;

  // The header of a 32-bit BI_RGB bitmap; a negative height is top-down.
  static BITMAPINFO Make32BPPInfo(int nWidth, int nHeight);
  static HBITMAP Create32BPPDIBSection(HDC hDC, int nWidth, int nHeight, LPBYTE* ppBits = nullptr);
  static BOOL GetBitmapBits(CDC* pDC, HBITMAP hBitmap, PBITMAPINFO* ppInfo, LPVOID* ppBits, UINT* pnSize);
  static BOOL GetBitmapData(HBITMAP hBitmap, LPVOID* ppBits, UINT* pnBitsSize, PBITMAPINFO* ppInfo, UINT* pnInfoSize);
  static HBITMAP CopyAlphaBitmap(HBITMAP hBitmap, LPBYTE* ppBits = nullptr);
  // *pnAlpha preset to 0 becomes 1 when the image has real alpha (a partial
  // value, or both transparent and opaque pixels); preset to -1 it becomes
  // 1 when any alpha byte is not 0. Without alpha the copy keeps the
  // source's colours.
  static HBITMAP PreMultiplyAlphaBitmap(HBITMAP hBitmap, int* pnAlpha = nullptr, LPBYTE* ppBits = nullptr);
  static void PreMultiplyAlphaBitmapBits(LPBYTE pBits, UINT nSize, int* pnAlpha = nullptr);
  static void PreMultiplyAlphaBitmapBits(LPBYTE pBits, int nWidth, int nHeight, int* pnAlpha = nullptr);
  // FALSE for a count below 1, a strip narrower than the count, or any
  // failure; the parts are then not made.
  static BOOL SplitBitmap(HBITMAP hBitmap, int nCount, HBITMAP* pParts);
  // A horizontally mirrored copy of a 32-bit bitmap.
  static HBITMAP InvertAlphaBitmap(HBITMAP hBitmap);

  BOOL AlphaBlend(HDC hDestDC, const RECT& rcDest, HDC hSrcDC, const RECT& rcSrc) const;
  BOOL TransparentBlt(HDC hDestDC, const RECT& rcDest, HDC hSrcDC, const RECT& rcSrc, COLORREF clrTransparent) const;
  // The software per-pixel path of AlphaBlend: the result's alpha bytes are 0.
  static BOOL BlendImages(HDC hDestDC, const RECT& rcDest, HDC hSrcDC, const RECT& rcSrc);
  // The colour-keyed path TransparentBlt takes without the system call.
  static BOOL TransparentBltEmulation(HDC hDestDC, const RECT& rcDest, HDC hSrcDC, const RECT& rcSrc,
                                      COLORREF clrTransparent);
  static void DrawAlphaBitmap(CDC* pDC, HBITMAP hBitmap, int x, int y, int cx, int cy, int xSrc = 0, int ySrc = 0,
                              int cxSrc = 0, int cySrc = 0);

  static HBITMAP LoadBitmapOrPNG(HMODULE hModule, LPCWSTR lpszName, BOOL* pbAlpha = nullptr);
  static HBITMAP LoadBitmapOrPNG(LPCWSTR lpszName, BOOL* pbAlpha = nullptr);
  static BOOL IsPngResource(HMODULE hModule, LPCWSTR lpszName);
  // The resource must hold its header and every pixel the header claims.
  static HBITMAP LoadAlphaBitmapResource(HMODULE hModule, LPCWSTR lpszName);
  static HBITMAP LoadImageFromFile(LPCWSTR lpszPath, BOOL* pbAlpha = nullptr);

  static HICON ScaleIcon(HICON hIcon, int nWidth, int nHeight, int nNewWidth);
  static SIZE GetIconExtent(HICON hIcon);
  static BOOL IsAlphaIconsSupported();
  static BOOL IsAlphaIconHandle(HICON hIcon);
  static COLORREF GetBitmapPixel(CBitmap* pBitmap, int x, int y);
  // NULL for NULL; the manager behind an automation pointer; any other
  // object throws COleException* (E_INVALIDARG).
  static CKTPImageManager* FromDispatch(LPDISPATCH pDispatch);

  // The icon registry (KTPImageManagerRegistry.cpp): command ids to icons,
  // by width. States: 0 normal, 1 disabled, 2 hot, 3 checked, 4 pressed.
  // Filled and read on the user-interface thread; not synchronised.
  CKTPImageManagerIcon* GetImage(UINT nCommand, int nWidth = 16);
  BOOL HasIcon(UINT nCommand, int nWidth);
  CKTPImageManagerImageList* FindImageList(UINT nCommand) const;
  // Registers an image list whose image i answers for nBaseCommand + i; the
  // manager destroys the list when emptied if bDestroy.
  CKTPImageManagerImageList* AddImageList(HIMAGELIST hImageList, UINT nBaseCommand, BOOL bDestroy);

  BOOL SetIcon(CKTPImageManagerIconHandle& handle, UINT nCommand, int nWidth = 0, int nHeight = 0, int nState = 0);
  BOOL SetIcons(LPCWSTR lpszResource, UINT nCommand, int nWidth, int nHeight, int nState = 0);
  BOOL SetIconsFromGroup(HMODULE hModule, LPCWSTR lpszResource, UINT nCommand, int nWidth, int nHeight, int nState = 0);
  BOOL SetIconFromIcoFile(LPCWSTR lpszPath, UINT nCommand, int nWidth, int nHeight, int nState = 0);
  BOOL SetIcons(CBitmap& bmpIcons, const UINT* pCommands, int nCount, int nWidth, int nHeight, int nState = 0,
                BOOL bAlpha = FALSE);
  BOOL SetIcons(CImageList* pImageList, const UINT* pCommands, int nCount, int nWidth, int nHeight, int nState = 0);
  BOOL SetIcons(UINT nIDResource, const UINT* pCommands, int nCount, int nWidth, int nHeight, int nState = 0);

  BOOL SetVectorIcon(const CKTPImageManagerVectorImageHandle& handle, UINT nCommand, int nWidth, int nState = 0);
  BOOL SetVectorIconFromStream(IStream* pStream, UINT nCommand, int nWidth, int nState = 0);
  BOOL SetVectorIconFromResource(HMODULE hModule, LPCWSTR lpszType, LPCWSTR lpszName, UINT nCommand, int nWidth,
                                 int nState = 0);
  BOOL SetVectorIconFromResource(HMODULE hModule, LPCWSTR lpszType, UINT nIDResource, UINT nCommand, int nWidth,
                                 int nState = 0);

  void RemoveAll();
  void RefreshAll();
  // Forgets every generated image (disabled, faded, shadow) of every raster
  // icon and the images of the registered image lists, so that they are
  // made again in the current colours; a new look calls it.
  void ResetDerivedImages();
  // Saves or loads the whole registry. Loading an archive that is not one
  // raises CArchiveException* (badClass for a wrong check sum, endOfFile for
  // short data) and leaves what was read so far.
  void Serialize(CArchive& ar) override;
  // The registry as a property tree: "IconSet" sections, each with "Id" and
  // the set's own properties. Serialize runs this over the archive form.
  void DoPropExchange(CKTPPropExchange* pPX);
  // One set: "CheckSum" and an "Icon" section per width ("Width", "Data").
  void DoPropExchange(UINT nCommand, CKTPPropExchange* pPX);

  // The shared strip for an icon size, made on first request.
  CKTPImageManagerResource* GetResource(SIZE szIcon);
  UINT GetCustomID() const { return m_nCustomID; }
  const CMap<UINT, UINT, CKTPImageManagerIconSet*, CKTPImageManagerIconSet*>& GetIconSets() const {
    return m_mapImages;
  }
  INT_PTR GetResourceCount() const { return m_mapResources.GetCount(); }

  BOOL m_bUseSharedStrips = TRUE;

 private:
  // The alpha path of SetIcons(CBitmap&); with bPremultiplied the parts'
  // pixels are taken as they are (the PNG loader premultiplies already).
  BOOL SetAlphaIcons(HBITMAP hBitmap, const UINT* pCommands, int nCount, int nWidth, int nHeight, int nState,
                     BOOL bPremultiplied);

  COLORREF m_clrMask = static_cast<COLORREF>(-1);
  CMap<UINT, UINT, CKTPImageManagerIconSet*, CKTPImageManagerIconSet*> m_mapImages;
  CArray<CKTPImageManagerImageList*, CKTPImageManagerImageList*> m_arrImageList;
  CMap<DWORD, DWORD, CKTPImageManagerResource*, CKTPImageManagerResource*> m_mapResources;
  UINT m_nCustomID = 0x10AAA;
  int m_nDrawReverted = 2;
};

// The process-wide image manager, made on first use.
CKTPImageManager* KTPImageManager();
