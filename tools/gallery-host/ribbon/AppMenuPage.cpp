// The "appmenu" page: the ribbon's application menu in the ribbon's bitmap
// look with the product theme: commands, a page opener, the recent files
// (six, two pinned, the pin of the third hot) under their caption, and the
// foot buttons in the bottom band; then the same menu with the page of Save
// As open beside its left column, level with the top of its content and
// as high. The menu and the page are laid out and drawn as they are when
// they open, onto the board.
#include <algorithm>

#include "platform/app/RecentFileList.h"
#include "platform/platform.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/controls/lists/KTPRecentFileList.h"
#include "toolkit/ribbon/appmenu/KTPRibbonRecentFileList.h"
#include "toolkit/ribbon/appmenu/KTPRibbonSystemPopupBar.h"
#include "tools/gallery-host/host/Album.h"
#include "tools/gallery-host/host/Board.h"
#include "tools/gallery-host/commandbars/CommandBarsPage.h"
#include "tools/gallery-host/host/Pages.h"
#include "tools/gallery-host/tabs/TabsPage.h"

namespace galleryhost {

namespace {

class GalleryRecentFiles : public CKTPRibbonControlSystemRecentFileList {
 public:
  CRecentFileList* GetRecentFileList() override { return m_pList; }
  CRecentFileList* m_pList = nullptr;
};

// Lays the bar out at its size (or the given one) and draws it onto the
// board at (x, y).
void drawAppMenuBar(Board& board, CKTPCommandBar* pBar, int x, int y, CSize size) {
  CDC barDC;
  barDC.Attach(::CreateCompatibleDC(board.hdc()));
  HBITMAP hBitmap = ::CreateCompatibleBitmap(board.hdc(), size.cx, size.cy);
  HGDIOBJ hOld = ::SelectObject(barDC.m_hDC, hBitmap);
  pBar->DrawCommandBar(&barDC, CRect(0, 0, size.cx, size.cy));
  ::BitBlt(board.hdc(), x, y, size.cx, size.cy, barDC.m_hDC, 0, 0, SRCCOPY);
  ::SelectObject(barDC.m_hDC, hOld);
  ::DeleteObject(hBitmap);
  ::DeleteDC(barDC.Detach());
}

}  // namespace

void shootAppMenuPage(Album& album) {
  const wchar_t* const kName = L"appmenu";
  const wchar_t* const kDescription =
      L"The application menu in the ribbon's bitmap look (theme 6, product theme): New and Open, Save As opening a "
      L"page, the recent files numbered in their own column (the second and fourth pinned, the pin of the third "
      L"hot, one title with an ampersand), Options and Exit in the bottom band.";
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
  if (CKTPControl* pHot = pControls->GetAt(pFiles->GetIndex() + 3)) pHot->m_bSelected = 5;

  {
    Board board(size.cx + 24, size.cy + 56);
    const int y = board.heading(12, 8, size.cx, L"The application menu");
    drawAppMenuBar(board, pMenu, 12, y, size);
    album.save(kName, kDescription, board);
  }

  // Save As opened: its page beside the left column, from the top of the
  // menu's content to its bottom, over the recent files.
  CKTPControl* pSaveAs = pControls->GetAt(2);
  pSaveAs->m_bSelected = 1;
  if (CKTPControl* pHot = pControls->GetAt(pFiles->GetIndex() + 3)) pHot->m_bSelected = 0;
  auto* pPage = new CKTPRibbonSystemPopupBarPage;
  pPage->SetCommandBars(pOwner);
  auto* pPageCaption = static_cast<CKTPRibbonControlSystemPopupBarListCaption*>(
      pPage->GetControls()->Add(new CKTPRibbonControlSystemPopupBarListCaption, 3));
  pPageCaption->SetCaption(L"Save a copy of the document");
  const wchar_t* kinds[] = {L"&Document", L"Document &template", L"&PDF or XPS", L"&Other formats"};
  for (int i = 0; i < 4; ++i) {
    auto* pKind = static_cast<CKTPRibbonControlSystemPopupBarListItem*>(
        pPage->GetControls()->Add(new CKTPRibbonControlSystemPopupBarListItem, 60 + i));
    pKind->SetCaption(kinds[i]);
  }
  pPage->GetControls()->GetAt(2)->m_bSelected = 1;
  const CRect rcBorders = pMenu->GetBorders();
  CSize szPage = pPage->CalcDynamicLayout(0, 0);
  szPage.cy = std::max<LONG>(szPage.cy, size.cy - rcBorders.top - rcBorders.bottom - 2);
  szPage.cx = std::max<LONG>(szPage.cx, size.cx - rcBorders.right - pSaveAs->GetRect().right - 1);
  // The page's window (hidden) at the size it opens with, so that the look
  // fills all of it.
  if (pPage->CreatePopupWindow())
    ::SetWindowPos(pPage->GetSafeHwnd(), nullptr, 0, 0, szPage.cx, szPage.cy,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  {
    Board board(size.cx + 24, size.cy + 56);
    const int y = board.heading(12, 8, size.cx, L"The application menu with a page open");
    pMenu->CalcDynamicLayout(0, 0);
    drawAppMenuBar(board, pMenu, 12, y, size);
    drawAppMenuBar(board, pPage, 12 + pSaveAs->GetRect().right + 1, y + rcBorders.top + 1, szPage);
    album.save(L"appmenu-page",
               L"Save As opened in the application menu: its page beside the left column, level with the top of "
               L"the menu's content and as high, a list caption over four items, the second selected.",
               board);
  }
  if (pPage->GetSafeHwnd()) pPage->DestroyWindow();
  pPage->SetCommandBars(nullptr);
  pPage->InternalRelease();

  pMenu->SetCommandBars(nullptr);
  pMenu->InternalRelease();
  pOwner->InternalRelease();
}

}  // namespace galleryhost
