// Control scenes of the markup page: buttons, check boxes and radio buttons
// in their states, scripts a click or a timer drives, and scroll viewers
// with their bars at rest, scrolled and under the mouse.
//
// The states come from real window messages: each tree is given a hidden
// host window of the page's and the host's mouse messages are handed to it
// through KTPMarkupHandleWindowMessage, as a window procedure does.
#include "platform/platform.h"

#include <functional>

#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/markup-elements/scrolling/KTPMarkupScrollBar.h"
#include "toolkit/markup-elements/scrolling/KTPMarkupScrollViewer.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/elements/KTPMarkupUIElement.h"
#include "tools/gallery-host/markup/MarkupScenes.h"

namespace galleryhost {

namespace {

constexpr wchar_t kSceneHostClass[] = L"KestroGalleryMarkupSceneHost";
// Posted to the host window while a scroll bar's tracking loop holds the
// mouse: the loop dispatches it, and the scene draws the held state.
constexpr UINT kHeldMessage = WM_APP + 0x31;

std::function<void()> g_whileHeld;

LRESULT CALLBACK sceneHostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kHeldMessage) {
    if (g_whileHeld) {
      try {
        std::function<void()> held;
        held.swap(g_whileHeld);
        held();
      } catch (...) {
        // A picture missed; nothing may leave a window procedure.
      }
    }
    return 0;
  }
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

// The page's hidden host window, made on first use and kept for the run.
HWND sceneHost() {
  static const HWND hwnd = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &sceneHostProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = kSceneHostClass;
    ::RegisterClassW(&wc);
    return ::CreateWindowExW(WS_EX_TOOLWINDOW, kSceneHostClass, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                             ::GetModuleHandleW(nullptr), nullptr);
  }();
  return hwnd;
}

CKTPMarkupObject* asObject(CKTPMarkupUIElement* pRoot) { return pRoot; }

void route(CKTPMarkupUIElement* pRoot, UINT message, WPARAM wParam, POINT pt) {
  LRESULT lResult = 0;
  KTPMarkupHandleWindowMessage(pRoot, message, wParam, MAKELPARAM(pt.x, pt.y), &lResult);
}

// Gives the tree the host window and lays it out at (0, 0), so that the
// messages' client points are the tree's own.
void hostAtOrigin(CKTPMarkupUIElement* pRoot) {
  if (CKTPMarkupContext* pContext = asObject(pRoot)->GetMarkupContext()) pContext->SetHostWindow(sceneHost());
  const SIZE size = KTPMarkupMeasureElement(pRoot, 0x7FFFFFFF, 0x7FFFFFFF);
  HDC hDC = ::CreateCompatibleDC(nullptr);
  const RECT rc{0, 0, size.cx, size.cy};
  KTPMarkupRenderElement(pRoot, hDC, &rc);
  ::DeleteDC(hDC);
}

// Where the named element's middle is, in the coordinates the tree was last
// laid out in; false when there is no such element.
bool middleOf(CKTPMarkupUIElement* pRoot, const wchar_t* name, POINT* pPoint) {
  auto* pVisual = dynamic_cast<CKTPMarkupVisual*>(asObject(pRoot)->FindName(name));
  if (pVisual == nullptr) return false;
  const POINT offset = pVisual->GetRootOffset();
  const SIZE size = pVisual->GetRenderSize();
  *pPoint = POINT{offset.x + size.cx / 2, offset.y + size.cy / 2};
  return true;
}

void click(CKTPMarkupUIElement* pRoot, const wchar_t* name) {
  POINT pt;
  if (!middleOf(pRoot, name, &pt)) return;
  route(pRoot, WM_MOUSEMOVE, 0, pt);
  route(pRoot, WM_LBUTTONDOWN, MK_LBUTTON, pt);
  route(pRoot, WM_LBUTTONUP, 0, pt);
}

// Dispatches the thread's messages for a while (the scripts' timers).
void pump(DWORD milliseconds) {
  const DWORD start = ::GetTickCount();
  while (::GetTickCount() - start < milliseconds) {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    ::Sleep(10);
  }
}

// ---- buttons ----

// Text 1 under the mouse, text 2 pressed and held.
void holdButtons(CKTPMarkupUIElement* pRoot, size_t nText) {
  if (nText != 1 && nText != 2) return;
  hostAtOrigin(pRoot);
  POINT pt;
  if (!middleOf(pRoot, L"button", &pt)) return;
  route(pRoot, WM_MOUSEMOVE, 0, pt);
  if (nText == 2) route(pRoot, WM_LBUTTONDOWN, MK_LBUTTON, pt);
}

// The three-state box clicked twice: unchecked, checked, indeterminate.
void clickThreeState(CKTPMarkupUIElement* pRoot, size_t) {
  hostAtOrigin(pRoot);
  click(pRoot, L"cycled");
  click(pRoot, L"cycled");
  route(pRoot, WM_MOUSEMOVE, 0, POINT{-10, -10});
}

// Text 1: the second radio button clicked; text 2: the second, then the third.
void clickRadios(CKTPMarkupUIElement* pRoot, size_t nText) {
  if (nText == 0) return;
  hostAtOrigin(pRoot);
  click(pRoot, L"second");
  if (nText == 2) click(pRoot, L"third");
  route(pRoot, WM_MOUSEMOVE, 0, POINT{-10, -10});
}

// ---- scripts ----

void clickCounterThrice(CKTPMarkupUIElement* pRoot, size_t nText) {
  if (nText != 1) return;
  hostAtOrigin(pRoot);
  for (int i = 0; i < 3; ++i) click(pRoot, L"add");
  route(pRoot, WM_MOUSEMOVE, 0, POINT{-10, -10});
}

void startTimerAndWait(CKTPMarkupUIElement* pRoot, size_t nText) {
  if (nText != 1) return;
  hostAtOrigin(pRoot);
  click(pRoot, L"start");
  route(pRoot, WM_MOUSEMOVE, 0, POINT{-10, -10});
  pump(300);
}

// ---- scroll viewers ----

CKTPMarkupScrollViewer* viewerOf(CKTPMarkupUIElement* pRoot) {
  return dynamic_cast<CKTPMarkupScrollViewer*>(asObject(pRoot)->FindName(L"viewer"));
}

// The viewer's bar of that orientation (1 vertical), or NULL.
CKTPMarkupScrollBar* barOf(CKTPMarkupScrollViewer* pViewer, int nOrientation) {
  if (pViewer == nullptr) return nullptr;
  for (int i = 0; i < pViewer->GetVisualChildrenCount(); ++i) {
    auto* pBar = dynamic_cast<CKTPMarkupScrollBar*>(pViewer->GetVisualChild(i));
    if (pBar && pBar->GetOrientation() == nOrientation) return pBar;
  }
  return nullptr;
}

// Text 0 at the top, 1 in the middle, 2 at the end.
void scrollTopMiddleEnd(CKTPMarkupUIElement* pRoot, size_t nText) {
  if (nText == 0) return;
  hostAtOrigin(pRoot);
  CKTPMarkupScrollViewer* pViewer = viewerOf(pRoot);
  CKTPMarkupScrollBar* pBar = barOf(pViewer, 1);
  if (pBar == nullptr) return;
  SCROLLINFO info{};
  pBar->GetScrollInfo(info);
  const int nEnd = info.nMax + 1 - static_cast<int>(info.nPage);
  pViewer->SetScrollOffset(1, nText == 1 ? nEnd / 2 : nEnd);
}

// A point of a bar's part, in the coordinates the tree was laid out in.
enum class BarPart { kSecondArrow, kThumb };
POINT barPoint(CKTPMarkupScrollBar* pBar, BarPart part) {
  const SCROLLBARLAYOUT& l = pBar->GetLayout();
  const int cross = (l.crossStart + l.crossEnd) / 2;
  const int axis = part == BarPart::kSecondArrow ? (l.secondArrowStart + l.axisEnd) / 2 : (l.thumbStart + l.thumbEnd) / 2;
  const POINT offset = pBar->GetRootOffset();
  return l.vertical ? POINT{offset.x + cross, offset.y + axis} : POINT{offset.x + axis, offset.y + cross};
}

// The mouse resting on the down arrow of the tree whose viewer is named
// "viewer" with the text's name "hot" on its root.
void hoverArrow(CKTPMarkupUIElement* pRoot, size_t) {
  if (asObject(pRoot)->FindName(L"hot") == nullptr) return;
  hostAtOrigin(pRoot);
  if (CKTPMarkupScrollBar* pBar = barOf(viewerOf(pRoot), 1))
    route(pRoot, WM_MOUSEMOVE, 0, barPoint(pBar, BarPart::kSecondArrow));
}

// What the bar asks of the system while the host holds the mouse: the left
// button down, the cursor where the host put it, and no repeat timer (the
// held arrow scrolls one line and stays).
POINT g_heldCursor{};
SHORT heldKeyState(int nVirtKey) { return nVirtKey == VK_LBUTTON ? static_cast<SHORT>(0x8000) : 0; }
BOOL heldCursorPos(POINT* pPoint) {
  *pPoint = g_heldCursor;
  ::ClientToScreen(sceneHost(), pPoint);
  return TRUE;
}
UINT_PTR noTimer(HWND, UINT_PTR nId, UINT) { return nId; }
BOOL noKillTimer(HWND, UINT_PTR) { return TRUE; }

// The arrow pressed and held, or the thumb dragged 30 px (at 96 DPI) and
// held, drawn again over the scene's drawing while the bar's tracking loop
// holds the mouse; then the button goes up.
void holdBar(CKTPMarkupUIElement* pRoot, HDC hDC, const RECT& rc, int nDpi) {
  const bool bArrow = asObject(pRoot)->FindName(L"pressed") != nullptr;
  const bool bThumb = asObject(pRoot)->FindName(L"dragged") != nullptr;
  if (!bArrow && !bThumb) return;
  CKTPMarkupContext* pContext = asObject(pRoot)->GetMarkupContext();
  CKTPMarkupScrollBar* pBar = barOf(viewerOf(pRoot), 1);
  if (pContext == nullptr || pBar == nullptr) return;
  pContext->SetHostWindow(sceneHost());
  const POINT press = barPoint(pBar, bArrow ? BarPart::kSecondArrow : BarPart::kThumb);
  const POINT held{press.x, press.y + (bThumb ? ::MulDiv(30, nDpi, 96) : 0)};
  g_heldCursor = held;

  const KTPMARKUPSCROLLBARSYSTEM before = KTPMarkupGetScrollBarSystem();
  KTPMARKUPSCROLLBARSYSTEM system = before;
  system.pfnGetKeyState = &heldKeyState;
  system.pfnGetCursorPos = &heldCursorPos;
  system.pfnSetTimer = &noTimer;
  system.pfnKillTimer = &noKillTimer;
  KTPMarkupSetScrollBarSystem(&system);

  const HWND host = sceneHost();
  if (bThumb) ::PostMessageW(host, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(held.x, held.y));
  g_whileHeld = [pRoot, hDC, rc, host, held] {
    const int nSaved = ::SaveDC(hDC);
    ::IntersectClipRect(hDC, rc.left, rc.top, rc.right, rc.bottom);
    KTPMarkupRenderElement(pRoot, hDC, &rc);
    ::RestoreDC(hDC, nSaved);
    ::PostMessageW(host, WM_LBUTTONUP, 0, MAKELPARAM(held.x, held.y));
  };
  ::PostMessageW(host, kHeldMessage, 0, 0);
  route(pRoot, WM_MOUSEMOVE, 0, press);
  route(pRoot, WM_LBUTTONDOWN, MK_LBUTTON, press);
  g_whileHeld = nullptr;
  KTPMarkupSetScrollBarSystem(&before);
  // What the loop left in the queue (a release it did not read) goes now.
  MSG msg;
  while (::PeekMessageW(&msg, host, 0, 0, PM_REMOVE)) {
  }
}

// The rows a viewer scrolls through: twelve numbered lines.
#define KTP_SCROLL_ROWS                                              \
  L"    <TextBlock>Row 1: first<LineBreak/>Row 2\n"                \
  L"      <LineBreak/>Row 3<LineBreak/>Row 4<LineBreak/>Row 5\n"   \
  L"      <LineBreak/>Row 6: the middle<LineBreak/>Row 7\n"        \
  L"      <LineBreak/>Row 8<LineBreak/>Row 9<LineBreak/>Row 10\n"  \
  L"      <LineBreak/>Row 11<LineBreak/>Row 12: last</TextBlock>\n"

#define KTP_SCROLL_VIEWER(ROOT_NAME)                                          \
  L"<Border x:Name=\"" ROOT_NAME L"\" BorderBrush=\"#17375D\"\n"               \
  L"        BorderThickness=\"1\" Background=\"White\">\n"                      \
  L"  <ScrollViewer x:Name=\"viewer\" Width=\"130\" Height=\"96\">\n" KTP_SCROLL_ROWS \
  L"  </ScrollViewer>\n"                                                       \
  L"</Border>"

}  // namespace

// A button whose clicks a script counts (shot before and after the host clicks).
const wchar_t kClickCounterMarkup[] =
    L"<StackPanel xmlns:ktp=\"urn:ktp-markup\" Width=\"150\">\n"
    L"  <Button x:Name=\"add\" Click=\"onClick\"\n"
    L"    HorizontalAlignment=\"Left\" Padding=\"10,2,10,2\">\n"
    L"    Add one</Button>\n"
    L"  <TextBlock x:Name=\"shown\" Margin=\"0,6,0,0\"\n"
    L"    Text=\"No clicks yet\"/>\n"
    L"  <ktp:Script><![CDATA[\n"
    L"var clicks = 0;\n"
    L"MarkupContext.SetHandler({ onClick: function () {\n"
    L"  clicks++;\n"
    L"  shown.Text = clicks + (clicks == 1 ? ' click' : ' clicks');\n"
    L"} });\n"
    L"]]></ktp:Script>\n"
    L"</StackPanel>";

// A button whose handler starts a timer that recolours a border.
const wchar_t kTimerMarkup[] =
    L"<StackPanel xmlns:ktp=\"urn:ktp-markup\" Width=\"150\">\n"
    L"  <Button x:Name=\"start\" Click=\"onStart\"\n"
    L"    HorizontalAlignment=\"Left\" Padding=\"10,2,10,2\">\n"
    L"    Start</Button>\n"
    L"  <Border x:Name=\"box\" Height=\"40\" Margin=\"0,6,0,0\"\n"
    L"          Background=\"#C7CED6\">\n"
    L"    <TextBlock x:Name=\"label\" Text=\"waiting\"/>\n"
    L"  </Border>\n"
    L"  <ktp:Script><![CDATA[\n"
    L"MarkupContext.SetHandler({ onStart: function () {\n"
    L"  setTimeout(function () {\n"
    L"    box.Background =\n"
    L"      MarkupContext.CreateSolidBrush('#3A8F4E');\n"
    L"    label.Text = 'after 200 ms';\n"
    L"  }, 200);\n"
    L"} });\n"
    L"]]></ktp:Script>\n"
    L"</StackPanel>";

const std::vector<MarkupScene>& markupControlScenes() {
  static const std::vector<MarkupScene> scenes = {
      {L"markup-buttons",
       L"Buttons at rest, under the mouse, pressed, disabled and with a background",
       L"The same button five times: at rest; the host's mouse over it (hot); pressed and held; "
       L"IsEnabled=\"False\" (the frame in its disabled state, the text keeps its colour); with a Background "
       L"of its own.",
       {L"<Button x:Name=\"button\" Padding=\"10,2,10,2\">\n"
        L"  Save</Button>",
        L"<Button x:Name=\"button\" Padding=\"10,2,10,2\">\n"
        L"  Save</Button>",
        L"<Button x:Name=\"button\" Padding=\"10,2,10,2\">\n"
        L"  Save</Button>",
        L"<Button x:Name=\"button\" Padding=\"10,2,10,2\"\n"
        L"        IsEnabled=\"False\">Save</Button>",
        L"<Button x:Name=\"button\" Padding=\"10,2,10,2\"\n"
        L"        Background=\"#2F6FBA\"\n"
        L"        Foreground=\"White\">Save</Button>"},
       nullptr,
       nullptr,
       holdButtons},
      {L"markup-check-boxes",
       L"Check boxes: unchecked, checked, indeterminate, disabled",
       L"IsChecked False, True and empty (indeterminate); a disabled checked box; and a three-state box the "
       L"host clicked twice (unchecked, checked, indeterminate).",
       {L"<StackPanel>\n"
        L"  <CheckBox>Record on motion</CheckBox>\n"
        L"  <CheckBox IsChecked=\"True\" Margin=\"0,4,0,0\">\n"
        L"    Keep recordings</CheckBox>\n"
        L"  <CheckBox IsChecked=\"\" IsThreeState=\"True\"\n"
        L"    Margin=\"0,4,0,0\">Some cameras</CheckBox>\n"
        L"  <CheckBox IsChecked=\"True\" IsEnabled=\"False\"\n"
        L"    Margin=\"0,4,0,0\">Disabled, checked</CheckBox>\n"
        L"  <CheckBox x:Name=\"cycled\" IsThreeState=\"True\"\n"
        L"    Margin=\"0,4,0,0\">Clicked twice</CheckBox>\n"
        L"</StackPanel>"},
       nullptr,
       nullptr,
       clickThreeState},
      {L"markup-radio-group",
       L"A radio group of three, clicked",
       L"As loaded (the first checked); after the host clicked the second; after it clicked the second and then "
       L"the third. One radio button of a panel is checked at a time.",
       {L"<StackPanel>\n"
        L"  <RadioButton IsChecked=\"True\">First</RadioButton>\n"
        L"  <RadioButton x:Name=\"second\">Second</RadioButton>\n"
        L"  <RadioButton x:Name=\"third\">Third</RadioButton>\n"
        L"</StackPanel>",
        L"<StackPanel>\n"
        L"  <RadioButton IsChecked=\"True\">First</RadioButton>\n"
        L"  <RadioButton x:Name=\"second\">Second</RadioButton>\n"
        L"  <RadioButton x:Name=\"third\">Third</RadioButton>\n"
        L"</StackPanel>",
        L"<StackPanel>\n"
        L"  <RadioButton IsChecked=\"True\">First</RadioButton>\n"
        L"  <RadioButton x:Name=\"second\">Second</RadioButton>\n"
        L"  <RadioButton x:Name=\"third\">Third</RadioButton>\n"
        L"</StackPanel>"},
       nullptr,
       nullptr,
       clickRadios},
      {L"markup-script-counter",
       L"A script counts a button's clicks",
       L"The button's Click names the script's onClick, which writes the count into the text block. Left: as "
       L"loaded; right: after the host clicked the button three times (\"3 clicks\").",
       {kClickCounterMarkup, kClickCounterMarkup},
       nullptr,
       nullptr,
       clickCounterThrice},
      {L"markup-script-timer",
       L"A script's setTimeout recolours a border after 200 ms",
       L"The button's handler starts a 200 ms timer that turns the grey border green. Left: as loaded; right: "
       L"the host clicked the button and let 300 ms of messages run.",
       {kTimerMarkup, kTimerMarkup},
       nullptr,
       nullptr,
       startTimerAndWait},
  };
  return scenes;
}

const std::vector<MarkupScene>& markupScrollScenes() {
  static const std::vector<MarkupScene> scenes = {
      {L"markup-scroll-bars",
       L"Scroll viewers: a vertical bar, a horizontal bar, both, and a disabled bar",
       L"Both bars leave a grey gripper in the corner between them. The last viewer's content fits, so its "
       L"Visible bar is disabled (no thumb, greyed arrows).",
       {L"<Border BorderBrush=\"#17375D\" BorderThickness=\"1\">\n"
        L"<ScrollViewer Width=\"110\" Height=\"80\"\n"
        L"  Background=\"White\">\n"
        L"  <TextBlock TextWrapping=\"Wrap\">A vertical bar:\n"
        L"    the text wraps to the viewport\n"
        L"    and runs on below it, line\n"
        L"    after line after line, more\n"
        L"    than the viewer can show.</TextBlock>\n"
        L"</ScrollViewer></Border>",
        L"<Border BorderBrush=\"#17375D\" BorderThickness=\"1\">\n"
        L"<ScrollViewer Width=\"110\" Height=\"80\"\n"
        L"  Background=\"White\"\n"
        L"  VerticalScrollBarVisibility=\"Disabled\"\n"
        L"  HorizontalScrollBarVisibility=\"Visible\">\n"
        L"  <TextBlock Text=\"One long line scrolls sideways\"/>\n"
        L"</ScrollViewer></Border>",
        L"<Border BorderBrush=\"#17375D\" BorderThickness=\"1\">\n"
        L"<ScrollViewer Width=\"110\" Height=\"80\"\n"
        L"  HorizontalScrollBarVisibility=\"Auto\">\n"
        L"  <Border Width=\"200\" Height=\"160\">\n"
        L"    <Border.Background>\n"
        L"      <LinearGradientBrush StartPoint=\"0,0\"\n"
        L"                           EndPoint=\"1,1\">\n"
        L"        <GradientStop Color=\"#2F6FBA\"\n"
        L"                      Offset=\"0\"/>\n"
        L"        <GradientStop Color=\"#FFE08A\"\n"
        L"                      Offset=\"1\"/>\n"
        L"      </LinearGradientBrush>\n"
        L"    </Border.Background>\n"
        L"  </Border>\n"
        L"</ScrollViewer></Border>",
        L"<Border BorderBrush=\"#17375D\" BorderThickness=\"1\">\n"
        L"<ScrollViewer Width=\"110\" Height=\"80\"\n"
        L"  Background=\"White\"\n"
        L"  VerticalScrollBarVisibility=\"Visible\">\n"
        L"  <TextBlock Text=\"Fits: all here\"/>\n"
        L"</ScrollViewer></Border>"}},
      {L"markup-scroll-positions",
       L"A scroll viewer at the top, in the middle and at the end",
       L"Twelve lines in a viewer 96 px high: as loaded (row 1 at the top), scrolled half way (the thumb in the "
       L"middle of its track), and to the end (row 12 at the bottom, the thumb against the down arrow).",
       {KTP_SCROLL_VIEWER(L"top"), KTP_SCROLL_VIEWER(L"middle"), KTP_SCROLL_VIEWER(L"end")},
       nullptr,
       nullptr,
       scrollTopMiddleEnd},
      {L"markup-scroll-mouse",
       L"A scroll bar under the host's mouse: hot arrow, pressed arrow, dragged thumb",
       L"The mouse resting on the down arrow (hot); the down arrow pressed and held (one line scrolled); the "
       L"thumb pressed and dragged 30 px down, drawn while the bar's tracking loop holds the mouse.",
       {KTP_SCROLL_VIEWER(L"hot"), KTP_SCROLL_VIEWER(L"pressed"), KTP_SCROLL_VIEWER(L"dragged")},
       nullptr,
       holdBar,
       hoverArrow},
  };
  return scenes;
}

}  // namespace galleryhost
