// The skin's redirected GetSysColor, GetSystemMetrics and FillRect against
// the system's own, called the way every control calls them: through this
// program's import slots. The GetSysColor figures answer from an enabled
// skin or pass through to the system while the redirection is installed but
// no skin is enabled; GetSystemMetrics answers a skin size, FillRect paints
// with the skin's brush for a system-colour index.
#include "bench/harness/bench.h"
#include "bench/harness/BenchToolkit.h"

#include <windows.h>

#include <bit>
#include <cstddef>

#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/redirect/KTPSkinManagerApiHook.h"
#include "toolkit/skin/objects/KTPSkinObject.h"

namespace {

constexpr int kCalls = 200000;

// Through the import slot at each call (an inlined caller could keep the
// slot's old value in a register).
__attribute__((noinline)) DWORD ImportedGetSysColor(int nIndex) { return ::GetSysColor(nIndex); }
__attribute__((noinline)) int ImportedGetSystemMetrics(int nIndex) { return ::GetSystemMetrics(nIndex); }
__attribute__((noinline)) LRESULT ImportedDefWindowProcW(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  return ::DefWindowProcW(hWnd, nMessage, wParam, lParam);
}
__attribute__((noinline)) int ImportedFillRect(HDC hDC, const RECT* pRect, HBRUSH hBrush) {
  return ::FillRect(hDC, pRect, hBrush);
}

// A schema without a skin source behind it: the metrics are all the
// redirection reads. (Schemas made by a skin reader take their source.)
template <class Schema = CKTPSkinManagerSchema>
Schema* NewBareSchema() {
  if constexpr (requires { new Schema(nullptr); })
    return new Schema(nullptr);
  else
    return new Schema();
}

// A manager whose skin answers the button face; current while it lives.
class BenchSkinManager : public CKTPSkinManager {
 public:
  explicit BenchSkinManager(BOOL bEnabled) {
    m_pSchema = NewBareSchema();
    CKTPSkinManagerMetrics* pMetrics = m_pSchema->GetMetrics();
    pMetrics->m_clrTheme[COLOR_BTNFACE] = RGB(0x12, 0x34, 0x56);
    pMetrics->m_brTheme[COLOR_BTNFACE] = ::CreateSolidBrush(RGB(0x12, 0x34, 0x56));
    pMetrics->m_cxVScroll = 23;
    m_dwApplyOptions = 15;
    m_bEnabled = bEnabled;
  }
  ~BenchSkinManager() override { m_bEnabled = FALSE; }
  // Gives the window a skin object, as the creation hook does.
  void AttachObject(HWND hWnd) {
    auto* pObject = new CKTPSkinObject;
    pObject->m_pManager = this;
    AddSkinObject(hWnd, pObject);
    pObject->AttachHook(hWnd, nullptr, TRUE);
  }
};

bench::Result CompareRedirected(BOOL bEnabled) {
  bench::StartToolkit();
  using GetSysColorFn = DWORD(WINAPI*)(int);
  const auto pfnSystem =
      std::bit_cast<GetSysColorFn>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetSysColor"));
  BenchSkinManager manager(bEnabled);
  manager.GetApiHook()->InstallHooks();
  bench::Result result = bench::compare(
      kCalls,
      [&] {
        DWORD dwSum = 0;
        for (int i = 0; i < kCalls; ++i) dwSum += ImportedGetSysColor(COLOR_BTNFACE);
        bench::keep(&dwSum);
      },
      [&] {
        DWORD dwSum = 0;
        for (int i = 0; i < kCalls; ++i) dwSum += pfnSystem(COLOR_BTNFACE);
        bench::keep(&dwSum);
      });
  manager.GetApiHook()->UnhookAll();
  return result;
}

}  // namespace

KESTRO_BENCH_FIGURE(skin_getsyscolor_redirected) {
  bench::Result result = CompareRedirected(TRUE);
  result.note = "redirected GetSysColor answered by an enabled skin vs the system's GetSysColor";
  return result;
}

KESTRO_BENCH_FIGURE(skin_getsyscolor_pass_through) {
  bench::Result result = CompareRedirected(FALSE);
  result.note = "redirected GetSysColor without an enabled skin vs the system's GetSysColor";
  return result;
}

KESTRO_BENCH_FIGURE(skin_getsystemmetrics_redirected) {
  bench::StartToolkit();
  using GetSystemMetricsFn = int(WINAPI*)(int);
  const auto pfnSystem =
      std::bit_cast<GetSystemMetricsFn>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetSystemMetrics"));
  BenchSkinManager manager(TRUE);
  manager.GetApiHook()->InstallHooks();
  bench::Result result = bench::compare(
      kCalls,
      [&] {
        int nSum = 0;
        for (int i = 0; i < kCalls; ++i) nSum += ImportedGetSystemMetrics(SM_CXVSCROLL);
        bench::keep(&nSum);
      },
      [&] {
        int nSum = 0;
        for (int i = 0; i < kCalls; ++i) nSum += pfnSystem(SM_CXVSCROLL);
        bench::keep(&nSum);
      });
  manager.GetApiHook()->UnhookAll();
  result.note = "redirected GetSystemMetrics answered by an enabled skin vs the system's GetSystemMetrics";
  return result;
}

KESTRO_BENCH_FIGURE(skin_fillrect_redirected) {
  bench::StartToolkit();
  constexpr int kFills = 20000;
  using FillRectFn = int(WINAPI*)(HDC, const RECT*, HBRUSH);
  const auto pfnSystem = std::bit_cast<FillRectFn>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "FillRect"));
  HDC hDC = ::CreateCompatibleDC(nullptr);
  HBITMAP hBitmap = ::CreateCompatibleBitmap(hDC, 16, 16);
  HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
  const RECT rc{0, 0, 16, 16};
  const HBRUSH hIndex = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  bench::Result result;
  {
    BenchSkinManager manager(TRUE);
    manager.GetApiHook()->InstallHooks();
    // The baseline paints with the same skin brush straight away.
    const HBRUSH hSkinBrush = manager.GetMetrics()->GetBrush(COLOR_BTNFACE);
    result = bench::compare(
        kFills,
        [&] {
          for (int i = 0; i < kFills; ++i) ImportedFillRect(hDC, &rc, hIndex);
        },
        [&] {
          for (int i = 0; i < kFills; ++i) pfnSystem(hDC, &rc, hSkinBrush);
        });
    manager.GetApiHook()->UnhookAll();
  }
  ::SelectObject(hDC, hOld);
  ::DeleteObject(hBitmap);
  ::DeleteDC(hDC);
  result.note = "redirected FillRect with a system-colour index painted by the skin's brush vs the system's FillRect";
  return result;
}

// A message the window's skin object leaves to the system, as most messages
// of a window with its own procedure are: the routing's look-up, holds,
// descriptor and message-map search on top of the system's DefWindowProcW.
KESTRO_BENCH_FIGURE(skin_defwindowproc_routed) {
  bench::StartToolkit();
  constexpr int kMessages = 50000;
  constexpr UINT kMessage = WM_APP + 9;
  using DefWindowProcFn = LRESULT(WINAPI*)(HWND, UINT, WPARAM, LPARAM);
  const auto pfnSystem =
      std::bit_cast<DefWindowProcFn>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "DefWindowProcW"));
  const HWND hWnd = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 40, 40, nullptr, nullptr,
                                      ::GetModuleHandleW(nullptr), nullptr);
  bench::Result result;
  {
    BenchSkinManager manager(TRUE);
    manager.AttachObject(hWnd);
    manager.GetApiHook()->InstallHooks();
    result = bench::compare(
        kMessages,
        [&] {
          LRESULT lSum = 0;
          for (int i = 0; i < kMessages; ++i) lSum += ImportedDefWindowProcW(hWnd, kMessage, 0, 0);
          bench::keep(&lSum);
        },
        [&] {
          LRESULT lSum = 0;
          for (int i = 0; i < kMessages; ++i) lSum += pfnSystem(hWnd, kMessage, 0, 0);
          bench::keep(&lSum);
        });
    manager.GetApiHook()->UnhookAll();
    manager.RemoveAll(TRUE);
  }
  ::DestroyWindow(hWnd);
  result.note = "redirected DefWindowProcW routed through the window's skin object vs the system's DefWindowProcW";
  return result;
}
