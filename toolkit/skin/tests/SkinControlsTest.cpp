// The control skin objects on real controls, drawn with the state-coded test
// skin: the messages that set a control's state, then one pixel of the
// control printed into a canvas names the part and state the skin drew.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "SkinStateCodedTable.h"
#include "toolkit/common/KTPWinThemeWrapper.h"
#include "toolkit/skin/KTPSkinManager.h"
#include "toolkit/skin/KTPSkinObjectButton.h"
#include "toolkit/skin/KTPSkinObjectComboBox.h"
#include "toolkit/skin/KTPSkinObjectEdit.h"
#include "toolkit/skin/KTPSkinObjectHeader.h"
#include "toolkit/skin/KTPSkinObjectListBox.h"
#include "toolkit/skin/KTPSkinObjectListView.h"
#include "toolkit/skin/KTPSkinObjectProgress.h"
#include "toolkit/skin/KTPSkinObjectScrollBar.h"
#include "toolkit/skin/KTPSkinObjectSpin.h"
#include "toolkit/skin/KTPSkinObjectTreeView.h"
#include "toolkit/skin/KTPSkinObjectTab.h"
#include "toolkit/skin/KTPSkinObjectToolBar.h"
#include "toolkit/skin/tests/SkinTestCanvas.h"
#include "toolkit/skin/tests/SkinTestFiles.h"

using skintest::TestSkinManager;

namespace {

const wchar_t kParentClass[] = L"KtpSkinControlsParent";

// The parent's answer to the colour messages, and the messages it saw.
struct ParentState {
  LRESULT lCtlColorAnswer = 0;
  std::vector<UINT> ctlColorMessages;
  std::vector<int> scrollCodes;
};
ParentState g_parent;

LRESULT CALLBACK ParentProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  if (nMessage >= WM_CTLCOLORMSGBOX && nMessage <= WM_CTLCOLORSTATIC) {
    g_parent.ctlColorMessages.push_back(nMessage);
    if (g_parent.lCtlColorAnswer) return g_parent.lCtlColorAnswer;
  }
  if (nMessage == WM_VSCROLL || nMessage == WM_HSCROLL) g_parent.scrollCodes.push_back(LOWORD(wParam));
  return DefWindowProcW(hWnd, nMessage, wParam, lParam);
}

void RegisterParentClass() {
  static bool bDone = false;
  if (bDone) return;
  bDone = true;
  WNDCLASSW wc{};
  wc.lpfnWndProc = &ParentProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kParentClass;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  RegisterClassW(&wc);
}

std::wstring SelfPath() {
  wchar_t sz[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, sz, MAX_PATH);
  return sz;
}

COLORREF Coded(const char* lpszClass, int nPart, int nState) {
  return static_cast<COLORREF>(SkinStateCodedColour(lpszClass, nPart, nState));
}

// Loads the state-coded skin from this program's resources; creates a shown
// parent for the controls.
class SkinnedControls : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterParentClass();
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&icc);
    g_parent = ParentState();
    ASSERT_TRUE(m_manager.LoadSkin(SelfPath().c_str(), kSkinStateCodedIni));
    m_hParent = CreateWindowExW(0, kParentClass, L"controls", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 420, 320,
                                nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(m_hParent, nullptr);
  }
  void TearDown() override {
    if (m_hParent) DestroyWindow(m_hParent);
    m_manager.LoadSkin(nullptr, nullptr);
    m_manager.RemoveAll(TRUE);
  }
  HWND Create(LPCWSTR lpszClass, DWORD dwStyle, LPCWSTR lpszText = L"", int cx = 120, int cy = 30) {
    return CreateWindowExW(0, lpszClass, lpszText, WS_CHILD | WS_VISIBLE | dwStyle, 10, 10, cx, cy, m_hParent,
                           nullptr, nullptr, nullptr);
  }
  // The control's client area as the skin object prints it.
  COLORREF PrintedAt(HWND hWnd, POINT pt) {
    RECT rc;
    GetClientRect(hWnd, &rc);
    skintest::Canvas canvas(rc.right, rc.bottom);
    SendMessageW(hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.DC()->m_hDC), PRF_CLIENT | PRF_ERASEBKGND);
    return canvas.At(pt.x, pt.y);
  }

  TestSkinManager m_manager;
  HWND m_hParent = nullptr;
};

// ---- buttons ---------------------------------------------------------------------------

enum ButtonAction { none = 0, check = 1, indeterminate = 2, push = 4, disable = 8, hot = 16 };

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
    if (c.nActions & hot) SendMessageW(hButton, WM_MOUSEMOVE, 0, MAKELPARAM(60, 15));
    EXPECT_EQ(PrintedAt(hButton, c.ptSample), Coded("BUTTON", c.nPart, c.nState));
    DestroyWindow(hButton);
  }
}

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
  skintest::Canvas canvas(rc.right, rc.bottom, RGB(9, 8, 7));
  SendMessageW(hButton, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.DC()->m_hDC), PRF_CLIENT);
  EXPECT_EQ(canvas.At(110, 3), RGB(9, 8, 7));
  EXPECT_EQ(canvas.At(6, 15), Coded("BUTTON", 3, 1));
  EXPECT_FALSE(g_parent.ctlColorMessages.empty());
  EXPECT_EQ(g_parent.ctlColorMessages.back(), static_cast<UINT>(WM_CTLCOLORBTN));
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
  const Step steps[] = {
      {"read-only", [](HWND) {}, WM_CTLCOLORSTATIC},
      {"writable again", [](HWND h) { SendMessageW(h, EM_SETREADONLY, FALSE, 0); }, WM_CTLCOLOREDIT},
      {"disabled", [](HWND h) { EnableWindow(h, FALSE); }, WM_CTLCOLORSTATIC},
      {"enabled", [](HWND h) { EnableWindow(h, TRUE); }, WM_CTLCOLOREDIT},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.lpszName);
    step.pfnApply(hEdit);
    g_parent.ctlColorMessages.clear();
    pEdit->GetClientBrush(canvas.DC());
    ASSERT_EQ(g_parent.ctlColorMessages.size(), 1u);
    EXPECT_EQ(g_parent.ctlColorMessages[0], step.nExpected);
  }
  // The parent's brush is the one the client is filled with.
  g_parent.lCtlColorAnswer = reinterpret_cast<LRESULT>(GetStockObject(BLACK_BRUSH));
  EXPECT_EQ(pEdit->GetClientBrush(canvas.DC()), GetStockObject(BLACK_BRUSH));
}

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
  EXPECT_EQ(static_cast<COLORREF>(SendMessageW(hTree, TVM_GETTEXTCOLOR, 0, 0)), static_cast<COLORREF>(-1));
  EXPECT_EQ(static_cast<COLORREF>(SendMessageW(hTree, TVM_GETBKCOLOR, 0, 0)), static_cast<COLORREF>(-1));

  // Loading the skin again tells the existing controls.
  ASSERT_TRUE(m_manager.LoadSkin(SelfPath().c_str(), kSkinStateCodedIni));
  EXPECT_EQ(static_cast<COLORREF>(SendMessageW(hList, LVM_GETTEXTCOLOR, 0, 0)), clrSkinText);
  EXPECT_EQ(static_cast<COLORREF>(SendMessageW(hTree, TVM_GETTEXTCOLOR, 0, 0)), clrSkinText);
}

// ---- progress bars -------------------------------------------------------------------

struct ProgressCase {
  const char* lpszName;
  DWORD dwStyle;
  int nPos;  // of 0..100
  POINT ptSample;  // in a 200 x 20 (vertical: 20 x 200) client area
  int nPart;
};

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

TEST_F(SkinnedControls, AnEmptyProgressRangeFillsNothing) {
  const HWND hBar = Create(PROGRESS_CLASSW, 0, L"", 200, 20);
  SendMessageW(hBar, PBM_SETRANGE32, 5, 5);
  EXPECT_EQ(PrintedAt(hBar, {2, 10}), Coded("PROGRESS", 1, 1));
}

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
  EXPECT_FALSE(KillTimer(hBar, CKTPSkinObjectProgress::kMarqueeTimer));
  SendMessageW(hBar, PBM_SETMARQUEE, TRUE, 40);
  EXPECT_TRUE(KillTimer(hBar, CKTPSkinObjectProgress::kMarqueeTimer));
}

TEST_F(SkinnedControls, ASkinnedProgressBarDropsItsStaticEdge) {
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

TEST_F(SkinnedControls, SpinArrowsFollowHotAndPressedStates) {
  const HWND hSpin = Create(UPDOWN_CLASSW, 0, L"", 20, 40);
  ASSERT_NE(dynamic_cast<CKTPSkinObjectSpin*>(m_manager.Lookup(hSpin)), nullptr);
  SendMessageW(hSpin, UDM_SETRANGE32, 0, 10);
  SendMessageW(hSpin, UDM_SETPOS32, 0, 5);
  auto up = [](int n) { return Coded("SPIN", 1, n); };
  auto down = [](int n) { return Coded("SPIN", 2, n); };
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
    EXPECT_EQ(PrintedAt(hCombo, {rc.right / 2, 0}), c.clrBorder);
    DestroyWindow(hCombo);
  }
}

TEST_F(SkinnedControls, CombosAskTheirParentAsStaticsWhenDisabledOrReadOnly) {
  const HWND hCombo = Create(L"ComboBox", CBS_DROPDOWN, L"", 150, 200);
  auto* pCombo = dynamic_cast<CKTPSkinObjectComboBox*>(m_manager.Lookup(hCombo));
  ASSERT_NE(pCombo, nullptr);
  EXPECT_EQ(pCombo->GetCtlColorMessage(), static_cast<UINT>(WM_CTLCOLOREDIT));
  const HWND hEdit = GetWindow(hCombo, GW_CHILD);
  ASSERT_NE(hEdit, nullptr);
  SendMessageW(hEdit, EM_SETREADONLY, TRUE, 0);
  EXPECT_EQ(pCombo->GetCtlColorMessage(), static_cast<UINT>(WM_CTLCOLORSTATIC));
  SendMessageW(hEdit, EM_SETREADONLY, FALSE, 0);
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
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 10, 50, 0};
    SetScrollInfo(m_hBar, SB_CTL, &si, TRUE);
    g_parent.scrollCodes.clear();
  }
  HWND m_hBar = nullptr;
};

TEST_F(SkinnedScrollBar, APressOnAnArrowScrollsUntilTheButtonComesUp) {
  PostMessageW(m_hBar, WM_LBUTTONUP, 0, MAKELPARAM(10, 195));
  SendMessageW(m_hBar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 195));
  ASSERT_FALSE(g_parent.scrollCodes.empty());
  EXPECT_EQ(g_parent.scrollCodes.front(), SB_LINEDOWN);
  EXPECT_EQ(g_parent.scrollCodes.back(), SB_ENDSCROLL);
  EXPECT_NE(GetCapture(), m_hBar);
}

TEST_F(SkinnedScrollBar, APressEndsOnQuitAndLeavesTheQuitForTheApplication) {
  PostQuitMessage(3);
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
    static LRESULT CALLBACK Proc(HWND h, UINT n, WPARAM w, LPARAM l) {
      if (n == WM_USER + 1) SetCapture(h);
      return ParentProc(h, n, w, l);
    }
  };
  SetWindowLongPtrW(m_hParent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Taker::Proc));
  SendMessageW(m_hBar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 195));
  EXPECT_EQ(GetCapture(), m_hParent);
  ReleaseCapture();
}

TEST_F(SkinnedScrollBar, SetPosRepaintsOnlyWhenAsked) {
  // The control never repaints itself; the skin draws at once when asked.
  ValidateRect(m_hBar, nullptr);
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
  DWORD_PTR nItemSpec = 0;            // the button the item answers below are for
  LRESULT lItemAnswer = CDRF_DODEFAULT;
  UINT nItemStateAdd = 0;             // state bits the parent adds to that button
  COLORREF clrErase = CLR_INVALID;    // the parent's own background, when set
};
OwnerSpy g_spy;
const COLORREF kOwnerInk = RGB(250, 10, 240);

LRESULT CALLBACK SpyParentProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  if (nMessage == WM_DRAWITEM) {
    auto* pDis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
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
    SetWindowLongPtrW(m_hParent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SpyParentProc));
  }
  // The whole client area as a paint with a given DC draws it.
  void Paint(HWND hWnd, skintest::Canvas& canvas) {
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
    int nPart;  // TAB part, or -1 for the BUTTON class's push button
    int nState;
  } tabs[3];
};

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
    auto moveTo = [&](int i) {
      const CPoint pt = CRect(TabRect(hTab, i)).CenterPoint();
      SendMessageW(hTab, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
    };
    if (c.nActions & tabHotFirst) moveTo(0);
    if (c.nActions & tabHotSelected) moveTo(c.nSelected);
    if (c.nActions & tabHotLast) moveTo(2);
    if (c.nActions & tabDisable) EnableWindow(hTab, FALSE);
    if (c.nActions & tabFocus) {
      SendMessageW(hTab, WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
      SetFocus(hTab);
      ASSERT_EQ(GetFocus(), hTab);
    }
    RECT rcClient;
    GetClientRect(hTab, &rcClient);
    skintest::Canvas canvas(rcClient.right, rcClient.bottom);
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
  const HWND hBar = CreateToolBar(0, TBSTYLE_EX_DRAWDDARROWS,
                                  {Button(100, on, BTNS_BUTTON), Button(101, on | TBSTATE_CHECKED, BTNS_CHECK),
                                   Button(102, 0, BTNS_BUTTON), Button(103, on | TBSTATE_PRESSED, BTNS_BUTTON),
                                   Button(0, on, BTNS_SEP, 8), Button(105, on, BTNS_DROPDOWN),
                                   Button(106, on, BTNS_WHOLEDROPDOWN), Button(107, on, BTNS_BUTTON)});
  ASSERT_NE(dynamic_cast<CKTPSkinObjectToolBar*>(m_manager.Lookup(hBar)), nullptr);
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
  EXPECT_EQ(canvas.At(rcSplit.right - cxArrow - 1, rcSplit.top + 2), Coded("TOOLBAR", 3, 1));
  EXPECT_EQ(canvas.At(rcSplit.right - cxArrow, rcSplit.top + 2), Coded("TOOLBAR", 4, 1));
  // The whole drop-down button has its arrow drawn over the button.
  const RECT rcWhole = ItemRect(hBar, 6);
  bool bArrow = false;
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
  EXPECT_EQ(toolRect(102).left, toolRect(100).right);
  // The hidden button's tool is left where it was put.
  EXPECT_TRUE(toolRect(101).EqualRect(&rcAway));
}

TEST_F(SkinnedToolBar, ToolbarsOfShellHostsPaintThemselvesFromTheFirstPaintOn) {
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
  SelectObject(hDC, hOld);
  DeleteDC(hDC);
  ReleaseDC(nullptr, hScreen);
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
  const HWND hBar = CreateToolBar(0, 0, {Button(100, on, BTNS_BUTTON, 0), Button(101, on, BTNS_BUTTON, 0),
                                         Button(102, 0, BTNS_BUTTON, 0)});
  SendMessageW(hBar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(hNormal));
  SendMessageW(hBar, TB_SETHOTIMAGELIST, 0, reinterpret_cast<LPARAM>(hHot));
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
  EXPECT_EQ(count(1, clrHot), 256);
  EXPECT_EQ(count(1, clrNormal), 0);
  // A disabled button without a disabled list is embossed in the skin's
  // shadow colour (with old common controls, or a list without alpha).
  EXPECT_EQ(count(2, clrNormal), 0);
  EXPECT_GT(count(2, m_manager.GetMetrics()->GetColor(COLOR_BTNSHADOW)), 200);
  DestroyWindow(hBar);
  ImageList_Destroy(hNormal);
  ImageList_Destroy(hHot);
}

TEST_F(SkinnedToolBar, AButtonTextOfAnyLengthIsReadWhole) {
  // The control copies a button's whole text whatever buffer it is given.
  const std::wstring strLong(600, L'W');
  const HWND hBar = CreateToolBar(TBSTYLE_LIST, 0, {});
  const INT_PTR nString = SendMessageW(hBar, TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>((strLong + L'\0').c_str()));
  TBBUTTON button = Button(100, TBSTATE_ENABLED, BTNS_BUTTON);
  button.iString = nString;
  SendMessageW(hBar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
  const RECT rc = ItemRect(hBar, 0);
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
  const HWND hBar = CreateToolBar(CCS_VERT | TBSTYLE_WRAPABLE, 0,
                                  {Button(100, on, BTNS_BUTTON), Button(0, on, BTNS_SEP, 8),
                                   Button(101, on, BTNS_BUTTON)});
  SetWindowPos(hBar, nullptr, 0, 0, 40, 120, SWP_NOMOVE | SWP_NOZORDER);
  const RECT rcSeparator = ItemRect(hBar, 1);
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
  const HWND hDialog = CreateWindowExW(0, L"#32770", L"", WS_POPUP, 0, 0, 300, 100, nullptr, nullptr, nullptr, nullptr);
  const HWND hWorker = CreateWindowExW(0, L"WorkerW", L"", WS_CHILD, 0, 0, 300, 100, hDialog, nullptr, nullptr, nullptr);
  const HWND hRebar = CreateWindowExW(0, REBARCLASSNAMEW, L"", WS_CHILD, 0, 0, 300, 40, hWorker, nullptr, nullptr, nullptr);
  const HWND hBar = CreateWindowExW(0, TOOLBARCLASSNAMEW, L"", WS_CHILD | CCS_NOPARENTALIGN | CCS_NORESIZE, 0, 0, 300,
                                    30, hRebar, nullptr, nullptr, nullptr);
  auto* pBar = dynamic_cast<CKTPSkinObjectToolBar*>(m_manager.Lookup(hBar));
  ASSERT_NE(pBar, nullptr);
  CKTPWinThemeWrapper theme;
  const BOOL bComposition = theme.IsCompositionEnabled();
  const DWORD dwOptions = m_manager.GetApplyOptions();
  m_manager.SetApplyOptions(dwOptions | ktpSkinApplyFrame);
  EXPECT_TRUE(pBar->QueryDrawingEnabled());
  m_manager.SetApplyOptions(dwOptions & ~static_cast<DWORD>(ktpSkinApplyFrame));
  EXPECT_EQ(pBar->QueryDrawingEnabled(), !bComposition);
  // Anywhere else the skin paints toolbars.
  const HWND hOther = Create(TOOLBARCLASSNAMEW, CCS_NOPARENTALIGN | CCS_NORESIZE, L"", 300, 30);
  EXPECT_TRUE(dynamic_cast<CKTPSkinObjectToolBar*>(m_manager.Lookup(hOther))->QueryDrawingEnabled());
  m_manager.SetApplyOptions(dwOptions);
  DestroyWindow(hDialog);
}

}  // namespace
