#pragma once
// "SystemColors": the system's colours by name, four leaves per colour.
//
// For each name (ActiveBorder ... WindowText, the GetSysColor colours) the
// node holds NameColor (a CKTPMarkupColor), NameBrush (an opaque
// CKTPMarkupSolidColorBrush), both read once when the node is made, and
// NameColorKey and NameBrushKey, keys that resolve the system colour when a
// resource lookup finds nothing under them.

#include "toolkit/markup/extensions/KTPMarkupStaticExtension.h"

// The colour of a system colour index, opaque.
class CKTPMarkupSystemColorStaticExtension : public CKTPMarkupStaticExtensionProperty {
 public:
  CKTPMarkupSystemColorStaticExtension(LPCWSTR lpszName, int nIndex);
};

class CKTPMarkupSystemColorKeyStaticExtension : public CKTPMarkupStaticExtensionProperty {
 public:
  CKTPMarkupSystemColorKeyStaticExtension(LPCWSTR lpszName, int nIndex);
};

// An opaque solid brush of a system colour index.
class CKTPMarkupSystemBrushStaticExtension : public CKTPMarkupStaticExtensionProperty {
 public:
  CKTPMarkupSystemBrushStaticExtension(LPCWSTR lpszName, int nIndex);
};

class CKTPMarkupSystemBrushKeyStaticExtension : public CKTPMarkupStaticExtensionProperty {
 public:
  CKTPMarkupSystemBrushKeyStaticExtension(LPCWSTR lpszName, int nIndex);
};

class CKTPMarkupSystemColorsStaticExtension : public CKTPMarkupStaticExtension {
 public:
  CKTPMarkupSystemColorsStaticExtension();
};
