#pragma once
// Markup classes the builder's tests load documents into: a panel that
// records every content it is handed (texts as they arrive, elements by
// their tag), an item, a collection of items that markup never names (so a
// property element must make it), and properties of each kind the builder
// treats differently. Register() once, before any object gets a value.

#include <string>
#include <vector>

#include "toolkit/markup/elements/KTPMarkupFrameworkElement.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/values/KTPMarkupCollection.h"

class CBuilderTestItem : public CKTPMarkupFrameworkElement {
  DECLARE_MARKUPCLASS(CBuilderTestItem)
 public:
  static CKTPMarkupDependencyProperty* m_pMarkProperty;  // an int, named as the panel's string
};

class CBuilderTestItems : public CKTPMarkupCollection {
  DECLARE_MARKUPCLASS(CBuilderTestItems)
 public:
  CBuilderTestItems() { SetElementType(CBuilderTestItem::GetClassType()); }
};

class CBuilderTestPanel : public CKTPMarkupFrameworkElement {
  DECLARE_MARKUPCLASS(CBuilderTestPanel)
 public:
  ~CBuilderTestPanel() override;

  void SetContentObject(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pContent) override;
  BOOL HasContentObject() const override { return !m_contents.empty(); }
  BOOL AllowWhiteSpaceContent() const override { return TRUE; }
  int GetLogicalChildrenCount() const override { return static_cast<int>(m_children.size()); }
  CKTPMarkupObject* GetLogicalChild(int nIndex) const override {
    return nIndex >= 0 && nIndex < GetLogicalChildrenCount() ? m_children[nIndex] : nullptr;
  }

  // Each content in order: a text as it arrived, an element as "<Tag>".
  std::vector<std::wstring> m_contents;

  static void Register();

  static CKTPMarkupDependencyProperty* m_pLabelProperty;  // a string
  static CKTPMarkupDependencyProperty* m_pCountProperty;  // an int: texts convert
  static CKTPMarkupDependencyProperty* m_pItemsProperty;  // CBuilderTestItems
  static CKTPMarkupDependencyProperty* m_pSlotProperty;   // attached, a string
  static CKTPMarkupDependencyProperty* m_pAnyProperty;    // any markup object
  static CKTPMarkupDependencyProperty* m_pItemProperty;   // a CBuilderTestItem: texts never convert
  static CKTPMarkupDependencyProperty* m_pMarkProperty;   // a string, named as the item's int

 private:
  std::vector<CKTPMarkupObject*> m_children;
};

// The text of a string value, or "(null)".
std::wstring BuilderTestText(CKTPMarkupObject* pValue);
