#pragma once
// The application's accent colour (ambient property 0) and accent flag
// (ambient property 2) set for a scope and cleared after it, as a program
// that follows the system accent would hand them over: the looks, frames
// and brushes that follow the accent hear both. No accent (-1) sets
// nothing. UI thread only.

#include <windows.h>

#include "toolkit/common/core/KTPApplication.h"

namespace ambient_accent {

class AmbientAccentScope {
 public:
  AmbientAccentScope(COLORREF clrAccent, BOOL bFlag) : m_bSet(clrAccent != static_cast<COLORREF>(-1)) {
    if (!m_bSet) return;
    Put(0, static_cast<LONG>(clrAccent));
    Put(2, bFlag);
  }
  ~AmbientAccentScope() {
    if (!m_bSet) return;
    VARIANT empty;
    ::VariantInit(&empty);
    KTPApplication().SetAmbientProperty(2, empty);
    KTPApplication().SetAmbientProperty(0, empty);
  }
  AmbientAccentScope(const AmbientAccentScope&) = delete;
  AmbientAccentScope& operator=(const AmbientAccentScope&) = delete;

  // A new accent inside the scope (cleared with the rest at its end).
  void Change(COLORREF clrAccent) {
    Put(0, static_cast<LONG>(clrAccent));
    m_bSet = true;
  }

 private:
  static void Put(int nProperty, LONG nValue) {
    VARIANT var;
    ::VariantInit(&var);
    var.vt = VT_I4;
    var.lVal = nValue;
    KTPApplication().SetAmbientProperty(nProperty, var);
  }
  bool m_bSet;
};

}  // namespace ambient_accent
