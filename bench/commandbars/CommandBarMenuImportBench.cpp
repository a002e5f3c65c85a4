// The command bars' menu import and start-up registration.
//
// A menu of 5,000 items imported into a controls collection against one of
// 500: the import must stay linear in the menu's size (goal <= 12, where
// 10 is linear), as it renumbers only from each insertion on. The same
// 5,000 items imported against reading them with GetMenuItemInfoW alone,
// the one system call the import makes per item (goal <= 3), and making
// the same number of bare buttons against those reads (a share of the
// import's work, not a bound below it). What Wine charges
// the import per item whatever the import does (the read with its text, the
// string-resource lookup of each id's prompt, a control's and a caption's
// blocks from the heap) against the same reads: the import's own work is
// the difference between that figure and the import's. The command
// bars' start-up step (their class list and two registered messages)
// against the start of a bare one-window program in the same run (goal
// <= 0.01); the step registers nothing new when run again, so its time is
// what the start-up pays each time.
#include "bench/harness/bench.h"

#include <windows.h>

#include <string>
#include <vector>

#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/startup/KTPCommandBarsClasses.h"
#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/common/resources/KTPResourceManager.h"

namespace {

// The toolkit started, and the current paint manager held as a program's
// bars hold it: every control takes a reference on it, and the last one
// going would otherwise make each import build the look anew.
void StartMenuImportBench() {
  static const BOOL bStarted = KTPInitializeApplication(0) && (KTPPaintManagerAddRef(), TRUE);
  (void)bStarted;
}

// A menu of nItems entries: a separator every tenth, a submenu of three
// every hundredth, plain commands with shortcut texts otherwise.
struct BenchMenu {
  explicit BenchMenu(int nItems) {
    menu.Attach(::CreatePopupMenu());
    for (int i = 0; i < nItems; ++i) {
      const std::wstring caption = L"Command &" + std::to_wstring(i) + L"\tCtrl+" + std::to_wstring(i % 10);
      if (i % 10 == 9) {
        ::AppendMenuW(menu.m_hMenu, MF_SEPARATOR, 0, nullptr);
      } else if (i % 100 == 50) {
        HMENU hSub = ::CreatePopupMenu();
        for (int j = 0; j < 3; ++j) ::AppendMenuW(hSub, MF_STRING, 40000 + i * 3 + j, L"Sub");
        ::AppendMenuW(menu.m_hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hSub), caption.c_str());
      } else {
        ::AppendMenuW(menu.m_hMenu, MF_STRING, 1000 + i, caption.c_str());
      }
    }
  }
  CMenu menu;
};

// One item read as the import reads it: everything, its text included, in
// one system call.
BOOL ReadItem(HMENU hMenu, int nIndex, WCHAR (&szText)[128], MENUITEMINFOW& info) {
  info = {};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA | MIIM_STRING;
  info.dwTypeData = szText;
  info.cch = _countof(szText);
  return ::GetMenuItemInfoW(hMenu, static_cast<UINT>(nIndex), TRUE, &info);
}

// Every item read as the import reads it, and nothing more.
void ReadItems(HMENU hMenu) {
  const int nCount = ::GetMenuItemCount(hMenu);
  UINT nSum = 0;
  for (int i = 0; i < nCount; ++i) {
    WCHAR szText[128];
    MENUITEMINFOW info;
    if (ReadItem(hMenu, i, szText, info)) nSum += info.wID + info.cch;
  }
  bench::keep(&nSum);
}

struct FindWindowOf {
  DWORD processId;
  BOOL bFound;
};

BOOL CALLBACK FindVisible(HWND hWnd, LPARAM lParam) {
  auto* pFind = reinterpret_cast<FindWindowOf*>(lParam);
  DWORD processId = 0;
  ::GetWindowThreadProcessId(hWnd, &processId);
  if (processId != pFind->processId || !::IsWindowVisible(hWnd)) return TRUE;
  pFind->bFound = TRUE;
  return FALSE;
}

// Starts the bare one-window program and waits for its window; seconds, or
// a negative value when none came within 20 s.
double BareWindowStart() {
  std::wstring commandLine = L"\"" + bench::binFolder() + L"bench_bare_window.exe\"";
  STARTUPINFOW startup = {sizeof(startup)};
  PROCESS_INFORMATION process = {};
  const double start = bench::now();
  if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
    return -1;
  double seconds = -1;
  for (;;) {
    FindWindowOf find = {process.dwProcessId, FALSE};
    ::EnumWindows(FindVisible, reinterpret_cast<LPARAM>(&find));
    const double elapsed = bench::now() - start;
    if (find.bFound) {
      seconds = elapsed;
      break;
    }
    if (elapsed > 20 || ::WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) break;
    ::Sleep(1);
  }
  ::TerminateProcess(process.hProcess, 0);
  ::WaitForSingleObject(process.hProcess, 10000);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return seconds;
}

}  // namespace

KESTRO_BENCH_FIGURE(commandbars_menu_import_5000_vs_500) {
  StartMenuImportBench();
  BenchMenu large(5000), small(500);
  CKTPControls largeControls, smallControls;
  bench::Result result = bench::compare(
      5000, [&] { largeControls.LoadMenu(&large.menu); }, [&] { smallControls.LoadMenu(&small.menu); }, 7,
      [&] {
        largeControls.RemoveAll();
        smallControls.RemoveAll();
      });
  result.note = "5,000 items / 500 items imported, goal <= 12 (10 is linear)";
  return result;
}

KESTRO_BENCH_FIGURE(commandbars_menu_import_vs_read) {
  StartMenuImportBench();
  BenchMenu large(5000);
  CKTPControls controls;
  bench::Result result = bench::compare(
      5000, [&] { controls.LoadMenu(&large.menu); }, [&] { ReadItems(large.menu.m_hMenu); }, 7,
      [&] { controls.RemoveAll(); });
  result.note = "5,000 items imported / read with GetMenuItemInfoW alone, goal <= 3";
  return result;
}

// Making 5,000 bare buttons (released untimed) against the same reads:
// what the buttons themselves cost, one share of the import's work. It
// bounds nothing: the import's floor is the figure below.
KESTRO_BENCH_FIGURE(commandbars_bare_buttons_made_vs_read) {
  StartMenuImportBench();
  BenchMenu large(5000);
  std::vector<CKTPControl*> controls;
  auto release = [&] {
    for (CKTPControl* pControl : controls) pControl->InternalRelease();
    controls.clear();
  };
  bench::Result result = bench::compare(
      5000, [&] { for (int i = 0; i < 5000; ++i) controls.push_back(new CKTPControlButton); },
      [&] { ReadItems(large.menu.m_hMenu); }, 7, release);
  release();
  result.note = "5,000 bare buttons made / 5,000 items read with GetMenuItemInfoW";
  return result;
}

// What the import cannot do without under Wine, item by item: the read with
// its text, the string-resource lookup a control's id makes (its prompt),
// and the two blocks a control needs (itself, its caption) from the
// process heap, freed untimed in the import's order (last first); against
// the same reads. The import's own work is what it costs beyond this.
KESTRO_BENCH_FIGURE(commandbars_menu_import_system_floor_vs_read) {
  StartMenuImportBench();
  BenchMenu large(5000);
  std::vector<void*> blocks;
  blocks.reserve(10000);
  auto release = [&] {
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) ::operator delete(*it);
    blocks.clear();
  };
  const HMENU hMenu = large.menu.m_hMenu;
  bench::Result result = bench::compare(
      5000,
      [&] {
        const int nCount = ::GetMenuItemCount(hMenu);
        CString strPrompt;
        for (int i = 0; i < nCount; ++i) {
          WCHAR szText[128];
          MENUITEMINFOW info;
          if (!ReadItem(hMenu, i, szText, info) || (info.fType & MFT_SEPARATOR)) continue;
          KTPResourceManager()->LoadString(&strPrompt, info.wID);
          blocks.push_back(::operator new(sizeof(CKTPControlButton)));
          blocks.push_back(::operator new((info.cch + 1) * sizeof(WCHAR)));
        }
      },
      [&] { ReadItems(hMenu); }, 7, release);
  release();
  result.note = "what Wine charges the import per item / the reads alone";
  return result;
}

KESTRO_BENCH_FIGURE(commandbars_startup_registration) {
  // On Windows the desktop is always there; under Wine a window of our own
  // keeps it up so that the bare program's start does not pay for it.
  const HWND hKeepDesktop = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                              ::GetModuleHandleW(nullptr), nullptr);
  bench::Result result;
  result.units = 1;
  result.seconds = result.baselineSeconds = 1e30;
  BareWindowStart();
  for (int run = 0; run < 11; ++run) {
    const double start = bench::now();
    KTPCommandBarsStartup();
    const double registration = bench::now() - start;
    if (registration < result.seconds) result.seconds = registration;
    const double bare = BareWindowStart();
    if (bare > 0 && bare < result.baselineSeconds) result.baselineSeconds = bare;
  }
  if (hKeepDesktop) ::DestroyWindow(hKeepDesktop);
  result.note = "the command bars' start-up step / a bare one-window program's start, goal <= 0.01";
  return result;
}

