#pragma once
// CKTPControlEdit: the edit box of a command bar (kind 6). A label (the
// caption, with an optional icon) is followed by the text field; optional
// spin buttons and a buddy button sit at the field's right end. The paint
// manager measures the control, writes the label width back and draws the
// label, the field, its frame and the buttons from the state kept here.
//
// For now the control keeps its text itself and has no child edit window:
// the text field is only drawn. UI thread only.

#include <windows.h>

#include "toolkit/commandbars/controls/KTPControl.h"

class CKTPControlEdit : public CKTPControl {
  DECLARE_SERIAL(CKTPControlEdit)
 public:
  // The selected and pressed states a sub-part of the field takes while the
  // pointer is over it or presses it.
  enum { ktpStateSpinUp = 4, ktpStateSpinDown = 5, ktpStateBuddy = 6 };

  CKTPControlEdit();
  ~CKTPControlEdit() override;

  // TRUE on a popup bar; FALSE for an empty caption; TRUE for the caption
  // button styles; otherwise whether the label is switched on.
  BOOL IsCaptionVisible() const override;
  BOOL Compare(CKTPControl* pOther) override;
  // Focus follows the field; without an edit window it is only recorded.
  void SetFocused(BOOL bFocused) override { m_bFocused = bFocused; }
  BOOL IsFocused() const override { return m_bFocused; }
  void Copy(CKTPControl* pSource, BOOL bRecursive = FALSE) override;
  void OnThemeChanged() override;
  int GetCustomizeMinWidth() const override;

  // Draws the edit icon (EditIconId) at the left edge of rc, centred
  // vertically; nothing while the control has no edit icon.
  virtual void DrawEditIcon(CDC* pDC, CRect rc);

  // --- The label, written by the paint manager while it measures. ---
  BOOL GetHasLabel() const { return m_bHasLabel; }
  void SetHasLabel(BOOL bHasLabel) { m_bHasLabel = bHasLabel; }
  int GetLabelWidth() const { return m_nLabelWidth; }
  // Stores the width; a width that differs from the stored one marks the
  // field for a new layout.
  void SetLabelWidth(int nLabelWidth);
  BOOL IsRelayoutPending() const { return m_bRelayoutPending; }
  void SetRelayoutPending(BOOL bPending) { m_bRelayoutPending = bPending; }

  // --- The buttons at the field's right end. ---
  BOOL IsSpinButtonsVisible() const { return m_bShowSpinButtons; }
  void SetShowSpinButtons(BOOL bShow) { m_bShowSpinButtons = bShow; }
  int GetBuddyButtonId() const { return m_nBuddyButtonId; }
  void SetBuddyButtonId(int nId) { m_nBuddyButtonId = nId; }
  // Both halves of the spin strip in the control's coordinates, empty
  // without spin buttons.
  CRect GetSpinButtonsRect() const;
  // Empty without a buddy button; moved left of the spin strip when both show.
  CRect GetBuddyButtonRect() const;

  // --- Text and hint. ---
  int GetEditIconId() const { return m_nEditIconId; }
  void SetEditIconId(int nId) { m_nEditIconId = nId; }
  BOOL GetReadOnly() const { return m_bReadOnly; }
  void SetReadOnly(BOOL bReadOnly) { m_bReadOnly = bReadOnly; }
  CString GetEditText() const { return m_strText; }
  void SetEditText(const CString& strText) { m_strText = strText; }
  // The control's own hint, else its action's, else empty (actions carry
  // no hint yet).
  CString GetEditHint() const { return m_strEditHint; }
  void SetEditHint(const CString& strHint) { m_strEditHint = strHint; }
  int GetTextLimit() const { return m_nTextLimit; }
  void SetTextLimit(int nLimit) { m_nTextLimit = nLimit; }

 protected:
  BOOL m_bHasLabel = FALSE;
  BOOL m_bReadOnly = FALSE;
  int m_nLabelWidth = 0;
  BOOL m_bRelayoutPending = FALSE;
  CString m_strEditHint;
  CString m_strText;
  BOOL m_bShowSpinButtons = FALSE;
  int m_nEditIconId = 0;
  int m_nTextLimit = 0;
  int m_nBuddyButtonId = 0;
  BOOL m_bFocused = FALSE;
};
