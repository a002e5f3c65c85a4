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
#include "bench/bench.h"

#include <windows.h>
#include <activscp.h>

#include <cwchar>

#include "platform/platform.h"
#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupObject.h"
#include "toolkit/markup/model/KTPMarkupPropertyMetadata.h"
#include "toolkit/markup/values/KTPMarkupInt.h"

namespace markup_bench {

constexpr int kWrites = 100000;

const CLSID kClsidJScript = {0xf414c260, 0x6ac0, 0x11cf, {0xb6, 0xd1, 0x00, 0xaa, 0x00, 0xbb, 0xbb, 0x58}};
const IID kIidActiveScriptParse64 = {0xc7ef7658, 0xe1ee, 0x480e, {0x97, 0xea, 0xd5, 0x2c, 0xb4, 0xd7, 0x6d, 0x17}};
const IID kIidActiveScript = {0xbb1a2ae1, 0xa4f9, 0x11cf, {0x8f, 0x20, 0x00, 0x80, 0x5f, 0x2c, 0xd0, 0x64}};
const IID kIidActiveScriptSite = {0xdb01a1e3, 0xa42b, 0x11cf, {0x8f, 0x20, 0x00, 0x80, 0x5f, 0x2c, 0xd0, 0x64}};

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

// Named items "markup", "element" and "plain"; lives beyond the engine.
class Site final : public IActiveScriptSite {
 public:
  IUnknown* pMarkup = nullptr;
  IUnknown* pElement = nullptr;
  IUnknown* pPlain = nullptr;

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (::IsEqualIID(riid, IID_IUnknown) || ::IsEqualIID(riid, kIidActiveScriptSite)) {
      *ppv = static_cast<IActiveScriptSite*>(this);
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP GetLCID(LCID*) override { return E_NOTIMPL; }
  STDMETHODIMP GetItemInfo(LPCOLESTR name, DWORD mask, IUnknown** ppunk, ITypeInfo** ppti) override {
    if (ppti) *ppti = nullptr;
    if (ppunk) *ppunk = nullptr;
    IUnknown* pItem = std::wcscmp(name, L"markup") == 0    ? pMarkup
                      : std::wcscmp(name, L"element") == 0 ? pElement
                      : std::wcscmp(name, L"plain") == 0   ? pPlain
                                                           : nullptr;
    if (pItem == nullptr) return TYPE_E_ELEMENTNOTFOUND;
    if ((mask & SCRIPTINFO_IUNKNOWN) && ppunk) {
      *ppunk = pItem;
      pItem->AddRef();
    }
    return S_OK;
  }
  STDMETHODIMP GetDocVersionString(BSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP OnScriptTerminate(const VARIANT*, const EXCEPINFO*) override { return S_OK; }
  STDMETHODIMP OnStateChange(SCRIPTSTATE) override { return S_OK; }
  STDMETHODIMP OnScriptError(IActiveScriptError*) override { return S_OK; }
  STDMETHODIMP OnEnterScript() override { return S_OK; }
  STDMETHODIMP OnLeaveScript() override { return S_OK; }
};

// One engine, the three objects and their context, for both figures.
struct Bench {
  bool ok = false;
  CKTPMarkupContext* pContext = nullptr;
  CKTPMarkupInt* pValue = nullptr;
  CKTPMarkupObject* pElement = nullptr;
  CPlainTarget* pPlain = nullptr;
  Site site;
  IActiveScript* pScript = nullptr;
  IActiveScriptParse64* pParse = nullptr;

  Bench() {
    static const BOOL bStarted = KTPInitializeApplication(0);
    (void)bStarted;
    if (FAILED(::CoInitialize(nullptr))) return;
    pContext = new CKTPMarkupContext();
    CBenchGrid::RegisterMarkupClass();
    pValue = static_cast<CKTPMarkupInt*>(pContext->CreateMarkupObject(CKTPMarkupInt::GetClassType()));
    pElement = pContext->CreateMarkupObject(CKTPMarkupObject::GetClassType());
    pPlain = new CPlainTarget();
    site.pMarkup = pValue->GetControllingUnknown();
    site.pElement = pElement->GetControllingUnknown();
    site.pPlain = pPlain->GetControllingUnknown();
    ok = SUCCEEDED(::CoCreateInstance(kClsidJScript, nullptr, CLSCTX_INPROC_SERVER, kIidActiveScript,
                                      reinterpret_cast<void**>(&pScript))) &&
         SUCCEEDED(pScript->QueryInterface(kIidActiveScriptParse64, reinterpret_cast<void**>(&pParse))) &&
         SUCCEEDED(pScript->SetScriptSite(&site)) && SUCCEEDED(pParse->InitNew()) &&
         SUCCEEDED(pScript->AddNamedItem(L"markup", SCRIPTITEM_ISVISIBLE)) &&
         SUCCEEDED(pScript->AddNamedItem(L"element", SCRIPTITEM_ISVISIBLE)) &&
         SUCCEEDED(pScript->AddNamedItem(L"plain", SCRIPTITEM_ISVISIBLE)) &&
         SUCCEEDED(pScript->SetScriptState(SCRIPTSTATE_STARTED));
  }

  void Run(LPCWSTR lpszCode) {
    EXCEPINFO info = {};
    if (FAILED(pParse->ParseScriptText(lpszCode, nullptr, nullptr, nullptr, 0, 0, 0, nullptr, &info))) ok = false;
    ::SysFreeString(info.bstrDescription);
    ::SysFreeString(info.bstrSource);
    ::SysFreeString(info.bstrHelpFile);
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
