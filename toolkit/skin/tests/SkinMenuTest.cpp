// Skinned popup menus on shown windows: the notifications of a context menu
// driven by keys another thread posted, mnemonics, a menu of separators only,
// a menu taller than the screen, and the items drawn from a state-coded
// skin, checked by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPMultiMonitor.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/redirect/KTPSkinManagerApiHook.h"
#include "toolkit/skin/menus/KTPSkinPopupMenu.h"
#include "toolkit/skin/menus/KTPSkinPopupMenuState.h"
#include "toolkit/skin/tests/SkinTestCanvas.h"
#include "toolkit/skin/tests/SkinTestFiles.h"

using skintest::Pump;

namespace {

const wchar_t kOwnerClass[] = L"KtpSkinMenuOwner";

struct Note {
  UINT nMessage;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const Note& o) const { return nMessage == o.nMessage && wParam == o.wParam && lParam == o.lParam; }
};
std::vector<Note> g_notes;
bool g_bMarkSkinnedMenu = false;
// Escape presses that reached an owner's own procedure.
int g_nOwnerEscapes = 0;

bool IsMenuNote(UINT nMessage) {
  switch (nMessage) {
    case WM_ENTERMENULOOP:
    case WM_EXITMENULOOP:
    case WM_INITMENU:
    case WM_INITMENUPOPUP:
    case WM_UNINITMENUPOPUP:
    case WM_MENUSELECT:
    case WM_COMMAND:
    case WM_MENUCOMMAND:
    case WM_MENUCHAR:
    case WM_LBUTTONDOWN:
      return true;
    default:
      return false;
  }
}

LRESULT CALLBACK OwnerProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  if (IsMenuNote(nMessage)) g_notes.push_back({nMessage, wParam, lParam});
  if (nMessage == WM_KEYDOWN && wParam == VK_ESCAPE) ++g_nOwnerEscapes;
  // The test's way to take the mouse capture from a running menu.
  if (nMessage == WM_APP) ReleaseCapture();
  // Whether the menu that opens is the skin's window.
  if (g_bMarkSkinnedMenu && nMessage == WM_INITMENUPOPUP && FindWindowW(L"KTPSkinManagerMenu", nullptr)) g_notes.push_back({WM_APP, 0, 0});
  return DefWindowProcW(hWnd, nMessage, wParam, lParam);
}

// What is drawn in a rectangle over the colour at its top-left corner: the
// pixels that differ, those exactly in the ink's colour, and where the ink's
// centre of weight lies from the rectangle's centre (arrows are heavier
// towards their base).
struct Ink {
  int nPixels = 0;
  int nExact = 0;
  double dx = 0, dy = 0;
};

Ink InkIn(const skintest::Canvas& canvas, const CRect& rc, COLORREF clrInk) {
  auto lum = [](COLORREF c) { return 0.3 * GetRValue(c) + 0.59 * GetGValue(c) + 0.11 * GetBValue(c); };
  const COLORREF clrBack = canvas.At(rc.left, rc.top);
  const double range = std::max(1.0, std::abs(lum(clrInk) - lum(clrBack)));
  Ink ink;
  double sumW = 0, sumX = 0, sumY = 0;
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x) {
      const COLORREF c = canvas.At(x, y);
      if (c == clrBack) continue;
      ++ink.nPixels;
      if (c == clrInk) ++ink.nExact;
      const double w = std::abs(lum(c) - lum(clrBack)) / range;
      sumW += w;
      sumX += w * x;
      sumY += w * y;
    }
  if (sumW > 0) {
    ink.dx = sumX / sumW - (rc.left + rc.right - 1) / 2.0;
    ink.dy = sumY / sumW - (rc.top + rc.bottom - 1) / 2.0;
  }
  return ink;
}

// The 16 x 16 square a scroll arrow is drawn in.
CRect ArrowSquare(const CKTPPopupScrollArrow& arrow) {
  CRect rc(arrow.m_rc.CenterPoint(), CSize(0, 0));
  rc.InflateRect(KTPDpiHelper()->ScaleX(8), KTPDpiHelper()->ScaleY(8));
  return rc;
}

class SkinMenus : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &OwnerProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kOwnerClass;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClassW(&wc);
    // The cursor far from every menu: no mouse move selects an item.
    SetCursorPos(1270, 1010);
    m_hOwner = CreateWindowExW(0, kOwnerClass, L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 200, 150, nullptr,
                               nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, m_hOwner);
    Pump();
    g_notes.clear();
  }
  void TearDown() override {
    DestroyWindow(m_hOwner);
    for (HMENU hMenu : m_menus) DestroyMenu(hMenu);
    Pump();
  }
  HMENU Menu(const std::vector<std::pair<UINT, std::wstring>>& items) {
    HMENU hMenu = CreatePopupMenu();
    for (const auto& [id, text] : items) {
      if (text.empty())
        AppendMenuW(hMenu, MF_SEPARATOR, 0, nullptr);
      else
        AppendMenuW(hMenu, MF_STRING, id, text.c_str());
    }
    m_menus.push_back(hMenu);
    return hMenu;
  }
  // Keys posted to the owner by another thread before the menu starts: the
  // menu's loop takes them from the queue in order.
  void PostKeys(const std::vector<std::pair<UINT, WPARAM>>& keys) {
    const HWND hOwner = m_hOwner;
    std::thread poster([hOwner, keys] {
      for (const auto& [message, key] : keys) PostMessageW(hOwner, message, key, 1);
    });
    poster.join();
  }
  std::vector<Note> MenuNotes() const { return g_notes; }
  // A popup of hMenu created, measured and sized as tracking does.
  CKTPSkinPopupMenu* Popup(CKTPSkinPopupMenuState& state, HMENU hMenu, CSize& size) {
    CKTPSkinPopupMenu* pPopup = new CKTPSkinPopupMenu;
    pPopup->AttachState(&state);
    EXPECT_TRUE(pPopup->Create(m_hOwner));
    pPopup->AttachMenu(hMenu, m_hOwner, FALSE);
    size = pPopup->CalcSize();
    SetWindowPos(pPopup->m_hWnd, HWND_TOPMOST, 300, 0, size.cx, size.cy, SWP_NOACTIVATE);
    return pPopup;
  }
  static void Discard(CKTPSkinPopupMenu* pPopup) {
    pPopup->DetachState();
    pPopup->DestroyWindow();
    pPopup->InternalRelease();
  }

  HWND m_hOwner = nullptr;
  std::vector<HMENU> m_menus;
};

// The notifications of a context menu chosen by keys, for each way of
// asking for the command.
TEST_F(SkinMenus, KeyDrivenContextMenuNotifiesInTheSystemsOrder) {
  struct Case {
    const char* name;
    UINT nFlags;
    BOOL bByPosition;
  } cases[] = {
      {"posted command", 0, FALSE},
      {"returned command", TPM_RETURNCMD, FALSE},
      {"no notifications", TPM_NONOTIFY, FALSE},
      {"notify by position", 0, TRUE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_notes.clear();
    HMENU hMenu = Menu({{101, L"&One"}, {0, L""}, {102, L"&Two"}, {103, L"T&hree"}});
    if (c.bByPosition) {
      MENUINFO mi{sizeof(mi), MIM_STYLE};
      mi.dwStyle = MNS_NOTIFYBYPOS;
      SetMenuInfo(hMenu, &mi);
    }
    PostKeys({{WM_KEYDOWN, VK_DOWN}, {WM_KEYDOWN, VK_DOWN}, {WM_KEYDOWN, VK_RETURN}});
    const int nResult = CKTPSkinPopupMenu::TrackPopupMenu(hMenu, c.nFlags, 400, 300, m_hOwner, nullptr);
    const std::vector<Note> during = MenuNotes();
    Pump();
    const std::vector<Note> all = MenuNotes();
    const LPARAM lMenu = reinterpret_cast<LPARAM>(hMenu);
    const WPARAM wMenu = reinterpret_cast<WPARAM>(hMenu);
    const bool bNotify = !(c.nFlags & TPM_NONOTIFY);
    std::vector<Note> expected;
    if (bNotify) {
      expected.push_back({WM_ENTERMENULOOP, 0, 0});
      expected.push_back({WM_INITMENU, wMenu, 0});
      expected.push_back({WM_INITMENUPOPUP, wMenu, 0});
    }
    // Down selects item 0, the next Down skips the separator.
    expected.push_back({WM_MENUSELECT, MAKEWPARAM(101, 0), lMenu});
    expected.push_back({WM_MENUSELECT, MAKEWPARAM(102, 0), lMenu});
    expected.push_back({WM_MENUSELECT, 0, lMenu});
    expected.push_back({WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0});
    if (bNotify) {
      expected.push_back({WM_EXITMENULOOP, 0, 0});
      expected.push_back({WM_UNINITMENUPOPUP, wMenu, 0});
    }
    EXPECT_EQ(expected.size(), during.size());
    for (size_t i = 0; i < expected.size() && i < during.size(); ++i) {
      EXPECT_EQ(expected[i].nMessage, during[i].nMessage) << "at " << i;
      EXPECT_EQ(expected[i].wParam, during[i].wParam) << "at " << i;
      EXPECT_EQ(expected[i].lParam, during[i].lParam) << "at " << i;
    }
    // The command comes after the loop, posted.
    std::vector<Note> after(all.begin() + static_cast<ptrdiff_t>(during.size()), all.end());
    if (c.nFlags & TPM_RETURNCMD) {
      EXPECT_EQ(102, nResult);
      EXPECT_TRUE(after.empty());
    } else {
      EXPECT_EQ(1, nResult);
      ASSERT_EQ(1u, after.size());
      if (c.bByPosition)
        EXPECT_EQ((Note{WM_MENUCOMMAND, 2, lMenu}), after[0]);
      else
        EXPECT_EQ((Note{WM_COMMAND, 102, 0}), after[0]);
    }
  }
}

// A mnemonic shared by two enabled items moves between them; a unique one
// executes at once. A letter no item has, and Up and Down, in a menu of
// separators only select nothing and return.
TEST_F(SkinMenus, MnemonicsAndMenusWithoutSelectableItems) {
  HMENU hMenu = Menu({{1, L"&Alpha"}, {2, L"&Beta"}, {0, L""}, {3, L"&Bold"}, {4, L"Gamma"}});
  PostKeys({{WM_CHAR, 'b'}, {WM_CHAR, 'B'}, {WM_CHAR, 'a'}});
  EXPECT_EQ(1, CKTPSkinPopupMenu::TrackPopupMenu(hMenu, TPM_RETURNCMD | TPM_NONOTIFY, 400, 300, m_hOwner, nullptr));
  std::vector<WORD> selected;
  for (const Note& n : MenuNotes())
    if (n.nMessage == WM_MENUSELECT && n.lParam) selected.push_back(LOWORD(n.wParam));
  EXPECT_EQ((std::vector<WORD>{2, 3, 1, 0}), selected);

  // An item without '&' answers to its first letter.
  PostKeys({{WM_CHAR, 'g'}});
  EXPECT_EQ(4, CKTPSkinPopupMenu::TrackPopupMenu(hMenu, TPM_RETURNCMD, 400, 300, m_hOwner, nullptr));

  HMENU hSeparators = Menu({{0, L""}, {0, L""}, {0, L""}});
  PostKeys({{WM_KEYDOWN, VK_DOWN}, {WM_KEYDOWN, VK_UP}, {WM_CHAR, 'x'}, {WM_KEYDOWN, VK_ESCAPE}});
  g_notes.clear();
  EXPECT_EQ(0, CKTPSkinPopupMenu::TrackPopupMenu(hSeparators, TPM_RETURNCMD, 400, 300, m_hOwner, nullptr));
  int nMenuChars = 0, nSelections = 0;
  for (const Note& n : MenuNotes()) {
    if (n.nMessage == WM_MENUCHAR) ++nMenuChars;
    if (n.nMessage == WM_MENUSELECT && n.wParam != 0 && n.lParam != 0) ++nSelections;
  }
  EXPECT_EQ(1, nMenuChars);  // the owner is asked about the unknown letter
  EXPECT_EQ(0, nSelections);
}

// Escape ends a context menu; no items or no owner: nothing at all.
TEST_F(SkinMenus, EscapeCancelsAndBadInputFailsQuietly) {
  HMENU hMenu = Menu({{7, L"&Seven"}});
  PostKeys({{WM_KEYDOWN, VK_DOWN}, {WM_KEYDOWN, VK_ESCAPE}});
  EXPECT_EQ(0, CKTPSkinPopupMenu::TrackPopupMenu(hMenu, TPM_RETURNCMD, 400, 300, m_hOwner, nullptr));
  g_notes.clear();
  HMENU hEmpty = Menu({});
  EXPECT_EQ(0, CKTPSkinPopupMenu::TrackPopupMenu(hEmpty, 0, 400, 300, m_hOwner, nullptr));
  EXPECT_EQ(0, CKTPSkinPopupMenu::TrackPopupMenu(hMenu, 0, 400, 300, nullptr, nullptr));
  EXPECT_EQ(0, CKTPSkinPopupMenu::TrackPopupMenu(nullptr, 0, 400, 300, m_hOwner, nullptr));
  Pump();
  EXPECT_TRUE(MenuNotes().empty());
}

// Right opens the selected item's submenu and selects its first item; Escape
// closes only the submenu; a command of the submenu ends the whole menu.
TEST_F(SkinMenus, SubmenusOpenByKeysAndEscapeClosesOnlyTheSubmenu) {
  HMENU hSub = Menu({{21, L"&First"}, {22, L"&Second"}});
  HMENU hMenu = Menu({{11, L"&Eleven"}});
  InsertMenuW(hMenu, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(hSub), L"&More");
  m_menus.erase(m_menus.begin());  // destroyed with its parent
  PostKeys({{WM_KEYDOWN, VK_DOWN}, {WM_KEYDOWN, VK_RIGHT}, {WM_KEYDOWN, VK_ESCAPE}, {WM_KEYDOWN, VK_RIGHT},
            {WM_KEYDOWN, VK_DOWN}, {WM_KEYDOWN, VK_RETURN}});
  EXPECT_EQ(22, CKTPSkinPopupMenu::TrackPopupMenu(hMenu, TPM_RETURNCMD, 400, 300, m_hOwner, nullptr));
  std::vector<Note> popups;
  for (const Note& n : MenuNotes())
    if (n.nMessage == WM_INITMENUPOPUP || n.nMessage == WM_UNINITMENUPOPUP) popups.push_back(n);
  const WPARAM wSub = reinterpret_cast<WPARAM>(hSub), wMenu = reinterpret_cast<WPARAM>(hMenu);
  const std::vector<Note> expected = {{WM_INITMENUPOPUP, wMenu, 0},
                                      {WM_INITMENUPOPUP, wSub, 0},
                                      {WM_UNINITMENUPOPUP, wSub, 0},
                                      {WM_INITMENUPOPUP, wSub, 0},
                                      {WM_UNINITMENUPOPUP, wSub, 0},
                                      {WM_UNINITMENUPOPUP, wMenu, 0}};
  EXPECT_EQ(expected, popups);
}

// A submenu opened by its mnemonic alone (a character with no key press
// before it) selects its first item, so Return chooses that item.
TEST_F(SkinMenus, MnemonicOpensSubmenuWithItsFirstItemSelected) {
  HMENU hSub = Menu({{21, L"&First"}, {22, L"&Second"}});
  HMENU hMenu = Menu({{11, L"&Eleven"}});
  AppendMenuW(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hSub), L"&More");
  m_menus.erase(m_menus.begin());  // destroyed with its parent
  // The Escapes end the menu should Return find nothing selected.
  PostKeys({{WM_CHAR, 'm'}, {WM_KEYDOWN, VK_RETURN}, {WM_KEYDOWN, VK_ESCAPE}, {WM_KEYDOWN, VK_ESCAPE}});
  EXPECT_EQ(21, CKTPSkinPopupMenu::TrackPopupMenu(hMenu, TPM_RETURNCMD, 400, 300, m_hOwner, nullptr));
  Pump();
  // The selection in the submenu is reported as made from the keyboard.
  const std::vector<Note> notes = MenuNotes();
  const auto first = std::find_if(notes.begin(), notes.end(), [&](const Note& n) {
    return n.nMessage == WM_MENUSELECT && n.lParam == reinterpret_cast<LPARAM>(hSub);
  });
  ASSERT_NE(notes.end(), first);
  EXPECT_EQ(21, LOWORD(first->wParam));
  EXPECT_EQ(0, HIWORD(first->wParam) & MF_MOUSESELECT);
}

// A click on an item chooses it; a press outside the menu cancels it and
// still reaches the window under it afterwards.
TEST_F(SkinMenus, ClicksChooseOrCancel) {
  HMENU hMenu = Menu({{41, L"&Forty-one"}, {42, L"&Forty-two"}});
  SetCursorPos(420, 310);  // over the first item of a menu at (400, 300)
  PostKeys({{WM_MOUSEMOVE, 0}, {WM_LBUTTONDOWN, MK_LBUTTON}, {WM_LBUTTONUP, 0}});
  EXPECT_EQ(41, CKTPSkinPopupMenu::TrackPopupMenu(hMenu, TPM_RETURNCMD, 400, 300, m_hOwner, nullptr));

  SetCursorPos(100, 100);  // over the owner
  PostKeys({{WM_KEYDOWN, VK_DOWN}, {WM_LBUTTONDOWN, MK_LBUTTON}, {WM_KEYDOWN, VK_RETURN}});
  g_notes.clear();
  EXPECT_EQ(0, CKTPSkinPopupMenu::TrackPopupMenu(hMenu, TPM_RETURNCMD, 400, 300, m_hOwner, nullptr));
  Pump();
  const std::vector<Note> notes = MenuNotes();
  const auto press = std::find_if(notes.begin(), notes.end(), [](const Note& n) { return n.nMessage == WM_LBUTTONDOWN; });
  const auto exit = std::find_if(notes.begin(), notes.end(), [](const Note& n) { return n.nMessage == WM_EXITMENULOOP; });
  ASSERT_NE(notes.end(), press);
  EXPECT_LT(exit, press);
  SetCursorPos(1270, 1010);
}

// A press outside the menu, which the system gave to the owner holding the
// capture in the owner's coordinates, reaches the window under the cursor
// once the menu is gone: as that window's own client or non-client press,
// at its own coordinates; the owner does not get it.
std::vector<Note> g_neighbourPresses;

LRESULT CALLBACK NeighbourProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  switch (nMessage) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
      g_neighbourPresses.push_back({nMessage, wParam, lParam});
      return 0;  // no move loop for a press on the caption
    default:
      return DefWindowProcW(hWnd, nMessage, wParam, lParam);
  }
}

TEST_F(SkinMenus, APressOutsideTheOwnerReachesTheWindowUnderTheCursorAtItsOwnPoint) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = &NeighbourProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"KtpSkinMenuNeighbour";
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  RegisterClassW(&wc);
  // Beside the owner (20, 20, 200 x 150), away from the menu at (400, 300).
  const HWND hNeighbour = CreateWindowExW(0, wc.lpszClassName, L"neighbour", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 240,
                                          20, 140, 150, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, hNeighbour);
  Pump();
  POINT ptClient{30, 40};
  POINT ptClientOnScreen = ptClient;
  ClientToScreen(hNeighbour, &ptClientOnScreen);
  RECT rcWindow;
  GetWindowRect(hNeighbour, &rcWindow);
  POINT ptCaption{(rcWindow.left + rcWindow.right) / 2, rcWindow.top + GetSystemMetrics(SM_CYFRAME) + 4};
  ASSERT_EQ(HTCAPTION, SendMessageW(hNeighbour, WM_NCHITTEST, 0, MAKELPARAM(ptCaption.x, ptCaption.y)));
  struct Case {
    const char* lpszName;
    UINT nPress;  // as the owner's queue holds it
    WPARAM wPress;
    POINT ptCursor;
    Note expected;
  };
  const Case cases[] = {
      {"left in the client area", WM_LBUTTONDOWN, MK_LBUTTON, ptClientOnScreen,
       {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptClient.x, ptClient.y)}},
      {"right on the caption", WM_RBUTTONDOWN, MK_RBUTTON, ptCaption,
       {WM_NCRBUTTONDOWN, HTCAPTION, MAKELPARAM(ptCaption.x, ptCaption.y)}},
      {"non-client left over the client area", WM_NCLBUTTONDOWN, HTCLIENT, ptClientOnScreen,
       {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptClient.x, ptClient.y)}},
  };
  HMENU hMenu = Menu({{41, L"&Forty-one"}, {42, L"&Forty-two"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lpszName);
    g_neighbourPresses.clear();
    SetCursorPos(c.ptCursor.x, c.ptCursor.y);
    Pump();
    PostKeys({{c.nPress, c.wPress}});
    g_notes.clear();
    EXPECT_EQ(0, CKTPSkinPopupMenu::TrackPopupMenu(hMenu, TPM_RETURNCMD, 400, 300, m_hOwner, nullptr));
    Pump();
    ASSERT_EQ(1u, g_neighbourPresses.size());
    EXPECT_EQ(c.expected, g_neighbourPresses.front());
    const std::vector<Note> notes = MenuNotes();
    EXPECT_TRUE(std::none_of(notes.begin(), notes.end(), [](const Note& n) { return n.nMessage == WM_LBUTTONDOWN; }));
  }
  SetCursorPos(1270, 1010);
  DestroyWindow(hNeighbour);
}

// Breaks lay a menu out in columns, each as wide as its widest item, the
// window exactly wide enough for all of them (also with the narrowest last)
// and never scrolling; a submenu that does not fit to the right of its item
// opens to the left.
TEST_F(SkinMenus, ColumnsAndSubmenuPlacement) {
  HMENU hMenu = Menu({{1, L"A rather long first item"}, {2, L"Two"}});
  AppendMenuW(hMenu, MF_STRING | MF_MENUBREAK, 3, L"Third, the middle column");
  AppendMenuW(hMenu, MF_STRING | MF_MENUBARBREAK, 4, L"4");
  CKTPSkinPopupMenuState state(m_hOwner);
  CKTPSkinPopupMenu* pPopup = new CKTPSkinPopupMenu;
  pPopup->AttachState(&state);
  ASSERT_TRUE(pPopup->Create(m_hOwner));
  pPopup->AttachMenu(hMenu, m_hOwner, FALSE);
  const CSize size = pPopup->CalcSize();
  EXPECT_EQ(3, pPopup->GetColumnCount());
  EXPECT_FALSE(pPopup->IsScrollable());
  auto rc = [&](int i) { return pPopup->GetItem(i)->m_rcItem; };
  EXPECT_EQ(rc(0).Width(), rc(1).Width());
  EXPECT_EQ(rc(0).top, rc(2).top);
  EXPECT_EQ(rc(2).top, rc(3).top);
  EXPECT_LT(rc(3).Width(), rc(2).Width());
  const int nGap = KTPDpiHelper()->ScaleX(4);
  EXPECT_EQ(rc(2).left, rc(0).right + nGap);
  EXPECT_EQ(rc(3).left, rc(2).right + nGap);
  EXPECT_EQ(pPopup->GetMarginLeft() + rc(0).Width() + rc(2).Width() + rc(3).Width() + 2 * nGap +
                pPopup->GetMarginRight(),
            size.cx);

  // A parent item at the right edge of the screen.
  CKTPSkinPopupMenu parentMenu;
  const CRect rcScreen = KTPMultiMonitor()->GetScreenArea(CPoint(0, 0));
  const CRect rcItem(rcScreen.right - 100, 200, rcScreen.right - 10, 220);
  CPoint pt;
  CKTPSkinPopupMenu child;
  state.CalcSubmenuPosition(&child, &parentMenu, rcItem, CSize(150, 80), pt);
  EXPECT_TRUE(child.IsDropLeft());
  EXPECT_LE(pt.x + 150, rcItem.left + KTPDpiHelper()->ScaleX(3));
  // Its own submenus prefer the left, even with room on the right.
  CKTPSkinPopupMenu grandChild;
  const CRect rcLeftItem(300, 200, 400, 220);
  state.CalcSubmenuPosition(&grandChild, &child, rcLeftItem, CSize(150, 80), pt);
  EXPECT_TRUE(grandChild.IsDropLeft());
  EXPECT_LT(pt.x, rcLeftItem.left);
  pPopup->DetachState();
  pPopup->DestroyWindow();
  pPopup->InternalRelease();
}

// Without a themed skin a menu taller than the screen draws its scroll
// arrows, pointing their ways, and its check marks with the toolkit's own
// glyphs, in the menu's text colour.
TEST_F(SkinMenus, ScrollingMenuDrawsItsArrowsAndCheckMarks) {
  std::vector<std::pair<UINT, std::wstring>> items;
  for (UINT i = 1; i <= 90; ++i) items.emplace_back(i, L"Item " + std::to_wstring(i));
  HMENU hMenu = Menu(items);
  CheckMenuItem(hMenu, 3, MF_CHECKED);
  CKTPSkinPopupMenuState state(m_hOwner);
  CSize size;
  CKTPSkinPopupMenu* pPopup = Popup(state, hMenu, size);
  ASSERT_FALSE(pPopup->IsThemedPopup());
  ASSERT_TRUE(pPopup->IsScrollable());
  const COLORREF clrText = GetSysColor(COLOR_MENUTEXT);

  skintest::Canvas canvas(size.cx, size.cy);
  pPopup->Draw(canvas.DC());
  const Ink down = InkIn(canvas, ArrowSquare(pPopup->GetScrollDownArrow()), clrText);
  EXPECT_GT(down.nExact, 0);
  EXPECT_LT(down.dy, -0.3);
  // The check column of the checked item and of its unchecked neighbour.
  auto checkSquare = [&](int i) {
    const CRect rc = pPopup->GetItem(i)->m_rcItem;
    return CRect(rc.left, rc.top, rc.left + rc.Height(), rc.bottom);
  };
  EXPECT_GT(InkIn(canvas, checkSquare(2), clrText).nExact, 0);
  EXPECT_EQ(0, InkIn(canvas, checkSquare(1), clrText).nPixels);

  pPopup->ScrollDown();
  canvas.Fill(RGB(1, 2, 3));
  pPopup->Draw(canvas.DC());
  const Ink up = InkIn(canvas, ArrowSquare(pPopup->GetScrollUpArrow()), clrText);
  EXPECT_GT(up.nExact, 0);
  EXPECT_GT(up.dy, 0.3);
  Discard(pPopup);
}

// The menu's loop is the class library's: losing the capture cancels the
// menu, and a quit request ends it and is posted again for the program.
TEST_F(SkinMenus, CaptureLossAndQuitEndTheMenu) {
  HMENU hMenu = Menu({{5, L"&Five"}});
  PostKeys({{WM_KEYDOWN, VK_DOWN}, {WM_APP, 0}, {WM_KEYDOWN, VK_RETURN}});
  EXPECT_EQ(0, CKTPSkinPopupMenu::TrackPopupMenu(hMenu, TPM_RETURNCMD, 400, 300, m_hOwner, nullptr));
  const std::vector<Note> notes = MenuNotes();
  ASSERT_GE(notes.size(), 2u);
  EXPECT_EQ(WM_EXITMENULOOP, notes[notes.size() - 2].nMessage);
  EXPECT_EQ(WM_UNINITMENUPOPUP, notes.back().nMessage);
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);  // the stale Return

  const DWORD nThread = GetCurrentThreadId();
  std::thread([nThread] { PostThreadMessageW(nThread, WM_QUIT, 3, 0); }).join();
  EXPECT_EQ(0, CKTPSkinPopupMenu::TrackPopupMenu(hMenu, TPM_RETURNCMD, 400, 300, m_hOwner, nullptr));
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(3u, msg.wParam);
}

// The program's own TrackPopupMenuEx reaches the skinned menu while a skin
// with skinned menus is loaded (the redirection is installed by the load).
TEST_F(SkinMenus, RedirectedTrackPopupMenuShowsTheSkinnedMenu) {
  ASSERT_FALSE(CKTPSkinManagerLegacyApiHook::IsInstalled());
  skintest::TempFolder folder;
  folder.WriteIni(L"skin\\menu.ini", L"[Menu.PopupBackground]\nBgType = BorderFill\nBorderSize = 1\n");
  {
    CKTPSkinManager manager;
    ASSERT_TRUE(manager.LoadSkin(folder.File(L"skin").c_str(), L"menu.ini"));
    ASSERT_TRUE(CKTPSkinManagerLegacyApiHook::IsInstalled());
    HMENU hMenu = Menu({{31, L"&Thirty-one"}, {32, L"T&hirty-two"}});
    PostKeys({{WM_KEYDOWN, VK_DOWN}, {WM_KEYDOWN, VK_DOWN}, {WM_KEYDOWN, VK_RETURN}});
    TPMPARAMS params{sizeof(params), {390, 290, 410, 310}};
    g_bMarkSkinnedMenu = true;
    EXPECT_EQ(32, TrackPopupMenuEx(hMenu, TPM_RETURNCMD, 400, 300, m_hOwner, &params));
    g_bMarkSkinnedMenu = false;
    const std::vector<Note> notes = MenuNotes();
    EXPECT_NE(notes.end(), std::find(notes.begin(), notes.end(), Note{WM_APP, 0, 0}));
    manager.LoadSkin(nullptr, nullptr);
  }
  EXPECT_FALSE(CKTPSkinManagerLegacyApiHook::IsInstalled());
}

// Keys typed ahead of a menu are each the menu's: nine keys pressed into a
// skinned frame just before the program opens its context menu with
// TrackPopupMenuEx (five Downs to the submenu's item, Right into the
// submenu, three Escapes) move it as they would one by one, however close
// together they came; the key left over when the menu has ended goes to the
// frame. The keyboard stamps the keys of one millisecond with one time, and
// here every key has the same.
TEST_F(SkinMenus, KeysTypedAheadOfAMenuOnASkinnedFrameAreEachTaken) {
  skintest::TempFolder folder;
  folder.WriteIni(L"skin\\menu.ini", L"[Menu.PopupBackground]\nBgType = BorderFill\nBorderSize = 1\n");
  CKTPSkinManager manager;
  ASSERT_TRUE(manager.LoadSkin(folder.File(L"skin").c_str(), L"menu.ini"));
  const HWND hFrame = CreateWindowExW(0, kOwnerClass, L"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 240, 20, 300, 200,
                                      nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, hFrame);
  EXPECT_NE(nullptr, manager.Lookup(hFrame)) << "the frame has no skin object";
  SetForegroundWindow(hFrame);
  SetFocus(hFrame);
  Pump();
  ASSERT_EQ(hFrame, GetFocus());

  HMENU hSub = Menu({{51, L"&Fifty-one"}, {52, L"F&ifty-two"}});
  HMENU hMenu = Menu({{1, L"&One"}, {2, L"&Two"}, {3, L"T&hree"}, {4, L"&Four"}});
  AppendMenuW(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hSub), L"&More");
  m_menus.erase(m_menus.begin());  // destroyed with its parent

  std::vector<INPUT> keys;
  const DWORD dwTime = GetTickCount();
  for (const WORD wKey : {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_ESCAPE, VK_ESCAPE, VK_ESCAPE}) {
    for (const DWORD dwUp : {0ul, static_cast<DWORD>(KEYEVENTF_KEYUP)}) {
      INPUT in{};
      in.type = INPUT_KEYBOARD;
      in.ki.wVk = wKey;
      in.ki.dwFlags = dwUp;
      in.ki.time = dwTime;
      keys.push_back(in);
    }
  }
  g_notes.clear();
  g_nOwnerEscapes = 0;
  ASSERT_EQ(keys.size(), SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT)));
  g_bMarkSkinnedMenu = true;
  EXPECT_EQ(0, TrackPopupMenuEx(hMenu, TPM_RETURNCMD, 400, 300, hFrame, nullptr));
  g_bMarkSkinnedMenu = false;
  Pump();

  std::vector<Note> popups;
  bool bSkinned = false;
  for (const Note& n : MenuNotes()) {
    if (n.nMessage == WM_INITMENUPOPUP || n.nMessage == WM_UNINITMENUPOPUP) popups.push_back(n);
    if (n.nMessage == WM_APP) bSkinned = true;
  }
  EXPECT_TRUE(bSkinned) << "the menu was not the skin's";
  const WPARAM wSub = reinterpret_cast<WPARAM>(hSub), wMenu = reinterpret_cast<WPARAM>(hMenu);
  // Only five Downs reach the submenu's item, only Right opens it, and the
  // second Escape ends the menu.
  const std::vector<Note> expected = {{WM_INITMENUPOPUP, wMenu, 0},
                                      {WM_INITMENUPOPUP, wSub, MAKELPARAM(4, 0)},
                                      {WM_UNINITMENUPOPUP, wSub, 0},
                                      {WM_UNINITMENUPOPUP, wMenu, 0}};
  EXPECT_EQ(expected, popups);
  EXPECT_EQ(1, g_nOwnerEscapes) << "Escapes that reached the frame once the menu had ended";
  DestroyWindow(hFrame);
  Pump();
  manager.LoadSkin(nullptr, nullptr);
}

// ---- drawn from a skin -----------------------------------------------------------

// The colour of frame f of a MENU part: distinct for every part and state.
COLORREF PartColor(int part, int frame) { return RGB(12 * part, 40 * frame + 20, 250 - 9 * part); }

class SkinnedMenus : public SkinMenus {
 protected:
  void SetUp() override {
    SkinMenus::SetUp();
    std::wstring ini = L"[Menu.PopupBackground]\nBgType = BorderFill\nBorderSize = 1\nBorderColor = 1 2 3\n"
                       L"FillColor = 9 9 9\n";
    const int parts[] = {ktpMenuPopupBorders, ktpMenuPopupGutter, ktpMenuPopupItem, ktpMenuPopupSeparator,
                         ktpMenuPopupCheck, ktpMenuPopupCheckBackground};
    const wchar_t* names[] = {L"PopupBorders", L"PopupGutter", L"PopupItem", L"PopupSeparator", L"PopupCheck",
                              L"PopupCheckBackground"};
    for (int i = 0; i < 6; ++i) {
      const int part = parts[i];
      const pngfixture::Bytes png = skintest::MakePng(
          8, 32, [part](uint32_t, uint32_t y) { return skintest::FromColor(PartColor(part, y / 8)); });
      const std::wstring file = std::wstring(names[i]) + L".png";
      m_folder.WriteBytes(L"skin\\" + file, std::string(png.begin(), png.end()));
      ini += L"[Menu." + std::wstring(names[i]) + L"]\nImageFile = " + file +
             L"\nImageCount = 4\nImageLayout = Vertical\nSizingMargins = 0, 0, 0, 0\n";
    }
    m_folder.WriteIni(L"skin\\menu.ini", ini);
    ASSERT_TRUE(m_manager.LoadSkin(m_folder.File(L"skin").c_str(), L"menu.ini"));
  }
  void TearDown() override {
    m_manager.LoadSkin(nullptr, nullptr);
    m_manager.RemoveAll(TRUE);
    SkinMenus::TearDown();
  }
  skintest::TempFolder m_folder;
  skintest::TestSkinManager m_manager;
};

TEST_F(SkinnedMenus, ItemsAreDrawnWithTheSkinsMenuParts) {
  HMENU hMenu = Menu({{1, L"Plain"}, {0, L""}, {2, L"Hot"}, {3, L"Checked"}, {4, L"Radio"}, {5, L"Off"}});
  CheckMenuItem(hMenu, 3, MF_CHECKED);
  CheckMenuRadioItem(hMenu, 4, 4, 4, MF_BYCOMMAND);
  EnableMenuItem(hMenu, 5, MF_GRAYED);
  CheckMenuItem(hMenu, 5, MF_CHECKED);
  CKTPSkinPopupMenuState state(m_hOwner);
  CSize size;
  CKTPSkinPopupMenu* pPopup = Popup(state, hMenu, size);
  ASSERT_TRUE(pPopup->IsThemedPopup());
  pPopup->SetSelectedItem(2);

  skintest::Canvas canvas(size.cx, size.cy);
  pPopup->Draw(canvas.DC());
  auto rcOf = [&](int i) { return pPopup->GetItem(i)->m_rcItem; };
  auto at = [&](int x, int y) { return canvas.At(x, y); };
  // The borders' frame at the corner, the background inside, the gutter
  // at the left of a plain item.
  EXPECT_EQ(PartColor(ktpMenuPopupBorders, 0), at(0, 0));
  EXPECT_EQ(PartColor(ktpMenuPopupGutter, 0), at(rcOf(0).left + 2, rcOf(0).CenterPoint().y));
  // Separator from the gutter's end, hot item in state 2 (the second frame).
  EXPECT_EQ(PartColor(ktpMenuPopupSeparator, 0), at(rcOf(1).right - 2, rcOf(1).CenterPoint().y));
  EXPECT_EQ(PartColor(ktpMenuPopupItem, 1), at(rcOf(2).right - 2, rcOf(2).CenterPoint().y));
  // Check marks by state: check (1), bullet (3), disabled check (2).
  EXPECT_EQ(PartColor(ktpMenuPopupCheck, 0), at(rcOf(3).left + 2, rcOf(3).CenterPoint().y));
  EXPECT_EQ(PartColor(ktpMenuPopupCheck, 2), at(rcOf(4).left + 2, rcOf(4).CenterPoint().y));
  EXPECT_EQ(PartColor(ktpMenuPopupCheck, 1), at(rcOf(5).left + 2, rcOf(5).CenterPoint().y));
  pPopup->DetachState();
  pPopup->DestroyWindow();
  pPopup->InternalRelease();
}

// Sixty themed items are taller than the 1280 x 1024 screen: the menu
// scrolls with arrows, and a selection below the visible items scrolls it
// into view.
TEST_F(SkinnedMenus, SixtyItemMenuScrolls) {
  std::vector<std::pair<UINT, std::wstring>> items;
  for (UINT i = 1; i <= 60; ++i) items.emplace_back(i, L"Item " + std::to_wstring(i));
  HMENU hMenu = Menu(items);
  CKTPSkinPopupMenuState state(m_hOwner);
  CSize size;
  CKTPSkinPopupMenu* pPopup = Popup(state, hMenu, size);
  EXPECT_TRUE(pPopup->IsScrollable());
  EXPECT_LE(size.cy, 1024);
  EXPECT_FALSE(pPopup->GetScrollDownArrow().m_rc.IsRectEmpty());
  EXPECT_TRUE(pPopup->GetScrollUpArrow().m_rc.IsRectEmpty());
  const int nTop0 = pPopup->GetItem(0)->m_rcItem.top;
  skintest::Canvas canvas(size.cx, size.cy);
  pPopup->Draw(canvas.DC());
  EXPECT_LT(InkIn(canvas, ArrowSquare(pPopup->GetScrollDownArrow()), 0).dy, -0.3);

  // The first step shows the up arrow and moves two items.
  pPopup->ScrollDown();
  EXPECT_FALSE(pPopup->GetScrollUpArrow().m_rc.IsRectEmpty());
  EXPECT_EQ(2, pPopup->GetFirstVisible());
  pPopup->Draw(canvas.DC());
  EXPECT_GT(InkIn(canvas, ArrowSquare(pPopup->GetScrollUpArrow()), 0).dy, 0.3);
  pPopup->ScrollUp();
  pPopup->ScrollUp();
  EXPECT_EQ(0, pPopup->GetFirstVisible());
  EXPECT_TRUE(pPopup->GetScrollUpArrow().m_rc.IsRectEmpty());
  EXPECT_EQ(nTop0, pPopup->GetItem(0)->m_rcItem.top);

  // Keys up from no selection wrap to the last item, which scrolls into view.
  state.SetSchema(m_manager.GetSchema());
  state.SelectItem(pPopup, state.GetNextItem(pPopup, -1, FALSE, FALSE));
  EXPECT_EQ(59, pPopup->GetSelectedItem());
  CRect rcClient;
  GetClientRect(pPopup->m_hWnd, &rcClient);
  EXPECT_LE(pPopup->GetItem(59)->m_rcItem.bottom, rcClient.bottom);
  EXPECT_GT(pPopup->GetFirstVisible(), 0);
  pPopup->DetachState();
  pPopup->DestroyWindow();
  pPopup->InternalRelease();
}

// A themed menu in columns: a bar break gets the skin's separator upright
// in the gap before its column, a plain break none; every column has the
// gutter at its left.
TEST_F(SkinnedMenus, ColumnsHaveGuttersAndBarBreaksARule) {
  HMENU hMenu = Menu({{1, L"One"}, {2, L"Two"}});
  AppendMenuW(hMenu, MF_STRING | MF_MENUBARBREAK, 3, L"Three, after a bar");
  AppendMenuW(hMenu, MF_STRING | MF_MENUBREAK, 4, L"Four, after a break");
  CKTPSkinPopupMenuState state(m_hOwner);
  CSize size;
  CKTPSkinPopupMenu* pPopup = Popup(state, hMenu, size);
  ASSERT_TRUE(pPopup->IsThemedPopup());
  skintest::Canvas canvas(size.cx, size.cy);
  pPopup->Draw(canvas.DC());
  auto rcOf = [&](int i) { return pPopup->GetItem(i)->m_rcItem; };
  const int nGap = KTPDpiHelper()->ScaleX(2);  // half the gap between columns
  const int y = rcOf(0).CenterPoint().y;
  EXPECT_EQ(PartColor(ktpMenuPopupSeparator, 0), canvas.At(rcOf(2).left - nGap, y));
  EXPECT_EQ(PartColor(ktpMenuPopupSeparator, 0), canvas.At(rcOf(2).left - nGap, size.cy / 2));
  EXPECT_NE(PartColor(ktpMenuPopupSeparator, 0), canvas.At(rcOf(3).left - nGap, y));
  for (int i : {0, 2, 3}) EXPECT_EQ(PartColor(ktpMenuPopupGutter, 0), canvas.At(rcOf(i).left + 2, y)) << i;
  // Right of a gutter is the background again.
  EXPECT_NE(PartColor(ktpMenuPopupGutter, 0), canvas.At(rcOf(2).left + pPopup->GetCheckWidth(), y));
  Discard(pPopup);
}

}  // namespace
