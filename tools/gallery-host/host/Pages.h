#pragma once
// The gallery host's pages: each shows toolkit classes that neither Setup
// nor Uninstall creates, as pictures in a folder of its own. A page is one
// function (in a source file named after the page) listed in Pages.cpp;
// `kestro_gallery_host --page NAME` runs one, without it every page runs.
// UI thread; the toolkit is started before a page runs.

#include <string>
#include <vector>

namespace galleryhost {

class Album;

struct Page {
  const wchar_t* name;   // folder and --page value ("services")
  const wchar_t* title;  // the overview's heading for the page
  void (*shoot)(Album& album);
  // Taken only when named with --page: it needs a Wine set-up of its own
  // (tools/gallery-host/run runs it with the dialog face it needs), or its
  // pictures are already part of another page and the name only lets one
  // look at them alone.
  bool ownPass = false;
};

// Every page, in the overview's order.
const std::vector<Page>& allPages();

// The toolkit's common services: tooltip looks, command icons and their
// states, shared icon strips, resource images by nine-grid, rich text.
void shootServicesPage(Album& album);

// Each skin the programs carry on real windows of standard controls made
// after it is loaded, and the same scenes without a skin (SkinScenesPage.cpp).
void shootSkinKestroPage(Album& album);
void shootSkinMoravPage(Album& album);
void shootSkinGlentrackPage(Album& album);
void shootSkinType1Page(Album& album);
void shootNoSkinPage(Album& album);

// Markup texts drawn by the markup engine at 96 and 144 DPI beside their
// source, and texts it refuses with its reason (MarkupPage.cpp).
void shootMarkupPage(Album& album);

// Hebrew text blocks on a right-to-left DC; run with the Hebrew dialog face
// (MarkupRtlPage.cpp).
void shootMarkupRtlPage(Album& album);

// MarkupClassicPage.cpp: the control and scroll scenes again with the
// visual style switched off (its own pass: run switches the prefix's style).
void shootMarkupClassicPage(Album& album);

// Rows of tabs in every layout, position and colour set, driven on real
// windows, right to left and at higher DPI (TabsPage.cpp).
void shootTabsPage(Album& album);

// Every button look on every kind of button in each state, at 96 and 144
// DPI and right to left, on real windows (ButtonsPage.cpp).
void shootButtonsPage(Album& album);

// Tool bars, a menu, fields and bar decorations drawn by the default look
// and its variant, at 96 and 144 DPI and right to left (CommandBarsPage.cpp).
void shootCommandBarsPage(Album& album);

// A frame window with its command-bars object in themes 0 and 8 and right
// to left: menus, drop-downs, a context menu, floating and torn-off bars,
// and an MDI frame following its children (CommandBarsFramePage.cpp).
void shootCommandBarsFramePage(Album& album);

// A frame whose bars carry fields, galleries, progress bars, links, check
// boxes, radio buttons and the table selector, and its layout saved,
// customised, reset and loaded again (CommandBarsFormatPage.cpp).
void shootCommandBarsFormatPage(Album& album);

// The frame scenes in the looks of the themes library, one page per look:
// docked bars with hot, pressed and checked buttons, menus, a floating bar,
// the chevron, a dropped combo, the colour gallery, customising, keyboard
// tips, and a status bar and a message bar in the frame
// (CommandBarsThemesPage.cpp). Office 2003 in its three colour sets, at 144
// DPI and right to left; Native XP themed and not themed.
void shootOfficeXPPage(Album& album);
void shootOffice2003Page(Album& album);
void shootNativeXPPage(Album& album);
void shootVisualStudio2005Page(Album& album);
void shootVisualStudio2008Page(Album& album);
void shootVisualStudio2010Page(Album& album);
// The flat development looks (themes 13 to 20) with their frames hooked
// (CommandBarsVisualStudioPage.cpp).
void shootVisualStudioFlatPage(Album& album);
// The Office 2013 look (theme 12) and the native Windows 10 and 11 looks
// (17, 21) with their frames hooked, the two native looks also with an
// accent colour of their own, Office 2013 also at 144 DPI and right to
// left (CommandBarsModernPage.cpp).
void shootModernLooksPage(Album& album);
// The Office 2007 system look (theme 11) with its markup frame hooked, also
// without its style archive, at 144 DPI and right to left
// (CommandBarsOffice2007Page.cpp).
void shootOffice2007SystemPage(Album& album);
// Every id of the theme factory, 0 to 21, side by side on one scene: File
// open over docked bars in a hooked frame (CommandBarsBoardPage.cpp).
void shootCommandBarsBoardPage(Album& album);

// The frame scenes in the bitmap look (theme 5) with the product theme,
// also at 144 DPI, and the look's scroll bars and MDI workspace drawn
// straight (CommandBarsResourcePage.cpp).
void shootResourceThemePage(Album& album);

// The frame scenes in the ribbon's bitmap look (theme 6) with the product
// theme, and its split buttons, fields, menu rows and status-bar switches
// drawn straight (RibbonLookPage.cpp).
void shootRibbonLookPage(Album& album);

// A ribbon in a frame, in the ribbon's bitmap look with the product theme:
// four tabs and two context tabs whose groups hold every control kind, six
// widths each a step of reduction, the minimised ribbon with a tab's popup
// open, a reduced group's popup open, the quick-access toolbar above, below
// and overflowing (the more button's popup open, and the customise menu
// opened from the popup, left to right and right to left), the keyboard tips at levels 1 and 2, right to left, and
// 144 and 192 DPI (RibbonPage.cpp); then the application menu, the
// backstage view and the look's command bars (the three functions below
// and above, also pages of their own by name).
void shootRibbonPage(Album& album);

// How a person tries the ribbon (--interactive and the options beside it):
// the look's theme, the frame's width, the DPI and the reading order.
struct RibbonTrial {
  int theme = 6;
  int width = 1000;
  int dpi = 96;
  bool rtl = false;
};

// Shows the ribbon's frame on the screen and runs its messages until the
// frame is closed; the exit code (0, or 2 when the frame could not be made).
int tryRibbon(const RibbonTrial& trial);

// The ribbon's application menu in the ribbon's bitmap look with the
// product theme: commands, the recent files with pins, the foot buttons
// (AppMenuPage.cpp).
void shootAppMenuPage(Album& album);

// The markup-drawn looks, one function per family in ThemesPage.cpp: the
// frame active, inactive and maximised with its shadow, and its caption
// buttons hot and pressed.
void shootThemesPage(Album& album);

// The window frame the command bars' frame hook draws in the product's
// bitmap theme: active, inactive, maximised, hot and held caption buttons,
// narrow and wide ones, a frame status bar, right to left, 144 DPI, the
// menu title bar, an MDI child, the shadow over a checkerboard, the
// caption buttons enlarged, and the classic looks with the hook on
// (FramesPage.cpp).
void shootFramesPage(Album& album);

// The looks' part painters called straight, in every state and look
// (status and message bars, scroll bars, progress bars, zoom sliders and
// galleries), each picture at 96 DPI, at 144 DPI and right to left
// (PartsPage.cpp).
void shootPartsPage(Album& album);

// The ribbon's backstage view over a window in the product theme: items,
// a page of tab-style buttons, keyboard tips, a scrolled menu column
// (BackstagePage.cpp).
void shootBackstagePage(Album& album);

}  // namespace galleryhost
