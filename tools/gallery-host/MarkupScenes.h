#pragma once
// The markup page's scenes: markup texts drawn side by side at 96 and 144
// DPI beside their source. Scene tables live in files by family
// (MarkupScenes*.cpp); MarkupPage.cpp shoots them.

#include "platform/platform.h"

#include <vector>

class CKTPMarkupUIElement;

namespace galleryhost {

struct MarkupScene {
  const wchar_t* name;
  const wchar_t* title;
  const wchar_t* note;                  // what to look for, under the title
  std::vector<const wchar_t*> markups;  // drawn side by side, in this order
  // Run on each loaded tree of the scene's text of that index before it is
  // measured (the host's part: a mouse resting on an element); may be NULL.
  void (*prepare)(CKTPMarkupUIElement* pRoot, size_t nText) = nullptr;
  // Run after each tree is drawn at rc of the board at nDpi (the host's
  // marks over the drawing); may be NULL.
  void (*annotate)(CKTPMarkupUIElement* pRoot, HDC hDC, const RECT& rc, int nDpi) = nullptr;
};

// Text: inlines, hyperlinks, wrapping and trimming, alignment, baselines,
// line breaks and embedded elements (MarkupScenesText.cpp).
const std::vector<MarkupScene>& markupTextScenes();

// Layout panels and brushes found by key (MarkupScenesLayout.cpp).
const std::vector<MarkupScene>& markupLayoutScenes();

// Shapes, transforms with a hit-tested point, viewboxes
// (MarkupScenesShapes.cpp).
const std::vector<MarkupScene>& markupShapeScenes();

}  // namespace galleryhost
