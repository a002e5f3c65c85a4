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
#include "tools/gallery-host/host/Album.h"
#include "tools/gallery-host/host/Board.h"
#include "tools/gallery-host/services/ServicesPage.h"
#include "tools/gallery-host/host/SkinSceneWindow.h"
#include "tools/gallery-host/skin/SkinScenes.h"

namespace galleryhost {

namespace {

// Builds real windows and menus for two scene functions and hands the resulting pictures, or the
// reason one is missing, to the album. The MDI path registers its classes once, and the frame
// makes its client while it is being created and passes it back through the window's user data.
// The menu path blocks its own thread in TrackPopupMenu, so a second thread finds the open menu
// windows, posts keys, takes the screen and closes the menus. Those pictures are read after that
// thread has been joined.
const wchar_t kFrameClass[] = L"KestroGalleryMdiFrame";
const wchar_t kChildClass[] = L"KestroGalleryMdiChild";

// The frame keeps its MDI client in its user data.
HWND mdiClientOf(HWND frame) { return reinterpret_cast<HWND>(::GetWindowLongPtrW(frame, GWLP_USERDATA)); }

// Messages that arrive before WM_CREATE find zero in the user data, so DefFrameProcW gets a null
// client for them. The client starts with no size; DefFrameProcW fits it to the frame on WM_SIZE.
LRESULT CALLBACK frameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    // Position 2 counts from zero and is the Window menu in frameMenu, where the client lists its
    // children; reordering the bar means changing it here. Child ids start at 50000, clear of the
    // menu's own 200s and 300.
    CLIENTCREATESTRUCT create{::GetSubMenu(::GetMenu(hwnd), 2), 50000};
    HWND client = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"MDICLIENT", nullptr,
                                    WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE, 0, 0, 0, 0, hwnd,
                                    nullptr, ::GetModuleHandleW(nullptr), &create);
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(client));
    // Creation goes on even when the client could not be made; shootMdiScene finds the null handle
    // and destroys the frame.
    return 0;
  }
  // A close request is swallowed, so the frame lives until shootMdiScene destroys it.
  if (message == WM_CLOSE) return 0;
  return ::DefFrameProcW(hwnd, mdiClientOf(hwnd), message, wParam, lParam);
}

// WM_CREATE and WM_SIZE do their work here and still go on to DefMDIChildProcW, which needs
// WM_SIZE to maximise and restore a child properly.
LRESULT CALLBACK childProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    // The control id 1, passed in the menu argument, is how WM_SIZE finds the edit again. Its size
    // stays zero until then.
    HWND edit = ::CreateWindowExW(0, L"EDIT",
                                  L"A document in a maximised MDI child: its icon and its minimise, restore and "
                                  L"close buttons are on the frame's menu bar.",
                                  WS_CHILD | WS_VISIBLE | ES_MULTILINE | WS_VSCROLL, 0, 0, 0, 0, hwnd,
                                  reinterpret_cast<HMENU>(1), ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  }
  // For WM_SIZE, lParam holds the new client width in its low word and the height in its high
  // word.
  if (message == WM_SIZE) ::MoveWindow(::GetDlgItem(hwnd, 1), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
  if (message == WM_CLOSE) return 0;
  return ::DefMDIChildProcW(hwnd, message, wParam, lParam);
}

// The static initialiser runs on the first call and later calls return its result, so a second
// scene does not register the classes again. A failure is remembered too.
bool registerClasses() {
  static const bool registered = [] {
    // The background is a system colour index plus one, which Windows accepts in place of a brush
    // and which needs no freeing.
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

// A null entry becomes a separator and uses up no id: New, Open, null, Exit get 200, 201, none,
// 202. Numbering restarts at 200 in each call, so ids repeat between the frame's menus and cannot
// tell their commands apart.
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

// Attached submenus belong to the bar, and the bar belongs to the frame it is given to, so
// destroying the frame frees them all.
HMENU frameMenu() {
  HMENU bar = ::CreateMenu();
  ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup({L"&New", L"&Open...", nullptr, L"E&xit"})), L"&File");
  ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup({L"&Undo", nullptr, L"Cu&t", L"&Copy"})), L"&Edit");
  ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup({L"&Cascade", L"&Tile"})), L"&Window");
  ::AppendMenuW(bar, MF_STRING | MF_GRAYED, 300, L"&Disabled");
  // The fields not named here are zero. The insert position is the item count, 4 at that point,
  // which puts Help at the end.
  MENUITEMINFOW help{sizeof help, MIIM_FTYPE | MIIM_STRING | MIIM_SUBMENU};
  // Right justification also moves every item after this one, so Help has to stay last.
  help.fType = MFT_STRING | MFT_RIGHTJUSTIFY;
  // The field is not const because the same structure serves for reading items back; inserting
  // only reads the text.
  help.dwTypeData = const_cast<wchar_t*>(L"&Help");
  help.hSubMenu = popup({L"&Contents", nullptr, L"&About"});
  ::InsertMenuItemW(bar, ::GetMenuItemCount(bar), TRUE, &help);
  return bar;
}

// The bounds of this thread's open menu windows (the system's "#32768" and
// the skin's own), empty when none is open.
RECT openMenus(DWORD thread) {
  // The callback captures nothing, as a Windows callback must, so the result travels through
  // lParam.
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
          // The first menu sets the bounds and later ones widen them: 100,100,300,400 joined with
          // a submenu at 290,200,450,300 gives 100,100,450,400.
          if (::IsRectEmpty(&bounds))
            bounds = rc;
          else
            ::UnionRect(&bounds, &bounds, &rc);
        }
        // The search goes on after a match, so that open submenus count as well.
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.bounds;
}

// What the helper thread saw of the open menus after one stage of keys.
struct MenuPicture {
  // Empty when the stage was never reached or the capture failed.
  std::optional<testkit::Image> screen;
  RECT bounds{};

  // Both parts are needed: keys that close the menu leave a screen picture with empty bounds.
  bool taken() const { return screen && !::IsRectEmpty(&bounds); }
};

// Messages a stage posts to the menu's owner, as a keyboard would.
using KeyStage = std::vector<std::pair<UINT, WPARAM>>;

// Opens the menu at x, y on the owner and takes the screen while it is open:
// the helper thread waits for the menu, then for each stage posts its keys,
// waits for them to take effect and takes the screen; at the end it closes
// every menu with Escape. One picture per stage.
std::vector<MenuPicture> trackAndCapture(HWND owner, HMENU menu, int x, int y, const std::vector<KeyStage>& stages) {
  // Sized before the helper starts, so it fills elements in place and a stage it never reaches
  // keeps an empty picture the caller can still index.
  std::vector<MenuPicture> pictures(stages.size());
  // Read here, because inside the helper the same call would give the helper's own id.
  const DWORD uiThread = ::GetCurrentThreadId();
  std::atomic<bool> done{false};
  // Has to start before TrackPopupMenu, which does not return until the menu is closed.
  std::thread helper([&] {
    RECT open{};
    // Looks up to 60 times, 50 ms apart, so it gives up after about 3 seconds; the stages are then
    // skipped.
    for (int i = 0; i < 60 && ::IsRectEmpty(&open); ++i) {
      ::Sleep(50);
      open = openMenus(uiThread);
    }
    // The test uses the bounds from the first search, not fresh ones. A stage without keys waits
    // 300 ms, one with keys 900 ms.
    for (size_t stage = 0; stage < stages.size() && !::IsRectEmpty(&open); ++stage) {
      // The menu's loop takes messages from the owner's thread queue, so keys posted to the owner
      // reach the menu. The final 1 is the repeat count.
      for (const auto& [message, key] : stages[stage]) ::PostMessageW(owner, message, key, 1);
      ::Sleep(stages[stage].empty() ? 300 : 900);
      // Measured again after the keys, so a submenu they opened lies within the bounds.
      pictures[stage].bounds = openMenus(uiThread);
      pictures[stage].screen = testkit::captureScreen();
    }
    // Escape closes one level at a time, so an open submenu takes two. The limit is 40 rounds of
    // 150 ms, about 6 seconds.
    for (int i = 0; i < 40 && !done; ++i) {
      open = openMenus(uiThread);
      // The first round posts Escape even when no menu was found, so one the search missed still
      // gets a key.
      if (::IsRectEmpty(&open) && i > 0) break;
      ::PostMessageW(owner, WM_KEYDOWN, VK_ESCAPE, 1);
      ::Sleep(150);
    }
  });
  ::SetForegroundWindow(owner);
  ::TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, x, y, 0, owner, nullptr);
  // Set before the join, so that the helper stops posting Escape once the menu has gone.
  done = true;
  // The helper uses this function's locals by reference, so it must end before they do. If the
  // menu fails to open, this waits out the helper's search.
  helper.join();
  settle(100);
  return pictures;
}

// The main popup: a command, checks, a radio group, a submenu and a second
// column; every mnemonic is unique, so 's' opens "Sort by".
HMENU mainPopup() {
  // The ids of a radio group must run without a gap: the call over 7 to 9 puts the bullet on 9,
  // Details, and clears the other two. It comes after the items exist.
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
  // Once appended as a popup it belongs to the main menu and is destroyed with it.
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
  // No window owns this menu, so the caller has to destroy it.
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
  // WM_CREATE has run by the time CreateWindowExW returns, so the user data already holds the
  // client.
  HWND client = frame != nullptr ? mdiClientOf(frame) : nullptr;
  if (client == nullptr) {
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
  // The message is sent, not posted, so the structure on the stack is still there while the client
  // reads it.
  HWND child = reinterpret_cast<HWND>(::SendMessageW(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
  if (child != nullptr) {
    ::SendMessageW(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child), 0);
    ::SendMessageW(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
  }
  ::ShowWindow(frame, SW_SHOWNORMAL);
  // Maximising the child changed the menu bar after the frame was made, so DrawMenuBar follows
  // before the picture is taken.
  showOnStage(frame);
  ::DrawMenuBar(frame);
  shootWindow(frame, shot.album, name, description);
  ::DestroyWindow(frame);
  settle(50);
}

// One owner window serves both menus, and a miss in the first scene does not stop the second.
void shootMenuScenes(const SceneShot& shot) {
  SkinSceneWindow owner(shot.skin + L" \x2014 Menus", 320, 80);
  owner.add(L"STATIC", L"The popup menus open at this window.", 0, 10, 10, 300, 20);
  owner.show();

  const std::wstring mainName = shot.name(L"menu");
  const std::wstring mainDescription = shot.describe(
      L"a popup menu in two columns with check marks, radio bullets, a disabled item and its "
      L"\"Sort by\" submenu open (opened by its mnemonic)");
  HMENU menu = mainPopup();
  // Taken after the owner is shown, in screen coordinates, which TrackPopupMenu expects.
  RECT ownerRect;
  ::GetWindowRect(owner.hwnd(), &ownerRect);
  const std::vector<MenuPicture> pictures =
      trackAndCapture(owner.hwnd(), menu, ownerRect.left + 20, ownerRect.top + 40, {{{WM_CHAR, 's'}}});
  ::DestroyMenu(menu);
  if (!pictures[0].taken())
    shot.album.miss(mainName, mainDescription, L"the menu did not open");
  else
    shot.album.save(mainName, mainDescription, cropImage(*pictures[0].screen, pictures[0].bounds));

  // A menu taller than the screen scrolls, with an arrow at each end: the
  // picture shows its top as it opens, and its end after Up (which selects
  // the last item and scrolls to it), side by side.
  const std::wstring scrollName = shot.name(L"menu-scroll");
  const std::wstring scrollDescription = shot.describe(
      L"a popup menu taller than the screen: its top as it opens, its end after Up, with the scroll arrows");
  HMENU tall = ::CreatePopupMenu();
  // Ids run from 101 to 190, and the third item carries a check mark.
  for (int i = 1; i <= 90; ++i)
    ::AppendMenuW(tall, MF_STRING | (i == 3 ? MF_CHECKED : 0), 100 + i,
                  (L"Recent document " + std::to_wstring(i)).c_str());
  const std::vector<MenuPicture> tallPictures =
      trackAndCapture(owner.hwnd(), tall, ownerRect.left + 20, ownerRect.top + 40, {{}, {{WM_KEYDOWN, VK_UP}}});
  ::DestroyMenu(tall);
  // The board compares both states, so one missing picture drops the whole scene.
  if (!tallPictures[0].taken() || !tallPictures[1].taken()) {
    shot.album.miss(scrollName, scrollDescription, L"the menu did not open");
    return;
  }
  const RECT& atTop = tallPictures[0].bounds;
  const RECT& atEnd = tallPictures[1].bounds;
  const int width = std::max(atTop.right - atTop.left, atEnd.right - atEnd.left);
  // Half the menu's height is the limit, so the top and bottom strips cannot overlap: a menu 1000
  // high gives 220, one 300 high gives 150. The L suffix matches RECT's LONG fields, as std::min
  // needs a single type.
  const int part = static_cast<int>(std::min({220L, (atTop.bottom - atTop.top) / 2, (atEnd.bottom - atEnd.top) / 2}));
  const testkit::Image top =
      cropImage(*tallPictures[0].screen, RECT{atTop.left, atTop.top, atTop.right, atTop.top + part});
  const testkit::Image bottom =
      cropImage(*tallPictures[0].screen, RECT{atTop.left, atTop.bottom - part, atTop.right, atTop.bottom});
  const testkit::Image endTop =
      cropImage(*tallPictures[1].screen, RECT{atEnd.left, atEnd.top, atEnd.right, atEnd.top + part});
  const testkit::Image endBottom =
      cropImage(*tallPictures[1].screen, RECT{atEnd.left, atEnd.bottom - part, atEnd.right, atEnd.bottom});
  // The width is two columns, a gap of 40 and margins of 10; the height is two strips and three
  // bands of 28. With width 200 and part 220 the board is 460 by 524, its second column starts at
  // 250 and its second row at 276.
  Board board(2 * width + 60, 2 * part + 84);
  board.text(10, 6, L"As it opens: top and bottom");
  board.text(width + 50, 6, L"After Up: top and bottom");
  // Indexed by column, then row: the column is the menu's state, the row its top or bottom strip.
  const testkit::Image* parts[2][2] = {{&top, &bottom}, {&endTop, &endBottom}};
  for (int column = 0; column < 2; ++column)
    for (int row = 0; row < 2; ++row) {
      const testkit::Image& image = *parts[column][row];
      if (image.width > 0)
        putPixels(board, 10 + column * (width + 40), 28 + row * (part + 28), image.width, image.height,
                  image.pixels.data());
    }
  // The ellipsis sits in the 28 pixel band between the strips, 6 below the upper one, and stands
  // for the items left out.
  board.text(10, part + 34, L"\x2026");
  board.text(width + 50, part + 34, L"\x2026");
  shot.album.save(scrollName, scrollDescription, board);
}

}  // namespace galleryhost
