// The resource manager's icon loaders. They live beside the icon readers, not
// with the rest of the resource manager, because a PNG image in an icon
// resource is read by the toolkit's own decoder before the system's icon
// loader is given it (KTPIconImage.h says why), and that decoder is here.
#include <vector>

#include "toolkit/common/images/KTPIconImage.h"
#include "toolkit/common/resources/KTPResourceManager.h"

namespace {

const BYTE* LockedIconResource(HMODULE hModule, LPCWSTR lpszName, LPCWSTR lpszType, DWORD* pnSize) {
  *pnSize = 0;
  HRSRC hRes = hModule ? ::FindResourceW(hModule, lpszName, lpszType) : nullptr;
  HGLOBAL hData = hRes ? ::LoadResource(hModule, hRes) : nullptr;
  const auto* pBytes = hData ? static_cast<const BYTE*>(::LockResource(hData)) : nullptr;
  if (pBytes) *pnSize = ::SizeofResource(hModule, hRes);
  return pBytes;
}

}  // namespace

HICON CKTPResourceManager::LoadIcon(int nID, int nSize) { return LoadIcon(MAKEINTRESOURCEW(nID), nSize, nSize); }

HICON CKTPResourceManager::LoadIcon(LPCWSTR lpszName, int cx, int cy) {
  HMODULE hModule = GetResourceHandle();
  if (!hModule || !::FindResourceW(hModule, lpszName, RT_GROUP_ICON)) {
    hModule = AfxGetResourceHandle();
    if (!hModule) return nullptr;
  }
  // The system picks the group's image itself: every PNG image the group
  // names is read first.
  DWORD nSize = 0;
  const BYTE* pGroup = LockedIconResource(hModule, lpszName, RT_GROUP_ICON, &nSize);
  if (!pGroup || !KTPCheckIconGroupPngs(hModule, pGroup, nSize)) return nullptr;
  return static_cast<HICON>(::LoadImageW(hModule, lpszName, IMAGE_ICON, cx, cy, LR_DEFAULTCOLOR));
}

HICON CKTPResourceManager::CreateIconFromResource(HMODULE hModule, LPCWSTR lpszName, int cx, int cy) {
  DWORD nSize = 0;
  const BYTE* pGroup = LockedIconResource(hModule, lpszName, RT_GROUP_ICON, &nSize);
  // The system walks the directory: its entries must lie in the resource.
  std::vector<KTP_ICON_DIRENTRY> entries;
  if (!pGroup || !KTPReadIconGroup(pGroup, nSize, entries)) return nullptr;
  const int nIcon = ::LookupIconIdFromDirectoryEx(const_cast<PBYTE>(pGroup), TRUE, cx, cy, LR_DEFAULTCOLOR);
  if (nIcon == 0) return nullptr;
  const BYTE* pIcon = LockedIconResource(hModule, MAKEINTRESOURCEW(nIcon), RT_ICON, &nSize);
  if (!pIcon) return nullptr;
  if (KTPIsPngImage(pIcon, nSize) && !KTPCheckIconPng(pIcon, nSize)) return nullptr;
  return ::CreateIconFromResourceEx(const_cast<PBYTE>(pIcon), nSize, TRUE, 0x30000, cx, cy, LR_DEFAULTCOLOR);
}
