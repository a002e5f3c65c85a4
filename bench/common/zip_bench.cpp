// The ZIP reader of the themes' markup parts. Finding by name against the
// directory's size: 1,000 finds in 65,000 entries against the same in 6,500
// (names are indexed at open, so the goal is within 2x). And a theme's load:
// open, find and unzip 91 deflated parts, against zlib inflating the same 91
// streams alone (goal: within 1.3x).
#include "bench/harness/bench.h"

#include <windows.h>
#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "toolkit/common/tests/zip/ZipFixture.h"
#include "toolkit/common/zip/KTPZip.h"

namespace {

constexpr int kZipFinds = 1000;
constexpr int kZipParts = 91;

// Five padded digits keep each name 27 characters long for the indexes used here, such as
// Themes/Frame/Part00037.xaml, so the two directories differ in entry count and not in name
// length.
std::string ZipBenchName(int i) {
  char name[64];
  std::snprintf(name, sizeof(name), "Themes/Frame/Part%05d.xaml", i);
  return name;
}

std::string ZipBenchDirectory(int count) {
  zipfixture::Archive a;
  a.entries.resize(size_t(count));
  for (int i = 0; i < count; ++i) {
    a.entries[size_t(i)].name = ZipBenchName(i);
    a.entries[size_t(i)].data = "<Border/>";
    // Method 0 is the ZIP format's "stored", so building 65,000 entries needs no compression.
    a.entries[size_t(i)].method = 0;
  }
  return a.Build();
}

// A markup part of some kilobytes, as repetitive as the real ones.
std::string ZipBenchPart(int part) {
  std::string text = "<Grid xmlns=\"http://schemas.example/markup\">\n";
  // Groups as (part * 7) % 160, which keeps a part between 80 and 239 lines. Part 30 gives 210 %
  // 160 = 50, so 130 lines.
  const int lines = 80 + part * 7 % 160;
  for (int i = 0; i < lines; ++i) {
    char line[160];
    std::snprintf(
        line, sizeof(line),
        "  <Border x:Name=\"Part%d_%d\" Background=\"#FF%06X\" Margin=\"%d,%d,%d,%d\" CornerRadius=\"%d\"/>\n", part, i,
        (part * 7919 + i * 104729) & 0xFFFFFF, i % 5, part % 3, i % 7, part % 4, i % 3);
    text += line;
  }
  return text + "</Grid>\n";
}

}  // namespace

KESTRO_BENCH_FIGURE(zip_find_65000_vs_6500) {
  const std::string big = ZipBenchDirectory(65000);
  const std::string small = ZipBenchDirectory(6500);
  HZIP bigZip = OpenZip(big.data(), unsigned(big.size()), nullptr);
  HZIP smallZip = OpenZip(small.data(), unsigned(small.size()), nullptr);
  std::vector<std::wstring> bigNames, smallNames;
  for (int i = 0; i < kZipFinds; ++i) {
    // Upper case: the themes find case-insensitively.
    std::string b = ZipBenchName(int((i * 65000LL) / kZipFinds + 37) % 65000);
    // Spreads the finds evenly over each directory: steps of 65 from 37 in the big one (37, 102,
    // ...) and of 6.5, rounded down, from 3 in the small one (3, 9, 16, ...). The last are 64972
    // and 6496, so each name asked for exists.
    std::string s = ZipBenchName(int((i * 6500LL) / kZipFinds + 3) % 6500);
    for (char& c : b) c = char(toupper(static_cast<unsigned char>(c)));
    for (char& c : s) c = char(toupper(static_cast<unsigned char>(c)));
    // Widens character by character, which is right only because the names are ASCII. Done here so
    // that the conversion stays out of the timing.
    bigNames.emplace_back(b.begin(), b.end());
    smallNames.emplace_back(s.begin(), s.end());
  }
  auto finds = [](HZIP zip, const std::vector<std::wstring>& names) {
    int sum = 0;
    for (const std::wstring& name : names) {
      int index = -1;
      FindZipEntry(zip, name.c_str(), true, &index, nullptr);
      sum += index;
    }
    bench::keep(&sum);
  };
  // The small directory is the baseline, so the ratio is the cost of ten times the entries. Both
  // archives were opened beforehand, which leaves the indexing at open untimed.
  bench::Result result = bench::compare(
      kZipFinds, [&] { finds(bigZip, bigNames); }, [&] { finds(smallZip, smallNames); });
  CloseZip(bigZip);
  CloseZip(smallZip);
  result.note = "1,000 case-insensitive finds in 65,000 entries vs in 6,500 (goal: within 2x)";
  return result;
}

KESTRO_BENCH_FIGURE(zip_unzip_91_parts_vs_inflate) {
  zipfixture::Archive a;
  std::vector<std::string> raw;
  std::vector<std::wstring> names;
  size_t largest = 0, total = 0;
  for (int i = 0; i < kZipParts; ++i) {
    zipfixture::Entry e;
    e.name = ZipBenchName(i);
    e.data = ZipBenchPart(i);
    raw.push_back(zipfixture::Deflate(e.data));
    names.emplace_back(e.name.begin(), e.name.end());
    largest = std::max(largest, e.data.size());
    total += e.data.size();
    a.entries.push_back(e);
  }
  const std::string archive = a.Build();
  // One buffer, sized for the largest part, serves both sides in turn, so its allocation is not
  // timed and unc_size bytes fit for each part.
  std::vector<char> out(largest);
  bench::Result result = bench::compare(
      double(total),
      [&] {
        // Opened and closed inside the timed work, so each run pays again for reading the
        // directory; the baseline has no counterpart to this.
        HZIP zip = OpenZip(archive.data(), unsigned(archive.size()), nullptr);
        for (const std::wstring& name : names) {
          int index = -1;
          ZipEntry entry;
          if (FindZipEntry(zip, name.c_str(), true, &index, &entry) == ZR_OK)
            UnzipEntry(zip, index, out.data(), entry.unc_size);
        }
        CloseZip(zip);
        bench::keep(out.data());
      },
      [&] {
        for (const std::string& stream : raw) {
          z_stream z = {};
          // Negative window bits select raw deflate data without a zlib header or checksum, the
          // form in which ZIP entries hold it.
          inflateInit2(&z, -MAX_WBITS);
          z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
          z.avail_in = uInt(stream.size());
          z.next_out = reinterpret_cast<Bytef*>(out.data());
          z.avail_out = uInt(out.size());
          // The whole input and room for the largest part are given at once, so a single call per
          // stream is enough.
          inflate(&z, Z_SYNC_FLUSH);
          inflateEnd(&z);
        }
        bench::keep(out.data());
      });
  result.note = "open, find and unzip 91 deflated parts vs zlib inflating them alone (goal: within 1.3x)";
  return result;
}
