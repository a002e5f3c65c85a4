#pragma once
// A top-level window that shows a markup tree as a host does: its paint
// draws the tree through BeginPaint's DC, its mouse messages go to the tree,
// and it counts the paints. A topmost tool popup in the screen's
// bottom-right corner (off-screen windows get no paint under Wine), nPlace
// windows to the left of the corner, so that several can show at once.
// Header only, for tests and figures; the thread that makes it.
#include <windows.h>

#include "toolkit/common/core/KTPMarkup.h"

namespace markup_test {

class CMarkupHostWindow {
 public:
  explicit CMarkupHostWindow(int nPlace = 0, int nWidth = 200, int nHeight = 150) {
    static const ATOM atom = [] {
      WNDCLASSW wc = {};
      wc.lpfnWndProc = &CMarkupHostWindow::WindowProc;
      wc.hInstance = ::GetModuleHandleW(nullptr);
      wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
      wc.lpszClassName = L"KTPMarkupTestHost";
      return ::RegisterClassW(&wc);
    }();
    if (!atom) return;
    m_hWnd = ::CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, L"KTPMarkupTestHost", L"markup",
                               WS_POPUP, ::GetSystemMetrics(SM_CXSCREEN) - (nWidth + 10) * (nPlace + 1),
                               ::GetSystemMetrics(SM_CYSCREEN) - nHeight - 10, nWidth, nHeight, nullptr, nullptr,
                               ::GetModuleHandleW(nullptr), this);
  }
  ~CMarkupHostWindow() {
    if (m_hWnd) ::DestroyWindow(m_hWnd);
  }
  CMarkupHostWindow(const CMarkupHostWindow&) = delete;
  CMarkupHostWindow& operator=(const CMarkupHostWindow&) = delete;

  HWND Get() const { return m_hWnd; }
  int GetPaints() const { return m_nPaints; }
  // The tree the window shows and routes to (NULL: none; the window paints
  // nothing of its own meanwhile). The caller owns it.
  void SetTree(CKTPMarkupUIElement* pRoot) { m_pRoot = pRoot; }

  // Runs the queue dry: the paints the system sends once nothing else is
  // waiting come last.
  void Pump() {
    MSG msg;
    for (int i = 0; i < 1000 && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }

  // Posts the mouse message and dispatches it alone; the area it left to
  // repaint, before any paint ran.
  RECT Post(UINT message, WPARAM wParam, POINT pt) {
    ::PostMessageW(m_hWnd, message, wParam, MAKELPARAM(pt.x, pt.y));
    MSG msg;
    if (::PeekMessageW(&msg, m_hWnd, message, message, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    RECT rc = {};
    ::GetUpdateRect(m_hWnd, &rc, FALSE);
    return rc;
  }

 private:
  static LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE)
      ::SetWindowLongPtrW(hWnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    auto* pThis = reinterpret_cast<CMarkupHostWindow*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    if (message == WM_PAINT && pThis && pThis->m_pRoot) {
      PAINTSTRUCT ps;
      HDC hDC = ::BeginPaint(hWnd, &ps);
      RECT rc = {};
      ::GetClientRect(hWnd, &rc);
      KTPMarkupRenderElement(pThis->m_pRoot, hDC, &rc);
      ::EndPaint(hWnd, &ps);
      ++pThis->m_nPaints;
      return 0;
    }
    if (message == WM_ERASEBKGND) return 1;
    if (pThis && pThis->m_pRoot && message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) {
      LRESULT lResult = 0;
      if (KTPMarkupHandleWindowMessage(pThis->m_pRoot, message, wParam, lParam, &lResult)) return lResult;
    }
    return ::DefWindowProcW(hWnd, message, wParam, lParam);
  }

  HWND m_hWnd = nullptr;
  CKTPMarkupUIElement* m_pRoot = nullptr;
  int m_nPaints = 0;
};

}  // namespace markup_test
