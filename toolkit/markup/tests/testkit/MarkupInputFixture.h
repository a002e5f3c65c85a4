#pragma once
// What the style and input tests share: an input element with children
// held in a collection (as panels hold theirs) and two string properties,
// a delegate that records its calls, a small IDispatch stand-in for script
// functions, and automation calls through IDispatch.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "toolkit/markup/input/KTPMarkupInputElement.h"
#include "toolkit/markup/styles/KTPMarkupResourceDictionary.h"
#include "toolkit/markup/styles/KTPMarkupStyle.h"
#include "toolkit/markup/tests/testkit/MarkupValuesFixture.h"
#include "toolkit/markup/tests/testkit/TestDispatch.h"

// A collection of input elements.
class CTestInputCollection : public CKTPMarkupCollection {
  DECLARE_MARKUPCLASS(CTestInputCollection)
 public:
  CTestInputCollection() { SetElementType(CKTPMarkupInputElement::GetClassType()); }
};

// An input element whose children are held in a collection, the
// collection being its one logical child.
class CTestPanel : public CKTPMarkupInputElement {
  DECLARE_MARKUPCLASS(CTestPanel)
 public:
  CTestPanel();
  ~CTestPanel() override;

  // Takes over the child's reference.
  void AddChild(CKTPMarkupInputElement* pChild) { m_pChildren->Add(pChild); }
  // Drops the collection's reference of a child.
  void RemoveChild(CKTPMarkupInputElement* pChild);
  CTestInputCollection* GetChildren() const { return m_pChildren; }
  int GetLogicalChildrenCount() const override { return 1; }
  CKTPMarkupObject* GetLogicalChild(int nIndex) const override { return nIndex == 0 ? m_pChildren : nullptr; }
  void OnPropertyChanged(CKTPMarkupDependencyProperty* pProperty, CKTPMarkupObject* pOldValue,
                         CKTPMarkupObject* pNewValue) override;

  // "Label": a string without metadata; "Tone": an inheriting string,
  // default "plain".
  static CKTPMarkupDependencyProperty* m_pLabelProperty;
  static CKTPMarkupDependencyProperty* m_pToneProperty;
  // "Poke": a bubbling event; "Tap": a direct one.
  static CKTPMarkupRoutedEvent* m_pPokeEvent;
  static CKTPMarkupRoutedEvent* m_pTapEvent;
  // "Padding": a thickness with a shared default of 2 on all sides.
  static CKTPMarkupDependencyProperty* m_pPaddingProperty;

  // Changes of Label and Tone heard here: "Label: old -> new".
  std::vector<std::wstring> m_changes;
  // Set by the destructor when given.
  bool* m_pDestroyed = nullptr;

 private:
  CTestInputCollection* m_pChildren;
};

// A delegate that calls a function; the function may mark the event handled.
class CTestDelegate : public CKTPMarkupDelegate {
 public:
  explicit CTestDelegate(std::function<void(CKTPMarkupObject*, CKTPMarkupRoutedEventArgs*)> fn) : m_fn(std::move(fn)) {}
  void Execute(CKTPMarkupObject* pSender, CKTPMarkupRoutedEventArgs* pArgs) override { m_fn(pSender, pArgs); }

 private:
  std::function<void(CKTPMarkupObject*, CKTPMarkupRoutedEventArgs*)> m_fn;
};

// A script function as automation sees it: a default member that counts its
// calls and answers a fixed value.
class CTestFunction : public CTestDispatch {
 public:
  explicit CTestFunction(VARIANT_BOOL bAnswer = VARIANT_FALSE) : m_bAnswer(bAnswer) {}
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD wFlags, DISPPARAMS*, VARIANT* pResult, EXCEPINFO*, UINT*) override {
    if (id != DISPID_VALUE || !(wFlags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
    ++m_nCalls;
    if (pResult) {
      pResult->vt = VT_BOOL;
      pResult->boolVal = m_bAnswer;
    }
    return S_OK;
  }
  // Stack objects: the count only tells whether references are balanced.
  int m_nCalls = 0;
  VARIANT_BOOL m_bAnswer;
};

namespace markup_input_test {

// Registers the test classes once (after the toolkit registered its own).
void RegisterTestClasses();

// A new panel (one reference) in the context.
CTestPanel* NewPanel(CKTPMarkupContext* pContext);

// The text of a string value, or "(null)".
std::wstring TextOf(CKTPMarkupObject* pValue);

// The references an object has.
DWORD RefsOf(CKTPMarkupObject* pObject);

// An automation call; arguments in declared order. The result is cleared
// by the caller.
HRESULT Invoke(IDispatch* pDispatch, DISPID dispid, WORD wFlags, std::vector<VARIANT> args, VARIANT* pResult,
               EXCEPINFO* pInfo = nullptr);
VARIANT I4(LONG n);
VARIANT Bool(BOOL b);
VARIANT Bstr(LPCWSTR lpsz);  // the caller clears it
VARIANT Dispatch(IDispatch* p);
void ClearExcepInfo(EXCEPINFO& info);
// A member call through the object's IDispatch: the scode of its error,
// S_OK when none. The result, when asked for, is the caller's to clear.
SCODE CallMember(CKTPMarkupObject* pObject, DISPID dispid, WORD wFlags, std::vector<VARIANT> args,
                 VARIANT* pResult = nullptr);

}  // namespace markup_input_test
