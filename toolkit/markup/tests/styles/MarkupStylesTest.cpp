// Styles and triggers, resources and the thickness: what an element reads
// from its style, its triggers and its enclosing dictionaries, the load
// errors of setters and dictionaries, and the thickness text with its
// hostile rows.
#include <gtest/gtest.h>

#include <olectl.h>

#include <climits>
#include <functional>

#include "toolkit/markup/tests/testkit/MarkupInputFixture.h"
#include "toolkit/markup/values/KTPMarkupThickness.h"

using namespace markup_input_test;
using markup_values_test::LoadErrorOf;
using markup_values_test::TestBuilder;
using markup_values_test::Text;

namespace {

// A setter as markup loads it: the property's name and the value's text.
CKTPMarkupSetter* TextSetter(LPCWSTR lpszProperty, LPCWSTR lpszValue) {
  auto* pSetter = new CKTPMarkupSetter();
  if (lpszProperty) pSetter->SetValue(CKTPMarkupSetter::m_pPropertyProperty, Text(lpszProperty));
  if (lpszValue) pSetter->SetValue(CKTPMarkupSetter::m_pValueProperty, Text(lpszValue));
  return pSetter;
}

// A new style for test panels (one reference), loaded from setters given
// as (property, value) texts.
CKTPMarkupStyle* PanelStyle(CKTPMarkupBuilder* pBuilder,
                            std::initializer_list<std::pair<LPCWSTR, LPCWSTR>> setters) {
  CKTPMarkupAutoPtr<CKTPMarkupStyle> pStyle(static_cast<CKTPMarkupStyle*>(
      pBuilder->GetMarkupContext()->CreateMarkupObject(CKTPMarkupStyle::GetClassType())));
  CTestPanel::GetClassType()->AddRef();
  pStyle->SetValue(CKTPMarkupStyle::m_pTargetTypeProperty, CTestPanel::GetClassType());
  for (const auto& setter : setters) {
    CKTPMarkupAutoPtr<CKTPMarkupSetter> pSetter(TextSetter(setter.first, setter.second));
    pStyle->SetContentObject(pBuilder, pSetter);
  }
  return pStyle.Detach();
}

// Adds, as markup loads it, a trigger "when IsMouseOver is True, Label is
// lpszLabel".
void AddMouseOverTrigger(CKTPMarkupBuilder* pBuilder, CKTPMarkupStyle* pStyle, LPCWSTR lpszLabel) {
  auto* pTrigger = new CKTPMarkupTrigger();
  pTrigger->SetValue(CKTPMarkupSetter::m_pPropertyProperty, Text(L"IsMouseOver"));
  pTrigger->SetValue(CKTPMarkupSetter::m_pValueProperty, Text(L"True"));
  auto* pSetters = new CKTPMarkupSetterCollection();
  pSetters->Add(TextSetter(L"Label", lpszLabel));
  pTrigger->SetSetters(pSetters);
  CKTPMarkupAutoPtr<CKTPMarkupTriggerCollection> pTriggers(new CKTPMarkupTriggerCollection());
  pTriggers->Add(pTrigger);
  pStyle->SetPropertyObject(pBuilder, CKTPMarkupStyle::m_pTriggersProperty, pTriggers);
}

// The label an element reads.
std::wstring LabelOf(CKTPMarkupObject* pElement) { return TextOf(pElement->GetValue(CTestPanel::m_pLabelProperty)); }

std::wstring Joined(const std::vector<std::wstring>& lines) {
  std::wstring text;
  for (const auto& line : lines) text += (text.empty() ? L"" : L" | ") + line;
  return text;
}

class MarkupStyles : public ::testing::Test {
 protected:
  void SetUp() override { RegisterTestClasses(); }
  TestBuilder m_builder;
  CKTPMarkupBuilder* Builder() { return m_builder.Get(); }
  CKTPMarkupContext* Context() { return m_builder.Context(); }
};

}  // namespace

// Each row builds a styled element the way a loaded tree has it and reports
// what the element reads (or the load error).
TEST_F(MarkupStyles, ElementsReadTheirStylesAndTriggers) {
  struct Row {
    const char* lpszWhat;
    std::function<std::wstring(CKTPMarkupBuilder*)> run;
    std::wstring expected;
  };
  const Row rows[] = {
      {"the later of two setters of a property wins",
       [](CKTPMarkupBuilder* b) {
         CKTPMarkupAutoPtr<CTestPanel> p(NewPanel(b->GetMarkupContext()));
         p->SetValue(CKTPMarkupInputElement::m_pStyleProperty, PanelStyle(b, {{L"Label", L"first"}, {L"Label", L"second"}}));
         return LabelOf(p);
       },
       L"second"},
      {"a style's own setter beats its BasedOn, whose other setters apply",
       [](CKTPMarkupBuilder* b) {
         CKTPMarkupAutoPtr<CKTPMarkupStyle> pBase(PanelStyle(b, {{L"Label", L"base"}, {L"Tone", L"warm"}}));
         CKTPMarkupStyle* pStyle = PanelStyle(b, {{L"Label", L"own"}});
         pBase->AddRef();
         pStyle->SetValue(CKTPMarkupStyle::m_pBasedOnProperty, pBase);
         CKTPMarkupAutoPtr<CTestPanel> p(NewPanel(b->GetMarkupContext()));
         p->SetValue(CKTPMarkupInputElement::m_pStyleProperty, pStyle);
         return LabelOf(p) + L"," + TextOf(p->GetValue(CTestPanel::m_pToneProperty));
       },
       L"own,warm"},
      {"an IsMouseOver trigger applies, then reverts notifying with the style's value",
       [](CKTPMarkupBuilder* b) {
         CKTPMarkupStyle* pStyle = PanelStyle(b, {{L"Label", L"style"}});
         AddMouseOverTrigger(b, pStyle, L"hover");
         CKTPMarkupAutoPtr<CTestPanel> p(NewPanel(b->GetMarkupContext()));
         p->SetValue(CKTPMarkupInputElement::m_pStyleProperty, pStyle);
         KTPMarkupApplyStyles(p);
         p->m_changes.clear();
         p->OnMouseEnter(nullptr);
         std::wstring seen = LabelOf(p);
         p->OnMouseLeave(nullptr);
         return seen + L"," + LabelOf(p) + L" [" + Joined(p->m_changes) + L"]";
       },
       L"hover,style [Label: style -> hover | Label: hover -> style]"},
      {"a local value beats a trigger's",
       [](CKTPMarkupBuilder* b) {
         CKTPMarkupStyle* pStyle = PanelStyle(b, {{L"Label", L"style"}});
         AddMouseOverTrigger(b, pStyle, L"hover");
         CKTPMarkupAutoPtr<CTestPanel> p(NewPanel(b->GetMarkupContext()));
         p->SetValue(CKTPMarkupInputElement::m_pStyleProperty, pStyle);
         p->SetValue(CTestPanel::m_pLabelProperty, Text(L"local"));
         KTPMarkupApplyStyles(p);
         p->OnMouseEnter(nullptr);
         return LabelOf(p);
       },
       L"local"},
      {"an element without a Style takes the one an enclosing dictionary holds under its type",
       [](CKTPMarkupBuilder* b) {
         CKTPMarkupAutoPtr<CTestPanel> pRoot(NewPanel(b->GetMarkupContext()));
         CTestPanel* pChild = NewPanel(b->GetMarkupContext());
         pRoot->AddChild(pChild);
         auto* pResources = new CKTPMarkupResourceDictionary();
         CKTPMarkupAutoPtr<CKTPMarkupStyle> pStyle(PanelStyle(b, {{L"Label", L"implicit"}}));
         pResources->SetContentObject(b, pStyle);
         pRoot->SetValue(CKTPMarkupInputElement::m_pResourcesProperty, pResources);
         std::wstring before = LabelOf(pChild);
         KTPMarkupApplyStyles(pRoot);
         return before + L"," + LabelOf(pChild);
       },
       L"(null),implicit"},
      {"a setter naming only its Property",
       [](CKTPMarkupBuilder* b) {
         return LoadErrorOf([b] { CKTPMarkupAutoPtr<CKTPMarkupStyle> s(PanelStyle(b, {{L"Label", nullptr}})); });
       },
       L"Must specify both Property and Value for Setter."},
      {"a setter naming only its Value",
       [](CKTPMarkupBuilder* b) {
         return LoadErrorOf([b] { CKTPMarkupAutoPtr<CKTPMarkupStyle> s(PanelStyle(b, {{nullptr, L"x"}})); });
       },
       L"Must specify both Property and Value for Setter."},
      {"a setter naming a property the target type does not have",
       [](CKTPMarkupBuilder* b) {
         return LoadErrorOf([b] { CKTPMarkupAutoPtr<CKTPMarkupStyle> s(PanelStyle(b, {{L"Colour", L"x"}})); });
       },
       L"Cannot find the Style Property 'Colour'"},
      {"a setter whose value does not convert to the property's type",
       [](CKTPMarkupBuilder* b) {
         return LoadErrorOf([b] { CKTPMarkupAutoPtr<CKTPMarkupStyle> s(PanelStyle(b, {{L"IsMouseOver", L"maybe"}})); });
       },
       L"Cannot convert string in attribute 'IsMouseOver' to object of type 'CKTPMarkupBool'"},
  };
  for (const Row& row : rows) {
    std::wstring seen;
    try {
      seen = row.run(Builder());
    } catch (CKTPMarkupBuilderException* pException) {
      pException->Delete();
      seen = L"(unexpected load error)";
    }
    EXPECT_EQ(seen, row.expected) << row.lpszWhat;
  }
}

// Leaving and entering again, many times, neither piles up active triggers
// nor leaves a value behind; a trigger without setters is let go too.
TEST_F(MarkupStyles, TriggersComeAndGoWithoutPilingUp) {
  CKTPMarkupStyle* pStyle = PanelStyle(Builder(), {{L"Label", L"style"}});
  AddMouseOverTrigger(Builder(), pStyle, L"hover");
  // A second trigger with no setters at all.
  auto* pBare = new CKTPMarkupTrigger(CKTPMarkupInputElement::m_pIsMouseOverProperty, KTPMarkupCreateTrueValue());
  pStyle->GetTriggers()->Add(pBare);
  CKTPMarkupAutoPtr<CTestPanel> p(NewPanel(Context()));
  p->SetValue(CKTPMarkupInputElement::m_pStyleProperty, pStyle);
  KTPMarkupApplyStyles(p);
  for (int i = 0; i < 50; ++i) {
    p->OnMouseEnter(nullptr);
    ASSERT_EQ(LabelOf(p), L"hover");
    p->OnMouseLeave(nullptr);
    ASSERT_EQ(LabelOf(p), L"style");
  }
  ASSERT_NE(p->GetActiveTriggers(), nullptr);
  EXPECT_EQ(p->GetActiveTriggers()->GetCount(), 0);
}

// Triggers whose setters feed each other's conditions in a ring end instead
// of recursing without end.
TEST_F(MarkupStyles, TriggersInARingEnd) {
  // When Label is "a", Tone becomes "b"; when Tone is "b", Label becomes "c";
  // when Label is "c"... nothing holds still.
  auto* pStyle = static_cast<CKTPMarkupStyle*>(Context()->CreateMarkupObject(CKTPMarkupStyle::GetClassType()));
  auto* pTriggers = new CKTPMarkupTriggerCollection();
  auto add = [&](CKTPMarkupDependencyProperty* pWhen, LPCWSTR lpszIs, CKTPMarkupDependencyProperty* pSet,
                 LPCWSTR lpszTo) {
    auto* pTrigger = new CKTPMarkupTrigger(pWhen, Text(lpszIs));
    auto* pSetters = new CKTPMarkupSetterCollection();
    pSetters->Add(new CKTPMarkupSetter(pSet, Text(lpszTo)));
    pTrigger->SetSetters(pSetters);
    pTriggers->Add(pTrigger);
  };
  add(CTestPanel::m_pToneProperty, L"plain", CTestPanel::m_pLabelProperty, L"a");
  add(CTestPanel::m_pLabelProperty, L"a", CTestPanel::m_pToneProperty, L"b");
  add(CTestPanel::m_pToneProperty, L"b", CTestPanel::m_pLabelProperty, L"c");
  pStyle->SetTriggers(pTriggers);
  CKTPMarkupAutoPtr<CTestPanel> p(NewPanel(Context()));
  p->SetValue(CKTPMarkupInputElement::m_pStyleProperty, pStyle);
  KTPMarkupApplyStyles(p);
  // The ring is cut where its updates nest too deep; what it leaves is a
  // state of the ring, with no trigger piled up.
  struct State {
    std::wstring label, tone;
    int nActive;
    bool operator==(const State&) const = default;
  };
  auto state = [&] {
    CKTPMarkupTriggerCollection* pActive = p->GetActiveTriggers();
    return State{LabelOf(p), TextOf(p->GetValue(CTestPanel::m_pToneProperty)), pActive ? pActive->GetCount() : 0};
  };
  const State settled = state();
  EXPECT_TRUE(settled.label == L"a" || settled.label == L"c");
  EXPECT_LE(settled.nActive, 3);
  // A local Tone holds the ring still: only "when Tone is b" applies.
  p->SetValue(CTestPanel::m_pToneProperty, Text(L"b"));
  EXPECT_EQ(LabelOf(p), L"c");
  EXPECT_EQ(TextOf(p->GetValue(CTestPanel::m_pToneProperty)), L"b");
  EXPECT_LE(state().nActive, 3);
  // Letting it go leaves the element as the ring first left it.
  p->SetValue(CTestPanel::m_pToneProperty, nullptr);
  EXPECT_TRUE(state() == settled);
}

namespace {

// Runs fn on a fiber of this thread (so its markup types stay the ones the
// test made objects with) that asks for a stack of nBytes; returns the stack
// the fiber got (the system may give more than asked).
SIZE_T OnSmallStack(SIZE_T nBytes, const std::function<void()>& fn) {
  struct Call {
    const std::function<void()>* pFn;
    LPVOID pReturn;
    SIZE_T nReserved;
  } call{&fn, nullptr, 0};
  const BOOL bConverted = !::IsThreadAFiber();
  call.pReturn = bConverted ? ::ConvertThreadToFiber(nullptr) : ::GetCurrentFiber();
  if (!call.pReturn) return 0;
  LPVOID pFiber = ::CreateFiberEx(
      nBytes, nBytes, 0,
      [](LPVOID pParameter) {
        auto* pCall = static_cast<Call*>(pParameter);
        MEMORY_BASIC_INFORMATION info{};
        ::VirtualQuery(&info, &info, sizeof(info));
        pCall->nReserved =
            static_cast<SIZE_T>(static_cast<BYTE*>(reinterpret_cast<NT_TIB*>(NtCurrentTeb())->StackBase) -
                                static_cast<BYTE*>(info.AllocationBase));
        (*pCall->pFn)();
        ::SwitchToFiber(pCall->pReturn);
      },
      &call);
  if (pFiber) {
    ::SwitchToFiber(pFiber);
    ::DeleteFiber(pFiber);
  }
  if (bConverted) ::ConvertFiberToThread();
  return call.nReserved;
}

}  // namespace

// Sealing walks a BasedOn chain in a loop, however long a chain made in code
// is: a chain of one style per 32 bytes of a small stack seals on it, where
// a walk of one call per style would need more than the whole stack (each
// call takes its return address and its 32 bytes of argument room at the
// least). Markup may not build one longer than kMaxBasedOnDepth, which is
// also as far as triggers look.
TEST_F(MarkupStyles, BasedOnChainsSealInALoopAndLoadUpToTheirLimit) {
  const int kLimit = CKTPMarkupStyle::kMaxBasedOnDepth;
  // styles[0] is the deepest base; each later one is based on the one before.
  std::vector<CKTPMarkupStyle*> styles;
  auto chain = [&](int nLength) {
    for (int i = 0; i < nLength; ++i) {
      CKTPMarkupStyle* pStyle = PanelStyle(Builder(), {{L"Label", i == 0 ? L"deepest" : L"upper"}});
      if (i == 0) pStyle->SetContentObject(Builder(), CKTPMarkupAutoPtr<CKTPMarkupSetter>(TextSetter(L"Tone", L"deep")));
      if (!styles.empty()) {
        styles.back()->AddRef();
        pStyle->SetValue(CKTPMarkupStyle::m_pBasedOnProperty, styles.back());
      }
      styles.push_back(pStyle);
    }
  };
  auto releaseAll = [&] {
    // From the top, so that no release runs down the chain.
    for (auto it = styles.rbegin(); it != styles.rend(); ++it) (*it)->Release();
    styles.clear();
  };

  constexpr SIZE_T kStack = 128 * 1024;
  const SIZE_T nStack = OnSmallStack(kStack, [] {});
  ASSERT_GE(nStack, kStack);
  chain(static_cast<int>(nStack / 32));
  EXPECT_EQ(OnSmallStack(kStack, [&] { styles.back()->Seal(); }), nStack);
  EXPECT_EQ(TextOf(styles.back()->GetStyleValue(CTestPanel::m_pToneProperty)), L"deep");
  EXPECT_EQ(TextOf(styles.back()->GetStyleValue(CTestPanel::m_pLabelProperty)), L"upper");
  EXPECT_TRUE(styles.front()->IsSealed());
  EXPECT_EQ(TextOf(styles.front()->GetStyleValue(CTestPanel::m_pLabelProperty)), L"deepest");
  releaseAll();

  // Loading: a base whose own chain is at the limit is refused.
  chain(kLimit);
  CKTPMarkupAutoPtr<CKTPMarkupStyle> pAtLimit(PanelStyle(Builder(), {}));
  EXPECT_EQ(LoadErrorOf([&] {
              pAtLimit->SetPropertyObject(Builder(), CKTPMarkupStyle::m_pBasedOnProperty, styles.back());
            }),
            L"");
  CKTPMarkupAutoPtr<CKTPMarkupStyle> pPast(PanelStyle(Builder(), {}));
  EXPECT_EQ(LoadErrorOf([&] { pPast->SetPropertyObject(Builder(), CKTPMarkupStyle::m_pBasedOnProperty, pAtLimit); }),
            L"A BasedOn chain may not be longer than " + std::to_wstring(kLimit) + L" styles");
  EXPECT_EQ(pPast->GetBasedOn(), nullptr);
  pAtLimit->SetValue(CKTPMarkupStyle::m_pBasedOnProperty, nullptr);
  releaseAll();
}

// A type's default style answers below the element's own style, and sealing
// cuts the style off its parent.
TEST_F(MarkupStyles, DefaultStyleOfTheTypeAnswersLast) {
  CKTPMarkupStyle* pDefault = PanelStyle(Builder(), {{L"Label", L"default"}, {L"Tone", L"cool"}});
  KTPMarkupSetDefaultStyle(CTestPanel::GetClassType(), pDefault);
  {
    CKTPMarkupAutoPtr<CTestPanel> p(NewPanel(Context()));
    EXPECT_EQ(LabelOf(p), L"default");
    p->SetValue(CKTPMarkupInputElement::m_pStyleProperty, PanelStyle(Builder(), {{L"Label", L"own"}}));
    EXPECT_EQ(LabelOf(p), L"own");
    EXPECT_EQ(TextOf(p->GetValue(CTestPanel::m_pToneProperty)), L"cool");
    EXPECT_EQ(p->GetStyle()->GetParent(), nullptr);
  }
  KTPMarkupSetDefaultStyle(CTestPanel::GetClassType(), nullptr);
}

// An element that asked for its type's default style before the type had
// one follows the type once it has one, and again once it has none.
TEST_F(MarkupStyles, DefaultStyleGivenLaterReachesElementsThatAskedBefore) {
  // A default style given and taken back: from now on every element asks.
  KTPMarkupSetDefaultStyle(CTestPanel::GetClassType(), PanelStyle(Builder(), {}));
  KTPMarkupSetDefaultStyle(CTestPanel::GetClassType(), nullptr);
  CKTPMarkupAutoPtr<CTestPanel> p(NewPanel(Context()));
  auto hover = [&](bool bOver) {
    p->SetValue(CKTPMarkupInputElement::m_pIsMouseOverProperty, bOver ? KTPMarkupCreateTrueValue() : nullptr);
    return LabelOf(p);
  };
  EXPECT_NE(hover(true), L"hover");
  EXPECT_NE(hover(false), L"hover");

  CKTPMarkupStyle* pDefault = PanelStyle(Builder(), {});
  AddMouseOverTrigger(Builder(), pDefault, L"hover");
  KTPMarkupSetDefaultStyle(CTestPanel::GetClassType(), pDefault);
  EXPECT_EQ(hover(true), L"hover");
  EXPECT_NE(hover(false), L"hover");

  KTPMarkupSetDefaultStyle(CTestPanel::GetClassType(), nullptr);
  EXPECT_NE(hover(true), L"hover");
}

// An implicit style outlives the dictionary that held it while an element
// still reads it.
TEST_F(MarkupStyles, ImplicitStyleOutlivesItsDictionary) {
  CKTPMarkupAutoPtr<CTestPanel> pRoot(NewPanel(Context()));
  CTestPanel* pChild = NewPanel(Context());
  pRoot->AddChild(pChild);
  pChild->AddRef();
  CKTPMarkupAutoPtr<CTestPanel> holdChild(pChild);
  auto* pResources = new CKTPMarkupResourceDictionary();
  CKTPMarkupAutoPtr<CKTPMarkupStyle> pStyle(PanelStyle(Builder(), {{L"Label", L"implicit"}}));
  pResources->SetContentObject(Builder(), pStyle);
  pRoot->SetValue(CKTPMarkupInputElement::m_pResourcesProperty, pResources);
  KTPMarkupApplyStyles(pRoot);
  ASSERT_EQ(pChild->GetStyle(), pStyle.Get());
  // The root is a panel too: the style serves both.
  EXPECT_EQ(RefsOf(pStyle), 4u) << "ours, the dictionary's and the two elements'";
  pStyle.Reset();
  pRoot->SetValue(CKTPMarkupInputElement::m_pResourcesProperty, nullptr);
  EXPECT_EQ(RefsOf(pChild->GetStyle()), 2u);
  EXPECT_EQ(LabelOf(pChild), L"implicit");
}

// ---- resources ---------------------------------------------------------------------

TEST_F(MarkupStyles, ResourcesAreFoundUpTheTreeOnly) {
  // root (Resources: "accent") > [left (Resources: "own"), right]; right's
  // style has a setter whose value looks up from inside the style.
  CKTPMarkupAutoPtr<CTestPanel> pRoot(NewPanel(Context()));
  CTestPanel* pLeft = NewPanel(Context());
  CTestPanel* pRight = NewPanel(Context());
  pRoot->AddChild(pLeft);
  pRoot->AddChild(pRight);
  CKTPMarkupAutoPtr<CKTPMarkupString> accentKey(Text(L"accent"));
  CKTPMarkupAutoPtr<CKTPMarkupString> ownKey(Text(L"own"));
  CKTPMarkupAutoPtr<CKTPMarkupString> styleKey(Text(L"inStyle"));
  auto* pRootResources = new CKTPMarkupResourceDictionary();
  CKTPMarkupAutoPtr<CKTPMarkupString> accent(Text(L"orange"));
  accent->SetValue(CKTPMarkupObject::m_pKeyProperty, Text(L"accent"));
  pRootResources->SetContentObject(Builder(), accent);
  pRoot->SetValue(CKTPMarkupInputElement::m_pResourcesProperty, pRootResources);
  auto* pLeftResources = new CKTPMarkupResourceDictionary();
  CKTPMarkupAutoPtr<CKTPMarkupString> own(Text(L"green"));
  own->SetValue(CKTPMarkupObject::m_pKeyProperty, Text(L"own"));
  pLeftResources->SetContentObject(Builder(), own);
  pLeft->SetValue(CKTPMarkupInputElement::m_pResourcesProperty, pLeftResources);
  CKTPMarkupStyle* pStyle = PanelStyle(Builder(), {{L"Label", L"x"}});
  auto* pStyleResources = new CKTPMarkupResourceDictionary();
  CKTPMarkupAutoPtr<CKTPMarkupString> inStyle(Text(L"blue"));
  inStyle->SetValue(CKTPMarkupObject::m_pKeyProperty, Text(L"inStyle"));
  pStyleResources->SetContentObject(Builder(), inStyle);
  pStyle->SetValue(CKTPMarkupStyle::m_pResourcesProperty, pStyleResources);
  pRight->SetValue(CKTPMarkupInputElement::m_pStyleProperty, pStyle);
  // A style still loading (unsealed) keeps its logical parent: here the
  // root's ToolTip.
  CKTPMarkupStyle* pLoose = PanelStyle(Builder(), {{L"Label", L"y"}});
  pLoose->SetValue(CKTPMarkupStyle::m_pResourcesProperty, new CKTPMarkupResourceDictionary());
  pRoot->SetValue(CKTPMarkupInputElement::m_pToolTipProperty, pLoose);
  ASSERT_EQ(pLoose->GetParent(), pRoot.Get());
  CKTPMarkupObject* pInsideStyle = pStyle->GetSetters()->GetSetter(0)->GetValue();
  CKTPMarkupObject* pInsideLoose = pLoose->GetSetters()->GetSetter(0)->GetValue();

  EXPECT_EQ(TextOf(KTPMarkupFindResource(pLeft, accentKey)), L"orange") << "from a descendant";
  EXPECT_EQ(TextOf(KTPMarkupFindResource(pLeft, ownKey)), L"green") << "its own";
  EXPECT_EQ(KTPMarkupFindResource(pRight, ownKey), nullptr) << "not a sibling's";
  EXPECT_EQ(TextOf(KTPMarkupFindResource(pRight, styleKey)), L"blue") << "its explicit style's";
  EXPECT_EQ(TextOf(KTPMarkupFindResource(pInsideStyle, styleKey)), L"blue") << "from inside the style";
  EXPECT_EQ(pLoose->FindResource(accentKey), nullptr) << "not past the style";
  EXPECT_EQ(KTPMarkupFindResource(pInsideLoose, accentKey), nullptr) << "not past the style, from inside it";
  EXPECT_EQ(TextOf(KTPMarkupFindResource(pRoot, accentKey)), L"orange") << "but from the style's parent";
  EXPECT_EQ(TextOf(KTPMarkupFindResource(pRootResources, accentKey)), L"orange") << "a dictionary itself";
}

TEST_F(MarkupStyles, DictionaryKeysMustBeThereAndUnique) {
  CKTPMarkupAutoPtr<CKTPMarkupResourceDictionary> pResources(new CKTPMarkupResourceDictionary());
  CKTPMarkupAutoPtr<CKTPMarkupString> unkeyed(Text(L"no key"));
  EXPECT_EQ(LoadErrorOf([&] { pResources->SetContentObject(Builder(), unkeyed); }),
            L"Objects added to Dictionary must have Key attribute or some other type of associated Key");
  EXPECT_EQ(LoadErrorOf([&] { pResources->SetContentObject(Builder(), nullptr); }),
            L"Objects added to Dictionary must have Key attribute or some other type of associated Key");
  // Two styles without Key for one target type share the type as key.
  CKTPMarkupAutoPtr<CKTPMarkupStyle> pFirst(PanelStyle(Builder(), {}));
  CKTPMarkupAutoPtr<CKTPMarkupStyle> pSecond(PanelStyle(Builder(), {}));
  EXPECT_EQ(LoadErrorOf([&] { pResources->SetContentObject(Builder(), pFirst); }), L"");
  EXPECT_EQ(LoadErrorOf([&] { pResources->SetContentObject(Builder(), pSecond); }),
            L"Dictionary key is already used. Key attributes must be unique.");
  EXPECT_EQ(pResources->Lookup(CTestPanel::GetClassType()), pFirst.Get());
  EXPECT_EQ(pResources->GetCount(), 1);
}

// ---- thickness ------------------------------------------------------------------------

TEST(MarkupThickness, TextConvertsWithUnitsAndSaturates) {
  markup_values_test::PropertyWithFlags(0);
  struct Row {
    LPCWSTR lpszText;
    int nFlags;  // of the property converted for (PropertyWithFlags), at 144 DPI
    bool bConverts;
    int l, t, r, b;
  };
  constexpr int kMax = INT_MAX;
  constexpr int kMin = INT_MIN;
  const Row rows[] = {
      {L"5", 0, true, 5, 5, 5, 5},
      {L"1,2,3,4", 0, true, 1, 2, 3, 4},
      {L"1pt, 2pt, 3pt, 4pt", 0, true, 1, 3, 4, 5},
      {L"1in", 0, true, 96, 96, 96, 96},
      {L"1cm", 0, true, 37, 37, 37, 37},
      {L"10mm", 0, true, 37, 37, 37, 37},
      {L"1, 2, 3", 0, false},
      {L"1pt, 2, 3, 4", 0, false},
      {L"", 0, true, 0, 0, 0, 0},
      {L"in", 0, true, 0, 0, 0, 0},
      // The numbers of the four-value form read as "%i" does: 0x is
      // hexadecimal, a leading 0 octal.
      {L"0x10, 010, 0, -0x7FFFFFFF", 0, true, 16, 8, 0, -0x7FFFFFFF},
      {L"0x, 1, 2, 3", 0, false},
      {L"08, 1, 2, 3", 0, false},
      {L"0x7FFFFFFFin, 1in, 1in, 1in", 0, true, kMax, 96, 96, 96},
      {L"0x7FFFFFFFpt, -0x80000000pt, 0x7FFFFFFFpt, 1pt", 0, true, kMax, kMin, kMax, 1},
      {L"0x7FFFFFFFmm, -0x80000000mm, 1mm, 0mm", 0, true, kMax, kMin, 3, 0},
      {L"2147483647cm, -2147483648cm, 1cm, 0cm", 0, true, kMax, kMin, 37, 0},
      // Every number carries the unit of the last one.
      {L"1pt, 2pt, 3mm, 4pt", 0, false},
      {L"0xFFFFFFFF, -0xFFFFFFFFFF, 0xFFFFFFFFFFFFFFFFFFFF, 1", 0, true, kMax, kMin, kMax, 1},
      {L"2147483647in", 0, true, kMax, kMax, kMax, kMax},
      {L"-2147483648cm", 0, true, kMin, kMin, kMin, kMin},
      {L"123456789012345678901234567890123456789012345678901234567890", 0, true, kMax, kMax, kMax, kMax},
      {L"123456789012345678901234567890123456789012345678901234567890, "
       L"-123456789012345678901234567890123456789012345678901234567890, 0, 0",
       0, true, kMax, kMin, 0, 0},
      // DPI: each flag scales its own axis.
      {L"10", 0x40, true, 15, 10, 15, 10},
      {L"10", 0x80, true, 10, 15, 10, 15},
      {L"10", 0xC0, true, 15, 15, 15, 15},
      {L"0x7FFFFFFF, -0x80000000, 2147483647, 1", 0xC0, true, kMax, kMin, kMax, 2},
  };
  TestBuilder builder(144);
  for (const Row& row : rows) {
    CKTPMarkupAutoPtr<CKTPMarkupThickness> pConverter(new CKTPMarkupThickness());
    pConverter->SetAssociatedProperty(markup_values_test::PropertyWithFlags(row.nFlags));
    CKTPMarkupAutoPtr<CKTPMarkupString> pText(Text(row.lpszText));
    CKTPMarkupAutoPtr<CKTPMarkupObject> pResult(pConverter->ConvertFrom(builder.Get(), pText));
    const std::string what(row.lpszText, row.lpszText + wcslen(row.lpszText));
    ASSERT_EQ(pResult.Get() != nullptr, row.bConverts) << what;
    if (!pResult) continue;
    auto* p = static_cast<CKTPMarkupThickness*>(pResult.Get());
    EXPECT_EQ(p->GetLeft(), row.l) << what;
    EXPECT_EQ(p->GetTop(), row.t) << what;
    EXPECT_EQ(p->GetRight(), row.r) << what;
    EXPECT_EQ(p->GetBottom(), row.b) << what;
  }
}

TEST(MarkupThickness, DeflateStopsEdgesOnTheirOpposites) {
  CKTPMarkupAutoPtr<CKTPMarkupThickness> six(new CKTPMarkupThickness(6));
  EXPECT_EQ(CKTPMarkupThickness::DeflateRect(CRect(0, 0, 10, 10), six), CRect(6, 6, 6, 6));
  EXPECT_EQ(CKTPMarkupThickness::DeflateRect(CRect(0, 0, 20, 30), six), CRect(6, 6, 14, 24));
  EXPECT_EQ(CKTPMarkupThickness::DeflateRect(CRect(1, 2, 3, 4), nullptr), CRect(1, 2, 3, 4));
  CKTPMarkupAutoPtr<CKTPMarkupThickness> huge(new CKTPMarkupThickness(INT_MAX, INT_MIN, INT_MAX, INT_MIN));
  const CRect rc = CKTPMarkupThickness::DeflateRect(CRect(0, 0, INT_MAX, INT_MAX), huge);
  EXPECT_EQ(rc.left, INT_MAX);
  EXPECT_EQ(rc.right, INT_MAX) << "the right edge stops on the left one";
  EXPECT_EQ(rc.top, INT_MIN);
}

// The sides through automation; the shared default raises the read-only
// error and stays as it was.
TEST_F(MarkupStyles, ThicknessSidesThroughAutomation) {
  CKTPMarkupAutoPtr<CKTPMarkupThickness> p(new CKTPMarkupThickness(1, 2, 3, 4));
  IDispatch* pDispatch = p->GetIDispatch(FALSE);
  ASSERT_NE(pDispatch, nullptr);
  for (DISPID id = 100; id <= 103; ++id) {
    VARIANT result;
    ::VariantInit(&result);
    ASSERT_EQ(Invoke(pDispatch, id, DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result.lVal, id - 99);
    ASSERT_EQ(Invoke(pDispatch, id, DISPATCH_PROPERTYPUT, {I4(id * 10)}, nullptr), S_OK);
  }
  EXPECT_EQ(p->GetLeft(), 1000);
  EXPECT_EQ(p->GetBottom(), 1030);

  CKTPMarkupAutoPtr<CTestPanel> pPanel(NewPanel(Context()));
  auto* pDefault = static_cast<CKTPMarkupThickness*>(pPanel->GetValue(CTestPanel::m_pPaddingProperty));
  ASSERT_NE(pDefault, nullptr);
  ASSERT_TRUE(pDefault->IsFrozen());
  EXCEPINFO info = {};
  EXPECT_EQ(Invoke(pDefault->GetIDispatch(FALSE), 100, DISPATCH_PROPERTYPUT, {I4(50)}, nullptr, &info),
            DISP_E_EXCEPTION);
  EXPECT_EQ(info.scode, CTL_E_SETNOTSUPPORTED);
  ClearExcepInfo(info);
  EXPECT_EQ(pDefault->GetLeft(), 2);
  VARIANT result;
  ::VariantInit(&result);
  EXPECT_EQ(Invoke(pDefault->GetIDispatch(FALSE), 100, DISPATCH_PROPERTYGET, {}, &result), S_OK)
      << "reading a frozen side is fine";
}
