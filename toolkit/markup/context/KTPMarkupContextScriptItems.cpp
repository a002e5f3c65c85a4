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
constexpr WCHAR kMarkupContextItem[] = L"MarkupContext";

}  // namespace

void CKTPMarkupContext::CheckScriptsEnabled(CKTPMarkupBuilder* /*pBuilder*/) const {
  if (!m_bScriptsEnabled)
    CKTPMarkupBuilder::ThrowBuilderException(L"ktp:Script is not allowed here: this markup's host runs no scripts");
}

void CKTPMarkupContext::AddScriptCode(CKTPMarkupBuilder* pBuilder, LPCWSTR lpszLanguage, LPCWSTR lpszCode,
                                      LPCWSTR /*lpszRequires*/) {
  if (lpszLanguage == nullptr) lpszLanguage = L"";
  CheckScriptsEnabled(pBuilder);
  if (m_pScriptEngine == nullptr) {
    HRESULT hr = CreateScriptEngine(lpszLanguage);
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
  } else if (wcscmp(m_pszScriptLanguage ? m_pszScriptLanguage : L"", lpszLanguage) != 0) {
    CKTPMarkupBuilder::ThrowBuilderExceptionFormat(
        L"'%ls' script engine is not allowed to use when '%ls' is already used.", lpszLanguage,
        m_pszScriptLanguage ? m_pszScriptLanguage : L"");
  }
  BSTR bstrCode = nullptr;
  if (lpszCode) {
    bstrCode = ::SysAllocString(lpszCode);
    if (bstrCode == nullptr) CKTPMarkupBuilder::ThrowBuilderException(E_OUTOFMEMORY);
  }
  m_lstCodeChunks.AddTail(new CCodeChunk(bstrCode));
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
  // The code may reset this context's scripts (a build from "Parse"): the
  // engine is then closed only after the outermost call has returned, the
  // chunks run from here, and what is left of them after such a reset is
  // dropped with the engine it was meant for.
  CKTPActiveScriptCall call;
  CKTPActiveScriptEngine* pEngine = m_pScriptEngine;
  pEngine->InternalAddRef();
  struct CHold {
    CKTPActiveScriptEngine* pEngine;
    CList<CCodeChunk*, CCodeChunk*> chunks{10};
    ~CHold() {
      while (!chunks.IsEmpty()) delete chunks.RemoveHead();
      pEngine->InternalRelease();
    }
  } hold{pEngine};
  while (!m_lstCodeChunks.IsEmpty()) hold.chunks.AddTail(m_lstCodeChunks.RemoveHead());
  const auto raise = [&](HRESULT hr) {
    if (m_pScriptEngine == pEngine) ThrowScriptError(pBuilder, hr);
    CKTPMarkupBuilder::ThrowBuilderException(hr);
  };
  for (POSITION pos = hold.chunks.GetHeadPosition(); pos && m_pScriptEngine == pEngine;) {
    CCodeChunk* pChunk = hold.chunks.GetNext(pos);
    const HRESULT hr = pEngine->ParseScript(pChunk->bstrCode);
    if (FAILED(hr)) raise(hr);
  }
  if (m_pScriptEngine != pEngine) return;
  HRESULT hr = pEngine->Start();
  // Some engines answer success for code that failed while it ran (the
  // error went to the site): a reported error fails the start all the same.
  if (SUCCEEDED(hr) && m_pScriptEngine == pEngine && pEngine->GetLastError()) hr = SCRIPT_E_REPORTED;
  if (FAILED(hr)) raise(hr);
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
