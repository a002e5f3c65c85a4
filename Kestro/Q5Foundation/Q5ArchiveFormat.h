// The byte layout of a Q5Archive: header constants, item types, the 10-byte
// item record, and the codes of the exceptions the archive raises.
#pragma once

#include <cstdint>

namespace Kestro {

constexpr uint32_t kQ5ArchiveMagic = 0x63569147;
constexpr uint8_t kQ5ArchiveVersion = 1;
constexpr uint32_t kQ5ArchiveHeaderSize = 20;
constexpr uint32_t kQ5ArchiveRecordSize = 10;
// A freshly written array: PATH record, UINT32 count item, BINARY record.
constexpr uint32_t kQ5ArchiveArrayDataOffset = 34;
// Records read in one sibling chain before a lookup gives up.
constexpr uint32_t kQ5ArchiveChainLimit = 255;

enum Q5ArchiveItemType : uint8_t {
    Q5ItemPath = 0,
    Q5ItemBool = 1,
    Q5ItemInt8 = 2,
    Q5ItemUInt8 = 3,
    Q5ItemInt16 = 4,
    Q5ItemUInt16 = 5,
    Q5ItemInt32 = 6,
    Q5ItemUInt32 = 7,
    Q5ItemInt64 = 8,
    Q5ItemUInt64 = 9,
    Q5ItemFloat32 = 10,
    Q5ItemFloat64 = 11,
    Q5ItemBinary = 12,
};

// Codes of the Q5Exception thrown by the archive; stored in results, never renumbered.
enum Q5ArchiveError : int32_t {
    Q5ArchiveBadMagic = 1,
    Q5ArchiveBadVersion = 2,
    Q5ArchiveCorrupt = 3,
    Q5ArchiveNoSuchPath = 4,
    Q5ArchiveNoSuchItem = 5,
    Q5ArchiveWrongType = 6,
    Q5ArchiveWrongSize = 7,
};

// A record with the stream position it was read from or written to.
struct Q5ArchiveRecord {
    uint32_t position = 0;
    uint8_t id = 0;
    uint8_t type = 0;
    uint32_t next = 0;
    uint32_t sizeOrChild = 0;
};

}  // namespace Kestro
