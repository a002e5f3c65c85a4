/*
 * Keeps the inlines of a text owner and turns what is put in into inlines. Markup content enters
 * through SetContentObject, which wraps strings and UI elements before it calls Add; scripts enter
 * through OleInsert, which takes finished inlines. Both paths hand a reference to the collection
 * on success and keep it on refusal. The OnItemAdded and OnItemRemoved overrides keep an inline's
 * stored index equal to its place, and the script methods that change the content end by having
 * the host measured again.
 */
#include "toolkit/markup-elements/text/KTPMarkupInlineCollection.h"

#include "platform/ole/OleException.h"
#include "toolkit/markup-elements/panels/KTPMarkupEnumVariant.h"
#include "toolkit/markup-elements/text/KTPMarkupInline.h"
#include "toolkit/markup-elements/text/KTPMarkupInlineUIContainer.h"
#include "toolkit/markup-elements/text/KTPMarkupRun.h"
#include "toolkit/markup/elements/KTPMarkupUIElement.h"
#include "toolkit/markup/model/KTPMarkupAttachedProperty.h"
#include "toolkit/markup/model/KTPMarkupBuilder.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/model/KTPMarkupType.h"

IMPLEMENT_MARKUPCLASS(nullptr, CKTPMarkupInlineCollection, CKTPMarkupCollection)

BEGIN_DISPATCH_MAP(CKTPMarkupInlineCollection, CKTPMarkupCollection)
  DISP_FUNCTION_ID(CKTPMarkupInlineCollection, "Item", 0, OleGetItem, VT_DISPATCH, VTS_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupInlineCollection, "Count", 1, OleGetCount, SetNotSupported, VT_I4)
  DISP_FUNCTION_ID(CKTPMarkupInlineCollection, "_NewEnum", DISPID_NEWENUM, OleNewEnum, VT_UNKNOWN, VTS_NONE)
  DISP_FUNCTION_ID(CKTPMarkupInlineCollection, "Add", 2, OleAdd, VT_EMPTY, VTS_DISPATCH)
  DISP_FUNCTION_ID(CKTPMarkupInlineCollection, "Insert", 3, OleInsert, VT_EMPTY, VTS_I4 VTS_DISPATCH)
  DISP_FUNCTION_ID(CKTPMarkupInlineCollection, "Clear", 4, OleClear, VT_EMPTY, VTS_NONE)
  DISP_FUNCTION_ID(CKTPMarkupInlineCollection, "RemoveAt", 5, OleRemoveAt, VT_EMPTY, VTS_I4)
END_DISPATCH_MAP()

const wchar_t CKTPMarkupInlineCollection::kTooManyMessage[] = L"A text may not hold more than 100000 inlines";
// A change of kMaxInlines stops the build here until the wording above is changed with it.
static_assert(CKTPMarkupInlineCollection::kMaxInlines == 100000, "the message names the limit");

void CKTPMarkupInlineCollection::RegisterProperties() {}

CKTPMarkupInlineCollection::CKTPMarkupInlineCollection() { SetElementType(CKTPMarkupInline::GetClassType()); }

// The cast is unchecked: it relies on the element type set in the constructor keeping other
// objects out.
CKTPMarkupInline* CKTPMarkupInlineCollection::GetInline(int nIndex) const {
  return static_cast<CKTPMarkupInline*>(GetItem(nIndex));
}

namespace {
// Accepts NULL content and reports it as "(null)". Callers rely on it not returning:
// SetContentObject dereferences the owner and the content right after its tests.
[[noreturn]] void ThrowNotAnInline(const CKTPMarkupObject* pContent) {
  const CKTPMarkupType* pType = pContent ? pContent->GetType() : nullptr;
  CKTPMarkupBuilder::ThrowBuilderExceptionFormat(
      L"'%ls' object cannot be added to '%ls'. Object cannot be converted to type 'CKTPMarkupInline'",
      pType ? pType->GetClassName() : L"(null)", L"CKTPMarkupInlineCollection");
}
}  // namespace

void CKTPMarkupInlineCollection::SetContentObject(CKTPMarkupBuilder*, CKTPMarkupObject* pContent) {
  CKTPMarkupObject* pOwner = GetParent();
  // A missing or unsuitable owner is reported with the same message as unsuitable content, so the
  // error text names the content in both cases.
  if (pOwner == nullptr || !pOwner->IsKindOfType(CKTPMarkupInputElement::GetClassType()) || pContent == nullptr)
    ThrowNotAnInline(pContent);
  // Tested ahead of Add so that a full collection reports its own message; AcceptsItem refuses it
  // too, but its FALSE carries no reason.
  if (GetCount() >= kMaxInlines) CKTPMarkupBuilder::ThrowBuilderException(kTooManyMessage);
  CKTPMarkupContext* pContext = pOwner->GetMarkupContext();

  CKTPMarkupAutoPtr<CKTPMarkupObject> pItem;
  if (pContent->IsKindOfType(CKTPMarkupString::GetClassType())) {
    auto* pRun = static_cast<CKTPMarkupRun*>(CKTPMarkupRun::GetClassType()->CreateObject(pContext));
    // The smart pointer holds the new run before the text is set, so a later throw releases the
    // run. SetText takes over a reference, hence the AddRef on the content, which is only borrowed
    // here.
    pItem.Reset(pRun);
    pContent->AddRef();
    pRun->SetText(static_cast<CKTPMarkupString*>(pContent));
  } else if (pContent->IsKindOfType(CKTPMarkupInline::GetClassType())) {
    pContent->AddRef();
    pItem.Reset(pContent);
  } else if (pContent->IsKindOfType(CKTPMarkupUIElement::GetClassType())) {
    auto* pContainer = static_cast<CKTPMarkupInlineUIContainer*>(
        CKTPMarkupInlineUIContainer::GetClassType()->CreateObject(pContext));
    pItem.Reset(pContainer);
    pContent->AddRef();
    // SetChild takes over the added reference only when it succeeds, so a refusal has to give it
    // back before the throw.
    if (!pContainer->SetChild(static_cast<CKTPMarkupUIElement*>(pContent))) {
      pContent->Release();
      ThrowNotAnInline(pContent);
    }
  } else {
    ThrowNotAnInline(pContent);
  }
  // An inline that would make a ring, or that already has a parent, fails
  // the load like any content that cannot go here.
  if (!Add(pItem.Get())) ThrowNotAnInline(pContent);
  // The collection now owns the reference; without the Detach the smart pointer would release it a
  // second time.
  pItem.Detach();
}

// An insertion or removal moves every later item: the walk over the leaves
// reads these indexes. Nothing before the index moved.
void CKTPMarkupInlineCollection::OnItemAdded(CKTPMarkupObject*, int nIndex) {
  // Inserting at 2 into five inlines renumbers 2 to 5, while appending at 5 touches just the new
  // one.
  for (int i = nIndex; i < GetCount(); ++i) GetInline(i)->SetIndex(i);
}

void CKTPMarkupInlineCollection::OnItemRemoved(int nIndex) {
  // Later items have already moved down when this runs: after removing index 2 of five, the loop
  // covers 2 and 3, and after removing the last it does nothing.
  for (int i = nIndex; i < GetCount(); ++i) GetInline(i)->SetIndex(i);
}

BOOL CKTPMarkupInlineCollection::AcceptsItem(const CKTPMarkupObject* pItem) const {
  return GetCount() < kMaxInlines && CKTPMarkupCollection::AcceptsItem(pItem) && KTPMarkupCanAdoptChild(this, pItem);
}

// ---- automation ----------------------------------------------------------------

namespace {
// Content the host formats must be formatted again after a script changed
// it: the first UI element above the collection is measured again.
void RemeasureHost(const CKTPMarkupObject* pCollection) {
  const CKTPMarkupType* pElementType = CKTPMarkupUIElement::GetClassType();
  // For the collection of a span inside a text block the climb passes the span and the collection
  // holding it, which are no UI elements, and stops at the text block. Without such an ancestor
  // nothing is invalidated.
  for (CKTPMarkupObject* pObject = pCollection->GetParent(); pObject; pObject = pObject->GetParent()) {
    if (!pObject->IsKindOfType(pElementType)) continue;
    auto* pHost = static_cast<CKTPMarkupUIElement*>(pObject);
    pHost->InvalidateBoundRect();
    pHost->InvalidateMeasure();
    return;
  }
}
}  // namespace

LPDISPATCH CKTPMarkupInlineCollection::OleGetItem(long nIndex) {
  CKTPMarkupObject* pItem = GetItem(static_cast<int>(nIndex));
  // An index without an item gives the script a null object instead of an error.
  return pItem ? pItem->GetIDispatch(TRUE) : nullptr;
}

LPUNKNOWN CKTPMarkupInlineCollection::OleNewEnum() {
  return new CEnumVariantArray<CKTPMarkupInlineCollection>(this, 0);
}

void CKTPMarkupInlineCollection::OleAdd(LPDISPATCH pItem) { OleInsert(GetCount(), pItem); }

void CKTPMarkupInlineCollection::OleInsert(long nIndex, LPDISPATCH pItem) {
  // Anything that is no markup object raises here already.
  CKTPMarkupObject* pInline = KTPMarkupDispatchCast(CKTPMarkupInline::GetClassType(), pItem, TRUE);
  if (pInline == nullptr) AfxThrowOleException(E_INVALIDARG);
  // The cast left a reference with this method. Both refusals release it before they throw, since
  // the raw pointer would not do so; a successful Insert passes it to the collection.
  if (GetCount() >= kMaxInlines) {
    pInline->Release();
    AfxThrowOleDispatchException(0, kTooManyMessage);
  }
  if (!Insert(static_cast<int>(nIndex), pInline)) {
    pInline->Release();
    AfxThrowOleException(E_INVALIDARG);
  }
  RemeasureHost(this);
}

void CKTPMarkupInlineCollection::OleClear() {
  RemoveAll();
  RemeasureHost(this);
}

void CKTPMarkupInlineCollection::OleRemoveAt(long nIndex) {
  RemoveAt(static_cast<int>(nIndex));
  RemeasureHost(this);
}
