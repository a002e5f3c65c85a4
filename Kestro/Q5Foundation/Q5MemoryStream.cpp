/*
 * Keeps bytes in a buffer that is either allocated here or borrowed through wrap, with one
 * position shared by reading and writing. Writes and fills first pass through reallocIfNeeded,
 * which grows an owned buffer or throws, and then raise the data size if the position passed it.
 * Reads are checked against the capacity. Operations that replace or enlarge the buffer obtain the
 * new memory before giving up the old, so a failed allocation changes nothing. Loading from an
 * archive or stream puts the content at the start of the buffer and rewinds.
 */
#include "Kestro/Q5Foundation/Q5MemoryStream.h"

#include "Kestro/Q5Foundation/Q5Archive.h"
#include "Kestro/Q5Foundation/Q5Exception.h"

#include <cstdlib>
#include <cstring>

namespace Kestro {
namespace {

// Saturates instead of wrapping, so a required size of 3000000000 is reported as 2147483647 and
// not as a negative number.
int32_t clampToInt32(uint64_t value)
{
    return value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value);
}

// Reports the valid offsets and the end that was asked for: a capacity of 32 and a read ending at
// 40 give 0, 31 and 40.
Q5RangeException readPastEnd(uint32_t capacity, uint64_t required)
{
    return Q5RangeException(Q5String(L"MemoryStream"), 0, static_cast<int32_t>(capacity) - 1, clampToInt32(required));
}

Q5RangeException cannotGrow(uint32_t upperPlusOne, uint64_t required)
{
    return Q5RangeException(Q5String(L"MemoryStream::reallocIfNeeded()"), 0, static_cast<int32_t>(upperPlusOne) - 1,
        clampToInt32(required));
}

}  // namespace

Q5MemoryStream::Q5MemoryStream() noexcept
    : m_buffer(nullptr), m_capacity(0), m_dataSize(0), m_position(0), m_initialSize(0), m_growable(false),
      m_growthStep(0), m_zeroFill(0), m_maximumCapacity(0)
{
}

Q5MemoryStream::Q5MemoryStream(const Q5MemoryStream& other) : Q5MemoryStream()
{
    *this = other;
}

Q5MemoryStream& Q5MemoryStream::operator=(const Q5MemoryStream& other)
{
    if (this == &other) return *this;
    if (other.ownsBuffer()) {
        // The copy is complete before the current buffer is released. It covers the whole capacity
        // because bytes beyond the data size can be read too.
        uint8_t* copy = static_cast<uint8_t*>(std::malloc(other.m_capacity ? other.m_capacity : 1));
        if (!copy) throw Q5BadAllocException(Q5String(L"Q5MemoryStream::init()"), other.m_capacity);
        if (other.m_capacity) std::memcpy(copy, other.m_buffer, other.m_capacity);
        releaseBuffer();
        m_buffer = copy;
        m_capacity = other.m_capacity;
        m_initialSize = other.m_initialSize;
        m_growable = other.m_growable;
        m_growthStep = other.m_growthStep;
        m_zeroFill = other.m_zeroFill;
        m_maximumCapacity = other.m_maximumCapacity;
    } else {
        releaseBuffer();
        // A borrowed buffer is shared, not duplicated: both streams then point at the same memory,
        // which its owner must keep alive for as long as either uses it.
        m_buffer = other.m_buffer;
        m_capacity = other.m_capacity;
        m_initialSize = 0;
        m_growable = false;
        m_growthStep = 0;
        m_zeroFill = 0;
        m_maximumCapacity = 0;
    }
    m_dataSize = other.m_dataSize;
    // The copy starts at the beginning, wherever the other stream stood.
    m_position = 0;
    return *this;
}

Q5MemoryStream::~Q5MemoryStream()
{
    releaseBuffer();
}

void Q5MemoryStream::releaseBuffer()
{
    // A nonzero initial size is the mark of ownership, which is why it is cleared together with
    // the pointer and why wrap sets it to 0.
    if (ownsBuffer()) std::free(m_buffer);
    m_buffer = nullptr;
    m_capacity = 0;
    m_initialSize = 0;
}

void Q5MemoryStream::init(
    uint32_t initialSize, bool growable, uint32_t maximumCapacity, bool zeroFill, uint32_t growthStep)
{
    uint8_t* buffer = static_cast<uint8_t*>(std::malloc(initialSize ? initialSize : 1));
    if (!buffer) throw Q5BadAllocException(Q5String(L"Q5MemoryStream::init()"), initialSize);
    if (zeroFill) std::memset(buffer, 0, initialSize);
    // Released after the new buffer has been obtained, so an allocation failure leaves the old
    // content usable.
    releaseBuffer();
    m_buffer = buffer;
    m_capacity = initialSize;
    m_dataSize = 0;
    m_position = 0;
    m_initialSize = initialSize;
    m_growable = growable;
    m_maximumCapacity = maximumCapacity;
    m_zeroFill = zeroFill ? 1 : 0;
    m_growthStep = growthStep;
}

// Borrows the caller's memory. Growth is switched off, so a write past the capacity throws instead
// of reallocating memory the stream does not own.
void Q5MemoryStream::wrap(uint8_t* buffer, uint32_t capacity, uint32_t dataSize)
{
    releaseBuffer();
    m_buffer = buffer;
    m_capacity = capacity;
    m_dataSize = dataSize;
    m_position = 0;
    m_initialSize = 0;
    m_growable = false;
    m_growthStep = 0;
    m_zeroFill = 0;
    m_maximumCapacity = 0;
}

void Q5MemoryStream::reallocIfNeeded(uint64_t required)
{
    if (m_capacity >= required) return;
    if (!ownsBuffer() || !m_growable) throw cannotGrow(m_capacity, required);
    // The ownership check above guarantees a nonzero initial size, so the step cannot be 0 in the
    // division below.
    const uint64_t step = m_growthStep ? m_growthStep : m_initialSize;
    // Rounds up to a multiple of the step, and an exact multiple gets one step more: with step 32,
    // a need of 40 gives 64 and a need of 64 gives 96.
    uint64_t newCapacity = step + required - (required % step);
    // The maximum trims the rounding but not the need itself: with a maximum of 50, a need of 40
    // gets 50 bytes instead of 64, and a need of 60 throws.
    if (m_maximumCapacity && m_maximumCapacity < newCapacity) {
        if (m_maximumCapacity < required) throw cannotGrow(m_maximumCapacity, required);
        newCapacity = m_maximumCapacity;
    }
    // Positions are 32-bit: a stream cannot hold more.
    if (newCapacity > UINT32_MAX) {
        if (required > UINT32_MAX) throw cannotGrow(UINT32_MAX, required);
        newCapacity = UINT32_MAX;
    }
    uint8_t* buffer = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(newCapacity)));
    if (!buffer)
        throw Q5BadAllocException(Q5String(L"Q5MemoryStream::reallocIfNeeded()"), static_cast<uint32_t>(newCapacity));
    if (m_zeroFill) std::memset(buffer, 0, static_cast<size_t>(newCapacity));
    // Copied after the zero fill, so that just the added tail stays zero.
    if (m_capacity) std::memcpy(buffer, m_buffer, m_capacity);
    std::free(m_buffer);
    m_buffer = buffer;
    m_capacity = static_cast<uint32_t>(newCapacity);
}

bool Q5MemoryStream::isValid() const
{
    return m_buffer != nullptr;
}

uint32_t Q5MemoryStream::size() const
{
    return m_dataSize;
}

uint32_t Q5MemoryStream::position() const
{
    return m_position;
}

// Any position is accepted here; the next read or write checks it against the capacity.
void Q5MemoryStream::setPosition(uint32_t position)
{
    m_position = position;
}

uint32_t Q5MemoryStream::readLimit() const
{
    return m_capacity;
}

void Q5MemoryStream::read(void* destination, uint32_t count)
{
    // Added in 64 bits, because a position near the 32-bit limit plus the count would wrap to a
    // small number and pass the check.
    const uint64_t end = static_cast<uint64_t>(m_position) + count;
    if (end > m_capacity) throw readPastEnd(m_capacity, end);
    if (count) std::memcpy(destination, m_buffer + m_position, count);
    m_position += count;
}

void Q5MemoryStream::write(const void* source, uint32_t count)
{
    reallocIfNeeded(static_cast<uint64_t>(m_position) + count);
    if (count) std::memmove(m_buffer + m_position, source, count);
    advance(count);
}

void Q5MemoryStream::fill(uint8_t value, uint32_t count)
{
    reallocIfNeeded(static_cast<uint64_t>(m_position) + count);
    if (count) std::memset(m_buffer + m_position, value, count);
    m_position += count;
    if (m_position > m_dataSize) m_dataSize = m_position;
}

// Keeps the buffer, its capacity and its bytes for reuse.
void Q5MemoryStream::reset()
{
    m_dataSize = 0;
    m_position = 0;
}

// Makes no room by itself: code that fills the buffer directly must call reallocIfNeeded first.
// The data size does not shrink, so rewriting 2 bytes at position 4 of a 10-byte stream leaves it
// at 10.
void Q5MemoryStream::advance(uint32_t count)
{
    m_position += count;
    if (m_position > m_dataSize) m_dataSize = m_position;
}

void Q5MemoryStream::writeArchive(Q5Archive& archive) const
{
    // Stores the data size, not the capacity; the position and growth settings are not part of the
    // stored form.
    archive.setUInt32(1, m_dataSize);
    archive.setBinary(2, m_buffer, m_dataSize);
}

void Q5MemoryStream::readArchive(Q5Archive& archive)
{
    uint32_t n = 0;
    // Without its length the stored stream cannot be taken over; the stream
    // stays as it was.
    if (!archive.getUInt32(1, n)) return;
    // Checking item 2 first keeps a corrupt count from growing the buffer.
    if (!archive.findItem(2, Q5ItemBinary, n)) return;
    reallocIfNeeded(static_cast<uint64_t>(m_position) + n);
    // Size and position change after the bytes have arrived. An empty stream needs no bytes and
    // skips the call.
    if (n && !archive.getBinary(2, m_buffer, n)) return;
    m_position = 0;
    m_dataSize = n;
}

void Q5MemoryStream::writeStream(Q5Stream& stream) const
{
    stream.writeU32(m_dataSize);
    if (m_dataSize) stream.write(m_buffer, m_dataSize);
}

void Q5MemoryStream::readStream(Q5Stream& stream)
{
    uint32_t n = 0;
    stream.readU32(&n);
    readContent(stream, n);
}

void Q5MemoryStream::readContent(Q5Stream& source, uint32_t count)
{
    // The count comes from the data: refuse it before allocating when the
    // source cannot deliver that many bytes.
    const uint32_t at = source.position();
    const uint32_t limit = source.readLimit();
    // Testing the position first keeps the subtraction from wrapping. With a limit of 40 and a
    // position of 36, a count of 5 is refused because 4 bytes remain.
    if (at > limit || count > limit - at) throw readPastEnd(limit, static_cast<uint64_t>(at) + count);
    reallocIfNeeded(static_cast<uint64_t>(m_position) + count);
    if (count) source.read(m_buffer, count);
    m_position = 0;
    m_dataSize = count;
}

}  // namespace Kestro
