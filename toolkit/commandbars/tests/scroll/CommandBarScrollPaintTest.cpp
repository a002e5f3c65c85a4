// The scroll-bar painters by pixel: the visual-styles look (its parts and
// states stood in for by probes that fill each part in a colour naming it)
// and the classic look (drawn by the system's own frame routines), the
// rectangles both draw from, the arrow glyph and the painters' metrics. The
// drawings are left in the scratch folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/testkit/testkit.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/scroll/KTPScrollBarPaintManager.h"
#include "toolkit/commandbars/scroll/KTPScrollBase.h"
#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPWinThemeWrapper.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsCanvas.h"

namespace {

constexpr COLORREF kPaper = RGB(255, 0, 255);

class Canvas : public commandbars_test::Canvas {
 public:
  Canvas(int w, int h) : commandbars_test::Canvas(w, h, kPaper) {}
  void Save(const wchar_t* name, int nScale = 4) {
    testkit::writePng(Enlarged(nScale), testkit::makeScratchDir(L"CommandBarScrollPaint") + L"\\" + name);
  }
};

// ---- the visual style stood in for ------------------------------------------------

struct Drawn {
  int nPart, nState;
  RECT rc;
};
std::vector<Drawn> g_drawn;
BOOL g_bThemed = TRUE;

// Each part filled in a colour that names it: RGB(part * 16, state * 16, 0x40).
COLORREF PartColor(int nPart, int nState) { return RGB(nPart * 16, nState * 16, 0x40); }
HRESULT WINAPI ProbeDraw(HTHEME, HDC hDC, int nPart, int nState, const RECT* pRect, const RECT*) {
  g_drawn.push_back({nPart, nState, *pRect});
  CDC::FromHandle(hDC)->FillSolidRect(pRect, PartColor(nPart, nState));
  return S_OK;
}
HTHEME WINAPI ProbeOpen(HWND, LPCWSTR) { return reinterpret_cast<HTHEME>(0x5C011); }
HRESULT WINAPI ProbeClose(HTHEME) { return S_OK; }
BOOL WINAPI ProbeThemed() { return g_bThemed; }
COLORREF WINAPI ProbeSysColor(HTHEME, int nIndex) { return RGB(nIndex, 1, 2); }

template <class F>
FARPROC Proc(F f) {
  return reinterpret_cast<FARPROC>(f);
}

// The Windows look with its style routed to the probes; themed or classic.
struct Painter : CKTPScrollBarThemeWindowsUx {
  explicit Painter(BOOL bThemed) {
    g_bThemed = bThemed;
    CKTPWinThemeWrapper* pTheme = GetThemeWrapper();
    pTheme->CreatePrivateTable();
    pTheme->SetTableEntry(CKTPWinThemeWrapper::kOpenThemeData, Proc(&ProbeOpen));
    pTheme->SetTableEntry(CKTPWinThemeWrapper::kCloseThemeData, Proc(&ProbeClose));
    pTheme->SetTableEntry(CKTPWinThemeWrapper::kIsAppThemed, Proc(&ProbeThemed));
    pTheme->SetTableEntry(CKTPWinThemeWrapper::kDrawThemeBackground, Proc(&ProbeDraw));
    pTheme->SetTableEntry(CKTPWinThemeWrapper::kGetThemeSysColor, Proc(&ProbeSysColor));
    RefreshMetrics();
    m_cxHScroll = m_cyVScroll = 17;
    g_drawn.clear();
  }
};

// A bar laid out from plain fields, drawn by the painter given.
class Bar : public CKTPScrollBase {
 public:
  Bar(CKTPScrollBarPaintManager* pPainter, BOOL bVertical, CRect rc, int nMax, UINT nPage, int nPos)
      : m_pPainter(pPainter), m_rc(rc) {
    m_layout.vertical = bVertical;
    m_si = SCROLLINFO{sizeof(SCROLLINFO), SIF_ALL, 0, nMax, nPage, nPos, 0};
    UpdateLayout();
  }
  CWnd* GetOwnerWindow() override { return nullptr; }
  BOOL IsScrollEnabled() override { return m_bEnabled; }
  CKTPScrollBarPaintManager* GetScrollPainter() override { return m_pPainter; }
  void GetScrollRect(CRect& rc) override { rc = m_rc; }
  void QueryScrollInfo(SCROLLINFO* pInfo) override { *pInfo = m_si; }
  void InvalidateScroll() override {}
  void ExecuteScroll(int, int) override {}

  // Stands in for a press in progress on a part.
  void Press(int nPart, BOOL bInside = TRUE) {
    m_track = KTPScrollBarTrack{};
    m_track.inside = bInside;
    m_track.draggingThumb = nPart == ScrollHitThumb;
    m_layout.hotPart = nPart;
    m_pTrack = &m_track;
  }
  ~Bar() override { m_pTrack = nullptr; }

  CKTPScrollBarPaintManager* m_pPainter;
  CRect m_rc;
  SCROLLINFO m_si{};
  BOOL m_bEnabled = TRUE;
  KTPScrollBarTrack m_track{};
};

class DpiScope {
 public:
  explicit DpiScope(int nDpi) { KTPDpiHelper()->Init(nDpi, nDpi, TRUE); }
  ~DpiScope() { KTPDpiHelper()->Init(0, 0, TRUE); }
};

POINT Middle(const RECT& rc) { return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}; }

}  // namespace

// Vertical 17 x 100, range 0..99: arrows 0..17 and 83..100, the track
// between. Each row: what is drawn, in order, as (part, state).
TEST(ScrollBarPainterThemed, PartsAndStates) {
  struct Row {
    const char* name;
    BOOL bVertical;
    int nMax;
    UINT nPage;
    int nPos;
    int nHot;      // hot part, or the pressed one with bPress
    BOOL bPress;
    BOOL bEnabled;
    std::vector<std::pair<int, int>> drawn;
  };
  const Row rows[] = {
      {"idle, second arrow hot", TRUE, 99, 10, 45, ScrollHitSecondArrow, FALSE, TRUE,
       {{1, 1}, {1, 6}, {6, 1}, {7, 1}, {3, 1}}},
      {"thumb hot", TRUE, 99, 10, 45, ScrollHitThumb, FALSE, TRUE, {{1, 1}, {1, 5}, {6, 1}, {7, 1}, {3, 2}}},
      {"first arrow pressed", TRUE, 99, 10, 45, ScrollHitFirstArrow, TRUE, TRUE,
       {{1, 3}, {1, 5}, {6, 1}, {7, 1}, {3, 1}}},
      {"page after pressed", TRUE, 99, 10, 45, ScrollHitPageAfter, TRUE, TRUE,
       {{1, 1}, {1, 5}, {6, 1}, {7, 3}, {3, 1}}},
      {"long thumb dragged gets its gripper", TRUE, 99, 50, 20, ScrollHitThumb, TRUE, TRUE,
       {{1, 1}, {1, 5}, {6, 1}, {7, 1}, {3, 3}, {9, 3}}},
      {"disabled wins over pressed; a disabled bar shows no thumb", TRUE, 99, 10, 45, ScrollHitFirstArrow, TRUE, FALSE,
       {{1, 4}, {1, 8}, {7, 4}}},
      {"range within a page: no thumb, the whole track after it", TRUE, 9, 10, 0, ScrollHitNone, FALSE, TRUE,
       {{1, 4}, {1, 8}, {7, 4}}},
      {"at the first position nothing lies before the thumb", TRUE, 99, 10, 0, ScrollHitNone, FALSE, TRUE,
       {{1, 1}, {1, 5}, {7, 1}, {3, 1}}},
      {"horizontal: its own arrow states and parts", FALSE, 99, 50, 20, ScrollHitSecondArrow, FALSE, TRUE,
       {{1, 9}, {1, 14}, {4, 1}, {5, 1}, {2, 1}, {8, 1}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Painter painter(TRUE);
    const CRect rc = row.bVertical ? CRect(0, 0, 17, 100) : CRect(0, 0, 100, 17);
    Bar bar(&painter, row.bVertical, rc, row.nMax, row.nPage, row.nPos);
    bar.m_bEnabled = row.bEnabled;
    if (row.bPress)
      bar.Press(row.nHot);
    else
      bar.m_layout.hotPart = row.nHot;
    Canvas canvas(rc.Width(), rc.Height());
    painter.DrawScrollBar(canvas.DC(), &bar);
    std::vector<std::pair<int, int>> drawn;
    for (const Drawn& d : g_drawn) drawn.emplace_back(d.nPart, d.nState);
    EXPECT_EQ(drawn, row.drawn);
    // Every part lies where its colour says, the last one drawn on top.
    for (const Drawn& d : g_drawn) {
      const POINT pt = Middle(d.rc);
      if (d.nPart == 3 || d.nPart == 2) continue;  // under its gripper
      EXPECT_EQ(canvas.At(pt.x, pt.y), PartColor(d.nPart, d.nState)) << d.nPart << "/" << d.nState;
    }
  }
}

// Rectangles, the thumb that does not fit, and the gripper's threshold,
// which scales with the DPI.
TEST(ScrollBarPainterThemed, RectanglesThumbRoomAndGripper) {
  {
    Painter painter(TRUE);
    Bar bar(&painter, TRUE, CRect(0, 0, 17, 100), 99, 10, 45);  // thumb 46..54
    KTPScrollBarDrawRects r;
    CalcVertDrawRects(&bar, &r);
    EXPECT_TRUE(r.enabled);
    EXPECT_EQ(CRect(r.firstArrow), CRect(0, 0, 17, 17));
    EXPECT_EQ(CRect(r.secondArrow), CRect(0, 83, 17, 100));
    EXPECT_EQ(CRect(r.track), CRect(0, 17, 17, 83));
    EXPECT_EQ(CRect(r.trackBefore), CRect(0, 17, 17, 46));
    EXPECT_EQ(CRect(r.thumb), CRect(0, 46, 17, 54));
    EXPECT_EQ(CRect(r.trackAfter), CRect(0, 54, 17, 83));
  }
  {
    // 40 pixels: a 6-pixel track under an 8-pixel thumb. Enabled, no thumb.
    Painter painter(TRUE);
    Bar bar(&painter, TRUE, CRect(0, 0, 17, 40), 99, 10, 0);
    KTPScrollBarDrawRects r;
    CalcVertDrawRects(&bar, &r);
    EXPECT_TRUE(r.enabled);
    EXPECT_TRUE(::IsRectEmpty(&r.thumb));
    EXPECT_EQ(CRect(r.trackAfter), CRect(r.track));
    Canvas canvas(17, 40);
    painter.DrawScrollBar(canvas.DC(), &bar);
    for (const Drawn& d : g_drawn) EXPECT_NE(d.nPart, 3);
  }
  // A 17-pixel thumb: gripped at 96 DPI (over 13), not at 144 (19 and less).
  for (const auto& [nDpi, bGripper] : {std::pair{96, true}, std::pair{144, false}}) {
    DpiScope dpi(nDpi);
    Painter painter(TRUE);
    Bar bar(&painter, TRUE, CRect(0, 0, 17, 100), 99, 26, 0);  // MulDiv(66, 26, 100) = 17
    ASSERT_EQ(bar.GetLayout().thumbLength, 17);
    Canvas canvas(17, 100);
    painter.DrawScrollBar(canvas.DC(), &bar);
    bool bGripped = false;
    for (const Drawn& d : g_drawn) bGripped |= d.nPart == 9;
    EXPECT_EQ(bGripped, bGripper) << nDpi;
  }
}

TEST(ScrollBarPainterThemed, SizeBoxIsFilledThenDrawn) {
  Painter painter(TRUE);
  Bar bar(&painter, TRUE, CRect(0, 0, 17, 17), 99, 10, 0);
  bar.m_layout.sizeBox = TRUE;
  Canvas canvas(17, 17);
  painter.DrawScrollBar(canvas.DC(), &bar);
  ASSERT_EQ(g_drawn.size(), 1u);
  EXPECT_EQ(g_drawn[0].nPart, 10);
  EXPECT_EQ(g_drawn[0].nState, 0);
}

// The classic look: the system's frame routines, the owner's track brush,
// the pressed page inverted, a raised thumb in the button face.
TEST(ScrollBarPainterClassic, PressedPagesInvertAndArrowsPush) {
  Painter painter(FALSE);
  const CRect rc(0, 0, 17, 100);
  auto draw = [&](int nPressed, Canvas& canvas, int nMax = 99) {
    Bar bar(&painter, TRUE, rc, nMax, 10, 45);
    if (nPressed != ScrollHitNone) bar.Press(nPressed);
    painter.DrawScrollBar(canvas.DC(), &bar);
    KTPScrollBarDrawRects r;
    CalcVertDrawRects(&bar, &r);
    return r;
  };
  Canvas idle(17, 100);
  const KTPScrollBarDrawRects r = draw(ScrollHitNone, idle);
  EXPECT_TRUE(g_drawn.empty()) << "no style part without a style";
  EXPECT_EQ(idle.Ink(rc), rc.Width() * rc.Height()) << "every pixel drawn";
  // The thumb's middle is the button face, inside its raised edge.
  const POINT ptThumb = Middle(r.thumb);
  EXPECT_EQ(idle.At(ptThumb.x, ptThumb.y), KTPGetColor(COLOR_3DFACE));
  EXPECT_NE(idle.At(r.thumb.left, r.thumb.top), KTPGetColor(COLOR_3DFACE));
  idle.Save(L"classic-idle.png");

  auto inverted = [](std::vector<COLORREF> v) {
    for (COLORREF& c : v) c = ~c & 0xFFFFFF;
    return v;
  };
  const struct {
    int nPressed;
    RECT rcInverted, rcKept;
  } pages[] = {{ScrollHitPageBefore, r.trackBefore, r.trackAfter}, {ScrollHitPageAfter, r.trackAfter, r.trackBefore}};
  for (const auto& page : pages) {
    Canvas pressed(17, 100);
    draw(page.nPressed, pressed);
    EXPECT_EQ(pressed.Pixels(page.rcInverted), inverted(idle.Pixels(page.rcInverted))) << page.nPressed;
    EXPECT_EQ(pressed.Pixels(page.rcKept), idle.Pixels(page.rcKept)) << page.nPressed;
    EXPECT_EQ(pressed.Pixels(r.thumb), idle.Pixels(r.thumb)) << page.nPressed;
  }
  // A held arrow shows pushed; the other stays as it was.
  Canvas pushed(17, 100);
  draw(ScrollHitFirstArrow, pushed);
  EXPECT_NE(pushed.Pixels(r.firstArrow), idle.Pixels(r.firstArrow));
  EXPECT_EQ(pushed.Pixels(r.secondArrow), idle.Pixels(r.secondArrow));
  pushed.Save(L"classic-first-arrow-pushed.png");
  // Pressed, but with the pointer off the arrow: shown released.
  {
    Canvas off(17, 100);
    Bar bar(&painter, TRUE, rc, 99, 10, 45);
    bar.Press(ScrollHitFirstArrow, FALSE);
    painter.DrawScrollBar(off.DC(), &bar);
    EXPECT_EQ(off.Pixels(r.firstArrow), idle.Pixels(r.firstArrow));
  }
  // Nothing to scroll: inactive arrows and no thumb in the track.
  Canvas fits(17, 100);
  const KTPScrollBarDrawRects rFits = draw(ScrollHitNone, fits, 9);
  EXPECT_FALSE(rFits.enabled);
  EXPECT_NE(fits.Pixels(r.firstArrow), idle.Pixels(r.firstArrow));
  // The thumb's raised edge is the only dark shadow a track shows.
  auto shadows = [](const std::vector<COLORREF>& v) {
    int n = 0;
    for (COLORREF c : v) n += c == ::GetSysColor(COLOR_3DDKSHADOW);
    return n;
  };
  EXPECT_GT(shadows(idle.Pixels(r.track)), 0);
  EXPECT_EQ(shadows(fits.Pixels(r.track)), 0);
  fits.Save(L"classic-nothing-to-scroll.png");
}

TEST(ScrollBarPainterClassic, SizeGrip) {
  Painter painter(FALSE);
  Bar bar(&painter, FALSE, CRect(0, 0, 17, 17), 99, 10, 0);
  bar.m_layout.sizeBox = TRUE;
  Canvas canvas(17, 17);
  painter.DrawScrollBar(canvas.DC(), &bar);
  EXPECT_TRUE(g_drawn.empty());
  EXPECT_GT(canvas.Ink(CRect(0, 0, 17, 17)), 0);
}

TEST(ScrollBarPainter, ArrowGlyphNeedsSixPixelsAtAnyDpi) {
  CKTPScrollBarPaintManager painter;
  struct Row {
    int nDpi, nSide;
    bool bInk;
  };
  for (const Row& row : {Row{96, 5, false}, Row{96, 6, true}, Row{96, 16, true}, Row{144, 8, false},
                         Row{144, 9, true}}) {
    DpiScope dpi(row.nDpi);
    Canvas canvas(20, 20);
    painter.DrawArrowGlyph(canvas.DC(), CRect(0, 0, row.nSide, row.nSide), 3, TRUE, static_cast<COLORREF>(-1));
    EXPECT_EQ(canvas.Ink(CRect(0, 0, 20, 20)) > 0, row.bInk) << row.nDpi << " dpi, " << row.nSide;
  }
  // Enabled ink is black by default; every direction draws.
  for (int nDirection = 0; nDirection < 4; ++nDirection) {
    Canvas canvas(16, 16);
    painter.DrawArrowGlyph(canvas.DC(), CRect(0, 0, 16, 16), nDirection, TRUE, static_cast<COLORREF>(-1));
    bool bBlack = false;
    for (COLORREF c : canvas.Pixels(CRect(0, 0, 16, 16))) bBlack |= c == RGB(0, 0, 0);
    EXPECT_TRUE(bBlack) << nDirection;
  }
}

TEST(ScrollBarPainter, MetricsOfTheBarTheSliderAndThePaintManager) {
  CKTPScrollBarPaintManager bar;
  EXPECT_EQ(bar.m_cxHScroll, ::GetSystemMetrics(SM_CXHSCROLL));
  EXPECT_EQ(bar.m_cyHScroll, ::GetSystemMetrics(SM_CYHSCROLL));
  EXPECT_EQ(bar.m_cxVScroll, ::GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(bar.m_cyVScroll, ::GetSystemMetrics(SM_CYVSCROLL));
  EXPECT_EQ(bar.m_nFixedThumbLength, 0);
  EXPECT_EQ(bar.m_clrColors[0], KTPGetColor(COLOR_BTNFACE));
  EXPECT_EQ(bar.m_clrColors[3], KTPGetColor(COLOR_BTNSHADOW));

  for (int nDpi : {96, 144}) {
    DpiScope dpi(nDpi);
    CKTPSliderPaintManager slider(nullptr);
    slider.RefreshMetrics();
    EXPECT_EQ(slider.m_cxHScroll, KTPDpiHelper()->ScaleX(16)) << nDpi;
    EXPECT_EQ(slider.m_cyHScroll, KTPDpiHelper()->ScaleY(16)) << nDpi;
    EXPECT_EQ(slider.m_nFixedThumbLength, KTPDpiHelper()->ScaleX(11)) << nDpi;
  }

  // Every paint manager owns a Windows-look scroll-bar painter, refreshed
  // with it.
  CKTPScrollBarPaintManager* pPainter = KTPPaintManager()->GetScrollBarPaintManager();
  ASSERT_NE(pPainter, nullptr);
  EXPECT_NE(dynamic_cast<CKTPScrollBarThemeWindowsUx*>(pPainter), nullptr);
  pPainter->m_cyVScroll = 1;
  KTPPaintManager()->RefreshMetrics();
  EXPECT_EQ(pPainter->m_cyVScroll, ::GetSystemMetrics(SM_CYVSCROLL));
}

// A scene for a person to look at (left in the scratch folder): vertical
// and horizontal bars with the thumb at start, middle and end, a hot arrow,
// a pressed thumb, a disabled bar and a size box, in the machine's own
// visual style and classically. On a bare canvas, every bar paints each
// pixel of its rectangle and none outside it.
TEST(ScrollBarPainter, SceneForTheEye) {
  for (const bool bThemed : {true, false}) {
    CKTPScrollBarThemeWindowsUx real;
    real.RefreshMetrics();
    Painter classic(FALSE);
    CKTPScrollBarPaintManager* pPainter = bThemed ? static_cast<CKTPScrollBarPaintManager*>(&real) : &classic;
    Canvas canvas(260, 170);
    std::vector<CRect> rcBars;
    const struct {
      int nPos, nHot;
      BOOL bPress, bEnabled;
    } states[] = {{0, ScrollHitNone, FALSE, TRUE},         {45, ScrollHitNone, FALSE, TRUE},
                  {80, ScrollHitNone, FALSE, TRUE},        {45, ScrollHitSecondArrow, FALSE, TRUE},
                  {45, ScrollHitThumb, TRUE, TRUE},        {45, ScrollHitNone, FALSE, FALSE}};
    int i = 0;
    for (const auto& s : states) {
      for (const BOOL bVertical : {TRUE, FALSE}) {
        const CRect rc = bVertical ? CRect(10 + i * 22, 10, 27 + i * 22, 150) : CRect(150, 10 + i * 22, 250, 27 + i * 22);
        Bar bar(pPainter, bVertical, rc, 99, 20, s.nPos);
        bar.m_bEnabled = s.bEnabled;
        if (s.bPress)
          bar.Press(s.nHot);
        else
          bar.m_layout.hotPart = s.nHot;
        pPainter->DrawScrollBar(canvas.DC(), &bar);
        rcBars.push_back(rc);
      }
      ++i;
    }
    const CRect rcBox(233, 145, 250, 162);
    Bar box(pPainter, TRUE, rcBox, 99, 20, 0);
    box.m_layout.sizeBox = TRUE;
    pPainter->DrawScrollBar(canvas.DC(), &box);
    rcBars.push_back(rcBox);
    int nArea = 0;
    for (const CRect& rc : rcBars) {
      EXPECT_EQ(canvas.Ink(rc), rc.Width() * rc.Height()) << (bThemed ? "themed " : "classic ") << rc.left << ","
                                                           << rc.top;
      nArea += rc.Width() * rc.Height();
    }
    // The rectangles do not overlap: ink beyond their sum lies outside them.
    EXPECT_EQ(canvas.Ink(), nArea) << (bThemed ? "themed" : "classic");
    canvas.Save(bThemed ? L"scene-themed.png" : L"scene-classic.png", 3);
  }
}
