#pragma once
// What the frame-shadow tests share: a recording stand-in of the layered
// update and of session registration put in force for each test, a fresh
// manager per test (not the process's), and shown frames to cast shadows.

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <mutex>
#include <vector>

#include "tests/testkit/WaitMargins.h"
#include "toolkit/commandbars/frameshadow/KTPFrameShadow.h"
#include "toolkit/commandbars/frameshadow/KTPFrameShadowManager.h"

namespace frameshadow_test {

// One layered update as the system would have got it.
struct LayeredCall {
  HWND hWnd = nullptr;
  DWORD dwThreadId = 0;  // the thread that made the call
  POINT ptDst{0, 0};
  SIZE size{0, 0};
  BYTE nAlpha = 0;
  BYTE nAlphaFormat = 0;
  std::vector<DWORD> pixels;  // rows from the top down

  DWORD Pixel(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(size.cx) + x]; }
  BYTE Opacity(int x, int y) const { return static_cast<BYTE>(Pixel(x, y) >> 24); }
};

// Written by the shadows' threads: guarded.
inline std::mutex g_layeredCallsLock;
inline std::vector<LayeredCall> g_layeredCalls;
inline std::vector<std::pair<HWND, DWORD>> g_sessionRegistrations;
inline std::vector<HWND> g_sessionUnregistrations;

inline BOOL WINAPI RecordLayeredUpdate(HWND hWnd, HDC, POINT* pptDst, SIZE* psize, HDC hdcSrc, POINT* pptSrc,
                                       COLORREF, BLENDFUNCTION* pBlend, DWORD) {
  LayeredCall call;
  call.hWnd = hWnd;
  call.dwThreadId = ::GetCurrentThreadId();
  if (pptDst) call.ptDst = *pptDst;
  if (psize) call.size = *psize;
  if (pBlend) {
    call.nAlpha = pBlend->SourceConstantAlpha;
    call.nAlphaFormat = pBlend->AlphaFormat;
  }
  DIBSECTION dib{};
  HGDIOBJ hBitmap = ::GetCurrentObject(hdcSrc, OBJ_BITMAP);
  if (psize && hBitmap && ::GetObjectW(hBitmap, sizeof(dib), &dib) == sizeof(dib) && dib.dsBm.bmBits &&
      dib.dsBm.bmBitsPixel == 32) {
    // The shadows' bitmaps are top-down (the system does not say so in the
    // record on every version).
    const int x0 = pptSrc ? pptSrc->x : 0, y0 = pptSrc ? pptSrc->y : 0;
    for (int y = 0; y < psize->cy; ++y) {
      const DWORD* pRow = static_cast<const DWORD*>(dib.dsBm.bmBits) + static_cast<size_t>(y + y0) * dib.dsBm.bmWidth;
      call.pixels.insert(call.pixels.end(), pRow + x0, pRow + x0 + psize->cx);
    }
  }
  std::lock_guard<std::mutex> guard(g_layeredCallsLock);
  g_layeredCalls.push_back(std::move(call));
  return TRUE;
}

inline BOOL WINAPI RecordSessionRegistration(HWND hWnd, DWORD dwFlags) {
  g_sessionRegistrations.emplace_back(hWnd, dwFlags);
  return TRUE;
}
inline BOOL WINAPI RecordSessionUnregistration(HWND hWnd) {
  g_sessionUnregistrations.push_back(hWnd);
  return TRUE;
}

// The stand-ins in force, no extended frame bounds.
inline CKTPFrameShadowSystem RecordingSystem() {
  CKTPFrameShadowSystem system;
  system.pfnUpdateLayeredWindow = &RecordLayeredUpdate;
  system.pfnWTSRegisterSessionNotification = &RecordSessionRegistration;
  system.pfnWTSUnRegisterSessionNotification = &RecordSessionUnregistration;
  return system;
}

// The last layered update of a window, or null.
inline const LayeredCall* LastCall(HWND hWnd) {
  std::lock_guard<std::mutex> guard(g_layeredCallsLock);
  for (auto it = g_layeredCalls.rbegin(); it != g_layeredCalls.rend(); ++it)
    if (it->hWnd == hWnd) return &*it;
  return nullptr;
}

inline int CallCount(HWND hWnd) {
  std::lock_guard<std::mutex> guard(g_layeredCallsLock);
  int n = 0;
  for (const LayeredCall& call : g_layeredCalls) n += call.hWnd == hWnd ? 1 : 0;
  return n;
}

inline CRect WindowRect(HWND hWnd) {
  CRect rc(0, 0, 0, 0);
  ::GetWindowRect(hWnd, &rc);
  return rc;
}

inline void Pump() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

// Pumps until the condition holds or the time is up.
template <class Fn>
bool PumpUntil(Fn fn, DWORD dwTimeout = 3000) {
  const testkit::Deadline deadline("pumped until", dwTimeout);
  while (!fn()) {
    if (deadline.passed()) return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    Pump();
  }
  deadline.met();
  return true;
}

// A shown top-level frame (a sizing border unless dwStyle says otherwise),
// activated unless nShow says otherwise.
inline std::unique_ptr<CWnd> MakeFrame(CRect rc, DWORD dwStyle = WS_OVERLAPPEDWINDOW, int nShow = SW_SHOWNORMAL) {
  auto pWnd = std::make_unique<CWnd>();
  EXPECT_TRUE(pWnd->CreateEx(0,
                             AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW),
                                                 reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)),
                             L"Frame", dwStyle, rc.left, rc.top, rc.Width(), rc.Height(), nullptr, nullptr));
  ::ShowWindow(pWnd->GetSafeHwnd(), nShow);
  Pump();
  return pWnd;
}

// Moves the real mouse to a screen point. The system takes a normalised
// coordinate back to pixels rounding down: the coordinate is rounded up, so
// that it lands on the pixel itself and not on the one before.
inline void MoveMouseTo(POINT pt) {
  const int cx = ::GetSystemMetrics(SM_CXSCREEN), cy = ::GetSystemMetrics(SM_CYSCREEN);
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = static_cast<LONG>((pt.x * 65536LL + cx - 1) / cx);
  input.mi.dy = static_cast<LONG>((pt.y * 65536LL + cy - 1) / cy);
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  ::SendInput(1, &input, sizeof(input));
}

inline bool CursorAt(POINT pt) {
  POINT ptCursor{};
  return ::GetCursorPos(&ptCursor) && ptCursor.x == pt.x && ptCursor.y == pt.y;
}

// Moves the mouse to a point unless the system has it there already. The
// system reports a move (and moves the display's pointer) only when its own
// place changes, and a while after a change reads the display's pointer
// instead: when that one is elsewhere, a move to the point itself changes
// nothing, so the mouse goes off the point and back. The display may also
// report a place an earlier move left, once, after this one: callers that
// need the pointer to stay place it again while it is reported elsewhere.
inline void PlaceMouseAt(POINT pt) {
  if (CursorAt(pt)) return;
  MoveMouseTo(pt);
  if (CursorAt(pt)) return;
  MoveMouseTo(CPoint(pt.x + (pt.x > 0 ? -1 : 1), pt.y));
  MoveMouseTo(pt);
}

inline bool HasExStyle(HWND hWnd, DWORD dwExStyle) {
  return (static_cast<DWORD>(::GetWindowLongPtrW(hWnd, GWL_EXSTYLE)) & dwExStyle) == dwExStyle;
}

// Each test gets the stand-ins and its own manager with the frame looks'
// usual defaults; the manager goes at the end of the test (unless the test
// took it).
class FrameShadowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_layeredCalls.clear();
    g_sessionRegistrations.clear();
    g_sessionUnregistrations.clear();
    const CKTPFrameShadowSystem system = RecordingSystem();
    KTPSetFrameShadowSystem(&system);
    m_pManager = new CKTPFrameShadowManager;
  }
  void TearDown() override {
    delete m_pManager;
    m_pManager = nullptr;
    KTPSetFrameShadowSystem(nullptr);
  }

  // The shadow the frame looks make: colour, 5 thick, corner 3, alpha 128.
  CKTPFrameShadow* Shadow(CWnd* pFrame, COLORREF clr = RGB(0, 0, 0)) {
    return m_pManager->EnableShadow(pFrame, clr, 5, 3, 0, 0, 128);
  }

  CKTPFrameShadowManager* m_pManager = nullptr;
};

}  // namespace frameshadow_test
