// The caption buttons under real mouse input: hover, the press loop, the
// command sent only on a release over the button, a disabled button that
// never turns hot, and WM_QUIT arriving while a button is held.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "toolkit/commandbars/tests/frame/FrameTestKit.h"
#include "toolkit/commandbars/tests/testkit/CommandBarInputScript.h"

using namespace frame_test;
using commandbar_test::CInputScript;
using commandbar_test::MoveTo;
using commandbar_test::Press;
using commandbar_test::Release;
using commandbar_test::Step;

namespace {

struct ButtonState {
  int nHotId = 0;
  BOOL bPressed = FALSE;
  BOOL bCapture = FALSE;
  int nSysCommands = 0;
};

// WM_QUIT as the thread's message retrievals meet it: whether the site
// held the capture then (inside the press loop) or not.
struct QuitWatch {
  QuitWatch() {
    s_pThis = this;
    m_hHook = ::SetWindowsHookExW(WH_GETMESSAGE, &Hook, nullptr, ::GetCurrentThreadId());
  }
  ~QuitWatch() {
    if (m_hHook) ::UnhookWindowsHookEx(m_hHook);
    s_pThis = nullptr;
  }
  static LRESULT CALLBACK Hook(int nCode, WPARAM wParam, LPARAM lParam) {
    const MSG* pMsg = reinterpret_cast<const MSG*>(lParam);
    if (nCode == HC_ACTION && wParam == PM_REMOVE && s_pThis && pMsg->message == WM_QUIT) {
      (::GetCapture() ? s_pThis->m_nInLoop : s_pThis->m_nAfter)++;
      s_pThis->m_nExitCode = static_cast<int>(pMsg->wParam);
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
  }
  inline static QuitWatch* s_pThis = nullptr;
  HHOOK m_hHook = nullptr;
  int m_nInLoop = 0;
  int m_nAfter = 0;
  int m_nExitCode = 0;
};

class CaptionButtonInput : public FrameHookFixture {
 protected:
  void SetUp() override {
    FrameHookFixture::SetUp();
    m_pHook = Attach();
    ASSERT_NE(m_pHook, nullptr);
    m_pHook->UpdateCaptionButtons();
    PumpPending();
  }
  // The centre of a caption button on the screen.
  CPoint OnScreen(int nId) const {
    const CRect rcWindow = WindowRectOf(m_frame.GetSafeHwnd());
    return m_pHook->GetCaptionButtons()->FindControl(nId)->GetRect().CenterPoint() + rcWindow.TopLeft();
  }
  CPoint CaptionOnScreen() const { return WindowRectOf(m_frame.GetSafeHwnd()).TopLeft() + CPoint(150, 14); }
  ButtonState Take() const {
    ButtonState s;
    s.nHotId = m_pHook->GetHotButton() ? m_pHook->GetHotButton()->GetID() : 0;
    s.bPressed = m_pHook->IsButtonPressed();
    s.bCapture = ::GetCapture() == m_frame.GetSafeHwnd();
    s.nSysCommands = m_frame.m_nSysCommands;
    return s;
  }
  std::vector<ButtonState> Play(const std::vector<Step>& steps) {
    CInputScript<ButtonState> script([this] { return Take(); });
    return script.Play(steps);
  }

  CKTPCommandBarsFrameHook* m_pHook = nullptr;
};

}  // namespace

TEST_F(CaptionButtonInput, ReleasingOffTheButtonSendsNothingAndBackOnSendsOnce) {
  // Press, move off, release: nothing.
  auto s = Play({MoveTo(OnScreen(SC_MAXIMIZE)), Press(), MoveTo(CaptionOnScreen()), Release()});
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(s[0].nHotId, SC_MAXIMIZE) << "hovering makes the button hot";
  EXPECT_FALSE(s[0].bPressed);
  EXPECT_TRUE(s[1].bPressed) << "pressed inside the loop";
  EXPECT_TRUE(s[1].bCapture);
  EXPECT_FALSE(s[2].bPressed) << "off the button it looks released";
  EXPECT_TRUE(s[2].bCapture) << "but the loop still holds the mouse";
  EXPECT_FALSE(s[3].bCapture);
  EXPECT_EQ(s[3].nHotId, 0);
  EXPECT_EQ(s[3].nSysCommands, 0);

  // Press, move off, back on, release: the command, once.
  s = Play({MoveTo(OnScreen(SC_MAXIMIZE)), Press(), MoveTo(CaptionOnScreen()), MoveTo(OnScreen(SC_MAXIMIZE)),
            Release()});
  ASSERT_EQ(s.size(), 5u);
  EXPECT_TRUE(s[3].bPressed) << "back on the button it is pressed again";
  EXPECT_FALSE(s[4].bCapture);
  EXPECT_EQ(s[4].nSysCommands, 1);
  EXPECT_EQ(m_frame.m_nLastSysCommand, static_cast<UINT>(SC_MAXIMIZE));
}

TEST_F(CaptionButtonInput, DisabledButtonNeverTurnsHotNorRunsALoop) {
  ::EnableMenuItem(::GetSystemMenu(m_frame.GetSafeHwnd(), FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  m_pHook->UpdateCaptionButtons();
  auto s = Play({MoveTo(OnScreen(SC_CLOSE)), Press(), Release(), MoveTo(OnScreen(SC_MINIMIZE))});
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(s[0].nHotId, 0);
  EXPECT_FALSE(s[1].bPressed);
  EXPECT_EQ(s[1].nHotId, 0);
  EXPECT_EQ(s[2].nSysCommands, 0) << "a click on it runs nothing";
  EXPECT_EQ(s[3].nHotId, SC_MINIMIZE) << "its neighbour still turns hot";
}

TEST_F(CaptionButtonInput, QuitDuringThePressLoopReachesTheApplication) {
  QuitWatch watch;
  bool bPosted = false;
  CInputScript<ButtonState> script([&] {
    ButtonState st = Take();
    // Inside the loop: the application asks to quit.
    if (st.bPressed && !bPosted) {
      bPosted = true;
      ::PostQuitMessage(7);
    }
    return st;
  });
  auto s = script.Play({MoveTo(OnScreen(SC_MAXIMIZE)), Press(), MoveTo(OnScreen(SC_MAXIMIZE) + CPoint(1, 0)),
                        Release()});
  ASSERT_EQ(s.size(), 4u);
  ASSERT_TRUE(bPosted);
  EXPECT_FALSE(s[2].bCapture) << "the quit ended the loop";
  EXPECT_FALSE(s[2].bPressed);
  EXPECT_EQ(s[3].nSysCommands, 0) << "and no command was sent";
  EXPECT_EQ(watch.m_nInLoop, 1) << "the loop met the quit";
  EXPECT_EQ(watch.m_nAfter, 1) << "and left it for the application";
  EXPECT_EQ(watch.m_nExitCode, 7);
}

// A handler inside the press loop takes the frame theme away: the bars
// disable it (deleting the hook they made), the bars go with their hook,
// or the hook lets go of the site. The loop ends at once, lets the mouse
// go, sends no command on the release, and nothing of a hook that went is
// read again.
TEST_F(CaptionButtonInput, TakingTheFrameAwayInsideThePressLoopEndsIt) {
  enum Taking { disabled, destroyed, detached };
  const struct {
    const char* name;
    Taking taking;
  } cases[] = {{"theme disabled", disabled}, {"bars destroyed", destroyed}, {"hook detached", detached}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!m_owner) m_pHook = Attach();
    ASSERT_NE(m_pHook, nullptr);
    m_pHook->UpdateCaptionButtons();
    PumpPending();
    const HWND hSite = m_frame.GetSafeHwnd();
    const int nCommandsBefore = m_frame.m_nSysCommands;
    bool bTaken = false;
    CInputScript<ButtonState> script([&] {
      ButtonState st;
      st.bCapture = ::GetCapture() == hSite;
      st.nSysCommands = m_frame.m_nSysCommands - nCommandsBefore;
      if (!bTaken && st.bCapture && m_pHook->IsButtonPressed()) {
        st.bPressed = TRUE;
        bTaken = true;
        if (c.taking == disabled)
          m_owner->EnableFrameTheme(FALSE);
        else if (c.taking == destroyed)
          m_owner.reset();
        else
          m_pHook->SetCommandBars(nullptr);
      }
      return st;
    });
    auto s =
        script.Play({MoveTo(OnScreen(SC_MAXIMIZE)), Press(), MoveTo(OnScreen(SC_MAXIMIZE) + CPoint(1, 0)), Release()});
    ASSERT_EQ(s.size(), 4u);
    ASSERT_TRUE(bTaken) << "the press loop ran";
    EXPECT_TRUE(s[1].bPressed);
    EXPECT_FALSE(s[2].bCapture) << "the loop ended and let the mouse go";
    EXPECT_FALSE(s[3].bCapture);
    EXPECT_EQ(s[3].nSysCommands, 0) << "the release sent nothing";
    EXPECT_TRUE(::IsWindow(hSite));
    m_owner.reset();
    m_pHook = nullptr;
  }
}
