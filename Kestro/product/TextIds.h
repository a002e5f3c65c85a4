/*
 * Expands one macro list twice, into the TextId enumerators and into a parallel array that pairs
 * each enumerator with its English opening words. Compile-time code then walks that array: a
 * static_assert compares it with kTextCount as soon as the header is included, and textIdsMatch
 * compares it with a table passed to it. At run time only the last function matters, which turns a
 * TextId back into its number for the lookup. Adding a text therefore means a new line at the end
 * of the list together with a matching kTextCount.
 */
#pragma once
// Names for the built-in texts. Callers fetch a text by what it says
// (currentText(TextId::InstallationFailed)), never by its bare number.
//
// The list is append-only: a text keeps its number for good, because the
// records of every language are laid down by number. Each line gives the
// name, the number and the opening words of the English text; the English
// record checks at compile time that its entry under that number still
// starts with those words, so a renumbered or rewritten text cannot leave a
// name pointing at the wrong message. Below, the list is also checked to
// name every text exactly once, in number order.

#include <cstddef>
#include <iterator>

#include "Kestro/product/TextTable.h"

namespace Kestro {

// X(name, number, opening words of the English text)
// clang-format off
#define KESTRO_TEXT_IDS(X) \
    X(Notice,                         0, L"Notice") \
    X(Cancel,                         1, L"Cancel") \
    X(Close,                          2, L"Close") \
    X(Error,                          3, L"Error") \
    X(Ok,                             4, L"OK") \
    X(Setup,                          5, L"Setup") \
    X(Warning,                        6, L"warning") \
    X(Next,                           7, L"Next") \
    X(Back,                           8, L"Back") \
    X(PleaseWait,                     9, L"Please wait...") \
    X(Volume,                        10, L"Volume") \
    X(InstalledSuccessfully,         11, L"%s has been successfully installed.") \
    X(ClickCloseToExit,              12, L"Click \"Close\" to exit.") \
    X(InstallationComplete,          13, L"Installation Complete") \
    X(ReadyToInstall,                14, L"The installer is ready to install %s") \
    X(ClickNextToStart,              15, L"Click \"Next\" to start the") \
    X(ConfirmInstallation,           16, L"Confirm Installation") \
    X(AfterInstallation,             17, L"After Installation") \
    X(DiskSpaceTitle,                18, L"%s Disk Space") \
    X(DiskSpaceExplanation,          19, L"The list below includes the drives") \
    X(Required,                      20, L"Required") \
    X(DiskSize,                      21, L"Disk Size") \
    X(Available,                     22, L"Available") \
    X(DiskSpaceRequired,             23, L"%s of disk space is required.") \
    X(WillInstallToFolder,           24, L"The installer will install %s to the") \
    X(FolderInstructions,            25, L"To install in this folder, click") \
    X(FolderLabel,                   26, L"Folder :") \
    X(Browse,                        27, L"Browse...") \
    X(NotEnoughSpace,                28, L"Not enough space to install.") \
    X(SelectInstallationFolder,      29, L"Select Installation Folder") \
    X(CurrentDirectoryFailed,        30, L"Retrieving current directory") \
    X(RunUninstallManually,          31, L"Execute \"\\bin\\Uninstall.exe\" to") \
    X(PreviousDataIncompatible,      32, L"The previously installed data is NOT") \
    X(RenamePreviousData,            33, L"Please delete or rename the previous") \
    X(AnotherProductInstalled,       34, L"Another product is already") \
    X(AnotherProductCannotContinue,  35, L"Installation of this version cannot") \
    X(AnotherVersionInstalled,       36, L"Another version of the product is") \
    X(AnotherVersionCannotContinue,  37, L"Installation of this version cannot") \
    X(ProgramDamaged,                38, L"Program damaged!") \
    X(RemoveAndReinstall,            39, L"Remove the existing version of this") \
    X(HigherVersionInstalled,        40, L"A higher version of the product is") \
    X(HigherVersionCannotContinue,   41, L"Installation of this version cannot") \
    X(UpgradeQuestion,               42, L"Do you want to upgrade this product?") \
    X(LowerVersionInstalled,         43, L"A lower version of this product is") \
    X(UpgradeProduct,                44, L"Upgrade Product") \
    X(UpgradeExplanation,            45, L"The installer will remove the") \
    X(DataCopyFailed,                46, L"Data copy failed!") \
    X(DataCopyContinueQuestion,      47, L"Unable to copy previous data from") \
    X(InstallationFailed,            48, L"Installation failed.") \
    X(UninstallExistingFirst,        49, L"Please uninstall the existing") \
    X(FileAccessError,               50, L"File access error.") \
    X(RetryAsAdministrator,          51, L"Retry installation with") \
    X(FileAccessErrorCode,           52, L"File(%s) access error(%d).") \
    X(AutoStartFailed,               53, L"Program auto start failed.") \
    X(StartProgramsManually,         54, L"Please start programs manually.") \
    X(MsiInstallFailed,              55, L"Install \"%s.msi\" failed(%d).") \
    X(PrerequisiteFailed,            56, L"Install prerequisite failed.") \
    X(InstallPrerequisitesManually,  57, L"Install \".NET Framework %s\" and") \
    X(ServiceInstallFailed,          58, L"Install service failed(%d).") \
    X(RetryAfterUninstalling,        59, L"Retry installation after") \
    X(StopProgramFailed,             60, L"Stop program failed.") \
    X(RetryAfterStoppingPrograms,    61, L"Retry installation after manually") \
    X(InstallationStopped,           62, L"Installation stopped") \
    X(UninstallPreviousFailed,       63, L"Uninstalling previous version") \
    X(UninstallPreviousManually,     64, L"Please uninstall the previous") \
    X(DataUnpackFailed,              65, L"Data unpack failed.") \
    X(UnpackFailedDetail,            66, L"Unable to unpack data to") \
    X(PackageDamaged,                67, L"Package file damaged.") \
    X(CheckPackageFile,              68, L"Check %s.znx file.") \
    X(BeingInstalled,                69, L"%s is being installed.") \
    X(CopyingPreviousData,           70, L"Copying previous data...") \
    X(InitializingProgram,           71, L"Initializing program...") \
    X(InstallingProduct,             72, L"Installing %s") \
    X(InstallingPrerequisites,       73, L"Installing prerequisite files...") \
    X(InstallingServices,            74, L"Installing Services...") \
    X(StoppingPreviousPrograms,      75, L"Stopping Previous programs...") \
    X(UninstallingPreviousVersion,   76, L"Uninstalling Previous version...") \
    X(UnpackingPackages,             77, L"Unpacking packages...") \
    X(InstallingPackage,             78, L"Installing %s.znx...") \
    X(ChooseSetupOperation,          79, L"Choose setup operation.") \
    X(CopyrightWarning,              80, L"Warning: this software is protected") \
    X(WizardIntroduction,            81, L"The installer will guide you through") \
    X(WizardWelcome,                 82, L"Welcome to the %s Setup Wizard") \
    X(Install,                       83, L"Install") \
    X(Remove,                        84, L"Remove") \
    X(Repair,                        85, L"Repair") \
    X(Upgrade,                       86, L"Upgrade") \
    X(RemoveSavedDataQuestion,       87, L"Do you want to remove all saved") \
    X(RemoveAll,                     88, L"Remove all...") \
    X(DoNotRemove,                   89, L"Do not remove") \
    X(ReallyEraseWarning,            90, L"WARNING: Do you really want to") \
    X(ErasedCannotBeRestored,        91, L"Erased data cannot be restored!!!") \
    X(UninstallProduct,              92, L"Uninstall %s") \
    X(ConfirmUninstall,              93, L"Are you sure you want to uninstall") \
    X(RemovedSuccessfully,           94, L"%s has been successfully removed.") \
    X(RemovingProduct,               95, L"Removing %s") \
    X(BeingRemoved,                  96, L"%s is being removed.") \
    X(PreparingToUninstall,          97, L"Preparing to Uninstall ...") \
    X(UninstallationComplete,        98, L"Uninstallation Complete") \
    X(ReinstallAfterReboot,          99, L"Please reinstall after rebooting") \
    X(OperatingSystemUnsupported,   100, L"Operating System Unsupported.") \
    X(MayNotOperateNormally,        101, L"The software may not operate") \
    X(LanguageSelectorTitle,        102, L"%s Language Selector") \
    X(StartProduct,                 103, L"Start %s") \
    X(RunAsAdministratorFailed,     104, L"Failed to run as administrator.") \
    X(LoginAsAdministrator,         105, L"Please login with administrator") \
    X(StartBonjourService,          106, L"Start the Bonjour Service for Device") \
    X(Yes,                          107, L"Yes") \
    X(No,                           108, L"No") \
    X(ThirtyTwoBitUnsupported,      109, L"32-bit Operating System Unsupported.") \
    X(EndUserLicenseAgreement,      110, L"End-User License Agreement") \
    X(AcceptLicenseTerms,           111, L"I accept the terms in the license") \
    X(InstallationCompleteNamed,    112, L"%s installation is complete.") \
    X(RestartQuestion,              113, L"Do you want to restart?") \
    X(RestartRequired,              114, L"You must restart your computer") \
    X(Restart,                      115, L"Restart")
// clang-format on

enum class TextId : int {
// Drops the opening words and keeps name and number, so the list's second line becomes "Cancel =
// 1,". The number is written out rather than left to counting, which ties a name to its record
// entry even if lines are moved; the order check further down then reports the move.
#define KESTRO_TEXT_ID_ENUMERATOR(name, number, english) name = number,
    // C++ lets two enumerators share a value, so a number used twice would compile here without
    // complaint. It is the check on kTextIdNames that rejects it.
    KESTRO_TEXT_IDS(KESTRO_TEXT_ID_ENUMERATOR)
#undef KESTRO_TEXT_ID_ENUMERATOR
};

// One line of the list in a form that constant expressions can loop over, since an enum offers no
// way to visit its enumerators or to reach the words that belong to them.
struct TextIdName {
    TextId id;
    const wchar_t* englishStart;  // opening words of the English text
};

// The array takes its length and order from the list, with nothing sorted or filled in: element 1
// is {TextId::Cancel, L"Cancel"}. That makes an element's position comparable with its number,
// which the coverage check relies on. Being inline, the array is one object shared by the sources
// that include this header.
inline constexpr TextIdName kTextIdNames[] = {
#define KESTRO_TEXT_ID_NAME(name, number, english) {TextId::name, english},
    KESTRO_TEXT_IDS(KESTRO_TEXT_ID_NAME)
#undef KESTRO_TEXT_ID_NAME
};

namespace detail {
// Every number names a text of the records, each exactly once and in order.
consteval bool textIdsCoverTheRecords()
{
    // The length is compared first so that the loop below cannot index past the array when the
    // list is shorter than kTextCount. It also catches a list that is longer, whose surplus lines
    // the loop would never visit.
    if (std::size(kTextIdNames) != static_cast<std::size_t>(kTextCount)) return false;
    for (int i = 0; i < kTextCount; ++i) {
        // Requiring number and position to be equal proves completeness, uniqueness and order in
        // one pass. If the line for 7 were missing, position 7 would hold 8; if 7 were listed
        // twice, position 8 would hold 7. Both end the check with false.
        if (static_cast<int>(kTextIdNames[i].id) != i) return false;
    }
    return true;
}

// Compares character by character and exactly, case included: text 6 is listed as "warning", so
// "Warning" in the record would not match. Both pointers must be non-null and zero-terminated. An
// empty start matches any text, so an empty string in the list would check nothing.
constexpr bool startsWith(const wchar_t* text, const wchar_t* start)
{
    // Only the end of start is tested, yet text is never read past its own end. If text is
    // shorter, its terminator meets a non-zero character of start and the comparison returns
    // false: "OK" against "OK!" stops at the third character.
    while (*start != 0) {
        if (*text != *start) return false;
        ++text;
        ++start;
    }
    return true;
}
}  // namespace detail

// The list runs from 0 to 115, so this holds only while kTextCount is 116. A text added to the
// list without raising the count, or the other way round, stops the build of each source that
// includes this header.
static_assert(detail::textIdsCoverTheRecords(),
    "every text number from 0 to kTextCount - 1 needs one name, listed in number order");

// Whether `table` (in practice the English record) still holds under every
// name a text that starts with the name's opening words.
consteval bool textIdsMatch(const TextTable& table)
{
    // Being consteval, this runs entirely in the compiler, so the table handed in must itself be
    // usable in a constant expression. A table loaded or changed at run time cannot be checked
    // this way.
    for (const TextIdName& entry : kTextIdNames) {
        // The enumerator's number serves as the index into the table, just as in a run-time
        // lookup. Opening words tell texts apart only where they differ: 35, 37 and 41 all start
        // with "Installation of this version cannot", so exchanging those entries would still
        // return true and has to be compared by eye.
        if (!detail::startsWith(table[static_cast<int>(entry.id)], entry.englishStart)) return false;
    }
    return true;
}

// The text named `id` in the current table.
inline const wchar_t* currentText(TextId id)
{
    // The cast selects the overload that takes an int. Without it the call would resolve to this
    // function again and recurse without end. The text comes back as that overload returns it, so
    // placeholders such as the %s and %d in FileAccessErrorCode are left for the caller to fill,
    // with arguments in that order.
    return currentText(static_cast<int>(id));
}

}  // namespace Kestro
