#pragma once
// A vector image of an image-manager icon: an SVG document (drawn through
// CKTPSvgImage at any size) or a markup document (an element tree parsed in
// the icon's markup context). The handle shares one record among its copies;
// the record goes with the last copy. The count is a plain integer: a record
// is shared only among icons used on one thread.
#include <windows.h>
#include <objidl.h>

class CKTPMarkupContext;
class CKTPMarkupUIElement;
class CKTPSvgImage;

class CKTPImageManagerVectorImageHandle {
 public:
  // Markup documents larger than this are neither loaded from an archive nor
  // cached for storing; far beyond any icon.
  static constexpr ULONGLONG kMaxDocumentBytes = 16ull << 20;

  CKTPImageManagerVectorImageHandle() = default;
  CKTPImageManagerVectorImageHandle(const CKTPImageManagerVectorImageHandle& other);
  CKTPImageManagerVectorImageHandle& operator=(const CKTPImageManagerVectorImageHandle& other);
  virtual ~CKTPImageManagerVectorImageHandle();

  BOOL IsEmpty() const { return m_pRecord == nullptr; }
  BOOL IsSvg() const;
  BOOL IsMarkup() const;
  CKTPSvgImage* GetSvgImage() const;
  void Clear();

  // Reads the stream from its start: an SVG document when "<svg" followed by
  // white space lies in its first 256 bytes, else a markup document parsed in
  // the context (none: empty). Any failure gives an empty handle; an SVG
  // document refused for passing a limit of KTPSvgLimits.h is also reported
  // on the toolkit's trace output (KTPTrace.h), naming the limit.
  static CKTPImageManagerVectorImageHandle Load(IStream* pStream, CKTPMarkupContext* pContext);
  // A markup document in movable global memory, freed with the stream made
  // on it (or at once when no stream can be made).
  static CKTPImageManagerVectorImageHandle LoadMarkup(HGLOBAL hMemory, CKTPMarkupContext* pContext);

  // SVG: drawn scaled into the rectangle with alpha; markup: the root element
  // rendered into it. An empty handle draws nothing.
  void Draw(HDC hDC, const RECT& rc) const;

  // The markup document's bytes, read from the source stream once and kept;
  // FALSE for SVG documents, empty handles and unreadable or too large
  // streams. The bytes stay valid while the record lives.
  BOOL GetMarkupBytes(const BYTE** ppData, DWORD* pnSize) const;

 private:
  struct Record;
  static CKTPImageManagerVectorImageHandle LoadMarkupStream(IStream* pStream, CKTPMarkupContext* pContext);
  void Release();

  Record* m_pRecord = nullptr;
};
