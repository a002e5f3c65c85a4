/*
 * Implements the markup extension base, which registers no properties.
 */
#include "toolkit/markup/extensions/KTPMarkupExtension.h"

#include "toolkit/markup/model/KTPMarkupType.h"

IMPLEMENT_MARKUPCLASS(nullptr, CKTPMarkupExtension, CKTPMarkupObject)

void CKTPMarkupExtension::RegisterProperties() {}
