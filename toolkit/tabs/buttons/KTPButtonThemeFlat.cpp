// CKTPButtonThemeFlat: the flat face.
#include "toolkit/tabs/buttons/KTPButtonThemeFlat.h"

#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/tabs/buttons/KTPButton.h"

IMPLEMENT_DYNAMIC(CKTPButtonThemeFlat, CKTPButtonTheme)

namespace {
// A default push button carries the extra frame unless it stands inside the
// window it is attached to, which draws its own frame around it.
BOOL IsDefaultFrame(CKTPButton* pButton) {
  return (pButton->GetButtonType() & 0x0F) == BS_DEFPUSHBUTTON && !::IsWindow(pButton->GetAttachedWindow());
}
}  // namespace

CKTPButtonThemeFlat::CKTPButtonThemeFlat() {
  m_nTheme = 1;
  m_bFlatGlyphs = TRUE;
  m_cxFocusInset = KTPDpiHelper()->ScaleX(4);
}

void CKTPButtonThemeFlat::DrawButtonBackground(CDC* pDC, CKTPButton* pButton) {
  const BOOL bChecked = pButton->GetChecked() != 0;
  if (pButton->GetFlatStyle() && !pButton->IsHighlighted() && !pButton->IsPushed() && !bChecked) return;
  if (IsVisualStylesUsed(pButton)) {
    DrawButtonVisualStyleBackground(pDC, pButton);
    return;
  }
  CRect rc = pButton->GetButtonRect();
  FillSolid(pDC, rc, pButton->GetButtonBackColor());
  const COLORREF clrFrame = KTPGetColor(COLOR_WINDOWFRAME);
  if (IsDefaultFrame(pButton) || bChecked) {
    FrameSolid(pDC, rc, clrFrame);
    rc.DeflateRect(1, 1);
  }
  FrameSolid(pDC, rc, clrFrame);
  rc.DeflateRect(1, 1);
  FrameSolid(pDC, rc, KTPGetColor(COLOR_WINDOW));
}
