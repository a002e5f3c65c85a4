/*
 * Keeps a single child element in the "Content" property and makes the control its logical parent.
 * Markup and scripts go through SetContent, which refuses an element that cannot be adopted before
 * anything is stored. OnPropertyChanged then moves the parent link from the old element to the new
 * one. A value set directly on the property skips that refusal, so the child functions used by
 * layout and drawing report only content whose parent really is this control.
 */
#include "toolkit/markup-elements/controls/KTPMarkupContentControl.h"

#include "platform/ole/OleException.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/model/KTPMarkupAttachedProperty.h"
#include "toolkit/markup/model/KTPMarkupBuilder.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/values/KTPMarkupConverters.h"

IMPLEMENT_MARKUPCLASS(nullptr, CKTPMarkupContentControl, CKTPMarkupControl)

CKTPMarkupDependencyProperty* CKTPMarkupContentControl::m_pContentProperty = nullptr;

BEGIN_DISPATCH_MAP(CKTPMarkupContentControl, CKTPMarkupControl)
  DISP_PROPERTY_EX_ID(CKTPMarkupContentControl, "Content", 600, GetContentForDispatch, SetContentForDispatch,
                      VT_DISPATCH)
END_DISPATCH_MAP()

namespace {
// Accepts NULL, so that the error messages below can also name content that is missing.
LPCWSTR ClassNameOf(const CKTPMarkupObject* pObject) {
  const CKTPMarkupType* pType = pObject ? pObject->GetType() : nullptr;
  return pType ? pType->GetClassName() : L"(null)";
}
}  // namespace

void CKTPMarkupContentControl::RegisterProperties() {
  m_pContentProperty = CKTPMarkupDependencyProperty::Register(
      L"Content", CKTPMarkupUIElement::GetClassType(), GetClassType(),
      new CKTPMarkupPropertyMetadata(nullptr, &KTPMarkupConvertContent, ktpMarkupAffectsMeasure));
}

// Only adopted content is detached; an element that belongs to another parent keeps that link.
CKTPMarkupContentControl::~CKTPMarkupContentControl() {
  // The content may outlive the control (a script holds it): it must not
  // point back at a control that is gone.
  if (CKTPMarkupUIElement* pContent = GetAdoptedContent()) pContent->SetLogicalParent(nullptr);
}

// ---- the content ---------------------------------------------------------------------------

CKTPMarkupUIElement* CKTPMarkupContentControl::GetContent() const {
  return static_cast<CKTPMarkupUIElement*>(
      KTPMarkupDynamicCast(CKTPMarkupUIElement::GetClassType(), GetValue(m_pContentProperty)));
}

CKTPMarkupUIElement* CKTPMarkupContentControl::GetAdoptedContent() const {
  CKTPMarkupUIElement* pContent = GetContent();
  // The parent link is the only record of the adoption, so nothing else has to be kept in step
  // with it.
  return pContent && pContent->GetParent() == this ? pContent : nullptr;
}

BOOL CKTPMarkupContentControl::SetContent(CKTPMarkupUIElement* pContent) {
  // Has to come before the adoption test: the current content already has a parent, this control,
  // and would be refused. The reference handed in is one too many, as the property still holds its
  // own.
  if (pContent != nullptr && pContent == GetContent()) {
    pContent->Release();
    return TRUE;
  }
  if (pContent != nullptr && !KTPMarkupCanAdoptChild(this, pContent)) return FALSE;
  // The reference goes to the property with the value. The parent links are changed in
  // OnPropertyChanged, not here.
  SetValue(m_pContentProperty, pContent);
  return TRUE;
}

void CKTPMarkupContentControl::OnPropertyChanged(CKTPMarkupDependencyProperty* pProperty,
                                                 CKTPMarkupObject* pOldValue, CKTPMarkupObject* pNewValue) {
  if (pProperty == m_pContentProperty) {
    // The parent is compared because the old value may never have been adopted; clearing the link
    // regardless would cut it off from its real parent.
    if (pOldValue && pOldValue->GetParent() == this) pOldValue->SetLogicalParent(nullptr);
    // Tested again although SetContent did so, because a value set directly on the property
    // arrives here untested.
    if (pNewValue && KTPMarkupCanAdoptChild(this, pNewValue)) pNewValue->SetLogicalParent(this);
    InvalidateBoundRect();
  }
  CKTPMarkupControl::OnPropertyChanged(pProperty, pOldValue, pNewValue);
}

int CKTPMarkupContentControl::GetVisualChildrenCount() const { return GetAdoptedContent() ? 1 : 0; }

CKTPMarkupVisual* CKTPMarkupContentControl::GetVisualChild(int nIndex) const {
  return nIndex == 0 ? GetAdoptedContent() : nullptr;
}

CKTPMarkupObject* CKTPMarkupContentControl::GetLogicalChild(int nIndex) const { return GetVisualChild(nIndex); }

void CKTPMarkupContentControl::SetContentObject(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pContent) {
  // Tests the stored value, not the adopted content, so an element that is held but not adopted
  // also blocks a second one.
  if (GetValue(m_pContentProperty) != nullptr) {
    CKTPMarkupBuilder::ThrowBuilderExceptionFormat(
        L"'%ls' already has a child and cannot add '%ls'. '%ls' can accept only one child.", ClassNameOf(this),
        ClassNameOf(pContent), ClassNameOf(this));
  }
  // Text written inside the element becomes a text block holding it. The
  // text block lives above this library's controls: it is found by its tag.
  const CKTPMarkupType* pTextBlockType = CKTPMarkupType::LookupTag(L"TextBlock");
  CKTPMarkupContext* pContext = GetMarkupContext();
  // If the tag is not registered or the control has no context, text goes on to the element test
  // below like any other object.
  if (pContent && pTextBlockType && pContext && pContent->GetType()->IsSameType(CKTPMarkupString::GetClassType())) {
    // Holds the new text block so that it is released if adding the text throws or the cast fails.
    CKTPMarkupAutoPtr<CKTPMarkupObject> pTextBlock(pContext->CreateMarkupObject(pTextBlockType));
    auto* pElement = static_cast<CKTPMarkupUIElement*>(
        KTPMarkupDynamicCast(CKTPMarkupUIElement::GetClassType(), pTextBlock.Get()));
    if (pElement) {
      pElement->SetContentObject(pBuilder, pContent);
      // The text block is complete by now; its reference passes to SetContent.
      pTextBlock.Detach();
      SetContent(pElement);
      return;
    }
  }
  auto* pElement =
      static_cast<CKTPMarkupUIElement*>(KTPMarkupDynamicCast(CKTPMarkupUIElement::GetClassType(), pContent));
  // Refusing here, with a load error, means SetContent below is not given an element it would turn
  // down.
  if (pElement == nullptr || !KTPMarkupCanAdoptChild(this, pElement)) {
    CKTPMarkupBuilder::ThrowBuilderExceptionFormat(
        L"'%ls' object cannot be added to '%ls'. Object cannot be converted to type 'CKTPMarkupUIElement'",
        ClassNameOf(pContent), ClassNameOf(this));
  }
  // SetContent takes over a reference and pContent is the caller's, so one is added for the
  // property.
  pElement->AddRef();
  SetContent(pElement);
}

// ---- automation ---------------------------------------------------------------------------

LPDISPATCH CKTPMarkupContentControl::GetContentForDispatch() {
  // Scripts get the stored value even when the control did not adopt it.
  CKTPMarkupUIElement* pContent = GetContent();
  return pContent ? pContent->GetIDispatch(TRUE) : nullptr;
}

void CKTPMarkupContentControl::SetContentForDispatch(LPDISPATCH pContent) {
  // Anything that is no markup object raises here already; a markup object
  // of another kind clears the content.
  auto* pElement = static_cast<CKTPMarkupUIElement*>(
      KTPMarkupDispatchCast(CKTPMarkupUIElement::GetClassType(), pContent, TRUE));
  if (SetContent(pElement)) return;
  // The refused element's reference is still held here and must go before the throw, which does
  // not return. pElement is not NULL at this point, as SetContent accepts NULL.
  pElement->Release();
  AfxThrowOleException(E_INVALIDARG);
}
