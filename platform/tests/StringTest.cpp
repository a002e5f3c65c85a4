// CString and the platform's wide printf.
#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

// The tests compare CString results with literal expectations. The format tests cover the
// platform's wide printf rules, where %s takes wide text and %S narrow text. The others cover
// searching, slicing, case, conversions and direct buffer access, where ReleaseBuffer must follow
// writing so that the string learns its new length.
TEST(StringFormatTest, FollowsThePlatformWideConventions) {
  const wchar_t* wide = L"w\u00e9de";
  const char* narrow = "narrow";
  struct Case {
    CString actual;
    const wchar_t* expected;
  };
  // Arguments go on to a variable argument list, so each must already have the type its format
  // code expects.
  auto fmt = [](const wchar_t* format, auto... args) {
    CString s;
    s.Format(format, args...);
    return s;
  };
  // The size prefixes cut values down: 70000 as a short is 70000 - 65536 = 4464, and 300 as an
  // unsigned char is 300 - 256 = 44. A star takes width or precision from the arguments, and a
  // null string prints as (null).
  const Case cases[] = {
      {fmt(L"%s|%ls|%ws", wide, wide, wide), L"w\u00e9de|w\u00e9de|w\u00e9de"},
      {fmt(L"%S|%hs", narrow, narrow), L"narrow|narrow"},
      {fmt(L"%c%C%hc", L'x', 'y', 'z'), L"xyz"},
      {fmt(L"[%5s][%-5s][%.2s]", L"ab", L"ab", L"abcdef"), L"[   ab][ab   ][ab]"},
      {fmt(L"%s", static_cast<const wchar_t*>(nullptr)), L"(null)"},
      {fmt(L"%d %i %u %+d % d", -42, 7, 4000000000u, 5, 3), L"-42 7 4000000000 +5  3"},
      {fmt(L"%05d|%-4d|%.3d", 42, 7, 5), L"00042|7   |005"},
      {fmt(L"%x %X %#x %o %#o", 255u, 255u, 255u, 8u, 8u), L"ff FF 0xff 10 010"},
      {fmt(L"%I64d %lld %I64u", -5000000000LL, 6000000000LL, 18446744073709551615ULL),
       L"-5000000000 6000000000 18446744073709551615"},
      {fmt(L"%hd %hhu %ld", 70000, 300, -1L), L"4464 44 -1"},
      {fmt(L"%zu %Iu", static_cast<size_t>(123), static_cast<size_t>(456)), L"123 456"},
      {fmt(L"%*d|%-*d|%.*s", 4, 1, 3, 2, 2, L"xyz"), L"   1|2  |xy"},
      {fmt(L"%.2f %e %g", 3.14159, 1500.0, 0.5), L"3.14 1.500000e+03 0.5"},
      {fmt(L"100%% %d", 1), L"100% 1"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);

  CString pointer;
  // Pointers print as 16 digits with leading zeros and no 0x prefix, which fits a 64-bit build.
  pointer.Format(L"%p", reinterpret_cast<void*>(0x1234));
  EXPECT_EQ(pointer, L"0000000000001234");
}

TEST(StringFormatTest, AppendFormatAndCaptionWithPercentInArgument) {
  CString s(L"a");
  // The percent sign in the argument is plain text, because only the format is scanned.
  s.AppendFormat(L"%s-%d", L"50%", 2);
  EXPECT_EQ(s, L"a50%-2");
}

TEST(StringTest, TrimFindReplaceAndSlicing) {
  CString s(L"  \t Hello World \r\n");
  s.Trim();
  EXPECT_EQ(s, L"Hello World");
  EXPECT_EQ(s.Find(L'o'), 4);
  // The search starts at index 5, but the result still counts from the start of the string.
  EXPECT_EQ(s.Find(L'o', 5), 7);
  EXPECT_EQ(s.Find(L"World"), 6);
  EXPECT_EQ(s.Find(L"world"), -1);
  EXPECT_EQ(s.Find(L'o', 100), -1);
  EXPECT_EQ(s.ReverseFind(L'o'), 7);
  EXPECT_EQ(s.Left(5), L"Hello");
  EXPECT_EQ(s.Right(5), L"World");
  EXPECT_EQ(s.Mid(6), L"World");
  EXPECT_EQ(s.Mid(6, 2), L"Wo");
  EXPECT_EQ(s.Left(100), L"Hello World");
  // A negative start is treated as 0 and the count stays 2, so the result is He.
  EXPECT_EQ(s.Mid(-3, 2), L"He");
  EXPECT_EQ(s.Right(-1), L"");

  CString r(L"C:\\Program Files (x86)\\App (x86)");
  EXPECT_EQ(r.Replace(L"(x86)", L""), 2);
  EXPECT_EQ(r, L"C:\\Program Files \\App ");
  // An empty search text matches nothing, so the string stays as it is.
  EXPECT_EQ(r.Replace(L"", L"x"), 0);
  EXPECT_EQ(r.Replace(L'\\', L'/'), 2);

  CString t(L"xxabcxx");
  t.Trim(L'x');
  EXPECT_EQ(t, L"abc");
  CString u(L"..--a-.");
  // The argument is a set of characters, not a prefix. Trimming stops at the a, and the right end
  // is untouched.
  u.TrimLeft(L".-");
  EXPECT_EQ(u, L"a-.");
}

TEST(StringTest, CaseHandling) {
  CString s(L"Stra\u00dfe \u00e9t\u00e9 \u0434\u043e\u043c");
  CString upper = s;
  upper.MakeUpper();
  // Upper-casing keeps the length, so the second word still starts at index 7.
  EXPECT_EQ(upper.Left(5), L"STRA\u00df");  // sharp s has no single upper-case letter
  EXPECT_EQ(upper.Mid(7), L"\u00c9T\u00c9 \u0414\u041e\u041c");
  EXPECT_EQ(s.CompareNoCase(upper), 0);
  EXPECT_LT(CString(L"apple").CompareNoCase(L"BANANA"), 0);
  EXPECT_GT(CString(L"b").CompareNoCase(L"A"), 0);
  EXPECT_NE(CString(L"a").Compare(L"A"), 0);
}

TEST(StringTest, GetBufferAndReleaseBuffer) {
  CString s;
  LPWSTR buffer = s.GetBuffer(MAX_PATH);
  DWORD n = ::GetWindowsDirectoryW(buffer, MAX_PATH);
  // Without an argument the length is measured up to the first null, which the API call has
  // written.
  s.ReleaseBuffer();
  EXPECT_EQ(s.GetLength(), static_cast<int>(n));
  EXPECT_EQ(s.Find(L'\0'), -1);

  CString t(L"abcdef");
  // A null at index 2 cuts the string to two characters once the buffer is released.
  t.GetBuffer()[2] = L'\0';
  t.ReleaseBuffer();
  EXPECT_EQ(t, L"ab");
  t.GetBufferSetLength(4)[3] = L'z';
  // The explicit length keeps all four characters, even if a null stands before the z.
  t.ReleaseBuffer(4);
  EXPECT_EQ(t.GetLength(), 4);
  EXPECT_EQ(t.GetAt(3), L'z');
}

TEST(StringTest, ConversionsAndOperators) {
  CString fromNarrow("plain");
  EXPECT_EQ(fromNarrow, L"plain");
  CString joined = CString(L"a") + L"b" + CString(L"c") + L'd';
  EXPECT_EQ(joined, L"abcd");
  EXPECT_TRUE(CString().IsEmpty());
  EXPECT_EQ(CString(static_cast<LPCWSTR>(nullptr)), L"");
  EXPECT_FALSE(CString().LoadString(65000)) << "a missing string resource loads nothing";
  int start = 0;
  CString list(L"a;b;;c");
  // Each call moves start past the token it returns. Neighbouring separators count as one, so the
  // empty field between b and c is skipped, and start becomes -1 when no tokens are left.
  EXPECT_EQ(list.Tokenize(L";", start), L"a");
  EXPECT_EQ(list.Tokenize(L";", start), L"b");
  EXPECT_EQ(list.Tokenize(L";", start), L"c");
  list.Tokenize(L";", start);
  EXPECT_EQ(start, -1);
}

}  // namespace
