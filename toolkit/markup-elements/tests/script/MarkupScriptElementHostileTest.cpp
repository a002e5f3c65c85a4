// Hostile scripts, each case in a child process of this program with a time
// limit: markup whose script parses the same markup again and again, handlers
// that let go of their own tree and reset the context's scripts while they
// run (and a handler of a reset engine called afterwards), and languages that
// name classes which are no scripting engines. No crash, no hang; the child
// writes one summary line.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "tests/testkit/ScriptHost.h"
#include "tests/testkit/WaitMargins.h"
#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/markup-elements/tests/ElementsTestText.h"
#include "toolkit/markup-elements/tests/script/ScriptElementFixture.h"
#include "toolkit/markup/tests/testkit/HostileChild.h"

namespace {

constexpr DWORD kTimeLimitMs = 120000;
const wchar_t kCaseVariable[] = L"KTP_SCRIPT_ELEMENT_HOSTILE_CASE";
const wchar_t kSummaryVariable[] = L"KTP_SCRIPT_ELEMENT_HOSTILE_SUMMARY";

struct Outcomes {
  int trees = 0;
  int refused = 0;
  std::string failedHandlers;  // which raised events reported a failing handler
  std::string notes;           // what a case reports besides
  std::string Summary() const {
    return "trees=" + std::to_string(trees) + " refused=" + std::to_string(refused) + " failed=" + failedHandlers +
           (notes.empty() ? "" : " " + notes);
  }
};

// Raises the event as the input routing does; a handler's failure reaches
// the raiser as the automation exception of its call.
void ClickReporting(Outcomes& o, CKTPMarkupUIElement* pRoot, const char* what, bool bDown = false) {
  try {
    script_test::Click(pRoot, L"b", bDown);
  } catch (CException* e) {
    e->Delete();
    o.failedHandlers += what;
  }
}

// A context with "Host", the markup of the case, built once; the tree
// (when there is one) goes to pfnUse, then everything is let go.
void WithTree(Outcomes& o, const std::wstring& hostText, const std::wstring& text,
              const std::function<void(script_test::CHostContext*, CKTPMarkupUIElement*)>& use = {}) {
  auto* pContext = new script_test::CHostContext();
  pContext->Host()->text = hostText;
  CKTPMarkupUIElement* pRoot = script_test::Build(pContext, text);
  if (pRoot) {
    ++o.trees;
    if (use) use(pContext, pRoot);
    else pRoot->Release();
  } else {
    ++o.refused;
  }
  pContext->Cleanup();
  pContext->Release();
}

std::wstring WithPrefix(const std::wstring& open, const std::wstring& rest) {
  return open + L" " + script_test::kKtp + rest;
}

struct HostileCase {
  const char* name;
  std::function<void(Outcomes&)> body;
  const char* expected;
};

const std::vector<HostileCase>& Cases() {
  static const std::vector<HostileCase> cases = {
      {"parses-itself",
       [](Outcomes& o) {
         // Caught at the depth limit, and not caught (the deepest build
         // fails and the one above goes on with no tree).
         const std::wstring caught = WithPrefix(
             L"<Border Name='b'", L"><ktp:Script><![CDATA[var t = null;"
                                  L"try { t = MarkupContext.Parse(Host.Text); } catch (e) {}"
                                  L"b.Tag = t ? 'nested' : 'deepest';]]></ktp:Script></Border>");
         WithTree(o, caught, caught);
         const std::wstring uncaught =
             WithPrefix(L"<Border Name='b'",
                        L"><ktp:Script><![CDATA[MarkupContext.Parse(Host.Text); MarkupContext.ValidateXML(Host.Text);"
                        L"]]></ktp:Script></Border>");
         WithTree(o, uncaught, uncaught);
       },
       "trees=2 refused=0 failed="},
      {"handlers-let-go-of-their-tree",
       [](Outcomes& o) {
         const std::wstring text = WithPrefix(
             L"<StackPanel Name='p'",
             L"><Border Name='b' MouseLeftButtonUp='onUp'/><ktp:Script><![CDATA["
             L"MarkupContext.SetHandler({ onUp: function (s, a) {"
             L"  Host.ReleaseTree(); s.Tag = 'after release'; Host.Cleanup(); s.Tag = 'after cleanup';"
             L"  var t = MarkupContext.Parse(Host.Text); setTimeout(function () { b.Tag = 'late'; }, 0); } });"
             L"b.MouseLeftButtonDown = function () { Host.ReleaseTree(); Host.Cleanup(); return true; };"
             L"]]></ktp:Script></StackPanel>");
         WithTree(o, L"<Border/>", text, [&o](script_test::CHostContext* pContext, CKTPMarkupUIElement* pRoot) {
           // The test keeps one reference to click again after the reset;
           // the host item gets the other.
           pRoot->AddRef();
           pContext->Host()->pTree = pRoot;
           ClickReporting(o, pRoot, "1");
           // The handler of the engine the first click reset (a new one
           // came with the script's Parse).
           ClickReporting(o, pRoot, "2");
           pContext->Host()->pTree = nullptr;
           pRoot->AddRef();
           pContext->Host()->pTree = pRoot;
           ClickReporting(o, pRoot, "3", true);
           // Timers of reset engines do not fire; give them the chance.
           MSG msg;
           const DWORD dwEnd = ::GetTickCount() + 100;
           while (::GetTickCount() < dwEnd) {
             while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
             ::Sleep(5);
           }
           if (pContext->Host()->pTree) pContext->Host()->pTree->Release();
           pContext->Host()->pTree = nullptr;
           pRoot->Release();
         });
       },
       "trees=1 refused=0 failed=2"},
      {"script-built-chains",
       [](Outcomes& o) {
         // Chains of borders a script builds downwards (each new border the
         // child of the last) and upwards (each new border the parent of
         // the chain so far), as long as adoption allows, and the upward
         // chain then put into the tree.
         const std::wstring text = WithPrefix(
             L"<StackPanel Name='s'",
             L"><ktp:Script><![CDATA["
             L"var top = MarkupContext.CreateObject('Border'); s.Children.Add(top); var down = 0;"
             L"try { for (var i = 0; i < 100000; ++i) {"
             L"  var c = MarkupContext.CreateObject('Border'); top.Child = c; top = c; ++down; } } catch (e) {}"
             L"var chain = MarkupContext.CreateObject('Border'); var up = 0;"
             L"try { for (var i = 0; i < 100000; ++i) {"
             L"  var p = MarkupContext.CreateObject('Border'); p.Child = chain; chain = p; ++up; } } catch (e) {}"
             L"var added = 'added'; try { s.Children.Add(chain); } catch (e) { added = 'refused'; }"
             L"s.Tag = down + ',' + up + ',' + added;]]></ktp:Script></StackPanel>");
         WithTree(o, L"", text, [&o](script_test::CHostContext*, CKTPMarkupUIElement* pRoot) {
           o.notes = elements_test::Narrow(script_test::TagOf(pRoot, L"s"));
           // Every walk over the deepest tree a script can make.
           HDC hDC = ::CreateCompatibleDC(nullptr);
           HBITMAP hBitmap = ::CreateCompatibleBitmap(hDC, 100, 100);
           HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
           const RECT rc = {0, 0, 100, 100};
           KTPMarkupRenderElement(pRoot, hDC, &rc);
           pRoot->InputHitTest(50, 50);
           if (pRoot->FindName(L"nowhere") != nullptr) o.notes += " found";
           ::SelectObject(hDC, hOld);
           ::DeleteObject(hBitmap);
           ::DeleteDC(hDC);
           pRoot->Release();
         });
       },
       "trees=1 refused=0 failed= 270,271,refused"},
  };
  static const std::vector<HostileCase> all = [] {
    std::vector<HostileCase> list = cases;
    // Classes that are no scripting engines, names that are no classes.
    static const char* const names[] = {"language:Scripting.Dictionary", "language:MSXML2.DOMDocument.6.0",
                                        "language:NoSuch.Engine", "language:",
                                        "language:{00000000-0000-0000-0000-000000000000}",
                                        "language:Shell.Application"};
    for (const char* lpszName : names) {
      list.push_back({lpszName,
                      [lpszName](Outcomes& o) {
                        const std::string language = lpszName + 9;
                        WithTree(o, L"",
                                 WithPrefix(L"<Border", L"><ktp:Script Language='" +
                                                            std::wstring(language.begin(), language.end()) +
                                                            L"'>var a = 1;</ktp:Script></Border>"));
                      },
                      "trees=0 refused=1 failed="});
    }
    return list;
  }();
  return all;
}

}  // namespace

TEST(MarkupScriptElementHostileChild, RunsTheCaseItIsGiven) {
  const std::string name = elements_test::Narrow(markup_test::HostileEnvironment(kCaseVariable));
  if (name.empty()) GTEST_SKIP() << "runs only as a child of the hostile corpus";
  testkit::ComApartment com;
  ASSERT_TRUE(com.ok);
  KTPMarkupInstallContextHooks();
  for (const HostileCase& c : Cases()) {
    if (name != c.name) continue;
    Outcomes outcomes;
    c.body(outcomes);
    ASSERT_TRUE(markup_test::HostileWriteAll(markup_test::HostileEnvironment(kSummaryVariable), outcomes.Summary()));
    return;
  }
  FAIL() << "no case " << name;
}

TEST(MarkupScriptElementHostile, EveryCaseEndsInTimeWithoutACrash) {
  for (const HostileCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const DWORD dwStart = ::GetTickCount();
    const markup_test::HostileChildResult child = markup_test::RunHostileChild(
        {L"MarkupScriptElementHostileChild.RunsTheCaseItIsGiven", L"ktp_script_element_", kCaseVariable,
         kSummaryVariable, std::wstring(c.name, c.name + strlen(c.name)), {}, kTimeLimitMs});
    ASSERT_TRUE(child.started) << "the child could not be started: error " << child.startError;
    EXPECT_FALSE(child.timedOut);
    EXPECT_EQ(0u, child.exitCode) << child.output.substr(0, 2000);
    EXPECT_TRUE(std::regex_match(child.summary, std::regex(c.expected))) << child.summary;
    const DWORD dwSpent = ::GetTickCount() - dwStart;
    testkit::noteWait("hostile child", dwSpent, kTimeLimitMs);
    std::printf("%s: %lu ms of %lu ms, %s\n", c.name, dwSpent, kTimeLimitMs, child.summary.c_str());
  }
}
