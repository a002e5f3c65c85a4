#include "toolkit/themes/visualstudio/KTPVisualStudioThemes.h"

#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"

IMPLEMENT_DYNAMIC(CKTPVisualStudio2005Theme, CKTPCommandBarsOffice2003Theme)

namespace {
CKTPPaintManager* CreateVisualStudioTheme(int nTheme) {
  switch (nTheme) {
    case 7:
      return new CKTPVisualStudio2008Theme();
    case 9:
      return new CKTPVisualStudio2010Theme();
    default:
      return new CKTPVisualStudio2005Theme();
  }
}
}  // namespace

void KTPInstallVisualStudioThemes() {
  static const KTPPaintManagerThemeEntry entries[] = {
      {4, &CreateVisualStudioTheme, TRUE},
      {7, &CreateVisualStudioTheme, TRUE},
      {9, &CreateVisualStudioTheme, TRUE},
  };
  KTPInstallPaintManagerThemes(entries, 3);
}

CKTPVisualStudio2005Theme::CKTPVisualStudio2005Theme() = default;
CKTPVisualStudio2005Theme::~CKTPVisualStudio2005Theme() = default;
void CKTPVisualStudio2005Theme::RefreshMetrics() { CKTPCommandBarsOffice2003Theme::RefreshMetrics(); }

CKTPVisualStudio2008Theme::CKTPVisualStudio2008Theme() = default;
CKTPVisualStudio2008Theme::~CKTPVisualStudio2008Theme() = default;

CKTPVisualStudio2010Theme::CKTPVisualStudio2010Theme() = default;
CKTPVisualStudio2010Theme::~CKTPVisualStudio2010Theme() = default;

void DrawRoundedFrame(CDC* /*pDC*/, CRect /*rc*/, COLORREF /*clr*/) {}
