// demo_driver: runs the demo distribution's Setup and then the installed
// Uninstall the way a user does, with a screenshot of every window, and says
// what each left on the machine.
//
//   demo_driver --dist FOLDER --shots FOLDER [--lang N] [--interactive]
//
// By default it clicks through every page itself; with --interactive it only
// starts the programs, one after the other, and waits for the user. Exit
// code 0 when Setup and Uninstall both ended with 0 and the machine looks as
// each should leave it.
#include <windows.h>
#include <msi.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/distribution/InstalledFixture.h"
#include "tests/testkit/testkit.h"

namespace {

// Installs the product from a distribution folder, reports what is on the machine, then uninstalls
// it and reports again. The walk functions drive the dialogs: nextDialog finds a page by a child
// item it holds, Shots takes its picture, and a button click moves on. The picture has to come
// first, because the click may close the page. Progress goes through say to the console and the
// summary file. In wmain the flag ok gathers the failures and becomes the exit code: 0 for
// success, 1 for failure, 2 for bad arguments.
const wchar_t* const kInstallFolder = distribution::kQuietInstallFolder;
constexpr const wchar_t* kFamilyKey = L"SOFTWARE\\TAVRO";
constexpr const wchar_t* kOptionsKey = L"SOFTWARE\\TAVRO.QEN";
constexpr const wchar_t* kLanguageKey = L"Software\\TAVRO\\TAVRO_Launcher\\UI";
using distribution::kPlayerService;
const wchar_t* const kProductCode = distribution::kFixtureProductCode;
constexpr DWORD kPageTimeoutMs = 60000;
constexpr DWORD kInstallTimeoutMs = 300000;

// Dialog items the pages are told apart by.
constexpr int kLanguageList = 1038;
// More than one page has this item. The welcome page is found by it, and so is the confirmation
// page, which walkSetup must therefore tell apart by the items it lacks.
constexpr int kPageBack = 1004;
constexpr int kFolderEdit = 1001;
constexpr int kLicenceAccept = 1043;
constexpr int kProgressBar = 1013;
constexpr int kCompleteCheck = 1040;
constexpr int kAlertButton1 = 103;
constexpr int kUninstallDone = 1003;
constexpr int kUninstallBar = 1006;
constexpr int kStoppingText = 129;

struct Options {
  std::wstring dist;
  std::wstring shots;
  int language = -1;
  bool interactive = false;
};

// Stays null until wmain opens the file, and also if the opening fails; say then writes to the
// console only.
std::FILE* g_summary = nullptr;

void say(const wchar_t* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  wchar_t line[2048];
  std::vswprintf(line, sizeof line / sizeof *line, format, arguments);
  va_end(arguments);
  std::fwprintf(stdout, L"%ls\n", line);
  // Flushed at once so that progress can be seen during the long waits, even when the output is
  // redirected.
  std::fflush(stdout);
  if (g_summary != nullptr) std::fwprintf(g_summary, L"%ls\n", line);
}

// Owns the handle of one started process. Destroying the object closes the handle but does not end
// the process.
class Program {
 public:
  Program(const std::wstring& path, const std::wstring& arguments) {
    // The quotes keep a path with spaces together as one argument. The string must be writable,
    // because CreateProcessW may change the buffer it is given.
    std::wstring commandLine = L"\"" + path + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
    STARTUPINFOW startup{sizeof startup};
    PROCESS_INFORMATION info{};
    // The program starts in its own folder: for C:\demo\Setup.exe that is C:\demo. The path must
    // contain a backslash, as both callers' paths do.
    const std::wstring folder = path.substr(0, path.rfind(L'\\'));
    // On failure process_ stays null, so callers check started() before they use id() or wait().
    if (::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                         &info)) {
      ::CloseHandle(info.hThread);
      process_ = info.hProcess;
      id_ = info.dwProcessId;
    }
  }
  ~Program() {
    if (process_ != nullptr) ::CloseHandle(process_);
  }
  // A copy would close the same handle a second time.
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  bool started() const { return process_ != nullptr; }
  DWORD id() const { return id_; }
  // The exit code, or STILL_ACTIVE after the time-out.
  DWORD wait(DWORD timeoutMs) const {
    // STILL_ACTIVE is 259, so a program that really ended with 259 looks like a time-out. The
    // callers accept only 0, so both count as failure.
    DWORD code = STILL_ACTIVE;
    if (::WaitForSingleObject(process_, timeoutMs) == WAIT_OBJECT_0) ::GetExitCodeProcess(process_, &code);
    return code;
  }

 private:
  HANDLE process_ = nullptr;
  DWORD id_ = 0;
};

// The next visible dialog of the process holding that item, other than
// `previous` (a page that is still closing).
HWND nextDialog(const Program& program, int itemId, HWND previous = nullptr, DWORD timeoutMs = kPageTimeoutMs) {
  // #32770 is the window class of standard Windows dialogs. The search is limited to the started
  // process itself, so a dialog shown by a child process is not found. The result is null once the
  // time is up.
  return testkit::findWindow(
      {.className = L"#32770", .childId = itemId, .processId = program.id(), .visibleOnly = true, .notWindow = previous},
      timeoutMs);
}

class Shots {
 public:
  explicit Shots(std::wstring folder) : folder_(std::move(folder)) {}
  // settleMs lets the window paint; windows that are soon gone get less.
  void take(HWND window, const std::wstring& name, DWORD settleMs = 500) {
    testkit::pumpMessages(settleMs);
    // number() counts up before it formats, so the first picture is 01. When a capture fails the
    // count steps back, and the next picture reuses the number: the files on disk have no gaps.
    const std::wstring path = folder_ + L"\\" + number() + L"_" + name + L".png";
    if (testkit::captureWindowToPng(window, path))
      say(L"  screenshot %ls", path.c_str());
    else
      --count_;  // gone before it could be taken
  }

 private:
  std::wstring number() {
    wchar_t text[8];
    std::swprintf(text, 8, L"%02d", ++count_);
    return text;
  }
  std::wstring folder_;
  int count_ = 0;
};

bool fail(const wchar_t* what) {
  say(L"demo: %ls", what);
  return false;
}

// Next on a page, after its picture.
void next(Shots& shots, HWND page, const std::wstring& name) {
  shots.take(page, name);
  // Setup's pages and the uninstaller's last page all use IDOK for the button that moves on.
  testkit::clickButton(page, IDOK);
}

// Each search excludes the page just left, so one that is slow to close is not taken for its
// successor. The walk stops at the first missing page and leaves Setup open; wmain then still
// waits for it until the install time-out.
bool walkSetup(const Program& setup, Shots& shots) {
  HWND selector = nextDialog(setup, kLanguageList);
  if (selector == nullptr) return fail(L"no language selector");
  next(shots, selector, L"setup_language");
  HWND welcome = nextDialog(setup, kPageBack, selector);
  if (welcome == nullptr) return fail(L"no welcome page");
  next(shots, welcome, L"setup_welcome");
  HWND licence = nextDialog(setup, kLicenceAccept, welcome);
  if (licence == nullptr) return fail(L"no licence page");
  ::SendMessageW(::GetDlgItem(licence, kLicenceAccept), BM_CLICK, 0, 0);
  // The acceptance click above was sent with SendMessageW, which returns only after it has been
  // handled, so the choice is already made when the picture is taken and Next is clicked.
  next(shots, licence, L"setup_licence");
  HWND folder = nextDialog(setup, kFolderEdit, licence);
  if (folder == nullptr) return fail(L"no folder page");
  next(shots, folder, L"setup_folder");
  // The confirmation page has Back but none of the other pages' items.
  // A page found too early (one still on its way out) is looked at again
  // until the confirmation shows or the page's time is up.
  HWND confirm = nullptr;
  const DWORD start = ::GetTickCount();
  // Each search gets only what remains of the page's time: after 45000 ms, 15000 are left. The
  // unsigned subtraction stays correct even when the tick count wraps around to zero.
  for (DWORD spent = 0; confirm == nullptr && spent < kPageTimeoutMs; spent = ::GetTickCount() - start) {
    HWND page = nextDialog(setup, kPageBack, folder, kPageTimeoutMs - spent);
    if (page == nullptr) break;
    if (::GetDlgItem(page, kFolderEdit) == nullptr && ::GetDlgItem(page, kLicenceAccept) == nullptr)
      confirm = page;
    else
      ::Sleep(50);
  }
  if (confirm == nullptr) return fail(L"no confirmation page");
  next(shots, confirm, L"setup_confirm");
  HWND progress = nextDialog(setup, kProgressBar, confirm);
  // The progress page may be gone before it is seen, so missing it is not an error, and the
  // picture gets a short settling time.
  if (progress != nullptr) shots.take(progress, L"setup_progress", 100);
  // The installation itself runs during this wait, hence the limit of 300000 ms, five minutes,
  // instead of one.
  HWND complete = nextDialog(setup, kCompleteCheck, progress, kInstallTimeoutMs);
  if (complete == nullptr) return fail(L"no completion page");
  next(shots, complete, L"setup_complete");
  return true;
}

bool walkUninstall(const Program& uninstall, Shots& shots) {
  HWND confirm = nextDialog(uninstall, kAlertButton1);
  if (confirm == nullptr) return fail(L"no uninstall confirmation");
  shots.take(confirm, L"uninstall_confirm");
  testkit::clickButton(confirm, kAlertButton1);
  // The preparing and progress windows can be brief, so each has a shorter limit and may be missed
  // without failing the walk. Only the completion page is required.
  if (HWND preparing = nextDialog(uninstall, kStoppingText, confirm, 5000))
    shots.take(preparing, L"uninstall_preparing", 50);
  if (HWND progress = nextDialog(uninstall, kUninstallBar, confirm, 20000))
    shots.take(progress, L"uninstall_progress", 50);
  HWND complete = nextDialog(uninstall, kUninstallDone, confirm, kInstallTimeoutMs);
  if (complete == nullptr) return fail(L"no uninstall completion page");
  next(shots, complete, L"uninstall_complete");
  return true;
}

const wchar_t* serviceStateText(DWORD state) {
  switch (state) {
    // Windows numbers its service states from 1, which leaves 0 free to mean that there is no such
    // service.
    case 0:
      return L"not installed";
    case SERVICE_STOPPED:
      return L"installed, stopped";
    case SERVICE_RUNNING:
      return L"installed, running";
    default:
      return L"installed, changing state";
  }
}

// What is on the machine of the product; true when it is installed.
bool describeMachine(const wchar_t* when) {
  say(L"");
  say(L"%ls:", when);
  const bool familyKey = testkit::regKeyExists(HKEY_LOCAL_MACHINE, kFamilyKey);
  say(L"  registry HKLM\\%ls (32-bit view): %ls", kFamilyKey, familyKey ? L"present" : L"absent");
  // Values that do not exist are left out of the report instead of being shown as empty.
  for (const wchar_t* name : {L"Path", L"VarloVersion", L"VarloVersionCode", L"Date"})
    if (auto value = testkit::readRegString(HKEY_LOCAL_MACHINE, kFamilyKey, name))
      say(L"    %ls = %ls", name, value->c_str());
  if (auto types = testkit::readRegDword(HKEY_LOCAL_MACHINE, kFamilyKey, L"ProgramTypes"))
    say(L"    ProgramTypes = 0x%lx", static_cast<unsigned long>(*types));
  if (auto path = testkit::readRegString(HKEY_LOCAL_MACHINE, kOptionsKey, L"Path"))
    say(L"  registry HKLM\\%ls: Path = %ls", kOptionsKey, path->c_str());
  say(L"  service %ls: %ls", kPlayerService, serviceStateText(distribution::serviceState(kPlayerService)));
  // INSTALLSTATE_UNKNOWN means the product is neither installed nor advertised; any other state
  // counts as registered here.
  const bool registered = ::MsiQueryProductStateW(kProductCode) != INSTALLSTATE_UNKNOWN;
  say(L"  Windows Installer package %ls: %ls", kProductCode, registered ? L"installed" : L"not installed");
  std::error_code error;
  size_t files = 0;
  // With an error_code the iterator does not throw when the folder is missing, as it should be
  // after Uninstall. The loop is then skipped and the count stays 0.
  for (auto it = std::filesystem::recursive_directory_iterator(kInstallFolder, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    if (it->is_regular_file(error)) ++files;
  say(L"  files under %ls: %zu", kInstallFolder, files);
  // Only Wine's ntdll exports wine_get_version, so finding it shows that the driver runs under
  // Wine.
  if (!registered && files > 0 && ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version"))
    say(L"    (Wine's Windows Installer unregisters the package without deleting its files; Windows deletes them)");
  for (const wchar_t* file : {L"Client\\Q5Client.exe", L"Client\\service\\Q5HDPservice.exe", L"Install\\Uninstall.exe",
                              L"Client\\profile\\look\\look.ini", L"Client\\config\\client.ini"}) {
    const std::wstring path = std::wstring(kInstallFolder) + L"\\" + file;
    say(L"    %ls: %ls", path.c_str(),
        ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES ? L"present" : L"absent");
  }
  // The registry key alone decides the answer; the service, package and files are only reported.
  return familyKey;
}

bool parse(int argc, wchar_t** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::wstring argument = argv[i];
    // An option that needs a value but stands last fails this test, falls through to the final
    // branch and is refused.
    if (argument == L"--dist" && i + 1 < argc)
      options.dist = argv[++i];
    else if (argument == L"--shots" && i + 1 < argc)
      options.shots = argv[++i];
    else if (argument == L"--lang" && i + 1 < argc)
      options.language = _wtoi(argv[++i]);
    else if (argument == L"--interactive")
      options.interactive = true;
    else
      return false;
  }
  // A language of -1 is the default and means that none was asked for; a chosen one must lie
  // between 0 and 27.
  return !options.dist.empty() && !options.shots.empty() && options.language >= -1 && options.language < 28;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  Options options;
  if (!parse(argc, argv, options)) {
    std::fwprintf(stderr, L"usage: demo_driver --dist FOLDER --shots FOLDER [--lang 0..27] [--interactive]\n");
    return 2;
  }
  // The folder must exist before the summary file is opened, as both the summary and the pictures
  // go into it.
  std::filesystem::create_directories(options.shots);
  g_summary = _wfopen((options.shots + L"\\summary.txt").c_str(), L"w, ccs=UTF-8");

  if (options.language >= 0) {
    // The language an earlier Setup saved is the one the selector proposes.
    const DWORD language = static_cast<DWORD>(options.language);
    // Has to happen before Setup starts. Without --lang nothing is written, and a language saved
    // earlier stays in force.
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
      testkit::writeRawRegValue(root, kLanguageKey, L"LANGUAGE", REG_DWORD, &language, sizeof language);
  }

  // What every Windows has and a fresh Wine prefix lacks.
  distribution::windowsDefaults();

  Shots shots(options.shots);
  bool ok = true;
  {
    say(L"Setup: %ls\\Setup.exe", options.dist.c_str());
    Program setup(options.dist + L"\\Setup.exe", L"");
    // The comma operator prints the message through fail, drops its result and returns 1 from
    // wmain.
    if (!setup.started()) return fail(L"Setup.exe could not be started"), 1;
    if (!options.interactive) ok = walkSetup(setup, shots) && ok;
    // A user working through the pages may take any length of time, so interactive mode sets no
    // limit. Otherwise a time-out yields a nonzero code and fails the run.
    const DWORD code = setup.wait(options.interactive ? INFINITE : kInstallTimeoutMs);
    say(L"Setup ended with exit code %lu", static_cast<unsigned long>(code));
    ok = ok && code == 0;
  }
  // A client that does not appear within 15 seconds goes unmentioned and leaves ok as it was.
  if (HWND client = testkit::findWindow(L"KestroDemoClient", nullptr, 15000)) {
    say(L"the client started after the installation");
    shots.take(client, L"client");
  }
  const bool installed = describeMachine(L"After Setup");
  ok = ok && installed;

  const std::wstring uninstallPath = std::wstring(kInstallFolder) + L"\\Install\\Uninstall.exe";
  // Depends on what was found on the machine, not on ok, so Uninstall also runs after a Setup walk
  // that failed but left the key in place.
  if (installed) {
    say(L"");
    say(L"Uninstall: %ls", uninstallPath.c_str());
    Program uninstall(uninstallPath, L"");
    if (!uninstall.started()) return fail(L"Uninstall.exe could not be started"), 1;
    // The walk stands to the left of && so that it runs even when ok is already false; the other
    // way round, it would be skipped.
    if (!options.interactive) ok = walkUninstall(uninstall, shots) && ok;
    const DWORD code = uninstall.wait(options.interactive ? INFINITE : kInstallTimeoutMs);
    say(L"Uninstall ended with exit code %lu", static_cast<unsigned long>(code));
    ok = ok && code == 0;
    // Only reported: a client window that is still open does not change ok.
    const bool clientGone = testkit::findWindow(L"KestroDemoClient", nullptr, 5000) == nullptr;
    say(L"the client window %ls", clientGone ? L"closed when Uninstall asked it to" : L"is still open");
    const bool left = describeMachine(L"After Uninstall");
    // Success needs both the registry key and the service to be gone. Leftover files show in the
    // report but do not fail the run.
    ok = ok && !left && distribution::serviceState(kPlayerService) == 0;
  }
  say(L"");
  say(L"demo %ls", ok ? L"finished" : L"FAILED");
  if (g_summary != nullptr) std::fclose(g_summary);
  return ok ? 0 : 1;
}
