/*
 * Checks how the property exchange turns values into stored data and back, in two forms: the
 * archive form, which writes bare values in call order, and the base form, seen through a store
 * keyed by names. Most tests store known values, compare the result with fixed bytes or letters,
 * then load them into fresh variables. Others feed altered, cut or mismatched data and expect a
 * refusal that leaves the caller's variables alone. The tests that scale lengths set the DPI
 * helper to 144 first and reset it at the end, because the typed DPI functions take their scale
 * from it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "toolkit/common/system/KTPDpi.h"
#include "tests/testkit/AllocationProbe.h"
#include "toolkit/common/tests/persistence/ExchangeFixture.h"

// The macro registers each class with MFC's runtime class table, which is what lets a class be
// found by name or by an archive's class record and then created. The third class adds
// VERSIONABLE_SCHEMA to its version 3, so MFC hands records of other versions on instead of
// rejecting any mismatch itself.
IMPLEMENT_SERIAL(CPXSampleItem, CObject, 1)
IMPLEMENT_SERIAL(CPXHostileObj, CObject, 1)
IMPLEMENT_SERIAL(CPXVersionedItem, CObject, VERSIONABLE_SCHEMA | 3)

int CPXHostileObj::s_nConstructed = 0;
// Counts every default construction, whoever causes it. A test that makes one of these itself must
// set the counter back to zero before loading, or its own object would look like one made from the
// data.
CPXHostileObj::CPXHostileObj() { ++s_nConstructed; }

// One method serves both directions, so a field added to one branch must be added at the same
// place in the other. The value takes four bytes, a size the blob texts in the PX_Serialize test
// rely on.
void CPXSampleItem::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_nValue;
  } else {
    ar >> m_nValue;
  }
}

namespace {
using Bytes = std::vector<BYTE>;

// Clamps n to the vector's size, so output that came out too short shows up as a failed comparison
// rather than a read past the end.
Bytes Prefix(const Bytes& bytes, size_t n) { return Bytes(bytes.begin(), bytes.begin() + std::min(n, bytes.size())); }
}  // namespace

// ---- the archive form's bytes ------------------------------------------------

TEST(KTPPropExchangeArchive, StoresALongABoolAndAStringAsTheirBytes) {
  long lValue = 5;
  BOOL bValue = TRUE;
  CString strValue(L"ab");
  const Bytes bytes = StoreArchive([&](CKTPPropExchange* pPX, CArchive&) {
    EXPECT_TRUE(PX_Long(pPX, L"Long", lValue, 0));
    EXPECT_TRUE(PX_Bool(pPX, L"Bool", bValue, FALSE));
    EXPECT_TRUE(PX_String(pPX, L"Text", strValue, L""));
  });
  // The long and the BOOL take four bytes each, lowest byte first. The string starts with FF FE
  // FF, the archive's mark for UTF-16 text, then its length 2 in one byte, then 'a' and 'b' as two
  // bytes each. No names are stored.
  EXPECT_EQ(bytes, (Bytes{0x05, 0, 0, 0, 0x01, 0, 0, 0, 0xFF, 0xFE, 0xFF, 0x02, 0x61, 0, 0x62, 0}));

  long lLoaded = 0;
  BOOL bLoaded = FALSE;
  CString strLoaded;
  LoadArchive(bytes, [&](CKTPPropExchange* pPX, CArchive&) {
    EXPECT_TRUE(pPX->IsLoading());
    EXPECT_TRUE(PX_Long(pPX, L"Long", lLoaded, 0));
    EXPECT_TRUE(PX_Bool(pPX, L"Bool", bLoaded, FALSE));
    EXPECT_TRUE(PX_String(pPX, L"Text", strLoaded, L""));
  });
  EXPECT_EQ(lLoaded, 5);
  EXPECT_EQ(bLoaded, TRUE);
  EXPECT_EQ(strLoaded, L"ab");
}

TEST(KTPPropExchangeArchive, StringLengthPrefixesByLength) {
  // Lengths up to 254 fit one byte. From 255 on, that byte is FF and a 16-bit length follows: 300
  // is 0x012C, so 2C 01. The word FFFE already marks UTF-16 text, so a length of 0xFFFE has to
  // move on to FF, FFFF and a 32-bit length.
  const struct {
    int nLength;
    Bytes prefix;
  } cases[] = {
      {0, {0xFF, 0xFE, 0xFF, 0x00}},
      {254, {0xFF, 0xFE, 0xFF, 0xFE}},
      {255, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00}},
      {300, {0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01}},
      {0xFFFE, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
  };
  for (const auto& c : cases) {
    CString strValue(L'x', c.nLength);
    const Bytes bytes = StoreArchive([&](CKTPPropExchange* pPX, CArchive&) { PX_String(pPX, L"Text", strValue, L""); });
    // The size is checked as well as the prefix, since Prefix would hide surplus bytes: 300
    // characters must give 6 + 600 = 606 bytes.
    EXPECT_EQ(bytes.size(), c.prefix.size() + 2 * static_cast<size_t>(c.nLength)) << c.nLength;
    EXPECT_EQ(Prefix(bytes, c.prefix.size()), c.prefix) << c.nLength;
    CString strLoaded;
    LoadArchive(bytes, [&](CKTPPropExchange* pPX, CArchive&) { PX_String(pPX, L"Text", strLoaded, L""); });
    EXPECT_EQ(strLoaded, strValue) << c.nLength;
  }
}

TEST(KTPPropExchangeArchive, CountsTakeTwoOrSixBytes) {
  // A count below 0xFFFF is a plain word. The word FFFF announces a 32-bit count after it, so
  // 65535 itself must take the long form. Unlike a string length, 0xFFFE still fits the short one.
  const struct {
    DWORD dwCount;
    Bytes bytes;
  } cases[] = {
      {0, {0x00, 0x00}},
      {0xFFFE, {0xFE, 0xFF}},
      {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
      {0x12345678, {0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12}},
      {0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const auto& c : cases) {
    const Bytes bytes = StoreArchive([&](CKTPPropExchange* pPX, CArchive&) { pPX->WriteCount(c.dwCount); });
    EXPECT_EQ(bytes, c.bytes) << c.dwCount;
    DWORD dwLoaded = 0;
    LoadArchive(bytes, [&](CKTPPropExchange* pPX, CArchive&) { dwLoaded = pPX->ReadCount(); });
    EXPECT_EQ(dwLoaded, c.dwCount);
  }
}

TEST(KTPPropExchangeArchive, EveryValueTypeRoundTripsInItsSize) {
  short sValue = -2;
  float fValue = 1.5f;
  double dValue = -2.25;
  CY cyValue;
  cyValue.Lo = 1;
  cyValue.Hi = 2;
  COleDateTime dateValue(2024, 2, 29, 12, 30, 0);
  COleVariant varValue(7L);
  BYTE byValue = 0xAB;
  RECT rcValue = {1, -2, 3, 40000};
  SIZE szValue = {5, 6};
  // Stands in as the variable for the types the form does not handle. It must still be null after
  // both directions, and the total of 65 bytes shows that those calls wrote nothing.
  BSTR bstrUntouched = nullptr;
  const Bytes bytes = StoreArchive([&](CKTPPropExchange* pPX, CArchive&) {
    EXPECT_TRUE(pPX->ExchangeProp(L"a", VT_I2, &sValue, nullptr));
    EXPECT_TRUE(pPX->ExchangeProp(L"b", VT_R4, &fValue, nullptr));
    EXPECT_TRUE(pPX->ExchangeProp(L"c", VT_R8, &dValue, nullptr));
    EXPECT_TRUE(pPX->ExchangeProp(L"d", VT_CY, &cyValue, nullptr));
    EXPECT_TRUE(pPX->ExchangeProp(L"e", VT_DATE, &dateValue, nullptr));
    EXPECT_TRUE(pPX->ExchangeProp(L"f", VT_VARIANT, &varValue, nullptr));
    EXPECT_TRUE(pPX->ExchangeProp(L"g", VT_UI1, &byValue, nullptr));
    EXPECT_TRUE(pPX->ExchangeProp(L"h", VT_KTP_RECT, &rcValue, nullptr));
    EXPECT_TRUE(pPX->ExchangeProp(L"i", VT_KTP_SIZE, &szValue, nullptr));
    // Types the form does not handle exchange nothing and still succeed.
    EXPECT_TRUE(pPX->ExchangeProp(L"j", VT_BSTR, &bstrUntouched, nullptr));
    EXPECT_TRUE(pPX->ExchangeProp(L"k", 99, &bstrUntouched, nullptr));
    EXPECT_TRUE(pPX->ExchangeProp(L"l", 102, &bstrUntouched, nullptr));
  });
  // 2 + 4 + 8 + 8 + (4 + 8) + (2 + 4) + 1 + 16 + 8
  ASSERT_EQ(bytes.size(), 65u);
  // The offsets are the sums of the sizes before them: 2 + 4 + 8 = 14 for the currency, then 8
  // more for it and 12 for the date, which makes 34 for the variant.
  EXPECT_EQ(Bytes(bytes.begin() + 14, bytes.begin() + 22), (Bytes{1, 0, 0, 0, 2, 0, 0, 0})) << "currency: low, high";
  EXPECT_EQ(Bytes(bytes.begin() + 34, bytes.begin() + 40), (Bytes{VT_I4, 0, 7, 0, 0, 0})) << "variant: type, value";

  short sLoaded = 0;
  float fLoaded = 0;
  double dLoaded = 0;
  CY cyLoaded = {};
  COleDateTime dateLoaded;
  COleVariant varLoaded;
  BYTE byLoaded = 0;
  RECT rcLoaded = {};
  SIZE szLoaded = {};
  // The stream holds no names, so these calls must follow the storing order exactly. One value
  // read at the wrong size would shift all that come after it, and the empty buffer at the end
  // proves that the sizes add up in both directions.
  LoadArchive(bytes, [&](CKTPPropExchange* pPX, CArchive& ar) {
    pPX->ExchangeProp(L"a", VT_I2, &sLoaded, nullptr);
    pPX->ExchangeProp(L"b", VT_R4, &fLoaded, nullptr);
    pPX->ExchangeProp(L"c", VT_R8, &dLoaded, nullptr);
    pPX->ExchangeProp(L"d", VT_CY, &cyLoaded, nullptr);
    pPX->ExchangeProp(L"e", VT_DATE, &dateLoaded, nullptr);
    pPX->ExchangeProp(L"f", VT_VARIANT, &varLoaded, nullptr);
    pPX->ExchangeProp(L"g", VT_UI1, &byLoaded, nullptr);
    pPX->ExchangeProp(L"h", VT_KTP_RECT, &rcLoaded, nullptr);
    pPX->ExchangeProp(L"i", VT_KTP_SIZE, &szLoaded, nullptr);
    EXPECT_TRUE(pPX->ExchangeProp(L"j", VT_BSTR, &bstrUntouched, nullptr));
    EXPECT_TRUE(ar.IsBufferEmpty());
  });
  EXPECT_EQ(sLoaded, -2);
  EXPECT_EQ(fLoaded, 1.5f);
  EXPECT_EQ(dLoaded, -2.25);
  EXPECT_EQ(cyLoaded.int64, cyValue.int64);
  EXPECT_TRUE(dateLoaded == dateValue);
  EXPECT_EQ(varLoaded.vt, VT_I4);
  EXPECT_EQ(varLoaded.lVal, 7);
  EXPECT_EQ(byLoaded, 0xAB);
  EXPECT_TRUE(::EqualRect(&rcLoaded, &rcValue));
  EXPECT_EQ(szLoaded.cx, 5);
  EXPECT_EQ(szLoaded.cy, 6);
  EXPECT_EQ(bstrUntouched, nullptr);
}

TEST(KTPPropExchangeArchive, AShortRectangleEndsInTheArchiveErrorAndLeavesTheValue) {
  // Twelve bytes are three of the four longs a RECT needs. Left, top and right could be read, so
  // the unchanged left edge shows that the rectangle is only assigned once it is complete.
  const Bytes bytes = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0};
  RECT rc = {9, 9, 9, 9};
  // Starts at -1, which is no cause of an archive exception, so a load that throws nothing cannot
  // pass. MFC throws these exceptions as pointers, and the catch block has to release them with
  // Delete.
  int nCause = -1;
  try {
    LoadArchive(bytes, [&](CKTPPropExchange* pPX, CArchive&) { pPX->ExchangeProp(L"r", VT_KTP_RECT, &rc, nullptr); });
  } catch (CArchiveException* e) {
    nCause = e->m_cause;
    e->Delete();
  }
  EXPECT_EQ(nCause, CArchiveException::endOfFile);
  EXPECT_EQ(rc.left, 9);
  EXPECT_EQ(rc.bottom, 9);
}

TEST(KTPPropExchangeArchive, SchemaMarkerIsReadOnlyWhenItIsThere) {
  const Bytes stored = StoreArchive([](CKTPPropExchange* pPX, CArchive&) { pPX->ExchangeSchema(); });
  // The marker comes first as four bytes, then the schema 44 as a 32-bit number.
  EXPECT_EQ(stored, (Bytes{0xBF, 0xAD, 0xF0, 0x0F, 44, 0, 0, 0}));

  // Loading looks at the first four bytes and consumes them only if they are the marker. In the
  // second case the 7 is no marker, so it stays in the stream for the next PX_Long and the schema
  // falls back to 17. Empty data gives 17 too and raises no error.
  const struct {
    const char* what;
    Bytes bytes;
    int nSchema;
    long lFollowing;  // the long after the schema, or -1 when none follows
  } cases[] = {
      {"marker and schema", {0xBF, 0xAD, 0xF0, 0x0F, 50, 0, 0, 0, 7, 0, 0, 0}, 50, 7},
      {"values straight away", {7, 0, 0, 0}, 17, 7},
      {"fewer than four bytes", {}, 17, -1},
  };
  for (const auto& c : cases) {
    int nSchema = 0;
    long lFollowing = -1;
    LoadArchive(c.bytes, [&](CKTPPropExchange* pPX, CArchive&) {
      pPX->ExchangeSchema();
      nSchema = pPX->GetSchema();
      // With no data after the schema a read would end in the archive's end-of-file exception, so
      // it is skipped and lFollowing keeps its -1, which is also the expected value.
      if (c.lFollowing != -1) PX_Long(pPX, L"Next", lFollowing);
    });
    EXPECT_EQ(nSchema, c.nSchema) << c.what;
    EXPECT_EQ(lFollowing, c.lFollowing) << c.what;
  }
}

TEST(KTPPropExchangeArchive, BlobsRoundTripAndRespectTheGivenBuffer) {
  BYTE data[5] = {1, 2, 3, 4, 5};
  const Bytes bytes = StoreArchive([&](CKTPPropExchange* pPX, CArchive&) {
    BYTE* pData = data;
    DWORD cbSize = sizeof(data);
    EXPECT_TRUE(pPX->ExchangeBlob(L"Blob", &pData, &cbSize));
  });
  EXPECT_EQ(bytes, (Bytes{5, 0, 1, 2, 3, 4, 5}));
  // A null pointer with a size of 3 has to be refused before the count goes out. A count without
  // its data would make a later load take the following values for the blob.
  const Bytes refused = StoreArchive([&](CKTPPropExchange* pPX, CArchive&) {
    BYTE* pData = nullptr;
    DWORD cbSize = 3;
    EXPECT_FALSE(pPX->ExchangeBlob(L"Blob", &pData, &cbSize));
  });
  EXPECT_TRUE(refused.empty()) << "a size without data writes nothing";

  LoadArchive(bytes, [&](CKTPPropExchange* pPX, CArchive&) {
    // A null pointer asks the exchange to allocate the buffer and report its size. The buffer then
    // belongs to the caller and must be released with std::free, not delete.
    BYTE* pData = nullptr;
    DWORD cbSize = 0;
    ASSERT_TRUE(pPX->ExchangeBlob(L"Blob", &pData, &cbSize));
    ASSERT_EQ(cbSize, 5u);
    EXPECT_EQ(std::memcmp(pData, data, 5), 0);
    std::free(pData);
  });
  LoadArchive(bytes, [&](CKTPPropExchange* pPX, CArchive&) {
    // With a buffer given, cbSize is its capacity on the way in. Five bytes do not fit in four, so
    // the call fails after reading the count, and the stream stands at the first data byte, which
    // the one-byte Read then finds.
    BYTE small[4] = {};
    BYTE* pData = small;
    DWORD cbSize = sizeof(small);
    EXPECT_FALSE(pPX->ExchangeBlob(L"Blob", &pData, &cbSize));
    BYTE first = 0;
    EXPECT_EQ(pPX->Read(L"Rest", &first, 1), 1u);
    EXPECT_EQ(first, 1) << "a buffer too small reads none of the data";
  });
}

TEST(KTPPropExchangeArchive, ABlobLongerThanTheStreamAllocatesOnlyWhatArrived) {
  for (const DWORD dwClaimed : {0xFFFFu, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
    // The stream claims up to 4 GB but carries only 100 bytes of data. Memory must therefore grow
    // with what is really read, and on failure the caller gets neither a buffer nor a size.
    Bytes bytes = StoreArchive([&](CKTPPropExchange* pPX, CArchive&) { pPX->WriteCount(dwClaimed); });
    bytes.insert(bytes.end(), 100, 0x5A);
    BYTE* pData = nullptr;
    DWORD cbSize = 0;
    BOOL bResult = TRUE;
    // Reset just before loading, so that the allocations made while building the test bytes do not
    // count.
    g_largestAllocation = 0;
    LoadArchive(bytes,
                [&](CKTPPropExchange* pPX, CArchive&) { bResult = pPX->ExchangeBlob(L"Blob", &pData, &cbSize); });
    EXPECT_FALSE(bResult) << dwClaimed;
    EXPECT_EQ(pData, nullptr);
    EXPECT_EQ(cbSize, 0u);
    EXPECT_LE(g_largestAllocation.load(), 256u * 1024u) << dwClaimed;
  }
}

TEST(KTPPropExchangeArchive, ObjectInstancesAreMappedForLaterReferences) {
  auto* pItem = new CPXSampleItem;
  pItem->m_nValue = 42;
  // ExchangeObjectInstance enters the object in the archive's own map on both sides. That is why
  // the later insertion writes a reference, and why the extraction on loading returns the object
  // already made instead of a second one.
  const Bytes bytes = StoreArchive([&](CKTPPropExchange* pPX, CArchive& ar) {
    CObject* pObject = pItem;
    EXPECT_TRUE(pPX->ExchangeObjectInstance(&pObject, RUNTIME_CLASS(CPXSampleItem)));
    PX_Long(pPX, L"Value", pItem->m_nValue, 0);
    ar << static_cast<const CObject*>(pItem);  // a reference now, not a copy
  });
  delete pItem;

  CObject* pLoaded = nullptr;
  CObject* pReference = nullptr;
  LoadArchive(bytes, [&](CKTPPropExchange* pPX, CArchive& ar) {
    ASSERT_TRUE(pPX->ExchangeObjectInstance(&pLoaded, RUNTIME_CLASS(CPXSampleItem)));
    ASSERT_TRUE(pLoaded->IsKindOf(RUNTIME_CLASS(CPXSampleItem)));
    PX_Long(pPX, L"Value", static_cast<CPXSampleItem*>(pLoaded)->m_nValue, 0);
    ar >> pReference;
    EXPECT_TRUE(ar.IsBufferEmpty());
  });
  // An ASSERT inside the lambda leaves only the lambda, so the pointer has to be checked again
  // here before it is used.
  ASSERT_NE(pLoaded, nullptr);
  // Both names point to one object, so it is deleted once, through pLoaded.
  EXPECT_EQ(pReference, pLoaded);
  EXPECT_EQ(static_cast<CPXSampleItem*>(pLoaded)->m_nValue, 42);
  delete pLoaded;
}

TEST(KTPPropExchangeArchive, ARecordOfAnotherClassIsRefusedBeforeItsObjectIsMade) {
  auto* pHostile = new CPXHostileObj;
  const Bytes bytes = StoreArchive([&](CKTPPropExchange* pPX, CArchive&) {
    CObject* pObject = pHostile;
    // The null class means no particular class is expected while storing, so a record of this
    // class gets into the stream for the load below to refuse.
    pPX->ExchangeObjectInstance(&pObject, nullptr);
  });
  delete pHostile;
  // Clears the construction made at the top of this test, so any later count comes from the load
  // alone.
  CPXHostileObj::s_nConstructed = 0;
  CObject* pLoaded = nullptr;
  BOOL bResult = TRUE;
  // The refusal may come as FALSE or as a badClass exception. The catch block folds the second
  // into the first, and the checks below hold for both.
  try {
    LoadArchive(bytes, [&](CKTPPropExchange* pPX, CArchive&) {
      bResult = pPX->ExchangeObjectInstance(&pLoaded, RUNTIME_CLASS(CPXSampleItem));
    });
  } catch (CArchiveException* e) {
    EXPECT_EQ(e->m_cause, CArchiveException::badClass);
    e->Delete();
    bResult = FALSE;
  }
  EXPECT_FALSE(bResult);
  EXPECT_EQ(pLoaded, nullptr);
  EXPECT_EQ(CPXHostileObj::s_nConstructed, 0);
}

// A class record carries the schema its object was written with, and the
// keys after it are read by that schema: one of a later version than the
// class knows is refused before an object is made; earlier ones are read as
// they are.
TEST(KTPPropExchangeArchive, AClassRecordOfALaterSchemaIsRefused) {
  CPXVersionedItem item;
  const Bytes stored = StoreArchive([&](CKTPPropExchange* pPX, CArchive&) {
    CObject* pObject = &item;
    pPX->ExchangeObjectInstance(&pObject, RUNTIME_CLASS(CPXVersionedItem));
  });
  ASSERT_GT(stored.size(), 4u);
  ASSERT_EQ(stored[0], 0xFF);
  ASSERT_EQ(stored[1], 0xFF);  // a new class: the tag, then the schema word
  const struct {
    WORD wSchema;
    int nCause;  // 0: read, with that schema
  } cases[] = {{0, 0}, {2, 0}, {3, 0}, {4, CArchiveException::badSchema}, {0x7FFF, CArchiveException::badSchema},
               {0xFFFF, CArchiveException::badSchema}};
  // Each round changes only the schema word, at offset 2 behind the two tag bytes, and leaves the
  // rest of the record as it was. The class is at version 3, so 3 is the highest word accepted and
  // 4 the first refused. After a successful read, GetSchema must report the word from the record,
  // not the class's own version.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wSchema);
    Bytes bytes = stored;
    std::memcpy(bytes.data() + 2, &c.wSchema, sizeof(c.wSchema));
    CObject* pLoaded = nullptr;
    int nCause = 0, nSchema = -1;
    try {
      LoadArchive(bytes, [&](CKTPPropExchange* pPX, CArchive&) {
        EXPECT_TRUE(pPX->ExchangeObjectInstance(&pLoaded, RUNTIME_CLASS(CPXVersionedItem)));
        nSchema = pPX->GetSchema();
      });
    } catch (CArchiveException* e) {
      nCause = e->m_cause;
      e->Delete();
    }
    EXPECT_EQ(nCause, c.nCause);
    if (c.nCause == 0) EXPECT_EQ(nSchema, c.wSchema);
    EXPECT_EQ(pLoaded != nullptr, c.nCause == 0);
    // Null after a refused record, where delete does nothing.
    delete pLoaded;
  }
}

TEST(KTPPropExchangeArchive, SectionsContinueTheStreamAndInheritFromTheirParent) {
  long lOuter = 1, lInner = 2, lAfter = 3;
  const Bytes bytes = StoreArchive([&](CKTPPropExchange* pPX, CArchive&) {
    PX_Long(pPX, L"Outer", lOuter);
    {
      // The inner braces end the section before the parent writes on. The expected bytes show its
      // value 2 directly between 1 and 3, with no header or length around it.
      CKTPPropExchangeSection section(pPX->GetSection(L"Inner"));
      PX_Long(section, L"Inner", lInner);
    }
    PX_Long(pPX, L"After", lAfter);
    CKTPPropExchangeEnumeratorPtr enumerator(pPX->GetEnumerator(L"Item"));
    // Storing writes the count here, as the two bytes 2, 0 ahead of the items. GetNext moves pos
    // forward and makes it null after the last item, so n takes the values 10 and 11.
    POSITION pos = enumerator->GetPosition(2, TRUE);
    for (long n = 10; pos != nullptr; ++n) {
      CKTPPropExchangeSection item(enumerator->GetNext(pos));
      PX_Long(item, L"Value", n);
    }
  });
  EXPECT_EQ(bytes, (Bytes{1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 2, 0, 10, 0, 0, 0, 11, 0, 0, 0}));
}

// A form derived from the archive form that counts the values ExchangeProp
// is handed, as the tests' recording forms see them.
class CCountingArchiveExchange : public CKTPPropExchangeArchive {
 public:
  explicit CCountingArchiveExchange(CArchive& ar) : CKTPPropExchangeArchive(ar) {}
  BOOL ExchangeProp(LPCWSTR pszName, VARTYPE vt, void* pv, const void* pDefault) override {
    // Counts the call and then passes it on unchanged, so the bytes stay those of the plain form.
    ++m_nValues;
    return CKTPPropExchangeArchive::ExchangeProp(pszName, vt, pv, pDefault);
  }
  int m_nValues = 0;
};

// Every typed function once, on the exchange and again in a section.
struct TypedValues {
  BOOL b = FALSE;
  long l = 0, lNoDefault = 0, lDpi = 0, lDpiY = 0;
  SIZE sz = {}, szDpi = {};
  RECT rcDpi = {};
  CString str;
};
// The number of PX_ calls in ExchangeTyped. A call added there needs this number, a field in
// TypedValues, a comparison in SameValues and its bytes in typedBytes changed with it.
constexpr int kTypedCalls = 9;

// Stores or loads according to the direction of pPX, so one sequence serves both and the order
// cannot drift apart between them.
void ExchangeTyped(CKTPPropExchange* pPX, TypedValues& v) {
  EXPECT_TRUE(PX_Bool(pPX, L"b", v.b, FALSE));
  EXPECT_TRUE(PX_Long(pPX, L"l", v.l, 0));
  EXPECT_TRUE(PX_Long(pPX, L"n", v.lNoDefault));
  EXPECT_TRUE(PX_DPI_Long(pPX, L"w", v.lDpi, 0));
  EXPECT_TRUE(PX_DPI_LongY(pPX, L"h", v.lDpiY, 0));
  EXPECT_TRUE(PX_Size(pPX, L"s", v.sz, SIZE{}));
  EXPECT_TRUE(PX_DPI_Size(pPX, L"d", v.szDpi, SIZE{}));
  EXPECT_TRUE(PX_DPI_Rect(pPX, L"r", v.rcDpi, RECT{}));
  EXPECT_TRUE(PX_String(pPX, L"t", v.str, L""));
}

void ExchangeTypedWithSection(CKTPPropExchange* pPX, TypedValues& outer, TypedValues& inner) {
  ExchangeTyped(pPX, outer);
  CKTPPropExchangeSection section(pPX->GetSection(L"Section"));
  ExchangeTyped(section, inner);
}

// SIZE and RECT have no comparison operators of their own, so their members are compared one by
// one, or through EqualRect.
bool SameValues(const TypedValues& a, const TypedValues& b) {
  return a.b == b.b && a.l == b.l && a.lNoDefault == b.lNoDefault && a.lDpi == b.lDpi && a.lDpiY == b.lDpiY &&
         a.sz.cx == b.sz.cx && a.sz.cy == b.sz.cy && a.szDpi.cx == b.szDpi.cx && a.szDpi.cy == b.szDpi.cy &&
         ::EqualRect(&a.rcDpi, &b.rcDpi) && a.str == b.str;
}

// The typed functions take the plain archive form's values straight to its
// archive: the bytes and the values read back must be those ExchangeProp
// makes of them, which a derived form still hands every value to (its
// sections, made by the plain form's GetSection, being the plain form).
TEST(KTPPropExchangeArchive, TypedValuesAreTheBytesExchangePropMakesAndDerivedFormsStillSeeThem) {
  CKTPDpi* pDpi = KTPDpiHelper();
  // At 144 DPI a length is stored as two thirds of its value: 300 becomes 200 (0xC8) and 45
  // becomes 30 (0x1E). The scaled test values are all multiples of 3, so nothing is rounded and
  // the loaded values can be compared exactly.
  pDpi->Init(144, 144, TRUE);
  TypedValues stored;
  stored.b = TRUE;
  stored.l = -7;
  stored.lNoDefault = 0x12345678;
  stored.lDpi = 300;
  stored.lDpiY = 45;
  stored.sz = {1, -2};
  stored.szDpi = {30, 60};
  stored.rcDpi = {3, 6, 9, 150};
  stored.str = L"text";
  TypedValues storedInner = stored;
  storedInner.str = L"inner";

  const Bytes plain = StoreArchive([&](CKTPPropExchange* pPX, CArchive&) {
    TypedValues outer = stored, inner = storedInner;
    ExchangeTypedWithSection(pPX, outer, inner);
  });
  int nStoredThroughExchangeProp = 0;
  const Bytes derived = StoreArchive([&](CKTPPropExchange*, CArchive& ar) {
    // Built on the same archive in place of the exchange the fixture offers, so both ways of
    // writing produce comparable bytes. It is reference counted and let go with InternalRelease,
    // hence the counter is read before that.
    auto* pPX = new CCountingArchiveExchange(ar);
    TypedValues outer = stored, inner = storedInner;
    ExchangeTypedWithSection(pPX, outer, inner);
    nStoredThroughExchangeProp = pPX->m_nValues;
    pPX->InternalRelease();
  });
  // Both paths share their writing, so only fixed bytes hold the format:
  // the values at 96 DPI, a SIZE cx then cy, a RECT left, top, right,
  // bottom, a string with its length; the section adds nothing of its own.
  const auto typedBytes = [](BYTE nLength, const char* pszText) {
    Bytes bytes = {
        0x01, 0x00, 0x00, 0x00,                                               // b
        0xF9, 0xFF, 0xFF, 0xFF,                                               // l
        0x78, 0x56, 0x34, 0x12,                                               // n
        0xC8, 0x00, 0x00, 0x00,                                               // w: 300 at 144 DPI
        0x1E, 0x00, 0x00, 0x00,                                               // h: 45 at 144 DPI
        0x01, 0x00, 0x00, 0x00, 0xFE, 0xFF, 0xFF, 0xFF,                       // s
        0x14, 0x00, 0x00, 0x00, 0x28, 0x00, 0x00, 0x00,                       // d: 30, 60 at 144 DPI
        0x02, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00,
        0x64, 0x00, 0x00, 0x00,                                               // r: 3, 6, 9, 150 at 144 DPI
        0xFF, 0xFE, 0xFF, nLength,                                            // t
    };
    // Widens each ASCII character to two bytes, so 't' becomes 74 00. The length byte is passed
    // separately and must match the text.
    for (const char* p = pszText; *p; ++p) bytes.insert(bytes.end(), {static_cast<BYTE>(*p), 0x00});
    return bytes;
  };
  Bytes expected = typedBytes(4, "text");
  const Bytes inner = typedBytes(5, "inner");
  expected.insert(expected.end(), inner.begin(), inner.end());
  EXPECT_EQ(plain, expected);
  EXPECT_EQ(derived, expected);
  // Nine and not eighteen: the nine values inside the section go to the section's own exchange,
  // which is of the plain form and does not count.
  EXPECT_EQ(nStoredThroughExchangeProp, kTypedCalls);

  TypedValues plainOuter, plainInner, derivedOuter, derivedInner;
  LoadArchive(plain, [&](CKTPPropExchange* pPX, CArchive&) { ExchangeTypedWithSection(pPX, plainOuter, plainInner); });
  int nLoadedThroughExchangeProp = 0;
  // Reads the bytes the plain form wrote, which also shows that the two forms can load each
  // other's data.
  LoadArchive(plain, [&](CKTPPropExchange*, CArchive& ar) {
    auto* pPX = new CCountingArchiveExchange(ar);
    ExchangeTypedWithSection(pPX, derivedOuter, derivedInner);
    nLoadedThroughExchangeProp = pPX->m_nValues;
    pPX->InternalRelease();
  });
  EXPECT_EQ(nLoadedThroughExchangeProp, kTypedCalls);
  EXPECT_TRUE(SameValues(plainOuter, stored));
  EXPECT_TRUE(SameValues(plainInner, storedInner));
  EXPECT_TRUE(SameValues(derivedOuter, stored));
  EXPECT_TRUE(SameValues(derivedInner, storedInner));
  // Undoes the 144 DPI set above, so later tests do not scale by it.
  pDpi->Init(0, 0, TRUE);
}

// A value cut short by the end of the data is the archive's error and
// leaves the variable as it was, straight to the archive as through
// ExchangeProp.
TEST(KTPPropExchangeArchive, ATypedValueCutShortLeavesTheVariable) {
  // Each length stops short of the full value. Four bytes of a SIZE are a whole cx and no cy, and
  // twelve of a RECT lack only the bottom, so a function that assigned members as they arrived
  // would change v and be caught.
  const struct {
    const char* pszName;
    size_t nBytes;
    std::function<void(CKTPPropExchange*, TypedValues&)> fnExchange;
  } cases[] = {
      {"long", 3, [](CKTPPropExchange* pPX, TypedValues& v) { PX_Long(pPX, L"l", v.l, 0); }},
      {"size", 4, [](CKTPPropExchange* pPX, TypedValues& v) { PX_Size(pPX, L"s", v.sz, SIZE{}); }},
      {"dpi size", 7, [](CKTPPropExchange* pPX, TypedValues& v) { PX_DPI_Size(pPX, L"d", v.szDpi, SIZE{}); }},
      {"dpi rect", 12, [](CKTPPropExchange* pPX, TypedValues& v) { PX_DPI_Rect(pPX, L"r", v.rcDpi, RECT{}); }},
      {"string", 6, [](CKTPPropExchange* pPX, TypedValues& v) { PX_String(pPX, L"t", v.str, L""); }},
  };
  TypedValues before;
  before.l = 9;
  before.sz = {9, 9};
  before.szDpi = {9, 9};
  before.rcDpi = {9, 9, 9, 9};
  before.str = L"kept";
  // A string of three characters: its prefix and one of them.
  const Bytes data = {0xFF, 0xFE, 0xFF, 3, 'a', 0, 'b', 0, 'c', 0, 1, 2, 3, 4, 5, 6};
  for (const auto& c : cases) {
    TypedValues v = before;
    int nCause = -1;
    try {
      LoadArchive(Bytes(data.begin(), data.begin() + c.nBytes),
                  [&](CKTPPropExchange* pPX, CArchive&) { c.fnExchange(pPX, v); });
    } catch (CArchiveException* e) {
      nCause = e->m_cause;
      e->Delete();
    }
    EXPECT_EQ(nCause, CArchiveException::endOfFile) << c.pszName;
    EXPECT_TRUE(SameValues(v, before)) << c.pszName;
  }
}

// ---- the base form, through a form keyed by names ------------------------------

TEST(KTPPropExchange, BlobsAreLettersLowNibbleFirst) {
  KeyedStore store;
  {
    // The second argument is the direction: FALSE stores into the map, TRUE loads from it.
    auto* pPX = new CKeyedExchange(store, FALSE);
    BYTE data[2] = {0x12, 0xAB};
    BYTE* pData = data;
    DWORD cbSize = 2;
    EXPECT_TRUE(pPX->ExchangeBlob(L"Data", &pData, &cbSize));
    pPX->InternalRelease();
  }
  // Each half byte becomes a letter from 'A' for 0, the low half first. 0x12 gives 2 and 1, so
  // "CB"; 0xAB gives 11 and 10, so "LK".
  EXPECT_EQ(std::get<CString>(store[L"Data"]), L"CBLK");

  // Empty text is a valid blob of no bytes, while an absent key is a failure. Three letters cannot
  // form whole bytes and are refused. When the given buffer is too small, cbSize keeps the
  // capacity passed in.
  const struct {
    const char* what;
    const wchar_t* text;  // null: absent
    DWORD cbGiven;        // 0: let the exchange allocate
    BOOL bResult;
    DWORD cbSize;
  } cases[] = {
      {"two bytes", L"CBLK", 0, TRUE, 2},
      {"into a buffer that fits", L"CBLK", 2, TRUE, 2},
      {"into a buffer too small", L"CBLK", 1, FALSE, 1},
      {"empty text", L"", 0, TRUE, 0},
      {"odd length", L"CBL", 0, FALSE, 0},
      {"absent", nullptr, 0, FALSE, 0},
  };
  for (const auto& c : cases) {
    KeyedStore loadStore;
    if (c.text != nullptr) loadStore[L"Data"] = CString(c.text);
    auto* pPX = new CKeyedExchange(loadStore, TRUE);
    BYTE buffer[4] = {};
    BYTE* pData = c.cbGiven != 0 ? buffer : nullptr;
    DWORD cbSize = c.cbGiven;
    EXPECT_EQ(pPX->ExchangeBlob(L"Data", &pData, &cbSize), c.bResult) << c.what;
    EXPECT_EQ(cbSize, c.cbSize) << c.what;
    if (c.bResult && c.cbSize == 2) {
      EXPECT_EQ(pData[0], 0x12) << c.what;
      EXPECT_EQ(pData[1], 0xAB) << c.what;
    }
    // Only a buffer the exchange allocated may be freed, never the local array. After a failure
    // the pointer may be null, which free accepts.
    if (pData != buffer) std::free(pData);
    pPX->InternalRelease();
  }
}

TEST(KTPPropExchange, ObjectsAreMadeOnlyOfTheExpectedClass) {
  KeyedStore store;
  {
    auto* pPX = new CKeyedExchange(store, FALSE);
    CPXSampleItem item;
    CObject* pObject = &item;
    EXPECT_TRUE(pPX->ExchangeObjectInstance(&pObject, RUNTIME_CLASS(CPXSampleItem)));
    pPX->InternalRelease();
  }
  EXPECT_EQ(std::get<CString>(store[L"Class"]), L"CPXSampleItem");

  // The name must match the expected class exactly, including case, and neither its base CObject
  // nor another registered class will do. A missing name falls back to the expected class, but an
  // empty one is refused.
  const struct {
    const wchar_t* className;  // null: absent
    BOOL bResult;
  } cases[] = {
      {L"CPXSampleItem", TRUE},
      {nullptr, TRUE},  // the expected class stands in
      {L"CPXHostileObj", FALSE},
      {L"CPXUnknownCls", FALSE},
      {L"cpxsampleitem", FALSE},
      {L"CObject", FALSE},
      {L"", FALSE},
  };
  for (const auto& c : cases) {
    KeyedStore loadStore;
    if (c.className != nullptr) loadStore[L"Class"] = CString(c.className);
    auto* pPX = new CKeyedExchange(loadStore, TRUE);
    CPXHostileObj::s_nConstructed = 0;
    CObject* pObject = nullptr;
    EXPECT_EQ(pPX->ExchangeObjectInstance(&pObject, RUNTIME_CLASS(CPXSampleItem)), c.bResult) << c.className;
    EXPECT_EQ(pObject != nullptr, c.bResult != FALSE);
    if (pObject != nullptr) {
      EXPECT_TRUE(pObject->IsKindOf(RUNTIME_CLASS(CPXSampleItem)));
    }
    EXPECT_EQ(CPXHostileObj::s_nConstructed, 0) << "a class named by the data ran its constructor";
    delete pObject;
    pPX->InternalRelease();
  }
}

TEST(KTPPropExchange, SerializeGoesThroughABlobAndFailsCleanly) {
  KeyedStore store;
  {
    auto* pPX = new CKeyedExchange(store, FALSE);
    CPXSampleItem item;
    item.m_nValue = 0x01020304;
    EXPECT_TRUE(PX_Serialize(pPX, L"Item", &item));
    pPX->InternalRelease();
  }
  // 0x01020304 is archived lowest byte first as 04 03 02 01, and each byte gives its low half
  // first: "EA", "DA", "CA", "BA".
  EXPECT_EQ(std::get<CString>(store[L"Item"]), L"EADACABA");

  // "EADACA" is a well-formed blob of three bytes, so the failure arises only when Serialize asks
  // for the fourth. PX_Serialize has to answer that with FALSE, since nothing here catches an
  // exception.
  const struct {
    const char* what;
    const wchar_t* text;
    BOOL bResult;
  } cases[] = {
      {"whole", L"EADACABA", TRUE},
      {"cut short", L"EADACA", FALSE},
      {"empty", L"", FALSE},
      {"absent", nullptr, FALSE},
  };
  for (const auto& c : cases) {
    KeyedStore loadStore;
    if (c.text != nullptr) loadStore[L"Item"] = CString(c.text);
    auto* pPX = new CKeyedExchange(loadStore, TRUE);
    CPXSampleItem item;
    EXPECT_EQ(PX_Serialize(pPX, L"Item", &item), c.bResult) << c.what;
    if (c.bResult) {
      EXPECT_EQ(item.m_nValue, 0x01020304);
    }
    pPX->InternalRelease();
  }
}

TEST(KTPPropExchange, EnumeratorNamesItsSectionsAndSectionsInherit) {
  KeyedStore store;
  auto* pPX = new CKeyedExchange(store, FALSE);
  pPX->m_dwData = 7;
  pPX->m_dwData2 = 9;
  pPX->SetUserFlag(TRUE);
  CKTPPropExchangeEnumeratorPtr enumerator(pPX->GetEnumerator(L"Item"));
  POSITION pos = enumerator->GetPosition(3);
  EXPECT_EQ(enumerator->GetCount(), 3u);
  int nSections = 0;
  while (pos != nullptr) {
    CKTPPropExchangeSection section(enumerator->GetNext(pos));
    // The wrapper is first converted to the exchange pointer it holds. The downcast is valid
    // because a keyed exchange creates its sections as keyed exchanges.
    const auto inherited = static_cast<CKeyedExchange*>(static_cast<CKTPPropExchange*>(section))->GetInherited();
    EXPECT_EQ(inherited.dwData, 7u);
    EXPECT_EQ(inherited.dwData2, 0u) << "the second user value stays with its exchange";
    EXPECT_EQ(inherited.nSchema, CKTPPropExchange::kCurrentSchema);
    EXPECT_TRUE(inherited.bChild);
    EXPECT_TRUE(inherited.bUserFlag);
    EXPECT_TRUE(inherited.bUserFlag2);
    EXPECT_TRUE(inherited.bUserFlag3);
    ++nSections;
  }
  EXPECT_EQ(nSections, 3);
  EXPECT_EQ(pPX->m_sections, (std::vector<std::wstring>{L"Item0", L"Item1", L"Item2"}));
  EXPECT_EQ(std::get<long>(store[L"Count"]), 3);
  pPX->InternalRelease();

  // Without an exchange there is nothing to enumerate, so the position is null and a loop over it
  // never starts. The count is still recorded, and one above 0x7FFFFFFF is capped to that value.
  CKTPPropExchangeEnumerator orphan(nullptr, L"Item");
  EXPECT_EQ(orphan.GetPosition(5), nullptr);
  CKTPPropExchangeEnumerator huge(nullptr, L"Item");
  huge.GetPosition(0xFFFFFFFF);
  EXPECT_EQ(huge.GetCount(), 0x7FFFFFFFu);
}

TEST(KTPPropExchange, DpiLengthsAreStoredAt96AndNotSetStaysAsItIs) {
  CKTPDpi* pDpi = KTPDpiHelper();
  pDpi->Init(144, 144, TRUE);
  // The smallest LONG marks a length that was never set. It must bypass the scaling in both
  // directions, since two thirds of it would be an ordinary, meaningless length.
  const LONG kNotSet = static_cast<LONG>(0x80000000);
  KeyedStore store;
  {
    auto* pPX = new CKeyedExchange(store, FALSE);
    long lWidth = 150;
    SIZE sz = {30, 60};
    EXPECT_TRUE(PX_DPI_Long(pPX, L"Width", lWidth, 0));
    EXPECT_TRUE(PX_DPI_LongY(pPX, L"Height", lWidth, 0));
    EXPECT_TRUE(PX_DPI_Size(pPX, L"Size", sz, SIZE{}));
    EXPECT_EQ(lWidth, 150) << "storing leaves the variable as it is";
    EXPECT_EQ(sz.cx, 30);
    pPX->InternalRelease();
  }
  // 150 at 144 DPI is 150 * 96 / 144 = 100, horizontally and vertically alike. Loading reverses
  // this and gives 150 again.
  EXPECT_EQ(std::get<long>(store[L"Width"]), 100);
  EXPECT_EQ(std::get<long>(store[L"Height"]), 100);
  {
    auto* pPX = new CKeyedExchange(store, TRUE);
    long lWidth = 0;
    EXPECT_TRUE(PX_DPI_Long(pPX, L"Width", lWidth, 0));
    EXPECT_EQ(lWidth, 150);
    long lMissing = 0;
    EXPECT_TRUE(PX_DPI_Long(pPX, L"Missing", lMissing, 20));
    EXPECT_EQ(lMissing, 30) << "a default is a length at 96 DPI too";
    pPX->InternalRelease();
  }

  // The archive form keeps rectangles: "not set" both ways, others scaled.
  RECT rcNotSet = {kNotSet, kNotSet, kNotSet, kNotSet};
  RECT rcMargins = {30, 60, 90, 120};
  const RECT rcNone = {};
  const Bytes bytes = StoreArchive([&](CKTPPropExchange* pPX, CArchive&) {
    EXPECT_TRUE(PX_DPI_Rect(pPX, L"NotSet", rcNotSet, rcNone));
    EXPECT_TRUE(PX_DPI_Rect(pPX, L"Margins", rcMargins, rcNone));
  });
  // Two rectangles of 16 bytes each. The first begins with the unscaled mark 0x80000000, lowest
  // byte first, and the second begins at offset 16 with its left edge of 30 stored as 20.
  ASSERT_EQ(bytes.size(), 32u);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{0, 0, 0, 0x80}));
  EXPECT_EQ(Bytes(bytes.begin() + 16, bytes.begin() + 20), (Bytes{20, 0, 0, 0}));
  RECT rcLoadedNotSet = {}, rcLoadedMargins = {};
  LoadArchive(bytes, [&](CKTPPropExchange* pPX, CArchive&) {
    PX_DPI_Rect(pPX, L"NotSet", rcLoadedNotSet, rcNone);
    PX_DPI_Rect(pPX, L"Margins", rcLoadedMargins, rcNone);
  });
  EXPECT_TRUE(::EqualRect(&rcLoadedNotSet, &rcNotSet));
  EXPECT_TRUE(::EqualRect(&rcLoadedMargins, &rcMargins));
  pDpi->Init(0, 0, TRUE);
}

// Each function must test the pointer before using it and report FALSE. PX_Long appears twice
// because its forms with and without a default are separate calls.
TEST(KTPPropExchange, EveryTypedFunctionRefusesANullExchange) {
  BOOL b = FALSE;
  long l = 0;
  SIZE sz = {};
  RECT rc = {};
  CString str;
  CPXSampleItem item;
  EXPECT_FALSE(PX_Bool(nullptr, L"x", b, FALSE));
  EXPECT_FALSE(PX_Long(nullptr, L"x", l, 0));
  EXPECT_FALSE(PX_Long(nullptr, L"x", l));
  EXPECT_FALSE(PX_DPI_Long(nullptr, L"x", l, 0));
  EXPECT_FALSE(PX_DPI_LongY(nullptr, L"x", l, 0));
  EXPECT_FALSE(PX_Size(nullptr, L"x", sz, sz));
  EXPECT_FALSE(PX_DPI_Size(nullptr, L"x", sz, sz));
  EXPECT_FALSE(PX_DPI_Rect(nullptr, L"x", rc, rc));
  EXPECT_FALSE(PX_String(nullptr, L"x", str, L""));
  EXPECT_FALSE(PX_Serialize(nullptr, L"x", &item));
}
