// A program built on the layer's entry point, run by AppTest. The first
// argument picks what InitInstance does; the exit code tells what happened.
#include "platform/platform.h"

#include <cstdlib>
#include <cwchar>

namespace {

class ProbeApp : public CWinApp {
 public:
  BOOL InitInstance() override {
    initRan_ = true;
    const wchar_t* mode = __argc > 1 ? __wargv[1] : L"";
    code_ = __argc > 2 ? static_cast<int>(std::wcstoul(__wargv[2], nullptr, 10)) : 0;
    const bool wellFormed =
        AfxGetApp() == this && m_hInstance == ::GetModuleHandleW(nullptr) && AfxGetInstanceHandle() == m_hInstance;
    if (!wellFormed) code_ = 98;

    if (std::wcscmp(mode, L"refuse") == 0) return FALSE;
    if (std::wcscmp(mode, L"run") == 0) {
      // The loop runs until WM_QUIT; ExitInstance's value is still the exit code.
      ::PostQuitMessage(0);
      return TRUE;
    }
    if (std::wcscmp(mode, L"throw") == 0) AfxThrowInvalidArgException();
    if (std::wcscmp(mode, L"mainwnd") == 0) {
      // As the installers do: the main window lives on InitInstance's stack.
      CWnd window;
      window.CreateEx(0, nullptr, L"probe", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
      m_pMainWnd = &window;
      window.DestroyWindow();
      if (m_pMainWnd != nullptr) code_ = 97;
      return FALSE;
    }
    code_ = 96;
    return FALSE;
  }

  int ExitInstance() override {
    CWinApp::ExitInstance();
    return initRan_ ? code_ : 99;
  }

 private:
  bool initRan_ = false;
  int code_ = 0;
};

ProbeApp theApp;

}  // namespace
