// Script hosting driven directly, without markup: the engine of a context
// running JScript, the runtime's global functions (debug output through the
// writer seam, timeouts on real thread timers, two threads' timers through
// the timer seam), named items, script error texts, an engine reset by
// a call of its own running script, and the engine's safe mode with the
// answers of its host security manager.
#include <gtest/gtest.h>

#include <windows.h>

#include <objsafe.h>
#include <urlmon.h>

#include <functional>
#include <string>
#include <tuple>
#include <thread>
#include <vector>

#include "tests/testkit/WaitMargins.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/model/KTPMarkupBuilder.h"
#include "toolkit/markup/model/KTPMarkupBuilderException.h"
#include "toolkit/markup/parser/KTPMarkupParser.h"
#include "toolkit/markup/script/KTPActiveScriptEngine.h"
#include "toolkit/markup/script/KTPActiveScriptGuids.h"
#include "toolkit/markup/script/KTPActiveScriptSecurity.h"
#include "toolkit/markup/script/KTPActiveScriptStdRuntime.h"
#include "toolkit/markup/tests/testkit/ScriptHost.h"
#include "toolkit/markup/tests/testkit/TestDispatch.h"

namespace {

// What "debugLog" wrote, each call's text as it came.
std::wstring g_strLog;
// Texts are joined with nothing between them, so each newline in an expected log comes from the
// runtime itself: debugLog(42) has to arrive as "42\n".
void RecordLog(LPCWSTR lpszText) { g_strLog += lpszText; }

// Swaps the process-wide debug writer for the length of a scope. It is not copyable, since a copy
// would put the previous writer back a second time.
class LogCapture {
 public:
  // The log is emptied here, so a test that uses the fixture starts from an empty string whatever
  // the test before it wrote.
  LogCapture() : m_pfnPrevious(KTPActiveScriptSetDebugWriter(&RecordLog)) { g_strLog.clear(); }
  ~LogCapture() { KTPActiveScriptSetDebugWriter(m_pfnPrevious); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

 private:
  KTPACTIVESCRIPTDEBUGWRITER m_pfnPrevious;
};

// Dispatches the thread's messages (window-less timers among them) until
// the condition holds or the time is up.
bool PumpUntil(const std::function<bool()>& done, DWORD dwTimeoutMs) {
  const testkit::Deadline deadline("pumped until", dwTimeoutMs);
  for (;;) {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    // The condition is asked after the queue is drained and before the deadline is looked at, so
    // something brought about by the last message still counts when the time has just run out.
    if (done()) {
      deadline.met();
      return true;
    }
    if (deadline.passed()) return false;
    ::Sleep(5);
  }
}
// The condition never holds, so this runs its full time. Tests use it to show that nothing more
// fires, which only means something if messages are dispatched meanwhile.
void PumpFor(DWORD dwMs) { PumpUntil([] { return false; }, dwMs); }

// A callback that counts its calls.
class CountingCallback : public CTestDispatch {
 public:
  // Called as a function only; it has no value to read.
  STDMETHODIMP Invoke(DISPID dispid, REFIID, LCID, WORD wFlags, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    // A plain property read is refused, so debugLog finds no text form for this object; only a
    // call of its default member counts.
    if (dispid != DISPID_VALUE || !(wFlags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
    ++m_nCalls;
    return S_OK;
  }
  int m_nCalls = 0;
};

// A context whose scripts see one more item, "Host", with a method that
// resets the context's script state and runs new code in a new engine:
// what a markup re-parse from a script does.
class CHostObject;
// The context makes its host and lets it go in its destructor. The host's pointer back is a plain
// one without a reference, so the two do not keep each other alive.
class CResettingContext : public CKTPMarkupContext {
 public:
  CResettingContext();
  HRESULT GetScriptItem(LPCWSTR lpszName, IUnknown** ppUnknown) override;
  CHostObject* m_pHost;
  std::wstring m_strNewCode = L"debugLog('new engine');";
  // Written by CHostObject::Reset. It starts FALSE, so a Reset that was never reached fails the
  // test as well as an engine closed too early.
  BOOL m_bOldEngineOpenDuringReset = FALSE;

 protected:
  ~CResettingContext() override;
};

// The object that scripts see as "Host". Its Reset runs inside a call from the old engine's
// script, so that script is still on the stack while its engine is replaced.
class CHostObject : public CKTPCmdTarget {
 public:
  explicit CHostObject(CResettingContext* pContext) : m_pContext(pContext) { EnableAutomation(); }
  void Reset() {
    CKTPActiveScriptEngine* pOld = m_pContext->GetScriptEngine();
    // The context drops its engine in ResetScript; this reference keeps the object alive so that
    // its state can be asked for afterwards.
    pOld->InternalAddRef();
    m_pContext->ResetScript();
    m_pContext->m_bOldEngineOpenDuringReset = pOld->IsCreated();
    pOld->InternalRelease();
    // The new engine starts and runs its code before Reset returns, nested in the old script. That
    // is why "new engine" lands between the old script's two log lines.
    if (SUCCEEDED(m_pContext->CreateScriptEngine(L"JScript")) &&
        SUCCEEDED(m_pContext->GetScriptEngine()->ParseScript(m_pContext->m_strNewCode.c_str())))
      m_pContext->GetScriptEngine()->Start();
  }
  CResettingContext* m_pContext;
  DECLARE_DISPATCH_MAP()
};

// Exposes Reset to scripts by name, without arguments or a result, which is what lets the script
// write Host.Reset().
BEGIN_DISPATCH_MAP(CHostObject, CKTPCmdTarget)
  DISP_FUNCTION(CHostObject, "Reset", Reset, VT_EMPTY, VTS_NONE)
END_DISPATCH_MAP()

CResettingContext::CResettingContext() : m_pHost(new CHostObject(this)) {}
CResettingContext::~CResettingContext() {
  // The script state goes first: the engine must not ask for the host
  // while it is being let go.
  ResetScript();
  // Gives back the host that the constructor made, once no engine of this context is left to ask
  // for it.
  m_pHost->InternalRelease();
}
HRESULT CResettingContext::GetScriptItem(LPCWSTR lpszName, IUnknown** ppUnknown) {
  *ppUnknown = nullptr;
  // The name has to match exactly. Other names go to the base class, so the items a plain context
  // offers are still found.
  if (wcscmp(lpszName, L"Host") != 0) return CKTPMarkupContext::GetScriptItem(lpszName, ppUnknown);
  *ppUnknown = m_pHost->GetIDispatch(TRUE);
  return S_OK;
}

class MarkupScriptTest : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test's body, so no engine is created on a thread
  // whose COM apartment did not come up.
  void SetUp() override { ASSERT_TRUE(m_com.ok); }

  // A context with a started JScript engine that ran the code.
  static CKTPMarkupContext* RunInNewContext(LPCWSTR lpszCode, CKTPMarkupContext* pContext = nullptr) {
    // A caller may pass a context of its own, such as one whose runtime is already in use. Either
    // way the caller releases the context that comes back.
    if (pContext == nullptr) pContext = new CKTPMarkupContext();
    // These checks are EXPECT and not ASSERT because gtest's fatal checks can only return from a
    // void function. The null check below covers a failed creation.
    EXPECT_EQ(pContext->CreateScriptEngine(L"JScript"), S_OK);
    if (CKTPActiveScriptEngine* pEngine = pContext->GetScriptEngine()) {
      EXPECT_EQ(pEngine->ParseScript(lpszCode), S_OK);
      // The top-level code has run by the time this returns, so a test can compare the log at
      // once; only timeouts need pumping.
      EXPECT_EQ(pEngine->Start(), S_OK);
    }
    return pContext;
  }

  markup_test::ComApartment m_com;
  LogCapture m_log;
};

// Turns the exception that ThrowScriptError raises into its message text. The marker at the end
// matches no expected text, so a call that throws nothing shows up as a mismatch.
std::wstring ScriptErrorText(CKTPMarkupContext* pContext, HRESULT hr) {
  CKTPMarkupBuilder builder(pContext);
  try {
    pContext->ThrowScriptError(&builder, hr);
  } catch (CKTPMarkupBuilderException* e) {
    WCHAR szMessage[512] = {};
    e->GetErrorMessage(szMessage, _countof(szMessage));
    // The exception is thrown as a pointer, so the handler has to delete it, after the message has
    // been copied out.
    e->Delete();
    return szMessage;
  }
  return L"<nothing raised>";
}

}  // namespace

TEST_F(MarkupScriptTest, ScriptErrorTextsFollowWhatTheEngineReported) {
  CKTPMarkupContext* pContext = new CKTPMarkupContext();
  ASSERT_EQ(pContext->CreateScriptEngine(L"JScript"), S_OK);
  struct Case {
    const char* name;
    // A wCode other than zero wins over scode: 5 beside 0x800A1391 is shown as 0x00000005. With
    // wCode 0 the scode is shown.
    WORD wCode;
    SCODE scode;
    LPCWSTR description;
    LPCWSTR line;
    ULONG nLine;
    LONG nPosition;
    LPCWSTR expected;
  };
  // The place is left out only when there is no line text and both numbers are 0. Line text keeps
  // "0:0", and 3:0 without text still gives "(at 3:0)". The numbers appear as they were stored,
  // with no shift, and a position of -1 stays -1. A missing description becomes "<unknown>".
  const Case cases[] = {
      {"with line text", 0, static_cast<SCODE>(0x800A1391), L"'x' is undefined", L"x + 1", 3, 7,
       L"Script error [0x800A1391]: 'x' is undefined (at 3:7 'x + 1')"},
      {"wCode before scode", 5, static_cast<SCODE>(0x800A1391), L"Access denied", L"y()", 0, 0,
       L"Script error [0x00000005]: Access denied (at 0:0 'y()')"},
      {"no line text, 0:0", 0, static_cast<SCODE>(0x800A03EA), L"Syntax error", nullptr, 0, 0,
       L"Script error [0x800A03EA]: Syntax error"},
      {"no line text, 3:0", 0, static_cast<SCODE>(0x800A03EA), L"Syntax error", nullptr, 3, 0,
       L"Script error [0x800A03EA]: Syntax error (at 3:0)"},
      {"no description", 0, E_FAIL, nullptr, nullptr, 2, -1, L"Script error [0x80004005]: <unknown> (at 2:-1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXCEPINFO info = {};
    info.wCode = c.wCode;
    info.scode = c.scode;
    // This string is freed before the error text is asked for, so the engine has to keep a copy of
    // its own.
    info.bstrDescription = c.description ? ::SysAllocString(c.description) : nullptr;
    pContext->GetScriptEngine()->StoreError(&info, c.line ? ::SysAllocString(c.line) : nullptr, c.nLine,
                                            c.nPosition, 0);
    ::SysFreeString(info.bstrDescription);
    // E_FAIL is passed in each case, yet the recorded error decides the text: the first case shows
    // 0x800A1391 and not 0x80004005.
    EXPECT_EQ(ScriptErrorText(pContext, E_FAIL), c.expected);
  }
  // Without a recorded error the code's own text is raised.
  pContext->GetScriptEngine()->StoreError(nullptr, nullptr, 0, 0, 0);
  // Storing a null error clears the record, so the text now follows the code passed in and not the
  // last case of the table.
  EXPECT_EQ(ScriptErrorText(pContext, E_OUTOFMEMORY),
            std::wstring(static_cast<LPCWSTR>(KTPMarkupErrorMessage(E_OUTOFMEMORY))));

  // An error of the real engine: the code that did not parse, where it was.
  CKTPActiveScriptEngine* pEngine = pContext->GetScriptEngine();
  const HRESULT hr = pEngine->ParseScript(L"var ok = 1;\nvar broken = ;");
  EXPECT_TRUE(FAILED(hr));
  ASSERT_NE(pEngine->GetLastError(), nullptr);
  EXPECT_EQ(pEngine->GetLastError()->nLine, 1u);
  const std::wstring text = ScriptErrorText(pContext, hr);
  // A search from the end that may only start at 0 is a test for a prefix. The exact code and
  // column are left open, as they are the engine's own choice.
  EXPECT_EQ(text.rfind(L"Script error [0x800A", 0), 0u) << text;
  EXPECT_NE(text.find(L"(at 1:"), std::wstring::npos) << text;
  pContext->Release();
}

TEST_F(MarkupScriptTest, DebugLogWritesTextForms) {
  // Created without a site, as writing to the log needs neither a context nor an engine.
  CKTPActiveScriptStdRuntime* pRuntime = new CKTPActiveScriptStdRuntime(nullptr, FALSE);
  CountingCallback object;  // no default value: no text form
  struct Case {
    const char* name;
    VARIANT value;
    LPCWSTR expected;
  };
  std::vector<Case> cases;
  // Builds a VARIANT by hand: the setter fills the union member that belongs to vt. The struct is
  // then copied bit by bit into the vector, so a string has one owner there and is freed once, in
  // the loop below.
  auto add = [&](const char* name, VARTYPE vt, auto setter, LPCWSTR expected) {
    Case c{name, {}, expected};
    c.value.vt = vt;
    setter(c.value);
    cases.push_back(c);
  };
  add("number", VT_I4, [](VARIANT& v) { v.lVal = 42; }, L"42\n");
  add("boolean", VT_BOOL, [](VARIANT& v) { v.boolVal = VARIANT_TRUE; }, L"True\n");
  add("false", VT_BOOL, [](VARIANT& v) { v.boolVal = VARIANT_FALSE; }, L"False\n");
  add("string", VT_BSTR, [](VARIANT& v) { v.bstrVal = ::SysAllocString(L"hello"); }, L"hello\n");
  // A null string writes nothing at all, not even the newline that follows a real value. The
  // object without a default value behaves the same way.
  add("null string", VT_BSTR, [](VARIANT& v) { v.bstrVal = nullptr; }, L"");
  add("object", VT_DISPATCH, [&](VARIANT& v) { v.pdispVal = &object; }, L"");
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_strLog.clear();
    pRuntime->DebugLog(c.value);
    EXPECT_EQ(g_strLog, c.expected);
    // Only the strings own memory. The object lives on the stack and was put into its VARIANT
    // without a reference, so it must not be released here.
    if (c.value.vt == VT_BSTR) ::SysFreeString(c.value.bstrVal);
  }
  // The count is back at the test's own reference, so DebugLog kept none after its failed attempt
  // to read a value.
  EXPECT_EQ(object.m_nRefs, 1u);
  pRuntime->InternalRelease();

  // The same as a global function of a script.
  g_strLog.clear();
  // Values arrive with their types, so 1 > 2 is logged as "False", the runtime's form, and not as
  // JScript's own "false".
  CKTPMarkupContext* pContext = RunInNewContext(L"debugLog(6 * 7); debugLog(1 > 2); debugLog('text');");
  EXPECT_EQ(g_strLog, L"42\nFalse\ntext\n");
  pContext->Release();
}

TEST_F(MarkupScriptTest, GetObjectFindsNamedItemsOnly) {
  CKTPMarkupContext* pContext = RunInNewContext(
      L"debugLog(getObject('nothing') === null);"
      L"debugLog(getObject('__KTPActiveScriptStdRuntime') !== null);");
  // A name that is not found gives a script null and not undefined, since === tells the two apart.
  // The second line shows that the runtime is itself a named item of its engine.
  EXPECT_EQ(g_strLog, L"True\nTrue\n");
  CKTPActiveScriptStdRuntime* pRuntime = pContext->GetScriptRuntime();
  EXPECT_EQ(pRuntime->GetObject(L"nothing"), nullptr);
  // A null name is answered like an unknown one.
  EXPECT_EQ(pRuntime->GetObject(nullptr), nullptr);
  pContext->Release();
  // A runtime without a site finds nothing.
  CKTPActiveScriptStdRuntime* pAlone = new CKTPActiveScriptStdRuntime(nullptr, FALSE);
  // The same name was found above. Here there is no site to pass the question to, so the answer is
  // null.
  EXPECT_EQ(pAlone->GetObject(L"__KTPActiveScriptStdRuntime"), nullptr);
  pAlone->InternalRelease();
}

TEST_F(MarkupScriptTest, NamedItemsKeepACopyOfTheirNameAndAReferenceUntilClose) {
  CKTPMarkupContext* pContext = new CKTPMarkupContext();
  ASSERT_EQ(pContext->CreateScriptEngine(L"JScript"), S_OK);
  CKTPActiveScriptEngine* pEngine = pContext->GetScriptEngine();
  CountingCallback item;
  WCHAR szName[] = L"Thing";
  ASSERT_EQ(pEngine->AddNamedItem(szName, &item, SCRIPTITEM_ISVISIBLE), S_OK);
  // Overwriting the buffer shows whether the engine kept the pointer or the text: with a kept
  // pointer "Thing" would be lost and "Other" found.
  wcscpy_s(szName, L"Other");  // the caller's string changes or goes
  EXPECT_EQ(pEngine->GetNamedItem(L"Thing"), &item);
  EXPECT_EQ(pEngine->GetNamedItem(L"Other"), nullptr);
  // Lookup of names is sensitive to case.
  EXPECT_EQ(pEngine->GetNamedItem(L"thing"), nullptr);
  // A lower bound, since the script engine may hold references beyond the one kept with the item.
  EXPECT_GE(item.m_nRefs, 2u);
  // The script finds it through the context's site.
  ASSERT_EQ(pEngine->ParseScript(L"debugLog(getObject('Thing') !== null);"), S_OK);
  ASSERT_EQ(pEngine->Start(), S_OK);
  EXPECT_EQ(g_strLog, L"True\n");
  pEngine->Close();
  // The item lives on the stack, so Close has to give back each reference before the test's scope
  // ends. Only the test's own one is left.
  EXPECT_EQ(item.m_nRefs, 1u);
  EXPECT_EQ(pEngine->GetNamedItem(L"Thing"), nullptr);
  pContext->Release();
}

TEST_F(MarkupScriptTest, ATimeoutFiresOnceAndClearingItAfterwardsDoesNothing) {
  CountingCallback callback;
  CKTPMarkupContext* pContext = new CKTPMarkupContext();
  CKTPActiveScriptStdRuntime* pRuntime = pContext->GetScriptRuntime();
  // A null callback is refused with 0 and leaves no entry behind, so 0 can serve as the failure
  // value and a real id is never 0.
  EXPECT_EQ(pRuntime->SetTimeout(nullptr, 1), 0);
  EXPECT_EQ(pRuntime->GetTimeoutCount(), 0);

  const long nId = pRuntime->SetTimeout(&callback, 1);
  ASSERT_NE(nId, 0);
  // One reference is the test's, the other belongs to the waiting timeout and is given back when
  // it fires or is cleared.
  EXPECT_EQ(callback.m_nRefs, 2u);
  EXPECT_TRUE(PumpUntil([&] { return callback.m_nCalls > 0; }, 5000));
  // System timers repeat until they are killed. With a period of 1 ms, this extra time would show
  // a second call if the first firing had left the timer running.
  PumpFor(100);
  EXPECT_EQ(callback.m_nCalls, 1);
  EXPECT_EQ(callback.m_nRefs, 1u);
  EXPECT_EQ(pRuntime->GetTimeoutCount(), 0);
  // The id is spent by now and the next one was never given out; clearing either leaves the
  // runtime as it was.
  pRuntime->ClearTimeout(nId);
  pRuntime->ClearTimeout(12345);

  // One cleared before it fires never fires.
  const long nCleared = pRuntime->SetTimeout(&callback, 1);
  // No message was dispatched since the timeout was set, so it cannot have fired yet. Clearing
  // also drops the callback's reference, as the count below shows.
  pRuntime->ClearTimeout(nCleared);
  PumpFor(100);
  EXPECT_EQ(callback.m_nCalls, 1);
  EXPECT_EQ(callback.m_nRefs, 1u);

  // A script's own timeout, with its function.
  RunInNewContext(L"var n = 0; var id = setTimeout(function () { n++; debugLog('fired ' + n); }, 1);", pContext);
  EXPECT_TRUE(PumpUntil([] { return !g_strLog.empty(); }, 5000));
  PumpFor(100);
  // The script counts its own calls, so a second firing would add "fired 2" here.
  EXPECT_EQ(g_strLog, L"fired 1\n");
  pContext->Release();
}

TEST_F(MarkupScriptTest, ResettingOneContextsScriptsStopsOnlyItsOwnTimeouts) {
  CKTPMarkupContext* pFirst = RunInNewContext(L"setTimeout(function () { debugLog('first'); }, 50);");
  CKTPMarkupContext* pSecond = RunInNewContext(L"setTimeout(function () { debugLog('second'); }, 50);");
  EXPECT_EQ(pFirst->GetScriptRuntime()->GetTimeoutCount(), 1);
  // Both timeouts are still waiting, as nothing has been pumped yet. The reset has to stop the
  // first one while the second context's timer on the same thread goes on.
  pFirst->ResetScript();
  EXPECT_EQ(pFirst->GetScriptEngine(), nullptr);
  EXPECT_TRUE(PumpUntil([] { return !g_strLog.empty(); }, 5000));
  // The first timeout was due after 50 ms, so this leaves ample time for its text to appear if the
  // reset had missed it.
  PumpFor(150);
  EXPECT_EQ(g_strLog, L"second\n");
  pFirst->Release();
  pSecond->Release();
}

namespace {

// Every thread's timer gets the same id, as window-less timers of two
// threads may.
constexpr UINT_PTR kSharedTimerId = 7;
// The procedure the runtime passed to its timer, kept so that a test can fire it by hand on the
// thread it chooses. The threads take turns through join, so it needs no lock.
TIMERPROC g_pfnTimerProc = nullptr;
UINT_PTR WINAPI SameIdSetTimer(HWND, UINT_PTR, UINT, TIMERPROC pfnProc) {
  g_pfnTimerProc = pfnProc;
  return kSharedTimerId;
}
// Reports success without doing anything, as no real timer was started.
BOOL WINAPI SameIdKillTimer(HWND, UINT_PTR) { return TRUE; }
const KTPACTIVESCRIPTTIMERS kSameIdTimers = {&SameIdSetTimer, &SameIdKillTimer};

}  // namespace

TEST_F(MarkupScriptTest, TimeoutsOfTwoThreadsWithTheSameIdStayApart) {
  // The seam is shared by the whole process, so the previous functions are kept and put back at
  // the end.
  const KTPACTIVESCRIPTTIMERS* pPrevious = KTPActiveScriptSetTimers(&kSameIdTimers);
  CountingCallback mine, theirs;
  CKTPActiveScriptStdRuntime* pMine = new CKTPActiveScriptStdRuntime(nullptr, FALSE);
  CKTPActiveScriptStdRuntime* pTheirs = new CKTPActiveScriptStdRuntime(nullptr, FALSE);
  // The id a script gets is the timer's own id, 7 here, so the id alone cannot tell the two
  // threads' timeouts apart.
  ASSERT_EQ(pMine->SetTimeout(&mine, 10), static_cast<long>(kSharedTimerId));
  std::thread other([&] {
    EXPECT_EQ(pTheirs->SetTimeout(&theirs, 10), static_cast<long>(kSharedTimerId));
    // The other thread's timer fires there: its own task, not this one's.
    g_pfnTimerProc(nullptr, WM_TIMER, kSharedTimerId, 0);
  });
  // Joining before the counts are read means that the other thread's work is complete and visible
  // here.
  other.join();
  EXPECT_EQ(theirs.m_nCalls, 1);
  EXPECT_EQ(mine.m_nCalls, 0);
  EXPECT_EQ(pMine->GetTimeoutCount(), 1);
  // The same procedure with the same id, now on this thread, has to find the entry of pMine. The
  // other count stays at 1, as that timeout is already spent.
  g_pfnTimerProc(nullptr, WM_TIMER, kSharedTimerId, 0);
  EXPECT_EQ(mine.m_nCalls, 1);
  EXPECT_EQ(theirs.m_nCalls, 1);
  // Clearing an id clears this thread's timeout only.
  pMine->SetTimeout(&mine, 10);
  std::thread clearer([&] { pTheirs->ClearTimeout(static_cast<long>(kSharedTimerId)); });
  clearer.join();
  // The clearing ran on the other thread, which has no timeout with this id left, so the one set
  // here is still waiting.
  EXPECT_EQ(pMine->GetTimeoutCount(), 1);
  // Goes with a timeout still waiting, and has to drop its callback, which the count of 1 below
  // confirms.
  pMine->InternalRelease();
  pTheirs->InternalRelease();
  EXPECT_EQ(mine.m_nRefs, 1u);
  // Put back only after both runtimes are gone, so that a timeout still waiting at release is
  // stopped through the same functions that started it.
  KTPActiveScriptSetTimers(pPrevious);
}

TEST_F(MarkupScriptTest, AScriptThatResetsItsOwnEngineRunsToItsEnd) {
  struct Case {
    const char* name;
    LPCWSTR code;
    LPCWSTR expected;
  };
  const Case cases[] = {
      {"from the running code", L"debugLog('before'); Host.Reset(); debugLog('after');",
       L"before\nnew engine\nafter\n"},
      {"from a timeout", L"setTimeout(function () { debugLog('timer'); Host.Reset(); debugLog('still'); }, 1);",
       L"timer\nnew engine\nstill\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_strLog.clear();
    auto* pContext = new CResettingContext();
    ASSERT_EQ(pContext->CreateScriptEngine(L"JScript"), S_OK);
    CKTPActiveScriptEngine* pOld = pContext->GetScriptEngine();
    // Keeps the old engine alive past the reset, for the checks after the script has ended.
    pOld->InternalAddRef();
    // Added without an object, so the engine has to ask the context for it, and
    // CResettingContext::GetScriptItem answers.
    ASSERT_EQ(pOld->AddNamedItem(L"Host", nullptr, SCRIPTITEM_ISVISIBLE), S_OK);
    ASSERT_EQ(pOld->ParseScript(c.code), S_OK);
    // In the first case the reset and the new engine's run both happen inside this call, and it
    // still has to return S_OK. In the second it only sets the timeout.
    ASSERT_EQ(pOld->Start(), S_OK);
    // The result is not needed, as the next line compares the log. The first case is complete
    // already and returns at once; the second needs its timer message.
    PumpUntil([&] { return g_strLog == c.expected; }, 5000);
    EXPECT_EQ(g_strLog, c.expected);
    EXPECT_TRUE(pContext->m_bOldEngineOpenDuringReset) << "closed under its running script";
    // A reset during a running script only puts the close off. Once the outermost call has
    // returned, the old engine has to be closed, even though the test still holds a reference to
    // it.
    EXPECT_FALSE(pOld->IsCreated()) << "closed once the script returned";
    // Entries and exits of script calls balance. A depth left above 0 would mean that a call is
    // still counted as running.
    EXPECT_EQ(CKTPActiveScriptCall::GetDepth(), 0);
    ASSERT_NE(pContext->GetScriptEngine(), nullptr);
    // The old engine is still held, so the new one cannot have been given the same address and the
    // comparison tells them apart.
    EXPECT_NE(pContext->GetScriptEngine(), pOld);
    EXPECT_TRUE(pContext->GetScriptEngine()->IsCreated());
    pOld->InternalRelease();
    pContext->Release();
  }
}

TEST_F(MarkupScriptTest, EveryBuildStartsWithoutTheLastBuildsScripts) {
  CKTPMarkupContext* pContext = RunInNewContext(L"setTimeout(function () { debugLog('late'); }, 50);");
  ASSERT_NE(pContext->GetScriptEngine(), nullptr);
  CKTPActiveScriptStdRuntime* pRuntime = pContext->GetScriptRuntime();
  // The build lets go of the context's runtime; this reference allows its state to be checked
  // afterwards.
  pRuntime->InternalAddRef();
  ASSERT_EQ(pRuntime->GetTimeoutCount(), 1);
  // A document that loads but builds nothing: the reset comes first.
  const std::wstring text = L"<Nothing/>";
  CKTPMarkupParser parser;
  ASSERT_TRUE(parser.LoadFromText(text.c_str(), text.c_str() + text.size()));
  CKTPMarkupBuilder builder(pContext);
  // The element builds nothing, so the null result is expected, and the checks below show that the
  // scripts were reset all the same.
  EXPECT_EQ(builder.Parse(&parser), nullptr);
  EXPECT_EQ(pContext->GetScriptEngine(), nullptr);
  EXPECT_EQ(pContext->GetScriptLanguage(), nullptr);
  EXPECT_EQ(pRuntime->GetTimeoutCount(), 0);
  // The old runtime is let go: it starts nothing more.
  CountingCallback callback;
  // A runtime that was let go refuses new timeouts with 0, so code that still holds it cannot
  // start a timer for a context that has moved on.
  EXPECT_EQ(pRuntime->SetTimeout(&callback, 1), 0);
  pRuntime->InternalRelease();
  PumpFor(100);
  // Neither the script's timeout of 50 ms nor the refused one has written or run anything in the
  // 100 ms pumped.
  EXPECT_EQ(g_strLog, L"");
  pContext->Release();
}

// ---- the safe mode and the host security manager's answers ----

namespace {

// An engine's safety options as a test sets them: what it supports and
// keeps, what it is asked to set, and whether it has the interface at all.
class FakeSafetyEngine : public IObjectSafety {
 public:
  FakeSafetyEngine(BOOL bHasSafety, DWORD dwSupported, BOOL bIgnoresSet)
      : m_bHasSafety(bHasSafety), m_dwSupported(dwSupported), m_bIgnoresSet(bIgnoresSet) {}
  // Hands itself out without counting, as the engine lives on the stack for one row of the table.
  // AddRef and Release return fixed numbers for the same reason.
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    *ppv = nullptr;
    if (::IsEqualIID(riid, IID_IUnknown) || (m_bHasSafety && ::IsEqualIID(riid, kIidKTPObjectSafety))) {
      *ppv = static_cast<IObjectSafety*>(this);
      return S_OK;
    }
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP GetInterfaceSafetyOptions(REFIID, DWORD* pdwSupported, DWORD* pdwEnabled) override {
    *pdwSupported = m_dwSupported;
    *pdwEnabled = m_dwEnabled;
    return S_OK;
  }
  STDMETHODIMP SetInterfaceSafetyOptions(REFIID, DWORD dwMask, DWORD dwEnabled) override {
    // One unsupported bit in the mask refuses the whole request and changes nothing.
    if (dwMask & ~m_dwSupported) return E_FAIL;
    // Only the bits in the mask change. From INTERFACE_USES_DISPEX (4), a mask and value of 15
    // give (4 & ~15) | 15 = 15; a mask of 8 with value 8 would give 12.
    if (!m_bIgnoresSet) m_dwEnabled = (m_dwEnabled & ~dwMask) | (dwEnabled & dwMask);
    return S_OK;
  }
  // Starts with one option set, so a refused row can show that the engine's options were left as
  // they were.
  DWORD m_dwEnabled = INTERFACE_USES_DISPEX;

 private:
  BOOL m_bHasSafety;
  DWORD m_dwSupported;
  BOOL m_bIgnoresSet;
};

TEST(ScriptSafeMode, AnEngineRunsMarkupsCodeOnlyInItsSafeMode) {
  const DWORD kAll = INTERFACESAFE_FOR_UNTRUSTED_CALLER | INTERFACESAFE_FOR_UNTRUSTED_DATA | INTERFACE_USES_DISPEX |
                     INTERFACE_USES_SECURITY_MANAGER;
  // The one option an engine may lack: without it the safe mode is still entered with the rest,
  // while a missing security manager is refused.
  const DWORD kNoCaller = kAll & ~INTERFACESAFE_FOR_UNTRUSTED_CALLER;
  struct Row {
    const char* what;
    BOOL bHasSafety;
    DWORD dwSupported;
    BOOL bIgnoresSet;
    HRESULT hrExpected;
    DWORD dwEnabledAfter;  // compared when the engine has safety options
  } rows[] = {
      {"every option", TRUE, kAll, FALSE, S_OK, kAll},
      {"no untrusted caller (as Wine's engines)", TRUE, kNoCaller, FALSE, S_OK, kNoCaller},
      {"no security manager", TRUE, kAll & ~INTERFACE_USES_SECURITY_MANAGER, FALSE, E_ACCESSDENIED,
       INTERFACE_USES_DISPEX},
      {"says yes and keeps nothing", TRUE, kAll, TRUE, E_ACCESSDENIED, INTERFACE_USES_DISPEX},
      {"no safety options", FALSE, 0, FALSE, E_NOINTERFACE, INTERFACE_USES_DISPEX},
  };
  for (const Row& row : rows) {
    FakeSafetyEngine engine(row.bHasSafety, row.dwSupported, row.bIgnoresSet);
    // The row whose engine accepts the request and keeps nothing has to end in E_ACCESSDENIED, so
    // the options must be read back; the success of the setting call is not enough.
    EXPECT_EQ(KTPEnterScriptSafeMode(&engine), row.hrExpected) << row.what;
    EXPECT_EQ(engine.m_dwEnabled, row.dwEnabledAfter) << row.what << ": the engine's own options stay";
  }
}

TEST(ScriptSafeMode, TheSecurityManagerAllowsOnlyTheProgramsClasses) {
  const CLSID kAllowed = {0x0D43FE01, 0xF093, 0x11CF, {0x89, 0x40, 0x00, 0xA0, 0xC9, 0x05, 0x42, 0x28}};
  const CLSID kOther = {0x72C24DD5, 0xD70A, 0x438B, {0x8A, 0x42, 0x98, 0x42, 0x4B, 0x88, 0xAF, 0xB8}};
  CKTPActiveScriptObjectPolicy policy;
  policy.Allow(kAllowed);
  // Allowing a class twice is accepted and leaves it allowed.
  policy.Allow(kAllowed);
  struct Row {
    const char* what;
    DWORD dwAction;
    const CLSID* pClass;
    // The class is read from the context bytes only if there are enough of them. With 4 bytes of
    // the 16 the answer is a refusal, although the pointer leads to an allowed class.
    DWORD cbContext;
    bool allowed;
  } rows[] = {
      {"running an allowed class", URLACTION_ACTIVEX_RUN, &kAllowed, sizeof(CLSID), true},
      {"a safe-for-scripting check of it", URLACTION_SCRIPT_SAFE_ACTIVEX, &kAllowed, sizeof(CLSID), true},
      {"running another class", URLACTION_ACTIVEX_RUN, &kOther, sizeof(CLSID), false},
      {"a context too short for a class", URLACTION_ACTIVEX_RUN, &kAllowed, 4, false},
      {"no context", URLACTION_ACTIVEX_RUN, nullptr, 0, false},
      {"an allowed class in another action", URLACTION_ACTIVEX_CONFIRM_NOOBJECTSAFETY, &kAllowed, sizeof(CLSID),
       false},
      {"a script of an unsafe control", URLACTION_SCRIPT_OVERRIDE_SAFETY, &kAllowed, sizeof(CLSID), false},
  };
  for (const Row& row : rows) {
    // A start value that is neither policy, so an answer that was never written fails the
    // comparison.
    DWORD dwPolicy = 0xFFFF;
    const HRESULT hr = KTPScriptProcessUrlAction(policy, row.dwAction, reinterpret_cast<BYTE*>(&dwPolicy),
                                                 sizeof(dwPolicy), reinterpret_cast<const BYTE*>(row.pClass),
                                                 row.cbContext);
    // A refusal is S_FALSE and not an error code, and the disallowing policy is written as well,
    // so a caller that looks at either one gets the same answer.
    EXPECT_EQ(hr, row.allowed ? S_OK : S_FALSE) << row.what;
    EXPECT_EQ(dwPolicy, row.allowed ? DWORD{URLPOLICY_ALLOW} : DWORD{URLPOLICY_DISALLOW}) << row.what;
  }

  // The confirmation that a made object may be used: by its class, under
  // the one key; any other key is refused.
  for (const auto& [pKey, pClass, allowed] :
       {std::tuple{&kGuidKTPCustomConfirmObjectSafety, &kAllowed, true},
        std::tuple{&kGuidKTPCustomConfirmObjectSafety, &kOther, false}, std::tuple{&kOther, &kAllowed, false}}) {
    // The object pointer is null, so the decision can rest on the class alone.
    CONFIRMSAFETY confirm = {*pClass, nullptr, CONFIRMSAFETYACTION_LOADOBJECT};
    BYTE* pPolicy = nullptr;
    DWORD cbPolicy = 0;
    // The query succeeds for refusals and for an unknown key too. The answer is in the returned
    // DWORD, which the callee allocates and the caller frees with CoTaskMemFree.
    ASSERT_EQ(KTPScriptQueryCustomPolicy(policy, *pKey, &pPolicy, &cbPolicy, reinterpret_cast<const BYTE*>(&confirm),
                                         sizeof(confirm)),
              S_OK);
    ASSERT_EQ(cbPolicy, sizeof(DWORD));
    EXPECT_EQ(*reinterpret_cast<DWORD*>(pPolicy), allowed ? DWORD{URLPOLICY_ALLOW} : DWORD{URLPOLICY_DISALLOW});
    ::CoTaskMemFree(pPolicy);
  }
}

// The engine of a context asks its site, which hands out the context's
// policy as it is now and no other service.
TEST_F(MarkupScriptTest, TheEnginesSiteAnswersTheContextsPolicy) {
  const CLSID kAllowed = {0x0D43FE01, 0xF093, 0x11CF, {0x89, 0x40, 0x00, 0xA0, 0xC9, 0x05, 0x42, 0x28}};
  CKTPMarkupContext* pContext = new CKTPMarkupContext();
  ASSERT_EQ(pContext->CreateScriptEngine(L"JScript"), S_OK);
  // This pointer is borrowed from the engine and is not released here, unlike the two interfaces
  // obtained through it below.
  IUnknown* pSite = pContext->GetScriptEngine()->GetInterface(&kIidKTPActiveScriptSite);
  ASSERT_NE(pSite, nullptr);
  IServiceProvider* pProvider = nullptr;
  ASSERT_EQ(pSite->QueryInterface(kIidKTPServiceProvider, reinterpret_cast<void**>(&pProvider)), S_OK);
  IInternetHostSecurityManager* pManager = nullptr;
  void* pOther = nullptr;
  // Another service is refused even though the site has that interface itself, and the out pointer
  // stays null.
  EXPECT_EQ(pProvider->QueryService(kIidKTPActiveScriptSite, kIidKTPActiveScriptSite, &pOther), E_NOINTERFACE);
  EXPECT_EQ(pOther, nullptr);
  ASSERT_EQ(pProvider->QueryService(kIidKTPInternetHostSecurityManager, kIidKTPInternetHostSecurityManager,
                                    reinterpret_cast<void**>(&pManager)),
            S_OK);
  DWORD dwPolicy = 0;
  CLSID clsid = kAllowed;
  EXPECT_EQ(pManager->ProcessUrlAction(URLACTION_ACTIVEX_RUN, reinterpret_cast<BYTE*>(&dwPolicy), sizeof(dwPolicy),
                                       reinterpret_cast<BYTE*>(&clsid), sizeof(clsid), 0, 0),
            S_FALSE);
  // The same manager is asked again after this, without a new query, so it has to read the
  // context's policy at each call and not a copy taken when it was handed out.
  pContext->AllowScriptObjectClass(kAllowed);
  EXPECT_EQ(pManager->ProcessUrlAction(URLACTION_ACTIVEX_RUN, reinterpret_cast<BYTE*>(&dwPolicy), sizeof(dwPolicy),
                                       reinterpret_cast<BYTE*>(&clsid), sizeof(clsid), 0, 0),
            S_OK)
      << "allowed while the engine runs";
  pManager->Release();
  pProvider->Release();
  pContext->Release();
}

}  // namespace
