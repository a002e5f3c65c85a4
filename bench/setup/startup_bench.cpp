// Setup's time to its first page against a bare Win32 program that opens one
// window, both started the same way in the same warm Wine prefix: from
// CreateProcess until the program has a visible, non-minimised top-level
// window (Setup's host dialog stays minimised and is not counted). The
// program is then ended; the installer policy that Setup switches on while it
// runs is put back to what it was before the figure.
#include "bench/harness/bench.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct FindPage {
  DWORD processId;
  HWND found;
};

BOOL CALLBACK findVisiblePage(HWND window, LPARAM context) {
  auto* find = reinterpret_cast<FindPage*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != find->processId || !IsWindowVisible(window) || IsIconic(window)) return TRUE;
  RECT r;
  GetWindowRect(window, &r);
  if (r.right - r.left < 100 || r.bottom - r.top < 100) return TRUE;  // not a page (popups, helpers)
  find->found = window;
  return FALSE;
}

// Starts the program and waits for its first page; ends it. Seconds, or a
// negative value when no page came within 20 s.
double timeToFirstPage(const std::wstring& program, const std::wstring& arguments) {
  std::wstring commandLine = L"\"" + program + L"\" " + arguments;
  STARTUPINFOW startup = {sizeof(startup)};
  PROCESS_INFORMATION process = {};
  LARGE_INTEGER frequency, start, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return -1;
  double seconds = -1;
  for (;;) {
    FindPage find = {process.dwProcessId, nullptr};
    EnumWindows(findVisiblePage, reinterpret_cast<LPARAM>(&find));
    QueryPerformanceCounter(&now);
    const double elapsed = static_cast<double>(now.QuadPart - start.QuadPart) / frequency.QuadPart;
    if (find.found) {
      seconds = elapsed;
      break;
    }
    if (elapsed > 20 || WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) break;
    Sleep(1);
  }
  TerminateProcess(process.hProcess, 0);
  WaitForSingleObject(process.hProcess, 10000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return seconds;
}

// The policy value of one hive, as it was.
class SavedPolicy {
 public:
  explicit SavedPolicy(HKEY hive) : hive_(hive) {
    DWORD size = sizeof(data_);
    existed_ = RegGetValueW(hive_, kKey, kValue, RRF_RT_ANY, &type_, data_, &size) == ERROR_SUCCESS;
    size_ = size;
  }
  ~SavedPolicy() {
    HKEY key;
    if (RegCreateKeyExW(hive_, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS) return;
    if (existed_)
      RegSetValueExW(key, kValue, 0, type_, data_, size_);
    else
      RegDeleteValueW(key, kValue);
    RegCloseKey(key);
  }

 private:
  static constexpr const wchar_t* kKey = L"Software\\Policies\\Microsoft\\Windows\\Installer";
  static constexpr const wchar_t* kValue = L"AlwaysInstallElevated";
  HKEY hive_;
  bool existed_ = false;
  DWORD type_ = 0, size_ = 0;
  BYTE data_[512] = {};
};

}  // namespace

KESTRO_BENCH_FIGURE(setup_first_page_vs_bare_window) {
  SavedPolicy machine(HKEY_LOCAL_MACHINE), user(HKEY_CURRENT_USER);
  // On Windows the desktop is always there. Wine starts its desktop process
  // with the first window and ends it some time after the last: a window of
  // our own, never shown, keeps it up so that neither side pays for it.
  const HWND keepDesktop =
      CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  const std::wstring folder = bench::binFolder();
  bench::Result result;
  result.units = 1;
  result.seconds = result.baselineSeconds = 1e30;
  // Alternating, best of 15 each: a busy machine hurts both sides alike.
  timeToFirstPage(folder + L"Setup.exe", L"");
  timeToFirstPage(folder + L"bench_bare_window.exe", L"");
  for (int run = 0; run < 15; ++run) {
    const double setup = timeToFirstPage(folder + L"Setup.exe", L"");
    const double bare = timeToFirstPage(folder + L"bench_bare_window.exe", L"");
    if (setup > 0 && setup < result.seconds) result.seconds = setup;
    if (bare > 0 && bare < result.baselineSeconds) result.baselineSeconds = bare;
  }
  if (keepDesktop) DestroyWindow(keepDesktop);
  return result;
}

// Setup skinned (as it starts) against Setup in safe mode, which loads no
// skin, in the same run: what the skin adds to the time to the first page.
// Goal: within 1.25x. The skinned start also builds the dialog font set
// before its first page (the skin's caption and menu fonts come from it),
// which safe mode leaves to its second page; its GDI+ face lookups make GDI+
// list every installed font once. KESTRO_STARTUP_TRACE (a file path) has
// Setup write when each start-up step ended.
KESTRO_BENCH_FIGURE(setup_first_page_skinned_vs_safemode) {
  SavedPolicy machine(HKEY_LOCAL_MACHINE), user(HKEY_CURRENT_USER);
  const HWND keepDesktop =
      CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  const std::wstring setup = bench::binFolder() + L"Setup.exe";
  bench::Result result;
  result.units = 1;
  result.seconds = result.baselineSeconds = 1e30;
  timeToFirstPage(setup, L"");
  timeToFirstPage(setup, L"/safemode");
  for (int run = 0; run < 11; ++run) {
    const double skinned = timeToFirstPage(setup, L"");
    const double safe = timeToFirstPage(setup, L"/safemode");
    if (skinned > 0 && skinned < result.seconds) result.seconds = skinned;
    if (safe > 0 && safe < result.baselineSeconds) result.baselineSeconds = safe;
  }
  if (keepDesktop) DestroyWindow(keepDesktop);
  result.note = "Setup to its first page, skinned vs /safemode (no skin, font set built later); goal <= 1.25";
  return result;
}

// What the system itself costs on Setup's way to its first page: the floor
// program (setup_floor.cpp: Setup's manifest, start-up libraries, minimised
// host, GDI+ installed-font collection and language selector template, none
// of Setup's code) against the bare window; the note adds the floor without
// the font collection against the bare window and Setup against the floor
// (what Setup's own code adds). Best of 15, the four programs alternating.
KESTRO_BENCH_FIGURE(setup_floor_vs_bare_window) {
  SavedPolicy machine(HKEY_LOCAL_MACHINE), user(HKEY_CURRENT_USER);
  const HWND keepDesktop =
      CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  const std::wstring folder = bench::binFolder();
  const std::wstring floor = folder + L"bench_setup_floor.exe";
  const std::wstring bare = folder + L"bench_bare_window.exe";
  const std::wstring setup = folder + L"Setup.exe";
  double best[4] = {1e30, 1e30, 1e30, 1e30};  // floor, floor without fonts, bare, Setup
  auto run = [&](int which) {
    const double seconds = which == 0   ? timeToFirstPage(floor, L"")
                           : which == 1 ? timeToFirstPage(floor, L"/nofonts")
                           : which == 2 ? timeToFirstPage(bare, L"")
                                        : timeToFirstPage(setup, L"");
    if (seconds > 0 && seconds < best[which]) best[which] = seconds;
  };
  for (int which = 0; which < 4; ++which) timeToFirstPage(which == 3 ? setup : which == 2 ? bare : floor, L"");
  for (int round = 0; round < 15; ++round)
    for (int which = 0; which < 4; ++which) run(which);
  if (keepDesktop) DestroyWindow(keepDesktop);
  bench::Result result;
  result.units = 1;
  result.seconds = best[0];
  result.baselineSeconds = best[2];
  char note[220];
  snprintf(note, sizeof(note),
           "ms: floor %.0f, floor without the font collection %.0f, bare %.0f, Setup %.0f; without fonts %.2fx bare, "
           "Setup %.2fx floor",
           best[0] * 1000, best[1] * 1000, best[2] * 1000, best[3] * 1000, best[1] / best[2], best[3] / best[0]);
  result.note = note;
  return result;
}

namespace {
// One start of the toolkit in a fresh process; microseconds, or -1.
double markupStartupProbe(const wchar_t* mode) {
  std::wstring commandLine = L"\"" + bench::binFolder() + L"bench_markup_startup.exe\" " + mode;
  STARTUPINFOW startup = {sizeof(startup)};
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return -1;
  DWORD code = static_cast<DWORD>(-1);
  if (WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0) GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(code) < 0 ? -1 : static_cast<double>(code);
}
}  // namespace

// The toolkit's start-up with the markup class registration against the same
// start-up without it, each in fresh processes, best of 15 alternating; and
// what the registration adds against Setup's time to its first page in the
// same run. Goals: at most 5 ms added, at most 5% of the first page's time.
KESTRO_BENCH_FIGURE(toolkit_startup_markup_registration) {
  SavedPolicy machine(HKEY_LOCAL_MACHINE), user(HKEY_CURRENT_USER);
  const HWND keepDesktop =
      CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  bench::Result result;
  result.units = 1;
  result.seconds = result.baselineSeconds = 1e30;
  markupStartupProbe(L"with");
  markupStartupProbe(L"without");
  for (int run = 0; run < 15; ++run) {
    const double with = markupStartupProbe(L"with");
    const double without = markupStartupProbe(L"without");
    if (with >= 0 && with / 1e6 < result.seconds) result.seconds = with / 1e6;
    if (without >= 0 && without / 1e6 < result.baselineSeconds) result.baselineSeconds = without / 1e6;
  }
  const std::wstring setup = bench::binFolder() + L"Setup.exe";
  double firstPage = 1e30;
  timeToFirstPage(setup, L"");
  for (int run = 0; run < 5; ++run) {
    const double seconds = timeToFirstPage(setup, L"");
    if (seconds > 0 && seconds < firstPage) firstPage = seconds;
  }
  if (keepDesktop) DestroyWindow(keepDesktop);
  const double addedMs = (result.seconds - result.baselineSeconds) * 1000;
  char note[200];
  snprintf(note, sizeof(note), "registration adds %.2f ms (goal <= 5), %.2f%% of Setup's %.0f ms to its first page (goal <= 5%%)",
           addedMs, addedMs / (firstPage * 1000) * 100, firstPage * 1000);
  result.note = note;
  return result;
}
