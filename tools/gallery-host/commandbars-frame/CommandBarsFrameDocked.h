#pragma once
// The docked frame of the "command-bars frame" page: the frame with its menu
// bar and Standard bar (CommandBarsFramePage.h), and besides them the Format
// bar on the second top row, the Drawing bar docked at the left edge, the
// Review bar at the bottom, the Styles dialog bar docked at the right edge
// hosting a list of paragraph styles, the Table bar floating over the page
// and the Web bar made but hidden. One frame per look serves every picture
// of CommandBarsFrameDocked.cpp and CommandBarsFrameMenus.cpp. UI thread.

#include "platform/platform.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tools/gallery-host/commandbars-frame/CommandBarsFramePage.h"

class CKTPDialogBar;

namespace galleryhost {

class DockedFrame {
 public:
  DockedFrame(int nTheme, bool bRightToLeft, CommandIconStore& icons);
  // In a look of its setup (its size, menu and title are the docked
  // frame's own).
  DockedFrame(const CommandBarsFrame::Setup& look, CommandIconStore& icons);
  ~DockedFrame();
  DockedFrame(const DockedFrame&) = delete;
  DockedFrame& operator=(const DockedFrame&) = delete;

  bool ready() const { return ready_; }
  CommandBarsFrame& scene() { return *scene_; }
  CKTPToolBar* format() const { return format_; }
  CKTPToolBar* drawing() const { return drawing_; }
  CKTPToolBar* review() const { return review_; }
  CKTPToolBar* table() const { return table_; }
  CKTPDialogBar* styles() const { return styles_; }
  HWND styleList() const { return list_; }
  HWND view() const;

  // The keyboard focus into the window and the bars' idle update run, as
  // the program's idle time runs it (the dialog bar's caption follows the
  // focus there).
  void focus(HWND hwnd);
  void idleUpdate();

 private:
  CKTPToolBar* addBar(LPCWSTR lpszTitle, UINT nId, int nPosition, std::initializer_list<std::pair<int, bool>> controls);

  std::unique_ptr<CommandBarsFrame> scene_;
  CKTPToolBar* format_ = nullptr;
  CKTPToolBar* drawing_ = nullptr;
  CKTPToolBar* review_ = nullptr;
  CKTPToolBar* table_ = nullptr;
  CKTPToolBar* web_ = nullptr;
  CKTPDialogBar* styles_ = nullptr;
  HWND list_ = nullptr;
  bool ready_ = false;
};

// Input played from another thread, one event at a time, pausing once after
// `before` so that the UI thread takes a picture from inside whatever modal
// loop the input started (a drag, a customise drag, a menu), then playing
// `after`. True when the picture was taken.
bool playInputAndShoot(const std::vector<INPUT>& before, const std::vector<INPUT>& after,
                       const std::function<void()>& shoot);
// A mouse event at a screen point (absolute), or a key going down or up.
INPUT mouseInputAt(DWORD flags, POINT pt);
INPUT keyInput(WORD vk, bool up);
// Every popup and keyboard tip closed, the cursor out of the pictures' way.
void settleFrame(DockedFrame& docked);
void parkFrameCursor();

// The pictures of menus on the docked frame (CommandBarsFrameMenus.cpp):
// keyboard tips on the menu bar and on File, the recent files and the
// tool-bar list.
void shootDockedMenus(Album& album, DockedFrame& docked);
// Alt pressed and released: the tips on every bar shown ("tips-menubar"),
// left open for what follows.
void shootDockedMenuBarTips(Album& album, DockedFrame& docked);
// Customise mode in the middle of a control's drag onto the Format bar,
// its insertion marker shown ("customize").
void shootDockedCustomize(Album& album, DockedFrame& docked);

}  // namespace galleryhost
