/*
 * Builds, copies, stores and prints exceptions made of a message, a code and an optional pointer
 * to details. The base class copies that pointer as it stands and does not own its target, while
 * the range and allocation classes keep a record inside themselves and aim the pointer at it after
 * construction, copying and assignment. Archive and stream forms hold the message and then the
 * code; reading leaves the detail pointer untouched.
 */
#include "Kestro/Q5Foundation/Q5Exception.h"

#include "Kestro/Q5Foundation/Q5Archive.h"
#include "Kestro/Q5Foundation/Q5Stream.h"

namespace Kestro {

Q5Exception::Q5Exception(const Q5String& message, int32_t code, const void* detail)
    : m_message(message), m_code(code), m_detail(detail)
{
}

// Only the address of the detail is copied, so its target has to outlive every copy that may still
// read it.
Q5Exception::Q5Exception(const Q5Exception& other)
    : Q5Object(other), m_message(other.m_message), m_code(other.m_code), m_detail(other.m_detail)
{
}

Q5Exception& Q5Exception::operator=(const Q5Exception& other)
{
    m_message = other.m_message;
    m_code = other.m_code;
    m_detail = other.m_detail;
    return *this;
}

Q5Exception::~Q5Exception() { }

void Q5Exception::writeArchive(Q5Archive& archive) const
{
    // The keys 1 and 2 have to match those in readArchive.
    archive.writeObject(1, m_message);
    archive.setInt32(2, m_code);
}

void Q5Exception::readArchive(Q5Archive& archive)
{
    archive.readObject(1, m_message);
    archive.getInt32(2, m_code);
}

void Q5Exception::writeStream(Q5Stream& stream) const
{
    m_message.writeStream(stream);
    // The signed code travels as its 32-bit pattern: -1 goes out as 0xFFFFFFFF and readStream
    // casts it back to -1.
    stream.writeU32(static_cast<uint32_t>(m_code));
}

void Q5Exception::readStream(Q5Stream& stream)
{
    m_message.readStream(stream);
    uint32_t code = 0;
    stream.readU32(&code);
    m_code = static_cast<int32_t>(code);
}

Q5String Q5Exception::toString() const
{
    Q5String text;
    // The widest integer type matches %llx in both 32-bit and 64-bit builds; a null detail prints
    // as 0x0.
    text.format(L"\"%@\", %d, 0x%llx", &m_message, m_code,
        static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(m_detail)));
    return text;
}

Q5RangeException::Q5RangeException(const Q5String& message, const Q5RangeRecord& range)
    : Q5Exception(message, 0, nullptr), m_range(range)
{
    // The base was given null; the pointer is set here, once the record it refers to has been
    // built.
    m_detail = &m_range;
}

Q5RangeException::Q5RangeException(const Q5String& message, int32_t lower, int32_t upper, int32_t value)
    : Q5RangeException(message, Q5RangeRecord {lower, upper, value})
{
}

// The copy's detail points at its own record, so it outlives the original.
Q5RangeException::Q5RangeException(const Q5RangeException& other) : Q5Exception(other), m_range(other.m_range)
{
    m_detail = other.m_detail ? &m_range : nullptr;
}

Q5RangeException& Q5RangeException::operator=(const Q5RangeException& other)
{
    Q5Exception::operator=(other);
    m_range = other.m_range;
    // The base assignment has just copied a pointer into the other object's record, so it has to
    // be redirected afterwards. A null detail stays null.
    m_detail = other.m_detail ? &m_range : nullptr;
    return *this;
}

Q5RangeException::~Q5RangeException() { }

Q5String Q5RangeException::toString() const
{
    if (!m_detail) return Q5Exception::toString();
    const Q5RangeRecord* range = static_cast<const Q5RangeRecord*>(m_detail);
    Q5String text;
    // A value of 7 with bounds 0 and 4 ends the text with "7 in [0, 4]".
    text.format(L"\"%@\", %d in [%d, %d]", &m_message, range->value, range->lower, range->upper);
    return text;
}

Q5BadCastException::Q5BadCastException(const Q5String& message, int32_t code, const void* detail)
    : Q5Exception(message, code, detail)
{
}

// There is no inline record here, so the base copy is enough and the copy shares the caller's
// detail pointer.
Q5BadCastException::Q5BadCastException(const Q5BadCastException& other) : Q5Exception(other) { }

Q5BadCastException::~Q5BadCastException() { }

Q5BadAllocException::Q5BadAllocException(const Q5String& message, uint32_t allocSize)
    : Q5Exception(message, 0, nullptr), m_alloc {allocSize}
{
    m_detail = &m_alloc;
}

Q5BadAllocException::Q5BadAllocException(const Q5BadAllocException& other) : Q5Exception(other), m_alloc(other.m_alloc)
{
    // Without this line the copy would point into the original, which may be gone by the time a
    // handler reads the size.
    m_detail = other.m_detail ? &m_alloc : nullptr;
}

Q5BadAllocException& Q5BadAllocException::operator=(const Q5BadAllocException& other)
{
    Q5Exception::operator=(other);
    m_alloc = other.m_alloc;
    m_detail = other.m_detail ? &m_alloc : nullptr;
    return *this;
}

Q5BadAllocException::~Q5BadAllocException() { }

Q5String Q5BadAllocException::toString() const
{
    // With no detail there is no record to print, so the base form with message, code and address
    // is used.
    if (!m_detail) return Q5Exception::toString();
    const Q5AllocRecord* alloc = static_cast<const Q5AllocRecord*>(m_detail);
    Q5String text;
    text.format(L"\"%@\", allocSize=%u", &m_message, alloc->allocSize);
    return text;
}

}  // namespace Kestro
