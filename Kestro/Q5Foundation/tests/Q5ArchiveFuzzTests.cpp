// Damaged archives and streams: thousands of deterministic mutations and
// truncations of valid data are read back. Each read either succeeds or fails
// with a Q5Exception; none may crash, hang or ask for an allocation out of
// proportion to the data.
#include "Kestro/Q5Foundation/Q5Archive.h"
#include "Kestro/Q5Foundation/Q5Exception.h"
#include "Kestro/Q5Foundation/Q5Invocation.h"
#include "Kestro/Q5Foundation/Q5MemoryStream.h"
#include "Kestro/Q5Foundation/Q5Time.h"
#include "Kestro/Q5Foundation/vq7_tstring.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <string>
#include <vector>

namespace {
// Largest single request seen by operator new since runMutations last reset it; it is a maximum,
// not a sum.
std::atomic<size_t> g_largestAllocation {0};
}

// Replaces the allocator of the whole test program. The standard array form forwards to this one,
// so container buffers are measured too. It must not allocate through new itself, or it would
// recurse.
void* operator new(size_t size)
{
    size_t largest = g_largestAllocation.load();
    // A failed exchange reloads largest with the current value, so the loop ends either when this
    // size is stored or when another thread has stored one at least as large.
    while (size > largest && !g_largestAllocation.compare_exchange_weak(largest, size)) {
    }
    // malloc may return null for zero bytes, which would look like exhaustion, so one byte is
    // asked for instead.
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    return p;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// Memory from the replaced operator new comes from malloc and so has to go back through free.
void operator delete(void* p) noexcept
{
    std::free(p);
}

// Compilers may call the sized form instead, so it needs the same replacement.
void operator delete(void* p, size_t) noexcept
{
    std::free(p);
}
#pragma GCC diagnostic pop

using namespace Kestro;

namespace {

// 4 MiB, the most that one request may ask for while a damaged input is read.
constexpr size_t kAllocationBound = 4u << 20;

std::vector<uint8_t> bytesOf(const Q5MemoryStream& stream)
{
    return std::vector<uint8_t>(stream.buffer(), stream.buffer() + stream.size());
}

// Builds an archive with many kinds of item. The ids and types here must match those in
// readArchiveBack, or valid items would be read as the wrong thing.
std::vector<uint8_t> validArchive()
{
    Q5MemoryStream stream;
    stream.init(256, true, 0, false, 0);
    Q5Archive archive;
    archive.attach(&stream, true);
    archive.writeObject(1, Q5String(L"short text \u00e9"));
    archive.writeObject(2, Q5String(std::wstring(3000, L'l')));
    archive.setUInt32(3, 0xABCDEF);
    const int32_t numbers[5] = {1, -2, 3, -4, 5};
    archive.setInt32Array(4, numbers, 5);
    Q5Invocation invocation(Q5String(L"target"), Q5String(L"method"));
    invocation.arguments().setBool(1, true);
    invocation.arguments().setInt32(2, -5);
    const uint8_t blob[3] = {1, 2, 3};
    invocation.arguments().setBinary(3, blob, 3);
    archive.writeObject(5, invocation);
    archive.writeObject(6, Q5Time(2025, 8, 13, 9, 5, 7, 42));
    Q5MemoryStream payload;
    payload.init(16, true, 0, false, 0);
    payload.writeU64(0x1122334455667788ull);
    archive.writeObject(7, payload);
    archive.writeObject(8, Q5Exception(Q5String(L"Q5Archive::pathInto"), 4));
    archive.setBinary(9, blob, 3);
    archive.writeObject(10, vq7::tstring(L"utility text"));
    // Leaves a number two paths deep, at 11, then 1, then item 1. Id 1 is also used at the root,
    // since ids are looked up only within the current path.
    archive.createPath(11);
    archive.pathInto(11);
    archive.createPath(1);
    archive.pathInto(1);
    archive.setFloat64(1, 2.5);
    return bytesOf(stream);
}

// Writes objects back to back without ids. readStreamsBack has to read the same types in the same
// order.
std::vector<uint8_t> validStreams()
{
    Q5MemoryStream stream;
    stream.init(256, true, 0, false, 0);
    Q5String(L"stream text").writeStream(stream);
    vq7::tstring(std::wstring(2500, L't')).writeStream(stream);
    Q5Invocation invocation(Q5String(L"t"), Q5String(L"m"));
    invocation.arguments().setUInt16(1, 7);
    invocation.writeStream(stream);
    Q5Time(2040, 2, 29, 23, 59, 59, 999).writeStream(stream);
    Q5Exception(Q5String(L"e"), 3).writeStream(stream);
    Q5MemoryStream payload;
    payload.init(8, true, 0, false, 0);
    payload.writeU32(5);
    payload.writeStream(stream);
    return bytesOf(stream);
}

// Reads one item of the archive as its writer wrote it; a Q5Exception ends
// only this item.
template <class Fn> void tryItem(Q5Archive& archive, Fn fn)
{
    // Only Q5Exception is swallowed; anything else travels on to runMutations and is reported as a
    // test failure.
    try {
        fn();
    } catch (const Q5Exception&) {
    }
    try {
        // The item may have left the archive inside a nested path, so the next one starts again
        // from the root. On damaged data this step can throw as well, hence its own guard.
        archive.setPath(0);
    } catch (const Q5Exception&) {
    }
}

void readArchiveBack(Q5MemoryStream& stream)
{
    Q5Archive archive;
    // Attaching is not guarded: a damaged header ends the whole read and is counted by
    // runMutations.
    archive.attach(&stream, false);
    tryItem(archive, [&] { (void)archive.toString(); });
    tryItem(archive, [&] {
        Q5String text;
        archive.readObject(1, text);
    });
    tryItem(archive, [&] {
        Q5String text;
        archive.readObject(2, text);
    });
    tryItem(archive, [&] {
        uint32_t value = 0;
        archive.getUInt32(3, value);
    });
    tryItem(archive, [&] {
        // The count may itself be damaged. It is widened to 64 bits before the multiplication,
        // since 0x40000001 * 4 would wrap to 4 in 32 bits and pass the check.
        const uint32_t count = archive.readArrayCount(4);
        // A caller sizes its buffer from the count only when the data can hold it.
        if (static_cast<uint64_t>(count) * 4 <= stream.capacity()) {
            std::vector<int32_t> values(count);
            archive.getInt32Array(4, values.data());
        }
    });
    tryItem(archive, [&] {
        Q5Invocation invocation;
        if (archive.readObject(5, invocation)) (void)invocation.toString();
    });
    tryItem(archive, [&] {
        Q5Time time;
        archive.readObject(6, time);
        (void)time.toString();
    });
    tryItem(archive, [&] {
        Q5MemoryStream payload;
        payload.init(8, true, 0, false, 0);
        archive.readObject(7, payload);
    });
    tryItem(archive, [&] {
        Q5Exception exception(Q5String(), 0);
        archive.readObject(8, exception);
    });
    tryItem(archive, [&] {
        uint8_t blob[3];
        archive.getBinary(9, blob, 3);
    });
    tryItem(archive, [&] {
        vq7::tstring text;
        archive.readObject(10, text);
    });
    tryItem(archive, [&] {
        // Leads to the number that validArchive nested; the zero ends the list of ids.
        archive.setPath(11, 1, 0);
        double value = 0;
        archive.getFloat64(1, value);
    });
}

// Without ids there is no way to find the next object after a failure, so the first exception ends
// the read and goes to the caller.
void readStreamsBack(Q5MemoryStream& stream)
{
    Q5String text;
    text.readStream(stream);
    vq7::tstring utility;
    utility.readStream(stream);
    Q5Invocation invocation;
    invocation.readStream(stream);
    (void)invocation.toString();
    Q5Time time;
    time.readStream(stream);
    (void)time.toString();
    Q5Exception exception(Q5String(), 0);
    exception.readStream(stream);
    Q5MemoryStream payload;
    payload.init(8, true, 0, false, 0);
    payload.readStream(stream);
}

// Returns a copy damaged in one of four ways. The input must have at least four bytes, because the
// 32-bit cases take a remainder by size minus 3. The choices come from the caller's generator, so
// the order of calls decides which damage a case gets.
std::vector<uint8_t> mutate(const std::vector<uint8_t>& original, std::mt19937& random)
{
    std::vector<uint8_t> bytes = original;
    switch (random() % 4) {
    case 0: {  // a few flipped bytes
        const int flips = 1 + static_cast<int>(random() % 4);
        // The mask runs from 1 to 255 and is never zero, so each flip changes its byte, though a
        // later flip may land on the same one.
        for (int i = 0; i < flips; ++i) bytes[random() % bytes.size()] ^= static_cast<uint8_t>(1 + random() % 255);
        break;
    }
    case 1: {  // a 32-bit field replaced by a hostile value
        static const uint32_t hostile[] = {0, 1, 20, 30, 0x7FFFFFFF, 0xFFFFFFFF, 0xFFFFFFF6, 0x10000};
        // The last possible offset is size minus 4, so four bytes always fit: with 44 bytes it
        // runs from 0 to 40.
        const size_t at = random() % (bytes.size() - 3);
        // Half the time a boundary value is used, otherwise a number that could pass for an offset
        // inside the data.
        const uint32_t value = random() % 2 ? hostile[random() % 8] : static_cast<uint32_t>(random() % bytes.size());
        // The offset need not be aligned, so the value is copied bytewise.
        std::memcpy(bytes.data() + at, &value, 4);
        break;
    }
    case 2:  // truncated
        // The new length is 0 to size minus 1: at least one byte goes, and the result may be
        // empty.
        bytes.resize(random() % bytes.size());
        break;
    default: {  // a record field pointing back into the chain
        const size_t at = random() % (bytes.size() - 3);
        // Gives 20, 30 and so on up to 90. The root record sits at 20 and record heads are 10
        // bytes long, so such values often hit the start of a record.
        const uint32_t value = static_cast<uint32_t>(20 + (random() % 8) * 10);
        std::memcpy(bytes.data() + at, &value, 4);
        break;
    }
    }
    return bytes;
}

// Runs the reader over freshly damaged copies of the data. A Q5Exception counts as a proper
// refusal; another exception, an oversized allocation or a grown stream fails the test with its
// case number.
template <class Reader> void runMutations(const std::vector<uint8_t>& original, uint32_t seed, int cases, Reader reader)
{
    std::mt19937 random(seed);
    // Counts cases, not items. More than a tenth must fail, so over 300 of 3000, otherwise the
    // mutations are not exercising the checks.
    int failures = 0;
    for (int i = 0; i < cases; ++i) {
        const std::vector<uint8_t> bytes = mutate(original, random);
        Q5MemoryStream stream;
        // The extra byte keeps the capacity above zero when truncation has removed everything.
        stream.init(static_cast<uint32_t>(bytes.size() + 1), true, 0, false, 0);
        if (!bytes.empty()) stream.write(bytes.data(), static_cast<uint32_t>(bytes.size()));
        stream.setPosition(0);
        // Reset after the stream is filled, so that only the reader's requests are measured.
        g_largestAllocation = 0;
        try {
            reader(stream);
        } catch (const Q5Exception&) {
            ++failures;
        } catch (const std::exception& e) {
            ADD_FAILURE() << "case " << i << ": " << e.what();
        } catch (...) {
            ADD_FAILURE() << "case " << i << ": unknown exception";
        }
        EXPECT_LE(g_largestAllocation.load(), kAllocationBound) << "case " << i;
        // Reading must not enlarge the stream it reads from.
        EXPECT_LE(stream.capacity(), bytes.size() + 1) << "case " << i;
    }
    // The mutations must actually reach the error paths.
    EXPECT_GT(failures, cases / 10);
}

}  // namespace

// Shows that the undamaged data can be read, so that failures in the mutation tests come from the
// damage.
TEST(Q5ArchiveFuzz, ValidDataReadsBackWhole)
{
    const std::vector<uint8_t> archive = validArchive();
    Q5MemoryStream stream;
    stream.init(static_cast<uint32_t>(archive.size()), true, 0, false, 0);
    stream.write(archive.data(), static_cast<uint32_t>(archive.size()));
    stream.setPosition(0);
    Q5Archive reader;
    reader.attach(&stream, false);
    Q5String text;
    ASSERT_TRUE(reader.readObject(2, text));
    EXPECT_EQ(3000, text.length());
    Q5Invocation invocation;
    ASSERT_TRUE(reader.readObject(5, invocation));
    EXPECT_EQ(Q5String(L"target.method(true, -5, [binary])"), invocation.toString());

    const std::vector<uint8_t> streams = validStreams();
    Q5MemoryStream carrier;
    carrier.init(static_cast<uint32_t>(streams.size()), true, 0, false, 0);
    carrier.write(streams.data(), static_cast<uint32_t>(streams.size()));
    carrier.setPosition(0);
    EXPECT_NO_THROW(readStreamsBack(carrier));
}

TEST(Q5ArchiveFuzz, DamagedArchivesFailCleanly)
{
    runMutations(validArchive(), 20251213u, 3000, [](Q5MemoryStream& stream) {
        readArchiveBack(stream);
        // An item that could not be read must leave a failure behind.
        Q5Archive archive;
        // readArchiveBack keeps item exceptions to itself. These calls are unguarded, so what they
        // throw reaches the failure count.
        archive.attach(&stream, false);
        (void)archive.toString();
    });
}

TEST(Q5ArchiveFuzz, DamagedStreamsFailCleanly)
{
    runMutations(validStreams(), 77u, 2000, [](Q5MemoryStream& stream) { readStreamsBack(stream); });
}

TEST(Q5ArchiveFuzz, CyclicChainsEndWithTheCorruptArchiveException)
{
    // Root child -> A, A.next -> A: every walk must stop.
    Q5MemoryStream stream;
    stream.init(64, true, 0, false, 0);
    Q5Archive writer;
    writer.attach(&stream, true);
    // This record takes bytes 30 to 40: a 10-byte head and one byte of value. The PATH record
    // therefore starts at 41.
    writer.setUInt8(1, 1);
    writer.createPath(2);
    const uint32_t self = 41;
    std::memcpy(stream.buffer() + 41 + 2, &self, 4);  // the PATH record's next points at itself
    stream.setPosition(0);
    Q5Archive reader;
    reader.attach(&stream, false);
    uint8_t value = 0;
    try {
        // Item 9 does not exist, so the search follows the chain until it is stopped.
        reader.getUInt8(9, value);
        FAIL() << "lookup ended";
    } catch (const Q5Exception& e) {
        EXPECT_EQ(3, e.code());
    }
    try {
        reader.pathInto(9);
        FAIL() << "path walk ended";
    } catch (const Q5Exception& e) {
        EXPECT_EQ(3, e.code());
        EXPECT_EQ(Q5String(L"Q5Archive::findItem(), the archive may be corrupt"), e.message());
    }
    EXPECT_THROW((void)reader.toString(), Q5Exception);
    // A PATH whose child points back at its parent's chain.
    const uint32_t parent = 30;
    // Clears the next field at 43, then sets the child field at 47 to 30. The record at 30 leads
    // on to the PATH at 41, whose child is again 30, so descending would never end.
    std::memcpy(stream.buffer() + 41 + 2, "\0\0\0\0", 4);
    std::memcpy(stream.buffer() + 41 + 6, &parent, 4);
    EXPECT_THROW((void)reader.toString(), Q5Exception);
}
