// CKTPButtonThemeVisualStudio2012: built-in light and dark colours and the
// face that ignores the checked state.
#include "toolkit/tabs/buttons/KTPButtonThemeVisualStudio2012.h"

#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/tabs/buttons/KTPButton.h"
#include "toolkit/tabs/buttons/KTPButtonKinds.h"

IMPLEMENT_DYNAMIC(CKTPButtonThemeVisualStudio2012, CKTPButtonThemeOffice2013)

using ktpbutton::kNone;
using ktpbutton::IsDisabled;

using ktpbutton::IsCheckOrRadio;

namespace {

struct BuiltInColors {
  COLORREF clrBack, clrBackHot, clrBorderNormal, clrText, clrTextDisabled, clrMark;
};
constexpr BuiltInColors kDark = {RGB(45, 45, 48),    RGB(31, 31, 32),    RGB(67, 67, 70),
                                 RGB(241, 241, 241), RGB(101, 101, 101), RGB(153, 153, 153)};
constexpr BuiltInColors kLight = {RGB(238, 238, 242), RGB(201, 222, 245), RGB(204, 206, 219),
                                  RGB(30, 30, 30),    RGB(162, 164, 165), RGB(113, 113, 113)};
constexpr COLORREF kAccent = RGB(0, 122, 204);
}  // namespace

CKTPButtonThemeVisualStudio2012::CKTPButtonThemeVisualStudio2012(BOOL bLight) : m_bLight(bLight) {
  m_nTheme = bLight ? 14 : 15;
  m_cxFocusInset = KTPDpiHelper()->ScaleX(2);
  m_bOffsetHiliteText = FALSE;
}

void CKTPButtonThemeVisualStudio2012::RefreshMetrics(CKTPButton* pButton) {
  CKTPButtonThemeUltraFlat::RefreshMetrics(pButton);
  const BuiltInColors& c = m_bLight ? kLight : kDark;
  m_crBack.SetStandardValue(c.clrBack);
  m_crBackHot.SetStandardValue(c.clrBackHot);
  m_crBackPushed.SetStandardValue(kAccent);
  m_crBorderHilite.SetStandardValue(kAccent);
  m_crBorderPushed.SetStandardValue(kAccent);
  m_crBorderShadow.SetStandardValue(c.clrBorderNormal);
  m_crText.SetStandardValue(c.clrText);
  m_crTextCheck.SetStandardValue(c.clrText);
  m_crTextHot.SetStandardValue(c.clrText);
  m_crTextPushed.SetStandardValue(RGB(255, 255, 255));
  m_crTextDisabled.SetStandardValue(c.clrTextDisabled);
  m_crMark.SetStandardValue(c.clrMark);
  // This look has no border of its own for the normal and disabled states,
  // yet the group box and the split button's separator it shares with the
  // Office 2013 look draw in them: left unset they would not show at all.
  // They take the normal border, which reads on both the light and the
  // dark back.
  m_crBorder.SetStandardValue(c.clrBorderNormal);
  m_crBorderDisabled.SetStandardValue(c.clrBorderNormal);
}

void CKTPButtonThemeVisualStudio2012::DrawButtonBackground(CDC* pDC, CKTPButton* pButton) {
  if (!DrawsOwnFace(pDC, pButton)) return;
  const BOOL bHot = pButton->IsHighlighted(), bPushed = pButton->IsPushed() != 0;
  const BOOL bDefault = (pButton->GetButtonType() & 0x0F) == BS_DEFPUSHBUTTON;
  COLORREF clrFill = m_crBack, clrFrame = m_crBorderShadow;
  if (IsDisabled(pButton)) {
    // The normal face: only the caption shows the state.
  } else if (bHot && bPushed) {
    clrFill = m_crBackPushed;
    clrFrame = m_crBorderPushed;
  } else if (bHot || (bPushed && m_bPushedAsHot)) {
    clrFill = bDefault ? DefaultHotBack() : static_cast<COLORREF>(m_crBackHot);
    clrFrame = bDefault ? DefaultHotBorder() : static_cast<COLORREF>(m_crBorderHilite);
  } else if (bDefault) {
    clrFill = m_crBackHot;
    clrFrame = m_crBorderHilite;
  }
  const CRect rc = pButton->GetButtonRect();
  FillSolid(pDC, rc, clrFill);
  FrameSolid(pDC, rc, clrFrame);
}

COLORREF CKTPButtonThemeVisualStudio2012::GetTextColor(CKTPButton* pButton) {
  if (IsDisabled(pButton)) return m_crTextDisabled;
  const COLORREF clrOwn = pButton->GetButtonTextColor();
  if (clrOwn != kNone) return clrOwn;
  if (IsCheckOrRadio(pButton)) return m_crTextCheck;
  return pButton->IsPushed() ? m_crTextPushed : m_crText;
}

void CKTPButtonThemeVisualStudio2012::DrawCheckBoxMark(CDC* pDC, CKTPButton* pButton) {
  CKTPButtonThemeUltraFlat::DrawCheckBoxMark(pDC, pButton);
}

void CKTPButtonThemeVisualStudio2012::DrawRadioButtonMark(CDC* pDC, CKTPButton* pButton) {
  CKTPButtonThemeUltraFlat::DrawRadioButtonMark(pDC, pButton);
}
