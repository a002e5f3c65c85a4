#pragma once
// CKTPMarkupDeviceDependentImage: a picture loaded for one drawing back end,
// and the site it is loaded for.
//
// An image element names its picture with a source text; the markup
// context's image cache (CKTPMarkupContext::LoadImage) asks the back end in
// use for a new image of its kind (CKTPMarkupDeviceContext::CreateImage),
// loads it and keeps it; the back end draws it with DrawImage. The GDI kind
// is CKTPMarkupGdiImage, the GDI+ kind CKTPMarkupGdiPlusImage.
//
// The site is the image element: it gives the image its markup context and
// is asked to repaint when an animated picture moves on. An image never
// outlives its site's interest in it: the element and the cache hold its
// references, and the cache lets go of an element's records when the
// element goes.
//
// Images are reference-counted with a plain integer: a context, its trees
// and their images belong to one thread.

#include <windows.h>

#include "platform/platform.h"

class CKTPMarkupContext;

struct IKTPMarkupDeviceDependentImageSite {
  virtual ~IKTPMarkupDeviceDependentImageSite() = default;
  // The markup context the image belongs to (the element's), or NULL.
  virtual CKTPMarkupContext* GetMarkupContext() const = 0;
  // The picture changed (an animation moved on): repaint it.
  virtual void OnImageChanged() = 0;
};

class CKTPMarkupDeviceDependentImage : public CObject {
  DECLARE_DYNAMIC(CKTPMarkupDeviceDependentImage)

 public:
  // One reference, owned by the creator (the back end's CreateImage).
  explicit CKTPMarkupDeviceDependentImage(IKTPMarkupDeviceDependentImageSite* pSite);
  ~CKTPMarkupDeviceDependentImage() override = default;
  CKTPMarkupDeviceDependentImage(const CKTPMarkupDeviceDependentImage&) = delete;
  CKTPMarkupDeviceDependentImage& operator=(const CKTPMarkupDeviceDependentImage&) = delete;

  // Loads the picture the source names; width and height are the size the
  // element asks for (0 for none): the width picks icon sizes, and both
  // size vector pictures (where a length above 32000, unbounded layout
  // space, counts as none). FALSE when the source gives no picture.
  virtual BOOL Load(LPCWSTR lpszSource, int nWidth, int nHeight) = 0;

  int AddRef() { return ++m_nRefCount; }
  // Deletes the image at 0; returns the new count.
  int Release();

  // The picture's size in pixels as loaded (before DPI scaling).
  SIZE GetImageSize() const { return m_szImage; }
  BOOL IsLoaded() const { return m_bLoaded; }
  IKTPMarkupDeviceDependentImageSite* GetSite() const { return m_pSite; }
  // The site's markup context, or NULL.
  CKTPMarkupContext* GetMarkupContext() const;

 protected:
  IKTPMarkupDeviceDependentImageSite* m_pSite;
  SIZE m_szImage = {};
  BOOL m_bLoaded = FALSE;
  int m_nRefCount = 1;
};

// The length a vector picture is made at for a requested length: 0 for
// none, negative, or above 32000 (unbounded layout space: a picture made
// that large would ask for gigabytes of pixels when drawn).
int KTPMarkupRequestedImageLength(int nLength);

// How deep markup pictures are drawn inside markup pictures on this thread.
// A ".xaml" picture may show itself, directly or through others: every
// level parses and draws the next, so without a bound a draw never ends.
// Each back end's DrawImage holds one of these for the length of the draw;
// beyond kMaxDepth nested draws the picture draws nothing.
class CKTPMarkupImageNesting {
 public:
  static constexpr int kMaxDepth = 8;

  CKTPMarkupImageNesting();
  ~CKTPMarkupImageNesting();
  CKTPMarkupImageNesting(const CKTPMarkupImageNesting&) = delete;
  CKTPMarkupImageNesting& operator=(const CKTPMarkupImageNesting&) = delete;

  // Whether this draw lies within the bound.
  BOOL IsAllowed() const { return m_bAllowed; }
  // The draws now in progress on this thread.
  static int GetDepth();

 private:
  BOOL m_bAllowed;
};
