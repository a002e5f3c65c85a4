#pragma once
// CKTPMarkupBuilder: turns a loaded document into a markup tree. This part is
// what markup objects and converters use while a tree loads: the builder's
// context, the two ways to raise a load error and the conversion of a loaded
// value to a property's type.

#include <windows.h>

#include "platform/platform.h"

class CKTPMarkupContext;
class CKTPMarkupDependencyProperty;
class CKTPMarkupObject;

class CKTPMarkupBuilder {
 public:
  explicit CKTPMarkupBuilder(CKTPMarkupContext* pContext);
  virtual ~CKTPMarkupBuilder();
  CKTPMarkupBuilder(const CKTPMarkupBuilder&) = delete;
  CKTPMarkupBuilder& operator=(const CKTPMarkupBuilder&) = delete;

  CKTPMarkupContext* GetMarkupContext() const { return m_pMarkupContext; }

  // Raises a load error with the text (cut to 255 characters).
  [[noreturn]] static void ThrowBuilderException(LPCWSTR lpszError);
  // Raises a load error with the system's text for the code.
  [[noreturn]] static void ThrowBuilderException(HRESULT hr);
  // printf-style: "Cannot add content to an object of type '%ls'".
  [[noreturn]] static void ThrowBuilderExceptionFormat(LPCWSTR lpszFormat, ...);

  // The value as an object of the property's type: the property's string
  // converter first, else ConvertFrom of a temporary object of the type. A
  // new object (one reference) or NULL.
  CKTPMarkupObject* ConvertValue(CKTPMarkupDependencyProperty* pProperty, CKTPMarkupObject* pValue);

 private:
  CKTPMarkupContext* m_pMarkupContext;
};

// The text the system gives for an HRESULT, without its final line break;
// a generic text when the system has none.
CString KTPMarkupErrorMessage(HRESULT hr);
