#pragma once
// The hook manager's sinks by window: open addressing in a table of a power
// of two slots (64 at first), at most half of them used, probed from a
// multiplicative hash of the handle. A message's look-up is a
// multiplication and a load or two, where a node-based map divides by its
// bucket count and follows a node.
//
// Value is a pointer; Find answers null for a window that is not there.
// Erasing closes the gap it leaves by moving later entries of the same
// probe run back, so no probe stops at a hole before its entry. The caller
// guards the table (the manager's lock): no locking here.

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

template <class Value>
class CKTPHookWindowTable {
 public:
  Value Find(HWND hWnd) const {
    if (m_slots.empty()) return nullptr;
    for (size_t i = HomeOf(hWnd);; i = (i + 1) & m_nMask) {
      const Slot& slot = m_slots[i];
      if (slot.hWnd == hWnd) return slot.value;
      if (!slot.hWnd) return nullptr;
    }
  }

  // hWnd (not null) is not in the table.
  void Insert(HWND hWnd, Value value) {
    if ((m_nCount + 1) * 2 > m_slots.size()) Grow();
    Place(hWnd, value);
    ++m_nCount;
  }

  void Erase(HWND hWnd) {
    if (m_slots.empty()) return;
    size_t i = HomeOf(hWnd);
    while (m_slots[i].hWnd != hWnd) {
      if (!m_slots[i].hWnd) return;
      i = (i + 1) & m_nMask;
    }
    // Backward shift: every entry after the hole that may move into it does,
    // so that no probe finds a gap before its entry.
    for (size_t j = (i + 1) & m_nMask; m_slots[j].hWnd; j = (j + 1) & m_nMask) {
      const size_t home = HomeOf(m_slots[j].hWnd);
      if (((j - home) & m_nMask) >= ((j - i) & m_nMask)) {
        m_slots[i] = m_slots[j];
        i = j;
      }
    }
    m_slots[i] = Slot{};
    --m_nCount;
  }

  template <class Fn>
  void ForEach(Fn fn) const {
    for (const Slot& slot : m_slots)
      if (slot.hWnd) fn(slot.hWnd, slot.value);
  }

  void Clear() {
    m_slots.assign(m_slots.size(), Slot{});
    m_nCount = 0;
  }

  size_t GetCount() const { return m_nCount; }
  size_t GetSlotCount() const { return m_slots.size(); }

  // The slot a window's probe starts at, for the table's present size.
  size_t HomeOf(HWND hWnd) const {
    return static_cast<size_t>((reinterpret_cast<uintptr_t>(hWnd) * 0x9E3779B97F4A7C15ull) >> m_nShift) & m_nMask;
  }

 private:
  struct Slot {
    HWND hWnd = nullptr;
    Value value = nullptr;
  };

  void Place(HWND hWnd, Value value) {
    size_t i = HomeOf(hWnd);
    while (m_slots[i].hWnd) i = (i + 1) & m_nMask;
    m_slots[i] = Slot{hWnd, value};
  }

  void Grow() {
    std::vector<Slot> old(m_slots.empty() ? 64 : m_slots.size() * 2);
    old.swap(m_slots);
    m_nMask = m_slots.size() - 1;
    m_nShift = 64;
    for (size_t n = m_slots.size(); n > 1; n >>= 1) --m_nShift;
    for (const Slot& slot : old)
      if (slot.hWnd) Place(slot.hWnd, slot.value);
  }

  std::vector<Slot> m_slots;
  size_t m_nCount = 0;
  size_t m_nMask = 0;
  unsigned m_nShift = 64;
};
