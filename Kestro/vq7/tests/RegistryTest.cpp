// Registry values in both views, multi-string edits, product-code packing and
// the Installer source-list repair.
#include "Kestro/vq7/registry/MsiSourceList.h"
#include "Kestro/vq7/registry/ProductCode.h"
#include "Kestro/vq7/registry/Registry.h"
#include "tests/testkit/testkit.h"

#include <shlwapi.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace Kestro::vq7;
using namespace Kestro::vq7::win32;

namespace {

// Checks the registry helpers against real keys under HKEY_LOCAL_MACHINE, so the tests need the
// rights to write there. One key path stands for two separate keys, in the 32-bit and the 64-bit
// view, and much of the checking is about which one a call reaches. The fixture plants raw data,
// the helpers read or edit it, and testkit reads the outcome back by another route. The tests for
// text, numbers and product codes need no key. The source-list test works at the Installer's own
// paths and cleans up after itself.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps parallel runs apart and the counter keeps tests apart, as in
        // vq7-1234-0. The key is only named here, not created, which the tests for missing keys
        // and values rely on.
        key_ = L"SOFTWARE\\KestroTest\\vq7-" + std::to_wstring(GetCurrentProcessId()) + L"-"
            + std::to_wstring(counter_++);
    }
    // Runs even after a failed ASSERT, so a test can stop midway without leaving its key in the
    // machine-wide hive.
    void TearDown() override { testkit::deleteRegTree(HKEY_LOCAL_MACHINE, key_); }

    // Writes raw data, bypassing the functions under test.
    void writeRaw(const std::wstring& name, DWORD type, const void* data, DWORD size, REGSAM view = KEY_WOW64_32KEY)
    {
        // A failed ASSERT leaves this helper but not the calling test, which goes on without the
        // value. A view other than KEY_WOW64_64KEY is taken as the 32-bit one.
        ASSERT_TRUE(testkit::writeRawRegValue(HKEY_LOCAL_MACHINE, key_, name, type, data, size,
            view == KEY_WOW64_64KEY ? testkit::RegistryView::Wow64 : testkit::RegistryView::Wow32));
    }

    void writeMulti(const std::wstring& name, const std::vector<std::wstring>& strings, REGSAM view = KEY_WOW64_32KEY)
    {
        // Builds the REG_MULTI_SZ layout: a NUL after each string and one more to end the list.
        // {"a", "b"} becomes a, NUL, b, NUL, NUL: 5 characters, passed on as 10 bytes. An empty
        // string inside the list would read as its end.
        std::vector<wchar_t> data;
        for (const auto& s : strings) {
            data.insert(data.end(), s.begin(), s.end());
            data.push_back(L'\0');
        }
        data.push_back(L'\0');
        writeRaw(name, REG_MULTI_SZ, data.data(), static_cast<DWORD>(data.size() * 2), view);
    }

    std::wstring key_;
    static int counter_;
};
int RegistryTest::counter_ = 0;

// Keeps order and duplicates, which the append test depends on.
std::list<tstring> names(std::initializer_list<const wchar_t*> list)
{
    std::list<tstring> result;
    for (const wchar_t* name : list) result.emplace_back(name);
    return result;
}

}  // namespace

TEST_F(RegistryTest, UnflaggedAccessUsesThe32BitViewAndFlagsKeepTheirView)
{
    // The same key and value name are written twice with different text. If both writes landed in
    // one view, the second would replace the first and the checks below would fail.
    ASSERT_TRUE(reg_write_string(HKEY_LOCAL_MACHINE, key_, L"Path", L"in-32", REG_SZ, 0));
    ASSERT_TRUE(reg_write_string(HKEY_LOCAL_MACHINE, key_, L"Path", L"in-64", REG_SZ, KEY_WOW64_64KEY));
    ASSERT_TRUE(reg_write_dword(HKEY_LOCAL_MACHINE, key_, L"Count", 7, KEY_WOW64_32KEY));

    EXPECT_EQ(testkit::readRegString(HKEY_LOCAL_MACHINE, key_, L"Path", testkit::RegistryView::Wow32), L"in-32");
    EXPECT_EQ(testkit::readRegString(HKEY_LOCAL_MACHINE, key_, L"Path", testkit::RegistryView::Wow64), L"in-64");
    EXPECT_EQ(testkit::readRegDword(HKEY_LOCAL_MACHINE, key_, L"Count", testkit::RegistryView::Wow32), 7u);
    // The other view must stay without the value; finding it there would mean the flag was
    // ignored.
    EXPECT_FALSE(testkit::readRegDword(HKEY_LOCAL_MACHINE, key_, L"Count", testkit::RegistryView::Wow64).has_value());

    tstring text;
    ASSERT_TRUE(reg_read_string(HKEY_LOCAL_MACHINE, key_, L"Path", text, KEY_WOW64_64KEY));
    EXPECT_EQ(text.str(), L"in-64");
    // Reuses the filled variable, so the second read has to replace "in-64" rather than leave it.
    ASSERT_TRUE(reg_read_string(HKEY_LOCAL_MACHINE, key_, L"Path", text, 0));
    EXPECT_EQ(text.str(), L"in-32");
    DWORD value = 0;
    EXPECT_TRUE(reg_read_dword(HKEY_LOCAL_MACHINE, key_, L"Count", value, 0));
    EXPECT_EQ(value, 7u);
}

TEST_F(RegistryTest, ReadStringChecksTypeSizeAndTerminator)
{
    struct Case {
        const wchar_t* name;
        DWORD type;
        std::vector<BYTE> data;
        bool ok;
        std::wstring text;
    };
    // The data is UTF-16 in little-endian bytes, so 'a', 0 is one character. Three bytes are one
    // and a half characters and are refused, as are four bytes without a closing NUL. No bytes at
    // all count as an empty text. Variables such as %X% come back unexpanded.
    const std::vector<Case> cases = {
        {L"plain", REG_SZ, {'a', 0, 'b', 0, 0, 0}, true, L"ab"},
        {L"expand", REG_EXPAND_SZ, {'%', 0, 'X', 0, '%', 0, 0, 0}, true, L"%X%"},
        {L"lone-nul", REG_SZ, {0, 0}, true, L""},
        {L"zero-bytes", REG_SZ, {}, true, L""},
        {L"three-bytes", REG_SZ, {'a', 0, 0}, false, L""},
        {L"no-terminator", REG_SZ, {'a', 0, 'b', 0}, false, L""},
        {L"dword", REG_DWORD, {1, 0, 0, 0}, false, L""},
        {L"binary", REG_BINARY, {'a', 0, 0, 0}, false, L""},
    };
    for (const Case& c : cases) writeRaw(c.name, c.type, c.data.data(), static_cast<DWORD>(c.data.size()));
    for (const Case& c : cases) {
        // Old text in the output shows whether a failing read clears it.
        tstring text(L"stale");
        EXPECT_EQ(reg_read_string(HKEY_LOCAL_MACHINE, key_, c.name, text, 0), c.ok) << c.name;
        EXPECT_EQ(text.str(), c.text) << c.name;  // cleared first, also on failure
    }
    tstring text;
    EXPECT_FALSE(reg_read_string(HKEY_LOCAL_MACHINE, key_ + L"\\missing", L"x", text, 0));
}

TEST_F(RegistryTest, ReadDwordAcceptsOnlyDwordValues)
{
    const DWORD four = 4;
    writeRaw(L"number", REG_DWORD, &four, 4);
    // The digit and its NUL take 4 bytes, the same size as a DWORD, so the refusal has to come
    // from the type and not from the size.
    writeRaw(L"text", REG_SZ, L"7", 4);
    writeRaw(L"binary", REG_BINARY, &four, 4);
    DWORD value = 99;
    EXPECT_TRUE(reg_read_dword(HKEY_LOCAL_MACHINE, key_, L"number", value, 0));
    EXPECT_EQ(value, 4u);
    value = 99;
    EXPECT_FALSE(reg_read_dword(HKEY_LOCAL_MACHINE, key_, L"text", value, 0));
    EXPECT_FALSE(reg_read_dword(HKEY_LOCAL_MACHINE, key_, L"binary", value, 0));
    EXPECT_FALSE(reg_read_dword(HKEY_LOCAL_MACHINE, key_, L"missing", value, 0));
    // The three failed reads leave the number as it was, unlike reg_read_string, which clears its
    // output.
    EXPECT_EQ(value, 99u);
}

TEST_F(RegistryTest, WriteStringWithNullTextCreatesTheKeyOnly)
{
    // The call returns false although it has already created the key, so a failure here does not
    // mean that the registry is unchanged.
    EXPECT_FALSE(reg_write_string(HKEY_LOCAL_MACHINE, key_, L"v", nullptr, REG_SZ, 0));
    EXPECT_TRUE(testkit::regKeyExists(HKEY_LOCAL_MACHINE, key_, testkit::RegistryView::Wow32));
    EXPECT_FALSE(testkit::readRegString(HKEY_LOCAL_MACHINE, key_, L"v").has_value());
}

TEST_F(RegistryTest, AddMultiStringEntriesAppendsMissingNamesInBothViews)
{
    writeMulti(L"List", {L"a.exe", L"B.exe"}, KEY_WOW64_32KEY);
    writeMulti(L"List", {L"only64.exe"}, KEY_WOW64_64KEY);

    // Case differs: a different name. Given twice and missing: added twice.
    EXPECT_TRUE(reg_add_multi_string_entries(
        HKEY_LOCAL_MACHINE, key_, L"List", names({L"b.exe", L"a.exe", L"new.exe", L"new.exe"}), 0));
    // Names are compared with the list as it was read, with case. Here a.exe is found and skipped,
    // b.exe does not match B.exe and is added, and the first new.exe does not stop the second: 2
    // entries become 5.
    EXPECT_EQ(testkit::readRegMultiString(HKEY_LOCAL_MACHINE, key_, L"List", testkit::RegistryView::Wow32),
        (std::vector<std::wstring> {L"a.exe", L"B.exe", L"b.exe", L"new.exe", L"new.exe"}));
    // The 64-bit list has the same name but must not have gained anything from the call without
    // flags.
    EXPECT_EQ(testkit::readRegMultiString(HKEY_LOCAL_MACHINE, key_, L"List", testkit::RegistryView::Wow64),
        (std::vector<std::wstring> {L"only64.exe"}));

    EXPECT_TRUE(reg_add_multi_string_entries(HKEY_LOCAL_MACHINE, key_, L"List", names({L"x.exe"}), KEY_WOW64_64KEY));
    EXPECT_EQ(testkit::readRegMultiString(HKEY_LOCAL_MACHINE, key_, L"List", testkit::RegistryView::Wow64),
        (std::vector<std::wstring> {L"only64.exe", L"x.exe"}));

    // All present: the same list is written back and the call succeeds.
    EXPECT_TRUE(reg_add_multi_string_entries(HKEY_LOCAL_MACHINE, key_, L"List", names({L"x.exe"}), KEY_WOW64_64KEY));
    EXPECT_EQ(testkit::readRegMultiString(HKEY_LOCAL_MACHINE, key_, L"List", testkit::RegistryView::Wow64),
        (std::vector<std::wstring> {L"only64.exe", L"x.exe"}));
}

TEST_F(RegistryTest, AddMultiStringEntriesNeverCreatesTheValueAndRefusesMalformedData)
{
    EXPECT_FALSE(reg_add_multi_string_entries(HKEY_LOCAL_MACHINE, key_, L"List", names({L"a"}), 0));
    // The failed call still created the key; only the value is left out.
    EXPECT_TRUE(testkit::regKeyExists(HKEY_LOCAL_MACHINE, key_));
    EXPECT_FALSE(testkit::readRegMultiString(HKEY_LOCAL_MACHINE, key_, L"List").has_value());

    // Having nothing to add is no shortcut to success: the value must exist all the same.
    EXPECT_FALSE(reg_add_multi_string_entries(HKEY_LOCAL_MACHINE, key_, L"List", names({}), 0));

    writeRaw(L"Text", REG_SZ, L"a", 4);
    EXPECT_FALSE(reg_add_multi_string_entries(HKEY_LOCAL_MACHINE, key_, L"Text", names({L"a"}), 0));

    // The second string has no NUL after it. Appending "c" straight behind these 6 bytes would run
    // the two together as "bc".
    const wchar_t unterminated[] = {L'a', L'\0', L'b'};
    writeRaw(L"Bad", REG_MULTI_SZ, unterminated, sizeof(unterminated));
    EXPECT_FALSE(reg_add_multi_string_entries(HKEY_LOCAL_MACHINE, key_, L"Bad", names({L"c"}), 0));

    // A value with no data is a valid empty list, in contrast to a missing value, so the name is
    // added.
    writeRaw(L"Empty", REG_MULTI_SZ, L"", 0);
    EXPECT_TRUE(reg_add_multi_string_entries(HKEY_LOCAL_MACHINE, key_, L"Empty", names({L"c"}), 0));
    EXPECT_EQ(testkit::readRegMultiString(HKEY_LOCAL_MACHINE, key_, L"Empty"), (std::vector<std::wstring> {L"c"}));
}

TEST(TextSplitting, SplitAtUnitSeparatorDropsEmptyTokens)
{
    std::list<tstring> tokens;
    // Each character of this NUL-terminated text is a separator of its own.
    const wchar_t separators[] = {L'\x1F', 0};
    // The literal is written in two parts because a hex escape takes in all the hex digits that
    // follow: "\x1Fb" would be the single character 0x1FB. The text splits into "a", an empty
    // piece and "b", and the empty piece is dropped.
    EXPECT_EQ(tstring(L"a\x1F\x1F"
                      L"b")
                  .split(separators, tokens),
        2u);
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens.front().str(), L"a");
    EXPECT_EQ(tokens.back().str(), L"b");
}

TEST(StringToInt, ReadsDecimalAndHexadecimal)
{
    int value = 0;
    EXPECT_TRUE(string_to_int_ex(L"42", STIF_DEFAULT, value));
    EXPECT_EQ(value, 42);
    // Hexadecimal needs its own flag; 0x1F is 1 * 16 + 15 = 31.
    EXPECT_TRUE(string_to_int_ex(L"0x1F", STIF_SUPPORT_HEX, value));
    EXPECT_EQ(value, 31);
    EXPECT_FALSE(string_to_int_ex(L"abc", STIF_DEFAULT, value));
}

TEST(ProductCode, PacksWithAndWithoutDashesAndRefusesBadShapes)
{
    tstring out(L"unchanged");
    // The first three groups are reversed whole: 12345678 gives 87654321, 9ABC gives CBA9 and DEF0
    // gives 0FED. In the last two groups the digits are swapped in pairs, so 1234 gives 2143 and
    // 56789ABCDEF0 gives 6587A9CBED0F.
    EXPECT_TRUE(pack_product_code(out, tstring(L"{12345678-9ABC-DEF0-1234-56789ABCDEF0}")));
    EXPECT_EQ(out.str(), L"87654321CBA90FED21436587A9CBED0F");
    // Overwrites the first result, so the second check cannot pass on a leftover.
    out = tstring(L"x");
    EXPECT_TRUE(pack_product_code(out, tstring(L"123456789ABCDEF0123456789ABCDEF0")));
    EXPECT_EQ(out.str(), L"87654321CBA90FED21436587A9CBED0F");

    // The shapes are: last dash missing, first group one digit short, a single group, nothing, and
    // empty braces. A refused code must leave the output as it was.
    for (const wchar_t* bad :
        {L"{12345678-9ABC-DEF0-123456789ABCDEF0}", L"{1234567-9ABC-DEF0-1234-56789ABCDEF0}", L"12345678", L"", L"{}"}) {
        out = tstring(L"unchanged");
        EXPECT_FALSE(pack_product_code(out, tstring(bad))) << bad;
        EXPECT_EQ(out.str(), L"unchanged");
    }
}

TEST(MsiSourceList, PointsTheSourceListAtTheLocalPackage)
{
    // Adding the process id to 100000000000 keeps the last group at 12 digits, for example
    // 100000001234, and gives each running process a code of its own.
    const std::wstring code
        = L"{0BADC0DE-1111-2222-3333-" + std::to_wstring(100000000000ull + GetCurrentProcessId()) + L"}";
    tstring packed;
    // Must succeed before the paths are built. With an empty packed code they would end at the
    // shared Products key, and the cleanup below works on the same paths.
    ASSERT_TRUE(pack_product_code(packed, tstring(code)));
    const std::wstring properties = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData\\S-1-5-18\\"
                                    L"Products\\"
        + packed.str() + L"\\InstallProperties";
    const std::wstring sourceList = L"SOFTWARE\\Classes\\Installer\\Products\\" + packed.str() + L"\\SourceList";

    std::wstring folder = testkit::makeScratchDir(L"msi");
    std::wstring package = folder + L"\\cached 1a2b.msi";
    // The temporary stream closes at the end of the statement, so the package is complete before
    // it is used.
    std::ofstream(package.c_str()) << "msi";

    // A missing package writes nothing.
    EXPECT_FALSE(msi_set_source_to_package(tstring(code), tstring(folder + L"\\missing.msi"), 0));
    EXPECT_FALSE(testkit::regKeyExists(HKEY_LOCAL_MACHINE, sourceList));
    // No LocalPackage value has been written yet, so the repair has no package to point at.
    EXPECT_FALSE(msi_repair_source_list(tstring(code), 0));

    ASSERT_TRUE(reg_write_string(HKEY_LOCAL_MACHINE, properties, L"LocalPackage", package.c_str(), REG_SZ, 0));
    EXPECT_TRUE(msi_repair_source_list(tstring(code), 0));
    // The package path is split at its last backslash: the file name goes to PackageName, the
    // folder with its closing backslash to the value under Net.
    EXPECT_EQ(testkit::readRegString(HKEY_LOCAL_MACHINE, sourceList, L"PackageName"), L"cached 1a2b.msi");
    EXPECT_EQ(testkit::readRegString(HKEY_LOCAL_MACHINE, sourceList + L"\\Net", L"2"), folder + L"\\");

    HKEY root = nullptr;
    // RegDeleteTreeW takes no view flag, so the view comes from the handle it is given. The paths
    // below are therefore relative to SOFTWARE.
    RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE", 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY, &root);
    RegDeleteTreeW(root, (L"Classes\\Installer\\Products\\" + packed.str()).c_str());
    RegDeleteTreeW(root,
        (L"Microsoft\\Windows\\CurrentVersion\\Installer\\UserData\\S-1-5-18\\Products\\" + packed.str()).c_str());
    RegCloseKey(root);
}
