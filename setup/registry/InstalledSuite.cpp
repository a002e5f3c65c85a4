/*
 * Compares a fixed table of components with this package and works out how far the installed ones
 * overlap the program type being set up. A check runs in three dependent steps: the masks are
 * rebuilt, each component is read from the registry into results and installedBits, and the
 * evaluation combines both for one type. Per-component results are replaced by each check, while
 * installedBits and minimumResult carry over into the next one.
 */
#include "setup/registry/InstalledSuite.h"

#include "Kestro/product/OemProduct.h"
#include "Kestro/product/ProductFamily.h"

#include <algorithm>
#include <cwchar>

namespace Kestro {

// In reading order; the bits are those the components register themselves
// with, hence not sorted.
const InstalledSuite::Component InstalledSuite::components[kComponentCount] = {
    {L"Tavro", 0x1},
    {L"AdministrationService", 0x2},
    {L"RecordingService", 0x4},
    {L"MonitoringService", 0x10},
    {L"TavroClient", 0x8},
    {L"FederationService", 0x20},
    {L"BackupService", 0x40},
    {L"StreamingService", 0x80},
    {L"AdminFailoverService", 0x100},
    {L"RecordingFailoverService", 0x200},
    {L"RecordingRedundantService", 0x400},
    {L"MonitoringFailoverService", 0x1000},
    {L"VideoAnalyticsService", 0x2000},
    {L"VideoWallService", 0x4000},
    {L"VideoWallAgent", 0x8000},
    {L"UpdateService", 0x800},
    {Family::kClientPrefix, Family::kDesktopClientComponent},
};

InstalledSuite::InstalledSuite() = default;

InstalledSuite& InstalledSuite::instance() {
  static InstalledSuite suite;
  return suite;
}

void InstalledSuite::check(int32_t type) { check(type, InstalledVersionReader(VersionInfo(currentProduct))); }

void InstalledSuite::check(int32_t type, const InstalledVersionReader& reader) {
  programType = type;
  buildConflictMasks(reader.versionInfo().programKind);
  readComponents(reader);
  evaluate();
}

int32_t InstalledSuite::resultOf(const wchar_t* prefix) const {
  for (int i = 0; i < kComponentCount; ++i) {
    if (wcscmp(components[i].prefix, prefix) == 0) return results[i];
  }
  return kNothingInstalled;
}

void InstalledSuite::buildConflictMasks(uint32_t programKind) {
  conflictMasks.clear();
  conflictMasks[0] = -1;
  conflictMasks[1] = 0x1;
  // Kind 4 leaves out 0x2000, the bit of VideoAnalyticsService; the remaining bits are the same.
  conflictMasks[2] = programKind == 4 ? 0x9E : 0x209E;
  conflictMasks[4] = 0x38;
  conflictMasks[8] = 0x48;
  conflictMasks[16] = 0x108;
  conflictMasks[32] = 0x208;
  conflictMasks[64] = 0x408;
  conflictMasks[128] = 0x800;
  conflictMasks[512] = 0x88;
  conflictMasks[1024] = 0x4000;
  conflictMasks[2048] = 0x8000;
  conflictMasks[Family::kDesktopClientType] = Family::kDesktopClientComponent;
}

void InstalledSuite::readComponents(const InstalledVersionReader& reader) {
  for (int i = 0; i < kComponentCount; ++i) {
    int32_t result = kNothingInstalled;
    // The return value can be ignored: on false the result is 0, so the component counts as not
    // installed.
    reader.compareInstalledVersion(components[i].prefix, result);
    results[i] = result;
  }
  resultsByBit.clear();
  for (int i = 0; i < kComponentCount; ++i) {
    if (results[i] != kNothingInstalled) installedBits |= components[i].bit;
  }
}

void InstalledSuite::evaluate() {
  // Indexing adds a 0 entry for a type without a mask; overlap and mask are then both 0, which
  // gives state 2. The -1 of type 0 becomes all 32 bits.
  const uint32_t mask = static_cast<uint32_t>(conflictMasks[programType]);
  const uint32_t overlap = installedBits & mask;
  if (overlap == mask)
    overlapState = 2;
  else if (overlap != 0)
    overlapState = 1;
  else
    overlapState = 0;

  for (int bit = 0; bit < 32; ++bit) {
    const uint32_t value = 1u << bit;
    if ((mask & value) == 0) continue;
    for (int i = 0; i < kComponentCount; ++i) {
      if (components[i].bit == value) resultsByBit[value] = results[i];
    }
  }
  // A masked component that is not installed has result 0 and pulls the minimum down to 0. Without
  // entries the minimum keeps its value.
  for (const auto& entry : resultsByBit) minimumResult = std::min(minimumResult, entry.second);
}

}  // namespace Kestro
