/*
 * Builds a wide string from a printf-style format and its arguments. The main loop copies plain
 * text, has each field parsed, turns it into a Spec and passes that with the conversion letter to
 * the dispatcher, which picks a helper by letter. The helpers share one argument list by
 * reference, and each must take exactly the arguments its field stands for, in order, or the
 * fields after it read wrong values. Integers are built digit by digit and floats go through
 * snprintf; integers and text meet in the same padding step.
 */
#include "platform/string/Format.h"

#include "platform/formatfield/FormatField.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>

namespace platform {
namespace {

// The argument sizes the helpers tell apart, after modifiers with the same meaning have been
// merged.
enum class Length { None, Char, Short, Long, LongLong, Size, LongDouble, Wide };

// One field with its "*" values already resolved. A precision of -1 means none was given, which
// differs from an explicit 0.
struct Spec {
  bool left = false, plus = false, space = false, alt = false, zero = false;
  int width = 0;
  int precision = -1;
  Length length = Length::None;
};

// Converts count bytes from the ANSI code page, measuring first and then filling. The count is
// explicit, so text needs no terminator; a failed conversion gives an empty string.
std::wstring narrowToWide(const char* text, int count) {
  if (count <= 0) return {};
  int n = MultiByteToWideChar(CP_ACP, 0, text, count, nullptr, 0);
  std::wstring out(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_ACP, 0, text, count, out.data(), n);
  return out;
}

// What a length modifier means to this printf: "I64" is "ll", "I32" is "l",
// and "I", "z", "t" and "j" are pointer-sized.
Length lengthOf(formatfield::Modifier modifier) {
  using formatfield::Modifier;
  switch (modifier) {
    case Modifier::hh:
      return Length::Char;
    case Modifier::h:
      return Length::Short;
    case Modifier::l:
    case Modifier::I32:
      return Length::Long;
    case Modifier::ll:
    case Modifier::I64:
      return Length::LongLong;
    case Modifier::L:
      return Length::LongDouble;
    case Modifier::w:
      return Length::Wide;
    case Modifier::z:
    case Modifier::t:
    case Modifier::j:
    case Modifier::I:
      return Length::Size;
    case Modifier::None:
      break;
  }
  return Length::None;
}

// Width is a minimum: a longer body is never cut. Left-aligned output is filled with blanks on the
// right.
void pad(std::wstring& out, const std::wstring& body, const Spec& s, wchar_t fill = L' ') {
  int padCount = s.width - static_cast<int>(body.size());
  if (padCount <= 0) {
    out += body;
  } else if (s.left) {
    out += body;
    out.append(static_cast<size_t>(padCount), L' ');
  } else {
    out.append(static_cast<size_t>(padCount), fill);
    out += body;
  }
}

// Takes sign and magnitude apart, so one digit loop serves signed and unsigned values of up to 64
// bits.
void formatInteger(std::wstring& out, const Spec& s, wchar_t conv, bool negative, std::uint64_t magnitude) {
  const bool isSigned = conv == L'd' || conv == L'i';
  unsigned base = 10;
  const wchar_t* digitsSet = L"0123456789abcdef";
  if (conv == L'o') base = 8;
  if (conv == L'x') base = 16;
  if (conv == L'X') {
    base = 16;
    digitsSet = L"0123456789ABCDEF";
  }
  std::wstring digits;
  // Zero yields no digits here; the next step supplies "0" unless a precision was given, so zero
  // with precision 0 prints no digit.
  for (std::uint64_t v = magnitude; v != 0; v /= base) digits.insert(digits.begin(), digitsSet[v % base]);
  if (s.precision >= 0) {
    while (static_cast<int>(digits.size()) < s.precision) digits.insert(digits.begin(), L'0');
  } else if (digits.empty()) {
    digits = L"0";
  }
  std::wstring prefix;
  if (isSigned) {
    if (negative)
      prefix = L"-";
    else if (s.plus)
      prefix = L"+";
    else if (s.space)
      prefix = L" ";
  }
  // 255 with "%#x" becomes "0xff", and 8 with "%#o" becomes "010"; octal adds no second zero when
  // the precision already put one in front.
  if (s.alt && magnitude != 0) {
    if (base == 16) prefix += (conv == L'X') ? L"0X" : L"0x";
    if (base == 8 && (digits.empty() || digits[0] != L'0')) digits.insert(digits.begin(), L'0');
  }
  // Zeros go between the sign or "0x" and the digits, so they cannot be left to pad: -42 with
  // "%05d" has a fill of 5 - 3 = 2 and gives "-0042". A precision or "-" turns zero filling off.
  if (s.zero && !s.left && s.precision < 0) {
    int fill = s.width - static_cast<int>(prefix.size() + digits.size());
    if (fill > 0) digits.insert(0, static_cast<size_t>(fill), L'0');
  }
  pad(out, prefix + digits, s);
}

// Rebuilds the field as a narrow format and lets snprintf do the rounding and padding. Width and
// precision are passed as "*" arguments, so fmt stays at 12 characters or fewer, its terminator
// included.
void formatFloat(std::wstring& out, const Spec& s, wchar_t conv, long double value, bool isLong) {
  char fmt[32];
  char* p = fmt;
  *p++ = '%';
  if (s.left) *p++ = '-';
  if (s.plus) *p++ = '+';
  if (s.space) *p++ = ' ';
  if (s.alt) *p++ = '#';
  if (s.zero) *p++ = '0';
  *p++ = '*';
  *p++ = '.';
  *p++ = '*';
  if (isLong) *p++ = 'L';
  *p++ = static_cast<char>(conv);
  *p = '\0';
  int precision = s.precision < 0 ? 6 : s.precision;
  char buffer[512];
  // The argument's type must match the "L" in fmt, hence the two calls.
  int n = isLong ? std::snprintf(buffer, sizeof buffer, fmt, s.width, precision, value)
                 : std::snprintf(buffer, sizeof buffer, fmt, s.width, precision, static_cast<double>(value));
  if (n < 0) return;
  // snprintf returns the full length even when it had to cut the text. A width of 600 returns 600,
  // so the work is repeated below in a buffer of 601.
  if (n < static_cast<int>(sizeof buffer)) {
    out += narrowToWide(buffer, n);
    return;
  }
  std::string big(static_cast<size_t>(n) + 1, '\0');
  if (isLong)
    std::snprintf(big.data(), big.size(), fmt, s.width, precision, value);
  else
    std::snprintf(big.data(), big.size(), fmt, s.width, precision, static_cast<double>(value));
  out += narrowToWide(big.data(), n);
}

void formatText(std::wstring& out, const Spec& s, const std::wstring& text) {
  std::wstring body = text;
  if (s.precision >= 0 && static_cast<int>(body.size()) > s.precision) body.resize(static_cast<size_t>(s.precision));
  pad(out, body, s);
}

// The field's flags, width, precision and length; a width or precision
// written "*" is taken from the arguments (a negative width means "-" and
// that width, a negative precision none).
Spec specOf(const formatfield::Field& field, va_list& ap) {
  // Arguments are taken in the order width, precision, value, so this must run before the
  // conversion reads its own.
  Spec s;
  s.left = field.left;
  s.plus = field.plus;
  s.space = field.space;
  s.alt = field.alternate;
  s.zero = field.zero;
  if (field.widthFromArgument) {
    s.width = va_arg(ap, int);
    if (s.width < 0) {
      s.left = true;
      s.width = -s.width;
    }
  } else {
    s.width = field.width;
  }
  if (field.hasPrecision) {
    if (field.precisionFromArgument) {
      s.precision = va_arg(ap, int);
      // Any negative precision is folded to -1, the mark for none.
      if (s.precision < 0) s.precision = -1;
    } else {
      s.precision = field.precision;
    }
  }
  s.length = lengthOf(field.modifier);
  return s;
}

// %d and %i: the argument of the field's size, sign-extended.
void formatSignedArgument(std::wstring& out, const Spec& s, wchar_t conv, va_list& ap) {
  std::int64_t v;
  switch (s.length) {
    // Small types arrive promoted to int and are cut back: 200 with "%hhd" prints -56.
    case Length::Char:
      v = static_cast<signed char>(va_arg(ap, int));
      break;
    case Length::Short:
      v = static_cast<short>(va_arg(ap, int));
      break;
    case Length::LongLong:
      v = va_arg(ap, long long);
      break;
    case Length::Size:
      v = static_cast<std::int64_t>(va_arg(ap, std::intptr_t));
      break;
    // Covers Long as well as no modifier, since long is 32 bits on Windows, the same as int.
    default:
      v = va_arg(ap, int);
      break;
  }
  // Negating in unsigned arithmetic also works for the lowest 64-bit value, whose positive
  // counterpart does not fit the signed type.
  std::uint64_t magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  formatInteger(out, s, conv, v < 0, magnitude);
}

// %u, %o, %x and %X: the argument of the field's size, zero-extended.
void formatUnsignedArgument(std::wstring& out, const Spec& s, wchar_t conv, va_list& ap) {
  std::uint64_t v;
  switch (s.length) {
    // Cutting to the field's size drops the higher bits: 300 with "%hhu" prints 44, and -1 with
    // "%hx" prints ffff.
    case Length::Char:
      v = static_cast<unsigned char>(va_arg(ap, unsigned));
      break;
    case Length::Short:
      v = static_cast<unsigned short>(va_arg(ap, unsigned));
      break;
    case Length::LongLong:
      v = va_arg(ap, unsigned long long);
      break;
    case Length::Size:
      v = static_cast<std::uint64_t>(va_arg(ap, std::uintptr_t));
      break;
    default:
      v = va_arg(ap, unsigned);
      break;
  }
  formatInteger(out, s, conv, false, v);
}

// %p: upper-case hexadecimal, all the digits of a pointer; only the width
// and "-" of the field count.
void formatPointerArgument(std::wstring& out, const Spec& s, va_list& ap) {
  Spec ps;
  ps.width = s.width;
  ps.left = s.left;
  // Two digits per byte: 16 on a 64-bit build and 8 on a 32-bit one, so a null pointer prints as
  // all zeros.
  ps.precision = static_cast<int>(sizeof(void*) * 2);
  formatInteger(out, ps, L'X', false, reinterpret_cast<std::uintptr_t>(va_arg(ap, void*)));
}

// Whether a text conversion takes wide text: the lower-case letters unless
// "h" says narrow, the upper-case ones only when "l" or "w" says wide.
bool takesWideText(wchar_t conv, Length length) {
  // So "%s" is wide and "%hs" narrow, while "%S" is narrow and "%ls" wide.
  if (conv == L'c' || conv == L's') return length != Length::Short;
  return length == Length::Long || length == Length::Wide;
}

// %c and %C: one character, wide or narrow; a precision does not cut it.
void formatCharacterArgument(std::wstring& out, const Spec& s, wchar_t conv, va_list& ap) {
  int value = va_arg(ap, int);
  std::wstring text;
  if (takesWideText(conv, s.length)) {
    // A value of 0 still adds one character, so the result can hold a zero in its middle.
    text.assign(1, static_cast<wchar_t>(value));
  } else {
    char ch = static_cast<char>(value);
    text = narrowToWide(&ch, 1);
  }
  Spec cs = s;
  cs.precision = -1;
  formatText(out, cs, text);
}

// %Z: a counted string structure (the platform's ANSI_STRING or
// UNICODE_STRING), its length in bytes.
void formatCountedArgument(std::wstring& out, const Spec& s, bool wide, va_list& ap) {
  struct Counted {
    USHORT length;
    USHORT maximumLength;
    void* buffer;
  };
  const Counted* c = va_arg(ap, const Counted*);
  if (c == nullptr || c->buffer == nullptr) {
    formatText(out, s, L"(null)");
  } else if (wide) {
    // The buffer need not be terminated, so the length alone bounds the read; 10 bytes make 5 wide
    // characters.
    formatText(out, s, std::wstring(static_cast<const wchar_t*>(c->buffer), c->length / sizeof(wchar_t)));
  } else {
    formatText(out, s, narrowToWide(static_cast<const char*>(c->buffer), c->length));
  }
}

// %s, %S and %Z: a string, wide or narrow, read no further than the
// precision; a null one prints "(null)".
void formatStringArgument(std::wstring& out, const Spec& s, wchar_t conv, va_list& ap) {
  const bool wide = takesWideText(conv, s.length);
  if (conv == L'Z') {
    formatCountedArgument(out, s, wide, ap);
  } else if (wide) {
    const wchar_t* p = va_arg(ap, const wchar_t*);
    if (p == nullptr) {
      formatText(out, s, L"(null)");
    } else {
      // With a precision the text may lack a terminator, as no character past that count is looked
      // at.
      size_t n = s.precision >= 0 ? wcsnlen(p, static_cast<size_t>(s.precision)) : std::wcslen(p);
      formatText(out, s, std::wstring(p, n));
    }
  } else {
    const char* p = va_arg(ap, const char*);
    if (p == nullptr) {
      formatText(out, s, L"(null)");
    } else {
      size_t n = s.precision >= 0 ? strnlen(p, static_cast<size_t>(s.precision)) : std::strlen(p);
      formatText(out, s, narrowToWide(p, static_cast<int>(n)));
    }
  }
}

// One conversion, its field written from start to end in the format.
void formatConversion(std::wstring& out, const Spec& s, wchar_t conv, va_list& ap, const wchar_t* start,
                      const wchar_t* end) {
  switch (conv) {
    case L'd':
    case L'i':
      formatSignedArgument(out, s, conv, ap);
      break;
    case L'u':
    case L'o':
    case L'x':
    case L'X':
      formatUnsignedArgument(out, s, conv, ap);
      break;
    case L'p':
      formatPointerArgument(out, s, ap);
      break;
    case L'c':
    case L'C':
      formatCharacterArgument(out, s, conv, ap);
      break;
    case L's':
    case L'S':
    case L'Z':
      formatStringArgument(out, s, conv, ap);
      break;
    case L'e':
    case L'E':
    case L'f':
    case L'F':
    case L'g':
    case L'G':
    case L'a':
    case L'A':
      if (s.length == Length::LongDouble)
        formatFloat(out, s, conv, va_arg(ap, long double), true);
      else
        formatFloat(out, s, conv, va_arg(ap, double), false);
      break;
    // The pointer is still taken from the list, so that later fields read their own arguments.
    case L'n':
      // Writing through an argument pointer is refused: it only serves attacks.
      (void)va_arg(ap, void*);
      break;
    // No value is taken for an unknown letter, though any "*" in its field has already used its
    // argument.
    default:
      // Unknown conversion: keep the text as written.
      out.append(start, end);
      break;
  }
}

}  // namespace

std::wstring formatWideV(const wchar_t* format, va_list args) {
  std::wstring out;
  if (format == nullptr) return out;
  va_list ap;
  // Works on a copy, so the caller's list is not advanced; the caller still ends its own.
  va_copy(ap, args);
  for (const wchar_t* f = format; *f != L'\0';) {
    if (*f != L'%') {
      out += *f++;
      continue;
    }
    const wchar_t* start = f++;
    // Handled before the field is parsed, so "%%" takes no argument.
    if (*f == L'%') {
      out += L'%';
      ++f;
      continue;
    }
    const formatfield::Field field = formatfield::readField(start);
    const Spec s = specOf(field, ap);
    const wchar_t conv = field.letter;
    // Without a conversion letter there is nothing to convert: the rest of the format, from its
    // "%" on, is copied as written and the loop ends.
    if (conv == L'\0') {
      out.append(start);
      break;
    }
    // letterAt counts from the "%", so a letter at 2, as in "%5d", resumes the scan at start + 3.
    f = start + field.letterAt + 1;
    formatConversion(out, s, conv, ap, start, f);
  }
  va_end(ap);
  return out;
}

std::wstring formatWide(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  std::wstring out = formatWideV(format, args);
  va_end(args);
  return out;
}

}  // namespace platform
