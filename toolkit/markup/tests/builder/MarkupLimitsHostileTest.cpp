// Markup that is large rather than malformed: a million points, 100,000
// runs, 200,000 line breaks, a million dash entries, 10 MB of text (in an
// attribute, as content, set by a script), a million lines and 1.5 million
// bidi marks measured at no width, a pen as wide as the int range, 250
// nested buttons on GDI+, 200 timeouts that set themselves again at once
// and a BasedOn chain of 50,000 styles. Each case runs in a child process of this
// program under a watchdog; the child loads the text, measures and draws
// what it gives (and pumps its messages, for the timers), lets it all go
// and writes a summary: whether a tree came or the load error that refused
// it, and the process's state before and after (GDI and window objects
// and kernel handles, which Wine counts as none; running script timeouts;
// the context's holders), which must be the same.
//
// A case either ends with a tree or is refused with a load error that names
// its limit. The watchdog is more than ten times what the slowest case
// takes on a loaded 2-core machine (3.5 seconds; each case's time is
// printed beside it): it catches the minutes and the hangs this input used
// to cost, not a slow run.
#include <gtest/gtest.h>

#include "tests/testkit/WaitMargins.h"
#include "toolkit/markup/tests/testkit/HostileChild.h"

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/elements/KTPMarkupUIElement.h"
#include "toolkit/markup/model/KTPMarkupBuilder.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/parser/KTPMarkupParser.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/script/KTPActiveScriptStdRuntime.h"
#include "toolkit/markup/tests/testkit/MarkupRenderFixture.h"

namespace {

constexpr DWORD kLimitsWatchdogMs = 40000;
const wchar_t kLimitsCaseVariable[] = L"KTP_LIMITS_HOSTILE_CASE";
const wchar_t kLimitsSummaryVariable[] = L"KTP_LIMITS_HOSTILE_SUMMARY";
const wchar_t kKtpPrefix[] = L"xmlns:ktp='urn:ktp-markup'";

std::string NarrowLimitText(const std::wstring& text) {
  std::string narrow;
  for (wchar_t ch : text) narrow += ch >= 32 && ch < 128 ? static_cast<char>(ch) : '?';
  return narrow;
}

std::wstring RepeatLimitText(const std::wstring& piece, int nTimes) {
  std::wstring text;
  text.reserve(piece.size() * static_cast<size_t>(nTimes));
  for (int i = 0; i < nTimes; ++i) text += piece;
  return text;
}

// n points of a star that crosses itself everywhere over a 200-pixel square:
// the hardest kind of polygon to fill.
std::wstring StarPoints(int nPoints) {
  std::wstring text;
  text.reserve(static_cast<size_t>(nPoints) * 9);
  for (int i = 0; i < nPoints; ++i) {
    const unsigned k = static_cast<unsigned>(i) * 2654435761u;
    text += std::to_wstring(k % 200) + L',' + std::to_wstring((k >> 8) % 200) + L' ';
  }
  return text;
}

// A filled circle of radius 90 around (100, 100) through n points.
std::wstring CirclePolygon(int nPoints) {
  std::wstring text = L"<Polygon Stroke='Black' Fill='Red' Points='";
  text.reserve(static_cast<size_t>(nPoints) * 16);
  for (int i = 0; i < nPoints; ++i) {
    const double dAngle = i * 6.283185307179586 / nPoints;
    wchar_t szPoint[32];
    std::swprintf(szPoint, std::size(szPoint), L"%.2f,%.2f ", 100 + 90 * std::cos(dAngle), 100 + 90 * std::sin(dAngle));
    text += szPoint;
  }
  return text + L"'/>";
}

// A script that starts n timeouts at no delay, each of which sets itself
// again when it fires.
std::wstring ReArmingTimers(int nTimers) {
  return L"<Border Name='b' " + std::wstring(kKtpPrefix) +
         L"><ktp:Script>var n = 0; function tick() { ++n; b.Tag = '' + n; setTimeout(tick, 0); } "
         L"for (var i = 0; i &lt; " +
         std::to_wstring(nTimers) + L"; ++i) setTimeout(tick, 0);</ktp:Script></Border>";
}

// ---- The state a case must leave as it found it ----

struct ProcessState {
  DWORD gdiObjects = 0;
  DWORD userObjects = 0;
  DWORD handles = 0;
  int timeouts = 0;
  LONG contextHolders = 0;

  static ProcessState Of(CKTPMarkupContext* pContext) {
    ProcessState state;
    state.gdiObjects = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
    state.userObjects = ::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS);
    ::GetProcessHandleCount(::GetCurrentProcess(), &state.handles);
    state.timeouts = CKTPActiveScriptStdRuntime::GetRunningTimeoutCount();
    pContext->AddRef();
    state.contextHolders = static_cast<LONG>(pContext->Release());
    return state;
  }
  std::string Text() const {
    return "gdi=" + std::to_string(gdiObjects) + " user=" + std::to_string(userObjects) +
           " handles=" + std::to_string(handles) +
           " timeouts=" + std::to_string(timeouts) + " holders=" + std::to_string(contextHolders);
  }
};

// ---- The child side ----

struct LimitCase {
  const char* name;
  std::function<std::wstring()> text;
  BOOL bGdiPlus;
  // "tree", or a regular expression the load error must match (it names
  // the limit).
  const char* expected;
  DWORD dwPumpMs = 0;  // how long the child runs its messages after drawing
  int nSurface = 200;  // the side of the square the tree is drawn on
  BOOL bNoWidth = FALSE;  // measured at a width of 0 first
};

// Draws the tree on a white surface of nSide pixels square, as a host's
// paint does; the colour left at its centre ("RRGGBB").
std::string DrawLimitTree(CKTPMarkupUIElement* pRoot, CKTPMarkupContext* pContext, int nSide) {
  markup_render_test::Surface surface(nSide, nSide);
  if (!surface.IsValid()) return "(no surface)";
  {
    CKTPMarkupDrawingContext dc(pContext, surface.Get());
    pRoot->Measure(&dc, nSide, nSide);
    pRoot->Arrange(RECT{0, 0, nSide, nSide});
    pRoot->Render(&dc);
  }
  char szColour[8];
  std::snprintf(szColour, sizeof(szColour), "%06lX", static_cast<unsigned long>(surface.Pixel(nSide / 2, nSide / 2)));
  return szColour;
}

// Runs the thread's messages (the script timeouts) for a while.
void PumpLimitMessages(DWORD dwMs) {
  const DWORD dwStart = ::GetTickCount();
  MSG msg;
  while (::GetTickCount() - dwStart < dwMs) {
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
      if (::GetTickCount() - dwStart >= dwMs) break;
    }
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

// Runs the thread's messages until none is waiting, as a modal loop's
// clean-up does: how long that took (at most dwMs).
DWORD DrainLimitMessages(DWORD dwMs) {
  const DWORD dwStart = ::GetTickCount();
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) && ::GetTickCount() - dwStart < dwMs) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return ::GetTickCount() - dwStart;
}

std::string RunLimitCase(const LimitCase& c) {
  const std::wstring text = c.text();
  CKTPMarkupContext* pContext = new CKTPMarkupContext();
  pContext->EnableGdiPlus(c.bGdiPlus);
  pContext->EnableScripts(TRUE);
  const ProcessState before = ProcessState::Of(pContext);
  std::string outcome;
  DWORD dwStart = ::GetTickCount();
  CKTPMarkupUIElement* pRoot = nullptr;
  DWORD dwParseMs = 0;
  {
    CKTPMarkupParser parser;
    parser.LoadFromText(text.c_str(), text.c_str() + text.size());
    dwParseMs = ::GetTickCount() - dwStart;
    CKTPMarkupBuilder builder(pContext);
    pRoot = builder.Parse(&parser);
    outcome = pRoot ? "tree" : "refused: " + NarrowLimitText(static_cast<LPCWSTR>(builder.GetErrorMessage()));
  }
  const DWORD dwLoadMs = ::GetTickCount() - dwStart;
  dwStart = ::GetTickCount();
  if (pRoot && c.bNoWidth) {
    CKTPMarkupDrawingContext dc(pContext);
    pRoot->Measure(&dc, 0, 0x7FFFFFFF);
  }
  const DWORD dwMeasureMs = ::GetTickCount() - dwStart;
  dwStart = ::GetTickCount();
  if (pRoot) outcome += " center=" + DrawLimitTree(pRoot, pContext, c.nSurface);
  const DWORD dwDrawMs = ::GetTickCount() - dwStart;
  dwStart = ::GetTickCount();
  DWORD dwDrainMs = 0;
  if (c.dwPumpMs) {
    PumpLimitMessages(c.dwPumpMs);
    outcome += " running=" + std::to_string(CKTPActiveScriptStdRuntime::GetRunningTimeoutCount());
    // Timeouts that re-arm themselves keep a busy machine's queue from ever
    // emptying: the drain then ends at its cap.
    dwDrainMs = DrainLimitMessages(2000);
  }
  if (pRoot) pRoot->Release();
  pContext->Cleanup();
  const DWORD dwReleaseMs = ::GetTickCount() - dwStart;
  PumpLimitMessages(20);
  const ProcessState after = ProcessState::Of(pContext);
  pContext->Release();
  return outcome + "\nbefore " + before.Text() + "\nafter " + after.Text() + "\nload=" + std::to_string(dwLoadMs) +
         " (parse=" + std::to_string(dwParseMs) + ") measure=" + std::to_string(dwMeasureMs) +
         " draw=" + std::to_string(dwDrawMs) +
         " release=" + std::to_string(dwReleaseMs) + " drain=" + std::to_string(dwDrainMs);
}

const std::vector<LimitCase>& LimitCases() {
  static const std::vector<LimitCase> cases = {
      {"pen-of-int-max/gdi",
       [] {
         const std::wstring pen = L" Stroke='Black' StrokeThickness='2147483647' Fill='Red'";
         return L"<Canvas><Polygon Points='0,0 40,0 40,40'" + pen +
                L"/><Polygon Stretch='Fill' Width='50' Height='50' Points='0,0 40,0 40,40'" + pen +
                L"/><Polyline Points='0,0 40,0 40,40'" + pen + L"/><Line X1='0' Y1='0' X2='40' Y2='40'" + pen +
                L"/><Rectangle Width='40' Height='40'" + pen + L"/><Ellipse Width='40' Height='40'" + pen +
                L"/><Path Data='M 0 0 C 10 40 40 10 40 40 Z'" + pen +
                L"/><Border Width='40' Height='40' BorderBrush='Black' BorderThickness='2147483647'/></Canvas>";
       },
       FALSE, "tree center=[0-9A-F]{6}"},
      {"pen-of-int-max/gdiplus", nullptr, TRUE, "tree center=[0-9A-F]{6}"},
      // Every edge crosses thousands of others on every row.
      {"polygon-of-100000-points-crossing/gdi",
       [] { return L"<Polygon Stroke='Black' Fill='Red' Points='" + StarPoints(100000) + L"'/>"; }, FALSE,
       "tree center=[0-9A-F]{6}"},
      {"polygon-of-100000-points-crossing/gdiplus", nullptr, TRUE, "tree center=[0-9A-F]{6}"},
      // A smooth outline keeps its look through the points drawn.
      {"polygon-of-60000-points-circle/gdi", [] { return CirclePolygon(60000); }, FALSE, "tree center=FF0000"},
      {"polygon-of-60000-points-circle/gdiplus", nullptr, TRUE, "tree center=FF0000"},
      {"polyline-of-100000-points-wide/gdiplus",
       [] { return L"<Polyline Stroke='Black' StrokeThickness='3' Points='" + StarPoints(100000) + L"'/>"; }, TRUE,
       "tree center=[0-9A-F]{6}"},
      {"polygon-of-200000-points/gdi",
       [] { return L"<Polygon Stroke='Black' Fill='Red' Points='" + StarPoints(200000) + L"'/>"; }, FALSE,
       "refused: A text may not be longer than 1048576 characters"},
      {"polygon-of-1000000-points/gdi",
       [] { return L"<Polygon Stroke='Black' Fill='Red' Points='" + StarPoints(1000000) + L"'/>"; }, FALSE,
       "refused: Markup refused: it is larger than 8388608 bytes"},
      {"100000-runs/gdi",
       [] { return L"<TextBlock TextWrapping='Wrap'>" + RepeatLimitText(L"<Run>ab </Run>", 100000) + L"</TextBlock>"; },
       FALSE, "tree center=[0-9A-F]{6}"},
      {"50000-line-breaks/gdi",
       [] { return L"<TextBlock>" + RepeatLimitText(L"a<LineBreak/>", 50000) + L"</TextBlock>"; }, FALSE,
       "tree center=[0-9A-F]{6}"},
      {"200000-line-breaks/gdi",
       [] { return L"<TextBlock>" + RepeatLimitText(L"a<LineBreak/>", 200000) + L"</TextBlock>"; }, FALSE,
       "refused: A text may not hold more than 100000 inlines"},
      {"1000000-dash-entries/gdiplus",
       [] {
         return L"<Line X1='0' Y1='0' X2='190' Y2='190' Stroke='Black' StrokeDashArray='" +
                RepeatLimitText(L"1 ", 1000000) + L"'/>";
       },
       TRUE, "refused: A text may not be longer than 1048576 characters"},
      {"400000-dash-entries/gdiplus",
       [] {
         return L"<Line X1='0' Y1='0' X2='190' Y2='190' Stroke='Black' StrokeDashArray='" +
                RepeatLimitText(L"1 ", 400000) + L"'/>";
       },
       TRUE, "tree center=[0-9A-F]{6}"},
      {"10mb-attribute/gdi",
       [] { return L"<TextBlock TextWrapping='Wrap' Text='" + std::wstring(10 * 1024 * 1024, L'x') + L"'/>"; }, FALSE,
       "refused: Markup refused: it is larger than 8388608 bytes"},
      {"3mb-attribute/gdi",
       [] { return L"<TextBlock TextWrapping='Wrap' Text='" + std::wstring(3 * 512 * 1024, L'x') + L"'/>"; }, FALSE,
       "refused: A text may not be longer than 1048576 characters"},
      {"3mb-content/gdi",
       [] { return L"<TextBlock TextWrapping='Wrap'>" + std::wstring(3 * 512 * 1024, L'x') + L"</TextBlock>"; },
       FALSE, "refused: A text may not be longer than 1048576 characters"},
      {"10mb-set-by-script/gdi",
       [] {
         return L"<TextBlock Name='t' TextWrapping='Wrap' " + std::wstring(kKtpPrefix) +
                L"><ktp:Script>var s = 'xxxxxxxxxxxxxxxx'; while (s.length &lt; 10 * 1024 * 1024) s += s; "
                L"t.Text = s;</ktp:Script></TextBlock>";
       },
       FALSE, "refused: Script error .*A text may not be longer than 1048576 characters.*"},
      {"1000000-lines-at-no-width/gdi",
       [] { return L"<TextBlock TextWrapping='Wrap' Text='" + std::wstring(1000000, L'x') + L"'/>"; }, FALSE,
       "tree center=[0-9A-F]{6}", 0, 200, TRUE},
      {"1048576-bidi-marks-at-no-width/gdi",
       [] {
         return L"<TextBlock TextWrapping='Wrap' Text='" + std::wstring(CKTPMarkupString::kMaxLength, L'\x200F') +
                L"'/>";
       },
       FALSE, "tree center=[0-9A-F]{6}", 0, 200, TRUE},
      {"1500000-bidi-marks/gdi",
       [] { return L"<TextBlock TextWrapping='Wrap' Text='" + std::wstring(1500000, L'\x200F') + L"'/>"; }, FALSE,
       "refused: A text may not be longer than 1048576 characters"},
      {"250-nested-buttons/gdiplus",
       [] { return RepeatLimitText(L"<Button>", 250) + L"x" + RepeatLimitText(L"</Button>", 250); }, TRUE,
       "tree center=[0-9A-F]{6}", 0, 2000},
      {"100-timers-re-arming/gdi", [] { return ReArmingTimers(100); }, FALSE, "tree center=[0-9A-F]{6} running=100",
       500},
      {"200-timers-re-arming/gdi", [] { return ReArmingTimers(200); }, FALSE,
       "refused: Script error .*No more than 100 timeouts may run at once.*"},
      {"basedon-chain-of-50000/gdi",
       [] {
         std::wstring text = L"<Border xmlns:x='http://schemas.microsoft.com/winfx/2006/xaml'><Border.Resources>"
                             L"<Style x:Key='s0' TargetType='Border'/>";
         for (int i = 1; i < 50000; ++i)
           text += L"<Style x:Key='s" + std::to_wstring(i) + L"' TargetType='Border' BasedOn='{StaticResource s" +
                   std::to_wstring(i - 1) + L"}'/>";
         return text + L"</Border.Resources></Border>";
       },
       FALSE, "refused: A BasedOn chain may not be longer than 64 styles"},
  };
  return cases;
}

// A GDI+ row without its own text takes the text of the row before it.
const LimitCase* FindLimitCase(const std::string& name, std::function<std::wstring()>* pText) {
  const std::vector<LimitCase>& cases = LimitCases();
  for (size_t i = 0; i < cases.size(); ++i) {
    if (name != cases[i].name) continue;
    *pText = cases[i].text ? cases[i].text : cases[i - 1].text;
    return &cases[i];
  }
  return nullptr;
}

}  // namespace

// The child: runs the case its parent named and writes what it ended in.
TEST(MarkupLimitsHostileChild, RunsTheCaseItIsGiven) {
  const std::string name = NarrowLimitText(markup_test::HostileEnvironment(kLimitsCaseVariable));
  if (name.empty()) GTEST_SKIP() << "runs only as a child of the hostile cases";
  std::function<std::wstring()> text;
  const LimitCase* pCase = FindLimitCase(name, &text);
  ASSERT_NE(pCase, nullptr) << "no case " << name;
  LimitCase c = *pCase;
  c.text = text;
  ASSERT_TRUE(markup_test::HostileWriteAll(markup_test::HostileEnvironment(kLimitsSummaryVariable), RunLimitCase(c)));
}

TEST(MarkupLimitsHostile, EveryLargeInputEndsInATreeOrIsRefusedByItsLimitWithTheStateAsBefore) {
  for (const LimitCase& c : LimitCases()) {
    SCOPED_TRACE(c.name);
    const DWORD dwStart = ::GetTickCount();
    const markup_test::HostileChildResult child = markup_test::RunHostileChild(
        {L"MarkupLimitsHostileChild.RunsTheCaseItIsGiven", L"ktp_limits_", kLimitsCaseVariable, kLimitsSummaryVariable,
         std::wstring(c.name, c.name + std::strlen(c.name)), {}, kLimitsWatchdogMs});
    ASSERT_TRUE(child.started) << "the child could not be started: error " << child.startError;
    EXPECT_FALSE(child.timedOut);
    EXPECT_EQ(0u, child.exitCode) << child.output.substr(0, 2000);
    EXPECT_FALSE(child.summary.empty()) << child.output.substr(0, 2000);
    if (child.summary.empty()) continue;
    const std::string outcome = child.summary.substr(0, child.summary.find('\n'));
    EXPECT_TRUE(std::regex_match(outcome, std::regex(c.expected))) << outcome.substr(0, 400);
    std::smatch states;
    EXPECT_TRUE(std::regex_search(child.summary, states, std::regex("\nbefore ([^\n]*)\nafter ([^\n]*)\n")));
    if (!states.empty()) EXPECT_EQ(states[1].str(), states[2].str());
    const DWORD dwSpent = ::GetTickCount() - dwStart;
    testkit::noteWait("hostile child", dwSpent, kLimitsWatchdogMs);
    std::printf("%s: %lu ms of %lu ms, %s\n", c.name, dwSpent, kLimitsWatchdogMs,
                child.summary.substr(child.summary.rfind('\n') + 1).c_str());
  }
}
