#pragma once
// CKTPMarkupExtension: the base of markup extension elements (the script
// element among them). Markup cannot name it by itself (it has no tag); the
// builder attaches an extension written as a child element to its parent
// (CKTPMarkupObject::AddExtension). It adds nothing to a markup object.

#include "toolkit/markup/model/KTPMarkupObject.h"

class CKTPMarkupExtension : public CKTPMarkupObject {
  DECLARE_MARKUPCLASS(CKTPMarkupExtension)

 public:
  CKTPMarkupExtension() = default;
};
