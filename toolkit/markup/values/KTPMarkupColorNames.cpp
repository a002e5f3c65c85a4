/*
 * Turns colour text into a 32-bit markup colour. KTPMarkupParseColor looks at the first character:
 * without a "#" the text goes to a search of the constant name table, with one it is read as
 * hexadecimal channels. Hexadecimal text is tried with a plain digit reader first and with the
 * scanner only if that refuses it. Both routes end in MarkupColor, which puts the channels in
 * COLORREF order, and the result is stored only after the whole text was read.
 */
#include "toolkit/markup/values/KTPMarkupColorNames.h"

#include <cstdio>
#include <cwchar>
#include <iterator>

namespace {
// One row of the name table. The name must begin with a capital letter, because the search
// compares that letter with the upper-cased first letter of the text.
struct CNamedColor {
  LPCWSTR lpszName;
  BYTE nAlpha;
  DWORD dwWebRgb;  // 0xRRGGBB, as colours are published
};

// Alphabetical, so the names of one first letter lie together.
const CNamedColor g_namedColors[] = {
    {L"AliceBlue", 0xFF, 0xF0F8FF},
    {L"AntiqueWhite", 0xFF, 0xFAEBD7},
    {L"Aqua", 0xFF, 0x00FFFF},
    {L"Aquamarine", 0xFF, 0x7FFFD4},
    {L"Azure", 0xFF, 0xF0FFFF},
    {L"Beige", 0xFF, 0xF5F5DC},
    {L"Bisque", 0xFF, 0xFFE4C4},
    {L"Black", 0xFF, 0x000000},
    {L"BlanchedAlmond", 0xFF, 0xFFEBCD},
    {L"Blue", 0xFF, 0x0000FF},
    {L"BlueViolet", 0xFF, 0x8A2BE2},
    {L"Brown", 0xFF, 0xA52A2A},
    {L"BurlyWood", 0xFF, 0xDEB887},
    {L"CadetBlue", 0xFF, 0x5F9EA0},
    {L"Chartreuse", 0xFF, 0x7FFF00},
    {L"Chocolate", 0xFF, 0xD2691E},
    {L"Coral", 0xFF, 0xFF7F50},
    {L"CornflowerBlue", 0xFF, 0x6495ED},
    {L"Cornsilk", 0xFF, 0xFFF8DC},
    {L"Crimson", 0xFF, 0xDC143C},
    {L"Cyan", 0xFF, 0x00FFFF},
    {L"DarkBlue", 0xFF, 0x00008B},
    {L"DarkCyan", 0xFF, 0x008B8B},
    {L"DarkGoldenrod", 0xFF, 0xB8860B},
    {L"DarkGray", 0xFF, 0xA9A9A9},
    {L"DarkGreen", 0xFF, 0x006400},
    {L"DarkKhaki", 0xFF, 0xBDB76B},
    {L"DarkMagenta", 0xFF, 0x8B008B},
    {L"DarkOliveGreen", 0xFF, 0x556B2F},
    {L"DarkOrange", 0xFF, 0xFF8C00},
    {L"DarkOrchid", 0xFF, 0x9932CC},
    {L"DarkRed", 0xFF, 0x8B0000},
    {L"DarkSalmon", 0xFF, 0xE9967A},
    {L"DarkSeaGreen", 0xFF, 0x8FBC8F},
    {L"DarkSlateBlue", 0xFF, 0x483D8B},
    {L"DarkSlateGray", 0xFF, 0x2F4F4F},
    {L"DarkTurquoise", 0xFF, 0x00CED1},
    {L"DarkViolet", 0xFF, 0x9400D3},
    {L"DeepPink", 0xFF, 0xFF1493},
    {L"DeepSkyBlue", 0xFF, 0x00BFFF},
    {L"DimGray", 0xFF, 0x696969},
    {L"DodgerBlue", 0xFF, 0x1E90FF},
    {L"Firebrick", 0xFF, 0xB22222},
    {L"FloralWhite", 0xFF, 0xFFFAF0},
    {L"ForestGreen", 0xFF, 0x228B22},
    {L"Fuchsia", 0xFF, 0xFF00FF},
    {L"Gainsboro", 0xFF, 0xDCDCDC},
    {L"GhostWhite", 0xFF, 0xF8F8FF},
    {L"Gold", 0xFF, 0xFFD700},
    {L"Goldenrod", 0xFF, 0xDAA520},
    {L"Gray", 0xFF, 0x808080},
    {L"Green", 0xFF, 0x008000},
    {L"GreenYellow", 0xFF, 0xADFF2F},
    {L"Honeydew", 0xFF, 0xF0FFF0},
    {L"HotPink", 0xFF, 0xFF69B4},
    {L"IndianRed", 0xFF, 0xCD5C5C},
    {L"Indigo", 0xFF, 0x4B0082},
    {L"Ivory", 0xFF, 0xFFFFF0},
    {L"Khaki", 0xFF, 0xF0E68C},
    {L"Lavender", 0xFF, 0xE6E6FA},
    {L"LavenderBlush", 0xFF, 0xFFF0F5},
    {L"LawnGreen", 0xFF, 0x7CFC00},
    {L"LemonChiffon", 0xFF, 0xFFFACD},
    {L"LightBlue", 0xFF, 0xADD8E6},
    {L"LightCoral", 0xFF, 0xF08080},
    {L"LightCyan", 0xFF, 0xE0FFFF},
    {L"LightGoldenrodYellow", 0xFF, 0xFAFAD2},
    {L"LightGray", 0xFF, 0xD3D3D3},
    {L"LightGreen", 0xFF, 0x90EE90},
    {L"LightPink", 0xFF, 0xFFB6C1},
    {L"LightSalmon", 0xFF, 0xFFA07A},
    {L"LightSeaGreen", 0xFF, 0x20B2AA},
    {L"LightSkyBlue", 0xFF, 0x87CEFA},
    {L"LightSlateGray", 0xFF, 0x778899},
    {L"LightSteelBlue", 0xFF, 0xB0C4DE},
    {L"LightYellow", 0xFF, 0xFFFFE0},
    {L"Lime", 0xFF, 0x00FF00},
    {L"LimeGreen", 0xFF, 0x32CD32},
    {L"Linen", 0xFF, 0xFAF0E6},
    {L"Magenta", 0xFF, 0xFF00FF},
    {L"Maroon", 0xFF, 0x800000},
    {L"MediumAquamarine", 0xFF, 0x66CDAA},
    {L"MediumBlue", 0xFF, 0x0000CD},
    {L"MediumOrchid", 0xFF, 0xBA55D3},
    {L"MediumPurple", 0xFF, 0x9370DB},
    {L"MediumSeaGreen", 0xFF, 0x3CB371},
    {L"MediumSlateBlue", 0xFF, 0x7B68EE},
    {L"MediumSpringGreen", 0xFF, 0x00FA9A},
    {L"MediumTurquoise", 0xFF, 0x48D1CC},
    {L"MediumVioletRed", 0xFF, 0xC71585},
    {L"MidnightBlue", 0xFF, 0x191970},
    {L"MintCream", 0xFF, 0xF5FFFA},
    {L"MistyRose", 0xFF, 0xFFE4E1},
    {L"Moccasin", 0xFF, 0xFFE4B5},
    {L"NavajoWhite", 0xFF, 0xFFDEAD},
    {L"Navy", 0xFF, 0x000080},
    {L"OldLace", 0xFF, 0xFDF5E6},
    {L"Olive", 0xFF, 0x808000},
    {L"OliveDrab", 0xFF, 0x6B8E23},
    {L"Orange", 0xFF, 0xFFA500},
    {L"OrangeRed", 0xFF, 0xFF4500},
    {L"Orchid", 0xFF, 0xDA70D6},
    {L"PaleGoldenrod", 0xFF, 0xEEE8AA},
    {L"PaleGreen", 0xFF, 0x98FB98},
    {L"PaleTurquoise", 0xFF, 0xAFEEEE},
    {L"PaleVioletRed", 0xFF, 0xDB7093},
    {L"PapayaWhip", 0xFF, 0xFFEFD5},
    {L"PeachPuff", 0xFF, 0xFFDAB9},
    {L"Peru", 0xFF, 0xCD853F},
    {L"Pink", 0xFF, 0xFFC0CB},
    {L"Plum", 0xFF, 0xDDA0DD},
    {L"PowderBlue", 0xFF, 0xB0E0E6},
    {L"Purple", 0xFF, 0x800080},
    {L"Red", 0xFF, 0xFF0000},
    {L"RosyBrown", 0xFF, 0xBC8F8F},
    {L"RoyalBlue", 0xFF, 0x4169E1},
    {L"SaddleBrown", 0xFF, 0x8B4513},
    {L"Salmon", 0xFF, 0xFA8072},
    {L"SandyBrown", 0xFF, 0xF4A460},
    {L"SeaGreen", 0xFF, 0x2E8B57},
    {L"SeaShell", 0xFF, 0xFFF5EE},
    {L"Sienna", 0xFF, 0xA0522D},
    {L"Silver", 0xFF, 0xC0C0C0},
    {L"SkyBlue", 0xFF, 0x87CEEB},
    {L"SlateBlue", 0xFF, 0x6A5ACD},
    {L"SlateGray", 0xFF, 0x708090},
    {L"Snow", 0xFF, 0xFFFAFA},
    {L"SpringGreen", 0xFF, 0x00FF7F},
    {L"SteelBlue", 0xFF, 0x4682B4},
    {L"Tan", 0xFF, 0xD2B48C},
    {L"Teal", 0xFF, 0x008080},
    {L"Thistle", 0xFF, 0xD8BFD8},
    {L"Tomato", 0xFF, 0xFF6347},
    {L"Transparent", 0x00, 0xFFFFFF},
    {L"Turquoise", 0xFF, 0x40E0D0},
    {L"Violet", 0xFF, 0xEE82EE},
    {L"Wheat", 0xFF, 0xF5DEB3},
    {L"White", 0xFF, 0xFFFFFF},
    {L"WhiteSmoke", 0xFF, 0xF5F5F5},
    {L"Yellow", 0xFF, 0xFFFF00},
    {L"YellowGreen", 0xFF, 0x9ACD32},
};
// This checks the number of rows only. The order of first letters, on which the search relies to
// stop early, is not checked, so a new row has to be put in its place by hand and the number
// raised.
static_assert(std::size(g_namedColors) == 141, "the 140 colour keywords and Transparent");

// Red ends up lowest and blue above green, the reverse of the published notation. DarkOrange,
// 0xFF8C00 with alpha 0xFF, becomes 0xFF008CFF. Each channel is widened before its shift, so that
// alpha reaches bit 31 without passing through a signed int.
COLORREF MarkupColor(BYTE nAlpha, BYTE nRed, BYTE nGreen, BYTE nBlue) {
  return static_cast<COLORREF>(nAlpha) << 24 | static_cast<COLORREF>(nBlue) << 16 |
         static_cast<COLORREF>(nGreen) << 8 | nRed;
}

// CharUpperW takes a value whose high word is zero as a single character rather than a string, and
// returns the converted character the same way. That is why a character is passed as a pointer
// here and nothing is dereferenced.
WCHAR UpperCase(WCHAR ch) {
  return static_cast<WCHAR>(reinterpret_cast<ULONG_PTR>(::CharUpperW(reinterpret_cast<LPWSTR>(ch))));
}
}  // namespace

// The search walks the table from the start, skips the names before the wanted letter and ends at
// the first one after it. For "navy" only NavajoWhite and Navy are compared in full; OldLace ends
// the loop.
BOOL KTPMarkupParseKnownColor(LPCWSTR lpszText, COLORREF* pColor) {
  if (lpszText == nullptr || pColor == nullptr || lpszText[0] == L'\0') return FALSE;
  // The first letter picks the run of names to compare, so most texts are
  // compared with a handful of names only.
  const WCHAR chFirst = UpperCase(lpszText[0]);
  for (const CNamedColor& color : g_namedColors) {
    if (color.lpszName[0] < chFirst) continue;
    // Leaving here is right only while the table stays sorted by first letter; a name placed after
    // a later letter would never be found.
    if (color.lpszName[0] > chFirst) break;
    // The comparison covers the whole text, so "Blue" does not match BlueViolet, and "blue" with a
    // blank after it matches nothing.
    if (_wcsicmp(lpszText, color.lpszName) == 0) {
      *pColor = MarkupColor(color.nAlpha, static_cast<BYTE>(color.dwWebRgb >> 16),
                            static_cast<BYTE>(color.dwWebRgb >> 8), static_cast<BYTE>(color.dwWebRgb));
      return TRUE;
    }
  }
  return FALSE;
}

namespace {

// The value 0 to 15 of a digit in either case, or -1, which callers must rule out before they
// calculate with it.
int HexDigitValue(WCHAR ch) {
  if (ch >= L'0' && ch <= L'9') return ch - L'0';
  if (ch >= L'a' && ch <= L'f') return ch - L'a' + 10;
  if (ch >= L'A' && ch <= L'F') return ch - L'A' + 10;
  return -1;
}

// "#RRGGBB" or "#AARRGGBB" written in hex digits only, as markup writes
// colours: read here, two digits a channel, without the scanner (which a
// tree of thousands of coloured elements would run thousands of times).
// Anything else is left to the scanner, which also takes blanks and signs.
BOOL ParsePlainHexColor(LPCWSTR lpszText, size_t nLength, unsigned int* pChannels) {
  // All digits are checked before a channel is written, so a refused text leaves pChannels as it
  // was. The loop starts at 1 to pass over the "#", which the caller has already seen.
  for (size_t i = 1; i < nLength; ++i)
    if (HexDigitValue(lpszText[i]) < 0) return FALSE;
  // Each pair gives one channel: "#1E90FF" gives 30 (1 * 16 + 14), 144 and 255. The array needs
  // room for (nLength - 1) / 2 channels, which is three or four for the lengths used here.
  for (size_t i = 1, nChannel = 0; i + 1 < nLength; i += 2, ++nChannel)
    pChannels[nChannel] = static_cast<unsigned int>(HexDigitValue(lpszText[i]) * 16 + HexDigitValue(lpszText[i + 1]));
  return TRUE;
}

}  // namespace

BOOL KTPMarkupParseColor(LPCWSTR lpszText, COLORREF* pColor) {
  if (lpszText == nullptr || pColor == nullptr) return FALSE;
  // Empty text also goes this way and is refused there.
  if (lpszText[0] != L'#') return KTPMarkupParseKnownColor(lpszText, pColor);
  // The length includes the "#", so 7 means six digits and 9 means eight. Short forms such as
  // "#FFF" have length 4 and fail.
  const size_t nLength = std::wcslen(lpszText);
  // Alpha starts at 0xFF because the six-digit form does not set it, which makes such colours
  // opaque.
  unsigned int nAlpha = 0xFF, nRed = 0, nGreen = 0, nBlue = 0;
  unsigned int channels[4] = {};
  if (nLength == 7 && ParsePlainHexColor(lpszText, nLength, channels)) {
    nRed = channels[0];
    nGreen = channels[1];
    nBlue = channels[2];
  } else if (nLength == 9 && ParsePlainHexColor(lpszText, nLength, channels)) {
    // With eight digits alpha comes first and moves the others up by one: "#80FF0000" is red at
    // alpha 0x80.
    nAlpha = channels[0];
    nRed = channels[1];
    nGreen = channels[2];
    nBlue = channels[3];
  } else if (nLength == 7) {
    // The scanner must fill all three channels. "#+1+2+3" gives 1, 2 and 3, while "#FFzz00" stops
    // after the first and fails. Only locals are written, so *pColor keeps its value on failure.
    if (std::swscanf(lpszText, L"#%2x%2x%2x", &nRed, &nGreen, &nBlue) != 3) return FALSE;
  } else if (nLength == 9) {
    if (std::swscanf(lpszText, L"#%2x%2x%2x%2x", &nAlpha, &nRed, &nGreen, &nBlue) != 4) return FALSE;
  } else {
    return FALSE;
  }
  *pColor = MarkupColor(static_cast<BYTE>(nAlpha), static_cast<BYTE>(nRed), static_cast<BYTE>(nGreen),
                        static_cast<BYTE>(nBlue));
  return TRUE;
}
