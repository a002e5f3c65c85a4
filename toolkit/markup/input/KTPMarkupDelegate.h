#pragma once
// CKTPMarkupDelegate: what a routed event calls. An input element's handler
// table holds delegates (one reference per entry); raising an event runs
// Execute on each delegate of the event. The kinds that call a named method
// of a script or host object come with the context's delegate map;
// CKTPMarkupDispatchDelegate is the kind a script assigns to an element's
// event member (a function object called through its default member).
//
// Execute may raise the automation exception of the call it makes; it
// reaches the code that raised the event.

#include "toolkit/markup/model/KTPMarkupObject.h"

class CKTPMarkupRoutedEventArgs;

class CKTPMarkupDelegate : public CKTPMarkupObject {
  DECLARE_DYNAMIC(CKTPMarkupDelegate)

 public:
  virtual void Execute(CKTPMarkupObject* pSender, CKTPMarkupRoutedEventArgs* pArgs) = 0;
};

class CKTPMarkupDispatchDelegate : public CKTPMarkupDelegate {
  DECLARE_DYNAMIC(CKTPMarkupDispatchDelegate)

 public:
  // Holds one reference of the object.
  explicit CKTPMarkupDispatchDelegate(IDispatch* pDispatch);
  ~CKTPMarkupDispatchDelegate() override;

  // The object, with a reference added when asked.
  IDispatch* GetDispatch(BOOL bAddRef) const;

  // Calls the object's default member (DISPID 0) as a method without
  // arguments; a boolean true answer marks the event handled. A failing
  // call is not reported.
  void Execute(CKTPMarkupObject* pSender, CKTPMarkupRoutedEventArgs* pArgs) override;

 private:
  IDispatch* m_pDispatch;
};
