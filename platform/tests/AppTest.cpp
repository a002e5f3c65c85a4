// The entry point's exit codes (through a real program) and the wait cursor.
#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "tests/testkit/testkit.h"

namespace {

// The program path is quoted because it may contain spaces. A probe that fails to start or times
// out fails the test here, yet the code is still returned for the caller's own check.
DWORD runProbe(const std::wstring& arguments) {
  std::wstring command = L"\"" + testkit::programPath(L"platform_app_probe.exe") + L"\" " + arguments;
  testkit::RunResult result = testkit::runProgram(command, 30000);
  EXPECT_TRUE(result.started);
  EXPECT_FALSE(result.timedOut);
  return result.exitCode;
}

TEST(AppTest, ExitInstanceValueIsTheExitCodeWhenInitInstanceRefuses) {
  EXPECT_EQ(runProbe(L"refuse 0"), 0u);
  EXPECT_EQ(runProbe(L"refuse 1"), 1u);
  // The value is 0x12345678, so a code cut to 8 or 16 bits would show.
  EXPECT_EQ(runProbe(L"refuse 305419896"), 305419896u) << "all 32 bits survive";
}

// The probe posts its quit message with 0, so 12 can come only from ExitInstance.
TEST(AppTest, ExitInstanceValueIsTheExitCodeAfterTheMessageLoop) { EXPECT_EQ(runProbe(L"run 12"), 12u); }

TEST(AppTest, ExceptionFromInitInstanceIsNotReportedAsSuccess) { EXPECT_EQ(runProbe(L"throw 0"), 0xFFFFFFFFu); }

// The probe answers 97 instead of 3 if m_pMainWnd still points at the destroyed window.
TEST(AppTest, DestroyedMainWindowDoesNotDangle) { EXPECT_EQ(runProbe(L"mainwnd 3"), 3u); }

class CountingApp : public CWinApp {};

TEST(AppTest, WaitCursorCountsBeginsAndEnds) {
  CountingApp app;
  ASSERT_EQ(AfxGetApp(), &app);
  HCURSOR arrow = ::LoadCursorW(nullptr, IDC_ARROW);
  ::SetCursor(arrow);
  app.BeginWaitCursor();
  app.BeginWaitCursor();
  EXPECT_EQ(app.m_nWaitCursorCount, 2);
  EXPECT_EQ(app.m_hcurWaitCursorRestore, arrow) << "the cursor from before the first begin is kept";
  app.EndWaitCursor();
  EXPECT_EQ(app.m_nWaitCursorCount, 1);
  app.RestoreWaitCursor();
  EXPECT_EQ(app.m_nWaitCursorCount, 1);
  app.EndWaitCursor();
  // Two begins were made, so this third end has no partner.
  app.EndWaitCursor();
  EXPECT_EQ(app.m_nWaitCursorCount, 0) << "an unmatched end does not go negative";
  EXPECT_EQ(::GetCursor(), arrow);
}

TEST(AppTest, TaskbarListOnlyWhenInteractionIsEnabled) {
  CountingApp app;
  EXPECT_EQ(app.GetITaskbarList3(), nullptr);
  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  app.EnableTaskbarInteraction(TRUE);
  ITaskbarList3* list = app.GetITaskbarList3();
  // The list may be null even with interaction enabled, so the second call is compared only when
  // there is one.
  if (list != nullptr) {
    EXPECT_EQ(app.GetITaskbarList3(), list) << "created once";
  }
  app.ExitInstance();
  ::CoUninitialize();
}

}  // namespace
