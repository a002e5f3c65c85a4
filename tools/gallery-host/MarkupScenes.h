#pragma once
// The markup page's scenes: markup texts drawn side by side at 96 and 144
// DPI beside their source. Scene tables live in files by family
// (MarkupScenes*.cpp); MarkupPage.cpp shoots them.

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
};

// Text: inlines, hyperlinks, wrapping and trimming, alignment, baselines,
// line breaks and embedded elements (MarkupScenesText.cpp).
const std::vector<MarkupScene>& markupTextScenes();

// Layout panels and brushes found by key (MarkupScenesLayout.cpp).
const std::vector<MarkupScene>& markupLayoutScenes();

}  // namespace galleryhost
