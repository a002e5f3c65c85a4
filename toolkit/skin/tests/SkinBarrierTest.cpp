// No exception leaves a redirected function, a hook or a callback of the
// skin: one thrown inside (through the barrier's fault seam) comes back as
// the system function's failure value, and the process - and the skin - go
// on as before. An installation that fails half-way leaves nothing behind,
// and the theme wrapper can be routed to the skin's replacements.
#include <gtest/gtest.h>

#include <windows.h>
#include <uxtheme.h>
#include <vssym32.h>

#include <bit>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "toolkit/common/core/KTPBarrier.h"
#include "toolkit/common/system/KTPWinThemeWrapper.h"
#include "toolkit/skin/redirect/KTPSkinColorHooks.h"
#include "toolkit/skin/redirect/KTPSkinDrawingHooks.h"
#include "toolkit/skin/redirect/KTPSkinDwmHooks.h"
#include "toolkit/skin/redirect/KTPSkinLoaderHooks.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/redirect/KTPSkinManagerApiHook.h"
#include "toolkit/skin/manager/KTPSkinManagerHooks.h"
#include "toolkit/skin/menus/KTPSkinMenuBarHooks.h"
#include "toolkit/skin/menus/KTPSkinMenuHooks.h"
#include "toolkit/skin/redirect/KTPSkinMetricsHooks.h"
#include "toolkit/skin/objects/KTPSkinObject.h"
#include "toolkit/skin/frame/KTPSkinScrollBarHooks.h"
#include "toolkit/skin/redirect/KTPSkinThemeHooks.h"
#include "toolkit/skin/redirect/KTPSkinThreadHooks.h"
#include "toolkit/skin/objects/KTPSkinWindowProcHooks.h"
#include "toolkit/skin/tests/SkinImportCalls.h"
#include "toolkit/skin/tests/SkinTestFiles.h"
#include "toolkit/skin/tests/SkinTestProbe.h"

extern "C" {
// The linker's import slots for these two functions. Calls from this program go through them, so a
// slot that differs from the address GetProcAddress gives is patched, and an equal one is not. The
// installation and wrapper tests read them directly for that comparison.
extern void* __imp_GetSystemMetrics;
extern void* __imp_OpenThemeData;
}

namespace {

using skintest::CallGetSystemMetrics;

// These two constants repeat the BtnFace and TextColor values of the skin text below. A change in
// one place has to be made in the other as well, or the colour checks at the end of the tests
// compare against the wrong skin.
constexpr COLORREF kBarrierFace = RGB(18, 52, 86);
constexpr COLORREF kBarrierPushText = RGB(10, 20, 30);

const wchar_t kBarrierSkinIni[] =
    L"[SysMetrics]\n"
    L"ScrollbarWidth = 23\n"
    L"BtnFace = 18 52 86\n"
    L"[Button.PushButton]\n"
    L"TextColor = 10 20 30\n";

// The seam: throws at the one named point, the kind of exception the test
// chose; counts what it threw.
enum class Throw { memory, classLibrary, standard };
std::string g_point;
Throw g_throw = Throw::classLibrary;
// The throw count and the row count are globals because the seam is a plain function pointer and
// can carry no state. FaultAt sets the throw count back to zero, while the row count is reset by
// the one test that uses it.
int g_nThrown = 0;
int g_nRows = 0;

// Counts before it throws, since nothing after the throw runs. The two Afx functions do not
// return, so the cases need no break: with Throw::memory the switch is left by the first throw.
// Any point other than the chosen one passes straight through, so nested barriers on the way are
// not disturbed.
void FailAtPoint(const char* pszPoint) {
  if (g_point != pszPoint) return;
  ++g_nThrown;
  switch (g_throw) {
    case Throw::memory:
      AfxThrowMemoryException();
    case Throw::classLibrary:
      AfxThrowNotSupportedException();
    case Throw::standard:
      throw std::runtime_error(pszPoint);
  }
}

// Arms the seam for one scope. The point, the kind and the count are stored before the seam is
// set, so the first call of the seam already finds them. At the end of the scope the seam is taken
// out first and the name cleared afterwards. Two of these in nested scopes would not work: the
// inner one's end disarms the outer one too.
class FaultAt {
 public:
  FaultAt(const char* pszPoint, Throw kind) {
    g_point = pszPoint;
    g_throw = kind;
    g_nThrown = 0;
    KTPSetFaultSeam(&FailAtPoint);
  }
  ~FaultAt() {
    KTPSetFaultSeam(nullptr);
    g_point.clear();
  }
  // A copy's destructor would switch the seam off while the first object still counts on it, so
  // copying is forbidden.
  FaultAt(const FaultAt&) = delete;
  FaultAt& operator=(const FaultAt&) = delete;
};

// Turns the loader replacement of a given id into a callable pointer. The cast checks nothing but
// the size, so the caller has to name the signature that belongs to the id: the tests use 8 as
// LoadLibraryW, 32 as FreeLibrary, 48 as GetProcAddress and 64 as GetModuleHandleW.
template <class Fn>
Fn Loader(int nId) {
  return std::bit_cast<Fn>(KTPSkinLoaderReplacement(nId));
}

DWORD WINAPI ReturnSeven(LPVOID) { return 7; }

class SkinBarrier : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(CKTPSkinManagerLegacyApiHook::IsInstalled()) << "a previous test left hooks installed";
    m_folder.WriteIni(L"skin\\Skin-Blue.ini", kBarrierSkinIni);
    m_pManager = std::make_unique<CKTPSkinManager>();
  }
  // The seam goes first, because unloading the skin would otherwise run with a fault still armed
  // when a test was left early. The manager may be missing: an ASSERT that fails in SetUp returns
  // before it is made, and TearDown still runs. The two checks come after the manager is gone, so
  // they cover its destructor as well.
  void TearDown() override {
    KTPSetFaultSeam(nullptr);
    if (m_pManager) m_pManager->LoadSkin(nullptr, nullptr);
    m_pManager.reset();
    EXPECT_FALSE(CKTPSkinManagerLegacyApiHook::IsInstalled());
    EXPECT_FALSE(CKTPSkinManagerLegacyApiHook::IsInstalling());
  }
  BOOL Load() { return m_pManager->LoadSkin(m_folder.File(L"skin").c_str(), L"Skin-Blue.ini"); }

  skintest::TempFolder m_folder;
  std::unique_ptr<CKTPSkinManager> m_pManager;
};

}  // namespace

// Runs each replacement with each of the three exception kinds and compares the result, the last
// error, the throw count and the barrier's failure count. One skin stays loaded through the entire
// table, so a lock or flag left held by one case would spoil the cases after it or the checks at
// the end.
TEST_F(SkinBarrier, AnExceptionInAReplacementComesBackAsItsFailureValue) {
  ASSERT_TRUE(Load());
  const HDC hDC = CreateCompatibleDC(nullptr);
  const HWND hWnd =
      CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(hWnd, nullptr);
  const HMENU hMenu = CreatePopupMenu();
  AppendMenuW(hMenu, MF_STRING, 1, L"Item");
  RECT rc{0, 0, 10, 10};
  // The point has to be spelled as the replacement names itself to the barrier, otherwise nothing
  // is thrown and the count check fails. Results are widened to LONG_PTR so that handles, colours,
  // BOOLs and HRESULTs fit one table; E_FAIL is sign-extended the same way on both sides of the
  // comparison.
  struct Case {
    const char* point;
    std::function<LONG_PTR()> call;
    LONG_PTR failure;
  };
  const Case cases[] = {
      // Colours and metrics.
      {"GetSysColor", [] { return LONG_PTR(KTPSkinGetSysColorHook(COLOR_BTNFACE)); }, 0},
      {"GetSysColorBrush", [] { return LONG_PTR(KTPSkinGetSysColorBrushHook(COLOR_BTNFACE)); }, 0},
      {"GetSystemMetrics", [] { return LONG_PTR(KTPSkinGetSystemMetricsHook(SM_CXVSCROLL)); }, 0},
      {"SystemParametersInfoW",
       [] {
         NONCLIENTMETRICSW ncm{sizeof(ncm)};
         return LONG_PTR(KTPSkinSystemParametersInfoWHook(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0));
       },
       FALSE},
      {"AdjustWindowRectEx", [&] { return LONG_PTR(KTPSkinAdjustWindowRectExHook(&rc, WS_CAPTION, FALSE, 0)); }, FALSE},
      // Drawing.
      {"FillRect", [&] { return LONG_PTR(KTPSkinFillRectHook(hDC, &rc, HBRUSH(COLOR_BTNFACE + 1))); }, 0},
      {"DrawEdge", [&] { return LONG_PTR(KTPSkinDrawEdgeHook(hDC, &rc, EDGE_RAISED, BF_RECT)); }, FALSE},
      {"DrawFrameControl", [&] { return LONG_PTR(KTPSkinDrawFrameControlHook(hDC, &rc, DFC_BUTTON, 0)); }, FALSE},
      {"DeleteObject", [] { return LONG_PTR(KTPSkinDeleteObjectHook(GetStockObject(WHITE_BRUSH))); }, FALSE},
      {"DwmExtendFrameIntoClientArea", [&] { return LONG_PTR(KTPSkinDwmExtendFrameIntoClientAreaHook(hWnd, nullptr)); },
       E_FAIL},
      // The visual-style functions.
      {"OpenThemeData", [&] { return LONG_PTR(KTPSkinOpenThemeDataHook(hWnd, L"BUTTON")); }, 0},
      {"DrawThemeBackground",
       [&] { return LONG_PTR(KTPSkinDrawThemeBackgroundHook(HTHEME(1), hDC, 1, 1, &rc, nullptr)); }, E_FAIL},
      {"GetThemeColor",
       [] {
         COLORREF clr = 0;
         return LONG_PTR(KTPSkinGetThemeColorHook(HTHEME(1), 1, 1, TMT_TEXTCOLOR, &clr));
       },
       E_FAIL},
      {"IsAppThemed", [] { return LONG_PTR(KTPSkinIsAppThemedHook()); }, FALSE},
      {"GetThemeSysColor", [] { return LONG_PTR(KTPSkinGetThemeSysColorHook(HTHEME(1), COLOR_BTNFACE)); }, 0},
      {"GetCurrentThemeName",
       [] {
         wchar_t szFile[MAX_PATH] = {};
         return LONG_PTR(KTPSkinGetCurrentThemeNameHook(szFile, MAX_PATH, nullptr, 0, nullptr, 0));
       },
       E_FAIL},
      // Menus and scroll bars.
      {"TrackPopupMenu",
       [&] { return LONG_PTR(KTPSkinTrackPopupMenuHook(hMenu, TPM_RETURNCMD, 0, 0, 0, hWnd, nullptr)); }, FALSE},
      {"TrackPopupMenuEx",
       [&] { return LONG_PTR(KTPSkinTrackPopupMenuExHook(hMenu, TPM_RETURNCMD, 0, 0, hWnd, nullptr)); }, FALSE},
      {"GetMenuItemRect", [&] { return LONG_PTR(KTPSkinGetMenuItemRectHook(hWnd, hMenu, 0, &rc)); }, FALSE},
      {"DrawMenuBar", [&] { return LONG_PTR(KTPSkinDrawMenuBarHook(hWnd)); }, FALSE},
      {"SetScrollPos", [&] { return LONG_PTR(KTPSkinSetScrollPosHook(hWnd, SB_VERT, 3, TRUE)); }, 0},
      {"GetScrollInfo",
       [&] {
         SCROLLINFO si{sizeof(si), SIF_ALL};
         return LONG_PTR(KTPSkinGetScrollInfoHook(hWnd, SB_VERT, &si));
       },
       FALSE},
      // Default procedures and class registration.
      {"DefWindowProcW", [&] { return LONG_PTR(KTPSkinDefWindowProcWHook(hWnd, WM_GETTEXTLENGTH, 0, 0)); }, 0},
      {"CallWindowProcW",
       [&] { return LONG_PTR(KTPSkinCallWindowProcWHook(&DefWindowProcW, hWnd, WM_GETTEXTLENGTH, 0, 0)); }, 0},
      {"RegisterClassW",
       [] {
         WNDCLASSW wc{};
         wc.lpfnWndProc = &DefWindowProcW;
         wc.hInstance = GetModuleHandleW(nullptr);
         wc.lpszClassName = L"SkinBarrierClass";
         return LONG_PTR(KTPSkinRegisterClassWHook(&wc));
       },
       0},
      // Threads and the loader.
      {"CreateThread",
       [] {
         using Fn = HANDLE(WINAPI*)(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE, LPVOID, DWORD, LPDWORD);
         const HANDLE hThread =
             std::bit_cast<Fn>(KTPSkinCreateThreadReplacement(88))(nullptr, 0, &ReturnSeven, nullptr, 0, nullptr);
         // Taken only if the replacement did make a thread in spite of the fault. The wait keeps
         // that thread from outliving the test.
         if (hThread) {
           WaitForSingleObject(hThread, INFINITE);
           CloseHandle(hThread);
         }
         return LONG_PTR(hThread);
       },
       0},
      {"LoadLibrary",
       [] {
         const HMODULE hModule = Loader<HMODULE(WINAPI*)(LPCWSTR)>(8)(L"version.dll");
         if (hModule) FreeLibrary(hModule);
         return LONG_PTR(hModule);
       },
       0},
      {"GetProcAddress",
       [] {
         return LONG_PTR(Loader<FARPROC(WINAPI*)(HMODULE, LPCSTR)>(48)(GetModuleHandleW(L"user32.dll"), "GetSysColor"));
       },
       0},
      {"GetModuleHandle", [] { return LONG_PTR(Loader<HMODULE(WINAPI*)(LPCWSTR)>(64)(L"user32.dll")); }, 0},
      {"FreeLibrary",
       [] {
         return LONG_PTR(
             Loader<BOOL(WINAPI*)(HMODULE)>(32)(LoadLibraryExW(L"version.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)));
       },
       FALSE},
  };
  const Throw kinds[] = {Throw::memory, Throw::classLibrary, Throw::standard};
  for (const Case& c : cases) {
    for (Throw kind : kinds) {
      // The barrier's count runs on for the entire process, so the test compares a difference, not
      // a value. The result starts at -1, which is none of the failure values in the table.
      const LONG nFailuresBefore = KTPGetBarrierFailureCount();
      LONG_PTR nResult = -1;
      DWORD dwError = 0;
      {
        FaultAt fault(c.point, kind);
        SetLastError(0);
        nResult = c.call();
        // The last error is cleared just before the call and read right after it, ahead of the
        // gtest macro and of the seam's removal, because either could change it. An out-of-memory
        // exception has to arrive as ERROR_NOT_ENOUGH_MEMORY, the other two kinds as
        // ERROR_INTERNAL_ERROR.
        dwError = GetLastError();
        EXPECT_EQ(g_nThrown, 1) << c.point << ": the replacement passes through its barrier";
      }
      EXPECT_EQ(nResult, c.failure) << c.point;
      const DWORD dwExpected = kind == Throw::memory ? ERROR_NOT_ENOUGH_MEMORY : ERROR_INTERNAL_ERROR;
      EXPECT_EQ(dwError, dwExpected) << c.point << ": the failure sets the last error as the system's would";
      EXPECT_EQ(KTPGetBarrierFailureCount(), nFailuresBefore + 1) << c.point;
    }
  }
  // Nothing was left held: the skin still answers, and it can be unloaded.
  EXPECT_EQ(KTPSkinGetSysColorHook(COLOR_BTNFACE), kBarrierFace);
  EXPECT_EQ(KTPSkinGetSystemMetricsHook(SM_CXVSCROLL), 23);
  DestroyMenu(hMenu);
  DestroyWindow(hWnd);
  DeleteDC(hDC);
  UnregisterClassW(L"SkinBarrierClass", GetModuleHandleW(nullptr));
}

// The same fault seam, now in code the system calls back. There is no caller to hand a failure
// value to in most of these places, so the test looks at what goes on working: the window is
// created, later windows are skinned, and messages still get an answer.
TEST_F(SkinBarrier, HooksAndTheSkinWindowProcedureGoOnAfterAnException) {
  ASSERT_TRUE(Load());
  // The creation hook: the window is made, it just gets no skin object.
  {
    FaultAt fault("CbtHook", Throw::classLibrary);
    const HWND hWnd = CreateWindowExW(0, L"BUTTON", L"x", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
    EXPECT_NE(hWnd, nullptr) << "a failing hook never cancels a creation";
    if (hWnd) {
      // (The system may make a window of its own on the way: the input
      // method's, on a thread's first creation.)
      EXPECT_GE(g_nThrown, 1);
      EXPECT_EQ(m_pManager->Lookup(hWnd), nullptr);
      DestroyWindow(hWnd);
    }
  }
  const HWND hWnd =
      CreateWindowExW(0, L"BUTTON", L"x", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(hWnd, nullptr);
  ASSERT_NE(m_pManager->Lookup(hWnd), nullptr) << "without a fault the window is skinned";
  {
    FaultAt fault("SkinWindowProcedure", Throw::standard);
    // The window's text is "x", so the true length is 1. The 0 here is the barrier's answer for
    // the skin's window procedure; further down, where only the routing to the skin object fails,
    // the same message still yields 1, the system's answer.
    EXPECT_EQ(KTPSkinManagerWndProc(hWnd, WM_GETTEXTLENGTH, 0, 0), 0);
    EXPECT_EQ(g_nThrown, 1);
  }
  {
    FaultAt fault("WinEventHook", Throw::memory);
    KTPSkinManagerWinEventProc(nullptr, EVENT_OBJECT_REORDER, hWnd, OBJID_WINDOW, 0, 0, 0);
    EXPECT_EQ(g_nThrown, 1);
  }
  // A default procedure whose routing fails: the system's answer.
  {
    FaultAt fault("RouteDefWindowProc", Throw::classLibrary);
    EXPECT_EQ(KTPSkinDefWindowProcWHook(hWnd, WM_GETTEXTLENGTH, 0, 0), 1);
    EXPECT_EQ(g_nThrown, 1) << "the message was offered to the skin object";
  }
  EXPECT_EQ(SendMessageW(hWnd, WM_GETTEXTLENGTH, 0, 0), 1) << "the window works on";
  DestroyWindow(hWnd);
}

// Here the fault lies in the skin's own bookkeeping after or before the system call, not in the
// replacement as such. The replacement must then pass on the system's result: reporting a failed
// load for a library that is loaded would leak it, as the caller would have no handle to free.
TEST_F(SkinBarrier, TheLoaderBookkeepingFailingLeavesTheSystemsLoadStanding) {
  ASSERT_TRUE(Load());
  const std::wstring path = SkinProbePath();
  // The library must not be loaded beforehand. Otherwise the null handle expected at the end could
  // not show that the one reference taken here was really given back.
  ASSERT_EQ(GetModuleHandleW(path.c_str()), nullptr);
  HMODULE hModule = nullptr;
  {
    FaultAt fault("OnModuleLoaded", Throw::memory);
    SetLastError(0);
    hModule = Loader<HMODULE(WINAPI*)(LPCWSTR)>(8)(path.c_str());
    EXPECT_EQ(g_nThrown, 1);
  }
  ASSERT_NE(hModule, nullptr) << "the library was loaded: its handle is the answer";
  EXPECT_EQ(GetModuleHandleW(path.c_str()), hModule);
  {
    FaultAt fault("OnModuleFreeing", Throw::standard);
    EXPECT_TRUE(Loader<BOOL(WINAPI*)(HMODULE)>(32)(hModule)) << "and it is freed all the same";
    EXPECT_EQ(g_nThrown, 1);
  }
  EXPECT_EQ(GetModuleHandleW(path.c_str()), nullptr);
}

// Breaks the installation in the middle of its table and checks that the patched slots are put
// back. The loop runs it once with a class-library exception, thrown as a pointer, and once with a
// standard one, and after each failure a complete installation has to succeed.
TEST_F(SkinBarrier, AnInstallationThatFailsHalfWayLeavesNothingAndTheNextOneInstalls) {
  const auto pfnSystemMetrics =
      std::bit_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetSystemMetrics"));
  ASSERT_EQ(__imp_GetSystemMetrics, pfnSystemMetrics);
  for (Throw kind : {Throw::memory, Throw::standard}) {
    bool bThrown = false;
    {
      // The rows of the colour and metrics functions come late in the table:
      // by then the loader rows are patched.
      FaultAt fault("InstallHooks.Row", kind);
      g_nRows = 0;
      // Replaces the seam FaultAt has just set, which would throw at the first row. This one lets
      // 119 rows pass and throws at the 120th; rows after that pass again, so undoing the work is
      // not disturbed. FaultAt's destructor still takes it out, and g_throw still holds the kind
      // it stored.
      KTPSetFaultSeam([](const char* pszPoint) {
        if (std::string(pszPoint) != "InstallHooks.Row") return;
        if (++g_nRows != 120) return;
        ++g_nThrown;
        if (g_throw == Throw::memory) AfxThrowMemoryException();
        throw std::runtime_error("half-way");
      });
      try {
        Load();
      } catch (CException* e) {
        bThrown = true;
        // Class-library exceptions are thrown as pointers and have to be released with Delete, not
        // with the delete operator, since some of them are static objects.
        e->Delete();
      } catch (const std::exception&) {
        bThrown = true;
      }
      EXPECT_EQ(g_nThrown, 1);
    }
    EXPECT_TRUE(bThrown) << "the caller hears of the failure";
    EXPECT_FALSE(CKTPSkinManagerLegacyApiHook::IsInstalling()) << "the installing flag does not stay";
    EXPECT_FALSE(CKTPSkinManagerLegacyApiHook::IsInstalled());
    EXPECT_EQ(__imp_GetSystemMetrics, pfnSystemMetrics) << "no slot stays patched";
    void* pfnLoadLibraryW = std::bit_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "LoadLibraryW"));
    // Taking the address of an imported function reads its import slot, so this line checks the
    // loader rows, which had been patched before the throw.
    EXPECT_EQ(std::bit_cast<void*>(&LoadLibraryW), pfnLoadLibraryW);

    // The next installation is a whole one.
    ASSERT_TRUE(Load());
    EXPECT_TRUE(CKTPSkinManagerLegacyApiHook::IsInstalled());
    EXPECT_EQ(CallGetSystemMetrics(SM_CXVSCROLL), 23);
    m_pManager->LoadSkin(nullptr, nullptr);
    // Unloading must restore the slot here too, because the second round of the loop starts from
    // unpatched imports.
    EXPECT_EQ(__imp_GetSystemMetrics, pfnSystemMetrics);
  }
}

// A wrapper normally calls the system's visual-style functions. Connecting it sends its calls to
// the skin's replacements, and the test follows one wrapper through both lives: with a skin loaded
// it gets skin classes and the ini file's colour, after the unload it gets the system's answers
// without being connected again.
TEST_F(SkinBarrier, AConnectedWrapperIsAnsweredByTheSkinWhileOneIsLoaded) {
  const auto pfnSystemOpenTheme = std::bit_cast<void*>(
      GetProcAddress(LoadLibraryExW(L"uxtheme.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32), "OpenThemeData"));
  // Without colours the visual-style rows are not installed; connecting the
  // wrapper patches them all the same.
  m_pManager->SetApplyOptions(ktpSkinApplyMetrics | ktpSkinApplyFrame);
  ASSERT_TRUE(Load());
  // Shows that the load alone left the slot untouched. Without this check the patched slot seen
  // after ConnectWrapper could have come from the load.
  ASSERT_EQ(__imp_OpenThemeData, pfnSystemOpenTheme);
  const HWND hWnd =
      CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  {
    CKTPWinThemeWrapper wrapper(FALSE);
    m_pManager->GetApiHook()->ConnectWrapper(&wrapper);
    // Eleven ids, 101 to 111. Each must be published and must know its system entry, since that is
    // where a replacement passes a call on when the skin does not answer it.
    for (int nId = 101; nId <= 111; ++nId) {
      const CKTPSkinManagerLegacyApiFunction* pFunction = CKTPSkinManagerLegacyApiFunction::GetPublished(nId);
      ASSERT_NE(pFunction, nullptr) << nId;
      EXPECT_NE(pFunction->GetSystemEntry(), nullptr) << nId;
    }
    EXPECT_EQ(__imp_OpenThemeData, std::bit_cast<void*>(&KTPSkinOpenThemeDataHook)) << "the imports are patched";

    wrapper.OpenThemeData(hWnd, L"BUTTON");
    ASSERT_NE(wrapper.GetThemeHandle(), nullptr);
    EXPECT_NE(m_pManager->GetSkinClassFromHandle(wrapper.GetThemeHandle()), nullptr) << "a skin class";
    COLORREF clr = 0;
    EXPECT_EQ(wrapper.GetThemeColor(BP_PUSHBUTTON, PBS_NORMAL, TMT_TEXTCOLOR, &clr), S_OK);
    EXPECT_EQ(clr, kBarrierPushText);
    EXPECT_TRUE(wrapper.IsAppThemed()) << "themed while the skin is active";
    EXPECT_TRUE(wrapper.IsThemeActive());
    wchar_t szFile[MAX_PATH] = {};
    EXPECT_EQ(wrapper.GetCurrentThemeName(szFile, MAX_PATH, nullptr, 0, nullptr, 0), S_OK);
    // With a skin loaded the name of the current theme is the skin's own path, here the test
    // folder's, and not the path of a system theme.
    EXPECT_EQ(std::wstring(szFile), m_folder.File(L"skin"));
    wrapper.CloseThemeData();

    // Once the skin is gone the same wrapper reaches the system.
    m_pManager->LoadSkin(nullptr, nullptr);
    EXPECT_EQ(__imp_OpenThemeData, pfnSystemOpenTheme) << "and the imports are the system's again";
    // Compared with a direct call rather than a fixed value, because whether the system itself is
    // themed depends on the machine the test runs on.
    EXPECT_EQ(wrapper.IsAppThemed(), IsAppThemed());
    wrapper.OpenThemeData(hWnd, L"BUTTON");
    EXPECT_EQ(m_pManager->GetSkinClassFromHandle(wrapper.GetThemeHandle()), nullptr);
  }
  DestroyWindow(hWnd);
}
