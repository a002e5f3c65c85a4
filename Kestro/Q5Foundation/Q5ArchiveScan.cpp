// Q5Archive: the visitor walk and the text form built on it.
#include "Kestro/Q5Foundation/Q5Archive.h"

#include "Kestro/Q5Foundation/Q5Exception.h"
#include "Kestro/Q5Foundation/Q5Stream.h"

#include <cstring>
#include <unordered_set>

namespace Kestro {
namespace {

// Visits every item of an archive in pre-order and, on top of that walk, renders the tree as
// indented text. The scan re-reads the header, then follows sibling and child positions with its
// own stack, loading scalar values into the scanner's buffer before each callback. The text
// scanner supplies such a buffer and adds one line per item. Path, sibling cache, version and
// stream position are put back, so a completed scan does not disturb work in progress.
uint32_t valueSize(uint8_t type)
{
    switch (type) {
    case Q5ItemBool:
    case Q5ItemInt8:
    case Q5ItemUInt8:
        return 1;
    case Q5ItemInt16:
    case Q5ItemUInt16:
        return 2;
    case Q5ItemInt32:
    case Q5ItemUInt32:
    case Q5ItemFloat32:
        return 4;
    case Q5ItemInt64:
    case Q5ItemUInt64:
    case Q5ItemFloat64:
        return 8;
    default:
        return 0;
    }
}

// The table is indexed by the type byte, so its order must follow Q5ArchiveItemType. It has 13
// names; type 13 and above give UNKNOWN.
const wchar_t* typeName(uint8_t type)
{
    static const wchar_t* const names[] = {L"PATH", L"BOOL", L"INT8", L"UINT8", L"INT16", L"UINT16", L"INT32",
        L"UINT32", L"INT64", L"UINT64", L"FLOAT32", L"FLOAT64", L"BINARY"};
    return type < sizeof(names) / sizeof(names[0]) ? names[type] : L"UNKNOWN";
}

// Collects the text between begin() and end(), using the depth that scan maintains in the base
// class.
class TextScanner : public Q5Archive::Scanner {
public:
    TextScanner() : Scanner(m_value, sizeof m_value) { }

    void begin() override { m_text = Q5String(L"{"); }
    void end() override { m_text.append(L"\n}", 2); }

    void item(uint8_t id, uint8_t type, const void* value) override
    {
        m_text.append(L"\n", 1);
        // Depth 0 already gets one step of two spaces, so items stand inside the outer braces;
        // depth 1 gets four.
        for (int32_t level = 0; level <= depth; ++level) m_text.append(L"  ", 2);
        const unsigned int itemId = id;
        const Q5String name(typeName(type));
        // The argument only selects the type. Copying with memcpy avoids alignment and aliasing
        // trouble with the byte buffer, and a null value yields zero.
        auto get = [value](auto sample) {
            decltype(sample) v {};
            if (value) std::memcpy(&v, value, sizeof v);
            return v;
        };
        switch (type) {
        case Q5ItemPath:
            m_text.appendFormat(L"[%u:PATH]", itemId);
            break;
        case Q5ItemBool:
            m_text.appendFormat(L"[%u:BOOL]=%s", itemId, get(uint8_t()) ? "true" : "false");
            break;
        case Q5ItemInt8:
            m_text.appendFormat(L"[%u:%@]=%d", itemId, &name, static_cast<int>(get(int8_t())));
            break;
        case Q5ItemInt16:
            m_text.appendFormat(L"[%u:%@]=%d", itemId, &name, static_cast<int>(get(int16_t())));
            break;
        case Q5ItemInt32:
            m_text.appendFormat(L"[%u:%@]=%d", itemId, &name, get(int32_t()));
            break;
        case Q5ItemUInt8:
            m_text.appendFormat(L"[%u:%@]=%u", itemId, &name, static_cast<unsigned int>(get(uint8_t())));
            break;
        case Q5ItemUInt16:
            m_text.appendFormat(L"[%u:%@]=%u", itemId, &name, static_cast<unsigned int>(get(uint16_t())));
            break;
        case Q5ItemUInt32:
            m_text.appendFormat(L"[%u:%@]=%u", itemId, &name, get(uint32_t()));
            break;
        case Q5ItemInt64:
            m_text.appendFormat(L"[%u:%@]=%lld", itemId, &name, static_cast<long long>(get(int64_t())));
            break;
        case Q5ItemUInt64:
            m_text.appendFormat(L"[%u:%@]=%llu", itemId, &name, static_cast<unsigned long long>(get(uint64_t())));
            break;
        case Q5ItemFloat32:
            m_text.appendFormat(L"[%u:%@]=%f", itemId, &name, static_cast<double>(get(float())));
            break;
        case Q5ItemFloat64:
            m_text.appendFormat(L"[%u:%@]=%f", itemId, &name, get(double()));
            break;
        case Q5ItemBinary:
            m_text.appendFormat(L"[%u:BINARY]=...", itemId);
            break;
        default:
            m_text.appendFormat(L"[%u:UNKNOWN(%u)]", itemId, static_cast<unsigned int>(type));
            break;
        }
    }

    const Q5String& text() const { return m_text; }

private:
    uint8_t m_value[256];
    Q5String m_text;
};

}  // namespace

void Q5Archive::scan(Scanner& scanner)
{
    Q5Stream& stream = attachedStream();
    const uint32_t saved = stream.position();
    scanner.begin();

    // Header and root as readHeader checks them, without touching the path.
    const std::vector<Q5ArchiveRecord> path = m_path;
    // readHeader clears the path and the sibling cache and may set the version, so all three are
    // kept and restored whether it succeeds or throws.
    const Q5ArchiveRecord cache = m_lastSibling;
    const uint8_t version = m_version;
    try {
        readHeader();
    } catch (...) {
        m_path = path;
        m_lastSibling = cache;
        m_version = version;
        throw;
    }
    // The freshly read root is taken before the path is restored, since it gives the first chain
    // to walk.
    const Q5ArchiveRecord root = m_path.front();
    m_path = path;
    m_lastSibling = cache;
    m_version = version;
    scanner.header(*this);

    // Iterative pre-order walk: a deep or damaged tree must not exhaust the
    // stack, and a record met twice means the chains go round.
    std::unordered_set<uint32_t> visited;
    // One entry per open level, each the position of the next record to read there; 0 means that
    // level is finished.
    std::vector<uint32_t> chains;
    if (root.sizeOrChild != 0) {
        scanner.depth = 0;
        chains.push_back(root.sizeOrChild);
    }
    Q5ArchiveRecord record;
    while (!chains.empty()) {
        const uint32_t position = chains.back();
        if (position == 0) {
            chains.pop_back();
            // Depth drops only when a parent level remains, so it ends at 0 after the outermost
            // chain.
            if (!chains.empty()) --scanner.depth;
            continue;
        }
        // Each position is accepted once, which also guarantees that the loop ends.
        if (!visited.insert(position).second)
            throw Q5Exception(Q5String(L"Q5Archive::findItem(), the archive may be corrupt"), Q5ArchiveCorrupt);
        readRecordAt(position, record);
        // Stored before descending, so the level resumes behind this record. If the record at 30
        // is a PATH with child 40 and next 80, the stack becomes 80, 40; once the chain from 40
        // ends, the walk goes on at 80.
        chains.back() = record.next;
        if (record.type == Q5ItemPath) {
            // Called before depth rises, so a PATH is reported at its own level and its children
            // one deeper.
            scanner.item(record.id, Q5ItemPath, nullptr);
            if (record.sizeOrChild != 0) {
                chains.push_back(record.sizeOrChild);
                ++scanner.depth;
            }
            continue;
        }
        const uint32_t size = valueSize(record.type);
        const void* value = nullptr;
        // The value is read straight after the record, where readRecordAt left the stream. Binary
        // and unknown types have size 0 and, like values too large for the buffer, are reported
        // with null.
        if (scanner.valueBuffer && size != 0 && size <= scanner.valueBufferSize) {
            readValue(scanner.valueBuffer, size);
            value = scanner.valueBuffer;
        }
        scanner.item(record.id, record.type, value);
    }

    scanner.end();
    stream.setPosition(saved);
}

Q5String Q5Archive::toString() const
{
    TextScanner scanner;
    // The same text as for an attached archive without items.
    if (!isAttached()) return Q5String(L"{\n}");
    // scan is not const, but it restores the state it changes, so the cast leaves the archive as
    // it was after a completed scan.
    const_cast<Q5Archive*>(this)->scan(scanner);
    return scanner.text();
}

}  // namespace Kestro
