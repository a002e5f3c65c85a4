// The hook manager's table of windows with keys made to collide: runs of
// windows that share a home slot, one run wrapping past the table's end and
// others starting inside it, then windows erased from the front, the middle
// and the end of the runs. Every window left is still found, every erased
// one is gone, and a probe never stops at a hole before its window (the
// backward shift that closes each gap). Handles that the system hands out
// one after another never collide like this under the table's hash.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "toolkit/commandbars/input/KTPHookWindowTable.h"

namespace {

using Table = CKTPHookWindowTable<const int*>;

// Window-like handle values (even, as the system's are) whose home in a
// table of the given state is nHome, the first nCount found from nFrom on.
std::vector<HWND> KeysWithHome(const Table& table, size_t nHome, size_t nCount, uintptr_t& nFrom) {
  std::vector<HWND> keys;
  for (; keys.size() < nCount; nFrom += 2) {
    const HWND hWnd = reinterpret_cast<HWND>(nFrom);
    if (table.HomeOf(hWnd) == nHome) keys.push_back(hWnd);
  }
  return keys;
}

}  // namespace

TEST(HookWindowTable, ErasingFromCollidingRunsKeepsEveryOtherWindow) {
  // The table takes its first size on the first insert; keys are made for
  // that size, and few enough that it does not grow.
  Table sizing;
  const int nSizing = 0;
  sizing.Insert(reinterpret_cast<HWND>(uintptr_t{2}), &nSizing);
  const size_t nSlots = sizing.GetSlotCount();
  ASSERT_GE(nSlots, 16u);

  uintptr_t nFrom = 0x10000;
  // Four windows at home nSlots - 2 (the run wraps to slots 0 and 1), three
  // at home 0 and two at home 1 (they queue behind the wrapped run), two at
  // home 9 (a run of their own, apart).
  std::vector<HWND> keys;
  for (auto [nHome, nCount] : {std::pair<size_t, size_t>{nSlots - 2, 4}, {0, 3}, {1, 2}, {9, 2}}) {
    const std::vector<HWND> run = KeysWithHome(sizing, nHome, nCount, nFrom);
    keys.insert(keys.end(), run.begin(), run.end());
  }
  ASSERT_LT(keys.size() * 2, nSlots) << "the keys must fit without the table growing";

  struct Case {
    const char* name;
    std::vector<size_t> erased;  // indexes into keys, in this order
  };
  const Case cases[] = {
      {"the first of the wrapping run", {0}},
      {"the last of the wrapping run, past the end", {3}},
      {"one that wrapped, then one queued behind", {2, 5}},
      {"the whole wrapping run front to back", {0, 1, 2, 3}},
      {"the whole wrapping run back to front", {3, 2, 1, 0}},
      {"the queued ones, then the run before them", {4, 6, 7, 0, 1}},
      {"one of the run apart", {9}},
      {"every other one", {0, 2, 4, 6, 8, 10}},
      {"all of them", {10, 1, 8, 3, 6, 5, 4, 7, 2, 9, 0}},
  };
  std::vector<int> values(keys.size());
  for (const Case& c : cases) {
    Table table;
    for (size_t i = 0; i < keys.size(); ++i) {
      values[i] = static_cast<int>(i);
      table.Insert(keys[i], &values[i]);
    }
    ASSERT_EQ(table.GetSlotCount(), nSlots) << c.name;
    for (size_t i : c.erased) table.Erase(keys[i]);
    table.Erase(reinterpret_cast<HWND>(nFrom + 2));  // never there: nothing happens
    for (size_t i = 0; i < keys.size(); ++i) {
      const bool bErased = std::find(c.erased.begin(), c.erased.end(), i) != c.erased.end();
      EXPECT_EQ(table.Find(keys[i]), bErased ? nullptr : &values[i]) << c.name << ": key " << i;
    }
    EXPECT_EQ(table.GetCount(), keys.size() - c.erased.size()) << c.name;
    size_t nVisited = 0;
    table.ForEach([&](HWND, const int*) { ++nVisited; });
    EXPECT_EQ(nVisited, table.GetCount()) << c.name;

    // What was erased can come back, and is found where the rest still is.
    for (size_t i : c.erased) table.Insert(keys[i], &values[i]);
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(table.Find(keys[i]), &values[i]) << c.name << ": key " << i;
  }
}
