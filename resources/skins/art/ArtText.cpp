/*
 * Reads description text into key and value pairs and formats names and colours as text.
 * ReadKeyValues runs each line through Trim, splits it and trims both halves, and a malformed line
 * ends the whole read with an exception. ResourceName finishes with Upper; the functions share no
 * state.
 */
#include "ArtText.h"

#include <cctype>
#include <fstream>
#include <stdexcept>

namespace skinart {

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

std::string Upper(std::string s) {
  // toupper is defined only for unsigned char values and EOF, hence the cast for negative chars.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string ResourceName(std::string path) {
  for (char& c : path)
    if (c == '.' || c == '\\') c = '_';
  return Upper(path);
}

// 0xFF8000 gives "255 128 0"; red is not masked, so the top byte must be zero.
std::string IniColour(uint32_t rgb) {
  return std::to_string(rgb >> 16) + " " + std::to_string((rgb >> 8) & 0xFF) + " " + std::to_string(rgb & 0xFF);
}

std::vector<std::pair<std::string, std::string>> ReadKeyValues(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<std::pair<std::string, std::string>> pairs;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    const std::string content = Trim(line);
    if (content.empty() || content[0] == '#') continue;
    // Only the first '=' splits: "a = b=c" gives "a" and "b=c". An empty value is accepted.
    const size_t eq = content.find('=');
    if (eq == std::string::npos) throw std::runtime_error(path + ":" + std::to_string(number) + ": no '='");
    std::string key = Trim(content.substr(0, eq));
    if (key.empty()) throw std::runtime_error(path + ":" + std::to_string(number) + ": no key");
    pairs.emplace_back(std::move(key), Trim(content.substr(eq + 1)));
  }
  return pairs;
}

}  // namespace skinart
