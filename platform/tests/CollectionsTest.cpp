// CArray, CList and CMap: contents after each operation, the grow-by rule,
// the hash and the walk order of maps, and the indices and positions refused.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace {

// Runs a call that must throw the layer's invalid-argument exception.
bool RefusesArgument(const std::function<void()>& call) {
  try {
    call();
  } catch (CException* e) {
    // The type test has to come before Delete, which disposes of the exception object. Some other
    // CException gives false instead of passing as a refusal, and an exception that is not a
    // CException pointer leaves this function uncaught.
    const bool invalidArg = e->IsKindOf(RUNTIME_CLASS(CInvalidArgException));
    e->Delete();
    return invalidArg;
  }
  return false;
}

using IntArray = CArray<int>;

// Copies the elements out by index so that a case can compare the whole array with one expected
// vector; a mismatch then prints both sequences.
std::vector<int> Contents(const IntArray& array) {
  std::vector<int> out;
  for (INT_PTR i = 0; i < array.GetSize(); ++i) out.push_back(array[i]);
  return out;
}

TEST(ArrayTest, EachOperationLeavesTheExpectedContents) {
  struct Case {
    const char* name;
    std::function<void(IntArray&)> act;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"SetSize grows with zeros", [](IntArray& a) { a.SetSize(7); }, {10, 11, 12, 13, 14, 0, 0}},
      {"SetSize shrinks", [](IntArray& a) { a.SetSize(2); }, {10, 11}},
      {"InsertAt inside, twice", [](IntArray& a) { a.InsertAt(1, 9, 2); }, {10, 9, 9, 11, 12, 13, 14}},
      {"InsertAt past the end grows", [](IntArray& a) { a.InsertAt(7, 9); }, {10, 11, 12, 13, 14, 0, 0, 9}},
      {"InsertAt an array",
       [](IntArray& a) {
         // The other array goes in as a block in front of index 2, so 12, 13 and 14 shift up by
         // two places.
         IntArray other;
         other.Add(7);
         other.Add(8);
         a.InsertAt(2, &other);
       },
       {10, 11, 7, 8, 12, 13, 14}},
      {"RemoveAt a run", [](IntArray& a) { a.RemoveAt(1, 3); }, {10, 14}},
      {"RemoveAt the last", [](IntArray& a) { a.RemoveAt(4); }, {10, 11, 12, 13}},
      {"SetAtGrow past the end", [](IntArray& a) { a.SetAtGrow(6, 8); }, {10, 11, 12, 13, 14, 0, 8}},
      {"SetAt and ElementAt", [](IntArray& a) { a.SetAt(0, 5), a.ElementAt(4) = 6; }, {5, 11, 12, 13, 6}},
      {"Append returns the first new index",
       [](IntArray& a) {
         IntArray other;
         other.Add(1);
         // Append returns the size before the call, which is the index where the appended elements
         // begin: five elements are there, so 5.
         EXPECT_EQ(a.Append(other), 5);
       },
       {10, 11, 12, 13, 14, 1}},
      {"Copy replaces",
       [](IntArray& a) {
         IntArray other;
         other.Add(3);
         a.Copy(other);
       },
       {3}},
      {"RemoveAll", [](IntArray& a) { a.RemoveAll(); }, {}},
  };
  for (const Case& c : cases) {
    IntArray array;
    // Each case starts from a fresh array holding 10 to 14. Add returns the index of the new
    // element, so 10 must give 0 and 14 must give 4.
    for (int v = 10; v < 15; ++v) EXPECT_EQ(array.Add(v), v - 10);
    c.act(array);
    EXPECT_EQ(Contents(array), c.expected) << c.name;
    EXPECT_EQ(array.GetCount(), static_cast<INT_PTR>(c.expected.size())) << c.name;
    EXPECT_EQ(array.IsEmpty(), c.expected.empty()) << c.name;
  }
}

TEST(ArrayTest, RefusesIndicesOutOfRange) {
  const std::pair<const char*, std::function<void(IntArray&)>> cases[] = {
      {"GetAt(-1)", [](IntArray& a) { a.GetAt(-1); }},
      {"GetAt(size)", [](IntArray& a) { a.GetAt(3); }},
      {"operator[](size)", [](IntArray& a) { a[3] = 1; }},
      {"SetAt(size)", [](IntArray& a) { a.SetAt(3, 1); }},
      {"RemoveAt past the end", [](IntArray& a) { a.RemoveAt(2, 2); }},
      {"RemoveAt(-1)", [](IntArray& a) { a.RemoveAt(-1); }},
      {"InsertAt(-1)", [](IntArray& a) { a.InsertAt(-1, 0); }},
      {"SetAtGrow(-1)", [](IntArray& a) { a.SetAtGrow(-1, 0); }},
      {"SetSize(-1)", [](IntArray& a) { a.SetSize(-1); }},
  };
  for (const auto& [name, act] : cases) {
    IntArray array;
    // Three elements make 0 to 2 the valid indices, so 3 is the first one refused. RemoveAt(2, 2)
    // starts at a valid index but would reach index 3.
    array.SetSize(3);
    EXPECT_TRUE(RefusesArgument([&] { act(array); })) << name;
    // A refused call must leave the size as it was, so the check has to come before any resizing.
    EXPECT_EQ(array.GetSize(), 3) << name;
  }
}

// The array reallocates (its data block moves) exactly when the grow-by rule
// runs out of room: half the size (at least 4), or the set increment.
TEST(ArrayTest, GrowsByTheIncrementRule) {
  // Each entry of movesAtSize is the size just after an Add that moved the block. For a grow-by of
  // 0 the room goes 4, 8, 12, 18, 27, 40, 60: at 12 elements half is 6, giving 18, so the next
  // move shows at size 19. With 10 the room rises by ten each time, so moves show at 1, 11, 21 and
  // so on.
  struct Case {
    INT_PTR growBy;
    std::vector<INT_PTR> movesAtSize;
  };
  const Case cases[] = {
      {0, {1, 5, 9, 13, 19, 28, 41}},
      {10, {1, 11, 21, 31, 41, 51}},
  };
  for (const Case& c : cases) {
    IntArray array;
    // SetSize(0, n) sets the increment while the array stays empty. The expected lists begin with
    // 1, so the first Add must already change the data pointer.
    array.SetSize(0, c.growBy);
    std::vector<INT_PTR> moves;
    const int* data = array.GetData();
    for (int i = 0; i < 60; ++i) {
      array.Add(i);
      // A move is seen only as a changed data pointer, so the pointer has to be compared after
      // each single Add and then remembered for the next round.
      if (array.GetData() != data) moves.push_back(array.GetSize());
      data = array.GetData();
    }
    EXPECT_EQ(moves, c.movesAtSize) << "grow by " << c.growBy;
  }
}

// Appending a million elements one by one moves the array a few dozen
// times, not a thousand: growth keeps pace with the size.
TEST(ArrayTest, AMillionAppendsMoveTheArrayLogarithmicallyOften) {
  IntArray array;
  int nMoves = 0;
  const int* data = array.GetData();
  for (int i = 0; i < 1000000; ++i) {
    array.Add(i);
    if (array.GetData() != data) ++nMoves;
    data = array.GetData();
  }
  EXPECT_EQ(array.GetSize(), 1000000);
  EXPECT_EQ(array[999999], 999999);
  // Following the rule from the test above, the room reaches 60 after 7 moves and then grows by
  // half each time, passing a million after about 24 more. That makes some 31 moves, and 40 leaves
  // a margin.
  EXPECT_LT(nMoves, 40);
}

// An element that notices being read after its destruction (the write in the
// destructor is volatile so that it survives optimisation).
struct Tracked {
  Tracked() = default;
  Tracked(int v) : value(v) {}
  // Both copy operations take the value through Read, so copying from a destroyed element is
  // counted wherever the array does it.
  Tracked(const Tracked& other) : value(other.Read()) {}
  Tracked& operator=(const Tracked& other) {
    value = other.Read();
    return *this;
  }
  ~Tracked() { alive = 0; }
  int Read() const {
    // Testing for anything other than 1, not just for 0, also catches most cases where the freed
    // memory has since been overwritten with other data.
    if (alive != 1) ++deadReads;
    return value;
  }
  int value = 0;
  volatile int alive = 1;
  // Static because the reads to be counted happen in copies made inside the array, which the test
  // cannot reach one by one.
  static inline int deadReads = 0;
};

// Passing one of the array's own elements while the array has to move must
// not read the element from the block just freed.
TEST(ArrayTest, TakesItsOwnElementWhileMoving) {
  struct Case {
    const char* name;
    std::function<void(CArray<Tracked>&)> act;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"Add", [](CArray<Tracked>& a) { a.Add(a[0]); }, {1, 2, 3, 1}},
      {"SetAtGrow", [](CArray<Tracked>& a) { a.SetAtGrow(4, a[1]); }, {1, 2, 3, 0, 2}},
      {"InsertAt", [](CArray<Tracked>& a) { a.InsertAt(1, a[2], 2); }, {1, 3, 3, 2, 3}},
  };
  for (const Case& c : cases) {
    CArray<Tracked> array;
    for (int v = 1; v <= 3; ++v) array.Add(Tracked(v));
    // Drops the spare room, so that the very next growth has to move the block. Without this,
    // three elements would sit in room for four, and Add would fit without a move and prove
    // nothing.
    array.FreeExtra();
    // The counter is shared by all Tracked objects, so it is cleared here to count only the reads
    // made by the operation under test.
    Tracked::deadReads = 0;
    c.act(array);
    EXPECT_EQ(Tracked::deadReads, 0) << c.name;
    std::vector<int> values;
    for (INT_PTR i = 0; i < array.GetSize(); ++i) values.push_back(array[i].value);
    EXPECT_EQ(values, c.expected) << c.name;
  }
}

TEST(ArrayTest, StringElementsSurviveMovesAndRemovals) {
  CStringArray array;
  for (int i = 0; i < 40; ++i) array.Add(CString(std::to_wstring(i).c_str()));
  // The insertion shifts every number up by one, so the string for i now sits at index i + 1 and
  // the size is 41.
  array.InsertAt(0, L"first");
  // Removes indices 10 to 29, which hold "9" to "28". "8" stays at index 9, "29" moves down to
  // index 10 and "39" to index 20, leaving 21 elements.
  array.RemoveAt(10, 20);
  // Writing at index 25 grows the size from 21 to 26, and the gap at 21 to 24 is filled with empty
  // strings.
  array.SetAtGrow(25, L"last");
  ASSERT_EQ(array.GetSize(), 26);
  EXPECT_EQ(array[0], L"first");
  EXPECT_EQ(array[9], L"8");
  EXPECT_EQ(array[10], L"29");
  EXPECT_EQ(array[20], L"39");
  EXPECT_TRUE(array[21].IsEmpty());
  EXPECT_EQ(array[25], L"last");
}

using IntList = CList<int>;

std::vector<int> Forward(const IntList& list) {
  std::vector<int> out;
  // GetNext returns the current element and advances pos, which becomes null after the tail and
  // ends the loop.
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) out.push_back(list.GetNext(pos));
  return out;
}

std::vector<int> Backward(const IntList& list) {
  std::vector<int> out;
  // Walks from the tail but inserts at the front, so the result reads head to tail and can be
  // compared with the same expected vector as Forward. A wrong backward link shows up only here.
  for (POSITION pos = list.GetTailPosition(); pos != nullptr;) out.insert(out.begin(), list.GetPrev(pos));
  return out;
}

TEST(ListTest, EachOperationKeepsBothDirectionsLinked) {
  struct Case {
    const char* name;
    std::function<void(IntList&)> act;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"AddHead", [](IntList& l) { l.AddHead(0); }, {0, 1, 2, 3}},
      {"AddTail", [](IntList& l) { l.AddTail(4); }, {1, 2, 3, 4}},
      {"InsertBefore a node", [](IntList& l) { l.InsertBefore(l.Find(2), 9); }, {1, 9, 2, 3}},
      {"InsertBefore the head", [](IntList& l) { l.InsertBefore(l.GetHeadPosition(), 9); }, {9, 1, 2, 3}},
      {"InsertAfter the tail", [](IntList& l) { l.InsertAfter(l.Find(3), 9); }, {1, 2, 3, 9}},
      {"InsertBefore NULL adds at the head", [](IntList& l) { l.InsertBefore(nullptr, 9); }, {9, 1, 2, 3}},
      {"InsertAfter NULL adds at the tail", [](IntList& l) { l.InsertAfter(nullptr, 9); }, {1, 2, 3, 9}},
      {"RemoveAt the middle", [](IntList& l) { l.RemoveAt(l.Find(2)); }, {1, 3}},
      {"RemoveAt the head", [](IntList& l) { l.RemoveAt(l.GetHeadPosition()); }, {2, 3}},
      {"RemoveAt the tail", [](IntList& l) { l.RemoveAt(l.GetTailPosition()); }, {1, 2}},
      {"RemoveHead", [](IntList& l) { EXPECT_EQ(l.RemoveHead(), 1); }, {2, 3}},
      {"RemoveTail", [](IntList& l) { EXPECT_EQ(l.RemoveTail(), 3); }, {1, 2}},
      {"SetAt by index", [](IntList& l) { l.SetAt(l.FindIndex(1), 7); }, {1, 7, 3}},
      {"GetAt is a reference", [](IntList& l) { l.GetAt(l.FindIndex(2)) = 5; }, {1, 2, 5}},
      {"remove every node one by one",
       [](IntList& l) {
         while (!l.IsEmpty()) l.RemoveAt(l.GetTailPosition());
       },
       {}},
      {"RemoveAll then AddTail",
       [](IntList& l) {
         l.RemoveAll();
         l.AddTail(6);
       },
       {6}},
  };
  for (const Case& c : cases) {
    IntList list;
    for (int v = 1; v <= 3; ++v) list.AddTail(v);
    c.act(list);
    EXPECT_EQ(Forward(list), c.expected) << c.name;
    EXPECT_EQ(Backward(list), c.expected) << c.name;
    EXPECT_EQ(list.GetCount(), static_cast<INT_PTR>(c.expected.size())) << c.name;
    // GetHead and GetTail throw on an empty list, so the cases that end empty skip them.
    if (!c.expected.empty()) {
      EXPECT_EQ(list.GetHead(), c.expected.front()) << c.name;
      EXPECT_EQ(list.GetTail(), c.expected.back()) << c.name;
    }
  }
}

TEST(ListTest, FindsFromAPositionAndByIndex) {
  CStringList list;
  for (LPCWSTR text : {L"a", L"b", L"a"}) list.AddTail(text);
  const POSITION first = list.Find(L"a");
  EXPECT_EQ(first, list.GetHeadPosition());
  // The search begins after the given position, not at it. Starting from the first "a" it finds
  // the one at index 2, and starting from that one it finds nothing.
  EXPECT_EQ(list.Find(L"a", first), list.FindIndex(2));
  EXPECT_EQ(list.Find(L"a", list.FindIndex(2)), nullptr);
  EXPECT_EQ(list.Find(L"A"), nullptr);
  // An index outside the list gives a null position here, unlike the array, which throws.
  EXPECT_EQ(list.FindIndex(3), nullptr);
  EXPECT_EQ(list.FindIndex(-1), nullptr);

  CPtrList pointers;
  int x = 0;
  pointers.AddTail(&x);
  EXPECT_EQ(pointers.Find(&x), pointers.GetHeadPosition());
}

TEST(ListTest, RefusesEmptyListsAndNullPositions) {
  const std::pair<const char*, std::function<void(IntList&)>> cases[] = {
      {"GetHead", [](IntList& l) { l.GetHead(); }},
      {"GetTail", [](IntList& l) { l.GetTail(); }},
      {"RemoveHead", [](IntList& l) { l.RemoveHead(); }},
      {"RemoveTail", [](IntList& l) { l.RemoveTail(); }},
      {"GetAt(NULL)", [](IntList& l) { l.GetAt(nullptr); }},
      {"SetAt(NULL)", [](IntList& l) { l.SetAt(nullptr, 1); }},
      {"RemoveAt(NULL)", [](IntList& l) { l.RemoveAt(nullptr); }},
      {"GetNext(NULL)",
       [](IntList& l) {
         POSITION pos = nullptr;
         l.GetNext(pos);
       }},
  };
  for (const auto& [name, act] : cases) {
    IntList list;
    // The list is empty in every case, so the first four calls fail for lack of elements and the
    // others for their null position.
    EXPECT_TRUE(RefusesArgument([&] { act(list); })) << name;
  }
}

using UIntMap = CMap<UINT, UINT, int, int>;

// Collects the entries into a set, so cases need not depend on walk order. A set would hide an
// entry visited twice, which is why the steps are counted and compared with GetCount.
std::set<std::pair<UINT, int>> Entries(const UIntMap& map) {
  std::set<std::pair<UINT, int>> out;
  INT_PTR walked = 0;
  for (POSITION pos = map.GetStartPosition(); pos != nullptr; ++walked) {
    UINT key;
    int value;
    map.GetNextAssoc(pos, key, value);
    out.insert({key, value});
  }
  EXPECT_EQ(walked, map.GetCount());
  return out;
}

TEST(MapTest, EachOperationLeavesTheExpectedEntries) {
  // Keys 0x10 and 0x120 share bucket 1 of 17 (hash = key >> 4); 0x20 is alone.
  struct Case {
    const char* name;
    std::function<void(UIntMap&)> act;
    std::set<std::pair<UINT, int>> expected;
  };
  const Case cases[] = {
      {"SetAt overwrites", [](UIntMap& m) { m.SetAt(0x10, 5); }, {{0x10, 5}, {0x120, 2}, {0x20, 3}}},
      {"operator[] makes a zero value",
       [](UIntMap& m) { EXPECT_EQ(m[7], 0); },
       {{0x10, 1}, {0x120, 2}, {0x20, 3}, {7, 0}}},
      {"RemoveKey the later key of a shared bucket",
       [](UIntMap& m) { EXPECT_TRUE(m.RemoveKey(0x120)); },
       {{0x10, 1}, {0x20, 3}}},
      {"RemoveKey the earlier key of a shared bucket",
       [](UIntMap& m) { EXPECT_TRUE(m.RemoveKey(0x10)); },
       {{0x120, 2}, {0x20, 3}}},
      {"RemoveKey of a missing key",
       [](UIntMap& m) { EXPECT_FALSE(m.RemoveKey(0x30)); },
       {{0x10, 1}, {0x120, 2}, {0x20, 3}}},
      {"InitHashTable rehashes what is stored",
       [](UIntMap& m) {
         // With 127 buckets, 0x120 hashes to 18 and no longer shares bucket 1 with 0x10. The
         // lookup below succeeds only if the stored entries were moved to their new buckets.
         m.InitHashTable(127);
         EXPECT_EQ(m.GetHashTableSize(), 127u);
         int value = 0;
         EXPECT_TRUE(m.Lookup(0x120, value));
         EXPECT_EQ(value, 2);
       },
       {{0x10, 1}, {0x120, 2}, {0x20, 3}}},
      {"RemoveAll then SetAt", [](UIntMap& m) { m.RemoveAll(), m.SetAt(1, 1); }, {{1, 1}}},
  };
  for (const Case& c : cases) {
    UIntMap map;
    EXPECT_EQ(map.GetHashTableSize(), 17u);
    map.SetAt(0x10, 1);
    // 0x120 >> 4 is 18, and 18 % 17 is 1, the bucket 0x10 already occupies. Adding it second gives
    // the two RemoveKey cases a newer and an older entry to unlink from one chain.
    map.SetAt(0x120, 2);
    map.SetAt(0x20, 3);
    c.act(map);
    EXPECT_EQ(Entries(map), c.expected) << c.name;
    for (const auto& [key, value] : c.expected) {
      // No case expects -1, so a Lookup that returns true without writing the value would be
      // noticed.
      int found = -1;
      EXPECT_TRUE(map.Lookup(key, found)) << c.name;
      EXPECT_EQ(found, value) << c.name;
    }
    int unused;
    EXPECT_FALSE(map.Lookup(0x999, unused)) << c.name;
  }
}

// The walk goes bucket by bucket and, inside a bucket, newest first.
TEST(MapTest, WalksBucketsInOrderNewestFirstWithinABucket) {
  UIntMap map;
  EXPECT_EQ(map.GetStartPosition(), nullptr);
  // The keys fall into buckets 2, 1, 0 and 1, in an order that matches neither the buckets nor the
  // expected walk. 0x120 is added after 0x10 and so must come before it.
  for (UINT key : {0x20u, 0x10u, 0x00u, 0x120u}) map[key] = 0;
  std::vector<UINT> order;
  for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
    UINT key;
    int value;
    map.GetNextAssoc(pos, key, value);
    order.push_back(key);
  }
  EXPECT_EQ(order, (std::vector<UINT>{0x00, 0x120, 0x10, 0x20}));
}

TEST(MapTest, HashesKeysAsThePlatformDoes) {
  // The text hash starts at 0 and, for each character, multiplies by 33 and adds the character
  // code: 'a' gives 97, then 'b' gives 97 * 33 + 98 = 3299.
  EXPECT_EQ(HashKey<LPCWSTR>(L"ab"), 97u * 33u + 98u);
  EXPECT_EQ(HashKey<LPCWSTR>(L""), 0u);
  EXPECT_EQ(HashKey<const CString&>(CString(L"ab")), HashKey<LPCWSTR>(L"ab"));
  // Integer and pointer keys drop their low four bits, so sixteen neighbouring values share one
  // hash.
  EXPECT_EQ(HashKey<UINT>(0x123), 0x12u);
  EXPECT_EQ(HashKey<void*>(reinterpret_cast<void*>(0x12340)), 0x1234u);
}

TEST(MapTest, StringKeysCompareByContentAndCase) {
  CMapStringToPtr byName;
  int a = 0, b = 0;
  byName.SetAt(L"Key", &a);
  byName.SetAt(L"key", &b);
  void* found = nullptr;
  EXPECT_TRUE(byName.Lookup(CString(L"Key"), found));
  EXPECT_EQ(found, &a);
  EXPECT_EQ(byName.GetCount(), 2);

  // A map of text pointers keeps the caller's pointer but matches by content.
  CMap<LPCWSTR, LPCWSTR, int, int> byPointer;
  // Two separate arrays guarantee different addresses for equal text. Two identical literals could
  // be merged into one, and the lookup would then succeed even if it compared pointers.
  wchar_t first[] = L"tag";
  wchar_t second[] = L"tag";
  byPointer[first] = 4;
  int value = 0;
  EXPECT_TRUE(byPointer.Lookup(second, value));
  EXPECT_EQ(value, 4);

  CMapStringToString texts;
  texts[L"a"] = L"1";
  texts.SetAt(L"a", L"2");
  CString text;
  EXPECT_TRUE(texts.Lookup(L"a", text));
  EXPECT_EQ(text, L"2");
}

// Each typed form stores and finds through its own argument types.
TEST(MapTest, TypedFormsStoreAndFind) {
  CObArray objects;
  CPtrArray pointers;
  CDWordArray dwords;
  CWordArray words;
  CByteArray bytes;
  CUIntArray uints;
  CObList objectList;
  // Each first Add returns index 0, so one sum covers all six array types.
  EXPECT_EQ(objects.Add(nullptr) + pointers.Add(nullptr) + dwords.Add(1) + words.Add(2) + bytes.Add(3) + uints.Add(4),
            0);
  const POSITION added = objectList.AddTail(nullptr);
  EXPECT_EQ(added, objectList.GetHeadPosition());

  int target = 0;
  CMapPtrToPtr ptrToPtr;
  CMapWordToPtr wordToPtr;
  CMapPtrToWord ptrToWord;
  CMapWordToOb wordToOb;
  CMapStringToOb stringToOb;
  ptrToPtr[&target] = &target;
  wordToPtr[7] = &target;
  ptrToWord[&target] = 7;
  wordToOb[7] = nullptr;
  stringToOb[L"x"] = nullptr;
  void* p = nullptr;
  WORD w = 0;
  // Starts non-null, so that the null found below must have been written by Lookup. A stored null
  // is a real entry and still counts as found.
  CObject* o = &objects;
  EXPECT_TRUE(ptrToPtr.Lookup(&target, p) && p == &target);
  EXPECT_TRUE(wordToPtr.Lookup(7, p) && p == &target);
  EXPECT_TRUE(ptrToWord.Lookup(&target, w) && w == 7);
  EXPECT_TRUE(wordToOb.Lookup(7, o) && o == nullptr);
  EXPECT_TRUE(stringToOb.RemoveKey(L"x"));
  EXPECT_TRUE(stringToOb.IsEmpty());
}

TEST(MapTest, RefusesAWalkWithoutAPosition) {
  UIntMap map;
  // The map has an entry, so the refusal comes from the null position and not from the map being
  // empty.
  map[1] = 1;
  EXPECT_TRUE(RefusesArgument([&] {
    POSITION pos = nullptr;
    UINT key;
    int value;
    map.GetNextAssoc(pos, key, value);
  }));
}

}  // namespace
