#include "toolkit/common/system/KTPDpi.h"

#include <climits>

#include "toolkit/common/system/KTPMultiMonitor.h"
#include "toolkit/common/core/KTPSingleton.h"

void CKTPDpi::Init(int nDpiX, int nDpiY, BOOL bForce) {
  if (m_bInitialized && !bForce) return;
  if (nDpiX == m_nDpi[0] && nDpiY == m_nDpi[1]) return;
  if ((!nDpiX || !nDpiY) && m_bWindowDC && !m_hDC) {
    m_hDC = ::GetDC(m_hWnd);
    m_bOwnsDC = m_hDC != nullptr;
  }
  m_nDpi[0] = nDpiX ? nDpiX : (m_hDC ? ::GetDeviceCaps(m_hDC, LOGPIXELSX) : 0);
  m_nDpi[1] = nDpiY ? nDpiY : (m_hDC ? ::GetDeviceCaps(m_hDC, LOGPIXELSY) : 0);
  // Half a DPI is no DPI: an axis that cannot be scaled leaves the other
  // unscaled too, so that a length never changes with its direction.
  const bool bScaled = m_nDpi[0] > 0 && m_nDpi[1] > 0;
  if (!bScaled) m_nDpi[0] = m_nDpi[1] = 0;
  for (int v = 0; v <= kTable; ++v) {
    for (int axis = 0; axis < 2; ++axis) {
      m_positive[v][axis] = bScaled ? ::MulDiv(v, m_nDpi[axis], 96) : v;
      m_negative[v][axis] = bScaled ? ::MulDiv(-v, m_nDpi[axis], 96) : -v;
    }
  }
  m_bInitialized = TRUE;
}

void CKTPDpi::ReleaseDC() {
  if (m_bOwnsDC) ::ReleaseDC(m_hWnd, m_hDC);
  m_bOwnsDC = FALSE;
  m_hDC = nullptr;
}

int CKTPDpi::Scale(int v, int nMinDpi, int nAxis) {
  Init(0, 0, FALSE);
  if (!Scales(nMinDpi, nAxis)) return v;
  // One unsigned comparison covers -256..256.
  if (static_cast<unsigned>(v) + kTable <= 2u * kTable) return v >= 0 ? m_positive[v][nAxis] : m_negative[-v][nAxis];
  // MulDiv's rounding (half away from zero), in 64 bits: a length near the
  // int range saturates instead of coming back as MulDiv's -1.
  const long long p = static_cast<long long>(v) * m_nDpi[nAxis];
  const long long q = (p >= 0 ? p + 48 : p - 48) / 96;
  if (q > INT_MAX) return INT_MAX;
  if (q < INT_MIN) return INT_MIN;
  return static_cast<int>(q);
}

int CKTPDpi::Unscale(int v, int nMinDpi, int nAxis) {
  Init(0, 0, FALSE);
  // A helper that read no DPI (the process-wide one has no device context)
  // has nothing to divide by, whatever minimum the caller gives.
  if (!Scales(nMinDpi, nAxis)) return v;
  return static_cast<int>(static_cast<long long>(v) * 96 / m_nDpi[nAxis]);
}

float CKTPDpi::ScaleX(float x, int nMinDpi) {
  Init(0, 0, FALSE);
  return !Scales(nMinDpi, 0) ? x : static_cast<float>(m_nDpi[0]) * x / 96.0f;
}

float CKTPDpi::ScaleY(float y, int nMinDpi) {
  Init(0, 0, FALSE);
  return !Scales(nMinDpi, 1) ? y : static_cast<float>(m_nDpi[1]) * y / 96.0f;
}

double CKTPDpi::ScaleX(double x, int nMinDpi) {
  Init(0, 0, FALSE);
  return !Scales(nMinDpi, 0) ? x : static_cast<double>(m_nDpi[0]) * x / 96.0;
}

double CKTPDpi::ScaleY(double y, int nMinDpi) {
  Init(0, 0, FALSE);
  return !Scales(nMinDpi, 1) ? y : static_cast<double>(m_nDpi[1]) * y / 96.0;
}

CRect CKTPDpi::ScaleRect(const RECT& rc, int nMinDpi) {
  return CRect(ScaleX(int(rc.left), nMinDpi), ScaleY(int(rc.top), nMinDpi), ScaleX(int(rc.right), nMinDpi),
               ScaleY(int(rc.bottom), nMinDpi));
}

CRect CKTPDpi::UnscaleRect(const RECT& rc, int nMinDpi) {
  return CRect(UnscaleX(int(rc.left), nMinDpi), UnscaleY(int(rc.top), nMinDpi), UnscaleX(int(rc.right), nMinDpi),
               UnscaleY(int(rc.bottom), nMinDpi));
}

namespace {
struct DpiHelper : CKTPDpi {
  ~DpiHelper() { ReleaseDC(); }
};
}  // namespace

CKTPDpi* KTPDpiHelper() {
  static CKTPSingleton<DpiHelper> holder;
  return holder.GetInstance();
}

void KTPScaleFactorFromMode(const RECT& rcMonitor, const DEVMODEW& mode, double* pRatioX, double* pRatioY) {
  const LONG cx = rcMonitor.right - rcMonitor.left;
  const LONG cy = rcMonitor.bottom - rcMonitor.top;
  if (pRatioX) *pRatioX = cx ? static_cast<double>(mode.dmPelsWidth) / cx : 1.0;
  if (pRatioY) *pRatioY = cy ? static_cast<double>(mode.dmPelsHeight) / cy : 1.0;
}

BOOL KTPGetMonitorScaleFactor(HWND hWnd, double* pRatioX, double* pRatioY) {
  CKTPMultiMonitor* pMonitors = KTPMultiMonitor();
  const CRect rcMonitor = pMonitors->GetScreenArea(hWnd);
  DEVMODEW mode{};
  mode.dmSize = sizeof(mode);
  if (!pMonitors->GetDisplaySettings(hWnd, &mode)) return FALSE;
  KTPScaleFactorFromMode(rcMonitor, mode, pRatioX, pRatioY);
  return TRUE;
}
