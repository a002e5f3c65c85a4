// Tab managers registered with a paint manager hear its changes, and
// neither side is left pointing at the other once it is gone.
#include <gtest/gtest.h>

#include <memory>

#include "toolkit/tabs/manager/KTPTabManager.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

namespace {

// Stands in for a tab manager and counts the calls it gets. The tests register it with a paint
// manager, trigger a change and compare the counts. Through m_pDeleteOnChange one atom can destroy
// another in the middle of a notification.
class CCountingAtom : public CKTPTabManagerAtom {
 public:
  void Reposition() override { m_nRepositions++; }
  void OnPropertyChanged() override {
    m_nChanges++;
    if (m_pDeleteOnChange) {
      // The pointer leads to the test's own variable, so nulling it shows the test that the
      // deletion ran. Clearing the hook makes it one-shot: later notifications only count.
      delete *m_pDeleteOnChange;
      *m_pDeleteOnChange = nullptr;
      m_pDeleteOnChange = nullptr;
    }
  }
  int m_nChanges = 0;
  int m_nRepositions = 0;
  CCountingAtom** m_pDeleteOnChange = nullptr;
};

TEST(TabPaintRegistration, ChangesReachRegisteredManagersOnly) {
  CKTPTabPaintManager pm;
  CCountingAtom registered, unregistered;
  pm.AddTabManager(&registered);
  pm.AddTabManager(&registered);  // once only
  EXPECT_EQ(1, pm.GetTabManagerCount());
  EXPECT_EQ(&pm, registered.GetRegisteredPaintManager());

  // Each change of appearance, colour set or layout reaches it.
  struct Change {
    const char* name;
    void (*apply)(CKTPTabPaintManager&);
  } changes[] = {
      {"layout", [](CKTPTabPaintManager& p) { p.SetLayout(ktpTabLayoutMultiRow); }},
      {"colour set", [](CKTPTabPaintManager& p) { p.SetColor(1); }},
      {"appearance", [](CKTPTabPaintManager& p) { p.SetAppearance(6); }},
      {"null colour set", [](CKTPTabPaintManager& p) { p.SetColorSet(nullptr); }},
  };
  for (const Change& change : changes) {
    // The count is taken anew for each change, so an earlier notification can't make a later one
    // pass. A change may notify more than once, hence greater than rather than an exact number.
    const int nBefore = registered.m_nChanges;
    change.apply(pm);
    EXPECT_GT(registered.m_nChanges, nBefore) << change.name;
  }
  EXPECT_EQ(0, unregistered.m_nChanges);

  // One removal is enough although the atom was added twice, since the second add left the count
  // at 1.
  pm.RemoveTabManager(&registered);
  EXPECT_EQ(nullptr, registered.GetRegisteredPaintManager());
  const int nBefore = registered.m_nChanges;
  pm.SetLayout(ktpTabLayoutAutoSize);
  EXPECT_EQ(nBefore, registered.m_nChanges);
}

TEST(TabPaintRegistration, DestroyedManagerLeavesTheList) {
  CKTPTabPaintManager pm;
  CCountingAtom* pGone = new CCountingAtom();
  CCountingAtom staying;
  pm.AddTabManager(pGone);
  pm.AddTabManager(&staying);
  // Deleted without RemoveTabManager: destruction alone has to bring the count from 2 to 1.
  delete pGone;
  EXPECT_EQ(1, pm.GetTabManagerCount());
  pm.SetLayout(ktpTabLayoutFixed);
  // Exactly 1: neither registering nor the other atom's departure notifies, only SetLayout does.
  EXPECT_EQ(1, staying.m_nChanges);
}

TEST(TabPaintRegistration, ManagerDeletedDuringANotificationIsNotCalled) {
  CKTPTabPaintManager pm;
  CCountingAtom first;
  CCountingAtom* pSecond = new CCountingAtom();
  pm.AddTabManager(&first);
  pm.AddTabManager(pSecond);
  first.m_pDeleteOnChange = &pSecond;  // the first one's handler destroys the second
  pm.SetLayout(ktpTabLayoutFixed);
  // Null proves that the handler ran and the deletion fell inside SetLayout.
  EXPECT_EQ(nullptr, pSecond);
  EXPECT_EQ(1, first.m_nChanges);
  EXPECT_EQ(1, pm.GetTabManagerCount());
}

TEST(TabPaintRegistration, DestroyedPaintManagerLeavesNoBackPointer) {
  CCountingAtom atom;
  {
    // The inner scope ends the paint manager's life while the atom lives on.
    CKTPTabPaintManager pm;
    pm.AddTabManager(&atom);
  }
  EXPECT_EQ(nullptr, atom.GetRegisteredPaintManager());
  // The atom's own destructor now has nothing to leave.
}

TEST(TabPaintRegistration, RegisteringElsewhereLeavesTheFirstPaintManager) {
  CKTPTabPaintManager first, second;
  CCountingAtom atom;
  first.AddTabManager(&atom);
  // No removal from the first comes before this; the second add itself moves the registration.
  second.AddTabManager(&atom);
  EXPECT_EQ(0, first.GetTabManagerCount());
  EXPECT_EQ(1, second.GetTabManagerCount());
  EXPECT_EQ(&second, atom.GetRegisteredPaintManager());
  first.SetLayout(ktpTabLayoutFixed);
  EXPECT_EQ(0, atom.m_nChanges);
}

}  // namespace
