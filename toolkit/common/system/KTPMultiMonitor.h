#pragma once
// The monitor functions, bound by name: the screen and work area of the
// monitor that holds a point, a window or a rectangle, falling back to the
// primary screen (or the primary work area) when no monitor is found or the
// functions are missing. KTPMultiMonitor() is a toolkit singleton.

#include <windows.h>

#include <vector>

#include "platform/platform.h"
#include "toolkit/common/system/KTPModuleHandle.h"

class CKTPMultiMonitor {
 public:
  CKTPMultiMonitor();
  virtual ~CKTPMultiMonitor() = default;

  CRect GetScreenArea(POINT pt);
  CRect GetScreenArea(HWND hWnd);
  CRect GetScreenArea(LPCRECT lpRect);
  CRect GetWorkArea(POINT pt);
  CRect GetWorkArea(HWND hWnd);
  CRect GetWorkArea(LPCRECT lpRect);
  CRect GetWorkArea(const CWnd* pWnd);
  CRect GetWorkAreaAtCursor();
  // The current display mode of the window's monitor; FALSE when unknown.
  BOOL GetDisplaySettings(HWND hWnd, DEVMODEW* pMode);

  // A monitor as the seam below describes it.
  struct CMonitorArea {
    CRect rcMonitor;
    CRect rcWork;
  };
  // Test seam: answers the areas from this list (the first is primary)
  // instead of the system's monitors; null restores the system. Points and
  // rectangles off every monitor go to the nearest one, as the system does.
  void SetMonitorsOverride(const std::vector<CMonitorArea>* pMonitors) { m_pOverride = pMonitors; }

 private:
  CRect Area(HMONITOR hMonitor, bool bWork);
  CRect OverrideArea(const RECT& rc, bool bWork) const;

  const std::vector<CMonitorArea>* m_pOverride = nullptr;

  CKTPModuleHandle m_user32;
  HMONITOR(WINAPI* m_pfnMonitorFromWindow)(HWND, DWORD) = nullptr;
  HMONITOR(WINAPI* m_pfnMonitorFromRect)(LPCRECT, DWORD) = nullptr;
  HMONITOR(WINAPI* m_pfnMonitorFromPoint)(POINT, DWORD) = nullptr;
  BOOL(WINAPI* m_pfnGetMonitorInfo)(HMONITOR, LPMONITORINFO) = nullptr;
  BOOL(WINAPI* m_pfnEnumDisplaySettingsEx)(LPCWSTR, DWORD, DEVMODEW*, DWORD) = nullptr;
};

CKTPMultiMonitor* KTPMultiMonitor();
