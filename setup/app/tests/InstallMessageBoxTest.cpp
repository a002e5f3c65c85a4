#include <gtest/gtest.h>

#include "setup/app/InstallMessageBox.h"
#include "tests/testkit/WaitMargins.h"
#include "tests/testkit/testkit.h"

namespace Kestro {
namespace {

TEST(InstallMessageBox, StaysStillWithoutAnimationAndEndsItsThreadWithTheWindow) {
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  auto popup = std::make_unique<InstallMessageBox>();
  ASSERT_TRUE(popup->create(&owner));
  EXPECT_FALSE(::IsWindowVisible(popup->m_hWnd));
  EXPECT_TRUE(popup->GetExStyle() & WS_EX_TOOLWINDOW);
  EXPECT_TRUE(popup->GetExStyle() & WS_EX_TOPMOST);
  ::Sleep(1700);  // one wake-up without any event
  EXPECT_EQ(popup->dotCount(), 0);

  // WM_DESTROY returns only after the thread has ended.
  popup->DestroyWindow();
  EXPECT_EQ(popup->state(), Q5Thread::Idle);
  popup.reset();
  owner.DestroyWindow();
}

TEST(InstallMessageBox, AnimationCountsDotsUpToFourAndStartsOver) {
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  InstallMessageBox popup;
  popup.setMessage(Q5String(L"Please wait"));
  ASSERT_TRUE(popup.create(&owner));
  popup.startAnimation();
  std::vector<int> seen;
  int last = popup.dotCount();
  // Five steps of the popup's own interval (7.5 s); the limit only ends an
  // animation that never moves.
  const testkit::Deadline deadline("five animation steps", 60000);
  while (seen.size() < 5 && !deadline.passed()) {
    const int now = popup.dotCount();
    if (now != last) seen.push_back(now);
    last = now;
    ::Sleep(20);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 0}));
  if (seen.size() == 5) deadline.met();
  popup.stopAnimation();
  popup.DestroyWindow();
  EXPECT_EQ(popup.state(), Q5Thread::Idle);
  owner.DestroyWindow();
}

}  // namespace
}  // namespace Kestro
