// The flat looks' ribbon painters (Office 2013, Windows 10 and 11, the later
// development looks), drawn with state-coded colours planted in their fields
// and read back by pixel: the tabs in each state, the delimiters of a
// shortened row, the context colours (and values outside them drawing as
// ordinary tabs), the groups area of a context tab, the motif's image name,
// and the brushes the painters publish to their parts.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/frame/FrameWnd.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/commandbars/frame/KTPCommandBarsFrameHook.h"
#include "toolkit/commandbars/frame/KTPFramePaintManager.h"
#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"
#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/tests/AmbientAccentScope.h"
#include "toolkit/common/tests/ResourceModuleFixture.h"
#include "toolkit/common/tests/zip/ZipFixture.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/paint/KTPRibbonTabTheme.h"
#include "toolkit/ribbon/paint/markup/KTPRibbonOffice2013Theme.h"
#include "toolkit/ribbon/tabs/KTPRibbonControlTab.h"
#include "toolkit/ribbon/tabs/KTPRibbonTab.h"
#include "toolkit/ribbon/tests/RibbonPaintTestKit.h"
#include "toolkit/tabs/colorsets/KTPTabPaintManagerColorSet.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

using ribbon_paint_test::DpiScope;
using ribbon_paint_test::Look;
using ribbon_paint_test::Surface;

namespace {

constexpr COLORREF kFlatPaper = RGB(1, 2, 3);
// The planted colours.
constexpr COLORREF kSelectedBack = RGB(10, 200, 10);
constexpr COLORREF kBorder = RGB(20, 20, 200);
constexpr COLORREF kHotBack = RGB(200, 30, 30);
constexpr COLORREF kNormalBack = RGB(200, 200, 40);
constexpr COLORREF kHotBorder = RGB(50, 150, 250);
constexpr COLORREF kContextEdge = RGB(60, 160, 60);
constexpr COLORREF kDelimiter = RGB(240, 70, 170);
constexpr COLORREF kKeyTips = RGB(250, 140, 20);

// The part of each groups-area index: a plain rectangle of its own colour.
COLORREF FlatPartColor(int n) { return RGB(200, 10 + n, 90); }

std::string FlatNarrow(LPCWSTR lpsz) {
  std::string s;
  for (; *lpsz; ++lpsz) s += static_cast<char>(*lpsz);
  return s;
}

std::string FlatStateCodedArchive() {
  zipfixture::Archive a;
  for (int i = 0; i < CKTPRibbonMarkupTheme::IndexedPartCount; ++i) {
    char sz[80];
    const COLORREF clr = FlatPartColor(i);
    snprintf(sz, sizeof(sz), "<Border Background='#%02X%02X%02X'/>", GetRValue(clr), GetGValue(clr), GetBValue(clr));
    a.entries.push_back(zipfixture::Named(FlatNarrow(CKTPRibbonMarkupTheme::GetPartEntryName(i)), sz));
  }
  return a.Build();
}

// A flat painter of class T whose parts come from the test's archive, with
// its style name set by the test.
template <class T>
class CFlatArchivePainter : public ribbon_paint_test::CArchivePainter<T> {
 public:
  explicit CFlatArchivePainter(CKTPPaintManager* pOwner)
      : ribbon_paint_test::CArchivePainter<T>(pOwner, FlatStateCodedArchive()) {}
  void SetStyle(LPCWSTR lpszStyle) { this->m_strStyle = lpszStyle; }
  using T::GetFlatTabRect;
};

class CFlatStateTab : public CKTPRibbonControlTab {
 public:
  using CKTPTabManager::m_pHighlighted;
  using CKTPTabManager::m_pSelected;
};

// A windowless ribbon with three tabs (the last two a context run) on a
// default look, drawn by a flat painter of class T with planted colours.
template <class T>
class FlatRibbonFixture {
 public:
  FlatRibbonFixture() : m_pRibbon(new CKTPRibbonBar()), m_pRow(new CFlatStateTab()) {
    KTPMarkupRegisterClasses();
    m_pPainter = new CFlatArchivePainter<T>(m_look.Get());
    m_pPainter->RefreshMetrics();
    m_pPainter->m_contextColors[0].clrBack = kSelectedBack;
    m_pPainter->m_clrRibbonBorder = kBorder;
    m_pPainter->m_clrTabDelimiter = kDelimiter;
    m_pPainter->m_contextColors[3].clrBorder = kContextEdge;
    CKTPTabPaintManagerColorSet* pSet = m_pPainter->GetTabPaintManager()->GetColorSet();
    pSet->clrButtonHighlighted.SetCustomValue(kHotBack);
    pSet->clrButtonNormal.SetCustomValue(kNormalBack);
    pSet->clrButtonBorderHot.SetCustomValue(kHotBorder);
    // A uniform gradient: its colour shows where the gradient does.
    pSet->clrTabBorder.SetCustomValue(kContextEdge);
    pSet->clrTabBorderSelected.SetCustomValue(kContextEdge);
    pSet->clrItemBorderHighlighted.SetCustomValue(kKeyTips);
    m_pRibbon->SetPaintManager(m_look.Get());
    m_pRibbon->GetControls()->Add(m_pRow, 9701, nullptr, -1, TRUE);
    m_pHome = m_pRow->InsertTab(-1, L"Home", 1);
    m_pFirst = m_pRow->InsertTab(-1, L"Design", 2);
    m_pLast = m_pRow->InsertTab(-1, L"Layout", 3);
    m_pFirst->SetContextColor(3);
    m_pLast->SetContextColor(3);
    m_pHeader = new CKTPRibbonTabContextHeader(m_pFirst);
    m_pHeader->m_pLastTab = m_pLast;
    m_pLast->SetContextHeader(m_pHeader);
    m_headers.Add(m_pHeader);
    m_pPainter->GetTabPaintManager()->RepositionTabControl(m_pRow, m_surface.DC(), CRect(0, 0, 300, 30));
  }
  ~FlatRibbonFixture() {
    m_pFirst->SetContextHeader(nullptr);
    m_pLast->SetContextHeader(nullptr);
    m_pRibbon->InternalRelease();
    m_pPainter->InternalRelease();
  }
  FlatRibbonFixture(const FlatRibbonFixture&) = delete;
  FlatRibbonFixture& operator=(const FlatRibbonFixture&) = delete;

  void Clear() { m_surface.DC()->FillSolidRect(CRect(0, 0, 300, 120), kFlatPaper); }
  void Draw(CKTPRibbonTab* pTab) {
    Clear();
    m_pPainter->DrawRibbonTab(m_surface.DC(), pTab);
  }

  Look m_look;
  Surface m_surface{300, 120, kFlatPaper};
  CFlatArchivePainter<T>* m_pPainter = nullptr;
  CKTPRibbonBar* m_pRibbon;
  CFlatStateTab* m_pRow;
  CKTPRibbonTab* m_pHome = nullptr;
  CKTPRibbonTab* m_pFirst = nullptr;
  CKTPRibbonTab* m_pLast = nullptr;
  CKTPRibbonTabContextHeader* m_pHeader = nullptr;
  CKTPRibbonTabContextHeaders m_headers;
};

struct TabProbe {
  COLORREF clrCentre, clrLeftEdge, clrRightEdge, clrTopEdge;
};

template <class T>
TabProbe ProbeTab(FlatRibbonFixture<T>& f, CKTPRibbonTab* pTab, bool bSelected, bool bHot) {
  f.m_pRow->m_pSelected = bSelected ? pTab : f.m_pHome == pTab ? f.m_pLast : f.m_pHome;
  f.m_pRow->m_pHighlighted = bHot ? pTab : nullptr;
  f.Draw(pTab);
  const CRect rc = f.m_pPainter->GetFlatTabRect(pTab);
  const int y = (rc.top + rc.bottom) / 2;
  const int xRight = bSelected ? rc.right - 1 : rc.right - 1;
  return {f.m_surface.At(rc.CenterPoint().x, y), f.m_surface.At(rc.left, y), f.m_surface.At(xRight, y),
          f.m_surface.At(rc.CenterPoint().x, rc.top)};
}

// The flat INI for a test's time (the store without an INI after it).
class FlatIniScope {
 public:
  explicit FlatIniScope(LPCWSTR lpszIni)
      : m_bLoaded(KTPResourceImages()->SetHandle(::GetModuleHandleW(nullptr), lpszIni) != FALSE) {}
  ~FlatIniScope() { KTPResourceImages()->SetHandle(nullptr, nullptr); }
  FlatIniScope(const FlatIniScope&) = delete;
  FlatIniScope& operator=(const FlatIniScope&) = delete;
  bool IsLoaded() const { return m_bLoaded; }

 private:
  bool m_bLoaded;
};

// The colour a "Theme.Colors" leaf paints a border with in a painter's
// context (the paper where the leaf is not there).
COLORREF FlatLeafColor(CKTPRibbonMarkupTheme* pPainter, const wchar_t* lpszLeaf) {
  Surface surface(60, 40, kFlatPaper);
  CString strMarkup;
  strMarkup.Format(L"<Border Background='{x:Static Theme.Colors.%ls}'/>", lpszLeaf);
  pPainter->RenderMarkupString(surface.DC(), CRect(0, 0, 60, 40), strMarkup);
  return surface.At(30, 20);
}

}  // namespace

// The context colour table has eight entries; 0 and any value outside 1 .. 7
// take the "none" entry, so a header of such a colour draws as an ordinary
// one in both header styles.
TEST(RibbonFlatTheme, ContextColoursOutsideOneToSevenTakeTheNoneEntry) {
  FlatRibbonFixture<CKTPRibbonOffice2013Theme> f;
  CKTPRibbonOffice2013Theme* p = f.m_pPainter;
  const int values[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1, -3, 0x7FFFFFFF, static_cast<int>(0x80000000)};
  for (int nColor : values) {
    SCOPED_TRACE(nColor);
    const size_t nEntry = nColor >= 1 && nColor <= 7 ? static_cast<size_t>(nColor) : 0;
    EXPECT_EQ(&p->GetContextColors(nColor), &p->m_contextColors[nEntry]);
  }
  // The built-in none entry, then green, as the headers draw them.
  p->m_contextColors[0] = {RGB(11, 12, 13), RGB(21, 22, 23), RGB(31, 32, 33)};
  p->m_contextColors[3] = {RGB(41, 42, 43), RGB(51, 52, 53), RGB(61, 62, 63)};
  FlatRibbonFixture<CKTPRibbonThemeNativeWindows10> w;
  w.m_pPainter->m_contextColors[0] = p->m_contextColors[0];
  w.m_pPainter->m_contextColors[3] = p->m_contextColors[3];
  struct Row {
    int nColor;
    size_t nEntry;
  };
  const Row rows[] = {{3, 3}, {0, 0}, {9, 0}, {-3, 0}, {8, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.nColor);
    CKTPRibbonTabContextHeaders headers;
    auto* pHeader = new CKTPRibbonTabContextHeader(nullptr);
    pHeader->m_nColor = row.nColor;
    pHeader->m_rcHeader = CRect(10, 0, 110, 30);
    headers.Add(pHeader);
    f.Clear();
    p->DrawContextHeaders(f.m_surface.DC(), f.m_pRibbon, &headers);
    EXPECT_EQ(f.m_surface.At(14, 1), p->m_contextColors[row.nEntry].clrBorder) << "the border strip";
    EXPECT_EQ(f.m_surface.At(14, 28), p->m_contextColors[row.nEntry].clrBack) << "the band under it";
    EXPECT_EQ(f.m_surface.At(10, 15), kFlatPaper) << "one pixel kept free on the left";
    w.Clear();
    w.m_pPainter->DrawContextHeaders(w.m_surface.DC(), w.m_pRibbon, &headers);
    EXPECT_EQ(w.m_surface.At(14, 1), p->m_contextColors[row.nEntry].clrBack) << "one flat block";
    EXPECT_EQ(w.m_surface.At(14, 28), p->m_contextColors[row.nEntry].clrBack);
  }
}

// In a right-to-left frame the headers are drawn on the mirrored DC where
// the layout put them: the DC mirrors them; the painter must not again.
TEST(RibbonFlatTheme, AMirroredFramesHeadersStandOverTheirTabs) {
  KTPMarkupRegisterClasses();
  CFrameWnd site;
  site.m_bAutoDelete = FALSE;
  ASSERT_TRUE(site.Create(nullptr, L"Mirrored", WS_OVERLAPPEDWINDOW, CRect(-4000, 40, -3700, 340), nullptr, nullptr,
                          WS_EX_LAYOUTRTL));
  auto* pOwner = new CKTPCommandBars();
  pOwner->SetSite(&site);
  auto* pRibbon = DYNAMIC_DOWNCAST(CKTPRibbonBar, pOwner->SetMenu(L"Ribbon", 0, RUNTIME_CLASS(CKTPRibbonBar)));
  ASSERT_NE(pRibbon, nullptr);
  pOwner->RecalcFrameLayout();
  CRect rcClient;
  pRibbon->GetClientRect(&rcClient);
  ASSERT_GT(rcClient.Width(), 150);
  Look look;
  auto* pPainter = new CFlatArchivePainter<CKTPRibbonOffice2013Theme>(look.Get());
  pPainter->RefreshMetrics();
  pPainter->m_contextColors[3] = {RGB(41, 42, 43), RGB(51, 52, 53), RGB(61, 62, 63)};
  CKTPRibbonTabContextHeaders headers;
  auto* pHeader = new CKTPRibbonTabContextHeader(nullptr);
  pHeader->m_nColor = 3;
  pHeader->m_rcHeader = CRect(10, 0, 60, 30);
  headers.Add(pHeader);
  const int cx = rcClient.Width();
  Surface surface(cx, 40, kFlatPaper, TRUE);
  pPainter->DrawContextHeaders(surface.DC(), pRibbon, &headers);
  // Logical x maps to cx - 1 - x on the mirrored surface.
  EXPECT_EQ(surface.At(cx - 1 - 12, 1), RGB(41, 42, 43)) << "over its own span";
  EXPECT_EQ(surface.At(cx - 1 - 58, 28), RGB(51, 52, 53));
  EXPECT_EQ(surface.At(cx - 1 - 70, 28), kFlatPaper) << "and nowhere else";
  EXPECT_EQ(surface.At(12, 28), kFlatPaper);
  pPainter->InternalRelease();
  pOwner->InternalRelease();
  site.DestroyWindow();
}

// Every tab state of both tab styles, active frame (a ribbon without a frame
// hook draws as active).
TEST(RibbonFlatTheme, TabsInEachStateTakeTheirFlatColours) {
  struct Row {
    const char* name;
    int nTab;  // 0 ordinary, 1 first and 2 last of the context run
    bool bSelected, bHot;
    TabProbe office, windows;
  };
  const Row rows[] = {
      {"ordinary selected", 0, true, false,
       {kSelectedBack, kBorder, kBorder, kBorder},
       {kSelectedBack, kBorder, kSelectedBack, kBorder}},
      {"ordinary hot", 0, false, true, {kHotBack, kHotBack, kHotBack, kHotBack}, {kHotBack, kHotBorder, kHotBorder,
                                                                                   kHotBorder}},
      {"ordinary at rest", 0, false, false,
       {kNormalBack, kNormalBack, kNormalBack, kNormalBack},
       {kNormalBack, kNormalBack, kNormalBack, kNormalBack}},
      {"context selected", 1, true, false,
       {kSelectedBack, kBorder, kBorder, kBorder},
       {kSelectedBack, kContextEdge, kSelectedBack, kContextEdge}},
      {"context hot", 2, false, true,
       {kHotBack, kHotBack, kHotBack, kHotBack},
       {kHotBack, kContextEdge, kContextEdge, kContextEdge}},
      // Only the run's outer edges keep the gradient.
      {"context first at rest", 1, false, false,
       {kNormalBack, kNormalBack, kNormalBack, kNormalBack},
       {kNormalBack, kContextEdge, kNormalBack, kNormalBack}},
      {"context last at rest", 2, false, false,
       {kNormalBack, kNormalBack, kNormalBack, kNormalBack},
       {kNormalBack, kNormalBack, kContextEdge, kNormalBack}},
  };
  FlatRibbonFixture<CKTPRibbonOffice2013Theme> f;
  FlatRibbonFixture<CKTPRibbonThemeNativeWindows10> w;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CKTPRibbonTab* tabsF[] = {f.m_pHome, f.m_pFirst, f.m_pLast};
    CKTPRibbonTab* tabsW[] = {w.m_pHome, w.m_pFirst, w.m_pLast};
    const TabProbe office = ProbeTab(f, tabsF[row.nTab], row.bSelected, row.bHot);
    EXPECT_EQ(office.clrCentre, row.office.clrCentre) << "Office 2013 centre";
    EXPECT_EQ(office.clrLeftEdge, row.office.clrLeftEdge) << "Office 2013 left";
    EXPECT_EQ(office.clrRightEdge, row.office.clrRightEdge) << "Office 2013 right";
    EXPECT_EQ(office.clrTopEdge, row.office.clrTopEdge) << "Office 2013 top";
    const TabProbe windows = ProbeTab(w, tabsW[row.nTab], row.bSelected, row.bHot);
    EXPECT_EQ(windows.clrCentre, row.windows.clrCentre) << "Windows 10 centre";
    EXPECT_EQ(windows.clrLeftEdge, row.windows.clrLeftEdge) << "Windows 10 left";
    EXPECT_EQ(windows.clrRightEdge, row.windows.clrRightEdge) << "Windows 10 right";
    EXPECT_EQ(windows.clrTopEdge, row.windows.clrTopEdge) << "Windows 10 top";
  }
}

// A context colour outside 1 .. 7 on a tab of a header's run draws as an
// ordinary tab: its selected edge is the ribbon border, not a context edge.
TEST(RibbonFlatTheme, ATabOfAColourOutsideTheTableDrawsAsAnOrdinaryTab) {
  FlatRibbonFixture<CKTPRibbonThemeNativeWindows10> w;
  for (int nColor : {9, -2, 0}) {
    SCOPED_TRACE(nColor);
    w.m_pHeader->m_nColor = nColor;
    // Set past the setter's own clamp, as a painter may meet it.
    w.m_pFirst->m_nContextColor = nColor;
    const TabProbe probe = ProbeTab(w, w.m_pFirst, true, false);
    EXPECT_EQ(probe.clrLeftEdge, kBorder);
    const TabProbe rest = ProbeTab(w, w.m_pFirst, false, false);
    EXPECT_EQ(rest.clrLeftEdge, kNormalBack) << "no context edge";
  }
}

// No delimiters while every tab fits; once one tab is shortened, every tab
// gets one at its right edge.
TEST(RibbonFlatTheme, DelimitersAppearOnceATabIsShortened) {
  FlatRibbonFixture<CKTPRibbonOffice2013Theme> f;
  const CRect rc = f.m_pPainter->GetFlatTabRect(f.m_pHome);
  auto delimiterAt = [&](bool bSelected) {
    f.m_pRow->m_pSelected = bSelected ? f.m_pHome : f.m_pLast;
    f.Draw(f.m_pHome);
    const int x = bSelected ? rc.right : rc.right;
    return f.m_surface.At(x, (rc.top + rc.bottom) / 2);
  };
  for (int i = 0; i < f.m_pRow->GetItemCount(); ++i) {
    f.m_pRow->GetItem(i)->SetContentLength(40);
    f.m_pRow->GetItem(i)->SetButtonLength(40);
  }
  EXPECT_NE(delimiterAt(false), kDelimiter);
  EXPECT_NE(delimiterAt(true), kDelimiter);
  f.m_pLast->SetButtonLength(30);
  EXPECT_EQ(delimiterAt(false), kDelimiter) << "right of a tab at rest";
  EXPECT_EQ(delimiterAt(true), kDelimiter) << "right of the selected tab";
  f.m_pRow->m_pSelected = f.m_pLast;
  f.Draw(f.m_pHome);
  EXPECT_NE(f.m_surface.At(rc.right, rc.top + 1), kDelimiter) << "kept 3 pixels off the top";
}

// The bar: the tab row in the row colour right under the caption (whose
// rectangle may start above the client area), the groups area in the face;
// in caption-only mode the two backstage halves instead.
TEST(RibbonFlatTheme, TheBarFillsTheTabRowRightUnderTheCaption) {
  FlatRibbonFixture<CKTPRibbonOffice2013Theme> f;
  CKTPRibbonOffice2013Theme* p = f.m_pPainter;
  p->m_clrRibbonInactiveFace = RGB(90, 10, 10);
  p->m_clrRibbonFace = RGB(10, 90, 10);
  p->m_clrBackstageCaptionLeft = RGB(10, 10, 90);
  p->m_clrBackstageCaptionRight = RGB(90, 90, 10);
  f.m_pRow->SetRect(CRect(0, 26, 300, 100));
  struct Row {
    CRect rcCaption;
    int nTabRowTop;
  };
  const Row rows[] = {{CRect(-4, -4, 300, 26), 26}, {CRect(0, 0, 300, 20), 20}, {CRect(0, 0, 0, 0), 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.nTabRowTop);
    f.m_pRibbon->m_rcCaption = row.rcCaption;
    f.Clear();
    p->FillRibbonBar(f.m_surface.DC(), f.m_pRibbon);
    const int nTabRowBottom = row.nTabRowTop + p->m_nTabsHeight + 1;
    EXPECT_EQ(f.m_surface.At(150, row.nTabRowTop), RGB(90, 10, 10)) << "the tab row's first line";
    EXPECT_EQ(f.m_surface.At(150, nTabRowBottom - 1), RGB(90, 10, 10)) << "its last line";
    EXPECT_EQ(f.m_surface.At(150, nTabRowBottom), RGB(10, 90, 10)) << "the groups area";
    if (row.nTabRowTop > 0) EXPECT_EQ(f.m_surface.At(150, row.nTabRowTop - 1), kFlatPaper) << "the caption's";
  }
  f.m_pRibbon->m_rcCaption = CRect(-4, -4, 300, 26);
  f.m_pRibbon->m_bCaptionOnly = TRUE;
  f.m_pRibbon->m_nCaptionOnlyLimit = 100;
  f.m_pRibbon->m_nCaptionOnlyTabsHeight = 40;
  f.Clear();
  p->FillRibbonBar(f.m_surface.DC(), f.m_pRibbon);
  EXPECT_EQ(f.m_surface.At(50, 30), RGB(10, 10, 90)) << "left of the limit";
  EXPECT_EQ(f.m_surface.At(150, 30), RGB(90, 90, 10)) << "right of it";
  EXPECT_EQ(f.m_surface.At(150, 60), kFlatPaper) << "no groups area";
  f.m_pRibbon->m_bCaptionOnly = FALSE;
}

// The caption strip: the active or inactive caption part, or in
// caption-only mode the backstage halves split at the limit; the frame
// caption the same without composition.
TEST(RibbonFlatTheme, TheCaptionTakesItsPartsOrTheBackstageHalves) {
  FlatRibbonFixture<CKTPRibbonOffice2013Theme> f;
  CKTPRibbonOffice2013Theme* p = f.m_pPainter;
  f.m_pRibbon->m_rcCaption = CRect(0, 0, 300, 26);
  struct Row {
    BOOL bCaptionOnly, bActive;
    int nLeftPart, nRightPart;
  };
  const Row rows[] = {{FALSE, TRUE, 0, 0}, {FALSE, FALSE, 1, 1}, {TRUE, TRUE, 51, 52}, {TRUE, FALSE, 51, 52}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "caption-only " << row.bCaptionOnly << " active " << row.bActive);
    f.m_pRibbon->m_bCaptionOnly = row.bCaptionOnly;
    f.m_pRibbon->m_nCaptionOnlyLimit = 100;
    f.Clear();
    EXPECT_TRUE(p->DrawRibbonCaptionBar(f.m_surface.DC(), f.m_pRibbon, row.bActive));
    EXPECT_EQ(f.m_surface.At(50, 12), FlatPartColor(row.nLeftPart)) << "strip, left of the limit";
    EXPECT_EQ(f.m_surface.At(200, 12), FlatPartColor(row.nRightPart)) << "strip, right of it";
    f.Clear();
    p->DrawRibbonFrameCaption(f.m_surface.DC(), f.m_pRibbon, row.bActive);
    EXPECT_EQ(f.m_surface.At(50, 12), FlatPartColor(row.nLeftPart)) << "frame caption, left";
    EXPECT_EQ(f.m_surface.At(200, 12), FlatPartColor(row.nRightPart)) << "frame caption, right";
  }
  f.m_pRibbon->m_bCaptionOnly = FALSE;
}

// The theme's caption height: the INI's "CaptionHeight" (28 without one),
// scaled to the DPI.
TEST(RibbonFlatTheme, TheCaptionHeightIsTheInisScaled) {
  Look look;
  auto* pPainter = new CFlatArchivePainter<CKTPRibbonOffice2013Theme>(look.Get());
  struct Row {
    LPCWSTR lpszIni;
    int nDpi, nHeight;
  };
  const Row rows[] = {{nullptr, 96, 28}, {nullptr, 144, 42}, {L"FlatLight.ini", 96, 26}, {L"FlatLight.ini", 192, 52}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << (row.lpszIni ? "FlatLight" : "no INI") << " at " << row.nDpi);
    if (row.lpszIni) ASSERT_TRUE(KTPResourceImages()->SetHandle(::GetModuleHandleW(nullptr), row.lpszIni));
    DpiScope dpi(row.nDpi);
    pPainter->RefreshMetrics();
    EXPECT_EQ(pPainter->GetCaptionHeight(nullptr), row.nHeight);
    EXPECT_EQ(pPainter->GetThemeCaptionHeight(), row.nHeight);
  }
  KTPResourceImages()->SetHandle(nullptr, nullptr);
  pPainter->InternalRelease();
}

// --- Hostile caption heights in the INI. ---

namespace {

// Rows of an INI's "CaptionHeight" and the height it gives at 96 DPI.
constexpr struct {
  const char* value;
  int nHeight;
} kHostileRibbonCaptions[] = {
    {"2147483647", kKTPFrameMaxCaptionHeight}, {"-2147483648", 0}, {"-40", 0}, {"4096", kKTPFrameMaxCaptionHeight},
    {"40", 40},
};

std::wstring HostileRibbonIniName(size_t nRow) { return L"HOSTILERIBBON" + std::to_wstring(nRow) + L"_INI"; }

// Each row as an INI of its own, all in one module.
std::vector<resfixture::Resource> HostileRibbonInis() {
  static std::vector<std::wstring> names;
  names.clear();
  names.reserve(std::size(kHostileRibbonCaptions));
  std::vector<resfixture::Resource> out;
  for (size_t i = 0; i < std::size(kHostileRibbonCaptions); ++i) {
    const std::string ini = std::string("[Theme]\r\nCompatibility = Office2013\r\n[CommandBars.Frame]\r\n") +
                            "CaptionHeight = " + kHostileRibbonCaptions[i].value + "\r\n";
    names.push_back(HostileRibbonIniName(i));
    out.push_back({L"TEXTFILE", names.back().c_str(), resfixture::Text(ini)});
  }
  return out;
}

// For the test's time, looks without a ribbon painter of their own make
// the flat one.
class FlatDefaultPainterScope {
 public:
  FlatDefaultPainterScope() : m_pfnSaved(KTPRibbonPainter().pfnCreateDefault) {
    KTPRibbonPainter().pfnCreateDefault = &Make;
  }
  ~FlatDefaultPainterScope() { KTPRibbonPainter().pfnCreateDefault = m_pfnSaved; }
  FlatDefaultPainterScope(const FlatDefaultPainterScope&) = delete;
  FlatDefaultPainterScope& operator=(const FlatDefaultPainterScope&) = delete;

 private:
  static CKTPRibbonPaintManager* Make(CKTPPaintManager* pOwner) { return new CKTPRibbonOffice2013Theme(pOwner); }
  CKTPRibbonPaintManager* (*m_pfnSaved)(CKTPPaintManager*);
};

}  // namespace

// An INI's caption height is held to the frame's range (0 to 128 before
// scaling): the painter's caption, the ribbon's caption band and height and
// the frame's caption the ribbon gives it stay sane, and the client area
// stays inside the window, for heights of INT_MAX, INT_MIN, negative and
// too large, at 96 and 192 DPI.
TEST(RibbonFlatTheme, HostileCaptionHeightsAreHeldToTheFramesRange) {
  resfixture::Module module(HostileRibbonInis());
  ASSERT_NE(module.Get(), nullptr);
  FlatDefaultPainterScope painters;
  // A frame the look draws itself (a composited one takes the system's
  // caption).
  KTPSetPaintManagerCompositionQuery([]() -> BOOL { return FALSE; });
  for (int nDpi : {96, 192}) {
    for (size_t i = 0; i < std::size(kHostileRibbonCaptions); ++i) {
      SCOPED_TRACE(testing::Message() << kHostileRibbonCaptions[i].value << " at " << nDpi);
      ASSERT_TRUE(KTPResourceImages()->SetHandle(module.Get(), HostileRibbonIniName(i).c_str()));
      DpiScope dpi(nDpi);
      const int nExpected = kHostileRibbonCaptions[i].nHeight * nDpi / 96;
      Look look;
      auto* pPainter = dynamic_cast<CKTPRibbonOffice2013Theme*>(look->GetRibbonPaintManager());
      ASSERT_NE(pPainter, nullptr);
      EXPECT_EQ(pPainter->GetThemeCaptionHeight(), nExpected);
      EXPECT_EQ(pPainter->GetCaptionHeight(nullptr), nExpected);

      // A ribbon as an application makes one, on a frame the look draws.
      CFrameWnd frame;
      frame.m_bAutoDelete = FALSE;
      ASSERT_TRUE(frame.Create(nullptr, L"Hostile caption", WS_OVERLAPPEDWINDOW, CRect(40, 40, 640, 440)));
      {
        CKTPCommandBars bars;
        bars.SetSite(&frame);
        bars.SetPaintManager(look.Get());
        auto* pRibbon = DYNAMIC_DOWNCAST(CKTPRibbonBar, bars.SetMenu(L"Ribbon", 0, RUNTIME_CLASS(CKTPRibbonBar)));
        ASSERT_NE(pRibbon, nullptr);
        ASSERT_NE(pRibbon->AddTab(L"&Home", 100), nullptr);
        ASSERT_TRUE(bars.EnableFrameTheme(TRUE));
        bars.RecalcFrameLayout();
        EXPECT_EQ(pRibbon->GetRibbonPaintManager(), pPainter);
        ASSERT_FALSE(pRibbon->IsDwmEnabled());
        EXPECT_GE(pRibbon->GetCaptionHeight(), 0);
        EXPECT_LT(pRibbon->GetCaptionHeight(), 1000);
        const CSize sz = pRibbon->CalcDockingLayout(600, LM_HORZ | LM_STRETCH, 0);
        EXPECT_GE(sz.cy, 0);
        EXPECT_LT(sz.cy, 1000);
        CKTPCommandBarsFrameHook* pHook = bars.GetFrameHook();
        ASSERT_NE(pHook, nullptr);
        EXPECT_GE(pHook->GetCaptionHeight(), 0);
        EXPECT_LT(pHook->GetCaptionHeight(), 1000);
        frame.SetWindowPos(nullptr, 0, 0, 0, 0,
                           SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        CRect rcWindow, rcClient;
        frame.GetWindowRect(&rcWindow);
        frame.GetClientRect(&rcClient);
        frame.ClientToScreen(&rcClient);
        EXPECT_GE(rcClient.top, rcWindow.top);
        EXPECT_LE(rcClient.bottom, rcWindow.bottom);
        EXPECT_LE(rcClient.top, rcClient.bottom);
      }
      frame.DestroyWindow();
      KTPResourceImages()->SetHandle(nullptr, nullptr);
    }
  }
  KTPSetPaintManagerCompositionQuery(nullptr);
}

// The Windows painters fill the groups area with the part of the tab's
// context colour; any other value takes the plain part. The Office 2013
// painter always takes the plain part.
TEST(RibbonFlatTheme, GroupsAreaTakesTheContextColoursPart) {
  FlatRibbonFixture<CKTPRibbonThemeNativeWindows10> w;
  FlatRibbonFixture<CKTPRibbonOffice2013Theme> f;
  struct Row {
    int nColor;
    int nPart;
    LPCWSTR lpszEntry;
  };
  const Row rows[] = {
      {1, 10, L"RibbonGroupRectBlue.xaml"},   {2, 16, L"RibbonGroupRectYellow.xaml"},
      {3, 12, L"RibbonGroupRectGreen.xaml"},  {4, 15, L"RibbonGroupRectRed.xaml"},
      {5, 14, L"RibbonGroupRectPurple.xaml"}, {6, 11, L"RibbonGroupRectCyan.xaml"},
      {7, 13, L"RibbonGroupRectOrange.xaml"}, {0, 9, L"RibbonGroupRect.xaml"},
      {8, 9, L"RibbonGroupRect.xaml"},        {-1, 9, L"RibbonGroupRect.xaml"},
  };
  const CRect rc(10, 40, 200, 100);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.nColor);
    EXPECT_EQ(CKTPRibbonThemeNativeWindows10::GetGroupsAreaPart(row.nColor), row.nPart);
    EXPECT_STREQ(CKTPRibbonMarkupTheme::GetPartEntryName(row.nPart), row.lpszEntry);
    w.m_pHome->m_nContextColor = row.nColor;
    w.Clear();
    w.m_pPainter->FillGroupsArea(w.m_surface.DC(), w.m_pHome, rc);
    EXPECT_EQ(w.m_surface.At(100, 70), FlatPartColor(row.nPart));
    f.m_pHome->m_nContextColor = row.nColor;
    f.Clear();
    f.m_pPainter->FillGroupsArea(f.m_surface.DC(), f.m_pHome, rc);
    EXPECT_EQ(f.m_surface.At(100, 70), FlatPartColor(9));
  }
}

// The motif's image name: style, scheme from the INI's name, size by DPI,
// the motif's word.
TEST(RibbonFlatTheme, BackgroundImageNames) {
  struct Row {
    LPCWSTR lpszStyle, lpszIni;
    int nDpi, nImage;
    LPCWSTR lpszName;
  };
  const Row rows[] = {
      {L"OFFICE2013", L"OFFICE2013LIGHT_INI", 96, 13, L"OFFICE2013LIGHTGRAYSMALLTREERINGS"},
      {L"OFFICE2013", L"flatlight_ini", 96, 1, L"OFFICE2013LIGHTGRAYSMALLCALLIGRAPHY"},
      {L"OFFICE2013", L"FLATDARK_INI", 144, 2, L"OFFICE2013DARKGRAYMEDIUMCIRCLESANDSTRIPES"},
      {L"OFFICE2013", L"FLATWHITE_INI", 200, 3, L"OFFICE2013WHITEMEDIUMCIRCUIT"},
      {L"OFFICE2013", L"FLATWHITE_INI", 201, 14, L"OFFICE2013WHITELARGEUNDERWATER"},
      {L"OFFICE2016", L"FLATCOLORFUL_INI", 96, 4, L"OFFICE2016COLORFULSMALLCLOUDS"},
      {L"OFFICE2016", L"OFFICE2016BLACK_INI", 96, 5, L"OFFICE2016BLACKSMALLDOODLECIRCLES"},
      {L"OFFICE2016", L"OFFICE2016DARKGRAY_INI", 120, 6, L"OFFICE2016DARKGRAYMEDIUMDOODLEDIAMONDS"},
      {L"OFFICE2016", L"OFFICE2016WHITE_INI", 288, 7, L"OFFICE2016WHITELARGEGEOMETRY"},
      {L"VS2015", L"VS2015_INI", 96, 8, L"SMALLLUNCHBOX"},
      {L"office2013", L"FLATLIGHT_INI", 96, 9, L"SMALLSCHOOLSUPPLIES"},  // the comparison is exact
      {L"OFFICE2013", L"FLATWHITE_INI", 96, 15, L"OFFICE2013WHITESMALL"},
      {L"OFFICE2013", L"FLATWHITE_INI", 96, -1, L"OFFICE2013WHITESMALL"},
      {L"OFFICE2013", L"FLATWHITE_INI", 96, 0, L""},
      {L"OFFICE2013", L"", 96, 13, L""},
  };
  Look look;
  auto* pPainter = new CFlatArchivePainter<CKTPRibbonOffice2013Theme>(look.Get());
  CKTPResourceImages* pImages = KTPResourceImages();
  const CString strSaved = pImages->m_strIniFileName;
  for (const Row& row : rows) {
    SCOPED_TRACE(FlatNarrow(row.lpszName));
    DpiScope dpi(row.nDpi);
    pPainter->SetStyle(row.lpszStyle);
    pImages->m_strIniFileName = row.lpszIni;
    pPainter->SetBackgroundImage(row.nImage);
    EXPECT_STREQ(pPainter->GetBackgroundImageName(), row.lpszName);
  }
  pImages->m_strIniFileName = strSaved;
  pPainter->InternalRelease();
}

// The motif: the image the name gives, as high as the caption and tab row
// together, its own aspect, against the right edge; nothing without the
// theme INI or without a motif.
TEST(RibbonFlatTheme, TheMotifStandsRightAlignedOverTheCaptionAndTabRow) {
  FlatRibbonFixture<CKTPRibbonOffice2013Theme> f;
  CKTPRibbonOffice2013Theme* p = f.m_pPainter;
  f.m_pRow->SetRect(CRect(0, 26, 300, 100));
  f.m_pRibbon->m_rcCaption = CRect(0, 0, 300, 26);
  auto painted = [&f](const CRect& rc) {
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x)
        if (f.m_surface.At(x, y) != kFlatPaper) return true;
    return false;
  };
  {
    f.m_pPainter->SetBackgroundImage(13);
    f.Clear();
    p->DrawBackgroundImage(f.m_surface.DC(), f.m_pRibbon);
    EXPECT_FALSE(painted(CRect(0, 0, 300, 120))) << "no theme INI: no motif";
  }
  FlatIniScope ini(L"FlatLight.ini");
  ASSERT_TRUE(ini.IsLoaded());
  p->RefreshMetrics();
  EXPECT_STREQ(p->GetStyle(), L"OFFICE2013");
  const int nBand = 26 + 1 + p->m_nTabsHeight;
  p->SetBackgroundImage(13);
  ASSERT_STREQ(p->GetBackgroundImageName(), L"OFFICE2013LIGHTGRAYSMALLTREERINGS");
  CKTPResourceImage* pImage = p->LoadImage(p->GetBackgroundImageName());
  ASSERT_NE(pImage, nullptr);
  const int cx = static_cast<int>(static_cast<double>(nBand) / pImage->GetHeight() * pImage->GetWidth());
  f.Clear();
  p->DrawBackgroundImage(f.m_surface.DC(), f.m_pRibbon);
  EXPECT_TRUE(painted(CRect(300 - cx, 0, 300, nBand))) << "the motif";
  EXPECT_FALSE(painted(CRect(0, 0, 300 - cx, 120))) << "nothing left of it";
  EXPECT_FALSE(painted(CRect(0, nBand, 300, 120))) << "nothing below the tab row";
  p->SetBackgroundImage(0);
  f.Clear();
  p->DrawBackgroundImage(f.m_surface.DC(), f.m_pRibbon);
  EXPECT_FALSE(painted(CRect(0, 0, 300, 120))) << "motif 0: none";
}

// The contrast rule: a tab text close in lightness to the selected tab's
// back keeps its selected colour under the backstage view
// (bDeselectOnBackstage cleared); worked out again at each refresh, so a
// later INI with contrast turns it back on.
TEST(RibbonFlatTheme, TheBackstageKeepsTheSelectedTextWhereTheTabTextLacksContrast) {
  Look look;
  auto* pPainter = new CFlatArchivePainter<CKTPRibbonOffice2013Theme>(look.Get());
  auto* pSet = dynamic_cast<CKTPRibbonTabColorSet*>(pPainter->GetTabPaintManager()->GetColorSet());
  ASSERT_NE(pSet, nullptr);
  struct Row {
    LPCWSTR lpszIni;  // NULL: no INI, the built-in 38 on 243
    int nDeselect;
  };
  // Light grey: dark text on the pane; dark grey: light text on a dark
  // pane; colourful: white tab text, and the selected tab on a near-white
  // pane. Then light grey again.
  const Row rows[] = {{nullptr, 1}, {L"FlatLight.ini", 1}, {L"FlatDark.ini", 1}, {L"FlatColorful.ini", 0},
                      {L"FlatLight.ini", 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.lpszIni ? FlatNarrow(row.lpszIni) : std::string("no INI"));
    if (row.lpszIni) ASSERT_TRUE(KTPResourceImages()->SetHandle(::GetModuleHandleW(nullptr), row.lpszIni));
    pPainter->RefreshMetrics();
    const int nText = CKTPRibbonOffice2013Theme::ColorLightness(static_cast<COLORREF>(pSet->clrText));
    const int nBack = CKTPRibbonOffice2013Theme::ColorLightness(pPainter->GetContextColors(0).clrBack);
    EXPECT_EQ(pSet->bDeselectOnBackstage, row.nDeselect) << "text " << nText << " back " << nBack;
  }
  KTPResourceImages()->SetHandle(nullptr, nullptr);
  EXPECT_EQ(CKTPRibbonOffice2013Theme::ColorLightness(RGB(38, 38, 38)), 38);
  EXPECT_EQ(CKTPRibbonOffice2013Theme::ColorLightness(RGB(10, 200, 101)), 105);
  pPainter->InternalRelease();
}

// "Theme.Colors" holds one brush per INI colour (the defaults without an
// INI), which parts reach by name; the Windows painters add their accent
// leaves, which ask the painter first.
TEST(RibbonFlatTheme, ThemeColoursReachThePartsAndTheWindowsPaintersAddAccentLeaves) {
  KTPMarkupRegisterClasses();
  Look look;
  auto* pOffice = new CFlatArchivePainter<CKTPRibbonOffice2013Theme>(look.Get());
  auto* pWindows = new CFlatArchivePainter<CKTPRibbonThemeNativeWindows11>(look.Get());
  pOffice->RefreshMetrics();
  pWindows->RefreshMetrics();
  CKTPMarkupStaticExtension* pColors = pOffice->GetMarkupContext()->GetExtensionRoot()->FindExtension(L"Theme.Colors");
  ASSERT_NE(pColors, nullptr);
  EXPECT_EQ(pColors->GetChildCount(), CKTPRibbonOffice2013Theme::CThemeStaticExtension::GetLeafCount());
  EXPECT_EQ(CKTPRibbonOffice2013Theme::CThemeStaticExtension::GetLeafCount(), 31);
  CKTPMarkupStaticExtension* pWindowsColors =
      pWindows->GetMarkupContext()->GetExtensionRoot()->FindExtension(L"Theme.Colors");
  ASSERT_NE(pWindowsColors, nullptr);
  EXPECT_EQ(pWindowsColors->GetChildCount(), 31 + 10);

  auto render = FlatLeafColor;
  EXPECT_EQ(render(pOffice, L"GroupRectBrush"), RGB(171, 171, 171));
  EXPECT_EQ(render(pOffice, L"FrameSystemMenuNormalBackBrush"), RGB(51, 51, 51));
  EXPECT_EQ(render(pOffice, L"TabNormalBrush"), RGB(255, 0, 0));
  EXPECT_EQ(render(pOffice, L"FrameCaptionBackstageLeftAccentBrush"), kFlatPaper) << "no accent leaves here";
  // Accent 2: the ribbon face; 4: toolkit colour 7; 0: the frame's active
  // caption, or the system accent without a frame painter.
  EXPECT_EQ(render(pWindows, L"FrameSystemMenuPopupedBackAccentBrush"), pWindows->m_clrRibbonFace);
  EXPECT_EQ(render(pWindows, L"BackstageSysButtonBackTextAccentNormal"), KTPGetColor(7));
  CKTPFramePaintManager* pFrame = look->GetFramePaintManager();
  const COLORREF clrCaption = pFrame ? pWindows->GetCustomAccentColor(0) : KTPGetAccentColor(0);
  EXPECT_EQ(render(pWindows, L"FrameCaptionActiveBackAccentBrush"),
            clrCaption == static_cast<COLORREF>(-1) ? KTPGetAccentColor(0) : clrCaption);
  EXPECT_EQ(pWindows->GetCustomAccentColor(7), static_cast<COLORREF>(-1));
  EXPECT_EQ(pWindows->GetCustomAccentColor(-1), static_cast<COLORREF>(-1));
  pWindows->InternalRelease();
  pOffice->InternalRelease();
}

// The shared parts name the plain caption brushes; in the Windows painters
// those follow the accent (here the application's, with its flag set), so
// the ribbon's caption matches the frame's; the Office 2013 painter keeps
// the INI's colour.
TEST(RibbonFlatTheme, TheWindowsPaintersCaptionBrushesFollowTheAccent) {
  KTPMarkupRegisterClasses();
  ambient_accent::AmbientAccentScope accent(RGB(202, 80, 16), TRUE);
  ASSERT_EQ(KTPGetAccentColor(0), RGB(202, 80, 16));
  Look look;
  auto* pOffice = new CFlatArchivePainter<CKTPRibbonOffice2013Theme>(look.Get());
  auto* pWindows = new CFlatArchivePainter<CKTPRibbonThemeNativeWindows10>(look.Get());
  auto render = FlatLeafColor;
  for (const wchar_t* lpszLeaf :
       {L"FrameCaptionActiveBackBrush", L"FrameCaptionBackstageLeftBrush", L"FrameCaptionBackstageRightBrush"}) {
    SCOPED_TRACE(FlatNarrow(lpszLeaf));
    EXPECT_EQ(render(pWindows, lpszLeaf), RGB(202, 80, 16));
    EXPECT_EQ(render(pOffice, lpszLeaf), RGB(255, 255, 255));
  }
  EXPECT_EQ(render(pWindows, L"FrameCaptionInactiveBackBrush"), RGB(255, 255, 255)) << "inactive: the INI's";
  pWindows->InternalRelease();
  pOffice->InternalRelease();
}

// Another INI makes the brushes again with its colours, and the parts are
// read again to bind to them; a refresh with the same INI reads nothing.
// The Windows painters keep their accent leaves.
TEST(RibbonFlatTheme, AnotherIniRepublishesTheBrushesAndReloadsTheParts) {
  KTPMarkupRegisterClasses();
  Look look;
  auto* pOffice = new CFlatArchivePainter<CKTPRibbonOffice2013Theme>(look.Get());
  auto* pWindows = new CFlatArchivePainter<CKTPRibbonThemeNativeWindows11>(look.Get());
  pOffice->RefreshMetrics();
  pWindows->RefreshMetrics();
  auto render = [](CKTPRibbonMarkupTheme* p) { return FlatLeafColor(p, L"GroupRectBrush"); };
  EXPECT_EQ(render(pOffice), RGB(171, 171, 171));
  // The parts are read at their first use.
  auto use = [](CKTPRibbonMarkupTheme* p) { return p->GetPart(CKTPRibbonMarkupTheme::PartGroupRect)->IsLoaded(); };
  EXPECT_TRUE(use(pOffice));
  const int nLoads = pOffice->m_nLoads;
  EXPECT_EQ(nLoads, 1);
  pOffice->RefreshMetrics();
  EXPECT_TRUE(use(pOffice));
  EXPECT_EQ(pOffice->m_nLoads, nLoads) << "the same INI: nothing read again";
  FlatIniScope ini(L"FlatLight.ini");
  ASSERT_TRUE(ini.IsLoaded());
  const COLORREF clrBorder = KTPIniColor(L"CommandBars.Ribbon.Xaml", L"GroupRectBrush", RGB(1, 1, 1));
  ASSERT_NE(clrBorder, RGB(171, 171, 171));
  for (auto* p : {static_cast<CKTPRibbonOffice2013Theme*>(pOffice), static_cast<CKTPRibbonOffice2013Theme*>(pWindows)})
    p->RefreshMetrics();
  EXPECT_EQ(render(pOffice), clrBorder) << "the INI's colour";
  EXPECT_EQ(render(pWindows), clrBorder);
  EXPECT_TRUE(use(pOffice));
  EXPECT_EQ(pOffice->m_nLoads, nLoads + 1) << "the parts read again";
  CKTPMarkupStaticExtension* pColors =
      pWindows->GetMarkupContext()->GetExtensionRoot()->FindExtension(L"Theme.Colors");
  ASSERT_NE(pColors, nullptr);
  EXPECT_EQ(pColors->GetChildCount(), 31 + 10) << "the accent leaves added again";
  EXPECT_NE(pColors->FindExtension(L"FrameCaptionActiveBackAccentBrush"), nullptr);
  pWindows->InternalRelease();
  pOffice->InternalRelease();
}

// The program's "XAML_STYLE" archive: the flat painter loads every part, and
// each one parses in its context.
TEST(RibbonFlatTheme, TheFlatPainterLoadsEveryPartOfTheXamlStyleArchive) {
  KTPMarkupRegisterClasses();
  Look look;
  auto* pPainter = new CKTPRibbonOffice2013Theme(look.Get());
  pPainter->RefreshMetrics();
  EXPECT_FALSE(pPainter->IsPartsLoaded()) << "parsed at their first use, not at a refresh";
  EXPECT_STREQ(pPainter->GetStyle(), L"OFFICE2013") << "no theme INI: the default style";
  for (int i = 0; i < CKTPRibbonMarkupTheme::IndexedPartCount; ++i)
    EXPECT_TRUE(pPainter->GetPart(i)->IsLoaded()) << FlatNarrow(CKTPRibbonMarkupTheme::GetPartEntryName(i));
  ASSERT_TRUE(pPainter->IsPartsLoaded());
  for (int i = 0; i < CKTPRibbonMarkupTheme::NamedPartCount; ++i)
    EXPECT_TRUE(pPainter->GetNamedPart(i)->IsLoaded()) << FlatNarrow(CKTPRibbonMarkupTheme::GetNamedPartEntryName(i));
  pPainter->SetRibbonOption(3);
  EXPECT_EQ(pPainter->GetRibbonOption(), 3);
  EXPECT_TRUE(pPainter->IsKindOf(RUNTIME_CLASS(CKTPRibbonOffice2013Theme)));
  pPainter->InternalRelease();
  const struct {
    const char* name;
    CRuntimeClass* pClass;
  } later[] = {{"CKTPRibbonThemeVisualStudio2015", RUNTIME_CLASS(CKTPRibbonThemeVisualStudio2015)},
               {"CKTPRibbonThemeVisualStudio2017", RUNTIME_CLASS(CKTPRibbonThemeVisualStudio2017)},
               {"CKTPRibbonThemeVisualStudio2019", RUNTIME_CLASS(CKTPRibbonThemeVisualStudio2019)},
               {"CKTPRibbonThemeVisualStudio2022", RUNTIME_CLASS(CKTPRibbonThemeVisualStudio2022)}};
  for (const auto& row : later) {
    EXPECT_STREQ(row.pClass->m_lpszClassName, row.name);
    EXPECT_EQ(row.pClass->GetBaseClass(), RUNTIME_CLASS(CKTPRibbonOffice2013Theme));
  }
}

// Over the open backstage (caption-only mode) the file tab is the way back:
// the tab is filled with the system button's background (highlighted when
// selected) and the back arrow's part is drawn in a 35-pixel square at the
// inner left less 3 and 7 below the top; on a mirrored DC the right-pointing
// part is drawn, unmirrored, where the square lies on the device.
TEST(RibbonFlatTheme, TheFileTabOverTheBackstageShowsTheBackArrow) {
  constexpr COLORREF kLeftArrow = RGB(30, 140, 220), kRightArrow = RGB(220, 140, 30);
  constexpr COLORREF kNormal = RGB(40, 40, 160), kSelected = RGB(160, 40, 40);
  zipfixture::Archive a;
  a.entries.push_back(zipfixture::Named("RibbonBackstageBackButtonLeft.xaml", "<Border Background='#1E8CDC'/>"));
  a.entries.push_back(zipfixture::Named("RibbonBackstageBackButtonRight.xaml", "<Border Background='#DC8C1E'/>"));
  for (int i = 0; i < CKTPRibbonMarkupTheme::NamedPartCount; ++i)
    if (i != CKTPRibbonMarkupTheme::NamedBackstageBackLeft && i != CKTPRibbonMarkupTheme::NamedBackstageBackRight)
      a.entries.push_back(
          zipfixture::Named(FlatNarrow(CKTPRibbonMarkupTheme::GetNamedPartEntryName(i)), "<Border Background='#C8C8C8'/>"));
  KTPMarkupRegisterClasses();
  Look look;
  auto* pPainter = new ribbon_paint_test::CArchivePainter<CKTPRibbonOffice2013Theme>(look.Get(), a.Build());
  pPainter->RefreshMetrics();
  pPainter->m_clrSystemButtonBackground = kNormal;
  pPainter->m_clrSystemButtonHighlightedBackground = kSelected;
  auto* pRibbon = new CKTPRibbonBar();
  pRibbon->SetPaintManager(look.Get());
  CKTPControl* pFile = pRibbon->GetControls()->Add(new CKTPControlButton, 9702, nullptr, -1, TRUE);
  pFile->SetStyle(1);
  pFile->SetCaption(L"&File");
  pRibbon->m_bCaptionOnly = TRUE;
  const CRect rcTab(10, 0, 110, 60);
  // The arrow's square: inner left (10 + 26) less 3, 7 below the top.
  const CRect rcArrow(33, 7, 68, 42);
  for (BOOL bMirrored : {FALSE, TRUE}) {
    for (BOOL bSelected : {FALSE, TRUE}) {
      SCOPED_TRACE(testing::Message() << "mirrored " << bMirrored << " selected " << bSelected);
      Surface surface(200, 70, kFlatPaper, bMirrored);
      pFile->m_bSelected = bSelected;
      pPainter->DrawSystemButton(surface.DC(), pFile, rcTab);
      // Device columns: a mirrored DC puts logical x at 199 - x.
      auto device = [&](int x) { return bMirrored ? 199 - x : x; };
      EXPECT_EQ(surface.At(device(rcTab.right - 4), 55), bSelected ? kSelected : kNormal) << "the tab's fill";
      EXPECT_EQ(surface.At(device(rcArrow.CenterPoint().x), rcArrow.CenterPoint().y),
                bMirrored ? kRightArrow : kLeftArrow)
          << "the arrow pointing back";
      EXPECT_EQ(surface.At(device(rcArrow.left + 2), rcArrow.top + 2), bMirrored ? kRightArrow : kLeftArrow);
      EXPECT_EQ(surface.At(device(rcArrow.right + 2), rcArrow.top + 2), bSelected ? kSelected : kNormal)
          << "the fill beside the square";
      EXPECT_EQ(surface.At(device(rcTab.right + 5), 30), kFlatPaper) << "nothing outside the tab";
    }
  }
  pRibbon->m_bCaptionOnly = FALSE;
  pRibbon->InternalRelease();
  pPainter->InternalRelease();
}
