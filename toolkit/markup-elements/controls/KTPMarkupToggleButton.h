#pragma once
// CKTPMarkupToggleButton: a button base with a checked state (no tag of its
// own; the check box and the radio button derive from it).
//
// "IsChecked" holds an enum: 0 unchecked, 1 checked, 2 indeterminate
// (written "False", "True" or "" in markup, ignoring case). A click
// cycles unchecked, checked, indeterminate (only with "IsThreeState"),
// unchecked, and then raises Click: Click handlers see the new state.
// Every change of IsChecked, from markup, a script or a click, raises
// exactly one of the bubbling events Checked, Unchecked or Indeterminate.
//
// Scripts see "IsChecked" (800, a number), "IsThreeState" (801),
// "CheckedEvent" (802), "IndeterminateEvent" (803) and "UncheckedEvent"
// (804), the events read-only.

#include "toolkit/markup-elements/controls/KTPMarkupButtonBase.h"

enum : int {
  ktpMarkupUnchecked = 0,
  ktpMarkupChecked = 1,
  ktpMarkupIndeterminate = 2,
};

class CKTPMarkupToggleButton : public CKTPMarkupButtonBase {
  DECLARE_MARKUPCLASS(CKTPMarkupToggleButton)

 public:
  CKTPMarkupToggleButton() = default;

  // ---- operations of the bases ----
  // Toggles, then raises Click.
  void OnClick() override;

  // ---- operations of the toggle button ----
  // Stores the next state of the cycle.
  virtual void OnToggle();
  // Raise their event (the args are the caller's).
  virtual void OnChecked(CKTPMarkupRoutedEventArgs* pArgs);
  virtual void OnUnchecked(CKTPMarkupRoutedEventArgs* pArgs);
  virtual void OnIndeterminate(CKTPMarkupRoutedEventArgs* pArgs);

  // ---- values ----
  // 0, 1 or 2; 0 when unset.
  int GetIsChecked() const;
  // Takes a new enum of the state.
  void SetIsChecked(int nState);
  BOOL IsThreeState() const;

  static CKTPMarkupDependencyProperty* m_pIsCheckedProperty;
  static CKTPMarkupDependencyProperty* m_pIsThreeStateProperty;
  static CKTPMarkupRoutedEvent* m_pCheckedEvent;
  static CKTPMarkupRoutedEvent* m_pUncheckedEvent;
  static CKTPMarkupRoutedEvent* m_pIndeterminateEvent;

 protected:
  DECLARE_DISPATCH_MAP()

 private:
  static void OnIsCheckedChanged(CKTPMarkupObject* pObject, CKTPMarkupPropertyChangedEventArgs* pArgs);

  long GetIsCheckedForDispatch() { return GetIsChecked(); }
  void SetIsCheckedForDispatch(long nState) { SetIsChecked(static_cast<int>(nState)); }
  BOOL GetIsThreeStateForDispatch() { return IsThreeState(); }
  void SetIsThreeStateForDispatch(BOOL bValue);
  LPDISPATCH GetCheckedEventForDispatch();
  LPDISPATCH GetIndeterminateEventForDispatch();
  LPDISPATCH GetUncheckedEventForDispatch();
};

// The IsChecked converter: "True" 1, "False" 0, "" 2 (indeterminate),
// ignoring case; any other text or value gives NULL.
CKTPMarkupObject* KTPMarkupConvertIsChecked(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject,
                                           CKTPMarkupDependencyProperty* pProperty);
