// COleVariant and COleDateTime through the archive: the exact bytes of each
// kept type, refusal of types that cannot be kept, and loading of damaged
// data, which must end in success or an archive exception with the target
// untouched and no allocation sized by a claimed length.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/testkit/AllocationProbe.h"
#include "platform/tests/ArchiveBytes.h"

namespace {

using archive_bytes::Bytes;

using archive_bytes::archiveCause;
using archive_bytes::load;
using archive_bytes::store;

// Stores variants and dates, compares the bytes with an expectation built by hand, then loads them
// and compares the values. Plain values are given as raw 64-bit patterns, which typed puts into a
// variant and bitsOf makes from floating-point numbers, while text makes the string variants.
// Refusals are checked by the cause of the archive exception, where -1 stands for a run without
// one. The last part cuts and alters one valid archive and accepts only a clean load or an archive
// exception, with a limit on the largest allocation.
template <class T>
ULONGLONG bitsOf(T value) {
  // Zeroed first, so a 4-byte float leaves the upper half 0: -1.5f gives 0xBFC00000.
  ULONGLONG bits = 0;
  std::memcpy(&bits, &value, sizeof(T));
  return bits;
}

// Sets the union and the type without any conversion. Suited only to types that own nothing, since
// for a string or an object the bits would be taken as a pointer to free.
COleVariant typed(VARTYPE vt, ULONGLONG bits) {
  COleVariant v;
  v.ullVal = bits;
  v.vt = vt;
  return v;
}

COleVariant text(const std::wstring& s) {
  COleVariant v;
  v.vt = VT_BSTR;
  // The explicit length keeps embedded nulls, at which a null-terminated copy would stop. The
  // variant owns the string from here on.
  v.bstrVal = ::SysAllocStringLen(s.data(), static_cast<UINT>(s.size()));
  return v;
}

TEST(OleArchiveTest, EachKeptVariantTypeIsItsTypeWordThenItsValueBytes) {
  struct Case {
    VARTYPE vt;
    ULONGLONG bits;
    // How many low bytes of bits belong to the value. It is 0 for VT_EMPTY and VT_NULL, which
    // consist of the type word alone.
    size_t valueBytes;
  };
  const Case cases[] = {
      {VT_EMPTY, 0, 0},
      {VT_NULL, 0, 0},
      {VT_I1, 0x80, 1},
      {VT_UI1, 0xAB, 1},
      {VT_I2, 0x8001, 2},
      {VT_UI2, 0xFFFE, 2},
      {VT_BOOL, 0xFFFF, 2},
      {VT_I4, 0x80000001, 4},
      {VT_UI4, 0xFFFFFFFE, 4},
      {VT_INT, 0x12345678, 4},
      {VT_UINT, 0x87654321, 4},
      {VT_ERROR, 0x80004005, 4},
      {VT_R4, bitsOf(-1.5f), 4},
      {VT_I8, 0x8877665544332211, 8},
      {VT_UI8, 0xFFFFFFFFFFFFFFFE, 8},
      {VT_CY, 0x800000017FFFFFFF, 8},  // low 32 bits first, then the signed high
      {VT_R8, bitsOf(-2.25e300), 8},
      {VT_DATE, bitsOf(45000.75), 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vt);
    const COleVariant value = typed(c.vt, c.bits);
    const Bytes bytes = store([&](CArchive& ar) { ar << value; });
    Bytes expected{static_cast<BYTE>(c.vt), static_cast<BYTE>(c.vt >> 8)};
    // Low byte first: VT_I2 with 0x8001 gives 02 00 for the type and then 01 80.
    for (size_t k = 0; k < c.valueBytes; ++k) expected.push_back(static_cast<BYTE>(c.bits >> (8 * k)));
    EXPECT_EQ(bytes, expected);
    load(bytes, [&](CArchive& ar) {
      // Starts as a string, so loading has to replace a variant that already owns memory.
      COleVariant back(L"previous");
      ar >> back;
      EXPECT_EQ(back.vt, c.vt);
      EXPECT_TRUE(back == value);
      if (c.valueBytes) {
        // Compares only the bytes that belong to the type; the rest of the union carries no
        // meaning.
        EXPECT_EQ(std::memcmp(&back.ullVal, &c.bits, c.valueBytes), 0);
      }
      // Loading must use up exactly what storing wrote, or the next value in a longer archive
      // would be read from the wrong place.
      EXPECT_TRUE(ar.IsBufferEmpty());
    });
  }
}

TEST(OleArchiveTest, StringVariantsUseTheArchiveStringPrefix) {
  struct Case {
    std::wstring text;
    // A marker and the length in characters. Short lengths take one byte; 300 takes 0xFF and then
    // a word, 0x012C, stored as 2C 01.
    Bytes prefix;
  };
  const Case cases[] = {
      {L"", {0xFF, 0xFE, 0xFF, 0x00}},
      {L"ab", {0xFF, 0xFE, 0xFF, 0x02}},
      {std::wstring(L"a\0b", 3), {0xFF, 0xFE, 0xFF, 0x03}},  // embedded nulls survive
      {std::wstring(300, L'\u0416'), {0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size());
    const COleVariant value = text(c.text);
    const Bytes bytes = store([&](CArchive& ar) { ar << value; });
    Bytes expected{VT_BSTR, 0};
    expected.insert(expected.end(), c.prefix.begin(), c.prefix.end());
    const BYTE* chars = reinterpret_cast<const BYTE*>(c.text.data());
    // Two bytes for each character and no terminator: "ab" adds 61 00 62 00.
    expected.insert(expected.end(), chars, chars + 2 * c.text.size());
    EXPECT_EQ(bytes, expected);
    load(bytes, [&](CArchive& ar) {
      COleVariant back;
      ar >> back;
      EXPECT_TRUE(back == value);
    });
  }
  // A null BSTR is the empty string, and comes back as an allocated empty one.
  COleVariant null;
  null.vt = VT_BSTR;
  null.bstrVal = nullptr;
  const Bytes bytes = store([&](CArchive& ar) { ar << null; });
  EXPECT_EQ(bytes, (Bytes{VT_BSTR, 0, 0xFF, 0xFE, 0xFF, 0x00}));
  load(bytes, [&](CArchive& ar) {
    COleVariant back;
    ar >> back;
    ASSERT_EQ(back.vt, VT_BSTR);
    ASSERT_NE(back.bstrVal, nullptr);
    EXPECT_EQ(::SysStringLen(back.bstrVal), 0u);
  });
}

TEST(OleArchiveTest, TypesThatCannotBeKeptAreRefusedBeforeAByteIsWritten) {
  LONG referenced = 5;
  for (const VARTYPE vt : {VARTYPE(VT_DISPATCH), VARTYPE(VT_UNKNOWN), VARTYPE(VT_DECIMAL), VARTYPE(VT_VARIANT),
                           VARTYPE(VT_ARRAY | VT_I4), VARTYPE(VT_BYREF | VT_I4)}) {
    SCOPED_TRACE(vt);
    COleVariant value;
    value.vt = vt;
    // The by-reference type gets a real LONG to point at, so code that followed the pointer would
    // still read valid memory.
    value.plVal = vt == (VT_BYREF | VT_I4) ? &referenced : nullptr;
    const Bytes bytes = store([&](CArchive& ar) {
      // Something valid goes in first. The size of 4 afterwards shows that the refused variant did
      // not even leave its type word behind.
      ar << DWORD{0x11223344};
      EXPECT_EQ(archiveCause([&] { ar << value; }), CArchiveException::genericException);
    });
    EXPECT_EQ(bytes.size(), 4u);
    value.vt = VT_EMPTY;  // nothing of the made-up contents is to be freed
  }
}

TEST(OleArchiveTest, UnknownStoredTypesAreRefusedAndTheTargetKept) {
  for (const WORD vt : {WORD(VT_DISPATCH), WORD(VT_UNKNOWN), WORD(VT_DECIMAL), WORD(15), WORD(VT_VOID),
                        WORD(VT_ARRAY | VT_I4), WORD(VT_BYREF | VT_BSTR), WORD(0xFFFF)}) {
    SCOPED_TRACE(vt);
    Bytes bytes{static_cast<BYTE>(vt), static_cast<BYTE>(vt >> 8)};
    bytes.resize(bytes.size() + 16, 0);  // enough for any value, so only the type can fail
    load(bytes, [&](CArchive& ar) {
      COleVariant target(7L);
      EXPECT_EQ(archiveCause([&] { ar >> target; }), CArchiveException::badSchema);
      // The type has to be checked before the old value is cleared, or the 7 would be lost.
      EXPECT_TRUE(target == COleVariant(7L));
    });
  }
}

TEST(OleArchiveTest, DatesAreTheirStatusThenTheirValue) {
  struct Case {
    DATE dt;
    COleDateTime::DateTimeStatus status;
  };
  const Case cases[] = {
      {45000.25, COleDateTime::valid}, {-1.25, COleDateTime::valid}, {0, COleDateTime::null},
      {0, COleDateTime::invalid},      {3.5, COleDateTime::error},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    COleDateTime date(c.dt);
    // Set after construction, because the status is stored apart from the value: two of the cases
    // share the value 0 and differ only in status.
    date.SetStatus(c.status);
    const Bytes bytes = store([&](CArchive& ar) { ar << date; });
    Bytes expected(4 + 8);
    const LONG status = c.status;
    std::memcpy(expected.data(), &status, 4);
    std::memcpy(expected.data() + 4, &c.dt, 8);
    EXPECT_EQ(bytes, expected);
    load(bytes, [&](CArchive& ar) {
      COleDateTime back(1.0);
      // Starts with a status other than the expected one, so a load that forgot the status would
      // show.
      back.SetStatus(c.status == COleDateTime::valid ? COleDateTime::invalid : COleDateTime::valid);
      ar >> back;
      EXPECT_EQ(back.GetStatus(), c.status);
      EXPECT_EQ(back.m_dt, c.dt);
    });
  }
  // A status the date cannot have is refused, and the date kept.
  for (const LONG status : {LONG(3), LONG(-2), LONG(0x7FFFFFFF)}) {
    SCOPED_TRACE(status);
    Bytes bytes(12, 0);
    std::memcpy(bytes.data(), &status, 4);
    load(bytes, [&](CArchive& ar) {
      COleDateTime target(2.5);
      EXPECT_EQ(archiveCause([&] { ar >> target; }), CArchiveException::badSchema);
      EXPECT_EQ(target.m_dt, 2.5);
      EXPECT_EQ(target.GetStatus(), COleDateTime::valid);
    });
  }
}

// ---- damaged archives

constexpr int kVariants = 7;

// The seven variants must agree with kVariants, and the date and string must follow them, because
// the reader relies on this order.
Bytes validVariantArchive() {
  COleDateTime date(45000.5);
  return store([&](CArchive& ar) {
    ar << typed(VT_I4, 0x01020304) << text(L"first") << typed(VT_CY, 0x1122334455667788) << typed(VT_EMPTY, 0)
       << text(std::wstring(300, L'x')) << typed(VT_BOOL, 0xFFFF) << typed(VT_R8, bitsOf(1.5));
    ar << date << CString(L"end");
  });
}

void readVariantArchiveBack(const Bytes& bytes) {
  load(bytes, [](CArchive& ar) {
    for (int k = 0; k < kVariants; ++k) {
      COleVariant v;
      ar >> v;
    }
    COleDateTime date;
    CString end;
    ar >> date >> end;
  });
}

// Loads one damaged archive; false when it failed other than as documented.
bool variantLoadsOrFailsCleanly(const Bytes& bytes, std::string& failure) {
  // Reset for each load, so the figure covers this archive alone.
  g_largestAllocation = 0;
  try {
    readVariantArchiveBack(bytes);
  } catch (CArchiveException* e) {
    // MFC exceptions are thrown by pointer and have to be deleted by whoever catches them. This
    // type is an accepted outcome, so it is caught ahead of its base class and sets no failure.
    e->Delete();
  } catch (CException* e) {
    failure = std::string("unexpected exception ") + e->GetRuntimeClass()->m_lpszClassName;
    e->Delete();
  }
  // The longest string in the valid archive takes 600 bytes, so 64 KB leaves ample room. A buffer
  // sized by a damaged length such as 0x7FFFFFFF would exceed it.
  if (failure.empty() && g_largestAllocation.load() > 64 * 1024) {
    failure = "allocation of " + std::to_string(g_largestAllocation.load()) + " bytes";
  }
  return failure.empty();
}

TEST(OleArchiveFuzzTest, DamagedVariantArchivesLoadOrFailWithAnArchiveException) {
  const Bytes valid = validVariantArchive();
  // The undamaged archive must load first, or the failures below would prove nothing.
  ASSERT_EQ(archiveCause([&] { readVariantArchiveBack(valid); }), -1);
  std::string failure;
  for (size_t length = 0; length < valid.size(); ++length) {
    ASSERT_TRUE(variantLoadsOrFailsCleanly(Bytes(valid.begin(), valid.begin() + length), failure))
        << "truncated at " << length << ": " << failure;
    // Being well behaved is not enough for a shortened archive: the reader asks for every stored
    // byte, so each cut must end in an exception.
    ASSERT_NE(archiveCause([&] { readVariantArchiveBack(Bytes(valid.begin(), valid.begin() + length)); }), -1)
        << "a truncated archive read in full at " << length;
  }
  // The replacement values include type words: 0x0008 is VT_BSTR, which turns the following value
  // bytes into a string prefix, and 0x4003 is VT_BYREF with VT_I4, which must be refused. An empty
  // result means that no mutation failed.
  const std::string mutation = archive_bytes::firstFailingMutation(
      valid, {0x00, 0x08, 0xFF}, {0x0000, 0x0008, 0x000E, 0x4003, 0x7FFF, 0xFFFE, 0xFFFF},
      {0, 0xFF, 0xFFFF, 0x7FFFFFFF, 0xFFFFFFFE, 0xFFFFFFFF},
      [&](const Bytes& mutated) { return variantLoadsOrFailsCleanly(mutated, failure); });
  EXPECT_EQ(mutation, "") << failure;
}

}  // namespace
