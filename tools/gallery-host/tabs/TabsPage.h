#pragma once
// The parts of the "tabs" page (Pages.h): rows of tabs laid out, coloured
// and driven, on boards the page composes and on real windows taken from
// the screen. UI thread, toolkit started.

#include <windows.h>

#include <string>
#include <vector>

#include "tests/testkit/testkit.h"
#include "tools/gallery-host/tabs/TabHostWindow.h"

namespace galleryhost {

class Album;
class Board;

// The space between each board's edges and what it shows.
constexpr int kTabsMargin = 24;
// The appearance id of the flat property page.
constexpr int kPropertyPageFlat = 2;

// The documents every picture shows as tabs, in order.
const std::vector<TabSpec>& documentTabs();
// The first count of them.
std::vector<TabSpec> firstTabs(size_t count);

// The process-wide resource-image store holds the theme of this INI (a
// "TEXTFILE" resource of the host program; null: no theme at all) for as
// long as the object lives, then what it held before. The store takes the
// host's first INI on its own when it is made, so the colour sets that read
// a theme see the product theme unless a page says otherwise.
class ResourceThemeScope {
 public:
  explicit ResourceThemeScope(const wchar_t* iniName);
  ~ResourceThemeScope();
  ResourceThemeScope(const ResourceThemeScope&) = delete;
  ResourceThemeScope& operator=(const ResourceThemeScope&) = delete;
  bool loaded() const { return loaded_; }

 private:
  HMODULE savedModule_;
  std::wstring savedIni_;
  bool loaded_ = false;
};

// A control painted on a board at rc, with a quiet frame around it and a
// caption above it (none when empty).
void paintTabCell(Board& board, GalleryTabs& tabs, const RECT& rc, const std::wstring& caption);
// A picture onto a board at x, y, each pixel scale x scale.
void putImage(Board& board, int x, int y, const testkit::Image& image, int scale = 1);

// TabsPageBoards.cpp.
void shootTabLayouts(Album& album, TabIconSet& icons);
void shootTabColourSets(Album& album, TabIconSet& icons);
void shootTabMultiRow(Album& album, TabIconSet& icons);
void shootTabCloseButtons(Album& album, TabIconSet& icons);
void shootTabItemColours(Album& album, TabIconSet& icons);
void shootTabDpi(Album& album, TabIconSet& icons);
// TabsPageTheme.cpp: the colour sets that read a bitmap theme, with and
// without it.
void shootTabThemedColourSets(Album& album, TabIconSet& icons);
// TabsPageGrid.cpp: every appearance in the four positions.
void shootTabAppearanceGrid(Album& album, TabIconSet& icons);
// TabsPageModern.cpp: the modern colour sets, active and inactive, without
// a theme and with each flat theme INI.
void shootTabModernColourSets(Album& album, TabIconSet& icons);
void shootTabModernFlatThemes(Album& album, TabIconSet& icons);
// TabsPageWindows.cpp: real windows driven by posted input.
void shootTabNavigateButtons(Album& album, TabIconSet& icons);
void shootTabRightToLeft(Album& album, TabIconSet& icons);

}  // namespace galleryhost
