// The "command bars" page's scroll-bar scene: the toolkit's own scroll-bar
// control (CKTPScrollBarCtrl), horizontal and vertical, with its thumb at
// the start, the middle and the end, an arrow hot, the thumb held and a size
// box, drawn by its Windows look themed and with the visual style turned
// away (the classic routines); then a document window whose bars the real
// mouse works: an arrow under the cursor and the thumb dragged, taken from
// the screen while the bar's press loop holds the button.
#include "platform/platform.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/common/system/KTPWinThemeWrapper.h"
#include "toolkit/commandbars/scroll/KTPScrollBarCtrl.h"
#include "toolkit/commandbars/scroll/KTPScrollBarPaintManager.h"
#include "tools/gallery-host/host/Album.h"
#include "tools/gallery-host/host/Board.h"
#include "tools/gallery-host/commandbars/CommandBarsPage.h"
#include "tools/gallery-host/tabs/TabsPage.h"

namespace galleryhost {

namespace {

constexpr int kRange = 100;  // positions 0..99
constexpr int kPage = 20;
constexpr int kLastPosition = kRange - kPage;
constexpr int kHorzLength = 260;
constexpr int kVertLength = 170;
constexpr int kVertCell = 74;  // a vertical bar and its label

BOOL WINAPI NotThemed() { return FALSE; }

// A window that answers its bars' scroll codes as a program does: the
// position follows the arrows, the pages and the dragged thumb.
class ScrollHost : public CWnd {
 public:
  // A plain desktop instead of a document (the backdrop behind the live
  // window, so that its picture shows no bare screen).
  bool desk = false;
  // The bar whose position is the document's first line shown.
  HWND lines = nullptr;
  int firstLine = 0;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_HSCROLL || message == WM_VSCROLL) {
      const HWND bar = reinterpret_cast<HWND>(lParam);
      const int pos = scroll(bar, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
      if (bar != nullptr && bar == lines && pos != firstLine) {
        // The document follows the bar at once, the dragged thumb included.
        firstLine = pos;
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW);
      }
      return 0;
    }
    if (message == WM_ERASEBKGND) {
      RECT rc;
      ::GetClientRect(m_hWnd, &rc);
      if (desk) {
        ::SetDCBrushColor(reinterpret_cast<HDC>(wParam), RGB(203, 213, 225));
        ::FillRect(reinterpret_cast<HDC>(wParam), &rc, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
      } else {
        paintDocument(reinterpret_cast<HDC>(wParam), rc, firstLine);
      }
      return TRUE;
    }
    if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    return CWnd::WindowProc(message, wParam, lParam);
  }

  // What lies behind the bars: a page of a document's lines from the first
  // line shown on.
  static void paintDocument(HDC hdc, const RECT& rc, int first = 0) {
    auto fill = [hdc](const RECT& r, COLORREF colour) {
      ::SetDCBrushColor(hdc, colour);
      ::FillRect(hdc, &r, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
    };
    fill(rc, RGB(255, 255, 255));
    for (int y = rc.top + 14, i = first; y + 6 < rc.bottom; y += 16, ++i)
      fill(RECT{rc.left + 16, y, rc.right - 40 - (i % 5) * 30, y + 6},
           i % 7 == 0 ? RGB(47, 111, 186) : RGB(214, 219, 226));
  }

 private:
  // Carries a scroll code out on the bar; returns the bar's new position.
  static int scroll(HWND bar, int code, int thumb) {
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    if (bar == nullptr || !::GetScrollInfo(bar, SB_CTL, &si)) return 0;
    int pos = si.nPos;
    switch (code) {
      case SB_LINEUP:
        pos -= 1;
        break;
      case SB_LINEDOWN:
        pos += 1;
        break;
      case SB_PAGEUP:
        pos -= static_cast<int>(si.nPage);
        break;
      case SB_PAGEDOWN:
        pos += static_cast<int>(si.nPage);
        break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION:
        pos = thumb;
        break;
      default:
        return si.nPos;
    }
    si.fMask = SIF_POS;
    si.nPos = std::clamp(pos, si.nMin, std::max(si.nMin, si.nMax - static_cast<int>(si.nPage) + 1));
    ::SetScrollInfo(bar, SB_CTL, &si, TRUE);
    return si.nPos;
  }
};

using BarPtr = std::unique_ptr<CKTPScrollBarCtrl>;

// A bar on the host at rc, its range 0..99 with a page of 20, at pos;
// classic turns the visual style away from its painter only.
BarPtr makeBar(CWnd& host, DWORD style, const RECT& rc, int pos, bool classic) {
  BarPtr bar(new CKTPScrollBarCtrl());
  if (!bar->Create(WS_CHILD | WS_VISIBLE | style, rc, &host, 0xFFFF)) return nullptr;
  if (classic) {
    if (auto* pUx = dynamic_cast<CKTPScrollBarThemeWindowsUx*>(bar->m_pPainter)) {
      CKTPWinThemeWrapper* pTheme = pUx->GetThemeWrapper();
      pTheme->CreatePrivateTable();
      pTheme->SetTableEntry(CKTPWinThemeWrapper::kIsAppThemed, reinterpret_cast<FARPROC>(&NotThemed));
      bar->RefreshMetrics();
    }
  }
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_ALL;
  si.nMin = 0;
  si.nMax = kRange - 1;
  si.nPage = kPage;
  si.nPos = pos;
  bar->SetScrollInfo(&si, TRUE);
  return bar;
}

// What a bar shows, drawn by its own paint routine into a picture.
enum class Shown {
  rest,
  firstArrowHot,
  secondArrowHot,
  firstArrowPressed,
  secondArrowPressed,
  pageAfterPressed,
  thumbHeld
};

void hold(CKTPScrollBarCtrl& bar, KTPScrollBarTrack& track, int part, int command) {
  track.inside = TRUE;
  track.command = command;
  track.draggingThumb = part == ScrollHitThumb;
  track.layout = &bar.GetLayout();
  bar.GetLayout().hotPart = part;
  bar.m_pTrack = &track;
}

testkit::Image drawBar(CKTPScrollBarCtrl& bar, Shown shown) {
  CRect rc;
  bar.GetClientRect(&rc);
  Board canvas(std::max<LONG>(rc.Width(), 1), std::max<LONG>(rc.Height(), 1), RGB(255, 0, 255));
  bar.UpdateLayout();
  const KTPScrollBarLayout& l = bar.GetLayout();
  const bool vertical = l.vertical != FALSE;
  auto along = [&](int c) {
    const int cross = (l.crossStart + l.crossEnd) / 2;
    return vertical ? CPoint(cross, c) : CPoint(c, cross);
  };
  KTPScrollBarTrack track{};
  switch (shown) {
    case Shown::rest:
      break;
    case Shown::firstArrowHot: {
      const CPoint pt = along((l.barStart + l.firstArrowEnd) / 2);
      bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
      break;
    }
    case Shown::secondArrowHot: {
      const CPoint pt = along((l.secondArrowStart + l.barEnd) / 2);
      bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
      break;
    }
    // The press loop's state while a part is held: the board shows the held
    // look without a loop running (the live picture below is taken from
    // inside a real one).
    case Shown::firstArrowPressed:
      hold(bar, track, ScrollHitFirstArrow, SB_LINEUP);
      break;
    case Shown::secondArrowPressed:
      hold(bar, track, ScrollHitSecondArrow, SB_LINEDOWN);
      break;
    case Shown::pageAfterPressed:
      hold(bar, track, ScrollHitPageAfter, SB_PAGEDOWN);
      break;
    case Shown::thumbHeld:
      hold(bar, track, ScrollHitThumb, 4);
      break;
  }
  bar.DrawScrollBarCtrl(canvas.dc());
  bar.m_pTrack = nullptr;
  bar.GetLayout().hotPart = ScrollHitNone;
  return canvas.image();
}

void framedPicture(Board& board, int x, int y, const testkit::Image& image) {
  board.frame(RECT{x - 1, y - 1, x + image.width + 1, y + image.height + 1}, look::kRule);
  putImage(board, x, y, image);
}

// One look's column of the board; returns its bottom.
int scrollColumn(Board& board, ScrollHost& host, int x, int y, bool classic, int* pRight) {
  const int cy = ::GetSystemMetrics(SM_CYHSCROLL);
  const int cx = ::GetSystemMetrics(SM_CXVSCROLL);
  int right = x;
  y = board.heading(x, y, 6 * kVertCell,
                    classic ? L"Classic (visual style turned away)" : L"Themed (the visual style)") +
      4;
  // What a look leaves unchanged is said, so that a picture equal to its
  // neighbour is not taken for a fault.
  const RECT note = board.text(x, y,
                               classic ? L"Classic parts have no hot look, and the held thumb is drawn as at rest."
                                       : L"This visual style draws a pressed track as at rest.");
  right = std::max<int>(right, std::max<int>(note.right, x + 6 * kVertCell));
  y = note.bottom + 10;

  // One picture of the board: its label, the thumb's position and the state shown.
  struct Row {
    const wchar_t* label;
    int pos;
    Shown shown;
  };
  const Row horizontal[] = {{L"Thumb at the start", 0, Shown::rest},
                    {L"Thumb in the middle", kLastPosition / 2, Shown::rest},
                    {L"Thumb at the end", kLastPosition, Shown::rest},
                    {L"Right arrow hot (a mouse move over it)", kLastPosition / 2, Shown::secondArrowHot},
                    {L"Right arrow pressed", kLastPosition / 2, Shown::secondArrowPressed},
                    {L"Track after the thumb pressed (a page press)", kLastPosition / 2, Shown::pageAfterPressed},
                    {L"Thumb held down", kLastPosition / 2, Shown::thumbHeld}};
  for (const auto& row : horizontal) {
    const RECT label = board.text(x, y, row.label);
    right = std::max<int>(right, label.right);
    y = label.bottom + 4;
    BarPtr bar = makeBar(host, SBS_HORZ, RECT{0, 0, kHorzLength, cy}, row.pos, classic);
    if (!bar) continue;
    const testkit::Image image = drawBar(*bar, row.shown);
    framedPicture(board, x, y, image);
    right = std::max(right, x + image.width + 1);
    y += image.height + kBarsGap;
    bar->DestroyWindow();
  }

  const Row vertical[] = {{L"start", 0, Shown::rest},
                  {L"middle", kLastPosition / 2, Shown::rest},
                  {L"end", kLastPosition, Shown::rest},
                  {L"up hot", kLastPosition / 2, Shown::firstArrowHot},
                  {L"up pressed", kLastPosition / 2, Shown::firstArrowPressed},
                  {L"thumb held", kLastPosition / 2, Shown::thumbHeld}};
  y = board.text(x, y, L"Vertical bars in the same states").bottom + 6;
  int vx = x;
  int bottom = y;
  for (const auto& column : vertical) {
    BarPtr bar = makeBar(host, SBS_VERT, RECT{0, 0, cx, kVertLength}, column.pos, classic);
    if (!bar) continue;
    const testkit::Image image = drawBar(*bar, column.shown);
    framedPicture(board, vx + (kVertCell - image.width) / 2, y, image);
    const RECT label{vx, y + image.height + 4, vx + kVertCell, y + image.height + 22};
    board.centredText(label, column.label);
    bottom = std::max<int>(bottom, label.bottom);
    right = std::max<int>(right, label.right);
    vx += kVertCell;
    bar->DestroyWindow();
  }
  y = bottom + kBarsGap;

  // A window's corner: the two bars meeting at the size box.
  y = board.text(x, y, L"A window's corner: both bars and the size box").bottom + 4;
  const int w = 200, h = 120;
  Board corner(w, h, RGB(255, 255, 255));
  ScrollHost::paintDocument(corner.hdc(), RECT{0, 0, w - cx, h - cy});
  {
    BarPtr horz = makeBar(host, SBS_HORZ, RECT{0, 0, w - cx, cy}, 10, classic);
    BarPtr vert = makeBar(host, SBS_VERT, RECT{0, 0, cx, h - cy}, 30, classic);
    BarPtr box = makeBar(host, SBS_SIZEBOX, RECT{0, 0, cx, cy}, 0, classic);
    if (horz) putImage(corner, 0, h - cy, drawBar(*horz, Shown::rest));
    if (vert) putImage(corner, w - cx, 0, drawBar(*vert, Shown::rest));
    if (box) putImage(corner, w - cx, h - cy, drawBar(*box, Shown::rest));
    for (BarPtr* p : {&horz, &vert, &box})
      if (*p) (*p)->DestroyWindow();
  }
  const testkit::Image cornerImage = corner.image();
  framedPicture(board, x, y, cornerImage);
  right = std::max(right, x + w + 1);
  y += h + kBarsGap;
  *pRight = std::max(*pRight, right);
  return y;
}

// The thread timer that runs inside the bar's press loop: it takes the
// picture while the button is held, then lets the button go.
struct HeldScrollShot {
  Album* album = nullptr;
  RECT area{};
  POINT dragTo{};
  int step = 0;
  bool taken = false;
};
HeldScrollShot* g_heldScrollShot = nullptr;

void CALLBACK heldScrollTimer(HWND, UINT, UINT_PTR id, DWORD) {
  HeldScrollShot* shot = g_heldScrollShot;
  if (shot == nullptr) {
    ::KillTimer(nullptr, id);
    return;
  }
  ++shot->step;
  if (shot->step == 1) {
    // The drag: the real cursor moves down the track with the button held.
    ::SetCursorPos(shot->dragTo.x, shot->dragTo.y);
    sendMouse(MOUSEEVENTF_MOVE);
    return;
  }
  if (shot->step == 3) {
    shot->taken = saveScreenWithCursor(
        *shot->album, L"commandbars-scroll-held",
        L"A document window's scroll bars under the real mouse: the vertical thumb pressed and dragged down "
        L"(taken while the bar's press loop holds the button).",
        shot->area);
    sendMouse(MOUSEEVENTF_LEFTUP);
    ::KillTimer(nullptr, id);
  }
}

// A document window with both bars and the size box, under the real mouse.
void shootLiveScroll(Album& album) {
  const int cx = ::GetSystemMetrics(SM_CXVSCROLL);
  const int cy = ::GetSystemMetrics(SM_CYHSCROLL);
  const int w = 360, h = 220;
  ScrollHost backdrop;
  backdrop.desk = true;
  backdrop.CreateEx(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, AfxRegisterWndClass(0), L"", WS_POPUP | WS_VISIBLE, 40, 40,
                    w + 140, h + 140, nullptr, nullptr);
  ScrollHost window;
  RECT frame{0, 0, w, h};
  ::AdjustWindowRectEx(&frame, WS_OVERLAPPED | WS_CAPTION, FALSE, WS_EX_TOOLWINDOW);
  if (!window.CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW)),
                       L"Document - Scroll bars", WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN | WS_VISIBLE, 90, 90,
                       frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr)) {
    album.miss(L"commandbars-scroll-hot", L"Scroll bars under the real mouse", L"the window was not made");
    album.miss(L"commandbars-scroll-held", L"Scroll bars under the real mouse", L"the window was not made");
    backdrop.DestroyWindow();
    return;
  }
  BarPtr vert = makeBar(window, SBS_VERT, RECT{w - cx, 0, w, h - cy}, 20, false);
  if (vert) {
    window.lines = vert->m_hWnd;
    window.firstLine = 20;
  }
  window.Invalidate();
  BarPtr horz = makeBar(window, SBS_HORZ, RECT{0, h - cy, w - cx, h}, 35, false);
  BarPtr box = makeBar(window, SBS_SIZEBOX, RECT{w - cx, h - cy, w, h}, 0, false);
  ::SetForegroundWindow(window.m_hWnd);
  ::UpdateWindow(window.m_hWnd);
  pump(200);
  RECT area{};
  ::GetWindowRect(window.m_hWnd, &area);
  ::InflateRect(&area, 8, 8);

  if (!vert || !horz) {
    album.miss(L"commandbars-scroll-hot", L"Scroll bars under the real mouse", L"the bars were not made");
    album.miss(L"commandbars-scroll-held", L"Scroll bars under the real mouse", L"the bars were not made");
    window.DestroyWindow();
    backdrop.DestroyWindow();
    return;
  }

  // The cursor rests on the horizontal bar's right arrow.
  POINT arrow{w - cx - cx / 2, h - cy / 2};
  ::ClientToScreen(window.m_hWnd, &arrow);
  ::SetCursorPos(arrow.x, arrow.y);
  sendMouse(MOUSEEVENTF_MOVE);
  pump(250);
  saveScreenWithCursor(album, L"commandbars-scroll-hot",
                       L"A document window's scroll bars under the real mouse: the horizontal bar's right arrow hot "
                       L"under the cursor, the size box in the corner.",
                       area);

  // The vertical thumb pressed and dragged down by the real mouse.
  vert->UpdateLayout();
  const KTPScrollBarLayout l = vert->GetLayout();
  POINT thumb{(l.crossStart + l.crossEnd) / 2, (l.thumbStart + l.thumbEnd) / 2};
  POINT dragTo{thumb.x, thumb.y + 40};
  vert->ClientToScreen(&thumb);
  vert->ClientToScreen(&dragTo);
  HeldScrollShot shot;
  shot.album = &album;
  shot.area = area;
  shot.dragTo = dragTo;
  g_heldScrollShot = &shot;
  ::SetCursorPos(thumb.x, thumb.y);
  sendMouse(MOUSEEVENTF_MOVE);
  pump(100);
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 150, &heldScrollTimer);
  sendMouse(MOUSEEVENTF_LEFTDOWN);
  // The press loop runs inside this pump until the timer lets the button go.
  const ULONGLONG deadline = ::GetTickCount64() + 4000;
  while (!shot.taken && ::GetTickCount64() < deadline) pump(50);
  ::KillTimer(nullptr, timer);
  g_heldScrollShot = nullptr;
  if (!shot.taken) {
    sendMouse(MOUSEEVENTF_LEFTUP);
    album.miss(L"commandbars-scroll-held", L"Scroll bars under the real mouse: the thumb held",
               L"the press loop did not run");
  }
  pump(100);
  // Away from the window, so that nothing stays hot for the next pictures.
  ::SetCursorPos(area.right + 200, area.bottom + 200);
  for (BarPtr* p : {&vert, &horz, &box})
    if (*p) (*p)->DestroyWindow();
  window.DestroyWindow();
  backdrop.DestroyWindow();
}

}  // namespace

void shootCommandBarsScroll(Album& album) {
  ScrollHost host;
  if (!host.CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), L"", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr)) {
    album.miss(L"commandbars-scroll", L"Scroll-bar controls", L"the host window was not made");
    return;
  }
  // Room enough for both columns; the picture is cut to what was drawn.
  Board board(1400, 1000);
  int right = 0;
  const int leftBottom = scrollColumn(board, host, kBarsMargin, kBarsMargin, false, &right);
  const int secondX = right + 3 * kBarsGap;
  const int rightBottom = scrollColumn(board, host, secondX, kBarsMargin, true, &right);
  host.DestroyWindow();
  album.save(
      L"commandbars-scroll",
      L"The toolkit's scroll-bar control, themed and classic: horizontal and vertical bars with the thumb at "
      L"the start, the middle and the end, an arrow hot, the thumb held, and a window's corner with the size "
      L"box.",
      cropImage(board.image(), RECT{0, 0, right + kBarsMargin, std::max(leftBottom, rightBottom) + kBarsMargin}));
  shootLiveScroll(album);
}

}  // namespace galleryhost
