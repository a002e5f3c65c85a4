#pragma once
// A small table of typographic symbols shared by the product texts. Constant
// data; readable from any thread at any time.

namespace Kestro {

inline constexpr int kSymbolCount = 35;      // entries 0 to 34, then the marker
inline constexpr int kSymbolTrademark = 25;  // "™", used by one suite name

struct SymbolTable {
    const wchar_t* entries[kSymbolCount + 1];
    constexpr const wchar_t* operator[](int n) const { return entries[n]; }
};

const SymbolTable& symbolTable() noexcept;

}  // namespace Kestro
