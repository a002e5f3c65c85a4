#pragma once
// CKTPMarkupInputElement: the base of every markup element that takes part
// in input and styling. It adds to the markup object the routed-event
// handler table, the mouse handlers the context's input routing calls, the
// cursor, tooltip and focus-state properties, the style and trigger
// evaluation, and the element's automation members.
//
// Values are looked up in this order: the local value; the values the
// setters of active triggers give; the element's style (explicit, or the
// implicit one found in an enclosing dictionary under the element's type);
// the default style of the element's type. Inheritance and the metadata
// default follow (CKTPMarkupObject::GetValue).
//
// Every property change runs the trigger update after the property's
// changed callback (OnPropertyChanged below): subclasses extend
// OnPropertyChanged and call this one, never UpdateTriggers again.
//
// Raising an event that bubbles takes a reference of every element on its
// route before the first handler runs, so a handler may take elements out
// of the tree, or drop the last reference of the one raising, without
// cutting the walk short.

#include <typeinfo>

#include "toolkit/markup/input/KTPMarkupDelegate.h"
#include "toolkit/markup/input/KTPMarkupRoutedEvent.h"
#include "toolkit/markup/model/KTPMarkupType.h"

class CKTPMarkupActiveTriggerCollection;
class CKTPMarkupInputElement;
class CKTPMarkupProperties;
class CKTPMarkupStyle;

// What the input element asks of its markup context's input routing and
// delegate map. The context installs them once it has them; without them
// handler names do not resolve, the context's own handlers are not called
// and capture, focus and cursor requests do nothing.
struct KTPMARKUPINPUTCONTEXTHOOKS {
  // The delegate for a handler name written in markup (no reference
  // added), or NULL.
  CKTPMarkupDelegate* (*pfnGetDelegate)(CKTPMarkupContext* pContext, LPCWSTR lpszName);
  // The context's own handlers of an event that bubbled unhandled to the root.
  void (*pfnInvokeContextHandlers)(CKTPMarkupContext* pContext, CKTPMarkupInputElement* pSource,
                                   CKTPMarkupRoutedEventArgs* pArgs);
  void (*pfnSetCapture)(CKTPMarkupContext* pContext, CKTPMarkupInputElement* pElement);
  void (*pfnReleaseCapture)(CKTPMarkupContext* pContext);
  // The cursor of an element changed: the context asks the elements again.
  void (*pfnQueryCursor)(CKTPMarkupContext* pContext);
};
// Copies the table (NULL removes the hooks). Set on the thread that starts
// the toolkit, before markup is used; read unlocked afterwards.
void KTPMarkupSetInputContextHooks(const KTPMARKUPINPUTCONTEXTHOOKS* pHooks);

class CKTPMarkupInputElement : public CKTPMarkupObject {
  DECLARE_MARKUPCLASS(CKTPMarkupInputElement)

 public:
  CKTPMarkupInputElement();
  ~CKTPMarkupInputElement() override;

  // ---- operations of the object base ----
  CKTPMarkupObject* GetValueCore(CKTPMarkupDependencyProperty* pProperty) const override;
  // An event property binds the handler its text names; others as for
  // any object. Load errors: "Markup Context is NULL", "'%ls' delegate not
  // found".
  void SetPropertyObject(CKTPMarkupBuilder* pBuilder, CKTPMarkupDependencyProperty* pProperty,
                         CKTPMarkupObject* pValue) override;
  // The changed callback, then the trigger update.
  void OnPropertyChanged(CKTPMarkupDependencyProperty* pProperty, CKTPMarkupObject* pOldValue,
                         CKTPMarkupObject* pNewValue) override;

  // ---- the class handlers the input routing calls, in their slot order ----
  // Clears the local IsMouseOver.
  virtual void OnMouseLeave(CKTPMarkupMouseEventArgs* pArgs);
  // Sets IsMouseOver.
  virtual void OnMouseEnter(CKTPMarkupMouseEventArgs* pArgs);
  virtual void OnMouseMove(CKTPMarkupMouseEventArgs* pArgs);
  // The element's Cursor, when it has one, answers the query.
  virtual void OnQueryCursor(CKTPMarkupQueryCursorEventArgs* pArgs);
  virtual void OnMouseLeftButtonUp(CKTPMarkupMouseButtonEventArgs* pArgs);
  virtual void OnMouseRightButtonUp(CKTPMarkupMouseButtonEventArgs* pArgs);
  virtual void OnMouseLeftButtonDown(CKTPMarkupMouseButtonEventArgs* pArgs);
  virtual void OnMouseRightButtonDown(CKTPMarkupMouseButtonEventArgs* pArgs);
  virtual void OnLostMouseCapture(CKTPMarkupMouseEventArgs* pArgs);
  virtual void OnMouseWheel(CKTPMarkupMouseWheelEventArgs* pArgs);
  // The element under a point of the parent's coordinates; none here.
  virtual CKTPMarkupInputElement* InputHitTest(int x, int y);
  // Takes the implicit style when the element has no style yet, then
  // evaluates the style's triggers.
  virtual void UpdateStyle();

  // ---- routed events ----
  // Routes the event of the args (the caller owns them): a direct event
  // runs this element's handlers only; a bubbling one runs the handlers of
  // this element and of each input element above it until one marks it
  // handled, then, unhandled, the context's own handlers.
  void RaiseEvent(CKTPMarkupRoutedEventArgs* pArgs);
  // The handler lists, made on first use.
  CMap<CKTPMarkupRoutedEvent*, CKTPMarkupRoutedEvent*, CPtrList*, CPtrList*>* GetHandlers();
  BOOL HasHandlers() const { return m_pHandlers != nullptr; }
  // Appends a delegate to the event's list (the entry adds a reference).
  void AddHandler(CKTPMarkupRoutedEvent* pEvent, CKTPMarkupDelegate* pDelegate);
  // Removes the first entry of the delegate and releases it; FALSE when the
  // event has no list or the delegate is not in it.
  BOOL RemoveHandler(CKTPMarkupRoutedEvent* pEvent, CKTPMarkupDelegate* pDelegate);
  // Runs the delegates of the args' event, head to tail, as they were when
  // the call began: a handler that changes the list changes the next raise.
  void InvokeHandlers(CKTPMarkupObject* pSender, CKTPMarkupRoutedEventArgs* pArgs);

  // ---- requests to the context ----
  void CaptureMouse();
  void ReleaseMouseCapture();
  // Hands the request to the context's keyboard navigation, which takes
  // no action: keyboard focus is not moved on request.
  void Focus();

  // ---- values ----
  BOOL IsMouseOver() const;
  // The ToolTip value (borrowed), or NULL.
  CKTPMarkupObject* GetToolTip() const;
  // The style in force (explicit or implicit), or NULL.
  CKTPMarkupStyle* GetStyle() const { return m_pStyle; }

  // ---- styles and triggers ----
  // Deactivates the active triggers on the property that the new value no
  // longer matches, activates the style's matching ones, recomputes the
  // trigger values and notifies every property whose trigger value changed.
  // A NULL property judges every trigger on its property's current value.
  void UpdateTriggers(CKTPMarkupDependencyProperty* pProperty, CKTPMarkupObject* pNewValue);
  // Appends the matching triggers of the style (its BasedOn chain first,
  // then its own from last to first); TRUE when it appended any.
  BOOL ApplyStyleTriggers(CKTPMarkupStyle* pStyle, CKTPMarkupDependencyProperty* pProperty, CKTPMarkupObject* pValue);
  CKTPMarkupActiveTriggerCollection* GetActiveTriggers() const { return m_pActiveTriggers; }

  // Installs the automation handler of an event member (VT_EMPTY or VT_NULL
  // removes it); shared with event members of subclasses. A value that is
  // no object raises the OLE error of the conversion and keeps the old one.
  void SetDispatchHandler(CKTPMarkupRoutedEvent* pEvent, CKTPMarkupDelegate*& pSlot, const VARIANT& varHandler);
  // VT_DISPATCH of the slot's object (a reference added), or VT_EMPTY.
  static VARIANT GetDispatchHandler(const CKTPMarkupDelegate* pSlot);

  // Properties.
  static CKTPMarkupDependencyProperty* m_pCursorProperty;
  static CKTPMarkupDependencyProperty* m_pIsMouseOverProperty;
  static CKTPMarkupDependencyProperty* m_pResourcesProperty;
  static CKTPMarkupDependencyProperty* m_pStyleProperty;
  static CKTPMarkupDependencyProperty* m_pIsKeyboardFocusedProperty;
  static CKTPMarkupDependencyProperty* m_pIsFocusableProperty;
  static CKTPMarkupDependencyProperty* m_pToolTipProperty;
  // The mouse events, all direct.
  static CKTPMarkupRoutedEvent* m_pMouseLeaveEvent;
  static CKTPMarkupRoutedEvent* m_pMouseEnterEvent;
  static CKTPMarkupRoutedEvent* m_pMouseLeftButtonUpEvent;
  static CKTPMarkupRoutedEvent* m_pMouseLeftButtonDownEvent;
  static CKTPMarkupRoutedEvent* m_pMouseRightButtonUpEvent;
  static CKTPMarkupRoutedEvent* m_pMouseRightButtonDownEvent;
  static CKTPMarkupRoutedEvent* m_pMouseMoveEvent;
  static CKTPMarkupRoutedEvent* m_pLostMouseCaptureEvent;

 protected:
  DECLARE_DISPATCH_MAP()

 private:
  static void OnStyleChanged(CKTPMarkupObject* pObject, CKTPMarkupPropertyChangedEventArgs* pArgs);
  static void OnCursorChanged(CKTPMarkupObject* pObject, CKTPMarkupPropertyChangedEventArgs* pArgs);
  // Holds a reference of the style in force (NULL clears it).
  void SetStyle(CKTPMarkupStyle* pStyle);
  // Counts the element among those with a style or active triggers, once.
  void CountAsStyled();
  // The input elements of the process that were ever given a style or had
  // a trigger active, until they go. While there are none, a property
  // change skips the trigger update without reading the element's own
  // fields: most trees have no style, and a change of an inherited property
  // reaches every element of one.
  static volatile LONG s_nStyledElements;
  BOOL ApplyStyleTriggers(CKTPMarkupStyle* pStyle, CKTPMarkupDependencyProperty* pProperty, CKTPMarkupObject* pValue,
                          int nDepth);

  // ---- automation ----
  long GetCursorForDispatch();
  void SetCursorForDispatch(long nCursor);
  VARIANT GetToolTipForDispatch();
  void SetToolTipForDispatch(const VARIANT& varToolTip);
  BOOL GetIsMouseOverForDispatch() { return IsMouseOver(); }
  LPDISPATCH GetMouseLeaveEvent();
  LPDISPATCH GetMouseEnterEvent();
  LPDISPATCH GetMouseLeftButtonUpEvent();
  LPDISPATCH GetMouseLeftButtonDownEvent();
  LPDISPATCH GetMouseRightButtonUpEvent();
  LPDISPATCH GetMouseRightButtonDownEvent();
  LPDISPATCH GetMouseMoveEvent();
  LPDISPATCH GetLostMouseCaptureEvent();
  LPDISPATCH FindNameForDispatch(LPCWSTR lpszName);
  BSTR GetNameForDispatch();
  void SetNameForDispatch(LPCWSTR lpszName);
  void CaptureMouseForDispatch() { CaptureMouse(); }
  void ReleaseMouseCaptureForDispatch() { ReleaseMouseCapture(); }
  VARIANT GetMouseLeaveHandler() { return GetDispatchHandler(m_pDispatchHandlers[0]); }
  void SetMouseLeaveHandler(const VARIANT& v) { SetDispatchHandler(m_pMouseLeaveEvent, m_pDispatchHandlers[0], v); }
  VARIANT GetMouseEnterHandler() { return GetDispatchHandler(m_pDispatchHandlers[1]); }
  void SetMouseEnterHandler(const VARIANT& v) { SetDispatchHandler(m_pMouseEnterEvent, m_pDispatchHandlers[1], v); }
  VARIANT GetMouseLeftButtonUpHandler() { return GetDispatchHandler(m_pDispatchHandlers[2]); }
  void SetMouseLeftButtonUpHandler(const VARIANT& v) {
    SetDispatchHandler(m_pMouseLeftButtonUpEvent, m_pDispatchHandlers[2], v);
  }
  VARIANT GetMouseLeftButtonDownHandler() { return GetDispatchHandler(m_pDispatchHandlers[3]); }
  void SetMouseLeftButtonDownHandler(const VARIANT& v) {
    SetDispatchHandler(m_pMouseLeftButtonDownEvent, m_pDispatchHandlers[3], v);
  }
  VARIANT GetMouseRightButtonUpHandler() { return GetDispatchHandler(m_pDispatchHandlers[4]); }
  void SetMouseRightButtonUpHandler(const VARIANT& v) {
    SetDispatchHandler(m_pMouseRightButtonUpEvent, m_pDispatchHandlers[4], v);
  }
  VARIANT GetMouseRightButtonDownHandler() { return GetDispatchHandler(m_pDispatchHandlers[5]); }
  void SetMouseRightButtonDownHandler(const VARIANT& v) {
    SetDispatchHandler(m_pMouseRightButtonDownEvent, m_pDispatchHandlers[5], v);
  }
  VARIANT GetMouseMoveHandler() { return GetDispatchHandler(m_pDispatchHandlers[6]); }
  void SetMouseMoveHandler(const VARIANT& v) { SetDispatchHandler(m_pMouseMoveEvent, m_pDispatchHandlers[6], v); }
  VARIANT GetLostMouseCaptureHandler() { return GetDispatchHandler(m_pDispatchHandlers[7]); }
  void SetLostMouseCaptureHandler(const VARIANT& v) {
    SetDispatchHandler(m_pLostMouseCaptureEvent, m_pDispatchHandlers[7], v);
  }

  CMap<CKTPMarkupRoutedEvent*, CKTPMarkupRoutedEvent*, CPtrList*, CPtrList*>* m_pHandlers = nullptr;
  CKTPMarkupActiveTriggerCollection* m_pActiveTriggers = nullptr;
  CKTPMarkupProperties* m_pTriggerValues = nullptr;
  // One reference: an implicit style's dictionary, or the Style value, may
  // go while the element still reads the style.
  CKTPMarkupStyle* m_pStyle = nullptr;
  // MouseLeave, MouseEnter, MouseLeftButtonUp, MouseLeftButtonDown,
  // MouseRightButtonUp, MouseRightButtonDown, MouseMove, LostMouseCapture.
  CKTPMarkupDelegate* m_pDispatchHandlers[8] = {};
  // How deep trigger updates are nested on this element: setters of one
  // trigger can change the property of another, and triggers that feed
  // each other in a ring would otherwise recurse without end.
  int m_nTriggerDepth = 0;
  // Whether the element is counted in s_nStyledElements.
  BOOL m_bCountedAsStyled = FALSE;
  // Whether the element's type has a default style on this thread. The
  // answer is kept with the class it was read for (an element reads it
  // while its constructors run, as a base class) and the count of
  // default-style changes it was read at: a change of an inherited property
  // asks it of every element of a tree, and the type lookup costs a call.
  BOOL HasTypeDefaultStyle() const {
    if (!CKTPMarkupType::AnyDefaultStyle()) return FALSE;
    const LONG nChanges = CKTPMarkupType::GetDefaultStyleChanges();
    const std::type_info* pClass = &typeid(*this);
    if (m_pTypeStyleClass != pClass || m_nTypeStyleChanges != nChanges) {
      const CKTPMarkupType* pType = GetType();
      m_bTypeStyled = pType && pType->GetDefaultStyle();
      m_pTypeStyleClass = pClass;
      m_nTypeStyleChanges = nChanges;
    }
    return m_bTypeStyled;
  }
  // What HasTypeDefaultStyle last read: for which class, at which count of
  // default-style changes, and the answer.
  mutable const std::type_info* m_pTypeStyleClass = nullptr;
  mutable LONG m_nTypeStyleChanges = 0;
  mutable BOOL m_bTypeStyled = FALSE;
};

// Runs UpdateStyle on every input element of the tree, children before
// their parent.
void KTPMarkupApplyStyles(CKTPMarkupObject* pObject);
