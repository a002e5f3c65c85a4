// Where the classic appearances put the header, the tabs and the client
// area, one table per appearance, in the four positions of the row.
#include <gtest/gtest.h>

#include "toolkit/tabs/appearances/KTPAppearanceSetPropertyPage2007.h"
#include "toolkit/tabs/tests/TabClassicHost.h"

namespace {

using classic::Row;

constexpr int kTop = ktpTabPositionTop, kLeft = ktpTabPositionLeft, kBottom = ktpTabPositionBottom,
              kRight = ktpTabPositionRight;

using classic::ExpectGeometry;
using classic::Geometry;

TEST(TabClassicGeometry, Office2000AndSelectedOnly) {
  // Header margin 2, 3, 6, 0: a 23-pixel band; bounds are the tab grown by 2.
  const Geometry table[] = {
      {kTop, {0, 0, 300, 23}, {2, 3, 72, 23}, {0, 1, 74, 25}, {2, 24, 298, 198}},
      {kLeft, {0, 0, 23, 200}, {3, 2, 23, 72}, {1, 0, 25, 74}, {24, 2, 298, 198}},
      {kBottom, {0, 177, 300, 200}, {2, 177, 72, 197}, {0, 175, 74, 199}, {2, 2, 298, 176}},
      {kRight, {277, 0, 300, 200}, {277, 2, 297, 72}, {275, 0, 299, 74}, {2, 2, 276, 198}},
  };
  for (const Geometry& g : table) {
    ExpectGeometry(0, g);
    ExpectGeometry(1, g);
  }
}

TEST(TabClassicGeometry, PropertyPage2003) {
  // The slant reaches a row height back: the row starts that much later and
  // the bounds reach back to the margin.
  const Geometry table[] = {
      {kTop, {0, 0, 300, 23}, {22, 3, 92, 23}, {2, 3, 94, 23}, {2, 24, 298, 198}},
      {kLeft, {0, 0, 23, 200}, {3, 22, 23, 92}, {3, 2, 23, 94}, {24, 2, 298, 198}},
      {kBottom, {0, 177, 300, 200}, {22, 177, 92, 197}, {2, 177, 94, 197}, {2, 2, 298, 176}},
      {kRight, {277, 0, 300, 200}, {277, 22, 297, 92}, {277, 2, 297, 94}, {2, 2, 276, 198}},
  };
  for (const Geometry& g : table) ExpectGeometry(3, g);
}

TEST(TabClassicGeometry, StateButtons) {
  const Geometry table[] = {
      {kTop, {0, 0, 300, 24}, {2, 2, 72, 22}, {0, 0, 74, 24}, {2, 25, 298, 198}},
      {kLeft, {0, 0, 24, 200}, {2, 2, 22, 72}, {0, 0, 24, 74}, {25, 2, 298, 198}},
      {kBottom, {0, 176, 300, 200}, {2, 178, 72, 198}, {0, 176, 74, 200}, {2, 2, 298, 175}},
      {kRight, {276, 0, 300, 200}, {278, 2, 298, 72}, {276, 0, 300, 74}, {2, 2, 275, 198}},
  };
  for (const Geometry& g : table) ExpectGeometry(4, g);
}

TEST(TabClassicGeometry, VisualStudio2003) {
  const Geometry table[] = {
      {kTop, {0, 0, 300, 22}, {4, 2, 74, 22}, {2, 0, 76, 24}, {2, 23, 298, 198}},
      {kLeft, {0, 0, 22, 200}, {2, 4, 22, 74}, {0, 2, 24, 76}, {23, 2, 298, 198}},
      {kBottom, {0, 178, 300, 200}, {4, 178, 74, 198}, {2, 176, 76, 200}, {2, 2, 298, 177}},
      {kRight, {278, 0, 300, 200}, {278, 4, 298, 74}, {276, 2, 300, 76}, {2, 2, 277, 198}},
  };
  for (const Geometry& g : table) ExpectGeometry(5, g);
}

TEST(TabClassicGeometry, Excel2003AndVisualStudio2005) {
  // Both overlap their neighbours by half a row at each end.
  const Geometry table[] = {
      {kTop, {0, 0, 300, 23}, {12, 3, 82, 23}, {2, 3, 92, 23}, {2, 24, 298, 198}},
      {kLeft, {0, 0, 23, 200}, {3, 12, 23, 82}, {3, 2, 23, 92}, {24, 2, 298, 198}},
      {kBottom, {0, 177, 300, 200}, {12, 177, 82, 197}, {2, 177, 92, 197}, {2, 2, 298, 176}},
      {kRight, {277, 0, 300, 200}, {277, 12, 297, 82}, {277, 2, 297, 92}, {2, 2, 276, 198}},
  };
  for (const Geometry& g : table) {
    ExpectGeometry(7, g);
    ExpectGeometry(9, g);
  }
}

TEST(TabClassicGeometry, PropertyPage2007AndVisualStudio2010) {
  const Geometry pp2007[] = {
      {kTop, {0, 0, 300, 21}, {4, 1, 74, 21}, {2, -1, 76, 23}, {2, 22, 298, 198}},
      {kLeft, {0, 0, 21, 200}, {1, 4, 21, 74}, {-1, 2, 23, 76}, {22, 2, 298, 198}},
      {kBottom, {0, 179, 300, 200}, {4, 179, 74, 199}, {2, 177, 76, 201}, {2, 2, 298, 178}},
      {kRight, {279, 0, 300, 200}, {279, 4, 299, 74}, {277, 2, 301, 76}, {2, 2, 278, 198}},
  };
  for (const Geometry& g : pp2007) ExpectGeometry(10, g);
  const Geometry vs2010[] = {
      {kTop, {0, 0, 300, 22}, {2, 2, 72, 22}, {0, 0, 74, 24}, {2, 23, 298, 198}},
      {kLeft, {0, 0, 22, 200}, {2, 2, 22, 72}, {0, 0, 24, 74}, {23, 2, 298, 198}},
  };
  for (const Geometry& g : vs2010) ExpectGeometry(12, g);
}

TEST(TabClassicGeometry, Access2007RowsAreAtLeast24High) {
  // A 16-pixel font measures a row below 24 in the other appearances.
  LOGFONTW lf{};
  lf.lfHeight = -16;
  lf.lfWeight = FW_NORMAL;
  wcscpy_s(lf.lfFaceName, L"Tahoma");
  struct Case {
    int nAppearance;
    int nHeight;
    int nRowHeight;  // 0: more than 24, as the font asks
  } const fonts[] = {{11, -16, CAppearanceSetPropertyPageAccess2007::kMinRowHeight}, {11, -40, 0}};
  for (const Case& c : fonts) {
    lf.lfHeight = c.nHeight;
    Row row(c.nAppearance, kTop, 0, 0);
    row.PaintManager()->SetFontIndirect(&lf);
    row.PaintManager()->RefreshMetrics();
    row.Layout();
    const int nRow = row.Theme()->GetRowHeight(&row.TabManager());
    if (c.nRowHeight) {
      EXPECT_EQ(nRow, c.nRowHeight) << c.nHeight;
    } else {
      EXPECT_GT(nRow, CAppearanceSetPropertyPageAccess2007::kMinRowHeight) << c.nHeight;
    }
    EXPECT_EQ(row.ItemRect(0).Height(), nRow) << c.nHeight;
  }
  Row base(10, kTop, 0, 0);
  lf.lfHeight = -16;
  base.PaintManager()->SetFontIndirect(&lf);
  base.PaintManager()->RefreshMetrics();
  EXPECT_LT(base.Theme()->GetRowHeight(&base.TabManager()), CAppearanceSetPropertyPageAccess2007::kMinRowHeight);

  // Each tab overlaps the next by half a row: the margin after the last and
  // the bounds grow by 12 at the far end.
  const Geometry table[] = {
      {kTop, {0, 0, 300, 25}, {4, 1, 74, 25}, {2, -1, 88, 27}, {2, 26, 298, 198}},
      {kLeft, {0, 0, 25, 200}, {1, 4, 25, 74}, {-1, 2, 27, 88}, {26, 2, 298, 198}},
      {kBottom, {0, 175, 300, 200}, {4, 175, 74, 199}, {2, 173, 88, 201}, {2, 2, 298, 174}},
      {kRight, {275, 0, 300, 200}, {275, 4, 299, 74}, {273, 2, 301, 88}, {2, 2, 274, 198}},
  };
  for (const Geometry& g : table) {
    ExpectGeometry(11, g, CAppearanceSetPropertyPageAccess2007::kMinRowHeight);
    Row row(11, g.nPosition, 0, CAppearanceSetPropertyPageAccess2007::kMinRowHeight);
    EXPECT_EQ(row.Theme()->GetHeaderMargin().right, 12);
  }
}

TEST(TabClassicGeometry, VisioStacksTitleBarsAroundTheSelectedPage) {
  struct Case {
    int nSelected;
    CRect rcItems[3];
    CRect rcClient;
  } const table[] = {
      // The first selected: the page under it, the other two bars at the bottom.
      {0, {{1, 1, 300, 21}, {1, 160, 300, 180}, {1, 180, 300, 200}}, {1, 21, 299, 160}},
      {1, {{1, 1, 300, 21}, {1, 21, 300, 41}, {1, 180, 300, 200}}, {1, 41, 299, 180}},
      // The last selected: its page runs to the frame at the bottom.
      {2, {{1, 1, 300, 21}, {1, 21, 300, 41}, {1, 41, 300, 61}}, {1, 61, 299, 199}},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.nSelected);
    Row row(8, kTop, c.nSelected);
    EXPECT_TRUE(row.TabManager().GetHeaderRect().IsRectEmpty());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(row.ItemRect(i), c.rcItems[i]) << i;
    EXPECT_EQ(row.Client(), c.rcClient);
  }
  // Without the frame (style 2) the bars and the page use the full width.
  Row frameless(8, kTop, 0);
  frameless.PaintManager()->m_nClientFrame = 2;
  frameless.Layout();
  EXPECT_EQ(frameless.ItemRect(0), CRect(0, 1, 300, 21));
  EXPECT_EQ(frameless.Client(), CRect(0, 21, 300, 160));
}

TEST(TabClassicGeometry, UnknownIdsGiveOffice2000) {
  for (int nId : {-1, 21, 1000}) {
    Row row(nId, kTop, 0);
    EXPECT_EQ(row.Theme()->GetHeaderMargin(), CRect(2, 3, 6, 0)) << nId;
    EXPECT_EQ(row.ItemRect(0), CRect(2, 3, 72, 23)) << nId;
  }
}

}  // namespace
