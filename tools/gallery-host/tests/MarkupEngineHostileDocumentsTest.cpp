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
// limit it passed; a crash or a hang fails it. The time limit is far above
// what a case takes: it catches the minutes such documents used to cost and
// the hangs, not a slow machine. Beside it each back end is held to a limit
// of the processor's time, which the child counts itself (so that other
// work on the machine does not count) and writes with what it had taken at
// the end of each step: for each back end about two and a half times what
// the case takes there on a quiet machine and never above five seconds
// (what the GDI+ back end costs in a case is no excuse for GDI to slide
// back), so that a cost that grew with the square of the nesting, a system
// call and heap block per run, or a million characters laid out for every
// paint fails the case when it comes back, while a machine busy with other
// work still passes it. The mouse's part is held to a limit of its own on
// both back ends (a second by default, more than any case takes): a move
// that reads every element of the tree, and not only those under the
// pointer, fails it.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/elements/KTPMarkupUIElement.h"
#include "toolkit/markup/model/KTPMarkupBuilder.h"
#include "toolkit/markup/parser/KTPMarkupParser.h"
#include "toolkit/markup/tests/testkit/HostileChild.h"
#include "toolkit/markup/tests/testkit/MarkupRenderFixture.h"

namespace {

constexpr DWORD kDocumentTimeLimitMs = 90000;
constexpr ULONGLONG kDocumentCpuLimitMs = 5000;
constexpr ULONGLONG kInputCpuLimitMs = 1000;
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
      KTPMarkupRenderElement(pThis->m_pElement, hDC, &rc);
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

// Loads the text on one back end, and puts a tree through everything a host
// does with it. "tree" with what it took, or "refused: " and the load error.
std::string RunDocument(const std::wstring& text, BOOL bGdiPlus) {
  const ULONGLONG nCpuStart = ProcessCpuMs();
  CShowWindow window;
  CKTPMarkupContext* pContext = KTPMarkupCreateContext(window.Get(), TRUE);
  pContext->EnableGdiPlus(bGdiPlus);
  std::string outcome;
  // The processor's time so far at the end of each step, for the line.
  std::string steps;
  auto step = [&](const std::string& name) { steps += " " + name + " " + std::to_string(ProcessCpuMs() - nCpuStart); };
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
    nPaints = window.Show(pRoot);
    outcome += " shown=" + std::to_string(nPaints > 0);
  }
  const DWORD dwUseMs = ::GetTickCount() - dwStart;
  step("shown");
  const ULONGLONG nInputCpuStart = ProcessCpuMs();
  dwStart = ::GetTickCount();
  if (pRoot) window.Drive(pRoot);
  const DWORD dwInputMs = ::GetTickCount() - dwStart;
  const ULONGLONG nInputCpuMs = ProcessCpuMs() - nInputCpuStart;
  step("driven");
  KTPMarkupReleaseElement(pRoot);
  KTPMarkupReleaseContext(pContext, TRUE);
  return outcome + " (load " + std::to_string(dwLoadMs) + " ms, parse " + std::to_string(dwParseMs) + " ms, use " +
         std::to_string(dwUseMs) + " ms, input " + std::to_string(dwInputMs) + " ms, input cpu " +
         std::to_string(nInputCpuMs) + " ms, cpu " + std::to_string(ProcessCpuMs() - nCpuStart) + " ms;" + steps + ")";
}

struct DocumentCase {
  const char* name;
  std::function<std::wstring()> text;
  // "tree", or a regular expression the load error of both back ends must
  // match (it names the limit).
  const char* expected;
  // The processor's time the GDI and the GDI+ back end may take.
  ULONGLONG nGdiCpuLimitMs = kDocumentCpuLimitMs;
  ULONGLONG nGdiPlusCpuLimitMs = kDocumentCpuLimitMs;
  // The processor's time the mouse's moves and clicks over the shown tree
  // may take on either back end.
  ULONGLONG nInputCpuLimitMs = kInputCpuLimitMs;
};

const std::vector<DocumentCase>& DocumentCases() {
  static const std::vector<DocumentCase> cases = {
      {"canvas-of-int-range-shapes", &IntRangeCanvas, "tree", 1000, 1000},
      {"100000-attributes", [] { return ManyAttributes(100000); },
       "refused: Markup refused: an element carries more than 256 attributes .*", 1000, 1000},
      {"100000-xml-space-prefixes-on-one-element", [] { return ManyPrefixes(100000); },
       "refused: Markup refused: an element carries more than 256 attributes .*", 1000, 1000},
      {"100000-xml-space-prefixes-one-an-element", [] { return ManyPrefixedElements(100000); },
       "refused: Markup refused: it declares more than 1024 namespaces .*", 1000, 1000},
      {"250-nested-buttons", [] { return RepeatText(L"<Button>", 250) + L"x" + RepeatText(L"</Button>", 250); },
       "tree", 1000, 3000},
      // Each border clips, and its margins put it past the one around it.
      {"250-nested-clipping-borders-with-margins",
       [] {
         return RepeatText(L"<Border ClipToBounds='True' Margin='1,-2,2,1' BorderBrush='Black' BorderThickness='1' "
                           L"Background='#80FF0000'>",
                           250) +
                L"<TextBlock Text='x'/>" + RepeatText(L"</Border>", 250);
       },
       "tree", 500, 3000},
      {"1mb-word-with-word-ellipsis-in-a-1-pixel-box",
       [] {
         return L"<Border Width='1' Height='1'><TextBlock TextTrimming='WordEllipsis' Text='" +
                std::wstring(1000000, L'W') + L"'/></Border>";
       },
       "tree", 1500, 3000},
      // A canvas lets its child be as wide as it likes: one line of a million
      // characters, of which the window shows a few.
      {"1mb-word-with-word-ellipsis-in-a-1-pixel-canvas",
       [] {
         return L"<Canvas Width='1' Height='1'><TextBlock TextTrimming='WordEllipsis' Text='" +
                std::wstring(1000000, L'W') + L"'/></Canvas>";
       },
       "tree", 1500, 2500},
      // One line a million characters long aligned in a text block one pixel
      // wide: right-aligned, it ends in view and starts far to its left;
      // centred, it crosses the window from far left to far right.
      {"1mb-word-right-aligned-in-a-1-pixel-text-block",
       [] {
         return L"<Canvas><TextBlock Canvas.Left='400' Width='1' TextAlignment='Right' Text='" +
                std::wstring(1000000, L'W') + L"'/></Canvas>";
       },
       "tree", 1500, 2500},
      {"1mb-word-centred-in-a-1-pixel-text-block",
       [] {
         return L"<Canvas><TextBlock Canvas.Left='400' Width='1' TextAlignment='Center' Text='" +
                std::wstring(1000000, L'W') + L"'/></Canvas>";
       },
       "tree", 1500, 3000},
      // A line for every character.
      {"1mb-word-wrapped-in-a-1-pixel-text-block",
       [] {
         return L"<TextBlock TextWrapping='Wrap' Width='1' Height='1'>" + std::wstring(1000000, L'W') +
                L"</TextBlock>";
       },
       "tree", 4000, 4000},
      {"100000-runs", [] { return L"<TextBlock>" + RepeatText(L"<Run>ab </Run>", 100000) + L"</TextBlock>"; },
       "tree", 5000, 5000},
      {"100000-runs-huge-font",
       [] {
         return L"<TextBlock TextWrapping='Wrap' FontSize='2147483647'>" + RepeatText(L"<Run>ab </Run>", 100000) +
                L"</TextBlock>";
       },
       "tree", 5000, 5000},
      // Children of no size whose negative margins give each an area past
      // its empty slot: all of them lie in the window's corner, and a move
      // anywhere else has none under the pointer. One among them is turned
      // by a render transform, which GDI+ draws through a matrix at every
      // paint.
      {"100000-zero-size-children-in-a-wrap-panel",
       [] {
         const std::wstring half = RepeatText(L"<Border Margin='-4'/>", 50000);
         return L"<WrapPanel Background='White'>" + half +
                L"<Border Margin='-4'><Border.RenderTransform><RenderTransform><RotateTransform Angle='45'/>"
                L"</RenderTransform></Border.RenderTransform></Border>" +
                half + L"</WrapPanel>";
       },
       "tree", 3500, 3500, 100},
  };
  return cases;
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
      std::smatch cpu;
      ASSERT_TRUE(std::regex_search(line, cpu, std::regex(", cpu ([0-9]+) ms"))) << line;
      const std::string backEnd = line.substr(0, nColon);
      EXPECT_LE(std::stoull(cpu[1].str()), backEnd == "gdi+" ? c.nGdiPlusCpuLimitMs : c.nGdiCpuLimitMs)
          << "the processor's time of " << backEnd;
      std::smatch inputCpu;
      ASSERT_TRUE(std::regex_search(line, inputCpu, std::regex("input cpu ([0-9]+) ms"))) << line;
      EXPECT_LE(std::stoull(inputCpu[1].str()), c.nInputCpuLimitMs)
          << "the processor's time of the input on " << backEnd;
      ++nLines;
    }
    EXPECT_EQ(nLines, 2) << "one line per back end";
  }
}
