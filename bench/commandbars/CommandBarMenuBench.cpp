// Opening a menu and closing it again: a menu of 30 items and one of 200,
// each shown by CKTPCommandBars::TrackPopupMenu (the popup bar built from
// the menu, laid out, placed, painted, shadows on, no animation) against
// the system's TrackPopupMenu on the same native menu. Both are closed the
// same way: a WM_CANCELMODE posted to the owner before the call, which the
// system's menu loop takes as a cancel and our owner window answers by
// closing the popups (goal <= 2 for both sizes). The 200-item menu is taller
// than the screen and scrolls on both sides. A third figure opens the
// 30-item menu without shadows, to show what the shadow windows cost.
#include "bench/harness/bench.h"

#include <windows.h>

#include <string>

#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/shadow/KTPShadowManager.h"
#include "toolkit/common/core/KTPApplication.h"

namespace {

constexpr int kCycles = 10;  // open and close cycles per timed run
constexpr UINT_PTR kWatchdogTimer = 1;

void StartMenuBench() {
  static const BOOL bStarted =
      KTPInitializeApplication(0) && (CKTPPaintManager::SetTheme(0), KTPPaintManagerAddRef(), TRUE);
  (void)bStarted;
}

// A menu of nItems entries: a separator every tenth, commands with shortcut
// texts otherwise.
struct BenchMenu {
  explicit BenchMenu(int nItems) {
    menu.Attach(::CreatePopupMenu());
    for (int i = 0; i < nItems; ++i) {
      const std::wstring caption = L"Command &" + std::to_wstring(i) + L"\tCtrl+" + std::to_wstring(i % 10);
      if (i % 10 == 9)
        ::AppendMenuW(menu.m_hMenu, MF_SEPARATOR, 0, nullptr);
      else
        ::AppendMenuW(menu.m_hMenu, MF_STRING, 1000 + i, caption.c_str());
    }
  }
  CMenu menu;
};

// The owner of both menus. A posted WM_CANCELMODE reaches it only on our
// side (the system's menu loop takes it from the queue itself): it paints
// what is open, as the system's menu has painted itself by then, and closes
// the popups. The watchdog ends a menu that a cancel failed to close, so
// that a figure cannot hang; it is counted.
class CMenuOwner : public CWnd {
 public:
  CKTPCommandBars* m_pCommandBars = nullptr;  // set while our menu is timed
  int m_nWatchdogs = 0;

 protected:
  LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override {
    if (nMessage == WM_CANCELMODE && m_pCommandBars) {
      CKTPMouseManager* pMouseManager = KTPMouseManager();
      for (int i = 0; i < pMouseManager->GetTrackedCount(); ++i) {
        CKTPCommandBar* pBar = pMouseManager->GetTrackedBar(i);
        if (pBar && pBar->GetSafeHwnd()) ::UpdateWindow(pBar->GetSafeHwnd());
      }
      m_pCommandBars->ClosePopups();
      return 0;
    }
    if (nMessage == WM_TIMER && wParam == kWatchdogTimer) {
      ::KillTimer(m_hWnd, kWatchdogTimer);
      ++m_nWatchdogs;
      if (m_pCommandBars)
        m_pCommandBars->ClosePopups();
      else
        ::EndMenu();
      return 0;
    }
    return CWnd::WindowProc(nMessage, wParam, lParam);
  }
};

// Counts the paints menu windows get (sent by an update, or taken from the
// queue), to tell whether both sides really painted before they closed.
struct PaintCount {
  PaintCount() {
    s_nPaints = 0;
    m_hCallHook = ::SetWindowsHookExW(WH_CALLWNDPROC, &CallHook, nullptr, ::GetCurrentThreadId());
    m_hGetHook = ::SetWindowsHookExW(WH_GETMESSAGE, &GetHook, nullptr, ::GetCurrentThreadId());
  }
  ~PaintCount() {
    if (m_hCallHook) ::UnhookWindowsHookEx(m_hCallHook);
    if (m_hGetHook) ::UnhookWindowsHookEx(m_hGetHook);
  }
  int Count() const { return s_nPaints; }

 private:
  static void Seen(HWND hWnd, UINT nMessage) {
    if (nMessage != WM_PAINT) return;
    wchar_t szClass[32] = {};
    ::GetClassNameW(hWnd, szClass, 32);
    if (std::wstring(szClass) == L"#32768" || std::wstring(szClass) == L"KTPPopupBar") ++s_nPaints;
  }
  static LRESULT CALLBACK CallHook(int nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode == HC_ACTION) {
      const auto* pInfo = reinterpret_cast<const CWPSTRUCT*>(lParam);
      Seen(pInfo->hwnd, pInfo->message);
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
  }
  static LRESULT CALLBACK GetHook(int nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode == HC_ACTION && wParam == PM_REMOVE) {
      const auto* pMsg = reinterpret_cast<const MSG*>(lParam);
      Seen(pMsg->hwnd, pMsg->message);
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
  }
  static int s_nPaints;
  HHOOK m_hCallHook = nullptr;
  HHOOK m_hGetHook = nullptr;
};
int PaintCount::s_nPaints = 0;

struct MenuBench {
  explicit MenuBench(BOOL bShadows = TRUE) {
    StartMenuBench();
    owner.CreateEx(0, AfxRegisterWndClass(0), L"Menu bench", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                   nullptr);
    ::SetForegroundWindow(owner.m_hWnd);
    commandBars = new CKTPCommandBars;
    commandBars->SetSite(&owner);
    commandBars->GetCommandBarsOptions()->nAnimationType = 5;
    CKTPPaintManager* pPaintManager = commandBars->GetPaintManager();
    if (CKTPShadowManager* pShadows = pPaintManager ? pPaintManager->GetShadowManager() : nullptr) {
      nShadowOptions = pShadows->m_nShadowOptions;
      if (bShadows)
        pShadows->m_nShadowOptions |= ktpShadowAlways;
      else
        pShadows->m_nShadowOptions &= ~ktpShadowAlways;
    }
  }
  ~MenuBench() {
    CKTPPaintManager* pPaintManager = commandBars->GetPaintManager();
    if (CKTPShadowManager* pShadows = pPaintManager ? pPaintManager->GetShadowManager() : nullptr)
      pShadows->m_nShadowOptions = nShadowOptions;
    commandBars->InternalRelease();
    owner.DestroyWindow();
  }

  void OpenOurs(CMenu* pMenu, int nCycles = kCycles) {
    owner.m_pCommandBars = commandBars;
    for (int i = 0; i < nCycles; ++i) {
      CKTPPopupBar* pPopup = CKTPPopupBar::CreatePopupBar(commandBars);
      pPopup->LoadMenu(pMenu);
      ::PostMessageW(owner.m_hWnd, WM_CANCELMODE, 0, 0);
      ::SetTimer(owner.m_hWnd, kWatchdogTimer, 2000, nullptr);
      CKTPCommandBars::TrackPopupMenu(pPopup, TPM_RETURNCMD | TPM_NONOTIFY, 100, 100, &owner);
      ::KillTimer(owner.m_hWnd, kWatchdogTimer);
      pPopup->InternalRelease();
    }
    owner.m_pCommandBars = nullptr;
  }

  void OpenSystem(CMenu* pMenu, int nCycles = kCycles) {
    for (int i = 0; i < nCycles; ++i) {
      ::PostMessageW(owner.m_hWnd, WM_CANCELMODE, 0, 0);
      ::SetTimer(owner.m_hWnd, kWatchdogTimer, 2000, nullptr);
      ::TrackPopupMenu(pMenu->m_hMenu, TPM_RETURNCMD | TPM_NONOTIFY, 100, 100, 0, owner.m_hWnd, nullptr);
      ::KillTimer(owner.m_hWnd, kWatchdogTimer);
    }
  }

  // Messages either side left behind (a cancel nobody took) go before the
  // next run.
  void Drain() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        ::PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      if (msg.message == WM_CANCELMODE) continue;
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }

  bench::Result Run(int nItems) {
    BenchMenu menu(nItems);
    // One untimed cycle of each side under the paint counter.
    int nOurPaints = 0, nSystemPaints = 0;
    {
      PaintCount paints;
      OpenOurs(&menu.menu, 1);
      nOurPaints = paints.Count();
    }
    {
      PaintCount paints;
      OpenSystem(&menu.menu, 1);
      nSystemPaints = paints.Count();
    }
    Drain();
    bench::Result result = bench::compare(
        nItems * kCycles, [&] { OpenOurs(&menu.menu); }, [&] { OpenSystem(&menu.menu); }, 7, [&] { Drain(); });
    result.note = std::to_string(nItems) +
                  "-item menu opened and closed by a posted cancel: CKTPCommandBars::TrackPopupMenu / the "
                  "system's TrackPopupMenu, goal <= 2";
    if (owner.m_nWatchdogs > 0) result.note += " (" + std::to_string(owner.m_nWatchdogs) + " closed by the watchdog)";
    result.note += "; paints of one opening: ours " + std::to_string(nOurPaints) + ", the system's " +
                   std::to_string(nSystemPaints);
    return result;
  }

  CMenuOwner owner;
  CKTPCommandBars* commandBars = nullptr;
  int nShadowOptions = 0;
};

}  // namespace

KESTRO_BENCH_FIGURE(commandbars_menu_open_30_vs_system) {
  MenuBench bench;
  return bench.Run(30);
}

KESTRO_BENCH_FIGURE(commandbars_menu_open_200_vs_system) {
  MenuBench bench;
  return bench.Run(200);
}

// The same 30-item menu without shadows: what the two shadow windows of a
// popup cost against the rest of opening it.
KESTRO_BENCH_FIGURE(commandbars_menu_open_30_no_shadow_vs_system) {
  MenuBench bench(FALSE);
  bench::Result result = bench.Run(30);
  result.note = "without shadows: " + result.note;
  return result;
}
