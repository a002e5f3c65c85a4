#pragma once
// The parts of the "command bars" page (Pages.h): real command bars and
// controls filled from the host's resources and drawn icons, laid out by
// the controls collection and drawn by a look onto the page's boards. Each
// bar here is a hidden window the page makes only to give the look a client
// rectangle and a reading direction; its pixels come from drawing it into a
// bitmap of its size, so that a board holds many bars in their states at
// once. UI thread, toolkit started.

#include "platform/platform.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/testkit/testkit.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"

class CKTPImageManager;
class CKTPPaintManager;

namespace galleryhost {

class Album;
class Board;

// The space between a board's edges and what it shows, and between the
// pictures on it.
constexpr int kBarsMargin = 24;
constexpr int kBarsGap = 14;

// The look of one theme id at one DPI, made for the page and dropped after:
// the process-wide DPI helper is set for the object's life, and the fonts
// follow the DPI as a program started on such a display would get them. A
// colour set given goes into the paint manager's system-theme setting (-1
// leaves the look's own setting), and prepare runs on the new look (its
// seams), both before its metrics are read.
class LookAtDpi {
 public:
  LookAtDpi(int nTheme, int nDpi, int nSystemTheme = -1,
            const std::function<void(CKTPPaintManager*)>& prepare = nullptr);
  ~LookAtDpi();
  LookAtDpi(const LookAtDpi&) = delete;
  LookAtDpi& operator=(const LookAtDpi&) = delete;

  CKTPPaintManager* look() const { return look_; }
  int theme() const { return theme_; }
  int dpi() const { return dpi_; }
  int scale(int n) const;

 private:
  int theme_;
  int dpi_;
  int savedX_;
  int savedY_;
  CKTPPaintManager* look_ = nullptr;
};

// Gives a look the system's fonts scaled from the display's DPI to nDpi, as
// a program started on such a display gets them (nothing at the display's
// own DPI). A later RefreshMetrics reads the system's again.
void scaleLookFonts(CKTPPaintManager* pLook, int nDpi);

// The drawn command icons at 16, 24, 32 and 48 pixels, by command id.
class CommandIconStore {
 public:
  CommandIconStore();
  ~CommandIconStore();
  CommandIconStore(const CommandIconStore&) = delete;
  CommandIconStore& operator=(const CommandIconStore&) = delete;
  CKTPImageManager* manager() const { return manager_; }

 private:
  CKTPImageManager* manager_;
};

// One bar of the page: a command bar of a type and position with its own
// look and icons, in a hidden window (mirrored when right to left).
class GalleryBar {
 public:
  GalleryBar(const LookAtDpi& look, CKTPImageManager* pIcons, int nType, int nPosition, bool bRightToLeft = false,
             CKTPCommandBar* pBar = nullptr);
  ~GalleryBar();
  GalleryBar(const GalleryBar&) = delete;
  GalleryBar& operator=(const GalleryBar&) = delete;

  CKTPCommandBar* bar() const { return bar_; }
  CKTPControl* add(int nType, int nId, bool bBeginGroup = false);
  CKTPControl* find(int nId) const;
  // A control that belongs to the bar without being one of its controls
  // (the expand and hide buttons); the bar lets it go when it goes.
  CKTPControl* special();

  // Rows for a tool bar, columns for a popup bar; extra widens the borders
  // (room for the expand button). The window takes the size.
  CSize layout(const CRect& rcExtra = CRect(0, 0, 0, 0));
  CSize size() const { return size_; }
  // The bar drawn by its look into a bitmap of its size (mirrored when right
  // to left), with the specials drawn after it by the caller's function.
  testkit::Image picture(const std::function<void(CDC*)>& extra = nullptr);
  const LookAtDpi& look() const { return look_; }

 private:
  const LookAtDpi& look_;
  CKTPCommandBar* bar_ = nullptr;
  bool rtl_;
  CSize size_{0, 0};
  std::vector<CKTPControl*> specials_;
};

// The bars of the page (CommandBarsPageBars.cpp), each filled as a program
// fills it, with its controls put into the states the picture shows.
enum class StandardStates { rest, first, second };
void fillStandardBar(GalleryBar& bar, StandardStates states);
void fillLargeBar(GalleryBar& bar);
enum class FieldStates { rest, hot, active, disabled };
void fillFieldsBar(GalleryBar& bar, FieldStates states);
// The File menu from the host's MENU resource.
bool fillFileMenu(GalleryBar& bar);

// One board of every bar for a theme at a DPI, in a reading direction
// (CommandBarsPage.cpp).
void shootCommandBarsBoard(Album& album, CommandIconStore& icons, int nTheme, int nDpi, bool bRightToLeft);
// Three frames of the File menu fading in and of it sliding in
// (CommandBarsPageFrames.cpp).
void shootCommandBarsFrames(Album& album, CommandIconStore& icons);
// The scroll-bar control in its states, themed and classic, and a window's
// bars under the real mouse (CommandBarsPageScroll.cpp).
void shootCommandBarsScroll(Album& album);
// Bars living in a frame window, in themes 0 and 8: hot and held under the
// real mouse with a tooltip, keyboard navigation, a hosted slider window
// (CommandBarsPageLive.cpp).
void shootCommandBarsLive(Album& album, CommandIconStore& icons);
// What the screen shows in area with the arrow cursor drawn where the real
// cursor stands (a screen picture leaves the cursor out), saved in the album.
bool saveScreenWithCursor(Album& album, const std::wstring& name, const std::wstring& description, const RECT& area);

// One mouse event through the system's input queue, at the real cursor.
void sendMouse(DWORD flags);

}  // namespace galleryhost
