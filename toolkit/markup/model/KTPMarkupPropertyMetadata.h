#pragma once
// Metadata of a dependency property: default value, string converter,
// changed callback and flags.

#include <windows.h>

class CKTPMarkupBuilder;
class CKTPMarkupDependencyProperty;
class CKTPMarkupObject;

// Metadata flags.
enum : int {
  ktpMarkupInherits = 0x01,  // a value applies to logical descendants; for a routed event: it bubbles
  ktpMarkupAffectsArrange = 0x02,
  ktpMarkupAffectsMeasure = 0x04,
  ktpMarkupAffectsRender = 0x20,
  ktpMarkupHorzDpiSensible = 0x40,  // lengths converted for the property scale with the horizontal DPI
  ktpMarkupVertDpiSensible = 0x80,  // ... with the vertical DPI
};

// The arguments of a changed callback, in order.
struct CKTPMarkupPropertyChangedEventArgs {
  CKTPMarkupDependencyProperty* m_pProperty;
  CKTPMarkupObject* m_pOldValue;
  CKTPMarkupObject* m_pNewValue;
};

// Text (or another loaded object) to a new value with one reference, or NULL.
using PFNCONVERTFROM = CKTPMarkupObject* (*)(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject,
                                             CKTPMarkupDependencyProperty* pProperty);
using PFNPROPERTYCHANGED = void (*)(CKTPMarkupObject* pObject, CKTPMarkupPropertyChangedEventArgs* pArgs);

class CKTPMarkupPropertyMetadata {
 public:
  // Each constructor takes over the caller's reference of the default value.
  CKTPMarkupPropertyMetadata(CKTPMarkupObject* pDefaultValue, int nFlags = 0);
  CKTPMarkupPropertyMetadata(CKTPMarkupObject* pDefaultValue, PFNCONVERTFROM pConverter, int nFlags = 0);
  CKTPMarkupPropertyMetadata(CKTPMarkupObject* pDefaultValue, PFNCONVERTFROM pConverter,
                             PFNPROPERTYCHANGED pPropertyChanged, int nFlags = 0);
  CKTPMarkupPropertyMetadata(CKTPMarkupObject* pDefaultValue, PFNPROPERTYCHANGED pPropertyChanged, int nFlags = 0);
  virtual ~CKTPMarkupPropertyMetadata();
  CKTPMarkupPropertyMetadata(const CKTPMarkupPropertyMetadata&) = delete;
  CKTPMarkupPropertyMetadata& operator=(const CKTPMarkupPropertyMetadata&) = delete;

  CKTPMarkupObject* m_pDefaultValue = nullptr;
  PFNCONVERTFROM m_pConverter = nullptr;
  PFNPROPERTYCHANGED m_pPropertyChanged = nullptr;
  int m_nFlags = 0;
};
