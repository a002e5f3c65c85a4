// Starting programs synchronously, in the caller's session or as the user of
// another session. Every function returns a Win32 error code (0 = the program
// was started), closes every handle it opened and never throws. They keep no
// state; they block the calling thread for as long as they wait.
#pragma once

#include <windows.h>

#include "Kestro/vq7/process/Process.h"

#include <string>
#include <string_view>
#include <vector>

namespace Kestro {

enum RunWaitMode : int {
    RunWaitForExit = 0,       // wait until the program ends, then read its exit code
    RunWaitForInputIdle = 1,  // wait until the program first waits for input
    RunNoWait = 2,            // any other value: return once it is created
};

// The command-line limit is the process launcher's (Kestro/vq7/process/Process.h).
using vq7::kMaxCommandLineLength;

// The command line for a program and its arguments, with the program path in
// double quotes so that a path with blanks (Program Files) cannot be read as
// a shorter program name. Empty when the path is empty or holds a quote.
std::wstring quotedCommandLine(std::wstring_view programPath, std::wstring_view arguments);

// Starts commandLine (may be null: an empty command) in the caller's session
// with STARTF_USESHOWWINDOW and showCommand. waitMode 0 waits up to timeoutMs
// and stores the exit code (STILL_ACTIVE after a time-out) when exitCode is
// given; 1 waits for input idle up to timeoutMs. The wait's result is not
// reported. Returns 0 or CreateProcessW's error.
DWORD runProcess(const wchar_t* commandLine, const wchar_t* workingFolder, int showCommand, int waitMode,
    DWORD timeoutMs, DWORD* exitCode);

struct RunAsUserRequest {
    std::wstring commandLine;
    DWORD sessionId = 0;
    bool useWinlogon = false;                // token of the session's winlogon.exe, not explorer.exe
    const wchar_t* workingFolder = nullptr;  // null: the caller's current folder
    int showCommand = SW_SHOWNORMAL;
    int waitMode = RunNoWait;
    DWORD* exitCode = nullptr;  // written in wait mode 0
};

// Starts the command in the given session with the token of a process of that
// session; in the caller's own session this is runProcess without a time-out.
// Returns 0, ERROR_FILE_NOT_FOUND when the session has no token source
// process, or the error of the failing step.
DWORD runProcessAsLoggedOnUser(RunAsUserRequest request);

// runProcessAsLoggedOnUser for every active session, in the system's order;
// the first failure is returned at once and later sessions are skipped.
DWORD runInActiveSessions(
    const wchar_t* commandLine, const wchar_t* workingFolder, int showCommand, int waitMode, bool useWinlogon);

// The session queries Wine cannot answer (it enumerates no sessions) go
// through this table, so that tests can stand in for them.
struct SessionInfo {
    DWORD sessionId;
    int state;  // WTS_CONNECTSTATE_CLASS; 0 = active
};
struct SessionSystem {
    DWORD (*enumerateSessions)(std::vector<SessionInfo>& sessions);  // Win32 error, 0 on success
};
// Replaces the table (null restores the real one); returns the previous table.
const SessionSystem* setSessionSystemForTesting(const SessionSystem* system);

}  // namespace Kestro
