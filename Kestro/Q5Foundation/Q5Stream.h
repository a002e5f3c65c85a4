// Q5Stream: the framework's abstract byte stream with a byte order. The typed
// readers and writers reverse multi-byte values when the stream's order
// differs from the host's (little-endian); without reversal every typed
// operation, arrays included, is one read or write.
// Contract: not synchronised; sizes and positions are 32-bit.
#pragma once

#include "Kestro/Q5Foundation/Q5Object.h"

#include <cstdint>

namespace Kestro {

uint16_t swap16(uint16_t value);
uint32_t swap32(uint32_t value);
uint64_t swap64(uint64_t value);
float swapFloat(float value);
double swapDouble(double value);

class Q5Stream : public Q5Object {
public:
    enum : uint8_t { LittleEndian = 0, BigEndian = 1 };

    Q5Stream();
    ~Q5Stream() override;

    // 0 little-endian, any other value big-endian.
    uint8_t byteOrder() const { return m_byteOrder; }
    bool swaps() const { return m_swap; }
    void setByteOrder(uint8_t byteOrder);

    virtual bool isValid() const = 0;
    // Size minus position (0 when the position lies beyond the size).
    virtual uint32_t remaining() const;
    virtual uint32_t size() const = 0;
    virtual uint32_t position() const = 0;
    virtual void setPosition(uint32_t position) = 0;
    virtual void read(void* destination, uint32_t count) = 0;
    virtual void write(const void* source, uint32_t count) = 0;
    virtual void fill(uint8_t value, uint32_t count) = 0;
    virtual void reset() = 0;
    // The end of what read() may reach: bytes beyond it throw. Readers of
    // counts taken from the data check them against it before allocating.
    virtual uint32_t readLimit() const;

    void readU8(uint8_t* value);
    void readU16(uint16_t* value);
    void readU32(uint32_t* value);
    void readU64(uint64_t* value);
    void readFloat(float* value);
    void readDouble(double* value);
    void readU16Array(uint16_t* values, uint32_t count);
    void readU32Array(uint32_t* values, uint32_t count);
    void readU64Array(uint64_t* values, uint32_t count);
    void readFloatArray(float* values, uint32_t count);
    void readDoubleArray(double* values, uint32_t count);

    void writeU8(uint8_t value);
    void writeU16(uint16_t value);
    void writeU32(uint32_t value);
    void writeU64(uint64_t value);
    void writeFloat(float value);
    void writeDouble(double value);
    void writeU16Array(const uint16_t* values, uint32_t count);
    void writeU32Array(const uint32_t* values, uint32_t count);
    void writeU64Array(const uint64_t* values, uint32_t count);
    void writeFloatArray(const float* values, uint32_t count);
    void writeDoubleArray(const double* values, uint32_t count);

private:
    uint8_t m_byteOrder;
    bool m_swap;
};

}  // namespace Kestro
