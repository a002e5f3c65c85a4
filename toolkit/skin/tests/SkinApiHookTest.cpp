// The API redirection end to end in this process: the hook table, the
// program's and a probe library's import slots patched and restored, late
// loads and frees, exclusions, and the GetSysColor replacements answering
// from an enabled skin's metrics.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <bit>
#include <cstddef>
#include <set>
#include <string>
#include <thread>

#include "toolkit/skin/redirect/KTPSkinApiHookTable.h"
#include "toolkit/skin/redirect/KTPSkinColorHooks.h"
#include "toolkit/skin/redirect/KTPSkinLoaderHooks.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/redirect/KTPSkinManagerApiHook.h"
#include "toolkit/skin/redirect/KTPSkinManagerModuleList.h"
#include "toolkit/skin/redirect/KTPSkinPeImage.h"
#include "toolkit/skin/redirect/KTPSkinThemeHooks.h"
#include "toolkit/skin/tests/SkinImportCalls.h"
#include "toolkit/skin/tests/SkinTestProbe.h"

extern "C" {
// This program's own import slots.
extern void* __imp_GetSysColor;
extern void* __imp_GetSysColorBrush;
extern void* __imp_LoadLibraryW;
extern void* __imp_FreeLibrary;
}

namespace {

constexpr COLORREF kSkinFace = RGB(0x12, 0x34, 0x56);

void* Slot(void* const volatile& slot) { return slot; }

// The system entry points, read before any hook is installed.
struct SystemEntries {
  void* getSysColor;
  void* getSysColorBrush;
  void* loadLibraryW;
  void* freeLibrary;
};
const SystemEntries& System() {
  static const SystemEntries entries = {
      std::bit_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetSysColor")),
      std::bit_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetSysColorBrush")),
      std::bit_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "LoadLibraryW")),
      std::bit_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "FreeLibrary")),
  };
  return entries;
}

// Calls through this program's import slots, each made afresh: within one
// function the compiler may load an import slot once and keep it across the
// installation, which would bypass the patch being tested.
__attribute__((noinline)) DWORD CallGetSysColor(int nIndex) { return GetSysColor(nIndex); }
using skintest::CallGetSysColorBrush;
__attribute__((noinline)) FARPROC CallGetProcAddress(HMODULE h, LPCSTR lpszName) { return GetProcAddress(h, lpszName); }
__attribute__((noinline)) HMODULE CallLoadLibrary(LPCWSTR lpszName) { return LoadLibraryW(lpszName); }
__attribute__((noinline)) HMODULE CallLoadLibraryEx(LPCWSTR lpszName) { return LoadLibraryExW(lpszName, nullptr, 0); }
__attribute__((noinline)) BOOL CallFreeLibrary(HMODULE h) { return FreeLibrary(h); }
__attribute__((noinline)) HMODULE CallGetModuleHandle(LPCWSTR lpszName) { return GetModuleHandleW(lpszName); }
__attribute__((noinline)) BOOL CallGetModuleHandleEx(DWORD dwFlags, LPCWSTR lpszName, HMODULE* ph) {
  return GetModuleHandleExW(dwFlags, lpszName, ph);
}

DWORD SystemGetSysColor(int nIndex) { return std::bit_cast<DWORD(WINAPI*)(int)>(System().getSysColor)(nIndex); }

// A schema without a skin source behind it: the metrics are all the
// redirection reads. (Schemas made by a skin reader take their source.)
template <class Schema = CKTPSkinManagerSchema>
Schema* NewBareSchema() {
  if constexpr (requires { new Schema(nullptr); })
    return new Schema(nullptr);
  else
    return new Schema();
}

// A manager with a skin enabled whose button face is kSkinFace; current
// while it lives. (No skin reader is needed to prove the redirection.)
class EnabledSkinManager : public CKTPSkinManager {
 public:
  explicit EnabledSkinManager(DWORD dwOptions = 15) {
    m_pSchema = NewBareSchema();
    CKTPSkinManagerMetrics* pMetrics = m_pSchema->GetMetrics();
    pMetrics->m_clrTheme[COLOR_BTNFACE] = kSkinFace;
    pMetrics->m_brTheme[COLOR_BTNFACE] = CreateSolidBrush(kSkinFace);
    m_dwApplyOptions = dwOptions;
    m_bEnabled = TRUE;
  }
  ~EnabledSkinManager() override { m_bEnabled = FALSE; }
  HBRUSH SkinBrush() { return GetMetrics()->m_brTheme[COLOR_BTNFACE]; }
};

// How many of a module's USER32 import slots hold this value.
int CountUser32Slots(HMODULE hModule, void* pValue) {
  int nCount = 0;
  CKTPSkinPeImage(hModule).ForEachImportSlot("USER32.DLL", [&](ULONG_PTR* pSlot) {
    nCount += reinterpret_cast<void*>(*pSlot) == pValue;
    return TRUE;
  });
  return nCount;
}

class KTPSkinApiHook : public ::testing::Test {
 protected:
  void SetUp() override {
    (void)System();
    ASSERT_FALSE(CKTPSkinManagerLegacyApiHook::IsInstalled()) << "a previous test left hooks installed";
  }
  void TearDown() override {
    EXPECT_EQ(Slot(__imp_GetSysColor), System().getSysColor) << "every test ends with the slots restored";
    EXPECT_EQ(Slot(__imp_LoadLibraryW), System().loadLibraryW);
  }
};

}  // namespace

TEST(KTPSkinApiHookTable, HasEveryIdOnceWithItsMaskPredicateAndBuiltReplacements) {
  const KTP_SKINAPIHOOK_ROW* pRows = KTPSkinApiHookTable();
  std::set<int> ids;
  for (int nRow = 0; nRow < kKTPSkinHookCount; ++nRow) ids.insert(pRows[nRow].nId);
  EXPECT_EQ(ids.size(), 135u);
  EXPECT_EQ(*ids.begin(), 0);
  EXPECT_EQ(*ids.rbegin(), 134);

  for (int nRow = 0; nRow < 88; ++nRow) {
    EXPECT_EQ(pRows[nRow].nId, nRow);
    EXPECT_EQ(pRows[nRow].dwMask, 0u);
    EXPECT_NE(pRows[nRow].pfnReplacement, nullptr) << nRow;
  }
  struct Case {
    int row, id;
    const char* module;
    const char* function;
    DWORD mask;
    KTPSkinOsPredicate predicate;
    bool built;
  };
  const Case cases[] = {
      {0, 0, "KERNEL32.DLL", "LoadLibraryA", 0, ktpSkinOsAny, true},
      {12, 12, "API-MS-WIN-CORE-LIBRARYLOADER-PRIVATE-L1-1-0.DLL", "LoadLibraryW", 0, ktpSkinOsWin81, true},
      {55, 55, "API-MS-WIN-CORE-LIBRARYLOADER-L2-1-0.DLL", "GetProcAddress", 0, ktpSkinOsWin10, true},
      {81, 81, "API-MS-WIN-CORE-LIBRARYLOADER-L1-1-0.DLL", "GetModuleHandleExW", 0, ktpSkinOsWin7, true},
      {88, 88, "KERNEL32.DLL", "CreateThread", 0, ktpSkinOsAny, true},
      {90, 90, "API-MS-WIN-CORE-PROCESSTHREADS-L1-1-2.DLL", "CreateThread", 0, ktpSkinOsWin81, true},
      {93, 114, "USER32.DLL", "DefWindowProcA", 0, ktpSkinOsAny, true},
      {103, 134, "DWMAPI.DLL", "DwmExtendFrameIntoClientArea", 0, ktpSkinOsWin7, true},
      {104, 93, "USER32.DLL", "GetSysColor", 4, ktpSkinOsAny, true},
      {105, 94, "USER32.DLL", "GetSysColorBrush", 4, ktpSkinOsAny, true},
      {109, 101, "UXTHEME.DLL", "OpenThemeData", 4, ktpSkinOsAny, true},
      {121, 97, "USER32.DLL", "SetScrollInfo", 2, ktpSkinOsAny, true},
      {126, 112, "USER32.DLL", "SystemParametersInfoA", 3, ktpSkinOsAny, true},
      {133, 131, "WIN32U.DLL", "NtUserTrackPopupMenuEx", 8, ktpSkinOsWin7, true},
      {134, 133, "USER32.DLL", "GetMenuItemRect", 8, ktpSkinOsAny, true},
  };
  for (const Case& c : cases) {
    const KTP_SKINAPIHOOK_ROW& row = pRows[c.row];
    EXPECT_EQ(row.nId, c.id) << c.row;
    EXPECT_STREQ(row.lpszModule, c.module) << c.row;
    EXPECT_STREQ(row.lpszFunction, c.function) << c.row;
    EXPECT_EQ(row.dwMask, c.mask) << c.row;
    EXPECT_EQ(row.predicate, c.predicate) << c.row;
    EXPECT_EQ(row.pfnReplacement != nullptr, c.built) << c.row;
  }
  // Every row has its replacement.
  for (int nRow = 0; nRow < kKTPSkinHookCount; ++nRow) EXPECT_NE(pRows[nRow].pfnReplacement, nullptr) << pRows[nRow].nId;
}

TEST_F(KTPSkinApiHook, InstallPatchesProgramAndProbeAndUnhookAllRestoresEverySlot) {
  const std::wstring probePath = SkinProbePath();
  SkinProbe probe(CallLoadLibrary(probePath.c_str()));
  ASSERT_TRUE(probe.buttonFace && probe.slot);
  const DWORD dwSystemFace = SystemGetSysColor(COLOR_BTNFACE);
  ASSERT_NE(dwSystemFace, kSkinFace);
  const HMODULE hComCtl = LoadLibraryExW(L"comctl32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  ASSERT_NE(hComCtl, nullptr);
  {
    EnabledSkinManager manager;
    CKTPSkinManagerLegacyApiHook* pHook = manager.GetApiHook();
    pHook->InstallHooks();
    ASSERT_TRUE(CKTPSkinManagerLegacyApiHook::IsInstalled());

    void* pReplacement = std::bit_cast<void*>(&KTPSkinGetSysColorHook);
    EXPECT_EQ(Slot(__imp_GetSysColor), pReplacement);
    EXPECT_EQ(Slot(__imp_GetSysColorBrush), std::bit_cast<void*>(&KTPSkinGetSysColorBrushHook));
    EXPECT_NE(Slot(__imp_LoadLibraryW), System().loadLibraryW) << "the loader functions are redirected";
    EXPECT_EQ(probe.SlotValue(), pReplacement);
    // The system's own libraries are patched too (the common controls
    // import GetSysColor the ordinary way).
    EXPECT_EQ(CountUser32Slots(hComCtl, pReplacement), 1);

    EXPECT_EQ(CallGetSysColor(COLOR_BTNFACE), kSkinFace);
    EXPECT_EQ(probe.buttonFace(), kSkinFace);
    EXPECT_EQ(CallGetSysColorBrush(COLOR_BTNFACE), manager.SkinBrush());
    // Entries the skin leaves unset, and indexes beyond the skin's, are the
    // system's.
    EXPECT_EQ(CallGetSysColor(COLOR_WINDOWTEXT), SystemGetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(CallGetSysColor(31), SystemGetSysColor(31));
    // Binding by name at run time reaches the replacement too.
    EXPECT_EQ(std::bit_cast<void*>(CallGetProcAddress(GetModuleHandleW(L"user32.dll"), "GetSysColor")), pReplacement);
    EXPECT_EQ(pHook->GetHookedFunction(135), nullptr);
    EXPECT_EQ(CKTPSkinManagerApiHookBase::GetAfxWndProc(), &AfxWndProc);
    ASSERT_NE(pHook->GetHookedFunction(kKTPSkinHookGetSysColor), nullptr);
    EXPECT_EQ(pHook->GetSystemFunction(kKTPSkinHookGetSysColor), System().getSysColor);

    // Installing again changes nothing: no slot, no module count.
    const LONG nProbeRefs = pHook->GetModuleRef(probe.hModule);
    EXPECT_EQ(nProbeRefs, 1);
    void* pLoadSlot = Slot(__imp_LoadLibraryW);
    pHook->InstallHooks();
    EXPECT_EQ(pHook->GetModuleRef(probe.hModule), nProbeRefs);
    EXPECT_EQ(Slot(__imp_LoadLibraryW), pLoadSlot);
    EXPECT_EQ(probe.SlotValue(), pReplacement);

    // Another hook can neither install over this one nor remove it.
    CKTPSkinManagerLegacyApiHook other;
    other.InstallHooks();
    other.UnhookAll();
    EXPECT_TRUE(CKTPSkinManagerLegacyApiHook::IsInstalled());
    EXPECT_EQ(CallGetSysColor(COLOR_BTNFACE), kSkinFace);

    pHook->UnhookAll();
    EXPECT_FALSE(CKTPSkinManagerLegacyApiHook::IsInstalled());
    EXPECT_EQ(Slot(__imp_GetSysColor), System().getSysColor);
    EXPECT_EQ(Slot(__imp_GetSysColorBrush), System().getSysColorBrush);
    EXPECT_EQ(Slot(__imp_LoadLibraryW), System().loadLibraryW);
    EXPECT_EQ(Slot(__imp_FreeLibrary), System().freeLibrary);
    EXPECT_EQ(probe.SlotValue(), System().getSysColor);
    EXPECT_EQ(CountUser32Slots(hComCtl, pReplacement), 0);
    EXPECT_EQ(CountUser32Slots(hComCtl, System().getSysColor), 1);
    EXPECT_EQ(CallGetSysColor(COLOR_BTNFACE), dwSystemFace);
    EXPECT_EQ(probe.buttonFace(), dwSystemFace);
    pHook->UnhookAll();  // a second removal changes nothing
    EXPECT_EQ(Slot(__imp_GetSysColor), System().getSysColor);
  }
  CallFreeLibrary(probe.hModule);
  FreeLibrary(hComCtl);
}

TEST_F(KTPSkinApiHook, ALaterLoadIsPatchedAtOnceAndRestoredAtItsLastFree) {
  const std::wstring probePath = SkinProbePath();
  EnabledSkinManager manager;
  CKTPSkinManagerLegacyApiHook* pHook = manager.GetApiHook();
  pHook->InstallHooks();
  void* pReplacement = std::bit_cast<void*>(&KTPSkinGetSysColorHook);

  SkinProbe probe(CallLoadLibrary(probePath.c_str()));
  ASSERT_TRUE(probe.buttonFace && probe.slot);
  EXPECT_EQ(probe.SlotValue(), pReplacement);
  EXPECT_EQ(probe.buttonFace(), kSkinFace);
  EXPECT_EQ(pHook->GetModuleRef(probe.hModule), 1);

  // A reference the redirection does not count keeps the image mapped, so
  // that its slot can be read after the counted frees.
  HMODULE hUncounted = nullptr;
  ASSERT_TRUE(GetModuleHandleExW(0, probePath.c_str(), &hUncounted));
  ASSERT_EQ(CallLoadLibraryEx(probePath.c_str()), probe.hModule);
  EXPECT_EQ(pHook->GetModuleRef(probe.hModule), 2);

  ASSERT_TRUE(CallFreeLibrary(probe.hModule));
  EXPECT_EQ(probe.SlotValue(), pReplacement) << "one counted reference is left";
  ASSERT_TRUE(CallFreeLibrary(probe.hModule));
  EXPECT_EQ(probe.SlotValue(), System().getSysColor) << "restored before the last counted free";
  EXPECT_EQ(pHook->GetModuleRef(probe.hModule), 0);
  EXPECT_EQ(CallGetSysColor(COLOR_BTNFACE), kSkinFace) << "the program stays redirected";
  ASSERT_TRUE(CallFreeLibrary(hUncounted));
  pHook->UnhookAll();
}

TEST_F(KTPSkinApiHook, AnExcludedModuleStaysUnpatchedWhenLoadedBeforeOrAfter) {
  const std::wstring probePath = SkinProbePath();
  std::wstring upperPath = probePath;
  CharUpperW(upperPath.data());
  // The forms a program may exclude a module by: a prefix pattern, the name
  // without extension, the full path; each in another case.
  for (const std::wstring& exclusion : {std::wstring(L"ktpskinPROBE*"), std::wstring(L"KTPSKINPROBE"), upperPath}) {
    for (bool bLoadFirst : {true, false}) {
      HMODULE hEarly = bLoadFirst ? CallLoadLibrary(probePath.c_str()) : nullptr;
      {
        EnabledSkinManager manager;
        manager.ExcludeModule(exclusion.c_str());
        CKTPSkinManagerLegacyApiHook* pHook = manager.GetApiHook();
        pHook->InstallHooks();
        SkinProbe probe(CallLoadLibrary(probePath.c_str()));
        ASSERT_TRUE(probe.slot);
        EXPECT_EQ(probe.SlotValue(), System().getSysColor) << bLoadFirst;
        EXPECT_EQ(probe.buttonFace(), SystemGetSysColor(COLOR_BTNFACE)) << bLoadFirst;
        EXPECT_EQ(CallGetSysColor(COLOR_BTNFACE), kSkinFace) << "the program is patched whatever the exclusions";
        CallFreeLibrary(probe.hModule);
        pHook->UnhookAll();
      }
      if (hEarly) CallFreeLibrary(hEarly);
    }
  }
}

TEST_F(KTPSkinApiHook, RowsOutsideTheApplyOptionsAreNotInstalled) {
  EnabledSkinManager manager;
  CKTPSkinManagerLegacyApiHook* pHook = manager.GetApiHook();
  // An earlier installation with colours leaves its colour records behind.
  pHook->InstallHooks();
  pHook->UnhookAll();

  manager.SetApplyOptions(ktpSkinApplyMenus);
  pHook->InstallHooks();
  EXPECT_EQ(Slot(__imp_GetSysColor), System().getSysColor) << "the colour rows need ktpSkinApplyColors";
  EXPECT_NE(Slot(__imp_LoadLibraryW), System().loadLibraryW) << "mask 0 rows are always installed";
  EXPECT_EQ(CallGetSysColor(COLOR_BTNFACE), SystemGetSysColor(COLOR_BTNFACE));
  // Nor does a module loaded now get them.
  SkinProbe probe(CallLoadLibrary(SkinProbePath().c_str()));
  ASSERT_TRUE(probe.slot);
  EXPECT_EQ(probe.SlotValue(), System().getSysColor);
  EXPECT_EQ(probe.buttonFace(), SystemGetSysColor(COLOR_BTNFACE));
  CallFreeLibrary(probe.hModule);
  pHook->UnhookAll();
}

TEST_F(KTPSkinApiHook, TheSubstituteHandleStandsForTheVisualStyleLibraryAndNeverReachesTheSystem) {
  EnabledSkinManager manager;
  CKTPSkinManagerLegacyApiHook* pHook = manager.GetApiHook();
  const HMODULE hUxTheme = LoadLibraryExW(L"uxtheme.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  ASSERT_NE(hUxTheme, nullptr);
  // This program imports the visual-style functions, so their rows are
  // installed with the skin's colours.
  pHook->InstallHooks();
  ASSERT_NE(pHook->GetHookedFunction(kKTPSkinHookOpenThemeData), nullptr);
  ASSERT_TRUE(pHook->GetHookedFunction(kKTPSkinHookOpenThemeData)->IsInstalled());

  struct Case {
    LPCWSTR name;
    bool substitute;
  };
  const Case cases[] = {{L"UxTheme.dll", true}, {L"UXTHEME.DLL", true}, {L"uxtheme", false}, {L"user32.dll", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(CallGetModuleHandle(c.name) == KTP_UXTHEME_SUBSTITUTE_HANDLE, c.substitute) << c.name;
    HMODULE h = nullptr;
    ASSERT_TRUE(CallGetModuleHandleEx(0, c.name, &h) || !c.substitute) << c.name;
    EXPECT_EQ(h == KTP_UXTHEME_SUBSTITUTE_HANDLE, c.substitute) << c.name;
    // The "reference" that came with the substitute is given back without
    // the system ever seeing the handle; a real one is freed for real.
    if (h) {
      EXPECT_TRUE(CallFreeLibrary(h)) << c.name;
    }
  }
  // With FROM_ADDRESS the argument is an address, never compared as text.
  HMODULE hFromAddress = nullptr;
  static const wchar_t kLooksLikeTheName[] = L"UxTheme.dll";
  EXPECT_TRUE(
      CallGetModuleHandleEx(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            kLooksLikeTheName, &hFromAddress));
  EXPECT_EQ(hFromAddress, GetModuleHandleW(nullptr)) << "the address lies in this program";
  // Redirected names bound through the substitute reach the replacements;
  // the others resolve in the real library.
  EXPECT_EQ(std::bit_cast<void*>(CallGetProcAddress(KTP_UXTHEME_SUBSTITUTE_HANDLE, "OpenThemeData")),
            std::bit_cast<void*>(&KTPSkinOpenThemeDataHook));
  EXPECT_EQ(std::bit_cast<void*>(CallGetProcAddress(KTP_UXTHEME_SUBSTITUTE_HANDLE, "CloseThemeData")),
            std::bit_cast<void*>(&KTPSkinCloseThemeDataHook));
  EXPECT_EQ(CallGetProcAddress(KTP_UXTHEME_SUBSTITUTE_HANDLE, "DrawThemeText"),
            GetProcAddress(hUxTheme, "DrawThemeText"));
  EXPECT_EQ(CallGetProcAddress(KTP_UXTHEME_SUBSTITUTE_HANDLE, MAKEINTRESOURCEA(1)),
            GetProcAddress(hUxTheme, MAKEINTRESOURCEA(1)));

  // Without a skin with colours, and after removal, the real library
  // answers again.
  manager.SetApplyOptions(ktpSkinApplyMenus);
  EXPECT_EQ(CallGetModuleHandle(L"UxTheme.dll"), hUxTheme);
  manager.SetApplyOptions(15);
  EXPECT_EQ(CallGetModuleHandle(L"UxTheme.dll"), KTP_UXTHEME_SUBSTITUTE_HANDLE);
  pHook->UnhookAll();
  EXPECT_EQ(CallGetModuleHandle(L"UxTheme.dll"), hUxTheme);
  FreeLibrary(hUxTheme);
}

TEST_F(KTPSkinApiHook, LibraryNamesAreLoadedFromTheSystemFolderOnly) {
  // A library planted beside the program under a name the table might ask
  // for by bare name must never be loaded by the redirection.
  const std::wstring planted = SkinProbePath(L"KTPSkinPlanted.dll");
  ASSERT_TRUE(CopyFileW(SkinProbePath().c_str(), planted.c_str(), FALSE));
  {
    EnabledSkinManager manager;
    CKTPSkinManagerLegacyApiHook* pHook = manager.GetApiHook();
    CKTPSkinManagerModuleList list(GetCurrentProcessId(), TRUE);
    EXPECT_EQ(pHook->HookImport(7, "KTPSkinPlanted.dll", "ProbeButtonFace",
                                std::bit_cast<void*>(&KTPSkinGetSysColorHook), &list),
              nullptr);
    EXPECT_EQ(GetModuleHandleW(L"KTPSkinPlanted.dll"), nullptr);
  }
  DeleteFileW(planted.c_str());
}

TEST_F(KTPSkinApiHook, ReplacementsStayCallableAfterTheirHookIsGone) {
  {
    EnabledSkinManager manager;
    manager.GetApiHook()->InstallHooks();
    EXPECT_EQ(CallGetSysColor(COLOR_BTNFACE), kSkinFace);
  }
  // A caller that kept the replacement's address (another thread, a
  // GetProcAddress result) still reaches the system through it.
  CKTPSkinManagerLegacyApiFunction* pFunction = CKTPSkinManagerLegacyApiFunction::GetPublished(kKTPSkinHookGetSysColor);
  ASSERT_NE(pFunction, nullptr);
  EXPECT_EQ(pFunction->GetSystemEntry(), System().getSysColor);
  EXPECT_FALSE(pFunction->IsInstalled());
  EXPECT_EQ(KTPSkinGetSysColorHook(COLOR_BTNFACE), SystemGetSysColor(COLOR_BTNFACE));
  auto pfnLoad = std::bit_cast<HMODULE(WINAPI*)(LPCWSTR)>(KTPSkinLoaderReplacement(kKTPSkinHookLoadLibraryW));
  const HMODULE hProbe = pfnLoad(SkinProbePath().c_str());
  EXPECT_NE(hProbe, nullptr);
  CallFreeLibrary(hProbe);
}

TEST_F(KTPSkinApiHook, CallsOnAnotherThreadGetAValidAnswerWhileHooksComeAndGo) {
  const DWORD dwSystemFace = SystemGetSysColor(COLOR_BTNFACE);
  EnabledSkinManager manager;
  std::atomic<bool> bStop{false};
  std::atomic<long> nCalls{0};
  std::atomic<long> nWrong{0};
  std::thread worker([&] {
    while (!bStop) {
      const DWORD dw = CallGetSysColor(COLOR_BTNFACE);
      if (dw != kSkinFace && dw != dwSystemFace) ++nWrong;
      ++nCalls;
    }
  });
  while (nCalls == 0) Sleep(0);
  for (int nRound = 0; nRound < 20; ++nRound) {
    manager.GetApiHook()->InstallHooks();
    manager.GetApiHook()->UnhookAll();
  }
  bStop = true;
  worker.join();
  EXPECT_EQ(nWrong, 0);
}
