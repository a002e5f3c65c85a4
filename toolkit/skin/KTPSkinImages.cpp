/*
 * Stores pictures by file name in a string-to-pointer map and deletes them with it. The
 * resource-file overload and GetExtent both lead to the loader overload, which alone looks up and
 * inserts.
 */
#include "toolkit/skin/KTPSkinImages.h"

#include "toolkit/skin/KTPSkinManagerResourceFile.h"

CKTPSkinImages::CKTPSkinImages() = default;

CKTPSkinImages::~CKTPSkinImages() { RemoveAll(); }

void CKTPSkinImages::RemoveAll() {
  CKTPExclusiveLockGuard guard(*this);
  POSITION pos = m_mapImages.GetStartPosition();
  while (pos) {
    CString strName;
    void* pImage = nullptr;
    m_mapImages.GetNextAssoc(pos, strName, pImage);
    // The map stores void pointers, so the cast is what makes the image's destructor run.
    delete static_cast<CKTPSkinImage*>(pImage);
  }
  m_mapImages.RemoveAll();
}

CKTPSkinImage* CKTPSkinImages::LoadFile(const Loader& loader, LPCWSTR lpszFileName) {
  if (!loader || !lpszFileName) return nullptr;
  // The lock spans lookup, load and insertion, so concurrent requests for one name cannot insert
  // two images and leak the first. The loader therefore runs with the cache locked.
  CKTPExclusiveLockGuard guard(*this);
  void* pFound = nullptr;
  if (m_mapImages.Lookup(lpszFileName, pFound)) return static_cast<CKTPSkinImage*>(pFound);
  CKTPSkinImage* pImage = loader(lpszFileName);
  if (!pImage) return nullptr;
  m_mapImages.SetAt(lpszFileName, pImage);
  return pImage;
}

CKTPSkinImage* CKTPSkinImages::LoadFile(CKTPSkinManagerResourceFile* pResourceFile, LPCWSTR lpszFileName) {
  if (!pResourceFile) return nullptr;
  return LoadFile([pResourceFile](LPCWSTR lpszName) { return pResourceFile->LoadImage(lpszName); }, lpszFileName);
}

CSize CKTPSkinImages::GetExtent(CKTPSkinManagerResourceFile* pResourceFile, LPCWSTR lpszFileName) {
  CKTPSkinImage* pImage = LoadFile(pResourceFile, lpszFileName);
  return pImage ? CSize(pImage->GetWidth(), pImage->GetHeight()) : CSize(0, 0);
}
