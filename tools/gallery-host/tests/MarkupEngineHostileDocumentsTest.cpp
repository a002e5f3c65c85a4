// Hand-made hostile documents for the whole markup engine, each in a child
// process of its own with a time limit: shapes whose sizes, radii,
// coordinates and pens are the ends of the int range, elements carrying
// 100,000 attributes or as many namespace prefixes, buttons nested 250
// deep, 250 nested clipping borders whose margins put each past the one
// around it, a million-character word trimmed at words in a box of one
// pixel, in a canvas of one pixel (one line a million characters long),
// right-aligned and centred in a text block one pixel wide (the line's end,
// or its middle, in view) and wrapped in a text block one pixel wide (a
// line for every character), text
// blocks of 100,000 runs, a wrap panel of 100,000 children of no size. The
// child loads the document on the GDI and on the GDI+ back end; a tree is
// measured at extreme and ordinary sizes, drawn into memory, hit-tested,
// given the host's mouse messages and shown in a real window, whose paint
// draws it through the window's own DC (the display driver's surface, not
// a bitmap of the test's), and the mouse moves and clicks over that window
// through its message queue.
//
// Each case ends in a tree or is refused with a load error that names the
// limit it passed; a crash or a hang fails it. Its cost is held by the work
// the engine counts while it runs (KTPMarkupWork.h), which the child writes
// beside its times for each step, and not by the processor's time, which
// a machine busy with other work stretches two or three times: the
// elements the hit tests and the mouse read, the values read, the elements
// one paint draws, the paints the mouse causes, the text and characters
// handed to the system, the clips it must combine and the surfaces of
// their own the dedicated DCs take. Each case's limits are what it needs
// now with half as much again, so that a cost that grew with the square of
// the nesting, a system call per run, a million characters laid out again
// for every width or drawn at every paint, or a move that reads every
// element of the tree and not only those under the pointer fails the case
// when it comes back. The time limit of a child only catches a hang.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/context/KTPMarkupWork.h"
#include "toolkit/markup/elements/KTPMarkupUIElement.h"
#include "toolkit/markup/model/KTPMarkupBuilder.h"
#include "toolkit/markup/parser/KTPMarkupParser.h"
#include "toolkit/markup/tests/testkit/HostileChild.h"
#include "toolkit/markup/tests/testkit/MarkupRenderFixture.h"

namespace {

// A hang's backstop, not a measure of cost: the slowest child, the wrap
// panel's, took 6.0 seconds on two cores shared with two busy loops, and
// this is more than five times that.
constexpr DWORD kDocumentTimeLimitMs = 90000;
// What every case is held to unless it names a limit of its own: no clip
// the system must combine with the one it holds (on GDI+ each costs what
// the clip's history holds: nested clips cost the square of their depth),
// no surface of its own for a dedicated DC (each copied and blended over
// its area), no repaint asked for by the mouse and no paint while it moves
// but three the system may ask for when another program's window uncovers
// this one.
constexpr const char* kCommonWork =
    "use.clips<=0 paint.clips<=0 use.pixels<=0 paint.pixels<=0 input.invalidated<=0 input.paints<=3";
const wchar_t kDocumentCaseVariable[] = L"KTP_ENGINE_DOCUMENT_CASE";
const wchar_t kDocumentSummaryVariable[] = L"KTP_ENGINE_DOCUMENT_SUMMARY";

std::string NarrowText(const std::wstring& text) {
  std::string narrow;
  for (wchar_t ch : text) narrow += ch >= 32 && ch < 127 ? static_cast<char>(ch) : '?';
  return narrow;
}

std::wstring RepeatText(const std::wstring& piece, int nTimes) {
  std::wstring text;
  text.reserve(piece.size() * static_cast<size_t>(nTimes));
  for (int i = 0; i < nTimes; ++i) text += piece;
  return text;
}

// Every shape of a canvas at the ends of the int range: the shapes' sizes,
// radii, coordinates and pens, and the canvas offsets that place them.
std::wstring IntRangeCanvas() {
  const std::wstring kMax = L"2147483647", kMin = L"-2147483647";
  std::wstring text = L"<Canvas>";
  for (const std::wstring& pen : {kMax, kMin, std::wstring(L"3")}) {
    const std::wstring stroke = L" Stroke='Black' StrokeThickness='" + pen + L"'";
    for (const std::wstring& place : {std::wstring(), L" Canvas.Left='" + kMax + L"' Canvas.Top='" + kMax + L"'",
                                      L" Canvas.Left='" + kMin + L"' Canvas.Top='" + kMin + L"'",
                                      L" Canvas.Right='" + kMax + L"' Canvas.Bottom='" + kMin + L"'"}) {
      text += L"<Rectangle Width='" + kMax + L"' Height='" + kMax + L"' RadiusX='" + kMax + L"' RadiusY='" + kMin +
              L"' Fill='Red'" + stroke + place + L"/>";
      text += L"<Rectangle Width='" + kMax + L"' Height='" + kMax + L"' Fill='Red'" + stroke + place + L"/>";
      text +=
          L"<Line X1='" + kMin + L"' Y1='" + kMin + L"' X2='" + kMax + L"' Y2='" + kMax + L"'" + stroke + place + L"/>";
      text +=
          L"<Line X1='" + kMax + L"' Y1='" + kMin + L"' X2='" + kMin + L"' Y2='" + kMax + L"'" + stroke + place + L"/>";
      text += L"<Line X1='0' Y1='" + kMax + L"' X2='" + kMax + L"' Y2='0' Stretch='Fill'" + stroke + place + L"/>";
      text += L"<Ellipse Width='" + kMax + L"' Height='" + kMax + L"' Fill='Blue'" + stroke + place + L"/>";
      text += L"<Polyline Points='" + kMin + L"," + kMin + L" " + kMax + L"," + kMax + L" 0," + kMax + L" " + kMax +
              L",0'" + stroke + place + L"/>";
      text += L"<Polyline Stretch='Fill' Width='" + kMax + L"' Height='" + kMax + L"' Points='0,0 10,10 0,10'" +
              stroke + place + L"/>";
    }
  }
  return text + L"</Canvas>";
}

// One element with n attributes of a foreign namespace (the builder skips
// them; the document still has to hold them all).
std::wstring ManyAttributes(int nAttributes) {
  std::wstring text = L"<Border xmlns:f='urn:f'";
  text.reserve(static_cast<size_t>(nAttributes) * 14 + 40);
  for (int i = 0; i < nAttributes; ++i) text += L" f:a" + std::to_wstring(i) + L"='1'";
  return text + L"/>";
}

// One element declaring n prefixes, each with its own xml:space-like
// attribute.
std::wstring ManyPrefixes(int nPrefixes) {
  std::wstring text = L"<TextBlock xml:space='preserve'";
  text.reserve(static_cast<size_t>(nPrefixes) * 30 + 40);
  for (int i = 0; i < nPrefixes; ++i) {
    const std::wstring prefix = L"p" + std::to_wstring(i);
    text += L" xmlns:" + prefix + L"='" + std::to_wstring(i) + L"' " + prefix + L":space=''";
  }
  return text + L">a  b</TextBlock>";
}

// n sibling elements, each of a prefix of its own with xml:space.
std::wstring ManyPrefixedElements(int nElements) {
  std::wstring text = L"<StackPanel>";
  text.reserve(static_cast<size_t>(nElements) * 40 + 40);
  for (int i = 0; i < nElements; ++i) {
    const std::wstring prefix = L"p" + std::to_wstring(i);
    text += L"<" + prefix + L":x xmlns:" + prefix + L"='u' xml:space=''/>";
  }
  return text + L"</StackPanel>";
}

// ---- The child side ----

// The counts of the engine's tally, named as the child writes them.
struct WorkCount {
  const char* name;
  LONGLONG KTPMARKUPWORK::*pCount;
};
constexpr WorkCount kWorkCounts[] = {
    {"hit", &KTPMARKUPWORK::nHitTestElements}, {"reads", &KTPMARKUPWORK::nPropertyReads},
    {"invalidated", &KTPMARKUPWORK::nInvalidations}, {"drawn", &KTPMARKUPWORK::nDrawnElements},
    {"texts", &KTPMARKUPWORK::nTextCalls}, {"characters", &KTPMARKUPWORK::nTextCharacters},
    {"clips", &KTPMARKUPWORK::nCombinedClips}, {"pixels", &KTPMARKUPWORK::nSurfacePixels},
};

// a - b, count by count.
KTPMARKUPWORK WorkBetween(const KTPMARKUPWORK& a, const KTPMARKUPWORK& b) {
  KTPMARKUPWORK result = a;
  for (const WorkCount& count : kWorkCounts) result.*count.pCount -= b.*count.pCount;
  return result;
}

// The host window of a tree: the tree's context repaints it, its mouse
// messages go to the tree, and once shown its paint draws the tree through
// the window's DC, as a host does.
class CShowWindow {
 public:
  CShowWindow() {
    static const ATOM atom = [] {
      WNDCLASSW wc = {};
      wc.lpfnWndProc = &CShowWindow::WindowProc;
      wc.hInstance = ::GetModuleHandleW(nullptr);
      wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
      wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
      wc.lpszClassName = L"KTPEngineHostileShow";
      return ::RegisterClassW(&wc);
    }();
    if (!atom) return;
    m_hWnd = ::CreateWindowExW(0, L"KTPEngineHostileShow", L"hostile", WS_OVERLAPPEDWINDOW, 400, 300, 700, 600, nullptr,
                               nullptr, ::GetModuleHandleW(nullptr), this);
  }
  ~CShowWindow() {
    if (m_hWnd) ::DestroyWindow(m_hWnd);
  }
  CShowWindow(const CShowWindow&) = delete;
  CShowWindow& operator=(const CShowWindow&) = delete;

  HWND Get() const { return m_hWnd; }
  // The paints the window made so far, all the work they did and the most
  // of each count one of them did (the tree's context counted it): a paint
  // the system asks for when another program's window uncovers this one is
  // no work of the mouse's, and it costs what any paint costs.
  int GetPaints() const { return m_nPaints; }
  const KTPMARKUPWORK& GetPaintWork() const { return m_paintWork; }
  const KTPMARKUPWORK& GetMostOfAPaint() const { return m_mostOfAPaint; }

  // Shows the window with the tree and paints it through the system
  // (WM_PAINT), twice: once as shown, once after a resize; then runs what is
  // left in the queue.
  int Show(CKTPMarkupUIElement* pElement) {
    if (!m_hWnd) return 0;
    m_pElement = pElement;
    ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
    ::UpdateWindow(m_hWnd);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 200, 150, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    MSG msg;
    for (int i = 0; i < 1000 && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    ::GdiFlush();
    m_pElement = nullptr;
    return m_nPaints;
  }

  // A user's mouse over the shown tree: 80 moves across the client area,
  // row by row, and a click (press and release) at its corner, its middle
  // and where the moves end, each message posted to the window and
  // dispatched from its queue as the system hands on input; then what they
  // left in the queue.
  void Drive(CKTPMarkupUIElement* pElement) {
    if (!m_hWnd) return;
    m_pElement = pElement;
    RECT rc = {};
    ::GetClientRect(m_hWnd, &rc);
    auto post = [this](UINT message, WPARAM wParam, int x, int y) {
      ::PostMessageW(m_hWnd, message, wParam, MAKELPARAM(x, y));
      MSG msg;
      for (int i = 0; i < 100 && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
      }
    };
    auto click = [&post](int x, int y) {
      post(WM_MOUSEMOVE, 0, x, y);
      post(WM_LBUTTONDOWN, MK_LBUTTON, x, y);
      post(WM_LBUTTONUP, 0, x, y);
    };
    click(1, 1);
    constexpr int kColumns = 10, kRows = 8;
    for (int row = 0; row < kRows; ++row) {
      for (int column = 0; column < kColumns; ++column)
        post(WM_MOUSEMOVE, 0, rc.right * (2 * column + 1) / (2 * kColumns), rc.bottom * (2 * row + 1) / (2 * kRows));
      if (row == kRows / 2) click(rc.right / 2, rc.bottom / 2);
    }
    click(rc.right * (2 * kColumns - 1) / (2 * kColumns), rc.bottom * (2 * kRows - 1) / (2 * kRows));
    ::GdiFlush();
    m_pElement = nullptr;
  }

 private:
  static LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      auto* pCreate = reinterpret_cast<CREATESTRUCTW*>(lParam);
      ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(pCreate->lpCreateParams));
    }
    auto* pThis = reinterpret_cast<CShowWindow*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    if (message == WM_PAINT && pThis && pThis->m_pElement) {
      PAINTSTRUCT ps;
      HDC hDC = ::BeginPaint(hWnd, &ps);
      RECT rc = {};
      ::GetClientRect(hWnd, &rc);
      CKTPMarkupContext* pContext = pThis->m_pElement->GetMarkupContext();
      const KTPMARKUPWORK before = pContext ? pContext->GetWork() : KTPMARKUPWORK{};
      KTPMarkupRenderElement(pThis->m_pElement, hDC, &rc);
      if (pContext) {
        const KTPMARKUPWORK paint = WorkBetween(pContext->GetWork(), before);
        for (const WorkCount& count : kWorkCounts) {
          pThis->m_paintWork.*count.pCount += paint.*count.pCount;
          pThis->m_mostOfAPaint.*count.pCount = std::max(pThis->m_mostOfAPaint.*count.pCount, paint.*count.pCount);
        }
      }
      ::EndPaint(hWnd, &ps);
      ++pThis->m_nPaints;
      return 0;
    }
    if (pThis && pThis->m_pElement && message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) {
      LRESULT lResult = 0;
      if (KTPMarkupHandleWindowMessage(pThis->m_pElement, message, wParam, lParam, &lResult)) return lResult;
    }
    return ::DefWindowProcW(hWnd, message, wParam, lParam);
  }

  CKTPMarkupUIElement* m_pElement = nullptr;
  HWND m_hWnd = nullptr;
  int m_nPaints = 0;
  KTPMARKUPWORK m_paintWork = {};
  KTPMARKUPWORK m_mostOfAPaint = {};
};

void RouteMessage(CKTPMarkupUIElement* pElement, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT lResult = 0;
  KTPMarkupHandleWindowMessage(pElement, message, wParam, lParam, &lResult);
}

// The processor's time this process has taken so far, user and kernel.
ULONGLONG ProcessCpuMs() {
  FILETIME created = {}, ended = {}, kernel = {}, user = {};
  if (!::GetProcessTimes(::GetCurrentProcess(), &created, &ended, &kernel, &user)) return 0;
  auto value = [](const FILETIME& time) {
    return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  };
  return (value(kernel) + value(user)) / 10000;
}

// The work of one step, as the context counted it, and the window's paints
// in it: "step.count=value" for each, the form the parent reads.
std::string WorkOf(const std::string& step, const KTPMARKUPWORK& work, int nPaints) {
  std::string line;
  for (const WorkCount& count : kWorkCounts)
    line += " " + step + "." + count.name + "=" + std::to_string(work.*count.pCount);
  return line + " " + step + ".paints=" + std::to_string(nPaints);
}

// Loads the text on one back end, and puts a tree through everything a host
// does with it. "tree" with what it took, or "refused: " and the load error;
// then the work of each step ("work:" and its counts).
std::string RunDocument(const std::wstring& text, BOOL bGdiPlus) {
  const ULONGLONG nCpuStart = ProcessCpuMs();
  CShowWindow window;
  CKTPMarkupContext* pContext = KTPMarkupCreateContext(window.Get(), TRUE);
  pContext->EnableGdiPlus(bGdiPlus);
  std::string outcome;
  // The processor's time so far at the end of each step, for the line.
  std::string steps;
  auto step = [&](const std::string& name) { steps += " " + name + " " + std::to_string(ProcessCpuMs() - nCpuStart); };
  std::string work;
  KTPMARKUPWORK before = pContext->GetWork();
  auto count = [&](const std::string& name, int nPaints) {
    work += WorkOf(name, WorkBetween(pContext->GetWork(), before), nPaints);
    before = pContext->GetWork();
  };
  CKTPMarkupUIElement* pRoot = nullptr;
  DWORD dwParseMs = 0;
  DWORD dwStart = ::GetTickCount();
  {
    CKTPMarkupParser parser;
    parser.LoadFromText(text.c_str(), text.c_str() + text.size());
    dwParseMs = ::GetTickCount() - dwStart;
    step("parsed");
    CKTPMarkupBuilder builder(pContext);
    pRoot = builder.Parse(&parser);
    step("built");
    outcome = pRoot ? "tree" : "refused: " + NarrowText(static_cast<LPCWSTR>(builder.GetErrorMessage()));
  }
  const DWORD dwLoadMs = ::GetTickCount() - dwStart;
  count("load", 0);
  dwStart = ::GetTickCount();
  int nPaints = 0;
  if (pRoot) {
    markup_render_test::Surface surface(200, 200);
    const SIZE sizes[] = {{0x7FFFFFFF, 0x7FFFFFFF}, {0, 0}, {1, 1}, {160, 120}};
    for (const SIZE& available : sizes) {
      KTPMarkupMeasureElement(pRoot, available.cx, available.cy);
      const RECT rc = {0, 0, 200, 200};
      KTPMarkupRenderElement(pRoot, surface.Get(), &rc);
      for (int y = 5; y < 200; y += 48) {
        for (int x = 5; x < 200; x += 48) {
          pRoot->InputHitTest(x, y);
          RouteMessage(pRoot, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        }
      }
      RouteMessage(pRoot, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
      RouteMessage(pRoot, WM_LBUTTONUP, 0, MAKELPARAM(100, 100));
      RouteMessage(pRoot, WM_MOUSELEAVE, 0, 0);
      step("used at " + std::to_string(available.cx));
    }
  }
  count("use", 0);
  if (pRoot) {
    nPaints = window.Show(pRoot);
    before = pContext->GetWork();
    outcome += " shown=" + std::to_string(nPaints > 0);
  }
  const DWORD dwUseMs = ::GetTickCount() - dwStart;
  step("shown");
  const ULONGLONG nInputCpuStart = ProcessCpuMs();
  dwStart = ::GetTickCount();
  // The mouse's own work and the paints it caused, apart from what the
  // paints did; and the most one paint of the window did.
  const KTPMARKUPWORK paintsBefore = window.GetPaintWork();
  if (pRoot) window.Drive(pRoot);
  const KTPMARKUPWORK paints = WorkBetween(window.GetPaintWork(), paintsBefore);
  work += WorkOf("input", WorkBetween(WorkBetween(pContext->GetWork(), before), paints), window.GetPaints() - nPaints) +
          WorkOf("paint", window.GetMostOfAPaint(), window.GetPaints());
  const DWORD dwInputMs = ::GetTickCount() - dwStart;
  const ULONGLONG nInputCpuMs = ProcessCpuMs() - nInputCpuStart;
  step("driven");
  KTPMarkupReleaseElement(pRoot);
  KTPMarkupReleaseContext(pContext, TRUE);
  return outcome + " (load " + std::to_string(dwLoadMs) + " ms, parse " + std::to_string(dwParseMs) + " ms, use " +
         std::to_string(dwUseMs) + " ms, input " + std::to_string(dwInputMs) + " ms, input cpu " +
         std::to_string(nInputCpuMs) + " ms, cpu " + std::to_string(ProcessCpuMs() - nCpuStart) + " ms;" + steps +
         ") work:" + work;
}

struct DocumentCase {
  const char* name;
  std::function<std::wstring()> text;
  // "tree", or a regular expression the load error of both back ends must
  // match (it names the limit).
  const char* expected;
  // The most work the case may take, as "count<=limit" words over kCommonWork
  // (a count named again replaces it); "gdi:" or "gdi+:" before a word holds
  // that back end alone. A count is "step.name" of the child's line: load
  // (parsed and built), use (measured, drawn into memory, hit-tested and
  // given the host's messages at four sizes), input (the mouse's moves and
  // clicks over the shown window, their paints apart: input.paints counts
  // them), paint (the most of each count one paint of the window did;
  // paint.paints counts them all).
  const char* work = "";
};

const std::vector<DocumentCase>& DocumentCases() {
  static const std::vector<DocumentCase> cases = {
      {"canvas-of-int-range-shapes", &IntRangeCanvas, "tree",
       "use.reads<=30000 use.drawn<=96 paint.drawn<=24 input.hit<=1500 input.reads<=8900"},
      {"100000-attributes", [] { return ManyAttributes(100000); },
       "refused: Markup refused: an element carries more than 256 attributes .*", "load.reads<=0"},
      {"100000-xml-space-prefixes-on-one-element", [] { return ManyPrefixes(100000); },
       "refused: Markup refused: an element carries more than 256 attributes .*", "load.reads<=0"},
      {"100000-xml-space-prefixes-one-an-element", [] { return ManyPrefixedElements(100000); },
       "refused: Markup refused: it declares more than 1024 namespaces .*", "load.reads<=0"},
      // A move into a button deeper in makes it and those between hot: the
      // buttons entered are repainted, each paint draws the buttons that
      // show, their themed backgrounds straight on the window's DC on both
      // back ends (on GDI+ each on a surface of its own, copied and blended
      // back, made a move cost five times GDI's).
      {"250-nested-buttons", [] { return RepeatText(L"<Button>", 250) + L"x" + RepeatText(L"</Button>", 250); },
       "tree",
       "load.reads<=190000 use.hit<=5000 use.reads<=58000 input.hit<=1400 input.reads<=8300 input.invalidated<=180 "
       "input.paints<=54 paint.drawn<=110 paint.reads<=8500"},
      // Each border clips, and its margins put it past the one around it.
      {"250-nested-clipping-borders-with-margins",
       [] {
         return RepeatText(L"<Border ClipToBounds='True' Margin='1,-2,2,1' BorderBrush='Black' BorderThickness='1' "
                           L"Background='#80FF0000'>",
                           250) +
                L"<TextBlock Text='x'/>" + RepeatText(L"</Border>", 250);
       },
       "tree",
       "load.reads<=3800 use.hit<=4000 use.reads<=77000 input.hit<=2000 input.reads<=17000 paint.drawn<=210 "
       "paint.reads<=24000"},
      {"1mb-word-with-word-ellipsis-in-a-1-pixel-box",
       [] {
         return L"<Border Width='1' Height='1'><TextBlock TextTrimming='WordEllipsis' Text='" +
                std::wstring(1000000, L'W') + L"'/></Border>";
       },
       "tree",
       // Formatted once, not once for every width; a paint draws what shows.
       "use.characters<=1600000 gdi:use.texts<=380 gdi+:use.texts<=12 paint.characters<=5 paint.texts<=2 "
       "input.hit<=130 input.reads<=510"},
      // A canvas lets its child be as wide as it likes: one line of a million
      // characters, of which the window shows a few.
      {"1mb-word-with-word-ellipsis-in-a-1-pixel-canvas",
       [] {
         return L"<Canvas Width='1' Height='1'><TextBlock TextTrimming='WordEllipsis' Text='" +
                std::wstring(1000000, L'W') + L"'/></Canvas>";
       },
       "tree",
       "use.characters<=1600000 gdi:use.texts<=410 gdi+:use.texts<=39 paint.characters<=45 paint.texts<=9 "
       "input.hit<=130 input.reads<=500"},
      // One line a million characters long aligned in a text block one pixel
      // wide: right-aligned, it ends in view and starts far to its left;
      // centred, it crosses the window from far left to far right.
      {"1mb-word-right-aligned-in-a-1-pixel-text-block",
       [] {
         return L"<Canvas><TextBlock Canvas.Left='400' Width='1' TextAlignment='Right' Text='" +
                std::wstring(1000000, L'W') + L"'/></Canvas>";
       },
       "tree",
       "use.characters<=1600000 gdi:use.texts<=370 gdi+:use.texts<=3 paint.characters<=45 paint.texts<=9 "
       "input.hit<=130 input.reads<=500"},
      {"1mb-word-centred-in-a-1-pixel-text-block",
       [] {
         return L"<Canvas><TextBlock Canvas.Left='400' Width='1' TextAlignment='Center' Text='" +
                std::wstring(1000000, L'W') + L"'/></Canvas>";
       },
       "tree",
       "use.characters<=1600000 gdi:use.texts<=370 gdi+:use.texts<=3 paint.characters<=45 paint.texts<=9 "
       "input.hit<=130 input.reads<=500"},
      // A line for every character.
      {"1mb-word-wrapped-in-a-1-pixel-text-block",
       [] {
         return L"<TextBlock TextWrapping='Wrap' Width='1' Height='1'>" + std::wstring(1000000, L'W') +
                L"</TextBlock>";
       },
       "tree",
       // GDI+ gives no widths of a text's prefixes: a piece per line measured.
       "gdi:use.characters<=1600000 gdi+:use.characters<=3100000 gdi:use.texts<=380 gdi+:use.texts<=1600000 "
       "gdi:use.reads<=6100000 gdi+:use.reads<=7600000 paint.characters<=2 paint.texts<=2 paint.reads<=1600000 "
       "input.hit<=130 input.reads<=500"},
      // On GDI runs of one font are measured together in a few calls; GDI+
      // measures each run, from the back end's own record of texts it
      // measured.
      {"100000-runs", [] { return L"<TextBlock>" + RepeatText(L"<Run>ab </Run>", 100000) + L"</TextBlock>"; },
       "tree",
       "load.reads<=300000 use.characters<=310000 gdi:use.texts<=170 gdi+:use.texts<=160000 use.reads<=2900000 "
       "paint.characters<=170 paint.texts<=81 paint.reads<=160000 input.hit<=130 input.reads<=1000"},
      {"100000-runs-huge-font",
       [] {
         return L"<TextBlock TextWrapping='Wrap' FontSize='2147483647'>" + RepeatText(L"<Run>ab </Run>", 100000) +
                L"</TextBlock>";
       },
       "tree",
       "load.reads<=310000 gdi:use.characters<=610000 gdi+:use.characters<=920000 gdi:use.texts<=160 "
       "gdi+:use.texts<=610000 use.reads<=6100000 paint.characters<=2 paint.texts<=2 paint.reads<=310000 "
       "input.hit<=130 input.reads<=1100"},
      // Children of no size whose negative margins give each an area past
      // its empty slot: all of them lie in the window's corner, and a move
      // anywhere else has none under the pointer. One among them is turned
      // by a render transform, which GDI+ draws through a matrix at every
      // paint. The click in the corner tests every child; the other moves
      // none (a move that read every child's values would read eight
      // million more).
      {"100000-zero-size-children-in-a-wrap-panel",
       [] {
         const std::wstring half = RepeatText(L"<Border Margin='-4'/>", 50000);
         return L"<WrapPanel Background='White'>" + half +
                L"<Border Margin='-4'><Border.RenderTransform><RenderTransform><RotateTransform Angle='45'/>"
                L"</RenderTransform></Border.RenderTransform></Border>" +
                half + L"</WrapPanel>";
       },
       "tree",
       "load.reads<=310000 gdi:use.hit<=300 gdi+:use.hit<=600 use.reads<=22000000 use.drawn<=610000 "
       "input.hit<=160000 input.reads<=760000 paint.drawn<=160000 paint.reads<=3800000"},
  };
  return cases;
}

// The counts of a child's line ("step.name" after "work:").
std::map<std::string, LONGLONG> ReadWork(const std::string& line) {
  std::map<std::string, LONGLONG> work;
  const size_t nWork = line.find(" work:");
  if (nWork == std::string::npos) return work;
  const std::regex word("([a-z]+)\\.([a-z]+)=([0-9]+)");
  const std::string counts = line.substr(nWork);
  for (std::sregex_iterator it(counts.begin(), counts.end(), word), end; it != end; ++it) {
    const LONGLONG nValue = std::stoll((*it)[3].str());
    work[(*it)[1].str() + "." + (*it)[2].str()] = nValue;
  }
  return work;
}

// The limits of the case on the back end: kCommonWork's, then the case's
// own, a later word replacing an earlier one of the same count.
std::map<std::string, LONGLONG> WorkLimits(const DocumentCase& c, const std::string& backEnd) {
  std::map<std::string, LONGLONG> limits;
  const std::regex word("(?:(gdi\\+?):)?([a-z]+\\.[a-z]+)<=([0-9]+)");
  for (const std::string text : {std::string(kCommonWork), std::string(c.work)}) {
    for (std::sregex_iterator it(text.begin(), text.end(), word), end; it != end; ++it) {
      if ((*it)[1].matched && (*it)[1].str() != backEnd) continue;
      limits[(*it)[2].str()] = std::stoll((*it)[3].str());
    }
  }
  return limits;
}

}  // namespace

// The child: runs the document its parent named on both back ends and
// writes one line for each.
TEST(MarkupEngineHostileDocumentChild, RunsTheDocumentItIsGiven) {
  const std::string name = NarrowText(markup_test::HostileEnvironment(kDocumentCaseVariable));
  if (name.empty()) GTEST_SKIP() << "runs only as a child of the hostile documents";
  std::wstring text;
  if (name.rfind("file:", 0) == 0) {
    // A document of one's own, to narrow a failing case down by hand.
    const std::string bytes = markup_test::HostileReadAll(std::wstring(name.begin() + 5, name.end()));
    text.assign(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
  } else {
    const DocumentCase* pCase = nullptr;
    for (const DocumentCase& c : DocumentCases())
      if (name == c.name) pCase = &c;
    ASSERT_NE(pCase, nullptr) << "no case " << name;
    text = pCase->text();
  }
  std::string summary;
  for (const BOOL bGdiPlus : {FALSE, TRUE}) {
    std::printf("%s\n", bGdiPlus ? "gdi+" : "gdi");
    std::fflush(stdout);
    summary += std::string(bGdiPlus ? "gdi+: " : "gdi: ") + RunDocument(text, bGdiPlus) + "\n";
  }
  ASSERT_TRUE(markup_test::HostileWriteAll(markup_test::HostileEnvironment(kDocumentSummaryVariable), summary));
}

TEST(MarkupEngineHostile, EveryHandMadeDocumentEndsInAShownTreeOrIsRefusedByItsLimit) {
  for (const DocumentCase& c : DocumentCases()) {
    SCOPED_TRACE(c.name);
    const DWORD dwStart = ::GetTickCount();
    const markup_test::HostileChildResult child =
        markup_test::RunHostileChild({L"MarkupEngineHostileDocumentChild.RunsTheDocumentItIsGiven",
                                      L"ktp_document_",
                                      kDocumentCaseVariable,
                                      kDocumentSummaryVariable,
                                      std::wstring(c.name, c.name + std::strlen(c.name)),
                                      {},
                                      kDocumentTimeLimitMs});
    ASSERT_TRUE(child.started) << "the child could not be started: error " << child.startError;
    EXPECT_FALSE(child.timedOut) << child.output.substr(0, 2000);
    EXPECT_EQ(0u, child.exitCode) << child.output.substr(0, 2000);
    std::printf("%s: %lu ms\n%s", c.name, ::GetTickCount() - dwStart, child.summary.c_str());
    const std::regex expected(std::string(c.expected) == "tree" ? std::string("tree shown=1 .*") : c.expected);
    int nLines = 0;
    for (size_t nStart = 0; nStart < child.summary.size();) {
      const size_t nEnd = child.summary.find('\n', nStart);
      const std::string line = child.summary.substr(nStart, nEnd - nStart);
      nStart = nEnd == std::string::npos ? child.summary.size() : nEnd + 1;
      const size_t nColon = line.find(": ");
      ASSERT_NE(nColon, std::string::npos) << line;
      EXPECT_TRUE(std::regex_match(line.substr(nColon + 2), expected)) << line.substr(0, 400);
      const std::string backEnd = line.substr(0, nColon);
      const std::map<std::string, LONGLONG> work = ReadWork(line);
      ASSERT_FALSE(work.empty()) << line.substr(0, 400);
      for (const auto& [count, limit] : WorkLimits(c, backEnd)) {
        const auto found = work.find(count);
        ASSERT_NE(found, work.end()) << "the child counts no " << count;
        EXPECT_LE(found->second, limit) << count << " on " << backEnd;
      }
      ++nLines;
    }
    EXPECT_EQ(nLines, 2) << "one line per back end";
  }
}
