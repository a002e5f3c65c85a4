#pragma once
// The progress painters of the flat and the bitmap looks:
//
// - CKTPProgressThemeOffice2013 (and the Windows 10 and 11 looks, drawn
//   alike): a background framed in the border colour and a bar from the
//   left, colours from the colour INI's "Controls.ProgressBar" section.
// - CKTPProgressResourceTheme: the loaded style's "PROGRESSTRACK" and
//   "PROGRESSCHUNK" (the chunk's last four pixels are its end piece, drawn
//   after a bar that stops short of the track's end); 12 pixels high.
//
// Both fill as far as the base's KTPProgressFillWidth says: a position
// outside the range is held at its nearer end, and an empty or reversed
// range draws no bar. A look creates its painter and owns it. UI thread.

#include <windows.h>

#include "toolkit/commandbars/paint/KTPProgressPaintManager.h"
#include "toolkit/common/drawing/KTPColorManager.h"

class CKTPProgressThemeOffice2013 : public CKTPProgressPaintManager {
  DECLARE_DYNAMIC(CKTPProgressThemeOffice2013)
 public:
  explicit CKTPProgressThemeOffice2013(CKTPPaintManager* pPaintManager);

  void DrawProgress(CDC* pDC, CKTPProgressBase* pProgress) override;
  void RefreshMetrics() override;

  CKTPPaintManagerColor m_clrBorder;
  CKTPPaintManagerColor m_clrBar;
  CKTPPaintManagerColor m_clrBack;
};

class CKTPProgressThemeNativeWindows10 : public CKTPProgressThemeOffice2013 {
  DECLARE_DYNAMIC(CKTPProgressThemeNativeWindows10)
 public:
  explicit CKTPProgressThemeNativeWindows10(CKTPPaintManager* pPaintManager);
};

class CKTPProgressThemeNativeWindows11 : public CKTPProgressThemeOffice2013 {
  DECLARE_DYNAMIC(CKTPProgressThemeNativeWindows11)
 public:
  explicit CKTPProgressThemeNativeWindows11(CKTPPaintManager* pPaintManager);
};

class CKTPProgressResourceTheme : public CKTPProgressPaintManager {
  DECLARE_DYNAMIC(CKTPProgressResourceTheme)
 public:
  explicit CKTPProgressResourceTheme(CKTPPaintManager* pPaintManager);

  void DrawProgress(CDC* pDC, CKTPProgressBase* pProgress) override;
};

// The later development looks (2015, 2017, 2019, 2022): the Office 2013 painter
// under a name of their own.

class CKTPProgressThemeVisualStudio2015 : public CKTPProgressThemeOffice2013 {
  DECLARE_DYNAMIC(CKTPProgressThemeVisualStudio2015)
 public:
  explicit CKTPProgressThemeVisualStudio2015(CKTPPaintManager* pPaintManager);
};

class CKTPProgressThemeVisualStudio2017 : public CKTPProgressThemeOffice2013 {
  DECLARE_DYNAMIC(CKTPProgressThemeVisualStudio2017)
 public:
  explicit CKTPProgressThemeVisualStudio2017(CKTPPaintManager* pPaintManager);
};

class CKTPProgressThemeVisualStudio2019 : public CKTPProgressThemeOffice2013 {
  DECLARE_DYNAMIC(CKTPProgressThemeVisualStudio2019)
 public:
  explicit CKTPProgressThemeVisualStudio2019(CKTPPaintManager* pPaintManager);
};

class CKTPProgressThemeVisualStudio2022 : public CKTPProgressThemeOffice2013 {
  DECLARE_DYNAMIC(CKTPProgressThemeVisualStudio2022)
 public:
  explicit CKTPProgressThemeVisualStudio2022(CKTPPaintManager* pPaintManager);
};
