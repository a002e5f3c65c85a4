/*
 * Starts Setup as a separate process, finds its dialogs by the text of a control, and works them
 * with window messages. A started SetupProcess keeps its process id in a shared list while it
 * lives, and the finders search the windows of the last id there, so the order in which these
 * objects are made and destroyed decides which Setup is driven. A test typically starts a process,
 * leaves the language selector, finds a page or alert, presses a button and reads the exit code. A
 * page or alert that does not come is reported with what Setup shows instead.
 */
#include "setup/app/tests/SetupDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include <tlhelp32.h>

#include "tests/testkit/WaitMargins.h"
#include "tests/testkit/testkit.h"

namespace setuptest {

namespace {

// The English texts the tests look for, as Setup shows them.
const std::map<TextId, std::wstring>& englishTexts() {
  // A text that a test looks for must be in this table: englishText returns an empty string for a
  // missing id, and the finders take an empty text as a match for whatever the control shows.
  static const std::map<TextId, std::wstring> texts = {
      {TextId::Cancel, L"Cancel"},
      {TextId::Ok, L"OK"},
      {TextId::InstallationComplete, L"Installation Complete"},
      {TextId::ConfirmInstallation, L"Confirm Installation"},
      {TextId::DiskSpaceRequired, L"%s of disk space is required."},
      {TextId::NotEnoughSpace, L"Not enough space to install."},
      {TextId::SelectInstallationFolder, L"Select Installation Folder"},
      {TextId::AnotherProductInstalled, L"Another product is already installed."},
      {TextId::AnotherVersionInstalled, L"Another version of the product is already installed."},
      {TextId::ProgramDamaged, L"Program damaged!"},
      {TextId::HigherVersionInstalled, L"A higher version of the product is already installed."},
      {TextId::UpgradeQuestion, L"Do you want to upgrade this product?"},
      {TextId::WizardWelcome, L"Welcome to the Varlo Setup Wizard"},
      {TextId::Install, L"Install"},
      {TextId::Remove, L"Remove"},
      {TextId::Repair, L"Repair"},
      {TextId::Upgrade, L"Upgrade"},
      {TextId::OperatingSystemUnsupported, L"Operating System Unsupported."},
      {TextId::RunAsAdministratorFailed, L"Failed to run as administrator."},
      {TextId::EndUserLicenseAgreement, L"End-User License Agreement"},
  };
  return texts;
}

// Merges the current environment with the extra entries, which replace inherited ones of the same
// name. The map compares names by case, so a replacement must be spelled exactly like the
// inherited name.
std::vector<wchar_t> environmentBlock(const std::vector<std::wstring>& extra) {
  std::map<std::wstring, std::wstring> entries;
  wchar_t* current = ::GetEnvironmentStringsW();
  // The system returns the entries one after another, each ended by a zero; an empty entry marks
  // the end.
  for (const wchar_t* entry = current; *entry != 0; entry += wcslen(entry) + 1) {
    std::wstring text = entry;
    // The search starts at index 1 because Windows keeps entries whose name itself begins with an
    // equals sign, such as =C:=C:\work. That one splits into the name =C: and the value C:\work.
    const size_t eq = text.find(L'=', 1);
    if (eq != std::wstring::npos) entries[text.substr(0, eq)] = text.substr(eq + 1);
  }
  ::FreeEnvironmentStringsW(current);
  for (const std::wstring& text : extra) {
    const size_t eq = text.find(L'=', 1);
    if (eq != std::wstring::npos) entries[text.substr(0, eq)] = text.substr(eq + 1);
  }
  std::vector<wchar_t> block;
  for (const auto& [name, value] : entries) {
    const std::wstring line = name + L"=" + value;
    block.insert(block.end(), line.begin(), line.end());
    block.push_back(0);
  }
  // A second zero closes the block: A=1 and B=2 become A=1, zero, B=2, zero, zero.
  block.push_back(0);
  return block;
}

// The Setup process the finders look in: the one started last that still
// exists (other test programs may show dialogs with the same texts).
std::vector<DWORD>& activeProcesses() {
  static std::vector<DWORD> processes;
  return processes;
}

}  // namespace

// When the process cannot be created, process_ stays null and nothing enters the active list;
// started() is then false and wait() returns at once.
SetupProcess::SetupProcess(const std::wstring& program, const std::wstring& arguments,
                           const std::vector<std::wstring>& environment) {
  // A bare file name is a program of the build's bin folder.
  const std::wstring path = program.find(L'\\') == std::wstring::npos ? testkit::programPath(program) : program;
  // The quotes keep a path with spaces together as the program name. The string is not const
  // because CreateProcessW may write into the command line buffer.
  std::wstring commandLine = L"\"" + path + L"\"";
  if (!arguments.empty()) commandLine += L" " + arguments;
  std::vector<wchar_t> block = environmentBlock(environment);
  STARTUPINFOW startup{sizeof startup};
  PROCESS_INFORMATION info{};
  if (::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT, block.data(),
                       testkit::binDir().c_str(), &startup, &info)) {
    ::CloseHandle(info.hThread);
    // The handle is kept until the destructor, which also keeps Windows from giving the process id
    // to another process while the finders filter by it.
    process_ = info.hProcess;
    processId_ = info.dwProcessId;
    activeProcesses().push_back(processId_);
  }
}

SetupProcess::~SetupProcess() {
  if (process_ == nullptr) return;
  auto& active = activeProcesses();
  // Erased by id and not popped, as objects may end in another order than they started. With the
  // second of two Setups gone, the finders look at the first again.
  active.erase(std::remove(active.begin(), active.end(), processId_), active.end());
  // A wait of zero only asks whether the process still runs. After the forced end up to five
  // seconds are allowed for it to be really gone, since TerminateProcess returns before that.
  if (::WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
    ::TerminateProcess(process_, 99);
    ::WaitForSingleObject(process_, 5000);
  }
  ::CloseHandle(process_);
}

DWORD SetupProcess::wait(DWORD timeoutMs) {
  // A process that never started gives 0xFFFFFFFF, which differs from the exit codes 0 and 1 the
  // tests expect and from STILL_ACTIVE.
  if (process_ == nullptr) return static_cast<DWORD>(-1);
  const testkit::Deadline deadline("Setup ended", timeoutMs);
  if (::WaitForSingleObject(process_, timeoutMs) != WAIT_OBJECT_0) return STILL_ACTIVE;
  deadline.met();
  DWORD code = 0;
  ::GetExitCodeProcess(process_, &code);
  return code;
}

// Only windows of the Setup this test started, when it started one: other
// tests' alerts and pages share the same captions.
DWORD activeProcess() { return activeProcesses().empty() ? 0 : activeProcesses().back(); }

HWND findDialogWithItemText(int itemId, const std::wstring& text, DWORD timeoutMs) {
  HWND found = testkit::findWindow({.className = L"#32770",
                                    .childId = itemId,
                                    .childText = text.c_str(),
                                    .processId = activeProcess(),
                                    .visibleOnly = true},
                                   timeoutMs);
  if (found != nullptr) testkit::pumpMessages(300);  // let it finish painting
  return found;
}

HWND findTopWindow(const std::wstring& title, DWORD timeoutMs) {
  return testkit::findWindow({.title = title.c_str(), .processId = activeProcess(), .visibleOnly = true}, timeoutMs);
}

namespace {

// A page or alert that did not come: what came instead, printed and captured.
HWND reportedIfMissing(HWND found, const char* what, const std::wstring& text) {
  if (found != nullptr) return found;
  std::printf("no %s \"%s\"; Setup shows:\n%s", what, testkit::utf8(text).c_str(),
              testkit::utf8(describeSetupWindows()).c_str());
  // Outside a running test there is no test info, hence the fallback name for the picture.
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string name = test != nullptr ? test->name() : "unknown";
  testkit::captureScreenToPng(testkit::screenshotDir() + L"\\setup_app_missing_" +
                              std::wstring(name.begin(), name.end()) + L".png");
  return nullptr;
}

}  // namespace

// Control 1038 is the language list, and the empty text accepts whatever it shows. A miss is not
// reported here, unlike with pages and alerts.
HWND findLanguageSelector(DWORD timeoutMs) { return findDialogWithItemText(1038, L"", timeoutMs); }
HWND findPage(const std::wstring& title, DWORD timeoutMs) {
  return reportedIfMissing(findDialogWithItemText(1008, title, timeoutMs), "page", title);
}
HWND findAlert(const std::wstring& heading, DWORD timeoutMs) {
  return reportedIfMissing(findDialogWithItemText(100, heading, timeoutMs), "alert", heading);
}

std::wstring describeSetupWindows() {
  struct Search {
    DWORD process;
    std::wstring text;
  } search{activeProcess(), L""};
  ::EnumWindows(
      [](HWND window, LPARAM p) -> BOOL {
        // The callback can capture nothing, as EnumWindows takes a plain function pointer; the
        // search state travels through the LPARAM.
        auto* s = reinterpret_cast<Search*>(p);
        DWORD process = 0;
        ::GetWindowThreadProcessId(window, &process);
        // Returning TRUE goes on to the next window, so windows of other processes are merely
        // skipped.
        if (process != s->process || !::IsWindowVisible(window)) return TRUE;
        s->text += L"  \"" + testkit::windowText(window) + L"\"";
        // Pages have their title in control 1008 and alerts their heading in control 100; a window
        // with neither is listed by its caption alone.
        for (int item : {1008, 100}) {
          if (::GetDlgItem(window, item) != nullptr) s->text += L" [" + itemText(window, item) + L"]";
        }
        s->text += ::IsWindowEnabled(window) ? L"\n" : L" (disabled)\n";
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  if (search.text.empty()) search.text = L"  no visible window\n";
  // A program Setup waits for that never ends holds every page back.
  HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return search.text;
  // Process32FirstW fails unless the structure's size is filled in first.
  PROCESSENTRY32W entry{sizeof entry};
  for (BOOL more = ::Process32FirstW(snapshot, &entry); more; more = ::Process32NextW(snapshot, &entry)) {
    // This lists direct children only; a program started by one of those children does not appear.
    if (entry.th32ParentProcessID == search.process)
      search.text += L"  still running, started by Setup: " + std::wstring(entry.szExeFile) + L"\n";
  }
  ::CloseHandle(snapshot);
  return search.text;
}

bool pressWhenReady(HWND dialog, int itemId, DWORD timeoutMs) {
  const testkit::Deadline deadline("button ready", timeoutMs);
  // A dialog is found by one of its items while the system may still be
  // making the others: the button may not exist yet.
  HWND button = nullptr;
  // The order of the tests matters: the button is looked up anew on each round and checked for
  // null before its state is asked.
  while ((button = ::GetDlgItem(dialog, itemId)) == nullptr || !::IsWindowEnabled(button) ||
         !::IsWindowVisible(dialog)) {
    // A dialog that has closed meanwhile cannot become ready, so the wait ends early.
    if (!::IsWindow(dialog) || deadline.passed()) return false;
    ::Sleep(50);
  }
  // Answered only from the dialog thread's message loop: the dialog has set
  // itself up. What was posted to it before (a check box clicked) is handled
  // before the press, as posted messages keep their order.
  DWORD_PTR ignored = 0;
  // The time already spent waiting for the button counts: the message gets just what remains of
  // the same limit.
  if (deadline.passed() ||
      ::SendMessageTimeoutW(dialog, WM_NULL, 0, 0, SMTO_NORMAL, deadline.remaining(), &ignored) == 0)
    return false;
  deadline.met();
  return testkit::clickButton(dialog, itemId);
}

bool leave(HWND dialog, int itemId, DWORD timeoutMs) {
  const ULONGLONG start = ::GetTickCount64();
  const bool pressed = pressWhenReady(dialog, itemId, timeoutMs);
  const ULONGLONG spent = ::GetTickCount64() - start;
  // Both steps share timeoutMs: if 12000 of 30000 ms went into the press, 18000 remain for the
  // closing. The comparison keeps the unsigned subtraction from wrapping round; with 0 left,
  // waitGone still succeeds when the window has already gone.
  if (pressed && waitGone(dialog, timeoutMs > spent ? static_cast<DWORD>(timeoutMs - spent) : 0)) return true;
  std::printf("%s %d of \"%s\" [%s] did not lead on; Setup shows:\n%s", pressed ? "pressed" : "could not press", itemId,
              testkit::utf8(testkit::windowText(dialog)).c_str(), testkit::utf8(itemText(dialog, 1008)).c_str(),
              testkit::utf8(describeSetupWindows()).c_str());
  return false;
}
// Uses the unreported search, as finding nothing is the good outcome here. That outcome takes the
// whole timeout, so callers pass short ones.
bool noAlertWithin(DWORD timeoutMs) { return findDialogWithItemText(100, L"", timeoutMs) == nullptr; }

namespace {

// A message to one of Setup's windows, answered by its dialog thread between
// two of its own messages: the limit only ends a wait on a thread that hangs.
bool askSetup(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR* result) {
  const testkit::Deadline deadline("Setup answered", 5000);
  // SMTO_ABORTIFHUNG gives up before the five seconds when the system already regards the
  // receiving thread as hung.
  if (::SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, 5000, result) == 0) return false;
  deadline.met();
  return true;
}

}  // namespace

std::wstring itemText(HWND dialog, int itemId) {
  HWND item = ::GetDlgItem(dialog, itemId);
  if (item == nullptr) return {};
  wchar_t buffer[2048] = {};
  DWORD_PTR copied = 0;
  // WM_GETTEXT is sent directly because GetWindowText does not read the text of a control in
  // another process. The size 2048 counts the final zero, so longer texts are cut to 2047
  // characters; without an answer copied stays 0 and the result is empty.
  askSetup(item, WM_GETTEXT, 2048, reinterpret_cast<LPARAM>(buffer), &copied);
  return std::wstring(buffer, std::min<size_t>(copied, 2047));
}

bool setItemText(HWND dialog, int itemId, const std::wstring& text) {
  HWND item = ::GetDlgItem(dialog, itemId);
  DWORD_PTR result = 0;
  return item != nullptr && askSetup(item, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), &result);
}

// Posted, so this returns before the click is handled. A state read straight afterwards may still
// be the old one, since sent messages overtake posted ones.
void clickItem(HWND dialog, int itemId) { ::PostMessageW(::GetDlgItem(dialog, itemId), BM_CLICK, 0, 0); }

bool isItemEnabled(HWND dialog, int itemId) { return ::IsWindowEnabled(::GetDlgItem(dialog, itemId)) != FALSE; }
bool isItemVisible(HWND dialog, int itemId) { return ::IsWindowVisible(::GetDlgItem(dialog, itemId)) != FALSE; }
bool isItemChecked(HWND dialog, int itemId) {
  // Starts at zero, so a question that gets no answer reads as not checked.
  DWORD_PTR state = 0;
  askSetup(::GetDlgItem(dialog, itemId), BM_GETCHECK, 0, 0, &state);
  return state == BST_CHECKED;
}

bool waitGone(HWND window, DWORD timeoutMs) {
  const testkit::Deadline deadline("window gone", timeoutMs);
  // The window is tested before the limit, so even a timeout of 0 reports a window that has
  // already gone as gone.
  while (::IsWindow(window)) {
    if (deadline.passed()) return false;
    ::Sleep(50);
  }
  deadline.met();
  return true;
}

void screenshot(HWND window, const std::wstring& name) {
  testkit::pumpMessages(200);
  const std::wstring path = testkit::screenshotDir() + L"\\setup_app_" + name + L".png";
  // A failed capture marks the test as failed but lets it go on.
  EXPECT_TRUE(testkit::captureWindowToPng(window, path)) << "screenshot " << std::string(name.begin(), name.end());
}

void clearProductRegistry() {
  // Whole trees are deleted, subkeys included, whoever wrote them; a product really installed on
  // the test machine loses its entries too.
  for (const wchar_t* key : {L"SOFTWARE\\TAVRO", L"SOFTWARE\\TAVRO.QEN", L"SOFTWARE\\Varlo"})
    testkit::deleteRegTree(HKEY_LOCAL_MACHINE, key);
  testkit::deleteRegTree(HKEY_CURRENT_USER, L"Software\\TAVRO");
}

std::wstring englishText(TextId id) {
  const auto& texts = englishTexts();
  auto found = texts.find(id);
  return found == texts.end() ? std::wstring() : found->second;
}

void acceptLanguageSelector(bool chooseEnglish) {
  HWND selector = findLanguageSelector();
  // ASSERT leaves just this function. The calling test continues, and fails again when it looks
  // for its first page.
  ASSERT_NE(selector, nullptr) << "no language selector";
  if (chooseEnglish) {
    HWND list = ::GetDlgItem(selector, 1038);
    const LRESULT count = ::SendMessageW(list, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      // English is recognised by its item data 0, not by its name or its place in the list. When
      // no entry has it, the selection stays as it was.
      if (::SendMessageW(list, CB_GETITEMDATA, i, 0) == 0) {
        ::SendMessageW(list, CB_SETCURSEL, i, 0);
        break;
      }
    }
  }
  ASSERT_TRUE(leave(selector, IDOK));
}

}  // namespace setuptest
