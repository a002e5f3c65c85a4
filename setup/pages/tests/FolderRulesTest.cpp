/*
 * Checks the rules for the install folder and the welcome page's option mask without opening a
 * dialog. The space and path rules get made-up drives and folders, so their results don't depend
 * on the machine. Only listDrives looks at the real drives, with the free-space query replaced by
 * a fake.
 */
#include <gtest/gtest.h>

#include "setup/pages/FolderRules.h"
#include "setup/pages/WelcomeDlg.h"

namespace Kestro {
namespace {

// 2 * 1024 * 1024 * 1024 bytes, which no longer fits a signed 32-bit integer.
constexpr uint64_t kTwoGiB = 2147483648ull;

// A component mask and an empty one give the same size, so the result does not follow the mask.
TEST(FolderRules, RequiresTwoGibibytesForEveryComponents) {
  EXPECT_EQ(requiredSpace(0x10000), kTwoGiB);
  EXPECT_EQ(requiredSpace(0), kTwoGiB);
}

TEST(FolderRules, SpaceIsCheckedOnTheFoldersDrive) {
  // The last number is the one compared: exactly 2 GiB on C, 2147483647 bytes on D and 3 GiB on E.
  const std::vector<DriveSpace> drives = {
      {L"C:", DRIVE_FIXED, 0, static_cast<int64_t>(kTwoGiB)},
      {L"D:", DRIVE_FIXED, 0, static_cast<int64_t>(kTwoGiB - 1)},
      {L"E:", DRIVE_FIXED, 0, static_cast<int64_t>(3 * kTwoGiB / 2)},
  };
  struct Case {
    const wchar_t* folder;
    bool enough;
  } cases[] = {
      {L"C:\\Varlo", true},              // exactly enough
      {L"d:\\Varlo", false},             // one byte short
      {L"  E:\\Apps\\App  ", true},      // blanks around it, other case
      {L"F:\\Varlo", false},             // no such drive
      {L"Apps\\Varlo", false},           // relative
      {L"\\\\server\\share\\x", false},  // network path
      {L"", false},
      {L"   ", false},
  };
  for (const Case& c : cases) EXPECT_EQ(hasEnoughSpaceFor(c.folder, drives, kTwoGiB), c.enough) << c.folder;
}

TEST(FolderRules, MovesTheSixtyFourBitProgramFilesFolderToTheX86One) {
  const std::wstring pf = L"C:\\Program Files (x86)";
  struct Case {
    // The match ignores case, leaves a folder already under the x86 one alone, and does not reach
    // over to another drive.
    const wchar_t* folder;
    const wchar_t* expected;
  } cases[] = {
      {L"C:\\Program Files\\App", L"C:\\Program Files (x86)\\App"},
      {L"c:\\program files\\App", L"C:\\Program Files (x86)\\App"},
      {L"C:\\Program Files (x86)\\App", L"C:\\Program Files (x86)\\App"},
      {L"D:\\Program Files\\App", L"D:\\Program Files\\App"},
      {L"C:\\Apps\\App", L"C:\\Apps\\App"},
  };
  for (const Case& c : cases) EXPECT_EQ(rewriteProgramFilesFolder(c.folder, pf), c.expected) << c.folder;
  // With no x86 folder known, or one equal to the plain folder, there is nowhere to move to and
  // the path stays.
  EXPECT_EQ(rewriteProgramFilesFolder(L"C:\\Program Files\\App", L""), L"C:\\Program Files\\App");
  EXPECT_EQ(rewriteProgramFilesFolder(L"C:\\Program Files\\App", L"C:\\Program Files"), L"C:\\Program Files\\App");
}

TEST(FolderRules, FolderFromPickerAddsTheInstallFolderName) {
  // The name is added with a single backslash, even after a drive root. It is not added when the
  // picked path already contains it in any case, or lies under the current folder.
  EXPECT_EQ(folderFromPicker(L"D:\\Tools", L"C:\\Apps\\App", L"Varlo"), L"D:\\Tools\\Varlo");
  EXPECT_EQ(folderFromPicker(L"D:\\", L"C:\\Apps\\App", L"Varlo"), L"D:\\Varlo");
  EXPECT_EQ(folderFromPicker(L"D:\\my varlo here", L"C:\\Apps\\App", L"Varlo"), L"D:\\my varlo here");
  EXPECT_EQ(folderFromPicker(L"C:\\Apps\\App\\sub", L"C:\\Apps\\App", L"Varlo"), L"C:\\Apps\\App\\sub");
}

TEST(FolderRules, ListsTheDrivesWithTheirSpace) {
  // Static, so that the lambda can read it without a capture and still convert to a function
  // pointer.
  static ULONGLONG chosen = 5 * kTwoGiB;
  auto fake = [](LPCWSTR, PULARGE_INTEGER caller, PULARGE_INTEGER total, PULARGE_INTEGER free) -> BOOL {
    // Three different values, 1 byte, 20 GiB and 10 GiB, show which one listDrives takes.
    caller->QuadPart = 1;
    total->QuadPart = chosen * 2;
    free->QuadPart = chosen;
    return TRUE;
  };
  const DiskFreeSpaceFn previous = setDiskFreeSpaceForTesting(fake);
  const std::vector<DriveSpace> drives = listDrives();
  // Put back before the first ASSERT, which would leave the function and keep the fake installed.
  setDiskFreeSpaceForTesting(previous);
  ASSERT_FALSE(drives.empty());
  bool sawC = false;
  for (const DriveSpace& drive : drives) {
    // ASSERT rather than EXPECT, as the next line indexes the second character.
    ASSERT_EQ(drive.name.size(), 2u);
    EXPECT_EQ(drive.name[1], L':');
    EXPECT_EQ(drive.freeBytes, static_cast<int64_t>(chosen));  // the volume's free bytes, not the caller's
    sawC = sawC || drive.name == L"C:";
  }
  EXPECT_TRUE(sawC);
}

// The upgrade flag makes no difference when nothing is installed, and an unknown state such as 7
// offers nothing.
TEST(WelcomeOptions, MaskFollowsWhatIsInstalled) {
  EXPECT_EQ(WelcomeDlg::optionMaskFor(0, false), WelcomeDlg::kOfferInstall);
  EXPECT_EQ(WelcomeDlg::optionMaskFor(0, true), WelcomeDlg::kOfferInstall);
  EXPECT_EQ(WelcomeDlg::optionMaskFor(1, false),
            WelcomeDlg::kOfferInstall | WelcomeDlg::kOfferRepair | WelcomeDlg::kOfferRemove);
  EXPECT_EQ(WelcomeDlg::optionMaskFor(1, true), WelcomeDlg::kOfferInstall | WelcomeDlg::kOfferUpgrade);
  EXPECT_EQ(WelcomeDlg::optionMaskFor(2, false), WelcomeDlg::kOfferRepair | WelcomeDlg::kOfferRemove);
  EXPECT_EQ(WelcomeDlg::optionMaskFor(2, true), WelcomeDlg::kOfferUpgrade);
  EXPECT_EQ(WelcomeDlg::optionMaskFor(7, false), 0);
  EXPECT_TRUE(WelcomeDlg::offers(WelcomeDlg::kOfferUpgrade, 0));
  EXPECT_FALSE(WelcomeDlg::offers(WelcomeDlg::kOfferUpgrade, 1));
}

}  // namespace
}  // namespace Kestro
