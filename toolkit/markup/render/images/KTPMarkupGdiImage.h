#pragma once
// CKTPMarkupGdiImage: the picture the GDI back end draws. Every source goes
// through an image manager and ends as one of its icons, which the back end
// draws with the icon's own Draw:
//
// - "file://" and a path ending in "ico" (any case): the icon file, in an
//   image manager of the image's own; ending in "xaml": markup drawn as a
//   vector icon, parsed in a markup context of the image's own; in "svg": an
//   SVG vector icon; anything else: a PNG (with alpha) or BMP file.
// - "res://" and a name, or "#" and a number: a PNG or bitmap resource of
//   the program's resource module, else its icon group or bitmap of that
//   name.
// - any other text: a command id (read as a decimal number, "12a" is 12) of
//   the markup context's image manager.
//
// A raster icon gives the picture its own size; a vector icon takes the
// size asked for. Made by the GDI back end's CreateImage; used on the
// thread of its markup context.

#include "toolkit/markup/render/images/KTPMarkupDeviceDependentImage.h"

class CKTPImageManager;
class CKTPImageManagerIcon;
class CKTPMarkupContext;
class CKTPMarkupPictureDocument;

class CKTPMarkupGdiImage : public CKTPMarkupDeviceDependentImage {
  DECLARE_DYNAMIC(CKTPMarkupGdiImage)

 public:
  explicit CKTPMarkupGdiImage(IKTPMarkupDeviceDependentImageSite* pSite);
  // Releases the icon, the image manager and the picture document.
  ~CKTPMarkupGdiImage() override;

  BOOL Load(LPCWSTR lpszSource, int nWidth, int nHeight) override;

  // What the back end draws; NULL without a picture.
  CKTPImageManagerIcon* GetIcon() const { return m_pIcon; }
  CKTPImageManager* GetImageManager() const { return m_pImageManager; }

 private:
  void ReleaseIcon();
  void ReleaseDocument();
  // The source forms; each leaves the manager (one reference) it used.
  void LoadFile(LPCWSTR lpszSource, int nWidth);
  void LoadResource(LPCWSTR lpszSource, int nWidth);
  void LoadCommand(LPCWSTR lpszSource, int nWidth);
  // A vector icon of the file's document (markup or SVG), shared with
  // every picture of that source in the markup context.
  BOOL LoadVector(LPCWSTR lpszSource, BOOL bMarkup, int nWidth);
  // A new image manager of one picture (KTPMarkupNewImageManager).
  CKTPImageManager* NewImageManager() const;

  CKTPImageManager* m_pImageManager = nullptr;
  CKTPImageManagerIcon* m_pIcon = nullptr;
  CKTPMarkupPictureDocument* m_pDocument = nullptr;  // one reference
};

// The image manager of one picture both image kinds make: no shared strips,
// the markup context's mask colour (pContext may be NULL).
CKTPImageManager* KTPMarkupNewImageManager(CKTPMarkupContext* pContext);

// The manager's icon of the command at that width, with a reference of the
// caller's, or NULL (also for no manager). Both image kinds keep icons so.
CKTPImageManagerIcon* KTPMarkupTakeImageIcon(CKTPImageManager* pManager, UINT nCommand, int nWidth);

// A stream reference held for a scope (the pictures both kinds open).
class CKTPMarkupStreamRef {
 public:
  CKTPMarkupStreamRef() = default;
  ~CKTPMarkupStreamRef() {
    if (m_pStream) m_pStream->Release();
  }
  CKTPMarkupStreamRef(const CKTPMarkupStreamRef&) = delete;
  CKTPMarkupStreamRef& operator=(const CKTPMarkupStreamRef&) = delete;
  IStream** operator&() { return &m_pStream; }
  IStream* Get() const { return m_pStream; }

 private:
  IStream* m_pStream = nullptr;
};
// The icons both image kinds make of resources: a PNG or bitmap resource of
// the program's resource module as the manager's one icon (id 0), else the
// icon group or bitmap of that name. TRUE when the manager has an icon.
BOOL KTPMarkupLoadResourceIcons(CKTPImageManager* pManager, LPCWSTR lpszName);
// A vector icon (id 0, the width) in the manager of the source's document
// (CKTPMarkupPictureDocument::Load for pOwner's pictures; bMarkup: markup
// or SVG, else SVG only); *ppDocument gets its reference (NULL on failure).
BOOL KTPMarkupLoadVectorIcon(CKTPImageManager* pManager, LPCWSTR lpszSource, CKTPMarkupContext* pOwner,
                             BOOL bMarkup, int nWidth, CKTPMarkupPictureDocument** ppDocument);
