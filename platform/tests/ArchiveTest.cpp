// CArchive: the byte layout of primitives, counts, strings and objects, and
// loading of damaged archives, which must end in an archive exception and
// never in a crash, a hang or an allocation out of proportion to the data.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/testkit/AllocationProbe.h"
#include "platform/tests/ArchiveBytes.h"
#include "tests/testkit/testkit.h"

namespace {

using archive_bytes::Bytes;

// Every test object, so that a test can free what a failed load left behind
// whatever the links between the objects are (a damaged archive can make any
// object refer to any other, itself included).
std::set<CObject*>& liveObjects() {
  // Created on first use, so it exists whenever a test object registers itself.
  static std::set<CObject*> live;
  return live;
}
// Each destructor removes its object from the set, so begin() is fetched anew every round; a kept
// iterator would be invalid. Objects on the stack must have been taken out of the set beforehand.
void deleteLiveObjects() {
  while (!liveObjects().empty()) delete *liveObjects().begin();
}
// Counts constructions of CArchWolf. Tests expect 0 after a refused load, which shows the class
// was rejected before an object was made.
int g_wolvesMade = 0;

}  // namespace

// The test classes live outside the anonymous namespace: each brings an
// extraction operator that a test may not use.
class CArchItem : public CObject {
  DECLARE_SERIAL(CArchItem)
 public:
  CArchItem() { liveObjects().insert(this); }
  // Erasing a pointer that is no longer in the set does nothing, so tests may clear the set while
  // their originals are still on the stack.
  ~CArchItem() override { liveObjects().erase(this); }
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar << m_value;
    } else {
      ar >> m_value;
    }
  }
  LONG m_value = 0;
};
IMPLEMENT_SERIAL(CArchItem, CObject, 1)

class CArchLeaf : public CArchItem {
  DECLARE_SERIAL(CArchLeaf)
 public:
  void Serialize(CArchive& ar) override {
    // The base part comes first in both directions. Loading must follow the storing order exactly:
    // value, text, weight.
    CArchItem::Serialize(ar);
    if (ar.IsStoring()) {
      ar << m_text << m_weight;
    } else {
      ar >> m_text >> m_weight;
    }
  }
  CString m_text;
  double m_weight = 0;
};
// Without VERSIONABLE_SCHEMA a record with another schema number is refused;
// BadRecordsAreRefusedBeforeAnyObjectIsMade tries 3.
IMPLEMENT_SERIAL(CArchLeaf, CArchItem, 1)

// Schema 1 had no name; schema 2 added it.
class CArchNode : public CArchItem {
  DECLARE_SERIAL(CArchNode)
 public:
  void Serialize(CArchive& ar) override {
    // Taken first and kept, since the archive tells the schema once per object. The second
    // question only records what comes after that, which the tests expect to be -1 as a UINT.
    m_schema = ar.IsStoring() ? 2 : ar.GetObjectSchema();
    if (ar.IsLoading()) m_schemaAgain = ar.GetObjectSchema();
    CArchItem::Serialize(ar);
    if (ar.IsStoring()) {
      ar << m_name;
      ar.WriteCount(m_children.size());
      // A child not yet stored is written in full, through its own Serialize; one already stored,
      // or the node itself, becomes an index.
      for (CArchItem* child : m_children) ar << child;
      return;
    }
    // A schema 1 record goes straight from the value to the count. Reading a name there would take
    // the count's bytes for text.
    if (m_schema >= 2) ar >> m_name;
    const DWORD_PTR count = ar.ReadCount();
    m_children.reserve(count);  // ReadCount promises the archive holds that many bytes
    for (DWORD_PTR i = 0; i < count; ++i) {
      CArchItem* child = nullptr;
      // child can be null, an object loaded earlier, or one still being loaded, such as this node
      // in a cycle.
      ar >> child;
      m_children.push_back(child);
    }
  }
  CString m_name;
  std::vector<CArchItem*> m_children;  // not owned: see liveObjects
  UINT m_schema = 0;
  UINT m_schemaAgain = 0;
};
// VERSIONABLE_SCHEMA lets records with an older number reach Serialize, which then has to handle
// the difference itself.
IMPLEMENT_SERIAL(CArchNode, CArchItem, VERSIONABLE_SCHEMA | 2)

// Serialisable, registered, and no CArchItem; its name is as long as CArchLeaf's.
class CArchWolf : public CObject {
  DECLARE_SERIAL(CArchWolf)
 public:
  CArchWolf() {
    ++g_wolvesMade;
    liveObjects().insert(this);
  }
  ~CArchWolf() override { liveObjects().erase(this); }
};
IMPLEMENT_SERIAL(CArchWolf, CObject, 1)

// Creatable and registered by hand, but not serialisable.
class CArchDyna : public CArchItem {
  DECLARE_DYNCREATE(CArchDyna)
};
// DYNCREATE in place of SERIAL: the class can be made at run time but has no schema, so an archive
// that names it must be refused even though it is a CArchItem.
IMPLEMENT_DYNCREATE(CArchDyna, CArchItem)
const AFX_CLASSINIT registerDyna(RUNTIME_CLASS(CArchDyna));

namespace {

using archive_bytes::archiveCause;
using archive_bytes::load;
using archive_bytes::store;

template <class T>
void append(Bytes& bytes, T value) {
  // Copies the value as it lies in memory, low byte first. Callers name T explicitly, because a
  // plain literal is an int and would add four bytes where a WORD was meant.
  const BYTE* p = reinterpret_cast<const BYTE*>(&value);
  bytes.insert(bytes.end(), p, p + sizeof(T));
}
// The terminator is left out, as class names and strings in the archive carry a length instead.
void append(Bytes& bytes, const char* text) { bytes.insert(bytes.end(), text, text + std::strlen(text)); }

// A new-class record as the archive writes it.
Bytes classRecord(const char* name, WORD schema) {
  // For CArchLeaf with schema 1 this gives FF FF, 01 00, 09 00 and the nine letters, 15 bytes in
  // all.
  Bytes bytes;
  append<WORD>(bytes, 0xFFFF);
  append<WORD>(bytes, schema);
  append<WORD>(bytes, static_cast<WORD>(std::strlen(name)));
  append(bytes, name);
  return bytes;
}

TEST(ArchiveTest, PrimitivesRoundTripLittleEndianAtTheirSizes) {
  const BYTE by = 0xAB;
  const WORD w = 0xBEEF;
  const LONG l = -123456789;
  const DWORD dw = 0xDEADBEEF;
  const float f = 1.5f;
  const double d = -2.25e300;
  const int i = INT_MIN;
  const short s = -2;
  const char ch = '\x80';
  const wchar_t wc = L'\u0416';
  const unsigned u = UINT_MAX;
  const LONGLONG ll = LLONG_MIN;
  const ULONGLONG ull = ULLONG_MAX - 1;
  const Bytes bytes = store([&](CArchive& ar) {
    ar << by << w << l << dw << f << d << i << s << ch << wc << u << true << false << ll << ull;
  });
  // The sum is 54: each value takes just its own size, with no type tags and no padding between
  // them.
  EXPECT_EQ(bytes.size(), 1u + 2 + 4 + 4 + 4 + 8 + 4 + 2 + 1 + 2 + 4 + 1 + 1 + 8 + 8);
  // The WORD follows the single BYTE, so it starts at offset 1, with its low byte first.
  EXPECT_EQ(bytes[1], 0xEF);
  EXPECT_EQ(bytes[2], 0xBE);

  load(bytes, [&](CArchive& ar) {
    BYTE by2 = 0;
    WORD w2 = 0;
    LONG l2 = 0;
    DWORD dw2 = 0;
    float f2 = 0;
    double d2 = 0;
    int i2 = 0;
    short s2 = 0;
    char ch2 = 0;
    wchar_t wc2 = 0;
    unsigned u2 = 0;
    bool t = false;
    // Starts as the opposite of the stored value, as t does, so a read that changed nothing would
    // be noticed.
    bool n = true;
    LONGLONG ll2 = 0;
    ULONGLONG ull2 = 0;
    ar >> by2 >> w2 >> l2 >> dw2 >> f2 >> d2 >> i2 >> s2 >> ch2 >> wc2 >> u2 >> t >> n >> ll2 >> ull2;
    EXPECT_EQ(by2, by);
    EXPECT_EQ(w2, w);
    EXPECT_EQ(l2, l);
    EXPECT_EQ(dw2, dw);
    EXPECT_EQ(f2, f);
    EXPECT_EQ(d2, d);
    EXPECT_EQ(i2, i);
    EXPECT_EQ(s2, s);
    EXPECT_EQ(ch2, ch);
    EXPECT_EQ(wc2, wc);
    EXPECT_EQ(u2, u);
    EXPECT_TRUE(t);
    EXPECT_FALSE(n);
    EXPECT_EQ(ll2, ll);
    EXPECT_EQ(ull2, ull);
    char past = 0;
    EXPECT_EQ(ar.Read(&past, 1), 0u);  // Read reports the end; >> throws
    EXPECT_EQ(archiveCause([&] { ar >> past; }), CArchiveException::endOfFile);
  });
}

TEST(ArchiveTest, WrongDirectionIsRefused) {
  load(Bytes{1, 2, 3, 4}, [](CArchive& ar) {
    EXPECT_EQ(archiveCause([&] { ar << 1; }), CArchiveException::readOnly);
    EXPECT_EQ(archiveCause([&] { ar.WriteObject(nullptr); }), CArchiveException::readOnly);
  });
  // The refusals leave the archive usable: store still closes it afterwards, and an exception from
  // there would fail the test.
  store([](CArchive& ar) {
    int value = 0;
    EXPECT_EQ(archiveCause([&] { ar >> value; }), CArchiveException::writeOnly);
    EXPECT_EQ(archiveCause([&] { ar.ReadCount(); }), CArchiveException::writeOnly);
  });
}

TEST(ArchiveTest, StringsCrossEveryLengthPrefixBoundary) {
  // The lengths lie on both sides of each change of prefix: 0xFE is the last to fit a byte, 0xFF
  // the first to need a word, 0xFFFE the first to need a double word.
  for (const ULONGLONG length : {0ull, 1ull, 0xFEull, 0xFFull, 0xFFFEull, 0xFFFFull, 0x10000ull}) {
    SCOPED_TRACE(length);
    std::wstring text(static_cast<size_t>(length), L'\0');
    std::string narrow(static_cast<size_t>(length), '\0');
    for (size_t k = 0; k < text.size(); ++k) {
      // Both bytes of a unit carry information and neighbours differ, so lost, swapped or shifted
      // bytes change the text.
      text[k] = static_cast<wchar_t>(0x400 + k % 0x80);
      narrow[k] = static_cast<char>('a' + k % 26);
    }
    // Wide: 0xFF 0xFFFE, then the length.
    const Bytes wide = store([&](CArchive& ar) { ar << CString(text); });
    // The marker takes 3 bytes. The length takes 1, or 3 (0xFF and a word), or 7 (0xFF, 0xFFFF and
    // a double word). For 0xFE characters the total is 4 + 508 = 512 bytes.
    const size_t prefix = 3 + (length < 0xFF ? 1 : length < 0xFFFE ? 3 : 7);
    ASSERT_EQ(wide.size(), prefix + 2 * length);
    EXPECT_EQ(Bytes(wide.begin(), wide.begin() + 3), (Bytes{0xFF, 0xFE, 0xFF}));
    load(wide, [&](CArchive& ar) {
      CString back;
      ar >> back;
      EXPECT_TRUE(back.str() == text);
      EXPECT_TRUE(ar.IsBufferEmpty());
    });
    // Narrow, as older writers stored it: no marker, one byte a character.
    Bytes bytes;
    if (length < 0xFF) {
      append<BYTE>(bytes, static_cast<BYTE>(length));
    } else if (length < 0xFFFE) {
      append<BYTE>(bytes, 0xFF);
      append<WORD>(bytes, static_cast<WORD>(length));
    } else {
      append<BYTE>(bytes, 0xFF);
      append<WORD>(bytes, 0xFFFF);
      append<DWORD>(bytes, static_cast<DWORD>(length));
    }
    // narrow holds letters only, so the copy up to the first NUL is the full text.
    append(bytes, narrow.c_str());
    load(bytes, [&](CArchive& ar) {
      CString back;
      ar >> back;
      EXPECT_EQ(back, CString(narrow.c_str()));
    });
  }
}

TEST(ArchiveTest, CountsUseTheEscapedFormAndAreBoundedByTheData) {
  struct Case {
    ULONGLONG count;
    Bytes encoded;
  };
  // A count equal to an escape value has to move to the next wider form, or it would be read as
  // the escape: 0xFFFF is written as the word 0xFFFF and then as a double word. The last case
  // needs a 64-bit DWORD_PTR.
  const Case cases[] = {
      {0, {0, 0}},
      {0xFFFE, {0xFE, 0xFF}},
      {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0}},
      {0xFFFFFFFE, {0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF}},
      {0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}},
      {0x100000000, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    const Bytes bytes = store([&](CArchive& ar) { ar.WriteCount(static_cast<DWORD_PTR>(c.count)); });
    EXPECT_EQ(bytes, c.encoded);
    // Larger counts would need gigabytes of padding, so those are checked only for their encoding
    // and their refusal.
    if (c.count <= 0xFFFF) {
      // With the counted bytes present the count reads back.
      Bytes padded = bytes;
      padded.resize(padded.size() + static_cast<size_t>(c.count));
      load(padded, [&](CArchive& ar) { EXPECT_EQ(ar.ReadCount(), c.count); });
    }
    // Without them it is refused before a caller can size anything by it.
    if (c.count > 0) {
      load(bytes,
           [&](CArchive& ar) { EXPECT_EQ(archiveCause([&] { ar.ReadCount(); }), CArchiveException::endOfFile); });
    }
  }
}

TEST(ArchiveTest, ObjectsAndClassesAreWrittenOnceAndReferencedAfter) {
  CArchLeaf first;
  CArchLeaf second;
  first.m_value = 5;
  second.m_value = 6;
  // The cast is needed to select the operator for objects, as a bare nullptr has no object type.
  const Bytes bytes = store([&](CArchive& ar) { ar << &first << &second << &first << static_cast<CObject*>(nullptr); });
  auto body = [](LONG value) {
    Bytes b;
    // A body is 16 bytes: 4 for the value, 4 for the empty text with its marker, 8 for the weight.
    append<LONG>(b, value);
    b.insert(b.end(), {0xFF, 0xFE, 0xFF, 0x00});  // empty text
    append<double>(b, 0.0);
    return b;
  };
  Bytes expected = classRecord("CArchLeaf", 1);  // map index 1: the class
  const Bytes firstBody = body(5);               // index 2: the object
  expected.insert(expected.end(), firstBody.begin(), firstBody.end());
  // The high bit marks a class reference and the rest is the map index, here 1. Only the class is
  // repeated; the second leaf's body still follows in full.
  append<WORD>(expected, 0x8001);  // the class again, by index
  const Bytes secondBody = body(6);
  expected.insert(expected.end(), secondBody.begin(), secondBody.end());
  append<WORD>(expected, 0x0002);  // the first object again
  append<WORD>(expected, 0x0000);  // null
  EXPECT_EQ(bytes, expected);
}

TEST(ArchiveTest, SharedAndCyclicReferencesComeBackAsOneObject) {
  {
    CArchNode root;
    CArchLeaf leaf;
    CArchNode inner;
    root.m_value = 7;
    root.m_name = L"root";
    leaf.m_text = L"shared";
    leaf.m_weight = 0.25;
    inner.m_children = {&leaf};
    // The leaf is reached three times, twice from here and once through inner, and root contains
    // itself.
    root.m_children = {&leaf, &inner, &leaf, nullptr, &root};
    const Bytes bytes = store([&](CArchive& ar) { ar << &root; });
    // Without this the count of 3 below would include the originals, and deleteLiveObjects would
    // delete objects it must not.
    liveObjects().clear();  // the originals live on the stack

    load(bytes, [](CArchive& ar) {
      CArchNode* back = nullptr;
      ar >> back;
      ASSERT_NE(back, nullptr);
      // Root, leaf and inner: each repeated reference must resolve to the object already made.
      EXPECT_EQ(liveObjects().size(), 3u);
      EXPECT_EQ(back->m_value, 7);
      EXPECT_EQ(back->m_name, L"root");
      ASSERT_EQ(back->m_children.size(), 5u);
      auto* leafBack = DYNAMIC_DOWNCAST(CArchLeaf, back->m_children[0]);
      ASSERT_NE(leafBack, nullptr);
      EXPECT_EQ(leafBack->m_text, L"shared");
      EXPECT_EQ(leafBack->m_weight, 0.25);
      EXPECT_EQ(back->m_children[2], leafBack);
      auto* innerBack = DYNAMIC_DOWNCAST(CArchNode, back->m_children[1]);
      ASSERT_NE(innerBack, nullptr);
      EXPECT_EQ(innerBack->m_children, std::vector<CArchItem*>{leafBack});
      EXPECT_EQ(back->m_children[3], nullptr);
      // This works only if an object enters the map before its own Serialize runs.
      EXPECT_EQ(back->m_children[4], back);
    });
  }
  // A failed ASSERT in the lambda leaves only the lambda, so the loaded objects are still freed
  // here.
  deleteLiveObjects();
}

TEST(ArchiveTest, IndicesPastTheShortFormUseTheEscape) {
  // A short tag has 15 bits for an index, and 0x7FFF is taken as the escape. With 0x7FFF items the
  // last one gets 0x8000, which no longer fits.
  constexpr int kItems = 0x7FFF;  // objects 2 .. 0x8000 after the class at 1
  std::vector<CArchItem> items(kItems);
  CArchLeaf leafA;
  CArchLeaf leafB;
  const Bytes bytes = store([&](CArchive& ar) {
    for (CArchItem& item : items) ar << &item;
    ar << &leafA << &leafB << &items.back() << &items.front();
  });
  liveObjects().clear();
  // leafA's class is new at 0x8001, leafA is 0x8002; leafB names the class by
  // the escaped tag; the last item (0x8000) needs the escape, the first does not.
  Bytes tail;
  append<WORD>(tail, 0x7FFF);
  // In the long form the top bit of the double word marks a class, so this is class index 0x8001.
  append<DWORD>(tail, 0x80008001);
  // Searched for, because leafB's body and two more references follow it.
  const auto classRef = std::search(bytes.begin(), bytes.end(), tail.begin(), tail.end());
  EXPECT_NE(classRef, bytes.end());
  Bytes ending;
  append<WORD>(ending, 0x7FFF);
  append<DWORD>(ending, 0x8000);
  append<WORD>(ending, 0x0002);
  ASSERT_GE(bytes.size(), ending.size());
  EXPECT_TRUE(std::equal(ending.begin(), ending.end(), bytes.end() - ending.size()));

  load(bytes, [&](CArchive& ar) {
    std::vector<CObject*> back;
    // The extra four are leafA, leafB and the two references back, so back[kItems + 2] must be the
    // last item and back[kItems + 3] the first.
    for (int k = 0; k < kItems + 4; ++k) back.push_back(ar.ReadObject(RUNTIME_CLASS(CArchItem)));
    EXPECT_EQ(back[kItems + 2], back[kItems - 1]);
    EXPECT_EQ(back[kItems + 3], back[0]);
    EXPECT_TRUE(back[kItems + 1]->IsKindOf(RUNTIME_CLASS(CArchLeaf)));
  });
  deleteLiveObjects();
}

// Room made in the map beforehand changes no byte: whether it is less than,
// as much as or more than the objects written, and made before or after the
// first of them, each later reference still names the object's index.
TEST(ArchiveTest, StoreParamsLeaveTheBytesAsTheyWere) {
  constexpr int kItems = 300;
  std::vector<CArchItem> items(kItems);
  CArchLeaf leaf;
  // Objects, a second class, then references back to some of them.
  auto write = [&](CArchive& ar, int nRoom, int nAfter) {
    for (int i = 0; i < kItems; ++i) {
      // A negative nRoom means that SetStoreParams is not called at all, which gives the plain
      // bytes to compare with.
      if (nRoom >= 0 && i == nAfter) ar.SetStoreParams(static_cast<UINT>(nRoom));
      ar << &items[i];
    }
    ar << &leaf << &items[0] << &items[kItems / 2] << &leaf << &items[kItems - 1];
  };
  const Bytes plain = store([&](CArchive& ar) { write(ar, -1, 0); });
  // 10 is far too little for 301 objects and 4 * kItems more than enough; {kItems, 200} makes room
  // while the map is in use. The request for a billion must neither throw nor change the output.
  const struct {
    int nRoom;
    int nAfter;  // objects written before the room is made
  } cases[] = {{0, 0}, {10, 0}, {kItems + 2, 0}, {4 * kItems, 0}, {kItems, 200}, {1000000000, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(store([&](CArchive& ar) { write(ar, c.nRoom, c.nAfter); }), plain) << c.nRoom << " after " << c.nAfter;
  }
  liveObjects().clear();  // the originals live on the stack

  load(plain, [&](CArchive& ar) {
    std::vector<CObject*> back;
    // After the 300 items come the leaf and four references: items 0 and 150, the leaf again, and
    // item 299.
    for (int k = 0; k < kItems + 5; ++k) back.push_back(ar.ReadObject(RUNTIME_CLASS(CArchItem)));
    EXPECT_TRUE(back[kItems]->IsKindOf(RUNTIME_CLASS(CArchLeaf)));
    EXPECT_EQ(back[kItems + 1], back[0]);
    EXPECT_EQ(back[kItems + 2], back[kItems / 2]);
    EXPECT_EQ(back[kItems + 3], back[kItems]);
    EXPECT_EQ(back[kItems + 4], back[kItems - 1]);
  });
  deleteLiveObjects();

  // Only a storing archive has a map to make room in.
  load(plain, [](CArchive& ar) {
    EXPECT_EQ(archiveCause([&] { ar.SetStoreParams(10); }), CArchiveException::readOnly);
  });
}

TEST(ArchiveTest, VersionableClassReadsAnOlderSchema) {
  Bytes old = classRecord("CArchNode", 1);
  append<LONG>(old, 42);
  append<WORD>(old, 0);  // no children; schema 1 has no name
  load(old, [](CArchive& ar) {
    CArchNode* node = nullptr;
    ar >> node;
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->m_schema, 1u);
    EXPECT_EQ(node->m_schemaAgain, static_cast<UINT>(-1));  // the schema is told once
    EXPECT_EQ(node->m_value, 42);
    EXPECT_TRUE(node->m_name.IsEmpty());
    // The value and the count were the last bytes, so an empty buffer shows that no name was
    // looked for.
    EXPECT_TRUE(ar.IsBufferEmpty());
  });
  deleteLiveObjects();

  UINT schema = 0;
  // Only the class record is there, with no object behind it: ReadClass must manage without one
  // and report the stored schema through its argument.
  load(classRecord("CArchNode", 1),
       [&](CArchive& ar) { EXPECT_EQ(ar.ReadClass(nullptr, &schema), RUNTIME_CLASS(CArchNode)); });
  EXPECT_EQ(schema, 1u);
}

TEST(ArchiveTest, BadRecordsAreRefusedBeforeAnyObjectIsMade) {
  // The good leaf fills map index 1 with its class and index 2 with the object. So tag 0x8002 asks
  // for a class where an object stands, and 0x0001 the reverse.
  auto leafThenTag = [](WORD tag) {
    Bytes b = classRecord("CArchLeaf", 1);
    append<LONG>(b, 1);
    b.insert(b.end(), {0xFF, 0xFE, 0xFF, 0x00});
    append<double>(b, 0.0);
    append<WORD>(b, tag);
    return b;
  };
  auto tagOnly = [](std::initializer_list<BYTE> bytes) { return Bytes(bytes); };
  struct Case {
    const char* name;
    Bytes bytes;
    // These must succeed, so that the failure counted is that of the bad record and not of the
    // leaf before it.
    int objectsBeforeFailure;  // objects read successfully before the bad record
    int cause;
  };
  const Case cases[] = {
      {"unknown class", classRecord("CArchNone", 1), 0, CArchiveException::badClass},
      {"class of another family", classRecord("CArchWolf", 1), 0, CArchiveException::badClass},
      {"class not serialisable", classRecord("CArchDyna", 0xFFFF), 0, CArchiveException::badClass},
      {"name too long", classRecord(std::string(70, 'C').c_str(), 1), 0, CArchiveException::badClass},
      {"schema not accepted", classRecord("CArchLeaf", 3), 0, CArchiveException::badSchema},
      {"object index not read yet", tagOnly({0x05, 0x00}), 0, CArchiveException::badClass},
      {"class index not read yet", tagOnly({0x05, 0x80}), 0, CArchiveException::badClass},
      {"big object index past the map", tagOnly({0xFF, 0x7F, 0x00, 0x00, 0x01, 0x00}), 0, CArchiveException::badClass},
      {"class index naming an object", leafThenTag(0x8002), 1, CArchiveException::badClass},
      {"object index naming a class", leafThenTag(0x0001), 1, CArchiveException::badClass},
      {"truncated class name", Bytes{0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00, 'C'}, 0, CArchiveException::badClass},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_wolvesMade = 0;
    load(c.bytes, [&](CArchive& ar) {
      for (int k = 0; k < c.objectsBeforeFailure; ++k) EXPECT_NE(ar.ReadObject(RUNTIME_CLASS(CArchItem)), nullptr);
      EXPECT_EQ(archiveCause([&] { ar.ReadObject(RUNTIME_CLASS(CArchItem)); }), c.cause);
    });
    // A class of the wrong family must be refused by its name alone, before its constructor can
    // run.
    EXPECT_EQ(g_wolvesMade, 0);
    // Objects from reads that succeeded still belong to the caller; the refused record must not
    // have added one.
    EXPECT_EQ(liveObjects().size(), static_cast<size_t>(c.objectsBeforeFailure));
    deleteLiveObjects();
  }
}

TEST(ArchiveTest, NestingIsBoundedAndAFailedLoadLeavesNothing) {
  for (const int depth : {CArchive::kMaxObjectDepth, CArchive::kMaxObjectDepth + 1}) {
    SCOPED_TRACE(depth);
    std::vector<CArchNode> chain(static_cast<size_t>(depth));
    // Each node holds the next as its only child, so loading the first nests as deep as the chain
    // is long.
    for (size_t k = 0; k + 1 < chain.size(); ++k) chain[k].m_children = {&chain[k + 1]};
    const Bytes bytes = store([&](CArchive& ar) { ar << &chain[0]; });
    liveObjects().clear();
    load(bytes, [&](CArchive& ar) {
      const int cause = archiveCause([&] { ar.ReadObject(RUNTIME_CLASS(CArchNode)); });
      EXPECT_EQ(cause, depth > CArchive::kMaxObjectDepth ? CArchiveException::genericException : -1);
    });
    // At the limit the complete chain is handed over. One level more fails, and the archive must
    // then free what that single ReadObject had made.
    EXPECT_EQ(liveObjects().size(), depth > CArchive::kMaxObjectDepth ? 0u : static_cast<size_t>(depth));
    deleteLiveObjects();
  }
}

TEST(ArchiveTest, PeekingAcrossARefillLeavesTheBytesToRead) {
  Bytes bytes(126, 0x11);  // the peek straddles the end of a 128-byte buffer
  append<DWORD>(bytes, 0x0FF0ADBF);
  append<DWORD>(bytes, 44);
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load, 128);
  Bytes skipped(126);
  ASSERT_EQ(ar.Read(skipped.data(), 126), 126u);
  const UINT unread = static_cast<UINT>(ar.m_lpBufMax - ar.m_lpBufCur);
  // FillBuffer is asked for the bytes still missing, not for the total: with 2 unread it is asked
  // for 2 more. It must keep the unread ones in front of the new ones.
  if (unread < sizeof(DWORD)) ar.FillBuffer(sizeof(DWORD) - unread);
  DWORD peeked = 0;
  // Copied, since the position may not be aligned for a DWORD. m_lpBufCur does not move, so the
  // extraction below reads the same four bytes again.
  std::memcpy(&peeked, ar.m_lpBufCur, sizeof(peeked));
  EXPECT_EQ(peeked, 0x0FF0ADBFu);
  DWORD marker = 0;
  DWORD schema = 0;
  ar >> marker >> schema;
  EXPECT_EQ(marker, 0x0FF0ADBFu);
  EXPECT_EQ(schema, 44u);
  // Everything has been read, so even one more byte is too many.
  EXPECT_EQ(archiveCause([&] { ar.FillBuffer(1); }), CArchiveException::endOfFile);
}

TEST(ArchiveTest, DiskFileKeepsItsPositionAndBoundsLengths) {
  const std::wstring path = testkit::makeScratchDir(L"platform-archive") + L"\\data.bin";
  {
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    // Declared after file and therefore destroyed before it, while the file can still take the
    // last write.
    CArchive ar(&file, CArchive::store);
    ar << CString(L"on disk") << DWORD{7};
    // A string claiming a billion characters, with a few behind it.
    ar << BYTE{0xFF} << WORD{0xFFFE} << BYTE{0xFF} << WORD{0xFFFF} << DWORD{1000000000} << DWORD{0};
  }  // the archive writes its buffer when destroyed
  CFile file(path.c_str(), CFile::modeRead);
  {
    CArchive ar(&file, CArchive::load);
    CString text;
    ar >> text;
    EXPECT_EQ(text, L"on disk");
    ar.Close();  // gives the read-ahead back to the file
  }
  // The marker, one length byte and seven wide characters make 18. The archive had read further
  // ahead, so without giving that back the next archive would miss the number 7.
  EXPECT_EQ(file.GetPosition(), 3u + 1 + 2 * 7);
  CArchive ar(&file, CArchive::load);
  DWORD seven = 0;
  ar >> seven;
  EXPECT_EQ(seven, 7u);
  // Reset right before the read, so that the limit below applies to this string and not to earlier
  // work.
  g_largestAllocation = 0;
  CString huge;
  EXPECT_EQ(archiveCause([&] { ar >> huge; }), CArchiveException::endOfFile);
  // The claimed length would need two billion bytes; the refusal must come before such a buffer is
  // requested.
  EXPECT_LE(g_largestAllocation.load(), 64u * 1024);
}

using CStreamFile = archive_bytes::CUnsizedFile;

TEST(ArchiveTest, AFalseStringLengthCostsOnlyWhatWasRead) {
  // The wide marker, then both escapes, so that the double word appended next is taken as the
  // length.
  Bytes bytes{0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF};
  append<DWORD>(bytes, 0x7FFFFFF0);
  bytes.resize(bytes.size() + 100000, 'x');
  for (const bool seekable : {true, false}) {
    SCOPED_TRACE(seekable);
    CMemFile memory(bytes.data(), static_cast<UINT>(bytes.size()));
    CStreamFile stream(bytes);
    // The two branches have different types, and the cast gives them a common one.
    CFile* file = seekable ? static_cast<CFile*>(&memory) : &stream;
    CArchive ar(file, CArchive::load);
    g_largestAllocation = 0;
    CString text;
    EXPECT_EQ(archiveCause([&] { ar >> text; }), CArchiveException::endOfFile);
    // The memory file's length exposes the false claim at once. The stream cannot tell its length,
    // so the text may grow with the 100000 bytes really read, and the limit is wider.
    EXPECT_LE(g_largestAllocation.load(), seekable ? 64u * 1024 : 1024u * 1024);
  }
}

// ---- damaged archives

Bytes validArchive() {
  CArchNode root;
  CArchLeaf small;
  CArchLeaf large;
  CArchNode inner;
  root.m_value = 1;
  root.m_name = L"root \u00e9";
  small.m_text = L"short";
  // 300 characters are past 0xFE, so this text brings the longer length prefix into the archive.
  large.m_text = CString(L'L', 300);
  inner.m_children = {&small, &large};
  root.m_children = {&small, &inner, &large, nullptr, &root};
  const Bytes bytes = store([&](CArchive& ar) {
    ar << &root;
    ar << CString(L"after the objects");
    ar.WriteCount(3);
    ar << DWORD{1} << DWORD{2} << DWORD{3};
    // Already stored as part of root, so this adds only a reference that points back across the
    // text and the numbers.
    ar << &small;
  });
  liveObjects().clear();
  return bytes;
}

void readArchiveBack(Bytes bytes) {
  load(std::move(bytes), [](CArchive& ar) {
    CArchNode* root = nullptr;
    // root is not used after this, as a damaged archive may well leave it null.
    ar >> root;
    CString text;
    ar >> text;
    const DWORD_PTR count = ar.ReadCount();
    std::vector<DWORD> values;
    // ReadCount has refused any count above the bytes left, so this asks for at most four bytes
    // for each byte remaining.
    values.reserve(count);
    for (DWORD_PTR k = 0; k < count; ++k) {
      DWORD value = 0;
      ar >> value;
      values.push_back(value);
    }
    CObject* again = nullptr;
    ar >> again;
  });
}

// Loads one damaged archive; false when it failed other than as documented.
bool loadsOrFailsCleanly(const Bytes& bytes, std::string& failure) {
  g_largestAllocation = 0;
  try {
    readArchiveBack(bytes);
  } catch (CArchiveException* e) {
    // These exceptions are thrown as pointers, so each handler must release its own. The
    // CException handler comes last because it would also catch the two accepted kinds.
    e->Delete();
  } catch (CMemoryException* e) {
    e->Delete();
  } catch (CException* e) {
    failure = std::string("unexpected exception ") + e->GetRuntimeClass()->m_lpszClassName;
    e->Delete();
  }
  // Runs after success and failure alike, so objects from one damaged archive cannot pile up into
  // the next.
  deleteLiveObjects();
  // An earlier failure text is kept, since the unexpected exception says more than the size would.
  if (failure.empty() && g_largestAllocation.load() > 64 * 1024) {
    failure = "allocation of " + std::to_string(g_largestAllocation.load()) + " bytes";
  }
  return failure.empty();
}

TEST(ArchiveFuzzTest, DamagedArchivesLoadOrFailWithAnArchiveException) {
  const Bytes valid = validArchive();
  // The intact archive has to load first; otherwise the failures accepted below would prove
  // nothing.
  ASSERT_EQ(archiveCause([&] { readArchiveBack(valid); }), -1);
  deleteLiveObjects();
  std::string failure;

  // Tries each shorter piece, from no bytes at all to one byte short of complete.
  for (size_t length = 0; length < valid.size(); ++length) {
    ASSERT_TRUE(loadsOrFailsCleanly(Bytes(valid.begin(), valid.begin() + length), failure))
        << "truncated at " << length << ": " << failure;
  }
  // The values are those with a meaning in the format: null, the class bit 0x8000, class index 1,
  // the 0x7FFF and 0xFFFF escapes, the string markers and very large lengths.
  const std::string mutation = archive_bytes::firstFailingMutation(
      valid, {0x00, 0xFF}, {0x0000, 0x00FF, 0x7FFF, 0x8000, 0x8001, 0xFFFE, 0xFFFF},
      {0, 0xFF, 0x7FFF, 0x8000, 0xFFFF, 0x80000001, 0x7FFFFFFF, 0xFFFFFFFE, 0xFFFFFFFF},
      [&](const Bytes& mutated) { return loadsOrFailsCleanly(mutated, failure); });
  // mutation tells where the damage was made, failure what went wrong.
  EXPECT_EQ(mutation, "") << failure;
}

TEST(ArchiveFuzzTest, ASwappedClassNameIsRefusedUnmade) {
  const Bytes valid = validArchive();
  const std::string leaf = "CArchLeaf";
  // A class name is written once, at its first object, so changing this one place changes the
  // class of both leaves.
  const auto at = std::search(valid.begin(), valid.end(), leaf.begin(), leaf.end());
  ASSERT_NE(at, valid.end());
  for (const char* other : {"CArchWolf", "CArchDyna"}) {
    SCOPED_TRACE(other);
    Bytes swapped = valid;
    // The other names are also nine letters long, so the stored name length stays right and only
    // the class differs.
    std::memcpy(swapped.data() + (at - valid.begin()), other, leaf.size());
    g_wolvesMade = 0;
    const int cause = archiveCause([&] { readArchiveBack(swapped); });
    // One class is serialisable but no CArchItem, the other a CArchItem but not serialisable; both
    // must end in the same cause.
    EXPECT_EQ(cause, CArchiveException::badClass);
    EXPECT_EQ(g_wolvesMade, 0);
    deleteLiveObjects();
  }
}

}  // namespace
