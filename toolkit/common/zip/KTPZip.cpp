// The ZIP reader: end record, central directory indexed at open, local
// headers checked against the directory, stored and deflated data (zlib's
// raw inflate), the traditional encryption and the "UT" time stamps.
#include "toolkit/common/zip/KTPZip.h"

#include "toolkit/common/core/KTPScopedHandles.h"
#include "toolkit/common/zip/KTPZipEntry.h"
#include "toolkit/common/zip/KTPZipFile.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

const uint32_t kEndSignature = 0x06054B50;
const uint32_t kDirSignature = 0x02014B50;
const uint32_t kLocalSignature = 0x04034B50;
const uint64_t kEndRecordSize = 22;
const uint64_t kDirRecordSize = 46;
const uint64_t kLocalHeaderSize = 30;
const uint64_t kEndSearchLimit = 0xFFFF;
const size_t kMaxMatchedName = 256;  // a name of this many bytes or more never matches
const size_t kInputBlock = 16384;

uint8_t ZipFoldAscii(uint8_t c) { return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 32) : c; }

// One central-directory record, as read at open.
struct ZipDirRecord {
  uint16_t versionMadeBy;
  uint16_t flags;
  uint16_t method;
  uint32_t dosTime;
  uint32_t crc;
  uint32_t compSize;
  uint32_t uncSize;
  uint16_t nameLength;
  uint32_t externalAttr;
  uint64_t localPos;  // local header, leading data counted in
  uint64_t namePos;   // where the stored name lies in the archive
};

// What the local header adds: where its extra field and the data lie.
struct ZipLocalView {
  uint64_t extraPos;
  uint16_t extraLength;
  uint64_t dataPos;
};

// The traditional encryption's three keys.
struct ZipCipher {
  uint32_t keys[3];

  static uint32_t Crc(uint32_t crc, uint8_t b) {
    return static_cast<uint32_t>(get_crc_table()[(crc ^ b) & 0xFF]) ^ (crc >> 8);
  }
  void Start(const std::string& password) {
    keys[0] = 0x12345678;
    keys[1] = 0x23456789;
    keys[2] = 0x34567890;
    for (char c : password) Update(static_cast<uint8_t>(c));
  }
  void Update(uint8_t plain) {
    keys[0] = Crc(keys[0], plain);
    keys[1] = (keys[1] + (keys[0] & 0xFF)) * 134775813u + 1;
    keys[2] = Crc(keys[2], static_cast<uint8_t>(keys[1] >> 24));
  }
  uint8_t Decrypt(uint8_t cipher) {
    const uint32_t temp = (keys[2] | 2) & 0xFFFF;
    const uint8_t plain = static_cast<uint8_t>(cipher ^ static_cast<uint8_t>((temp * (temp ^ 1)) >> 8));
    Update(plain);
    return plain;
  }
};

// The entry open for unzipping.
struct ZipStream {
  z_stream z;
  bool inflateReady = false;
  uint16_t method = 0;
  uint64_t dataPos = 0;  // next compressed byte
  uint64_t compLeft = 0;
  uint64_t uncLeft = 0;
  uint32_t crc = 0;
  uint32_t expectedCrc = 0;
  bool encrypted = false;
  ZipCipher cipher;
  unsigned headerLeft = 0;  // encryption-header bytes still to take
  uint8_t checkByte = 0;
  std::vector<uint8_t> input;  // decrypted input (encrypted entries only)
  size_t inputPos = 0;
  size_t inputEnd = 0;

  ZipStream() { std::memset(&z, 0, sizeof(z)); }
  ~ZipStream() {
    if (inflateReady) inflateEnd(&z);
  }
};

enum ZipReadResult { kZipReadMore, kZipReadEnd, kZipReadFailed, kZipReadBadPassword };

}  // namespace

struct ZipReader::State {
  const uint8_t* data = nullptr;
  uint64_t size = 0;
  bool open = false;
  std::unique_ptr<ZipMappedFile> file;  // for archive files; none for memory
  std::wstring baseFolder;
  std::vector<uint8_t> outBuffer;  // file destinations, made on first use
  int entryCount = 0;              // from the end record
  int readable = 0;                // records read at open: [0, readable) are valid
  std::vector<ZipDirRecord> records;
  // The matchable records by the hash of their ASCII-folded names: open
  // addressing with linear probing, -1 for a free slot. Records go in by
  // index, so a probe meets equal names in directory order.
  std::vector<int> byName;
  std::string password;
  int openIndex = -1;
  std::unique_ptr<ZipStream> stream;
  int cachedIndex = -1;
  ZipEntry cached;

  bool Fits(uint64_t pos, uint64_t count) const { return pos <= size && count <= size - pos; }

  bool EqualFolded(int record, const uint8_t* name, size_t length) const {
    const ZipDirRecord& r = records[static_cast<size_t>(record)];
    if (r.nameLength != length) return false;
    const uint8_t* stored = data + r.namePos;
    for (size_t i = 0; i < length; ++i)
      if (ZipFoldAscii(stored[i]) != ZipFoldAscii(name[i])) return false;
    return true;
  }

  static uint32_t HashFolded(const uint8_t* name, size_t length) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < length; ++i) h = (h ^ ZipFoldAscii(name[i])) * 16777619u;
    return h;
  }

  bool ReadEnd(uint64_t* dirStart, uint64_t* dirEnd);
  void ReadDirectory(uint64_t dirStart, uint64_t dirEnd, uint64_t leading);
  bool CheckLocal(const ZipDirRecord& r, ZipLocalView* view) const;
  void CloseStream() {
    stream.reset();
    openIndex = -1;
  }
  bool OpenStream(int index);
  ZipReadResult Read(uint8_t* out, size_t length, size_t* produced);
};

// The end record nearest the end within the last 65,535 bytes; its disks and
// counts must agree and the directory must fit in front of it.
bool ZipReader::State::ReadEnd(uint64_t* dirStart, uint64_t* dirEnd) {
  if (size < kEndRecordSize) return false;
  const uint64_t lowest = size > kEndSearchLimit ? size - kEndSearchLimit : 0;
  for (uint64_t pos = size - kEndRecordSize + 1; pos-- > lowest;) {
    const uint8_t* p = data + pos;
    if (ZipRead32(p) != kEndSignature) continue;
    if (ZipRead16(p + 4) != 0 || ZipRead16(p + 6) != 0 || ZipRead16(p + 8) != ZipRead16(p + 10)) return false;
    entryCount = ZipRead16(p + 10);
    const uint64_t dirSize = ZipRead32(p + 12);
    const uint64_t dirOffset = ZipRead32(p + 16);
    if (dirOffset + dirSize > pos) return false;
    // Bytes in front of the archive proper shift every offset the directory gives.
    const uint64_t leading = pos - dirOffset - dirSize;
    *dirStart = leading + dirOffset;
    *dirEnd = pos;
    ReadDirectory(*dirStart, *dirEnd, leading);
    return true;
  }
  return false;
}

// Reads every directory record that lies whole inside the directory, up to
// the first that does not; the later entries stay unreadable.
void ZipReader::State::ReadDirectory(uint64_t dirStart, uint64_t dirEnd, uint64_t leading) {
  records.reserve(static_cast<size_t>(std::min<uint64_t>(entryCount, (dirEnd - dirStart) / kDirRecordSize)));
  uint64_t pos = dirStart;
  for (int i = 0; i < entryCount; ++i) {
    if (pos > dirEnd || dirEnd - pos < kDirRecordSize) break;
    const uint8_t* p = data + pos;
    if (ZipRead32(p) != kDirSignature) break;
    ZipDirRecord r;
    r.versionMadeBy = ZipRead16(p + 4);
    r.flags = ZipRead16(p + 8);
    r.method = ZipRead16(p + 10);
    r.dosTime = ZipRead32(p + 12);
    r.crc = ZipRead32(p + 16);
    r.compSize = ZipRead32(p + 20);
    r.uncSize = ZipRead32(p + 24);
    r.nameLength = ZipRead16(p + 28);
    const uint64_t extra = ZipRead16(p + 30), comment = ZipRead16(p + 32);
    r.externalAttr = ZipRead32(p + 38);
    const uint64_t total = kDirRecordSize + r.nameLength + extra + comment;
    if (dirEnd - pos < total) break;
    r.namePos = pos + kDirRecordSize;
    // The local header is checked when the entry is used.
    r.localPos = leading + ZipRead32(p + 42);
    records.push_back(r);
    pos += total;
  }
  readable = static_cast<int>(records.size());
  size_t slots = 16;
  while (slots < records.size() * 2) slots *= 2;
  byName.assign(slots, -1);
  for (int i = 0; i < readable; ++i) {
    const ZipDirRecord& r = records[static_cast<size_t>(i)];
    if (r.nameLength >= kMaxMatchedName) continue;
    size_t slot = HashFolded(data + r.namePos, r.nameLength) & (slots - 1);
    while (byName[slot] != -1) slot = (slot + 1) & (slots - 1);
    byName[slot] = i;
  }
}

// The local header must agree with the directory record; its name and extra
// field must lie inside the archive.
bool ZipReader::State::CheckLocal(const ZipDirRecord& r, ZipLocalView* view) const {
  if (!Fits(r.localPos, kLocalHeaderSize)) return false;
  const uint8_t* p = data + r.localPos;
  if (ZipRead32(p) != kLocalSignature) return false;
  const uint16_t flags = ZipRead16(p + 6);
  if (ZipRead16(p + 8) != r.method || (r.method != 0 && r.method != Z_DEFLATED)) return false;
  if (!(flags & 8) && (ZipRead32(p + 14) != r.crc || ZipRead32(p + 18) != r.compSize || ZipRead32(p + 22) != r.uncSize))
    return false;
  if (ZipRead16(p + 26) != r.nameLength) return false;
  view->extraLength = ZipRead16(p + 28);
  view->extraPos = r.localPos + kLocalHeaderSize + r.nameLength;
  view->dataPos = view->extraPos + view->extraLength;
  return true;
}

bool ZipReader::State::OpenStream(int index) {
  CloseStream();
  const ZipDirRecord& r = records[static_cast<size_t>(index)];
  ZipLocalView view;
  if (!CheckLocal(r, &view) || !Fits(view.dataPos, r.compSize)) return false;
  std::unique_ptr<ZipStream> s(new (std::nothrow) ZipStream);
  if (!s) return false;
  s->method = r.method;
  s->dataPos = view.dataPos;
  s->compLeft = r.compSize;
  s->uncLeft = r.uncSize;
  s->expectedCrc = r.crc;
  if (r.method == Z_DEFLATED) {
    if (inflateInit2(&s->z, -MAX_WBITS) != Z_OK) return false;
    s->inflateReady = true;
  }
  if (r.flags & 1) {
    s->encrypted = true;
    s->cipher.Start(password);
    s->headerLeft = 12;
    s->checkByte = (r.flags & 8) ? static_cast<uint8_t>(r.dosTime >> 8) : static_cast<uint8_t>(r.crc >> 24);
    try {
      s->input.resize(kInputBlock);
    } catch (...) {
      return false;
    }
  }
  stream = std::move(s);
  openIndex = index;
  return true;
}

// Produces up to `length` bytes of the open entry. Plain entries are fed to
// the decoder straight from the archive; encrypted ones through a decrypted
// block. The end is reached only when every declared byte was produced and
// the CRC-32 matches.
ZipReadResult ZipReader::State::Read(uint8_t* out, size_t length, size_t* produced) {
  ZipStream& s = *stream;
  *produced = 0;
  for (;;) {
    if (s.uncLeft == 0) {
      // A deflated entry whose declared size is reached must also end
      // its stream here; trailing output would mean the size lied.
      return s.crc == s.expectedCrc ? kZipReadEnd : kZipReadFailed;
    }
    if (*produced == length) return kZipReadMore;

    // The input available now.
    const uint8_t* in = nullptr;
    size_t inAvail = 0;
    if (s.encrypted) {
      if (s.inputPos == s.inputEnd && s.compLeft) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(kInputBlock, s.compLeft));
        const uint8_t* src = data + s.dataPos;
        for (size_t i = 0; i < n; ++i) s.input[i] = s.cipher.Decrypt(src[i]);
        s.dataPos += n;
        s.compLeft -= n;
        s.inputPos = 0;
        s.inputEnd = n;
      }
      while (s.headerLeft && s.inputPos < s.inputEnd) {
        const uint8_t b = s.input[s.inputPos++];
        if (--s.headerLeft == 0 && b != s.checkByte) return kZipReadBadPassword;
      }
      if (s.headerLeft) {
        if (s.inputPos == s.inputEnd && !s.compLeft) return kZipReadFailed;
        continue;
      }
      in = s.input.data() + s.inputPos;
      inAvail = s.inputEnd - s.inputPos;
    } else {
      in = data + s.dataPos;
      inAvail = static_cast<size_t>(std::min<uint64_t>(s.compLeft, 0x40000000));
    }

    const size_t room = static_cast<size_t>(std::min<uint64_t>(length - *produced, s.uncLeft));
    size_t used = 0, made = 0;
    if (s.method == 0) {
      if (inAvail == 0) return kZipReadFailed;  // the stored data end before the declared size
      made = used = std::min(room, inAvail);
      std::memcpy(out + *produced, in, made);
    } else {
      const uInt inChunk = static_cast<uInt>(std::min<size_t>(inAvail, 0x40000000));
      const uInt outChunk = static_cast<uInt>(std::min<size_t>(room, 0x40000000));
      s.z.next_in = const_cast<Bytef*>(in);
      s.z.avail_in = inChunk;
      s.z.next_out = out + *produced;
      s.z.avail_out = outChunk;
      const int rc = inflate(&s.z, Z_SYNC_FLUSH);
      used = inChunk - s.z.avail_in;
      made = outChunk - s.z.avail_out;
      if (rc == Z_STREAM_END) {
        if (made != s.uncLeft) {
          return kZipReadFailed;  // the stream ends before the declared size
        }
      } else if (rc != Z_OK && !(rc == Z_BUF_ERROR && (used || made))) {
        return kZipReadFailed;
      } else if (used == 0 && made == 0) {
        return kZipReadFailed;  // no input left, or no progress possible
      }
    }
    s.crc = static_cast<uint32_t>(crc32(s.crc, out + *produced, static_cast<uInt>(made)));
    *produced += made;
    s.uncLeft -= made;
    if (s.encrypted) {
      s.inputPos += used;
    } else {
      s.dataPos += used;
      s.compLeft -= used;
    }
  }
}

ZipReader::ZipReader() : m_state(new State) {}

ZipReader::~ZipReader() {
  m_state->CloseStream();
  delete m_state;
}

void ZipReader::SetPassword(const char* password) { m_state->password = password ? password : ""; }

int ZipReader::EntryCount() const { return m_state->entryCount; }

DWORD ZipReader::Open(const void* source, unsigned int length, int kind) {
  State& st = *m_state;
  if (st.open || st.openIndex != -1) return ZR_ZOPEN;
  try {
    st.baseFolder = ZipCurrentFolder();
    if (kind == ZIP_MEMORY) {
      if (!source && length) return ZR_ARGS;
      st.data = static_cast<const uint8_t*>(source);
      st.size = length;
    } else if (kind == ZIP_HANDLE || kind == ZIP_FILENAME) {
      std::unique_ptr<ZipMappedFile> file(new ZipMappedFile);
      const DWORD rc = kind == ZIP_HANDLE ? file->OpenHandle(const_cast<HANDLE>(source))
                                          : file->OpenPath(static_cast<const WCHAR*>(source));
      if (rc != ZR_OK) return rc;
      st.file = std::move(file);
      st.data = st.file->Data();
      st.size = st.file->Size();
    } else {
      return ZR_ARGS;
    }
    uint64_t dirStart = 0, dirEnd = 0;
    if (st.ReadEnd(&dirStart, &dirEnd)) {
      st.open = true;
      return ZR_OK;
    }
  } catch (...) {
  }
  st.records.clear();
  st.byName.clear();
  st.file.reset();
  st.data = nullptr;
  st.size = 0;
  return ZR_NOFILE;
}

DWORD ZipReader::GetEntry(int index, ZipEntry* entry) {
  State& st = *m_state;
  if (!st.open || index < -1 || index >= st.entryCount || !entry) return ZR_ARGS;
  st.CloseStream();
  if (index == -1) {
    std::memset(entry, 0, sizeof(*entry));
    entry->index = st.entryCount;
    return ZR_OK;
  }
  if (index == st.cachedIndex) {
    *entry = st.cached;
    return ZR_OK;
  }
  if (index >= st.readable) return ZR_CORRUPT;  // a record on the way cannot be read
  const ZipDirRecord& r = st.records[static_cast<size_t>(index)];
  ZipLocalView view;
  if (!st.CheckLocal(r, &view)) return ZR_CORRUPT;
  if (!st.Fits(view.extraPos, view.extraLength)) return ZR_READ;

  ZipEntry e;
  std::memset(&e, 0, sizeof(e));
  e.index = index;

  // The name: at most 259 bytes of UTF-8, then made safe.
  const int nameBytes = std::min<int>(r.nameLength, 259);
  WCHAR wide[260];
  int units = nameBytes ? MultiByteToWideChar(CP_UTF8, 0, reinterpret_cast<const char*>(st.data + r.namePos), nameBytes,
                                              wide, 259)
                        : 0;
  if (units <= 0 && nameBytes) {
    // Not UTF-8 (or longer than the record once widened): take the bytes as they are.
    units = MultiByteToWideChar(CP_ACP, 0, reinterpret_cast<const char*>(st.data + r.namePos), nameBytes, wide, 259);
    if (units < 0) units = 0;
  }
  std::wstring name(wide, static_cast<size_t>(std::max(units, 0)));
  ZipMakeNameSafe(name);
  std::memcpy(e.name, name.c_str(), (name.size() + 1) * sizeof(WCHAR));

  e.attr = ZipEntryAttributes(r.versionMadeBy, r.externalAttr);
  e.comp_size = r.compSize;
  e.unc_size = r.uncSize;

  // Times: the DOS stamp, then the "UT" item of the local extra field.
  e.mtime = e.atime = e.ctime = ZipDosTimeToUtc(r.dosTime);
  ZipApplyUtTimes(st.data + view.extraPos, view.extraLength, &e);

  st.cached = e;
  st.cachedIndex = index;
  *entry = e;
  return ZR_OK;
}

DWORD ZipReader::Find(const WCHAR* name, bool caseInsensitive, int* index, ZipEntry* entry) {
  State& st = *m_state;
  if (index) *index = -1;
  if (entry) {
    std::memset(entry, 0, sizeof(*entry));
    entry->index = -1;
  }
  if (!st.open || !name) return ZR_ARGS;
  char wanted[kMaxMatchedName + 4];
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, name, -1, wanted, sizeof(wanted), nullptr, nullptr);
  if (bytes <= 0 || static_cast<size_t>(bytes - 1) >= kMaxMatchedName) return ZR_NOTFOUND;
  const uint8_t* key = reinterpret_cast<const uint8_t*>(wanted);
  const size_t keyLength = static_cast<size_t>(bytes - 1);

  if (st.byName.empty()) return ZR_NOTFOUND;
  int found = -1;
  const size_t mask = st.byName.size() - 1;
  for (size_t slot = State::HashFolded(key, keyLength) & mask; st.byName[slot] != -1; slot = (slot + 1) & mask) {
    const int record = st.byName[slot];
    if (!st.EqualFolded(record, key, keyLength)) continue;
    if (caseInsensitive ||
        std::memcmp(st.data + st.records[static_cast<size_t>(record)].namePos, key, keyLength) == 0) {
      found = record;
      break;
    }
  }
  if (found < 0) return ZR_NOTFOUND;
  st.CloseStream();
  if (index) *index = found;
  if (entry) {
    const DWORD rc = GetEntry(found, entry);
    if (rc != ZR_OK) return rc;
  }
  return ZR_OK;
}

DWORD ZipReader::Unzip(int index, void* destination, unsigned int length, int kind) {
  State& st = *m_state;
  if (!st.open || index < 0 || index >= st.entryCount) return ZR_ARGS;
  if (kind == ZIP_HANDLE || kind == ZIP_FILENAME) {
    try {
      return UnzipToFile(index, destination, kind);
    } catch (...) {
      st.CloseStream();
      return ZR_FLATE;
    }
  }
  if (kind != ZIP_MEMORY || (!destination && length)) return ZR_ARGS;
  if (index != st.openIndex) {
    st.CloseStream();
    if (index >= st.readable || !st.OpenStream(index)) return ZR_FLATE;
  }
  size_t produced = 0;
  const ZipReadResult result = st.Read(static_cast<uint8_t*>(destination), length, &produced);
  switch (result) {
    case kZipReadMore:
      if (produced) return ZR_MORE;
      // An empty buffer (the entry has more): nothing can ever be read into
      // it, and a caller that calls again while it hears "more" would never
      // end.
      st.CloseStream();
      return ZR_FLATE;
    case kZipReadEnd:
      // The next call for this index starts the entry again.
      st.CloseStream();
      return ZR_OK;
    case kZipReadBadPassword:
      st.CloseStream();
      return ZR_PASSWORD;
    default:
      st.CloseStream();
      return ZR_FLATE;
  }
}

// Writes the whole entry to the caller's open file (kind 1) or to a path
// (kind 2: a folder entry makes its folders; a file entry makes the file and
// its folders, relative paths below the base folder). A file this makes is
// removed again when the entry fails, so no half or unchecked entry is left.
DWORD ZipReader::UnzipToFile(int index, void* destination, int kind) {
  State& st = *m_state;
  st.CloseStream();
  ZipEntry entry;
  const DWORD described = GetEntry(index, &entry);
  if (described != ZR_OK) return described;
  if (!destination) return ZR_ARGS;
  const std::wstring path =
      kind == ZIP_FILENAME ? std::wstring(static_cast<const WCHAR*>(destination)) : std::wstring();
  if (entry.attr & FILE_ATTRIBUTE_DIRECTORY) {
    if (kind == ZIP_FILENAME && !ZipCreateFolders(st.baseFolder, path)) return ZR_NOFILE;
    return ZR_OK;
  }

  std::wstring target;
  if (kind == ZIP_FILENAME) {
    const size_t cut = path.find_last_of(L"/\\");
    const std::wstring folder = cut == std::wstring::npos ? std::wstring() : path.substr(0, cut + 1);
    const std::wstring name = cut == std::wstring::npos ? path : path.substr(cut + 1);
    if (name.empty()) return ZR_NOFILE;
    if (!folder.empty() && !ZipCreateFolders(st.baseFolder, folder)) return ZR_NOFILE;
    target = (ZipIsAbsolutePath(path) ? std::wstring() : st.baseFolder) + folder + name;
  }
  // Made writable; a read-only entry gets its attribute once it is whole.
  const DWORD attributes = entry.attr & ~DWORD(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY);
  CKTPScopedFile created(kind == ZIP_FILENAME ? CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                                            attributes ? attributes : FILE_ATTRIBUTE_NORMAL, nullptr)
                                              : INVALID_HANDLE_VALUE);
  if (kind == ZIP_FILENAME && created.Get() == INVALID_HANDLE_VALUE) return ZR_NOFILE;
  HANDLE out = kind == ZIP_FILENAME ? created.Get() : static_cast<HANDLE>(destination);

  DWORD rc = ZR_OK;
  if (index >= st.readable || !st.OpenStream(index)) {
    rc = ZR_FLATE;
  } else {
    if (st.outBuffer.empty()) st.outBuffer.resize(kInputBlock);
    for (;;) {
      size_t produced = 0;
      const ZipReadResult result = st.Read(st.outBuffer.data(), st.outBuffer.size(), &produced);
      DWORD written = 0;
      if (produced &&
          (!WriteFile(out, st.outBuffer.data(), DWORD(produced), &written, nullptr) || written != produced)) {
        rc = ZR_WRITE;
        break;
      }
      if (result == kZipReadMore) continue;
      rc = result == kZipReadEnd ? ZR_OK : result == kZipReadBadPassword ? ZR_PASSWORD : ZR_FLATE;
      break;
    }
    st.CloseStream();
  }
  if (rc == ZR_OK) SetFileTime(out, &entry.ctime, &entry.atime, &entry.mtime);
  if (kind == ZIP_FILENAME) {
    CloseHandle(created.Release());
    if (rc != ZR_OK)
      DeleteFileW(target.c_str());
    else if (entry.attr & FILE_ATTRIBUTE_READONLY)
      SetFileAttributesW(target.c_str(), entry.attr & ~DWORD(FILE_ATTRIBUTE_DIRECTORY));
  }
  return rc;
}

HZIP OpenZip(const void* data, unsigned int length, const char* password) {
  ZipHandle* handle = new (std::nothrow) ZipHandle;
  ZipReader* reader = new (std::nothrow) ZipReader;
  if (!handle || !reader) {
    delete handle;
    delete reader;
    return nullptr;
  }
  try {
    reader->SetPassword(password);
  } catch (...) {
    delete handle;
    delete reader;
    return nullptr;
  }
  if (reader->Open(data, length, ZIP_MEMORY) != ZR_OK) {
    delete handle;
    delete reader;
    return nullptr;
  }
  handle->kind = 1;
  handle->reader = reader;
  return handle;
}

namespace {
DWORD ZipCheckHandle(HZIP handle) {
  if (!handle) return ZR_ARGS;
  if (handle->kind != 1 || !handle->reader) return ZR_NOTMMAP;
  return ZR_OK;
}
}  // namespace

DWORD FindZipEntry(HZIP handle, const WCHAR* name, bool caseInsensitive, int* index, ZipEntry* entry) {
  const DWORD rc = ZipCheckHandle(handle);
  if (rc != ZR_OK) return rc;
  return handle->reader->Find(name, caseInsensitive, index, entry);
}

DWORD UnzipEntry(HZIP handle, int index, void* buffer, unsigned int length) {
  const DWORD rc = ZipCheckHandle(handle);
  if (rc != ZR_OK) return rc;
  return handle->reader->Unzip(index, buffer, length, ZIP_MEMORY);
}

DWORD CloseZip(HZIP handle) {
  const DWORD rc = ZipCheckHandle(handle);
  if (rc != ZR_OK) return rc;
  delete handle->reader;
  handle->kind = 0;
  handle->reader = nullptr;
  delete handle;
  return ZR_OK;
}
