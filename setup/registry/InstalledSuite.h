#pragma once
// Which components of the product family are installed, how each compares
// with this package, and whether they overlap the program type being
// installed. Setup always evaluates program type 4096, the desktop client,
// whose conflict mask is the bit of "Varlo".
//
// The process-wide record is created on first use and checked by the host
// dialog on the UI thread; the installed bits and the minimum result only
// accumulate within one record. Local records can be built as well.

#include "setup/registry/InstalledVersion.h"

#include <cstdint>
#include <map>

namespace Kestro {

class InstalledSuite {
 public:
  static constexpr int kComponentCount = 17;

  struct Component {
    const wchar_t* prefix;  // of the "<prefix>Version" value
    uint32_t bit;
  };
  static const Component components[kComponentCount];

  InstalledSuite();
  static InstalledSuite& instance();

  // Rebuilds the conflict masks, reads every component for currentProduct
  // and evaluates them against programType.
  void check(int32_t programType);
  // The same with a given reader (its version record is "this package").
  void check(int32_t programType, const InstalledVersionReader& reader);

  // 2: every bit of the type's mask is installed (also for an empty mask),
  // 1: some are, 0: none.
  int32_t programType = 0;
  int32_t overlapState = 0;
  uint32_t installedBits = 0;
  std::map<int32_t, int32_t> conflictMasks;
  std::map<uint32_t, int32_t> resultsByBit;
  int32_t minimumResult = kInstalledWithoutCode;
  int32_t results[kComponentCount] = {};

  // The comparison result of a component by prefix; 0 for an unknown one.
  int32_t resultOf(const wchar_t* prefix) const;

 private:
  void buildConflictMasks(uint32_t programKind);
  void readComponents(const InstalledVersionReader& reader);
  void evaluate();
};

}  // namespace Kestro
