// The collections through the archive: each container family comes back as
// it was stored (in the element count plus elements layout), shared objects
// come back shared, and a count the data does not back is refused without an
// allocation of the claimed size, whether or not the file knows its length.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/testkit/AllocationProbe.h"
#include "platform/tests/ArchiveBytes.h"

class CShelfItem : public CObject {
  DECLARE_SERIAL(CShelfItem)
 public:
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar << m_value;
    } else {
      ar >> m_value;
    }
  }
  LONG m_value = 0;
};
IMPLEMENT_SERIAL(CShelfItem, CObject, 1)

namespace {

using archive_bytes::Bytes;

Bytes storeCollection(CObject& collection) {
  return archive_bytes::store([&](CArchive& ar) { collection.Serialize(ar); });
}

// Loads into collection; returns the archive exception's cause, -1 for none.
int loadCollection(Bytes bytes, CObject& collection, CFile* source = nullptr) {
  CMemFile memory(bytes.data(), static_cast<UINT>(bytes.size()));
  CArchive ar(source != nullptr ? source : &memory, CArchive::load);
  const int cause = archive_bytes::archiveCause([&] { collection.Serialize(ar); });
  if (cause == -1) EXPECT_TRUE(ar.IsBufferEmpty()) << "bytes left after the collection";
  return cause;
}

TEST(CollectionSerializeTest, PlainDataArraysAreTheirCountThenTheirRawElements) {
  // Across the count's escape (0xFFFF) and several load steps.
  for (const INT_PTR count : {INT_PTR{0}, INT_PTR{3}, INT_PTR{4097}, INT_PTR{70000}}) {
    SCOPED_TRACE(count);
    CDWordArray stored;
    for (INT_PTR i = 0; i < count; ++i) stored.Add(static_cast<DWORD>(i * 2654435761u));
    const Bytes bytes = storeCollection(stored);
    const size_t countBytes = count < 0xFFFF ? 2 : 6;
    ASSERT_EQ(bytes.size(), countBytes + 4 * static_cast<size_t>(count));
    if (count > 0) {
      EXPECT_EQ(std::memcmp(bytes.data() + countBytes, stored.GetData(), 4 * count), 0);
    }

    CDWordArray loaded;
    loaded.Add(99);  // loading replaces what was there
    ASSERT_EQ(loadCollection(bytes, loaded), -1);
    ASSERT_EQ(loaded.GetSize(), count);
    EXPECT_TRUE(std::equal(stored.GetData(), stored.GetData() + count, loaded.GetData()));
  }
}

TEST(CollectionSerializeTest, StringArraysListsAndMapsRoundTrip) {
  CStringArray strings;
  strings.Add(CString());
  strings.Add(CString(L"a"));
  strings.Add(CString(L'\u0416', 300));
  const Bytes stringBytes = storeCollection(strings);
  EXPECT_EQ(stringBytes.size(), 2u + 4 + (4 + 2) + (6 + 600));
  CStringArray stringsBack;
  ASSERT_EQ(loadCollection(stringBytes, stringsBack), -1);
  ASSERT_EQ(stringsBack.GetSize(), 3);
  for (INT_PTR i = 0; i < 3; ++i) EXPECT_EQ(stringsBack[i], strings[i]);

  CList<double, double> numbers;
  for (const double d : {1.5, -2.0, 3e300}) numbers.AddTail(d);
  const Bytes numberBytes = storeCollection(numbers);
  EXPECT_EQ(numberBytes.size(), 2u + 3 * 8);
  CList<double, double> numbersBack;
  ASSERT_EQ(loadCollection(numberBytes, numbersBack), -1);
  ASSERT_EQ(numbersBack.GetCount(), 3);
  POSITION pos = numbersBack.GetHeadPosition();
  for (const double d : {1.5, -2.0, 3e300}) EXPECT_EQ(numbersBack.GetNext(pos), d);

  CMapStringToString names;
  names[L"one"] = L"1";
  names[L"two"] = L"2";
  names[L""] = L"empty key";
  const Bytes nameBytes = storeCollection(names);
  // Each entry is its key, then its value.
  EXPECT_EQ(nameBytes.size(), 2u + (4 + 6 + 4 + 2) + (4 + 6 + 4 + 2) + (4 + 4 + 18));
  CMapStringToString namesBack;
  ASSERT_EQ(loadCollection(nameBytes, namesBack), -1);
  EXPECT_EQ(namesBack.GetCount(), 3);
  for (const wchar_t* key : {L"one", L"two", L""}) {
    CString value;
    EXPECT_TRUE(namesBack.Lookup(key, value)) << key;
    EXPECT_EQ(value, names[key]);
  }
}

TEST(CollectionSerializeTest, ObjectArraysKeepSharedObjectsShared) {
  CShelfItem first;
  CShelfItem second;
  first.m_value = 11;
  second.m_value = 22;
  CObArray stored;
  stored.Add(&first);
  stored.Add(&second);
  stored.Add(&first);
  stored.Add(nullptr);
  const Bytes bytes = storeCollection(stored);

  CObArray loaded;
  ASSERT_EQ(loadCollection(bytes, loaded), -1);
  ASSERT_EQ(loaded.GetSize(), 4);
  auto* a = dynamic_cast<CShelfItem*>(loaded[0]);
  auto* b = dynamic_cast<CShelfItem*>(loaded[1]);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(loaded[2], a) << "the object stored twice comes back as one";
  EXPECT_EQ(loaded[3], nullptr);
  EXPECT_EQ(a->m_value, 11);
  EXPECT_EQ(b->m_value, 22);
  delete a;
  delete b;
}

// A source that cannot tell its length: the archive cannot check a count
// against it, so only the containers' stepwise loading keeps a false count
// cheap.
using archive_bytes::CUnsizedFile;

TEST(CollectionSerializeTest, AFalseElementCountIsRefusedWithoutSizingByIt) {
  // A count of 0x7FFFFFFF, then a little data of zeros: zero elements, empty
  // strings, null objects, as far as it goes.
  Bytes bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
  bytes.resize(bytes.size() + 100, 0);
  CDWordArray dwords;
  CStringArray strings;
  CObArray objects;
  CList<double, double> numbers;
  CMapStringToString names;
  struct Case {
    const char* name;
    CObject* collection;
  };
  const Case cases[] = {{"CDWordArray", &dwords},
                        {"CStringArray", &strings},
                        {"CObArray", &objects},
                        {"CList", &numbers},
                        {"CMapStringToString", &names}};
  for (const Case& c : cases) {
    for (const bool sized : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (sized ? " sized" : " unsized"));
      CUnsizedFile unsized(bytes);
      g_largestAllocation = 0;
      EXPECT_EQ(loadCollection(bytes, *c.collection, sized ? nullptr : &unsized), CArchiveException::endOfFile);
      // Claimed: 0x7FFFFFFF elements. Allowed: a load step of the largest
      // element here (a CString) and the archive's buffer.
      EXPECT_LE(g_largestAllocation.load(), 256u * 1024);
    }
  }
}

}  // namespace
