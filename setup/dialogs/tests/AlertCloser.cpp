// A separate process that ends an alert box as an unattended run would:
//   setup_dialogs_alert_closer.exe TITLE COMMAND_ID
// Waits up to ten seconds for a dialog with that title, posts the command to
// it and exits with 0; exits with 1 when no such dialog appeared.
#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  const int command = static_cast<int>(std::wcstol(argv[2], nullptr, 10));
  for (int i = 0; i < 200; ++i) {
    HWND box = ::FindWindowW(L"#32770", argv[1]);
    if (box != nullptr && ::IsWindowVisible(box)) {
      ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), 0);
      return 0;
    }
    ::Sleep(50);
  }
  return 1;
}
