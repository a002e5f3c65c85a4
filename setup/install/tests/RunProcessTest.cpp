// Running programs and waiting for them, in this session and as the user of
// a session; process lookup and the runtime installers.
#include "setup/install/ProcessLookup.h"
#include "setup/install/RunProcess.h"
#include "setup/install/tests/StandinFixture.h"

#include <tlhelp32.h>

using namespace Kestro;

// Checks starting programs, waiting for them, finding and ending them by name, and the folder
// helpers around that. Most tests place a copy of a recorder program in a scratch folder, steer it
// through KESTRO_STANDIN_ environment variables that the started process inherits, and compare
// what runs() reads back from its log. The variables therefore have to be set before the program
// starts. The session tests replace the session list through SessionSeam, which takes its entries
// and its error from two globals.
class RunProcessTest : public StandinTest { };

TEST_F(RunProcessTest, StartsWaitsAndPassesTheShowCommandFolderAndEnvironment)
{
    std::wstring program = recorderAt(folder_ + L"\\bin\\rec.exe");
    SetEnvironmentVariableW(L"KESTRO_STANDIN_EXIT", L"3010");
    SetEnvironmentVariableW(L"Q5Client.3DEB7456519697EC", L"7");
    std::wstring command = quotedCommandLine(program, L"/stop");
    DWORD exitCode = 0;
    EXPECT_EQ(runProcess(command.c_str(), folder_.c_str(), SW_HIDE, RunWaitForExit, INFINITE, &exitCode), 0u);
    EXPECT_EQ(exitCode, 3010u);
    // Can be cleared before the record is read, because the program has already ended and noted
    // its own copy of the environment.
    SetEnvironmentVariableW(L"Q5Client.3DEB7456519697EC", nullptr);

    auto recorded = runs();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].commandLine, L"\"" + program + L"\" /stop");
    EXPECT_EQ(recorded[0].showCommand, SW_HIDE);
    EXPECT_EQ(recorded[0].currentFolder, folder_);
    EXPECT_EQ(recorded[0].environment[L"Q5Client.3DEB7456519697EC"], L"7");
}

namespace {

// Counts processes of the whole system by file name, ignoring case, so a test needs an executable
// name that nothing else uses.
size_t runningCopies(const wchar_t* exeName)
{
    size_t count = 0;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry = {};
    // Process32FirstW fails unless the structure's size is filled in first.
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        if (_wcsicmp(entry.szExeFile, exeName) == 0) ++count;
    CloseHandle(snapshot);
    return count;
}

}  // namespace

// Each start leaves its copy running, so the count grows from 2 to 3 and proves both that the
// program started and that the call came back without waiting for its end. The loop at the end
// ends the copies, which would otherwise sleep on for up to a minute.
TEST_F(RunProcessTest, WaitModesAndTimeOuts)
{
    // Copies that run for a long time: a call that returns while they still
    // run did not wait for their end.
    std::wstring command = quotedCommandLine(recorderAt(folder_ + L"\\kestro-waiter.exe"), L"");
    SetEnvironmentVariableW(L"KESTRO_STANDIN_SLEEP", L"60000");

    DWORD exitCode = 0;
    // Running into the time-out is not an error: the call returns 0 and the exit code says that
    // the program is still active.
    EXPECT_EQ(runProcess(command.c_str(), nullptr, SW_SHOWNORMAL, RunWaitForExit, 0, &exitCode), 0u);
    EXPECT_EQ(exitCode, static_cast<DWORD>(STILL_ACTIVE));  // still running after a time-out of 0
    EXPECT_EQ(runProcess(command.c_str(), nullptr, SW_SHOWNORMAL, RunNoWait, INFINITE, nullptr), 0u);
    EXPECT_EQ(runningCopies(L"kestro-waiter.exe"), 2u);

    // Input idle: the stand-in shows a window and waits in its message loop.
    SetEnvironmentVariableW(L"KESTRO_STANDIN_WINDOW", L"1");
    // With an endless time-out this returns only because the window's message loop becomes idle;
    // the copy itself runs on.
    EXPECT_EQ(runProcess(command.c_str(), nullptr, SW_SHOWNORMAL, RunWaitForInputIdle, INFINITE, nullptr), 0u);
    EXPECT_EQ(runningCopies(L"kestro-waiter.exe"), 3u);

    while (runningCopies(L"kestro-waiter.exe") > 0) ASSERT_EQ(terminateProcessByName(L"kestro-waiter.exe", 10000), 0u);
}

TEST_F(RunProcessTest, FailuresAreReportedNotCut)
{
    // The Windows error of the failed start is handed back as the result.
    EXPECT_EQ(runProcess((L"\"" + folder_ + L"\\missing.exe\"").c_str(), nullptr, SW_HIDE, 0, INFINITE, nullptr),
        static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    std::wstring program = recorderAt(folder_ + L"\\rec.exe");
    // Beyond the 32767 characters that CreateProcess takes. The call must fail rather than start
    // the program with a shortened command line, and the single record below shows that it started
    // nothing.
    std::wstring tooLong = quotedCommandLine(program, std::wstring(40000, L'a'));
    EXPECT_EQ(runProcess(tooLong.c_str(), nullptr, SW_HIDE, 0, INFINITE, nullptr),
        static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
    // 1500 characters: well within what Windows takes, passed whole.
    std::wstring longArguments(1500, L'b');
    EXPECT_EQ(
        runProcess(quotedCommandLine(program, longArguments).c_str(), nullptr, SW_HIDE, 0, INFINITE, nullptr), 0u);
    auto recorded = runs();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(standin::argumentsOf(recorded[0].commandLine), longArguments);
}

// Given an unquoted path with a space, CreateProcess first tries the part before the space, here
// "Program.exe" next to "Program Files". A decoy of that name stands ready, and the quotes have to
// keep it from being started.
TEST_F(RunProcessTest, QuotedProgramPathsCannotStartAShorterName)
{
    std::wstring program = recorderAt(folder_ + L"\\Program Files\\Varlo\\rec.exe");
    recorderAt(folder_ + L"\\Program.exe");
    SetEnvironmentVariableW(L"KESTRO_STANDIN_LOG_PROGRAM", (folder_ + L"\\decoy.log").c_str());

    EXPECT_EQ(quotedCommandLine(L"C:\\a b\\c.exe", L""), L"\"C:\\a b\\c.exe\"");
    EXPECT_EQ(quotedCommandLine(L"C:\\a\\c.exe", L"/x"), L"\"C:\\a\\c.exe\" /x");
    // A quote inside the path would end the quoted part early, so the result is an empty command
    // line; an empty program gives the same.
    EXPECT_EQ(quotedCommandLine(L"C:\\a\"b.exe", L""), L"");
    EXPECT_EQ(quotedCommandLine(L"", L"/x"), L"");

    EXPECT_EQ(
        runProcess(quotedCommandLine(program, L"--stop-all").c_str(), nullptr, SW_HIDE, 0, INFINITE, nullptr), 0u);
    // One run in the fixture's log and nothing in decoy.log: the program with the full path was
    // the one that ran.
    EXPECT_EQ(runs().size(), 1u);
    EXPECT_TRUE(standin::readLog(folder_ + L"\\decoy.log").empty());
    SetEnvironmentVariableW(L"KESTRO_STANDIN_LOG_PROGRAM", nullptr);
}

namespace {

// What fakeSessions reports. Tests set both globals while a SessionSeam lives, and its destructor
// empties them again.
std::vector<SessionInfo> g_sessions;
DWORD g_enumerateError = 0;

// Hands over the list even when it returns an error, so a caller has to look at the result first.
DWORD fakeSessions(std::vector<SessionInfo>& sessions)
{
    sessions = g_sessions;
    return g_enumerateError;
}

const SessionSystem kFakeSessions = {fakeSessions};

// Puts the fake session list in place for one scope. The destructor also runs when a failed ASSERT
// leaves the test early, so neither the fake nor its data reaches the next test.
class SessionSeam {
public:
    SessionSeam() { setSessionSystemForTesting(&kFakeSessions); }
    ~SessionSeam()
    {
        setSessionSystemForTesting(nullptr);
        g_sessions.clear();
        g_enumerateError = 0;
    }
};

DWORD ownSession()
{
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    return session;
}

}  // namespace

TEST_F(RunProcessTest, RunsAsTheUserOfTheCallersOwnSessionLikeRunProcess)
{
    std::wstring program = recorderAt(folder_ + L"\\rec.exe");
    SetEnvironmentVariableW(L"KESTRO_STANDIN_EXIT", L"5");
    RunAsUserRequest request;
    request.commandLine = quotedCommandLine(program, L"--run-from-sentra-package");
    request.sessionId = ownSession();
    request.showCommand = SW_HIDE;
    request.waitMode = RunWaitForExit;
    DWORD exitCode = 0;
    // The request only points to the local variable, which has to live until the call returns.
    request.exitCode = &exitCode;
    EXPECT_EQ(runProcessAsLoggedOnUser(request), 0u);
    EXPECT_EQ(exitCode, 5u);
    auto recorded = runs();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].showCommand, SW_HIDE);

    // Another session without its winlogon.exe (Wine has none at all).
    request.sessionId = ownSession() + 77;
    // Both ways of looking for the session's user end in the same error, and the count of one run
    // afterwards shows that nothing was started in the caller's session instead.
    request.useWinlogon = true;
    EXPECT_EQ(runProcessAsLoggedOnUser(request), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    request.useWinlogon = false;
    EXPECT_EQ(runProcessAsLoggedOnUser(request), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(runs().size(), 1u);
}

TEST_F(RunProcessTest, RunsInEveryActiveSession)
{
    SessionSeam seam;
    std::wstring command = quotedCommandLine(recorderAt(folder_ + L"\\rec.exe"), L"/x");

    // Wine enumerates no sessions; the seam reports the caller's own session
    // as active and another one as disconnected.
    g_sessions = {{ownSession() + 5, 4 /* WTSDisconnected */}, {ownSession(), 0 /* WTSActive */}};
    // The disconnected session comes first and is passed over. Had it been tried, the missing
    // session would have made the call fail as it does in the next step.
    EXPECT_EQ(runInActiveSessions(command.c_str(), nullptr, SW_HIDE, RunWaitForExit, false), 0u);
    EXPECT_EQ(runs().size(), 1u);

    // The first failure ends the walk: the later active session gets nothing.
    g_sessions = {{ownSession() + 9, 0}, {ownSession(), 0}};
    // Both entries are active now. The first has no user to run as, so its error is returned, and
    // the count stays at 1 although the caller's own session would have worked.
    EXPECT_EQ(runInActiveSessions(command.c_str(), nullptr, SW_HIDE, RunWaitForExit, true),
        static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(runs().size(), 1u);

    // The list still holds sessions, so the failure returned here comes from the enumeration
    // itself.
    g_enumerateError = ERROR_ACCESS_DENIED;
    EXPECT_EQ(runInActiveSessions(command.c_str(), nullptr, SW_HIDE, RunWaitForExit, false),
        static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST_F(RunProcessTest, FindsAndEndsProcessesByExecutableName)
{
    std::wstring program = recorderAt(folder_ + L"\\kestro-lookup.exe");
    // Long enough for the copy to be alive during all the lookups; the test ends it itself.
    SetEnvironmentVariableW(L"KESTRO_STANDIN_SLEEP", L"20000");
    ASSERT_EQ(runProcess(quotedCommandLine(program, L"").c_str(), nullptr, SW_HIDE, RunNoWait, 0, nullptr), 0u);

    DWORD id = 0;
    // The name is given in capitals to show that case does not matter.
    EXPECT_TRUE(findProcessByName(L"KESTRO-LOOKUP.EXE", &id));
    EXPECT_NE(id, 0u);
    EXPECT_FALSE(findProcessByName(program.c_str(), nullptr));  // names only, not paths
    DWORD session = 0;
    ProcessIdToSessionId(id, &session);
    EXPECT_TRUE(findProcessInSession(session, L"kestro-lookup.exe", nullptr));
    // The process exists, but not in the neighbouring session, so the session has to be part of
    // the match.
    EXPECT_FALSE(findProcessInSession(session + 1, L"kestro-lookup.exe", nullptr));

    // The lookup right after this finds nothing, so the call must not return before the process
    // has gone.
    EXPECT_EQ(terminateProcessByName(L"kestro-lookup.exe", 10000), 0u);
    EXPECT_FALSE(findProcessByName(L"kestro-lookup.exe", nullptr));
    EXPECT_EQ(terminateProcessByName(L"kestro-lookup.exe", 10000), 0u);  // none running
}

TEST_F(RunProcessTest, RunsTheRuntimeInstallersInTheirCommandLineStyles)
{
    // Ends in a backslash, which is why one is added to the recorded folder in the comparison
    // below.
    const std::wstring installDir = folder_ + L"\\Install Dir\\";
    std::wstring x64 = recorderAt(installDir + L"vcredist_x64.exe");
    std::wstring x86 = recorderAt(installDir + L"vcredist_x86.exe");
    SetEnvironmentVariableW(L"KESTRO_STANDIN_EXIT", L"1638");

    DWORD exitCode = 0;
    // True means that the installer was started and waited for, not that it succeeded: the exit
    // code 1638 comes back separately, and the second installer returns true with it as well.
    EXPECT_TRUE(runVcredistQuiet(installDir.c_str(), L"vcredist_x64.exe", SW_HIDE, &exitCode));
    EXPECT_EQ(exitCode, 1638u);

    wchar_t before[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, before);
    EXPECT_TRUE(runVcredistV80(installDir.c_str(), L"vcredist_x86.exe", SW_HIDE));
    wchar_t after[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, after);
    // The second installer uses a work folder in between, and the caller's current directory must
    // be the same again afterwards.
    EXPECT_STREQ(before, after);

    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // GetTempPathW returns a path that ends in a backslash, so the name can follow directly.
    std::wstring work = std::wstring(temp) + L"qen_temp_vcredist";
    EXPECT_EQ(GetFileAttributesW(work.c_str()), INVALID_FILE_ATTRIBUTES);  // removed afterwards

    auto recorded = runs();
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0].commandLine, L"\"" + x64 + L"\" /quiet /norestart");
    // The older style passes the work folder as /T: and a whole msiexec command as /c:, each in
    // quotes of its own.
    EXPECT_EQ(recorded[1].commandLine,
        L"\"" + x86 + L"\" /q:a /T:\"" + work + L"\" /c:\"msiexec /i vcredist.msi /qn /norestart\"");
    EXPECT_EQ(recorded[1].currentFolder + L"\\", installDir);

    // A program that is not there gives false, and null is accepted for an exit code that is not
    // wanted.
    EXPECT_FALSE(runVcredistQuiet(installDir.c_str(), L"missing.exe", SW_HIDE, nullptr));
}

// The inner block ends the object's life, so the checks after it see what the destructor did.
// Windows does not remove a folder that is a process's current directory, so the old directory has
// to be restored before the removal.
TEST(TempWorkFolder, IsCurrentWhileItLivesAndRemovedAfter)
{
    wchar_t before[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, before);
    std::wstring path;
    {
        TempWorkFolder work(L"kestro_work_test");
        path = work.path();
        wchar_t current[MAX_PATH];
        GetCurrentDirectoryW(MAX_PATH, current);
        EXPECT_EQ(std::wstring(current), path);
        // Makes the folder non-empty: removing it has to include what was put inside.
        CreateDirectoryW((path + L"\\inner").c_str(), nullptr);
    }
    EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
    wchar_t after[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, after);
    EXPECT_STREQ(before, after);
}

TEST(ModuleFolder, IsTheProgramFolderWithoutFinalBackslash)
{
    wchar_t buffer[MAX_PATH];
    ASSERT_EQ(moduleFolder(buffer, MAX_PATH), 0u);
    EXPECT_EQ(std::wstring(buffer), testkit::binDir());
    wchar_t small[8];
    // Eight characters cannot hold the path, and the call reports that instead of returning a cut
    // one.
    EXPECT_EQ(moduleFolder(small, 8), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

    // Only the scratch folder exists so far, so one call has to create a, b and c. A second call
    // reports that the folder is already there.
    std::wstring folder = testkit::makeScratchDir(L"create-directory") + L"\\a\\b\\c";
    EXPECT_EQ(createDirectory(folder.c_str()), 0);
    EXPECT_EQ(createDirectory(folder.c_str()), ERROR_ALREADY_EXISTS);
}
