// The bitmap themes' frame painter, read back by pixel. The state-coded
// theme gives every INI colour and every image state a flat colour of its
// own, so one pixel tells which border colour, image and state was drawn.
// The frame is a real frame window whose frame the command bars' hook has
// taken over; the painter draws into a canvas of the window's size.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "ThemeStateCodedTable.h"
#include "platform/frame/FrameLayout.h"
#include "platform/frame/FrameWnd.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/frame/KTPCommandBarsFrameHook.h"
#include "toolkit/commandbars/frame/KTPRibbonOffice2007FrameTheme.h"
#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"
#include "toolkit/commandbars/statusbar/KTPStatusBar.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsCanvas.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsTestTheme.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/system/KTPDpi.h"

namespace {

constexpr COLORREF kResPaper = RGB(0, 128, 0);

COLORREF ResCoded(const wchar_t* key) { return ThemeStateCodedValueColour(L"Window", key); }
COLORREF ResBorder(BOOL bActive, int n) {
  const std::wstring key = std::wstring(bActive ? L"BorderActive" : L"BorderInactive") + std::to_wstring(n);
  return ResCoded(key.c_str());
}
COLORREF ResImage(const wchar_t* name, int state) { return ThemeStateCodedImageColour(name, state); }

// The painter with a border width the test picks (0: its own).
class CResBorderFrameTheme : public CKTPRibbonOffice2007FrameTheme {
 public:
  using CKTPRibbonOffice2007FrameTheme::CKTPRibbonOffice2007FrameTheme;
  CRect CalcFrameBorder(CKTPCommandBarsFrameHook* pHook) override {
    if (m_nBorder == 0) return CKTPRibbonOffice2007FrameTheme::CalcFrameBorder(pHook);
    return CRect(m_nBorder, m_nBorder, m_nBorder, m_nBorder);
  }
  int m_nBorder = 0;
};

class CResFrameTestLook : public CCommandBarsTestTheme {
 public:
  CKTPFramePaintManager* GetFramePaintManager() override {
    if (!m_pFramePaintManager) {
      m_pFramePaintManager = new CResBorderFrameTheme(this);
      m_pFramePaintManager->RefreshMetrics();
    }
    return m_pFramePaintManager;
  }
};

// A hidden frame window whose frame the bars' hook draws with the test
// painter; the theme INI is loaded (or not) before the painter is made.
class ResourceFrame : public ::testing::Test {
 protected:
  // Wine reports composition on but shows no composed frame: the frames
  // here are the drawn ones.
  void SetUp() override {
    KTPSetPaintManagerCompositionQuery([]() -> BOOL { return FALSE; });
  }
  void TearDown() override {
    m_bars.reset();
    m_statusBar.reset();
    if (m_status.GetSafeHwnd()) m_status.DestroyWindow();
    if (m_frame.GetSafeHwnd()) m_frame.DestroyWindow();
    if (m_pTheme) m_pTheme->InternalRelease();
    m_pTheme = nullptr;
    KTPResourceImages()->SetHandle(::GetModuleHandleW(nullptr), nullptr);
    KTPDpiHelper()->Init(96, 96, TRUE);
    KTPSetPaintManagerCompositionQuery(nullptr);
  }

  void Open(BOOL bWithIni = TRUE, int cx = 320, int cy = 240) {
    // Without: a store with no module, so neither an INI nor images.
    if (bWithIni)
      ASSERT_TRUE(KTPResourceImages()->SetHandle(::GetModuleHandleW(nullptr), kThemeStateCodedIni));
    else
      KTPResourceImages()->SetHandle(nullptr, nullptr);
    m_pTheme = new CResFrameTestLook;
    m_frame.m_bAutoDelete = FALSE;
    ASSERT_TRUE(m_frame.Create(nullptr, L"Frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, cx, cy)));
    m_bars.reset(new CKTPCommandBars);
    m_bars->SetSite(&m_frame);
    m_bars->SetPaintManager(m_pTheme);
    ASSERT_TRUE(m_bars->EnableFrameTheme(TRUE));
    ASSERT_NE(nullptr, Hook());
    ASSERT_EQ(Painter(), Hook()->GetFramePaintManager());
    ASSERT_FALSE(Hook()->IsDwmEnabled());
    Reframe();
  }
  CKTPCommandBarsFrameHook* Hook() const { return m_bars->GetFrameHook(); }
  CResBorderFrameTheme* Painter() { return static_cast<CResBorderFrameTheme*>(m_pTheme->GetFramePaintManager()); }
  void Reframe() {
    m_frame.SetWindowPos(nullptr, 0, 0, 0, 0,
                         SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Hook()->UpdateCaptionButtons();
  }
  void SetBorder(int nBorder) {
    Painter()->m_nBorder = nBorder;
    Reframe();
  }
  void SetActive(BOOL bActive) { m_frame.SendMessage(WM_NCACTIVATE, bActive, 0); }
  CRect WindowRect() {
    CRect rc;
    m_frame.GetWindowRect(&rc);
    return rc;
  }
  // The frame drawn into a canvas of the window's size.
  std::unique_ptr<commandbars_test::Canvas> Draw() {
    const CRect rc = WindowRect();
    auto canvas = std::make_unique<commandbars_test::Canvas>(rc.Width(), rc.Height(), kResPaper);
    Painter()->DrawFrame(canvas->DC(), Hook());
    return canvas;
  }
  // A status window along the bottom of the client area, holding a bar
  // whose first and last panes show the given shades.
  void AddStatusBar(BOOL bFirstDark, BOOL bLastDark, int nHeight = 22) {
    CRect rcClient;
    m_frame.GetClientRect(&rcClient);
    ASSERT_TRUE(m_status.CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE,
                                  CRect(0, rcClient.bottom - nHeight, rcClient.right, rcClient.bottom), &m_frame,
                                  AFX_IDW_STATUS_BAR));
    m_statusBar = std::make_unique<CKTPStatusBar>();
    // Hidden panes do not count: the outer ones show the other shade.
    const struct {
      BOOL bVisible, bDark;
    } panes[] = {{FALSE, !bFirstDark}, {TRUE, bFirstDark}, {TRUE, TRUE}, {TRUE, bLastDark}, {FALSE, !bLastDark}};
    UINT nId = 1;
    for (const auto& p : panes) {
      CKTPStatusBarPane* pPane = m_statusBar->AddPane(nId++);
      pPane->SetVisible(p.bVisible);
      pPane->SetDarkBackground(p.bDark);
    }
    m_statusBar->SetWindow(m_status.m_hWnd);
    m_pTheme->m_bUseStatusBarTheme = TRUE;
    Painter()->m_bFrameStatusBar = TRUE;
  }

  CResFrameTestLook* m_pTheme = nullptr;
  CFrameWnd m_frame;
  CWnd m_status;
  std::unique_ptr<CKTPStatusBar> m_statusBar;
  std::unique_ptr<CKTPCommandBars> m_bars;

  // Next to a frame-painted status bar each side takes the shade of the
  // nearest visible pane; the rounded bottom corners come with the bar.
  void CheckStatusBarSides(BOOL bFirstDark) {
    Open();
    AddStatusBar(bFirstDark, !bFirstDark);
    SetActive(TRUE);
    int S = 0;
    ASSERT_TRUE(Hook()->HasStatusBar(&S));
    ASSERT_EQ(22, S);
    auto c = Draw();
    const int W = c->Width(), H = c->Height();
    CRect rcClient;
    m_frame.GetClientRect(&rcClient);
    const int Bt = H - Hook()->GetCaptionHeight() - rcClient.Height();
    const int y = H - Bt - S / 2;
    EXPECT_EQ(ResImage(bFirstDark ? L"STATUSBARDARK" : L"STATUSBARLIGHT", 0), c->At(1, y));
    EXPECT_EQ(ResImage(bFirstDark ? L"STATUSBARLIGHT" : L"STATUSBARDARK", 0), c->At(W - 2, y));
    EXPECT_EQ(ResBorder(TRUE, 0), c->At(0, y)) << "the outline stays";
    EXPECT_EQ(ResImage(L"FRAMEBOTTOMLEFT", 0), c->At(5, H - 2));
    EXPECT_EQ(ResImage(L"FRAMEBOTTOMRIGHT", 0), c->At(W - 6, H - 2));
  }
};

// Border widths 1 to 4, flat and not, active and inactive: each column of
// both sides below the caption, the bottom rows, and the caption images'
// top row. Colour 0 is the outline, 3 the innermost fill; the flat frame
// fills with 2 and edges the client with a column of 3.
TEST_F(ResourceFrame, BorderColumnsFollowWidthAndFlatFrame) {
  Open();
  for (BOOL bActive : {TRUE, FALSE})
    for (BOOL bFlat : {FALSE, TRUE})
      for (int L = 1; L <= 4; ++L) {
        SCOPED_TRACE(testing::Message() << "active " << bActive << " flat " << bFlat << " border " << L);
        Painter()->m_bFlatFrame = bFlat;
        SetBorder(L);
        SetActive(bActive);
        auto c = Draw();
        const int W = c->Width(), H = c->Height(), T = Hook()->GetCaptionHeight();
        ASSERT_EQ(T, L + Painter()->GetCaptionHeight());
        // What each column from the outside in shows.
        COLORREF expected[4] = {kResPaper, kResPaper, kResPaper, kResPaper};
        expected[0] = ResBorder(bActive, 0);
        if (L >= 2) expected[1] = ResBorder(bActive, 1);
        if (bFlat) {
          for (int x = 2; x < L - 1; ++x) expected[x] = ResBorder(bActive, 2);
          if (L >= 3) expected[L - 1] = ResBorder(bActive, 3);
        } else {
          if (L >= 3) expected[2] = ResBorder(bActive, 2);
          if (L >= 4) expected[3] = ResBorder(bActive, 3);
        }
        const int y = T + 10;
        for (int x = 0; x < L; ++x) {
          EXPECT_EQ(expected[x], c->At(x, y)) << "left column " << x;
          EXPECT_EQ(expected[x], c->At(W - 1 - x, y)) << "right column " << x;
        }
        EXPECT_EQ(kResPaper, c->At(L, y)) << "the client area is left alone";
        EXPECT_EQ(kResPaper, c->At(W - 1 - L, y));

        // Bottom: the outline row, above it the fill (flat: a row of 3 over
        // a fill of 2, inside the side borders).
        EXPECT_EQ(ResBorder(bActive, 0), c->At(W / 2, H - 1));
        if (L > 1) {
          EXPECT_EQ(ResBorder(bActive, 3), c->At(W / 2, H - L));
        }
        if (L > 2) {
          EXPECT_EQ(bFlat ? ResBorder(bActive, 2) : ResBorder(bActive, 3), c->At(W / 2, H - 2));
        }

        // The caption's images, in the state of the activation.
        const int state = bActive ? 0 : 1;
        EXPECT_EQ(ResImage(L"FRAMETOPLEFT", state), c->At(1, 0));
        EXPECT_EQ(ResImage(L"FRAMETOPCENTER", state), c->At(W / 2, 0));
        EXPECT_EQ(ResImage(L"FRAMETOPRIGHT", state), c->At(W - 2, 0));
        if (bFlat) {
          EXPECT_EQ(ResBorder(bActive, 3), c->At(W / 2, T - 1)) << "the flat caption's last row";
        }
      }
}

// Maximised: no region, the system's borders, and an active frame's last
// row in its fill colour (an inactive one keeps its outline).
TEST_F(ResourceFrame, MaximisedFrameHasNoRegionAndSystemBorders) {
  Open();
  const CRect rcWindow = WindowRect();
  HRGN hRgn = Painter()->CalcFrameRegion(Hook(), rcWindow.Size());
  ASSERT_NE(nullptr, hRgn);
  ::DeleteObject(hRgn);
  EXPECT_EQ(CRect(4, 4, 4, 4), Painter()->CalcFrameBorder(Hook()));

  m_frame.ShowWindow(SW_MAXIMIZE);
  ASSERT_TRUE(m_frame.GetStyle() & WS_MAXIMIZE);
  EXPECT_EQ(nullptr, Painter()->CalcFrameRegion(Hook(), WindowRect().Size()));
  CRect rcAdjusted(0, 0, 100, 100);
  ::AdjustWindowRectEx(&rcAdjusted, m_frame.GetStyle(), FALSE, m_frame.GetExStyle());
  const int nSystem = -rcAdjusted.left;
  EXPECT_EQ(CRect(nSystem, nSystem, nSystem, nSystem), Painter()->CalcFrameBorder(Hook()));

  SetActive(TRUE);
  auto active = Draw();
  EXPECT_EQ(ResBorder(TRUE, 3), active->At(active->Width() / 2, active->Height() - 1));
  SetActive(FALSE);
  auto inactive = Draw();
  EXPECT_EQ(ResBorder(FALSE, 0), inactive->At(inactive->Width() / 2, inactive->Height() - 1));
}

// The region: the window less its last four rows, which come back square,
// or with rounded corners cut 1, 2 and 4 scaled pixels in; at 96, 144 and
// 192 DPI.
TEST_F(ResourceFrame, RegionCutsTheBottomCornersAtEveryDpi) {
  Open();
  const CSize sz(300, 200);
  const int W = sz.cx, H = sz.cy;
  // 1, 2 and 4 pixels scaled (rounded half up).
  const struct {
    int dpi, one, two, four;
  } dpis[] = {{96, 1, 2, 4}, {144, 2, 3, 6}, {192, 2, 4, 8}};
  for (const auto& d : dpis) {
    SCOPED_TRACE(d.dpi);
    KTPDpiHelper()->Init(d.dpi, d.dpi, TRUE);
    auto X = [&d](int n) { return n == 1 ? d.one : n == 2 ? d.two : d.four; };
    for (BOOL bRounded : {FALSE, TRUE}) {
      Painter()->m_bRoundedBottomCorners = bRounded;
      CRgn rgn;
      ASSERT_TRUE(rgn.Attach(Painter()->CalcFrameRegion(Hook(), sz)));
      CRect box;
      rgn.GetRgnBox(&box);
      EXPECT_EQ(CRect(0, 0, W, H), box);
      EXPECT_TRUE(rgn.PtInRegion(0, H - X(4) - 1));
      EXPECT_TRUE(rgn.PtInRegion(W / 2, H - 1));
      if (!bRounded) {
        EXPECT_TRUE(rgn.PtInRegion(0, H - 1));
        EXPECT_TRUE(rgn.PtInRegion(W - 1, H - 1));
        continue;
      }
      const struct {
        int dx, y;  // the first pixel in from either side on row y
      } rows[] = {{X(1), H - X(4)}, {X(1), H - X(2) - 1}, {X(2), H - X(2)}, {X(2), H - X(1) - 1}, {X(4), H - 1}};
      for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "row " << r.y);
        EXPECT_FALSE(rgn.PtInRegion(r.dx - 1, r.y));
        EXPECT_TRUE(rgn.PtInRegion(r.dx, r.y));
        EXPECT_TRUE(rgn.PtInRegion(W - 1 - r.dx, r.y));
        EXPECT_FALSE(rgn.PtInRegion(W - r.dx, r.y));
      }
    }
  }
}

// Each caption button picks its glyph by width (below 15 scaled pixels the
// 13s, below 27 the 17s, else the 23s) and its state by the button's and
// the frame's states; a hot or pressed button has a face, its own or the
// shared one.
TEST_F(ResourceFrame, CaptionButtonsPickGlyphAndFace) {
  Open();
  const struct {
    int nId;
    int cx;
    BOOL bSelected, bPressed, bActive;
    const wchar_t* glyph;
    int glyphState;
    const wchar_t* face;  // nullptr: none
    int faceState;
  } cases[] = {
      {SC_CLOSE, 25, FALSE, FALSE, TRUE, L"FRAMECAPTIONCLOSE17", 0, nullptr, 0},
      {SC_CLOSE, 14, FALSE, FALSE, TRUE, L"FRAMECAPTIONCLOSE13", 0, nullptr, 0},
      {SC_CLOSE, 27, FALSE, FALSE, TRUE, L"FRAMECAPTIONCLOSE23", 0, nullptr, 0},
      {SC_CLOSE, 15, TRUE, FALSE, TRUE, L"FRAMECAPTIONCLOSE17", 1, L"FRAMECAPTIONCLOSEBUTTON", 0},
      {SC_CLOSE, 26, FALSE, TRUE, TRUE, L"FRAMECAPTIONCLOSE17", 1, L"FRAMECAPTIONCLOSEBUTTON", 0},
      {SC_CLOSE, 25, TRUE, TRUE, TRUE, L"FRAMECAPTIONCLOSE17", 2, L"FRAMECAPTIONCLOSEBUTTON", 1},
      {SC_MINIMIZE, 25, TRUE, TRUE, TRUE, L"FRAMECAPTIONMINIMIZE17", 2, L"FRAMECAPTIONBUTTON", 1},
      {SC_MAXIMIZE, 30, TRUE, FALSE, TRUE, L"FRAMECAPTIONMAXIMIZE23", 1, L"FRAMECAPTIONBUTTON", 0},
      {SC_RESTORE, 25, FALSE, FALSE, FALSE, L"FRAMECAPTIONRESTORE17", 3, nullptr, 0},
      {SC_RESTORE, 25, TRUE, TRUE, FALSE, L"FRAMECAPTIONRESTORE17", 3, L"FRAMECAPTIONBUTTON", 1},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(testing::Message() << t.glyph << " width " << t.cx << " state " << t.glyphState);
    commandbars_test::Canvas c(t.cx + 8, 40, kResPaper);
    const CRect rc(4, 4, 4 + t.cx, 4 + 32);
    Painter()->DrawFrameCaptionButton(c.DC(), rc, t.nId, t.bSelected, t.bPressed, t.bActive);
    EXPECT_EQ(ResImage(t.glyph, t.glyphState), c.At(rc.CenterPoint().x, rc.CenterPoint().y));
    // The glyph is drawn at its own size: a square of 13, 17 or 23.
    const int size = std::stoi(std::wstring(t.glyph).substr(std::wstring(t.glyph).find_first_of(L"0123456789")));
    const int left = (rc.left + rc.right - size) / 2, top = (rc.top + rc.bottom - size) / 2;
    EXPECT_EQ(ResImage(t.glyph, t.glyphState), c.At(left, top));
    EXPECT_NE(ResImage(t.glyph, t.glyphState), c.At(left, top - 1));
    EXPECT_EQ(t.face ? ResImage(t.face, t.faceState) : kResPaper, c.At(rc.left, rc.top)) << "face";
    EXPECT_EQ(kResPaper, c.At(rc.left - 1, rc.top)) << "drawn outside the button";
  }
  // At 144 DPI the width limits and the glyph grow with the DPI.
  KTPDpiHelper()->Init(144, 144, TRUE);
  EXPECT_EQ(13, CKTPRibbonOffice2007FrameTheme::GetGlyphSize(22));
  EXPECT_EQ(17, CKTPRibbonOffice2007FrameTheme::GetGlyphSize(23));
  EXPECT_EQ(17, CKTPRibbonOffice2007FrameTheme::GetGlyphSize(40));
  EXPECT_EQ(23, CKTPRibbonOffice2007FrameTheme::GetGlyphSize(41));
}

// A dark first and light last pane, and the other way round.
TEST_F(ResourceFrame, StatusBarSidesFollowTheOuterPanesDarkFirst) { CheckStatusBarSides(TRUE); }
TEST_F(ResourceFrame, StatusBarSidesFollowTheOuterPanesLightFirst) { CheckStatusBarSides(FALSE); }

// With a theme INI: the caption text colours by their keys (the inactive
// one spelt "CaptionTextInActive"), the caption at least SM_CYCAPTION and
// 17 scaled pixels tall, a regular-weight caption font of at least 11
// scaled pixels; centred text from the start.
TEST_F(ResourceFrame, MetricsComeFromTheThemeIni) {
  Open();
  CKTPRibbonOffice2007FrameTheme* p = Painter();
  EXPECT_EQ(ResCoded(L"CaptionTextActive"), p->m_clrActiveCaptionText.GetColor());
  EXPECT_EQ(ResCoded(L"CaptionTextInActive"), p->m_clrInactiveCaptionText.GetColor());
  EXPECT_EQ(ResCoded(L"CaptionTextActiveTitle"), p->m_clrApplicationTitleText.GetColor());
  EXPECT_FALSE(p->m_bFlatFrame);
  EXPECT_TRUE(p->m_bCaptionCenterAligned);
  for (int dpi : {96, 192}) {
    SCOPED_TRACE(dpi);
    KTPDpiHelper()->Init(dpi, dpi, TRUE);
    p->RefreshMetrics();
    EXPECT_EQ(std::max(::GetSystemMetrics(SM_CYCAPTION), 17 * dpi / 96), p->GetCaptionHeight());
    LOGFONTW lf{};
    ASSERT_TRUE(p->GetCaptionFont()->GetSafeHandle());
    ASSERT_NE(0, ::GetObjectW(p->GetCaptionFont()->GetSafeHandle(), sizeof(lf), &lf));
    EXPECT_EQ(FW_NORMAL, lf.lfWeight);
    if (lf.lfHeight < 0) {
      EXPECT_LE(lf.lfHeight, -11 * dpi / 96);
    }
  }
}

// Without a theme INI the border colours are "no colour" (-1) and there
// are no images: nothing is painted around the caption (where only the
// window's icon and text may show).
TEST_F(ResourceFrame, WithoutThemeIniTheBordersPaintNothing) {
  Open(FALSE);
  for (int n = 0; n < 4; ++n) {
    EXPECT_EQ(CLR_NONE, Painter()->m_clrBorderActive[n]);
    EXPECT_EQ(CLR_NONE, Painter()->m_clrBorderInactive[n]);
  }
  for (BOOL bMaximized : {FALSE, TRUE})
    for (BOOL bActive : {TRUE, FALSE}) {
      if (bMaximized) m_frame.ShowWindow(SW_MAXIMIZE);
      SetActive(bActive);
      auto c = Draw();
      const int W = c->Width(), H = c->Height(), T = Hook()->GetCaptionHeight();
      const CRect border = Painter()->CalcFrameBorder(Hook());
      CRect rcClient;
      m_frame.GetClientRect(&rcClient);
      const int Bt = H - T - rcClient.Height();
      int painted = 0;
      CPoint first(-1, -1);
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
          const bool inCaption = y >= border.top && y < T && x >= border.left && x < W - border.right;
          const bool inClient = y >= T && y < H - Bt && x >= border.left && x < W - border.right;
          if (!inCaption && !inClient && c->At(x, y) != kResPaper && painted++ == 0) first = CPoint(x, y);
        }
      EXPECT_EQ(0, painted) << "maximised " << bMaximized << ", active " << bActive << "; first at " << first.x
                            << ", " << first.y << " of " << W << " x " << H << ", caption " << T << ", border "
                            << border.left << ", colour " << std::hex
                            << (painted ? c->At(first.x, first.y) : 0);
    }
}

}  // namespace
