// Q5Archive: typed tree archive over a Q5Stream (in practice a Q5MemoryStream).
//
// Layout: a 20-byte header (magic 0x63569147, version 1, 15 reserved zero
// bytes), then 10-byte item records {id u8, type u8, next u32, size-or-child
// u32}, each non-PATH record followed by its data, in the stream's byte order.
// Items are addressed by 8-bit id within the current path; the trailing item
// names of the typed operations are accepted and ignored.
//
// Contract: the archive does not own its stream. Absent items make the getters,
// readArray, getBinary and readObject return false; everything else that goes
// wrong throws Q5Exception (codes 1-7, see Q5ArchiveFormat.h) or, for array
// ranges, Q5RangeException "read...Array". A damaged archive never makes a walk
// loop: a chain that revisits a record or runs longer than the stream could
// hold throws code 3 "Q5Archive::findItem(), the archive may be corrupt".
// Not synchronised.
#pragma once

#include "Kestro/Q5Foundation/Q5ArchiveFormat.h"
#include "Kestro/Q5Foundation/Q5String.h"

#include <cstdint>
#include <vector>

namespace Kestro {

class Q5Stream;

class Q5Archive : public Q5Object {
public:
    // Visitor of scan: items in pre-order, each PATH before its children.
    class Scanner {
    public:
        // With a value buffer, scalar values are read into it before item().
        explicit Scanner(void* valueBuffer = nullptr, uint32_t valueBufferSize = 0);
        virtual ~Scanner();
        virtual void begin();
        virtual void header(Q5Archive& archive);
        virtual void item(uint8_t id, uint8_t type, const void* value);
        virtual void end();

        int32_t depth;
        uint8_t* valueBuffer;
        uint32_t valueBufferSize;
    };

    Q5Archive() noexcept;
    Q5Archive(const Q5Archive&) = delete;
    Q5Archive& operator=(const Q5Archive&) = delete;
    ~Q5Archive() override;

    // "{", then one line per item indented by depth, then "\n}".
    Q5String toString() const override;

    // Binds to the stream at its current position: create writes the header
    // and the root record, otherwise the header is read and checked.
    virtual void attach(Q5Stream* stream, bool create);
    void readHeader();
    Q5Stream* stream() const { return m_stream; }
    uint32_t archiveStart() const { return m_archiveStart; }
    uint8_t version() const { return m_version; }
    bool isAttached() const { return m_stream != nullptr && !m_path.empty(); }
    size_t pathDepth() const { return m_path.empty() ? 0 : m_path.size() - 1; }

    // Paths.
    void createPath(uint8_t id);
    void pathInto(uint8_t id);
    void pathOut();
    // Back to the root, then into each id in turn; the list ends with 0.
    void setPath(int firstId, ...);
    void setPath(const std::vector<uint8_t>& ids);

    // Lookups in the current path.
    bool itemInfo(uint8_t id, uint8_t* type = nullptr, uint32_t* sizeOrChild = nullptr);
    bool findItem(uint8_t id, uint8_t type, uint32_t size);
    bool findItem(uint8_t id, Q5ArchiveRecord& record);
    void linkItem(const Q5ArchiveRecord& record);

    uint32_t readDataSize(uint8_t id);
    uint32_t readDataPosition(uint8_t id);
    uint32_t readArrayCount(uint8_t id);
    uint32_t readArrayDataPosition(uint8_t id);

#define Q5_ARCHIVE_FAMILY(Name, T)                                                                                     \
    bool get##Name(uint8_t id, T& value, const Q5String& name = Q5String());                                           \
    bool get##Name##Array(uint8_t id, T* values, const Q5String& name = Q5String());                                   \
    bool read##Name##Array(uint8_t id, T* values, uint32_t start, uint32_t count, const Q5String& name = Q5String());  \
    void set##Name(uint8_t id, T value, const Q5String& name = Q5String());                                            \
    void set##Name##Array(uint8_t id, const T* values, uint32_t count, const Q5String& name = Q5String());             \
    void reserve##Name##Array(uint8_t id, uint32_t count);                                                             \
    void update##Name##Array(uint8_t id, const T* values, uint32_t count, uint32_t start);

    Q5_ARCHIVE_FAMILY(Bool, bool)
    Q5_ARCHIVE_FAMILY(Int8, int8_t)
    Q5_ARCHIVE_FAMILY(UInt8, uint8_t)
    Q5_ARCHIVE_FAMILY(Int16, int16_t)
    Q5_ARCHIVE_FAMILY(UInt16, uint16_t)
    Q5_ARCHIVE_FAMILY(Int32, int32_t)
    Q5_ARCHIVE_FAMILY(UInt32, uint32_t)
    Q5_ARCHIVE_FAMILY(Int64, int64_t)
    Q5_ARCHIVE_FAMILY(UInt64, uint64_t)
    Q5_ARCHIVE_FAMILY(Float32, float)
    Q5_ARCHIVE_FAMILY(Float64, double)
#undef Q5_ARCHIVE_FAMILY

    bool getBinary(uint8_t id, void* buffer, uint32_t count, const Q5String& name = Q5String());
    void setBinary(uint8_t id, const void* bytes, uint32_t count, const Q5String& name = Q5String());

    // Nested objects: a PATH item holding what the object's archive form writes.
    bool readObject(uint8_t id, Q5Object& object, const Q5String& name = Q5String());
    void writeObject(uint8_t id, const Q5Object& object, const Q5String& name = Q5String());

    void scan(Scanner& scanner);

private:
    Q5Stream& attachedStream() const;
    void readRecordAt(uint32_t position, Q5ArchiveRecord& record) const;
    void writeRecord(const Q5ArchiveRecord& record);
    uint32_t maxRecords() const;
    bool lookupTyped(uint8_t id, uint8_t type, uint32_t size, Q5ArchiveRecord& record);
    void appendRecord(uint8_t id, uint8_t type, uint32_t size, const void* data);
    void readValue(void* value, uint32_t size);
    void writeValue(const void* value, uint32_t size);

    template <class T> bool getScalar(uint8_t id, uint8_t type, T& value);
    template <class T> void setScalar(uint8_t id, uint8_t type, T value);
    bool readArrayBytes(uint8_t id, void* values, uint32_t elementSize, uint32_t start, uint32_t count);
    void setArrayBytes(uint8_t id, const void* values, uint32_t elementSize, uint32_t count, bool reserveOnly);
    void updateArrayBytes(uint8_t id, const void* values, uint32_t elementSize, uint32_t count, uint32_t start);
    void readElements(void* values, uint32_t elementSize, uint32_t count);
    void writeElements(const void* values, uint32_t elementSize, uint32_t count);

    uint32_t m_archiveStart;
    Q5Stream* m_stream;
    uint8_t m_version;
    std::vector<Q5ArchiveRecord> m_path;
    Q5ArchiveRecord m_lastSibling;
};

}  // namespace Kestro
