/*
 * Turns a failure kind and its facts into the heading, body and question flag of a message. The
 * two public functions differ only in the table they hand to messageFrom, which picks a row and
 * lets filled put the facts into its texts. What varies between failures is therefore data in the
 * rows, and the code needs a change only when a text takes a new combination of fields.
 */
#include "setup/pages/FailureTexts.h"

#include "setup/dialogs/TextFormat.h"
#include "setup/install/InstallListeners.h"

namespace Kestro {

namespace {

// The runtime versions the prerequisite text asks for.
constexpr const wchar_t* kFrameworkVersion = L"2.0";
constexpr const wchar_t* kRedistributableVersion = L"6.0.2900.2180";

// Stands outside both tables as the fallback row, so its kind of 0 is never compared with
// anything.
constexpr FailureTextRow kGeneralFailure{0,
                                         TextId::InstallationFailed,
                                         FailureFields::None,
                                         TextId::UninstallExistingFirst,
                                         FailureFields::None,
                                         TextId::InstallationFailed};

// Only the first row is a question; the others leave the flag at its default of false.
constexpr FailureTextRow kErrorRows[] = {
    {kInstallErrorCopyPreviousData, TextId::DataCopyFailed, FailureFields::None, TextId::DataCopyContinueQuestion,
     FailureFields::PreviousAndTargetFolder, TextId::DataCopyFailed, true},
    {kInstallErrorUnpackPackages, TextId::DataUnpackFailed, FailureFields::None, TextId::UnpackFailedDetail,
     FailureFields::TargetFolder, TextId::DataUnpackFailed},
    {kInstallErrorPrerequisites, TextId::PrerequisiteFailed, FailureFields::None, TextId::InstallPrerequisitesManually,
     FailureFields::PrerequisiteVersions, TextId::PrerequisiteFailed},
    {kInstallErrorUninstallPrevious, TextId::UninstallPreviousFailed, FailureFields::None,
     TextId::UninstallPreviousManually, FailureFields::None, TextId::UninstallPreviousFailed},
    {kInstallErrorAutoStart, TextId::AutoStartFailed, FailureFields::None, TextId::StartProgramsManually,
     FailureFields::None, TextId::AutoStartFailed},
};

// Only the file-access row has a separate heading for code 0. The service and MSI rows repeat
// their heading there, so they print the code even when it is 0.
constexpr FailureTextRow kFailureRows[] = {
    {kInstallFailedFileAccess, TextId::FileAccessErrorCode, FailureFields::PackageTagAndCode,
     TextId::RetryAsAdministrator, FailureFields::None, TextId::FileAccessError},
    {kInstallFailedPackageDamaged, TextId::PackageDamaged, FailureFields::None, TextId::CheckPackageFile,
     FailureFields::PackageTag, TextId::PackageDamaged},
    {kInstallFailedStopPrograms, TextId::StopProgramFailed, FailureFields::None, TextId::RetryAfterStoppingPrograms,
     FailureFields::None, TextId::StopProgramFailed},
    {kInstallFailedService, TextId::ServiceInstallFailed, FailureFields::Code, TextId::RetryAfterUninstalling,
     FailureFields::None, TextId::ServiceInstallFailed},
    {kInstallFailedMsi, TextId::MsiInstallFailed, FailureFields::PackageTagAndCode, TextId::ReinstallAfterReboot,
     FailureFields::None, TextId::MsiInstallFailed},
};

// Nothing here compares the arguments with the text, so the placeholders of each text, in every
// language, must agree with the row's fields in number, type and order.
std::wstring filled(TextId id, FailureFields fields, const FailureFacts& facts) {
  const wchar_t* text = currentText(id);
  switch (fields) {
    case FailureFields::None:
      // Returned without formatting, so a percent sign in such a text needs no doubling.
      return text;
    case FailureFields::Code:
      return formatText(text, static_cast<int>(facts.code));
    case FailureFields::PackageTag:
      return formatText(text, facts.packageTag.c_str());
    case FailureFields::PackageTagAndCode:
      return formatText(text, facts.packageTag.c_str(), static_cast<int>(facts.code));
    case FailureFields::TargetFolder:
      return formatText(text, facts.targetFolder.c_str());
    case FailureFields::PreviousAndTargetFolder:
      return formatText(text, facts.previousFolder.c_str(), facts.targetFolder.c_str());
    case FailureFields::PrerequisiteVersions:
      return formatText(text, kFrameworkVersion, kRedistributableVersion);
  }
  // Reached only by a value outside the enum; the text then keeps its placeholders.
  return text;
}

// N is deduced from the table, so a row can be added without updating a length.
template <size_t N>
FailureMessage messageFrom(const FailureTextRow (&rows)[N], int32_t kind, const FailureFacts& facts) {
  const FailureTextRow* row = &kGeneralFailure;
  for (const FailureTextRow& candidate : rows) {
    // The search runs on after a match, so the last of two rows with the same kind would win; keep
    // kinds unique within a table.
    if (candidate.kind == kind) row = &candidate;
  }
  FailureMessage message;
  // A file-access failure with code 5 formats the package tag and 5 into FileAccessErrorCode; with
  // code 0 it shows FileAccessError as it stands. Where both headings are the same, the code makes
  // no difference to the choice.
  message.heading = facts.code == 0 && row->headingWithoutCode != row->heading
                        ? std::wstring(currentText(row->headingWithoutCode))
                        : filled(row->heading, row->headingFields, facts);
  message.body = filled(row->body, row->bodyFields, facts);
  message.question = row->question;
  return message;
}

}  // namespace

FailureMessage installErrorMessage(int32_t kind, const FailureFacts& facts) {
  return messageFrom(kErrorRows, kind, facts);
}

FailureMessage installFailureMessage(int32_t kind, const FailureFacts& facts) {
  return messageFrom(kFailureRows, kind, facts);
}

}  // namespace Kestro
