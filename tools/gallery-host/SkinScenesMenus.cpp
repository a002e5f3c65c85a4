// The skin scenes of frames and menus: an MDI frame with its menu bar and a
// maximised child (the child's buttons join the menu bar; Help is right-
// justified), and popup menus opened with TrackPopupMenu and taken from the
// screen while they are open, by a helper thread that also drives them with
// posted keys as a user's keyboard would.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/testkit/testkit.h"
#include "tools/gallery-host/Album.h"
#include "tools/gallery-host/Board.h"
#include "tools/gallery-host/ServicesPage.h"
#include "tools/gallery-host/SkinSceneWindow.h"
#include "tools/gallery-host/SkinScenes.h"

namespace galleryhost {

namespace {

const wchar_t kFrameClass[] = L"KestroGalleryMdiFrame";
const wchar_t kChildClass[] = L"KestroGalleryMdiChild";

// Set while the frame is being created and cleared after it is destroyed. There is one variable
// for the whole file, so only one frame can be alive at a time.
HWND g_mdiClient = nullptr;

// What is not answered here must go to DefFrameProcW with the client's handle, since that call
// does the MDI work of a frame: sizing the client with the frame, running the child's menu bar
// buttons and activating children.
LRESULT CALLBACK frameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    // Index 2 is the "Window" popup of frameMenu (File 0, Edit 1, Window 2), where the client
    // lists its children; moving the menus means changing this index. Children get ids from 50000
    // up, clear of the commands at 200 and 300.
    CLIENTCREATESTRUCT client{::GetSubMenu(::GetMenu(hwnd), 2), 50000};
    // Made with no size: DefFrameProcW fits it to the frame's client area at the first WM_SIZE.
    g_mdiClient = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"MDICLIENT", nullptr,
                                    WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE, 0, 0, 0, 0, hwnd,
                                    nullptr, ::GetModuleHandleW(nullptr), &client);
    // Creation goes on even if the client could not be made; shootMdiScene finds that out from
    // g_mdiClient.
    return 0;
  }
  // Swallowed, so a close request cannot take the frame away in mid-scene. DestroyWindow sends no
  // WM_CLOSE and still works.
  if (message == WM_CLOSE) return 0;
  return ::DefFrameProcW(hwnd, g_mdiClient, message, wParam, lParam);
}

LRESULT CALLBACK childProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    // The child id 1, passed in the menu argument, is how WM_SIZE finds the edit again without a
    // stored handle.
    HWND edit = ::CreateWindowExW(0, L"EDIT",
                                  L"A document in a maximised MDI child: its icon and its minimise, restore and "
                                  L"close buttons are on the frame's menu bar.",
                                  WS_CHILD | WS_VISIBLE | ES_MULTILINE | WS_VSCROLL, 0, 0, 0, 0, hwnd,
                                  reinterpret_cast<HMENU>(1), ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  }
  // There is no return here: DefMDIChildProcW must see WM_SIZE too, or the maximised child's
  // buttons on the menu bar would not be kept right.
  if (message == WM_SIZE) ::MoveWindow(::GetDlgItem(hwnd, 1), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
  if (message == WM_CLOSE) return 0;
  return ::DefMDIChildProcW(hwnd, message, wParam, lParam);
}

// The lambda runs at the first call only and its result is kept, because registering the same
// class name twice fails. A failed first try therefore stays failed for the rest of the run.
bool registerClasses() {
  static const bool registered = [] {
    WNDCLASSW frame{0,
                    &frameProc,
                    0,
                    0,
                    ::GetModuleHandleW(nullptr),
                    ::LoadIconW(nullptr, IDI_APPLICATION),
                    ::LoadCursorW(nullptr, IDC_ARROW),
                    reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1),
                    nullptr,
                    kFrameClass};
    WNDCLASSW child{0,
                    &childProc,
                    0,
                    0,
                    ::GetModuleHandleW(nullptr),
                    ::LoadIconW(nullptr, IDI_WINLOGO),
                    ::LoadCursorW(nullptr, IDC_ARROW),
                    reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1),
                    nullptr,
                    kChildClass};
    return ::RegisterClassW(&frame) != 0 && ::RegisterClassW(&child) != 0;
  }();
  return registered;
}

// A null item stands for a separator and uses up no id: "New", "Open", null, "Exit" become 200,
// 201, a line and 202. Each popup starts again at 200, so ids repeat across the menu bar and
// cannot tell its commands apart.
HMENU popup(std::initializer_list<const wchar_t*> items) {
  HMENU menu = ::CreatePopupMenu();
  UINT id = 200;
  for (const wchar_t* item : items) {
    if (item == nullptr)
      ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    else
      ::AppendMenuW(menu, MF_STRING, id++, item);
  }
  return menu;
}

// The popups belong to the bar once appended, and the bar belongs to the window it is given to, so
// destroying the frame frees them all.
HMENU frameMenu() {
  HMENU bar = ::CreateMenu();
  ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup({L"&New", L"&Open...", nullptr, L"E&xit"})), L"&File");
  ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup({L"&Undo", nullptr, L"Cu&t", L"&Copy"})), L"&Edit");
  ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup({L"&Cascade", L"&Tile"})), L"&Window");
  ::AppendMenuW(bar, MF_STRING | MF_GRAYED, 300, L"&Disabled");
  // The mask names the fields Windows reads: type, text and submenu. A field filled in without its
  // flag would be ignored.
  MENUITEMINFOW help{sizeof help, MIIM_FTYPE | MIIM_STRING | MIIM_SUBMENU};
  // Right-justifying moves this item and those after it to the far end, so Help has to go in last;
  // the insert position below is the item count, which means the end.
  help.fType = MFT_STRING | MFT_RIGHTJUSTIFY;
  help.dwTypeData = const_cast<wchar_t*>(L"&Help");
  help.hSubMenu = popup({L"&Contents", nullptr, L"&About"});
  ::InsertMenuItemW(bar, ::GetMenuItemCount(bar), TRUE, &help);
  return bar;
}

// The bounds of this thread's open menu windows (the system's "#32768" and
// the skin's own), empty when none is open.
RECT openMenus(DWORD thread) {
  // Carries the result through lParam, as a lambda passed as a Windows callback cannot capture
  // anything.
  struct Search {
    RECT bounds{};
  } search;
  ::EnumThreadWindows(
      thread,
      [](HWND hwnd, LPARAM lParam) -> BOOL {
        wchar_t name[64] = {};
        ::GetClassNameW(hwnd, name, 64);
        if (::IsWindowVisible(hwnd) && (wcscmp(name, L"#32768") == 0 || wcscmp(name, L"KTPSkinManagerMenu") == 0)) {
          RECT rc;
          ::GetWindowRect(hwnd, &rc);
          RECT& bounds = reinterpret_cast<Search*>(lParam)->bounds;
          // The first menu found sets the bounds and later ones widen them: a menu at (100, 100,
          // 300, 400) with a submenu at (290, 200, 450, 300) gives (100, 100, 450, 400).
          if (::IsRectEmpty(&bounds))
            bounds = rc;
          else
            ::UnionRect(&bounds, &bounds, &rc);
        }
        // Going on after a match is what brings an open submenu into the bounds, since it is a
        // window of its own.
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.bounds;
}

// What the helper thread saw of the open menus.
struct MenuPicture {
  // Taken whether or not a menu was seen, so callers must also check that the bounds are not
  // empty.
  std::optional<testkit::Image> screen;
  RECT bounds{};
};

// Opens the menu at x, y on the owner and takes the screen while it is open:
// the helper thread waits for the menu, posts the keys (a mnemonic opening
// a submenu), waits for them to take effect, takes the screen, then closes
// every menu with Escape.
MenuPicture trackAndCapture(HWND owner, HMENU menu, int x, int y, const std::vector<WPARAM>& chars) {
  // Written by the helper alone and read here only after the join, so it needs no lock.
  MenuPicture picture;
  // Fetched outside the lambda, where the same call would give the helper's own id and the search
  // would find no menus.
  const DWORD uiThread = ::GetCurrentThreadId();
  std::atomic<bool> done{false};
  // Has to start before TrackPopupMenu, which runs its own message loop and does not return until
  // the menu is closed.
  std::thread helper([&] {
    // Looks every 50 ms and gives up after 60 tries, about three seconds. The remaining steps run
    // even then.
    for (int i = 0; i < 60 && ::IsRectEmpty(&picture.bounds); ++i) {
      ::Sleep(50);
      picture.bounds = openMenus(uiThread);
    }
    // Posted to the owner's queue, which the menu's loop reads. Sent as WM_CHAR, the mnemonic
    // needs no key translation; the 1 is the repeat count.
    for (const WPARAM c : chars) ::PostMessageW(owner, WM_CHAR, c, 1);
    ::Sleep(chars.empty() ? 300 : 900);
    // Measured again because a mnemonic may have opened a submenu since the first look.
    picture.bounds = openMenus(uiThread);
    picture.screen = testkit::captureScreen();
    // One Escape closes one level, so a menu with an open submenu needs two. The 40 rounds of 150
    // ms bound the effort to about six seconds.
    for (int i = 0; i < 40 && !done; ++i) {
      const RECT open = openMenus(uiThread);
      // The first round posts Escape even when no menu window was found, so that a menu the search
      // missed still gets a chance to close.
      if (::IsRectEmpty(&open) && i > 0) break;
      ::PostMessageW(owner, WM_KEYDOWN, VK_ESCAPE, 1);
      ::Sleep(150);
    }
  });
  ::SetForegroundWindow(owner);
  ::TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, x, y, 0, owner, nullptr);
  // TrackPopupMenu is back, so the helper need not post more Escapes to the owner.
  done = true;
  // The helper uses this function's locals by reference, so it must end before they go out of
  // scope and before the picture is returned.
  helper.join();
  settle(100);
  return picture;
}

// The main popup: a command, checks, a radio group, a submenu and a second
// column; every mnemonic is unique, so 's' opens "Sort by".
HMENU mainPopup() {
  // Ids 7 to 9 form the radio group, with the bullet on 9, "Details". The mnemonics must stay
  // unique because a letter shared by two items only moves the highlight and would not open the
  // submenu. "Zoom in" starts the second column through MF_MENUBARBREAK.
  HMENU menu = ::CreatePopupMenu();
  ::AppendMenuW(menu, MF_STRING, 1, L"&Undo\tCtrl+Z");
  ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  ::AppendMenuW(menu, MF_STRING, 2, L"Cu&t\tCtrl+X");
  ::AppendMenuW(menu, MF_STRING, 3, L"&Copy\tCtrl+C");
  ::AppendMenuW(menu, MF_STRING | MF_GRAYED, 4, L"&Paste\tCtrl+V");
  ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  ::AppendMenuW(menu, MF_STRING | MF_CHECKED, 5, L"&Word wrap");
  ::AppendMenuW(menu, MF_STRING | MF_CHECKED, 6, L"Status &bar");
  ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  ::AppendMenuW(menu, MF_STRING, 7, L"&Large icons");
  ::AppendMenuW(menu, MF_STRING, 8, L"S&mall icons");
  ::AppendMenuW(menu, MF_STRING, 9, L"&Details");
  ::CheckMenuRadioItem(menu, 7, 9, 9, MF_BYCOMMAND);
  ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  // Appending it hands it to the main menu, whose destruction frees it as well. Its own "Size" may
  // reuse 's', as mnemonics count within one menu.
  HMENU sort = ::CreatePopupMenu();
  ::AppendMenuW(sort, MF_STRING, 20, L"&Name");
  ::AppendMenuW(sort, MF_STRING, 21, L"&Size");
  ::AppendMenuW(sort, MF_STRING, 22, L"&Date");
  ::CheckMenuRadioItem(sort, 20, 22, 20, MF_BYCOMMAND);
  ::AppendMenuW(sort, MF_SEPARATOR, 0, nullptr);
  ::AppendMenuW(sort, MF_STRING | MF_CHECKED, 23, L"Desc&ending");
  ::AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sort), L"&Sort by");
  ::AppendMenuW(menu, MF_STRING | MF_MENUBARBREAK, 10, L"Zoom &in");
  ::AppendMenuW(menu, MF_STRING, 11, L"Zoom &out");
  ::AppendMenuW(menu, MF_STRING | MF_CHECKED, 12, L"&Full screen");
  return menu;
}

}  // namespace

void shootMdiScene(const SceneShot& shot) {
  const std::wstring name = shot.name(L"mdi");
  const std::wstring description = shot.describe(
      L"an MDI frame with its menu bar (a disabled item, Help right-justified) and a maximised child: "
      L"the child's icon and buttons on the menu bar");
  if (!registerClasses()) {
    shot.album.miss(name, description, L"the MDI window classes could not be registered");
    return;
  }
  HWND frame = ::CreateWindowExW(0, kFrameClass, (shot.skin + L" \x2014 MDI frame").c_str(),
                                 WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, kStageLeft, kStageTop, 600, 360, nullptr,
                                 frameMenu(), ::GetModuleHandleW(nullptr), nullptr);
  // WM_CREATE has been handled by the time CreateWindowExW returns, so g_mdiClient can be tested
  // here.
  if (frame == nullptr || g_mdiClient == nullptr) {
    if (frame != nullptr) ::DestroyWindow(frame);
    shot.album.miss(name, description, L"the MDI frame could not be created");
    return;
  }
  MDICREATESTRUCTW create{kChildClass,
                          L"Document 1",
                          ::GetModuleHandleW(nullptr),
                          CW_USEDEFAULT,
                          CW_USEDEFAULT,
                          CW_USEDEFAULT,
                          CW_USEDEFAULT,
                          0,
                          0};
  // Children are made through the client rather than directly, so that it keeps track of them,
  // styles them as MDI children and lists them in the Window menu.
  HWND child = reinterpret_cast<HWND>(::SendMessageW(g_mdiClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
  if (child != nullptr) {
    ::SendMessageW(g_mdiClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child), 0);
    ::SendMessageW(g_mdiClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
  }
  ::ShowWindow(frame, SW_SHOWNORMAL);
  showOnStage(frame);
  ::DrawMenuBar(frame);
  // Maximising changed the menu bar, which is why it is redrawn just before the shot.
  shootWindow(frame, shot.album, name, description);
  ::DestroyWindow(frame);
  // The client went with its parent frame. Clearing the handle only now lets the frame's last
  // messages still use it, and lets the next scene's null test detect a client that was not
  // created.
  g_mdiClient = nullptr;
  settle(50);
}

void shootMenuScenes(const SceneShot& shot) {
  SkinSceneWindow owner(shot.skin + L" \x2014 Menus", 320, 80);
  owner.add(L"STATIC", L"The popup menus open at this window.", 0, 10, 10, 300, 20);
  owner.show();

  const std::wstring mainName = shot.name(L"menu");
  const std::wstring mainDescription = shot.describe(
      L"a popup menu in two columns with check marks, radio bullets, a disabled item and its "
      L"\"Sort by\" submenu open (opened by its mnemonic)");
  HMENU menu = mainPopup();
  RECT ownerRect;
  ::GetWindowRect(owner.hwnd(), &ownerRect);
  // The menu's corner is given in screen coordinates, 20 right of and 40 below the owner's corner.
  // The menu is attached to no window, so it has to be destroyed by hand afterwards.
  const MenuPicture picture = trackAndCapture(owner.hwnd(), menu, ownerRect.left + 20, ownerRect.top + 40, {'s'});
  ::DestroyMenu(menu);
  if (!picture.screen || ::IsRectEmpty(&picture.bounds))
    shot.album.miss(mainName, mainDescription, L"the menu did not open");
  else
    shot.album.save(mainName, mainDescription, cropImage(*picture.screen, picture.bounds));

  // A menu taller than the screen scrolls, with an arrow at each end: the
  // picture shows its top and its bottom side by side.
  const std::wstring scrollName = shot.name(L"menu-scroll");
  const std::wstring scrollDescription =
      shot.describe(L"a popup menu taller than the screen: its top and bottom, with the scroll arrows");
  HMENU tall = ::CreatePopupMenu();
  // Ids run from 101 to 190, and the third item carries a check mark.
  for (int i = 1; i <= 90; ++i)
    ::AppendMenuW(tall, MF_STRING | (i == 3 ? MF_CHECKED : 0), 100 + i,
                  (L"Recent document " + std::to_wstring(i)).c_str());
  // With no keys to post, the helper waits 300 ms instead of 900 and takes the menu as it opened.
  const MenuPicture tallPicture = trackAndCapture(owner.hwnd(), tall, ownerRect.left + 20, ownerRect.top + 40, {});
  ::DestroyMenu(tall);
  if (!tallPicture.screen || ::IsRectEmpty(&tallPicture.bounds)) {
    shot.album.miss(scrollName, scrollDescription, L"the menu did not open");
    return;
  }
  const RECT& bounds = tallPicture.bounds;
  const int width = bounds.right - bounds.left;
  // At most half the height, so the two crops never overlap: a menu 1000 high gives 220, one 300
  // high gives 150. The L matches the LONG fields, as std::min needs both arguments of one type.
  const int part = std::min(220L, (bounds.bottom - bounds.top) / 2);
  const testkit::Image top =
      cropImage(*tallPicture.screen, RECT{bounds.left, bounds.top, bounds.right, bounds.top + part});
  const testkit::Image bottom =
      cropImage(*tallPicture.screen, RECT{bounds.left, bounds.bottom - part, bounds.right, bounds.bottom});
  // Margins of 10 and a gap of 40 make up the 60: with a width of 200 the board is 460 wide and
  // the second picture runs from 250 to 450. The 40 in height is 28 above for the captions and 12
  // below.
  Board board(2 * width + 60, part + 40);
  board.text(10, 6, L"Top");
  board.text(width + 50, 6, L"Bottom");
  if (top.width > 0) putPixels(board, 10, 28, top.width, top.height, top.pixels.data());
  if (bottom.width > 0) putPixels(board, width + 50, 28, bottom.width, bottom.height, bottom.pixels.data());
  shot.album.save(scrollName, scrollDescription, board);
}

}  // namespace galleryhost
