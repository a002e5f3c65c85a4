// The product's program tables, the stop argument chosen by the installed
// build, and how programs are started and stopped.
#include "setup/install/ProgramInstruction.h"
#include "setup/install/tests/FamilyValues.h"

#include "Kestro/product/BroadcastMessage.h"
#include "setup/install/RunProcess.h"
#include "setup/install/tests/StandinFixture.h"

#include <set>

using namespace Kestro;

namespace {

// Checks which programs a product has, which stop argument an installed build gets, and how
// programs are started and stopped. The table tests compare maps directly. The run tests put
// recorder programs in a scratch folder, swap in a session source that reports just the caller's
// session, call the code and read back through runs() what the recorders noted. Posted broadcasts
// land in the global g_broadcasts, which the stop test empties before use. The swapped hooks are
// put back before the records are checked, so a failed check cannot leave them in place for later
// tests.
std::set<std::wstring> keys(const ProgramMap& map)
{
    std::set<std::wstring> result;
    for (const auto& entry : map) result.insert(entry.first.str());
    return result;
}

// Wine enumerates no sessions; the caller's own session stands in for the
// active user's.
DWORD ownSessionOnly(std::vector<SessionInfo>& sessions)
{
    DWORD id = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &id);
    // The 0 is the state WTSActive, so a walk over the active sessions takes this entry.
    sessions = {{id, 0}};
    return 0;
}
const SessionSystem kOwnSession = {ownSessionOnly};

struct Broadcast {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// Filled by capturePost in call order; a test that reads it has to clear it first.
std::vector<Broadcast> g_broadcasts;
BOOL WINAPI capturePost(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Posts to a single window are dropped from the record. Nothing is passed on to Windows, yet
    // the caller is told that the post succeeded.
    if (window == HWND_BROADCAST) g_broadcasts.push_back({message, wParam, lParam});
    return TRUE;
}

}  // namespace

TEST(ProgramInstruction, ProgramTablesDependOnTheProduct)
{
    const std::set<std::wstring> common = {L"Q5Client", L"Q5ConfTool", L"Q5RemoteSetup", L"Q5ProblemReporter",
        L"Q5DumpFileUploader", L"service\\Q5HDPservice", L"service\\mDNSResponder"};
    const std::set<std::wstring> playAndReid
        = {L"Q5PlayService", L"extern\\Trailmark\\Trailmark_beClient", L"extern\\Trailmark\\reid_becSub"};
    // The common programs belong to each product here; the two flags say which extra ones are
    // expected on top. Product 52 has both extras, 23 and 0 have neither.
    struct Case {
        int32_t productId;
        bool hasPlayAndReid;
        bool hasPocketview;
    };
    for (const Case& test : {Case {52, true, true}, Case {41, true, false}, Case {42, true, false},
             Case {47, true, false}, Case {1012, true, false}, Case {23, false, false}, Case {0, false, false}}) {
        // Names the product in a failure message, as the checks are the same for each round.
        SCOPED_TRACE(test.productId);
        ProgramInstructionQen instruction(test.productId);
        ProgramMap client;
        instruction.clientPrograms(client);
        std::set<std::wstring> expected = common;
        if (test.hasPlayAndReid) expected.insert(playAndReid.begin(), playAndReid.end());
        if (test.hasPocketview) expected.insert(L"Q5Pocketview");
        EXPECT_EQ(keys(client), expected);
        // The key set compared above already holds this name, so this looks at its value alone.
        EXPECT_EQ(client[Q5String(L"service\\Q5HDPservice")], Q5String(L"Q5Client.Service.HDPlayer"));
        EXPECT_EQ(instruction.programTypes(), 4096u);
        EXPECT_EQ(instruction.programKind(), 7);
        EXPECT_EQ(instruction.componentBit(), 0x10000);
    }
    ProgramMap server;
    ProgramInstructionQen(52).serverPrograms(server);
    // Compares whole maps, names and values, so an additional server program would fail here too.
    EXPECT_EQ(server,
        (ProgramMap {{L"AdministrationService", L"Q5Client.Service.Administration"},
            {L"MonitoringService", L"Q5Client.Service.Monitoring"},
            {L"StreamingService", L"Q5Client.Service.Streaming"}}));

    // Setting a name twice keeps one entry with the later value.
    ProgramMap map;
    programMapSet(map, L"Q5Client", L"old");
    programMapSet(map, L"Q5Client", L"new");
    EXPECT_EQ(map, (ProgramMap {{L"Q5Client", L"new"}}));
}

// The builds are ordered as text, not as numbers, with --stop-all starting at "61001". So "610009"
// still gets /stop, because its fifth character 0 sorts before 1, although the number is larger.
// In the same way "9" gets --stop-all, and an empty build sorts first and gets /stop.
TEST(ProgramInstruction, StopArgumentFollowsTheInstalledBuild)
{
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"61000", L"/stop"},
        {L"61001", L"--stop-all"},
        {L"61002", L"--stop-all"},
        {L"6100", L"/stop"},
        {L"610012", L"--stop-all"},
        {L"610009", L"/stop"},
        {L"", L"/stop"},
        {L"68052", L"--stop-all"},
        {L"9", L"--stop-all"},
    };
    for (const auto& [build, argument] : cases)
        EXPECT_STREQ(ProgramInstructionQen::clientStopArgument(build), argument) << build;
}

TEST(ProgramInstruction, FoldersFollowTheInstallFolder)
{
    ProgramInstructionQen instruction(52);
    // Without an install folder both are empty rather than a bare "\\Client" or "\\Server";
    // stopPrograms is tested below in that state.
    EXPECT_TRUE(instruction.clientFolder().isEmpty());
    EXPECT_TRUE(instruction.serverFolder().isEmpty());
    instruction.setInstallFolder(L"C:\\Varlo");
    EXPECT_EQ(instruction.clientFolder(), Q5String(L"C:\\Varlo\\Client"));
    EXPECT_EQ(instruction.serverFolder(), Q5String(L"C:\\Varlo\\Server"));
}

// Adds nothing to StandinTest but a suite name of its own for the tests that start programs.
class ProgramInstructionRunTest : public StandinTest { };

TEST_F(ProgramInstructionRunTest, ProgramsRunQuotedInTheirFolderAndMissingOnesCountAsDone)
{
    // The space in the path makes the quoting checked below matter.
    const std::wstring folder = folder_ + L"\\Program Files\\Varlo\\Client";
    recorderAt(folder + L"\\Q5Client.exe");
    const SessionSystem* previous = setSessionSystemForTesting(&kOwnSession);

    EXPECT_TRUE(ProgramInstructionQen::runProgram(folder, L"Q5Client.exe", L"/stop", false, true, false));
    EXPECT_TRUE(ProgramInstructionQen::runProgram(folder, L"Q5Client.exe", L"--stop-all", false, true, true));
    EXPECT_TRUE(ProgramInstructionQen::runProgram(folder, L"Q5Client.exe", L"", true, true, false));
    // Nothing was placed under this name: the call still returns true and leaves no record, hence
    // three records from four calls.
    EXPECT_TRUE(ProgramInstructionQen::runProgram(folder, L"Absent.exe", L"stop", false, true, false));
    setSessionSystemForTesting(previous);

    const auto recorded = runs();
    ASSERT_EQ(recorded.size(), 3u);
    const std::wstring program = L"\"" + folder + L"\\Q5Client.exe\"";
    // The argument gets quotes of its own. An empty one adds nothing, not even a pair of quotes or
    // a space, as the third record shows.
    EXPECT_EQ(recorded[0].commandLine, program + L" \"/stop\"");
    EXPECT_EQ(recorded[0].currentFolder, folder);
    EXPECT_EQ(recorded[0].showCommand, SW_HIDE);
    EXPECT_EQ(recorded[1].commandLine, program + L" \"--stop-all\"");
    EXPECT_EQ(recorded[2].commandLine, program);
    EXPECT_EQ(recorded[2].showCommand, SW_SHOW);
}

TEST_F(ProgramInstructionRunTest, StopProgramsBroadcastsThenStopsClientAndConfigurationTool)
{
    const std::wstring install = folder_ + L"\\Varlo Install";
    recorderAt(install + L"\\Client\\Q5Client.exe");
    recorderAt(install + L"\\Client\\Q5ConfTool.exe");
    const SessionSystem* previous = setSessionSystemForTesting(&kOwnSession);
    AppEnv::PostMessageFn previousPost = AppEnv::setPostMessageForTesting(capturePost);
    g_broadcasts.clear();

    ProgramInstructionQen instruction(52);
    // The build in parentheses selects the client's stop argument: 61000 gives /stop, and 68052
    // further down gives --stop-all.
    writeFamilyValue(L"VarloVersion", L"QEN_6.1.0(61000)");
    instruction.stopPrograms();  // no install folder: only the broadcast
    EXPECT_TRUE(runs().empty());
    instruction.setInstallFolder(install);
    instruction.stopPrograms();
    writeFamilyValue(L"VarloVersion", L"QEN_6.8.0(68052)");
    instruction.stopPrograms();
    writeFamilyValue(L"VarloVersion", nullptr);

    AppEnv::setPostMessageForTesting(previousPost);
    setSessionSystemForTesting(previous);

    // One broadcast for each of the three calls, the one without a folder included. The message
    // number is only required not to be 0; wParam carries the product id and lParam the same 7
    // that programKind() returns.
    ASSERT_EQ(g_broadcasts.size(), 3u);
    EXPECT_NE(g_broadcasts[0].message, 0u);
    EXPECT_EQ(g_broadcasts[0].wParam, 52u);
    EXPECT_EQ(g_broadcasts[0].lParam, 7);
    std::vector<std::wstring> arguments;
    for (const auto& run : runs()) arguments.push_back(standin::argumentsOf(run.commandLine));
    // Two runs for each call that had a folder. The first argument of each pair follows the build,
    // while the second is "stop" for both builds.
    EXPECT_EQ(arguments, (std::vector<std::wstring> {L"\"/stop\"", L"\"stop\"", L"\"--stop-all\"", L"\"stop\""}));
}
