/*
 * Matches the start of a buffer against a constant table and returns references into that table,
 * so callers neither own nor free the result.
 */
#include "Kestro/vq7/files/ByteOrderMark.h"

#include <cstring>

namespace Kestro::vq7 {
namespace {

const bom kTable[6] = {
    {bom::none, {0, 0, 0, 0}, 0},
    {bom::utf8, {0xEF, 0xBB, 0xBF, 0}, 3},
    {bom::utf16le, {0xFF, 0xFE, 0, 0}, 2},
    {bom::utf16be, {0xFE, 0xFF, 0, 0}, 2},
    {bom::utf32le, {0xFF, 0xFE, 0x00, 0x00}, 4},
    {bom::utf32be, {0x00, 0x00, 0xFE, 0xFF}, 4},
};

}  // namespace

const bom& detect_bom(const void* data, size_t size)
{
    if (!data || size == 0) return kTable[0];
    for (const bom& entry : kTable) {
        // The entry of length 0 would match any data; the size test keeps memcmp inside the
        // buffer.
        if (entry.length == 0 || entry.length > size) continue;
        if (std::memcmp(data, entry.bytes, entry.length) == 0) return entry;
    }
    return kTable[0];
}

const bom& utf8_bom()
{
    return kTable[1];
}

}  // namespace Kestro::vq7
