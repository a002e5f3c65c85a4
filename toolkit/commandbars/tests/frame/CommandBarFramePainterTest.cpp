// The frame painter base: the caption text with the application-title split,
// the icon rule, caption-button sizes, the "CommandBars.Frame" metrics at
// two DPIs, and its life inside the paint manager that owns it.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "toolkit/commandbars/frame/markup/KTPFrameThemeOffice2007System.h"
#include "toolkit/commandbars/frame/markup/KTPMarkupThemePart.h"
#include "toolkit/commandbars/tests/frame/FrameTestKit.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsCanvas.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/system/KTPDpi.h"

using namespace frame_test;

namespace {

// The tests call the painter directly and judge it by the pixels it leaves on a canvas and by the
// sizes and rectangles it hands back. The fixture makes a new look for each test and borrows the
// painter that look owns; tests that walk a table of cases renew both themselves by calling
// TearDown and SetUp. The last test does without the fixture and runs the default frame through a
// real frame hook. Some state belongs to the whole process (the theme store, the DPI and the
// composition query), so a test that changes it puts it back at its end.
constexpr COLORREF kPaper = RGB(255, 0, 255);
constexpr COLORREF kText = RGB(200, 0, 0);
constexpr COLORREF kTitle = RGB(0, 0, 200);
constexpr COLORREF kInactive = RGB(0, 150, 0);

// The columns holding pixels of one colour: first and last, -1 without any.
struct Columns {
  int nFirst = -1;
  int nLast = -1;
};
// Matches the colour exactly, so pixels blended with the background do not count. One hit settles
// a column; as x only grows, the first hit fixes nFirst and each later one moves nLast.
Columns ColumnsOf(commandbars_test::Canvas& canvas, COLORREF clr) {
  Columns c;
  for (int x = 0; x < canvas.Width(); ++x)
    for (int y = 0; y < canvas.Height(); ++y)
      if (canvas.At(x, y) == clr) {
        if (c.nFirst < 0) c.nFirst = x;
        c.nLast = x;
        break;
      }
  return c;
}

// The look owns the painter, so m_pPainter is valid only until TearDown releases the look.
class FramePainterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pLook = new CFrameTestLook;
    // Painter() makes the frame painter on its first call and refreshes it then, so a test starts
    // with a refresh count of 1.
    m_pPainter = m_pLook->Painter();
    m_pPainter->m_clrActiveCaptionText.SetStandardValue(kText);
    m_pPainter->m_clrApplicationTitleText.SetStandardValue(kTitle);
    m_pPainter->m_clrInactiveCaptionText.SetStandardValue(kInactive);
  }
  void TearDown() override {
    // A test may already have destroyed the window itself; the handle is null then.
    if (m_frame.GetSafeHwnd()) m_frame.DestroyWindow();
    m_pLook->InternalRelease();
  }
  // A frame titled "App" showing lpszText.
  void MakeFrame(LPCWSTR lpszText, DWORD dwStyle, DWORD dwExStyle = 0) {
    // m_frame is a member of the fixture, so it must not delete itself when its window goes.
    m_frame.m_bAutoDelete = FALSE;
    // A failed assertion here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(m_frame.Create(nullptr, lpszText, WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 200)));
    // FWS_PREFIXTITLE is cleared first, so that dwStyle alone decides whether the frame has it;
    // dwExStyle replaces the whole extended style.
    m_frame.SetTitle(L"App");
    ::SetWindowLongW(m_frame.GetSafeHwnd(), GWL_STYLE,
                     (::GetWindowLongW(m_frame.GetSafeHwnd(), GWL_STYLE) & ~FWS_PREFIXTITLE) | dwStyle);
    ::SetWindowLongW(m_frame.GetSafeHwnd(), GWL_EXSTYLE, dwExStyle);
    // Set again last, so that the painter reads exactly lpszText whatever the title and style
    // changes did to the window's text.
    m_frame.SetWindowText(lpszText);
  }

  CFrameTestLook* m_pLook = nullptr;
  CTestFramePainter* m_pPainter = nullptr;
  CRecordingFrame m_frame;
};

}  // namespace

// Tells prefix and title apart by colour: the title's colour on the canvas means a split caption,
// and its absence a caption drawn in one colour.
TEST_F(FramePainterTest, CaptionTextSplitsOffTheApplicationTitle) {
  struct SplitCase {
    const char* name;
    LPCWSTR lpszText;
    DWORD dwStyle;
    DWORD dwExStyle;
    BOOL bActive;
    // Asks for centring, while bWholeCentred says whether it shows: the second case asks for it
    // and still expects the text at the left edge.
    BOOL bCentred;
    bool bTitleColour;   // the title drawn in its own colour
    bool bWholeCentred;  // one piece, centred
  } cases[] = {
      {"prefix title, active", L"Doc - App", FWS_PREFIXTITLE, 0, TRUE, FALSE, true, false},
      {"prefix title, centred: never centred", L"Doc - App", FWS_PREFIXTITLE, 0, TRUE, TRUE, true, false},
      {"prefix title, inactive", L"Doc - App", FWS_PREFIXTITLE, 0, FALSE, FALSE, false, false},
      {"prefix title, right-to-left layout", L"Doc - App", FWS_PREFIXTITLE, WS_EX_LAYOUTRTL, TRUE, FALSE, false,
       false},
      {"no prefix-title style", L"Doc - App", 0, 0, TRUE, FALSE, false, false},
      {"text not ending with the title, centred", L"App - Doc", FWS_PREFIXTITLE, 0, TRUE, TRUE, false, true},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    // GoogleTest runs SetUp and TearDown once around the whole test. Releasing first and setting
    // up again gives each case a fresh look and keeps the calls paired: the last look made here is
    // released by the closing TearDown.
    TearDown();
    SetUp();
    MakeFrame(c.lpszText, c.dwStyle, c.dwExStyle);
    m_pPainter->m_bCaptionCenterAligned = c.bCentred;
    commandbars_test::Canvas canvas(400, 30, kPaper);
    m_pPainter->DrawCaptionText(canvas.DC(), CRect(0, 0, 400, 30), &m_frame, c.bActive);
    const Columns text = ColumnsOf(canvas, c.bActive ? kText : kInactive);
    const Columns title = ColumnsOf(canvas, kTitle);
    ASSERT_GE(text.nFirst, 0) << "the text is drawn";
    if (c.bTitleColour) {
      ASSERT_GE(title.nFirst, 0) << "the application title in its own colour";
      // At least one column free of both colours lies between them: a prefix ending at column 40
      // lets the title start at 42 or later.
      EXPECT_GE(title.nFirst, text.nLast + 2) << "after the prefix";
      EXPECT_LT(text.nFirst, 5) << "from the left edge";
    } else {
      EXPECT_LT(title.nFirst, 0) << "one colour only";
    }
    if (c.bWholeCentred) {
      // Compares the gaps on both sides: text in columns 180 to 219 leaves 180 on the left and 400
      // - 1 - 219 = 180 on the right. The 3 pixels allow for rounding and uneven glyph edges.
      EXPECT_NEAR(text.nFirst, 400 - 1 - text.nLast, 3) << "centred";
    } else if (!c.dwExStyle) {
      // The right-to-left case is left out, as its text need not start at the left.
      EXPECT_LT(text.nFirst, 5) << "from the left edge";
    }
    m_frame.DestroyWindow();
  }
}

// A look naming no caption colours (-1, as a theme without its INI leaves
// them) writes in the system's caption colours; the application title of a
// split caption keeps the text's colour.
TEST_F(FramePainterTest, CaptionTextWithoutColoursTakesTheSystemsCaptionColours) {
  for (BOOL bActive : {TRUE, FALSE}) {
    SCOPED_TRACE(bActive ? "active" : "inactive");
    TearDown();
    SetUp();
    m_pPainter->m_clrActiveCaptionText.SetStandardValue(static_cast<COLORREF>(-1));
    m_pPainter->m_clrApplicationTitleText.SetStandardValue(static_cast<COLORREF>(-1));
    m_pPainter->m_clrInactiveCaptionText.SetStandardValue(static_cast<COLORREF>(-1));
    MakeFrame(L"Doc - App", FWS_PREFIXTITLE);
    commandbars_test::Canvas canvas(400, 30, kPaper);
    m_pPainter->DrawCaptionText(canvas.DC(), CRect(0, 0, 400, 30), &m_frame, bActive);
    const COLORREF clrSystem = ::GetSysColor(bActive ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
    const Columns text = ColumnsOf(canvas, clrSystem);
    ASSERT_GE(text.nFirst, 0) << "the text in the system's caption colour";
    // The width shows that more than a short piece of the caption has this colour.
    EXPECT_GT(text.nLast - text.nFirst, 30) << "prefix and title alike";
    // Any third colour fails, be it a title drawn in a colour of its own or blended glyph edges.
    for (int x = 0; x < canvas.Width(); ++x)
      for (int y = 0; y < canvas.Height(); ++y)
        ASSERT_TRUE(canvas.At(x, y) == kPaper || canvas.At(x, y) == clrSystem) << x << "," << y;
    m_frame.DestroyWindow();
  }
}

TEST_F(FramePainterTest, FrameIconFollowsTheSystemsRule) {
  // A window class can be registered only once in a process, so the static keeps the atom if the
  // test runs again. The class names no icon, so a window has only what WM_SETICON gives it.
  static const ATOM atom = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KtpFramePainterIconless";
    return ::RegisterClassW(&wc);
  }();
  ASSERT_NE(atom, 0);
  // A shared system icon, which must not be destroyed.
  const HICON hOwn = ::LoadIconW(nullptr, IDI_INFORMATION);
  struct IconCase {
    const char* name;
    DWORD dwStyle;
    DWORD dwExStyle;
    bool bSetIcon;
    bool bShows;
    // The icon found must be the one set. False claims nothing about which icon it is, as in the
    // second case, which shows one all the same.
    bool bOwnIcon;
  } cases[] = {
      {"overlapped window with its own icon", WS_OVERLAPPEDWINDOW, 0, true, true, true},
      {"overlapped window without icons: the system's", WS_OVERLAPPEDWINDOW, 0, false, true, false},
      {"tool window", WS_OVERLAPPEDWINDOW, WS_EX_TOOLWINDOW, true, false, false},
      {"no system menu", WS_OVERLAPPED | WS_CAPTION, 0, true, false, false},
      {"dialog frame only, no icons", WS_POPUP | WS_DLGFRAME | WS_SYSMENU, 0, false, false, false},
      {"modal dialog frame, no icons", WS_OVERLAPPEDWINDOW, WS_EX_DLGMODALFRAME, false, false, false},
      {"dialog frame only, with its own icon", WS_POPUP | WS_DLGFRAME | WS_SYSMENU, 0, true, true, true},
  };
  // The left and right margins differ, so that a mix-up or a missing one changes the advance.
  m_pPainter->m_rcIconMargin = CRect(3, 0, 5, 0);
  for (const IconCase& c : cases) {
    SCOPED_TRACE(c.name);
    const HWND hWnd = ::CreateWindowExW(c.dwExStyle, L"KtpFramePainterIconless", L"icon", c.dwStyle, 0, 0, 200, 100,
                                        nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(hWnd, nullptr);
    if (c.bSetIcon) ::SendMessageW(hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(hOwn));
    const HICON hIcon = CKTPFramePaintManager::GetSmallFrameIcon(hWnd);
    EXPECT_EQ(hIcon != nullptr, c.bShows);
    if (c.bOwnIcon) EXPECT_EQ(hIcon, hOwn);

    // Drawn at the caption's left: the caption starts after it, or where
    // it was without one.
    CWnd wnd;
    // The wrapper only borrows the handle; it is detached below before the window is destroyed.
    wnd.Attach(hWnd);
    CKTPCommandBarsFrameHook hook;
    CKTPCommandBars owner;
    owner.SetSite(&wnd);
    owner.SetPaintManager(m_pLook);
    hook.SetCommandBars(&owner);
    commandbars_test::Canvas canvas(200, 30, kPaper);
    CRect rcCaption(10, 0, 200, 30);
    // Returns the width used and also moves the left edge of rcCaption, which is passed by
    // reference.
    const int nAdvance = m_pPainter->DrawFrameIcon(canvas.DC(), &hook, rcCaption);
    const int nIcon = ::GetSystemMetrics(SM_CXSMICON);
    // With a small icon 16 pixels wide the advance is 3 + 16 + 5 = 24, and the caption then starts
    // at 10 + 24 = 34.
    EXPECT_EQ(nAdvance, c.bShows ? 3 + nIcon + 5 : 0);
    EXPECT_EQ(rcCaption.left, 10 + nAdvance);
    EXPECT_EQ(canvas.Ink() > 0, c.bShows);
    // The look outlives this pass, while the hook and the owner are locals, so the links between
    // them are undone before they go.
    hook.SetCommandBars(nullptr);
    owner.SetPaintManager(nullptr);
    wnd.Detach();
    ::DestroyWindow(hWnd);
  }

  // A frame icon set on the painter wins, at its size.
  m_pPainter->SetIcon(hOwn, CSize(24, 24));
  commandbars_test::Canvas canvas(200, 30, kPaper);
  CRect rcCaption(0, 0, 200, 30);
  // This hook has no command bars and so no site: the painter's own icon has to do without a
  // window to ask.
  CKTPCommandBarsFrameHook hook;
  EXPECT_EQ(m_pPainter->DrawFrameIcon(canvas.DC(), &hook, rcCaption), 3 + 24 + 5);
  // The icon starts after the left margin of 3 and is centred in height: (30 - 24) / 2 = 3, so it
  // covers 3 to 27 both ways.
  EXPECT_GT(canvas.Ink(CRect(3, 3, 27, 27)), 0);
  EXPECT_EQ(CKTPFramePaintManager::GetSmallFrameIcon(static_cast<HWND>(nullptr)), nullptr);
}

TEST_F(FramePainterTest, ChildWindowsGetTheChildCaptionButtonSizeWhateverTheId) {
  m_pPainter->m_szCaptionButton = CSize(21, 21);
  m_pPainter->m_szChildCaptionButton = CSize(16, 14);
  m_frame.m_bAutoDelete = FALSE;
  ASSERT_TRUE(m_frame.Create(nullptr, L"frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
  CWnd child;
  ASSERT_TRUE(child.CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_CAPTION | WS_SYSMENU,
                             CRect(0, 0, 100, 100), &m_frame, 1));
  // 0 is no system command; it shows that the window decides the size and not the id.
  for (int nId : {SC_CLOSE, SC_MAXIMIZE, SC_MINIMIZE, SC_RESTORE, 0}) {
    SCOPED_TRACE(nId);
    EXPECT_EQ(m_pPainter->GetCaptionButtonSize(nId, child.GetSafeHwnd()), CSize(16, 14));
    EXPECT_EQ(m_pPainter->GetCaptionButtonSize(nId, m_frame.GetSafeHwnd()), CSize(21, 21));
    EXPECT_EQ(m_pPainter->GetCaptionButtonSizeDefault(nId), CSize(21, 21));
  }
  child.DestroyWindow();
}

// "CommandBars.Frame" of the product theme, given at 96 DPI.
TEST_F(FramePainterTest, FrameMetricsComeFromTheThemeAtTheCurrentDpi) {
  // The store is shared by the whole process, so the theme and the DPI set here are undone after
  // the loop.
  CKTPResourceImages* pStore = KTPResourceImages();
  ASSERT_TRUE(pStore->SetHandle(::GetModuleHandleW(nullptr), L"KestroTheme.ini"));
  struct DpiCase {
    int nDpi;
    // Expected values in pixels: the second row is the first times 192 / 96 = 2, so a button of 25
    // x 19 becomes 50 x 38.
    CRect rcIconMargin;
    CSize szButton;
  } cases[] = {
      {96, CRect(2, 0, 4, 0), CSize(25, 19)},
      {192, CRect(4, 0, 8, 0), CSize(50, 38)},
  };
  for (const DpiCase& c : cases) {
    SCOPED_TRACE(c.nDpi);
    // Must come before the painter is made and refreshed, since its metrics are scaled at the DPI
    // then in force.
    KTPDpiHelper()->Init(c.nDpi, c.nDpi, TRUE);
    CTestFramePainter painter(m_pLook);
    // Already in pixels, 44 at 192 DPI; the refresh must neither replace it nor scale it once
    // more.
    painter.m_nCaptionHeight = KTPDpiHelper()->ScaleY(22);
    painter.RefreshMetrics();
    EXPECT_EQ(painter.m_rcIconMargin, c.rcIconMargin);
    EXPECT_EQ(painter.m_rcCaptionButtonMargin, CRect(0, 0, 0, 0));
    EXPECT_EQ(painter.m_szCaptionButton, c.szButton);
    EXPECT_TRUE(painter.m_bCaptionCenterAligned);
    EXPECT_EQ(painter.GetCaptionHeight(), KTPDpiHelper()->ScaleY(22)) << "a key the theme lacks keeps its value";
    // Guards against scaling a value already scaled: at 192 DPI a width of 50 would otherwise grow
    // to 100.
    painter.RefreshMetrics();
    EXPECT_EQ(painter.m_szCaptionButton, c.szButton) << "refreshing again changes nothing";
  }
  KTPDpiHelper()->Init(96, 96, TRUE);
  // A null INI name leaves the store without a theme for the check below and for later tests.
  pStore->SetHandle(::GetModuleHandleW(nullptr), nullptr);

  // Without a theme the values stay.
  CTestFramePainter painter(m_pLook);
  painter.m_szCaptionButton = CSize(30, 20);
  painter.RefreshMetrics();
  EXPECT_EQ(painter.m_szCaptionButton, CSize(30, 20));
  EXPECT_FALSE(painter.m_bCaptionCenterAligned);
}

// The paint manager makes its frame painter once, refreshes it with itself
// and gives its caption font the height it is told.
TEST_F(FramePainterTest, PaintManagerOwnsRefreshesAndSizesItsFramePainter) {
  // SetUp has already made the painter through Painter(), so this call must find the same one.
  EXPECT_EQ(m_pLook->GetFramePaintManager(), m_pPainter) << "made once";
  EXPECT_EQ(m_pPainter->m_nRefreshes, 1) << "and refreshed when made";
  m_pLook->RefreshMetrics();
  EXPECT_EQ(m_pPainter->m_nRefreshes, 2) << "and with its paint manager";
  LOGFONTW lf{};
  // A negative height is the character height without internal leading; the font override below
  // keeps that sign.
  lf.lfHeight = -12;
  lstrcpyW(lf.lfFaceName, L"Tahoma");
  m_pPainter->GetCaptionFont()->SetStandardFont(&lf);
  m_pPainter->m_szCaptionButton = CSize(30, 20);
  // Overrides the height only for the font in use: 30 gives an lfHeight of -30, and 0 further down
  // brings the standard font back.
  m_pLook->SetFontHeight(30);
  LOGFONTW lfNow{};
  ASSERT_NE(::GetObjectW(m_pPainter->GetCaptionFont()->GetSafeHandle(), sizeof(lfNow), &lfNow), 0);
  EXPECT_EQ(lfNow.lfHeight, -30);
  EXPECT_FALSE(m_pPainter->GetCaptionFont()->IsStandardFont());
  m_pLook->SetFontHeight(0);
  EXPECT_TRUE(m_pPainter->GetCaptionFont()->IsStandardFont());

  // The base look makes the markup-drawn default frame.
  auto* pPlain = new CCommandBarsTestTheme;
  CKTPFramePaintManager* pBase = pPlain->GetFramePaintManager();
  ASSERT_NE(pBase, nullptr);
  EXPECT_NE(dynamic_cast<CKTPFrameThemeOffice2007System*>(pBase), nullptr);
  EXPECT_EQ(pPlain->GetFramePaintManager(), pBase);
  pPlain->InternalRelease();
}

// This program carries no archive of the default frame's parts, as the
// programs carry none: loading is tried once, every part stays empty, and
// the frame draws its borders and caption background in the system's
// caption colour of its state, so that nothing of an earlier paint stays: a
// second paint leaves exactly the pixels of the first (on what the last
// paint left, the caption text thickened with each one).
TEST(DefaultFrameWithoutArchive, PartsStayEmptyTheCaptionAndBordersInTheSystemColour) {
  // Reports composition as off, so that the frame is drawn by the painter; the null at the end of
  // the test removes the query again.
  KTPSetPaintManagerCompositionQuery([]() -> BOOL { return FALSE; });
  auto* pLook = new CCommandBarsTestTheme;
  CFrameWnd frame;
  frame.m_bAutoDelete = FALSE;
  ASSERT_TRUE(frame.Create(nullptr, L"Frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 240, 160)));
  {
    // The inner scope ends the command bars, and their hook with them, before the frame is
    // destroyed and the look released.
    CKTPCommandBars owner;
    owner.SetSite(&frame);
    owner.SetPaintManager(pLook);
    ASSERT_TRUE(owner.EnableFrameTheme(TRUE));
    auto* pFrame = dynamic_cast<CKTPFrameThemeOffice2007System*>(owner.GetFrameHook()->GetFramePaintManager());
    ASSERT_NE(pFrame, nullptr);
    // True means only that loading was tried; the loop below shows that no part came of it.
    EXPECT_TRUE(pFrame->ArePartsLoaded());
    for (int i = 0; i < CKTPFrameThemeOffice2007System::PartCount; ++i) EXPECT_FALSE(pFrame->GetPart(i)->IsLoaded());
    CRect rc;
    frame.GetWindowRect(&rc);
    CRect rcClient;
    frame.GetClientRect(&rcClient);
    frame.ClientToScreen(&rcClient);
    // From screen to window coordinates, in which the canvas and the caption rectangle are given:
    // (0, 0) is the window's corner.
    rcClient.OffsetRect(-rc.TopLeft());
    for (const BOOL bActive : {TRUE, FALSE}) {
      SCOPED_TRACE(bActive ? "active" : "inactive");
      // Sent by hand, so the state does not depend on which window the desktop has really
      // activated.
      frame.SendMessage(WM_NCACTIVATE, bActive, 0);
      ASSERT_EQ(owner.GetFrameHook()->IsFrameActive(), bActive);
      const COLORREF clrCaption = ::GetSysColor(bActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
      // The green stands for pixels nobody painted; the border checks would find any left over.
      commandbars_test::Canvas canvas(rc.Width(), rc.Height(), RGB(0, 128, 0));
      pFrame->DrawFrame(canvas.DC(), owner.GetFrameHook());
      const CRect rcCaption = pFrame->GetCaptionRect(owner.GetFrameHook());
      // Sampled near the top edge and off the centre, since only a pixel free of text and buttons
      // shows the plain background.
      EXPECT_EQ(canvas.At(rcCaption.CenterPoint().x - 40, rcCaption.top + 1), clrCaption) << "caption background";
      // Every border pixel beside and under the client area.
      const struct {
        const char* side;
        CRect rc;
      } borders[] = {{"left", CRect(0, rcCaption.bottom, rcClient.left, rc.Height())},
                     {"right", CRect(rcClient.right, rcCaption.bottom, rc.Width(), rc.Height())},
                     {"bottom", CRect(0, rcClient.bottom, rc.Width(), rc.Height())}};
      for (const auto& border : borders) {
        // An empty rectangle would let the loops below pass without looking at a single pixel.
        ASSERT_FALSE(border.rc.IsRectEmpty()) << border.side;
        for (int y = border.rc.top; y < border.rc.bottom; ++y)
          for (int x = border.rc.left; x < border.rc.right; ++x)
            ASSERT_EQ(canvas.At(x, y), clrCaption) << border.side << " border at " << x << "," << y;
      }
      std::vector<COLORREF> first;
      for (int y = rcCaption.top; y < rcCaption.bottom; ++y)
        for (int x = rcCaption.left; x < rcCaption.right; ++x) first.push_back(canvas.At(x, y));
      // Drawn over the first paint without clearing the canvas, so text blended onto its own
      // earlier edges would show as changed pixels.
      pFrame->DrawFrame(canvas.DC(), owner.GetFrameHook());
      int nChanged = 0;
      // Runs through the saved pixels in the order they were stored, row by row, so both pairs of
      // loops must stay alike.
      size_t i = 0;
      for (int y = rcCaption.top; y < rcCaption.bottom; ++y)
        for (int x = rcCaption.left; x < rcCaption.right; ++x) nChanged += canvas.At(x, y) != first[i++];
      EXPECT_EQ(nChanged, 0) << "caption pixels a second paint changed";
    }
    owner.EnableFrameTheme(FALSE);
  }
  frame.DestroyWindow();
  pLook->InternalRelease();
  KTPSetPaintManagerCompositionQuery(nullptr);
}
