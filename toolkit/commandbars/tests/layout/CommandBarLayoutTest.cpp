// The layouts of real bars and controls measured by the shared test look:
// buttons 23 x 22 (a caption adds 7 a character in styles 1 and 3; docked
// left or right they turn to 22 x 23), separators 6 (8 in popups), popup
// items 60 + 7 a character x 20, borders 2 (passed in here).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "CommandBarLayoutPrint.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsTestTheme.h"
#include "toolkit/common/system/KTPDpi.h"

namespace {

const CRect kBorders(2, 2, 2, 2);

class CommandBarLayout : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { CCommandBarsTestTheme::Install(); }

  void SetUp() override {
    KTPDpiHelper()->Init(96, 96, TRUE);
    m_pBar = new CKTPCommandBar();
    m_pBar->m_barPosition = ktpBarTop;
  }
  void TearDown() override {
    m_pBar->InternalRelease();
    KTPDpiHelper()->Init(96, 96, TRUE);
  }

  // One control per letter: 'b' button, 'g' button beginning a group,
  // 'w' button with the forced-row flag, 'r' right-aligned, 's' stretched.
  void Fill(const char* pszKinds) {
    CKTPControls* pControls = m_pBar->GetControls();
    int nId = 100;
    for (const char* p = pszKinds; *p; ++p) {
      CKTPControl* pControl = pControls->Add(ktpControlButton, nId++);
      ASSERT_NE(nullptr, pControl);
      pControl->SetBeginGroup(*p == 'g');
      pControl->SetFlags(*p == 'w' ? ktpFlagWrapRow
                                   : *p == 'r' ? ktpFlagRightAlign : *p == 's' ? ktpFlagControlStretched : 0);
    }
  }

  CKTPControl* At(int i) const { return m_pBar->GetControl(i); }

  std::vector<CRect> Rects() const {
    std::vector<CRect> rects;
    for (int i = 0; i < m_pBar->GetControlCount(); ++i) rects.push_back(At(i)->GetRect());
    return rects;
  }

  // '|' starts a row, 'x' hidden (hide flag 0x2), '.' otherwise.
  std::string Rows() const {
    std::string s;
    for (int i = 0; i < m_pBar->GetControlCount(); ++i) {
      s += (At(i)->GetHideFlags() & ktpHideWrap) ? 'x' : (At(i)->GetWrap() ? '|' : '.');
    }
    return s;
  }

  CWindowDC m_dc{nullptr};
  CKTPCommandBar* m_pBar = nullptr;
};

}  // namespace

// A docked bar: the row breaks at the group start before the control that
// does not fit, or hides the rest with mode 0x80; forced rows come first.
TEST_F(CommandBarLayout, LayoutRows_DockedWrapsHidesAndForcesRows) {
  struct Case {
    const char* name;
    const char* kinds;
    int length;
    DWORD mode;
    int rowSpacing;
    int mruWidth;
    CSize size;
    BOOL stretched;
    const char* rows;
    std::vector<CRect> rects;  // none: not checked
  };
  const DWORD kDocked = LM_HORZDOCK | LM_COMMIT;
  const int kNoMRU = 0x7FFF;
  // 6 buttons and one separator: 144 + borders 4 = 148.
  const Case cases[] = {
      {"fits", "bbbgbb", 148, kDocked, 0, kNoMRU, CSize(148, 26), FALSE, "......",
       {CRect(2, 2, 25, 24), CRect(25, 2, 48, 24), CRect(48, 2, 71, 24), CRect(77, 2, 100, 24),
        CRect(100, 2, 123, 24), CRect(123, 2, 146, 24)}},
      {"1 px short: break at the group start, full length", "bbbgbb", 147, kDocked, 0, kNoMRU, CSize(147, 54), TRUE,
       "...|..",
       {CRect(2, 2, 25, 24), CRect(25, 2, 48, 24), CRect(48, 2, 71, 24), CRect(2, 30, 25, 52),
        CRect(25, 30, 48, 52), CRect(48, 30, 71, 52)}},
      {"mode 0x80: the last hides instead", "bbbgbb", 147, kDocked | KTP_LM_HIDEWRAP, 0, kNoMRU, CSize(147, 26), TRUE,
       ".....x",
       {CRect(2, 2, 25, 24), CRect(25, 2, 48, 24), CRect(48, 2, 71, 24), CRect(77, 2, 100, 24),
        CRect(100, 2, 123, 24), CRect(0, 0, 0, 0)}},
      {"mode 0x80 hides up to the next forced row", "bbbbwb", 80, kDocked | KTP_LM_HIDEWRAP, 0, kNoMRU, CSize(80, 48),
       TRUE, "...x|.",
       {CRect(2, 2, 25, 24), CRect(25, 2, 48, 24), CRect(48, 2, 71, 24), CRect(0, 0, 0, 0),
        CRect(2, 24, 25, 46), CRect(25, 24, 48, 46)}},
      {"a forced first row starts one row spacing down", "wbb", 200, kDocked, 3, kNoMRU, CSize(73, 29), FALSE, "|..",
       {CRect(2, 5, 25, 27), CRect(25, 5, 48, 27), CRect(48, 5, 71, 27)}},
      // Ten buttons floating in 124: two rows of five, the narrowest shape
      // with two rows; the full length is not asked for.
      {"floating: balanced rows", "bbbbbbbbbb", 124, LM_COMMIT, 0, kNoMRU, CSize(119, 48), FALSE, ".....|....", {}},
      {"floating at the last width used", "bbbbbbbbbb", 0, LM_COMMIT | LM_MRUWIDTH, 0, 124, CSize(119, 48), FALSE,
       ".....|....", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_pBar->GetControls()->RemoveAll();
    m_pBar->m_nRowSpacing = c.rowSpacing;
    m_pBar->m_nMRUWidth = c.mruWidth;
    Fill(c.kinds);
    DWORD dwMode = c.mode;
    EXPECT_EQ(c.size, m_pBar->GetControls()->LayoutRows(&m_dc, c.length, dwMode, kBorders));
    EXPECT_EQ(c.rows, Rows());
    if (!c.rects.empty()) EXPECT_EQ(c.rects, Rects());
    EXPECT_EQ(c.stretched, (dwMode & LM_STRETCH) != 0);
  }
}

// A bar docked left runs down and adds columns leftwards; the row
// rectangles span the bar across each row.
TEST_F(CommandBarLayout, LayoutRows_VerticalDockRunsDownAndLeft) {
  m_pBar->m_barPosition = ktpBarLeft;
  Fill("bbgb");
  // 4 x 23 + 6 + borders = 102; one pixel less.
  DWORD dwMode = LM_VERTDOCK | LM_COMMIT;
  EXPECT_EQ(CSize(54, 101), m_pBar->GetControls()->LayoutRows(&m_dc, 101, dwMode, kBorders));
  EXPECT_TRUE(dwMode & LM_STRETCH);
  EXPECT_EQ("..|.", Rows());
  const std::vector<CRect> expected = {CRect(30, 2, 52, 25), CRect(30, 25, 52, 48), CRect(2, 2, 24, 25),
                                       CRect(2, 25, 24, 48)};
  EXPECT_EQ(expected, Rects());
  EXPECT_EQ(CRect(30, 2, 52, 99), At(0)->GetRowRect());
  EXPECT_EQ(CRect(2, 2, 24, 99), At(3)->GetRowRect());
}

// The end of the last row: right-aligned controls stack leftwards from the
// border, stretched ones share the free pixels.
TEST_F(CommandBarLayout, LayoutRows_RightAlignsAndStretches) {
  struct Case {
    const char* name;
    const char* kinds;
    int length;
    std::vector<int> lefts;
    std::vector<int> widths;
  };
  const Case cases[] = {
      {"two right-aligned stack leftwards", "bbrr", 200, {2, 25, 152, 175}, {23, 23, 23, 23}},
      // 5 x 23 = 115 + 4 borders + 10 free.
      {"10 free over three: 3, 3, 4", "sssrr", 129, {2, 28, 54, 81, 104}, {26, 26, 27, 23, 23}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_pBar->GetControls()->RemoveAll();
    Fill(c.kinds);
    // A docked frame asks for the whole length.
    DWORD dwMode = LM_HORZDOCK | LM_STRETCH | LM_COMMIT;
    EXPECT_EQ(CSize(c.length, 26), m_pBar->GetControls()->LayoutRows(&m_dc, c.length, dwMode, kBorders));
    for (size_t i = 0; i < c.lefts.size(); ++i) {
      EXPECT_EQ(c.lefts[i], At(static_cast<int>(i))->GetRect().left) << "control " << i;
      EXPECT_EQ(c.widths[i], At(static_cast<int>(i))->GetRect().Width()) << "control " << i;
    }
  }
}

// Large buttons without large icons start as icon and caption ("Open":
// 23 + 4 x 7 = 51 wide), three to a column of 7 + 28 + 32 = 67, and turn
// to icons, three by three from the end, when the bar is too short.
TEST_F(CommandBarLayout, LayoutRows_LargeButtonsReduce) {
  struct Case {
    const char* name;
    int length;
    CSize size;
    std::vector<int> styles;
  };
  const Case cases[] = {
      {"two columns fit", 106, CSize(106, 71), {3, 3, 3, 3, 3, 3}},
      {"the last column to icons, then the full length", 100, CSize(100, 71), {3, 3, 3, 2, 2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_pBar->GetControls()->RemoveAll();
    m_pBar->SetFlags(KTP_BARFLAG_LARGEBUTTONS);
    m_pBar->m_szIcons = CSize(16, 16);
    Fill("bbbbbb");
    for (int i = 0; i < m_pBar->GetControlCount(); ++i) At(i)->SetCaption(L"Open");
    DWORD dwMode = LM_HORZDOCK | LM_COMMIT;
    const CSize sz = m_pBar->GetControls()->LayoutRows(&m_dc, c.length, dwMode, kBorders);
    EXPECT_EQ(c.size.cy, sz.cy);
    EXPECT_EQ(c.size.cx, sz.cx);
    for (int i = 0; i < m_pBar->GetControlCount(); ++i) EXPECT_EQ(c.styles[i], At(i)->GetStyle()) << "control " << i;
    // The third of a column sits 44 down; the row is the bar's band.
    EXPECT_EQ(CRect(2, 46, 53, 68), At(2)->GetRect());
  }
}

// A bar with nothing visible keeps one button's room (scaled), raised to
// the width a dock gives.
TEST_F(CommandBarLayout, LayoutRows_EmptyBarAtTwoDpis) {
  struct Case {
    int dpi;
    DWORD mode;
    int width;
    CSize size;
  };
  const Case cases[] = {
      {96, LM_HORZDOCK, 0, CSize(27, 26)},
      {96, LM_HORZDOCK, 40, CSize(27, 40)},
      {96, 0, 40, CSize(40, 26)},
      {144, LM_HORZDOCK, 0, CSize(35 + 4, 33 + 4)},
  };
  Fill("b");
  At(0)->SetVisible(FALSE);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    KTPDpiHelper()->Init(c.dpi, c.dpi, TRUE);
    DWORD dwMode = c.mode;
    EXPECT_EQ(c.size, m_pBar->GetControls()->LayoutRows(&m_dc, 500, dwMode, kBorders, c.width));
  }
}

// Popup menus: a column per screen height, each as wide as its widest
// item; an item no wider than a third of the work area.
TEST_F(CommandBarLayout, LayoutPopupColumns_SecondColumnAndWidthCap) {
  m_pBar->SetType(ktpBarTypePopup);
  const wchar_t* captions[] = {L"A", L"BB", L"CCC", L"D", L"EEEEE", L"FF"};
  for (int i = 0; i < 6; ++i) m_pBar->GetControls()->Add(ktpControlButton, 200 + i)->SetCaption(captions[i]);

  // Three items of 20 fit a height of 64 with borders of 2.
  CSize sz = m_pBar->GetControls()->LayoutPopupColumns(&m_dc, 64, 0, kBorders);
  EXPECT_TRUE(m_pBar->m_bMultiLine);
  EXPECT_EQ("...|..", Rows());
  // Widths 67 74 81 | 67 95 74: the columns are 81 and 95 wide.
  const std::vector<CRect> expected = {CRect(2, 2, 83, 22),   CRect(2, 22, 83, 42),   CRect(2, 42, 83, 62),
                                       CRect(83, 2, 178, 22), CRect(83, 22, 178, 42), CRect(83, 42, 178, 62)};
  EXPECT_EQ(expected, Rects());
  EXPECT_EQ(CSize(180, 64), sz);
  EXPECT_EQ(CRect(83, 2, 178, 62), At(4)->GetRowRect());

  // No height limit: one column; a group line adds the separator.
  At(3)->SetBeginGroup(TRUE);
  sz = m_pBar->GetControls()->LayoutPopupColumns(&m_dc, 0, 0, kBorders);
  EXPECT_FALSE(m_pBar->m_bMultiLine);
  EXPECT_EQ(CSize(95 + 4, 6 * 20 + 8 + 4), sz);
  EXPECT_EQ(CRect(2, 70, 97, 90), At(3)->GetRect());

  // A long caption is cut to a third of the work area's right edge.
  CRect rcWork;
  ASSERT_TRUE(::SystemParametersInfoW(SPI_GETWORKAREA, 0, &rcWork, 0));
  At(0)->SetCaption(std::wstring(200, L'W').c_str());
  const int nThird = static_cast<int>(rcWork.right * (1.0 / 3.0));
  ASSERT_LT(nThird, 60 + 7 * 200);
  sz = m_pBar->GetControls()->LayoutPopupColumns(&m_dc, 0, 0, kBorders);
  EXPECT_EQ(nThird, At(0)->GetRect().Width());
  EXPECT_EQ(nThird + 4, sz.cx);

  // A fixed width sets the column.
  sz = m_pBar->GetControls()->LayoutPopupColumns(&m_dc, 0, 300, kBorders);
  EXPECT_EQ(300, sz.cx);
  EXPECT_EQ(296, At(5)->GetRect().Width());
}

// Where a dragged control would land: the marker before or after the
// control nearest along the row; after the last of a row it stays inside.
TEST_F(CommandBarLayout, FindDropIndex_MarkersFollowTheRows) {
  Fill("bbbgbb");
  DWORD dwMode = LM_HORZDOCK | LM_COMMIT;
  m_pBar->GetControls()->LayoutRows(&m_dc, 147, dwMode, kBorders);
  // Row one: 2-25, 25-48, 48-71 at y 2-24; row two the same at y 30-52.
  struct Case {
    const char* name;
    CPoint point;
    int index;
    BOOL after;
    CRect marker;
  };
  const Case cases[] = {
      {"left half of the first", CPoint(5, 10), 0, FALSE, CRect(2, 2, 8, 24)},
      {"right half of the first: in the gap after it", CPoint(20, 10), 0, TRUE, CRect(25, 2, 31, 24)},
      {"right half of a row's last: inside its right edge", CPoint(65, 10), 2, TRUE, CRect(65, 2, 71, 24)},
      {"far right of row one", CPoint(140, 10), 2, TRUE, CRect(65, 2, 71, 24)},
      {"row two", CPoint(30, 40), 4, FALSE, CRect(25, 30, 31, 52)},
      {"below every row: the last row", CPoint(70, 200), 5, TRUE, CRect(65, 30, 71, 52)},
  };
  CKTPControl* pDragged = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CRect rcMarker(-1, -1, -1, -1);
    int nIndex = -2;
    BOOL bAfter = -1;
    EXPECT_TRUE(m_pBar->FindDropIndex(pDragged, c.point, rcMarker, nIndex, bAfter));
    EXPECT_EQ(c.index, nIndex);
    EXPECT_EQ(c.after, bAfter);
    EXPECT_EQ(c.marker, rcMarker);
    EXPECT_FALSE(m_pBar->m_bVerticalMarker);
  }

  // Over the dragged control itself: its place, no marker.
  CRect rcMarker;
  int nIndex = -2;
  BOOL bAfter = FALSE;
  m_pBar->FindDropIndex(At(1), CPoint(30, 10), rcMarker, nIndex, bAfter);
  EXPECT_EQ(1, nIndex);
  EXPECT_TRUE(rcMarker.IsRectEmpty());

  // At 144 DPI the marker is 9 wide.
  KTPDpiHelper()->Init(144, 144, TRUE);
  m_pBar->FindDropIndex(nullptr, CPoint(65, 10), rcMarker, nIndex, bAfter);
  EXPECT_EQ(CRect(62, 2, 71, 24), rcMarker);
}

// A popup bar (vertical) marks above or below; an empty bar offers its
// start, index -1.
TEST_F(CommandBarLayout, FindDropIndex_PopupAndEmptyBar) {
  m_pBar->SetType(ktpBarTypePopup);
  Fill("bbgb");
  m_pBar->GetControls()->LayoutPopupColumns(&m_dc, 0, 0, kBorders);
  // Items at y 2-22, 22-42, 50-70, 70-90; 60 wide from x 2.
  struct Case {
    CPoint point;
    int index;
    BOOL after;
    CRect marker;
  };
  const Case cases[] = {
      {CPoint(10, 5), 0, FALSE, CRect(2, 2, 62, 8)},
      {CPoint(10, 18), 0, TRUE, CRect(2, 22, 62, 28)},
      {CPoint(10, 40), 1, TRUE, CRect(2, 36, 62, 42)},
      {CPoint(10, 88), 3, TRUE, CRect(2, 84, 62, 90)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point.y);
    CRect rcMarker;
    int nIndex = -2;
    BOOL bAfter = -1;
    m_pBar->FindDropIndex(nullptr, c.point, rcMarker, nIndex, bAfter);
    EXPECT_EQ(c.index, nIndex);
    EXPECT_EQ(c.after, bAfter);
    EXPECT_EQ(c.marker, rcMarker);
    EXPECT_TRUE(m_pBar->m_bVerticalMarker);
  }

  m_pBar->GetControls()->RemoveAll();
  CRect rcMarker;
  int nIndex = 7;
  BOOL bAfter = FALSE;
  EXPECT_FALSE(m_pBar->FindDropIndex(nullptr, CPoint(10, 10), rcMarker, nIndex, bAfter));
  EXPECT_EQ(-1, nIndex);
  EXPECT_TRUE(bAfter);
  EXPECT_EQ(2, rcMarker.left);
  EXPECT_EQ(8, rcMarker.right);
  EXPECT_FALSE(m_pBar->m_bVerticalMarker);
}
