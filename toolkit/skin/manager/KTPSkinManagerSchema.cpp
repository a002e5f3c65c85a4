/*
 * Turns a skin's INI text into typed properties in one hash map and answers lookups from it.
 * GetSectionCode packs class, part and state into a number, ReadProperties adds the property id to
 * form the map key, and GetProperty rebuilds such keys from the most specific to the most general;
 * the typed getters then check the type. Class objects are made on demand by GetClass and kept
 * until the destructor. The maps are guarded by the schema's own lock, which must allow nesting,
 * since ReadProperties holds it exclusively while calling RemoveAllProperties and GetProperty.
 */
#include "toolkit/skin/manager/KTPSkinManagerSchema.h"

#include <atomic>
#include <memory>

#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/manager/KTPSkinManagerResourceFile.h"

IMPLEMENT_DYNAMIC(CKTPSkinManagerSchema, CKTPCmdTarget)

namespace {

constexpr int kClassDocumentation = 2;  // "DOCUMENTATION" in the class table
constexpr int kPropAlphaLevel = 2402;
constexpr int kMaxClassName = 254;

}  // namespace

CKTPSkinManagerSchema::CKTPSkinManagerSchema(CKTPSkinManagerResourceFile* pResourceFile)
    : m_pResourceFile(pResourceFile) {
  // The class codes are set before the metrics object receives this schema, so a lookup made
  // through it already has the [Globals] fallback in place.
  CKTPExclusiveLockGuard lock(*this);
  // The table size has to be set while the map is still empty; FALSE puts off the allocation until
  // the first insertion.
  m_mapProperties.InitHashTable(199, FALSE);
  if (m_pResourceFile) {
    m_pResourceFile->InternalAddRef();
    m_pManager = m_pResourceFile->GetSkinManager();
  }
  m_nGlobalsClassCode = GetClassCode(L"GLOBALS");
  m_nWindowClassCode = GetClassCode(L"WINDOW");
  m_pMetrics = new CKTPSkinManagerMetrics(this);
}

CKTPSkinManagerSchema::~CKTPSkinManagerSchema() {
  RemoveAllProperties();
  FreeFrameRegions();
  POSITION pos = m_mapClasses.GetStartPosition();
  while (pos) {
    CString strName;
    void* pClass = nullptr;
    m_mapClasses.GetNextAssoc(pos, strName, pClass);
    // The map stores void pointers, so the cast is needed for the destructor to run.
    // m_mapClassHandles holds the same pointers and is only cleared, otherwise each class would be
    // deleted twice.
    delete static_cast<CKTPSkinManagerClass*>(pClass);
  }
  m_mapClasses.RemoveAll();
  m_mapClassHandles.RemoveAll();
  delete m_pMetrics;
  m_pMetrics = nullptr;
  if (m_pResourceFile) m_pResourceFile->InternalRelease();
}

CKTPSkinSchemaNameMaps* CKTPSkinManagerSchema::GetNameMaps() { return KTPSkinSchemaNameMaps(); }

void CKTPSkinManagerSchema::RemoveAllProperties() {
  CKTPExclusiveLockGuard lock(*this);
  POSITION pos = m_mapProperties.GetStartPosition();
  while (pos) {
    UINT nKey = 0;
    CKTPSkinManagerSchemaProperty* pProperty = nullptr;
    m_mapProperties.GetNextAssoc(pos, nKey, pProperty);
    delete pProperty;
  }
  m_mapProperties.RemoveAll();
}

void CKTPSkinManagerSchema::AddProperty(UINT nKey, CKTPSkinManagerSchemaProperty* pProperty) {
  std::unique_ptr<CKTPSkinManagerSchemaProperty> holder(pProperty);
  // Deleting the old value relies on operator[] yielding null for a new key. The holder owns the
  // property until the slot exists, so a failed insertion does not leak it.
  CKTPSkinManagerSchemaProperty*& pSlot = m_mapProperties[nKey];
  delete pSlot;  // a later line of the same key wins
  pSlot = holder.release();
}

int CKTPSkinManagerSchema::GetClassCode(LPCWSTR lpszClass) {
  // A class name never holds '_': that form is a class and part pair of the
  // same table, which must not pass for a class.
  if (!lpszClass || !*lpszClass || wcschr(lpszClass, L'_')) return 0;
  // Failed lookups become 0 here, so callers have a single value to test for an unknown class.
  const int nCode = KTPSkinLookupName(ktpSkinClassesAndParts, lpszClass);
  return nCode > 0 ? nCode : 0;
}

// Splits from the right: "BUTTON.PUSHBUTTON(HOT)" first gives up the state "HOT", then the part
// "PUSHBUTTON", leaving the class "BUTTON". Cutting the state first keeps a dot inside the
// parentheses from being taken for the part separator. The names must already be in upper case, as
// ReadProperties passes them.
UINT CKTPSkinManagerSchema::GetSectionCode(LPCWSTR lpszSection) {
  CString strName(lpszSection);
  if (strName.Find(L':') >= 0) return 0;  // an application's own section
  strName.Remove(L' ');
  strName.Remove(L'\t');

  CString strState;
  const int nParen = strName.Find(L'(');
  if (nParen >= 0) {
    strState = strName.Mid(nParen + 1);
    // With nothing after the opening parenthesis the length would become -1, hence the test for an
    // empty state.
    strState.Truncate(strState.IsEmpty() ? 0 : strState.GetLength() - 1);  // the closing parenthesis
    strName.Truncate(nParen);
  }
  CString strPart;
  const int nDot = strName.Find(L'.');
  if (nDot >= 0) {
    strPart = strName.Mid(nDot + 1);
    strName.Truncate(nDot);
  }

  // Any name the vocabulary does not know makes the whole section unknown:
  // a misspelt state must not write over its part's values.
  const int nClassCode = GetClassCode(strName);
  if (nClassCode == 0) return 0;
  int nPart = 0;
  if (nDot >= 0) {
    nPart = KTPSkinLookupNamePair(ktpSkinClassesAndParts, strName, strPart);
    if (nPart <= 0) return 0;
  }
  int nState = 0;
  if (nParen >= 0) {
    // States are listed under the part name when there is one and under the class name otherwise:
    // "A.B(C)" looks up B with C, "A(C)" looks up A with C.
    nState = KTPSkinLookupNamePair(ktpSkinStates, nDot >= 0 ? strPart : strName, strState);
    if (nState <= 0) return 0;
  }
  // The id field stays 0 for ReadProperties to fill by addition. Class 5, part 3, state 2 give
  // 81920 + 3145728 + 134217728 = 137445376, and property 2402 then has the key 137447778. The
  // fields stay apart only while ids are below 16384 and class, part and state codes below 64.
  return KTPSkinPropertyKey(nClassCode, nPart, nState, 0);
}

HRESULT CKTPSkinManagerSchema::ReadProperties() {
  CKTPExclusiveLockGuard lock(*this);
  RemoveAllProperties();
  if (!m_pResourceFile) return S_OK;

  UINT nSection = 0;
  CString strLine;
  while (m_pResourceFile->ReadString(strLine)) {
    strLine.TrimLeft();
    // The cut is made at the first ';' wherever it stands, so a value cannot contain one.
    const int nComment = strLine.Find(L';');
    if (nComment >= 0) strLine.Truncate(nComment);
    if (strLine.IsEmpty()) continue;
    strLine.MakeUpper();

    if (strLine[0] == L'[') {
      // The last character is taken for the closing bracket, whatever it is.
      nSection = GetSectionCode(strLine.Mid(1, strLine.GetLength() >= 2 ? strLine.GetLength() - 2 : 0));
      continue;
    }
    if (nSection == 0) continue;
    // Searching from index 1 guarantees a key of at least one character.
    const int nEqual = strLine.Find(L'=', 1);
    if (nEqual < 0) continue;

    CString strKey = strLine.Left(nEqual);
    strKey.TrimRight();
    const int nEntry = KTPSkinLookupName(ktpSkinProperties, strKey, L"P_");
    if (nEntry <= 0) continue;
    // A table entry is the property id times ten plus the value type: 24022 means property 2402 of
    // type 2, an integer.
    const int nPropertyId = nEntry / 10;
    const int nType = nEntry % 10;
    if (nPropertyId == 0 || nType == 0) continue;

    CString strValue = strLine.Mid(nEqual + 1);
    strValue.Trim();
    auto pProperty = std::make_unique<CKTPSkinManagerSchemaProperty>();
    // A refused value is freed by the unique_ptr and leaves an earlier value of the same key in
    // place.
    if (!pProperty->Parse(strKey, nPropertyId, nType, strValue)) continue;
    AddProperty(nSection + static_cast<UINT>(nPropertyId), pProperty.release());
  }

  // A skin whose images already carry premultiplied alpha says so with an
  // ALPHALEVEL of 255.
  CKTPSkinManagerSchemaProperty* pAlpha = GetProperty(kClassDocumentation, 0, 0, kPropAlphaLevel);
  if (pAlpha && pAlpha->m_nType == ktpSkinPropInt && pAlpha->m_nValue == 255) m_bPreMultiplyImages = FALSE;
  return S_OK;
}

// A part's stateless value wins over the class's value for the state. The lock is released on
// return, so the pointer stays valid only until the properties are removed or the schema is
// deleted.
CKTPSkinManagerSchemaProperty* CKTPSkinManagerSchema::GetProperty(int nClassCode, int iPartId, int iStateId,
                                                                  int iPropId) {
  CKTPSharedLockGuard lock(*this);
  CKTPSkinManagerSchemaProperty* pProperty = nullptr;
  auto find = [&](int c, int p, int s) {
    return m_mapProperties.Lookup(KTPSkinPropertyKey(c, p, s, iPropId), pProperty);
  };
  if (iStateId != 0 && find(nClassCode, iPartId, iStateId)) return pProperty;
  if (find(nClassCode, iPartId, 0)) return pProperty;
  // For part 0 the lookup above has already tried the bare class key.
  if (iPartId != 0) {
    if (iStateId != 0 && find(nClassCode, 0, iStateId)) return pProperty;
    if (find(nClassCode, 0, 0)) return pProperty;
  }
  if (find(m_nGlobalsClassCode, 0, 0)) return pProperty;
  return nullptr;
}

// The nearest property decides even when its type is wrong: the search does not go on to a broader
// level for an integer. nValue is left untouched on failure, so a caller can preset a default.
HRESULT CKTPSkinManagerSchema::GetIntProperty(int nClassCode, int iPartId, int iStateId, int iPropId, int& nValue) {
  CKTPSkinManagerSchemaProperty* pProperty = GetProperty(nClassCode, iPartId, iStateId, iPropId);
  if (!pProperty) return E_FAIL;
  if (pProperty->m_nType != ktpSkinPropInt) return E_INVALIDARG;
  nValue = pProperty->m_nValue;
  return S_OK;
}

HRESULT CKTPSkinManagerSchema::GetBoolProperty(int nClassCode, int iPartId, int iStateId, int iPropId, BOOL& bValue) {
  CKTPSkinManagerSchemaProperty* pProperty = GetProperty(nClassCode, iPartId, iStateId, iPropId);
  if (!pProperty) return E_FAIL;
  if (pProperty->m_nType != ktpSkinPropBool) return E_INVALIDARG;
  bValue = pProperty->m_nValue;
  return S_OK;
}

HRESULT CKTPSkinManagerSchema::GetColorProperty(int nClassCode, int iPartId, int iStateId, int iPropId,
                                                COLORREF& clrValue) {
  CKTPSkinManagerSchemaProperty* pProperty = GetProperty(nClassCode, iPartId, iStateId, iPropId);
  if (!pProperty) return E_FAIL;
  if (pProperty->m_nType != ktpSkinPropColor) return E_INVALIDARG;
  clrValue = pProperty->m_clrValue;
  // The filter changes the caller's copy only; the stored colour stays as parsed, and filters are
  // not applied twice.
  if (m_pManager) m_pManager->ApplyColorFilter(clrValue);
  return S_OK;
}

HRESULT CKTPSkinManagerSchema::GetFontProperty(int nClassCode, int iPartId, int iStateId, int iPropId,
                                               LOGFONTW& lfValue) {
  CKTPSkinManagerSchemaProperty* pProperty = GetProperty(nClassCode, iPartId, iStateId, iPropId);
  if (!pProperty) return E_FAIL;
  if (pProperty->m_nType != ktpSkinPropFont) return E_INVALIDARG;
  lfValue = pProperty->m_lfValue;
  return S_OK;
}

CKTPSkinManagerClass* CKTPSkinManagerSchema::GetClass(LPCWSTR lpszClassList) {
  if (!lpszClassList) return nullptr;
  const CString strList(lpszClassList);
  // Exclusive from the start, because a miss adds to both class maps, and two threads must not
  // create the same class.
  CKTPExclusiveLockGuard lock(*this);
  int nStart = 0;
  while (nStart <= strList.GetLength()) {
    int nEnd = strList.Find(L';', nStart);
    if (nEnd < 0) nEnd = strList.GetLength();
    CString strName = strList.Mid(nStart, nEnd - nStart);
    // Advanced before any continue so that skipped names cannot stall the loop. For "A;B" the
    // starts are 0 and 2, and then 4, which is past the length 3.
    nStart = nEnd + 1;
    if (strName.IsEmpty() || strName.GetLength() > kMaxClassName) continue;
    strName.MakeUpper();

    void* pFound = nullptr;
    if (m_mapClasses.Lookup(strName, pFound)) return static_cast<CKTPSkinManagerClass*>(pFound);
    const int nCode = GetClassCode(strName);
    if (nCode == 0) continue;
    auto pClass = std::make_unique<CKTPSkinManagerClass>(this, strName, nCode);
    m_mapClasses[strName] = pClass.get();
    // Keyed by address, so that IsClassHandle can test an arbitrary pointer without dereferencing
    // it.
    m_mapClassHandles[pClass.get()] = pClass.get();
    return pClass.release();
  }
  return nullptr;
}

BOOL CKTPSkinManagerSchema::IsClassHandle(const void* pHandle) const {
  if (!pHandle) return FALSE;
  CKTPSharedLockGuard lock(*this);
  void* pValue = nullptr;
  return m_mapClassHandles.Lookup(const_cast<void*>(pHandle), pValue);
}

void CKTPSkinManagerSchema::RefreshMetrics() {
  CKTPExclusiveLockGuard lock(*this);
  FreeFrameRegions();
  if (m_pMetrics) m_pMetrics->RefreshMetrics();
}

namespace {
std::atomic<KTPSkinFreedMemorySink> g_pfnFreedMemorySink{nullptr};
}  // namespace

void KTPSkinSetFreedMemorySink(KTPSkinFreedMemorySink pfnSink) { g_pfnFreedMemorySink.store(pfnSink); }

// The sink is read once into a local, so a concurrent change cannot turn it null between test and
// call. With a sink set, the block is handed over and not freed here; without one it must have
// come from operator new.
void KTPSkinFreeMemory(void* pMemory, std::size_t cbSize) {
  if (!pMemory) return;
  if (KTPSkinFreedMemorySink pfnSink = g_pfnFreedMemorySink.load()) {
    pfnSink(pMemory, cbSize);
    return;
  }
  ::operator delete(pMemory);
}
