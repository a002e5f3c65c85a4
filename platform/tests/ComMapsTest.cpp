// COM identity of command targets, interface maps and dispatch maps, called
// directly through the interfaces they answer.
#include <gtest/gtest.h>
#include <olectl.h>

#include <cwchar>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

// Two small interfaces of our own, so that parts of a base and a derived class
// can be told apart.
struct IFirstProbe : IUnknown {
  // Implementations in these tests write straight through pValue, so callers must pass a valid
  // pointer.
  virtual HRESULT STDMETHODCALLTYPE First(long* pValue) = 0;
};
struct ISecondProbe : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Second(long* pValue) = 0;
};
// The two ids differ only in the last digit of the first field, 10 against 11, so a lookup that
// skipped that field would confuse the base's part with the derived one's.
const IID kIidFirstProbe = {0x5b1f6c10, 0x2d3e, 0x4a7b, {0x9c, 0x11, 0x20, 0x31, 0x42, 0x53, 0x64, 0x75}};
const IID kIidSecondProbe = {0x5b1f6c11, 0x2d3e, 0x4a7b, {0x9c, 0x11, 0x20, 0x31, 0x42, 0x53, 0x64, 0x75}};

// Answers IFirstProbe through a nested part and counts, in an int the test owns, how often the
// last reference goes. That int must outlive the object, which keeps only its address. The test
// creates these objects with new and lets go of them by releasing, not with delete.
class ProbeBase : public CCmdTarget {
 public:
  explicit ProbeBase(int* pFinalReleases) : m_pFinalReleases(pFinalReleases) {}
  long m_nFirst = 11;
  // The count goes up before the base call, because the base call may destroy the object and
  // m_pFinalReleases with it.
  void OnFinalRelease() override {
    ++*m_pFinalReleases;
    CCmdTarget::OnFinalRelease();
  }

 protected:
  int* m_pFinalReleases;
  // The macro declares the nested class XFirstProbe together with its three IUnknown methods, so
  // only First is declared by hand, yet all four need a definition below.
  BEGIN_INTERFACE_PART(FirstProbe, IFirstProbe)
    STDMETHOD(First)(long* pValue) override;
  END_INTERFACE_PART(FirstProbe)
  DECLARE_INTERFACE_MAP()
};

// Naming CCmdTarget as the parent ends this class's own entries and lets a lookup that finds
// nothing here go on to what the base offers.
BEGIN_INTERFACE_MAP(ProbeBase, CCmdTarget)
  INTERFACE_PART(ProbeBase, kIidFirstProbe, FirstProbe)
END_INTERFACE_MAP()

STDMETHODIMP_(ULONG) ProbeBase::XFirstProbe::AddRef() {
  // METHOD_PROLOGUE works out pThis, the enclosing ProbeBase, from the address of the nested part.
  // The part has no count of its own: AddRef and Release act on the count of the whole object,
  // whichever interface is used.
  METHOD_PROLOGUE(ProbeBase, FirstProbe)
  return pThis->ExternalAddRef();
}
STDMETHODIMP_(ULONG) ProbeBase::XFirstProbe::Release() {
  METHOD_PROLOGUE(ProbeBase, FirstProbe)
  return pThis->ExternalRelease();
}
STDMETHODIMP ProbeBase::XFirstProbe::QueryInterface(REFIID iid, LPVOID* ppvObj) {
  // The query goes to the whole object, not to this part, so it starts at the map of the object's
  // real class. That is how a first-probe pointer on a ProbeDerived can reach IDispatch or
  // ISecondProbe.
  METHOD_PROLOGUE(ProbeBase, FirstProbe)
  return static_cast<HRESULT>(pThis->ExternalQueryInterface(&iid, ppvObj));
}
STDMETHODIMP ProbeBase::XFirstProbe::First(long* pValue) {
  METHOD_PROLOGUE_EX(ProbeBase, FirstProbe)
  *pValue = pThis->m_nFirst;
  return S_OK;
}

// Adds a second part beside the inherited one. Both parts sit in one object and share its
// reference count, and the two values 11 and 22 show which class's part answered.
class ProbeDerived : public ProbeBase {
 public:
  using ProbeBase::ProbeBase;
  long m_nSecond = 22;

 protected:
  BEGIN_INTERFACE_PART(SecondProbe, ISecondProbe)
    STDMETHOD(Second)(long* pValue) override;
  END_INTERFACE_PART(SecondProbe)
  DECLARE_INTERFACE_MAP()
};

// ProbeBase must be the parent named here. A query for kIidFirstProbe finds no entry in this map
// and succeeds only by going on to the base's map.
BEGIN_INTERFACE_MAP(ProbeDerived, ProbeBase)
  INTERFACE_PART(ProbeDerived, kIidSecondProbe, SecondProbe)
END_INTERFACE_MAP()

STDMETHODIMP_(ULONG) ProbeDerived::XSecondProbe::AddRef() {
  METHOD_PROLOGUE(ProbeDerived, SecondProbe)
  return pThis->ExternalAddRef();
}
STDMETHODIMP_(ULONG) ProbeDerived::XSecondProbe::Release() {
  METHOD_PROLOGUE(ProbeDerived, SecondProbe)
  return pThis->ExternalRelease();
}
STDMETHODIMP ProbeDerived::XSecondProbe::QueryInterface(REFIID iid, LPVOID* ppvObj) {
  // The class given to the prologue must be the one that declares the part, since the offset of
  // that member is used to get from the part back to the object.
  METHOD_PROLOGUE(ProbeDerived, SecondProbe)
  return static_cast<HRESULT>(pThis->ExternalQueryInterface(&iid, ppvObj));
}
STDMETHODIMP ProbeDerived::XSecondProbe::Second(long* pValue) {
  METHOD_PROLOGUE(ProbeDerived, SecondProbe)
  *pValue = pThis->m_nSecond;
  return S_OK;
}

template <class I>
I* query(IUnknown* p, const IID& iid) {
  void* pv = reinterpret_cast<void*>(1);
  const HRESULT hr = p->QueryInterface(iid, &pv);
  EXPECT_EQ(hr == S_OK, pv != nullptr);
  return static_cast<I*>(pv);
}

// Follows one object's reference count from creation to the end. The creator holds 1, the three
// queries bring it to 4, and the releases at the bottom take it to 1 and then 0. The steps depend
// on each other, so an added query needs its own Release or the expected counts shift.
TEST(InterfaceMapTest, DerivedMapChainsToBaseAndKeepsOneIdentity) {
  int finals = 0;
  auto* object = new ProbeDerived(&finals);
  // Needed before the IDispatch query below; the base object further down skips this call and gets
  // a null IDispatch.
  object->EnableAutomation();
  // This adds no reference, as the later count of 5 shows: creator, three interfaces and one extra
  // InternalAddRef. So identity is not released.
  IUnknown* identity = object->GetControllingUnknown();
  ASSERT_NE(identity, nullptr);

  auto* second = query<ISecondProbe>(identity, kIidSecondProbe);
  auto* first = query<IFirstProbe>(second, kIidFirstProbe);  // the base's part, reached from the derived's
  auto* dispatch = query<IDispatch>(first, IID_IDispatch);
  ASSERT_TRUE(second && first && dispatch);
  long value = 0;
  EXPECT_EQ(first->First(&value), S_OK);
  EXPECT_EQ(value, 11);
  EXPECT_EQ(second->Second(&value), S_OK);
  EXPECT_EQ(value, 22);

  // IUnknown is the same pointer whichever interface is asked.
  for (IUnknown* from :
       {static_cast<IUnknown*>(first), static_cast<IUnknown*>(second), static_cast<IUnknown*>(dispatch)}) {
    // Each round gives back the reference it took, which leaves the count at 4 for the checks
    // below.
    IUnknown* unknown = query<IUnknown>(from, IID_IUnknown);
    EXPECT_EQ(unknown, identity);
    if (unknown) unknown->Release();
  }
  // No map in the chain has an entry for IPersist. Besides the null result, query checks that the
  // failure code and the cleared pointer go together.
  EXPECT_EQ(query<IUnknown>(identity, IID_IPersist), nullptr);

  // A base object has no part of the derived class.
  int baseFinals = 0;
  auto* base = new ProbeBase(&baseFinals);
  // GetInterface hands out pointers without a reference. That is why one InternalRelease is enough
  // to bring this object to its final release, whatever was looked up before.
  EXPECT_EQ(base->GetInterface(&kIidSecondProbe), nullptr);
  EXPECT_EQ(base->GetInterface(&IID_IDispatch), nullptr);  // automation not enabled
  EXPECT_NE(base->GetInterface(&kIidFirstProbe), nullptr);
  // With automation off, the first part found in the map stands in as the object's identity.
  EXPECT_EQ(base->GetControllingUnknown(), base->GetInterface(&kIidFirstProbe)) << "identity without automation";
  base->InternalRelease();
  EXPECT_EQ(baseFinals, 1);

  // Three interfaces handed out plus the creator's reference.
  EXPECT_EQ(object->InternalAddRef(), 5u);
  // Takes back the probing reference from the line above, so 4 remain: the creator's and one each
  // for first, second and dispatch.
  EXPECT_EQ(object->InternalRelease(), 4u);
  dispatch->Release();
  first->Release();
  // Releases through three different interfaces lower the same count: 4 to 3, to 2, to 1.
  EXPECT_EQ(second->Release(), 1u);
  EXPECT_EQ(finals, 0);
  // The creator's reference is the last one. OnFinalRelease runs inside this call, and object must
  // not be used afterwards.
  EXPECT_EQ(object->InternalRelease(), 0u);
  EXPECT_EQ(finals, 1);
}

// ---- dispatch maps ---------------------------------------------------------

class Gauge : public CCmdTarget {
 public:
  // Automation is switched on in the constructor, so FineGauge gets it too and every test can ask
  // for IDispatch at once.
  Gauge() { EnableAutomation(); }
  long m_nLevel = 5;
  CString m_strName = L"gauge";
  int m_nNotified = 0;

  long GetLimit() { return m_nLimit; }
  void SetLimit(long n) { m_nLimit = n; }
  // Returns the Win32 TRUE, which is 1, while a VARIANT holds true as VARIANT_TRUE, which is -1.
  // The dispatch code has to convert between them, and asText would show an unconverted 1 as
  // "false".
  BOOL GetReady() { return TRUE; }
  // Prints each parameter as it arrived, so a wrong coercion shows up in the text. The returned
  // BSTR passes to the caller inside the result VARIANT and is freed when that is cleared. The
  // text has to fit into 128 characters with its terminator.
  BSTR Join(short n, LPCWSTR text, BOOL flag, double d) {
    wchar_t buffer[128];
    std::swprintf(buffer, 128, L"%d|%ls|%d|%g", n, text, flag, d);
    return ::SysAllocString(buffer);
  }
  // The exception must not leave Invoke. The tests expect it back as DISP_E_EXCEPTION, with
  // E_INVALIDARG in the EXCEPINFO.
  void Refuse() { AfxThrowOleException(E_INVALIDARG); }
  // A code of 0 still has to be reported as a failure: the test expects E_FAIL as scode next to
  // this description.
  void Explain() { AfxThrowOleDispatchException(0, L"cannot explain"); }
  VARIANT Echo(const VARIANT& v) {
    // VariantCopy clears its destination before it writes, so copy has to be initialised first.
    // The result owns its own data and does not depend on v.
    VARIANT copy;
    ::VariantInit(&copy);
    ::VariantCopy(&copy, const_cast<VARIANT*>(&v));
    return copy;
  }
  void OnNameChanged() { ++m_nNotified; }

 protected:
  long m_nLimit = 100;
  DECLARE_DISPATCH_MAP()
};

// Entries without an explicit id are numbered by their position, starting at 1, as the notes at
// the right show. Inserting or moving one of the first four changes the ids the tests use. The
// entries with ids 40 to 43 keep them wherever they stand. DISP_DEFVALUE makes DISPID_VALUE lead
// to Level.
BEGIN_DISPATCH_MAP(Gauge, CCmdTarget)
  DISP_PROPERTY(Gauge, "Level", m_nLevel, VT_I4)                                // 1
  DISP_PROPERTY_EX(Gauge, "Limit", GetLimit, SetLimit, VT_I4)                   // 2
  DISP_PROPERTY_EX(Gauge, "Ready", GetReady, SetNotSupported, VT_BOOL)          // 3
  DISP_FUNCTION(Gauge, "Join", Join, VT_BSTR, VTS_I2 VTS_BSTR VTS_BOOL VTS_R8)  // 4
  DISP_FUNCTION_ID(Gauge, "Refuse", 40, Refuse, VT_EMPTY, VTS_NONE)
  DISP_FUNCTION_ID(Gauge, "Explain", 41, Explain, VT_EMPTY, VTS_NONE)
  DISP_FUNCTION_ID(Gauge, "Echo", 42, Echo, VT_VARIANT, VTS_VARIANT)
  DISP_PROPERTY_NOTIFY_ID(Gauge, "Name", 43, m_strName, OnNameChanged, VT_BSTR)
  DISP_DEFVALUE(Gauge, "Level")
END_DISPATCH_MAP()

// A derived class's own entries come first; its "level" hides the base's.
class FineGauge : public Gauge {
 public:
  long GetFine() { return 99; }
  void SetFine(long) {}

 protected:
  DECLARE_DISPATCH_MAP()
};

// Position 1 here gives id 1, the same as Level in Gauge, so ids from the parent's table need a
// mark. They carry the distance to the table in the high word: Limit, second entry one table up,
// becomes MAKELONG(2, 1), or 0x00010002.
BEGIN_DISPATCH_MAP(FineGauge, Gauge)
  DISP_PROPERTY_EX(FineGauge, "level", GetFine, SetFine, VT_I4)  // 1
END_DISPATCH_MAP()

DISPID idOf(IDispatch* p, LPCWSTR name, HRESULT* pHr = nullptr) {
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  // The odd start value shows whether the call wrote the id at all. For an unknown name the test
  // expects DISPID_UNKNOWN, not 12345.
  DISPID id = 12345;
  const HRESULT hr = p->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  if (pHr) *pHr = hr;
  return id;
}

TEST(DispatchMapTest, NamesFindIdsWithoutRegardToCase) {
  Gauge gauge;
  FineGauge fine;
  struct Case {
    CCmdTarget* target;
    LPCWSTR name;
    HRESULT hr;
    DISPID id;
  } cases[] = {
      {&gauge, L"Level", S_OK, 1},
      {&gauge, L"LEVEL", S_OK, 1},
      {&gauge, L"join", S_OK, 4},
      {&gauge, L"Echo", S_OK, 42},
      {&gauge, L"Missing", DISP_E_UNKNOWNNAME, DISPID_UNKNOWN},
      {&fine, L"Level", S_OK, 1},               // the derived entry
      {&fine, L"Limit", S_OK, MAKELONG(2, 1)},  // the base's, one table up
      {&fine, L"Name", S_OK, 43},               // explicit ids stay
  };
  for (const Case& c : cases) {
    HRESULT hr = E_FAIL;
    // GetIDispatch(FALSE) takes no reference, so there is nothing to release here.
    const DISPID id = idOf(c.target->GetIDispatch(FALSE), c.name, &hr);
    EXPECT_EQ(hr, c.hr) << c.name;
    EXPECT_EQ(id, c.id) << c.name;
  }
  // Parameter names are not supported.
  LPOLESTR two[] = {const_cast<LPOLESTR>(L"Join"), const_cast<LPOLESTR>(L"n")};
  DISPID ids[2] = {};
  EXPECT_EQ(gauge.GetIDispatch(FALSE)->GetIDsOfNames(IID_NULL, two, 2, 0, ids), DISP_E_UNKNOWNNAME);
  // The call as a whole fails because of the second name, yet the member name in front is still
  // resolved to 4.
  EXPECT_EQ(ids[0], 4);
  EXPECT_EQ(ids[1], DISPID_UNKNOWN);
}

// Sets just the type and the member it selects. A plain number owns nothing, so clearing it later
// frees nothing.
VARIANT i4(long n) {
  VARIANT v;
  v.vt = VT_I4;
  v.lVal = n;
  return v;
}
VARIANT r8(double d) {
  VARIANT v;
  v.vt = VT_R8;
  v.dblVal = d;
  return v;
}
// The VARIANT owns the new string until somebody clears it; invoke does so for the arguments it is
// given.
VARIANT text(LPCWSTR s) {
  VARIANT v;
  v.vt = VT_BSTR;
  v.bstrVal = ::SysAllocString(s);
  return v;
}

// Whoever receives a Call has to clear result and free the strings in info.
struct Call {
  HRESULT hr;
  VARIANT result;
  EXCEPINFO info;
  UINT argErr;
};

// Arguments in the caller's order; a put passes its one value as DISPID_PROPERTYPUT.
Call invoke(IDispatch* p, DISPID id, WORD flags, std::vector<VARIANT> args, bool named = true) {
  // DISPPARAMS holds the last argument first. For Join with "7", 12, 1, "2.5", rgvarg[0] is "2.5".
  // The copies are shallow, so they share their strings with args.
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  DISPID put = DISPID_PROPERTYPUT;
  DISPPARAMS params = {reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  // A put names its value, while named = false leaves cNamedArgs at 0 to try out the refusal.
  if ((flags & DISPATCH_PROPERTYPUT) && named) {
    params.rgdispidNamedArgs = &put;
    params.cNamedArgs = 1;
  }
  // Zeroing the EXCEPINFO leaves its string pointers null when nothing is thrown, and
  // SysFreeString accepts null.
  Call call{};
  ::VariantInit(&call.result);
  // 99 is no valid argument index here, so an argErr of 0 proves that Invoke wrote it.
  call.argErr = 99;
  call.hr = p->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, &call.result, &call.info, &call.argErr);
  // This frees the strings shared with the caller's vector, so each set of arguments serves for
  // one call and must not be cleared again.
  for (VARIANT& v : reversed) ::VariantClear(&v);
  return call;
}

std::wstring asText(VARIANT& v) {
  // Booleans are handled apart because the plain conversion to text would give a number. Just the
  // exact value VARIANT_TRUE counts as true.
  if (v.vt == VT_BOOL) return v.boolVal == VARIANT_TRUE ? L"true" : L"false";
  VARIANT t;
  ::VariantInit(&t);
  // A type without a text form appears as its number in angle brackets, so a mismatch stays
  // readable in the test output.
  if (FAILED(::VariantChangeType(&t, &v, 0, VT_BSTR))) return L"<" + std::to_wstring(v.vt) + L">";
  // A null BSTR is a legal empty string, but std::wstring cannot be built from a null pointer.
  std::wstring s = t.bstrVal ? t.bstrVal : L"";
  ::VariantClear(&t);
  return s;
}

TEST(DispatchMapTest, InvokeCoercesArgumentsAndReportsErrors) {
  Gauge gauge;
  IDispatch* d = gauge.GetIDispatch(FALSE);
  constexpr WORD kGet = DISPATCH_PROPERTYGET;
  constexpr WORD kPut = DISPATCH_PROPERTYPUT;
  // A call may be made with both flags at once; a method must accept that combination.
  constexpr WORD kCall = DISPATCH_METHOD | DISPATCH_PROPERTYGET;
  // In the Join row, text "7" becomes the short 7, the number 12 becomes the text "12", 1 becomes
  // TRUE and prints as 1, and "2.5" becomes a double, giving 7|12|1|2.5. Failing rows expect an
  // empty result.
  struct Case {
    const char* what;
    DISPID id;
    WORD flags;
    std::vector<VARIANT> args;
    HRESULT hr;
    std::wstring result;  // as text; empty for none
  } cases[] = {
      {"get a member variable", 1, kGet, {}, S_OK, L"5"},
      {"the default value is Level", DISPID_VALUE, kGet, {}, S_OK, L"5"},
      {"get through functions", 2, kGet, {}, S_OK, L"100"},
      {"BOOL getter gives VT_BOOL", 3, kGet, {}, S_OK, L"true"},
      {"numbers and text coerced to each parameter",
       4,
       kCall,
       {text(L"7"), i4(12), i4(1), text(L"2.5")},
       S_OK,
       L"7|12|1|2.5"},
      {"a VARIANT parameter is passed as it is", 42, kCall, {r8(0.25)}, S_OK, L"0.25"},
      {"unknown id", 77, kGet, {}, DISP_E_MEMBERNOTFOUND, L""},
      {"too few arguments", 4, kCall, {i4(1)}, DISP_E_BADPARAMCOUNT, L""},
      {"arguments to a property get", 1, kGet, {i4(1)}, DISP_E_BADPARAMCOUNT, L""},
      {"text that is no number", 4, kCall, {i4(1), i4(2), i4(3), text(L"abc")}, DISP_E_TYPEMISMATCH, L""},
      {"put on a method", 4, kPut, {i4(1)}, DISP_E_MEMBERNOTFOUND, L""},
      {"read-only property", 3, kPut, {i4(0)}, DISP_E_EXCEPTION, L""},
      {"handler throws an OLE exception", 40, kCall, {}, DISP_E_EXCEPTION, L""},
  };
  for (Case& c : cases) {
    Call call = invoke(d, c.id, c.flags, c.args);
    EXPECT_EQ(call.hr, c.hr) << c.what;
    EXPECT_EQ(call.result.vt == VT_EMPTY ? std::wstring() : asText(call.result), c.result) << c.what;
    if (c.hr == DISP_E_TYPEMISMATCH) {
      EXPECT_EQ(call.argErr, 0u) << "the last argument is rgvarg[0]";
    }
    ::VariantClear(&call.result);
    ::SysFreeString(call.info.bstrDescription);
    ::SysFreeString(call.info.bstrSource);
    ::SysFreeString(call.info.bstrHelpFile);
  }
}

TEST(DispatchMapTest, PutsStoreAndErrorsReachExcepInfo) {
  Gauge gauge;
  IDispatch* d = gauge.GetIDispatch(FALSE);
  // Text is coerced to the property's VT_I4 before it is stored, so "8" arrives as 8.
  EXPECT_EQ(invoke(d, 1, DISPATCH_PROPERTYPUT, {text(L"8")}).hr, S_OK);
  EXPECT_EQ(gauge.m_nLevel, 8);
  EXPECT_EQ(invoke(d, 2, DISPATCH_PROPERTYPUT, {r8(41.0)}).hr, S_OK);
  EXPECT_EQ(gauge.GetLimit(), 41);
  EXPECT_EQ(invoke(d, 43, DISPATCH_PROPERTYPUT, {text(L"tank")}).hr, S_OK);
  EXPECT_STREQ(gauge.m_strName.GetString(), L"tank");
  // The put stores the new name and calls the notify function once.
  EXPECT_EQ(gauge.m_nNotified, 1);
  // A put must name its value DISPID_PROPERTYPUT.
  EXPECT_EQ(invoke(d, 1, DISPATCH_PROPERTYPUT, {i4(3)}, false).hr, DISP_E_PARAMNOTOPTIONAL);
  // The refused put must leave the 8 from the first put in place.
  EXPECT_EQ(gauge.m_nLevel, 8);

  struct Case {
    DISPID id;
    WORD flags;
    std::vector<VARIANT> args;
    // Invoke returns DISP_E_EXCEPTION for all of these rows, so the scode is what tells the causes
    // apart.
    SCODE scode;
    // An empty string does not mean that no text is expected: the row then requires some
    // description without fixing its wording.
    std::wstring description;
  } cases[] = {
      {3, DISPATCH_PROPERTYPUT, {i4(0)}, CTL_E_SETNOTSUPPORTED, L"The property is read-only."},
      {40, DISPATCH_METHOD, {}, E_INVALIDARG, L""},
      {41, DISPATCH_METHOD, {}, E_FAIL, L"cannot explain"},
  };
  for (Case& c : cases) {
    Call call = invoke(d, c.id, c.flags, c.args);
    EXPECT_EQ(call.hr, DISP_E_EXCEPTION);
    EXPECT_EQ(call.info.scode, c.scode) << c.id;
    if (!c.description.empty()) {
      ASSERT_NE(call.info.bstrDescription, nullptr);
      EXPECT_EQ(std::wstring(call.info.bstrDescription), c.description);
    } else {
      EXPECT_NE(call.info.bstrDescription, nullptr) << "the system's text for the code";
    }
    ::SysFreeString(call.info.bstrDescription);
  }
}

// A hand-made IDispatch: FromIDispatch must not take it for a command target.
struct ForeignDispatch : IDispatch {
  STDMETHODIMP QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // The object lives on the stack, so the counts are fixed numbers and Release destroys nothing.
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
};

TEST(DispatchMapTest, IDispatchLeadsBackToItsCommandTarget) {
  CCmdTarget plain;
  // Without EnableAutomation there is no IDispatch to hand out, even when a reference is asked
  // for.
  EXPECT_EQ(plain.GetIDispatch(TRUE), nullptr);
  FineGauge fine;
  // TRUE takes a reference, raising the count to 2. The Release at the end returns it, and the
  // remaining 1 belongs to the stack object, which must not be released to 0.
  IDispatch* d = fine.GetIDispatch(TRUE);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(CCmdTarget::FromIDispatch(d), static_cast<CCmdTarget*>(&fine));
  ForeignDispatch foreign;
  EXPECT_EQ(CCmdTarget::FromIDispatch(&foreign), nullptr);
  EXPECT_EQ(CCmdTarget::FromIDispatch(nullptr), nullptr);
  EXPECT_EQ(d->Release(), 1u);
}

}  // namespace
