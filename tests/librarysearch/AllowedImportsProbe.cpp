// A program that does what Setup and Uninstall do first (start COM and the
// common controls, make and close a window) with only imports Windows
// protects, and their entry point, which narrows the library search to the
// system folder, and delay-loaded libraries. Whatever it loads from beside
// itself, Wine's own libraries load for any program.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <shlobj.h>
#include <shlwapi.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
  const HRESULT com = OleInitialize(nullptr);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);

  wchar_t folder[MAX_PATH];
  if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES, nullptr, 0, folder))) PathFileExistsW(folder);
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE", 0, KEY_READ, &key) == ERROR_SUCCESS) RegCloseKey(key);
  SysFreeString(SysAllocString(L"probe"));

  HWND window = CreateWindowExW(0, WC_BUTTONW, L"probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                nullptr, instance, nullptr);
  if (window) {
    HDC dc = GetDC(window);
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    ReleaseDC(window, dc);
    MSG message;
    for (int i = 0; i < 20 && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE); ++i) DispatchMessageW(&message);
    DestroyWindow(window);
  }
  if (SUCCEEDED(com)) OleUninitialize();
  return 0;
}
