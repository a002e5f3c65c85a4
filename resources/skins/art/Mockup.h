// A picture of a sample dialog in a skin, put together from the skin's own
// images the way the skin framework lays them out (nine-grid stretching,
// true-size parts centred), for the gallery: it shows how the parts read
// together before any program runs. Texts are not drawn here; they are
// returned as annotations for the gallery to write over the picture.
#pragma once

#include <string>
#include <vector>

#include "Canvas.h"
#include "SkinDescription.h"
#include "SkinParts.h"

namespace skinart {

struct MockupText {
  int x, y;  // top-left of the text
  int size;  // pixels
  uint32_t rgb;
  bool bold;
  std::string text;
};

Canvas DrawMockup(const SkinDescription& skin, const std::vector<SkinPart>& parts, std::vector<MockupText>& texts);

// A few controls at 96, 120 and 144 DPI, one row each: control rectangles
// scaled, images stretched with unscaled sizing margins, true-size images
// scaled, and the caption kept at the programs' 24 pixels.
Canvas DrawDpiSample(const SkinDescription& skin, const std::vector<SkinPart>& parts, std::vector<MockupText>& texts);

}  // namespace skinart
