// Records how it was started, then exits with the configured code. Built as a
// GUI program so that starting it opens no console window.
#include "tests/standins/StandinCommon.h"

#include <windows.h>

namespace {

LRESULT CALLBACK recorderWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

// Waits while keeping a window responsive, so that a starter waiting for
// input idle sees this program become idle.
void waitWithWindow(DWORD milliseconds) {
  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = recorderWindowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"KestroStandinRecorder";
  RegisterClassW(&windowClass);
  HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"Stand-in recorder", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                nullptr, nullptr, windowClass.hInstance, nullptr);
  DWORD start = GetTickCount();
  for (;;) {
    DWORD elapsed = GetTickCount() - start;
    if (elapsed >= milliseconds) break;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds - elapsed, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  if (window) DestroyWindow(window);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  standin::recordRun();
  DWORD sleep = standin::settingNumber(L"SLEEP", 0);
  if (standin::settingNumber(L"WINDOW", 0) != 0)
    waitWithWindow(sleep);
  else if (sleep != 0)
    Sleep(sleep);
  return static_cast<int>(standin::settingNumber(L"EXIT", 0));
}
