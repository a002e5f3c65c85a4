// The installation proper, once the packages are unpacked: stop what runs,
// remove the old player and Bonjour services, run the runtime
// redistributables, drive the product's Windows Installer package, rewrite the
// firewall rules of every program, reset the install folder's access rights
// and record the installation under HKLM (32-bit view, where the family keeps
// its values). Reports go to a PackageInstallerListener; the first failing
// step (the Windows Installer or a "Path"/"ProgramTypes" write) ends the
// operation, nothing done before it is undone.
//
// Runs on the install worker thread; one install operation per object. The
// version-reading operations are those of InstalledVersionReader.
#pragma once

#include "Kestro/product/OemProduct.h"
#include "setup/install/InstallListeners.h"
#include "setup/install/MsiSession.h"
#include "setup/install/ProgramInstruction.h"
#include "setup/registry/InstalledVersion.h"

#include <cstdint>
#include <memory>

namespace Kestro {

// The product's program instruction for this run: the setup sequence sets it
// (with its install folder) before the install worker starts.
extern std::shared_ptr<ProgramInstruction> programInstruction;

class PackageInstaller : public InstalledVersionReader {
public:
    explicit PackageInstaller(const OemProduct& product);
    ~PackageInstaller();
    PackageInstaller(const PackageInstaller&) = delete;
    PackageInstaller& operator=(const PackageInstaller&) = delete;

    // True on success; buildDate may be null (no "Date" is written).
    bool install(const wchar_t* scratchFolder, const wchar_t* targetFolder, int32_t components,
        PackageInstallerListener* listener, const wchar_t* buildDate);

    // One Windows Installer package: removal of the product installed before,
    // then installation. 0 and 3010 count as success.
    bool installMsi(const wchar_t* scratchFolder, const wchar_t* targetFolder, const wchar_t* packageName,
        const wchar_t* codePrefix, bool hidden);

    // The runtime redistributables from "<scratch>\<tag>\vcredist_v142\" and
    // "...\vcredist_v80\"; one report per step. Always true: a runtime that
    // cannot be started is passed over.
    bool installVcredist(const wchar_t* scratchFolder, int32_t components);

private:
    bool installMain(
        const wchar_t* scratchFolder, const wchar_t* targetFolder, int32_t components, const wchar_t* buildDate);
    bool installMobilePlayer(
        const wchar_t* scratchFolder, const wchar_t* targetFolder, int32_t components, const wchar_t* buildDate);
    bool failed(int32_t kind, const wchar_t* tag, int32_t code);

    OemProduct m_product;
    PackageInstallerListener* m_listener = nullptr;
    std::unique_ptr<MsiSession> m_session;
};

}  // namespace Kestro
