// Observers attached through their own connection: the back references kept
// on both sides, and nothing left pointing at whichever side goes first.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "toolkit/common/core/KTPObservable.h"

namespace {

class Hub;
struct HubEvents {
  virtual ~HubEvents() = default;
  virtual void OnEvent(Hub* pHub) = 0;
};

std::string g_disconnectTrace;

class Hub : public CKTPObservable<Hub, HubEvents>, public CKTPSynchronized {
 public:
  explicit Hub(char name) : m_name(name) {}
  void Fire() { NotifyObservers(&HubEvents::OnEvent); }
  void DisconnectObserver(CKTPObserverConnection* pConnection) override {
    g_disconnectTrace += m_name;
    // A hub that drops the observer from another hub meanwhile: that link
    // goes while the connection walks its list.
    if (m_pAlsoDropFrom) m_pAlsoDropFrom->RemoveObserver(m_pAlsoDrop);
    CKTPObservable::DisconnectObserver(pConnection);
  }
  Hub* m_pAlsoDropFrom = nullptr;
  HubEvents* m_pAlsoDrop = nullptr;

 private:
  char m_name;
};

// An observer that owns its connection and may delete itself when called.
struct ConnectedListener : HubEvents {
  CKTPObserverConnection connection;
  bool bDeleteSelfOnEvent = false;
  int nCalls = 0;
  void OnEvent(Hub*) override {
    ++nCalls;
    if (bDeleteSelfOnEvent) delete this;
  }
};

}  // namespace

TEST(KTPObserverConnection, BackReferencesFollowEveryRemoval) {
  Hub a('A'), b('B'), c('C');
  auto* pListener = new ConnectedListener;
  for (Hub* pHub : {&a, &b, &c}) pHub->AddObserver(pListener, &pListener->connection);
  a.AddObserver(pListener, &pListener->connection);  // held once on both sides
  EXPECT_EQ(pListener->connection.GetCount(), 3);
  EXPECT_EQ(a.GetObserverCount(), 1);

  a.RemoveObserver(pListener);
  EXPECT_FALSE(pListener->connection.IsLinkedTo(&a)) << "a removal takes the back reference out";
  b.RemoveObserverAt(0);
  EXPECT_FALSE(pListener->connection.IsLinkedTo(&b));
  EXPECT_TRUE(pListener->connection.IsLinkedTo(&c));

  // The observer's going leaves no hub pointing at it.
  g_disconnectTrace.clear();
  delete pListener;
  EXPECT_EQ(g_disconnectTrace, "C");
  EXPECT_EQ(c.GetObserverCount(), 0);
  c.Fire();
}

TEST(KTPObserverConnection, LinkDroppedDuringTheWalkIsNotVisited) {
  Hub a('A'), b('B');
  auto* pListener = new ConnectedListener;
  a.AddObserver(pListener, &pListener->connection);
  b.AddObserver(pListener, &pListener->connection);
  a.m_pAlsoDropFrom = &b;
  a.m_pAlsoDrop = pListener;
  g_disconnectTrace.clear();
  delete pListener;
  EXPECT_EQ(g_disconnectTrace, "A") << "B dropped the observer itself while A was being disconnected";
  EXPECT_EQ(a.GetObserverCount(), 0);
  EXPECT_EQ(b.GetObserverCount(), 0);
}

TEST(KTPObserverConnection, ObserverThatDeletesItselfDuringAPassIsSkippedAndDropped) {
  Hub hub('H');
  ConnectedListener keeper;
  auto* pLeaver = new ConnectedListener;
  hub.AddObserver(&keeper, &keeper.connection);
  hub.AddObserver(pLeaver, &pLeaver->connection);
  ConnectedListener* pLater = new ConnectedListener;  // registered last, so called first
  hub.AddObserver(pLater, &pLater->connection);
  pLater->bDeleteSelfOnEvent = true;
  pLeaver->bDeleteSelfOnEvent = true;

  hub.Fire();  // both leave inside their handlers: entries only marked, then dropped
  EXPECT_EQ(hub.GetObserverCount(), 1);
  EXPECT_EQ(keeper.nCalls, 1);
  hub.Fire();
  EXPECT_EQ(keeper.nCalls, 2);
  EXPECT_TRUE(keeper.connection.IsLinkedTo(&hub));
}

TEST(KTPObserverConnection, DisconnectDuringAPassLeavesTheLinkToTheConnection) {
  // What a connection that goes away during a pass relies on: the hub
  // forgets it at once, and the deferred removal at the end of the pass
  // does not reach into it again.
  struct Disconnecting : ConnectedListener {
    void OnEvent(Hub* pHub) override {
      ++nCalls;
      pHub->DisconnectObserver(&connection);
    }
  } listener;
  Hub hub('H');
  hub.AddObserver(&listener, &listener.connection);
  hub.Fire();
  EXPECT_EQ(hub.GetObserverCount(), 0);
  EXPECT_TRUE(listener.connection.IsLinkedTo(&hub)) << "only the connection takes its own link out";
  hub.Fire();
  EXPECT_EQ(listener.nCalls, 1);
  listener.connection.DisconnectAll();  // while the hub still lives
  EXPECT_EQ(listener.connection.GetCount(), 0);
}

TEST(KTPObserverConnection, HubDestroyedFirstTakesItsLinksOut) {
  ConnectedListener listener;
  auto hub = std::make_unique<Hub>('H');
  Hub other('O');
  hub->AddObserver(&listener, &listener.connection);
  other.AddObserver(&listener, &listener.connection);
  hub.reset();
  EXPECT_EQ(listener.connection.GetCount(), 1);
  g_disconnectTrace.clear();
  listener.connection.DisconnectAll();
  EXPECT_EQ(g_disconnectTrace, "O") << "only the living hub is asked";
  EXPECT_EQ(listener.connection.GetCount(), 0);
  EXPECT_EQ(other.GetObserverCount(), 0);
}
