#pragma once
// The parts of the "command-bars format" page (Pages.h): a frame window
// with its command-bars object (the menu bar and Standard bar of the
// command-bars frame page, CommandBarsFramePage.h) and three bars of its
// own, made by the page as a program makes them:
// - Format (second top row): a font combo with its list, Bold, Italic and
//   Underline, a font-colour split button whose popup holds a resizable
//   colour gallery under two group labels, and a style combo whose drop-down
//   is a gallery;
// - Paragraph (third top row): a spacing edit box with its label, grey hint,
//   spin and buddy buttons, an inline gallery of quick styles with its
//   three scroll buttons, a table button whose popup holds the grid
//   selector, and a shapes button whose popup holds a gallery of markup
//   items;
// - Status (bottom): three progress bars, two hyperlinks, two check boxes
//   and three radio buttons.
// What a saved layout does not keep (the texts typed, the checks, the
// selections and the progress a program reports) is put on by dress(), as
// the program's own state would put it on. UI thread, toolkit started.

#include "platform/platform.h"

#include <initializer_list>
#include <memory>
#include <string>

#include "tools/gallery-host/commandbars-frame/CommandBarsFramePage.h"

class CKTPCommandBar;
class CKTPCommandBars;
class CKTPControl;
class CKTPControlGallery;
class CKTPPopupBar;
class CKTPToolBar;

namespace galleryhost {

class Album;

class FormatFrame {
 public:
  FormatFrame(int nTheme, bool bRightToLeft, CommandIconStore& icons);
  // In a look of its setup (size and title the page's own).
  FormatFrame(const CommandBarsFrame::Setup& look, CommandIconStore& icons);
  ~FormatFrame();
  FormatFrame(const FormatFrame&) = delete;
  FormatFrame& operator=(const FormatFrame&) = delete;

  bool ready() const { return ready_; }
  CommandBarsFrame& scene() { return *scene_; }
  // The page's bars by their ids (after a load they are other objects).
  CKTPToolBar* format() const;
  CKTPToolBar* paragraph() const;
  CKTPToolBar* status() const;
  // The control of that id on the page's bars, null when there is none.
  CKTPControl* find(int nId) const;

  // The state a running program puts on its controls.
  void dress();
  // Every popup closed, the cursor parked and the frame repainted.
  void settle();
  // "format-<what>-<look tag>" ("format-bars-theme0-rtl").
  std::wstring pictureName(const std::wstring& what) const;
  // Adds a look's note to a description: "(theme 0, right to left)".
  std::wstring look() const;

  // Makes the three bars, filled; false when a bar could not be made.
  bool addBars();

 private:
  std::unique_ptr<CommandBarsFrame> scene_;
  bool ready_ = false;
};

// The bars' controls (CommandBarsFormatBars.cpp).
void fillFormatBar(CKTPToolBar* pBar);
void fillParagraphBar(CKTPToolBar* pBar);
void fillStatusBar(CKTPToolBar* pBar);

// The upload's progress on the Status bar's middle bar, in percent.
void setUploadProgress(FormatFrame& frame, int nPercent);

// The gallery items (CommandBarsFormatGalleries.cpp): the colour swatches
// of the font-colour gallery, the quick styles and the style combo's rows,
// each in a collection attached to its command's action.
constexpr int kQuickStyleWidth = 74;
constexpr int kQuickStyleHeight = 58;
void makeFormatGalleryItems(CKTPCommandBars* pOwner);
// The shapes gallery (CommandBarsFormatShapes.cpp): its items, each a
// markup tree; the gallery control on Insert Shape's popup; and the scene
// of the popup open with a shape under the mouse.
void makeShapeGalleryItems(CKTPCommandBars* pOwner);
void addShapeGallery(CKTPPopupBar* pPopup);
void shootFormatShapes(Album& album, FormatFrame& frame);
// The index of the colour gallery's swatch in a row (0 to 5 the theme
// colours, 6 the standard ones) and a column (0 to 9).
int colourSwatchIndex(int nRow, int nColumn);

// The page's icons: font colour, highlight, spacing reset, table, quick
// styles (CommandBarsFormatIcons.cpp).
void addFormatIcons(CKTPImageManager* pIcons);
// The quick styles' card alone at the given sizes: the ribbon's gallery of
// them shows it once it folds into a large button.
void addQuickStylesIcon(CKTPImageManager* pIcons, std::initializer_list<int> sizes);

// The real mouse, moved or clicked at a point of the screen, the bars
// given time to follow it.
void moveMouseTo(POINT ptScreen);
void clickMouseAt(POINT ptScreen);
// A bar's client point on the screen.
CPoint screenPoint(CKTPCommandBar* pBar, CPoint ptClient);
// The popup bar a popup control opens, or null.
CKTPPopupBar* popupBarOf(CKTPControl* pControl);
// Opens the popup of a control of the page as a click does; the popup, or
// null (the picture missed) when it did not open.
CKTPPopupBar* openFor(Album& album, FormatFrame& frame, int nId, const std::wstring& name,
                      const std::wstring& description);
// The first gallery control on a popup bar, or null.
CKTPControlGallery* galleryOn(CKTPPopupBar* pPopup);
// The real mouse on a gallery's item, which the gallery then draws hot;
// whether it does.
bool hoverItem(CKTPControlGallery* pGallery, int nIndex);

// The pictures (CommandBarsFormatScenes.cpp, CommandBarsFormatPersist.cpp).
void shootFormatScenes(Album& album, FormatFrame& frame);
// Single scenes of it: the bars at rest (the Spacing box's grey hint), the
// font combo's list dropped, the colour gallery open with a swatch hot.
void shootFormatBars(Album& album, FormatFrame& frame);
void shootFormatFontList(Album& album, FormatFrame& frame);
void shootFormatColours(Album& album, FormatFrame& frame);
void shootFormatPersistence(Album& album, FormatFrame& frame);

}  // namespace galleryhost
