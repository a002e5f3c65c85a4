// The IDispatchEx of markup objects and of attached-property objects called
// directly, with the answers a script engine relies on; the DISPID tables;
// casts of automation arguments.
#include <gtest/gtest.h>

#include "toolkit/markup/model/KTPMarkupAttachedProperty.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/tests/model/AutomationTestClasses.h"
#include "toolkit/markup/values/KTPMarkupDoubleCollection.h"
#include "toolkit/markup/values/KTPMarkupInt.h"

namespace markup_test {
namespace {

// Owns one BSTR for the length of a call. A temporary such as Bstr(L"Row") lives until the end of
// the full expression, so the string outlasts the GetDispID call it is passed to. A null text
// gives a null BSTR, which SysFreeString accepts. Copying is deleted because two holders would
// free the same string twice.
class Bstr {
 public:
  explicit Bstr(LPCWSTR lpsz) : m_b(lpsz ? ::SysAllocString(lpsz) : nullptr) {}
  ~Bstr() { ::SysFreeString(m_b); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  operator BSTR() const { return m_b; }

 private:
  BSTR m_b;
};

// GetInterface adds no reference, so the result is borrowed: callers must not release it, and it
// is good only while pTarget lives.
IDispatchEx* DispatchExOf(CCmdTarget* pTarget) {
  return static_cast<IDispatchEx*>(pTarget->GetInterface(&IID_IDispatchEx));
}

// Arguments for InvokeEx: none, one positional, or one value to put.
struct Args {
  // kOne passes the number as a plain positional argument; kPut passes the same number marked as
  // the value of a property put.
  enum Kind { kNone, kOne, kPut } kind;
  VARIANT value;
  DISPID nPut = DISPID_PROPERTYPUT;
  // Points into this same object (value and nPut), so an Args must stay where it was built until
  // the call returns; a copy would still point at the original.
  DISPPARAMS params = {};
  explicit Args(Kind k, int n = 0) : kind(k) {
    ::VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = n;
    if (kind != kNone) {
      params.rgvarg = &value;
      params.cArgs = 1;
    }
    // Automation expects the new value of a put as an argument named DISPID_PROPERTYPUT. Without
    // that name the write is refused, which the "write without the put argument" case checks
    // through kOne.
    if (kind == kPut) {
      params.rgdispidNamedArgs = &nPut;
      params.cNamedArgs = 1;
    }
  }
};

class AutomationDispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestClasses();
    m_pContext = new CKTPMarkupContext();
    // The record is static and outlives a test, so it is emptied here; otherwise the counts would
    // include changes made by earlier tests.
    CTestGrid::s_rowChanges = {};
  }
  void TearDown() override { m_pContext->Release(); }

  // The attached-property object a read of the tag member gives (one
  // reference, the caller's).
  IDispatch* ReadTagMember(CKTPMarkupObject* pObject, LPCWSTR lpszTag) {
    // Goes the way a script engine does: the name is turned into a DISPID, then that DISPID is
    // read as a property. Null means that either step failed or the answer was not an object.
    IDispatchEx* pEx = DispatchExOf(pObject);
    DISPID id = DISPID_UNKNOWN;
    if (FAILED(pEx->GetDispID(Bstr(lpszTag), fdexNameCaseSensitive, &id))) return nullptr;
    VARIANT result;
    ::VariantInit(&result);
    Args none(Args::kNone);
    if (FAILED(pEx->InvokeEx(id, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none.params, &result, nullptr, nullptr)) ||
        result.vt != VT_DISPATCH)
      return nullptr;
    // The reference held by the VARIANT passes to the caller, so the VARIANT is deliberately not
    // cleared; VariantClear would release the object being returned.
    return result.pdispVal;
  }

  CKTPMarkupContext* m_pContext = nullptr;
};

TEST_F(AutomationDispatchTest, TagNamesGetStableDispIDsOnEachObject) {
  CKTPMarkupAutoPtr<CTestElement> element(CreateTestObject<CTestElement>(m_pContext));
  IDispatchEx* pEx = DispatchExOf(element);
  ASSERT_NE(pEx, nullptr);

  DISPID grid = 0, gridAgain = 0, elementTag = 0, adopt = 0, missing = 0;
  EXPECT_EQ(pEx->GetDispID(Bstr(L"TestGrid"), fdexNameCaseSensitive, &grid), S_OK);
  EXPECT_EQ(pEx->GetDispID(Bstr(L"TestGrid"), fdexNameCaseSensitive, &gridAgain), S_OK);
  EXPECT_EQ(grid, gridAgain);
  // Tag ids are numbered from 0x10000000 upward, which is how they can be told from the ids of the
  // dispatch map.
  EXPECT_GE(grid, 0x10000000);
  EXPECT_EQ(pEx->GetDispID(Bstr(L"TestElement"), 0, &elementTag), S_OK);
  EXPECT_NE(elementTag, grid);
  // A dispatch-map member keeps its own DISPID.
  LPOLESTR names[1] = {const_cast<LPOLESTR>(L"Adopt")};
  DISPID mapped = 0;
  // The expected id is taken from the plain IDispatch, so the test does not depend on the number
  // the dispatch map happens to give.
  ASSERT_EQ(element->GetIDispatch(FALSE)->GetIDsOfNames(IID_NULL, names, 1, LOCALE_SYSTEM_DEFAULT, &mapped), S_OK);
  EXPECT_EQ(pEx->GetDispID(Bstr(L"Adopt"), 0, &adopt), S_OK);
  EXPECT_EQ(adopt, mapped);

  struct Case {
    LPCWSTR name;
    bool nullOut;
    HRESULT expected;
  } cases[] = {
      {L"NoSuchName", false, DISP_E_MEMBERNOTFOUND},
      {L"testgrid", false, DISP_E_MEMBERNOTFOUND},  // tags are matched exactly
      {nullptr, false, DISP_E_MEMBERNOTFOUND},
      {L"TestGrid", true, E_POINTER},
  };
  for (const Case& c : cases) {
    // A value that is no answer, so the check below proves that a failed lookup overwrites the
    // output with DISPID_UNKNOWN and does not just leave it alone.
    missing = 1234;
    EXPECT_EQ(pEx->GetDispID(Bstr(c.name), 0, c.nullOut ? nullptr : &missing), c.expected)
        << (c.name ? c.name : L"(null)");
    if (!c.nullOut) {
      EXPECT_EQ(missing, DISPID_UNKNOWN);
    }
  }
  // Only resolved names take entries.
  EXPECT_EQ(element->GetAttachedPropertyDispCollection(FALSE)->GetCount(), 2);
}

TEST_F(AutomationDispatchTest, ReadingATagMemberGivesANewAttachedObjectEachTime) {
  CKTPMarkupAutoPtr<CTestElement> element(CreateTestObject<CTestElement>(m_pContext));
  const DWORD nRefs = RefCountOf(element);
  IDispatch* pFirst = ReadTagMember(element, L"TestGrid");
  IDispatch* pSecond = ReadTagMember(element, L"TestGrid");
  ASSERT_NE(pFirst, nullptr);
  ASSERT_NE(pSecond, nullptr);
  EXPECT_NE(pFirst, pSecond);
  auto* pAttached = DYNAMIC_DOWNCAST(CKTPMarkupObjectAttachedPropertyElementSO, CKTPCmdTarget::FromIUnknown(pFirst));
  ASSERT_NE(pAttached, nullptr);
  // The attached object links the two sides: its owner is the element that was read, its type is
  // the class the tag names.
  EXPECT_EQ(pAttached->GetOwner(), element.Get());
  EXPECT_STREQ(pAttached->GetClassName(), L"TestGrid");
  EXPECT_TRUE(CTestGrid::GetClassType()->IsSameType(pAttached->GetAttachedType()));
  EXPECT_EQ(RefCountOf(element), nRefs + 2);  // each attached object holds the element
  // A count of zero shows that the element keeps no reference to the objects it hands out; the
  // caller's was the only one.
  EXPECT_EQ(pFirst->Release(), 0u);
  EXPECT_EQ(pSecond->Release(), 0u);
  EXPECT_EQ(RefCountOf(element), nRefs);
}

TEST_F(AutomationDispatchTest, InvokeExOfATagMember) {
  CKTPMarkupAutoPtr<CTestElement> element(CreateTestObject<CTestElement>(m_pContext));
  IDispatchEx* pEx = DispatchExOf(element);
  DISPID grid = 0;
  ASSERT_EQ(pEx->GetDispID(Bstr(L"TestGrid"), 0, &grid), S_OK);

  // A tag member can only be read. Put, call and even call combined with read all answer "member
  // not found", while a read with a wrong argument list or no place for the result has a code of
  // its own. The missing result gives DISP_E_PARAMNOTFOUND here, but DISP_E_PARAMNOTOPTIONAL on a
  // member of the attached object, so the two tables must not be merged.
  struct Case {
    LPCWSTR what;
    DISPID id;
    WORD flags;
    Args::Kind args;
    bool withResult;
    HRESULT expected;
  } cases[] = {
      {L"read", grid, DISPATCH_PROPERTYGET, Args::kNone, true, S_OK},
      {L"read with an argument", grid, DISPATCH_PROPERTYGET, Args::kOne, true, DISP_E_BADPARAMCOUNT},
      {L"read without a result", grid, DISPATCH_PROPERTYGET, Args::kNone, false, DISP_E_PARAMNOTFOUND},
      {L"write", grid, DISPATCH_PROPERTYPUT, Args::kPut, true, DISP_E_MEMBERNOTFOUND},
      {L"call", grid, DISPATCH_METHOD, Args::kNone, true, DISP_E_MEMBERNOTFOUND},
      {L"call or read", grid, DISPATCH_METHOD | DISPATCH_PROPERTYGET, Args::kNone, true, DISP_E_MEMBERNOTFOUND},
      {L"an id never given", grid + 100, DISPATCH_PROPERTYGET, Args::kNone, true, DISP_E_MEMBERNOTFOUND},
      {L"the value of an object without one", DISPID_VALUE, DISPATCH_PROPERTYGET, Args::kNone, true,
       DISP_E_MEMBERNOTFOUND},
  };
  for (const Case& c : cases) {
    Args args(c.args, 1);
    VARIANT result;
    ::VariantInit(&result);
    EXPECT_EQ(pEx->InvokeEx(c.id, LOCALE_USER_DEFAULT, c.flags, &args.params, c.withResult ? &result : nullptr, nullptr,
                            nullptr),
              c.expected)
        << c.what;
    // Only a successful read fills the result with an object; VariantClear then drops the
    // reference that came with it.
    if (SUCCEEDED(c.expected)) {
      EXPECT_EQ(result.vt, VT_DISPATCH) << c.what;
    }
    ::VariantClear(&result);
  }
  // A NULL argument list is no arguments.
  VARIANT result;
  ::VariantInit(&result);
  EXPECT_EQ(pEx->InvokeEx(grid, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, nullptr, &result, nullptr, nullptr), S_OK);
  ::VariantClear(&result);
}

TEST_F(AutomationDispatchTest, AMembersOwnErrorIsNotHiddenAsAMissingMember) {
  CKTPMarkupAutoPtr<CKTPMarkupDoubleCollection> list(CreateTestObject<CKTPMarkupDoubleCollection>(m_pContext));
  IDispatchEx* pEx = DispatchExOf(list);
  // The new list is empty, so index 5 is out of range and the member itself raises the error.
  Args index(Args::kOne, 5);
  VARIANT result;
  ::VariantInit(&result);
  EXCEPINFO info = {};
  // Both flags are passed together, as for an expression that may be a call or a read. The tag
  // member refuses this pair, but the list's value member accepts it.
  EXPECT_EQ(pEx->InvokeEx(DISPID_VALUE, LOCALE_USER_DEFAULT, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &index.params,
                          &result, &info, nullptr),
            DISP_E_EXCEPTION);
  // DISP_E_EXCEPTION only says that details are in the EXCEPINFO; the member's own code is in
  // scode. The three strings belong to the caller, which is why they are freed below, null or not.
  EXPECT_EQ(info.scode, E_INVALIDARG);
  ::SysFreeString(info.bstrDescription);
  ::SysFreeString(info.bstrSource);
  ::SysFreeString(info.bstrHelpFile);
}

TEST_F(AutomationDispatchTest, AttachedObjectMembers) {
  CKTPMarkupAutoPtr<CTestElement> element(CreateTestObject<CTestElement>(m_pContext));
  IDispatch* pAttachedDispatch = ReadTagMember(element, L"TestGrid");
  ASSERT_NE(pAttachedDispatch, nullptr);
  IDispatchEx* pEx = nullptr;
  // QueryInterface adds a second reference, unlike DispatchExOf. It has to be released before the
  // last Release of pAttachedDispatch can answer 0.
  ASSERT_EQ(pAttachedDispatch->QueryInterface(IID_IDispatchEx, reinterpret_cast<void**>(&pEx)), S_OK);

  DISPID row = 0, rowAgain = 0, xRow = 0, span = 0, fails = 0, name = 0, none = 0;
  EXPECT_EQ(pEx->GetDispID(Bstr(L"Row"), 0, &row), S_OK);
  EXPECT_EQ(pEx->GetDispID(Bstr(L"Row"), 0, &rowAgain), S_OK);
  EXPECT_EQ(row, rowAgain);
  // The prefixed name resolves as well; the table below shows that reading its id gives the value
  // of Row.
  EXPECT_EQ(pEx->GetDispID(Bstr(L"x:Row"), 0, &xRow), S_OK);
  EXPECT_EQ(pEx->GetDispID(Bstr(L"Span"), 0, &span), S_OK);
  EXPECT_EQ(pEx->GetDispID(Bstr(L"Fails"), 0, &fails), S_OK);
  // The bases' properties too.
  EXPECT_EQ(pEx->GetDispID(Bstr(L"Name"), 0, &name), S_OK);
  EXPECT_EQ(pEx->GetDispID(Bstr(L"Nothing"), 0, &none), DISP_E_MEMBERNOTFOUND);
  // A null name is a bad pointer here, whereas the element's own GetDispID answers it with
  // DISP_E_MEMBERNOTFOUND.
  EXPECT_EQ(pEx->GetDispID(nullptr, 0, &none), E_POINTER);
  EXPECT_EQ(pEx->GetDispID(Bstr(L"Row"), 0, nullptr), E_POINTER);

  // Row has a default value object, so a read has something to answer with. Span is registered
  // without a default and is not set on the element, so there is no value object to read or write
  // through, and both directions give "member not found" although the name itself resolved.
  struct Case {
    LPCWSTR what;
    DISPID id;
    WORD flags;
    Args::Kind args;
    bool withResult;
    HRESULT expected;
  } cases[] = {
      {L"read", row, DISPATCH_PROPERTYGET, Args::kNone, true, S_OK},
      {L"read through x:", xRow, DISPATCH_PROPERTYGET, Args::kNone, true, S_OK},
      {L"read with an argument", row, DISPATCH_PROPERTYGET, Args::kOne, true, DISP_E_BADPARAMCOUNT},
      {L"read without a result", row, DISPATCH_PROPERTYGET, Args::kNone, false, DISP_E_PARAMNOTOPTIONAL},
      {L"call", row, DISPATCH_METHOD, Args::kNone, true, DISP_E_MEMBERNOTFOUND},
      {L"read without a value", span, DISPATCH_PROPERTYGET, Args::kNone, true, DISP_E_MEMBERNOTFOUND},
      {L"write without a value", span, DISPATCH_PROPERTYPUT, Args::kPut, true, DISP_E_MEMBERNOTFOUND},
      {L"an id never given", row + 100, DISPATCH_PROPERTYGET, Args::kNone, true, DISP_E_MEMBERNOTFOUND},
      {L"write without the put argument", row, DISPATCH_PROPERTYPUT, Args::kOne, true, DISP_E_PARAMNOTOPTIONAL},
  };
  for (const Case& c : cases) {
    Args args(c.args, 1);
    VARIANT result;
    ::VariantInit(&result);
    EXPECT_EQ(pEx->InvokeEx(c.id, LOCALE_USER_DEFAULT, c.flags, &args.params, c.withResult ? &result : nullptr, nullptr,
                            nullptr),
              c.expected)
        << c.what;
    if (SUCCEEDED(c.expected)) {
      // The read goes on to the value object's own value: the script gets the number 0 of the
      // default, not an object wrapping it.
      EXPECT_EQ(result.vt, VT_I4) << c.what;
      EXPECT_EQ(result.lVal, 0) << c.what;
    }
    ::VariantClear(&result);
  }
  // Reads and refused writes must leave no trace: no change was told, and the default that was
  // read was not stored as the element's own value.
  EXPECT_EQ(element->m_nChanges, 0);
  EXPECT_EQ(LocalValue(element, CTestGrid::s_pRowProperty), nullptr);

  // A write: stored on the element, told once.
  Args put(Args::kPut, 5);
  // A put needs no result pointer, unlike a read.
  EXPECT_EQ(pEx->InvokeEx(row, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &put.params, nullptr, nullptr, nullptr),
            S_OK);
  EXPECT_EQ(IntOf(LocalValue(element, CTestGrid::s_pRowProperty)), 5);
  EXPECT_EQ(element->m_nChanges, 1);
  EXPECT_EQ(CTestGrid::s_rowChanges.nCount, 1);

  // The change handler raises: an automation error with its text, or
  // without an EXCEPINFO its code; nothing unwinds into the caller.
  EXCEPINFO info = {};
  // Fails starts at 0, so putting 5 is a change and runs the handler that throws. The exception is
  // turned into DISP_E_EXCEPTION before it can cross the COM boundary.
  EXPECT_EQ(pEx->InvokeEx(fails, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &put.params, nullptr, &info, nullptr),
            DISP_E_EXCEPTION);
  EXPECT_STREQ(info.bstrDescription, L"the grid refused the value");
  ::SysFreeString(info.bstrDescription);
  ::SysFreeString(info.bstrSource);
  ::SysFreeString(info.bstrHelpFile);
  // A value other than the 5 tried above, so the write counts as a change, and the handler runs,
  // whether or not the 5 was stored.
  Args putOther(Args::kPut, 6);
  EXPECT_EQ(
      pEx->InvokeEx(fails, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &putOther.params, nullptr, nullptr, nullptr),
      E_FAIL);

  // The optional members are not implemented, on both kinds of object.
  for (IDispatchEx* pAny : {pEx, DispatchExOf(element)}) {
    // The outputs start with known values; the two pointers must still be null after the refused
    // calls, so there is nothing to free.
    DWORD props = 1;
    BSTR memberName = nullptr;
    DISPID next = 0;
    IUnknown* pParent = nullptr;
    EXPECT_EQ(pAny->DeleteMemberByName(Bstr(L"Row"), 0), E_NOTIMPL);
    EXPECT_EQ(pAny->DeleteMemberByDispID(row), E_NOTIMPL);
    EXPECT_EQ(pAny->GetMemberProperties(row, grfdexPropCanAll, &props), E_NOTIMPL);
    EXPECT_EQ(pAny->GetMemberName(row, &memberName), E_NOTIMPL);
    EXPECT_EQ(memberName, nullptr);
    EXPECT_EQ(pAny->GetNextDispID(fdexEnumAll, DISPID_STARTENUM, &next), E_NOTIMPL);
    EXPECT_EQ(pAny->GetNameSpaceParent(&pParent), E_NOTIMPL);
    EXPECT_EQ(pParent, nullptr);
  }
  // Gives back the QueryInterface reference first; then the next Release is the last one and must
  // return 0.
  pEx->Release();
  EXPECT_EQ(pAttachedDispatch->Release(), 0u);
}

TEST_F(AutomationDispatchTest, AttachedObjectKeepsItsElement) {
  // Held by a raw pointer, not an auto pointer, because the test gives up the creator's reference
  // itself halfway through.
  CTestElement* pElement = CreateTestObject<CTestElement>(m_pContext);
  IDispatch* pAttached = ReadTagMember(pElement, L"TestGrid");
  ASSERT_NE(pAttached, nullptr);
  EXPECT_EQ(pElement->Release(), 1u);  // the creator's reference goes; the attached object's stays
  IDispatchEx* pEx = nullptr;
  ASSERT_EQ(pAttached->QueryInterface(IID_IDispatchEx, reinterpret_cast<void**>(&pEx)), S_OK);
  DISPID row = 0;
  ASSERT_EQ(pEx->GetDispID(Bstr(L"Row"), 0, &row), S_OK);
  Args put(Args::kPut, 9);
  EXPECT_EQ(pEx->InvokeEx(row, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &put.params, nullptr, nullptr, nullptr),
            S_OK);
  // pElement is still valid only because the attached object holds the element; the write through
  // that object reached it.
  EXPECT_EQ(IntOf(pElement->GetValue(CTestGrid::s_pRowProperty)), 9);
  pEx->Release();
  // This frees the attached object and with it the last reference to the element, so pElement must
  // not be used afterwards.
  EXPECT_EQ(pAttached->Release(), 0u);
}

// Worked out, "Aa" is 65 * 33 + 97 = 2242 and "B@" is 66 * 33 + 64 = 2242. The first assertion
// guards this: if the hashes differed, the rest would pass without testing a collision.
TEST_F(AutomationDispatchTest, DispIDTableKeepsNamesWithTheSameHashApart) {
  // "Aa" and "B@" hash alike (h * 33 + c).
  ASSERT_EQ(HashKey<LPCWSTR>(L"Aa"), HashKey<LPCWSTR>(L"B@"));
  CKTPMarkupObjectAttachedPropertyDispCollection table;
  CKTPMarkupObject* pFirst = CTestGrid::GetClassType();
  CKTPMarkupObject* pSecond = CTestElement::GetClassType();
  const int a = KTPMarkupAttachedDispatchGetDispID(&table, L"Aa", pFirst);
  const int b = KTPMarkupAttachedDispatchGetDispID(&table, L"B@", pSecond);
  EXPECT_EQ(a, 0x10000000);
  EXPECT_EQ(b, 0x10000001);
  // A known name keeps its id even when asked with another target, and the entry keeps the target
  // it was made with: the lookup of a further down still finds pFirst.
  EXPECT_EQ(KTPMarkupAttachedDispatchGetDispID(&table, L"Aa", pSecond), a);
  EXPECT_EQ(KTPMarkupAttachedDispatchGetDispID(&table, L"B@", pFirst), b);
  // Names are compared with case, so "aa" is a third name and takes the next number.
  EXPECT_EQ(KTPMarkupAttachedDispatchGetDispID(&table, L"aa", pFirst), 0x10000002);
  // A null name or a null table gives -1, the value of DISPID_UNKNOWN, and adds no entry.
  EXPECT_EQ(KTPMarkupAttachedDispatchGetDispID(&table, nullptr, pFirst), -1);
  EXPECT_EQ(KTPMarkupAttachedDispatchGetDispID(nullptr, L"Aa", pFirst), -1);
  ASSERT_NE(table.Lookup(a), nullptr);
  EXPECT_STREQ(table.Lookup(a)->lpszName, L"Aa");
  EXPECT_EQ(table.Lookup(a)->pTarget, pFirst);
  ASSERT_NE(table.Lookup(b), nullptr);
  EXPECT_STREQ(table.Lookup(b)->lpszName, L"B@");
  EXPECT_EQ(table.Lookup(b)->pTarget, pSecond);
  // The first number not yet given out: three names took 0x10000000 to 0x10000002.
  EXPECT_EQ(table.Lookup(0x10000003), nullptr);
  EXPECT_EQ(table.GetCount(), 3);
}

// A command target with automation that is no markup object.
class CForeignTarget : public CCmdTarget {
 public:
  // Without this call the object would have no IDispatch to pass to the cast.
  CForeignTarget() { EnableAutomation(); }
};

// A COM object that is no command target at all.
class CForeignUnknown final : public IUnknown {
 public:
  // Answers for IUnknown alone, so a request for any other interface fails with a null output.
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    *ppv = ::IsEqualIID(riid, IID_IUnknown) ? this : nullptr;
    return *ppv ? S_OK : E_NOINTERFACE;
  }
  // The counts are fixed because the object lives on the test's stack and must not delete itself.
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
};

TEST_F(AutomationDispatchTest, DispatchCastOfForeignObjectsThrowsInvalidArgument) {
  CForeignTarget* pForeign = new CForeignTarget();
  CForeignUnknown foreignUnknown;
  CKTPMarkupAutoPtr<CTestElement> element(CreateTestObject<CTestElement>(m_pContext));
  IDispatch* pAttached = ReadTagMember(element, L"TestGrid");
  ASSERT_NE(pAttached, nullptr);
  // The third one comes from the markup code but is still refused: an attached-property object is
  // a command target, not a markup object.
  IUnknown* foreign[] = {pForeign->GetIDispatch(FALSE), &foreignUnknown, pAttached};
  for (IUnknown* pUnknown : foreign) {
    // Starts as success, so a cast that returns without throwing fails the check below.
    SCODE sc = S_OK;
    try {
      KTPMarkupDispatchCast(CKTPMarkupInt::GetClassType(), pUnknown, TRUE);
    } catch (COleException* e) {
      sc = e->m_sc;
      // MFC exceptions are caught by pointer, and the handler that does not rethrow them has to
      // free them.
      e->Delete();
    }
    EXPECT_EQ(sc, E_INVALIDARG);
  }
  pAttached->Release();
  // GetIDispatch(FALSE) took no reference, so this drops the one from new and deletes the object.
  pForeign->InternalRelease();
}

// The counterpart of the throwing cast: for a markup object of another type, a null type or a null
// pointer, the answer is null without an exception. Each interface of the object must lead back to
// the same C++ object.
TEST_F(AutomationDispatchTest, DispatchCastOfMarkupObjects) {
  CKTPMarkupAutoPtr<CKTPMarkupInt> number(CreateTestObject<CKTPMarkupInt>(m_pContext));
  const DWORD nRefs = RefCountOf(number);
  IUnknown* pDispatch = number->GetIDispatch(FALSE);
  IUnknown* pDispatchEx = DispatchExOf(number);
  IUnknown* pIdentity = number->GetControllingUnknown();

  struct Case {
    LPCWSTR what;
    const CKTPMarkupType* type;
    IUnknown* unknown;
    BOOL addRef;
    bool found;
  } cases[] = {
      {L"its type, through IDispatch", CKTPMarkupInt::GetClassType(), pDispatch, TRUE, true},
      {L"its type, through IDispatchEx", CKTPMarkupInt::GetClassType(), pDispatchEx, TRUE, true},
      {L"its type, through IUnknown", CKTPMarkupInt::GetClassType(), pIdentity, FALSE, true},
      {L"a base type", CKTPMarkupObject::GetClassType(), pDispatch, TRUE, true},
      {L"another type", CKTPMarkupDoubleCollection::GetClassType(), pDispatch, TRUE, false},
      {L"no type", nullptr, pDispatch, TRUE, false},
      {L"no object", CKTPMarkupInt::GetClassType(), nullptr, TRUE, false},
  };
  for (const Case& c : cases) {
    CKTPMarkupObject* pResult = KTPMarkupDispatchCast(c.type, c.unknown, c.addRef);
    EXPECT_EQ(pResult, c.found ? number.Get() : nullptr) << c.what;
    // A reference is added only when the cast succeeds and addRef is set. The IUnknown case finds
    // the object with FALSE and stays at nRefs; a failed cast with TRUE stays there too.
    EXPECT_EQ(RefCountOf(number), nRefs + (c.found && c.addRef ? 1 : 0)) << c.what;
    // Gives back the reference taken, so that the next case starts from nRefs again.
    if (pResult && c.addRef) pResult->Release();
  }
}

}  // namespace
}  // namespace markup_test
