// A hostile corpus made from the saved full layout: truncations, seeded
// byte flips, counts, schemas, swapped class names, self-links, cycles and a
// 4,000-long chain of popup links, sizes and kinds at their extremes. Each
// load must go through or throw CArchiveException, within a deadline (a
// watchdog ends the program naming the case) and within bounded memory (the
// global allocation functions are replaced to watch them, so this is a
// program of its own). A failed load leaves the bars as they were; a loaded
// state lays out, draws, copies and saves again.
//
// A few hundred cases run always; PersistCorpusFull runs the whole seeded
// set (its own ctest entry, label "corpus").
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "CommandBarPersistKit.h"
#include "CommandBarPersistMutations.h"
#include "toolkit/common/tests/CorpusWatchdog.h"

#include <cwctype>

// Every allocation of this program is watched.
#include "toolkit/common/tests/CorpusAllocationWatch.h"

using namespace persist_test;

namespace {

// No single allocation and no growth of live memory during one load beyond
// these: the data are a few kilobytes (the chain's a few hundred).
constexpr size_t kLargestAllocation = 4u << 20;
constexpr size_t kLoadGrowth = 64u << 20;

using Watchdog = persist_test::CaseWatchdog<20>;

const Source& FullSource() {
  static Source source = [] {
    Source s;
    Held<CKTPCommandBars> owner = MakeFullOwner();
    s.bytes = SaveRecorded(owner.get(), s.log);
    return s;
  }();
  return source;
}

// A memory DC to lay out and draw into.
class Paper {
 public:
  Paper() {
    m_dc.CreateCompatibleDC(nullptr);
    m_bitmap = ::CreateBitmap(640, 200, 1, 32, nullptr);
    m_old = ::SelectObject(m_dc.m_hDC, m_bitmap);
  }
  ~Paper() {
    ::SelectObject(m_dc.m_hDC, m_old);
    ::DeleteObject(m_bitmap);
  }
  CDC* DC() { return &m_dc; }

 private:
  CDC m_dc;
  HBITMAP m_bitmap = nullptr;
  HGDIOBJ m_old = nullptr;
};

// Every target a hyperlink handed to the shell (the stand-in starts
// nothing), and those that were not web or mail addresses.
int g_nShellCalls = 0;
std::vector<std::wstring> g_programsStarted;

HINSTANCE WINAPI RecordShellExecute(HWND, LPCWSTR, LPCWSTR lpFile, LPCWSTR, LPCWSTR, INT) {
  ++g_nShellCalls;
  const std::wstring file = lpFile ? lpFile : L"";
  std::wstring lower = file;
  for (wchar_t& ch : lower) ch = static_cast<wchar_t>(::towlower(ch));
  if (lower.rfind(L"http://", 0) != 0 && lower.rfind(L"https://", 0) != 0 && lower.rfind(L"mailto:", 0) != 0)
    g_programsStarted.push_back(file);
  return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(33));
}

struct ShellStandIn {
  ShellStandIn() { KTPSetHyperlinkShellExecute(RecordShellExecute); }
};
const ShellStandIn g_shellStandIn;

// What a loaded state must bear: every bar lays out and draws, copies
// itself recursively, searches its popups; the owner saves, and what it
// saves loads again.
void Exercise(CKTPCommandBars* pOwner, const std::string& name) {
  Paper paper;
  for (CKTPCommandBar* pBar : AllBars(pOwner)) {
    if (auto* pToolBar = DYNAMIC_DOWNCAST(CKTPToolBar, pBar))
      pToolBar->CalcDockingLayout(600, LM_HORZ | LM_HORZDOCK);
    else
      pBar->CalcDynamicLayout(-1, LM_HORZ);
    pBar->DrawCommandBar(paper.DC(), CRect(0, 0, 640, 200));
    Held<CKTPCommandBar> clone(pBar->Clone(TRUE));
    // Every link is clicked: none may start a program.
    for (int i = 0; i < pBar->GetControlCount(); ++i) {
      if (pBar->GetControl(i)->IsKindOf(RUNTIME_CLASS(CKTPControlHyperlink))) pBar->GetControl(i)->OnExecute();
    }
    pBar->GetControls()->FindControl(0, 0x7FFFFFFE, FALSE, TRUE);
  }
  EXPECT_EQ(g_programsStarted.size(), 0u) << name << ": a link handed the shell something to start";
  g_programsStarted.clear();
  const Bytes again = SaveBytes(pOwner);
  Held<CKTPCommandBars> other(new commandbar_test::CTestOwner);
  EXPECT_EQ(TryLoad(other.get(), again), 0) << name << ": a loaded state saves data that load";
}

// One case: the load goes through or throws an archive exception, in time
// and bounded memory; a failure leaves the owner's bars as they were.
// Loads that went through and loads refused, for the report.
int g_nLoaded = 0;
int g_nRefused = 0;

void RunCase(Watchdog& watchdog, const Case& c) {
  Held<CKTPCommandBars> owner = MakeFullOwner();
  static const Bytes before = SaveBytes(MakeFullOwner().get());
  watchdog.Arm(c.name);
  g_nLargest = 0;
  const size_t nLiveBefore = g_nLive.load();
  g_nPeak = nLiveBefore;
  const int nResult = TryLoad(owner.get(), c.bytes);
  const size_t nGrowth = g_nPeak.load() - nLiveBefore;
  const size_t nLargest = g_nLargest.load();
  EXPECT_NE(nResult, -1) << c.name << ": an exception other than an archive one";
  EXPECT_LE(nLargest, kLargestAllocation) << c.name;
  EXPECT_LE(nGrowth, kLoadGrowth) << c.name;
  if (nResult != 0) {
    ++g_nRefused;
    EXPECT_EQ(SaveBytes(owner.get()), before) << c.name << ": a failed load changed the bars";
  } else {
    ++g_nLoaded;
    Exercise(owner.get(), c.name);
  }
  watchdog.Disarm();
}

void RunCases(const std::vector<Case>& cases, size_t nStride) {
  Watchdog watchdog;
  g_nLoaded = g_nRefused = 0;
  for (size_t i = 0; i < cases.size(); i += nStride) RunCase(watchdog, cases[i]);
  std::printf("%d cases of %zu: %d loaded, %d refused\n", g_nLoaded + g_nRefused, cases.size(), g_nLoaded,
              g_nRefused);
}

// ---- the families ----------------------------------------------------------------

std::vector<Case> Truncations(size_t nStep) { return Cases(TruncationsOf(FullSource(), nStep)); }
std::vector<Case> ByteFlips(unsigned nSeeds) { return Cases(ByteFlipsOf(FullSource(), 1, nSeeds)); }
std::vector<Case> Extremes(bool bCountsOnly) { return Cases(ExtremesOf(FullSource(), bCountsOnly)); }
std::vector<Case> Schemas() { return Cases(SchemasOf(FullSource())); }
std::vector<Case> ClassSwaps() { return Cases(ClassSwapsOf(FullSource())); }

// A string value replaced by another text (spliced: the length changes).
Bytes WithString(const Bytes& bytes, const ValueRecord& r, const CString& strText) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    ar << strText;
    ar.Close();
  }
  const Bytes encoded = BytesOf(file);
  Bytes out(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(r.nOffset));
  out.insert(out.end(), encoded.begin(), encoded.end());
  out.insert(out.end(), bytes.begin() + static_cast<ptrdiff_t>(r.nOffset + r.nSize), bytes.end());
  return out;
}

// Every tooltip (a hyperlink's target) naming a program, a file, a script
// or a share instead of a web address.
std::vector<Case> HyperlinkTargets() {
  const Source& source = FullSource();
  const wchar_t* targets[] = {L"C:\\Windows\\System32\\calc.exe", L"cmd.exe /c exit", L"calc",
                              L"file:///C:/Windows/notepad.exe", L"javascript:alert(1)",
                              L"\\\\server\\share\\tool.exe", L"http:calc.exe", L" https://x.example/",
                              L"https://ok.example/"};
  std::vector<Case> cases;
  for (const ValueRecord& r : source.log) {
    if (r.strName != L"TooltipText") continue;
    for (size_t i = 0; i < sizeof(targets) / sizeof(targets[0]); ++i) {
      cases.push_back({"tooltip at " + std::to_string(r.nOffset) + " = target " + std::to_string(i),
                       WithString(source.bytes, r, targets[i])});
    }
  }
  return cases;
}

// A tool bar whose nCount popup controls each open a popup bar holding one
// popup control; the inner controls are then numbered into a chain (each
// opens the next bar) and only the first outer control keeps its bar.
Case Chain(int nCount) {
  Held<CKTPCommandBars> owner(new commandbar_test::CTestOwner);
  auto* pBar = new CKTPToolBar;
  pBar->m_nBarID = kStandardId;
  owner->AddToolBar(pBar);
  pBar->InternalRelease();
  for (int i = 0; i < nCount; ++i) {
    CKTPControlPopup* pOuter = AddPopup(pBar, L"o");
    AddPopup(pOuter->GetCommandBar(), L"i")->SetCommandBar(nullptr);
  }
  std::vector<ValueRecord> log;
  Bytes bytes = SaveRecorded(owner.get(), log);
  std::vector<size_t> ids;
  for (const ValueRecord& r : log)
    if (r.strName == L"CommandBarId") ids.push_back(r.nOffset);
  // The outer controls' numbers come first, then the inner ones bar by bar.
  const size_t n = static_cast<size_t>(nCount);
  std::vector<LONG> barIds(n);
  for (size_t i = 0; i < n; ++i) barIds[i] = GetLong(bytes, ids[i]);
  for (size_t i = 1; i < n; ++i) PutLong(bytes, ids[i], 0);
  for (size_t i = 0; i + 1 < n; ++i) PutLong(bytes, ids[n + i], barIds[i + 1]);
  PutLong(bytes, ids[2 * n - 1], barIds[0]);  // and the last goes round to the first
  return {"a chain of " + std::to_string(nCount) + " popup links", std::move(bytes)};
}

}  // namespace

TEST(PersistCorpus, Truncations) { RunCases(Truncations(1), FullSource().bytes.size() / 80 + 1); }
TEST(PersistCorpus, ByteFlips) { RunCases(ByteFlips(60), 1); }
TEST(PersistCorpus, CountsAtTheirExtremes) {
  const std::vector<Case> cases = Extremes(true);
  RunCases(cases, cases.size() / 40 + 1);
}
TEST(PersistCorpus, ValuesAtTheirExtremes) {
  const std::vector<Case> cases = Extremes(false);
  RunCases(cases, cases.size() / 60 + 1);
}
TEST(PersistCorpus, HyperlinkTargetsNamingPrograms) {
  const std::vector<Case> cases = HyperlinkTargets();
  const int nCallsBefore = g_nShellCalls;
  RunCases(cases, cases.size() / 40 + 1);
  EXPECT_GT(g_nShellCalls, nCallsBefore) << "web addresses still open";
}
TEST(PersistCorpus, Schemas) { RunCases(Schemas(), 3); }
TEST(PersistCorpus, SwappedClassNames) {
  const std::vector<Case> cases = ClassSwaps();
  RunCases(cases, cases.size() / 40 + 1);
}

// The chain (8,000 controls, below the limit of a layout) loads with its
// links cut where they would nest too deep or go round; the bars then copy
// and save.
TEST(PersistCorpus, ChainOfFourThousandPopupLinks) {
  Watchdog watchdog;
  const Case chain = Chain(4000);
  RunCase(watchdog, chain);
  Held<CKTPCommandBars> owner(new commandbar_test::CTestOwner);
  ASSERT_EQ(TryLoad(owner.get(), chain.bytes), 0);
  int nDeepest = 0;
  for (CKTPCommandBar* pBar : AllBars(owner.get())) {
    int nDepth = 0;
    for (CKTPCommandBar* p = pBar; p; p = p->GetParentCommandBar()) ++nDepth;
    nDeepest = std::max(nDeepest, nDepth);
  }
  EXPECT_LE(nDeepest, 33);
  EXPECT_GT(nDeepest, 2);
}

// The whole seeded set (ctest entry toolkit_commandbars_persist_corpus_full).
TEST(PersistCorpusFull, DISABLED_Everything) {
  RunCases(Truncations(1), 1);
  RunCases(ByteFlips(3000), 1);
  RunCases(Extremes(true), 1);
  RunCases(Extremes(false), 1);
  RunCases(Schemas(), 1);
  RunCases(ClassSwaps(), 1);
  RunCases(HyperlinkTargets(), 1);
}
