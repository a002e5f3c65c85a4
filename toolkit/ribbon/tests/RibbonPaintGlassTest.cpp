// The ribbon painter on glass: which rectangles of a composited ribbon lie
// on its glass caption, the window icon drawn with its alpha tested once
// per icon, and caption text glowing through the window's visual style
// (whose functions stand-ins answer; Wine composes nothing, so the frame
// hook is told composition is on).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/frame/KTPCommandBarsFrameHook.h"
#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"
#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/common/system/KTPWinThemeWrapper.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/paint/markup/KTPRibbonOffice2013Theme.h"
#include "toolkit/ribbon/tests/RibbonPaintTestKit.h"

using ribbon_paint_test::CLoggingRibbonPainter;
using ribbon_paint_test::DefaultPainterScope;
using ribbon_paint_test::Look;
using ribbon_paint_test::Surface;

namespace {

// Composition reported on to the frame hook for the scope.
class GlassCompositionScope {
 public:
  GlassCompositionScope() : m_bSavedAllowed(g_bFrameDwmAllowed) {
    g_bFrameDwmAllowed = TRUE;
    KTPSetPaintManagerCompositionQuery(&Composed);
  }
  ~GlassCompositionScope() {
    KTPSetPaintManagerCompositionQuery(nullptr);
    g_bFrameDwmAllowed = m_bSavedAllowed;
  }
  GlassCompositionScope(const GlassCompositionScope&) = delete;
  GlassCompositionScope& operator=(const GlassCompositionScope&) = delete;

 private:
  static BOOL Composed() { return TRUE; }
  BOOL m_bSavedAllowed;
};

// A ribbon bar (no window of its own) of a frame whose hook reports
// composition; its caption is (0, 0, 400, 30).
class GlassRibbonFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    m_frame.m_bAutoDelete = FALSE;
    ASSERT_TRUE(m_frame.Create(nullptr, L"Ribbon glass test", WS_OVERLAPPEDWINDOW, CRect(100, 100, 500, 400)));
    m_owner = std::make_unique<CKTPCommandBars>();
    m_owner->SetSite(&m_frame);
    m_owner->SetPaintManager(m_look.Get());
    ASSERT_TRUE(m_owner->EnableFrameTheme(TRUE));
    m_pRibbon = new CKTPRibbonBar();
    m_pRibbon->SetCommandBars(m_owner.get());
    m_pRibbon->SetPaintManager(m_look.Get());
    m_pRibbon->m_rcCaption = CRect(0, 0, 400, 30);
    ASSERT_TRUE(m_pRibbon->IsDwmEnabled());
  }
  void TearDown() override {
    if (m_pRibbon) {
      m_pRibbon->SetCommandBars(nullptr);
      m_pRibbon->InternalRelease();
    }
    m_owner.reset();
    if (m_frame.GetSafeHwnd()) m_frame.DestroyWindow();
  }

  CLoggingRibbonPainter* Painter() const { return m_look.Painter(); }

  GlassCompositionScope m_composition;
  DefaultPainterScope m_painters;
  Look m_look;
  CFrameWnd m_frame;
  std::unique_ptr<CKTPCommandBars> m_owner;
  CKTPRibbonBar* m_pRibbon = nullptr;
};

// An 8 x 8 icon without alpha in one colour.
HICON GlassTestIcon(COLORREF clr) {
  HDC hScreen = ::GetDC(nullptr);
  HBITMAP hColor = ::CreateCompatibleBitmap(hScreen, 8, 8);
  HBITMAP hMask = ::CreateBitmap(8, 8, 1, 1, nullptr);
  HDC hDC = ::CreateCompatibleDC(hScreen);
  HGDIOBJ hOld = ::SelectObject(hDC, hColor);
  const RECT rc{0, 0, 8, 8};
  HBRUSH hBrush = ::CreateSolidBrush(clr);
  ::FillRect(hDC, &rc, hBrush);
  ::DeleteObject(hBrush);
  ::SelectObject(hDC, hOld);
  ::DeleteDC(hDC);
  ::ReleaseDC(nullptr, hScreen);
  ICONINFO info{TRUE, 0, 0, hMask, hColor};
  HICON hIcon = ::CreateIconIndirect(&info);
  ::DeleteObject(hColor);
  ::DeleteObject(hMask);
  return hIcon;
}

// What the visual style's stand-ins were asked.
struct CaptionThemeCalls {
  BOOL bThemed = TRUE;
  int nTextCalls = 0;
  int nPart = 0, nState = 0;
  DWORD dwFlags = 0;
  DTTOPTS options{};
  CRect rcText;
  CRect rcBuffer;
  BOOL bUpdated = FALSE;
  HDC hBuffer = nullptr;
};
CaptionThemeCalls g_caption;

BOOL WINAPI CaptionIsAppThemed() { return g_caption.bThemed; }
HTHEME WINAPI CaptionOpenThemeData(HWND, LPCWSTR) { return reinterpret_cast<HTHEME>(0x1234); }
HRESULT WINAPI CaptionCloseThemeData(HTHEME) { return S_OK; }
HPAINTBUFFER WINAPI CaptionBeginBufferedPaint(HDC hTarget, const RECT* prc, BP_BUFFERFORMAT, BP_PAINTPARAMS*,
                                              HDC* phdc) {
  g_caption.rcBuffer = *prc;
  *phdc = g_caption.hBuffer;
  return reinterpret_cast<HPAINTBUFFER>(hTarget);
}
HRESULT WINAPI CaptionDrawThemeTextEx(HTHEME, HDC, int nPart, int nState, LPCWSTR, int, DWORD dwFlags, LPRECT prc,
                                      const DTTOPTS* pOptions) {
  ++g_caption.nTextCalls;
  g_caption.nPart = nPart;
  g_caption.nState = nState;
  g_caption.dwFlags = dwFlags;
  g_caption.rcText = *prc;
  g_caption.options = *pOptions;
  return S_OK;
}
HRESULT WINAPI CaptionEndBufferedPaint(HPAINTBUFFER, BOOL bUpdate) {
  g_caption.bUpdated = bUpdate;
  return S_OK;
}

void RouteCaptionTheme(CKTPWinThemeWrapper* pTheme) {
  pTheme->CreatePrivateTable();
  pTheme->SetTableEntry(CKTPWinThemeWrapper::kIsAppThemed, reinterpret_cast<FARPROC>(&CaptionIsAppThemed));
  pTheme->SetTableEntry(CKTPWinThemeWrapper::kOpenThemeData, reinterpret_cast<FARPROC>(&CaptionOpenThemeData));
  pTheme->SetTableEntry(CKTPWinThemeWrapper::kCloseThemeData, reinterpret_cast<FARPROC>(&CaptionCloseThemeData));
  pTheme->SetTableEntry(CKTPWinThemeWrapper::kBeginBufferedPaint,
                        reinterpret_cast<FARPROC>(&CaptionBeginBufferedPaint));
  pTheme->SetTableEntry(CKTPWinThemeWrapper::kDrawThemeTextEx, reinterpret_cast<FARPROC>(&CaptionDrawThemeTextEx));
  pTheme->SetTableEntry(CKTPWinThemeWrapper::kEndBufferedPaint, reinterpret_cast<FARPROC>(&CaptionEndBufferedPaint));
}

}  // namespace

// The caption is glass; below it only the tab row is, and that only on a
// flat frame. A control on the ribbon answers the same for its rectangle.
TEST_F(GlassRibbonFixture, TheCaptionIsGlassAndTheTabRowOnlyOnAFlatFrame) {
  const int nTabs = m_pRibbon->GetTabsHeight();
  ASSERT_GT(nTabs, 2);
  struct Row {
    const char* name;
    CRect rc;
    BOOL bFlatFrame;
    BOOL bGlass;
  };
  const Row rows[] = {
      {"in the caption", CRect(10, 5, 40, 20), FALSE, TRUE},
      {"across its bottom", CRect(10, 25, 40, 35), FALSE, TRUE},
      {"just below it", CRect(10, 30, 40, 40), FALSE, FALSE},
      {"in the tab row", CRect(10, 31, 40, 30 + nTabs - 1), FALSE, FALSE},
      {"in the tab row, flat frame", CRect(10, 31, 40, 30 + nTabs - 1), TRUE, TRUE},
      {"below the tab row, flat frame", CRect(10, 30 + nTabs, 40, 30 + nTabs + 10), TRUE, FALSE},
      {"right of the caption", CRect(400, 5, 420, 20), FALSE, FALSE},
  };
  auto* pButton = new CKTPControlButton();
  m_pRibbon->GetControls()->Add(pButton, 77, nullptr, -1, FALSE);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Painter()->m_bFlatFrame = row.bFlatFrame;
    EXPECT_EQ(Painter()->IsCompositedRect(m_pRibbon, row.rc), row.bGlass);
    pButton->SetRect(row.rc);
    EXPECT_EQ(pButton->HasDwmCompositedRect(), row.bGlass);
  }
}

// On a composited ribbon an icon's alpha is tested once: the same icon
// again keeps what was found (here planted as "has alpha", so it is drawn
// as it is); another icon is tested anew and, without alpha, drawn opaque
// on the glass. Without composition the cache is left alone.
TEST_F(GlassRibbonFixture, TheFrameIconsAlphaIsTestedOncePerIcon) {
  CLoggingRibbonPainter* pPainter = Painter();
  HICON hRed = GlassTestIcon(RGB(255, 0, 0));
  HICON hBlue = GlassTestIcon(RGB(0, 0, 255));
  Surface surface(20, 20, RGB(1, 2, 3));

  pPainter->DrawFrameIcon(surface.DC(), m_pRibbon, 2, 2, 10, 10, hRed);
  EXPECT_EQ(pPainter->GetCachedFrameIcon(), hRed);
  EXPECT_FALSE(pPainter->IsCachedFrameIconAlpha());
  EXPECT_EQ(surface.At(5, 5), RGB(255, 0, 0));

  pPainter->SetCachedFrameIcon(hRed, TRUE);
  pPainter->DrawFrameIcon(surface.DC(), m_pRibbon, 2, 2, 10, 10, hRed);
  EXPECT_TRUE(pPainter->IsCachedFrameIconAlpha()) << "not tested again";

  pPainter->DrawFrameIcon(surface.DC(), m_pRibbon, 10, 10, 18, 18, hBlue);
  EXPECT_EQ(pPainter->GetCachedFrameIcon(), hBlue);
  EXPECT_FALSE(pPainter->IsCachedFrameIconAlpha());
  EXPECT_EQ(surface.At(14, 14), RGB(0, 0, 255));

  // No composition: DrawIconEx, nothing cached.
  m_pRibbon->SetCommandBars(nullptr);
  pPainter->DrawFrameIcon(surface.DC(), m_pRibbon, 2, 2, 10, 10, hRed);
  EXPECT_EQ(pPainter->GetCachedFrameIcon(), hBlue);
  EXPECT_EQ(surface.At(5, 5), RGB(255, 0, 0));
  ::DestroyIcon(hRed);
  ::DestroyIcon(hBlue);
}

// Themed: the text goes through the buffer widened by 5 on both sides,
// glowing in the caption part (the maximised caption's for a maximised
// site) in the active or inactive state, and the buffer updates its target.
// Unthemed: plain black text, the style not asked to draw.
TEST(RibbonPainterCaptionText, GlowsThroughTheWindowStyleOrFallsBackToBlack) {
  DefaultPainterScope painters;
  Look look;
  CLoggingRibbonPainter* pPainter = look.Painter();
  RouteCaptionTheme(pPainter->GetCaptionTheme());
  Surface surface(200, 40, RGB(200, 200, 200));
  Surface buffer(200, 40, RGB(0, 0, 0));
  g_caption = CaptionThemeCalls();
  g_caption.hBuffer = buffer.DC()->GetSafeHdc();

  CFrameWnd site;
  site.m_bAutoDelete = FALSE;
  ASSERT_TRUE(site.Create(nullptr, L"Caption text test", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
  struct Row {
    BOOL bMaximized, bActive;
    int nPart, nState;
  };
  const Row rows[] = {{FALSE, TRUE, 1, 1}, {FALSE, FALSE, 1, 2}, {TRUE, TRUE, 5, 1}, {TRUE, FALSE, 5, 2}};
  const CRect rc(20, 5, 120, 25);
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "maximised " << row.bMaximized << ", active " << row.bActive);
    const DWORD dwStyle = site.GetStyle();
    ::SetWindowLongW(site.GetSafeHwnd(), GWL_STYLE, row.bMaximized ? (dwStyle | WS_MAXIMIZE) : (dwStyle & ~WS_MAXIMIZE));
    const int nCalls = g_caption.nTextCalls;
    pPainter->DrawDwmCaptionText(surface.DC(), rc, L"Document - Varlo", &site, row.bActive);
    ASSERT_EQ(g_caption.nTextCalls, nCalls + 1);
    EXPECT_EQ(g_caption.nPart, row.nPart);
    EXPECT_EQ(g_caption.nState, row.nState);
    EXPECT_EQ(g_caption.dwFlags, static_cast<DWORD>(DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS));
    EXPECT_EQ(g_caption.options.dwFlags, static_cast<DWORD>(DTT_COMPOSITED | DTT_GLOWSIZE));
    EXPECT_EQ(g_caption.options.iGlowSize, KTPDpiHelper()->ScaleX(8));
    EXPECT_EQ(g_caption.rcBuffer, CRect(15, 5, 125, 25));
    EXPECT_EQ(g_caption.rcText, CRect(15, 5, 125, 25));
    EXPECT_TRUE(g_caption.bUpdated);
    EXPECT_EQ(::GetTextColor(g_caption.hBuffer), RGB(0, 0, 0));
  }

  g_caption.bThemed = FALSE;
  const int nCalls = g_caption.nTextCalls;
  surface.DC()->SetTextColor(RGB(255, 0, 0));
  pPainter->DrawDwmCaptionText(surface.DC(), rc, L"Document - Varlo", &site, TRUE);
  EXPECT_EQ(g_caption.nTextCalls, nCalls);
  EXPECT_EQ(surface.DC()->GetTextColor(), RGB(0, 0, 0));
  EXPECT_GT(surface.Count(rc, RGB(0, 0, 0)), 0) << "black text drawn plainly";
  site.DestroyWindow();
}

// After the toolkit has shut down there is no snapshot of the system's
// metrics: a composited ribbon's caption in the flat look then takes the
// look's own height (run in a process of its own, since the toolkit cannot
// start again).
TEST(RibbonFlatCaptionDeathTest, AComposedCaptionAfterShutdownTakesTheLooksHeight) {
  EXPECT_EXIT(
      {
        GlassCompositionScope composition;
        Look look;
        CFrameWnd frame;
        frame.m_bAutoDelete = FALSE;
        if (!frame.Create(nullptr, L"Ribbon caption", WS_OVERLAPPEDWINDOW, CRect(100, 100, 500, 400)))
          ::ExitProcess(2);
        auto* pOwner = new CKTPCommandBars();
        pOwner->SetSite(&frame);
        pOwner->SetPaintManager(look.Get());
        pOwner->EnableFrameTheme(TRUE);
        auto* pRibbon = new CKTPRibbonBar();
        pRibbon->SetCommandBars(pOwner);
        if (!pRibbon->IsDwmEnabled()) ::ExitProcess(4);
        auto* pPainter = new CKTPRibbonOffice2013Theme(look.Get());
        pPainter->RefreshMetrics();
        const int nLooks = pPainter->GetThemeCaptionHeight();
        // While the toolkit runs: the system's caption (the snapshot made).
        if (pPainter->GetCaptionHeight(pRibbon) != ::GetSystemMetrics(SM_CYCAPTION)) ::ExitProcess(5);
        KTPApplication().Shutdown();
        ::ExitProcess(pPainter->GetCaptionHeight(pRibbon) == nLooks ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}
