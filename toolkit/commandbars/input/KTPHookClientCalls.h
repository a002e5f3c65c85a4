#pragma once
// Which hook clients each thread is inside right now, so that the hook
// manager neither frees nor deletes a client under a call of its own into
// it, whatever thread makes the call.
//
// The manager brackets every call it makes into a client (OnHookMessage,
// OnHookAttached, OnHookDetached) with a CKTPHookClientCall on the calling
// thread. Entering writes the client into the thread's own record with a
// full fence. Whoever takes a client off a list and then looks
// (KTPHookWaitForClient, KTPHookDeleteClient) therefore either sees the
// call, or the caller, which checks the list after entering, sees the
// change and does not call. Calls nest and may end in any order. A call
// entered while holding the manager's lock needs no check: the remover
// takes that lock after it.
//
// KTPHookWaitForClient returns once no other thread is inside the client.
// The calling thread's own calls do not count (it cannot wait for itself),
// nor does a thread that is itself waiting for a client the calling thread
// is inside (the two would wait for each other). While it waits it lets in
// the messages sent to the calling thread, as SendMessage does, so a client
// that sends to the waiting thread does not hang it.
//
// KTPHookDeleteClient deletes a client at once, or, while any thread is
// inside it, when the last such call ends (on that thread).
//
// Any thread. A record is kept per thread that ever called a client and is
// handed to the next new thread when its thread ends.

#include <windows.h>

#include <atomic>

class CKTPHookManagerHookAble;

// One per thread that ever called a client: the clients it is inside, a
// slot per nested call. Records go into one list that only grows; a thread
// that ends gives its record back for the next new thread.
struct CKTPHookCallRecord {
  static constexpr int kSlots = 64;
  std::atomic<CKTPHookManagerHookAble*> slots[kSlots] = {};
  int nTop = 0;         // owner only: slots from here on are free
  LONG nUncounted = 0;  // owner only: its calls nested past the slots
  // While the thread waits for others to leave a client: that client.
  std::atomic<CKTPHookManagerHookAble*> pAwaited{nullptr};
  DWORD dwOwner = 0;
  std::atomic<LONG> bInUse{0};
  CKTPHookCallRecord* pNext = nullptr;
};

// Non-zero while some thread waits for a call to end, or some client waits
// to be deleted: a call that ends then has more to do.
extern std::atomic<LONG> g_nKTPHookCallWatchers;

class CKTPHookClientCall {
 public:
  CKTPHookClientCall() = default;
  ~CKTPHookClientCall() { Leave(); }
  CKTPHookClientCall(const CKTPHookClientCall&) = delete;
  CKTPHookClientCall& operator=(const CKTPHookClientCall&) = delete;

  // The calling thread is inside pClient from here until Leave (or the
  // destructor). One client at a time per object, on one thread. Inline:
  // every client a message asks is entered and left.
  void Enter(CKTPHookManagerHookAble* pClient) {
    if (m_pClient) Leave();
    if (!m_pRecord) m_pRecord = ThreadRecord();
    if (m_pRecord && m_pRecord->nTop < CKTPHookCallRecord::kSlots) {
      m_nSlot = m_pRecord->nTop++;
      m_pClient = pClient;
      // A full fence: the caller's check of the client list that follows
      // cannot be read before the call shows.
      m_pRecord->slots[m_nSlot].store(pClient, std::memory_order_seq_cst);
      return;
    }
    EnterUncounted(pClient);
  }
  void Leave() {
    if (!m_pClient) return;
    if (m_nSlot < 0) {
      LeaveUncounted();
      return;
    }
    m_pClient = nullptr;
    m_pRecord->slots[m_nSlot].store(nullptr, std::memory_order_release);
    while (m_pRecord->nTop > 0 && !m_pRecord->slots[m_pRecord->nTop - 1].load(std::memory_order_relaxed))
      --m_pRecord->nTop;
    m_nSlot = -1;
    if (g_nKTPHookCallWatchers.load(std::memory_order_relaxed) != 0) Ended();
  }
  CKTPHookManagerHookAble* GetClient() const { return m_pClient; }

 private:
  static CKTPHookCallRecord* ThreadRecord();
  void EnterUncounted(CKTPHookManagerHookAble* pClient);
  void LeaveUncounted();
  // Wakes a waiting thread, deletes what waited for this call to end.
  static void Ended();

  CKTPHookManagerHookAble* m_pClient = nullptr;
  CKTPHookCallRecord* m_pRecord = nullptr;  // the calling thread's
  int m_nSlot = -1;                         // in the record; -1: counted without one
};

void KTPHookWaitForClient(CKTPHookManagerHookAble* pClient);
void KTPHookDeleteClient(CKTPHookManagerHookAble* pClient);
// Deletes the clients whose last call ended while nobody looked (see the
// source); the manager calls it when it goes.
void KTPHookDeleteIdleClients();
