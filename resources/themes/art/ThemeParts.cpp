#include "ThemeParts.h"

namespace themeart {

using skinart::Canvas;
using skinart::Colour;

namespace {

// A rounded plate: a one-pixel border, one pixel of inner highlight along
// it, a flat fill. Nothing varies along the straight edges, so a nine-grid
// stretch keeps the border one pixel wide at any size; the 3-px corners lie
// well inside 8-px sizing margins.
void DrawPlate(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const float w = static_cast<float>(cell.Width()), h = static_cast<float>(cell.Height());
  const float radius = theme.Has("radius") ? std::stof(theme.Text("radius")) : 3.0f;
  cell.Fill(skinart::RoundRect(0, 0, w, h, radius), theme.Col(state + ".border"));
  cell.Fill(skinart::RoundRect(1, 1, w - 1, h - 1, radius - 1), theme.Col(state + ".fill"));
  cell.Fill(skinart::RoundFrame(1, 1, w - 1, h - 1, radius - 1, 1), theme.Col(state + ".highlight"));
}

}  // namespace

const std::vector<ThemeImage>& ThemeImages() {
  static const std::vector<ThemeImage> images = {
      // Tool bar buttons and the tab row's navigate buttons; 4 states.
      {"TOOLBARBUTTONS22", "ToolbarButtons22.png", {"hot", "pressed", "checked", "checkedHot"}, 24, 22,
       {8, 8, 8, 8}, Transparency::Alpha, DrawPlate},
  };
  return images;
}

const std::vector<ThemeKey>& ThemeKeys() {
  static const std::vector<ThemeKey> keys = {
      {"TabManager", "FrameBorder"},   {"TabManager", "DarkShadow"},      {"TabManager", "LightShadow"},
      {"TabManager", "AccessBorder"},  {"TabManager", "AccessHeader"},    {"Ribbon", "RibbonFace"},
      {"Ribbon", "TabNormalText"},     {"Ribbon", "TabSelectedText"},     {"Window", "ButtonFace"},
      {"Window", "HighlightChecked"},  {"Window", "HighlightSelected"},   {"Window", "WindowFrame"},
  };
  return keys;
}

}  // namespace themeart
