/*
 * Packages a method call as two names plus a stream of numbered argument items, and carries it
 * through copies, archive and stream forms, and text. The archive member works on the invocation's
 * own stream, so code that replaces the stream's content must rewind it and attach the archive
 * again for reading. A fresh invocation is attached for writing instead. Both read paths empty the
 * stream first, load target, method and arguments, and reattach last. Printing decodes a separate
 * copy of the bytes, item by item, according to the stored type.
 */
#include "Kestro/Q5Foundation/Q5Invocation.h"

#include "Kestro/Q5Foundation/Q5Exception.h"

#include <cstring>
#include <vector>

namespace Kestro {
namespace {

// Initial capacity in bytes. Because init gets a growth step of 0, it is also the unit of growth:
// a write that needs 40 bytes raises the capacity to 64.
constexpr uint32_t kArgumentStreamSize = 32;

}  // namespace

Q5InvocationReply::~Q5InvocationReply() { }

Q5Invocation::Q5Invocation()
{
    // Growable, without a maximum and without zero filling. The buffer has to exist before the
    // archive is attached to it for writing.
    m_argumentStream.init(kArgumentStreamSize, true, 0, false, 0);
    m_arguments.attach(&m_argumentStream, true);
}

// Delegates to the default constructor so that the archive is ready to take arguments as soon as
// the names are set.
Q5Invocation::Q5Invocation(const Q5String& target, const Q5String& method) : Q5Invocation()
{
    m_target = target;
    m_method = method;
}

// The members start out empty here, with no buffer and no attached archive; the assignment
// supplies both.
Q5Invocation::Q5Invocation(const Q5Invocation& other) : Q5Object(other)
{
    *this = other;
}

Q5Invocation& Q5Invocation::operator=(const Q5Invocation& other)
{
    if (this == &other) return *this;
    m_target = other.m_target;
    m_method = other.m_method;
    // This copies the argument bytes but leaves the archive alone. Copying the archive member as
    // well could tie it to the other invocation's stream, so it is attached afresh below.
    m_argumentStream = other.m_argumentStream;
    attachForReading();
    return *this;
}

Q5Invocation::~Q5Invocation() { }

// Prepares the stream for new content. A stream without a buffer, as left by copying one that had
// none, is initialised again; otherwise the buffer is kept and just its size and position return
// to 0.
void Q5Invocation::resetArguments()
{
    if (!m_argumentStream.isValid()) m_argumentStream.init(kArgumentStreamSize, true, 0, false, 0);
    m_argumentStream.reset();
}

// Rewinds before attaching, so that reading starts at the first argument item.
void Q5Invocation::attachForReading()
{
    m_argumentStream.setPosition(0);
    m_arguments.attach(&m_argumentStream, false);
}

void Q5Invocation::writeArchive(Q5Archive& archive) const
{
    archive.writeObject(1, m_target);
    archive.writeObject(2, m_method);
    archive.writeObject(3, m_argumentStream);
}

void Q5Invocation::readArchive(Q5Archive& archive)
{
    // With the position back at 0, the stream asks for no more room than the incoming bytes need.
    resetArguments();
    archive.readObject(1, m_target);
    archive.readObject(2, m_method);
    archive.readObject(3, m_argumentStream);
    attachForReading();
}

void Q5Invocation::writeStream(Q5Stream& stream) const
{
    m_target.writeStream(stream);
    m_method.writeStream(stream);
    m_argumentStream.writeStream(stream);
}

// The three parts carry no ids in this form, so their order must match writeStream exactly.
void Q5Invocation::readStream(Q5Stream& stream)
{
    resetArguments();
    m_target.readStream(stream);
    m_method.readStream(stream);
    m_argumentStream.readStream(stream);
    attachForReading();
}

Q5String Q5Invocation::toString() const
{
    Q5String arguments;
    if (m_argumentStream.isValid()) {
        // The arguments are read from a private copy, so printing never moves
        // the invocation's own stream or archive.
        const uint32_t bytes = m_argumentStream.capacity();
        // The copy spans the whole capacity rather than the data size, matching the read limit
        // that wrap sets below. The vector must outlive the stream, which borrows its memory.
        std::vector<uint8_t> copy(m_argumentStream.buffer(), m_argumentStream.buffer() + bytes);
        Q5MemoryStream stream;
        stream.wrap(copy.data(), bytes, 0);
        Q5Archive archive;
        archive.attach(&stream, false);
        // The counter is wider than the 8-bit item id so that it can pass 255 and end the loop.
        // Arguments are expected without gaps: with items 1, 2 and 4 the loop stops at the missing
        // 3.
        for (uint32_t id = 1; id <= 255; ++id) {
            uint8_t type = 0;
            const uint8_t itemId = static_cast<uint8_t>(id);
            if (!archive.itemInfo(itemId, &type, nullptr)) break;
            // The separator goes in front of an item once some text exists, so 7 and true give "7,
            // true" with no trailing comma.
            if (!arguments.isEmpty()) arguments.append(L", ", 2);
            switch (type) {
            case Q5ItemPath:
                arguments.append(Q5String(L"[object]"));
                break;
            case Q5ItemBool: {
                bool value = false;
                archive.getBool(itemId, value);
                // %S takes wide text in this formatter, while %s would read the literals as narrow
                // characters.
                arguments.appendFormat(L"%S", value ? L"true" : L"false");
                break;
            }
            case Q5ItemInt8: {
                int8_t value = 0;
                archive.getInt8(itemId, value);
                arguments.appendFormat(L"%d", static_cast<int>(value));
                break;
            }
            case Q5ItemInt16: {
                int16_t value = 0;
                archive.getInt16(itemId, value);
                arguments.appendFormat(L"%d", static_cast<int>(value));
                break;
            }
            case Q5ItemInt32: {
                int32_t value = 0;
                archive.getInt32(itemId, value);
                arguments.appendFormat(L"%d", value);
                break;
            }
            case Q5ItemUInt8: {
                uint8_t value = 0;
                archive.getUInt8(itemId, value);
                arguments.appendFormat(L"%u", static_cast<unsigned int>(value));
                break;
            }
            case Q5ItemUInt16: {
                uint16_t value = 0;
                archive.getUInt16(itemId, value);
                arguments.appendFormat(L"%u", static_cast<unsigned int>(value));
                break;
            }
            case Q5ItemUInt32: {
                uint32_t value = 0;
                archive.getUInt32(itemId, value);
                arguments.appendFormat(L"%u", value);
                break;
            }
            case Q5ItemInt64: {
                int64_t value = 0;
                archive.getInt64(itemId, value);
                // The cast matches the 64-bit argument that "ll" makes the formatter fetch; a
                // plain %d would take 32 bits.
                arguments.appendFormat(L"%lld", static_cast<long long>(value));
                break;
            }
            case Q5ItemUInt64: {
                uint64_t value = 0;
                archive.getUInt64(itemId, value);
                arguments.appendFormat(L"%llu", static_cast<unsigned long long>(value));
                break;
            }
            case Q5ItemFloat32: {
                float value = 0;
                archive.getFloat32(itemId, value);
                arguments.appendFormat(L"%g", static_cast<double>(value));
                break;
            }
            case Q5ItemFloat64: {
                double value = 0;
                archive.getFloat64(itemId, value);
                arguments.appendFormat(L"%g", value);
                break;
            }
            case Q5ItemBinary:
                arguments.append(Q5String(L"[binary]"));
                break;
            default:
                break;
            }
        }
    }
    Q5String text;
    // %@ takes object pointers, hence the addresses. Target "door", method "open" and the
    // arguments 1 and true give "door.open(1, true)".
    text.format(L"%@.%@(%@)", &m_target, &m_method, &arguments);
    return text;
}

}  // namespace Kestro
