// The edit box's buttons and keys: spinning the number in the field (from
// the code, the arrow keys and the spin buttons' press loop), the buddy
// button, and digits only on both ways the rule is installed.
#include <gtest/gtest.h>

#include <vector>

#include "platform/frame/FrameLayout.h"
#include "CommandBarEditKit.h"
#include "toolkit/common/system/KTPSystemLibrary.h"

using edit_test::EditHost;

namespace {

// The field at (10, 5)-(160, 27): the spin strip is x 142..159, its halves
// split at y 16; the buddy button left of it is x 124..142.
const CPoint kSpinUp(150, 9);
const CPoint kSpinDown(150, 22);
const CPoint kBuddy(133, 15);
const CPoint kOutside(60, 15);

void PostMouse(HWND hBar, UINT message, CPoint pt) {
  ::PostMessageW(hBar, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
}

// Swaps the process's subclassing table for the test's and puts it back.
class SubclassApiScope {
 public:
  explicit SubclassApiScope(const KTPEditSubclassApi& api) : m_saved(KTPEditSubclass()) { KTPEditSubclass() = api; }
  ~SubclassApiScope() { KTPEditSubclass() = m_saved; }

 private:
  KTPEditSubclassApi m_saved;
};

// The common controls' own functions, bound whatever version they report.
KTPEditSubclassApi BoundFromComCtl32() {
  KTPEditSubclassApi api;
  HMODULE hComCtl = KTPLoadSystemLibrary(L"comctl32.dll");
  api.pfnSetWindowSubclass = reinterpret_cast<KTPEditSubclassApi::SetFn>(::GetProcAddress(hComCtl, "SetWindowSubclass"));
  api.pfnRemoveWindowSubclass =
      reinterpret_cast<KTPEditSubclassApi::RemoveFn>(::GetProcAddress(hComCtl, "RemoveWindowSubclass"));
  api.pfnDefSubclassProc = reinterpret_cast<KTPEditSubclassApi::DefFn>(::GetProcAddress(hComCtl, "DefSubclassProc"));
  return api;
}

}  // namespace

TEST(CommandBarEditInput, SpinMovesToTheNextMultipleOfTheStep) {
  const struct {
    LPCWSTR text;
    int step;
    int direction;
    LPCWSTR expected;
  } cases[] = {
      {L"7", 5, +1, L"15"},  // 12, raised to the next multiple of 5
      {L"7", 5, -1, L"0"},   // 2, lowered to 0
      {L"41", 1, +1, L"42"},
      {L"0", 1, -1, L"-1"},
      {L"12px", 1, +1, L"13"},  // the leading number counts
      {L"abc", 1, +1, L"1"},
      {L"-3", 20, -1, L"-40"},
      {L"2147483647", 1, +1, L"2147483647"},  // stays within int
  };
  EditHost host;
  for (const auto& c : cases) {
    host.pEdit->SetEditText(c.text);
    host.site.m_codes.clear();
    host.site.m_deltas.clear();
    host.pEdit->SpinValue(c.step, c.direction);
    EXPECT_EQ(host.pEdit->GetEditText(), CString(c.expected)) << c.text << " step " << c.step;
    ASSERT_EQ(host.site.m_deltas.size(), 1u);
    EXPECT_EQ(host.site.m_deltas[0], c.step * c.direction);
    const std::vector<UINT> codes = {c.direction > 0 ? KTP_EDIT_SPIN_UP : KTP_EDIT_SPIN_DOWN, KTP_CONTROL_EXECUTE};
    EXPECT_EQ(host.site.m_codes, codes) << c.text;
  }
  // A site that answers the spin keeps the text and nothing executes.
  host.pEdit->SetEditText(L"7");
  host.site.m_lSpinAnswer = 1;
  host.site.m_codes.clear();
  host.pEdit->SpinValue(5, +1);
  EXPECT_EQ(host.pEdit->GetEditText(), CString(L"7"));
  EXPECT_EQ(host.site.m_codes, std::vector<UINT>{KTP_EDIT_SPIN_UP});
}

TEST(CommandBarEditInput, ArrowKeysSpinUnlessReadOnly) {
  EditHost host;
  host.pEdit->SetShowSpinButtons(TRUE);
  host.pEdit->SetEditText(L"10");
  ::SetFocus(host.Window());
  EXPECT_EQ(host.pEdit->OnHookKeyDown(VK_UP, 0), 1);
  EXPECT_EQ(host.pEdit->GetEditText(), CString(L"11"));
  EXPECT_EQ(host.pEdit->OnHookKeyDown(VK_DOWN, 0), 1);
  EXPECT_EQ(host.pEdit->OnHookKeyDown(VK_DOWN, 0), 1);
  EXPECT_EQ(host.pEdit->GetEditText(), CString(L"9"));
  host.pEdit->SetReadOnly(TRUE);
  EXPECT_EQ(host.pEdit->OnHookKeyDown(VK_UP, 0), 1) << "the key goes straight to the window";
  EXPECT_EQ(host.pEdit->GetEditText(), CString(L"9"));
  // Without the focus the bar keeps its keys.
  ::SetFocus(host.site.GetSafeHwnd());
  EXPECT_EQ(host.pEdit->OnHookKeyDown(VK_UP, 0), 0);
}

TEST(CommandBarEditInput, SpinButtonsRepeatWhileHeldAndOnlyOverTheirHalf) {
  const struct {
    const char* name;
    CPoint press;
    std::vector<UINT> then;  // posted before the loop: WM_TIMER ticks (0) or moves
    LPCWSTR expected;
  } cases[] = {
      {"up, released at once", kSpinUp, {}, L"8"},
      {"down, released at once", kSpinDown, {}, L"6"},
      {"up, held for two ticks", kSpinUp, {0, 0}, L"10"},
      {"up, moved off its half before the tick", kSpinUp, {WM_MOUSEMOVE, 0}, L"8"},
  };
  for (const auto& c : cases) {
    EditHost host;
    host.pEdit->SetShowSpinButtons(TRUE);
    host.pEdit->SetEditText(L"7");
    const HWND hBar = host.bar.GetSafeHwnd();
    for (UINT step : c.then) {
      if (step == 0) ::PostMessageW(hBar, WM_TIMER, KTP_TIMER_SPIN, 0);
      else PostMouse(hBar, WM_MOUSEMOVE, kSpinDown);
    }
    PostMouse(hBar, WM_LBUTTONUP, c.press);
    host.pEdit->OnClick(FALSE, c.press);
    EXPECT_EQ(host.pEdit->GetEditText(), CString(c.expected)) << c.name;
    EXPECT_EQ(host.pEdit->GetPressed(), 0) << c.name;
    EXPECT_NE(::GetCapture(), hBar) << c.name;
  }
  // A read-only field ignores its spin buttons.
  EditHost host;
  host.pEdit->SetShowSpinButtons(TRUE);
  host.pEdit->SetReadOnly(TRUE);
  host.pEdit->SetEditText(L"7");
  host.pEdit->OnClick(FALSE, kSpinUp);
  EXPECT_EQ(host.pEdit->GetEditText(), CString(L"7"));
}

TEST(CommandBarEditInput, BuddyButtonNotifiesWhenReleasedOverIt) {
  for (const bool bInside : {true, false}) {
    EditHost host;
    host.pEdit->SetShowSpinButtons(TRUE);
    host.pEdit->SetBuddyButtonId(9);
    ASSERT_TRUE(host.pEdit->GetBuddyButtonRect().PtInRect(kBuddy));
    PostMouse(host.bar.GetSafeHwnd(), WM_MOUSEMOVE, bInside ? kBuddy : kOutside);
    PostMouse(host.bar.GetSafeHwnd(), WM_LBUTTONUP, bInside ? kBuddy : kOutside);
    host.pEdit->OnClick(FALSE, kBuddy);
    const std::vector<UINT> expected = bInside ? std::vector<UINT>{KTP_EDIT_BUDDY_CLICK} : std::vector<UINT>{};
    EXPECT_EQ(host.site.m_codes, expected) << (bInside ? "inside" : "outside");
    EXPECT_EQ(host.pEdit->GetPressed(), 0);
  }
}

TEST(CommandBarEditInput, DigitsOnlyDropsLettersTypedOrPasted) {
  const struct {
    const char* name;
    KTPEditSubclassApi api;
    BOOL bExpectSubclass;
    BOOL bByStyle;  // ES_NUMBER in the edit style instead of SetDigitsOnly
  } paths[] = {
      {"common controls' subclass", BoundFromComCtl32(), TRUE, FALSE},
      {"own window procedure", KTPEditSubclassApi(), FALSE, FALSE},
      {"ES_NUMBER edit style", BoundFromComCtl32(), TRUE, TRUE},
  };
  for (const auto& path : paths) {
    ASSERT_TRUE(!path.bExpectSubclass || path.api.IsBound()) << path.name;
    SubclassApiScope scope(path.api);
    EditHost host;
    if (path.bByStyle) {
      host.pEdit->SetEditStyle(ES_NUMBER);
      host.pEdit->SetRecreatePending();
      host.Layout();
    } else {
      host.pEdit->SetDigitsOnly(TRUE);
    }
    EXPECT_EQ(host.pEdit->GetEditCtrl()->IsDigitsOnlySubclassed(), path.bExpectSubclass) << path.name;
    ::SetFocus(host.Window());
    host.Type(L"1a2-b3");
    EXPECT_EQ(host.WindowText(), CString(L"123")) << path.name;

    ASSERT_TRUE(edit_test::SetClipboardText(host.site.GetSafeHwnd(), L"45x")) << path.name;
    ::SendMessageW(host.Window(), WM_PASTE, 0, 0);
    EXPECT_EQ(host.WindowText(), CString(L"123")) << path.name << ": a letter in the clipboard";
    ASSERT_TRUE(edit_test::SetClipboardText(host.site.GetSafeHwnd(), L"45"));
    ::SendMessageW(host.Window(), WM_PASTE, 0, 0);
    // Wine's rich edit pastes over the whole text whatever the selection;
    // what counts here is that digits do arrive.
    const CString strPasted = host.WindowText();
    EXPECT_NE(strPasted.Find(L"45"), -1) << path.name;

    // The rule goes with the control into a re-created window.
    host.pEdit->SetRecreatePending();
    host.Layout();
    ::SetFocus(host.Window());
    host.Type(L"z6");
    EXPECT_EQ(host.WindowText(), strPasted + L"6") << path.name << ": re-created";

    // And leaves with it.
    if (!path.bByStyle) {
      host.pEdit->SetDigitsOnly(FALSE);
      host.Type(L"q");
      EXPECT_EQ(host.WindowText(), strPasted + L"6q") << path.name << ": switched off";
    }
  }
}

TEST(CommandBarEditInput, PointerLightsTheSubPartUnderIt) {
  EditHost host;
  host.pEdit->SetShowSpinButtons(TRUE);
  host.pEdit->SetBuddyButtonId(9);
  host.pEdit->OnMouseMove(kSpinUp);
  EXPECT_EQ(host.pEdit->GetSelected(), 0) << "only a selected control tracks its parts";
  host.bar.SetSelected(host.pEdit->GetIndex(), FALSE);
  ASSERT_EQ(host.pEdit->GetSelected(), 1);
  const struct {
    CPoint pt;
    int nSelected;
  } moves[] = {
      {kSpinUp, CKTPControlEdit::ktpStateSpinUp}, {kSpinDown, CKTPControlEdit::ktpStateSpinDown},
      {kOutside, 1},                              {kBuddy, CKTPControlEdit::ktpStateBuddy},
      {kSpinDown, CKTPControlEdit::ktpStateSpinDown}, {kOutside, 1},
  };
  for (const auto& m : moves) {
    host.pEdit->OnMouseMove(m.pt);
    EXPECT_EQ(host.pEdit->GetSelected(), m.nSelected) << m.pt.x << "," << m.pt.y;
  }
}

TEST(CommandBarEditInput, VerticalDockHidesTheField) {
  EditHost host;
  host.pEdit->OnCalcDynamicSize(LM_VERTDOCK);
  EXPECT_TRUE(host.pEdit->GetHideFlags() & ktpHideDockingPosition);
  host.pEdit->OnCalcDynamicSize(0);
  EXPECT_FALSE(host.pEdit->GetHideFlags() & ktpHideDockingPosition);
}
