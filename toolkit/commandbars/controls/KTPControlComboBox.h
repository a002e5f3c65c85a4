#pragma once
// CKTPControlComboBox: the combo box of a command bar (kind 5). A label
// (the caption, with an optional icon) is followed by the field and the
// drop-down button; the list is the popup bar the control opens, and the
// control is "dropped" while that popup is open. The paint manager measures
// the control, writes the label and drop-down widths back and draws the
// label, the field and the button; the field text is drawn by the control
// (DrawComboText) so a list without edit field shows its selection.
//
// For now there is no drop-down list and no child edit window: the control
// keeps its text and current selection itself. UI thread only.

#include <windows.h>

#include "toolkit/commandbars/controls/KTPControlPopup.h"

class CKTPControlComboBox : public CKTPControlPopup {
  DECLARE_SERIAL(CKTPControlComboBox)
 public:
  CKTPControlComboBox();
  ~CKTPControlComboBox() override;

  // TRUE on a popup bar; FALSE for an empty caption; TRUE for the caption
  // button styles; otherwise whether the combo style asks for a label.
  BOOL IsCaptionVisible() const override;
  BOOL Compare(CKTPControl* pOther) override;
  // Focus follows the field; without an edit window it is only recorded.
  void SetFocused(BOOL bFocused) override { m_bFocused = bFocused; }
  BOOL IsFocused() const override { return m_bFocused; }
  void Copy(CKTPControl* pSource, BOOL bRecursive = FALSE) override;
  void OnThemeChanged() override;
  int GetCustomizeMinWidth() const override;

  // The text of the selected list item; empty without a selection or list.
  virtual CString GetListText() const;
  // Draws the field's text into rc (the field less its margins): the
  // focused list's highlight, the edit icon, the display text or the hint.
  virtual void DrawComboText(CDC* pDC, CRect rc);
  virtual CString GetDisplayText() const;

  // --- Written by the paint manager while it measures. ---
  int GetLabelWidth() const { return m_nLabelWidth; }
  void SetLabelWidth(int nLabelWidth);
  int GetDropDownButtonWidth() const { return m_nDropDownButtonWidth; }
  void SetDropDownButtonWidth(int nWidth);
  BOOL IsRelayoutPending() const { return m_bRelayoutPending; }

  // TRUE while the list is open.
  BOOL GetDroppedState() const { return GetPopuped(); }
  void SetDroppedState(BOOL bDropped) { m_bPopup = bDropped; }

  // --- Style, text, selection. ---
  // With an edit field the text is typed; without one the list's
  // selection is shown.
  BOOL GetDropDown() const { return m_bDropDown; }
  void SetDropDown(BOOL bDropDown) { m_bDropDown = bDropDown; }
  int GetComboStyle() const { return m_nComboStyle; }
  void SetComboStyle(int nStyle) { m_nComboStyle = nStyle; }
  int GetEditIconId() const { return m_nEditIconId; }
  void SetEditIconId(int nId) { m_nEditIconId = nId; }
  CString GetEditText() const { return m_strText; }
  void SetEditText(const CString& strText) { m_strText = strText; }
  CString GetEditHint() const { return m_strEditHint; }
  void SetEditHint(const CString& strHint) { m_strEditHint = strHint; }
  // Until the list exists the entries and the selection are kept here.
  int AddString(const CString& strItem) { return static_cast<int>(m_arrItems.Add(strItem)); }
  int GetCount() const { return static_cast<int>(m_arrItems.GetSize()); }
  int GetCurSel() const { return m_nCurSel; }
  void SetCurSel(int nIndex) { m_nCurSel = (nIndex >= 0 && nIndex < GetCount()) ? nIndex : -1; }

 protected:
  BOOL m_bDropDown = FALSE;
  int m_nComboStyle = 0;
  BOOL m_bRelayoutPending = FALSE;
  int m_nLabelWidth = 0;
  int m_nDropDownButtonWidth = 0;
  CString m_strEditHint;
  BOOL m_bFocused = FALSE;
  int m_nEditIconId = 0;
  int m_nDropDownItemCount = 12;
  CString m_strText;
  int m_nCurSel = -1;
  CStringArray m_arrItems;
};
