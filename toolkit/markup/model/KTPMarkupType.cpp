/*
 * Describes markup classes at run time and finds them by tag. The registry stores getter functions
 * instead of type objects, so a lookup calls the getter and yields the calling thread's own type.
 * Start-up registers the getters and then initialises each class after its base; shutdown gathers
 * and runs the destroy callbacks, then empties the registry. Default style changes are counted
 * across all types, so that answers kept elsewhere can be checked for age.
 */
#include "toolkit/markup/model/KTPMarkupType.h"

#include "toolkit/common/core/KTPSingleton.h"
#include "toolkit/markup/model/KTPMarkupHashTable.h"
#include "toolkit/markup/model/KTPMarkupString.h"

IMPLEMENT_MARKUPCLASS(nullptr, CKTPMarkupType, CKTPMarkupObject)

void CKTPMarkupType::RegisterProperties() {}

CKTPMarkupType::CKTPMarkupType() = default;

// An empty tag is stored as NULL, so GetTag gives NULL for both kinds of tagless class.
CKTPMarkupType::CKTPMarkupType(const CKTPMarkupClassInfo& info)
    : m_lpszTag(info.lpszTag && *info.lpszTag ? info.lpszTag : nullptr),
      m_lpszClassName(info.lpszClassName),
      m_pfnCreateObject(info.pfnCreateObject),
      m_pfnGetBaseType(info.pfnGetBaseType),
      m_pfnStaticInitialize(info.pfnStaticInitialize),
      m_pfnStaticDestroy(info.pfnStaticDestroy) {}

CKTPMarkupType::~CKTPMarkupType() {
  if (!m_pDefaultStyle) return;
  m_pDefaultStyle->Release();
  ::InterlockedIncrement(&s_nDefaultStyleChanges);
}

CKTPMarkupObject* CKTPMarkupType::CreateObject(CKTPMarkupContext* pContext) const {
  return m_pfnCreateObject ? m_pfnCreateObject(pContext) : nullptr;
}

// Goes to TRUE once and is not reset when styles are removed.
volatile BOOL CKTPMarkupType::s_bAnyDefaultStyle = FALSE;
volatile LONG CKTPMarkupType::s_nDefaultStyleChanges = 0;

void CKTPMarkupType::SetDefaultStyle(CKTPMarkupObject* pStyle) {
  if (pStyle) s_bAnyDefaultStyle = TRUE;
  if (m_pDefaultStyle) m_pDefaultStyle->Release();
  m_pDefaultStyle = pStyle;
  ::InterlockedIncrement(&s_nDefaultStyleChanges);
}

// The walk starts at this type itself, so a class is a kind of itself. A NULL question returns
// before the kept answer is touched.
BOOL CKTPMarkupType::LookUpKind(const CKTPMarkupType* pType) const {
  if (pType == nullptr) return FALSE;
  BOOL bKind = FALSE;
  for (const CKTPMarkupType* p = this; p && !bKind; p = p->GetBaseType()) bKind = p->IsSameType(pType);
  m_pLastKindAsked = pType;
  m_bLastKindAnswer = bKind;
  return bKind;
}

void CKTPMarkupType::StaticInitialize(CKTPMarkupType* pType) {
  if (!pType || pType->m_bInitialized) return;
  if (CKTPMarkupType* pBase = pType->GetBaseType()) StaticInitialize(pBase);
  // Set before the callback runs, so a callback that leads back to this type returns at once
  // instead of recursing.
  pType->m_bInitialized = TRUE;
  if (pType->m_pfnStaticInitialize) pType->m_pfnStaticInitialize();
}

// Splits the value so the step needs no 64-bit division: 1 gives 16807, while 127773 gives q = 1,
// r = 0 and so -2836, which the last addition lifts to 2147480811.
int KTPMarkupParkMillerStep(int nValue) {
  const int q = nValue / 127773;
  const int r = nValue % 127773;
  // In 64 bits: 16807 * r cannot overflow there, and the result is the
  // 32-bit one for every input Park-Miller is defined on.
  int h = static_cast<int>(16807LL * r - 2836LL * q);
  if (h < 0) h += 0x7FFFFFFF;
  return h;
}

// Hashes the same callback that IsSameType compares, so type objects of one class on different
// threads hash alike.
int CKTPMarkupType::GetHashCode() const {
  return KTPMarkupParkMillerStep(static_cast<int>(reinterpret_cast<INT_PTR>(m_pfnCreateObject)));
}

CKTPMarkupObject* CKTPMarkupType::ConvertFrom(CKTPMarkupBuilder* /*pBuilder*/, CKTPMarkupObject* pObject) const {
  auto* pString = static_cast<CKTPMarkupString*>(KTPMarkupDynamicCast(CKTPMarkupString::GetClassType(), pObject));
  if (!pString) return nullptr;
  CKTPMarkupType* pType = LookupTag(pString->GetBuffer());
  // LookupTag's result is borrowed; the caller of ConvertFrom is owed a reference.
  if (pType) pType->AddRef();
  return pType;
}

// ---- the tag registry -----------------------------------------------------------

CKTPMarkupType::CClassList::CClassList() { m_mapTags.InitHashTable(17); }

CKTPMarkupType::CClassList::~CClassList() = default;

CKTPMarkupType::CClassList* CKTPMarkupType::GetClassList() {
  static CKTPSingleton<CClassList> s_holder;
  try {
    return s_holder.GetInstance();
  } catch (CException* e) {
    // Gone with the toolkit's shutdown: no tag is found any more.
    e->Delete();
    return nullptr;
  }
}

CKTPMarkupType* CKTPMarkupType::LookupTag(LPCWSTR lpszTag) {
  if (!lpszTag) return nullptr;
  CClassList* pList = GetClassList();
  CClassList::CTypeEntry entry = {};
  if (!pList || !pList->m_mapTags.Lookup(lpszTag, entry) || !entry.pfnGetClassType) return nullptr;
  return entry.pfnGetClassType();
}

// The map's key is the pointer itself, so the tag's text must live as long as its entry.
// Registering a tag again replaces its getter, while tagless classes are simply appended.
void KTPMarkupRegisterTag(LPCWSTR lpszTag, CKTPMarkupType* (*pfnGetClassType)()) {
  CKTPMarkupType::CClassList* pList = CKTPMarkupType::GetClassList();
  if (!pList) return;
  const CKTPMarkupType::CClassList::CTypeEntry entry = {pfnGetClassType};
  if (lpszTag && *lpszTag) {
    pList->m_mapTags.SetAt(lpszTag, entry);
    KTPMarkupGrowHashTable(pList->m_mapTags);
  } else {
    pList->m_lstTagless.AddTail(entry);
  }
}

namespace {
template <class Fn>
void ForEachRegisteredClass(CKTPMarkupType::CClassList* pList, Fn fn) {
  // GetNext moves pos on before fn is called with the entry.
  for (POSITION pos = pList->m_lstTagless.GetHeadPosition(); pos;) fn(pList->m_lstTagless.GetNext(pos));
  for (POSITION pos = pList->m_mapTags.GetStartPosition(); pos;) {
    LPCWSTR lpszTag = nullptr;
    CKTPMarkupType::CClassList::CTypeEntry entry = {};
    pList->m_mapTags.GetNextAssoc(pos, lpszTag, entry);
    fn(entry);
  }
}
}  // namespace

void KTPMarkupInitializeRegistry() {
  CKTPMarkupType::CClassList* pList = CKTPMarkupType::GetClassList();
  if (!pList) return;
  ForEachRegisteredClass(pList, [](const CKTPMarkupType::CClassList::CTypeEntry& entry) {
    CKTPMarkupType* pType = entry.pfnGetClassType ? entry.pfnGetClassType() : nullptr;
    // Initialising a derived class may already have done its base, which then is passed over when
    // its own entry comes up.
    if (pType && !pType->IsInitialized()) CKTPMarkupType::StaticInitialize(pType);
  });
}

void KTPMarkupTakeDownRegistry() {
  CKTPMarkupType::CClassList* pList = CKTPMarkupType::GetClassList();
  if (!pList) return;
  // The callbacks are gathered first: destroying a class drops its type
  // objects, and the registry is not changed while it is walked.
  CArray<void (*)(), void (*)()> destroy;
  ForEachRegisteredClass(pList, [&destroy](const CKTPMarkupType::CClassList::CTypeEntry& entry) {
    CKTPMarkupType* pType = entry.pfnGetClassType ? entry.pfnGetClassType() : nullptr;
    if (!pType || !pType->IsInitialized()) return;
    // Cleared during the walk, so a class registered under two tags has its callback gathered only
    // once, and a later start can initialise it again.
    pType->SetInitialized(FALSE);
    destroy.Add(pType->m_pfnStaticDestroy);
  });
  for (INT_PTR i = 0; i < destroy.GetSize(); ++i) {
    if (destroy[i]) destroy[i]();
  }
  // Emptied last: the destroy callbacks above still run with all tags registered.
  pList->m_mapTags.RemoveAll();
  pList->m_lstTagless.RemoveAll();
}
