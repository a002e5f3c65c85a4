// The image manager's icon registry: adding images by command id, lookup by
// id and width, the registered image lists, the shared strips and the
// registry's archive.
#include <algorithm>
#include <climits>
#include <memory>
#include <new>
#include <vector>

#include "toolkit/common/images/KTPIconImage.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/common/images/KTPImageManagerImageList.h"
#include "toolkit/common/images/KTPImageManagerResource.h"
#include "toolkit/common/persistence/KTPPropExchangeArchive.h"
#include "toolkit/common/core/KTPScopedHandles.h"
#include "toolkit/common/resources/KTPStreams.h"

namespace {

// In a command array this id, like 0, marks a place without an image. It is honoured only when the
// number of commands differs from the number of images.
constexpr UINT kSkippedCommand = 0xDEADBEAF;
// A fixed text, not a computed sum: it is stored with each icon set, and loading stops when
// another text is found.
constexpr LPCWSTR kCheckSum = L"CKTPImageManagerIcons";

// Height in the upper 16 bits, width in the lower: 32 wide and 16 high give 0x00100020. A width of
// 65552 leaves the same lower bits as 16, so equal keys do not prove equal sizes.
DWORD StripKey(SIZE sz) { return (static_cast<DWORD>(sz.cy) << 16) | (static_cast<DWORD>(sz.cx) & 0xFFFF); }

// The cells of a strip of icons side by side in hBitmap: with a count and no
// size, the count divides the width and a cell is the bitmap's height; with a
// width and no count, the width gives the count; otherwise the caller's
// values stand. *pnStripWidth is the bitmap's width. FALSE when the bitmap
// cannot be read or is empty.
bool MeasureStrip(HBITMAP hBitmap, int& nCount, int& nWidth, int& nHeight, LONG* pnStripWidth) {
  BITMAP bm{};
  if (!::GetObjectW(hBitmap, sizeof(bm), &bm) || bm.bmWidth <= 0) return false;
  const LONG nBitmapHeight = bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight;
  // A bitmap 80 wide and 16 high with a count of 5 gives cells of 16 by 16.
  if (nWidth == 0 && nHeight == 0 && nCount > 0) {
    nWidth = bm.bmWidth / nCount;
    nHeight = nBitmapHeight;
  } else if (nCount == 0 && nWidth > 0) {
    // An 80 wide bitmap with cells 16 wide gives a count of 5. The height stays as the caller
    // passed it, even when that is 0.
    nCount = bm.bmWidth / nWidth;
  }
  *pnStripWidth = bm.bmWidth;
  return true;
}

// A vector image for command at width nKey, in one state: the normal state
// through setNormal on the command's set (a new set when there is none yet,
// kept only when setNormal succeeds); another state through setState on the
// set's vector icon of that width (kept only when setState succeeds), which
// only a command with a set has.
template <class SetNormal, class SetState>
BOOL SetVectorState(CMap<UINT, UINT, CKTPImageManagerIconSet*, CKTPImageManagerIconSet*>& mapImages,
                    CKTPImageManager* pManager, UINT nCommand, UINT nKey, int nState, SetNormal setNormal,
                    SetState setState) {
  CKTPImageManagerIconSet* pSet = nullptr;
  if (mapImages.Lookup(nCommand, pSet)) {
    // If this fails, the command keeps its set, since the set was there before.
    if (nState == CKTPImageManagerIcon::stateNormal) return setNormal(pSet);
    if (nState < CKTPImageManagerIcon::stateDisabled || nState > CKTPImageManagerIcon::statePressed) return FALSE;
    return pSet->ChangeVectorIcon(nKey, setState);
  }
  if (nState != CKTPImageManagerIcon::stateNormal) return FALSE;
  pSet = new CKTPImageManagerIconSet(nCommand, pManager);
  // The set is not in the map yet, so a failed image leaves no empty set behind that later lookups
  // would find.
  if (!setNormal(pSet)) {
    pSet->InternalRelease();
    return FALSE;
  }
  // The map takes over the reference the new set was created with; RemoveAll gives it back.
  mapImages.SetAt(nCommand, pSet);
  return TRUE;
}

}  // namespace

// Finds or makes the strip for one icon size. The map owns the strip until RemoveAll deletes it,
// so callers must not.
CKTPImageManagerResource* CKTPImageManager::GetResource(SIZE szIcon) {
  if (szIcon.cx <= 0 || szIcon.cy <= 0) return nullptr;
  const DWORD nKey = StripKey(szIcon);
  CKTPImageManagerResource* pStrip = nullptr;
  if (m_mapResources.Lookup(nKey, pStrip)) {
    // Sides beyond 16 bits share a key with a smaller size: no strip for them.
    const SIZE szStrip = pStrip->GetExtent();
    return szStrip.cx == szIcon.cx && szStrip.cy == szIcon.cy ? pStrip : nullptr;
  }
  pStrip = new CKTPImageManagerResource(this, szIcon.cx, szIcon.cy);
  m_mapResources.SetAt(nKey, pStrip);
  return pStrip;
}

// The registry owns the returned object and deletes it in RemoveAll. bDestroy decides whether the
// Windows image list goes with it or stays with the caller.
CKTPImageManagerImageList* CKTPImageManager::AddImageList(HIMAGELIST hImageList, UINT nBaseCommand, BOOL bDestroy) {
  if (!hImageList) return nullptr;
  auto* pList = new CKTPImageManagerImageList(hImageList, nBaseCommand, bDestroy);
  m_arrImageList.Add(pList);
  return pList;
}

// Lists are asked in the order they were added, so where id ranges overlap the earlier one
// answers.
CKTPImageManagerImageList* CKTPImageManager::FindImageList(UINT nCommand) const {
  for (INT_PTR i = 0; i < m_arrImageList.GetSize(); ++i) {
    if (m_arrImageList[i]->Lookup(nCommand)) return m_arrImageList[i];
  }
  return nullptr;
}

// An icon set wins over the image lists. For an id served by a list, the width is ignored and the
// icon has the size of the list's images. No reference is added for the caller here.
CKTPImageManagerIcon* CKTPImageManager::GetImage(UINT nCommand, int nWidth) {
  CKTPImageManagerIconSet* pSet = nullptr;
  if (m_mapImages.Lookup(nCommand, pSet)) return pSet->GetIcon(static_cast<UINT>(std::max(nWidth, 0)), TRUE);
  CKTPImageManagerImageList* pList = FindImageList(nCommand);
  if (!pList) return nullptr;
  CKTPImageManagerIcon* pIcon = nullptr;
  // A cached icon is returned again, so repeated lookups give the same object until RemoveIcons
  // empties the cache.
  if (pList->m_mapIcons.Lookup(nCommand, pIcon)) return pIcon;
  int cx = 0, cy = 0;
  ::ImageList_GetIconSize(pList->m_hImageList, &cx, &cy);
  pIcon = new CKTPImageManagerIcon(nCommand, cx, cy, pList);
  // The cache keeps the reference the icon was created with.
  pList->m_mapIcons.SetAt(nCommand, pIcon);
  return pIcon;
}

// Answers without making an icon for an image list. Unlike GetImage, it goes on to the image lists
// when the command has a set without a suitable icon.
BOOL CKTPImageManager::HasIcon(UINT nCommand, int nWidth) {
  CKTPImageManagerIconSet* pSet = nullptr;
  if (m_mapImages.Lookup(nCommand, pSet)) {
    if (pSet->GetIcon(static_cast<UINT>(std::max(nWidth, 0)), FALSE)) return TRUE;
    // No icon of this width was found, but a vector image can be drawn at any width, so one
    // obtained for width 0 counts too.
    CKTPImageManagerIcon* pSmallest = pSet->GetIcon(0, FALSE);
    if (pSmallest && pSmallest->GetKind() == CKTPImageManagerIcon::kindVector) return TRUE;
  }
  CKTPImageManagerImageList* pList = FindImageList(nCommand);
  if (!pList) return FALSE;
  // Width 0 asks for an image of any size; another width must be that of the list's images.
  if (nWidth == 0) return TRUE;
  int cx = 0, cy = 0;
  ::ImageList_GetIconSize(pList->m_hImageList, &cx, &cy);
  return cx == nWidth;
}

// Stores a raster image under its command, with the width as the key inside the command's set.
// States other than normal only add to a command that already has a set.
BOOL CKTPImageManager::SetIcon(CKTPImageManagerIconHandle& handle, UINT nCommand, int nWidth, int nHeight, int nState) {
  if (handle.IsEmpty()) return FALSE;
  // The image's own extent is used only when both sides are 0; a single 0 is kept as given.
  if (nWidth == 0 && nHeight == 0) {
    nWidth = handle.GetExtent().cx;
    nHeight = handle.GetExtent().cy;
  }
  const UINT nKey = static_cast<UINT>(std::max(nWidth, 0));
  CKTPImageManagerIconSet* pSet = nullptr;
  if (!m_mapImages.Lookup(nCommand, pSet)) {
    // Checked before a set is made, so a refused call leaves the registry as it was.
    if (nState != CKTPImageManagerIcon::stateNormal) return FALSE;
    pSet = new CKTPImageManagerIconSet(nCommand, this);
    pSet->SetIcon(handle, nKey);
    m_mapImages.SetAt(nCommand, pSet);
    return TRUE;
  }
  if (nState == CKTPImageManagerIcon::stateNormal) {
    pSet->SetIcon(handle, nKey);
  } else if (nState >= CKTPImageManagerIcon::stateDisabled && nState <= CKTPImageManagerIcon::statePressed) {
    pSet->CreateIcon(nKey)->SetStateIcon(handle, nState);
  }
  return TRUE;
}

BOOL CKTPImageManager::SetIcons(LPCWSTR lpszResource, UINT nCommand, int nWidth, int nHeight, int nState) {
  HMODULE hModule = AfxGetResourceHandle();
  if (!hModule) return FALSE;
  // A group is tried first, and the name is taken as a single icon image only when there is none.
  if (::FindResourceW(hModule, lpszResource, RT_GROUP_ICON)) {
    // A found group counts as success even when some of its images fail.
    SetIconsFromGroup(hModule, lpszResource, nCommand, nWidth, nHeight, nState);
    return TRUE;
  }
  CKTPImageManagerIconHandle handle;
  if (!handle.LoadIconFromModule(hModule, lpszResource, nWidth, nHeight)) return FALSE;
  return SetIcon(handle, nCommand, nWidth, nHeight, nState);
}

BOOL CKTPImageManager::SetIconsFromGroup(HMODULE hModule, LPCWSTR lpszResource, UINT nCommand, int nWidth, int nHeight,
                                         int nState) {
  HRSRC hRes = hModule ? ::FindResourceW(hModule, lpszResource, RT_GROUP_ICON) : nullptr;
  // Without a group of this name, the name is tried as that of a single icon image.
  if (!hRes) {
    CKTPImageManagerIconHandle handle;
    if (!hModule || !handle.LoadIconFromModule(hModule, lpszResource, nWidth, nHeight)) return FALSE;
    return SetIcon(handle, nCommand, nWidth, nHeight, nState);
  }
  HGLOBAL hData = ::LoadResource(hModule, hRes);
  const auto* pBytes = hData ? static_cast<const BYTE*>(::LockResource(hData)) : nullptr;
  std::vector<KTP_ICON_DIRENTRY> entries;
  if (!pBytes || !KTPReadIconGroup(pBytes, ::SizeofResource(hModule, hRes), entries)) return FALSE;
  for (const KTP_ICON_DIRENTRY& entry : entries) {
    // A size of 0 by 0 takes each entry; otherwise only exact matches are taken. When none
    // matches, the function still returns TRUE.
    if (!(entry.bWidth == nWidth && entry.bHeight == nHeight) && !(nWidth == 0 && nHeight == 0)) continue;
    CKTPImageManagerIconHandle handle;
    // In a resource group the location of an entry is the id of its icon image, not an offset. A
    // failure here ends the walk, and images stored before it stay.
    if (!handle.LoadIconFromModule(hModule, MAKEINTRESOURCEW(static_cast<WORD>(entry.dwLocation)), entry.bWidth,
                                   entry.bHeight))
      return FALSE;
    if (!SetIcon(handle, nCommand, entry.bWidth, entry.bHeight, nState)) return FALSE;
  }
  return TRUE;
}

// Adds the images of an .ico file. An entry that cannot be used is skipped instead of ending the
// walk, and the result tells whether at least one image was stored.
BOOL CKTPImageManager::SetIconFromIcoFile(LPCWSTR lpszPath, UINT nCommand, int nWidth, int nHeight, int nState) {
  if (!lpszPath) return FALSE;
  CKTPScopedFile file(
      ::CreateFileW(lpszPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.Get() == INVALID_HANDLE_VALUE) return FALSE;
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.Get(), &size)) return FALSE;
  const ULONGLONG nFileSize = static_cast<ULONGLONG>(size.QuadPart);
  std::vector<KTP_ICON_DIRENTRY> entries;
  if (!KTPReadIcoDirectory(file.Get(), nFileSize, entries)) return FALSE;
  BOOL bAdded = FALSE;
  std::vector<BYTE> image;
  for (const KTP_ICON_DIRENTRY& entry : entries) {
    if (!(nWidth == 0 && nHeight == 0) && !(entry.bWidth == nWidth && entry.bHeight == nHeight)) continue;
    // In a file the location of an entry is a byte offset. An offset of 0 would point at the
    // directory itself.
    const DWORD nOffset = std::min<DWORD>(entry.dwLocation, 0x7FFFFFFF);
    if (nOffset == 0) continue;
    // The image must lie in the file: its size is checked against what the
    // file holds before anything is allocated for it.
    const DWORD nBytes = entry.dwBytesInRes;
    // The sum is made in 64 bits so that it cannot wrap. In a file of 1000 bytes, an entry at 900
    // with 200 bytes would end at 1100 and is skipped.
    if (nBytes == 0 || nBytes > kKTPMaxIconImageBytes || static_cast<ULONGLONG>(nOffset) + nBytes > nFileSize) continue;
    LARGE_INTEGER position{};
    position.QuadPart = nOffset;
    if (!::SetFilePointerEx(file.Get(), position, nullptr, FILE_BEGIN)) continue;
    image.resize(nBytes);
    DWORD nRead = 0;
    // A short read also succeeds, so the byte count is compared too; otherwise the buffer would
    // hold leftovers of the entry before.
    if (!::ReadFile(file.Get(), image.data(), nBytes, &nRead, nullptr) || nRead != nBytes) continue;
    HICON hIcon = nullptr;
    HBITMAP hBitmap = nullptr;
    if (!KTPCreateIconImage(image.data(), nBytes, entry.bWidth, entry.bHeight, &hIcon, &hBitmap)) continue;
    CKTPImageManagerIconHandle handle;
    if (hIcon)
      handle.SetIcon(hIcon, FALSE);
    else
      handle.SetBitmap(hBitmap, FALSE);
    // The handle owns the icon or bitmap and destroys it at the end of each round, whether or not
    // it was stored.
    if (!handle.IsEmpty() && SetIcon(handle, nCommand, entry.bWidth, entry.bHeight, nState)) bAdded = TRUE;
  }
  return bAdded;
}

BOOL CKTPImageManager::SetIcons(CBitmap& bmpIcons, const UINT* pCommands, int nCount, int nWidth, int nHeight,
                                int nState, BOOL bAlpha) {
  if (!bmpIcons.m_hObject) return FALSE;
  HBITMAP hBitmap = static_cast<HBITMAP>(bmpIcons.m_hObject);
  // FALSE says that the pixels are not premultiplied yet. Bitmaps without alpha go on below,
  // through an image list that masks out one colour.
  if (bAlpha) return SetAlphaIcons(hBitmap, pCommands, nCount, nWidth, nHeight, nState, FALSE);
  LONG nStripWidth = 0;
  if (!MeasureStrip(hBitmap, nCount, nWidth, nHeight, &nStripWidth)) return FALSE;
  if (nWidth <= 0) return FALSE;
  CImageList list;
  if (!list.Create(nWidth, nHeight, ILC_COLOR24 | ILC_MASK, 0, 1)) return FALSE;
  COLORREF clrMask = m_clrMask;
  // With no mask colour set, the top left pixel is taken as the background.
  if (clrMask == static_cast<COLORREF>(-1)) clrMask = GetBitmapPixel(&bmpIcons, 0, 0);
  ::ImageList_AddMasked(list.m_hImageList, hBitmap, clrMask);
  return SetIcons(&list, pCommands, nCount, nWidth, nHeight, nState);
}

// Cuts a 32-bit strip into cells and stores each under its command. With no command array, the
// positions 0, 1, 2 and so on serve as ids.
BOOL CKTPImageManager::SetAlphaIcons(HBITMAP hBitmap, const UINT* pCommands, int nCount, int nWidth, int nHeight,
                                     int nState, BOOL bPremultiplied) {
  LONG nStripWidth = 0;
  if (!MeasureStrip(hBitmap, nCount, nWidth, nHeight, &nStripWidth)) return FALSE;
  // The cells must fill the strip exactly: a width of 50 with cells of 16 leaves 2 columns and is
  // refused.
  if (nWidth <= 0 || nStripWidth % nWidth != 0) return FALSE;
  const int nImages = nStripWidth / nWidth;
  // The empty parentheses set the entries to null, which the clean-up loop relies on.
  std::unique_ptr<HBITMAP[]> parts(new (std::nothrow) HBITMAP[static_cast<size_t>(nImages)]());
  if (!parts || !SplitBitmap(hBitmap, nImages, parts.get())) return FALSE;
  int nImage = 0;
  for (int i = 0; i < nCount; ++i) {
    // A skipped command uses up no image: commands 5, 0, 7 with two images give image 0 to 5 and
    // image 1 to 7. When the counts are equal, a command of 0 takes its image like the others.
    if (pCommands && nCount != nImages && (pCommands[i] == 0 || pCommands[i] == kSkippedCommand)) continue;
    if (nImage >= nImages) break;
    CKTPImageManagerIconHandle handle;
    DIBSECTION section{};
    if (bPremultiplied && ::GetObjectW(parts[nImage], sizeof(section), &section) == sizeof(section)) {
      // Known pixels are not premultiplied a second time.
      handle.SetAlphaBitmap(parts[nImage], static_cast<LPBYTE>(section.dsBm.bmBits));
      parts[nImage] = nullptr;  // the handle owns it now
    } else {
      // Passed as shared, so the array still owns the part and the loop at the end deletes it.
      handle.SetBitmap(parts[nImage], TRUE);
    }
    SetIcon(handle, pCommands ? pCommands[i] : static_cast<UINT>(i), nWidth, nHeight, nState);
    ++nImage;
  }
  // Deletes the parts not handed over, including those left when there were fewer commands than
  // images.
  for (int i = 0; i < nImages; ++i) {
    if (parts[i]) ::DeleteObject(parts[i]);
  }
  return TRUE;
}

// Stores the images of a list one by one, each taken out as an icon. Images stored before a
// failure stay.
BOOL CKTPImageManager::SetIcons(CImageList* pImageList, const UINT* pCommands, int nCount, int nWidth, int nHeight,
                                int nState) {
  if (!pImageList || !pImageList->m_hImageList) return FALSE;
  HIMAGELIST hList = pImageList->m_hImageList;
  const int nImages = ::ImageList_GetImageCount(hList);
  // With neither count nor commands, each image is used and its position is its id.
  if (nCount == 0 && !pCommands) nCount = nImages;
  const BOOL bMatch = nCount == nImages;
  if (nWidth != 0 || nHeight != 0 || nCount < 1) {
    if (nCount < 1) return TRUE;
  } else {
    // No size was given, so that of the first image is used for the whole list.
    IMAGEINFO info{};
    if (::ImageList_GetImageInfo(hList, 0, &info)) {
      nWidth = info.rcImage.right - info.rcImage.left;
      nHeight = info.rcImage.bottom - info.rcImage.top;
    }
  }
  int nImage = 0;
  for (int j = 0; j < nCount; ++j) {
    if (pCommands && !bMatch && (pCommands[j] == 0 || pCommands[j] == kSkippedCommand)) continue;
    // Makes a new icon that this loop must destroy. Past the last image it returns null, so too
    // many commands end in FALSE.
    HICON hIcon = ::ImageList_GetIcon(hList, nImage, ILD_NORMAL);
    if (!hIcon) return FALSE;
    // The handle only borrows the icon. It is cleared before DestroyIcon, so that it never holds a
    // destroyed one.
    CKTPImageManagerIconHandle handle(hIcon, TRUE, TRUE);
    SetIcon(handle, pCommands ? pCommands[j] : static_cast<UINT>(j), nWidth, nHeight, nState);
    handle.Clear();
    ::DestroyIcon(hIcon);
    ++nImage;
  }
  return TRUE;
}

BOOL CKTPImageManager::SetIcons(UINT nIDResource, const UINT* pCommands, int nCount, int nWidth, int nHeight,
                                int nState) {
  BOOL bAlpha = FALSE;
  HMODULE hModule = AfxGetResourceHandle();
  HBITMAP hBitmap = LoadBitmapOrPNG(hModule, MAKEINTRESOURCEW(nIDResource), &bAlpha);
  if (!hBitmap) return FALSE;
  CBitmap bitmap;
  // The bitmap object now owns the handle and deletes it on each return below.
  bitmap.Attach(hBitmap);
  // The PNG loader hands out premultiplied pixels.
  if (bAlpha && IsPngResource(hModule, MAKEINTRESOURCEW(nIDResource)))
    return SetAlphaIcons(hBitmap, pCommands, nCount, nWidth, nHeight, nState, TRUE);
  return SetIcons(bitmap, pCommands, nCount, nWidth, nHeight, nState, bAlpha);
}

BOOL CKTPImageManager::SetVectorIcon(const CKTPImageManagerVectorImageHandle& handle, UINT nCommand, int nWidth,
                                     int nState) {
  if (handle.IsEmpty()) return FALSE;
  const UINT nKey = static_cast<UINT>(nWidth);
  // Just one of the two callbacks is used: the first stores the normal state in the set, the
  // second puts another state on an icon of the set.
  return SetVectorState(
      m_mapImages, this, nCommand, nKey, nState,
      [&](CKTPImageManagerIconSet* pSet) { return pSet->SetVectorIcon(handle, nKey); },
      [&](CKTPImageManagerIcon* pIcon) { return pIcon->SetVectorImage(handle, nState); });
}

BOOL CKTPImageManager::SetVectorIconFromStream(IStream* pStream, UINT nCommand, int nWidth, int nState) {
  if (!pStream) return FALSE;
  const UINT nKey = static_cast<UINT>(nWidth);
  return SetVectorState(
      m_mapImages, this, nCommand, nKey, nState,
      [&](CKTPImageManagerIconSet* pSet) { return pSet->LoadVectorIcon(pStream, nKey); },
      [&](CKTPImageManagerIcon* pIcon) {
        // The image is read first and stored only when it is not empty, so an unreadable stream
        // does not replace the state's image.
        const CKTPImageManagerVectorImageHandle handle = pIcon->LoadVectorImage(pStream);
        return !handle.IsEmpty() && pIcon->SetVectorImage(handle, nState);
      });
}

BOOL CKTPImageManager::SetVectorIconFromResource(HMODULE hModule, LPCWSTR lpszType, LPCWSTR lpszName, UINT nCommand,
                                                 int nWidth, int nState) {
  IStream* pStream = nullptr;
  // The stream function takes the name before the type, the reverse of this function's own order.
  // Both are strings, so the compiler would not notice a swap.
  if (FAILED(KTPCreateStreamOnResource(hModule, lpszName, lpszType, FALSE, &pStream)) || !pStream) return FALSE;
  const BOOL bResult = SetVectorIconFromStream(pStream, nCommand, nWidth, nState);
  pStream->Release();
  return bResult;
}

BOOL CKTPImageManager::SetVectorIconFromResource(HMODULE hModule, LPCWSTR lpszType, UINT nIDResource, UINT nCommand,
                                                 int nWidth, int nState) {
  return SetVectorIconFromResource(hModule, lpszType, MAKEINTRESOURCEW(nIDResource), nCommand, nWidth, nState);
}

// Empties the registry: sets, then strips, then image lists. Each map is cleared only after its
// loop, so that the walk runs over an unchanged map.
void CKTPImageManager::RemoveAll() {
  POSITION pos = m_mapImages.GetStartPosition();
  while (pos) {
    UINT nCommand = 0;
    CKTPImageManagerIconSet* pSet = nullptr;
    m_mapImages.GetNextAssoc(pos, nCommand, pSet);
    pSet->RemoveAll();
    pSet->InternalRelease();
  }
  m_mapImages.RemoveAll();
  // The strips go after the sets, because a handle that owns a slot gives it back through its
  // strip when cleared; a strip deleted earlier would leave that pointer dangling.
  pos = m_mapResources.GetStartPosition();
  while (pos) {
    DWORD nKey = 0;
    CKTPImageManagerResource* pStrip = nullptr;
    m_mapResources.GetNextAssoc(pos, nKey, pStrip);
    delete pStrip;
  }
  m_mapResources.RemoveAll();
  for (INT_PTR i = 0; i < m_arrImageList.GetSize(); ++i) delete m_arrImageList[i];
  m_arrImageList.RemoveAll();
}

void CKTPImageManager::RefreshAll() {
  POSITION pos = m_mapImages.GetStartPosition();
  while (pos) {
    UINT nCommand = 0;
    CKTPImageManagerIconSet* pSet = nullptr;
    m_mapImages.GetNextAssoc(pos, nCommand, pSet);
    pSet->RefreshAll();
  }
  // Icons made from image lists are dropped and made anew by the next GetImage. A pointer obtained
  // for such an id must not be used past this call without a reference of its own.
  for (INT_PTR i = 0; i < m_arrImageList.GetSize(); ++i) m_arrImageList[i]->RemoveIcons();
}

// A refresh drops exactly the generated images; the icons themselves stay.
void CKTPImageManager::ResetDerivedImages() { RefreshAll(); }

// The registry's property tree in the archive form of the property exchange:
// values follow each other without names, each section continues the same
// stream, an enumerator's count is a 32-bit value and each icon's "Data" is
// the icon's own archive record, in place.
//   "IconSet" count, then per set: "Id", "CheckSum", "Icon" count, then per
//   icon: "Width", "Data".
void CKTPImageManager::Serialize(CArchive& ar) {
  CKTPPropExchangeArchive px(ar);
  DoPropExchange(&px);
}

void CKTPImageManager::DoPropExchange(CKTPPropExchange* pPX) {
  if (pPX == nullptr) return;
  // Loading replaces the registry instead of adding to it.
  if (pPX->IsLoading()) RemoveAll();
  CKTPPropExchangeEnumeratorPtr pEnumerator(pPX->GetEnumerator(L"IconSet"));
  // Loading: the enumerator clamps the stored count; every set read consumes
  // bytes, so a false count ends at the data's end.
  POSITION posEnum = pEnumerator->GetPosition(static_cast<DWORD>(m_mapImages.GetCount()));
  POSITION posSet = m_mapImages.GetStartPosition();
  while (posEnum) {
    CKTPPropExchangeSection secIconSet(pEnumerator->GetNext(posEnum));
    long nCommand = 0;
    // Only saving takes the id from the map; in loading, PX_Long below fills it in.
    if (!pPX->IsLoading() && posSet) {
      UINT nKey = 0;
      CKTPImageManagerIconSet* pSet = nullptr;
      m_mapImages.GetNextAssoc(posSet, nKey, pSet);
      // The id passes through a signed value and comes back with the same bits: 0xFFFFFFFF is
      // stored as -1 and cast back to 0xFFFFFFFF.
      nCommand = static_cast<long>(nKey);
    }
    PX_Long(secIconSet, L"Id", nCommand, 0);
    DoPropExchange(static_cast<UINT>(nCommand), secIconSet);
  }
}

void CKTPImageManager::DoPropExchange(UINT nCommand, CKTPPropExchange* pPX) {
  if (pPX == nullptr) return;
  // Keeps the highest id met so far, in saving as well as in loading.
  if (nCommand > m_nCustomID) m_nCustomID = nCommand;
  CString strCheckSum(kCheckSum);
  PX_String(pPX, L"CheckSum", strCheckSum, kCheckSum);
  // Thrown before a set is made for this id; sets loaded earlier stay in the registry.
  if (pPX->IsLoading() && strCheckSum != kCheckSum) AfxThrowArchiveException(CArchiveException::badClass);

  CKTPImageManagerIconSet* pSet = nullptr;
  const BOOL bFound = m_mapImages.Lookup(nCommand, pSet);
  CKTPPropExchangeEnumeratorPtr pEnumerator(pPX->GetEnumerator(L"Icon"));
  if (!pPX->IsLoading()) {
    POSITION posEnum = pEnumerator->GetPosition(bFound ? static_cast<DWORD>(pSet->GetIcons().GetCount()) : 0);
    POSITION posIcon = bFound ? pSet->GetIcons().GetStartPosition() : nullptr;
    // Stored count and walk both come from the set's map, so the two positions advance together.
    while (posEnum && posIcon) {
      UINT nWidth = 0;
      CKTPImageManagerIcon* pIcon = nullptr;
      pSet->GetIcons().GetNextAssoc(posIcon, nWidth, pIcon);
      CKTPPropExchangeSection secIcon(pEnumerator->GetNext(posEnum));
      long lWidth = static_cast<long>(nWidth);
      PX_Long(secIcon, L"Width", lWidth, 16);
      PX_Serialize(secIcon, L"Data", pIcon);
    }
    return;
  }
  if (bFound) {
    // Found while loading when the data holds the same id twice, or when this overload is called
    // directly. The icons read now replace the earlier ones.
    pSet->RemoveAll();
  } else {
    pSet = new CKTPImageManagerIconSet(nCommand, this);
    // Registered before its icons are read, so that RemoveAll can still release the set if reading
    // throws midway.
    m_mapImages.SetAt(nCommand, pSet);
  }
  POSITION posEnum = pEnumerator->GetPosition();
  while (posEnum) {
    CKTPPropExchangeSection secIcon(pEnumerator->GetNext(posEnum));
    long lWidth = 16;
    PX_Long(secIcon, L"Width", lWidth, 16);
    auto* pIcon = new CKTPImageManagerIcon(nCommand, static_cast<int>(lWidth), 15, pSet);
    // The icon enters the set before its record is read, since a record that fails must still
    // leave the icon there.
    pSet->SetAt(static_cast<UINT>(lWidth), pIcon);
    // A record that cannot be read fails that icon (the exchange answers
    // FALSE), which keeps what it read.
    PX_Serialize(secIcon, L"Data", pIcon);
  }
}
