// What loading a skin costs, taken apart, and how it grows with the number of
// loaded modules (the redirection rewrites the import tables of every one).
// - skin_load_steps: one LoadSkin + unload of Setup's RudovaKESTRO skin with
//   the redirection installed and as many module exclusions as Setup adds; the note gives each step's best time (opening
//   the source and parsing, metrics, toolkit colours, installing and removing
//   the redirection, telling the windows). The ratio is the whole load
//   against the parse alone.
// - skin_load_60_vs_20_extra_modules: the same load with 60 small libraries
//   of the bench build loaded beside what the process has anyway, against
//   20 of them (the bench process alone already has some forty modules).
#include "bench/harness/bench.h"
#include "bench/harness/BenchToolkit.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/manager/KTPSkinManagerResourceFile.h"
#include "toolkit/skin/manager/KTPSkinManagerSchema.h"

namespace {

int LoadedModuleCount() {
  HMODULE modules[1024];
  DWORD cb = 0;
  if (!::EnumProcessModules(::GetCurrentProcess(), modules, sizeof(modules), &cb)) return 0;
  return static_cast<int>(cb / sizeof(HMODULE));
}

// A manager that times the steps LoadSkin takes through its virtual members.
class TimedSkinManager : public CKTPSkinManager {
 public:
  // As many exclusions as Setup adds (a prefix pattern and 81 names), none
  // of them loaded here: the exclusion test runs for every module and row.
  TimedSkinManager() {
    ExcludeModule(L"SetupAPI*");
    for (int i = 1; i <= 81; ++i) {
      wchar_t name[32];
      std::swprintf(name, 32, L"EXCLUDED%02d.dll", i);
      ExcludeModule(name);
    }
  }
  double m_install = 0, m_remove = 0, m_changed = 0;
  void OnSkinChanged(BOOL bPrevState, BOOL bNewState) override {
    const double t = bench::now();
    CKTPSkinManager::OnSkinChanged(bPrevState, bNewState);
    m_changed += bench::now() - t;
  }

 protected:
  void InstallApiHooks() override {
    const double t = bench::now();
    CKTPSkinManager::InstallApiHooks();
    m_install += bench::now() - t;
  }
  void RemoveApiHooks() override {
    const double t = bench::now();
    CKTPSkinManager::RemoveApiHooks();
    m_remove += bench::now() - t;
  }
};

const wchar_t kSkin[] = L"RudovaKESTRO.ini";

// One load and unload as the programs do it; seconds.
double LoadAndUnload(CKTPSkinManager& manager, const std::wstring& setup) {
  const double t = bench::now();
  manager.LoadSkin(setup.c_str(), kSkin);
  manager.LoadSkin(nullptr, nullptr);
  return bench::now() - t;
}

// The small libraries of the bench build, loaded until nTarget of them are;
// freed with the object.
class ExtraModules {
 public:
  void LoadUntil(int nTarget) {
    const std::wstring folder = bench::binFolder();
    while (m_next < nTarget && m_next < 60) {
      wchar_t name[64];
      std::swprintf(name, 64, L"bench_module_%02d.dll", ++m_next);
      if (HMODULE h = ::LoadLibraryW((folder + name).c_str())) m_modules.push_back(h);
    }
  }
  ~ExtraModules() {
    for (HMODULE h : m_modules) ::FreeLibrary(h);
  }

 private:
  int m_next = 0;
  std::vector<HMODULE> m_modules;
};

}  // namespace

KESTRO_BENCH_FIGURE(skin_load_steps) {
  bench::StartToolkit();
  const std::wstring setup = bench::binFolder() + L"Setup.exe";
  bench::Result result;
  result.units = 1;
  double best = 1e30, bestParse = 1e30, bestMetrics = 1e30, bestColors = 1e30;
  double bestInstall = 1e30, bestRemove = 1e30, bestChanged = 1e30;
  {
    TimedSkinManager manager;
    manager.SetApplyOptions(15);
    LoadAndUnload(manager, setup);  // warm: the program's module mapped, caches made
    for (int run = 0; run < 9; ++run) {
      manager.m_install = manager.m_remove = manager.m_changed = 0;
      best = std::min(best, LoadAndUnload(manager, setup));
      bestInstall = std::min(bestInstall, manager.m_install);
      bestRemove = std::min(bestRemove, manager.m_remove);
      bestChanged = std::min(bestChanged, manager.m_changed);

      // The parse, the metrics and the colours alone, on a source of their own.
      double t = bench::now();
      auto* pFile = new CKTPSkinManagerResourceFile(&manager);
      CKTPSkinManagerSchema* pSchema = pFile->Open(setup.c_str(), kSkin) ? pFile->CreateSchema() : nullptr;
      if (pSchema) pSchema->ReadProperties();
      bestParse = std::min(bestParse, bench::now() - t);
      t = bench::now();
      if (pSchema) pSchema->RefreshMetrics();
      bestMetrics = std::min(bestMetrics, bench::now() - t);
      if (pSchema) pSchema->InternalRelease();
      pFile->InternalRelease();
      t = bench::now();
      KTPColorManager()->RefreshColors(TRUE);
      bestColors = std::min(bestColors, bench::now() - t);
    }
  }
  result.seconds = best;
  result.baselineSeconds = bestParse;
  char note[512];
  std::snprintf(note, sizeof(note),
                "LoadSkin+unload vs open+parse alone; best ms: parse %.2f, metrics %.2f, colours %.2f, "
                "install hooks %.2f, remove hooks %.2f, tell windows %.2f (%d modules)",
                bestParse * 1e3, bestMetrics * 1e3, bestColors * 1e3, bestInstall * 1e3, bestRemove * 1e3,
                bestChanged * 1e3, LoadedModuleCount());
  result.note = note;
  return result;
}

KESTRO_BENCH_FIGURE(skin_load_60_vs_20_extra_modules) {
  bench::StartToolkit();
  const std::wstring setup = bench::binFolder() + L"Setup.exe";
  const int nStart = LoadedModuleCount();
  bench::Result result;
  result.units = 1;
  result.seconds = result.baselineSeconds = 1e30;
  int n20 = 0, n60 = 0;
  {
    CKTPSkinManager manager;
    manager.SetApplyOptions(15);
    LoadAndUnload(manager, setup);
    for (int run = 0; run < 7; ++run) {
      ExtraModules extra;
      extra.LoadUntil(20);
      n20 = LoadedModuleCount();
      result.baselineSeconds = std::min(result.baselineSeconds, LoadAndUnload(manager, setup));
      extra.LoadUntil(60);
      n60 = LoadedModuleCount();
      result.seconds = std::min(result.seconds, LoadAndUnload(manager, setup));
    }
  }
  char note[256];
  std::snprintf(note, sizeof(note),
                "LoadSkin+unload with 60 extra modules (%d in all) vs 20 extra (%d); the process started with %d", n60,
                n20, nStart);
  result.note = note;
  return result;
}
