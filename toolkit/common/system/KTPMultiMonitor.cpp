/*
 * Finds the screen or work area that belongs to a point, window or rectangle. The area overloads
 * turn their argument into an HMONITOR for Area or, while an override list is set, into a
 * rectangle that OverrideArea scores against that list. The system functions are bound once in the
 * constructor and are then all set or all null. The override list is held by pointer and must
 * outlive its use.
 */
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

namespace {
// A null or dead window gives an empty rectangle at the origin, so OverrideArea then looks for the
// monitor at or nearest to (0, 0).
CRect WindowRect(HWND hWnd) {
  CRect rc;
  if (!hWnd || !::GetWindowRect(hWnd, &rc)) rc.SetRectEmpty();
  return rc;
}
}  // namespace

CRect CKTPMultiMonitor::Area(HMONITOR hMonitor, bool bWork) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  // A null monitor, an unbound function or a failed query drops through to the primary screen,
  // whose origin is (0, 0).
  if (hMonitor && m_pfnGetMonitorInfo && m_pfnGetMonitorInfo(hMonitor, &info))
    return CRect(bWork ? info.rcWork : info.rcMonitor);
  CRect rc(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
  // If this call fails, rc still holds the whole primary screen.
  if (bWork) ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &rc, 0);
  return rc;
}

// The monitor sharing the most area with rc, else the nearest to its centre.
CRect CKTPMultiMonitor::OverrideArea(const RECT& rc, bool bWork) const {
  const CMonitorArea* pBest = nullptr;
  long long nBest = -1;
  const CPoint ptCentre((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
  for (const CMonitorArea& area : *m_pOverride) {
    CRect rcShared;
    long long nScore;
    // Touching monitors score from 2^40 up and the others at most 2^39, so any overlap beats any
    // distance. With monitors at x 0..1920 and 1920..3840, a rectangle from x 1800 to 2100 and 100
    // high shares 120 * 100 = 12000 with the first and 180 * 100 = 18000 with the second, which
    // wins. The centre test serves empty rectangles, which intersect nothing.
    if (rcShared.IntersectRect(&area.rcMonitor, &rc) || area.rcMonitor.PtInRect(ptCentre)) {
      nScore = (1LL << 40) + (long long)rcShared.Width() * rcShared.Height();
    } else {
      // Right and bottom edges are exclusive, hence the + 1: with right = 1920 the last column is
      // 1919, so a centre at x = 2000 is 2000 - 1920 + 1 = 81 away.
      const long long dx = ptCentre.x < area.rcMonitor.left    ? area.rcMonitor.left - ptCentre.x
                           : ptCentre.x >= area.rcMonitor.right ? ptCentre.x - area.rcMonitor.right + 1
                                                                : 0;
      const long long dy = ptCentre.y < area.rcMonitor.top     ? area.rcMonitor.top - ptCentre.y
                           : ptCentre.y >= area.rcMonitor.bottom ? ptCentre.y - area.rcMonitor.bottom + 1
                                                                 : 0;
      nScore = (1LL << 39) - (dx * dx + dy * dy);
    }
    // Strictly greater, so the earlier monitor in the list wins a tie.
    if (nScore > nBest) {
      nBest = nScore;
      pBest = &area;
    }
  }
  if (!pBest) return CRect();
  return bWork ? pBest->rcWork : pBest->rcMonitor;
}

CRect CKTPMultiMonitor::GetScreenArea(POINT pt) {
  if (m_pOverride) return OverrideArea(CRect(pt, CSize(1, 1)), false);
  // Asking for null instead of the nearest monitor leaves the fallback to Area.
  return Area(m_pfnMonitorFromPoint ? m_pfnMonitorFromPoint(pt, MONITOR_DEFAULTTONULL) : nullptr, false);
}
CRect CKTPMultiMonitor::GetScreenArea(HWND hWnd) {
  if (m_pOverride) return OverrideArea(WindowRect(hWnd), false);
  return Area(m_pfnMonitorFromWindow ? m_pfnMonitorFromWindow(hWnd, MONITOR_DEFAULTTONULL) : nullptr, false);
}
CRect CKTPMultiMonitor::GetScreenArea(LPCRECT lpRect) {
  if (m_pOverride) return OverrideArea(lpRect ? CRect(*lpRect) : CRect(), false);
  return Area(m_pfnMonitorFromRect ? m_pfnMonitorFromRect(lpRect, MONITOR_DEFAULTTONULL) : nullptr, false);
}
CRect CKTPMultiMonitor::GetWorkArea(POINT pt) {
  if (m_pOverride) return OverrideArea(CRect(pt, CSize(1, 1)), true);
  return Area(m_pfnMonitorFromPoint ? m_pfnMonitorFromPoint(pt, MONITOR_DEFAULTTONULL) : nullptr, true);
}
CRect CKTPMultiMonitor::GetWorkArea(HWND hWnd) {
  if (m_pOverride) return OverrideArea(WindowRect(hWnd), true);
  return Area(m_pfnMonitorFromWindow ? m_pfnMonitorFromWindow(hWnd, MONITOR_DEFAULTTONULL) : nullptr, true);
}
CRect CKTPMultiMonitor::GetWorkArea(LPCRECT lpRect) {
  if (m_pOverride) return OverrideArea(lpRect ? CRect(*lpRect) : CRect(), true);
  return Area(m_pfnMonitorFromRect ? m_pfnMonitorFromRect(lpRect, MONITOR_DEFAULTTONULL) : nullptr, true);
}
CRect CKTPMultiMonitor::GetWorkArea(const CWnd* pWnd) { return GetWorkArea(pWnd ? pWnd->GetSafeHwnd() : nullptr); }
CRect CKTPMultiMonitor::GetWorkAreaAtCursor() {
  POINT pt{};
  ::GetCursorPos(&pt);
  return GetWorkArea(pt);
}

// Asks the system even while an override list is set. The caller must set dmSize in *pMode
// beforehand, as EnumDisplaySettingsExW requires.
BOOL CKTPMultiMonitor::GetDisplaySettings(HWND hWnd, DEVMODEW* pMode) {
  if (!pMode || !m_pfnMonitorFromWindow || !m_pfnGetMonitorInfo || !m_pfnEnumDisplaySettingsEx) return FALSE;
  HMONITOR hMonitor = m_pfnMonitorFromWindow(hWnd, MONITOR_DEFAULTTONULL);
  MONITORINFOEXW info{};
  // The larger size tells GetMonitorInfoW to fill szDevice as well, the name that the mode query
  // needs.
  info.cbSize = sizeof(info);
  if (!hMonitor || !m_pfnGetMonitorInfo(hMonitor, &info)) return FALSE;
  return m_pfnEnumDisplaySettingsEx(info.szDevice, ENUM_CURRENT_SETTINGS, pMode, 0);
}

CKTPMultiMonitor* KTPMultiMonitor() {
  static CKTPSingleton<CKTPMultiMonitor> holder;
  return holder.GetInstance();
}
