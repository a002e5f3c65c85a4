// CKTPButtonThemeOfficeXP: highlight faces in the colour manager's palette.
#include "toolkit/tabs/buttons/KTPButtonThemeOfficeXP.h"

#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/tabs/buttons/KTPButton.h"

// Draws push faces as one solid fill inside a one-pixel frame. RefreshMetrics loads the colour
// members from the colour manager, and DrawButtonBackground picks a fill and frame from them by
// state. The rest of the drawing is inherited.
IMPLEMENT_DYNAMIC(CKTPButtonThemeOfficeXP, CKTPButtonThemeUltraFlat)

CKTPButtonThemeOfficeXP::CKTPButtonThemeOfficeXP() {
  m_nTheme = 4;
  m_cxFocusInset = KTPDpiHelper()->ScaleX(2);
  m_bOffsetHiliteText = FALSE;
}

// The base class sets these same members, so it has to run first or its values would replace the
// ones set here.
void CKTPButtonThemeOfficeXP::RefreshMetrics(CKTPButton* pButton) {
  CKTPButtonThemeUltraFlat::RefreshMetrics(pButton);
  m_crBorderHilite.SetStandardValue(KTPGetColor(32));
  m_crBorderShadow.SetStandardValue(KTPGetColor(COLOR_BTNSHADOW));
  m_crBack.SetStandardValue(KTPGetColor(30));
  m_crText.SetStandardValue(KTPGetColor(46));
  m_crTextCheck.SetStandardValue(KTPGetColor(46));
  m_crBackHot.SetStandardValue(KTPGetColor(31));
  m_crBackPushed.SetStandardValue(KTPGetColor(33));
  m_crBackChecked.SetStandardValue(KTPGetColor(36));
}

void CKTPButtonThemeOfficeXP::DrawButtonBackground(CDC* pDC, CKTPButton* pButton) {
  const BOOL bPushed = pButton->IsPushed() != 0, bChecked = pButton->GetChecked() != 0;
  const BOOL bHot = pButton->IsHighlighted();
  if (pButton->GetFlatStyle() && !bHot && !bPushed && !bChecked) return;
  if (IsVisualStylesUsed(pButton)) {
    DrawButtonVisualStyleBackground(pDC, pButton);
    return;
  }
  const CRect rc = pButton->GetButtonRect();
  COLORREF clrFill = m_crBack, clrFrame = m_crBorderHilite;
  // A checked button under the pointer takes the pushed fill; the checked fill is for one neither
  // hot nor pushed. The idle face alone gets the shadow frame.
  if (bHot && (bPushed || bChecked))
    clrFill = m_crBackPushed;
  else if (bHot)
    clrFill = m_crBackHot;
  else if (bPushed)
    clrFill = m_crBackPushed;
  else if (bChecked)
    clrFill = m_crBackChecked;
  else
    clrFrame = m_crBorderShadow;
  FillSolid(pDC, rc, clrFill);
  FrameSolid(pDC, rc, clrFrame);
}
