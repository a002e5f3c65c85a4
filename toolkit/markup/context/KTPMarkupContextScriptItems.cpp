// What the context hands scripts: the code of a tree's script elements, the
// tree's named objects as globals, and the "MarkupContext" object.
#include <activscp.h>

#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/input/KTPMarkupDelegate.h"
#include "toolkit/markup/model/KTPMarkupBuilder.h"
#include "toolkit/markup/model/KTPMarkupObject.h"
#include "toolkit/markup/script/KTPActiveScriptEngine.h"
#include "toolkit/markup/context/KTPMarkupContextInternalDispatch.h"

namespace {

constexpr DWORD kScriptItemFlags = SCRIPTITEM_ISVISIBLE | SCRIPTITEM_ISSOURCE | SCRIPTITEM_GLOBALMEMBERS;
constexpr WCHAR kStdRuntimeItem[] = L"__KTPActiveScriptStdRuntime";
constexpr WCHAR kMarkupContextItem[] = L"MarkupContext";

}  // namespace

void CKTPMarkupContext::AddScriptCode(CKTPMarkupBuilder* pBuilder, LPCWSTR lpszLanguage, LPCWSTR lpszCode,
                                      LPCWSTR /*lpszRequires*/) {
  (void)pBuilder;
  if (lpszLanguage == nullptr) lpszLanguage = L"";
  if (m_pScriptEngine == nullptr) {
    m_pScriptEngine = new CKTPActiveScriptEngine;
    HRESULT hr = m_pScriptEngine->Create(lpszLanguage, &m_xActiveScriptSite);
    if (SUCCEEDED(hr)) hr = m_pScriptEngine->AddNamedItem(kStdRuntimeItem, nullptr, SCRIPTITEM_GLOBALMEMBERS);
    if (SUCCEEDED(hr)) {
      CStringList names;
      GetScriptItemNames(names);
      for (POSITION pos = names.GetHeadPosition(); pos && SUCCEEDED(hr);)
        hr = m_pScriptEngine->AddNamedItem(names.GetNext(pos), nullptr, kScriptItemFlags);
    }
    if (FAILED(hr)) {
      ResetScript();
      CKTPMarkupBuilder::ThrowBuilderException(hr);
    }
    m_strScriptLanguage = lpszLanguage;
  } else if (m_strScriptLanguage != lpszLanguage) {
    CKTPMarkupBuilder::ThrowBuilderExceptionFormat(
        L"'%ls' script engine is not allowed to use when '%ls' is already used.", lpszLanguage,
        static_cast<LPCWSTR>(m_strScriptLanguage));
  }
  AddCodeChunk(lpszCode);
}

void CKTPMarkupContext::RegisterNamedElements(CKTPMarkupBuilder* /*pBuilder*/, CKTPMarkupObject* pRoot) {
  if (m_pScriptEngine == nullptr || pRoot == nullptr) return;
  // Depth first, parents before children, without recursion: logical
  // children nest deeper than the markup's elements do.
  struct CStep {
    CKTPMarkupObject* pObject;
    int nNextChild;
  };
  CArray<CStep, const CStep&> stack;
  stack.Add({pRoot, -1});
  while (stack.GetSize() > 0) {
    CStep& step = stack[stack.GetSize() - 1];
    if (step.nNextChild < 0) {
      step.nNextChild = 0;
      if (LPCWSTR lpszName = step.pObject->GetName()) {
        const HRESULT hr = m_pScriptEngine->AddNamedItem(lpszName, step.pObject->GetIDispatch(FALSE), kScriptItemFlags);
        if (FAILED(hr)) CKTPMarkupBuilder::ThrowBuilderException(hr);
      }
    }
    CKTPMarkupObject* pParent = step.pObject;
    if (step.nNextChild >= pParent->GetLogicalChildrenCount()) {
      stack.RemoveAt(stack.GetSize() - 1);
      continue;
    }
    CKTPMarkupObject* pChild = pParent->GetLogicalChild(step.nNextChild++);
    if (pChild) stack.Add({pChild, -1});
  }
}

void CKTPMarkupContext::RunScripts(CKTPMarkupBuilder* pBuilder) {
  if (m_pScriptEngine == nullptr) return;
  HRESULT hr = S_OK;
  for (POSITION pos = m_lstCodeChunks.GetHeadPosition(); pos;) {
    CCodeChunk* pChunk = m_lstCodeChunks.GetNext(pos);
    hr = m_pScriptEngine->ParseScript(pChunk->bstrCode ? pChunk->bstrCode : L"");
    if (FAILED(hr)) ThrowScriptError(pBuilder, hr);
  }
  hr = m_pScriptEngine->Start();
  if (FAILED(hr)) ThrowScriptError(pBuilder, hr);
}

void CKTPMarkupContext::GetScriptItemNames(CStringList& names) { names.AddTail(kMarkupContextItem); }

HRESULT CKTPMarkupContext::GetScriptItem(LPCWSTR lpszName, IUnknown** ppUnknown) {
  if (ppUnknown == nullptr) return E_POINTER;
  *ppUnknown = nullptr;
  if (lpszName == nullptr || wcscmp(lpszName, kMarkupContextItem) != 0) return E_NOINTERFACE;
  if (m_pInternalDispatch == nullptr) m_pInternalDispatch = new CKTPMarkupContextInternalDispatch(this);
  return m_pInternalDispatch->GetIDispatch(FALSE)->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(ppUnknown));
}

void CKTPMarkupContext::DeleteDelegatesAndScriptItems() {
  // A script may still hold "MarkupContext": it must find no context there.
  if (m_pInternalDispatch) {
    m_pInternalDispatch->Detach();
    m_pInternalDispatch->GetIDispatch(FALSE)->Release();
    m_pInternalDispatch = nullptr;
  }
  delete m_pDelegateMap;
  m_pDelegateMap = nullptr;
}
