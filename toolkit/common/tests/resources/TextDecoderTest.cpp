// Bytes of unknown encoding to UTF-16: byte-order marks, UTF-8, ANSI, the
// system's UTF-16 guess, and the edges of the room given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/common/resources/KTPTextDecoder.h"

TEST(TextDecoder, DecodesByMarkOrGuessWithinTheRoomGiven) {
  const struct {
    const char* name;
    std::vector<BYTE> bytes;
    // Room in UTF-16 units, including the terminating NUL. On success the call replaces it with
    // the length without the NUL: "AB" needs 3 and reports 2.
    UINT capacity;
    BOOL result;
    // Compared just for rows that succeed. The bytes C3 A9 become the single unit 00E9, so a room
    // of 2 is enough for them.
    std::wstring text;
  } cases[] = {
      {"UTF-16 mark", {0xFF, 0xFE, 'A', 0}, 10, TRUE, L"A"},
      {"UTF-16 mark, odd byte dropped", {0xFF, 0xFE, 'A', 0, 'B'}, 10, TRUE, L"A"},
      {"UTF-16 mark, exact room", {0xFF, 0xFE, 'A', 0, 'B', 0}, 3, TRUE, L"AB"},
      {"UTF-16 mark, no room for the NUL", {0xFF, 0xFE, 'A', 0, 'B', 0}, 2, FALSE, L""},
      {"UTF-8 mark", {0xEF, 0xBB, 0xBF, 0xC3, 0xA9}, 10, TRUE, L"\u00E9"},
      {"UTF-8 mark, exact room", {0xEF, 0xBB, 0xBF, 0xC3, 0xA9}, 2, TRUE, L"\u00E9"},
      {"UTF-8 mark, no room for the NUL", {0xEF, 0xBB, 0xBF, 0xC3, 0xA9}, 1, FALSE, L""},
      {"UTF-8 mark alone", {0xEF, 0xBB, 0xBF, 0}, 4, TRUE, L""},
      {"ANSI", {'H', 'e', 'l', 'l', 'o'}, 10, TRUE, L"Hello"},
      {"ANSI, exact room", {'H', 'e', 'l', 'l', 'o'}, 6, TRUE, L"Hello"},
      {"ANSI, no room for the NUL", {'H', 'e', 'l', 'l', 'o'}, 5, FALSE, L""},
      {"ANSI stops at a NUL byte", {'a', 'b', 0, 'c', 'd', 'e', 'f'}, 10, TRUE, L"ab"},
      {"short ANSI", {'a', 'b', 'c'}, 4, TRUE, L"abc"},
      {"UTF-16 without a mark", {'H', 0, 'e', 0, 'l', 0, 'l', 0, 'o', 0}, 10, TRUE, L"Hello"},
      {"empty", {}, 1, TRUE, L""},
      {"empty without room", {}, 0, FALSE, L""},
      {"no room at all", {'a', 'b', 'c', 'd'}, 0, FALSE, L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Guard units after the room given show any write past it.
    std::vector<wchar_t> out(c.capacity + 4, L'\xFFFF');
    UINT capacity = c.capacity;
    static const BYTE kNone = 0;
    // An empty vector may return a null data pointer, which the decoder refuses. Pointing at a
    // real byte with size 0 tests empty input instead of a missing argument.
    const BYTE* bytes = c.bytes.empty() ? &kNone : c.bytes.data();
    EXPECT_EQ(KTPDecodeText(bytes, static_cast<UINT>(c.bytes.size()), out.data(), &capacity), c.result);
    for (size_t i = c.capacity; i < out.size(); ++i) ASSERT_EQ(out[i], L'\xFFFF') << "written past the room at " << i;
    // After a failure neither the reported length nor the text is checked, just that the guard
    // units are intact.
    if (c.result) {
      EXPECT_EQ(capacity, c.text.size());
      EXPECT_EQ(std::wstring(out.data()), c.text);
    }
  }
}

TEST(TextDecoder, RefusesMissingArgumentsAndMeasuresWithinTheMaximum) {
  const BYTE bytes[] = {'a'};
  wchar_t out[4];
  UINT capacity = 4;
  EXPECT_FALSE(KTPDecodeText(nullptr, 1, out, &capacity));
  EXPECT_FALSE(KTPDecodeText(bytes, 1, nullptr, &capacity));
  EXPECT_FALSE(KTPDecodeText(bytes, 1, out, nullptr));

  EXPECT_EQ(KTPStrLenA("abc", 10), 3u);
  // Measuring stops at the NUL or at the maximum, whichever comes first, so six characters with a
  // maximum of 4 count as 4. Null counts as 0.
  EXPECT_EQ(KTPStrLenA("abcdef", 4), 4u);
  EXPECT_EQ(KTPStrLenA(nullptr, 4), 0u);

  capacity = 3;
  // Three characters and their NUL need four units, so a room of 3 fails.
  EXPECT_FALSE(KTPCopyUnicodeText(out, &capacity, L"abc", 3));
  // The capacity is both input and output, so it is set anew before each call.
  capacity = 4;
  EXPECT_TRUE(KTPCopyUnicodeText(out, &capacity, L"abc", 3));
  EXPECT_EQ(capacity, 3u);
  EXPECT_STREQ(out, L"abc");
}
