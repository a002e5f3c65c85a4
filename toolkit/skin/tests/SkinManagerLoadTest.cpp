/*
 * Exercises a skin manager end to end with the test program's own embedded skins: load, change of
 * options, frame lock, unload, and the test for persistent modules. Most tests build their own
 * TestSkinManager, call LoadSkin or SetApplyOptions, and then compare its counters and its last
 * previous/new state with what the call should have caused. The unload test needs two observers: a
 * skin object that records direct calls, and a window on a second thread that records the posted
 * message. GetMetrics and GetSchema return null once the skin is unloaded, so pointers taken from
 * a loaded skin count only until then.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/testkit/WaitMargins.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/tests/SkinTestFiles.h"

using skintest::OwnPath;
using skintest::TestSkinManager;

namespace {

constexpr int kFlatMenus = 1001;

// Counts direct calls and keeps the last pair of states, so a test can tell an object that was
// called from one that was merely sent a message.
class RecordingSkinObject : public CKTPSkinObject {
 public:
  void OnSkinChanged(BOOL bPrevState, BOOL bNewState) override {
    ++m_nChanges;
    m_bPrev = bPrevState;
    m_bNew = bNewState;
  }
  int m_nChanges = 0;
  // -1 is neither TRUE nor FALSE, so an object that was not called cannot pass for one that was
  // told FALSE.
  BOOL m_bPrev = -1;
  BOOL m_bNew = -1;
};

// A window on a thread of its own that records the skin-changed message.
class OtherThreadWindow {
 public:
  // Both events exist before the thread starts, because Run signals m_hReady. The wait then
  // guarantees that m_hWnd and m_dwThreadId are written before the constructor returns and other
  // threads read them. The events are manual-reset, so a signal given before the wait begins is
  // not lost.
  OtherThreadWindow() {
    m_hReady = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_hHeard = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_thread = std::thread([this] { Run(); });
    WaitForSingleObject(m_hReady, INFINITE);
  }
  ~OtherThreadWindow() {
    // WM_QUIT makes GetMessageW return 0, which ends the loop in Run. The handles may be closed
    // only after the join, since the window procedure can still signal m_hHeard until then.
    PostThreadMessageW(m_dwThreadId, WM_QUIT, 0, 0);
    m_thread.join();
    CloseHandle(m_hReady);
    CloseHandle(m_hHeard);
  }
  HWND Handle() const { return m_hWnd; }
  // Waits for the message (it was posted before this is called).
  BOOL Heard() {
    const testkit::Deadline deadline("skin change heard", 30000);
    if (WaitForSingleObject(m_hHeard, 30000) != WAIT_OBJECT_0) return FALSE;
    deadline.met();
    return TRUE;
  }
  // 99 differs from the values the unload test expects (1 and 0), so a message that was not
  // received cannot look like a correct one.
  std::atomic<WPARAM> m_wParam{99};
  std::atomic<LPARAM> m_lParam{99};

 private:
  static LRESULT CALLBACK WndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    if (nMsg == WM_SKINFRAMEWORK_SKINCHANGED) {
      auto* self = reinterpret_cast<OtherThreadWindow*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
      // Both parameters are stored before the event is set; whoever returns from Heard with TRUE
      // therefore reads the values of this message.
      self->m_wParam = wParam;
      self->m_lParam = lParam;
      SetEvent(self->m_hHeard);
      return 0;
    }
    return DefWindowProcW(hWnd, nMsg, wParam, lParam);
  }
  void Run() {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = &WndProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KtpSkinChangedListener";
    RegisterClassW(&wc);
    m_hWnd = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
    // Messages sent during CreateWindowExW arrive before this pointer is set. They go to
    // DefWindowProcW without touching it; just the skin-changed branch reads it.
    SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_dwThreadId = GetCurrentThreadId();
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue exists before anyone posts
    SetEvent(m_hReady);
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    // A window can be destroyed only by the thread that created it, so this happens here and not
    // in the destructor.
    DestroyWindow(m_hWnd);
  }

  HANDLE m_hReady;
  HANDLE m_hHeard;
  HWND m_hWnd = nullptr;
  DWORD m_dwThreadId = 0;
  std::thread m_thread;
};

// Makes a hidden window that belongs to the calling thread, the counterpart to OtherThreadWindow.
HWND CreateOwnWindow() {
  return CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

TEST(KTPSkinManagerLoad, OwnResourcesGiveTheSkinsColoursMetricsAndClasses) {
  TestSkinManager manager;
  ASSERT_TRUE(manager.LoadSkin(OwnPath().c_str(), L"KtpTestSkin.ini"));
  EXPECT_TRUE(manager.IsEnabled());
  ASSERT_NE(manager.GetSchema(), nullptr);
  CKTPSkinManagerMetrics* pMetrics = manager.GetMetrics();
  ASSERT_NE(pMetrics, nullptr);
  EXPECT_EQ(manager.m_nInstalls, 1);
  EXPECT_EQ(manager.m_nChanges, 1);
  EXPECT_EQ(manager.m_bLastPrev, FALSE);
  EXPECT_EQ(manager.m_bLastNew, TRUE);

  // Colours of [SysMetrics], and the defaults where it gives none.
  struct ColorCase {
    int nIndex;
    COLORREF clr;
  };
  const ColorCase colors[] = {{COLOR_BTNFACE, RGB(10, 20, 30)},      {COLOR_WINDOW, RGB(250, 251, 252)},
                              {COLOR_BTNSHADOW, RGB(64, 65, 66)},    {COLOR_INFOBK, RGB(255, 255, 225)},
                              {COLOR_SCROLLBAR, RGB(192, 192, 192)}, {COLOR_MENUBAR, RGB(192, 192, 192)},
                              {COLOR_3DLIGHT, RGB(223, 223, 223)}};
  for (const ColorCase& c : colors) {
    EXPECT_EQ(pMetrics->GetColor(c.nIndex), c.clr) << c.nIndex;
    // Theme colour numbers are the system colour index plus 1601: COLOR_BTNFACE is 15 and gives
    // 1616, the number used after the unload below. The range runs from 1601 (COLOR_SCROLLBAR, 0)
    // to 1631 (COLOR_MENUBAR, 30), which is why 1600 and 1632 must yield -1.
    EXPECT_EQ(manager.GetThemeSysColor(1601 + c.nIndex), c.clr) << c.nIndex;
    ASSERT_NE(pMetrics->GetBrush(c.nIndex), nullptr);
    LOGBRUSH lb = {};
    GetObjectW(pMetrics->GetBrush(c.nIndex), sizeof(lb), &lb);
    EXPECT_EQ(lb.lbColor, c.clr) << c.nIndex;
    EXPECT_TRUE(pMetrics->IsMetricObject(pMetrics->GetBrush(c.nIndex)));
  }
  // 31 is one past COLOR_MENUBAR. The -1 cannot be mistaken for a colour, because RGB leaves the
  // top byte zero.
  EXPECT_EQ(pMetrics->GetColor(31), static_cast<COLORREF>(-1));
  EXPECT_EQ(pMetrics->m_clrEdgeShadow, RGB(64, 65, 66));
  EXPECT_EQ(pMetrics->m_clrEdgeLight, RGB(223, 223, 223));
  EXPECT_EQ(manager.GetThemeSysColor(1600), static_cast<COLORREF>(-1));
  EXPECT_EQ(manager.GetThemeSysColor(1632), static_cast<COLORREF>(-1));
  EXPECT_TRUE(manager.GetThemeSysBool(kFlatMenus));
  EXPECT_FALSE(manager.GetThemeSysBool(2201)) << "absent";
  EXPECT_FALSE(manager.GetThemeSysBool(1205)) << "not boolean";

  // Sizes and fonts of [SysMetrics].
  CKTPDpi* pDpi = KTPDpiHelper();
  // The expected sizes pass through the same DPI helper, so the test does not depend on the
  // screen's scaling.
  EXPECT_EQ(pMetrics->m_cyCaption, pDpi->ScaleY(31));
  EXPECT_EQ(pMetrics->m_cySmallCaption, pDpi->ScaleY(18));
  EXPECT_EQ(pMetrics->m_cxVScroll, pDpi->ScaleX(21));
  EXPECT_EQ(pMetrics->m_cxHScroll, pDpi->ScaleX(21));
  EXPECT_EQ(pMetrics->m_cyHScroll, GetSystemMetrics(SM_CYHSCROLL)) << "a height of 0 keeps the system's";
  EXPECT_EQ(pMetrics->m_cyOsCaption, GetSystemMetrics(SM_CYCAPTION));
  LOGFONTW lf = {};
  ASSERT_GT(pMetrics->m_fntCaption.GetLogFont(&lf), 0);
  EXPECT_EQ(CompareStringOrdinal(lf.lfFaceName, -1, L"TAHOMA", -1, TRUE), CSTR_EQUAL) << lf.lfFaceName;
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_TRUE(pMetrics->IsMetricObject(pMetrics->m_fntCaption.GetHandle()));
  EXPECT_TRUE(pMetrics->IsMetricObject(pMetrics->m_brushDialog.GetHandle()));
  // This brush has the very colour of the skin's COLOR_BTNFACE brush, so the check shows that
  // ownership goes by handle and not by colour.
  HBRUSH hForeign = CreateSolidBrush(RGB(10, 20, 30));
  EXPECT_FALSE(pMetrics->IsMetricObject(hForeign));
  DeleteObject(hForeign);

  // Classes: theme handles are class objects of the active schema only.
  CKTPSkinManagerClass* pWindow = manager.GetSkinClass(nullptr, L"window");
  ASSERT_NE(pWindow, nullptr);
  EXPECT_EQ(pWindow->GetThemeColor(1, 1, 3803), RGB(4, 5, 6));
  EXPECT_EQ(pWindow->GetThemeString(1, 0, 3001), CString(L"KTPTESTSKIN\\CAPTION.PNG"));
  EXPECT_EQ(manager.GetSkinClassFromHandle(pWindow), pWindow);
  // The metrics object belongs to the loaded skin too, yet it is not a class object and must be
  // turned down as a theme handle.
  EXPECT_EQ(manager.GetSkinClassFromHandle(pMetrics), nullptr);
  EXPECT_EQ(manager.GetSkinClass(nullptr, L"NoSuchClass"), nullptr);

  // Unloading: the theme handles stop being valid, colours are the system's.
  EXPECT_FALSE(manager.LoadSkin(nullptr, nullptr));
  // Unloading has worked although LoadSkin returned FALSE: the result says whether a skin is
  // active afterwards, not whether the call succeeded.
  EXPECT_FALSE(manager.IsEnabled());
  EXPECT_EQ(manager.GetSchema(), nullptr);
  EXPECT_EQ(manager.GetMetrics(), nullptr);
  // pWindow comes from the unloaded skin; the test passes it as a bare value to look up and must
  // not dereference it any more.
  EXPECT_EQ(manager.GetSkinClassFromHandle(pWindow), nullptr);
  EXPECT_EQ(manager.GetThemeSysColor(1616), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(manager.m_bLastPrev, TRUE);
  EXPECT_EQ(manager.m_bLastNew, FALSE);
  EXPECT_EQ(manager.m_nInstalls, 1);
  // One load and one unload give two removals but one installation, so the two counters are not
  // expected to match.
  EXPECT_EQ(manager.m_nRemovals, 2);

  // The program's skin list names the skin when no INI name is given.
  EXPECT_TRUE(manager.LoadSkin(OwnPath().c_str(), L""));
  EXPECT_EQ(manager.GetThemeSysColor(1616), RGB(10, 20, 30));
}

TEST(KTPSkinManagerLoad, CaptionHeightWithoutSkinValueIsTheSystemsPlusOne) {
  TestSkinManager manager;
  ASSERT_TRUE(manager.LoadSkin(OwnPath().c_str(), L"KtpNoBom.ini"));
  // The one is added before scaling: with a system caption of 19 the result is ScaleY(20), not
  // ScaleY(19) + 1.
  EXPECT_EQ(manager.GetMetrics()->m_cyCaption, KTPDpiHelper()->ScaleY(GetSystemMetrics(SM_CYCAPTION) + 1));
  EXPECT_EQ(manager.GetMetrics()->GetColor(COLOR_BTNFACE), RGB(192, 192, 192));
}

TEST(KTPSkinManagerLoad, ApplyOptionsAreStoredBeforeAndAppliedAfterLoading) {
  TestSkinManager manager;
  manager.SetApplyOptions(15);
  EXPECT_EQ(manager.GetApplyOptions(), 15u);
  EXPECT_EQ(manager.m_nInstalls, 0) << "nothing to apply without a skin";
  EXPECT_EQ(manager.m_nChanges, 0);

  ASSERT_TRUE(manager.LoadSkin(OwnPath().c_str(), L"KtpTestSkin.ini"));
  CKTPSkinManagerMetrics* pMetrics = manager.GetMetrics();
  const int cyCaption = pMetrics->m_cyCaption;
  pMetrics->m_cyCaption = 999;  // what a program overwrites stays until the next refresh
  EXPECT_EQ(manager.m_nInstalls, 1);

  // The value is the same 15 as before. Setting it again must still reinstall and refresh, so an
  // early return for unchanged options would break this.
  manager.SetApplyOptions(15);
  EXPECT_EQ(manager.m_nInstalls, 2) << "the redirections are installed again";
  EXPECT_EQ(manager.m_nChanges, 2);
  EXPECT_EQ(manager.m_bLastPrev, TRUE);
  EXPECT_EQ(manager.m_bLastNew, TRUE);
  EXPECT_EQ(pMetrics->m_cyCaption, cyCaption) << "the metrics are refreshed";

  manager.SetApplyOptions(ktpSkinApplyColors);  // no skin sizes any more
  // Without skin sizes the system's values come back as they are, with neither the added one nor
  // DPI scaling. pMetrics is still the pointer from the load: the object is refreshed in place.
  EXPECT_EQ(pMetrics->m_cyCaption, GetSystemMetrics(SM_CYCAPTION));
  EXPECT_EQ(pMetrics->m_cxVScroll, GetSystemMetrics(SM_CXVSCROLL));
}

TEST(KTPSkinManagerLoad, FrameHookLockHoldsFrameSkinningOffUntilTheLastUnlock) {
  TestSkinManager manager;
  EXPECT_FALSE(manager.GetFrameHookOption());
  manager.LockFrameSkinning();
  // The lock clears the bit of value 2: 31 is binary 11111, and 29 is 11101.
  EXPECT_EQ(manager.GetApplyOptions(), 29u);
  manager.SetApplyOptions(31);
  EXPECT_EQ(manager.GetApplyOptions(), 29u) << "the frame stays off while locked";
  manager.LockFrameSkinning();
  manager.UnlockFrameSkinning();
  EXPECT_EQ(manager.GetApplyOptions(), 29u) << "one lock still held";
  manager.UnlockFrameSkinning();
  EXPECT_EQ(manager.GetApplyOptions(), 31u) << "the options from before the first lock";
  manager.UnlockFrameSkinning();
  EXPECT_EQ(manager.GetApplyOptions(), 31u) << "an unlock too many changes nothing";

  manager.SetApplyOptions(ktpSkinApplyCommandBarsFrame | ktpSkinApplyColors);
  // 0x24 is 0x20 + 4. The starting options 31 contain the 4 but not the 0x20, and gave FALSE
  // above.
  EXPECT_TRUE(manager.GetFrameHookOption());
  manager.LockFrameSkinning();
  EXPECT_EQ(manager.GetApplyOptions(), 0x24u) << "no frame bit to clear";
  manager.UnlockFrameSkinning();
  EXPECT_EQ(manager.GetApplyOptions(), 0x24u);
}

TEST(KTPSkinManagerLoad, UnloadTellsWindowsOfEveryThread) {
  TestSkinManager manager;
  ASSERT_TRUE(manager.LoadSkin(OwnPath().c_str(), L"KtpTestSkin.ini"));

  OtherThreadWindow other;
  auto* pOther = new RecordingSkinObject;
  pOther->InternalAddRef();  // kept for the checks below
  pOther->AttachHook(other.Handle(), nullptr, FALSE);
  manager.AddSkinObject(other.Handle(), pOther);

  const HWND hOwn = CreateOwnWindow();
  auto* pOwn = new RecordingSkinObject;
  pOwn->InternalAddRef();
  pOwn->AttachHook(hOwn, nullptr, FALSE);
  manager.AddSkinObject(hOwn, pOwn);

  const HWND hGone = CreateOwnWindow();
  // This object gets no extra reference, as the unload is expected to drop it along with its dead
  // window; the test does not touch pGone after that.
  auto* pGone = new RecordingSkinObject;
  pGone->AttachHook(hGone, nullptr, FALSE);
  manager.AddSkinObject(hGone, pGone);
  DestroyWindow(hGone);

  EXPECT_FALSE(manager.LoadSkin(nullptr, nullptr));
  ASSERT_TRUE(other.Heard());
  // wParam carries the previous state and lParam the new one: 1 and 0 match the TRUE and FALSE
  // that pOwn receives directly.
  EXPECT_EQ(other.m_wParam.load(), 1u);
  EXPECT_EQ(other.m_lParam.load(), 0);
  EXPECT_EQ(pOther->m_nChanges, 0) << "another thread's object is never called directly";
  EXPECT_EQ(pOwn->m_nChanges, 1);
  EXPECT_EQ(pOwn->m_bPrev, TRUE);
  EXPECT_EQ(pOwn->m_bNew, FALSE);
  EXPECT_EQ(manager.Lookup(hGone), nullptr) << "a dead window leaves the map";
  EXPECT_EQ(manager.GetSkinObjectCount(), 2);

  // The manager lets go of its objects while both remaining windows still exist. The test's own
  // references are released last, since the counters above had to stay readable.
  manager.RemoveAll(TRUE);
  DestroyWindow(hOwn);
  pOther->InternalRelease();
  pOwn->InternalRelease();
}

TEST(KTPSkinManagerLoad, TheProgramAndItsImportsArePersistentModules) {
  TestSkinManager manager;
  EXPECT_TRUE(manager.IsPersistentModule(GetModuleHandleW(nullptr)));
  EXPECT_TRUE(manager.IsPersistentModule(GetModuleHandleW(L"kernel32.dll")));
  EXPECT_TRUE(manager.IsPersistentModule(GetModuleHandleW(L"ntdll.dll"))) << "through kernel32";
  EXPECT_TRUE(manager.IsPersistentModule(GetModuleHandleW(L"user32.dll")));
  EXPECT_FALSE(manager.IsPersistentModule(nullptr));
  // A module loaded later, that nothing of the program imports.
  HMODULE hLoaded = LoadLibraryExW(L"msimtf.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  // Where the module cannot be loaded, this part is skipped and does not fail the test.
  if (hLoaded) {
    EXPECT_FALSE(manager.IsPersistentModule(hLoaded));
    EXPECT_FALSE(manager.IsPersistentModule(hLoaded)) << "the cached answer";
    FreeLibrary(hLoaded);
  }
}
