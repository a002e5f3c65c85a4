#pragma once
// The "parts" page's passes: every picture of the page is taken once at 96
// DPI, once at 144 DPI and once right to left (a mirrored board, as a
// window of right-to-left layout gives its painters). A pass sets the
// toolkit's DPI while it lives; its lengths scale the page's own geometry.

#include <string>

#include "platform/platform.h"

namespace galleryhost {

class Album;
class Board;

struct PartsPass {
  int dpi;
  bool rightToLeft;
  const wchar_t* suffix;   // of the picture names: "", "-144dpi", "-rtl"
  const wchar_t* caption;  // said after each picture's caption
  // A length of the page at 96 DPI, at the pass's DPI.
  int scale(int n) const { return ::MulDiv(n, dpi, 96); }
  std::wstring name(const wchar_t* base) const { return std::wstring(base) + suffix; }
  // A board's device context mirrored for a right-to-left pass.
  void mirror(Board& board) const;
};

// PartsPageBars.cpp: status bars and message bars, a row per look.
void shootPartsBars(Album& album, const PartsPass& pass);
// PartsPageScroll.cpp: scroll bars; progress bars, zoom sliders and
// galleries, a row per look.
void shootPartsScroll(Album& album, const PartsPass& pass);

}  // namespace galleryhost
