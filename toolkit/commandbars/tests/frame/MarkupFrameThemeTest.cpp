// The default looks' markup frame on a hooked frame window, with the
// program's own archive of parts: which part each border asks for, the
// glyph a button's width picks, the region and borders (maximised too), the
// parts read once for the process and again after a change of the system
// colours, and the compatibility gate.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/frame/FrameWnd.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/frame/KTPCommandBarsFrameHook.h"
#include "toolkit/commandbars/frame/markup/KTPFrameThemeOffice2007System.h"
#include "toolkit/commandbars/frame/markup/KTPMarkupThemePart.h"
#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsCanvas.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsTestTheme.h"
#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/markup/elements/KTPMarkupUIElement.h"

namespace {

using Theme = CKTPFrameThemeOffice2007System;

class MarkupFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    KTPMarkupRegisterClasses();
    KTPSetPaintManagerCompositionQuery([]() -> BOOL { return FALSE; });
  }
  void TearDown() override {
    m_bars.reset();
    if (m_frame.GetSafeHwnd()) m_frame.DestroyWindow();
    if (m_pLook) m_pLook->InternalRelease();
    KTPSetPaintManagerCompositionQuery(nullptr);
  }
  void Open(DWORD dwStyle = WS_OVERLAPPEDWINDOW) {
    m_pLook = new CCommandBarsTestTheme;
    m_frame.m_bAutoDelete = FALSE;
    ASSERT_TRUE(m_frame.Create(nullptr, L"Frame", dwStyle, CRect(0, 0, 320, 240)));
    m_bars.reset(new CKTPCommandBars);
    m_bars->SetSite(&m_frame);
    m_bars->SetPaintManager(m_pLook);
    ASSERT_TRUE(m_bars->EnableFrameTheme(TRUE));
    ASSERT_NE(Painter(), nullptr);
    m_frame.SetWindowPos(nullptr, 0, 0, 0, 0,
                         SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  CKTPCommandBarsFrameHook* Hook() const { return m_bars->GetFrameHook(); }
  Theme* Painter() { return dynamic_cast<Theme*>(Hook()->GetFramePaintManager()); }

  CCommandBarsTestTheme* m_pLook = nullptr;
  CFrameWnd m_frame;
  std::unique_ptr<CKTPCommandBars> m_bars;
};

}  // namespace

// The base look makes the markup frame, which read its parts from the
// program's archive at once.
TEST_F(MarkupFrame, BaseLookMakesItWithItsPartsLoaded) {
  Open();
  Theme* pTheme = Painter();
  ASSERT_NE(pTheme, nullptr);
  EXPECT_TRUE(pTheme->ArePartsLoaded());
  for (int i = 0; i < Theme::PartCount; ++i) EXPECT_TRUE(pTheme->GetPart(i)->IsLoaded()) << i;
  EXPECT_FALSE(pTheme->m_bFlatFrame);
  EXPECT_EQ(pTheme->GetCaptionHeight(), ::GetSystemMetrics(SM_CYCAPTION) - ::GetSystemMetrics(SM_CYBORDER));
}

TEST_F(MarkupFrame, GetFramePartMapsEachBorderAndState) {
  Open();
  Theme* p = Painter();
  const struct {
    int nPart;
    int nActive, nInactive;  // -1: none
  } rows[] = {
      {0, Theme::PartBorderTopActive, Theme::PartBorderTopInactive},
      {1, Theme::PartBorderLeftActive, Theme::PartBorderLeftInactive},
      {2, Theme::PartBorderLeftCaptionActive, Theme::PartBorderLeftCaptionInactive},
      {3, Theme::PartBorderRightActive, Theme::PartBorderRightInactive},
      {4, Theme::PartBorderRightCaptionActive, Theme::PartBorderRightCaptionInactive},
      {5, Theme::PartBorderBottomActive, Theme::PartBorderBottomInactive},
      {6, -1, -1},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(p->GetFramePart(r.nPart, TRUE), r.nActive < 0 ? nullptr : p->GetPart(r.nActive)) << r.nPart;
    EXPECT_EQ(p->GetFramePart(r.nPart, FALSE), r.nInactive < 0 ? nullptr : p->GetPart(r.nInactive)) << r.nPart;
  }
  EXPECT_EQ(p->GetFramePart(-1, TRUE), nullptr);
}

// Below 21 pixels the 9-pixel glyphs, from 21 the 11-pixel ones: the glyph
// drawn is that wide, centred in the button.
TEST_F(MarkupFrame, GlyphSizeFollowsTheButtonWidth) {
  Open();
  Theme* p = Painter();
  const struct {
    int nId;
    int nSmall, nLarge;
  } ids[] = {{SC_MINIMIZE, Theme::PartGlyphMinimize9, Theme::PartGlyphMinimize11},
             {SC_MAXIMIZE, Theme::PartGlyphMaximize9, Theme::PartGlyphMaximize11},
             {SC_RESTORE, Theme::PartGlyphRestore9, Theme::PartGlyphRestore11},
             {SC_CLOSE, Theme::PartGlyphClose9, Theme::PartGlyphClose11}};
  for (const auto& g : ids) {
    EXPECT_EQ(p->GetGlyphPart(g.nId, 20), p->GetPart(g.nSmall));
    EXPECT_EQ(p->GetGlyphPart(g.nId, 21), p->GetPart(g.nLarge));
    for (int nWidth : {20, 21}) {
      commandbars_test::Canvas canvas(nWidth, 21, RGB(0, 128, 0));
      p->DrawFrameCaptionButton(canvas.DC(), CRect(0, 0, nWidth, 21), g.nId, FALSE, FALSE, TRUE);
      const CRect box = canvas.InkBox();
      SCOPED_TRACE(testing::Message() << "id " << g.nId << " width " << nWidth);
      EXPECT_EQ(box.Width(), nWidth < 21 ? 9 : 11);
      // The minimise bar is two rows at the glyph's foot.
      const int nSize = nWidth < 21 ? 9 : 11;
      EXPECT_EQ(box.Height(), g.nId == SC_MINIMIZE ? 2 : nSize);
      EXPECT_EQ(box.bottom, (21 - nSize) / 2 + nSize);
      EXPECT_EQ(box.left, (nWidth - box.Width()) / 2);
    }
  }
  EXPECT_EQ(p->GetGlyphPart(SC_CONTEXTHELP, 21), nullptr);
  // A hot face fills more of the button than the glyph alone.
  commandbars_test::Canvas hot(21, 21, RGB(0, 128, 0));
  p->DrawFrameCaptionButton(hot.DC(), CRect(0, 0, 21, 21), SC_CLOSE, TRUE, FALSE, TRUE);
  EXPECT_GT(hot.InkBox().Width(), 11);
}

TEST_F(MarkupFrame, RegionAndBordersAndMaximisedFrame) {
  // A fixed frame, whose system borders are not 4 pixels.
  Open(WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
  Theme* p = Painter();
  EXPECT_EQ(p->CalcFrameBorder(Hook()), CRect(4, 4, 4, 4));
  HRGN hRgn = p->CalcFrameRegion(Hook(), CSize(100, 80));
  ASSERT_NE(hRgn, nullptr);
  EXPECT_TRUE(::PtInRegion(hRgn, 0, 79));
  ::DeleteObject(hRgn);
  p->m_bRoundedBottomCorners = TRUE;
  hRgn = p->CalcFrameRegion(Hook(), CSize(100, 80));
  ASSERT_NE(hRgn, nullptr);
  EXPECT_FALSE(::PtInRegion(hRgn, 0, 79));
  EXPECT_FALSE(::PtInRegion(hRgn, 3, 79));
  EXPECT_TRUE(::PtInRegion(hRgn, 4, 79));
  EXPECT_FALSE(::PtInRegion(hRgn, 1, 78));
  EXPECT_TRUE(::PtInRegion(hRgn, 2, 78));
  EXPECT_TRUE(::PtInRegion(hRgn, 1, 76));
  EXPECT_FALSE(::PtInRegion(hRgn, 0, 76));
  EXPECT_TRUE(::PtInRegion(hRgn, 0, 75));
  ::DeleteObject(hRgn);

  m_frame.ShowWindow(SW_MAXIMIZE);
  ASSERT_TRUE(Hook()->GetSiteStyle() & WS_MAXIMIZE);
  EXPECT_EQ(p->CalcFrameRegion(Hook(), CSize(100, 80)), nullptr);
  CRect rcSystem(0, 0, 0, 0);
  ::AdjustWindowRectEx(&rcSystem, Hook()->GetSiteStyle(), FALSE, Hook()->GetSiteExStyle());
  ASSERT_NE(-rcSystem.left, 4);
  EXPECT_EQ(p->CalcFrameBorder(Hook()), CRect(-rcSystem.left, -rcSystem.left, -rcSystem.left, -rcSystem.left));
}

// The parts are the process's: a second theme object draws with the parts
// the first read (no parsing again), and so does one made after every
// theme object is gone; a forced reload reads the archive again for every
// theme object. The elements read first are held, so that a part parsed
// anew can never come back at the same address.
TEST_F(MarkupFrame, ThePartsAreReadOncePerProcessAndShared) {
  std::vector<CKTPMarkupUIElement*> first;
  {
    Theme one(nullptr);
    ASSERT_TRUE(one.ArePartsLoaded());
    for (int i = 0; i < Theme::PartCount; ++i) {
      ASSERT_TRUE(one.GetPart(i)->IsLoaded()) << i;
      first.push_back(one.GetPart(i)->GetElement());
      first.back()->AddRef();
    }
    Theme two(nullptr);
    EXPECT_TRUE(two.ArePartsLoaded());
    EXPECT_EQ(two.GetMarkupContext(), one.GetMarkupContext());
    for (int i = 0; i < Theme::PartCount; ++i) EXPECT_EQ(two.GetPart(i)->GetElement(), first[i]) << i;
  }
  Theme three(nullptr);
  for (int i = 0; i < Theme::PartCount; ++i) EXPECT_EQ(three.GetPart(i)->GetElement(), first[i]) << "after all went, " << i;
  three.ReloadParts(FALSE);
  EXPECT_EQ(three.GetPart(0)->GetElement(), first[0]) << "loaded: not read again";

  Theme four(nullptr);
  three.ReloadParts(TRUE);
  for (int i = 0; i < Theme::PartCount; ++i) {
    ASSERT_TRUE(four.GetPart(i)->IsLoaded()) << i;
    EXPECT_NE(four.GetPart(i)->GetElement(), first[i]) << "read again, " << i;
    EXPECT_EQ(four.GetPart(i)->GetElement(), three.GetPart(i)->GetElement()) << i;
  }
  for (CKTPMarkupUIElement*& pElement : first) KTPMarkupReleaseElement(pElement);
}

// The system's colours as the parts compare them: the active caption's
// replaced while a test says so.
COLORREF g_clrFakeActiveCaption = CLR_INVALID;
COLORREF FakeSystemColor(int nIndex) {
  return nIndex == COLOR_ACTIVECAPTION && g_clrFakeActiveCaption != CLR_INVALID ? g_clrFakeActiveCaption
                                                                                : ::GetSysColor(nIndex);
}

// The parts name system colours, which a parse fixes: after a change of the
// system's colours (high contrast switched on, say) the next paint or
// metrics refresh reads them again, once, into a markup context made anew,
// for every theme object; paints in unchanged colours read nothing. (The
// colours are changed through the parts' seam: Wine keeps SetSysColors for
// every process of the prefix.)
TEST_F(MarkupFrame, ThePartsFollowAChangeOfTheSystemColours) {
  KTPSetFrameSystemColorSource(&FakeSystemColor);
  Open();
  Theme other(nullptr);
  m_frame.SendMessage(WM_NCACTIVATE, TRUE, 0);
  CRect rc;
  m_frame.GetWindowRect(&rc);
  commandbars_test::Canvas canvas(rc.Width(), rc.Height(), RGB(0, 128, 0));
  Painter()->DrawFrame(canvas.DC(), Hook());
  const int nParses = Painter()->GetParseCount();
  const CKTPMarkupContext* pFirstContext = Painter()->GetMarkupContext();
  CKTPMarkupUIElement* pFirst = Painter()->GetPart(Theme::PartBorderLeftActive)->GetElement();
  ASSERT_NE(pFirst, nullptr);
  pFirst->AddRef();
  Painter()->DrawFrame(canvas.DC(), Hook());
  Painter()->RefreshMetrics();
  EXPECT_EQ(Painter()->GetParseCount(), nParses) << "unchanged colours: nothing read";

  g_clrFakeActiveCaption = RGB(1, 2, 3);
  Painter()->DrawFrame(canvas.DC(), Hook());
  EXPECT_EQ(Painter()->GetParseCount(), nParses + 1) << "a paint after the change read the parts again";
  EXPECT_NE(Painter()->GetPart(Theme::PartBorderLeftActive)->GetElement(), pFirst);
  // A markup context keeps the system colours it first resolved: the parts
  // are read into a new one, which takes the colours of now.
  EXPECT_NE(Painter()->GetMarkupContext(), pFirstContext);
  EXPECT_EQ(other.GetMarkupContext(), Painter()->GetMarkupContext());
  EXPECT_EQ(other.GetPart(Theme::PartBorderLeftActive)->GetElement(),
            Painter()->GetPart(Theme::PartBorderLeftActive)->GetElement())
      << "for every theme object";
  Painter()->DrawFrame(canvas.DC(), Hook());
  EXPECT_EQ(Painter()->GetParseCount(), nParses + 1) << "once";

  g_clrFakeActiveCaption = RGB(4, 5, 6);
  other.RefreshMetrics();
  EXPECT_EQ(Painter()->GetParseCount(), nParses + 2) << "a metrics refresh follows the colours too";

  g_clrFakeActiveCaption = CLR_INVALID;
  KTPSetFrameSystemColorSource(nullptr);
  Painter()->RefreshMetrics();
  KTPMarkupReleaseElement(pFirst);
}

// The system colours the parts compare, counted.
int g_nColourReads = 0;
COLORREF CountingSystemColor(int nIndex) {
  ++g_nColourReads;
  return ::GetSysColor(nIndex);
}

// A theme object made while the parts are loaded reads nothing, not even the
// system colours: every paint manager and look makes one, and its maker
// refreshes it at once, which compares the colours (each once).
TEST_F(MarkupFrame, AThemeObjectMadeWhileThePartsAreLoadedReadsNoSystemColour) {
  Open();
  const int nParses = Painter()->GetParseCount();
  KTPSetFrameSystemColorSource(&CountingSystemColor);
  g_nColourReads = 0;
  for (int i = 0; i < 10; ++i) Theme made(nullptr);
  EXPECT_EQ(g_nColourReads, 0) << "colours read by ten makings";
  {
    Theme refreshed(nullptr);
    refreshed.RefreshMetrics();
  }
  EXPECT_EQ(g_nColourReads, CKTPFrameSystemColors::kCount) << "colours read by one making and its refresh";
  EXPECT_EQ(Painter()->GetParseCount(), nParses);
  KTPSetFrameSystemColorSource(nullptr);
}

// A border drawn on the window: the part's outline in the outer column, the
// caption's colour inside, nothing over the caption area.
TEST_F(MarkupFrame, DrawFramePaintsBordersAroundTheCaption) {
  Open();
  m_frame.SendMessage(WM_NCACTIVATE, TRUE, 0);
  CRect rc;
  m_frame.GetWindowRect(&rc);
  commandbars_test::Canvas canvas(rc.Width(), rc.Height(), RGB(0, 128, 0));
  Painter()->DrawFrame(canvas.DC(), Hook());
  const int H = rc.Height();
  EXPECT_EQ(canvas.At(0, H / 2), ::GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(canvas.At(2, H / 2), ::GetSysColor(COLOR_ACTIVECAPTION));
  EXPECT_EQ(canvas.At(rc.Width() - 1, H / 2), ::GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(canvas.At(rc.Width() - 3, H / 2), ::GetSysColor(COLOR_ACTIVECAPTION));
  EXPECT_EQ(canvas.At(rc.Width() / 2, H - 1), ::GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(canvas.At(rc.Width() / 2, H - 3), ::GetSysColor(COLOR_ACTIVECAPTION));
  EXPECT_EQ(canvas.At(rc.Width() / 2, 0), ::GetSysColor(COLOR_WINDOWFRAME));
  // The caption's background part in the middle of the caption.
  const CRect rcCaption = Painter()->GetCaptionRect(Hook());
  EXPECT_EQ(canvas.At(rcCaption.CenterPoint().x - 30, rcCaption.top + 2), ::GetSysColor(COLOR_ACTIVECAPTION));
}

// Theme resources that do not suit the look (none, or another look's): the
// frame is drawn as the system would, so that nothing of an earlier picture
// stays: no paper left outside the client area, the borders in the system's
// caption colour, the system's close button; the client area untouched.
TEST_F(MarkupFrame, WithoutASuitableStyleTheFrameIsTheSystems) {
  Open();
  m_frame.SendMessage(WM_NCACTIVATE, TRUE, 0);
  const COLORREF clrPaper = RGB(0, 128, 0);
  for (int nTheme : {12, 13, 17, 21}) {
    m_pLook->SetThemeId(nTheme);
    ASSERT_FALSE(CKTPRibbonMarkupFrameTheme::IsCompatible(nTheme, KTPIniString(L"Theme", L"Compatibility", L"")));
    CRect rcWindow, rcClient;
    m_frame.GetWindowRect(&rcWindow);
    m_frame.GetClientRect(&rcClient);
    m_frame.ClientToScreen(&rcClient);
    rcClient.OffsetRect(-rcWindow.TopLeft());
    commandbars_test::Canvas canvas(rcWindow.Width(), rcWindow.Height(), clrPaper);
    Painter()->DrawFrame(canvas.DC(), Hook());
    int nPaper = 0;
    for (int y = 0; y < canvas.Height(); ++y)
      for (int x = 0; x < canvas.Width(); ++x)
        if (!rcClient.PtInRect(CPoint(x, y)) && canvas.At(x, y) == clrPaper) ++nPaper;
    EXPECT_EQ(nPaper, 0) << nTheme;
    EXPECT_EQ(canvas.At(0, rcWindow.Height() / 2), ::GetSysColor(COLOR_ACTIVECAPTION)) << nTheme;
    EXPECT_EQ(canvas.At(rcClient.CenterPoint().x, rcClient.CenterPoint().y), clrPaper) << nTheme;
    CKTPControl* pClose = Hook()->GetCaptionButtons()->FindControl(SC_CLOSE);
    ASSERT_NE(pClose, nullptr);
    const CRect rcClose = pClose->GetRect();
    const int nFace = canvas.Count(rcClose, ::GetSysColor(COLOR_BTNFACE));
    EXPECT_GT(nFace, rcClose.Width() * rcClose.Height() / 4) << nTheme;
  }
  m_pLook->SetThemeId(CCommandBarsTestTheme::kThemeId);
}

// Drawn into the shown window's own DC, read back from it: the right and
// bottom borders too, which lie outside the client area's extent.
TEST_F(MarkupFrame, DrawFrameOnTheWindowDCReachesEveryBorder) {
  Open();
  m_frame.ShowWindow(SW_SHOWNOACTIVATE);
  m_frame.SendMessage(WM_NCACTIVATE, TRUE, 0);
  CRect rc;
  m_frame.GetWindowRect(&rc);
  const HDC hdc = ::GetWindowDC(m_frame.m_hWnd);
  ASSERT_NE(hdc, nullptr);
  Painter()->DrawFrame(CDC::FromHandle(hdc), Hook());
  ::GdiFlush();
  const COLORREF clrFill = ::GetSysColor(COLOR_ACTIVECAPTION);
  EXPECT_EQ(::GetPixel(hdc, 2, rc.Height() / 2), clrFill);
  EXPECT_EQ(::GetPixel(hdc, rc.Width() - 3, rc.Height() / 2), clrFill);
  EXPECT_EQ(::GetPixel(hdc, rc.Width() / 2, rc.Height() - 3), clrFill);
  // The clip the DC had is back: nothing is left selected.
  HRGN hClip = ::CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(::GetClipRgn(hdc, hClip), 0);
  ::DeleteObject(hClip);
  ::ReleaseDC(m_frame.m_hWnd, hdc);
}

// Theme id x "Compatibility": whether the frame is painted.
TEST(MarkupFrameGate, CompatibilityTable) {
  const struct {
    int nTheme;
    LPCWSTR compatibility;
    BOOL bPaints;
  } rows[] = {
      {0, L"", TRUE},   {4, L"Office2013", TRUE}, {5, L"", FALSE}, {5, L"Office2013", FALSE},
      {6, L"", FALSE},  {11, L"", TRUE},          {12, L"Office2013", TRUE}, {12, L"office2013", FALSE},
      {12, L"VisualStudio2012", FALSE}, {13, L"VisualStudio2012", TRUE}, {15, L"VisualStudio2012", TRUE},
      {16, L"VisualStudio2015", TRUE},  {17, L"NativeWindows10", TRUE},  {17, L"NativeWindows11", FALSE},
      {18, L"VisualStudio2017", TRUE},  {19, L"VisualStudio2019", TRUE}, {20, L"VisualStudio2022", TRUE},
      {21, L"NativeWindows11", TRUE},   {21, L"", FALSE},                {22, L"", TRUE},
  };
  for (const auto& r : rows)
    EXPECT_EQ(CKTPRibbonMarkupFrameTheme::IsCompatible(r.nTheme, r.compatibility), r.bPaints)
        << r.nTheme << " " << r.compatibility;
}
