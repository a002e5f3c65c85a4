#pragma once
// The folder page and its rules read a typed folder without the blanks a user
// leaves around it, and must agree on what a blank is.

#include <cwctype>
#include <string>

namespace Kestro {

inline std::wstring trimmed(const std::wstring& text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && std::iswspace(text[first])) ++first;
  while (last > first && std::iswspace(text[last - 1])) --last;
  return text.substr(first, last - first);
}

}  // namespace Kestro
