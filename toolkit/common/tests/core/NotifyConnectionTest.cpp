/*
 * Tests how a connection delivers events to the sinks advised for a code, and how the two sides
 * keep track of each other. A sink holds one delegate per code and a cookie per advise, and an
 * advise holds a reference to its connection. SendEvent calls the delegates of the matching
 * advises; receivers write what they hear to a shared log, so a test can compare the exact order,
 * nested sends and changes during a pass included. Sinks made with new are given back with Delete,
 * connections with InternalRelease.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/common/core/KTPNotifyConnection.h"

namespace {
constexpr DWORD kCode = 10575;
constexpr DWORD kOtherCode = 7;

// A receiver that records what it hears and may act while it handles it.
class Receiver {
 public:
  // The log is kept by reference and shared between receivers, so it must outlive them; one common
  // log is what makes their order visible.
  Receiver(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
  void OnNotify(DWORD dwCode, WPARAM wParam, LPARAM /*lParam*/) {
    m_log.push_back(m_name + ":" + std::to_string(dwCode) + ":" + std::to_string(wParam));
    // The entry is written before the handler acts, so whatever a nested send logs comes after the
    // event that caused it.
    if (m_onEvent) m_onEvent(wParam);
  }
  std::function<void(WPARAM)> m_onEvent;

 private:
  std::string m_name;
  std::vector<std::string>& m_log;
};

// Counts its deletions, so a test can see which delegate was replaced.
class CountingDelegate : public CKTPNotifySinkDelegate {
 public:
  CountingDelegate(int& nInvoked, int& nDeleted) : m_nInvoked(nInvoked), m_nDeleted(nDeleted) {}
  // The sink that was given the delegate deletes it; the counter lies outside the object so that
  // it can be read afterwards.
  ~CountingDelegate() override { ++m_nDeleted; }
  void Invoke(DWORD, WPARAM, LPARAM) override { ++m_nInvoked; }

 private:
  int& m_nInvoked;
  int& m_nDeleted;
};

// A connection that reports its destruction.
class ObservedConnection : public CKTPNotifyConnection {
 public:
  explicit ObservedConnection(bool& bDestroyed) : m_bDestroyed(bDestroyed) {}
  ~ObservedConnection() override { m_bDestroyed = true; }

 private:
  bool& m_bDestroyed;
};

// A connection with a lock that counts, to show every operation pairs its
// lock with an unlock and that sinks are called with it released.
class CountingLock : public CSyncObject {
 public:
  CountingLock() : CSyncObject(L"CountingLock") {}
  using CSyncObject::Unlock;
  // Grants the lock without waiting. A second Lock before the Unlock raises m_nHeld to 2, so a
  // missing Unlock leaves it above 0 at the end.
  BOOL Lock(DWORD) override {
    ++m_nHeld;
    ++m_nLocks;
    return TRUE;
  }
  BOOL Unlock() override {
    --m_nHeld;
    return TRUE;
  }
  int m_nHeld = 0;
  // Grows with every Lock and is not lowered again, which shows that the lock was used even after
  // m_nHeld is back at 0.
  int m_nLocks = 0;
};
class LockedConnection : public CKTPNotifyConnection {
 public:
  // The connection takes its lock from this virtual function, so the override puts the counting
  // lock in place.
  CSyncObject* GetSyncObject() override { return &m_lock; }
  CountingLock m_lock;
};

// InternalRelease returns the remaining count. Taking a reference first keeps the reading from
// destroying the object.
LONG RefCount(CCmdTarget* pTarget) {
  pTarget->InternalAddRef();
  return static_cast<LONG>(pTarget->InternalRelease());
}

// A new sink advised to pConnection for kCode, delivering to receiver.
CKTPNotifySink* AdvisedSink(CKTPNotifyConnection* pConnection, Receiver& receiver) {
  // The caller owns the sink and has to call Delete on it.
  auto* pSink = new CKTPNotifySink;
  pSink->Advise(pConnection, kCode, &receiver, &Receiver::OnNotify);
  return pSink;
}

}  // namespace

TEST(KTPNotifyConnection, DeliversToTheSinksOfTheCodeInAdviseOrder) {
  std::vector<std::string> log;
  Receiver a("a", log), b("b", log), c("c", log);
  auto* pConnection = new CKTPNotifyConnection;
  auto* pSinkA = new CKTPNotifySink;
  auto* pSinkB = new CKTPNotifySink;
  auto* pSinkC = new CKTPNotifySink;

  EXPECT_FALSE(pConnection->SendEvent(kCode, 1, 0, 0)) << "nobody advised";
  EXPECT_NE(pSinkB->Advise(pConnection, kCode, &b, &Receiver::OnNotify), 0u);
  EXPECT_NE(pSinkC->Advise(pConnection, kOtherCode, &c, &Receiver::OnNotify), 0u);
  // The sinks are advised in the order b, c, a, unlike their creation, so the log b, a can come
  // from the advise order alone; c listens to another code.
  EXPECT_NE(pSinkA->Advise(pConnection, kCode, &a, &Receiver::OnNotify), 0u);

  EXPECT_TRUE(pConnection->SendEvent(kCode, 2, 0, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"b:10575:2", "a:10575:2"}));
  log.clear();
  EXPECT_FALSE(pConnection->SendEvent(99, 3, 0, 0));
  EXPECT_TRUE(log.empty());

  pSinkA->Delete();
  pSinkB->Delete();
  pSinkC->Delete();
  // Deleting a sink withdrew its advises from the connection without a separate call.
  EXPECT_EQ(pConnection->GetConnectionCount(), 0);
  pConnection->InternalRelease();
}

TEST(KTPNotifyConnection, ANestedSendReachesEverySinkAndTheOuterPassGoesOn) {
  std::vector<std::string> log;
  Receiver a("a", log), b("b", log), c("c", log);
  auto* pConnection = new CKTPNotifyConnection;
  auto* pSinkA = AdvisedSink(pConnection, a);
  auto* pSinkB = AdvisedSink(pConnection, b);
  auto* pSinkC = AdvisedSink(pConnection, c);
  b.m_onEvent = [&](WPARAM wParam) {
    // Limits the nesting to one level: the inner event carries 2, so b does not send again when it
    // hears it.
    if (wParam == 1) {
      EXPECT_TRUE(pConnection->SendEvent(kCode, 2, 0, 0));
    }
  };

  EXPECT_TRUE(pConnection->SendEvent(kCode, 1, 0, 0));
  // The outer event reaches a and b; b then sends 2, which a, b and c hear in full, and after that
  // the outer pass goes on to c with 1.
  EXPECT_EQ(log,
            (std::vector<std::string>{"a:10575:1", "b:10575:1", "a:10575:2", "b:10575:2", "c:10575:2", "c:10575:1"}));
  pSinkA->Delete();
  pSinkB->Delete();
  pSinkC->Delete();
  pConnection->InternalRelease();
}

TEST(KTPNotifyConnection, ChangesDuringAPassTakeEffectAtOnceForRemovalsOnly) {
  std::vector<std::string> log;
  Receiver a("a", log), b("b", log), c("c", log), d("d", log);
  auto* pConnection = new CKTPNotifyConnection;
  auto* pSinkA = AdvisedSink(pConnection, a);
  auto* pSinkB = AdvisedSink(pConnection, b);
  auto* pSinkC = AdvisedSink(pConnection, c);
  auto* pSinkD = new CKTPNotifySink;
  // a: drops c (later in the pass), advises d (not called by this pass), and
  // deletes itself.
  a.m_onEvent = [&](WPARAM wParam) {
    if (wParam != 1) return;
    pSinkC->UnadviseAll();
    pSinkD->Advise(pConnection, kCode, &d, &Receiver::OnNotify);
    // The sink goes away while its own delegate is being called, so the connection must not depend
    // on it once the handler returns.
    pSinkA->Delete();
    pSinkA = nullptr;
  };

  EXPECT_TRUE(pConnection->SendEvent(kCode, 1, 0, 0));
  // c was still waiting for its turn when it was removed, so it is skipped. d was added after the
  // pass had begun, so it has to wait for the next event.
  EXPECT_EQ(log, (std::vector<std::string>{"a:10575:1", "b:10575:1"}));
  log.clear();
  EXPECT_TRUE(pConnection->SendEvent(kCode, 2, 0, 0));
  // The second pass sees the changed list: a and c are gone, and d comes after b because it was
  // advised later.
  EXPECT_EQ(log, (std::vector<std::string>{"b:10575:2", "d:10575:2"}));

  pSinkB->Delete();
  pSinkC->Delete();
  pSinkD->Delete();
  pConnection->InternalRelease();
}

TEST(KTPNotifyConnection, AThrowingHandlerDoesNotStopTheOthers) {
  std::vector<std::string> log;
  Receiver a("a", log), b("b", log), c("c", log);
  auto* pConnection = new CKTPNotifyConnection;
  auto* pSinkA = AdvisedSink(pConnection, a);
  auto* pSinkB = AdvisedSink(pConnection, b);
  auto* pSinkC = AdvisedSink(pConnection, c);
  // One handler throws an MFC exception by pointer and the other a standard exception by value, so
  // both kinds have to be caught around the call.
  a.m_onEvent = [](WPARAM) { throw new CInvalidArgException; };
  b.m_onEvent = [](WPARAM) { throw std::runtime_error("handler failed"); };

  EXPECT_TRUE(pConnection->SendEvent(kCode, 1, 0, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"a:10575:1", "b:10575:1", "c:10575:1"}));
  log.clear();
  EXPECT_TRUE(pConnection->SendEvent(kCode, 2, 0, 0)) << "a throw leaves the pass's stack as it was";
  // Three entries again mean that the throwing sinks stay advised after the first failure.
  EXPECT_EQ(log.size(), 3u);

  pSinkA->Delete();
  pSinkB->Delete();
  pSinkC->Delete();
  pConnection->InternalRelease();
}

TEST(KTPNotifyConnection, AdvisingACodeAgainReplacesItsDelegate) {
  int nFirstInvoked = 0, nFirstDeleted = 0, nSecondInvoked = 0, nSecondDeleted = 0;
  auto* pConnection = new CKTPNotifyConnection;
  auto* pSink = new CKTPNotifySink;
  const DWORD dwFirst = pSink->Advise(pConnection, kCode, new CountingDelegate(nFirstInvoked, nFirstDeleted));
  const DWORD dwSecond = pSink->Advise(pConnection, kCode, new CountingDelegate(nSecondInvoked, nSecondDeleted));
  EXPECT_NE(dwFirst, dwSecond);
  // The sink keeps one delegate for a code, so the second advise deletes the first delegate at
  // once.
  EXPECT_EQ(nFirstDeleted, 1);
  // The first advise is not withdrawn. Both descriptors now lead to the sink's one delegate for
  // the code, which is why a single event invokes it twice.
  EXPECT_EQ(pConnection->GetConnectionCount(), 2);

  EXPECT_TRUE(pConnection->SendEvent(kCode, 0, 0, 0));
  EXPECT_EQ(nFirstInvoked, 0);
  EXPECT_EQ(nSecondInvoked, 2) << "one call per descriptor";

  // A null connection stores the delegate and advises nothing.
  int nThirdInvoked = 0, nThirdDeleted = 0;
  // The cookie 0 means that no advise was made, yet the sink takes over the delegate and deletes
  // it later.
  EXPECT_EQ(pSink->Advise(nullptr, kOtherCode, new CountingDelegate(nThirdInvoked, nThirdDeleted)), 0u);
  // Two codes have a delegate, kCode and kOtherCode, while the two advises both belong to kCode.
  EXPECT_EQ(pSink->GetDelegateCount(), 2);
  EXPECT_EQ(pSink->GetAdviseCount(), 2);

  pSink->Delete();
  EXPECT_EQ(nSecondDeleted, 1);
  EXPECT_EQ(nThirdDeleted, 1);
  pConnection->InternalRelease();
}

TEST(KTPNotifyConnection, AdvisesHoldTheConnectionAndUnadviseAllGivesItBack) {
  bool bDestroyed = false;
  auto* pConnection = new ObservedConnection(bDestroyed);
  auto* pOther = new CKTPNotifyConnection;
  auto* pSink = new CKTPNotifySink;
  int nInvoked = 0, nDeleted = 0;
  pSink->Advise(pConnection, kCode, new CountingDelegate(nInvoked, nDeleted));
  pSink->Advise(pConnection, kOtherCode, new CountingDelegate(nInvoked, nDeleted));
  pSink->Advise(pOther, kCode, new CountingDelegate(nInvoked, nDeleted));
  // One reference is the creator's and two come from the advises for two codes; pOther has one
  // advise and so counts 2.
  EXPECT_EQ(RefCount(pConnection), 3);
  EXPECT_EQ(RefCount(pOther), 2);

  // The owner lets go; the sink's advises keep the connection alive.
  pConnection->InternalRelease();
  EXPECT_FALSE(bDestroyed);
  // The pointer may still be used after the creator's release because the two advises hold the
  // connection.
  EXPECT_TRUE(pConnection->SendEvent(kOtherCode, 0, 0, 0));
  EXPECT_EQ(nInvoked, 1);

  pSink->UnadviseAll();
  // From here on pConnection points to a destroyed object; the flag can be read because it lies in
  // the test.
  EXPECT_TRUE(bDestroyed) << "the last advise held the last reference";
  EXPECT_EQ(pOther->GetConnectionCount(), 0);
  EXPECT_EQ(RefCount(pOther), 1);
  EXPECT_EQ(pSink->GetAdviseCount(), 0);
  EXPECT_EQ(pSink->GetDelegateCount(), 0) << "delegates go with their codes' advises";
  pSink->Delete();
  pOther->InternalRelease();
}

TEST(KTPNotifyConnection, CookiesAreUniqueAcrossConnectionsAndUnknownOnesAreIgnored) {
  auto* pFirst = new CKTPNotifyConnection;
  auto* pSecond = new CKTPNotifyConnection;
  auto* pSink = new CKTPNotifySink;
  std::set<DWORD> cookies;
  for (DWORD dwCode = 1; dwCode <= 50; ++dwCode) {
    // A null delegate is accepted and the advise still gets a cookie, which is enough for
    // counting.
    cookies.insert(pSink->Advise(pFirst, dwCode, nullptr));
    cookies.insert(pSink->Advise(pSecond, dwCode, nullptr));
  }
  // The set drops duplicates, so 100 entries from 50 codes on two connections mean that no cookie
  // was given out twice.
  EXPECT_EQ(cookies.size(), 100u);
  EXPECT_EQ(cookies.count(0), 0u);
  EXPECT_EQ(pSink->GetAdviseCount(), 100) << "no advise hides another in the sink's map";

  // The set is ordered, so its last element is the largest cookie; adding 1000 gives a number that
  // neither connection has handed out here.
  const DWORD dwUnknown = *cookies.rbegin() + 1000;
  EXPECT_EQ(pFirst->FindConnection(dwUnknown), -1);
  pFirst->Unadvise(dwUnknown);
  EXPECT_EQ(pFirst->GetConnectionCount(), 50);
  // Goes from an index to its cookie and back, so the lookup must find the same descriptor.
  EXPECT_EQ(pFirst->FindConnection(pFirst->GetConnection(3)->dwCookie), 3);

  pSink->Delete();
  EXPECT_EQ(pFirst->GetConnectionCount(), 0);
  EXPECT_EQ(pSecond->GetConnectionCount(), 0);
  pFirst->InternalRelease();
  pSecond->InternalRelease();
}

TEST(KTPNotifyConnection, ASinkDestroyedWithoutDeleteLeavesNoDanglingAdvise) {
  auto* pConnection = new CKTPNotifyConnection;
  {
    // The sink lives on the stack, so its destructor has to withdraw the advise at the end of the
    // block.
    CKTPNotifySink sink;
    int nInvoked = 0, nDeleted = 0;
    sink.Advise(pConnection, kCode, new CountingDelegate(nInvoked, nDeleted));
    EXPECT_EQ(RefCount(pConnection), 2);
  }
  EXPECT_EQ(pConnection->GetConnectionCount(), 0);
  // The advise had raised the count to 2; 1 shows that its reference was given back and that the
  // creator's is left.
  EXPECT_EQ(RefCount(pConnection), 1);
  EXPECT_FALSE(pConnection->SendEvent(kCode, 0, 0, 0));
  pConnection->InternalRelease();
}

TEST(KTPNotifyConnection, EveryOperationGoesThroughTheConnectionsLock) {
  auto* pConnection = new LockedConnection;
  auto* pSink = new CKTPNotifySink;
  // -1 means that the handler has not run, so a 0 afterwards was really read during the call.
  int nHeldInHandler = -1;
  class LockProbe : public CKTPNotifySinkDelegate {
   public:
    LockProbe(LockedConnection* pConnection, int& nHeld) : m_pConnection(pConnection), m_nHeld(nHeld) {}
    // Reads the lock's state from inside the delivery, the one moment at which the test can see
    // whether SendEvent still holds it.
    void Invoke(DWORD, WPARAM, LPARAM) override { m_nHeld = m_pConnection->m_lock.m_nHeld; }

   private:
    LockedConnection* m_pConnection;
    int& m_nHeld;
  };
  pSink->Advise(pConnection, kCode, new LockProbe(pConnection, nHeldInHandler));
  EXPECT_TRUE(pConnection->SendEvent(kCode, 0, 0, 0));
  EXPECT_EQ(nHeldInHandler, 0) << "sinks are called with the lock released";
  pSink->Delete();
  EXPECT_GT(pConnection->m_lock.m_nLocks, 0);
  // Advising, sending and deleting the sink have each released the lock as often as they took it.
  EXPECT_EQ(pConnection->m_lock.m_nHeld, 0);
  pConnection->InternalRelease();
}
