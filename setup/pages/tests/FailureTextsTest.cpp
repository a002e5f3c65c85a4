/*
 * Checks which heading, body and question flag each error or failure kind produces. Two
 * table-driven tests run the kinds through installErrorMessage and installFailureMessage with the
 * same facts; the other two vary the code and the language. The texts come through the global
 * currentTextTable, so the fixture sets it around each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "Kestro/product/TextIds.h"
#include "Kestro/product/TextTable.h"
#include "setup/install/InstallListeners.h"
#include "setup/pages/FailureTexts.h"

namespace Kestro {
namespace {

// Each fact can be recognised in the expected texts: the old and new folders in the copy question,
// VARLO in file names, and 5 in the brackets after a heading.
const FailureFacts kFacts{L"C:\\Old", L"C:\\New", L"VARLO", 5};

// Every table is read in English; one case per kind, plus kinds no row has.
struct Case {
  int32_t kind;
  const wchar_t* heading;
  const wchar_t* body;
  // Only the row for copying previous data sets this, as its text asks whether to continue; the
  // other rows rely on the default.
  bool question = false;
};

class FailureTexts : public ::testing::Test {
 protected:
  void SetUp() override { currentTextTable = &textTableEnglish; }
  // Needed after the German test, which would otherwise leave its table current for whatever runs
  // next in the process.
  void TearDown() override { currentTextTable = &textTableEnglish; }
};

TEST_F(FailureTexts, EveryWorkerErrorKindHasItsTexts) {
  // The kinds 0 and 99 stand for values without a row of their own; they get the same general
  // texts as kInstallErrorUnexpected.
  const Case cases[] = {
      {kInstallErrorScratchFolderMissing, L"Installation failed.",
       L"Please uninstall the existing product first and retry installing"},
      {kInstallErrorCopyPreviousData, L"Data copy failed!",
       L"Unable to copy previous data from \"C:\\Old\" to \"C:\\New\"\nContinue anyway?", true},
      {kInstallErrorUnpackPackages, L"Data unpack failed.",
       L"Unable to unpack data to \"C:\\New\".\nPackage file may damaged."},
      {kInstallErrorPrerequisites, L"Install prerequisite failed.",
       L"Install \".NET Framework 2.0\" and \"VCRedist 6.0.2900.2180\" manually."},
      {kInstallErrorUninstallPrevious, L"Uninstalling previous version failed.",
       L"Please uninstall the previous version manually."},
      {kInstallErrorAutoStart, L"Program auto start failed.", L"Please start programs manually."},
      {kInstallErrorUnexpected, L"Installation failed.",
       L"Please uninstall the existing product first and retry installing"},
      {0, L"Installation failed.", L"Please uninstall the existing product first and retry installing"},
      {99, L"Installation failed.", L"Please uninstall the existing product first and retry installing"},
  };
  // EXPECT lets the loop go on after a mismatch, and the streamed kind tells which row it was.
  for (const Case& c : cases) {
    const FailureMessage message = installErrorMessage(c.kind, kFacts);
    EXPECT_EQ(message.heading, c.heading) << "kind " << c.kind;
    EXPECT_EQ(message.body, c.body) << "kind " << c.kind;
    EXPECT_EQ(message.question, c.question) << "kind " << c.kind;
  }
}

TEST_F(FailureTexts, EveryInstallFailureKindHasItsTexts) {
  // The code shows up only in the file access, service and MSI headings; the other rows expect
  // texts without it although kFacts carries 5.
  const Case cases[] = {
      {kInstallFailedFileAccess, L"File(VARLO) access error(5).", L"Retry installation with administration account."},
      {kInstallFailedPackageDamaged, L"Package file damaged.", L"Check VARLO.znx file."},
      {kInstallFailedStopPrograms, L"Stop program failed.", L"Retry installation after manually stopping programs."},
      {kInstallFailedService, L"Install service failed(5).", L"Retry installation after uninstalling program."},
      {kInstallFailedMsi, L"Install \"VARLO.msi\" failed(5).", L"Please reinstall after rebooting system."},
      // The runtime step reports through onError; as a failure kind it has no texts of its own.
      {kInstallFailedPrerequisites, L"Installation failed.",
       L"Please uninstall the existing product first and retry installing"},
      {0, L"Installation failed.", L"Please uninstall the existing product first and retry installing"},
  };
  for (const Case& c : cases) {
    const FailureMessage message = installFailureMessage(c.kind, kFacts);
    EXPECT_EQ(message.heading, c.heading) << "kind " << c.kind;
    EXPECT_EQ(message.body, c.body) << "kind " << c.kind;
    // No install failure asks a question, so the flag is checked as false for each row.
    EXPECT_FALSE(message.question) << "kind " << c.kind;
  }
}

TEST_F(FailureTexts, CodeZeroKeepsItsNumberExceptForFileAccess) {
  FailureFacts facts = kFacts;
  // Without a code the file access heading loses the file name too: "File(VARLO) access error(5)."
  // becomes "File access error." The service and MSI headings print the zero.
  facts.code = 0;
  EXPECT_EQ(installFailureMessage(kInstallFailedFileAccess, facts).heading, L"File access error.");
  EXPECT_EQ(installFailureMessage(kInstallFailedService, facts).heading, L"Install service failed(0).");
  EXPECT_EQ(installFailureMessage(kInstallFailedMsi, facts).heading, L"Install \"VARLO.msi\" failed(0).");
}

TEST_F(FailureTexts, FollowTheCurrentLanguage) {
  // The kind used here has texts without a name or number to fill in, so the results can be
  // compared with the German table entries directly.
  currentTextTable = &textTableGerman;
  const FailureMessage message = installFailureMessage(kInstallFailedStopPrograms, kFacts);
  EXPECT_EQ(message.heading, textTableGerman[TextId::StopProgramFailed]);
  EXPECT_EQ(message.body, textTableGerman[TextId::RetryAfterStoppingPrograms]);
}

}  // namespace
}  // namespace Kestro
