// The ZIP reader: archives written here byte by byte (so that every field can
// lie), an archive packed by the build's own `cmake -E tar --format=zip`, and
// a hostile corpus whose every case ends in success or an error code, read
// from bytes that end right before a page nobody may touch.
#include "toolkit/common/zip/KTPZip.h"
#include "toolkit/common/tests/zip/ZipFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

using namespace zipfixture;

namespace {

// The archive's bytes placed so that the first byte after them is a
// no-access page: any read past the end faults at once.
class GuardedBytes {
 public:
  // The bytes end flush against the no-access page, so they seldom start on a page boundary. With
  // 4,096-byte pages, 100 bytes give a body of 4,096 and start at offset 3,996. Empty input gives
  // a body of 0, so the data pointer is the no-access page itself and nothing is copied. A read
  // before the first byte is not caught this way.
  explicit GuardedBytes(const std::string& bytes) {
    SYSTEM_INFO si;
    GetSystemInfo(&si);
    const size_t page = si.dwPageSize;
    const size_t body = (bytes.size() + page - 1) / page * page;
    m_base = static_cast<char*>(VirtualAlloc(nullptr, body + page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    DWORD old = 0;
    VirtualProtect(m_base + body, page, PAGE_NOACCESS, &old);
    m_data = m_base + body - bytes.size();
    if (!bytes.empty()) std::memcpy(m_data, bytes.data(), bytes.size());
    m_size = unsigned(bytes.size());
  }
  // MEM_RELEASE takes the address VirtualAlloc returned and a size of 0, which is why m_base is
  // kept beside m_data.
  ~GuardedBytes() { VirtualFree(m_base, 0, MEM_RELEASE); }
  // A copy would share m_base and release the same pages twice.
  GuardedBytes(const GuardedBytes&) = delete;
  GuardedBytes& operator=(const GuardedBytes&) = delete;
  const void* data() const { return m_data; }
  unsigned size() const { return m_size; }

 private:
  char* m_base = nullptr;
  char* m_data = nullptr;
  unsigned m_size = 0;
};

// An open archive, closed when it goes.
struct OpenArchive {
  // The parameter hides the member of the same name; this->bytes makes OpenZip read the guarded
  // copy and not the caller's string.
  explicit OpenArchive(const std::string& bytes, const char* password = nullptr)
      : bytes(bytes), handle(OpenZip(this->bytes.data(), this->bytes.size(), password)) {}
  // The handle is closed in the destructor's body, before the members go, so the pages are still
  // there while the reader shuts down.
  ~OpenArchive() {
    if (handle) CloseZip(handle);
  }
  // Has to stay declared before handle: members are initialised in this order, and handle's
  // initialiser reads bytes.
  GuardedBytes bytes;
  HZIP handle;
};

// The whole entry through a buffer of `chunk` bytes; the last result.
DWORD UnzipAll(HZIP h, int index, size_t chunk, std::string* out, int maxCalls = 1 << 20) {
  std::vector<char> buffer(chunk);
  out->clear();
  // Starts as "more" so that the loop makes its first call. If maxCalls runs out, "more" is also
  // what the caller gets, which no check for ZR_OK accepts.
  DWORD rc = ZR_MORE;
  for (int calls = 0; rc == ZR_MORE && calls < maxCalls; ++calls) {
    // Every piece but the last fills the buffer; the caller cuts the
    // last to the entry's size.
    rc = UnzipEntry(h, index, buffer.data(), unsigned(buffer.size()));
    // UnzipEntry does not say how many bytes it wrote, so the whole buffer is appended: 100 bytes
    // through a buffer of 40 leave 120 in *out. A failing call adds nothing, but the pieces before
    // it stay.
    if (rc == ZR_MORE || rc == ZR_OK) out->append(buffer.data(), buffer.size());
  }
  return rc;
}

// The whole entry, sized by its description.
DWORD ReadEntry(HZIP h, const wchar_t* name, std::string* out, size_t chunk = 0) {
  int index = -1;
  ZipEntry e;
  // Case is ignored here, so of two names that differ only in case the first in the directory is
  // read. If the lookup fails, *out is left as it was.
  DWORD rc = FindZipEntry(h, name, true, &index, &e);
  if (rc != ZR_OK) return rc;
  // A chunk of 0 means one buffer of the declared size, with one byte for an empty entry so that
  // the buffer has an address. An entry that lies about its size should go through UnzipAll with a
  // fixed chunk instead.
  if (!chunk) chunk = e.unc_size ? e.unc_size : 1;
  std::string all;
  rc = UnzipAll(h, index, chunk, &all);
  // Cuts the padding of the last piece. The minimum keeps a read that ended early from being
  // stretched with zeros to the declared size.
  all.resize(std::min<size_t>(all.size(), e.unc_size));
  *out = all;
  return rc;
}

// Widens byte by byte, which is right for ASCII only; names with other characters are written as
// wide literals in the tests.
std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// Joins the two halves into one count of 100-nanosecond units, so that times can be compared and
// added.
ULONGLONG Ticks(const FILETIME& ft) { return (ULONGLONG(ft.dwHighDateTime) << 32) | ft.dwLowDateTime; }

}  // namespace

TEST(ZipReader, StoredAndDeflatedEntriesReadBackWholeAndInPieces) {
  Archive a;
  a.entries = {Named("plain.txt", Pattern(5000, 1), 0), Named("Frame/BorderTop.xaml", Pattern(70000, 2)),
               Named("empty", "", 8), Named("empty-stored", "", 0)};
  // Build counts its offsets from behind the prefix, so the reader has to work out where the
  // archive proper begins.
  a.prefix = "some bytes in front of the archive";
  OpenArchive z(a.Build());
  ASSERT_TRUE(z.handle);
  // The sizes run from a single byte to more than the largest entry, so an entry comes both in
  // many pieces and in one.
  for (size_t chunk : {size_t(1), size_t(7), size_t(4096), size_t(100000)}) {
    for (const Entry& e : a.entries) {
      // At one byte a call the 70,000-byte entry would need 70,000 calls, so only the smaller
      // entries are read that way.
      if (chunk == 1 && e.data.size() > 6000) continue;
      std::string got;
      EXPECT_EQ(ZR_OK, ReadEntry(z.handle, Wide(e.name).c_str(), &got, chunk)) << e.name << " " << chunk;
      EXPECT_TRUE(got == e.data) << e.name << " " << chunk;
    }
  }
  // After the end the next call starts the entry again.
  std::string again;
  EXPECT_EQ(ZR_OK, ReadEntry(z.handle, L"plain.txt", &again));
  EXPECT_TRUE(again == a.entries[0].data);
}

TEST(ZipReader, HundredBytesThroughFortyComeInThreePieces) {
  Archive a;
  a.entries = {Named("h.bin", Pattern(100, 3), 8)};
  OpenArchive z(a.Build());
  ASSERT_TRUE(z.handle);
  char buf[40];
  EXPECT_EQ(ZR_MORE, UnzipEntry(z.handle, 0, buf, 40));
  EXPECT_EQ(0, std::memcmp(buf, a.entries[0].data.data(), 40));
  EXPECT_EQ(ZR_MORE, UnzipEntry(z.handle, 0, buf, 40));
  EXPECT_EQ(0, std::memcmp(buf, a.entries[0].data.data() + 40, 40));
  // The last piece holds 100 - 80 = 20 bytes, and ZR_OK marks it as the end. Only those 20 are
  // compared; nothing is claimed about the rest of buf.
  EXPECT_EQ(ZR_OK, UnzipEntry(z.handle, 0, buf, 40));
  EXPECT_EQ(0, std::memcmp(buf, a.entries[0].data.data() + 80, 20));
}

// A buffer of no bytes takes nothing of an entry that has data: the answer
// is an error and the entry is closed, so that a caller calling again while
// it hears "more" ends, and the next read starts the entry from its first
// byte. An entry with nothing left is whole. (It used to answer "more" and
// keep the entry open.)
TEST(ZipReader, AnEmptyBufferEndsAnEntryThatHasData) {
  Archive a;
  a.entries = {Named("h.bin", Pattern(100, 3), 8), Named("s.bin", Pattern(100, 4), 0), Named("empty", "", 8)};
  OpenArchive z(a.Build());
  ASSERT_TRUE(z.handle);
  for (int index : {0, 1}) {
    SCOPED_TRACE(index);
    const std::string& data = a.entries[size_t(index)].data;
    char buf[40];
    // The loop counts its calls: an error on the first one leaves calls at 1, while a reader that
    // kept answering "more" would leave it at 4.
    int calls = 0;
    DWORD rc = ZR_MORE;
    while (rc == ZR_MORE && calls++ < 3) rc = UnzipEntry(z.handle, index, buf, 0);
    EXPECT_EQ(ZR_FLATE, rc);
    EXPECT_EQ(1, calls);
    ASSERT_EQ(ZR_MORE, UnzipEntry(z.handle, index, buf, 40));
    EXPECT_EQ(0, std::memcmp(buf, data.data(), 40));
    // The entry stands at byte 40 here. A null buffer of no bytes gives the same ZR_FLATE, whereas
    // a null buffer with a length is refused with ZR_ARGS.
    EXPECT_EQ(ZR_FLATE, UnzipEntry(z.handle, index, nullptr, 0));
    ASSERT_EQ(ZR_MORE, UnzipEntry(z.handle, index, buf, 40));
    EXPECT_EQ(0, std::memcmp(buf, data.data(), 40)) << "started again";
  }
  char none[1];
  EXPECT_EQ(ZR_OK, UnzipEntry(z.handle, 2, none, 0));
}

TEST(ZipReader, FindFoldsAsciiCaseOnlyWhenAsked) {
  Archive a;
  a.entries = {Named("first", "1"), Named("Frame/BorderTop.xaml", "<x/>"), Named("FRAME/BORDERTOP.XAML", "upper")};
  OpenArchive z(a.Build());
  ASSERT_TRUE(z.handle);
  // A value that no lookup gives, so that the checks below prove the call wrote the index.
  int index = -5;
  ZipEntry e;
  EXPECT_EQ(ZR_OK, FindZipEntry(z.handle, L"frame/bordertop.xaml", true, &index, &e));
  EXPECT_EQ(1, index);  // the first in the directory wins
  EXPECT_EQ(1, e.index);
  EXPECT_STREQ(L"Frame/BorderTop.xaml", e.name);
  EXPECT_EQ(ZR_OK, FindZipEntry(z.handle, L"FRAME/BORDERTOP.XAML", false, &index, nullptr));
  EXPECT_EQ(2, index);
  // A miss has to overwrite what the earlier hit left: the index becomes -1 and the name empty.
  EXPECT_EQ(ZR_NOTFOUND, FindZipEntry(z.handle, L"frame/bordertop.xaml", false, &index, &e));
  EXPECT_EQ(-1, index);
  EXPECT_EQ(-1, e.index);
  EXPECT_EQ(0, e.name[0]);
  // One letter short of a stored name: a mere beginning must not match.
  EXPECT_EQ(ZR_NOTFOUND, FindZipEntry(z.handle, L"Frame/BorderTop.xam", true, &index, nullptr));
  EXPECT_EQ(ZR_NOTFOUND, FindZipEntry(z.handle, std::wstring(300, L'a').c_str(), true, &index, nullptr));
  // Outside ASCII nothing is folded.
  Archive u;
  u.entries = {Named("\xC3\xA9t\xC3\xA9.txt", "summer")};
  OpenArchive zu(u.Build());
  ASSERT_TRUE(zu.handle);
  // The bytes C3 A9 are one accented letter in UTF-8. The plain letters around it fold (T to t),
  // the accented one is the same in both; the lookup after it has the accented capital and must
  // miss.
  EXPECT_EQ(ZR_OK, FindZipEntry(zu.handle, L"\x00E9T\x00E9.TXT", true, &index, &e));
  EXPECT_STREQ(L"\x00E9t\x00E9.txt", e.name);
  EXPECT_EQ(ZR_NOTFOUND, FindZipEntry(zu.handle, L"\x00C9T\x00C9.TXT", true, &index, nullptr));
}

TEST(ZipReader, ReportedNamesNeverLeaveTheFolder) {
  // All steps up to the last ".." are cut, not just the one it would cancel: "a/b/../x.txt" gives
  // "x.txt" and not "a/x.txt". A drive or leading slashes go too, even where the cut has just
  // brought them to the front. Dots that are only part of a longer step, as in "..b" or "...",
  // stay.
  const struct {
    const char* stored;
    const wchar_t* reported;
  } cases[] = {
      {"c:/x.txt", L"x.txt"},
      {"/x.txt", L"x.txt"},
      {"\\\\server\\x.txt", L"server\\x.txt"},
      {"a/b/../x.txt", L"x.txt"},
      {"../x.txt", L"x.txt"},
      {"..\\..\\x.txt", L"x.txt"},
      {"c:../x.txt", L"x.txt"},
      {"a/../c:/x.txt", L"x.txt"},
      {"x/..", L""},
      {"..", L""},
      {"a/..b/c", L"a/..b/c"},
      {"a/.../c", L"a/.../c"},
      {"Frame/Top.xaml", L"Frame/Top.xaml"},
  };
  Archive a;
  for (const auto& c : cases) a.entries.push_back(Named(c.stored, "data"));
  OpenArchive z(a.Build());
  ASSERT_TRUE(z.handle);
  for (size_t i = 0; i < a.entries.size(); ++i) {
    ZipEntry e;
    int index = -1;
    // The lookup goes by the stored name. Several cases are reported as "x.txt", so the reported
    // name could not tell them apart.
    ASSERT_EQ(ZR_OK, FindZipEntry(z.handle, Wide(cases[i].stored).c_str(), false, &index, &e)) << cases[i].stored;
    EXPECT_STREQ(cases[i].reported, e.name) << cases[i].stored;
  }
}

// A stored name ends at its first NUL, and what is made safe is the name
// up to it: a ".." step just before the NUL is cut like any other. (The
// whole stored name used to be made safe and then reported up to the NUL,
// so "..\0" came out as "..".)
TEST(ZipReader, NamesEndAtTheirFirstNulAndAreMadeSafeThere) {
  // The lengths are given because a string built from a bare literal would stop at the NUL. In
  // "a/..\0x" the name ends as "a/..", and the cut then leaves nothing.
  const struct {
    std::string stored;
    const wchar_t* reported;
  } cases[] = {
      {std::string("..\0", 3), L""},
      {std::string("a/..\0x", 6), L""},
      {std::string("a/../b\0/../c", 12), L"b"},
      {std::string("c:\0/x", 5), L""},
      {std::string("ok\0/../x", 8), L"ok"},
  };
  Archive a;
  for (const auto& c : cases) a.entries.push_back(Named(c.stored, "data"));
  OpenArchive z(a.Build());
  ASSERT_TRUE(z.handle);
  for (size_t i = 0; i < a.entries.size(); ++i) {
    ZipEntry e;
    // Asked for by index, since a lookup takes a NUL-terminated name and could not carry these
    // whole.
    ASSERT_EQ(ZR_OK, z.handle->reader->GetEntry(int(i), &e)) << i;
    EXPECT_STREQ(cases[i].reported, e.name) << i;
  }
}

TEST(ZipReader, AttributesFollowTheHostThatMadeTheEntry) {
  Archive a;
  Entry unixDir = Named("folder/", "", 0);
  // The high byte names the host: 3 is Unix, 0 (as in 0x0014 below) is DOS.
  unixDir.versionMadeBy = 0x0314;
  // Unix keeps the file mode in the upper 16 bits: 0x4000 marks a directory and 0x0080 is the
  // owner's write permission, which 0755 also contains.
  unixDir.externalAttr = 0x40000000u | 0x00800000u | (0755u << 16);
  Entry unixReadOnly = Named("ro", "x");
  unixReadOnly.versionMadeBy = 0x0314;
  // Mode 0444 has no write permission, which is what has to come out as read-only. The low DOS
  // bits are 0 in both Unix entries, yet the archive attribute is expected of them.
  unixReadOnly.externalAttr = 0444u << 16;
  Entry dos = Named("dos", "x");
  dos.versionMadeBy = 0x0014;
  dos.externalAttr = 0x01 | 0x02 | 0x04 | 0x20;
  a.entries = {unixDir, unixReadOnly, dos};
  OpenArchive z(a.Build());
  ASSERT_TRUE(z.handle);
  ZipEntry e;
  ASSERT_EQ(ZR_OK, FindZipEntry(z.handle, L"folder/", true, nullptr, &e));
  EXPECT_EQ(DWORD(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_ARCHIVE), e.attr);
  ASSERT_EQ(ZR_OK, FindZipEntry(z.handle, L"ro", true, nullptr, &e));
  EXPECT_EQ(DWORD(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE), e.attr);
  ASSERT_EQ(ZR_OK, FindZipEntry(z.handle, L"dos", true, nullptr, &e));
  EXPECT_EQ(DWORD(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE),
            e.attr);
  EXPECT_EQ(1u, e.unc_size);
}

TEST(ZipReader, TimesComeFromTheDosStampAndTheUtItem) {
  Archive a;
  Entry plain = Named("plain", "x");
  Entry modifiedOnly = Named("modified", "x");
  // The unknown "XY" item comes first, so the "UT" item is found only if the reader steps over two
  // bytes of content by the item's length. The 6 is needed because the length field contains a
  // NUL.
  modifiedOnly.localExtra = std::string("XY\x02\x00zz", 6) + UtItem(1, {1000000000});
  Entry all = Named("all", "x");
  // Flags 7 announce three times in the order modified, accessed, created. The last lies ten
  // seconds before 1970, so it has to be read as signed.
  all.localExtra = UtItem(7, {1000000000, 1000000100, -10});
  Entry cut = Named("cut", "x");  // claims three times, holds one and a half
  cut.localExtra = UtItem(7, {1000000000}) + "ab";
  // Sets the low byte of the item's length to 13 = 1 + 3 * 4, while only 7 bytes follow: the
  // flags, one time and "ab". The complete time must still count, and the access time falls back
  // to the DOS stamp.
  cut.localExtra[2] = 13;
  Entry badDate = Named("baddate", "x");
  badDate.dosTime = (uint32_t(46) << 25) | (13u << 21) | (1u << 16);  // month 13
  Entry feb30 = Named("feb30", "x");
  // The stamp packs years since 1980 from bit 25, the month from 21, the day from 16 and the hour
  // from 11; 46 is 2026. The day fits its field, but the date does not exist.
  feb30.dosTime = (uint32_t(46) << 25) | (2u << 21) | (30u << 16);
  Entry badHour = Named("badhour", "x");
  badHour.dosTime = (uint32_t(46) << 25) | (2u << 21) | (3u << 16) | (25u << 11);
  a.entries = {plain, modifiedOnly, all, cut, badDate, feb30, badHour};
  OpenArchive z(a.Build());
  ASSERT_TRUE(z.handle);

  ZipEntry e;
  ASSERT_EQ(ZR_OK, FindZipEntry(z.handle, L"plain", true, nullptr, &e));
  SYSTEMTIME st;
  FILETIME local;
  // A DOS stamp is local time without a zone, so mtime is turned back to local time before its
  // parts are compared with the fixture's default stamp.
  ASSERT_TRUE(FileTimeToLocalFileTime(&e.mtime, &local) && FileTimeToSystemTime(&local, &st));
  EXPECT_EQ(2026, st.wYear);
  EXPECT_EQ(6, st.wMonth);
  EXPECT_EQ(15, st.wDay);
  EXPECT_EQ(12, st.wHour);
  EXPECT_EQ(30, st.wMinute);
  // The entries with valid dates share this stamp, so it is also the expected value wherever a
  // "UT" item gives no time.
  const ULONGLONG dos = Ticks(e.mtime);
  EXPECT_EQ(dos, Ticks(e.atime));
  EXPECT_EQ(dos, Ticks(e.ctime));

  // FILETIME counts from 1601 in steps of 100 nanoseconds: ten million a second, plus the
  // 116444736000000000 between 1601 and 1970.
  const ULONGLONG unix1e9 = 1000000000ull * 10000000ull + 116444736000000000ull;
  ASSERT_EQ(ZR_OK, FindZipEntry(z.handle, L"modified", true, nullptr, &e));
  EXPECT_EQ(unix1e9, Ticks(e.mtime));
  EXPECT_EQ(dos, Ticks(e.atime));
  EXPECT_EQ(dos, Ticks(e.ctime));

  ASSERT_EQ(ZR_OK, FindZipEntry(z.handle, L"all", true, nullptr, &e));
  EXPECT_EQ(unix1e9, Ticks(e.mtime));
  EXPECT_EQ(unix1e9 + 100 * 10000000ull, Ticks(e.atime));
  EXPECT_EQ(116444736000000000ull - 100000000ull, Ticks(e.ctime));

  ASSERT_EQ(ZR_OK, FindZipEntry(z.handle, L"cut", true, nullptr, &e));
  EXPECT_EQ(unix1e9, Ticks(e.mtime));
  EXPECT_EQ(dos, Ticks(e.atime));

  // An impossible date gives zero for all three times and does not fail the entry.
  for (const wchar_t* name : {L"baddate", L"feb30", L"badhour"}) {
    ASSERT_EQ(ZR_OK, FindZipEntry(z.handle, name, true, nullptr, &e));
    EXPECT_EQ(0u, Ticks(e.mtime)) << name;
    EXPECT_EQ(0u, Ticks(e.atime)) << name;
    EXPECT_EQ(0u, Ticks(e.ctime)) << name;
  }
}

TEST(ZipReader, EncryptedEntriesNeedTheirPassword) {
  Archive a;
  Entry stored = Named("stored", Pattern(3000, 4), 0);
  stored.password = "secret";
  Entry deflated = Named("deflated", Pattern(30000, 5), 8);
  deflated.password = "secret";
  Entry described = Named("described", Pattern(200, 6), 8);
  described.password = "secret";
  // Build then takes the check byte from the stamp: the time half of the default is 0x63C0, so the
  // byte is 0x63. The sizes and the CRC are still written in the headers, with no descriptor after
  // the data.
  described.flags = 8;  // the check byte is the time's high byte
  a.entries = {stored, deflated, described};
  const std::string bytes = a.Build();
  {
    OpenArchive z(bytes, "secret");
    ASSERT_TRUE(z.handle);
    for (const Entry& e : a.entries) {
      std::string got;
      // Pieces of 999 bytes split the entries (3,000 bytes take four calls), so the state of the
      // decryption has to carry over from one call to the next.
      EXPECT_EQ(ZR_OK, ReadEntry(z.handle, Wide(e.name).c_str(), &got, 999)) << e.name;
      EXPECT_TRUE(got == e.data) << e.name;
    }
  }
  // The cast gives both items of the list the same type; a bare nullptr beside a string literal
  // would not compile.
  for (const char* wrong : {static_cast<const char*>(nullptr), "Secret"}) {
    OpenArchive z(bytes, wrong);
    // The open succeeds whatever the password; it is tested only when an entry is read.
    ASSERT_TRUE(z.handle);
    for (const Entry& e : a.entries) {
      std::string got;
      EXPECT_EQ(ZR_PASSWORD, ReadEntry(z.handle, Wide(e.name).c_str(), &got)) << e.name;
    }
  }
}

TEST(ZipReader, EndRecordIsFoundBehindACommentButNotBeyondTheSearchedRange) {
  Archive a;
  a.entries = {Named("x", "data")};
  a.comment = std::string(300, 'c');
  {
    OpenArchive z(a.Build());
    EXPECT_TRUE(z.handle);
  }
  // The end record has 22 fixed bytes, so with this comment of 65,513 it starts exactly 65,535
  // bytes from the end, the furthest place that is searched.
  a.comment = std::string(65535 - 22, 'c');
  {
    OpenArchive z(a.Build());
    EXPECT_TRUE(z.handle);
  }
  // Trailing bytes put the end record further than 65,535 bytes from the end.
  {
    // The long comment is still set, so the end record now starts 65,635 bytes from the end.
    OpenArchive z(a.Build() + std::string(100, 't'));
    EXPECT_FALSE(z.handle);
  }
  // Nothing at all, one byte less than an end record, a signature with no record behind it, and
  // plain noise.
  for (const std::string& junk :
       {std::string(), std::string(21, '\0'), std::string("PK\x05\x06", 4), Pattern(5000, 9)}) {
    OpenArchive z(junk);
    EXPECT_FALSE(z.handle);
  }
}

TEST(ZipReader, HandlesAndIndicesAreChecked) {
  EXPECT_EQ(ZR_ARGS, CloseZip(nullptr));
  EXPECT_EQ(ZR_ARGS, FindZipEntry(nullptr, L"x", true, nullptr, nullptr));
  char buf[8];
  EXPECT_EQ(ZR_ARGS, UnzipEntry(nullptr, 0, buf, 8));
  // It lies on the stack with no reader behind it, so CloseZip must refuse it without freeing it;
  // the call after that uses it again.
  ZipHandle notUnzip = {2, nullptr};
  EXPECT_EQ(ZR_NOTMMAP, CloseZip(&notUnzip));
  EXPECT_EQ(ZR_NOTMMAP, UnzipEntry(&notUnzip, 0, buf, 8));

  Archive a;
  a.entries = {Named("x", "data")};
  OpenArchive z(a.Build());
  ASSERT_TRUE(z.handle);
  // -1 asks GetEntry for the summary but is no entry to unzip, and 1 is already one past the only
  // entry.
  for (int index : {-1, -2, -100000, 1, 2}) EXPECT_EQ(ZR_ARGS, UnzipEntry(z.handle, index, buf, 8)) << index;
  EXPECT_EQ(ZR_ARGS, UnzipEntry(z.handle, 0, nullptr, 8));
  ZipEntry summary;
  ASSERT_EQ(ZR_OK, z.handle->reader->GetEntry(-1, &summary));
  // For index -1 the index field holds the number of entries, and the name is empty.
  EXPECT_EQ(1, summary.index);
  EXPECT_EQ(0, summary.name[0]);
  EXPECT_EQ(ZR_ARGS, z.handle->reader->GetEntry(-2, &summary));
  EXPECT_EQ(ZR_ARGS, z.handle->reader->GetEntry(1, &summary));
  // A reader that is already open refuses a second Open and has to keep its archive: the read at
  // the end of this test depends on it.
  EXPECT_EQ(ZR_ZOPEN, z.handle->reader->Open(z.bytes.data(), z.bytes.size(), ZIP_MEMORY));
  ZipReader fresh;
  EXPECT_EQ(ZR_ARGS, fresh.Open(L"x.zip", 0, 9));
  std::string got;
  EXPECT_EQ(ZR_OK, ReadEntry(z.handle, L"x", &got));
  EXPECT_EQ("data", got);
}

// Faults an archive may carry, each with the result it must give.
TEST(ZipReader, LyingEntriesFailTheStepThatNeedsThem) {
  Archive a;
  Entry badCrc = Named("badcrc", Pattern(2000, 7), 8);
  badCrc.lieCrc = true;
  // The true checksum with one bit turned, so that even the smallest difference must be noticed.
  badCrc.crc = Crc(badCrc.data) ^ 1;
  Entry badCrcStored = Named("badcrcstored", "stored bytes", 0);
  badCrcStored.lieCrc = true;
  badCrcStored.crc = 0x12345678;
  Entry shortStored = Named("shortstored", "only these", 0);
  shortStored.lieUncSize = true;
  // The entry holds 10 bytes and claims 1,000; the deflated one below claims a single byte more
  // than its stream gives.
  shortStored.uncSize = 1000;
  Entry shortDeflated = Named("shortdeflated", Pattern(500, 8), 8);
  shortDeflated.lieUncSize = true;
  shortDeflated.uncSize = 501;
  Entry bomb = Named("bomb", std::string(1 << 20, '\0'), 8);
  bomb.lieUncSize = true;
  // Claims almost 4 GB over one real megabyte. That megabyte fills 16 buffers of 65,536, so the
  // error has to come well within the 200 calls allowed below; believing the size would take
  // 65,536 calls.
  bomb.uncSize = 0xFFFFFFFFu;
  Entry wrapping = Named("wrapping", "x");
  wrapping.lieLocalOffset = true;
  // Added to the 30 bytes of a local header in 32 bits, this wraps round to 14, which would look
  // like a place inside the archive.
  wrapping.localOffset = 0xFFFFFFF0u;
  Entry otherMethod = Named("othermethod", "x");
  otherMethod.lieLocalMethod = true;
  // The directory says 8, the local header 0; the disagreement itself is the fault.
  otherMethod.localMethod = 0;
  Entry extraPastEnd = Named("extrapastend", "");
  a.entries = {badCrc, badCrcStored, shortStored, shortDeflated, bomb, wrapping, otherMethod};
  for (uint16_t method : {uint16_t(1), uint16_t(9), uint16_t(99)}) {
    Entry m = Named("method" + std::to_string(method), "data", 0);
    // Build writes the data as it is for these methods, so only the method number is out of order.
    m.method = method;
    a.entries.push_back(m);
  }
  OpenArchive z(a.Build());
  ASSERT_TRUE(z.handle);
  // Describing an entry does not read its data, so a wrong checksum or size shows only on
  // unzipping, while faults in the headers fail both steps.
  const struct {
    const wchar_t* name;
    DWORD describe;
    DWORD unzip;
  } cases[] = {
      {L"badcrc", ZR_OK, ZR_FLATE},           {L"badcrcstored", ZR_OK, ZR_FLATE}, {L"shortstored", ZR_OK, ZR_FLATE},
      {L"shortdeflated", ZR_OK, ZR_FLATE},    {L"bomb", ZR_OK, ZR_FLATE},         {L"wrapping", ZR_CORRUPT, ZR_FLATE},
      {L"othermethod", ZR_CORRUPT, ZR_FLATE}, {L"method1", ZR_CORRUPT, ZR_FLATE}, {L"method9", ZR_CORRUPT, ZR_FLATE},
      {L"method99", ZR_CORRUPT, ZR_FLATE},
  };
  for (const auto& c : cases) {
    int index = -1;
    ZipEntry e;
    EXPECT_EQ(c.describe, FindZipEntry(z.handle, c.name, false, &index, &e)) << c.name;
    // The index is set even when the description fails with ZR_CORRUPT; without it the entry could
    // not be unzipped below.
    ASSERT_GE(index, 0) << c.name;
    std::string got;
    EXPECT_EQ(c.unzip, UnzipAll(z.handle, index, 65536, &got, 200)) << c.name;
  }
}

TEST(ZipReader, AnUnreadableRecordFailsItsEntryAndHidesTheRest) {
  Archive a;
  a.entries = {Named("one", "1"), Named("two", "2"), Named("three", "3")};
  std::string bytes = a.Build();
  // Break the second directory record's signature.
  const size_t dir = bytes.find("PK\x01\x02");
  // The search starts behind the first signature, or it would find the first record again.
  const size_t second = bytes.find("PK\x01\x02", dir + 4);
  bytes[second + 3] = 9;
  OpenArchive z(bytes);
  ASSERT_TRUE(z.handle);
  std::string got;
  EXPECT_EQ(ZR_OK, ReadEntry(z.handle, L"one", &got));
  EXPECT_EQ("1", got);
  EXPECT_EQ(ZR_NOTFOUND, FindZipEntry(z.handle, L"two", true, nullptr, nullptr));
  EXPECT_EQ(ZR_NOTFOUND, FindZipEntry(z.handle, L"three", true, nullptr, nullptr));
  ZipEntry e;
  // The end record still declares three entries, so 1 and 2 are valid indices with unreadable
  // records: ZR_CORRUPT and not ZR_ARGS. The third record is intact, but it can only be reached
  // through the lengths in the second.
  EXPECT_EQ(ZR_CORRUPT, z.handle->reader->GetEntry(1, &e));
  EXPECT_EQ(ZR_CORRUPT, z.handle->reader->GetEntry(2, &e));
  char buf[4];
  EXPECT_EQ(ZR_FLATE, UnzipEntry(z.handle, 2, buf, 4));

  // A bad first record opens, and nothing is found.
  std::string firstBad = a.Build();
  firstBad[firstBad.find("PK\x01\x02") + 2] = 0;
  OpenArchive zf(firstBad);
  ASSERT_TRUE(zf.handle);
  EXPECT_EQ(ZR_NOTFOUND, FindZipEntry(zf.handle, L"one", true, nullptr, nullptr));
}

TEST(ZipReader, DirectoryThatDoesNotFitFailsTheOpen) {
  Archive a;
  a.entries = {Named("one", "1")};
  const struct {
    const char* what;
    bool lieOffset;
    uint32_t offset;
    bool lieSize;
    uint32_t size;
  } cases[] = {
      {"offset wraps", true, 0xFFFFFFFFu, false, 0},
      {"size wraps", false, 0, true, 0xFFFFFFF0u},
      {"offset past end", true, 100000, false, 0},
  };
  for (const auto& c : cases) {
    // A fresh copy of the truthful archive, so that each case carries just its own lie. In the
    // first, 0xFFFFFFFF plus the directory's 49 bytes would wrap to 48 in 32 bits.
    Archive b = a;
    b.lieDirOffset = c.lieOffset;
    b.dirOffset = c.offset;
    b.lieDirSize = c.lieSize;
    b.dirSize = c.size;
    OpenArchive z(b.Build());
    EXPECT_FALSE(z.handle) << c.what;
  }
}

// Every case of the corpus ends in success or an error code: no fault, no
// hang, no allocation by a declared size.
namespace {

// ZR_MORE belongs here because the reading loop below may stop at its limit before an entry ends.
const std::set<DWORD> kZipResults = {ZR_OK, ZR_NOTFOUND, ZR_MORE, ZR_CORRUPT, ZR_READ, ZR_PASSWORD, ZR_ARGS, ZR_FLATE};

void ExerciseZip(const std::string& bytes, const std::string& what) {
  OpenArchive z(bytes);
  // A refused open is a good ending too, so it passes silently; a caller that needs opened
  // archives has to count them itself.
  if (!z.handle) return;
  ZipEntry summary;
  ASSERT_EQ(ZR_OK, z.handle->reader->GetEntry(-1, &summary)) << what;
  // The count is the archive's own claim, and one case declares 65,535 entries with one present;
  // the limit keeps the loop short.
  const int count = std::min(summary.index, 70);
  std::vector<char> buffer(4096);
  for (int i = 0; i < count; ++i) {
    ZipEntry e;
    const DWORD described = z.handle->reader->GetEntry(i, &e);
    ASSERT_TRUE(kZipResults.count(described)) << what << " entry " << i << " " << described;
    if (described == ZR_OK) {
      // Stricter than the reader, which keeps a name such as "a/..b/c". Archives given to this
      // function must not lead to such a name, which matters when changing the names or the seed
      // of the mutations.
      ASSERT_EQ(nullptr, wcsstr(e.name, L"..")) << what;
      EXPECT_NE(L'/', e.name[0]) << what;
      EXPECT_NE(L'\\', e.name[0]) << what;
      EXPECT_NE(L':', e.name[1]) << what;
      int found = -1;
      // Only the code is checked: the reported name may differ from the stored one, so the lookup
      // may miss or find another entry.
      ASSERT_TRUE(kZipResults.count(FindZipEntry(z.handle, e.name, true, &found, nullptr))) << what;
    }
    DWORD rc = ZR_MORE;
    // At most 64 * 4,096 = 262,144 bytes are read of an entry, whatever size it declares.
    for (int calls = 0; rc == ZR_MORE && calls < 64; ++calls)
      rc = UnzipEntry(z.handle, i, buffer.data(), unsigned(buffer.size()));
    ASSERT_TRUE(kZipResults.count(rc)) << what << " entry " << i << " " << rc;
  }
}

}  // namespace

TEST(ZipReaderHostile, HandMadeCasesEndInACode) {
  const std::vector<std::pair<std::string, std::string>> corpus = HostileCorpus();
  for (const auto& c : corpus) {
    SCOPED_TRACE(c.first);
    ExerciseZip(c.second, c.first);
  }

  // The long name is never matched; the nameless entry reads back.
  OpenArchive z(corpus[1].second);
  ASSERT_TRUE(z.handle);
  std::string got;
  EXPECT_EQ(ZR_OK, ReadEntry(z.handle, L"", &got));
  EXPECT_EQ("nameless", got);
  ZipEntry e;
  ASSERT_EQ(ZR_OK, z.handle->reader->GetEntry(1, &e));
  // The name of 65,535 letters is reported cut to 259 characters; its data is still read by index.
  EXPECT_EQ(259u, wcslen(e.name));
  char buf[16];
  EXPECT_EQ(ZR_OK, UnzipEntry(z.handle, 1, buf, sizeof(buf)));
  EXPECT_EQ(0, std::memcmp(buf, "long name", 9));
}

TEST(ZipReaderHostile, SixtyFiveThousandEntriesAreIndexed) {
  Archive a;
  // 65,535 is the most the 16-bit count of the end record can hold.
  for (int i = 0; i < 65535; ++i)
    a.entries.push_back(Named("part" + std::to_string(i) + ".xaml", std::to_string(i), 0));
  OpenArchive z(a.Build());
  ASSERT_TRUE(z.handle);
  for (int i : {0, 1, 4095, 65534}) {
    int index = -1;
    // The capitals make the lookup fold case over the full directory, and the sample includes its
    // last entry.
    ASSERT_EQ(ZR_OK, FindZipEntry(z.handle, Wide("PART" + std::to_string(i) + ".XAML").c_str(), true, &index, nullptr));
    EXPECT_EQ(i, index);
    std::string got;
    EXPECT_EQ(ZR_OK, ReadEntry(z.handle, Wide("part" + std::to_string(i) + ".xaml").c_str(), &got));
    EXPECT_EQ(std::to_string(i), got);
  }
}

TEST(ZipReaderHostile, EveryTruncationEndsInACode) {
  const std::string bytes = SmallArchive();
  {
    OpenArchive whole(bytes);
    ASSERT_TRUE(whole.handle);
  }
  for (size_t n = 0; n < bytes.size(); ++n) {
    // A cut at the end damages the end record or loses it, while the one below keeps it and drops
    // what its offsets point to. At n = 0 these are the empty input and the whole archive.
    ExerciseZip(bytes.substr(0, n), "first " + std::to_string(n));
    ExerciseZip(bytes.substr(n), "from " + std::to_string(n));
    // A failed ASSERT in ExerciseZip leaves only that function, so the test has to stop itself.
    if (HasFatalFailure()) return;
  }
}

TEST(ZipReaderHostile, SeededMutationsEndInACode) {
  const std::string original = SmallArchive();
  // A fixed seed makes each round the same on every run, so a failing round number is enough to
  // repeat it. One more or one fewer call of next() changes all the rounds after it.
  uint32_t seed = 0x5EED;
  auto next = [&seed]() {
    seed = seed * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after a short period, the lowest every second step,
    // so they are dropped before the callers take remainders.
    return seed >> 8;
  };
  int opened = 0;
  for (int round = 0; round < 2000; ++round) {
    std::string bytes = original;
    const int edits = 1 + int(next() % 6);
    for (int k = 0; k < edits; ++k) {
      const size_t at = next() % bytes.size();
      switch (next() % 4) {
        case 0:
          bytes[at] = char(next());
          break;
        case 1:
          bytes[at] = char(0xFF);
          break;
        case 2:
          bytes[at] = 0;
          break;
        default:
          bytes[at] ^= char(1u << (next() % 8));
          break;
      }
    }
    {
      OpenArchive z(bytes);
      // Counted here because ExerciseZip does not tell a refused archive from one it has read.
      opened += z.handle != nullptr;
    }
    ExerciseZip(bytes, "round " + std::to_string(round));
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(opened, 100);  // the mutations reach past the end record
}
