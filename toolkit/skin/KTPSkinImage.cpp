/*
 * Frees a picture's bitmap along with the picture, and caches pictures by file name until the
 * cache is destroyed. GetExtent goes through LoadFile, so asking for a size can also load and
 * cache the picture.
 */
#include "toolkit/skin/KTPSkinImage.h"

#include "toolkit/skin/KTPSkinManagerResourceFile.h"

CKTPSkinImage::~CKTPSkinImage() {
  if (m_hBitmap) ::DeleteObject(m_hBitmap);
}

BOOL CKTPSkinImage::LoadFromResource(HMODULE /*hModule*/, LPCWSTR /*lpszResourceName*/) { return FALSE; }

BOOL CKTPSkinImage::LoadFromFile(LPCWSTR /*lpszFileName*/) { return FALSE; }

CKTPSkinImages::~CKTPSkinImages() {
  for (auto& [name, pImage] : m_mapImages) delete pImage;
}

CKTPSkinImage* CKTPSkinImages::LoadFile(CKTPSkinManagerResourceFile* pResourceFile, LPCWSTR lpszFileName) {
  if (!pResourceFile || !lpszFileName) return nullptr;
  // Held from lookup to insertion, so two threads cannot both load the same name.
  CKTPExclusiveLockGuard lock(*this);
  auto it = m_mapImages.find(lpszFileName);
  if (it != m_mapImages.end()) return it->second;
  CKTPSkinImage* pImage = pResourceFile->LoadImage(lpszFileName);
  if (pImage) m_mapImages.emplace(lpszFileName, pImage);
  return pImage;
}

CSize CKTPSkinImages::GetExtent(CKTPSkinManagerResourceFile* pResourceFile, LPCWSTR lpszFileName) {
  CKTPSkinImage* pImage = LoadFile(pResourceFile, lpszFileName);
  return pImage ? CSize(pImage->GetWidth(), pImage->GetHeight()) : CSize(0, 0);
}
