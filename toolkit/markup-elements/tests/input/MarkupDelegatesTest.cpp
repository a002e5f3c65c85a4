// Handler names written in markup and what they call: the context's delegate
// map (one auto delegate per exact name, shared by every element naming
// it), the default handler set after the build, methods bound by name, and
// the references held on the objects called.
#include <gtest/gtest.h>

#include <windows.h>

#include <list>
#include <string>
#include <vector>

#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/elements/KTPMarkupUIElement.h"
#include "toolkit/markup/input/KTPMarkupDelegate.h"
#include "toolkit/markup/input/KTPMarkupInputElement.h"
#include "toolkit/markup/input/KTPMarkupRoutedEvent.h"
#include "toolkit/markup/model/KTPMarkupBuilder.h"
#include "toolkit/markup/parser/KTPMarkupParser.h"
#include "toolkit/markup/tests/testkit/TestDispatch.h"

namespace {

// A host object with methods of any name: records each call as
// "method(sender name)" and answers unknown names as the platform does.
class CRecorder : public CTestDispatch {
 public:
  explicit CRecorder(std::vector<std::wstring> methods) : m_methods(std::move(methods)) {}
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* pId) override {
    for (size_t i = 0; i < m_methods.size(); ++i) {
      if (m_methods[i] == names[0]) {
        *pId = static_cast<DISPID>(i + 1);
        return S_OK;
      }
    }
    *pId = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
  }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD wFlags, DISPPARAMS* pParams, VARIANT*, EXCEPINFO*,
                      UINT*) override {
    if (id < 1 || static_cast<size_t>(id) > m_methods.size() || !(wFlags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
    if (pParams->cArgs != 2 || pParams->rgvarg[1].vt != VT_DISPATCH || pParams->rgvarg[0].vt != VT_DISPATCH)
      return DISP_E_BADPARAMCOUNT;
    // Arguments arrive last first: rgvarg[1] is the sender.
    auto* pSender = static_cast<CKTPMarkupObject*>(CCmdTarget::FromIDispatch(pParams->rgvarg[1].pdispVal));
    LPCWSTR lpszName = pSender ? pSender->GetName() : nullptr;
    calls.push_back(m_methods[id - 1] + L"(" + (lpszName ? lpszName : L"?") + L")");
    if (pParams->rgvarg[0].pdispVal == nullptr) calls.back() += L" without arguments";
    return S_OK;
  }
  std::vector<std::wstring> calls;

 private:
  std::vector<std::wstring> m_methods;
};

class MarkupDelegates : public ::testing::Test {
 protected:
  void SetUp() override {
    KTPMarkupInstallContextHooks();
    m_pContext = new CKTPMarkupContext();
  }
  void TearDown() override {
    for (CKTPMarkupUIElement* pRoot : m_roots) pRoot->Release();
    m_pContext->Release();
  }

  CKTPMarkupUIElement* Build(LPCWSTR lpszText) {
    CKTPMarkupParser parser;
    parser.LoadFromText(lpszText, lpszText + wcslen(lpszText));
    CKTPMarkupBuilder builder(m_pContext);
    CKTPMarkupUIElement* pRoot = builder.Parse(&parser);
    EXPECT_NE(pRoot, nullptr) << std::wstring(builder.GetErrorMessage());
    if (pRoot) m_roots.push_back(pRoot);
    return pRoot;
  }

  static void Click(CKTPMarkupObject* pRoot, LPCWSTR lpszName) {
    auto* pElement = static_cast<CKTPMarkupInputElement*>(pRoot->FindName(lpszName));
    ASSERT_NE(pElement, nullptr) << lpszName;
    CKTPMarkupAutoPtr<CKTPMarkupMouseButtonEventArgs> pArgs(
        new CKTPMarkupMouseButtonEventArgs(CKTPMarkupInputElement::m_pMouseLeftButtonUpEvent));
    pArgs->SetSource(pElement);
    pElement->RaiseEvent(pArgs);
  }

  // Recorders outlive the context, which may still hold them at TearDown.
  CRecorder& Recorder(std::vector<std::wstring> methods) { return m_recorders.emplace_back(std::move(methods)); }

  std::list<CRecorder> m_recorders;
  CKTPMarkupContext* m_pContext = nullptr;
  std::vector<CKTPMarkupUIElement*> m_roots;
};

const wchar_t kThreeButtons[] =
    L"<StackPanel><Border Name='a' MouseLeftButtonUp='onUp'/><Border Name='b' MouseLeftButtonUp='onUp'/>"
    L"<Border Name='c' MouseLeftButtonUp='OnUp'/></StackPanel>";

TEST_F(MarkupDelegates, NamesShareOneAutoDelegatePerExactName) {
  CKTPMarkupUIElement* pRoot = Build(kThreeButtons);
  ASSERT_NE(pRoot, nullptr);
  CKTPMarkupDelegateMap* pMap = m_pContext->GetDelegateMap();
  EXPECT_EQ(pMap->GetCount(), 2) << "'onUp' once, 'OnUp' on its own";
  CKTPMarkupDelegate* pShared = pMap->Lookup(L"onUp");
  ASSERT_NE(pShared, nullptr);
  EXPECT_TRUE(pShared->IsKindOf(RUNTIME_CLASS(CKTPMarkupOleAutoDelegate)));
  EXPECT_NE(pMap->Lookup(L"OnUp"), pShared);
  EXPECT_EQ(m_pContext->GetDelegate(L"onUp"), pShared) << "resolving again finds the same one";
  pShared->AddRef();
  EXPECT_EQ(pShared->Release(), 3u) << "the map and the two elements";

  // No default handler: raising calls nothing and raises nothing.
  Click(pRoot, L"a");
  Click(pRoot, L"c");
}

TEST_F(MarkupDelegates, TheDefaultHandlerSetAfterTheBuildAnswersEveryAutoDelegate) {
  CKTPMarkupUIElement* pRoot = Build(kThreeButtons);
  ASSERT_NE(pRoot, nullptr);
  CRecorder& first = Recorder({L"onUp", L"OnUp"});
  CRecorder& second = Recorder({L"onUp"});  // knows no "OnUp": that call is skipped
  CKTPMarkupDelegateMap* pMap = m_pContext->GetDelegateMap();

  pMap->SetHandler(&first);
  EXPECT_EQ(first.m_nRefs, 2u) << "the map holds the handler";
  Click(pRoot, L"a");
  Click(pRoot, L"b");
  Click(pRoot, L"c");
  EXPECT_EQ(first.calls, (std::vector<std::wstring>{L"onUp(a)", L"onUp(b)", L"OnUp(c)"}));

  pMap->SetHandler(&second);
  EXPECT_EQ(first.m_nRefs, 1u) << "the replaced handler is let go";
  Click(pRoot, L"a");
  Click(pRoot, L"c");
  EXPECT_EQ(second.calls, (std::vector<std::wstring>{L"onUp(a)"}));
  EXPECT_EQ(first.calls.size(), 3u);

  pMap->SetHandler(nullptr);
  EXPECT_EQ(second.m_nRefs, 1u);
  Click(pRoot, L"b");
  EXPECT_EQ(second.calls.size(), 1u);
}

TEST_F(MarkupDelegates, SetMethodBindsNamesResolvedAfterwardsAndHoldsItsObject) {
  CKTPMarkupUIElement* pFirst = Build(kThreeButtons);
  ASSERT_NE(pFirst, nullptr);
  CRecorder& handler = Recorder({L"onUp"});
  CRecorder& method = Recorder({L"onUp", L"other"});
  CKTPMarkupDelegateMap* pMap = m_pContext->GetDelegateMap();
  pMap->SetHandler(&handler);
  pMap->SetMethod(&method, L"onUp");
  pMap->SetMethod(nullptr, L"onUp");  // nothing
  pMap->SetMethod(&method, nullptr);  // nothing
  EXPECT_EQ(method.m_nRefs, 2u) << "the method's delegate holds its object";
  EXPECT_TRUE(pMap->Lookup(L"onUp")->IsKindOf(RUNTIME_CLASS(CKTPMarkupOleDelegate)));

  // The first tree bound the auto delegate and keeps it; a later build in
  // the same context binds the method.
  Click(pFirst, L"a");
  CKTPMarkupUIElement* pSecond = Build(L"<Border Name='late' MouseLeftButtonUp='onUp'/>");
  ASSERT_NE(pSecond, nullptr);
  Click(pSecond, L"late");
  EXPECT_EQ(handler.calls, (std::vector<std::wstring>{L"onUp(a)"}));
  EXPECT_EQ(method.calls, (std::vector<std::wstring>{L"onUp(late)"}));

  // Replacing the method again lets the first object go once no element
  // holds its delegate any more.
  CRecorder& replacement = Recorder({L"onUp"});
  pMap->SetMethod(&replacement, L"onUp");
  EXPECT_EQ(method.m_nRefs, 2u) << "the second tree still holds the delegate";
  m_roots.pop_back();
  pSecond->Release();
  EXPECT_EQ(method.m_nRefs, 1u);
}

TEST_F(MarkupDelegates, TheContextLetsGoOfWhatItHolds) {
  CRecorder& handler = Recorder({L"onUp"});
  CRecorder& method = Recorder({L"onUp"});
  {
    CKTPMarkupContext* pContext = new CKTPMarkupContext();
    pContext->GetDelegateMap()->SetHandler(&handler);
    pContext->GetDelegateMap()->SetMethod(&method, L"bound");
    CKTPMarkupDelegate* pAuto = pContext->GetDelegate(L"auto");
    pAuto->AddRef();  // an element that outlives the map
    pContext->Release();
    // The map is gone: the auto delegate finds no handler and calls nothing.
    pAuto->Execute(nullptr, nullptr);
    pAuto->Release();
  }
  EXPECT_EQ(handler.m_nRefs, 1u);
  EXPECT_EQ(method.m_nRefs, 1u);
  EXPECT_TRUE(handler.calls.empty());
}

}  // namespace
