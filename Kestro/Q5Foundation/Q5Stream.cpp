/*
 * Implements the typed layer of the byte stream on top of the virtual read and write that
 * subclasses supply. Readers fetch raw bytes into the caller's memory and then reverse them in
 * place; writers reverse a by-value copy first, so the caller's data stays untouched. Both depend
 * on m_swap, which setByteOrder derives from the chosen order, so the order must be set before the
 * first multi-byte value is transferred.
 */
#include "Kestro/Q5Foundation/Q5Stream.h"

#include "Kestro/Q5Foundation/Q5Exception.h"

#include <cstring>
#include <vector>

namespace Kestro {
namespace {

// A fixed assumption about the target: on a big-endian host this must become false, or values
// would be reversed exactly when they should not be.
constexpr bool kHostLittleEndian = true;

// Reverses a floating-point value through an integer of the same size. memcpy moves the bits
// without breaking the aliasing rules; T and U must have equal sizes, because sizeof bits governs
// both copies.
template <class T, class U> T swapBits(T value, U (*swapper)(U))
{
    U bits;
    std::memcpy(&bits, &value, sizeof bits);
    bits = swapper(bits);
    std::memcpy(&value, &bits, sizeof bits);
    return value;
}

template <class T> void swapArray(T* values, uint32_t count, T (*swapper)(T))
{
    for (uint32_t i = 0; i < count; ++i) values[i] = swapper(values[i]);
}

// Element counts come from stored data; a byte count that does not fit in
// 32 bits can never be read or written.
uint32_t arrayBytes(uint32_t count, uint32_t elementSize)
{
    // The product is formed in 64 bits so that it cannot wrap. For example, 0x40000000 elements of
    // 4 bytes give 0x100000000, which throws here instead of becoming a read of 0 bytes.
    const uint64_t bytes = static_cast<uint64_t>(count) * elementSize;
    if (bytes > UINT32_MAX)
        throw Q5RangeException(Q5String(L"MemoryStream"), 0, INT32_MAX, static_cast<int32_t>(count));
    return static_cast<uint32_t>(bytes);
}

}  // namespace

uint16_t swap16(uint16_t value)
{
    // The operands are promoted to int, so 0x1234 first gives 0x123412; the cast drops the surplus
    // high bits and leaves 0x3412.
    return static_cast<uint16_t>((value >> 8) | (value << 8));
}

uint32_t swap32(uint32_t value)
{
    return __builtin_bswap32(value);
}

uint64_t swap64(uint64_t value)
{
    return __builtin_bswap64(value);
}

float swapFloat(float value)
{
    return swapBits(value, &swap32);
}

double swapDouble(double value)
{
    return swapBits(value, &swap64);
}

Q5Stream::Q5Stream() : m_byteOrder(LittleEndian), m_swap(!kHostLittleEndian) { }

Q5Stream::~Q5Stream() { }

void Q5Stream::setByteOrder(uint8_t byteOrder)
{
    m_byteOrder = byteOrder;
    // True when the stream and host orders differ. On this little-endian host, 0 gives false,
    // while 1 or any other value gives true.
    m_swap = (byteOrder == LittleEndian) != kHostLittleEndian;
}

uint32_t Q5Stream::remaining() const
{
    const uint32_t total = size();
    const uint32_t at = position();
    // Guards the unsigned subtraction: size 10 and position 12 give 0, not 4294967294.
    return at < total ? total - at : 0;
}

uint32_t Q5Stream::readLimit() const
{
    // By default everything up to the size is readable; a subclass whose read stops earlier must
    // override this.
    return size();
}

void Q5Stream::readU8(uint8_t* value)
{
    read(value, 1);
}

void Q5Stream::readU16(uint16_t* value)
{
    read(value, 2);
    if (m_swap) *value = swap16(*value);
}

void Q5Stream::readU32(uint32_t* value)
{
    read(value, 4);
    if (m_swap) *value = swap32(*value);
}

void Q5Stream::readU64(uint64_t* value)
{
    read(value, 8);
    if (m_swap) *value = swap64(*value);
}

void Q5Stream::readFloat(float* value)
{
    read(value, 4);
    if (m_swap) *value = swapFloat(*value);
}

void Q5Stream::readDouble(double* value)
{
    read(value, 8);
    if (m_swap) *value = swapDouble(*value);
}

void Q5Stream::readU16Array(uint16_t* values, uint32_t count)
{
    // The size check runs before anything is read, so an excessive count throws with the stream
    // and the destination untouched.
    read(values, arrayBytes(count, 2));
    if (m_swap) swapArray(values, count, &swap16);
}

void Q5Stream::readU32Array(uint32_t* values, uint32_t count)
{
    read(values, arrayBytes(count, 4));
    if (m_swap) swapArray(values, count, &swap32);
}

void Q5Stream::readU64Array(uint64_t* values, uint32_t count)
{
    read(values, arrayBytes(count, 8));
    if (m_swap) swapArray(values, count, &swap64);
}

void Q5Stream::readFloatArray(float* values, uint32_t count)
{
    read(values, arrayBytes(count, 4));
    if (m_swap) swapArray(values, count, &swapFloat);
}

void Q5Stream::readDoubleArray(double* values, uint32_t count)
{
    read(values, arrayBytes(count, 8));
    if (m_swap) swapArray(values, count, &swapDouble);
}

void Q5Stream::writeU8(uint8_t value)
{
    write(&value, 1);
}

void Q5Stream::writeU16(uint16_t value)
{
    if (m_swap) value = swap16(value);
    write(&value, 2);
}

void Q5Stream::writeU32(uint32_t value)
{
    if (m_swap) value = swap32(value);
    write(&value, 4);
}

void Q5Stream::writeU64(uint64_t value)
{
    if (m_swap) value = swap64(value);
    write(&value, 8);
}

void Q5Stream::writeFloat(float value)
{
    if (m_swap) value = swapFloat(value);
    write(&value, 4);
}

void Q5Stream::writeDouble(double value)
{
    if (m_swap) value = swapDouble(value);
    write(&value, 8);
}

void Q5Stream::writeU16Array(const uint16_t* values, uint32_t count)
{
    // Without reversal the whole array goes out in one write. Otherwise each element passes
    // through the scalar writer, since the const source cannot be reversed in place.
    if (!m_swap) {
        write(values, arrayBytes(count, 2));
        return;
    }
    for (uint32_t i = 0; i < count; ++i) writeU16(values[i]);
}

void Q5Stream::writeU32Array(const uint32_t* values, uint32_t count)
{
    if (!m_swap) {
        write(values, arrayBytes(count, 4));
        return;
    }
    for (uint32_t i = 0; i < count; ++i) writeU32(values[i]);
}

void Q5Stream::writeU64Array(const uint64_t* values, uint32_t count)
{
    if (!m_swap) {
        write(values, arrayBytes(count, 8));
        return;
    }
    for (uint32_t i = 0; i < count; ++i) writeU64(values[i]);
}

void Q5Stream::writeFloatArray(const float* values, uint32_t count)
{
    if (!m_swap) {
        write(values, arrayBytes(count, 4));
        return;
    }
    for (uint32_t i = 0; i < count; ++i) writeFloat(values[i]);
}

void Q5Stream::writeDoubleArray(const double* values, uint32_t count)
{
    if (!m_swap) {
        write(values, arrayBytes(count, 8));
        return;
    }
    for (uint32_t i = 0; i < count; ++i) writeDouble(values[i]);
}

}  // namespace Kestro
