#pragma once
// Wide text as the element tests print it in their failure messages (load
// errors, markup rows): each character cut to a byte, which keeps the
// ASCII the tests write readable.

#include <string>

namespace elements_test {

inline std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

}  // namespace elements_test
