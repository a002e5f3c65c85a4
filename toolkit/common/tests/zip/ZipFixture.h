// Writes ZIP archives in code, so that a test can make every field lie: the
// entries, their local headers and directory records, and the end record.
#pragma once

#include <windows.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zipfixture {

struct Entry {
  std::string name;
  std::string data;     // the plain bytes
  uint16_t method = 8;  // 0 stored, 8 deflated; anything else is written as stored
  uint16_t flags = 0;
  uint16_t versionMadeBy = 0x0014;
  uint32_t externalAttr = 0x20;
  uint32_t dosTime = (uint32_t(46) << 25) | (6u << 21) | (15u << 16) | (12u << 11) | (30u << 5);
  std::string localExtra;
  std::string password;  // encrypts the entry when not empty
  // Lies; unset means the truth.
  bool lieCrc = false;
  uint32_t crc = 0;
  bool lieUncSize = false;
  uint32_t uncSize = 0;
  bool lieLocalOffset = false;
  uint32_t localOffset = 0;
  bool lieLocalMethod = false;
  uint16_t localMethod = 0;
};

inline void Put16(std::string& out, uint32_t v) {
  out.push_back(char(v & 0xFF));
  out.push_back(char((v >> 8) & 0xFF));
}
inline void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

inline std::string Deflate(const std::string& plain) {
  z_stream z = {};
  deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&z, uLong(plain.size())) + 16, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
  z.avail_in = uInt(plain.size());
  z.next_out = reinterpret_cast<Bytef*>(&out[0]);
  z.avail_out = uInt(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

inline uint32_t Crc(const std::string& s) {
  return uint32_t(crc32(0, reinterpret_cast<const Bytef*>(s.data()), uInt(s.size())));
}

// The traditional encryption, as a writer does it.
inline std::string Encrypt(const std::string& plain, const std::string& password, uint8_t check) {
  const z_crc_t* table = get_crc_table();
  auto crc = [&](uint32_t c, uint8_t b) { return uint32_t(table[(c ^ b) & 0xFF]) ^ (c >> 8); };
  uint32_t k[3] = {0x12345678, 0x23456789, 0x34567890};
  auto update = [&](uint8_t b) {
    k[0] = crc(k[0], b);
    k[1] = (k[1] + (k[0] & 0xFF)) * 134775813u + 1;
    k[2] = crc(k[2], uint8_t(k[1] >> 24));
  };
  for (char c : password) update(uint8_t(c));
  std::string header(11, '\x5A');
  header.push_back(char(check));
  std::string out;
  for (char c : header + plain) {
    const uint32_t t = (k[2] | 2) & 0xFFFF;
    out.push_back(char(uint8_t(c) ^ uint8_t((t * (t ^ 1)) >> 8)));
    update(uint8_t(c));
  }
  return out;
}

struct Archive {
  std::vector<Entry> entries;
  std::string prefix;  // bytes in front of the archive proper
  std::string comment;
  bool lieCommentLength = false;
  uint16_t commentLength = 0;
  bool lieDirOffset = false;
  uint32_t dirOffset = 0;
  bool lieDirSize = false;
  uint32_t dirSize = 0;
  bool lieCount = false;
  uint16_t count = 0;

  std::string Build() const {
    std::string out = prefix;
    std::string dir;
    for (const Entry& e : entries) {
      const uint32_t crc = e.lieCrc ? e.crc : Crc(e.data);
      const uint32_t unc = e.lieUncSize ? e.uncSize : uint32_t(e.data.size());
      std::string packed = e.method == 8 ? Deflate(e.data) : e.data;
      uint16_t flags = e.flags;
      if (!e.password.empty()) {
        flags |= 1;
        packed = Encrypt(packed, e.password, uint8_t((flags & 8) ? e.dosTime >> 8 : crc >> 24));
      }
      const uint32_t offset = uint32_t(out.size() - prefix.size());
      out += "PK\x03\x04";
      Put16(out, 20);
      Put16(out, flags);
      Put16(out, e.lieLocalMethod ? e.localMethod : e.method);
      Put32(out, e.dosTime);
      Put32(out, crc);
      Put32(out, uint32_t(packed.size()));
      Put32(out, unc);
      Put16(out, uint32_t(e.name.size()));
      Put16(out, uint32_t(e.localExtra.size()));
      out += e.name + e.localExtra + packed;

      dir += "PK\x01\x02";
      Put16(dir, e.versionMadeBy);
      Put16(dir, 20);
      Put16(dir, flags);
      Put16(dir, e.method);
      Put32(dir, e.dosTime);
      Put32(dir, crc);
      Put32(dir, uint32_t(packed.size()));
      Put32(dir, unc);
      Put16(dir, uint32_t(e.name.size()));
      Put16(dir, 0);
      Put16(dir, 0);
      Put16(dir, 0);
      Put16(dir, 0);
      Put32(dir, e.externalAttr);
      Put32(dir, e.lieLocalOffset ? e.localOffset : offset);
      dir += e.name;
    }
    const uint32_t dirAt = uint32_t(out.size() - prefix.size());
    out += dir;
    out += "PK\x05\x06";
    Put16(out, 0);
    Put16(out, 0);
    const uint16_t n = lieCount ? count : uint16_t(entries.size());
    Put16(out, n);
    Put16(out, n);
    Put32(out, lieDirSize ? dirSize : uint32_t(dir.size()));
    Put32(out, lieDirOffset ? dirOffset : dirAt);
    Put16(out, lieCommentLength ? commentLength : uint32_t(comment.size()));
    out += comment;
    return out;
  }
};

// A "UT" extra item with the given flags and times.
inline std::string UtItem(uint8_t flags, const std::vector<int32_t>& times) {
  std::string item = "UT";
  Put16(item, uint32_t(1 + 4 * times.size()));
  item.push_back(char(flags));
  for (int32_t t : times) Put32(item, uint32_t(t));
  return item;
}

// Bytes of a repeatable mix of letters and binary.
inline std::string Pattern(size_t n, uint32_t seed) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) {
    seed = seed * 1103515245u + 12345u;
    s[i] = char((seed >> 16) % 7 == 0 ? (seed >> 8) : 'a' + (seed >> 16) % 5);
  }
  return s;
}

inline Entry Named(const std::string& name, const std::string& data, uint16_t method = 8) {
  Entry e;
  e.name = name;
  e.data = data;
  e.method = method;
  return e;
}

// A small archive of three entries (a deflated part with a "UT" item, a
// stored text, a folder) and a comment: the seed of the truncations and
// mutations.
inline std::string SmallArchive() {
  Archive a;
  Entry ut = Named("Frame/Top.xaml", Pattern(300, 11), 8);
  ut.localExtra = UtItem(3, {1, 2});
  a.entries = {ut, Named("b.txt", "stored text", 0), Named("dir/", "", 0)};
  a.comment = "note";
  return a.Build();
}

// Archives whose records lie, each named: overlong comment, names of 0 and
// 65,535 bytes, extra items past their fields, a name past the directory,
// encryption without a password, a count that lies, escaping names.
inline std::vector<std::pair<std::string, std::string>> HostileCorpus() {
  std::vector<std::pair<std::string, std::string>> corpus;
  {
    Archive a;
    a.entries = {Named("x", "data")};
    a.lieCommentLength = true;
    a.commentLength = 65535;
    a.comment = "short";
    corpus.push_back({"overlong comment", a.Build()});
  }
  {
    Archive a;
    a.entries = {Named("", "nameless"), Named(std::string(65535, 'n'), "long name")};
    corpus.push_back({"names of 0 and 65,535 bytes", a.Build()});
  }
  {
    Archive a;
    Entry e = Named("x", "data");
    e.localExtra = std::string("UT\xFF\xFF\x07", 5);
    a.entries = {e};
    std::string bytes = a.Build();
    corpus.push_back({"extra item past its field", bytes});
  }
  {
    Archive a;
    a.entries = {Named("x", "data")};
    std::string bytes = a.Build();
    // The local extra length runs past the archive.
    const size_t local = bytes.find("PK\x03\x04");
    bytes[local + 28] = char(0xFF);
    bytes[local + 29] = char(0xFF);
    corpus.push_back({"local extra past the end", bytes});
  }
  {
    Archive a;
    a.entries = {Named("x", "data")};
    std::string bytes = a.Build();
    // The directory's name length runs past the directory.
    const size_t dir = bytes.find("PK\x01\x02");
    bytes[dir + 29] = char(0x40);
    corpus.push_back({"name past the directory", bytes});
  }
  {
    Archive a;
    Entry e = Named("enc", "secret data");
    e.password = "pw";
    a.entries = {e};
    corpus.push_back({"encryption without password", a.Build()});
  }
  {
    Archive a;
    a.entries = {Named("x", "data")};
    a.lieCount = true;
    a.count = 65535;
    corpus.push_back({"65,535 entries declared, one present", a.Build()});
  }
  {
    Archive a;
    Entry e = Named("../x", "up");
    Entry d = Named("c:/x", "drive");
    a.entries = {e, d};
    corpus.push_back({"escaping names", a.Build()});
  }
  return corpus;
}

}  // namespace zipfixture
