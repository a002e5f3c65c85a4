// The static-extension tree of a context: exact paths of letter segments,
// system colours and their keys, shared frozen values, ambient colours that
// follow the application, and theme brushes that ask their theme first.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/common/drawing/KTPPaintManagerCustomAccentColorProvider.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/extensions/KTPMarkupAmbientColorsStaticExtension.h"
#include "toolkit/markup/extensions/KTPMarkupStaticExtension.h"
#include "toolkit/markup/extensions/KTPMarkupThemeBrushStaticExtension.h"
#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/values/KTPMarkupColor.h"
#include "toolkit/markup/values/KTPMarkupColorKey.h"
#include "toolkit/markup/values/KTPMarkupInt.h"
#include "toolkit/markup/tests/testkit/MarkupRefs.h"

namespace {

// ASCII texts for failure messages.
std::string Narrow(LPCWSTR lpsz) {
  // A null pointer gives an empty text, because the loop tests the pointer before it reads a
  // character. Anything from 128 up becomes a question mark.
  std::string text;
  for (; lpsz && *lpsz; ++lpsz) text += static_cast<char>(*lpsz < 128 ? *lpsz : '?');
  return text;
}

// The value travels as a VT_I4 VARIANT through the application's own setter, so whatever observes
// the property reacts before this returns. The tests rely on that and read the new colours on the
// next line.
void SetAmbient(int nProperty, LONG nValue) {
  VARIANT value;
  ::VariantInit(&value);
  value.vt = VT_I4;
  value.lVal = nValue;
  KTPApplication().SetAmbientProperty(nProperty, value);
}

// A context per test; the application's ambient properties are put back as
// start-up left them.
class MarkupStaticExtensions : public ::testing::Test {
 protected:
  void SetUp() override { m_pContext = new CKTPMarkupContext(); }
  // The context goes first. Theme leaves in its tree point at providers that were locals of the
  // test body and are already destroyed here, so resetting the accent while the leaves still lived
  // would ask a dead provider.
  void TearDown() override {
    m_pContext->Release();
    SetAmbient(0, -1);
    SetAmbient(1, -1);
    SetAmbient(2, 0);
  }
  // The value at the path (one reference) or NULL.
  CKTPMarkupObject* Provide(LPCWSTR lpszPath) { return m_pContext->GetExtensionRoot()->ProvideValue(lpszPath); }

  // Holds the one reference made in SetUp and given up in TearDown. A test may call Cleanup on it,
  // after which the next Provide builds the tree anew.
  CKTPMarkupContext* m_pContext = nullptr;
};

// Stands in for a theme. It has a colour for index 1 only and answers every other index with -1,
// which the leaves take as "no colour of my own". The counter shows when a leaf really asked and
// when it used a brush it had already built.
class CTestAccentProvider : public IKTPPaintManagerCustomAccentColorProvider {
 public:
  COLORREF GetCustomAccentColor(int nIndex) override {
    ++m_nAsked;
    return nIndex == 1 ? RGB(1, 2, 3) : static_cast<COLORREF>(-1);
  }
  int m_nAsked = 0;
};

// Reads the colour without touching the reference count, so the caller still owns the object. An
// object that is no solid brush, or NULL, records a failure and gives 0xDEAD instead of being
// dereferenced.
COLORREF BrushColour(CKTPMarkupObject* pObject) {
  auto* pBrush =
      static_cast<CKTPMarkupSolidColorBrush*>(KTPMarkupDynamicCast(CKTPMarkupSolidColorBrush::GetClassType(), pObject));
  // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning
  // COLORREF cannot do.
  EXPECT_NE(pBrush, nullptr);
  return pBrush ? pBrush->GetColor() : 0xDEADu;
}

}  // namespace

TEST_F(MarkupStaticExtensions, PathsMatchExactlyThroughSegmentsOfLettersOnly) {
  using Check = std::function<void(CKTPMarkupObject*)>;
  // An empty std::function converts to false. The loop below uses that to tell rows that must give
  // NULL from rows that must give a value.
  const Check kNone;
  // The index is a GetSysColor number, captured by value because the returned check runs long
  // after this call has ended.
  auto brushOf = [](int nIndex) {
    return Check([nIndex](CKTPMarkupObject* p) {
      EXPECT_EQ(BrushColour(p), ::GetSysColor(nIndex));
      EXPECT_EQ(static_cast<CKTPMarkupSolidColorBrush*>(p)->GetColorValue()->GetAlpha(), 0xFF);
    });
  };
  struct Row {
    LPCWSTR lpszPath;
    Check check;  // empty: the path gives NULL
  };
  const Row rows[] = {
      {L"SystemColors.ControlBrush", brushOf(15)},
      {L"SystemColors.ControlColor",
       [](CKTPMarkupObject* p) {
         // The type is checked before the static_cast below relies on it. A failed ASSERT leaves
         // only this lambda, so the remaining rows still run.
         ASSERT_EQ(p->GetType(), CKTPMarkupColor::GetClassType());
         // The markup colour carries alpha in its top byte, which GetSysColor leaves zero. OR-ing
         // in 0xFF000000 therefore gives the opaque form of the same colour.
         EXPECT_EQ(static_cast<CKTPMarkupColor*>(p)->GetValue(), 0xFF000000u | ::GetSysColor(15));
       }},
      {L"SystemColors.WindowColorKey",
       [](CKTPMarkupObject* p) {
         // A key carries the number of the system colour and not its current value: 5 is
         // COLOR_WINDOW, for the colour key here and the brush key below alike.
         ASSERT_EQ(p->GetType(), CKTPMarkupColorKey::GetClassType());
         EXPECT_EQ(static_cast<CKTPMarkupColorKey*>(p)->GetIndex(), 5);
       }},
      {L"SystemColors.WindowBrushKey",
       [](CKTPMarkupObject* p) {
         ASSERT_EQ(p->GetType(), CKTPMarkupBrushKey::GetClassType());
         EXPECT_EQ(static_cast<CKTPMarkupBrushKey*>(p)->GetKey(), 5);
       }},
      {L"SystemColors.ControlLightLightBrush", brushOf(20)},
      {L"SystemColors.ActiveCaptionTextBrush", brushOf(9)},
      {L"SystemColors.HotTrackBrush", brushOf(26)},
      {L"SystemColors.MenuBarBrush", brushOf(30)},
      {L"SystemColors.ScrollBarBrush", brushOf(0)},
      {L"AmbientColors.AccentBrush", [](CKTPMarkupObject* p) { BrushColour(p); }},
      // Case, shape and characters.
      {L"systemcolors.ControlBrush", kNone},
      {L"SystemColors.controlBrush", kNone},
      {L"SystemColors", kNone},
      {L"SystemColors.ControlBrush.X", kNone},
      {L"Theme.Colors.Brush2", kNone},
      {L"SystemColors.Control-Brush", kNone},
      {L"SystemColors.Control2Brush", kNone},
      {L"SystemColors.ControlBrush ", kNone},
      {L" SystemColors.ControlBrush", kNone},
      {L"", kNone},
      {L".", kNone},
      {L"SystemColors.", kNone},
      {L".SystemColors.ControlBrush", kNone},
      {L"SystemColors..ControlBrush", kNone},
      {L"__root__.SystemColors.ControlBrush", kNone},
  };
  for (const Row& row : rows) {
    // Provide hands over one reference and the auto pointer gives it back at the end of each pass.
    CKTPMarkupAutoPtr<CKTPMarkupObject> pValue(Provide(row.lpszPath));
    const std::string what = Narrow(row.lpszPath);
    ASSERT_EQ(pValue.Get() != nullptr, static_cast<bool>(row.check)) << what;
    if (row.check) {
      // Failures inside the check would name only the lambda's line; the trace adds the path of
      // the row.
      SCOPED_TRACE(what);
      row.check(pValue);
    }
  }
  EXPECT_EQ(m_pContext->GetExtensionRoot()->ProvideValue(nullptr), nullptr);
  CKTPMarkupStaticExtension* pSystem = m_pContext->GetExtensionRoot()->FindExtension(L"SystemColors");
  ASSERT_NE(pSystem, nullptr);
  // Thirty colour names with four leaves each, Brush, Color, BrushKey and ColorKey, make 120
  // direct children. Adding a system colour changes this number.
  EXPECT_EQ(pSystem->GetChildCount(), 30 * 4);
  EXPECT_TRUE(m_pContext->GetExtensionRoot()->FindExtension(L"SystemColors.MenuTextBrushKey")->IsProperty());
}

TEST_F(MarkupStaticExtensions, ALeafHandsOutItsOneFrozenValueWhichOutlivesTheTree) {
  CKTPMarkupObject* pFirst = Provide(L"SystemColors.WindowBrush");
  ASSERT_NE(pFirst, nullptr);
  // Taken while the tree and this test both hold the brush, so the second request must raise it by
  // exactly one.
  const DWORD nRefs = RefsOf(pFirst);
  CKTPMarkupObject* pSecond = Provide(L"SystemColors.WindowBrush");
  EXPECT_EQ(pSecond, pFirst) << "one object, shared";
  EXPECT_EQ(RefsOf(pFirst), nRefs + 1);
  pSecond->Release();
  EXPECT_TRUE(pFirst->IsFrozen()) << "a script cannot recolour every element that shows it";
  EXPECT_EQ(pFirst->GetMarkupContext(), nullptr) << "values hold no context: the context owns the tree";

  // Drops the whole tree while pFirst is still held. The single reference left is the test's own,
  // and the brush must still be readable through it.
  m_pContext->Cleanup();
  EXPECT_EQ(RefsOf(pFirst), 1u) << "the tree's reference went with it";
  EXPECT_EQ(BrushColour(pFirst), ::GetSysColor(COLOR_WINDOW));
  pFirst->Release();
  // The next call builds a fresh tree.
  CKTPMarkupAutoPtr<CKTPMarkupObject> pAgain(Provide(L"SystemColors.WindowBrush"));
  EXPECT_NE(pAgain.Get(), nullptr);
}

TEST_F(MarkupStaticExtensions, ANameTakenKeepsItsChildUnlessReplacedAndLeavesTakeNoChildren) {
  CKTPMarkupStaticExtension* pRoot = m_pContext->GetExtensionRoot();
  // The tree takes over the objects passed to AddExtension, so the test releases none of them.
  // pGroup stays usable as a plain pointer only because the tree keeps the node.
  auto* pGroup = new CKTPMarkupStaticExtension(L"Group");
  pRoot->AddExtension(pGroup, FALSE);
  pGroup->AddExtension(new CKTPMarkupStaticExtensionProperty(L"Value", new CKTPMarkupInt(1)), FALSE);
  pGroup->AddExtension(new CKTPMarkupStaticExtensionProperty(L"Value", new CKTPMarkupInt(2)), FALSE);
  // Returns -1 when the path gives no value. The integers stored in this test are 1 to 4, so -1
  // cannot be mistaken for one of them.
  auto intAt = [this](LPCWSTR lpszPath) {
    CKTPMarkupAutoPtr<CKTPMarkupObject> pValue(Provide(lpszPath));
    return pValue ? static_cast<CKTPMarkupInt*>(pValue.Get())->GetValue() : -1;
  };
  EXPECT_EQ(intAt(L"Group.Value"), 1) << "the first child stays";
  // TRUE asks for replacement. The child count of 1 below shows that the old leaf was removed and
  // not merely hidden behind the new one.
  pGroup->AddExtension(new CKTPMarkupStaticExtensionProperty(L"Value", new CKTPMarkupInt(3)), TRUE);
  EXPECT_EQ(intAt(L"Group.Value"), 3) << "replaced";
  EXPECT_EQ(pGroup->GetChildCount(), 1);

  CKTPMarkupStaticExtension* pLeaf = pRoot->FindExtension(L"Group.Value");
  ASSERT_NE(pLeaf, nullptr);
  // A leaf accepts the call but takes no child, so the count stays 0 and the longer path finds
  // nothing.
  pLeaf->AddExtension(new CKTPMarkupStaticExtensionProperty(L"Inner", new CKTPMarkupInt(4)), FALSE);
  EXPECT_EQ(pLeaf->GetChildCount(), 0);
  EXPECT_EQ(pRoot->FindExtension(L"Group.Value.Inner"), nullptr);
  EXPECT_EQ(pRoot->FindExtension(L"Group"), pGroup);
  EXPECT_EQ(intAt(L"Group"), -1) << "a node has no value";

  // The themes' fixed brush leaf.
  pGroup->AddExtension(new CKTPMarkupStaticExtensionBrushProperty(L"Fixed", RGB(7, 8, 9)), FALSE);
  CKTPMarkupAutoPtr<CKTPMarkupObject> pFixed(Provide(L"Group.Fixed"));
  EXPECT_EQ(BrushColour(pFixed), RGB(7, 8, 9));
}

TEST_F(MarkupStaticExtensions, AmbientColoursFollowTheApplicationAndLeaveItWhenTheyGo) {
  CKTPApplication& application = KTPApplication();
  // Other parts of the process may already observe the application, so the test compares against
  // this starting count and never against absolute numbers.
  const INT_PTR nObserversBefore = application.GetObserverCount();
  // A raw pointer on purpose: this brush has to outlive Cleanup and is released by hand at the
  // end, between two observer counts.
  CKTPMarkupObject* pAccentBrush = Provide(L"AmbientColors.AccentBrush");
  CKTPMarkupAutoPtr<CKTPMarkupObject> pAccentColor(Provide(L"AmbientColors.AccentColor"));
  CKTPMarkupAutoPtr<CKTPMarkupObject> pStateBrush(Provide(L"AmbientColors.StateBrush"));
  ASSERT_NE(pAccentBrush, nullptr);
  ASSERT_NE(pAccentColor.Get(), nullptr);
  // Only three values were asked for, yet four observe: a colour and a brush for each of ambient
  // properties 0 and 1.
  EXPECT_EQ(application.GetObserverCount(), nObserversBefore + 4) << "two colours, two brushes";
  const COLORREF clrState = BrushColour(pStateBrush);

  SetAmbient(0, 0x123456);
  EXPECT_EQ(BrushColour(pAccentBrush), 0x123456u);
  ASSERT_EQ(pAccentColor->GetType(), CKTPMarkupColor::GetClassType());
  EXPECT_EQ(static_cast<CKTPMarkupColor*>(pAccentColor.Get())->GetValue(), 0xFF123456u) << "changed in place";
  CKTPMarkupAutoPtr<CKTPMarkupObject> pAccentAgain(Provide(L"AmbientColors.AccentColor"));
  EXPECT_EQ(pAccentAgain.Get(), pAccentColor.Get());
  EXPECT_EQ(BrushColour(pStateBrush), clrState) << "property 1 did not change";

  // The top byte of an ambient value is no alpha: the values stay opaque.
  SetAmbient(1, static_cast<LONG>(0x7F654321));
  // 0x7F654321 loses its top byte and leaves 0x654321, with alpha held at 0xFF.
  EXPECT_EQ(BrushColour(pStateBrush), 0x654321u);
  EXPECT_EQ(static_cast<CKTPMarkupSolidColorBrush*>(pStateBrush.Get())->GetColorValue()->GetAlpha(), 0xFF);
  EXPECT_EQ(BrushColour(pAccentBrush), 0x123456u);

  // A brush kept past the tree keeps following; released, it stops observing.
  m_pContext->Cleanup();
  // Each value that is still held goes on observing. pAccentColor and pAccentAgain are the same
  // object, so both must let go before it disappears and only pAccentBrush is left to count.
  pAccentColor.Reset();
  pAccentAgain.Reset();
  pStateBrush.Reset();
  EXPECT_EQ(application.GetObserverCount(), nObserversBefore + 1);
  SetAmbient(0, 0x000102);
  EXPECT_EQ(BrushColour(pAccentBrush), 0x000102u);
  pAccentBrush->Release();
  EXPECT_EQ(application.GetObserverCount(), nObserversBefore);
}

TEST_F(MarkupStaticExtensions, ThemeBrushesAskTheirThemeAndFallBackToTheSystemAccent) {
  CTestAccentProvider provider;
  auto* pTheme = new CKTPMarkupStaticExtension(L"Theme");
  auto* pColors = new CKTPMarkupStaticExtension(L"Colors");
  pTheme->AddExtension(pColors, FALSE);
  m_pContext->GetExtensionRoot()->AddExtension(pTheme, FALSE);
  // The arguments are the leaf's name, the accent index it stands for and the theme to ask. The
  // leaf keeps the pointer, so the provider must stay alive as long as the leaf may rebuild.
  pColors->AddExtension(new CKTPMarkupPaintManagerBaseThemeBrushStaticExtensionProperty(L"Accent", 1, &provider),
                        FALSE);
  pColors->AddExtension(new CKTPMarkupPaintManagerBaseThemeBrushStaticExtensionProperty(L"AccentDark", 2, &provider),
                        FALSE);
  pColors->AddExtension(new CKTPMarkupPaintManagerBaseThemeBrushStaticExtensionProperty(L"NoTheme", 3, nullptr), FALSE);
  EXPECT_EQ(provider.m_nAsked, 0) << "built on first use";

  CKTPMarkupAutoPtr<CKTPMarkupObject> pAccent(Provide(L"Theme.Colors.Accent"));
  EXPECT_EQ(BrushColour(pAccent), RGB(1, 2, 3)) << "the theme's own colour";
  EXPECT_EQ(provider.m_nAsked, 1);
  CKTPMarkupAutoPtr<CKTPMarkupObject> pAccentAgain(Provide(L"Theme.Colors.Accent"));
  EXPECT_EQ(pAccentAgain.Get(), pAccent.Get());
  EXPECT_EQ(provider.m_nAsked, 1) << "built once";
  CKTPMarkupAutoPtr<CKTPMarkupObject> pDark(Provide(L"Theme.Colors.AccentDark"));
  // The provider was asked here too and answered -1 for index 2, which brings its count to 2.
  EXPECT_EQ(BrushColour(pDark), KTPGetAccentColor(2)) << "the theme has none: the system's";
  CKTPMarkupAutoPtr<CKTPMarkupObject> pNoTheme(Provide(L"Theme.Colors.NoTheme"));
  EXPECT_EQ(BrushColour(pNoTheme), KTPGetAccentColor(3));

  // The accent changes: every theme brush is built again; holders of the
  // earlier brush keep it.
  const int nAskedBefore = provider.m_nAsked;
  const COLORREF clrDarkBefore = BrushColour(pDark);
  SetAmbient(0, RGB(200, 100, 50));
  // The two are Accent and AccentDark, rebuilt at once without a new Provide. NoTheme is rebuilt
  // as well but has no provider to count.
  EXPECT_EQ(provider.m_nAsked, nAskedBefore + 2);
  CKTPMarkupAutoPtr<CKTPMarkupObject> pDarkNow(Provide(L"Theme.Colors.AccentDark"));
  EXPECT_NE(pDarkNow.Get(), pDark.Get());
  // Each channel drops by 32: 200 to 168, 100 to 68 and 50 to 18.
  EXPECT_EQ(BrushColour(pDarkNow), RGB(168, 68, 18)) << "the new accent, darker by 32";
  EXPECT_EQ(BrushColour(pDark), clrDarkBefore) << "the earlier brush is unchanged";
  CKTPMarkupAutoPtr<CKTPMarkupObject> pAccentNow(Provide(L"Theme.Colors.Accent"));
  EXPECT_EQ(BrushColour(pAccentNow), RGB(1, 2, 3));
  EXPECT_EQ(BrushColour(pAccent), RGB(1, 2, 3));
  SetAmbient(1, 0x111111);
  EXPECT_EQ(provider.m_nAsked, nAskedBefore + 2) << "only the accent colour rebuilds";

  // With ambient property 2 set the system's accent wins over the theme's.
  SetAmbient(2, 1);
  // A new leaf with index 1, for which the provider does have a colour. Getting the system's
  // accent can then only come from property 2 and not from the usual fallback.
  pColors->AddExtension(new CKTPMarkupPaintManagerBaseThemeBrushStaticExtensionProperty(L"Forced", 1, &provider),
                        FALSE);
  const int nAskedForced = provider.m_nAsked;
  CKTPMarkupAutoPtr<CKTPMarkupObject> pForced(Provide(L"Theme.Colors.Forced"));
  EXPECT_EQ(BrushColour(pForced), KTPGetAccentColor(1));
  EXPECT_EQ(provider.m_nAsked, nAskedForced) << "the theme is not asked";
}

// A theme that goes while its context lives on (a look replacing its frame
// painter) forgets its leaves: an accent change afterwards asks nobody, and
// the brushes take the system's accent.
TEST_F(MarkupStaticExtensions, ThemeBrushesOfAForgottenThemeAskNobody) {
  CTestAccentProvider provider, other;
  auto* pColors = new CKTPMarkupStaticExtension(L"Colors");
  auto* pTheme = new CKTPMarkupStaticExtension(L"Theme");
  pTheme->AddExtension(pColors, FALSE);
  m_pContext->GetExtensionRoot()->AddExtension(pTheme, FALSE);
  pColors->AddExtension(new CKTPMarkupPaintManagerBaseThemeBrushStaticExtensionProperty(L"Accent", 1, &provider),
                        FALSE);
  // Both leaves use index 1 and would get the same colour, so it is the two separate counters that
  // show which theme was asked.
  pColors->AddExtension(new CKTPMarkupPaintManagerBaseThemeBrushStaticExtensionProperty(L"Other", 1, &other), FALSE);
  CKTPMarkupAutoPtr<CKTPMarkupObject> pAccent(Provide(L"Theme.Colors.Accent"));
  CKTPMarkupAutoPtr<CKTPMarkupObject> pOther(Provide(L"Theme.Colors.Other"));
  ASSERT_EQ(provider.m_nAsked, 1);
  ASSERT_EQ(other.m_nAsked, 1);

  // Matches leaves by provider pointer. It has to run before the theme is destroyed, since the
  // accent change below rebuilds every theme brush and would otherwise call through the old
  // pointer.
  CKTPMarkupPaintManagerBaseThemeBrushStaticExtensionProperty::ForgetProvider(&provider);
  SetAmbient(0, RGB(10, 20, 30));
  EXPECT_EQ(provider.m_nAsked, 1) << "the forgotten theme is not asked";
  EXPECT_EQ(other.m_nAsked, 2) << "another theme's leaf still asks its own";
  CKTPMarkupAutoPtr<CKTPMarkupObject> pAccentNow(Provide(L"Theme.Colors.Accent"));
  EXPECT_EQ(BrushColour(pAccentNow), KTPGetAccentColor(1));
}
