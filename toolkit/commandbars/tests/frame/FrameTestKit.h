#pragma once
// What the frame tests share: a frame painter with fixed sizes that paints
// plain colours and remembers what it was asked, the look that owns it, a
// site frame that records the system commands it gets (and swallows them,
// so that a test's frame stays where it is), and a fixture that attaches
// the bars' frame hook to a top-level frame or to an MDI child.

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>

#include "platform/platform.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/frame/KTPCommandBarsFrameHook.h"
#include "toolkit/commandbars/frame/KTPFramePaintManager.h"
#include "toolkit/commandbars/frameshadow/KTPFrameShadow.h"
#include "toolkit/commandbars/frameshadow/KTPFrameShadowManager.h"
#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsTestTheme.h"

namespace frame_test {

constexpr COLORREF kBorderColor = RGB(10, 20, 30);
constexpr COLORREF kCaptionActive = RGB(0, 90, 200);
constexpr COLORREF kCaptionInactive = RGB(150, 150, 150);
constexpr COLORREF kButtonFace = RGB(40, 160, 40);
constexpr COLORREF kButtonHot = RGB(240, 200, 0);
constexpr COLORREF kButtonPressed = RGB(200, 0, 0);

// Fixed border widths and caption height, so that the non-client sizes
// the hook hands out are exact; a region one row short of the window.
class CTestFramePainter : public CKTPFramePaintManager {
 public:
  using CKTPFramePaintManager::CKTPFramePaintManager;

  CRect CalcFrameBorder(CKTPCommandBarsFrameHook* /*pHook*/) override {
    return CRect(m_nBorder, m_nBorder, m_nBorder, m_nBorder);
  }
  HRGN CalcFrameRegion(CKTPCommandBarsFrameHook* /*pHook*/, CSize sz) override {
    ++m_nRegions;
    return m_bRegion ? ::CreateRectRgn(0, 0, sz.cx, sz.cy - 1) : nullptr;
  }
  void DrawFrame(CDC* pDC, CKTPCommandBarsFrameHook* pHook) override {
    ++m_nFramesDrawn;
    m_hLastDC = pDC->GetSafeHdc();
    m_bLastActive = pHook->IsFrameActive();
    CRect rcWindow;
    ::GetWindowRect(pHook->GetSite(), &rcWindow);
    const CRect rc(0, 0, rcWindow.Width(), rcWindow.Height());
    CRect rcCaption = GetCaptionRect(pHook);
    CRect rcClient(rc);
    rcClient.DeflateRect(CalcFrameBorder(pHook));
    rcClient.top = rcCaption.bottom;
    pDC->FillSolidRect(CRect(rc.left, rc.top, rc.right, rcCaption.top), kBorderColor);
    pDC->FillSolidRect(CRect(rc.left, rcClient.bottom, rc.right, rc.bottom), kBorderColor);
    pDC->FillSolidRect(CRect(rc.left, rcCaption.top, rcClient.left, rcClient.bottom), kBorderColor);
    pDC->FillSolidRect(CRect(rcClient.right, rcCaption.top, rc.right, rcClient.bottom), kBorderColor);
    pDC->FillSolidRect(rcCaption, pHook->IsFrameActive() ? kCaptionActive : kCaptionInactive);
    DrawCaptionButtons(pDC, pHook, rcCaption);
  }
  void DrawFrameCaptionButton(CDC* pDC, CRect rc, int /*nId*/, BOOL bSelected, BOOL bPressed, BOOL /*bActive*/,
                              CKTPRibbonBar* /*pRibbonBar*/) override {
    pDC->FillSolidRect(rc, bPressed ? kButtonPressed : bSelected ? kButtonHot : kButtonFace);
  }
  void DrawFrameCaptionButton(CDC* pDC, CRect rc, int nId, BOOL bSelected, BOOL bPressed, BOOL bActive) override {
    DrawFrameCaptionButton(pDC, rc, nId, bSelected, bPressed, bActive, nullptr);
  }

  void RefreshMetrics() override {
    ++m_nRefreshes;
    CKTPFramePaintManager::RefreshMetrics();
  }
  int m_nRefreshes = 0;

  // With m_bShadow, the frame shadow manager's shadow for a top-level site.
  CKTPFrameShadow* CreateFrameShadow(CWnd* pSite) override {
    return m_bShadow ? KTPFrameShadowManager()->EnableShadow(pSite, static_cast<COLORREF>(-1), 0, 0, 0, 0, 0)
                     : nullptr;
  }
  void UpdateFrameShadow(BOOL bActive, CWnd* /*pSite*/, CKTPFrameShadow* pShadow) override {
    ++m_nShadowUpdates;
    m_bShadowActive = bActive;
    m_pUpdatedShadow = pShadow;
  }

  BOOL m_bShadow = FALSE;
  int m_nShadowUpdates = 0;
  BOOL m_bShadowActive = FALSE;
  CKTPFrameShadow* m_pUpdatedShadow = nullptr;
  int m_nBorder = 4;
  BOOL m_bRegion = TRUE;
  int m_nRegions = 0;
  int m_nFramesDrawn = 0;
  HDC m_hLastDC = nullptr;
  BOOL m_bLastActive = FALSE;
};

// The test look with the test painter as its frame painter.
class CFrameTestLook : public CCommandBarsTestTheme {
 public:
  CKTPFramePaintManager* GetFramePaintManager() override {
    if (!m_pFramePaintManager) {
      m_pFramePaintManager = new CTestFramePainter(this);
      m_pFramePaintManager->RefreshMetrics();
    }
    return m_pFramePaintManager;
  }
  CTestFramePainter* Painter() { return static_cast<CTestFramePainter*>(GetFramePaintManager()); }
};

// A frame that counts the system commands it gets and carries them out
// only when asked to.
class CRecordingFrame : public CFrameWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == 0x0313) {  // the default procedure's system-menu request
      ++m_nSystemMenuRequests;
      return 0;
    }
    // The hook's restyle: the frame's client size asked while the style
    // lacks the bits the hook takes off for drawing.
    if (message == WM_NCCALCSIZE && !wParam && !(::GetWindowLongW(m_hWnd, GWL_STYLE) & WS_DLGFRAME)) ++m_nRestyles;
    if (message == WM_SYSCOMMAND) {
      ++m_nSysCommands;
      m_nLastSysCommand = static_cast<UINT>(wParam & 0xFFF0);
      if (!m_bRunSysCommands) return 0;
    }
    return CFrameWnd::WindowProc(message, wParam, lParam);
  }
  int m_nSysCommands = 0;
  int m_nSystemMenuRequests = 0;
  int m_nRestyles = 0;
  UINT m_nLastSysCommand = 0;
  BOOL m_bRunSysCommands = FALSE;
};

// Where a point of the window (window coordinates) lies on the screen, as
// non-client messages carry it.
inline LPARAM ScreenLParam(HWND hWnd, CPoint ptWindow) {
  CRect rc;
  ::GetWindowRect(hWnd, &rc);
  return MAKELPARAM(rc.left + ptWindow.x, rc.top + ptWindow.y);
}

inline CRect WindowRectOf(HWND hWnd) {
  CRect rc;
  ::GetWindowRect(hWnd, &rc);
  return rc;
}

// The client rectangle in window coordinates.
inline CRect ClientInWindow(HWND hWnd) {
  CRect rcClient;
  ::GetClientRect(hWnd, &rcClient);
  ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
  const CRect rcWindow = WindowRectOf(hWnd);
  rcClient.OffsetRect(-rcWindow.left, -rcWindow.top);
  return rcClient;
}

inline void PumpPending() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

// The taskbar's state as the hook reads it, for the length of a scope.
class TaskbarScope {
 public:
  explicit TaskbarScope(BOOL bAutoHide) {
    s_bAutoHide = bAutoHide;
    KTPFrameHookSystemCalls().pfnAppBarMessage = &AppBar;
  }
  ~TaskbarScope() { KTPFrameHookSystemCalls().pfnAppBarMessage = nullptr; }

 private:
  static UINT_PTR AppBar(DWORD dwMessage, PAPPBARDATA /*pData*/) {
    return dwMessage == ABM_GETSTATE ? (s_bAutoHide ? ABS_AUTOHIDE : ABS_ALWAYSONTOP) : 0;
  }
  inline static BOOL s_bAutoHide = FALSE;
};

// Composition as the hook's test sees it, for the length of a scope.
class CompositionScope {
 public:
  explicit CompositionScope(BOOL bComposed) : m_bSavedAllowed(g_bFrameDwmAllowed) { Set(bComposed); }
  ~CompositionScope() {
    KTPSetPaintManagerCompositionQuery(nullptr);
    g_bFrameDwmAllowed = m_bSavedAllowed;
  }
  void Set(BOOL bComposed) {
    s_bComposed = bComposed;
    g_bFrameDwmAllowed = bComposed;
    KTPSetPaintManagerCompositionQuery(&Query);
  }

 private:
  static BOOL Query() { return s_bComposed; }
  inline static BOOL s_bComposed = FALSE;
  BOOL m_bSavedAllowed;
};

// The bars' frame hook on a top-level frame (or, with an MDI child, on the
// child of an MDI client inside it). Sizes: the frame is 400 x 300 at
// (100, 100) on the screen; the painter's borders 4, caption 22.
class FrameHookFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 400;
  static constexpr int kHeight = 300;

  void SetUp() override {
    m_pLook = new CFrameTestLook;
    m_pLook->RefreshMetrics();
    m_frame.m_bAutoDelete = FALSE;
    ASSERT_TRUE(m_frame.Create(nullptr, L"Frame test", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               CRect(100, 100, 100 + kWidth, 100 + kHeight)));
    m_frame.SetForegroundWindow();
  }
  void TearDown() override {
    m_owner.reset();
    if (m_child.GetSafeHwnd()) {
      const HWND hChild = m_child.Detach();
      ::DestroyWindow(hChild);
    }
    if (m_hMDIClient) ::DestroyWindow(m_hMDIClient);
    m_hMDIClient = nullptr;
    if (m_frame.GetSafeHwnd()) m_frame.DestroyWindow();
    if (m_pLook) m_pLook->InternalRelease();
    m_pLook = nullptr;
  }

  // Attaches a hook to the site (the frame when null).
  CKTPCommandBarsFrameHook* Attach(CWnd* pSite = nullptr) {
    m_owner = std::make_unique<CKTPCommandBars>();
    m_owner->SetSite(pSite ? pSite : &m_frame);
    m_owner->SetPaintManager(m_pLook);
    EXPECT_TRUE(m_owner->EnableFrameTheme(TRUE));
    PumpPending();
    return m_owner->GetFrameHook();
  }

  // An MDI child of a client filling the frame, 300 x 200 at (10, 10).
  CWnd* MakeMDIChild(DWORD dwExtraStyle = 0) {
    static const ATOM atom = [] {
      WNDCLASSW wc{};
      wc.lpfnWndProc = &DefMDIChildProcW;
      wc.hInstance = ::GetModuleHandleW(nullptr);
      wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
      wc.lpszClassName = L"KtpFrameTestMDIChild";
      return ::RegisterClassW(&wc);
    }();
    EXPECT_NE(atom, 0);
    CLIENTCREATESTRUCT ccs{};
    CRect rcClient;
    m_frame.GetClientRect(&rcClient);
    m_hMDIClient = ::CreateWindowExW(0, L"MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                     rcClient.Width(), rcClient.Height(), m_frame.GetSafeHwnd(), nullptr,
                                     ::GetModuleHandleW(nullptr), &ccs);
    EXPECT_NE(m_hMDIClient, nullptr);
    const HWND hChild = ::CreateMDIWindowW(L"KtpFrameTestMDIChild", L"Child",
                                           WS_OVERLAPPEDWINDOW | WS_VISIBLE | dwExtraStyle, 10, 10, 300, 200,
                                           m_hMDIClient, ::GetModuleHandleW(nullptr), 0);
    EXPECT_NE(hChild, nullptr);
    m_child.Attach(hChild);
    return &m_child;
  }

  CTestFramePainter* Painter() { return m_pLook->Painter(); }

  // Wine reports composition on, but draws nothing for it: the tests draw
  // unless one switches composition on.
  CompositionScope m_composition{FALSE};
  CFrameTestLook* m_pLook = nullptr;
  CRecordingFrame m_frame;
  CWnd m_child;
  HWND m_hMDIClient = nullptr;
  std::unique_ptr<CKTPCommandBars> m_owner;
};

}  // namespace frame_test
