#pragma once
// Small drawing and window utilities every toolkit painter shares, and the
// one process-wide binding of the system's image-blending functions.

#include <windows.h>

#include <functional>

#include "platform/platform.h"

class CKTPPaintManagerColorGradient;

using KTPAlphaBlendFn = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);
using KTPTransparentBltFn = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int, UINT);
using KTPGradientFillFn = BOOL(WINAPI*)(HDC, PTRIVERTEX, ULONG, PVOID, ULONG, ULONG);

class CKTPDrawHelpers {
 public:
  CKTPDrawHelpers();
  virtual ~CKTPDrawHelpers() = default;
  CKTPDrawHelpers(const CKTPDrawHelpers&) = delete;
  CKTPDrawHelpers& operator=(const CKTPDrawHelpers&) = delete;

  // Bound from the system folder's image-blending library; each may be
  // null, so callers test before calling. The library is never freed.
  KTPAlphaBlendFn m_pfnAlphaBlend = nullptr;
  KTPTransparentBltFn m_pfnTransparentBlt = nullptr;
  KTPGradientFillFn m_pfnGradientFill = nullptr;
  HMODULE m_hMsImg32 = nullptr;

  // Colours and gradients.
  static COLORREF BlendColors(COLORREF clrA, COLORREF clrB, double dAlpha);
  static void GradientFill(CDC* pDC, LPCRECT lpRect, COLORREF clrFrom, COLORREF clrTo, BOOL bHorz);
  static void GradientFill(CDC* pDC, LPCRECT lpRect, COLORREF clrFrom, COLORREF clrTo, BOOL bHorz, LPCRECT lpClip);
  static void GradientFill(CDC* pDC, LPCRECT lpRect, const CKTPPaintManagerColorGradient& grc, BOOL bHorz,
                           LPCRECT lpClip = nullptr);
  static DWORD RGBtoHSL(COLORREF clr);
  static COLORREF HSLtoRGB(DWORD dwHSL);
  static BOOL IsLowResolution(HDC hDC = nullptr);

  // Text and fonts.
  static int DrawFontText(CDC* pDC, LPCWSTR lpszFaceName, int nHeight, LPCWSTR lpszText, int nLength, LPRECT lpRect,
                          UINT nFormat, COLORREF clrText = static_cast<COLORREF>(-1),
                          COLORREF clrBack = static_cast<COLORREF>(-1));
  // The fitted-height search over a measuring function (TRUE and the text's
  // extent in a font of that height, FALSE when no font could be made). It
  // never goes past the target height: a font whose extent stops growing
  // would otherwise be grown for ever.
  static constexpr int kMaxFittedHeightSteps = 1024;
  static int SearchFittedHeight(int nStartHeight, SIZE szTarget, const std::function<BOOL(int, SIZE*)>& measure);
  // Whether a font family of that name is installed (inside a
  // CKTPFontFamilyScope: from the scope's one enumeration).
  static BOOL FontExists(LPCWSTR lpszFaceName);
  static BOOL GetIconLogFont(LOGFONTW* pLogFont);
  static CString GetDefaultFontFaceName(BOOL bPreferTahoma = FALSE);
  static void GetDefWindowText(HWND hWnd, CString& strText);
  static void StripMnemonics(CString& strText);
  static void StripMnemonics(wchar_t* lpszText);

  // Right-to-left and window helpers.
  static BOOL IsContextRTL(CDC* pDC);
  static BOOL IsContextRTL(HDC hDC);
  static DWORD GetLayout(CDC* pDC);
  static void SetContextRTL(CDC* pDC, DWORD dwLayout);
  static void SetContextRTL(HDC hDC, DWORD dwLayout);
  static BOOL IsWindowRTL(CWnd* pWnd);
  static BOOL IsVScrollOnTheLeft(CWnd* pWnd);
  static void KeyToLayout(CWnd* pWnd, UINT& nChar);
  static void ScreenToWindow(CWnd* pWnd, LPPOINT lpPoint);
  static BOOL IsTopParentActive(HWND hWnd);
  static BOOL ProcessPendingPaintMessages(HWND hWnd);
  static BOOL RegisterWndClass(HINSTANCE hInstance, LPCWSTR lpszClassName, UINT nStyle, HICON hIcon = nullptr,
                               HBRUSH hbrBackground = nullptr);

  // Shapes.
  static BOOL DrawLine(CDC* pDC, int x1, int y1, int x2, int y2, COLORREF clr);
  static void Triangle(CDC* pDC, CPoint pt0, CPoint pt1, CPoint pt2, COLORREF clrPen,
                       COLORREF clrBrush = static_cast<COLORREF>(-1));
  static void FillFramedRect(CDC* pDC, LPCRECT lpRect, COLORREF clrFrame, COLORREF clrFill);
  static void ExcludeCorners(CDC* pDC, CRect rc, BOOL bTopCornersOnly = FALSE);
  static BOOL DrawImageListItem(CDC* pDC, int nLeft, int nTop, int nRight, int nBottom, CImageList* pImageList,
                                int nIndex);

 private:
  static void GradientFillFallback(CDC* pDC, const CRect& rc, COLORREF clrFrom, COLORREF clrTo, BOOL bHorz);
  static int FittedHeight(CDC* pDC, LPCWSTR lpszText, int nLength, CRect rc, CFont* pRefFont);
};

// The process-wide draw helpers (made on first use after start-up).
CKTPDrawHelpers* KTPDrawHelpers();
