// The backstage view's images and INI keys: the band along its top, the
// menu column, its command and page rows with the selected page's notch,
// and the page buttons (face, shadow, the page separator's line, the glyph
// of a checked tab-style button).
#include "ThemeParts.h"

namespace themeart {

using skinart::Canvas;
using skinart::Colour;

namespace {

Colour StateColour(const ThemeDescription& theme, const std::string& state, const char* part) {
  return theme.Col(state + "." + part);
}

// The band under the ribbon: the accent with a lighter lower row. Scaled
// whole to the view's width and 2 px.
void DrawTopBorder(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  cell.FillPixels(0, 0, cell.Width(), cell.Height(), StateColour(theme, state, "fill"));
  cell.FillPixels(0, cell.Height() - 1, cell.Width(), cell.Height(), StateColour(theme, state, "highlight"));
}

// The menu column: a calm vertical gradient only, since it is scaled whole
// (a line in it would grow with the column's width).
void DrawMenuBackground(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const float h = static_cast<float>(cell.Height());
  cell.Fill(skinart::Rect(0, 0, static_cast<float>(cell.Width()), h),
            skinart::VerticalGradient(StateColour(theme, state, "top"), StateColour(theme, state, "bottom"), 0, h));
}

// A row of the menu column: a flat plate with a one-pixel border, square
// enough that its 2-px margins hold the corner.
void DrawMenuRow(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const float w = static_cast<float>(cell.Width()), h = static_cast<float>(cell.Height());
  cell.Fill(skinart::RoundRect(0, 0, w, h, 1.5f), StateColour(theme, state, "border"));
  cell.Fill(skinart::Rect(1, 1, w - 1, h - 1), StateColour(theme, state, "fill"));
}

// The selected page's notch: a triangle pointing into the page, in the
// page's colour, at the row's right edge.
void DrawPageGlyph(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const float w = static_cast<float>(cell.Width()), h = static_cast<float>(cell.Height());
  cell.Fill(skinart::Polygon({{w, 0}, {w, h}, {0, h / 2}}), StateColour(theme, state, "fill"));
}

// The page separator's line: one pixel wide, fading in over the top 30 px
// and out over the bottom 30 (the sizing margins), even in between.
void DrawPaneSeparator(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const Colour line = StateColour(theme, state, "fill");
  const int h = cell.Height();
  for (int y = 0; y < h; ++y) {
    const int fromEdge = y < 30 ? y : h - 1 - y;
    const float alpha = fromEdge >= 30 ? 1.0f : (fromEdge + 0.5f) / 30.0f;
    cell.FillPixels(0, y, cell.Width(), y + 1, line.WithAlpha(alpha));
  }
}

// The shadow under a page button: a band as high as the image, lighter
// towards both ends inside the 3-px margins (the rows must stay alike: the
// band is stretched to the scaled 2 px); its outer columns stay transparent.
void DrawButtonShadow(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const int w = cell.Width(), h = cell.Height();
  cell.FillPixels(1, 0, w - 1, h, StateColour(theme, state, "highlight"));
  cell.FillPixels(3, 0, w - 3, h, StateColour(theme, state, "fill"));
}

// A checked tab-style button's glyph: a triangle pointing right, towards
// the page the button shows.
void DrawButtonGlyph(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const float w = static_cast<float>(cell.Width()), h = static_cast<float>(cell.Height());
  cell.Fill(skinart::Polygon({{w - 6, h / 2 - 6}, {w - 6, h / 2 + 6}, {w, h / 2}}), StateColour(theme, state, "fill"));
}

std::vector<std::string> BackstagePrefixed(const std::string& prefix, const std::vector<std::string>& states) {
  std::vector<std::string> out;
  for (const std::string& s : states) out.push_back(prefix + s);
  return out;
}

}  // namespace

// No file name begins another's (the page rows beside their notch, the
// button face beside its glyph and shadow): see the README.
void AddBackstageImages(std::vector<ThemeImage>& images) {
  images.push_back({"BackstageTopBorder", "BackstageTopBorder.png", {"backstageTop"}, 8, 2, {0, 0, 0, 0},
                    Transparency::Alpha, DrawTopBorder});
  images.push_back({"BackstageMenuBackground", "BackstageMenuBackground.png", {"backstageMenu"}, 16, 64,
                    {0, 0, 0, 0}, Transparency::Alpha, DrawMenuBackground});
  // Commands: under the mouse or chosen, (pressed), disabled.
  images.push_back({"BackstageMenuCommand", "BackstageMenuCommand.png",
                    BackstagePrefixed("backstageCommand.", {"hot", "pressed", "disabled"}), 24, 26, {2, 2, 2, 2},
                    Transparency::Alpha, DrawMenuRow});
  // Pages: under the mouse or chosen, the selected page, (selected and
  // under the mouse), disabled.
  images.push_back({"BackstageMenuPage", "BackstageMenuPages.png",
                    BackstagePrefixed("backstagePage.", {"hot", "selected", "selectedHot", "disabled"}), 24, 37,
                    {2, 2, 2, 2}, Transparency::Alpha, DrawMenuRow});
  ThemeImage glyph{"BackstageMenuPageGlyph", "BackstagePageNotch.png", {"backstagePageGlyph"}, 8, 16,
                   {0, 0, 0, 0}, Transparency::Alpha, DrawPageGlyph};
  glyph.ownSize = true;
  images.push_back(glyph);
  images.push_back({"BACKSTAGEPANESEPARATOR", "BackstagePaneSeparator.png", {"backstageSeparator"}, 1, 64,
                    {0, 30, 0, 30}, Transparency::Alpha, DrawPaneSeparator});
  images.push_back({"BACKSTAGEBUTTONSHADOW", "BackstageButtonShadow.png", {"backstageShadow"}, 24, 2, {3, 0, 3, 0},
                    Transparency::Magenta, DrawButtonShadow});
  // Page buttons: normal, hot, pushed (and checked), disabled, default.
  images.push_back({"BACKSTAGEBUTTON", "BackstageButtonFace.png",
                    BackstagePrefixed("backstageButton.", {"normal", "hot", "pushed", "disabled", "default"}), 24, 22,
                    {4, 4, 4, 4}, Transparency::Magenta, DrawMenuRow});
  ThemeImage buttonGlyph{"BACKSTAGEBUTTONGLYPH", "BackstageButtonGlyph.png", {"backstageButtonGlyph"}, 10, 20,
                         {0, 0, 0, 0}, Transparency::Alpha, DrawButtonGlyph};
  buttonGlyph.ownSize = true;
  images.push_back(buttonGlyph);
}

void AddBackstageKeys(std::vector<ThemeKey>& keys) {
  const ThemeKey backstage[] = {
      {"Ribbon", "BackstageMenuTextColor"},
      {"CommandBars.Ribbon.Backstage", "PageText"},
      {"CommandBars.Ribbon.Backstage", "PageBackground"},
      {"CommandBars.Ribbon.Backstage", "PageSeparator"},
  };
  keys.insert(keys.end(), std::begin(backstage), std::end(backstage));
}

void AddBackstageFlatKeys(std::vector<FlatKey>& keys) {
  keys.push_back({"CommandBars.Ribbon.Backstage", "PageText", "text"});
  keys.push_back({"CommandBars.Ribbon.Backstage", "PageBackground", "face"});
  keys.push_back({"CommandBars.Ribbon.Backstage", "PageSeparator", "border"});
}

}  // namespace themeart
