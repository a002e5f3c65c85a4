#pragma once
// CKTPMarkupPictureDocument: a markup or SVG document shown as a picture,
// loaded once per source for every element and size that shows it.
//
// A markup picture is a whole element tree; parsing it again for each image
// element, and again for each size the element is measured at, multiplied
// its memory (a 5 MB picture shown by three elements took 2.1 GB). The
// document is parsed once into a markup context of its own and kept by the
// markup context that shows it (the owner, until its image cache is
// cleared); every image of that source draws the one tree at its own size.
//
// The tree counts against the picture cap of KTPMarkupImageSource.h: its
// context makes at most kMaxMarkupObjects markup objects, so a picture
// whose tree would take more memory than a picture of the most pixels
// allowed is refused while it is parsed, not after. A picture's context
// runs no script.
//
// Reference-counted, on the thread of its owner; a source that gives no
// document is remembered too, and not read again.

#include <windows.h>

#include "toolkit/common/images/KTPImageManagerVectorImage.h"

class CKTPMarkupContext;

class CKTPMarkupPictureDocument {
 public:
  // What one markup object of a picture is charged, and how many a picture
  // may make: as much memory as 32-bit pixels at the cap. (Measured: a
  // picture of 100,000 small bordered elements peaks at about 3.3 KB an
  // element while the parser's document still lives beside the tree.)
  static constexpr ULONGLONG kMarkupObjectBytes = 2048;
  static const LONG kMaxMarkupObjects;

  // The document of the source for pictures of pOwner (NULL: a document
  // of the caller's own): the one pOwner keeps for that source and kind,
  // else the source read now (bMarkup: markup or SVG by content; else SVG
  // only) and kept by pOwner. One reference for the caller, NULL when the
  // source gives no document.
  static CKTPMarkupPictureDocument* Load(CKTPMarkupContext* pOwner, LPCWSTR lpszSource, BOOL bMarkup);

  void AddRef() { ++m_nRefs; }
  // The tree goes before its context when the last reference does.
  void Release();

  const CKTPImageManagerVectorImageHandle& GetHandle() const { return m_handle; }
  // How many documents this thread has read from their sources (tests).
  static int GetReadCount();

 private:
  CKTPMarkupPictureDocument() = default;
  ~CKTPMarkupPictureDocument();
  CKTPMarkupPictureDocument(const CKTPMarkupPictureDocument&) = delete;
  CKTPMarkupPictureDocument& operator=(const CKTPMarkupPictureDocument&) = delete;

  int m_nRefs = 1;
  CKTPImageManagerVectorImageHandle m_handle;
  CKTPMarkupContext* m_pContext = nullptr;  // the tree's, made for it
};
