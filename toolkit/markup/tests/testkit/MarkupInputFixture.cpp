/*
 * Builds panels whose children sit in a collection, and makes automation calls on markup objects.
 * A panel's constructor makes the collection its logical child and its destructor undoes that
 * link, while property changes to the two string properties pile up as lines of text. On the
 * automation side small builders make the VARIANT arguments, Invoke lays them out for IDispatch,
 * and CallMember wraps Invoke to boil the outcome down to one SCODE.
 */
#include "toolkit/markup/tests/testkit/MarkupInputFixture.h"

#include "toolkit/markup/values/KTPMarkupThickness.h"

IMPLEMENT_MARKUPCLASS(nullptr, CTestInputCollection, CKTPMarkupCollection)
IMPLEMENT_MARKUPCLASS(L"TestPanel", CTestPanel, CKTPMarkupInputElement)

CKTPMarkupDependencyProperty* CTestPanel::m_pLabelProperty = nullptr;
CKTPMarkupDependencyProperty* CTestPanel::m_pToneProperty = nullptr;
CKTPMarkupRoutedEvent* CTestPanel::m_pPokeEvent = nullptr;
CKTPMarkupRoutedEvent* CTestPanel::m_pTapEvent = nullptr;
CKTPMarkupDependencyProperty* CTestPanel::m_pPaddingProperty = nullptr;

void CTestInputCollection::RegisterProperties() {}

void CTestPanel::RegisterProperties() {
  CKTPMarkupType* pOwner = CTestPanel::GetClassType();
  m_pLabelProperty = CKTPMarkupDependencyProperty::Register(L"Label", CKTPMarkupString::GetClassType(), pOwner);
  m_pToneProperty = CKTPMarkupDependencyProperty::Register(
      L"Tone", CKTPMarkupString::GetClassType(), pOwner,
      new CKTPMarkupPropertyMetadata(CKTPMarkupString::CreateValue(L"plain"), ktpMarkupInherits));
  // The flag makes Poke bubble; Tap passes 0 and stays direct.
  m_pPokeEvent = CKTPMarkupRoutedEvent::RegisterRoutedEvent(L"Poke", ktpMarkupInherits, pOwner);
  m_pTapEvent = CKTPMarkupRoutedEvent::RegisterRoutedEvent(L"Tap", 0, pOwner);
  m_pPaddingProperty =
      CKTPMarkupDependencyProperty::Register(L"Padding", CKTPMarkupThickness::GetClassType(), pOwner,
                                             new CKTPMarkupPropertyMetadata(new CKTPMarkupThickness(2)));
}

CTestPanel::CTestPanel() : m_pChildren(new CTestInputCollection()) { m_pChildren->SetLogicalParent(this); }

CTestPanel::~CTestPanel() {
  // The link back goes first: a collection that someone else still references outlives the panel
  // and would otherwise point at a destroyed parent.
  m_pChildren->SetLogicalParent(nullptr);
  m_pChildren->Release();
  if (m_pDestroyed) *m_pDestroyed = true;
}

// Matches by pointer and removes the first hit only; a child that is not in the collection leaves
// it unchanged.
void CTestPanel::RemoveChild(CKTPMarkupInputElement* pChild) {
  for (int i = 0; i < m_pChildren->GetCount(); ++i) {
    if (m_pChildren->GetItem(i) == pChild) {
      m_pChildren->RemoveAt(i);
      return;
    }
  }
}

// A Label going from no value to "a" is recorded as "Label: (null) -> a". Other properties are not
// recorded, but the base class hears of every change.
void CTestPanel::OnPropertyChanged(CKTPMarkupDependencyProperty* pProperty, CKTPMarkupObject* pOldValue,
                                   CKTPMarkupObject* pNewValue) {
  if (pProperty == m_pLabelProperty || pProperty == m_pToneProperty)
    m_changes.push_back(std::wstring(pProperty->GetName()) + L": " + markup_input_test::TextOf(pOldValue) + L" -> " +
                        markup_input_test::TextOf(pNewValue));
  CKTPMarkupInputElement::OnPropertyChanged(pProperty, pOldValue, pNewValue);
}

namespace markup_input_test {

void RegisterTestClasses() {
  CTestInputCollection::RegisterMarkupClass();
  CTestPanel::RegisterMarkupClass();
}

CTestPanel* NewPanel(CKTPMarkupContext* pContext) {
  return static_cast<CTestPanel*>(pContext->CreateMarkupObject(CTestPanel::GetClassType()));
}

std::wstring TextOf(CKTPMarkupObject* pValue) {
  auto* pString = static_cast<CKTPMarkupString*>(KTPMarkupDynamicCast(CKTPMarkupString::GetClassType(), pValue));
  return pString ? std::wstring(pString->GetBuffer()) : std::wstring(L"(null)");
}

// The AddRef and Release pair leaves the count as it was, and the count that Release reports is
// the answer.
DWORD RefsOf(CKTPMarkupObject* pObject) {
  pObject->AddRef();
  return pObject->Release();
}

HRESULT Invoke(IDispatch* pDispatch, DISPID dispid, WORD wFlags, std::vector<VARIANT> args, VARIANT* pResult,
               EXCEPINFO* pInfo) {
  // DISPPARAMS wants the arguments last to first, so {a, b, c} goes out as {c, b, a}. The copies
  // are shallow: strings and objects in them still belong to the caller.
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  DISPPARAMS params = {reversed.empty() ? nullptr : reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  DISPID putId = DISPID_PROPERTYPUT;
  // A property put must name its new value with DISPID_PROPERTYPUT. The name applies to the first
  // reversed entry, so callers pass the value as the last argument.
  if (wFlags & DISPATCH_PROPERTYPUT) {
    params.rgdispidNamedArgs = &putId;
    params.cNamedArgs = 1;
  }
  EXCEPINFO info = {};
  UINT nArgErr = 0;
  const HRESULT hr = pDispatch->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, wFlags, &params, pResult,
                                       pInfo ? pInfo : &info, &nArgErr);
  if (!pInfo) ClearExcepInfo(info);
  return hr;
}

VARIANT I4(LONG n) {
  VARIANT v;
  ::VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = n;
  return v;
}

// VARIANT_TRUE is -1, so a BOOL of 1 cannot be stored as it is.
VARIANT Bool(BOOL b) {
  VARIANT v;
  ::VariantInit(&v);
  v.vt = VT_BOOL;
  v.boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}

VARIANT Bstr(LPCWSTR lpsz) {
  VARIANT v;
  ::VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = ::SysAllocString(lpsz);
  return v;
}

// No reference is added, so clearing this VARIANT would release one that the caller still counts
// on.
VARIANT Dispatch(IDispatch* p) {
  VARIANT v;
  ::VariantInit(&v);
  v.vt = VT_DISPATCH;
  v.pdispVal = p;
  return v;
}

void ClearExcepInfo(EXCEPINFO& info) {
  ::SysFreeString(info.bstrSource);
  ::SysFreeString(info.bstrDescription);
  ::SysFreeString(info.bstrHelpFile);
  info = EXCEPINFO{};
}

SCODE CallMember(CKTPMarkupObject* pObject, DISPID dispid, WORD wFlags, std::vector<VARIANT> args,
                 VARIANT* pResult) {
  VARIANT result;
  ::VariantInit(&result);
  EXCEPINFO info = {};
  const HRESULT hr = Invoke(pObject->GetIDispatch(FALSE), dispid, wFlags, std::move(args), &result, &info);
  // DISP_E_EXCEPTION only says that the details are in the EXCEPINFO, so its scode is read before
  // the strings are freed.
  const SCODE sc = hr == DISP_E_EXCEPTION ? info.scode : hr;
  ClearExcepInfo(info);
  if (pResult)
    *pResult = result;
  else
    ::VariantClear(&result);
  return sc;
}

}  // namespace markup_input_test
