#pragma once
// The message-bar painter of the Office 2003 look (and the looks derived
// from it), which installs it in its constructor.
#include "toolkit/commandbars/paint/KTPMessageBarPaintManager.h"

class CKTPMessageBarThemeOffice2003 : public CKTPMessageBarPaintManager {
  DECLARE_DYNAMIC(CKTPMessageBarThemeOffice2003)
 public:
  explicit CKTPMessageBarThemeOffice2003(CKTPPaintManager* pPaintManager);
};
