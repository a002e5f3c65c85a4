// The framework's exceptions: Q5Object subclasses thrown by value and caught
// by reference. Each carries a message naming the failing method, a signed
// 32-bit code and an optional detail record; the range and allocation
// subclasses point the detail at their own inline record (also in copies).
// The archive and stream forms carry message and code only, which is how an
// exception raised during an invocation travels back in a result stream.
#pragma once

#include "Kestro/Q5Foundation/Q5String.h"

#include <cstdint>

namespace Kestro {

struct Q5RangeRecord {
    int32_t lower;
    int32_t upper;
    int32_t value;
};

struct Q5AllocRecord {
    uint32_t allocSize;
};

class Q5Exception : public Q5Object {
public:
    explicit Q5Exception(const Q5String& message, int32_t code = 0, const void* detail = nullptr);
    Q5Exception(const Q5Exception& other);
    Q5Exception& operator=(const Q5Exception& other);
    ~Q5Exception() override;

    const Q5String& message() const { return m_message; }
    int32_t code() const { return m_code; }
    const void* detail() const { return m_detail; }

    void writeArchive(Q5Archive& archive) const override;
    void readArchive(Q5Archive& archive) override;
    void writeStream(Q5Stream& stream) const override;
    void readStream(Q5Stream& stream) override;
    // "\"message\", code, 0xdetail"
    Q5String toString() const override;

protected:
    Q5String m_message;
    int32_t m_code;
    const void* m_detail;
};

class Q5RangeException : public Q5Exception {
public:
    Q5RangeException(const Q5String& message, const Q5RangeRecord& range);
    Q5RangeException(const Q5String& message, int32_t lower, int32_t upper, int32_t value);
    Q5RangeException(const Q5RangeException& other);
    Q5RangeException& operator=(const Q5RangeException& other);
    ~Q5RangeException() override;

    const Q5RangeRecord& range() const { return m_range; }
    // "\"message\", value in [lower, upper]"
    Q5String toString() const override;

private:
    Q5RangeRecord m_range;
};

class Q5BadCastException : public Q5Exception {
public:
    explicit Q5BadCastException(const Q5String& message, int32_t code = 0, const void* detail = nullptr);
    Q5BadCastException(const Q5BadCastException& other);
    ~Q5BadCastException() override;
};

class Q5BadAllocException : public Q5Exception {
public:
    Q5BadAllocException(const Q5String& message, uint32_t allocSize);
    Q5BadAllocException(const Q5BadAllocException& other);
    Q5BadAllocException& operator=(const Q5BadAllocException& other);
    ~Q5BadAllocException() override;

    uint32_t allocSize() const { return m_alloc.allocSize; }
    // "\"message\", allocSize=n"
    Q5String toString() const override;

private:
    Q5AllocRecord m_alloc;
};

}  // namespace Kestro
