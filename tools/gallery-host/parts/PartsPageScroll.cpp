// The "parts" page's scroll bars, progress bars, zoom sliders and gallery
// scroll columns, each painter called straight, without a window: per look
// a row of the states a user meets (at rest, an arrow hot and pressed, the
// thumb hot and pressed, a page held, disabled). The flat looks draw with
// their built-in colours and with two flat INIs; the bitmap look with the
// product theme (KestroTheme.ini), light and dark.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/controls/gallery/KTPControlGallery.h"
#include "toolkit/commandbars/controls/small/KTPControlProgress.h"
#include "toolkit/commandbars/paint/KTPCommandBarsOffice2000Theme.h"
#include "toolkit/commandbars/paint/KTPSliderThemeOffice2007System.h"
#include "toolkit/commandbars/scroll/KTPScrollBase.h"
#include "toolkit/themes/parts/KTPControlGalleryThemes.h"
#include "toolkit/themes/parts/KTPProgressThemes.h"
#include "toolkit/themes/parts/KTPScrollBarThemes.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/themes/parts/KTPSliderThemes.h"
#include "toolkit/themes/parts/KTPStatusBarThemes.h"
#include "toolkit/themes/tests/ThemesPartsHosts.h"
#include "tools/gallery-host/host/Album.h"
#include "tools/gallery-host/host/Board.h"
#include "tools/gallery-host/commandbars/CommandBarsPage.h"
#include "tools/gallery-host/parts/PartsPage.h"
#include "tools/gallery-host/tabs/TabsPage.h"

namespace galleryhost {

namespace {

constexpr int kScrollLabel = 190;

// A bar or slider drawn at a place of the board (range 0..nMax), with a
// state stood in for: nPart hot, or held when bPress; a negative part
// disables the bar.
class PageScrollHost : public parts_test::PartsScrollHost {
 public:
  // The range's lower end is fixed at 0, so callers give only the upper end, the page and the
  // position.
  PageScrollHost(CKTPScrollBarPaintManager* pPainter, BOOL bVertical, CRect rc, int nMax, UINT nPage, int nPos)
      : PartsScrollHost(pPainter, bVertical, rc, 0, nMax, nPage, nPos) {}
  // The negative part is tested first, so bPress does not matter for a disabled bar. "At rest" is
  // part 0 without bPress and goes through Hover(0). Nothing here undoes an earlier state, which
  // is why the callers build a new host for each cell.
  void SetState(int nPart, bool bPress) {
    if (nPart < 0)
      Disable();
    else if (bPress)
      Press(nPart);
    else
      Hover(nPart);
  }
};

// One column of a grid: the state's name and the two arguments handed to SetState.
struct PageState {
  const wchar_t* name;
  int nPart;  // -1: disabled
  bool bPress;
};
// The order here is the order of the columns, and the same entries give both the column headings
// and the states drawn. The column count and the board's width follow from the table's size, so a
// new state needs no other change in the scroll bar picture.
const PageState kScrollStates[] = {
    {L"at rest", 0, false},           {L"arrow hot", ScrollHitFirstArrow, false},
    {L"arrow held", ScrollHitFirstArrow, true}, {L"thumb hot", ScrollHitThumb, false},
    {L"thumb held", ScrollHitThumb, true},     {L"page held", ScrollHitPageAfter, true},
    {L"disabled", -1, false},
};

using PageProgress = parts_test::PartsProgressHost;

// The default look with a gallery painter of the page's choosing.
class PageGalleryLook : public CKTPCommandBarsOffice2000Theme {
 public:
  // Takes its DPI from the helper, so a look must be built while the pass's DPI is set, and inside
  // the style scope whose colours it should show.
  explicit PageGalleryLook(bool bBitmap) {
    // The base class has already set a gallery painter. It is deleted before the pointer is
    // overwritten, or it would leak.
    delete m_pGalleryPaintManager;
    m_pGalleryPaintManager = bBitmap ? static_cast<CKTPControlGalleryPaintManager*>(
                                           new CKTPControlGalleryResourceTheme(this))
                                     : new CKTPControlGalleryOffice2013Theme(this);
    RefreshMetrics();
    scaleLookFonts(this, KTPDpiHelper()->GetDPIY());
    // Refreshed again on its own, because the look's fonts have only now been scaled to the pass's
    // DPI. Metrics the painter took before that could belong to the unscaled fonts.
    m_pGalleryPaintManager->RefreshMetrics();
  }
};

// An inline gallery of a label and 40 items at rc, in a state: at the top,
// scrolled, down hot, popup held, disabled, selected from the keyboard.
void DrawPageGallery(CDC* pDC, bool bBitmap, const CRect& rc, int nState) {
  // Look, owner and bar are created anew for each cell, so no scroll position, hot part or
  // selection carries over from one state to the next. This function holds a reference to each of
  // the three and gives them up at the end.
  PageGalleryLook* pLook = new PageGalleryLook(bBitmap);
  CKTPCommandBars* pOwner = new CKTPCommandBars;
  CKTPCommandBar* pBar = new CKTPCommandBar;
  pOwner->SetPaintManager(pLook);
  pBar->SetCommandBars(pOwner);
  // The items are made under the same id, 4100, that the gallery control gets below. No other call
  // here ties the two together, so the ids must stay equal.
  CKTPControlGalleryItems* pItems = CKTPControlGalleryItems::CreateItems(pOwner, 4100);
  pItems->AddLabel(L"Cameras");
  for (int i = 0; i < 40; ++i) pItems->AddItem(std::to_wstring(i + 1).c_str(), i + 1);
  auto* pGallery = static_cast<CKTPControlGallery*>(pBar->GetControls()->Add(ktpControlGallery, 4100));
  CKTPPopupBar* pPopup = CKTPPopupBar::CreatePopupBar(pOwner);
  pGallery->SetCommandBar(pPopup);
  // Gives up this function's own reference; pPopup is not touched again after this.
  pPopup->InternalRelease();
  pGallery->ShowBorders(TRUE);
  pGallery->SetRect(rc);
  // The gallery is laid out at rc before any state is applied, since the scrolling and the mouse
  // point below refer to that place.
  pGallery->Reposition();
  // Lent to the gallery for the held state only. It is a local, so the gallery must not keep its
  // address beyond this call.
  KTPScrollBarTrack track{};
  // Two whole rows down: both scroll directions open.
  if (nState >= 1) pGallery->ScrollTo(2 * KTPDpiHelper()->ScaleY(20));
  // A real mouse move makes the button hot, so the gallery's own hit test picks the part. The
  // point is 4 pixels in from the right edge and, at 96 DPI, 28 down in a cell 64 high; at 144 DPI
  // it is 42 down in 96. If the cell height changes, this offset must follow.
  if (nState == 2) pGallery->OnMouseMove(CPoint(rc.right - 4, rc.top + KTPDpiHelper()->ScaleY(28)));
  if (nState == 3) {
    track.inside = TRUE;
    pGallery->m_layout.hotPart = ScrollHitPopup;
    pGallery->m_pTrack = &track;
  }
  // The gallery has been scrolled by now, as in every state from 1 up, so the disabled look is not
  // just that of an arrow with nowhere to go.
  if (nState == 4) pGallery->SetEnabled(FALSE);
  // Selected from the keyboard, no item chosen.
  if (nState == 5) pGallery->m_bSelected = 2;
  pGallery->Draw(pDC);
  // Takes the local track back before the controls are released, so that their teardown does not
  // find a press still in progress.
  pGallery->m_pTrack = nullptr;
  // Released in the reverse order of creation: the bar refers to the owner, and the owner to the
  // look.
  pBar->InternalRelease();
  pOwner->InternalRelease();
  pLook->InternalRelease();
}

// A scroll painter's metrics at the pass's DPI (the system's are 96 DPI's).
void RefreshPartsScroll(CKTPScrollBarPaintManager* pPainter, const PartsPass& pass) {
  pPainter->RefreshMetrics();
  // Must come after RefreshMetrics, which would put the system's widths back. At 144 DPI, 17
  // becomes 26, as MulDiv rounds 25.5 up, which matches the bar width the cells are drawn with.
  pPainter->m_cxHScroll = pPainter->m_cyVScroll = pass.scale(17);
}

// Draws the grid of vertical bars, then a horizontal bar and a size box at the end of each row.
// bLoaded changes only the caption; the rows are drawn either way.
void ShootScrollBars(Album& album, bool bLoaded, const PartsPass& pass) {
  struct Row {
    const wchar_t* name;
    std::unique_ptr<CKTPScrollBarPaintManager> painter;
    int nAppearance;
    const wchar_t* ini;  // a flat INI the row reads its colours from; null: the page's theme
  };
  // Two rows may share a painter class and differ only in nAppearance, which is copied to each
  // host before drawing, as with the two Bitmap rows.
  Row rows[] = {
      {L"Office 2013", std::make_unique<CKTPScrollBarThemeOffice2013>(), 0, nullptr},
      {L"Office 2013, FlatDark.ini", std::make_unique<CKTPScrollBarThemeOffice2013>(), 0, L"FlatDark.ini"},
      {L"Windows 10, FlatWhite.ini", std::make_unique<CKTPScrollBarThemeNativeWindows10>(), 0, L"FlatWhite.ini"},
      {L"Windows 11, Windows11.ini", std::make_unique<CKTPScrollBarThemeNativeWindows11>(), 0, L"Windows11.ini"},
      {L"Visual Studio 2012", std::make_unique<CKTPScrollBarThemeVisualStudio2012>(), 0, nullptr},
      {L"Visual Studio 2012 dark", std::make_unique<CKTPScrollBarThemeVisualStudio2012>(), 9, nullptr},
      {L"Bitmap", std::make_unique<CKTPScrollBarThemeResource>(), 0, nullptr},
      {L"Bitmap dark", std::make_unique<CKTPScrollBarThemeResource>(), 6, nullptr},
  };
  const int cxBar = pass.scale(17), cyBar = pass.scale(120);
  // The minimum of 76 leaves room for the state names above narrow bars. At 96 DPI 17 + 50 gives
  // 67, so 76 is used; at 144 DPI 26 + 50 is 76 as well. The label column and the gaps are not
  // scaled.
  const int nColumn = std::max(76, cxBar + 50), nRow = cyBar + 30;
  const int nStates = static_cast<int>(std::size(kScrollStates));
  Board board(kScrollLabel + nColumn * nStates + pass.scale(180) + 30, 60 + nRow * static_cast<int>(std::size(rows)));
  // Mirrored before the first heading, so that everything on the board is drawn in one layout; the
  // coordinates below stay the same for both directions.
  pass.mirror(board);
  int y = board.heading(10, 8, board.width() - 20, L"Scroll bars by look and state");
  for (int s = 0; s < nStates; ++s) board.text(kScrollLabel + s * nColumn, y, kScrollStates[s].name);
  y += 22;
  for (Row& row : rows) {
    // Ends with the row, so the next row with a null ini is drawn under the page's theme again.
    // The Bitmap rows rely on this, as they come after the flat INIs.
    std::unique_ptr<ResourceThemeScope> flat;
    if (row.ini) flat = std::make_unique<ResourceThemeScope>(row.ini);
    RefreshPartsScroll(row.painter.get(), pass);
    board.text(10, y + cyBar / 2 - 8, row.name);
    for (int s = 0; s < nStates; ++s) {
      const int x = kScrollLabel + s * nColumn;
      // With a range of 0 to 99, a page of 30 and position 45, the thumb leaves track on both
      // sides (45 + 30 = 75), so the "page held" state has an area to show.
      PageScrollHost bar(row.painter.get(), TRUE, CRect(x, y, x + cxBar, y + cyBar), 99, 30, 45);
      bar.m_nAppearance = row.nAppearance;
      bar.SetState(kScrollStates[s].nPart, kScrollStates[s].bPress);
      row.painter->DrawScrollBar(board.dc(), &bar);
    }
    // A horizontal bar at rest and a size box beside it.
    const int x = kScrollLabel + nStates * nColumn;
    // Horizontal bar, gap and box must fit the scaled 180 reserved in the board's width: 150 + 10
    // + 17 = 177 at 96 DPI, and 225 + 15 + 26 = 266 of 270 at 144 DPI.
    const int cxHorizontal = pass.scale(150);
    PageScrollHost horizontal(row.painter.get(), FALSE, CRect(x, y, x + cxHorizontal, y + cxBar), 99, 30, 20);
    horizontal.m_nAppearance = row.nAppearance;
    row.painter->DrawScrollBar(board.dc(), &horizontal);
    const int xBox = x + cxHorizontal + pass.scale(10);
    PageScrollHost box(row.painter.get(), FALSE, CRect(xBox, y, xBox + cxBar, y + cxBar), 99, 30, 20);
    // The size box is an ordinary host with this flag set, a square of the bar's width, drawn by
    // the same DrawScrollBar call.
    box.m_layout.sizeBox = TRUE;
    box.m_nAppearance = row.nAppearance;
    row.painter->DrawScrollBar(board.dc(), &box);
    y += nRow;
  }
  album.save(pass.name(L"scroll-bars"),
             std::wstring(bLoaded ? L"Scroll bars of the flat (built-in colours, FlatDark.ini, FlatWhite.ini, "
                                    L"Windows11.ini), development and bitmap looks (light and dark): at rest, the up "
                                    L"arrow hot and held, the thumb hot and held, the page below the thumb held, "
                                    L"disabled; a horizontal bar and a size box"
                                  : L"Scroll bars by look; the product theme could not be loaded, so the bitmap rows "
                                    L"are empty") +
                 pass.caption,
             board);
}

// The face the flat zoom slider stands on: the status bar of the same
// colours (its normal colour is the bar's text).
COLORREF PartsSliderFace() {
  // Reads the style loaded at the time of the call, so it must be called inside the row's scope.
  // The painter gets no look, as only its refreshed background colour is used.
  CKTPStatusBarThemeOffice2013 strip(nullptr);
  strip.RefreshMetrics();
  return strip.m_clrBackground;
}

// Stacks three grids of six columns on one board, with y carried down from one to the next.
void ShootProgressSliderGallery(Album& album, bool bLoaded, const PartsPass& pass) {
  const int nColumn = pass.scale(130), cxCell = pass.scale(120);
  // The row counts 5, 5 and 4 are written out here and must be raised with the tables below. At 96
  // DPI the height is 120 + 150 + 150 + 336 + 40 = 796.
  Board board(kScrollLabel + 6 * nColumn + 20, 120 + 5 * (pass.scale(16) + 14) + 5 * (pass.scale(16) + 14) +
                                                   4 * (pass.scale(64) + 20) + 40);
  pass.mirror(board);
  int y = board.heading(10, 8, board.width() - 20, L"Progress bars: at the minimum, 25, 50, the maximum, above it, "
                                                   L"an empty range");
  // Each entry is minimum, maximum, position. 250 lies past the maximum of 100, and 5, 5, 5 is a
  // range of no length, which leaves nothing to divide by when working out the filled share.
  const int fills[][3] = {{0, 100, 0}, {0, 100, 25}, {0, 100, 50}, {0, 100, 100}, {0, 100, 250}, {5, 5, 5}};
  struct ProgressRow {
    const wchar_t* name;
    std::unique_ptr<CKTPProgressPaintManager> painter;
    const wchar_t* ini;
  } progressRows[] = {
      {L"Office 2013", std::make_unique<CKTPProgressThemeOffice2013>(nullptr), nullptr},
      {L"Office 2013, FlatWhite.ini", std::make_unique<CKTPProgressThemeOffice2013>(nullptr), L"FlatWhite.ini"},
      {L"Windows 10, FlatDark.ini", std::make_unique<CKTPProgressThemeNativeWindows10>(nullptr), L"FlatDark.ini"},
      {L"Windows 11, Windows11.ini", std::make_unique<CKTPProgressThemeNativeWindows11>(nullptr), L"Windows11.ini"},
      {L"Bitmap", std::make_unique<CKTPProgressResourceTheme>(nullptr), nullptr},
  };
  for (ProgressRow& row : progressRows) {
    std::unique_ptr<ResourceThemeScope> flat;
    if (row.ini) flat = std::make_unique<ResourceThemeScope>(row.ini);
    row.painter->RefreshMetrics();
    board.text(10, y, row.name);
    // The 6 must match the entries of fills and the six columns in the board's width.
    for (int i = 0; i < 6; ++i) {
      const int x = kScrollLabel + i * nColumn;
      // The bar's height is the painter's own, known only after the refresh above, while the step
      // to the next row is fixed by the pass.
      PageProgress progress(CRect(x, y, x + cxCell, y + row.painter->m_cyProgress), fills[i][0], fills[i][1],
                            fills[i][2]);
      row.painter->DrawProgress(board.dc(), &progress);
    }
    y += pass.scale(16) + 14;
  }

  y = board.heading(10, y + 8, board.width() - 20, L"Zoom sliders: at rest, minus hot, plus held, thumb hot, thumb "
                                                   L"held, disabled");
  const PageState sliderStates[] = {{L"", 0, false},
                                    {L"", ScrollHitFirstArrow, false},
                                    {L"", ScrollHitSecondArrow, true},
                                    {L"", ScrollHitThumb, false},
                                    {L"", ScrollHitThumb, true},
                                    {L"", -1, false}};
  struct SliderRow {
    const wchar_t* name;
    std::unique_ptr<CKTPScrollBarPaintManager> painter;
    int nAppearance;
    const wchar_t* ini;
  } sliderRows[] = {
      {L"Office 2013, on its bar", std::make_unique<CKTPSliderThemeOffice2013>(nullptr), 0, nullptr},
      {L"Office 2013, slider colour", std::make_unique<CKTPSliderThemeOffice2013>(nullptr), 7, nullptr},
      {L"Windows 10, FlatDark.ini", std::make_unique<CKTPSliderThemeNativeWindows10>(nullptr), 0, L"FlatDark.ini"},
      {L"Windows 11, Windows11.ini", std::make_unique<CKTPSliderThemeNativeWindows11>(nullptr), 0, L"Windows11.ini"},
      {L"Bitmap, ticks", std::make_unique<CKTPSliderResourceTheme>(nullptr), 0, nullptr},
  };
  const int cySlider = pass.scale(16);
  for (SliderRow& row : sliderRows) {
    std::unique_ptr<ResourceThemeScope> flat;
    if (row.ini) flat = std::make_unique<ResourceThemeScope>(row.ini);
    row.painter->RefreshMetrics();
    board.text(10, y, row.name);
    // The flat slider's normal colour is its status bar's text: it stands
    // on that bar's face.
    const bool bOnBar = row.nAppearance != 7 && dynamic_cast<CKTPSliderThemeOffice2013*>(row.painter.get());
    // The -1 is only a filler: the fill below is skipped when the slider does not stand on a bar.
    // The cast also succeeds for painters derived from the Office 2013 slider.
    const COLORREF clrFace = bOnBar ? PartsSliderFace() : static_cast<COLORREF>(-1);
    for (int i = 0; i < 6; ++i) {
      const int x = kScrollLabel + i * nColumn;
      // The face reaches 4 pixels past the slider at the sides and 3 above and below. With rows 14
      // apart, 8 pixels of board remain between two faces; at 96 DPI, 2 remain between columns.
      if (bOnBar) board.fill(RECT{x - 4, y - 3, x + cxCell + 4, y + cySlider + 3}, clrFace);
      // Position 60 keeps the thumb's centre off the middle tick at 50.
      PageScrollHost slider(row.painter.get(), FALSE, CRect(x, y, x + cxCell, y + cySlider), 100, 0, 60);
      slider.m_ticks = {0, 50, 100};
      slider.m_nAppearance = row.nAppearance;
      slider.SetState(sliderStates[i].nPart, sliderStates[i].bPress);
      row.painter->DrawScrollBar(board.dc(), &slider);
    }
    y += cySlider + 14;
  }

  y = board.heading(10, y + 8, board.width() - 20, L"Galleries: at the top (a label row first), scrolled, down "
                                                   L"hot, popup held, disabled, selected from the keyboard");
  struct GalleryRow {
    const wchar_t* name;
    bool bBitmap;
    const wchar_t* ini;
  } const galleryRows[] = {{L"Office 2013", false, nullptr},
                           {L"Office 2013, FlatWhite.ini", false, L"FlatWhite.ini"},
                           {L"Office 2013, Windows11.ini", false, L"Windows11.ini"},
                           {L"Bitmap", true, nullptr}};
  // Three rows of items and the borders.
  const int cyGallery = pass.scale(64);
  for (const GalleryRow& row : galleryRows) {
    std::unique_ptr<ResourceThemeScope> flat;
    if (row.ini) flat = std::make_unique<ResourceThemeScope>(row.ini);
    board.text(10, y + cyGallery / 2 - 8, row.name);
    for (int s = 0; s < 6; ++s) {
      const int x = kScrollLabel + s * nColumn;
      // The column number is the state number DrawPageGallery tests for, so the order of the
      // heading's words and of its nState cases must agree. The look is built inside this call,
      // and so under the row's style.
      DrawPageGallery(board.dc(), row.bBitmap, CRect(x, y, x + cxCell, y + cyGallery), s);
    }
    y += cyGallery + 20;
  }
  album.save(pass.name(L"progress-slider-gallery"),
             std::wstring(bLoaded ? L"Progress bars (never past the track), zoom sliders and inline galleries' "
                                    L"scroll columns of the flat (built-in colours and two flat INIs) and bitmap "
                                    L"looks in their states; the bitmap look with the product theme"
                                  : L"Progress bars, sliders and galleries; the product theme could not be loaded, "
                                    L"so the bitmap rows are empty") +
                 pass.caption,
             board);
}

}  // namespace

void shootPartsScroll(Album& album, const PartsPass& pass) {
  // Has to outlive both calls below, as rows without an INI of their own draw with it. If it fails
  // to load, both pictures are still taken and their captions say so.
  ResourceThemeScope productTheme(L"KestroTheme.ini");
  ShootScrollBars(album, productTheme.loaded(), pass);
  ShootProgressSliderGallery(album, productTheme.loaded(), pass);
}

}  // namespace galleryhost
