// The development looks' fixed palettes.
#include "toolkit/themes/modern/KTPCommandBarsColorSet.h"

// Holds the fixed colours of the development looks as compile-time tables and serves them by
// index. A derived set's RefreshColors passes its table to SetPalette, which stores the used
// entries as custom values, and GetColor then reads them back. Until RefreshColors has run, a set
// gives kUnset for its colours. GetColor checks its index, so 54 or -1 yields kUnset instead of
// reading outside the array.
COLORREF CKTPCommandBarsColorSet::GetColor(int nIndex) const {
  if (nIndex < 0 || nIndex >= kColorCount) return kUnset;
  return m_clr[nIndex].GetColor();
}

// The reference to an array of exactly kColorCount entries makes the compiler reject a table of
// another length. kUnset has all bits set, while RGB leaves the top byte zero, so no real colour,
// white included, is mistaken for it.
void CKTPCommandBarsColorSet::SetPalette(const COLORREF (&palette)[kColorCount]) {
  for (int i = 0; i < kColorCount; ++i)
    if (palette[i] != kUnset) m_clr[i].SetCustomValue(palette[i]);
}

// The number after each row is the index of its first entry: in row 8, entry 9 is RGB(0, 122,
// 204). Keep all 54 entries written out, since a missing initialiser becomes 0, which is black and
// not kUnset.
void CKTPCommandBarsColorSetVisualStudio2012Light::RefreshColors() {
  static constexpr COLORREF kPalette[kColorCount] = {
      RGB(239, 239, 242), RGB(239, 239, 242), RGB(153, 153, 153), RGB(30, 30, 30),  // 0
      RGB(30, 30, 30), RGB(30, 30, 30), RGB(204, 206, 219), RGB(231, 232, 236),  // 4
      RGB(254, 254, 254), RGB(0, 122, 204), RGB(50, 153, 255), RGB(0, 122, 204),  // 8
      RGB(254, 254, 254), RGB(0, 122, 204), RGB(240, 239, 241), RGB(0, 122, 204),  // 12
      kUnset, kUnset, kUnset, kUnset,  // 16
      kUnset, RGB(113, 113, 113), RGB(30, 30, 30), RGB(30, 30, 30),  // 20
      RGB(198, 198, 198), RGB(239, 239, 242), RGB(254, 254, 254), RGB(254, 254, 254),  // 24
      RGB(239, 239, 242), RGB(198, 198, 198), RGB(239, 239, 242), RGB(239, 239, 242),  // 28
      RGB(239, 239, 242), RGB(198, 198, 198), RGB(219, 221, 230), RGB(252, 252, 252),  // 32
      RGB(252, 252, 252), RGB(252, 252, 252), RGB(113, 113, 113), RGB(219, 221, 230),  // 36
      RGB(255, 255, 255), RGB(0, 122, 204), RGB(222, 223, 232), RGB(0, 122, 204),  // 40
      RGB(219, 221, 230), RGB(255, 255, 255), RGB(255, 255, 255), RGB(0, 122, 204),  // 44
      RGB(255, 255, 255), RGB(205, 208, 214), RGB(247, 246, 248), RGB(113, 113, 113),  // 48
      RGB(255, 255, 255), RGB(0, 122, 204),  // 52
  };
  SetPalette(kPalette);
}

// Uses the same indices as the light table, so a colour added or moved there must move here too.
// Entries 16 to 18 have values only in this palette.
void CKTPCommandBarsColorSetVisualStudio2012Dark::RefreshColors() {
  static constexpr COLORREF kPalette[kColorCount] = {
      RGB(45, 45, 48), RGB(45, 45, 48), RGB(70, 70, 74), RGB(241, 241, 241),  // 0
      RGB(241, 241, 241), RGB(241, 241, 241), RGB(51, 51, 55), RGB(27, 27, 28),  // 4
      RGB(62, 62, 64), RGB(0, 122, 204), RGB(50, 153, 255), RGB(0, 122, 204),  // 8
      RGB(62, 62, 64), RGB(1, 120, 208), RGB(45, 45, 48), RGB(0, 122, 204),  // 12
      RGB(255, 255, 255), RGB(153, 153, 153), RGB(255, 255, 255), kUnset,  // 16
      kUnset, RGB(153, 153, 153), RGB(241, 241, 241), RGB(241, 241, 241),  // 20
      RGB(67, 67, 70), RGB(45, 45, 48), RGB(62, 62, 64), RGB(62, 62, 64),  // 24
      RGB(45, 45, 48), RGB(67, 67, 70), RGB(45, 45, 48), RGB(45, 45, 48),  // 28
      RGB(45, 45, 48), RGB(67, 67, 70), RGB(67, 67, 70), RGB(51, 51, 55),  // 32
      RGB(51, 51, 51), RGB(51, 51, 51), RGB(153, 153, 153), RGB(67, 67, 70),  // 36
      RGB(63, 63, 70), RGB(0, 122, 204), RGB(31, 31, 32), RGB(0, 122, 204),  // 40
      RGB(67, 67, 70), RGB(63, 63, 70), RGB(63, 63, 70), RGB(0, 122, 204),  // 44
      RGB(255, 255, 255), RGB(35, 34, 36), RGB(72, 71, 73), RGB(153, 153, 153),  // 48
      RGB(255, 255, 255), RGB(0, 122, 204),  // 52
  };
  SetPalette(kPalette);
}
