// The whole markup engine against mutated markup: every sample the gallery
// shows is changed by a generator (tags and attributes swapped, doubled and
// dropped; numbers replaced by 0, -1, 2147483647, 1e308 and NaN texts; deep
// nesting; brace expressions; scripts), and each mutant is parsed, measured
// at three sizes, drawn, hit-tested and given the host's mouse messages, on
// the GDI and on the GDI+ back end. Batches of cases run in child processes
// with a time limit; a crash or a hang names its case, and the run goes on
// after it, so one run finds every failing case.
//
// The test runs a fixed sample (the first mutants of every sample). The
// full run is tools/markup-hostile-run, which sets KTP_ENGINE_HOSTILE_MUTANTS.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/elements/KTPMarkupUIElement.h"
#include "toolkit/markup/tests/testkit/HostileChild.h"
#include "toolkit/markup/tests/testkit/MarkupRenderFixture.h"
#include "tools/gallery-host/markup/MarkupScenes.h"
#include "tools/gallery-host/tests/MarkupMutator.h"

namespace {

constexpr int kSampleMutants = 10;  // per sample, in the test run
constexpr int kBatch = 120;         // cases per child
// A hang's backstop, not a measure of cost: the slowest batch took 7.3
// seconds on two cores shared with two busy loops, and this is more than
// five times that.
constexpr DWORD kBatchTimeLimitMs = 300000;
const wchar_t kCaseVariable[] = L"KTP_ENGINE_HOSTILE_CASES";
const wchar_t kSummaryVariable[] = L"KTP_ENGINE_HOSTILE_SUMMARY";
const wchar_t kMutantsVariable[] = L"KTP_ENGINE_HOSTILE_MUTANTS";

// Every markup text the gallery's markup page shows, in table order.
const std::vector<const wchar_t*>& Samples() {
  static const std::vector<const wchar_t*> samples = [] {
    std::vector<const wchar_t*> all;
    using Table = const std::vector<galleryhost::MarkupScene>& (*)();
    for (Table table : {&galleryhost::markupTextScenes, &galleryhost::markupLayoutScenes,
                        &galleryhost::markupShapeScenes, &galleryhost::markupImageScenes,
                        &galleryhost::markupGridScenes, &galleryhost::markupControlScenes,
                        &galleryhost::markupScrollScenes}) {
      for (const auto& scene : table()) all.insert(all.end(), scene.markups.begin(), scene.markups.end());
    }
    return all;
  }();
  return samples;
}

int MutantsPerSample() {
  const std::wstring value = markup_test::HostileEnvironment(kMutantsVariable);
  const int n = value.empty() ? kSampleMutants : _wtoi(value.c_str());
  return n > 0 ? n : kSampleMutants;
}

// Case i is mutant i % m of sample i / m.
markup_mutation::Mutant CaseMutant(int nCase, int nMutants) {
  const int nSample = nCase / nMutants;
  const unsigned seed = static_cast<unsigned>(nSample) * 7919u + static_cast<unsigned>(nCase % nMutants) + 1u;
  return markup_mutation::Mutate(galleryhost::expandPictureFolder(Samples()[static_cast<size_t>(nSample)]), seed);
}

std::string Narrow(const std::wstring& text, size_t nMax) {
  std::string narrow;
  for (wchar_t ch : text.substr(0, nMax)) narrow += ch >= 32 && ch < 127 ? static_cast<char>(ch) : '?';
  return narrow;
}

std::string Join(const std::vector<std::string>& words) {
  std::string joined;
  for (const auto& word : words) joined += (joined.empty() ? "" : "+") + word;
  return joined;
}

// ---- The child side ----

// The host window a tree is shown in: its mouse messages go to the tree.
class CHostWindow {
 public:
  CHostWindow() {
    m_hWnd = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr,
                               ::GetModuleHandleW(nullptr), nullptr);
  }
  ~CHostWindow() {
    if (m_hWnd) ::DestroyWindow(m_hWnd);
  }
  CHostWindow(const CHostWindow&) = delete;
  CHostWindow& operator=(const CHostWindow&) = delete;
  HWND Get() const { return m_hWnd; }

 private:
  HWND m_hWnd = nullptr;
};

struct Outcomes {
  int cases = 0;
  int trees = 0;
  int refused = 0;
  int odd = 0;  // a measured size out of range: never allowed
  DWORD slowestMs = 0;
  int slowestCase = -1;
  markup_render_test::Surface surface{200, 200};
  CHostWindow host;

  // Lets the scripts' timeouts run for a moment.
  static void Pump(DWORD dwMs) {
    const DWORD dwStart = ::GetTickCount();
    MSG msg;
    while (::GetTickCount() - dwStart < dwMs) {
      while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) return;
        ::DispatchMessageW(&msg);
      }
      ::Sleep(1);
    }
  }

  void Exercise(const std::wstring& text, BOOL bGdiPlus) {
    CKTPMarkupContext* pContext = KTPMarkupCreateContext(host.Get(), TRUE);
    pContext->EnableGdiPlus(bGdiPlus);
    // The mutations' scripts run, as in a host that runs scripts.
    pContext->EnableScripts(TRUE);
    CKTPMarkupUIElement* pElement = KTPMarkupParseText(pContext, text.c_str());
    const bool scripted = text.find(L"ktp:Script") != std::wstring::npos;
    if (pElement) {
      ++trees;
      const SIZE sizes[] = {{0x7FFFFFFF, 0x7FFFFFFF}, {0, 0}, {160, 120}};
      for (const SIZE& available : sizes) {
        const SIZE sz = KTPMarkupMeasureElement(pElement, available.cx, available.cy);
        if (sz.cx < 0 || sz.cy < 0) ++odd;
        const RECT rc = {0, 0, 200, 200};
        KTPMarkupRenderElement(pElement, surface.Get(), &rc);
        for (int y = 5; y < 200; y += 48) {
          for (int x = 5; x < 200; x += 48) {
            pElement->InputHitTest(x, y);
            Route(pElement, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
          }
        }
        Route(pElement, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
        Route(pElement, WM_LBUTTONUP, 0, MAKELPARAM(100, 100));
        Route(pElement, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), MAKELPARAM(100, 100));
        Route(pElement, WM_SETCURSOR, reinterpret_cast<WPARAM>(host.Get()), HTCLIENT);
        Route(pElement, WM_MOUSELEAVE, 0, 0);
        if (scripted) Pump(20);
      }
    } else {
      ++refused;
      if (scripted) Pump(5);
    }
    KTPMarkupReleaseElement(pElement);
    KTPMarkupReleaseContext(pContext, TRUE);
  }

  static void Route(CKTPMarkupUIElement* pElement, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT lResult = 0;
    KTPMarkupHandleWindowMessage(pElement, message, wParam, lParam, &lResult);
  }

  std::string Summary() const {
    return "done cases=" + std::to_string(cases) + " trees=" + std::to_string(trees) +
           " refused=" + std::to_string(refused) + " odd=" + std::to_string(odd) +
           " slowest=" + std::to_string(slowestMs) + "ms@" + std::to_string(slowestCase);
  }
};

// ---- The parent side ----

struct Failure {
  int nCase;
  std::string what;
};

// Runs cases [nBegin, nEnd) in children; a child that crashes or hangs
// names its case in its progress line, and the next child starts after it.
std::vector<Failure> RunCases(int nBegin, int nEnd, int nMutants, int* pTrees, int* pRefused) {
  std::vector<Failure> failures;
  for (int nFirst = nBegin; nFirst < nEnd;) {
    const int nLast = std::min(nEnd, nFirst + kBatch);
    const std::string range = std::to_string(nFirst) + "-" + std::to_string(nLast);
    const DWORD dwStart = ::GetTickCount();
    const markup_test::HostileChildResult child = markup_test::RunHostileChild(
        {L"MarkupEngineHostileChild.RunsTheCasesItIsGiven", L"ktp_engine_", kCaseVariable, kSummaryVariable,
         std::wstring(range.begin(), range.end()),
         {{kMutantsVariable, std::to_wstring(nMutants)}},
         kBatchTimeLimitMs});
    if (!child.started) {
      failures.push_back({nFirst, "child did not start"});
      return failures;
    }
    int cases = 0, trees = 0, refused = 0, odd = 0;
    if (!child.timedOut && child.exitCode == 0 &&
        std::sscanf(child.summary.c_str(), "done cases=%d trees=%d refused=%d odd=%d", &cases, &trees, &refused,
                    &odd) == 4) {
      *pTrees += trees;
      *pRefused += refused;
      if (odd != 0) failures.push_back({nFirst, range + ": " + std::to_string(odd) + " odd sizes"});
      std::printf("cases %s: %s (%lu ms; started in %lu ms, ended %lld ms after its summary)\n", range.c_str(),
                  child.summary.c_str(), static_cast<unsigned long>(::GetTickCount() - dwStart),
                  static_cast<unsigned long>(child.startMs), child.endedAfterSummaryMs);
      nFirst = nLast;
      continue;
    }
    if (child.timedOut && child.summary.rfind("done ", 0) == 0) {
      // Every case ran: what hung is the child's own ending.
      failures.push_back({nFirst, range + ": the child finished its cases (" + child.summary +
                                      ") but had not ended at its time limit\n" + child.output.substr(0, 1500)});
      nFirst = nLast;
      continue;
    }
    int nFailed = nFirst;
    std::sscanf(child.summary.c_str(), "case %d", &nFailed);
    const markup_mutation::Mutant mutant = CaseMutant(nFailed, nMutants);
    failures.push_back({nFailed, std::string(child.timedOut ? "hang" : "crash") + " (exit " +
                                     std::to_string(child.exitCode) + ") " + Join(mutant.edits) + ": " +
                                     Narrow(mutant.text, 400) + "\n" + child.output.substr(0, 1500)});
    nFirst = nFailed + 1;
  }
  return failures;
}

}  // namespace

// The child: runs the cases its parent named, on both back ends. Before each
// case it writes the case's number, so a crash or hang names it.
TEST(MarkupEngineHostileChild, RunsTheCasesItIsGiven) {
  // A text of one's own, to narrow a failing case down by hand.
  const std::wstring own = markup_test::HostileEnvironment(L"KTP_ENGINE_HOSTILE_TEXT");
  if (!own.empty()) {
    Outcomes outcomes;
    for (const BOOL bGdiPlus : {FALSE, TRUE}) {
      std::printf("%s\n", bGdiPlus ? "gdi+" : "gdi");
      std::fflush(stdout);
      outcomes.Exercise(own, bGdiPlus);
    }
    std::printf("%s\n", outcomes.Summary().c_str());
    return;
  }
  const std::wstring range = markup_test::HostileEnvironment(kCaseVariable);
  if (range.empty()) GTEST_SKIP() << "runs only as a child of the hostile run";
  int nBegin = 0, nEnd = 0;
  ASSERT_EQ(2, std::swscanf(range.c_str(), L"%d-%d", &nBegin, &nEnd));
  const std::wstring summaryPath = markup_test::HostileEnvironment(kSummaryVariable);
  const int nMutants = MutantsPerSample();
  galleryhost::ImageScenePictures pictures;
  Outcomes outcomes;
  for (int nCase = nBegin; nCase < nEnd; ++nCase) {
    ASSERT_TRUE(markup_test::HostileWriteAll(summaryPath, "case " + std::to_string(nCase)));
    const markup_mutation::Mutant mutant = CaseMutant(nCase, nMutants);
    // One case alone is being looked into: its text first.
    if (nEnd - nBegin == 1) std::printf("%s\n%s\n", Join(mutant.edits).c_str(), Narrow(mutant.text, 100000).c_str());
    std::fflush(stdout);
    const DWORD dwStart = ::GetTickCount();
    for (const BOOL bGdiPlus : {FALSE, TRUE}) outcomes.Exercise(mutant.text, bGdiPlus);
    const DWORD dwSpent = ::GetTickCount() - dwStart;
    if (dwSpent > outcomes.slowestMs) {
      outcomes.slowestMs = dwSpent;
      outcomes.slowestCase = nCase;
    }
    ++outcomes.cases;
  }
  ASSERT_TRUE(markup_test::HostileWriteAll(summaryPath, outcomes.Summary()));
}

// The mutator's reader takes every sample and writes it back as it was
// read: a sample it could not read would only ever be tried unchanged.
TEST(MarkupEngineHostile, TheMutatorReadsEverySample) {
  ASSERT_GE(Samples().size(), 40u);
  for (size_t i = 0; i < Samples().size(); ++i) {
    std::wstring leading;
    markup_mutation::Node root;
    const std::wstring sample = galleryhost::expandPictureFolder(Samples()[i]);
    ASSERT_TRUE(markup_mutation::ReadMarkup(sample, &leading, &root)) << i << ": " << Narrow(sample, 200);
    markup_mutation::Node again;
    std::wstring leadingAgain;
    ASSERT_TRUE(markup_mutation::ReadMarkup(markup_mutation::WriteMarkup(leading, root), &leadingAgain, &again));
    EXPECT_EQ(markup_mutation::WriteMarkup(leading, root), markup_mutation::WriteMarkup(leadingAgain, again));
  }
  // The same seed gives the same mutant; another seed, another one.
  const std::wstring sample = Samples()[0];
  EXPECT_EQ(markup_mutation::Mutate(sample, 5).text, markup_mutation::Mutate(sample, 5).text);
  int nChanged = 0;
  for (unsigned seed = 1; seed <= 20; ++seed) nChanged += markup_mutation::Mutate(sample, seed).text != sample;
  EXPECT_GE(nChanged, 15);
}

TEST(MarkupEngineHostile, NoMutantOfAnySampleCrashesOrHangsTheEngine) {
  const int nMutants = MutantsPerSample();
  const int nCases = static_cast<int>(Samples().size()) * nMutants;
  int nTrees = 0, nRefused = 0;
  const DWORD dwStart = ::GetTickCount();
  const std::vector<Failure> failures = RunCases(0, nCases, nMutants, &nTrees, &nRefused);
  for (const Failure& failure : failures) ADD_FAILURE() << "case " << failure.nCase << ": " << failure.what;
  std::printf("%zu samples x %d mutants = %d cases on two back ends: %d trees, %d refused, %zu failures, %lu s\n",
              Samples().size(), nMutants, nCases, nTrees, nRefused, failures.size(),
              (::GetTickCount() - dwStart) / 1000);
  // Mutants are mostly still markup: a generator whose every mutant is
  // refused would test the parser alone.
  EXPECT_GT(nTrees, nCases / 2);
}
