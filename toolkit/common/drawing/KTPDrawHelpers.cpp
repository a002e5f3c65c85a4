/*
 * Paints gradients, fitted text and small shapes, converts colours, and answers questions about
 * fonts, right-to-left layout and window state. The gradient overloads feed one another: the form
 * with a midpoint factor splits the rectangle, the clipped form narrows it and recomputes the end
 * colours, and the plain form calls the system function or paints strips itself. Text drawn with
 * height 0 goes from DrawFontText through FittedHeight to SearchFittedHeight, which measures real
 * fonts. What is kept here between calls is the bound function pointers and the shared instance;
 * device contexts, windows and buffers belong to the caller.
 */
#include "toolkit/common/drawing/KTPDrawHelpers.h"

#include <algorithm>

#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/drawing/KTPDrawContext.h"
#include "toolkit/common/drawing/KTPFontFamilyScope.h"
#include "toolkit/common/drawing/KTPGdiObject.h"
#include "toolkit/common/core/KTPSingleton.h"
#include "toolkit/common/system/KTPSystemLibrary.h"
#include "toolkit/common/system/KTPSystemVersion.h"

namespace {

using GetLayoutFn = DWORD(WINAPI*)(HDC);
using SetLayoutFn = DWORD(WINAPI*)(HDC, DWORD);

// Looked up on each call until found: a racing thread stores the same address.
GetLayoutFn BoundGetLayout() {
  static GetLayoutFn pfn = nullptr;
  if (!pfn) {
    HMODULE hGdi = ::GetModuleHandleW(L"gdi32.dll");
    if (hGdi) pfn = reinterpret_cast<GetLayoutFn>(::GetProcAddress(hGdi, "GetLayout"));
  }
  return pfn;
}

// Looked up once; an absent function is remembered as absent.
SetLayoutFn BoundSetLayout() {
  static const SetLayoutFn pfn = [] {
    HMODULE hGdi = ::GetModuleHandleA("gdi32.dll");
    return hGdi ? reinterpret_cast<SetLayoutFn>(::GetProcAddress(hGdi, "SetLayout")) : nullptr;
  }();
  return pfn;
}

// Widens a channel to TRIVERTEX's 16-bit scale by putting the byte in the high half: 0x80 becomes
// 0x8000 and 0xFF becomes 0xFF00.
COLOR16 Channel16(BYTE b) { return static_cast<COLOR16>(b << 8); }

// Gives one RGB channel for hue position t on a circle of 255 steps. m1 and m2 are the channel's
// low and high ends multiplied by 255, hence the final divisions. Up to 42 the value ramps from m1
// to m2, up to 127 it stays at m2, up to 169 it ramps back, and beyond that it stays at m1.
// HSLtoRGB passes the hue shifted by a third of a turn either way, which the first two lines wrap.
int HueValue(int m1, int m2, int t) {
  if (t < 0) t += 255;
  if (t >= 256) t -= 255;
  if (6 * t < 255) return (m1 + ((m2 - m1) / 255) * 6 * t) / 255;
  if (2 * t < 255) return m2 / 255;
  if (3 * t < 510) return (m1 + ((m2 - m1) / 255) * 6 * (170 - t)) / 255;
  return m1 / 255;
}

// Returning 0 on a match stops the enumeration and becomes EnumFontFamiliesExW's own result, which
// FontExists reads as found; 1 asks for the next font.
int CALLBACK FindFamilyProc(const LOGFONTW* pLogFont, const TEXTMETRICW*, DWORD, LPARAM lParam) {
  const auto* pWanted = reinterpret_cast<LPCWSTR>(lParam);
  return ::lstrcmpiW(pLogFont->lfFaceName, pWanted) == 0 ? 0 : 1;
}

}  // namespace

// If the library or one of its exports is absent, the pointer keeps its null initial value, and
// GradientFill then paints the strips itself.
CKTPDrawHelpers::CKTPDrawHelpers() {
  m_hMsImg32 = KTPLoadSystemLibrary(L"msimg32.dll");
  if (m_hMsImg32) {
    m_pfnGradientFill = reinterpret_cast<KTPGradientFillFn>(::GetProcAddress(m_hMsImg32, "GradientFill"));
    m_pfnAlphaBlend = reinterpret_cast<KTPAlphaBlendFn>(::GetProcAddress(m_hMsImg32, "AlphaBlend"));
    m_pfnTransparentBlt = reinterpret_cast<KTPTransparentBltFn>(::GetProcAddress(m_hMsImg32, "TransparentBlt"));
  }
}

CKTPDrawHelpers* KTPDrawHelpers() {
  static CKTPSingleton<CKTPDrawHelpers> s_instance;
  return s_instance.GetInstance();
}

COLORREF CKTPDrawHelpers::BlendColors(COLORREF clrA, COLORREF clrB, double dAlpha) {
  auto mix = [dAlpha](int a, int b) {
    const int v = static_cast<int>(a * dAlpha + b * (1.0 - dAlpha));
    return static_cast<BYTE>(std::min(std::max(v, 0), 255));
  };
  return RGB(mix(GetRValue(clrA), GetRValue(clrB)), mix(GetGValue(clrA), GetGValue(clrB)),
             mix(GetBValue(clrA), GetBValue(clrB)));
}

BOOL CKTPDrawHelpers::IsLowResolution(HDC hDC) { return CKTPColorManager::IsLowResolution(hDC); }

void CKTPDrawHelpers::GradientFill(CDC* pDC, LPCRECT lpRect, COLORREF clrFrom, COLORREF clrTo, BOOL bHorz) {
  if (!pDC || !pDC->GetSafeHdc() || !lpRect || ::IsRectEmpty(lpRect)) return;
  const CRect rc(lpRect);
  // Equal ends need no ramp, and a low-resolution device gets the start colour alone.
  if (IsLowResolution(pDC->GetSafeHdc()) || clrFrom == clrTo) {
    pDC->FillSolidRect(rc, clrFrom);
    return;
  }
  KTPGradientFillFn pfn = KTPDrawHelpers()->m_pfnGradientFill;
  if (pfn && !(IsContextRTL(pDC) && KTPSystemVersion()->IsWin9x())) {
    TRIVERTEX vertices[2] = {{rc.left, rc.top, Channel16(GetRValue(clrFrom)), Channel16(GetGValue(clrFrom)),
                              Channel16(GetBValue(clrFrom)), 0},
                             {rc.right, rc.bottom, Channel16(GetRValue(clrTo)), Channel16(GetGValue(clrTo)),
                              Channel16(GetBValue(clrTo)), 0}};
    // Vertex 0 is the upper-left corner and vertex 1 the lower-right; the mode flag picks the axis
    // the colours run along, so the same pair serves both directions.
    GRADIENT_RECT gradientRect{0, 1};
    pfn(pDC->GetSafeHdc(), vertices, 2, &gradientRect, 1, bHorz ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V);
    return;
  }
  GradientFillFallback(pDC, rc, clrFrom, clrTo, bHorz);
}

// Paints the gradient as one-pixel solid strips, limited to the clip box so that hidden strips
// cost nothing.
void CKTPDrawHelpers::GradientFillFallback(CDC* pDC, const CRect& rc, COLORREF clrFrom, COLORREF clrTo, BOOL bHorz) {
  CRect rcArea;
  ::GetClipBox(pDC->GetSafeHdc(), &rcArea);
  // An empty clip box is not taken to mean that nothing is visible: the whole rectangle is
  // painted. A box that has an area but misses rc ends the call.
  if (rcArea.IsRectEmpty())
    rcArea = rc;
  else if (!rcArea.IntersectRect(rcArea, rc))
    return;
  const double w = std::max(1, rc.Width()), h = std::max(1, rc.Height());
  if (bHorz) {
    // The offset is counted from rc, not from the visible area, so a partial repaint gives the
    // same colours as a full one. At width 100, column 0 is pure clrFrom and column 99 still holds
    // 1% of it.
    for (int x = rcArea.left; x < rcArea.right; ++x)
      pDC->FillSolidRect(x, rcArea.top, 1, rcArea.Height(), BlendColors(clrFrom, clrTo, 1.0 - (x - rc.left) / w));
  } else {
    for (int y = rcArea.top; y < rcArea.bottom; ++y)
      pDC->FillSolidRect(rcArea.left, y, rcArea.Width(), 1, BlendColors(clrFrom, clrTo, 1.0 - (y - rc.top) / h));
  }
}

// Paints the part of the gradient inside lpClip as though the whole had been drawn and then cut.
// The end colours are therefore recomputed at the clip edges: for a span of 0 to 100 clipped to 25
// to 75, the new start holds 75% of clrFrom and the new end 25%.
void CKTPDrawHelpers::GradientFill(CDC* pDC, LPCRECT lpRect, COLORREF clrFrom, COLORREF clrTo, BOOL bHorz,
                                   LPCRECT lpClip) {
  if (!lpClip || !lpRect) {
    GradientFill(pDC, lpRect, clrFrom, clrTo, bHorz);
    return;
  }
  CRect rc(lpRect);
  const CRect full(lpRect);
  COLORREF from = clrFrom, to = clrTo;
  if (bHorz) {
    // Across the gradient the colours don't change, so clamping is enough. If nothing remains, the
    // plain overload drops the empty rectangle.
    rc.top = std::max(rc.top, lpClip->top);
    rc.bottom = std::min(rc.bottom, lpClip->bottom);
    if (lpClip->right <= full.left || lpClip->left >= full.right) return;
    const float width = static_cast<float>(full.Width());
    if (full.left < lpClip->left) {
      rc.left = lpClip->left;
      // Both blends start from the caller's colours and the full width; using the already narrowed
      // values would bend the ramp.
      from = BlendColors(clrFrom, clrTo, static_cast<float>(full.right - lpClip->left) / width);
    }
    if (full.right > lpClip->right) {
      rc.right = lpClip->right;
      to = BlendColors(clrFrom, clrTo, static_cast<float>(full.right - lpClip->right) / width);
    }
  } else {
    rc.left = std::max(rc.left, lpClip->left);
    rc.right = std::min(rc.right, lpClip->right);
    if (lpClip->bottom <= full.top || lpClip->top >= full.bottom) return;
    const float height = static_cast<float>(full.Height());
    if (full.top < lpClip->top) {
      rc.top = lpClip->top;
      from = BlendColors(clrFrom, clrTo, static_cast<float>(full.bottom - lpClip->top) / height);
    }
    if (full.bottom > lpClip->bottom) {
      rc.bottom = lpClip->bottom;
      to = BlendColors(clrFrom, clrTo, static_cast<float>(full.bottom - lpClip->bottom) / height);
    }
  }
  GradientFill(pDC, rc, from, to, bHorz);
}

void CKTPDrawHelpers::GradientFill(CDC* pDC, LPCRECT lpRect, const CKTPPaintManagerColorGradient& grc, BOOL bHorz,
                                   LPCRECT lpClip) {
  if (!lpRect) return;
  const COLORREF clrLight = grc.clrLight.GetColor(), clrDark = grc.clrDark.GetColor();
  // A factor of one half puts the mixed colour where a straight ramp has it anyway, so one pass
  // does. The value is exact in binary, which makes the equality test reliable.
  if (grc.fGradientFactor == 0.5f) {
    GradientFill(pDC, lpRect, clrLight, clrDark, bHorz, lpClip);
    return;
  }
  // The factor is the share of clrLight in the colour at the middle, where the two halves meet.
  const COLORREF clrMix = BlendColors(clrLight, clrDark, grc.fGradientFactor);
  CRect rcFirst(lpRect), rcSecond(lpRect);
  if (bHorz) {
    // The first part takes the odd pixel: a width of 5 splits into 3 and 2. The second starts
    // exactly where the first ends, so there is neither gap nor overlap.
    rcFirst.right = lpRect->right - (lpRect->right - lpRect->left) / 2;
    rcSecond.left = rcFirst.right;
  } else {
    rcFirst.bottom = lpRect->bottom - (lpRect->bottom - lpRect->top) / 2;
    rcSecond.top = rcFirst.bottom;
  }
  GradientFill(pDC, rcFirst, clrLight, clrMix, bHorz, lpClip);
  GradientFill(pDC, rcSecond, clrMix, clrDark, bHorz, lpClip);
}

// Packs hue (0 to 239), saturation and lightness (0 to 240 each) into the low three bytes, working
// on a scale of about 256 first. Pure red gives 0, 239 and 120. HSLtoRGB turns that into RGB(253,
// 0, 0), so a round trip can lose a little to integer division.
DWORD CKTPDrawHelpers::RGBtoHSL(COLORREF clr) {
  const int r = GetRValue(clr), g = GetGValue(clr), b = GetBValue(clr);
  const int nMax = std::max(r, std::max(g, b)), nMin = std::min(r, std::min(g, b));
  const int sum = nMax + nMin;
  const int l = (sum + 1) >> 1;
  int h, s;
  if (nMax == nMin) {
    // Greys have no hue; 255 here becomes 239 in the result, and HSLtoRGB ignores it because
    // saturation is 0. Taking them out first also keeps sum and d from being zero in the divisions
    // below.
    h = 255;
    s = 0;
  } else {
    const int d = nMax - nMin;
    s = l < 127 ? (256 * d + 256) / sum : 256 * d / (512 - sum);
    // The largest channel picks the third of the circle, 512 units apart before the division by 6.
    // Reds leaning to blue come out negative and wrap: magenta gives -256, then -42, then 214.
    if (r == nMax)
      h = 256 * (g - b) / d;
    else if (g == nMax)
      h = 256 * (b - r) / d + 512;
    else
      h = 256 * (r - g) / d + 1024;
    h /= 6;
    if (h < 0) h += 256;
  }
  const DWORD hh = static_cast<DWORD>(std::min(h * 239 / 255, 239));
  // The clamp matters for dark saturated colours, where s can pass 255 and would otherwise give
  // 241.
  const DWORD ss = static_cast<DWORD>(std::min(s * 240 / 255, 240));
  const DWORD ll = static_cast<DWORD>(std::min(l * 240 / 255, 240));
  return hh | (ss << 8) | (ll << 16);
}

COLORREF CKTPDrawHelpers::HSLtoRGB(DWORD dwHSL) {
  const int h = static_cast<int>(dwHSL & 0xFF) * 255 / 239;
  const int s = static_cast<int>((dwHSL >> 8) & 0xFF) * 255 / 240;
  const int l = static_cast<int>((dwHSL >> 16) & 0xFF) * 255 / 240;
  if (s == 0) {
    const BYTE v = static_cast<BYTE>(std::min(l, 255));
    return RGB(v, v, v);
  }
  // m1 and m2 are the lowest and highest channel times 255, placed evenly around the lightness:
  // their sum is 510 * l. HueValue then picks a point between them for each channel.
  const int m2 = l < 128 ? (s + 255) * l : (l - l * s / 255 + s) * 255;
  const int m1 = 510 * l - m2;
  auto channel = [&](int t) { return static_cast<BYTE>(std::min(HueValue(m1, m2, t), 255)); };
  return RGB(channel(h + 85), channel(h), channel(h - 85));
}

// Walks one unit at a time in the direction the first measurement sets. Growing stops at the first
// height that is no longer smaller in both dimensions and returns the one before; shrinking stops
// at the first that is not larger. With a 100 by 20 target, a start of 10 and an extent of 6h by h
// + 2, height 16 gives 96 by 18, 17 gives 102 by 19, and the result is 16. A result of 0 means
// nothing fitted or a font could not be made.
int CKTPDrawHelpers::SearchFittedHeight(int nStartHeight, SIZE szTarget,
                                        const std::function<BOOL(int, SIZE*)>& measure) {
  // A font's cell is at least its height, so nothing taller than the target
  // can fit: the search starts no higher and never grows past it, whatever
  // a broken font claims to measure. Each step makes a font, so their
  // number is capped as well.
  int nHeight = std::min(nStartHeight, static_cast<int>(szTarget.cy)), nDirection = 0;
  for (int nStep = 0; nHeight > 0; ++nStep) {
    // While growing, the previous height was measured as fitting and can still be returned; while
    // shrinking, no fitting height has been seen yet.
    if (nStep == kMaxFittedHeightSteps) return nDirection > 0 ? nHeight - 1 : 0;
    SIZE sz{};
    if (!measure(nHeight, &sz)) return 0;
    const bool bSmaller = sz.cx < szTarget.cx && sz.cy < szTarget.cy;
    const bool bLarger = sz.cx > szTarget.cx || sz.cy > szTarget.cy;
    if (nDirection == 0) {
      if (bSmaller) {
        nDirection = 1;
      } else if (bLarger) {
        nDirection = -1;
      } else {
        return nHeight;
      }
    } else if (nDirection < 0) {
      if (!bLarger) return nHeight;
    } else if (!bSmaller) {
      return nHeight - 1;
    }
    if (nDirection > 0 && nHeight >= szTarget.cy) return nHeight;
    nHeight += nDirection;
  }
  return 0;
}

int CKTPDrawHelpers::FittedHeight(CDC* pDC, LPCWSTR lpszText, int nLength, CRect rc, CFont* pRefFont) {
  const int w = rc.Width(), h = rc.Height();
  // Trims the local copy until width and height are both even or both odd. A 40 by 21 box becomes
  // 39 by 19, and a 40 by 61 box becomes 40 by 60. The rectangle DrawText later gets is not
  // changed.
  if ((w & 1) == 0 && (h & 1) == 1) {
    rc.bottom -= 1;
    if (h < w) {
      rc.top += 1;
      rc.right -= 1;
    }
  } else if ((w & 1) == 1 && (h & 1) == 0) {
    rc.right -= 1;
    if (w < h) {
      rc.left += 1;
      rc.bottom -= 1;
    }
  }
  LOGFONTW lf{};
  if (rc.Width() < 1 || rc.Height() < 1 || !pRefFont || !::GetObjectW(pRefFont->GetSafeHandle(), sizeof(lf), &lf))
    return 0;
  HDC hDC = pDC->m_hAttribDC ? pDC->m_hAttribDC : pDC->GetSafeHdc();
  HGDIOBJ hOld = ::SelectObject(hDC, pRefFont->GetSafeHandle());
  SIZE sz{};
  ::GetTextExtentPoint32W(hDC, lpszText, nLength, &sz);
  int nResult = 0;
  // Scales the reference font's extent to the box width for a close first guess, since each
  // further step makes a font: text measured at 400 by 80 in a box 100 wide starts at 20. Text
  // taller than wide, or without an extent, starts from the box height.
  const int nStart = sz.cx >= sz.cy && sz.cx > 0 ? ::MulDiv(sz.cy, rc.Width(), sz.cx) : rc.Height();
  if (nStart > 0) {
    nResult = SearchFittedHeight(nStart, SIZE{rc.Width(), rc.Height()}, [&](int nHeight, SIZE* pSize) {
      LOGFONTW lfTry = lf;
      lfTry.lfHeight = nHeight;
      HFONT hFont = ::CreateFontIndirectW(&lfTry);
      if (!hFont) return FALSE;
      // The trial font has to be deselected before it is deleted, because GDI does not delete a
      // font that is selected into a DC.
      HGDIOBJ hPrev = ::SelectObject(hDC, hFont);
      ::GetTextExtentPoint32W(hDC, lpszText, nLength, pSize);
      ::SelectObject(hDC, hPrev);
      ::DeleteObject(hFont);
      return TRUE;
    });
  }
  ::SelectObject(hDC, hOld);
  return nResult;
}

// With a nonzero nHeight the text is drawn in that font with the caller's format. With 0 the
// largest height the search finds for lpRect is used, and the format is replaced by centred
// single-line. A colour of -1 leaves the DC's text colour alone or, for clrBack, draws without a
// background. Returns DrawText's result, or 0 when a font can't be made or fitted.
int CKTPDrawHelpers::DrawFontText(CDC* pDC, LPCWSTR lpszFaceName, int nHeight, LPCWSTR lpszText, int nLength,
                                  LPRECT lpRect, UINT nFormat, COLORREF clrText, COLORREF clrBack) {
  if (!pDC || !pDC->GetSafeHdc() || !lpszText || !lpRect) return 0;
  CKTPFont font;
  if (nHeight != 0) {
    if (!font.CreateFont(nHeight, lpszFaceName, pDC)) return 0;
  } else {
    CKTPFont fontRef;
    if (!fontRef.CreateFont(80, lpszFaceName, pDC)) return 0;
    // The extent calls in FittedHeight need a real count, while DrawText would accept -1.
    if (nLength < 0) nLength = ::lstrlenW(lpszText);
    const int nFitted = FittedHeight(pDC, lpszText, nLength, CRect(lpRect), fontRef);
    if (nFitted <= 0) return 0;
    LOGFONTW lf{};
    if (!fontRef.GetLogFont(&lf)) return 0;
    lf.lfHeight = nFitted;
    if (!font.CreateFontIndirect(&lf)) return 0;
    nFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  }
  const COLORREF clrOldText = clrText != static_cast<COLORREF>(-1) ? pDC->SetTextColor(clrText) : CLR_INVALID;
  const int nOldMode = pDC->SetBkMode(clrBack != static_cast<COLORREF>(-1) ? OPAQUE : TRANSPARENT);
  const COLORREF clrOldBack = clrBack != static_cast<COLORREF>(-1) ? pDC->SetBkColor(clrBack) : CLR_INVALID;
  HGDIOBJ hOldFont = pDC->SelectObject(static_cast<HGDIOBJ>(static_cast<HFONT>(font)));
  const int nResult = pDC->DrawText(lpszText, nLength, lpRect, nFormat);
  // The old font goes back before the local font object is destroyed, so the DC is not left
  // holding it.
  pDC->SelectObject(hOldFont);
  if (clrOldBack != CLR_INVALID) pDC->SetBkColor(clrOldBack);
  pDC->SetBkMode(nOldMode);
  if (clrOldText != CLR_INVALID) pDC->SetTextColor(clrOldText);
  return nResult;
}

// Asks the active scope first and enumerates the system's fonts when it has no answer. The empty
// face name with DEFAULT_CHARSET makes the enumeration cover every family, and names are compared
// without case.
BOOL CKTPDrawHelpers::FontExists(LPCWSTR lpszFaceName) {
  if (!lpszFaceName || !*lpszFaceName) return FALSE;
  BOOL bExists = FALSE;
  if (CKTPFontFamilyScope::Answer(lpszFaceName, &bExists)) return bExists;
  HDC hDC = ::GetDC(nullptr);
  LOGFONTW lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  const int nResult = ::EnumFontFamiliesExW(hDC, &lf, reinterpret_cast<FONTENUMPROCW>(&FindFamilyProc),
                                            reinterpret_cast<LPARAM>(lpszFaceName), 0);
  ::ReleaseDC(nullptr, hDC);
  return nResult == 0;
}

BOOL CKTPDrawHelpers::GetIconLogFont(LOGFONTW* pLogFont) {
  if (!pLogFont || !::SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof(LOGFONTW), pLogFont, 0)) return FALSE;
  if (KTPSystemVersion()->IsWinXPOrGreater()) pLogFont->lfQuality = CLEARTYPE_QUALITY;
  // The resource manager's character set once it exists; the default until then.
  pLogFont->lfCharSet = DEFAULT_CHARSET;
  // Replaces the user's icon title size; a negative height means character height, not cell
  // height.
  pLogFont->lfHeight = -12;
  return TRUE;
}

CString CKTPDrawHelpers::GetDefaultFontFaceName(BOOL bPreferTahoma) {
  LOGFONTW lf{};
  ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
  // Keeps the stock GUI face for character sets numbered above the symbol set, such as Shift-JIS
  // (128), where Arial may lack the script. "MS Shell Dlg" is excluded because it is an alias that
  // the system maps to another face.
  if (lf.lfCharSet > SYMBOL_CHARSET && KTPSystemVersion()->IsWin2000OrGreater() &&
      ::lstrcmpiW(lf.lfFaceName, L"MS Shell Dlg") != 0)
    return CString(lf.lfFaceName);
  // Tahoma is considered after Arial has been found; without Arial the stock face is returned.
  if (FontExists(L"Arial")) return CString(bPreferTahoma && FontExists(L"Tahoma") ? L"Tahoma" : L"Arial");
  return CString(lf.lfFaceName);
}

// Asks DefWindowProcW directly, so a window procedure that answers WM_GETTEXT in its own way is
// bypassed and can itself call this without recursing.
void CKTPDrawHelpers::GetDefWindowText(HWND hWnd, CString& strText) {
  const int nLength = static_cast<int>(::DefWindowProcW(hWnd, WM_GETTEXTLENGTH, 0, 0));
  wchar_t* pBuffer = strText.GetBuffer(nLength + 1);
  const int nRead =
      static_cast<int>(::DefWindowProcW(hWnd, WM_GETTEXT, nLength + 1, reinterpret_cast<LPARAM>(pBuffer)));
  // The stored length is bounded by the buffer, and a negative count becomes an empty string.
  strText.ReleaseBuffer(std::max(0, std::min(nRead, nLength)));
}

// Drops each marker and copies the character after it literally, so "Save && E&xit" becomes "Save
// & Exit". A lone ampersand at the end disappears.
void CKTPDrawHelpers::StripMnemonics(CString& strText) {
  CString strResult;
  const int nLength = strText.GetLength();
  for (int i = 0; i < nLength; ++i) {
    if (strText[i] == L'&') {
      if (++i >= nLength) break;
    }
    strResult += strText[i];
  }
  strText = strResult;
}

void CKTPDrawHelpers::StripMnemonics(wchar_t* lpszText) {
  // -1 is the common controls' marker for text supplied by callback, not a readable string.
  if (!lpszText || lpszText == reinterpret_cast<wchar_t*>(-1)) return;
  wchar_t* pOut = lpszText;
  // Rewriting in place works because the write position never passes the read position.
  for (const wchar_t* p = lpszText; *p; ++p) {
    if (*p == L'&' && !*++p) break;
    *pOut++ = *p;
  }
  *pOut = 0;
}

BOOL CKTPDrawHelpers::IsContextRTL(HDC hDC) {
  GetLayoutFn pfn = BoundGetLayout();
  return hDC && pfn && (pfn(hDC) & LAYOUT_RTL) == LAYOUT_RTL;
}

BOOL CKTPDrawHelpers::IsContextRTL(CDC* pDC) { return pDC && IsContextRTL(pDC->GetSafeHdc()); }

// Returns 0, the left-to-right layout, when there is no DC or the system lacks the function.
DWORD CKTPDrawHelpers::GetLayout(CDC* pDC) {
  GetLayoutFn pfn = BoundGetLayout();
  return pDC && pDC->GetSafeHdc() && pfn ? pfn(pDC->GetSafeHdc()) : 0;
}

// Replaces the whole layout value, so passing back what GetLayout returned earlier restores it.
void CKTPDrawHelpers::SetContextRTL(HDC hDC, DWORD dwLayout) {
  SetLayoutFn pfn = BoundSetLayout();
  if (hDC && pfn) pfn(hDC, dwLayout);
}

void CKTPDrawHelpers::SetContextRTL(CDC* pDC, DWORD dwLayout) {
  if (pDC) SetContextRTL(pDC->GetSafeHdc(), dwLayout);
}

BOOL CKTPDrawHelpers::IsWindowRTL(CWnd* pWnd) {
  return pWnd && pWnd->GetSafeHwnd() && (pWnd->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
}

// Either style is enough: mirroring the window moves the scroll bar as well.
BOOL CKTPDrawHelpers::IsVScrollOnTheLeft(CWnd* pWnd) {
  return pWnd && pWnd->GetSafeHwnd() && (pWnd->GetExStyle() & (WS_EX_LAYOUTRTL | WS_EX_LEFTSCROLLBAR)) != 0;
}

// Swaps the left and right arrows in a mirrored window, so key handling can be written for
// left-to-right order alone.
void CKTPDrawHelpers::KeyToLayout(CWnd* pWnd, UINT& nChar) {
  if (!IsWindowRTL(pWnd)) return;
  if (nChar == VK_LEFT)
    nChar = VK_RIGHT;
  else if (nChar == VK_RIGHT)
    nChar = VK_LEFT;
}

// Measures from the window's outer corner, not its client area. In a mirrored window x runs from
// the right edge: with a window from 100 to 500, screen x 480 becomes 20 instead of 380.
void CKTPDrawHelpers::ScreenToWindow(CWnd* pWnd, LPPOINT lpPoint) {
  if (!pWnd || !pWnd->GetSafeHwnd() || !lpPoint) return;
  CRect rc;
  pWnd->GetWindowRect(&rc);
  lpPoint->y -= rc.top;
  lpPoint->x = IsWindowRTL(pWnd) ? rc.right - lpPoint->x : lpPoint->x - rc.left;
}

BOOL CKTPDrawHelpers::IsTopParentActive(HWND hWnd) {
  // The top-level parent-owner: up through parents while the window is a
  // child, then through owners.
  HWND hTop = hWnd;
  for (HWND hNext = hWnd; hNext;
       hNext = (::GetWindowLongW(hNext, GWL_STYLE) & WS_CHILD) ? ::GetParent(hNext) : ::GetWindow(hNext, GW_OWNER))
    hTop = hNext;
  HWND hForeground = ::GetForegroundWindow();
  // Comparing with the last active popup also counts a foreground dialog owned by the top window
  // as active.
  return hTop && hForeground && ::GetLastActivePopup(hTop) == hForeground;
}

// Dispatches waiting paint messages without running other input. Returns TRUE once none are left
// and FALSE when the application is quitting.
BOOL CKTPDrawHelpers::ProcessPendingPaintMessages(HWND hWnd) {
  static const UINT kKinds[] = {WM_PAINT, WM_ERASEBKGND, WM_SYNCPAINT, WM_NCPAINT};
  for (;;) {
    MSG msg{};
    UINT nKind = 0;
    for (UINT kind : kKinds) {
      if (::PeekMessageW(&msg, hWnd, kind, kind, PM_NOREMOVE)) {
        nKind = kind;
        break;
      }
    }
    if (!nKind) return TRUE;
    // PeekMessageW returns WM_QUIT whatever the filter. Here it was just looked at and stays
    // queued; if it turns up in the removing call below, it is posted again so the main loop still
    // sees it.
    if (msg.message == WM_QUIT) return FALSE;
    // The queue may have changed since the first look, so a miss starts the scan again. After
    // dispatch, the window is validated because Windows keeps producing WM_PAINT while an update
    // region remains, and the loop would not end.
    if (!::PeekMessageW(&msg, hWnd, nKind, nKind, PM_REMOVE)) continue;
    if (msg.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      return FALSE;
    }
    ::DispatchMessageW(&msg);
    ::ValidateRect(msg.hwnd, nullptr);
  }
}

BOOL CKTPDrawHelpers::RegisterWndClass(HINSTANCE hInstance, LPCWSTR lpszClassName, UINT nStyle, HICON hIcon,
                                       HBRUSH hbrBackground) {
  if (!hInstance) hInstance = AfxGetInstanceHandle();
  if (!hInstance) hInstance = ::GetModuleHandleW(nullptr);
  WNDCLASSW wc{};
  // A class already registered under this name counts as success, and its style, icon and brush
  // are not compared with the arguments.
  if (::GetClassInfoW(hInstance, lpszClassName, &wc)) return TRUE;
  wc.style = nStyle;
  // Windows of this class have default behaviour until they are subclassed.
  wc.lpfnWndProc = ::DefWindowProcW;
  wc.hInstance = hInstance;
  wc.hIcon = hIcon;
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = hbrBackground;
  wc.lpszClassName = lpszClassName;
  return ::RegisterClassW(&wc) != 0;
}

// LineTo leaves out the end point: from (0, 0) to (5, 0) paints x 0 to 4. The DC's current
// position is left at the end point.
BOOL CKTPDrawHelpers::DrawLine(CDC* pDC, int x1, int y1, int x2, int y2, COLORREF clr) {
  if (!pDC || !pDC->GetSafeHdc()) return FALSE;
  CKTPPenDC pen(pDC->GetSafeHdc(), clr);
  pDC->MoveTo(x1, y1);
  pDC->LineTo(x2, y2);
  return TRUE;
}

void CKTPDrawHelpers::Triangle(CDC* pDC, CPoint pt0, CPoint pt1, CPoint pt2, COLORREF clrPen, COLORREF clrBrush) {
  if (!pDC || !pDC->GetSafeHdc()) return;
  // -1 means fill with the outline colour.
  if (clrBrush == static_cast<COLORREF>(-1)) clrBrush = clrPen;
  CKTPPenDC pen(pDC->GetSafeHdc(), clrPen);
  CKTPBrushDC brush(pDC->GetSafeHdc(), clrBrush);
  const POINT points[3] = {pt0, pt1, pt2};
  ::Polygon(pDC->GetSafeHdc(), points, 3);
}

void CKTPDrawHelpers::FillFramedRect(CDC* pDC, LPCRECT lpRect, COLORREF clrFrame, COLORREF clrFill) {
  if (!pDC || !pDC->GetSafeHdc() || !lpRect) return;
  pDC->Draw3dRect(lpRect, clrFrame, clrFrame);
  CRect rcInside(lpRect);
  rcInside.DeflateRect(1, 1);
  // A rectangle two pixels wide or high has no inside left, so just the frame is drawn.
  if (!rcInside.IsRectEmpty()) pDC->FillSolidRect(rcInside, clrFill);
}

// Cuts a small block out of the clip region at the corners, so later painting leaves them
// untouched. The blocks stay excluded until the caller restores the clip region. Above 96 DPI they
// grow with the scale.
void CKTPDrawHelpers::ExcludeCorners(CDC* pDC, CRect rc, BOOL bTopCornersOnly) {
  if (!pDC || !pDC->GetSafeHdc()) return;
  CKTPDpi* pDpi = KTPDpiHelper();
  const int cx = pDpi->GetDPIX() > 96 ? pDpi->ScaleX(1) : 1;
  const int cy = pDpi->GetDPIY() > 96 ? pDpi->ScaleY(1) : 1;
  HDC hDC = pDC->GetSafeHdc();
  ::ExcludeClipRect(hDC, rc.left, rc.top, rc.left + cx, rc.top + cy);
  ::ExcludeClipRect(hDC, rc.right - cx, rc.top, rc.right, rc.top + cy);
  if (!bTopCornersOnly) {
    ::ExcludeClipRect(hDC, rc.left, rc.bottom - cy, rc.left + cx, rc.bottom);
    ::ExcludeClipRect(hDC, rc.right - cx, rc.bottom - cy, rc.right, rc.bottom);
  }
}

BOOL CKTPDrawHelpers::DrawImageListItem(CDC* pDC, int nLeft, int nTop, int nRight, int nBottom, CImageList* pImageList,
                                        int nIndex) {
  if (!pDC || !pDC->GetSafeHdc() || !pImageList || !pImageList->GetSafeHandle()) return FALSE;
  // The icon is a new one made for this call, so it is destroyed after drawing. Going through an
  // icon allows stretching to the target rectangle.
  HICON hIcon = ::ImageList_GetIcon(pImageList->GetSafeHandle(), nIndex, ILD_NORMAL);
  if (!hIcon) return FALSE;
  const BOOL bResult =
      ::DrawIconEx(pDC->GetSafeHdc(), nLeft, nTop, hIcon, nRight - nLeft, nBottom - nTop, 0, nullptr, DI_NORMAL);
  ::DestroyIcon(hIcon);
  return bResult;
}
