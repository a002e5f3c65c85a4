// The "command bars" page's live bars: a Standard bar living as a child
// window of a document frame on the screen, in themes 0 and 8, with a real
// slider window (msctls_trackbar32) hosted among its buttons by a custom
// control. The pictures are taken from the screen: a button hot under the
// real cursor with its tooltip "Save (Ctrl+S)" (the owner knows the key),
// a button held down by the real left button, and the bar driven from the
// keyboard with its focus cues. The bar is a small subclass that makes a
// child window and lays itself out in one docked row, so that the scene
// needs no command-bars object; tool bars docked in a frame by their
// command bars are on the "commandbars-frame" page.
#include "platform/platform.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/common/tooltips/KTPToolTipContext.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/owner/KTPShortcutManager.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlCustom.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "tools/gallery-host/host/Album.h"
#include "tools/gallery-host/host/Board.h"
#include "tools/gallery-host/commandbars/CommandBarsPage.h"
#include "tools/gallery-host/commandbars/CommandBarsPageIds.h"
#include "tools/gallery-host/host/SkinSceneWindow.h"
#include "tools/gallery-host/tabs/TabsPage.h"

namespace galleryhost {

namespace {

constexpr int kFrameWidth = 560;
constexpr int kFrameHeight = 190;
constexpr int kSliderWidth = 110;
// Long enough for the system tooltip control's initial delay.
constexpr DWORD kTipWaitMs = 2500;

void pressKey(WORD key) {
  INPUT input[2]{};
  input[0].type = input[1].type = INPUT_KEYBOARD;
  input[0].ki.wVk = input[1].ki.wVk = key;
  input[1].ki.dwFlags = KEYEVENTF_KEYUP;
  ::SendInput(2, input, sizeof(INPUT));
}

// Says in the log where a state was made by code because the bar did not
// take it from the mouse.
void noteMadeByCode(const std::wstring& picture, const wchar_t* what) {
  std::fwprintf(stderr, L"note: %ls: %ls made by code (the bar did not take it from the mouse)\n", picture.c_str(),
                what);
}

// A bar that lives as a child window of the frame.
class LiveBar : public CKTPCommandBar {
 public:
  BOOL IsVisible() const override { return GetSafeHwnd() && ::IsWindowVisible(m_hWnd); }

  BOOL CreateChild(CWnd* pParent) {
    return CreateEx(0, AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW)), L"",
                    WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, kFrameWidth, 30), pParent, 0xE800);
  }

  // One row, docked at the top, the gripper before it, as a docked tool bar
  // is laid out.
  CSize layOut() {
    CClientDC dc(this);
    CKTPPaintManager* pLook = GetPaintManager();
    CFont* pOldFont = dc.SelectObject(pLook->GetBarFont(this));
    CRect rcBorders = pLook->GetBarBorderMargins(this);
    if (GetStyle() & CBRS_GRIPPER) {
      const CSize szGripper = pLook->DrawBarGripper(&dc, this, FALSE);
      rcBorders.left += szGripper.cx;
      rcBorders.top += szGripper.cy;
    }
    DWORD dwMode = LM_COMMIT | LM_HORZDOCK | LM_HORZ;
    const CSize size = GetControls()->LayoutRows(&dc, 32767, dwMode, rcBorders);
    dc.SelectObject(pOldFont);
    SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    return size;
  }
};

// The document frame: a dock strip under the bar and a page of lines.
class LiveFrame : public CWnd {
 public:
  int dockHeight = 0;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_ERASEBKGND) {
      paint(reinterpret_cast<HDC>(wParam));
      return TRUE;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

 private:
  void paint(HDC hdc) {
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    auto fill = [hdc](const RECT& r, COLORREF colour) {
      ::SetDCBrushColor(hdc, colour);
      ::FillRect(hdc, &r, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
    };
    fill(RECT{0, 0, rc.right, dockHeight}, ::GetSysColor(COLOR_3DFACE));
    fill(RECT{0, dockHeight, rc.right, rc.bottom}, RGB(236, 239, 243));
    fill(RECT{24, dockHeight + 14, rc.right - 24, rc.bottom}, RGB(255, 255, 255));
    for (int y = dockHeight + 32, i = 0; y + 6 < rc.bottom; y += 16, ++i)
      fill(RECT{44, y, rc.right - 44 - (i % 3) * 40, y + 6}, i % 5 == 0 ? RGB(47, 111, 186) : RGB(226, 230, 235));
  }
};

struct Release {
  void operator()(CCmdTarget* pTarget) const {
    if (pTarget) pTarget->InternalRelease();
  }
};

// One theme's frame with its bar, owner and slider.
class LiveScene {
 public:
  LiveScene(int nTheme, CommandIconStore& icons) : look_(nTheme, 96), theme_(nTheme) {
    owner_.reset(new CKTPCommandBars());
    owner_->SetPaintManager(look_.look());
    owner_->SetImageManager(icons.manager());
    CKTPCommandBarsOptions* pOptions = owner_->GetCommandBarsOptions();
    pOptions->bShortcutsInToolTips = TRUE;
    CKTPShortcutManager* pKeys = owner_->GetShortcutManager();
    pKeys->Add(ID_CB_NEW, FVIRTKEY | FCONTROL, 'N');
    pKeys->Add(ID_CB_OPEN, FVIRTKEY | FCONTROL, 'O');
    pKeys->Add(ID_CB_SAVE, FVIRTKEY | FCONTROL, 'S');
    pKeys->Add(ID_CB_PRINT, FVIRTKEY | FCONTROL, 'P');

    RECT frame{0, 0, kFrameWidth, kFrameHeight};
    ::AdjustWindowRectEx(&frame, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, FALSE, 0);
    const std::wstring title = L"Document - theme " + std::to_wstring(nTheme);
    if (!frame_.CreateEx(0, AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW)), title.c_str(),
                         WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | WS_VISIBLE, 60, 50,
                         frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr))
      return;

    bar_ = new LiveBar();
    bar_->SetCommandBars(owner_.get());
    bar_->SetPaintManager(look_.look());
    bar_->SetImageManager(icons.manager());
    bar_->SetType(ktpBarTypeNormal);
    bar_->m_barPosition = ktpBarTop;
    bar_->m_szIcons = CSize(16, 16);
    bar_->m_szButtons = CSize(23, 22);
    if (!bar_->CreateChild(&frame_)) return;

    for (int nId : {ID_CB_NEW, ID_CB_OPEN, ID_CB_SAVE}) add(ktpControlButton, nId, false);
    add(ktpControlButton, ID_CB_CUT, true);
    add(ktpControlButton, ID_CB_COPY, false);
    add(ktpControlButton, ID_CB_PASTE, false);
    // The slider: a real window of the system's, hosted by a custom control.
    slider_ = ::CreateWindowExW(0, TRACKBAR_CLASSW, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBS_HORZ | TBS_NOTICKS, 0,
                                0, kSliderWidth, 22, bar_->m_hWnd, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    if (CKTPControlCustom* pCustom = DYNAMIC_DOWNCAST(CKTPControlCustom, add(ktpControlCustom, ID_CB_ZOOM, true))) {
      if (slider_ != nullptr) {
        ::SendMessageW(slider_, TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
        ::SendMessageW(slider_, TBM_SETPOS, TRUE, 60);
        pCustom->SetControl(slider_);
      }
    }
    print_ = add(ktpControlButton, ID_CB_PRINT, true);
    if (print_ != nullptr) print_->SetStyle(ktpButtonIconAndCaption);

    const CSize size = bar_->layOut();
    frame_.dockHeight = size.cy;
    frame_.Invalidate();
    ::SetForegroundWindow(frame_.m_hWnd);
    frame_.UpdateWindow();
    pump(200);
    ready_ = true;
  }

  ~LiveScene() {
    ::SetCursorPos(kFrameWidth + 400, kFrameHeight + 400);
    if (bar_ != nullptr) {
      if (bar_->m_bTracking) bar_->SetTrackingMode(0, TRUE, FALSE);
      // The last reference destroys the bar's window; the slider, a child of
      // it, goes with it.
      bar_->InternalRelease();
    }
    if (frame_.GetSafeHwnd()) frame_.DestroyWindow();
  }
  LiveScene(const LiveScene&) = delete;
  LiveScene& operator=(const LiveScene&) = delete;

  bool ready() const { return ready_; }
  int theme() const { return theme_; }
  HWND slider() const { return slider_; }
  LiveBar* bar() const { return bar_; }

  CKTPControl* find(int nId) const { return bar_->GetControls()->FindControl(nId); }

  // The control's middle, on the screen.
  POINT screenPoint(const CKTPControl* pControl) const {
    const CRect rc = pControl->GetRect();
    POINT pt{rc.CenterPoint().x, rc.CenterPoint().y};
    ::ClientToScreen(bar_->m_hWnd, &pt);
    return pt;
  }

  // The frame on the screen, with the tip when one shows.
  RECT area(HWND tip = nullptr) const {
    RECT rc{};
    ::GetWindowRect(frame_.m_hWnd, &rc);
    if (tip != nullptr && ::IsWindowVisible(tip)) {
      RECT tipRect{};
      ::GetWindowRect(tip, &tipRect);
      ::UnionRect(&rc, &rc, &tipRect);
    }
    ::InflateRect(&rc, 12, 12);
    return rc;
  }

  void repaint() {
    bar_->Invalidate(FALSE);
    bar_->UpdateWindow();
    pump(80);
  }

 private:
  CKTPControl* add(int nType, int nId, bool bBeginGroup) {
    CKTPControl* pControl = bar_->GetControls()->Add(nType, nId);
    if (pControl != nullptr && bBeginGroup) pControl->SetBeginGroup(TRUE);
    return pControl;
  }

  LookAtDpi look_;
  int theme_;
  std::unique_ptr<CKTPCommandBars, Release> owner_;
  Backdrop backdrop_;
  LiveFrame frame_;
  LiveBar* bar_ = nullptr;
  HWND slider_ = nullptr;
  CKTPControl* print_ = nullptr;
  bool ready_ = false;
};

std::wstring pictureName(int nTheme, const wchar_t* what) {
  return L"commandbars-live-theme" + std::to_wstring(nTheme) + L"-" + what;
}

// The held picture's state, for the thread timer that takes it.
struct HeldShot {
  Album* album;
  LiveScene* scene;
  std::wstring name;
  std::wstring description;
  CKTPControl* control = nullptr;
  POINT point{};
  int step = 0;
  bool busy = false;  // the callback pumps messages: it must not run inside itself
  bool taken = false;
  bool released = false;
};
HeldShot* g_heldShot = nullptr;

void CALLBACK heldTimer(HWND, UINT, UINT_PTR id, DWORD) {
  HeldShot* shot = g_heldShot;
  if (shot == nullptr) {
    ::KillTimer(nullptr, id);
    return;
  }
  if (shot->busy) return;
  ++shot->step;
  if (shot->step == 1) {
    shot->busy = true;
    LiveBar* pBar = shot->scene->bar();
    CKTPControl* pControl = shot->control;
    // As for the hot picture: the held state is made here too, so that the
    // picture shows the press whether or not the bar took it.
    if (pBar->GetSelectedIndex() != pControl->GetIndex() || !pControl->m_bPressed) {
      noteMadeByCode(shot->name, L"Open held");
      if (pBar->GetSelectedIndex() != pControl->GetIndex()) pBar->SetSelected(pControl->GetIndex(), FALSE);
      pControl->m_bPressed = 1;
    }
    shot->scene->repaint();
    shot->taken = saveScreenWithCursor(*shot->album, shot->name, shot->description, shot->scene->area());
    // Off the button before the release, so that nothing is carried out.
    ::SetCursorPos(shot->point.x, shot->point.y + 140);
    sendMouse(MOUSEEVENTF_MOVE);
    shot->busy = false;
    return;
  }
  sendMouse(MOUSEEVENTF_LEFTUP);
  shot->released = true;
  ::KillTimer(nullptr, id);
}

// The slider's custom control selected from the keyboard, and the slider
// window with the keyboard focus and its focus cue: the hosted window is
// the application's own, and takes keys as any window does.
void shootSliderFocus(Album& album, LiveScene& scene) {
  const std::wstring name = pictureName(scene.theme(), L"slider-focus");
  const std::wstring description =
      L"Theme " + std::to_wstring(scene.theme()) +
      L", the same bar: the custom control hosting the slider selected by key, the slider window with the "
      L"keyboard focus (its focus rectangle) and moved by the real Right key.";
  CKTPControl* pCustom = scene.find(ID_CB_ZOOM);
  const HWND slider = scene.slider();
  if (pCustom == nullptr || slider == nullptr) {
    album.miss(name, description, L"the bar hosts no slider");
    return;
  }
  LiveBar* pBar = scene.bar();
  pBar->SetTrackingMode(TRUE, FALSE, TRUE);
  pBar->SetSelected(pCustom->GetIndex(), TRUE);
  ::SetFocus(slider);
  // Focus cues shown, as after a key press.
  ::SendMessageW(slider, WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
  const LRESULT before = ::SendMessageW(slider, TBM_GETPOS, 0, 0);
  pressKey(VK_RIGHT);
  pump(150);
  if (::SendMessageW(slider, TBM_GETPOS, 0, 0) == before)
    std::fwprintf(stderr, L"note: %ls: the Right key did not reach the slider\n", name.c_str());
  scene.repaint();
  ::InvalidateRect(slider, nullptr, TRUE);
  ::UpdateWindow(slider);
  album.saveScreen(name, description, scene.area());
  pBar->SetTrackingMode(0, TRUE, FALSE);
  ::SetFocus(nullptr);
  scene.repaint();
}

// Save hot under the real cursor, and the tooltip the bar answers for it.
void shootHot(Album& album, LiveScene& scene) {
  const std::wstring name = pictureName(scene.theme(), L"hot");
  const std::wstring description = L"Theme " + std::to_wstring(scene.theme()) +
                                   L", a bar in a document frame: Save hot under the real cursor with its tooltip "
                                   L"\"Save (Ctrl+S)\", a real slider window hosted beside the buttons.";
  CKTPControl* pSave = scene.find(ID_CB_SAVE);
  if (pSave == nullptr) {
    album.miss(name, description, L"the bar has no Save button");
    return;
  }
  LiveBar* pBar = scene.bar();
  const POINT pt = scene.screenPoint(pSave);
  ::SetCursorPos(pt.x, pt.y);
  sendMouse(MOUSEEVENTF_MOVE);
  pump(150);
  // The bar's own mouse handling selects the control under the cursor; the
  // selection is made here as well so that the picture does not depend on
  // the move reaching it first.
  if (pBar->GetSelectedIndex() != pSave->GetIndex()) {
    noteMadeByCode(name, L"Save hot");
    pBar->SetSelected(pSave->GetIndex(), FALSE);
  }
  scene.repaint();

  const std::unique_ptr<CKTPToolTipContext, Release> tips(new CKTPToolTipContext);
  POINT client = pt;
  ::ScreenToClient(pBar->m_hWnd, &client);
  tips->FilterToolTipMessage(pBar, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
  CWnd* pTip = tips->GetToolTip();
  const ULONGLONG deadline = ::GetTickCount64() + kTipWaitMs;
  while (pTip != nullptr && !::IsWindowVisible(pTip->m_hWnd) && ::GetTickCount64() < deadline) pump(50);
  pump(200);
  saveScreenWithCursor(album, name, description, scene.area(pTip != nullptr ? pTip->m_hWnd : nullptr));
  tips->CancelToolTips();
  pump(50);
}

// Open held down by the real left button.
void shootHeld(Album& album, LiveScene& scene) {
  HeldShot shot{
      &album, &scene, pictureName(scene.theme(), L"held"),
      L"Theme " + std::to_wstring(scene.theme()) + L", the same bar: Open held down by the real mouse button."};
  shot.control = scene.find(ID_CB_OPEN);
  if (shot.control == nullptr) {
    album.miss(shot.name, shot.description, L"the bar has no Open button");
    return;
  }
  shot.point = scene.screenPoint(shot.control);
  ::SetCursorPos(shot.point.x, shot.point.y);
  sendMouse(MOUSEEVENTF_MOVE);
  pump(100);
  // The picture is taken by a thread timer, so that it is taken while the
  // button is down whether the bar runs a press loop of its own or not.
  g_heldShot = &shot;
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 150, &heldTimer);
  sendMouse(MOUSEEVENTF_LEFTDOWN);
  const ULONGLONG deadline = ::GetTickCount64() + 4000;
  while (!shot.released && ::GetTickCount64() < deadline) pump(50);
  ::KillTimer(nullptr, timer);
  g_heldShot = nullptr;
  if (!shot.released) {
    sendMouse(MOUSEEVENTF_LEFTUP);
    if (!shot.taken) album.miss(shot.name, shot.description, L"the timer did not run while the button was down");
  }
  pump(100);
  shot.control->m_bPressed = 0;
  scene.bar()->SetSelected(-1, FALSE);
  scene.repaint();
}

// The bar driven from the keyboard: tracking by keyboard, Cut selected by
// key and the selection moved on by the Right key.
void shootKeys(Album& album, LiveScene& scene) {
  const std::wstring name = pictureName(scene.theme(), L"keys");
  const std::wstring description =
      L"Theme " + std::to_wstring(scene.theme()) +
      L", the same bar driven from the keyboard: the bar tracking by keyboard, Copy selected by key (Cut, then "
      L"Right) with the focus cue, the access key of \"Print\" underlined.";
  CKTPControl* pCut = scene.find(ID_CB_CUT);
  CKTPControl* pCopy = scene.find(ID_CB_COPY);
  if (pCut == nullptr || pCopy == nullptr) {
    album.miss(name, description, L"the bar has no Cut or Copy button");
    return;
  }
  LiveBar* pBar = scene.bar();
  pBar->SetTrackingMode(TRUE, FALSE, TRUE);
  pBar->SetSelected(pCut->GetIndex(), TRUE);
  // The real Right key: the keyboard manager hands it to the tracking bar.
  pressKey(VK_RIGHT);
  pump(150);
  if (pBar->GetSelectedIndex() != pCopy->GetIndex()) {
    // The bar's own step (9: Right in a horizontal bar) where the key did
    // not reach it (another window took the input); made here as the last
    // resort, and said in the log.
    if (!pBar->ProcessNavigationKey(9) || pBar->GetSelectedIndex() != pCopy->GetIndex()) {
      std::fwprintf(stderr, L"note: %ls: the step Right made by code (the bar did not take it)\n", name.c_str());
      pBar->SetSelected(pCopy->GetIndex(), TRUE);
    } else {
      std::fwprintf(stderr, L"note: %ls: the step Right taken by the bar from code, not from the key\n", name.c_str());
    }
  }
  scene.repaint();
  album.saveScreen(name, description, scene.area());
  pBar->SetTrackingMode(0, TRUE, FALSE);
  scene.repaint();
}

}  // namespace

bool saveScreenWithCursor(Album& album, const std::wstring& name, const std::wstring& description, const RECT& area) {
  const std::optional<testkit::Image> screen = testkit::captureScreen();
  if (!screen) {
    album.miss(name, description, L"the screen could not be read");
    return false;
  }
  const testkit::Image part = cropImage(*screen, area);
  if (part.width <= 0 || part.height <= 0) return album.save(name, description, part);
  Board board(part.width, part.height);
  putImage(board, 0, 0, part);
  POINT cursor{};
  const HCURSOR arrow = ::LoadCursorW(nullptr, IDC_ARROW);
  ICONINFO info{};
  if (::GetCursorPos(&cursor) && arrow != nullptr && ::GetIconInfo(arrow, &info)) {
    if (info.hbmMask) ::DeleteObject(info.hbmMask);
    if (info.hbmColor) ::DeleteObject(info.hbmColor);
    ::DrawIconEx(board.hdc(), cursor.x - area.left - static_cast<int>(info.xHotspot),
                 cursor.y - area.top - static_cast<int>(info.yHotspot), arrow, 0, 0, 0, nullptr, DI_NORMAL);
  }
  return album.save(name, description, board);
}

void sendMouse(DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  ::SendInput(1, &input, sizeof(input));
}

void shootCommandBarsLive(Album& album, CommandIconStore& icons) {
  for (int nTheme : {0, 8}) {
    LiveScene scene(nTheme, icons);
    if (!scene.ready()) {
      for (const wchar_t* what : {L"hot", L"held", L"keys", L"slider-focus"})
        album.miss(pictureName(nTheme, what), L"Live bar in theme " + std::to_wstring(nTheme),
                   L"the frame or its bar was not made");
      continue;
    }
    shootHot(album, scene);
    shootHeld(album, scene);
    shootKeys(album, scene);
    shootSliderFocus(album, scene);
  }
}

}  // namespace galleryhost
