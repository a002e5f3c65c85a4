#include "SkinDescription.h"

#include <fstream>
#include <stdexcept>

namespace skinart {

namespace {
std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}
}  // namespace

SkinDescription SkinDescription::Load(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  SkinDescription d;
  d.m_path = path;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    const std::string content = Trim(line);
    if (content.empty() || content[0] == '#') continue;
    const size_t eq = content.find('=');
    if (eq == std::string::npos) throw std::runtime_error(path + ":" + std::to_string(number) + ": no '='");
    d.m_values[Trim(content.substr(0, eq))] = Trim(content.substr(eq + 1));
  }
  if (!d.m_values.count("name")) throw std::runtime_error(path + ": no name");
  return d;
}

const std::string& SkinDescription::Text(const std::string& key) const {
  auto it = m_values.find(key);
  if (it == m_values.end()) throw std::runtime_error(m_path + ": missing '" + key + "'");
  return it->second;
}

Colour SkinDescription::Col(const std::string& key) const { return Colour::Parse(Text(key)); }

float SkinDescription::Number(const std::string& key) const { return std::stof(Text(key)); }

std::string SkinDescription::IniValue(const std::string& key) const {
  const std::string& v = Text(key);
  if (v.empty() || v[0] != '#') return v;
  const uint32_t rgb = Col(key).Rgb24();
  return std::to_string(rgb >> 16) + " " + std::to_string((rgb >> 8) & 0xFF) + " " + std::to_string(rgb & 0xFF);
}

}  // namespace skinart
