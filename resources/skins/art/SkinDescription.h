// One skin's description: its name and texts, its palette and a few shape
// numbers, read from a small "key = value" file (resources/skins/*.skin).
#pragma once

#include <map>
#include <string>

#include "Canvas.h"

namespace skinart {

class SkinDescription {
 public:
  static SkinDescription Load(const std::string& path);

  const std::string& Name() const { return Text("name"); }  // the INI name without ".ini"
  bool StateCoded() const { return m_values.count("statecoded") && Text("statecoded") == "1"; }

  const std::string& Text(const std::string& key) const;
  skinart::Colour Col(const std::string& key) const;
  float Number(const std::string& key) const;
  // "R G B" as the INI colour syntax writes it, for template keys; empty for
  // keys that are not colours.
  std::string IniValue(const std::string& key) const;
  bool Has(const std::string& key) const { return m_values.count(key) != 0; }

 private:
  std::string m_path;
  std::map<std::string, std::string> m_values;
};

}  // namespace skinart
