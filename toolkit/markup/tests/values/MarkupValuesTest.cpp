// The boxed values, the double list and the typed collection: equality,
// automation, content and the collection's item rules.
#include <gtest/gtest.h>

#include <olectl.h>

#include <functional>
#include <vector>

#include "toolkit/markup/tests/testkit/MarkupValuesFixture.h"
#include "toolkit/markup/tests/testkit/MarkupRefs.h"

using namespace markup_values_test;

// A collection of ints that records what it is told.
class CTestIntCollection : public CKTPMarkupCollection {
  DECLARE_MARKUPCLASS(CTestIntCollection)
 public:
  // The element type is read when the collection is constructed, so the tests that use this class
  // call RegisterTestClasses first.
  CTestIntCollection() { SetElementType(CKTPMarkupInt::GetClassType()); }
  // Insert passes the index after clamping, so m_added records where an item landed, not what the
  // caller asked for.
  void OnItemAdded(CKTPMarkupObject*, int nIndex) override { m_added.push_back(nIndex); }
  void OnChanged() override { ++m_nChanged; }
  std::vector<int> m_added;
  int m_nChanged = 0;
};
IMPLEMENT_MARKUPCLASS(nullptr, CTestIntCollection, CKTPMarkupCollection)
void CTestIntCollection::RegisterProperties() {}

namespace {

// One that holds items belonging to other trees: it leaves their parents.
class CTestBorrowingCollection : public CKTPMarkupCollection {
 public:
  // With parenting off, Insert, RemoveAt and ReleaseItems skip SetLogicalParent but still manage
  // the references. CKTPMarkupObject as element type lets items of derived types in.
  CTestBorrowingCollection() {
    SetElementType(CKTPMarkupObject::GetClassType());
    SetParentsItems(FALSE);
  }
};

void RegisterTestClasses() {
  PropertyWithFlags(0);
  CTestIntCollection::RegisterMarkupClass();
}

// The cast is unchecked and relies on the collection accepting CKTPMarkupInt items only, so pass
// no collection with another element type.
std::vector<int> ValuesOf(const CKTPMarkupCollection& collection) {
  std::vector<int> values;
  for (int i = 0; i < collection.GetCount(); ++i)
    values.push_back(static_cast<CKTPMarkupInt*>(collection.GetItem(i))->GetValue());
  return values;
}

// Calls a dispatch member the way a script host would. Callers list args in natural order and this
// turns them round. The VARIANTs are not cleared here, which is enough for the numbers from I4 and
// R8 but would leak a BSTR or an object.
HRESULT Invoke(IDispatch* pDispatch, DISPID dispid, WORD wFlags, std::vector<VARIANT> args, VARIANT* pResult,
               EXCEPINFO* pInfo) {
  // Arguments go last to first.
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  DISPPARAMS params = {reversed.empty() ? nullptr : reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  DISPID putId = DISPID_PROPERTYPUT;
  // Automation requires the new value of a property put to be a named argument with the id
  // DISPID_PROPERTYPUT. putId is declared outside this block because params still points to it
  // during the call.
  if (wFlags & DISPATCH_PROPERTYPUT) {
    params.rgdispidNamedArgs = &putId;
    params.cNamedArgs = 1;
  }
  UINT nArgErr = 0;
  return pDispatch->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, wFlags, &params, pResult, pInfo, &nArgErr);
}

VARIANT I4(LONG n) {
  VARIANT v;
  ::VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = n;
  return v;
}

VARIANT R8(double d) {
  VARIANT v;
  ::VariantInit(&v);
  v.vt = VT_R8;
  v.dblVal = d;
  return v;
}

// The strings in a filled EXCEPINFO belong to the caller. Resetting the struct afterwards keeps a
// second call from freeing them again, and SysFreeString accepts NULL, so an info that was never
// filled is fine too.
void ClearExcepInfo(EXCEPINFO& info) {
  ::SysFreeString(info.bstrSource);
  ::SysFreeString(info.bstrDescription);
  ::SysFreeString(info.bstrHelpFile);
  info = EXCEPINFO{};
}

}  // namespace

// Each row is compared in both directions and against NULL, so an IsEqual that accepts a foreign
// type on one side only would fail the reversed check.
TEST(MarkupValues, EqualityFollowsTypeAndValue) {
  RegisterTestClasses();
  using Make = std::function<CKTPMarkupObject*()>;
  struct Row {
    const char* lpszWhat;
    Make a;
    Make b;  // NULL function: the same object as a
    bool bEqual;
  };
  // Some rows turn on detail: CreateValue(7) equals TRUE because the bool is normalised, 0.1 + 0.2
  // is not 0.3 because doubles are compared exactly, and a colour made from RGB alone equals one
  // with alpha 0xFF. Colour keys and double lists with the same content are unequal.
  const Row rows[] = {
      {"bools alike", [] { return KTPMarkupCreateTrueValue(); }, [] { return CKTPMarkupBool::CreateValue(7); }, true},
      {"bools differ", [] { return KTPMarkupCreateTrueValue(); }, [] { return KTPMarkupCreateFalseValue(); }, false},
      {"bool and int", [] { return KTPMarkupCreateTrueValue(); }, [] { return new CKTPMarkupInt(1); }, false},
      {"ints alike", [] { return new CKTPMarkupInt(5); }, [] { return new CKTPMarkupInt(5); }, true},
      {"ints differ", [] { return new CKTPMarkupInt(5); }, [] { return new CKTPMarkupInt(-5); }, false},
      {"int and enum", [] { return new CKTPMarkupInt(2); }, [] { return CKTPMarkupEnum::CreateValue(2); }, false},
      {"enums alike", [] { return CKTPMarkupEnum::CreateValue(2); }, [] { return new CKTPMarkupEnum(2); }, true},
      {"doubles alike", [] { return new CKTPMarkupDouble(0.5); }, [] { return new CKTPMarkupDouble(0.5); }, true},
      {"doubles nearly alike", [] { return new CKTPMarkupDouble(0.1 + 0.2); }, [] { return new CKTPMarkupDouble(0.3); },
       false},
      {"double and int", [] { return new CKTPMarkupDouble(1); }, [] { return new CKTPMarkupInt(1); }, false},
      {"colours alike", [] { return new CKTPMarkupColor(0xFF, RGB(1, 2, 3)); },
       [] { return new CKTPMarkupColor(RGB(1, 2, 3)); }, true},
      {"colours differ in alpha", [] { return new CKTPMarkupColor(0x80, RGB(1, 2, 3)); },
       [] { return new CKTPMarkupColor(RGB(1, 2, 3)); }, false},
      {"colour keys alike", [] { return new CKTPMarkupColorKey(5); }, [] { return new CKTPMarkupColorKey(5); }, false},
      {"a colour key itself", [] { return new CKTPMarkupColorKey(5); }, nullptr, true},
      {"double lists", [] { return new CKTPMarkupDoubleCollection(); },
       [] { return new CKTPMarkupDoubleCollection(); }, false},
      {"strings alike", [] { return Text(L"abc"); }, [] { return Text(L"abc"); }, true},
      {"strings differ in case", [] { return Text(L"abc"); }, [] { return Text(L"ABC"); }, false},
  };
  for (const Row& row : rows) {
    CKTPMarkupAutoPtr<CKTPMarkupObject> pA(row.a());
    CKTPMarkupAutoPtr<CKTPMarkupObject> pB(row.b ? row.b() : nullptr);
    // For a row without b, pOther borrows pA's object, which tests identity without a second
    // reference to release.
    CKTPMarkupObject* pOther = row.b ? pB.Get() : pA.Get();
    EXPECT_EQ(pA->IsEqual(pOther) != FALSE, row.bEqual) << row.lpszWhat;
    EXPECT_EQ(pOther->IsEqual(pA) != FALSE, row.bEqual) << row.lpszWhat << " (reversed)";
    EXPECT_FALSE(pA->IsEqual(nullptr)) << row.lpszWhat;
  }
  CKTPMarkupAutoPtr<CKTPMarkupBool> pTrue(KTPMarkupCreateTrueValue());
  CKTPMarkupAutoPtr<CKTPMarkupBool> pFalse(KTPMarkupCreateFalseValue());
  EXPECT_EQ(pTrue->GetHashCode(), 1);
  EXPECT_EQ(pFalse->GetHashCode(), 0);
}

TEST(MarkupValues, StringsCompareWithOrWithoutCase) {
  struct Row {
    LPCWSTR a;
    LPCWSTR b;
    BOOL bCaseSensitive;
    BOOL bSame;
  };
  // The abcd row shows that ignoring case does not relax the length: a common prefix is not
  // enough.
  const Row rows[] = {
      {L"abc", L"abc", TRUE, TRUE},  {L"abc", L"ABC", TRUE, FALSE}, {L"abc", L"ABC", FALSE, TRUE},
      {L"abc", L"abd", FALSE, FALSE}, {L"abc", L"abcd", FALSE, FALSE}, {L"", L"", TRUE, TRUE},
  };
  for (const Row& row : rows) {
    CKTPMarkupAutoPtr<CKTPMarkupString> pA(Text(row.a));
    CKTPMarkupAutoPtr<CKTPMarkupString> pB(Text(row.b));
    EXPECT_EQ(pA->Compare(pB, row.bCaseSensitive), row.bSame) << row.a << " " << row.b;
  }
}

TEST(MarkupValues, ColorTakesColourTextAsContent) {
  RegisterTestClasses();
  TestBuilder builder;
  // The object is made through its tag, as a builder would, so this also checks that Color is a
  // registered name and that a fresh colour has its default value.
  CKTPMarkupAutoPtr<CKTPMarkupColor> pColor(static_cast<CKTPMarkupColor*>(
      builder.Context()->CreateMarkupObject(CKTPMarkupType::LookupTag(L"Color"))));
  ASSERT_NE(pColor.Get(), nullptr);
  EXPECT_EQ(pColor->GetValue(), 0xFF000000u);  // opaque black

  CKTPMarkupAutoPtr<CKTPMarkupString> pText(Text(L"#80FF0000"));
  EXPECT_EQ(LoadErrorOf([&] { pColor->SetContentObject(builder.Get(), pText); }), L"");
  // The text is in the order alpha, red, green, blue, while the value keeps alpha in the top byte
  // above a COLORREF, whose red is lowest. So #80FF0000 becomes 0x800000FF.
  EXPECT_EQ(pColor->GetValue(), 0x800000FFu);
  EXPECT_EQ(pColor->GetAlpha(), 0x80);
  EXPECT_EQ(pColor->GetRGB(), RGB(0xFF, 0, 0));

  CKTPMarkupAutoPtr<CKTPMarkupString> pBad(Text(L"Grey"));
  // Text that does not parse gets a conversion error naming the string, while a non-string or NULL
  // gets the general content error.
  EXPECT_EQ(LoadErrorOf([&] { pColor->SetContentObject(builder.Get(), pBad); }),
            L"Cannot convert the string 'Grey' into a 'CKTPMarkupColor' object");
  CKTPMarkupAutoPtr<CKTPMarkupInt> pNumber(new CKTPMarkupInt(1));
  EXPECT_EQ(LoadErrorOf([&] { pColor->SetContentObject(builder.Get(), pNumber); }),
            L"Cannot add content to an object of type 'CKTPMarkupColor'");
  EXPECT_EQ(LoadErrorOf([&] { pColor->SetContentObject(builder.Get(), nullptr); }),
            L"Cannot add content to an object of type 'CKTPMarkupColor'");
  // The three refused contents left the earlier colour in place.
  EXPECT_EQ(pColor->GetValue(), 0x800000FFu);
}

TEST(MarkupValues, IntValueIsReachedByScripts) {
  RegisterTestClasses();
  CKTPMarkupAutoPtr<CKTPMarkupInt> pInt(new CKTPMarkupInt(41));
  // TRUE asks for a reference of our own, given back by the Release at the end of the test.
  IDispatch* pDispatch = pInt->GetIDispatch(TRUE);
  ASSERT_NE(pDispatch, nullptr);
  VARIANT result;
  ::VariantInit(&result);
  EXCEPINFO info = {};
  ASSERT_EQ(Invoke(pDispatch, DISPID_VALUE, DISPATCH_PROPERTYGET, {}, &result, &info), S_OK);
  EXPECT_EQ(result.vt, VT_I4);
  EXPECT_EQ(result.lVal, 41);
  ASSERT_EQ(Invoke(pDispatch, DISPID_VALUE, DISPATCH_PROPERTYPUT, {I4(42)}, nullptr, &info), S_OK);
  EXPECT_EQ(pInt->GetValue(), 42);
  // GetIDsOfNames takes a non-const string pointer, hence the cast on the literal. The id found is
  // 0, the same as DISPID_VALUE used above.
  LPOLESTR name = const_cast<LPOLESTR>(L"__value__");
  DISPID dispid = -1;
  EXPECT_EQ(pDispatch->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &dispid), S_OK);
  EXPECT_EQ(dispid, 0);

  // A shared value (a property's default) refuses the write and keeps its value.
  pInt->Freeze();
  // The refusal arrives as DISP_E_EXCEPTION with the real code in info.scode, so both have to be
  // checked.
  EXPECT_EQ(Invoke(pDispatch, DISPID_VALUE, DISPATCH_PROPERTYPUT, {I4(7)}, nullptr, &info), DISP_E_EXCEPTION);
  EXPECT_EQ(info.scode, CTL_E_SETNOTSUPPORTED);
  ClearExcepInfo(info);
  EXPECT_EQ(pInt->GetValue(), 42);
  pDispatch->Release();
}

TEST(MarkupValues, DoubleListIsReachedByScriptsAndBadIndexesAreAutomationErrors) {
  RegisterTestClasses();
  CKTPMarkupAutoPtr<CKTPMarkupDoubleCollection> pList(new CKTPMarkupDoubleCollection());
  IDispatch* pDispatch = pList->GetIDispatch(TRUE);
  ASSERT_NE(pDispatch, nullptr);
  VARIANT result;
  ::VariantInit(&result);
  EXCEPINFO info = {};

  struct Name {
    LPCWSTR lpszName;
    DISPID dispid;
  };
  // Scripts may bind by id as well as by name, so the numbers are part of the interface. Item has
  // id 0, which makes it the default member.
  for (const Name& n : {Name{L"Count", 1}, Name{L"Item", 0}, Name{L"Add", 2}, Name{L"Clear", 4},
                        Name{L"RemoveAt", 5}}) {
    LPOLESTR name = const_cast<LPOLESTR>(n.lpszName);
    DISPID dispid = -1;
    EXPECT_EQ(pDispatch->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &dispid), S_OK) << n.lpszName;
    EXPECT_EQ(dispid, n.dispid) << n.lpszName;
  }

  ASSERT_EQ(Invoke(pDispatch, 2, DISPATCH_METHOD, {R8(1.5)}, nullptr, &info), S_OK);
  ASSERT_EQ(Invoke(pDispatch, 2, DISPATCH_METHOD, {R8(2.25)}, nullptr, &info), S_OK);
  ASSERT_EQ(Invoke(pDispatch, 1, DISPATCH_PROPERTYGET, {}, &result, &info), S_OK);
  EXPECT_EQ(result.lVal, 2);
  // Both flags are passed because a caller using list(1) syntax cannot tell a method from a
  // property with a parameter.
  ASSERT_EQ(Invoke(pDispatch, 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET, {I4(1)}, &result, &info), S_OK);
  EXPECT_EQ(result.vt, VT_R8);
  EXPECT_EQ(result.dblVal, 2.25);
  // Count cannot be written.
  EXPECT_EQ(Invoke(pDispatch, 1, DISPATCH_PROPERTYPUT, {I4(9)}, nullptr, &info), DISP_E_EXCEPTION);
  ClearExcepInfo(info);

  // A bad index reaches the caller as an automation error and changes nothing.
  struct Bad {
    DISPID dispid;
    LONG nIndex;
  };
  // The list holds two values, so index 2 is the first one past the end. Here RemoveAt treats it
  // as an error, unlike CKTPMarkupCollection::RemoveAt, which ignores an index at or beyond the
  // count.
  for (const Bad& bad : {Bad{0, 2}, Bad{0, -1}, Bad{5, 2}, Bad{5, -1}, Bad{5, 0x7FFFFFFF}}) {
    ::VariantInit(&result);
    EXPECT_EQ(Invoke(pDispatch, bad.dispid, DISPATCH_METHOD, {I4(bad.nIndex)}, &result, &info), DISP_E_EXCEPTION)
        << bad.dispid << " " << bad.nIndex;
    EXPECT_EQ(info.scode, E_INVALIDARG);
    EXPECT_NE(info.bstrDescription, nullptr);
    // The same info is reused by the next pass, so its strings are freed here.
    ClearExcepInfo(info);
  }
  EXPECT_EQ(pList->GetCount(), 2);

  ASSERT_EQ(Invoke(pDispatch, 5, DISPATCH_METHOD, {I4(0)}, nullptr, &info), S_OK);
  EXPECT_EQ(pList->GetCount(), 1);
  // After index 0 is removed, the former second value has moved down. 2.25 is exact in binary
  // floating point, so it compares equal after being narrowed to float.
  EXPECT_EQ(pList->GetAt(0), 2.25f);
  ASSERT_EQ(Invoke(pDispatch, 4, DISPATCH_METHOD, {}, nullptr, &info), S_OK);
  EXPECT_EQ(pList->GetCount(), 0);
  // MFC throws exceptions by pointer, so the expected type is the pointer and not the class.
  EXPECT_THROW(pList->GetAt(0), CInvalidArgException*) ;
  pDispatch->Release();
}

TEST(MarkupValues, DoubleListReadsItsText) {
  RegisterTestClasses();
  TestBuilder builder(144);
  // The list serves as its own converter: ConvertFrom is const and returns a separate object, held
  // by pResult, so pConverter can be reused for every row.
  CKTPMarkupAutoPtr<CKTPMarkupDoubleCollection> pConverter(new CKTPMarkupDoubleCollection());
  pConverter->SetAssociatedProperty(PropertyWithFlags(0x40));
  struct Row {
    LPCWSTR lpszText;
    std::vector<float> values;
  };
  // Spaces, a comma, or a comma with spaces around it each separate two numbers, exponents are
  // read (2e1 is 20), and empty text gives an empty list instead of NULL.
  const Row rows[] = {
      {L"1 2,3 , 4", {1, 2, 3, 4}}, {L" -1.5,2e1 ", {-1.5f, 20}}, {L"0.125", {0.125f}}, {L"", {}},
  };
  for (const Row& row : rows) {
    CKTPMarkupAutoPtr<CKTPMarkupString> pText(Text(row.lpszText));
    CKTPMarkupAutoPtr<CKTPMarkupObject> pResult(pConverter->ConvertFrom(builder.Get(), pText));
    ASSERT_NE(pResult.Get(), nullptr) << row.lpszText;
    auto* pList = static_cast<CKTPMarkupDoubleCollection*>(pResult.Get());
    // No DPI scaling, whatever the property.
    EXPECT_EQ(std::vector<float>(pList->GetData(), pList->GetData() + pList->GetCount()), row.values)
        << row.lpszText;
  }
}

TEST(MarkupCollection, TakesOnlyItsElementTypeWhereverTheIndexPoints) {
  RegisterTestClasses();
  CKTPMarkupAutoPtr<CTestIntCollection> pCollection(new CTestIntCollection());
  struct Step {
    int nIndex;
    int nValue;
    std::vector<int> expected;
    int nAddedAt;
  };
  // Index -5 with one item present and 1000 with two are both clamped to the count, so the items
  // land at 1 and 2. The last step uses 5, equal to the count, which is a plain append.
  const Step steps[] = {
      {0, 1, {1}, 0},         {-5, 2, {1, 2}, 1},       {1000, 3, {1, 2, 3}, 2},
      {0, 0, {0, 1, 2, 3}, 0}, {2, 9, {0, 1, 9, 2, 3}, 2}, {5, 4, {0, 1, 9, 2, 3, 4}, 5},
  };
  for (const Step& step : steps) {
    auto* pItem = new CKTPMarkupInt(step.nValue);
    EXPECT_TRUE(pCollection->Insert(step.nIndex, pItem));
    EXPECT_EQ(ValuesOf(*pCollection), step.expected) << step.nIndex;
    EXPECT_EQ(pCollection->m_added.back(), step.nAddedAt) << step.nIndex;
    EXPECT_EQ(pItem->GetParent(), pCollection.Get());
    // A count of 1 shows that Insert takes over the creation reference without adding one, so the
    // test must not release pItem.
    EXPECT_EQ(RefsOf(pItem), 1u);
  }
  // One OnChanged for each of the six inserts.
  EXPECT_EQ(pCollection->m_nChanged, 6);

  // Wrong type and NULL: unchanged, nothing told, the caller keeps its reference.
  CKTPMarkupAutoPtr<CKTPMarkupDouble> pWrong(new CKTPMarkupDouble(1));
  // A refused item stays the caller's, and pWrong still releases it at the end. Had Add taken the
  // reference despite failing, it would be released twice.
  EXPECT_FALSE(pCollection->Add(pWrong));
  EXPECT_FALSE(pCollection->Insert(0, pWrong));
  EXPECT_FALSE(pCollection->Add(nullptr));
  EXPECT_EQ(RefsOf(pWrong), 1u);
  EXPECT_EQ(pWrong->GetParent(), nullptr);
  EXPECT_EQ(pCollection->GetCount(), 6);
  EXPECT_EQ(pCollection->m_nChanged, 6);

  // A collection without element type takes nothing.
  CKTPMarkupAutoPtr<CKTPMarkupCollection> pUntyped(new CKTPMarkupCollection());
  CKTPMarkupAutoPtr<CKTPMarkupInt> pInt(new CKTPMarkupInt(1));
  EXPECT_FALSE(pUntyped->Add(pInt));
  EXPECT_EQ(pUntyped->GetCount(), 0);
  EXPECT_FALSE(pUntyped->HasContentObject());
}

TEST(MarkupCollection, RemovesAndReleasesItsItems) {
  RegisterTestClasses();
  CKTPMarkupAutoPtr<CTestIntCollection> pCollection(new CTestIntCollection());
  std::vector<CKTPMarkupInt*> items;
  for (int i = 0; i < 4; ++i) {
    items.push_back(new CKTPMarkupInt(i));
    // Without this extra reference the item would be destroyed on removal, and the parent and
    // count checks below would read freed memory.
    items.back()->AddRef();  // ours, to watch them
    pCollection->Add(items.back());
  }
  // Taken as a baseline so that the checks below count only the notifications from removals.
  const int nChanged = pCollection->m_nChanged;

  pCollection->RemoveAt(1);
  EXPECT_EQ(ValuesOf(*pCollection), (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(items[1]->GetParent(), nullptr);
  EXPECT_EQ(RefsOf(items[1]), 1u);
  EXPECT_EQ(pCollection->m_nChanged, nChanged + 1);

  pCollection->RemoveAt(3);  // at the count: nothing
  pCollection->RemoveAt(1000);
  EXPECT_EQ(pCollection->GetCount(), 3);
  EXPECT_EQ(pCollection->m_nChanged, nChanged + 1);
  // Only a negative index throws, and it does so before anything is changed.
  EXPECT_THROW(pCollection->RemoveAt(-1), CInvalidArgException*);
  EXPECT_EQ(pCollection->GetCount(), 3);

  // GetItem answers a bad index with NULL, whereas GetLogicalChild throws for the same values.
  EXPECT_EQ(pCollection->GetItem(-1), nullptr);
  EXPECT_EQ(pCollection->GetItem(3), nullptr);
  EXPECT_EQ(pCollection->GetLogicalChildrenCount(), 3);
  // Items 0, 2 and 3 remain, so position 2 now holds items[3].
  EXPECT_EQ(pCollection->GetLogicalChild(2), items[3]);
  EXPECT_THROW(pCollection->GetLogicalChild(3), CInvalidArgException*);
  EXPECT_THROW(pCollection->GetLogicalChild(-1), CInvalidArgException*);
  EXPECT_TRUE(pCollection->HasContentObject());

  pCollection->RemoveAll();
  EXPECT_EQ(pCollection->GetCount(), 0);
  // RemoveAll notifies once for the whole list, not once per item: one from RemoveAt and one from
  // here make 2.
  EXPECT_EQ(pCollection->m_nChanged, nChanged + 2);
  EXPECT_FALSE(pCollection->HasContentObject());
  for (CKTPMarkupInt* pItem : items) {
    EXPECT_EQ(pItem->GetParent(), nullptr);
    EXPECT_EQ(RefsOf(pItem), 1u);
  }

  // Going away releases the items (and clears their parent).
  pCollection->Add(items[0]);
  // Add took over the reference the test held on items[0], so a new one is needed before the
  // collection goes away. The count is then 2, and Reset brings it back to 1.
  items[0]->AddRef();
  pCollection.Reset();
  EXPECT_EQ(items[0]->GetParent(), nullptr);
  EXPECT_EQ(RefsOf(items[0]), 1u);
  // The test's references are the last ones, so each Release must return 0; anything else means a
  // leaked reference.
  for (CKTPMarkupInt* pItem : items) EXPECT_EQ(pItem->Release(), 0u);
}

TEST(MarkupCollection, ContentOfTheElementTypeIsAddedAndOtherContentIsALoadError) {
  RegisterTestClasses();
  TestBuilder builder;
  CKTPMarkupAutoPtr<CTestIntCollection> pCollection(new CTestIntCollection());
  CKTPMarkupAutoPtr<CKTPMarkupInt> pInt(new CKTPMarkupInt(3));
  EXPECT_EQ(LoadErrorOf([&] { pCollection->SetContentObject(builder.Get(), pInt); }), L"");
  EXPECT_EQ(pCollection->GetItem(0), pInt.Get());
  // SetContentObject adds a reference for the collection, so unlike with Add the caller keeps its
  // own.
  EXPECT_EQ(RefsOf(pInt), 2u);  // ours and the collection's

  CKTPMarkupAutoPtr<CKTPMarkupDouble> pDouble(new CKTPMarkupDouble(3));
  EXPECT_EQ(LoadErrorOf([&] { pCollection->SetContentObject(builder.Get(), pDouble); }),
            L"'CKTPMarkupDouble' object cannot be added to 'CTestIntCollection'. Object cannot be converted to type "
            L"'CKTPMarkupInt'");
  // The text 3 is not converted to an int: content must already be of the element type.
  CKTPMarkupAutoPtr<CKTPMarkupString> pText(Text(L"3"));
  EXPECT_EQ(LoadErrorOf([&] { pCollection->SetContentObject(builder.Get(), pText); }),
            L"'CKTPMarkupString' object cannot be added to 'CTestIntCollection'. Object cannot be converted to type "
            L"'CKTPMarkupInt'");
  EXPECT_EQ(pCollection->GetCount(), 1);
  EXPECT_EQ(RefsOf(pDouble), 1u);
  EXPECT_EQ(RefsOf(pText), 1u);
}

TEST(MarkupCollection, ACollectionThatDoesNotParentItsItemsLeavesTheirParents) {
  RegisterTestClasses();
  CKTPMarkupAutoPtr<CKTPMarkupInt> pOwner(new CKTPMarkupInt(0));
  CKTPMarkupAutoPtr<CKTPMarkupInt> pItem(new CKTPMarkupInt(1));
  pItem->SetLogicalParent(pOwner);
  {
    CKTPMarkupAutoPtr<CTestBorrowingCollection> pCollection(new CTestBorrowingCollection());
    // Add consumes a reference, so one is added before each call to leave pItem's own untouched.
    // The same item may be in the collection twice.
    pItem->AddRef();
    EXPECT_TRUE(pCollection->Add(pItem));
    EXPECT_EQ(pItem->GetParent(), pOwner.Get());
    pItem->AddRef();
    EXPECT_TRUE(pCollection->Add(pItem));
    // This drops one of the two entries. The other is released when the collection is destroyed at
    // the end of the block, so the count goes 3, 2, 1.
    pCollection->RemoveAt(0);
    EXPECT_EQ(pItem->GetParent(), pOwner.Get());
  }
  // Checked again after the block because the destructor also walks the items and must leave the
  // parent alone.
  EXPECT_EQ(pItem->GetParent(), pOwner.Get());
  EXPECT_EQ(RefsOf(pItem), 1u);
}
