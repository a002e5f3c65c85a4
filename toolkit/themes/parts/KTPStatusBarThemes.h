#pragma once
// The status-bar painters of the Office XP, Office 2003 and Visual Studio
// 2010 looks, which install them in their constructors.
#include "toolkit/commandbars/paint/KTPStatusBarPaintManager.h"

class CKTPStatusBarThemeOfficeXP : public CKTPStatusBarPaintManager {
  DECLARE_DYNAMIC(CKTPStatusBarThemeOfficeXP)
 public:
  explicit CKTPStatusBarThemeOfficeXP(CKTPPaintManager* pPaintManager);
};

class CKTPStatusBarThemeOffice2003 : public CKTPStatusBarThemeOfficeXP {
  DECLARE_DYNAMIC(CKTPStatusBarThemeOffice2003)
 public:
  explicit CKTPStatusBarThemeOffice2003(CKTPPaintManager* pPaintManager);
};

class CKTPStatusBarThemeVisualStudio2010 : public CKTPStatusBarPaintManager {
  DECLARE_DYNAMIC(CKTPStatusBarThemeVisualStudio2010)
 public:
  explicit CKTPStatusBarThemeVisualStudio2010(CKTPPaintManager* pPaintManager);
};
