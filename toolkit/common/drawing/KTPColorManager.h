#pragma once
// The toolkit's colour table and its paint-colour values.
//
// KTPGetColor(i) reads the table: indexes 0..62 are the system colours
// (1..29) and the derived toolkit colours (30..62), each the caller's
// override when set (-1 = none) or the standard value of the last refresh;
// any larger index is returned as a colour. The derived colours blend the
// system colours and are pushed apart where two of them must stay
// distinguishable, measured in a perceptually weighted colour space; ten
// gradient pairs follow the visual style in use. The skin framework
// refreshes the table whenever a skin is loaded or removed. Refreshes and
// reads happen on the UI thread and take no lock.
//
// Two seams make the branches reachable without changing the machine: the
// system-colour source (null = GetSysColor) and the theme wrapper, whose
// private table can stand in for the visual-style library.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/common/core/KTPCmdTarget.h"
#include "toolkit/common/system/KTPWinThemeWrapper.h"

class CKTPPaintManagerColor {
 public:
  CKTPPaintManagerColor() = default;
  virtual ~CKTPPaintManagerColor() = default;
  // The custom value when set, else the standard one.
  COLORREF GetColor() const { return m_clrCustom != static_cast<COLORREF>(-1) ? m_clrCustom : m_clrStandard; }
  operator COLORREF() const { return GetColor(); }
  void SetStandardValue(COLORREF clr) { m_clrStandard = clr; }
  void SetCustomValue(COLORREF clr) { m_clrCustom = clr; }
  COLORREF GetStandardColor() const { return m_clrStandard; }
  // The standard, then the custom value, as 32-bit words.
  virtual void Serialize(CArchive& ar);

 private:
  COLORREF m_clrStandard = static_cast<COLORREF>(-1);
  COLORREF m_clrCustom = static_cast<COLORREF>(-1);
};

class CKTPPaintManagerColorGradient {
 public:
  CKTPPaintManagerColorGradient() = default;
  virtual ~CKTPPaintManagerColorGradient() = default;
  void SetStandardValue(COLORREF clrLight, COLORREF clrDark, float fFactor = 0.5f);
  void SetStandardValue(COLORREF clr) { SetStandardValue(clr, clr, 0.5f); }
  void SetStandardValue(const CKTPPaintManagerColorGradient& other);
  // Light, dark, then the factor as a 32-bit float.
  virtual void Serialize(CArchive& ar);

  CKTPPaintManagerColor clrLight;
  CKTPPaintManagerColor clrDark;
  float fGradientFactor = 0.5f;
};

// Detected visual styles.
enum KTPCurrentSystemTheme {
  ktpSystemThemeUnknown = 0,
  ktpSystemThemeBlue = 1,
  ktpSystemThemeOlive = 2,
  ktpSystemThemeSilver = 3,
  ktpSystemThemeRoyale = 4,
  ktpSystemThemeAero = 5,
  ktpSystemThemeDefault = 6,
  ktpSystemThemeAuto = 7,
};

class CKTPColorManager : public CKTPCmdTarget {
 public:
  static constexpr int kColorCount = 63;
  static constexpr int kGradientCount = 10;
  using SysColorFn = COLORREF (*)(int nIndex);

  CKTPColorManager();
  ~CKTPColorManager() override = default;

  COLORREF GetColor(int nIndex) const;
  void RefreshColors(BOOL bReset = FALSE);
  void ResetCustomColors();
  // Overrides an entry of the table (-1 removes the override).
  void SetColor(int nIndex, COLORREF clr);
  COLORREF GetStandardColor(int nIndex) const { return m_clrStandard[nIndex]; }

  int GetCurrentSystemTheme() const;
  int GetSystemTheme() const { return m_nSystemTheme; }
  void SetTheme(int nTheme) { m_nThemeSetting = nTheme; }
  void SetClassicOnly(BOOL bClassicOnly) { m_bClassicOnly = bClassicOnly; }
  // Themed system colours are off: painters keep to their classic palettes.
  BOOL IsClassicOnly() const { return m_bClassicOnly; }

  const CKTPPaintManagerColorGradient& GetGradient(int nIndex) const { return m_gradients[nIndex]; }

  // Seams: the system colours (null = GetSysColor) and the visual style.
  void SetSystemColorSource(SysColorFn pfn) { m_pfnGetSysColor = pfn; }
  CKTPWinThemeWrapper& GetThemeWrapper() { return m_themeWrapper; }

  static BOOL IsLowResolution(HDC hDC = nullptr);
  // Per channel (w a + (d - w) b + d/2) / d, d = 100 below w = 100, else 1000.
  static COLORREF MixColors(COLORREF clrA, COLORREF clrB, int nWeight);
  static BOOL IsColorDistanceGreater(COLORREF clrA, COLORREF clrB, BOOL bScaled, float fK);
  static float ColorDistanceSquared(COLORREF clrA, COLORREF clrB);
  // The colour on the line through b in the weighted space at distance
  // T(a, k) from a.
  static COLORREF Separate(COLORREF clrA, COLORREF clrB, float fK);
  // b moved toward a until it lies at distance T(a, k).
  static COLORREF Pull(COLORREF clrA, COLORREF clrB, float fK);
  // (2 - min(trunc(|c|), 220) / 220) k.
  static float Threshold(COLORREF clr, float fK);

 private:
  COLORREF Eff(int nIndex) const { return GetColor(nIndex); }
  int DetectSystemTheme();
  void RefreshGradients(BOOL bLowColor);
  // RefreshColors' stages, in order: the system's colours and the defaults
  // the tints start from; the tints mixed from them (or, in high contrast,
  // taken as they are); tints too close to their neighbours moved apart;
  // the face's lighter and darker shades; the tree view's line colour.
  void ReadBaseColors();
  void MixTintColors(BOOL bHighContrast);
  void SeparateTintColors(BOOL bHighContrast);
  void ShadeFaceColors();
  void ReadTreeLineColor();

  CKTPPaintManagerColorGradient m_gradients[kGradientCount];
  BOOL m_bAllowRoyale = TRUE;
  BOOL m_bAllowAero = TRUE;
  BOOL m_bClassicOnly = FALSE;
  COLORREF m_clrStandard[kColorCount] = {};
  COLORREF m_clrOverride[kColorCount];
  SysColorFn m_pfnGetSysColor = nullptr;
  int m_nThemeSetting = ktpSystemThemeDefault;
  int m_nSystemTheme = ktpSystemThemeUnknown;
  CKTPWinThemeWrapper m_themeWrapper;
};

CKTPColorManager* KTPColorManager();
COLORREF KTPGetColor(int nIndex);
void KTPRefreshColors(BOOL bReset = FALSE);
// The accent colour (ambient property 0, the composition colour on Windows 10
// and later, else the active caption) in one of its variants.
COLORREF KTPGetAccentColor(int nVariant);
// One variant of a base accent colour: 1 and 2 darker by 16 and 32 per
// channel, 3 lighter by 16, 4 to 6 black or white for text on it.
COLORREF KTPAccentVariant(COLORREF clrBase, int nVariant);
