// The "tabs" page: the window-less tab rows of the toolkit as a document
// host shows them, in every layout and position, in every colour set of
// the flat appearances, wrapped into rows, scrolled by their arrows, with
// close buttons and item colours, right to left and at higher DPI.
#include "tools/gallery-host/tabs/TabsPage.h"

#include <algorithm>

#include "toolkit/common/images/KTPResourceImages.h"
#include "tools/gallery-host/host/Board.h"
#include "tools/gallery-host/host/Pages.h"
#include "tools/gallery-host/services/ServicesPage.h"

namespace galleryhost {

const std::vector<TabSpec>& documentTabs() {
  // Icons by their place in commandIcons(): new, open, save, print, undo,
  // delete, search, settings.
  static const std::vector<TabSpec> tabs = {
      {L"Overview", 6, L"The quarter at a glance, updated this morning"},
      {L"Schedule", 1, L"Twelve milestones, the next one on Friday"},
      {L"Budget 2027", 2, L"Saved by Mira at 10:42"},
      {L"Contacts", 0, L"48 people in four teams"},
      {L"Print layout", 3, L"A4, two pages per sheet"},
      {L"History", 4, L"31 changes since Monday"},
      {L"Archive", 5, L"Older versions, kept for a year"},
      {L"Settings", 7, L"Sharing, language and reminders"},
      {L"Reports", 2, L"Monthly and quarterly figures"},
      {L"Suppliers", 0, L"Terms and delivery dates"},
      {L"Invoices", 3, L"Seven awaiting approval"},
      {L"Travel", 1, L"Two trips booked in May"},
  };
  return tabs;
}

std::vector<TabSpec> firstTabs(size_t count) {
  const std::vector<TabSpec>& tabs = documentTabs();
  return std::vector<TabSpec>(tabs.begin(), tabs.begin() + static_cast<ptrdiff_t>(std::min(count, tabs.size())));
}

ResourceThemeScope::ResourceThemeScope(const wchar_t* iniName)
    : savedModule_(KTPResourceImages()->GetHandle()),
      savedIni_(KTPResourceImages()->m_strIniFileName.GetString()) {
  CKTPResourceImages* pImages = KTPResourceImages();
  loaded_ = iniName != nullptr ? pImages->SetHandle(::GetModuleHandleW(nullptr), iniName) != FALSE
                               : (pImages->SetHandle(nullptr), false);
}

ResourceThemeScope::~ResourceThemeScope() {
  KTPResourceImages()->SetHandle(savedModule_, savedIni_.empty() ? nullptr : savedIni_.c_str());
}

void paintTabCell(Board& board, GalleryTabs& tabs, const RECT& rc, const std::wstring& caption) {
  if (!caption.empty()) board.text(rc.left, rc.top - 18, caption);
  board.frame(RECT{rc.left - 1, rc.top - 1, rc.right + 1, rc.bottom + 1}, look::kRule);
  const int nSaved = ::SaveDC(board.hdc());
  ::IntersectClipRect(board.hdc(), rc.left, rc.top, rc.right, rc.bottom);
  tabs.place(nullptr, CRect(rc));
  tabs.paintOn(board.dc());
  ::RestoreDC(board.hdc(), nSaved);
}

void putImage(Board& board, int x, int y, const testkit::Image& image, int scale) {
  if (image.width <= 0 || image.height <= 0) return;
  if (scale <= 1) {
    putPixels(board, x, y, image.width, image.height, image.pixels.data());
    return;
  }
  BITMAPINFO info = topDownInfo(image.width, image.height);
  const int nOldMode = ::SetStretchBltMode(board.hdc(), COLORONCOLOR);
  ::StretchDIBits(board.hdc(), x, y, image.width * scale, image.height * scale, 0, 0, image.width, image.height,
                  image.pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
  ::SetStretchBltMode(board.hdc(), nOldMode);
}

void shootTabsPage(Album& album) {
  TabIconSet icons;
  // The rows draw without a bitmap theme but where a picture loads one.
  ResourceThemeScope noTheme(nullptr);
  shootTabLayouts(album, icons);
  shootTabColourSets(album, icons);
  shootTabThemedColourSets(album, icons);
  shootTabMultiRow(album, icons);
  shootTabNavigateButtons(album, icons);
  shootTabCloseButtons(album, icons);
  shootTabItemColours(album, icons);
  shootTabRightToLeft(album, icons);
  shootTabDpi(album, icons);
  shootTabAppearanceGrid(album, icons);
  shootTabModernColourSets(album, icons);
  shootTabModernFlatThemes(album, icons);
}

}  // namespace galleryhost
