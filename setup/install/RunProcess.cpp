/*
 * Starts programs in the caller's session, or in another session under a token copied from a
 * process running there, and then waits as asked. runInActiveSessions gets the session list
 * through the replaceable session table and passes each active session to
 * runProcessAsLoggedOnUser, which hands over to runProcess when the session is the caller's own.
 * Both launchers first copy the command line into a writable buffer, and scoped handles close
 * processes, threads and tokens on every return path. The session table pointer is shared by all
 * callers.
 */
#include "setup/install/RunProcess.h"

#include "Kestro/vq7/system/OsVersion.h"
#include "Kestro/vq7/system/ScopedHandles.h"
#include "Kestro/vq7/system/SystemLibrary.h"
#include "setup/install/ProcessLookup.h"

#include <userenv.h>
#include <wtsapi32.h>

namespace Kestro {
namespace {

using vq7::win32::scoped_handle;
using vq7::win32::system_library_function;

// The session and environment libraries are bound from the system folder when
// first used, never imported: Setup runs elevated from a download folder.
DWORD realEnumerateSessions(std::vector<SessionInfo>& sessions)
{
    // The lookup happens once; if it fails, the null pointer stays for the life of the process and
    // later calls fail the same way.
    static const auto enumerateSessions
        = system_library_function<decltype(&WTSEnumerateSessionsW)>(L"wtsapi32.dll", "WTSEnumerateSessionsW");
    static const auto freeSessionMemory
        = system_library_function<decltype(&WTSFreeMemory)>(L"wtsapi32.dll", "WTSFreeMemory");
    // The free function is required before enumerating, since the list could not be released
    // without it.
    if (!enumerateSessions || !freeSessionMemory) return ERROR_PROC_NOT_FOUND;
    WTS_SESSION_INFOW* list = nullptr;
    DWORD count = 0;
    if (!enumerateSessions(WTS_CURRENT_SERVER_HANDLE, 0, 1, &list, &count)) return GetLastError();
    // Entries are copied out so that the system's list can be freed at once. They are appended;
    // whatever the vector held before stays.
    for (DWORD i = 0; i < count; ++i) sessions.push_back({list[i].SessionId, static_cast<int>(list[i].State)});
    freeSessionMemory(list);
    return 0;
}

const SessionSystem kRealSessionSystem = {realEnumerateSessions};
const SessionSystem* g_sessionSystem = &kRealSessionSystem;

// A writable copy of the command line for CreateProcess*; false when the
// command is longer than Windows accepts.
bool writableCommandLine(const wchar_t* commandLine, std::vector<wchar_t>& buffer)
{
    // A string view must not be built from a null pointer, so null becomes an empty command.
    std::wstring_view text = commandLine ? std::wstring_view(commandLine) : std::wstring_view();
    if (text.size() > kMaxCommandLineLength) return false;
    // CreateProcessW may write into the command line while parsing it, so it cannot be given the
    // caller's constant text.
    buffer.assign(text.begin(), text.end());
    buffer.push_back(L'\0');
    return true;
}

// The user's environment for a process started with their token; empty when
// userenv cannot make it.
class ScopedEnvironmentBlock {
public:
    explicit ScopedEnvironmentBlock(HANDLE token)
    {
        static const auto create
            = system_library_function<decltype(&CreateEnvironmentBlock)>(L"userenv.dll", "CreateEnvironmentBlock");
        // TRUE merges the calling process's own environment into the block.
        if (create && !create(&block_, token, TRUE)) block_ = nullptr;
    }
    ~ScopedEnvironmentBlock()
    {
        static const auto destroy
            = system_library_function<decltype(&DestroyEnvironmentBlock)>(L"userenv.dll", "DestroyEnvironmentBlock");
        if (block_ && destroy) destroy(block_);
    }
    // A copy would destroy the same block twice.
    ScopedEnvironmentBlock(const ScopedEnvironmentBlock&) = delete;
    ScopedEnvironmentBlock& operator=(const ScopedEnvironmentBlock&) = delete;
    void* get() const { return block_; }

private:
    void* block_ = nullptr;
};

}  // namespace

std::wstring quotedCommandLine(std::wstring_view programPath, std::wstring_view arguments)
{
    // A quote inside the path would end the quoted part early. The arguments are appended as they
    // stand, so the caller quotes them where needed: path C:\My App\a.exe with /stop becomes
    // "C:\My App\a.exe" /stop.
    if (programPath.empty() || programPath.find(L'"') != std::wstring_view::npos) return {};
    std::wstring line = L"\"";
    line += programPath;
    line += L"\"";
    if (!arguments.empty()) {
        line += L" ";
        line += arguments;
    }
    return line;
}

DWORD runProcess(const wchar_t* commandLine, const wchar_t* workingFolder, int showCommand, int waitMode,
    DWORD timeoutMs, DWORD* exitCode)
{
    std::vector<wchar_t> buffer;
    if (!writableCommandLine(commandLine, buffer)) return ERROR_FILENAME_EXCED_RANGE;

    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(showCommand);
    PROCESS_INFORMATION info = {};
    // With no application name given, Windows takes the program from the start of the command
    // line, which is why a path with blanks needs its quotes. The child inherits no handles.
    if (!CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr, workingFolder,
            &startup, &info))
        return GetLastError();
    scoped_handle process(info.hProcess);
    scoped_handle thread(info.hThread);

    if (waitMode == RunWaitForExit) {
        // After a time-out the program keeps running; closing the handles does not end it.
        WaitForSingleObject(process.get(), timeoutMs);
        if (exitCode) GetExitCodeProcess(process.get(), exitCode);
    } else if (waitMode == RunWaitForInputIdle) {
        WaitForInputIdle(process.get(), timeoutMs);
    }
    return 0;
}

DWORD runProcessAsLoggedOnUser(RunAsUserRequest request)
{
    const auto& os = vq7::win32::os_version::get();
    DWORD ownSession = 0;
    // In the caller's own session no token is borrowed: the program runs with the caller's token,
    // and useWinlogon has no effect. If the session id cannot be read, the token route below is
    // taken.
    if (os.is_vista_or_later() && ProcessIdToSessionId(GetCurrentProcessId(), &ownSession)
        && ownSession == request.sessionId)
        return runProcess(request.commandLine.c_str(), request.workingFolder, request.showCommand, request.waitMode,
            INFINITE, request.exitCode);

    DWORD sourceId = 0;
    // Before Vista useWinlogon is ignored and explorer.exe is looked up instead.
    if (request.useWinlogon && os.is_vista_or_later()) {
        if (!findProcessInSession(request.sessionId, L"winlogon.exe", &sourceId)) return ERROR_FILE_NOT_FOUND;
    } else if (!findProcessInSession(request.sessionId, L"explorer.exe", &sourceId)) {
        // The eshell.exe fallback is tried only when explorer.exe was not found, the product type
        // is not 0 and the system is version 6.2 or later.
        if (!(os.product_type() != 0 && os.is_at_least(6, 2)
                && findProcessInSession(request.sessionId, L"eshell.exe", &sourceId)))
            return ERROR_FILE_NOT_FOUND;
    }

    scoped_handle source(OpenProcess(MAXIMUM_ALLOWED, FALSE, sourceId));
    if (!source) return GetLastError();
    constexpr DWORD kTokenAccess = READ_CONTROL | TOKEN_ADJUST_SESSIONID | TOKEN_ADJUST_DEFAULT | TOKEN_ADJUST_GROUPS
        | TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY | TOKEN_DUPLICATE | TOKEN_ASSIGN_PRIMARY;
    scoped_handle token;
    if (!OpenProcessToken(source.get(), kTokenAccess, token.receive())) return GetLastError();

    TOKEN_PRIVILEGES privileges = {};
    if (!LookupPrivilegeValueW(nullptr, L"SeDebugPrivilege", &privileges.Privileges[0].Luid)) return GetLastError();
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;

    scoped_handle duplicate;
    // CreateProcessAsUserW needs a primary token. Working on a duplicate also keeps the session
    // and privilege changes below away from the source process's own token.
    if (!DuplicateTokenEx(
            token.get(), MAXIMUM_ALLOWED, nullptr, SecurityIdentification, TokenPrimary, duplicate.receive()))
        return GetLastError();
    DWORD session = request.sessionId;
    // The result is not checked, so a refusal here does not stop the start.
    SetTokenInformation(duplicate.get(), TokenSessionId, &session, sizeof(session));
    // This call also succeeds when the token does not hold the privilege, since it can enable only
    // what is already there; the start then goes on without it.
    if (!AdjustTokenPrivileges(duplicate.get(), FALSE, &privileges, sizeof(privileges), nullptr, nullptr))
        return GetLastError();

    std::vector<wchar_t> commandLine;
    if (!writableCommandLine(request.commandLine.c_str(), commandLine)) return ERROR_FILENAME_EXCED_RANGE;

    // The interactive desktop of the session, where the user can see the program's windows. It is
    // an array because lpDesktop takes a non-const pointer.
    wchar_t desktop[] = L"winsta0\\default";
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.lpDesktop = desktop;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(request.showCommand);

    // Must stay alive until the process has been created, as the block is passed by pointer.
    const ScopedEnvironmentBlock environment(duplicate.get());
    DWORD flags = CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS;
    // The block holds UTF-16 text and would be misread without this flag. With no block, the new
    // process gets the caller's environment.
    if (environment.get()) flags |= CREATE_UNICODE_ENVIRONMENT;

    PROCESS_INFORMATION info = {};
    if (!CreateProcessAsUserW(duplicate.get(), nullptr, commandLine.data(), nullptr, nullptr, FALSE, flags,
            environment.get(), request.workingFolder, &startup, &info))
        return GetLastError();
    scoped_handle process(info.hProcess);
    scoped_handle thread(info.hThread);

    if (request.waitMode == RunWaitForExit) {
        // There is no time-out on this route: a program that does not end blocks the caller, and
        // with it the sessions still to come in runInActiveSessions.
        WaitForSingleObject(process.get(), INFINITE);
        if (request.exitCode) GetExitCodeProcess(process.get(), request.exitCode);
    } else if (request.waitMode == RunWaitForInputIdle) {
        WaitForInputIdle(process.get(), INFINITE);
    }
    return 0;
}

DWORD runInActiveSessions(
    const wchar_t* commandLine, const wchar_t* workingFolder, int showCommand, int waitMode, bool useWinlogon)
{
    std::vector<SessionInfo> sessions;
    if (DWORD error = g_sessionSystem->enumerateSessions(sessions)) return error;
    for (const SessionInfo& session : sessions) {
        // Disconnected and other inactive sessions are passed over. If none is active, nothing is
        // started and the result is still 0.
        if (session.state != WTSActive) continue;
        RunAsUserRequest request;
        request.commandLine = commandLine ? commandLine : L"";
        request.sessionId = session.sessionId;
        request.useWinlogon = useWinlogon;
        request.workingFolder = workingFolder;
        request.showCommand = showCommand;
        // exitCode stays null, so even when waiting for the end, a result of 0 says only that the
        // programs were started.
        request.waitMode = waitMode;
        if (DWORD error = runProcessAsLoggedOnUser(request)) return error;
    }
    return 0;
}

const SessionSystem* setSessionSystemForTesting(const SessionSystem* system)
{
    const SessionSystem* previous = g_sessionSystem;
    // Only the pointer is stored, so a replacement table must outlive its use.
    g_sessionSystem = system ? system : &kRealSessionSystem;
    // The real table is reported as null, so passing the result back to this function restores the
    // earlier state in either case.
    return previous == &kRealSessionSystem ? nullptr : previous;
}

}  // namespace Kestro
