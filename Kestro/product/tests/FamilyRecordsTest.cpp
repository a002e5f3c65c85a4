// The family records read the 32-bit registry view of this test's Wine
// prefix. Each test writes its own values and removes the keys afterwards;
// ctest keeps the tests that touch these keys apart (RESOURCE_LOCK).
#include "Kestro/product/FamilyRecords.h"

#include "tests/testkit/testkit.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

using namespace Kestro;

namespace {

// Serves as the default view of the write helpers; writeRaw translates it for the test kit.
constexpr REGSAM kView32 = KEY_WOW64_32KEY;

void deleteTree(HKEY root, const wchar_t* path)
{
    testkit::deleteRegTree(root, path);
}

// Raw value writes, so malformed data (unterminated, odd-sized) can be laid down.
void writeRaw(HKEY root, const wchar_t* path, const wchar_t* name, DWORD type, const void* data, DWORD size,
    REGSAM view = kView32)
{
    // A failing ASSERT returns only from this helper: the test is marked as failed but carries on.
    // Any view other than the 32-bit one is written to the 64-bit view.
    ASSERT_TRUE(testkit::writeRawRegValue(root, path, name, type, data, size,
        view == KEY_WOW64_32KEY ? testkit::RegistryView::Wow32 : testkit::RegistryView::Wow64));
}

void writeString(HKEY root, const wchar_t* path, const wchar_t* name, const std::wstring& value, DWORD type = REG_SZ,
    REGSAM view = kView32)
{
    // The size is in bytes and includes the closing NUL: the 8 characters of "C:\Varlo" give 18
    // bytes.
    writeRaw(root, path, name, type, value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)), view);
}

void writeDword(HKEY root, const wchar_t* path, const wchar_t* name, DWORD value, REGSAM view = kView32)
{
    writeRaw(root, path, name, REG_DWORD, &value, sizeof(value), view);
}

// Gives each test an empty family key. Cleaning before as well as after keeps values left by an
// aborted run out of the next one.
class FamilyRecords : public ::testing::Test {
protected:
    void SetUp() override { clean(); }
    void TearDown() override { clean(); }
    static void clean()
    {
        deleteTree(HKEY_LOCAL_MACHINE, L"SOFTWARE\\TAVRO");
        deleteTree(HKEY_CURRENT_USER, L"SOFTWARE\\TAVRO");
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\TAVRO");  // 64-bit view copy of the negative test
    }
    static constexpr const wchar_t* kFamily = L"SOFTWARE\\TAVRO";
    static constexpr const wchar_t* kLauncher = L"SOFTWARE\\TAVRO\\TAVRO_Launcher\\UI";
};

}  // namespace

TEST_F(FamilyRecords, TavroReadsItsValuesFromThe32BitView)
{
    writeString(HKEY_LOCAL_MACHINE, kFamily, L"Path", L"C:\\Varlo");
    writeString(HKEY_LOCAL_MACHINE, kFamily, L"Date", L"20250813");
    writeString(HKEY_LOCAL_MACHINE, kFamily, L"VarloVersion", L"6.8.0 (68052)");
    writeString(HKEY_LOCAL_MACHINE, kFamily, L"VarloVersionCode", L"{6F1A2B3C-4D5E-4F60-8172-93A4B5C6D7E8}");
    writeDword(HKEY_LOCAL_MACHINE, kFamily, L"ProgramTypes", 4096);

    // The argument true makes the constructor load at once; with false the caller fills fields or
    // calls load() itself.
    AppReg::TAVRO record(true);
    EXPECT_TRUE(record.isLoaded());
    EXPECT_EQ(record.path.str(), L"C:\\Varlo");
    EXPECT_EQ(record.date.str(), L"20250813");
    EXPECT_EQ(record.programTypes, 4096u);
    EXPECT_EQ(record.varloVersionCode.str(), L"{6F1A2B3C-4D5E-4F60-8172-93A4B5C6D7E8}");
    // The build number is not stored separately but cut from the parentheses in VarloVersion.
    EXPECT_EQ(record.buildNumber().str(), L"68052");
}

TEST_F(FamilyRecords, TavroIgnoresValuesOfThe64BitView)
{
    // The value exists only in the 64-bit view, so a reader of the 32-bit view must report nothing
    // loaded rather than this path.
    writeString(HKEY_LOCAL_MACHINE, kFamily, L"Path", L"C:\\Elsewhere", REG_SZ, KEY_WOW64_64KEY);
    AppReg::TAVRO record(true);
    EXPECT_FALSE(record.isLoaded());
    EXPECT_TRUE(record.path.isEmpty());
    EXPECT_EQ(record.programTypes, 0u);
}

TEST_F(FamilyRecords, TavroTreatsMalformedValuesAsAbsent)
{
    writeString(HKEY_LOCAL_MACHINE, kFamily, L"Path", L"%ProgramFiles%\\Varlo", REG_EXPAND_SZ);
    // Digits stored as text are not converted: programTypes must stay 0, not become 4096.
    writeString(HKEY_LOCAL_MACHINE, kFamily, L"ProgramTypes", L"4096");
    // The array has no closing NUL and is written with its exact size of 8 bytes, so the stored
    // text is unterminated.
    const wchar_t unterminated[] = {L'2', L'0', L'2', L'5'};
    writeRaw(HKEY_LOCAL_MACHINE, kFamily, L"Date", REG_SZ, unterminated, sizeof(unterminated));
    writeString(HKEY_LOCAL_MACHINE, kFamily, L"VarloVersionCode", L"not-a-product-code");
    // An overlong text must read as empty, not as its first part.
    writeString(HKEY_LOCAL_MACHINE, kFamily, L"VarloVersion", std::wstring(5000, L'9'));

    AppReg::TAVRO record(true);
    // Unusable values empty their own fields but do not make the load fail.
    EXPECT_TRUE(record.isLoaded());
    EXPECT_EQ(record.path.str(), L"%ProgramFiles%\\Varlo");  // taken unexpanded
    EXPECT_EQ(record.programTypes, 0u);
    EXPECT_TRUE(record.date.isEmpty());
    EXPECT_TRUE(record.varloVersionCode.isEmpty());
    EXPECT_TRUE(record.varloVersion.isEmpty());

    // The second round overwrites the same values with other defects: a number where text belongs,
    // and below it a text of 3 bytes, which is not a whole number of 2-byte units.
    writeDword(HKEY_LOCAL_MACHINE, kFamily, L"Path", 7);
    const BYTE odd[3] = {'a', 0, 0};
    writeRaw(HKEY_LOCAL_MACHINE, kFamily, L"Date", REG_SZ, odd, sizeof(odd));
    // Read as little-endian these two bytes would be 0x1000, or 4096, so a result of 0 shows that
    // the short value is refused.
    const BYTE shortDword[2] = {0x00, 0x10};
    writeRaw(HKEY_LOCAL_MACHINE, kFamily, L"ProgramTypes", REG_DWORD, shortDword, sizeof(shortDword));
    AppReg::TAVRO second(true);
    EXPECT_TRUE(second.path.isEmpty());
    EXPECT_TRUE(second.date.isEmpty());
    EXPECT_EQ(second.programTypes, 0u);

    writeRaw(HKEY_LOCAL_MACHINE, kFamily, L"Date", REG_SZ, nullptr, 0);
    AppReg::TAVRO third(false);
    // The old text makes the check meaningful: load() has to overwrite it with the empty text, not
    // merely leave the field alone.
    third.date = Q5String(L"previous");
    EXPECT_TRUE(third.load());
    EXPECT_TRUE(third.date.isEmpty()) << "a value of zero bytes is the empty text";
}

TEST_F(FamilyRecords, BuildNumberCases)
{
    struct Case {
        const wchar_t* version;
        const wchar_t* build;
    };
    // Both parentheses must occur, or the result is empty. The text runs from the first "(" to the
    // last ")", so "(a)(b)" gives "a)(b"; if the last ")" stands before the "(", everything after
    // the "(" is returned.
    const Case cases[] = {
        {L"6.8.0 (68052)", L"68052"},
        {L"6.8.0", L""},
        {L"6.8.0 (68052", L""},
        {L"6.8.0) (68052", L"68052"},
        {L"", L""},
        {L"QEN_6.8.0(68052a)", L"68052a"},
        {L"(a)(b)", L"a)(b"},
    };
    for (const Case& c : cases) {
        // Nothing is loaded: buildNumber() works from the field alone, so no registry values are
        // needed.
        AppReg::TAVRO record(false);
        record.varloVersion = Q5String(c.version);
        EXPECT_EQ(record.buildNumber().str(), c.build) << c.version;
    }
}

TEST_F(FamilyRecords, LauncherWithoutMachineKeyReadsTheUserLanguage)
{
    writeDword(HKEY_CURRENT_USER, kLauncher, L"LANGUAGE", 5);
    AppReg::TAVRO_Launcher record(false, false);
    // load() reports whether the machine key was there, yet the user's language is still taken
    // over. The other fields keep their constructed values, -1 for oem and type, 0 for cert and
    // site.
    EXPECT_FALSE(record.load());
    EXPECT_FALSE(record.isLoaded());
    EXPECT_EQ(record.language, 5);
    EXPECT_EQ(record.oem, -1);
    EXPECT_EQ(record.type, -1);
    EXPECT_EQ(record.cert, 0);
    EXPECT_EQ(record.site, 0);
}

TEST_F(FamilyRecords, LauncherLanguageSourceFollowsType)
{
    struct Case {
        DWORD type;
        bool machineLanguage;
        bool userValue;
        int32_t language;
    };
    const Case cases[] = {
        {4, false, true, 3},    // machine-wide type: machine value
        {1, false, true, 6},    // otherwise the user's value
        {1, false, false, -1},  // no user value: keeps the constructed value
        {1, true, true, 3},     // asked for the machine language
    };
    for (const Case& c : cases) {
        // Without this the user value 6 of an earlier case would survive into the third case,
        // which expects none.
        clean();
        writeDword(HKEY_LOCAL_MACHINE, kLauncher, L"TYPE", c.type);
        // The machine value 3 differs from the user value 6 written below, so the result shows
        // which source was read.
        writeDword(HKEY_LOCAL_MACHINE, kLauncher, L"LANGUAGE", 3);
        writeDword(HKEY_LOCAL_MACHINE, kLauncher, L"OEM", 52);
        writeDword(HKEY_LOCAL_MACHINE, kLauncher, L"CERT", 11);
        writeDword(HKEY_LOCAL_MACHINE, kLauncher, L"SITE", 12);
        if (c.userValue) writeDword(HKEY_CURRENT_USER, kLauncher, L"LANGUAGE", 6);

        AppReg::TAVRO_Launcher record(false, c.machineLanguage);
        // Neither source holds -1, so finding it after load() proves that the field was left
        // untouched.
        record.language = -1;
        EXPECT_TRUE(record.load());
        EXPECT_EQ(record.language, c.language) << "type " << c.type;
        EXPECT_EQ(record.type, static_cast<int32_t>(c.type));
        EXPECT_EQ(record.oem, 52);
        EXPECT_EQ(record.cert, 11);
        EXPECT_EQ(record.site, 12);
    }
}

TEST_F(FamilyRecords, LauncherRefusesOutOfRangeAndMistypedValues)
{
    // Type 4 selects the machine's LANGUAGE, so the out-of-range 28 below is the value under test.
    writeDword(HKEY_LOCAL_MACHINE, kLauncher, L"TYPE", 4);
    writeDword(HKEY_LOCAL_MACHINE, kLauncher, L"OEM", 54);       // no such product
    writeDword(HKEY_LOCAL_MACHINE, kLauncher, L"LANGUAGE", 28);  // no such language
    writeString(HKEY_LOCAL_MACHINE, kLauncher, L"CERT", L"11");  // wrong type
    // The first four bytes alone would read as 1; site staying 0 shows that the value is not cut
    // down to a number.
    const BYTE longDword[8] = {1, 0, 0, 0, 0, 0, 0, 0};
    writeRaw(HKEY_LOCAL_MACHINE, kLauncher, L"SITE", REG_BINARY, longDword, sizeof(longDword));

    AppReg::TAVRO_Launcher record(true, false);
    EXPECT_TRUE(record.isLoaded());
    EXPECT_EQ(record.oem, -1);
    // Valid languages are 0 to 27, so 28 is refused and the constructed 0 remains.
    EXPECT_EQ(record.language, 0);
    EXPECT_EQ(record.cert, 0);
    EXPECT_EQ(record.site, 0);

    clean();
    // As a signed 32-bit number this is -1, which tests the lower bound. With the machine key
    // removed, the value comes by way of the user's key.
    writeDword(HKEY_CURRENT_USER, kLauncher, L"LANGUAGE", 0xFFFFFFFFu);
    AppReg::TAVRO_Launcher userOnly(true, false);
    EXPECT_EQ(userOnly.language, 0);
}

// Needs no registry, so it runs without the fixture. Hex digits of either case pass, while missing
// braces, a non-hex "G", trailing text and the empty text fail: the whole text has to match, not
// just its start.
TEST(GuidShape, BracedGuidsOnly)
{
    EXPECT_TRUE(AppReg::isBracedGuid(Q5String(L"{6F1A2B3C-4D5E-4F60-8172-93A4B5C6D7E8}")));
    EXPECT_TRUE(AppReg::isBracedGuid(Q5String(L"{6f1a2b3c-4d5e-4f60-8172-93a4b5c6d7e8}")));
    EXPECT_FALSE(AppReg::isBracedGuid(Q5String(L"6F1A2B3C-4D5E-4F60-8172-93A4B5C6D7E8")));
    EXPECT_FALSE(AppReg::isBracedGuid(Q5String(L"{6F1A2B3C-4D5E-4F60-8172-93A4B5C6D7EG}")));
    EXPECT_FALSE(AppReg::isBracedGuid(Q5String(L"{6F1A2B3C-4D5E-4F60-8172-93A4B5C6D7E8} /qn")));
    EXPECT_FALSE(AppReg::isBracedGuid(Q5String(L"")));
}
