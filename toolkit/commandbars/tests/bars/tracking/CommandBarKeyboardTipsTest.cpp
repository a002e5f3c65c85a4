// Keyboard tips: the letters each control's tip gets (accelerators, shared
// first letters told apart from the captions, letters of its own kept),
// which controls get none, forty tips of one caption all different and
// each typed to its own control, placement left or right of the anchor,
// the option that switches tips off, a disabled control's translucent tip,
// the tips of the other bars, and the keyboard walking from the menu bar's
// tips into the File menu's and executing a command.
#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <vector>

#include "toolkit/commandbars/bars/tracking/KTPCommandBarKeyboardTip.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/menubar/KTPMenuBar.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControlAction.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "CommandBarKeyboardTipsKit.h"
#include "toolkit/commandbars/tests/testkit/CommandBarTestBar.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsTestTheme.h"

using commandbar_test::CTestBar;
using commandbar_test::Held;
using commandbar_test::PumpMessages;
using namespace keyboardtips_test;

namespace {

class CCountingButton : public CKTPControlButton {
 public:
  void OnExecute() override { ++m_nExecuted; }
  int m_nExecuted = 0;
};

// A site that keeps the commands it is sent.
class CCommandRecorder : public CWnd {
 public:
  ~CCommandRecorder() override {
    if (m_hWnd) DestroyWindow();
  }
  std::vector<UINT> m_commands;

 protected:
  LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override {
    if (nMessage == WM_COMMAND) {
      m_commands.push_back(LOWORD(wParam));
      return 0;
    }
    return CWnd::WindowProc(nMessage, wParam, lParam);
  }
};

// How a test control is made.
struct ControlDef {
  LPCWSTR lpszCaption;
  LPCWSTR lpszOwnTip = L"";     // the control's own tip letters
  LPCWSTR lpszActionTip = L"";  // its action's, when not empty
  int nType = 0;                // 0: a button's own kind
  DWORD dwFlags = 0;
  BOOL bEnabled = TRUE;
  BOOL bVisible = TRUE;
};

// A shown site at (100, 100) with the test look, its owner and a bar child
// of the site whose controls stand in 40-pixel cells, eight to a row.
struct TipsHost {
  explicit TipsHost(const std::vector<ControlDef>& defs, DWORD dwSiteExStyle = 0) {
    CCommandBarsTestTheme::Install();
    EXPECT_TRUE(site.CreateEx(dwSiteExStyle, AfxRegisterWndClass(0), L"site", WS_POPUP | WS_VISIBLE, 100, 100, 400,
                              300, nullptr, nullptr));
    owner->SetSite(&site);
    bar.SetCommandBars(owner.get());
    EXPECT_TRUE(bar.CreateChild(&site, 0, CRect(0, 0, 320, 240)));
    int i = 0;
    for (const ControlDef& def : defs) {
      auto* pButton = new CCountingButton;
      bar.GetControls()->Add(pButton, 100 + i);
      pButton->SetCaption(def.lpszCaption);
      if (*def.lpszOwnTip) pButton->SetKeyboardTip(def.lpszOwnTip);
      if (*def.lpszActionTip) {
        owner->EnableActions();
        CKTPControlAction* pAction = owner->CreateAction(100 + i);
        pAction->SetCaption(def.lpszCaption);
        pAction->SetKeyboardTip(def.lpszActionTip);
        pButton->SetAction(pAction);
      }
      if (def.nType) pButton->SetType(def.nType);
      pButton->SetFlags(def.dwFlags);
      pButton->SetEnabled(def.bEnabled);
      if (!def.bVisible) pButton->SetHideFlags(1);
      pButton->SetRect(CRect((i % 8) * 40, (i / 8) * 40, (i % 8) * 40 + 40, (i / 8) * 40 + 40));
      buttons.push_back(pButton);
      ++i;
    }
  }
  ~TipsHost() {
    KTPMouseManager()->SendTrackLost();
    owner->HideKeyboardTips();
    if (bar.GetSafeHwnd()) bar.DestroyWindow();
    bar.SetCommandBars(nullptr);
    bar.InternalRelease();
    owner.reset();
    site.DestroyWindow();
  }

  // The tip standing for the object, null without one.
  CKTPCommandBarKeyboardTip* TipOf(CObject* pOwner) {
    auto& arrTips = owner->GetKeyboardTips();
    for (INT_PTR i = 0; i < arrTips.GetSize(); ++i)
      if (arrTips[i]->GetOwner() == pOwner) return arrTips[i];
    return nullptr;
  }
  std::vector<CString> Texts() { return TipTexts(owner.get()); }
  // Where a control's tip is anchored on the screen.
  CPoint ScreenAnchor(CKTPControl* pControl) {
    CPoint pt(pControl->GetRect().left + 12, pControl->GetRect().bottom - 11);
    ::ClientToScreen(bar.GetSafeHwnd(), &pt);
    return pt;
  }
  static CRect WindowRect(CWnd* pWnd) {
    CRect rc;
    ::GetWindowRect(pWnd->GetSafeHwnd(), &rc);
    return rc;
  }
  // What the keyboard hook does with a key while a bar tracks.
  static BOOL Key(UINT nKey) { return KTPKeyboardManager()->OnKeyEvent(nKey, 1); }

  CCommandRecorder site;
  Held<CKTPCommandBars> owner{new CKTPCommandBars};
  CTestBar& bar = *new CTestBar;  // counted: the host's reference goes last
  std::vector<CCountingButton*> buttons;
};


}  // namespace

TEST(KeyboardTips, LettersComeFromAcceleratorsCaptionsAndTheControlsOwnLetters) {
  const struct {
    const char* name;
    std::vector<ControlDef> controls;
    std::vector<CString> tips;  // in control order; controls without a tip left out
  } cases[] = {
      {"a shared first letter takes the next letter of each caption",
       {{L"&File"}, {L"&Format"}, {L"&Edit"}},
       Strings({L"FI", L"FO", L"E"})},
      {"letters of its own are kept and kept out of the group",
       {{L"Zap"}, {L"Zoom", L"ZA"}, {L"Zero"}},
       Strings({L"ZP", L"ZA", L"ZE"})},
      {"a word's first letter comes first",
       {{L"Print Preview"}, {L"Print"}},
       Strings({L"PP", L"PR"})},
      {"the action's letters stand in for the control's",
       {{L"Paste", L"", L"V"}, {L"Print"}},
       Strings({L"V", L"P"})},
      {"no tip without a caption, for a gallery, a skipped or a hidden control",
       {{L""}, {L"Gallery", L"", L"", ktpControlGallery}, {L"Skipped", L"", L"", 0, 0x2}, {L"Hidden", L"", L"", 0, 0,
        TRUE, FALSE}, {L"&Open"}},
       Strings({L"O"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TipsHost host(c.controls);
    host.owner->ShowKeyboardTips(&host.bar, 1);
    EXPECT_EQ(host.Texts(), c.tips);
    EXPECT_EQ(host.owner->GetKeyboardTipsLevel(&host.bar), 1);
    auto& arrTips = host.owner->GetKeyboardTips();
    for (INT_PTR i = 0; i < arrTips.GetSize(); ++i) {
      ASSERT_NE(arrTips[i]->GetSafeHwnd(), nullptr);
      EXPECT_TRUE(::IsWindowVisible(arrTips[i]->GetSafeHwnd()));
      EXPECT_EQ(::SendMessageW(arrTips[i]->GetSafeHwnd(), WM_NCHITTEST, 0, 0), HTTRANSPARENT);
    }
  }
}

// A tip left out (its group's second letters are all taken by longer tips
// of their own) takes nothing from the tips after it: the next two, which
// share another first letter, are still told apart.
TEST(KeyboardTips, ATipLeftOutLeavesTheNextGroupLettered) {
  static const wchar_t kSpare[] = L"1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ-=[];',./`\\";
  std::vector<CString> ownTips;
  for (const wchar_t* p = kSpare; *p; ++p) ownTips.push_back(CString(L"A") + *p);
  std::vector<ControlDef> defs = {{L"A"}, {L"B"}, {L"Box"}};
  for (const CString& strTip : ownTips) defs.push_back(ControlDef{L"Ax", strTip});
  TipsHost host(defs);
  host.owner->ShowKeyboardTips(&host.bar, 1);

  std::vector<CString> expected = Strings({L"B1", L"BO"});
  expected.insert(expected.end(), ownTips.begin(), ownTips.end());
  EXPECT_EQ(host.Texts(), expected);
  EXPECT_EQ(host.TipOf(host.buttons[0]), nullptr);
}

// Forty captions alike: a running number would repeat from the tenth tip
// on; every tip differs and each one typed reaches its own control.
TEST(KeyboardTips, FortyControlsOfOneCaptionGetFortyTipsThatEachReachTheirControl) {
  std::vector<ControlDef> defs(40, ControlDef{L"A"});
  TipsHost host(defs);
  host.owner->ShowKeyboardTips(&host.bar, 1);
  const std::vector<CString> texts = host.Texts();
  ASSERT_EQ(texts.size(), 40u);
  std::set<CString> distinct(texts.begin(), texts.end());
  EXPECT_EQ(distinct.size(), 40u);

  for (int nTarget : {0, 9, 10, 39}) {
    SCOPED_TRACE(nTarget);
    host.bar.SetTrackingMode(1, FALSE, TRUE);
    host.owner->ShowKeyboardTips(&host.bar, 1);
    const CString strTip = host.TipOf(host.buttons[nTarget])->GetTipText();
    ASSERT_EQ(strTip.GetLength(), 2);
    const SHORT nScan = ::VkKeyScanW(strTip[1]);
    ASSERT_NE(nScan, -1);
    EXPECT_TRUE(TipsHost::Key('A'));
    EXPECT_TRUE(TipsHost::Key(LOBYTE(nScan)));
    for (int i = 0; i < 40; ++i) EXPECT_EQ(host.buttons[i]->m_nExecuted, i == nTarget ? 1 : 0) << i;
    host.buttons[nTarget]->m_nExecuted = 0;
    host.bar.SetTrackingMode(0);
  }
}

TEST(KeyboardTips, TipsStandRightOfTheirAnchorsAndLeftOfThemRightToLeft) {
  const struct {
    const char* name;
    DWORD dwSiteExStyle;
    BOOL bOwnerRightToLeft;
    BOOL bLeftOfAnchor;
  } cases[] = {
      {"left to right", 0, FALSE, FALSE},
      {"the owner lays out right to left", 0, TRUE, TRUE},
      {"a mirrored site", WS_EX_LAYOUTRTL, FALSE, TRUE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TipsHost host({{L"&One"}, {L"&Two"}}, c.dwSiteExStyle);
    host.owner->SetLayoutRTL(c.bOwnerRightToLeft);
    host.owner->ShowKeyboardTips(&host.bar, 1);
    for (CCountingButton* pButton : host.buttons) {
      CKTPCommandBarKeyboardTip* pTip = host.TipOf(pButton);
      ASSERT_NE(pTip, nullptr);
      const CRect rc = TipsHost::WindowRect(pTip);
      const CPoint pt = host.ScreenAnchor(pButton);
      EXPECT_EQ(rc.top, pt.y);
      EXPECT_EQ(c.bLeftOfAnchor ? rc.right : rc.left, pt.x);
      EXPECT_GE(rc.Width(), 16);
      EXPECT_GE(rc.Height(), 15);
    }
  }
}

TEST(KeyboardTips, SwitchedOffNothingShowsAndNoBarIsRemembered) {
  TipsHost host({{L"&File"}, {L"&Edit"}});
  host.owner->GetCommandBarsOptions()->bShowKeyboardTips = FALSE;
  host.owner->ShowKeyboardTips(&host.bar, 1);
  EXPECT_EQ(host.owner->GetKeyboardTips().GetSize(), 0);
  EXPECT_EQ(host.owner->GetKeyboardTipsLevel(&host.bar), 0);
  // The keyboard's activation does not bring them either.
  ASSERT_TRUE(host.owner->SetToolBarFocus(&host.bar, 0));
  EXPECT_EQ(host.owner->GetKeyboardTips().GetSize(), 0);
  EXPECT_EQ(host.owner->GetKeyboardTipsLevel(&host.bar), 0);
}

// Xvfb does not blend layered windows: the tip's layered attributes are
// what is checked, not its pixels.
TEST(KeyboardTips, ADisabledControlsTipIsTranslucent) {
  TipsHost host({{L"&Enabled"}, {L"&Disabled", L"", L"", 0, 0, FALSE}});
  host.owner->ShowKeyboardTips(&host.bar, 1);
  const struct {
    int nButton;
    BOOL bLayered;
  } cases[] = {{0, FALSE}, {1, TRUE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nButton);
    CKTPCommandBarKeyboardTip* pTip = host.TipOf(host.buttons[c.nButton]);
    ASSERT_NE(pTip, nullptr);
    const HWND hTip = pTip->GetSafeHwnd();
    const LONG_PTR dwExStyle = ::GetWindowLongPtrW(hTip, GWL_EXSTYLE);
    EXPECT_TRUE(dwExStyle & WS_EX_TOOLWINDOW);
    EXPECT_EQ((dwExStyle & WS_EX_LAYERED) != 0, c.bLayered != FALSE);
    if (!c.bLayered) continue;
    BYTE nAlpha = 0;
    DWORD dwFlags = 0;
    ASSERT_TRUE(::GetLayeredWindowAttributes(hTip, nullptr, &nAlpha, &dwFlags));
    EXPECT_EQ(nAlpha, 150);
    EXPECT_TRUE(dwFlags & LWA_ALPHA);
  }
}

// A top-level bar also shows a tip on every other shown bar, at the bar's
// top-left corner; a popup's tips stay with its own controls.
TEST(KeyboardTips, OtherShownBarsGetATipAtTheirTopLeftCorner) {
  TipsHost host({{L"&Open"}});
  auto addBar = [&](LPCWSTR lpszTitle, BOOL bShown) {
    auto* pBar = new CKTPToolBar;
    pBar->SetTitle(lpszTitle);
    host.owner->AddToolBar(pBar);
    pBar->InternalRelease();
    pBar->GetControls()->Add(new CCountingButton, 200)->SetCaption(L"Go");
    EXPECT_TRUE(host.owner->FloatCommandBar(pBar));
    pBar->SetTrackingMode(0);
    if (!bShown) pBar->SetVisible(FALSE);
    return pBar;
  };
  CKTPToolBar* pStandard = addBar(L"Standard", TRUE);
  CKTPToolBar* pHidden = addBar(L"Hidden", FALSE);

  host.owner->ShowKeyboardTips(&host.bar, 1);
  EXPECT_EQ(host.Texts(), Strings({L"O", L"S"}));
  CKTPCommandBarKeyboardTip* pTip = host.TipOf(pStandard);
  ASSERT_NE(pTip, nullptr);
  EXPECT_EQ(TipsHost::WindowRect(pTip).TopLeft(), TipsHost::WindowRect(pStandard).TopLeft());
  EXPECT_EQ(host.TipOf(pHidden), nullptr);

  CTestBar parent;
  host.bar.m_pParentBar = &parent;
  host.owner->ShowKeyboardTips(&host.bar, 1);
  EXPECT_EQ(host.Texts(), Strings({L"O"}));
  host.bar.m_pParentBar = nullptr;

  // A bar that goes takes the tips standing for it along, and so does the
  // bar they were shown for: no tip keeps pointing at a window that is gone.
  host.owner->ShowKeyboardTips(&host.bar, 1);
  ASSERT_NE(host.TipOf(pStandard), nullptr);
  pStandard->DestroyWindow();
  EXPECT_EQ(host.owner->GetKeyboardTips().GetSize(), 0);
  host.owner->ShowKeyboardTips(&host.bar, 1);
  ASSERT_EQ(host.Texts(), Strings({L"O"}));
  host.bar.DestroyWindow();
  EXPECT_EQ(host.owner->GetKeyboardTips().GetSize(), 0);
  EXPECT_EQ(host.owner->GetKeyboardTipsLevel(&host.bar), 0);
}

// What Alt does (the menu bar takes the keyboard focus through its owner)
// shows the menu bar's tips; typing a tip opens its menu, which shows its
// own; typing one of those runs the command and every tip goes.
TEST(KeyboardTips, TheKeyboardWalksFromTheMenuBarsTipsIntoTheFileMenusAndRunsACommand) {
  CCommandBarsTestTheme::Install();
  auto* pFrame = new CCommandFrame;
  ASSERT_TRUE(pFrame->Create(nullptr, L"Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 300)));
  const HWND hFrame = pFrame->GetSafeHwnd();
  {
    Held<CKTPCommandBars> owner(new CKTPCommandBars);
    owner->SetSite(pFrame);
    owner->GetCommandBarsOptions()->bDisableCommandIfNoHandler = FALSE;
    owner->GetCommandBarsOptions()->nAnimationType = 5;
    CKTPMenuBar* pMenu = owner->SetMenu(L"Menu Bar", kTipsMenu);
    ASSERT_NE(pMenu, nullptr);
    ASSERT_TRUE(CKTPCommandBar::IsCommandBarShown(pMenu));

    ASSERT_TRUE(owner->SetToolBarFocus(pMenu, 0));
    EXPECT_EQ(owner->GetKeyboardTipsLevel(pMenu), 1);
    EXPECT_EQ(TipTexts(owner.get()), Strings({L"FI", L"FO", L"E"}));

    EXPECT_TRUE(TipsHost::Key('F'));
    EXPECT_EQ(owner->GetKeyboardTips().GetSize(), 2);
    EXPECT_TRUE(TipsHost::Key('I'));
    ASSERT_EQ(pMenu->GetPoppedIndex(), 0);
    CKTPCommandBar* pFile = pMenu->GetControl(0)->GetCommandBar();
    ASSERT_NE(pFile, nullptr);
    EXPECT_EQ(owner->GetKeyboardTipsLevel(pMenu), 0);
    EXPECT_EQ(owner->GetKeyboardTipsLevel(pFile), 1);
    EXPECT_EQ(TipTexts(owner.get()), Strings({L"N", L"O", L"X"}));
    for (INT_PTR i = 0; i < owner->GetKeyboardTips().GetSize(); ++i) {
      const HWND hTip = owner->GetKeyboardTips()[i]->GetSafeHwnd();
      EXPECT_TRUE(::IsWindowVisible(hTip));
      EXPECT_TRUE(IsAbove(hTip, pFile->GetSafeHwnd()));  // over the menu, which stands topmost
    }

    EXPECT_TRUE(TipsHost::Key('X'));
    PumpMessages();
    EXPECT_EQ(pFrame->m_commands, std::vector<UINT>{kIdExit});
    EXPECT_EQ(owner->GetKeyboardTips().GetSize(), 0);
    EXPECT_FALSE(pMenu->m_bTracking);
    KTPMouseManager()->SendTrackLost();
  }
  ::DestroyWindow(hFrame);
  PumpMessages();
}
