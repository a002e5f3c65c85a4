// The markup page's window picture: a real top-level window whose client
// area the markup engine paints, with a system edit control placed in the
// layout by a window container, taken from the screen as it stands.
#include "platform/platform.h"

#include <string>

#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/markup-elements/windows/KTPMarkupWindowContainer.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/elements/KTPMarkupUIElement.h"
#include "tools/gallery-host/Album.h"
#include "tools/gallery-host/MarkupScenes.h"
#include "tools/gallery-host/SkinSceneWindow.h"

namespace galleryhost {

namespace {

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
  static const bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &hostProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kHostClass;
    return ::RegisterClassW(&wc) != 0;
  }();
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

}  // namespace galleryhost
