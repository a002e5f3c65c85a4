// The order in which a row's tabs are drawn: the selected tab always last,
// the others from the far end, or toward the selected tab for appearances
// whose shapes overlap; rows from the outermost to the one by the client.
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/tabs/tests/TabPaintTestHost.h"

using tabs_test::CTestTabManager;

namespace {

TEST(TabPaintOrder, SelectedTabDrawnLast) {
  struct Case {
    const char* name;
    int layout;
    BOOL towardSelected;
    int selected;
    int hidden;  // -1: none
    std::vector<int> expected;
  } cases[] = {
      {"FromTheFarEnd", ktpTabLayoutAutoSize, FALSE, 2, -1, {4, 3, 1, 0, 2}},
      {"TowardTheSelected", ktpTabLayoutAutoSize, TRUE, 2, -1, {0, 1, 4, 3, 2}},
      {"TowardTheFirstSelected", ktpTabLayoutAutoSize, TRUE, 0, -1, {4, 3, 2, 1, 0}},
      {"NothingSelected", ktpTabLayoutAutoSize, FALSE, -1, -1, {4, 3, 2, 1, 0}},
      {"HiddenTabNotDrawn", ktpTabLayoutAutoSize, FALSE, 2, 3, {4, 1, 0, 2}},
      // Five 40-pixel tabs in 100 fill rows (0), (1, 2), (3, 4); the
      // selected tab's row comes next to the client and is drawn last.
      {"OuterRowsFirst", ktpTabLayoutMultiRow, FALSE, 3, -1, {0, 2, 1, 4, 3}},
  };
  for (const Case& c : cases) {
    CKTPTabPaintManager pm;
    tabs_test::CTestAppearance* pAppearance = tabs_test::InstallTestAppearance(pm);
    pAppearance->m_bDrawTowardSelected = c.towardSelected;
    pm.SetLayout(c.layout);
    const CRect rcControl(0, 0, c.layout == ktpTabLayoutMultiRow ? 100 : 400, 100);
    CTestTabManager host(&pm, rcControl);
    const int nLength = c.layout == ktpTabLayoutMultiRow ? 40 : 50;
    for (int i = 0; i < 5; i++) host.Add(nLength);
    if (c.selected >= 0) host.SetSelectedItem(host.GetItem(c.selected));
    if (c.hidden >= 0) host.GetItem(c.hidden)->SetVisible(FALSE);
    host.Reposition();

    CDC& dc = host.DC();
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, rcControl.Width(), rcControl.Height()));
    CBitmap* pOld = dc.SelectObject(&bitmap);
    pAppearance->m_drawn.clear();
    pm.DrawTabControl(&host, &dc, rcControl);
    dc.SelectObject(pOld);
    EXPECT_EQ(c.expected, pAppearance->m_drawn) << c.name;
  }
}

// Tabs scrolled out of the clip box are not drawn at all.
TEST(TabPaintOrder, TabsOutsideTheClipAreSkipped) {
  CKTPTabPaintManager pm;
  tabs_test::CTestAppearance* pAppearance = tabs_test::InstallTestAppearance(pm);
  const CRect rcControl(0, 0, 200, 100);
  CTestTabManager host(&pm, rcControl);
  for (int i = 0; i < 6; i++) host.Add(80);
  host.Reposition();
  CDC& dc = host.DC();
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 200, 100));
  CBitmap* pOld = dc.SelectObject(&bitmap);
  pm.DrawTabControl(&host, &dc, rcControl);
  dc.SelectObject(pOld);
  // The header ends before the arrows at 171: tab 2 reaches into it, the
  // others lie beyond.
  EXPECT_EQ((std::vector<int>{2, 1, 0}), pAppearance->m_drawn);
}

}  // namespace

// The rows are clipped to the header, which ends where the navigate buttons
// begin; on a right-to-left DC too, where the header and the buttons change
// sides on the screen.
TEST(TabPaintOrder, TabsStayInsideTheHeaderOnEitherLayout) {
  class CFillingAppearance : public tabs_test::CTestAppearance {
   public:
    void DrawTabItem(CDC* pDC, CKTPTabManagerItem* pItem) override {
      CRect rc = pItem->GetRect();
      pDC->FillSolidRect(rc, RGB(255, 0, 0));
    }
  };
  for (const BOOL bRightToLeft : {FALSE, TRUE}) {
    SCOPED_TRACE(bRightToLeft ? "right to left" : "left to right");
    CKTPTabPaintManager pm;
    pm.SetAppearanceSet(new CFillingAppearance());
    pm.m_bShowIcons = FALSE;
    const CRect rcControl(0, 0, 200, 60);
    CTestTabManager host(&pm, rcControl);
    for (int i = 0; i < 5; i++) host.Add(100);
    host.Reposition();
    const CRect rcHeader = host.GetHeaderRect();
    ASSERT_FALSE(host.GetNavigateButtons()[ktpTabNavigateButtonRight]->GetRect().IsRectEmpty());
    ASSERT_LT(rcHeader.right, rcControl.right - 10);

    CDC& dc = host.DC();
    // A colour bitmap: the host's DC starts with a monochrome one.
    CBitmap bitmap;
    HDC hScreen = ::GetDC(nullptr);
    bitmap.Attach(::CreateCompatibleBitmap(hScreen, rcControl.Width(), rcControl.Height()));
    ::ReleaseDC(nullptr, hScreen);
    ASSERT_NE(bitmap.GetSafeHandle(), nullptr);
    CBitmap* pOld = dc.SelectObject(&bitmap);
    dc.FillSolidRect(rcControl, RGB(255, 255, 255));
    if (bRightToLeft) ::SetLayout(dc.GetSafeHdc(), LAYOUT_RTL);
    pm.DrawTabControl(&host, &dc, rcControl);
    ::SetLayout(dc.GetSafeHdc(), 0);
    // The pixel a logical point lands on.
    auto at = [&](int x, int y) { return dc.GetPixel(bRightToLeft ? rcControl.Width() - 1 - x : x, y); };
    const int y = (host.GetItem(0)->GetRect().top + host.GetItem(0)->GetRect().bottom) / 2;
    EXPECT_EQ(at(rcHeader.right - 2, y), RGB(255, 0, 0));
    EXPECT_NE(at(rcHeader.right + 2, y), RGB(255, 0, 0));
    EXPECT_NE(at(rcControl.right - 3, y), RGB(255, 0, 0));
    dc.SelectObject(pOld);
  }
}
