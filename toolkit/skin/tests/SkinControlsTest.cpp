// The control skin objects on real controls, drawn with the state-coded test
// skin: the messages that set a control's state, then one pixel of the
// control printed into a canvas names the part and state the skin drew.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "SkinStateCodedTable.h"
#include "toolkit/common/system/KTPWinThemeWrapper.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/manager/KTPSkinManagerClass.h"
#include "toolkit/skin/manager/KTPSkinManagerHooks.h"
#include "toolkit/skin/controls/buttons/KTPSkinObjectButton.h"
#include "toolkit/skin/controls/edits/KTPSkinObjectComboBox.h"
#include "toolkit/skin/controls/edits/KTPSkinObjectEdit.h"
#include "toolkit/skin/controls/lists/KTPSkinObjectHeader.h"
#include "toolkit/skin/controls/lists/KTPSkinObjectListBox.h"
#include "toolkit/skin/controls/lists/KTPSkinObjectListView.h"
#include "toolkit/skin/controls/ranges/KTPSkinObjectProgress.h"
#include "toolkit/skin/controls/ranges/KTPSkinObjectScrollBar.h"
#include "toolkit/skin/controls/ranges/KTPSkinObjectSpin.h"
#include "toolkit/skin/controls/lists/KTPSkinObjectTreeView.h"
#include "toolkit/skin/objects/KTPSkinRoutingScopes.h"
#include "toolkit/skin/controls/containers/KTPSkinObjectTab.h"
#include "toolkit/skin/controls/containers/KTPSkinObjectToolBar.h"
#include "toolkit/skin/tests/SkinTestCanvas.h"
#include "toolkit/skin/controls/containers/KTPSkinObjectMDIClient.h"
#include "toolkit/skin/controls/containers/KTPSkinObjectReBar.h"
#include "toolkit/skin/controls/containers/KTPSkinObjectStatusBar.h"
#include "toolkit/skin/tests/SkinTestFiles.h"

using skintest::TestSkinManager;

namespace {

const wchar_t kParentClass[] = L"KtpSkinControlsParent";

// The parent's answer to the colour messages, and the messages it saw.
struct ParentState {
  // Zero means no answer: the message then goes on to DefWindowProcW. Anything else is returned as
  // it stands, so a test can also hand out values that are no valid brush.
  LRESULT lCtlColorAnswer = 0;
  std::vector<UINT> ctlColorMessages;
  std::vector<int> scrollCodes;
  std::vector<LONG_PTR> eraseClassBrushes;  // the class brush each erase saw
};
// A window procedure gets no pointer to the test, so the record is a global. SetUp replaces it
// before each test's parent is created, which drops the answers and messages of the test before.
ParentState g_parent;

// The colour messages form one unbroken range of numbers, from the message box's to the static's,
// so two comparisons catch them. The message is recorded before the answer is chosen, which lets a
// test check who asked even when it supplies no brush. Scroll and erase messages are recorded and
// then handled as usual.
LRESULT CALLBACK ParentProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  if (nMessage >= WM_CTLCOLORMSGBOX && nMessage <= WM_CTLCOLORSTATIC) {
    g_parent.ctlColorMessages.push_back(nMessage);
    if (g_parent.lCtlColorAnswer) return g_parent.lCtlColorAnswer;
  }
  if (nMessage == WM_VSCROLL || nMessage == WM_HSCROLL) g_parent.scrollCodes.push_back(LOWORD(wParam));
  if (nMessage == WM_ERASEBKGND) g_parent.eraseClassBrushes.push_back(GetClassLongPtrW(hWnd, GCLP_HBRBACKGROUND));
  return DefWindowProcW(hWnd, nMessage, wParam, lParam);
}

void RegisterParentClass() { skintest::RegisterTestClass(kParentClass, &ParentProc, COLOR_BTNFACE); }

// The colour the test skin paints for one class, part and state. Since the colour encodes all
// three, reading one pixel is enough to tell which part was drawn; the expected values come from
// the same table header as the skin, not from copies in this file.
COLORREF Coded(const char* lpszClass, int nPart, int nState) {
  return static_cast<COLORREF>(SkinStateCodedColour(lpszClass, nPart, nState));
}

// Loads the state-coded skin from this program's resources; creates a shown
// parent for the controls.
class SkinnedControls : public ::testing::Test {
 protected:
  void SetUp() override {
    // Order matters here. The classes have to exist before any window is made, the record has to
    // be fresh before the parent sends its first messages, and the skin has to be loaded before
    // the parent, so that the parent and the controls get their skin objects at creation.
    RegisterParentClass();
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&icc);
    g_parent = ParentState();
    ASSERT_TRUE(m_manager.LoadSkin(skintest::OwnPath().c_str(), kSkinStateCodedIni));
    m_hParent = CreateWindowExW(0, kParentClass, L"controls", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 420, 320,
                                nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(m_hParent, nullptr);
  }
  void TearDown() override {
    // The parent goes first and takes its child controls with it while their skin objects are
    // still attached. Only then is the skin unloaded and what is left of the objects removed. The
    // handle is null when SetUp stopped early.
    if (m_hParent) DestroyWindow(m_hParent);
    m_manager.LoadSkin(nullptr, nullptr);
    m_manager.RemoveAll(TRUE);
  }
  // Every child sits at (10, 10), so two controls alive at once overlap; that does not matter to
  // the printing checks, which never look at the screen. The default size is the one the sample
  // points of the button table assume. A failed creation returns null and is not reported here.
  HWND Create(LPCWSTR lpszClass, DWORD dwStyle, LPCWSTR lpszText = L"", int cx = 120, int cy = 30) {
    return CreateWindowExW(0, lpszClass, lpszText, WS_CHILD | WS_VISIBLE | dwStyle, 10, 10, cx, cy, m_hParent,
                           nullptr, nullptr, nullptr);
  }
  // The control's client area as the skin object prints it.
  COLORREF PrintedAt(HWND hWnd, POINT pt) {
    RECT rc;
    GetClientRect(hWnd, &rc);
    skintest::Canvas canvas(rc.right, rc.bottom);
    // Printing goes into a memory DC, so it works whatever covers the window and leaves the update
    // region out of it. The whole client area is drawn anew at each call, even for one pixel. Some
    // tests use that side effect to make a control lay itself out.
    SendMessageW(hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.DC()->m_hDC), PRF_CLIENT | PRF_ERASEBKGND);
    return canvas.At(pt.x, pt.y);
  }

  TestSkinManager m_manager;
  HWND m_hParent = nullptr;
};

// ---- buttons ---------------------------------------------------------------------------

enum ButtonAction { none = 0, check = 1, indeterminate = 2, push = 4, disable = 8, hot = 16 };

// One row is one button: the style it is made with, the actions applied to it, and the part and
// state expected at the sample point. The actions are bits, so check | push asks for both, as in
// the row that expects a checked and pressed box in state 7 of part 3.
struct ButtonCase {
  const char* lpszName;
  DWORD dwStyle;
  int nActions;
  int nPart;  // BUTTON part
  int nState;
  POINT ptSample;  // in a 120 x 30 client area
};

// Push-like samples sit in the face beside the text, glyph samples in the
// 13-pixel glyph at the left, the group box on its left border.
const ButtonCase kButtonCases[] = {
    {"push normal", BS_PUSHBUTTON, none, 1, 1, {6, 15}},
    {"push hot", BS_PUSHBUTTON, hot, 1, 2, {6, 15}},
    {"push pressed", BS_PUSHBUTTON, push, 1, 3, {6, 15}},
    {"push disabled", BS_PUSHBUTTON, disable, 1, 4, {6, 15}},
    {"default idle", BS_DEFPUSHBUTTON, none, 1, 5, {6, 15}},
    {"default hot is hot", BS_DEFPUSHBUTTON, hot, 1, 2, {6, 15}},
    {"push-like checked is pressed", BS_AUTOCHECKBOX | BS_PUSHLIKE, check, 1, 3, {6, 15}},
    {"split default", BS_DEFSPLITBUTTON, none, 1, 5, {6, 15}},
    {"check unchecked", BS_AUTOCHECKBOX, none, 3, 1, {6, 15}},
    {"check hot", BS_AUTOCHECKBOX, hot, 3, 2, {6, 15}},
    {"check checked", BS_AUTOCHECKBOX, check, 3, 5, {6, 15}},
    {"check checked pressed", BS_AUTOCHECKBOX, check | push, 3, 7, {6, 15}},
    {"check checked disabled", BS_AUTOCHECKBOX, check | disable, 3, 8, {6, 15}},
    {"three-state mixed", BS_AUTO3STATE, indeterminate, 3, 9, {6, 15}},
    {"three-state mixed disabled", BS_3STATE, indeterminate | disable, 3, 12, {6, 15}},
    {"check at the right", BS_AUTOCHECKBOX | BS_RIGHTBUTTON, check, 3, 5, {113, 15}},
    {"radio unchecked", BS_AUTORADIOBUTTON, none, 2, 1, {6, 15}},
    {"radio checked", BS_AUTORADIOBUTTON, check, 2, 5, {6, 15}},
    {"radio checked hot", BS_RADIOBUTTON, check | hot, 2, 6, {6, 15}},
    {"radio disabled", BS_AUTORADIOBUTTON, disable, 2, 4, {6, 15}},
    {"group box", BS_GROUPBOX, none, 4, 1, {1, 20}},
    {"group box disabled", BS_GROUPBOX, disable, 4, 2, {1, 20}},
};

// Each button starts from nothing, so no state is carried from row to row. The state is set only
// through the messages a program or the system would send, and the skin object has to work it out
// from them. For "three-state mixed disabled" that is BM_SETCHECK with the indeterminate value,
// then EnableWindow, and the print must show state 12 of part 3.
TEST_F(SkinnedControls, ButtonsDrawThePartAndStateTheirMessagesSet) {
  for (const ButtonCase& c : kButtonCases) {
    SCOPED_TRACE(c.lpszName);
    const HWND hButton = Create(L"Button", c.dwStyle, L"Go");
    ASSERT_NE(hButton, nullptr);
    ASSERT_NE(dynamic_cast<CKTPSkinObjectButton*>(m_manager.Lookup(hButton)), nullptr);
    if (c.nActions & check) SendMessageW(hButton, BM_SETCHECK, BST_CHECKED, 0);
    if (c.nActions & indeterminate) SendMessageW(hButton, BM_SETCHECK, BST_INDETERMINATE, 0);
    if (c.nActions & push) SendMessageW(hButton, BM_SETSTATE, TRUE, 0);
    if (c.nActions & disable) EnableWindow(hButton, FALSE);
    // The point lies in the middle of the 120 x 30 button, well away from the sample points. The
    // button gets hot from the message itself; the real mouse is not moved.
    if (c.nActions & hot) SendMessageW(hButton, WM_MOUSEMOVE, 0, MAKELPARAM(60, 15));
    EXPECT_EQ(PrintedAt(hButton, c.ptSample), Coded("BUTTON", c.nPart, c.nState));
    DestroyWindow(hButton);
  }
}

// Going back is tested apart from getting there: a state that is set but not dropped would pass
// the table above. Mouse leave and a BM_SETSTATE with FALSE each have to bring back state 1.
TEST_F(SkinnedControls, ButtonLeavesHotStateWhenTheMouseLeaves) {
  const HWND hButton = Create(L"Button", BS_PUSHBUTTON, L"Go");
  SendMessageW(hButton, WM_MOUSEMOVE, 0, MAKELPARAM(60, 15));
  EXPECT_EQ(PrintedAt(hButton, {6, 15}), Coded("BUTTON", 1, 2));
  SendMessageW(hButton, WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(PrintedAt(hButton, {6, 15}), Coded("BUTTON", 1, 1));
  // BM_SETSTATE back to released leaves the pressed look.
  SendMessageW(hButton, BM_SETSTATE, TRUE, 0);
  SendMessageW(hButton, BM_SETSTATE, FALSE, 0);
  EXPECT_EQ(PrintedAt(hButton, {6, 15}), Coded("BUTTON", 1, 1));
}

// The button keeps what it can between paints (the face, the label's font):
// after a change of text, font, size or focus it must look as a button
// made that way from the start.
TEST_F(SkinnedControls, AButtonThatChangedLooksAsOneMadeThatWay) {
  // Three fonts that differ in height, weight, face or character set, so that a label font kept
  // from an earlier paint would show in the pixels. They are deleted at the end, after the last
  // button using them is destroyed.
  HFONT hSmall = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, L"Tahoma");
  HFONT hLarge = CreateFontW(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, L"Tahoma");
  HFONT hOther = CreateFontW(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"MS Shell Dlg");
  ASSERT_TRUE(hSmall && hLarge && hOther);
  struct Look {
    const wchar_t* lpszText;
    HFONT hFont;  // none: the DC's own font
    SIZE size;
    bool bFocused;
  };
  // Returns the entire client area, row by row. Two prints are equal only if the pixels and their
  // number agree, so a button left at the wrong size fails the comparison as well.
  auto print = [&](HWND hButton) {
    RECT rc;
    GetClientRect(hButton, &rc);
    skintest::Canvas canvas(rc.right, rc.bottom);
    SendMessageW(hButton, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.DC()->m_hDC), PRF_CLIENT);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < rc.bottom; ++y)
      for (int x = 0; x < rc.right; ++x) pixels.push_back(canvas.At(x, y));
    return pixels;
  };
  // Sets all the properties of a look, not just the one that changed, and in the same order for
  // the old button and the new one. The WM_UPDATEUISTATE message uncovers the focus rectangle and
  // the accelerator underlines, which the system may hide until the keyboard is used. A button
  // without focus gives it to the parent.
  auto show = [&](HWND hButton, const Look& look) {
    SetWindowTextW(hButton, look.lpszText);
    SendMessageW(hButton, WM_SETFONT, reinterpret_cast<WPARAM>(look.hFont), FALSE);
    SetWindowPos(hButton, nullptr, 0, 0, look.size.cx, look.size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(hButton, WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
    SetFocus(look.bFocused ? hButton : m_hParent);
  };
  // Each step changes one thing from the one before.
  const Look steps[] = {
      {L"Go", hSmall, {120, 30}, false},           {L"&Proceed anyway", hSmall, {120, 30}, false},
      {L"&Proceed anyway", hLarge, {120, 30}, false}, {L"&Proceed anyway", hOther, {120, 30}, false},
      {L"&Proceed anyway", nullptr, {120, 30}, false}, {L"&Proceed anyway", hLarge, {150, 44}, false},
      {L"&Proceed anyway", hLarge, {150, 44}, true},  {L"&Proceed anyway", hLarge, {90, 24}, true},
      {L"Go", hSmall, {90, 24}, true},
  };
  const DWORD kinds[] = {BS_PUSHBUTTON, BS_DEFPUSHBUTTON | BS_MULTILINE, BS_AUTOCHECKBOX,
                         BS_AUTORADIOBUTTON | BS_MULTILINE | BS_RIGHTBUTTON};
  for (DWORD dwStyle : kinds) {
    SCOPED_TRACE(dwStyle);
    const HWND hButton = Create(L"Button", dwStyle);
    ASSERT_NE(hButton, nullptr);
    show(hButton, steps[0]);
    // A first print before the loop lets the button fill whatever it keeps between paints. The
    // loop then starts with the same look again, so the first round tests an unchanged repaint and
    // the later ones a changed one.
    std::vector<COLORREF> before = print(hButton);
    for (const Look& look : steps) {
      SCOPED_TRACE(testing::Message() << look.lpszText << " " << look.size.cx << (look.bFocused ? " focused" : ""));
      show(hButton, look);
      const std::vector<COLORREF> changed = print(hButton);
      // The reference is made only after the old button was printed, because showing it can take
      // the focus away. At the start of the next round the old button gets the focus back if the
      // look wants it.
      const HWND hNew = Create(L"Button", dwStyle);
      ASSERT_NE(hNew, nullptr);
      show(hNew, look);
      EXPECT_EQ(changed, print(hNew));
      DestroyWindow(hNew);
      // The reference points into the array, so its address tells the first step from the others.
      // That step repeats the look already printed and is bound to be equal to it. For the rest a
      // visible difference is required; otherwise a step could pass without testing anything.
      if (&look != &steps[0]) {
        EXPECT_NE(changed, before);  // each step shows
      }
      before = changed;
    }
    DestroyWindow(hButton);
  }
  DeleteObject(hSmall);
  DeleteObject(hLarge);
  DeleteObject(hOther);
}

// The button is hot while it holds the capture of a press, also with the
// mouse outside it, and no longer once the press ends.
TEST_F(SkinnedControls, APressedButtonStaysHotWhileItHoldsTheCapture) {
  const HWND hButton = Create(L"Button", BS_PUSHBUTTON, L"Go");
  // A press at (60, 15) takes the capture and shows state 3. The move to (200, 100) is outside the
  // 120 x 30 button: the pressed look goes, but the capture keeps it hot, state 2. Letting go out
  // there ends the capture and leaves state 1.
  SendMessageW(hButton, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 15));
  ASSERT_EQ(GetCapture(), hButton);
  EXPECT_EQ(PrintedAt(hButton, {6, 15}), Coded("BUTTON", 1, 3));
  SendMessageW(hButton, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 100));
  EXPECT_EQ(PrintedAt(hButton, {6, 15}), Coded("BUTTON", 1, 2));
  SendMessageW(hButton, WM_LBUTTONUP, 0, MAKELPARAM(200, 100));
  EXPECT_NE(GetCapture(), hButton);
  EXPECT_EQ(PrintedAt(hButton, {6, 15}), Coded("BUTTON", 1, 1));
  // Taken from it by another window, the same.
  SendMessageW(hButton, WM_KEYDOWN, VK_SPACE, 0);
  ASSERT_EQ(GetCapture(), hButton);
  SetCapture(m_hParent);
  ReleaseCapture();
  EXPECT_EQ(PrintedAt(hButton, {6, 15}), Coded("BUTTON", 1, 1));
}

// The skin object exists for such a button too, but it must answer FALSE from both of its entry
// points, the message hook and the default-procedure hook. FALSE means the message was not dealt
// with, so it goes on to the control, which asks the owner to draw.
TEST_F(SkinnedControls, OwnerDrawButtonsAreLeftToTheirOwner) {
  const HWND hButton = Create(L"Button", BS_OWNERDRAW, L"Go");
  auto* pButton = dynamic_cast<CKTPSkinObjectButton*>(m_manager.Lookup(hButton));
  ASSERT_NE(pButton, nullptr);
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  LRESULT lResult = 0;
  EXPECT_FALSE(pButton->OnHookMessage(WM_PAINT, wParam, lParam, lResult));
  EXPECT_FALSE(pButton->OnHookDefWindowProc(WM_PAINT, wParam, lParam, lResult));
}

TEST_F(SkinnedControls, AHollowParentBrushShowsTheParentsBackgroundAroundTheGlyph) {
  // Without the hollow brush the area right of the text is the parent's
  // brush drawn into the buffer; with it, nothing of the buffer is copied.
  g_parent.lCtlColorAnswer = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
  const HWND hButton = Create(L"Button", BS_AUTOCHECKBOX, L"Go");
  RECT rc;
  GetClientRect(hButton, &rc);
  // The canvas starts in a colour no one paints. Where it survives at (110, 3), right of the
  // label, nothing was copied over it; at (6, 15) the glyph must have been drawn all the same.
  skintest::Canvas canvas(rc.right, rc.bottom, RGB(9, 8, 7));
  SendMessageW(hButton, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.DC()->m_hDC), PRF_CLIENT);
  EXPECT_EQ(canvas.At(110, 3), RGB(9, 8, 7));
  EXPECT_EQ(canvas.At(6, 15), Coded("BUTTON", 3, 1));
  EXPECT_FALSE(g_parent.ctlColorMessages.empty());
  EXPECT_EQ(g_parent.ctlColorMessages.back(), static_cast<UINT>(WM_CTLCOLORBTN));
}

// A parent's answer to a colour message is a colour index + 1 only from 1
// to 30; any other value is a brush, also one whose top bit is set and that
// comes back sign-extended.
TEST_F(SkinnedControls, AParentsColourAnswerIsAnIndexOnlyFromOneToThirty) {
  const HWND hButton = Create(L"Button", BS_PUSHBUTTON, L"Go");
  auto* pButton = dynamic_cast<CKTPSkinObjectButton*>(m_manager.Lookup(hButton));
  ASSERT_NE(pButton, nullptr);
  CKTPSkinManagerMetrics* pMetrics = pButton->GetMetrics();
  ASSERT_NE(pMetrics, nullptr);
  // A 32-bit handle value with its top bit set turns negative when it is widened to 64 bits:
  // 0x80A01234 becomes 0xFFFFFFFF80A01234. A range test that looks at one end only would take such
  // a number for a small index.
  const LRESULT lHighBit = static_cast<LRESULT>(static_cast<INT32>(0x80A01234u));
  struct Case {
    const char* lpszName;
    LRESULT lAnswer;
    HBRUSH hExpected;
  };
  const Case cases[] = {
      {"first index", 1, pMetrics->m_brTheme[0]},
      {"last index", 30, pMetrics->m_brTheme[29]},
      {"past the indexes", 31, reinterpret_cast<HBRUSH>(31)},
      {"all bits set", -1, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(-1))},
      {"a 32-bit handle with its top bit set", lHighBit, reinterpret_cast<HBRUSH>(lHighBit)},
  };
  skintest::Canvas canvas(4, 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lpszName);
    g_parent.lCtlColorAnswer = c.lAnswer;
    // The index is one more than the position in the brush table, so an answer of 1 gives entry 0
    // and 30 gives entry 29. 31 has to come back unchanged as a brush, and so must -1. Nothing is
    // drawn with these values, so it does not matter that some are no real brushes.
    EXPECT_EQ(pButton->GetCtlColorBrush(canvas.DC(), WM_CTLCOLORBTN), c.hExpected);
  }
}

// A class background named by a colour index is erased with the skin's
// colour of that index, inside the DC's clip as the default erase does; the
// class brush itself is left alone for the windows of the class that other
// threads erase meanwhile.
TEST_F(SkinnedControls, FramesAndToolbarsEraseAnIndexedClassBackgroundInTheSkinsColour) {
  const COLORREF clrFace = m_manager.GetMetrics()->GetColor(COLOR_BTNFACE);
  const COLORREF clrFill = RGB(1, 2, 3);
  const HWND hBar = Create(TOOLBARCLASSNAMEW, CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER, L"", 360, 40);
  ASSERT_NE(dynamic_cast<CKTPSkinObjectFrame*>(m_manager.Lookup(m_hParent)), nullptr);
  ASSERT_NE(dynamic_cast<CKTPSkinObjectToolBar*>(m_manager.Lookup(hBar)), nullptr);
  g_parent.eraseClassBrushes.clear();
  // The toolbar class's own brush, whatever it is, named by index for the test.
  const LONG_PTR lBarBrush = GetClassLongPtrW(hBar, GCLP_HBRBACKGROUND);
  // This writes to the window class, not to one window, and so touches every toolbar of the
  // process. The old value is kept above and put back at the end of the test.
  SetClassLongPtrW(hBar, GCLP_HBRBACKGROUND, COLOR_BTNFACE + 1);
  for (const HWND hWnd : {m_hParent, hBar}) {
    SCOPED_TRACE(hWnd == hBar ? "toolbar" : "frame");
    const LONG_PTR lBrush = GetClassLongPtrW(hWnd, GCLP_HBRBACKGROUND);
    ASSERT_EQ(lBrush, COLOR_BTNFACE + 1);
    skintest::Canvas canvas(40, 30, clrFill);
    // A region's right and bottom edges are not part of it. From (5, 5) to (25, 20) the last pixel
    // inside is (24, 19), while (25, 19) and (24, 20) are outside, which is just what the samples
    // below check.
    HRGN hClip = CreateRectRgn(5, 5, 25, 20);
    SelectClipRgn(canvas.DC()->m_hDC, hClip);
    // SelectClipRgn works on a copy of the region, so the handle can go at once.
    DeleteObject(hClip);
    // The parent is skinned through the default window procedure, which this
    // test does not redirect: its object is asked as that would.
    WPARAM wParam = reinterpret_cast<WPARAM>(canvas.DC()->m_hDC);
    LPARAM lParam = 0;
    LRESULT lResult = 0;
    if (hWnd == m_hParent) {
      // Stands for the message the system has just sent. The scope object names the window, the
      // message and its parameters while the skin object is asked directly, as the redirected
      // default procedure would have done.
      CKTPSkinLastSentMessage lastSent(hWnd, WM_ERASEBKGND, wParam, lParam);
      EXPECT_TRUE(m_manager.Lookup(hWnd)->OnHookDefWindowProc(WM_ERASEBKGND, wParam, lParam, lResult));
    } else {
      lResult = SendMessageW(hWnd, WM_ERASEBKGND, wParam, lParam);
    }
    EXPECT_NE(lResult, 0);
    EXPECT_EQ(canvas.At(5, 5), clrFace);
    EXPECT_EQ(canvas.At(24, 19), clrFace);
    EXPECT_EQ(canvas.At(4, 5), clrFill);
    EXPECT_EQ(canvas.At(25, 19), clrFill);
    EXPECT_EQ(canvas.At(24, 20), clrFill);
    EXPECT_EQ(GetClassLongPtrW(hWnd, GCLP_HBRBACKGROUND), lBrush);
  }
  // Whatever erases the parent saw during the test, its class brush was still the index at that
  // moment. A brush that is swapped for the erase and swapped back afterwards would pass the check
  // in the loop but not this one.
  for (const LONG_PTR lSeen : g_parent.eraseClassBrushes) EXPECT_EQ(lSeen, COLOR_BTNFACE + 1);
  SetClassLongPtrW(hBar, GCLP_HBRBACKGROUND, lBarBrush);
  DestroyWindow(hBar);
}

// Buttons the class library creates (CButton::Create) run its window
// procedure before the skin sees them; their control procedure is still the
// system's, which paints without ever asking the default procedures.
TEST_F(SkinnedControls, ButtonsTheClassLibraryCreatedAreSkinnedAsWell) {
  CWnd* pParent = CWnd::FromHandle(m_hParent);
  struct LibraryCase {
    const char* lpszName;
    DWORD dwStyle;
    int nPart;
    int nState;
  };
  const LibraryCase cases[] = {
      {"push", BS_PUSHBUTTON, 1, 1},
      {"default push", BS_DEFPUSHBUTTON, 1, 5},
      {"radio", BS_AUTORADIOBUTTON, 2, 1},
      {"check", BS_AUTOCHECKBOX, 3, 1},
  };
  for (const LibraryCase& c : cases) {
    SCOPED_TRACE(c.lpszName);
    // Created through the class library's own object. The skin has to find the control's original
    // procedure below the library's and subclass the window, because this control does not come to
    // the skin through the default procedures.
    CButton button;
    ASSERT_TRUE(button.Create(L"Go", WS_CHILD | WS_VISIBLE | c.dwStyle, CRect(10, 10, 130, 40), pParent, 1001));
    auto* pObject = dynamic_cast<CKTPSkinObjectButton*>(m_manager.Lookup(button.m_hWnd));
    ASSERT_NE(pObject, nullptr);
    EXPECT_TRUE(pObject->IsSubclassed());
    EXPECT_EQ(PrintedAt(button.m_hWnd, {6, 15}), Coded("BUTTON", c.nPart, c.nState));
    // State set through the class library's object reaches the skin.
    button.SetCheck(BST_CHECKED);
    button.SetState(TRUE);
    // A push button has no check mark, so part 1 shows plain pressed, state 3. Radio buttons and
    // check boxes, parts 2 and 3, are now both checked and pressed, which is state 7.
    EXPECT_EQ(PrintedAt(button.m_hWnd, {6, 15}), Coded("BUTTON", c.nPart, c.nPart == 1 ? 3 : 7));
    // A real paint, not only printing, is the skin's too.
    RedrawWindow(button.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    button.DestroyWindow();
    EXPECT_EQ(m_manager.Lookup(button.m_hWnd), nullptr);
  }
}

// A label in right-to-left reading order looks as its mirror-image text does
// in left-to-right order: "< word" read right to left shows the word, then
// the mirrored arrow at its end, as "word >" does read left to right.
TEST_F(SkinnedControls, PushButtonsDrawTheirLabelsInTheirReadingOrder) {
  // Letters of a right-to-left script. They are laid out from right to left in either reading
  // order; what the reading order changes is the place and the direction of the neutral "<" or ">"
  // next to them.
  const std::wstring strWord = L"\x0627\x0644\x062A\x0627\x0644\x064A";
  HFONT hFont = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"MS Shell Dlg");
  ASSERT_NE(hFont, nullptr);
  // Prints a button made with the given extended style. The reading order is set at creation, and
  // the helper of the fixture passes no extended style, so the window is created here directly.
  // Size and font are fixed, which makes the prints comparable pixel by pixel.
  auto print = [&](DWORD dwExStyle, DWORD dwStyle, const std::wstring& strText) {
    const HWND hButton = CreateWindowExW(dwExStyle, L"Button", strText.c_str(), WS_CHILD | WS_VISIBLE | dwStyle, 10,
                                         10, 160, 30, m_hParent, nullptr, nullptr, nullptr);
    SendMessageW(hButton, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
    skintest::Canvas canvas(160, 30);
    SendMessageW(hButton, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.DC()->m_hDC), PRF_CLIENT);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 160; ++x) pixels.push_back(canvas.At(x, y));
    DestroyWindow(hButton);
    return pixels;
  };
  const DWORD kinds[] = {BS_PUSHBUTTON, BS_DEFPUSHBUTTON, BS_PUSHBUTTON | BS_LEFT, BS_AUTOCHECKBOX};
  for (DWORD dwStyle : kinds) {
    SCOPED_TRACE(dwStyle);
    const auto rtl = print(WS_EX_RTLREADING, dwStyle, L"< " + strWord);
    const auto ltrMirror = print(0, dwStyle, strWord + L" >");
    // The control print: the same text in the wrong order. If it looked like the mirrored text,
    // the equality checked below would prove nothing.
    const auto ltrSame = print(0, dwStyle, L"< " + strWord);
    EXPECT_NE(ltrSame, ltrMirror);  // the comparison can tell the orders apart
    EXPECT_EQ(rtl, ltrMirror);
  }
  DeleteObject(hFont);
}

// ---- edits and lists -------------------------------------------------------------------

TEST_F(SkinnedControls, EditsAskTheirParentWithTheMessageTheirStateCallsFor) {
  const HWND hEdit = Create(L"Edit", ES_READONLY | WS_BORDER, L"text");
  auto* pEdit = dynamic_cast<CKTPSkinObjectEdit*>(m_manager.Lookup(hEdit));
  ASSERT_NE(pEdit, nullptr);
  skintest::Canvas canvas(4, 4);
  struct Step {
    const char* lpszName;
    void (*pfnApply)(HWND);
    UINT nExpected;
  };
  // The steps build on each other, and the same edit goes through them: read-only from its
  // creation, then writable, then disabled, then enabled again. The last step shows that the
  // disabled state is read afresh and not kept.
  const Step steps[] = {
      {"read-only", [](HWND) {}, WM_CTLCOLORSTATIC},
      {"writable again", [](HWND h) { SendMessageW(h, EM_SETREADONLY, FALSE, 0); }, WM_CTLCOLOREDIT},
      {"disabled", [](HWND h) { EnableWindow(h, FALSE); }, WM_CTLCOLORSTATIC},
      {"enabled", [](HWND h) { EnableWindow(h, TRUE); }, WM_CTLCOLOREDIT},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.lpszName);
    step.pfnApply(hEdit);
    // Changing the state can make the edit ask its parent by itself. Clearing the record after the
    // change leaves the one question that GetClientBrush asks.
    g_parent.ctlColorMessages.clear();
    pEdit->GetClientBrush(canvas.DC());
    ASSERT_EQ(g_parent.ctlColorMessages.size(), 1u);
    EXPECT_EQ(g_parent.ctlColorMessages[0], step.nExpected);
  }
  // The parent's brush is the one the client is filled with.
  g_parent.lCtlColorAnswer = reinterpret_cast<LRESULT>(GetStockObject(BLACK_BRUSH));
  EXPECT_EQ(pEdit->GetClientBrush(canvas.DC()), GetStockObject(BLACK_BRUSH));
}

// The controls stay alive while the skin is unloaded and loaded again, so they must follow each
// change by themselves. List view and tree view hold their own colours, which is why asking them
// back shows whether the skin set them.
TEST_F(SkinnedControls, ListAndTreeViewsTakeTheSkinsColoursAndGiveThemBack) {
  const HWND hList = Create(WC_LISTVIEWW, LVS_REPORT, L"", 200, 100);
  const HWND hTree = Create(WC_TREEVIEWW, TVS_HASLINES, L"", 200, 100);
  const HWND hListBox = Create(L"ListBox", WS_VSCROLL, L"", 200, 100);
  ASSERT_NE(dynamic_cast<CKTPSkinObjectListView*>(m_manager.Lookup(hList)), nullptr);
  ASSERT_NE(dynamic_cast<CKTPSkinObjectTreeView*>(m_manager.Lookup(hTree)), nullptr);
  ASSERT_NE(dynamic_cast<CKTPSkinObjectListBox*>(m_manager.Lookup(hListBox)), nullptr);
  // The state-coded skin's window text colour differs from the system's.
  const COLORREF clrSkinText = RGB(31, 41, 51);
  EXPECT_EQ(static_cast<COLORREF>(SendMessageW(hList, LVM_GETTEXTCOLOR, 0, 0)), clrSkinText);
  EXPECT_EQ(static_cast<COLORREF>(SendMessageW(hTree, TVM_GETTEXTCOLOR, 0, 0)), clrSkinText);

  m_manager.LoadSkin(nullptr, nullptr);
  // A list view returns to the system colours, a tree view to its defaults.
  EXPECT_EQ(static_cast<COLORREF>(SendMessageW(hList, LVM_GETTEXTCOLOR, 0, 0)), GetSysColor(COLOR_WINDOWTEXT));
  // For a tree view, -1 means that no colour of its own is set and that it follows the system.
  // Giving back a fixed system colour instead would cut it off from later changes of the system's
  // colours.
  EXPECT_EQ(static_cast<COLORREF>(SendMessageW(hTree, TVM_GETTEXTCOLOR, 0, 0)), static_cast<COLORREF>(-1));
  EXPECT_EQ(static_cast<COLORREF>(SendMessageW(hTree, TVM_GETBKCOLOR, 0, 0)), static_cast<COLORREF>(-1));

  // Loading the skin again tells the existing controls.
  ASSERT_TRUE(m_manager.LoadSkin(skintest::OwnPath().c_str(), kSkinStateCodedIni));
  EXPECT_EQ(static_cast<COLORREF>(SendMessageW(hList, LVM_GETTEXTCOLOR, 0, 0)), clrSkinText);
  EXPECT_EQ(static_cast<COLORREF>(SendMessageW(hTree, TVM_GETTEXTCOLOR, 0, 0)), clrSkinText);
}

// ---- progress bars -------------------------------------------------------------------

struct ProgressCase {
  const char* lpszName;
  DWORD dwStyle;
  // The range is set to 0..100 in the test, so this is a percentage. On a bar 200 pixels long, 50
  // fills 100 pixels.
  int nPos;  // of 0..100
  POINT ptSample;  // in a 200 x 20 (vertical: 20 x 200) client area
  int nPart;
};

// Parts 1 and 2 are the empty bar, horizontal and vertical; 3 and 4 are the filled chunk. At
// position 50 the boundary lies at pixel 100, so x = 50 is filled and x = 150 is not. A vertical
// bar is filled upwards, so there it is y = 150 that shows the chunk and y = 50 that does not.
const ProgressCase kProgressCases[] = {
    {"half: filled start", 0, 50, {50, 10}, 3},
    {"half: empty end", 0, 50, {150, 10}, 1},
    {"empty", 0, 0, {2, 10}, 1},
    {"full", 0, 100, {197, 10}, 3},
    {"vertical fills from the bottom", PBS_VERTICAL, 50, {10, 150}, 4},
    {"vertical empty top", PBS_VERTICAL, 50, {10, 50}, 2},
};

TEST_F(SkinnedControls, ProgressBarsDrawTheirFilledLengthWithTheChunkPart) {
  for (const ProgressCase& c : kProgressCases) {
    SCOPED_TRACE(c.lpszName);
    const bool bVertical = (c.dwStyle & PBS_VERTICAL) != 0;
    const HWND hBar = Create(PROGRESS_CLASSW, c.dwStyle, L"", bVertical ? 20 : 200, bVertical ? 200 : 20);
    ASSERT_NE(dynamic_cast<CKTPSkinObjectProgress*>(m_manager.Lookup(hBar)), nullptr);
    SendMessageW(hBar, PBM_SETRANGE32, 0, 100);
    SendMessageW(hBar, PBM_SETPOS, c.nPos, 0);
    EXPECT_EQ(PrintedAt(hBar, c.ptSample), Coded("PROGRESS", c.nPart, 1));
    DestroyWindow(hBar);
  }
}

// With both limits at 5 there is no length to take a share of. The bar must then count as empty,
// with the background even at its very start, although the position equals the upper limit.
TEST_F(SkinnedControls, AnEmptyProgressRangeFillsNothing) {
  const HWND hBar = Create(PROGRESS_CLASSW, 0, L"", 200, 20);
  SendMessageW(hBar, PBM_SETRANGE32, 5, 5);
  EXPECT_EQ(PrintedAt(hBar, {2, 10}), Coded("PROGRESS", 1, 1));
}

// The animation is driven by hand. WM_TIMER is sent straight to the control and no message loop
// runs in between, so the real timer adds no ticks and the positions are exact.
TEST_F(SkinnedControls, TheMarqueeAdvancesOnItsTimer) {
  const HWND hBar = Create(PROGRESS_CLASSW, PBS_MARQUEE, L"", 200, 20);
  auto* pBar = dynamic_cast<CKTPSkinObjectProgress*>(m_manager.Lookup(hBar));
  ASSERT_NE(pBar, nullptr);
  const COLORREF clrChunk = Coded("PROGRESS", 3, 1);
  const COLORREF clrBar = Coded("PROGRESS", 1, 1);
  EXPECT_EQ(SendMessageW(hBar, PBM_SETMARQUEE, TRUE, 30), 1);
  EXPECT_EQ(pBar->m_nMarqueeDelay, 30);
  // A smooth skin: the block is five 8-pixel chunks from the position.
  EXPECT_EQ(PrintedAt(hBar, {2, 10}), clrChunk);
  // Five chunks of 8 pixels cover 0 to 39, so 45 is past the block. After the tick below the block
  // runs from 16 to 55: pixel 2 is free again and pixel 50 is covered.
  EXPECT_EQ(PrintedAt(hBar, {45, 10}), clrBar);
  // Up to 50 ms a tick moves two steps of 8 pixels.
  SendMessageW(hBar, WM_TIMER, CKTPSkinObjectProgress::kMarqueeTimer, 0);
  EXPECT_EQ(pBar->m_nMarqueePos, 16);
  EXPECT_EQ(PrintedAt(hBar, {2, 10}), clrBar);
  EXPECT_EQ(PrintedAt(hBar, {50, 10}), clrChunk);
  // Another timer of the control is not the marquee's.
  SendMessageW(hBar, WM_TIMER, 7, 0);
  EXPECT_EQ(pBar->m_nMarqueePos, 16);
  // A block running past the end continues at the start.
  pBar->m_nMarqueePos = 180;
  EXPECT_EQ(PrintedAt(hBar, {5, 10}), clrChunk);
  EXPECT_EQ(PrintedAt(hBar, {190, 10}), clrChunk);
  EXPECT_EQ(PrintedAt(hBar, {100, 10}), clrBar);
  // From 51 ms one step a tick; the position restarts with every setting.
  SendMessageW(hBar, PBM_SETMARQUEE, TRUE, 100);
  EXPECT_EQ(pBar->m_nMarqueePos, 0);
  SendMessageW(hBar, WM_TIMER, CKTPSkinObjectProgress::kMarqueeTimer, 0);
  EXPECT_EQ(pBar->m_nMarqueePos, 8);
  // An interval of 0 stops the animation: no timer is left to kill.
  SendMessageW(hBar, PBM_SETMARQUEE, TRUE, 0);
  // KillTimer reports whether there was a timer to kill. FALSE here shows that the interval of 0
  // stopped it; TRUE two lines on shows that a new interval starts it again.
  EXPECT_FALSE(KillTimer(hBar, CKTPSkinObjectProgress::kMarqueeTimer));
  SendMessageW(hBar, PBM_SETMARQUEE, TRUE, 40);
  EXPECT_TRUE(KillTimer(hBar, CKTPSkinObjectProgress::kMarqueeTimer));
}

// Chunk and space sizes nobody should write: a bar of any shape still
// paints its filled start with the chunk part, and a marquee's block stays
// inside the bar however long its step.
TEST_F(SkinnedControls, HostileChunkAndSpaceSizesStillPaintTheBar) {
  // Each case is a piece of skin text holding only the sizes; the rest of the skin is the same for
  // all of them. It is written to a folder of its own and loaded as a full skin in place of the
  // state-coded one.
  struct Case {
    const char* lpszName;
    std::wstring strSizes;
  };
  const Case cases[] = {
      {"space -1, chunk from the height", L"ProgressSpaceSize = -1\n"},
      {"chunk 0, space -1", L"ProgressChunkSize = 0\nProgressSpaceSize = -1\n"},
      {"chunk 1, space -1", L"ProgressChunkSize = 1\nProgressSpaceSize = -1\n"},
      {"both negative", L"ProgressChunkSize = -7\nProgressSpaceSize = -9\n"},
      {"both the largest", L"ProgressChunkSize = 2147483647\nProgressSpaceSize = 2147483647\n"},
      {"both the smallest", L"ProgressChunkSize = -2147483648\nProgressSpaceSize = -2147483648\n"},
  };
  struct Bar {
    DWORD dwStyle;
    SIZE size;
  };
  // Both directions, each once 2 pixels thick and once 20. The thin ones matter where the chunk
  // size is not given and has to come from the bar's thickness.
  const Bar bars[] = {{0, {200, 2}}, {0, {200, 20}}, {PBS_VERTICAL, {2, 200}}, {PBS_VERTICAL, {20, 200}}};
  const COLORREF clrChunk = RGB(200, 10, 20);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lpszName);
    skintest::TempFolder folder;
    folder.WriteIni(L"skin\\progress.ini", L"[Progress]\n" + c.strSizes +
                                               L"[Progress.Chunk]\nBgType = BorderFill\nBorderSize = 0\n"
                                               L"FillColor = 200 10 20\n"
                                               L"[Progress.ChunkVert]\nBgType = BorderFill\nBorderSize = 0\n"
                                               L"FillColor = 200 10 20\n");
    ASSERT_TRUE(m_manager.LoadSkin(folder.File(L"skin").c_str(), L"progress.ini"));
    for (const Bar& bar : bars) {
      SCOPED_TRACE(bar.size.cx * 1000 + bar.size.cy);
      const HWND hBar = Create(PROGRESS_CLASSW, bar.dwStyle, L"", bar.size.cx, bar.size.cy);
      SendMessageW(hBar, PBM_SETRANGE32, 0, 100);
      SendMessageW(hBar, PBM_SETPOS, 50, 0);
      const bool bVertical = (bar.dwStyle & PBS_VERTICAL) != 0;
      // The sample lies at the end where the filling starts: one pixel from the left, or, for a
      // vertical bar, just above the bottom. At half the range this pixel has to be filled for
      // every one of the size pairs.
      EXPECT_EQ(PrintedAt(hBar, bVertical ? POINT{bar.size.cx / 2, bar.size.cy - 2} : POINT{1, bar.size.cy / 2}),
                clrChunk);
      DestroyWindow(hBar);
    }
    const HWND hMarquee = Create(PROGRESS_CLASSW, PBS_MARQUEE, L"", 200, 20);
    auto* pMarquee = dynamic_cast<CKTPSkinObjectProgress*>(m_manager.Lookup(hMarquee));
    ASSERT_NE(pMarquee, nullptr);
    SendMessageW(hMarquee, PBM_SETMARQUEE, TRUE, 30);
    // Fifty ticks are enough to go round the 200-pixel bar several times at ordinary steps. The
    // position is checked after each one, so a step that overflows or runs backwards is caught at
    // the tick where it happens.
    for (int i = 0; i < 50; ++i) {
      SendMessageW(hMarquee, WM_TIMER, CKTPSkinObjectProgress::kMarqueeTimer, 0);
      ASSERT_GE(pMarquee->m_nMarqueePos, 0);
      ASSERT_LE(pMarquee->m_nMarqueePos, 200);
    }
    // The colour does not matter here, only that printing comes to an end with such sizes.
    PrintedAt(hMarquee, {0, 0});
    DestroyWindow(hMarquee);
    m_manager.LoadSkin(nullptr, nullptr);
  }
}

TEST_F(SkinnedControls, ASkinnedProgressBarDropsItsStaticEdge) {
  // Created directly, because the fixture's helper passes no extended style. The skin draws its
  // own border, so the static edge has to be gone right after creation.
  const HWND hBar = CreateWindowExW(WS_EX_STATICEDGE, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20,
                                    m_hParent, nullptr, nullptr, nullptr);
  EXPECT_EQ(GetWindowLongPtrW(hBar, GWL_EXSTYLE) & WS_EX_STATICEDGE, 0);
}

// ---- up-down controls ------------------------------------------------------------------

struct SpinStep {
  const char* lpszName;
  UINT nMessage;  // 0: sample only
  POINT pt;
  COLORREF clrUpper;  // expected in the up arrow (upper half)
  COLORREF clrLower;  // and in the down arrow
};

// One control goes through all the steps, so each row depends on the ones before it. The 20 x 40
// window holds the up arrow in its upper half and the down arrow below, and both are sampled at
// each step: a state must not only appear on one arrow but also leave the other.
TEST_F(SkinnedControls, SpinArrowsFollowHotAndPressedStates) {
  const HWND hSpin = Create(UPDOWN_CLASSW, 0, L"", 20, 40);
  ASSERT_NE(dynamic_cast<CKTPSkinObjectSpin*>(m_manager.Lookup(hSpin)), nullptr);
  SendMessageW(hSpin, UDM_SETRANGE32, 0, 10);
  SendMessageW(hSpin, UDM_SETPOS32, 0, 5);
  auto up = [](int n) { return Coded("SPIN", 1, n); };
  auto down = [](int n) { return Coded("SPIN", 2, n); };
  // A press and the mouse's place are kept apart. The press on the lower arrow shows state 2, the
  // move over it makes it pressed and hot, state 3. With the mouse on the upper arrow the lower
  // one falls back to 2, and the upper one stays idle because another arrow holds the press.
  const SpinStep steps[] = {
      {"idle", 0, {}, up(1), down(1)},
      {"hot up", WM_MOUSEMOVE, {10, 10}, up(2), down(1)},
      {"press down", WM_LBUTTONDOWN, {10, 30}, up(1), down(2)},
      {"pressed down, hot down", WM_MOUSEMOVE, {10, 30}, up(1), down(3)},
      {"pressed down, mouse on up", WM_MOUSEMOVE, {10, 10}, up(1), down(2)},
      {"back on down", WM_MOUSEMOVE, {10, 30}, up(1), down(3)},
      {"released", WM_LBUTTONUP, {10, 30}, up(1), down(2)},
      {"left", WM_MOUSELEAVE, {}, up(1), down(1)},
  };
  for (const SpinStep& step : steps) {
    SCOPED_TRACE(step.lpszName);
    if (step.nMessage)
      SendMessageW(hSpin, step.nMessage, step.nMessage == WM_LBUTTONDOWN ? MK_LBUTTON : 0,
                   MAKELPARAM(step.pt.x, step.pt.y));
    EXPECT_EQ(PrintedAt(hSpin, {10, 5}), step.clrUpper);
    EXPECT_EQ(PrintedAt(hSpin, {10, 35}), step.clrLower);
  }
  ReleaseCapture();
  // No range: both arrows disabled.
  SendMessageW(hSpin, UDM_SETRANGE32, 3, 3);
  EXPECT_EQ(PrintedAt(hSpin, {10, 5}), up(4));
  EXPECT_EQ(PrintedAt(hSpin, {10, 35}), down(4));
}

TEST_F(SkinnedControls, HorizontalSpinsUseTheHorizontalArrows) {
  const HWND hSpin = Create(UPDOWN_CLASSW, UDS_HORZ, L"", 40, 20);
  SendMessageW(hSpin, UDM_SETRANGE32, 0, 10);
  // In a horizontal control the left half is part 4 and the right half part 3. The 40 x 20 window
  // is sampled 5 pixels from each end.
  EXPECT_EQ(PrintedAt(hSpin, {5, 10}), Coded("SPIN", 4, 1));
  EXPECT_EQ(PrintedAt(hSpin, {35, 10}), Coded("SPIN", 3, 1));
  SendMessageW(hSpin, WM_MOUSEMOVE, 0, MAKELPARAM(35, 10));
  EXPECT_EQ(PrintedAt(hSpin, {35, 10}), Coded("SPIN", 3, 2));
}

// ---- combo boxes ---------------------------------------------------------------------

struct ComboCase {
  const char* lpszName;
  DWORD dwExStyle;
  int nActions;  // disable, hot
  // Only x is used. The height of the closed combo box depends on its font, so the test takes the
  // middle of the real client area for y.
  POINT ptButton;
  int nState;
  COLORREF clrBorder;
};

TEST_F(SkinnedControls, DropDownCombosDrawTheSkinsButtonAndBorderByState) {
  const ComboCase cases[] = {
      {"normal", 0, none, {145, 12}, 1, RGB(195, 203, 213)},
      {"hot", 0, hot, {145, 12}, 2, RGB(133, 147, 163)},
      {"disabled", 0, disable, {145, 12}, 4, RGB(220, 225, 231)},
      {"button on the left", WS_EX_RIGHT, none, {4, 12}, 1, RGB(195, 203, 213)},
  };
  for (const ComboCase& c : cases) {
    SCOPED_TRACE(c.lpszName);
    // The extended style asks for a client edge so that the test can see the skin take it away.
    // The height of 200 includes the list; the closed box is lower, which is why its client area
    // is measured afterwards.
    const HWND hCombo = CreateWindowExW(c.dwExStyle | WS_EX_CLIENTEDGE, L"ComboBox", L"",
                                        WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 10, 150, 200, m_hParent,
                                        nullptr, nullptr, nullptr);
    ASSERT_NE(dynamic_cast<CKTPSkinObjectComboBox*>(m_manager.Lookup(hCombo)), nullptr);
    // The system border went at creation.
    EXPECT_EQ(GetWindowLongPtrW(hCombo, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
    SendMessageW(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"First"));
    SendMessageW(hCombo, CB_SETCURSEL, 0, 0);
    RECT rc;
    GetClientRect(hCombo, &rc);
    if (c.nActions & disable) EnableWindow(hCombo, FALSE);
    if (c.nActions & hot) SendMessageW(hCombo, WM_MOUSEMOVE, 0, MAKELPARAM(20, 5));
    const POINT ptButton{c.ptButton.x, rc.bottom / 2};
    EXPECT_EQ(PrintedAt(hCombo, ptButton), Coded("COMBOBOX", 1, c.nState));
    // The middle of the top line belongs to the skin's border, not to the button or the text. It
    // has three colours here: normal, hot and disabled.
    EXPECT_EQ(PrintedAt(hCombo, {rc.right / 2, 0}), c.clrBorder);
    DestroyWindow(hCombo);
  }
}

TEST_F(SkinnedControls, CombosAskTheirParentAsStaticsWhenDisabledOrReadOnly) {
  const HWND hCombo = Create(L"ComboBox", CBS_DROPDOWN, L"", 150, 200);
  auto* pCombo = dynamic_cast<CKTPSkinObjectComboBox*>(m_manager.Lookup(hCombo));
  ASSERT_NE(pCombo, nullptr);
  EXPECT_EQ(pCombo->GetCtlColorMessage(), static_cast<UINT>(WM_CTLCOLOREDIT));
  // A combo box of this style has an edit control as its child. Making that child read-only
  // changes the combo's question to the parent although the combo itself is still enabled, so the
  // object has to look at the child each time.
  const HWND hEdit = GetWindow(hCombo, GW_CHILD);
  ASSERT_NE(hEdit, nullptr);
  SendMessageW(hEdit, EM_SETREADONLY, TRUE, 0);
  EXPECT_EQ(pCombo->GetCtlColorMessage(), static_cast<UINT>(WM_CTLCOLORSTATIC));
  SendMessageW(hEdit, EM_SETREADONLY, FALSE, 0);
  // The edit is made writable again first, so that the static message can come only from the
  // disabled combo.
  EnableWindow(hCombo, FALSE);
  EXPECT_EQ(pCombo->GetCtlColorMessage(), static_cast<UINT>(WM_CTLCOLORSTATIC));
}

// ---- scroll-bar controls -------------------------------------------------------------

class SkinnedScrollBar : public SkinnedControls {
 protected:
  void SetUp() override {
    SkinnedControls::SetUp();
    m_hBar = Create(L"ScrollBar", SBS_VERT, L"", 20, 200);
    ASSERT_NE(dynamic_cast<CKTPSkinObjectScrollBar*>(m_manager.Lookup(m_hBar)), nullptr);
    // Range 0 to 100, a page of 10 and position 50, so there is room to scroll both ways. The
    // codes are cleared afterwards, which leaves the tests with the ones their own press causes.
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 10, 50, 0};
    SetScrollInfo(m_hBar, SB_CTL, &si, TRUE);
    g_parent.scrollCodes.clear();
  }
  HWND m_hBar = nullptr;
};

TEST_F(SkinnedScrollBar, APressOnAnArrowScrollsUntilTheButtonComesUp) {
  // The button-up is posted before the press is sent. The press runs a message loop of its own
  // inside SendMessageW and does not return until it is over; the waiting message is what ends it.
  // Posted afterwards, it would never be reached.
  PostMessageW(m_hBar, WM_LBUTTONUP, 0, MAKELPARAM(10, 195));
  SendMessageW(m_hBar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 195));
  ASSERT_FALSE(g_parent.scrollCodes.empty());
  // At least one line is scrolled before the loop looks for the end, and the end is always
  // reported last. How many lines come in between depends on timing, so only the first and the
  // last code are checked.
  EXPECT_EQ(g_parent.scrollCodes.front(), SB_LINEDOWN);
  EXPECT_EQ(g_parent.scrollCodes.back(), SB_ENDSCROLL);
  EXPECT_NE(GetCapture(), m_hBar);
}

TEST_F(SkinnedScrollBar, APressEndsOnQuitAndLeavesTheQuitForTheApplication) {
  PostQuitMessage(3);
  // The quit is waiting when the press begins. The inner loop takes it from the queue, so it has
  // to stop scrolling and post the quit again, with the same exit code, for the application's own
  // loop to find.
  SendMessageW(m_hBar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 195));
  MSG msg{};
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_NE(GetCapture(), m_hBar);
}

TEST_F(SkinnedScrollBar, APressEndsWhenAnotherWindowTakesTheCapture) {
  // A message handled inside the loop moves the capture elsewhere.
  PostMessageW(m_hParent, WM_USER + 1, 0, 0);
  struct Taker {
    // Takes the capture for the parent when the posted message arrives, that is, while the scroll
    // bar's loop is dispatching. The other messages go to the usual parent procedure. It is not
    // removed afterwards, since the parent is destroyed with the test.
    static LRESULT CALLBACK Proc(HWND h, UINT n, WPARAM w, LPARAM l) {
      if (n == WM_USER + 1) SetCapture(h);
      return ParentProc(h, n, w, l);
    }
  };
  SetWindowLongPtrW(m_hParent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Taker::Proc));
  SendMessageW(m_hBar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 195));
  // The loop must not only end but also keep its hands off: releasing the capture on the way out
  // would take it from the window that now owns it.
  EXPECT_EQ(GetCapture(), m_hParent);
  ReleaseCapture();
}

TEST_F(SkinnedScrollBar, SetPosRepaintsOnlyWhenAsked) {
  // The control never repaints itself; the skin draws at once when asked.
  ValidateRect(m_hBar, nullptr);
  // SBM_SETPOS returns the position before the change, first 50 and then 60. In neither case is
  // anything left in the update region: without the redraw flag nothing is asked for, and with it
  // the skin has already drawn.
  EXPECT_EQ(SendMessageW(m_hBar, SBM_SETPOS, 60, FALSE), 50);
  EXPECT_EQ(GetScrollPos(m_hBar, SB_CTL), 60);
  EXPECT_FALSE(GetUpdateRect(m_hBar, nullptr, FALSE));
  EXPECT_EQ(SendMessageW(m_hBar, SBM_SETPOS, 70, TRUE), 60);
  EXPECT_EQ(GetScrollPos(m_hBar, SB_CTL), 70);
  EXPECT_FALSE(GetUpdateRect(m_hBar, nullptr, FALSE));
}

// ---- headers ---------------------------------------------------------------------------

TEST_F(SkinnedControls, HeaderItemsFollowTheMouseAndTheEmptyAreaHasItsOwnPart) {
  const HWND hHeader = Create(WC_HEADERW, HDS_BUTTONS, L"", 300, 24);
  ASSERT_NE(dynamic_cast<CKTPSkinObjectHeader*>(m_manager.Lookup(hHeader)), nullptr);
  // Two items of 100 pixels in a header of 300 leave the last 100 pixels empty. That gives the
  // three sample points: 90 in the first item, 190 in the second and 280 in the empty area. They
  // lie near the top edge, away from the text.
  for (int i = 0; i < 2; ++i) {
    HDITEMW item{};
    item.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT;
    item.cxy = 100;
    item.pszText = const_cast<LPWSTR>(L"Name");
    item.fmt = HDF_LEFT | HDF_STRING;
    SendMessageW(hHeader, HDM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
  }
  struct Step {
    const char* lpszName;
    UINT nMessage;
    POINT pt;
    int nFirstState;
    int nSecondState;
  };
  // The steps follow one another on the same header. Only the second item is touched, and the
  // first one must stay in state 1 throughout. After the release the mouse is still over the item,
  // so it returns to hot and not to idle.
  const Step steps[] = {
      {"idle", 0, {}, 1, 1},
      {"hot second", WM_MOUSEMOVE, {150, 10}, 1, 2},
      {"pressed second", WM_LBUTTONDOWN, {150, 10}, 1, 3},
      {"released", WM_LBUTTONUP, {150, 10}, 1, 2},
      {"left", WM_MOUSELEAVE, {}, 1, 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.lpszName);
    if (step.nMessage)
      SendMessageW(hHeader, step.nMessage, step.nMessage == WM_LBUTTONDOWN ? MK_LBUTTON : 0,
                   MAKELPARAM(step.pt.x, step.pt.y));
    EXPECT_EQ(PrintedAt(hHeader, {90, 2}), Coded("HEADER", 1, step.nFirstState));
    EXPECT_EQ(PrintedAt(hHeader, {190, 2}), Coded("HEADER", 1, step.nSecondState));
    EXPECT_EQ(PrintedAt(hHeader, {280, 2}), Coded("HEADER", 0, 1));
  }
  ReleaseCapture();
}

// A sorted item shows its arrow beside its text, pointing its way: the same
// item unsorted differs from it only there, and the two directions differ.
TEST_F(SkinnedControls, HeaderSortArrowsAreDrawnBesideTheText) {
  const HWND hHeader = Create(WC_HEADERW, HDS_BUTTONS, L"", 300, 24);
  // The unsorted item stands in the middle, between the one sorted up and the one sorted down. All
  // three have the same width and text, so pixels exactly 100 apart can be compared with each
  // other.
  const int formats[] = {HDF_SORTUP, 0, HDF_SORTDOWN};
  for (int i = 0; i < 3; ++i) {
    HDITEMW item{};
    item.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT;
    item.cxy = 100;
    item.pszText = const_cast<LPWSTR>(L"Name");
    item.fmt = HDF_LEFT | HDF_STRING | formats[i];
    SendMessageW(hHeader, HDM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
  }
  skintest::Canvas canvas(300, 24);
  for (int nPaint = 0; nPaint < 2; ++nPaint)  // drawn alike again
    SendMessageW(hHeader, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.DC()->m_hDC), PRF_CLIENT);
  // Counts the pixels that differ between the three items. More than 6 means an arrow of some size
  // is really there; one differing pixel is enough between the two arrows, which have much of
  // their shape in common.
  int nUpFromPlain = 0, nDownFromPlain = 0, nUpFromDown = 0;
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 100; ++x) {
      nUpFromPlain += canvas.At(x, y) != canvas.At(x + 100, y);
      nDownFromPlain += canvas.At(x + 200, y) != canvas.At(x + 100, y);
      nUpFromDown += canvas.At(x, y) != canvas.At(x + 200, y);
    }
  }
  EXPECT_GT(nUpFromPlain, 6);
  EXPECT_GT(nDownFromPlain, 6);
  EXPECT_GT(nUpFromDown, 0);
}

// ---- a paint into the DC the message brings ---------------------------------------

// A parent that paints its children into its own buffer sends WM_PAINT with
// that buffer's DC: the control draws there exactly what its own paint shows
// on the screen, and leaves its update region for its own paint.
struct GivenDCCase {
  const char* lpszName;
  LPCWSTR lpszClass;
  DWORD dwStyle;
  SIZE size;
  // Brings the control into a state with something to draw. It runs after the creation and before
  // both paints, so the two see the same content.
  void (*pfnPrepare)(HWND);
  // A negative x means no sample: the comparison of the two paints still runs, only the check for
  // a coded colour is left out. The scroll bar is the one row that uses this.
  POINT ptSample;  // where the skin's coded part shows
  COLORREF clrSample;
};

void PrepareNothing(HWND) {}
void PrepareCombo(HWND hWnd) {
  SendMessageW(hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"First"));
  SendMessageW(hWnd, CB_SETCURSEL, 0, 0);
}
void PrepareHeader(HWND hWnd) {
  HDITEMW item{};
  item.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT;
  item.cxy = 100;
  item.pszText = const_cast<LPWSTR>(L"Name");
  item.fmt = HDF_LEFT | HDF_STRING;
  SendMessageW(hWnd, HDM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
}
void PrepareProgress(HWND hWnd) {
  SendMessageW(hWnd, PBM_SETRANGE32, 0, 100);
  SendMessageW(hWnd, PBM_SETPOS, 50, 0);
}
void PrepareScrollBar(HWND hWnd) {
  SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 10, 50, 0};
  SetScrollInfo(hWnd, SB_CTL, &si, FALSE);
}
void PrepareSpin(HWND hWnd) { SendMessageW(hWnd, UDM_SETRANGE32, 0, 10); }

// Compares two ways into the same drawing code: the control's ordinary paint, read back from the
// screen, and a WM_PAINT that carries a DC. The sample pixel first makes sure the screen shows the
// skin at all, so that two equally wrong pictures do not pass as a match.
TEST_F(SkinnedControls, APaintWithAGivenDCDrawsWhatTheControlsOwnPaintShows) {
  SetCursorPos(1270, 1010);  // no mouse move makes a control hot
  const GivenDCCase cases[] = {
      {"button", L"Button", BS_PUSHBUTTON, {120, 30}, &PrepareNothing, {6, 15}, Coded("BUTTON", 1, 1)},
      {"combo box", L"ComboBox", CBS_DROPDOWNLIST, {150, 200}, &PrepareCombo, {145, 8}, Coded("COMBOBOX", 1, 1)},
      {"header", WC_HEADERW, HDS_BUTTONS, {300, 24}, &PrepareHeader, {90, 2}, Coded("HEADER", 1, 1)},
      {"progress bar", PROGRESS_CLASSW, 0, {200, 20}, &PrepareProgress, {50, 10}, Coded("PROGRESS", 3, 1)},
      {"scroll bar", L"ScrollBar", SBS_VERT, {20, 200}, &PrepareScrollBar, {-1, -1}, 0},
      {"up-down", UPDOWN_CLASSW, 0, {20, 40}, &PrepareSpin, {10, 5}, Coded("SPIN", 1, 1)},
  };
  for (const GivenDCCase& c : cases) {
    SCOPED_TRACE(c.lpszName);
    const HWND hWnd = Create(c.lpszClass, c.dwStyle, L"Go", c.size.cx, c.size.cy);
    ASSERT_NE(m_manager.Lookup(hWnd), nullptr);
    c.pfnPrepare(hWnd);
    RECT rc;
    GetClientRect(hWnd, &rc);

    // The control's own paint, on the screen.
    SetWindowPos(m_hParent, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    skintest::Canvas shown(rc.right, rc.bottom);
    HDC hScreen = GetDC(hWnd);
    // This reads what the screen holds, so the window has to be uncovered; that is why the parent
    // was raised to the top before the repaint.
    BitBlt(shown.DC()->m_hDC, 0, 0, rc.right, rc.bottom, hScreen, 0, 0, SRCCOPY);
    ReleaseDC(hWnd, hScreen);
    if (c.ptSample.x >= 0) {
      ASSERT_EQ(shown.At(c.ptSample.x, c.ptSample.y), c.clrSample);
    }

    // The same paint into a DC the message brings, with the update region
    // pending: it stays pending.
    InvalidateRect(hWnd, nullptr, FALSE);
    skintest::Canvas given(rc.right, rc.bottom);
    SendMessageW(hWnd, WM_PAINT, reinterpret_cast<WPARAM>(given.DC()->m_hDC), 0);
    // A control that answered the given DC with BeginPaint would have emptied its update region,
    // and its own paint would then never come. The region must still be there after the message.
    EXPECT_TRUE(GetUpdateRect(hWnd, nullptr, FALSE));
    int nDiffering = 0;
    for (int y = 0; y < rc.bottom; ++y)
      for (int x = 0; x < rc.right; ++x) nDiffering += shown.At(x, y) != given.At(x, y);
    EXPECT_EQ(nDiffering, 0);
    // Clears the pending region, so no paint is left over when the window is destroyed.
    ValidateRect(hWnd, nullptr);
    DestroyWindow(hWnd);
  }
}

// ---- rebars, status bars and MDI clients -------------------------------------------

struct ReBarBand {
  UINT fStyle;
  int cx;
  const wchar_t* lpszText;
  int iImage;  // -1: none
};

// A rebar of the given bands, each with an edit child of its own.
HWND CreateReBar(HWND hParent, DWORD dwStyle, std::initializer_list<ReBarBand> bands, int cx = 400) {
  const HWND hReBar = CreateWindowExW(0, REBARCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | CCS_NODIVIDER | CCS_NORESIZE |
                                      dwStyle, 0, 0, cx, 120, hParent, nullptr,
                                      nullptr, nullptr);
  for (const ReBarBand& b : bands) {
    // Each band gets a small static control. It is made as a child of the rebar first and handed
    // over with the band information afterwards; the rebar then places and sizes it.
    const HWND hChild = CreateWindowExW(0, L"Static", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, hReBar, nullptr,
                                        nullptr, nullptr);
    REBARBANDINFOW band{};
    band.cbSize = sizeof(band);
    // The mask says which fields below are meant. The image field is passed even for -1, which
    // stands for no image, and the minimum height of 24 gives the rows their height.
    band.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_TEXT | RBBIM_IMAGE;
    band.fStyle = b.fStyle;
    band.hwndChild = hChild;
    band.cxMinChild = 10;
    band.cyMinChild = 24;
    band.cx = b.cx;
    band.lpText = const_cast<LPWSTR>(b.lpszText);
    band.iImage = b.iImage;
    // An index of -1 appends the band, so the bands end up in the order of the list.
    SendMessageW(hReBar, RB_INSERTBANDW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band));
  }
  return hReBar;
}

// The rectangle is in the rebar's client coordinates. If the message fails it stays empty, because
// it is zeroed beforehand.
RECT BandRect(HWND hReBar, int nBand) {
  RECT rc{};
  SendMessageW(hReBar, RB_GETRECT, nBand, reinterpret_cast<LPARAM>(&rc));
  return rc;
}

struct GripperCase {
  const char* lpszName;
  std::vector<UINT> styles;  // one per band, all on one row
  // The list has one entry per band and also sets how many bands are checked, so it has to be as
  // long as the list of styles.
  std::vector<bool> gripper;  // expected at each band's left
};

// A band can be moved only if there is another one to change places with. One band alone therefore
// shows no gripper unless it asks for one always, two bands both show one, and the no-gripper
// style wins over everything else.
TEST_F(SkinnedControls, ReBarBandsGetGrippersWhenMovableAndTheBackgroundElsewhere) {
  const GripperCase cases[] = {
      {"one band", {0}, {false}},
      {"one band, gripper always", {RBBS_GRIPPERALWAYS}, {true}},
      {"two bands", {0, 0}, {true, true}},
      {"two bands, one without", {RBBS_NOGRIPPER, 0}, {false, true}},
      {"no gripper wins over always", {RBBS_NOGRIPPER | RBBS_GRIPPERALWAYS}, {false}},
  };
  const COLORREF clrBackground = Coded("REBAR", 0, 0);
  const COLORREF clrGripper = Coded("REBAR", CKTPSkinObjectReBar::kPartGripper, 0);
  for (const GripperCase& c : cases) {
    SCOPED_TRACE(c.lpszName);
    HWND hReBar = nullptr;
    // An initializer list has its length fixed in the source, so one band and two bands need
    // separate calls. Rows with more than two styles would not be covered.
    if (c.styles.size() == 1)
      hReBar = CreateReBar(m_hParent, 0, {{c.styles[0], 150, L"", -1}});
    else
      hReBar = CreateReBar(m_hParent, 0, {{c.styles[0], 150, L"", -1}, {c.styles[1], 150, L"", -1}});
    ASSERT_NE(dynamic_cast<CKTPSkinObjectReBar*>(m_manager.Lookup(hReBar)), nullptr);
    for (size_t i = 0; i < c.gripper.size(); ++i) {
      const RECT rc = BandRect(hReBar, static_cast<int>(i));
      // Three pixels from the band's left edge at half its height lies within the gripper when
      // there is one. Otherwise the same pixel has to show the rebar's background.
      EXPECT_EQ(PrintedAt(hReBar, {rc.left + 3, (rc.top + rc.bottom) / 2}), c.gripper[i] ? clrGripper : clrBackground)
          << "band " << i;
    }
    // Below the bands the background shows.
    EXPECT_EQ(PrintedAt(hReBar, {5, 110}), clrBackground);
    DestroyWindow(hReBar);
  }
}

TEST_F(SkinnedControls, AVerticalReBarShowsTheBackgroundOnly) {
  const HWND hReBar = CreateReBar(m_hParent, CCS_VERT, {{RBBS_GRIPPERALWAYS, 60, L"", -1}}, 120);
  const RECT rc = BandRect(hReBar, 0);
  // The band asks for a gripper in so many words, and the skin still draws only the background in
  // a vertical rebar. The sample lies near the top, where a vertical band would have its gripper.
  EXPECT_EQ(PrintedAt(hReBar, {(rc.left + rc.right) / 2, rc.top + 3}), Coded("REBAR", 0, 0));
}

TEST_F(SkinnedControls, ReBarBandImagesFollowTheGripper) {
  // One red 16 x 16 image.
  HIMAGELIST hImages = ImageList_Create(16, 16, ILC_COLOR24, 1, 0);
  {
    skintest::Canvas icon(16, 16, RGB(200, 10, 20));
    HBITMAP hBitmap = CreateCompatibleBitmap(icon.DC()->m_hDC, 16, 16);
    HDC hMem = CreateCompatibleDC(icon.DC()->m_hDC);
    HGDIOBJ hOld = SelectObject(hMem, hBitmap);
    BitBlt(hMem, 0, 0, 16, 16, icon.DC()->m_hDC, 0, 0, SRCCOPY);
    // The bitmap has to leave the DC before it goes into the image list, since the list cannot
    // read a bitmap that is still selected. The list keeps its own copy, so the bitmap is deleted
    // right after.
    SelectObject(hMem, hOld);
    DeleteDC(hMem);
    ImageList_Add(hImages, hBitmap, nullptr);
    DeleteObject(hBitmap);
  }
  const HWND hReBar = CreateReBar(m_hParent, 0, {{0, 150, L"", 0}, {0, 150, L"", -1}});
  REBARINFO info{sizeof(info), RBIM_IMAGELIST, hImages};
  ASSERT_TRUE(SendMessageW(hReBar, RB_SETBARINFO, 0, reinterpret_cast<LPARAM>(&info)));
  const RECT rc = BandRect(hReBar, 0);
  const int yMid = (rc.top + rc.bottom) / 2;
  // The image starts after the gripper's room of 9 pixels.
  EXPECT_EQ(PrintedAt(hReBar, {rc.left + 9 + 1, yMid}), RGB(200, 10, 20));
  // The image is 16 pixels wide and starts at offset 9, so offsets 10 and 23 lie near its two
  // ends. Offset 7 is still before it and past the gripper's own drawing, so the background shows
  // there.
  EXPECT_EQ(PrintedAt(hReBar, {rc.left + 9 + 14, yMid}), RGB(200, 10, 20));
  EXPECT_EQ(PrintedAt(hReBar, {rc.left + 7, yMid}), Coded("REBAR", 0, 0));
  // The rebar uses the image list but does not own it. The window is destroyed first, so that the
  // list is not taken from under it.
  DestroyWindow(hReBar);
  ImageList_Destroy(hImages);
}

TEST_F(SkinnedControls, APaintedReBarLeavesItsBandChildrenAlone) {
  // A rebar without WS_CLIPCHILDREN repaints alone: its children are not
  // invalidated with it and must keep what they show.
  static const wchar_t kSolidClass[] = L"KtpSkinSolidChild";
  // Static, because the window class keeps using the brush for as long as it is registered, which
  // is longer than this test.
  static HBRUSH hGreen = CreateSolidBrush(RGB(10, 200, 30));
  WNDCLASSW wc{};
  wc.lpfnWndProc = &DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kSolidClass;
  wc.hbrBackground = hGreen;
  RegisterClassW(&wc);
  const HWND hReBar = CreateReBar(m_hParent, 0, {});
  // The point of the test rests on this: with the clipping style the system itself would keep the
  // rebar's paint off its children.
  ASSERT_EQ(GetWindowLongPtrW(hReBar, GWL_STYLE) & WS_CLIPCHILDREN, 0);
  const HWND hChild = CreateWindowExW(0, kSolidClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, hReBar, nullptr,
                                      nullptr, nullptr);
  REBARBANDINFOW band{};
  band.cbSize = sizeof(band);
  band.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_STYLE;
  band.fStyle = RBBS_GRIPPERALWAYS;
  band.hwndChild = hChild;
  band.cxMinChild = 40;
  band.cyMinChild = 24;
  band.cx = 200;
  SendMessageW(hReBar, RB_INSERTBANDW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band));
  SetWindowPos(m_hParent, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  UpdateWindow(m_hParent);
  RedrawWindow(hReBar, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  RECT rcChild;
  GetWindowRect(hChild, &rcChild);
  // Two points turn the rectangle from screen to rebar coordinates. Its centre is then well inside
  // the child, whatever place the rebar has given it.
  MapWindowPoints(nullptr, hReBar, reinterpret_cast<LPPOINT>(&rcChild), 2);
  const POINT ptChild{(rcChild.left + rcChild.right) / 2, (rcChild.top + rcChild.bottom) / 2};
  auto onScreen = [hReBar](POINT pt) {
    HDC hDC = GetDC(hReBar);
    const COLORREF clr = GetPixel(hDC, pt.x, pt.y);
    ReleaseDC(hReBar, hDC);
    return clr;
  };
  // The first repaint includes the children and puts the child's green on the screen. Only if it
  // is there can the second repaint, of the rebar alone, show whether it survives.
  ASSERT_EQ(onScreen(ptChild), RGB(10, 200, 30));
  // The rebar alone.
  RedrawWindow(hReBar, nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN | RDW_UPDATENOW);
  EXPECT_EQ(onScreen(ptChild), RGB(10, 200, 30));
  // The gripper beside the child is checked as well. It shows that the rebar did paint and that
  // the child was not kept merely because nothing happened.
  EXPECT_EQ(onScreen({3, ptChild.y}), Coded("REBAR", CKTPSkinObjectReBar::kPartGripper, 0));
  DestroyWindow(hReBar);
}

// The control places the chevron; its state and whether the band's content
// leaves room for it are the object's.
TEST_F(SkinnedControls, ReBarChevronsShowTheirStateWhereTheContentLeavesRoom) {
  const HWND hReBar = CreateReBar(m_hParent, 0, {{0, 150, L"", -1}});
  auto* pReBar = dynamic_cast<CKTPSkinObjectReBar*>(m_manager.Lookup(hReBar));
  ASSERT_NE(pReBar, nullptr);
  struct Case {
    const char* lpszName;
    UINT fStyle;
    const wchar_t* lpszText;
    int xChevron;
    UINT uChevronState;
    int nState;  // 0: no chevron drawn
  };
  // The numbers around the gripper mark the exact limit. Its room is 9 pixels: a chevron starting
  // at 9 is not drawn, one starting at 10 is. A long title has the same effect on a chevron at 20,
  // but not when the title is hidden. Pressed and hot together count as neither.
  const Case cases[] = {
      {"normal", RBBS_USECHEVRON, L"", 100, 0, 1},
      {"hot", RBBS_USECHEVRON, L"", 100, STATE_SYSTEM_HOTTRACKED, 2},
      {"pressed", RBBS_USECHEVRON, L"", 100, STATE_SYSTEM_PRESSED, 3},
      {"pressed and hot is normal", RBBS_USECHEVRON, L"", 100, STATE_SYSTEM_PRESSED | STATE_SYSTEM_HOTTRACKED, 1},
      {"not a chevron band", 0, L"", 100, 0, 0},
      {"gripper room reaches it", RBBS_USECHEVRON | RBBS_GRIPPERALWAYS, L"", 9, 0, 0},
      {"gripper room ends before it", RBBS_USECHEVRON | RBBS_GRIPPERALWAYS, L"", 10, 0, 1},
      {"a title covers it", RBBS_USECHEVRON, L"A long band title", 20, 0, 0},
      {"a hidden title does not", RBBS_USECHEVRON | RBBS_HIDETITLE, L"A long band title", 20, 0, 1},
  };
  const COLORREF clrMarker = RGB(1, 2, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lpszName);
    REBARBANDINFOW band{};
    band.cbSize = sizeof(band);
    band.fStyle = c.fStyle;
    band.lpText = const_cast<LPWSTR>(c.lpszText);
    band.iImage = -1;
    band.rcChevronLocation = {c.xChevron, 2, c.xChevron + 14, 22};
    band.uChevronState = c.uChevronState;
    skintest::Canvas canvas(200, 24, clrMarker);
    // The band is drawn straight into the canvas from band information filled in by hand. That way
    // the chevron's place and state are free to choose, which a real rebar would set itself. Where
    // no chevron is drawn the marker colour has to remain.
    pReBar->DrawBand(canvas.DC(), pReBar->GetSkinClass(), CRect(0, 0, 200, 24), band, 1);
    EXPECT_EQ(canvas.At(c.xChevron + 7, 12),
              c.nState ? Coded("REBAR", CKTPSkinObjectReBar::kPartChevron, c.nState) : clrMarker);
  }
}

// A band narrower than its ideal width shows its chevron at its right end,
// also where the control leaves the chevron's place out of the band
// information; a band as wide as it wants shows none.
TEST_F(SkinnedControls, ASqueezedChevronBandShowsItsChevronAtItsRightEnd) {
  struct Case {
    const char* lpszName;
    UINT cxIdeal;
    bool bSqueeze;
    bool bChevron;
  };
  // The ideal width decides. A band minimised below 300 shows the chevron, one that wants only 40
  // does not, and one without an ideal width never counts as squeezed, however narrow it is.
  const Case cases[] = {
      {"squeezed below its ideal width", 300, true, true},
      {"wider than its ideal width", 40, false, false},
      {"no ideal width", 0, true, false},
  };
  const COLORREF clrChevron = Coded("REBAR", CKTPSkinObjectReBar::kPartChevron, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lpszName);
    // The second band is there to take the room the first one gives up; alone in the row, the
    // first would simply fill it.
    const HWND hReBar = CreateReBar(m_hParent, 0, {{RBBS_USECHEVRON, 160, L"", -1}, {0, 200, L"", -1}});
    REBARBANDINFOW band{};
    band.cbSize = sizeof(band);
    band.fMask = RBBIM_IDEALSIZE;
    band.cxIdeal = c.cxIdeal;
    ASSERT_TRUE(SendMessageW(hReBar, RB_SETBANDINFOW, 0, reinterpret_cast<LPARAM>(&band)));
    if (c.bSqueeze) SendMessageW(hReBar, RB_MINIMIZEBAND, 0, 0);
    const RECT rc = BandRect(hReBar, 0);
    const int yMiddle = (rc.top + rc.bottom) / 2;
    // The comparison is turned into a yes or no, so one line serves the cases with and without a
    // chevron. The pixel lies two from the band's right end.
    EXPECT_EQ(PrintedAt(hReBar, {rc.right - 2, yMiddle}) == clrChevron, c.bChevron);
    // The gripper keeps its place at the band's left.
    EXPECT_EQ(PrintedAt(hReBar, {rc.left + 3, yMiddle}), Coded("REBAR", CKTPSkinObjectReBar::kPartGripper, 0));
    DestroyWindow(hReBar);
  }
}

TEST_F(SkinnedControls, ReBarBandBordersAreEtchedBetweenBandsAndRows) {
  const COLORREF clrShadow = RGB(0xA7, 0xB1, 0xBC);  // the state-coded skin's BtnShadow
  const COLORREF clrLight = RGB(0xFF, 0xFF, 0xFF);   // and BtnHighlight
  const COLORREF clrBackground = Coded("REBAR", 0, 0);
  {
    SCOPED_TRACE("two bands on one row");
    const HWND hReBar = CreateReBar(m_hParent, RBS_BANDBORDERS, {{0, 150, L"", -1}, {0, 150, L"", -1}});
    const RECT rc0 = BandRect(hReBar, 0);
    const RECT rc1 = BandRect(hReBar, 1);
    ASSERT_EQ(rc0.top, rc1.top);
    // The gap between two bands is halved and the dark line sits just left of the middle. If one
    // band ended at 150 and the next began at 154, the dark line would be at 151 and the light one
    // at 152.
    const int x = (rc0.right + rc1.left) / 2 - 1;
    const int y = (rc1.top + rc1.bottom) / 2;
    EXPECT_EQ(PrintedAt(hReBar, {x, y}), clrShadow);
    EXPECT_EQ(PrintedAt(hReBar, {x + 1, y}), clrLight);
    // The closing line under the row.
    EXPECT_EQ(PrintedAt(hReBar, {200, rc1.bottom}), clrLight);
    EXPECT_EQ(PrintedAt(hReBar, {200, rc1.bottom + 2}), clrBackground);
    DestroyWindow(hReBar);
  }
  {
    SCOPED_TRACE("a band on a second row");
    const HWND hReBar =
        CreateReBar(m_hParent, RBS_BANDBORDERS, {{0, 150, L"", -1}, {RBBS_BREAK | RBBS_NOGRIPPER, 150, L"", -1}});
    const RECT rc0 = BandRect(hReBar, 0);
    const RECT rc1 = BandRect(hReBar, 1);
    // Makes sure that the break style did put the band on a row of its own. Otherwise the samples
    // below would look at the wrong gap.
    ASSERT_LT(rc0.bottom, rc1.top);
    const int y = (rc0.bottom + rc1.top) / 2 - 1;
    // The sample at x = 390 lies far right of both 150-pixel bands' content, where nothing but the
    // line between the rows is drawn.
    EXPECT_EQ(PrintedAt(hReBar, {390, y}), clrShadow);
    EXPECT_EQ(PrintedAt(hReBar, {390, y + 1}), clrLight);
    // No line between bands runs through the new row's first band.
    const int xStray = (rc0.right + rc1.left) / 2 - 1;
    EXPECT_EQ(PrintedAt(hReBar, {xStray, (rc1.top + rc1.bottom) / 2}), clrBackground);
    EXPECT_EQ(PrintedAt(hReBar, {390, rc1.bottom}), clrLight);
    DestroyWindow(hReBar);
  }
  {
    SCOPED_TRACE("one band: its closing line follows it, not the top edge");
    const HWND hReBar = CreateReBar(m_hParent, RBS_BANDBORDERS, {{RBBS_NOGRIPPER, 150, L"", -1}});
    const RECT rc0 = BandRect(hReBar, 0);
    EXPECT_EQ(PrintedAt(hReBar, {200, rc0.bottom}), clrLight);
    // With no row above it the first row gets no line at its top. The light line belongs under the
    // row, at the band's lower edge.
    EXPECT_EQ(PrintedAt(hReBar, {200, 0}), clrBackground);
    DestroyWindow(hReBar);
  }
}

// The status bar paints itself; the object only has it measure itself
// again, at creation (sent) and after every metrics refresh (posted).
std::vector<std::pair<HWND, UINT>> g_sentMessages;

// Sees sent messages before their window does, and notes window and message. Posted messages do
// not come this way when they are put in the queue. The call is passed on in any case, as other
// hooks in the chain depend on it.
LRESULT CALLBACK RecordSent(int nCode, WPARAM wParam, LPARAM lParam) {
  if (nCode == HC_ACTION) {
    const auto* pMsg = reinterpret_cast<const CWPSTRUCT*>(lParam);
    g_sentMessages.emplace_back(pMsg->hwnd, pMsg->message);
  }
  return CallNextHookEx(nullptr, nCode, wParam, lParam);
}

TEST_F(SkinnedControls, StatusBarsMeasureThemselvesAgainAtCreationAndOnEveryRefresh) {
  g_sentMessages.clear();
  HHOOK hHook = SetWindowsHookExW(WH_CALLWNDPROC, &RecordSent, nullptr, GetCurrentThreadId());
  ASSERT_NE(hHook, nullptr);
  const HWND hStatus = Create(STATUSCLASSNAMEW, SBARS_SIZEGRIP, L"Ready", 300, 22);
  // The hook is removed before anything is checked, so a failed ASSERT cannot leave it behind and
  // the record holds the creation and nothing more.
  UnhookWindowsHookEx(hHook);
  auto* pStatus = dynamic_cast<CKTPSkinObjectStatusBar*>(m_manager.Lookup(hStatus));
  ASSERT_NE(pStatus, nullptr);
  const auto nSettingChanges = std::count(g_sentMessages.begin(), g_sentMessages.end(),
                                          std::make_pair(hStatus, static_cast<UINT>(WM_SETTINGCHANGE)));
  EXPECT_EQ(nSettingChanges, 1);

  // The refresh posts its request; the bar measures itself when it arrives.
  const UINT nRemeasure = CKTPSkinObjectStatusBar::GetRemeasureMessage();
  MSG msg{};
  // Empties the queue of requests posted earlier, for instance at the creation. What is found
  // after RefreshMetrics must then come from that call.
  while (PeekMessageW(&msg, hStatus, nRemeasure, nRemeasure, PM_REMOVE)) {
  }
  pStatus->RefreshMetrics();
  // The request is in the queue but has had no effect yet. It is taken out here and dispatched by
  // hand with the hook set, which shows that the measuring happens on arrival, and exactly once.
  ASSERT_TRUE(PeekMessageW(&msg, hStatus, nRemeasure, nRemeasure, PM_REMOVE));
  g_sentMessages.clear();
  hHook = SetWindowsHookExW(WH_CALLWNDPROC, &RecordSent, nullptr, GetCurrentThreadId());
  DispatchMessageW(&msg);
  UnhookWindowsHookEx(hHook);
  EXPECT_EQ(std::count(g_sentMessages.begin(), g_sentMessages.end(),
                       std::make_pair(hStatus, static_cast<UINT>(WM_SETTINGCHANGE))),
            1);

  // The control draws its panes and size grip with the visual-style class it
  // opens, "Status", which the skin answers. Under Wine the control reaches
  // those functions through thunks the redirection never patches, so the
  // skin's answer stands in for the control's drawing here.
  CKTPSkinManagerClass* pClass = m_manager.GetSkinClass(pStatus, L"Status");
  ASSERT_NE(pClass, nullptr);
  const struct {
    const char* lpszName;
    int nPart;
  } parts[] = {{"pane", 1}, {"size grip", 3}};
  for (const auto& part : parts) {
    SCOPED_TRACE(part.lpszName);
    skintest::Canvas canvas(20, 20);
    const RECT rc{0, 0, 20, 20};
    // Draws the pane and the size grip through the skin class itself. The canvas is filled by the
    // part, so its centre carries the part's code.
    ASSERT_TRUE(pClass->DrawThemeBackground(canvas.DC(), part.nPart, 1, &rc));
    EXPECT_EQ(canvas.At(10, 10), Coded("STATUS", part.nPart, 1));
  }
}

// ---- MDI clients -----------------------------------------------------------------------

const wchar_t kMdiFrameClass[] = L"KtpSkinMdiFrame";
const wchar_t kMdiChildClass[] = L"KtpSkinMdiChild";
const wchar_t kMdiSystemChildClass[] = L"KtpSkinMdiSystemChild";
// The frame's procedure needs the client's handle but gets no pointer to the test, hence a global.
// It is still null while the frame is being created, as the client can only be made afterwards,
// and it is cleared when the test ends.
HWND g_hMdiClient = nullptr;

LRESULT CALLBACK MdiFrameProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  return DefFrameProcW(hWnd, g_hMdiClient, nMessage, wParam, lParam);
}

// Does nothing but pass the message on. Its use is to be a procedure of the program's own, which
// makes the child class differ from the one registered with the system's procedure directly.
LRESULT CALLBACK MdiChildProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  return DefMDIChildProcW(hWnd, nMessage, wParam, lParam);
}

class SkinnedMdi : public SkinnedControls {
 protected:
  void SetUp() override {
    SkinnedControls::SetUp();
    // Window classes last for the entire process, while SetUp runs before each test. The flag
    // keeps them from being registered a second time.
    static bool bRegistered = false;
    if (!bRegistered) {
      bRegistered = true;
      WNDCLASSW wc{};
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.lpfnWndProc = &MdiFrameProc;
      wc.lpszClassName = kMdiFrameClass;
      RegisterClassW(&wc);
      wc.lpfnWndProc = &MdiChildProc;
      wc.lpszClassName = kMdiChildClass;
      RegisterClassW(&wc);
      wc.lpfnWndProc = &DefMDIChildProcW;
      wc.lpszClassName = kMdiSystemChildClass;
      RegisterClassW(&wc);
    }
    m_hFrame = CreateWindowExW(0, kMdiFrameClass, L"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 500, 400,
                               nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(m_hFrame, nullptr);
    CLIENTCREATESTRUCT ccs{nullptr, 100};
    // All child styles: a child keeps exactly the frame it asks for.
    g_hMdiClient = CreateWindowExW(0, L"MDICLIENT", nullptr,
                                   WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | MDIS_ALLCHILDSTYLES, 0, 0, 400, 300,
                                   m_hFrame, nullptr, nullptr, &ccs);
    ASSERT_NE(g_hMdiClient, nullptr);
    // The client has to get its skin object at creation, since the skin is already loaded at this
    // point. The tests hold on to the pointer while the window lives.
    m_pClient = dynamic_cast<CKTPSkinObjectMDIClient*>(m_manager.Lookup(g_hMdiClient));
    ASSERT_NE(m_pClient, nullptr);
  }
  void TearDown() override {
    // Destroying the frame also destroys the client and its children, while the skin is still
    // loaded. Only then does the base class unload it.
    if (m_hFrame) DestroyWindow(m_hFrame);
    g_hMdiClient = nullptr;
    SkinnedControls::TearDown();
  }
  HWND CreateChild(const wchar_t* lpszTitle, DWORD dwStyle, const wchar_t* lpszClass = kMdiChildClass) {
    MDICREATESTRUCTW mcs{lpszClass, lpszTitle, GetModuleHandleW(nullptr), 10, 10, 200, 150, dwStyle, 0};
    // MDI children have to be made by the client through this message; it positions and activates
    // them and keeps its list. The result is null if the creation fails.
    return reinterpret_cast<HWND>(SendMessageW(g_hMdiClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
  }
  HWND m_hFrame = nullptr;
  CKTPSkinObjectMDIClient* m_pClient = nullptr;
};

TEST_F(SkinnedMdi, TheClientIsSubclassedAndLinkedWithItsFramesObjectWhileAttached) {
  EXPECT_TRUE(m_pClient->IsSubclassed());
  auto* pFrame = dynamic_cast<CKTPSkinObjectFrame*>(m_manager.Lookup(m_hFrame));
  ASSERT_NE(pFrame, nullptr);
  EXPECT_EQ(m_pClient->m_pMDIFrame, pFrame);
  EXPECT_EQ(pFrame->m_pMDIClient, m_pClient);
  // The link holds a reference of its own: one more than the map's.
  const DWORD nLinked = pFrame->InternalAddRef() - 1;
  pFrame->InternalRelease();
  DestroyWindow(g_hMdiClient);
  EXPECT_EQ(pFrame->m_pMDIClient, nullptr);
  const DWORD nUnlinked = pFrame->InternalAddRef() - 1;
  pFrame->InternalRelease();
  EXPECT_EQ(nLinked, nUnlinked + 1);
}

TEST_F(SkinnedMdi, AMaximisedChildShowsExactlyItsClientAreaWhetherOrNotItsFrameIsSkinned) {
  // A child class whose procedure is the system's is subclassed, so the
  // skin draws its frame; one with a procedure of the program is not (the
  // test installs no redirection) and keeps the system's frame.
  struct Case {
    const char* lpszName;
    const wchar_t* lpszClass;
    bool bFrameSkinned;
  };
  const Case cases[] = {
      {"skinned frame", kMdiSystemChildClass, true},
      {"system frame", kMdiChildClass, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lpszName);
    const HWND hChild = CreateChild(L"child", WS_OVERLAPPEDWINDOW | WS_VISIBLE, c.lpszClass);
    ASSERT_NE(hChild, nullptr);
    auto* pChild = dynamic_cast<CKTPSkinObjectFrame*>(m_manager.Lookup(hChild));
    ASSERT_NE(pChild, nullptr);
    ASSERT_EQ(pChild->IsFrameSkinned() != FALSE, c.bFrameSkinned);
    SendMessageW(g_hMdiClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(hChild), 0);
    // Two sizes one after the other: the child is maximised once and then has to follow the client
    // each time it is resized, not just fit at the first moment.
    for (SIZE size : {SIZE{360, 280}, SIZE{300, 250}}) {
      MoveWindow(g_hMdiClient, 0, 0, size.cx, size.cy, TRUE);
      RECT rcClient;
      GetClientRect(g_hMdiClient, &rcClient);
      RECT rc;
      GetClientRect(hChild, &rc);
      // Brings the child's client area into the coordinates of the MDI client, where a maximised
      // child has to start at (0, 0) and end exactly at the client's edges, with its frame hidden
      // outside.
      MapWindowPoints(hChild, g_hMdiClient, reinterpret_cast<LPPOINT>(&rc), 2);
      EXPECT_EQ(rc.left, 0);
      EXPECT_EQ(rc.top, 0);
      EXPECT_EQ(rc.right, rcClient.right);
      EXPECT_EQ(rc.bottom, rcClient.bottom);
      if (c.bFrameSkinned) {
        GetWindowRect(hChild, &rc);
        MapWindowPoints(nullptr, g_hMdiClient, reinterpret_cast<LPPOINT>(&rc), 2);
        // A skinned frame hangs over by its own borders. With a left border of 4 the window would
        // start at -4, so that its client area begins at 0.
        EXPECT_EQ(rc.left, -pChild->m_rcBorders.left);
        EXPECT_EQ(rc.top, -pChild->m_rcBorders.top);
      }
    }
    SendMessageW(g_hMdiClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(hChild), 0);
  }
}

TEST_F(SkinnedMdi, ArrangingRefreshesCaptionedChildrenAndANestedRequestGoesStraightThrough) {
  const HWND hFirst = CreateChild(L"first", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // This child has a border but no caption and no sizing frame, so it must not be given the
  // refresh timer. It stands for the children that arranging leaves alone.
  const HWND hSecond = CreateChild(L"second", WS_CHILD | WS_BORDER | WS_VISIBLE);
  ASSERT_NE(hFirst, nullptr);
  ASSERT_NE(hSecond, nullptr);
  for (UINT nMessage : {static_cast<UINT>(WM_MDICASCADE), static_cast<UINT>(WM_MDITILE)}) {
    SCOPED_TRACE(nMessage);
    SendMessageW(g_hMdiClient, nMessage, 0, 0);
    EXPECT_FALSE(m_pClient->m_bArranging);
    // A child with a dialog frame gets its frame reset a second later.
    EXPECT_TRUE(KillTimer(hFirst, kKTPSkinFrameRefreshTimer));
    EXPECT_FALSE(KillTimer(hSecond, kKTPSkinFrameRefreshTimer));
  }
  // The flag is set by hand to look as if an arrangement were already under way. The request then
  // has to go straight to the control: no timer is set, and the flag is left as it was, since the
  // outer arrangement is the one to reset it.
  m_pClient->m_bArranging = TRUE;
  SendMessageW(g_hMdiClient, WM_MDICASCADE, 0, 0);
  EXPECT_FALSE(KillTimer(hFirst, kKTPSkinFrameRefreshTimer));
  EXPECT_TRUE(m_pClient->m_bArranging);
  m_pClient->m_bArranging = FALSE;
}

}  // namespace

// ---- date-time pickers, month calendars and track bars ---------------------------------

#include <utility>

#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPSystemVersion.h"
#include "toolkit/skin/manager/KTPSkinManagerMetrics.h"
#include "toolkit/skin/controls/edits/KTPSkinObjectDateTime.h"
#include "toolkit/skin/controls/edits/KTPSkinObjectMonthCal.h"
#include "toolkit/skin/controls/ranges/KTPSkinObjectTrackBar.h"
#include "toolkit/skin/controls/edits/KTPSkinTextRecolor.h"

namespace {

// The state-coded skin's colours the calendars take.
const COLORREF kSkinWindowText = RGB(31, 41, 51);
const COLORREF kSkinCaption = RGB(47, 111, 184);
const COLORREF kSkinTics = RGB(137, 149, 163);
const COLORREF kSkinBtnText = RGB(31, 41, 51);
const COLORREF kSkinHighlight = RGB(47, 111, 184);

HWND CreatePicker(HWND hParent, DWORD dwExStyle, DWORD dwStyle) {
  return CreateWindowExW(dwExStyle, DATETIMEPICK_CLASSW, L"", WS_CHILD | WS_VISIBLE | dwStyle, 10, 10, 160, 24,
                         hParent, nullptr, nullptr, nullptr);
}

enum PickerAction { pickNone = 0, pickHot = 1, pickDisable = 2, pickNoDate = 4, pickDate = 8, pickFlat = 16 };

struct PickerCase {
  const char* lpszName;
  DWORD dwExStyle;
  DWORD dwStyle;
  int nActions;
  // Pickers with and without a client edge have client areas of different widths, so the button is
  // sampled from the right. With a client area 156 wide, -8 gives x = 148. The check box is
  // sampled from the left.
  int nSampleX;  // from the right edge when negative
  const char* lpszClass;
  int nPart;
  int nState;  // 0: anything but that class's part 1, state 1
};

TEST_F(SkinnedControls, DateTimePickersDrawTheSkinsButtonBorderAndCheckBoxByState) {
  // Common controls 6.10 or later, or 5.52 or later within version 5, draw
  // a flat button of their own: a picker without a client edge keeps it,
  // inside the skin's one-line border. Any other picker gets the skin's
  // button. (Older pickers give themselves a client edge at creation: the
  // flat rows take it away.)
  const DWORD dwVersion = CKTPSystemVersion::GetComCtlVersion();
  // The version has the major number in its high word, so one comparison orders major before
  // minor: MAKELONG(10, 6) stands for 6.10. Version 5 needs its own test, because 5.52 is lower
  // than 6.0 in that order and yet has the flat button, while 6.0 does not.
  const bool bFlatControls = dwVersion >= static_cast<DWORD>(MAKELONG(10, 6)) ||
                             (HIWORD(dwVersion) == 5 && LOWORD(dwVersion) >= 52);
  const PickerCase cases[] = {
      {"edge: button normal", WS_EX_CLIENTEDGE, 0, pickNone, -8, "COMBOBOX", 1, 1},
      {"edge: button hot", WS_EX_CLIENTEDGE, 0, pickHot, -8, "COMBOBOX", 1, 2},
      {"edge: button disabled", WS_EX_CLIENTEDGE, 0, pickDisable, -8, "COMBOBOX", 1, 4},
      {"edge, up-down: no skin button", WS_EX_CLIENTEDGE, DTS_UPDOWN | DTS_TIMEFORMAT, pickNone, -8, "COMBOBOX", 1, 0},
      {"flat", 0, 0, pickFlat, -8, "COMBOBOX", 1, bFlatControls ? 0 : 1},
      {"flat, disabled", 0, 0, pickFlat | pickDisable, -8, "COMBOBOX", 1, bFlatControls ? 0 : 4},
      {"no date: unchecked box", WS_EX_CLIENTEDGE, DTS_SHOWNONE, pickNoDate, 11, "BUTTON", 3, 1},
      {"date set: checked box", WS_EX_CLIENTEDGE, DTS_SHOWNONE, pickDate, 11, "BUTTON", 3, 5},
      {"date set, disabled", WS_EX_CLIENTEDGE, DTS_SHOWNONE, pickDate | pickDisable, 11, "BUTTON", 3, 8},
      {"no date, disabled, flat", 0, DTS_SHOWNONE, pickFlat | pickNoDate | pickDisable, 11, "BUTTON", 3, 4},
  };
  for (const PickerCase& c : cases) {
    SCOPED_TRACE(c.lpszName);
    const HWND hPicker = CreatePicker(m_hParent, c.dwExStyle, c.dwStyle);
    auto* pPicker = dynamic_cast<CKTPSkinObjectDateTime*>(m_manager.Lookup(hPicker));
    ASSERT_NE(pPicker, nullptr);
    if (c.nActions & pickFlat) {
      // Changing the style bit alone does not move anything. The call after it, with
      // SWP_FRAMECHANGED, makes the system work out the client area again without the edge, and
      // the sample points depend on that area.
      SetWindowLongPtrW(hPicker, GWL_EXSTYLE, GetWindowLongPtrW(hPicker, GWL_EXSTYLE) & ~WS_EX_CLIENTEDGE);
      SetWindowPos(hPicker, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
    }
    const bool bNewStyle = bFlatControls && (c.nActions & pickFlat);
    EXPECT_EQ(pPicker->IsNewStyle(), bNewStyle);
    SYSTEMTIME st{2024, 5, 0, 17, 9, 30, 0, 0};
    // The date is set while the picker is still enabled, and the disabling comes after it, so a
    // row with both actions gets a checked box that is then greyed.
    if (c.nActions & pickDate) SendMessageW(hPicker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
    if (c.nActions & pickNoDate) SendMessageW(hPicker, DTM_SETSYSTEMTIME, GDT_NONE, 0);
    if (c.nActions & pickDisable) EnableWindow(hPicker, FALSE);
    if (c.nActions & pickHot) SendMessageW(hPicker, WM_MOUSEMOVE, 0, MAKELPARAM(20, 5));
    RECT rc;
    GetClientRect(hPicker, &rc);
    const POINT pt{c.nSampleX < 0 ? rc.right + c.nSampleX : c.nSampleX, rc.bottom / 2};
    const COLORREF clr = PrintedAt(hPicker, pt);
    if (c.nState)
      EXPECT_EQ(clr, Coded(c.lpszClass, c.nPart, c.nState));
    else
      EXPECT_NE(clr, Coded(c.lpszClass, c.nPart, 1));
    if (bNewStyle) {
      // The flat picker's border is the skin's, by state.
      const COLORREF clrBorder = (c.nActions & pickDisable) ? RGB(220, 225, 231) : RGB(195, 203, 213);
      EXPECT_EQ(PrintedAt(hPicker, {rc.right / 2, 0}), clrBorder);
    }
    DestroyWindow(hPicker);
  }
}

TEST(SkinTextRecolor, MovesTextAndItsSmoothedEdgesToTheSkinsColourAndNothingElse) {
  const COLORREF clrBack = RGB(31, 35, 40);
  const COLORREF clrSystem = RGB(0, 0, 0);
  const COLORREF clrSkin = RGB(230, 234, 239);
  skintest::Canvas canvas(6, 1, clrBack);
  CDC* pDC = canvas.DC();
  const COLORREF clrHalf = RGB(15, 17, 20);  // half way to the system's text
  const COLORREF clrSelection = RGB(58, 120, 192);
  const COLORREF clrWhite = RGB(255, 255, 255);
  // Six pixels side by side, each a case of its own: full text colour, an edge half way to the
  // background, a selection colour, white, and the plain background in the rest. Only the first
  // two belong to the text and may change.
  pDC->SetPixel(0, 0, clrSystem);
  pDC->SetPixel(1, 0, clrHalf);
  pDC->SetPixel(2, 0, clrSelection);
  pDC->SetPixel(3, 0, clrWhite);
  const RECT rc{0, 0, 6, 1};
  KTPSkinRecolorText(pDC->m_hDC, &rc, clrBack, clrSystem, clrSkin);
  EXPECT_EQ(canvas.At(0, 0), clrSkin);
  const COLORREF clrMoved = canvas.At(1, 0);
  // The smoothed pixel has to keep its place between background and text, now between the new
  // colours. Half way from 31 to 230 is 130 for red, and from 40 to 239 it is 139 for blue. A few
  // steps either way are allowed for rounding.
  EXPECT_NEAR(GetRValue(clrMoved), (31 + 230) / 2, 3);
  EXPECT_NEAR(GetBValue(clrMoved), (40 + 239) / 2, 3);
  EXPECT_EQ(canvas.At(2, 0), clrSelection);
  EXPECT_EQ(canvas.At(3, 0), clrWhite);
  EXPECT_EQ(canvas.At(4, 0), clrBack);

  // A text colour that cannot be told from the background is left alone.
  canvas.Fill(clrBack);
  // Here text and background are only 2 apart in each channel. How far a pixel lies between them
  // cannot be told from so small a distance, so nothing may be changed.
  pDC->SetPixel(0, 0, RGB(33, 37, 42));
  KTPSkinRecolorText(pDC->m_hDC, &rc, clrBack, RGB(33, 37, 42), clrSkin);
  EXPECT_EQ(canvas.At(0, 0), RGB(33, 37, 42));
}

TEST_F(SkinnedControls, APickersFieldsAreWrittenInTheSkinsTextColour) {
  const HWND hPicker = CreatePicker(m_hParent, WS_EX_CLIENTEDGE, 0);
  SYSTEMTIME st{2024, 5, 0, 17, 9, 30, 0, 0};
  SendMessageW(hPicker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
  RECT rc;
  GetClientRect(hPicker, &rc);
  skintest::Canvas canvas(rc.right, rc.bottom);
  SendMessageW(hPicker, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.DC()->m_hDC), PRF_CLIENT);
  // The system writes in black; the state-coded skin's text is not black.
  const COLORREF clrSystem = KTPSkinSystemColor(COLOR_WINDOWTEXT);
  ASSERT_NE(clrSystem, kSkinWindowText);
  int nSystem = 0;
  int nSkin = 0;
  // Looks at the left half only and stays 2 pixels off the edges, which keeps the border and the
  // drop-down button out of the count. Not one pixel may be left in the system's text colour, and
  // at least some must have the skin's.
  for (int y = 2; y < rc.bottom - 2; ++y) {
    for (int x = 2; x < rc.right / 2; ++x) {
      nSystem += canvas.At(x, y) == clrSystem;
      nSkin += canvas.At(x, y) == kSkinWindowText;
    }
  }
  EXPECT_EQ(nSystem, 0);
  EXPECT_GT(nSkin, 0);
}

// Records what reaches the picker's own window procedure, then passes it on.
struct PickerSpy {
  static WNDPROC s_pfnReal;
  static std::vector<std::pair<UINT, WPARAM>> s_seen;
  static LRESULT CALLBACK Proc(HWND h, UINT n, WPARAM w, LPARAM l) {
    // Only these two messages are of interest: the click itself and the key the skin sends in its
    // place. The rest would make the number of entries depend on the system.
    if (n == WM_LBUTTONDOWN || n == WM_SYSKEYDOWN) s_seen.emplace_back(n, w);
    return CallWindowProcW(s_pfnReal, h, n, w, l);
  }
};
WNDPROC PickerSpy::s_pfnReal = nullptr;
std::vector<std::pair<UINT, WPARAM>> PickerSpy::s_seen;

TEST_F(SkinnedControls, AClickOnThePickersButtonOpensTheCalendarInsteadOfReachingThePicker) {
  const HWND hPicker = CreatePicker(m_hParent, WS_EX_CLIENTEDGE, 0);
  auto* pPicker = dynamic_cast<CKTPSkinObjectDateTime*>(m_manager.Lookup(hPicker));
  ASSERT_NE(pPicker, nullptr);
  // The stand-in sees what the control would be given.
  PickerSpy::s_pfnReal = pPicker->m_pOldWndProc;
  PickerSpy::s_seen.clear();
  // Puts the spy between the skin object and the control by exchanging the procedure the object
  // passes messages on to. It therefore sees only what the skin lets through. The real one has to
  // be put back before the window goes.
  pPicker->m_pOldWndProc = &PickerSpy::Proc;
  RECT rc;
  GetClientRect(hPicker, &rc);

  SendMessageW(hPicker, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rc.right - 4, rc.bottom / 2));
  // One message reached the control, and it is not the click: the skin turned it into Alt and the
  // down arrow, the keys that open the calendar. The focus has to be set by the skin too, as the
  // control never saw the click that would have done it.
  ASSERT_EQ(PickerSpy::s_seen.size(), 1u);
  EXPECT_EQ(PickerSpy::s_seen[0], std::make_pair(static_cast<UINT>(WM_SYSKEYDOWN), static_cast<WPARAM>(VK_DOWN)));
  EXPECT_EQ(GetFocus(), hPicker);
  SendMessageW(hPicker, DTM_CLOSEMONTHCAL, 0, 0);

  // Elsewhere, on an up-down picker or on a disabled one the click is the
  // control's.
  PickerSpy::s_seen.clear();
  SendMessageW(hPicker, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, rc.bottom / 2));
  // Ends the press the control has just begun, so that the next click does not find it still held.
  SendMessageW(hPicker, WM_LBUTTONUP, 0, MAKELPARAM(10, rc.bottom / 2));
  EnableWindow(hPicker, FALSE);
  SendMessageW(hPicker, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rc.right - 4, rc.bottom / 2));
  EnableWindow(hPicker, TRUE);
  SetWindowLongPtrW(hPicker, GWL_STYLE, GetWindowLongPtrW(hPicker, GWL_STYLE) | DTS_UPDOWN);
  SendMessageW(hPicker, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rc.right - 4, rc.bottom / 2));
  // Three clicks, three entries: beside the button, on a disabled picker, and on one with the
  // up-down style. The style is added afterwards, on the same window, so the skin has to read it
  // at the time of the click.
  ASSERT_EQ(PickerSpy::s_seen.size(), 3u);
  for (const auto& seen : PickerSpy::s_seen) EXPECT_EQ(seen.first, static_cast<UINT>(WM_LBUTTONDOWN));
  ReleaseCapture();
  pPicker->m_pOldWndProc = PickerSpy::s_pfnReal;
}

TEST_F(SkinnedControls, CalendarsTakeTheSkinsColoursAndGiveThemBack) {
  const HWND hCalendar = CreateWindowExW(0, MONTHCAL_CLASSW, L"", WS_CHILD | WS_VISIBLE, 10, 10, 240, 180,
                                         m_hParent, nullptr, nullptr, nullptr);
  const HWND hPicker = CreatePicker(m_hParent, 0, 0);
  ASSERT_NE(dynamic_cast<CKTPSkinObjectMonthCal*>(m_manager.Lookup(hCalendar)), nullptr);
  ASSERT_NE(dynamic_cast<CKTPSkinObjectDateTime*>(m_manager.Lookup(hPicker)), nullptr);
  // Asks the calendar and the picker for the same colour and returns both, so each check covers
  // the two controls at once. The picker answers for the calendar it will open later.
  auto colours = [&](int nWhich) {
    return std::make_pair(static_cast<COLORREF>(SendMessageW(hCalendar, MCM_GETCOLOR, nWhich, 0)),
                          static_cast<COLORREF>(SendMessageW(hPicker, DTM_GETMCCOLOR, nWhich, 0)));
  };
  // Created under the skin: the skin's colours from the start.
  EXPECT_EQ(colours(MCSC_TEXT), std::make_pair(kSkinWindowText, kSkinWindowText));
  EXPECT_EQ(colours(MCSC_TITLEBK), std::make_pair(kSkinCaption, kSkinCaption));

  // The controls stay alive. Without a skin both have to report the system's colours again, and
  // after the reload the skin's, without being created anew.
  m_manager.LoadSkin(nullptr, nullptr);
  EXPECT_EQ(colours(MCSC_TEXT), std::make_pair(GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOWTEXT)));
  EXPECT_EQ(colours(MCSC_TITLEBK),
            std::make_pair(GetSysColor(COLOR_ACTIVECAPTION), GetSysColor(COLOR_ACTIVECAPTION)));

  ASSERT_TRUE(m_manager.LoadSkin(skintest::OwnPath().c_str(), kSkinStateCodedIni));
  EXPECT_EQ(colours(MCSC_TEXT), std::make_pair(kSkinWindowText, kSkinWindowText));
  EXPECT_EQ(colours(MCSC_TITLEBK), std::make_pair(kSkinCaption, kSkinCaption));
}

TEST_F(SkinnedControls, ACalendarTitleThatWouldVanishInTheWindowTakesTheSelectionColours) {
  // The day names and the selected day are drawn in the title colour on the
  // month background: a caption as light as the window would hide them.
  const HWND hCalendar = CreateWindowExW(0, MONTHCAL_CLASSW, L"", WS_CHILD | WS_VISIBLE, 10, 10, 240, 180,
                                         m_hParent, nullptr, nullptr, nullptr);
  auto* pCalendar = dynamic_cast<CKTPSkinObjectMonthCal*>(m_manager.Lookup(hCalendar));
  ASSERT_NE(pCalendar, nullptr);
  CKTPSkinManagerMetrics* pMetrics = pCalendar->GetMetrics();
  ASSERT_NE(pMetrics, nullptr);
  const COLORREF clrCaption = pMetrics->m_clrTheme[COLOR_ACTIVECAPTION];
  // Puts a nearly white caption into the skin's own colour table, for one refresh only. The table
  // is shared, so the old value goes back in right after. The calendar keeps the colours it was
  // given during the refresh, and those are what is checked.
  pMetrics->m_clrTheme[COLOR_ACTIVECAPTION] = RGB(240, 244, 250);  // the window is white
  pCalendar->RefreshMetrics();
  pMetrics->m_clrTheme[COLOR_ACTIVECAPTION] = clrCaption;
  EXPECT_EQ(static_cast<COLORREF>(SendMessageW(hCalendar, MCM_GETCOLOR, MCSC_TITLEBK, 0)),
            pCalendar->GetColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(static_cast<COLORREF>(SendMessageW(hCalendar, MCM_GETCOLOR, MCSC_TITLETEXT, 0)),
            pCalendar->GetColor(COLOR_HIGHLIGHTTEXT));
}

// ---- track bars

HWND CreateTrackBar(HWND hParent, DWORD dwStyle, int nId = 0) {
  const bool bVertical = (dwStyle & TBS_VERT) != 0;
  const HWND hTrack = CreateWindowExW(0, TRACKBAR_CLASSW, L"", WS_CHILD | WS_VISIBLE | dwStyle, 10, 10,
                                      bVertical ? 44 : 200, bVertical ? 200 : 44, hParent,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(nId)), nullptr, nullptr);
  // The range 0 to 20 is what the tics, the selection and the thumb positions in the tests refer
  // to. Both limits are set without a redraw. The window is 200 pixels long and 44 wide in either
  // direction.
  SendMessageW(hTrack, TBM_SETRANGEMIN, FALSE, 0);
  SendMessageW(hTrack, TBM_SETRANGEMAX, FALSE, 20);
  return hTrack;
}

POINT ThumbCentre(HWND hTrack) {
  RECT rc{};
  // The control itself says where its thumb is, so the samples do not depend on its margins or on
  // the size of the thumb.
  SendMessageW(hTrack, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&rc));
  return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

enum TrackAction { trackNone = 0, trackHot = 1, trackFocus = 2, trackCapture = 4, trackDisable = 8 };

struct TrackCase {
  const char* lpszName;
  DWORD dwStyle;
  int nActions;
  int nPart;
  int nState;
};

TEST_F(SkinnedControls, TrackBarThumbsDrawThePartOfTheirSideAndTheirState) {
  // The part depends on the side the thumb points to, the state on an order of precedence:
  // disabled before pressed, pressed before focused, focused before hot. A focused thumb under the
  // mouse stays in state 4, and the capture of a drag turns the same thumb to 3.
  const TrackCase cases[] = {
      {"bottom normal", 0, trackNone, 4, 1},
      {"bottom hot", 0, trackHot, 4, 2},
      {"focused", 0, trackFocus, 4, 4},
      {"focused under the mouse stays focused", 0, trackFocus | trackHot, 4, 4},
      {"dragging is pressed", 0, trackFocus | trackHot | trackCapture, 4, 3},
      {"disabled", 0, trackDisable, 4, 5},
      {"top", TBS_TOP, trackNone, 5, 1},
      {"both sides", TBS_BOTH, trackHot, 3, 2},
      {"vertical right", TBS_VERT, trackNone, 8, 1},
      {"vertical left", TBS_VERT | TBS_LEFT, trackNone, 7, 1},
      {"vertical both", TBS_VERT | TBS_BOTH, trackDisable, 6, 5},
  };
  for (const TrackCase& c : cases) {
    SCOPED_TRACE(c.lpszName);
    const HWND hTrack = CreateTrackBar(m_hParent, c.dwStyle);
    ASSERT_NE(dynamic_cast<CKTPSkinObjectTrackBar*>(m_manager.Lookup(hTrack)), nullptr);
    SendMessageW(hTrack, TBM_SETPOS, TRUE, 10);
    // Taken before the state is changed, because the mouse message below needs the point. The
    // position of 10 puts the thumb in the middle, clear of both ends.
    const POINT ptThumb = ThumbCentre(hTrack);
    if (c.nActions & trackFocus) {
      SetFocus(hTrack);
      // The system may hide the focus mark until the keyboard is used. Clearing that flag makes
      // the focused state visible whatever happened before.
      SendMessageW(hTrack, WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    }
    if (c.nActions & trackHot) SendMessageW(hTrack, WM_MOUSEMOVE, 0, MAKELPARAM(ptThumb.x, ptThumb.y));
    if (c.nActions & trackCapture) SetCapture(hTrack);
    if (c.nActions & trackDisable) EnableWindow(hTrack, FALSE);
    EXPECT_EQ(PrintedAt(hTrack, ptThumb), Coded("TRACKBAR", c.nPart, c.nState));
    ReleaseCapture();
    DestroyWindow(hTrack);
  }
}

TEST_F(SkinnedControls, TrackBarThumbLeavesHotStateWhenTheMouseLeavesIt) {
  const HWND hTrack = CreateTrackBar(m_hParent, 0);
  SendMessageW(hTrack, TBM_SETPOS, TRUE, 10);
  const POINT ptThumb = ThumbCentre(hTrack);
  SendMessageW(hTrack, WM_MOUSEMOVE, 0, MAKELPARAM(ptThumb.x, ptThumb.y));
  EXPECT_EQ(PrintedAt(hTrack, ptThumb), Coded("TRACKBAR", 4, 2));
  // The mouse is still over the track bar here, only no longer over the thumb. No leave message
  // comes in that case, so the move itself has to end the hot state.
  SendMessageW(hTrack, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
  EXPECT_EQ(PrintedAt(hTrack, ptThumb), Coded("TRACKBAR", 4, 1));
  SendMessageW(hTrack, WM_MOUSEMOVE, 0, MAKELPARAM(ptThumb.x, ptThumb.y));
  SendMessageW(hTrack, WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(PrintedAt(hTrack, ptThumb), Coded("TRACKBAR", 4, 1));
}

TEST_F(SkinnedControls, TrackBarChannelUsesTheTrackPartOfItsOrientation) {
  for (const DWORD dwStyle : {DWORD{0}, DWORD{TBS_VERT}}) {
    SCOPED_TRACE(dwStyle ? "vertical" : "horizontal");
    const HWND hTrack = CreateTrackBar(m_hParent, dwStyle);
    // At position 0 the thumb is at one end of the 200 pixels, and the sample at 150 is on the
    // bare channel. Its other coordinate comes from the thumb, which sits centred on the channel.
    SendMessageW(hTrack, TBM_SETPOS, TRUE, 0);
    const POINT ptThumb = ThumbCentre(hTrack);
    // Along the channel, far from the thumb at the start.
    const POINT ptChannel = dwStyle ? POINT{ptThumb.x, 150} : POINT{150, ptThumb.y};
    EXPECT_EQ(PrintedAt(hTrack, ptChannel), Coded("TRACKBAR", dwStyle ? 2 : 1, 1));
    DestroyWindow(hTrack);
  }
}

// Where a tic of value v lands, in window coordinates, below (or right of)
// the channel; nBelow pixels past the layout's channel band.
POINT TicPoint(CKTPSkinObjectTrackBar* pTrack, int nValue, int nBelow) {
  // The object lays out a vertical track bar as if it were horizontal, so along and across are
  // worked out the same way for both. The last line exchanges them for a vertical control. The
  // layout has to have been done before, by a print for example.
  const int x = pTrack->TicToPixel(nValue);
  const int y = pTrack->m_rcChannel.bottom + nBelow;
  return (pTrack->m_dwLayoutStyle & TBS_VERT) ? POINT{y, x} : POINT{x, y};
}

TEST_F(SkinnedControls, TrackBarTicsFollowTheTicFrequencyAndSitWhereTheControlPutsThem) {
  for (const DWORD dwStyle : {DWORD{0}, DWORD{TBS_VERT}}) {
    SCOPED_TRACE(dwStyle ? "vertical" : "horizontal");
    const HWND hTrack = CreateTrackBar(m_hParent, dwStyle);
    auto* pTrack = dynamic_cast<CKTPSkinObjectTrackBar*>(m_manager.Lookup(hTrack));
    ASSERT_NE(pTrack, nullptr);
    for (int v = 1; v <= 19; ++v) SendMessageW(hTrack, TBM_SETTIC, 0, v);
    // Moves the thumb to the far end, since it would otherwise cover some of the tics. The last
    // value checked is 16.
    SendMessageW(hTrack, TBM_SETPOS, TRUE, 20);
    SendMessageW(hTrack, TBM_SETTICFREQ, 5, 0);
    EXPECT_EQ(pTrack->m_nTicFreq, 5);
    PrintedAt(hTrack, {0, 0});  // lays out
    struct Expect {
      int nValue;
      bool bDrawn;
    };
    // With a frequency of 5 the values 0, 5, 10 and 15 are marked. Their neighbours 4, 6 and 16
    // have tics in the control but must not be drawn.
    const Expect tics[] = {{0, true}, {4, false}, {5, true}, {6, false}, {10, true}, {15, true}, {16, false}};
    for (const Expect& e : tics) {
      SCOPED_TRACE(e.nValue);
      const COLORREF clr = PrintedAt(hTrack, TicPoint(pTrack, e.nValue, 2));
      if (e.bDrawn)
        EXPECT_EQ(clr, kSkinTics);
      else
        EXPECT_NE(clr, kSkinTics);
    }
    // The end tics are one pixel longer than the others.
    EXPECT_EQ(PrintedAt(hTrack, TicPoint(pTrack, 0, 4)), kSkinTics);
    // Four pixels past the band only the end tics reach; two pixels past it both kinds do. The
    // pair of checks at 4 therefore shows the difference in length.
    EXPECT_NE(PrintedAt(hTrack, TicPoint(pTrack, 5, 4)), kSkinTics);
    // Frequency 0: the end tics alone.
    SendMessageW(hTrack, TBM_SETTICFREQ, 0, 0);
    EXPECT_NE(PrintedAt(hTrack, TicPoint(pTrack, 5, 2)), kSkinTics);
    EXPECT_EQ(PrintedAt(hTrack, TicPoint(pTrack, 0, 2)), kSkinTics);
    DestroyWindow(hTrack);
  }
}

TEST_F(SkinnedControls, TrackBarLayoutLeavesRoomForTopTicsOnlyWhenThereAreTics) {
  CKTPDpi* pDpi = KTPDpiHelper();
  struct Case {
    DWORD dwStyle;
    int nTop;
  };
  // The room above the channel grows from 2 to 10 units, scaled for the screen, when tics stand at
  // the top. The style that turns tics off cancels it again, even if the top is asked for.
  const Case cases[] = {
      {0, pDpi->ScaleY(2)},
      {TBS_TOP, pDpi->ScaleY(10)},
      {TBS_BOTH, pDpi->ScaleY(10)},
      {TBS_TOP | TBS_NOTICKS, pDpi->ScaleY(2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dwStyle);
    const HWND hTrack = CreateTrackBar(m_hParent, c.dwStyle);
    auto* pTrack = dynamic_cast<CKTPSkinObjectTrackBar*>(m_manager.Lookup(hTrack));
    ASSERT_NE(pTrack, nullptr);
    pTrack->CalcLayout();
    EXPECT_EQ(pTrack->m_rcChannel.top, c.nTop);
    // The band called channel is as high as the thumb is long, not just the thin groove, and its
    // length is the distance the thumb's layout reckons with.
    EXPECT_EQ(pTrack->m_rcChannel.Height(), pTrack->m_nThumbLength);
    EXPECT_EQ(pTrack->m_nChannelLength, pTrack->m_rcChannel.Width());
    DestroyWindow(hTrack);
  }
}

TEST_F(SkinnedControls, TrackBarSelectionMarkersShowOnlyForARealRange) {
  const HWND hTrack = CreateTrackBar(m_hParent, TBS_ENABLESELRANGE);
  auto* pTrack = dynamic_cast<CKTPSkinObjectTrackBar*>(m_manager.Lookup(hTrack));
  ASSERT_NE(pTrack, nullptr);
  SendMessageW(hTrack, TBM_SETPOS, TRUE, 20);
  // The low word is the start of the selection and the high word its end: 4 to 12. The thumb is at
  // 20, outside it, so that it covers neither the markers nor the highlighted stretch.
  SendMessageW(hTrack, TBM_SETSEL, FALSE, MAKELPARAM(4, 12));
  PrintedAt(hTrack, {0, 0});
  // The markers are in the text colour, at both ends of the range.
  EXPECT_EQ(PrintedAt(hTrack, TicPoint(pTrack, 4, 2)), kSkinBtnText);
  EXPECT_EQ(PrintedAt(hTrack, TicPoint(pTrack, 12, 2)), kSkinBtnText);
  // Inside the channel the range is highlighted.
  const POINT ptThumb = ThumbCentre(hTrack);
  // The value 8 lies between 4 and 12 and is highlighted, 16 lies beyond and shows the plain
  // channel. When start and end are both 8 the selection is empty, and both the markers and the
  // highlight have to go.
  EXPECT_EQ(PrintedAt(hTrack, {pTrack->TicToPixel(8), ptThumb.y}), kSkinHighlight);
  EXPECT_EQ(PrintedAt(hTrack, {pTrack->TicToPixel(16), ptThumb.y}), Coded("TRACKBAR", 1, 1));
  SendMessageW(hTrack, TBM_SETSEL, FALSE, MAKELPARAM(8, 8));
  EXPECT_NE(PrintedAt(hTrack, TicPoint(pTrack, 8, 2)), kSkinBtnText);
  EXPECT_EQ(PrintedAt(hTrack, {pTrack->TicToPixel(8), ptThumb.y}), Coded("TRACKBAR", 1, 1));
}

// The parent's record of the track bar's custom-draw stages.
struct CustomDrawSpy {
  static LRESULT s_lPrePaintAnswer;
  static std::vector<std::pair<DWORD, DWORD_PTR>> s_stages;
  static bool s_bHeaderRight;
  static LRESULT CALLBACK Proc(HWND h, UINT n, WPARAM w, LPARAM l) {
    if (n == WM_NOTIFY && reinterpret_cast<NMHDR*>(l)->code == static_cast<UINT>(NM_CUSTOMDRAW)) {
      const auto* pDraw = reinterpret_cast<const NMCUSTOMDRAW*>(l);
      s_stages.emplace_back(pDraw->dwDrawStage, pDraw->dwItemSpec);
      // Once false, this stays false until the test resets it, so one wrong header among many
      // notifications is enough to fail. The id 42 has to arrive in three places: in the header,
      // as wParam and as the id of the sending window.
      s_bHeaderRight = s_bHeaderRight && pDraw->hdr.idFrom == 42 && w == 42 &&
                       GetDlgCtrlID(pDraw->hdr.hwndFrom) == 42 && pDraw->hdc != nullptr;
      // The pre-paint answer decides which further notifications follow. To each of those the
      // parent says it has done the drawing itself, and the test then checks that the thumb is
      // there all the same.
      return pDraw->dwDrawStage == CDDS_PREPAINT ? s_lPrePaintAnswer : CDRF_SKIPDEFAULT;
    }
    return ParentProc(h, n, w, l);
  }
};
LRESULT CustomDrawSpy::s_lPrePaintAnswer = 0;
std::vector<std::pair<DWORD, DWORD_PTR>> CustomDrawSpy::s_stages;
bool CustomDrawSpy::s_bHeaderRight = true;

TEST_F(SkinnedControls, TrackBarsNotifyTheirParentInTheControlsCustomDrawOrder) {
  const HWND hTrack = CreateTrackBar(m_hParent, 0, 42);
  SetWindowLongPtrW(m_hParent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CustomDrawSpy::Proc));
  using Stage = std::pair<DWORD, DWORD_PTR>;
  struct Case {
    const char* lpszName;
    LRESULT lAnswer;
    std::vector<Stage> expected;
  };
  // The order is the system control's: tics, channel, thumb, each with a call before and after
  // when items are asked for. Asking only for the post-paint gives the two outer calls and no item
  // in between.
  const Case cases[] = {
      {"no further notifications wanted", CDRF_DODEFAULT, {{CDDS_PREPAINT, 0}}},
      {"items and post-paint",
       CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT,
       {{CDDS_PREPAINT, 0},
        {CDDS_ITEMPREPAINT, TBCD_TICS},
        {CDDS_ITEMPOSTPAINT, TBCD_TICS},
        {CDDS_ITEMPREPAINT, TBCD_CHANNEL},
        {CDDS_ITEMPOSTPAINT, TBCD_CHANNEL},
        {CDDS_ITEMPREPAINT, TBCD_THUMB},
        {CDDS_ITEMPOSTPAINT, TBCD_THUMB},
        {CDDS_POSTPAINT, 0}}},
      {"post-paint only", CDRF_NOTIFYPOSTPAINT, {{CDDS_PREPAINT, 0}, {CDDS_POSTPAINT, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lpszName);
    CustomDrawSpy::s_lPrePaintAnswer = c.lAnswer;
    CustomDrawSpy::s_stages.clear();
    CustomDrawSpy::s_bHeaderRight = true;
    // A parent that skips an item cannot take it away from the skin.
    EXPECT_EQ(PrintedAt(hTrack, ThumbCentre(hTrack)), Coded("TRACKBAR", 4, 1));
    EXPECT_EQ(CustomDrawSpy::s_stages, c.expected);
    EXPECT_TRUE(CustomDrawSpy::s_bHeaderRight);
  }
  // Puts the ordinary procedure back, so that the messages of the window's destruction are not
  // handled by the spy.
  SetWindowLongPtrW(m_hParent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ParentProc));
}

}  // namespace

// ---- tab controls and toolbars ---------------------------------------------------------

namespace {

// What the parent of a tab control or toolbar saw and answers.
struct OwnerSpy {
  struct DrawItem {
    UINT nCtlType;
    UINT nItem;
    UINT nState;
  };
  std::vector<DrawItem> drawItems;
  std::vector<DWORD> stages;  // custom-draw stages, in order
  LRESULT lPrePaintAnswer = CDRF_DODEFAULT;
  // The command of the one button whose custom draw the parent answers specially. Notifications
  // for other buttons get the default answer, which gives the test an untouched button to compare
  // with.
  DWORD_PTR nItemSpec = 0;            // the button the item answers below are for
  LRESULT lItemAnswer = CDRF_DODEFAULT;
  UINT nItemStateAdd = 0;             // state bits the parent adds to that button
  // CLR_INVALID leaves the erase to the ordinary parent. Any other value fills the entire parent,
  // so a control that lets its background through can be recognised by it.
  COLORREF clrErase = CLR_INVALID;    // the parent's own background, when set
};
OwnerSpy g_spy;
const COLORREF kOwnerInk = RGB(250, 10, 240);

LRESULT CALLBACK SpyParentProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  if (nMessage == WM_DRAWITEM) {
    auto* pDis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    // The notification is noted before anything is drawn, in the order of arrival, as some tests
    // check the order and not just the number.
    g_spy.drawItems.push_back({pDis->CtlType, pDis->itemID, pDis->itemState});
    // A mark in the middle of the item shows where the parent's drawing lands.
    const CPoint c = CRect(pDis->rcItem).CenterPoint();
    const RECT rcMark{c.x - 2, c.y - 2, c.x + 2, c.y + 2};
    HBRUSH hBrush = CreateSolidBrush(kOwnerInk);
    FillRect(pDis->hDC, &rcMark, hBrush);
    DeleteObject(hBrush);
    return TRUE;
  }
  if (nMessage == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == static_cast<UINT>(NM_CUSTOMDRAW)) {
    auto* pDraw = reinterpret_cast<NMTBCUSTOMDRAW*>(lParam);
    g_spy.stages.push_back(pDraw->nmcd.dwDrawStage);
    if (pDraw->nmcd.dwDrawStage == CDDS_PREPAINT) return g_spy.lPrePaintAnswer;
    if (pDraw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT && pDraw->nmcd.dwItemSpec == g_spy.nItemSpec) {
      // The structure belongs to the sender, which reads it again after the call. Adding bits here
      // is how a parent changes the state a button is drawn in.
      pDraw->nmcd.uItemState |= g_spy.nItemStateAdd;
      return g_spy.lItemAnswer;
    }
    return CDRF_DODEFAULT;
  }
  if (nMessage == WM_ERASEBKGND && g_spy.clrErase != CLR_INVALID) {
    RECT rc;
    GetClientRect(hWnd, &rc);
    HBRUSH hBrush = CreateSolidBrush(g_spy.clrErase);
    FillRect(reinterpret_cast<HDC>(wParam), &rc, hBrush);
    DeleteObject(hBrush);
    return TRUE;
  }
  return ParentProc(hWnd, nMessage, wParam, lParam);
}

class SkinnedBars : public SkinnedControls {
 protected:
  void SetUp() override {
    SkinnedControls::SetUp();
    g_spy = OwnerSpy();
    // Replaces the procedure after the parent exists and has its skin object. The spy handles
    // three kinds of message and hands the others to ParentProc, so the records of the base class
    // go on working.
    SetWindowLongPtrW(m_hParent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SpyParentProc));
  }
  // The whole client area as a paint with a given DC draws it.
  void Paint(HWND hWnd, skintest::Canvas& canvas) {
    // A WM_PAINT that carries a DC, not a WM_PRINTCLIENT as in PrintedAt. It goes through the
    // control's paint code and does not depend on what the screen shows.
    SendMessageW(hWnd, WM_PAINT, reinterpret_cast<WPARAM>(canvas.DC()->m_hDC), 0);
  }
  COLORREF PaintedAt(HWND hWnd, POINT pt) {
    RECT rc;
    GetClientRect(hWnd, &rc);
    skintest::Canvas canvas(rc.right, rc.bottom);
    Paint(hWnd, canvas);
    return canvas.At(pt.x, pt.y);
  }
  HWND CreateTabs(DWORD dwStyle, int nTabs = 3) {
    const HWND hTab = Create(WC_TABCONTROLW, dwStyle | WS_CLIPSIBLINGS, L"", 300, 150);
    // Four names, so at most four tabs. The array is static because the items take plain pointers
    // to the texts.
    static const wchar_t* const kNames[] = {L"One", L"Two", L"Three", L"Four"};
    for (int i = 0; i < nTabs; ++i) {
      TCITEMW item{};
      item.mask = TCIF_TEXT;
      item.pszText = const_cast<LPWSTR>(kNames[i]);
      SendMessageW(hTab, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
    return hTab;
  }
  static RECT TabRect(HWND hTab, int i) {
    RECT rc{};
    SendMessageW(hTab, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&rc));
    return rc;
  }
};

// ---- tabs ----

enum TabAction { tabNone = 0, tabHotFirst = 1, tabHotSelected = 2, tabHotLast = 4, tabFocus = 8, tabDisable = 16 };

struct TabCase {
  const char* lpszName;
  DWORD dwStyle;
  int nSelected;
  int nActions;
  struct {
    // The three entries are the first, the middle and the last tab. The tests use three tabs, so
    // each position occurs once.
    int nPart;  // TAB part, or -1 for the BUTTON class's push button
    int nState;
  } tabs[3];
};

// Part 6 is the first tab, 5 a middle one and 7 the last; a selected last tab is drawn with 5. The
// states are 1 for normal, 2 for hot, 3 for selected, 4 for disabled, and 5 for a selected tab
// that is hot or focused. In a disabled control the selected tab keeps 3 and hot no longer counts.
const TabCase kTabCases[] = {
    {"middle selected", 0, 1, tabNone, {{6, 1}, {5, 3}, {7, 1}}},
    {"first selected keeps the left edge", 0, 0, tabNone, {{6, 3}, {5, 1}, {7, 1}}},
    {"last selected loses the right edge", 0, 2, tabNone, {{6, 1}, {5, 1}, {5, 3}}},
    {"hot first", 0, 1, tabHotFirst, {{6, 2}, {5, 3}, {7, 1}}},
    {"hot last", 0, 1, tabHotLast, {{6, 1}, {5, 3}, {7, 2}}},
    {"hot selected", 0, 1, tabHotSelected, {{6, 1}, {5, 5}, {7, 1}}},
    {"focused selected", 0, 1, tabFocus, {{6, 1}, {5, 5}, {7, 1}}},
    {"focused last", 0, 2, tabFocus, {{6, 1}, {5, 1}, {5, 5}}},
    {"bottom tabs use the same parts", TCS_BOTTOM, 1, tabNone, {{6, 1}, {5, 3}, {7, 1}}},
    {"left tabs use the same parts", TCS_VERTICAL | TCS_MULTILINE, 1, tabHotLast, {{6, 1}, {5, 3}, {7, 2}}},
    {"buttons", TCS_BUTTONS, 1, tabNone, {{-1, 1}, {-1, 3}, {-1, 1}}},
    {"disabled control", 0, 1, tabDisable | tabHotLast, {{6, 4}, {5, 3}, {7, 4}}},
};

TEST_F(SkinnedBars, TabsDrawThePartAndStateOfTheirPositionAndState) {
  for (const TabCase& c : kTabCases) {
    SCOPED_TRACE(c.lpszName);
    const HWND hTab = CreateTabs(c.dwStyle);
    ASSERT_NE(dynamic_cast<CKTPSkinObjectTab*>(m_manager.Lookup(hTab)), nullptr);
    SendMessageW(hTab, TCM_SETCURSEL, c.nSelected, 0);
    // Sends the move to the centre of a tab, worked out from the control's own rectangle.
    // Selecting a tab comes first, because it can change where the tabs are.
    auto moveTo = [&](int i) {
      const CPoint pt = CRect(TabRect(hTab, i)).CenterPoint();
      SendMessageW(hTab, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
    };
    if (c.nActions & tabHotFirst) moveTo(0);
    if (c.nActions & tabHotSelected) moveTo(c.nSelected);
    if (c.nActions & tabHotLast) moveTo(2);
    if (c.nActions & tabDisable) EnableWindow(hTab, FALSE);
    if (c.nActions & tabFocus) {
      // Without this the focus could be there and yet not be shown, depending on whether the
      // keyboard was used last.
      SendMessageW(hTab, WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
      SetFocus(hTab);
      ASSERT_EQ(GetFocus(), hTab);
    }
    RECT rcClient;
    GetClientRect(hTab, &rcClient);
    skintest::Canvas canvas(rcClient.right, rcClient.bottom);
    // Painted once, then sampled four times: the three tabs and the pane. They all come from the
    // same paint, so overlaps between them are seen as the user would see them.
    Paint(hTab, canvas);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const RECT rc = TabRect(hTab, i);
      // Inside the tab, clear of its text, its focus rectangle and the
      // selected neighbour's two extra pixels.
      const COLORREF clr = canvas.At(rc.left + 4, (c.dwStyle & TCS_BOTTOM) ? rc.bottom - 4 : rc.top + 3);
      EXPECT_EQ(clr, c.tabs[i].nPart < 0 ? Coded("BUTTON", 1, c.tabs[i].nState)
                                         : Coded("TAB", c.tabs[i].nPart, c.tabs[i].nState));
    }
    // The pane lies beside the tab band, away from the tabs; button tabs have none.
    const POINT ptPane{150, (c.dwStyle & TCS_BOTTOM) ? 20 : 120};
    if (c.dwStyle & TCS_BUTTONS)
      EXPECT_NE(canvas.At(ptPane.x, ptPane.y), Coded("TAB", 9, 1));
    else
      EXPECT_EQ(canvas.At(ptPane.x, ptPane.y), Coded("TAB", 9, 1));
    DestroyWindow(hTab);
  }
}

TEST_F(SkinnedBars, TheSelectedTabIsDrawnLastAndLargerOverItsNeighbours) {
  const HWND hTab = CreateTabs(0);
  SendMessageW(hTab, TCM_SETCURSEL, 1, 0);
  const RECT rcFirst = TabRect(hTab, 0);
  const RECT rcSelected = TabRect(hTab, 1);
  RECT rcClient;
  GetClientRect(hTab, &rcClient);
  skintest::Canvas canvas(rcClient.right, rcClient.bottom);
  Paint(hTab, canvas);
  // One pixel left of the selected tab is its own two-pixel growth over the
  // first tab; two pixels below it, its growth over the pane's edge.
  EXPECT_EQ(canvas.At(rcSelected.left - 1, rcSelected.top + 6), Coded("TAB", 5, 3));
  EXPECT_EQ(canvas.At(rcFirst.right - 4, rcFirst.top + 6), Coded("TAB", 6, 1));
  EXPECT_EQ(canvas.At(rcSelected.left + 6, rcSelected.bottom + 1), Coded("TAB", 5, 3));
  EXPECT_EQ(canvas.At(rcFirst.left + 6, rcFirst.bottom + 3), Coded("TAB", 9, 1));
}

TEST_F(SkinnedBars, TheHotTabFollowsTheMouseAndRepaintsOnlyTheBand) {
  const HWND hTab = CreateTabs(TCS_HOTTRACK);
  auto* pTab = dynamic_cast<CKTPSkinObjectTab*>(m_manager.Lookup(hTab));
  ASSERT_NE(pTab, nullptr);
  const CPoint ptLast = CRect(TabRect(hTab, 2)).CenterPoint();
  SendMessageW(hTab, WM_MOUSEMOVE, 0, MAKELPARAM(ptLast.x, ptLast.y));
  EXPECT_EQ(pTab->m_nHotItem, 2);
  SendMessageW(hTab, WM_MOUSEMOVE, 0, MAKELPARAM(150, 120));
  EXPECT_EQ(pTab->m_nHotItem, -1);
  SendMessageW(hTab, WM_MOUSEMOVE, 0, MAKELPARAM(ptLast.x, ptLast.y));
  SendMessageW(hTab, WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(pTab->m_nHotItem, -1);
  // The skin invalidates the band only and without erasing.
  ValidateRect(hTab, nullptr);
  // The region was emptied just before, so whatever is in it now comes from this move. Its lower
  // edge must stay above 100 in a control 150 high: only the tab band is repainted, and the page
  // below does not flicker.
  SendMessageW(hTab, WM_MOUSEMOVE, 0, MAKELPARAM(ptLast.x, ptLast.y));
  RECT rcUpdate{};
  ASSERT_TRUE(GetUpdateRect(hTab, &rcUpdate, FALSE));
  EXPECT_LT(rcUpdate.bottom, 100);
}

TEST_F(SkinnedBars, OwnerDrawTabsGetDrawItemForEveryTabTheSelectedOneTwice) {
  const HWND hTab = CreateTabs(TCS_OWNERDRAWFIXED);
  SendMessageW(hTab, TCM_SETCURSEL, 1, 0);
  RECT rcClient;
  GetClientRect(hTab, &rcClient);
  skintest::Canvas canvas(rcClient.right, rcClient.bottom);
  g_spy.drawItems.clear();
  Paint(hTab, canvas);
  ASSERT_EQ(g_spy.drawItems.size(), 4u);
  // Item 1 is drawn in its turn and then once more at the end, because the selected tab goes over
  // its neighbours. The owner is asked again each time, as its drawing is covered along with the
  // tab.
  const UINT expected[][2] = {{0, 0}, {1, ODS_SELECTED}, {2, 0}, {1, ODS_SELECTED}};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(g_spy.drawItems[i].nCtlType, static_cast<UINT>(ODT_TAB));
    EXPECT_EQ(g_spy.drawItems[i].nItem, expected[i][0]);
    EXPECT_EQ(g_spy.drawItems[i].nState, expected[i][1]);
  }
  // The parent draws into the skinned tab, in the item's rectangle.
  for (int i = 0; i < 3; ++i) {
    const RECT rc = TabRect(hTab, i);
    const CPoint c = CRect(rc).CenterPoint();
    EXPECT_EQ(canvas.At(c.x, c.y), kOwnerInk);
    // The corner beside the owner's mark still shows the skin: the background is drawn first, the
    // owner draws on top. The parts are 6, 5 and 7 from left to right, and only the middle one is
    // selected.
    EXPECT_EQ(canvas.At(rc.left + 4, rc.top + 3), Coded("TAB", i == 0 ? 6 : i == 1 ? 5 : 7, i == 1 ? 3 : 1));
  }
  // A real paint does the same.
  g_spy.drawItems.clear();
  RedrawWindow(hTab, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(g_spy.drawItems.size(), 4u);
}

// ---- toolbars ----

constexpr int kToolButtonCommand = 100;

class SkinnedToolBar : public SkinnedBars {
 protected:
  // A flat toolbar; each button is TBBUTTON {iBitmap, command, state, style}.
  HWND CreateToolBar(DWORD dwStyle, DWORD dwExStyle, const std::vector<TBBUTTON>& buttons) {
    const HWND hBar = Create(TOOLBARCLASSNAMEW,
                             TBSTYLE_FLAT | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER | dwStyle, L"", 360, 40);
    // Tells the control the size of the button structure. It has to come before any button is
    // added, because that tells the control which layout it is reading.
    SendMessageW(hBar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageW(hBar, TB_SETEXTENDEDSTYLE, 0, dwExStyle);
    SendMessageW(hBar, TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    return hBar;
  }
  static TBBUTTON Button(int nCommand, BYTE fsState, BYTE fsStyle, int iBitmap = I_IMAGENONE) {
    TBBUTTON b{};
    b.iBitmap = iBitmap;
    b.idCommand = nCommand;
    b.fsState = fsState;
    b.fsStyle = fsStyle;
    // -1 stands for no text, and the image is left out unless a test asks for one. The corners of
    // such a button show nothing but the skin's part.
    b.iString = -1;
    return b;
  }
  static RECT ItemRect(HWND hBar, int i) {
    RECT rc{};
    SendMessageW(hBar, TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&rc));
    return rc;
  }
};

TEST_F(SkinnedToolBar, ButtonsAndSeparatorsDrawThePartAndStateOfTheirButton) {
  const BYTE on = TBSTATE_ENABLED;
  // One button for each kind of drawing. For the separator the image field holds its width, 8
  // pixels. The drop-down arrow is set apart only because the extended style asks for it; the test
  // after this one leaves the style out.
  const HWND hBar = CreateToolBar(0, TBSTYLE_EX_DRAWDDARROWS,
                                  {Button(100, on, BTNS_BUTTON), Button(101, on | TBSTATE_CHECKED, BTNS_CHECK),
                                   Button(102, 0, BTNS_BUTTON), Button(103, on | TBSTATE_PRESSED, BTNS_BUTTON),
                                   Button(0, on, BTNS_SEP, 8), Button(105, on, BTNS_DROPDOWN),
                                   Button(106, on, BTNS_WHOLEDROPDOWN), Button(107, on, BTNS_BUTTON)});
  ASSERT_NE(dynamic_cast<CKTPSkinObjectToolBar*>(m_manager.Lookup(hBar)), nullptr);
  // Takes an index, not a command: 7 is the last of the eight buttons, command 107.
  SendMessageW(hBar, TB_SETHOTITEM, 7, 0);
  RECT rcClient;
  GetClientRect(hBar, &rcClient);
  skintest::Canvas canvas(rcClient.right, rcClient.bottom);
  Paint(hBar, canvas);
  struct Sample {
    const char* lpszName;
    int nIndex;
    bool bRight;  // near the right edge rather than the left
    int nPart;
    int nState;
  };
  const Sample samples[] = {
      {"plain", 0, false, 1, 1},       {"checked", 1, false, 1, 5},       {"disabled", 2, false, 1, 4},
      {"pressed", 3, false, 1, 3},     {"split: main part", 5, false, 3, 1}, {"split: arrow part", 5, true, 4, 1},
      {"whole drop-down", 6, false, 1, 1}, {"hot", 7, false, 1, 2},
  };
  for (const Sample& sample : samples) {
    SCOPED_TRACE(sample.lpszName);
    const RECT rc = ItemRect(hBar, sample.nIndex);
    EXPECT_EQ(canvas.At(sample.bRight ? rc.right - 2 : rc.left + 2, rc.top + 2),
              Coded("TOOLBAR", sample.nPart, sample.nState));
  }
  const RECT rcSeparator = ItemRect(hBar, 4);
  const CPoint ptSeparator = CRect(rcSeparator).CenterPoint();
  EXPECT_EQ(canvas.At(ptSeparator.x, ptSeparator.y), Coded("TOOLBAR", 5, 1));
  // The split button's arrow part is as wide as a menu check mark.
  const RECT rcSplit = ItemRect(hBar, 5);
  const int cxArrow = GetSystemMetrics(SM_CXMENUCHECK);
  // These two pixels are neighbours on either side of the border. With an arrow 15 wide and a
  // button ending at 100, pixel 84 still belongs to the main part and pixel 85 is the first of the
  // arrow's.
  EXPECT_EQ(canvas.At(rcSplit.right - cxArrow - 1, rcSplit.top + 2), Coded("TOOLBAR", 3, 1));
  EXPECT_EQ(canvas.At(rcSplit.right - cxArrow, rcSplit.top + 2), Coded("TOOLBAR", 4, 1));
  // The whole drop-down button has its arrow drawn over the button.
  const RECT rcWhole = ItemRect(hBar, 6);
  bool bArrow = false;
  // The exact shape of the arrow is left open. It is enough that some pixel in the last 14 columns
  // has a text colour, the system's or the skin's.
  for (int x = rcWhole.right - 14; x < rcWhole.right; ++x)
    for (int y = rcWhole.top; y < rcWhole.bottom; ++y)
      if (canvas.At(x, y) == GetSysColor(COLOR_BTNTEXT) || canvas.At(x, y) == RGB(31, 41, 51)) bArrow = true;
  EXPECT_TRUE(bArrow);
}

TEST_F(SkinnedToolBar, ADropDownButtonWithoutDropDownArrowsIsAPlainButton) {
  const HWND hBar = CreateToolBar(0, 0, {Button(100, TBSTATE_ENABLED, BTNS_DROPDOWN)});
  RECT rcClient;
  GetClientRect(hBar, &rcClient);
  skintest::Canvas canvas(rcClient.right, rcClient.bottom);
  Paint(hBar, canvas);
  const RECT rc = ItemRect(hBar, 0);
  EXPECT_EQ(canvas.At(rc.left + 2, rc.top + 2), Coded("TOOLBAR", 1, 1));
  // Without the extended style there is no split, so the right end has to show the plain button's
  // part as the left end does.
  EXPECT_EQ(canvas.At(rc.right - 2, rc.top + 2), Coded("TOOLBAR", 1, 1));
}

TEST_F(SkinnedToolBar, TheParentsCustomDrawAnswersShapeTheButtons) {
  const BYTE on = TBSTATE_ENABLED;
  const HWND hBar = CreateToolBar(0, 0, {Button(100, on, BTNS_BUTTON), Button(101, on, BTNS_BUTTON)});
  const RECT rcFirst = ItemRect(hBar, 0);
  const RECT rcSecond = ItemRect(hBar, 1);
  struct Case {
    const char* lpszName;
    LRESULT lPrePaint;
    LRESULT lItem;
    UINT nStateAdd;
    COLORREF clrFirst;  // the parent's button
    COLORREF clrSecond;
    std::vector<DWORD> stages;
  };
  // A flat toolbar is transparent: where no part is drawn, the parent's
  // background shows.
  const COLORREF clrFace = RGB(12, 200, 90);
  // The parent's answer at the start governs the paint, the one per item a single button. Skipping
  // an item removes the first button and leaves the second; skipping at the start leaves both out,
  // and no item is even announced. The post-paint of a skipped item still comes, before the next
  // item begins.
  const Case cases[] = {
      {"no answers: one pre-paint", CDRF_DODEFAULT, CDRF_DODEFAULT, 0, Coded("TOOLBAR", 1, 1),
       Coded("TOOLBAR", 1, 1), {CDDS_PREPAINT, CDDS_ITEMPREPAINT, CDDS_ITEMPREPAINT}},
      {"post-paint asked", CDRF_NOTIFYPOSTPAINT, CDRF_DODEFAULT, 0, Coded("TOOLBAR", 1, 1), Coded("TOOLBAR", 1, 1),
       {CDDS_PREPAINT, CDDS_ITEMPREPAINT, CDDS_ITEMPREPAINT, CDDS_POSTPAINT}},
      {"no edges", CDRF_NOTIFYITEMDRAW, TBCDRF_NOEDGES, 0, clrFace, Coded("TOOLBAR", 1, 1),
       {CDDS_PREPAINT, CDDS_ITEMPREPAINT, CDDS_ITEMPREPAINT}},
      {"state changed to checked", CDRF_NOTIFYITEMDRAW, CDRF_DODEFAULT, CDIS_CHECKED, Coded("TOOLBAR", 1, 5),
       Coded("TOOLBAR", 1, 1), {CDDS_PREPAINT, CDDS_ITEMPREPAINT, CDDS_ITEMPREPAINT}},
      {"item skipped, post-paint asked", CDRF_NOTIFYITEMDRAW, CDRF_SKIPDEFAULT | CDRF_NOTIFYPOSTPAINT, 0, clrFace,
       Coded("TOOLBAR", 1, 1), {CDDS_PREPAINT, CDDS_ITEMPREPAINT, CDDS_ITEMPOSTPAINT, CDDS_ITEMPREPAINT}},
      {"everything skipped", CDRF_SKIPDEFAULT, CDRF_DODEFAULT, 0, clrFace, clrFace, {CDDS_PREPAINT}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lpszName);
    // A fresh spy for each case, then the answers of that case. Only command 100, the first
    // button, gets the special ones.
    g_spy = OwnerSpy();
    g_spy.clrErase = clrFace;
    g_spy.lPrePaintAnswer = c.lPrePaint;
    g_spy.nItemSpec = 100;
    g_spy.lItemAnswer = c.lItem;
    g_spy.nItemStateAdd = c.nStateAdd;
    RECT rcClient;
    GetClientRect(hBar, &rcClient);
    skintest::Canvas canvas(rcClient.right, rcClient.bottom);
    Paint(hBar, canvas);
    EXPECT_EQ(canvas.At(rcFirst.left + 2, rcFirst.top + 2), c.clrFirst);
    EXPECT_EQ(canvas.At(rcSecond.left + 2, rcSecond.top + 2), c.clrSecond);
    EXPECT_EQ(g_spy.stages, c.stages);
  }
}

TEST_F(SkinnedToolBar, TooltipRectanglesFollowTheButtonsAtEveryPaint) {
  const BYTE on = TBSTATE_ENABLED;
  const HWND hBar = CreateToolBar(TBSTYLE_TOOLTIPS, 0,
                                  {Button(100, on, BTNS_BUTTON), Button(101, on, BTNS_BUTTON),
                                   Button(102, on, BTNS_BUTTON)});
  const auto hTip = reinterpret_cast<HWND>(SendMessageW(hBar, TB_GETTOOLTIPS, 0, 0));
  ASSERT_NE(hTip, nullptr);
  // Asks the tooltip for the rectangle it holds for one button. A tool is found by the toolbar's
  // handle together with the button's command.
  auto toolRect = [&](int nCommand) {
    TOOLINFOW ti{};
    ti.cbSize = sizeof(ti);
    ti.hwnd = hBar;
    ti.uId = static_cast<UINT_PTR>(nCommand);
    SendMessageW(hTip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&ti));
    return CRect(ti.rect);
  };
  // A hidden button moves the last one left; then someone moves every tool away.
  SendMessageW(hBar, TB_HIDEBUTTON, 101, TRUE);
  // A place outside the 360 x 40 toolbar. Tools still found here after the paint were not updated
  // by it.
  const CRect rcAway(500, 500, 510, 510);
  for (int nCommand : {100, 101, 102}) {
    TOOLINFOW ti{};
    ti.cbSize = sizeof(ti);
    ti.hwnd = hBar;
    ti.uId = static_cast<UINT_PTR>(nCommand);
    ti.rect = rcAway;
    SendMessageW(hTip, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&ti));
  }
  skintest::Canvas canvas(360, 40);
  Paint(hBar, canvas);
  const RECT rcFirst = ItemRect(hBar, 0);
  const RECT rcLast = ItemRect(hBar, 2);
  EXPECT_TRUE(toolRect(100).EqualRect(&rcFirst));
  EXPECT_TRUE(toolRect(102).EqualRect(&rcLast));
  // With the middle button hidden the two others touch. The tooltip must follow the places as they
  // are now and not as they were when the buttons were added.
  EXPECT_EQ(toolRect(102).left, toolRect(100).right);
  // The hidden button's tool is left where it was put.
  EXPECT_TRUE(toolRect(101).EqualRect(&rcAway));
}

TEST_F(SkinnedToolBar, ToolbarsOfShellHostsPaintThemselvesFromTheFirstPaintOn) {
  // The name of the host's class is what matters: the skin recognises such hosts by it. The window
  // itself does nothing, so the default procedure will do.
  WNDCLASSW wc{};
  wc.lpfnWndProc = &DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"TravelBand";
  RegisterClassW(&wc);
  const HWND hHost = CreateWindowExW(0, L"TravelBand", L"", WS_CHILD | WS_VISIBLE, 0, 0, 360, 40, m_hParent, nullptr,
                                     nullptr, nullptr);
  const HWND hBar = CreateWindowExW(0, TOOLBARCLASSNAMEW, L"",
                                    WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | CCS_NOPARENTALIGN | CCS_NORESIZE,
                                    0, 0, 360, 40, hHost, nullptr, nullptr, nullptr);
  auto* pBar = dynamic_cast<CKTPSkinObjectToolBar*>(m_manager.Lookup(hBar));
  ASSERT_NE(pBar, nullptr);
  TBBUTTON button = Button(100, TBSTATE_ENABLED | TBSTATE_CHECKED, BTNS_CHECK);
  SendMessageW(hBar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  SendMessageW(hBar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
  // -1 means that the question has not been asked yet. The first paint looks at the hosts, finds
  // this one and keeps the answer, which is 1 afterwards. From that first paint on the skin's
  // checked state, 5, must not appear.
  EXPECT_EQ(pBar->m_nNativeHost, -1);
  const RECT rc = ItemRect(hBar, 0);
  EXPECT_NE(PaintedAt(hBar, {rc.left + 2, rc.top + 2}), Coded("TOOLBAR", 1, 5));
  EXPECT_EQ(pBar->m_nNativeHost, 1);
  DestroyWindow(hHost);
}

// A 16 x 16 image list of one image in a single colour.
HIMAGELIST SolidImageList(COLORREF clr) {
  HIMAGELIST hList = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 0);
  HDC hScreen = GetDC(nullptr);
  HBITMAP hBitmap = CreateCompatibleBitmap(hScreen, 16, 16);
  HDC hDC = CreateCompatibleDC(hScreen);
  HGDIOBJ hOld = SelectObject(hDC, hBitmap);
  const RECT rc{0, 0, 16, 16};
  HBRUSH hBrush = CreateSolidBrush(clr);
  FillRect(hDC, &rc, hBrush);
  DeleteObject(hBrush);
  // The bitmap has to be out of the DC before the image list reads it. The list makes its own
  // copy, so the bitmap is deleted below; the list itself belongs to the caller, who has to
  // destroy it.
  SelectObject(hDC, hOld);
  DeleteDC(hDC);
  ReleaseDC(nullptr, hScreen);
  // The colour named here becomes transparent. The images in use have none of it, so they are
  // solid over their 16 x 16 pixels.
  ImageList_AddMasked(hList, hBitmap, RGB(255, 0, 255));
  DeleteObject(hBitmap);
  return hList;
}

TEST_F(SkinnedToolBar, ImagesComeFromTheListTheButtonsStateCallsFor) {
  const COLORREF clrNormal = RGB(200, 30, 30);
  const COLORREF clrHot = RGB(30, 30, 200);
  HIMAGELIST hNormal = SolidImageList(clrNormal);
  HIMAGELIST hHot = SolidImageList(clrHot);
  const BYTE on = TBSTATE_ENABLED;
  // The same image index three times, with a normal, a hot and a disabled button. Any difference
  // between them must come from the list the state selects.
  const HWND hBar = CreateToolBar(0, 0, {Button(100, on, BTNS_BUTTON, 0), Button(101, on, BTNS_BUTTON, 0),
                                         Button(102, 0, BTNS_BUTTON, 0)});
  SendMessageW(hBar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(hNormal));
  SendMessageW(hBar, TB_SETHOTIMAGELIST, 0, reinterpret_cast<LPARAM>(hHot));
  // Has the toolbar work out its button size anew after the image lists are set. The rectangles
  // asked for later depend on it.
  SendMessageW(hBar, TB_AUTOSIZE, 0, 0);
  SendMessageW(hBar, TB_SETHOTITEM, 1, 0);
  RECT rcClient;
  GetClientRect(hBar, &rcClient);
  skintest::Canvas canvas(rcClient.right, rcClient.bottom);
  Paint(hBar, canvas);
  auto count = [&](int nIndex, COLORREF clr) {
    const RECT rc = ItemRect(hBar, nIndex);
    int n = 0;
    for (int x = rc.left; x < rc.right; ++x)
      for (int y = rc.top; y < rc.bottom; ++y) n += canvas.At(x, y) == clr;
    return n;
  };
  // The image fills its 16 x 16 square, centred in the button.
  EXPECT_EQ(count(0, clrNormal), 256);
  // 16 x 16 is 256 pixels. The hot button has to show them all in the hot list's colour and none
  // in the normal one, so the image is neither cut off nor drawn twice.
  EXPECT_EQ(count(1, clrHot), 256);
  EXPECT_EQ(count(1, clrNormal), 0);
  // A disabled button without a disabled list is embossed in the skin's
  // shadow colour (with old common controls, or a list without alpha).
  EXPECT_EQ(count(2, clrNormal), 0);
  // An embossed image need not cover the full square, so the count is a lower limit below 256.
  EXPECT_GT(count(2, m_manager.GetMetrics()->GetColor(COLOR_BTNSHADOW)), 200);
  // The toolbar goes before the image lists it uses, as it does not own them.
  DestroyWindow(hBar);
  ImageList_Destroy(hNormal);
  ImageList_Destroy(hHot);
}

TEST_F(SkinnedToolBar, AButtonTextOfAnyLengthIsReadWhole) {
  // The control copies a button's whole text whatever buffer it is given.
  const std::wstring strLong(600, L'W');
  const HWND hBar = CreateToolBar(TBSTYLE_LIST, 0, {});
  // The message takes a row of texts, closed by an extra null. The one added here and the one
  // c_str provides make the two that are needed. The result is the text's index, which the button
  // refers to in place of a pointer.
  const INT_PTR nString = SendMessageW(hBar, TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>((strLong + L'\0').c_str()));
  TBBUTTON button = Button(100, TBSTATE_ENABLED, BTNS_BUTTON);
  button.iString = nString;
  SendMessageW(hBar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
  const RECT rc = ItemRect(hBar, 0);
  // A text of 600 characters has to be read without harm to the paint. The button is much wider
  // than the window, so its corner at the left is the place to look.
  EXPECT_EQ(PaintedAt(hBar, {rc.left + 1, rc.top + 1}), Coded("TOOLBAR", 1, 1));
}

TEST_F(SkinnedToolBar, ATransparentToolbarShowsItsParentsBackground) {
  g_spy.clrErase = RGB(12, 200, 90);
  const COLORREF clrFace = m_manager.GetMetrics()->GetColor(COLOR_BTNFACE);
  for (const DWORD dwStyle : {0ul, static_cast<unsigned long>(TBSTYLE_TRANSPARENT)}) {
    SCOPED_TRACE(dwStyle);
    const HWND hBar = Create(TOOLBARCLASSNAMEW, CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER | dwStyle, L"", 360, 40);
    SendMessageW(hBar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    const TBBUTTON button = Button(100, TBSTATE_ENABLED, BTNS_BUTTON);
    SendMessageW(hBar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
    const RECT rc = ItemRect(hBar, 0);
    // Right of the only button, and the button's own skinned part.
    EXPECT_EQ(PaintedAt(hBar, {300, 10}), dwStyle ? g_spy.clrErase : clrFace);
    EXPECT_EQ(PaintedAt(hBar, {rc.left + 2, rc.top + 2}), Coded("TOOLBAR", 1, 1));
    DestroyWindow(hBar);
  }
}

TEST_F(SkinnedToolBar, SeparatorsBetweenRowsLieAcross) {
  const BYTE on = TBSTATE_ENABLED | TBSTATE_WRAP;
  // The wrap state ends the row after each button. The separator then lies between two rows, not
  // between two neighbours.
  const HWND hBar = CreateToolBar(CCS_VERT | TBSTYLE_WRAPABLE, 0,
                                  {Button(100, on, BTNS_BUTTON), Button(0, on, BTNS_SEP, 8),
                                   Button(101, on, BTNS_BUTTON)});
  SetWindowPos(hBar, nullptr, 0, 0, 40, 120, SWP_NOMOVE | SWP_NOZORDER);
  const RECT rcSeparator = ItemRect(hBar, 1);
  // A precondition: the separator has to be wider than it is high, otherwise it would be an
  // ordinary one and a different part.
  ASSERT_GT(rcSeparator.right - rcSeparator.left, rcSeparator.bottom - rcSeparator.top);
  const CPoint pt = CRect(rcSeparator).CenterPoint();
  EXPECT_EQ(PaintedAt(hBar, pt), Coded("TOOLBAR", 6, 1));
}

TEST_F(SkinnedToolBar, TheShellFoldersAddressBandPaintsItselfWithoutSkinnedFrames) {
  // Dialog, worker window, rebar: the path of the address band's toolbar.
  WNDCLASSW wc{};
  wc.lpfnWndProc = &DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"WorkerW";
  RegisterClassW(&wc);
  // The skin recognises the place by its ancestors, so the entire chain is built: dialog, worker
  // window, rebar, toolbar. None of the windows is visible, since nothing is drawn; the object is
  // only asked.
  const HWND hDialog = CreateWindowExW(0, L"#32770", L"", WS_POPUP, 0, 0, 300, 100, nullptr, nullptr, nullptr, nullptr);
  const HWND hWorker = CreateWindowExW(0, L"WorkerW", L"", WS_CHILD, 0, 0, 300, 100, hDialog, nullptr, nullptr, nullptr);
  const HWND hRebar = CreateWindowExW(0, REBARCLASSNAMEW, L"", WS_CHILD, 0, 0, 300, 40, hWorker, nullptr, nullptr, nullptr);
  const HWND hBar = CreateWindowExW(0, TOOLBARCLASSNAMEW, L"", WS_CHILD | CCS_NOPARENTALIGN | CCS_NORESIZE, 0, 0, 300,
                                    30, hRebar, nullptr, nullptr, nullptr);
  auto* pBar = dynamic_cast<CKTPSkinObjectToolBar*>(m_manager.Lookup(hBar));
  ASSERT_NE(pBar, nullptr);
  CKTPWinThemeWrapper theme;
  // Whether the desktop is composed depends on the machine, so the expected answer is worked out
  // from it.
  const BOOL bComposition = theme.IsCompositionEnabled();
  const DWORD dwOptions = m_manager.GetApplyOptions();
  m_manager.SetApplyOptions(dwOptions | ktpSkinApplyFrame);
  EXPECT_TRUE(pBar->QueryDrawingEnabled());
  // The options belong to the manager and are put back at the end. With skinned frames the skin
  // draws this toolbar in any case; without them it does so only where there is no composition.
  m_manager.SetApplyOptions(dwOptions & ~static_cast<DWORD>(ktpSkinApplyFrame));
  EXPECT_EQ(pBar->QueryDrawingEnabled(), !bComposition);
  // Anywhere else the skin paints toolbars.
  const HWND hOther = Create(TOOLBARCLASSNAMEW, CCS_NOPARENTALIGN | CCS_NORESIZE, L"", 300, 30);
  EXPECT_TRUE(dynamic_cast<CKTPSkinObjectToolBar*>(m_manager.Lookup(hOther))->QueryDrawingEnabled());
  m_manager.SetApplyOptions(dwOptions);
  DestroyWindow(hDialog);
}

}  // namespace
