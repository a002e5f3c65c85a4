#pragma once
// The parts of the "command-bars frame" page (Pages.h): a real frame window
// with its command-bars object (the menu bar from the page's menu resource,
// the Standard tool bar), in a look and a reading direction, and the
// pictures of it with menus, drop-downs and floating bars open. Popups are
// opened the way a user's click opens them (the bar's SetPopuped, the
// owner's TrackPopupMenu); shadows are on (option bit 0 of the look's
// shadow manager). The screen of the test display does not blend layered
// windows, so each picture is taken with the shadow windows hidden and
// their pixels (the same ones they give UpdateLayeredWindow) blended into
// it where the windows stood. UI thread, toolkit started.

#include "platform/platform.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/frame/FrameWnd.h"
#include "platform/frame/MDIWnd.h"
#include "tests/testkit/testkit.h"
#include "tools/gallery-host/commandbars/CommandBarsPage.h"

class CKTPCommandBars;
class CKTPControl;
class CKTPCommandBar;
class CKTPPopupBar;
class CKTPShadowManager;
class CKTPToolBar;

namespace galleryhost {

class Album;
class Backdrop;

// The document area under the bars: a page of grey lines.
class FramePageView : public CWnd {
 public:
  BOOL Create(CWnd* pParent);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// A frame of one look, reading direction and size, with its owner, menu bar
// and Standard bar. Everything it made goes with it.
class CommandBarsFrame {
 public:
  struct Setup {
    int theme = 0;
    bool rightToLeft = false;
    int width = 640;
    int height = 420;
    // Hidden until expanded (collapsed menus); empty: full menus.
    std::vector<int> rarelyUsed;
    std::wstring title = L"Report.doc - Writer";
    // A multiple-document frame: the MDI client in place of the page.
    bool mdi = false;
    // The frame's menu, which the menu bar takes over.
    UINT menu = 0;  // 0: IDR_CBF_FRAME_MENU
    // The look's DPI (the frame's size grows with it) and colour set (a
    // KTPCurrentSystemTheme value for the paint manager's system-theme
    // setting; -1 leaves the look's own).
    int dpi = 96;
    int systemTheme = -1;
    // Run on the new look before its metrics are read (its seams).
    std::function<void(CKTPPaintManager*)> prepareLook;
    // Set for a look the theme id and direction do not name alone: the
    // pictures' names take the tag ("theme2-olive"), descriptions the label
    // ("theme 2, olive").
    std::wstring tag;
    std::wstring label;
    // The menu bar's class (a menu title bar); null: the owner's menu bar.
    CRuntimeClass* menuBarClass = nullptr;
  };
  CommandBarsFrame(const Setup& setup, CommandIconStore& icons);
  ~CommandBarsFrame();
  CommandBarsFrame(const CommandBarsFrame&) = delete;
  CommandBarsFrame& operator=(const CommandBarsFrame&) = delete;

  bool ready() const { return ready_; }
  CFrameWnd& frame() { return *frame_; }
  CKTPCommandBars* owner() const { return owner_; }
  CKTPCommandBar* menuBar() const { return menuBar_; }
  CKTPToolBar* standard() const { return standard_; }
  CKTPShadowManager* shadows() const;
  const Setup& setup() const { return setup_; }
  // A short line for descriptions: "theme 0", "theme 8", "theme 0, right to
  // left", or the setup's label.
  std::wstring lookName() const;
  // "theme0[-rtl]", or the setup's tag.
  std::wstring lookTag() const;
  // The picture's name: "frame-<what>-<look tag>".
  std::wstring pictureName(const std::wstring& what) const;

  // Opens the popup of the control at nIndex of pBar as a click does (the
  // bar's SetPopuped); its popup bar, or null when it did not open.
  CKTPPopupBar* openPopup(CKTPCommandBar* pBar, CKTPControl* pControl);
  // The menu-bar control with the caption's access letter ('F' for File).
  CKTPControl* menu(wchar_t letter) const;
  // Closes every popup of the thread and waits for the screen to settle.
  void closePopups();
  // Lays the frame out again and repaints it and its bars.
  void refresh();

 private:
  UINT menuId() const;

  Setup setup_;
  LookAtDpi look_;
  CFrameWnd* frame_ = nullptr;
  FramePageView view_;
  CKTPCommandBars* owner_ = nullptr;
  CKTPCommandBar* menuBar_ = nullptr;
  CKTPToolBar* standard_ = nullptr;
  HICON iconSmall_ = nullptr;
  HICON iconBig_ = nullptr;
  bool ready_ = false;
};

// Fills a tool bar with the Standard bar's commands (New, Open, Save | Cut,
// Copy, Paste | Undo as a split button, Redo | Print, Find).
void fillStandardToolBar(CKTPCommandBar* pBar);

// The popup bar a popup control opens; null for any other control.
CKTPPopupBar* popupOf(CKTPControl* pControl);

// Takes the frame and every window of the thread shown with it (popups,
// floating bars, keyboard tips) from the screen, the shadows and the
// translucent windows (layered with an alpha) blended in; margin around the
// windows shown. With the cursor, the mouse pointer is drawn where it stands,
// as it is in the middle of a drag.
bool shootFrameScene(Album& album, const std::wstring& name, const std::wstring& description, CommandBarsFrame& scene,
                     int margin = 18, bool withCursor = false);
// The same picture as an image; pArea (screen coordinates), when given,
// is the part of the screen taken in place of the windows and margin.
// Empty when the screen could not be read.
std::optional<testkit::Image> captureFrameScene(CommandBarsFrame& scene, int margin = 18, bool withCursor = false,
                                                const RECT* pArea = nullptr);

// A look for the scenes: the theme id in a reading direction, at 96 DPI in
// the system's colours.
CommandBarsFrame::Setup frameLook(int nTheme, bool bRightToLeft);

// The scenes (CommandBarsFrameScenes.cpp, CommandBarsFrameMdi.cpp); those
// taking a setup make their frames in its look (size and menu their own).
void shootFrameFileMenu(Album& album, CommandIconStore& icons, const CommandBarsFrame::Setup& look);
void shootFrameExpand(Album& album, CommandIconStore& icons, int nTheme, bool bRightToLeft);
void shootFrameLongMenu(Album& album, CommandIconStore& icons, int nTheme, bool bRightToLeft);
void shootFrameFloating(Album& album, CommandIconStore& icons, const CommandBarsFrame::Setup& look);
void shootFrameChevron(Album& album, CommandIconStore& icons, const CommandBarsFrame::Setup& look);
// The chevron again, the owner offering its customise list, the list open.
void shootFrameChevronCustomizeList(Album& album, CommandIconStore& icons, const CommandBarsFrame::Setup& look);
void shootFrameSplit(Album& album, CommandIconStore& icons, const CommandBarsFrame::Setup& look);
void shootFrameContext(Album& album, CommandIconStore& icons, int nTheme, bool bRightToLeft);
void shootFrameTearOff(Album& album, CommandIconStore& icons, int nTheme, bool bRightToLeft);
void shootFrameMdi(Album& album, CommandIconStore& icons, int nTheme, bool bRightToLeft);
// The docked frame (CommandBarsFrameDocked.cpp, CommandBarsFrameMenus.cpp):
// bars on every edge, a dialog bar, a floating bar; tips, lists, customising
// and a drag, all from one frame.
void shootFrameDocked(Album& album, CommandIconStore& icons, int nTheme, bool bRightToLeft);

// A document's child window of the page's report template in an MDI
// scene, with a page inside it (kept in views); null when it cannot be made.
CMDIChildWnd* openReportChild(CommandBarsFrame& scene, LPCWSTR lpszTitle, bool maximised,
                              std::vector<std::unique_ptr<FramePageView>>& views);

}  // namespace galleryhost
