#pragma once
// The base of the toolkit's control themes: a reference-counted object that
// knows which of the numbered looks it draws (0 is the system's visual style).

#include "toolkit/common/core/KTPCmdTarget.h"

class CKTPControlTheme : public CKTPCmdTarget {
  DECLARE_DYNAMIC(CKTPControlTheme)
 public:
  CKTPControlTheme() = default;
  ~CKTPControlTheme() override = default;

  int GetThemeStyle() const { return m_nTheme; }

 protected:
  int m_nTheme = 0;  // a derived look sets its id in its constructor
};
