// The demo distribution's client: a small window saying it is the Varlo
// client, which closes when the client-shutdown broadcast arrives (as the
// real client does when Setup or Uninstall asks every client to end). Started
// with arguments (the client's stop command) it records the run and sends the
// broadcast itself, then ends. Every run is recorded like the recorder's.
#include "tests/standins/StandinCommon.h"

#include <windows.h>

namespace {

constexpr wchar_t kShutdownMessageName[] = L"Kestro.Q5Client.ShutdownRequest.7E3B1C94";
constexpr wchar_t kWindowClass[] = L"KestroDemoClient";
UINT g_shutdownMessage = 0;

LRESULT CALLBACK clientWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == g_shutdownMessage && g_shutdownMessage != 0) {
    DestroyWindow(window);
    return 0;
  }
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      RECT area;
      GetClientRect(window, &area);
      HFONT font = CreateFontW(-22, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, CLEARTYPE_QUALITY, 0,
                               L"Tahoma");
      HGDIOBJ previous = SelectObject(dc, font);
      SetBkMode(dc, TRANSPARENT);
      DrawTextW(dc, L"Varlo client\n\n(demo stand-in: it closes when Setup or Uninstall asks every client to end)", -1,
                &area, DT_CENTER | DT_VCENTER | DT_WORDBREAK);
      SelectObject(dc, previous);
      DeleteObject(font);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR arguments, int show) {
  standin::recordRun();
  g_shutdownMessage = RegisterWindowMessageW(kShutdownMessageName);
  if (arguments != nullptr && arguments[0] != L'\0') {
    if (g_shutdownMessage != 0) PostMessageW(HWND_BROADCAST, g_shutdownMessage, 0, 0);
    return 0;
  }
  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = clientWindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = kWindowClass;
  RegisterClassW(&windowClass);
  HWND window = CreateWindowExW(0, kWindowClass, L"Varlo", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 520, 260,
                                nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return 1;
  // Broadcasts from a process of higher integrity must still get through.
  ChangeWindowMessageFilterEx(window, g_shutdownMessage, MSGFLT_ALLOW, nullptr);
  ShowWindow(window, show == SW_HIDE ? SW_SHOWNORMAL : show);
  UpdateWindow(window);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
