// The parts a skin draws from images: for each, the INI section it fills,
// its file, frame size and states, sizing, and the painter that draws one
// frame from the skin's description. The same table serves every skin, so
// that all skins give the skin framework the same parts.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"
#include "SkinDescription.h"

namespace skinart {

using FramePainter = std::function<void(Canvas&, int frame)>;

struct Margins {
  int left = 0, right = 0, top = 0, bottom = 0;
};

struct SkinPart {
  std::string section;              // INI section, e.g. "Button.PushButton" or "Header"
  std::string file;                 // image file name without ".png"
  int width = 0, height = 0;        // one frame
  std::vector<std::string> states;  // one name per frame, frame i is state i + 1
  Margins margins;
  std::string sizing = "Stretch";  // Stretch, TrueSize or Tile
  std::vector<std::string> extra;  // further INI lines of the section
  FramePainter paint;
  // A glyph drawn at its true size over the background (GlyphType ImageGlyph).
  int glyphWidth = 0, glyphHeight = 0;
  FramePainter glyph;
  // Another part whose image this one shows in the designed skins.
  std::string sameImageAs;
  // What the part is drawn over, per frame, for pictures of it (the gallery);
  // empty: the dialog face.
  std::vector<Colour> backdrop;
};

std::vector<SkinPart> SkinParts(const SkinDescription& skin);

// Class code and part number of a section, from the vocabulary of the skin
// framework; part 0 for a class section. Throws for a name it does not know.
int PartNumber(const std::string& section);
std::string ClassName(const std::string& section);  // upper case

}  // namespace skinart
