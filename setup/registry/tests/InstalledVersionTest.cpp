// Installed version detection against values written into this test
// prefix's HKLM\SOFTWARE\TAVRO (32-bit view). The keys are removed before
// and after each test; ctest serialises tests that touch them.
#include "setup/registry/InstalledSuite.h"
#include "setup/registry/InstalledVersion.h"

#include "Kestro/product/OemProduct.h"
#include "Kestro/product/ProductFamily.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

using namespace Kestro;

namespace {

// Deleting the tree empties the key, and the key itself is removed afterwards, since
// RegDeleteKeyExW refuses a key that still has sub-keys. Results are ignored because a missing key
// is the normal case. The 32-bit view must match the one the reader opens.
void removeFamilyKeys() {
  for (const wchar_t* path : {L"SOFTWARE\\TAVRO", L"SOFTWARE\\TAVRO.UMZ"}) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY, &key) == ERROR_SUCCESS) {
      RegDeleteTreeW(key, nullptr);
      RegCloseKey(key);
    }
    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, path, KEY_WOW64_32KEY, 0);
  }
}

// A failed ASSERT_EQ leaves only this helper, not the calling test, which then goes on without the
// value.
void writeValue(const wchar_t* name, const std::wstring& value, const wchar_t* path = L"SOFTWARE\\TAVRO") {
  HKEY key = nullptr;
  ASSERT_EQ(
      RegCreateKeyExW(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_WRITE | KEY_WOW64_32KEY, nullptr, &key, nullptr),
      ERROR_SUCCESS);
  // The size counts the terminator, without which the reader would reject the value.
  RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
}

class InstalledVersions : public ::testing::Test {
 protected:
  // Also clears what a run that ended before TearDown left behind.
  void SetUp() override { removeFamilyKeys(); }
  void TearDown() override { removeFamilyKeys(); }
  // This package: product 52, kind 7 -> QEN 6.8.0 build 68052 of 20250813.
  InstalledVersionReader reader{VersionInfo(OemProduct(52, 7))};
};

}  // namespace

TEST(InstalledVersionParsing, VersionTriples) {
  struct Case {
    const wchar_t* text;
    bool ok;
    int32_t a, b, c;
  };
  // The second row sits exactly on the limits of 4, 4 and 3 digits. "6.8" lacks the second dot,
  // "6.8." has nothing after it, and "6..0" has an empty middle part.
  const Case cases[] = {
      {L"6.8.0", true, 6, 8, 0},      {L"1000.9999.999", true, 1000, 9999, 999},
      {L"10000.1.1", false, 0, 0, 0},                                 // a wider than 4
      {L"1.10000.1", false, 0, 0, 0}, {L"1.1.1000", false, 0, 0, 0},  // c wider than 3
      {L"6.8", false, 0, 0, 0},       {L"6.8.", false, 0, 0, 0},
      {L"", false, 0, 0, 0},          {L"6.x.0", false, 0, 0, 0},
      {L"6..0", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    int32_t a = -1, b = -1, cc = -1;
    EXPECT_EQ(InstalledVersionReader::parseVersionTriple(c.text, a, b, cc), c.ok) << c.text;
    // The outputs are compared only on success, as the parser does not touch them otherwise.
    if (c.ok) {
      EXPECT_EQ(a, c.a);
      EXPECT_EQ(b, c.b);
      EXPECT_EQ(cc, c.c);
    }
  }
}

TEST(InstalledVersionParsing, SuffixRanksOrderBetaPlainThenLetters) {
  EXPECT_EQ(InstalledVersionReader::suffixRank(L"4100BETA"), 0);
  EXPECT_EQ(InstalledVersionReader::suffixRank(L"68052"), 1);
  EXPECT_EQ(InstalledVersionReader::suffixRank(L"68052a"), 2);
  EXPECT_EQ(InstalledVersionReader::suffixRank(L"68052b"), 3);
  // 'Z' is 90 and lies below 'a' at 97, so a capital letter gets no rank.
  EXPECT_EQ(InstalledVersionReader::suffixRank(L"68052Z"), -1);
  EXPECT_EQ(InstalledVersionReader::suffixRank(L""), -1);
  EXPECT_EQ(InstalledVersionReader::suffixRank(nullptr), -1);
}

// Covers the order of the comparison one difference at a time: each row differs from this package
// in the part it is meant to test, and the rows for malformed values expect true with result 0,
// because false is kept for this package's own version.
TEST_F(InstalledVersions, ComparisonTable) {
  struct Case {
    const wchar_t* value;    // "VarloVersion"; null: none
    const wchar_t* oldForm;  // "VERSION"; null: none
    const wchar_t* date;     // "Date"; null: none
    int32_t result;
  };
  // The build is equal in the suffix rows, so the rank decides: "68052a" has 2 against our 1 and
  // is newer, "68052BETA" has 0 and is older. Among the malformed rows, QENXYZ has 6 characters
  // where 5 are allowed, "6.8.0.12345" has 11 where 9 are allowed, and "68052abcdefgh" has 13
  // where 10 are allowed.
  const Case cases[] = {
      {L"QEN_6.8.0(68052)", nullptr, L"20250813", kInstalledSame},
      {L"QEN_6.8.0(68051)", nullptr, L"20250813", kInstalledOlder},
      {L"QEN_6.8.0(68053)", nullptr, L"20250813", kInstalledNewer},
      {L"QEN_7.0.0(68000)", nullptr, L"20250813", kInstalledOlder},   // the build decides first
      {L"QEN_6.8.0(68052a)", nullptr, L"20250813", kInstalledNewer},  // a letter ranks above plain
      {L"QEN_6.8.0(68052BETA)", nullptr, L"20250813", kInstalledOlder},
      {L"QEN_6.9.0(68052)", nullptr, L"20250813", kInstalledNewer},
      {L"QEN_6.7.9(68052)", nullptr, L"20250813", kInstalledOlder},
      {L"QEN_6.8.0(68052)", nullptr, L"20250812", kInstalledOlder},  // then the dates
      {L"QEN_6.8.0(68052)", nullptr, L"20250901", kInstalledNewer},
      {L"QEN_6.8.0(68052)", nullptr, nullptr, kInstalledOlder},     // no date sorts first
      {L"qen_6.8.0(68052)", nullptr, L"20250813", kInstalledSame},  // code case is ignored
      {L"VUX_5.1.0(5100BETA)", nullptr, L"20250813", kOtherProduct},
      {L"_6.8.0(68052)", nullptr, nullptr, kInstalledWithoutCode},
      {nullptr, L"6.8.0", nullptr, kInstalledWithoutCode},  // old form
      {nullptr, nullptr, L"20250813", kNothingInstalled},
      // Malformed or too wide: nothing installed.
      {L"QENXYZ_6.8.0(68052)", nullptr, nullptr, kNothingInstalled},
      {L"QEN_6.8.0.12345(68052)", nullptr, nullptr, kNothingInstalled},
      {L"QEN_6.8.0", nullptr, nullptr, kNothingInstalled},
      {L"QEN_6.8.0(", nullptr, nullptr, kNothingInstalled},
      {L"QEN_6.8.0(68052", nullptr, nullptr, kNothingInstalled},
      {L"QEN_6.8.0(68052abcdefgh)", nullptr, nullptr, kNothingInstalled},
      {L"QEN_6.8.0(99999999999)", nullptr, nullptr, kNothingInstalled},
      {L"QEN6.8.0(68052)", nullptr, nullptr, kNothingInstalled},
      {L"garbage", L"6.8.0", nullptr, kNothingInstalled},  // the old form counts only when the new one is absent
  };
  for (const Case& c : cases) {
    // A row writes only the values it names, so without this it would still see those of the row
    // before.
    removeFamilyKeys();
    if (c.value) writeValue(L"VarloVersion", c.value);
    if (c.oldForm) writeValue(L"VERSION", c.oldForm);
    if (c.date) writeValue(L"Date", c.date);
    if (!c.value && !c.oldForm && !c.date) continue;
    // -1 is no comparison result, so a match proves that the call wrote one.
    int32_t result = -1;
    EXPECT_TRUE(reader.compareInstalledVersion(L"Varlo", result));
    const wchar_t* shown = c.value ? c.value : c.oldForm ? c.oldForm : L"(none)";
    // Copies the wide text unit by unit into a narrow string for the failure message; this works
    // because the table holds only ASCII.
    EXPECT_EQ(result, c.result) << std::string(shown, shown + wcslen(shown));
  }
}

// Follows one value through the parser into each field. The final "a" shows up only in suffixRank,
// as 97 - 95 = 2, while build keeps the bare number.
TEST_F(InstalledVersions, ReadsTheRecordFields) {
  writeValue(L"VarloVersion", L"QEN_6.8.0(68052a)");
  writeValue(L"Date", L"20250813");
  InstalledVersion record{};
  ASSERT_TRUE(reader.readInstalledVersion(L"Varlo", record));
  EXPECT_STREQ(record.code, L"QEN");
  EXPECT_EQ(record.a, 6);
  EXPECT_EQ(record.b, 8);
  EXPECT_EQ(record.c, 0);
  EXPECT_EQ(record.build, 68052);
  EXPECT_EQ(record.suffixRank, 2);
  EXPECT_STREQ(record.date, L"20250813");

  // A date wider than its field counts as missing; the version stays.
  writeValue(L"Date", L"2025-08-13T00:00");
  // The same record is passed again on purpose: the reader resets it first, so the date of the
  // first read must not survive.
  ASSERT_TRUE(reader.readInstalledVersion(L"Varlo", record));
  EXPECT_STREQ(record.date, L"");
}

// Kind 9 selects the key ending in .UMZ, and the fixture's kind 7 the other one. The second
// comparison finds nothing although the value exists, which shows that the two keys are not mixed.
TEST_F(InstalledVersions, MobilePlayerReadsItsOwnKey) {
  InstalledVersionReader player{VersionInfo(OemProduct(52, 9))};
  writeValue(L"VarloVersion", L"UMZ_6.8.0(68052)", L"SOFTWARE\\TAVRO.UMZ");
  writeValue(L"Date", L"20250813", L"SOFTWARE\\TAVRO.UMZ");
  int32_t result = -1;
  EXPECT_TRUE(player.compareInstalledVersion(L"Varlo", result));
  EXPECT_EQ(result, kInstalledSame);
  EXPECT_TRUE(reader.compareInstalledVersion(L"Varlo", result));
  EXPECT_EQ(result, kNothingInstalled);
}

// Our build text "5100BETA" splits into number 5100 and rank 0. 5099BETA is older by its number,
// while plain 5100 ties on the number and wins with rank 1. A different code ends the comparison
// before any number is looked at, so 68052 against 5100 plays no part.
TEST_F(InstalledVersions, BetaBuildsCompareByTheirNumber) {
  // This package: a server kind, VUX 5.1.0 build 5100BETA.
  InstalledVersionReader server{VersionInfo(OemProduct(12, 3))};
  // Equal to our own date, as the first row can only come out the same if the dates match too. The
  // loop overwrites just the version value, so one write is enough.
  writeValue(L"Date", L"20250813");
  struct Case {
    const wchar_t* installed;
    int32_t result;
  };
  const Case cases[] = {
      {L"VUX_5.1.0(5100BETA)", kInstalledSame},
      {L"VUX_5.1.0(5099BETA)", kInstalledOlder},
      {L"VUX_5.1.0(5100)", kInstalledNewer},  // the release outranks its beta
      {L"QEN_6.8.0(68052)", kOtherProduct},
  };
  for (const Case& c : cases) {
    writeValue(L"RecordingServiceVersion", c.installed);
    int32_t result = -1;
    EXPECT_TRUE(server.compareInstalledVersion(L"RecordingService", result));
    EXPECT_EQ(result, c.result) << std::string(c.installed, c.installed + wcslen(c.installed));
  }
}

TEST_F(InstalledVersions, UnparsableOwnVersionIsReported) {
  // A well-formed installed value is required here: without one the comparison returns true before
  // it reaches this package's own version.
  writeValue(L"VarloVersion", L"QEN_6.8.0(68052)");
  InstalledVersionReader noVersion{VersionInfo(OemProduct(52, 8))};  // kind 8 carries no version
  int32_t result = -1;
  EXPECT_FALSE(noVersion.compareInstalledVersion(L"Varlo", result));
  EXPECT_EQ(result, kNothingInstalled);
}

// Runs one record through several program types. For the desktop client the mask is the single bit
// 0x10000, so RecordingService appears in installedBits and results but not in resultsByBit, and
// its result 4 has no influence on the minimum of 1.
TEST_F(InstalledVersions, SuiteEvaluatesTheDesktopClient) {
  writeValue(L"VarloVersion", L"QEN_6.8.0(68051)");
  writeValue(L"RecordingServiceVersion", L"VUX_5.1.0(5100BETA)");
  InstalledSuite suite;
  suite.check(Family::kDesktopClientType, reader);
  EXPECT_EQ(suite.programType, 4096);
  EXPECT_EQ(suite.overlapState, 2);
  EXPECT_EQ(suite.installedBits, 0x10000u | 0x4u);
  EXPECT_EQ(suite.resultOf(L"Varlo"), kInstalledOlder);
  EXPECT_EQ(suite.resultOf(L"RecordingService"), kOtherProduct);
  ASSERT_EQ(suite.resultsByBit.size(), 1u);
  EXPECT_EQ(suite.resultsByBit.at(0x10000), kInstalledOlder);
  EXPECT_EQ(suite.minimumResult, kInstalledOlder);

  // Type 4 (mask 0x38): only RecordingService (0x4 is not in it) -> none.
  suite.check(4, reader);
  EXPECT_EQ(suite.overlapState, 0);
  // Type 0 has every bit in its mask: 2 only when all 32 are installed.
  suite.check(0, reader);
  // Installed are 0x10000 and 0x4, which is part of the full mask but not all of it.
  EXPECT_EQ(suite.overlapState, 1);
  EXPECT_EQ(suite.conflictMasks.at(0), -1);
  // A type without a mask gets 0, which counts as fully overlapped.
  suite.check(3, reader);
  // The evaluation itself inserted this entry when it looked up type 3; otherwise at() would
  // throw.
  EXPECT_EQ(suite.conflictMasks.at(3), 0);
  EXPECT_EQ(suite.overlapState, 2);
  // The reader's kind is 7, and only kind 4 gets the smaller mask 0x9E.
  EXPECT_EQ(suite.conflictMasks.at(2), 0x209E);
}

// Checks one record twice, with the component removed in between. The second check reads result 0,
// so the minimum falls from 1 to 0, while the bit set by the first check remains.
TEST_F(InstalledVersions, InstalledBitsAndMinimumOnlyAccumulate) {
  writeValue(L"VarloVersion", L"QEN_6.8.0(68051)");
  InstalledSuite suite;
  suite.check(4096, reader);
  EXPECT_EQ(suite.minimumResult, kInstalledOlder);
  removeFamilyKeys();
  suite.check(4096, reader);
  EXPECT_EQ(suite.installedBits, 0x10000u);  // never cleared
  EXPECT_EQ(suite.resultOf(L"Varlo"), kNothingInstalled);
  EXPECT_EQ(suite.minimumResult, kNothingInstalled);
  // Only the address is compared; the shared record is never checked here, so its contents do not
  // matter.
  EXPECT_EQ(&InstalledSuite::instance(), &InstalledSuite::instance());
}
