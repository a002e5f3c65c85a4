#pragma once
// Lengths given for 96 DPI, scaled to the device and back.
//
// Every scaling call first makes sure the tables are filled (Init(0, 0,
// FALSE)) and returns its argument unchanged when the minimum DPI it is
// given is at or above the axis's DPI. Lengths -256..256 come from two
// precomputed tables; larger ones go through MulDiv (rounding half away from
// zero). Unscaling truncates toward zero, so a scaled length is not always
// restored exactly. The DPI is read once, from the helper's DC; a helper
// without one (the process-wide helper has none) reads 0 on both axes, keeps
// identity tables and returns every length unchanged. The first call may
// come from any thread: two threads filling the tables at once write the
// same values.

#include <windows.h>

#include "platform/platform.h"

class CKTPDpi {
 public:
  CKTPDpi() = default;
  // A helper reading its DPI from this DC (not owned).
  explicit CKTPDpi(HDC hDC) : m_hDC(hDC) {}
  // A helper reading its DPI from the window's DC (the screen's for NULL),
  // taken on first use and given back by ReleaseDC.
  explicit CKTPDpi(HWND hWnd) : m_hWnd(hWnd), m_bWindowDC(TRUE) {}
  ~CKTPDpi() { ReleaseDC(); }
  CKTPDpi(const CKTPDpi&) = delete;
  CKTPDpi& operator=(const CKTPDpi&) = delete;

  // Fills the tables: requested values when non-zero, else the DC's DPI.
  // Does nothing when already filled (unless bForce) or when the request
  // equals the stored DPI.
  void Init(int nDpiX, int nDpiY, BOOL bForce);
  void ReleaseDC();

  int ScaleX(int x, int nMinDpi = 96) { return Scale(x, nMinDpi, 0); }
  int ScaleY(int y, int nMinDpi = 96) { return Scale(y, nMinDpi, 1); }
  float ScaleX(float x, int nMinDpi = 96);
  float ScaleY(float y, int nMinDpi = 96);
  double ScaleX(double x, int nMinDpi = 96);
  double ScaleY(double y, int nMinDpi = 96);
  CPoint ScalePoint(POINT pt, int nMinDpi = 96) {
    return CPoint(ScaleX(int(pt.x), nMinDpi), ScaleY(int(pt.y), nMinDpi));
  }
  CSize ScaleSize(SIZE sz, int nMinDpi = 96) { return CSize(ScaleX(int(sz.cx), nMinDpi), ScaleY(int(sz.cy), nMinDpi)); }
  CRect ScaleRect(const RECT& rc, int nMinDpi = 96);
  void ScalePointInPlace(POINT& pt, int nMinDpi = 96) { pt = ScalePoint(pt, nMinDpi); }
  void ScalePointInPlace(SIZE& sz, int nMinDpi = 96) { sz = ScaleSize(sz, nMinDpi); }
  void ScaleRectInPlace(RECT& rc, int nMinDpi = 96) { rc = ScaleRect(rc, nMinDpi); }

  int UnscaleX(int x, int nMinDpi = 96) { return Unscale(x, nMinDpi, 0); }
  int UnscaleY(int y, int nMinDpi = 96) { return Unscale(y, nMinDpi, 1); }
  CPoint UnscalePoint(POINT pt, int nMinDpi = 96) {
    return CPoint(UnscaleX(int(pt.x), nMinDpi), UnscaleY(int(pt.y), nMinDpi));
  }
  CSize UnscaleSize(SIZE sz, int nMinDpi = 96) {
    return CSize(UnscaleX(int(sz.cx), nMinDpi), UnscaleY(int(sz.cy), nMinDpi));
  }
  CRect UnscaleRect(const RECT& rc, int nMinDpi = 96);
  void UnscalePointInPlace(POINT& pt, int nMinDpi = 96) { pt = UnscalePoint(pt, nMinDpi); }
  void UnscalePointInPlace(SIZE& sz, int nMinDpi = 96) { sz = UnscaleSize(sz, nMinDpi); }
  void UnscaleRectInPlace(RECT& rc, int nMinDpi = 96) { rc = UnscaleRect(rc, nMinDpi); }

  int GetDPIX() {
    Init(0, 0, FALSE);
    return m_nDpi[0];
  }
  int GetDPIY() {
    Init(0, 0, FALSE);
    return m_nDpi[1];
  }
  // When TRUE, icons are drawn at their own pixel size. Nothing sets it yet.
  BOOL IsIconScaling() const { return m_bIconScaling; }

 private:
  static constexpr int kTable = 256;
  int Scale(int v, int nMinDpi, int nAxis);
  int Unscale(int v, int nMinDpi, int nAxis);
  // Lengths on an axis are converted only when the helper knows a DPI for
  // it and the caller's minimum is below that DPI.
  bool Scales(int nMinDpi, int nAxis) const { return m_nDpi[nAxis] > 0 && nMinDpi < m_nDpi[nAxis]; }

  BOOL m_bInitialized = FALSE;
  HDC m_hDC = nullptr;
  HWND m_hWnd = nullptr;
  BOOL m_bOwnsDC = FALSE;
  BOOL m_bWindowDC = FALSE;
  BOOL m_bIconScaling = FALSE;
  int m_nDpi[2] = {96, 96};
  int m_positive[kTable + 1][2] = {};
  int m_negative[kTable + 1][2] = {};
};

// The process-wide helper.
CKTPDpi* KTPDpiHelper();

// The ratio of the window's monitor's display mode to its rectangle; FALSE,
// outputs untouched, when the mode cannot be read.
BOOL KTPGetMonitorScaleFactor(HWND hWnd, double* pRatioX, double* pRatioY);
// The arithmetic of the above, for a mode already read.
void KTPScaleFactorFromMode(const RECT& rcMonitor, const DEVMODEW& mode, double* pRatioX, double* pRatioY);
