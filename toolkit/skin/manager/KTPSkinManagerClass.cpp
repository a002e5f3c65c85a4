/*
 * Resolves skin properties for one class and hands out their values by type. A typed getter passes
 * its type tag to GetProperty, which tries the class's cache, asks the schema when the key is not
 * there, and remembers a match or a miss; the getter then reads the field for that type or returns
 * the caller's default. Each object also holds a system theme handle for the same class name,
 * opened on construction and closed on destruction.
 */
#include "toolkit/skin/manager/KTPSkinManagerClass.h"

#include "toolkit/common/system/KTPSystemLibrary.h"
#include "toolkit/skin/images/KTPSkinImage.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/manager/KTPSkinManagerSchema.h"

namespace {

// The system's own theme functions, bound by name so that they are the
// system's entry points and never the skin's redirected ones. uxtheme stays
// loaded for the life of the process once bound.
struct NativeThemeApi {
  using OpenFn = HTHEME(WINAPI*)(HWND, LPCWSTR);
  using CloseFn = HRESULT(WINAPI*)(HTHEME);
  OpenFn pfnOpen = nullptr;
  CloseFn pfnClose = nullptr;

  NativeThemeApi() {
    // Both pointers stay null if the library fails to load, so callers must test them before use.
    if (HMODULE hModule = KTPLoadSystemLibrary(L"uxtheme.dll")) {
      pfnOpen = reinterpret_cast<OpenFn>(::GetProcAddress(hModule, "OpenThemeData"));
      pfnClose = reinterpret_cast<CloseFn>(::GetProcAddress(hModule, "CloseThemeData"));
    }
  }
  static const NativeThemeApi& Get() {
    static const NativeThemeApi api;
    return api;
  }
};

UINT CacheKey(int iPartId, int iStateId, int iPropId) {
  // Packs the three ids into one map key: part 1, state 2, property 3 gives 3 + 0x4000 + 0x200000
  // = 0x204003. The unsigned casts make a negative id wrap instead of overflowing.
  return static_cast<UINT>(iPropId) + static_cast<UINT>(iPartId) * 0x4000u + static_cast<UINT>(iStateId) * 0x100000u;
}

}  // namespace

CKTPSkinManagerClass::CKTPSkinManagerClass(CKTPSkinManagerSchema* pSchema, const CString& strClass, int nClassCode)
    : m_pSchema(pSchema), m_strClass(strClass), m_nClassCode(nClassCode) {
  CKTPExclusiveLockGuard lock(*this);
  // The skin's images are shared by all its classes.
  m_pImages = pSchema ? pSchema->GetImages() : nullptr;
  m_mapCachedProperties.InitHashTable(199, FALSE);
  const NativeThemeApi& api = NativeThemeApi::Get();
  // Opened only when it can also be closed, which lets the destructor call pfnClose without
  // testing it. The handle stays null if the system has no theme data for the class.
  if (api.pfnOpen && api.pfnClose) m_hNativeTheme = api.pfnOpen(nullptr, m_strClass);
}

CKTPSkinManagerClass::~CKTPSkinManagerClass() {
  if (m_hNativeTheme) NativeThemeApi::Get().pfnClose(m_hNativeTheme);
}

CKTPSkinManagerSchemaProperty* CKTPSkinManagerClass::GetProperty(int nType, int iPartId, int iStateId, int iPropId) {
  CKTPExclusiveLockGuard lock(*this);
  const UINT nKey = CacheKey(iPartId, iStateId, iPropId);
  CKTPSkinManagerSchemaProperty* pProperty = nullptr;
  // A hit may hold null, the mark of a remembered miss, so the result of Lookup is tested and not
  // the pointer.
  if (m_mapCachedProperties.Lookup(nKey, pProperty)) return pProperty;

  pProperty = m_pSchema->GetProperty(m_nClassCode, iPartId, iStateId, iPropId);
  if (!pProperty) {
    m_mapCachedProperties[nKey] = nullptr;  // remembered miss
    return nullptr;
  }
  // A mismatch is not cached as a miss, so a later request for the property's real type can still
  // find it.
  if (pProperty->m_nType != nType) return nullptr;
  m_mapCachedProperties[nKey] = pProperty;
  return pProperty;
}

CString CKTPSkinManagerClass::GetThemeString(int iPartId, int iStateId, int iPropId, LPCWSTR lpszDefault) {
  CKTPSkinManagerSchemaProperty* pProperty = GetProperty(ktpSkinPropString, iPartId, iStateId, iPropId);
  // A null default yields an empty string.
  return pProperty ? pProperty->m_strValue : CString(lpszDefault);
}

int CKTPSkinManagerClass::GetThemeInt(int iPartId, int iStateId, int iPropId, int nDefault) {
  CKTPSkinManagerSchemaProperty* pProperty = GetProperty(ktpSkinPropInt, iPartId, iStateId, iPropId);
  return pProperty ? pProperty->m_nValue : nDefault;
}

BOOL CKTPSkinManagerClass::GetThemeBool(int iPartId, int iStateId, int iPropId, BOOL bDefault) {
  CKTPSkinManagerSchemaProperty* pProperty = GetProperty(ktpSkinPropBool, iPartId, iStateId, iPropId);
  return pProperty ? pProperty->m_nValue : bDefault;
}

COLORREF CKTPSkinManagerClass::GetThemeColor(int iPartId, int iStateId, int iPropId, COLORREF clrDefault) {
  CKTPSkinManagerSchemaProperty* pProperty = GetProperty(ktpSkinPropColor, iPartId, iStateId, iPropId);
  if (!pProperty) return clrDefault;
  // The filter works on a local copy, so the stored colour stays unfiltered and repeated calls do
  // not filter it twice.
  COLORREF clr = pProperty->m_clrValue;
  if (CKTPSkinManager* pManager = m_pSchema->GetSkinManager()) pManager->ApplyColorFilter(clr);
  return clr;
}

CRect CKTPSkinManagerClass::GetThemeRect(int iPartId, int iStateId, int iPropId, int nDefaultLeft, int nDefaultTop,
                                         int nDefaultRight, int nDefaultBottom) {
  CKTPSkinManagerSchemaProperty* pProperty = GetProperty(ktpSkinPropRect, iPartId, iStateId, iPropId);
  return pProperty ? CRect(pProperty->m_rcValue) : CRect(nDefaultLeft, nDefaultTop, nDefaultRight, nDefaultBottom);
}

int CKTPSkinManagerClass::GetThemeEnumValue(int iPartId, int iStateId, int iPropId, int nDefault) {
  CKTPSkinManagerSchemaProperty* pProperty = GetProperty(ktpSkinPropEnum, iPartId, iStateId, iPropId);
  // Enum values share m_nValue with integers and booleans; the type tag passed to GetProperty
  // tells them apart.
  return pProperty ? pProperty->m_nValue : nDefault;
}
