// What the ZIP reader reports of an entry, worked out from its records:
// the name made safe, the attributes by the host that made it, the times from
// the DOS stamp and the extended-timestamp ("UT") extra item. Pure functions
// over bytes the caller has already bounded.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

struct ZipEntry;

// Little-endian fields of the archive's records.
inline uint16_t ZipRead16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t ZipRead32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

// Cuts what would let a name leave the folder it is unpacked into: a drive,
// leading separators, and everything up to and including the last ".." step.
// The name ends at its first NUL (what follows one is dropped first).
void ZipMakeNameSafe(std::wstring& name);

// FILE_ATTRIBUTE_* bits from the version-made-by field and the external
// attributes: DOS bits for the DOS, Windows and OS/2 hosts; else directory =
// bit 30, read-only = bit 23 clear, archive set.
DWORD ZipEntryAttributes(uint16_t versionMadeBy, uint32_t externalAttributes);

// The DOS date and time, taken as local time, in UTC; zero when the date or
// time cannot be.
FILETIME ZipDosTimeToUtc(uint32_t dos);

// Sets the entry's modification, access and creation times from the first
// "UT" item of an extra field of `length` bytes; only times that lie whole
// inside both the item and the field are taken.
void ZipApplyUtTimes(const uint8_t* extra, size_t length, ZipEntry* entry);
