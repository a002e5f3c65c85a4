// The "command-bars frame" page's scenes on a single-document frame: the
// File menu with a submenu beside it, a collapsed menu before and after its
// expand button, a menu of 60 bookmarks scrolled to the middle, the
// Standard bar floating, a narrow frame's bar with its chevron open, the
// Undo split button's drop-down, a context menu from a right-click and a
// menu torn off into a tool bar.
#include "tools/gallery-host/commandbars-frame/CommandBarsFramePage.h"

#include <atomic>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "tools/gallery-host/host/Album.h"
#include "tools/gallery-host/commandbars-frame/CommandBarsFrameIds.h"

namespace galleryhost {

namespace {

// A move first places the cursor with SetCursorPos in screen pixels. The event sent after it keeps
// dx and dy at zero, so it is a relative move of no distance. Button flags ignore x and y and act
// where the cursor stands, so a press needs a move before it.
void sendSceneMouse(DWORD flags, int x = 0, int y = 0) {
  if (flags & MOUSEEVENTF_MOVE) ::SetCursorPos(x, y);
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  ::SendInput(1, &input, sizeof(input));
}

// A mouse event at a screen point (absolute moves carry it).
INPUT mouseInput(DWORD flags, POINT pt) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  // Without the absolute flag the point is unused, and the event happens wherever the cursor is by
  // then.
  if (flags & MOUSEEVENTF_ABSOLUTE) {
    // Absolute input counts 0 to 65535 across the primary screen, so the divisor is the last
    // pixel, not the width. On a screen 1920 wide, x 0 gives 0, x 960 gives 32785 and x 1919 gives
    // 65535.
    input.mi.dx = MulDiv(pt.x, 65535, ::GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(pt.y, 65535, ::GetSystemMetrics(SM_CYSCREEN) - 1);
  }
  return input;
}

// The cursor out of the way of every picture.
void parkCursor() { ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 4, ::GetSystemMetrics(SM_CYSCREEN) - 4); }

// A null bar gives a null control, so the result of openPopup can be passed straight in and one
// test afterwards covers both failures.
CKTPControl* findControl(CKTPCommandBar* pBar, int nId) {
  return pBar != nullptr ? pBar->GetControls()->FindControl(nId) : nullptr;
}

// Picks by class, not by id, and takes the first match in control order. The bar must not be null.
CKTPControl* firstPopupControl(CKTPCommandBar* pBar) {
  CKTPControls* pControls = pBar->GetControls();
  for (int i = 0; i < pControls->GetCount(); ++i)
    if (DYNAMIC_DOWNCAST(CKTPControlPopup, pControls->GetAt(i)) != nullptr) return pControls->GetAt(i);
  return nullptr;
}

// The frame could not be made: every picture of the scene is missed.
void missAll(Album& album, const CommandBarsFrame& scene, std::initializer_list<const wchar_t*> whats,
             const std::wstring& description) {
  // Every picture name the scene would have produced gets its own miss. The scene is used here
  // although it is not ready, so pictureName must work without a frame.
  for (const wchar_t* what : whats)
    album.miss(scene.pictureName(what), description, L"the frame or its bars were not made");
}

}  // namespace

// Opens two levels of menu from code with the cursor parked, and takes one picture while both are
// open. Either level failing to open is recorded as one miss.
void shootFrameFileMenu(Album& album, CommandIconStore& icons, const CommandBarsFrame::Setup& look) {
  CommandBarsFrame scene(look, icons);
  const std::wstring name = scene.pictureName(L"file");
  const std::wstring description =
      L"A frame with its command bars in " + scene.lookName() +
      L": the menu bar and the Standard bar; File open under its menu, \"Recent documents\" open beside it, "
      L"both casting shadows.";
  if (!scene.ready()) return missAll(album, scene, {L"file"}, description);
  parkCursor();
  CKTPPopupBar* pFile = scene.openPopup(scene.menuBar(), scene.menu(L'F'));
  // The submenu is whichever popup control comes first in File, so another one placed above it in
  // the menu resource would be opened instead of the one the description names.
  CKTPControl* pRecent = pFile != nullptr ? firstPopupControl(pFile) : nullptr;
  // The submenu's control lives on the File popup, so it is opened through that bar and only once
  // File itself is open.
  if (pRecent == nullptr || scene.openPopup(pFile, pRecent) == nullptr) {
    album.miss(name, description, L"File or its submenu did not open");
    return;
  }
  shootFrameScene(album, name, description, scene);
}

// Takes both pictures from one opening of Edit: collapsed first, then expanded in place. The menu
// must stay open from the first picture to the second.
void shootFrameExpand(Album& album, CommandIconStore& icons, int nTheme, bool bRightToLeft) {
  CommandBarsFrame::Setup setup = frameLook(nTheme, bRightToLeft);
  // Filled in before the scene is built, because the frame is made from the setup in its
  // constructor.
  setup.rarelyUsed = {ID_CBF_PASTE_SPECIAL, ID_CBF_SELECT_ALL, ID_CBF_REPLACE, ID_CBF_GOTO, ID_CBF_LINK};
  CommandBarsFrame scene(setup, icons);
  const std::wstring before = scene.pictureName(L"expand-before");
  const std::wstring after = scene.pictureName(L"expand-after");
  const std::wstring descriptionBefore =
      L"The same frame in " + scene.lookName() +
      L" with personalised menus: Edit collapsed, its rarely used commands (Paste special, Select all, Replace, "
      L"Go to, Link) hidden behind the expand button at its foot.";
  const std::wstring descriptionAfter =
      L"Edit after its expand button was pressed: every command shown, the rarely used ones on the lighter "
      L"strip (" + scene.lookName() + L").";
  if (!scene.ready()) return missAll(album, scene, {L"expand-before", L"expand-after"}, descriptionBefore);
  parkCursor();
  CKTPPopupBar* pEdit = scene.openPopup(scene.menuBar(), scene.menu(L'E'));
  if (pEdit == nullptr) {
    // Neither picture can be taken without the menu, so both names are reported. Later failures
    // report only the second, as the first has been taken by then.
    album.miss(before, descriptionBefore, L"Edit did not open");
    album.miss(after, descriptionAfter, L"Edit did not open");
    return;
  }
  shootFrameScene(album, before, descriptionBefore, scene);
  CKTPControl* pExpand = findControl(pEdit, KTP_ID_POPUP_EXPAND_BUTTON);
  if (pExpand == nullptr || !pExpand->IsVisible()) {
    album.miss(after, descriptionAfter, L"the menu shows no expand button");
    return;
  }
  // The button's click, with the cursor on it as a user's would be.
  const CRect rc = pExpand->GetRect();
  // The control's rectangle is in the popup's client coordinates, while SetCursorPos needs screen
  // ones, hence the conversion below.
  POINT pt{rc.CenterPoint().x, rc.CenterPoint().y};
  ::ClientToScreen(pEdit->GetSafeHwnd(), &pt);
  sendSceneMouse(MOUSEEVENTF_MOVE, pt.x, pt.y);
  // Gives the popup time to handle the move before the press arrives.
  pump(60);
  // Press and release are both injected before this thread pumps again, so the release is already
  // under way when the press is handled.
  sendSceneMouse(MOUSEEVENTF_LEFTDOWN);
  sendSceneMouse(MOUSEEVENTF_LEFTUP);
  pump(200);
  // The click is judged by its effect, not by whether it was sent. If the menu is still collapsed,
  // the button's command is run directly, so the second picture does not depend on injected input
  // arriving.
  if (!pEdit->IsExpanded()) {
    std::fwprintf(stderr, L"note: %ls: the expand button's click did not reach it; run from code\n", after.c_str());
    pExpand->OnExecute();
    pump(150);
  }
  // The cursor leaves the button and the menu gets time to repaint, so that hovering does not mark
  // the second picture.
  parkCursor();
  pump(100);
  shootFrameScene(album, after, descriptionAfter, scene);
}

// Fills the Bookmarks popup before it opens, checks that it opened scrolling, then steps it to the
// middle by calling its timer handler directly instead of waiting for real timer ticks.
void shootFrameLongMenu(Album& album, CommandIconStore& icons, int nTheme, bool bRightToLeft) {
  CommandBarsFrame scene(frameLook(nTheme, bRightToLeft), icons);
  const std::wstring name = scene.pictureName(L"scroll");
  const std::wstring description =
      L"A menu of 60 bookmarks taller than the screen (" + scene.lookName() +
      L"): cut to the work area and scrolled to the middle by its arrows' timer, both scroll arrows shown.";
  if (!scene.ready()) return missAll(album, scene, {L"scroll"}, description);
  // A menu too tall for the screen scrolls instead of opening beside its
  // control in columns.
  scene.owner()->GetCommandBarsOptions()->bAllowFlipToSide = FALSE;
  parkCursor();
  CKTPControl* pBookmarks = scene.menu(L'B');
  // The popup bar can be reached from its control before it is shown, which is what lets the
  // entries be replaced ahead of opening.
  CKTPPopupBar* pList = popupOf(pBookmarks);
  if (pList == nullptr) {
    album.miss(name, description, L"the menu bar has no Bookmarks menu");
    return;
  }
  static const wchar_t* const kChapters[] = {L"Summary",  L"Figures",   L"Budget",    L"Staff",   L"Risks",
                                             L"Schedule", L"Suppliers", L"Contracts", L"Reviews", L"Appendix"};
  // The menu resource gives the menu one entry; the bookmarks replace it.
  pList->GetControls()->RemoveAll();
  // Command ids run on from the first bookmark id, one per entry. An entry that cannot be added is
  // skipped and the rest still follow.
  for (int i = 0; i < CBF_BOOKMARK_COUNT; ++i) {
    CKTPControl* pItem = pList->GetControls()->Add(ktpControlButton, ID_CBF_BOOKMARK_FIRST + i);
    if (pItem == nullptr) continue;
    // Ten entries make a chapter. For i = 23 the caption is "Chapter 3.4  Staff": 23 / 10 + 1 is
    // 3, 23 % 10 + 1 is 4, and index 3 of the table is Staff.
    const std::wstring caption =
        L"Chapter " + std::to_wstring(i / 10 + 1) + L"." + std::to_wstring(i % 10 + 1) + L"  " + kChapters[i % 10];
    pItem->SetCaption(caption.c_str());
    if (i % 10 == 0) pItem->SetBeginGroup(TRUE);
  }
  // Scrolling can be asked about only after opening. A menu that opened but fits the screen counts
  // as a miss, since the picture is meant to show the arrows.
  if (scene.openPopup(scene.menuBar(), pBookmarks) == nullptr || !pList->IsScrolling()) {
    album.miss(name, description, L"the long menu did not open scrolling");
    return;
  }
  // The down arrow's timer, step by step, until the middle of the list
  // shows in the middle of the menu.
  const int nTotal = pList->GetControlCount();
  // The control count bounds the loop, so it ends even if the middle is never reached.
  for (int step = 0; step < nTotal; ++step) {
    const int nShown = pList->GetScrollEnd() - pList->GetScrollFirst();
    // Stops once the middle of the visible range reaches the middle of the list. With 60 controls
    // and 20 of them visible, that is when the first visible index is 20, as 20 + 10 reaches 30.
    if (pList->GetScrollFirst() + nShown / 2 >= nTotal / 2) break;
    if (!pList->OnScrollTimer(KTP_TIMER_POPUP_SCROLL_DOWN)) break;
  }
  pList->Invalidate(FALSE);
  pump(150);
  // An empty rectangle means the arrow is not shown. This is only noted on stderr, and the picture
  // is still taken.
  if (pList->GetScrollUpArrow().rc.IsRectEmpty() || pList->GetScrollDownArrow().rc.IsRectEmpty())
    std::fwprintf(stderr, L"note: %ls: not both scroll arrows are shown\n", name.c_str());
  shootFrameScene(album, name, description, scene, 10);
}

// Floats the docked bar first, lays the frame out again without it, and only then measures both
// windows and moves the bar to its place.
void shootFrameFloating(Album& album, CommandIconStore& icons, const CommandBarsFrame::Setup& look) {
  CommandBarsFrame scene(look, icons);
  const std::wstring name = scene.pictureName(L"floating");
  const std::wstring description = L"The Standard bar floating over the frame (" + scene.lookName() +
                                   L"): its own caption with the hide button, the menu bar alone at the top.";
  if (!scene.ready()) return missAll(album, scene, {L"floating"}, description);
  parkCursor();
  CKTPToolBar* pStandard = scene.standard();
  // Floating must succeed and leave the bar with a window, because the code below measures and
  // moves that window.
  if (!pStandard->SetPosition(ktpBarFloating) || !pStandard->GetSafeHwnd()) {
    album.miss(name, description, L"the bar did not float");
    return;
  }
  scene.refresh();
  CRect rcFrame;
  scene.frame().GetWindowRect(&rcFrame);
  CRect rcBar;
  pStandard->GetWindowRect(&rcBar);
  // Keeps the bar 60 pixels inside the frame's trailing edge. With a frame from 100 to 740 and a
  // bar 200 wide, x is 480 left to right and 160 right to left.
  const int x = look.rightToLeft ? rcFrame.left + 60 : rcFrame.right - rcBar.Width() - 60;
  // Only the position changes: the zero size is ignored, and the bar is neither raised nor
  // activated.
  pStandard->SetWindowPos(nullptr, x, rcFrame.top + 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  pStandard->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
  pump(150);
  shootFrameScene(album, name, description, scene);
}

// A frame too narrow for the Standard bar, whose chevron then holds the rest.
static CommandBarsFrame::Setup narrowFrame(const CommandBarsFrame::Setup& look) {
  // Copies the whole look and replaces only size and title, so theme, direction, DPI, colours and
  // the names built from them stay those of the caller's look.
  CommandBarsFrame::Setup setup = look;
  setup.width = 250;
  setup.height = 300;
  setup.title = L"Notes - Writer";
  return setup;
}

void shootFrameChevron(Album& album, CommandIconStore& icons, const CommandBarsFrame::Setup& look) {
  CommandBarsFrame scene(narrowFrame(look), icons);
  const std::wstring name = scene.pictureName(L"chevron");
  const std::wstring description =
      L"A narrow frame (" + scene.lookName() +
      L"): the menu bar wraps onto a second row, the Standard bar keeps what fits and its chevron is open on "
      L"the controls that did not fit.";
  if (!scene.ready()) return missAll(album, scene, {L"chevron"}, description);
  parkCursor();
  // The chevron is an ordinary control of the bar with a reserved id, so it is found and opened
  // like any menu.
  CKTPControl* pExpand = findControl(scene.standard(), KTP_ID_TOOLBAR_EXPAND);
  if (pExpand == nullptr || scene.openPopup(scene.standard(), pExpand) == nullptr) {
    album.miss(name, description, L"the bar's chevron did not open");
    return;
  }
  shootFrameScene(album, name, description, scene);
}

void shootFrameChevronCustomizeList(Album& album, CommandIconStore& icons, const CommandBarsFrame::Setup& look) {
  CommandBarsFrame scene(narrowFrame(look), icons);
  const std::wstring name = scene.pictureName(L"chevron-customize");
  const std::wstring description =
      L"The same chevron (" + scene.lookName() +
      L") where the owner offers its customise list: the list open beside it, one entry per control of the "
      L"Standard bar, checked while the control is shown, and the entry that resets the bar.";
  if (!scene.ready()) return missAll(album, scene, {L"chevron-customize"}, description);
  parkCursor();
  // Set before the chevron opens, because the list's entry is looked for in the popup that opening
  // returns.
  scene.owner()->m_bCustomizeList = TRUE;
  CKTPPopupBar* pChevron = scene.openPopup(scene.standard(), findControl(scene.standard(), KTP_ID_TOOLBAR_EXPAND));
  // If the chevron did not open, pChevron is null, the search returns null and the test below
  // reports the miss.
  CKTPControl* pList = findControl(pChevron, KTP_ID_TOOLBAR_CUSTOMIZELIST);
  if (pList == nullptr || scene.openPopup(pChevron, pList) == nullptr) {
    album.miss(name, description, L"the customise list did not open");
    return;
  }
  shootFrameScene(album, name, description, scene);
}

void shootFrameSplit(Album& album, CommandIconStore& icons, const CommandBarsFrame::Setup& look) {
  CommandBarsFrame scene(look, icons);
  const std::wstring name = scene.pictureName(L"split");
  const std::wstring description =
      L"Undo's split button with its drop-down open (" + scene.lookName() +
      L"): the list of changes it can take back, joined to the button by the small shadow beside it.";
  if (!scene.ready()) return missAll(album, scene, {L"split"}, description);
  parkCursor();
  // The drop-down is opened through the bar and not by a mouse click, so the cursor stays parked
  // away from the button.
  if (scene.openPopup(scene.standard(), findControl(scene.standard(), ID_CB_UNDO)) == nullptr) {
    album.miss(name, description, L"the drop-down did not open");
    return;
  }
  shootFrameScene(album, name, description, scene);
}

namespace {

// The context menu's picture is taken from inside the owner's modal loop by
// a thread timer, which then ends the menu as a click elsewhere would.
struct ContextShot {
  // The album and the scene are borrowed. Both must outlive the tracking call, as they do in
  // shootFrameContext.
  Album* album;
  CommandBarsFrame* scene;
  std::wstring name;
  std::wstring description;
  // Set by the timer when it takes the picture. If it is still false after TrackPopupMenu returns,
  // the caller takes the picture itself.
  bool taken = false;
};
// A timer callback carries no pointer of the caller's, so the shot reaches it through this global.
// It is set only while shootFrameContext is tracking and is null otherwise.
ContextShot* g_contextShot = nullptr;

// The timer would repeat, so it is killed first, and the shot is marked taken before the picture.
// Should messages be handled while the picture is made, a second call then returns at once. The
// menu is ended last, since it has to be open for the picture.
void CALLBACK contextTimer(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  ContextShot* shot = g_contextShot;
  if (shot == nullptr || shot->taken) return;
  shot->taken = true;
  shootFrameScene(*shot->album, shot->name, shot->description, *shot->scene);
  KTPMouseManager()->SendTrackLost();
}

}  // namespace

// Sends a real right-click to find where the menu belongs, then opens it with TrackPopupMenu,
// which blocks while its loop runs. A timer set beforehand takes the picture from inside that
// loop, and a direct PopupAt stands in when the timer never fired.
void shootFrameContext(Album& album, CommandIconStore& icons, int nTheme, bool bRightToLeft) {
  CommandBarsFrame scene(frameLook(nTheme, bRightToLeft), icons);
  ContextShot shot{&album, &scene, scene.pictureName(L"context"),
                   L"A context menu from a right-click on the document (" + scene.lookName() +
                       L"), shown by the owner's TrackPopupMenu at the cursor."};
  if (!scene.ready()) return missAll(album, scene, {L"context"}, shot.description);
  CMenu menu;
  if (!menu.LoadMenu(IDR_CBF_CONTEXT_MENU)) {
    album.miss(shot.name, shot.description, L"the context menu's resource is missing");
    return;
  }
  // This function holds a reference to the popup bar and gives it back at the end, after the
  // popups are closed.
  CKTPPopupBar* pPopup = CKTPPopupBar::CreatePopupBar(scene.owner());
  if (pPopup == nullptr) {
    album.miss(shot.name, shot.description, L"no popup bar");
    return;
  }
  // The resource's top level is only a holder, so the menu shown is its first submenu. The pointer
  // belongs to the CMenu above and is not freed here.
  CMenu* pSub = menu.GetSubMenu(0);
  pPopup->LoadMenu(pSub);

  // A right-click on the page; the system turns the release into
  // WM_CONTEXTMENU, which the scene answers with the owner's context menu.
  CWnd* pView = scene.frame().GetDlgItem(AFX_IDW_PANE_FIRST);
  CRect rcView;
  pView->GetWindowRect(&rcView);
  const POINT pt{rcView.left + rcView.Width() / 2, rcView.top + 90};
  sendSceneMouse(MOUSEEVENTF_MOVE, pt.x, pt.y);
  pump(60);
  sendSceneMouse(MOUSEEVENTF_RIGHTDOWN);
  sendSceneMouse(MOUSEEVENTF_RIGHTUP);
  // The fallback: if the release never arrives, the menu opens at the point aimed at.
  POINT at = pt;
  bool clicked = false;
  MSG msg;
  const ULONGLONG deadline = ::GetTickCount64() + 1500;
  // Messages are pumped by hand for up to 1.5 seconds so that the release can be seen before it is
  // dispatched. It is removed and not passed on, so default handling does not make a
  // WM_CONTEXTMENU of it, and the menu opens from the code below instead.
  while (!clicked && ::GetTickCount64() < deadline) {
    if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::Sleep(10);
      continue;
    }
    if (msg.message == WM_RBUTTONUP && msg.hwnd == pView->m_hWnd) {
      // Mouse messages pack two signed 16-bit client coordinates. Without the casts to short, a
      // value such as -10 would read as 65526.
      at = POINT{static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
      ::ClientToScreen(msg.hwnd, &at);
      clicked = true;
      break;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  if (!clicked) std::fwprintf(stderr, L"note: %ls: the right-click did not arrive; the menu opened at its point\n",
                              shot.name.c_str());

  // Must be set before the timer starts, because the callback does nothing when it finds null.
  g_contextShot = &shot;
  // With no window the system chooses the timer's id and ignores the 0. The callback runs from
  // whichever message loop dispatches the timer, here the menu's own.
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 250, &contextTimer);
  const int nResult = CKTPCommandBars::TrackPopupMenu(pPopup, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y,
                                                      &scene.frame());
  if (!shot.taken) {
    // The loop did not run: the menu opened at the point as TrackPopupMenu
    // would open it, and the picture taken outside a loop.
    std::fwprintf(stderr, L"note: %ls: TrackPopupMenu answered %d without a loop; the menu opened at its point\n",
                  shot.name.c_str(), nResult);
    ::KillTimer(nullptr, timer);
    pPopup->m_bContextMenu = TRUE;
    if (pPopup->PopupAt(at.x, at.y)) {
      pump(150);
      shot.taken = true;
      shootFrameScene(album, shot.name, shot.description, scene);
    } else {
      album.miss(shot.name, shot.description, L"the context menu did not open");
    }
  }
  // Cleared before shot goes out of scope, so that a late callback finds null and not a dead
  // object.
  g_contextShot = nullptr;
  scene.closePopups();
  // Gives back the reference from CreatePopupBar, only after closePopups has taken the menu down.
  pPopup->InternalRelease();
}

// Plays a drag of the menu's gripper from a second thread, then looks for the tool bar it should
// have made. If there is none, an equivalent bar is built from the menu's controls, and both ways
// end in the same repaint and picture.
void shootFrameTearOff(Album& album, CommandIconStore& icons, int nTheme, bool bRightToLeft) {
  CommandBarsFrame scene(frameLook(nTheme, bRightToLeft), icons);
  const std::wstring name = scene.pictureName(L"tearoff");
  const std::wstring description =
      L"Insert torn off (" + scene.lookName() +
      L"): dragged by the gripper at its top, the menu became the floating tool bar \"Insert\" over the "
      L"document, with its caption and hide button.";
  if (!scene.ready()) return missAll(album, scene, {L"tearoff"}, description);
  CKTPControl* pInsert = scene.menu(L'I');
  CKTPPopupBar* pMenu = popupOf(pInsert);
  if (pMenu == nullptr) {
    album.miss(name, description, L"the menu bar has no Insert menu");
    return;
  }
  // Set before the menu opens, since the gripper is measured afterwards. The id is the one used
  // below to find the torn-off bar, so the two must match.
  pMenu->m_bTearOffPopup = TRUE;
  pMenu->m_strTearOffCaption = L"Insert";
  pMenu->m_nTearOffId = IDR_CBF_FORMAT;
  parkCursor();
  if (scene.openPopup(scene.menuBar(), pInsert) == nullptr) {
    album.miss(name, description, L"Insert did not open");
    return;
  }
  // The drag from the gripper, out beside the frame, played from another
  // thread one event at a time while this one runs the popup's drag loop.
  const CRect rcGripper = pMenu->GetTearOffRect();
  // With no gripper there is nothing to drag, and the code goes on to build the bar itself.
  if (!rcGripper.IsRectEmpty()) {
    POINT pt{rcGripper.CenterPoint().x, rcGripper.CenterPoint().y};
    ::ClientToScreen(pMenu->GetSafeHwnd(), &pt);
    sendSceneMouse(MOUSEEVENTF_MOVE, pt.x, pt.y);
    pump(100);
    // Right to left, the drag goes to the left instead.
    const int dx = bRightToLeft ? -1 : 1;
    std::vector<INPUT> drag;
    drag.push_back(mouseInput(MOUSEEVENTF_LEFTDOWN, pt));
    // Twelve moves of 28 across and 14 down end 336 pixels to the side and 168 below the gripper's
    // centre. They are absolute, so each lands on its own point whatever came before.
    for (int step = 1; step <= 12; ++step)
      drag.push_back(mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE,
                                POINT{pt.x + dx * step * 28, pt.y + step * 14}));
    // The release carries no absolute flag, so its point is not used and it happens where the last
    // move left the cursor.
    drag.push_back(mouseInput(MOUSEEVENTF_LEFTUP, POINT{pt.x + dx * 12 * 28, pt.y + 12 * 14}));
    // Written by the player thread and read by this one, hence atomic.
    std::atomic<bool> played{false};
    // The thread borrows drag and played by reference, so it must be joined before they go out of
    // scope. Its 14 events at 70 ms each take about a second, during which this thread keeps
    // pumping.
    std::thread player([&drag, &played] {
      for (INPUT& input : drag) {
        ::SendInput(1, &input, sizeof(INPUT));
        ::Sleep(70);
      }
      played = true;
    });
    while (!played) pump(20);
    player.join();
    pump(300);
  }
  parkCursor();
  scene.closePopups();
  // Tearing off counts as done only if the owner has a bar with this id, that bar has a window,
  // and the window is visible.
  CKTPToolBar* pTorn = scene.owner()->GetToolBar(IDR_CBF_FORMAT);
  if (pTorn == nullptr || !pTorn->GetSafeHwnd() || !::IsWindowVisible(pTorn->m_hWnd)) {
    // Where tearing off is not there yet, the bar it makes is made here:
    // the menu's controls on a floating tool bar with the menu's caption.
    std::fwprintf(stderr, L"note: %ls: the drag tore nothing off; the torn-off bar made by the picture\n",
                  name.c_str());
    pTorn = scene.owner()->Add(L"Insert", IDR_CBF_FORMAT, TRUE);
    if (pTorn == nullptr) {
      // Where the owner makes no bar itself, one is created and handed over. The creating
      // reference is then released, so the bar stays valid through the owner, and title and id are
      // set by hand.
      pTorn = new CKTPToolBar();
      scene.owner()->AddToolBar(pTorn);
      pTorn->InternalRelease();
      pTorn->SetTitle(L"Insert");
      pTorn->m_nBarID = IDR_CBF_FORMAT;
    }
    pTorn->SetTearOff(TRUE);
    CKTPControls* pControls = pMenu->GetControls();
    for (int i = 0; i < pControls->GetCount(); ++i) {
      // Clones are added, so the Insert menu keeps its own controls.
      pTorn->GetControls()->AddClone(pControls->GetAt(i), -1, TRUE);
    }
    if (!pTorn->SetPosition(ktpBarFloating)) {
      album.miss(name, description, L"the torn-off bar did not float");
      return;
    }
    CRect rcFrame;
    scene.frame().GetWindowRect(&rcFrame);
    // Left to right the bar stands 200 pixels in from the frame's left edge, right to left only
    // 40.
    const int x = bRightToLeft ? rcFrame.left + 40 : rcFrame.left + 200;
    pTorn->SetWindowPos(nullptr, x, rcFrame.top + 170, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Shows the bar without activating it.
    pTorn->ShowWindow(SW_SHOWNA);
  }
  pTorn->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
  pump(150);
  shootFrameScene(album, name, description, scene);
}

}  // namespace galleryhost
