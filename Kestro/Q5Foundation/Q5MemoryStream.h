// Q5MemoryStream: the framework's only concrete stream, a buffer with a
// capacity, a data size (high-water mark of writes) and a position.
//
// Contract: after init the stream owns its buffer and, when growable, grows in
// whole steps (the growth step, or the initial size) up to an optional maximum;
// a wrapped foreign buffer is never grown or freed. Reads are bounded by the
// capacity (not the data size). Growing a stream that cannot grow, past its
// maximum or past 32 bits throws Q5RangeException "MemoryStream::reallocIfNeeded()";
// reading past the capacity throws Q5RangeException "MemoryStream"; allocation
// failures throw Q5BadAllocException. A failed operation leaves the stream as it was.
#pragma once

#include "Kestro/Q5Foundation/Q5Stream.h"

#include <cstdint>

namespace Kestro {

class Q5MemoryStream : public Q5Stream {
public:
    Q5MemoryStream() noexcept;
    Q5MemoryStream(const Q5MemoryStream& other);
    Q5MemoryStream& operator=(const Q5MemoryStream& other);
    ~Q5MemoryStream() override;

    void init(uint32_t initialSize, bool growable, uint32_t maximumCapacity, bool zeroFill, uint32_t growthStep);
    void wrap(uint8_t* buffer, uint32_t capacity, uint32_t dataSize);
    // Makes sure the capacity is at least required (which may exceed 32 bits).
    void reallocIfNeeded(uint64_t required);

    uint8_t* buffer() const { return m_buffer; }
    uint32_t capacity() const { return m_capacity; }
    uint32_t initialSize() const { return m_initialSize; }
    bool growable() const { return m_growable; }
    uint32_t growthStep() const { return m_growthStep; }
    bool zeroFill() const { return m_zeroFill != 0; }
    uint32_t maximumCapacity() const { return m_maximumCapacity; }
    bool ownsBuffer() const { return m_initialSize != 0; }

    // Archive form: UINT32 item 1 = data size, BINARY item 2 = the bytes.
    void writeArchive(Q5Archive& archive) const override;
    void readArchive(Q5Archive& archive) override;
    // Stream form: u32 data size, then the bytes. Reading replaces the content.
    void writeStream(Q5Stream& stream) const override;
    void readStream(Q5Stream& stream) override;

    bool isValid() const override;
    uint32_t size() const override;
    uint32_t position() const override;
    void setPosition(uint32_t position) override;
    void read(void* destination, uint32_t count) override;
    void write(const void* source, uint32_t count) override;
    void fill(uint8_t value, uint32_t count) override;
    void reset() override;
    uint32_t readLimit() const override;
    virtual void advance(uint32_t count);

private:
    void releaseBuffer();
    // Replaces the content by count bytes read from source (stream and archive forms).
    void readContent(Q5Stream& source, uint32_t count);

    uint8_t* m_buffer;
    uint32_t m_capacity;
    uint32_t m_dataSize;
    uint32_t m_position;
    uint32_t m_initialSize;
    bool m_growable;
    uint32_t m_growthStep;
    uint32_t m_zeroFill;
    uint32_t m_maximumCapacity;
};

}  // namespace Kestro
