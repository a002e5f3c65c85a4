#pragma once
// The frame scenes of a look with the command bars' frame hook on: a frame
// with its bars active and inactive, the mouse on a caption button, a
// caption button held down inside its press loop, maximised, and the menu
// title bar in place of the caption. Any look by its setup (theme id, DPI,
// reading direction), so that each look's page shows its own frame the
// same way. Every picture is taken from the screen. UI thread, toolkit
// started; composition answered "not composed" by the caller's page.

#include <memory>
#include <string>

#include "tools/gallery-host/commandbars-frame/CommandBarsFramePage.h"

class CKTPFramePaintManager;

namespace galleryhost {

class Album;
class CommandIconStore;

// While a page runs: the hooked frames are the drawn ones (the test display
// composes nothing, though Wine says it does); the system's answer is back
// when the scope ends.
class DrawnFramesScope {
 public:
  DrawnFramesScope();
  ~DrawnFramesScope();
  DrawnFramesScope(const DrawnFramesScope&) = delete;
  DrawnFramesScope& operator=(const DrawnFramesScope&) = delete;
};

// The frame painter of a scene's frame hook; null without the hook.
CKTPFramePaintManager* hookedFramePainter(CommandBarsFrame& scene);

// The frame hook turned on for a scene made without it, the frame laid out
// again around it and brought to the front; false when the hook or its
// painter cannot be had.
bool hookSceneFrame(CommandBarsFrame& scene);

// A scene in the setup's look with the frame hook on; null (and the picture
// missed) when the hook or its painter cannot be had.
std::unique_ptr<CommandBarsFrame> hookedFrameScene(Album& album, CommandIconStore& icons,
                                                   const CommandBarsFrame::Setup& setup, const std::wstring& name,
                                                   const std::wstring& description);

// "<prefix>-active" and "<prefix>-inactive", described as the label with
// what each state shows (": ..." after "active" and "inactive").
void shootHookedActiveAndInactive(Album& album, CommandIconStore& icons, const CommandBarsFrame::Setup& setup,
                                  const std::wstring& prefix, const std::wstring& label,
                                  const std::wstring& activeNote = L"", const std::wstring& inactiveNote = L"");
// The mouse over the caption button nId (SC_CLOSE, ...).
void shootHookedHotButton(Album& album, CommandIconStore& icons, const CommandBarsFrame::Setup& setup,
                          const std::wstring& name, const std::wstring& description, int nId);
// The caption button nId held down, taken from inside the press loop.
void shootHookedHeldButton(Album& album, CommandIconStore& icons, const CommandBarsFrame::Setup& setup,
                           const std::wstring& name, const std::wstring& description, int nId);
// Maximised: the top of the screen, caption and bars.
void shootHookedMaximised(Album& album, CommandIconStore& icons, const CommandBarsFrame::Setup& setup,
                          const std::wstring& name, const std::wstring& description);
// A hooked scene maximised: the top of the screen, caption and bars.
void shootSceneMaximised(Album& album, CommandBarsFrame& scene, const std::wstring& name,
                         const std::wstring& description);
// The menu title bar in place of the caption.
void shootHookedMenuTitleBar(Album& album, CommandIconStore& icons, CommandBarsFrame::Setup setup,
                             const std::wstring& name, const std::wstring& description);

}  // namespace galleryhost
