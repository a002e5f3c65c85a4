/*
 * Keeps a table of standard colours, with a parallel table of overrides that win when a colour is
 * read. RefreshColors rebuilds the standard table in steps: system colours are read, tints mixed
 * from them, tints that lie too close to their background pushed away, and shades and gradients
 * derived last. Later steps read and overwrite entries of earlier ones, so their order matters.
 * Distances are measured in a weighted RGB space in which green counts most. The accent functions
 * at the end work from an ambient or system accent colour and turn to the table only as a last
 * resort.
 */
#include "toolkit/common/drawing/KTPColorManager.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/common/core/KTPSingleton.h"
#include "toolkit/common/system/KTPSystemLibrary.h"
#include "toolkit/common/system/KTPSystemVersion.h"

namespace {

// Marks an entry without an override. RGB leaves the top byte 0, so no colour it builds equals
// this value.
constexpr COLORREF kNone = static_cast<COLORREF>(-1);

// The weighted space: green counts most, blue least, as the eye sees them.
constexpr double kRange[3] = {195.0, 390.0, 65.0};

struct Weighted {
  double v[3];
};

// Scales each channel to its weight: white becomes (195, 390, 65), whose length of about 441 is
// the greatest brightness possible.
Weighted ToWeighted(COLORREF clr) {
  return Weighted{{GetRValue(clr) * 195.0 / 255.0, GetGValue(clr) * 390.0 / 255.0, GetBValue(clr) * 65.0 / 255.0}};
}

// Clamps before converting, as Pull and Separate can produce points outside the colour cube, and
// rounds to nearest: a red of 97.5 gives 127.5 + 0.5, so 128.
COLORREF FromWeighted(const Weighted& w) {
  int c[3];
  for (int i = 0; i < 3; ++i) {
    const double x = std::clamp(w.v[i], 0.0, kRange[i]);
    c[i] = std::clamp(static_cast<int>(x * 255.0 / kRange[i] + 0.5), 0, 255);
  }
  return RGB(c[0], c[1], c[2]);
}

double Dot(const Weighted& a, const Weighted& b) { return a.v[0] * b.v[0] + a.v[1] * b.v[1] + a.v[2] * b.v[2]; }

float Brightness(COLORREF clr) { return std::sqrt(CKTPColorManager::ColorDistanceSquared(clr, 0)); }

template <class Fn>
COLORREF PerChannel(COLORREF a, COLORREF b, Fn fn) {
  return RGB(fn(GetRValue(a), GetRValue(b)), fn(GetGValue(a), GetGValue(b)), fn(GetBValue(a), GetBValue(b)));
}

bool HasDot(const wchar_t* haystack, const wchar_t* needle) { return std::wcsstr(haystack, needle) != nullptr; }

// a and b lie farther apart than a's threshold for k.
bool FartherThan(COLORREF a, COLORREF b, float k) {
  const float t = CKTPColorManager::Threshold(a, k);
  // Compares squares, which saves taking a root.
  return CKTPColorManager::ColorDistanceSquared(a, b) > t * t;
}

}  // namespace

void CKTPPaintManagerColor::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<DWORD>(m_clrStandard) << static_cast<DWORD>(m_clrCustom);
  } else {
    DWORD dwStandard = 0, dwCustom = 0;
    // The read order must stay that of the write above, standard before custom, or stored data
    // comes back swapped.
    ar >> dwStandard >> dwCustom;
    m_clrStandard = dwStandard;
    m_clrCustom = dwCustom;
  }
}

void CKTPPaintManagerColorGradient::SetStandardValue(COLORREF clrLight_, COLORREF clrDark_, float fFactor) {
  clrLight.SetStandardValue(clrLight_);
  clrDark.SetStandardValue(clrDark_);
  fGradientFactor = fFactor;
}

void CKTPPaintManagerColorGradient::SetStandardValue(const CKTPPaintManagerColorGradient& other) {
  SetStandardValue(other.clrLight.GetColor(), other.clrDark.GetColor(), other.fGradientFactor);
}

void CKTPPaintManagerColorGradient::Serialize(CArchive& ar) {
  clrLight.Serialize(ar);
  clrDark.Serialize(ar);
  if (ar.IsStoring())
    ar << fGradientFactor;
  else
    ar >> fGradientFactor;
}

CKTPColorManager::CKTPColorManager() {
  std::fill(std::begin(m_clrOverride), std::end(m_clrOverride), kNone);
  RefreshColors(TRUE);
  // Gradients 7 to 9 are fixed. RefreshGradients writes only 0 to 6, so setting these once here is
  // enough.
  m_gradients[7].SetStandardValue(0x8CD5FF, 0x55ADFF, 0.5f);
  m_gradients[8].SetStandardValue(0x4B8EFE, 0x8BCFFF, 0.5f);
  m_gradients[9].SetStandardValue(0xC8F3FF, 0x97D4FF, 0.5f);
}

// An index outside the table is returned as it is, so callers can pass a literal colour where an
// index is expected.
COLORREF CKTPColorManager::GetColor(int nIndex) const {
  if (nIndex >= 0 && nIndex < kColorCount)
    return m_clrOverride[nIndex] != kNone ? m_clrOverride[nIndex] : m_clrStandard[nIndex];
  return static_cast<COLORREF>(nIndex);
}

void CKTPColorManager::SetColor(int nIndex, COLORREF clr) {
  // Storing kNone removes the override. Only the override changes here; the standard entries are
  // not recomputed until the next RefreshColors.
  if (nIndex >= 0 && nIndex < kColorCount) m_clrOverride[nIndex] = clr;
}

void CKTPColorManager::ResetCustomColors() { std::fill(std::begin(m_clrOverride), std::end(m_clrOverride), kNone); }

int CKTPColorManager::GetCurrentSystemTheme() const {
  // An explicit theme setting beats detection; only the default and automatic settings use the
  // detected theme.
  return m_nThemeSetting == ktpSystemThemeDefault || m_nThemeSetting == ktpSystemThemeAuto ? m_nSystemTheme
                                                                                           : m_nThemeSetting;
}

BOOL CKTPColorManager::IsLowResolution(HDC hDC) {
  // A memory DC answers from the bitmap drawn into, which costs no trip to
  // the display driver (painting asks once per gradient); its stock
  // one-pixel monochrome bitmap says nothing, so the device answers then.
  if (hDC && ::GetObjectType(hDC) == OBJ_MEMDC) {
    BITMAP bm{};
    HGDIOBJ hBitmap = ::GetCurrentObject(hDC, OBJ_BITMAP);
    if (hBitmap && ::GetObjectW(hBitmap, sizeof(bm), &bm) == sizeof(bm) && bm.bmBitsPixel > 1)
      return bm.bmBitsPixel <= 8;
  }
  HDC hScreen = hDC ? nullptr : ::GetDC(nullptr);
  const int nBits = ::GetDeviceCaps(hDC ? hDC : hScreen, BITSPIXEL);
  if (hScreen) ::ReleaseDC(nullptr, hScreen);
  // 8 bits count as low resolution and 16 do not; a device that reports 0 bits is not treated as
  // low.
  return nBits >= 1 && nBits <= 8;
}

COLORREF CKTPColorManager::MixColors(COLORREF clrA, COLORREF clrB, int nWeight) {
  // The weight of clrA is in percent below 100 and in thousandths from 100 up: 90 means 90
  // percent, but 165 means 16.5. Adding d / 2 rounds to nearest. For channels 255 and 200 at
  // weight 165: (42075 + 167000 + 500) / 1000 = 209.
  const int d = nWeight < 100 ? 100 : 1000;
  return PerChannel(clrA, clrB, [&](int a, int b) { return (nWeight * a + (d - nWeight) * b + d / 2) / d; });
}

float CKTPColorManager::ColorDistanceSquared(COLORREF clrA, COLORREF clrB) {
  const Weighted a = ToWeighted(clrA), b = ToWeighted(clrB);
  double sum = 0;
  for (int i = 0; i < 3; ++i) sum += (a.v[i] - b.v[i]) * (a.v[i] - b.v[i]);
  return static_cast<float>(sum);
}

float CKTPColorManager::Threshold(COLORREF clr, float fK) {
  // Dark colours get a larger threshold. Black has brightness 0 and yields 2 * fK, so 70 for 35;
  // from brightness 220 up the factor is 1, so 35 stays 35.
  const int nBrightness = std::min(static_cast<int>(Brightness(clr)), 220);
  return (2.0f - static_cast<float>(nBrightness) / 220.0f) * fK;
}

BOOL CKTPColorManager::IsColorDistanceGreater(COLORREF clrA, COLORREF clrB, BOOL bScaled, float fK) {
  // A scaled threshold loses its fraction first: 35.9 is used as 35.
  if (bScaled) fK = Threshold(clrA, static_cast<float>(static_cast<int>(fK)));
  return ColorDistanceSquared(clrA, clrB) > fK * fK;
}

COLORREF CKTPColorManager::Pull(COLORREF clrA, COLORREF clrB, float fK) {
  const Weighted a = ToWeighted(clrA);
  Weighted b = ToWeighted(clrB);
  const double r = std::sqrt(static_cast<double>(ColorDistanceSquared(clrA, clrB)));
  const double f = Threshold(clrA, fK);
  // Equal colours have no direction to move along, and the division below would be by zero.
  if (r <= 0) return clrB;
  // Moves b towards a until the distance is f: with r = 100 and f = 35, b covers 65 percent of the
  // way. Callers here check FartherThan first; with r below f the fraction would be negative and
  // push b away.
  const double fraction = (r - f) / r;
  for (int i = 0; i < 3; ++i) b.v[i] += (a.v[i] - b.v[i]) * fraction;
  return FromWeighted(b);
}

// Finds a replacement for clrB at distance f from clrA, on the line from black or white through
// clrB, so that it keeps the character of clrB while standing out from clrA.
COLORREF CKTPColorManager::Separate(COLORREF clrA, COLORREF clrB, float fK) {
  const float f = Threshold(clrA, fK);
  const float la = Brightness(clrA), lb = Brightness(clrB);
  // Chooses the side with room. A white clrA has brightness 441 against f = 50 for fK 50, so a
  // darker clrB goes towards black. For a black clrA and a brighter clrB the first test fails, so
  // it goes towards white. 442 is the length of white, rounded up.
  const bool bTowardBlack = (la < lb && la > 442.0f - f) || (la >= lb && la > f);
  Weighted a = ToWeighted(clrA), b = ToWeighted(clrB);
  // Mirroring both colours makes white the origin, so the same geometry serves both directions;
  // the result is mirrored back at the end.
  if (!bTowardBlack)
    for (int i = 0; i < 3; ++i) {
      a.v[i] = kRange[i] - a.v[i];
      b.v[i] = kRange[i] - b.v[i];
    }
  // The floor keeps the divisions by n defined when b is the origin itself.
  const double n = std::max(std::sqrt(Dot(b, b)), 0.001);
  const double ab = Dot(a, b);
  // p * b is the foot of the perpendicular from a onto the line through b, and off is the vector
  // from a to that foot.
  const double p = ab / (n * n);
  Weighted off;
  for (int i = 0; i < 3; ++i) off.v[i] = p * b.v[i] - a.v[i];
  // When the line through b passes farther than f from a there is no point
  // at distance f on it; the nearest one (q clamped at 0) is the best answer,
  // and a negative root would otherwise turn the colour into garbage.
  const double q = std::max(static_cast<double>(f) * f - Dot(off, off), 0.0);
  // Of the two points at distance f this takes the one nearer the origin. With a on the line at
  // 300 and f = 50, t is 250.
  const double t = ab / n - std::sqrt(q);
  Weighted result;
  for (int i = 0; i < 3; ++i) {
    result.v[i] = t * b.v[i] / n;
    if (!bTowardBlack) result.v[i] = kRange[i] - result.v[i];
  }
  return FromWeighted(result);
}

int CKTPColorManager::DetectSystemTheme() {
  // Without an active visual style, or on a palette display, no theme palette applies and the
  // gradients are blended from system colours.
  if (!m_themeWrapper.IsThemeActive() || IsLowResolution()) return ktpSystemThemeUnknown;
  wchar_t szFile[MAX_PATH] = {}, szColor[MAX_PATH] = {}, szSize[MAX_PATH] = {};
  if (FAILED(m_themeWrapper.GetCurrentThemeName(szFile, MAX_PATH, szColor, MAX_PATH, szSize, MAX_PATH)))
    return ktpSystemThemeUnknown;
  // Makes sure that both strings end before they are lower-cased; the comparisons below are
  // case-sensitive and use lower-case names.
  szFile[MAX_PATH - 1] = szColor[MAX_PATH - 1] = L'\0';
  ::CharLowerW(szFile);
  ::CharLowerW(szColor);
  if (HasDot(szFile, L"luna.msstyles") || HasDot(szFile, L"winxp.luna.ktpstyles")) {
    // A colour scheme that matches none of the three falls through to the later tests and ends as
    // unknown.
    if (std::wcscmp(szColor, L"normalcolor") == 0) return ktpSystemThemeBlue;
    if (std::wcscmp(szColor, L"homestead") == 0) return ktpSystemThemeOlive;
    if (std::wcscmp(szColor, L"metallic") == 0) return ktpSystemThemeSilver;
  }
  if (m_bAllowRoyale && (HasDot(szFile, L"royale.msstyles") || HasDot(szFile, L"winxp.royale.ktpstyles")))
    return ktpSystemThemeRoyale;
  if (m_bAllowAero && HasDot(szFile, L"aero.msstyles")) return ktpSystemThemeAero;
  return ktpSystemThemeUnknown;
}

void CKTPColorManager::RefreshColors(BOOL bReset) {
  // The theme has to be known before RefreshGradients runs, since that picks its palette by it.
  m_nSystemTheme = DetectSystemTheme();
  const BOOL bLowColor = IsLowResolution();
  if (bReset) ResetCustomColors();
  ReadBaseColors();

  // With few colours the tints keep their unmixed system defaults, because mixed shades would not
  // be shown faithfully.
  if (bLowColor) {
    RefreshGradients(TRUE);
    return;
  }

  const COLORREF F = Eff(COLOR_BTNFACE), BT = Eff(COLOR_BTNTEXT);
  // Only pure black and white, either way round, count as high contrast here.
  const BOOL bHighContrast =
      (F == RGB(0, 0, 0) && BT == RGB(255, 255, 255)) || (F == RGB(255, 255, 255) && BT == RGB(0, 0, 0));
  // The order is fixed: separation works on the mixed tints, and ShadeFaceColors copies entries 30
  // and 40, which must be final by then.
  MixTintColors(bHighContrast);
  SeparateTintColors(bHighContrast);
  ShadeFaceColors();
  RefreshGradients(FALSE);
  ReadTreeLineColor();
}

void CKTPColorManager::ReadBaseColors() {
  // Clears the whole table, so everything derived must be written after this. Index 0 is not read
  // from the system and stays 0.
  std::fill(std::begin(m_clrStandard), std::end(m_clrStandard), 0);
  for (int i = 1; i <= 29; ++i) m_clrStandard[i] = m_pfnGetSysColor ? m_pfnGetSysColor(i) : ::GetSysColor(i);

  const COLORREF W = Eff(COLOR_WINDOW), MT = Eff(COLOR_MENUTEXT), WT = Eff(COLOR_WINDOWTEXT);
  const COLORREF H = Eff(COLOR_HIGHLIGHT), HT = Eff(COLOR_HIGHLIGHTTEXT), F = Eff(COLOR_BTNFACE);
  const COLORREF S = Eff(COLOR_BTNSHADOW), G = Eff(COLOR_GRAYTEXT), BT = Eff(COLOR_BTNTEXT);
  const COLORREF defaults[33] = {F,  W, H,  H, S, G, W, H, S, S, S, W, S, S, WT, MT, BT,
                                 HT, S, HT, H, F, S, F, S, F, F, S, G, 0, S, S,  0};
  // defaults[i] goes to index 30 + i, so the first entry is colour 30 and the last is colour 62.
  // Whatever no later step replaces keeps this value.
  for (int i = 0; i < 33; ++i) m_clrStandard[30 + i] = defaults[i];
}

void CKTPColorManager::MixTintColors(BOOL bHighContrast) {
  const COLORREF W = Eff(COLOR_WINDOW), H = Eff(COLOR_HIGHLIGHT), HT = Eff(COLOR_HIGHLIGHTTEXT);
  const COLORREF F = Eff(COLOR_BTNFACE), S = Eff(COLOR_BTNSHADOW), G = Eff(COLOR_GRAYTEXT), BT = Eff(COLOR_BTNTEXT);
  auto set = [&](int i, COLORREF clr) { m_clrStandard[i] = clr; };
  // High contrast uses unmixed system colours, so no in-between shade weakens the contrast the
  // user chose.
  if (bHighContrast) {
    for (int i : {31, 36, 50}) set(i, H);
    set(45, HT);
    for (int i : {32, 37, 38, 43}) set(i, BT);
  } else {
    set(30, MixColors(W, F, 165));
    set(31, MixColors(H, W, 30));
    set(33, MixColors(H, W, 50));
    set(41, MixColors(F, W, 143));
    set(35, MixColors(G, W, 70));
    set(38, MixColors(S, W, 75));
    set(39, MixColors(S, W, 70));
    set(43, MixColors(Eff(46), S, 20));
    set(61, MixColors(Eff(46), S, 15));
    set(40, MixColors(S, W, 90));
    set(42, MixColors(F, S, 90));
  }
}

void CKTPColorManager::SeparateTintColors(BOOL bHighContrast) {
  const COLORREF W = Eff(COLOR_WINDOW), H = Eff(COLOR_HIGHLIGHT), F = Eff(COLOR_BTNFACE);
  auto set = [&](int i, COLORREF clr) { m_clrStandard[i] = clr; };
  // Colour 30 is settled first because many rows below measure against it. It is pulled back when
  // it strays too far from the face colour.
  if (FartherThan(F, Eff(30), 35)) set(30, Pull(F, Eff(30), 35));

  struct Separation {
    int dest, a, b;
    float k;
  };
  static const Separation separations[] = {{31, 30, 31, 50},  {32, 30, 13, 100}, {33, 30, 33, 30},  {35, 41, 35, 80},
                                           {37, 33, 37, 100}, {38, 30, 38, 85},  {39, 30, 39, 50},  {43, 41, 43, 100},
                                           {61, 30, 61, 100}, {40, 30, 40, 80},  {44, 41, 44, 180}, {45, 31, 45, 180},
                                           {46, 30, 46, 180}, {47, 33, 47, 180}};
  // Each row keeps b at least k, scaled by the brightness of a, away from a, and stores the moved
  // colour in dest. Rows run in order: 31 and 33 are settled before the rows that use them as a.
  // Only the row for 32 starts from another entry, the system highlight at 13.
  for (const Separation& s : separations)
    if (!FartherThan(Eff(s.a), Eff(s.b), s.k)) set(s.dest, Separate(Eff(s.a), Eff(s.b), s.k));

  // Sets an upper limit as well: the table kept 35 at least 80 from 41, and this keeps it within
  // 145, both before brightness scaling.
  if (FartherThan(Eff(41), Eff(35), 145)) set(35, Pull(Eff(41), Eff(35), 145));

  if (!bHighContrast) {
    // Read after separation, so 36 follows the final 30: half of it, 40 percent window and 10
    // percent highlight. Each share is cut to an integer, so three whites give 127 + 102 + 25 =
    // 254.
    const COLORREF c30 = Eff(30);
    set(36, RGB(GetRValue(c30) * 50 / 100 + GetRValue(W) * 40 / 100 + GetRValue(H) * 10 / 100,
                GetGValue(c30) * 50 / 100 + GetGValue(W) * 40 / 100 + GetGValue(H) * 10 / 100,
                GetBValue(c30) * 50 / 100 + GetBValue(W) * 40 / 100 + GetBValue(H) * 10 / 100));
  }
}

void CKTPColorManager::ShadeFaceColors() {
  const COLORREF F = Eff(COLOR_BTNFACE), S = Eff(COLOR_BTNSHADOW);
  auto set = [&](int i, COLORREF clr) { m_clrStandard[i] = clr; };
  // The brightest channel is the scale for lightening the face with its hue kept; a black face has
  // no hue and would divide by zero, so it gets a fixed grey.
  const int mF = std::max({GetRValue(F), GetGValue(F), GetBValue(F)});
  if (mF == 0) {
    set(48, RGB(35, 35, 35));
  } else {
    // Raises the brightest channel by 35, or up to 255. A face of (200, 180, 160) has s = 235 and
    // becomes (235, 211, 188).
    const int s = mF + std::min(255 - mF, 35);
    set(48, RGB(s * GetRValue(F) / mF, s * GetGValue(F) / mF, s * GetBValue(F) / mF));
  }

  if (F == 0) {
    set(49, RGB(127, 127, 127));
  } else {
    const int mS = std::max({GetRValue(S), GetGValue(S), GetBValue(S)});
    // Darkens the shadow in the same way, by 43 but not below 0: a grey of 160 becomes 117.
    const int s = std::max(mS - 43, 0);
    set(49, mS == 0 ? 0 : RGB(s * GetRValue(S) / mS, s * GetGValue(S) / mS, s * GetBValue(S) / mS));
  }

  const COLORREF c31 = m_clrStandard[31];
  set(34, RGB(static_cast<int>(GetRValue(c31) * 0.75), static_cast<int>(GetGValue(c31) * 0.75),
              static_cast<int>(GetBValue(c31) * 0.75)));
  set(COLOR_3DLIGHT,
      RGB(std::min(GetRValue(F) + 15, 255), std::min(GetGValue(F) + 15, 255), std::min(GetBValue(F) + 15, 255)));
  set(53, Eff(30));
  set(58, Eff(40));
  set(60, m_clrStandard[40]);
}

void CKTPColorManager::ReadTreeLineColor() {
  // The tree view's own line colour when a visual style draws it.
  CKTPWinThemeWrapper& theme = m_themeWrapper;
  theme.OpenThemeData(nullptr, L"TREEVIEW");
  COLORREF clrLine = 0;
  // When no theme supplies the colour, 57 keeps the button shadow that ReadBaseColors gave it.
  if (theme.IsAppThemeReady() && SUCCEEDED(theme.GetThemeColor(0, 0, 3801, &clrLine))) m_clrStandard[57] = clrLine;
  theme.CloseThemeData();
}

void CKTPColorManager::RefreshGradients(BOOL bLowColor) {
  const COLORREF W = Eff(COLOR_WINDOW), F = Eff(COLOR_BTNFACE), S = Eff(COLOR_BTNSHADOW);
  // m_bClassicOnly hides the theme, which leads to the blended gradients below.
  const int nTheme = m_bClassicOnly ? ktpSystemThemeUnknown : GetCurrentSystemTheme();
  struct Row {
    COLORREF light, dark;
    float factor;
  };
  // The literals are COLORREFs, with blue in the high byte: 0xD68759 is red 0x59, green 0x87, blue
  // 0xD6.
  static const Row blue[7] = {{0xD68759, 0x962D00, 0.5f},  {0xF5BE9E, 0xFADAC4, 0.5f}, {0xD68759, 0x962D00, 0.5f},
                              {0xFEECDD, 0xE2A981, 0.75f}, {0xFFEFE3, 0xE4AD87, 0.5f}, {0xF6DDCB, 0xDCA179, 0.5f},
                              {0xFFEFE3, 0xE7B593, 0.5f}};
  static const Row olive[7] = {{0x82C0AF, 0x447A63, 0.5f}, {0xA7D9D9, 0xE4F1F2, 0.5f}, {0x6F8E78, 0x435B49, 0.5f},
                               {0xDEF7F4, 0x91C6B7, 0.3f}, {0xEDFFFF, 0x92C7B8, 0.3f}, {0xD1E6E6, 0x78B4A4, 0.3f},
                               {0xD5F0EC, 0x9FCEC2, 0.5f}};
  static const Row silver[7] = {{0xBFA7A8, 0x916F70, 0.5f},  {0xE5D7D7, 0xF7F3F3, 0.5f},  {0xBFA7A8, 0x977677, 0.5f},
                                {0xFFF9F9, 0xB79B9C, 0.75f}, {0xFFF9F9, 0xB99D9F, 0.75f}, {0xE2D7D7, 0x9E7E80, 0.75f},
                                {0xF1E7E9, 0xCDB9BA, 0.5f}};
  const Row* pRows = nullptr;
  COLORREF clr54 = kNone;
  switch (nTheme) {
    case ktpSystemThemeBlue:
    case ktpSystemThemeRoyale:
    case ktpSystemThemeAero:
      pRows = blue;
      clr54 = 0x962D00;
      break;
    case ktpSystemThemeOlive:
      pRows = olive;
      clr54 = 0x588060;
      break;
    case ktpSystemThemeSilver:
      pRows = silver;
      clr54 = 0x947C7C;
      break;
  }
  if (pRows) {
    for (int i = 0; i < 7; ++i) m_gradients[i].SetStandardValue(pRows[i].light, pRows[i].dark, pRows[i].factor);
    // Only a theme palette replaces 54; the blended branch leaves it at the default from
    // ReadBaseColors.
    m_clrStandard[54] = clr54;
  } else {
    auto blend = [&](int wW, int wF, int d) {
      // A rounded weighted mean: blend(7, 93, 100) of 255 and 200 is (1785 + 18600 + 50) / 100 =
      // 204. The weights must add up to d, or the result could leave the 0 to 255 range.
      return PerChannel(W, F, [&](int w, int f) { return (wW * w + wF * f + d / 2) / d; });
    };
    m_gradients[0].SetStandardValue(S, S, 0.5f);
    m_gradients[1].SetStandardValue(F, MixColors(W, F, 785), 0.5f);
    m_gradients[2].SetStandardValue(F, S, 0.5f);
    m_gradients[3].SetStandardValue(MixColors(W, F, 795), F, 0.5f);
    m_gradients[4].SetStandardValue(MixColors(W, F, 855), blend(7, 93, 100), 0.5f);
    m_gradients[5].SetStandardValue(blend(6, 4, 10),
                                    PerChannel(S, F, [](int s, int f) { return (s + 19 * f + 10) / 20; }), 0.5f);
    m_gradients[6].SetStandardValue(MixColors(W, F, 835), blend(29, 21, 50), 0.5f);
  }
  // Comes after both branches so that it overrides either: equal ends make gradients 1 and 3 flat
  // where few colours are available.
  if (bLowColor) {
    m_gradients[3].SetStandardValue(F, F, 0.5f);
    m_gradients[1].SetStandardValue(F, F, 0.5f);
  }
}

CKTPColorManager* KTPColorManager() {
  static CKTPSingleton<CKTPColorManager> holder;
  return holder.GetInstance();
}

COLORREF KTPGetColor(int nIndex) {
  UINT nUnsigned = static_cast<UINT>(nIndex);
  // A negative index turns into a large unsigned value and is capped, so -1 comes back as
  // 0x7FFFFFFF, not as kNone. Other values past the table are returned as literal colours.
  if (nUnsigned > 0x7FFFFFFFu) nUnsigned = 0x7FFFFFFFu;
  if (nUnsigned < static_cast<UINT>(CKTPColorManager::kColorCount))
    return KTPColorManager()->GetColor(static_cast<int>(nUnsigned));
  return nUnsigned;
}

void KTPRefreshColors(BOOL bReset) { KTPColorManager()->RefreshColors(bReset); }

COLORREF KTPGetAccentColor(int nVariant) {
  COLORREF clrBase = kNone;
  const VARIANT& ambient = KTPApplication().GetAmbientProperty(0);
  // An ambient value of -1 equals kNone, so it counts as not set and the system is asked instead.
  if (ambient.vt == VT_I4) clrBase = static_cast<COLORREF>(ambient.lVal);
  if (clrBase == kNone && KTPSystemVersion()->IsWin10OrGreater()) {
    using GetColorizationFn = HRESULT(WINAPI*)(DWORD*, BOOL*);
    // Looked up once per process and kept, even when the lookup fails; the module is not released
    // here, so the pointer stays usable.
    static const GetColorizationFn pfn = [] {
      HMODULE hModule = KTPLoadSystemLibrary(L"dwmapi.dll");
      return hModule ? reinterpret_cast<GetColorizationFn>(::GetProcAddress(hModule, "DwmGetColorizationColor"))
                     : nullptr;
    }();
    DWORD dwArgb = 0;
    BOOL bOpaque = FALSE;
    // The system reports 0xAARRGGBB while a COLORREF has red lowest, so the channels are taken
    // apart and the alpha dropped: 0xC40078D7 gives RGB(0, 0x78, 0xD7).
    if (pfn && SUCCEEDED(pfn(&dwArgb, &bOpaque)))
      clrBase = RGB((dwArgb >> 16) & 0xFF, (dwArgb >> 8) & 0xFF, dwArgb & 0xFF);
  }
  if (clrBase == kNone) clrBase = KTPGetColor(COLOR_ACTIVECAPTION);
  return KTPAccentVariant(clrBase, nVariant);
}

COLORREF KTPAccentVariant(COLORREF clrBase, int nVariant) {
  auto channels = [&](auto fn) { return RGB(fn(GetRValue(clrBase)), fn(GetGValue(clrBase)), fn(GetBValue(clrBase))); };
  switch (nVariant) {
    case 1:
      // Darkens by 16 and stops at 0: 16 gives 0 and 17 gives 1.
      return channels([](int c) { return c < 17 ? 0 : c - 16; });
    case 2:
      return channels([](int c) { return c < 33 ? 0 : c - 32; });
    case 3:
      // Lightens by 16 and stops at 255, which 239 reaches exactly.
      return channels([](int c) { return c < 240 ? c + 16 : 255; });
    case 4:
    case 5:
    case 6: {
      // These variants give black or white, whichever contrasts with the base. RGB(0, 120, 215)
      // has a luma of about 0.37, so the answer is white.
      const double luma =
          (0.299 * GetRValue(clrBase) + 0.587 * GetGValue(clrBase) + 0.114 * GetBValue(clrBase)) / 255.0;
      return luma > 0.5 ? RGB(0, 0, 0) : RGB(255, 255, 255);
    }
    default:
      return clrBase;
  }
}
