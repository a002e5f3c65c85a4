#include "toolkit/commandbars/controls/KTPControlComboBox.h"

#include "toolkit/commandbars/bars/KTPCommandBar.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/system/KTPDpi.h"

IMPLEMENT_SERIAL(CKTPControlComboBox, CKTPControlPopup, VERSIONABLE_SCHEMA | 44)

CKTPControlComboBox::CKTPControlComboBox() {
  m_controlType = ktpControlComboBox;
  m_nWidth = KTPDpiHelper()->ScaleX(100);
}

CKTPControlComboBox::~CKTPControlComboBox() = default;

BOOL CKTPControlComboBox::IsCaptionVisible() const {
  return IsFieldCaptionVisible(m_nComboStyle == 1);
}

BOOL CKTPControlComboBox::Compare(CKTPControl* pOther) {
  return CKTPControlPopup::Compare(pOther) && pOther->IsKindOf(RUNTIME_CLASS(CKTPControlComboBox));
}

void CKTPControlComboBox::Copy(CKTPControl* pSource, BOOL bRecursive) {
  if (!pSource || pSource == this) return;
  if (CKTPControlComboBox* pCombo = DYNAMIC_DOWNCAST(CKTPControlComboBox, pSource)) {
    m_nComboStyle = pCombo->m_nComboStyle;
    m_strText = pCombo->m_strText;
    m_strEditHint = pCombo->m_strEditHint;
    m_bDropDown = pCombo->m_bDropDown;
    m_nEditIconId = pCombo->m_nEditIconId;
    m_nDropDownItemCount = pCombo->m_nDropDownItemCount;
    m_arrItems.Copy(pCombo->m_arrItems);
    m_nCurSel = pCombo->m_nCurSel;
  }
  CKTPControlPopup::Copy(pSource, bRecursive);
}

void CKTPControlComboBox::OnThemeChanged() { m_bRelayoutPending = TRUE; }

int CKTPControlComboBox::GetCustomizeMinWidth() const {
  return KTPDpiHelper()->ScaleX(5) + m_nDropDownButtonWidth + m_nLabelWidth;
}

void CKTPControlComboBox::SetLabelWidth(int nLabelWidth) {
  if (nLabelWidth != m_nLabelWidth) m_bRelayoutPending = TRUE;
  m_nLabelWidth = nLabelWidth;
}

void CKTPControlComboBox::SetDropDownButtonWidth(int nWidth) {
  if (nWidth != m_nDropDownButtonWidth) m_bRelayoutPending = TRUE;
  m_nDropDownButtonWidth = nWidth;
}

CString CKTPControlComboBox::GetListText() const {
  return m_nCurSel >= 0 && m_nCurSel < GetCount() ? m_arrItems[m_nCurSel] : CString();
}

CString CKTPControlComboBox::GetDisplayText() const { return GetListText(); }

void CKTPControlComboBox::DrawComboText(CDC* pDC, CRect rc) {
  if (!pDC) return;
  CKTPPaintManager* pPaintManager = GetPaintManager();
  const BOOL bEnabled = GetEnabled();
  const BOOL bFocused = IsFocused();
  const auto colour = [](COLORREF clr, COLORREF clrFallback) {
    return clr == static_cast<COLORREF>(-1) ? clrFallback : clr;
  };
  const COLORREF clrText =
      pPaintManager ? colour(pPaintManager->m_clrEditText, ::GetSysColor(COLOR_WINDOWTEXT)) : ::GetSysColor(COLOR_WINDOWTEXT);
  const COLORREF clrGray =
      pPaintManager ? colour(pPaintManager->m_clrEditTextGray, ::GetSysColor(COLOR_GRAYTEXT)) : ::GetSysColor(COLOR_GRAYTEXT);
  const COLORREF clrHighlightText = pPaintManager ? colour(pPaintManager->m_clrEditTextHighlight,
                                                           pPaintManager->GetIndexedColor(COLOR_HIGHLIGHTTEXT))
                                                  : ::GetSysColor(COLOR_HIGHLIGHTTEXT);
  CKTPDpi* pDpi = KTPDpiHelper();
  if (!m_bDropDown && bEnabled && bFocused) {
    CRect rcFocus(rc.left - pDpi->ScaleX(1), rc.top + pDpi->ScaleY(1), rc.right - pDpi->ScaleX(1),
                  rc.bottom - pDpi->ScaleY(1));
    pDC->FillSolidRect(rcFocus, pPaintManager ? pPaintManager->GetIndexedColor(COLOR_HIGHLIGHT)
                                              : ::GetSysColor(COLOR_HIGHLIGHT));
  }
  if (m_bDropDown) return;  // the edit window shows the text
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF clrOld = pDC->GetTextColor();
  const CString strText = GetDisplayText();
  if (!strText.IsEmpty()) {
    pDC->SetTextColor(bFocused ? clrHighlightText : bEnabled ? clrText : clrGray);
    pDC->DrawText(strText, rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  } else if (bEnabled && !bFocused && !m_strEditHint.IsEmpty()) {
    pDC->SetTextColor(clrGray);
    pDC->DrawText(m_strEditHint, rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  pDC->SetTextColor(clrOld);
  pDC->SetBkMode(nOldMode);
}
