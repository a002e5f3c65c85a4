// The text side the art generators share: reading a "key = value"
// description and naming what goes into a resource script.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace skinart {

std::string Trim(const std::string& s);
std::string Upper(std::string s);
// The resource name of a file named in an INI: upper case, '.' and '\' as '_'.
std::string ResourceName(std::string path);
// 0xRRGGBB as the INI colour syntax writes it: "R G B" in decimal.
std::string IniColour(uint32_t rgb);
// The "key = value" lines of a description file in their order ('#' starts
// a comment line); throws std::runtime_error naming the file and line of a
// line without '=' or without a key.
std::vector<std::pair<std::string, std::string>> ReadKeyValues(const std::string& path);

}  // namespace skinart
