#include "ThemeParts.h"

#include <cmath>
#include <deque>

namespace themeart {

using skinart::Canvas;
using skinart::Colour;

namespace {

using Points = std::vector<std::pair<float, float>>;

float Radius(const ThemeDescription& theme) { return theme.Has("radius") ? std::stof(theme.Text("radius")) : 3.0f; }

Colour Key(const ThemeDescription& theme, const std::string& state, const char* part) {
  return theme.Col(state + "." + part);
}

// A rounded plate: a one-pixel border, one pixel of inner highlight along
// it, a flat fill. Nothing varies along the straight edges, so a nine-grid
// stretch keeps the border one pixel wide at any size; the 3-px corners lie
// well inside the sizing margins.
void DrawPlate(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const float w = static_cast<float>(cell.Width()), h = static_cast<float>(cell.Height());
  const float radius = Radius(theme);
  cell.Fill(skinart::RoundRect(0, 0, w, h, radius), Key(theme, state, "border"));
  cell.Fill(skinart::RoundRect(1, 1, w - 1, h - 1, radius - 1), Key(theme, state, "fill"));
  cell.Fill(skinart::RoundFrame(1, 1, w - 1, h - 1, radius - 1, 1), Key(theme, state, "highlight"));
}

// A plate with an optional second ring inside the border ("NAME.ring"), as
// the default push button shows which button Enter presses.
void DrawButtonPlate(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  DrawPlate(cell, state, theme);
  if (!theme.Has(state + ".ring")) return;
  const float w = static_cast<float>(cell.Width()), h = static_cast<float>(cell.Height());
  cell.Fill(skinart::RoundFrame(1, 1, w - 1, h - 1, Radius(theme) - 1, 1), Key(theme, state, "ring"));
}

// A shape outlined along a path that runs up its left side, across its top
// and down its right side: the tabs are open at the bottom, where they meet
// their page. The border is the outline's inner pixel, the highlight the
// one inside it.
void DrawOpenOutline(Canvas& cell, const skinart::Shape& shape, const Points& outline, const std::string& state,
                     const ThemeDescription& theme) {
  const skinart::Shape border = skinart::Stroke(outline, 2.0f), inner = skinart::Stroke(outline, 4.0f);
  cell.Fill(shape, Key(theme, state, "fill"));
  cell.Fill([shape, inner, border](float x, float y) { return shape(x, y) && inner(x, y) && !border(x, y); },
            Key(theme, state, "highlight"));
  cell.Fill([shape, border](float x, float y) { return shape(x, y) && border(x, y); }, Key(theme, state, "border"));
}

// Points along a circle's arc between two angles (y grows downwards).
void Arc(Points& points, float cx, float cy, float r, float from, float to) {
  const int steps = 8;
  for (int i = 0; i <= steps; ++i) {
    const float a = from + (to - from) * static_cast<float>(i) / steps;
    points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
}

void Bezier(Points& points, std::pair<float, float> p0, std::pair<float, float> p1, std::pair<float, float> p2,
            std::pair<float, float> p3) {
  const int steps = 16;
  for (int i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / steps, u = 1 - t;
    const float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    points.push_back({a * p0.first + b * p1.first + c * p2.first + d * p3.first,
                      a * p0.second + b * p1.second + c * p2.second + d * p3.second});
  }
}

constexpr float kPi = 3.14159265f;

// The ribbon's and the property page's tab: rounded top corners, straight
// sides, open at the bottom.
void DrawRibbonTab(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const float w = static_cast<float>(cell.Width()), h = static_cast<float>(cell.Height());
  const float r = Radius(theme);
  Points outline{{0.0f, h + 2}};
  Arc(outline, r, r, r, kPi, 1.5f * kPi);
  Arc(outline, w - r, r, r, 1.5f * kPi, 2.0f * kPi);
  outline.push_back({w, h + 2});
  DrawOpenOutline(cell, skinart::RoundRect(0, 0, w, h + r + 2, r), outline, state, theme);
}

// The database tab: a rounded top-left corner and a right side that curves
// in from the top and flares out to the baseline. The curves stay inside
// the top and bottom sizing margins, so the straight part between them
// stretches.
void DrawAccessTab(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const float w = static_cast<float>(cell.Width()), h = static_cast<float>(cell.Height());
  const float r = Radius(theme);
  const float side = w - 10;  // the right side between the curves
  Points outline{{0.0f, h + 2}};
  Arc(outline, r, r, r, kPi, 1.5f * kPi);
  outline.push_back({w - 22, 0});
  Bezier(outline, {w - 22, 0}, {w - 14, 0}, {side, 3}, {side, 10});
  outline.push_back({side, h - 10});
  Bezier(outline, {side, h - 10}, {side, h - 4}, {w - 6, h}, {w, h});
  Points area = outline;
  area.push_back({0.0f, h + 2});
  const skinart::Shape shape = skinart::Polygon(area);
  // The outline closes along the baseline: the bottom row stays open.
  DrawOpenOutline(cell, shape, outline, state, theme);
}

// A page or group area: a plate with no highlight.
void DrawPage(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const float w = static_cast<float>(cell.Width()), h = static_cast<float>(cell.Height());
  const float radius = Radius(theme);
  cell.Fill(skinart::RoundRect(0, 0, w, h, radius), Key(theme, state, "border"));
  cell.Fill(skinart::RoundRect(1, 1, w - 1, h - 1, radius - 1), Key(theme, state, "fill"));
}

// Marks are drawn on whole pixels so that they stay crisp at 13 x 13.
void Pixels(Canvas& cell, const std::vector<std::pair<int, int>>& pixels, const Colour& colour) {
  for (const auto& [x, y] : pixels) cell.FillPixels(x, y, x + 1, y + 1, colour);
}

// A check box: the box with a slightly rounded corner; "…checked" states
// add a tick, "…mixed" states a bar, both in "NAME.mark".
void DrawCheckBox(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const float w = static_cast<float>(cell.Width()), h = static_cast<float>(cell.Height());
  cell.Fill(skinart::RoundRect(0, 0, w, h, 2), Key(theme, state, "border"));
  cell.Fill(skinart::RoundRect(1, 1, w - 1, h - 1, 1), Key(theme, state, "fill"));
  const int cx = cell.Width() / 2, cy = cell.Height() / 2;  // 6, 6 at 13 x 13
  if (state.find("checked") != std::string::npos) {
    std::vector<std::pair<int, int>> tick;
    // Two pixels tall: down three to the right, then up four.
    const int down[][2] = {{-3, 0}, {-2, 1}, {-1, 2}}, up[][2] = {{0, 1}, {1, 0}, {2, -1}, {3, -2}};
    for (const auto& p : down) tick.push_back({cx + p[0], cy + p[1]}), tick.push_back({cx + p[0], cy + p[1] + 1});
    for (const auto& p : up) tick.push_back({cx + p[0], cy + p[1]}), tick.push_back({cx + p[0], cy + p[1] + 1});
    Pixels(cell, tick, Key(theme, state, "mark"));
  } else if (state.find("mixed") != std::string::npos) {
    cell.FillPixels(cx - 3, cy, cx + 4, cy + 2, Key(theme, state, "mark"));
  }
}

// A radio button: a round box; "…checked" states add a dot of 5 x 5
// pixels with its corners cut, centred on the pixel grid.
void DrawRadioButton(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const float w = static_cast<float>(cell.Width()), h = static_cast<float>(cell.Height());
  cell.Fill(skinart::Circle(w / 2, h / 2, w / 2), Key(theme, state, "border"));
  cell.Fill(skinart::Circle(w / 2, h / 2, w / 2 - 1), Key(theme, state, "fill"));
  if (state.find("checked") == std::string::npos) return;
  const int cx = cell.Width() / 2, cy = cell.Height() / 2;
  const Colour mark = Key(theme, state, "mark");
  cell.FillPixels(cx - 1, cy - 2, cx + 2, cy + 3, mark);
  cell.FillPixels(cx - 2, cy - 1, cx + 3, cy + 2, mark);
}

// The window frame. A state is "PIECE.active" or "PIECE.inactive"; the
// border colours are the INI's own ("Window/BorderActive0" .. 3: outline,
// highlight, edge, fill), so the images and the borders the painter fills
// from them meet without a seam.
std::string Activation(const std::string& state) { return state.substr(state.rfind('.') + 1); }

Colour Border(const ThemeDescription& theme, const std::string& state, int index) {
  const std::string key = Activation(state) == "active" ? "Window/BorderActive" : "Window/BorderInactive";
  return theme.Col(key + std::to_string(index));
}

Colour FrameKey(const ThemeDescription& theme, const std::string& state, const char* part) {
  return theme.Col("frame." + Activation(state) + "." + part);
}

// The caption's rows: the outline on top, the highlight and the edge below
// it, the fill, and a separator line at the bottom towards the bars. The
// middle rows (between the 5-px top and 3-px bottom sizing margins) are one
// colour, so any caption height keeps the lines one pixel.
void DrawCaptionRows(Canvas& cell, int x0, int x1, const std::string& state, const ThemeDescription& theme) {
  const int h = cell.Height();
  cell.FillPixels(x0, 0, x1, h, Border(theme, state, 3));
  cell.FillPixels(x0, 1, x1, 2, Border(theme, state, 1));
  cell.FillPixels(x0, 2, x1, 3, Border(theme, state, 2));
  cell.FillPixels(x0, 3, x1, 5, FrameKey(theme, state, "sheen"));
  cell.FillPixels(x0, h - 1, x1, h, FrameKey(theme, state, "separator"));
  cell.FillPixels(x0, 0, x1, 1, Border(theme, state, 0));
}

// The caption's corners: the side border's columns (outline, highlight,
// edge) turning into the caption's rows. The right one is the left one
// mirrored.
void DrawFrameTopLeft(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const int h = cell.Height();
  DrawCaptionRows(cell, 0, cell.Width(), state, theme);
  cell.FillPixels(2, 2, 3, h - 1, Border(theme, state, 2));
  cell.FillPixels(1, 1, 2, h - 1, Border(theme, state, 1));
  cell.FillPixels(0, 0, 1, h, Border(theme, state, 0));
  // The separator stops at the side border's fill.
  cell.FillPixels(1, h - 1, 3, h, Border(theme, state, 3));
  cell.FillPixels(1, h - 1, 2, h, Border(theme, state, 1));
  cell.FillPixels(2, h - 1, 3, h, Border(theme, state, 2));
}

void DrawFrameTopRight(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  Canvas left(cell.Width(), cell.Height());
  DrawFrameTopLeft(left, state, theme);
  cell.Paste(left.FlippedX(), 0, 0);
}

void DrawFrameTopCenter(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  DrawCaptionRows(cell, 0, cell.Width(), state, theme);
}

// A bottom corner where the window region cuts the frame in steps of 1, 1,
// 2 and 4 pixels (rows H - 4 to H - 1): the outline follows the steps, the
// highlight runs inside it, the rest shows what the borders drew (the
// pixels are transparent). Drawn on whole pixels, as the region cuts them.
void DrawFrameBottomLeft(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const int w = cell.Width(), h = cell.Height();
  const Colour outline = Border(theme, state, 0), highlight = Border(theme, state, 1), fill = Border(theme, state, 3);
  cell.FillPixels(2, h - 4, w, h - 1, fill);
  cell.FillPixels(1, h - 4, 2, h - 2, outline);
  cell.FillPixels(2, h - 4, 3, h - 2, highlight);
  cell.FillPixels(2, h - 2, 4, h - 1, outline);
  cell.FillPixels(4, h - 1, w, h, outline);
}

void DrawFrameBottomRight(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  Canvas left(cell.Width(), cell.Height());
  DrawFrameBottomLeft(left, state, theme);
  cell.Paste(left.FlippedX(), 0, 0);
}

// The face of a status bar: a line on top, a highlight row under it, the
// face. The bar stretches it over its width (so it is the same in every
// column), the frame draws its left columns down its sides next to the bar.
void DrawStatusBarFace(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const int w = cell.Width(), h = cell.Height();
  cell.FillPixels(0, 0, w, h, Key(theme, state, "fill"));
  cell.FillPixels(0, 1, w, 2, Key(theme, state, "highlight"));
  cell.FillPixels(0, 0, w, 1, Key(theme, state, "border"));
}

// A caption button's face behind its glyph while it is hot or pressed.
void DrawCaptionButtonFace(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const float w = static_cast<float>(cell.Width()), h = static_cast<float>(cell.Height());
  cell.Fill(skinart::RoundRect(0, 0, w, h, 2), Key(theme, state, "border"));
  cell.Fill(skinart::RoundRect(1, 1, w - 1, h - 1, 1), Key(theme, state, "fill"));
}

// The caption buttons' glyphs, "KIND.STATE" with KIND close, minimize,
// maximize or restore, inside a square cell of 13, 17 or 23 pixels. Lines
// lie on whole pixels, one pixel wide (two at 23), so they stay crisp; the
// close cross is anti-aliased along its diagonals.
void DrawCaptionGlyph(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const std::string kind = state.substr(0, state.find('.'));
  const std::string look = state.substr(state.find('.') + 1);
  const Colour colour = theme.Col((kind == "close" ? "closeGlyph." : "glyph.") + look);
  const int s = cell.Width();
  const int g = s <= 13 ? 7 : s <= 17 ? 9 : 11;  // the glyph's extent
  const int t = s <= 17 ? 1 : 2;                 // line width
  const int o = (s - g) / 2;
  auto frame = [&](int x, int y, int size, int top) {
    cell.FillPixels(x, y, x + size, y + top, colour);
    cell.FillPixels(x, y + size - t, x + size, y + size, colour);
    cell.FillPixels(x, y, x + t, y + size, colour);
    cell.FillPixels(x + size - t, y, x + size, y + size, colour);
  };
  if (kind == "minimize") {
    cell.FillPixels(o, o + g / 2, o + g, o + g / 2 + t, colour);
  } else if (kind == "maximize") {
    frame(o, o, g, s <= 17 ? t + 1 : t);
  } else if (kind == "restore") {
    const int d = t + 1, size = g - d;
    // The window behind shows its top and right edges only.
    cell.FillPixels(o + d, o, o + g, o + t, colour);
    cell.FillPixels(o + g - t, o, o + g, o + size, colour);
    frame(o, o + d, size, s <= 17 ? t + 1 : t);
  } else {
    const float a = static_cast<float>(o) + 0.5f, b = static_cast<float>(o + g) - 0.5f;
    const float width = s <= 17 ? 1.3f : 2.0f;
    cell.Fill(skinart::Union(skinart::Stroke({{a, a}, {b, b}}, width), skinart::Stroke({{a, b}, {b, a}}, width)),
              colour);
  }
}

std::vector<std::string> Prefixed(const std::string& prefix, const std::vector<std::string>& states) {
  std::vector<std::string> out;
  for (const std::string& s : states) out.push_back(prefix + s);
  return out;
}

}  // namespace

const std::vector<ThemeImage>& ThemeImages() {
  static const std::vector<ThemeImage> images = [] {
    std::vector<ThemeImage> list = {
      // Tool bar buttons and the tab row's navigate buttons; 4 states.
      {"TOOLBARBUTTONS22", "ToolbarButtons22.png", {"hot", "pressed", "checked", "checkedHot"}, 24, 22,
       {8, 8, 8, 8}, Transparency::Alpha, DrawPlate},
      // The property page's and the ribbon's tabs: normal, hot, pressed,
      // selected, selected and hot, selected with the focus.
      {"RIBBONTAB", "RibbonTab.png",
       Prefixed("tab.", {"normal", "hot", "pressed", "selected", "selectedHot", "selectedFocused"}), 24, 24,
       {5, 5, 5, 5}, Transparency::Magenta, DrawRibbonTab},
      // The database tabs: normal, hot, selected, selected and hot.
      {"ACCESSTAB", "AccessTab.png", Prefixed("access.", {"normal", "hot", "selected", "selectedHot"}), 40, 24,
       {5, 10, 22, 10}, Transparency::Magenta, DrawAccessTab},
      // The page under a tab row, and the ribbon's group area (the page's
      // stand-in when a theme has no page).
      {"TABCONTROLPAGE", "TabControlPage.png", {"page"}, 24, 24, {8, 8, 8, 8}, Transparency::Alpha, DrawPage},
      {"RIBBONGROUPS", "RibbonGroups.png", {"groups"}, 24, 24, {8, 8, 8, 8}, Transparency::Alpha, DrawPage},
      // Push buttons: normal, hot, pushed (and checked), disabled, default.
      {"PUSHBUTTON", "PushButton.png", Prefixed("push.", {"normal", "hot", "pushed", "disabled", "default"}), 24, 22,
       {4, 4, 4, 4}, Transparency::Magenta, DrawButtonPlate},
      // Check box marks: unchecked, checked, mixed, each normal, hot,
      // pressed and disabled; scaled whole.
      {"TOOLBARBUTTONCHECKBOX", "ToolbarButtonCheckBox.png",
       Prefixed("check.", {"normal", "hot", "pressed", "disabled", "checked", "checkedHot", "checkedPressed",
                           "checkedDisabled", "mixed", "mixedHot", "mixedPressed", "mixedDisabled"}),
       13, 13, {0, 0, 0, 0}, Transparency::Alpha, DrawCheckBox},
      // Radio marks: unchecked, checked, each normal, hot, pressed, disabled.
      {"TOOLBARBUTTONRADIOBUTTON", "ToolbarButtonRadioButton.png",
       Prefixed("radio.", {"normal", "hot", "pressed", "disabled", "checked", "checkedHot", "checkedPressed",
                           "checkedDisabled"}),
       13, 13, {0, 0, 0, 0}, Transparency::Alpha, DrawRadioButton},
      // The window frame: the caption's corners and its middle, drawn at
      // their own width and stretched down between the 5-px top and 3-px
      // bottom margins; active, inactive.
      {"FRAMETOPLEFT", "FrameTopLeft.png", Prefixed("frameTopLeft.", {"active", "inactive"}), 8, 30, {0, 5, 0, 3},
       Transparency::Alpha, DrawFrameTopLeft, true},
      {"FRAMETOPCENTER", "FrameTopCenter.png", Prefixed("frameTopCenter.", {"active", "inactive"}), 4, 30,
       {0, 5, 0, 3}, Transparency::Alpha, DrawFrameTopCenter},
      {"FRAMETOPRIGHT", "FrameTopRight.png", Prefixed("frameTopRight.", {"active", "inactive"}), 8, 30, {0, 5, 0, 3},
       Transparency::Alpha, DrawFrameTopRight, true},
      // The rounded bottom corners, scaled whole.
      {"FRAMEBOTTOMLEFT", "FrameBottomLeft.png", Prefixed("frameBottomLeft.", {"active", "inactive"}), 8, 8,
       {0, 0, 0, 0}, Transparency::Alpha, DrawFrameBottomLeft},
      {"FRAMEBOTTOMRIGHT", "FrameBottomRight.png", Prefixed("frameBottomRight.", {"active", "inactive"}), 8, 8,
       {0, 0, 0, 0}, Transparency::Alpha, DrawFrameBottomRight},
      // The sides next to a frame-painted status bar, light or dark pane.
      {"STATUSBARLIGHT", "StatusBarLight.png", {"statusLight"}, 16, 22, {0, 0, 0, 0}, Transparency::Alpha,
       DrawStatusBarFace},
      {"STATUSBARDARK", "StatusBarDark.png", {"statusDark"}, 16, 22, {0, 0, 0, 0}, Transparency::Alpha,
       DrawStatusBarFace},
      // Caption button faces: hot or pressed, hot and pressed; the close
      // button has its own.
      {"FRAMECAPTIONBUTTON", "FrameCaptionButton.png", Prefixed("captionButton.", {"hot", "pressed"}), 21, 21,
       {3, 3, 3, 3}, Transparency::Alpha, DrawCaptionButtonFace},
      {"FRAMECAPTIONCLOSEBUTTON", "FrameCaptionCloseButton.png", Prefixed("closeButton.", {"hot", "pressed"}), 21,
       21, {3, 3, 3, 3}, Transparency::Alpha, DrawCaptionButtonFace},
  };
    // Caption button glyphs at 13, 17 and 23 px: normal, hot or pressed,
    // hot and pressed, inactive frame, disabled.
    static const std::string kGlyphNames[][2] = {{"CLOSE", "Close"}, {"MINIMIZE", "Minimize"},
                                                 {"MAXIMIZE", "Maximize"}, {"RESTORE", "Restore"}};
    static std::deque<std::string> names;  // ThemeImage holds C strings; a deque keeps them in place
    for (const auto& glyph : kGlyphNames)
      for (int size : {13, 17, 23}) {
        names.push_back("FRAMECAPTION" + glyph[0] + std::to_string(size));
        const char* name = names.back().c_str();
        names.push_back("FrameCaption" + glyph[1] + std::to_string(size) + ".png");
        std::string kind = glyph[1];
        kind[0] = static_cast<char>(kind[0] - 'A' + 'a');
        list.push_back({name, names.back().c_str(),
                        Prefixed(kind + ".", {"normal", "hot", "pressed", "inactive", "disabled"}), size, size,
                        {0, 0, 0, 0}, Transparency::Alpha, DrawCaptionGlyph});
      }
    AddBarImages(list);
    AddScrollPartImages(list);
    AddCommandBarImages(list);
    AddRibbonImages(list);
    AddRibbonLookImages(list);
    AddBackstageImages(list);
    return list;
  }();
  return images;
}

const std::vector<ThemeKey>& ThemeKeys() {
  static const std::vector<ThemeKey> keys = [] {
    std::vector<ThemeKey> list = {
      {"TabManager", "FrameBorder"},   {"TabManager", "DarkShadow"},      {"TabManager", "LightShadow"},
      {"TabManager", "AccessBorder"},  {"TabManager", "AccessHeader"},    {"Ribbon", "RibbonFace"},
      {"Ribbon", "TabNormalText"},     {"Ribbon", "TabSelectedText"},     {"Window", "ButtonFace"},
      {"Window", "HighlightChecked"},  {"Window", "HighlightSelected"},   {"Window", "WindowFrame"},
      {"Controls", "GroupBoxFrame"},
      {"Window", "BorderActive0"},     {"Window", "BorderActive1"},       {"Window", "BorderActive2"},
      {"Window", "BorderActive3"},     {"Window", "BorderInactive0"},     {"Window", "BorderInactive1"},
      {"Window", "BorderInactive2"},   {"Window", "BorderInactive3"},     {"Window", "CaptionTextActive"},
      {"Window", "CaptionTextInActive"}, {"Window", "CaptionTextActiveTitle"},
  };
    AddBarKeys(list);
    AddScrollPartKeys(list);
    AddCommandBarKeys(list);
    AddRibbonKeys(list);
    AddRibbonLookKeys(list);
    AddBackstageKeys(list);
    return list;
  }();
  return keys;
}

const std::vector<FlatKey>& FlatKeys() {
  static const std::vector<FlatKey> keys = [] {
    std::vector<FlatKey> k;
    auto add = [&k](const std::string& section, std::initializer_list<std::pair<const char*, const char*>> pairs) {
      for (const auto& [key, role] : pairs) k.push_back({section, key, role});
    };
    // What the frames check against their command-bar theme; the
    // description gives both.
    add("Theme", {{"Compatibility", ""}, {"Name", ""}});
    add("TabManager",
        {{"Button", "face"},
         {"ButtonPressed", "pressed"},
         {"ButtonHighlighted", "hot"},
         {"ButtonHighlightedClose", "accentHot"},
         {"ButtonSelected", "accent"},
         {"ButtonSelectedPressed", "pressed"},
         {"ButtonSelectedHighlighted", "accentHot"},
         {"ButtonBorderHot", "=-1"},
         {"Text", "text"},
         {"TextPressed", "pressedText"},
         {"TextHighlighted", "textHot"},
         {"TextHighlightedClose", "textOnAccent"},
         // On the selected face: the accent itself where the selected
         // tab keeps the plain face (the Office 2013 row), else the
         // text on the accent.
         {"TextSelected", "selectedText"},
         {"TextSelectedPressed", "selectedText"},
         // Also every caption of a tab row that is not active, on the
         // plain face: the text colour, not the one on the accent.
         {"TextSelectedHighlighted", "text"},
         {"ActiveFilesGlyph", "mark"},
         {"ActiveFilesGlyphPressed", "pressedText"},
         {"ActiveFilesGlyphHighlighted", "accent"},
         {"ActiveFilesBack", "face"},
         {"ActiveFilesBackPressed", "pressed"},
         {"ActiveFilesBackHighlighted", "hot"},
         {"FrameBorder", "header"},
         {"AutoHideFace", "header"},
         {"HeaderFace", "header"},
         {"PaneFace", "pane"},
         {"NonActiveButton", "face"},
         {"NonActiveButtonHighlighted", "hot"},
         {"NonActiveButtonSelected", "inactive"},
         {"NonActiveButtonSelectedPressed", "inactive"},
         {"NonActiveButtonSelectedHighlighted", "inactive"},
         {"NonActiveText", "text"},
         {"NonActiveTextHighlighted", "textHot"},
         {"NonActiveTextSelected", "inactiveText"},
         {"NonActiveTextSelectedPressed", "inactiveText"},
         {"NonActiveTextSelectedHighlighted", "inactiveText"},
         {"ButtonSeparator", "border"},
         {"NonActiveButtonSeparator", "border"}});
    add("TabClient", {{"Back", "client"}, {"Border", "border"}});
    add("TabManager.Active", {{"ClientBack", "client"}});
    add("TabManager.Inactive", {{"ClientBack", "client"}});
    add("TabManager.NavigationButton.Normal", {{"Back", "header"}, {"Border", "header"}, {"Text", "mark"}});
    add("TabManager.NavigationButton.Highlighted", {{"Back", "hot"}, {"Border", "borderHot"}, {"Text", "textHot"}});
    add("TabManager.NavigationButton.Pressed", {{"Back", "pressed"}, {"Border", "pressed"}, {"Text", "pressedText"}});
    // One style per tab state, active and inactive rows alike but for the
    // selected tab, which loses its accent in an inactive row.
    struct Style {
      const char* name;
      const char *back, *text, *navBack, *navText, *navHotBack;
    };
    const Style styles[] = {{"Active.TabButton.Normal", "header", "text", "header", "mark", "hot"},
                            {"Active.TabButton.Highlighted", "hot", "textHot", "hot", "mark", "face"},
                            {"Active.TabButton.Selected", "accent", "textOnAccent", "accent", "textOnAccent",
                             "accentHot"},
                            {"Inactive.TabButton.Normal", "header", "text", "header", "mark", "hot"},
                            {"Inactive.TabButton.Highlighted", "hot", "textHot", "hot", "mark", "face"},
                            {"Inactive.TabButton.Selected", "inactive", "inactiveText", "inactive", "inactiveText",
                             "hot"}};
    for (const Style& s : styles) {
      const bool onAccent = std::string(s.navText) == "textOnAccent";
      add(std::string("TabManager.") + s.name,
          {{"Back", s.back},
           {"Border", s.back},
           {"BorderMargin", "=0 0 0 0"},
           {"Text", s.text},
           {"NavigateButtonNormalBack", s.navBack},
           {"NavigateButtonNormalBorder", s.navBack},
           {"NavigateButtonNormalText", s.navText},
           {"NavigateButtonHighlightedBack", s.navHotBack},
           {"NavigateButtonHighlightedBorder", onAccent ? s.navHotBack : "borderHot"},
           {"NavigateButtonHighlightedText", onAccent ? "textOnAccent" : "textHot"},
           {"NavigateButtonPressedBack", "pressed"},
           {"NavigateButtonPressedBorder", "pressed"},
           {"NavigateButtonPressedText", "pressedText"}});
    }
    add("Controls.Button",
        {{"Back", "face"},
         {"BackHilite", "hot"},
         {"BackPushed", "pressed"},
         {"BackDisabled", "backDisabled"},
         {"Border", "border"},
         {"BorderHilite", "borderHot"},
         {"BorderPushed", "borderPushed"},
         {"BorderDisabled", "borderDisabled"},
         {"Text", "text"},
         {"TextCheck", "text"},
         {"TextHilite", "textHot"},
         {"TextPushed", "pressedText"},
         {"TextDisabled", "textDisabled"},
         {"Mark", "mark"},
         {"MarkHilite", "markHot"},
         {"MarkPushed", "pressedText"},
         {"MarkDisabled", "markDisabled"}});
    add("Controls", {{"GroupBoxFrame", "border"}});
    AddScrollPartFlatKeys(k);
    AddBarFlatKeys(k);
    AddBackstageFlatKeys(k);
    AddColorSetFlatKeys(k);
    AddFrameFlatKeys(k);
    AddRibbonFlatKeys(k);
    return k;
  }();
  return keys;
}

}  // namespace themeart
