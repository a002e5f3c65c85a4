#pragma once
// Markup classes the model's tests build trees from: an element with
// children and an inheriting property, a second element class deriving from
// it, and a class owning an attached property. Register() registers them
// (and their properties) once; call it before any object gets a value.

#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/model/KTPMarkupType.h"

class CTestElement : public CKTPMarkupObject {
  DECLARE_MARKUPCLASS(CTestElement)
 public:
  ~CTestElement() override;
  // Takes over the child's reference.
  void AddChild(CKTPMarkupObject* pChild);
  int GetLogicalChildrenCount() const override { return static_cast<int>(m_children.GetSize()); }
  CKTPMarkupObject* GetLogicalChild(int nIndex) const override {
    return nIndex >= 0 && nIndex < m_children.GetSize() ? m_children[nIndex] : nullptr;
  }
  void OnPropertyChanged(CKTPMarkupDependencyProperty* pProperty, CKTPMarkupObject* pOldValue,
                         CKTPMarkupObject* pNewValue) override;

  static void Register();

  // Inherits; default "default".
  static CKTPMarkupDependencyProperty* m_pLevelProperty;
  // Does not inherit; no metadata.
  static CKTPMarkupDependencyProperty* m_pLabelProperty;

  struct Change {
    CKTPMarkupDependencyProperty* pProperty;
    CString strOld;
    CString strNew;
  };
  CArray<Change, const Change&> m_changes;

 private:
  CArray<CKTPMarkupObject*, CKTPMarkupObject*> m_children;
};

class CTestDerivedElement : public CTestElement {
  DECLARE_MARKUPCLASS(CTestDerivedElement)
};

// A class that is not an element of the tree: it owns the attached "Slot".
class CTestOwner : public CKTPMarkupObject {
  DECLARE_MARKUPCLASS(CTestOwner)
 public:
  static CKTPMarkupDependencyProperty* m_pSlotProperty;
};

// The text of a string value, or "(null)".
CString TestText(CKTPMarkupObject* pValue);
