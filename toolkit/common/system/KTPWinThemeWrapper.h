#pragma once
// Safe access to the visual-style and the desktop-composition libraries.
//
// Nothing links to either library: each function is looked up by name on
// first use in a function table, from the library in the system folder
// only. A missing library or function gives the operation's fixed failure
// result, and every visual-style call runs under a fault guard, so a fault
// inside the library gives that result too. One wrapper holds one open
// theme. Wrappers share two process-wide tables (one for wrappers that
// follow the library currently loaded in the process, one for the others);
// a wrapper given a private table can have its slots replaced
// (SetTableEntry), which routes its calls elsewhere - the skin framework's
// own implementations, or a test's probes. A wrapper belongs to one thread.

#include <windows.h>
#include <uxtheme.h>

struct KTPTHEMEFUNCTIONTABLE {
  static constexpr int kSlots = 53;
  FARPROC slots[kSlots];
  HMODULE hModule;
  DWORD dwComCtlVersion;  // MAKELONG(minor, major)
};

class CKTPWinThemeWrapper {
 public:
  // Slot numbers of the functions the toolkit calls.
  enum {
    kDrawThemeBackground = 0,
    kCloseThemeData = 1,
    kOpenThemeData = 4,
    kIsThemeActive = 8,
    kIsAppThemed = 9,
    kGetThemeSysColor = 19,
    kGetThemeSysBool = 20,
    kGetThemePartSize = 25,
    kGetThemeInt = 29,
    kGetThemeColor = 34,
    kGetCurrentThemeName = 40,
    kBeginBufferedPaint = 49,
    kEndBufferedPaint = 50,
    kDrawThemeTextEx = 51,
  };

  explicit CKTPWinThemeWrapper(BOOL bFollowModule = TRUE);
  virtual ~CKTPWinThemeWrapper();
  CKTPWinThemeWrapper(const CKTPWinThemeWrapper&) = delete;
  CKTPWinThemeWrapper& operator=(const CKTPWinThemeWrapper&) = delete;

  // Closes the theme held, then opens one; the theme stays null on failure.
  void OpenThemeData(HWND hWnd, LPCWSTR pszClassList);
  void CloseThemeData();
  HTHEME GetThemeHandle() const { return m_hTheme; }

  BOOL IsThemeActive();
  BOOL IsAppThemed();
  HRESULT DrawThemeBackground(HDC hDC, int iPartId, int iStateId, const RECT* pRect, const RECT* pClipRect);
  HRESULT DrawThemeTextEx(HDC hDC, int iPartId, int iStateId, LPCWSTR pszText, int cchText, DWORD dwFlags, LPRECT pRect,
                          const DTTOPTS* pOptions);
  HRESULT GetThemeColor(int iPartId, int iStateId, int iPropId, COLORREF* pColor);
  HRESULT GetThemePartSize(HDC hDC, int iPartId, int iStateId, LPCRECT prc, THEMESIZE eSize, SIZE* psz);
  HRESULT GetThemeInt(int iPartId, int iStateId, int iPropId, int* piVal);
  BOOL GetThemeSysBool(int iBoolId);
  COLORREF GetThemeSysColor(int iColorId);
  HRESULT GetCurrentThemeName(LPWSTR pszThemeFileName, int cchMaxNameChars, LPWSTR pszColorBuff, int cchMaxColorChars,
                              LPWSTR pszSizeBuff, int cchMaxSizeChars);
  HPAINTBUFFER BeginBufferedPaint(HDC hdcTarget, const RECT* prcTarget, BP_BUFFERFORMAT dwFormat,
                                  BP_PAINTPARAMS* pPaintParams, HDC* phdc);
  void EndBufferedPaint(HPAINTBUFFER hBufferedPaint, BOOL fUpdateTarget);

  // IsAppThemed and a theme is held.
  BOOL IsAppThemeReady();
  // IsThemeActive, IsAppThemed and common controls 6 or later.
  BOOL IsThemingEnabled();

  HRESULT DwmDefWindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* plResult);
  HRESULT DwmExtendFrameIntoClientArea(HWND hWnd, int cxLeft, int cxRight, int cyTop, int cyBottom);
  BOOL IsCompositionEnabled();

  // Gives this wrapper a table of its own (with the library loaded into it).
  void CreatePrivateTable();
  // Stores a function in a slot of the table this wrapper uses; such a slot
  // is never re-bound by name.
  void SetTableEntry(int nSlot, FARPROC pfn);

 private:
  KTPTHEMEFUNCTIONTABLE* GetTable() const;
  FARPROC Bind(int nSlot, const char* pszName);
  void FollowModule();

  HTHEME m_hTheme = nullptr;
  BOOL m_bFollowModule;
  KTPTHEMEFUNCTIONTABLE* m_pPrivateTable = nullptr;
};
