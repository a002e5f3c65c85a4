// What a theme is made of: the images the painters ask for by name and the
// INI keys they read. Adding an image or a key is one line in a table of
// ThemeParts.cpp (and, for a key, its value in each description).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ThemeDescription.h"
#include "resources/skins/art/Canvas.h"

namespace themeart {

// How an image shows what is behind it. Alpha: a 32-bit PNG whose edges are
// blended by the store. Magenta: the painter's untouched pixels become
// RGB(255, 0, 255), which the painters skip; nothing drawn may be magenta.
enum class Transparency { Alpha, Magenta };

// Draws one state (cell) of an image: the state's name picks its colours.
using StatePainter = void (*)(skinart::Canvas& cell, const std::string& state, const ThemeDescription& theme);

struct ThemeImage {
  const char* name;  // what a painter passes to the store, upper case
  const char* file;  // file name inside the theme's folder
  std::vector<std::string> states;  // top to bottom
  int width, cellHeight;            // at 96 DPI; a description may set "size.NAME = W x H" (whole strip)
  int margins[4];                   // sizing margins left, top, right, bottom, as the painters draw it;
                                    // all 0: the painters scale the image whole (marks)
  Transparency transparency;
  StatePainter paint;
  // Drawn at its own width (a frame corner): only its rows are stretched,
  // so only they must stay alike between the margins.
  bool ownWidth = false;
  // Drawn at its own size, scaled with the DPI only (a glyph on a plate):
  // nothing is stretched, so nothing must stay alike between the margins.
  bool ownSize = false;
  // Drawn at its own height, stretched only sideways (a band whose rows
  // are drawn where they fall): only its columns must stay alike.
  bool ownHeight = false;
};

struct ThemeKey {
  const char* section;
  const char* key;
};

const std::vector<ThemeImage>& ThemeImages();
// The images and keys of one part family each, in files of their own,
// added to the tables above.
void AddBarImages(std::vector<ThemeImage>& images);  // ThemePartsBars.cpp
void AddBarKeys(std::vector<ThemeKey>& keys);
void AddScrollPartImages(std::vector<ThemeImage>& images);  // ThemeScrollParts.cpp
void AddScrollPartKeys(std::vector<ThemeKey>& keys);
void AddCommandBarImages(std::vector<ThemeImage>& images);  // ThemePartsCommandBars.cpp
void AddCommandBarKeys(std::vector<ThemeKey>& keys);
void AddRibbonImages(std::vector<ThemeImage>& images);  // ThemePartsRibbon.cpp
void AddRibbonKeys(std::vector<ThemeKey>& keys);
// The least difference between two context hues' headers as drawn
// (0..255 steps summed over red, green and blue); the build refuses hues
// closer than kContextHueMinDistance.
float ContextHueDistance(const ThemeDescription& theme);
constexpr float kContextHueMinDistance = 60.0f;
void AddRibbonLookImages(std::vector<ThemeImage>& images);  // ThemePartsRibbonLook.cpp
void AddRibbonLookKeys(std::vector<ThemeKey>& keys);
void AddBackstageImages(std::vector<ThemeImage>& images);  // ThemePartsBackstage.cpp
void AddBackstageKeys(std::vector<ThemeKey>& keys);
// True when the painters scale the image whole instead of as a nine-grid.
inline bool ScaledWhole(const ThemeImage& image) {
  return image.margins[0] == 0 && image.margins[1] == 0 && image.margins[2] == 0 && image.margins[3] == 0;
}
// The keys every bitmap theme's INI carries; a description gives each one's value.
const std::vector<ThemeKey>& ThemeKeys();

// A key of the flat themes (descriptions with "flat = 1": an INI, no
// images). Its value is the description's own "Section/Key" line when it
// has one, else its palette colour "flat.ROLE"; a role starting with '='
// is the value itself. With a second role `towards`, the colour is ROLE's
// moved the fraction `fade` of the way to that role's colour (a text
// dimmed towards the face it stands on).
struct FlatKey {
  std::string section, key, role;
  std::string towards = {};
  float fade = 0.0f;
};
const std::vector<FlatKey>& FlatKeys();
// The flat INIs' scroll-bar, progress, slider and gallery keys
// (ThemeScrollParts.cpp).
void AddScrollPartFlatKeys(std::vector<FlatKey>& keys);
// The flat INIs' status-bar and message-bar keys (ThemePartsBars.cpp).
void AddBarFlatKeys(std::vector<FlatKey>& keys);
// The flat INIs' backstage page colours (ThemePartsBackstage.cpp).
void AddBackstageFlatKeys(std::vector<FlatKey>& keys);
// The flat INIs' colour-state sets of menus, the ribbon, tool bars, check
// boxes, check marks and combo boxes (ThemePartsColorSets.cpp).
void AddColorSetFlatKeys(std::vector<FlatKey>& keys);
// The flat INIs' frame keys (ThemeFrameKeys.cpp).
void AddFrameFlatKeys(std::vector<FlatKey>& keys);

// Writes the default looks' 24 markup frame parts into the folder and packs
// them into one archive (names sorted, one fixed time: the same bytes on
// every build); throws naming what failed.
void WriteFrameMarkupParts(const std::string& folder, const std::string& zipPath);
// The flat looks' eight frame parts (borders and caption buttons), written
// and packed the same way.
void WriteModernFrameParts(const std::string& folder, const std::string& zipPath);
// The default looks' 67 markup ribbon parts by entry name (packed beside the
// frame's parts; the two caption parts are the frame's own).
std::map<std::string, std::string> RibbonMarkupParts();
// The same parts for the flat painters: drawn in the "Theme.Colors" brushes
// they publish (so they parse only in such a painter's context).
std::map<std::string, std::string> FlatRibbonMarkupParts();
// The flat INIs' ribbon keys: the painters' colours, the brushes they
// publish, the context colours, the backstage caption (ThemeRibbonFlatKeys.cpp).
void AddRibbonFlatKeys(std::vector<FlatKey>& keys);
// The "XAML_STYLE" archive: the markup ribbon's 67 parts and the flat
// frames' 12 (the eight Modern UI parts and the native looks' four restore
// states), written and packed like the frame's.
void WriteXamlStyleParts(const std::string& folder, const std::string& zipPath);

// The ribbon's background motifs of one scheme (a flat description's
// "motif.style", "motif.scheme", "motif.ink" and "motif.wash" lines): the
// fourteen drawings at SMALL (200 x 52), MEDIUM (1.5 times) and LARGE (2.5
// times), each named as the ribbon painter composes it (style, scheme,
// size, drawing: OFFICE2013LIGHTGRAYSMALLTREERINGS) with a file name of its
// own (Office2013LightgraySmallTreeRings.png). They carry alpha and fade out
// towards the left edge. (art/ThemeMotifs.cpp)
struct MotifImage {
  std::string name;
  std::string file;
  skinart::Canvas canvas;
};
std::vector<MotifImage> DrawMotifs(const std::string& style, const std::string& scheme, const skinart::Colour& ink,
                                   float washAlpha);

}  // namespace themeart
