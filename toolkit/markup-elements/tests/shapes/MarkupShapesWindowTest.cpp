// Shapes with the largest numbers markup can give, drawn where a user meets
// them: in the WM_PAINT of a shown top-level window, through the DC that
// BeginPaint hands out. A window's DC sits at an origin of its own on the
// display's surface, so coordinates that a memory DC takes in its stride
// overflow there inside the system's drawing; these cases must end, on each
// back end, like any other paint.
//
// Each case runs in a child process of this program (only the child test
// selected) under a watchdog: the child loads the markup in a context with
// default settings (the GDI rows turn GDI+ off, the one option they are
// about), lays it out at 800x600, shows an 800x600 window, draws the tree
// in the window's first paint and writes how many paints it drew and the
// colours its client area shows where the case says what must be there. The
// watchdog is generous: the hang and the fault this used to end in never
// end at all.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "toolkit/markup-elements/tests/ShapesTestFixture.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "tests/testkit/WaitMargins.h"
#include "toolkit/markup/tests/testkit/HostileChild.h"
#include "toolkit/markup/tests/testkit/MarkupRenderFixture.h"

using shapes_test::Load;
using shapes_test::Narrow;

namespace {

// A backstop, below the program's own time-out so that a hang is named by
// its case: a case took at most 1.5 s on two loaded cores.
constexpr DWORD kWatchdogMs = 30000;
constexpr int kWidth = 800;
constexpr int kHeight = 600;
const wchar_t kCaseVariable[] = L"KTP_SHAPES_WINDOW_CASE";
const wchar_t kSummaryVariable[] = L"KTP_SHAPES_WINDOW_SUMMARY";

// The pieces of the document, each also drawn alone.
const wchar_t kRectangle[] =
    L"<Rectangle Width='50' Height='50' RadiusX='2147483647' RadiusY='2147483647' Stroke='Black' "
    L"StrokeThickness='2147483647' Fill='Red'/>";
const wchar_t kCrossingLine[] = L"<Line X1='2147483647' Y1='0' X2='0' Y2='2147483647' Stroke='Blue' StrokeThickness='2'/>";
const wchar_t kWideLine[] =
    L"<Line X1='-2147483647' Y1='-2147483647' X2='2147483647' Y2='2147483647' Stroke='Blue' "
    L"StrokeThickness='2147483647' StrokeStartLineCap='Round' StrokeEndLineCap='Triangle'/>";
const wchar_t kEllipse[] =
    L"<Ellipse Width='2147483647' Height='2147483647' Stroke='Green' StrokeThickness='2147483647'/>";
const wchar_t kPolyline[] =
    L"<Polyline Points='0,0 10,10' Stroke='Red' StrokeThickness='2147483647' StrokeLineJoin='Miter'/>";

std::wstring InCanvas(const std::vector<const wchar_t*>& pieces) {
  std::wstring text = L"<Canvas>";
  for (const wchar_t* piece : pieces) text += piece;
  return text + L"</Canvas>";
}

// Offsets that add up in the DC: canvases nested at the far end of the int
// range, each moving the origin on by as much again, with a shape at the end
// that lies back in view.
std::wstring NestedOffsets() {
  std::wstring text;
  for (int i = 0; i < 4; ++i) text += L"<Canvas Canvas.Left='2147483647' Canvas.Top='2147483647'>";
  text += L"<Rectangle Canvas.Left='-2147483647' Canvas.Top='-2147483647' Width='50' Height='50' Fill='Red' "
          L"Stroke='Black' StrokeThickness='3'/>";
  for (int i = 0; i < 4; ++i) text += L"</Canvas>";
  return text;
}

// Borders whose margins push every level on by the int range.
std::wstring NestedMargins() {
  std::wstring text;
  for (int i = 0; i < 4; ++i) text += L"<Border Margin='2147483647,2147483647,0,0' BorderBrush='Black' BorderThickness='3'>";
  text += L"<Ellipse Width='40' Height='40' Fill='Green' Stroke='Black' StrokeThickness='2147483647'/>";
  for (int i = 0; i < 4; ++i) text += L"</Border>";
  return text;
}

// A pixel of the window and the colour it must show (0xRRGGBB).
struct Sample {
  int x, y;
  DWORD dwRgb;
};

struct WindowCase {
  std::string name;  // the document's, then the back end's
  std::wstring markup;
  BOOL bGdiPlus;
  std::vector<Sample> samples;
};

constexpr DWORD kRed = 0xFF0000, kBlue = 0x0000FF, kBlack = 0x000000, kWhiteRgb = 0xFFFFFF;

const std::vector<WindowCase>& Cases() {
  static const std::vector<WindowCase> cases = [] {
    // What each document paints where, on GDI+ and on GDI (which draws
    // pens with round ends: the polyline's covers all the window). The
    // crossing line and the nested shapes lie out of view.
    const struct {
      const char* name;
      std::wstring markup;
      std::vector<Sample> gdiPlus, gdi;
    } documents[] = {
        {"document",
         InCanvas({kRectangle, kCrossingLine, kWideLine, kEllipse, kPolyline}),
         {{5, 5, kRed}, {400, 300, kBlue}, {799, 599, kBlue}},
         {{5, 5, kRed}, {400, 300, kRed}, {799, 599, kRed}}},
        // The pen covers the rectangle it strokes, and nothing outside it.
        {"rectangle", InCanvas({kRectangle}), {{25, 25, kBlack}, {60, 60, kWhiteRgb}, {400, 300, kWhiteRgb}},
         {{25, 25, kBlack}, {60, 60, kWhiteRgb}, {400, 300, kWhiteRgb}}},
        {"crossing-line", InCanvas({kCrossingLine}), {{400, 300, kWhiteRgb}}, {{400, 300, kWhiteRgb}}},
        {"wide-line", InCanvas({kWideLine}), {{5, 5, kBlue}, {400, 300, kBlue}, {799, 599, kBlue}},
         {{5, 5, kBlue}, {400, 300, kBlue}, {799, 599, kBlue}}},
        // A size of the whole int range is no size: nothing to stroke.
        {"ellipse", InCanvas({kEllipse}), {{5, 5, kWhiteRgb}, {400, 300, kWhiteRgb}},
         {{5, 5, kWhiteRgb}, {400, 300, kWhiteRgb}}},
        {"polyline", InCanvas({kPolyline}), {{5, 5, kRed}, {400, 300, kWhiteRgb}},
         {{5, 5, kRed}, {400, 300, kRed}, {799, 599, kRed}}},
        {"nested-offsets", NestedOffsets(), {{25, 25, kWhiteRgb}}, {{25, 25, kWhiteRgb}}},
        {"nested-margins", NestedMargins(), {{20, 20, kWhiteRgb}}, {{20, 20, kWhiteRgb}}},
    };
    std::vector<WindowCase> all;
    for (const auto& document : documents) {
      all.push_back(WindowCase{std::string(document.name) + "/gdiplus", document.markup, TRUE, document.gdiPlus});
      all.push_back(WindowCase{std::string(document.name) + "/gdi", document.markup, FALSE, document.gdi});
    }
    return all;
  }();
  return cases;
}

// ---- The child side ----

struct PaintState {
  CKTPMarkupContext* pContext = nullptr;
  CKTPMarkupUIElement* pRoot = nullptr;
  int nPaints = 0;
};

LRESULT CALLBACK PaintWindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  if (nMessage == WM_PAINT) {
    auto* pState = reinterpret_cast<PaintState*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    PAINTSTRUCT ps;
    HDC hDC = ::BeginPaint(hWnd, &ps);
    if (pState && hDC) {
      CKTPMarkupDrawingContext dc(pState->pContext, hDC);
      pState->pRoot->Render(&dc);
      ++pState->nPaints;
    }
    ::EndPaint(hWnd, &ps);
    return 0;
  }
  return ::DefWindowProcW(hWnd, nMessage, wParam, lParam);
}

HWND CreatePaintWindow(PaintState* pState) {
  static const ATOM atom = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &PaintWindowProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"MarkupShapesWindowTest";
    return ::RegisterClassW(&wc);
  }();
  if (atom == 0) return nullptr;
  RECT rc = {0, 0, kWidth, kHeight};
  ::AdjustWindowRectEx(&rc, WS_OVERLAPPEDWINDOW, FALSE, 0);
  HWND hWnd = ::CreateWindowExW(0, L"MarkupShapesWindowTest", L"Markup shapes", WS_OVERLAPPEDWINDOW, 40, 40,
                                rc.right - rc.left, rc.bottom - rc.top, nullptr, nullptr, ::GetModuleHandleW(nullptr),
                                nullptr);
  if (hWnd) ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(pState));
  return hWnd;
}

// Shows the window and runs its messages until it has painted once.
void PaintOnce(HWND hWnd, const PaintState& state) {
  ::ShowWindow(hWnd, SW_SHOW);
  ::UpdateWindow(hWnd);
  MSG msg;
  while (state.nPaints == 0) {
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    if (state.nPaints == 0) {
      ::InvalidateRect(hWnd, nullptr, TRUE);
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT);
    }
  }
}

// The pixels at the samples as "x,y=RRGGBB" each.
std::string SampleText(const std::vector<Sample>& samples, const std::function<DWORD(int, int)>& pixel) {
  std::string text;
  for (const Sample& sample : samples) {
    char szSample[48];
    std::snprintf(szSample, sizeof(szSample), " %d,%d=%06lX", sample.x, sample.y,
                  static_cast<unsigned long>(pixel(sample.x, sample.y)));
    text += szSample;
  }
  return text;
}

// What the window shows, read back from the client area of its DC: the
// pixels at the case's samples, and a picture for a person to look at
// (with KTP_RENDER_TEST_PICTURES naming a folder).
std::string ReadBack(HWND hWnd, const WindowCase& c) {
  markup_render_test::Surface surface(kWidth, kHeight);
  HDC hWindowDC = ::GetDC(hWnd);
  ::BitBlt(surface.Get(), 0, 0, kWidth, kHeight, hWindowDC, 0, 0, SRCCOPY);
  ::ReleaseDC(hWnd, hWindowDC);
  std::string file = "ShapesWindow_" + c.name;
  for (char& ch : file) ch = ch == '/' ? '_' : ch;
  surface.SaveForViewing(file.c_str());
  return SampleText(c.samples, [&](int x, int y) { return surface.Pixel(x, y); });
}

std::string RunCase(const WindowCase& c) {
  PaintState state;
  state.pContext = new CKTPMarkupContext();
  if (!c.bGdiPlus) state.pContext->EnableGdiPlus(FALSE);
  std::string outcome;
  {
    Load load(state.pContext, c.markup);
    state.pRoot = load.Root();
    if (state.pRoot == nullptr) {
      outcome = "load error: " + Narrow(load.Error());
    } else {
      {
        CKTPMarkupDrawingContext measure(state.pContext);
        state.pRoot->Measure(&measure, kWidth, kHeight);
      }
      state.pRoot->Arrange(RECT{0, 0, kWidth, kHeight});
      HWND hWnd = CreatePaintWindow(&state);
      if (hWnd == nullptr) {
        outcome = "no window";
      } else {
        PaintOnce(hWnd, state);
        const std::string pixels = ReadBack(hWnd, c);
        ::DestroyWindow(hWnd);
        outcome = "painted=" + std::to_string(state.nPaints) + pixels;
      }
    }
  }
  state.pContext->Cleanup();
  state.pContext->Release();
  return outcome;
}

}  // namespace

// The child: runs the case its parent named and writes what it ended in.
TEST(MarkupShapesWindowChild, RunsTheCaseItIsGiven) {
  const std::string name = Narrow(markup_test::HostileEnvironment(kCaseVariable));
  if (name.empty()) GTEST_SKIP() << "runs only as a child of the window cases";
  for (const WindowCase& c : Cases()) {
    if (name != c.name) continue;
    ASSERT_TRUE(markup_test::HostileWriteAll(markup_test::HostileEnvironment(kSummaryVariable), RunCase(c)));
    return;
  }
  FAIL() << "no case " << name;
}

TEST(MarkupShapesWindow, TheLargestNumbersPaintOnAWindowsDcAndTheProgramEnds) {
  for (const WindowCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const DWORD dwStart = ::GetTickCount();
    const markup_test::HostileChildResult child = markup_test::RunHostileChild(
        {L"MarkupShapesWindowChild.RunsTheCaseItIsGiven", L"ktp_shapes_window_", kCaseVariable, kSummaryVariable,
         std::wstring(c.name.begin(), c.name.end()), {}, kWatchdogMs});
    ASSERT_TRUE(child.started) << "the child could not be started: error " << child.startError;
    EXPECT_FALSE(child.timedOut) << "no end within " << kWatchdogMs / 1000 << " s";
    EXPECT_EQ(0u, child.exitCode) << std::hex << child.exitCode << "\n" << child.output.substr(0, 2000);
    // Painted once, and the pixels that must be painted are.
    const std::string expected =
        "painted=1" + SampleText(c.samples, [&](int x, int y) {
          for (const Sample& sample : c.samples)
            if (sample.x == x && sample.y == y) return sample.dwRgb;
          return DWORD{0};
        });
    EXPECT_EQ(expected, child.summary) << child.output.substr(0, 2000);
    const DWORD dwSpent = ::GetTickCount() - dwStart;
    testkit::noteWait("hostile child", dwSpent, kWatchdogMs);
    std::printf("%s: %lu ms of %lu ms, %s\n", c.name.c_str(), dwSpent, kWatchdogMs, child.summary.c_str());
  }
}
