/*
 * Calls the visual-style and desktop-composition functions through addresses looked up on first
 * use, so that a missing function yields a failure value. A wrapper holds one theme handle and
 * works on a function table: its private one if made, else one of two shared by the process. Bind
 * fills a table slot, and Guarded makes the theme call. FollowModule empties a table whose library
 * has moved, so it runs before a theme is opened. The composition functions have a table of their
 * own and are called directly.
 */
#include "toolkit/common/system/KTPWinThemeWrapper.h"

#include <dwmapi.h>

#include <cstring>

#include "toolkit/common/system/KTPFaultGuard.h"
#include "toolkit/common/system/KTPSystemLibrary.h"
#include "toolkit/common/system/KTPSystemVersion.h"

namespace {

void InitTable(KTPTHEMEFUNCTIONTABLE& table) {
  std::memset(&table, 0, sizeof(table));
  table.dwComCtlVersion = CKTPSystemVersion::GetComCtlVersion();
  table.hModule = KTPLoadSystemLibrary(L"UXTHEME.DLL");
}

// Both tables are made on the first call, whichever is asked for. They are kept apart because
// FollowModule may change the module and clear the slots of the following one, while the fixed one
// keeps its module.
KTPTHEMEFUNCTIONTABLE* SharedTable(BOOL bFollowModule) {
  static KTPTHEMEFUNCTIONTABLE following = [] {
    KTPTHEMEFUNCTIONTABLE t;
    InitTable(t);
    return t;
  }();
  static KTPTHEMEFUNCTIONTABLE fixed = [] {
    KTPTHEMEFUNCTIONTABLE t;
    InitTable(t);
    return t;
  }();
  return bFollowModule ? &following : &fixed;
}

struct DwmTable {
  HMODULE hModule = KTPLoadSystemLibrary(L"dwmapi.dll");
  FARPROC pfnDefWindowProc = nullptr;
  FARPROC pfnIsCompositionEnabled = nullptr;
  FARPROC pfnExtendFrameIntoClientArea = nullptr;

  template <class Fn>
  Fn Bind(FARPROC& slot, const char* pszName) {
    // A function that was not found leaves the slot null and is looked up again next time.
    if (hModule && !slot) slot = ::GetProcAddress(hModule, pszName);
    return reinterpret_cast<Fn>(slot);
  }
};

DwmTable& Dwm() {
  static DwmTable table;
  return table;
}

// Calls fn under the fault guard; the failure result when the function is
// missing or faults.
template <class R, class Fn>
R Guarded(FARPROC pfn, R failure, Fn call) {
  if (!pfn) return failure;
  R result = failure;
  auto step = [&] { result = call(); };
  if (!KTPGuardedInvoke(step)) return failure;
  return result;
}

// Nothing checks F against the real function, so each caller must spell out the exact signature,
// WINAPI included.
template <class F>
F As(FARPROC p) {
  return reinterpret_cast<F>(p);
}

}  // namespace

CKTPWinThemeWrapper::CKTPWinThemeWrapper(BOOL bFollowModule) : m_bFollowModule(bFollowModule) {}

CKTPWinThemeWrapper::~CKTPWinThemeWrapper() {
  // The close comes first because it may bind through the private table.
  CloseThemeData();
  delete m_pPrivateTable;
}

KTPTHEMEFUNCTIONTABLE* CKTPWinThemeWrapper::GetTable() const {
  return m_pPrivateTable ? m_pPrivateTable : SharedTable(m_bFollowModule);
}

FARPROC CKTPWinThemeWrapper::Bind(int nSlot, const char* pszName) {
  KTPTHEMEFUNCTIONTABLE* pTable = GetTable();
  // An entry already present wins over the library, which is how SetTableEntry's replacements take
  // effect, even with no module loaded.
  if (pTable->hModule && !pTable->slots[nSlot]) pTable->slots[nSlot] = ::GetProcAddress(pTable->hModule, pszName);
  return pTable->slots[nSlot];
}

void CKTPWinThemeWrapper::FollowModule() {
  if (!m_bFollowModule) return;
  KTPTHEMEFUNCTIONTABLE* pTable = GetTable();
  // GetModuleHandleW takes no reference. A null result is stored like any other, and Bind then
  // finds nothing until a later call sees the library again.
  HMODULE hCurrent = ::GetModuleHandleW(L"UXTHEME.DLL");
  if (hCurrent == pTable->hModule) return;
  // The library was unloaded (and maybe loaded again elsewhere): every
  // address bound so far is stale.
  pTable->hModule = hCurrent;
  std::memset(pTable->slots, 0, sizeof(pTable->slots));
}

void CKTPWinThemeWrapper::OpenThemeData(HWND hWnd, LPCWSTR pszClassList) {
  // The old handle is closed before FollowModule can clear the table, so the close still uses the
  // addresses bound so far.
  CloseThemeData();
  FollowModule();
  m_hTheme = Guarded<HTHEME>(Bind(kOpenThemeData, "OpenThemeData"), nullptr, [&] {
    return As<HTHEME(WINAPI*)(HWND, LPCWSTR)>(GetTable()->slots[kOpenThemeData])(hWnd, pszClassList);
  });
}

void CKTPWinThemeWrapper::CloseThemeData() {
  if (m_hTheme) {
    HTHEME hTheme = m_hTheme;
    Guarded<HRESULT>(Bind(kCloseThemeData, "CloseThemeData"), E_FAIL,
                     [&] { return As<HRESULT(WINAPI*)(HTHEME)>(GetTable()->slots[kCloseThemeData])(hTheme); });
  }
  // Cleared even when the close failed or faulted, so that a handle is not closed twice.
  m_hTheme = nullptr;
}

BOOL CKTPWinThemeWrapper::IsThemeActive() {
  // With a theme open the table is left as it is, so this call does not clear the addresses used
  // with that handle.
  if (!m_hTheme) FollowModule();
  FARPROC pfn = Bind(kIsThemeActive, "IsThemeActive");
  return Guarded<BOOL>(pfn, FALSE, [&] { return As<BOOL(WINAPI*)()>(pfn)(); });
}

BOOL CKTPWinThemeWrapper::IsAppThemed() {
  FARPROC pfn = Bind(kIsAppThemed, "IsAppThemed");
  return Guarded<BOOL>(pfn, FALSE, [&] { return As<BOOL(WINAPI*)()>(pfn)(); });
}

HRESULT CKTPWinThemeWrapper::DrawThemeBackground(HDC hDC, int iPartId, int iStateId, const RECT* pRect,
                                                 const RECT* pClipRect) {
  FARPROC pfn = Bind(kDrawThemeBackground, "DrawThemeBackground");
  // m_hTheme is passed on as it is, null included. E_FAIL covers a missing or faulting function;
  // other results are the system's own.
  return Guarded<HRESULT>(pfn, E_FAIL, [&] {
    return As<HRESULT(WINAPI*)(HTHEME, HDC, int, int, const RECT*, const RECT*)>(pfn)(m_hTheme, hDC, iPartId, iStateId,
                                                                                      pRect, pClipRect);
  });
}

HRESULT CKTPWinThemeWrapper::DrawThemeTextEx(HDC hDC, int iPartId, int iStateId, LPCWSTR pszText, int cchText,
                                             DWORD dwFlags, LPRECT pRect, const DTTOPTS* pOptions) {
  FARPROC pfn = Bind(kDrawThemeTextEx, "DrawThemeTextEx");
  return Guarded<HRESULT>(pfn, E_FAIL, [&] {
    return As<HRESULT(WINAPI*)(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, LPRECT, const DTTOPTS*)>(pfn)(
        m_hTheme, hDC, iPartId, iStateId, pszText, cchText, dwFlags, pRect, pOptions);
  });
}

HRESULT CKTPWinThemeWrapper::GetThemeColor(int iPartId, int iStateId, int iPropId, COLORREF* pColor) {
  FARPROC pfn = Bind(kGetThemeColor, "GetThemeColor");
  return Guarded<HRESULT>(pfn, E_FAIL, [&] {
    return As<HRESULT(WINAPI*)(HTHEME, int, int, int, COLORREF*)>(pfn)(m_hTheme, iPartId, iStateId, iPropId, pColor);
  });
}

HRESULT CKTPWinThemeWrapper::GetThemePartSize(HDC hDC, int iPartId, int iStateId, LPCRECT prc, THEMESIZE eSize,
                                              SIZE* psz) {
  FARPROC pfn = Bind(kGetThemePartSize, "GetThemePartSize");
  return Guarded<HRESULT>(pfn, E_FAIL, [&] {
    return As<HRESULT(WINAPI*)(HTHEME, HDC, int, int, LPCRECT, THEMESIZE, SIZE*)>(pfn)(m_hTheme, hDC, iPartId, iStateId,
                                                                                       prc, eSize, psz);
  });
}

HRESULT CKTPWinThemeWrapper::GetThemeInt(int iPartId, int iStateId, int iPropId, int* piVal) {
  FARPROC pfn = Bind(kGetThemeInt, "GetThemeInt");
  return Guarded<HRESULT>(pfn, E_FAIL, [&] {
    return As<HRESULT(WINAPI*)(HTHEME, int, int, int, int*)>(pfn)(m_hTheme, iPartId, iStateId, iPropId, piVal);
  });
}

// FALSE can mean that the setting is off or that the call could not be made.
BOOL CKTPWinThemeWrapper::GetThemeSysBool(int iBoolId) {
  FARPROC pfn = Bind(kGetThemeSysBool, "GetThemeSysBool");
  return Guarded<BOOL>(pfn, FALSE, [&] { return As<BOOL(WINAPI*)(HTHEME, int)>(pfn)(m_hTheme, iBoolId); });
}

COLORREF CKTPWinThemeWrapper::GetThemeSysColor(int iColorId) {
  FARPROC pfn = Bind(kGetThemeSysColor, "GetThemeSysColor");
  // -1 becomes 0xFFFFFFFF, whose high byte is set, so it cannot be confused with a colour made by
  // RGB().
  return Guarded<COLORREF>(pfn, static_cast<COLORREF>(-1),
                           [&] { return As<COLORREF(WINAPI*)(HTHEME, int)>(pfn)(m_hTheme, iColorId); });
}

HRESULT CKTPWinThemeWrapper::GetCurrentThemeName(LPWSTR pszThemeFileName, int cchMaxNameChars, LPWSTR pszColorBuff,
                                                 int cchMaxColorChars, LPWSTR pszSizeBuff, int cchMaxSizeChars) {
  // The name is asked of the library loaded now, whether or not this wrapper has a theme open.
  FollowModule();
  FARPROC pfn = Bind(kGetCurrentThemeName, "GetCurrentThemeName");
  return Guarded<HRESULT>(pfn, E_FAIL, [&] {
    return As<HRESULT(WINAPI*)(LPWSTR, int, LPWSTR, int, LPWSTR, int)>(pfn)(
        pszThemeFileName, cchMaxNameChars, pszColorBuff, cchMaxColorChars, pszSizeBuff, cchMaxSizeChars);
  });
}

// A buffer that is returned must go to EndBufferedPaint; null means there is none to end.
HPAINTBUFFER CKTPWinThemeWrapper::BeginBufferedPaint(HDC hdcTarget, const RECT* prcTarget, BP_BUFFERFORMAT dwFormat,
                                                     BP_PAINTPARAMS* pPaintParams, HDC* phdc) {
  FARPROC pfn = Bind(kBeginBufferedPaint, "BeginBufferedPaint");
  return Guarded<HPAINTBUFFER>(pfn, nullptr, [&] {
    return As<HPAINTBUFFER(WINAPI*)(HDC, const RECT*, BP_BUFFERFORMAT, BP_PAINTPARAMS*, HDC*)>(pfn)(
        hdcTarget, prcTarget, dwFormat, pPaintParams, phdc);
  });
}

void CKTPWinThemeWrapper::EndBufferedPaint(HPAINTBUFFER hBufferedPaint, BOOL fUpdateTarget) {
  FARPROC pfn = Bind(kEndBufferedPaint, "EndBufferedPaint");
  Guarded<HRESULT>(pfn, E_FAIL,
                   [&] { return As<HRESULT(WINAPI*)(HPAINTBUFFER, BOOL)>(pfn)(hBufferedPaint, fUpdateTarget); });
}

BOOL CKTPWinThemeWrapper::IsAppThemeReady() { return IsAppThemed() && m_hTheme != nullptr; }

BOOL CKTPWinThemeWrapper::IsThemingEnabled() {
  // The high word is the major version: 6.0 is 0x60000 and gives 6, which passes, while 5.82 is
  // 0x50052 and gives 5.
  return IsThemeActive() && IsAppThemed() && HIWORD(GetTable()->dwComCtlVersion) > 5;
}

HRESULT CKTPWinThemeWrapper::DwmDefWindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* plResult) {
  DwmTable& dwm = Dwm();
  auto pfn = dwm.Bind<BOOL(WINAPI*)(HWND, UINT, WPARAM, LPARAM, LRESULT*)>(dwm.pfnDefWindowProc, "DwmDefWindowProc");
  return pfn ? pfn(hWnd, msg, wParam, lParam, plResult) : E_FAIL;
}

HRESULT CKTPWinThemeWrapper::DwmExtendFrameIntoClientArea(HWND hWnd, int cxLeft, int cxRight, int cyTop, int cyBottom) {
  DwmTable& dwm = Dwm();
  auto pfn = dwm.Bind<HRESULT(WINAPI*)(HWND, const MARGINS*)>(dwm.pfnExtendFrameIntoClientArea,
                                                              "DwmExtendFrameIntoClientArea");
  // MARGINS runs left, right, top, bottom, unlike RECT's left, top, right, bottom.
  const MARGINS margins{cxLeft, cxRight, cyTop, cyBottom};
  return pfn ? pfn(hWnd, &margins) : E_FAIL;
}

BOOL CKTPWinThemeWrapper::IsCompositionEnabled() {
  DwmTable& dwm = Dwm();
  auto pfn = dwm.Bind<HRESULT(WINAPI*)(BOOL*)>(dwm.pfnIsCompositionEnabled, "DwmIsCompositionEnabled");
  BOOL bEnabled = FALSE;
  // A missing or failing function counts as composition off.
  return pfn && SUCCEEDED(pfn(&bEnabled)) ? bEnabled : FALSE;
}

void CKTPWinThemeWrapper::CreatePrivateTable() {
  // An earlier private table is replaced, so entries set in it are lost.
  delete m_pPrivateTable;
  m_pPrivateTable = new KTPTHEMEFUNCTIONTABLE;
  InitTable(*m_pPrivateTable);
}

void CKTPWinThemeWrapper::SetTableEntry(int nSlot, FARPROC pfn) {
  if (nSlot < 0 || nSlot >= KTPTHEMEFUNCTIONTABLE::kSlots) return;
  // Without a private table this changes the shared one, for every wrapper that uses it. A null
  // pfn makes Bind look the function up again.
  GetTable()->slots[nSlot] = pfn;
}
