#include "toolkit/themes/nativexp/KTPCommandBarsNativeXPTheme.h"

#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"

IMPLEMENT_DYNAMIC(CKTPCommandBarsNativeXPTheme, CKTPCommandBarsOffice2000Theme)

namespace {
CKTPPaintManager* CreateNativeXPTheme(int /*nTheme*/) { return new CKTPCommandBarsNativeXPTheme(); }
}  // namespace

void KTPInstallNativeXPTheme() {
  static const KTPPaintManagerThemeEntry entry = {3, &CreateNativeXPTheme, TRUE};
  KTPInstallPaintManagerThemes(&entry, 1);
}

CKTPCommandBarsNativeXPTheme::CKTPCommandBarsNativeXPTheme() = default;
CKTPCommandBarsNativeXPTheme::~CKTPCommandBarsNativeXPTheme() = default;
