// Script writes to markup objects against the same writes to a plain
// command target, in one JScript engine, in the same run.
//
// markup_script_writes: 100,000 writes of an Int's "__value__" through the
// markup object's IDispatchEx, against 100,000 writes of a DISP_PROPERTY of a
// plain command target, which the engine reaches through IDispatch. Goal: at
// most 1.5.
//
// markup_attached_writes: 100,000 writes of an attached property through the
// tag member (el.BenchGrid.Row = i: a new attached object per read, a copy
// of the value per write, the element told each time), against the same
// plain writes. No goal: it shows what an attached write costs.
#include "bench/harness/bench.h"

#include <windows.h>

#include <cwchar>

#include "platform/platform.h"
#include "tests/testkit/ScriptHost.h"
#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupObject.h"
#include "toolkit/markup/model/KTPMarkupPropertyMetadata.h"
#include "toolkit/markup/values/KTPMarkupInt.h"

namespace markup_bench {

constexpr int kWrites = 100000;

// A class with an attached property, as a layout panel has.
class CBenchGrid : public CKTPMarkupObject {
  DECLARE_MARKUPCLASS(CBenchGrid)

 public:
  static CKTPMarkupDependencyProperty* s_pRowProperty;
};
CKTPMarkupDependencyProperty* CBenchGrid::s_pRowProperty = nullptr;
IMPLEMENT_MARKUPCLASS(L"BenchGrid", CBenchGrid, CKTPMarkupObject)
void CBenchGrid::RegisterProperties() {
  CKTPMarkupInt::RegisterMarkupClass();
  s_pRowProperty = CKTPMarkupDependencyProperty::RegisterAttached(L"Row", CKTPMarkupInt::GetClassType(), GetClassType(),
                                                                  new CKTPMarkupPropertyMetadata(new CKTPMarkupInt(0)));
}

// The baseline: a plain command target with one property bound to a member.
class CPlainTarget : public CCmdTarget {
 public:
  CPlainTarget() { EnableAutomation(); }
  long m_nValue = 0;

 protected:
  DECLARE_DISPATCH_MAP()
};
BEGIN_DISPATCH_MAP(CPlainTarget, CCmdTarget)
  DISP_PROPERTY(CPlainTarget, "Value", m_nValue, VT_I4)
END_DISPATCH_MAP()

// One engine, the three objects and their context, for both figures.
struct Bench {
  bool ok = false;
  CKTPMarkupContext* pContext = nullptr;
  CKTPMarkupInt* pValue = nullptr;
  CKTPMarkupObject* pElement = nullptr;
  CPlainTarget* pPlain = nullptr;
  testkit::ScriptSite site;  // named items "markup", "element" and "plain"
  testkit::ScriptEngine engine;

  Bench() {
    static const BOOL bStarted = KTPInitializeApplication(0);
    (void)bStarted;
    if (FAILED(::CoInitialize(nullptr))) return;
    pContext = new CKTPMarkupContext();
    CBenchGrid::RegisterMarkupClass();
    pValue = static_cast<CKTPMarkupInt*>(pContext->CreateMarkupObject(CKTPMarkupInt::GetClassType()));
    pElement = pContext->CreateMarkupObject(CKTPMarkupObject::GetClassType());
    pPlain = new CPlainTarget();
    site.Add(L"markup", pValue->GetControllingUnknown());
    site.Add(L"element", pElement->GetControllingUnknown());
    site.Add(L"plain", pPlain->GetControllingUnknown());
    ok = engine.Start(&site);
  }

  void Run(LPCWSTR lpszCode) {
    if (FAILED(engine.Run(lpszCode))) ok = false;
  }
};

Bench& TheBench() {
  static Bench bench;  // the engine lives until the process ends
  return bench;
}

bench::Result Figure(LPCWSTR lpszWork, bool (*pfnCheck)(Bench&), const char* pszNote) {
  Bench& b = TheBench();
  if (!b.ok) {
    bench::Result failed;
    failed.note = "the script engine did not start";
    return failed;
  }
  const LPCWSTR lpszBaseline = L"for (var i = 0; i < 100000; ++i) plain.Value = i;";
  bench::Result r = bench::compare(
      kWrites, [&] { b.Run(lpszWork); }, [&] { b.Run(lpszBaseline); }, 5);
  r.note = (b.ok && pfnCheck(b) && b.pPlain->m_nValue == kWrites - 1) ? pszNote : "the writes did not arrive";
  return r;
}

}  // namespace markup_bench

using markup_bench::Bench;
using markup_bench::CBenchGrid;
using markup_bench::Figure;
using markup_bench::kWrites;

KESTRO_BENCH_FIGURE(markup_script_writes) {
  return Figure(
      L"for (var i = 0; i < 100000; ++i) markup.__value__ = i;",
      [](Bench& b) { return b.pValue->GetValue() == kWrites - 1; },
      "JScript writes, IDispatchEx vs IDispatch; goal <= 1.5");
}

KESTRO_BENCH_FIGURE(markup_attached_writes) {
  return Figure(
      L"for (var i = 0; i < 100000; ++i) element.BenchGrid.Row = i;",
      [](Bench& b) {
        auto* pRow = static_cast<CKTPMarkupInt*>(b.pElement->GetValue(CBenchGrid::s_pRowProperty));
        return pRow != nullptr && pRow->GetValue() == kWrites - 1;
      },
      "attached writes through the tag member vs plain writes; no goal");
}
