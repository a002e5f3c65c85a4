// The scroll viewer and its scroll bars: the bar's geometry and hit parts
// from its scroll information (ranges up to the whole int span), the
// viewer's bars by visibility, offsets clamped before and after the first
// arrange, line, page and thumb commands and the wheel, content 0x7FFFFFFF
// high; the tracking loop driven through posted messages with its timers,
// cursor and keys behind the bar's system seam (arrow repeats, page presses
// stopping at the thumb, the thumb drag with its snap-back, the Shift
// press, the release and the other ends); the themed and classic drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <utility>
#include <vector>

#include "toolkit/common/drawing/KTPScrollBarThumb.h"
#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/system/KTPWinThemeWrapper.h"
#include "toolkit/markup-elements/scrolling/KTPMarkupScrollBar.h"
#include "toolkit/markup-elements/scrolling/KTPMarkupScrollViewer.h"
#include "toolkit/markup-elements/tests/ElementsTestFixture.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/tests/testkit/MarkupLayoutFixture.h"
#include "toolkit/markup-elements/text/KTPMarkupInlineCollection.h"
#include "toolkit/markup-elements/text/KTPMarkupRun.h"
#include "toolkit/markup-elements/text/KTPMarkupTextBlock.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/values/KTPMarkupEnum.h"

// A viewer that records the scroll commands its bars send.
class CTestScrollViewer : public CKTPMarkupScrollViewer {
  DECLARE_MARKUPCLASS(CTestScrollViewer)

 public:
  ~CTestScrollViewer() override {
    if (m_pDestroyed) *m_pDestroyed = true;
  }
  void Scroll(int nOrientation, int nCommand, int nPosition) override {
    m_commands.emplace_back(nCommand, nPosition);
    m_orientations.push_back(nOrientation);
    CKTPMarkupScrollViewer::Scroll(nOrientation, nCommand, nPosition);
  }
  std::vector<std::pair<int, int>> m_commands;
  std::vector<int> m_orientations;
  bool* m_pDestroyed = nullptr;
};
IMPLEMENT_MARKUPCLASS(L"TestScrollViewer", CTestScrollViewer, CKTPMarkupScrollViewer)
void CTestScrollViewer::RegisterProperties() {}

namespace {

using Commands = std::vector<std::pair<int, int>>;
constexpr int kArrow = 17;  // every scroll-bar metric, through the seam

// ---- the system seam ----
struct FakeSystem {
  HWND hWndHost = nullptr;
  POINT ptCursor = {};  // in the host's client coordinates
  bool bLeftDown = true;
  bool bShift = false;
  bool bThemed = false;
  std::vector<UINT> timers;  // the intervals set, in order
  int nKilled = 0;
} g_fake;

UINT_PTR FakeSetTimer(HWND, UINT_PTR nId, UINT nElapse) {
  g_fake.timers.push_back(nElapse);
  return nId;
}
BOOL FakeKillTimer(HWND, UINT_PTR) {
  ++g_fake.nKilled;
  return TRUE;
}
UINT FakeGetDoubleClickTime() { return 500; }
BOOL FakeGetCursorPos(POINT* pPoint) {
  *pPoint = g_fake.ptCursor;
  ::ClientToScreen(g_fake.hWndHost, pPoint);
  return TRUE;
}
SHORT FakeGetKeyState(int nKey) {
  if (nKey == VK_LBUTTON) return g_fake.bLeftDown ? SHORT(0x8000) : 0;
  if (nKey == VK_SHIFT) return g_fake.bShift ? SHORT(0x8000) : 0;
  return 0;
}
// Classic unless a test asks for the theme, which then must be there.
BOOL FakeIsAppThemeReady(CKTPWinThemeWrapper* pTheme) { return g_fake.bThemed ? pTheme->IsAppThemeReady() : FALSE; }
int FakeGetSystemMetrics(int) { return kArrow; }

const KTPMARKUPSCROLLBARSYSTEM kFake = {&FakeSetTimer,    &FakeKillTimer,       &FakeGetDoubleClickTime,
                                        &FakeGetCursorPos, &FakeGetKeyState,    &FakeIsAppThemeReady,
                                        &FakeGetSystemMetrics};

// ---- the host window: posted steps run in the loop's order ----
constexpr UINT kSetCursor = WM_APP + 1;  // lParam: the client point
constexpr UINT kAct = WM_APP + 2;        // wParam: index of the action
std::vector<std::function<void()>> g_actions;
// With a root, the host hands its messages to the context's routing.
CKTPMarkupContext* g_pRoutingContext = nullptr;
CKTPMarkupInputElement* g_pRoutingRoot = nullptr;

LRESULT CALLBACK HostProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kSetCursor) {
    g_fake.ptCursor = POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    return 0;
  }
  if (message == kAct) {
    if (wParam < g_actions.size()) g_actions[wParam]();
    return 0;
  }
  LRESULT lResult = 0;
  if (g_pRoutingContext && g_pRoutingContext->OnWndMsg(g_pRoutingRoot, message, wParam, lParam, &lResult))
    return lResult;
  return ::DefWindowProcW(hWnd, message, wParam, lParam);
}

SCROLLINFO Info(int nMin, int nMax, UINT nPage, int nPos) {
  return SCROLLINFO{sizeof(SCROLLINFO), SIF_ALL, nMin, nMax, nPage, nPos, 0};
}

class MarkupScrolling : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    elements_test::RegisterTestClasses();
    markup_layout_test::RegisterTestClasses();
    CTestScrollViewer::RegisterMarkupClass();
    WNDCLASSW wc = {};
    wc.lpfnWndProc = &HostProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KestroScrollTestHost";
    ::RegisterClassW(&wc);
  }
  void SetUp() override {
    g_fake = FakeSystem{};
    g_actions.clear();
    KTPMarkupSetScrollBarSystem(&kFake);
    m_hWnd = ::CreateWindowExW(0, L"KestroScrollTestHost", L"", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr,
                               ::GetModuleHandleW(nullptr), nullptr);
    g_fake.hWndHost = m_hWnd;
    m_pContext = new CKTPMarkupContext();
    m_pContext->SetHostWindow(m_hWnd);
  }
  void TearDown() override {
    g_pRoutingContext = nullptr;
    g_pRoutingRoot = nullptr;
    if (m_pViewer) m_pViewer->Release();
    m_pContext->Release();
    if (::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
    Drain();
    KTPMarkupSetScrollBarSystem(nullptr);
  }
  // Whatever a test's loop left in the queue goes unseen.
  static void Drain() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }

  // A recording viewer of the size over content of the size, laid out.
  CTestScrollViewer* MakeViewer(int cx, int cy, int cxContent, int cyContent) {
    m_pViewer = static_cast<CTestScrollViewer*>(m_pContext->CreateMarkupObject(CTestScrollViewer::GetClassType()));
    m_pContent = markup_layout_test::NewElement(m_pContext, cxContent, cyContent);
    EXPECT_TRUE(m_pViewer->SetContent(m_pContent));
    elements_test::Layout(m_pViewer, m_pContext, cx, cy);
    return m_pViewer;
  }
  void SetVisibility(CKTPMarkupDependencyProperty* pProperty, int nValue) {
    if (nValue >= 0) m_pViewer->SetValue(pProperty, CKTPMarkupEnum::CreateValue(nValue));
  }

  // ---- driving a press ----
  // A point of the bar in the host's client coordinates.
  POINT HostPoint(CKTPMarkupScrollBar* pBar, int x, int y) const {
    const POINT ptRoot = pBar->GetRootOffset();
    return POINT{ptRoot.x + x, ptRoot.y + y};
  }
  void PostMouse(CKTPMarkupScrollBar* pBar, UINT message, int x, int y) {
    const POINT pt = HostPoint(pBar, x, y);
    ::PostMessageW(m_hWnd, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
  }
  // The repeat timer firing with the cursor at a point of the bar.
  void PostTimer(CKTPMarkupScrollBar* pBar, int x, int y) {
    const POINT pt = HostPoint(pBar, x, y);
    ::PostMessageW(m_hWnd, kSetCursor, 0, MAKELPARAM(pt.x, pt.y));
    ::PostMessageW(m_hWnd, WM_TIMER, KTP_SCROLLBAR_REPEAT_TIMER, 0);
  }
  void PostAction(std::function<void()> fn) {
    g_actions.push_back(std::move(fn));
    ::PostMessageW(m_hWnd, kAct, g_actions.size() - 1, 0);
  }
  // Presses at the bar's point with what was posted waiting in the queue;
  // a last action ends a loop the steps did not end, so a fault fails the
  // test instead of hanging it.
  // A press's last action does nothing once a later press began.
  void Press(CKTPMarkupScrollBar* pBar, int x, int y) {
    const int nPress = ++m_nPress;
    PostAction([this, nPress] {
      if (nPress == m_nPress) m_pContext->ReleaseCapture();
    });
    CKTPMarkupMouseButtonEventArgs args(CKTPMarkupInputElement::m_pMouseLeftButtonDownEvent);
    args.m_hwndHost = m_hWnd;
    args.m_ptMouse = HostPoint(pBar, x, y);
    const POINT ptCursor = args.m_ptMouse;
    g_fake.ptCursor = ptCursor;
    pBar->OnMouseLeftButtonDown(&args);
    EXPECT_TRUE(args.IsHandled());
  }


  HWND m_hWnd = nullptr;
  CKTPMarkupContext* m_pContext = nullptr;
  CTestScrollViewer* m_pViewer = nullptr;
  CTestLayoutElement* m_pContent = nullptr;  // held by the viewer
  int m_nPress = 0;
};

// ---- the bar's geometry -------------------------------------------------------------------------

TEST_F(MarkupScrolling, BarGeometryFromTheScrollInformation) {
  struct Case {
    int nHeight;
    SCROLLINFO info;
    int thumbStart, thumbEnd, travel, firstArrowEnd, secondArrowStart;
    BOOL bDisabled;
  };
  const Case cases[] = {
      // 100 high over 500 with a page of 200: the thumb is 26, its travel 40.
      {100, Info(0, 499, 200, 0), 17, 43, 40, 17, 83, FALSE},
      {100, Info(0, 499, 200, 300), 57, 83, 40, 17, 83, FALSE},
      {100, Info(0, 499, 200, 150), 37, 63, 40, 17, 83, FALSE},
      // No page: the thumb is an arrow long.
      {100, Info(0, 499, 0, 0), 17, 34, 49, 17, 83, FALSE},
      // Shorter than two arrows: each takes half, the track is empty.
      {20, Info(0, 499, 200, 0), 10, 26, -16, 10, 10, FALSE},
      // The page covers the range.
      {100, Info(0, 99, 100, 0), 17, 83, 0, 17, 83, TRUE},
      // The whole int span: 2^32 positions, none of the arithmetic wraps.
      {100, Info(INT_MIN, INT_MAX, 0, INT_MAX), 66, 83, 49, 17, 83, FALSE},
      {100, Info(INT_MIN, INT_MAX, 0, 0), 42, 59, 49, 17, 83, FALSE},
      // Content 0x7FFFFFFF high scrolled to its end.
      {100, Info(0, 0x7FFFFFFE, 200, 0x7FFFFFFF - 200), 67, 83, 50, 17, 83, FALSE},
  };
  for (const Case& c : cases) {
    auto* pBar = static_cast<CKTPMarkupScrollBar*>(m_pContext->CreateMarkupObject(CKTPMarkupScrollBar::GetClassType()));
    pBar->SetScrollInfo(c.info);
    pBar->Measure(nullptr, 100, c.nHeight);
    pBar->Arrange(RECT{0, 0, kArrow, c.nHeight});
    const SCROLLBARLAYOUT& l = pBar->GetLayout();
    SCOPED_TRACE(testing::Message() << "height " << c.nHeight << " info " << c.info.nMin << ".." << c.info.nMax
                                    << " page " << c.info.nPage << " pos " << c.info.nPos);
    EXPECT_EQ(l.thumbStart, c.thumbStart);
    EXPECT_EQ(l.thumbEnd, c.thumbEnd);
    EXPECT_EQ(l.travel, c.travel);
    EXPECT_EQ(l.firstArrowEnd, c.firstArrowEnd);
    EXPECT_EQ(l.secondArrowStart, c.secondArrowStart);
    EXPECT_EQ(pBar->IsDisabled(), c.bDisabled);
    EXPECT_TRUE(l.vertical);
    EXPECT_EQ(pBar->GetDesiredSize().cx, kArrow);
    pBar->Release();
  }
}

TEST_F(MarkupScrolling, BarHitPartsAndThumbPositions) {
  auto* pBar = static_cast<CKTPMarkupScrollBar*>(m_pContext->CreateMarkupObject(CKTPMarkupScrollBar::GetClassType()));
  pBar->SetScrollInfo(Info(0, 499, 200, 100));  // the thumb at 30..56
  pBar->Arrange(RECT{0, 0, kArrow, 100});
  const std::pair<POINT, int> hits[] = {
      {{8, 0}, ktpScrollBarHitFirstArrow}, {{8, 16}, ktpScrollBarHitFirstArrow}, {{8, 20}, ktpScrollBarHitTrackBefore},
      {{8, 30}, ktpScrollBarHitThumb},     {{0, 55}, ktpScrollBarHitThumb},      {{8, 56}, ktpScrollBarHitTrackAfter},
      {{16, 82}, ktpScrollBarHitTrackAfter}, {{8, 83}, ktpScrollBarHitSecondArrow}, {{8, 100}, ktpScrollBarHitNone},
      {{17, 50}, ktpScrollBarHitNone},     {{-1, 50}, ktpScrollBarHitNone},
  };
  for (const auto& [pt, nPart] : hits) EXPECT_EQ(pBar->HitTestPart(pt.x, pt.y), nPart) << pt.x << "," << pt.y;
  // Thumb places to positions: before the travel, inside it, at and past its end.
  const std::pair<int, int> places[] = {{0, 0}, {17, 0}, {27, 75}, {37, 150}, {57, 300}, {90, 300}};
  for (const auto& [px, nPos] : places) EXPECT_EQ(KTPScrollBarPosFromThumb(pBar->GetLayout(), px), nPos) << px;

  // Disabled: no part anywhere.
  pBar->SetScrollInfo(Info(0, 99, 100, 0));
  pBar->Arrange(RECT{0, 0, kArrow, 100});
  EXPECT_EQ(pBar->HitTestPart(8, 5), ktpScrollBarHitNone);
  EXPECT_EQ(pBar->HitTestPart(8, 50), ktpScrollBarHitNone);
  pBar->Release();

  // The shared conversion over ranges at the ends of the int span.
  EXPECT_EQ(KTPScrollBarPosFromThumb(KTPSCROLLBARTHUMBRANGE{INT_MIN, INT_MAX, 0, 0, 100}, 50), 0);
  EXPECT_EQ(KTPScrollBarPosFromThumb(KTPSCROLLBARTHUMBRANGE{INT_MIN, INT_MAX, 0, 0, 100}, 100), INT_MAX);
  EXPECT_EQ(KTPScrollBarPosFromThumb(KTPSCROLLBARTHUMBRANGE{0, 0x7FFFFFFE, 200, 0, 100}, 100), 0x7FFFFFFF - 200);
  EXPECT_EQ(KTPScrollBarPosFromThumb(KTPSCROLLBARTHUMBRANGE{0, 0x7FFFFFFE, 200, 0, 100}, 99), 2126008613);
}

// ---- the viewer ---------------------------------------------------------------------------------

TEST_F(MarkupScrolling, ViewerBarsByVisibility) {
  const int kUnset = -1;
  struct Case {
    int nVertical, nHorizontal;
    SIZE szContent;
    bool bVertical, bHorizontal, bGripper;
    SIZE szDesired;
    RECT rcContent;
  };
  const Case cases[] = {
      // Unset: vertical Visible, horizontal Disabled.
      {kUnset, kUnset, {150, 500}, true, false, false, {150 + kArrow, 200}, {0, 0, 200 - kArrow, 500}},
      {ktpScrollBarAuto, kUnset, {150, 150}, false, false, false, {150, 150}, {0, 0, 200, 200}},
      {ktpScrollBarAuto, kUnset, {150, 201}, true, false, false, {150 + kArrow, 200}, {0, 0, 200 - kArrow, 201}},
      {ktpScrollBarDisabled, ktpScrollBarVisible, {300, 150}, false, true, false, {200, 150 + kArrow},
       {0, 0, 300, 200 - kArrow}},
      {ktpScrollBarVisible, ktpScrollBarVisible, {300, 500}, true, true, true, {200, 200},
       {0, 0, 300, 500}},
      {ktpScrollBarAuto, ktpScrollBarAuto, {190, 190}, false, false, false, {190, 190}, {0, 0, 200, 200}},
      // The vertical bar takes width the content needed: both bars.
      {ktpScrollBarAuto, ktpScrollBarAuto, {190, 300}, true, true, true, {200, 200}, {0, 0, 190, 300}},
  };
  for (const Case& c : cases) {
    m_pViewer = static_cast<CTestScrollViewer*>(m_pContext->CreateMarkupObject(CTestScrollViewer::GetClassType()));
    SetVisibility(CKTPMarkupScrollViewer::m_pVerticalScrollBarVisibilityProperty, c.nVertical);
    SetVisibility(CKTPMarkupScrollViewer::m_pHorizontalScrollBarVisibilityProperty, c.nHorizontal);
    m_pContent = markup_layout_test::NewElement(m_pContext, c.szContent.cx, c.szContent.cy);
    ASSERT_TRUE(m_pViewer->SetContent(m_pContent));
    elements_test::Layout(m_pViewer, m_pContext, 200, 200);
    SCOPED_TRACE(testing::Message() << "visibility " << c.nVertical << "/" << c.nHorizontal << " content "
                                    << c.szContent.cx << "x" << c.szContent.cy);
    EXPECT_EQ(m_pViewer->GetVerticalScrollBar() != nullptr, c.bVertical);
    EXPECT_EQ(m_pViewer->GetHorizontalScrollBar() != nullptr, c.bHorizontal);
    EXPECT_EQ(m_pViewer->GetScrollBarGripper() != nullptr, c.bGripper);
    EXPECT_EQ(m_pViewer->GetDesiredSize().cx, c.szDesired.cx);
    EXPECT_EQ(m_pViewer->GetDesiredSize().cy, c.szDesired.cy);
    const RECT rc = m_pContent->GetFinalRect();
    EXPECT_TRUE(::EqualRect(&rc, &c.rcContent)) << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom;
    EXPECT_EQ(m_pViewer->GetVisualChildrenCount(), 1 + c.bVertical + c.bHorizontal + c.bGripper);
    if (c.bGripper) {
      const RECT rcGripper = m_pViewer->GetScrollBarGripper()->GetFinalRect();
      const RECT rcCorner = {200 - kArrow, 200 - kArrow, 200, 200};
      EXPECT_TRUE(::EqualRect(&rcGripper, &rcCorner));
    }
    m_pViewer->Release();
    m_pViewer = nullptr;
  }

  // The default case's bar: its scroll information and its place.
  MakeViewer(200, 200, 150, 500);
  SCROLLINFO info;
  m_pViewer->GetVerticalScrollBar()->GetScrollInfo(info);
  EXPECT_EQ(info.nMin, 0);
  EXPECT_EQ(info.nMax, 499);
  EXPECT_EQ(info.nPage, 200u);
  EXPECT_EQ(info.nPos, 0);
  const RECT rcBar = m_pViewer->GetVerticalScrollBar()->GetFinalRect();
  const RECT rcExpected = {200 - kArrow, 0, 200, 200};
  EXPECT_TRUE(::EqualRect(&rcBar, &rcExpected));
  EXPECT_EQ(m_pContent->GetPreviousAvailableSize().cx, 200 - kArrow);
  EXPECT_EQ(m_pContent->GetPreviousAvailableSize().cy, 0x7FFFFFFF);

  // Without content: nothing measured, no bars.
  auto* pEmpty = static_cast<CKTPMarkupScrollViewer*>(m_pContext->CreateMarkupObject(CKTPMarkupScrollViewer::GetClassType()));
  EXPECT_TRUE(pEmpty->GetClipToBounds());
  elements_test::Layout(pEmpty, m_pContext, 200, 200);
  EXPECT_EQ(pEmpty->GetDesiredSize().cx, 0);
  EXPECT_EQ(pEmpty->GetDesiredSize().cy, 0);
  EXPECT_EQ(pEmpty->GetVisualChildrenCount(), 0);
  pEmpty->Release();
}

TEST_F(MarkupScrolling, ViewerOffsetsClampedBeforeAndAfterTheFirstArrange) {
  // Before the first arrange the offset is kept as given.
  m_pViewer = static_cast<CTestScrollViewer*>(m_pContext->CreateMarkupObject(CTestScrollViewer::GetClassType()));
  m_pContent = markup_layout_test::NewElement(m_pContext, 150, 500);
  m_pViewer->SetContent(m_pContent);
  m_pViewer->SetScrollOffset(1, 1000);
  EXPECT_EQ(m_pViewer->GetVerticalOffset(), 1000);
  elements_test::Layout(m_pViewer, m_pContext, 200, 200);
  EXPECT_EQ(m_pViewer->GetVerticalOffset(), 300);  // content less viewport
  EXPECT_EQ(m_pContent->GetFinalRect().top, -300);

  struct Case {
    int nOrientation, nValue, nExpected;
  };
  const Case cases[] = {
      {1, 1000, 300}, {1, 120, 120}, {1, -5, 0}, {1, INT_MAX, 300}, {1, INT_MIN, 0},
      {0, 40, 0},  // no horizontal bar
  };
  for (const Case& c : cases) {
    m_pViewer->SetScrollOffset(c.nOrientation, c.nValue);
    EXPECT_EQ(c.nOrientation == 1 ? m_pViewer->GetVerticalOffset() : m_pViewer->GetHorizontalOffset(), c.nExpected)
        << c.nOrientation << " " << c.nValue;
  }
  EXPECT_EQ(m_pContent->GetFinalRect().top, 0);

  // The content shrinks under the offset: its end comes to the viewport's.
  m_pViewer->SetScrollOffset(1, 300);
  m_pContent->m_szContent = SIZE{150, 300};
  m_pContent->InvalidateMeasure();
  EXPECT_EQ(m_pViewer->GetVerticalOffset(), 100);
  EXPECT_EQ(m_pContent->GetFinalRect().top, -100);

  // An Auto bar decided away resets its offset.
  m_pViewer->SetValue(CKTPMarkupScrollViewer::m_pVerticalScrollBarVisibilityProperty,
                      CKTPMarkupEnum::CreateValue(ktpScrollBarAuto));
  m_pContent->m_szContent = SIZE{150, 150};
  m_pContent->InvalidateMeasure();
  EXPECT_EQ(m_pViewer->GetVerticalScrollBar(), nullptr);
  EXPECT_EQ(m_pViewer->GetVerticalOffset(), 0);
}

TEST_F(MarkupScrolling, ViewerScrollCommandsAndTheWheel) {
  MakeViewer(200, 200, 150, 500);  // offsets 0..300, page 200
  struct Case {
    int nFrom, nCommand, nPosition, nExpected;
  };
  const Case cases[] = {
      {295, SB_LINEDOWN, 0, 300},    {10, SB_LINEUP, 0, 0},      {100, SB_LINEUP, 0, 84},
      {0, SB_PAGEDOWN, 0, 200},      {250, SB_PAGEDOWN, 0, 300}, {250, SB_PAGEUP, 0, 50},
      {0, SB_THUMBTRACK, 123, 123},  {0, SB_THUMBPOSITION, 999, 300},
      {77, SB_TOP, 0, 0},            {77, SB_BOTTOM, 0, 300},    {77, SB_ENDSCROLL, 5, 77},
  };
  for (const Case& c : cases) {
    m_pViewer->SetScrollOffset(1, c.nFrom);
    m_pViewer->Scroll(1, c.nCommand, c.nPosition);
    EXPECT_EQ(m_pViewer->GetVerticalOffset(), c.nExpected) << c.nFrom << " command " << c.nCommand;
  }
  // No horizontal bar: horizontal commands do nothing.
  m_pViewer->Scroll(0, SB_PAGEDOWN, 0);
  EXPECT_EQ(m_pViewer->GetHorizontalOffset(), 0);

  // One notch is 48 pixels whatever its size; 0 scrolls up.
  const Case wheel[] = {{0, 0, -120, 48}, {0, 0, -1, 48}, {48, 0, 120, 0}, {60, 0, 0, 12}, {290, 0, -360, 300}};
  for (const Case& c : wheel) {
    m_pViewer->SetScrollOffset(1, c.nFrom);
    CKTPMarkupMouseWheelEventArgs args;
    args.m_nDelta = c.nPosition;
    m_pViewer->OnMouseWheel(&args);
    EXPECT_TRUE(args.IsHandled());
    EXPECT_EQ(m_pViewer->GetVerticalOffset(), c.nExpected) << c.nFrom << " delta " << c.nPosition;
  }
}

TEST_F(MarkupScrolling, ViewerOverContentAsHighAsTheIntSpan) {
  MakeViewer(200, 200, 150, 0x7FFFFFFF);
  ASSERT_EQ(m_pContent->GetDesiredSize().cy, 0x7FFFFFFF);
  EXPECT_EQ(m_pViewer->GetDesiredSize().cy, 200);  // not wrapped by the bar's height
  CKTPMarkupScrollBar* pBar = m_pViewer->GetVerticalScrollBar();
  ASSERT_NE(pBar, nullptr);
  SCROLLINFO info;
  pBar->GetScrollInfo(info);
  EXPECT_EQ(info.nMax, 0x7FFFFFFE);
  const int kLast = 0x7FFFFFFF - 200;

  m_pViewer->Scroll(1, SB_BOTTOM, 0);
  EXPECT_EQ(m_pViewer->GetVerticalOffset(), kLast);
  // Past the end every way stays at the end.
  m_pViewer->Scroll(1, SB_LINEDOWN, 0);
  m_pViewer->Scroll(1, SB_PAGEDOWN, 0);
  CKTPMarkupMouseWheelEventArgs args;
  args.m_nDelta = -120;
  m_pViewer->OnMouseWheel(&args);
  m_pViewer->SetScrollOffset(1, INT_MAX);
  EXPECT_EQ(m_pViewer->GetVerticalOffset(), kLast);
  const RECT rc = m_pContent->GetFinalRect();
  EXPECT_EQ(rc.top, -kLast);
  EXPECT_EQ(rc.bottom, 200);
  // The thumb sits at the end of its travel.
  const SCROLLBARLAYOUT& l = pBar->GetLayout();
  EXPECT_EQ(l.thumbStart, l.trackStart + l.travel);
  EXPECT_EQ(KTPScrollBarPosFromThumb(l, l.thumbStart), kLast);
  // And back.
  m_pViewer->Scroll(1, SB_PAGEUP, 0);
  EXPECT_EQ(m_pViewer->GetVerticalOffset(), kLast - 200);
  m_pViewer->Scroll(1, SB_TOP, 0);
  EXPECT_EQ(m_pViewer->GetVerticalOffset(), 0);
  args.m_nDelta = 120;
  m_pViewer->OnMouseWheel(&args);
  EXPECT_EQ(m_pViewer->GetVerticalOffset(), 0);
}

TEST_F(MarkupScrolling, ScrollMovesTheContentWithoutLayingItOutAndRepaintsWhatChanged) {
  CTestRepaintContext* pContext = markup_layout_test::NewContext();
  pContext->SetHostWindow(m_hWnd);
  m_pContext->Release();
  m_pContext = pContext;
  MakeViewer(200, 200, 150, 100000);
  CKTPMarkupScrollBar* pBar = m_pViewer->GetVerticalScrollBar();
  m_pViewer->SetScrollOffset(1, 50000);
  m_pContent->ResetCounts();
  pContext->Reset();
  // A line moves the content; the thumb (100,000 over a 100-pixel travel)
  // stays: only the content is repainted, and its layout holds.
  m_pViewer->Scroll(1, SB_LINEDOWN, 0);
  EXPECT_EQ(m_pContent->GetFinalRect().top, -50016);
  EXPECT_EQ(m_pContent->GetVisualOffset().y, -50016);
  EXPECT_EQ(m_pContent->m_nArrangeOverride, 0);
  EXPECT_EQ(pContext->m_invalidated, std::vector<CKTPMarkupObject*>{m_pContent});
  // To the top the thumb moves as well: the bar repaints itself.
  pContext->Reset();
  m_pViewer->Scroll(1, SB_TOP, 0);
  EXPECT_EQ(m_pContent->m_nArrangeOverride, 0);
  EXPECT_EQ(pContext->m_invalidated.size(), 2u);
  EXPECT_NE(std::find(pContext->m_invalidated.begin(), pContext->m_invalidated.end(), pBar),
            pContext->m_invalidated.end());
  // A content that changes size is laid out again.
  m_pContent->m_szContent = SIZE{150, 90000};
  m_pContent->InvalidateMeasure();
  EXPECT_EQ(m_pContent->m_nArrangeOverride, 1);
}

TEST_F(MarkupScrolling, ScrolledTextDrawsEveryLineTheViewportShows) {
  // A text block of 1,000 lines scrolled into its middle, a line cut at the
  // top: every band of the viewport holds ink, the first and last included.
  m_pContext->EnableGdiPlus(FALSE);
  m_pViewer = static_cast<CTestScrollViewer*>(m_pContext->CreateMarkupObject(CTestScrollViewer::GetClassType()));
  auto* pText = static_cast<CKTPMarkupTextBlock*>(m_pContext->CreateMarkupObject(CKTPMarkupTextBlock::GetClassType()));
  for (int i = 0; i < 1000; ++i) {
    if (i > 0) pText->GetInlines()->Add(m_pContext->CreateMarkupObject(CKTPMarkupLineBreak::GetClassType()));
    auto* pRun = static_cast<CKTPMarkupRun*>(m_pContext->CreateMarkupObject(CKTPMarkupRun::GetClassType()));
    pRun->SetText(CKTPMarkupString::CreateValue(L"MMMMMMMMMMMMMMMMMMMMMMMM", 24));
    pText->GetInlines()->Add(pRun);
  }
  m_pViewer->SetContent(pText);
  elements_test::Layout(m_pViewer, m_pContext, 200, 200);
  const int nLine = pText->GetDesiredSize().cy / 1000;
  ASSERT_GT(nLine, 4);
  m_pViewer->SetScrollOffset(1, 500 * nLine + nLine / 2);
  CTestCanvas canvas(200, 200);
  const RECT rc = {0, 0, 200, 200};
  KTPMarkupRenderElement(m_pViewer, canvas.GetDC(), &rc);
  canvas.SaveForViewing("scroll_text_middle");
  for (int yBand = 0; yBand + nLine <= 200; yBand += nLine) {
    bool bInk = false;
    for (int y = yBand; y < yBand + nLine; ++y)
      for (int x = 0; x < 150; ++x) bInk |= canvas.Pixel(x, y) != RGB(255, 255, 255);
    EXPECT_TRUE(bInk) << "band at " << yBand;
  }
}

// ---- tracking -----------------------------------------------------------------------------------
// The viewer is 117 x 200 over content 100 x 500: its bar is 17 x 200 with
// the information {0, 499, 200, pos}: arrows 0..17 and 183..200, a thumb 66
// long travelling 100 pixels from 17 over 300 positions.

TEST_F(MarkupScrolling, ArrowPressRepeatsOnTheTimer) {
  MakeViewer(117, 200, 100, 500);
  m_pViewer->SetScrollOffset(1, 100);
  CKTPMarkupScrollBar* pBar = m_pViewer->GetVerticalScrollBar();
  PostTimer(pBar, 8, 5);                    // on the arrow: a step
  PostMouse(pBar, WM_MOUSEMOVE, 8, 100);    // off it: the steps pause
  PostTimer(pBar, 8, 100);
  PostMouse(pBar, WM_MOUSEMOVE, 8, 6);      // back: a step at once
  PostMouse(pBar, WM_LBUTTONUP, 8, 6);
  Press(pBar, 8, 5);
  const Commands expected = {{SB_LINEUP, 0}, {SB_LINEUP, 0}, {SB_LINEUP, 0}, {SB_ENDSCROLL, 0}};
  EXPECT_EQ(m_pViewer->m_commands, expected);
  EXPECT_EQ(m_pViewer->GetVerticalOffset(), 100 - 3 * 16);
  // The first repeat after four fifths of the double-click time, then every tenth.
  const std::vector<UINT> timers = {400, 50, 50};
  EXPECT_EQ(g_fake.timers, timers);
  EXPECT_GE(g_fake.nKilled, 1);
  EXPECT_FALSE(pBar->IsTracking());
  EXPECT_EQ(m_pContext->GetCapturedElement(), nullptr);
  for (int n : m_pViewer->m_orientations) EXPECT_EQ(n, 1);
}

TEST_F(MarkupScrolling, PagePressesStopAtTheThumb) {
  struct Case {
    const char* name;
    int nFrom, y;
    Commands expected;
    int nOffset;
  };
  const Case cases[] = {
      // Thumb 17..83; a page moves it to 84..150, the second to 117..183,
      // which passes the press: the steps stop.
      {"down far", 0, 150, {{SB_PAGEDOWN, 0}, {SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}}, 300},
      // One page brings the thumb under the press at once.
      {"down near", 0, 120, {{SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}}, 200},
      {"up", 300, 30, {{SB_PAGEUP, 0}, {SB_PAGEUP, 0}, {SB_ENDSCROLL, 0}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeViewer(117, 200, 100, 500);
    m_pViewer->SetScrollOffset(1, c.nFrom);
    CKTPMarkupScrollBar* pBar = m_pViewer->GetVerticalScrollBar();
    for (int i = 0; i < 3; ++i) PostTimer(pBar, 8, c.y);
    PostMouse(pBar, WM_LBUTTONUP, 8, c.y);
    Press(pBar, 8, c.y);
    EXPECT_EQ(m_pViewer->m_commands, c.expected);
    EXPECT_EQ(m_pViewer->GetVerticalOffset(), c.nOffset);
    m_pViewer->Release();
    m_pViewer = nullptr;
    Drain();
  }
}

TEST_F(MarkupScrolling, ThumbDragSnapsBackFarOffTheBarAndReturns) {
  MakeViewer(117, 200, 100, 500);
  CKTPMarkupScrollBar* pBar = m_pViewer->GetVerticalScrollBar();
  // Pressed 33 below the thumb's start (17).
  PostMouse(pBar, WM_MOUSEMOVE, 8, 80);          // thumb at 47: position 90
  PostMouse(pBar, WM_MOUSEMOVE, 8 + 8 * 17 + 20, 80);  // far sideways: back to 17
  PostMouse(pBar, WM_MOUSEMOVE, 8 + 8 * 17 - 1, 80);   // inside the margin again
  PostMouse(pBar, WM_MOUSEMOVE, 8, 220);         // past the end: the last position
  PostMouse(pBar, WM_LBUTTONUP, 8, 220);
  Press(pBar, 8, 50);
  const Commands expected = {{SB_THUMBTRACK, 0},   {SB_THUMBTRACK, 90},     {SB_THUMBTRACK, 0}, {SB_THUMBTRACK, 90},
                             {SB_THUMBTRACK, 300}, {SB_THUMBPOSITION, 300}, {SB_ENDSCROLL, 0}};
  EXPECT_EQ(m_pViewer->m_commands, expected);
  EXPECT_EQ(m_pViewer->GetVerticalOffset(), 300);
  EXPECT_EQ(pBar->GetLayout().thumbStart, 117);
  EXPECT_TRUE(g_fake.timers.empty());
  EXPECT_EQ(m_pContext->GetCapturedElement(), nullptr);
}

TEST_F(MarkupScrolling, ThumbDragEndsWhenTheButtonIsFoundUp) {
  MakeViewer(117, 200, 100, 500);
  CKTPMarkupScrollBar* pBar = m_pViewer->GetVerticalScrollBar();
  PostMouse(pBar, WM_MOUSEMOVE, 8, 80);
  PostAction([] { g_fake.bLeftDown = false; });
  PostMouse(pBar, WM_MOUSEMOVE, 8, 81);  // position 93, then the release is seen
  PostMouse(pBar, WM_MOUSEMOVE, 8, 90);  // after the end: not seen
  Press(pBar, 8, 50);
  const Commands expected = {{SB_THUMBTRACK, 0},  {SB_THUMBTRACK, 90},    {SB_THUMBTRACK, 93},
                             {SB_THUMBPOSITION, 93}, {SB_ENDSCROLL, 0}};
  EXPECT_EQ(m_pViewer->m_commands, expected);
}

TEST_F(MarkupScrolling, ShiftPressPutsTheThumbsMiddleUnderTheMouse) {
  MakeViewer(117, 200, 100, 500);
  CKTPMarkupScrollBar* pBar = m_pViewer->GetVerticalScrollBar();
  g_fake.bShift = true;
  PostMouse(pBar, WM_LBUTTONUP, 8, 100);
  // Below the thumb (17..83): its middle comes to 100, its start to 67.
  Press(pBar, 8, 100);
  const Commands expected = {
      {SB_THUMBTRACK, 0}, {SB_THUMBTRACK, 150}, {SB_THUMBPOSITION, 150}, {SB_ENDSCROLL, 0}};
  EXPECT_EQ(m_pViewer->m_commands, expected);
  EXPECT_TRUE(g_fake.timers.empty());

  // Shift on an arrow is a plain arrow press.
  m_pViewer->m_commands.clear();
  PostMouse(pBar, WM_LBUTTONUP, 8, 190);
  Press(pBar, 8, 190);
  const Commands arrow = {{SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}};
  EXPECT_EQ(m_pViewer->m_commands, arrow);
}

TEST_F(MarkupScrolling, LoopsEndedOtherwiseSendNoEndOfScroll) {
  struct Case {
    const char* name;
    std::function<void(MarkupScrolling*)> post;
    bool bQuitSeenAfter;
  };
  const Case cases[] = {
      {"capture taken away", [](MarkupScrolling* p) { p->PostAction([] { ::ReleaseCapture(); }); }, false},
      // Posted in order (PostQuitMessage's would wait for an empty queue).
      {"WM_QUIT", [](MarkupScrolling*) { ::PostThreadMessageW(::GetCurrentThreadId(), WM_QUIT, 7, 0); }, true},
      {"host window destroyed",
       [](MarkupScrolling* p) { p->PostAction([p] { ::DestroyWindow(p->m_hWnd); }); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!::IsWindow(m_hWnd)) {
      m_hWnd = ::CreateWindowExW(0, L"KestroScrollTestHost", L"", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr,
                                 ::GetModuleHandleW(nullptr), nullptr);
      g_fake.hWndHost = m_hWnd;
      m_pContext->SetHostWindow(m_hWnd);
    }
    MakeViewer(117, 200, 100, 500);
    CKTPMarkupScrollBar* pBar = m_pViewer->GetVerticalScrollBar();
    PostMouse(pBar, WM_MOUSEMOVE, 8, 80);
    c.post(this);
    PostMouse(pBar, WM_MOUSEMOVE, 8, 90);
    PostMouse(pBar, WM_LBUTTONUP, 8, 90);
    Press(pBar, 8, 50);
    const Commands expected = {{SB_THUMBTRACK, 0}, {SB_THUMBTRACK, 90}};
    EXPECT_EQ(m_pViewer->m_commands, expected);
    EXPECT_FALSE(pBar->IsTracking());
    EXPECT_EQ(m_pContext->GetCapturedElement(), nullptr);
    MSG msg;
    EXPECT_EQ(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE, c.bQuitSeenAfter);
    if (c.bQuitSeenAfter) {
      EXPECT_EQ(msg.wParam, 7u);
    }
    m_pViewer->Release();
    m_pViewer = nullptr;
    Drain();
  }
}

TEST_F(MarkupScrolling, TreeReleasedInsideTheLoopEndsIt) {
  // A handler dispatched by the loop lets the whole tree go, also while
  // whoever raised the press holds the bar.
  for (bool bRaiserHoldsBar : {false, true}) {
    SCOPED_TRACE(bRaiserHoldsBar ? "the raiser holds the bar" : "only the viewer holds the bar");
    bool bViewerGone = false;
    MakeViewer(117, 200, 100, 500);
    m_pViewer->m_pDestroyed = &bViewerGone;
    CKTPMarkupScrollBar* pBar = m_pViewer->GetVerticalScrollBar();
    if (bRaiserHoldsBar) pBar->AddRef();
    for (int i = 0; i < 2; ++i) PostTimer(pBar, 8, 150);
    PostAction([this] {
      m_pViewer->Release();
      m_pViewer = nullptr;
    });
    for (int i = 0; i < 2; ++i) PostTimer(pBar, 8, 150);
    PostMouse(pBar, WM_LBUTTONUP, 8, 150);
    Press(pBar, 8, 150);
    EXPECT_TRUE(bViewerGone);
    EXPECT_EQ(m_pContext->GetCapturedElement(), nullptr);
    if (bRaiserHoldsBar) {
      EXPECT_FALSE(pBar->IsTracking());
      EXPECT_EQ(pBar->GetParent(), nullptr);
      EXPECT_EQ(elements_test::RefsOf(pBar), 1u);
      pBar->Release();
    }
    Drain();
  }
}

TEST_F(MarkupScrolling, HostMessagesReachTheBarAndTheViewerThroughTheRouting) {
  MakeViewer(117, 200, 100, 500);
  CKTPMarkupScrollBar* pBar = m_pViewer->GetVerticalScrollBar();
  g_pRoutingContext = m_pContext;
  g_pRoutingRoot = m_pViewer;
  const POINT pt = HostPoint(pBar, 8, 150);
  ::SendMessageW(m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
  EXPECT_EQ(pBar->GetLayout().hotPart, ktpScrollBarHitTrackAfter);
  // The press runs the loop inside the host's window procedure.
  PostTimer(pBar, 8, 150);
  PostTimer(pBar, 8, 150);
  PostMouse(pBar, WM_LBUTTONUP, 8, 150);
  PostAction([this] { m_pContext->ReleaseCapture(); });
  ::SendMessageW(m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
  const Commands expected = {{SB_PAGEDOWN, 0}, {SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}};
  EXPECT_EQ(m_pViewer->m_commands, expected);
  EXPECT_EQ(m_pContext->GetCapturedElement(), nullptr);
  Drain();

  // The wheel over the bar reaches the viewer: a notch up from the end.
  POINT ptScreen = pt;
  ::ClientToScreen(m_hWnd, &ptScreen);
  ::SendMessageW(m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(ptScreen.x, ptScreen.y));
  EXPECT_EQ(m_pViewer->GetVerticalOffset(), 300 - 48);
}

TEST_F(MarkupScrolling, DisabledBarIgnoresPresses) {
  MakeViewer(117, 200, 100, 150);
  CKTPMarkupScrollBar* pBar = m_pViewer->GetVerticalScrollBar();
  ASSERT_TRUE(pBar->IsDisabled());
  Press(pBar, 8, 5);
  EXPECT_TRUE(m_pViewer->m_commands.empty());
  EXPECT_EQ(m_pContext->GetCapturedElement(), nullptr);
}

// ---- drawing ------------------------------------------------------------------------------------

TEST_F(MarkupScrolling, ClassicAndThemedDrawing) {
  MakeViewer(120, 120, 300, 500);
  m_pViewer->SetValue(CKTPMarkupScrollViewer::m_pHorizontalScrollBarVisibilityProperty,
                      CKTPMarkupEnum::CreateValue(ktpScrollBarVisible));
  m_pContent->m_clrFill = RGB(255, 0, 0);
  const RECT rc = {0, 0, 120, 120};
  const COLORREF clrFace = ::GetSysColor(COLOR_3DFACE);
  for (BOOL bGdiPlus : {FALSE, TRUE}) {
    SCOPED_TRACE(bGdiPlus ? "GDI+" : "GDI");
    m_pContext->EnableGdiPlus(bGdiPlus);
    CTestCanvas canvas(120, 120);
    g_fake.bThemed = false;
    KTPMarkupRenderElement(m_pViewer, canvas.GetDC(), &rc);
    canvas.SaveForViewing(bGdiPlus ? "scroll_classic_gdiplus" : "scroll_classic_gdi");
    // The content under the bars' corner is covered: bars and gripper.
    EXPECT_EQ(canvas.Pixel(50, 50), RGB(255, 0, 0));
    EXPECT_EQ(canvas.Pixel(110, 110), clrFace);  // the gripper
    // The vertical thumb at the top of the track (17 + 2 from its edge).
    EXPECT_EQ(canvas.Pixel(111, 25), clrFace);
    // The arrows carry a dark glyph.
    bool bGlyph = false;
    for (int y = 0; y < kArrow; ++y)
      for (int x = 103; x < 120; ++x) bGlyph |= canvas.Pixel(x, y) == 0;
    EXPECT_TRUE(bGlyph);

    CTestCanvas themed(120, 120);
    g_fake.bThemed = true;
    KTPMarkupRenderElement(m_pViewer, themed.GetDC(), &rc);
    themed.SaveForViewing(bGdiPlus ? "scroll_themed_gdiplus" : "scroll_themed_gdi");
    EXPECT_EQ(themed.Pixel(50, 50), RGB(255, 0, 0));
    EXPECT_EQ(themed.Pixel(110, 110), clrFace);
  }
}

}  // namespace
