/*
 * Makes Space act as a click on a selected check box or radio button: both key hooks hand the key
 * to one shared helper, which calls the control's virtual OnClick and reports whether the key was
 * used.
 */
#include "toolkit/commandbars/controls/KTPControlCheckBox.h"

IMPLEMENT_SERIAL(CKTPControlCheckBox, CKTPControlButton, VERSIONABLE_SCHEMA | 44)
IMPLEMENT_SERIAL(CKTPControlRadioButton, CKTPControlButton, VERSIONABLE_SCHEMA | 44)

namespace {
// Space clicks a focused mark control as a keyboard click; other keys stay
// with the bar.
BOOL ClickOnSpace(CKTPControl* pControl, UINT nChar) {
  if (nChar != VK_SPACE) return FALSE;
  // The click runs before TRUE is returned, so its effects are complete when the bar learns the
  // key was taken.
  pControl->OnClick(TRUE);
  return TRUE;
}
}  // namespace

CKTPControlCheckBox::CKTPControlCheckBox() { m_controlType = ktpControlCheckBox; }
CKTPControlCheckBox::~CKTPControlCheckBox() = default;
BOOL CKTPControlCheckBox::IsFocused() const { return GetSelected(); }
BOOL CKTPControlCheckBox::OnHookKeyDown(UINT nChar, LPARAM) { return ClickOnSpace(this, nChar); }

CKTPControlRadioButton::CKTPControlRadioButton() { m_controlType = ktpControlRadioButton; }
CKTPControlRadioButton::~CKTPControlRadioButton() = default;
BOOL CKTPControlRadioButton::IsFocused() const { return GetSelected(); }
BOOL CKTPControlRadioButton::OnHookKeyDown(UINT nChar, LPARAM) { return ClickOnSpace(this, nChar); }
