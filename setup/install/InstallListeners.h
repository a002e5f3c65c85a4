// The listener interfaces between the install engine and whoever shows its
// progress. Every operation is called on the install worker thread; an
// implementation that touches windows must send or post to them.
//
// MsiExternalUIListener receives the Windows Installer layer's reports,
// PackageInstallerListener adds the package installer's stages, and
// InstallWorkerListener is what the progress page implements; the install
// worker turns the first two into the third. The kind numbers below leave the
// engine as alert choices: they are append-only.
#pragma once

#include <cstdint>

namespace Kestro {

// InstallWorkerListener::onError kinds.
enum InstallErrorKind : int32_t {
    kInstallErrorScratchFolderMissing = 1,
    kInstallErrorCopyPreviousData = 6,
    kInstallErrorUnpackPackages = 7,
    kInstallErrorPrerequisites = 8,
    kInstallErrorUninstallPrevious = 9,
    kInstallErrorAutoStart = 10,
    // A step ended by an exception (out of memory): no row of its own, the
    // general failure texts.
    kInstallErrorUnexpected = 11,
};

// installationFailed / onInstallFailed kinds.
enum InstallFailureKind : int32_t {
    kInstallFailedFileAccess = 1,
    kInstallFailedPackageDamaged = 2,
    kInstallFailedStopPrograms = 3,
    kInstallFailedService = 4,
    kInstallFailedMsi = 5,
    kInstallFailedPrerequisites = 8,
};

class MsiExternalUIListener {
public:
    virtual ~MsiExternalUIListener() = default;
    // The old product is about to be removed before the new one is installed.
    virtual void msiRemoveForReinstall() { }
    // The package is about to be installed.
    virtual void msiInstall() { }
    // A new progress phase: total ticks (0 = none the bar should follow).
    virtual void msiProgressReset(int32_t start, int32_t total) = 0;
    // Ticks that each following action-data message is worth (negative when
    // the phase runs backwards).
    virtual void msiTickWeight(int32_t value) = 0;
    virtual void msiActionData() = 0;
    virtual void msiProgressTicks(int32_t value) = 0;
    virtual void msiReserved(int32_t value) = 0;
    virtual void msiStatusText(const wchar_t* text) = 0;
};

class PackageInstallerListener : public MsiExternalUIListener {
public:
    // One runtime-redistributable step done; index counts from 0.
    virtual void prerequisiteStepDone(int32_t index) = 0;
    virtual void stoppingPreviousPrograms() = 0;
    virtual void packageInstallationStarts(const wchar_t* name) = 0;
    virtual void packageInstalled() = 0;
    // kind: InstallFailureKind; tag names the failed step (may be null).
    virtual void installationFailed(int32_t kind, const wchar_t* tag, int32_t code) = 0;
    virtual void restartNeeded() = 0;
};

class InstallWorkerListener {
public:
    virtual ~InstallWorkerListener() = default;
    virtual void onCopyPreviousData() = 0;
    virtual void onUnpackPackages() = 0;
    virtual void onInstallSucceeded() = 0;
    virtual void onError(int32_t kind) = 0;
    virtual void onStopPreviousPrograms() = 0;
    virtual void onInstallPrerequisites(int32_t index) = 0;
    virtual void onPackageInstallationStart(const wchar_t* name) = 0;
    virtual void onPackageInstallationMsiRemoveForReinstall() = 0;
    virtual void onPackageInstallationMsiInstall() = 0;
    virtual void onProgressRange(int32_t start, uint32_t total) = 0;
    virtual void setProgressWeight(int32_t weight) = 0;
    virtual void onProgressWeighted() = 0;
    virtual void onProgress(int32_t ticks) = 0;
    virtual void onStatusText(const wchar_t* text) = 0;
    virtual void onInitializeProgram() = 0;
    virtual void onInstallFailed(int32_t kind, const wchar_t* tag, int32_t code) = 0;
    virtual void onRestartRequired() = 0;
};

}  // namespace Kestro
