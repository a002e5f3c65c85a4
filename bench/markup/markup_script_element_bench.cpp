// markup_script_element_writes: 100,000 writes of a named element's Width
// from the code of a "ktp:Script" element (the element a global of the
// markup context's engine), against the same writes to the same element
// through the plain test site's engine, where the element is a named item
// of its own. Goal: at most 1.2.
#include "bench/harness/bench.h"

#include <windows.h>

#include "tests/testkit/ScriptHost.h"
#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/elements/KTPMarkupFrameworkElement.h"
#include "toolkit/markup/model/KTPMarkupBuilder.h"
#include "toolkit/markup/parser/KTPMarkupParser.h"
#include "toolkit/markup/script/KTPActiveScriptEngine.h"

namespace {

constexpr int kWrites = 100000;

struct ScriptElementBench {
  bool ok = false;
  CKTPMarkupContext* pContext = nullptr;
  CKTPMarkupUIElement* pRoot = nullptr;
  IDispatch* pScriptGlobals = nullptr;  // the markup engine's global object
  DISPID dispidRun = DISPID_UNKNOWN;
  testkit::ScriptSite site;  // "b": the same element
  testkit::ScriptEngine engine;

  ScriptElementBench() {
    static const BOOL bStarted = KTPInitializeApplication(0);
    (void)bStarted;
    if (FAILED(::CoInitialize(nullptr))) return;
    KTPMarkupInstallContextHooks();
    pContext = new CKTPMarkupContext();
    pContext->EnableScripts(TRUE);
    const wchar_t kText[] =
        L"<Border Name='b' xmlns:ktp='urn:ktp-markup'><ktp:Script>"
        L"function run() { for (var i = 0; i &lt; 100000; ++i) b.Width = i; }</ktp:Script></Border>";
    CKTPMarkupParser parser;
    parser.LoadFromText(kText, kText + wcslen(kText));
    CKTPMarkupBuilder builder(pContext);
    pRoot = builder.Parse(&parser);
    CKTPActiveScriptEngine* pEngine = pContext->GetScriptEngine();
    if (pRoot == nullptr || pEngine == nullptr || pEngine->GetScript() == nullptr) return;
    if (FAILED(pEngine->GetScript()->GetScriptDispatch(nullptr, &pScriptGlobals)) || pScriptGlobals == nullptr) return;
    LPOLESTR name = const_cast<LPOLESTR>(L"run");
    if (FAILED(pScriptGlobals->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &dispidRun))) return;
    site.Add(L"b", pRoot->GetControllingUnknown());
    ok = engine.Start(&site);
  }

  void RunMarkupScript() {
    CKTPActiveScriptCall call;
    DISPPARAMS params = {nullptr, nullptr, 0, 0};
    if (FAILED(pScriptGlobals->Invoke(dispidRun, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr,
                                      nullptr, nullptr)))
      ok = false;
  }
  void RunTestSite() {
    if (FAILED(engine.Run(L"for (var i = 0; i < 100000; ++i) b.Width = i;"))) ok = false;
  }
  int Width() { return static_cast<CKTPMarkupFrameworkElement*>(pRoot)->GetWidth(); }
};

ScriptElementBench& TheBench() {
  static ScriptElementBench bench;  // the engines live until the process ends
  return bench;
}

}  // namespace

KESTRO_BENCH_FIGURE(markup_script_element_writes) {
  ScriptElementBench& b = TheBench();
  if (!b.ok) {
    bench::Result failed;
    failed.note = "the markup's script did not start";
    return failed;
  }
  bench::Result r = bench::compare(
      kWrites, [&] { b.RunMarkupScript(); }, [&] { b.RunTestSite(); }, 5);
  r.note = b.ok && b.Width() == kWrites - 1 ? "ktp:Script writes to a named element vs the test site's; goal <= 1.2"
                                            : "the writes did not arrive";
  return r;
}
