// The "parts-scroll" page: the scroll bars, progress bars, zoom sliders and gallery
// scroll columns, each painter called straight, without a window: per look
// a row of the states a user meets (at rest, an arrow hot and pressed, the
// thumb hot and pressed, a page held, disabled). The flat looks draw with
// their built-in colours and, for the scroll bars, two flat INIs; the
// bitmap look with the product theme (KestroTheme.ini), light and dark.
#include <memory>
#include <string>
#include <vector>

#include "toolkit/commandbars/bars/KTPCommandBar.h"
#include "toolkit/commandbars/bars/KTPCommandBars.h"
#include "toolkit/commandbars/bars/KTPPopupBar.h"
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
#include "toolkit/themes/tests/ThemesPartsHosts.h"
#include "tools/gallery-host/Album.h"
#include "tools/gallery-host/Board.h"
#include "tools/gallery-host/Pages.h"
#include "tools/gallery-host/TabsPage.h"

namespace galleryhost {

namespace {

// Width of the left column that holds the row names. Every drawing in this file starts at this x
// or to the right of it, and the board widths are built from it, so a longer row name needs a
// larger value here.
constexpr int kScrollLabel = 170;

// A bar or slider drawn at a place of the board (range 0..nMax), with a
// state stood in for: nPart hot, or held when bPress; a negative part
// disables the bar.
class PageScrollHost : public parts_test::PartsScrollHost {
 public:
  PageScrollHost(CKTPScrollBarPaintManager* pPainter, BOOL bVertical, CRect rc, int nMax, UINT nPage, int nPos)
      : PartsScrollHost(pPainter, bVertical, rc, 0, nMax, nPage, nPos) {}
  // The sign of nPart is tested first, so a disabled state ignores bPress. A state at rest has no
  // branch of its own: its part 0 goes through Hover(0).
  void SetState(int nPart, bool bPress) {
    if (nPart < 0)
      Disable();
    else if (bPress)
      Press(nPart);
    else
      Hover(nPart);
  }
};

// One column of a state row, handed to PageScrollHost::SetState. Only ShootScrollBars draws the
// name, as a column title; the slider rows list their states in the heading instead.
struct PageState {
  const wchar_t* name;
  int nPart;  // -1: disabled
  bool bPress;
};
// The order matters: ShootAt144Dpi picks entries 0, 3 and 5 by index for "at rest", "thumb hot"
// and "page held". The scroll bar board takes its column count from the size, so a state added at
// the end widens it by itself.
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
  // Swaps the gallery painter that the base constructor left in the member. The old one is deleted
  // before the pointer is overwritten, and the new one is in place before either RefreshMetrics
  // runs.
  explicit PageGalleryLook(bool bBitmap) {
    delete m_pGalleryPaintManager;
    // The cast gives both arms of the conditional a common type; two pointers to different painter
    // classes would not compile there.
    m_pGalleryPaintManager = bBitmap ? static_cast<CKTPControlGalleryPaintManager*>(
                                           new CKTPControlGalleryResourceTheme(this))
                                     : new CKTPControlGalleryOffice2013Theme(this);
    RefreshMetrics();
    m_pGalleryPaintManager->RefreshMetrics();
  }
};

// An inline gallery of 40 swatches at rc, in a state.
void DrawPageGallery(CDC* pDC, bool bBitmap, const CRect& rc, int nState) {
  // Each call builds its own look, owner, bar and gallery, so no scroll position or hot part
  // carries over to the next picture. nState runs 0 at the top, 1 scrolled, 2 down arrow hot, 3
  // popup button held, 4 disabled.
  PageGalleryLook* pLook = new PageGalleryLook(bBitmap);
  CKTPCommandBars* pOwner = new CKTPCommandBars;
  CKTPCommandBar* pBar = new CKTPCommandBar;
  pOwner->SetPaintManager(pLook);
  pBar->SetCommandBars(pOwner);
  // No call hands pItems to the gallery; the id 4100 is what the collection and the control below
  // have in common, so change it in both places.
  CKTPControlGalleryItems* pItems = CKTPControlGalleryItems::CreateItems(pOwner, 4100);
  for (int i = 0; i < 40; ++i) pItems->AddItem((L"Camera " + std::to_wstring(i + 1)).c_str(), i + 1);
  auto* pGallery = static_cast<CKTPControlGallery*>(pBar->GetControls()->Add(ktpControlGallery, 4100));
  CKTPPopupBar* pPopup = CKTPPopupBar::CreatePopupBar(pOwner);
  pGallery->SetCommandBar(pPopup);
  // Gives up the reference taken at creation, so it has to follow SetCommandBar, and pPopup is not
  // used after it.
  pPopup->InternalRelease();
  pGallery->ShowBorders(TRUE);
  pGallery->SetRect(rc);
  // The rectangle goes in first and the layout follows from it. The scrolling, the mouse point and
  // the hot part set below all come after this, as they work on a gallery that is already laid
  // out.
  pGallery->Reposition();
  KTPScrollBarTrack track{};
  // States 2, 3 and 4 scroll as well, so only state 0 shows the gallery at its top.
  if (nState >= 1) pGallery->ScrollTo(40);
  // A real mouse move makes the button hot. The point lies 4 pixels in from the right edge, in the
  // scroll column, and its y is scaled so that it follows the buttons: 28 becomes 42 at 144 DPI.
  if (nState == 2) pGallery->OnMouseMove(CPoint(rc.right - 4, rc.top + KTPDpiHelper()->ScaleY(28)));
  // The held popup button is written straight into the layout and a track record, so no mouse
  // press is sent that would have to be ended again.
  if (nState == 3) {
    track.inside = TRUE;
    pGallery->m_layout.hotPart = ScrollHitPopup;
    pGallery->m_pTrack = &track;
  }
  if (nState == 4) pGallery->SetEnabled(FALSE);
  pGallery->Draw(pDC);
  // The track is a local of this function, so the gallery must let go of it before the releases
  // below and before the function returns.
  pGallery->m_pTrack = nullptr;
  // The look goes last, because the owner was given it as its paint manager, and the bar goes
  // before the owner it was attached to.
  pBar->InternalRelease();
  pOwner->InternalRelease();
  pLook->InternalRelease();
}

// Draws one row per painter and one column per entry of kScrollStates, then a horizontal bar and a
// size box at the row's end. bLoaded only chooses the caption; the rows are drawn either way.
void ShootScrollBars(Album& album, bool bLoaded) {
  struct Row {
    const wchar_t* name;
    std::unique_ptr<CKTPScrollBarPaintManager> painter;
    // Copied into m_nAppearance of each bar in the row. The two "dark" rows use the same painter
    // class as the row above them and differ by this number alone.
    int nAppearance;
    const wchar_t* ini;  // a flat INI the row reads its colours from; null: the page's theme
  };
  Row rows[] = {
      {L"Office 2013", std::make_unique<CKTPScrollBarThemeOffice2013>(), 0, nullptr},
      {L"Office 2013, FlatDark.ini", std::make_unique<CKTPScrollBarThemeOffice2013>(), 0, L"FlatDark.ini"},
      {L"Windows 11, Windows11.ini", std::make_unique<CKTPScrollBarThemeNativeWindows11>(), 0, L"Windows11.ini"},
      {L"Visual Studio 2012", std::make_unique<CKTPScrollBarThemeVisualStudio2012>(), 0, nullptr},
      {L"Visual Studio 2012 dark", std::make_unique<CKTPScrollBarThemeVisualStudio2012>(), 9, nullptr},
      {L"Bitmap", std::make_unique<CKTPScrollBarThemeResource>(), 0, nullptr},
      {L"Bitmap dark", std::make_unique<CKTPScrollBarThemeResource>(), 6, nullptr},
  };
  // A cell is 76 wide for a bar of 17, and 150 high for a bar of 120. With seven states and seven
  // rows the board comes to 170 + 532 + 200 = 902 by 60 + 1050 = 1110 pixels.
  const int nColumn = 76, nRow = 150;
  const int nStates = static_cast<int>(std::size(kScrollStates));
  Board board(kScrollLabel + nColumn * nStates + 200, 60 + nRow * static_cast<int>(std::size(rows)));
  int y = board.heading(10, 8, board.width() - 20, L"Scroll bars by look and state");
  for (int s = 0; s < nStates; ++s) board.text(kScrollLabel + s * nColumn, y, kScrollStates[s].name);
  y += 22;
  for (Row& row : rows) {
    // Only rows that name an INI open a scope inside the page's theme. The pointer dies at the end
    // of the pass, so one row's colours do not reach the next.
    std::unique_ptr<ResourceThemeScope> flat;
    if (row.ini) flat = std::make_unique<ResourceThemeScope>(row.ini);
    // Must come after the row's INI is loaded and before the first bar is drawn, so that the
    // painter refreshes under the style it is to show.
    row.painter->RefreshMetrics();
    board.text(10, y + 50, row.name);
    for (int s = 0; s < nStates; ++s) {
      const int x = kScrollLabel + s * nColumn;
      // A page of 30 in 0..99 leaves 70 as the last position, so 45 puts the thumb inside the
      // track with a page area on both sides. The "page held" state needs the one after it.
      PageScrollHost bar(row.painter.get(), TRUE, CRect(x, y, x + 17, y + 120), 99, 30, 45);
      bar.m_nAppearance = row.nAppearance;
      bar.SetState(kScrollStates[s].nPart, kScrollStates[s].bPress);
      row.painter->DrawScrollBar(board.dc(), &bar);
    }
    // A horizontal bar at rest and a size box beside it.
    const int x = kScrollLabel + nStates * nColumn;
    // With seven states x is 170 + 7 * 76 = 702. The bar then ends at 852 and the size box covers
    // 862 to 879, inside the board's 902.
    PageScrollHost horizontal(row.painter.get(), FALSE, CRect(x, y, x + 150, y + 17), 99, 30, 20);
    horizontal.m_nAppearance = row.nAppearance;
    row.painter->DrawScrollBar(board.dc(), &horizontal);
    PageScrollHost box(row.painter.get(), FALSE, CRect(x + 160, y, x + 177, y + 17), 99, 30, 20);
    // The box is an ordinary horizontal host with the same range; this layout flag is what tells
    // the painter to draw a size box.
    box.m_layout.sizeBox = TRUE;
    box.m_nAppearance = row.nAppearance;
    row.painter->DrawScrollBar(board.dc(), &box);
    y += nRow;
  }
  album.save(L"scroll-bars",
             bLoaded ? L"Scroll bars of the flat (built-in colours, FlatDark.ini, Windows11.ini), development and bitmap looks (light and dark): at rest, the up "
                       L"arrow hot and held, the thumb hot and held, the page below the thumb held, disabled; a "
                       L"horizontal bar and a size box"
                     : L"Scroll bars by look; the product theme could not be loaded, so the bitmap rows are empty",
             board);
}

// Three blocks on one board, each starting at the y the one above left behind. The painters are
// locals shared by all rows of their look, and the row tables only borrow pointers to them.
void ShootProgressSliderGallery(Album& album, bool bLoaded) {
  CKTPProgressThemeOffice2013 progressFlat(nullptr);
  CKTPProgressResourceTheme progressBitmap(nullptr);
  progressFlat.RefreshMetrics();
  progressBitmap.RefreshMetrics();
  CKTPSliderThemeOffice2013 sliderFlat(nullptr);
  CKTPSliderResourceTheme sliderBitmap(nullptr);
  sliderFlat.RefreshMetrics();
  sliderBitmap.RefreshMetrics();

  Board board(kScrollLabel + 6 * 130 + 20, 520);
  int y = board.heading(10, 8, board.width() - 20, L"Progress bars: at the minimum, 25, 50, the maximum, above it, "
                                                   L"an empty range");
  // Minimum, maximum and position. The fifth entry, 250 in 0..100, checks that the fill stops at
  // the end of the track; the last, 5 in 5..5, has a range of length zero, where a plain share of
  // the range would divide by zero.
  const int fills[][3] = {{0, 100, 0}, {0, 100, 25}, {0, 100, 50}, {0, 100, 100}, {0, 100, 250}, {5, 5, 5}};
  const struct {
    const wchar_t* name;
    CKTPProgressPaintManager* painter;
  } progressRows[] = {{L"Office 2013", &progressFlat}, {L"Bitmap", &progressBitmap}};
  for (const auto& row : progressRows) {
    board.text(10, y, row.name);
    for (int i = 0; i < 6; ++i) {
      const int x = kScrollLabel + i * 130;
      // The height comes from the painter, so each look shows its own bar thickness while the
      // width stays 120 in a column of 130.
      PageProgress progress(CRect(x, y, x + 120, y + row.painter->m_cyProgress), fills[i][0], fills[i][1],
                            fills[i][2]);
      row.painter->DrawProgress(board.dc(), &progress);
    }
    y += 30;
  }

  y = board.heading(10, y + 8, board.width() - 20, L"Zoom sliders: at rest, minus hot, plus held, thumb hot, thumb "
                                                   L"held, disabled");
  // Six entries in the order the heading names them; the loop below counts to six by hand, so a
  // new state means changing both and the board's width.
  const PageState sliderStates[] = {{L"", 0, false},
                                    {L"", ScrollHitFirstArrow, false},
                                    {L"", ScrollHitSecondArrow, true},
                                    {L"", ScrollHitThumb, false},
                                    {L"", ScrollHitThumb, true},
                                    {L"", -1, false}};
  const struct {
    const wchar_t* name;
    CKTPScrollBarPaintManager* painter;
    int nAppearance;
  } sliderRows[] = {{L"Office 2013", &sliderFlat, 0}, {L"Office 2013, slider colour", &sliderFlat, 7},
                    {L"Bitmap, ticks", &sliderBitmap, 0}};
  for (const auto& row : sliderRows) {
    board.text(10, y, row.name);
    for (int i = 0; i < 6; ++i) {
      const int x = kScrollLabel + i * 130;
      // A page of 0 lets the position run up to 100 itself. At 60 the thumb stands clear of the
      // middle tick at 50, so both can be seen.
      PageScrollHost slider(row.painter, FALSE, CRect(x, y, x + 120, y + 16), 100, 0, 60);
      slider.m_ticks = {0, 50, 100};
      slider.m_nAppearance = row.nAppearance;
      slider.SetState(sliderStates[i].nPart, sliderStates[i].bPress);
      row.painter->DrawScrollBar(board.dc(), &slider);
    }
    y += 30;
  }

  y = board.heading(10, y + 8, board.width() - 20, L"Galleries: at the top, scrolled, down hot, popup held, "
                                                   L"disabled");
  for (const bool bBitmap : {false, true}) {
    board.text(10, y + 20, bBitmap ? L"Bitmap" : L"Office 2013");
    // The five passes are the nState values 0 to 4 of DrawPageGallery, in the order of the
    // heading.
    for (int s = 0; s < 5; ++s) {
      const int x = kScrollLabel + s * 130;
      DrawPageGallery(board.dc(), bBitmap, CRect(x, y, x + 120, y + 70), s);
    }
    y += 90;
  }
  album.save(L"progress-slider-gallery",
             bLoaded ? L"Progress bars (never past the track), zoom sliders and inline galleries' scroll columns of "
                       L"the flat and bitmap looks in their states; the bitmap look with the product theme"
                     : L"Progress bars, sliders and galleries; the product theme could not be loaded, so the bitmap "
                       L"rows are empty",
             board);
}

// The toolkit's DPI while the scope lives.
class PartsDpiScope {
 public:
  // Both axes are read in the initialiser list, before Init changes them in the body.
  explicit PartsDpiScope(int nDpi) : m_nX(KTPDpiHelper()->GetDPIX()), m_nY(KTPDpiHelper()->GetDPIY()) {
    KTPDpiHelper()->Init(nDpi, nDpi, TRUE);
  }
  ~PartsDpiScope() { KTPDpiHelper()->Init(m_nX, m_nY, TRUE); }
  // A copy would restore the DPI a second time, perhaps while another scope is in force.
  PartsDpiScope(const PartsDpiScope&) = delete;
  PartsDpiScope& operator=(const PartsDpiScope&) = delete;

 private:
  int m_nX, m_nY;
};

// The bitmap and flat parts at 144 DPI: every length and image scaled.
void ShootAt144Dpi(Album& album, bool bLoaded) {
  // Has to stay the first line: the scaled sizes, the painters and their metrics below all depend
  // on it. Being declared first, it is also destroyed last, after the painters.
  PartsDpiScope dpi(144);
  CKTPDpi* pDpi = KTPDpiHelper();
  const int cxBar = pDpi->ScaleX(17), cyBar = pDpi->ScaleY(120);
  Board board(kScrollLabel + 760, 80 + cyBar + 260);
  int y = board.heading(10, 8, board.width() - 20, L"At 144 DPI: scroll bars at rest, thumb hot, page held; a "
                                                   L"progress bar, a slider, a gallery");
  CKTPScrollBarThemeOffice2013 flat;
  CKTPScrollBarThemeResource bitmap;
  int x = kScrollLabel;
  // The casts give both list entries one type, which a braced list in a range-for needs.
  for (CKTPScrollBarPaintManager* p : {static_cast<CKTPScrollBarPaintManager*>(&flat),
                                       static_cast<CKTPScrollBarPaintManager*>(&bitmap)}) {
    p->RefreshMetrics();
    // Set after RefreshMetrics so that the refresh cannot undo it. The bar's scaled width serves
    // as the arrow length too.
    p->m_cxHScroll = p->m_cyVScroll = cxBar;
    for (const PageState& state : {kScrollStates[0], kScrollStates[3], kScrollStates[5]}) {
      PageScrollHost bar(p, TRUE, CRect(x, y, x + cxBar, y + cyBar), 99, 30, 45);
      bar.SetState(state.nPart, state.bPress);
      p->DrawScrollBar(board.dc(), &bar);
      x += cxBar + 30;
    }
    x += 40;
  }
  board.text(10, y + cyBar / 2, L"Office 2013, bitmap");
  y += cyBar + 30;

  CKTPProgressThemeOffice2013 progressFlat(nullptr);
  CKTPProgressResourceTheme progressBitmap(nullptr);
  progressFlat.RefreshMetrics();
  board.text(10, y, L"Progress, 50");
  PageProgress flatProgress(CRect(kScrollLabel, y, kScrollLabel + 240, y + progressFlat.m_cyProgress), 0, 100, 50);
  progressFlat.DrawProgress(board.dc(), &flatProgress);
  PageProgress bitmapProgress(CRect(kScrollLabel + 280, y, kScrollLabel + 520, y + progressBitmap.m_cyProgress), 0,
                              100, 50);
  progressBitmap.DrawProgress(board.dc(), &bitmapProgress);
  y += 50;

  CKTPSliderResourceTheme slider(nullptr);
  slider.RefreshMetrics();
  board.text(10, y, L"Slider, thumb hot");
  PageScrollHost zoom(&slider, FALSE, CRect(kScrollLabel, y, kScrollLabel + 240, y + slider.m_cyHScroll), 100, 0, 60);
  zoom.m_ticks = {0, 50, 100};
  zoom.SetState(ScrollHitThumb, false);
  slider.DrawScrollBar(board.dc(), &zoom);
  y += 50;

  board.text(10, y + 30, L"Gallery, down hot");
  // State 2 in both looks. The height of 70 scales to 105, in step with the scaled mouse point
  // inside DrawPageGallery.
  DrawPageGallery(board.dc(), false, CRect(kScrollLabel, y, kScrollLabel + 240, y + pDpi->ScaleY(70)), 2);
  DrawPageGallery(board.dc(), true, CRect(kScrollLabel + 280, y, kScrollLabel + 520, y + pDpi->ScaleY(70)), 2);
  album.save(L"at-144dpi",
             bLoaded ? L"The flat and bitmap parts at 144 DPI: lengths, glyphs and images scaled"
                     : L"The parts at 144 DPI; the product theme could not be loaded, so the bitmap parts are "
                       L"missing",
             board);
}

}  // namespace

void shootPartsScrollPage(Album& album) {
  // Stays alive through all three pictures. A failed load does not end the page, as the flat looks
  // can draw without it; each function gets the result for its caption.
  ResourceThemeScope productTheme(L"KestroTheme.ini");
  ShootScrollBars(album, productTheme.loaded());
  ShootProgressSliderGallery(album, productTheme.loaded());
  ShootAt144Dpi(album, productTheme.loaded());
}

}  // namespace galleryhost
