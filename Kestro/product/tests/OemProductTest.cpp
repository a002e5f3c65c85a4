/*
 * Checks how a product id, a program kind and a flag word turn into names, editions, folders,
 * registry tags and language lists, and how id and kind reach the environment. Most tests build
 * their own OemProduct through small helpers and compare text; only the first reads the global
 * currentProduct. The environment tests write to the real environment of the test process.
 */
#include "Kestro/product/OemProduct.h"
#include "Kestro/product/ProductEnvironment.h"
#include "Kestro/product/SymbolTable.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

using namespace Kestro;

namespace {

std::wstring str(const Q5String& s)
{
    return s.str();
}

// The flags are set after construction because this constructor takes only id and kind; fullName
// reads them from the record.
std::wstring fullName(int32_t id, uint32_t kind, uint32_t flags = 0)
{
    OemProduct product(id, kind);
    product.flags = flags;
    return str(product.fullName());
}

}  // namespace

TEST(OemProduct, StartsAsProductZeroKindOne)
{
    // Read before any test changes it: the record's value before start-up.
    EXPECT_EQ(currentProduct.productId, 0);
    EXPECT_EQ(currentProduct.programKind, 1u);
    EXPECT_EQ(currentProduct.flags, 0u);
}

// Id and kind are checked separately, and set returns true only if both are accepted. A false
// result can therefore still have changed the record: with -1 and 3 the id stays 41 but the kind
// becomes 3.
TEST(OemProduct, SetAcceptsOnlyValidIdsAndKinds)
{
    struct Case {
        int32_t id;
        uint32_t kind;
        bool result;
        int32_t idAfter;
        uint32_t kindAfter;
    };
    const Case cases[] = {
        {52, 7, true, 52, 7},
        {54, 7, false, 41, 7},  // refused id keeps the previous one
        {999, 7, false, 41, 7},
        {-1, 3, false, 41, 3},
        {1021, 3, true, 1021, 3},
        {1022, 3, false, 41, 3},
        {1000, 0, true, 1000, 0},
        {52, 10, false, 52, 5},  // the id is stored, the kind refused
        {52, 0xFFFFFFFFu, false, 52, 5},
    };
    for (const Case& c : cases) {
        // The starting kind differs from the one passed in the rows that refuse it, so a kept 5
        // proves the refusal.
        OemProduct product(41, (c.kind > 9 ? 5u : 7u));
        // A nonzero start value makes an accidental clearing visible.
        product.flags = 0x40;
        EXPECT_EQ(product.set(c.id, c.kind), c.result) << c.id << "/" << c.kind;
        EXPECT_EQ(product.productId, c.idAfter) << c.id << "/" << c.kind;
        EXPECT_EQ(product.programKind, c.kindAfter) << c.id << "/" << c.kind;
        EXPECT_EQ(product.flags, 0x40u) << "flags are never touched by set";
    }
}

TEST(OemProduct, DisplayNamesFollowTheirTablesAndDefaults)
{
    EXPECT_STREQ(OemProduct::displayName(52, 7, 0), L"Varlo");
    EXPECT_STREQ(OemProduct::displayName(41, 7, 0), OemProduct::displayName(52, 7, 0));
    // 1000 is an id that set accepts but that has no name of its own here. It gets the default of
    // the table for its kind: one text for kind 7, another for kind 3.
    EXPECT_STREQ(OemProduct::displayName(1000, 7, 0), L"Varlo");
    EXPECT_STREQ(OemProduct::displayName(1000, 3, 0), L"Zorv");
    // An id that set would refuse still yields the default text, not a null pointer.
    EXPECT_STREQ(OemProduct::displayName(-5, 3, 0), L"Zorv");

    const wchar_t* player = OemProduct::displayName(0, 9, 0);
    // For kind 9 neither the id nor the flags matter: seven ids with three flag values give one
    // name.
    for (int32_t id : {0, 6, 41, 52, 1012, 1021, 5000})
        for (uint32_t flags : {0u, 0x40u, 0x80u}) EXPECT_STREQ(OemProduct::displayName(id, 9, flags), player);

    // At kind 3 single flag bits switch the name of certain ids: 0x40 for 1017 and 1020, 0x80 for
    // 1019.
    EXPECT_STRNE(OemProduct::displayName(1017, 3, 0x40), OemProduct::displayName(1017, 3, 0));
    EXPECT_STRNE(OemProduct::displayName(1020, 3, 0x40), OemProduct::displayName(1020, 3, 0));
    EXPECT_STRNE(OemProduct::displayName(1019, 3, 0x80), OemProduct::displayName(1019, 3, 0));
    EXPECT_STREQ(OemProduct::displayName(1019, 3, 0), OemProduct::displayName(1019, 7, 0));
    EXPECT_STREQ(OemProduct::displayName(1016, 3, 0), OemProduct::displayName(1016, 7, 0));
    EXPECT_STREQ(OemProduct::displayName(1021, 2, 0), OemProduct::displayName(1021, 7, 0));
    // Rows that share one text.
    EXPECT_STREQ(OemProduct::displayName(1007, 7, 0), OemProduct::displayName(1015, 7, 0));
    EXPECT_STREQ(OemProduct::displayName(41, 2, 0), OemProduct::displayName(47, 2, 0));
    EXPECT_STREQ(OemProduct::displayName(52, 2, 0), OemProduct::displayName(47, 2, 0));
}

TEST(OemProduct, KeyedRowsAreDistinctFromTheDefault)
{
    // Every keyed id has a name of its own: a row left out of a table would
    // silently brand the product as the default.
    const int32_t clientIds[] = {6, 11, 17, 20, 22, 23, 26, 29, 34, 36, 43, 49, 50, 51, 53, 1007, 1009, 1010, 1011,
        1013, 1016, 1017, 1018, 1019, 1020, 1021};
    std::set<std::wstring> clientNames;
    for (int32_t id : clientIds) {
        const std::wstring name = OemProduct::displayName(id, 7, 0);
        // 41 and 52 are missing from the list because their kind 7 name is the default text, which
        // this check would reject.
        EXPECT_NE(name, L"Varlo") << id;
        clientNames.insert(name);
    }
    // The set drops duplicates, so 26 names from 26 ids means that no two of them share a text.
    EXPECT_EQ(clientNames.size(), 26u);  // with {41, 52} and {1007, 1014, 1015}: 27 rows

    const int32_t otherIds[]
        = {11, 17, 23, 29, 33, 41, 43, 48, 1002, 1007, 1010, 1011, 1016, 1017, 1018, 1019, 1020, 1021};
    std::set<std::wstring> otherNames;
    for (int32_t id : otherIds) {
        // Kind 0 reads other names than kind 7; here 41 does have a name that differs from the
        // default.
        const std::wstring name = OemProduct::displayName(id, 0, 0);
        EXPECT_NE(name, L"Zorv") << id;
        otherNames.insert(name);
    }
    EXPECT_EQ(otherNames.size(), 18u);
}

TEST(OemProduct, FullNamesCombineNameAndEdition)
{
    // editionName is a member and needs a record, while displayName gets its id, kind and flags as
    // arguments.
    OemProduct product12(12, 0);
    EXPECT_EQ(fullName(12, 0), std::wstring(OemProduct::displayName(12, 0, 0)) + L" " + product12.editionName());
    EXPECT_EQ(fullName(12, 1), OemProduct::displayName(12, 1, 0));  // no trailing blank

    OemProduct product17(17, 0);
    // Product 17 joins the parts with a dash where product 12 uses a blank, and at kind 3 it shows
    // the bare name.
    EXPECT_EQ(fullName(17, 0), std::wstring(OemProduct::displayName(17, 0, 0)) + L" - " + product17.editionName());
    EXPECT_EQ(fullName(17, 3), OemProduct::displayName(17, 3, 0));
    // Product 11 has an empty edition at kind 0, so no separator may be left behind.
    EXPECT_EQ(fullName(11, 0), OemProduct::displayName(11, 0, 0));

    EXPECT_EQ(fullName(52, 7), L"Varlo");
    EXPECT_EQ(fullName(1000, 7), L"Varlo");
    EXPECT_NE(fullName(26, 7), OemProduct::displayName(26, 7, 0));
    EXPECT_NE(fullName(1018, 7), OemProduct::displayName(1018, 7, 0));
    EXPECT_EQ(fullName(17, 7), OemProduct::displayName(17, 7, 0));

    // The kind 9 display name is the same for the ids tested above, but the full name still
    // depends on the id: 52 and 41 agree, and so do 3 and 1021, while 52 and 3 differ.
    EXPECT_EQ(fullName(52, 9), fullName(41, 9));
    EXPECT_EQ(fullName(1012, 9), fullName(42, 9));
    EXPECT_NE(fullName(52, 9), fullName(3, 9));
    EXPECT_EQ(fullName(3, 9), fullName(1021, 9));

    EXPECT_NE(fullName(1019, 3, 0x80), fullName(1019, 3, 0));
    EXPECT_EQ(fullName(1019, 3, 0), OemProduct::displayName(1019, 3, 0));
    EXPECT_NE(fullName(29, 3), OemProduct::displayName(29, 3, 0));
    EXPECT_NE(fullName(23, 0), OemProduct::displayName(23, 0, 0));
}

TEST(OemProduct, EditionWordsByKindAndBrand)
{
    // Copying into std::wstring makes the comparisons go by characters instead of by pointer.
    const auto edition = [](int32_t id, uint32_t kind) { return std::wstring(OemProduct(id, kind).editionName()); };
    // Kinds 1, 3, 4, 5 and 6 share a word; 0, 2, 7, 8 and 9 each have their own.
    for (uint32_t kind : {3u, 4u, 5u, 6u}) EXPECT_EQ(edition(12, kind), edition(12, 1));
    std::set<std::wstring> own;
    for (uint32_t kind : {0u, 1u, 2u, 7u, 8u, 9u}) own.insert(edition(12, kind));
    // Together with the loop above this covers kinds 0 to 9: ten kinds, six different words.
    EXPECT_EQ(own.size(), 6u);
    EXPECT_EQ(edition(12, 9), L"UMZ");
    // A kind past 9 gives an empty text, not a null pointer.
    EXPECT_EQ(edition(12, 10), L"");

    EXPECT_EQ(edition(11, 0), L"");
    EXPECT_EQ(edition(43, 7), L"");
    EXPECT_NE(edition(17, 0), L"");
    EXPECT_EQ(edition(17, 7), L"");
    EXPECT_NE(edition(41, 0), edition(41, 7));
    EXPECT_EQ(edition(41, 0), edition(47, 0));
    // Kinds 3 and 8 share a word for these brands, although product 12 has different words for
    // them.
    EXPECT_EQ(edition(41, 3), edition(47, 8));
    EXPECT_EQ(edition(29, 0), L"");
    EXPECT_NE(edition(29, 2), L"");
}

TEST(OemProduct, SuiteFolderAndTagRules)
{
    // The OemProduct is a temporary in each of these lambdas, so str hands back a copy of the text
    // that outlives it.
    const auto suite = [](int32_t id, uint32_t kind) { return str(OemProduct(id, kind).suiteName()); };
    const auto folder = [](int32_t id, uint32_t kind) { return str(OemProduct(id, kind).installFolderName()); };
    const auto tag = [](int32_t id, uint32_t kind) { return str(OemProduct(id, kind).registryTag()); };

    EXPECT_EQ(suite(6, 7), L"");
    EXPECT_EQ(suite(50, 7), L"");
    EXPECT_FALSE(suite(52, 7).empty());
    EXPECT_EQ(suite(52, 7), suite(1000, 7));
    EXPECT_EQ(suite(53, 7), suite(1019, 7));
    EXPECT_NE(suite(53, 7), suite(52, 7));
    const std::wstring suite23 = suite(23, 7);
    // back() on an empty string is undefined, so the test has to stop here if the name is missing.
    ASSERT_FALSE(suite23.empty());
    EXPECT_EQ(suite23.back(), L'\u2122');
    EXPECT_EQ(suite(29, 3), suite(29, 7));
    EXPECT_FALSE(suite(23, 3).empty());
    // Product 52 has a suite name at kind 7 only among the kinds tried here, whereas 29 has the
    // same one at kinds 3 and 7.
    EXPECT_EQ(suite(52, 3), L"");
    EXPECT_EQ(suite(52, 9), L"");

    // The shipped product: C:\Varlo, package Varlo.znx, Varlo\QEN.msi.
    EXPECT_EQ(folder(52, 7), L"Varlo");
    EXPECT_EQ(folder(41, 7), L"Varlo");
    EXPECT_EQ(tag(52, 7), L"Varlo");
    // This folder name contains a separator, so it stands for nested folders and can't be treated
    // as a single path component.
    EXPECT_NE(folder(51, 7).find(L'\\'), std::wstring::npos);
    // Without a folder of its own a product is installed under its display name.
    EXPECT_EQ(folder(1000, 7), OemProduct::displayName(1000, 7, 0));
    EXPECT_EQ(folder(29, 3), folder(29, 7));
    EXPECT_EQ(folder(1019, 0), folder(1019, 7));
    EXPECT_EQ(folder(1021, 0), folder(1021, 7));
    // The kind 9 folder depends on the id too: 52 and 1012 share one, 3 has another.
    EXPECT_EQ(folder(52, 9), folder(1012, 9));
    EXPECT_NE(folder(52, 9), folder(3, 9));
    EXPECT_EQ(folder(52, 3), OemProduct::displayName(52, 3, 0));

    // These four ids have a tag that differs from the display name; 1016 below simply uses its
    // name.
    for (int32_t id : {6, 50, 51, 53}) EXPECT_NE(tag(id, 7), OemProduct::displayName(id, 7, 0)) << id;
    EXPECT_EQ(tag(1016, 7), OemProduct::displayName(1016, 7, 0));
    EXPECT_EQ(tag(52, 9), L"UMZ");
    EXPECT_EQ(tag(1017, 3), OemProduct::displayName(1017, 3, 0));

    // Never empty, whatever the record holds.
    for (int32_t id : {-1, 0, 6, 29, 52, 53, 999, 1013, 1019, 1021, 5000})
        for (uint32_t kind : {0u, 3u, 7u, 9u, 12u}) {
            EXPECT_FALSE(folder(id, kind).empty()) << id << "/" << kind;
            EXPECT_FALSE(tag(id, kind).empty()) << id << "/" << kind;
            EXPECT_FALSE(fullName(id, kind).empty()) << id << "/" << kind;
        }
}

TEST(OemProduct, LanguageGroupsAndOfferedLanguages)
{
    EXPECT_EQ(OemProduct::languageGroup(1005), 5);
    EXPECT_EQ(OemProduct::languageGroup(1021), 5);
    EXPECT_EQ(OemProduct::languageGroup(34), 5);
    EXPECT_EQ(OemProduct::languageGroup(49), 6);
    EXPECT_EQ(OemProduct::languageGroup(6), 6);
    EXPECT_EQ(OemProduct::languageGroup(52), 0);
    // Group 0 is the answer for an ordinary id such as 52 as well as for one that set refuses, so
    // it can't be used to test whether an id is valid.
    EXPECT_EQ(OemProduct::languageGroup(999), 0);

    // The leftover 99 shows that the call replaces the contents of the list instead of appending
    // to them.
    std::vector<int> list = {99};
    OemProduct::offeredLanguages(52, list);
    EXPECT_EQ(list,
        (std::vector<int> {0, 1, 2, 3, 4, 9, 20, 24, 5, 6, 7, 8, 10, 11, 13, 12, 18, 14, 19, 15, 21, 16, 22, 23, 27}));
    // The list for ids without one of their own, valid or not. It keeps the order of the list for
    // 52 but lacks 20, 24, 12, 18, 19 and 27.
    const std::vector<int> defaultList = {0, 1, 2, 3, 4, 9, 5, 6, 7, 8, 10, 11, 13, 14, 15, 21, 16, 22, 23};
    OemProduct::offeredLanguages(1010, list);
    EXPECT_EQ(list, defaultList);
    OemProduct::offeredLanguages(-7, list);
    EXPECT_EQ(list, defaultList);
    OemProduct::offeredLanguages(1012, list);
    EXPECT_EQ(list, (std::vector<int> {0, 5}));
    OemProduct::offeredLanguages(11, list);
    // The order belongs to the product: here French (2) comes before German (1), and 8 is last.
    EXPECT_EQ(list, (std::vector<int> {0, 2, 1, 3, 4, 9, 10, 11, 13, 12, 18, 14, 19, 15, 8}));

    // No product offers English (UK), Thai or the Korean variant.
    for (int32_t id = -1; id <= 1030; ++id) {
        // The ids run from just below the valid range to beyond 1021, the highest id that set
        // accepts above, so the default list is covered too.
        OemProduct::offeredLanguages(id, list);
        for (int language : list) {
            EXPECT_NE(language, 17) << id;
            EXPECT_NE(language, 25) << id;
            EXPECT_NE(language, 26) << id;
        }
    }
}

TEST(OemProduct, SymbolTableEndsWithItsMarker)
{
    EXPECT_STREQ(symbolTable()[0], L"");
    EXPECT_STREQ(symbolTable()[kSymbolTrademark], L"\u2122");
    EXPECT_STREQ(symbolTable()[33], L"\uFFE8");
    // The marker sits one past the last symbol. An entry added or dropped without adjusting
    // kSymbolCount would move it away from this index.
    EXPECT_STREQ(symbolTable()[kSymbolCount], L"END_OF_SYMBOL_TABLE");
}

TEST(ProductEnvironment, NamesAreUniqueAndWellFormed)
{
    std::set<std::wstring> names;
    for (const wchar_t* name : environmentVariableNames) {
        const std::wstring text = name;
        // 9 characters of prefix and 16 hex digits make 25. The assertion also protects the substr
        // calls below, which throw if the start lies past the end.
        ASSERT_EQ(text.size(), 25u) << name;
        EXPECT_EQ(text.substr(0, 9), L"Q5Client.");
        for (wchar_t c : text.substr(9)) EXPECT_TRUE((c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'F')) << name;
        names.insert(text);
    }
    // Two equal names would make one exported value overwrite the other.
    EXPECT_EQ(names.size(), 50u);
    // Slots 10 and 11 carry the product id and the program kind, as the export test below shows,
    // so their names must not move.
    EXPECT_STREQ(environmentVariableNames[10], L"Q5Client.E2617D652788A473");
    EXPECT_STREQ(environmentVariableNames[11], L"Q5Client.3DEB7456519697EC");
}

TEST(ProductEnvironment, SetenvRules)
{
    const wchar_t* name = L"KESTRO_PRODUCT_TEST_VARIABLE";
    // An empty value removes the variable, which gives the test a known start.
    _wputenv_s(name, L"");
    // An empty value is refused and must not create the variable.
    EXPECT_FALSE(vq7::setenv(name, L"", true));
    EXPECT_EQ(_wgetenv(name), nullptr);
    EXPECT_FALSE(vq7::setenv(nullptr, L"1", true));
    EXPECT_FALSE(vq7::setenv(L"", L"1", true));

    EXPECT_TRUE(vq7::setenv(name, L"first", false));
    // Without the overwrite argument an existing value wins, and the result is false because
    // nothing was written.
    EXPECT_FALSE(vq7::setenv(name, L"second", false));
    EXPECT_STREQ(_wgetenv(name), L"first");
    EXPECT_TRUE(vq7::setenv(name, L"third", true));
    EXPECT_STREQ(_wgetenv(name), L"third");
    _wputenv_s(name, L"");
}

TEST(ProductEnvironment, ExportReachesChildProcesses)
{
    OemProduct product(52, 7);
    ASSERT_TRUE(exportProductEnvironment(product));
    EXPECT_STREQ(_wgetenv(L"Q5Client.E2617D652788A473"), L"52");
    EXPECT_STREQ(_wgetenv(L"Q5Client.3DEB7456519697EC"), L"7");
    // The system environment block, which CreateProcess hands to children.
    wchar_t buffer[32] = {};
    // _wgetenv reads the C runtime's own copy of the environment, so the system's block needs a
    // check of its own.
    ASSERT_GT(GetEnvironmentVariableW(L"Q5Client.E2617D652788A473", buffer, 32), 0u);
    EXPECT_STREQ(buffer, L"52");

    OemProduct negative(-3, 1);
    // A second export has to replace the values of the first, and a negative id is written with
    // its sign.
    ASSERT_TRUE(exportProductEnvironment(negative));
    EXPECT_STREQ(_wgetenv(L"Q5Client.E2617D652788A473"), L"-3");
}
