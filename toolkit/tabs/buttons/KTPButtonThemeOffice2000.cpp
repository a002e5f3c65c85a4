// CKTPButtonThemeOffice2000: the raised or sunken one-pixel face.
#include "toolkit/tabs/buttons/KTPButtonThemeOffice2000.h"

#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/tabs/buttons/KTPButton.h"

// Fills the button with its own back colour and puts a one-pixel frame around it, leaving the face
// to the visual style when that is in use.
IMPLEMENT_DYNAMIC(CKTPButtonThemeOffice2000, CKTPButtonThemeUltraFlat)

CKTPButtonThemeOffice2000::CKTPButtonThemeOffice2000() {
  m_nTheme = 3;
  m_cxFocusInset = KTPDpiHelper()->ScaleX(2);
  m_bPushedAsHot = FALSE;
}

void CKTPButtonThemeOffice2000::DrawButtonBackground(CDC* pDC, CKTPButton* pButton) {
  const BOOL bDown = pButton->IsPushed() || pButton->GetChecked();
  // A flat button at rest leaves the background untouched.
  if (pButton->GetFlatStyle() && !pButton->IsHighlighted() && !bDown) return;
  if (IsVisualStylesUsed(pButton)) {
    DrawButtonVisualStyleBackground(pDC, pButton);
    return;
  }
  const CRect rc = pButton->GetButtonRect();
  FillSolid(pDC, rc, pButton->GetButtonBackColor());
  // Inside a live attached window the window's own edge stands at the left.
  CRect rcFrame = rc;
  if (::IsWindow(pButton->GetAttachedWindow())) rcFrame.left += 1;
  // The light colour at the top left raises the face; swapping the two colours sinks it.
  Frame3d(pDC, rcFrame, bDown ? m_crBorderShadow : m_crBorder3DHilite, bDown ? m_crBorder3DHilite : m_crBorderShadow);
}
