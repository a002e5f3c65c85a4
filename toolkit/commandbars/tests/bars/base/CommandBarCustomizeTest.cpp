// Dropping a dragged control onto a bar while customising.
#include <gtest/gtest.h>

#include "toolkit/commandbars/tests/testkit/CommandBarTestBar.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"

using namespace commandbar_test;

namespace {

// The drop place is the layout's business; here it is set by the test.
class CDropBar : public CTestBar {
 public:
  int m_nDropIndex = -1;
  BOOL m_bDropAfter = FALSE;
  BOOL FindDropIndex(CKTPControl*, CPoint, CRect& rcMarker, int& nDropIndex, BOOL& bDropAfter) override {
    rcMarker.SetRect(0, 0, 6, 22);
    nDropIndex = m_nDropIndex;
    bDropAfter = m_bDropAfter;
    return m_nDropIndex >= 0;
  }
};

class CommandBarCustomizeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_site.CreateSite());
    m_owner.reset(new CKTPCommandBars());
    m_owner->SetSite(&m_site);
    m_owner->SetCustomizeMode(TRUE);
    m_bar.reset(new CDropBar());
    m_bar->SetCommandBars(m_owner.get());
    ASSERT_TRUE(m_bar->CreateChild(&m_site));
    for (int nId = 1; nId <= 4; ++nId) ASSERT_NE(m_bar->GetControls()->Add(ktpControlButton, nId), nullptr);
    m_bar->GetControl(2)->SetBeginGroup(TRUE);
  }
  void TearDown() override {
    KTPDpiHelper()->Init(96, 96, TRUE);
    m_bar->DestroyWindow();
    m_bar.reset();
    m_owner.reset();
    m_site.DestroyWindow();
  }
  CRecordingSite m_site;
  Held<CKTPCommandBars> m_owner;
  Held<CDropBar> m_bar;
};

// A control dropped onto itself changes nothing unless it moved more than
// 4 pixels (at 96 DPI); then dropping it after itself starts a group there,
// before itself takes the group line away.
TEST_F(CommandBarCustomizeTest, DroppingAControlOntoItselfTogglesItsGroupStartOnlyPastTheSlack) {
  struct Case {
    const char* name;
    int nDpi;
    int nIndex;
    BOOL bGroupBefore;
    CSize move;
    BOOL bAfter;
    BOOL bGroupAfter;
  } const kCases[] = {
      {"4 px right, after", 96, 1, FALSE, {4, 0}, TRUE, FALSE},
      {"4 px down, before", 96, 2, TRUE, {0, -4}, FALSE, TRUE},
      {"5 px right, after", 96, 1, FALSE, {5, 0}, TRUE, TRUE},
      {"5 px down, before", 96, 2, TRUE, {0, 5}, FALSE, FALSE},
      {"first control, after", 96, 0, FALSE, {9, 0}, TRUE, FALSE},
      {"6 px at 144 DPI", 144, 1, FALSE, {6, 0}, TRUE, FALSE},
      {"7 px at 144 DPI", 144, 1, FALSE, {7, 0}, TRUE, TRUE},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    KTPDpiHelper()->Init(c.nDpi, c.nDpi, TRUE);
    CKTPControl* pControl = m_bar->GetControl(c.nIndex);
    pControl->SetBeginGroup(c.bGroupBefore);
    m_bar->m_nDropIndex = c.nIndex;
    m_bar->m_bDropAfter = c.bAfter;
    DWORD dwEffect = 2;
    const CPoint ptDrag(20, 10);
    m_bar->OnCustomizeDrop(pControl, dwEffect, ptDrag + c.move, ptDrag);
    EXPECT_EQ(pControl->GetBeginGroup(), c.bGroupAfter);
    EXPECT_EQ(dwEffect, 5u);  // nothing to move
    EXPECT_EQ(m_bar->GetControlCount(), 4);
    EXPECT_TRUE(m_bar->m_rcMarker.IsRectEmpty());
  }
}

// Dropped before a group's first control, the new control starts the group.
TEST_F(CommandBarCustomizeTest, ADropBeforeAGroupStartTakesTheGroupLine) {
  Held<CKTPControls> source(new CKTPControls());
  CKTPControl* pDragged = source->Add(ktpControlButton, 9);
  ASSERT_NE(pDragged, nullptr);
  m_bar->m_nDropIndex = 2;
  m_bar->m_bDropAfter = FALSE;
  DWORD dwEffect = 2;
  m_bar->OnCustomizeDrop(pDragged, dwEffect, CPoint(50, 10), CPoint(300, 10));

  ASSERT_EQ(m_bar->GetControlCount(), 5);
  CKTPControl* pClone = m_bar->GetControl(2);
  EXPECT_NE(pClone, pDragged);
  EXPECT_EQ(pClone->GetID(), 9);
  EXPECT_TRUE(pClone->GetBeginGroup());
  EXPECT_FALSE(m_bar->GetControl(3)->GetBeginGroup());
  EXPECT_EQ(m_owner->GetDragControl(), pClone);
  EXPECT_EQ(dwEffect, 2u);  // the tracker removes the source
  m_owner->SetDragControl(nullptr);
  source->RemoveAll();
}

// No control to drop beside (the layout answers index -1, after): the
// control lands at the bar's start, where the marker stood, and the drag
// removes its source as after any drop.
TEST_F(CommandBarCustomizeTest, ADropWithoutAPlaceInsertsAtTheStart) {
  Held<CKTPControls> source(new CKTPControls());
  CKTPControl* pDragged = source->Add(ktpControlButton, 9);
  ASSERT_NE(pDragged, nullptr);
  m_bar->m_nDropIndex = -1;
  m_bar->m_bDropAfter = TRUE;
  DWORD dwEffect = 2;
  m_bar->OnCustomizeDrop(pDragged, dwEffect, CPoint(50, 10), CPoint(300, 10));
  ASSERT_EQ(m_bar->GetControlCount(), 5);
  EXPECT_EQ(m_bar->GetControl(0)->GetID(), 9);
  EXPECT_NE(m_bar->GetControl(0), pDragged);
  EXPECT_EQ(m_bar->GetControl(1)->GetID(), 1);
  EXPECT_EQ(m_owner->GetDragControl(), m_bar->GetControl(0));
  EXPECT_EQ(dwEffect, 2u);
  EXPECT_TRUE(m_bar->m_rcMarker.IsRectEmpty());
  m_owner->SetDragControl(nullptr);
  source->RemoveAll();
}

// An empty bar, through the layout's own drop place: the marker stands at
// its start while dragging over it, and the drop puts the control there.
TEST_F(CommandBarCustomizeTest, ADropOntoAnEmptyBarPutsTheControlThere) {
  Held<CTestBar> empty(new CTestBar());
  empty->SetCommandBars(m_owner.get());
  ASSERT_TRUE(empty->CreateChild(&m_site, 0, CRect(0, 40, 300, 70)));
  Held<CKTPControls> source(new CKTPControls());
  CKTPControl* pDragged = source->Add(ktpControlButton, 9);
  ASSERT_NE(pDragged, nullptr);

  EXPECT_NE(empty->OnCustomizeDragEnter(pDragged, CPoint(100, 10)), 0u);
  EXPECT_FALSE(empty->m_rcMarker.IsRectEmpty());
  DWORD dwEffect = 2;
  empty->OnCustomizeDrop(pDragged, dwEffect, CPoint(100, 10), CPoint(300, 200));
  ASSERT_EQ(empty->GetControlCount(), 1);
  EXPECT_EQ(empty->GetControl(0)->GetID(), 9);
  EXPECT_EQ(dwEffect, 2u);
  EXPECT_TRUE(empty->m_rcMarker.IsRectEmpty());
  m_owner->SetDragControl(nullptr);
  empty->DestroyWindow();
  source->RemoveAll();
}

TEST_F(CommandBarCustomizeTest, DragOverIsRefusedWithoutAnOwnerOrWhenTheBarTakesNothing) {
  Held<CKTPControls> source(new CKTPControls());
  CKTPControl* pDragged = source->Add(ktpControlButton, 9);
  ASSERT_NE(pDragged, nullptr);
  m_bar->m_nDropIndex = 1;

  struct Case {
    const char* name;
    BOOL bOwner, bCustomizable, bAcceptAll, bVisible;
    BOOL bAccepted;
  } const kCases[] = {
      {"accepted", TRUE, TRUE, FALSE, TRUE, TRUE},
      {"no owner", FALSE, TRUE, FALSE, TRUE, FALSE},
      {"not customisable", TRUE, FALSE, FALSE, TRUE, FALSE},
      {"not customisable, owner takes all", TRUE, FALSE, TRUE, TRUE, TRUE},
      {"hidden", TRUE, TRUE, FALSE, FALSE, FALSE},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    m_bar->SetCommandBars(c.bOwner ? m_owner.get() : nullptr);
    m_bar->m_bCustomizable = c.bCustomizable;
    m_owner->SetCustomizeAvail(c.bAcceptAll);
    m_bar->ShowWindow(c.bVisible ? SW_SHOWNA : SW_HIDE);
    m_bar->m_rcMarker.SetRectEmpty();
    const DWORD dwEffect = m_bar->OnCustomizeDragOver(pDragged, CPoint(200, 10));
    EXPECT_EQ(dwEffect != 0, c.bAccepted);
    EXPECT_EQ(!m_bar->m_rcMarker.IsRectEmpty(), c.bAccepted);
  }
  m_bar->SetCommandBars(m_owner.get());
  source->RemoveAll();
}

}  // namespace
