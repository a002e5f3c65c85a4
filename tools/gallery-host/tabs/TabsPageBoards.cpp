// Boards of the "tabs" page: the layouts in every position, the colour sets
// on the flat appearances, rows that wrap, close buttons, item colours and
// the same row at 96, 144 and 192 DPI. Each control is a GalleryTabs
// painted onto the board; a hot tab or button is set as the mouse would
// leave it.
#include "platform/platform.h"

#include <string>

#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/system/KTPDpi.h"
#include "tools/gallery-host/host/Album.h"
#include "tools/gallery-host/host/Board.h"
#include "tools/gallery-host/tabs/TabsPage.h"

namespace galleryhost {

namespace {

// Appearance id of the flat appearance (kPropertyPageFlat: the other flat one).
constexpr int kFlat = 6;

struct Named {
  // What the number means depends on the table: it goes to SetLayout, SetPosition or SetColor.
  int id;
  const wchar_t* name;
  // Null in kPositions, whose loop reads only id and name. The layout and colour-set loops hand it
  // to Board::text as it is, so each entry of those two tables needs one.
  const wchar_t* note;
};

const Named kLayouts[] = {
    {ktpTabLayoutAutoSize, L"Auto size", L"Each tab as long as its\ncontent; arrows scroll\nwhat does not fit."},
    {ktpTabLayoutSizeToFit, L"Size to fit", L"Tabs shrink, the longest\nfirst, until the row\nholds them all."},
    {ktpTabLayoutFixed, L"Fixed", L"Every tab 70 px plus\nits margins."},
    {ktpTabLayoutCompressed, L"Compressed", L"Only the selected tab\nshows its caption."},
    {ktpTabLayoutMultiRow, L"Multi-row", L"Tabs wrap into rows; the\nselected tab's row sits\nbeside the client area."},
    {ktpTabLayoutRotated, L"Rotated", L"Tabs stand across the\nrow, captions turned."},
};

// Paired by index with the cells array in shootTabLayouts, where the first two rectangles are wide
// and the last two are tall. Reordering one means reordering the other.
const Named kPositions[] = {
    {ktpTabPositionTop, L"top", nullptr},
    {ktpTabPositionBottom, L"bottom", nullptr},
    {ktpTabPositionLeft, L"left", nullptr},
    {ktpTabPositionRight, L"right", nullptr},
};

// shootTabColourSets sizes its board with a literal 9 for these entries, so adding or removing one
// means changing that number too.
const Named kColourSets[] = {
    {1, L"Default", L"id 1"},
    {2, L"Visual Studio 2003", L"id 2"},
    {4, L"Office 2003", L"id 4"},
    {8, L"Native", L"id 8, visual styles"},
    {16, L"Visual Studio 2005", L"id 16"},
    {32, L"Office 2007", L"id 32, no theme loaded"},
    {64, L"Visual Studio 2008", L"id 64"},
    {128, L"Access", L"id 128, no theme loaded"},
    {256, L"Visual Studio 2010", L"id 256"},
};

// The row most pictures show: five documents, the second selected, the
// fourth under the mouse.
void showDocuments(GalleryTabs& tabs, size_t count = 5, int selected = 1, int hot = 3) {
  // The tabs must exist before one can be selected or made hot by index. firstTabs cuts count down
  // to the documents there are, but selected and hot are passed on unchecked, so callers keep them
  // below count.
  tabs.addTabs(firstTabs(count));
  tabs.SetCurSel(selected);
  // A negative index leaves the row without a hot tab, as the first two close-button cells ask
  // for.
  if (hot >= 0) tabs.showHot(hot);
}

CKTPTabManagerNavigateButton* headerButton(GalleryTabs& tabs, int nId) { return tabs.FindNavigateButton(nId); }

}  // namespace

// Paints a block per layout: name and note at the left, the top and bottom rows stacked in the
// middle, the left and right ones beside them at full block height. The height is summed before
// the board is made, because the rotated block is taller than the others.
void shootTabLayouts(Album& album, TabIconSet& icons) {
  const int labelWidth = 180, wide = 360, side = 200, gap = 24, caption = 20;
  // Rotated tabs stand as tall as their captions are long: their row gets
  // more room for the client area beside them.
  auto tallFor = [](int layout) { return layout == ktpTabLayoutRotated ? 160 : 116; };
  const int width = kTabsMargin + labelWidth + wide + gap + side + gap + side + kTabsMargin;
  int height = 80 + kTabsMargin;
  // Must add up to what the drawing loop moves y by, blockHeight + 28. A normal layout takes 40 +
  // 232 + 8 + 28 = 308, the rotated one 40 + 320 + 8 + 28 = 396.
  for (const Named& layout : kLayouts) height += 2 * caption + 2 * tallFor(layout.id) + 8 + 28;
  Board board(width, height);
  int y = board.heading(kTabsMargin, 18, width - 2 * kTabsMargin,
                        L"Six layouts in four positions: the same five tabs, \"Schedule\" selected, the mouse on "
                        L"\"Contacts\"");
  for (const Named& layout : kLayouts) {
    const int tall = tallFor(layout.id);
    // Two captions, two rows and 8 px between them: 20 + 232 + 20 + 8 = 280 for a normal layout.
    const int blockHeight = caption + 2 * tall + caption + 8;
    board.text(kTabsMargin, y + caption, layout.name, look::kHeading, 14, true);
    board.text(kTabsMargin, y + caption + 24, layout.note);
    const int x0 = kTabsMargin + labelWidth;
    // In the order of kPositions. With tall at 116 the top cell spans y + 20 to y + 136 and the
    // bottom one y + 164 to y + 280, which is y + blockHeight, so the two side cells end level
    // with it. Each cell starts at least 20 px below what is above it, since paintTabCell writes
    // the caption 18 px above the rectangle.
    const RECT cells[] = {
        {x0, y + caption, x0 + wide, y + caption + tall},
        {x0, y + 2 * caption + tall + 8, x0 + wide, y + 2 * caption + 2 * tall + 8},
        {x0 + wide + gap, y + caption, x0 + wide + gap + side, y + blockHeight},
        {x0 + wide + gap + side + gap, y + caption, x0 + wide + 2 * (gap + side), y + blockHeight},
    };
    for (int i = 0; i < 4; ++i) {
      // A new control for each cell, so no selection, hot tab or scroll offset carries over from
      // the one before.
      GalleryTabs tabs(icons);
      tabs.paint().SetAppearance(kPropertyPageFlat);
      tabs.paint().SetPosition(kPositions[i].id);
      tabs.paint().SetLayout(layout.id);
      showDocuments(tabs);
      paintTabCell(board, tabs, cells[i], kPositions[i].name);
    }
    y += blockHeight + 28;
  }
  album.save(L"tabs-layouts",
             L"The six layouts (auto size, size to fit, fixed, compressed, multi-row, rotated) at the top, bottom, "
             L"left and right: one selected tab, one hot tab, scroll arrows where the row overflows",
             board);
}

// Draws a row per colour set and a column per flat appearance. Rows start at a fixed top of 96 and
// not at the y that heading returns, because the column titles sit at top - 40.
void shootTabColourSets(Album& album, TabIconSet& icons) {
  const int labelWidth = 190, cellWidth = 420, cellHeight = 92, gap = 24, rowGap = 34;
  const int width = kTabsMargin + labelWidth + 2 * cellWidth + gap + kTabsMargin;
  const int top = 96;
  Board board(width, top + 9 * (cellHeight + rowGap) + kTabsMargin);
  board.heading(kTabsMargin, 18, width - 2 * kTabsMargin,
                L"Colour sets on the flat appearances: a tab selected, one hot, the right arrow hot");
  const int x0 = kTabsMargin + labelWidth, x1 = x0 + cellWidth + gap;
  board.text(x0, top - 40, L"Flat (appearance 6)", look::kHeading, 13, true);
  board.text(x1, top - 40, L"Property page, flat (appearance 2)", look::kHeading, 13, true);
  int y = top;
  for (const Named& set : kColourSets) {
    board.text(kTabsMargin, y + 20, set.name, look::kHeading, 14, true);
    board.text(kTabsMargin, y + 42, set.note);
    for (int column = 0; column < 2; ++column) {
      GalleryTabs tabs(icons);
      tabs.paint().SetAppearance(column == 0 ? kFlat : kPropertyPageFlat);
      // After SetAppearance, since an appearance installs a colour set of its own that would
      // otherwise replace this one.
      tabs.paint().SetColor(set.id);
      showDocuments(tabs, 7, 2, 4);
      const int x = column == 0 ? x0 : x1;
      // Placed here ahead of paintTabCell, so that the scroll offset and the hot arrow are set on
      // a control that already has its rectangle. paintTabCell then places it again in the same
      // one.
      tabs.place(nullptr, CRect(x, y, x + cellWidth, y + cellHeight));
      tabs.SetScrollOffset(-60);
      tabs.showHotButton(headerButton(tabs, ktpTabNavigateButtonRight));
      paintTabCell(board, tabs, RECT{x, y, x + cellWidth, y + cellHeight}, L"");
    }
    y += cellHeight + rowGap;
  }
  album.save(L"tabs-colour-sets",
             L"The nine colour sets (default, Visual Studio 2003, Office 2003, native, Visual Studio 2005, Office "
             L"2007, Visual Studio 2008, Access, Visual Studio 2010) on both flat appearances, a row scrolled part-way "
             L"with its right arrow hot",
             board);
}

// Fills a two by two grid: the columns differ only in m_bKeepRowOrder, the rows in position, so
// each pair side by side shows what the flag changes.
void shootTabMultiRow(Album& album, TabIconSet& icons) {
  const int cellWidth = 430, gap = 32, topHeight = 170, leftHeight = 290;
  const int width = kTabsMargin + 2 * cellWidth + gap + kTabsMargin;
  Board board(width, 96 + topHeight + 56 + leftHeight + kTabsMargin + 10);
  int y = board.heading(kTabsMargin, 18, width - 2 * kTabsMargin,
                        L"Multi-row: twelve tabs wrap, \"Suppliers\" is selected");
  y += 24;
  const struct {
    int position;
    bool keepOrder;
    const wchar_t* caption;
  } cells[] = {
      {ktpTabPositionTop, false, L"The selected tab's row moves beside the client area"},
      {ktpTabPositionTop, true, L"Keep row order: the rows stay as they were filled"},
      {ktpTabPositionLeft, false, L"Left: the selected row beside the client area"},
      {ktpTabPositionLeft, true, L"Left, keep row order"},
  };
  for (int i = 0; i < 4; ++i) {
    GalleryTabs tabs(icons);
    tabs.paint().SetAppearance(kPropertyPageFlat);
    tabs.paint().SetColor(4);
    tabs.paint().SetPosition(cells[i].position);
    tabs.paint().SetLayout(ktpTabLayoutMultiRow);
    tabs.paint().m_bKeepRowOrder = cells[i].keepOrder;
    // All twelve documents, so that the row has to wrap; index 9 is "Suppliers", which the heading
    // names, and index 6 is "Archive".
    showDocuments(tabs, 12, 9, 6);
    const int x = kTabsMargin + (i % 2) * (cellWidth + gap);
    // The lower pair starts 56 px below the upper cells, which leaves room for its captions. With
    // y at 120 the upper cells end at 290 and the lower ones start at 346.
    const int top = i < 2 ? y : y + topHeight + 56;
    paintTabCell(board, tabs, RECT{x, top, x + cellWidth, top + (i < 2 ? topHeight : leftHeight)},
                 cells[i].caption);
  }
  album.save(L"tabs-multi-row",
             L"Twelve tabs in the multi-row layout at the top and at the left, rows justified; the selected tab's "
             L"row beside the client area, and the same with the rows kept in their order",
             board);
}

// Stacks three cells of the same five documents and varies the close mode, then the hot close
// button. The literal 3 in the board height is the number of entries in cells.
void shootTabCloseButtons(Album& album, TabIconSet& icons) {
  const int cellWidth = 560, cellHeight = 92, rowGap = 46;
  const int width = kTabsMargin + cellWidth + kTabsMargin;
  Board board(width, 96 + 3 * (cellHeight + rowGap) + kTabsMargin);
  int y = board.heading(kTabsMargin, 18, width - 2 * kTabsMargin, L"Close buttons on the tabs");
  y += 24;
  const struct {
    int mode;
    bool hotClose;
    const wchar_t* caption;
  } cells[] = {
      {ktpTabNavigateButtonAutomatic, false, L"Mode 1, automatic: on the selected tab only"},
      {ktpTabNavigateButtonAlways, false, L"Mode 2, always: on every tab that can close (\"Budget 2027\" cannot)"},
      {ktpTabNavigateButtonAlways, true,
       L"Mode 2 with the mouse on the close button of \"Contacts\"; the row's own close button shown"},
  };
  for (const auto& cell : cells) {
    GalleryTabs tabs(icons);
    tabs.paint().SetAppearance(kPropertyPageFlat);
    tabs.SetTabCloseMode(cell.mode);
    // The tab under the mouse is the one whose close button is made hot below; the other two cells
    // have no hot tab, so only the mode decides which buttons appear.
    showDocuments(tabs, 5, 1, cell.hotClose ? 3 : -1);
    // Index 2 is "Budget 2027". It is done once the tabs are added, because the item does not
    // exist before, and in each cell, though the caption speaks of it only for mode 2.
    tabs.GetItem(2)->SetClosable(FALSE);
    if (cell.hotClose) {
      // This is the close button of the row itself, a different one from the button on tab 3 that
      // the next line makes hot.
      headerButton(tabs, ktpTabNavigateButtonClose)->SetFlags(ktpTabNavigateButtonAlways);
      tabs.showHotButton(tabs.tabCloseButton(3));
    }
    paintTabCell(board, tabs, RECT{kTabsMargin, y, kTabsMargin + cellWidth, y + cellHeight}, cell.caption);
    y += cellHeight + rowGap;
  }
  album.save(L"tabs-close-buttons",
             L"Close buttons carried by the tabs: mode 1 on the selected tab only, mode 2 on every closable tab, "
             L"and a hot close button beside the row's own close button",
             board);
}

void shootTabItemColours(Album& album, TabIconSet& icons) {
  const int cellWidth = 780, cellHeight = 92, rowGap = 46;
  const int width = kTabsMargin + cellWidth + kTabsMargin;
  Board board(width, 96 + 3 * (cellHeight + rowGap) + kTabsMargin);
  int y = board.heading(kTabsMargin, 18, width - 2 * kTabsMargin,
                        L"Item colours: each tab in the colour it was given when added");
  y += 24;
  const struct {
    int appearance;
    int colourSet;
    int position;
    const wchar_t* caption;
  } cells[] = {
      {kFlat, 2, ktpTabPositionTop, L"Flat, Visual Studio 2003 colours: plain faces"},
      {kPropertyPageFlat, 4, ktpTabPositionTop, L"Property page, flat, Office 2003 colours: faces as gradients"},
      {kPropertyPageFlat, 16, ktpTabPositionBottom, L"Property page, flat, Visual Studio 2005 colours, at the bottom"},
  };
  for (const auto& cell : cells) {
    GalleryTabs tabs(icons);
    tabs.paint().SetAppearance(cell.appearance);
    tabs.paint().SetColor(cell.colourSet);
    tabs.paint().SetPosition(cell.position);
    // Without this flag the faces would keep to the colour set. Eight tabs are shown because the
    // colours handed out as tabs are added number eight, so each appears once.
    tabs.paint().m_bShowItemColors = TRUE;
    showDocuments(tabs, 8, 1, 5);
    paintTabCell(board, tabs, RECT{kTabsMargin, y, kTabsMargin + cellWidth, y + cellHeight}, cell.caption);
    y += cellHeight + rowGap;
  }
  album.save(L"tabs-item-colours",
             L"Show item colours on: eight tabs in the eight colours handed out in turn, on three colour sets",
             board);
}

namespace {

// The toolkit's DPI for as long as the object lives: lengths scale from 96
// DPI to nDpi, as they do in a program started on such a display.
class DpiScope {
 public:
  // Both values are read in the initialiser list, before the body's Init overwrites them.
  explicit DpiScope(int nDpi) : savedX_(KTPDpiHelper()->GetDPIX()), savedY_(KTPDpiHelper()->GetDPIY()) {
    KTPDpiHelper()->Init(nDpi, nDpi, TRUE);
  }
  ~DpiScope() { KTPDpiHelper()->Init(savedX_, savedY_, TRUE); }
  // A copy would restore the saved DPI a second time, at the end of its own life.
  DpiScope(const DpiScope&) = delete;
  DpiScope& operator=(const DpiScope&) = delete;

 private:
  int savedX_;
  int savedY_;
};

}  // namespace

// Draws the same row three times, each in its own DpiScope, with the cell, font, icon size and
// scroll offset scaled by hand from their values at 96 DPI.
void shootTabDpi(Album& album, TabIconSet& icons) {
  const int dpis[] = {96, 144, 192};
  const int baseWidth = 380, baseHeight = 96, gap = 52;
  int height = 96;
  // Only the cells grow with the DPI; the gap stays the same. The sum is 96 + (96 + 52) + (144 +
  // 52) + (192 + 52) = 684.
  for (int dpi : dpis) height += ::MulDiv(baseHeight, dpi, 96) + gap;
  const int width = kTabsMargin + ::MulDiv(baseWidth, 192, 96) + kTabsMargin;
  Board board(width, height);
  int y = board.heading(kTabsMargin, 18, width - 2 * kTabsMargin,
                        L"One row at 96, 144 and 192 DPI: fonts, icons, margins, arrows and close buttons scaled");
  y += 24;
  LOGFONTW base{};
  // Read once, before a scope changes the DPI, so each pass scales the same base and not the
  // result of the pass before.
  CKTPDrawHelpers::GetIconLogFont(&base);
  for (int dpi : dpis) {
    // Declared before the control, so the DPI is in force when the control is made and is put back
    // only after the control is destroyed.
    DpiScope scope(dpi);
    GalleryTabs tabs(icons);
    LOGFONTW font = base;
    // MulDiv keeps the sign, which for lfHeight chooses character height over cell height: -12
    // becomes -18 at 144 DPI and -24 at 192.
    font.lfHeight = ::MulDiv(base.lfHeight, dpi, 96);
    tabs.paint().SetFontIndirect(&font);
    tabs.paint().SetAppearance(kPropertyPageFlat);
    tabs.setIconSize(::MulDiv(16, dpi, 96));
    tabs.SetTabCloseMode(ktpTabNavigateButtonAutomatic);
    showDocuments(tabs, 6, 1, 3);
    const RECT rc{kTabsMargin, y, kTabsMargin + ::MulDiv(baseWidth, dpi, 96), y + ::MulDiv(baseHeight, dpi, 96)};
    tabs.place(nullptr, CRect(rc));
    // Scaled like the tabs, 40, 60 and 80 px, so that the three rows are scrolled by the same
    // share of their length.
    tabs.SetScrollOffset(-::MulDiv(40, dpi, 96));
    tabs.showHotButton(headerButton(tabs, ktpTabNavigateButtonRight));
    paintTabCell(board, tabs, rc, std::to_wstring(dpi) + L" DPI");
    y = rc.bottom + gap;
  }
  album.save(L"tabs-dpi",
             L"The same row at 96, 144 and 192 DPI: the font, the icons (16, 24, 32 px), the margins, the navigate "
             L"buttons and the close button grow with the display",
             board);
}

}  // namespace galleryhost
