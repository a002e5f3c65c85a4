#pragma once
// The images of one skin, shared by all its classes and cached by the file
// name the skin gives them (case-sensitive, exactly as written): a file that
// several classes name is decoded once per skin. Each image is loaded through
// the skin source on its first request and lives until the cache is destroyed
// with its skin; a name whose image cannot be loaded is not cached, so the
// next request tries again. The cache owns its images; the pointers it hands
// out stay valid as long as the cache. Lookups and insertions take the
// cache's own lock, so any user-interface thread may draw through it.
//
// What the images of one skin may hold in all is capped (kMaxPixelBytes by
// default, four bytes a pixel): a skin of many large pictures would otherwise
// keep a load busy for half a minute and hold hundreds of megabytes. The skin
// source is told what is left and refuses a picture whose header claims more
// before decoding it; an image that still comes out larger is dropped. A name
// refused for the cap stays refused for the life of the cache (the cap only
// fills), so it is never decoded again.
#include <windows.h>

#include <functional>

#include "platform/platform.h"
#include "toolkit/common/core/KTPSynchronized.h"
#include "toolkit/skin/images/KTPSkinImage.h"

class CKTPSkinManagerResourceFile;

class CKTPSkinImages : public CKTPSynchronized {
 public:
  // Far beyond the pictures of any real skin (a few megabytes), and room
  // for two of the largest pictures the PNG decoder accepts.
  static constexpr ULONGLONG kMaxPixelBytes = 128ull << 20;

  // Makes a new image for a file name, or NULL; the cache takes it over.
  using Loader = std::function<CKTPSkinImage*(LPCWSTR lpszFileName)>;
  // The same, told how many pixel bytes the image may take at most.
  using BoundedLoader = std::function<CKTPSkinImage*(LPCWSTR lpszFileName, ULONGLONG nMaxPixelBytes)>;

  explicit CKTPSkinImages(ULONGLONG nMaxPixelBytes = kMaxPixelBytes);
  ~CKTPSkinImages();
  CKTPSkinImages(const CKTPSkinImages&) = delete;
  CKTPSkinImages& operator=(const CKTPSkinImages&) = delete;

  // The image of the file name, loaded through the skin source's image
  // loader on first use; NULL for a NULL name, or when it cannot be loaded
  // or does not fit in what is left of the cap. A NULL source finds only
  // what is cached.
  CKTPSkinImage* LoadFile(CKTPSkinManagerResourceFile* pResourceFile, LPCWSTR lpszFileName);
  // The same with any loader (NULL loader: NULL).
  CKTPSkinImage* LoadFile(const Loader& loader, LPCWSTR lpszFileName);
  CKTPSkinImage* LoadFile(const BoundedLoader& loader, LPCWSTR lpszFileName);
  // The image's size in pixels; (0, 0) when it cannot be loaded.
  CSize GetExtent(CKTPSkinManagerResourceFile* pResourceFile, LPCWSTR lpszFileName);

  INT_PTR GetCount() const { return m_mapImages.GetCount(); }
  // The pixel bytes the cached images take, and the cap.
  ULONGLONG GetPixelBytes() const { return m_nPixelBytes; }
  ULONGLONG GetMaxPixelBytes() const { return m_nMaxPixelBytes; }
  // Deletes every image and forgets the refusals.
  void RemoveAll();

  // Four bytes a pixel of the image's bitmap.
  static ULONGLONG PixelBytesOf(const CKTPSkinImage* pImage);

 private:
  CMapStringToPtr m_mapImages{10};
  CMapStringToPtr m_mapRefused{10};
  const ULONGLONG m_nMaxPixelBytes;
  ULONGLONG m_nPixelBytes = 0;
};
