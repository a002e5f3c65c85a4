/*
 * Chooses one fixed version row from a product's id, program kind and flags, and derives the texts
 * and a comparable number from it. The constructor does this once: rowFor picks the row, its
 * narrow texts become strings, and caption and versionNumber are built from those. The free
 * functions at the end classify a version text by its content or last character.
 */
#include "Kestro/product/VersionInfo.h"

#include <string>

namespace Kestro {

namespace {

struct VersionRow {
    const char* version;
    const char* code;
    const char* build;
    const char* date;
};

// Stored narrow and converted through the conversion locale like every other
// narrow text of the framework.
constexpr VersionRow kClient = {"6.8.0", "QEN", "68052", "20250813"};
constexpr VersionRow kClientProduct34 = {"5.4.1", "QEN", "54178", "20250813"};
constexpr VersionRow kMobilePlayer = {"6.8.0", "UMZ", "68052", "20250813"};
constexpr VersionRow kServerBeta30 = {"3.0.0", "VUX", "4100BETA", "20250813"};
constexpr VersionRow kServerBeta51 = {"5.1.0", "VUX", "5100BETA", "20250813"};

// The product id matters only for kind 7 and the flags only for kinds without a case of their own.
// Null means the kind has no version.
const VersionRow* rowFor(int32_t productId, uint32_t programKind, uint32_t flags)
{
    switch (programKind) {
    case 7:
        return productId == 34 ? &kClientProduct34 : &kClient;
    case 9:
        return &kMobilePlayer;
    case 0:
    case 8:
        return nullptr;
    default:
        // Only bit 0x80 decides: flags 0x81 give the 3.0.0 row, flags 0x01 the 5.1.0 row.
        return (flags & 0xFF & 0x80) != 0 ? &kServerBeta30 : &kServerBeta51;
    }
}

bool isDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

}  // namespace

VersionInfo::VersionInfo(const OemProduct& product)
    : productId(product.productId), programKind(product.programKind), flags(product.flags)
{
    // Without a row the four texts stay empty, the caption is just its two blanks and
    // versionNumber becomes 0.
    if (const VersionRow* row = rowFor(productId, programKind, flags)) {
        version = Q5String(row->version);
        code = Q5String(row->code);
        build = Q5String(row->build);
        date = Q5String(row->date);
    }
    caption = Q5String(version.str() + L" " + code.str() + build.str() + L" " + date.str());
    versionNumber = parseVersion(version);
}

Q5String VersionInfo::displayText() const
{
    return Q5String(version.str() + L" " + code.str() + build.str());
}

uint64_t VersionInfo::parseVersion(const Q5String& text)
{
    std::wstring digits;
    for (wchar_t c : text.str()) {
        if (c != L'.') digits.push_back(c);
    }
    // "6.8.0" leaves "680", so high is 68 and low is 0. "10.0.0" leaves four digits and gives 0.
    if (digits.size() != 3 || !isDigit(digits[0]) || !isDigit(digits[1]) || !isDigit(digits[2])) return 0;
    const uint64_t high = static_cast<uint64_t>((digits[0] - L'0') * 10 + (digits[1] - L'0'));
    const uint64_t low = static_cast<uint64_t>(digits[2] - L'0');
    return (high << 32) | low;
}

bool isBetaVersionText(const Q5String& text)
{
    return !text.isEmpty() && text.str().find(L"BETA") != std::wstring::npos;
}

bool hasNonDigitSuffix(const Q5String& text)
{
    if (text.isEmpty() || isBetaVersionText(text)) return false;
    // The empty text was ruled out above, so back() has a character to return.
    return !isDigit(text.str().back());
}

wchar_t lastCharacterOf(const Q5String& text)
{
    return text.isEmpty() ? L'\0' : text.str().back();
}

}  // namespace Kestro
