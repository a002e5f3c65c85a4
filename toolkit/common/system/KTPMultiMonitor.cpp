#include "toolkit/common/system/KTPMultiMonitor.h"

#include "toolkit/common/core/KTPSingleton.h"

CKTPMultiMonitor::CKTPMultiMonitor() {
  if (!m_user32.Bind(L"User32.dll")) return;
  const bool bAll = m_user32.GetProcAddress(&m_pfnMonitorFromWindow, "MonitorFromWindow") &&
                    m_user32.GetProcAddress(&m_pfnMonitorFromRect, "MonitorFromRect") &&
                    m_user32.GetProcAddress(&m_pfnMonitorFromPoint, "MonitorFromPoint") &&
                    m_user32.GetProcAddress(&m_pfnGetMonitorInfo, "GetMonitorInfoW") &&
                    m_user32.GetProcAddress(&m_pfnEnumDisplaySettingsEx, "EnumDisplaySettingsExW");
  if (!bAll) {
    // All or nothing: a half-bound set would mix two monitors' answers.
    m_pfnMonitorFromWindow = nullptr;
    m_pfnMonitorFromRect = nullptr;
    m_pfnMonitorFromPoint = nullptr;
    m_pfnGetMonitorInfo = nullptr;
    m_pfnEnumDisplaySettingsEx = nullptr;
  }
}

CRect CKTPMultiMonitor::Area(HMONITOR hMonitor, bool bWork) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (hMonitor && m_pfnGetMonitorInfo && m_pfnGetMonitorInfo(hMonitor, &info))
    return CRect(bWork ? info.rcWork : info.rcMonitor);
  CRect rc(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
  if (bWork) ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &rc, 0);
  return rc;
}

CRect CKTPMultiMonitor::GetScreenArea(POINT pt) {
  return Area(m_pfnMonitorFromPoint ? m_pfnMonitorFromPoint(pt, MONITOR_DEFAULTTONULL) : nullptr, false);
}
CRect CKTPMultiMonitor::GetScreenArea(HWND hWnd) {
  return Area(m_pfnMonitorFromWindow ? m_pfnMonitorFromWindow(hWnd, MONITOR_DEFAULTTONULL) : nullptr, false);
}
CRect CKTPMultiMonitor::GetScreenArea(LPCRECT lpRect) {
  return Area(m_pfnMonitorFromRect ? m_pfnMonitorFromRect(lpRect, MONITOR_DEFAULTTONULL) : nullptr, false);
}
CRect CKTPMultiMonitor::GetWorkArea(POINT pt) {
  return Area(m_pfnMonitorFromPoint ? m_pfnMonitorFromPoint(pt, MONITOR_DEFAULTTONULL) : nullptr, true);
}
CRect CKTPMultiMonitor::GetWorkArea(HWND hWnd) {
  return Area(m_pfnMonitorFromWindow ? m_pfnMonitorFromWindow(hWnd, MONITOR_DEFAULTTONULL) : nullptr, true);
}
CRect CKTPMultiMonitor::GetWorkArea(LPCRECT lpRect) {
  return Area(m_pfnMonitorFromRect ? m_pfnMonitorFromRect(lpRect, MONITOR_DEFAULTTONULL) : nullptr, true);
}
CRect CKTPMultiMonitor::GetWorkArea(const CWnd* pWnd) { return GetWorkArea(pWnd ? pWnd->GetSafeHwnd() : nullptr); }
CRect CKTPMultiMonitor::GetWorkAreaAtCursor() {
  POINT pt{};
  ::GetCursorPos(&pt);
  return GetWorkArea(pt);
}

BOOL CKTPMultiMonitor::GetDisplaySettings(HWND hWnd, DEVMODEW* pMode) {
  if (!pMode || !m_pfnMonitorFromWindow || !m_pfnGetMonitorInfo || !m_pfnEnumDisplaySettingsEx) return FALSE;
  HMONITOR hMonitor = m_pfnMonitorFromWindow(hWnd, MONITOR_DEFAULTTONULL);
  MONITORINFOEXW info{};
  info.cbSize = sizeof(info);
  if (!hMonitor || !m_pfnGetMonitorInfo(hMonitor, &info)) return FALSE;
  return m_pfnEnumDisplaySettingsEx(info.szDevice, ENUM_CURRENT_SETTINGS, pMode, 0);
}

CKTPMultiMonitor* KTPMultiMonitor() {
  static CKTPSingleton<CKTPMultiMonitor> holder;
  return holder.GetInstance();
}
