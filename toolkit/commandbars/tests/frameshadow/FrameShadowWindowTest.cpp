// The shadow window around its frame: its place and size, its z-order, the
// picture handed to the system, following moves and size changes (a pure
// move paints nothing), hiding while the frame is maximised or minimised,
// click-through without a sizing border, blends and the frame's area.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>

#include "FrameShadowTestKit.h"

namespace {

using namespace frameshadow_test;

TEST_F(FrameShadowTest, ShadowSurroundsTheFrameBySizeOnEverySide) {
  auto pFrame = MakeFrame(CRect(100, 100, 500, 400));
  CKTPFrameShadow* pShadow = Shadow(pFrame.get());
  ASSERT_NE(pShadow, nullptr);
  const HWND hShadow = pShadow->GetSafeHwnd();

  EXPECT_EQ(WindowRect(hShadow), CRect(95, 95, 505, 405));
  EXPECT_TRUE(::IsWindowVisible(hShadow));
  EXPECT_EQ(pShadow->GetCornerExtent(), CSize(8, 8));
  wchar_t szTitle[32] = {};
  ::GetWindowTextW(hShadow, szTitle, 32);
  EXPECT_STREQ(szTitle, L"KTPFrameShadow");
  EXPECT_TRUE(HasExStyle(hShadow, WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE));
  EXPECT_FALSE(HasExStyle(hShadow, WS_EX_TRANSPARENT));
  EXPECT_EQ(::GetParent(hShadow), nullptr);
  // Right behind its frame.
  EXPECT_EQ(::GetWindow(pFrame->GetSafeHwnd(), GW_HWNDNEXT), hShadow);

  const LayeredCall* pCall = LastCall(hShadow);
  ASSERT_NE(pCall, nullptr);
  EXPECT_EQ(pCall->size.cx, 410);
  EXPECT_EQ(pCall->size.cy, 310);
  EXPECT_EQ(pCall->ptDst.x, 95);
  EXPECT_EQ(pCall->ptDst.y, 95);
  EXPECT_EQ(pCall->nAlpha, 128);
  EXPECT_EQ(pCall->nAlphaFormat, AC_SRC_ALPHA);
  ASSERT_EQ(pCall->pixels.size(), 410u * 310u);
  EXPECT_EQ(pCall->Opacity(4, 150), 143);    // left edge beside the frame
  EXPECT_EQ(pCall->Opacity(0, 0), 0);        // outside the corner ellipse
  EXPECT_EQ(pCall->Pixel(5, 5), 0u);         // the frame's area
  EXPECT_EQ(pCall->Pixel(200, 150), 0u);
  EXPECT_NE(pCall->Pixel(200, 2), 0u);       // top edge
}

TEST_F(FrameShadowTest, FollowsMovesWithoutRepaintingAndRepaintsOnResize) {
  auto pFrame = MakeFrame(CRect(100, 100, 500, 400));
  CKTPFrameShadow* pShadow = Shadow(pFrame.get());
  ASSERT_NE(pShadow, nullptr);
  const HWND hShadow = pShadow->GetSafeHwnd();
  const int nPaints = pShadow->GetPaintCount();
  ASSERT_GT(nPaints, 0);

  ::SetWindowPos(pFrame->GetSafeHwnd(), nullptr, 160, 130, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(WindowRect(hShadow), CRect(155, 125, 565, 435));
  EXPECT_EQ(pShadow->GetPaintCount(), nPaints);

  ::SetWindowPos(pFrame->GetSafeHwnd(), nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(WindowRect(hShadow), CRect(155, 125, 465, 335));
  EXPECT_EQ(pShadow->GetPaintCount(), nPaints + 1);
  const LayeredCall* pCall = LastCall(hShadow);
  ASSERT_NE(pCall, nullptr);
  EXPECT_EQ(pCall->size.cx, 310);
  EXPECT_EQ(pCall->size.cy, 210);
  EXPECT_EQ(pCall->Pixel(100, 100), 0u);

  // A colour change repaints once; the same colour again does nothing.
  pShadow->SetColor(RGB(0, 0, 255));
  EXPECT_EQ(pShadow->GetPaintCount(), nPaints + 2);
  EXPECT_EQ(LastCall(hShadow)->Pixel(2, 100) & 0x00FFFFFF, LastCall(hShadow)->Opacity(2, 100) + 0u);
  pShadow->SetColor(RGB(0, 0, 255));
  EXPECT_EQ(pShadow->GetPaintCount(), nPaints + 2);
}

TEST_F(FrameShadowTest, MaximiseHidesAndRestoreShowsAtTheNewPlace) {
  auto pFrame = MakeFrame(CRect(100, 100, 500, 400));
  CKTPFrameShadow* pShadow = Shadow(pFrame.get());
  ASSERT_NE(pShadow, nullptr);
  const HWND hShadow = pShadow->GetSafeHwnd();
  const HWND hFrame = pFrame->GetSafeHwnd();

  ::ShowWindow(hFrame, SW_MAXIMIZE);
  Pump();
  EXPECT_FALSE(::IsWindowVisible(hShadow));
  ::ShowWindow(hFrame, SW_RESTORE);
  Pump();
  EXPECT_TRUE(::IsWindowVisible(hShadow));
  CRect rcExpected = WindowRect(hFrame);
  rcExpected.InflateRect(5, 5);
  EXPECT_EQ(WindowRect(hShadow), rcExpected);

  // Minimised, it stays hidden until the frame's first non-client paint
  // after the restore starts the short timer that brings it back.
  ::ShowWindow(hFrame, SW_MINIMIZE);
  Pump();
  EXPECT_FALSE(::IsWindowVisible(hShadow));
  EXPECT_TRUE(pShadow->IsFrameMinimized());
  ::ShowWindow(hFrame, SW_RESTORE);
  ::RedrawWindow(hFrame, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_TRUE(PumpUntil([&] { return ::IsWindowVisible(hShadow) != FALSE; }));
  EXPECT_FALSE(pShadow->IsFrameMinimized());
  rcExpected = WindowRect(hFrame);
  rcExpected.InflateRect(5, 5);
  EXPECT_EQ(WindowRect(hShadow), rcExpected);

  // Hidden and shown with the frame.
  ::ShowWindow(hFrame, SW_HIDE);
  EXPECT_FALSE(::IsWindowVisible(hShadow));
  EXPECT_FALSE(pShadow->IsShown());
  ::ShowWindow(hFrame, SW_SHOWNA);
  EXPECT_TRUE(::IsWindowVisible(hShadow));
}

TEST_F(FrameShadowTest, SizingBorderDecidesClickThrough) {
  const DWORD dwFixed = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  auto pFrame = MakeFrame(CRect(100, 100, 500, 400), dwFixed);
  CKTPFrameShadow* pShadow = Shadow(pFrame.get());
  ASSERT_NE(pShadow, nullptr);
  const HWND hShadow = pShadow->GetSafeHwnd();
  const HWND hFrame = pFrame->GetSafeHwnd();
  EXPECT_TRUE(HasExStyle(hShadow, WS_EX_TRANSPARENT));
  EXPECT_FALSE(pShadow->IsResizable());

  ::SetWindowLongW(hFrame, GWL_STYLE, ::GetWindowLongW(hFrame, GWL_STYLE) | WS_THICKFRAME);
  EXPECT_FALSE(HasExStyle(hShadow, WS_EX_TRANSPARENT));
  EXPECT_TRUE(pShadow->IsResizable());
  ::SetWindowLongW(hFrame, GWL_STYLE, ::GetWindowLongW(hFrame, GWL_STYLE) & ~WS_THICKFRAME);
  EXPECT_TRUE(HasExStyle(hShadow, WS_EX_TRANSPARENT));

  // While the manager's state makes shadows click-through, gaining a sizing
  // border changes nothing.
  m_pManager->SetOptions(ktpFrameShadowOptionClickThrough);
  ::SetWindowLongW(hFrame, GWL_STYLE, ::GetWindowLongW(hFrame, GWL_STYLE) | WS_THICKFRAME);
  EXPECT_TRUE(HasExStyle(hShadow, WS_EX_TRANSPARENT));
  m_pManager->SetOptions(ktpFrameShadowOptionRemoteHidden);
  EXPECT_FALSE(HasExStyle(hShadow, WS_EX_TRANSPARENT));
}

TEST_F(FrameShadowTest, HitTestNamesTheEdgeAroundTheFrame) {
  auto pFrame = MakeFrame(CRect(100, 100, 500, 400));
  CKTPFrameShadow* pShadow = Shadow(pFrame.get());
  ASSERT_NE(pShadow, nullptr);
  const struct {
    POINT pt;
    int nEdge;
  } cases[] = {
      {{96, 96}, 8},   {{300, 96}, 1},  {{502, 96}, 2},  {{502, 200}, 3}, {{502, 402}, 4},
      {{300, 402}, 5}, {{96, 402}, 6},  {{96, 200}, 7},  {{300, 200}, 0}, {{90, 200}, 0},
      {{505, 200}, 0}, {{100, 100}, 0}, {{499, 399}, 0}, {{500, 200}, 3}, {{300, 400}, 5},
  };
  for (const auto& c : cases) EXPECT_EQ(pShadow->HitTest(c.pt), c.nEdge) << c.pt.x << "," << c.pt.y;
}

TEST_F(FrameShadowTest, SizingCursorsAndActivationFollowTheEdge) {
  auto pFrame = MakeFrame(CRect(100, 100, 500, 400));
  CKTPFrameShadow* pShadow = Shadow(pFrame.get());
  ASSERT_NE(pShadow, nullptr);
  const HWND hShadow = pShadow->GetSafeHwnd();
  const struct {
    POINT pt;
    LPCWSTR lpszCursor;
  } cases[] = {
      {{300, 96}, IDC_SIZENS},    {{300, 402}, IDC_SIZENS},  {{502, 96}, IDC_SIZENESW},
      {{96, 402}, IDC_SIZENESW},  {{96, 200}, IDC_SIZEWE},   {{502, 200}, IDC_SIZEWE},
      {{502, 402}, IDC_SIZENWSE}, {{96, 96}, IDC_SIZENWSE},  {{300, 200}, IDC_ARROW},
  };
  // The pointer is where the shadow reads it, and stays there.
  auto placeCursor = [](POINT ptTo) {
    ASSERT_TRUE(PumpUntil([&] {
      PlaceMouseAt(ptTo);
      Pump();
      return CursorAt(ptTo);
    }, 5000)) << ptTo.x << "," << ptTo.y;
  };
  for (const auto& c : cases) {
    placeCursor(c.pt);
    ::SendMessageW(hShadow, WM_SETCURSOR, reinterpret_cast<WPARAM>(hShadow), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, c.lpszCursor)) << c.pt.x << "," << c.pt.y;
  }
  EXPECT_EQ(::SendMessageW(hShadow, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(pFrame->GetSafeHwnd()),
                           MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
            MA_ACTIVATE);
  EXPECT_EQ(::SendMessageW(hShadow, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(pFrame->GetSafeHwnd()),
                           MAKELPARAM(HTCLIENT, WM_RBUTTONDOWN)),
            MA_NOACTIVATE);
  // Without a sizing border: the arrow, and no activation.
  placeCursor(CPoint(502, 200));
  ::SetWindowLongW(pFrame->GetSafeHwnd(), GWL_STYLE, ::GetWindowLongW(pFrame->GetSafeHwnd(), GWL_STYLE) & ~WS_THICKFRAME);
  ::SendMessageW(hShadow, WM_SETCURSOR, reinterpret_cast<WPARAM>(hShadow), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_ARROW));
  EXPECT_EQ(::SendMessageW(hShadow, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(pFrame->GetSafeHwnd()),
                           MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
            MA_NOACTIVATE);
}

TEST_F(FrameShadowTest, CornerBlendMirrorsTheEdgeBlend) {
  auto pFrame = MakeFrame(CRect(100, 100, 500, 400));
  CKTPFrameShadow* pShadow = m_pManager->EnableShadow(pFrame.get(), RGB(0, 0, 0), 20, 0, 0, 0, 255);
  ASSERT_NE(pShadow, nullptr);
  // Positions that are not symmetric about the middle: the corners must see
  // the same fall-off as the edges at the same depth.
  const float factors[] = {1.0f, 0.8f, 0.3f, 0.0f};
  const float positions[] = {0.0f, 0.2f, 0.6f, 1.0f};
  pShadow->SetGradient(4, factors, positions);
  const LayeredCall* pCall = LastCall(pShadow->GetSafeHwnd());
  ASSERT_NE(pCall, nullptr);
  ASSERT_EQ(pCall->size.cx, 440);
  // Column x of the left edge against the same column of the top-left
  // corner's inner-most row (nearly on the corner's axis).
  for (int x = 0; x < 20; ++x) {
    const int nEdge = pCall->Opacity(x, 200);
    const int nCorner = pCall->Opacity(x, 19);
    EXPECT_LE(std::abs(nEdge - nCorner), 12) << "column " << x;
  }
  // Without a blend the fall-off is linear again.
  pShadow->SetGradient(0, nullptr, nullptr);
  EXPECT_EQ(LastCall(pShadow->GetSafeHwnd())->Opacity(10, 200),
            static_cast<int>(255.0 * (1.0 - (20.1 - 10.5) / 20.2) + 0.5));
}

TEST_F(FrameShadowTest, RoundedFramesLeaveTheWindowAreaPainted) {
  auto pFrame = MakeFrame(CRect(100, 100, 500, 400));
  CKTPFrameShadow* pShadow = m_pManager->EnableShadow(pFrame.get(), RGB(0, 0, 0), 5, 8, 0, 0, 128);
  ASSERT_NE(pShadow, nullptr);
  pShadow->SetExcludeWindowArea(FALSE);
  const LayeredCall* pCall = LastCall(pShadow->GetSafeHwnd());
  ASSERT_NE(pCall, nullptr);
  EXPECT_EQ(pCall->Pixel(200, 150), 0xFF000000u);
  // What a host composes for the same frame is what the system got.
  POINT ptOrigin{};
  HBITMAP hBitmap =
      KTPRenderFrameShadowBitmap(WindowRect(pFrame->GetSafeHwnd()), RGB(0, 0, 0), 5, 8, 0, 0, FALSE, 255, &ptOrigin);
  ASSERT_NE(hBitmap, nullptr);
  DIBSECTION dib{};
  ASSERT_EQ(::GetObjectW(hBitmap, sizeof(dib), &dib), static_cast<int>(sizeof(dib)));
  const DWORD* pBits = static_cast<const DWORD*>(dib.dsBm.bmBits);
  EXPECT_TRUE(std::equal(pCall->pixels.begin(), pCall->pixels.end(), pBits));
  EXPECT_EQ(ptOrigin.x, pCall->ptDst.x);
  EXPECT_EQ(ptOrigin.y, pCall->ptDst.y);
  ::DeleteObject(hBitmap);
}

TEST(FrameShadowBounds, ExtendedBoundsBecomeLogicalOnAScaledMonitor) {
  const struct {
    RECT rcBounds;
    RECT rcMonitor;
    POINT ptDisplay;
    double sx, sy;
    CRect expected;
  } cases[] = {
      {{300, 150, 900, 750}, {0, 0, 1280, 1024}, {0, 0}, 1.5, 1.5, CRect(200, 100, 600, 500)},
      {{1580, 150, 2180, 750}, {1280, 0, 2560, 1024}, {1280, 0}, 2.0, 1.0, CRect(1430, 150, 1730, 750)},
      // A monitor whose display position differs from its rectangle.
      {{1580, 100, 1880, 400}, {1280, 0, 2560, 1024}, {1920, 0}, 2.0, 2.0, CRect(1110, 50, 1260, 200)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KTPFrameShadowLogicalBounds(c.rcBounds, c.rcMonitor, c.ptDisplay, c.sx, c.sy), c.expected);
}

}  // namespace
