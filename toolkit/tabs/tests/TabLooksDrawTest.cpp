// The flat appearances' pixels and the drawing helpers every appearance
// shares, on memory bitmaps.

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "TabLooksFixture.h"
#include "toolkit/tabs/appearances/KTPAppearanceSetPropertyPageFlat.h"
#include "toolkit/tabs/appearances/KTPTabThemeFlat.h"
#include "toolkit/tabs/colorsets/KTPTabPaintManagerColorSet.h"

using namespace tab_looks_test;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBorder = RGB(200, 0, 0);
constexpr COLORREF kNormal = RGB(0, 160, 0);
constexpr COLORREF kSelected = RGB(0, 0, 220);

// Every pixel of the rectangle's one-pixel outline has the colour.
::testing::AssertionResult OutlineIs(Canvas& canvas, const CRect& rc, COLORREF clr) {
  for (int x = rc.left; x < rc.right; ++x) {
    for (int y : {static_cast<int>(rc.top), static_cast<int>(rc.bottom - 1)}) {
      if (canvas.At(x, y) != clr)
        return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is " << std::hex << canvas.At(x, y);
    }
  }
  for (int y = rc.top; y < rc.bottom; ++y) {
    for (int x : {static_cast<int>(rc.left), static_cast<int>(rc.right - 1)}) {
      if (canvas.At(x, y) != clr)
        return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is " << std::hex << canvas.At(x, y);
    }
  }
  return ::testing::AssertionSuccess();
}

// A paint manager with the flat appearance and plain, known colours.
PaintManagerPtr FlatPaintManager(int nAppearance, int nPosition) {
  PaintManagerPtr pm = MakePaintManager();
  pm->SetAppearance(nAppearance);
  pm->SetPosition(nPosition);
  CKTPTabPaintManagerColorSet* pSet = pm->GetColorSet();
  pSet->clrFrameBorder.SetCustomValue(kBorder);
  pSet->clrButtonNormal.SetCustomValue(kNormal);
  pSet->clrButtonHighlighted.SetCustomValue(kNormal);
  pSet->clrButtonSelected.SetCustomValue(kSelected);
  pSet->clrButtonSelectedHighlighted.SetCustomValue(kSelected);
  pSet->clrHeaderFace.clrLight.SetCustomValue(kWhite);
  pSet->clrHeaderFace.clrDark.SetCustomValue(kWhite);
  return pm;
}

// The flat tab's frame: one pixel past the far end of the row for every
// tab, and one pixel into the client area for the selected one, in each
// position. The item is (10, 5, 40, 25).
TEST(TabLooksFlat, FrameReachesPastTheFarEndAndIntoTheClientWhenSelected) {
  struct {
    int nPosition;
    BOOL bSelected;
    CRect rcFrame;
  } const kCases[] = {
      {0, TRUE, {10, 5, 41, 26}},  {0, FALSE, {10, 5, 41, 25}}, {1, TRUE, {10, 5, 41, 26}},
      {1, FALSE, {10, 5, 40, 26}}, {2, TRUE, {10, 4, 41, 25}},  {2, FALSE, {10, 5, 41, 25}},
      {3, TRUE, {9, 5, 40, 26}},   {3, FALSE, {10, 5, 40, 26}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "position " << c.nPosition << " selected " << c.bSelected);
    PaintManagerPtr pm = FlatPaintManager(6, c.nPosition);
    TabHost host(pm.get());
    CKTPTabManagerItem* pOther = host.AddItem(-1);
    CKTPTabManagerItem* pItem = host.AddItem(-1);
    host.SetSelectedItem(c.bSelected ? pItem : pOther);
    pItem->SetRect(CRect(10, 5, 40, 25));
    Canvas canvas(50, 32);
    pm->GetAppearanceSet()->DrawTabItem(canvas.DC(), pItem);

    EXPECT_TRUE(OutlineIs(canvas, c.rcFrame, kBorder));
    // Nothing outside the frame, the face inside it.
    CRect rcOutside = c.rcFrame;
    rcOutside.InflateRect(1, 1);
    EXPECT_TRUE(OutlineIs(canvas, rcOutside, kWhite));
    EXPECT_EQ(canvas.At(c.rcFrame.CenterPoint().x, c.rcFrame.CenterPoint().y), c.bSelected ? kSelected : kNormal);
  }
}

// The property-page flat appearance blends its outer corners and frames
// the selected tab one pixel into the client.
TEST(TabLooksFlat, PropertyPageCornersAreSoftenedOnTheOuterSide) {
  PaintManagerPtr pm = FlatPaintManager(2, 0);
  pm->GetColorSet()->clrHeaderFace.clrDark.SetCustomValue(RGB(0, 0, 0));
  TabHost host(pm.get());
  CKTPTabManagerItem* pItem = host.AddItem(-1);
  host.SetSelectedItem(pItem);
  pItem->SetRect(CRect(10, 5, 40, 25));
  Canvas canvas(50, 32);
  pm->GetAppearanceSet()->DrawTabItem(canvas.DC(), pItem);

  // Frame (10, 5, 41, 26); its outer corner pixels kept out of the frame
  // and blended toward the header.
  EXPECT_EQ(canvas.At(20, 5), kBorder);
  EXPECT_EQ(canvas.At(10, 15), kBorder);
  EXPECT_EQ(canvas.At(20, 25), kBorder);
  EXPECT_EQ(canvas.At(10, 5), kWhite);
  const COLORREF clrCorner = canvas.At(10, 6);
  EXPECT_NE(clrCorner, kBorder);
  EXPECT_NE(clrCorner, kWhite);
  EXPECT_EQ(canvas.At(25, 15), kSelected);
}

// BlendCornerPixels touches exactly the ten pixels of its position: four
// toward the background (alpha 120), two on the border corner (180) and
// four beside it (60). Black on white shows the alpha as grey.
TEST(TabLooksHelpers, BlendCornerPixelsTouchesTheTenPixelsOfThePosition) {
  struct Px {
    int x, y, grey;
  };
  // The tab is (10, 10, 30, 20).
  struct {
    int nPosition;
    Px px[10];
  } const kCases[] = {
      {0,
       {{10, 11, 135}, {11, 10, 135}, {28, 10, 135}, {29, 11, 135}, {11, 11, 75}, {28, 11, 75}, {12, 11, 195},
        {11, 12, 195}, {27, 11, 195}, {28, 12, 195}}},
      {1,
       {{10, 11, 135}, {11, 10, 135}, {10, 18, 135}, {11, 19, 135}, {11, 11, 75}, {11, 18, 75}, {12, 11, 195},
        {11, 12, 195}, {12, 18, 195}, {11, 17, 195}}},
      {2,
       {{10, 18, 135}, {11, 19, 135}, {29, 18, 135}, {28, 19, 135}, {11, 18, 75}, {28, 18, 75}, {12, 18, 195},
        {11, 17, 195}, {27, 18, 195}, {28, 17, 195}}},
      {3,
       {{29, 11, 135}, {28, 10, 135}, {29, 18, 135}, {28, 19, 135}, {28, 11, 75}, {28, 18, 75}, {27, 11, 195},
        {28, 12, 195}, {27, 18, 195}, {28, 17, 195}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "position " << c.nPosition);
    Canvas canvas(40, 30);
    CKTPTabPaintManagerTheme::BlendCornerPixels(canvas.DC(), CRect(10, 10, 30, 20), RGB(0, 0, 0), RGB(0, 0, 0),
                                                c.nPosition);
    std::set<std::pair<int, int>> touched;
    for (const Px& p : c.px) {
      touched.insert({p.x, p.y});
      EXPECT_TRUE(Near(canvas.At(p.x, p.y), RGB(p.grey, p.grey, p.grey), 1))
          << p.x << "," << p.y << " " << std::hex << canvas.At(p.x, p.y);
    }
    ASSERT_EQ(touched.size(), 10u);
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 40; ++x) {
        if (!touched.count({x, y})) {
          ASSERT_EQ(canvas.At(x, y), kWhite) << x << "," << y;
        }
      }
    }
  }
  Canvas canvas(40, 30);
  CKTPTabPaintManagerTheme::BlendCornerPixels(canvas.DC(), CRect(10, 10, 30, 20), 0, 0, 4);
  EXPECT_EQ(canvas.At(10, 11), kWhite);
}

// DrawEdgeLine: the header-facing side in colour 1 (top, left) or colour
// 2 (bottom, right); -1 draws nothing.
TEST(TabLooksHelpers, EdgeLineOnTheHeaderSideAndNothingForMinusOne) {
  const COLORREF kOne = RGB(1, 100, 1), kTwo = RGB(2, 2, 200);
  struct {
    int nPosition;
    COLORREF clr1, clr2;
    CRect rcLine;  // empty: nothing drawn
    COLORREF clr;
  } const kCases[] = {
      {0, kOne, kTwo, {10, 10, 30, 11}, kOne}, {1, kOne, kTwo, {10, 10, 11, 20}, kOne},
      {2, kOne, kTwo, {10, 19, 30, 20}, kTwo}, {3, kOne, kTwo, {29, 10, 30, 20}, kTwo},
      {0, kNone, kTwo, {}, 0},                  {1, kNone, kTwo, {}, 0},
      {2, kOne, kNone, {}, 0},                  {3, kOne, kNone, {}, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "position " << c.nPosition << " " << std::hex << c.clr1 << " " << c.clr2);
    Canvas canvas(40, 30);
    CKTPTabPaintManagerTheme::DrawEdgeLine(canvas.DC(), CRect(10, 10, 30, 20), c.nPosition, c.clr1, c.clr2);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x)
        ASSERT_EQ(canvas.At(x, y), c.rcLine.PtInRect(CPoint(x, y)) ? c.clr : kWhite) << x << "," << y;
  }
}

// A colour set whose tab face is a horizontal red-to-blue gradient over
// the rectangle it is given.
class GradientFaceSet : public CKTPTabColorSetDefault {
 public:
  COLORREF FillTabFace(CDC* pDC, CRect rc, CKTPTabManagerItem*) override {
    for (int x = rc.left; x < rc.right; ++x) {
      const int n = rc.Width() > 1 ? (x - rc.left) * 255 / (rc.Width() - 1) : 0;
      pDC->FillSolidRect(x, rc.top, 1, rc.Height(), RGB(255 - n, 0, n));
    }
    return RGB(1, 2, 3);
  }
};

// FillPolygon: the face is painted over the shape's bounds and clipped to
// the shape; the clip is back as it was afterwards. Steps are relative
// unless absolute, and a moved origin (an off-screen buffer) or a
// right-to-left DC clips in the right place.
TEST(TabLooksHelpers, FillPolygonClipsTheFaceToTheShape) {
  // The triangle (10, 10), (30, 10), (20, 30).
  const POINT kSteps[] = {{10, 10}, {20, 0}, {-10, 20}};
  const POINT kAbsolute[] = {{10, 10}, {30, 10}, {20, 30}};
  struct {
    const POINT* pts;
    BOOL bAbsolute;
    POINT ptOrigin;
    BOOL bRightToLeft;
  } const kCases[] = {{kSteps, FALSE, {0, 0}, FALSE},
                      {kAbsolute, TRUE, {0, 0}, FALSE},
                      {kSteps, FALSE, {7, 3}, FALSE},
                      {kSteps, FALSE, {0, 0}, TRUE},
                      {kSteps, FALSE, {7, 3}, TRUE}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "absolute " << c.bAbsolute << " origin " << c.ptOrigin.x << " rtl "
                                      << c.bRightToLeft);
    PaintManagerPtr pm = MakePaintManager();
    pm->SetAppearance(6);
    pm->SetColorSet(new GradientFaceSet);
    TabHost host(pm.get());
    CKTPTabManagerItem* pItem = host.AddItem(-1);
    Canvas canvas(50, 40);
    if (c.bRightToLeft) ::SetLayout(canvas.DC()->GetSafeHdc(), LAYOUT_RTL);
    canvas.DC()->SetViewportOrg(c.ptOrigin.x, c.ptOrigin.y);
    EXPECT_EQ(pm->GetAppearanceSet()->FillPolygon(canvas.DC(), pItem, c.pts, 3, 0, c.bAbsolute), RGB(1, 2, 3));
    canvas.DC()->SetViewportOrg(0, 0);
    if (c.bRightToLeft) ::SetLayout(canvas.DC()->GetSafeHdc(), 0);
    const int dx = c.ptOrigin.x, dy = c.ptOrigin.y;
    // The pixel the logical point lands on: mirrored on a right-to-left DC.
    auto at = [&](int x, int y) { return canvas.At(c.bRightToLeft ? 49 - (dx + x) : dx + x, dy + y); };
    // Inside: red near the start of the bounds, blue near their end.
    EXPECT_GT(GetRValue(at(12, 11)), 200);
    EXPECT_GT(GetBValue(at(28, 11)), 200);
    EXPECT_NE(at(20, 25), kWhite);
    // Outside the triangle but inside its bounds: untouched.
    EXPECT_EQ(at(11, 28), kWhite);
    EXPECT_EQ(at(29, 28), kWhite);
    // The clip is whole again.
    canvas.DC()->FillSolidRect(0, 0, 50, 40, RGB(9, 9, 9));
    EXPECT_EQ(canvas.At(49, 39), RGB(9, 9, 9));
  }
}

// The workspace parts: the rectangle adjustment, the bands and the
// background, with the static frame off and on (at 96 DPI).
TEST(TabLooksHelpers, WorkspacePartsFollowTheStaticFrame) {
  const COLORREF kBack = RGB(10, 20, 30), kFace = RGB(40, 50, 60), kHeader = RGB(70, 80, 90);
  struct {
    int nPart;
    BOOL bStaticFrame;
    CRect rcAdjusted;      // part 1
    COLORREF clrInside;    // at (10, 10) of a 40 x 30 part
    COLORREF clrRightEdge; // at (39, 10)
    COLORREF clrBottomEdge;  // at (10, 29)
  } const kCases[] = {
      {1, FALSE, {-2, -2, 42, 32}, kWhite, kWhite, kWhite},
      {1, TRUE, {0, -1, 40, 30}, kWhite, kWhite, kWhite},
      {2, FALSE, {0, 0, 40, 30}, kHeader, kHeader, kHeader},
      {2, TRUE, {0, 0, 40, 30}, kFace, kBorder, kFace},
      {3, TRUE, {0, 0, 40, 30}, kFace, kFace, kBorder},
      {4, FALSE, {0, 0, 40, 30}, kBack, kBack, kBack},
      {4, TRUE, {0, 0, 40, 30}, kBack, kBack, kBack},
      {0, FALSE, {0, 0, 40, 30}, kWhite, kWhite, kWhite},
      {0, TRUE, {0, 0, 40, 30}, kWhite, kBorder, kBorder},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "part " << c.nPart << " static frame " << c.bStaticFrame);
    PaintManagerPtr pm = FlatPaintManager(6, 0);
    pm->m_bStaticFrame = c.bStaticFrame;
    CKTPTabPaintManagerColorSet* pSet = pm->GetColorSet();
    pSet->clrTabClientBack.SetCustomValue(kBack);
    pSet->clrControlFace.SetCustomValue(kFace);
    pSet->clrHeaderFace.clrLight.SetCustomValue(kHeader);
    Canvas canvas(40, 30);
    CRect rc(0, 0, 40, 30);
    pm->GetAppearanceSet()->DrawWorkspacePart(canvas.DC(), &rc, c.nPart);
    EXPECT_EQ(rc, c.rcAdjusted);
    EXPECT_EQ(canvas.At(10, 10), c.clrInside);
    EXPECT_EQ(canvas.At(39, 10), c.clrRightEdge);
    EXPECT_EQ(canvas.At(10, 29), c.clrBottomEdge);
  }
}

// The appearance factory: 2 and 6 are the flat ones; the others are the
// fallback until their appearances exist.
TEST(TabLooksFlat, FactoryGivesTheFlatAppearances) {
  std::unique_ptr<CKTPTabPaintManagerTheme> pPage(KTPCreateTabAppearance(2));
  std::unique_ptr<CKTPTabPaintManagerTheme> pFlat(KTPCreateTabAppearance(6));
  std::unique_ptr<CKTPTabPaintManagerTheme> pOther(KTPCreateTabAppearance(0));
  ASSERT_NE(dynamic_cast<CAppearanceSetPropertyPageFlat*>(pPage.get()), nullptr);
  ASSERT_NE(dynamic_cast<CKTPTabThemeFlat*>(pFlat.get()), nullptr);
  EXPECT_EQ(dynamic_cast<CAppearanceSetPropertyPageFlat*>(pFlat.get()), nullptr);
  ASSERT_NE(pOther, nullptr);
  EXPECT_EQ(pPage->GetDefaultColorSet(), 2);
  EXPECT_EQ(pFlat->GetDefaultColorSet(), 2);
  EXPECT_EQ(pFlat->GetHeaderMargin(), CRect(2, 2, 4, 0));
  const auto* pPageFlat = static_cast<CAppearanceSetPropertyPageFlat*>(pPage.get());
  EXPECT_TRUE(pPageFlat->m_bBlendCorners);
  EXPECT_FALSE(pPageFlat->m_bRoundedSelection);
  EXPECT_TRUE(pPageFlat->m_bFillAllTabs);
}

}  // namespace
