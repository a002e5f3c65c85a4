// The "command-bars frame" page's docked frame: bars on the frame's four
// edges as a program docks them (the Standard and Format bars on two rows
// under the menu bar, Drawing down the left edge, Review along the bottom,
// the Styles dialog bar with its list down the right edge, Table floating),
// the dialog bar's caption active with the focus in its list and inactive
// without, customise mode in the middle of a control's drag, and the Format
// bar in the middle of its drag from the top edge to the left one.
#include "tools/gallery-host/commandbars-frame/CommandBarsFrameDocked.h"

#include <atomic>
#include <cstdio>
#include <thread>

#include "platform/wnd/CmdUI.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/dialogbar/KTPDialogBar.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/docking/KTPDockBar.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "tools/gallery-host/host/Album.h"
#include "tools/gallery-host/commandbars-frame/CommandBarsFrameIds.h"

namespace galleryhost {

namespace {

// The paragraph styles the Styles bar lists.
const wchar_t* const kParagraphStyles[] = {L"Normal", L"Title",       L"Heading 1", L"Heading 2", L"Heading 3",
                                           L"Quote",  L"List bullet", L"Caption",   L"Footnote",  L"Table grid"};
constexpr int kSelectedStyle = 3;

// The picture taken from inside a modal loop by a thread timer, once the
// input player has paused.
struct LoopShot {
  std::function<void()> shoot;
  std::atomic<bool> paused{false};
  std::atomic<bool> taken{false};
  bool busy = false;
};
LoopShot* g_loopShot = nullptr;

void CALLBACK loopShotTimer(HWND, UINT, UINT_PTR, DWORD) {
  LoopShot* shot = g_loopShot;
  if (shot == nullptr || shot->busy || !shot->paused || shot->taken) return;
  shot->busy = true;
  shot->shoot();
  shot->busy = false;
  shot->taken = true;
}

CPoint centreOf(const CRect& rc) { return rc.CenterPoint(); }

CRect windowRect(CWnd* pWnd) {
  CRect rc;
  if (pWnd != nullptr && pWnd->GetSafeHwnd()) pWnd->GetWindowRect(&rc);
  return rc;
}

}  // namespace

INPUT mouseInputAt(DWORD flags, POINT pt) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
  input.mi.dx = MulDiv(pt.x, 65535, ::GetSystemMetrics(SM_CXSCREEN) - 1);
  input.mi.dy = MulDiv(pt.y, 65535, ::GetSystemMetrics(SM_CYSCREEN) - 1);
  return input;
}

INPUT keyInput(WORD vk, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return input;
}

bool playInputAndShoot(const std::vector<INPUT>& before, const std::vector<INPUT>& after,
                       const std::function<void()>& shoot) {
  LoopShot shot;
  shot.shoot = shoot;
  g_loopShot = &shot;
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 40, &loopShotTimer);
  std::atomic<bool> played{false};
  std::thread player([&] {
    for (INPUT input : before) {
      ::SendInput(1, &input, sizeof(INPUT));
      ::Sleep(60);
    }
    ::Sleep(250);
    shot.paused = true;
    // The picture takes a moment; a loop that never ran leaves it to the
    // timer outside any loop, which the page's own pumping fires.
    for (int i = 0; i < 240 && !shot.taken; ++i) ::Sleep(25);
    for (INPUT input : after) {
      ::SendInput(1, &input, sizeof(INPUT));
      ::Sleep(60);
    }
    played = true;
  });
  while (!played) pump(20);
  player.join();
  pump(200);
  ::KillTimer(nullptr, timer);
  g_loopShot = nullptr;
  return shot.taken;
}

void parkFrameCursor() {
  ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 4, ::GetSystemMetrics(SM_CYSCREEN) - 4);
}

void settleFrame(DockedFrame& docked) {
  CommandBarsFrame& scene = docked.scene();
  if (scene.owner() != nullptr) scene.owner()->HideKeyboardTips();
  scene.closePopups();
  for (int i = 0; scene.owner() != nullptr && i < scene.owner()->GetToolBarCount(); ++i) {
    CKTPToolBar* pBar = scene.owner()->GetToolBarAt(i);
    if (pBar->m_bTracking) pBar->SetTrackingMode(FALSE);
  }
  // Floating bars are owned by the frame and so stand above it; the test
  // display's window manager lets an activated owner cover them, so they
  // are lifted again.
  for (int i = 0; scene.owner() != nullptr && i < scene.owner()->GetToolBarCount(); ++i) {
    CKTPToolBar* pBar = scene.owner()->GetToolBarAt(i);
    if (pBar->GetPosition() == ktpBarFloating && pBar->GetSafeHwnd() && ::IsWindowVisible(pBar->m_hWnd))
      ::SetWindowPos(pBar->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  parkFrameCursor();
  pump(80);
}

// --- DockedFrame. ---

DockedFrame::DockedFrame(int nTheme, bool bRightToLeft, CommandIconStore& icons)
    : DockedFrame(frameLook(nTheme, bRightToLeft), icons) {}

DockedFrame::DockedFrame(const CommandBarsFrame::Setup& look, CommandIconStore& icons) {
  const bool bRightToLeft = look.rightToLeft;
  CommandBarsFrame::Setup setup = look;
  setup.width = 760;
  setup.height = 540;
  setup.menu = IDR_CBF_DOCK_MENU;
  setup.title = L"Annual report.doc - Writer";
  scene_ = std::make_unique<CommandBarsFrame>(setup, icons);
  if (!scene_->ready()) return;
  CKTPCommandBars* pOwner = scene_->owner();

  format_ = addBar(L"Format", IDR_CBF_FORMAT, ktpBarTop,
                   {{ID_CBF_BOLD, false},
                    {ID_CBF_ITALIC, false},
                    {ID_CBF_UNDERLINE, false},
                    {ID_CBF_ALIGN_LEFT, true},
                    {ID_CBF_ALIGN_CENTRE, false},
                    {ID_CBF_ALIGN_RIGHT, false},
                    {ID_CBF_BULLETS, true},
                    {ID_CBF_NUMBERING, false},
                    {ID_CBF_OUTDENT, true},
                    {ID_CBF_INDENT, false}});
  drawing_ = addBar(L"Drawing", IDR_CBF_DRAWING, ktpBarLeft,
                    {{ID_CBF_DRAW_SELECT, false},
                     {ID_CBF_DRAW_LINE, true},
                     {ID_CBF_DRAW_ARROW, false},
                     {ID_CBF_DRAW_RECT, false},
                     {ID_CBF_DRAW_ELLIPSE, false},
                     {ID_CBF_DRAW_TEXTBOX, true},
                     {ID_CBF_PICTURE, false}});
  review_ = addBar(L"Review", IDR_CBF_REVIEW, ktpBarBottom,
                   {{ID_CBF_TRACK_CHANGES, false},
                    {ID_CBF_COMMENT, true},
                    {ID_CBF_REVIEW_PREV, true},
                    {ID_CBF_REVIEW_NEXT, false},
                    {ID_CBF_REVIEW_ACCEPT, true},
                    {ID_CBF_REVIEW_REJECT, false}});
  if (review_ != nullptr) {
    // Track changes shows its caption beside its icon, and is on.
    if (CKTPControl* pTrack = review_->GetControls()->FindControl(ID_CBF_TRACK_CHANGES)) {
      pTrack->SetStyle(ktpButtonIconAndCaption);
      pTrack->SetFlags(pTrack->GetFlags() | 0x8);
      pTrack->SetChecked(TRUE);
    }
  }

  // The Styles dialog bar down the right edge, its list of styles inside.
  styles_ = new CKTPDialogBar();
  pOwner->AddToolBar(styles_);
  styles_->InternalRelease();
  styles_->SetTitle(L"Styles");
  styles_->m_nBarID = IDR_CBF_STYLES;
  styles_->SetSize(CSize(::MulDiv(150, look.dpi, 96), ::MulDiv(360, look.dpi, 96)));
  if (!pOwner->DockCommandBar(styles_, ktpBarRight)) {
    std::fwprintf(stderr, L"note: command-bars frame: the Styles bar did not dock at the right edge\n");
    if (!styles_->GetSafeHwnd()) styles_->CreateToolBarWindow(&scene_->frame(), FALSE);
  }
  if (styles_->GetSafeHwnd()) {
    list_ = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"",
                              WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 0, 0, 100, 100,
                              styles_->m_hWnd, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    if (list_ != nullptr) {
      ::SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
      for (const wchar_t* style : kParagraphStyles)
        ::SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(style));
      ::SendMessageW(list_, LB_SETCURSEL, kSelectedStyle, 0);
      styles_->SetChild(list_);
    }
  }

  // Table floating over the page; Web made but hidden.
  table_ = addBar(L"Table", IDR_CBF_TABLE, ktpBarTop,
                  {{ID_CBF_TABLE, false},
                   {ID_CBF_ROW_INSERT, true},
                   {ID_CBF_COLUMN_INSERT, false},
                   {ID_CBF_ROW_DELETE, false},
                   {ID_CBF_SORT, true}});
  web_ = addBar(L"Web", IDR_CBF_WEB, ktpBarTop, {{ID_CBF_WEB_BACK, false}, {ID_CBF_WEB_FORWARD, false}, {ID_CBF_LINK, true}});
  if (web_ != nullptr) web_->SetVisible(FALSE);
  scene_->refresh();
  if (table_ != nullptr && pOwner->FloatCommandBar(table_) && table_->GetSafeHwnd()) {
    scene_->refresh();
    CRect rcView;
    ::GetWindowRect(view(), &rcView);
    const CRect rcTable = windowRect(table_);
    const int x = bRightToLeft ? rcView.left + 60 : rcView.right - rcTable.Width() - 60;
    table_->SetWindowPos(nullptr, x, rcView.bottom - rcTable.Height() - 50, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    table_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
  }
  ready_ = format_ != nullptr && drawing_ != nullptr && review_ != nullptr && list_ != nullptr;
}

DockedFrame::~DockedFrame() = default;

HWND DockedFrame::view() const {
  return scene_ != nullptr ? ::GetDlgItem(scene_->frame().m_hWnd, AFX_IDW_PANE_FIRST) : nullptr;
}

CKTPToolBar* DockedFrame::addBar(LPCWSTR lpszTitle, UINT nId, int nPosition,
                                 std::initializer_list<std::pair<int, bool>> controls) {
  CKTPCommandBars* pOwner = scene_->owner();
  CKTPToolBar* pBar = pOwner->Add(lpszTitle, nId, FALSE);
  if (pBar == nullptr) return nullptr;
  for (const auto& [nControl, bGroup] : controls)
    if (CKTPControl* pControl = pBar->GetControls()->Add(ktpControlButton, nControl)) pControl->SetBeginGroup(bGroup);
  if (nPosition != ktpBarTop && !pOwner->DockCommandBar(pBar, nPosition))
    std::fwprintf(stderr, L"note: command-bars frame: \"%ls\" did not dock at edge %d\n", lpszTitle, nPosition);
  return pBar;
}

void DockedFrame::focus(HWND hwnd) {
  ::SetForegroundWindow(scene_->frame().m_hWnd);
  ::SetFocus(hwnd);
  pump(60);
  idleUpdate();
}

void DockedFrame::idleUpdate() {
  CKTPCommandBars* pOwner = scene_->owner();
  for (int i = 0; i < pOwner->GetToolBarCount(); ++i) {
    CKTPToolBar* pBar = pOwner->GetToolBarAt(i);
    if (pBar->GetSafeHwnd()) ::SendMessageW(pBar->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
  }
  pump(100);
}

// --- The pictures. ---

namespace {

void shootDockedLayout(Album& album, DockedFrame& docked) {
  CommandBarsFrame& scene = docked.scene();
  const std::wstring active = scene.pictureName(L"docked-active");
  const std::wstring inactive = scene.pictureName(L"docked-inactive");
  const std::wstring layout =
      L"bars on every edge (" + scene.lookName() +
      L"): the menu bar, then Standard and Format on two rows at the top, Drawing docked down the left edge, "
      L"Review along the bottom, the Styles dialog bar down the right edge hosting its list of paragraph "
      L"styles, and Table floating over the page";
  docked.focus(docked.styleList());
  settleFrame(docked);
  if (!docked.styles()->IsActive())
    std::fwprintf(stderr, L"note: %ls: the Styles bar does not show itself active\n", active.c_str());
  shootFrameScene(album, active, L"A frame with " + layout + L"; the focus in the list, so the Styles caption is active.",
                  scene);
  docked.focus(docked.view());
  settleFrame(docked);
  shootFrameScene(album, inactive,
                  L"The same frame with the focus back on the page: the Styles caption drawn inactive (" +
                      scene.lookName() + L").",
                  scene);
}

}  // namespace

// A customise drag of Print from the Standard bar, held between Bold and
// Italic on the Format bar, taken from inside the drag tracker's loop, then
// Escape: nothing changes.
void shootDockedCustomize(Album& album, DockedFrame& docked) {
  CommandBarsFrame& scene = docked.scene();
  const std::wstring name = scene.pictureName(L"customize");
  const std::wstring description =
      L"Customise mode (" + scene.lookName() +
      L"): Print dragged off the Standard bar, framed as the control being dragged, held between Bold and "
      L"Italic on the Format bar, where the insertion marker stands; the move cursor under the mouse.";
  CKTPControl* pPrint = scene.standard()->GetControls()->FindControl(ID_CB_PRINT);
  CKTPControl* pBold = docked.format()->GetControls()->FindControl(ID_CBF_BOLD);
  if (pPrint == nullptr || pBold == nullptr) {
    album.miss(name, description, L"Print or Bold is missing");
    return;
  }
  settleFrame(docked);
  scene.owner()->SetCustomizeMode(TRUE);
  scene.refresh();
  CPoint from = centreOf(pPrint->GetRect());
  ::ClientToScreen(scene.standard()->m_hWnd, &from);
  // The boundary between Bold and Italic, a little into Italic's half.
  const CRect rcBold = pBold->GetRect();
  // The pointer low on the bar, so that the marker above it shows.
  CPoint to(rcBold.right + 2, rcBold.bottom - 3);
  ::ClientToScreen(docked.format()->m_hWnd, &to);
  std::vector<INPUT> before{mouseInputAt(0, from), mouseInputAt(MOUSEEVENTF_LEFTDOWN, from)};
  for (int step = 1; step <= 10; ++step)
    before.push_back(mouseInputAt(0, POINT{from.x + (to.x - from.x) * step / 10, from.y + (to.y - from.y) * step / 10}));
  const std::vector<INPUT> after{keyInput(VK_ESCAPE, false), keyInput(VK_ESCAPE, true),
                                 mouseInputAt(MOUSEEVENTF_LEFTUP, to)};
  bool shot = false;
  const bool taken = playInputAndShoot(before, after, [&] {
    shot = shootFrameScene(album, name, description, scene, 18, true);
  });
  if (!taken || !shot) album.miss(name, description, L"the drag did not reach the Format bar");
  scene.owner()->SetCustomizeMode(FALSE);
  scene.refresh();
  settleFrame(docked);
}

namespace {

// The Format bar dragged by its gripper from the top edge over the left
// one, taken while the button is still down.
void shootDrag(Album& album, DockedFrame& docked) {
  CommandBarsFrame& scene = docked.scene();
  const std::wstring name = scene.pictureName(L"drag");
  const std::wstring description =
      L"A drag in progress (" + scene.lookName() +
      L"): the Format bar taken by its gripper from the second top row and held over the left edge, where it "
      L"has docked upright beside Drawing while the button is still down; the four-way arrow under the mouse.";
  settleFrame(docked);
  CKTPToolBar* pFormat = docked.format();
  const CRect rcBar = windowRect(pFormat);
  const bool rtl = scene.setup().rightToLeft;
  // The gripper: the bar's leading end.
  const CPoint from(rtl ? rcBar.right - 4 : rcBar.left + 4, rcBar.CenterPoint().y);
  CKTPDockBar* pLeft = scene.owner()->GetDockBar(ktpBarLeft);
  CRect rcLeft = windowRect(pLeft);
  CRect rcFrame;
  scene.frame().GetWindowRect(&rcFrame);
  if (rcLeft.IsRectEmpty()) {
    std::fwprintf(stderr, L"note: %ls: no left dock bar; the drag goes to the frame's left edge\n", name.c_str());
    rcLeft = CRect(rtl ? rcFrame.right - 30 : rcFrame.left + 4, rcBar.bottom + 20, rtl ? rcFrame.right - 4 : rcFrame.left + 30,
                   rcFrame.bottom - 40);
  }
  // Below the middle of the left edge, past the Drawing bar's end.
  const CPoint to(rcLeft.CenterPoint().x, rcLeft.top + rcLeft.Height() * 2 / 3);
  std::vector<INPUT> before{mouseInputAt(0, from), mouseInputAt(MOUSEEVENTF_LEFTDOWN, from)};
  for (int step = 1; step <= 12; ++step)
    before.push_back(mouseInputAt(0, POINT{from.x + (to.x - from.x) * step / 12, from.y + (to.y - from.y) * step / 12}));
  const std::vector<INPUT> after{mouseInputAt(MOUSEEVENTF_LEFTUP, to)};
  bool shot = false;
  const bool taken = playInputAndShoot(before, after, [&] {
    if (pFormat->GetPosition() != ktpBarLeft)
      std::fwprintf(stderr, L"note: %ls: the bar stands at position %d, not at the left edge\n", name.c_str(),
                    pFormat->GetPosition());
    // The display's window manager copies a moved child's old pixels
    // wrongly in a mirrored frame and leaves them: the frame repaints whole
    // before the picture.
    if (rtl)
      scene.frame().RedrawWindow(nullptr, nullptr,
                                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    shot = shootFrameScene(album, name, description, scene, 18, true);
  });
  if (!taken || !shot) album.miss(name, description, L"the drag was not taken");
  settleFrame(docked);
}

}  // namespace

void shootFrameDocked(Album& album, CommandIconStore& icons, int nTheme, bool bRightToLeft) {
  DockedFrame docked(nTheme, bRightToLeft, icons);
  const wchar_t* const kPictures[] = {L"docked-active", L"docked-inactive", L"tips-menubar", L"tips-file",
                                      L"recent",        L"toolbars",        L"customize",    L"drag"};
  if (!docked.ready()) {
    std::wstring look = L"theme " + std::to_wstring(nTheme) + (bRightToLeft ? L", right to left" : L"");
    for (const wchar_t* what : kPictures)
      album.miss(docked.scene().pictureName(what), L"The docked frame (" + look + L").",
                 L"the frame or its bars were not made");
    return;
  }
  shootDockedLayout(album, docked);
  shootDockedMenus(album, docked);
  shootDockedCustomize(album, docked);
  // Last: the drag changes the frame's layout.
  shootDrag(album, docked);
}

}  // namespace galleryhost
