#pragma once
// The images of one skin class, cached by the file name the skin gives them
// (case-sensitive, exactly as written). Each image is loaded through the
// skin source on its first request and lives until the cache is destroyed
// with its class; a name whose image cannot be loaded is not cached, so the
// next request tries again. The cache owns its images; the pointers it hands
// out stay valid as long as the cache. Lookups and insertions take the
// cache's own lock, so any user-interface thread may draw through it.
#include <windows.h>

#include <functional>

#include "platform/platform.h"
#include "toolkit/common/KTPSynchronized.h"
#include "toolkit/skin/KTPSkinImage.h"

class CKTPSkinManagerResourceFile;

class CKTPSkinImages : public CKTPSynchronized {
 public:
  // Makes a new image for a file name, or NULL; the cache takes it over.
  using Loader = std::function<CKTPSkinImage*(LPCWSTR lpszFileName)>;

  CKTPSkinImages();
  ~CKTPSkinImages();
  CKTPSkinImages(const CKTPSkinImages&) = delete;
  CKTPSkinImages& operator=(const CKTPSkinImages&) = delete;

  // The image of the file name, loaded through the skin source's image
  // loader on first use; NULL for a NULL source or name, or when it cannot
  // be loaded.
  CKTPSkinImage* LoadFile(CKTPSkinManagerResourceFile* pResourceFile, LPCWSTR lpszFileName);
  // The same with any loader (NULL loader: NULL).
  CKTPSkinImage* LoadFile(const Loader& loader, LPCWSTR lpszFileName);
  // The image's size in pixels; (0, 0) when it cannot be loaded.
  CSize GetExtent(CKTPSkinManagerResourceFile* pResourceFile, LPCWSTR lpszFileName);

  INT_PTR GetCount() const { return m_mapImages.GetCount(); }
  // Deletes every image.
  void RemoveAll();

 private:
  CMapStringToPtr m_mapImages{10};
};
