// Brushes, gradient stops, points and point lists: their text forms with
// hostile rows, bounds and stretching, equality, automation, the rounding
// the drawing code uses, and their registration.
#include <gtest/gtest.h>
#include <olectl.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "toolkit/markup/extensions/KTPMarkupStaticExtension.h"
#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/graphics/KTPMarkupGradientBrush.h"
#include "toolkit/markup/graphics/KTPMarkupPoint.h"
#include "toolkit/markup/graphics/KTPRoundDouble.h"
#include "toolkit/markup/tests/testkit/MarkupValuesFixture.h"
#include "toolkit/markup/tests/testkit/ScriptHost.h"
#include "toolkit/markup/tests/testkit/MarkupRefs.h"

using namespace markup_values_test;

namespace {

// ASCII texts for failure messages.
std::string Narrow(LPCWSTR lpsz) {
  // NULL gives an empty text, and characters outside ASCII become question marks, so a message can
  // be built from any row.
  std::string text;
  for (; lpsz && *lpsz; ++lpsz) text += static_cast<char>(*lpsz < 128 ? *lpsz : '?');
  return text;
}

// A brush-valued property whose changes are counted.
int g_nFillChanges = 0;
// The counter is shared by the whole process, so a test sets it to 0 before it starts counting.
void OnFillChanged(CKTPMarkupObject*, CKTPMarkupPropertyChangedEventArgs*) { ++g_nFillChanges; }
// The static local makes the registration happen once, on first use; later calls return the same
// property. It has no default brush, reports changes to OnFillChanged and carries no flags.
CKTPMarkupDependencyProperty* FillProperty() {
  static CKTPMarkupDependencyProperty* s_pFill = CKTPMarkupDependencyProperty::Register(
      L"GraphicsTestFill", CKTPMarkupBrush::GetClassType(), CKTPMarkupObject::GetClassType(),
      new CKTPMarkupPropertyMetadata(nullptr, &OnFillChanged, 0));
  return s_pFill;
}

// Writes a number of nCount digits: the first one, then zeros. Digits(60) is 1e59 and Digits(39,
// L'9') is 9e38. nCount must be at least 1, because the first character is overwritten.
std::wstring Digits(int nCount, wchar_t chFirst = L'1') {
  std::wstring text(nCount, L'0');
  text[0] = chFirst;
  return text;
}

// A point converted from text for a property with the flags (0: none), in a
// context at nDpi; NULL when the text does not convert.
CKTPMarkupPoint* ConvertPoint(const std::wstring& text, int nFlags, int nDpi) {
  TestBuilder builder(nDpi);
  CKTPMarkupPoint converter;
  // The converter learns from its associated property which coordinates to scale, and from the
  // builder at which resolution. Without the property the flags of a row would have no effect.
  converter.SetAssociatedProperty(PropertyWithFlags(nFlags));
  CKTPMarkupAutoPtr<CKTPMarkupString> pText(Text(text.c_str()));
  // The result is a new object that the caller owns; the converter on the stack only does the
  // work.
  return static_cast<CKTPMarkupPoint*>(converter.ConvertFrom(builder.Get(), pText));
}

// Pairs of floats compare with == as whole vectors, which lets a test check count, order and
// values in one assertion.
std::vector<std::pair<float, float>> PairsOf(const CKTPMarkupPointArray& arrPoints) {
  std::vector<std::pair<float, float>> pairs;
  for (INT_PTR i = 0; i < arrPoints.GetSize(); ++i) pairs.emplace_back(arrPoints[i].X, arrPoints[i].Y);
  return pairs;
}

// Calls member 100 directly, the id that the automation test first confirms for the name "color".
// One helper serves both directions; nValue is ignored when reading.
HRESULT InvokeColor(IDispatch* pDispatch, WORD wFlags, LONG nValue, VARIANT* pResult, EXCEPINFO* pInfo) {
  VARIANT arg;
  ::VariantInit(&arg);
  arg.vt = VT_I4;
  arg.lVal = nValue;
  DISPID putId = DISPID_PROPERTYPUT;
  DISPPARAMS params = {};
  // Automation requires the new value of a property put to be a named argument with the id
  // DISPID_PROPERTYPUT. A read passes no arguments at all.
  if (wFlags & DISPATCH_PROPERTYPUT) params = {&arg, &putId, 1, 1};
  UINT nArgErr = 0;
  return pDispatch->Invoke(100, IID_NULL, LOCALE_USER_DEFAULT, wFlags, &params, pResult, pInfo, &nArgErr);
}

// The colour comes back as a signed LONG, negative once alpha reaches 0x80. Callers cast it to
// DWORD before comparing.
LONG ReadColor(IDispatch* pDispatch) {
  VARIANT result;
  ::VariantInit(&result);
  EXPECT_EQ(InvokeColor(pDispatch, DISPATCH_PROPERTYGET, 0, &result, nullptr), S_OK);
  EXPECT_EQ(result.vt, VT_I4);
  return result.lVal;
}

}  // namespace

TEST(MarkupRoundDouble, RoundsHalfAwayFromZeroAndSaturates) {
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  const double kInf = std::numeric_limits<double>::infinity();
  struct Row {
    double dValue;
    int nExpected;
  };
  // The rows sit on both sides of each limit: 2147483646.4 still rounds to INT_MAX - 1, while
  // 2147483647.6 would round to one past INT_MAX and is held there. NaN has no nearest integer and
  // gives 0.
  const Row rows[] = {
      {2.5, 3},
      {-2.5, -3},
      {2.4999, 2},
      {-2.4999, -2},
      {0.5, 1},
      {-0.4, 0},
      {0.0, 0},
      {2147483646.4, INT_MAX - 1},
      {2147483647.0, INT_MAX},
      {2147483647.6, INT_MAX},
      {-2147483648.0, INT_MIN},
      {-2147483648.6, INT_MIN},
      {1e300, INT_MAX},
      {-1e300, INT_MIN},
      {3.4e38, INT_MAX},
      {kInf, INT_MAX},
      {-kInf, INT_MIN},
      {kNaN, 0},
  };
  for (const Row& row : rows) EXPECT_EQ(KTPRoundDouble(row.dValue), row.nExpected) << row.dValue;
}

TEST(MarkupPoint, TextFormScalesWithThePropertysFlags) {
  PropertyWithFlags(0);
  CKTPMarkupPoint::RegisterMarkupClass();
  struct Row {
    std::wstring text;
    int nFlags;
    int nDpi;
    bool bConverts;
    double x, y;
  };
  // At 144 dpi the scale is 144 / 96 = 1.5. Flag 0x40 scales x, so 10 becomes 15; flag 0x80 scales
  // y, so 20 becomes 30; without flags the resolution does not matter. In the last row 1.7e308
  // fits a double, but 1.5 times as much does not.
  const Row rows[] = {
      {L"1,2", 0, 96, true, 1, 2},
      {L" 1 , 2 ", 0, 96, true, 1, 2},
      {L"-.5,3", 0, 96, true, -0.5, 3},
      {L"1.5,-2.25", 0, 96, true, 1.5, -2.25},
      {L"10,20", 0x40, 144, true, 15, 20},
      {L"10,20", 0x80, 144, true, 10, 30},
      {L"10,20", 0xC0, 144, true, 15, 30},
      {L"10,20", 0, 144, true, 10, 20},
      {Digits(60) + L",2", 0, 96, true, 1e59, 2},
      // Hostile and malformed texts.
      {L"", 0, 96, false, 0, 0},
      {L"1", 0, 96, false, 0, 0},
      {L"1,", 0, 96, false, 0, 0},
      {L",2", 0, 96, false, 0, 0},
      {L"1,2,3", 0, 96, false, 0, 0},
      {L"1e3,2", 0, 96, false, 0, 0},
      {L"a,b", 0, 96, false, 0, 0},
      {L"-,2", 0, 96, false, 0, 0},
      {Digits(400) + L",2", 0, 96, false, 0, 0},
      // Finite as read, infinite once scaled.
      {L"17" + std::wstring(307, L'0') + L",2", 0x40, 144, false, 0, 0},
  };
  for (const Row& row : rows) {
    CKTPMarkupAutoPtr<CKTPMarkupPoint> pPoint(ConvertPoint(row.text, row.nFlags, row.nDpi));
    // Cut to 20 characters, since some rows hold hundreds of digits. Copying wide characters one
    // by one is enough because every row is ASCII.
    const std::string what(row.text.begin(), row.text.begin() + std::min<size_t>(row.text.size(), 20));
    ASSERT_EQ(pPoint.Get() != nullptr, row.bConverts) << what;
    if (!pPoint) continue;
    // The tolerance grows with the expected value: 1e-12 absolute up to 1, relative above it. For
    // 1e59 an absolute 1e-12 would lie far below the spacing of doubles.
    EXPECT_NEAR(pPoint->GetX(), row.x, 1e-12 * std::max(1.0, std::fabs(row.x))) << what;
    EXPECT_NEAR(pPoint->GetY(), row.y, 1e-12 * std::max(1.0, std::fabs(row.y))) << what;
  }
  CKTPMarkupPoint converter;
  // Neither a builder nor a value: the conversion must answer NULL and not dereference either.
  EXPECT_EQ(converter.ConvertFrom(nullptr, nullptr), nullptr);
  CKTPMarkupAutoPtr<CKTPMarkupInt> pNumber(new CKTPMarkupInt(3));
  EXPECT_EQ(converter.ConvertFrom(nullptr, pNumber), nullptr) << "only text converts";
}

TEST(MarkupPointCollection, ListTextReadsPairsAndRefusesWhatIsNoFiniteFloat) {
  CKTPMarkupPointCollection::RegisterMarkupClass();
  using Pairs = std::vector<std::pair<float, float>>;
  const Pairs kTwo = {{1, 2}, {3, 4}};
  struct Row {
    std::wstring text;
    int nDpi;
    bool bConverts;
    Pairs points;
  };
  // Unlike a single point, a list scales both coordinates without any flag: "10,20" at 144 dpi
  // gives 15 and 30. Commas and blanks both separate numbers and one trailing comma is allowed,
  // but two commas in a row or an odd count are refused. A minus followed by a blank reads as 0,
  // whereas one at the end of the text fails. The float limit is about 3.4e38, so 9e38 is refused,
  // and so is the largest accepted number once it is scaled by 1.5.
  const Row rows[] = {
      {L"", 96, true, {}},
      {L"   ", 96, true, {}},
      {L"1,2 3,4", 96, true, kTwo},
      {L"1,2,3,4", 96, true, kTwo},
      {L"1 2 3 4", 96, true, kTwo},
      {L"  1,2   3,4  ", 96, true, kTwo},
      {L"1,2,", 96, true, {{1, 2}}},
      {L"-.5,3", 96, true, {{-0.5f, 3}}},
      {L"- 5", 96, true, {{0, 5}}},
      {L"1.,.5", 96, true, {{1, 0.5f}}},
      {L"10,20", 144, true, {{15, 30}}},
      {L"340282340000000000000000000000000000000,1", 96, true, {{3.4028234e38f, 1}}},
      // Malformed.
      {L"1,,2", 96, false, {}},
      {L"1,2,3", 96, false, {}},
      {L"1", 96, false, {}},
      {L"-", 96, false, {}},
      {L"1,-", 96, false, {}},
      {L",1,2", 96, false, {}},
      {L"1.2.3,4", 96, false, {}},
      {L"+1,2", 96, false, {}},
      {L"1\t2", 96, false, {}},
      {L"1,2 3,x", 96, false, {}},
      {L"1e3,2", 96, false, {}},
      // Numbers no float holds, or that scaling takes past it.
      {Digits(60) + L",1", 96, false, {}},
      {Digits(40) + L",1", 96, false, {}},
      {Digits(400) + L",1", 96, false, {}},
      {L"1," + Digits(39, L'9'), 96, false, {}},
      {L"340282340000000000000000000000000000000,1", 144, false, {}},
  };
  for (const Row& row : rows) {
    // A new builder for each row, because the resolution is fixed when it is constructed.
    TestBuilder builder(row.nDpi);
    CKTPMarkupPointCollection converter;
    CKTPMarkupAutoPtr<CKTPMarkupString> pText(Text(row.text.c_str()));
    CKTPMarkupAutoPtr<CKTPMarkupPointCollection> pPoints(
        static_cast<CKTPMarkupPointCollection*>(converter.ConvertFrom(builder.Get(), pText)));
    const std::string what(row.text.begin(), row.text.begin() + std::min<size_t>(row.text.size(), 24));
    // An empty list is a valid result, so success is judged by the pointer and not by the number
    // of points.
    ASSERT_EQ(pPoints.Get() != nullptr, row.bConverts) << what;
    if (pPoints) EXPECT_EQ(PairsOf(pPoints->GetPoints()), row.points) << what;
  }

  // ParsePoints appends and keeps what it read before a failure.
  CKTPMarkupPointArray arrPoints;
  // A point already in the array shows that parsing appends and does not clear what the caller
  // had.
  arrPoints.Add(Gdiplus::PointF(9, 9));
  // The pair 1,2 is complete and stays. The 3 never gets its y, because x is no number, so no half
  // point is added.
  EXPECT_FALSE(CKTPMarkupPointCollection::ParsePoints(nullptr, L"1,2 3,x", arrPoints));
  EXPECT_EQ(PairsOf(arrPoints), (Pairs{{9, 9}, {1, 2}}));
  EXPECT_FALSE(CKTPMarkupPointCollection::ParsePoints(nullptr, nullptr, arrPoints));
  EXPECT_TRUE(CKTPMarkupPointCollection::ParsePoints(nullptr, L"5 6", arrPoints));
  // Two points were left after the failures and "5 6" adds one; the null text added nothing.
  EXPECT_EQ(arrPoints.GetSize(), 3);
}

TEST(MarkupPointCollection, BoundsRoundAwayFromZeroAndStretchingMapsThemOntoTheSize) {
  using Pairs = std::vector<std::pair<float, float>>;
  // Returns a collection holding one reference, which the auto pointer at the call takes over.
  auto make = [](const Pairs& pairs) {
    CKTPMarkupPointArray arrPoints;
    for (const auto& pair : pairs) arrPoints.Add(Gdiplus::PointF(pair.first, pair.second));
    return new CKTPMarkupPointCollection(arrPoints);
  };
  struct Row {
    const char* lpszWhat;
    Pairs points;
    RECT rcBounds;
    int cx, cy;
    Pairs stretched;
  };
  // Stretching subtracts the top left of the bounds and multiplies by the wanted size over the
  // extent. In "a box" the factors are 100 / 10 = 10 and 50 / 20 = 2.5, so 5,5 becomes 50,12.5. In
  // "offset box" 20,30 becomes (20 - 10) * 5 / 10 = 5 and (30 - 10) * 5 / 20 = 5. An extent of 0
  // gives no factor, so that coordinate is left alone.
  const Row rows[] = {
      {"no points", {}, {0, 0, 0, 0}, 10, 10, {}},
      {"one point: zero-size bounds at it, unchanged", {{2.5f, -2.5f}}, {3, -3, 3, -3}, 10, 10, {{2.5f, -2.5f}}},
      {"a box", {{0, 0}, {10, 20}, {5, 5}}, {0, 0, 10, 20}, 100, 50, {{0, 0}, {100, 50}, {50, 12.5f}}},
      {"offset box", {{10, 10}, {20, 30}}, {10, 10, 20, 30}, 5, 5, {{0, 0}, {5, 5}}},
      {"flat: y kept", {{0, 7}, {4, 7}}, {0, 7, 4, 7}, 8, 100, {{0, 7}, {8, 7}}},
  };
  for (const Row& row : rows) {
    CKTPMarkupAutoPtr<CKTPMarkupPointCollection> pPoints(make(row.points));
    const RECT& rc = pPoints->GetBounds();
    EXPECT_EQ(rc.left, row.rcBounds.left) << row.lpszWhat;
    EXPECT_EQ(rc.top, row.rcBounds.top) << row.lpszWhat;
    EXPECT_EQ(rc.right, row.rcBounds.right) << row.lpszWhat;
    EXPECT_EQ(rc.bottom, row.rcBounds.bottom) << row.lpszWhat;
    CKTPMarkupPointArray arrStretched;
    pPoints->GetStretchedPoints(arrStretched, row.cx, row.cy);
    const Pairs stretched = PairsOf(arrStretched);
    // Fatal, because the loop below indexes both lists by the length of the first.
    ASSERT_EQ(stretched.size(), row.stretched.size()) << row.lpszWhat;
    for (size_t i = 0; i < stretched.size(); ++i) {
      EXPECT_NEAR(stretched[i].first, row.stretched[i].first, 1e-3) << row.lpszWhat << " point " << i;
      EXPECT_NEAR(stretched[i].second, row.stretched[i].second, 1e-3) << row.lpszWhat << " point " << i;
    }
  }

  // Coordinates near the float limit saturate the bounds, whose extent no
  // int holds; stretching still gives finite numbers.
  const float kHuge = 3.0e38f;
  // The bounds run from INT_MIN to INT_MAX, a width of 4294967295. Computing it in int would
  // overflow, so the stretching has to use a wider type.
  CKTPMarkupAutoPtr<CKTPMarkupPointCollection> pHuge(make({{-kHuge, 0}, {kHuge, 1}}));
  EXPECT_EQ(pHuge->GetBounds().left, INT_MIN);
  EXPECT_EQ(pHuge->GetBounds().right, INT_MAX);
  CKTPMarkupPointArray arrStretched;
  pHuge->GetStretchedPoints(arrStretched, 10, 10);
  ASSERT_EQ(arrStretched.GetSize(), 2);
  for (INT_PTR i = 0; i < arrStretched.GetSize(); ++i) {
    EXPECT_TRUE(std::isfinite(arrStretched[i].X));
    EXPECT_TRUE(std::isfinite(arrStretched[i].Y));
  }
  // The height is an ordinary 1, so y = 1 stretches to the full 10 even though x is extreme.
  EXPECT_FLOAT_EQ(arrStretched[1].Y, 10.0f);
}

TEST(MarkupBrush, ColourTextMakesASolidBrushWithItsAlpha) {
  PropertyWithFlags(0);
  CKTPMarkupSolidColorBrush::RegisterMarkupClass();
  CKTPMarkupLinearGradientBrush::RegisterMarkupClass();
  struct Row {
    LPCWSTR lpszText;
    bool bConverts;
    BYTE nAlpha;
    COLORREF clr;
  };
  // Hex colours need exactly six digits, or eight with alpha first; three, seven or a missing #
  // are refused. Names ignore case but not a leading blank. Transparent is white with alpha 0, so
  // its RGB alone does not show that nothing is painted.
  const Row rows[] = {
      {L"#FF0000", true, 0xFF, RGB(255, 0, 0)},
      {L"#80FF0000", true, 0x80, RGB(255, 0, 0)},
      {L"Red", true, 0xFF, RGB(255, 0, 0)},
      {L"lime", true, 0xFF, RGB(0, 255, 0)},
      {L"Transparent", true, 0x00, RGB(255, 255, 255)},
      {L"#F00", false, 0, 0},
      {L"#FF00000", false, 0, 0},
      {L"12", false, 0, 0},
      {L"NotAColour", false, 0, 0},
      {L" Red", false, 0, 0},
      {L"", false, 0, 0},
  };
  CKTPMarkupBrush base;
  CKTPMarkupSolidColorBrush solid;
  CKTPMarkupLinearGradientBrush linear;
  // All three converters must give the same answer. Even the gradient class turns colour text into
  // a solid brush, so a property of any of these types accepts it.
  const CKTPMarkupBrush* converters[] = {&base, &solid, &linear};
  for (const Row& row : rows) {
    for (const CKTPMarkupBrush* pConverter : converters) {
      CKTPMarkupAutoPtr<CKTPMarkupString> pText(Text(row.lpszText));
      CKTPMarkupAutoPtr<CKTPMarkupObject> pBrush(pConverter->ConvertFrom(nullptr, pText));
      ASSERT_EQ(pBrush.Get() != nullptr, row.bConverts) << Narrow(row.lpszText);
      if (!pBrush) continue;
      // Confirms the class before the static_cast on the next line depends on it.
      ASSERT_EQ(pBrush->GetType(), CKTPMarkupSolidColorBrush::GetClassType());
      const CKTPMarkupColor* pColor = static_cast<CKTPMarkupSolidColorBrush*>(pBrush.Get())->GetColorValue();
      ASSERT_NE(pColor, nullptr);
      EXPECT_EQ(pColor->GetAlpha(), row.nAlpha);
      EXPECT_EQ(pColor->GetRGB(), row.clr);
    }
  }
  // The number 255 could pass for a colour, so its refusal shows that the type of the value
  // decides.
  CKTPMarkupAutoPtr<CKTPMarkupInt> pNumber(new CKTPMarkupInt(0xFF));
  EXPECT_EQ(base.ConvertFrom(nullptr, pNumber), nullptr) << "only text converts";
  EXPECT_EQ(base.ConvertFrom(nullptr, nullptr), nullptr);
}

TEST(MarkupBrush, SolidBrushesEqualByRgbSoAnAlphaChangeIsNoPropertyChange) {
  CKTPMarkupSolidColorBrush::RegisterMarkupClass();
  CKTPMarkupAutoPtr<CKTPMarkupSolidColorBrush> pOpaqueRed(new CKTPMarkupSolidColorBrush(RGB(255, 0, 0)));
  CKTPMarkupAutoPtr<CKTPMarkupSolidColorBrush> pHalfRed(new CKTPMarkupSolidColorBrush(0x80, RGB(255, 0, 0)));
  CKTPMarkupAutoPtr<CKTPMarkupSolidColorBrush> pGreen(new CKTPMarkupSolidColorBrush(RGB(0, 255, 0)));
  CKTPMarkupAutoPtr<CKTPMarkupLinearGradientBrush> pLinear(new CKTPMarkupLinearGradientBrush());
  // Checked in both directions, since equality that depended on which brush was asked would make
  // SetValue depend on the order of assignment.
  EXPECT_TRUE(pOpaqueRed->IsEqual(pHalfRed));
  EXPECT_TRUE(pHalfRed->IsEqual(pOpaqueRed));
  EXPECT_FALSE(pOpaqueRed->IsEqual(pGreen));
  EXPECT_FALSE(pOpaqueRed->IsEqual(nullptr));
  // Black and a gradient without stops both return 0 from GetColor, so comparing colours alone
  // would wrongly call them equal.
  CKTPMarkupAutoPtr<CKTPMarkupSolidColorBrush> pBlack(new CKTPMarkupSolidColorBrush(RGB(0, 0, 0)));
  EXPECT_FALSE(pBlack->IsEqual(pLinear)) << "a gradient is no solid brush, though both give colour 0";

  // Replacing the property's brush by an equal one keeps the first and
  // notifies nothing; another colour replaces it.
  CKTPMarkupAutoPtr<CKTPMarkupObject> pOwner(new CKTPMarkupObject());
  g_nFillChanges = 0;
  // SetValue takes over a reference, while the auto pointer will release its own later. The extra
  // AddRef pays for the one handed over; without it the brush would be released once too often.
  pOpaqueRed->AddRef();
  pOwner->SetValue(FillProperty(), pOpaqueRed);
  EXPECT_EQ(g_nFillChanges, 1);
  pHalfRed->AddRef();
  pOwner->SetValue(FillProperty(), pHalfRed);
  EXPECT_EQ(g_nFillChanges, 1);
  EXPECT_EQ(pOwner->GetValue(FillProperty()), pOpaqueRed.Get());
  // SetValue consumes its reference even when it keeps the old brush, so only the auto pointer's
  // remains.
  EXPECT_EQ(RefsOf(pHalfRed), 1u) << "the refused brush was released";
  pGreen->AddRef();
  pOwner->SetValue(FillProperty(), pGreen);
  EXPECT_EQ(g_nFillChanges, 2);
  EXPECT_EQ(pOwner->GetValue(FillProperty()), pGreen.Get());
}

TEST(MarkupBrush, GetColorIsTheRgbThatStandsForTheBrush) {
  TestBuilder builder;
  CKTPMarkupContext* pContext = builder.Context();
  CKTPMarkupAutoPtr<CKTPMarkupBrush> pBase(new CKTPMarkupBrush());
  CKTPMarkupAutoPtr<CKTPMarkupSolidColorBrush> pUnset(new CKTPMarkupSolidColorBrush());
  CKTPMarkupAutoPtr<CKTPMarkupSolidColorBrush> pSolid(new CKTPMarkupSolidColorBrush(0x40, RGB(1, 2, 3)));
  EXPECT_EQ(pBase->GetColor(), 0u);
  // A solid brush whose colour was never set has no colour object at all, and GetColor answers 0
  // instead of following the null pointer.
  EXPECT_EQ(pUnset->GetColor(), 0u);
  EXPECT_EQ(pUnset->GetColorValue(), nullptr);
  EXPECT_EQ(pSolid->GetColor(), RGB(1, 2, 3)) << "alpha dropped";

  // A gradient made through the context starts with stops of its own.
  CKTPMarkupAutoPtr<CKTPMarkupLinearGradientBrush> pLinear(static_cast<CKTPMarkupLinearGradientBrush*>(
      pContext->CreateMarkupObject(CKTPMarkupLinearGradientBrush::GetClassType())));
  CKTPMarkupAutoPtr<CKTPMarkupLinearGradientBrush> pOther(static_cast<CKTPMarkupLinearGradientBrush*>(
      pContext->CreateMarkupObject(CKTPMarkupLinearGradientBrush::GetClassType())));
  // Created through the context, the gradient has its stops collection from the start, so content
  // can be added without setting the property first.
  ASSERT_NE(pLinear->GetGradientStops(), nullptr);
  EXPECT_NE(pLinear->GetGradientStops(), pOther->GetGradientStops()) << "every brush its own stops";
  EXPECT_EQ(pLinear->GetGradientStops()->GetMarkupContext(), pContext);
  EXPECT_EQ(pLinear->GetGradientStops()->GetCount(), 0);
  EXPECT_EQ(pLinear->GetColor(), 0u) << "no stops";
  EXPECT_EQ(pLinear->GetMappingMode(), 1) << "relative to the bounding box by default";
  EXPECT_EQ(pLinear->GetStartPoint(), nullptr);
  EXPECT_EQ(pLinear->GetEndPoint(), nullptr);

  // Stops arrive as content; the first one's RGB stands for the brush.
  CKTPMarkupAutoPtr<CKTPMarkupGradientStop> pFirst(
      static_cast<CKTPMarkupGradientStop*>(pContext->CreateMarkupObject(CKTPMarkupGradientStop::GetClassType())));
  EXPECT_EQ(pFirst->GetColor(), 0u) << "unset: transparent black";
  EXPECT_EQ(pFirst->GetOffset(), 0.0);
  // The new colour and offset are passed straight in and never released here, because SetValue
  // takes them over.
  pFirst->SetValue(CKTPMarkupGradientStop::m_pColorProperty, new CKTPMarkupColor(0x80, RGB(10, 20, 30)));
  pFirst->SetValue(CKTPMarkupGradientStop::m_pOffsetProperty, new CKTPMarkupDouble(0.25));
  CKTPMarkupAutoPtr<CKTPMarkupGradientStop> pSecond(new CKTPMarkupGradientStop());
  pSecond->SetValue(CKTPMarkupGradientStop::m_pColorProperty, new CKTPMarkupColor(RGB(99, 99, 99)));
  pLinear->SetContentObject(builder.Get(), pFirst);
  pLinear->SetContentObject(builder.Get(), pSecond);
  EXPECT_EQ(pLinear->GetGradientStops()->GetCount(), 2);
  // Alpha 0x80 comes first, then the COLORREF order of blue 30 (1E), green 20 (14) and red 10
  // (0A).
  EXPECT_EQ(pFirst->GetColor(), 0x801E140Au);
  EXPECT_EQ(pFirst->GetOffset(), 0.25);
  // The first stop in order of arrival decides: its alpha is dropped and the grey of the second
  // stop plays no part.
  EXPECT_EQ(pLinear->GetColor(), RGB(10, 20, 30));

  // Anything but a stop is refused as the stops' content.
  CKTPMarkupAutoPtr<CKTPMarkupInt> pNumber(new CKTPMarkupInt(1));
  // Runs the call and returns the text of the load error it raises. The message has to name the
  // class that was expected, and the count below must not have moved.
  const std::wstring error = LoadErrorOf([&] { pLinear->SetContentObject(builder.Get(), pNumber); });
  EXPECT_NE(error.find(L"CKTPMarkupGradientStop"), std::wstring::npos) << std::string(error.begin(), error.end());
  EXPECT_EQ(pLinear->GetGradientStops()->GetCount(), 2);
}

TEST(MarkupBrush, AutomationColorReadsAndWritesAlphaAndRefusesFrozenBrushes) {
  CKTPMarkupSolidColorBrush::RegisterMarkupClass();
  CKTPMarkupAutoPtr<CKTPMarkupSolidColorBrush> pBrush(new CKTPMarkupSolidColorBrush());
  // Nothing releases this pointer in the test, so it is good only as long as pBrush lives.
  IDispatch* pDispatch = pBrush->GetIDispatch(FALSE);
  ASSERT_NE(pDispatch, nullptr);
  LPOLESTR names[] = {const_cast<LPOLESTR>(L"color")};
  DISPID dispid = 0;
  ASSERT_EQ(pDispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &dispid), S_OK);
  EXPECT_EQ(dispid, 100);

  // Automation gives an unset brush full alpha, whereas GetColor returns plain 0 for it.
  EXPECT_EQ(static_cast<DWORD>(ReadColor(pDispatch)), 0xFF000000u) << "no colour reads opaque black";
  struct Row {
    DWORD dwWritten;
    DWORD dwRead;
  };
  // A written value with a zero top byte counts as opaque, so 0x00FFFFFF reads back as 0xFFFFFFFF.
  // As a result, alpha 0 cannot be written through this property; 0x01000000 is the smallest value
  // that keeps its own alpha.
  const Row rows[] = {
      {0x0000FF00u, 0xFF00FF00u},                              // below 0x1000000: an opaque COLORREF
      {0x00FFFFFFu, 0xFFFFFFFFu}, {0x80FF0000u, 0x80FF0000u},  // the top byte is alpha
      {0x01000000u, 0x01000000u}, {0xFF123456u, 0xFF123456u},
  };
  for (const Row& row : rows) {
    ASSERT_EQ(InvokeColor(pDispatch, DISPATCH_PROPERTYPUT, static_cast<LONG>(row.dwWritten), nullptr, nullptr), S_OK);
    EXPECT_EQ(static_cast<DWORD>(ReadColor(pDispatch)), row.dwRead) << std::hex << row.dwWritten;
    // The C++ side sees the same colour without its top byte.
    EXPECT_EQ(pBrush->GetColor(), row.dwRead & 0xFFFFFF);
  }

  // A shared (frozen) brush refuses the write and keeps its colour.
  pBrush->Freeze();
  // Zeroed first, so that a string the call leaves unset is null and SysFreeString ignores it. The
  // caller owns whichever strings are filled in.
  EXCEPINFO info = {};
  EXPECT_EQ(InvokeColor(pDispatch, DISPATCH_PROPERTYPUT, 0x00FF00, nullptr, &info), DISP_E_EXCEPTION);
  EXPECT_EQ(info.scode, CTL_E_SETNOTSUPPORTED);
  ::SysFreeString(info.bstrSource);
  ::SysFreeString(info.bstrDescription);
  ::SysFreeString(info.bstrHelpFile);
  // Still the value of the last row above: the refused write changed nothing.
  EXPECT_EQ(static_cast<DWORD>(ReadColor(pDispatch)), 0xFF123456u);
}

TEST(MarkupGraphics, ClassesAreRegisteredWithTheirTagsAndProperties) {
  PropertyWithFlags(0);
  CKTPMarkupSolidColorBrush::RegisterMarkupClass();
  CKTPMarkupLinearGradientBrush::RegisterMarkupClass();
  CKTPMarkupBrushKey::RegisterMarkupClass();
  CKTPMarkupPointCollection::RegisterMarkupClass();
  struct Row {
    LPCWSTR lpszTag;
    CKTPMarkupType* pType;
  };
  const Row tagged[] = {
      {L"SolidColorBrush", CKTPMarkupSolidColorBrush::GetClassType()},
      {L"GradientBrush", CKTPMarkupGradientBrush::GetClassType()},
      {L"LinearGradientBrush", CKTPMarkupLinearGradientBrush::GetClassType()},
      {L"GradientStop", CKTPMarkupGradientStop::GetClassType()},
  };
  for (const Row& row : tagged) {
    // The lookup goes from tag to type, as a parser needs it; IsSameType then compares it with
    // what the class itself reports.
    CKTPMarkupType* pFound = CKTPMarkupType::LookupTag(row.lpszTag);
    ASSERT_NE(pFound, nullptr);
    EXPECT_TRUE(pFound->IsSameType(row.pType));
  }
  // These classes are registered but have no tag, so they cannot be found by an element name.
  // "Brush" below is therefore unknown although the class exists.
  const CKTPMarkupType* untagged[] = {CKTPMarkupBrush::GetClassType(), CKTPMarkupBrushKey::GetClassType(),
                                      CKTPMarkupPoint::GetClassType(), CKTPMarkupPointCollection::GetClassType(),
                                      CKTPMarkupGradientStops::GetClassType()};
  for (const CKTPMarkupType* pType : untagged) {
    ASSERT_NE(pType, nullptr);
    EXPECT_EQ(pType->GetTag(), nullptr) << Narrow(pType->GetClassName());
  }
  EXPECT_EQ(CKTPMarkupType::LookupTag(L"Brush"), nullptr);
  // Tags are matched with their exact case, unlike the keywords of MappingMode further down.
  EXPECT_EQ(CKTPMarkupType::LookupTag(L"solidcolorbrush"), nullptr);

  // MappingMode is found on the linear brush through its base; each Color
  // belongs to its own class.
  CKTPMarkupType* pLinear = CKTPMarkupLinearGradientBrush::GetClassType();
  EXPECT_EQ(CKTPMarkupDependencyProperty::FindProperty(pLinear, L"MappingMode"),
            CKTPMarkupGradientBrush::m_pMappingModeProperty);
  EXPECT_NE(CKTPMarkupGradientStop::m_pColorProperty, CKTPMarkupSolidColorBrush::m_pColorProperty);
  // Changing the mapping mode asks for a new measure, while changing the stops only asks for a
  // repaint.
  EXPECT_EQ(CKTPMarkupGradientBrush::m_pMappingModeProperty->GetFlags(), ktpMarkupAffectsMeasure);
  EXPECT_EQ(CKTPMarkupLinearGradientBrush::m_pGradientStopsProperty->GetFlags(), ktpMarkupAffectsRender);
  EXPECT_TRUE(CKTPMarkupSolidColorBrush::GetClassType()->GetBaseType()->IsSameType(CKTPMarkupBrush::GetClassType()));

  // MappingMode converts its keywords ignoring case.
  TestBuilder builder;
  CKTPMarkupAutoPtr<CKTPMarkupString> pText(Text(L"absolute"));
  CKTPMarkupAutoPtr<CKTPMarkupObject> pMode(
      builder.Get()->ConvertValue(CKTPMarkupGradientBrush::m_pMappingModeProperty, pText));
  ASSERT_NE(pMode.Get(), nullptr);
  // Absolute is 0 and the default mode is 1, so this result cannot come from falling back to the
  // default.
  EXPECT_EQ(static_cast<CKTPMarkupEnum*>(pMode.Get())->GetValue(), 0);
}

TEST(MarkupBrush, ScriptsReadAndWriteTheColourButNotOfASharedBrush) {
  // Declared first and so destroyed last: COM stays initialised until every brush and script
  // object of this test is gone.
  markup_test::ComApartment com;
  ASSERT_TRUE(com.ok);
  auto* pContext = new CKTPMarkupContext();
  CKTPMarkupAutoPtr<CKTPMarkupSolidColorBrush> pBrush(new CKTPMarkupSolidColorBrush(RGB(255, 0, 0)));
  CKTPMarkupAutoPtr<CKTPMarkupObject> pShared(pContext->GetExtensionRoot()->ProvideValue(L"SystemColors.WindowBrush"));
  ASSERT_NE(pShared.Get(), nullptr);
  {
    // The inner block ends the engine and the site before the context is released. Within it the
    // site comes first, so it outlives the engine that was started with it.
    markup_test::ScriptSite site;
    site.Add(L"brush", pBrush->GetControllingUnknown());
    site.Add(L"shared", pShared->GetControllingUnknown());
    markup_test::ScriptEngine engine;
    ASSERT_TRUE(engine.Start(&site));

    // The property is a signed 32-bit number. The shift by 0 makes it unsigned; without it
    // 0xFF0000FF would print as -ffff01. Red is the lowest byte, hence the ff at the end.
    EXPECT_EQ(engine.Eval(L"(brush.Color >>> 0).toString(16)"), L"ff0000ff");
    ASSERT_EQ(engine.Run(L"brush.Color = 0x00FF00;"), S_OK) << Narrow(site.lastError.c_str());
    EXPECT_EQ(engine.Eval(L"(brush.Color >>> 0).toString(16)"), L"ff00ff00") << "a COLORREF alone is opaque";
    // 0x80FF0000 is too large for a signed 32-bit integer and would be a floating-point number in
    // the script. The "| 0" folds it into a negative integer with the same bits.
    ASSERT_EQ(engine.Run(L"brush.Color = 0x80FF0000 | 0;"), S_OK);
    EXPECT_EQ(engine.Eval(L"(brush.Color >>> 0).toString(16)"), L"80ff0000");
    EXPECT_EQ(pBrush->GetColor(), 0xFF0000u);

    // The system brush every element naming it shares refuses the write.
    ASSERT_EQ(engine.Run(L"var e = 'none'; try { shared.Color = 0; } catch (x) { e = x.description; }"), S_OK);
    // The script catches the exception itself, which is why Run returned S_OK; the variable e
    // still holds the description given by the property.
    EXPECT_EQ(engine.Eval(L"e"), L"The property is read-only.");
    wchar_t szExpected[16];
    // No padding is needed in the format: the alpha of FF in front always makes eight digits.
    std::swprintf(szExpected, 16, L"%x", 0xFF000000u | ::GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(engine.Eval(L"(shared.Color >>> 0).toString(16)"), szExpected);
  }
  // pShared still holds its brush here and lets go only when the function ends, which works
  // because a shared value holds no context.
  pContext->Release();
}
