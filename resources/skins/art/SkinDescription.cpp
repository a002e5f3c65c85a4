/*
 * Loads key and value pairs from a file into a map and converts them to colours or numbers on
 * request, so Load itself checks nothing but the presence of a name.
 */
#include "SkinDescription.h"

#include "ArtText.h"

#include <stdexcept>

namespace skinart {

SkinDescription SkinDescription::Load(const std::string& path) {
  SkinDescription d;
  d.m_path = path;
  for (auto& [key, value] : ReadKeyValues(path)) d.m_values[key] = value;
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
  // Text without a leading '#' passes through unchanged, so plain words and numbers never reach
  // the colour parser.
  if (v.empty() || v[0] != '#') return v;
  return IniColour(Col(key).Rgb24());
}

}  // namespace skinart
