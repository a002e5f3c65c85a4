// The byte-order marks by which the licence page recognises the encoding of
// its text. Entries in order: none, UTF-8, UTF-16 LE, UTF-16 BE, UTF-32 LE,
// UTF-32 BE; the first whose bytes start the data wins, so FF FE 00 00 reads
// as UTF-16 little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Kestro::vq7 {

struct bom {
    enum kind_t : int { none = 0, utf8 = 1, utf16le = 2, utf16be = 3, utf32le = 4, utf32be = 5 };
    int kind;
    uint8_t bytes[4];
    size_t length;
};

// The table entry the data starts with; entry 0 for null or empty data.
const bom& detect_bom(const void* data, size_t size);
// The UTF-8 entry.
const bom& utf8_bom();

}  // namespace Kestro::vq7
