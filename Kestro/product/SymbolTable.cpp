/*
 * Keeps the symbols in one constant array and hands out a reference to it, so callers share a
 * single instance, valid for the whole run, and index it without a bounds check.
 */
#include "Kestro/product/SymbolTable.h"

namespace Kestro {

namespace {

// Position is the number: inserting before index 25 would make kSymbolTrademark pick another
// symbol. The marker takes index 35, the last slot.
constexpr SymbolTable kSymbols = {{
    L"",        //  0
    L"\u3003",  //  1 〃
    L"\u00B1",  //  2 ±
    L"\u25B2",  //  3 ▲
    L"\u25BC",  //  4 ▼
    L"\u25C0",  //  5 ◀
    L"\u25B6",  //  6 ▶
    L"\u25B3",  //  7 △
    L"\u25BD",  //  8 ▽
    L"\u25C1",  //  9 ◁
    L"\u25B7",  // 10 ▷
    L"\u258C",  // 11 ▌
    L"\u2590",  // 12 ▐
    L"\u00BC",  // 13 ¼
    L"\u00BD",  // 14 ½
    L"\u00BE",  // 15 ¾
    L"\u2153",  // 16 ⅓
    L"\u2154",  // 17 ⅔
    L"\u215B",  // 18 ⅛
    L"\u215C",  // 19 ⅜
    L"\u215D",  // 20 ⅝
    L"\u215E",  // 21 ⅞
    L"\u2026",  // 22 …
    L"\u2103",  // 23 ℃
    L"\u2109",  // 24 ℉
    L"\u2122",  // 25 ™
    L"\u00B0",  // 26 °
    L"=",       // 27
    L"<",       // 28
    L"\u2264",  // 29 ≤
    L">",       // 30
    L"\u2265",  // 31 ≥
    L"\u00D7",  // 32 ×
    L"\uFFE8",  // 33 ￨
    L"\uFF5C",  // 34 ｜
    L"END_OF_SYMBOL_TABLE",
}};

}  // namespace

const SymbolTable& symbolTable() noexcept
{
    return kSymbols;
}

}  // namespace Kestro
