/*
 * Installs, repairs or replaces Windows Installer packages and turns the installer's text messages
 * into listener calls. removePreviousMsiProduct chooses the path from a product code in the
 * registry and ends in installMsiPackage unless it repairs. While an installer call is in
 * progress, its messages reach msiExternalUiHandler, and handleMessage hands the progress texts to
 * parsers that update the session before the listener hears of them. That state carries over from
 * one message to the next, so resetProgress runs before each installer operation. Calls into
 * msi.dll go through the table from msiFunctions, whose entries may be null and are tested first.
 */
#include "setup/install/MsiSession.h"

#include "Kestro/product/OemProduct.h"
#include "Kestro/product/ProductFamily.h"
#include "Kestro/vq7/system/SystemLibrary.h"
#include "setup/install/RegistryHelpers.h"

#include <atomic>
#include <climits>

namespace Kestro {

namespace {

// GetProcAddress takes an ordinal in place of a name when it is packed by MAKEINTRESOURCEA.
// Nothing checks T against the export, so the table field's signature must match the function
// behind the number. A missing module or export gives null.
template <typename T> T ordinal(HMODULE module, WORD number)
{
    return module ? reinterpret_cast<T>(GetProcAddress(module, MAKEINTRESOURCEA(number))) : nullptr;
}

int WINAPI systemMessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT style, WORD language)
{
    return MessageBoxExW(owner, text, caption, style, language);
}

const MsiFunctions& systemFunctions()
{
    // Bound once and kept for the process: the handler may be called until
    // the last session is gone, so the library must never be unloaded.
    static const MsiFunctions functions = [] {
        HMODULE msi = vq7::win32::load_system_library(L"msi.dll");
        MsiFunctions table = {};
        table.setInternalUI = ordinal<decltype(table.setInternalUI)>(msi, 141);
        table.setExternalUI = ordinal<decltype(table.setExternalUI)>(msi, 137);
        table.enableLog = ordinal<decltype(table.enableLog)>(msi, 169);
        table.installProduct = ordinal<decltype(table.installProduct)>(msi, 88);
        table.configureProductEx = ordinal<decltype(table.configureProductEx)>(msi, 190);
        table.reinstallProduct = ordinal<decltype(table.reinstallProduct)>(msi, 131);
        table.messageBox = systemMessageBox;
        return table;
    }();
    return functions;
}

// Not owned: a table set here must stay alive until it is replaced, and should stay the same for a
// session's whole life, since the constructor, the handler and the destructor each look it up
// again.
std::atomic<const MsiFunctions*> g_testFunctions {nullptr};

// ASCII digits only, so subtracting L'0' from an accepted unit gives 0 to 9.
bool isDigit(wchar_t unit)
{
    return unit >= L'0' && unit <= L'9';
}

// The decimal number at text[pos] up to the next blank (or the end), with an
// optional sign; saturates instead of overflowing. pos ends after the blank.
int32_t readNumber(const wchar_t* text, size_t length, size_t& pos)
{
    bool negative = false;
    if (pos < length && text[pos] == L'-') {
        negative = true;
        ++pos;
    }
    int64_t value = 0;
    while (pos < length && isDigit(text[pos])) {
        value = value * 10 + (text[pos] - L'0');
        // Clamping after each digit keeps the next multiplication by ten well inside 64 bits. It
        // also makes the result symmetric: the lowest value is -INT_MAX, so handleProgress can
        // negate a field without overflow.
        if (value > INT_MAX) value = INT_MAX;
        ++pos;
    }
    while (pos < length && text[pos] != L' ') ++pos;
    if (pos < length) ++pos;
    return static_cast<int32_t>(negative ? -value : value);
}

}  // namespace

const MsiFunctions& msiFunctions()
{
    const MsiFunctions* test = g_testFunctions.load();
    // With a test table set, systemFunctions is not entered, so msi.dll is not loaded on its
    // account.
    return test ? *test : systemFunctions();
}

const MsiFunctions* setMsiFunctionsForTesting(const MsiFunctions* functions)
{
    return g_testFunctions.exchange(functions);
}

MsiSession::MsiSession()
{
    const MsiFunctions& msi = msiFunctions();
    if (msi.setInternalUI) msi.setInternalUI(INSTALLUILEVEL_NONE, nullptr);
    // The installer keeps this raw pointer as the handler's context, so the session must stay at
    // its address until the destructor withdraws the handler.
    if (msi.setExternalUI) msi.setExternalUI(&MsiSession::msiExternalUiHandler, kMsiMessageFilter, this);
}

MsiSession::~MsiSession()
{
    const MsiFunctions& msi = msiFunctions();
    if (msi.setExternalUI) msi.setExternalUI(nullptr, 0, nullptr);
}

void MsiSession::resetProgress()
{
    m_commonDataType = 0;
    m_commonDataValue = 0;
    m_languageId = 0;
    for (int32_t& field : m_fields) field = 0;
    // A zero total mutes action data and progress reports until the next reset message supplies a
    // new one, so leftovers of an earlier operation cannot move the bar.
    m_total = 0;
    m_position = 0;
    m_scriptPhase = false;
    m_forward = true;
    m_actionDataSteps = true;
}

std::wstring MsiSession::installCommandLine(const wchar_t* targetFolder, bool hidden)
{
    const std::wstring target = targetFolder ? targetFolder : L"";
    const std::wstring logPath = target + L"\\Install\\Install.log";
    // For the target C:\App and hidden set, the result starts with TARGETDIR="C:\App"
    // ARPSYSTEMCOMPONENT=1 UILevel=2. The log path must stay the same as the one installMsiPackage
    // gives to enableLog.
    return L"TARGETDIR=\"" + target + L"\" " + (hidden ? L"ARPSYSTEMCOMPONENT=1" : L"")
        + L" UILevel=2 MsiLogging=v MsiLogFileLocation=\"" + logPath + L"\" REBOOT=\"ReallySuppress\"";
}

UINT MsiSession::installMsiPackage(
    const wchar_t* scratchFolder, const wchar_t* targetFolder, const wchar_t* packageName, const wchar_t*, bool hidden)
{
    const MsiFunctions& msi = msiFunctions();
    if (!msi.installProduct || !scratchFolder || !targetFolder || !packageName) return ERROR_INSTALL_SERVICE_FAILURE;
    // Built at their full length: a cut path would name another package or
    // log, and a cut command line would drop the reboot suppression.
    const std::wstring logPath = std::wstring(targetFolder) + L"\\Install\\Install.log";
    // Must come before installProduct for the log to cover the installation. A removal made by
    // removePreviousMsiProduct has already finished by this point.
    if (msi.enableLog) msi.enableLog(INSTALLLOGMODE_VERBOSE, logPath.c_str(), 0);
    const std::wstring package
        = std::wstring(scratchFolder) + L"\\" + currentProduct.registryTag().str() + L"\\" + packageName + L".msi";
    const std::wstring commandLine = installCommandLine(targetFolder, hidden);
    resetProgress();
    return msi.installProduct(package.c_str(), commandLine.c_str());
}

UINT MsiSession::removePreviousMsiProduct(const wchar_t* scratchFolder, const wchar_t* targetFolder,
    const wchar_t* packageName, const wchar_t* codePrefix, bool hidden, DWORD reinstallMode)
{
    const std::wstring valueName = std::wstring(codePrefix ? codePrefix : L"") + L"VersionCode";
    const wchar_t* key
        = currentProduct.programKind == OemProduct::kMobilePlayer ? Family::kMobilePlayerKey : Family::kKey;
    std::wstring productCode;
    // The family keeps its values in the 32-bit view.
    if (readRegistryString(key, valueName.c_str(), productCode, KEY_READ, HKEY_LOCAL_MACHINE,
            registryViewByte(vq7::RegistryView::Wow32))
            != ERROR_SUCCESS
        || productCode.empty()) {
        // No product code was found, so there is nothing to remove or repair: even a repair
        // request becomes a plain installation.
        if (m_listener) m_listener->msiInstall();
        return installMsiPackage(scratchFolder, targetFolder, packageName, codePrefix, hidden);
    }

    const MsiFunctions& msi = msiFunctions();
    resetProgress();
    // A repair works on the installed product alone: the new package is not touched and the
    // listener gets no phase call. Any other mode means remove, then install; its value is not
    // passed on.
    if (reinstallMode == kReinstallRepair)
        return msi.reinstallProduct ? msi.reinstallProduct(productCode.c_str(), kReinstallRepair)
                                    : ERROR_INSTALL_SERVICE_FAILURE;
    if (m_listener) m_listener->msiRemoveForReinstall();
    // Whatever the removal returns, the new package goes on: it replaces the
    // old one either way.
    if (msi.configureProductEx)
        msi.configureProductEx(
            productCode.c_str(), INSTALLLEVEL_MAXIMUM, INSTALLSTATE_ABSENT, L"REBOOT=\"ReallySuppress\"");
    if (m_listener) m_listener->msiInstall();
    return installMsiPackage(scratchFolder, targetFolder, packageName, codePrefix, hidden);
}

int WINAPI MsiSession::msiExternalUiHandler(LPVOID context, UINT messageType, LPCWSTR message)
{
    // The parsers behind handleMessage measure the text with wcslen, so a null message must stop
    // here. Zero tells the installer that the message was not handled.
    if (!context || !message) return 0;
    // Called by the installer's own frames: nothing may unwind through them.
    try {
        return static_cast<MsiSession*>(context)->handleMessage(messageType, message);
    } catch (...) {
        return 0;
    }
}

int MsiSession::handleMessage(UINT messageType, const wchar_t* message)
{
    // The top byte of messageType is the kind of message; the lower 24 bits are message box style
    // flags, passed on so that the box shows the buttons and icon the installer asked for. The
    // box's return value goes back as the user's answer.
    const UINT style = messageType & 0x00FFFFFF;
    const MsiFunctions& msi = msiFunctions();
    switch (static_cast<INSTALLMESSAGE>(messageType & 0xFF000000)) {
    case INSTALLMESSAGE_FATALEXIT:
        return msi.messageBox ? msi.messageBox(nullptr, message, L"FatalError", style, 0) : 0;
    case INSTALLMESSAGE_ERROR:
        // The mask keeps the icon bits of the style, which are also what MessageBeep uses to
        // choose the sound.
        MessageBeep(style & 0xF0);
        return msi.messageBox ? msi.messageBox(nullptr, message, L"Error", style, m_languageId) : 0;
    case INSTALLMESSAGE_WARNING:
        return msi.messageBox ? msi.messageBox(nullptr, message, L"Warning", style, 0) : 0;
    case INSTALLMESSAGE_USER:
    case INSTALLMESSAGE_INFO:
        return 1;
    case INSTALLMESSAGE_FILESINUSE:
    case INSTALLMESSAGE_RESOLVESOURCE:
        return 0;
    case INSTALLMESSAGE_OUTOFDISKSPACE:
    case INSTALLMESSAGE_ACTIONSTART:
        return 1;
    case INSTALLMESSAGE_ACTIONDATA:
        if (m_total != 0 && m_actionDataSteps && m_listener) m_listener->msiActionData();
        return 1;
    case INSTALLMESSAGE_PROGRESS:
        handleProgress(message);
        return 1;
    case INSTALLMESSAGE_COMMONDATA:
        handleCommonData(message);
        return 1;
    case INSTALLMESSAGE_INITIALIZE:
    case INSTALLMESSAGE_TERMINATE:
    case INSTALLMESSAGE_SHOWDIALOG:
        return 1;
    default:
        return 0;
    }
}

// Reads texts such as "1: 2 2: 25 3: 0 4: 1". At pos 0 the value sits at 3, so fields[0] becomes 2
// and pos moves to 5; there the value at 8 gives fields[1] = 25, and parsing stops because a
// report needs no more. Fields not reached keep their values from earlier messages, so
// handleProgress must use only those that belong to the type in fields[0].
int MsiSession::parseMsiProgress(MsiSession& session, const wchar_t* message)
{
    if (!message) return 0;
    const size_t length = wcslen(message);
    if (length == 0) return 0;
    int32_t* fields = session.m_fields;
    size_t pos = 0;
    while (pos < length) {
        const wchar_t number = message[pos];
        size_t value = pos + 3;  // after the number, the colon and the blank
        if (value >= length) return 0;
        switch (number) {
        case L'1':
            if (!isDigit(message[value])) return 0;
            fields[0] = message[value] - L'0';
            // Field 1 is a single digit, so the next field starts after it and one blank.
            pos = value + 2;
            break;
        case L'2':
            fields[1] = readNumber(message, length, value);
            pos = value;
            if (fields[0] == 2 || fields[0] == 3) return 1;
            break;
        case L'3':
            fields[2] = readNumber(message, length, value);
            pos = value;
            if (fields[0] == 1) return 1;
            break;
        case L'4':
            fields[3] = readNumber(message, length, value);
            return 1;
        default:
            return 0;
        }
    }
    return 1;
}

void MsiSession::handleProgress(const wchar_t* message)
{
    if (!parseMsiProgress(*this, message)) return;
    switch (m_fields[0]) {
    case 0: {  // reset
        m_total = m_fields[1];
        m_forward = m_fields[2] == 0;
        m_position = m_forward ? 0 : m_total;
        // The reset that announces script generation comes while the flag is
        // clear and hands no total, so the bar waits for the execution phase.
        if (m_listener) m_listener->msiProgressReset(0, m_scriptPhase ? m_fields[1] : m_position);
        // Updated after the listener call, so each reset is reported under the phase announced by
        // the one before. From a clear flag, "1: 0 2: 1000 3: 0 4: 1" reports 0 and sets it; a
        // following "1: 0 2: 5000 3: 0 4: 0" reports 5000 and clears it.
        m_scriptPhase = m_fields[3] == 1;
        break;
    }
    case 1:  // action information
        if (m_fields[2] != 0) {
            // Field 2 is the number of ticks each action data message is worth, negated when the
            // bar runs backwards. A zero third field means the action does not advance that way,
            // so handleMessage then stops passing action data to the listener.
            if (m_listener) m_listener->msiTickWeight(m_forward ? m_fields[1] : -m_fields[1]);
            m_actionDataSteps = true;
        } else {
            m_actionDataSteps = false;
        }
        break;
    case 2:  // progress report
        if (m_total != 0 && m_listener) m_listener->msiProgressTicks(m_forward ? m_fields[1] : -m_fields[1]);
        break;
    default:
        break;
    }
}

// Uses the same "number: value" layout as progress texts. "1: 0 2: 1033 3: 1252" sets type 0 and
// value 1033, stops before field 3 and stores 1033 as the language. Types other than 0 leave the
// language unchanged.
void MsiSession::handleCommonData(const wchar_t* message)
{
    const size_t length = wcslen(message);
    size_t pos = 0;
    while (pos < length) {
        const wchar_t number = message[pos];
        size_t value = pos + 3;
        if (value >= length) break;
        if (number == L'1') {
            if (!isDigit(message[value])) return;
            m_commonDataType = message[value] - L'0';
            if (m_commonDataType == 1) return;  // caption: nothing to learn
            pos = value + 2;
        } else if (number == L'2') {
            m_commonDataValue = readNumber(message, length, value);
            break;
        } else {
            return;
        }
    }
    if (m_commonDataType == 0) m_languageId = static_cast<uint16_t>(m_commonDataValue & 0xFFFF);
}

}  // namespace Kestro
