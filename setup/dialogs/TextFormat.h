#pragma once
// A text of the current language with its fields filled in, the way the
// pages and alerts of both programs show them.
//
// The programs' one convention for filling texts: the platform's wide printf
// (CString::Format), so %s takes a wide text and %d an int, as the text
// tables are written. The framework's formatter (Q5String::format, where %S
// is wide and %s narrow) is for the framework's own texts; program code uses
// it only where a fixed text is written for it, and says so beside the call.
//
// Arguments go through `...`, where a class object (a Q5String, a CString, a
// std::wstring) would be read as garbage: the template below accepts only
// numbers and pointers, so pass text as .c_str() or .GetString().

#include <string>
#include <type_traits>

namespace Kestro {

namespace detail {
std::wstring formatTextFields(const wchar_t* format, ...);
}  // namespace detail

template <class... Fields>
std::wstring formatText(const wchar_t* format, Fields... fields) {
  static_assert((std::is_scalar_v<Fields> && ...),
                "formatText fills fields with numbers and pointers only: pass text as .c_str()");
  return detail::formatTextFields(format, fields...);
}

}  // namespace Kestro
