#pragma once
// CKTPControlComboBox: the combo box of a command bar (kind 5). A label
// (the caption, with an optional icon) is followed by the field and the
// drop-down button; the drop-down is the popup bar the control opens (a
// CKTPControlComboBoxList made with the control, or a popup of another kind
// for gallery combos), and the control is "dropped" while it is open.
//
// With DropDown set the field is a child edit window on the bar
// (CKTPControlComboBoxEditCtrl), created at the first layout and re-created
// when needed; the control keeps its text, so the text survives the window.
// Without DropDown the control paints the selected item's text itself.
//
// The control reports the usual combo notifications to the site through the
// control-notification path: CBN_SETFOCUS and CBN_KILLFOCUS as the focus
// comes and goes, CBN_DROPDOWN and CBN_CLOSEUP as the list opens and closes,
// CBN_SELCHANGE for every new selection, CBN_SELENDOK when a selection is
// confirmed and CBN_SELENDCANCEL when the list closes without one,
// CBN_EDITCHANGE for every change the user types. Escape restores the
// selection and the text the control had when it got the focus.
//
// Only what the user types is reported: text the program writes (the list's
// selection copied in, a completion, the hint) never raises CBN_EDITCHANGE.
// UI thread only.

#include <windows.h>
#include <richedit.h>

#include "toolkit/commandbars/controls/KTPControlPopup.h"

class CKTPControlComboBoxAutoCompleteWnd;
class CKTPControlComboBoxEditCtrl;
class CKTPControlComboBoxList;
class CKTPControlComboBoxPopupBar;

class CKTPControlComboBox : public CKTPControlPopup {
  DECLARE_SERIAL(CKTPControlComboBox)
 public:
  // The list is made for pCommandBars (null for dynamic creation) and its
  // window created at once.
  explicit CKTPControlComboBox(CKTPCommandBars* pCommandBars = nullptr);
  ~CKTPControlComboBox() override;

  // --- Control operations. ---
  void OnEnabledChanged() override;
  void SetFocused(BOOL bFocused) override;
  BOOL IsFocused() const override { return m_bFocused; }
  void SetRect(CRect rcControl) override;
  // TRUE on a popup bar; FALSE for an empty caption; TRUE for the caption
  // button styles; otherwise whether the combo style asks for a label.
  BOOL IsCaptionVisible() const override;
  BOOL Compare(CKTPControl* pOther) override;
  void SetHideFlags(DWORD dwFlags) override;
  void OnExecute() override;
  void OnKeyboardExecute() override;
  void OnThemeChanged() override;
  void Copy(CKTPControl* pSource, BOOL bRecursive = FALSE) override;
  void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
  BOOL IsFocusable() const override { return TRUE; }
  BOOL OnHookKeyDown(UINT nChar, LPARAM lParam) override;
  BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
  void SetParent(CKTPCommandBar* pParent) override;
  BOOL OnSetPopup(BOOL bPopup) override;
  void OnMouseMove(CPoint point) override;
  void OnMouseHover() override {}
  BOOL OnSetSelected(int bSelected) override;
  BOOL IsCustomizeResizeAllow() const override { return TRUE; }
  int GetCustomizeMinWidth() const override;
  void OnRemoved() override;
  void OnActionChanged(int nProperty) override;
  void OnActionChanging(int nProperty) override;
  CKTPControl* Clone(BOOL bRecursive = FALSE) override;
  void DoPropExchange(CKTPPropExchange* pPX) override;

  // --- The combo's own operations. ---
  // The text of the drop-down's selected item; empty without a selection.
  virtual CString GetListText() const;
  // The colours of the field: grey while the hint shows or when disabled.
  virtual void GetCharFormat(CHARFORMAT2W& cf);
  // Draws the field's text into rc (the field less its margins): the
  // focused list's highlight, the edit icon, the display text or the hint.
  virtual void DrawComboText(CDC* pDC, CRect rc);
  virtual CString GetDisplayText() const;
  // The user changed the edit text: auto-complete, follow in the list,
  // CBN_EDITCHANGE.
  virtual void OnEditChanged();
  // The drop-down's selection is the new one: its text goes to the field.
  virtual void OnSelChanged();
  virtual CKTPControlComboBoxEditCtrl* CreateEditCtrl();
  virtual void OnEditSetFocus(CWnd* pOldWnd);
  virtual void OnEditKillFocus();
  // Makes room for the edit icon at the left of the text rectangle.
  virtual void AdjustEditRect(CRect& rc);
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {}

  // --- Text and hint. ---
  // The text; empty while the hint is shown in its place.
  CString GetEditText() const;
  // An empty text shows the hint (unless the field has the focus).
  void SetEditText(const CString& strText);
  // Writes the field without reporting an edit.
  void SetEditTextQuiet(const CString& strText);
  CString GetEditHint() const;
  void SetEditHint(const CString& strHint);
  // An empty field shows the hint (GetEditHint), unless it is being typed in.
  void ShowHintIfEmpty();
  // The hint stands in the field in place of a text.
  BOOL IsHintShown() const;

  // --- Selection and list. ---
  // The drop-down's selection, or the control's own one without a list.
  int GetCurSel() const;
  // Selects the item and takes its text; CBN_SELCHANGE when it changed.
  void SetCurSel(int nIndex);
  // Items of the list (nothing without a list).
  int AddString(LPCWSTR lpszItem);
  int InsertString(int nIndex, LPCWSTR lpszItem);
  int DeleteString(int nIndex);
  void ResetContent();
  int GetCount() const;
  CString GetLBText(int nIndex) const;
  // The drop-down when it is a combo popup bar; null otherwise.
  CKTPControlComboBoxPopupBar* GetDropDownBar() const;
  // The drop-down when it is the ordinary list; null otherwise.
  CKTPControlComboBoxList* GetListBar() const;
  // The popup bar is a combo popup bar.
  BOOL HasList() const { return GetDropDownBar() != nullptr; }
  // Selects the exact match of the edit text, or shows the closest entry.
  void SyncListSelection();

  // --- Style. ---
  BOOL GetDropDown() const { return m_bDropDown; }
  // TRUE makes the edit object (its window comes with the next layout);
  // FALSE deletes it with its window.
  void SetDropDown(BOOL bDropDown);
  int GetComboStyle() const { return m_nComboStyle; }
  void SetComboStyle(int nStyle) { m_nComboStyle = nStyle; }
  int GetEditIconId() const { return m_nEditIconId; }
  void SetEditIconId(int nId) { m_nEditIconId = nId; }
  BOOL GetAutoComplete() const { return m_bAutoComplete; }
  void SetAutoComplete(BOOL bAutoComplete) { m_bAutoComplete = bAutoComplete; }
  int GetDropDownItemCount() const { return m_nDropDownItemCount; }
  // At least one row.
  void SetDropDownItemCount(int nCount);
  int GetTextLimit() const { return m_nTextLimit; }
  void SetTextLimit(int nLimit);
  DWORD GetEditStyle() const { return m_dwEditStyle; }
  // Only the edit styles (the low word) are kept.
  void SetEditStyle(DWORD dwStyle);
  int GetShellAutoCompleteFlags() const { return m_nShellAutoCompleteFlags; }
  // Attaches the shell's auto-complete to the edit window with the flags (0
  // removes it); a refusal by the shell leaves none.
  void SetupAutoComplete(int nFlags);
  CKTPControlComboBoxAutoCompleteWnd* GetAutoCompleteWnd() const { return m_pAutoComplete; }
  CKTPControlComboBoxEditCtrl* GetEditCtrl() const { return m_pEdit; }

  // --- Written by the paint manager while it measures. ---
  int GetLabelWidth() const { return m_nLabelWidth; }
  void SetLabelWidth(int nLabelWidth);
  int GetDropDownButtonWidth() const { return m_nDropDownButtonWidth; }
  void SetDropDownButtonWidth(int nWidth);
  BOOL IsRelayoutPending() const { return m_bRelayoutPending; }

  // TRUE while the list is open.
  BOOL GetDroppedState() const { return GetPopuped(); }
  // Marks the list open or closed for drawing without opening it.
  void SetDroppedState(BOOL bDropped) { m_bPopup = bDropped; }
  // Shows or hides the edit window as the control's visibility says.
  void ShowEditWindow();

  // --- State the edit window and the drop-down share. ---
  BOOL m_bCacheDirty = TRUE;
  CString m_strCachedText;
  BOOL m_bSettingSelection = FALSE;
  BOOL m_bWritingText = FALSE;  // the program is writing the field
  BOOL m_bCommitted = FALSE;
  int m_nSelectionAtFocus = -1;
  CString m_strTextAtFocus;
  BOOL m_bSuppressAutoComplete = FALSE;

 protected:
  // The list is open, or opening (the bar marked it popped already).
  BOOL IsListOpen() const;
  // The edit window exists and has the keyboard focus.
  BOOL EditHasFocus() const;
  HWND GetEditHwnd() const;
  void UpdateCharFormat();
  void ToggleList();
  void DeleteAutoComplete();

  CKTPControlComboBoxEditCtrl* m_pEdit = nullptr;
  BOOL m_bDropDown = FALSE;
  int m_nComboStyle = 0;
  BOOL m_bRecreatePending = FALSE;
  BOOL m_bRelayoutPending = FALSE;
  int m_nLabelWidth = 0;
  int m_nDropDownButtonWidth = 0;
  CString m_strEditHint;
  BOOL m_bAutoComplete = FALSE;
  int m_nShellAutoCompleteFlags = 0;
  BOOL m_bFocused = FALSE;
  int m_nEditIconId = 0;
  int m_nDropDownItemCount = 12;
  int m_nTextLimit = 0;
  CKTPControlComboBoxAutoCompleteWnd* m_pAutoComplete = nullptr;
  DWORD m_dwEditStyle = 0;
  int m_nCurrentSelection = -1;
};
