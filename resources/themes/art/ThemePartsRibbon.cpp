// The ribbon's images and INI keys: the groups (client, caption, separator,
// the button a reduced group shows, its popup's background, the option
// button), the tab separators, the file tab, the quick-access strip and its
// buttons, the round system button, the groups' scroll buttons, the popups'
// frames, the application menu, the joined faces of grouped controls, and
// the context tabs' families in seven hues.
//
// Colours come from a few "ribbon.*" lines of the description and the
// button plates' state colours (hot, pressed, checked ...). A state name is
// "PIECE.LOOK" (LOOK: normal, hot, pressed ...); a context image's state
// starts with its colour word ("BLUE.tab.hot").
//
// The context hues all have one lightness ("context.lightness", in the
// perceptual OKLab space) and one chroma ("context.chroma"), so that no
// colour shouts louder than another; their hue angles lie far enough apart
// to tell them apart, which the build checks (ContextHueDistance).
#include <algorithm>
#include <cmath>
#include <deque>
#include <stdexcept>

#include "ThemeParts.h"

namespace themeart {

using skinart::Canvas;
using skinart::Colour;

namespace {

constexpr float kRibbonPi = 3.14159265f;

// The look of a state: what follows its last dot.
std::string RibbonLook(const std::string& state) { return state.substr(state.rfind('.') + 1); }

Colour RibbonCol(const ThemeDescription& theme, const std::string& key) { return theme.Col("ribbon." + key); }

// --- The context hues. -------------------------------------------------------

struct ContextHue {
  const char* word;  // the painters' colour word
  const char* file;  // in file names
  float angle;       // OKLab hue, degrees
};

// In the painters' order, 1 to 7.
const ContextHue kContextHues[] = {
    {"BLUE", "Blue", 255.0f},   {"YELLOW", "Yellow", 95.0f}, {"GREEN", "Green", 145.0f},
    {"RED", "Red", 25.0f},      {"PURPLE", "Purple", 315.0f}, {"CYAN", "Cyan", 200.0f},
    {"ORANGE", "Orange", 58.0f},
};

float LinearToSrgb(float c) { return c <= 0.0031308f ? 12.92f * c : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f; }

// OKLCh to sRGB; false when the colour lies outside sRGB.
bool OkLchToRgb(float l, float c, float hDeg, Colour& out) {
  const float h = hDeg * kRibbonPi / 180.0f;
  const float a = c * std::cos(h), b = c * std::sin(h);
  const float l_ = l + 0.3963377774f * a + 0.2158037573f * b;
  const float m_ = l - 0.1055613458f * a - 0.0638541728f * b;
  const float s_ = l - 0.0894841775f * a - 1.2914855480f * b;
  const float L = l_ * l_ * l_, M = m_ * m_ * m_, S = s_ * s_ * s_;
  const float r = 4.0767416621f * L - 3.3077115913f * M + 0.2309699292f * S;
  const float g = -1.2684380046f * L + 2.6097574011f * M - 0.3413193965f * S;
  const float bl = -0.0041960863f * L - 0.7034186147f * M + 1.7076147010f * S;
  const float eps = 1e-4f;
  if (r < -eps || g < -eps || bl < -eps || r > 1 + eps || g > 1 + eps || bl > 1 + eps) return false;
  out = Colour{LinearToSrgb(std::clamp(r, 0.0f, 1.0f)), LinearToSrgb(std::clamp(g, 0.0f, 1.0f)),
               LinearToSrgb(std::clamp(bl, 0.0f, 1.0f)), 1.0f};
  return true;
}

// A hue at a lightness and chroma, the chroma lowered until it fits sRGB
// (the lightness is kept: it is what the hues share).
Colour HueColour(float l, float c, float angle) {
  Colour out;
  for (float chroma = c; chroma > 0.0f; chroma -= 0.002f)
    if (OkLchToRgb(l, chroma, angle, out)) return out;
  OkLchToRgb(l, 0.0f, angle, out);
  return out;
}

const ContextHue& HueOf(const std::string& state) {
  const std::string word = state.substr(0, state.find('.'));
  for (const ContextHue& hue : kContextHues)
    if (word == hue.word) return hue;
  throw std::runtime_error("no context colour in state " + state);
}

float Number(const ThemeDescription& theme, const char* key, float fallback) {
  return theme.Has(key) ? std::stof(theme.Text(key)) : fallback;
}

// The tones of a hue: the strong header, a border, the selected tab's fill
// and the pale band and group face. Each tone has the same lightness in
// every hue.
struct HueTones {
  Colour strong, border, tab, tabHot, pale, group, groupHot;
};

HueTones Tones(const ThemeDescription& theme, const std::string& state) {
  const ContextHue& hue = HueOf(state);
  const float l = Number(theme, "context.lightness", 0.72f), c = Number(theme, "context.chroma", 0.12f);
  HueTones t;
  t.strong = HueColour(l, c, hue.angle);
  t.border = HueColour(l - 0.14f, c, hue.angle);
  t.tab = HueColour(0.975f, c * 0.18f, hue.angle);
  t.tabHot = HueColour(0.93f, c * 0.35f, hue.angle);
  t.pale = HueColour(0.94f, c * 0.28f, hue.angle);
  t.group = HueColour(0.985f, c * 0.10f, hue.angle);
  t.groupHot = HueColour(0.995f, c * 0.05f, hue.angle);
  return t;
}

// --- Shapes. -----------------------------------------------------------------

// A plate with a border and a flat fill, rounded by r.
void Plate(Canvas& cell, const Colour& border, const Colour& fill, float r) {
  const float w = static_cast<float>(cell.Width()), h = static_cast<float>(cell.Height());
  cell.Fill(skinart::RoundRect(0, 0, w, h, r), border);
  cell.Fill(skinart::RoundRect(1, 1, w - 1, h - 1, std::max(r - 1, 0.0f)), fill);
}

// A state plate of the button colours ("hot.fill", "hot.border" ...), with
// its inner highlight.
void StatePlate(Canvas& cell, const ThemeDescription& theme, const std::string& look, float r) {
  const float w = static_cast<float>(cell.Width()), h = static_cast<float>(cell.Height());
  Plate(cell, theme.Col(look + ".border"), theme.Col(look + ".fill"), r);
  cell.Fill(skinart::RoundFrame(1, 1, w - 1, h - 1, std::max(r - 1, 0.0f), 1), theme.Col(look + ".highlight"));
}

// A tab: rounded top corners, open at the bottom.
void TabShape(Canvas& cell, const Colour& border, const Colour& fill, const Colour& highlight) {
  const float w = static_cast<float>(cell.Width()), h = static_cast<float>(cell.Height());
  cell.Fill(skinart::RoundRect(0, 0, w, h + 4, 3), border);
  cell.Fill(skinart::RoundRect(1, 1, w - 1, h + 4, 2), fill);
  cell.Fill(skinart::Minus(skinart::RoundRect(1, 1, w - 1, h + 4, 2), skinart::RoundRect(2, 2, w - 2, h + 4, 1)),
            highlight);
}

// A triangle pointing right (or left) that fills the cell but for half a
// pixel at each side.
void Arrow(Canvas& cell, const Colour& colour, bool left) {
  const float w = static_cast<float>(cell.Width()), h = static_cast<float>(cell.Height());
  const float tip = left ? 0.5f : w - 0.5f, back = left ? w - 0.5f : 0.5f;
  cell.Fill(skinart::Polygon({{back, 0.5f}, {tip, h / 2}, {back, h - 0.5f}}), colour);
}

// --- The pieces. --------------------------------------------------------------

// The group's face: the upper part, square at the bottom where the caption
// joins it.
void DrawGroupClient(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const bool hot = RibbonLook(state) == "hot";
  const float w = static_cast<float>(cell.Width()), h = static_cast<float>(cell.Height());
  cell.Fill(skinart::RoundRect(0, 0, w, h + 4, 3), RibbonCol(theme, hot ? "group.hotBorder" : "group.border"));
  cell.Fill(skinart::RoundRect(1, 1, w - 1, h + 4, 2), RibbonCol(theme, hot ? "group.hot" : "group.fill"));
}

// The caption strip under a group: square at the top, rounded below.
void DrawGroupCaption(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const bool hot = RibbonLook(state) == "hot";
  const float w = static_cast<float>(cell.Width()), h = static_cast<float>(cell.Height());
  cell.Fill(skinart::RoundRect(0, -4, w, h, 3), RibbonCol(theme, hot ? "group.hotBorder" : "group.border"));
  cell.Fill(skinart::RoundRect(1, -4, w - 1, h - 1, 2), RibbonCol(theme, hot ? "caption.hot" : "caption.fill"));
  cell.FillPixels(1, 0, cell.Width() - 1, 1, RibbonCol(theme, "line"));
}

// A context tab's group: the whole group in the hue's pale tones.
void DrawContextGroupClient(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const HueTones t = Tones(theme, state);
  const bool hot = RibbonLook(state) == "hot";
  Plate(cell, hot ? t.border : t.border.Mix(Colour::Rgb(0xFFFFFF), 0.45f), hot ? t.groupHot : t.group, 3);
}

// A context group without a colour of its own: the neutral face, a caption
// strip in the caption colour.
void DrawNeutralContextGroupClient(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  DrawGroupClient(cell, state, theme);
}

// The separator right of a group: a line that fades at both ends.
void DrawGroupSeparator(Canvas& cell, const std::string&, const ThemeDescription& theme) {
  const int h = cell.Height();
  const Colour line = RibbonCol(theme, "line");
  for (int y = 0; y < h; ++y) {
    const float t = static_cast<float>(y) / static_cast<float>(h - 1);
    const float fade = std::min(1.0f, std::min(t, 1.0f - t) * 4.0f);
    cell.FillPixels(1, y, 2, y + 1, line.WithAlpha(fade));
    cell.FillPixels(2, y, 3, y + 1, Colour::Rgb(0xFFFFFF, 0.7f * fade));
  }
}

// A page: a plate without highlight ("TABCONTROLPAGE"'s kind).
void DrawContextClient(Canvas& cell, const std::string& state, const ThemeDescription&, const HueTones& t) {
  (void)state;
  Plate(cell, t.border.Mix(Colour::Rgb(0xFFFFFF), 0.5f), t.group, 3);
}

void DrawContextClientOf(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  DrawContextClient(cell, state, theme, Tones(theme, state));
}

void DrawGroupPopupBackground(Canvas& cell, const std::string&, const ThemeDescription& theme) {
  Plate(cell, RibbonCol(theme, "group.border"), RibbonCol(theme, "group.fill"), 3);
  const float w = static_cast<float>(cell.Width()), h = static_cast<float>(cell.Height());
  cell.Fill(skinart::RoundFrame(1, 1, w - 1, h - 1, 2, 1), Colour::Rgb(0xFFFFFF, 0.8f));
}

void DrawContextGroupPopupBackground(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const HueTones t = Tones(theme, state);
  Plate(cell, t.border, t.group, 3);
  const float w = static_cast<float>(cell.Width()), h = static_cast<float>(cell.Height());
  cell.Fill(skinart::RoundFrame(1, 1, w - 1, h - 1, 2, 1), Colour::Rgb(0xFFFFFF, 0.8f));
}

// The button of a reduced group: normal looks like a small group, hot and
// pressed take the button plates.
void DrawGroupButton(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const std::string look = RibbonLook(state);
  if (look == "normal")
    Plate(cell, RibbonCol(theme, "group.border"), RibbonCol(theme, "group.fill"), 3);
  else
    StatePlate(cell, theme, look, 3);
}

void DrawContextGroupButton(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const HueTones t = Tones(theme, state);
  const std::string look = RibbonLook(state);
  if (look == "normal") Plate(cell, t.border.Mix(Colour::Rgb(0xFFFFFF), 0.45f), t.group, 3);
  else if (look == "hot") Plate(cell, t.border, t.tabHot, 3);
  else Plate(cell, t.border, t.pale.Mix(t.strong, 0.35f), 3);
}

// The plate behind a small icon on a reduced group's button, scaled whole.
void DrawGroupButtonIcon(Canvas& cell, const std::string&, const ThemeDescription& theme) {
  Plate(cell, RibbonCol(theme, "group.border"), Colour::Rgb(0xFFFFFF), 4);
}

// A reduced group on the quick-access toolbar: a small framed group.
void DrawGroupQuickAccess(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const std::string look = RibbonLook(state);
  if (look == "normal")
    Plate(cell, RibbonCol(theme, "group.border").WithAlpha(0.6f), RibbonCol(theme, "group.fill").WithAlpha(0.7f), 2);
  else
    StatePlate(cell, theme, look, 2);
}

// The option button (the launcher): a corner and an arrow towards it.
void DrawOptionButton(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const std::string look = RibbonLook(state);
  const int w = cell.Width(), h = cell.Height();
  if (look == "hot" || look == "pressed") StatePlate(cell, theme, look, 2);
  const Colour glyph = RibbonCol(theme, look == "disabled" ? "glyph.disabled" : look == "normal" ? "glyph" : "glyph.hot");
  // The corner: two lines on whole pixels.
  cell.FillPixels(4, 4, w - 6, 5, glyph);
  cell.FillPixels(4, 4, 5, h - 5, glyph);
  // The arrow towards the bottom right.
  const float x1 = static_cast<float>(w) - 4.5f, y1 = static_cast<float>(h) - 4.5f;
  cell.Fill(skinart::Stroke({{6.5f, 6.5f}, {x1 - 0.5f, y1 - 0.5f}}, 1.2f), glyph);
  cell.FillPixels(w - 8, h - 5, w - 4, h - 4, glyph);
  cell.FillPixels(w - 5, h - 8, w - 4, h - 4, glyph);
}

// The line between compressed tabs, fading towards the top.
void DrawTabSeparator(Canvas& cell, const std::string&, const ThemeDescription& theme) {
  const int h = cell.Height();
  for (int y = 0; y < h; ++y) {
    const float fade = std::min(1.0f, static_cast<float>(y) / static_cast<float>(h) * 3.0f);
    cell.FillPixels(0, y, 1, y + 1, RibbonCol(theme, "line").WithAlpha(fade));
  }
}

void DrawContextTabSeparator(Canvas& cell, const std::string&, const ThemeDescription& theme) {
  cell.FillPixels(0, 0, cell.Width(), cell.Height(), RibbonCol(theme, "contextLine"));
}

// A context tab: the ordinary tab's shape in the hue's tones.
void DrawContextTab(Canvas& cell, const std::string& state, const ThemeDescription&, const HueTones& t) {
  const std::string look = RibbonLook(state);
  if (look == "normal") TabShape(cell, t.border.Mix(Colour::Rgb(0xFFFFFF), 0.6f), t.pale, t.pale);
  else if (look == "hot") TabShape(cell, t.border, t.tabHot, Colour::Rgb(0xFFFFFF));
  else if (look == "pressed") TabShape(cell, t.border, t.pale.Mix(t.strong, 0.3f), t.tabHot);
  else if (look == "selected") TabShape(cell, t.border, t.tab, Colour::Rgb(0xFFFFFF));
  else TabShape(cell, t.strong.Mix(t.border, 0.5f), t.tab, t.tabHot);
}

void DrawContextTabOf(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  DrawContextTab(cell, state, theme, Tones(theme, state));
}

// The header over a run of context tabs: the strong hue across the top
// rows, fading into the pale band.
void DrawContextHeader(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const HueTones t = Tones(theme, state);
  const int w = cell.Width(), h = cell.Height();
  cell.FillPixels(0, 0, w, h, t.pale.WithAlpha(0.85f));
  cell.FillPixels(0, 0, w, 4, t.strong);
  cell.FillPixels(0, 4, 1, h, t.strong.WithAlpha(0.6f));
  cell.FillPixels(w - 1, 4, w, h, t.strong.WithAlpha(0.6f));
  (void)theme;
}

// The band behind a run of context tabs.
void DrawContextBackground(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const HueTones t = Tones(theme, state);
  const int w = cell.Width(), h = cell.Height();
  cell.FillPixels(0, 0, w, h, t.pale.WithAlpha(0.6f));
  cell.FillPixels(0, 0, 1, h, t.strong.WithAlpha(0.5f));
  cell.FillPixels(w - 1, 0, w, h, t.strong.WithAlpha(0.5f));
  (void)theme;
}

// The glass behind caption and tab row on a flat composited frame: clear at
// the top, the ribbon's face rising towards the bottom rows, where the tab
// row stands. Every column is alike between the side margins.
void DrawTabBackgroundDwm(Canvas& cell, const std::string&, const ThemeDescription& theme) {
  const int w = cell.Width(), h = cell.Height();
  const Colour face = theme.Col("Ribbon/RibbonFace");
  for (int y = 0; y < h; ++y) {
    const float t = static_cast<float>(y) / static_cast<float>(h - 1);
    cell.FillPixels(0, y, w, y + 1, face.WithAlpha(t * t * 0.9f));
  }
}

void DrawSystemIconSeparator(Canvas& cell, const std::string&, const ThemeDescription& theme) {
  DrawGroupSeparator(cell, "", theme);
}

// The quick-access strip beside the round system button: a lighter band
// with rounded ends.
void DrawQuickAccessArea(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const bool dwm = RibbonLook(state) == "dwm";
  const float w = static_cast<float>(cell.Width()), h = static_cast<float>(cell.Height());
  const Colour fill = RibbonCol(theme, "quickAccess.fill");
  cell.Fill(skinart::RoundRect(0, 0, w, h, 3), RibbonCol(theme, "quickAccess.border").WithAlpha(dwm ? 0.6f : 1.0f));
  cell.Fill(skinart::RoundRect(1, 1, w - 1, h - 1, 2), fill.WithAlpha(dwm ? 0.55f : 1.0f));
}

// The band of a quick-access toolbar below the ribbon.
void DrawQuickAccessFrame(Canvas& cell, const std::string&, const ThemeDescription& theme) {
  const int w = cell.Width(), h = cell.Height();
  cell.FillPixels(0, 0, w, h, RibbonCol(theme, "quickAccess.fill"));
  cell.FillPixels(0, 0, w, 1, RibbonCol(theme, "group.border"));
  cell.FillPixels(0, h - 1, w, h, RibbonCol(theme, "group.border"));
  cell.FillPixels(0, 1, w, 2, Colour::Rgb(0xFFFFFF));
}

// The customise button: a bar over a small triangle; the more button: a
// double chevron. Both on the button plates while hot or open.
void DrawQuickAccessGlyphButton(Canvas& cell, const std::string& state, const ThemeDescription& theme, bool more) {
  const std::string look = RibbonLook(state);
  if (look == "hot" || look == "pressed" || look == "checked") StatePlate(cell, theme, look, 2);
  const Colour glyph =
      RibbonCol(theme, look == "disabled" ? "glyph.disabled" : look == "normal" ? "glyph" : "glyph.hot");
  const int cx = cell.Width() / 2, cy = cell.Height() / 2;
  if (more) {
    for (int k = 0; k < 2; ++k) {
      const int x = cx - 3 + 3 * k;
      for (int i = 0; i < 3; ++i) {
        cell.FillPixels(x + i, cy - 2 + i, x + i + 1, cy - 1 + i, glyph);
        cell.FillPixels(x + i, cy + 2 - i, x + i + 1, cy + 3 - i, glyph);
      }
    }
    return;
  }
  cell.FillPixels(cx - 2, cy - 3, cx + 3, cy - 2, glyph);
  for (int i = 0; i < 3; ++i) cell.FillPixels(cx - 2 + i, cy + i, cx + 3 - i, cy + i + 1, glyph);
}

void DrawQuickAccessButton(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  DrawQuickAccessGlyphButton(cell, state, theme, false);
}

void DrawQuickAccessMore(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  DrawQuickAccessGlyphButton(cell, state, theme, true);
}

// The round system button: the accent in a ring, lighter while hot and
// deeper while its menu is open.
void DrawSystemButtonRound(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const std::string look = RibbonLook(state);
  const float w = static_cast<float>(cell.Width()), h = static_cast<float>(cell.Height());
  const float r = std::min(w, h) / 2;
  const Colour accent = RibbonCol(theme, "accent");
  const Colour fill = look == "hot" ? accent.Mix(Colour::Rgb(0xFFFFFF), 0.25f)
                      : look == "pressed" ? accent.Mix(Colour::Rgb(0x000000), 0.25f)
                                          : accent;
  cell.Fill(skinart::Circle(w / 2, h / 2, r), RibbonCol(theme, "accentBorder"));
  cell.Fill(skinart::Circle(w / 2, h / 2, r - 1), fill);
  cell.Fill(skinart::Ring(w / 2, h / 2, r - 1.5f, 1.0f), Colour::Rgb(0xFFFFFF, 0.45f));
  // A soft sheen over the upper half.
  cell.Fill([w, h, r](float x, float y) {
              const float dx = x - w / 2, dy = y - h * 0.36f;
              return y < h / 2 && dx * dx + dy * dy < (r * 0.72f) * (r * 0.72f);
            },
            Colour::Rgb(0xFFFFFF, 0.18f));
}

// The file tab: a tab in the accent; 7 states: normal, hot, open, open and
// hot, under the keyboard, disabled, pressed.
void DrawFileButton(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const std::string look = RibbonLook(state);
  const Colour accent = RibbonCol(theme, "accent");
  Colour fill = accent;
  if (look == "hot") fill = accent.Mix(Colour::Rgb(0xFFFFFF), 0.18f);
  else if (look == "open") fill = accent.Mix(Colour::Rgb(0x000000), 0.22f);
  else if (look == "openHot") fill = accent.Mix(Colour::Rgb(0x000000), 0.12f);
  else if (look == "keyboard") fill = accent.Mix(Colour::Rgb(0xFFFFFF), 0.32f);
  else if (look == "disabled") fill = accent.Mix(Colour::Rgb(0xC3CBD5), 0.7f);
  else if (look == "pressed") fill = accent.Mix(Colour::Rgb(0x000000), 0.35f);
  const float w = static_cast<float>(cell.Width()), h = static_cast<float>(cell.Height());
  cell.Fill(skinart::RoundRect(0, 0, w, h + 3, 3), RibbonCol(theme, "accentBorder"));
  cell.Fill(skinart::RoundRect(1, 1, w - 1, h + 3, 2), fill);
  if (look == "keyboard") cell.Fill(skinart::RoundFrame(1, 1, w - 1, h + 3, 2, 1), Colour::Rgb(0xFFFFFF));
}

// The groups' scroll buttons: a plate rounded on the outer side; their
// glyphs, drawn at their own size, an arrow.
void DrawGroupsScroll(Canvas& cell, const std::string& state, const ThemeDescription& theme, bool left) {
  const std::string look = RibbonLook(state);
  Canvas plate(cell.Width() + 4, cell.Height());
  if (look == "normal") Plate(plate, RibbonCol(theme, "group.border"), RibbonCol(theme, "group.fill"), 3);
  else StatePlate(plate, theme, look, 3);
  // The inner side is cut straight: the plate runs on under the groups.
  Canvas piece(cell.Width(), cell.Height());
  for (int y = 0; y < cell.Height(); ++y)
    for (int x = 0; x < cell.Width(); ++x) {
      const Colour& c = plate.At(left ? x : x + 4, y);
      if (!c.Transparent()) piece.FillPixels(x, y, x + 1, y + 1, c);
    }
  cell.Paste(piece, 0, 0);
}

void DrawGroupsScrollLeft(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  DrawGroupsScroll(cell, state, theme, true);
}
void DrawGroupsScrollRight(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  DrawGroupsScroll(cell, state, theme, false);
}

void DrawScrollGlyph(Canvas& cell, const std::string& state, const ThemeDescription& theme, bool left) {
  const std::string look = RibbonLook(state);
  Arrow(cell, RibbonCol(theme, look == "normal" ? "glyph" : look == "hot" ? "glyph.hot" : "glyph.pressed"), left);
}
void DrawScrollLeftGlyph(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  DrawScrollGlyph(cell, state, theme, true);
}
void DrawScrollRightGlyph(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  DrawScrollGlyph(cell, state, theme, false);
}

// A popup's frame: a border, a light inner line, the face.
void DrawPopupFrame(Canvas& cell, const std::string&, const ThemeDescription& theme) {
  const int w = cell.Width(), h = cell.Height();
  cell.FillPixels(0, 0, w, h, RibbonCol(theme, "popup.border"));
  cell.FillPixels(1, 1, w - 1, h - 1, Colour::Rgb(0xFFFFFF));
  cell.FillPixels(2, 2, w - 2, h - 2, theme.Col("Ribbon/RibbonFace"));
}

// The application menu: a frame with a band at the top where the system
// button shows through and a band at the bottom that holds its buttons.
void DrawSystemMenu(Canvas& cell, const std::string&, const ThemeDescription& theme) {
  const int w = cell.Width(), h = cell.Height();
  const Colour border = RibbonCol(theme, "popup.border"), band = RibbonCol(theme, "caption.fill");
  cell.FillPixels(0, 0, w, h, border);
  cell.FillPixels(1, 1, w - 1, h - 1, band);
  // The list's frame lies inside the sizing margins, its white face across
  // them, so both stay one pixel and flat at any size.
  cell.FillPixels(5, 19, w - 5, h - 31, RibbonCol(theme, "group.border"));
  cell.FillPixels(6, 20, w - 6, h - 32, Colour::Rgb(0xFFFFFF));
}

void DrawSystemMenuButton(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const std::string look = RibbonLook(state);
  if (look == "normal") Plate(cell, RibbonCol(theme, "group.border"), RibbonCol(theme, "group.fill"), 2);
  else StatePlate(cell, theme, look, 2);
}

// The joined faces of grouped controls: normal, hot, pressed, checked,
// checked and hot. The single piece is rounded on both sides, the left and
// right pieces on their own side; a divider closes every piece but the last.
void DrawJoined(Canvas& cell, const std::string& state, const ThemeDescription& theme, bool roundLeft,
                bool roundRight) {
  const std::string look = RibbonLook(state);
  const int w = cell.Width(), h = cell.Height();
  const int extendLeft = roundLeft ? 0 : 3, extendRight = roundRight ? 0 : 3;
  Canvas wide(w + extendLeft + extendRight, h);
  if (look == "normal") Plate(wide, RibbonCol(theme, "group.border"), Colour::Rgb(0xFFFFFF), 2);
  else StatePlate(wide, theme, look, 2);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) cell.FillPixels(x, y, x + 1, y + 1, wide.At(x + extendLeft, y));
  // The divider towards the next piece, in the piece's border colour.
  if (!roundRight)
    cell.FillPixels(w - 1, 0, w, h, look == "normal" ? RibbonCol(theme, "group.border") : theme.Col(look + ".border"));
}

void DrawJoinedSingle(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  DrawJoined(cell, state, theme, true, true);
}
void DrawJoinedLeft(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  DrawJoined(cell, state, theme, true, false);
}
void DrawJoinedCenter(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  DrawJoined(cell, state, theme, false, false);
}
void DrawJoinedRight(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  DrawJoined(cell, state, theme, false, true);
}

std::vector<std::string> RibbonStates(const std::string& prefix, const std::vector<std::string>& looks) {
  std::vector<std::string> out;
  for (const std::string& look : looks) out.push_back(prefix + look);
  return out;
}

}  // namespace

void AddRibbonImages(std::vector<ThemeImage>& images) {
  const Transparency A = Transparency::Alpha;
  auto add = [&images](ThemeImage image) { images.push_back(image); };
  // Groups: the face and caption (normal, the group under the mouse).
  add({"RIBBONGROUPCLIENT", "GroupFace.png", RibbonStates("group.", {"normal", "hot"}), 24, 48,
       {5, 5, 5, 5}, A, DrawGroupClient});
  add({"RIBBONGROUPCAPTION", "GroupCaptionStrip.png", RibbonStates("groupCaption.", {"normal", "hot"}), 24, 18,
       {5, 5, 5, 5}, A, DrawGroupCaption});
  add({"CONTEXTTABGROUPCLIENT", "ContextGroupFace.png", RibbonStates("contextGroup.", {"normal", "hot"}), 24,
       48, {5, 5, 5, 5}, A, DrawNeutralContextGroupClient});
  add({"CONTEXTTABGROUPCAPTION", "ContextGroupCaptionStrip.png", RibbonStates("contextCaption.", {"normal", "hot"}),
       24, 18, {5, 5, 5, 5}, A, DrawGroupCaption});
  {
    ThemeImage separator{"RIBBONGROUPSEPARATOR", "GroupSeparator.png", {"groupSeparator"}, 3, 48,
                         {0, 0, 0, 0}, A, DrawGroupSeparator};
    add(separator);
  }
  add({"RIBBONGROUPBUTTON", "ReducedGroupButton.png", RibbonStates("", {"normal", "hot", "pressed"}), 42, 66,
       {5, 5, 5, 5}, A, DrawGroupButton});
  add({"RIBBONGROUPBUTTONICON", "ReducedGroupIconPlate.png", {"groupButtonIcon"}, 32, 32, {0, 0, 0, 0}, A,
       DrawGroupButtonIcon});
  add({"RIBBONGROUPQUICKACCESS", "QuickAccessGroupButton.png", RibbonStates("", {"normal", "hot", "pressed"}), 22,
       22, {2, 2, 2, 2}, A, DrawGroupQuickAccess});
  add({"RIBBONGROUPPOPUPBACKGROUND", "GroupPopupFace.png", {"groupPopup"}, 24, 24, {8, 8, 8, 8}, A,
       DrawGroupPopupBackground});
  {
    // Drawn at its own size in the caption's corner.
    ThemeImage option{"RIBBONOPTIONBUTTON", "GroupOptionButton.png",
                      RibbonStates("", {"normal", "hot", "pressed", "disabled"}), 15, 14, {0, 0, 0, 0}, A,
                      DrawOptionButton};
    add(option);
  }
  // Tabs.
  add({"RIBBONTABSEPARATOR", "TabDivider.png", {"tabSeparator"}, 1, 22, {0, 0, 0, 0}, A, DrawTabSeparator});
  add({"CONTEXTTABSEPARATOR", "ContextTabDivider.png", {"contextTabSeparator"}, 1, 22, {0, 0, 0, 0}, A,
       DrawContextTabSeparator});
  // The caption and the bar.
  {
    // Its bottom rows are drawn in the tab row and its upper rows in the
    // caption, each at its own height: only its columns are stretched.
    ThemeImage dwm{"RIBBONTABBACKGROUNDDWM", "GlassTabBand.png", {"tabBackgroundDwm"}, 24, 52,
                   {10, 0, 10, 0}, A, DrawTabBackgroundDwm};
    dwm.ownHeight = true;
    add(dwm);
  }
  add({"SYSTEMICONSEPARATOR", "IconDivider.png", {"iconSeparator"}, 3, 16, {0, 0, 0, 0}, A,
       DrawSystemIconSeparator});
  add({"RIBBONQUICKACCESSAREA", "QuickAccessStrip.png", {"quickAccess.plain"}, 40, 22, {16, 3, 16, 3}, A,
       DrawQuickAccessArea});
  add({"RIBBONQUICKACCESSAREADWM", "QuickAccessGlassStrip.png", {"quickAccess.dwm"}, 40, 22, {16, 3, 16, 3}, A,
       DrawQuickAccessArea});
  add({"RIBBONQUICKACCESSFRAME", "QuickAccessBand.png", {"quickAccessFrame"}, 24, 26, {3, 3, 3, 3}, A,
       DrawQuickAccessFrame});
  {
    // Their glyphs stand in the middle: they are drawn over buttons of
    // about their own size, so nothing between the margins must stay alike.
    ThemeImage customize{"RIBBONQUICKACCESSBUTTON", "QuickAccessCustomize.png",
                         RibbonStates("", {"normal", "hot", "pressed", "checked", "disabled"}), 13, 22, {2, 2, 2, 2},
                         A, DrawQuickAccessButton};
    customize.ownSize = true;
    add(customize);
    ThemeImage more{"RIBBONQUICKACCESSMORE", "QuickAccessOverflow.png",
                    RibbonStates("", {"normal", "hot", "pressed", "checked"}), 13, 22, {2, 2, 2, 2}, A,
                    DrawQuickAccessMore};
    more.ownSize = true;
    add(more);
  }
  add({"FRAMESYSTEMBUTTON", "SystemButtonRound.png", RibbonStates("systemButton.", {"normal", "hot", "pressed"}), 40,
       40, {0, 0, 0, 0}, A, DrawSystemButtonRound});
  add({"FRAMESYSTEMBUTTON52", "SystemButtonWide.png",
       RibbonStates("systemButtonLarge.", {"normal", "hot", "pressed"}), 52, 52, {0, 0, 0, 0}, A,
       DrawSystemButtonRound});
  add({"FILEBUTTON", "FileTab.png",
       RibbonStates("file.", {"normal", "hot", "open", "openHot", "keyboard", "disabled", "pressed"}), 56, 24,
       {3, 3, 3, 3}, A, DrawFileButton});
  add({"RIBBONGROUPSSCROLLLEFT", "ScrollPlateLeft.png", RibbonStates("", {"normal", "hot", "pressed"}), 12,
       24, {4, 6, 3, 6}, A, DrawGroupsScrollLeft});
  add({"RIBBONGROUPSSCROLLRIGHT", "ScrollPlateRight.png", RibbonStates("", {"normal", "hot", "pressed"}), 12,
       24, {3, 6, 4, 6}, A, DrawGroupsScrollRight});
  {
    ThemeImage left{"RIBBONGROUPSSCROLLLEFTGLYPH", "ScrollArrowLeft.png",
                    RibbonStates("", {"normal", "hot", "pressed"}), 5, 9, {0, 0, 0, 0}, A, DrawScrollLeftGlyph};
    ThemeImage right{"RIBBONGROUPSSCROLLRIGHTGLYPH", "ScrollArrowRight.png",
                     RibbonStates("", {"normal", "hot", "pressed"}), 5, 9, {0, 0, 0, 0}, A, DrawScrollRightGlyph};
    add(left);
    add(right);
  }
  add({"MOREPOPUPBARFRAME", "OverflowPopupFrame.png", {"morePopup"}, 24, 24, {4, 4, 4, 4}, A, DrawPopupFrame});
  add({"POPUPBARFRAME", "PopupFrame.png", {"popup"}, 24, 24, {4, 4, 4, 4}, A, DrawPopupFrame});
  add({"RIBBONSYSTEMMENU", "ApplicationMenu.png", {"systemMenu"}, 64, 96, {6, 20, 6, 32}, A, DrawSystemMenu});
  add({"RIBBONSYSTEMMENUBUTTON", "MenuFootButton.png", RibbonStates("", {"normal", "hot"}), 24, 22,
       {2, 2, 2, 2}, A, DrawSystemMenuButton});
  // Grouped controls.
  const std::vector<std::string> joined = {"normal", "hot", "pressed", "checked", "checkedHot"};
  add({"TOOLBARBUTTONSSPECIALSINGLE", "JoinedSingle.png", RibbonStates("", joined), 22, 22,
       {2, 2, 2, 2}, A, DrawJoinedSingle});
  add({"TOOLBARBUTTONSSPECIALLEFT", "JoinedLeft.png", RibbonStates("", joined), 22, 22, {2, 2, 2, 2},
       A, DrawJoinedLeft});
  add({"TOOLBARBUTTONSSPECIALCENTER", "JoinedCenter.png", RibbonStates("", joined), 22, 22,
       {2, 2, 2, 2}, A, DrawJoinedCenter});
  add({"TOOLBARBUTTONSSPECIALRIGHT", "JoinedRight.png", RibbonStates("", joined), 22, 22,
       {2, 2, 2, 2}, A, DrawJoinedRight});

  // The context tabs' families, one per hue.
  static std::deque<std::string> names;  // ThemeImage holds C strings
  auto name = [](const std::string& s) { return (names.push_back(s), names.back().c_str()); };
  for (const ContextHue& hue : kContextHues) {
    const std::string word = hue.word, file = hue.file;
    const std::string prefix = word + ".";
    add({name("CONTEXTTAB" + word), name(file + "Tab.png"),
         RibbonStates(prefix + "tab.", {"normal", "hot", "pressed", "selected", "selectedHot"}), 24, 24,
         {5, 5, 5, 5}, A, DrawContextTabOf});
    add({name("CONTEXTTAB" + word + "HEADER"), name(file + "Header.png"), {prefix + "header"}, 24, 24, {2, 4, 2, 2},
         A, DrawContextHeader});
    add({name("CONTEXTTAB" + word + "BACKGROUND"), name(file + "Band.png"), {prefix + "band"}, 24, 24,
         {2, 2, 2, 2}, A, DrawContextBackground});
    add({name("CONTEXTTAB" + word + "CLIENT"), name(file + "Page.png"), {prefix + "client"}, 24, 24, {8, 8, 8, 8},
         A, DrawContextClientOf});
    add({name("CONTEXTTAB" + word + "GROUPCLIENT"), name(file + "GroupFace.png"),
         RibbonStates(prefix + "group.", {"normal", "hot"}), 24, 48, {5, 5, 5, 5}, A, DrawContextGroupClient});
    add({name("CONTEXTTAB" + word + "GROUPBUTTON"), name(file + "ReducedGroup.png"),
         RibbonStates(prefix + "groupButton.", {"normal", "hot", "pressed"}), 42, 66, {5, 5, 5, 5}, A,
         DrawContextGroupButton});
    add({name("CONTEXTTAB" + word + "GROUPPOPUPBACKGROUND"), name(file + "GroupPopup.png"), {prefix + "groupPopup"},
         24, 24, {8, 8, 8, 8}, A, DrawContextGroupPopupBackground});
  }
}

void AddRibbonKeys(std::vector<ThemeKey>& keys) {
  const ThemeKey ribbon[] = {
      {"Ribbon", "RibbonInactiveFace"},
      {"Ribbon", "TabHighlightText"},
      {"Ribbon", "GroupCaptionText"},
      {"Ribbon", "MinimizedFrameEdgeHighLight"},
      {"Ribbon", "MinimizedFrameEdgeShadow"},
      {"Ribbon", "RecentFileListEdgeShadow"},
      {"Ribbon", "RecentFileListEdgeHighLight"},
      {"Ribbon", "FileButtonText"},
      {"Ribbon", "RecentFileListBackground"},
  };
  keys.insert(keys.end(), std::begin(ribbon), std::end(ribbon));
}

float ContextHueDistance(const ThemeDescription& theme) {
  // The closest two headers as drawn (the chroma lowered where a hue leaves
  // sRGB), in 0..255 steps summed over red, green and blue.
  std::vector<Colour> strong;
  for (const ContextHue& hue : kContextHues) strong.push_back(Tones(theme, std::string(hue.word) + ".x").strong);
  float closest = 1e9f;
  for (size_t i = 0; i < strong.size(); ++i)
    for (size_t j = i + 1; j < strong.size(); ++j)
      closest = std::min(closest, 255.0f * (std::fabs(strong[i].r - strong[j].r) + std::fabs(strong[i].g - strong[j].g) +
                                            std::fabs(strong[i].b - strong[j].b)));
  return closest;
}

}  // namespace themeart
