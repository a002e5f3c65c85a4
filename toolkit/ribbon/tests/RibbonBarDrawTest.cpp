// The ribbon bar drawn through the look's ribbon painter (a logging one):
// the order of the parts, nothing of the groups while minimised; and the
// backstage view's hold on the bar's controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/commandbars/tests/testkit/CommandBarsCanvas.h"
#include "toolkit/ribbon/backstage/KTPRibbonBackstageView.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"
#include "toolkit/ribbon/tabs/KTPRibbonGroups.h"
#include "toolkit/ribbon/tests/RibbonBarTestKit.h"
#include "toolkit/ribbon/tests/RibbonPaintTestKit.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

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
  // What the painter was asked, drawing the whole bar (the kept picture
  // dropped first, or nothing would be asked).
  std::vector<std::string> DrawLog() {
    m_pRibbon->DiscardKeptPicture();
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
  // Updated by hand, yet under the view.
  EXPECT_EQ(enabled(m_pRibbon->GetCustomizeQuickAccessButton()), 0);
  EXPECT_EQ(enabled(m_pRibbon->GetMoreQuickAccessButton()), 0);
  EXPECT_EQ(enabled(m_pRibbon->GetTab(0)->GetGroups()->GetAt(0)->GetControlGroupPopup()), 0);
  EXPECT_EQ(enabled(pSystem), -1);
  EXPECT_EQ(enabled(pCaptionButton), -1);
  EXPECT_EQ(enabled(pManual), -1);
  pView->m_bTracking = FALSE;
  pSystem->m_bPopup = FALSE;
  EXPECT_FALSE(m_pRibbon->IsBackstageVisible());
  pCaptionButton->InternalRelease();
  pManual->InternalRelease();
}

// The bar keeps its last picture and copies it at the next paint. After
// each change a program makes, the copy must equal what a full draw makes
// at that moment, or the screen would show the old state.
TEST_F(RibbonBarDraw, AKeptPictureShowsEveryChangeAtTheNextPaint) {
  // A painter that fills the bar and each group, and leaves the controls
  // to the look, which draws their states.
  m_look.Painter()->m_clrBar = RGB(230, 230, 230);
  m_look.Painter()->m_clrFill = RGB(200, 220, 240);
  m_look.Painter()->m_bDrawGroupEntry = FALSE;
  CKTPRibbonGroup* pGroup = m_pRibbon->GetTab(0)->GetGroups()->GetAt(0);
  CKTPControl* pButton = pGroup->GetAt(0);
  ASSERT_NE(pButton, nullptr);
  pButton->SetCaption(L"Paste");
  CKTPControl* pQuick = AddQuickAccessButton(951, L"Save");
  m_pRibbon->OnRecalcLayout();
  ribbon_bar_test::PumpRibbonMessages();

  CRect rcClient;
  m_pRibbon->GetClientRect(&rcClient);
  const auto draw = [&](commandbars_test::Canvas& canvas, BOOL bFresh) {
    if (bFresh) m_pRibbon->DiscardKeptPicture();
    m_pRibbon->DrawCommandBar(canvas.DC(), rcClient);
  };
  const struct {
    const char* name;
    std::function<void()> change;
    BOOL bRect;  // the change shows inside the button's rectangle
  } changes[] = {
      {"checked", [&] { pButton->SetChecked(TRUE); }, TRUE},
      {"hot by the keyboard", [&] { m_pRibbon->SetSelected(pButton->GetIndex(), TRUE); }, TRUE},
      {"no longer hot", [&] { m_pRibbon->SetSelected(-1); }, TRUE},
      {"disabled", [&] { pButton->SetEnabled(FALSE); }, TRUE},
      {"caption", [&] { pButton->SetCaption(L"Paste Special"); }, TRUE},
      {"quick access hidden", [&] { pQuick->SetHideFlags(ktpHideGeneric); }, FALSE},
      {"painter's colour, the bars redrawn",
       [&] {
         m_look.Painter()->m_clrBar = RGB(240, 200, 200);
         m_owner->RedrawCommandBars();
       },
       FALSE},
      {"another tab", [&] { m_pRibbon->GetControlTab()->SetSelectedItem(m_pRibbon->GetTab(1)); }, FALSE},
      {"minimised", [&] { m_pRibbon->SetRibbonMinimized(TRUE); }, FALSE},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.name);
    const CRect rcButton = pButton->GetRect();
    commandbars_test::Canvas before(rcClient.Width(), rcClient.Height(), RGB(255, 255, 255));
    draw(before, FALSE);
    c.change();
    commandbars_test::Canvas kept(rcClient.Width(), rcClient.Height(), RGB(255, 255, 255));
    commandbars_test::Canvas fresh(rcClient.Width(), rcClient.Height(), RGB(255, 255, 255));
    draw(kept, FALSE);
    draw(fresh, TRUE);
    EXPECT_EQ(kept.FirstDifference(fresh), CPoint(-1, -1));
    // The change itself shows, so the comparison above compares something.
    if (c.bRect) EXPECT_NE(before.Pixels(rcButton), kept.Pixels(rcButton));
    else EXPECT_NE(before.FirstDifference(kept), CPoint(-1, -1));
  }
}

// Drawing again with nothing changed asks the painter nothing; a control's
// redraw asks again only for what meets its rectangle.
TEST_F(RibbonBarDraw, AControlsRedrawDrawsOnlyItsRectangleAgain) {
  CKTPRibbonGroup* pClipboard = m_pRibbon->GetTab(0)->GetGroups()->GetAt(0);
  DrawLog();
  CRect rcClient;
  m_pRibbon->GetClientRect(&rcClient);
  commandbars_test::Canvas canvas(rcClient.Width(), rcClient.Height(), RGB(255, 255, 255));
  m_look.Painter()->m_log.clear();
  m_pRibbon->DrawCommandBar(canvas.DC(), rcClient);
  EXPECT_TRUE(m_look.Painter()->m_log.empty());

  pClipboard->GetAt(0)->RedrawParent();
  m_pRibbon->DrawCommandBar(canvas.DC(), rcClient);
  const std::vector<std::string> log = m_look.Painter()->m_log;
  EXPECT_EQ(IndexOf(log, "FillRibbonBar"), 0);
  EXPECT_GE(IndexOf(log, "DrawGroup:Clipboard"), 0);
  EXPECT_EQ(IndexOf(log, "DrawGroup:Font"), -1);
}

// The owner's options may keep accelerator underlines off the ribbon: the
// tab row is then drawn without them whatever the owner's state.
TEST_F(RibbonBarDraw, TheOwnersOptionKeepsUnderlinesOffTheRibbon) {
  CKTPCommandBarsOptions* pOptions = m_owner->GetCommandBarsOptions();
  pOptions->nKeyboardCues = 1;  // always shown in the bars
  ASSERT_TRUE(m_owner->IsKeyboardCuesVisible());
  EXPECT_TRUE(m_pRibbon->ShowsKeyboardCues());
  pOptions->bHideRibbonKeyboardCues = TRUE;
  EXPECT_FALSE(m_pRibbon->ShowsKeyboardCues());
  DrawLog();
  if (CKTPTabPaintManager* pTabPaint = m_pRibbon->GetTabPaintManager()) EXPECT_TRUE(pTabPaint->m_bNoPrefix);
  pOptions->bHideRibbonKeyboardCues = FALSE;
  EXPECT_TRUE(m_pRibbon->ShowsKeyboardCues());
}

}  // namespace
