// The "appmenu" page: the ribbon's application menu in the ribbon's bitmap
// look with the product theme: commands, a page opener, the recent files
// (six, two pinned, the pin of the third hot) under their caption, and the
// foot buttons in the bottom band. The menu is laid out and drawn as it is
// when it opens, onto the board.
#include "platform/app/RecentFileList.h"
#include "platform/platform.h"
#include "toolkit/commandbars/bars/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/controls/lists/KTPRecentFileList.h"
#include "toolkit/ribbon/appmenu/KTPRibbonRecentFileList.h"
#include "toolkit/ribbon/appmenu/KTPRibbonSystemPopupBar.h"
#include "tools/gallery-host/Album.h"
#include "tools/gallery-host/Board.h"
#include "tools/gallery-host/CommandBarsPage.h"
#include "tools/gallery-host/Pages.h"
#include "tools/gallery-host/TabsPage.h"

namespace galleryhost {

namespace {

// Draws one picture of an open application menu and saves it in the album. A theme and look are
// set first, then a menu is filled with controls, laid out, drawn into a memory bitmap and copied
// onto a board below a heading. The small control class ties the menu to a recent file list that
// lives on the function's stack, so the menu has to be released before the function returns.
class GalleryRecentFiles : public CKTPRibbonControlSystemRecentFileList {
 public:
  CRecentFileList* GetRecentFileList() override { return m_pList; }
  // Borrowed, not owned. Null until the page sets it, which has to happen before the layout asks
  // for the files.
  CRecentFileList* m_pList = nullptr;
};

}  // namespace

void shootAppMenuPage(Album& album) {
  const wchar_t* const kName = L"appmenu";
  const wchar_t* const kDescription =
      L"The application menu in the ribbon's bitmap look (theme 6, product theme): New and Open, Save As opening a "
      L"page, the recent files numbered in their own column (the second and fourth pinned, the pin of the third "
      L"hot, one title with an ampersand), Options and Exit in the bottom band.";
  // Declared before everything that draws, so it is destroyed last. If the theme fails to load,
  // the album records a miss with the reason instead of a picture.
  ResourceThemeScope productTheme(L"KestroTheme.ini");
  if (!productTheme.loaded()) {
    album.miss(kName, kDescription, L"KestroTheme.ini could not be loaded");
    return;
  }
  LookAtDpi look(6, 96);
  CKTPCommandBars* pOwner = new CKTPCommandBars;
  pOwner->SetPaintManager(look.look());

  CKTPRecentFileList list(0, L"Recent File List", L"File%d", 8);
  const wchar_t* files[] = {L"C:\\Plans\\Garden layout.vsd", L"C:\\Budget\\R&D 2027.xlsx",
                            L"C:\\Letters\\To the council.docx", L"C:\\Budget\\Quarterly summary.xlsx",
                            L"C:\\Photos\\Harbour at dawn.jpg", L"C:\\Notes\\Meeting notes.txt"};
  // Added from last to first because a recent file list puts the newest entry at the front:
  // files[0] ends up as item 0, so items 1 and 3 below are the R&D workbook and the quarterly
  // summary.
  for (int i = 5; i >= 0; --i) list.Add(files[i]);
  list.EnablePinning(TRUE);
  list.GetItem(1)->SetPinned(TRUE);
  list.GetItem(3)->SetPinned(TRUE);

  auto* pMenu = new CKTPRibbonSystemPopupBar;
  pMenu->SetCommandBars(pOwner);
  CKTPControls* pControls = pMenu->GetControls();
  pControls->Add(new CKTPControlButton, 57600)->SetCaption(L"&New");
  pControls->Add(new CKTPControlButton, 57601)->SetCaption(L"&Open...");
  pControls->Add(new CKTPControlPopup, 57604)->SetCaption(L"Save &As");
  auto* pFiles = static_cast<GalleryRecentFiles*>(pControls->Add(new GalleryRecentFiles, 1));
  pFiles->m_pList = &list;
  pFiles->SetCaption(L"Recent Documents");
  pFiles->SetBeginGroup(TRUE);
  pControls->Add(new CKTPRibbonControlSystemPopupBarButton, 2)->SetCaption(L"Opt&ions");
  pControls->Add(new CKTPRibbonControlSystemPopupBarButton, 57665)->SetCaption(L"E&xit");

  const CSize size = pMenu->CalcDynamicLayout(0, 0);
  // Has to follow the layout: only six controls were added above, indexes 0 to 5, with the list at
  // 3. The third file is at 3 + 3 = 6, an index that exists only once the files have controls of
  // their own.
  if (CKTPControl* pHot = pControls->GetAt(pFiles->GetIndex() + 3)) pHot->m_bSelected = 5;

  // The extra 24 leaves 12 pixels on either side of the menu, matching the x of the heading and of
  // the copy; the extra 56 makes room for the heading and the space below.
  Board board(size.cx + 24, size.cy + 56);
  int y = board.heading(12, 8, size.cx, L"The application menu");
  CDC menuDC;
  menuDC.Attach(::CreateCompatibleDC(board.hdc()));
  // Made compatible with the board's DC, not the memory DC: a new memory DC holds a one-pixel
  // monochrome bitmap, and matching that would lose the colours.
  HBITMAP hBitmap = ::CreateCompatibleBitmap(board.hdc(), size.cx, size.cy);
  HGDIOBJ hOld = ::SelectObject(menuDC.m_hDC, hBitmap);
  pMenu->DrawCommandBar(&menuDC, CRect(0, 0, size.cx, size.cy));
  ::BitBlt(board.hdc(), 12, y, size.cx, size.cy, menuDC.m_hDC, 0, 0, SRCCOPY);
  ::SelectObject(menuDC.m_hDC, hOld);
  ::DeleteObject(hBitmap);
  ::DeleteDC(menuDC.Detach());
  album.save(kName, kDescription, board);

  // The menu is parted from its owner before either reference is dropped, and both go while the
  // file list is still alive.
  pMenu->SetCommandBars(nullptr);
  pMenu->InternalRelease();
  pOwner->InternalRelease();
}

}  // namespace galleryhost
