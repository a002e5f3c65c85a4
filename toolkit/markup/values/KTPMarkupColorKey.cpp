/*
 * Holds a colour index as given, without checking its range or looking it up.
 */
#include "toolkit/markup/values/KTPMarkupColorKey.h"

#include "toolkit/markup/model/KTPMarkupType.h"

IMPLEMENT_MARKUPCLASS(nullptr, CKTPMarkupColorKey, CKTPMarkupObject)

void CKTPMarkupColorKey::RegisterProperties() {}

CKTPMarkupColorKey::CKTPMarkupColorKey(int nIndex) : m_nIndex(nIndex) {}
