// The markup ribbon painter, drawn from an archive of state-coded parts (each
// part a plain rectangle of a colour of its own, read back by pixel): which
// part each drawing operation renders, the context colours (and values
// outside them drawing as ordinary tabs), parts missing leaving their areas
// unpainted, loading once, and the system painter's quick-access strip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/tests/zip/ZipFixture.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/paint/markup/KTPRibbonMarkupTheme.h"
#include "toolkit/ribbon/tabs/KTPRibbonControlTab.h"
#include "toolkit/ribbon/tabs/KTPRibbonTab.h"
#include "toolkit/ribbon/tests/RibbonPaintTestKit.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

using ribbon_paint_test::Look;
using ribbon_paint_test::Surface;

namespace {

constexpr COLORREF kMarkupPaper = RGB(1, 2, 3);

// The colour of indexed part n, and of named part n.
COLORREF IndexedColor(int n) { return RGB(200, 10 + n, 40); }
COLORREF NamedColor(int n) { return RGB(40, 10 + n, 200); }

std::string ColorPart(COLORREF clr) {
  char sz[80];
  snprintf(sz, sizeof(sz), "<Border Background='#%02X%02X%02X'/>", GetRValue(clr), GetGValue(clr), GetBValue(clr));
  return sz;
}

std::string Narrow(LPCWSTR lpsz) {
  std::string s;
  for (; *lpsz; ++lpsz) s += static_cast<char>(*lpsz);
  return s;
}

// An archive of every part, or of every part but those listed.
std::string StateCodedArchive(const std::vector<int>& missing = {}) {
  zipfixture::Archive a;
  for (int i = 0; i < CKTPRibbonMarkupTheme::IndexedPartCount; ++i) {
    if (std::find(missing.begin(), missing.end(), i) != missing.end()) continue;
    a.entries.push_back(zipfixture::Named(Narrow(CKTPRibbonMarkupTheme::GetPartEntryName(i)), ColorPart(IndexedColor(i))));
  }
  for (int i = 0; i < CKTPRibbonMarkupTheme::NamedPartCount; ++i)
    a.entries.push_back(
        zipfixture::Named(Narrow(CKTPRibbonMarkupTheme::GetNamedPartEntryName(i)), ColorPart(NamedColor(i))));
  return a.Build();
}

// A markup painter whose archive is the test's, loaded when it is made.
class CArchiveRibbonPainter : public ribbon_paint_test::CArchivePainter<CKTPRibbonMarkupTheme> {
 public:
  CArchiveRibbonPainter(CKTPPaintManager* pOwner, std::string archive)
      : ribbon_paint_test::CArchivePainter<CKTPRibbonMarkupTheme>(pOwner, std::move(archive)) {
    LoadParts(FALSE);
  }
  int GetCaptionHeight(CKTPRibbonBar*) override { return 20; }
};

// A tab row whose keyboard focus a test sets.
class CMarkupStateTab : public CKTPRibbonControlTab {
 public:
  BOOL HasFocus() const override { return m_bTestFocus; }
  using CKTPTabManager::m_pHighlighted;
  using CKTPTabManager::m_pSelected;
  BOOL m_bTestFocus = FALSE;
};

// A windowless ribbon on a default look, with a painter of the test's.
class MarkupRibbonFixture {
 public:
  explicit MarkupRibbonFixture(const std::string& archive = StateCodedArchive())
      : m_pRibbon(new CKTPRibbonBar()), m_pRow(new CMarkupStateTab()) {
    KTPMarkupRegisterClasses();
    m_pPainter = new CArchiveRibbonPainter(m_look.Get(), archive);
    m_pPainter->RefreshMetrics();
    m_pRibbon->SetPaintManager(m_look.Get());
    m_pRibbon->GetControls()->Add(m_pRow, 9701, nullptr, -1, TRUE);
    m_pTab = m_pRow->InsertTab(-1, L"Tab", 1);
    m_pOther = m_pRow->InsertTab(-1, L"Other", 2);
    m_pPainter->GetTabPaintManager()->RepositionTabControl(m_pRow, m_surface.DC(), CRect(0, 0, 300, 30));
  }
  ~MarkupRibbonFixture() {
    m_pRibbon->InternalRelease();
    m_pPainter->InternalRelease();
  }
  MarkupRibbonFixture(const MarkupRibbonFixture&) = delete;
  MarkupRibbonFixture& operator=(const MarkupRibbonFixture&) = delete;

  // The colour at the middle of rc after the surface was cleared and the
  // drawing ran.
  template <class F>
  COLORREF CentreAfter(const CRect& rc, F draw) {
    m_surface.DC()->FillSolidRect(CRect(0, 0, 300, 120), kMarkupPaper);
    draw();
    const CPoint pt = rc.CenterPoint();
    return m_surface.At(pt.x, pt.y);
  }

  Look m_look;
  Surface m_surface{300, 120, kMarkupPaper};
  CArchiveRibbonPainter* m_pPainter = nullptr;
  CKTPRibbonBar* m_pRibbon;
  CMarkupStateTab* m_pRow;
  CKTPRibbonTab* m_pTab = nullptr;
  CKTPRibbonTab* m_pOther = nullptr;
};

}  // namespace

// Every part loads from its entry; the table's names are what the archive
// holds, and the context colours run Blue, Cyan, Green, Orange, Purple, Red,
// Yellow whatever their values.
TEST(RibbonMarkupTheme, ContextColourPositionsAndTheirParts) {
  struct Row {
    int nColor;
    int nOffset;
    LPCWSTR lpszFocused;
  };
  const Row rows[] = {
      {1, 0, L"RibbonTabSelectedFocusedBlue.xaml"},   {2, 6, L"RibbonTabSelectedFocusedYellow.xaml"},
      {3, 2, L"RibbonTabSelectedFocusedGreen.xaml"},  {4, 5, L"RibbonTabSelectedFocusedRed.xaml"},
      {5, 4, L"RibbonTabSelectedFocusedPurple.xaml"}, {6, 1, L"RibbonTabSelectedFocusedCyan.xaml"},
      {7, 3, L"RibbonTabSelectedFocusedOrange.xaml"}, {0, -1, nullptr},
      {8, -1, nullptr},                               {-1, -1, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.nColor);
    EXPECT_EQ(CKTPRibbonMarkupTheme::GetContextColorPartOffset(row.nColor), row.nOffset);
    if (row.lpszFocused)
      EXPECT_STREQ(CKTPRibbonMarkupTheme::GetPartEntryName(CKTPRibbonMarkupTheme::PartTabSelectedColor +
                                                           3 * row.nOffset + 1),
                   row.lpszFocused);
  }
  MarkupRibbonFixture f;
  for (int i = 0; i < CKTPRibbonMarkupTheme::IndexedPartCount; ++i)
    EXPECT_TRUE(f.m_pPainter->GetPart(i)->IsLoaded()) << i;
  for (int i = 0; i < CKTPRibbonMarkupTheme::NamedPartCount; ++i)
    EXPECT_TRUE(f.m_pPainter->GetNamedPart(i)->IsLoaded()) << i;
}

// A tab in each state and colour renders its own part; a colour outside 1 .. 7
// draws as an ordinary tab; a tab neither selected nor hot draws nothing.
TEST(RibbonMarkupTheme, EachTabStateAndColourRendersItsPart) {
  MarkupRibbonFixture f;
  struct Row {
    int nColor;
    bool bSelected, bHot, bFocus;
    int nPart;  // -1: nothing drawn
  };
  const int kSel = CKTPRibbonMarkupTheme::PartTabSelectedColor;
  const Row rows[] = {
      {0, false, false, false, -1},
      {0, false, true, false, 19},
      {0, true, false, false, 20},
      {0, true, false, true, 21},
      {0, true, true, false, 22},
      {7, true, false, true, kSel + 3 * 3 + 1},  // orange, focused
      {2, true, false, true, kSel + 3 * 6 + 1},  // yellow, focused
      {3, true, false, false, kSel + 3 * 2},     // green
      {4, true, true, false, kSel + 3 * 5 + 2},  // red, hot
      {5, false, false, false, -1},              // a context tab at rest
      {9, true, false, true, 21},                // outside 1 .. 7: ordinary
      {-3, true, false, false, 20},
      {8, false, true, false, 19},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.nColor << " sel " << row.bSelected << " hot " << row.bHot << " focus "
                                    << row.bFocus);
    f.m_pTab->SetContextColor(row.nColor);
    f.m_pRow->m_pSelected = row.bSelected ? f.m_pTab : f.m_pOther;
    f.m_pRow->m_pHighlighted = row.bHot ? f.m_pTab : nullptr;
    f.m_pRow->m_bTestFocus = row.bFocus;
    const CRect rc = f.m_pTab->GetRect();
    ASSERT_FALSE(rc.IsRectEmpty());
    const COLORREF clr = f.CentreAfter(rc, [&] { f.m_pPainter->DrawRibbonTab(f.m_surface.DC(), f.m_pTab); });
    EXPECT_EQ(clr, row.nPart < 0 ? kMarkupPaper : IndexedColor(row.nPart));
  }
}

// The drawing operations that draw one part each, state by state.
TEST(RibbonMarkupTheme, EachOperationRendersItsOwnPart) {
  MarkupRibbonFixture f;
  CDC* pDC = f.m_surface.DC();
  CKTPRibbonMarkupTheme* p = f.m_pPainter;
  const CRect rc(10, 10, 110, 60);
  EXPECT_EQ(f.CentreAfter(rc, [&] { p->FillGroupsArea(pDC, f.m_pTab, rc); }), IndexedColor(9));
  f.m_pRibbon->m_rcCaption = rc;
  EXPECT_EQ(f.CentreAfter(rc, [&] { p->DrawRibbonCaptionBar(pDC, f.m_pRibbon, TRUE); }), IndexedColor(0));
  EXPECT_EQ(f.CentreAfter(rc, [&] { p->DrawRibbonCaptionBar(pDC, f.m_pRibbon, FALSE); }), IndexedColor(1));
  for (int i = 0; i < CKTPRibbonMarkupTheme::IndexedPartCount; ++i)
    EXPECT_EQ(f.CentreAfter(rc, [&] { p->DrawPart(pDC, rc, i); }), IndexedColor(i)) << i;
  EXPECT_EQ(f.CentreAfter(rc, [&] { p->DrawPart(pDC, rc, CKTPRibbonMarkupTheme::IndexedPartCount); }), kMarkupPaper);
  EXPECT_EQ(f.CentreAfter(rc, [&] { p->RenderMarkupString(pDC, rc, L"<Border Background='#102030'/>"); }),
            RGB(0x10, 0x20, 0x30));
  EXPECT_EQ(f.CentreAfter(rc, [&] { p->RenderMarkupString(pDC, rc, L"<Border"); }), kMarkupPaper)
      << "markup that does not parse draws nothing";
}

// Headers: the part of each header's colour over its rectangle; a header of
// a colour outside 1 .. 7 has no part.
TEST(RibbonMarkupTheme, ContextHeadersTakeTheirColoursParts) {
  MarkupRibbonFixture f;
  CKTPRibbonTabContextHeaders headers;
  const int colours[] = {1, 2, 3, 4, 5, 6, 7, 0, 12};
  std::vector<CRect> rects;
  int x = 0;
  for (int nColor : colours) {
    auto* pHeader = new CKTPRibbonTabContextHeader(f.m_pTab);
    pHeader->m_nColor = nColor;
    pHeader->m_rcHeader = CRect(x, 0, x + 30, 20);
    rects.push_back(pHeader->m_rcHeader);
    headers.Add(pHeader);
    x += 32;
  }
  f.m_surface.DC()->FillSolidRect(CRect(0, 0, 300, 120), kMarkupPaper);
  f.m_pPainter->DrawContextHeaders(f.m_surface.DC(), f.m_pRibbon, &headers);
  for (size_t i = 0; i < rects.size(); ++i) {
    SCOPED_TRACE(colours[i]);
    const int nOffset = CKTPRibbonMarkupTheme::GetContextColorPartOffset(colours[i]);
    // A corner pixel: the caption is centred.
    const COLORREF clr = f.m_surface.At(rects[i].left + 1, rects[i].bottom - 2);
    EXPECT_EQ(clr, nOffset < 0 ? kMarkupPaper : IndexedColor(CKTPRibbonMarkupTheme::PartContextTab + nOffset));
  }
}

// An archive without some parts: their areas stay unpainted, the others draw;
// an archive that is no archive leaves every part empty.
TEST(RibbonMarkupTheme, PartsMissingLeaveTheirAreasUnpainted) {
  MarkupRibbonFixture f(StateCodedArchive({9, 21, 0}));
  CDC* pDC = f.m_surface.DC();
  const CRect rc(10, 10, 110, 60);
  EXPECT_EQ(f.CentreAfter(rc, [&] { f.m_pPainter->FillGroupsArea(pDC, f.m_pTab, rc); }), kMarkupPaper);
  f.m_pRibbon->m_rcCaption = rc;
  EXPECT_EQ(f.CentreAfter(rc, [&] { f.m_pPainter->DrawRibbonCaptionBar(pDC, f.m_pRibbon, TRUE); }), kMarkupPaper);
  EXPECT_EQ(f.CentreAfter(rc, [&] { f.m_pPainter->DrawRibbonCaptionBar(pDC, f.m_pRibbon, FALSE); }), IndexedColor(1));
  f.m_pRow->m_pSelected = f.m_pTab;
  f.m_pRow->m_bTestFocus = TRUE;
  EXPECT_EQ(f.CentreAfter(f.m_pTab->GetRect(), [&] { f.m_pPainter->DrawRibbonTab(pDC, f.m_pTab); }), kMarkupPaper);

  MarkupRibbonFixture junk("not an archive");
  EXPECT_EQ(junk.CentreAfter(rc, [&] { junk.m_pPainter->FillGroupsArea(junk.m_surface.DC(), junk.m_pTab, rc); }),
            kMarkupPaper);
}

// Loaded once; again only when asked to.
TEST(RibbonMarkupTheme, PartsLoadOnceUnlessReloaded) {
  MarkupRibbonFixture f;
  EXPECT_EQ(f.m_pPainter->m_nLoads, 1);
  f.m_pPainter->LoadParts(FALSE);
  EXPECT_EQ(f.m_pPainter->m_nLoads, 1);
  f.m_pPainter->LoadParts(TRUE);
  EXPECT_EQ(f.m_pPainter->m_nLoads, 2);
  EXPECT_TRUE(f.m_pPainter->GetPart(20)->IsLoaded());
}

// The system painter: the strip's path takes its fourteen numbers in order,
// and the caption height follows the quick-access toolbar's place.
TEST(RibbonThemeOffice2007System, QuickAccessStripAndCaptionHeight) {
  EXPECT_STREQ(CKTPRibbonThemeOffice2007System::FormatQuickAccessMarkup(100, 21),
               L"<Path Data='M0 0 S 10 0 15 21 L 90 21 S 100 21 100 10 l 0 0 S  100 0 90 0 Z' Stroke='#22FFFFFF' "
               L"StrokeThickness='2' Fill='#44FFFFFF' ></Path>");
  Look look;
  auto* pPainter = dynamic_cast<CKTPRibbonThemeOffice2007System*>(look->GetRibbonPaintManager());
  ASSERT_NE(pPainter, nullptr);
  CKTPRibbonBar* pRibbon = new CKTPRibbonBar();
  pRibbon->m_bShowQuickAccess = TRUE;
  EXPECT_EQ(pPainter->GetCaptionHeight(pRibbon), ::GetSystemMetrics(SM_CYCAPTION));
  pRibbon->m_bShowQuickAccess = FALSE;
  EXPECT_EQ(pPainter->GetCaptionHeight(pRibbon), ::GetSystemMetrics(SM_CYCAPTION) - KTPDpiHelper()->ScaleY(4));
  pRibbon->InternalRelease();
}

// The program carries the system style's archive: the system painter finds
// every one of its parts there, each parses, and a selected tab, the groups
// area and a context header draw from them (in system colours).
TEST(RibbonThemeOffice2007System, LoadsAndDrawsTheSystemStylesParts) {
  KTPMarkupRegisterClasses();
  Look look;
  auto* pPainter = dynamic_cast<CKTPRibbonThemeOffice2007System*>(look->GetRibbonPaintManager());
  ASSERT_NE(pPainter, nullptr);
  pPainter->LoadParts(TRUE);
  ASSERT_TRUE(pPainter->IsPartsLoaded());
  for (int i = 0; i < CKTPRibbonMarkupTheme::IndexedPartCount; ++i)
    EXPECT_TRUE(pPainter->GetPart(i)->IsLoaded()) << Narrow(CKTPRibbonMarkupTheme::GetPartEntryName(i));
  for (int i = 0; i < CKTPRibbonMarkupTheme::NamedPartCount; ++i)
    EXPECT_TRUE(pPainter->GetNamedPart(i)->IsLoaded()) << Narrow(CKTPRibbonMarkupTheme::GetNamedPartEntryName(i));

  Surface surface(120, 60, kMarkupPaper);
  const CRect rc(10, 10, 110, 50);
  pPainter->FillGroupsArea(surface.DC(), nullptr, rc);
  EXPECT_EQ(surface.At(60, 30), ::GetSysColor(COLOR_BTNFACE)) << "the groups area";
  EXPECT_EQ(surface.At(60, 10), ::GetSysColor(COLOR_BTNSHADOW)) << "its top line";
  surface.DC()->FillSolidRect(CRect(0, 0, 120, 60), kMarkupPaper);
  pPainter->DrawPart(surface.DC(), rc, CKTPRibbonMarkupTheme::PartTabSelectedFocused);
  EXPECT_EQ(surface.At(10, 30), ::GetSysColor(COLOR_HIGHLIGHT)) << "a focused tab's left edge";
  EXPECT_EQ(surface.At(60, 49), ::GetSysColor(COLOR_BTNFACE)) << "open at the bottom";
}

// The system painter parses its parts at their first use (a look that never
// paints a ribbon never parses them), and they draw what parts loaded at once
// draw, indexed and named alike.
TEST(RibbonThemeOffice2007System, ParsesItsPartsAtFirstUseAndDrawsTheSame) {
  KTPMarkupRegisterClasses();
  Look lazyLook, eagerLook;
  auto* pLazy = dynamic_cast<CKTPRibbonThemeOffice2007System*>(lazyLook->GetRibbonPaintManager());
  auto* pEager = dynamic_cast<CKTPRibbonThemeOffice2007System*>(eagerLook->GetRibbonPaintManager());
  ASSERT_NE(pLazy, nullptr);
  ASSERT_NE(pEager, nullptr);
  pLazy->RefreshMetrics();
  EXPECT_FALSE(pLazy->IsPartsLoaded()) << "made and refreshed: nothing parsed yet";
  pEager->LoadParts(TRUE);
  ASSERT_TRUE(pEager->IsPartsLoaded());

  const CRect rc(4, 4, 116, 56);
  auto drawn = [&](CKTPMarkupThemePart* pPart) {
    Surface surface(120, 60, kMarkupPaper);
    if (pPart) pPart->RenderMarkup(surface.DC(), rc);
    return surface.Pixels(CRect(0, 0, 120, 60));
  };
  const struct {
    bool bNamed;
    int nPart;
  } kParts[] = {{true, CKTPRibbonMarkupTheme::NamedGroupNormal},
                {false, CKTPRibbonMarkupTheme::PartTabSelectedFocused},
                {false, CKTPRibbonMarkupTheme::PartGroupRect},
                {true, CKTPRibbonMarkupTheme::NamedSystemMenuSelected}};
  for (const auto& part : kParts) {
    SCOPED_TRACE(Narrow(part.bNamed ? CKTPRibbonMarkupTheme::GetNamedPartEntryName(part.nPart)
                                    : CKTPRibbonMarkupTheme::GetPartEntryName(part.nPart)));
    CKTPMarkupThemePart* pLazyPart = part.bNamed ? pLazy->GetNamedPart(part.nPart) : pLazy->GetPart(part.nPart);
    CKTPMarkupThemePart* pEagerPart = part.bNamed ? pEager->GetNamedPart(part.nPart) : pEager->GetPart(part.nPart);
    ASSERT_NE(pLazyPart, nullptr);
    EXPECT_TRUE(pLazyPart->IsLoaded());
    const std::vector<COLORREF> lazy = drawn(pLazyPart);
    EXPECT_NE(std::count(lazy.begin(), lazy.end(), kMarkupPaper), static_cast<std::ptrdiff_t>(lazy.size()))
        << "the part draws something";
    EXPECT_EQ(lazy, drawn(pEagerPart));
  }
  EXPECT_TRUE(pLazy->IsPartsLoaded());
}

// A painter that asks for its parts at their first use opens its archive
// once: one that is missing or broken is not searched again at every use,
// and asking again after a load parses nothing more.
TEST(RibbonMarkupTheme, PartsAskedForAtFirstUseLoadOnce) {
  class CFirstUsePainter : public ribbon_paint_test::CArchivePainter<CKTPRibbonMarkupTheme> {
   public:
    CFirstUsePainter(CKTPPaintManager* pOwner, std::string archive)
        : ribbon_paint_test::CArchivePainter<CKTPRibbonMarkupTheme>(pOwner, std::move(archive)) {
      LoadPartsOnFirstUse();
    }
    int GetCaptionHeight(CKTPRibbonBar*) override { return 20; }
    void AskAgain() { LoadPartsOnFirstUse(); }
  };
  KTPMarkupRegisterClasses();
  Look look;
  for (const bool bArchive : {false, true}) {
    SCOPED_TRACE(bArchive ? "an archive of every part" : "no archive");
    auto* pPainter = new CFirstUsePainter(look.Get(), bArchive ? StateCodedArchive() : std::string("junk"));
    EXPECT_EQ(pPainter->m_nLoads, 0) << "nothing opened when made";
    for (int i = 0; i < 3; ++i) {
      pPainter->GetPart(CKTPRibbonMarkupTheme::PartGroupRect);
      pPainter->GetNamedPart(CKTPRibbonMarkupTheme::NamedGroupNormal);
    }
    EXPECT_EQ(pPainter->m_nLoads, 1);
    EXPECT_EQ(pPainter->GetPart(CKTPRibbonMarkupTheme::PartGroupRect)->IsLoaded(), bArchive);
    pPainter->AskAgain();
    pPainter->GetPart(CKTPRibbonMarkupTheme::PartGroupRect);
    EXPECT_EQ(pPainter->m_nLoads, bArchive ? 1 : 2) << "loaded parts are not parsed again";
    pPainter->InternalRelease();
  }
}

// The flat looks' shared archive carries every ribbon part too, drawn in the
// brushes the flat painters publish ("Theme.Colors"): a markup painter that
// publishes none cannot parse the parts that use them (the flat painter's
// own test loads every one).
TEST(RibbonMarkupTheme, TheSharedXamlStyleArchiveHoldsEveryPartInTheFlatBrushes) {
  KTPMarkupRegisterClasses();
  Look look;
  CArchiveRibbonPainter* pPainter = new CArchiveRibbonPainter(look.Get(), std::string());
  ASSERT_FALSE(pPainter->IsPartsLoaded());
  CKTPStyleArchive archive;
  ASSERT_TRUE(archive.Open(L"XAML_STYLE"));
  auto found = [&](LPCWSTR lpszName) {
    int nIndex = -1;
    return FindZipEntry(archive.GetHandle(), lpszName, false, &nIndex, nullptr) == ZR_OK && nIndex >= 0;
  };
  for (int i = 0; i < CKTPRibbonMarkupTheme::IndexedPartCount; ++i)
    EXPECT_TRUE(found(CKTPRibbonMarkupTheme::GetPartEntryName(i))) << Narrow(CKTPRibbonMarkupTheme::GetPartEntryName(i));
  for (int i = 0; i < CKTPRibbonMarkupTheme::NamedPartCount; ++i)
    EXPECT_TRUE(found(CKTPRibbonMarkupTheme::GetNamedPartEntryName(i)))
        << Narrow(CKTPRibbonMarkupTheme::GetNamedPartEntryName(i));
  pPainter->LoadPartsFromArchive(archive.GetHandle(), nullptr);
  EXPECT_FALSE(pPainter->GetPart(CKTPRibbonMarkupTheme::PartGroupRect)->IsLoaded());
  EXPECT_FALSE(pPainter->GetNamedPart(CKTPRibbonMarkupTheme::NamedSystemMenuNormal)->IsLoaded());
  pPainter->InternalRelease();
}

// The system painter sets its look's icon drawing: disabled icons from their
// own image rather than embossed, no shadow under a hot icon, and the first
// switch off; the fourth is the look's own.
TEST(RibbonThemeOffice2007System, SetsTheLooksIconDrawingSwitches) {
  KTPMarkupRegisterClasses();
  Look look;
  BOOL* pSwitches = look->GetIconDrawingSwitches();
  for (int i = 0; i < 4; ++i) pSwitches[i] = i != 1;
  auto* pPainter = dynamic_cast<CKTPRibbonThemeOffice2007System*>(look->GetRibbonPaintManager());
  ASSERT_NE(pPainter, nullptr);
  pPainter->RefreshMetrics();
  EXPECT_FALSE(pSwitches[0]);
  EXPECT_TRUE(pSwitches[1]);
  EXPECT_FALSE(pSwitches[2]);
  EXPECT_TRUE(pSwitches[3]) << "not the painter's to set";
}
