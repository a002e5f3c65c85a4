/*
 * Turns a theme's key/value lines into a checked lookup. Load fills a map plus a first-seen key
 * list; Col and Size parse what Text finds, and IniValues walks the list to emit INI entries. Bad
 * input throws with the file's path in the message.
 */
#include "ThemeDescription.h"

#include "resources/skins/art/ArtText.h"

#include <stdexcept>

namespace themeart {

ThemeDescription ThemeDescription::Load(const std::string& path) {
  ThemeDescription d;
  d.m_path = path;
  for (auto& [key, value] : skinart::ReadKeyValues(path)) {
    // Must run before the assignment, which inserts the key; a repeated key keeps its first
    // position but takes the last value.
    if (!d.m_values.count(key)) d.m_order.push_back(key);
    d.m_values[key] = value;
  }
  if (!d.m_values.count("name")) throw std::runtime_error(path + ": no name");
  return d;
}

const std::string& ThemeDescription::Text(const std::string& key) const {
  auto it = m_values.find(key);
  if (it == m_values.end()) throw std::runtime_error(m_path + ": missing '" + key + "'");
  return it->second;
}

skinart::Colour ThemeDescription::Col(const std::string& key) const { return skinart::Colour::Parse(Text(key)); }

void ThemeDescription::Size(const std::string& key, int& width, int& height) const {
  const std::string& text = Text(key);
  size_t used = 0;
  try {
    const size_t x = text.find('x');
    if (x == std::string::npos) throw std::invalid_argument("no x");
    // For "24 x 16", stoi ignores the blanks around the x, giving 24 and 16.
    width = std::stoi(text.substr(0, x), &used);
    height = std::stoi(text.substr(x + 1), &used);
  } catch (const std::logic_error&) {
    throw std::runtime_error(m_path + ": " + key + " is not 'W x H': '" + text + "'");
  }
  if (width < 1 || height < 1) throw std::runtime_error(m_path + ": " + key + " is empty: '" + text + "'");
}

std::vector<IniEntry> ThemeDescription::IniValues() const {
  std::vector<IniEntry> out;
  for (const std::string& key : m_order) {
    // Splits at the first slash: "A/B/C" gives section "A", key "B/C".
    const size_t slash = key.find('/');
    if (slash == std::string::npos) continue;
    IniEntry e{skinart::Trim(key.substr(0, slash)), skinart::Trim(key.substr(slash + 1)), m_values.at(key)};
    if (e.section.empty() || e.key.empty()) throw std::runtime_error(m_path + ": '" + key + "' is not Section/Key");
    if (e.value == "none") e.value = "-1";
    else if (!e.value.empty() && e.value[0] == '#') e.value = IniColour(skinart::Colour::Parse(e.value).Rgb24());
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace themeart
