// The ribbon's tab row: drawn through the ribbon painter (the context bands
// first, then each tab, then its caption), measured plainly, and the
// caption colour of each state of a ribbon tab.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/paint/KTPRibbonTabTheme.h"
#include "toolkit/ribbon/tabs/KTPRibbonControlTab.h"
#include "toolkit/ribbon/tests/RibbonPaintTestKit.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

using ribbon_paint_test::CLoggingRibbonPainter;
using ribbon_paint_test::DefaultPainterScope;
using ribbon_paint_test::Look;
using ribbon_paint_test::Surface;

namespace {

// A tab row whose keyboard focus and hot and selected tabs a test sets.
class CStateControlTab : public CKTPRibbonControlTab {
 public:
  BOOL HasFocus() const override { return m_bTestFocus; }
  using CKTPTabManager::m_pHighlighted;
  using CKTPTabManager::m_pSelected;
  BOOL m_bTestFocus = FALSE;
};

// A ribbon bar without a window on a look whose painter logs, holding a
// test tab row of its own with three tabs ("Home", "View" and a context
// tab "Table").
class TabRowFixture {
 public:
  TabRowFixture() : m_pRibbon(new CKTPRibbonBar()), m_pRow(new CStateControlTab()) {
    m_pRibbon->SetPaintManager(m_look.Get());
    m_pRibbon->GetControls()->Add(m_pRow, 9700, nullptr, -1, TRUE);
    m_pHome = m_pRow->InsertTab(-1, L"Home", 1);
    m_pView = m_pRow->InsertTab(-1, L"View", 2);
    m_pTable = m_pRow->InsertTab(-1, L"Table", 3);
    m_pTable->SetContextColor(ktpRibbonTabContextColorGreen);
  }
  ~TabRowFixture() { m_pRibbon->InternalRelease(); }
  TabRowFixture(const TabRowFixture&) = delete;
  TabRowFixture& operator=(const TabRowFixture&) = delete;

  CLoggingRibbonPainter* Painter() const { return m_look.Painter(); }
  CKTPTabPaintManager* TabPaintManager() const { return Painter()->GetTabPaintManager(); }
  CKTPRibbonTabColorSet* Colors() const { return static_cast<CKTPRibbonTabColorSet*>(TabPaintManager()->GetColorSet()); }

  DefaultPainterScope m_painters;
  Look m_look;
  CKTPRibbonBar* m_pRibbon;
  CStateControlTab* m_pRow;
  CKTPRibbonTab* m_pHome = nullptr;
  CKTPRibbonTab* m_pView = nullptr;
  CKTPRibbonTab* m_pTable = nullptr;
};

}  // namespace

// The row: the bands behind the context tabs, then every tab through the
// painter (the selected one last), each with its caption.
TEST(RibbonTabTheme, TheRowDrawsTheContextBandsThenEachTabThroughThePainter) {
  TabRowFixture f;
  f.m_pRow->m_pSelected = f.m_pHome;
  CKTPTabPaintManager* pTabs = f.TabPaintManager();
  ASSERT_EQ(f.m_pRow->GetPaintManager(), pTabs);
  Surface surface(400, 40, RGB(1, 2, 3));
  const CRect rcRow(0, 0, 400, 30);
  pTabs->RepositionTabControl(f.m_pRow, surface.DC(), rcRow);
  f.Painter()->m_log.clear();
  pTabs->DrawTabControl(f.m_pRow, surface.DC(), rcRow);

  const std::vector<std::string>& log = f.Painter()->m_log;
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "FillContextTabsBackground");
  std::vector<std::string> tabs;
  for (const std::string& s : log)
    if (s.rfind("DrawRibbonTab:", 0) == 0) tabs.push_back(s.substr(14));
  ASSERT_EQ(tabs.size(), 3u);
  EXPECT_EQ(tabs.back(), "Home");
  std::sort(tabs.begin(), tabs.end());
  EXPECT_EQ(tabs, (std::vector<std::string>{"Home", "Table", "View"}));
  // Each caption is drawn inside its tab: some pixel of the Home tab's
  // middle row differs from the surface's colour.
  const CRect rcHome = f.m_pHome->GetRect();
  ASSERT_FALSE(rcHome.IsRectEmpty());
  EXPECT_GT(surface.Ink(rcHome), 0) << "the caption";
  // The row is as high as the painter's tabs height and a scaled pixel.
  EXPECT_EQ(rcHome.Height(), f.Painter()->m_nTabsHeight + KTPDpiHelper()->ScaleY(1));
}

// Measuring a caption is a plain DrawText, with nothing drawn.
TEST(RibbonTabTheme, MeasuringACaptionDrawsNothing) {
  TabRowFixture f;
  CKTPTabPaintManagerTheme* pTheme = f.TabPaintManager()->GetAppearanceSet();
  Surface surface(200, 30, RGB(1, 2, 3));
  CString strText = L"Insert";
  CRect rc(0, 0, 0, 0);
  pTheme->DrawText(surface.DC(), f.m_pRow, strText, &rc, DT_SINGLELINE | DT_CALCRECT);
  CSize szPlain = surface.DC()->GetTextExtent(strText);
  EXPECT_EQ(rc.Width(), szPlain.cx);
  EXPECT_EQ(surface.Ink(), 0);
  // Drawn, the same text leaves ink.
  surface.DC()->SetTextColor(RGB(0, 0, 0));
  CRect rcDraw(0, 0, 200, 30);
  pTheme->DrawText(surface.DC(), f.m_pRow, strText, &rcDraw, DT_SINGLELINE | DT_VCENTER);
  EXPECT_GT(surface.Ink(CRect(0, 0, szPlain.cx, 30)), 0);
}

// The caption colour of a ribbon tab in each state. A minimised ribbon's
// selected tab looks unselected while its popup is closed (hot only while
// the keyboard is on the row and the row is its bar's selected control),
// and selected but never hot while the popup is open; a disabled tab is
// always in the disabled colour.
TEST(RibbonTabColorSet, CaptionColourOfEachState) {
  enum Expect { kText, kSelected, kHot, kDisabled };
  struct Row {
    const char* name;
    BOOL bMinimized, bPopup, bSelected, bHot, bFocus, bRowSelected, bEnabled;
    Expect expect;
  };
  const Row rows[] = {
      {"normal", FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, TRUE, kText},
      {"hot", FALSE, FALSE, FALSE, TRUE, FALSE, FALSE, TRUE, kHot},
      {"selected", FALSE, FALSE, TRUE, FALSE, FALSE, FALSE, TRUE, kSelected},
      {"selected and hot", FALSE, FALSE, TRUE, TRUE, FALSE, FALSE, TRUE, kSelected},
      {"selected, focused", FALSE, FALSE, TRUE, FALSE, TRUE, TRUE, TRUE, kSelected},
      {"disabled", FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, kDisabled},
      {"disabled, selected and hot", FALSE, FALSE, TRUE, TRUE, TRUE, TRUE, FALSE, kDisabled},
      {"minimised, closed", TRUE, FALSE, TRUE, FALSE, FALSE, FALSE, TRUE, kText},
      {"minimised, closed, hot", TRUE, FALSE, TRUE, TRUE, FALSE, FALSE, TRUE, kText},
      {"minimised, closed, focused", TRUE, FALSE, TRUE, FALSE, TRUE, TRUE, TRUE, kHot},
      {"minimised, closed, focused, row not selected", TRUE, FALSE, TRUE, FALSE, TRUE, FALSE, TRUE, kText},
      {"minimised, open", TRUE, TRUE, TRUE, FALSE, FALSE, FALSE, TRUE, kSelected},
      {"minimised, open, hot", TRUE, TRUE, TRUE, TRUE, FALSE, FALSE, TRUE, kSelected},
      {"minimised, other tab hot", TRUE, FALSE, FALSE, TRUE, FALSE, FALSE, TRUE, kHot},
      {"minimised, disabled", TRUE, TRUE, TRUE, FALSE, FALSE, FALSE, FALSE, kDisabled},
  };
  TabRowFixture f;
  CKTPRibbonTabColorSet* pColors = f.Colors();
  const COLORREF clrs[] = {RGB(10, 0, 0), RGB(0, 20, 0), RGB(0, 0, 30), RGB(40, 40, 0)};
  pColors->clrText.SetCustomValue(clrs[kText]);
  pColors->clrTextSelected.SetCustomValue(clrs[kSelected]);
  pColors->clrTextHighlighted.SetCustomValue(clrs[kHot]);
  pColors->clrTextDisabled.SetCustomValue(clrs[kDisabled]);
  Surface surface(4, 4, RGB(1, 2, 3));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    f.m_pRibbon->m_bMinimized = row.bMinimized;
    f.m_pRow->m_bPopup = row.bPopup;
    f.m_pRow->m_bTestFocus = row.bFocus;
    f.m_pRibbon->m_nSelected = row.bRowSelected ? f.m_pRow->GetIndex() : -1;
    f.m_pRow->m_pSelected = row.bSelected ? f.m_pView : f.m_pHome;
    f.m_pRow->m_pHighlighted = row.bHot ? f.m_pView : nullptr;
    f.m_pView->SetEnabled(row.bEnabled);
    pColors->SetTextColor(surface.DC(), f.m_pView);
    EXPECT_EQ(surface.DC()->GetTextColor(), clrs[row.expect]);
  }
  f.m_pRow->m_bPopup = FALSE;
}
