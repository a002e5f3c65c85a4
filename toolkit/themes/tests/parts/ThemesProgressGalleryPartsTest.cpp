// The progress, slider and gallery painters of the flat and bitmap looks,
// read back by pixel: the bar's fill for positions at, inside and outside
// the range and for empty ranges; the slider's parts per state, its ticks
// and its smallest size; the gallery's scroll buttons per state and its
// background. The bitmap look draws from a state-coded style.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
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
#include "toolkit/commandbars/scroll/KTPScrollBase.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsCanvas.h"
#include "toolkit/themes/parts/KTPControlGalleryThemes.h"
#include "toolkit/themes/parts/KTPProgressThemes.h"
#include "toolkit/themes/parts/KTPSliderThemes.h"
#include "toolkit/themes/tests/parts/ThemesPartsStyle.h"

using parts_test::IniColor;
using parts_test::PartsStateColour;
using parts_test::PartsStyle;

namespace {

constexpr COLORREF kPartsPaper = RGB(1, 254, 3);

class PartsCanvas : public commandbars_test::Canvas {
 public:
  PartsCanvas(int w, int h) : commandbars_test::Canvas(w, h, kPartsPaper) {}
  int Count(const RECT& rc, COLORREF clr) {
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x) n += At(x, y) == clr;
    return n;
  }
  // The columns of row y holding the colour.
  std::vector<int> Columns(int y, COLORREF clr) {
    std::vector<int> xs;
    for (int x = 0; x < Width(); ++x)
      if (At(x, y) == clr) xs.push_back(x);
    return xs;
  }
  std::vector<int> Span(int from, int to) {
    std::vector<int> xs;
    for (int x = from; x < to; ++x) xs.push_back(x);
    return xs;
  }
};

using PartsProgress = parts_test::PartsProgressHost;

// The fill cases both progress looks share: range and position against the
// filled width of a 100-pixel inside.
struct FillCase {
  const char* name;
  int nMin, nMax, nPos;
  int cxFill;
};
const FillCase kFillCases[] = {
    {"at the minimum", 0, 100, 0, 0},
    {"halfway", 0, 100, 50, 50},
    {"at the maximum", 0, 100, 100, 100},
    {"above the maximum", 0, 100, 250, 100},
    {"below the minimum", 0, 100, -40, 0},
    {"empty range", 7, 7, 7, 0},
    {"reversed range", 100, 0, 50, 0},
    {"the whole int range", INT_MIN, INT_MAX, 0, 50},
    {"five", 0, 100, 5, 5},
};

}  // namespace

// ---- progress -----------------------------------------------------------------------

// The bar never leaves the inside: a position outside the range is held at
// its end, an empty or reversed range fills nothing.
TEST(ThemesProgressParts, Office2013FillStaysInsideTheTrack) {
  const COLORREF clrBorder = RGB(10, 20, 30), clrBar = RGB(40, 50, 60), clrBack = RGB(70, 80, 90);
  PartsStyle style({}, "[Controls.ProgressBar]\r\nBorder = " + IniColor(clrBorder) + "\r\nBar = " +
                           IniColor(clrBar) + "\r\nBack = " + IniColor(clrBack) + "\r\n");
  CKTPProgressThemeOffice2013 painter(nullptr);
  painter.RefreshMetrics();
  for (const FillCase& c : kFillCases) {
    SCOPED_TRACE(c.name);
    // The track 104 wide at x 10: the inside is x 12 to 112, 100 wide.
    PartsProgress progress(CRect(10, 0, 114, 16), c.nMin, c.nMax, c.nPos);
    PartsCanvas canvas(140, 16);
    painter.DrawProgress(canvas.DC(), &progress);
    EXPECT_EQ(canvas.Columns(8, clrBar), canvas.Span(12, 12 + c.cxFill));
    EXPECT_EQ(canvas.At(10, 8), clrBorder);
    EXPECT_EQ(canvas.At(113, 8), clrBorder);
    EXPECT_EQ(canvas.At(112, 8), clrBack);
    EXPECT_EQ(canvas.At(114, 8), kPartsPaper);
  }
}

// The flat progress reads its three keys; a value that is no colour keeps
// the key's default, and the native looks draw alike.
TEST(ThemesProgressParts, Office2013ColourKeysAndTheirDefaults) {
  const std::string longLine(64 * 1024, '9');
  PartsStyle style({}, "[Controls.ProgressBar]\r\nBorder = " + longLine + "\r\nBar = -5 0 0\r\nBack = 256 1 1\r\n");
  CKTPProgressThemeOffice2013 flat(nullptr);
  CKTPProgressThemeNativeWindows10 windows10(nullptr);
  CKTPProgressThemeNativeWindows11 windows11(nullptr);
  for (CKTPProgressThemeOffice2013* p :
       {&flat, static_cast<CKTPProgressThemeOffice2013*>(&windows10), static_cast<CKTPProgressThemeOffice2013*>(&windows11)}) {
    p->RefreshMetrics();
    PartsProgress progress(CRect(0, 0, 104, 16), 0, 100, 50);
    PartsCanvas canvas(104, 16);
    p->DrawProgress(canvas.DC(), &progress);
    EXPECT_EQ(canvas.At(0, 8), RGB(188, 188, 188));
    EXPECT_EQ(canvas.At(10, 8), RGB(6, 176, 37));
    EXPECT_EQ(canvas.At(80, 8), RGB(230, 230, 230));
  }
}

// The bitmap bar: the chunk's body as far as the fill goes, its four-pixel
// end right after it unless the bar reaches the track's end; nothing of the
// chunk for an empty bar.
TEST(ThemesProgressParts, ResourceChunkAndEndPiece) {
  PartsStyle style;
  ASSERT_TRUE(style.Loaded());
  CKTPProgressResourceTheme painter(nullptr);
  EXPECT_EQ(painter.m_cyProgress, 12);
  const COLORREF clrTrack = PartsStateColour(L"PROGRESSTRACK", 0);
  const COLORREF clrBody = PartsStateColour(L"PROGRESSCHUNK", 0);
  for (const FillCase& c : kFillCases) {
    SCOPED_TRACE(c.name);
    PartsProgress progress(CRect(10, 0, 114, 12), c.nMin, c.nMax, c.nPos);
    PartsCanvas canvas(140, 12);
    painter.DrawProgress(canvas.DC(), &progress);
    EXPECT_EQ(canvas.Columns(6, clrBody), canvas.Span(12, 12 + c.cxFill));
    const bool bEnd = c.cxFill > 0 && c.cxFill < 99;
    EXPECT_EQ(canvas.Columns(6, parts_test::kChunkEndColour),
              bEnd ? canvas.Span(12 + c.cxFill, 12 + c.cxFill + 4) : std::vector<int>());
    EXPECT_EQ(canvas.At(10, 6), clrTrack);
    EXPECT_EQ(canvas.At(114, 6), kPartsPaper);
  }
  // Without the chunk the track alone; without the track nothing.
  {
    PartsStyle noChunk({L"PROGRESSCHUNK"});
    PartsProgress progress(CRect(0, 0, 104, 12), 0, 100, 50);
    PartsCanvas canvas(104, 12);
    painter.DrawProgress(canvas.DC(), &progress);
    EXPECT_EQ(canvas.Count(RECT{0, 0, 104, 12}, clrTrack), 104 * 12);
  }
  {
    PartsStyle noTrack({L"PROGRESSTRACK"});
    PartsProgress progress(CRect(0, 0, 104, 12), 0, 100, 50);
    PartsCanvas canvas(104, 12);
    painter.DrawProgress(canvas.DC(), &progress);
    EXPECT_EQ(canvas.Count(RECT{0, 0, 104, 12}, kPartsPaper), 104 * 12);
  }
}

// ---- slider -------------------------------------------------------------------------

namespace {

// A slider of range nMin..nMax at 50.
class PartsSlider : public parts_test::PartsScrollHost {
 public:
  PartsSlider(CKTPScrollBarPaintManager* pPainter, CRect rc, BOOL bVertical = FALSE, int nMin = 0, int nMax = 100)
      : PartsScrollHost(pPainter, bVertical, rc, nMin, nMax, 0, 50) {}
  CRect Thumb() { return CRect(Rects().thumb); }
};

enum class SliderAct { None, Hover, Press };

}  // namespace

// Each part takes the highlight while it is hot or pressed; a page counts
// for the thumb. The appearance value 7 draws in the slider colour.
TEST(ThemesSliderParts, Office2013PartsPerState) {
  const COLORREF clrSlider = RGB(11, 12, 13), clrScroll = RGB(21, 22, 23), clrHighlight = RGB(31, 32, 33);
  PartsStyle style({}, "[CommandBars.Slider]\r\nSlider = " + IniColor(clrSlider) + "\r\nScrollBar = " +
                           IniColor(clrScroll) + "\r\nHighlight = " + IniColor(clrHighlight) + "\r\n");
  // The native looks' sliders draw as the flat one.
  CKTPSliderThemeOffice2013 flat(nullptr);
  CKTPSliderThemeNativeWindows10 windows10(nullptr);
  CKTPSliderThemeNativeWindows11 windows11(nullptr);
  struct Row {
    const char* name;
    int nAppearance;
    SliderAct act;
    int nPart;
    bool bMinus, bPlus, bThumb;  // highlighted
  };
  const Row rows[] = {
      {"idle", 0, SliderAct::None, 0, false, false, false},
      {"idle, slider colour", 7, SliderAct::None, 0, false, false, false},
      {"minus hot", 7, SliderAct::Hover, ScrollHitFirstArrow, true, false, false},
      {"plus pressed", 0, SliderAct::Press, ScrollHitSecondArrow, false, true, false},
      {"thumb hot", 0, SliderAct::Hover, ScrollHitThumb, false, false, true},
      {"page pressed", 7, SliderAct::Press, ScrollHitPageBefore, false, false, true},
  };
  for (CKTPSliderThemeOffice2013* pPainter : {&flat, static_cast<CKTPSliderThemeOffice2013*>(&windows10),
                                              static_cast<CKTPSliderThemeOffice2013*>(&windows11)}) {
    for (const Row& row : rows) {
      CKTPSliderThemeOffice2013& painter = *pPainter;
      painter.RefreshMetrics();
      SCOPED_TRACE(std::string(row.name) + ", " + painter.GetRuntimeClass()->m_lpszClassName);
      PartsSlider slider(&painter, CRect(0, 0, 120, 16));
      slider.m_nAppearance = row.nAppearance;
      if (row.act == SliderAct::Hover) slider.Hover(row.nPart);
      if (row.act == SliderAct::Press) slider.Press(row.nPart);
      PartsCanvas canvas(120, 16);
      painter.DrawScrollBar(canvas.DC(), &slider);
      const COLORREF clrNormal = row.nAppearance == 7 ? clrSlider : clrScroll;
      // Minus: 5..11 on rows 7 and 8; plus: its bar 108..112 and its stem at
      // 111..113 from 4 to 12; the track line on row 7; the thumb inset.
      EXPECT_EQ(canvas.At(8, 8), row.bMinus ? clrHighlight : clrNormal);
      EXPECT_EQ(canvas.At(4, 8), kPartsPaper);
      EXPECT_EQ(canvas.At(109, 7), row.bPlus ? clrHighlight : clrNormal);
      EXPECT_EQ(canvas.At(111, 5), row.bPlus ? clrHighlight : clrNormal);
      EXPECT_EQ(canvas.At(30, 7), clrNormal);
      EXPECT_EQ(canvas.At(30, 8), kPartsPaper);
      const CRect rcThumb = slider.Thumb();
      EXPECT_EQ(canvas.At(rcThumb.CenterPoint().x, 10), row.bThumb ? clrHighlight : clrNormal);
      EXPECT_EQ(canvas.At(rcThumb.left + 3, 10), kPartsPaper);
    }
  }
}

// The bitmap slider's buttons and thumb by state: 2 pressed, 1 hot (a page
// counts for the thumb), else 0.
TEST(ThemesSliderParts, ResourceImagesPerState) {
  PartsStyle style;
  ASSERT_TRUE(style.Loaded());
  CKTPSliderResourceTheme painter(nullptr);
  painter.RefreshMetrics();
  // The buttons take SLIDERUP's cell.
  EXPECT_EQ(painter.m_cxHScroll, 14);
  EXPECT_EQ(painter.m_cyHScroll, 14);
  struct Row {
    const char* name;
    SliderAct act;
    int nPart;
    int nUp, nDown, nThumb;
  };
  const Row rows[] = {
      {"idle", SliderAct::None, 0, 0, 0, 0},
      {"up hot", SliderAct::Hover, ScrollHitFirstArrow, 1, 0, 0},
      {"up pressed", SliderAct::Press, ScrollHitFirstArrow, 2, 0, 0},
      {"down pressed", SliderAct::Press, ScrollHitSecondArrow, 0, 2, 0},
      {"page pressed", SliderAct::Press, ScrollHitPageAfter, 0, 0, 1},
      {"thumb hot", SliderAct::Hover, ScrollHitThumb, 0, 0, 1},
      {"thumb pressed", SliderAct::Press, ScrollHitThumb, 0, 0, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PartsSlider slider(&painter, CRect(0, 0, 120, 16));
    if (row.act == SliderAct::Hover) slider.Hover(row.nPart);
    if (row.act == SliderAct::Press) slider.Press(row.nPart);
    PartsCanvas canvas(120, 16);
    painter.DrawScrollBar(canvas.DC(), &slider);
    EXPECT_EQ(canvas.At(3, 3), PartsStateColour(L"SLIDERUP", row.nUp));
    EXPECT_EQ(canvas.At(116, 3), PartsStateColour(L"SLIDERDOWN", row.nDown));
    EXPECT_EQ(canvas.At(30, 8), PartsStateColour(L"SLIDERTRACK", 0));
    EXPECT_EQ(canvas.At(30, 4), kPartsPaper);
    EXPECT_EQ(canvas.At(slider.Thumb().CenterPoint().x + 2, 3), PartsStateColour(L"SLIDERTHUMB", row.nThumb));
  }
}

// Ticks stand at their values over the track less six pixels a side; with
// none, or with an empty range, one stands in the middle. A vertical
// slider draws nothing.
TEST(ThemesSliderParts, ResourceTicksAndVerticalSliders) {
  PartsStyle style;
  CKTPSliderResourceTheme painter(nullptr);
  painter.RefreshMetrics();
  const COLORREF clrTick = PartsStateColour(L"SLIDERTICK", 0);
  struct Row {
    const char* name;
    std::vector<double> ticks;
    int nMin, nMax;
    std::vector<int> columns;
  };
  // The track runs 14..106; less six a side, 20..100, 80 wide.
  const Row rows[] = {
      {"three ticks", {0, 50, 100}, 0, 100, {20, 60, 100}},
      {"outside the range", {-5, 25, 150}, 0, 100, {40}},
      {"no ticks", {}, 0, 100, {60}},
      {"empty range with ticks", {0, 50}, 50, 50, {60}},
      {"reversed range with ticks", {0, 50}, 100, 0, {60}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PartsSlider slider(&painter, CRect(0, 0, 120, 16), FALSE, row.nMin, row.nMax);
    slider.m_ticks = row.ticks;
    slider.Disable();  // no thumb over the ticks
    PartsCanvas canvas(120, 16);
    painter.DrawScrollBar(canvas.DC(), &slider);
    EXPECT_EQ(canvas.Columns(5, clrTick), row.columns);
  }
  for (CKTPScrollBarPaintManager* p : {static_cast<CKTPScrollBarPaintManager*>(&painter),
                                       static_cast<CKTPScrollBarPaintManager*>(new CKTPSliderThemeOffice2013(nullptr))}) {
    p->RefreshMetrics();
    PartsSlider slider(p, CRect(0, 0, 16, 120), TRUE);
    PartsCanvas canvas(16, 120);
    p->DrawScrollBar(canvas.DC(), &slider);
    EXPECT_EQ(canvas.Count(RECT{0, 0, 16, 120}, kPartsPaper), 16 * 120);
    if (p != &painter) delete p;
  }
}

// At the smallest sizes (the two buttons and nothing between, then less)
// both looks keep inside the slider and the buttons keep their states.
TEST(ThemesSliderParts, ButtonsAtTheSmallestSize) {
  PartsStyle style;
  CKTPSliderResourceTheme bitmap(nullptr);
  CKTPSliderThemeOffice2013 flat(nullptr);
  bitmap.RefreshMetrics();
  flat.RefreshMetrics();
  for (int cx : {32, 28, 20, 6, 1}) {
    SCOPED_TRACE(cx);
    for (CKTPScrollBarPaintManager* p :
         {static_cast<CKTPScrollBarPaintManager*>(&bitmap), static_cast<CKTPScrollBarPaintManager*>(&flat)}) {
      PartsSlider slider(p, CRect(10, 2, 10 + cx, 18));
      slider.Press(ScrollHitSecondArrow);
      PartsCanvas canvas(60, 20);
      p->DrawScrollBar(canvas.DC(), &slider);
      const CRect rcInk = canvas.InkBox();
      if (!rcInk.IsRectEmpty()) EXPECT_TRUE(CRect(10, 2, 10 + cx, 18).PtInRect(rcInk.TopLeft()));
      if (!rcInk.IsRectEmpty()) EXPECT_LE(rcInk.right, 10 + cx);
      if (p == &bitmap && cx >= 28) {
        EXPECT_EQ(canvas.At(11, 4), PartsStateColour(L"SLIDERUP", 0));
        EXPECT_EQ(canvas.At(10 + cx - 2, 4), PartsStateColour(L"SLIDERDOWN", 2));
      }
    }
  }
}

// ---- gallery ------------------------------------------------------------------------

namespace {

// Sets what the gallery's own mouse handling sets: the hot scroll part.
struct GalleryHotAccess : CKTPControlGallery {
  static void SetHot(CKTPControlGallery* pGallery, int nPart) {
    int CKTPControlGallery::*pHot = &GalleryHotAccess::m_nHotScrollPart;
    pGallery->*pHot = nPart;
  }
};

class GalleryLook : public CKTPCommandBarsOffice2000Theme {
 public:
  GalleryLook() { RefreshMetrics(); }
};

// An inline gallery of 40 items on a bar, with a popup bar of its own, so
// that its up and down buttons follow the scroll position.
struct PartsGallery {
  PartsGallery() : pLook(new GalleryLook), pOwner(new CKTPCommandBars), pBar(new CKTPCommandBar) {
    pOwner->SetPaintManager(pLook);
    pBar->SetCommandBars(pOwner);
    CKTPControlGalleryItems* pItems = CKTPControlGalleryItems::CreateItems(pOwner, 600);
    for (int i = 0; i < 40; ++i) pItems->AddItem(L"Item", i + 1);
    pGallery = static_cast<CKTPControlGallery*>(pBar->GetControls()->Add(ktpControlGallery, 600));
    CKTPPopupBar* pPopup = CKTPPopupBar::CreatePopupBar(pOwner);
    pGallery->SetCommandBar(pPopup);
    pPopup->InternalRelease();
    pGallery->SetRect(CRect(0, 0, 116, 70));
    pGallery->Reposition();
  }
  ~PartsGallery() {
    pGallery->m_pTrack = nullptr;
    pBar->InternalRelease();
    pOwner->InternalRelease();
    pLook->InternalRelease();
  }
  void Hover(int nPart) { GalleryHotAccess::SetHot(pGallery, nPart); }
  void Press(int nPart) {
    track = KTPScrollBarTrack{};
    track.inside = TRUE;
    pGallery->m_layout.hotPart = nPart;
    pGallery->m_pTrack = &track;
  }
  GalleryLook* pLook;
  CKTPCommandBars* pOwner;
  CKTPCommandBar* pBar;
  CKTPControlGallery* pGallery = nullptr;
  KTPScrollBarTrack track{};
};

enum class GalleryAct { None, Hover, Press, Disable, Keyboard };

struct GalleryRow {
  const char* name;
  bool bMiddle;  // scrolled into the middle (else at the top)
  GalleryAct act;
  int nPart;
  int nUp, nDown, nPopup;  // states of 5: 0 normal, 1 another active, 2 hot, 3 pressed, 4 disabled
};
const GalleryRow kGalleryRows[] = {
    {"top, idle", false, GalleryAct::None, 0, 4, 0, 0},
    {"top, up hovered", false, GalleryAct::Hover, ScrollHitFirstArrow, 4, 1, 1},
    {"middle, down hovered", true, GalleryAct::Hover, ScrollHitSecondArrow, 1, 2, 1},
    {"middle, up hovered", true, GalleryAct::Hover, ScrollHitFirstArrow, 2, 1, 1},
    {"middle, popup pressed", true, GalleryAct::Press, ScrollHitPopup, 1, 1, 3},
    {"middle, keyboard", true, GalleryAct::Keyboard, 0, 1, 1, 2},
    {"disabled", true, GalleryAct::Disable, 0, 4, 4, 4},
};

void ApplyGalleryRow(PartsGallery& g, const GalleryRow& row) {
  if (row.bMiddle) g.pGallery->ScrollTo(40);
  if (row.act == GalleryAct::Hover) g.Hover(row.nPart);
  if (row.act == GalleryAct::Press) g.Press(row.nPart);
  if (row.act == GalleryAct::Disable) g.pGallery->SetEnabled(FALSE);
  if (row.act == GalleryAct::Keyboard) g.pGallery->m_bSelected = 2;
}

}  // namespace

// The flat buttons per state: the face (column background, highlight or
// pushed), the left edge (border, highlight, or the disabled line) and the
// glyph's colour. A gallery that cannot scroll up keeps its up button
// disabled under the mouse; a hot button's frame is not drawn over.
TEST(ThemesGalleryParts, Office2013ScrollButtonsPerState) {
  const char* const keys[] = {"Back",         "ScrollTriangle",         "ScrollTriangleHighlight",
                              "ScrollTrianglePushed", "ScrollTriangleDisabled", "ScrollBorder",
                              "ScrollBorderHighlight", "ScrollBorderDisabled", "ScrollBackHighlight",
                              "ScrollBackPushed"};
  std::string ini = "[CommandBars.Gallery]\r\n";
  for (int i = 0; i < 10; ++i) ini += std::string(keys[i]) + " = " + IniColor(RGB(60 + 10 * i, 7, 7)) + "\r\n";
  PartsStyle style({}, ini);
  auto key = [](int i) { return RGB(60 + 10 * i, 7, 7); };
  enum { kBack, kTri, kTriHot, kTriPushed, kTriDisabled, kBorder, kBorderHot, kBorderDisabled, kBackHot, kBackPushed };
  // The native looks' galleries draw as the flat one.
  using MakeGallery = std::function<CKTPControlGalleryOffice2013Theme*(CKTPPaintManager*)>;
  const MakeGallery makers[] = {
      [](CKTPPaintManager* p) { return new CKTPControlGalleryOffice2013Theme(p); },
      [](CKTPPaintManager* p) { return new CKTPControlGalleryNativeWindows10Theme(p); },
      [](CKTPPaintManager* p) { return new CKTPControlGalleryNativeWindows11Theme(p); },
  };
  for (const MakeGallery& make : makers) {
    for (const GalleryRow& row : kGalleryRows) {
      if (row.act == GalleryAct::Keyboard) continue;  // the flat look has no keyboard state
      PartsGallery g;
      std::unique_ptr<CKTPControlGalleryOffice2013Theme> pPainter(make(g.pLook));
      CKTPControlGalleryOffice2013Theme& painter = *pPainter;
      SCOPED_TRACE(std::string(row.name) + ", " + painter.GetRuntimeClass()->m_lpszClassName);
      painter.RefreshMetrics();
      ApplyGalleryRow(g, row);
      PartsCanvas canvas(120, 72);
      painter.DrawScrollBar(canvas.DC(), g.pGallery);
      // The column is x 100..116; buttons 0..19, 19..38 and 38..70.
      const int states[3] = {row.nUp, row.nDown, row.nPopup};
      const int yMiddles[3] = {9, 28, 54};
      const CRect rcs[3] = {CRect(100, 0, 117, 19), CRect(100, 18, 117, 39), CRect(100, 38, 117, 71)};
      for (int b = 0; b < 3; ++b) {
        SCOPED_TRACE(b);
        const int s = states[b];
        const int face = s == 3 ? kBackPushed : s == 2 ? kBackHot : kBack;
        const int edge = s == 4 ? kBorderDisabled : s >= 2 ? kBorderHot : kBorder;
        const int glyph = s == 4 ? kTriDisabled : s == 3 ? kTriPushed : s == 2 ? kTriHot : kTri;
        EXPECT_EQ(canvas.At(102, yMiddles[b]), key(face));
        EXPECT_EQ(canvas.At(100, yMiddles[b]), key(edge));
        EXPECT_GT(canvas.Count(rcs[b], key(glyph)), 0);
      }
      // The up button's bottom edge (row 18) stays its own when it is active.
      if (row.nUp == 2) EXPECT_EQ(canvas.At(108, 18), key(kBorderHot));
    }
  }
}

// The bitmap buttons' image states; the keyboard-selected gallery without
// a selected item shows its popup button hot.
TEST(ThemesGalleryParts, ResourceScrollButtonsPerState) {
  PartsStyle style;
  ASSERT_TRUE(style.Loaded());
  for (const GalleryRow& row : kGalleryRows) {
    SCOPED_TRACE(row.name);
    PartsGallery g;
    CKTPControlGalleryResourceTheme painter(g.pLook);
    painter.RefreshMetrics();
    EXPECT_EQ(painter.m_cyScrollUp, 21);
    ApplyGalleryRow(g, row);
    PartsCanvas canvas(120, 72);
    painter.DrawScrollBar(canvas.DC(), g.pGallery);
    // The column is x 101..116: up 0..21, down 21..40, popup 40..70.
    EXPECT_EQ(canvas.At(108, 10), PartsStateColour(L"CONTROLGALLERYUP", row.nUp));
    EXPECT_EQ(canvas.At(108, 30), PartsStateColour(L"CONTROLGALLERYDOWN", row.nDown));
    EXPECT_EQ(canvas.At(108, 55), PartsStateColour(L"CONTROLGALLERYPOPUP", row.nPopup));
    EXPECT_EQ(canvas.At(100, 30), kPartsPaper);
  }
}

// Backgrounds: the flat look's colour and border, the bitmap look's normal
// and selected colours from the style's "Toolbar" keys, its labels.
TEST(ThemesGalleryParts, BackgroundsAndLabels) {
  const COLORREF clrSelected = RGB(3, 100, 3), clrNormal = RGB(3, 110, 3), clrBorder = RGB(3, 120, 3);
  PartsStyle style({}, "[Toolbar]\r\nControlGallerySelected = " + IniColor(clrSelected) +
                           "\r\nControlGalleryNormal = " + IniColor(clrNormal) +
                           "\r\nControlGalleryBorder = " + IniColor(clrBorder) +
                           "\r\n[CommandBars.Gallery]\r\nBack = 9 9 9\r\nBorder = 8 8 8\r\n");
  PartsGallery g;
  g.pGallery->ShowBorders(TRUE);
  CKTPControlGalleryOffice2013Theme flat(g.pLook);
  CKTPControlGalleryResourceTheme bitmap(g.pLook);
  flat.RefreshMetrics();
  bitmap.RefreshMetrics();
  PartsCanvas canvas(120, 72);
  flat.FillControl(canvas.DC(), g.pGallery, CRect(0, 0, 100, 70));
  EXPECT_EQ(canvas.At(0, 30), RGB(8, 8, 8));
  EXPECT_EQ(canvas.At(50, 30), RGB(9, 9, 9));
  bitmap.FillControl(canvas.DC(), g.pGallery, CRect(0, 0, 100, 70));
  EXPECT_EQ(canvas.At(0, 30), clrBorder);
  EXPECT_EQ(canvas.At(50, 30), clrNormal);
  g.pGallery->m_bSelected = 1;
  bitmap.FillControl(canvas.DC(), g.pGallery, CRect(0, 0, 100, 70));
  EXPECT_EQ(canvas.At(50, 30), clrSelected);

  canvas.Clear();
  CKTPControlGalleryItems* pItems = CKTPControlGalleryItems::CreateItems(g.pOwner, 601);
  CKTPControlGalleryItem* pLabel = pItems->AddLabel(L"Recent");
  bitmap.DrawLabel(canvas.DC(), pLabel, CRect(10, 10, 90, 30));
  EXPECT_EQ(canvas.At(12, 12), g.pLook->GetIndexedColor(56));
  EXPECT_EQ(canvas.At(12, 29), RGB(197, 197, 197));
  EXPECT_EQ(canvas.InkBox(), CRect(10, 10, 90, 30));
}
