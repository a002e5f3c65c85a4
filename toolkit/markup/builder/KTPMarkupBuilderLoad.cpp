// CKTPMarkupBuilder: the walk over a loaded document. One element at a time,
// depth first: the object its tag names, its attributes, then its children
// in document order; a load error anywhere releases what was built, from the
// innermost element outward, and ends the load.
#include <windows.h>
#include <msxml2.h>

#include <comdef.h>

#include <string>

#include "toolkit/markup/builder/KTPMarkupObjectProperty.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/elements/KTPMarkupUIElement.h"
#include "toolkit/markup/extensions/KTPMarkupExtension.h"
#include "toolkit/markup/input/KTPMarkupInputElement.h"
#include "toolkit/markup/model/KTPMarkupBuilder.h"
#include "toolkit/markup/model/KTPMarkupBuilderException.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/parser/KTPMarkupParser.h"
#include "toolkit/markup/values/KTPMarkupNumber.h"

namespace {

// mingw's headers declare this without a library that defines it.
constexpr IID kIidXmlDomElement = {0x2933BF86, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

// A failed DOM call ends the load as a COM error ("COM Error [...]").
void CheckDom(HRESULT hr) {
  if (FAILED(hr)) throw _com_error(hr);
}

// One reference of an interface, released when the holder goes.
template <class T>
class CDomRef {
 public:
  CDomRef() = default;
  ~CDomRef() { Reset(); }
  CDomRef(const CDomRef&) = delete;
  CDomRef& operator=(const CDomRef&) = delete;
  T** operator&() {
    Reset();
    return &m_p;
  }
  T* operator->() const { return m_p; }
  operator T*() const { return m_p; }
  void Reset() {
    if (m_p) m_p->Release();
    m_p = nullptr;
  }
  void Swap(CDomRef& other) {
    T* p = m_p;
    m_p = other.m_p;
    other.m_p = p;
  }

 private:
  T* m_p = nullptr;
};

// A BSTR the DOM handed out, freed when the holder goes; never NULL to read.
class CDomText {
 public:
  CDomText() = default;
  ~CDomText() { ::SysFreeString(m_bstr); }
  CDomText(const CDomText&) = delete;
  CDomText& operator=(const CDomText&) = delete;
  BSTR* operator&() {
    ::SysFreeString(m_bstr);
    m_bstr = nullptr;
    return &m_bstr;
  }
  LPCWSTR Get() const { return m_bstr ? m_bstr : L""; }
  int GetLength() const { return static_cast<int>(::SysStringLen(m_bstr)); }

 private:
  BSTR m_bstr = nullptr;
};

// The text value of an attribute or character-data node, read in place
// (a markup text makes thousands of them: no copies).
class CDomValue {
 public:
  explicit CDomValue(IXMLDOMNode* pNode) {
    ::VariantInit(&m_value);
    CheckDom(pNode->get_nodeValue(&m_value));
  }
  ~CDomValue() { ::VariantClear(&m_value); }
  CDomValue(const CDomValue&) = delete;
  CDomValue& operator=(const CDomValue&) = delete;
  LPCWSTR Get() const { return m_value.vt == VT_BSTR && m_value.bstrVal ? m_value.bstrVal : L""; }
  int GetLength() const { return m_value.vt == VT_BSTR ? static_cast<int>(::SysStringLen(m_value.bstrVal)) : 0; }

 private:
  VARIANT m_value;
};

// Characters from 128 up (the no-break space among them) are never blank:
// markup writes them on purpose.
bool IsBlank(wchar_t c) { return c < 128 && KTPMarkupIsSpace(c); }

// Whether two texts are equal up to their ends, compared here rather than
// in the C library: every attribute name of a load is compared with a few
// fixed names.
bool SameText(LPCWSTR lpszA, LPCWSTR lpszB) {
  while (*lpszA && *lpszA == *lpszB) ++lpszA, ++lpszB;
  return *lpszA == *lpszB;
}

BOOL HasSibling(IXMLDOMNode* pNode, BOOL bPrevious) {
  CDomRef<IXMLDOMNode> pSibling;
  CheckDom(bPrevious ? pNode->get_previousSibling(&pSibling) : pNode->get_nextSibling(&pSibling));
  return pSibling != nullptr;
}

// Tells the object and every step of its load that it is loading, and
// clears the flag and the builder's stack entry however the load ends.
class CLoadingScope {
 public:
  CLoadingScope(CList<CKTPMarkupObject*, CKTPMarkupObject*>& lstObjects, CKTPMarkupObject* pObject)
      : m_lstObjects(lstObjects), m_pObject(pObject) {
    m_lstObjects.AddTail(pObject);
    pObject->SetLoading(TRUE);
  }
  ~CLoadingScope() {
    m_pObject->SetLoading(FALSE);
    m_lstObjects.RemoveTail();
  }
  CLoadingScope(const CLoadingScope&) = delete;
  CLoadingScope& operator=(const CLoadingScope&) = delete;

 private:
  CList<CKTPMarkupObject*, CKTPMarkupObject*>& m_lstObjects;
  CKTPMarkupObject* m_pObject;
};

}  // namespace

// A failed build leaves nothing behind: the tree goes, and so do the scripts
// it started (their timeouts and handlers would act on a tree no one has,
// and the engine's named items would keep it alive until the next build).
void CKTPMarkupBuilder::DiscardTree(CKTPMarkupObject* pRoot) {
  if (pRoot) pRoot->Release();
  if (m_pMarkupContext) m_pMarkupContext->ResetScript();
}

CKTPMarkupUIElement* CKTPMarkupBuilder::Parse(CKTPMarkupParser* pParser) {
  m_strError.Empty();
  // However the load ends, its converting objects go with it.
  struct CConvertersScope {
    CKTPMarkupBuilder* pBuilder;
    ~CConvertersScope() { pBuilder->ReleaseConverters(); }
  } convertersScope{this};
  IXMLDOMDocument* pDocument = pParser ? pParser->GetDocument() : nullptr;
  if (!pDocument) {
    if (pParser && pParser->GetErrorCode() != S_OK) m_strError = pParser->GetErrorMessage();
    return nullptr;
  }

  CKTPMarkupObject* pRoot = nullptr;
  try {
    // Every build starts with a fresh engine, code and runtime.
    if (m_pMarkupContext) m_pMarkupContext->ResetScript();
    CDomRef<IXMLDOMElement> pElement;
    CheckDom(pDocument->get_documentElement(&pElement));
    if (pElement) pRoot = LoadElement(nullptr, pElement);
    if (!pRoot || !pRoot->IsKindOfType(CKTPMarkupUIElement::GetClassType()))
      ThrowBuilderException(L"Root element have to be 'CKTPMarkupUIElement' type");
    KTPMarkupApplyStyles(pRoot);
    // The tree's named objects become script globals, then its code runs.
    if (m_pMarkupContext) {
      m_pMarkupContext->RegisterNamedElements(this, pRoot);
      m_pMarkupContext->RunScripts(this);
    }
  } catch (CKTPMarkupBuilderException* e) {
    WCHAR szMessage[512];
    if (e->GetErrorMessage(szMessage, _countof(szMessage))) m_strError = szMessage;
    e->Delete();
    DiscardTree(pRoot);
    return nullptr;
  } catch (const _com_error& e) {
    m_strError.Format(L"COM Error [0x%08X]: %ls", static_cast<unsigned>(e.Error()),
                      static_cast<LPCWSTR>(KTPMarkupErrorMessage(e.Error())));
    DiscardTree(pRoot);
    return nullptr;
  } catch (...) {
    DiscardTree(pRoot);
    throw;
  }
  return static_cast<CKTPMarkupUIElement*>(pRoot);
}

CKTPMarkupObject* CKTPMarkupBuilder::LoadElement(CKTPMarkupObject* pParent, IXMLDOMElement* pElement) {
  CDomText tag;
  CheckDom(pElement->get_tagName(&tag));
  // Elements of other namespaces are skipped with everything inside them.
  if (!KTPMarkupHasKnownPrefix(tag.Get())) return nullptr;
  if (m_lstObjects.GetCount() >= kMaxDepth)
    ThrowBuilderExceptionFormat(L"The markup nests elements deeper than %d levels", kMaxDepth);

  CKTPMarkupAutoPtr<CKTPMarkupObject> pObject(CreateObjectFromTag(tag.Get(), pElement, pParent));
  if (!pObject) ThrowBuilderExceptionFormat(L"The tag '%ls' does not exist in XML namespace", tag.Get());
  {
    CLoadingScope scope(m_lstObjects, pObject);
    // Text children of this element are normalised unless the element
    // itself asks to keep its white space (the attribute is not inherited).
    const BOOL bPreserves = LoadAttributes(pObject, pElement);
    CDomRef<IXMLDOMNode> pChild;
    CheckDom(pElement->get_firstChild(&pChild));
    while (pChild) {
      DOMNodeType nType = NODE_INVALID;
      CheckDom(pChild->get_nodeType(&nType));
      switch (nType) {
        case NODE_ELEMENT:
          LoadChildElement(pObject, pChild);
          break;
        case NODE_TEXT:
          LoadTextContent(pObject, pChild, FALSE, bPreserves);
          break;
        case NODE_CDATA_SECTION:
          LoadTextContent(pObject, pChild, TRUE, bPreserves);
          break;
        default:
          break;  // comments, processing instructions
      }
      CDomRef<IXMLDOMNode> pNext;
      CheckDom(pChild->get_nextSibling(&pNext));
      pChild.Swap(pNext);
    }
    pObject->SetLoading(FALSE);
    pObject->OnLoaded(this);
  }
  return pObject.Detach();
}

CKTPMarkupObject* CKTPMarkupBuilder::CreateObjectFromTag(LPCWSTR lpszTag, IXMLDOMElement* pElement,
                                                         CKTPMarkupObject* pParent) {
  CKTPMarkupObject* pObject = nullptr;
  LPCWSTR lpszDot = lpszTag;
  while (*lpszDot && *lpszDot != L'.') ++lpszDot;
  if (!*lpszDot) lpszDot = nullptr;
  if (!lpszDot) {
    CKTPMarkupType* pType = CKTPMarkupType::LookupTag(lpszTag);
    if (!pType) return nullptr;
    pObject = m_pMarkupContext->CreateMarkupObject(pType);
  } else {
    // A property element, "Owner.Property": never the root.
    if (!pParent) return nullptr;
    const CString strOwner(lpszTag, static_cast<int>(lpszDot - lpszTag));
    CKTPMarkupType* pOwnerType = CKTPMarkupType::LookupTag(strOwner);
    CKTPMarkupDependencyProperty* pProperty =
        pOwnerType ? CKTPMarkupDependencyProperty::FindProperty(pOwnerType, lpszDot + 1) : nullptr;
    if (!pProperty) return nullptr;
    // The owner is the parent's element as written (an attached property
    // may name an element further up).
    BOOL bOwnerMatches = FALSE;
    for (CKTPMarkupObject* p = pParent; p && !bOwnerMatches; p = pProperty->IsAttached() ? p->GetParent() : nullptr) {
      LPCWSTR lpszSourceTag = p->GetSourceTag();
      bOwnerMatches = lpszSourceTag && strOwner == lpszSourceTag;
    }
    if (!bOwnerMatches) ThrowBuilderExceptionFormat(L"Invalid use of dependency property %ls", lpszTag);
    pObject = new CKTPMarkupObjectProperty(pProperty);
  }
  if (pObject) {
    // A tag that named its class is the registry's text, kept for good.
    const CKTPMarkupType* pObjectType = lpszDot ? nullptr : pObject->GetType();
    LPCWSTR lpszRegistered = pObjectType ? pObjectType->GetTag() : nullptr;
    if (lpszRegistered && SameText(lpszRegistered, lpszTag))
      pObject->SetStaticSourceTag(lpszRegistered);
    else
      pObject->SetSourceTag(lpszTag);
    pObject->SetSourceNode(pElement);
  }
  return pObject;
}

BOOL CKTPMarkupBuilder::LoadAttributes(CKTPMarkupObject* pObject, IXMLDOMElement* pElement) {
  CDomRef<IXMLDOMNamedNodeMap> pAttributes;
  CheckDom(pElement->get_attributes(&pAttributes));
  if (!pAttributes) return FALSE;
  long nCount = 0;
  CheckDom(pAttributes->get_length(&nCount));
  BOOL bSpaceSeen = FALSE, bPreserve = FALSE;
  for (long i = 0; i < nCount; ++i) {
    CDomRef<IXMLDOMNode> pAttribute;
    CheckDom(pAttributes->get_item(i, &pAttribute));
    if (!pAttribute) continue;
    CDomText name;
    CheckDom(pAttribute->get_nodeName(&name));
    LPCWSTR lpszName = name.Get();
    // The first xml:space decides how this element's own text children
    // keep their white space.
    if (!bSpaceSeen && SameText(lpszName, L"xml:space")) {
      bSpaceSeen = TRUE;
      bPreserve = SameText(CDomValue(pAttribute).Get(), L"preserve");
    }
    // Namespace declarations, xml:space and attributes of other namespaces
    // are not properties.
    if (SameText(lpszName, L"xmlns") || !KTPMarkupHasKnownPrefix(lpszName)) continue;

    CKTPMarkupDependencyProperty* pProperty = ResolveAttributeName(pObject->GetType(), lpszName, name.GetLength());
    if (!pProperty) ThrowBuilderExceptionFormat(L"The property '%ls' does not exist in XML namespace", lpszName);

    const CDomValue value(pAttribute);
    LPCWSTR lpszText = value.Get();
    int nLength = value.GetLength();
    CKTPMarkupAutoPtr<CKTPMarkupObject> pValue;
    if (lpszText[0] == L'{') {
      // "{}" escapes a text that begins with a brace.
      if (lpszText[1] == L'}') {
        lpszText += 2;
        nLength -= 2;
      } else {
        pValue.Reset(ResolveMarkupExtension(lpszText + 1));
        pObject->SetPropertyObject(this, pProperty, pValue);
        continue;
      }
    }
    if (nLength > CKTPMarkupString::kMaxLength) ThrowBuilderException(CKTPMarkupString::kTooLongMessage);
    pValue.Reset(CKTPMarkupString::CreateValue(lpszText, nLength));
    pObject->SetPropertyObject(this, pProperty, pValue);
    pValue->OnLoaded(this);
  }
  return bPreserve;
}

void CKTPMarkupBuilder::LoadChildElement(CKTPMarkupObject* pObject, IXMLDOMNode* pNode) {
  CDomRef<IXMLDOMElement> pElement;
  CheckDom(pNode->QueryInterface(kIidXmlDomElement, reinterpret_cast<void**>(&pElement)));
  CKTPMarkupAutoPtr<CKTPMarkupObject> pChild(LoadElement(pObject, pElement));
  if (!pChild) return;
  if (pChild->IsKindOfType(CKTPMarkupObjectProperty::GetClassType())) {
    auto* pPropertyElement = static_cast<CKTPMarkupObjectProperty*>(pChild.Get());
    CKTPMarkupDependencyProperty* pProperty = pPropertyElement->GetProperty();
    if (!pPropertyElement->GetPropertyValue())
      ThrowBuilderExceptionFormat(L"'%ls' property does not have a value", pProperty ? pProperty->GetName() : L"");
    pObject->SetPropertyObject(this, pProperty, pPropertyElement->GetPropertyValue());
  } else if (pChild->IsKindOfType(CKTPMarkupExtension::GetClassType())) {
    pObject->AddExtension(pChild);
  } else {
    pObject->SetContentObject(this, pChild);
  }
}

void CKTPMarkupBuilder::LoadTextContent(CKTPMarkupObject* pObject, IXMLDOMNode* pNode, BOOL bPreserve,
                                        BOOL bParentPreserves) {
  const CDomValue value(pNode);
  LPCWSTR lpsz = value.Get();
  const int nLength = value.GetLength();
  if (nLength == 0) return;
  if (nLength > CKTPMarkupString::kMaxLength) ThrowBuilderException(CKTPMarkupString::kTooLongMessage);
  int nFirst = 0;
  while (nFirst < nLength && IsBlank(lpsz[nFirst])) ++nFirst;
  // Blank text (the indentation between elements, mostly) gives at most one
  // space, and only to an object that takes white space.
  if (nFirst == nLength && (!pObject->HasContentObject() || !pObject->AllowWhiteSpaceContent())) return;

  CString strText;
  if (!bPreserve && !bParentPreserves) {
    // Runs of blanks become one space; a run at either end goes, unless a
    // sibling stands on that side (text between inline elements keeps its
    // word gaps).
    int nLast = nLength - 1;
    while (nLast >= nFirst && IsBlank(lpsz[nLast])) --nLast;
    const BOOL bLeading = nFirst > 0;
    const BOOL bTrailing = nFirst < nLength && nLast < nLength - 1;
    std::wstring normal;
    normal.reserve(static_cast<size_t>(nLast - nFirst + 3));
    if (bLeading && HasSibling(pNode, TRUE)) normal += L' ';
    for (int i = nFirst; i <= nLast; ++i) {
      if (IsBlank(lpsz[i])) {
        normal += L' ';
        while (i + 1 <= nLast && IsBlank(lpsz[i + 1])) ++i;
      } else {
        normal += lpsz[i];
      }
    }
    if (bTrailing && HasSibling(pNode, FALSE)) normal += L' ';
    strText = CString(normal.c_str(), static_cast<int>(normal.size()));
  } else {
    strText = CString(lpsz, nLength);
  }
  if (strText.IsEmpty()) return;

  BOOL bBlank = TRUE;
  for (int i = 0; i < strText.GetLength() && bBlank; ++i) bBlank = IsBlank(strText[i]);
  if (bBlank) {
    if (!pObject->HasContentObject() || !pObject->AllowWhiteSpaceContent()) return;
    strText = L" ";
  }
  CKTPMarkupAutoPtr<CKTPMarkupString> pString(CKTPMarkupString::CreateValue(strText, strText.GetLength()));
  if (!pString) {
    ThrowBuilderExceptionFormat(L"Failed to load '%ls' object content",
                                pObject->GetSourceTag() ? pObject->GetSourceTag() : L"");
  }
  pObject->SetContentObject(this, pString);
  pString->OnLoaded(this);
}
