#include "toolkit/commandbars/controls/KTPControlEdit.h"

#include "toolkit/commandbars/bars/KTPCommandBar.h"
#include "toolkit/common/system/KTPDpi.h"

IMPLEMENT_SERIAL(CKTPControlEdit, CKTPControl, VERSIONABLE_SCHEMA | 44)

CKTPControlEdit::CKTPControlEdit() {
  EnableAutomation();
  m_controlType = ktpControlEdit;
  m_nWidth = KTPDpiHelper()->ScaleX(100);
}

CKTPControlEdit::~CKTPControlEdit() = default;

BOOL CKTPControlEdit::IsCaptionVisible() const {
  return IsFieldCaptionVisible(m_bHasLabel);
}

BOOL CKTPControlEdit::Compare(CKTPControl* pOther) {
  return CKTPControl::Compare(pOther) && pOther->IsKindOf(RUNTIME_CLASS(CKTPControlEdit));
}

void CKTPControlEdit::Copy(CKTPControl* pSource, BOOL bRecursive) {
  if (!pSource || pSource == this) return;
  CKTPControl::Copy(pSource, bRecursive);
  CKTPControlEdit* pEdit = DYNAMIC_DOWNCAST(CKTPControlEdit, pSource);
  if (!pEdit) return;
  m_strText = pEdit->m_strText;
  m_bHasLabel = pEdit->m_bHasLabel;
  m_bReadOnly = pEdit->m_bReadOnly;
  m_strEditHint = pEdit->m_strEditHint;
  m_bShowSpinButtons = pEdit->m_bShowSpinButtons;
  m_nTextLimit = pEdit->m_nTextLimit;
  m_nBuddyButtonId = pEdit->m_nBuddyButtonId;
  m_nEditIconId = pEdit->m_nEditIconId;
}

void CKTPControlEdit::OnThemeChanged() { m_bRelayoutPending = TRUE; }

int CKTPControlEdit::GetCustomizeMinWidth() const { return m_nLabelWidth + 10; }

void CKTPControlEdit::DrawEditIcon(CDC* /*pDC*/, CRect /*rc*/) {
  // The icon left of the text belongs to the edit window, which comes with
  // the full edit control.
}

void CKTPControlEdit::SetLabelWidth(int nLabelWidth) {
  if (nLabelWidth != m_nLabelWidth) m_bRelayoutPending = TRUE;
  m_nLabelWidth = nLabelWidth;
}

CRect CKTPControlEdit::GetSpinButtonsRect() const {
  if (!m_bShowSpinButtons) return CRect(0, 0, 0, 0);
  CKTPDpi* pDpi = KTPDpiHelper();
  const CRect rc = GetRect();
  return CRect(rc.right - pDpi->ScaleX(18), rc.top + pDpi->ScaleY(1), rc.right - pDpi->ScaleX(1),
               rc.bottom - pDpi->ScaleY(1));
}

CRect CKTPControlEdit::GetBuddyButtonRect() const {
  if (m_nBuddyButtonId <= 0) return CRect(0, 0, 0, 0);
  CKTPDpi* pDpi = KTPDpiHelper();
  const CRect rc = GetRect();
  CRect rcBuddy(rc.right - pDpi->ScaleX(19), rc.top + pDpi->ScaleY(1), rc.right - pDpi->ScaleX(1),
                rc.bottom - pDpi->ScaleY(1));
  if (m_bShowSpinButtons) rcBuddy.OffsetRect(-pDpi->ScaleX(18 - 1), 0);
  return rcBuddy;
}
