/*
 * Resolves an image source to a parsed vector picture that several images can share by reference
 * count. A load first asks the owning context for a kept document; failing that, it opens the
 * source, parses it and hands the result to the owner, empty or not.
 */
#include "toolkit/markup/render/images/KTPMarkupPictureDocument.h"

#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/resources/KTPStreams.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/render/images/KTPMarkupGdiImage.h"
#include "toolkit/markup/render/images/KTPMarkupImageSource.h"

// 64 Mi pixels at 4 bytes are 268435456 bytes; at 2048 bytes an object that allows 131072 objects.
const LONG CKTPMarkupPictureDocument::kMaxMarkupObjects =
    static_cast<LONG>(kKTPMarkupMaxImagePixels * 4 / CKTPMarkupPictureDocument::kMarkupObjectBytes);

namespace {

thread_local int t_nDocumentsRead = 0;

}  // namespace

CKTPMarkupPictureDocument* CKTPMarkupPictureDocument::Load(CKTPMarkupContext* pOwner, LPCWSTR lpszSource,
                                                           BOOL bMarkup) {
  if (!lpszSource) return nullptr;
  if (pOwner) {
    if (CKTPMarkupPictureDocument* pKept = pOwner->FindPictureDocument(lpszSource, bMarkup)) {
      // An empty kept document marks a source that already failed, so no reference is taken.
      if (pKept->m_handle.IsEmpty()) return nullptr;
      pKept->AddRef();
      return pKept;
    }
  }
  auto* pDocument = new CKTPMarkupPictureDocument;
  ++t_nDocumentsRead;
  KTP_SOURCE_LOCATION location;
  CKTPMarkupStreamRef stream;
  if (SUCCEEDED(KTPParseResourcePath(lpszSource, &location, nullptr)) &&
      SUCCEEDED(KTPOpenSourceStream(&location, &stream)) && stream.Get()) {
    if (bMarkup) {
      pDocument->m_pContext = KTPMarkupCreateContext(nullptr, TRUE);
      if (pDocument->m_pContext) pDocument->m_pContext->SetMarkupObjectLimit(kMaxMarkupObjects);
    }
    // An SVG document is told apart from markup by its text; markup
    // without a context to parse it in gives nothing.
    if (!bMarkup || pDocument->m_pContext)
      pDocument->m_handle = CKTPImageManagerVectorImageHandle::Load(stream.Get(), pDocument->m_pContext);
  }
  // Kept before the emptiness check so that failures are remembered too; the Release below gives
  // up only this function's reference.
  if (pOwner) pOwner->KeepPictureDocument(lpszSource, bMarkup, pDocument);
  if (pDocument->m_handle.IsEmpty()) {
    pDocument->Release();
    return nullptr;
  }
  return pDocument;
}

void CKTPMarkupPictureDocument::Release() {
  if (--m_nRefs == 0) delete this;
}

CKTPMarkupPictureDocument::~CKTPMarkupPictureDocument() {
  // The member's own destructor would run only after this body, when the context is already
  // released.
  m_handle.Clear();
  if (m_pContext) KTPMarkupReleaseContext(m_pContext);
}

int CKTPMarkupPictureDocument::GetReadCount() { return t_nDocumentsRead; }
