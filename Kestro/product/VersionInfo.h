#pragma once
// The fixed version of each program family this build ships: version number,
// product code, build and build date, and the captions made from them (the
// wizard pages' corner text, the setup's scratch folder name). A plain value;
// build one wherever needed.

#include "Kestro/Q5Foundation/Q5String.h"
#include "Kestro/product/OemProduct.h"

#include <cstdint>

namespace Kestro {

class VersionInfo {
public:
    explicit VersionInfo(const OemProduct& product);

    // Version, a blank, then code and build run together ("6.8.0 QEN68052").
    Q5String displayText() const;

    // "a.b.c" with a two-digit first part after the dots are removed:
    // high 32 bits = the first two digits, low 32 bits = the third. 0 for any
    // other form.
    static uint64_t parseVersion(const Q5String& text);

    int32_t productId;
    uint32_t programKind;
    uint32_t flags;
    uint64_t versionNumber = 0;
    Q5String version;
    Q5String code;
    Q5String build;
    Q5String date;     // YYYYMMDD
    Q5String caption;  // version, code + build, date, separated by blanks
};

// True when the text is not empty and contains "BETA" (case-sensitive).
bool isBetaVersionText(const Q5String& text);
// False for an empty or beta text; otherwise true when the last character is
// not a decimal digit.
bool hasNonDigitSuffix(const Q5String& text);
// The last UTF-16 unit, 0 for an empty text.
wchar_t lastCharacterOf(const Q5String& text);

}  // namespace Kestro
