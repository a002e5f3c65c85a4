// Hostile scripts and languages, each case in a child process of this
// program with a time limit: a script that starts 10,000 timeouts and is
// then let go with its context, languages that name no script engine, and
// a script that reaches for the BasedOn chains of styles.
// The child writes one summary line; the parent judges it.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <functional>
#include <regex>
#include <string>

#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/model/KTPMarkupBuilder.h"
#include "toolkit/markup/script/KTPActiveScriptEngine.h"
#include "toolkit/markup/script/KTPActiveScriptStdRuntime.h"
#include "toolkit/markup/styles/KTPMarkupStyle.h"
#include "tests/testkit/WaitMargins.h"
#include "toolkit/markup/tests/testkit/HostileChild.h"
#include "toolkit/markup/tests/testkit/ScriptHost.h"

namespace {

constexpr DWORD kTimeLimitMs = 60000;
const wchar_t kCaseVariable[] = L"KTP_SCRIPT_HOSTILE_CASE";
const wchar_t kSummaryVariable[] = L"KTP_SCRIPT_HOSTILE_SUMMARY";

std::string Narrow(const std::wstring& text) {
  std::string out(text.size() * 3 + 1, '\0');
  out.resize(::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(),
                                   static_cast<int>(out.size()), nullptr, nullptr));
  return out;
}

void PumpFor(DWORD dwMs) {
  const ULONGLONG nEnd = ::GetTickCount64() + dwMs;
  while (::GetTickCount64() < nEnd) {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    ::Sleep(5);
  }
}

// A language's engine in a fresh context: the code and the error text the
// builder would raise for it.
std::string TryLanguage(LPCWSTR lpszLanguage) {
  CKTPMarkupContext* pContext = new CKTPMarkupContext();
  const HRESULT hr = pContext->CreateScriptEngine(lpszLanguage);
  char szCode[16];
  std::snprintf(szCode, sizeof(szCode), "%08X", static_cast<unsigned>(hr));
  std::string summary = std::string("hr=") + szCode + " engine=" + (pContext->GetScriptEngine() ? "1" : "0");
  if (FAILED(hr)) summary += " text=" + Narrow(static_cast<LPCWSTR>(KTPMarkupErrorMessage(hr)));
  pContext->Release();
  return summary;
}

// A script given two styles tries to base one on the other, in each way a
// script names a member; then a chain of styles made in code, each based on
// the one before and held only by the one after it, goes with its top. A
// script can reach no BasedOn (markup caps chains at
// CKTPMarkupStyle::kMaxBasedOnDepth; code may build longer ones), and the
// chain's release must not run one destructor inside the other per style.
std::string BasedOnChains() {
  constexpr int kChain = 200000;
  CKTPMarkupContext* pContext = new CKTPMarkupContext();
  auto newStyle = [&] {
    return static_cast<CKTPMarkupStyle*>(pContext->CreateMarkupObject(CKTPMarkupStyle::GetClassType()));
  };
  std::string summary = "script=";
  {
    CKTPMarkupAutoPtr<CKTPMarkupStyle> pUpper(newStyle()), pLower(newStyle()), pBase(newStyle());
    pBase->AddRef();
    pLower->SetValue(CKTPMarkupStyle::m_pBasedOnProperty, pBase);
    markup_test::ScriptSite site;
    site.Add(L"upper", pUpper->GetControllingUnknown());
    site.Add(L"lower", pLower->GetControllingUnknown());
    markup_test::ScriptEngine engine;
    if (!engine.Start(&site)) return summary + "none";
    for (LPCWSTR lpszCode : {L"upper.BasedOn = lower", L"upper.Style.BasedOn = lower", L"lower.Style.BasedOn = upper",
                             L"lower.BasedOn = null"}) {
      const std::wstring code =
          std::wstring(L"var r = 'set'; try { ") + lpszCode + L"; } catch (e) { r = 'refused'; }";
      engine.Run(code.c_str());
      summary += Narrow(engine.Eval(L"r")) + ",";
    }
    engine.Close();
    summary += pUpper->GetBasedOn() == nullptr && pLower->GetBasedOn() == pBase.Get() ? "unchanged" : "changed";
  }
  CKTPMarkupStyle* pTop = newStyle();
  for (int i = 1; i < kChain; ++i) {
    CKTPMarkupStyle* pStyle = newStyle();
    pStyle->SetValue(CKTPMarkupStyle::m_pBasedOnProperty, pTop);
    pTop = pStyle;
  }
  pTop->Release();
  pContext->Release();
  return summary + " chain=" + std::to_string(kChain) + " released";
}

struct HostileCase {
  const char* name;
  std::function<std::string()> body;
  const char* expected;  // a pattern for the child's summary
};

const std::vector<HostileCase>& Cases() {
  static const std::vector<HostileCase> cases = {
      {"ten thousand timeouts, then the context goes",
       [] {
         CKTPMarkupContext* pContext = new CKTPMarkupContext();
         std::string summary = "created=" + std::to_string(pContext->CreateScriptEngine(L"JScript") == S_OK);
         CKTPActiveScriptEngine* pEngine = pContext->GetScriptEngine();
         if (pEngine == nullptr) return summary;
         pEngine->ParseScript(
             L"var started = 0;"
             L"for (var i = 0; i < 10000; i++) { if (setTimeout(function () { debugLog('late'); }, 60000 + i)) "
             L"started++; }"
             L"setTimeout(function () { debugLog('soon'); }, 1);");
         pEngine->Start();
         summary += " running=" + std::to_string(CKTPActiveScriptStdRuntime::GetRunningTimeoutCount());
         pContext->Release();
         summary += " left=" + std::to_string(CKTPActiveScriptStdRuntime::GetRunningTimeoutCount());
         // A timer that was stopped does not fire into what has gone.
         PumpFor(300);
         return summary + " after=" + std::to_string(CKTPActiveScriptStdRuntime::GetRunningTimeoutCount());
       },
       "created=1 running=[1-9][0-9]* left=0 after=0"},
      // A registered class that is no script engine, whose class factory
      // hands back its own interface whatever it is asked for.
      {"a class that is no engine", [] { return TryLanguage(L"Scripting.Dictionary"); },
       "hr=80004002 engine=0 text=.+"},
      // A language is a ProgID; a class id in its place is no name.
      {"the class id of a class that is no engine",
       [] { return TryLanguage(L"{EE09B103-97E0-11CF-978F-00A02463E06F}"); }, "hr=800401F3 engine=0 text=.+"},
      // A class served by a program of its own: no program is started.
      {"a class served out of process", [] { return TryLanguage(L"InternetExplorer.Application"); },
       "hr=80040154 engine=0 text=.+"},
      {"an unknown language", [] { return TryLanguage(L"NoSuch.ScriptLanguage"); }, "hr=800401F3 engine=0 text=.+"},
      {"an empty language", [] { return TryLanguage(L""); }, "hr=8[0-9A-F]{7} engine=0 text=.+"},
      {"a known engine in other letters", [] { return TryLanguage(L"jscript"); }, "hr=00000000 engine=1"},
      {"BasedOn chains from a script and from code", BasedOnChains,
       "script=(refused,){4}unchanged chain=200000 released"},
  };
  return cases;
}

}  // namespace

// The child: runs the case its parent named and writes what it ended in.
TEST(MarkupScriptHostileChild, RunsTheCaseItIsGiven) {
  const std::string name = Narrow(markup_test::HostileEnvironment(kCaseVariable));
  if (name.empty()) GTEST_SKIP() << "runs only as a child of the hostile cases";
  markup_test::ComApartment com;
  ASSERT_TRUE(com.ok);
  for (const HostileCase& c : Cases()) {
    if (name != c.name) continue;
    const std::string summary = c.body();
    ASSERT_TRUE(markup_test::HostileWriteAll(markup_test::HostileEnvironment(kSummaryVariable), summary));
    return;
  }
  FAIL() << "no case " << name;
}

TEST(MarkupScriptHostile, EveryCaseEndsInTimeWithAClearOutcome) {
  for (const HostileCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const std::wstring name(c.name, c.name + strlen(c.name));
    const DWORD dwStart = ::GetTickCount();
    const markup_test::HostileChildResult child = markup_test::RunHostileChild(
        {L"MarkupScriptHostileChild.RunsTheCaseItIsGiven", L"ktp_script_", kCaseVariable, kSummaryVariable, name,
         {}, kTimeLimitMs});
    ASSERT_TRUE(child.started) << "the child could not be started: error " << child.startError;
    EXPECT_FALSE(child.timedOut);
    EXPECT_EQ(0u, child.exitCode) << child.output;
    ASSERT_FALSE(child.summary.empty()) << child.output;
    EXPECT_TRUE(std::regex_match(child.summary, std::regex(c.expected))) << child.summary;
    const DWORD dwSpent = ::GetTickCount() - dwStart;
    testkit::noteWait("hostile child", dwSpent, kTimeLimitMs);
    std::printf("%s: %lu ms of %lu ms, %s\n", c.name, dwSpent, kTimeLimitMs, child.summary.c_str());
  }
}
