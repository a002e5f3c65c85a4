/*
 * Checks what an exception tells about itself and what survives when it is stored or copied. Texts
 * are compared for the base class and its range, cast and allocation variants. Exceptions then
 * pass through a memory stream or an archive into a plain Q5Exception, which receives message and
 * code. Last, copies must stay usable after their originals are destroyed.
 */
#include "Kestro/Q5Foundation/Q5Archive.h"
#include "Kestro/Q5Foundation/Q5Exception.h"
#include "Kestro/Q5Foundation/Q5MemoryStream.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Kestro;

TEST(Q5Exception, ToStringTexts)
{
    try {
        Q5String(L"abcde").at(7);
        FAIL() << "no exception";
    } catch (const Q5RangeException& e) {
        // "abcde" has the valid indexes 0 to 4, so asking for 7 prints as 7 in [0, 4].
        EXPECT_EQ(Q5String(L"\"Q5String::at()\", 7 in [0, 4]"), e.toString());
    }
    EXPECT_EQ(Q5String(L"\"plain\", 3, 0x0"), Q5Exception(Q5String(L"plain"), 3).toString());
    EXPECT_EQ(Q5String(L"\"cast\", 0, 0x0"), Q5BadCastException(Q5String(L"cast")).toString());
    EXPECT_EQ(Q5String(L"\"alloc\", allocSize=96"), Q5BadAllocException(Q5String(L"alloc"), 96).toString());
}

TEST(Q5Exception, StreamFormKeepsMessageAndCodeOnly)
{
    Q5MemoryStream stream;
    stream.init(32, true, 0, false, 0);
    Q5RangeException(Q5String(L"MemoryStream"), 0, 9, 12).writeStream(stream);
    // Writing left the position at the end, so it goes back to 0 before reading. The target starts
    // with "other" and 99, so both fields must be overwritten to pass.
    stream.setPosition(0);
    Q5Exception back(Q5String(L"other"), 99);
    back.readStream(stream);
    EXPECT_EQ(Q5String(L"MemoryStream"), back.message());
    EXPECT_EQ(0, back.code());
    EXPECT_EQ(nullptr, back.detail());
}

TEST(Q5Exception, ArchiveFormRoundTrips)
{
    Q5MemoryStream stream;
    stream.init(32, true, 0, false, 0);
    Q5Archive archive;
    archive.attach(&stream, true);
    archive.writeObject(1, Q5Exception(Q5String(L"Q5Archive::pathInto"), 4));
    Q5Exception back(Q5String(), 0);
    ASSERT_TRUE(archive.readObject(1, back));
    EXPECT_EQ(Q5String(L"Q5Archive::pathInto"), back.message());
    EXPECT_EQ(4, back.code());
}

TEST(Q5Exception, CopiedRangeOutlivesTheOriginal)
{
    auto original = std::make_unique<Q5RangeException>(Q5String(L"range"), 1, 5, 9);
    const Q5RangeException copy(*original);
    original.reset();
    // The detail pointer of the copy must lead to its own range. A pointer copied as it was would
    // dangle once original is reset.
    EXPECT_EQ(&copy.range(), copy.detail());
    EXPECT_EQ(Q5String(L"\"range\", 9 in [1, 5]"), copy.toString());
    auto alloc = std::make_unique<Q5BadAllocException>(Q5String(L"a"), 7);
    const Q5BadAllocException allocCopy(*alloc);
    alloc.reset();
    EXPECT_EQ(Q5String(L"\"a\", allocSize=7"), allocCopy.toString());
}
