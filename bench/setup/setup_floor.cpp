// What Setup's way to its first page costs with none of Setup's own code: the
// same manifest (common controls 6, DPI awareness), the same start-up
// libraries and entry point (the library search narrowed, the common
// controls delay-loaded), a minimised host window, the installed-font
// collection GDI+ builds at its first family lookup (the skinned start needs
// it before its first page), then the language selector's template (a
// drop-down list and a button) shown over the host. Against the bare window
// it is the least Setup can take under the same system; "/nofonts" leaves
// GDI+ out. The start-up figures start it (bench/setup/startup_bench.cpp).
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <oleauto.h>
#include <shellapi.h>
#include <shlwapi.h>

#include <cwchar>

namespace {

// Setup imports these at load time: referenced, never called.
const FARPROC kSetupImports[] = {
    reinterpret_cast<FARPROC>(&CoInitializeEx),  reinterpret_cast<FARPROC>(&SysFreeString),
    reinterpret_cast<FARPROC>(&ShellExecuteW),   reinterpret_cast<FARPROC>(&PathFileExistsW),
    reinterpret_cast<FARPROC>(&RegOpenKeyExW),   reinterpret_cast<FARPROC>(&GetStockObject),
};

constexpr int kSelectorTemplate = 143;

LRESULT CALLBACK floorHostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

INT_PTR CALLBACK floorSelectorProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// GDI+ started and one family looked up by name, as the font set's first
// face check does: this builds the collection of every installed font.
void lookUpInstalledFamily() {
  HMODULE gdiplus = LoadLibraryExW(L"gdiplus.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (gdiplus == nullptr) return;
  struct StartupInput {
    UINT32 version;
    void* debugCallback;
    BOOL suppressBackgroundThread;
    BOOL suppressExternalCodecs;
  } input = {1, nullptr, FALSE, FALSE};
  using Startup = int(WINAPI*)(ULONG_PTR*, const StartupInput*, void*);
  using CreateFamily = int(WINAPI*)(const wchar_t*, void*, void**);
  using DeleteFamily = int(WINAPI*)(void*);
  auto startup = reinterpret_cast<Startup>(reinterpret_cast<void (*)()>(GetProcAddress(gdiplus, "GdiplusStartup")));
  auto create = reinterpret_cast<CreateFamily>(
      reinterpret_cast<void (*)()>(GetProcAddress(gdiplus, "GdipCreateFontFamilyFromName")));
  auto destroy =
      reinterpret_cast<DeleteFamily>(reinterpret_cast<void (*)()>(GetProcAddress(gdiplus, "GdipDeleteFontFamily")));
  ULONG_PTR token = 0;
  if (startup == nullptr || create == nullptr || destroy == nullptr || startup(&token, &input, nullptr) != 0) return;
  void* family = nullptr;
  if (create(L"MS Shell Dlg", nullptr, &family) == 0 && family != nullptr) destroy(family);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
  for (FARPROC import : kSetupImports) {
    volatile FARPROC keep = import;
    (void)keep;
  }
  HCURSOR waitCursor = LoadCursorW(nullptr, IDC_APPSTARTING);
  (void)waitCursor;
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);

  WNDCLASSW hostClass = {};
  hostClass.lpfnWndProc = floorHostProc;
  hostClass.hInstance = instance;
  hostClass.lpszClassName = L"KestroBenchSetupFloorHost";
  RegisterClassW(&hostClass);
  HWND host = CreateWindowExW(0, hostClass.lpszClassName, L"Setup floor", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0,
                              383, 57, nullptr, nullptr, instance, nullptr);
  if (host == nullptr) return 1;
  ShowWindow(host, SW_SHOWMINIMIZED);

  if (commandLine == nullptr || std::wcsstr(commandLine, L"/nofonts") == nullptr) lookUpInstalledFamily();

  HWND selector = CreateDialogParamW(instance, MAKEINTRESOURCEW(kSelectorTemplate), host, floorSelectorProc, 0);
  if (selector == nullptr) return 1;
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(selector, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
