// Input elements: routing of direct and bubbling events (including handlers
// that take the route's elements out of the tree), handler tables, event
// binding from markup, cursor queries and the automation members.
#include <gtest/gtest.h>

#include <olectl.h>

#include "toolkit/markup/tests/testkit/MarkupInputFixture.h"
#include "toolkit/markup/tests/testkit/ScriptHost.h"

using namespace markup_input_test;
using markup_values_test::LoadErrorOf;
using markup_values_test::TestBuilder;
using markup_values_test::Text;

namespace {

// What the hooks saw: the context's own handlers and the delegate names asked for.
struct HookLog {
  // One entry per call of the context hook, so an empty list proves the context was not reached
  // and one entry that it was reached once.
  std::vector<CKTPMarkupObject*> contextHandlerSources;
  std::vector<std::wstring> delegateNames;
  // Borrowed: the test that sets it must hold the delegate itself for as long as markup may ask
  // for it. While it is null, each lookup by name finds nothing.
  CKTPMarkupDelegate* pDelegate = nullptr;  // what GetDelegate answers
  int nCursorQueries = 0;
  CKTPMarkupInputElement* pCaptured = nullptr;
};
// The hooks are plain function pointers made from lambdas without captures, so they cannot reach
// the fixture and go through this pointer. It is valid only between SetUp and TearDown.
HookLog* g_pLog = nullptr;

// Each test starts with fresh logs and freshly installed hooks. Objects held by a test body's
// locals are released before TearDown, while the hooks still work; m_builder goes with the
// fixture, after the hooks are removed.
class MarkupInput : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestClasses();
    // Set before the hooks are installed, since they use the pointer without checking it.
    g_pLog = &m_log;
    KTPMARKUPINPUTCONTEXTHOOKS hooks = {};
    hooks.pfnGetDelegate = [](CKTPMarkupContext*, LPCWSTR lpszName) -> CKTPMarkupDelegate* {
      g_pLog->delegateNames.push_back(lpszName);
      return g_pLog->pDelegate;
    };
    hooks.pfnInvokeContextHandlers = [](CKTPMarkupContext*, CKTPMarkupInputElement* pSource,
                                        CKTPMarkupRoutedEventArgs*) {
      g_pLog->contextHandlerSources.push_back(pSource);
    };
    hooks.pfnSetCapture = [](CKTPMarkupContext*, CKTPMarkupInputElement* p) { g_pLog->pCaptured = p; };
    hooks.pfnReleaseCapture = [](CKTPMarkupContext*) { g_pLog->pCaptured = nullptr; };
    hooks.pfnQueryCursor = [](CKTPMarkupContext*) { ++g_pLog->nCursorQueries; };
    KTPMarkupSetInputContextHooks(&hooks);
  }
  void TearDown() override {
    // The hooks go first and the log pointer second, so no hook can run against a null log.
    KTPMarkupSetInputContextHooks(nullptr);
    g_pLog = nullptr;
  }
  CKTPMarkupContext* Context() { return m_builder.Context(); }

  // A delegate (one reference) that appends a name to m_calls and marks
  // the event handled when asked.
  CTestDelegate* Recorder(std::wstring name, bool bHandle = false) {
    // The name is copied because the delegate outlives this call. The fixture is captured as a
    // bare pointer, so the delegate must not run after the test is over.
    return new CTestDelegate([this, name, bHandle](CKTPMarkupObject*, CKTPMarkupRoutedEventArgs* pArgs) {
      m_calls.push_back(name);
      if (bHandle) pArgs->SetHandled(TRUE);
    });
  }
  void Listen(CKTPMarkupInputElement* pElement, CKTPMarkupRoutedEvent* pEvent, std::wstring name,
              bool bHandle = false) {
    // The auto pointer takes over the creation reference and drops it on return. From then on the
    // element's handler table alone keeps the delegate alive.
    CKTPMarkupAutoPtr<CTestDelegate> pDelegate(Recorder(std::move(name), bHandle));
    pElement->AddHandler(pEvent, pDelegate);
  }

  TestBuilder m_builder;
  HookLog m_log;
  // All recorders of a test share this one list, so it shows the order of calls across elements
  // and not just within one.
  std::vector<std::wstring> m_calls;
};

// root > middle > leaf, each held by its parent's children collection.
struct Chain {
  // Plain pointers that own nothing. The middle and the leaf are valid only while they are in the
  // tree or something else holds them.
  CTestPanel* pRoot;
  CTestPanel* pMiddle;
  CTestPanel* pLeaf;
};
// The root comes back with its creation reference, which the caller must take over. The other two
// are left with just the reference of their parent's collection, so releasing the root releases
// the whole chain.
Chain MakeChain(CKTPMarkupContext* pContext) {
  Chain chain = {NewPanel(pContext), NewPanel(pContext), NewPanel(pContext)};
  chain.pRoot->AddChild(chain.pMiddle);
  chain.pMiddle->AddChild(chain.pLeaf);
  return chain;
}

}  // namespace

TEST_F(MarkupInput, DirectEventsRunTheElementsHandlersOnly) {
  Chain chain = MakeChain(Context());
  CKTPMarkupAutoPtr<CTestPanel> holdRoot(chain.pRoot);
  Listen(chain.pLeaf, CTestPanel::m_pTapEvent, L"leaf");
  Listen(chain.pLeaf, CTestPanel::m_pTapEvent, L"leaf again");
  Listen(chain.pMiddle, CTestPanel::m_pTapEvent, L"middle");
  // Same element but another event: it must stay silent, which shows that handlers are looked up
  // by event as well as by element.
  Listen(chain.pLeaf, CTestPanel::m_pPokeEvent, L"leaf poke");
  CKTPMarkupAutoPtr<CKTPMarkupRoutedEventArgs> pArgs(new CKTPMarkupRoutedEventArgs(CTestPanel::m_pTapEvent, chain.pLeaf));
  chain.pLeaf->RaiseEvent(pArgs);
  EXPECT_EQ(m_calls, (std::vector<std::wstring>{L"leaf", L"leaf again"}));
  EXPECT_TRUE(m_log.contextHandlerSources.empty()) << "a direct event never reaches the context";
  EXPECT_FALSE(pArgs->IsHandled());
}

TEST_F(MarkupInput, BubblingStopsWhereHandled) {
  Chain chain = MakeChain(Context());
  CKTPMarkupAutoPtr<CTestPanel> holdRoot(chain.pRoot);
  Listen(chain.pLeaf, CTestPanel::m_pPokeEvent, L"leaf");
  Listen(chain.pRoot, CTestPanel::m_pPokeEvent, L"root");
  {
    CKTPMarkupAutoPtr<CKTPMarkupRoutedEventArgs> pArgs(
        new CKTPMarkupRoutedEventArgs(CTestPanel::m_pPokeEvent, chain.pLeaf));
    chain.pLeaf->RaiseEvent(pArgs);
    EXPECT_EQ(m_calls, (std::vector<std::wstring>{L"leaf", L"root"})) << "past the middle, which has no handler";
    // The context is told the element where the event started, the leaf, and not the root where
    // the route ended.
    EXPECT_EQ(m_log.contextHandlerSources, (std::vector<CKTPMarkupObject*>{chain.pLeaf})) << "unhandled: the context";
  }
  m_calls.clear();
  m_log.contextHandlerSources.clear();
  // The leaf and the root keep their handlers from the first half. The root missing from the
  // second list therefore comes from the middle's handled mark and not from a lack of listeners.
  Listen(chain.pMiddle, CTestPanel::m_pPokeEvent, L"middle handles", true);
  CKTPMarkupAutoPtr<CKTPMarkupRoutedEventArgs> pArgs(new CKTPMarkupRoutedEventArgs(CTestPanel::m_pPokeEvent, chain.pLeaf));
  chain.pLeaf->RaiseEvent(pArgs);
  EXPECT_EQ(m_calls, (std::vector<std::wstring>{L"leaf", L"middle handles"}));
  EXPECT_TRUE(m_log.contextHandlerSources.empty());
  EXPECT_TRUE(pArgs->IsHandled());
}

// The leaf's handler takes the leaf out of the middle and the middle out of
// the root, dropping the last references of both: the event still reaches
// the middle and the root, and the two go only when the raise is over.
TEST_F(MarkupInput, HandlersMayTakeTheRouteOutOfTheTree) {
  Chain chain = MakeChain(Context());
  CKTPMarkupAutoPtr<CTestPanel> holdRoot(chain.pRoot);
  // The flags tell what became of the two panels without touching them, since the panels may
  // already be freed when the test looks.
  bool bLeafGone = false;
  bool bMiddleGone = false;
  chain.pLeaf->m_pDestroyed = &bLeafGone;
  chain.pMiddle->m_pDestroyed = &bMiddleGone;
  CTestPanel* pLeaf = chain.pLeaf;
  CTestPanel* pMiddle = chain.pMiddle;
  CTestPanel* pRoot = chain.pRoot;
  CKTPMarkupAutoPtr<CTestDelegate> pCut(new CTestDelegate([&](CKTPMarkupObject*, CKTPMarkupRoutedEventArgs*) {
    m_calls.push_back(L"leaf cuts");
    // The leaf is detached while the middle is still in the tree, then the middle itself. After
    // both calls no collection holds either panel, so the rest of the route depends on the
    // references the raise keeps.
    pMiddle->RemoveChild(pLeaf);
    pRoot->RemoveChild(pMiddle);
  }));
  pLeaf->AddHandler(CTestPanel::m_pPokeEvent, pCut);
  CKTPMarkupAutoPtr<CTestDelegate> pMiddleHears(new CTestDelegate([&](CKTPMarkupObject* pSender, CKTPMarkupRoutedEventArgs*) {
    // Looks at the flags while the raise is still running. If either panel had died early, the
    // other text would be recorded and the comparison of m_calls below would fail.
    m_calls.push_back(bMiddleGone || bLeafGone ? L"middle, too late" : L"middle");
    EXPECT_EQ(pSender, pMiddle);
  }));
  pMiddle->AddHandler(CTestPanel::m_pPokeEvent, pMiddleHears);
  Listen(pRoot, CTestPanel::m_pPokeEvent, L"root");
  {
    CKTPMarkupAutoPtr<CKTPMarkupRoutedEventArgs> pArgs(new CKTPMarkupRoutedEventArgs(CTestPanel::m_pPokeEvent, pLeaf));
    pLeaf->RaiseEvent(pArgs);
  }
  EXPECT_EQ(m_calls, (std::vector<std::wstring>{L"leaf cuts", L"middle", L"root"}));
  EXPECT_TRUE(bLeafGone);
  EXPECT_TRUE(bMiddleGone);
  EXPECT_EQ(pRoot->GetChildren()->GetCount(), 0);
}

// A handler that removes the delegate after it, or every delegate of its
// element: the raise goes on with the list it started with.
TEST_F(MarkupInput, HandlersMayChangeTheListTheyRunFrom) {
  CKTPMarkupAutoPtr<CTestPanel> p(NewPanel(Context()));
  // The test keeps its own reference, so taking the delegate out of the element's list does not
  // destroy it. It is declared before the first delegate because that one's lambda refers to it.
  CKTPMarkupAutoPtr<CTestDelegate> pSecond(Recorder(L"second"));
  CTestPanel* pPanel = p;
  CKTPMarkupAutoPtr<CTestDelegate> pFirst(new CTestDelegate([&](CKTPMarkupObject*, CKTPMarkupRoutedEventArgs*) {
    m_calls.push_back(L"first");
    // Takes effect for the next raise only. In the second raise the entry is already gone and the
    // call finds nothing to remove.
    pPanel->RemoveHandler(CTestPanel::m_pTapEvent, pSecond);
  }));
  p->AddHandler(CTestPanel::m_pTapEvent, pFirst);
  p->AddHandler(CTestPanel::m_pTapEvent, pSecond);
  CKTPMarkupAutoPtr<CKTPMarkupRoutedEventArgs> pArgs(new CKTPMarkupRoutedEventArgs(CTestPanel::m_pTapEvent, p));
  p->RaiseEvent(pArgs);
  EXPECT_EQ(m_calls, (std::vector<std::wstring>{L"first", L"second"}));
  m_calls.clear();
  // The same args can be raised again because no handler marked them handled.
  p->RaiseEvent(pArgs);
  EXPECT_EQ(m_calls, (std::vector<std::wstring>{L"first"}));
}

TEST_F(MarkupInput, RemovingADelegateAddedTwiceRemovesOneEntry) {
  CKTPMarkupAutoPtr<CTestPanel> p(NewPanel(Context()));
  CKTPMarkupAutoPtr<CTestDelegate> pDelegate(Recorder(L"twice"));
  p->AddHandler(CTestPanel::m_pTapEvent, pDelegate);
  p->AddHandler(CTestPanel::m_pTapEvent, pDelegate);
  // One reference from the auto pointer and one for each of the two entries make 3. Removing one
  // entry leaves 2, and destroying the element leaves 1.
  EXPECT_EQ(RefsOf(pDelegate), 3u);
  EXPECT_TRUE(p->RemoveHandler(CTestPanel::m_pTapEvent, pDelegate));
  EXPECT_EQ(RefsOf(pDelegate), 2u);
  EXPECT_FALSE(p->RemoveHandler(CTestPanel::m_pPokeEvent, pDelegate)) << "an event without a list";
  CKTPMarkupAutoPtr<CKTPMarkupRoutedEventArgs> pArgs(new CKTPMarkupRoutedEventArgs(CTestPanel::m_pTapEvent, p));
  p->RaiseEvent(pArgs);
  EXPECT_EQ(m_calls, (std::vector<std::wstring>{L"twice"}));
  // The args still exist here with this element as their source. The count of 1 below holds only
  // if they do not keep the element alive.
  p.Reset();
  EXPECT_EQ(RefsOf(pDelegate), 1u) << "the element gave its reference back";
}

// Binding a handler name from markup: through the context's delegates, and
// the two load errors.
TEST_F(MarkupInput, MarkupBindsHandlersByName) {
  CKTPMarkupAutoPtr<CTestPanel> p(NewPanel(Context()));
  CKTPMarkupAutoPtr<CKTPMarkupString> pName(Text(L"onTap"));
  // No delegate is set yet, so the hook answers null and the load fails with the handler's name in
  // the message. The hook has still logged the request, which is why the name appears twice
  // further down.
  EXPECT_EQ(LoadErrorOf([&] { p->SetPropertyObject(m_builder.Get(), CTestPanel::m_pTapEvent, pName); }),
            L"'onTap' delegate not found");
  CKTPMarkupAutoPtr<CTestDelegate> pDelegate(Recorder(L"bound"));
  m_log.pDelegate = pDelegate;
  EXPECT_EQ(LoadErrorOf([&] { p->SetPropertyObject(m_builder.Get(), CTestPanel::m_pTapEvent, pName); }), L"");
  EXPECT_EQ(m_log.delegateNames, (std::vector<std::wstring>{L"onTap", L"onTap"}));
  CKTPMarkupAutoPtr<CKTPMarkupRoutedEventArgs> pArgs(new CKTPMarkupRoutedEventArgs(CTestPanel::m_pTapEvent, p));
  p->RaiseEvent(pArgs);
  EXPECT_EQ(m_calls, (std::vector<std::wstring>{L"bound"}));

  // Created directly instead of through NewPanel, so it has no context. The builder is the one
  // that worked above, which shows that the context used for the lookup is the element's own.
  CKTPMarkupAutoPtr<CTestPanel> pOrphan(new CTestPanel());
  EXPECT_EQ(LoadErrorOf([&] { pOrphan->SetPropertyObject(m_builder.Get(), CTestPanel::m_pTapEvent, pName); }),
            L"Markup Context is NULL");
}

TEST_F(MarkupInput, CursorAnswersTheQuery) {
  markup_values_test::TestBuilder builder;
  // One case per row: the cursor text set from markup, whether the query ends up handled, and
  // whether a cursor handle is given.
  struct Row {
    LPCWSTR lpszCursor;  // NULL: unset
    bool bHandled;
    bool bCursor;
  };
  // Unset leaves the query open for others to answer. "None" is an answer in itself: handled, but
  // with a null handle. The last row shows that a lower-case name is accepted too.
  const Row rows[] = {{nullptr, false, false}, {L"None", true, false}, {L"Arrow", true, true}, {L"hand", true, true}};
  for (const Row& row : rows) {
    CKTPMarkupAutoPtr<CTestPanel> p(NewPanel(Context()));
    if (row.lpszCursor) {
      CKTPMarkupAutoPtr<CKTPMarkupString> pText(Text(row.lpszCursor));
      p->SetPropertyObject(builder.Get(), CKTPMarkupInputElement::m_pCursorProperty, pText);
    }
    CKTPMarkupAutoPtr<CKTPMarkupQueryCursorEventArgs> pArgs(new CKTPMarkupQueryCursorEventArgs());
    p->OnQueryCursor(pArgs);
    EXPECT_EQ(pArgs->IsHandled() != FALSE, row.bHandled) << (row.lpszCursor ? "set" : "unset");
    EXPECT_EQ(pArgs->m_hCursor != nullptr, row.bCursor);
  }
  // Three of the four rows set a cursor, "None" among them, and each asks once. The unset row asks
  // nothing.
  EXPECT_EQ(m_log.nCursorQueries, 3) << "each new cursor asks the context to query again";
}

// ---- automation -----------------------------------------------------------------

TEST_F(MarkupInput, MembersThroughAutomation) {
  // The middle is the element under test, so that there is one element below it to be found by
  // name and one above it that must not be.
  Chain chain = MakeChain(Context());
  CKTPMarkupAutoPtr<CTestPanel> holdRoot(chain.pRoot);
  CTestPanel* p = chain.pMiddle;
  // FALSE asks for the interface without an added reference, so it must not be released here. The
  // reference count at the end of the test relies on this.
  IDispatch* pDispatch = p->GetIDispatch(FALSE);
  VARIANT result;
  ::VariantInit(&result);

  // Cursor.
  ASSERT_EQ(Invoke(pDispatch, 100, DISPATCH_PROPERTYGET, {}, &result), S_OK);
  // Markup sets the cursor by name, while automation reads and writes it as a number, with 0 for
  // no cursor.
  EXPECT_EQ(result.lVal, 0);
  ASSERT_EQ(Invoke(pDispatch, 100, DISPATCH_PROPERTYPUT, {I4(32649)}, nullptr), S_OK);
  ASSERT_EQ(Invoke(pDispatch, 100, DISPATCH_PROPERTYGET, {}, &result), S_OK);
  EXPECT_EQ(result.lVal, 32649);

  // ToolTip: null, a text, an object; anything but a text is not taken.
  ASSERT_EQ(Invoke(pDispatch, 101, DISPATCH_PROPERTYGET, {}, &result), S_OK);
  EXPECT_EQ(result.vt, VT_NULL);
  VARIANT tip = Bstr(L"tip");
  // The text is cleared right after this call and read back later, so the element must have kept a
  // copy of its own.
  ASSERT_EQ(Invoke(pDispatch, 101, DISPATCH_PROPERTYPUT, {tip}, nullptr), S_OK);
  ::VariantClear(&tip);
  // A number is dropped without an error: the call still returns S_OK, and only reading the value
  // back shows that the old text stayed.
  ASSERT_EQ(Invoke(pDispatch, 101, DISPATCH_PROPERTYPUT, {I4(5)}, nullptr), S_OK);
  ASSERT_EQ(Invoke(pDispatch, 101, DISPATCH_PROPERTYGET, {}, &result), S_OK);
  ASSERT_EQ(result.vt, VT_BSTR);
  EXPECT_STREQ(result.bstrVal, L"tip");
  ::VariantClear(&result);
  // SetValue takes over the reference of the new object, so nothing is released here.
  // SetPropertyObject does not, which is why the texts passed to it sit in auto pointers.
  p->SetValue(CKTPMarkupInputElement::m_pToolTipProperty, new CKTPMarkupInt(3));
  ASSERT_EQ(Invoke(pDispatch, 101, DISPATCH_PROPERTYGET, {}, &result), S_OK);
  EXPECT_EQ(result.vt, VT_DISPATCH);
  // Compares identity: the interface handed out leads back to the very object the element holds.
  EXPECT_EQ(CCmdTarget::FromIDispatch(result.pdispVal), p->GetToolTip());
  ::VariantClear(&result);

  // IsMouseOver, read-only.
  p->OnMouseEnter(nullptr);
  ASSERT_EQ(Invoke(pDispatch, 102, DISPATCH_PROPERTYGET, {}, &result), S_OK);
  EXPECT_EQ(result.vt, VT_BOOL);
  // The flag was set by the OnMouseEnter call above. VARIANT_TRUE is -1, so comparing with TRUE,
  // which is 1, would fail.
  EXPECT_EQ(result.boolVal, VARIANT_TRUE);
  EXCEPINFO info = {};
  // A refusal comes back as a general exception code, and the actual reason is in info.scode.
  // FALSE is written because the current value is true, so a write that got through would show in
  // IsMouseOver.
  EXPECT_EQ(Invoke(pDispatch, 102, DISPATCH_PROPERTYPUT, {Bool(FALSE)}, nullptr, &info), DISP_E_EXCEPTION);
  EXPECT_EQ(info.scode, CTL_E_SETNOTSUPPORTED);
  ClearExcepInfo(info);
  EXPECT_TRUE(p->IsMouseOver());

  // The events, by name.
  const LPCWSTR events[] = {L"MouseLeave",         L"MouseEnter",           L"MouseLeftButtonUp",
                            L"MouseLeftButtonDown", L"MouseRightButtonUp",  L"MouseRightButtonDown",
                            L"MouseMove",          L"LostMouseCapture"};
  // The table follows the order of the member ids: id 104 is entry 0, and id 106 is entry 2,
  // MouseLeftButtonUp. A new event has to keep both in step.
  for (DISPID id = 104; id <= 111; ++id) {
    ASSERT_EQ(Invoke(pDispatch, id, DISPATCH_PROPERTYGET, {}, &result), S_OK);
    ASSERT_EQ(result.vt, VT_DISPATCH);
    VARIANT name;
    ::VariantInit(&name);
    // Ids belong to the object asked: 100 is the cursor on an element but the name on an event.
    ASSERT_EQ(Invoke(result.pdispVal, 100, DISPATCH_PROPERTYGET, {}, &name), S_OK);
    EXPECT_STREQ(name.bstrVal, events[id - 104]);
    ::VariantClear(&name);
    ::VariantClear(&result);
  }

  // Name and FindName (in the element's subtree only).
  VARIANT name = Bstr(L"middle");
  ASSERT_EQ(Invoke(pDispatch, 113, DISPATCH_PROPERTYPUT, {name}, nullptr), S_OK);
  ::VariantClear(&name);
  chain.pLeaf->SetValue(CKTPMarkupObject::m_pNameProperty, Text(L"leaf"));
  chain.pRoot->SetValue(CKTPMarkupObject::m_pNameProperty, Text(L"root"));
  ASSERT_EQ(Invoke(pDispatch, 113, DISPATCH_PROPERTYGET, {}, &result), S_OK);
  EXPECT_STREQ(result.bstrVal, L"middle");
  ::VariantClear(&result);
  VARIANT leaf = Bstr(L"leaf");
  ASSERT_EQ(Invoke(pDispatch, 112, DISPATCH_METHOD, {leaf}, &result), S_OK);
  EXPECT_EQ(CCmdTarget::FromIDispatch(result.pdispVal), chain.pLeaf);
  ::VariantClear(&result);
  ::VariantClear(&leaf);
  VARIANT root = Bstr(L"root");
  ASSERT_EQ(Invoke(pDispatch, 112, DISPATCH_METHOD, {root}, &result), S_OK);
  // A name that is not found is no error. The call succeeds, and both an empty result and a null
  // object count as "nothing".
  EXPECT_TRUE(result.vt == VT_EMPTY || (result.vt == VT_DISPATCH && result.pdispVal == nullptr));
  ::VariantClear(&result);
  ::VariantClear(&root);

  // Capture.
  ASSERT_EQ(Invoke(pDispatch, 114, DISPATCH_METHOD, {}, nullptr), S_OK);
  EXPECT_EQ(m_log.pCaptured, p);
  ASSERT_EQ(Invoke(pDispatch, 115, DISPATCH_METHOD, {}, nullptr), S_OK);
  EXPECT_EQ(m_log.pCaptured, nullptr);
  // The one reference left is that of the root's collection. This works out only because each
  // object result above was cleared after use.
  EXPECT_EQ(RefsOf(p), 1u) << "no reference left behind by automation";
}

// A script function assigned to an event member runs when the event is
// raised; true from it marks the event handled; a second one replaces the
// first; empty removes it; what is no object is refused and keeps the old.
TEST_F(MarkupInput, EventMembersTakeScriptFunctions) {
  CKTPMarkupAutoPtr<CTestPanel> p(NewPanel(Context()));
  IDispatch* pDispatch = p->GetIDispatch(FALSE);
  // Both functions live on the stack and are destroyed before the element, so the test has to end
  // with the element holding neither. The last assignments and the reference counts see to that.
  CTestFunction first(VARIANT_TRUE);
  CTestFunction second(VARIANT_FALSE);
  // Builds new args for each raise, because a handled mark is never taken back and would carry
  // over into the next result.
  auto raise = [&] {
    CKTPMarkupAutoPtr<CKTPMarkupMouseEventArgs> pArgs(new CKTPMarkupMouseEventArgs(CKTPMarkupInputElement::m_pMouseEnterEvent));
    pArgs->SetSource(p);
    p->RaiseEvent(pArgs);
    return pArgs->IsHandled() != FALSE;
  };
  VARIANT result;
  ::VariantInit(&result);
  // This id is the handler slot of MouseEnter, whereas id 105 gives the event object itself. The
  // slot reads as empty until a function is assigned.
  ASSERT_EQ(Invoke(pDispatch, 1005, DISPATCH_PROPERTYGET, {}, &result), S_OK);
  EXPECT_EQ(result.vt, VT_EMPTY);

  ASSERT_EQ(Invoke(pDispatch, 1005, DISPATCH_PROPERTYPUT, {Dispatch(&first)}, nullptr), S_OK);
  EXPECT_TRUE(raise());
  EXPECT_EQ(first.m_nCalls, 1);
  ASSERT_EQ(Invoke(pDispatch, 1005, DISPATCH_PROPERTYGET, {}, &result), S_OK);
  // The very function that was assigned comes back. The result carries a reference, which must be
  // cleared for the later count of 1 to hold.
  EXPECT_EQ(result.pdispVal, &first);
  ::VariantClear(&result);

  EXPECT_EQ(Invoke(pDispatch, 1005, DISPATCH_PROPERTYPUT, {Bstr(L"")}, nullptr), DISP_E_EXCEPTION)
      << "a text is no object";
  EXPECT_TRUE(raise()) << "the old function stays";
  EXPECT_EQ(first.m_nCalls, 2);

  ASSERT_EQ(Invoke(pDispatch, 1005, DISPATCH_PROPERTYPUT, {Dispatch(&second)}, nullptr), S_OK);
  // The second function returns false, so the event stays unhandled. The first one's count stays
  // at 2, which shows it was replaced and not just joined.
  EXPECT_FALSE(raise());
  EXPECT_EQ(first.m_nCalls, 2);
  EXPECT_EQ(second.m_nCalls, 1);
  EXPECT_EQ(first.m_nRefs, 1u) << "the replaced function was let go";

  VARIANT empty;
  ::VariantInit(&empty);
  ASSERT_EQ(Invoke(pDispatch, 1005, DISPATCH_PROPERTYPUT, {empty}, nullptr), S_OK);
  ASSERT_EQ(Invoke(pDispatch, 1005, DISPATCH_PROPERTYPUT, {empty}, nullptr), S_OK) << "twice is harmless";
  EXPECT_FALSE(raise());
  EXPECT_EQ(second.m_nCalls, 1);
  EXPECT_EQ(second.m_nRefs, 1u);
}

// Writing false to the handled member succeeds but changes nothing, so a later handler cannot undo
// what an earlier one decided. This differs from the read-only members, which answer with an
// error.
TEST_F(MarkupInput, HandledStaysHandled) {
  CKTPMarkupAutoPtr<CKTPMarkupRoutedEventArgs> pArgs(new CKTPMarkupRoutedEventArgs(CTestPanel::m_pTapEvent));
  IDispatch* pDispatch = pArgs->GetIDispatch(FALSE);
  VARIANT result;
  ::VariantInit(&result);
  ASSERT_EQ(Invoke(pDispatch, 100, DISPATCH_PROPERTYPUT, {Bool(TRUE)}, nullptr), S_OK);
  ASSERT_EQ(Invoke(pDispatch, 100, DISPATCH_PROPERTYPUT, {Bool(FALSE)}, nullptr), S_OK);
  ASSERT_EQ(Invoke(pDispatch, 100, DISPATCH_PROPERTYGET, {}, &result), S_OK);
  EXPECT_EQ(result.boolVal, VARIANT_TRUE);
  ASSERT_EQ(Invoke(pDispatch, 101, DISPATCH_PROPERTYGET, {}, &result), S_OK);
  // The event is an automation object as well, and the args hand out the shared static one and not
  // a copy.
  EXPECT_EQ(CCmdTarget::FromIDispatch(result.pdispVal), CTestPanel::m_pTapEvent);
  ::VariantClear(&result);
  ASSERT_EQ(Invoke(pDispatch, 102, DISPATCH_PROPERTYGET, {}, &result), S_OK);
  EXPECT_TRUE(result.vt == VT_EMPTY || result.pdispVal == nullptr) << "no source";
  ::VariantClear(&result);
}

// A script reaches an element's members by name: the cursor and the name read
// and written, a function as an event handler, the read-only members refused.
TEST_F(MarkupInput, ScriptsUseTheMembersAndCannotWriteTheReadOnlyOnes) {
  // Declared first so that COM is ready before the engine starts and is shut down only after the
  // engine and the site are destroyed.
  markup_test::ComApartment com;
  ASSERT_TRUE(com.ok);
  CKTPMarkupAutoPtr<CTestPanel> p(NewPanel(Context()));
  markup_test::ScriptSite site;
  site.Add(L"element", p->GetIDispatch(FALSE));
  markup_test::ScriptEngine engine;
  ASSERT_TRUE(engine.Start(&site));

  ASSERT_EQ(engine.Run(L"element.Cursor = 32649; element.Name = 'panel';"
                       L"var entered = 0; element.MouseEnter = function () { ++entered; return true; };"),
            S_OK)
      << std::wstring(site.lastError);
  EXPECT_EQ(engine.Eval(L"element.Cursor"), L"32649");
  EXPECT_STREQ(p->GetName(), L"panel");
  // The search begins with the element itself, so it finds its own name. The strict comparison
  // shows that the script gets the same object back.
  EXPECT_EQ(engine.Eval(L"element.FindName('panel') === element"), L"True");
  EXPECT_EQ(engine.Eval(L"element.IsMouseOver"), L"False");

  CKTPMarkupAutoPtr<CKTPMarkupMouseEventArgs> pArgs(
      new CKTPMarkupMouseEventArgs(CKTPMarkupInputElement::m_pMouseEnterEvent));
  pArgs->SetSource(p);
  p->RaiseEvent(pArgs);
  EXPECT_EQ(engine.Eval(L"entered"), L"1");
  EXPECT_TRUE(pArgs->IsHandled()) << "the function's true marks the event handled";

  // Each written with a value of its own type, so the setter itself refuses.
  const LPCWSTR readOnly[] = {L"IsMouseOver = true", L"MouseEnterEvent = element.MouseEnterEvent",
                              L"MouseMoveEvent = element.MouseMoveEvent"};
  for (LPCWSTR lpszMember : readOnly) {
    // The variable starts as 'stored' in each round and keeps that text if the write goes through,
    // so a missing refusal cannot pass for the error number of the round before.
    const std::wstring code = std::wstring(L"var r = 'stored'; try { element.") + lpszMember +
                              L"; } catch (e) { r = e.number; }";
    ASSERT_EQ(engine.Run(code.c_str()), S_OK) << std::wstring(lpszMember);
    // Scripts see an error code as a signed 32-bit number, so the expected text is negative:
    // 0x800A017F reads as -2146827905.
    EXPECT_EQ(engine.Eval(L"r"), std::to_wstring(static_cast<long>(CTL_E_SETNOTSUPPORTED))) << std::wstring(lpszMember);
  }
  // Shuts the engine down while the site and the element it was given still exist.
  engine.Close();
}
