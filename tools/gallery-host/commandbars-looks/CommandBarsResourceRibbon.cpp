// The "commandbars-resource" page's ribbon picture: the bitmap look's
// ribbon painter drawing each piece of a ribbon with the product theme, on
// a ribbon bar without a window (its layout is not needed to show the
// pieces): groups at rest and hot, a context tab's group, the button of a
// reduced group in its states, the tabs in their states, the seven context
// hues with their headers and bands, the file tab's seven states, the
// quick-access buttons, the groups' scroll buttons, the option button and a
// run of grouped controls.
#include <string>

#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"
#include "toolkit/ribbon/paint/KTPRibbonPaintManager.h"
#include "toolkit/ribbon/tabs/KTPRibbonControlTab.h"
#include "toolkit/ribbon/tabs/KTPRibbonTab.h"
#include "tools/gallery-host/host/Album.h"
#include "tools/gallery-host/host/Board.h"
#include "tools/gallery-host/commandbars/CommandBarsPage.h"

namespace galleryhost {

namespace {

// A tab row whose hot and selected tabs and focus the page sets.
class CGalleryRibbonTabRow : public CKTPRibbonControlTab {
 public:
  BOOL HasFocus() const override { return m_bPageFocus; }
  using CKTPTabManager::m_pHighlighted;
  using CKTPTabManager::m_pSelected;
  BOOL m_bPageFocus = FALSE;
};

// The ribbon bar the pieces belong to, drawn by the look.
class GalleryRibbon {
 public:
  explicit GalleryRibbon(CKTPPaintManager* pLook) : m_pBar(new CKTPRibbonBar()), m_pRow(new CGalleryRibbonTabRow()) {
    m_pBar->SetPaintManager(pLook);
    m_pBar->GetControls()->Add(m_pRow, 9700, nullptr, -1, TRUE);
  }
  ~GalleryRibbon() { m_pBar->InternalRelease(); }
  GalleryRibbon(const GalleryRibbon&) = delete;
  GalleryRibbon& operator=(const GalleryRibbon&) = delete;

  CKTPRibbonTab* Tab(LPCWSTR lpszCaption, int nColor, CRect rc) {
    CKTPRibbonTab* pTab = m_pRow->InsertTab(-1, lpszCaption, m_pRow->GetItemCount() + 1);
    pTab->SetContextColor(nColor);
    pTab->SetRect(rc);
    return pTab;
  }
  CKTPControl* Control(int nType, CRect rc, LPCWSTR lpszCaption = L"") {
    CKTPControl* pControl = m_pBar->GetControls()->Add(nType, 700 + m_pBar->GetControls()->GetCount());
    pControl->SetCaption(lpszCaption);
    pControl->SetRect(rc);
    return pControl;
  }

  CKTPRibbonBar* m_pBar;
  CGalleryRibbonTabRow* m_pRow;
};

// The three looks of a control: at rest, hot, open (or pressed).
void setControlState(CKTPControl* pControl, int nState) {
  pControl->m_bSelected = nState >= 1 ? 1 : 0;
  if (auto* pPopup = dynamic_cast<CKTPControlPopup*>(pControl)) pPopup->m_bPopup = nState == 2;
  else pControl->m_bPressed = nState == 2 ? 1 : 0;
}

// What every row of the board draws with: the ribbon the pieces belong to,
// its painter, the board, the ribbon's face and the Home tab, selected
// wherever a row does not choose a tab of its own.
struct RibbonSheet {
  GalleryRibbon& ribbon;
  CKTPRibbonPaintManager* pPainter;
  Board& board;
  COLORREF clrFace;
  CKTPRibbonTab* pHome;
};

// Each row draws its caption and its pieces from y and returns the top of
// the next row.

// Groups at rest and hot (with the option button), a context tab's group, a
// reduced group's button in its three states.
int drawGroupsRow(RibbonSheet& s, int y) {
  CKTPRibbonBar* pBar = s.ribbon.m_pBar;
  CKTPRibbonPaintManager* pPainter = s.pPainter;
  Board& board = s.board;
  board.text(12, y, L"Groups at rest and under the mouse, a green context tab's group, a reduced group's button at "
                    L"rest, hot and open");
  y += 20;
  board.fill(RECT{12, y, 888, y + 112}, s.clrFace);
  CKTPRibbonTab* pDesign = s.ribbon.Tab(L"Design", 3, CRect(0, 0, 0, 0));
  CKTPRibbonGroup* pGroup = s.pHome->AddGroup(L"Clipboard", 10);
  CKTPRibbonGroup* pHot = s.pHome->AddGroup(L"Font", 11);
  CKTPRibbonGroup* pContext = pDesign->AddGroup(L"Layout", 20);
  pHot->ShowOptionButton(TRUE);
  const CRect rcGroups[] = {CRect(20, y + 6, 150, y + 106), CRect(158, y + 6, 288, y + 106),
                            CRect(296, y + 6, 426, y + 106)};
  CKTPRibbonGroup* const groups[] = {pGroup, pHot, pContext};
  for (int i = 0; i < 3; ++i) {
    if (!groups[i]->GetParentBar()) groups[i]->SetParentBar(pBar);
    groups[i]->SetRect(rcGroups[i]);
  }
  pBar->SetHighlightedGroup(pHot);
  for (CKTPRibbonGroup* p : groups) pPainter->DrawGroup(board.dc(), p);
  if (CKTPRibbonGroupOption* pOption = pHot->GetControlGroupOption()) {
    const int h = pPainter->m_nGroupCaptionHeight;
    pOption->SetRect(CRect(rcGroups[1].right - h, rcGroups[1].bottom - h, rcGroups[1].right, rcGroups[1].bottom));
    pPainter->DrawGroupOptionButton(board.dc(), pOption, TRUE);
  }
  pBar->SetHighlightedGroup(nullptr);
  CKTPRibbonGroupControlPopup* pReduced = pGroup->GetControlGroupPopup();
  pReduced->SetCaption(L"Clipboard");
  for (int state = 0; state < 3; ++state) {
    const int x = 440 + state * 64;
    pReduced->SetRect(CRect(x, y + 6, x + 56, y + 6 + 3 * pPainter->GetControlHeight()));
    setControlState(pReduced, state);
    pPainter->DrawGroupPopupButton(board.dc(), pReduced, TRUE);
  }
  setControlState(pReduced, 0);
  return y + 124;
}

// Tabs in their states, then the seven context hues selected under their
// headers and over their bands.
int drawTabsRow(RibbonSheet& s, int y) {
  CKTPRibbonBar* pBar = s.ribbon.m_pBar;
  CKTPRibbonPaintManager* pPainter = s.pPainter;
  Board& board = s.board;
  GalleryRibbon& ribbon = s.ribbon;
  board.text(12, y, L"Tabs: at rest, hot, selected, selected and hot, selected with the focus; the seven context "
                    L"hues selected, under their headers and over their bands");
  y += 20;
  board.fill(RECT{12, y, 888, y + 60}, s.clrFace);
  const int nRowTop = y + 30;
  struct TabLook {
    const wchar_t* caption;
    bool selected, hot, focus;
  } const tabLooks[] = {{L"At rest", false, false, false},
                        {L"Hot", false, true, false},
                        {L"Selected", true, false, false},
                        {L"Sel. hot", true, true, false},
                        {L"Focused", true, false, true}};
  int x = 20;
  for (const TabLook& t : tabLooks) {
    CKTPRibbonTab* pTab = ribbon.Tab(t.caption, 0, CRect(x, nRowTop, x + 62, nRowTop + 24));
    ribbon.m_pRow->m_pSelected = t.selected ? pTab : s.pHome;
    ribbon.m_pRow->m_pHighlighted = t.hot ? pTab : nullptr;
    ribbon.m_pRow->m_bPageFocus = t.focus;
    pPainter->DrawRibbonTab(board.dc(), pTab);
    board.centredText(RECT{x, nRowTop + 4, x + 62, nRowTop + 22}, t.caption, RGB(62, 76, 90));
    x += 66;
  }
  ribbon.m_pRow->m_bPageFocus = FALSE;
  static const wchar_t* const kHues[] = {L"Blue", L"Yellow", L"Green", L"Red", L"Purple", L"Cyan", L"Orange"};
  CKTPRibbonTabContextHeaders& headers = pBar->GetContextHeaders();
  headers.RemoveAll();
  x += 8;
  for (int nColor = 1; nColor <= 7; ++nColor) {
    CKTPRibbonTab* pTab = ribbon.Tab(kHues[nColor - 1], nColor, CRect(x, nRowTop, x + 60, nRowTop + 24));
    auto* pHeader = new CKTPRibbonTabContextHeader(pTab);
    pHeader->m_strCaption = kHues[nColor - 1];
    pHeader->m_rcHeader = CRect(x, y + 4, x + 60, nRowTop);
    headers.Add(pHeader);
    x += 64;
  }
  pPainter->FillContextTabsBackground(board.dc(), pBar, CRect(12, nRowTop, 888, nRowTop + 24));
  pPainter->DrawContextHeaders(board.dc(), pBar, &headers);
  for (int i = 0; i < headers.GetCount(); ++i) {
    CKTPRibbonTab* pTab = headers.GetAt(i)->m_pFirstTab;
    ribbon.m_pRow->m_pSelected = pTab;
    ribbon.m_pRow->m_pHighlighted = nullptr;
    pPainter->DrawRibbonTab(board.dc(), pTab);
    const CRect rc = pTab->GetRect();
    board.centredText(RECT{rc.left, rc.top + 4, rc.right, rc.bottom - 2}, L"Tools", RGB(62, 76, 90));
  }
  headers.RemoveAll();
  return y + 72;
}

// The groups area under an ordinary tab and under each context hue.
int drawGroupsAreasRow(RibbonSheet& s, int y) {
  s.board.text(12, y, L"The groups area under an ordinary tab and under each context hue");
  y += 20;
  int x = 12;
  for (int nColor = 0; nColor <= 7; ++nColor) {
    CKTPRibbonTab* pTab = s.ribbon.Tab(L"", nColor, CRect(0, 0, 0, 0));
    s.board.fill(RECT{x, y, x + 104, y + 50}, s.clrFace);
    s.pPainter->FillGroupsArea(s.board.dc(), pTab, CRect(x + 2, y + 2, x + 102, y + 48));
    x += 110;
  }
  return y + 62;
}

// The file tab in its states.
int drawFileTabRow(RibbonSheet& s, int y) {
  s.board.text(12, y, L"The file tab: at rest, hot, open, open and hot, under the keyboard, disabled");
  y += 20;
  s.board.fill(RECT{12, y, 888, y + 34}, s.clrFace);
  struct FileLook {
    int nSelected;
    BOOL bPopup, bEnabled;
  } const fileLooks[] = {{0, FALSE, TRUE}, {1, FALSE, TRUE}, {0, TRUE, TRUE},
                         {1, TRUE, TRUE},  {2, FALSE, TRUE}, {0, FALSE, FALSE}};
  int x = 20;
  for (const FileLook& l : fileLooks) {
    auto* pFile =
        static_cast<CKTPControlPopup*>(s.ribbon.Control(ktpControlPopup, CRect(x, y + 5, x + 56, y + 29), L"File"));
    pFile->SetStyle(1);
    pFile->m_bSelected = l.nSelected;
    pFile->m_bPopup = l.bPopup;
    pFile->SetEnabled(l.bEnabled);
    s.pPainter->DrawSystemButton(s.board.dc(), pFile, pFile->GetRect());
    x += 64;
  }
  return y + 46;
}

// The small buttons, each at rest, hot and open or pressed: quick access's
// customise and overflow buttons, the groups' scroll buttons, the option
// button; then a run of grouped controls.
int drawSmallButtonsRow(RibbonSheet& s, int y) {
  CKTPRibbonPaintManager* pPainter = s.pPainter;
  Board& board = s.board;
  GalleryRibbon& ribbon = s.ribbon;
  board.text(12, y, L"Quick-access customise and overflow buttons, the groups' scroll buttons, the option button "
                    L"(each at rest, hot, open or pressed), a run of grouped controls");
  y += 20;
  board.fill(RECT{12, y, 888, y + 40}, s.clrFace);
  int x = 20;
  for (int state = 0; state < 3; ++state) {
    CKTPControl* pCustomize = ribbon.Control(ktpControlPopup, CRect(x, y + 9, x + 13, y + 31));
    setControlState(pCustomize, state);
    pPainter->DrawQuickAccessCustomizeButton(board.dc(), pCustomize);
    CKTPControl* pMore = ribbon.Control(ktpControlPopup, CRect(x + 18, y + 9, x + 31, y + 31));
    setControlState(pMore, state);
    pPainter->DrawQuickAccessMoreButton(board.dc(), pMore);
    x += 44;
  }
  x += 10;
  for (int state = 0; state < 3; ++state) {
    CKTPControl* pLeft = ribbon.Control(ktpControlButton, CRect(x, y + 2, x + 12, y + 38));
    setControlState(pLeft, state);
    pPainter->DrawGroupsScrollButton(board.dc(), pLeft, TRUE);
    CKTPControl* pRight = ribbon.Control(ktpControlButton, CRect(x + 16, y + 2, x + 28, y + 38));
    setControlState(pRight, state);
    pPainter->DrawGroupsScrollButton(board.dc(), pRight, FALSE);
    x += 38;
  }
  x += 10;
  for (int state = 0; state < 3; ++state) {
    CKTPControl* pOption = ribbon.Control(ktpControlButton, CRect(x, y + 12, x + 15, y + 26));
    setControlState(pOption, state);
    pPainter->DrawGroupOptionButton(board.dc(), pOption, TRUE);
    x += 22;
  }
  x += 14;
  CKTPRibbonGroup* pRun = s.pHome->AddGroup(L"Paragraph", 12);
  pRun->m_bControlsGrouping = TRUE;
  for (int i = 0; i < 5; ++i) {
    CKTPControl* pControl = pRun->Add(ktpControlButton, 800 + i);
    pControl->SetRect(CRect(x + 24 * i, y + 9, x + 24 * (i + 1), y + 31));
    pControl->SetBeginGroup(i == 0 || i == 4);
    pControl->m_bSelected = i == 1 ? 1 : 0;
    pControl->SetChecked(i == 2 || i == 4);
  }
  ribbon.m_pBar->RebuildControls(s.pHome);
  for (int i = 0; i < pRun->GetCount(); ++i) pPainter->DrawControlGroupEntry(board.dc(), pRun->GetAt(i));
  return y + 52;
}

}  // namespace

void shootResourceRibbon(Album& album) {
  LookAtDpi look(5, 96);
  CKTPRibbonPaintManager* pPainter = look.look()->GetRibbonPaintManager();
  if (!pPainter) {
    album.miss(L"theme5-ribbon", L"The bitmap look's ribbon pieces.", L"the look made no ribbon painter");
    return;
  }
  GalleryRibbon ribbon(look.look());
  Board board(900, 520);
  RibbonSheet sheet{ribbon, pPainter, board, pPainter->m_clrRibbonFace, ribbon.Tab(L"Home", 0, CRect(0, 0, 0, 0))};
  int y = board.heading(12, 8, 876, L"The ribbon's pieces in the bitmap look (product theme)");
  y = drawGroupsRow(sheet, y);
  y = drawTabsRow(sheet, y);
  y = drawGroupsAreasRow(sheet, y);
  y = drawFileTabRow(sheet, y);
  y = drawSmallButtonsRow(sheet, y);

  board.fill(RECT{0, y, board.width(), board.height()}, look::kBackground);
  album.save(L"theme5-ribbon",
             L"The bitmap look's ribbon painter with the product theme, each piece drawn straight on a ribbon "
             L"without a window: groups at rest and hot (with the option button), a green context tab's group, a "
             L"reduced group's button at rest, hot and open; tabs in their states; the seven context hues of one "
             L"lightness with headers and bands; the groups area of an ordinary tab and of each hue; the file "
             L"tab's states; the quick-access, scroll and option buttons; a run of grouped controls (hot, "
             L"checked, and a checked one of its own).",
             board);
}

}  // namespace galleryhost
