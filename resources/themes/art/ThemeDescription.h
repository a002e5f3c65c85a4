// One theme's description, read from a small "key = value" file
// (resources/themes/*.theme): its name, the colours its images are drawn
// with, and its INI values written "Section/Key = value". A later line wins
// over an earlier one with the same key.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "resources/skins/art/ArtText.h"
#include "resources/skins/art/Canvas.h"

namespace themeart {

using skinart::IniColour;

struct IniEntry {
  std::string section, key, value;
};

class ThemeDescription {
 public:
  static ThemeDescription Load(const std::string& path);

  const std::string& Name() const { return Text("name"); }  // the INI name without ".ini"
  bool StateCoded() const { return Has("statecoded") && Text("statecoded") == "1"; }

  bool Has(const std::string& key) const { return m_values.count(key) != 0; }
  const std::string& Text(const std::string& key) const;
  skinart::Colour Col(const std::string& key) const;
  // "W x H" (whole pixels, both above 0).
  void Size(const std::string& key, int& width, int& height) const;
  // The "Section/Key" values in the order they were first given; a colour
  // "#RRGGBB" is written as the INI reads it ("r g b"), "none" as -1.
  std::vector<IniEntry> IniValues() const;

 private:
  std::string m_path;
  std::map<std::string, std::string> m_values;
  std::vector<std::string> m_order;  // keys as first seen
};


}  // namespace themeart
