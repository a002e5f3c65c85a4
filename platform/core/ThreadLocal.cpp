#include "platform/core/ThreadLocal.h"

#include <utility>
#include <unordered_set>
#include <vector>

#include "platform/core/Exception.h"

void* CNoTrackObject::operator new(std::size_t nSize) {
  void* p = ::HeapAlloc(::GetProcessHeap(), HEAP_ZERO_MEMORY, nSize == 0 ? 1 : nSize);
  if (p == nullptr) AfxThrowMemoryException();
  return p;
}

void CNoTrackObject::operator delete(void* p) {
  if (p != nullptr) ::HeapFree(::GetProcessHeap(), 0, p);
}

namespace {

// Scoped holds of a slim reader/writer lock.
class ExclusiveHold {
 public:
  explicit ExclusiveHold(SRWLOCK& lock) : lock_(lock) { AcquireSRWLockExclusive(&lock_); }
  ~ExclusiveHold() { ReleaseSRWLockExclusive(&lock_); }
  ExclusiveHold(const ExclusiveHold&) = delete;
  ExclusiveHold& operator=(const ExclusiveHold&) = delete;

 private:
  SRWLOCK& lock_;
};

class SharedHold {
 public:
  explicit SharedHold(SRWLOCK& lock) : lock_(lock) { AcquireSRWLockShared(&lock_); }
  ~SharedHold() { ReleaseSRWLockShared(&lock_); }
  SharedHold(const SharedHold&) = delete;
  SharedHold& operator=(const SharedHold&) = delete;

 private:
  SRWLOCK& lock_;
};

// Every thread's objects, by slot. A thread's table is reached through a
// fiber-local slot whose callback runs at the thread's end (whoever started
// the thread), and is also listed process-wide so that a holder being
// destroyed can take its objects from every thread. Entries are read and
// written under the registry's lock because a holder's destruction on one
// thread clears entries in the tables of others.
class SlotRegistry {
 public:
  static SlotRegistry& instance() {
    // Never destroyed: threads may end, and holders may be destroyed, after
    // every static object of the program is gone.
    static SlotRegistry* registry = new SlotRegistry;
    return *registry;
  }

  int allocate() {
    ExclusiveHold hold(lock_);
    if (free_.empty()) return ++highest_;
    const int slot = free_.back();
    free_.pop_back();
    return slot;
  }

  // Takes the slot's object out of every thread's table, destroys them and
  // makes the slot free for reuse.
  void release(int slot) {
    std::vector<CNoTrackObject*> doomed;
    {
      ExclusiveHold hold(lock_);
      for (Table* table : tables_) {
        if (static_cast<size_t>(slot) < table->size()) {
          if (CNoTrackObject* object = std::exchange((*table)[slot], nullptr)) doomed.push_back(object);
        }
      }
      free_.push_back(slot);
    }
    for (CNoTrackObject* object : doomed) delete object;
  }

  CNoTrackObject* get(int slot) {
    Table* table = currentTable(false);
    if (table == nullptr) return nullptr;
    SharedHold hold(lock_);
    return static_cast<size_t>(slot) < table->size() ? (*table)[slot] : nullptr;
  }

  void set(int slot, CNoTrackObject* object) {
    Table* table = currentTable(true);
    ExclusiveHold hold(lock_);
    if (static_cast<size_t>(slot) >= table->size()) table->resize(static_cast<size_t>(slot) + 1, nullptr);
    (*table)[slot] = object;
  }

 private:
  using Table = std::vector<CNoTrackObject*>;

  SlotRegistry() : fls_(::FlsAlloc(&threadEnded)) {}

  Table* currentTable(bool create) {
    if (fls_ == FLS_OUT_OF_INDEXES) AfxThrowResourceException();
    auto* table = static_cast<Table*>(::FlsGetValue(fls_));
    if (table != nullptr || !create) return table;
    table = new Table;
    try {
      ExclusiveHold hold(lock_);
      tables_.insert(table);
    } catch (...) {
      delete table;
      throw;
    }
    if (!::FlsSetValue(fls_, table)) {
      forget(table);
      AfxThrowResourceException();
    }
    return table;
  }

  void forget(Table* table) {
    {
      ExclusiveHold hold(lock_);
      tables_.erase(table);
    }
    delete table;
  }

  // Runs on the ending thread. An object's destructor may itself ask a holder
  // for this thread's object, so the table is emptied until it stays empty
  // (a few rounds at most); no exception may leave this callback.
  static void WINAPI threadEnded(void* value) {
    auto* table = static_cast<Table*>(value);
    SlotRegistry& registry = instance();
    for (int round = 0; round < 4; ++round) {
      std::vector<CNoTrackObject*> doomed;
      try {
        ExclusiveHold hold(registry.lock_);
        for (auto it = table->rbegin(); it != table->rend(); ++it) {
          if (*it != nullptr) doomed.push_back(std::exchange(*it, nullptr));
        }
      } catch (...) {
        // Out of memory for the list: what was taken is freed below and the
        // rest is left behind, rather than let an exception into the system.
      }
      if (doomed.empty()) break;
      for (CNoTrackObject* object : doomed) {
        try {
          delete object;
        } catch (...) {
        }
      }
    }
    if (::FlsGetValue(registry.fls_) == table) ::FlsSetValue(registry.fls_, nullptr);
    registry.forget(table);
  }

  const DWORD fls_;
  SRWLOCK lock_ = SRWLOCK_INIT;
  std::unordered_set<Table*> tables_;
  std::vector<int> free_;
  int highest_ = 0;
};

}  // namespace

CThreadLocalObject::~CThreadLocalObject() {
  const int slot = m_nSlot.load();
  if (slot != 0) SlotRegistry::instance().release(slot);
}

int CThreadLocalObject::Slot() {
  int slot = m_nSlot.load(std::memory_order_acquire);
  if (slot != 0) return slot;
  const int mine = SlotRegistry::instance().allocate();
  if (m_nSlot.compare_exchange_strong(slot, mine, std::memory_order_acq_rel)) return mine;
  SlotRegistry::instance().release(mine);  // another thread was first
  return slot;
}

CNoTrackObject* CThreadLocalObject::GetData(CNoTrackObject* (*pfnCreateObject)()) {
  const int slot = Slot();
  SlotRegistry& registry = SlotRegistry::instance();
  if (CNoTrackObject* object = registry.get(slot)) return object;
  CNoTrackObject* object = pfnCreateObject();
  try {
    registry.set(slot, object);
  } catch (...) {
    delete object;
    throw;
  }
  return object;
}

CNoTrackObject* CThreadLocalObject::GetDataNA() {
  const int slot = m_nSlot.load(std::memory_order_acquire);
  return slot == 0 ? nullptr : SlotRegistry::instance().get(slot);
}

CProcessLocalObject::~CProcessLocalObject() { delete m_pObject.exchange(nullptr); }

CNoTrackObject* CProcessLocalObject::GetData(CNoTrackObject* (*pfnCreateObject)()) {
  if (CNoTrackObject* object = m_pObject.load(std::memory_order_acquire)) return object;
  ExclusiveHold hold(m_lock);
  CNoTrackObject* object = m_pObject.load(std::memory_order_relaxed);
  if (object == nullptr) {
    object = pfnCreateObject();
    m_pObject.store(object, std::memory_order_release);
  }
  return object;
}
