#pragma once
// A minimal script host for tests: the system's JScript (or VBScript) engine with a site
// that hands out named items (an object per name, with the SCRIPTITEM flags
// the test gives), runs statements and evaluates expressions to text.
#include <activscp.h>

#include <cwchar>
#include <string>
#include <vector>

namespace markup_test {

inline const CLSID kClsidJScript = {0xf414c260, 0x6ac0, 0x11cf, {0xb6, 0xd1, 0x00, 0xaa, 0x00, 0xbb, 0xbb, 0x58}};
// VBScript passes variables by reference, as by-reference parameters need.
inline const CLSID kClsidVBScript = {0xb54f3741, 0x5b07, 0x11cf, {0xa4, 0xb0, 0x00, 0xaa, 0x00, 0x4a, 0x55, 0xe8}};
// The 64-bit parse interface; the import library has no symbol for it.
inline const IID kIidActiveScriptParse64 = {
    0xc7ef7658, 0xe1ee, 0x480e, {0x97, 0xea, 0xd5, 0x2c, 0xb4, 0xd7, 0x6d, 0x17}};
inline const IID kIidActiveScript = {0xbb1a2ae1, 0xa4f9, 0x11cf, {0x8f, 0x20, 0x00, 0x80, 0x5f, 0x2c, 0xd0, 0x64}};
inline const IID kIidActiveScriptSite = {0xdb01a1e3, 0xa42b, 0x11cf, {0x8f, 0x20, 0x00, 0x80, 0x5f, 0x2c, 0xd0, 0x64}};

struct ComApartment {
  ComApartment() { ok = SUCCEEDED(::CoInitialize(nullptr)); }
  ~ComApartment() {
    if (ok) ::CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  bool ok = false;
};

inline void FreeExcepInfo(EXCEPINFO& info) {
  ::SysFreeString(info.bstrDescription);
  ::SysFreeString(info.bstrSource);
  ::SysFreeString(info.bstrHelpFile);
  info = EXCEPINFO{};
}

// Lives on the test's stack, beyond the engine it serves. Holds a reference
// of each item until it goes.
class ScriptSite final : public IActiveScriptSite {
 public:
  ScriptSite() = default;
  ScriptSite(const ScriptSite&) = delete;
  ScriptSite& operator=(const ScriptSite&) = delete;
  ~ScriptSite() {
    for (Item& item : m_items) item.pUnknown->Release();
  }

  void Add(LPCWSTR lpszName, IUnknown* pUnknown, DWORD dwFlags = SCRIPTITEM_ISVISIBLE) {
    pUnknown->AddRef();
    m_items.push_back({lpszName, pUnknown, dwFlags});
  }

  std::wstring lastError;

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
    for (Item& item : m_items) {
      if (item.name != name) continue;
      if ((mask & SCRIPTINFO_IUNKNOWN) && ppunk) {
        *ppunk = item.pUnknown;
        item.pUnknown->AddRef();
      }
      return S_OK;
    }
    return TYPE_E_ELEMENTNOTFOUND;
  }
  STDMETHODIMP GetDocVersionString(BSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP OnScriptTerminate(const VARIANT*, const EXCEPINFO*) override { return S_OK; }
  STDMETHODIMP OnStateChange(SCRIPTSTATE) override { return S_OK; }
  STDMETHODIMP OnScriptError(IActiveScriptError* pError) override {
    EXCEPINFO info = {};
    if (pError && SUCCEEDED(pError->GetExceptionInfo(&info))) {
      if (info.pfnDeferredFillIn) info.pfnDeferredFillIn(&info);
      lastError = info.bstrDescription ? info.bstrDescription : L"(no description)";
      FreeExcepInfo(info);
    }
    return S_OK;
  }
  STDMETHODIMP OnEnterScript() override { return S_OK; }
  STDMETHODIMP OnLeaveScript() override { return S_OK; }

  struct Item {
    std::wstring name;
    IUnknown* pUnknown;
    DWORD dwFlags;
  };
  const std::vector<Item>& Items() const { return m_items; }

 private:
  std::vector<Item> m_items;
};

// The engine with the site's items added and started; Close ends it (the
// destructor closes it too).
class ScriptEngine {
 public:
  ScriptEngine() = default;
  ScriptEngine(const ScriptEngine&) = delete;
  ScriptEngine& operator=(const ScriptEngine&) = delete;
  ~ScriptEngine() { Close(); }

  bool Start(ScriptSite* pSite, const CLSID& clsidEngine = kClsidJScript) {
    if (FAILED(::CoCreateInstance(clsidEngine, nullptr, CLSCTX_INPROC_SERVER, kIidActiveScript,
                                  reinterpret_cast<void**>(&m_pScript))))
      return false;
    if (FAILED(m_pScript->QueryInterface(kIidActiveScriptParse64, reinterpret_cast<void**>(&m_pParse))) ||
        FAILED(m_pScript->SetScriptSite(pSite)) || FAILED(m_pParse->InitNew()))
      return false;
    for (const ScriptSite::Item& item : pSite->Items())
      if (FAILED(m_pScript->AddNamedItem(item.name.c_str(), item.dwFlags))) return false;
    return SUCCEEDED(m_pScript->SetScriptState(SCRIPTSTATE_STARTED));
  }

  HRESULT Run(LPCWSTR lpszCode) {
    EXCEPINFO info = {};
    HRESULT hr = m_pParse->ParseScriptText(lpszCode, nullptr, nullptr, nullptr, 0, 0, 0, nullptr, &info);
    FreeExcepInfo(info);
    return hr;
  }

  // The expression's value as text ("True"/"False" for booleans), or
  // "<failed>" when it raised.
  std::wstring Eval(LPCWSTR lpszExpression) {
    VARIANT result;
    ::VariantInit(&result);
    EXCEPINFO info = {};
    HRESULT hr = m_pParse->ParseScriptText(lpszExpression, nullptr, nullptr, nullptr, 0, 0, SCRIPTTEXT_ISEXPRESSION,
                                           &result, &info);
    FreeExcepInfo(info);
    if (FAILED(hr)) return L"<failed>";
    VARIANT text;
    ::VariantInit(&text);
    std::wstring s = L"<not text>";
    if (SUCCEEDED(::VariantChangeType(&text, &result, VARIANT_ALPHABOOL, VT_BSTR)))
      s = text.bstrVal ? text.bstrVal : L"";
    ::VariantClear(&text);
    ::VariantClear(&result);
    return s;
  }

  void Close() {
    if (m_pScript) m_pScript->Close();
    if (m_pParse) m_pParse->Release();
    if (m_pScript) m_pScript->Release();
    m_pParse = nullptr;
    m_pScript = nullptr;
  }

 private:
  IActiveScript* m_pScript = nullptr;
  IActiveScriptParse64* m_pParse = nullptr;
};

}  // namespace markup_test
