#include "tools/gallery-host/host/SkinSceneWindow.h"

#include <vector>

#include "tools/gallery-host/host/Album.h"

namespace galleryhost {

namespace {

INT_PTR CALLBACK sceneDialogProc(HWND, UINT message, WPARAM wParam, LPARAM) {
  // Keys that reach the scene (the menus' last Escape) must not close it:
  // the scene ends when its object does.
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_COMMAND && (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDOK)) return TRUE;
  if (message == WM_CLOSE) return TRUE;
  return FALSE;
}

// A dialog template without items: header, no menu, the default class, the
// title, then the shell font.
std::vector<WORD> emptyTemplate(const std::wstring& title, DWORD style) {
  std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD), 0);
  auto* header = reinterpret_cast<DLGTEMPLATE*>(words.data());
  header->style = style;
  header->cx = 200;
  header->cy = 100;
  words.push_back(0);  // menu
  words.push_back(0);  // class
  words.insert(words.end(), title.begin(), title.end());
  words.push_back(0);
  words.push_back(8);  // points
  for (const wchar_t c : std::wstring(L"MS Shell Dlg")) words.push_back(c);
  words.push_back(0);
  return words;
}

// Makes the client area width x height whatever the frame (and a menu bar
// that may wrap) takes.
void setClientSize(HWND hwnd, int width, int height) {
  for (int pass = 0; pass < 2; ++pass) {
    RECT window, client;
    ::GetWindowRect(hwnd, &window);
    ::GetClientRect(hwnd, &client);
    const int frameWidth = (window.right - window.left) - client.right;
    const int frameHeight = (window.bottom - window.top) - client.bottom;
    ::SetWindowPos(hwnd, nullptr, 0, 0, width + frameWidth, height + frameHeight,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

LRESULT CALLBACK backdropProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
  if (message == WM_WINDOWPOSCHANGING)  // always under the scenes
    reinterpret_cast<WINDOWPOS*>(lParam)->hwndInsertAfter = HWND_BOTTOM;
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

Backdrop::Backdrop() {
  static const bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &backdropProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = ::CreateSolidBrush(RGB(203, 213, 225));
    wc.lpszClassName = L"KestroGallerySkinBackdrop";
    return ::RegisterClassW(&wc) != 0;
  }();
  if (!registered) return;
  hwnd_ = ::CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, L"KestroGallerySkinBackdrop", L"", WS_POPUP, 0, 0,
                            ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                            ::GetModuleHandleW(nullptr), nullptr);
  if (hwnd_ != nullptr) {
    ::SetWindowPos(hwnd_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ::UpdateWindow(hwnd_);
  }
}

Backdrop::~Backdrop() {
  if (hwnd_ != nullptr) ::DestroyWindow(hwnd_);
}

void settle(DWORD milliseconds) {
  const DWORD start = ::GetTickCount();
  for (;;) {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    const DWORD elapsed = ::GetTickCount() - start;
    if (elapsed >= milliseconds) break;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds - elapsed, QS_ALLINPUT);
  }
}

SkinSceneWindow::SkinSceneWindow(const std::wstring& title, int clientWidth, int clientHeight) {
  // Thick frame and caption buttons, so that the skin shows all its frame.
  // Children are not clipped: group boxes leave their inside to the parent.
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | DS_SETFONT;
  const std::vector<WORD> words = emptyTemplate(title, style);
  // The template must start on a DWORD boundary; a vector of WORDs need not.
  std::vector<DWORD> aligned((words.size() + 1) / 2, 0);
  memcpy(aligned.data(), words.data(), words.size() * sizeof(WORD));
  hwnd_ = ::CreateDialogIndirectParamW(::GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(aligned.data()),
                                       nullptr, &sceneDialogProc, 0);
  if (hwnd_ == nullptr) return;
  ::SetWindowPos(hwnd_, nullptr, kStageLeft, kStageTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  setClientSize(hwnd_, clientWidth, clientHeight);
}

SkinSceneWindow::~SkinSceneWindow() {
  if (hwnd_ != nullptr) ::DestroyWindow(hwnd_);
  settle(50);
}

HWND SkinSceneWindow::add(const wchar_t* windowClass, const wchar_t* text, DWORD style, int x, int y, int width,
                          int height, DWORD exStyle, int id) {
  if (hwnd_ == nullptr) return nullptr;
  HWND child = ::CreateWindowExW(exStyle, windowClass, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, hwnd_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id != 0 ? id : nextId_++)),
                                 ::GetModuleHandleW(nullptr), nullptr);
  if (child != nullptr) ::SendMessageW(child, WM_SETFONT, ::SendMessageW(hwnd_, WM_GETFONT, 0, 0), FALSE);
  return child;
}

void SkinSceneWindow::show() {
  if (hwnd_ != nullptr) showOnStage(hwnd_);
}

bool SkinSceneWindow::shoot(Album& album, const std::wstring& name, const std::wstring& description) {
  if (hwnd_ == nullptr) {
    album.miss(name, description, L"the scene's window could not be created");
    return false;
  }
  return shootWindow(hwnd_, album, name, description);
}

void showOnStage(HWND hwnd) {
  ::SetWindowPos(hwnd, HWND_TOP, kStageLeft, kStageTop, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
  ::SetForegroundWindow(hwnd);
  ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  settle(400);
}

bool shootWindow(HWND hwnd, Album& album, const std::wstring& name, const std::wstring& description) {
  if (!::IsWindowVisible(hwnd)) showOnStage(hwnd);
  // Painting again just before the picture: a control that painted before
  // its neighbours settled is drawn as it stands now.
  ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  settle(150);
  RECT rc;
  ::GetWindowRect(hwnd, &rc);
  return album.saveScreen(name, description, rc);
}

}  // namespace galleryhost
