/*
 * Holds one owned child and keeps its logical parent in step. Markup and scripts both end in
 * SetChild, which takes over the caller's reference on TRUE and leaves it with the caller on
 * FALSE.
 */
#include "toolkit/markup-elements/decorators/KTPMarkupDecorator.h"

#include "toolkit/markup/model/KTPMarkupBuilder.h"
#include "toolkit/markup/model/KTPMarkupType.h"

IMPLEMENT_DYNAMIC(CKTPMarkupDecorator, CKTPMarkupFrameworkElement)

namespace {
LPCWSTR ClassNameOf(const CKTPMarkupObject* pObject) {
  const CKTPMarkupType* pType = pObject ? pObject->GetType() : nullptr;
  return pType ? pType->GetClassName() : L"(null)";
}
}  // namespace

CKTPMarkupDecorator::~CKTPMarkupDecorator() {
  if (m_pChild == nullptr) return;
  // Others may still hold the child, so it must not keep pointing at a destroyed parent.
  m_pChild->SetLogicalParent(nullptr);
  m_pChild->Release();
  m_pChild = nullptr;
}

void CKTPMarkupDecorator::SetContentObject(CKTPMarkupBuilder*, CKTPMarkupObject* pContent) {
  auto* pElement =
      static_cast<CKTPMarkupUIElement*>(KTPMarkupDynamicCast(CKTPMarkupUIElement::GetClassType(), pContent));
  // Adoption is tested only while there is no child; otherwise the message about a second child
  // below applies.
  if (pElement == nullptr || (m_pChild == nullptr && !KTPMarkupCanAdoptChild(this, pElement))) {
    CKTPMarkupBuilder::ThrowBuilderExceptionFormat(
        L"'%ls' object cannot be added to '%ls'. Object cannot be converted to type 'CKTPMarkupUIElement'",
        ClassNameOf(pContent), ClassNameOf(this));
  }
  if (m_pChild != nullptr) {
    CKTPMarkupBuilder::ThrowBuilderExceptionFormat(
        L"'%ls' already has a child and cannot add '%ls'. '%ls' can accept only one child.", ClassNameOf(this),
        ClassNameOf(pContent), ClassNameOf(this));
  }
  // SetChild consumes a reference, so one is added for it.
  pElement->AddRef();
  SetChild(pElement);
}

BOOL CKTPMarkupDecorator::SetChild(CKTPMarkupUIElement* pChild) {
  // Already held: the extra reference is dropped.
  if (pChild != nullptr && pChild == m_pChild) {
    pChild->Release();
    return TRUE;
  }
  if (pChild != nullptr && !KTPMarkupCanAdoptChild(this, pChild)) return FALSE;
  CKTPMarkupUIElement* pOld = m_pChild;
  m_pChild = pChild;
  if (m_pChild) m_pChild->SetLogicalParent(this);
  if (pOld) {
    pOld->SetLogicalParent(nullptr);
    pOld->Release();
  }
  InvalidateBoundRect();
  // While loading, no new measure is requested.
  if (!IsLoading()) InvalidateMeasure();
  return TRUE;
}
