// The markup page's window picture: a real top-level window whose client
// area the markup engine paints, with a system edit control placed in the
// layout by a window container, taken from the screen as it stands.
#include "platform/platform.h"

#include <string>

#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/markup-elements/windows/KTPMarkupWindowContainer.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/elements/KTPMarkupUIElement.h"
#include "tools/gallery-host/host/Album.h"
#include "tools/gallery-host/markup/MarkupScenes.h"
#include "tools/gallery-host/host/SkinSceneWindow.h"

namespace galleryhost {

namespace {

// A window class of this program with the arrow cursor; FALSE when the
// system refuses it.
bool registerHostClass(WNDPROC pfnProc, LPCWSTR lpszClass) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = pfnProc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = lpszClass;
  return ::RegisterClassW(&wc) != 0;
}

constexpr wchar_t kHostClass[] = L"KestroGalleryMarkupHost";
constexpr int kClientWidth = 380;
constexpr int kClientHeight = 150;

const wchar_t kMarkup[] =
    L"<Border Background=\"#F4F8FC\" Padding=\"14\">\n"
    L"  <StackPanel>\n"
    L"    <TextBlock FontSize=\"15\" FontWeight=\"Bold\"\n"
    L"      Foreground=\"#17375D\" Text=\"Contact\"/>\n"
    L"    <TextBlock Margin=\"0,4,0,12\" Foreground=\"#606A76\"\n"
    L"      TextWrapping=\"Wrap\"\n"
    L"      Text=\"The field is a system edit control the layout places; everything around it is markup.\"/>\n"
    L"    <StackPanel Orientation=\"Horizontal\">\n"
    L"      <TextBlock Text=\"Name\" Width=\"56\"\n"
    L"        VerticalAlignment=\"Center\"/>\n"
    L"      <Border BorderBrush=\"#2F6FBA\" BorderThickness=\"2\"\n"
    L"        CornerRadius=\"3\" Padding=\"3\" Background=\"White\">\n"
    L"        <WindowContainer x:Name=\"field\"/>\n"
    L"      </Border>\n"
    L"      <TextBlock Text=\"required\" Margin=\"10,0,0,0\"\n"
    L"        VerticalAlignment=\"Center\" Foreground=\"#B02020\"/>\n"
    L"    </StackPanel>\n"
    L"  </StackPanel>\n"
    L"</Border>";

// The window paints its client area with the tree it carries; the edit
// control, a child clipped out of that painting, paints itself.
LRESULT CALLBACK hostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* pRoot = reinterpret_cast<CKTPMarkupUIElement*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hDC = ::BeginPaint(hwnd, &ps);
      RECT rc;
      ::GetClientRect(hwnd, &rc);
      if (pRoot) {
        KTPMarkupRenderElement(pRoot, hDC, &rc);
      } else {
        ::FillRect(hDC, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
      }
      ::EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_CLOSE:  // the picture ends the window, not a click
      return 0;
    default:
      return ::DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

// A window and what it owns, let go in order: the tree before its context,
// the window (and its edit control) last.
struct HostWindow {
  HWND hwnd = nullptr;
  CKTPMarkupContext* pContext = nullptr;
  CKTPMarkupUIElement* pRoot = nullptr;
  HostWindow() = default;
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;
  ~HostWindow() {
    if (hwnd) ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    KTPMarkupReleaseElement(pRoot);
    KTPMarkupReleaseContext(pContext, TRUE);
    if (hwnd) ::DestroyWindow(hwnd);
    settle(50);
  }
};

}  // namespace

void shootMarkupWindowContainer(Album& album) {
  const std::wstring name = L"markup-window-container";
  const std::wstring description =
      L"A window container in a real window: the markup engine paints the window, and a system edit control "
      L"sits where the layout puts it, taken from the screen";
  static const bool registered = registerHostClass(&hostProc, kHostClass);
  if (!registered) {
    album.miss(name, description, L"the host window's class could not be registered");
    return;
  }
  Backdrop backdrop;
  HostWindow host;
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  RECT frame{0, 0, kClientWidth, kClientHeight};
  ::AdjustWindowRectEx(&frame, style, FALSE, 0);
  host.hwnd = ::CreateWindowExW(0, kHostClass, L"Markup around an edit control", style, kStageLeft, kStageTop,
                                frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                ::GetModuleHandleW(nullptr), nullptr);
  if (!host.hwnd) {
    album.miss(name, description, L"the host window could not be created");
    return;
  }
  HWND edit = ::CreateWindowExW(0, L"EDIT", L"Ada Lovelace", WS_CHILD | ES_AUTOHSCROLL, 0, 0, 200, 22, host.hwnd,
                                nullptr, ::GetModuleHandleW(nullptr), nullptr);
  host.pContext = KTPMarkupCreateContext(host.hwnd, TRUE);
  host.pRoot = host.pContext ? KTPMarkupParseText(host.pContext, kMarkup) : nullptr;
  auto* pContainer = host.pRoot ? DYNAMIC_DOWNCAST(CKTPMarkupWindowContainer,
                                                   reinterpret_cast<CKTPMarkupObject*>(host.pRoot)->FindName(L"field"))
                                : nullptr;
  if (!edit || !pContainer) {
    album.miss(name, description, L"the edit control or the markup around it could not be made");
    return;
  }
  ::SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  pContainer->SetChildWindow(edit);
  ::SetWindowLongPtrW(host.hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(host.pRoot));
  showOnStage(host.hwnd);
  // The caret in the field, at the end of its text, as a user typing sees it.
  ::SetFocus(edit);
  ::SendMessageW(edit, EM_SETSEL, 12, 12);
  shootWindow(host.hwnd, album, name, description);
}

namespace {

constexpr wchar_t kTipHostClass[] = L"KestroGalleryMarkupTipHost";

const wchar_t kTipMarkup[] =
    L"<Border Background=\"#F4F8FC\" Padding=\"14\">\n"
    L"  <StackPanel>\n"
    L"    <TextBlock FontWeight=\"Bold\" Foreground=\"#17375D\"\n"
    L"      Text=\"Rest the mouse on the button\"/>\n"
    L"    <Border x:Name=\"tipped\" Margin=\"0,10,0,0\" Padding=\"12,4,12,4\"\n"
    L"      HorizontalAlignment=\"Left\" CornerRadius=\"3\" Background=\"#2F6FBA\"\n"
    L"      ToolTip=\"Saves the camera's settings\">\n"
    L"      <TextBlock Foreground=\"White\" Text=\"Save settings\"/>\n"
    L"    </Border>\n"
    L"  </StackPanel>\n"
    L"</Border>";

// Paints the tree and hands it every message, as a host window of the
// toolkit's does: hover, the cursor and the tooltip come from the routing.
LRESULT CALLBACK tipHostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* pRoot = reinterpret_cast<CKTPMarkupUIElement*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC hDC = ::BeginPaint(hwnd, &ps);
    RECT rc;
    ::GetClientRect(hwnd, &rc);
    if (pRoot) KTPMarkupRenderElement(pRoot, hDC, &rc);
    ::EndPaint(hwnd, &ps);
    return 0;
  }
  if (message == WM_ERASEBKGND) return 1;
  if (message == WM_CLOSE) return 0;
  LRESULT lResult = 0;
  if (pRoot && KTPMarkupHandleWindowMessage(pRoot, message, wParam, lParam, &lResult)) return lResult;
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

struct TipWindows {
  HWND host;
  RECT area;
  bool found;
};

// Every other visible window of the thread (the tip) joins the area.
BOOL CALLBACK addTipWindow(HWND hwnd, LPARAM lParam) {
  auto* pWindows = reinterpret_cast<TipWindows*>(lParam);
  wchar_t name[64] = {};
  ::GetClassNameW(hwnd, name, 64);
  if (hwnd != pWindows->host && ::IsWindowVisible(hwnd) && wcsstr(name, L"Backdrop") == nullptr) {
    RECT rc;
    ::GetWindowRect(hwnd, &rc);
    if (rc.right - rc.left < 800) {
      ::UnionRect(&pWindows->area, &pWindows->area, &rc);
      pWindows->found = true;
      return FALSE;
    }
  }
  return TRUE;
}

}  // namespace

void shootMarkupToolTip(Album& album) {
  const std::wstring name = L"markup-tooltip";
  const std::wstring description =
      L"An element's ToolTip on the screen: the mouse rests on the blue button of a real window the markup "
      L"engine paints, and the tooltip window appears under it, taken from the screen";
  static const bool registered = registerHostClass(&tipHostProc, kTipHostClass);
  if (!registered) {
    album.miss(name, description, L"the host window's class could not be registered");
    return;
  }
  // The tip controller takes its fonts from the toolkit's services, which
  // run only once the toolkit is started (the host shuts it down at exit).
  if (!KTPInitializeApplication(0)) {
    album.miss(name, description, L"the toolkit did not start");
    return;
  }
  // A scene before may have left the mouse captured by the page's hidden
  // host window.
  ::ReleaseCapture();
  Backdrop backdrop;
  HostWindow host;
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  RECT frame{0, 0, 300, 110};
  ::AdjustWindowRectEx(&frame, style, FALSE, 0);
  host.hwnd = ::CreateWindowExW(0, kTipHostClass, L"A markup tooltip", style, kStageLeft, kStageTop,
                                frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                ::GetModuleHandleW(nullptr), nullptr);
  if (!host.hwnd) {
    album.miss(name, description, L"the host window could not be created");
    return;
  }
  host.pContext = KTPMarkupCreateContext(host.hwnd, TRUE);
  host.pRoot = host.pContext ? KTPMarkupParseText(host.pContext, kTipMarkup) : nullptr;
  auto* pTipped = host.pRoot ? dynamic_cast<CKTPMarkupVisual*>(
                                   reinterpret_cast<CKTPMarkupObject*>(host.pRoot)->FindName(L"tipped"))
                             : nullptr;
  if (!pTipped) {
    album.miss(name, description, L"the markup with the tooltip could not be made");
    return;
  }
  ::SetWindowLongPtrW(host.hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(host.pRoot));
  showOnStage(host.hwnd);

  // Away from the button first, then onto it, as a user's mouse comes.
  POINT away{250, 100};
  ::ClientToScreen(host.hwnd, &away);
  ::SetCursorPos(away.x, away.y);
  ::SendMessageW(host.hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(250, 100));
  settle(100);
  const POINT offset = pTipped->GetRootOffset();
  const SIZE size = pTipped->GetRenderSize();
  POINT inside{offset.x + size.cx / 2, offset.y + size.cy / 2};
  POINT screen = inside;
  ::ClientToScreen(host.hwnd, &screen);
  ::SetCursorPos(screen.x, screen.y);
  ::SendMessageW(host.hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(inside.x, inside.y));
  TipWindows windows{host.hwnd, {}, false};
  ::GetWindowRect(host.hwnd, &windows.area);
  // The mouse rests: every further move would start the tip's delay again.
  for (int i = 0; i < 100 && !windows.found; ++i) {
    settle(50);
    ::EnumThreadWindows(::GetCurrentThreadId(), &addTipWindow, reinterpret_cast<LPARAM>(&windows));
  }
  settle(250);
  ::EnumThreadWindows(::GetCurrentThreadId(), &addTipWindow, reinterpret_cast<LPARAM>(&windows));
  if (!windows.found) {
    album.miss(name, description, L"the tooltip did not show");
    return;
  }
  ::InflateRect(&windows.area, 12, 12);
  album.saveScreen(name, description, windows.area);
}

}  // namespace galleryhost
