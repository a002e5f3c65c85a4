#pragma once
// The markup page's scenes: markup texts drawn side by side at 96 and 144
// DPI beside their source. Scene tables live in files by family
// (MarkupScenes*.cpp); MarkupPage.cpp shoots them.

#include "platform/platform.h"

#include <memory>
#include <string>
#include <vector>

class CKTPMarkupImageTimerOverride;
class CKTPMarkupUIElement;

namespace galleryhost {

class Album;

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
  // Run on each tree of the scene's text of that index after it is measured
  // (its pictures loaded) and before it is drawn (the host's part: an
  // animation moved on); may be NULL.
  void (*ready)(CKTPMarkupUIElement* pRoot, size_t nText) = nullptr;
};

// Text: inlines, hyperlinks, wrapping and trimming, alignment, baselines,
// line breaks and embedded elements (MarkupScenesText.cpp).
const std::vector<MarkupScene>& markupTextScenes();

// Layout panels and brushes found by key (MarkupScenesLayout.cpp).
const std::vector<MarkupScene>& markupLayoutScenes();

// Shapes and transforms with a hit-tested point (MarkupScenesShapes.cpp).
const std::vector<MarkupScene>& markupShapeScenes();

// Grids with pixel, auto and star definitions, spans, limits and a clipped
// one; uniform grids (MarkupScenesGrids.cpp).
const std::vector<MarkupScene>& markupGridScenes();

// Buttons, check boxes and radio buttons in their states, and scripts a
// click or a timer drives (MarkupScenesControls.cpp). The states come from
// the host's mouse messages through a hidden host window of the page's.
const std::vector<MarkupScene>& markupControlScenes();

// Scroll viewers: the bars, the positions, and a bar under the host's mouse
// (hot, pressed and held, a thumb dragged) (MarkupScenesControls.cpp).
const std::vector<MarkupScene>& markupScrollScenes();

// Pictures from files, animated, vector and command icons; the viewbox's
// stretch modes (MarkupScenesImages.cpp). Shot while an ImageScenePictures
// lives.
const std::vector<MarkupScene>& markupImageScenes();

// The image scenes' picture files, drawn by code and written into a
// temporary folder of the host's, the host's image manager with its command
// icons, and the animation timers held by the host (none fires by itself:
// a scene moves a GIF on by firing them), for as long as the object lives.
// One at a time; the page's thread.
class ImageScenePictures {
 public:
  ImageScenePictures();
  ~ImageScenePictures();
  ImageScenePictures(const ImageScenePictures&) = delete;
  ImageScenePictures& operator=(const ImageScenePictures&) = delete;

 private:
  std::unique_ptr<CKTPMarkupImageTimerOverride> timers_;
  std::wstring folder_;
  std::vector<std::wstring> written_;
};

// The markup text with "%PICTURES%" replaced by the pictures' folder while
// an ImageScenePictures lives (the page shows the text as written).
std::wstring expandPictureFolder(const wchar_t* markup);

// One scene on a board of its own: the source beside each text drawn at 96
// and 144 DPI through GDI and GDI+, saved as the scene's name
// (MarkupPage.cpp).
void shootMarkupScene(Album& album, const MarkupScene& scene);

// A real window: markup drawn in it around an edit control the window
// container hosts, taken from the screen (MarkupPageWindow.cpp).
void shootMarkupWindowContainer(Album& album);

// A real window showing a markup tree, the mouse moved onto an element with
// a "ToolTip", and the tip window that appears, taken from the screen
// (MarkupPageWindow.cpp).
void shootMarkupToolTip(Album& album);

}  // namespace galleryhost
