#include "toolkit/skin/redirect/KTPSkinThemeHooks.h"

#include <cstring>
#include <map>

#include "toolkit/common/core/KTPBarrier.h"
#include "toolkit/common/core/KTPEpoch.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/manager/KTPSkinSchemaIds.h"
#include "toolkit/skin/redirect/KTPSkinHookSupport.h"
#include "toolkit/skin/redirect/KTPSkinManagerApiHook.h"

namespace {

using Function = CKTPSkinManagerLegacyApiFunction;

constexpr int kHookOpenThemeData = 101;
constexpr int kHookDrawThemeBackground = 102;
constexpr int kHookCloseThemeData = 103;
constexpr int kHookGetThemeColor = 104;
constexpr int kHookGetThemeInt = 105;
constexpr int kHookIsAppThemed = 106;
constexpr int kHookIsThemeActive = 107;
constexpr int kHookGetCurrentThemeName = 108;
constexpr int kHookGetThemeSysBool = 109;
constexpr int kHookGetThemeSysColor = 110;
constexpr int kHookGetThemePartSize = 111;

// The record's reference on a schema, given up once no reader that found
// the handle can still be using it.
void ReleaseHandleSchema(void* pSchema) { static_cast<CKTPSkinManagerSchema*>(pSchema)->InternalRelease(); }

// Every theme handle the skin gave out and that is not closed yet: the
// class, how many opens of it are outstanding, and one reference on its
// schema for them all. A control keeps its handle across a skin change (to
// close it on WM_THEMECHANGED, or to paint once more with it); the schema a
// load replaced lives on until then, so that the handle still finds its own
// skin and never reaches the system's library, which would read the class
// as one of its own. The lock is a leaf: nothing else is taken under it,
// and a schema is released after it is let go.
class COpenThemeHandles {
 public:
  // Never destroyed: a replacement may still run while the process exits.
  static COpenThemeHandles& Get() {
    static COpenThemeHandles* const pHandles = new COpenThemeHandles;
    return *pHandles;
  }

  // pClass came from the active schema inside the caller's read section,
  // so its schema is alive to take a reference.
  void Opened(CKTPSkinManagerClass* pClass) {
    CKTPSkinManagerSchema* pSchema = pClass->GetSchema();
    if (!pSchema) return;
    CExclusive lock(m_lock);
    auto [it, bInserted] = m_handles.try_emplace(pClass, Entry{pSchema, 0});
    if (bInserted) pSchema->InternalAddRef();
    ++it->second.nOpen;
  }

  // FALSE when hTheme is no open skin handle. The last close lets the
  // schema go once no read section that may have found it is open.
  BOOL Closed(HTHEME hTheme) {
    CKTPSkinManagerSchema* pRelease = nullptr;
    {
      CExclusive lock(m_lock);
      auto it = m_handles.find(hTheme);
      if (it == m_handles.end()) return FALSE;
      if (--it->second.nOpen == 0) {
        pRelease = it->second.pSchema;
        m_handles.erase(it);
      }
    }
    if (pRelease) KTPEpochRetire(&ReleaseHandleSchema, pRelease);
    return TRUE;
  }

  // The schema of an open skin handle, null for any other handle; valid
  // until the caller's read section ends.
  CKTPSkinManagerSchema* Find(HTHEME hTheme) {
    ::AcquireSRWLockShared(&m_lock);
    auto it = m_handles.find(hTheme);
    CKTPSkinManagerSchema* pSchema = it == m_handles.end() ? nullptr : it->second.pSchema;
    ::ReleaseSRWLockShared(&m_lock);
    return pSchema;
  }

  int Count() {
    ::AcquireSRWLockShared(&m_lock);
    const int nCount = static_cast<int>(m_handles.size());
    ::ReleaseSRWLockShared(&m_lock);
    return nCount;
  }

 private:
  struct Entry {
    CKTPSkinManagerSchema* pSchema;
    LONG nOpen;
  };
  class CExclusive {
   public:
    explicit CExclusive(SRWLOCK& lock) : m_lock(lock) { ::AcquireSRWLockExclusive(&m_lock); }
    ~CExclusive() { ::ReleaseSRWLockExclusive(&m_lock); }
    CExclusive(const CExclusive&) = delete;
    CExclusive& operator=(const CExclusive&) = delete;

   private:
    SRWLOCK& m_lock;
  };

  SRWLOCK m_lock = SRWLOCK_INIT;
  std::map<const void*, Entry> m_handles;
};

// A theme handle that is a skin class: the class, and whether its skin
// answers (otherwise the system does, with the class's own system theme
// handle). Valid until the scope that found it ends.
struct SkinHandle {
  CKTPSkinManagerClass* pClass = nullptr;
  BOOL bAnswers = FALSE;
};

// An open handle the skin gave out is a skin class whatever skin is active
// now and whether or not the redirection is still installed: its own skin
// answers (the active one while enabled, or one a load replaced) as long as
// the manager that loaded it is the current one. Otherwise, when bActive
// (the replacement's redirection is in place), a class of the active schema
// is one, answering while the skin is enabled. Any other handle is none.
SkinHandle FindSkinHandle(const CKTPSkinReadScope& scope, HTHEME hTheme, BOOL bActive) {
  SkinHandle handle;
  if (!hTheme) return handle;
  CKTPSkinManager* pManager = scope.Manager();
  if (CKTPSkinManagerSchema* pSchema = COpenThemeHandles::Get().Find(hTheme)) {
    handle.pClass = reinterpret_cast<CKTPSkinManagerClass*>(hTheme);
    if (pManager && pSchema->GetSkinManager() == pManager)
      handle.bAnswers = pSchema == scope.Schema() ? pManager->IsEnabled() : TRUE;
    return handle;
  }
  if (bActive && pManager) {
    handle.pClass = pManager->GetSkinClassFromHandle(hTheme);
    handle.bAnswers = handle.pClass && pManager->IsEnabled();
  }
  return handle;
}

// The [SysMetrics] colour of a visual-style colour id in the class's own
// skin; "no colour" for ids outside the skin's colours.
COLORREF SkinSysColor(CKTPSkinManagerClass* pClass, int iColorId) {
  if (iColorId < kKTPSkinFirstThemeSysColor || iColorId > kKTPSkinLastThemeSysColor) return kKTPSkinNoColor;
  CKTPSkinManagerMetrics* pMetrics = pClass->GetSchema()->GetMetrics();
  if (!pMetrics) return kKTPSkinNoColor;
  CKTPSharedLockGuard metricsGuard(*pMetrics);
  return pMetrics->m_clrTheme[iColorId - kKTPSkinFirstThemeSysColor];
}

// The boolean of [SysMetrics] in the class's own skin; FALSE when absent.
BOOL SkinSysBool(CKTPSkinManagerClass* pClass, int iBoolId) {
  BOOL bValue = FALSE;
  if (pClass->GetSchema()->GetBoolProperty(kKTPSkinClassSysMetrics, 0, 0, iBoolId, bValue) != S_OK) return FALSE;
  return bValue;
}

// Limits drawing to a clip rectangle and gives the device context its own
// clip region back afterwards (or none, when it had none).
class CClipToRect {
 public:
  CClipToRect(HDC hDC, const RECT& rcClip) : m_hDC(hDC) {
    m_hSaved = ::CreateRectRgn(0, 0, 0, 0);
    if (!m_hSaved) return;
    const int nSaved = ::GetClipRgn(hDC, m_hSaved);
    if (nSaved < 0) {
      ::DeleteObject(m_hSaved);
      m_hSaved = nullptr;
      return;
    }
    if (nSaved == 0) {
      ::DeleteObject(m_hSaved);
      m_hSaved = nullptr;
      m_bHadNone = TRUE;
    }
    ::IntersectClipRect(hDC, rcClip.left, rcClip.top, rcClip.right, rcClip.bottom);
    m_bClipped = TRUE;
  }
  ~CClipToRect() {
    if (!m_bClipped) return;
    if (m_bHadNone) {
      ::ExtSelectClipRgn(m_hDC, nullptr, RGN_COPY);
    } else {
      ::ExtSelectClipRgn(m_hDC, m_hSaved, RGN_COPY);
      ::DeleteObject(m_hSaved);
    }
  }
  CClipToRect(const CClipToRect&) = delete;
  CClipToRect& operator=(const CClipToRect&) = delete;
  // FALSE when the current clip region could not be saved: nothing is
  // clipped then, and the caller must not draw.
  BOOL IsClipped() const { return m_bClipped; }

 private:
  HDC m_hDC;
  HRGN m_hSaved = nullptr;
  BOOL m_bHadNone = FALSE;
  BOOL m_bClipped = FALSE;
};

BOOL DrawSkinBackground(CKTPSkinManagerClass* pClass, HDC hDC, int iPartId, int iStateId, const RECT* pRect,
                        const RECT* pClipRect) {
  CDC* pDC = CDC::FromHandle(hDC);
  CKTPSharedLockGuard classGuard(*pClass);
  if (pClipRect && !::EqualRect(pRect, pClipRect)) {
    CClipToRect clip(hDC, *pClipRect);
    if (!clip.IsClipped()) return FALSE;
    return pClass->DrawThemeBackground(pDC, iPartId, iStateId, pRect);
  }
  return pClass->DrawThemeBackground(pDC, iPartId, iStateId, pRect);
}

// A text copied only when it fits whole with its terminator.
void CopyIfItFits(LPWSTR lpszBuffer, int cchMax, const CString& str) {
  if (!lpszBuffer || str.GetLength() >= cchMax) return;
  std::memcpy(lpszBuffer, str.GetString(), (static_cast<size_t>(str.GetLength()) + 1) * sizeof(wchar_t));
}

// The colour-scheme name the skin's INI file name stands for.
CString ColorSchemeName(const CString& strIniFileName) {
  CString strName = strIniFileName;
  strName.MakeUpper();
  if (strName.Find(L"METALLIC") > 0) strName = L"metallic";
  if (strName.Find(L"BLUE") > 0) strName = L"normalcolor";
  if (strName.Find(L"HOMESTEAD") > 0) strName = L"homestead";
  return strName;
}

}  // namespace

static HTHEME OpenThemeDataImpl(HWND hWnd, LPCWSTR lpszClassList) {
  Function* pFunction = KTPSkinHookFunction(kHookOpenThemeData);
  if (!pFunction) return nullptr;
  if (CKTPSkinManagerLegacyApiHook::IsInstalled()) {
    CKTPSkinHookScope scope;
    if (scope.IsEnabled()) {
      // A list given as a string-resource id is read as the class library
      // reads one.
      const CString strClassList(lpszClassList);
      CKTPSkinManager* pManager = scope.Manager();
      CKTPSkinManagerClass* pClass = pManager->GetSkinClass(pManager->Lookup(hWnd), strClassList);
      // Recorded while the scope still holds the schema.
      if (pClass) COpenThemeHandles::Get().Opened(pClass);
      return reinterpret_cast<HTHEME>(pClass);
    }
  }
  return pFunction->System<HTHEME(WINAPI*)(HWND, LPCWSTR)>()(hWnd, lpszClassList);
}

static HRESULT CloseThemeDataImpl(HTHEME hTheme) {
  Function* pFunction = KTPSkinHookFunction(kHookCloseThemeData);
  if (!pFunction) return E_FAIL;
  // A handle the skin gave out closes here, under any skin or none: its
  // class is the skin's to delete, never the system's to close.
  if (hTheme && COpenThemeHandles::Get().Closed(hTheme)) return S_OK;
  using Fn = HRESULT(WINAPI*)(HTHEME);
  if (CKTPSkinManagerLegacyApiHook::IsInstalled()) {
    CKTPSkinHookScope scope;
    const SkinHandle handle = FindSkinHandle(scope, hTheme, TRUE);
    if (handle.pClass) {
      // The class belongs to the schema: nothing to close.
      if (handle.bAnswers) return S_OK;
      return pFunction->System<Fn>()(handle.pClass->GetNativeTheme());
    }
  }
  return pFunction->System<Fn>()(hTheme);
}

static HRESULT DrawThemeBackgroundImpl(HTHEME hTheme, HDC hDC, int iPartId, int iStateId, LPCRECT pRect,
                                       LPCRECT pClipRect) {
  Function* pFunction = KTPSkinHookFunction(kHookDrawThemeBackground);
  if (!pFunction) return E_FAIL;
  using Fn = HRESULT(WINAPI*)(HTHEME, HDC, int, int, LPCRECT, LPCRECT);
  {
    // Held until the system has drawn too: the class's system theme handle
    // lives as long as the class.
    CKTPSkinHookScope scope;
    const SkinHandle handle = FindSkinHandle(scope, hTheme, CKTPSkinManagerLegacyApiHook::IsInstalled());
    if (CKTPSkinManagerClass* pClass = handle.pClass) {
      if (handle.bAnswers && hDC && pRect && KTPSkinIsDCSkinned(scope.Manager(), hDC) &&
          DrawSkinBackground(pClass, hDC, iPartId, iStateId, pRect, pClipRect))
        return S_OK;
      return pFunction->System<Fn>()(pClass->GetNativeTheme(), hDC, iPartId, iStateId, pRect, pClipRect);
    }
  }
  return pFunction->System<Fn>()(hTheme, hDC, iPartId, iStateId, pRect, pClipRect);
}

static HRESULT GetThemeColorImpl(HTHEME hTheme, int iPartId, int iStateId, int iPropId, COLORREF* pColor) {
  Function* pFunction = KTPSkinHookFunction(kHookGetThemeColor);
  if (!pFunction) return E_FAIL;
  using Fn = HRESULT(WINAPI*)(HTHEME, int, int, int, COLORREF*);
  {
    CKTPSkinHookScope scope;
    const SkinHandle handle = FindSkinHandle(scope, hTheme, KTPSkinHookIsActive(pFunction));
    if (CKTPSkinManagerClass* pClass = handle.pClass) {
      // Without somewhere to put the colour the system reports the error.
      if (handle.bAnswers && pColor) {
        COLORREF clr = kKTPSkinNoColor;
        {
          CKTPSharedLockGuard classGuard(*pClass);
          clr = pClass->GetThemeColor(iPartId, iStateId, iPropId, kKTPSkinNoColor);
        }
        if (clr != kKTPSkinNoColor) {
          *pColor = clr;
          return S_OK;
        }
      }
      return pFunction->System<Fn>()(pClass->GetNativeTheme(), iPartId, iStateId, iPropId, pColor);
    }
  }
  return pFunction->System<Fn>()(hTheme, iPartId, iStateId, iPropId, pColor);
}

static HRESULT GetThemeIntImpl(HTHEME hTheme, int iPartId, int iStateId, int iPropId, int* pnValue) {
  Function* pFunction = KTPSkinHookFunction(kHookGetThemeInt);
  if (!pFunction) return E_FAIL;
  using Fn = HRESULT(WINAPI*)(HTHEME, int, int, int, int*);
  {
    CKTPSkinHookScope scope;
    const SkinHandle handle = FindSkinHandle(scope, hTheme, KTPSkinHookIsActive(pFunction));
    if (CKTPSkinManagerClass* pClass = handle.pClass) {
      if (handle.bAnswers) {
        CKTPSharedLockGuard classGuard(*pClass);
        if (CKTPSkinManagerSchemaProperty* pProperty =
                pClass->GetProperty(ktpSkinPropInt, iPartId, iStateId, iPropId)) {
          if (pnValue) *pnValue = pProperty->m_nValue;
          return S_OK;
        }
      }
      return pFunction->System<Fn>()(pClass->GetNativeTheme(), iPartId, iStateId, iPropId, pnValue);
    }
  }
  return pFunction->System<Fn>()(hTheme, iPartId, iStateId, iPropId, pnValue);
}

static HRESULT GetThemePartSizeImpl(HTHEME hTheme, HDC hDC, int iPartId, int iStateId, LPCRECT pRect, THEMESIZE eSize,
                                    SIZE* pSize) {
  Function* pFunction = KTPSkinHookFunction(kHookGetThemePartSize);
  if (!pFunction) return E_FAIL;
  using Fn = HRESULT(WINAPI*)(HTHEME, HDC, int, int, LPCRECT, THEMESIZE, SIZE*);
  {
    CKTPSkinHookScope scope;
    const SkinHandle handle = FindSkinHandle(scope, hTheme, KTPSkinHookIsActive(pFunction));
    if (CKTPSkinManagerClass* pClass = handle.pClass) {
      // The skin knows true and drawn sizes; a minimum size it would leave
      // unset, so the system answers that.
      if (handle.bAnswers && pSize && (eSize == TS_TRUE || eSize == TS_DRAW) &&
          KTPSkinIsDCSkinned(scope.Manager(), hDC)) {
        SIZE size{};
        BOOL bFound = FALSE;
        {
          CKTPSharedLockGuard classGuard(*pClass);
          bFound = pClass->GetThemePartSize(iPartId, iStateId, pRect, eSize, &size);
        }
        if (bFound) {
          *pSize = KTPDpiHelper()->ScaleSize(size, 96);
          return S_OK;
        }
      }
      return pFunction->System<Fn>()(pClass->GetNativeTheme(), hDC, iPartId, iStateId, pRect, eSize, pSize);
    }
  }
  return pFunction->System<Fn>()(hTheme, hDC, iPartId, iStateId, pRect, eSize, pSize);
}

static BOOL GetThemeSysBoolImpl(HTHEME hTheme, int iBoolId) {
  if (!hTheme) return FALSE;
  Function* pFunction = KTPSkinHookFunction(kHookGetThemeSysBool);
  if (!pFunction) return FALSE;
  using Fn = BOOL(WINAPI*)(HTHEME, int);
  {
    CKTPSkinHookScope scope;
    const SkinHandle handle = FindSkinHandle(scope, hTheme, KTPSkinHookIsActive(pFunction));
    if (CKTPSkinManagerClass* pClass = handle.pClass) {
      if (handle.bAnswers) return SkinSysBool(pClass, iBoolId);
      return pFunction->System<Fn>()(pClass->GetNativeTheme(), iBoolId);
    }
  }
  return pFunction->System<Fn>()(hTheme, iBoolId);
}

static COLORREF GetThemeSysColorImpl(HTHEME hTheme, int iColorId) {
  Function* pFunction = KTPSkinHookFunction(kHookGetThemeSysColor);
  if (!pFunction) return 0;
  using Fn = COLORREF(WINAPI*)(HTHEME, int);
  {
    CKTPSkinHookScope scope;
    const SkinHandle handle = FindSkinHandle(scope, hTheme, KTPSkinHookIsActive(pFunction));
    if (CKTPSkinManagerClass* pClass = handle.pClass) {
      // Ids outside the skin's colours would come back as "no colour":
      // the system answers those.
      if (handle.bAnswers) {
        const COLORREF clr = SkinSysColor(pClass, iColorId);
        if (clr != kKTPSkinNoColor) return clr;
      }
      return pFunction->System<Fn>()(pClass->GetNativeTheme(), iColorId);
    }
  }
  return pFunction->System<Fn>()(hTheme, iColorId);
}

static BOOL IsAppThemedImpl() {
  Function* pFunction = KTPSkinHookFunction(kHookIsAppThemed);
  if (!pFunction) return FALSE;
  if (KTPSkinHookIsActive(pFunction)) {
    CKTPSkinHookScope scope;
    if (scope.IsEnabled()) return scope.Manager()->IsEnabled();
  }
  return pFunction->System<BOOL(WINAPI*)()>()();
}

static BOOL IsThemeActiveImpl() {
  Function* pFunction = KTPSkinHookFunction(kHookIsThemeActive);
  if (!pFunction) return FALSE;
  if (KTPSkinHookIsActive(pFunction)) {
    CKTPSkinHookScope scope;
    if (scope.IsEnabled()) return scope.Manager()->IsEnabled();
  }
  return pFunction->System<BOOL(WINAPI*)()>()();
}

static HRESULT GetCurrentThemeNameImpl(LPWSTR lpszThemeFileName, int cchMaxNameChars, LPWSTR lpszColorBuff,
                                       int cchMaxColorChars, LPWSTR lpszSizeBuff, int cchMaxSizeChars) {
  Function* pFunction = KTPSkinHookFunction(kHookGetCurrentThemeName);
  if (!pFunction) return E_FAIL;
  if (KTPSkinHookIsActive(pFunction)) {
    CKTPSkinHookScope scope;
    if (scope.IsEnabled()) {
      CKTPSkinManagerResourceFile* pFile = scope.Manager()->GetResourceFile();
      if (!pFile) return E_FAIL;
      CKTPSharedLockGuard fileGuard(*pFile);
      CopyIfItFits(lpszThemeFileName, cchMaxNameChars, pFile->GetResourcePath());
      CopyIfItFits(lpszColorBuff, cchMaxColorChars, ColorSchemeName(pFile->GetIniFileName()));
      // The skin has no sizes: the size buffer is never written.
      return S_OK;
    }
  }
  return pFunction->System<HRESULT(WINAPI*)(LPWSTR, int, LPWSTR, int, LPWSTR, int)>()(
      lpszThemeFileName, cchMaxNameChars, lpszColorBuff, cchMaxColorChars, lpszSizeBuff, cchMaxSizeChars);
}

// The exported replacements: nothing the skin raises reaches the caller,
// who gets the failure value of the system function instead.

HTHEME WINAPI KTPSkinOpenThemeDataHook(HWND hWnd, LPCWSTR lpszClassList) {
  return KTPBarrier("OpenThemeData", ktpBarrierRedirected, nullptr,
                    [&] { return OpenThemeDataImpl(hWnd, lpszClassList); });
}

HRESULT WINAPI KTPSkinCloseThemeDataHook(HTHEME hTheme) {
  return KTPBarrier("CloseThemeData", ktpBarrierRedirected, E_FAIL, [&] { return CloseThemeDataImpl(hTheme); });
}

HRESULT WINAPI KTPSkinDrawThemeBackgroundHook(HTHEME hTheme, HDC hDC, int iPartId, int iStateId, LPCRECT pRect,
                                              LPCRECT pClipRect) {
  return KTPBarrier("DrawThemeBackground", ktpBarrierRedirected, E_FAIL,
                    [&] { return DrawThemeBackgroundImpl(hTheme, hDC, iPartId, iStateId, pRect, pClipRect); });
}

HRESULT WINAPI KTPSkinGetThemeColorHook(HTHEME hTheme, int iPartId, int iStateId, int iPropId, COLORREF* pColor) {
  return KTPBarrier("GetThemeColor", ktpBarrierRedirected, E_FAIL,
                    [&] { return GetThemeColorImpl(hTheme, iPartId, iStateId, iPropId, pColor); });
}

HRESULT WINAPI KTPSkinGetThemeIntHook(HTHEME hTheme, int iPartId, int iStateId, int iPropId, int* pnValue) {
  return KTPBarrier("GetThemeInt", ktpBarrierRedirected, E_FAIL,
                    [&] { return GetThemeIntImpl(hTheme, iPartId, iStateId, iPropId, pnValue); });
}

HRESULT WINAPI KTPSkinGetThemePartSizeHook(HTHEME hTheme, HDC hDC, int iPartId, int iStateId, LPCRECT pRect,
                                           THEMESIZE eSize, SIZE* pSize) {
  return KTPBarrier("GetThemePartSize", ktpBarrierRedirected, E_FAIL,
                    [&] { return GetThemePartSizeImpl(hTheme, hDC, iPartId, iStateId, pRect, eSize, pSize); });
}

BOOL WINAPI KTPSkinGetThemeSysBoolHook(HTHEME hTheme, int iBoolId) {
  return KTPBarrier("GetThemeSysBool", ktpBarrierRedirected, FALSE,
                    [&] { return GetThemeSysBoolImpl(hTheme, iBoolId); });
}

COLORREF WINAPI KTPSkinGetThemeSysColorHook(HTHEME hTheme, int iColorId) {
  return KTPBarrier("GetThemeSysColor", ktpBarrierRedirected, 0,
                    [&] { return GetThemeSysColorImpl(hTheme, iColorId); });
}

BOOL WINAPI KTPSkinIsAppThemedHook() {
  return KTPBarrier("IsAppThemed", ktpBarrierRedirected, FALSE, [&] { return IsAppThemedImpl(); });
}

BOOL WINAPI KTPSkinIsThemeActiveHook() {
  return KTPBarrier("IsThemeActive", ktpBarrierRedirected, FALSE, [&] { return IsThemeActiveImpl(); });
}

HRESULT WINAPI KTPSkinGetCurrentThemeNameHook(LPWSTR lpszThemeFileName, int cchMaxNameChars, LPWSTR lpszColorBuff,
                                              int cchMaxColorChars, LPWSTR lpszSizeBuff, int cchMaxSizeChars) {
  return KTPBarrier("GetCurrentThemeName", ktpBarrierRedirected, E_FAIL, [&] {
    return GetCurrentThemeNameImpl(lpszThemeFileName, cchMaxNameChars, lpszColorBuff, cchMaxColorChars, lpszSizeBuff,
                                   cchMaxSizeChars);
  });
}

int KTPSkinOpenThemeHandleCount() { return COpenThemeHandles::Get().Count(); }
