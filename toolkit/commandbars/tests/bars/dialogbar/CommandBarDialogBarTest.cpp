// The dialog bar: its size from the client size of its state with margins
// and caption, the caption's controls (close button, caption text and its
// menu), the hosted window below the caption, the sizing borders, the free
// resize that stops at the minimum size and keeps the docked and floating
// sizes apart, and what counts as focus inside the bar.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <vector>

#include "toolkit/commandbars/tests/testkit/CommandBarTestBar.h"
#include "platform/frame/FrameLayout.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsCanvas.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsTestTheme.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/dialogbar/KTPDialogBar.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/docking/KTPDockContext.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"

using namespace commandbar_test;

namespace {

// The test look, with a dialog bar's caption measured as the looks measure
// it (the gripper of a dialog bar is its caption strip): kCaptionWidth wide
// at the left, kCaptionHeight high.
class CDialogBarTestTheme : public CCommandBarsTestTheme {
 public:
  static constexpr int kCaptionWidth = 6;
  static constexpr int kCaptionHeight = 22;
  CSize DrawBarGripper(CDC* pDC, CKTPCommandBar* pBar, BOOL bDraw) override {
    if (pBar && pBar->IsDialogBar()) return DrawDialogBarGripper(pDC, pBar, bDraw);
    return CCommandBarsTestTheme::DrawBarGripper(pDC, pBar, bDraw);
  }
  CSize DrawDialogBarGripper(CDC* /*pDC*/, CKTPCommandBar* /*pBar*/, BOOL /*bDraw*/) override {
    return CSize(kCaptionWidth, kCaptionHeight);
  }
};
using Theme = CDialogBarTestTheme;

constexpr int kMargin = 3;
constexpr int kClient = 200;
// The whole bar for the default client size.
constexpr int kBarWidth = kClient + 2 * kMargin;
constexpr int kBarHeight = kClient + 2 * kMargin + Theme::kCaptionHeight;

CKTPDialogBar::CControlCaptionPopup* CaptionOf(CKTPDialogBar* pBar) {
  return dynamic_cast<CKTPDialogBar::CControlCaptionPopup*>(
      pBar->GetControls()->FindControl(CKTPDialogBar::kIdCaptionPopup));
}
CKTPControl* CloseButtonOf(CKTPDialogBar* pBar) {
  return pBar->GetControls()->FindControl(CKTPDialogBar::kIdButtonHide);
}
CRect WindowRect(CWnd* pWnd) {
  CRect rc;
  ::GetWindowRect(pWnd->GetSafeHwnd(), &rc);
  return rc;
}
// A child's rectangle in its parent's client coordinates.
CRect ChildRect(HWND hWnd) {
  CRect rc;
  ::GetWindowRect(hWnd, &rc);
  ::MapWindowPoints(HWND_DESKTOP, ::GetParent(hWnd), reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

// A frame-less owner with a dialog bar in it, and a hosted window to give it.
class DialogBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_site.CreateSite(WS_OVERLAPPEDWINDOW));
    m_owner.reset(new CKTPCommandBars());
    m_owner->SetSite(&m_site);
    m_owner->SetPaintManager(m_look.get());
    MakeBar();
  }
  void TearDown() override {
    KTPMouseManager()->SendTrackLost();
    m_owner.reset();
    m_bar.reset();
    m_site.DestroyWindow();
    KTPDpiHelper()->Init(96, 96, TRUE);
  }
  void MakeBar() {
    m_bar.reset(new CKTPDialogBar());
    m_bar->SetTitle(L"Properties");
    m_owner->AddToolBar(m_bar.get());
  }
  // Floats the bar at a known place, laid out for its floating size.
  void Float(CPoint pt = CPoint(200, 150)) {
    ASSERT_TRUE(m_owner->FloatCommandBar(m_bar.get()));
    const CRect rc = WindowRect(m_bar.get());
    m_bar->SetWindowPos(nullptr, pt.x, pt.y, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // A window the bar hosts (a plain pop-up, as a dialog made on its own is).
  HWND MakeHosted() {
    return ::CreateWindowExW(0, L"STATIC", L"hosted", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                             nullptr, nullptr);
  }

  CRecordingSite m_site;
  Held<CKTPCommandBars> m_owner;
  Held<Theme> m_look{new Theme};
  Held<CKTPDialogBar> m_bar;
};

// --- The bar as a class. ---

TEST_F(DialogBarTest, IsANonCustomisableDialogBarThatClonesAsOne) {
  EXPECT_TRUE(m_bar->IsDialogBar());
  EXPECT_FALSE(m_bar->IsCustomizable());
  EXPECT_TRUE(m_bar->IsResizable());
  EXPECT_EQ(m_bar->GetMargins(), CRect(kMargin, kMargin, kMargin, kMargin));
  EXPECT_EQ(m_bar->GetMinimumSize(), CSize(50, 50));
  EXPECT_EQ(m_bar->GetDockedSize(), CSize(kClient, kClient));
  EXPECT_EQ(m_bar->GetFloatingSize(), CSize(kClient, kClient));
  EXPECT_EQ(m_bar->GetCaptionPopupBar()->GetPlacementFlags(), DWORD(ktpPopupDropDown));
  Held<CKTPCommandBar> clone(m_bar->Clone());
  EXPECT_TRUE(clone->IsKindOf(RUNTIME_CLASS(CKTPDialogBar)));
  EXPECT_EQ(clone->GetTitle(), L"Properties");
  CRuntimeClass* pClass = CRuntimeClass::FromName("CKTPDialogBar");
  ASSERT_NE(pClass, nullptr);
  Held<CCmdTarget> made(static_cast<CCmdTarget*>(pClass->CreateObject()));
  EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CKTPDialogBar)));
}

// Margins, sizes and the minimum follow the DPI the bar was made at.
TEST_F(DialogBarTest, SizesAreScaledAtCreation) {
  KTPDpiHelper()->Init(144, 144, TRUE);
  MakeBar();
  EXPECT_EQ(m_bar->GetMargins(), CRect(5, 5, 5, 5));
  EXPECT_EQ(m_bar->GetMinimumSize(), CSize(75, 75));
  EXPECT_EQ(m_bar->GetDockedSize(), CSize(300, 300));
  EXPECT_EQ(m_bar->GetFloatingSize(), CSize(300, 300));
}

// --- Layout. ---

TEST_F(DialogBarTest, LayoutAddsMarginsAndCaptionToTheClientSizeOfTheState) {
  struct Case {
    const char* name;
    BOOL bDocked;
    int nLength;
    DWORD dwMode;
    CSize sz;
  } cases[] = {
      {"floating", FALSE, -1, LM_MRUWIDTH | LM_HORZ | LM_COMMIT, {kBarWidth, kBarHeight}},
      {"floating ignores the length", FALSE, 10, LM_HORZ, {kBarWidth, kBarHeight}},
      {"docked in a row", TRUE, 1000, LM_HORZ | LM_HORZDOCK, {kBarWidth, kBarHeight}},
      {"docked in a column", TRUE, 1000, LM_VERTDOCK, {kBarWidth, kBarHeight}},
      {"stretched in a row", TRUE, 700, LM_STRETCH | LM_HORZ | LM_HORZDOCK, {700, kBarHeight}},
      {"stretched in a column", TRUE, 600, LM_STRETCH | LM_VERTDOCK, {kBarWidth, 600}},
      {"a short row limits the width", TRUE, 120, LM_HORZ | LM_HORZDOCK, {120, kBarHeight}},
      {"a short column limits the height", TRUE, 90, LM_VERTDOCK, {kBarWidth, 90}},
  };
  for (const Case& c : cases) {
    const CSize sz = c.bDocked ? m_bar->CalcDockingLayout(c.nLength, c.dwMode) : m_bar->CalcDynamicLayout(c.nLength, c.dwMode);
    EXPECT_EQ(sz, c.sz) << c.name;
    EXPECT_EQ(m_bar->GetCaptionHeight(), Theme::kCaptionHeight + kMargin) << c.name;
  }
}

TEST_F(DialogBarTest, CaptionControlsSitInTheCaptionStrip) {
  m_bar->CalcDynamicLayout(-1, LM_HORZ);
  CKTPControl* pClose = CloseButtonOf(m_bar.get());
  auto* pCaption = CaptionOf(m_bar.get());
  ASSERT_NE(pClose, nullptr);
  ASSERT_NE(pCaption, nullptr);
  EXPECT_TRUE(pClose->IsTemporary());
  EXPECT_TRUE(pCaption->IsTemporary());
  EXPECT_EQ(pClose->GetFlags(), 0x1Au);
  EXPECT_EQ(pCaption->GetFlags(), 0x1Eu);
  // Centred on the caption strip: 3 + 22 / 2 - 8.
  const int nTop = kMargin + Theme::kCaptionHeight / 2 - 8;
  const int nRight = kBarWidth - kMargin;
  EXPECT_EQ(pClose->GetRect(), CRect(nRight - 16, nTop, nRight, nTop + 16));
  EXPECT_EQ(pCaption->GetRect(), CRect(kMargin + Theme::kCaptionWidth, nTop, nRight - 16, nTop + 16));
  EXPECT_TRUE(pClose->IsVisible());
  EXPECT_TRUE(pCaption->IsVisible());
  // A second layout reuses them.
  const int nCount = m_bar->GetControlCount();
  m_bar->CalcDynamicLayout(-1, LM_HORZ);
  EXPECT_EQ(m_bar->GetControlCount(), nCount);
}

TEST_F(DialogBarTest, CaptionShowsTheTitleUntilACaptionTextIsSet) {
  m_bar->CalcDynamicLayout(-1, LM_HORZ);
  EXPECT_EQ(CaptionOf(m_bar.get())->GetCaption(), L"Properties");
  m_bar->SetTitle(L"Layers");
  m_bar->CalcDynamicLayout(-1, LM_HORZ);
  EXPECT_EQ(CaptionOf(m_bar.get())->GetCaption(), L"Layers");
  m_bar->SetCaption(L"Layer 3");
  m_bar->CalcDynamicLayout(-1, LM_HORZ);
  EXPECT_EQ(CaptionOf(m_bar.get())->GetCaption(), L"Layer 3");
  m_bar->SetCaption(L"");
  m_bar->CalcDynamicLayout(-1, LM_HORZ);
  EXPECT_EQ(CaptionOf(m_bar.get())->GetCaption(), L"Layers");
}

TEST_F(DialogBarTest, ANotCloseableBarKeepsItsCloseButtonHidden) {
  // Never closeable: no button is made.
  m_bar->SetCloseable(FALSE);
  m_bar->CalcDynamicLayout(-1, LM_HORZ);
  EXPECT_EQ(CloseButtonOf(m_bar.get()), nullptr);
  EXPECT_EQ(CaptionOf(m_bar.get())->GetRect().right, kBarWidth - kMargin) << "the caption takes the room";

  // Closeable, then not: the button stays, hidden.
  m_bar->SetCloseable(TRUE);
  m_bar->CalcDynamicLayout(-1, LM_HORZ);
  ASSERT_NE(CloseButtonOf(m_bar.get()), nullptr);
  m_bar->SetCloseable(FALSE);
  m_bar->CalcDynamicLayout(-1, LM_HORZ);
  CKTPControl* pClose = CloseButtonOf(m_bar.get());
  ASSERT_NE(pClose, nullptr);
  EXPECT_FALSE(pClose->IsVisible());
  EXPECT_EQ(pClose->GetHideFlags() & ktpHideGeneric, DWORD(ktpHideGeneric));
  EXPECT_EQ(CaptionOf(m_bar.get())->GetRect().right, kBarWidth - kMargin);
  m_bar->SetCloseable(TRUE);
  m_bar->CalcDynamicLayout(-1, LM_HORZ);
  EXPECT_TRUE(CloseButtonOf(m_bar.get())->IsVisible());
}

TEST_F(DialogBarTest, TheCloseButtonHidesTheBar) {
  Float();
  ASSERT_TRUE(::IsWindowVisible(m_bar->GetSafeHwnd()));
  CKTPControl* pClose = CloseButtonOf(m_bar.get());
  ASSERT_NE(pClose, nullptr);
  pClose->OnExecute();
  EXPECT_FALSE(m_bar->IsVisible());
  EXPECT_FALSE(::IsWindowVisible(m_bar->GetSafeHwnd()));
  EXPECT_EQ(m_owner->FindIndex(m_bar.get()), 0) << "hidden, not removed";
}

// --- The hosted window. ---

TEST_F(DialogBarTest, HostedWindowBecomesAChildBelowTheCaption) {
  HWND hHosted = MakeHosted();
  ASSERT_TRUE(hHosted);
  // Given before the bar has a window: it moves in when the window is made.
  m_bar->SetChild(hHosted);
  Float();
  EXPECT_EQ(::GetParent(hHosted), m_bar->GetSafeHwnd());
  EXPECT_TRUE(::GetWindowLongW(hHosted, GWL_STYLE) & WS_CHILD);
  EXPECT_FALSE(::GetWindowLongW(hHosted, GWL_STYLE) & WS_POPUP);
  const CRect rcBar = WindowRect(m_bar.get());
  EXPECT_EQ(rcBar.Size(), CSize(kBarWidth, kBarHeight));
  const int nTop = kMargin + Theme::kCaptionHeight;
  EXPECT_EQ(ChildRect(hHosted), CRect(kMargin, nTop, kMargin + kClient, nTop + kClient));

  // Given once the window exists: placed at once; follows the bar's size.
  HWND hOther = MakeHosted();
  m_bar->SetChild(hOther);
  EXPECT_EQ(::GetParent(hOther), m_bar->GetSafeHwnd());
  EXPECT_EQ(ChildRect(hOther), CRect(kMargin, nTop, kMargin + kClient, nTop + kClient));
  m_bar->SetWindowPos(nullptr, 0, 0, 300, 250, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(ChildRect(hOther), CRect(kMargin, nTop, 300 - kMargin, 250 - kMargin));
  ::DestroyWindow(hHosted);
}

// Without a caption: no caption strip, the child at the top margin, the
// caption controls hidden, and no point of the bar is the bar's for the
// mouse manager.
TEST_F(DialogBarTest, WithoutCaptionTheChildStartsAtTheTopMarginAndNoPointIsInTheBar) {
  HWND hHosted = MakeHosted();
  m_bar->SetChild(hHosted);
  Float();
  const CRect rcWithCaption = WindowRect(m_bar.get());
  // With a caption: the strip is the bar's, the hosted window's area is not.
  EXPECT_EQ(m_bar->IsPointInBar(rcWithCaption.TopLeft() + CPoint(40, 10)), 1);
  EXPECT_EQ(m_bar->IsPointInBar(CPoint(rcWithCaption.left + 40, rcWithCaption.top + Theme::kCaptionHeight + kMargin - 1)), 1);
  EXPECT_EQ(m_bar->IsPointInBar(CPoint(rcWithCaption.left + 40, rcWithCaption.top + Theme::kCaptionHeight + kMargin)), -2);
  EXPECT_EQ(m_bar->IsPointInBar(rcWithCaption.CenterPoint()), -2);

  m_bar->ShowCaption(FALSE);
  m_bar->OnRecalcLayout();
  EXPECT_EQ(m_bar->GetCaptionHeight(), 0);
  const CRect rcBar = WindowRect(m_bar.get());
  EXPECT_EQ(rcBar.Size(), CSize(kClient + 2 * kMargin, kClient + 2 * kMargin));
  EXPECT_EQ(ChildRect(hHosted), CRect(kMargin, kMargin, kMargin + kClient, kMargin + kClient));
  EXPECT_FALSE(CaptionOf(m_bar.get())->IsVisible());
  EXPECT_FALSE(CloseButtonOf(m_bar.get())->IsVisible());
  for (CPoint pt : std::vector<CPoint>{rcBar.TopLeft(), rcBar.TopLeft() + CPoint(40, 10), rcBar.CenterPoint(),
                                       CPoint(rcBar.BottomRight()) - CPoint(1, 1), CPoint(rcBar.left - 5, rcBar.top)})
    EXPECT_EQ(m_bar->IsPointInBar(pt), -2) << pt.x << "," << pt.y;

  m_bar->ShowCaption(TRUE);
  m_bar->OnRecalcLayout();
  EXPECT_TRUE(CaptionOf(m_bar.get())->IsVisible());
  EXPECT_EQ(WindowRect(m_bar.get()).Size(), CSize(kBarWidth, kBarHeight));
}

// --- Resizing. ---

// Dragging any border towards the opposite one is refused below 50 x 50,
// taken at exactly that size.
TEST_F(DialogBarTest, FloatingResizeFromEachBorderStopsAtTheMinimumSize) {
  Float(CPoint(300, 200));
  const CRect rcStart = WindowRect(m_bar.get());
  struct Case {
    int nHit;
    BOOL bLeft, bTop, bRight, bBottom;  // the edges the border moves
  } cases[] = {
      {HTLEFT, 1, 0, 0, 0},    {HTRIGHT, 0, 0, 1, 0},    {HTTOP, 0, 1, 0, 0},        {HTBOTTOM, 0, 0, 0, 1},
      {HTTOPLEFT, 1, 1, 0, 0}, {HTTOPRIGHT, 0, 1, 1, 0}, {HTBOTTOMLEFT, 1, 0, 0, 1}, {HTBOTTOMRIGHT, 0, 0, 1, 1},
  };
  // The rectangle with the moving edges pulled in to leave cx x cy.
  auto shrunk = [&](const Case& c, int cx, int cy) {
    CRect rc = rcStart;
    if (c.bLeft) rc.left = rc.right - cx;
    if (c.bRight) rc.right = rc.left + cx;
    if (c.bTop) rc.top = rc.bottom - cy;
    if (c.bBottom) rc.bottom = rc.top + cy;
    return rc;
  };
  for (const Case& c : cases) {
    m_bar->ResizeBar(rcStart, c.nHit);
    ASSERT_EQ(WindowRect(m_bar.get()), rcStart) << c.nHit;
    const CSize szFloating = m_bar->GetFloatingSize();

    const CRect rcTooSmall = shrunk(c, c.bLeft || c.bRight ? 49 : rcStart.Width(), c.bTop || c.bBottom ? 49 : rcStart.Height());
    m_bar->ResizeBar(rcTooSmall, c.nHit);
    EXPECT_EQ(WindowRect(m_bar.get()), rcStart) << "refused, border " << c.nHit;
    EXPECT_EQ(m_bar->GetFloatingSize(), szFloating) << c.nHit;

    const CRect rcMinimum = shrunk(c, c.bLeft || c.bRight ? 50 : rcStart.Width(), c.bTop || c.bBottom ? 50 : rcStart.Height());
    m_bar->ResizeBar(rcMinimum, c.nHit);
    EXPECT_EQ(WindowRect(m_bar.get()), rcMinimum) << "taken, border " << c.nHit;
    EXPECT_EQ(m_bar->GetFloatingSize(), CSize(rcMinimum.Width() - 2 * kMargin,
                                              rcMinimum.Height() - 2 * kMargin - Theme::kCaptionHeight))
        << c.nHit;
  }
}

TEST_F(DialogBarTest, MinimumSizeIsScaled) {
  KTPDpiHelper()->Init(144, 144, TRUE);
  MakeBar();
  Float(CPoint(300, 200));
  const CRect rcStart = WindowRect(m_bar.get());
  m_bar->ResizeBar(CRect(rcStart.TopLeft(), CSize(74, rcStart.Height())), HTRIGHT);
  EXPECT_EQ(WindowRect(m_bar.get()), rcStart);
  m_bar->ResizeBar(CRect(rcStart.TopLeft(), CSize(75, 75)), HTBOTTOMRIGHT);
  EXPECT_EQ(WindowRect(m_bar.get()), CRect(rcStart.TopLeft(), CSize(75, 75)));
}

// A resize changes only the size of the state the bar is in; a docked
// resize changes only the dimension of the border dragged.
TEST_F(DialogBarTest, DockedAndFloatingClientSizesAreKeptApart) {
  Float();
  const CPoint pt = WindowRect(m_bar.get()).TopLeft();
  m_bar->ResizeBar(CRect(pt, CSize(150, 130)), HTBOTTOMRIGHT);
  EXPECT_EQ(m_bar->GetFloatingSize(), CSize(150 - 2 * kMargin, 130 - 2 * kMargin - Theme::kCaptionHeight));
  EXPECT_EQ(m_bar->GetDockedSize(), CSize(kClient, kClient));

  // Docked (as a dock bar leaves it): a side border sets the width, any
  // other the height.
  m_bar->m_barPosition = ktpBarRight;
  m_bar->ResizeBar(CRect(0, 0, 260, 999), HTLEFT);
  EXPECT_EQ(m_bar->GetDockedSize(), CSize(260 - 2 * kMargin, kClient));
  m_bar->ResizeBar(CRect(0, 0, 999, 300), HTBOTTOM);
  EXPECT_EQ(m_bar->GetDockedSize(), CSize(260 - 2 * kMargin, 300 - 2 * kMargin - Theme::kCaptionHeight));
  m_bar->ResizeBar(CRect(0, 0, 999, 40), HTBOTTOM);
  EXPECT_EQ(m_bar->GetDockedSize(), CSize(260 - 2 * kMargin, 300 - 2 * kMargin - Theme::kCaptionHeight))
      << "below the minimum";
  EXPECT_EQ(m_bar->GetFloatingSize(), CSize(150 - 2 * kMargin, 130 - 2 * kMargin - Theme::kCaptionHeight));
  EXPECT_EQ(m_bar->CalcDockingLayout(1000, LM_VERTDOCK), CSize(260, 300));
  EXPECT_EQ(m_bar->CalcDynamicLayout(-1, LM_HORZ), CSize(150, 130));

  // Without a caption the strip is not taken off the height.
  m_bar->ShowCaption(FALSE);
  m_bar->ResizeBar(CRect(0, 0, 999, 300), HTTOP);
  EXPECT_EQ(m_bar->GetDockedSize().cy, 300 - 2 * kMargin);
}

// --- Sizing borders. ---

// Points 0, 1, 2 ... pixels in from each edge of a 100 x 80 bar at (100,
// 100); the frame is the window less 3 pixels.
TEST(DialogBarHitTest, SizingBordersForEachPosition) {
  const CRect rc(100, 100, 200, 180);
  const CPoint centre(150, 140);
  const CPoint top(150, 102), aboveFrame(150, 103);         // inside the band / on the frame's top
  const CPoint bottom(150, 177), aboveBottom(150, 176);     // on the frame's bottom / just inside
  const CPoint left(102, 140), onLeft(103, 140), inLeft(104, 140);
  const CPoint right(197, 140), inRight(196, 140);
  const CPoint topLeft(101, 101), topRight(198, 101), bottomLeft(101, 178), bottomRight(198, 178);
  struct Case {
    const char* name;
    int nPosition;
    BOOL bStretched;
    CPoint pt;
    int nHit;
  } cases[] = {
      {"floating top", ktpBarFloating, FALSE, top, HTTOP},
      {"floating frame top", ktpBarFloating, FALSE, aboveFrame, HTNOWHERE},
      {"floating bottom", ktpBarFloating, FALSE, bottom, HTBOTTOM},
      {"floating inside bottom", ktpBarFloating, FALSE, aboveBottom, HTNOWHERE},
      {"floating left", ktpBarFloating, FALSE, left, HTLEFT},
      {"floating frame left", ktpBarFloating, FALSE, onLeft, HTNOWHERE},
      {"floating right", ktpBarFloating, FALSE, right, HTRIGHT},
      {"floating inside right", ktpBarFloating, FALSE, inRight, HTNOWHERE},
      {"floating top left", ktpBarFloating, FALSE, topLeft, HTTOPLEFT},
      {"floating top right", ktpBarFloating, FALSE, topRight, HTTOPRIGHT},
      {"floating bottom left", ktpBarFloating, FALSE, bottomLeft, HTBOTTOMLEFT},
      {"floating bottom right", ktpBarFloating, FALSE, bottomRight, HTBOTTOMRIGHT},
      {"floating centre", ktpBarFloating, FALSE, centre, HTNOWHERE},
      {"floating stretched keeps its borders", ktpBarFloating, TRUE, right, HTRIGHT},

      {"top: bottom border", ktpBarTop, FALSE, bottom, HTBOTTOM},
      {"top: right border", ktpBarTop, FALSE, right, HTRIGHT},
      {"top: no top border", ktpBarTop, FALSE, top, HTNOWHERE},
      {"top: no left border", ktpBarTop, FALSE, left, HTNOWHERE},
      {"top stretched: bottom still", ktpBarTop, TRUE, bottom, HTBOTTOM},
      {"top stretched: no right", ktpBarTop, TRUE, right, HTNOWHERE},

      {"bottom: top border", ktpBarBottom, FALSE, top, HTTOP},
      {"bottom: on the frame's top", ktpBarBottom, FALSE, aboveFrame, HTTOP},
      {"bottom: right border", ktpBarBottom, FALSE, right, HTRIGHT},
      {"bottom: no bottom border", ktpBarBottom, FALSE, bottom, HTNOWHERE},
      {"bottom stretched: no right", ktpBarBottom, TRUE, right, HTNOWHERE},

      {"left: bottom border", ktpBarLeft, FALSE, bottom, HTBOTTOM},
      {"left: right border", ktpBarLeft, FALSE, right, HTRIGHT},
      {"left: no left border", ktpBarLeft, FALSE, left, HTNOWHERE},
      {"left stretched: no bottom", ktpBarLeft, TRUE, bottom, HTNOWHERE},
      {"left stretched: right still", ktpBarLeft, TRUE, right, HTRIGHT},

      {"right: left border", ktpBarRight, FALSE, left, HTLEFT},
      {"right: on the frame's left", ktpBarRight, FALSE, onLeft, HTLEFT},
      {"right: inside the frame", ktpBarRight, FALSE, inLeft, HTNOWHERE},
      {"right: bottom border", ktpBarRight, FALSE, bottom, HTBOTTOM},
      {"right: no right border", ktpBarRight, FALSE, right, HTNOWHERE},
      {"right stretched: no bottom", ktpBarRight, TRUE, bottom, HTNOWHERE},
      {"right stretched: left still", ktpBarRight, TRUE, left, HTLEFT},

      {"not placed", ktpBarNone, FALSE, right, HTNOWHERE},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CKTPDialogBar::HitTestSizingBorder(rc, c.pt, c.nPosition, c.bStretched, 3), c.nHit) << c.name;
}

TEST_F(DialogBarTest, WindowAnswersItsSizingBordersWhileResizable) {
  Float(CPoint(300, 200));
  const CRect rc = WindowRect(m_bar.get());
  auto hit = [&](CPoint pt) { return m_bar->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)); };
  EXPECT_EQ(hit(rc.TopLeft()), HTTOPLEFT);
  EXPECT_EQ(hit(rc.BottomRight() - CPoint(1, 1)), HTBOTTOMRIGHT);
  EXPECT_EQ(hit(CPoint(rc.left + 1, rc.CenterPoint().y)), HTLEFT);
  EXPECT_EQ(hit(rc.CenterPoint()), HTCLIENT);
  m_bar->SetResizable(FALSE);
  // The tool bar's own answer: a floating bar's plain edges, never a corner.
  EXPECT_EQ(hit(rc.TopLeft()), HTTOP);
  EXPECT_EQ(hit(CPoint(rc.left + 1, rc.CenterPoint().y)), HTLEFT);
}

// --- The caption menu. ---

TEST_F(DialogBarTest, CaptionMenuOpensBelowTheCaptionAlignedRightOnlyWithControls) {
  Float(CPoint(300, 200));
  auto* pCaption = CaptionOf(m_bar.get());
  ASSERT_NE(pCaption, nullptr);
  EXPECT_FALSE(pCaption->m_bMenuEnabled) << "an empty menu";
  EXPECT_EQ(pCaption->GetCommandBar(), m_bar->GetCaptionPopupBar());
  EXPECT_TRUE(pCaption->OnSetPopup(TRUE));
  EXPECT_FALSE(m_bar->GetCaptionPopupBar()->GetSafeHwnd()) << "nothing opens";

  CKTPPopupBar* pMenu = m_bar->GetCaptionPopupBar();
  pMenu->GetControls()->Add(new CKTPControlButton, 501)->SetCaption(L"Dock");
  pMenu->GetControls()->Add(new CKTPControlButton, 502)->SetCaption(L"Auto hide");
  m_bar->OnRecalcLayout();
  ASSERT_TRUE(pCaption->m_bMenuEnabled);

  ASSERT_TRUE(m_bar->SetPopuped(pCaption->GetIndex()));
  ASSERT_TRUE(::IsWindowVisible(pMenu->GetSafeHwnd()));
  CRect rcCaption = pCaption->GetRect();
  m_bar->ClientToScreen(&rcCaption);
  const CRect rcMenu = WindowRect(pMenu);
  EXPECT_EQ(pMenu->GetPlacementFlags() & (ktpPopupLeft | ktpPopupDropDown), DWORD(ktpPopupLeft | ktpPopupDropDown));
  EXPECT_EQ(rcMenu.top, rcCaption.bottom);
  EXPECT_EQ(rcMenu.right, rcCaption.right);
  m_bar->SetPopuped(-1);
  EXPECT_FALSE(::IsWindowVisible(pMenu->GetSafeHwnd()));

  // Switched off, a menu with controls does not drop down either.
  m_bar->EnableCaptionMenu(FALSE);
  m_bar->OnRecalcLayout();
  EXPECT_FALSE(pCaption->m_bMenuEnabled);
}

// The arrow and the hot background of the caption appear only with a menu
// to open.
TEST_F(DialogBarTest, CaptionDrawsArrowAndHotBackgroundOnlyWithAMenu) {
  m_bar->SetTitle(L"i");
  m_bar->CalcDynamicLayout(-1, LM_HORZ);
  auto* pCaption = CaptionOf(m_bar.get());
  ASSERT_NE(pCaption, nullptr);
  pCaption->m_bSelected = TRUE;
  const CRect rc = pCaption->GetRect();
  const CRect rcArrow(rc.right - rc.Height(), rc.top, rc.right, rc.bottom);
  const COLORREF clrHot = RGB(0, 0x80, 0xFF);  // the test look's selected fill
  commandbars_test::Canvas canvas(kBarWidth, kBarHeight, RGB(0x12, 0x34, 0x56));
  auto count = [&](const CRect& rcArea, COLORREF clr) {
    int n = 0;
    for (COLORREF c : canvas.Pixels(rcArea)) n += c == clr;
    return n;
  };

  pCaption->Draw(canvas.DC());
  EXPECT_EQ(count(rc, clrHot), 0) << "no hot background";
  EXPECT_EQ(canvas.Ink(rcArrow), 0) << "no arrow";
  EXPECT_GT(canvas.Ink(rc), 0) << "the caption text";

  m_bar->GetCaptionPopupBar()->GetControls()->Add(new CKTPControlButton, 501)->SetCaption(L"Dock");
  m_bar->CalcDynamicLayout(-1, LM_HORZ);
  ASSERT_TRUE(pCaption->m_bMenuEnabled);
  canvas.Clear();
  pCaption->Draw(canvas.DC());
  EXPECT_EQ(count(rc, canvas.Paper()), 0) << "the hot background fills the caption";
  EXPECT_GT(count(rc, clrHot), rc.Width() * rc.Height() / 2);
  EXPECT_GT(count(rcArrow, RGB(0xFF, 0xFF, 0xFF)), 10) << "the arrow";
}

// --- Focus inside. ---

// The bar, anything below it, and a window owned by (or, unowned, parented
// to) one of those - the drop-down list of a combo box in the hosted
// dialog - count as inside; nothing else does.
TEST_F(DialogBarTest, FocusInsideCoversHostedControlsAndTheirDropDownLists) {
  Float();
  HWND hBar = m_bar->GetSafeHwnd();
  HWND hDialog = ::CreateWindowExW(WS_EX_CONTROLPARENT, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 150, 150, hBar,
                                   nullptr, nullptr, nullptr);
  HWND hEdit = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 5, 5, 100, 20, hDialog, nullptr, nullptr,
                                 nullptr);
  HWND hCombo = ::CreateWindowExW(0, WC_COMBOBOXW, L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 5, 40, 100, 120,
                                  hDialog, nullptr, nullptr, nullptr);
  ASSERT_TRUE(hDialog && hEdit && hCombo);
  COMBOBOXINFO info{};
  info.cbSize = sizeof(info);
  ASSERT_TRUE(::GetComboBoxInfo(hCombo, &info));
  ASSERT_TRUE(info.hwndList);
  // A pop-up the hosted dialog's control owns (as a date picker's calendar).
  HWND hPopup = ::CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 0, 0, 30, 30, nullptr, nullptr, nullptr,
                                  nullptr);
  ::SetWindowLongPtrW(hPopup, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(hEdit));
  HWND hOutside = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 30, 30, nullptr, nullptr, nullptr, nullptr);

  struct Case {
    const char* name;
    HWND hFocus;
    BOOL bInside;
  } cases[] = {
      {"the bar", hBar, TRUE},
      {"the hosted window", hDialog, TRUE},
      {"a control of the hosted window", hEdit, TRUE},
      {"the combo box", hCombo, TRUE},
      {"the combo box's drop-down list", info.hwndList, TRUE},
      {"a pop-up owned by a hosted control", hPopup, TRUE},
      {"the site", m_site.GetSafeHwnd(), FALSE},
      {"an unrelated window", hOutside, FALSE},
      {"no focus", nullptr, FALSE},
  };
  for (const Case& c : cases) EXPECT_EQ(CKTPDialogBar::IsFocusInside(hBar, c.hFocus), c.bInside) << c.name;
  ::DestroyWindow(hPopup);
  ::DestroyWindow(hOutside);
}

// A press on a caption without a menu opens nothing and must not leave the
// bar tracking with a popup marked open (the keyboard would stay with it):
// it drags the bar, as a press on free space does.
TEST_F(DialogBarTest, PressOnACaptionWithoutMenuDragsTheBarInsteadOfTracking) {
  Float(CPoint(300, 200));
  auto* pCaption = CaptionOf(m_bar.get());
  ASSERT_NE(pCaption, nullptr);
  CKTPDockContext* pDockContext = m_bar->GetDockContext();
  ASSERT_NE(pDockContext, nullptr);
  pDockContext->m_ptMRUFloatPos = CPoint(0, 0);
  const CPoint pt = pCaption->GetRect().CenterPoint();
  // The release is already queued: the drag's loop takes it and ends.
  m_bar->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
  m_bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
  EXPECT_EQ(pDockContext->m_ptMRUFloatPos, CPoint(300, 200)) << "a drag ran and ended where it began";
  EXPECT_EQ(::GetCapture(), nullptr);
  EXPECT_FALSE(m_bar->m_bTracking);
  EXPECT_EQ(m_bar->GetPoppedIndex(), -1);
  EXPECT_FALSE(pCaption->m_bPopup);

  // With a menu the same press opens it.
  m_bar->GetCaptionPopupBar()->GetControls()->Add(new CKTPControlButton, 501)->SetCaption(L"Dock");
  m_bar->OnRecalcLayout();
  m_bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
  EXPECT_EQ(m_bar->GetPoppedIndex(), pCaption->GetIndex());
  EXPECT_TRUE(::IsWindowVisible(m_bar->GetCaptionPopupBar()->GetSafeHwnd()));
  m_bar->SetTrackingMode(FALSE);
}

// The default look fills the caption strip of a bar holding the focus.
TEST_F(DialogBarTest, DefaultLookShowsTheActiveCaption) {
  class CActiveBar : public CKTPDialogBar {
   public:
    void SetActive(BOOL bActive) { m_bActive = bActive; }
  };
  Held<CKTPPaintManager> look(CKTPPaintManager::CreateTheme(0));
  look->RefreshMetrics();
  Held<CActiveBar> bar(new CActiveBar);
  m_owner->AddToolBar(bar.get());
  ASSERT_TRUE(m_owner->FloatCommandBar(bar.get()));
  bar->SetPaintManager(look.get());
  const CSize szCaption = look->GetBarGripperSize(bar.get());
  ASSERT_GT(szCaption.cy, 0);
  commandbars_test::Canvas canvas(120, 60, RGB(0x12, 0x34, 0x56));
  // Inside the strip, clear of the gripper line at its left.
  const CRect rcProbe(20, 5, 60, 3 + szCaption.cy - 1);
  look->DrawBarGripper(canvas.DC(), bar.get(), TRUE);
  EXPECT_EQ(canvas.Ink(rcProbe), 0) << "inactive: the bar's face shows through";
  bar->SetActive(TRUE);
  canvas.Clear();
  look->DrawBarGripper(canvas.DC(), bar.get(), TRUE);
  EXPECT_EQ(canvas.At(rcProbe.left, rcProbe.top), look->GetIndexedColor(31)) << "the light selection tint";
  EXPECT_EQ(canvas.Ink(rcProbe), rcProbe.Width() * rcProbe.Height());
}

}  // namespace
