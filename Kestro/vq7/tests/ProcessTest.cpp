// Starting programs through process_launcher, seen by the recording stand-in.
#include "Kestro/vq7/process/Process.h"
#include "Kestro/vq7/process/Trace.h"
#include "tests/standins/StandinLog.h"
#include "tests/testkit/WaitMargins.h"
#include "tests/testkit/testkit.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

using namespace Kestro::vq7;

namespace {

// Starts copies of a recorder program through the launcher and compares what the recorder logged
// with what the caller asked for. The fixture passes the log path, and some tests an exit code,
// through this process's environment, which the child inherits. A run has to be over before its
// log is read, so the tests that look for a run wait for the child. The environment, the trace
// sink and the wcout buffer are shared by the whole process, so whatever a test changes there has
// to be put back.
class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = testkit::makeScratchDir(L"process-" + std::to_wstring(counter_++));
        log_ = folder_ + L"\\rec.log";
        // The tests compare the exact number of runs, so a log left from before would spoil the
        // count.
        DeleteFileW(log_.c_str());
        SetEnvironmentVariableW(L"KESTRO_STANDIN_LOG", log_.c_str());
        // A null value removes the variable; an exit code left behind would otherwise reach the
        // next recorder.
        SetEnvironmentVariableW(L"KESTRO_STANDIN_EXIT", nullptr);
    }
    void TearDown() override
    {
        SetEnvironmentVariableW(L"KESTRO_STANDIN_LOG", nullptr);
        SetEnvironmentVariableW(L"KESTRO_STANDIN_EXIT", nullptr);
    }

    // A copy of the recorder at folder\relative.
    std::wstring recorderAt(const std::wstring& relative)
    {
        std::wstring path = folder_ + L"\\" + relative;
        // Cuts at the last backslash: "Program Files\rec.exe" gives the parent folder_\Program
        // Files. CreateDirectoryW makes one level, so relative may name one new folder at most. If
        // the parent exists the call fails, which does no harm here.
        std::wstring parent = path.substr(0, path.find_last_of(L'\\'));
        CreateDirectoryW(parent.c_str(), nullptr);
        // FALSE lets the copy replace an existing file. EXPECT is used because ASSERT cannot
        // return from a function that has a result.
        EXPECT_TRUE(CopyFileW(testkit::programPath(L"standin_recorder.exe").c_str(), path.c_str(), FALSE));
        return path;
    }

    std::vector<standin::Run> runs() const { return standin::readLog(log_); }

    std::wstring folder_;
    std::wstring log_;
    // Static because GoogleTest builds a new fixture object for each test; a plain member would
    // give them all the same folder.
    static int counter_;
};
int ProcessTest::counter_ = 0;

}  // namespace

TEST_F(ProcessTest, StartsWaitsAndReadsTheExitCodeWithTheCallersEnvironment)
{
    std::wstring program = recorderAt(L"rec.exe");
    SetEnvironmentVariableW(L"KESTRO_STANDIN_EXIT", L"0xC0000135");
    SetEnvironmentVariableW(L"Q5Client.E2617D652788A473", L"52");

    process_launcher launcher;
    int32_t exitCode = 0;
    ASSERT_TRUE(create_process(launcher, tstring(program), tstring(L"/stop --now"), true, true, 0, &exitCode));
    // The exit code arrives as a signed number: 0xC0000135 is above 0x7FFFFFFF and reads as
    // -1073741515, so it is cast back before comparing.
    EXPECT_EQ(static_cast<uint32_t>(exitCode), 0xC0000135u);
    EXPECT_NE(launcher.process_id, 0u);
    EXPECT_EQ(launcher.last_error, 0u);
    EXPECT_EQ(launcher.process_info.hProcess, nullptr);  // closed
    EXPECT_EQ(launcher.startup_info.cb, sizeof(STARTUPINFOW));

    auto recorded = runs();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].commandLine, L"\"" + program + L"\" /stop --now");
    EXPECT_EQ(recorded[0].environment[L"Q5Client.E2617D652788A473"], L"52");
    // TearDown does not know this variable, so the test removes it itself.
    SetEnvironmentVariableW(L"Q5Client.E2617D652788A473", nullptr);
}

TEST_F(ProcessTest, BuildsTheCommandLineFromTrimmedTexts)
{
    std::wstring plain = recorderAt(L"rec.exe");
    std::wstring blank = recorderAt(L"Program Files\\rec.exe");
    // What an unquoted "...\Program Files\rec.exe" would start first.
    std::wstring decoy = recorderAt(L"Program.exe");
    // Gives the decoy a log of its own, which must still be empty at the end; rec.log alone would
    // not tell the programs apart.
    SetEnvironmentVariableW(L"KESTRO_STANDIN_LOG_PROGRAM", (folder_ + L"\\decoy.log").c_str());

    struct Case {
        std::wstring path;
        std::wstring arguments;
        std::wstring commandLine;
    };
    // The unquoted results hold only while the scratch folder's own path has no blank in it.
    // Quotes appear as soon as there are arguments or the path contains a blank.
    const Case cases[] = {
        {L"  " + plain + L"  ", L"", plain},                   // trimmed, unquoted, no arguments
        {plain, L"   ", plain},                                // blank arguments count as empty
        {L"\t" + plain, L" a b ", L"\"" + plain + L"\" a b"},  // quoted path, one blank, the arguments
        {blank, L"", L"\"" + blank + L"\""},                   // a path with a blank is quoted even alone
        {blank, L"x", L"\"" + blank + L"\" x"},
    };
    for (const Case& c : cases) {
        process_launcher launcher;
        // Each run is waited for before the next begins, so the log order matches the case order
        // and the two can be compared by index.
        ASSERT_TRUE(create_process(launcher, tstring(c.path), tstring(c.arguments), true, true, 0, nullptr));
    }
    auto recorded = runs();
    ASSERT_EQ(recorded.size(), std::size(cases));
    for (size_t i = 0; i < recorded.size(); ++i) EXPECT_EQ(recorded[i].commandLine, cases[i].commandLine);
    EXPECT_TRUE(standin::readLog(folder_ + L"\\decoy.log").empty());
    SetEnvironmentVariableW(L"KESTRO_STANDIN_LOG_PROGRAM", nullptr);
}

TEST_F(ProcessTest, FailuresKeepTheErrorAndTraceIt)
{
    std::wstringstream output;
    // Output goes to a local buffer until the last line of the test. EXPECT is used throughout,
    // because a failed ASSERT would return early and leave wcout pointing at a destroyed buffer.
    std::wstreambuf* previous = std::wcout.rdbuf(output.rdbuf());
    trace_sink& sink = trace_sink::get();
    sink.console_output = true;
    sink.standard_stream = true;

    process_launcher quiet;
    // A marker that shows the exit code is left alone when no program started.
    int32_t exitCode = 77;
    EXPECT_FALSE(create_process(quiet, tstring(folder_ + L"\\missing.exe"), tstring(L""), true, true, 0, &exitCode));
    EXPECT_EQ(quiet.last_error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(quiet.process_id, 0u);
    EXPECT_EQ(exitCode, 77);
    EXPECT_FALSE(quiet.last_error_text().empty());
    EXPECT_EQ(output.str(), L"");  // threshold -1: no line

    sink.threshold = 2;
    process_launcher traced;
    EXPECT_FALSE(create_process(traced, tstring(folder_ + L"\\missing.exe"), tstring(L""), false, true, 0, nullptr));
    // The system's message is taken from the launcher, so no wording is fixed here. Comparing the
    // whole output also shows that the earlier, quiet failure wrote nothing.
    EXPECT_EQ(output.str(),
        L"vq7.create_process \"" + folder_ + L"\\missing.exe\": failed&last_err=" + traced.last_error_text().str()
            + L"\n");

    // An empty path touches nothing.
    process_launcher untouched;
    // The marker must survive: a path that is blank after trimming is turned down before
    // last_error is reset, so the caller sees false with an old error.
    untouched.last_error = 5;
    EXPECT_FALSE(create_process(untouched, tstring(L"   "), tstring(L"x"), false, true, 0, nullptr));
    EXPECT_EQ(untouched.last_error, 5u);

    // Longer than Windows accepts: refused whole instead of cut.
    process_launcher tooLong;
    // The 40,000 characters of arguments exceed the 32,767 that CreateProcessW takes for a command
    // line.
    EXPECT_FALSE(create_process(
        tooLong, tstring(recorderAt(L"rec.exe")), tstring(std::wstring(40000, L'a')), false, true, 0, nullptr));
    EXPECT_EQ(tooLong.last_error, static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
    EXPECT_TRUE(runs().empty());

    sink.threshold = -1;
    sink.console_output = false;
    sink.standard_stream = false;
    std::wcout.rdbuf(previous);
}

TEST_F(ProcessTest, KeepsHandlesForItsOwnerWhenAsked)
{
    process_launcher launcher;
    // With both flags false the call returns while the program may still be running, and the open
    // handles pass to the caller.
    ASSERT_TRUE(create_process(launcher, tstring(recorderAt(L"rec.exe")), tstring(L""), false, false, 0, nullptr));
    ASSERT_NE(launcher.process_info.hProcess, nullptr);
    const testkit::Deadline deadline("recorder ended", 10000);
    const DWORD waited = WaitForSingleObject(launcher.process_info.hProcess, 10000);
    EXPECT_EQ(waited, WAIT_OBJECT_0);
    if (waited == WAIT_OBJECT_0) deadline.met();
    launcher.close_handles();
    // Both handles must read null after closing; a stale value might be closed twice or name
    // another object by then.
    EXPECT_EQ(launcher.process_info.hProcess, nullptr);
    EXPECT_EQ(launcher.process_info.hThread, nullptr);
    launcher.close_handles();  // a second call does nothing
}

TEST_F(ProcessTest, StartsAsTheShellUser)
{
    std::wstring program = recorderAt(L"rec.exe");
    process_launcher launcher;
    const bool started = create_process_as_shell_user(
        launcher, tstring(program), tstring(L"--run"), true, true, NORMAL_PRIORITY_CLASS, nullptr);
    // A session without a shell window has no shell user to start as. The call then returns false
    // with last_error 0, so false does not imply an error code.
    if (GetShellWindow()) {
        // Under Wine the shell runs at the caller's level: the plain route.
        EXPECT_TRUE(started);
        auto recorded = runs();
        ASSERT_EQ(recorded.size(), 1u);
        EXPECT_EQ(recorded[0].commandLine, L"\"" + program + L"\" --run");
    } else {
        EXPECT_FALSE(started);
        EXPECT_EQ(launcher.last_error, 0u);
    }
}

TEST(IntegrityLevel, ReadsTheLabelOrTheDefault)
{
    EXPECT_EQ(win32::process_integrity_level(GetCurrentProcessId(), nullptr), static_cast<int32_t>(E_INVALIDARG));
    DWORD level = 0;
    EXPECT_EQ(win32::process_integrity_level(GetCurrentProcessId(), &level), 0);
    // A lower bound, because an elevated run has a higher level than medium.
    EXPECT_GE(level, static_cast<DWORD>(SECURITY_MANDATORY_MEDIUM_RID));
    level = 0;
    // A process that cannot be opened still counts as success and is reported as high. The level
    // is set to 0 first, to show that the default is really written.
    EXPECT_EQ(win32::process_integrity_level(0xFFFFFFF0, &level), 0);  // cannot be opened
    EXPECT_EQ(level, static_cast<DWORD>(SECURITY_MANDATORY_HIGH_RID));
}
