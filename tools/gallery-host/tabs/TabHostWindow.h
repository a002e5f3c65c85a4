#pragma once
// The gallery's hosts of a row of tabs.
//
// GalleryTabs is a CKTPTabManager with a paint manager of its own (made at
// the toolkit's current DPI, registered with it, released with it), the
// gallery's command icons as tab icons and a place: a rectangle of a board
// it is painted on, or the client area of a TabHostWindow. Under the row it
// paints what a document host would: the selected tab's title and a line
// about it.
//
// TabHostWindow is a real top-level window that embeds one GalleryTabs and
// forwards the mouse and the keys to it, painting double-buffered; the page
// drives it with posted input (hover, a press held while a picture is
// taken) so that hot and pressed states come from the tab manager's own
// loops. UI thread only.

#include "platform/platform.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/testkit/testkit.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/tabs/manager/KTPTabManager.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

namespace galleryhost {

// The command icons at 16, 24 and 32 pixels, as tab icons. One per page.
class TabIconSet {
 public:
  TabIconSet();
  TabIconSet(const TabIconSet&) = delete;
  TabIconSet& operator=(const TabIconSet&) = delete;

  // Null when the index names no icon or the size was not made.
  CKTPImageManagerIcon* icon(int nIndex, int nSize);

 private:
  CKTPImageManager manager_;
};

// One tab as a page writes it: caption, icon (an index into commandIcons(),
// -1 for none) and the line the host shows under the title.
struct TabSpec {
  const wchar_t* caption;
  int icon;
  const wchar_t* note;
};

class GalleryTabs : public CKTPTabManager {
 public:
  explicit GalleryTabs(TabIconSet& icons);
  // Removes the tabs while this object's overrides still stand, then lets
  // the paint manager go.
  ~GalleryTabs() override;
  GalleryTabs(const GalleryTabs&) = delete;
  GalleryTabs& operator=(const GalleryTabs&) = delete;

  CKTPTabPaintManager& paint() const { return *m_pPaint; }
  void addTabs(const std::vector<TabSpec>& tabs);
  // Where the control stands, in the coordinates of the DC it is painted
  // on; hWnd is the window it lives in (null on a board).
  void place(HWND hWnd, const CRect& rcControl);
  // Icons are drawn at this size (16 at 96 DPI); rows grow to hold them.
  void setIconSize(int nSize);
  int iconSize() const { return m_nIconSize; }
  // A board's stand-ins for the mouse: the tab or navigate button under it.
  void showHot(int nItem);
  void showHotButton(CKTPTabManagerNavigateButton* pButton);
  // The first per-tab close button of the tab, null when it has none.
  CKTPTabManagerNavigateButton* tabCloseButton(int nItem) const;
  // Paints the control and the content of its client area onto the DC
  // (on a board, laid out first).
  void paintOn(CDC* pDC);

  // CKTPTabManager.
  void Reposition() override;
  void RedrawControl(LPCRECT lpRect, BOOL bAnimate) override;
  BOOL DrawIcon(CDC* pDC, CPoint pt, CKTPTabManagerItem* pItem, BOOL bDraw, CSize& szIcon) const override;
  CKTPTabPaintManager* GetPaintManager() const override { return m_pPaint; }

 private:
  void layout();
  void paintContent(CDC* pDC);

  TabIconSet& m_icons;
  CKTPTabPaintManager* m_pPaint;
  HWND m_hWnd = nullptr;
  CRect m_rcPlace;
  int m_nIconSize = 16;
  std::vector<std::wstring> m_notes;
};

class TabHostWindow {
 public:
  // A captioned window whose client area is clientWidth x clientHeight,
  // mirrored (WS_EX_LAYOUTRTL) when rtl; hidden until show().
  TabHostWindow(const std::wstring& title, int clientWidth, int clientHeight, bool rtl, TabIconSet& icons);
  ~TabHostWindow();
  TabHostWindow(const TabHostWindow&) = delete;
  TabHostWindow& operator=(const TabHostWindow&) = delete;

  bool ok() const { return hwnd_ != nullptr; }
  HWND hwnd() const { return hwnd_; }
  GalleryTabs& tabs() { return tabs_; }

  // On the stage, active and painted.
  void show();
  // The mouse comes to rest at the client point: the cursor goes there and
  // a WM_MOUSEMOVE is posted, then the queue is run.
  void hover(POINT client);
  // The left button goes down at the client point (a posted message) and
  // stays down: whileHeld runs from inside whatever loop the press starts,
  // once the navigate button there shows pressed, and the release follows.
  // FALSE when whileHeld never ran.
  bool pressAndHold(POINT client, std::function<void()> whileHeld);
  // The window as it stands on the screen, frame included.
  bool capture(testkit::Image& image);

 private:
  static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  void paint();
  void onHeld();

  HWND hwnd_ = nullptr;
  GalleryTabs tabs_;
  std::function<void()> whileHeld_;
  POINT heldAt_{};
  int heldTries_ = 0;
  bool heldRan_ = false;
};

}  // namespace galleryhost
