/*
 * Checks the memory stream: how its buffer grows, where reads and writes are refused, who owns the
 * memory, and how values are laid out as bytes. Reading and writing share one position, so tests
 * that read back what they wrote first set it to 0. Refused operations throw Q5RangeException, and
 * the tests then look at the stream to see that it was left as it was.
 */
#include "Kestro/Q5Foundation/Q5Exception.h"
#include "Kestro/Q5Foundation/Q5MemoryStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Kestro;

namespace {

Q5MemoryStream stream32()
{
    Q5MemoryStream stream;
    // Initial capacity 32, growable, with no maximum, no zero filling and no step of its own; the
    // capacity then serves as the growth step.
    stream.init(32, true, 0, false, 0);
    return stream;
}

std::vector<uint8_t> bytesOf(const Q5MemoryStream& stream)
{
    return std::vector<uint8_t>(stream.buffer(), stream.buffer() + stream.size());
}

}  // namespace

TEST(Q5MemoryStream, InitMakesItValid)
{
    Q5MemoryStream empty;
    EXPECT_FALSE(empty.isValid());
    Q5MemoryStream stream = stream32();
    EXPECT_TRUE(stream.isValid());
    EXPECT_EQ(32u, stream.capacity());
    EXPECT_EQ(0u, stream.size());
}

TEST(Q5MemoryStream, GrowsInWholeSteps)
{
    const uint8_t data[64] = {};
    Q5MemoryStream a = stream32();
    // The new capacity is (needed / step + 1) * step in whole numbers. 33 bytes give (1 + 1) * 32
    // = 64, and exactly 64 bytes give (2 + 1) * 32 = 96, one step more than needed.
    a.write(data, 33);
    EXPECT_EQ(64u, a.capacity());
    Q5MemoryStream b = stream32();
    b.write(data, 64);
    EXPECT_EQ(96u, b.capacity());
    Q5MemoryStream stepped;
    // With a step of 100, 17 bytes give (0 + 1) * 100 = 100. Zero filling is on, so byte 99, which
    // fill() did not reach, is 0.
    stepped.init(16, true, 0, true, 100);
    stepped.fill(0xAB, 17);
    EXPECT_EQ(100u, stepped.capacity());
    EXPECT_EQ(0u, stepped.buffer()[99]);
}

TEST(Q5MemoryStream, ReadsUpToTheCapacityOnly)
{
    Q5MemoryStream stream;
    stream.init(8, false, 0, true, 0);
    uint8_t out[9];
    // Nothing has been written, yet 8 bytes can be read: the limit is the capacity and not the
    // size. Zero filling gives these bytes a defined value.
    stream.read(out, 8);
    stream.setPosition(0);
    try {
        stream.read(out, 9);
        FAIL() << "read past the capacity";
    } catch (const Q5RangeException& e) {
        EXPECT_EQ(Q5String(L"MemoryStream"), e.message());
        // The upper bound is the last valid index, 8 - 1 = 7, while the value is the end of the
        // refused read, 0 + 9.
        EXPECT_EQ(7, e.range().upper);
        EXPECT_EQ(9, e.range().value);
    }
    EXPECT_EQ(0u, stream.position());
}

TEST(Q5MemoryStream, GrowthFailuresLeaveTheStream)
{
    const uint8_t data[64] = {};
    Q5MemoryStream fixed;
    fixed.init(8, false, 0, false, 0);
    EXPECT_THROW(fixed.write(data, 9), Q5RangeException);
    EXPECT_EQ(8u, fixed.capacity());

    Q5MemoryStream capped;
    capped.init(8, true, 20, false, 0);
    capped.write(data, 17);  // 24 wanted, the maximum allows 20
    EXPECT_EQ(20u, capped.capacity());
    try {
        // 17 + 4 = 21 bytes exceed the maximum of 20, reported as 21 against an upper index of 19.
        // The size stays 17, so no part of the refused write is counted.
        capped.write(data, 4);
        FAIL() << "grew past the maximum";
    } catch (const Q5RangeException& e) {
        EXPECT_EQ(Q5String(L"MemoryStream::reallocIfNeeded()"), e.message());
        EXPECT_EQ(19, e.range().upper);
        EXPECT_EQ(21, e.range().value);
    }
    EXPECT_EQ(17u, capped.size());
}

TEST(Q5MemoryStream, PositionPlusCountBeyond32BitsIsRefused)
{
    Q5MemoryStream stream = stream32();
    // The position itself may lie far outside the buffer; the check comes with the access.
    // 0xFFFFFFF0 + 32 would wrap to 16 in 32 bits and seem to fit the capacity, so the sum must
    // not be taken in that width.
    stream.setPosition(0xFFFFFFF0u);
    const uint8_t data[32] = {};
    EXPECT_THROW(stream.write(data, 32), Q5RangeException);
    uint8_t out[32];
    EXPECT_THROW(stream.read(out, 32), Q5RangeException);
    EXPECT_EQ(32u, stream.capacity());
}

TEST(Q5MemoryStream, ResetKeepsTheBuffer)
{
    Q5MemoryStream stream = stream32();
    stream.writeU32(7);
    uint8_t* buffer = stream.buffer();
    stream.reset();
    EXPECT_EQ(0u, stream.size());
    EXPECT_EQ(0u, stream.position());
    // The same address shows that reset() does not reallocate, so the stream can be refilled
    // without a new allocation.
    EXPECT_EQ(buffer, stream.buffer());
    EXPECT_EQ(32u, stream.capacity());
}

TEST(Q5MemoryStream, CopiesShareForeignBuffersAndDuplicateOwnOnes)
{
    uint8_t foreign[16] = {1, 2, 3};
    Q5MemoryStream wrapped;
    // The stream refers to the caller's array, and so does its copy. Neither owns it, so the array
    // must outlive both.
    wrapped.wrap(foreign, 16, 3);
    Q5MemoryStream shared;
    shared = wrapped;
    EXPECT_EQ(foreign, shared.buffer());
    EXPECT_FALSE(shared.ownsBuffer());

    Q5MemoryStream owner = stream32();
    owner.writeU32(0x01020304);
    Q5MemoryStream copy;
    copy = owner;
    EXPECT_NE(owner.buffer(), copy.buffer());
    EXPECT_EQ(bytesOf(owner), bytesOf(copy));
    // The copy starts at position 0 although the owner's position is past the four bytes written.
    EXPECT_EQ(0u, copy.position());
    EXPECT_TRUE(copy.growable());
}

TEST(Q5Stream, ByteOrder)
{
    Q5MemoryStream little = stream32();
    little.writeU32(0x63569147);
    // Little-endian is the order of a new stream: the lowest byte, 0x47, comes first.
    EXPECT_EQ((std::vector<uint8_t> {0x47, 0x91, 0x56, 0x63}), bytesOf(little));
    Q5MemoryStream big = stream32();
    big.setByteOrder(Q5Stream::BigEndian);
    big.writeU32(0x63569147);
    big.writeU16(0x0102);
    const uint16_t values[2] = {0x0A0B, 0x0C0D};
    // Array elements are swapped one by one and keep their order. The double 1.5 has the IEEE 754
    // form 0x3FF8000000000000, so its bytes start with 3F F8.
    big.writeU16Array(values, 2);
    big.writeDouble(1.5);
    EXPECT_EQ(
        (std::vector<uint8_t> {0x63, 0x56, 0x91, 0x47, 1, 2, 0x0A, 0x0B, 0x0C, 0x0D, 0x3F, 0xF8, 0, 0, 0, 0, 0, 0}),
        bytesOf(big));
    big.setPosition(0);
    uint32_t magic = 0;
    uint16_t small = 0;
    uint16_t back[2] = {};
    double real = 0;
    big.readU32(&magic);
    big.readU16(&small);
    big.readU16Array(back, 2);
    big.readDouble(&real);
    EXPECT_EQ(0x63569147u, magic);
    EXPECT_EQ(0x0102, small);
    EXPECT_EQ(0x0C0D, back[1]);
    EXPECT_EQ(1.5, real);
}

TEST(Q5MemoryStream, StreamFormReplacesTheContent)
{
    Q5MemoryStream source = stream32();
    source.writeU32(0xDEADBEEF);
    Q5MemoryStream carrier = stream32();
    source.writeStream(carrier);
    carrier.setPosition(0);
    Q5MemoryStream target = stream32();
    // Eight old bytes make the target longer than the incoming four, so a size of 4 shows that the
    // content was replaced and not partly overwritten.
    target.writeU64(1);
    target.readStream(carrier);
    EXPECT_EQ(4u, target.size());
    EXPECT_EQ(0u, target.position());
    EXPECT_EQ(bytesOf(source), bytesOf(target));
}

TEST(Q5MemoryStream, StreamFormRefusesACountBeyondTheSource)
{
    Q5MemoryStream carrier = stream32();
    // The stream form begins with a 32-bit byte count. This one promises almost 4 GiB with nothing
    // behind it and must be refused before the target grows, hence the capacity check.
    carrier.writeU32(0xFFFFFF00u);
    carrier.setPosition(0);
    Q5MemoryStream target = stream32();
    EXPECT_THROW(target.readStream(carrier), Q5RangeException);
    EXPECT_EQ(32u, target.capacity());
}
