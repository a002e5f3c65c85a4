#pragma once
// What an installed component of the family records about its version, and
// how it compares with the version this package carries.
//
// Every installed component writes "<prefix>Version" under HKLM
// "SOFTWARE\TAVRO" (the mobile player under "SOFTWARE\TAVRO.UMZ"), 32-bit
// view, as code "_" a.b.c "(" build [suffix] ")", e.g. QEN_6.8.0(68052);
// old installations wrote only "VERSION" = a.b.c. The values are input
// from outside: anything malformed or wider than its field counts as nothing
// installed.
//
// The package installer derives from InstalledVersionReader, which is why the
// operations carry its names. Any thread; no shared state.

#include "Kestro/product/VersionInfo.h"

#include <cstdint>

namespace Kestro {

struct InstalledVersion {
  wchar_t code[6];  // at most 5 characters
  int32_t a;
  int32_t b;
  int32_t c;
  wchar_t date[9];  // at most 8 characters
  int32_t build;
  int32_t suffixRank;
};

// Results of compareInstalledVersion (installed against this package).
enum InstalledComparison : int32_t {
  kNothingInstalled = 0,
  kInstalledOlder = 1,
  kInstalledSame = 2,
  kInstalledNewer = 3,
  kOtherProduct = 4,
  kInstalledWithoutCode = 6,
};

class InstalledVersionReader {
 public:
  explicit InstalledVersionReader(const VersionInfo& version);

  // True when a version value of the component could be read and parsed.
  bool readInstalledVersion(const wchar_t* prefix, InstalledVersion& record) const;
  // False only when this package's own version text cannot be parsed (the
  // result stays 0); otherwise true with one of InstalledComparison.
  bool compareInstalledVersion(const wchar_t* prefix, int32_t& result) const;

  // "a.b.c" with at most 4, 4 and 3 decimal digits.
  static bool parseVersionTriple(const wchar_t* text, int32_t& a, int32_t& b, int32_t& c);
  // 0 for a beta build, 1 for a plain number, 2 for a final "a", 3 for "b",
  // ...; -1 for no text or another last character.
  static int32_t suffixRank(const wchar_t* text);

  const VersionInfo& versionInfo() const { return m_version; }

  // The key the component values live under for a program kind.
  static const wchar_t* familyKeyFor(uint32_t programKind);

 private:
  VersionInfo m_version;
};

}  // namespace Kestro
