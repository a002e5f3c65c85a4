#pragma once
// The command images of the image manager.
//
// CKTPImageManagerIcon is one picture of one command at one width: raster
// (icon handles for the normal, hot, checked, pressed and disabled states,
// plus a generated disabled image and a shadow built on demand) or vector
// (shared SVG or markup documents per state). An icon's kind is fixed by its
// first image; images of the other kind are refused until an archive loads
// a different kind. CKTPImageManagerIconSet keeps the icons of one command
// id by width. Both are reference-counted command targets, used on the
// threads that draw; they are not synchronised.
//
// Serialize writes and reads the icon's archive record. Loading treats the
// archive as untrusted: every header, dimension and byte count is checked
// before anything is allocated, and a record that cannot be read raises the
// archive's exception (CArchiveException*).
#include <windows.h>

#include <functional>

#include "platform/platform.h"
#include "toolkit/common/core/KTPCmdTarget.h"
#include "toolkit/common/images/KTPImageManagerIconHandle.h"
#include "toolkit/common/images/KTPImageManagerVectorImage.h"

class CKTPImageManager;
class CKTPImageManagerIconSet;
class CKTPImageManagerImageList;
class CKTPMarkupContext;

class CKTPImageManagerIcon : public CKTPCmdTarget {
  DECLARE_DYNAMIC(CKTPImageManagerIcon)
 public:
  enum { kindNone = 0, kindRaster = 1, kindVector = 2 };
  // The states of GetIcon(state), GetVectorImage and the adding operations.
  enum { stateNormal = 0, stateDisabled = 1, stateHot = 2, stateChecked = 3, statePressed = 4 };
  // The archive's first value for a vector icon: high 16 bits set, low 16 bits 2.
  static constexpr int kVectorMarker = -65534;
  static constexpr int kArchiveFormat = 44;

  CKTPImageManagerIcon(UINT nID, int nWidth, int nHeight, CKTPImageManagerIconSet* pIconSet);
  CKTPImageManagerIcon(UINT nID, int nWidth, int nHeight, CKTPImageManagerImageList* pImageList);
  CKTPImageManagerIcon(UINT nID, CKTPImageManagerIconSet* pIconSet, int nNominalWidth, int nNominalHeight);
  ~CKTPImageManagerIcon() override;

  void Clear(BOOL bAll);
  // Drops the images built from the others (further derived, shadow,
  // generated disabled).
  void ClearDerived();

  BOOL SetIcon(CKTPImageManagerIconHandle& handle);
  void SetHotIcon(CKTPImageManagerIconHandle& handle);
  // The state's given image (1 disabled, 2 hot, 3 checked, 4 pressed).
  CKTPImageManagerIconHandle* GetStateHandle(int nState);
  // Sets a state's given image (the registry's path for states 1 to 4): a
  // vector icon ignores it; the derived images are dropped.
  void SetStateIcon(CKTPImageManagerIconHandle& handle, int nState);

  CKTPImageManagerIconHandle& GetIcon() { return m_hIcons[iconNormal]; }
  CKTPImageManagerIconHandle& GetHotIcon();
  CKTPImageManagerIconHandle& GetCheckedIcon();
  CKTPImageManagerIconHandle& GetPressedIcon();
  CKTPImageManagerIconHandle& GetShadowIcon();
  CKTPImageManagerIconHandle& GetIcon(int nState);

  int GetKind() const { return m_nKind; }
  UINT GetID() const { return m_nID; }
  int GetWidth() const;
  int GetHeight() const;
  CSize GetExtent() const { return CSize(GetWidth(), GetHeight()); }
  CSize GetNominalSize() const { return CSize(m_nNominalWidth, m_nNominalHeight); }
  BOOL IsAlpha() const;
  BOOL HasNormalIcon() const;
  BOOL HasDisabledIcon() const;
  CKTPImageManagerIconSet* GetIconSet() const { return m_pIconSet; }
  CKTPImageManagerImageList* GetImageList() const { return m_pImageList; }

  CKTPImageManagerVectorImageHandle GetVectorImage(int nState) const;
  CKTPImageManagerVectorImageHandle GetVectorIcon() const { return m_vectorImages[vectorNormal]; }
  BOOL SetVectorImage(const CKTPImageManagerVectorImageHandle& handle, int nState);
  BOOL SetVectorIcon(const CKTPImageManagerVectorImageHandle& handle) { return SetVectorImage(handle, stateNormal); }
  BOOL SetDisabledVectorIcon(const CKTPImageManagerVectorImageHandle& handle) {
    return SetVectorImage(handle, stateDisabled);
  }
  BOOL SetHotVectorIcon(const CKTPImageManagerVectorImageHandle& handle) { return SetVectorImage(handle, stateHot); }
  BOOL SetCheckedVectorIcon(const CKTPImageManagerVectorImageHandle& handle) {
    return SetVectorImage(handle, stateChecked);
  }
  BOOL SetPressedVectorIcon(const CKTPImageManagerVectorImageHandle& handle) {
    return SetVectorImage(handle, statePressed);
  }
  BOOL IsVectorSvg(int nState) const;
  // Whether the icon draws its normal state from an SVG image.
  BOOL IsSvgVectorIcon() const { return IsVectorSvg(stateNormal); }
  CKTPMarkupContext* GetMarkupContext();
  CKTPImageManagerVectorImageHandle LoadVectorImage(IStream* pStream);
  SIZE_T CopyVectorBits(BYTE* pBuffer, SIZE_T nLength, int x, int y, int nWidth, int nHeight);

  void Draw(CDC* pDC, CPoint pt);
  void Draw(CDC* pDC, CPoint pt, CSize sz);
  void Draw(CDC* pDC, CPoint pt, int nState);
  void Draw(CDC* pDC, CPoint pt, int nState, CSize sz);
  void DrawEx(CDC* pDC, CPoint pt, CKTPImageManagerIconHandle& handle, CSize sz, COLORREF clrBk, COLORREF clrFg,
              UINT nStyle);
  void DrawMono(CDC* pDC, CPoint pt, CKTPImageManagerIconHandle& handle, CSize sz, COLORREF clr);

  // Both colours -1: a grey image; otherwise a blend of the two by luminance.
  void CreateDisabledIcon(COLORREF clrFirst = static_cast<COLORREF>(-1),
                          COLORREF clrSecond = static_cast<COLORREF>(-1));
  void CreateShadowIcon();
  // A horizontally mirrored copy of a 32-bit bitmap (the image manager's helper).
  static HBITMAP InvertAlphaBitmap(HBITMAP hBitmap);

  void Serialize(CArchive& ar) override;

  BOOL m_bDrawComposited = FALSE;

 private:
  enum {
    iconNormal = 0,
    iconDerived = 1,
    iconShadow = 2,
    iconHot = 3,
    iconChecked = 4,
    iconPressed = 5,
    iconDisabled = 6,
    iconDisabledAuto = 7,
    iconCount = 8
  };
  enum { vectorNormal = 0, vectorHot = 1, vectorChecked = 2, vectorPressed = 3, vectorDisabled = 4, vectorCount = 5 };

  void Init(CKTPImageManager* pManager);
  CSize DrawSize(CSize sz) const;
  void DrawVector(CDC* pDC, const CKTPImageManagerVectorImageHandle& handle, const RECT& rc) const;
  void DrawImageListEntry(CDC* pDC, CPoint pt, CSize sz, COLORREF clrBk, COLORREF clrFg, UINT nStyle) const;
  void SerializeImage(CArchive& ar, CKTPImageManagerIconHandle& handle, int nFormat);
  void SerializeVectorImage(CArchive& ar, int nSlot);

  UINT m_nID;
  int m_nKind = kindRaster;
  int m_nWidth = 0;
  int m_nHeight = 0;
  int m_nNominalWidth = 0;
  int m_nNominalHeight = 0;
  CKTPImageManagerIconHandle m_hIcons[iconCount];
  CKTPImageManagerIconSet* m_pIconSet = nullptr;
  CKTPImageManagerImageList* m_pImageList = nullptr;
  CKTPMarkupContext* m_pMarkupContext = nullptr;
  CKTPImageManagerVectorImageHandle m_vectorImages[vectorCount];
};

class CKTPImageManagerIconSet : public CKTPCmdTarget {
  DECLARE_DYNAMIC(CKTPImageManagerIconSet)
 public:
  CKTPImageManagerIconSet(UINT nID, CKTPImageManager* pManager);
  ~CKTPImageManagerIconSet() override;

  // Width 0: the narrowest icon; 1: the widest; others: that width, else
  // (when scaled) the nearest, ties going to the narrower.
  CKTPImageManagerIcon* GetIcon(UINT nWidth, BOOL bScaled = TRUE) const;
  CKTPImageManagerIcon* CreateIcon(UINT nWidth);
  CKTPImageManagerIcon* CreateVectorIcon(UINT nWidth);
  void SetIcon(CKTPImageManagerIconHandle& handle, UINT nWidth);
  BOOL SetVectorIcon(const CKTPImageManagerVectorImageHandle& handle, UINT nWidth);
  BOOL LoadVectorIcon(IStream* pStream, UINT nWidth);
  // Runs change on the vector icon of that width, made for it when there is
  // none. When change fails the set is left as it was: an icon made for it
  // goes again.
  BOOL ChangeVectorIcon(UINT nWidth, const std::function<BOOL(CKTPImageManagerIcon*)>& change);
  void RefreshAll();
  void RemoveAll();
  // Stores an icon under a width, releasing the one stored there before.
  void SetAt(UINT nWidth, CKTPImageManagerIcon* pIcon);

  UINT GetID() const { return m_nID; }
  CKTPImageManager* GetImageManager() const { return m_pManager; }
  const CMap<UINT, UINT, CKTPImageManagerIcon*, CKTPImageManagerIcon*>& GetIcons() const { return m_mapIcons; }

 private:
  CMap<UINT, UINT, CKTPImageManagerIcon*, CKTPImageManagerIcon*> m_mapIcons;
  UINT m_nID;
  CKTPImageManager* m_pManager;
};
