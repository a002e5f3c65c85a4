/*
 * Carries one installation from the unpacked packages to the registry entries that record it.
 * install() opens one MsiSession for the run, has the global programInstruction stop what is
 * running, and branches on the product's kind into installMain or installMobilePlayer. Both run
 * the redistributables, the Windows Installer package, the firewall rules, the folder rights and
 * the registry writes, so the later steps work on files already in place. The program lists behind
 * the firewall rules come from the same programInstruction. A step that ends the run has told the
 * listener once, and its false travels up unchanged.
 */
#include "setup/install/PackageInstaller.h"

#include "Kestro/product/ProductFamily.h"
#include "Kestro/vq7/services/AccessRights.h"
#include "Kestro/vq7/files/FileSystem.h"
#include "Kestro/vq7/system/OsVersion.h"
#include "Kestro/vq7/services/Services.h"
#include "setup/install/Firewall.h"
#include "setup/install/ProcessLookup.h"
#include "setup/install/RegistryHelpers.h"

#include <windows.h>

#include <string>

namespace Kestro {

// May be null: each use here tests it first. Without an instruction nothing is stopped, the
// program maps stay empty, and no program types are written.
std::shared_ptr<ProgramInstruction> programInstruction;

namespace {

constexpr BYTE kFamilyView = registryViewByte(vq7::RegistryView::Wow32);  // where the family's values live
constexpr DWORD kFirewallTimeoutMs = 30000;

// Stops before deleting, because Windows only marks a running service for deletion and keeps its
// entry until it ends. Neither result is looked at, so a service that does not stop in time is
// still passed on for deletion and the installation goes on.
void removeService(const wchar_t* name)
{
    if (!vq7::win32::service_exists(name)) return;
    vq7::win32::stop_service(name, 60000);
    vq7::win32::delete_service(name);
}

// Deletes under both the map's key and its id, for instance "Q5ConfTool" and
// "Q5Client.ConfigurationTool", whereas addRules names its rules by id alone. It runs before
// addRules; the other way round it would take away the rules just made.
void deleteRules(const ProgramMap& programs)
{
    for (const auto& [relativePath, programId] : programs) {
        deleteFirewallRule(relativePath, kFirewallTimeoutMs);
        deleteFirewallRule(programId, kFirewallTimeoutMs);
    }
}

// The folder must end with a backslash and the keys carry no extension, since the three parts are
// simply joined: "D:\App\Client\" and "service\mDNSResponder" give
// "D:\App\Client\service\mDNSResponder.exe".
void addRules(const ProgramMap& programs, const std::wstring& folder)
{
    for (const auto& [relativePath, programId] : programs)
        addFirewallRule(programId, Q5String(folder + relativePath.str() + L".exe"), kFirewallTimeoutMs);
}

void resetFolderRights(const wchar_t* targetFolder)
{
    removeEveryoneAccess(targetFolder);
    grantAuthenticatedUsersFullControl(targetFolder);
    Sleep(100);
}

}  // namespace

// The base class is built from the caller's product because m_product does not exist yet at that
// point.
PackageInstaller::PackageInstaller(const OemProduct& product)
    : InstalledVersionReader(VersionInfo(product)), m_product(product)
{
}

PackageInstaller::~PackageInstaller() = default;

// Returns false in every case, so that a step can report and leave in one statement. The code is
// the Windows Installer's result for a package, 1 for a registry write and 0 for the
// prerequisites.
bool PackageInstaller::failed(int32_t kind, const wchar_t* tag, int32_t code)
{
    if (m_listener) m_listener->installationFailed(kind, tag, code);
    return false;
}

bool PackageInstaller::install(const wchar_t* scratchFolder, const wchar_t* targetFolder, int32_t components,
    PackageInstallerListener* listener, const wchar_t* buildDate)
{
    // Not owned, and kept after install returns: installMsi and installVcredist called later on
    // their own still report to it, so it has to outlive those calls too.
    m_listener = listener;
    m_session = std::make_unique<MsiSession>();
    m_session->setListener(listener);
    if (m_listener) m_listener->stoppingPreviousPrograms();
    // Comes before either branch, since Windows does not let the file of a running program be
    // replaced. The local pointer holds a reference for the length of the call.
    if (std::shared_ptr<ProgramInstruction> instruction = programInstruction) instruction->stopPrograms();
    const bool result = m_product.programKind == OemProduct::kMobilePlayer
        ? installMobilePlayer(scratchFolder, targetFolder, components, buildDate)
        : installMain(scratchFolder, targetFolder, components, buildDate);
    // Ends the shared session; an installMsi call after this finds none and makes its own.
    m_session.reset();
    return result;
}

bool PackageInstaller::installMain(
    const wchar_t* scratchFolder, const wchar_t* targetFolder, int32_t components, const wchar_t* buildDate)
{
    // Both services go before the package runs, as a running service keeps its executable locked.
    removeService(Family::kPlayerService);
    removeService(Family::kBonjourService);

    const std::wstring target = targetFolder;
    const std::wstring serverFolder = target + L"\\Server\\";
    const std::wstring clientFolder = target + L"\\Client\\";
    const std::wstring playerProgram = clientFolder + L"service\\Q5HDPservice.exe";
    const std::wstring bonjourProgram = clientFolder + L"service\\mDNSResponder.exe";
    // Has to be asked before the package is installed: afterwards the files would be there either
    // way, and the rules further down could not tell a first installation from a repeated one.
    const bool playerExisted = pathExists(std::wstring_view(playerProgram));
    const bool bonjourExisted = pathExists(std::wstring_view(bonjourProgram));

    if (!installVcredist(scratchFolder, components)) return failed(kInstallFailedPrerequisites, nullptr, 0);
    // installMsi has already reported its failure, so a plain false is returned; going through
    // failed() would tell the listener twice.
    if (!installMsi(scratchFolder, targetFolder, L"QEN", L"Varlo", true)) return false;

    ProgramMap server, client;
    if (std::shared_ptr<ProgramInstruction> instruction = programInstruction) {
        instruction->serverPrograms(server);
        instruction->clientPrograms(client);
    }
    deleteRules(server);
    deleteRules(client);
    // Rules of programs that came with this installation are new: rules of
    // those that were there before belong to whoever installed them.
    if (!playerExisted) deleteFirewallRule(Q5String(L"Q5HDPservice"), kFirewallTimeoutMs);
    if (!bonjourExisted) deleteFirewallRule(Q5String(L"Bonjour"), kFirewallTimeoutMs);

    resetFolderRights(targetFolder);
    // Follows the folder-wide change, so that these calls have the last word on the service folder
    // and its two programs.
    vq7::win32::set_default_dacl(clientFolder + L"service");
    vq7::win32::set_default_dacl(playerProgram);
    vq7::win32::set_default_dacl(bonjourProgram);

    addRules(server, serverFolder);
    addRules(client, clientFolder);

    // The same path is stored under two keys, and the tag tells the listener which write failed.
    if (writeRegistryString(Family::kOptionsKey, Family::kPathValue, targetFolder, HKEY_LOCAL_MACHINE, kFamilyView)
        != 0)
        return failed(kInstallFailedFileAccess, L"Registry:Zorv:Path", 1);
    if (writeRegistryString(Family::kKey, Family::kPathValue, targetFolder, HKEY_LOCAL_MACHINE, kFamilyView) != 0)
        return failed(kInstallFailedFileAccess, L"Registry:TAVRO:Path", 1);
    // The date is optional information: a failed write is ignored, unlike the path writes above.
    if (buildDate) writeRegistryString(Family::kKey, Family::kDateValue, buildDate, HKEY_LOCAL_MACHINE, kFamilyView);

    DWORD types = programInstruction ? programInstruction->programTypes() : 0;
    if (types != 0) {
        DWORD existing = 0;
        // Adds to the types recorded earlier instead of replacing them: 1 in the registry and 4
        // from this run give 5. When the value cannot be read, this run's types are written alone.
        // With no types at all the stored value is left untouched.
        if (readRegistryDword(Family::kKey, Family::kProgramTypesValue, &existing, HKEY_LOCAL_MACHINE, kFamilyView)
            == 0)
            types |= existing;
        if (writeRegistryDword({Family::kKey, Family::kProgramTypesValue, types, HKEY_LOCAL_MACHINE, kFamilyView}) != 0)
            return failed(kInstallFailedFileAccess, L"Registry:TAVRO:ProgramTypes", 1);
    }
    return true;
}

// The shorter course: one package, client programs only, no services to remove and no program
// types to merge. Path and date go under the mobile player's own key.
bool PackageInstaller::installMobilePlayer(
    const wchar_t* scratchFolder, const wchar_t* targetFolder, int32_t components, const wchar_t* buildDate)
{
    const std::wstring clientFolder = std::wstring(targetFolder) + L"\\Client\\";
    if (!installVcredist(scratchFolder, components)) return failed(kInstallFailedPrerequisites, nullptr, 0);
    if (!installMsi(scratchFolder, targetFolder, L"UMZ", L"UMZ", true)) return false;

    ProgramMap client;
    if (std::shared_ptr<ProgramInstruction> instruction = programInstruction) instruction->clientPrograms(client);
    deleteRules(client);
    resetFolderRights(targetFolder);
    addRules(client, clientFolder);

    if (writeRegistryString(Family::kMobilePlayerKey, Family::kPathValue, targetFolder, HKEY_LOCAL_MACHINE, kFamilyView)
        != 0)
        return failed(kInstallFailedFileAccess, L"Registry:UMZ:Path", 1);
    if (buildDate)
        writeRegistryString(Family::kMobilePlayerKey, Family::kDateValue, buildDate, HKEY_LOCAL_MACHINE, kFamilyView);
    return true;
}

bool PackageInstaller::installMsi(const wchar_t* scratchFolder, const wchar_t* targetFolder, const wchar_t* packageName,
    const wchar_t* codePrefix, bool hidden)
{
    if (m_listener) m_listener->packageInstallationStarts(packageName);
    // Declared outside the branch so that a session made here lives until the function returns;
    // session is only a borrowed pointer in both cases.
    std::unique_ptr<MsiSession> ownSession;
    MsiSession* session = m_session.get();
    if (!session) {  // called on its own, outside install
        ownSession = std::make_unique<MsiSession>();
        ownSession->setListener(m_listener);
        session = ownSession.get();
    }
    const UINT result = session->removePreviousMsiProduct(
        scratchFolder, targetFolder, packageName, codePrefix, hidden, kReinstallRemoveThenInstall);
    if (result == ERROR_SUCCESS || result == ERROR_SUCCESS_REBOOT_REQUIRED) {
        if (m_listener) m_listener->packageInstalled();
        return true;
    }
    return failed(kInstallFailedMsi, packageName, static_cast<int32_t>(result));
}

bool PackageInstaller::installVcredist(const wchar_t* scratchFolder, int32_t)
{
    // The first report, index 0, comes before anything has run, and one follows each runtime. A
    // 64-bit system thus gets 0 to 4, a 32-bit one 0 to 2, and the mobile player 0 and 1.
    int32_t index = 0;
    auto report = [&] {
        if (m_listener) m_listener->prerequisiteStepDone(index);
        ++index;
    };
    report();
    const std::wstring base = std::wstring(scratchFolder) + L"\\" + m_product.registryTag().str();
    // The final backslash is needed, because the run functions append the file name directly.
    const std::wstring folderA = base + L"\\vcredist_v142\\";
    const std::wstring folderB = base + L"\\vcredist_v80\\";

    if (m_product.programKind == OemProduct::kMobilePlayer) {
        runVcredistQuiet(folderA.c_str(), L"vcredist_x64.exe", SW_HIDE, nullptr);
        report();
        return true;
    }
    const bool is64 = vq7::win32::os_version::get().is_64bit();
    if (is64) {
        DWORD exitCode = 0;
        // The exit code means something only when the installer was started, hence the test of the
        // result first. Code 3010 is a success that needs a restart, which the listener is told
        // while the remaining runtimes still run.
        if (runVcredistQuiet(folderA.c_str(), L"vcredist_x64.exe", SW_HIDE, &exitCode)
            && exitCode == ERROR_SUCCESS_REBOOT_REQUIRED && m_listener)
            m_listener->restartNeeded();
        report();
    }
    // Runs on 64-bit systems as well, where 32-bit programs need a runtime of their own.
    runVcredistQuiet(folderA.c_str(), L"vcredist_x86.exe", SW_HIDE, nullptr);
    report();
    if (is64) {
        runVcredistV80(folderB.c_str(), L"vcredist_x64.exe", SW_HIDE);
        report();
    }
    runVcredistV80(folderB.c_str(), L"vcredist_x86.exe", SW_HIDE);
    report();
    return true;
}

}  // namespace Kestro
