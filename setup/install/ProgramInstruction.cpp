/*
 * Names the programs that belong to a product and stops them ahead of an installation. The two map
 * functions pair a path below the Server or Client folder with an id, and PackageInstaller makes
 * firewall rules from the pairs. stopPrograms broadcasts a shutdown, asks the client programs to
 * stop by running their own executables with a stop argument, and ends by force what outlives its
 * waiting time. The paths start from the install folder, which must be set before stopPrograms if
 * more than the broadcast is to happen.
 */
#include "setup/install/ProgramInstruction.h"

#include "Kestro/product/BroadcastMessage.h"
#include "Kestro/product/FamilyRecords.h"
#include "Kestro/product/OemProduct.h"
#include "Kestro/product/ProductFamily.h"
#include "setup/install/ProcessLookup.h"
#include "setup/install/RunProcess.h"

#include <windows.h>

#include <algorithm>

namespace Kestro {

namespace {

// Builds from this one on understand "--stop-all".
constexpr wchar_t kStopAllBuild[] = L"61001";

// Decides which products get the extra client programs in clientPrograms; a product id left out
// here gets no firewall rules for them.
bool hasPlayAndReidPrograms(int32_t productId)
{
    return productId == 41 || productId == 42 || productId == 47 || productId == 52 || productId == 1012;
}

// Waits while a program of that name runs (polls every 250 ms, at most
// `polls` times) and ends it when it outlives that.
void waitForProgramEnd(const wchar_t* exeName, int polls)
{
    int count = 0;
    while (findProcessByName(exeName, nullptr)) {
        // With polls at 5 the program is found and waited for five times, 1.25 seconds in all, and
        // ended when found a sixth time. Only the first process of that name is ended, and the
        // function then returns without looking again.
        if (count++ >= polls) {
            terminateProcessByName(exeName, 1000);
            return;
        }
        Sleep(250);
    }
}

}  // namespace

// Assigning through the index means that a path set twice keeps the later id.
void programMapSet(ProgramMap& map, const Q5String& relativePath, const Q5String& programId)
{
    map[relativePath] = programId;
}

ProgramInstruction::~ProgramInstruction() = default;

ProgramInstructionQen::ProgramInstructionQen(int32_t productId)
    : m_componentBit(Family::kDesktopClientComponent), m_productId(productId), m_programKind(OemProduct::kDesktopClient)
{
}

// The keys have no ".exe": addRules appends it, and a key that had one would yield a path with the
// extension doubled.
void ProgramInstructionQen::serverPrograms(ProgramMap& map) const
{
    programMapSet(map, L"AdministrationService", L"Q5Client.Service.Administration");
    programMapSet(map, L"MonitoringService", L"Q5Client.Service.Monitoring");
    programMapSet(map, L"StreamingService", L"Q5Client.Service.Streaming");
}

void ProgramInstructionQen::clientPrograms(ProgramMap& map) const
{
    programMapSet(map, L"Q5Client", L"Q5Client");
    programMapSet(map, L"Q5ConfTool", L"Q5Client.ConfigurationTool");
    programMapSet(map, L"Q5RemoteSetup", L"Q5Client.RemoteSetup");
    programMapSet(map, L"Q5ProblemReporter", L"Q5Client.ProblemReporter");
    programMapSet(map, L"Q5DumpFileUploader", L"Q5Client.DumpFileUploader");
    programMapSet(map, L"service\\Q5HDPservice", Family::kPlayerService);
    programMapSet(map, L"service\\mDNSResponder", L"Q5Client.Service.Bonjour");
    if (hasPlayAndReidPrograms(m_productId)) {
        programMapSet(map, L"Q5PlayService", L"Q5Client.Service.Play");
        programMapSet(map, L"extern\\Trailmark\\Trailmark_beClient", L"Q5Client.ReID.beClient");
        programMapSet(map, L"extern\\Trailmark\\reid_becSub", L"Q5Client.ReID.beClientSub");
    }
    if (m_productId == 52) programMapSet(map, L"Q5Pocketview", L"Q5Client.Pocketview.Qen");
}

Q5String ProgramInstructionQen::clientFolder() const
{
    // Empty stays empty, so that stopPrograms can recognise a missing install folder; joined
    // regardless, the result would be "\Client" at the root of the current drive.
    if (installFolder().isEmpty()) return Q5String();
    return installFolder() + Q5String(L"\\Client");
}

Q5String ProgramInstructionQen::serverFolder() const
{
    if (installFolder().isEmpty()) return Q5String();
    return installFolder() + Q5String(L"\\Server");
}

bool ProgramInstructionQen::runProgram(const Q5String& folder, const wchar_t* relativeExecutable,
    const wchar_t* argument, bool visible, bool waitForEnd, bool asLoggedOnUser)
{
    const std::wstring path = folder.str() + L"\\" + relativeExecutable;
    // A program that is not installed has nothing to be asked, so its absence counts as success.
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return true;
    const std::wstring arguments = argument && *argument ? L"\"" + std::wstring(argument) + L"\"" : std::wstring();
    const std::wstring command = quotedCommandLine(path, arguments);
    if (command.empty()) return false;
    const int show = visible ? SW_SHOW : SW_HIDE;
    // Waiting for the exit suits a call that only passes on a request; otherwise the wait ends
    // once the program is ready for input.
    const int waitMode = waitForEnd ? RunWaitForExit : RunWaitForInputIdle;
    DWORD result = asLoggedOnUser ? runInActiveSessions(command.c_str(), folder.data(), show, waitMode, true)
                                  : runProcess(command.c_str(), folder.data(), show, waitMode, INFINITE, nullptr);
    return result == 0;
}

const wchar_t* ProgramInstructionQen::clientStopArgument(const std::wstring& installedBuild)
{
    // Only the first five characters count. "60950" sorts before "61001" and gets "/stop", while
    // "61001.7" is cut to "61001", is not older, and gets "--stop-all". With no recorded build the
    // empty text sorts first and also gets "/stop".
    const std::wstring prefix = installedBuild.substr(0, std::min<size_t>(installedBuild.size(), 5));
    // An ordinary text comparison: equal so far and shorter counts as below.
    const bool older = prefix < std::wstring(kStopAllBuild);
    return older ? L"/stop" : L"--stop-all";
}

void ProgramInstructionQen::stopPrograms()
{
    AppReg::TAVRO family(true);
    // The result points to a string literal, so it stays valid after the temporary build text is
    // gone.
    const wchar_t* clientArgument = clientStopArgument(family.buildNumber().str());

    // Sent before the folders are checked, so running clients hear of the shutdown even when no
    // install folder is set.
    AppEnv::broadcastClientShutdown(
        AppEnv::clientShutdownMessage(), OemProduct(m_productId, static_cast<uint32_t>(m_programKind)));

    const Q5String server = serverFolder();
    const Q5String client = clientFolder();
    if (server.isEmpty() || client.isEmpty()) return;

    // Waits for this instance to exit, since it bears the same name as the program being stopped
    // and the search below would otherwise find it.
    runProgram(client, L"Q5Client.exe", clientArgument, false, true, true);
    // 1200 polls of 250 ms give the client up to five minutes to close; the configuration tool
    // below gets one minute.
    waitForProgramEnd(L"Q5Client.exe", 1200);
    runProgram(client, L"Q5ConfTool.exe", L"stop", false, true, true);
    waitForProgramEnd(L"Q5ConfTool.exe", 240);
    // The server programs are not asked to stop here: each has 1.25 seconds to end by itself
    // before it is terminated.
    for (const wchar_t* name : {L"AdministrationService.exe", L"MonitoringService.exe", L"StreamingService.exe"})
        waitForProgramEnd(name, 5);
}

}  // namespace Kestro
