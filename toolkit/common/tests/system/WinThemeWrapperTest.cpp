/*
 * Checks that a fault raised inside a theme library call comes back as an ordinary failure result,
 * and that a wrapper with a private table calls the entries set in it. The stubs at the top take
 * the place of library functions: a test calls CreatePrivateTable, sets entries, then uses the
 * wrapper's public methods. The recording stub leaves its evidence in two file-level variables
 * that keep their values between tests. The last test sets no entries and works with the system's
 * own library.
 */
#include <gtest/gtest.h>

#include "toolkit/common/system/KTPFaultGuard.h"
#include "toolkit/common/system/KTPWinThemeWrapper.h"
#include "toolkit/common/tests/ThemeTableFixture.h"

namespace {

void Fault() {
  // The pointer is itself volatile, so its value has to be read at run time and the compiler
  // cannot reason from the null; the volatile target keeps the store from being dropped.
  volatile int* volatile p = nullptr;
  *p = 1;
}

HRESULT WINAPI FaultingDraw(HTHEME, HDC, int, int, const RECT*, const RECT*) {
  Fault();
  return S_OK;
}
COLORREF WINAPI FaultingSysColor(HTHEME, int) {
  Fault();
  return 0;
}
BOOL WINAPI FaultingIsThemeActive() {
  Fault();
  return TRUE;
}
HRESULT WINAPI FaultingThemeName(LPWSTR, int, LPWSTR, int, LPWSTR, int) {
  Fault();
  return S_OK;
}

HTHEME g_hDrawnWith = nullptr;
// Counts over the whole process and is not reset, so the test that expects 1 relies on being the
// sole user of RecordingDraw.
int g_nDraws = 0;
HRESULT WINAPI RecordingDraw(HTHEME hTheme, HDC, int, int, const RECT*, const RECT*) {
  g_hDrawnWith = hTheme;
  ++g_nDraws;
  return S_OK;
}
HTHEME WINAPI ProbeOpen(HWND, LPCWSTR) { return reinterpret_cast<HTHEME>(0x1234); }
HTHEME WINAPI FailingOpen(HWND, LPCWSTR) { return nullptr; }
HRESULT WINAPI ProbeClose(HTHEME) { return S_OK; }
BOOL WINAPI Themed() { return TRUE; }

}  // namespace

TEST(KTPFaultGuard, FaultComesBackAsFailure) {
  int nAfter = 0;
  auto faulting = [&] {
    Fault();
    nAfter = 1;
  };
  EXPECT_FALSE(KTPGuardedInvoke(faulting));
  // Still 0 because the lambda was abandoned at the fault and not resumed after it.
  EXPECT_EQ(nAfter, 0);
  auto fine = [&] { nAfter = 2; };
  EXPECT_TRUE(KTPGuardedInvoke(fine));
  EXPECT_EQ(nAfter, 2);
}

TEST(KTPWinThemeWrapper, FaultInsideTheLibraryGivesTheFailureResult) {
  CKTPWinThemeWrapper wrapper;
  wrapper.CreatePrivateTable();
  wrapper.SetTableEntry(CKTPWinThemeWrapper::kDrawThemeBackground, themefixture::Proc(&FaultingDraw));
  wrapper.SetTableEntry(CKTPWinThemeWrapper::kGetThemeSysColor, themefixture::Proc(&FaultingSysColor));
  wrapper.SetTableEntry(CKTPWinThemeWrapper::kIsThemeActive, themefixture::Proc(&FaultingIsThemeActive));
  wrapper.SetTableEntry(CKTPWinThemeWrapper::kGetCurrentThemeName, themefixture::Proc(&FaultingThemeName));
  const RECT rc{0, 0, 10, 10};
  EXPECT_EQ(wrapper.DrawThemeBackground(nullptr, 1, 1, &rc, nullptr), E_FAIL);
  // The failure value has all bits set, 0xFFFFFFFF, which RGB cannot produce because it leaves the
  // top byte zero.
  EXPECT_EQ(wrapper.GetThemeSysColor(COLOR_WINDOW), static_cast<COLORREF>(-1));
  EXPECT_FALSE(wrapper.IsThemeActive());
  wchar_t name[MAX_PATH], color[MAX_PATH], size[MAX_PATH];
  EXPECT_EQ(wrapper.GetCurrentThemeName(name, MAX_PATH, color, MAX_PATH, size, MAX_PATH), E_FAIL);
}

TEST(KTPWinThemeWrapper, PrivateTableRoutesOnlyItsOwnWrapper) {
  CKTPWinThemeWrapper routed(FALSE);
  routed.CreatePrivateTable();
  routed.SetTableEntry(CKTPWinThemeWrapper::kOpenThemeData, themefixture::Proc(&ProbeOpen));
  routed.SetTableEntry(CKTPWinThemeWrapper::kCloseThemeData, themefixture::Proc(&ProbeClose));
  routed.SetTableEntry(CKTPWinThemeWrapper::kDrawThemeBackground, themefixture::Proc(&RecordingDraw));
  routed.OpenThemeData(nullptr, L"BUTTON");
  const RECT rc{0, 0, 10, 10};
  EXPECT_EQ(routed.DrawThemeBackground(nullptr, 1, 1, &rc, nullptr), S_OK);
  // ProbeOpen's 0x1234 is only compared, not used as a real handle; seeing it here shows that the
  // draw passes on what OpenThemeData stored.
  EXPECT_EQ(g_hDrawnWith, reinterpret_cast<HTHEME>(0x1234)) << "called with the wrapper's theme";

  CKTPWinThemeWrapper plain;
  plain.DrawThemeBackground(nullptr, 1, 1, &rc, nullptr);
  EXPECT_EQ(g_nDraws, 1) << "another wrapper still calls the library";
}

TEST(KTPWinThemeWrapper, AppThemeReadyNeedsAnOpenTheme) {
  CKTPWinThemeWrapper wrapper;
  wrapper.CreatePrivateTable();
  wrapper.SetTableEntry(CKTPWinThemeWrapper::kIsAppThemed, themefixture::Proc(&Themed));
  wrapper.SetTableEntry(CKTPWinThemeWrapper::kOpenThemeData, themefixture::Proc(&FailingOpen));
  wrapper.OpenThemeData(nullptr, L"NOSUCHCLASS");
  EXPECT_TRUE(wrapper.IsAppThemed());
  EXPECT_FALSE(wrapper.IsAppThemeReady());
}

TEST(KTPWinThemeWrapper, BindsTheSystemLibraryByName) {
  // The prefix runs a light visual style.
  CKTPWinThemeWrapper wrapper;
  EXPECT_TRUE(wrapper.IsThemeActive());
  wrapper.OpenThemeData(nullptr, L"BUTTON");
  EXPECT_NE(wrapper.GetThemeHandle(), nullptr);
  wrapper.CloseThemeData();
  EXPECT_EQ(wrapper.GetThemeHandle(), nullptr);
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(GetModuleHandleW(L"uxtheme.dll"), path, MAX_PATH);
  CharLowerW(path);
  EXPECT_NE(wcsstr(path, L"\\system32\\uxtheme.dll"), nullptr) << "from the system folder";
}
