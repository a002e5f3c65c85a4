// The images of the bitmap look's scroll bars, progress bars, zoom sliders
// and gallery scroll buttons. A state "PREFIX.STATE" takes its colours from
// the description's "PREFIX.STATE.fill", ".border", ".highlight" or
// ".glyph"; light and dark images have prefixes of their own.
#include "ThemeParts.h"

#include <deque>

namespace themeart {

using skinart::Canvas;
using skinart::Colour;

namespace {

Colour PartKey(const ThemeDescription& theme, const std::string& state, const char* part) {
  return theme.Col(state + "." + part);
}

std::vector<std::string> PartStates(const std::string& prefix, const std::vector<std::string>& states) {
  std::vector<std::string> out;
  for (const std::string& s : states) out.push_back(prefix + s);
  return out;
}

// A plate with square corners: a one-pixel border and a one-pixel inner
// highlight around a flat fill, alike along every edge, so a nine-grid
// stretch of any margins of 2 and more keeps it crisp.
void DrawSquarePlate(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const int w = cell.Width(), h = cell.Height();
  cell.FillPixels(0, 0, w, h, PartKey(theme, state, "border"));
  cell.FillPixels(1, 1, w - 1, h - 1, PartKey(theme, state, "highlight"));
  cell.FillPixels(2, 2, w - 2, h - 2, PartKey(theme, state, "fill"));
}

// A track across its length: a border line along each long side and a flat
// fill, alike all along (the painters stretch it along the bar).
void DrawVerticalTrack(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const int w = cell.Width(), h = cell.Height();
  cell.FillPixels(0, 0, w, h, PartKey(theme, state, "fill"));
  cell.FillPixels(0, 0, 1, h, PartKey(theme, state, "border"));
  cell.FillPixels(w - 1, 0, w, h, PartKey(theme, state, "border"));
}

void DrawHorizontalTrack(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const int w = cell.Width(), h = cell.Height();
  cell.FillPixels(0, 0, w, h, PartKey(theme, state, "fill"));
  cell.FillPixels(0, 0, w, 1, PartKey(theme, state, "border"));
  cell.FillPixels(0, h - 1, w, h, PartKey(theme, state, "border"));
}

// One arrow glyph of the 16-cell strip, "PREFIX.DIRECTION.LOOK": a small
// filled triangle pointing its way in the look's colour (the cells of one
// direction are normal, active, pressed and disabled).
void DrawArrowGlyphCell(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const size_t first = state.find('.'), second = state.find('.', first + 1);
  const std::string prefix = state.substr(0, first);
  const std::string direction = state.substr(first + 1, second - first - 1);
  const Colour colour = theme.Col(prefix + "." + state.substr(second + 1));
  std::vector<std::pair<float, float>> points;
  if (direction == "up") points = {{1.5f, 6.5f}, {7.5f, 6.5f}, {4.5f, 2.5f}};
  if (direction == "down") points = {{1.5f, 2.5f}, {7.5f, 2.5f}, {4.5f, 6.5f}};
  if (direction == "left") points = {{6.5f, 1.5f}, {6.5f, 7.5f}, {2.5f, 4.5f}};
  if (direction == "right") points = {{2.5f, 1.5f}, {2.5f, 7.5f}, {6.5f, 4.5f}};
  cell.Fill(skinart::Polygon(points), colour);
}

// The thumb's gripper, scaled whole: three short ridges across the thumb.
void DrawGripperVertical(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const Colour colour = PartKey(theme, state, "glyph");
  for (int y : {1, 3, 5}) cell.FillPixels(1, y, 7, y + 1, colour);
}

void DrawGripperHorizontal(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const Colour colour = PartKey(theme, state, "glyph");
  for (int x : {1, 3, 5}) cell.FillPixels(x, 1, x + 1, 7, colour);
}

// The size box's face, scaled whole.
void DrawSizeBoxFace(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  cell.FillPixels(0, 0, cell.Width(), cell.Height(), PartKey(theme, state, "fill"));
}

// The progress chunk: a body of 12 pixels and, after it, the 4-pixel end
// that follows a bar stopping short of the track's end (a shade fading out).
void DrawProgressChunk(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const int w = cell.Width(), h = cell.Height();
  const int body = w - 4;
  cell.FillPixels(0, 0, body, h, PartKey(theme, state, "border"));
  cell.FillPixels(1, 1, body - 1, h - 1, PartKey(theme, state, "fill"));
  const Colour end = PartKey(theme, state, "end");
  for (int x = 0; x < 4; ++x) cell.FillPixels(body + x, 1, body + x + 1, h - 1, end.WithAlpha(0.8f - 0.2f * x));
}

// The slider's groove, scaled whole: a dark top line over a lighter one.
void DrawSliderTrack(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const int w = cell.Width(), h = cell.Height();
  cell.FillPixels(0, 0, w, h, PartKey(theme, state, "fill"));
  cell.FillPixels(0, 0, w, h / 2, PartKey(theme, state, "border"));
}

void DrawSliderTick(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  cell.FillPixels(0, 0, cell.Width(), cell.Height(), PartKey(theme, state, "fill"));
}

// A round minus or plus button, "sliderMinus.LOOK" or "sliderPlus.LOOK";
// its colours are the look's "sliderButton.LOOK.*".
void DrawSliderButton(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const bool plus = state.rfind("sliderPlus.", 0) == 0;
  const std::string look = "sliderButton." + state.substr(state.find('.') + 1);
  const float w = static_cast<float>(cell.Width()), h = static_cast<float>(cell.Height());
  const float r = std::min(w, h) / 2;
  cell.Fill(skinart::Circle(w / 2, h / 2, r), PartKey(theme, look, "border"));
  cell.Fill(skinart::Circle(w / 2, h / 2, r - 1), PartKey(theme, look, "fill"));
  const Colour glyph = PartKey(theme, look, "glyph");
  const int cx = cell.Width() / 2, cy = cell.Height() / 2;
  cell.FillPixels(cx - 3, cy - 1, cx + 3, cy + 1, glyph);
  if (plus) cell.FillPixels(cx - 1, cy - 3, cx + 1, cy + 3, glyph);
}

// The slider's thumb: a pentagon pointing down.
void DrawSliderThumb(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const float w = static_cast<float>(cell.Width()), h = static_cast<float>(cell.Height());
  cell.Fill(skinart::Polygon({{0, 0}, {w, 0}, {w, h - 4}, {w / 2, h}, {0, h - 4}}), PartKey(theme, state, "border"));
  cell.Fill(skinart::Polygon({{1, 1}, {w - 1, 1}, {w - 1, h - 4.4f}, {w / 2, h - 1.4f}, {1, h - 4.4f}}),
            PartKey(theme, state, "fill"));
}

// A gallery scroll button, "galleryUp.LOOK", "galleryDown.LOOK" or
// "galleryPopup.LOOK": the look's plate ("galleryButton.LOOK.*") with the
// button's glyph in the middle.
void DrawGalleryButton(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const std::string kind = state.substr(0, state.find('.'));
  const std::string look = "galleryButton." + state.substr(state.find('.') + 1);
  DrawSquarePlate(cell, look, theme);
  const Colour glyph = PartKey(theme, look, "glyph");
  const float cx = cell.Width() / 2.0f, cy = cell.Height() / 2.0f;
  if (kind == "galleryUp") {
    cell.Fill(skinart::Polygon({{cx - 3, cy + 1.5f}, {cx + 3, cy + 1.5f}, {cx, cy - 1.5f}}), glyph);
  } else {
    const float y = kind == "galleryPopup" ? cy + 1.5f : cy;
    if (kind == "galleryPopup") cell.FillPixels(static_cast<int>(cx) - 3, static_cast<int>(y) - 4,
                                                static_cast<int>(cx) + 4, static_cast<int>(y) - 3, glyph);
    cell.Fill(skinart::Polygon({{cx - 3, y - 1.5f}, {cx + 3, y - 1.5f}, {cx, y + 1.5f}}), glyph);
  }
}

}  // namespace

void AddScrollPartImages(std::vector<ThemeImage>& list) {
  static std::deque<std::string> names;  // ThemeImage holds C strings; a deque keeps them in place
  auto keep = [](const std::string& s) {
    names.push_back(s);
    return names.back().c_str();
  };
  const std::vector<std::string> kArrowLooks = {"normal", "others", "hot", "pressed"};
  const std::vector<std::string> kThumbLooks = {"normal", "hot", "pressed"};
  for (const bool dark : {false, true}) {
    const std::string suffix = dark ? "DARK" : "";
    // File names never one the start of another: the resource names made
    // of them would sort differently by upper and lower case ('_' falls
    // between the two), and a lookup could miss one.
    const std::string fileSuffix = dark ? "Dark" : "Light";
    // The arrow glyphs: up, down, left, right; each normal, active,
    // pressed, disabled; scaled whole.
    std::vector<std::string> glyphStates;
    for (const char* direction : {"up", "down", "left", "right"})
      for (const char* look : {"normal", "active", "pressed", "disabled"})
        glyphStates.push_back(std::string(dark ? "scrollGlyphDark." : "scrollGlyph.") + direction + "." + look);
    list.push_back({keep("CONTROLGALLERYSCROLLARROWGLYPHS" + suffix),
                    keep("ScrollArrowGlyphs" + fileSuffix + ".png"), glyphStates, 9, 9, {0, 0, 0, 0},
                    Transparency::Alpha, DrawArrowGlyphCell});
    for (const bool vertical : {true, false}) {
      const std::string axis = vertical ? "VERTICAL" : "HORIZONTAL";
      const std::string axisFile = vertical ? "Vertical" : "Horizontal";
      const std::string light = dark ? "DARK" : "LIGHT";
      const std::string lightFile = dark ? "Dark" : "Light";
      // The track: normal, and under a pressed page.
      list.push_back({keep("CONTROLGALLERYSCROLL" + axis + light), keep("Scroll" + axisFile + lightFile + ".png"),
                      PartStates(dark ? "scrollTrackDark." : "scrollTrack.", {"normal", "pressed"}),
                      vertical ? 17 : 20, vertical ? 20 : 17,
                      {vertical ? 1 : 0, vertical ? 0 : 1, vertical ? 1 : 0, vertical ? 0 : 1}, Transparency::Alpha,
                      vertical ? DrawVerticalTrack : DrawHorizontalTrack});
      // The arrow buttons: normal, another part active, hot, pressed.
      list.push_back({keep("CONTROLGALLERYSCROLLARROWS" + axis + light),
                      keep("ScrollArrows" + axisFile + lightFile + ".png"),
                      PartStates(dark ? "scrollArrowDark." : "scrollArrow.", kArrowLooks), 17, 17, {3, 3, 3, 3},
                      Transparency::Magenta, DrawSquarePlate});
      // The thumb: normal, hot, pressed.
      list.push_back({keep("CONTROLGALLERYSCROLLTHUMB" + axis + suffix),
                      keep("ScrollThumb" + axisFile + fileSuffix + ".png"),
                      PartStates(dark ? "scrollThumbDark." : "scrollThumb.", kThumbLooks), vertical ? 17 : 20,
                      vertical ? 20 : 17, {5, 5, 5, 5}, Transparency::Alpha, DrawSquarePlate});
    }
    list.push_back({keep("CONTROLGALLERYSCROLLSIZEBOX" + std::string(dark ? "DARK" : "LIGHT")),
                    keep("ScrollSizeBox" + std::string(dark ? "Dark" : "Light") + ".png"),
                    {dark ? "scrollSizeBoxDark" : "scrollSizeBox"}, 17, 17, {0, 0, 0, 0}, Transparency::Alpha,
                    DrawSizeBoxFace});
  }
  // The thumb's grippers, scaled whole.
  list.push_back({"CONTROLGALLERYSCROLLTHUMBGRIPPERVERTICAL", "ScrollThumbGripperVertical.png",
                  PartStates("scrollGripper.", kThumbLooks), 8, 8, {0, 0, 0, 0}, Transparency::Alpha,
                  DrawGripperVertical});
  list.push_back({"CONTROLGALLERYSCROLLTHUMBGRIPPERHORIZONTAL", "ScrollThumbGripperHorizontal.png",
                  PartStates("scrollGripper.", kThumbLooks), 8, 8, {0, 0, 0, 0}, Transparency::Alpha,
                  DrawGripperHorizontal});
  // The progress bar: its track, and the chunk drawn at its own width
  // (the body and its end are cut from it).
  list.push_back({"PROGRESSTRACK", "ProgressTrack.png", {"progressTrack"}, 20, 12, {2, 2, 2, 2},
                  Transparency::Magenta, DrawSquarePlate});
  list.push_back({"PROGRESSCHUNK", "ProgressChunk.png", {"progressChunk"}, 16, 8, {2, 2, 2, 2},
                  Transparency::Magenta, DrawProgressChunk, true});
  // The zoom slider: groove and tick (scaled whole), the minus and plus
  // buttons and the thumb, each normal, hot, pressed.
  list.push_back({"SLIDERTRACK", "SliderTrack.png", {"sliderTrack"}, 20, 4, {0, 0, 0, 0}, Transparency::Alpha,
                  DrawSliderTrack});
  list.push_back({"SLIDERTICK", "SliderTick.png", {"sliderTick"}, 1, 7, {0, 0, 0, 0}, Transparency::Alpha,
                  DrawSliderTick});
  list.push_back({"SLIDERUP", "SliderUp.png", PartStates("sliderMinus.", kThumbLooks), 14, 14, {0, 0, 0, 0},
                  Transparency::Magenta, DrawSliderButton});
  list.push_back({"SLIDERDOWN", "SliderDown.png", PartStates("sliderPlus.", kThumbLooks), 14, 14, {0, 0, 0, 0},
                  Transparency::Magenta, DrawSliderButton});
  list.push_back({"SLIDERTHUMB", "SliderThumb.png", PartStates("sliderThumb.", kThumbLooks), 9, 14, {0, 0, 0, 0},
                  Transparency::Magenta, DrawSliderThumb});
  // The gallery's scroll buttons: normal, another part active, hot,
  // pressed, disabled. Up and down are drawn at their own size (their
  // glyphs in the middle); the popup button stretches down with the
  // gallery, its glyph with it.
  const std::vector<std::string> kGalleryLooks = {"normal", "others", "hot", "pressed", "disabled"};
  for (const char* kind : {"Up", "Down", "Popup"}) {
    ThemeImage image{keep(std::string("CONTROLGALLERY") + (kind[0] == 'U' ? "UP" : kind[0] == 'D' ? "DOWN" : "POPUP")),
                     keep(std::string("ControlGallery") + kind + ".png"),
                     PartStates(std::string("gallery") + kind + ".", kGalleryLooks), 15, kind[0] == 'U' ? 21 : 19,
                     {3, 3, 3, 3}, Transparency::Magenta, DrawGalleryButton};
    image.ownSize = true;
    list.push_back(image);
  }
}

// The gallery's own colours in the bitmap look.
void AddScrollPartKeys(std::vector<ThemeKey>& keys) {
  keys.push_back({"Toolbar", "ControlGallerySelected"});
  keys.push_back({"Toolbar", "ControlGalleryNormal"});
  keys.push_back({"Toolbar", "ControlGalleryBorder"});
}

// The flat looks' colours of these parts, from each flat theme's palette:
// the bar's pane behind arrows and thumb on the face, hot and pressed as
// the buttons have them.
void AddScrollPartFlatKeys(std::vector<FlatKey>& keys) {
  auto add = [&keys](const char* section, std::initializer_list<std::pair<const char*, const char*>> pairs) {
    for (const auto& [key, role] : pairs) keys.push_back({section, key, role});
  };
  add("Common.ScrollBar",
      {{"NormalBack", "pane"},           {"NormalScrollBack", "face"},          {"NormalScrollArrow", "mark"},
       {"NormalScrollBorder", "border"}, {"NormalThumbBack", "face"},           {"NormalThumbBorder", "border"},
       {"SelectedBack", "pane"},         {"SelectedScrollBack", "hot"},         {"SelectedScrollArrow", "markHot"},
       {"SelectedScrollBorder", "borderHot"}, {"SelectedThumbBack", "hot"},     {"SelectedThumbBorder", "borderHot"},
       {"PressedBack", "pane"},          {"PressedScrollBack", "pressed"},      {"PressedScrollArrow", "pressedText"},
       {"PressedScrollBorder", "borderPushed"}, {"PressedThumbBack", "pressed"}, {"PressedThumbBorder", "borderPushed"},
       {"DisabledBack", "pane"},         {"DisabledScrollBack", "pane"},        {"DisabledScrollArrow", "markDisabled"},
       {"DisabledScrollBorder", "pane"}, {"DisabledThumbBack", "pane"},         {"DisabledThumbBorder", "pane"}});
  add("Controls.ProgressBar", {{"Border", "border"}, {"Bar", "accent"}, {"Back", "pane"}});
  // The zoom slider sits on the accent-coloured status bar: its plain
  // colour is the text on the accent.
  add("CommandBars.Slider", {{"Slider", "mark"}, {"ScrollBar", "textOnAccent"}, {"Highlight", "accentHot"}});
  add("CommandBars.Gallery",
      {{"Back", "face"},
       {"Border", "border"},
       {"ScrollTriangle", "mark"},
       {"ScrollTriangleHighlight", "markHot"},
       {"ScrollTrianglePushed", "pressedText"},
       {"ScrollTriangleDisabled", "markDisabled"},
       {"ScrollBorder", "border"},
       {"ScrollBorderHighlight", "borderHot"},
       {"ScrollBorderDisabled", "borderDisabled"},
       {"ScrollBackHighlight", "hot"},
       {"ScrollBackPushed", "pressed"}});
}

}  // namespace themeart
