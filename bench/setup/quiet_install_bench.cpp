// A quiet Setup on a distribution of this build against the external work it
// drives, done directly on the same files: the Windows Installer on the same
// package (MsiInstallProductW with the UI off, as "msiexec /i <package> /qn"),
// the four runtime installer stand-ins, the firewall and access-right tools,
// and the player service's install and start and the Bonjour service's
// install. What is left of Setup's time over that is its own share: start-up,
// unpacking, the progress page, registry work and waits.
//
// Both sides start from a machine without the product and leave it so; the
// clean-up is not timed. Best of three each, alternating.
#include "bench/harness/bench.h"

#include <windows.h>
#include <msi.h>

#include <string>

#include "setup/install/Firewall.h"
#include "setup/install/MsiSession.h"
#include "setup/install/ProcessLookup.h"
#include "setup/install/ProgramInstruction.h"
#include "setup/install/RunProcess.h"
#include "tests/distribution/Distribution.h"
#include "tests/distribution/InstalledFixture.h"
#include "tests/testkit/testkit.h"

namespace {

constexpr int kRuns = 3;
constexpr DWORD kToolTimeoutMs = 30000;
constexpr int32_t kProductId = 52;

double secondsSince(const LARGE_INTEGER& start) {
  LARGE_INTEGER frequency, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart - start.QuadPart) / frequency.QuadPart;
}

void runAndWait(const std::wstring& program, const wchar_t* arguments, const std::wstring& folder) {
  const std::wstring command = Kestro::quotedCommandLine(program, arguments);
  Kestro::runProcess(command.c_str(), folder.c_str(), SW_HIDE, Kestro::RunWaitForExit, INFINITE, nullptr);
}

// The external work of a quiet install into the quiet install folder, in
// Setup's order. False when the package did not install.
bool externalWork(const std::wstring& fixtures) {
  using namespace Kestro;
  const std::wstring target = distribution::kQuietInstallFolder;
  const std::wstring client = target + L"\\Client\\";
  const std::wstring service = client + L"service\\";

  runVcredistQuiet(fixtures.c_str(), L"vcredist_x64.exe", SW_HIDE, nullptr);
  runVcredistQuiet(fixtures.c_str(), L"vcredist_x86.exe", SW_HIDE, nullptr);
  runVcredistV80(fixtures.c_str(), L"vcredist_x64.exe", SW_HIDE);
  runVcredistV80(fixtures.c_str(), L"vcredist_x86.exe", SW_HIDE);

  // The same properties and verbose log as Setup's, without its progress
  // handler (its cost is Setup's own).
  ::CreateDirectoryW(target.c_str(), nullptr);
  ::CreateDirectoryW((target + L"\\Install").c_str(), nullptr);
  MsiSetInternalUI(INSTALLUILEVEL_NONE, nullptr);
  MsiEnableLogW(INSTALLLOGMODE_VERBOSE, (target + L"\\Install\\Install.log").c_str(), 0);
  const std::wstring package = fixtures + L"QEN.msi";
  const UINT installed =
      MsiInstallProductW(package.c_str(), MsiSession::installCommandLine(target.c_str(), true).c_str());
  MsiEnableLogW(0, nullptr, 0);
  if (installed != ERROR_SUCCESS && installed != ERROR_SUCCESS_REBOOT_REQUIRED) return false;

  ProgramInstructionQen instruction(kProductId);
  ProgramMap server, clientPrograms;
  instruction.serverPrograms(server);
  instruction.clientPrograms(clientPrograms);
  for (const ProgramMap* programs : {&server, &clientPrograms})
    for (const auto& [relativePath, programId] : *programs) {
      deleteFirewallRule(relativePath, kToolTimeoutMs);
      deleteFirewallRule(programId, kToolTimeoutMs);
    }
  deleteFirewallRule(Q5String(L"Q5HDPservice"), kToolTimeoutMs);
  deleteFirewallRule(Q5String(L"Bonjour"), kToolTimeoutMs);
  removeEveryoneAccess(target.c_str());
  grantAuthenticatedUsersFullControl(target.c_str());
  for (const auto& [programs, folder] :
       {std::make_pair(&server, target + L"\\Server\\"), std::make_pair(&clientPrograms, client)})
    for (const auto& [relativePath, programId] : *programs)
      addFirewallRule(programId, Q5String(folder + relativePath.str() + L".exe"), kToolTimeoutMs);

  runAndWait(service + L"Q5HDPservice.exe", L"install", service);
  runAndWait(service + L"Q5HDPservice.exe", L"start", service);
  for (int wait = 0; wait < 200 && distribution::serviceState(distribution::kPlayerService) != SERVICE_RUNNING; ++wait)
    ::Sleep(5);
  runAndWait(service + L"mDNSResponder.exe", L"-install", service);
  return true;
}

}  // namespace

KESTRO_BENCH_FIGURE(setup_quiet_install_vs_external_work) {
  bench::Result result;
  result.units = 1;
  result.seconds = result.baselineSeconds = 1e30;
  const std::wstring bin = testkit::binDir();
  const std::wstring fixtures = bin + L"\\fixtures\\";
  distribution::Options options;
  options.folder = testkit::makeScratchDir(L"bench-quiet-install") + L"\\dist";
  options.buildBin = bin;
  std::wstring error;
  if (!distribution::assemble(options, error)) return result;

  distribution::removeInstalledClient();
  for (int run = 0; run < kRuns; ++run) {
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    const testkit::RunResult setup = distribution::runSetup(options.folder, L"/quiet", {});
    const double setupSeconds = secondsSince(start);
    distribution::removeInstalledClient();
    if (setup.started && !setup.timedOut && setup.exitCode == 0 && setupSeconds < result.seconds)
      result.seconds = setupSeconds;

    QueryPerformanceCounter(&start);
    const bool done = externalWork(fixtures);
    const double externalSeconds = secondsSince(start);
    distribution::removeInstalledClient();
    if (done && externalSeconds < result.baselineSeconds) result.baselineSeconds = externalSeconds;
  }
  return result;
}
