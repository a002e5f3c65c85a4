/*
 * Holds what a dependency property is registered with, above all its default value. Every
 * constructor passes that value through Shared, which freezes it before it is stored, and the
 * destructor gives back the one reference taken over. Callbacks a constructor does not receive
 * stay NULL.
 */
#include "toolkit/markup/model/KTPMarkupPropertyMetadata.h"

#include "toolkit/markup/model/KTPMarkupObject.h"

namespace {
// A default value is shared by every object that reads it: it is never
// changed in place.
CKTPMarkupObject* Shared(CKTPMarkupObject* pValue) {
  // NULL is a valid default and is stored as it is.
  if (pValue) pValue->Freeze();
  return pValue;
}
}  // namespace

CKTPMarkupPropertyMetadata::CKTPMarkupPropertyMetadata(CKTPMarkupObject* pDefaultValue, int nFlags)
    : m_pDefaultValue(Shared(pDefaultValue)), m_nFlags(nFlags) {}

CKTPMarkupPropertyMetadata::CKTPMarkupPropertyMetadata(CKTPMarkupObject* pDefaultValue, PFNCONVERTFROM pConverter,
                                                       int nFlags)
    : m_pDefaultValue(Shared(pDefaultValue)), m_pConverter(pConverter), m_nFlags(nFlags) {}

CKTPMarkupPropertyMetadata::CKTPMarkupPropertyMetadata(CKTPMarkupObject* pDefaultValue, PFNCONVERTFROM pConverter,
                                                       PFNPROPERTYCHANGED pPropertyChanged, int nFlags)
    : m_pDefaultValue(Shared(pDefaultValue)),
      m_pConverter(pConverter),
      m_pPropertyChanged(pPropertyChanged),
      m_nFlags(nFlags) {}

CKTPMarkupPropertyMetadata::CKTPMarkupPropertyMetadata(CKTPMarkupObject* pDefaultValue,
                                                       PFNPROPERTYCHANGED pPropertyChanged, int nFlags)
    : m_pDefaultValue(Shared(pDefaultValue)), m_pPropertyChanged(pPropertyChanged), m_nFlags(nFlags) {}

// Objects are not copyable, so this reference is released exactly once.
CKTPMarkupPropertyMetadata::~CKTPMarkupPropertyMetadata() {
  if (m_pDefaultValue) m_pDefaultValue->Release();
}
