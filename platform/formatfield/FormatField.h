#pragma once
// Reading one printf-style conversion field of a wide format, from its '%' to
// its conversion letter: flags, width or '*', precision or ".*", the length
// modifier, the letter. Both formatters of the tree (the framework's and the
// platform's wide printf) read their fields here, so that they agree on where
// a field ends and what its parts are. What a modifier or a letter means stays
// with each formatter: they differ on purpose (%s and %S, for one).
//
// A caller handles "%%" itself. Nothing is allocated and nothing is kept, so
// any thread may read fields at any time.

#include <climits>
#include <cstddef>
#include <cwchar>

namespace formatfield {

// The length modifier as written; hh before h, ll before l, I64 and I32
// before I.
enum class Modifier : unsigned char { None, hh, h, l, ll, L, w, z, t, j, I, I32, I64 };

struct Field {
  bool left = false;                   // '-'
  bool plus = false;                   // '+'
  bool space = false;                  // ' '
  bool alternate = false;              // '#'
  bool zero = false;                   // '0'
  bool widthFromArgument = false;      // '*': the width is the next int argument
  int width = 0;                       // digits; a number too large reads as INT_MAX
  bool hasPrecision = false;           // a '.' was written (".": precision 0)
  bool precisionFromArgument = false;  // ".*": the precision is the next int argument
  int precision = 0;
  Modifier modifier = Modifier::None;
  std::size_t modifierLength = 0;  // units of the modifier, written right before the letter
  wchar_t letter = 0;              // 0: the format ended first
  std::size_t letterAt = 0;        // offset of the letter (or of the format's end) from the '%'
  // False when other characters stood before the letter (see the second
  // readField); flags, width and precision then describe only the run read
  // before them, and the modifier is the one written right before the letter.
  bool regular = true;
};

namespace detail {

struct Spelling {
  const wchar_t* text;
  std::size_t length;
  Modifier modifier;
};

// Longest first, so that reading forwards or backwards takes "ll" over "l".
inline constexpr Spelling kSpellings[] = {
    {L"I64", 3, Modifier::I64}, {L"I32", 3, Modifier::I32}, {L"hh", 2, Modifier::hh}, {L"ll", 2, Modifier::ll},
    {L"h", 1, Modifier::h},     {L"l", 1, Modifier::l},     {L"L", 1, Modifier::L},   {L"w", 1, Modifier::w},
    {L"z", 1, Modifier::z},     {L"t", 1, Modifier::t},     {L"j", 1, Modifier::j},   {L"I", 1, Modifier::I},
};

inline bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

inline const wchar_t* readNumber(const wchar_t* p, int& value) {
  value = 0;
  for (; isDigit(*p); ++p) {
    const int digit = *p - L'0';
    value = value > (INT_MAX - digit) / 10 ? INT_MAX : value * 10 + digit;
  }
  return p;
}

inline bool isOneOf(wchar_t c, const wchar_t* letters) { return c != 0 && std::wcschr(letters, c) != nullptr; }

}  // namespace detail

// The field that starts at percent (which points at a '%'): flags, width,
// precision and modifier as far as they go; the letter is the character that
// follows them, whatever it is (0 at the end of the format).
inline Field readField(const wchar_t* percent) {
  Field field;
  const wchar_t* p = percent + 1;
  for (;; ++p) {
    if (*p == L'-')
      field.left = true;
    else if (*p == L'+')
      field.plus = true;
    else if (*p == L' ')
      field.space = true;
    else if (*p == L'#')
      field.alternate = true;
    else if (*p == L'0')
      field.zero = true;
    else
      break;
  }
  if (*p == L'*') {
    field.widthFromArgument = true;
    ++p;
  } else {
    p = detail::readNumber(p, field.width);
  }
  if (*p == L'.') {
    ++p;
    field.hasPrecision = true;
    if (*p == L'*') {
      field.precisionFromArgument = true;
      ++p;
    } else {
      p = detail::readNumber(p, field.precision);
    }
  }
  for (const detail::Spelling& spelling : detail::kSpellings) {
    if (std::wcsncmp(p, spelling.text, spelling.length) == 0) {
      field.modifier = spelling.modifier;
      field.modifierLength = spelling.length;
      p += spelling.length;
      break;
    }
  }
  field.letter = *p;
  field.letterAt = static_cast<std::size_t>(p - percent);
  return field;
}

// The same for a formatter whose field runs from the '%' to the first
// character of `letters`, whatever stands between: read as above, then, when
// the character after the modifier is not one of `letters`, the field goes on
// to the first that is (letter 0 when none follows), is marked irregular and
// takes the modifier written right before that letter. `letters` holds
// conversion letters only: no flag, digit, '*', '.' or modifier character.
inline Field readField(const wchar_t* percent, const wchar_t* letters) {
  Field field = readField(percent);
  const wchar_t* letter = percent + field.letterAt;
  if (*letter == 0 || detail::isOneOf(*letter, letters)) return field;
  while (*letter != 0 && !detail::isOneOf(*letter, letters)) ++letter;
  field.regular = false;
  field.letter = *letter;
  field.letterAt = static_cast<std::size_t>(letter - percent);
  field.modifier = Modifier::None;
  field.modifierLength = 0;
  const std::size_t run = field.letterAt - 1;  // the units between the '%' and the letter
  for (const detail::Spelling& spelling : detail::kSpellings) {
    if (spelling.length <= run && std::wcsncmp(letter - spelling.length, spelling.text, spelling.length) == 0) {
      field.modifier = spelling.modifier;
      field.modifierLength = spelling.length;
      break;
    }
  }
  return field;
}

}  // namespace formatfield
