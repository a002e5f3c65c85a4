/*
 * Runs the installation as a fixed sequence: check the folders, make the scratch folder afresh,
 * unpack the package into it, then let the package installer work from there. This object passes
 * itself to the package installer as listener, so reports come back through the overrides below
 * and go on to the progress page's listener. A step that fails ends the sequence at once, and run
 * turns an exception into one last report.
 */
#include "setup/install/InstallWorker.h"

#include "setup/install/ProcessLookup.h"
#include "setup/install/ScratchFolder.h"
#include "setup/install/ZnxReader.h"

#include <windows.h>

#include <vector>

namespace Kestro {

// Null folders become empty strings, which runSteps later treats as missing. A null build date
// also becomes empty, so m_hasBuildDate keeps it apart from an empty one and decides whether
// install gets a pointer or null.
InstallWorker::InstallWorker(const wchar_t* previousFolder, const wchar_t* targetFolder, int32_t components,
    const wchar_t* scratchFolder, const OemProduct& product, const wchar_t* buildDate)
    : m_previousFolder(previousFolder ? previousFolder : L""), m_targetFolder(targetFolder ? targetFolder : L""),
      m_scratchFolder(scratchFolder ? scratchFolder : L""), m_components(components),
      m_buildDate(buildDate ? std::wstring(buildDate).substr(0, 8) : std::wstring()),
      m_hasBuildDate(buildDate != nullptr), m_product(product), m_packageInstaller(product)
{
}

InstallWorker::~InstallWorker() = default;

bool InstallWorker::run()
{
    // The progress page keeps its buttons disabled until it hears how the
    // installation ended: an exception that left the thread unreported
    // would leave the user there for good.
    try {
        return runSteps();
    } catch (...) {
    }
    // The report has its own guard because the listener can throw too, for instance when memory is
    // still short; run must return false even then.
    try {
        if (m_listener) m_listener->onError(kInstallErrorUnexpected);
    } catch (...) {
    }
    return false;
}

bool InstallWorker::runSteps()
{
    if (m_listener) m_listener->onUnpackPackages();
    // Checked again right before unpacking, whatever the setup sequence found
    // when it made the folder: a link planted in the install tree since then
    // counts as a damaged package, before anything is written. The scratch
    // folder is then made afresh, so nothing planted in it before is used.
    if (!m_scratchFolder.empty() && !folderChainIsPlain(m_targetFolder, m_scratchFolder)) {
        if (m_listener) m_listener->onError(kInstallErrorUnpackPackages);
        return false;
    }
    // An empty scratch path skips the link check above and ends here, reported as missing rather
    // than as a package that cannot be unpacked.
    if (m_scratchFolder.empty() || GetFileAttributesW(m_scratchFolder.c_str()) == INVALID_FILE_ATTRIBUTES) {
        if (m_listener) m_listener->onError(kInstallErrorScratchFolderMissing);
        return false;
    }
    if (prepareScratchFolder(m_targetFolder, m_scratchFolder) != FolderChainResult::kReady) {
        if (m_listener) m_listener->onError(kInstallErrorUnpackPackages);
        return false;
    }
    std::wstring setupFolder = m_setupFolderOverride;
    if (setupFolder.empty()) {
        // Room for the longest path the wide Windows calls handle, kept on the heap to spare the
        // thread's stack.
        std::vector<wchar_t> buffer(32768);
        if (moduleFolder(buffer.data(), static_cast<DWORD>(buffer.size())) == 0) setupFolder = buffer.data();
    }
    if (setupFolder.empty() || !extractPackages(setupFolder.c_str())) {
        if (m_listener) m_listener->onError(kInstallErrorUnpackPackages);
        return false;
    }
    // A failure is not reported here: this object is the installer's listener, and
    // installationFailed is the way for its reports.
    if (!m_packageInstaller.install(m_scratchFolder.c_str(), m_targetFolder.c_str(), m_components, this,
            m_hasBuildDate ? m_buildDate.c_str() : nullptr))
        return false;
    if (m_listener) m_listener->onInstallSucceeded();
    return true;
}

bool InstallWorker::extractPackages(const wchar_t* setupFolder)
{
    const std::wstring sourceFolder = std::wstring(setupFolder ? setupFolder : L"") + L"\\bin";
    // The product's registry tag doubles as the name of its package.
    const std::vector<Q5String> packages = {m_product.registryTag()};
    if (packages.empty()) return false;
    for (const Q5String& package : packages)
        if (!extractZnxPackage(sourceFolder.c_str(), m_scratchFolder.c_str(), package.data())) return false;
    return true;
}

void InstallWorker::msiRemoveForReinstall()
{
    if (m_listener) m_listener->onPackageInstallationMsiRemoveForReinstall();
}

void InstallWorker::msiInstall()
{
    if (m_listener) m_listener->onPackageInstallationMsiInstall();
}

void InstallWorker::msiProgressReset(int32_t start, int32_t total)
{
    // A negative total becomes 0, meaning nothing to follow. Cast directly, -1 would turn into
    // 4294967295 and the bar would hardly move.
    if (m_listener) m_listener->onProgressRange(start, static_cast<uint32_t>(total < 0 ? 0 : total));
}

void InstallWorker::msiTickWeight(int32_t value)
{
    if (m_listener) m_listener->setProgressWeight(value);
}

void InstallWorker::msiActionData()
{
    // Passes no amount, since the worth of a message was announced earlier through msiTickWeight.
    if (m_listener) m_listener->onProgressWeighted();
}

void InstallWorker::msiProgressTicks(int32_t value)
{
    if (m_listener) m_listener->onProgress(value);
}

// The interface demands an override, but the value is dropped and the listener hears nothing.
void InstallWorker::msiReserved(int32_t) { }

void InstallWorker::msiStatusText(const wchar_t* text)
{
    if (m_listener) m_listener->onStatusText(text);
}

void InstallWorker::prerequisiteStepDone(int32_t index)
{
    if (m_listener) m_listener->onInstallPrerequisites(index);
}

void InstallWorker::stoppingPreviousPrograms()
{
    if (m_listener) m_listener->onStopPreviousPrograms();
}

void InstallWorker::packageInstallationStarts(const wchar_t* name)
{
    if (m_listener) m_listener->onPackageInstallationStart(name);
}

// Moves the page on to its next stage only; success is reported by runSteps after install has
// returned true.
void InstallWorker::packageInstalled()
{
    if (m_listener) m_listener->onInitializeProgram();
}

void InstallWorker::installationFailed(int32_t kind, const wchar_t* tag, int32_t code)
{
    if (m_listener) m_listener->onInstallFailed(kind, tag, code);
}

void InstallWorker::restartNeeded()
{
    if (m_listener) m_listener->onRestartRequired();
}

InstallWorkerThread::InstallWorkerThread(const Q5String& name, const wchar_t* previousFolder,
    const wchar_t* targetFolder, int32_t components, const wchar_t* scratchFolder, const OemProduct& product,
    const wchar_t* buildDate)
    : Q5Thread(name), InstallWorker(previousFolder, targetFolder, components, scratchFolder, product, buildDate)
{
}

InstallWorkerThread::~InstallWorkerThread() = default;

void InstallWorkerThread::main()
{
    // The qualified name matters: in this class a plain run() is Q5Thread's, which starts the
    // thread. The result can be dropped because the listener has been told the outcome.
    InstallWorker::run();
}

}  // namespace Kestro
