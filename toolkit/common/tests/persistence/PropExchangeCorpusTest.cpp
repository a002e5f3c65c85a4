// Damaged property-exchange archives: a sample settings object is stored
// once, then the stored bytes are cut, given huge counts, made to name
// unknown or unexpected classes, and flipped byte by byte. Every load must
// end in FALSE or the archive's error, allocate nothing near what the data
// claims, and never construct an object of a class it did not expect.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "tests/testkit/AllocationProbe.h"
#include "toolkit/common/tests/persistence/ExchangeFixture.h"

namespace {
using Bytes = std::vector<BYTE>;

// The largest allocation a load may make: the archive's buffer, one step of a
// blob, the sample's own few values. Far below any claimed length.
constexpr size_t kAllocationBound = 256 * 1024;

// One Exchange serves both directions, so storing and loading follow the same order of values. The
// struct owns pBlob and pItem, which a load may have filled before it failed; the destructor
// releases them either way.
struct SampleSettings {
  long lWidth = 0;
  CString strTitle;
  RECT rcMargins = {};
  std::vector<CString> names;
  BYTE* pBlob = nullptr;
  DWORD cbBlob = 0;
  CObject* pItem = nullptr;
  CPXSampleItem extra;
  // Called when storing, just before the named count is written.
  std::function<void(const char*)> onMark;

  SampleSettings() = default;
  // A copy would release the same blob and item twice.
  SampleSettings(const SampleSettings&) = delete;
  ~SampleSettings() {
    std::free(pBlob);
    delete pItem;
  }

  // The first step to fail returns FALSE and leaves the fields read so far in place. Moving a step
  // changes the stored layout, and the marks must stay directly before the counts they locate.
  BOOL Exchange(CKTPPropExchange* pPX) {
    pPX->ExchangeSchema();
    if (!PX_Long(pPX, L"Width", lWidth, 0)) return FALSE;
    if (!PX_String(pPX, L"Title", strTitle, L"")) return FALSE;
    if (!PX_DPI_Rect(pPX, L"Margins", rcMargins, RECT{})) return FALSE;

    Mark(pPX, "entries");
    CKTPPropExchangeEnumeratorPtr enumerator(pPX->GetEnumerator(L"Entry"));
    POSITION pos = enumerator->GetPosition(static_cast<DWORD>(names.size()), TRUE);
    // The size has already been passed to GetPosition, so clearing here only drops old names
    // before the loaded ones are appended.
    if (pPX->IsLoading()) names.clear();
    // Only storing reads names[i]. A load appends one name per entry actually read and reserves
    // nothing for the count the archive claims.
    for (size_t i = 0; pos != nullptr; ++i) {
      CKTPPropExchangeSection section(enumerator->GetNext(pos));
      CString strName = pPX->IsLoading() ? CString() : names[i];
      if (!PX_String(section, L"Name", strName, L"")) return FALSE;
      if (pPX->IsLoading()) names.push_back(strName);
    }

    Mark(pPX, "blob");
    if (!pPX->ExchangeBlob(L"Blob", &pBlob, &cbBlob)) return FALSE;
    if (!pPX->ExchangeObjectInstance(&pItem, RUNTIME_CLASS(CPXSampleItem))) return FALSE;
    // The item must exist before its field can be exchanged: on a load pItem starts null and is
    // filled by the call above.
    if (!PX_Long(pPX, L"ItemValue", static_cast<CPXSampleItem*>(pItem)->m_nValue, 0)) return FALSE;
    return PX_Serialize(pPX, L"Extra", &extra);
  }

  void Mark(CKTPPropExchange* pPX, const char* what) {
    if (onMark && !pPX->IsLoading()) onMark(what);
  }
};

struct StoredSample {
  Bytes bytes;
  size_t entriesAt = 0;  // offset of the entries' count
  size_t blobAt = 0;     // offset of the blob's count
};

StoredSample StoreSample() {
  SampleSettings sample;
  sample.lWidth = 640;
  sample.strTitle = L"Sample";
  sample.rcMargins = {1, 2, 3, 4};
  sample.names = {L"first", L"second"};
  sample.cbBlob = 5;
  // From malloc because the destructor releases the blob with free.
  sample.pBlob = static_cast<BYTE*>(std::malloc(5));
  std::memcpy(sample.pBlob, "\x01\x02\x03\x04\x05", 5);
  auto* pItem = new CPXSampleItem;
  pItem->m_nValue = 99;
  sample.pItem = pItem;
  sample.extra.m_nValue = 7;

  StoredSample stored;
  stored.bytes = StoreArchive([&](CKTPPropExchange* pPX, CArchive& ar) {
    // Set inside the callback because the archive exists only while StoreArchive runs.
    sample.onMark = [&](const char* what) {
      // The archive buffers its writes, so without the flush the file's length would lag behind;
      // after it, the length is the offset of the next byte written.
      ar.Flush();
      const auto nAt = static_cast<size_t>(ar.GetFile()->GetLength());
      (std::strcmp(what, "entries") == 0 ? stored.entriesAt : stored.blobAt) = nAt;
    };
    EXPECT_TRUE(sample.Exchange(pPX));
  });
  return stored;
}

enum class Outcome { Loaded, Refused, ArchiveError };

// The sample belongs to the caller so that whatever a failed load left in it can still be
// inspected. Only archive exceptions become an outcome; any other leaves this function and fails
// the test.
Outcome LoadSample(const Bytes& bytes, SampleSettings& sample) {
  try {
    BOOL bResult = FALSE;
    LoadArchive(bytes, [&](CKTPPropExchange* pPX, CArchive&) { bResult = sample.Exchange(pPX); });
    return bResult ? Outcome::Loaded : Outcome::Refused;
  } catch (CArchiveException* e) {
    e->Delete();
    return Outcome::ArchiveError;
  }
}

// Replaces the two-byte count at nAt with the given bytes.
Bytes WithCount(const Bytes& bytes, size_t nAt, const Bytes& count) {
  // Six bytes in place of two make the archive four longer, and everything after the count moves
  // along unchanged.
  Bytes damaged(bytes.begin(), bytes.begin() + nAt);
  damaged.insert(damaged.end(), count.begin(), count.end());
  damaged.insert(damaged.end(), bytes.begin() + nAt + 2, bytes.end());
  return damaged;
}

// Both names must have the same length, since strlen(from) bytes are overwritten in place; the
// three class names used here have 13 characters each. Only the first occurrence changes.
Bytes WithClassName(const Bytes& bytes, const char* from, const char* to) {
  Bytes damaged(bytes);
  const size_t nLength = std::strlen(from);
  const auto found = std::search(damaged.begin(), damaged.end(), from, from + nLength);
  EXPECT_NE(found, damaged.end());
  if (found != damaged.end()) std::memcpy(&*found, to, nLength);
  return damaged;
}
}  // namespace

// The baseline for the damage tests: the untouched archive loads, so a refusal there comes from
// the damage.
TEST(KTPPropExchangeCorpus, TheSampleLoadsBackWhole) {
  const StoredSample stored = StoreSample();
  SampleSettings sample;
  ASSERT_EQ(LoadSample(stored.bytes, sample), Outcome::Loaded);
  EXPECT_EQ(sample.lWidth, 640);
  EXPECT_EQ(sample.strTitle, L"Sample");
  EXPECT_EQ(sample.rcMargins.bottom, 4);
  EXPECT_EQ(sample.names, (std::vector<CString>{L"first", L"second"}));
  ASSERT_EQ(sample.cbBlob, 5u);
  EXPECT_EQ(sample.pBlob[4], 5);
  ASSERT_NE(sample.pItem, nullptr);
  EXPECT_EQ(static_cast<CPXSampleItem*>(sample.pItem)->m_nValue, 99);
  EXPECT_EQ(sample.extra.m_nValue, 7);
  // Counts are little-endian words, 2 names as 02 00 and 5 blob bytes as 05 00. Finding them here
  // proves that the marked offsets are the ones WithCount must overwrite.
  EXPECT_EQ(Bytes(stored.bytes.begin() + stored.entriesAt, stored.bytes.begin() + stored.entriesAt + 2), (Bytes{2, 0}));
  EXPECT_EQ(Bytes(stored.bytes.begin() + stored.blobAt, stored.bytes.begin() + stored.blobAt + 2), (Bytes{5, 0}));
}

TEST(KTPPropExchangeCorpus, DamagedArchivesFailCleanly) {
  const StoredSample stored = StoreSample();
  struct Case {
    std::string what;
    Bytes bytes;
  };
  // MFC writes a count too large for a word as the word 0xFFFF followed by a 32-bit value, so FF
  // FF, FF FF 00 00 claims 0x0000FFFF entries or bytes.
  std::vector<Case> corpus = {
      {"entries 0xFFFF", WithCount(stored.bytes, stored.entriesAt, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00})},
      {"entries 0xFFFFFFFF", WithCount(stored.bytes, stored.entriesAt, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
      {"blob 0xFFFF", WithCount(stored.bytes, stored.blobAt, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00})},
      {"blob 0xFFFFFFFF", WithCount(stored.bytes, stored.blobAt, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
      {"unknown class", WithClassName(stored.bytes, "CPXSampleItem", "CPXUnknownCls")},
      {"class of another kind", WithClassName(stored.bytes, "CPXSampleItem", "CPXHostileObj")},
  };
  // Cuts run from the empty archive to one byte short of whole, so none of them is the valid
  // sample.
  for (size_t n = 0; n < stored.bytes.size(); ++n) {
    corpus.push_back({"cut at " + std::to_string(n), Bytes(stored.bytes.begin(), stored.bytes.begin() + n)});
  }
  for (const Case& c : corpus) {
    // Both figures are globals and would otherwise carry over from the previous case.
    CPXHostileObj::s_nConstructed = 0;
    g_largestAllocation = 0;
    SampleSettings sample;
    EXPECT_NE(LoadSample(c.bytes, sample), Outcome::Loaded) << c.what;
    EXPECT_LE(g_largestAllocation.load(), kAllocationBound) << c.what;
    EXPECT_EQ(CPXHostileObj::s_nConstructed, 0) << c.what;
    // A load can fail after the item was created, so its class is checked whatever the outcome.
    if (sample.pItem != nullptr) {
      EXPECT_TRUE(sample.pItem->IsKindOf(RUNTIME_CLASS(CPXSampleItem))) << c.what;
    }
  }
}

TEST(KTPPropExchangeCorpus, EveryFlippedByteLoadsOrFailsWithinBounds) {
  const StoredSample stored = StoreSample();
  for (size_t n = 0; n < stored.bytes.size(); ++n) {
    // Each byte is damaged three ways: inverted, top bit flipped, lowest bit flipped. The entries'
    // low count byte 02 becomes FD, 82 and 03; inverting its high byte instead claims 0xFF02 =
    // 65282 entries.
    for (const BYTE mask : {BYTE{0xFF}, BYTE{0x80}, BYTE{0x01}}) {
      Bytes damaged(stored.bytes);
      damaged[n] ^= mask;
      CPXHostileObj::s_nConstructed = 0;
      g_largestAllocation = 0;
      SampleSettings sample;
      // The outcome is ignored because a flip may leave a valid archive, as when it only alters a
      // blob byte. What must hold in either case is checked below.
      LoadSample(damaged, sample);
      EXPECT_LE(g_largestAllocation.load(), kAllocationBound) << n;
      EXPECT_EQ(CPXHostileObj::s_nConstructed, 0) << n;
      if (sample.pItem != nullptr) {
        EXPECT_TRUE(sample.pItem->IsKindOf(RUNTIME_CLASS(CPXSampleItem))) << n;
      }
    }
  }
}
