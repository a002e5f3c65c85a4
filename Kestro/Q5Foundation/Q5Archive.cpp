// Q5Archive: header, records, paths, lookups and the typed operations.
#include "Kestro/Q5Foundation/Q5Archive.h"

#include "Kestro/Q5Foundation/Q5Exception.h"
#include "Kestro/Q5Foundation/Q5Stream.h"

#include <cstdarg>
#include <cstring>
#include <type_traits>

namespace Kestro {
namespace {

// Keeps a tree of typed items in a byte stream and works on it in place. Attaching fills m_path, a
// stack of records from the root to the current path. Lookups walk the sibling chain under its top
// and leave the stream at the item's data, where the typed getters and setters carry on. New items
// go to the end of the stream and are then linked in, with m_lastSibling remembering the tail of
// the chain. Arrays and nested objects are PATH items, entered by pushing their record and left
// through pathOut. These steps share one stream position, so their order matters.
const wchar_t kReadHeader[] = L"Q5Archive::readHeader()";
const wchar_t kFindItem[] = L"Q5Archive::findItem()";
const wchar_t kCorrupt[] = L"Q5Archive::findItem(), the archive may be corrupt";
const wchar_t kPathInto[] = L"Q5Archive::pathInto";
const wchar_t kReadArray[] = L"read...Array";
const wchar_t kUpdateArray[] = L"updateArray";

// Being noreturn, it lets callers such as readDataSize use a record right after the check without
// a dead return path.
[[noreturn]] void fail(const wchar_t* message, int32_t code)
{
    throw Q5Exception(Q5String(message), code);
}

// Squeezes a 64-bit byte count into the signed field of a range exception: 4294967296 becomes
// 2147483647, while 12 stays 12.
int32_t clampToInt32(uint64_t value)
{
    return value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value);
}

// Swaps from both ends towards the middle, so {1, 2, 3, 4} becomes {4, 3, 2, 1} after two steps. A
// size of 1 runs no step.
void reverseBytes(uint8_t* bytes, uint32_t size)
{
    for (uint32_t i = 0; i < size / 2; ++i) {
        const uint8_t t = bytes[i];
        bytes[i] = bytes[size - 1 - i];
        bytes[size - 1 - i] = t;
    }
}

}  // namespace

// The buffer is borrowed and has to outlive the scanner. Left null, it makes scan pass null values
// to item().
Q5Archive::Scanner::Scanner(void* buffer, uint32_t bufferSize)
    : depth(0), valueBuffer(static_cast<uint8_t*>(buffer)), valueBufferSize(bufferSize)
{
}

Q5Archive::Scanner::~Scanner() { }

// The callbacks do nothing by default, so a visitor overrides just those it needs.
void Q5Archive::Scanner::begin() { }

void Q5Archive::Scanner::header(Q5Archive&) { }

void Q5Archive::Scanner::item(uint8_t, uint8_t, const void*) { }

void Q5Archive::Scanner::end() { }

// Starts detached: with no stream and an empty path, attachedStream throws until attach succeeds.
Q5Archive::Q5Archive() noexcept : m_archiveStart(0), m_stream(nullptr), m_version(kQ5ArchiveVersion) { }

Q5Archive::~Q5Archive() { }

// Gate for the operations that use the current path. The empty-path test also covers a failed
// readHeader, which leaves a stream but no root; past this check m_path.back() is valid.
Q5Stream& Q5Archive::attachedStream() const
{
    if (!m_stream || m_path.empty()) fail(kReadHeader, Q5ArchiveCorrupt);
    return *m_stream;
}

// A null stream detaches the archive. Otherwise the stream's current position becomes the archive
// start, so an archive may sit behind other data.
void Q5Archive::attach(Q5Stream* stream, bool create)
{
    m_stream = stream;
    m_path.clear();
    m_lastSibling = Q5ArchiveRecord();
    if (!stream) return;
    m_archiveStart = stream->position();
    if (!create) {
        readHeader();
        return;
    }
    // Magic, version and reserved bytes make 4 + 1 + 15 = 20 bytes, which is kQ5ArchiveHeaderSize
    // and so the offset of the root record.
    static const uint8_t reserved[15] = {};
    stream->writeU32(kQ5ArchiveMagic);
    stream->writeU8(kQ5ArchiveVersion);
    stream->write(reserved, sizeof reserved);
    m_version = kQ5ArchiveVersion;
    // The defaults already describe an empty root: id 0, type 0 (PATH), no sibling and no child.
    Q5ArchiveRecord root;
    root.position = m_archiveStart + kQ5ArchiveHeaderSize;
    m_path.push_back(root);
    writeRecord(root);
}

// Rebuilds the path from the stream. The path is cleared first and the root pushed last, so a
// throw in between leaves the archive unattached instead of half open.
void Q5Archive::readHeader()
{
    if (!m_stream) fail(kReadHeader, Q5ArchiveCorrupt);
    Q5Stream& stream = *m_stream;
    m_path.clear();
    m_lastSibling = Q5ArchiveRecord();
    stream.setPosition(m_archiveStart);
    uint32_t magic = 0;
    stream.readU32(&magic);
    // The magic is read in the stream's byte order, so an archive of the opposite order yields
    // 0x47915663 and is refused here.
    if (magic != kQ5ArchiveMagic) fail(kReadHeader, Q5ArchiveBadMagic);
    uint8_t version = 0;
    stream.readU8(&version);
    // Only newer versions are refused; a lower number passes and is kept in m_version.
    if (version > kQ5ArchiveVersion) fail(kReadHeader, Q5ArchiveBadVersion);
    m_version = version;
    uint8_t reserved[15];
    stream.read(reserved, sizeof reserved);
    for (uint8_t byte : reserved) {
        if (byte != 0) fail(kReadHeader, Q5ArchiveCorrupt);
    }
    Q5ArchiveRecord root;
    readRecordAt(m_archiveStart + kQ5ArchiveHeaderSize, root);
    // The root is recognised by id 0 and type PATH. Every later walk starts from its child
    // position.
    if (root.id != 0 || root.type != Q5ItemPath) fail(kReadHeader, Q5ArchiveCorrupt);
    m_path.push_back(root);
}

// Leaves the stream on the byte after the record, which is where the data of a non-PATH item
// begins; scan reads values from there without seeking. The positions held in next and sizeOrChild
// are absolute in the stream, not relative to m_archiveStart.
void Q5Archive::readRecordAt(uint32_t position, Q5ArchiveRecord& record) const
{
    Q5Stream& stream = *m_stream;
    stream.setPosition(position);
    record.position = position;
    // Without swapping, the 10 bytes are fetched in one read. The 32-bit fields lie at offsets 2
    // and 6, hence memcpy rather than a struct overlay, which padding and alignment would break.
    if (!stream.swaps()) {
        uint8_t bytes[kQ5ArchiveRecordSize];
        stream.read(bytes, sizeof bytes);
        record.id = bytes[0];
        record.type = bytes[1];
        std::memcpy(&record.next, bytes + 2, 4);
        std::memcpy(&record.sizeOrChild, bytes + 6, 4);
        return;
    }
    stream.readU8(&record.id);
    stream.readU8(&record.type);
    stream.readU32(&record.next);
    stream.readU32(&record.sizeOrChild);
}

// Rewrites the whole record at its own position, so every field must be current: a stale copy
// would overwrite a newer link or child position. Field order and offsets must match readRecordAt.
void Q5Archive::writeRecord(const Q5ArchiveRecord& record)
{
    Q5Stream& stream = *m_stream;
    stream.setPosition(record.position);
    if (!stream.swaps()) {
        uint8_t bytes[kQ5ArchiveRecordSize];
        bytes[0] = record.id;
        bytes[1] = record.type;
        std::memcpy(bytes + 2, &record.next, 4);
        std::memcpy(bytes + 6, &record.sizeOrChild, 4);
        stream.write(bytes, sizeof bytes);
        return;
    }
    stream.writeU8(record.id);
    stream.writeU8(record.type);
    stream.writeU32(record.next);
    stream.writeU32(record.sizeOrChild);
}

// How many records the stream could hold at most: a longer walk must be
// going round in a damaged chain.
uint32_t Q5Archive::maxRecords() const
{
    // An upper bound, since the header is counted as if it held records: a limit of 120 with the
    // archive at 0 gives 120 / 10 + 1 = 13. A limit at or before the start gives 1.
    const uint32_t limit = m_stream->readLimit();
    const uint32_t span = limit > m_archiveStart ? limit - m_archiveStart : 0;
    return span / kQ5ArchiveRecordSize + 1;
}

// ---- paths ---------------------------------------------------------------

void Q5Archive::createPath(uint8_t id)
{
    attachedStream();
    appendRecord(id, Q5ItemPath, 0, nullptr);
}

// Follows the chain from the first child of the current path and pushes the matching record. The
// path is unchanged if the id is not found, because the push comes after the loop.
void Q5Archive::pathInto(uint8_t id)
{
    attachedStream();
    uint32_t position = m_path.back().sizeOrChild;
    if (position == 0) fail(kPathInto, Q5ArchiveNoSuchPath);
    // Ids are unique within a path, so a real chain has at most 256 records.
    Q5ArchiveRecord record;
    for (uint32_t steps = 0;; ++steps) {
        if (steps > kQ5ArchiveChainLimit) fail(kCorrupt, Q5ArchiveCorrupt);
        readRecordAt(position, record);
        if (record.id == id) break;
        if (record.next == 0) fail(kPathInto, Q5ArchiveNoSuchPath);
        position = record.next;
    }
    m_path.push_back(record);
    // The cached sibling belongs to the level just left; kept, it would make linkItem chain new
    // items to the wrong path.
    m_lastSibling = Q5ArchiveRecord();
}

// At the root nothing is popped, so the root record stays in place.
void Q5Archive::pathOut()
{
    if (m_path.size() > 1) m_path.pop_back();
    // The cache is dropped here too, because the child may have gained its first item. A copy
    // taken before that still has child position 0, and linkItem would write it back over the real
    // one.
    m_lastSibling = Q5ArchiveRecord();
}

void Q5Archive::setPath(const std::vector<uint8_t>& ids)
{
    attachedStream();
    // attachedStream has ensured at least the root, so this shortens the path and never adds an
    // empty record.
    m_path.resize(1);
    m_lastSibling = Q5ArchiveRecord();
    // If an id is missing, pathInto throws and the path stays at the last level entered.
    for (uint8_t id : ids) pathInto(id);
}

// setPath(3, 7, 0) enters 3, then 7. The closing 0 is required, as it alone ends the argument
// walk; an id of 0 can therefore be entered only through the vector form.
void Q5Archive::setPath(int firstId, ...)
{
    std::vector<uint8_t> ids;
    va_list args;
    va_start(args, firstId);
    for (int id = firstId; id != 0; id = va_arg(args, int)) ids.push_back(static_cast<uint8_t>(id));
    va_end(args);
    setPath(ids);
}

// ---- lookups -------------------------------------------------------------

bool Q5Archive::findItem(uint8_t id, Q5ArchiveRecord& record)
{
    attachedStream();
    uint32_t position = m_path.back().sizeOrChild;
    if (position == 0) return false;
    for (uint32_t count = 1;; ++count) {
        readRecordAt(position, record);
        if (record.id == id) {
            // A record whose data runs past the stream is damage, not data:
            // its size must not reach a reader's allocation.
            if (record.type != Q5ItemPath) {
                // Summed in 64 bits so that a huge size cannot wrap: position 100 with size
                // 4294967295 gives 4294967405, whereas 32 bits would give 109 and pass. PATH
                // records are exempt, as their field holds a child position.
                const uint64_t end = static_cast<uint64_t>(position) + kQ5ArchiveRecordSize + record.sizeOrChild;
                if (end > m_stream->readLimit()) fail(kCorrupt, Q5ArchiveCorrupt);
            }
            m_stream->setPosition(position + kQ5ArchiveRecordSize);
            return true;
        }
        if (count >= kQ5ArchiveChainLimit) fail(kCorrupt, Q5ArchiveCorrupt);
        if (record.next == 0) return false;
        position = record.next;
    }
}

// Absence is a plain false, but an item of another type or size throws, so a setter cannot
// overwrite it with data of a different shape. For PATH the size argument is ignored.
bool Q5Archive::lookupTyped(uint8_t id, uint8_t type, uint32_t size, Q5ArchiveRecord& record)
{
    if (!findItem(id, record)) return false;
    if (record.type != type) fail(kFindItem, Q5ArchiveWrongType);
    if (type != Q5ItemPath && record.sizeOrChild != size) fail(kFindItem, Q5ArchiveWrongSize);
    m_stream->setPosition(record.position + kQ5ArchiveRecordSize);
    return true;
}

bool Q5Archive::findItem(uint8_t id, uint8_t type, uint32_t size)
{
    Q5ArchiveRecord record;
    return lookupTyped(id, type, size, record);
}

// Either output may be null. For a PATH, the second value is the position of its first child, or 0
// if it is empty.
bool Q5Archive::itemInfo(uint8_t id, uint8_t* type, uint32_t* sizeOrChild)
{
    Q5ArchiveRecord record;
    if (!findItem(id, record)) return false;
    if (type) *type = record.type;
    if (sizeOrChild) *sizeOrChild = record.sizeOrChild;
    return true;
}

// Makes a record reachable; it must already be in the stream at record.position. In a new archive
// at 0 the root is at 20 and the first item at 30. If that is a UInt32, the next one lands at 30 +
// 10 + 4 = 44, and 44 is written into the first one's next.
void Q5Archive::linkItem(const Q5ArchiveRecord& record)
{
    Q5ArchiveRecord& top = m_path.back();
    if (top.sizeOrChild == 0) {
        // Both the copy in m_path and the stored record are updated; the copy decides whether the
        // next item is a first child or a sibling.
        top.sizeOrChild = record.position;
        writeRecord(top);
    } else {
        Q5ArchiveRecord last = m_lastSibling;
        // Id 0 at position 0 marks an empty cache. Then the tail is found by walking the chain,
        // bounded by maxRecords so that a loop ends in an exception.
        if (last.id == 0 && last.position == 0) {
            uint32_t position = top.sizeOrChild;
            const uint32_t limit = maxRecords();
            for (uint32_t steps = 0;; ++steps) {
                if (steps > limit) fail(kCorrupt, Q5ArchiveCorrupt);
                readRecordAt(position, last);
                if (last.next == 0) break;
                position = last.next;
            }
        }
        last.next = record.position;
        writeRecord(last);
    }
    // The new record is now the tail, so a run of appends needs no walk. createPath callers also
    // fetch their new record from here.
    m_lastSibling = record;
}

// Writes a record (and its data, already in stream order) at the end of the
// stream and links it into the current path.
void Q5Archive::appendRecord(uint8_t id, uint8_t type, uint32_t size, const void* data)
{
    Q5Stream& stream = *m_stream;
    Q5ArchiveRecord record;
    // The end of the stream, wherever the current position is, so existing items are not
    // overwritten.
    record.position = stream.size();
    record.id = id;
    record.type = type;
    // For a PATH this field is the child position, and 0 means no children yet.
    record.sizeOrChild = type == Q5ItemPath ? 0 : size;
    writeRecord(record);
    if (data && size) stream.write(data, size);
    // Linked last: linkItem moves the stream, which would separate the data from its record, and a
    // write that throws earlier leaves nothing half-written in the chain.
    linkItem(record);
}

// Gives the size to pass to getBinary. For a PATH the result is the first child's position
// instead.
uint32_t Q5Archive::readDataSize(uint8_t id)
{
    Q5ArchiveRecord record;
    if (!findItem(id, record)) fail(L"readDataSize", Q5ArchiveNoSuchItem);
    return record.sizeOrChild;
}

// The result is relative to the archive start, unlike the absolute positions inside records.
uint32_t Q5Archive::readDataPosition(uint8_t id)
{
    Q5ArchiveRecord record;
    if (!findItem(id, record)) fail(L"readDataPosition", Q5ArchiveNoSuchItem);
    return record.position - m_archiveStart + kQ5ArchiveRecordSize;
}

// The count is item 1 inside the array's PATH, so the path is entered for one lookup.
uint32_t Q5Archive::readArrayCount(uint8_t id)
{
    Q5ArchiveRecord record;
    if (!lookupTyped(id, Q5ItemPath, 0, record)) fail(L"readArrayCount", Q5ArchiveNoSuchItem);
    m_path.push_back(record);
    m_lastSibling = Q5ArchiveRecord();
    uint32_t count = 0;
    // The result is held so that pathOut runs before a missing count is reported.
    const bool present = getUInt32(1, count);
    pathOut();
    if (!present) fail(L"readArrayCount", Q5ArchiveNoSuchItem);
    return count;
}

// Computed, not looked up: PATH record 10, count record 10, count value 4 and data record 10 make
// 34 bytes. This holds for arrays whose parts lie back to back, as setArrayBytes writes a new one.
uint32_t Q5Archive::readArrayDataPosition(uint8_t id)
{
    Q5ArchiveRecord record;
    if (!findItem(id, record)) fail(L"readArrayDataPosition", Q5ArchiveNoSuchItem);
    return record.position - m_archiveStart + kQ5ArchiveArrayDataOffset;
}

// ---- values --------------------------------------------------------------

void Q5Archive::readValue(void* value, uint32_t size)
{
    m_stream->read(value, size);
    if (m_stream->swaps()) reverseBytes(static_cast<uint8_t*>(value), size);
}

void Q5Archive::writeValue(const void* value, uint32_t size)
{
    // Swapping happens in a copy, so the caller's value is untouched. Size must not exceed 8, the
    // width of the largest scalar.
    uint8_t bytes[8];
    std::memcpy(bytes, value, size);
    if (m_stream->swaps()) reverseBytes(bytes, size);
    m_stream->write(bytes, size);
}

// If the item is absent, value keeps what the caller put there, so a default can be set
// beforehand.
template <class T> bool Q5Archive::getScalar(uint8_t id, uint8_t type, T& value)
{
    Q5ArchiveRecord record;
    if (!lookupTyped(id, type, sizeof(T), record)) return false;
    // Goes through a byte because a bool object holding anything but 0 or 1 is undefined
    // behaviour; any nonzero byte reads as true.
    if constexpr (std::is_same_v<T, bool>) {
        uint8_t byte = 0;
        m_stream->read(&byte, 1);
        value = byte != 0;
    } else {
        T read;
        readValue(&read, sizeof(T));
        value = read;
    }
    return true;
}

template <class T> void Q5Archive::setScalar(uint8_t id, uint8_t type, T value)
{
    uint8_t bytes[sizeof(T)];
    if constexpr (std::is_same_v<T, bool>)
        bytes[0] = value ? 1 : 0;
    else
        std::memcpy(bytes, &value, sizeof(T));
    // The null test is needed because this runs before lookupTyped, which is what reports a
    // detached archive.
    if (m_stream && m_stream->swaps()) reverseBytes(bytes, sizeof(T));
    Q5ArchiveRecord record;
    // An existing item of the same type and size is overwritten in place, so its record and links
    // stay as they are.
    if (lookupTyped(id, type, sizeof(T), record)) {
        m_stream->write(bytes, sizeof(T));
        return;
    }
    appendRecord(id, type, sizeof(T), bytes);
}

void Q5Archive::readElements(void* values, uint32_t elementSize, uint32_t count)
{
    uint8_t* bytes = static_cast<uint8_t*>(values);
    // The 32-bit product cannot overflow: readArrayBytes has matched the full array against a
    // 32-bit size, and count lies within it.
    m_stream->read(bytes, count * elementSize);
    if (m_stream->swaps() && elementSize > 1) {
        for (uint32_t i = 0; i < count; ++i) reverseBytes(bytes + static_cast<size_t>(i) * elementSize, elementSize);
    }
}

void Q5Archive::writeElements(const void* values, uint32_t elementSize, uint32_t count)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(values);
    // Elements already in stream order go out in one write; otherwise writeValue swaps them one at
    // a time, sparing a copy of the whole array.
    if (!m_stream->swaps() || elementSize == 1) {
        m_stream->write(bytes, count * elementSize);
        return;
    }
    for (uint32_t i = 0; i < count; ++i) writeValue(bytes + static_cast<size_t>(i) * elementSize, elementSize);
}

// Item 1 holds the element count and item 2 the raw data. A count of 0 asks for everything from
// start on: with 10 elements and start 4, it reads 6.
bool Q5Archive::readArrayBytes(uint8_t id, void* values, uint32_t elementSize, uint32_t start, uint32_t count)
{
    Q5ArchiveRecord record;
    if (!lookupTyped(id, Q5ItemPath, 0, record)) return false;
    m_path.push_back(record);
    m_lastSibling = Q5ArchiveRecord();
    uint32_t n = 0;
    getUInt32(1, n);
    if (count != 0) {
        if (start >= n)
            throw Q5RangeException(Q5String(kReadArray), 0, static_cast<int32_t>(n) - 1, static_cast<int32_t>(start));
        // Added in 64 bits so that a large start plus count cannot wrap below n.
        if (static_cast<uint64_t>(start) + count > n)
            throw Q5RangeException(
                Q5String(kReadArray), 1, static_cast<int32_t>(n - start), static_cast<int32_t>(count));
    } else {
        // Here start may equal n, which reads nothing; with an explicit count that is out of
        // range.
        if (start > n)
            throw Q5RangeException(Q5String(kReadArray), 0, static_cast<int32_t>(n) - 1, static_cast<int32_t>(start));
        count = n - start;
    }
    Q5ArchiveRecord data;
    if (!findItem(2, data)) fail(L"readArrayDataPosition", Q5ArchiveNoSuchItem);
    if (data.type != Q5ItemBinary) fail(kFindItem, Q5ArchiveWrongType);
    // The element type is not stored, only its width can be checked: three Int32 take 12 bytes, so
    // reading them as Int16 expects 6 and throws, while Float32 passes.
    if (static_cast<uint64_t>(n) * elementSize != data.sizeOrChild) fail(kFindItem, Q5ArchiveWrongSize);
    m_stream->setPosition(data.position + kQ5ArchiveRecordSize + start * elementSize);
    readElements(values, elementSize, count);
    pathOut();
    return true;
}

// Creates the array or rewrites one of the same byte length. With reserveOnly, values is not
// touched and may be null; the elements can be filled in later by updateArrayBytes.
void Q5Archive::setArrayBytes(uint8_t id, const void* values, uint32_t elementSize, uint32_t count, bool reserveOnly)
{
    const uint64_t bytes64 = static_cast<uint64_t>(count) * elementSize;
    // Record sizes are 32 bits wide: 1073741824 elements of 4 bytes need 4294967296 and are
    // refused before anything is written.
    if (bytes64 > UINT32_MAX)
        throw Q5RangeException(Q5String(L"MemoryStream::reallocIfNeeded()"), 0, -1, clampToInt32(bytes64));
    const uint32_t bytes = static_cast<uint32_t>(bytes64);
    Q5ArchiveRecord record;
    if (!lookupTyped(id, Q5ItemPath, 0, record)) {
        createPath(id);
        // linkItem has just stored the new PATH record here, which saves a second lookup.
        record = m_lastSibling;
    }
    m_path.push_back(record);
    m_lastSibling = Q5ArchiveRecord();
    setUInt32(1, count);
    Q5ArchiveRecord data;
    if (lookupTyped(2, Q5ItemBinary, bytes, data)) {
        if (!reserveOnly) writeElements(values, elementSize, count);
    } else {
        Q5Stream& stream = *m_stream;
        data.position = stream.size();
        data.id = 2;
        data.type = Q5ItemBinary;
        data.sizeOrChild = bytes;
        writeRecord(data);
        if (!reserveOnly) {
            writeElements(values, elementSize, count);
        } else if (bytes) {
            static const uint8_t zero = 0;
            // Writing the last byte stretches the stream over the whole block: data at 100 with 12
            // bytes reserved puts it at 100 + 10 + 12 - 1 = 121. New items then start behind the
            // block.
            stream.setPosition(data.position + kQ5ArchiveRecordSize + bytes - 1);
            stream.write(&zero, 1);
        }
        // Linked after the data, as in appendRecord, since linkItem moves the stream away.
        linkItem(data);
    }
    pathOut();
}

// Overwrites part of an existing array without changing its count or size; a missing array throws
// instead of being created.
void Q5Archive::updateArrayBytes(uint8_t id, const void* values, uint32_t elementSize, uint32_t count, uint32_t start)
{
    Q5ArchiveRecord record;
    if (!lookupTyped(id, Q5ItemPath, 0, record)) fail(kUpdateArray, Q5ArchiveNoSuchItem);
    m_path.push_back(record);
    m_lastSibling = Q5ArchiveRecord();
    Q5ArchiveRecord data;
    if (!findItem(2, data)) fail(kUpdateArray, Q5ArchiveNoSuchItem);
    if (data.type != Q5ItemBinary) fail(kUpdateArray, Q5ArchiveWrongType);
    // Ten Int32 occupy 40 bytes, so start 8 with count 3 needs 44 and throws. The sum and product
    // are 64-bit to keep large arguments from wrapping.
    if (data.sizeOrChild < (static_cast<uint64_t>(start) + count) * elementSize) fail(kUpdateArray, Q5ArchiveWrongSize);
    m_stream->setPosition(data.position + kQ5ArchiveRecordSize + start * elementSize);
    writeElements(values, elementSize, count);
    pathOut();
}

// Code is used by the scalar pair only. The array forms pass just sizeof(T), and the whole-array
// getter passes start 0 and count 0, so its buffer must hold readArrayCount elements.
#define Q5_ARCHIVE_FAMILY_IMPL(Name, T, Code)                                                                          \
    bool Q5Archive::get##Name(uint8_t id, T& value, const Q5String&)                                                   \
    {                                                                                                                  \
        return getScalar<T>(id, Code, value);                                                                          \
    }                                                                                                                  \
    bool Q5Archive::get##Name##Array(uint8_t id, T* values, const Q5String&)                                           \
    {                                                                                                                  \
        return readArrayBytes(id, values, sizeof(T), 0, 0);                                                            \
    }                                                                                                                  \
    bool Q5Archive::read##Name##Array(uint8_t id, T* values, uint32_t start, uint32_t count, const Q5String&)          \
    {                                                                                                                  \
        return readArrayBytes(id, values, sizeof(T), start, count);                                                    \
    }                                                                                                                  \
    void Q5Archive::set##Name(uint8_t id, T value, const Q5String&)                                                    \
    {                                                                                                                  \
        setScalar<T>(id, Code, value);                                                                                 \
    }                                                                                                                  \
    void Q5Archive::set##Name##Array(uint8_t id, const T* values, uint32_t count, const Q5String&)                     \
    {                                                                                                                  \
        setArrayBytes(id, values, sizeof(T), count, false);                                                            \
    }                                                                                                                  \
    void Q5Archive::reserve##Name##Array(uint8_t id, uint32_t count)                                                   \
    {                                                                                                                  \
        setArrayBytes(id, nullptr, sizeof(T), count, true);                                                            \
    }                                                                                                                  \
    void Q5Archive::update##Name##Array(uint8_t id, const T* values, uint32_t count, uint32_t start)                   \
    {                                                                                                                  \
        updateArrayBytes(id, values, sizeof(T), count, start);                                                         \
    }

// Each type's size must agree with what valueSize returns for the same code, or scan would read a
// different number of bytes than was stored.
Q5_ARCHIVE_FAMILY_IMPL(Bool, bool, Q5ItemBool)
Q5_ARCHIVE_FAMILY_IMPL(Int8, int8_t, Q5ItemInt8)
Q5_ARCHIVE_FAMILY_IMPL(UInt8, uint8_t, Q5ItemUInt8)
Q5_ARCHIVE_FAMILY_IMPL(Int16, int16_t, Q5ItemInt16)
Q5_ARCHIVE_FAMILY_IMPL(UInt16, uint16_t, Q5ItemUInt16)
Q5_ARCHIVE_FAMILY_IMPL(Int32, int32_t, Q5ItemInt32)
Q5_ARCHIVE_FAMILY_IMPL(UInt32, uint32_t, Q5ItemUInt32)
Q5_ARCHIVE_FAMILY_IMPL(Int64, int64_t, Q5ItemInt64)
Q5_ARCHIVE_FAMILY_IMPL(UInt64, uint64_t, Q5ItemUInt64)
Q5_ARCHIVE_FAMILY_IMPL(Float32, float, Q5ItemFloat32)
Q5_ARCHIVE_FAMILY_IMPL(Float64, double, Q5ItemFloat64)
#undef Q5_ARCHIVE_FAMILY_IMPL

bool Q5Archive::getBinary(uint8_t id, void* buffer, uint32_t count, const Q5String&)
{
    Q5ArchiveRecord record;
    if (!lookupTyped(id, Q5ItemBinary, count, record)) return false;
    if (count) m_stream->read(buffer, count);
    return true;
}

void Q5Archive::setBinary(uint8_t id, const void* bytes, uint32_t count, const Q5String&)
{
    Q5ArchiveRecord record;
    // Replaces the bytes in place when the length is the same; another length throws from
    // lookupTyped.
    if (lookupTyped(id, Q5ItemBinary, count, record)) {
        if (count) m_stream->write(bytes, count);
        return;
    }
    appendRecord(id, Q5ItemBinary, count, bytes);
}

// The object reads its items by its own ids, inside its own PATH. It must return at the depth it
// was given, because pathOut removes just one level.
bool Q5Archive::readObject(uint8_t id, Q5Object& object, const Q5String&)
{
    Q5ArchiveRecord record;
    if (!lookupTyped(id, Q5ItemPath, 0, record)) return false;
    m_path.push_back(record);
    m_lastSibling = Q5ArchiveRecord();
    object.readArchive(*this);
    pathOut();
    return true;
}

void Q5Archive::writeObject(uint8_t id, const Q5Object& object, const Q5String&)
{
    Q5ArchiveRecord record;
    // An existing PATH is reused, so items the object writes again are updated in place.
    if (!lookupTyped(id, Q5ItemPath, 0, record)) {
        createPath(id);
        record = m_lastSibling;
    }
    m_path.push_back(record);
    m_lastSibling = Q5ArchiveRecord();
    object.writeArchive(*this);
    pathOut();
}

}  // namespace Kestro
