/*
 * Keeps one decoded image per file name and counts its pixel bytes against the cap. The other
 * LoadFile forms wrap their source in a BoundedLoader and end in the form that takes one, which
 * looks in the cache, then among the refused names, and only then runs the loader. The lock is
 * held while the loader runs, so two threads asking for one name do not both decode it.
 */
#include "toolkit/skin/images/KTPSkinImages.h"

#include "toolkit/skin/manager/KTPSkinManagerResourceFile.h"

CKTPSkinImages::CKTPSkinImages(ULONGLONG nMaxPixelBytes) : m_nMaxPixelBytes(nMaxPixelBytes) {}

CKTPSkinImages::~CKTPSkinImages() { RemoveAll(); }

void CKTPSkinImages::RemoveAll() {
  CKTPExclusiveLockGuard guard(*this);
  POSITION pos = m_mapImages.GetStartPosition();
  while (pos) {
    CString strName;
    void* pImage = nullptr;
    m_mapImages.GetNextAssoc(pos, strName, pImage);
    delete static_cast<CKTPSkinImage*>(pImage);
  }
  m_mapImages.RemoveAll();
  m_mapRefused.RemoveAll();
  m_nPixelBytes = 0;
}

ULONGLONG CKTPSkinImages::PixelBytesOf(const CKTPSkinImage* pImage) {
  if (!pImage) return 0;
  // Widening each factor first avoids int overflow: 30000 x 30000 x 4 is 3,600,000,000, more than
  // a 32-bit int holds.
  return static_cast<ULONGLONG>(pImage->GetWidth()) * static_cast<ULONGLONG>(pImage->GetHeight()) * 4;
}

CKTPSkinImage* CKTPSkinImages::LoadFile(const BoundedLoader& loader, LPCWSTR lpszFileName) {
  if (!loader || !lpszFileName) return nullptr;
  CKTPExclusiveLockGuard guard(*this);
  void* pFound = nullptr;
  if (m_mapImages.Lookup(lpszFileName, pFound)) return static_cast<CKTPSkinImage*>(pFound);
  if (m_mapRefused.Lookup(lpszFileName, pFound)) return nullptr;
  // The subtraction is unsigned, so a full cache must yield 0 here rather than wrap to a huge
  // allowance.
  const ULONGLONG nLeft = m_nMaxPixelBytes > m_nPixelBytes ? m_nMaxPixelBytes - m_nPixelBytes : 0;
  CKTPSkinImage* pImage = loader(lpszFileName, nLeft);
  if (!pImage) {
    // A picture that is there but too large for what is left is refused for
    // good; anything else may be there on the next request.
    if (m_nPixelBytes >= m_nMaxPixelBytes) m_mapRefused.SetAt(lpszFileName, nullptr);
    return nullptr;
  }
  const ULONGLONG nBytes = PixelBytesOf(pImage);
  // A plain Loader never sees the limit, so the finished image is measured too; one of exactly
  // nLeft bytes is kept.
  if (nBytes > nLeft) {
    delete pImage;
    m_mapRefused.SetAt(lpszFileName, nullptr);
    return nullptr;
  }
  m_mapImages.SetAt(lpszFileName, pImage);
  m_nPixelBytes += nBytes;
  return pImage;
}

CKTPSkinImage* CKTPSkinImages::LoadFile(const Loader& loader, LPCWSTR lpszFileName) {
  if (!loader) return nullptr;
  return LoadFile(BoundedLoader([&loader](LPCWSTR lpszName, ULONGLONG) { return loader(lpszName); }), lpszFileName);
}

CKTPSkinImage* CKTPSkinImages::LoadFile(CKTPSkinManagerResourceFile* pResourceFile, LPCWSTR lpszFileName) {
  if (!pResourceFile)
    return LoadFile(BoundedLoader([](LPCWSTR, ULONGLONG) -> CKTPSkinImage* { return nullptr; }), lpszFileName);
  return LoadFile(BoundedLoader([pResourceFile](LPCWSTR lpszName, ULONGLONG nMaxPixelBytes) {
                    return pResourceFile->LoadImageWithin(lpszName, nMaxPixelBytes);
                  }),
                  lpszFileName);
}

CSize CKTPSkinImages::GetExtent(CKTPSkinManagerResourceFile* pResourceFile, LPCWSTR lpszFileName) {
  CKTPSkinImage* pImage = LoadFile(pResourceFile, lpszFileName);
  return pImage ? CSize(pImage->GetWidth(), pImage->GetHeight()) : CSize(0, 0);
}
