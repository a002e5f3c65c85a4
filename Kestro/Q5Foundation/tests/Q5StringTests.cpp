/*
 * Checks the library's two string classes, Q5String and vq7::tstring, along with Q5ConstString and
 * the directory helpers. The tests cover index and range rules, searching, editing and formatting,
 * then the stream and archive forms, including texts too long for a 16-bit count. Range failures
 * are caught by expectRange(), so a test can examine the bounds they report. The two classes
 * differ in hash values and stored form, so one cannot be swapped for the other.
 */
#include "Kestro/Q5Foundation/Q5Archive.h"
#include "Kestro/Q5Foundation/Q5Exception.h"
#include "Kestro/Q5Foundation/Q5MemoryStream.h"
#include "Kestro/Q5Foundation/Q5String.h"
#include "Kestro/Q5Foundation/vq7_tstring.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Kestro;

namespace {

Q5MemoryStream growableStream()
{
    Q5MemoryStream stream;
    stream.init(64, true, 0, false, 0);
    return stream;
}

template <class Fn> Q5RangeException expectRange(Fn fn)
{
    // Returns the caught exception by value, so its range can be read after the handler has ended.
    // An exception of another type passes through to the test.
    try {
        fn();
    } catch (const Q5RangeException& e) {
        return e;
    }
    // ADD_FAILURE records the failure without leaving the function, so a value must still be
    // returned.
    ADD_FAILURE() << "no Q5RangeException";
    return Q5RangeException(Q5String(), 0, 0, 0);
}

}  // namespace

TEST(Q5String, HashesMatchKnownValues)
{
    // An empty Q5String hashes to a non-zero start value, an empty tstring to 0, and "abc" differs
    // too, so hashes of the two classes must not be compared.
    EXPECT_EQ(0x811C9DC5u, Q5String().hash());
    EXPECT_EQ(0xAE1E997Du, Q5String(L"abc").hash());
    EXPECT_EQ(0u, vq7::tstring().hash());
    EXPECT_EQ(0x3F3D3B18u, vq7::tstring(L"abc").hash());
}

TEST(Q5String, SubstringChecksItsRange)
{
    const Q5String text(L"abcd");
    // A count of -1 means up to the end.
    EXPECT_EQ(Q5String(L"cd"), text.substring(2, -1));
    EXPECT_EQ(Q5String(L"bcd"), text.substring(1, 3));
    const Q5RangeException pastEnd = expectRange([&] { text.substring(1, 4); });
    // The reported value is start plus count, 1 + 4 = 5, and the upper bound is the last index, 3.
    EXPECT_EQ(5, pastEnd.range().value);
    EXPECT_EQ(0, pastEnd.range().lower);
    EXPECT_EQ(3, pastEnd.range().upper);
    const Q5RangeException empty = expectRange([] { Q5String().substring(0); });
    EXPECT_EQ(Q5String(L"Q5String::substring()"), empty.message());
    // The upper bound is length - 1, so an empty text gives -1 and even start 0 is refused.
    EXPECT_EQ(-1, empty.range().upper);
}

TEST(Q5String, AtRejectsTheLengthAsIndex)
{
    const Q5String text(L"abcde");
    EXPECT_EQ(L'c', *text.at(2));
    const Q5RangeException e = expectRange([&] { text.at(5); });
    EXPECT_EQ(Q5String(L"Q5String::at()"), e.message());
    const Q5RangeException onEmpty = expectRange([] { Q5String().at(0); });
    EXPECT_EQ(-1, onEmpty.range().upper);
}

TEST(Q5String, ToUint32ThrowsBadCastOnTrailingLetter)
{
    EXPECT_EQ(4242u, Q5String(L"4242").toUint32());
    try {
        // The whole text must be a number; the leading 12 is not returned as a partial result.
        Q5String(L"12a").toUint32();
        FAIL() << "no exception";
    } catch (const Q5BadCastException& e) {
        EXPECT_EQ(Q5String(L"Q5String::toUint32()"), e.message());
        EXPECT_EQ(0, e.code());
        EXPECT_EQ(nullptr, e.detail());
    }
}

TEST(Q5String, SearchesFollowTheirBounds)
{
    // The dots are at 1 and 5, the backslash at 3, and the length is 7. For the backward searches
    // -1 means from the end, and a start of 100 is brought back to the text. An empty needle is
    // found at the start position, or at 7 when that lies beyond the end; an empty set of
    // characters finds nothing.
    const Q5String text(L"a.b\\c.d");
    struct Case {
        int32_t actual;
        int32_t expected;
    } cases[] = {
        {text.indexOfAny(L"./", 0), 1},
        {text.indexOfAny(L"./", 2), 5},
        {text.indexOfAny(L"", 0), -1},
        {text.indexOfAny(L".", 7), -1},
        {text.indexOfAny(L"xyz", 0), -1},
        {text.lastIndexOfAny(L"\\.", -1), 5},
        {text.lastIndexOfAny(L"\\.", 4), 3},
        {text.lastIndexOfAny(L"\\.", 100), 5},
        {Q5String().lastIndexOfAny(L".", -1), -1},
        {text.lastIndexOf(L".", -1), 5},
        {text.lastIndexOf(L".", 4), 1},
        {text.lastIndexOf(L"", 3), 3},
        {text.lastIndexOf(L"", 100), 7},
        {text.lastIndexOf(L"a.b\\c.d.", -1), -1},
        {text.lastIndexOf(L"q", -1), -1},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
        EXPECT_EQ(cases[i].expected, cases[i].actual) << "case " << i;
}

TEST(Q5String, ReplaceNeverSearchesInsertedText)
{
    Q5String text(L"aa");
    // The search goes on after the inserted "aa". Searching the insertion again would find a new
    // "a" each time and never end.
    text.replace(Q5String(L"a"), Q5String(L"aa"), true);
    EXPECT_EQ(Q5String(L"aaaa"), text);
    Q5String once(L"abab");
    // With false as the last argument the first match alone is replaced.
    once.replace(Q5String(L"ab"), Q5String(L"x"), false);
    EXPECT_EQ(Q5String(L"xab"), once);
}

TEST(Q5String, TrimRightKeepsLeadingSpace)
{
    Q5String text(L"  a b \t\r\n ");
    text.trimRight();
    EXPECT_EQ(Q5String(L"  a b"), text);
}

TEST(Q5String, PlusJoinsWithoutChangingOperands)
{
    const Q5String left(L"ab");
    const Q5String right(L"cd");
    EXPECT_EQ(Q5String(L"abcd"), left + right);
    EXPECT_EQ(Q5String(L"ab"), left);
    // The explicit length counts the embedded and the trailing null character; reading up to the
    // first null would give 1.
    EXPECT_EQ(4, Q5String(L"a\0b\0", 4).length());
}

TEST(Q5String, LongTextArchiveFormSplitsIntoThreeItems)
{
    const Q5String text(std::wstring(70000, L'x'));
    Q5MemoryStream stream = growableStream();
    Q5Archive archive;
    archive.attach(&stream, true);
    text.writeArchive(archive);
    uint16_t first = 0;
    // Item 1 is a 16-bit count and holds its largest value, 65535. The 70000 bytes are divided
    // over items 2 and 3 as 65535 + 4465.
    ASSERT_TRUE(archive.getUInt16(1, first));
    EXPECT_EQ(65535, first);
    EXPECT_EQ(65535u, archive.readDataSize(2));
    EXPECT_EQ(4465u, archive.readDataSize(3));
    Q5String back;
    back.readArchive(archive);
    EXPECT_EQ(text, back);
}

TEST(Q5String, EmptyArchiveFormIsOneZeroCount)
{
    Q5MemoryStream stream = growableStream();
    Q5Archive archive;
    archive.attach(&stream, true);
    Q5String().writeArchive(archive);
    EXPECT_EQ(42u, stream.size());  // header, root, one UINT16 record
    // The old content shows that reading an empty form clears the target.
    Q5String back(L"stale");
    back.readArchive(archive);
    EXPECT_TRUE(back.isEmpty());
}

TEST(Q5String, StreamFormRoundTripsAndRefusesOverlongText)
{
    // Letters outside ASCII make the byte count differ from the number of characters, so the
    // conversion is tested both ways.
    const Q5String text(L"Gr\u00fc\u00dfe \u4e16\u754c");
    Q5MemoryStream stream = growableStream();
    text.writeStream(stream);
    stream.setPosition(0);
    Q5String back;
    back.readStream(stream);
    EXPECT_EQ(text, back);

    // A 16-bit count cannot describe 70000 bytes: nothing cut is written.
    Q5MemoryStream other = growableStream();
    const Q5RangeException e = expectRange([&] { Q5String(std::wstring(70000, L'x')).writeStream(other); });
    EXPECT_EQ(Q5String(L"Q5String::writeStream()"), e.message());
    EXPECT_EQ(0u, other.size());
    Q5String(std::wstring(65535, L'x')).writeStream(other);
    // 65535 bytes are the longest text the 16-bit count can describe; two count bytes bring the
    // stream to 65537.
    EXPECT_EQ(65537u, other.size());
}

TEST(Q5ConstString, CloneIsAQ5String)
{
    // constinit demands initialization at compile time, so the test stops compiling if the
    // constructor can no longer run there.
    static constinit Q5ConstString constant(L"pipe");
    // clone() returns a new object that the caller must delete, so the unique_ptr takes it at
    // once.
    std::unique_ptr<Q5String> copy(constant.clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(Q5String(L"pipe"), *copy);
    // The constant reports 0 here and not the hash a Q5String of the same text would compute.
    EXPECT_EQ(0u, constant.hash());
    EXPECT_EQ(Q5String(L"pipe"), constant.toString());
}

TEST(Q5String, CreateDirectoryChainMakesEveryLevel)
{
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    // The process id keeps test runs at the same time out of each other's folders.
    const std::wstring base = std::wstring(temp) + L"q5chain" + std::to_wstring(GetCurrentProcessId());
    const std::wstring leaf = base + L"\\one\\two\\";
    ASSERT_TRUE(createDirectoryChain(Q5String(leaf)));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((base + L"\\one\\two").c_str()));
    // A chain that already exists counts as success.
    EXPECT_TRUE(createDirectoryChain(Q5String(leaf)));
    // RemoveDirectoryW removes empty folders only, so the deepest one must go first.
    RemoveDirectoryW((base + L"\\one\\two").c_str());
    RemoveDirectoryW((base + L"\\one").c_str());
    RemoveDirectoryW(base.c_str());
    EXPECT_FALSE(currentDirectory().isEmpty());
}

TEST(Vq7Tstring, FormatUsesPlatformConventions)
{
    vq7::tstring text;
    // In this class %s takes wide text and %S narrow text, the reverse of q5Format. Passing a text
    // of the wrong width would misread its memory.
    text.format(L"%s-%S-%d", L"wide", "narrow", 42);
    EXPECT_EQ(std::wstring(L"wide-narrow-42"), text.str());
    text.append_format(L"+%04x", 255);
    EXPECT_EQ(std::wstring(L"wide-narrow-42+00ff"), text.str());
    vq7::tstring big;
    // A field of 5000 characters arrives whole, so the result is not limited to a small fixed
    // buffer.
    big.format(L"%s", std::wstring(5000, L'y').c_str());
    EXPECT_EQ(5000u, big.length());
}

TEST(Vq7Tstring, SplitTrimLeftFind)
{
    std::list<vq7::tstring> tokens;
    // The literal is in two pieces because "\x1fb" would be read as one hexadecimal escape. The
    // empty token between the two separators is dropped, which leaves "a" and "b".
    EXPECT_EQ(2u,
        vq7::tstring(L"a\x1f\x1f"
                     L"b")
            .split(L"\x1f", tokens));
    ASSERT_EQ(2u, tokens.size());
    EXPECT_EQ(std::wstring(L"a"), tokens.front().str());
    EXPECT_EQ(std::wstring(L"b"), tokens.back().str());
    EXPECT_EQ(0u, vq7::tstring(L";;").split(L";", tokens));

    vq7::tstring blank(L" \t\r\n ");
    EXPECT_TRUE(blank.trim().empty());
    vq7::tstring padded(L"  x y  ");
    EXPECT_EQ(std::wstring(L"x y"), padded.trim().str());

    const vq7::tstring text(L"hello");
    EXPECT_EQ(std::wstring(L"he"), text.left(2).str());
    // A negative count, or one beyond the length, returns the whole text.
    EXPECT_EQ(std::wstring(L"hello"), text.left(-1).str());
    EXPECT_EQ(std::wstring(L"hello"), text.left(9).str());
    EXPECT_EQ(2, text.find(L'l'));
    EXPECT_EQ(3, text.find(L'l', 3));
    // Starting at the length, 5, finds nothing and is not an error.
    EXPECT_EQ(-1, text.find(L'l', 5));
    EXPECT_EQ(std::wstring(L"olleh"), vq7::tstring(L"hello").reverse().str());
    EXPECT_TRUE(text.equals(L"hello", 5));
    // equals() compares the full length: "hell" is a prefix of "hello" and still not equal.
    EXPECT_FALSE(text.equals(L"hell", 4));
}

TEST(Vq7Tstring, StreamAndArchiveFormsRoundTrip)
{
    const vq7::tstring text(L"\u00e9t\u00e9 " + std::wstring(3000, L'z'));
    Q5MemoryStream stream = growableStream();
    text.writeStream(stream);
    stream.setPosition(0);
    uint32_t count = 0;
    stream.readU32(&count);
    // The count is in UTF-8 bytes: each accented letter takes 2, so 2 + 1 + 2 + 1 + 3000 = 3006.
    EXPECT_EQ(3006u, count);
    // Reading the count moved the position by four bytes, and readStream() needs it at the front
    // again.
    stream.setPosition(0);
    vq7::tstring back;
    back.readStream(stream);
    EXPECT_EQ(text, back);

    Q5MemoryStream archiveStream = growableStream();
    Q5Archive archive;
    archive.attach(&archiveStream, true);
    vq7::tstring().writeArchive(archive);
    // The empty tstring leaves the archive at 30 bytes, against 42 for the empty Q5String.
    EXPECT_EQ(30u, archiveStream.size());
    text.writeArchive(archive);
    vq7::tstring fromArchive;
    fromArchive.readArchive(archive);
    EXPECT_EQ(text, fromArchive);
}

TEST(Vq7Tstring, StreamFormRefusesCountBeyondTheData)
{
    Q5MemoryStream stream = growableStream();
    // The count claims far more than the four bytes that follow. It is checked before the text is
    // touched, so the old content survives the exception.
    stream.writeU32(0x7FFFFFF0u);
    stream.writeU32(0);
    stream.setPosition(0);
    vq7::tstring text(L"kept");
    EXPECT_THROW(text.readStream(stream), Q5RangeException);
    EXPECT_EQ(std::wstring(L"kept"), text.str());
}
