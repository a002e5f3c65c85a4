/*
 * Builds markup in a context and reads the result back the way a script would, through automation.
 * Build returns a tree with one reference for the caller; TagOf and Click then find elements in it
 * by name. Read turns failures into text in parentheses, so a comparison in a test shows what went
 * wrong. The context creates its host item, offers it to scripts as "Host" and drops its reference
 * on destruction.
 */
#include "toolkit/markup-elements/tests/script/ScriptElementFixture.h"

#include <cwchar>

#include "toolkit/markup/input/KTPMarkupInputElement.h"
#include "toolkit/markup/input/KTPMarkupRoutedEvent.h"
#include "toolkit/markup/model/KTPMarkupBuilder.h"
#include "toolkit/markup/parser/KTPMarkupParser.h"

namespace script_test {

// SetNotSupported makes "Text" read only: a script that assigns to it gets an error.
BEGIN_DISPATCH_MAP(CHostItem, CCmdTarget)
  DISP_PROPERTY_EX(CHostItem, "Text", GetText, SetNotSupported, VT_BSTR)
  DISP_FUNCTION(CHostItem, "ReleaseTree", ReleaseTree, VT_EMPTY, VTS_NONE)
  DISP_FUNCTION(CHostItem, "Cleanup", CleanupContext, VT_EMPTY, VTS_NONE)
END_DISPATCH_MAP()

void CHostItem::ReleaseTree() {
  // Counted even when there is no tree left, so repeated calls show.
  ++nReleases;
  if (pTree) {
    // The member is cleared before the release, because letting the tree go can run code that
    // comes back here; a second call then finds NULL.
    CKTPMarkupUIElement* p = pTree;
    pTree = nullptr;
    p->Release();
  }
}

void CHostItem::CleanupContext() {
  if (m_pContext) m_pContext->Cleanup();
}

CHostContext::CHostContext() : m_pHost(new CHostItem(this)) {
  // A host that runs the scripts of the markup it is given.
  EnableScripts(TRUE);
}

// The item is reference counted and scripts may hold it too, so the context gives up its own
// reference instead of deleting it.
CHostContext::~CHostContext() { m_pHost->InternalRelease(); }

void CHostContext::GetScriptItemNames(CStringList& names) {
  // A name listed here must also be answered by GetScriptItem, or the engine would learn of an
  // item it cannot get.
  CKTPMarkupContext::GetScriptItemNames(names);
  names.AddTail(L"Host");
}

HRESULT CHostContext::GetScriptItem(LPCWSTR lpszName, IUnknown** ppUnknown) {
  if (lpszName && wcscmp(lpszName, L"Host") == 0 && ppUnknown) {
    *ppUnknown = m_pHost->GetIDispatch(TRUE);
    return S_OK;
  }
  return CKTPMarkupContext::GetScriptItem(lpszName, ppUnknown);
}

CKTPMarkupUIElement* Build(CKTPMarkupContext* pContext, const std::wstring& text, std::wstring* pError) {
  CKTPMarkupParser parser;
  parser.LoadFromText(text.c_str(), text.c_str() + text.size());
  CKTPMarkupBuilder builder(pContext);
  CKTPMarkupUIElement* pRoot = builder.Parse(&parser);
  // Copied out while the builder still exists; it is destroyed on return.
  if (pError) *pError = static_cast<LPCWSTR>(builder.GetErrorMessage());
  return pRoot;
}

std::wstring Read(CKTPMarkupObject* pObject, LPCWSTR lpszMember) {
  if (pObject == nullptr) return L"(no object)";
  // FALSE borrows the interface without a new reference, so there is no Release.
  IDispatch* pDispatch = pObject->GetIDispatch(FALSE);
  LPOLESTR name = const_cast<LPOLESTR>(lpszMember);
  DISPID dispid = 0;
  HRESULT hr = pDispatch->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &dispid);
  VARIANT result;
  ::VariantInit(&result);
  DISPPARAMS params = {nullptr, nullptr, 0, 0};
  if (SUCCEEDED(hr))
    hr = pDispatch->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &params, &result, nullptr,
                           nullptr);
  // VARIANT_ALPHABOOL makes a boolean read as "True" or "False" instead of -1 or 0.
  if (SUCCEEDED(hr) && result.vt != VT_BSTR) hr = ::VariantChangeType(&result, &result, VARIANT_ALPHABOOL, VT_BSTR);
  wchar_t szError[32];
  swprintf(szError, 32, L"(error 0x%08X)", static_cast<unsigned>(hr));
  std::wstring text = FAILED(hr) ? szError : (result.bstrVal ? result.bstrVal : L"(null)");
  ::VariantClear(&result);
  return text;
}

std::wstring TagOf(CKTPMarkupObject* pRoot, LPCWSTR lpszName) {
  return pRoot ? Read(pRoot->FindName(lpszName), L"Tag") : L"(no tree)";
}

bool Click(CKTPMarkupObject* pRoot, LPCWSTR lpszName, bool bDown) {
  // The cast is unchecked: the name must belong to an input element.
  auto* pElement = pRoot ? static_cast<CKTPMarkupInputElement*>(pRoot->FindName(lpszName)) : nullptr;
  if (pElement == nullptr) return false;
  CKTPMarkupAutoPtr<CKTPMarkupMouseButtonEventArgs> pArgs(new CKTPMarkupMouseButtonEventArgs(
      bDown ? CKTPMarkupInputElement::m_pMouseLeftButtonDownEvent : CKTPMarkupInputElement::m_pMouseLeftButtonUpEvent));
  pArgs->SetSource(pElement);
  pElement->RaiseEvent(pArgs);
  return pArgs->IsHandled() != FALSE;
}

std::wstring WriteTempFile(const wchar_t* lpszName, const std::string& bytes) {
  wchar_t szFolder[MAX_PATH];
  ::GetTempPathW(MAX_PATH, szFolder);
  const std::wstring path = std::wstring(szFolder) + lpszName;
  // CREATE_ALWAYS empties a file left by an earlier run.
  HANDLE hFile = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (hFile != INVALID_HANDLE_VALUE) {
    DWORD nWritten = 0;
    ::WriteFile(hFile, bytes.data(), static_cast<DWORD>(bytes.size()), &nWritten, nullptr);
    ::CloseHandle(hFile);
  }
  return path;
}

}  // namespace script_test
