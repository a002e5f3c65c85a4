/*
 * Checks what happens to an observer pass when the list changes while it runs. Firing an Owner
 * calls the Named observers, which append their letter to the shared g_trace and then remove or
 * add whichever observer they point to. The trace is global, so it is cleared before each pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/common/core/KTPObservable.h"

namespace {

class Owner;
struct Listener {
  virtual ~Listener() = default;
  virtual void OnEvent(Owner* pOwner) = 0;
};

class Owner : public CKTPObservable<Owner, Listener>, public CKTPSynchronized {
 public:
  void Fire() { NotifyObservers(&Listener::OnEvent); }
};

std::string g_trace;

struct Named : Listener {
  char name;
  Listener* pRemoveOnEvent = nullptr;
  Listener* pAddOnEvent = nullptr;
  explicit Named(char c) : name(c) {}
  void OnEvent(Owner* pOwner) override {
    g_trace += name;
    if (pRemoveOnEvent) pOwner->RemoveObserver(pRemoveOnEvent);
    if (pAddOnEvent) pOwner->AddObserver(pAddOnEvent);
  }
};

}  // namespace

TEST(KTPObservable, PassesRunLatestFirstAndDeferRemovals) {
  struct Case {
    const char* name;
    int nRemover;  // -1 none; index of the observer that removes...
    int nRemoved;  // ...this one during the first pass
    const char* firstPass;
    const char* secondPass;
  };
  // In the third row C runs first and removes A before its turn, giving "CB". In the last row A
  // runs last, so C's letter is already recorded and is missing only from the second pass.
  const Case cases[] = {
      {"no removal", -1, -1, "CBA", "CBA"},
      {"removes itself", 1, 1, "CBA", "CA"},
      {"removes one still to come", 2, 0, "CB", "CB"},
      {"removes one already called", 0, 2, "CBA", "BA"},
  };
  for (const Case& c : cases) {
    Owner owner;
    Named observers[3] = {Named('A'), Named('B'), Named('C')};
    for (Named& o : observers) owner.AddObserver(&o);
    owner.AddObserver(&observers[0]);  // held once
    if (c.nRemover >= 0) observers[c.nRemover].pRemoveOnEvent = &observers[c.nRemoved];
    g_trace.clear();
    owner.Fire();
    EXPECT_EQ(g_trace, c.firstPass) << c.name;
    EXPECT_EQ(owner.GetObserverCount(), c.nRemover >= 0 ? 2 : 3) << c.name << ": taken out when the pass ended";
    // Otherwise the second pass would ask again for a removal already made.
    for (Named& o : observers) o.pRemoveOnEvent = nullptr;
    g_trace.clear();
    owner.Fire();
    EXPECT_EQ(g_trace, c.secondPass) << c.name;
  }
}

TEST(KTPObservable, ObserverAddedDuringAPassWaitsForTheNext) {
  Owner owner;
  Named a('A'), late('L');
  a.pAddOnEvent = &late;
  owner.AddObserver(&a);
  g_trace.clear();
  owner.Fire();
  EXPECT_EQ(g_trace, "A");
  a.pAddOnEvent = nullptr;
  g_trace.clear();
  owner.Fire();
  // The late observer was registered last, so it now runs before A.
  EXPECT_EQ(g_trace, "LA");
  bool bThrown = false;
  try {
    owner.RemoveObserverAt(5);
  } catch (CInvalidArgException* e) {
    bThrown = true;
    // MFC exceptions are thrown by pointer, so the handler must free them.
    e->Delete();
  }
  EXPECT_TRUE(bThrown);
}
