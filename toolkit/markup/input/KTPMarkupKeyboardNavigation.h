#pragma once
// CKTPMarkupKeyboardNavigation: the tab-order information markup may carry
// on any element ("KeyboardNavigation.TabIndex" and the like), and the
// object each markup context keeps to receive the host's focus and key-down
// messages and the elements' focus requests.
//
// The properties are read and stored, nothing more: the object handles no
// message and moves no focus, so those messages stay with the host window.

#include "toolkit/markup/model/KTPMarkupObject.h"

class CKTPMarkupInputElement;

class CKTPMarkupKeyboardNavigation : public CKTPMarkupObject {
  DECLARE_MARKUPCLASS(CKTPMarkupKeyboardNavigation)

 public:
  // The context's own object points at it without a reference (the context
  // owns the object); one made for markup holds its context as every
  // markup object does.
  explicit CKTPMarkupKeyboardNavigation(CKTPMarkupContext* pOwnerContext = nullptr);

  // WM_SETFOCUS, WM_KILLFOCUS and WM_KEYDOWN of the host: not handled.
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // An element asks for the keyboard focus: nothing is done.
  virtual void Focus(CKTPMarkupInputElement* pElement);

  CKTPMarkupContext* GetOwnerContext() const { return m_pOwnerContext; }

  // TabNavigation's keywords: Continue 0, Once 1, Cycle 2, None 3,
  // Contained 4, Local 5, ignoring case; NULL for other text and for a
  // value that is not exactly a string.
  static CKTPMarkupObject* ConvertTabNavigation(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject,
                                                CKTPMarkupDependencyProperty* pProperty);

  // Attached: IsTabStop (bool, TRUE), TabNavigation (enum, none),
  // TabIndex (int, 0x7FFFFFFF: no place in the order).
  static CKTPMarkupDependencyProperty* m_pIsTabStopProperty;
  static CKTPMarkupDependencyProperty* m_pTabNavigationProperty;
  static CKTPMarkupDependencyProperty* m_pTabIndexProperty;

 private:
  CKTPMarkupContext* m_pOwnerContext;
};
