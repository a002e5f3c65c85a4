// Scripts in the system's JScript engine reaching markup objects through
// their IDispatchEx: value members, list members and their errors, attached
// properties through tag members, and shared values kept intact.
#include <gtest/gtest.h>

#include "toolkit/markup/model/KTPMarkupAttachedProperty.h"
#include "toolkit/markup/model/KTPMarkupPropertyMetadata.h"
#include "toolkit/markup/tests/model/AutomationTestClasses.h"
#include "toolkit/markup/tests/testkit/ScriptHost.h"
#include "toolkit/markup/values/KTPMarkupDoubleCollection.h"
#include "toolkit/markup/values/KTPMarkupInt.h"

namespace markup_test {
namespace {

class AutomationScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_com.ok);
    RegisterTestClasses();
    m_pContext = new CKTPMarkupContext();
    CTestGrid::s_rowChanges = {};
  }
  void TearDown() override { m_pContext->Release(); }

  IUnknown* UnknownOf(CKTPMarkupObject* pObject) { return pObject->GetControllingUnknown(); }

  ComApartment m_com;
  CKTPMarkupContext* m_pContext = nullptr;
};

TEST_F(AutomationScriptTest, ValueMemberIsReadAndWritten) {
  CKTPMarkupAutoPtr<CKTPMarkupInt> number(new CKTPMarkupInt(5));
  ScriptSite site;
  site.Add(L"num", UnknownOf(number));
  ScriptEngine engine;
  ASSERT_TRUE(engine.Start(&site));

  EXPECT_EQ(engine.Eval(L"num.__value__"), L"5");
  ASSERT_EQ(engine.Run(L"num.__value__ = 42;"), S_OK);
  EXPECT_EQ(number->GetValue(), 42);
  EXPECT_EQ(engine.Eval(L"num.__value__ * 2"), L"84");
  // A name the object does not have is an error the script can catch.
  ASSERT_EQ(engine.Run(L"var r = 'none'; try { num.Nothing(); r = 'called'; } catch (e) { r = 'caught'; }"), S_OK);
  EXPECT_EQ(engine.Eval(L"r"), L"caught");
  engine.Close();
  EXPECT_EQ(RefCountOf(number), 2u);  // the holder's and the site's
}

TEST_F(AutomationScriptTest, ListMembersWorkAndABadIndexReachesTheScript) {
  CKTPMarkupAutoPtr<CKTPMarkupDoubleCollection> list(CreateTestObject<CKTPMarkupDoubleCollection>(m_pContext));
  ScriptSite site;
  site.Add(L"list", UnknownOf(list));
  ScriptEngine engine;
  ASSERT_TRUE(engine.Start(&site));

  ASSERT_EQ(engine.Run(L"list.Add(1.5); list.Add(2); list.Add(-4.25);"), S_OK);
  ASSERT_EQ(list->GetCount(), 3);
  struct Case {
    LPCWSTR expression;
    LPCWSTR expected;
  } cases[] = {
      {L"list.Count", L"3"},
      {L"list.Item(0)", L"1.5"},
      {L"list.Item(2)", L"-4.25"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine.Eval(c.expression), c.expected) << c.expression;

  // The member's own error (E_INVALIDARG) reaches the script, not a
  // "no such member" error.
  ASSERT_EQ(engine.Run(L"var n = 0; try { list.Item(3); } catch (e) { n = e.number; }"), S_OK);
  EXPECT_EQ(engine.Eval(L"n"), std::to_wstring(static_cast<LONG>(E_INVALIDARG)));
  ASSERT_EQ(engine.Run(L"var m = 0; try { list.RemoveAt(-1); } catch (e) { m = e.number; }"), S_OK);
  EXPECT_EQ(engine.Eval(L"m"), std::to_wstring(static_cast<LONG>(E_INVALIDARG)));
  ASSERT_EQ(engine.Run(L"var c = 'none'; try { list.Count = 7; } catch (e) { c = e.description; }"), S_OK);
  EXPECT_EQ(engine.Eval(L"c"), L"The property is read-only.");

  ASSERT_EQ(engine.Run(L"list.RemoveAt(0);"), S_OK);
  EXPECT_EQ(engine.Eval(L"list.Count + ':' + list.Item(0)"), L"2:2");
  ASSERT_EQ(engine.Run(L"list.Clear();"), S_OK);
  EXPECT_EQ(engine.Eval(L"list.Count"), L"0");
}

TEST_F(AutomationScriptTest, AttachedPropertyIsReadAndWrittenThroughTheTagMember) {
  CKTPMarkupAutoPtr<CTestElement> first(CreateTestObject<CTestElement>(m_pContext));
  CKTPMarkupAutoPtr<CTestElement> second(CreateTestObject<CTestElement>(m_pContext));
  CKTPMarkupObject* pDefault = CTestGrid::s_pRowProperty->GetMetadata()->m_pDefaultValue;
  ScriptSite site;
  site.Add(L"first", UnknownOf(first));
  site.Add(L"second", UnknownOf(second));
  ScriptEngine engine;
  ASSERT_TRUE(engine.Start(&site));

  EXPECT_EQ(engine.Eval(L"first.TestGrid.Row"), L"0");
  ASSERT_EQ(engine.Run(L"first.TestGrid.Row = 3;"), S_OK) << site.lastError;

  // The first element has a value of its own; the default every element
  // shares is untouched, and the second element still reads it.
  CKTPMarkupObject* pLocal = LocalValue(first, CTestGrid::s_pRowProperty);
  ASSERT_NE(pLocal, nullptr);
  EXPECT_NE(pLocal, pDefault);
  EXPECT_EQ(IntOf(pLocal), 3);
  EXPECT_EQ(IntOf(pDefault), 0);
  EXPECT_EQ(second->GetValue(CTestGrid::s_pRowProperty), pDefault);
  EXPECT_EQ(LocalValue(second, CTestGrid::s_pRowProperty), nullptr);
  EXPECT_EQ(engine.Eval(L"second.TestGrid.Row"), L"0");
  EXPECT_EQ(engine.Eval(L"first.TestGrid.Row"), L"3");

  // Told once, with the default as old value and the copy as new.
  EXPECT_EQ(first->m_nChanges, 1);
  EXPECT_EQ(second->m_nChanges, 0);
  const CTestGrid::RowChanges& changes = CTestGrid::s_rowChanges;
  EXPECT_EQ(changes.nCount, 1);
  EXPECT_EQ(changes.pObject, first.Get());
  EXPECT_EQ(changes.pOld, pDefault);
  EXPECT_EQ(changes.pNew, pLocal);
  EXPECT_EQ(changes.nOld, 0);
  EXPECT_EQ(changes.nNew, 3);

  // Writing the value it has changes and tells nothing.
  ASSERT_EQ(engine.Run(L"first.TestGrid.Row = 3;"), S_OK);
  EXPECT_EQ(first->m_nChanges, 1);
  EXPECT_EQ(LocalValue(first, CTestGrid::s_pRowProperty), pLocal);

  // A further write replaces the element's own value; the old one is told
  // as it was.
  ASSERT_EQ(engine.Run(L"var g = first.TestGrid; g.Row = g.Row + 4;"), S_OK);
  EXPECT_EQ(first->m_nChanges, 2);
  EXPECT_EQ(changes.nOld, 3);
  EXPECT_EQ(changes.nNew, 7);
  EXPECT_EQ(IntOf(LocalValue(first, CTestGrid::s_pRowProperty)), 7);
  EXPECT_EQ(IntOf(pDefault), 0);

  // The x: prefix names the same property.
  EXPECT_EQ(engine.Eval(L"first.TestGrid['x:Row']"), L"7");
}

TEST_F(AutomationScriptTest, SharedValueObjectsRefuseDirectWrites) {
  CKTPMarkupAutoPtr<CTestElement> element(CreateTestObject<CTestElement>(m_pContext));
  CKTPMarkupObject* pDefault = CTestGrid::s_pLevelProperty->GetMetadata()->m_pDefaultValue;
  ASSERT_TRUE(pDefault->IsFrozen());
  ScriptSite site;
  site.Add(L"el", UnknownOf(element));
  // A script that got hold of the default value object itself.
  site.Add(L"shared", UnknownOf(pDefault));
  ScriptEngine engine;
  ASSERT_TRUE(engine.Start(&site));

  ASSERT_EQ(engine.Run(L"var r = 'none'; try { shared.__value__ = 9; r = 'stored'; } catch (e) { r = e.description; }"),
            S_OK);
  EXPECT_EQ(engine.Eval(L"r"), L"The property is read-only.");
  EXPECT_EQ(IntOf(pDefault), 0);
  EXPECT_EQ(engine.Eval(L"shared.__value__"), L"0");
  // Written through the element, the value goes to a copy, which is not
  // frozen, so it can be written again.
  ASSERT_EQ(engine.Run(L"el.TestGrid.Level = 1; el.TestGrid.Level = 2;"), S_OK) << site.lastError;
  CKTPMarkupObject* pLocal = LocalValue(element, CTestGrid::s_pLevelProperty);
  ASSERT_NE(pLocal, nullptr);
  EXPECT_FALSE(pLocal->IsFrozen());
  EXPECT_EQ(IntOf(pLocal), 2);
  EXPECT_EQ(IntOf(pDefault), 0);
}

TEST_F(AutomationScriptTest, OneValueSetOnTwoElementsChangesOnlyTheWrittenOne) {
  // Markup can put one value object on many elements (a resource); a write
  // through one element must not reach the others.
  CKTPMarkupAutoPtr<CTestElement> first(CreateTestObject<CTestElement>(m_pContext));
  CKTPMarkupAutoPtr<CTestElement> second(CreateTestObject<CTestElement>(m_pContext));
  CKTPMarkupAutoPtr<CKTPMarkupInt> shared(new CKTPMarkupInt(5));
  first->SetPropertyObject(nullptr, CTestGrid::s_pRowProperty, shared);
  second->SetPropertyObject(nullptr, CTestGrid::s_pRowProperty, shared);
  ASSERT_EQ(LocalValue(second, CTestGrid::s_pRowProperty), shared.Get());
  const int nChangesBefore = first->m_nChanges;
  ScriptSite site;
  site.Add(L"first", UnknownOf(first));
  ScriptEngine engine;
  ASSERT_TRUE(engine.Start(&site));

  ASSERT_EQ(engine.Run(L"first.TestGrid.Row = 6;"), S_OK) << site.lastError;
  EXPECT_EQ(IntOf(first->GetValue(CTestGrid::s_pRowProperty)), 6);
  EXPECT_EQ(shared->GetValue(), 5);
  EXPECT_EQ(second->GetValue(CTestGrid::s_pRowProperty), shared.Get());
  EXPECT_EQ(first->m_nChanges, nChangesBefore + 1);
  EXPECT_EQ(CTestGrid::s_rowChanges.pOld, shared.Get());
}

TEST_F(AutomationScriptTest, ErrorsOfAttachedWritesReachTheScript) {
  CKTPMarkupAutoPtr<CTestElement> element(CreateTestObject<CTestElement>(m_pContext));
  ScriptSite site;
  site.Add(L"el", UnknownOf(element));
  ScriptEngine engine;
  ASSERT_TRUE(engine.Start(&site));

  struct Case {
    LPCWSTR code;
    LPCWSTR expected;
  } cases[] = {
      // The change handler raises: its error comes back to the script.
      {L"el.TestGrid.Fails = 1", L"caught: the grid refused the value"},
      // A text the value's member cannot take as a number.
      {L"el.TestGrid.Row = 'abc'", L"caught"},
      // No value to read or write through.
      {L"el.TestGrid.Span", L"caught"},
      {L"el.TestGrid.Span = 2", L"caught"},
      // Neither a member nor a tag.
      {L"el.NoSuchTag.Row", L"caught"},
      // Not a property of the class or its bases.
      {L"el.TestGrid.Nothing = 1", L"caught"},
  };
  for (const Case& c : cases) {
    const std::wstring code = L"var r = 'none'; try { " + std::wstring(c.code) +
                              L"; r = 'ok'; } catch (e) { r = 'caught'; "
                              L"if (e.description == 'the grid refused the value') r += ': ' + e.description; }";
    ASSERT_EQ(engine.Run(code.c_str()), S_OK) << c.code;
    EXPECT_EQ(engine.Eval(L"r"), c.expected) << c.code;
  }
  EXPECT_EQ(IntOf(element->GetValue(CTestGrid::s_pRowProperty)), 0);
  EXPECT_EQ(element->GetValue(CTestGrid::s_pSpanProperty), nullptr);
}

TEST_F(AutomationScriptTest, ElementSettersCastScriptArgumentsBackToMarkupObjects) {
  CKTPMarkupAutoPtr<CTestElement> element(CreateTestObject<CTestElement>(m_pContext));
  CKTPMarkupAutoPtr<CKTPMarkupInt> number(new CKTPMarkupInt(12));
  CKTPMarkupAutoPtr<CKTPMarkupDoubleCollection> list(CreateTestObject<CKTPMarkupDoubleCollection>(m_pContext));
  ScriptSite site;
  site.Add(L"el", UnknownOf(element));
  site.Add(L"num", UnknownOf(number));
  site.Add(L"list", UnknownOf(list));
  ScriptEngine engine;
  ASSERT_TRUE(engine.Start(&site));

  ASSERT_EQ(engine.Run(L"el.Adopt(num);"), S_OK) << site.lastError;
  EXPECT_EQ(LocalValue(element, CTestGrid::s_pRowProperty), number.Get());
  EXPECT_EQ(engine.Eval(L"el.TestGrid.Row"), L"12");
  // Another markup type clears the property.
  ASSERT_EQ(engine.Run(L"el.Adopt(list);"), S_OK) << site.lastError;
  EXPECT_EQ(LocalValue(element, CTestGrid::s_pRowProperty), nullptr);
  // A script object is no markup object: the invalid-argument error.
  ASSERT_EQ(engine.Run(L"var n = 0; try { el.Adopt({}); } catch (e) { n = e.number; }"), S_OK);
  EXPECT_EQ(engine.Eval(L"n"), std::to_wstring(static_cast<LONG>(E_INVALIDARG)));
}

TEST_F(AutomationScriptTest, GlobalMembersItemAnswersTagNamesAsGlobals) {
  CKTPMarkupAutoPtr<CTestElement> element(CreateTestObject<CTestElement>(m_pContext));
  ScriptSite site;
  site.Add(L"root", UnknownOf(element), SCRIPTITEM_ISVISIBLE | SCRIPTITEM_GLOBALMEMBERS);
  ScriptEngine engine;
  ASSERT_TRUE(engine.Start(&site));

  ASSERT_EQ(engine.Run(L"TestGrid.Row = 8;"), S_OK) << site.lastError;
  EXPECT_EQ(IntOf(element->GetValue(CTestGrid::s_pRowProperty)), 8);
  EXPECT_EQ(engine.Eval(L"typeof NotATag"), L"undefined");
}

}  // namespace
}  // namespace markup_test
