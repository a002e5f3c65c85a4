#pragma once
// The modern tab appearances: flat, borderless tabs whose whole look
// (accent bars, separators, borders, colours per state) is the colour set's
// FillTabFace; the appearance adds only the caption. The family members
// differ in their header margin and in the colour set they bring along.
//   13 CKTPTabThemeVisualStudio2012    colour set 512
//   14 CKTPTabThemeOffice2013          colour set 2048
//   15 CKTPTabThemeVisualStudio2015    colour set 4096, no header margin
//   16 CKTPTabThemeNativeWindows10     colour set 8192
//   17 CKTPTabThemeVisualStudio2017    colour set 0x4000, no header margin
//   18 CKTPTabThemeVisualStudio2019    colour set 0x8000, no header margin
//   19 CKTPTabThemeVisualStudio2022    colour set 0x10000, no header margin
//   20 CKTPTabThemeNativeWindows11     colour set 0x20000
// Owned by the paint manager; UI thread only.

#include "toolkit/tabs/appearances/KTPTabThemeFlat.h"

class CKTPTabThemeVisualStudio2012 : public CKTPTabThemeFlat {
 public:
  void DrawTabItem(CDC* pDC, CKTPTabManagerItem* pItem) override;
  void DrawWorkspacePart(CDC* pDC, LPRECT lpRect, int nPart) override;
  int GetDefaultColorSet() override { return 512; }
};

class CKTPTabThemeOffice2013 : public CKTPTabThemeVisualStudio2012 {
 public:
  int GetDefaultColorSet() override { return 2048; }
};

// The tabs start at the control's edge.
class CKTPTabThemeVisualStudio2015 : public CKTPTabThemeVisualStudio2012 {
 public:
  CKTPTabThemeVisualStudio2015() { m_rcHeaderMargin.SetRect(0, 0, 0, 0); }
  int GetDefaultColorSet() override { return 4096; }
};

class CKTPTabThemeNativeWindows10 : public CKTPTabThemeOffice2013 {
 public:
  int GetDefaultColorSet() override { return 8192; }
};

class CKTPTabThemeVisualStudio2017 : public CKTPTabThemeVisualStudio2015 {
 public:
  int GetDefaultColorSet() override { return 0x4000; }
};

class CKTPTabThemeVisualStudio2019 : public CKTPTabThemeVisualStudio2017 {
 public:
  int GetDefaultColorSet() override { return 0x8000; }
};

class CKTPTabThemeVisualStudio2022 : public CKTPTabThemeVisualStudio2019 {
 public:
  int GetDefaultColorSet() override { return 0x10000; }
};

class CKTPTabThemeNativeWindows11 : public CKTPTabThemeOffice2013 {
 public:
  int GetDefaultColorSet() override { return 0x20000; }
};
