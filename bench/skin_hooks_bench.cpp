// The skin's redirected GetSysColor against the system's own, called the
// way every control calls it: through this program's import slot. One
// figure answers from an enabled skin, the other passes through to the
// system while the redirection is installed but no skin is enabled.
#include "bench/bench.h"

#include <windows.h>

#include <bit>
#include <cstddef>

#include "toolkit/common/KTPApplication.h"
#include "toolkit/skin/KTPSkinManager.h"
#include "toolkit/skin/KTPSkinManagerApiHook.h"

namespace {

constexpr int kCalls = 200000;

void StartToolkit() {
  static const BOOL bStarted = KTPInitializeApplication(0);
  (void)bStarted;
}

// Through the import slot at each call (an inlined caller could keep the
// slot's old value in a register).
__attribute__((noinline)) DWORD ImportedGetSysColor(int nIndex) { return ::GetSysColor(nIndex); }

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
    m_pSchema->GetMetrics()->m_clrTheme[COLOR_BTNFACE] = RGB(0x12, 0x34, 0x56);
    m_dwApplyOptions = 15;
    m_bEnabled = bEnabled;
  }
  ~BenchSkinManager() override { m_bEnabled = FALSE; }
};

bench::Result CompareRedirected(BOOL bEnabled) {
  StartToolkit();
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
