// The shapes of the classic tabs, read back pixel by pixel: raised edges
// that grow toward the row's outer side, the 45-degree slant of the
// property page, the trapezoid sheet tabs, the raised selected tab of the
// document row, and the tabs that only get a face when selected or hot.
// Every colour is set to a value of its own so a pixel tells who drew it.
#include <gtest/gtest.h>

#include "toolkit/tabs/tests/TabClassicHost.h"

namespace {

using classic::Canvas;
using classic::Row;
using classic::kHeader;
using classic::kSelected;
using classic::kNormal;
using classic::kHot;

constexpr COLORREF kLight = RGB(255, 255, 0);
constexpr COLORREF kShadow = RGB(0, 128, 0);
constexpr COLORREF kDark = RGB(0, 0, 128);
constexpr COLORREF kOutline = RGB(0, 0, 255);
constexpr COLORREF kEdge = RGB(128, 0, 128);

// Plain fills from the default colour set, in the colours above and the
// host's.
void PlainColors(Row& row) {
  row.PaintManager()->SetColor(1);
  CKTPTabPaintManagerColorSet* c = row.Colors();
  c->clrHeaderFace.clrLight.SetCustomValue(kHeader);
  c->clrHeaderFace.clrDark.SetCustomValue(kHeader);
  c->clrLightHighlight.SetCustomValue(kLight);
  c->clrLightShadow.SetCustomValue(kShadow);
  c->clrDarkShadow.SetCustomValue(kDark);
  c->clrButtonSelected.SetCustomValue(kSelected);
  c->clrButtonNormal.SetCustomValue(kNormal);
  c->clrButtonHighlighted.SetCustomValue(kHot);
  c->clrTabBorderSelected.SetCustomValue(kOutline);
  c->clrBorderHighlight.SetCustomValue(kLight);
  c->clrTextSelected.SetCustomValue(kDark);
  c->clrFrameBorder.SetCustomValue(kEdge);
}

struct Probe {
  int x, y;
  COLORREF clr;
};

void ExpectPixels(Canvas& canvas, const std::initializer_list<Probe>& probes) {
  for (const Probe& p : probes)
    EXPECT_EQ(canvas.At(p.x, p.y), p.clr) << "at (" << p.x << ", " << p.y << ")";
}

TEST(TabClassicShape, Office2000SelectedTabGrowsOutwardExceptOnTop) {
  struct Case {
    int nPosition;
    Probe light;   // the selected tab's outermost light line, 2 beyond its item (none on top)
    Probe beyond;  // on top the header beside it; elsewhere the far edge, 2 beyond the item
  } const table[] = {
      {ktpTabPositionTop, {2, 10, kLight}, {1, 10, kHeader}},          // item (2, 3, 72, 23)
      {ktpTabPositionLeft, {1, 30, kLight}, {0, 30, kHeader}},         // item (3, 2, 23, 72)
      {ktpTabPositionBottom, {0, 185, kLight}, {10, 199, kDark}},    // item (2, 177, 72, 197)
      {ktpTabPositionRight, {285, 0, kLight}, {299, 40, kDark}},       // item (277, 2, 297, 72)
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.nPosition);
    Row row(0, c.nPosition, 0);
    PlainColors(row);
    Canvas canvas(300, 200, RGB(1, 2, 3));
    row.Draw(canvas);
    ExpectPixels(canvas, {c.light, c.beyond});
  }

  // On a left row the selected tab grows by 2 at the left, top and bottom,
  // not on the right, where its face opens into the client area.
  Row row(0, ktpTabPositionLeft, 0);
  PlainColors(row);
  Canvas canvas(300, 200, RGB(1, 2, 3));
  row.Draw(canvas);
  ExpectPixels(canvas, {
                           {10, 0, kLight},       // top edge at t - 2
                           {1, 30, kLight},       // left edge at l - 2
                           {10, 72, kShadow},     // bottom edge pair at b + 2
                           {10, 73, kDark},
                           {10, 30, kSelected},   // face
                           {22, 30, kSelected},   // merged over the client frame
                           {22, 100, kLight},     // the client frame beside the next tab
                           {3, 100, kLight},      // the next tab keeps its own size
                           {10, 100, kNormal},
                           {1, 100, kHeader},
                       });
}

TEST(TabClassicShape, PropertyPage2003OutlineSlantsBackToSixteenPixels) {
  // Top row, selected tab (22, 3, 92, 23), 20 high: the slant runs at 45
  // degrees from (24, 5) down to the base line at y = 21, which ends 16
  // pixels before the tab (the end point itself is not painted).
  Row row(3, ktpTabPositionTop, 0);
  PlainColors(row);
  Canvas canvas(300, 200, RGB(1, 2, 3));
  row.Draw(canvas);
  ExpectPixels(canvas, {{20, 9, kOutline}, {16, 13, kOutline}, {8, 21, kOutline}, {7, 21, kOutline}, {92, 12, kOutline}});
  EXPECT_NE(canvas.At(6, 21), kOutline);
  EXPECT_NE(canvas.At(15, 13), kOutline);  // outside the slant
}

TEST(TabClassicShape, Excel2003TabsAreTrapezoids) {
  // Top row, selected tab (12, 3, 82, 23): y1 = 22, h = 9, shifted left by
  // 4: the top edge runs from x = 17 to 78, the foot from 8 to 87.
  Row row(7, ktpTabPositionTop, 0);
  PlainColors(row);
  CKTPTabPaintManagerColorSet* c = row.Colors();
  c->clrExcelSelected[0].SetCustomValue(kOutline);
  c->clrExcelSelected[2].SetCustomValue(kDark);
  c->clrExcelSelected[3].SetCustomValue(kLight);
  Canvas canvas(300, 200, RGB(1, 2, 3));
  row.Draw(canvas);
  ExpectPixels(canvas, {
                           {40, 3, kOutline},     // outer top edge, [0]
                           {40, 4, kLight},       // inner top edge, [3]
                           {12, 3, kHeader},      // the item's corner lies outside
                           {78, 3, kDark},        // the far slant starts, [2]
                           {83, 21, kSelected},   // the foot reaches past the item, over the next tab
                           {40, 22, kSelected},   // the merge line in the face colour
                       });
}

TEST(TabClassicShape, VisualStudio2005TabsOverlapTowardTheSelectedOne) {
  // Top row, tabs (12, 3, 82, 23), (82, 3, 152, 23), (152, 3, 222, 23), the
  // last selected. Both sides slant by half the height (10): the second
  // tab's start edge runs from (84, 7) down to (76, 23), across the first
  // tab's far slant. Drawn from the first toward the selected one, the
  // second lies over the first, and the selected over both.
  Row row(9, ktpTabPositionTop, 2);
  PlainColors(row);
  row.Colors()->clrTabBorder.SetCustomValue(kEdge);
  Canvas canvas(300, 200, RGB(1, 2, 3));
  row.Draw(canvas);
  ExpectPixels(canvas, {
                           {100, 3, kEdge},       // the second tab's top edge
                           {78, 19, kEdge},       // its start edge, over the first tab's face
                           {83, 20, kNormal},
                           {170, 3, kOutline},    // the selected tab's top edge
                           {152, 20, kSelected},  // its start slant, over the second tab
                           {225, 20, kSelected},  // its far slant, past its item
                       });
}

TEST(TabClassicShape, VisualStudio2003RaisesOnlyTheSelectedTab) {
  // Top row, header 22 high: the selected tab (4, 2, 74, 22) covers the
  // client frame's top line (y = 21) with its face; the next tab
  // (74, 2, 144, 22) is separated by a short line at its right edge.
  Row row(5, ktpTabPositionTop, 0);
  PlainColors(row);
  Canvas canvas(300, 200, RGB(1, 2, 3));
  row.Draw(canvas);
  ExpectPixels(canvas, {
                           {4, 10, kLight},
                           {30, 2, kLight},
                           {73, 10, kDark},
                           {30, 21, kSelected},
                           {100, 21, kLight},
                           {30, 10, kSelected},
                           {144, 10, kEdge},
                           {144, 3, kHeader},
                           {100, 10, kHeader},
                       });
}

TEST(TabClassicShape, SelectedOnlyAppearancesLeaveOtherTabsBare) {
  struct Case {
    int nAppearance;
    BOOL bHot;
    COLORREF clr;  // inside the second tab, away from its caption
  } const table[] = {
      {0, FALSE, kNormal}, {1, FALSE, kHeader}, {1, TRUE, kHot}, {12, FALSE, kHeader}, {12, TRUE, kHot},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(testing::Message() << c.nAppearance << (c.bHot ? " hot" : ""));
    Row row(c.nAppearance, ktpTabPositionTop, 0);
    PlainColors(row);
    if (c.bHot) row.TabManager().SetHot(1);
    Canvas canvas(300, 200, RGB(1, 2, 3));
    row.Draw(canvas);
    const CRect rc = row.ItemRect(1);
    EXPECT_EQ(canvas.At(rc.left + 5, rc.top + 6), c.clr);
  }
}

TEST(TabClassicShape, VisioDrawsRaisedTitleBarsWithAGrip) {
  // Three bars, the first selected: (1, 1, 300, 21), then two at the bottom.
  Row row(8, ktpTabPositionTop, 0);
  PlainColors(row);
  row.Colors()->clrControlFace.SetCustomValue(kHeader);
  Canvas canvas(300, 200, RGB(1, 2, 3));
  row.Draw(canvas);
  const COLORREF clrGrip = KTPGetColor(38);
  ExpectPixels(canvas, {
                           {1, 10, kLight},      // raised: light top-left
                           {30, 1, kLight},
                           {30, 20, kEdge},      // dark bottom-right
                           {30, 10, kSelected},
                           {30, 170, kNormal},   // the second bar at the bottom
                           {30, 100, kHeader},   // the page between shows the control face
                           {0, 100, kEdge},      // the control's frame
                       });
  EXPECT_EQ(canvas.At(293, 5), clrGrip);
  EXPECT_EQ(canvas.At(295, 5), clrGrip);
  EXPECT_NE(canvas.At(293, 6), clrGrip);
}

TEST(TabClassicShape, VisioCaptionsStayHorizontalOnSideRows) {
  // Visio lays its bars across the control in every position, so a caption
  // turned for a side row would be cut to nothing inside its bar.
  const struct {
    int nAppearance, nPosition;
    BOOL bVertical;
  } cases[] = {
      {8, ktpTabPositionLeft, FALSE}, {8, ktpTabPositionRight, FALSE}, {8, ktpTabPositionTop, FALSE},
      {0, ktpTabPositionLeft, TRUE},  {0, ktpTabPositionTop, FALSE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "appearance " << c.nAppearance << ", position " << c.nPosition);
    Row row(c.nAppearance, c.nPosition, 0);
    EXPECT_EQ(c.bVertical, row.PaintManager()->IsCaptionVertical(&row.TabManager()));
  }
}

}  // namespace
