/*
 * Pins down the archive's byte layout, its error codes and its text form, using in-memory streams.
 * A fixture either starts a fresh archive for writing or attaches to given bytes for reading, and
 * codeOf turns a thrown exception into a number to compare. Many expected offsets rest on one
 * layout: a 20-byte header, then records with a 10-byte head made of id, type, the next record's
 * offset, and a child offset or value size.
 */
#include "Kestro/Q5Foundation/Q5Archive.h"
#include "Kestro/Q5Foundation/Q5Exception.h"
#include "Kestro/Q5Foundation/Q5MemoryStream.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Kestro;

namespace {

// The root at 20 names its first child in bytes 26 to 29. The item at 30 has its next field at 32,
// its size at 36 and its value at 40, so the end is 30 + 10 + 4 = 44. Numbers are little-endian.
const std::vector<uint8_t> kExample44
    = {0x47, 0x91, 0x56, 0x63, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // header
        0x00, 0x00, 0, 0, 0, 0, 0x1E, 0, 0, 0,                                     // root, first child at 30
        0x01, 0x07, 0, 0, 0, 0, 0x04, 0, 0, 0,                                     // UINT32 item 1
        0x05, 0, 0, 0};

struct Fixture {
    // Declared before the archive, which is attached to it, so the stream is destroyed last.
    Q5MemoryStream stream;
    Q5Archive archive;
    Fixture()
    {
        stream.init(64, true, 0, false, 0);
        // Attaching for writing already puts out the header and the root record.
        archive.attach(&stream, true);
    }
    explicit Fixture(const std::vector<uint8_t>& bytes)
    {
        stream.init(64, true, 0, false, 0);
        stream.write(bytes.data(), static_cast<uint32_t>(bytes.size()));
        // Writing leaves the position at the end, and the header must be read from the start.
        stream.setPosition(0);
        archive.attach(&stream, false);
    }
    std::vector<uint8_t> bytes() const
    {
        return std::vector<uint8_t>(stream.buffer(), stream.buffer() + stream.size());
    }
};

// Returns 0 if nothing was thrown, -2 for a range error and otherwise the exception's own code.
// The range handler stands first so that the general one cannot take its errors. A null message
// skips the text comparison.
template <class Fn> int32_t codeOf(Fn fn, const wchar_t* message = nullptr)
{
    try {
        fn();
    } catch (const Q5RangeException&) {
        return -2;
    } catch (const Q5Exception& e) {
        if (message) {
            EXPECT_EQ(Q5String(message), e.message());
        }
        return e.code();
    }
    return 0;
}

}  // namespace

TEST(Q5Archive, FreshArchiveIs30Bytes)
{
    Fixture f;
    EXPECT_EQ(30u, f.stream.size());
    std::vector<uint8_t> expected(kExample44.begin(), kExample44.begin() + 30);
    // In the worked example this byte is 0x1E, the offset of the first item.
    expected[26] = 0;  // the root has no child yet
    EXPECT_EQ(expected, f.bytes());
}

TEST(Q5Archive, WritesTheWorkedExampleExactly)
{
    Fixture f;
    f.archive.setUInt32(1, 5);
    EXPECT_EQ(kExample44, f.bytes());
    // Setting an existing item of the same type overwrites its value in place, so the size stays
    // at 44. Setting it as another type is refused with code 6.
    f.archive.setUInt32(1, 0x01020304);
    EXPECT_EQ(44u, f.stream.size());
    EXPECT_EQ(0x04, f.bytes()[40]);
    EXPECT_EQ(6, codeOf([&] { f.archive.setUInt16(1, 1); }, L"Q5Archive::findItem()"));
}

TEST(Q5Archive, ReadsTheWorkedExample)
{
    Fixture f(kExample44);
    uint32_t value = 0;
    ASSERT_TRUE(f.archive.getUInt32(1, value));
    EXPECT_EQ(5u, value);
    // A missing item gives false and leaves the caller's variable alone, which is what the 77
    // shows.
    uint32_t untouched = 77;
    EXPECT_FALSE(f.archive.getUInt32(2, untouched));
    EXPECT_EQ(77u, untouched);
    EXPECT_EQ(1, f.archive.version());
}

TEST(Q5Archive, HeaderErrorsCarryTheirCodes)
{
    // One damaged byte per case: offsets 0 and 3 lie in the leading signature, 4 is the version, 5
    // and 19 lie in the zero part of the header, and 20 and 21 are the root's id and type.
    struct Case {
        size_t offset;
        uint8_t value;
        int32_t code;
    } cases[] = {
        {0, 0x48, 1},
        {3, 0x00, 1},
        {4, 2, 2},
        {4, 0xFF, 2},
        {5, 1, 3},
        {19, 9, 3},
        {20, 1, 3},
        {21, 1, 3},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = kExample44;
        bytes[c.offset] = c.value;
        Q5MemoryStream stream;
        stream.init(64, true, 0, false, 0);
        stream.write(bytes.data(), static_cast<uint32_t>(bytes.size()));
        stream.setPosition(0);
        // Fixture is not used here because its constructor would throw outside codeOf.
        Q5Archive archive;
        EXPECT_EQ(c.code, codeOf([&] { archive.attach(&stream, false); }, L"Q5Archive::readHeader()"))
            << "offset " << c.offset;
    }
    std::vector<uint8_t> version0 = kExample44;
    // Version 0 is accepted as well as 1.
    version0[4] = 0;
    Fixture f(version0);
    EXPECT_EQ(0, f.archive.version());
}

TEST(Q5Archive, LinksFirstAndLaterChildren)
{
    Fixture f;
    f.archive.createPath(9);
    f.archive.pathInto(9);
    // The BOOL record takes bytes 40 to 50, so the next one starts at 51. Byte 36 is the child
    // field of the PATH (30 + 6) and byte 42 the next field of this record (40 + 2).
    f.archive.setBool(1, true);
    // The PATH record (at 30) now points at its first child (at 40).
    EXPECT_EQ(40, f.bytes()[36]);
    f.archive.setBool(2, false);
    // The first child's next field points at the second (at 51).
    EXPECT_EQ(51, f.bytes()[42]);
    f.archive.pathOut();
    f.archive.pathOut();  // the root is never left
    f.archive.setPath(std::vector<uint8_t> {9});
    bool value = false;
    ASSERT_TRUE(f.archive.getBool(1, value));
    EXPECT_TRUE(value);
    f.archive.setPath(0);
    EXPECT_EQ(0u, f.archive.pathDepth());
    // Entering a path that does not exist is an error with code 4, unlike reading a missing item.
    EXPECT_EQ(4, codeOf([&] { f.archive.pathInto(3); }, L"Q5Archive::pathInto"));
}

TEST(Q5Archive, ChainLookupStopsAt255Records)
{
    Fixture f;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int id = 1; id <= 255; ++id) f.archive.setUInt8(static_cast<uint8_t>(id), static_cast<uint8_t>(id));
    for (int id = 1; id <= 255; ++id) {
        uint8_t value = 0;
        ASSERT_TRUE(f.archive.getUInt8(static_cast<uint8_t>(id), value));
        EXPECT_EQ(id, value);
    }
    uint8_t value = 0;
    // All 255 ids are still found, but searching such a full chain for a missing id gives the
    // corruption error instead of false.
    EXPECT_EQ(3, codeOf([&] { f.archive.getUInt8(0, value); }, L"Q5Archive::findItem(), the archive may be corrupt"));
}

TEST(Q5Archive, Int32ArrayReadsAndUpdates)
{
    Fixture f;
    const int32_t values[3] = {10, -20, 30};
    // Takes bytes 30 to 40, so the array record starts at 41. Its elements begin 34 bytes further
    // on, at 75.
    f.archive.setUInt8(7, 1);
    f.archive.setInt32Array(2, values, 3);
    EXPECT_EQ(3u, f.archive.readArrayCount(2));
    EXPECT_EQ(41u + 34u, f.archive.readArrayDataPosition(2));
    int32_t two[2] = {};
    // The last two arguments are start and count: elements 1 and 2 are read.
    ASSERT_TRUE(f.archive.readInt32Array(2, two, 1, 2));
    EXPECT_EQ(-20, two[0]);
    EXPECT_EQ(30, two[1]);

    try {
        // Start 3 lies outside the three elements, so the reported range is 0 to 2.
        f.archive.readInt32Array(2, two, 3, 1);
        FAIL();
    } catch (const Q5RangeException& e) {
        EXPECT_EQ(Q5String(L"read...Array"), e.message());
        EXPECT_EQ(0, e.range().lower);
        EXPECT_EQ(2, e.range().upper);
        EXPECT_EQ(3, e.range().value);
    }
    f.archive.setPath(0);
    try {
        // The start is valid here but the count is not: from element 2 only one is left, so the
        // range is 1 to 1 and the value 2 is the count.
        f.archive.readInt32Array(2, two, 2, 2);
        FAIL();
    } catch (const Q5RangeException& e) {
        EXPECT_EQ(1, e.range().lower);
        EXPECT_EQ(1, e.range().upper);
        EXPECT_EQ(2, e.range().value);
    }
    f.archive.setPath(0);
    const int32_t update[2] = {-1, -2};
    // Updating takes the count before the start, the reverse of reading. Two elements from index 2
    // would pass the end, which gives code 7.
    EXPECT_EQ(7, codeOf([&] { f.archive.updateInt32Array(2, update, 2, 2); }, L"updateArray"));
    f.archive.setPath(0);
    f.archive.updateInt32Array(2, update, 2, 1);
    uint32_t all[3] = {};
    // An INT32 array can be read as unsigned; the bits are kept, so -1 comes back as 4294967295.
    ASSERT_TRUE(f.archive.getUInt32Array(2, all));
    EXPECT_EQ(10u, all[0]);
    EXPECT_EQ(static_cast<uint32_t>(-1), all[1]);
    EXPECT_EQ(static_cast<uint32_t>(-2), all[2]);
    // These calls have no way to say "missing" in their result, so they throw code 5.
    EXPECT_EQ(5, codeOf([&] { f.archive.readArrayCount(4); }, L"readArrayCount"));
    EXPECT_EQ(5, codeOf([&] { f.archive.updateInt32Array(4, update, 1, 0); }, L"updateArray"));
    EXPECT_EQ(5, codeOf([&] { f.archive.readDataSize(4); }, L"readDataSize"));
    EXPECT_EQ(5, codeOf([&] { f.archive.readDataPosition(4); }, L"readDataPosition"));
    EXPECT_EQ(5, codeOf([&] { f.archive.readArrayDataPosition(4); }, L"readArrayDataPosition"));
}

TEST(Q5Archive, ReservedArrayIsCoveredByTheStream)
{
    Fixture f;
    f.archive.reserveFloat64Array(1, 4);
    // Header and root take 30 bytes, the array head 34, and four doubles 32. Reserving extends the
    // stream at once, so later updates stay inside it.
    EXPECT_EQ(30u + 34u + 32u, f.stream.size());
    const double values[2] = {1.5, 2.5};
    f.archive.updateFloat64Array(1, values, 2, 2);
    double back[4] = {};
    ASSERT_TRUE(f.archive.getFloat64Array(1, back));
    EXPECT_EQ(2.5, back[3]);
}

TEST(Q5Archive, ScalarsRoundTripAcrossByteOrders)
{
    for (uint8_t order : {Q5Stream::LittleEndian, Q5Stream::BigEndian}) {
        Q5MemoryStream stream;
        stream.init(64, true, 0, false, 0);
        // Must come before attaching, since that already writes the header in the stream's byte
        // order.
        stream.setByteOrder(order);
        Q5Archive writer;
        writer.attach(&stream, true);
        writer.setInt8(1, -8);
        writer.setInt16(2, -1600);
        writer.setUInt64(3, 0x0102030405060708ull);
        writer.setFloat32(4, 2.25f);
        const uint16_t array[3] = {1, 0x0203, 0xFFFE};
        writer.setUInt16Array(5, array, 3);
        stream.setPosition(0);
        Q5Archive reader;
        reader.attach(&stream, false);
        int8_t i8 = 0;
        int16_t i16 = 0;
        uint64_t u64 = 0;
        float f32 = 0;
        uint16_t back[3] = {};
        EXPECT_TRUE(reader.getInt8(1, i8));
        EXPECT_TRUE(reader.getInt16(2, i16));
        EXPECT_TRUE(reader.getUInt64(3, u64));
        EXPECT_TRUE(reader.getFloat32(4, f32));
        EXPECT_TRUE(reader.getUInt16Array(5, back));
        EXPECT_EQ(-8, i8);
        EXPECT_EQ(-1600, i16);
        EXPECT_EQ(0x0102030405060708ull, u64);
        EXPECT_EQ(2.25f, f32);
        EXPECT_EQ(0x0203, back[1]);
        // The signature is written as a 32-bit number, so its first byte shows which order was
        // used.
        EXPECT_EQ(order == Q5Stream::BigEndian ? 0x63 : 0x47, stream.buffer()[0]);
    }
}

TEST(Q5Archive, TextForm)
{
    Fixture f;
    EXPECT_EQ(Q5String(L"{\n}"), f.archive.toString());
    f.archive.setUInt32(1, 5);
    f.archive.createPath(2);
    f.archive.pathInto(2);
    f.archive.setBool(1, true);
    f.archive.pathOut();
    // Nested items are indented by two more spaces, and a PATH gets no closing mark of its own.
    EXPECT_EQ(Q5String(L"{\n  [1:UINT32]=5\n  [2:PATH]\n    [1:BOOL]=true\n}"), f.archive.toString());
    f.archive.setInt64(3, -5);
    f.archive.setFloat32(4, 0.5f);
    const uint8_t blob[2] = {1, 2};
    f.archive.setBinary(5, blob, 2);
    EXPECT_EQ(Q5String(L"{\n  [1:UINT32]=5\n  [2:PATH]\n    [1:BOOL]=true\n  [3:INT64]=-5\n  [4:FLOAT32]=0.500000\n"
                       L"  [5:BINARY]=...\n}"),
        f.archive.toString());
}

TEST(Q5Archive, ObjectsNestAsPaths)
{
    Fixture f;
    Q5MemoryStream payload;
    payload.init(8, true, 0, false, 0);
    payload.writeU32(0xCAFEBABE);
    f.archive.writeObject(3, payload);
    Q5MemoryStream back;
    back.init(4, true, 0, false, 0);
    ASSERT_TRUE(f.archive.readObject(3, back));
    EXPECT_EQ(4u, back.size());
    uint32_t value = 0;
    // No repositioning is needed: after readObject the stream stands at the start of its content.
    back.readU32(&value);
    EXPECT_EQ(0xCAFEBABEu, value);
    EXPECT_FALSE(f.archive.readObject(4, back));
}
