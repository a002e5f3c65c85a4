// The back end of the installation: unpacks the product's packages from
// "<setup folder>\bin" into the scratch folder and hands the rest to the
// package installer, relaying every report of the package installer and of
// the Windows Installer layer to an InstallWorkerListener (the progress page).
// The outcome is reported only through the listener: onInstallSucceeded, or
// onError / onInstallFailed; a step that throws (out of memory) is reported
// as kInstallErrorUnexpected, since the page waits for a report. A link anywhere from the target folder down to
// the scratch folder is reported as a package that cannot be unpacked.
//
// InstallWorkerThread runs the worker as a Q5Thread. The listener is set on
// the UI thread before the thread starts and is not changed afterwards; all
// listener calls happen on the worker thread.
#pragma once

#include "Kestro/Q5Foundation/Q5Thread.h"
#include "Kestro/product/OemProduct.h"
#include "setup/install/InstallListeners.h"
#include "setup/install/PackageInstaller.h"

#include <string>

namespace Kestro {

class InstallWorker : public PackageInstallerListener {
public:
    // The folders are kept as given, whatever their length (a cut folder would
    // be another folder); the build date keeps at most 8 characters, and null
    // means none.
    InstallWorker(const wchar_t* previousFolder, const wchar_t* targetFolder, int32_t components,
        const wchar_t* scratchFolder, const OemProduct& product, const wchar_t* buildDate);
    ~InstallWorker() override;
    InstallWorker(const InstallWorker&) = delete;
    InstallWorker& operator=(const InstallWorker&) = delete;

    void setListener(InstallWorkerListener* listener) { m_listener = listener; }

    // The whole installation; true on success. Throws nothing.
    bool run();
    // Unpacks every package of the product from "<setupFolder>\bin"; false at
    // the first failure, and for an empty package list.
    bool extractPackages(const wchar_t* setupFolder);

    // The folder the packages are taken from is the running program's; tests
    // point it at a fixture distribution instead.
    void setSetupFolderForTesting(const std::wstring& folder) { m_setupFolderOverride = folder; }

    const std::wstring& previousFolder() const { return m_previousFolder; }
    const std::wstring& targetFolder() const { return m_targetFolder; }
    const std::wstring& scratchFolder() const { return m_scratchFolder; }
    const std::wstring& buildDate() const { return m_buildDate; }

    // PackageInstallerListener: forwarded to the listener when one is set.
    void msiRemoveForReinstall() override;
    void msiInstall() override;
    void msiProgressReset(int32_t start, int32_t total) override;
    void msiTickWeight(int32_t value) override;
    void msiActionData() override;
    void msiProgressTicks(int32_t value) override;
    void msiReserved(int32_t value) override;
    void msiStatusText(const wchar_t* text) override;
    void prerequisiteStepDone(int32_t index) override;
    void stoppingPreviousPrograms() override;
    void packageInstallationStarts(const wchar_t* name) override;
    void packageInstalled() override;
    void installationFailed(int32_t kind, const wchar_t* tag, int32_t code) override;
    void restartNeeded() override;

private:
    bool runSteps();

    std::wstring m_previousFolder;
    std::wstring m_targetFolder;
    std::wstring m_scratchFolder;
    int32_t m_components;
    std::wstring m_buildDate;
    bool m_hasBuildDate;
    OemProduct m_product;
    PackageInstaller m_packageInstaller;
    InstallWorkerListener* m_listener = nullptr;
    std::wstring m_setupFolderOverride;
};

class InstallWorkerThread : public Q5Thread, public InstallWorker {
public:
    InstallWorkerThread(const Q5String& name, const wchar_t* previousFolder, const wchar_t* targetFolder,
        int32_t components, const wchar_t* scratchFolder, const OemProduct& product, const wchar_t* buildDate);
    ~InstallWorkerThread() override;

    // run() starts the thread; its body is InstallWorker::run.
    using Q5Thread::run;
    void main() override;
};

}  // namespace Kestro
