// Driving Windows Installer packages without its own user interface: one
// session per install operation selects no internal UI and installs an
// external UI handler that relays errors to the user (system message boxes)
// and progress to an MsiExternalUIListener. The product installed before is
// found through its product code in the family key and removed before the
// new package is installed with a fixed command line and a verbose log.
//
// msi.dll is bound by ordinal on first use; tests replace the table. A
// session lives on one thread (the install worker), which is also the thread
// the Windows Installer calls the handler on; only one session may exist at a
// time, since the handler is process-wide.
#pragma once

#include "setup/install/InstallListeners.h"

#include <windows.h>
#include <msi.h>

#include <cstdint>
#include <string>

namespace Kestro {

struct MsiFunctions {
    INSTALLUILEVEL(WINAPI* setInternalUI)(INSTALLUILEVEL level, HWND* window);                            // ordinal 141
    INSTALLUI_HANDLERW(WINAPI* setExternalUI)(INSTALLUI_HANDLERW handler, DWORD filter, LPVOID context);  // 137
    UINT(WINAPI* enableLog)(DWORD mode, LPCWSTR path, DWORD attributes);                                  // 169
    UINT(WINAPI* installProduct)(LPCWSTR package, LPCWSTR commandLine);                                   // 88
    UINT(WINAPI* configureProductEx)(LPCWSTR product, int level, INSTALLSTATE state, LPCWSTR commandLine);  // 190
    UINT(WINAPI* reinstallProduct)(LPCWSTR product, DWORD mode);                                            // 131
    // The error boxes (MessageBoxExW); tests answer them without a window.
    int(WINAPI* messageBox)(HWND owner, LPCWSTR text, LPCWSTR caption, UINT style, WORD language);
};

// The functions bound by ordinal from msi.dll (null entries when it cannot
// be loaded), or the table a test set.
const MsiFunctions& msiFunctions();
// Replaces the table (null restores msi.dll); returns the previous one.
const MsiFunctions* setMsiFunctionsForTesting(const MsiFunctions* functions);

constexpr DWORD kMsiMessageFilter = INSTALLLOGMODE_FATALEXIT | INSTALLLOGMODE_ERROR | INSTALLLOGMODE_PROGRESS;
constexpr DWORD kReinstallRepair = 0x3A0;
constexpr DWORD kReinstallRemoveThenInstall = 0x7C0;

class MsiSession {
public:
    MsiSession();
    ~MsiSession();
    MsiSession(const MsiSession&) = delete;
    MsiSession& operator=(const MsiSession&) = delete;

    void setListener(MsiExternalUIListener* listener) { m_listener = listener; }

    // Removes the product whose code "<codePrefix>VersionCode" names (under
    // SOFTWARE\TAVRO, or SOFTWARE\TAVRO.UMZ for the mobile player), then
    // installs the package; with kReinstallRepair it repairs in place
    // instead. Returns the Windows Installer result of the last call.
    UINT removePreviousMsiProduct(const wchar_t* scratchFolder, const wchar_t* targetFolder, const wchar_t* packageName,
        const wchar_t* codePrefix, bool hidden, DWORD reinstallMode);
    // Installs "<scratch>\<package tag>\<packageName>.msi" into the target
    // folder with the log "<target>\Install\Install.log".
    UINT installMsiPackage(const wchar_t* scratchFolder, const wchar_t* targetFolder, const wchar_t* packageName,
        const wchar_t* codePrefix, bool hidden);

    // The installer's callback; context is the session.
    static int WINAPI msiExternalUiHandler(LPVOID context, UINT messageType, LPCWSTR message);
    // Fills the progress fields from a progress message's text; 1 when
    // parsed. Reads nothing beyond the text's terminator.
    static int parseMsiProgress(MsiSession& session, const wchar_t* message);

    // What the handler keeps (for tests).
    int32_t progressField(int index) const { return m_fields[index - 1]; }
    int32_t total() const { return m_total; }
    bool forward() const { return m_forward; }
    bool scriptPhase() const { return m_scriptPhase; }
    uint16_t languageId() const { return m_languageId; }

    // The command line installMsiPackage passes (for tests and the log).
    static std::wstring installCommandLine(const wchar_t* targetFolder, bool hidden);

private:
    int handleMessage(UINT messageType, const wchar_t* message);
    void handleProgress(const wchar_t* message);
    void handleCommonData(const wchar_t* message);
    void resetProgress();

    MsiExternalUIListener* m_listener = nullptr;
    int32_t m_commonDataType = 0;
    int32_t m_commonDataValue = 0;
    uint16_t m_languageId = 0;
    int32_t m_fields[4] = {};
    int32_t m_total = 0;
    int32_t m_position = 0;
    bool m_forward = true;
    bool m_scriptPhase = false;
    bool m_actionDataSteps = true;
};

}  // namespace Kestro
