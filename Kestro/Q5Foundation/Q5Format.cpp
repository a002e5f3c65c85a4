#include "Kestro/Q5Foundation/Q5Format.h"

#include "Kestro/Q5Foundation/Q5Conversion.h"
#include "Kestro/Q5Foundation/Q5String.h"
#include "platform/formatfield/FormatField.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iostream>
#include <vector>
#include <wchar.h>

namespace Kestro {
namespace {

constexpr size_t kFieldBuffer = 256;

const std::wstring& conversionLetters()
{
    static const std::wstring letters = L"@diouxXDOUeEfFgGaACcSspn";
    return letters;
}

[[noreturn]] void unknownType(const wchar_t* percent)
{
    std::wcerr << L"Kestro::_q5_wstring_vformat" << L"(): Unknown type " << L'"' << L'%';
    if (percent[1] != L'\0') std::wcerr << percent[1];
    std::wcerr << L'"' << std::endl;
    std::abort();
}

// The platform print writes at most the buffer's size without a terminator
// when the field is longer; the field is then one unit shorter than the buffer.
template <class... Args>
void printField(std::wstring& result, wchar_t* buffer, size_t bufferSize, const std::wstring& spec, Args... args)
{
    const int written = _snwprintf(buffer, bufferSize, spec.c_str(), args...);
    size_t length;
    if (written >= 0 && static_cast<size_t>(written) < bufferSize)
        length = static_cast<size_t>(written);
    else if (written < 0)
        length = wcsnlen(buffer, bufferSize - 1);
    else
        length = bufferSize - 1;
    result.append(buffer, length);
}

// %d, %i, %o, %u, %x and %X: a 64-bit argument for "ll", "I64" and the
// pointer-sized modifiers, otherwise a 32-bit one.
void appendIntegerField(std::wstring& result, wchar_t* buffer, std::wstring spec, const formatfield::Field& parsed,
    wchar_t letter, va_list& ap)
{
    const bool isSigned = letter == L'd' || letter == L'i';
    // "ll" is the platform print's "I64". Pointer-sized counts are
    // 64-bit in this process; reading half of one would print a wrong value.
    using formatfield::Modifier;
    const Modifier modifier = parsed.modifier;
    const bool wide = modifier == Modifier::ll || modifier == Modifier::I64 || modifier == Modifier::z
        || modifier == Modifier::t || modifier == Modifier::I;
    if (wide && modifier != Modifier::I64)
        spec.replace(parsed.letterAt - parsed.modifierLength, parsed.modifierLength, L"I64");
    if (wide) {
        const long long value = va_arg(ap, long long);
        printField(result, buffer, kFieldBuffer, spec, value);
    } else {
        // A 32-bit argument, handed on extended to a whole slot so that
        // the platform print reads the same value whatever width it assumes.
        const int value = va_arg(ap, int);
        const long long extended
            = isSigned ? static_cast<long long>(value) : static_cast<long long>(static_cast<unsigned int>(value));
        printField(result, buffer, kFieldBuffer, spec, extended);
    }
}

// %S: wide text ("(null)" for none), printed through a buffer large enough
// for the whole text.
void appendWideTextField(std::wstring& result, wchar_t* buffer, std::wstring spec, size_t letterIndex, va_list& ap)
{
    const wchar_t* text = va_arg(ap, const wchar_t*);
    if (!text) text = L"(null)";
    spec[letterIndex] = L's';
    const size_t length = std::wcslen(text);
    if (length > kFieldBuffer - 1) {
        std::vector<wchar_t> large(length + 1);
        printField(result, large.data(), large.size(), spec, text);
    } else {
        printField(result, buffer, kFieldBuffer, spec, text);
    }
}

// One field of the format, from its '%' to its conversion letter, with the
// argument it takes.
void appendField(
    std::wstring& result, wchar_t* buffer, const wchar_t* percent, const formatfield::Field& parsed, va_list& ap)
{
    std::wstring spec(percent, parsed.letterAt + 1);
    const size_t letterIndex = parsed.letterAt;
    const wchar_t letter = percent[letterIndex];
    switch (letter) {
    case L'@': {
        const Q5Object* object = va_arg(ap, const Q5Object*);
        if (object)
            result.append(object->toString().str());
        else
            result.append(L"(null)");
        break;
    }
    case L'd':
    case L'i':
    case L'o':
    case L'u':
    case L'x':
    case L'X':
        appendIntegerField(result, buffer, spec, parsed, letter, ap);
        break;
    case L'e':
    case L'E':
    case L'f':
    case L'F':
    case L'g':
    case L'G':
    case L'a':
    case L'A': {
        const double value = va_arg(ap, double);
        printField(result, buffer, kFieldBuffer, spec, value);
        break;
    }
    case L'c': {
        const int value = va_arg(ap, int);
        spec[letterIndex] = L'C';
        printField(result, buffer, kFieldBuffer, spec, value);
        break;
    }
    case L'C': {
        const int value = va_arg(ap, int);
        spec[letterIndex] = L'c';
        printField(result, buffer, kFieldBuffer, spec, static_cast<int>(static_cast<uint16_t>(value)));
        break;
    }
    case L's': {
        const char* text = va_arg(ap, const char*);
        if (text)
            result.append(q5ConvertNarrow(text, std::strlen(text)));
        else
            result.append(L"(null)");
        break;
    }
    case L'S':
        appendWideTextField(result, buffer, spec, letterIndex, ap);
        break;
    case L'p': {
        const void* value = va_arg(ap, const void*);
        printField(result, buffer, kFieldBuffer, spec, value);
        break;
    }
    default:
        // D, O, U and n end a format field but mean nothing here: no
        // argument is taken and nothing is written (%n in particular).
        break;
    }
}

}  // namespace

void _q5_wstring_vformat(std::wstring& result, const wchar_t* format, va_list args)
{
    result.clear();
    if (!format) return;
    const std::wstring& letters = conversionLetters();
    wchar_t field[kFieldBuffer];
    va_list ap;
    va_copy(ap, args);

    const wchar_t* cursor = format;
    for (;;) {
        const wchar_t* percent = std::wcschr(cursor, L'%');
        if (!percent) {
            result.append(cursor);
            break;
        }
        result.append(cursor, static_cast<size_t>(percent - cursor));
        if (percent[1] == L'%') {
            result.push_back(L'%');
            cursor = percent + 2;
            continue;
        }
        // The field runs to the first conversion letter, whatever stands
        // before it; the platform print gets the run as written.
        const formatfield::Field parsed = formatfield::readField(percent, letters.c_str());
        if (!parsed.letter) unknownType(percent);
        appendField(result, field, percent, parsed, ap);
        cursor = percent + parsed.letterAt + 1;
    }
    va_end(ap);
}

std::wstring q5Format(const wchar_t* format, ...)
{
    std::wstring result;
    va_list args;
    va_start(args, format);
    _q5_wstring_vformat(result, format, args);
    va_end(args);
    return result;
}

}  // namespace Kestro
