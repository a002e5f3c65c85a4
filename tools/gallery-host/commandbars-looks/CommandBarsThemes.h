#pragma once
// The parts of the theme pages (Pages.h): the frame scenes of the command-bar
// pages (CommandBarsFramePage.h, CommandBarsFrameDocked.h,
// CommandBarsFormat.h) made again in the Office XP, Office 2003, Native XP
// and Visual Studio 2005, 2008 and 2010 looks, the docked frame with a status
// bar and a message bar (CommandBarsThemesStatus.cpp). A look is a theme id
// with its colour set, DPI, reading direction and, for the Native XP look,
// whether the program counts as themed. UI thread, toolkit started.

#include "platform/platform.h"

#include <functional>
#include <string>
#include <vector>

#include "tools/gallery-host/commandbars-frame/CommandBarsFramePage.h"

namespace galleryhost {

class Album;
class CommandIconStore;
class DockedFrame;

struct ThemeLook {
  // Which of the scenes a look gets: a stock colour set or a second
  // variant of a look shows what changes, not every scene again.
  enum class Scenes { all, some, frame };

  int theme = 0;
  int systemTheme = -1;  // KTPCurrentSystemTheme for the paint manager, -1 its own
  int dpi = 96;
  bool rightToLeft = false;
  bool notThemed = false;  // Native XP: the program not themed
  const wchar_t* tag = L"";    // "theme2-olive"
  const wchar_t* label = L"";  // "Office 2003 (theme 2), olive"
  Scenes scenes = Scenes::all;
  // Run on the look once it is made (an accent colour of its own, say).
  std::function<void(CKTPPaintManager*)> prepareLook;

  CommandBarsFrame::Setup setup() const;
};

// A look's frame with the frame hook on, in every state the flat looks'
// pages show: active and inactive, the close button hot, the maximise
// button held, maximised, and the menu title bar in place of the caption.
// Pictures are named from prefix (CommandBarsModernPage.cpp).
void shootHookedFrameStates(Album& album, CommandIconStore& icons, const CommandBarsFrame::Setup& setup,
                            const std::wstring& prefix, const std::wstring& label);

// The look's whole frame at 144 DPI and right to left: the docked frame's
// scenes, then the frame hooked, active and inactive; the hooked pictures
// named prefix + tag + "-144dpi-frame" and "-rtl-frame"
// (CommandBarsThemesPage.cpp).
void shootLargeAndMirrored(Album& album, CommandIconStore& icons, const ThemeLook& look, const std::wstring& prefix);

// Every look of a page, one after the other (CommandBarsThemesPage.cpp).
void shootThemeLooks(Album& album, const std::vector<ThemeLook>& looks);

// The docked frame's own pictures in a look: at rest with a button hot under
// the mouse, checked buttons and the split button; a button held down; the
// status bar and the message bar along its edges (CommandBarsThemesScenes.cpp).
void shootThemeDocked(Album& album, DockedFrame& docked, bool withPressed);

// A status bar and a message bar in the frame, drawn by the frame's look
// through its status-bar and message-bar painters; they go with the frame
// (CommandBarsThemesStatus.cpp). False when the frame could not take them.
bool addStatusAndMessageBars(CommandBarsFrame& scene);
// A status bar alone along the frame's foot, its first pane dark (the
// colours given, the pane's dark-background flag set) and its window known
// to the bar, so that a frame painter finds it. False when the frame could
// not take it.
bool addFrameStatusBar(CommandBarsFrame& scene, COLORREF clrDarkPane, COLORREF clrDarkText);

}  // namespace galleryhost
