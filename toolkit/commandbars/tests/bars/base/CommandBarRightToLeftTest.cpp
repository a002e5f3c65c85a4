// Right-to-left bars: a mirrored bar window shows the same text as the bar
// left to right, only placed from the other side, on every painting path;
// a menu aligned to the right at a point ends at that point.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "CommandBarAnimationTestKit.h"
#include "toolkit/commandbars/tests/testkit/CommandBarTestBar.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsTestTheme.h"

using animation_test::CRecordingClock;
using commandbar_test::CRecordingSite;
using commandbar_test::CTestBar;
using commandbar_test::Held;

namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 30;
constexpr COLORREF kBack = RGB(255, 255, 255);

// Paints a white bar with a caption whose glyphs look different mirrored,
// at a fixed logical place near the bar's leading edge.
class CCaptionBar : public CTestBar {
 public:
  COLORREF m_clrText = RGB(0, 0, 128);
  CFont m_font;
  CCaptionBar() {
    m_font.CreateFontW(-18, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0, L"Tahoma");
  }
  void DrawCommandBar(CDC* pDC, CRect) override {
    pDC->FillSolidRect(CRect(0, 0, kWidth, kHeight), kBack);
    CFont* pOld = pDC->SelectObject(&m_font);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(m_clrText);
    pDC->TextOutW(8, 4, L"File", 4);
    pDC->SelectObject(pOld);
  }
  CKTPCommandBarAnimation* Animation() { return m_pAnimation; }
};

// The window's own pixels in device order, left to right as on the screen.
struct Capture {
  std::vector<COLORREF> pixels;
  CRect rcInk;  // the box of every pixel that is not the background
  COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y) * kWidth + x]; }
};

// Reads the DC's device pixels (its layout set plain for the copy).
Capture CaptureDC(HDC hSourceDC) {
  Capture cap;
  cap.pixels.resize(static_cast<size_t>(kWidth) * kHeight);
  const DWORD dwLayout = ::GetLayout(hSourceDC);
  ::SetLayout(hSourceDC, 0);
  HDC hMem = ::CreateCompatibleDC(hSourceDC);
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
  bmi.bmiHeader.biWidth = kWidth;
  bmi.bmiHeader.biHeight = -kHeight;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  void* pBits = nullptr;
  HBITMAP hDib = ::CreateDIBSection(hMem, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
  HGDIOBJ hOld = ::SelectObject(hMem, hDib);
  ::BitBlt(hMem, 0, 0, kWidth, kHeight, hSourceDC, 0, 0, SRCCOPY);
  ::GdiFlush();
  const auto* pPixel = static_cast<const DWORD*>(pBits);
  cap.rcInk.SetRect(kWidth, kHeight, 0, 0);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const DWORD v = pPixel[y * kWidth + x];
      const COLORREF clr = RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
      cap.pixels[static_cast<size_t>(y) * kWidth + x] = clr;
      if (clr != kBack) {
        cap.rcInk.left = std::min<int>(cap.rcInk.left, x);
        cap.rcInk.top = std::min<int>(cap.rcInk.top, y);
        cap.rcInk.right = std::max<int>(cap.rcInk.right, x + 1);
        cap.rcInk.bottom = std::max<int>(cap.rcInk.bottom, y + 1);
      }
    }
  }
  ::SelectObject(hMem, hOld);
  ::DeleteObject(hDib);
  ::DeleteDC(hMem);
  ::SetLayout(hSourceDC, dwLayout);
  return cap;
}

Capture CaptureWindow(HWND hWnd) {
  HDC hWindowDC = ::GetDC(hWnd);
  Capture cap = CaptureDC(hWindowDC);
  ::ReleaseDC(hWnd, hWindowDC);
  return cap;
}

// The bar drawn straight into a mirrored memory DC: no buffer, no copy.
Capture DrawnMirrored(CCaptionBar& bar) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  HDC hScreen = ::GetDC(nullptr);
  HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, kWidth, kHeight);
  ::ReleaseDC(nullptr, hScreen);
  HGDIOBJ hOld = ::SelectObject(dc.m_hDC, hBitmap);
  ::SetLayout(dc.m_hDC, LAYOUT_RTL);
  bar.DrawCommandBar(&dc, CRect(0, 0, kWidth, kHeight));
  Capture cap = CaptureDC(dc.m_hDC);
  ::SelectObject(dc.m_hDC, hOld);
  ::DeleteObject(hBitmap);
  return cap;
}

// How the bar's picture reaches its window.
enum class Path { Buffered, BufferedPart, Cached, CachedPart, Faded };

class RightToLeftBar : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_site.CreateSite(WS_POPUP | WS_VISIBLE)); }
  void TearDown() override {
    m_site.DestroyWindow();
    KTPPaintManager()->m_bEnableAnimation = FALSE;
  }

  // A bar in a window of the chosen layout, painted along the path: the
  // caption turns from black to its colour in the last step, so every path
  // has to bring the final picture to the window.
  Capture Paint(DWORD dwExStyle, Path path) {
    Held<CCaptionBar> pBar(new CCaptionBar());
    pBar->m_clrText = RGB(0, 0, 0);
    EXPECT_TRUE(pBar->CreateEx(dwExStyle, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE,
                               CRect(10, 10, 10 + kWidth, 10 + kHeight), &m_site, 0));
    const BOOL bCached = path == Path::Cached || path == Path::CachedPart || path == Path::Faded;
    pBar->Animation()->SetAnimationEnabled(bCached);
    pBar->Redraw(nullptr, FALSE);
    pBar->UpdateWindow();
    pBar->m_clrText = RGB(0, 0, 128);
    const CRect rcPart(0, 0, 60, kHeight);  // the caption's side, in the bar's own units
    switch (path) {
      case Path::Buffered:
      case Path::Cached:
        pBar->Redraw(nullptr, FALSE);
        break;
      case Path::BufferedPart:
        pBar->InvalidateRect(&rcPart, FALSE);
        break;
      case Path::CachedPart:
        pBar->Redraw(&rcPart, FALSE);
        break;
      case Path::Faded:
        pBar->Redraw(&rcPart, TRUE);
        for (int i = 0; i < 8; ++i) pBar->SendMessage(WM_TIMER, CKTPCommandBarAnimation::kTimerId, 0);
        break;
    }
    pBar->UpdateWindow();
    Capture cap = CaptureWindow(pBar->GetSafeHwnd());
    if (dwExStyle & WS_EX_LAYOUTRTL) m_drawn = DrawnMirrored(*pBar);
    pBar->DestroyWindow();
    return cap;
  }

  CRecordingClock m_clock;
  CKTPAnimationClockScope m_scope{&m_clock};
  CRecordingSite m_site;
  Capture m_drawn;
};

TEST_F(RightToLeftBar, AMirroredBarShowsTheSameTextFromTheOtherSide) {
  struct Case {
    const char* name;
    Path path;
  };
  const Case cases[] = {
      {"buffered, all of it", Path::Buffered},      {"buffered, the caption's half", Path::BufferedPart},
      {"cached, all of it", Path::Cached},          {"cached, the caption's half", Path::CachedPart},
      {"cross-faded to the end", Path::Faded},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Capture ltr = Paint(0, c.path);
    const Capture rtl = Paint(WS_EX_LAYOUTRTL, c.path);
    ASSERT_FALSE(ltr.rcInk.IsRectEmpty());
    ASSERT_EQ(ltr.rcInk.Size(), rtl.rcInk.Size());
    // Every pixel where drawing straight into a mirrored DC puts it: the
    // bar's window is not left partly unpainted or black anywhere.
    EXPECT_TRUE(rtl.pixels == m_drawn.pixels);
    // Placed from the right edge as far as left to right from the left (text
    // in a mirrored DC may stand a pixel off that on some platforms).
    EXPECT_NEAR(rtl.rcInk.right, kWidth - ltr.rcInk.left, 1);
    EXPECT_EQ(rtl.rcInk.top, ltr.rcInk.top);
    // Glyph for glyph the same pixels, in the final colour: not read
    // backwards.
    int nDiffer = 0;
    int nStale = 0;
    for (int y = 0; y < ltr.rcInk.Height(); ++y) {
      for (int x = 0; x < ltr.rcInk.Width(); ++x) {
        const COLORREF clr = rtl.At(rtl.rcInk.left + x, rtl.rcInk.top + y);
        if (ltr.At(ltr.rcInk.left + x, ltr.rcInk.top + y) != clr) ++nDiffer;
        if (clr != kBack && clr != RGB(0, 0, 128)) ++nStale;
      }
    }
    EXPECT_EQ(nDiffer, 0);
    EXPECT_EQ(nStale, 0);
  }
}

// A context menu aligned to the right (as an owner laid out right to left
// asks) ends at its point, opened at a point alone, again after an opening
// that kept a rectangle clear, or placed without having been opened.
TEST(RightToLeftMenu, ARightAlignedMenuAtAPointEndsThere) {
  CCommandBarsTestTheme::Install();
  struct Case {
    const char* name;
    DWORD dwOwnerExStyle;
    BOOL bEarlierExclusion;
  };
  const Case cases[] = {
      {"owner left to right", 0, FALSE},
      {"owner right to left", WS_EX_LAYOUTRTL, FALSE},
      {"right to left, after an opening beside a rectangle", WS_EX_LAYOUTRTL, TRUE},
  };
  const CPoint pt(420, 150);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CWnd site;
    ASSERT_TRUE(site.CreateEx(c.dwOwnerExStyle, AfxRegisterWndClass(0), L"site", WS_OVERLAPPED, 0, 0, 400, 200,
                              nullptr, nullptr));
    {
      Held<CKTPCommandBars> owner(new CKTPCommandBars);
      owner->SetSite(&site);
      Held<CKTPPopupBar> menu(CKTPPopupBar::CreatePopupBar(owner.get()));
      for (int i = 0; i < 3; ++i) menu->GetControls()->Add(ktpControlButton, 101 + i)->SetCaption(L"Item");
      menu->SetPlacementFlags(ktpPopupDropDown | ktpPopupLeft);
      if (c.bEarlierExclusion) {
        const CRect rcEarlier(600, 300, 700, 320);
        ASSERT_TRUE(menu->PopupAt(650, 320, &rcEarlier));
        KTPMouseManager()->SendTrackLost();
        menu->SetPlacementFlags(ktpPopupDropDown | ktpPopupLeft);
      }
      ASSERT_TRUE(menu->PopupAt(pt.x, pt.y));
      CRect rcMenu;
      ::GetWindowRect(menu->GetSafeHwnd(), &rcMenu);
      EXPECT_EQ(rcMenu.right, pt.x);
      EXPECT_EQ(rcMenu.top, pt.y);
      KTPMouseManager()->SendTrackLost();
    }
    site.DestroyWindow();
  }
  // Placed straight from the point, before any opening gave it a rectangle.
  Held<CKTPCommandBars> owner(new CKTPCommandBars);
  Held<CKTPPopupBar> menu(CKTPPopupBar::CreatePopupBar(owner.get()));
  menu->SetPlacementFlags(ktpPopupDropDown | ktpPopupLeft);
  EXPECT_EQ(menu->CalcPopupPosition(pt.x, pt.y, 150, 100), CRect(pt.x - 150, pt.y, pt.x, pt.y + 100));
}

}  // namespace
