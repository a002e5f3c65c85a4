/*
 * Expands a wide printf pattern through CString::FormatV and returns the result as a std::wstring
 * of its own.
 */
#include "setup/dialogs/TextFormat.h"

#include <cstdarg>

#include "platform/platform.h"

namespace Kestro::detail {

std::wstring formatTextFields(const wchar_t* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  CString text;
  text.FormatV(format, arguments);
  va_end(arguments);
  return std::wstring(static_cast<LPCWSTR>(text));
}

}  // namespace Kestro::detail
