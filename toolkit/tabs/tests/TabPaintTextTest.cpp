// Captions, fonts and the appearance base's geometry: middle ellipsis,
// vertical fonts, right-to-left text, row height, header thickness and the
// turning of margins by position.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/common/drawing/KTPAuxData.h"
#include "toolkit/tabs/tests/TabPaintTestHost.h"

using tabs_test::CTestTabManager;

namespace {

// Fixture that gives each test a paint manager, its recording appearance and a host with a memory
// DC. m_pm is declared before m_host, so the host, which keeps a pointer to it, is destroyed
// first.
class TabPaintText : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pAppearance = tabs_test::InstallTestAppearance(m_pm);
    m_host = std::make_unique<CTestTabManager>(&m_pm, CRect(0, 0, 200, 100));
    // Width() has to measure in the manager's font, not in the font a new memory DC starts with.
    m_hOldFont = ::SelectObject(Dc().GetSafeHdc(), m_pm.GetFont()->m_hObject);
  }
  // Runs before the members are destroyed, so the DC lets go of the font while both it and m_pm
  // still exist.
  void TearDown() override { ::SelectObject(Dc().GetSafeHdc(), m_hOldFont); }
  CDC& Dc() { return m_host->DC(); }
  int Width(const std::wstring& s) { return Dc().GetTextExtent(s.c_str(), static_cast<int>(s.size())).cx; }

  CKTPTabPaintManager m_pm;
  tabs_test::CTestAppearance* m_pAppearance = nullptr;
  std::unique_ptr<CTestTabManager> m_host;
  HGDIOBJ m_hOldFont = nullptr;
};

TEST_F(TabPaintText, MiddleEllipsisCases) {
  const std::wstring path = L"C:\\Program Files\\Kestro\\readme.txt";
  const std::wstring longText = L"abcdefghijklmnopqrstuvwxyz0123456789";
  struct Case {
    const char* name;
    std::wstring text;
    int room;
    bool pathEllipsis;
    bool unchanged;
    bool onlyDots;
  };
  // The last room is worked out from the font: the dots plus eight letters hold far less than the
  // 36 characters of longText, so a cut is forced whatever the font's widths are.
  const Case cases[] = {
      {"PathLeftToTheSystem", path, 40, true, true, false},
      {"FitsUnchanged", L"short", 500, false, true, false},
      {"OnlyDotsWhenNothingElseFits", L"abcdefgh", 2, false, false, true},
      {"CutInTheMiddle", longText, Width(L"...") + Width(L"abcdefgh"), false, false, false},
  };
  for (const Case& c : cases) {
    // The appearance appends at each draw, so without clearing, index 0 below would still be the
    // first case's text.
    m_pAppearance->m_texts.clear();
    m_pAppearance->m_formats.clear();
    m_pm.DrawTextMiddleEllipsis(&Dc(), m_host.get(), c.text.c_str(), CRect(0, 0, c.room, 20),
                                DT_SINGLELINE | DT_NOPREFIX);
    ASSERT_EQ(1u, m_pAppearance->m_texts.size()) << c.name;
    const std::wstring& drawn = m_pAppearance->m_texts[0];
    // The format passed in has no DT_PATH_ELLIPSIS, so finding it here shows that the paint
    // manager added it, which is expected for the path only.
    EXPECT_EQ(c.pathEllipsis, (m_pAppearance->m_formats[0] & DT_PATH_ELLIPSIS) != 0) << c.name;
    if (c.unchanged) {
      EXPECT_EQ(c.text, drawn) << c.name;
    }
    if (c.onlyDots) {
      EXPECT_EQ(L"...", drawn) << c.name;
    }
    if (!c.unchanged && !c.onlyDots) {
      // left + "..." + right, the left part as long as the right or one
      // longer, as many characters as the room holds.
      const size_t nDots = drawn.find(L"...");
      // Must stop the test when the dots are missing: npos + 3 would wrap round to 2 and the
      // substr below would cut at a meaningless place.
      ASSERT_NE(std::wstring::npos, nDots) << c.name;
      const std::wstring left = drawn.substr(0, nDots), right = drawn.substr(nDots + 3);
      // The 36 characters are all different, so a piece can be found in one place only. With
      // "abcd...789" the left part is found at 0 and the right part at 36 - 3 = 33.
      EXPECT_EQ(0u, c.text.find(left)) << c.name;
      EXPECT_EQ(c.text.size() - right.size(), c.text.rfind(right)) << c.name;
      EXPECT_TRUE(left.size() == right.size() || left.size() == right.size() + 1) << c.name;
      EXPECT_GE(left.size() + right.size(), 4u) << c.name;
      EXPECT_LE(Width(left) + Width(right), c.room - Width(L"...")) << c.name;
    }
  }
}

// The vertical font is at least 11 high: -8, -1 and -10 become -11, while -12 and -20 stay.
// Escapement is in tenths of a degree, so text running down is 2700 and text running up is 900.
TEST(TabPaintFonts, VerticalFontHeightAndDirection) {
  struct Case {
    int height;
    BOOL textDown;
    int expectedHeight;
    int expectedEscapement;
  } cases[] = {{-8, TRUE, -11, 2700}, {-1, TRUE, -11, 2700}, {-10, FALSE, -11, 900},
               {-12, TRUE, -12, 2700}, {-20, FALSE, -20, 900}};
  for (const Case& c : cases) {
    CKTPTabPaintManager pm;
    pm.m_bVerticalTextDown = c.textDown;
    // Zeroed, so no weight is asked for and the FW_BOLD checked below can only come from the paint
    // manager.
    LOGFONTW lf{};
    lf.lfHeight = c.height;
    lstrcpyW(lf.lfFaceName, L"Tahoma");
    pm.SetFontIndirect(&lf);
    LOGFONTW vertical{}, normal{};
    ASSERT_TRUE(::GetObjectW(pm.GetFont(TRUE)->m_hObject, sizeof(vertical), &vertical));
    ASSERT_TRUE(::GetObjectW(pm.GetFont(FALSE)->m_hObject, sizeof(normal), &normal));
    EXPECT_EQ(c.expectedHeight, vertical.lfHeight) << c.height;
    EXPECT_EQ(c.expectedEscapement, vertical.lfEscapement) << c.height;
    EXPECT_EQ(c.height, normal.lfHeight) << "the horizontal font keeps the height asked for";
    LOGFONTW bold{};
    ASSERT_TRUE(::GetObjectW(pm.GetBoldFont(TRUE)->m_hObject, sizeof(bold), &bold));
    EXPECT_EQ(FW_BOLD, bold.lfWeight);
    // The bold vertical font has to keep the same minimum height as the regular one.
    EXPECT_EQ(c.expectedHeight, bold.lfHeight);
  }
}

// Right-to-left text is drawn in right-to-left reading order: the caption
// drawn by the appearance matches the one drawn with DT_RTLREADING.
TEST(TabPaintRightToLeft, DrawTextAddsRtlReading) {
  CKTPTabPaintManager pm;
  CKTPTabPaintManagerTheme* pTheme = new CKTPTabPaintManagerTheme();
  pm.SetAppearanceSet(pTheme);
  CTestTabManager host(&pm, CRect(0, 0, 100, 30));
  CDC& dc = host.DC();
  BITMAPINFO bmi{};
  // The negative height makes the bitmap top-down, and 32 bits a pixel leaves no padding between
  // rows, so the pixels can be read as one run of 80 * 20 DWORDs.
  bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), 80, -20, 1, 32, BI_RGB};
  void* pBits = nullptr;
  HBITMAP hBitmap = ::CreateDIBSection(dc.GetSafeHdc(), &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
  ASSERT_TRUE(hBitmap);
  HGDIOBJ hOldBitmap = ::SelectObject(dc.GetSafeHdc(), hBitmap);
  HGDIOBJ hOldFont = ::SelectObject(dc.GetSafeHdc(), pm.GetFont()->m_hObject);
  auto render = [&](auto draw) {
    // All renders share one bitmap and the text is drawn transparently, so the previous text would
    // show through without this fill.
    dc.FillSolidRect(0, 0, 80, 20, RGB(255, 255, 255));
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    CRect rc(0, 0, 80, 20);
    draw(rc);
    ::GdiFlush();
    // Read only after GdiFlush, since GDI may still hold drawing back in its batch. The pixels are
    // copied because the next render overwrites them.
    const DWORD* p = static_cast<const DWORD*>(pBits);
    return std::vector<DWORD>(p, p + 80 * 20);
  };
  // The trailing punctuation has no direction of its own: read right to left it moves to the left
  // of "ab", which is what makes the two reference pictures differ.
  const wchar_t* kText = L"ab!?";
  const UINT nFormat = DT_SINGLELINE | DT_NOPREFIX | DT_LEFT;
  const auto plain = render([&](CRect& rc) { ::DrawTextW(dc.GetSafeHdc(), kText, -1, rc, nFormat); });
  const auto rtl = render([&](CRect& rc) { ::DrawTextW(dc.GetSafeHdc(), kText, -1, rc, nFormat | DT_RTLREADING); });

  // The setting is shared by the whole process, so it is switched off again before the last render
  // and does not leak into other tests.
  KTPAuxData()->SetRightToLeft(TRUE);
  const auto themed = render([&](CRect& rc) {
    CString str(kText);
    pTheme->DrawText(&dc, &host, str, rc, nFormat);
  });
  KTPAuxData()->SetRightToLeft(FALSE);
  const auto themedLtr = render([&](CRect& rc) {
    CString str(kText);
    pTheme->DrawText(&dc, &host, str, rc, nFormat);
  });

  ::SelectObject(dc.GetSafeHdc(), hOldFont);
  ::SelectObject(dc.GetSafeHdc(), hOldBitmap);
  ::DeleteObject(hBitmap);
  EXPECT_EQ(plain, themedLtr);
  // Comes after the left-to-right check, which holds on any system. When the two references are
  // equal, comparing themed with rtl would prove nothing.
  if (plain == rtl) GTEST_SKIP() << "this system draws right-to-left reading order like left-to-right";
  EXPECT_EQ(rtl, themed);
}

TEST(TabPaintTheme, RowHeightNeverBelowEighteen) {
  struct Case {
    int fontHeight;
    bool atLeastMinimum;
  } cases[] = {{-2, true}, {-40, false}};
  for (const Case& c : cases) {
    CKTPTabPaintManager pm;
    pm.SetAppearanceSet(new CKTPTabPaintManagerTheme());
    LOGFONTW lf{};
    lf.lfHeight = c.fontHeight;
    lstrcpyW(lf.lfFaceName, L"Tahoma");
    pm.SetFontIndirect(&lf);
    // Called once the font is set, because the row height is derived from it.
    pm.GetAppearanceSet()->RefreshMetrics();

    // Measures the same font independently of the theme. The height of a text extent belongs to
    // the font and not to the characters, so a single space is enough.
    HDC hScreen = ::GetDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hScreen, pm.GetFont()->m_hObject);
    SIZE sz{};
    ::GetTextExtentPoint32W(hScreen, L" ", 1, &sz);
    ::SelectObject(hScreen, hOld);
    ::ReleaseDC(nullptr, hScreen);
    if (c.atLeastMinimum) {
      EXPECT_EQ(18, pm.GetAppearanceSet()->m_nRowHeight);
    } else {
      // Makes sure the large font really exceeds the minimum; otherwise the next line could not
      // tell the two rules apart.
      ASSERT_GT(sz.cy + 3, 18);
      EXPECT_EQ(sz.cy + 3, pm.GetAppearanceSet()->m_nRowHeight);
    }
  }
}

// One row is 20 high plus the margins 3 and 1, so 24; a second row adds only 18 because the rows
// overlap by 2, giving 42. Rotated tabs use the longest tab instead of the row height: 70 + 4 =
// 74. The client rectangle overlaps the header by one pixel, except when the tabs are off and the
// thickness is 0. At the left and right the same top and bottom margins count across, so the
// header is 24 wide, not 26.
TEST(TabPaintTheme, HeaderThickness) {
  struct Case {
    const char* name;
    int position;
    BOOL showTabs;
    int rows;
    int layout;
    int longestTab;
    CRect expectedHeader;
    CRect expectedClient;
  } cases[] = {
      {"OneRowNoGap", ktpTabPositionTop, TRUE, 1, ktpTabLayoutAutoSize, 50, CRect(0, 0, 200, 24), CRect(0, 23, 200, 100)},
      {"TwoRowsOverlapByTheGap", ktpTabPositionTop, TRUE, 2, ktpTabLayoutAutoSize, 50, CRect(0, 0, 200, 42),
       CRect(0, 41, 200, 100)},
      {"RotatedTakesTheLongestTab", ktpTabPositionTop, TRUE, 1, ktpTabLayoutRotated, 70, CRect(0, 0, 200, 74),
       CRect(0, 73, 200, 100)},
      {"ShowTabsOff", ktpTabPositionTop, FALSE, 1, ktpTabLayoutAutoSize, 50, CRect(0, 0, 200, 0),
       CRect(0, 0, 200, 100)},
      {"Left", ktpTabPositionLeft, TRUE, 1, ktpTabLayoutAutoSize, 50, CRect(0, 0, 24, 100), CRect(23, 0, 200, 100)},
      {"Bottom", ktpTabPositionBottom, TRUE, 2, ktpTabLayoutAutoSize, 50, CRect(0, 58, 200, 100),
       CRect(0, 0, 200, 59)},
      {"Right", ktpTabPositionRight, TRUE, 1, ktpTabLayoutAutoSize, 50, CRect(176, 0, 200, 100),
       CRect(0, 0, 177, 100)},
  };
  for (const Case& c : cases) {
    CKTPTabPaintManager pm;
    CKTPTabPaintManagerTheme* pTheme = new CKTPTabPaintManagerTheme();
    pm.SetAppearanceSet(pTheme);
    pm.m_bShowIcons = FALSE;
    pm.m_bShowTabs = c.showTabs;
    pm.SetPosition(c.position);
    pm.SetLayout(c.layout);
    // Set after the position and layout, so that the expected numbers rest on these values and not
    // on a font.
    pTheme->m_nRowHeight = 20;
    pTheme->m_rcHeaderMargin.SetRect(2, 3, 4, 1);
    CTestTabManager measured(&pm, CRect());
    CKTPTabManagerItem* pMeasured = new CKTPTabManagerItem();
    measured.AddItem(-1, pMeasured);
    // Rows and lengths set by hand, as a layout would leave them.
    pMeasured->SetButtonLength(c.longestTab);
    measured.GetRows().SetSize(c.rows);
    EXPECT_EQ(c.expectedHeader, pTheme->GetHeaderRect(CRect(0, 0, 200, 100), &measured)) << c.name;
    EXPECT_EQ(c.expectedClient, pTheme->GetClientRect(CRect(0, 0, 200, 100), &measured)) << c.name;
  }
}

// The margins are named for tabs at the top. At the left, (1, 2, 3, 4) puts the top margin 2 on
// the left side, 1 on top, 4 on the right and 3 at the bottom. At the bottom only top and bottom
// change places. Four different values show up any two sides that are mixed up.
TEST(TabPaintGeometry, MarginsTurnWithThePosition) {
  struct Case {
    int position;
    int l, t, r, b;
    CRect expected;  // deflating (0, 0, 100, 100)
  } cases[] = {
      {ktpTabPositionTop, 0, 2, 0, 0, CRect(0, 2, 100, 100)},
      {ktpTabPositionLeft, 0, 2, 0, 0, CRect(2, 0, 100, 100)},
      {ktpTabPositionBottom, 0, 2, 0, 0, CRect(0, 0, 100, 98)},
      {ktpTabPositionRight, 0, 2, 0, 0, CRect(0, 0, 98, 100)},
      {ktpTabPositionTop, 1, 2, 3, 4, CRect(1, 2, 97, 96)},
      {ktpTabPositionLeft, 1, 2, 3, 4, CRect(2, 1, 96, 97)},
      {ktpTabPositionBottom, 1, 2, 3, 4, CRect(1, 4, 97, 98)},
      {ktpTabPositionRight, 1, 2, 3, 4, CRect(4, 1, 98, 97)},
  };
  for (const Case& c : cases) {
    CRect rc(0, 0, 100, 100);
    CKTPTabPaintManager::DeflateRectByPosition(rc, c.l, c.t, c.r, c.b, c.position);
    EXPECT_EQ(c.expected, rc) << c.position;
    // Inflating with the same margins must undo the deflating exactly, so both have to turn the
    // sides the same way.
    CKTPTabPaintManager::InflateRectByPosition(rc, c.l, c.t, c.r, c.b, c.position);
    EXPECT_EQ(CRect(0, 0, 100, 100), rc) << c.position;
  }
}

}  // namespace
