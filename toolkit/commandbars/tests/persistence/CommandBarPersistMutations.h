#pragma once
// The mutation families of the persistence corpora, each made from a saved
// layout and the record of where its values lie: truncations, seeded byte
// flips, counts and values at their extremes, the schemas of the marker and
// of every class record, and class names swapped for others.

#include <climits>
#include <functional>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "CommandBarPersistKit.h"

namespace persist_test {

struct Case {
  std::string name;
  Bytes bytes;
};

// A saved layout and where its values lie.
struct Source {
  Bytes bytes;
  std::vector<ValueRecord> log;
};

inline Source SourceOf(CKTPCommandBars* pOwner) {
  Source s;
  s.bytes = SaveRecorded(pOwner, s.log);
  return s;
}

// A mutation not made yet: a large layout has tens of thousands of values,
// and a copy of it for each would not fit in memory. Cases() makes those
// kept.
struct Mutation {
  std::string name;
  std::function<Bytes()> make;
};

// Every mutation, or (nKeep > 0) about nKeep of them spread evenly.
inline std::vector<Mutation> Pick(const std::vector<Mutation>& family, size_t nKeep) {
  const size_t nStride = nKeep == 0 ? 1 : family.size() / nKeep + 1;
  std::vector<Mutation> picked;
  for (size_t i = 0; i < family.size(); i += nStride) picked.push_back(family[i]);
  return picked;
}

// The mutations made.
inline std::vector<Case> Cases(const std::vector<Mutation>& family) {
  std::vector<Case> cases;
  for (const Mutation& m : family) cases.push_back({m.name, m.make()});
  return cases;
}

inline std::vector<Mutation> TruncationsOf(const Source& source, size_t nStep) {
  std::vector<Mutation> family;
  for (size_t n = 0; n < source.bytes.size(); n += nStep)
    family.push_back({"truncated at " + std::to_string(n), [&source, n] {
                        return Bytes(source.bytes.begin(), source.bytes.begin() + static_cast<ptrdiff_t>(n));
                      }});
  return family;
}

inline std::vector<Mutation> ByteFlipsOf(const Source& source, unsigned nFirstSeed, unsigned nSeeds) {
  std::vector<Mutation> family;
  for (unsigned seed = nFirstSeed; seed < nFirstSeed + nSeeds; ++seed) {
    family.push_back({"flips of seed " + std::to_string(seed), [&source, seed] {
                        std::mt19937 random(seed);
                        Bytes mutated = source.bytes;
                        const int nFlips = 1 + static_cast<int>(random() % 4);
                        for (int i = 0; i < nFlips; ++i)
                          mutated[random() % mutated.size()] ^= static_cast<BYTE>(1 + random() % 255);
                        return mutated;
                      }});
  }
  return family;
}

// Every count, and every value of the kinds, sizes and lengths, at its
// extremes.
inline std::vector<Mutation> ExtremesOf(const Source& source, bool bCountsOnly) {
  static const LONG counts[] = {0, -1, 0x7FFFFFFF};
  static const LONG values[] = {LONG_MIN, -1, 0x7FFFFFFF};
  std::vector<Mutation> family;
  for (const ValueRecord& r : source.log) {
    const std::string name(r.strName.begin(), r.strName.end());
    const bool bCount = r.strName == L"Count";
    if (bCountsOnly != bCount) continue;
    if (r.vt == kVtCount) {
      for (DWORD dw : {0u, 0xFFFEu}) {
        family.push_back({"raw count at " + std::to_string(r.nOffset) + " = " + std::to_string(dw),
                          [&source, &r, dw] {
                            Bytes b = source.bytes;
                            std::memcpy(b.data() + r.nOffset, &dw, 2);
                            return b;
                          }});
      }
      continue;
    }
    if (r.vt != VT_I4 && r.vt != VT_BOOL && r.vt != VT_KTP_SIZE && r.vt != VT_KTP_RECT) continue;
    for (LONG v : bCount ? counts : values) {
      family.push_back({name + " at " + std::to_string(r.nOffset) + " = " + std::to_string(v), [&source, &r, v] {
                          Bytes b = source.bytes;
                          for (size_t o = r.nOffset; o + 4 <= r.nOffset + r.nSize; o += 4) PutLong(b, o, v);
                          return b;
                        }});
    }
  }
  return family;
}

inline std::vector<Mutation> SchemasOf(const Source& source) {
  std::vector<Mutation> family;
  for (int nSchema = 0; nSchema <= 60; ++nSchema) {
    family.push_back({"marker schema " + std::to_string(nSchema), [&source, nSchema] {
                        Bytes marker = source.bytes;
                        PutLong(marker, 4, nSchema);
                        return marker;
                      }});
    family.push_back({"every schema " + std::to_string(nSchema), [&source, nSchema] {
                        Bytes all = source.bytes;
                        PutLong(all, 4, nSchema);
                        PatchClassSchemas(all, source.log, nSchema);
                        return all;
                      }});
  }
  return family;
}

inline std::vector<Mutation> ClassSwapsOf(const Source& source) {
  static const char* const names[] = {"CKTPToolBar", "CKTPPopupBar", "CKTPMenuBar", "CKTPControlButton",
                                      "CKTPControlPopup", "CKTPControlCustom", "CKTPControls", "CWnd", "CObject",
                                      "CCmdTarget", "CKTPPropExchange", "CKTPNoSuchClass", ""};
  std::vector<Mutation> family;
  for (size_t nOffset : NewClassRecords(source.bytes, source.log)) {
    for (const char* pszName : names)
      family.push_back({"class at " + std::to_string(nOffset) + " = '" + pszName + "'",
                        [&source, nOffset, pszName] { return WithClassName(source.bytes, nOffset, pszName); }});
  }
  return family;
}

}  // namespace persist_test
