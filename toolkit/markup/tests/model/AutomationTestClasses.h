#pragma once
// Markup classes the automation tests build on: an element, a class with
// attached properties ("TestGrid.Row"-like), and a boxed int that refuses
// automation writes once frozen.
#include <vector>

#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupObject.h"

namespace markup_test {

// A boxed int whose "__value__" setter refuses writes once the value is
// frozen, as every value setter reachable by automation must.
class CTestInt : public CKTPMarkupObject {
  DECLARE_MARKUPCLASS(CTestInt)

 public:
  explicit CTestInt(int nValue = 0) : m_nValue(nValue) {}
  BOOL IsEqual(const CKTPMarkupObject* pObject) const override;
  int m_nValue;

 protected:
  long GetAutomationValue() { return m_nValue; }
  void SetAutomationValue(long nValue) {
    CheckWritable();
    m_nValue = static_cast<int>(nValue);
  }
  DECLARE_DISPATCH_MAP()
};

// Registers attached properties as a layout panel does: "Row" and "Fails"
// (Int, default 0), "Span" (Int, no default), "Level" (the test int above,
// default 0).
class CTestGrid : public CKTPMarkupObject {
  DECLARE_MARKUPCLASS(CTestGrid)

 public:
  static CKTPMarkupDependencyProperty* s_pRowProperty;
  static CKTPMarkupDependencyProperty* s_pSpanProperty;
  // Its changed callback raises an automation error.
  static CKTPMarkupDependencyProperty* s_pFailsProperty;
  static CKTPMarkupDependencyProperty* s_pLevelProperty;

  // What the Row property's changed callback saw.
  struct RowChanges {
    int nCount = 0;
    CKTPMarkupObject* pObject = nullptr;
    CKTPMarkupObject* pOld = nullptr;
    CKTPMarkupObject* pNew = nullptr;
    int nOld = -1;
    int nNew = -1;
  };
  static RowChanges s_rowChanges;
};

// An element: counts OnPropertyChanged; "Adopt" takes an Int from a
// script and stores it as its Row, as element setters take object arguments.
class CTestElement : public CKTPMarkupObject {
  DECLARE_MARKUPCLASS(CTestElement)

 public:
  void OnPropertyChanged(CKTPMarkupDependencyProperty* pProperty, CKTPMarkupObject* pOldValue,
                         CKTPMarkupObject* pNewValue) override;
  int m_nChanges = 0;

 protected:
  void Adopt(LPDISPATCH pValue);
  DECLARE_DISPATCH_MAP()
};

// Registers the classes above (once per process) and makes objects of them.
void RegisterTestClasses();
template <class T>
T* CreateTestObject(CKTPMarkupContext* pContext) {
  return static_cast<T*>(pContext->CreateMarkupObject(T::GetClassType()));
}
// The local value of the property (no reference), NULL without one.
CKTPMarkupObject* LocalValue(const CKTPMarkupObject* pObject, const CKTPMarkupDependencyProperty* pProperty);
// The int in an Int or a test int (NULL or another type: -1).
int IntOf(CKTPMarkupObject* pValue);
// The reference count, unchanged.
DWORD RefCountOf(CKTPMarkupObject* pObject);

}  // namespace markup_test
