/*
 * Checks the version, code, build and date texts chosen for a product record, the captions joined
 * from them, and the number parsed from the version. Most cases go through versionOf, which fills
 * in a record and builds a VersionInfo from it; the parser and the build text helpers are called
 * directly.
 */
#include "Kestro/product/VersionInfo.h"

#include <gtest/gtest.h>

using namespace Kestro;

namespace {

VersionInfo versionOf(int32_t id, uint32_t kind, uint32_t flags = 0)
{
    OemProduct product(id, kind);
    // The flags have to be in place before the next line, since the version texts are chosen from
    // them during construction.
    product.flags = flags;
    return VersionInfo(product);
}

}  // namespace

TEST(VersionInfo, FixedValuesByKind)
{
    struct Case {
        int32_t id;
        uint32_t kind;
        uint32_t flags;
        const wchar_t* version;
        const wchar_t* code;
        const wchar_t* build;
    };
    const Case cases[] = {
        {52, 7, 0, L"6.8.0", L"QEN", L"68052"}, {34, 7, 0, L"5.4.1", L"QEN", L"54178"},
        {1000, 9, 0, L"6.8.0", L"UMZ", L"68052"}, {52, 0, 0, L"", L"", L""}, {52, 8, 0, L"", L"", L""},
        {12, 3, 0x80, L"3.0.0", L"VUX", L"4100BETA"}, {12, 3, 0, L"5.1.0", L"VUX", L"5100BETA"},
        {12, 12, 0x180, L"3.0.0", L"VUX", L"4100BETA"},
        {12, 1, 0x100, L"5.1.0", L"VUX", L"5100BETA"},  // only the low byte's 0x80 counts
    };
    for (const Case& c : cases) {
        const VersionInfo info = versionOf(c.id, c.kind, c.flags);
        EXPECT_EQ(info.version.str(), c.version) << c.id << "/" << c.kind;
        EXPECT_EQ(info.code.str(), c.code) << c.id << "/" << c.kind;
        EXPECT_EQ(info.build.str(), c.build) << c.id << "/" << c.kind;
        // The date follows the version: kinds without a version have an empty date as well.
        EXPECT_EQ(info.date.str(), c.version[0] ? L"20250813" : L"");
        EXPECT_EQ(info.productId, c.id);
        EXPECT_EQ(info.flags, c.flags);
    }
}

TEST(VersionInfo, CaptionsOfTheShippedProduct)
{
    const VersionInfo info = versionOf(52, 7);
    // Version, code with build, and date, joined by blanks; displayText leaves the date out.
    EXPECT_EQ(info.caption.str(), L"6.8.0 QEN68052 20250813");
    EXPECT_EQ(info.displayText().str(), L"6.8.0 QEN68052");
    // The first two digits form the upper 32 bits and the third the lower ones: 5.4.1 gives 54
    // above and 1 below.
    EXPECT_EQ(info.versionNumber, 68ull << 32);
    EXPECT_EQ(versionOf(34, 7).versionNumber, (54ull << 32) | 1);

    const VersionInfo empty = versionOf(52, 8);
    // With all parts empty the two separating blanks remain, so an empty caption can't be used to
    // detect a missing version.
    EXPECT_EQ(empty.caption.str(), L"  ");
    EXPECT_EQ(empty.versionNumber, 0u);
}

TEST(VersionInfo, ParseVersion)
{
    struct Case {
        const wchar_t* text;
        uint64_t value;
    };
    // Dots are ignored wherever they stand, and exactly three digits must remain. "x5.1" also
    // leaves three characters, but one is no digit, so the result is 0.
    const Case cases[] = {
        {L"6.8.0", 68ull << 32},
        {L"5.1.0", 51ull << 32},
        {L"3.0.0", 30ull << 32},
        {L"5.4.1", (54ull << 32) | 1},
        {L"1.2", 0},      // two digits left
        {L"1.2.3.4", 0},  // four digits left
        {L"a.b.c", 0},
        {L"x5.1", 0},
        {L"", 0},
        {L"..6.8.0..", 68ull << 32},
    };
    for (const Case& c : cases) EXPECT_EQ(VersionInfo::parseVersion(Q5String(c.text)), c.value) << c.text;
}

TEST(VersionInfo, BuildTextTests)
{
    EXPECT_TRUE(isBetaVersionText(Q5String(L"4100BETA")));
    EXPECT_FALSE(isBetaVersionText(Q5String(L"4100beta")));
    EXPECT_FALSE(isBetaVersionText(Q5String(L"")));
    EXPECT_FALSE(hasNonDigitSuffix(Q5String(L"68052")));
    EXPECT_TRUE(hasNonDigitSuffix(Q5String(L"68052a")));
    // A build ending in BETA doesn't count as having a suffix, although its last character is a
    // letter.
    EXPECT_FALSE(hasNonDigitSuffix(Q5String(L"5100BETA")));
    EXPECT_FALSE(hasNonDigitSuffix(Q5String(L"")));
    // An empty text yields NUL instead of a read before its start.
    EXPECT_EQ(lastCharacterOf(Q5String(L"")), L'\0');
    EXPECT_EQ(lastCharacterOf(Q5String(L"68052b")), L'b');
}
