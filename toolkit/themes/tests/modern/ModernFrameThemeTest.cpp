// The flat looks' markup frames: the Office-style frame on a hooked frame
// window of a small Modern UI look (theme id 12) that hands it the flat
// frame's archive, and the development looks' frame beside it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/frame/FrameWnd.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/frame/KTPCommandBarsFrameHook.h"
#include "toolkit/commandbars/frame/markup/KTPFrameSystemColors.h"
#include "toolkit/commandbars/frameshadow/KTPFrameShadow.h"
#include "toolkit/commandbars/frameshadow/KTPFrameShadowManager.h"
#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsCanvas.h"
#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/tests/ResourceModuleFixture.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/system/KTPSystemVersion.h"
#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/themes/modern/KTPCommandBarsModernUITheme.h"
#include "toolkit/themes/modern/KTPFrameThemeModernUI.h"
#include "toolkit/themes/modern/KTPFrameThemeNativeWindows.h"
#include "toolkit/themes/modern/KTPFrameThemeVisualStudio2015.h"

namespace {

constexpr COLORREF kPaper = RGB(0, 128, 0);

// The later development frames by version year.
CKTPFrameThemeVisualStudioLater* NewLaterFrame(int nYear, CKTPPaintManager* pOwner) {
  switch (nYear) {
    case 2015: return new CKTPFrameThemeVisualStudio2015(pOwner);
    case 2017: return new CKTPFrameThemeVisualStudio2017(pOwner);
    case 2019: return new CKTPFrameThemeVisualStudio2019(pOwner);
    default: return new CKTPFrameThemeVisualStudio2022(pOwner);
  }
}

// An application ambient property as a number; VT_EMPTY for -2.
void SetAmbientNumber(int nProperty, LONG lValue) {
  VARIANT v;
  ::VariantInit(&v);
  if (lValue != -2) {
    v.vt = VT_I4;
    v.lVal = lValue;
  }
  KTPApplication().SetAmbientProperty(nProperty, v);
}
// The application's frame colour (ambient property 1).
void SetFrameColourProperty(LONG lValue) { SetAmbientNumber(1, lValue); }

// A Modern UI look whose frame is the Office-style one (kind 0), the
// development one (1) or a later development one (its year), with the parts
// of the program's flat frame archive. The later frames sit in a look of id
// 12, which the flat INIs declare themselves compatible with.
class CModernFrameTestLook : public CKTPCommandBarsModernUITheme {
 public:
  // nKind: 0 the Office-style frame, 1 the development one, a year the later
  // development one; nNative: 10 or 11 for the native Windows frames, else 0.
  explicit CModernFrameTestLook(int nKind = 0, int nNative = 0) : m_nKind(nKind), m_nNative(nNative) {
    SetThemeId(nKind == 1 ? 13 : nNative == 10 ? 17 : nNative == 11 ? 21 : 12);
  }
  CKTPFramePaintManager* GetFramePaintManager() override {
    if (!m_pFramePaintManager) {
      CKTPFrameThemeModernUI* pFrame = nullptr;
      if (m_nKind > 1)
        pFrame = NewLaterFrame(m_nKind, this);
      else if (m_nKind == 1)
        pFrame = new CKTPFrameThemeVisualStudio2012Light(this);
      else if (m_nNative == 10)
        pFrame = new CKTPFrameThemeNativeWindows10(this);
      else if (m_nNative == 11)
        pFrame = new CKTPFrameThemeNativeWindows11(this);
      else
        pFrame = new CKTPFrameThemeOffice2013(this);
      CKTPStyleArchive archive;
      if (archive.Open(L"KTP_IDR_VS2012_STYLE", ::GetModuleHandleW(nullptr)))
        pFrame->LoadParts(archive.GetHandle(), GetMarkupContext());
      pFrame->RefreshMetrics();
      m_pFramePaintManager = pFrame;
    }
    return m_pFramePaintManager;
  }

 private:
  int m_nKind;
  int m_nNative;
};

std::string Narrow(LPCWSTR lpsz) {
  std::string s;
  for (; lpsz && *lpsz; ++lpsz) s += static_cast<char>(*lpsz);
  return s;
}

// A ribbon that says it shows only its caption (its backstage is open).
class CCaptionOnlyRibbon : public CKTPRibbonBar {
 public:
  void SetCaptionOnly(BOOL b) { m_bCaptionOnly = b; }
};

// The layered update stands in for the system's (the virtual display does
// not blend layered windows): it counts the pictures handed to it.
int g_nModernFrameShadowUpdates = 0;
BOOL WINAPI ModernFrameLayeredUpdate(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*, DWORD) {
  ++g_nModernFrameShadowUpdates;
  return TRUE;
}

COLORREF IniColour(LPCWSTR lpszSection, LPCWSTR lpszKey) { return KTPIniColor(lpszSection, lpszKey, 0xFFFFFFFF); }

class ModernFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    KTPMarkupRegisterClasses();
    KTPSetPaintManagerCompositionQuery([]() -> BOOL { return FALSE; });
    ASSERT_TRUE(KTPResourceImages()->SetHandle(::GetModuleHandleW(nullptr), L"FlatLight.ini"));
  }
  void TearDown() override {
    m_bars.reset();
    if (m_frame.GetSafeHwnd()) m_frame.DestroyWindow();
    // Tests that reopen call TearDown themselves: the look goes once.
    if (m_pLook) m_pLook->InternalRelease();
    m_pLook = nullptr;
    KTPSetPaintManagerCompositionQuery(nullptr);
    KTPResourceImages()->SetHandle(nullptr, nullptr);
    VARIANT empty;
    ::VariantInit(&empty);
    for (int i = 0; i < 3; ++i) KTPApplication().SetAmbientProperty(i, empty);
  }
  void Open(int nKind = 0, DWORD dwStyle = WS_OVERLAPPEDWINDOW, int nNative = 0) {
    m_pLook = new CModernFrameTestLook(nKind, nNative);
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
  CKTPFrameThemeModernUI* Painter() {
    return dynamic_cast<CKTPFrameThemeModernUI*>(Hook()->GetFramePaintManager());
  }
  CKTPFrameThemeOffice2013* Office() { return dynamic_cast<CKTPFrameThemeOffice2013*>(Painter()); }

  CModernFrameTestLook* m_pLook = nullptr;
  CFrameWnd m_frame;
  std::unique_ptr<CKTPCommandBars> m_bars;
};

}  // namespace

// Which of the fourteen sets each button draws with: a pressed or hot close
// button keeps its own set over the backstage too.
TEST_F(ModernFrame, CaptionButtonColorSetTable) {
  Open();
  CKTPFrameThemeOffice2013* p = Office();
  ASSERT_NE(p, nullptr);
  enum { Pressed = 1, Hot = 2, Active = 4, Backstage = 8 };
  const struct {
    int nId;
    int nState;
    const CKTPColorSetCaptionButton* pSet;
  } rows[] = {
      {SC_CLOSE, Pressed | Hot | Active, &p->m_csClosePressed},
      {SC_CLOSE, Pressed | Backstage, &p->m_csClosePressed},
      {SC_CLOSE, Hot | Active, &p->m_csCloseHot},
      {SC_CLOSE, Hot | Backstage, &p->m_csCloseHot},
      {SC_CLOSE, Active, &p->m_csCloseActive},
      {SC_CLOSE, Active | Backstage, &p->m_csBackstageCloseActive},
      {SC_CLOSE, 0, &p->m_csCloseInactive},
      {SC_CLOSE, Backstage, &p->m_csBackstageCloseInactive},
      {SC_MINIMIZE, Pressed | Hot, &p->m_csPressed},
      {SC_MAXIMIZE, Pressed | Backstage, &p->m_csBackstagePressed},
      {SC_RESTORE, Hot, &p->m_csHot},
      {SC_MINIMIZE, Hot | Active | Backstage, &p->m_csBackstageHot},
      {SC_MAXIMIZE, Active, &p->m_csActive},
      {SC_RESTORE, Active | Backstage, &p->m_csBackstageActive},
      {SC_MINIMIZE, 0, &p->m_csInactive},
      {SC_MAXIMIZE, Backstage, &p->m_csBackstageInactive},
  };
  for (const auto& r : rows)
    EXPECT_EQ(&p->GetCaptionButtonColorSet(r.nId, (r.nState & Hot) != 0, (r.nState & Pressed) != 0,
                                           (r.nState & Active) != 0, (r.nState & Backstage) != 0),
              r.pSet)
        << r.nId << " state " << r.nState;
}

// The drawn button shows its set: the background over the whole button
// (none at rest: the caption shows through), the glyph in the fill colour;
// a ribbon in caption-only mode switches to the backstage sets.
TEST_F(ModernFrame, CaptionButtonsDrawTheirSetByPixel) {
  Open();
  CKTPFrameThemeOffice2013* p = Office();
  ASSERT_NE(p, nullptr);
  const CRect rc(0, 0, 46, 26);
  auto draw = [&](int nId, BOOL bHot, BOOL bPressed, BOOL bActive, CKTPRibbonBar* pRibbon) {
    auto canvas = std::make_unique<commandbars_test::Canvas>(rc.Width(), rc.Height(), kPaper);
    p->DrawFrameCaptionButton(canvas->DC(), rc, nId, bHot, bPressed, bActive, pRibbon);
    return canvas;
  };
  const COLORREF clrClosePressed = IniColour(L"CommandBars.Frame", L"CloseButtonPressedBackgroundColor");
  auto pressed = draw(SC_CLOSE, TRUE, TRUE, TRUE, nullptr);
  EXPECT_EQ(pressed->At(1, 1), clrClosePressed);
  // The cross's centre, the glyph 11 pixels centred.
  EXPECT_EQ(pressed->At(17 + 5, 7 + 5), IniColour(L"CommandBars.Frame", L"CloseButtonPressedFillColor"));

  auto rest = draw(SC_MINIMIZE, FALSE, FALSE, TRUE, nullptr);
  EXPECT_EQ(rest->At(1, 1), kPaper) << "no background at rest";
  const CRect ink = rest->InkBox();
  EXPECT_EQ(ink, CRect(17, 12, 28, 13)) << "a one-pixel dash, 11 wide";
  EXPECT_EQ(rest->At(20, 12), IniColour(L"CommandBars.Frame", L"CaptionButtonActiveFillColor"));

  auto hot = draw(SC_MAXIMIZE, TRUE, FALSE, TRUE, nullptr);
  EXPECT_EQ(hot->At(1, 1), IniColour(L"CommandBars.Frame", L"CaptionButtonHotBackgroundColor"));

  CCaptionOnlyRibbon ribbon;
  ribbon.SetCaptionOnly(TRUE);
  auto backstageHot = draw(SC_MAXIMIZE, TRUE, FALSE, TRUE, &ribbon);
  EXPECT_EQ(backstageHot->At(1, 1), IniColour(L"CommandBars.Ribbon.Backstage", L"FrameCaptionButtonHotBack"));
  EXPECT_EQ(backstageHot->At(17, 7), IniColour(L"CommandBars.Ribbon.Backstage", L"FrameCaptionButtonHotFill"));
  auto backstageClose = draw(SC_CLOSE, TRUE, TRUE, TRUE, &ribbon);
  EXPECT_EQ(backstageClose->At(1, 1), clrClosePressed);
  ribbon.SetCaptionOnly(FALSE);
  EXPECT_EQ(draw(SC_MAXIMIZE, TRUE, FALSE, TRUE, &ribbon)->At(1, 1),
            IniColour(L"CommandBars.Frame", L"CaptionButtonHotBackgroundColor"));

  auto other = draw(SC_CONTEXTHELP, TRUE, TRUE, TRUE, nullptr);
  EXPECT_TRUE(other->InkBox().IsRectEmpty()) << "other ids draw nothing";
}

// The whole frame from the parts: one-pixel borders in the INI's active or
// inactive colour, the caption a flat field with its line below.
TEST_F(ModernFrame, BordersAndCaptionByPixel) {
  Open();
  CKTPFrameThemeModernUI* p = Painter();
  ASSERT_TRUE(p->ArePartsLoaded());
  for (int i = 0; i < 8; ++i) EXPECT_NE(CKTPFrameThemeModernUI::GetPartEntryName(i), nullptr);
  EXPECT_TRUE(p->m_pBorderLeft->IsLoaded() && p->m_pBorderTop->IsLoaded() && p->m_pBorderRight->IsLoaded() &&
              p->m_pBorderBottom->IsLoaded());
  EXPECT_TRUE(p->m_pButtonMinimize->IsLoaded() && p->m_pButtonMaximize->IsLoaded() &&
              p->m_pButtonRestore->IsLoaded() && p->m_pButtonClose->IsLoaded());
  EXPECT_EQ(p->CalcFrameBorder(Hook()), CRect(1, 1, 1, 1));
  EXPECT_EQ(p->GetCaptionHeight(), 26);

  CRect rc;
  m_frame.GetWindowRect(&rc);
  const int W = rc.Width(), H = rc.Height();
  for (BOOL bActive : {TRUE, FALSE}) {
    SCOPED_TRACE(bActive ? "active" : "inactive");
    m_frame.SendMessage(WM_NCACTIVATE, bActive, 0);
    ASSERT_EQ(Hook()->IsFrameActive(), bActive);
    commandbars_test::Canvas canvas(W, H, kPaper);
    p->DrawFrame(canvas.DC(), Hook());
    const COLORREF clrBorder = IniColour(L"CommandBars.Frame", bActive ? L"ActiveBorderColor" : L"InactiveBorderColor");
    const COLORREF clrCaption =
        IniColour(L"CommandBars.Frame", bActive ? L"ActiveCaptionColor" : L"InactiveCaptionColor");
    EXPECT_EQ(canvas.At(0, H / 2), clrBorder);
    EXPECT_EQ(canvas.At(1, H / 2), kPaper) << "the client area is left alone";
    EXPECT_EQ(canvas.At(W - 1, H / 2), clrBorder);
    EXPECT_EQ(canvas.At(W - 2, H / 2), kPaper);
    EXPECT_EQ(canvas.At(W / 2, H - 1), clrBorder);
    EXPECT_EQ(canvas.At(W / 2, H - 2), kPaper);
    EXPECT_EQ(canvas.At(0, 0), clrBorder);
    EXPECT_EQ(canvas.At(W - 1, 0), clrBorder);
    const CRect rcCaption = p->GetCaptionRect(Hook());
    EXPECT_EQ(canvas.At(rcCaption.left + 40, rcCaption.top + 2), clrCaption);
    EXPECT_EQ(canvas.At(rcCaption.left + 40, rcCaption.bottom - 1),
              IniColour(L"CommandBars.Frame", L"CaptionBorder"));
  }
  // Part indices beyond the six borders have no part.
  EXPECT_EQ(p->GetFramePart(2, TRUE), p->m_pBorderLeft);
  EXPECT_EQ(p->GetFramePart(4, TRUE), p->m_pBorderRight);
  EXPECT_EQ(p->GetFramePart(6, TRUE), nullptr);
}

// A border whose part is missing (an archive without it) is filled in the
// look's border colour of the state, so that no earlier picture stays there;
// a caption button without its part is the system's.
TEST_F(ModernFrame, ABorderWithoutItsPartTakesTheBorderColour) {
  Open();
  CKTPFrameThemeModernUI* p = Painter();
  for (CKTPMarkupThemePart* pPart : {static_cast<CKTPMarkupThemePart*>(p->m_pBorderLeft),
                                     static_cast<CKTPMarkupThemePart*>(p->m_pBorderTop),
                                     static_cast<CKTPMarkupThemePart*>(p->m_pBorderRight),
                                     static_cast<CKTPMarkupThemePart*>(p->m_pBorderBottom),
                                     static_cast<CKTPMarkupThemePart*>(p->m_pButtonClose)})
    pPart->LoadPart(nullptr, nullptr, nullptr);
  CRect rc;
  m_frame.GetWindowRect(&rc);
  const int W = rc.Width(), H = rc.Height();
  for (BOOL bActive : {TRUE, FALSE}) {
    SCOPED_TRACE(bActive ? "active" : "inactive");
    m_frame.SendMessage(WM_NCACTIVATE, bActive, 0);
    commandbars_test::Canvas canvas(W, H, kPaper);
    p->DrawFrame(canvas.DC(), Hook());
    const COLORREF clrBorder = bActive ? p->m_clrActiveBorder.GetColor() : p->m_clrInactiveBorder.GetColor();
    for (const CPoint& pt : {CPoint(0, H / 2), CPoint(W - 1, H / 2), CPoint(W / 2, H - 1)})
      EXPECT_EQ(canvas.At(pt.x, pt.y), clrBorder) << pt.x << "," << pt.y;
    EXPECT_EQ(canvas.At(W / 2, H / 2), kPaper) << "the client area is left alone";
    CKTPControl* pClose = Hook()->GetCaptionButtons()->FindControl(SC_CLOSE);
    ASSERT_NE(pClose, nullptr);
    const CRect rcClose = pClose->GetRect();
    const int nFace = canvas.Count(rcClose, ::GetSysColor(COLOR_BTNFACE));
    EXPECT_GT(nFace, rcClose.Width() * rcClose.Height() / 4);
  }
}

// Without an INI the Office-style frame takes its built-in values.
TEST_F(ModernFrame, DefaultsWithoutAnIni) {
  KTPResourceImages()->SetHandle(nullptr, nullptr);
  CKTPFrameThemeOffice2013 frame(nullptr);
  frame.RefreshMetrics();
  EXPECT_EQ(frame.GetCaptionHeight(), 26);
  EXPECT_EQ(static_cast<COLORREF>(frame.m_clrActiveBorder), RGB(43, 87, 154));
  EXPECT_EQ(static_cast<COLORREF>(frame.m_clrInactiveBorder), RGB(131, 131, 131));
  EXPECT_EQ(static_cast<COLORREF>(frame.m_clrCaptionBorder), RGB(255, 255, 255));
  EXPECT_EQ(frame.GetCaptionTextColor(TRUE), static_cast<COLORREF>(-1));
  LOGFONTW lf{};
  ASSERT_TRUE(::GetObjectW(frame.GetCaptionFont()->GetSafeHandle(), sizeof(lf), &lf));
  EXPECT_STREQ(lf.lfFaceName, L"Segoe UI");
  EXPECT_EQ(lf.lfHeight, -12);
  EXPECT_EQ(lf.lfWeight, FW_NORMAL);
  EXPECT_EQ(static_cast<COLORREF>(frame.m_csHot.m_clrBackground), RGB(213, 225, 242));
  EXPECT_EQ(static_cast<COLORREF>(frame.m_csActive.m_clrBackground), static_cast<COLORREF>(-1));
  EXPECT_EQ(static_cast<COLORREF>(frame.m_csBackstageHot.m_clrFill), 0u);
  // No owner look: the parts stay empty, the frame draws no border.
  EXPECT_FALSE(frame.m_pBorderLeft->IsLoaded());
}

// The flat frames find their twelve parts in the program's own "XAML_STYLE"
// without being handed an archive: the eight Modern UI parts, and for the
// native frames a restore part per state whose face starts in that state's
// restore brush (the single restore part, lent when a state's own is
// missing, starts in the archive's white stand-in).
TEST_F(ModernFrame, FlatFramesFindTheirPartsInTheSharedArchive) {
  m_pLook = new CModernFrameTestLook();
  CKTPFrameThemeOffice2013 office(m_pLook);
  CKTPFrameThemeNativeWindows10 w10(m_pLook);
  CKTPFrameThemeNativeWindows11 w11(m_pLook);
  for (CKTPFrameThemeModernUI* p : {static_cast<CKTPFrameThemeModernUI*>(&office),
                                    static_cast<CKTPFrameThemeModernUI*>(&w10),
                                    static_cast<CKTPFrameThemeModernUI*>(&w11)}) {
    ASSERT_FALSE(p->ArePartsLoaded());
    p->RefreshMetrics();
    ASSERT_TRUE(p->ArePartsLoaded());
    const CKTPMarkupThemePart* parts[] = {p->m_pBorderLeft,     p->m_pBorderTop,      p->m_pBorderRight,
                                          p->m_pBorderBottom,   p->m_pButtonMinimize, p->m_pButtonMaximize,
                                          p->m_pButtonRestore,  p->m_pButtonClose};
    // The native frames draw a restore part per state instead of the single one.
    const bool bNative = dynamic_cast<CKTPFrameThemeNativeWindows10*>(p) != nullptr;
    for (int i = 0; i < 8; ++i)
      EXPECT_EQ(parts[i]->IsLoaded(), !(bNative && i == 6)) << Narrow(CKTPFrameThemeModernUI::GetPartEntryName(i));
  }
  auto face = [](CKTPModernUIFrameCaptionButton* pPart) {
    commandbars_test::Canvas canvas(46, 26, kPaper);
    pPart->RenderMarkup(canvas.DC(), CRect(0, 0, 46, 26));
    return canvas.At(1, 1);
  };
  for (CKTPFrameThemeNativeWindows10* p : {&w10, static_cast<CKTPFrameThemeNativeWindows10*>(&w11)}) {
    ASSERT_TRUE(p->m_pButtonRestoreActive->IsLoaded());
    EXPECT_EQ(face(p->m_pButtonRestoreInactive), IniColour(L"CommandBars.Frame", L"InactiveCaptionColor"));
    EXPECT_EQ(face(p->m_pButtonRestoreHot), IniColour(L"CommandBars.Frame", L"CaptionButtonHotBackgroundColor"));
    EXPECT_EQ(face(p->m_pButtonRestorePressed),
              IniColour(L"CommandBars.Frame", L"CaptionButtonPressedBackgroundColor"));
  }
  // Another look's archive without the state parts lends the single one,
  // its face the archive's white stand-in.
  CKTPFrameThemeNativeWindows10 lent(m_pLook);
  CKTPStyleArchive archive;
  ASSERT_TRUE(archive.Open(L"KTP_IDR_VS2012_STYLE", ::GetModuleHandleW(nullptr)));
  lent.LoadParts(archive.GetHandle(), m_pLook->GetMarkupContext());
  for (CKTPModernUIFrameCaptionButton* pPart : {lent.m_pButtonRestoreActive, lent.m_pButtonRestoreInactive,
                                                lent.m_pButtonRestoreHot, lent.m_pButtonRestorePressed}) {
    ASSERT_TRUE(pPart->IsLoaded());
    EXPECT_EQ(face(pPart), RGB(255, 255, 255));
  }
}

// Loading once; a forced reload reads the parts again, from the program's
// own "XAML_STYLE". A part read afresh has the archive's stand-in colour,
// not the last one set.
TEST_F(ModernFrame, LoadPartsOnceAndReload) {
  Open();
  CKTPFrameThemeModernUI* p = Painter();
  auto topLeftPixel = [&]() {
    commandbars_test::Canvas canvas(10, 3, kPaper);
    p->m_pBorderTop->RenderMarkup(canvas.DC(), CRect(0, 0, 10, 3));
    return canvas.At(0, 0);
  };
  const COLORREF clrActive = IniColour(L"CommandBars.Frame", L"ActiveBorderColor");
  p->GetFramePart(0, TRUE);
  ASSERT_EQ(topLeftPixel(), clrActive);
  CKTPStyleArchive archive;
  ASSERT_TRUE(archive.Open(L"KTP_IDR_VS2012_STYLE", ::GetModuleHandleW(nullptr)));
  p->LoadParts(archive.GetHandle(), m_pLook->GetMarkupContext());
  EXPECT_EQ(topLeftPixel(), clrActive) << "loaded once: not read again";
  p->ReloadParts(TRUE);
  EXPECT_TRUE(p->ArePartsLoaded());
  EXPECT_EQ(topLeftPixel(), RGB(0x7A, 0x7A, 0x7A)) << "read afresh";
  p->GetFramePart(0, TRUE);
  ASSERT_EQ(topLeftPixel(), clrActive);
  p->LoadParts(archive.GetHandle(), m_pLook->GetMarkupContext());
  EXPECT_EQ(topLeftPixel(), clrActive) << "loaded again: not read once more";
}

// The development frame's widths, button sizes and caption colours.
TEST_F(ModernFrame, VisualStudioFrameMetrics) {
  Open(TRUE);
  auto* p = dynamic_cast<CKTPFrameThemeVisualStudio2012*>(Painter());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetCaptionButtonSize(SC_CLOSE, m_frame.m_hWnd), CSize(34, 26));
  EXPECT_EQ(p->CalcFrameBorder(Hook()), CRect(1, 1, 1, 1));
  EXPECT_STREQ(p->GetRuntimeClass()->m_lpszClassName, "CKTPFrameThemeModernUI");
  KTPResourceImages()->SetHandle(nullptr, nullptr);
  CKTPFrameThemeVisualStudio2012Dark dark(nullptr);
  CKTPFrameThemeVisualStudio2012Light light(nullptr);
  EXPECT_NE(static_cast<COLORREF>(dark.m_clrActiveCaptionBack), static_cast<COLORREF>(light.m_clrActiveCaptionBack));
  dark.RefreshColors();
  light.RefreshColors();
  EXPECT_EQ(static_cast<COLORREF>(dark.m_clrActiveCaptionBack), RGB(239, 239, 242));
  EXPECT_EQ(static_cast<COLORREF>(light.m_clrInactiveCaptionBack), RGB(239, 239, 242));
}

// A top-level frame gets the look's shadow; the development frame's shadow
// follows activation (blue while active, grey when not).
TEST_F(ModernFrame, ShadowMadeForTopLevelFrameAndToldOfActivation) {
  CKTPFrameShadowSystem system;
  system.pfnUpdateLayeredWindow = &ModernFrameLayeredUpdate;
  KTPSetFrameShadowSystem(&system);
  for (int nKind : {0, 1, 2019}) {
    SCOPED_TRACE(nKind);
    const BOOL bVisualStudio = nKind != 0;
    Open(nKind);
    g_nModernFrameShadowUpdates = 0;
    m_frame.ShowWindow(SW_SHOW);
    CKTPFrameShadow* pShadow = KTPFrameShadowManager()->FindShadow(&m_frame);
    ASSERT_NE(pShadow, nullptr);
    EXPECT_EQ(Hook()->GetFrameShadow(), pShadow);
    EXPECT_EQ(pShadow->GetShadowSize(), 5);
    EXPECT_EQ(pShadow->GetCorner(), 3);
    EXPECT_EQ(pShadow->GetAlpha(), 128);
    EXPECT_EQ(pShadow->GetOffset(), CPoint(0, 0));
    const COLORREF clrActive = bVisualStudio ? RGB(0, 122, 204) : RGB(0, 0, 0);
    EXPECT_EQ(pShadow->GetColor(), clrActive);
    EXPECT_GT(g_nModernFrameShadowUpdates, 0) << "shown with the frame";
    m_frame.SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_EQ(pShadow->GetColor(), bVisualStudio ? RGB(48, 48, 48) : clrActive);
    m_frame.SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(pShadow->GetColor(), clrActive);
    TearDown();
    SetUp();
  }
  KTPSetFrameShadowSystem(nullptr);
}

namespace {

void SetModernFrameAmbient(int nProperty, LONG nValue) {
  VARIANT var;
  ::VariantInit(&var);
  var.vt = VT_I4;
  var.lVal = nValue;
  KTPApplication().SetAmbientProperty(nProperty, var);
}

// A Windows 10 or 11 frame that counts its part loads, on the test's archive.
template <class TFrame>
class CCountingNativeFrame : public TFrame {
 public:
  using TFrame::TFrame;
  LPCWSTR GetStyleResourceName() override { return L"KTP_IDR_VS2012_STYLE"; }
  void LoadParts(HZIP hZip, CKTPMarkupContext* pContext) override {
    ++m_nLoads;
    TFrame::LoadParts(hZip, pContext);
  }
  int m_nLoads = 0;
};

}  // namespace

// With the application's accent flag (ambient property 2) clear, the
// Windows 11 buttons draw with the Office 2013 sets; with it set, every
// state but the inactive one takes an accent set.
TEST_F(ModernFrame, Windows11CaptionButtonSetsFollowTheAccentFlag) {
  Open(FALSE, WS_OVERLAPPEDWINDOW, 11);
  auto* p = dynamic_cast<CKTPFrameThemeNativeWindows11*>(Painter());
  ASSERT_NE(p, nullptr);
  enum { Pressed = 1, Hot = 2, Active = 4, Backstage = 8 };
  const struct {
    int nId;
    int nState;
    const CKTPColorSetCaptionButton* pClear;
    const CKTPColorSetCaptionButton* pSet;
  } rows[] = {
      {SC_CLOSE, Pressed | Active, &p->m_csClosePressed, &p->m_csAccentClosePressed},
      {SC_CLOSE, Hot, &p->m_csCloseHot, &p->m_csAccentCloseHot},
      {SC_CLOSE, Active, &p->m_csCloseActive, &p->m_csAccentCloseActive},
      {SC_CLOSE, 0, &p->m_csCloseInactive, &p->m_csCloseInactive},
      {SC_CLOSE, Backstage, &p->m_csBackstageCloseInactive, &p->m_csBackstageCloseInactive},
      {SC_MINIMIZE, Pressed, &p->m_csPressed, &p->m_csAccentPressed},
      {SC_MAXIMIZE, Hot | Active, &p->m_csHot, &p->m_csAccentHot},
      {SC_RESTORE, Active, &p->m_csActive, &p->m_csAccentActive},
      {SC_RESTORE, Active | Backstage, &p->m_csBackstageActive, &p->m_csAccentActive},
      {SC_MINIMIZE, 0, &p->m_csInactive, &p->m_csInactive},
  };
  for (int nFlag = 0; nFlag < 2; ++nFlag) {
    SetModernFrameAmbient(2, nFlag);
    for (const auto& r : rows)
      EXPECT_EQ(&p->GetCaptionButtonColorSet11(r.nId, (r.nState & Hot) != 0, (r.nState & Pressed) != 0,
                                               (r.nState & Active) != 0, (r.nState & Backstage) != 0),
                nFlag ? r.pSet : r.pClear)
          << "flag " << nFlag << " id " << r.nId << " state " << r.nState;
  }
  // The caption text follows the accent only while active with the flag set.
  EXPECT_NE(p->GetCaptionTextColor(TRUE), 0xFFFFFFFFu);
  EXPECT_EQ(p->GetCaptionTextColor(FALSE), 0xFFFFFFFFu);
  SetModernFrameAmbient(2, 0);
  EXPECT_EQ(p->GetCaptionTextColor(TRUE), 0xFFFFFFFFu);
}

// A change of the accent colour (ambient property 0) reloads parts that are
// already loaded and recolours the accent sets; other properties do not.
TEST_F(ModernFrame, AccentChangeReloadsLoadedParts) {
  m_pLook = new CModernFrameTestLook(FALSE, 11);
  CCountingNativeFrame<CKTPFrameThemeNativeWindows11> w11(m_pLook);
  CCountingNativeFrame<CKTPFrameThemeNativeWindows10> w10(m_pLook);
  w11.RefreshMetrics();
  w10.RefreshMetrics();
  ASSERT_EQ(w11.m_nLoads, 1);
  ASSERT_EQ(w10.m_nLoads, 1);
  ASSERT_NE(w11.m_pButtonRestoreHot->GetElement(), nullptr);

  SetModernFrameAmbient(1, RGB(1, 2, 3));
  SetModernFrameAmbient(2, 1);
  EXPECT_EQ(w11.m_nLoads, 1);
  EXPECT_EQ(w10.m_nLoads, 1);

  SetModernFrameAmbient(0, RGB(200, 40, 40));
  EXPECT_EQ(w11.m_nLoads, 2);
  EXPECT_EQ(w10.m_nLoads, 2);
  EXPECT_EQ(w11.m_csAccentActive.m_clrBackground.GetColor(), RGB(200, 40, 40));
  EXPECT_EQ(w11.m_csAccentHot.m_clrBackground.GetColor(), KTPGetAccentColor(2));
  EXPECT_EQ(w11.m_csAccentPressed.m_clrBackground.GetColor(), KTPGetAccentColor(3));
  // The close button keeps the INI's hot colour over the accent.
  EXPECT_EQ(w11.m_csAccentCloseHot.m_clrBackground.GetColor(), w11.m_csCloseHot.m_clrBackground.GetColor());
  EXPECT_NE(w11.m_pButtonRestoreHot->GetElement(), nullptr);
  // The Windows 10 frame takes the accent on its next metrics.
  w10.RefreshMetrics();
  EXPECT_EQ(w10.m_clrActiveCaptionBack.GetColor(), RGB(200, 40, 40));
  EXPECT_EQ(w10.GetActiveBorderColor(), RGB(200, 40, 40));
  w10.SetActiveBorderColor(RGB(9, 9, 9));
  EXPECT_EQ(w10.GetActiveBorderColor(), RGB(9, 9, 9));
}

// The Windows 11 frame's own accent is its active caption colour, a custom
// value winning and -1 handing back the standard one; Windows 10 has none.
TEST_F(ModernFrame, CustomAccentColorSetAndCleared) {
  Open(FALSE, WS_OVERLAPPEDWINDOW, 11);
  auto* p = dynamic_cast<CKTPFrameThemeNativeWindows11*>(Painter());
  ASSERT_NE(p, nullptr);
  const COLORREF clrStandard = p->m_clrActiveCaptionBack.GetStandardColor();
  EXPECT_EQ(p->GetCustomAccentColor(0), clrStandard);
  p->m_clrActiveCaptionBack.SetCustomValue(RGB(10, 120, 30));
  EXPECT_EQ(p->GetCustomAccentColor(0), RGB(10, 120, 30));
  EXPECT_EQ(p->GetCustomAccentColor(1), 0xFFFFFFFFu);
  p->m_clrActiveCaptionBack.SetCustomValue(static_cast<COLORREF>(-1));
  EXPECT_EQ(p->GetCustomAccentColor(0), clrStandard);

  CKTPFrameThemeNativeWindows10 w10(m_pLook);
  EXPECT_EQ(w10.GetCustomAccentColor(0), 0xFFFFFFFFu);
}

// The later development frames' active border follows the application's
// frame colour until a colour of its own is set, and again after -1 (at
// the next change or metrics refresh); no value to follow leaves the INI's.
TEST_F(ModernFrame, VisualStudioLaterFollowsApplicationFrameColour) {
  const COLORREF clrIni = IniColour(L"CommandBars.Frame", L"ActiveBorderColor");
  for (int nYear : {2015, 2017, 2019, 2022}) {
    SCOPED_TRACE(nYear);
    SetFrameColourProperty(-2);
    std::unique_ptr<CKTPFrameThemeVisualStudioLater> p(NewLaterFrame(nYear, nullptr));
    p->RefreshMetrics();
    EXPECT_TRUE(p->IsFollowingApplication());
    EXPECT_EQ(p->GetActiveBorderColor(), clrIni) << "nothing to follow: not black";
    SetFrameColourProperty(RGB(10, 20, 30));
    EXPECT_EQ(p->GetActiveBorderColor(), RGB(10, 20, 30));
    EXPECT_TRUE(p->IsFollowingApplication());
    VARIANT text;
    ::VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = ::SysAllocString(L"not a colour");
    KTPApplication().SetAmbientProperty(1, text);
    ::VariantClear(&text);
    EXPECT_EQ(p->GetActiveBorderColor(), clrIni);
    SetAmbientNumber(0, static_cast<LONG>(RGB(1, 1, 1)));
    EXPECT_EQ(p->GetActiveBorderColor(), clrIni) << "other properties are ignored";

    p->SetActiveBorderColor(RGB(200, 0, 0));
    EXPECT_FALSE(p->IsFollowingApplication());
    SetFrameColourProperty(RGB(1, 2, 3));
    p->RefreshMetrics();
    EXPECT_EQ(p->GetActiveBorderColor(), RGB(200, 0, 0)) << "its own colour stays";

    p->SetActiveBorderColor(static_cast<COLORREF>(-1));
    EXPECT_TRUE(p->IsFollowingApplication());
    EXPECT_EQ(p->GetActiveBorderColor(), clrIni);
    p->RefreshMetrics();
    EXPECT_EQ(p->GetActiveBorderColor(), RGB(1, 2, 3)) << "follows again at the refresh";
    SetFrameColourProperty(RGB(4, 5, 6));
    EXPECT_EQ(p->GetActiveBorderColor(), RGB(4, 5, 6));
  }
  // The frames are gone and no longer observers: changes reach nothing.
  SetFrameColourProperty(-2);
  SetAmbientNumber(0, -2);
}

// The followed colour reaches the drawn border of an active frame only.
TEST_F(ModernFrame, VisualStudioLaterBorderDrawnInFollowedColour) {
  Open(2019);
  CKTPFrameThemeModernUI* p = Painter();
  SetFrameColourProperty(RGB(12, 34, 56));
  CRect rc;
  m_frame.GetWindowRect(&rc);
  for (BOOL bActive : {TRUE, FALSE}) {
    m_frame.SendMessage(WM_NCACTIVATE, bActive, 0);
    commandbars_test::Canvas canvas(rc.Width(), rc.Height(), kPaper);
    p->DrawFrame(canvas.DC(), Hook());
    EXPECT_EQ(canvas.At(0, rc.Height() / 2),
              bActive ? RGB(12, 34, 56) : IniColour(L"CommandBars.Frame", L"InactiveBorderColor"));
  }
  SetFrameColourProperty(-2);
}

// A maximised MDI child's top border: 4 pixels less for 2015 and 2017, 9
// for 2019 and 2022; other frames keep the Modern UI widths.
TEST_F(ModernFrame, VisualStudioLaterMaximisedChildTop) {
  Open(2017);
  std::unique_ptr<CKTPFrameThemeVisualStudioLater> frames[4];
  const int years[4] = {2015, 2017, 2019, 2022};
  for (int i = 0; i < 4; ++i) frames[i].reset(NewLaterFrame(years[i], nullptr));
  for (auto& f : frames) EXPECT_EQ(f->CalcFrameBorder(Hook()), CRect(1, 1, 1, 1));
  ::SetWindowLongW(m_frame.m_hWnd, GWL_STYLE, ::GetWindowLongW(m_frame.m_hWnd, GWL_STYLE) | WS_MAXIMIZE);
  ::SetWindowLongW(m_frame.m_hWnd, GWL_EXSTYLE, ::GetWindowLongW(m_frame.m_hWnd, GWL_EXSTYLE) | WS_EX_MDICHILD);
  ASSERT_TRUE(Hook()->GetSiteExStyle() & WS_EX_MDICHILD);
  const CRect rcModern = Painter()->CKTPFrameThemeModernUI::CalcFrameBorder(Hook());
  const int tops[4] = {4, 4, 9, 9};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(years[i]);
    const CRect rc = frames[i]->CalcFrameBorder(Hook());
    EXPECT_EQ(rc.top, rcModern.top - tops[i]);
    EXPECT_EQ(rc.left, rcModern.left);
    EXPECT_EQ(rc.bottom, rcModern.bottom);
  }
  EXPECT_EQ(frames[1]->CalcFrameBorder(Hook()).top - frames[2]->CalcFrameBorder(Hook()).top, 5);
}

// Hot and pressed buttons get a one-pixel outline left and below, and
// right too except on the close button, in the ordinary hot or pressed
// set's border colour; at rest none.
TEST_F(ModernFrame, VisualStudioLaterCaptionButtonOutline) {
  Open(2015);
  auto* p = dynamic_cast<CKTPFrameThemeVisualStudioLater*>(Painter());
  ASSERT_NE(p, nullptr);
  const CRect rc(0, 0, 46, 26);
  const COLORREF clrHot = IniColour(L"CommandBars.Frame", L"CaptionButtonHotBorder");
  const COLORREF clrPressed = IniColour(L"CommandBars.Frame", L"CaptionButtonPressedBorder");
  const struct {
    int nId;
    BOOL bHot, bPressed;
    COLORREF clrEdge;  // kPaper: no outline
    BOOL bRightEdge;
  } cases[] = {
      {SC_MINIMIZE, TRUE, FALSE, clrHot, TRUE},   {SC_MAXIMIZE, TRUE, TRUE, clrPressed, TRUE},
      {SC_RESTORE, FALSE, TRUE, clrPressed, TRUE}, {SC_CLOSE, TRUE, FALSE, clrHot, FALSE},
      {SC_CLOSE, TRUE, TRUE, clrPressed, FALSE},   {SC_MINIMIZE, FALSE, FALSE, kPaper, FALSE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nId << " hot " << c.bHot << " pressed " << c.bPressed);
    commandbars_test::Canvas canvas(rc.Width(), rc.Height(), kPaper);
    p->DrawFrameCaptionButton(canvas.DC(), rc, c.nId, c.bHot, c.bPressed, TRUE, nullptr);
    commandbars_test::Canvas office(rc.Width(), rc.Height(), kPaper);
    p->CKTPFrameThemeOffice2013::DrawFrameCaptionButton(office.DC(), rc, c.nId, c.bHot, c.bPressed, TRUE, nullptr);
    int nOther = 0;
    for (int y = 0; y < rc.Height(); ++y)
      for (int x = 0; x < rc.Width(); ++x) {
        const BOOL bEdge = c.clrEdge != kPaper && (x == 0 || y == rc.Height() - 1 || (c.bRightEdge && x == rc.Width() - 1));
        if (bEdge)
          EXPECT_EQ(canvas.At(x, y), c.clrEdge) << x << "," << y;
        else if (canvas.At(x, y) != office.At(x, y))
          ++nOther;
      }
    EXPECT_EQ(nOther, 0) << "the rest is the Office-style button";
  }
  commandbars_test::Canvas other(rc.Width(), rc.Height(), kPaper);
  p->DrawFrameCaptionButton(other.DC(), rc, SC_CONTEXTHELP, TRUE, TRUE, TRUE, nullptr);
  EXPECT_TRUE(other.InkBox().IsRectEmpty()) << "other ids draw nothing";
}

// The Windows 11 frame as it paints: a rounded window region; with the
// native INI the caption in the accent while the flag is set, else the
// INI's caption with its own line below; with resources of another look
// (the flat INI says "Office2013") the system's frame in its caption colour.
TEST_F(ModernFrame, Windows11PaintsRoundedAccentCaptionOnlyWithItsOwnIni) {
  ASSERT_TRUE(KTPResourceImages()->SetHandle(::GetModuleHandleW(nullptr), L"Windows11.ini"));
  SetModernFrameAmbient(0, RGB(16, 124, 16));
  SetModernFrameAmbient(2, 1);
  Open(0, WS_OVERLAPPEDWINDOW, 11);
  auto* p = dynamic_cast<CKTPFrameThemeNativeWindows11*>(Painter());
  ASSERT_NE(p, nullptr);
  CRect rc;
  m_frame.GetWindowRect(&rc);
  const int W = rc.Width(), H = rc.Height();

  HRGN hRgn = p->CalcFrameRegion(Hook(), CSize(W, H));
  ASSERT_NE(hRgn, nullptr);
  EXPECT_FALSE(::PtInRegion(hRgn, 0, 0)) << "corner cut";
  EXPECT_FALSE(::PtInRegion(hRgn, W - 1, H - 1));
  EXPECT_TRUE(::PtInRegion(hRgn, W / 2, 0));
  EXPECT_TRUE(::PtInRegion(hRgn, 0, H / 2));
  EXPECT_TRUE(::PtInRegion(hRgn, W - 1, H / 2));
  ::DeleteObject(hRgn);

  const CRect rcCaption = p->GetCaptionRect(Hook());
  for (int nFlag : {1, 0}) {
    SCOPED_TRACE(nFlag);
    SetModernFrameAmbient(2, nFlag);
    m_frame.SendMessage(WM_NCACTIVATE, TRUE, 0);
    commandbars_test::Canvas canvas(W, H, kPaper);
    p->DrawFrame(canvas.DC(), Hook());
    const COLORREF clrCaption = nFlag ? RGB(16, 124, 16) : p->m_clrActiveCaptionBack.GetColor();
    const COLORREF clrLine = nFlag ? RGB(16, 124, 16) : p->m_clrActiveCaptionBorder;
    EXPECT_EQ(canvas.At(rcCaption.left + 40, rcCaption.top + 2), clrCaption);
    EXPECT_EQ(canvas.At(rcCaption.left + 40, rcCaption.bottom - 1), clrLine);
    EXPECT_EQ(canvas.At(W / 2, H / 2), kPaper) << "the client area is left alone";
  }
  EXPECT_EQ(p->m_clrActiveCaptionBorder, IniColour(L"CommandBars.Frame", L"ActiveCaptionBorder") == 0xFFFFFFFFu
                                              ? RGB(239, 244, 249)
                                              : IniColour(L"CommandBars.Frame", L"ActiveCaptionBorder"));

  ASSERT_TRUE(KTPResourceImages()->SetHandle(::GetModuleHandleW(nullptr), L"FlatLight.ini"));
  commandbars_test::Canvas other(W, H, kPaper);
  p->DrawFrame(other.DC(), Hook());
  for (const CPoint& pt : {CPoint(0, H / 2), CPoint(rcCaption.left + 40, rcCaption.top + 2), CPoint(W / 2, H - 1)})
    EXPECT_EQ(other.At(pt.x, pt.y), ::GetSysColor(COLOR_ACTIVECAPTION)) << pt.x << "," << pt.y;
  EXPECT_EQ(other.At(W / 2, H / 2), kPaper) << "the client area is left alone";
}

// Windows 10's accent caption runs down to the client area: the INI's
// caption line (the light caption's own colour) is drawn only under the
// inactive caption, where it matches.
TEST_F(ModernFrame, Windows10AccentCaptionHasNoLightLineBelow) {
  ASSERT_TRUE(KTPResourceImages()->SetHandle(::GetModuleHandleW(nullptr), L"Windows10.ini"));
  const COLORREF clrAccent = RGB(202, 80, 16);
  SetModernFrameAmbient(0, static_cast<LONG>(clrAccent));
  Open(0, WS_OVERLAPPEDWINDOW, 10);
  CKTPFrameThemeModernUI* p = Painter();
  ASSERT_NE(dynamic_cast<CKTPFrameThemeNativeWindows10*>(p), nullptr);
  ASSERT_NE(IniColour(L"CommandBars.Frame", L"CaptionBorder"), clrAccent);
  CRect rc;
  m_frame.GetWindowRect(&rc);
  const CRect rcCaption = p->GetCaptionRect(Hook());
  for (BOOL bActive : {TRUE, FALSE}) {
    SCOPED_TRACE(bActive ? "active" : "inactive");
    m_frame.SendMessage(WM_NCACTIVATE, bActive, 0);
    commandbars_test::Canvas canvas(rc.Width(), rc.Height(), kPaper);
    p->DrawFrame(canvas.DC(), Hook());
    const COLORREF clrCaption = bActive ? clrAccent : p->m_clrInactiveCaptionBack.GetColor();
    EXPECT_EQ(canvas.At(rcCaption.left + 40, rcCaption.top + 2), clrCaption);
    EXPECT_EQ(canvas.At(rcCaption.left + 40, rcCaption.bottom - 1),
              bActive ? clrAccent : IniColour(L"CommandBars.Frame", L"CaptionBorder"));
  }
}

// Windows 11's rounded corners by pixel, active with the accent caption and
// inactive: on the top corners only the border and the caption colours
// (no border part's face between the window's curve and the caption's),
// and on every corner the outermost pixel of each row inside the window's
// shape in the border colour (the bottom border follows the curve instead
// of ending where the shape cuts it). Maximised, the caption is square.
TEST_F(ModernFrame, Windows11CornersByPixel) {
  ASSERT_TRUE(KTPResourceImages()->SetHandle(::GetModuleHandleW(nullptr), L"Windows11.ini"));
  const COLORREF clrAccent = RGB(16, 124, 16);
  SetModernFrameAmbient(0, static_cast<LONG>(clrAccent));
  SetModernFrameAmbient(2, 1);
  Open(0, WS_OVERLAPPEDWINDOW, 11);
  auto* p = dynamic_cast<CKTPFrameThemeNativeWindows11*>(Painter());
  ASSERT_NE(p, nullptr);
  CRect rc;
  m_frame.GetWindowRect(&rc);
  const int W = rc.Width(), H = rc.Height();
  HRGN hRgn = p->CalcFrameRegion(Hook(), CSize(W, H));
  ASSERT_NE(hRgn, nullptr);
  const int nCurve = p->m_szCorner.cy / 2;
  for (BOOL bActive : {TRUE, FALSE}) {
    SCOPED_TRACE(bActive ? "active" : "inactive");
    m_frame.SendMessage(WM_NCACTIVATE, bActive, 0);
    commandbars_test::Canvas canvas(W, H, kPaper);
    p->DrawFrame(canvas.DC(), Hook());
    const COLORREF clrBorder = bActive ? p->m_clrActiveBorder.GetColor() : p->m_clrInactiveBorder.GetColor();
    const COLORREF clrCaption = bActive ? clrAccent : p->m_clrInactiveCaptionBack.GetColor();
    ASSERT_NE(clrBorder, clrCaption);
    for (int y = 0; y < nCurve; ++y)
      for (int i = 0; i + y < nCurve; ++i)
        for (int x : {i, W - 1 - i}) {
          if (!::PtInRegion(hRgn, x, y)) continue;
          const COLORREF c = canvas.At(x, y);
          EXPECT_TRUE(c == clrBorder || c == clrCaption) << "top corner " << x << "," << y << ": " << std::hex << c;
        }
    for (int y : {0, 1, 2, nCurve / 2, nCurve - 1, H - nCurve, H - nCurve / 2, H - 3, H - 2, H - 1}) {
      int nLeft = 0, nRight = W - 1;
      while (nLeft < W / 2 && !::PtInRegion(hRgn, nLeft, y)) ++nLeft;
      while (nRight > W / 2 && !::PtInRegion(hRgn, nRight, y)) --nRight;
      EXPECT_EQ(canvas.At(nLeft, y), clrBorder) << "row " << y << " from the left, x " << nLeft;
      EXPECT_EQ(canvas.At(nRight, y), clrBorder) << "row " << y << " from the right, x " << nRight;
    }
  }
  ::DeleteObject(hRgn);

  // Maximised: the part on screen starts at the caption's corners.
  m_frame.ModifyStyle(0, WS_MAXIMIZE);
  m_frame.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_frame.SendMessage(WM_NCACTIVATE, TRUE, 0);
  m_frame.GetWindowRect(&rc);
  commandbars_test::Canvas maximised(rc.Width(), rc.Height(), kPaper);
  p->DrawFrame(maximised.DC(), Hook());
  const CRect rcCaption = p->GetCaptionRect(Hook());
  for (const CPoint& pt : {rcCaption.TopLeft(), CPoint(rcCaption.right - 1, rcCaption.top),
                           CPoint(rcCaption.left + 1, rcCaption.top + 1)})
    EXPECT_EQ(maximised.At(pt.x, pt.y), clrAccent) << pt.x << "," << pt.y;
}

// The frame a native look makes follows the version object: build 22000
// and later is Windows 11 (never the case under the test system itself).
TEST_F(ModernFrame, NativeFrameChosenByTheSystemVersion) {
  m_pLook = new CModernFrameTestLook(0, 10);
  for (DWORD dwBuild : {19045u, 22000u, 22631u}) {
    OSVERSIONINFOEXW record{};
    record.dwOSVersionInfoSize = sizeof(record);
    record.dwMajorVersion = 10;
    record.dwBuildNumber = dwBuild;
    record.dwPlatformId = VER_PLATFORM_WIN32_NT;
    CKTPSystemVersion version(record);
    std::unique_ptr<CKTPFrameThemeNativeWindows10> frame(
        CKTPFrameThemeNativeWindows10::CreateForSystem(m_pLook, &version));
    EXPECT_EQ(dynamic_cast<CKTPFrameThemeNativeWindows11*>(frame.get()) != nullptr, dwBuild >= 22000) << dwBuild;
  }
}

// Both native frames cast their INI's shadow colours; the Windows 11 one
// has the larger corner and shows under the rounded corners too.
TEST_F(ModernFrame, NativeFrameShadows) {
  CKTPFrameShadowSystem system;
  system.pfnUpdateLayeredWindow = &ModernFrameLayeredUpdate;
  KTPSetFrameShadowSystem(&system);
  for (int nNative : {10, 11}) {
    SCOPED_TRACE(nNative);
    Open(0, WS_OVERLAPPEDWINDOW, nNative);
    auto* p = dynamic_cast<CKTPFrameThemeNativeWindows10*>(Painter());
    ASSERT_NE(p, nullptr);
    m_frame.ShowWindow(SW_SHOW);
    CKTPFrameShadow* pShadow = KTPFrameShadowManager()->FindShadow(&m_frame);
    ASSERT_NE(pShadow, nullptr);
    EXPECT_EQ(pShadow->GetShadowSize(), 5);
    EXPECT_EQ(pShadow->GetCorner(), nNative == 11 ? 8 : 3);
    EXPECT_EQ(pShadow->GetExcludeWindowArea(), nNative == 11 ? FALSE : TRUE);
    EXPECT_EQ(pShadow->GetColor(), p->m_clrActiveShadow);
    m_frame.SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_EQ(pShadow->GetColor(), p->m_clrInactiveShadow);
    m_frame.SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(pShadow->GetColor(), p->m_clrActiveShadow);
    TearDown();
    SetUp();
  }
  KTPSetFrameShadowSystem(nullptr);
}

namespace {

// What a flat frame paints from its parts: its active top border, then its
// close, restore and (hot) minimise buttons while active.
std::unique_ptr<commandbars_test::Canvas> PaintFrameParts(CKTPFrameThemeModernUI& frame) {
  auto canvas = std::make_unique<commandbars_test::Canvas>(150, 34, kPaper);
  if (CKTPMarkupThemePart* pTop = frame.GetFramePart(0, TRUE)) pTop->RenderMarkupCached(canvas->DC(), CRect(0, 0, 150, 4));
  frame.DrawFrameCaptionButton(canvas->DC(), CRect(0, 6, 46, 32), SC_CLOSE, FALSE, FALSE, TRUE);
  frame.DrawFrameCaptionButton(canvas->DC(), CRect(48, 6, 94, 32), SC_RESTORE, FALSE, FALSE, TRUE);
  frame.DrawFrameCaptionButton(canvas->DC(), CRect(96, 6, 142, 32), SC_MINIMIZE, TRUE, FALSE, TRUE);
  return canvas;
}

// The frame's parts read from the program's "XAML_STYLE" into its own, in
// the owning look's context, as no other frame shares them.
void LoadUnsharedFrameParts(CKTPFrameThemeModernUI& frame, CKTPMarkupContext* pContext) {
  CKTPStyleArchive archive;
  ASSERT_TRUE(archive.Open(L"XAML_STYLE", ::GetModuleHandleW(nullptr)));
  frame.LoadParts(archive.GetHandle(), pContext);
}

// The colours a frame's paint shows as its own: the active border and the
// active, close and hot caption-button faces.
void SetOwnFrameColours(CKTPFrameThemeModernUI& frame, COLORREF clrBorder, COLORREF clrFace) {
  frame.m_clrActiveBorder.SetCustomValue(clrBorder);
  frame.m_csActive.m_clrBackground.SetCustomValue(clrFace);
  frame.m_csHot.m_clrBackground.SetCustomValue(RGB(GetBValue(clrFace), GetRValue(clrFace), GetGValue(clrFace)));
  if (auto* pOffice = dynamic_cast<CKTPFrameThemeOffice2013*>(&frame))
    pOffice->m_csCloseActive.m_clrBackground.SetCustomValue(clrFace);
}

}  // namespace

// Frames of the flat looks read the style module's parts once for the
// process: a later frame, after the first has gone, and frames of other
// looks on the same archive parse nothing; native frames of one look share
// theirs. A forced reload parses once more, for every frame holding them.
TEST_F(ModernFrame, FlatFramePartsParsedOncePerProcess) {
  m_pLook = new CModernFrameTestLook();
  const int nBefore = CKTPFrameThemeModernUI::GetSharedPartsParseCount();
  {
    CKTPFrameThemeOffice2013 first(m_pLook);
    first.RefreshMetrics();
    ASSERT_TRUE(first.m_pBorderTop->IsLoaded());
  }
  const int nFirst = CKTPFrameThemeModernUI::GetSharedPartsParseCount();
  EXPECT_LE(nFirst - nBefore, 1);

  std::unique_ptr<CKTPFrameThemeModernUI> frames[] = {
      std::make_unique<CKTPFrameThemeOffice2013>(m_pLook), std::make_unique<CKTPFrameThemeVisualStudio2015>(m_pLook),
      std::make_unique<CKTPFrameThemeVisualStudio2017>(m_pLook), std::make_unique<CKTPFrameThemeVisualStudio2019>(m_pLook),
      std::make_unique<CKTPFrameThemeVisualStudio2022>(m_pLook)};
  for (auto& pFrame : frames) {
    pFrame->RefreshMetrics();
    EXPECT_TRUE(pFrame->m_pButtonClose->IsLoaded());
    EXPECT_EQ(pFrame->m_pBorderTop, frames[0]->m_pBorderTop) << "one set of parts";
  }
  EXPECT_EQ(CKTPFrameThemeModernUI::GetSharedPartsParseCount(), nFirst) << "nothing parsed again";

  CKTPFrameThemeNativeWindows10 one(m_pLook), two(m_pLook);
  one.RefreshMetrics();
  const int nNative = CKTPFrameThemeModernUI::GetSharedPartsParseCount();
  EXPECT_LE(nNative - nFirst, 1);
  two.RefreshMetrics();
  EXPECT_EQ(CKTPFrameThemeModernUI::GetSharedPartsParseCount(), nNative);
  EXPECT_EQ(one.m_pButtonRestoreHot, two.m_pButtonRestoreHot);
  EXPECT_NE(one.m_pBorderTop, frames[0]->m_pBorderTop) << "the native frames' parts are not the eight";

  one.ReloadParts(TRUE);
  EXPECT_EQ(CKTPFrameThemeModernUI::GetSharedPartsParseCount(), nNative + 1);
  EXPECT_EQ(one.m_pButtonRestoreHot, two.m_pButtonRestoreHot);
  EXPECT_TRUE(two.m_pButtonRestoreHot->IsLoaded());
}

// Frames sharing parts each paint their own colours, whatever the other
// painted last, pixel for pixel as a frame with parts of its own would; a
// frame that goes leaves the other painting the same.
TEST_F(ModernFrame, FramesSharingPartsPaintTheirOwnColours) {
  m_pLook = new CModernFrameTestLook(0, 10);
  struct Case {
    const char* lpszName;
    std::function<CKTPFrameThemeModernUI*(int)> make;  // the first or second frame
  } cases[] = {
      {"Windows 10 twice", [this](int) { return new CKTPFrameThemeNativeWindows10(m_pLook); }},
      {"Office 2013 and 2022", [this](int i) -> CKTPFrameThemeModernUI* {
         if (i == 0) return new CKTPFrameThemeOffice2013(m_pLook);
         return new CKTPFrameThemeVisualStudio2022(m_pLook);
       }},
  };
  const COLORREF clrBorder[2] = {RGB(200, 30, 30), RGB(30, 40, 210)};
  const COLORREF clrFace[2] = {RGB(250, 200, 0), RGB(0, 160, 90)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lpszName);
    std::unique_ptr<CKTPFrameThemeModernUI> shared[2], own[2];
    for (int i = 0; i < 2; ++i) {
      shared[i].reset(c.make(i));
      own[i].reset(c.make(i));
      shared[i]->RefreshMetrics();
      LoadUnsharedFrameParts(*own[i], m_pLook->GetMarkupContext());
      own[i]->RefreshMetrics();
      SetOwnFrameColours(*shared[i], clrBorder[i], clrFace[i]);
      SetOwnFrameColours(*own[i], clrBorder[i], clrFace[i]);
    }
    ASSERT_EQ(shared[0]->m_pBorderTop, shared[1]->m_pBorderTop) << "the two share their parts";
    ASSERT_NE(own[0]->m_pBorderTop, shared[0]->m_pBorderTop);
    // In turns, so that a picture kept from the other frame's paint shows.
    for (int i : {0, 1, 0, 1}) {
      auto pShared = PaintFrameParts(*shared[i]);
      auto pOwn = PaintFrameParts(*own[i]);
      EXPECT_EQ(pShared->FirstDifference(*pOwn), CPoint(-1, -1)) << "frame " << i;
      EXPECT_EQ(pShared->At(0, 0), clrBorder[i]);
      EXPECT_EQ(pShared->At(2, 8), clrFace[i]) << "the close button's face";
    }
    auto pBefore = PaintFrameParts(*shared[1]);
    shared[0].reset();
    auto pAfter = PaintFrameParts(*shared[1]);
    EXPECT_EQ(pAfter->FirstDifference(*pBefore), CPoint(-1, -1)) << "the other frame gone";
  }
}

// The native frames' restore faces start in the brushes each frame
// publishes: Windows 10's in the system's accent, Windows 11's in its own
// caption colour. Frames publishing other colours never share those parts,
// frames publishing the same do, and each face is what a parse in the
// look's own context gives. An accent change after one of two sharing
// frames has gone reloads every frame's in its brushes of the moment.
TEST_F(ModernFrame, SharedRestorePartsStartInEachFramesOwnBrushes) {
  m_pLook = new CModernFrameTestLook(0, 11);
  // The face a restore part starts in, before any paint recolours it (an
  // accent of this test's own, so that no part read before is taken).
  auto face = [](CKTPModernUIFrameCaptionButton* pPart) {
    commandbars_test::Canvas canvas(46, 26, kPaper);
    pPart->RenderMarkup(canvas.DC(), CRect(0, 0, 46, 26));
    return canvas.At(1, 1);
  };
  SetModernFrameAmbient(0, RGB(140, 70, 210));
  const COLORREF clrAccent = KTPGetAccentColor(0);
  struct Case {
    int nVersion;
    COLORREF clrCaption;  // Windows 11's own caption colour, set before loading
    COLORREF clrFace;
  } cases[] = {{10, CLR_INVALID, clrAccent},
               {11, RGB(180, 20, 120), RGB(180, 20, 120)},
               {11, RGB(20, 120, 180), RGB(20, 120, 180)},
               {11, RGB(180, 20, 120), RGB(180, 20, 120)}};
  std::vector<std::unique_ptr<CKTPFrameThemeNativeWindows10>> shared;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nVersion);
    auto make = [&]() -> CKTPFrameThemeNativeWindows10* {
      if (c.nVersion == 10) return new CKTPFrameThemeNativeWindows10(m_pLook);
      auto* p = new CKTPFrameThemeNativeWindows11(m_pLook);
      p->m_clrActiveCaptionBack.SetCustomValue(c.clrCaption);
      return p;
    };
    shared.emplace_back(make());
    shared.back()->RefreshMetrics();
    std::unique_ptr<CKTPFrameThemeNativeWindows10> own(make());
    LoadUnsharedFrameParts(*own, m_pLook->GetMarkupContext());
    ASSERT_TRUE(shared.back()->m_pButtonRestoreActive->IsLoaded());
    EXPECT_EQ(face(shared.back()->m_pButtonRestoreActive), c.clrFace);
    EXPECT_EQ(face(own->m_pButtonRestoreActive), c.clrFace);
  }
  EXPECT_NE(shared[1]->m_pButtonRestoreActive, shared[2]->m_pButtonRestoreActive);
  EXPECT_EQ(shared[1]->m_pButtonRestoreActive, shared[3]->m_pButtonRestoreActive);
  // The first of two sharing frames gone, an accent change reloads the
  // parts: Windows 10's start in the new accent, the other Windows 11
  // frame's in its caption colour of the moment.
  shared[1].reset();
  shared[3]->m_clrActiveCaptionBack.SetCustomValue(RGB(90, 90, 20));
  SetModernFrameAmbient(0, RGB(10, 150, 60));
  EXPECT_EQ(face(shared[0]->m_pButtonRestoreActive), RGB(10, 150, 60));
  EXPECT_EQ(face(shared[3]->m_pButtonRestoreActive), RGB(90, 90, 20));
  EXPECT_EQ(face(shared[2]->m_pButtonRestoreActive), RGB(20, 120, 180));
}

// --- Hostile sizes in the INI. ---

namespace {

// Rows of hostile sizes: the frame's caption height, caption font size and
// caption button sizes, each in both sections the flat frames read.
struct HostileSizes {
  const char* caption;
  const char* font;
  const char* button;
};
constexpr HostileSizes kHostileSizes[] = {
    {"2147483647", "-2147483648", "4096 4096"},
    {"-2147483648", "2147483647", "-4096 -4096"},
    {"-40", "-2147483648", "2147483647 2147483647"},
    {"4096", "100000", "4096 -2147483648"},
};

// The looks the rows are tried with (0: the Office-style frame, else the
// native Windows frame of that version) and the compatibility each claims.
constexpr struct {
  int nNative;
  const char* compatibility;
} kHostileLooks[] = {{0, "Office2013"}, {10, "NativeWindows10"}, {11, "NativeWindows11"}};

std::wstring HostileIniName(size_t nLook, size_t nRow) {
  return L"HOSTILE" + std::to_wstring(nLook) + L"_" + std::to_wstring(nRow) + L"_INI";
}

// Each look and row as an INI of its own, all in one module.
std::vector<resfixture::Resource> HostileSizeInis() {
  static std::vector<std::wstring> names;
  std::vector<resfixture::Resource> out;
  names.clear();
  names.reserve(std::size(kHostileLooks) * std::size(kHostileSizes));
  for (size_t nLook = 0; nLook < std::size(kHostileLooks); ++nLook) {
    for (size_t nRow = 0; nRow < std::size(kHostileSizes); ++nRow) {
      const HostileSizes& h = kHostileSizes[nRow];
      std::string ini = std::string("[Theme]\r\nCompatibility = ") + kHostileLooks[nLook].compatibility + "\r\n";
      for (const char* pszSection : {"CommandBars.Frame", "Frame"}) {
        ini += std::string("[") + pszSection + "]\r\n";
        ini += std::string("CaptionHeight = ") + h.caption + "\r\nFontSize = " + h.font + "\r\n";
        ini += std::string("CaptionButtonSize = ") + h.button + "\r\nMDIChildWindowCaptionButtonSize = " + h.button +
               "\r\nIconMargin = " + h.button + " " + h.button + "\r\nCaptionButtonMargin = " + h.button + " " +
               h.button + "\r\n";
      }
      names.push_back(HostileIniName(nLook, nRow));
      out.push_back({L"TEXTFILE", names.back().c_str(), resfixture::Text(ini)});
    }
  }
  return out;
}

}  // namespace

// An INI's caption height, font size and caption button sizes are held to
// their ranges (caption 0 to 128, buttons and margins no larger than 128
// and 64, the font 1 to 96 pixels or the system's): the client area stays
// inside the window below the caption, the minimum track size is sane, and
// each caption button is drawn at most 128 pixels a side. For the
// Office-style frame and the native Windows 10 and 11 frames, each INI
// claiming its look so that the frame is drawn.
TEST_F(ModernFrame, HostileFrameSizesAreHeldToTheirRanges) {
  resfixture::Module module(HostileSizeInis());
  ASSERT_NE(module.Get(), nullptr);
  for (size_t nLook = 0; nLook < std::size(kHostileLooks); ++nLook) {
    for (size_t i = 0; i < std::size(kHostileSizes); ++i) {
      SCOPED_TRACE(testing::Message() << kHostileLooks[nLook].compatibility << ", row " << i);
      ASSERT_TRUE(KTPResourceImages()->SetHandle(module.Get(), HostileIniName(nLook, i).c_str()));
      Open(0, WS_OVERLAPPEDWINDOW, kHostileLooks[nLook].nNative);
      CKTPFrameThemeModernUI* p = Painter();
      ASSERT_NE(p, nullptr);
      EXPECT_GE(p->GetCaptionHeight(), 0);
      EXPECT_LE(p->GetCaptionHeight(), kKTPFrameMaxCaptionHeight);
      const CSize szButton = p->GetCaptionButtonSize(SC_CLOSE, m_frame.GetSafeHwnd());
      EXPECT_LE(szButton.cx, kKTPFrameMaxCaptionButton);
      EXPECT_LE(szButton.cy, kKTPFrameMaxCaptionButton);
      EXPECT_GE(szButton.cx, 0);
      EXPECT_LE(p->m_szChildCaptionButton.cx, kKTPFrameMaxCaptionButton);
      EXPECT_LE(p->m_rcIconMargin.left, kKTPFrameMaxMargin);
      LOGFONTW lf{};
      ASSERT_NE(p->GetCaptionFont()->GetSafeHandle(), nullptr);
      ::GetObjectW(p->GetCaptionFont()->GetSafeHandle(), sizeof(lf), &lf);
      const long long nFontHeight = std::llabs(static_cast<long long>(lf.lfHeight));
      EXPECT_GT(nFontHeight, 0) << lf.lfHeight;
      EXPECT_LE(nFontHeight, kKTPFrameMaxFontSize) << lf.lfHeight;

      // The client area lies inside the window, below the caption.
      CRect rcWindow, rcClient;
      m_frame.GetWindowRect(&rcWindow);
      m_frame.GetClientRect(&rcClient);
      m_frame.ClientToScreen(&rcClient);
      EXPECT_GE(rcClient.top, rcWindow.top);
      EXPECT_LE(rcClient.bottom, rcWindow.bottom);
      EXPECT_LE(rcClient.top, rcClient.bottom);
      EXPECT_GE(Hook()->GetCaptionHeight(), 0);
      MINMAXINFO mmi{};
      m_frame.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
      EXPECT_GT(mmi.ptMinTrackSize.x, 0);
      EXPECT_LT(mmi.ptMinTrackSize.x, 2000);
      EXPECT_GE(mmi.ptMinTrackSize.y, 0);
      EXPECT_LT(mmi.ptMinTrackSize.y, 1000);

      // Drawn: the caption buttons are laid out and rendered at their sizes.
      m_frame.SendMessage(WM_NCACTIVATE, TRUE, 0);
      Hook()->UpdateCaptionButtons();
      commandbars_test::Canvas canvas(rcWindow.Width(), rcWindow.Height(), kPaper);
      p->DrawFrame(canvas.DC(), Hook());
      CKTPControl* pClose = Hook()->GetCaptionButtons()->FindControl(SC_CLOSE);
      ASSERT_NE(pClose, nullptr);
      EXPECT_LE(pClose->GetRect().Width(), kKTPFrameMaxCaptionButton);
      EXPECT_LE(pClose->GetRect().Height(), kKTPFrameMaxCaptionButton);
      TearDown();
      SetUp();
    }
  }
}

// --- A change of the system colours. ---

namespace {

// The system's colours as the frames compare them: the active caption's
// replaced while a test says so.
COLORREF g_clrModernFakeCaption = CLR_INVALID;
COLORREF ModernFakeSystemColor(int nIndex) {
  return nIndex == COLOR_ACTIVECAPTION && g_clrModernFakeCaption != CLR_INVALID ? g_clrModernFakeCaption
                                                                                 : ::GetSysColor(nIndex);
}

}  // namespace

// The shared parts name system colours, which a parse fixes: after a change
// of the system's colours (high contrast switched on, say) a frame's next
// paint or metrics refresh reads them again, once, into a context of the
// colours of now, and another frame of the look takes the same new parts;
// paints in unchanged colours read nothing. For the Office-style frame and
// the native Windows 10 and 11 frames. (The colours are changed through the
// frames' seam: Wine keeps SetSysColors for every process of the prefix.)
TEST_F(ModernFrame, SharedPartsFollowAChangeOfTheSystemColours) {
  KTPSetFrameSystemColorSource(&ModernFakeSystemColor);
  // Colours no test read parts in before, so that each change parses.
  int nFake = 0;
  auto change = [&nFake]() { g_clrModernFakeCaption = RGB(3, 5, 7 + ++nFake); };
  for (int nNative : {0, 10, 11}) {
    SCOPED_TRACE(nNative);
    Open(0, WS_OVERLAPPEDWINDOW, nNative);
    auto make = [&]() -> std::unique_ptr<CKTPFrameThemeModernUI> {
      if (nNative == 10) return std::make_unique<CKTPFrameThemeNativeWindows10>(m_pLook);
      if (nNative == 11) return std::make_unique<CKTPFrameThemeNativeWindows11>(m_pLook);
      return std::make_unique<CKTPFrameThemeOffice2013>(m_pLook);
    };
    change();
    std::unique_ptr<CKTPFrameThemeModernUI> pFrame = make(), pOther = make();
    pFrame->RefreshMetrics();
    pOther->RefreshMetrics();
    ASSERT_TRUE(pFrame->m_pBorderTop->IsLoaded());
    ASSERT_EQ(pFrame->m_pBorderTop, pOther->m_pBorderTop) << "one set of parts";
    CKTPModernUIFrameBorder* pFirst = pFrame->m_pBorderTop;
    CRect rc;
    m_frame.GetWindowRect(&rc);
    commandbars_test::Canvas canvas(rc.Width(), rc.Height(), kPaper);
    const int nParses = CKTPFrameThemeModernUI::GetSharedPartsParseCount();
    pFrame->DrawFrame(canvas.DC(), Hook());
    pFrame->RefreshMetrics();
    EXPECT_EQ(CKTPFrameThemeModernUI::GetSharedPartsParseCount(), nParses) << "unchanged colours: nothing read";
    EXPECT_EQ(pFrame->m_pBorderTop, pFirst);

    change();
    pFrame->DrawFrame(canvas.DC(), Hook());
    EXPECT_EQ(CKTPFrameThemeModernUI::GetSharedPartsParseCount(), nParses + 1)
        << "a paint after the change read the parts again";
    EXPECT_NE(pFrame->m_pBorderTop, pFirst);
    EXPECT_TRUE(pFrame->m_pBorderTop->IsLoaded());
    EXPECT_TRUE(pFrame->m_pButtonClose->IsLoaded());
    pOther->RefreshMetrics();
    EXPECT_EQ(pOther->m_pBorderTop, pFrame->m_pBorderTop) << "the other frame takes the same new parts";
    EXPECT_EQ(pOther->m_pButtonClose, pFrame->m_pButtonClose);
    pFrame->DrawFrame(canvas.DC(), Hook());
    EXPECT_EQ(CKTPFrameThemeModernUI::GetSharedPartsParseCount(), nParses + 1) << "once";

    change();
    pOther->RefreshMetrics();
    EXPECT_EQ(CKTPFrameThemeModernUI::GetSharedPartsParseCount(), nParses + 2)
        << "a metrics refresh follows the colours too";
    EXPECT_NE(pOther->m_pBorderTop, pFrame->m_pBorderTop);
    pFrame.reset();
    pOther.reset();
    TearDown();
    SetUp();
  }
  g_clrModernFakeCaption = CLR_INVALID;
  KTPSetFrameSystemColorSource(nullptr);
}
