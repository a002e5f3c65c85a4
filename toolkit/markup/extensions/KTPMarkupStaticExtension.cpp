/*
 * Builds and searches a tree of named values that dotted paths address. Each node resolves the
 * first segment of a path among its children and hands the rest to the child it finds, until a
 * leaf returns its value object with a new reference. Nodes own their children, and leaves own one
 * reference on their value. The function at the end assembles the standard tree, which its caller
 * then owns.
 */
#include "toolkit/markup/extensions/KTPMarkupStaticExtension.h"

#include <cwchar>

#include "toolkit/markup/extensions/KTPMarkupAmbientColorsStaticExtension.h"
#include "toolkit/markup/extensions/KTPMarkupSystemColorsStaticExtension.h"
#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/model/KTPMarkupObject.h"

namespace {

// A NULL name becomes an empty string, so the result is a buffer of its own that the destructor
// can delete[].
LPWSTR CopyName(LPCWSTR lpszName) {
  const size_t nLength = lpszName ? std::wcslen(lpszName) : 0;
  auto* lpszCopy = new WCHAR[nLength + 1];
  if (nLength) std::wmemcpy(lpszCopy, lpszName, nLength);
  lpszCopy[nLength] = L'\0';
  return lpszCopy;
}

bool IsNameCharacter(WCHAR ch) { return (ch >= L'A' && ch <= L'Z') || (ch >= L'a' && ch <= L'z') || ch == L'_'; }

// The first segment of a path and what follows its '.', if any.
struct CPathStep {
  LPCWSTR lpszSegment;
  size_t nLength;
  LPCWSTR lpszRest;  // after the first '.', or NULL for the last segment
};
CPathStep SplitPath(LPCWSTR lpszPath) {
  // "A.B.C" splits into segment "A" of length 1 and rest "B.C". With a trailing dot, as in "A.",
  // the rest is an empty string rather than NULL, so the search goes on below "A" instead of
  // stopping there.
  const WCHAR* pDot = std::wcschr(lpszPath, L'.');
  if (pDot == nullptr) return CPathStep{lpszPath, std::wcslen(lpszPath), nullptr};
  return CPathStep{lpszPath, static_cast<size_t>(pDot - lpszPath), pDot + 1};
}

}  // namespace

// ---- CKTPMarkupStaticExtension -------------------------------------------------

CKTPMarkupStaticExtension::CKTPMarkupStaticExtension(LPCWSTR lpszName) : CKTPMarkupStaticExtension(lpszName, FALSE) {}

CKTPMarkupStaticExtension::CKTPMarkupStaticExtension(LPCWSTR lpszName, BOOL bProperty)
    : m_bProperty(bProperty), m_lpszName(CopyName(lpszName)) {
  // FALSE puts off allocating the 17 buckets until the first insertion, so leaves, which refuse
  // children, do not pay for a table.
  m_mapChildren.InitHashTable(17, FALSE);
}

CKTPMarkupStaticExtension::~CKTPMarkupStaticExtension() {
  POSITION pos = m_mapChildren.GetStartPosition();
  while (pos) {
    LPCWSTR lpszKey = nullptr;
    CKTPMarkupStaticExtension* pChild = nullptr;
    // This moves pos on before the child is deleted. The order matters because the key is the
    // child's own name; the remaining entries point to freed names until RemoveAll, so no lookup
    // may come between.
    m_mapChildren.GetNextAssoc(pos, lpszKey, pChild);
    delete pChild;
  }
  m_mapChildren.RemoveAll();
  delete[] m_lpszName;
}

CKTPMarkupObject* CKTPMarkupStaticExtension::GetValue() { return nullptr; }

void CKTPMarkupStaticExtension::Update() {}

CKTPMarkupStaticExtension* CKTPMarkupStaticExtension::FindChild(LPCWSTR lpszSegment, size_t nLength) const {
  for (size_t i = 0; i < nLength; ++i) {
    if (!IsNameCharacter(lpszSegment[i])) return nullptr;
  }
  // The map looks up by a terminated text; a segment is part of a path.
  const CString strSegment(lpszSegment, static_cast<int>(nLength));
  CKTPMarkupStaticExtension* pChild = nullptr;
  return m_mapChildren.Lookup(static_cast<LPCWSTR>(strSegment), pChild) ? pChild : nullptr;
}

CKTPMarkupObject* CKTPMarkupStaticExtension::ProvideValue(LPCWSTR lpszPath) {
  // Each node on the way refreshes itself before its children are searched, even when the path is
  // NULL.
  Update();
  if (lpszPath == nullptr) return nullptr;
  const CPathStep step = SplitPath(lpszPath);
  CKTPMarkupStaticExtension* pChild = FindChild(step.lpszSegment, step.nLength);
  if (pChild == nullptr) return nullptr;
  // For "SystemColors.WindowBrush" the root finds the group and passes on "WindowBrush", whose
  // leaf answers through GetValue. A path that ends at a group gives NULL, and so does one that
  // continues past a leaf, which has no children.
  return step.lpszRest ? pChild->ProvideValue(step.lpszRest) : pChild->GetValue();
}

CKTPMarkupStaticExtension* CKTPMarkupStaticExtension::FindExtension(LPCWSTR lpszPath) {
  if (lpszPath == nullptr) return nullptr;
  const CPathStep step = SplitPath(lpszPath);
  CKTPMarkupStaticExtension* pChild = FindChild(step.lpszSegment, step.nLength);
  if (pChild == nullptr) return nullptr;
  // The same walk as ProvideValue without any Update; it may end at a group, and the tree keeps
  // ownership of the result.
  return step.lpszRest ? pChild->FindExtension(step.lpszRest) : pChild;
}

void CKTPMarkupStaticExtension::AddExtension(CKTPMarkupStaticExtension* pExtension, BOOL bReplace) {
  if (pExtension == nullptr) return;
  if (m_bProperty) {
    delete pExtension;
    return;
  }
  CKTPMarkupStaticExtension* pOld = nullptr;
  if (m_mapChildren.Lookup(pExtension->GetName(), pOld)) {
    if (!bReplace) {
      delete pExtension;
      return;
    }
    // The old child's key is its own name, which goes with it.
    m_mapChildren.RemoveKey(pOld->GetName());
    delete pOld;
  }
  // The key is not copied: it points to the child's name and is valid just as long as the child
  // lives.
  m_mapChildren.SetAt(pExtension->GetName(), pExtension);
}

// ---- leaves ---------------------------------------------------------------------

CKTPMarkupStaticExtensionProperty::CKTPMarkupStaticExtensionProperty(LPCWSTR lpszName, CKTPMarkupObject* pValue)
    : CKTPMarkupStaticExtension(lpszName, TRUE), m_pValue(pValue) {
  if (m_pValue) m_pValue->Freeze();
}

CKTPMarkupStaticExtensionProperty::~CKTPMarkupStaticExtensionProperty() {
  if (m_pValue) m_pValue->Release();
}

CKTPMarkupObject* CKTPMarkupStaticExtensionProperty::GetValue() {
  // Update comes first because an override may replace m_pValue, and the reference must be taken
  // on the value returned.
  Update();
  if (m_pValue) m_pValue->AddRef();
  return m_pValue;
}

void CKTPMarkupStaticExtensionProperty::SetValue(CKTPMarkupObject* pValue) {
  if (pValue) pValue->Freeze();
  CKTPMarkupObject* pOld = m_pValue;
  m_pValue = pValue;
  // The old value is released last, when the leaf already holds the new one. Passing the present
  // value again also balances, provided the caller brings a reference for it.
  if (pOld) pOld->Release();
}

CKTPMarkupStaticExtensionBrushProperty::CKTPMarkupStaticExtensionBrushProperty(LPCWSTR lpszName, COLORREF clr)
    : CKTPMarkupStaticExtensionProperty(lpszName, new CKTPMarkupSolidColorBrush(clr)) {}

// ---- the root -------------------------------------------------------------------

CKTPMarkupStaticExtension* KTPMarkupCreateStaticExtensionRoot() {
  auto* pRoot = new CKTPMarkupStaticExtension(L"__root__");
  pRoot->AddExtension(new CKTPMarkupSystemColorsStaticExtension(), FALSE);
  pRoot->AddExtension(new CKTPMarkupAmbientColorsStaticExtension(), FALSE);
  return pRoot;
}
