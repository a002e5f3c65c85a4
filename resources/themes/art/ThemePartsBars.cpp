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

// The flat looks' bars from each flat theme's palette: the status bar is a
// strip of the accent with the text on it, its button panes lighter when
// hot and darker when pressed or checked, a disabled pane's text the text
// faded 40% towards the strip (dimmer, and still read on it, which the
// lighter accent of the hot face was not); the message bar a pale band of
// the hot colour with framed buttons on the face.
void AddBarFlatKeys(std::vector<FlatKey>& keys) {
  auto add = [&keys](const char* section, std::initializer_list<std::pair<const char*, const char*>> pairs) {
    for (const auto& [key, role] : pairs) keys.push_back({section, key, role});
  };
  add("CommandBars.StatusBar",
      {{"TextColor", "textOnAccent"},
       {"BackgroundColor", "accent"},
       {"ButtonBack", "accent"},
       {"ButtonBackChecked", "pressed"},
       {"ButtonBackPushed", "pressed"},
       {"ButtonBackHighlight", "accentHot"},
       {"ButtonTextChecked", "pressedText"},
       {"ButtonTextPushed", "pressedText"},
       {"ButtonTextHighlight", "textOnAccent"}});
  keys.push_back({"CommandBars.StatusBar", "TextGrayColor", "textOnAccent", "accent", 0.4f});
  add("CommandBars.MessageBar",
      {{"Text", "text"},                 {"TextHilite", "textHot"},          {"Back", "hot"},
       {"Border", "border"},             {"ButtonBack", "face"},             {"ButtonBackHilite", "pane"},
       {"ButtonBackPushed", "inactive"}, {"ButtonBorder", "border"},         {"ButtonBorderHilite", "borderHot"},
       {"ButtonBorderPushed", "borderPushed"}});
}

}  // namespace themeart
