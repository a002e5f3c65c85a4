// The ribbon bar drawn through the look's ribbon painter (a logging one):
// the order of the parts, nothing of the groups while minimised; and the
// backstage view's hold on the bar's controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "toolkit/commandbars/tests/testkit/CommandBarsCanvas.h"
#include "toolkit/ribbon/backstage/KTPRibbonBackstageView.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"
#include "toolkit/ribbon/tabs/KTPRibbonGroups.h"
#include "toolkit/ribbon/tests/RibbonBarTestKit.h"
#include "toolkit/ribbon/tests/RibbonPaintTestKit.h"

using ribbon_bar_test::RibbonBarFixture;

namespace {

class RibbonBarDraw : public RibbonBarFixture {
 protected:
  void SetUp() override {
    RibbonBarFixture::SetUp();
    ASSERT_FALSE(HasFatalFailure());
    for (int i = 0; i < 2; ++i) {
      CKTPRibbonGroup* pGroup = m_pRibbon->GetTab(0)->AddGroup(i == 0 ? L"Clipboard" : L"Font", 300 + i);
      pGroup->Add(ktpControlButton, 400 + i);
    }
    m_owner->SetPaintManager(m_look.Get());
    m_pRibbon->OnRecalcLayout();
    ribbon_bar_test::PumpRibbonMessages();
  }
  // What the painter was asked, drawing the whole bar.
  std::vector<std::string> DrawLog() {
    m_look.Painter()->m_log.clear();
    CRect rcClient;
    m_pRibbon->GetClientRect(&rcClient);
    commandbars_test::Canvas canvas(std::max(1, rcClient.Width()), std::max(1, rcClient.Height()), RGB(255, 255, 255));
    m_pRibbon->DrawCommandBar(canvas.DC(), rcClient);
    return m_look.Painter()->m_log;
  }
  static int IndexOf(const std::vector<std::string>& log, const std::string& prefix) {
    for (size_t i = 0; i < log.size(); ++i)
      if (log[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
    return -1;
  }

  ribbon_paint_test::DefaultPainterScope m_painters;
  ribbon_paint_test::Look m_look;
};

TEST_F(RibbonBarDraw, PartsComeInThePaintersOrder) {
  ASSERT_NE(m_look.Painter(), nullptr);
  const std::vector<std::string> log = DrawLog();
  const int nFill = IndexOf(log, "FillRibbonBar");
  const int nArea = IndexOf(log, "FillGroupsArea");
  const int nGroup = IndexOf(log, "DrawGroup:Clipboard");
  ASSERT_EQ(nFill, 0);
  ASSERT_GT(nArea, nFill);
  ASSERT_GT(nGroup, nArea);
  EXPECT_GT(IndexOf(log, "DrawGroup:Font"), nGroup);
  const int nTab = IndexOf(log, "DrawRibbonTab:");
  if (nTab >= 0) {
    EXPECT_GT(nTab, nArea);
    EXPECT_LT(nTab, nGroup);
  }
}

TEST_F(RibbonBarDraw, AMinimisedRibbonDrawsNoGroups) {
  m_pRibbon->SetRibbonMinimized(TRUE);
  const std::vector<std::string> log = DrawLog();
  EXPECT_EQ(IndexOf(log, "FillRibbonBar"), 0);
  EXPECT_EQ(IndexOf(log, "FillGroupsArea"), -1);
  EXPECT_EQ(IndexOf(log, "DrawGroup:"), -1);
}

TEST_F(RibbonBarDraw, BackstageDisablesEveryControlButTheSystemButtonAndCaptionButtons) {
  auto* pSystem = new CKTPControlPopup();
  m_pRibbon->SetSystemButton(pSystem);
  pSystem->InternalRelease();
  CKTPControl* pQuick = AddQuickAccessButton(950);
  CKTPControl* pGroupControl = m_pRibbon->GetTab(0)->GetGroups()->GetAt(0)->GetAt(0);
  ASSERT_NE(pGroupControl, nullptr);
  auto* pCaptionButton = new CKTPRibbonBarControlCaptionButton();
  auto* pManual = new CKTPControlButton();
  pManual->SetFlags(ktpFlagManualUpdate);

  const auto enabled = [&](CKTPControl* p) { return m_pRibbon->IsControlEnabled(p); };
  EXPECT_EQ(enabled(pQuick), -1);  // no backstage: no say

  auto* pView = new CKTPRibbonBackstageView();
  pSystem->SetCommandBar(pView);
  pView->InternalRelease();
  pSystem->m_bPopup = TRUE;
  pView->m_bTracking = TRUE;
  ASSERT_TRUE(m_pRibbon->IsBackstageVisible());
  EXPECT_EQ(enabled(pQuick), 0);
  EXPECT_EQ(enabled(pGroupControl), 0);
  EXPECT_EQ(enabled(m_pRibbon->GetCustomizeQuickAccessButton()), 0);
  EXPECT_EQ(enabled(pSystem), -1);
  EXPECT_EQ(enabled(pCaptionButton), -1);
  EXPECT_EQ(enabled(pManual), -1);
  pView->m_bTracking = FALSE;
  pSystem->m_bPopup = FALSE;
  EXPECT_FALSE(m_pRibbon->IsBackstageVisible());
  pCaptionButton->InternalRelease();
  pManual->InternalRelease();
}

}  // namespace
