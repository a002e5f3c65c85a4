#include "platform/formatfield/FormatField.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

using formatfield::Field;
using formatfield::Modifier;
using formatfield::readField;

namespace {

// The framework formatter's conversion letters: its fields run to the first of them.
const wchar_t* const kFrameworkLetters = L"@diouxXDOUeEfFgGaACcSspn";

// A field in short: flags as written ("-+ #0" order), width ('*' or digits,
// empty for none), precision (".*", ".digits", empty for none), modifier,
// letter, where the letter stands, and whether the field is regular.
struct Expected {
  const wchar_t* flags;
  const wchar_t* width;
  const wchar_t* precision;
  Modifier modifier;
  size_t modifierLength;
  wchar_t letter;
  size_t letterAt;
  bool regular;
};

std::wstring flagsOf(const Field& f) {
  std::wstring text;
  if (f.left) text += L'-';
  if (f.plus) text += L'+';
  if (f.space) text += L' ';
  if (f.alternate) text += L'#';
  if (f.zero) text += L'0';
  return text;
}

std::wstring widthOf(const Field& f) {
  if (f.widthFromArgument) return L"*";
  return f.width ? std::to_wstring(f.width) : L"";
}

std::wstring precisionOf(const Field& f) {
  if (!f.hasPrecision) return L"";
  return f.precisionFromArgument ? L".*" : L"." + std::to_wstring(f.precision);
}

void expectField(const Field& actual, const Expected& expected) {
  EXPECT_EQ(flagsOf(actual), expected.flags);
  EXPECT_EQ(widthOf(actual), expected.width);
  EXPECT_EQ(precisionOf(actual), expected.precision);
  EXPECT_EQ(actual.modifier, expected.modifier);
  EXPECT_EQ(actual.modifierLength, expected.modifierLength);
  EXPECT_EQ(actual.letter, expected.letter);
  EXPECT_EQ(actual.letterAt, expected.letterAt);
  EXPECT_EQ(actual.regular, expected.regular);
}

}  // namespace

TEST(FormatField, ReadsEachPartUpToTheLetter) {
  const struct {
    const wchar_t* format;
    Expected expected;
  } cases[] = {
      {L"%d", {L"", L"", L"", Modifier::None, 0, L'd', 1, true}},
      {L"%-+ #012.5lld tail", {L"-+ #0", L"12", L".5", Modifier::ll, 2, L'd', 12, true}},
      {L"%0-5s", {L"-0", L"5", L"", Modifier::None, 0, L's', 4, true}},
      {L"%*.*ls", {L"", L"*", L".*", Modifier::l, 1, L's', 5, true}},
      {L"%.d", {L"", L"", L".0", Modifier::None, 0, L'd', 2, true}},
      {L"%hhu", {L"", L"", L"", Modifier::hh, 2, L'u', 3, true}},
      {L"%I64x", {L"", L"", L"", Modifier::I64, 3, L'x', 4, true}},
      {L"%I32d", {L"", L"", L"", Modifier::I32, 3, L'd', 4, true}},
      // "I" alone is pointer-sized; "I6" is not "I64", so the 6 is the letter.
      {L"%Iu", {L"", L"", L"", Modifier::I, 1, L'u', 2, true}},
      {L"%I6d", {L"", L"", L"", Modifier::I, 1, L'6', 2, true}},
      {L"%Lf", {L"", L"", L"", Modifier::L, 1, L'f', 2, true}},
      // Malformed: the format ends inside the field, or no letter follows at all.
      {L"%-5.2", {L"-", L"5", L".2", Modifier::None, 0, L'\0', 5, true}},
      {L"%", {L"", L"", L"", Modifier::None, 0, L'\0', 1, true}},
      // A width past what an int holds stops at the largest int instead of wrapping.
      {L"%99999999999d", {L"", L"2147483647", L"", Modifier::None, 0, L'd', 12, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "format " << std::string(c.format, c.format + wcslen(c.format)));
    expectField(readField(c.format), c.expected);
  }
  // Each single-letter modifier is told apart.
  const struct {
    const wchar_t* format;
    Modifier modifier;
  } singles[] = {{L"%hd", Modifier::h}, {L"%ld", Modifier::l}, {L"%wc", Modifier::w},
                 {L"%zu", Modifier::z}, {L"%td", Modifier::t}, {L"%jd", Modifier::j}};
  for (const auto& s : singles) EXPECT_EQ(readField(s.format).modifier, s.modifier) << static_cast<int>(s.modifier);
}

TEST(FormatField, ToTheFirstOfASetOfLettersTakesWhateverStandsBetween) {
  const struct {
    const wchar_t* format;
    Expected expected;
  } cases[] = {
      // A regular field reads as without a letter set.
      {L"%-10S", {L"-", L"10", L"", Modifier::None, 0, L'S', 4, true}},
      {L"%5@", {L"", L"5", L"", Modifier::None, 0, L'@', 2, true}},
      // "50% done": the field is "% d", a space flag and the letter d.
      {L"% done", {L" ", L"", L"", Modifier::None, 0, L'd', 2, true}},
      // Other characters before the letter: the modifier is the one written
      // right before the letter, whatever came first.
      {L"%q lld", {L"", L"", L"", Modifier::ll, 2, L'd', 5, false}},
      {L"%lI64d", {L"", L"", L"", Modifier::I64, 3, L'd', 5, false}},
      {L"%hlld", {L"", L"", L"", Modifier::ll, 2, L'd', 4, false}},
      {L"%ll d", {L"", L"", L"", Modifier::None, 0, L'd', 4, false}},
      {L"%I6d", {L"", L"", L"", Modifier::None, 0, L'd', 3, false}},
      {L"%4kzu", {L"", L"4", L"", Modifier::z, 1, L'u', 4, false}},
      // No letter of the set before the end.
      {L"%-5.2", {L"-", L"5", L".2", Modifier::None, 0, L'\0', 5, true}},
      {L"%ll", {L"", L"", L"", Modifier::ll, 2, L'\0', 3, true}},
      {L"%yq", {L"", L"", L"", Modifier::None, 0, L'\0', 3, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "format " << std::string(c.format, c.format + wcslen(c.format)));
    expectField(readField(c.format, kFrameworkLetters), c.expected);
  }
}
