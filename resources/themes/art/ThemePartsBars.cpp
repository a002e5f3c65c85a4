// The status bar's and the message bar's images and INI keys.
#include "ThemeParts.h"

namespace themeart {

using skinart::Canvas;

namespace {

// The size gripper: a triangle of six dots towards the bottom-right
// corner, each a dark pixel pair lit by a light one to its bottom-right;
// everything else is left magenta (transparent). Whole pixels only.
void DrawStatusGripper(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const int w = cell.Width(), h = cell.Height();
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col <= row; ++col) {
      const int x = w - 4 - 4 * col, y = h - 4 - 4 * (2 - row);
      cell.FillPixels(x + 1, y + 1, x + 3, y + 3, theme.Col(state + ".highlight"));
      cell.FillPixels(x, y, x + 2, y + 2, theme.Col(state + ".fill"));
    }
}

}  // namespace

void AddBarImages(std::vector<ThemeImage>& images) {
  images.push_back({"STATUSBARGRIPPER", "StatusBarGripper.png", {"statusGripper"}, 12, 12, {0, 0, 0, 0},
                    Transparency::Magenta, DrawStatusGripper});
}

void AddBarKeys(std::vector<ThemeKey>& keys) {
  const ThemeKey bars[] = {
      {"StatusBar", "StatusBarText"},  {"StatusBar", "StatusBarTextGray"}, {"StatusBar", "GripperLite"},
      {"StatusBar", "GripperDark"},    {"MessageBar", "MessageBar"},       {"MessageBar", "MessageBarFrame"},
      {"MessageBar", "MessageBarLight"}, {"MessageBar", "MessageBarDark"}, {"MessageBar", "MessageBarText"},
  };
  keys.insert(keys.end(), std::begin(bars), std::end(bars));
}

}  // namespace themeart
