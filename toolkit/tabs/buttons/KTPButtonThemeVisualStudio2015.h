#pragma once
// The looks of the Office 2013 generation that differ from it only in their
// theme id and in the built-in defaults of "Controls.Button": the Visual
// Studio 2015 to 2022 looks and the Windows 10 and 11 looks. They share one
// table of defaults; a theme INI gives each its own colours.
#include "toolkit/tabs/buttons/KTPButtonThemeOffice2013.h"

class CKTPButtonThemeVisualStudio2015 : public CKTPButtonThemeOffice2013 {
  DECLARE_DYNAMIC(CKTPButtonThemeVisualStudio2015)
 public:
  CKTPButtonThemeVisualStudio2015();
};

class CKTPButtonThemeNativeWindows10 : public CKTPButtonThemeOffice2013 {
  DECLARE_DYNAMIC(CKTPButtonThemeNativeWindows10)
 public:
  CKTPButtonThemeNativeWindows10();
};

class CKTPButtonThemeVisualStudio2017 : public CKTPButtonThemeOffice2013 {
  DECLARE_DYNAMIC(CKTPButtonThemeVisualStudio2017)
 public:
  CKTPButtonThemeVisualStudio2017();
};

class CKTPButtonThemeVisualStudio2019 : public CKTPButtonThemeOffice2013 {
  DECLARE_DYNAMIC(CKTPButtonThemeVisualStudio2019)
 public:
  CKTPButtonThemeVisualStudio2019();
};

class CKTPButtonThemeVisualStudio2022 : public CKTPButtonThemeOffice2013 {
  DECLARE_DYNAMIC(CKTPButtonThemeVisualStudio2022)
 public:
  CKTPButtonThemeVisualStudio2022();
};

class CKTPButtonThemeNativeWindows11 : public CKTPButtonThemeOffice2013 {
  DECLARE_DYNAMIC(CKTPButtonThemeNativeWindows11)
 public:
  CKTPButtonThemeNativeWindows11();
};
