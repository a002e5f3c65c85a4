// Reading and checking the skins a module carries in its resources: the
// INI texts ("TEXTFILE", UTF-16LE with byte-order mark and CR LF lines) read
// by the skin framework's grammar, the names of its vocabulary (classes,
// parts, states, properties), and the PNG images.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace skincheck {

struct IniSection {
  std::wstring name;  // upper case, without the brackets
  std::vector<std::pair<std::wstring, std::wstring>> values;  // upper-case key, trimmed value
  const std::wstring* Find(const std::wstring& key) const;
};

std::vector<std::wstring> ResourceNames(HMODULE module, LPCWSTR type);
std::string ResourceBytes(HMODULE module, LPCWSTR type, const std::wstring& name);

// Empty when the text is UTF-16LE with a byte-order mark, has CR LF line
// ends only and ends with one; otherwise what is wrong.
std::string EncodingProblem(const std::string& bytes);
// The text without its byte-order mark, split into lines (line ends removed).
std::vector<std::wstring> Lines(const std::string& bytes);
// Sections in order, as the skin framework reads them: comments after ';'
// dropped, lines upper-cased, "key = value" lines inside a section.
std::vector<IniSection> ParseIni(const std::string& bytes);

// Empty when a section header names a class, class.part or class.part(state)
// (or class(state)) of the vocabulary; otherwise the reason.
std::string SectionProblem(const std::wstring& section);
bool KnownProperty(const std::wstring& key);
// The number of states the vocabulary lists for a section's part (0 when it
// lists none), the least number of frames an image strip of it needs.
size_t StateCount(const std::wstring& section);
// For an enumeration property, whether the value is one of its names; TRUE
// for every other property.
bool KnownEnumValue(const std::wstring& key, const std::wstring& value);
// The resource name of a file named in an INI: upper case, '.' and '\' as '_'.
std::wstring ImageResourceName(const std::wstring& iniPath);

struct Png {
  bool rgba8 = false;  // colour type 6, 8 bits per channel
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // RGBA, top row first; empty when it does not decode
};
Png DecodePng(const std::string& bytes);

}  // namespace skincheck
