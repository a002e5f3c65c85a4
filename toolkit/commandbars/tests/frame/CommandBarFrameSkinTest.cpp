// The frame hook beside the skin framework: while a hook exists the skin
// leaves frames to the bars, and the skinned site learns that its frame is
// the hook's; the last hook gives frame skinning back, and only a hook that
// took it gives it back.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>

#include "toolkit/commandbars/tests/frame/FrameTestKit.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/objects/KTPSkinObject.h"

using namespace frame_test;

namespace {

// The skin as the programs load it, without redirecting the system's
// functions (other tests of this program share the process).
class QuietSkinManager : public CKTPSkinManager {
 protected:
  void InstallApiHooks() override {}
  void RemoveApiHooks() override {}
};

std::wstring OwnModulePath() {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  return path;
}

// A window of a class whose procedure lies in a system module: the skin
// gives it a skin object.
HWND CreateSkinnedSite() {
  static const ATOM atom = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"KtpFrameSkinSite";
    return ::RegisterClassW(&wc);
  }();
  EXPECT_NE(atom, 0);
  return ::CreateWindowExW(0, L"KtpFrameSkinSite", L"skinned", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 60, 300, 200,
                           nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
}

// A skinned site with the bars' frame hook on it.
struct HookedSite {
  explicit HookedSite(CKTPPaintManager* pLook) {
    hWnd = CreateSkinnedSite();
    wnd.Attach(hWnd);
    owner = std::make_unique<CKTPCommandBars>();
    owner->SetSite(&wnd);
    owner->SetPaintManager(pLook);
    owner->EnableFrameTheme(TRUE);
  }
  ~HookedSite() {
    owner.reset();
    wnd.Detach();
    ::DestroyWindow(hWnd);
  }
  HWND hWnd = nullptr;
  CWnd wnd;
  std::unique_ptr<CKTPCommandBars> owner;
};

class FrameHookSkin : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pLook = new CFrameTestLook;
    m_pManager = std::make_unique<QuietSkinManager>();
  }
  void TearDown() override {
    m_pManager->LoadSkin(nullptr, nullptr);
    m_pManager->RemoveAll(TRUE);
    m_pManager.reset();
    m_pLook->InternalRelease();
  }
  BOOL FrameSkinned() const { return (m_pManager->GetApplyOptions() & ktpSkinApplyFrame) != 0; }

  CFrameTestLook* m_pLook = nullptr;
  std::unique_ptr<QuietSkinManager> m_pManager;
};

}  // namespace

TEST_F(FrameHookSkin, HooksTakeTheFrameFromTheProductSkinAndTheLastGivesItBack) {
  ASSERT_TRUE(m_pManager->LoadSkin(OwnModulePath().c_str(), L"RudovaKESTRO.ini"));
  ASSERT_TRUE(FrameSkinned());
  auto first = std::make_unique<HookedSite>(m_pLook);
  CKTPSkinObject* pObject = m_pManager->Lookup(first->hWnd);
  ASSERT_NE(pObject, nullptr) << "the site is skinned";
  EXPECT_FALSE(FrameSkinned()) << "the skin leaves frames to the bars";
  EXPECT_EQ(::SendMessageW(first->hWnd, WM_SKINFRAMEWORK_QUERYSTATE, 0, 0), 1);
  EXPECT_TRUE(m_pManager->Lookup(first->hWnd)->IsSkinDisabled()) << "the site's skin object heard it";

  auto second = std::make_unique<HookedSite>(m_pLook);
  first.reset();
  EXPECT_FALSE(FrameSkinned()) << "one hook still draws a frame";
  second->owner->EnableFrameTheme(FALSE);
  EXPECT_EQ(::SendMessageW(second->hWnd, WM_SKINFRAMEWORK_QUERYSTATE, 0, 0), 0) << "the skin's object answers again";
  if (CKTPSkinObject* pSecond = m_pManager->Lookup(second->hWnd))
    EXPECT_FALSE(pSecond->IsSkinDisabled()) << "and draws the frame again";
  second.reset();
  EXPECT_TRUE(FrameSkinned()) << "the last hook gave frame skinning back";
}

// A hook made while the skin leaves command-bar frames to itself takes
// nothing, so it gives nothing back: the frames of the hooks that did take
// it stay unskinned until they go.
TEST_F(FrameHookSkin, OnlyAHookThatTookFrameSkinningGivesItBack) {
  m_pManager->SetApplyOptions(m_pManager->GetApplyOptions() | ktpSkinApplyCommandBarsFrame);
  auto untaken = std::make_unique<HookedSite>(m_pLook);
  EXPECT_FALSE(untaken->owner->GetFrameHook()->HoldsFrameSkinning());
  EXPECT_TRUE(FrameSkinned());

  m_pManager->SetApplyOptions(m_pManager->GetApplyOptions() & ~static_cast<DWORD>(ktpSkinApplyCommandBarsFrame));
  auto taken = std::make_unique<HookedSite>(m_pLook);
  EXPECT_TRUE(taken->owner->GetFrameHook()->HoldsFrameSkinning());
  EXPECT_FALSE(FrameSkinned());

  untaken.reset();
  EXPECT_FALSE(FrameSkinned()) << "the hook that took nothing gave nothing back";
  taken.reset();
  EXPECT_TRUE(FrameSkinned());
}

// A program that installs a skin manager of its own while a hook holds the
// first one's frame skinning: that hook gives back nothing to the new
// manager, whose lock another hook holds.
TEST_F(FrameHookSkin, AHookGivesFrameSkinningBackOnlyToTheManagerItTookItFrom) {
  auto first = std::make_unique<HookedSite>(m_pLook);
  ASSERT_TRUE(first->owner->GetFrameHook()->HoldsFrameSkinning());
  {
    QuietSkinManager installed;  // current while it exists
    ASSERT_EQ(KTPSkinManager(), &installed);
    auto second = std::make_unique<HookedSite>(m_pLook);
    EXPECT_FALSE(installed.GetApplyOptions() & ktpSkinApplyFrame);
    first.reset();
    EXPECT_FALSE(installed.GetApplyOptions() & ktpSkinApplyFrame) << "the second hook still holds it";
    second.reset();
    EXPECT_TRUE(installed.GetApplyOptions() & ktpSkinApplyFrame);
  }
}
