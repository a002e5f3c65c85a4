#pragma once
// CKTPControlEdit: the edit box of a command bar (kind 6). A label (the
// caption, with an optional icon) is followed by the text field; optional
// spin buttons and a buddy button sit at the field's right end. The text is
// typed in a real child window (CKTPControlEditCtrl) that the control makes
// on its bar the first time the bar positions it and places inside the
// field; everything around the window is drawn by the paint manager from
// the state kept here (the paint manager measures the control and writes
// the label width back).
//
// The control keeps the text itself, so it survives the window's
// destruction and re-creation; while the text is empty it shows its hint,
// in grey, as the window's text (GetEditText then answers empty). Focus
// changes, edits, spin and buddy clicks reach the site as control
// notifications (EN_SETFOCUS, EN_KILLFOCUS, EN_CHANGE, 0x1008 and 0x1009 for
// the spin buttons, 0x100A for the buddy button, then 100 for a spin's
// new value).
//
// Digits only (SetDigitsOnly, or ES_NUMBER in the edit style, which the
// rich edit window would ignore) keeps letters out of the field, typed or
// pasted. Saved and loaded through the property exchange; loaded values
// are bounded (the edit style keeps the edit window's own style bits, the
// text limit is never negative). UI thread only.

#include <windows.h>
#include <richedit.h>

#include <memory>

#include "toolkit/commandbars/controls/KTPControl.h"

class CKTPControlEditCtrl;
class CKTPEditAutoComplete;

// The notification codes the spin and buddy buttons send.
constexpr UINT KTP_EDIT_SPIN_UP = 0x1008;
constexpr UINT KTP_EDIT_SPIN_DOWN = 0x1009;
constexpr UINT KTP_EDIT_BUDDY_CLICK = 0x100A;
// The spin buttons' auto-repeat timer on the bar.
constexpr UINT_PTR KTP_TIMER_SPIN = 435;

// The record of the spin notifications: the signed change a spin asks for.
struct NMKTPUPDOWN {
  NMKTPCONTROL hdr;
  int iDelta;
};

class CKTPControlEdit : public CKTPControl {
  DECLARE_SERIAL(CKTPControlEdit)
 public:
  // The selected and pressed states a sub-part of the field takes while the
  // pointer is over it or presses it.
  enum { ktpStateSpinUp = 4, ktpStateSpinDown = 5, ktpStateBuddy = 6 };

  CKTPControlEdit();
  ~CKTPControlEdit() override;

  // --- CKTPControl. ---
  void OnEnabledChanged() override;
  void SetFocused(BOOL bFocused) override;
  BOOL IsFocused() const override { return m_bFocused; }
  // Creates, re-creates and positions the child window.
  void SetRect(CRect rcControl) override;
  // TRUE on a popup bar; FALSE for an empty caption; TRUE for the caption
  // button styles; otherwise whether the label is switched on.
  BOOL IsCaptionVisible() const override;
  BOOL Compare(CKTPControl* pOther) override;
  void SetHideFlags(DWORD dwFlags) override;
  void OnCalcDynamicSize(DWORD dwMode) override;
  void DoPropExchange(CKTPPropExchange* pPX) override;
  void OnKeyboardExecute() override;
  void OnThemeChanged() override;
  void Copy(CKTPControl* pSource, BOOL bRecursive = FALSE) override;
  void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
  BOOL IsFocusable() const override;
  // 0: the bar handles the key; 1: handled; 2: the key goes to the window.
  BOOL OnHookKeyDown(UINT nChar, LPARAM lParam) override;
  void SetParent(CKTPCommandBar* pParent) override;
  void OnMouseMove(CPoint point) override;
  void OnMouseHover() override;
  BOOL OnSetSelected(int bSelected) override;
  BOOL IsCustomizeResizeAllow() const override { return TRUE; }
  int GetCustomizeMinWidth() const override;
  void OnRemoved() override;
  void OnActionChanged(int nProperty) override;
  void OnActionChanging(int nProperty) override;
  CKTPControl* Clone(BOOL bRecursive = FALSE) override;

  // --- Own virtual operations. ---
  virtual CKTPControlEditCtrl* CreateEditCtrl();
  // Draws the edit icon (EditIconId) at the left edge of rc, centred
  // vertically; nothing while the control has no edit icon.
  virtual void DrawEditIcon(CDC* pDC, CRect rc);
  virtual void OnEditSetFocus(CWnd* pOldWnd);
  virtual void OnEditKillFocus();
  // Makes room left of the text for the edit icon.
  virtual void AdjustEditRect(CRect& rc);
  // The user changed the text: EN_CHANGE to the site.
  virtual void OnEditChanged();
  virtual void GetCharFormat(CHARFORMAT2W& cf);
  // Asks the site (0x1008 / 0x1009 with the delta), else moves the number
  // in the field by step × direction to a multiple of step and executes.
  virtual void SpinValue(int nStep, int nDirection);

  // --- The label, written by the paint manager while it measures. ---
  BOOL GetHasLabel() const { return m_bHasLabel; }
  void SetHasLabel(BOOL bHasLabel) { m_bHasLabel = bHasLabel; }
  int GetLabelWidth() const { return m_nLabelWidth; }
  // Stores the width; a width that differs from the stored one marks the
  // field for a new layout.
  void SetLabelWidth(int nLabelWidth);
  BOOL IsRelayoutPending() const { return m_bRelayoutPending; }
  void SetRelayoutPending(BOOL bPending) { m_bRelayoutPending = bPending; }
  // The next SetRect destroys the window so it is made again.
  void SetRecreatePending() { m_bRecreatePending = TRUE; }

  // --- The buttons at the field's right end. ---
  BOOL IsSpinButtonsVisible() const { return m_bShowSpinButtons; }
  void SetShowSpinButtons(BOOL bShow) { m_bShowSpinButtons = bShow; }
  int GetBuddyButtonId() const { return m_nBuddyButtonId; }
  void SetBuddyButtonId(int nId) { m_nBuddyButtonId = nId; }
  // Both halves of the spin strip in the bar's coordinates, empty without
  // spin buttons; the upper half is the up button.
  CRect GetSpinButtonsRect() const;
  // Empty without a buddy button; moved left of the spin strip when both show.
  CRect GetBuddyButtonRect() const;

  // --- Text and hint. ---
  int GetEditIconId() const { return m_nEditIconId; }
  void SetEditIconId(int nId) { m_nEditIconId = nId; }
  BOOL GetReadOnly() const { return m_bReadOnly; }
  void SetReadOnly(BOOL bReadOnly);
  // The text; empty while the hint is shown.
  CString GetEditText() const;
  // An empty text shows the hint instead.
  void SetEditText(const CString& strText);
  // Writes the window's text (when it differs) and the control's copy.
  void SetEditTextQuiet(const CString& strText);
  // The control's own hint, else its action's, else empty.
  CString GetEditHint() const;
  void SetEditHint(const CString& strHint);
  // Whether the window shows the hint now.
  BOOL IsHintShown() const;
  int GetTextLimit() const { return m_nTextLimit; }
  void SetTextLimit(int nLimit);
  int GetEditStyle() const { return m_nEditStyle; }
  // Extra styles of the window, applied when it is next made; only the
  // edit window's own style bits are kept.
  void SetEditStyle(int nStyle);
  int GetShellAutoCompleteFlags() const { return m_nShellAutoCompleteFlags; }
  // Makes (non-zero) or drops the shell auto-complete of a live window.
  void SetupAutoComplete(int nFlags);
  BOOL GetDigitsOnly() const { return m_bDigitsOnly || (m_nEditStyle & ES_NUMBER) != 0; }
  void SetDigitsOnly(BOOL bDigitsOnly);
  // Shows the window when the control is marked visible, on a bar with a
  // window, and visible; hides it otherwise.
  void ShowEditWindow();
  void UpdateCharFormat();
  // The child window object, or null before the first layout.
  CKTPControlEditCtrl* GetEditCtrl() const { return m_pEdit; }
  CKTPEditAutoComplete* GetAutoComplete() const { return m_pAutoComplete.get(); }

 protected:
  // The edit icon at the size it is drawn in rc; null without one.
  CKTPImageManagerIcon* FindEditIcon(const CRect& rc, CSize& szDrawn);
  friend class CKTPControlEditCtrl;
  // Saves the window's text into the control's copy, then destroys it.
  void DestroyEditWindow();
  void ReadCachedText() const;
  // The spin and buddy press loops.
  void TrackSpin(CPoint point);
  void TrackBuddy(CPoint point);

  CKTPControlEditCtrl* m_pEdit = nullptr;  // owned
  BOOL m_bHasLabel = FALSE;
  BOOL m_bReadOnly = FALSE;
  int m_nLabelWidth = 0;
  BOOL m_bRelayoutPending = FALSE;
  BOOL m_bRecreatePending = FALSE;
  CString m_strEditHint;
  BOOL m_bFocused = FALSE;
  CString m_strTextAtFocus;
  mutable CString m_strCachedText;
  mutable BOOL m_bCacheDirty = TRUE;
  BOOL m_bHintShown = FALSE;  // the window's text is the hint, written by the control
  std::unique_ptr<CKTPEditAutoComplete> m_pAutoComplete;
  int m_nShellAutoCompleteFlags = 0;
  int m_nEditStyle = 0;
  BOOL m_bShowSpinButtons = FALSE;
  int m_nEditIconId = 0;
  int m_nTextLimit = 0;
  int m_nBuddyButtonId = 0;
  BOOL m_bDigitsOnly = FALSE;
  CRect m_rcLaidOut{0, 0, 0, 0};
};
