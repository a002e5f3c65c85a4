/*
 * Surrounds a frame with a shadow drawn in a layered popup window placed directly behind it, and
 * lets the user size the frame by dragging that shadow. Create must come before Show, and Update
 * does nothing until both have run. Update places the window and calls PaintLayered, which gets
 * its ramps from Render, fills a cached bitmap and hands it to the system. Changes of colour or
 * gradient raise m_nLookVersion, by which the cache knows that its ramps and picture are stale. A
 * press on the shadow goes through HitTest into TrackResize, whose loop moves the frame with
 * ResizeStep.
 */
#include "toolkit/commandbars/frameshadow/KTPFrameShadow.h"

#include <dwmapi.h>

#include <algorithm>
#include <cstring>

#include "platform/wnd/ModalLoop.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPSystemVersion.h"

namespace {

constexpr UINT_PTR kRestoreTimer = 1;
// Work another thread hands to the shadow's own (the window class is the
// shadow's, so these numbers are its own).
constexpr UINT kFrameShadowStateMessage = WM_USER + 1;
constexpr UINT kFrameShadowUpdateMessage = WM_USER + 2;
// Milliseconds from StartRestoreTimer to the Update that brings the shadow back.
constexpr UINT kRestoreDelay = 250;

// Edges a drag moves, by HitTest code.
bool DragsLeft(int nEdge) { return nEdge == 6 || nEdge == 7 || nEdge == 8; }
// A corner code passes one horizontal and one vertical test: 2, the top right, drags the right and
// the top edge.
bool DragsRight(int nEdge) { return nEdge == 2 || nEdge == 3 || nEdge == 4; }
bool DragsTop(int nEdge) { return nEdge == 8 || nEdge == 1 || nEdge == 2; }
bool DragsBottom(int nEdge) { return nEdge == 4 || nEdge == 5 || nEdge == 6; }

CRect FrameShadowWindowRectOf(HWND hWnd) {
  CRect rc(0, 0, 0, 0);
  if (hWnd) ::GetWindowRect(hWnd, &rc);
  return rc;
}

}  // namespace

// What the picture is drawn from and what it showed last.
class CKTPFrameShadow::CRenderCache {
 public:
  // What the bits show; a paint with the same key changes nothing.
  struct CKey {
    int cx = 0, cy = 0;
    int nLookVersion = -1;
    // In the shadow window's own coordinates, so moving frame and shadow together leaves the key
    // equal. Empty when nothing is cut out.
    CRect rcExclude{0, 0, 0, 0};
    BOOL bBlank = FALSE;
    bool operator==(const CKey& other) const {
      return cx == other.cx && cy == other.cy && nLookVersion == other.nLookVersion &&
             rcExclude == other.rcExclude && bBlank == other.bBlank;
    }
  };

  CRenderCache() = default;
  ~CRenderCache() { ResetBitmap(); }
  CRenderCache(const CRenderCache&) = delete;
  CRenderCache& operator=(const CRenderCache&) = delete;

  // A bitmap of at least cx by cy selected into the memory DC; FALSE when
  // it cannot be made. It is kept while the picture fits and fills at least
  // half of it, and made with room to grow, so that a drag's steps reuse it.
  BOOL PrepareBitmap(int cx, int cy) {
    // The products are 64-bit so that large sizes do not overflow. A request for 800 by 600 makes
    // 850 by 637, or 541,450 pixels; 600 by 500 then reuses it, as twice 300,000 is more, while
    // 500 by 400 makes a new one, as twice 200,000 is less.
    if (m_hBitmap && m_cx >= cx && m_cy >= cy &&
        static_cast<LONGLONG>(cx) * cy * 2 >= static_cast<LONGLONG>(m_cx) * m_cy)
      return TRUE;
    ResetBitmap();
    m_hDC = ::CreateCompatibleDC(nullptr);
    if (!m_hDC) return FALSE;
    cx += cx / 16;
    cy += cy / 16;
    m_hBitmap = KTPCreateFrameShadowDib(cx, cy, &m_pBits);
    if (!m_hBitmap) {
      ResetBitmap();
      return FALSE;
    }
    m_hOldBitmap = ::SelectObject(m_hDC, m_hBitmap);
    m_cx = cx;
    m_cy = cy;
    m_bBitsValid = FALSE;
    return TRUE;
  }

  void ResetBitmap() {
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    // Each handle is tested because PrepareBitmap also calls this when it is half done.
    if (m_hDC && m_hOldBitmap) ::SelectObject(m_hDC, m_hOldBitmap);
    if (m_hBitmap) ::DeleteObject(m_hBitmap);
    if (m_hDC) ::DeleteDC(m_hDC);
    m_hDC = nullptr;
    m_hBitmap = nullptr;
    m_hOldBitmap = nullptr;
    m_pBits = nullptr;
    m_cx = m_cy = 0;
    m_bBitsValid = FALSE;
  }

  std::unique_ptr<CKTPFrameShadowRamps> m_pRamps;
  int m_nRampsVersion = -1;
  HDC m_hDC = nullptr;
  HBITMAP m_hBitmap = nullptr;
  HGDIOBJ m_hOldBitmap = nullptr;
  // One row is m_cx pixels long, which may be more than the picture's width: step by m_cx, not by
  // the width drawn.
  DWORD* m_pBits = nullptr;
  int m_cx = 0, m_cy = 0;
  // Kept apart from m_paintedKey because the bits can be current while the window is not: a change
  // of opacity sends the same bits again without filling them.
  CKey m_bitsKey;
  BOOL m_bBitsValid = FALSE;
  // What the system was last given.
  CKey m_paintedKey;
  BYTE m_nPaintedAlpha = 0;
  BOOL m_bPainted = FALSE;
};

IMPLEMENT_DYNAMIC(CKTPFrameShadow, CWnd)

BEGIN_MESSAGE_MAP(CKTPFrameShadow, CWnd)
  ON_WM_PAINT()
  ON_WM_DESTROY()
  ON_WM_TIMER()
  ON_WM_SETCURSOR()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEACTIVATE()
  ON_MESSAGE(kFrameShadowStateMessage, &CKTPFrameShadow::OnStateChangedOnOwnThread)
  ON_MESSAGE(kFrameShadowUpdateMessage, &CKTPFrameShadow::OnUpdatePositionOnOwnThread)
END_MESSAGE_MAP()

CKTPFrameShadow::CKTPFrameShadow(HWND hFrame, CKTPFrameShadowManager* pManager)
    : m_hFrame(hFrame), m_pManager(pManager) {
  // Without a manager the look stays at the members' initial values and no state changes are
  // observed.
  if (!m_pManager) return;
  m_nSize = m_pManager->GetDefaultSize();
  m_nCorner = m_pManager->GetDefaultCorner();
  m_nOffsetX = m_pManager->GetDefaultOffset().x;
  m_nOffsetY = m_pManager->GetDefaultOffset().y;
  m_clrShadow = m_pManager->GetDefaultColor();
  m_nAlpha = m_pManager->GetDefaultAlpha();
  m_bExcludeWindowArea = m_pManager->GetExcludeWindowArea();
  // The first call asks for the number of blend points, the second fills arrays of that size. The
  // Update inside SetGradient has no effect yet, as there is no window.
  const int nCount = m_pManager->GetBlend(nullptr, nullptr);
  if (nCount > 0) {
    CArray<float, float> factors, positions;
    factors.SetSize(nCount);
    positions.SetSize(nCount);
    m_pManager->GetBlend(factors.GetData(), positions.GetData());
    SetGradient(nCount, factors.GetData(), positions.GetData());
  }
  m_pManager->AddObserver(this);
}

CKTPFrameShadow::~CKTPFrameShadow() {
  if (m_pManager) m_pManager->RemoveObserver(this);
  if (m_hWnd) DestroyWindow();
}

// A second call does nothing. Without a manager a running drag no longer moves the frame, and
// GetFrameClipRect falls back to the plain window rectangle.
void CKTPFrameShadow::DetachFromManager() {
  if (!m_pManager) return;
  m_pManager->RemoveObserver(this);
  m_pManager = nullptr;
}

// Fails when the system has no layered update or the window already exists. The values given here
// replace the manager's defaults taken by the constructor, and a negative size or corner becomes
// 0.
BOOL CKTPFrameShadow::Create(COLORREF clrShadow, int nSize, int nCorner, int nOffsetX, int nOffsetY, BYTE nAlpha) {
  if (!KTPFrameShadowSystem().pfnUpdateLayeredWindow || m_hWnd) return FALSE;
  const BOOL bSizingFrame = (::GetWindowLongW(m_hFrame, GWL_STYLE) & WS_THICKFRAME) != 0;
  const BOOL bResizable = bSizingFrame && !(GetManagerState() & ktpFrameShadowStateClickThrough);
  DWORD dwExStyle = WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TOOLWINDOW;
  // A transparent window lets the mouse through to what lies beneath, which is wanted whenever the
  // shadow cannot size the frame.
  if (!bResizable) dwExStyle |= WS_EX_TRANSPARENT;
  if (!CreateEx(dwExStyle, AfxRegisterWndClass(0), L"KTPFrameShadow", WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT,
                CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr))
    return FALSE;
  m_nResizable = bResizable;
  // Methods that may be called from another thread compare with this id and post to the window
  // instead of touching it.
  m_dwThreadId = ::GetWindowThreadProcessId(m_hWnd, nullptr);
  m_clrShadow = clrShadow;
  m_nSize = std::max(nSize, 0);
  m_nCorner = std::max(nCorner, 0);
  m_nOffsetX = nOffsetX;
  m_nOffsetY = nOffsetY;
  m_nAlpha = nAlpha;
  m_bCreated = TRUE;
  m_fCentreFactors[0] = m_fCentreFactors[1] = 0.0f;
  ++m_nLookVersion;
  if (::IsWindowVisible(m_hFrame)) Show();
  return TRUE;
}

void CKTPFrameShadow::Show() {
  // m_bShown records that the shadow is wanted, not that it is visible. It must be set before
  // Update, which returns at once without it.
  if (m_bShown || !m_hWnd) return;
  m_bShown = TRUE;
  // Update shows the window once it stands behind the frame, so that an old
  // picture never flashes at the old place, nor beside a maximised frame.
  Update(TRUE, TRUE);
}

void CKTPFrameShadow::Hide() {
  if (m_hWnd) ::ShowWindow(m_hWnd, SW_HIDE);
  m_bShown = FALSE;
}

// m_bUpdating stops nested calls, since the window calls below send messages that can lead back
// here.
void CKTPFrameShadow::Update(BOOL bReposition, BOOL bRedraw) {
  if (!m_bCreated || !m_bShown || m_bUpdating || !m_hWnd) return;
  // A minimised frame is picked up again by the restore timer.
  if (m_bFrameMinimized || !::IsWindowVisible(m_hFrame)) return;
  m_bUpdating = TRUE;
  // Once this is TRUE, later calls return at the check above until OnTimer clears it. A maximised
  // frame hides the shadow too, but is looked at afresh on each call.
  m_bFrameMinimized = ::IsIconic(m_hFrame);
  if (m_bFrameMinimized || (::GetWindowLongW(m_hFrame, GWL_STYLE) & WS_MAXIMIZE)) {
    ::ShowWindow(m_hWnd, SW_HIDE);
  } else {
    if (bReposition) {
      const CRect rcFrame = FrameShadowWindowRectOf(m_hFrame);
      const CRect rcShadow = KTPFrameShadowWindowRect(rcFrame, m_nSize, m_nOffsetX, m_nOffsetY);
      CRect rcClient;
      ::GetClientRect(m_hWnd, &rcClient);
      UINT nFlags = SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOCOPYBITS | SWP_NOOWNERZORDER;
      // The popup has no border, so its client size is its window size. A plain move keeps the
      // picture; a new size needs another one, whatever the caller asked.
      if (rcClient.Size() == rcShadow.Size())
        nFlags |= SWP_NOSIZE;
      else
        bRedraw = TRUE;
      if (!::IsWindowVisible(m_hWnd)) nFlags |= SWP_SHOWWINDOW;
      ::SetWindowPos(m_hWnd, m_hFrame, rcShadow.left, rcShadow.top, rcShadow.Width(), rcShadow.Height(), nFlags);
    }
    if (bRedraw) PaintLayered(FALSE);
  }
  m_bUpdating = FALSE;
}

void CKTPFrameShadow::SetColor(COLORREF clrShadow) {
  if (clrShadow == m_clrShadow) return;
  m_clrShadow = clrShadow;
  ++m_nLookVersion;
  Update(FALSE, TRUE);
}

// m_nLookVersion stays as it is because the ramps do not depend on this setting; the excluded
// rectangle in the picture's key shows the change.
void CKTPFrameShadow::SetExcludeWindowArea(BOOL bExclude) {
  m_bExcludeWindowArea = bExclude ? TRUE : FALSE;
  Update(FALSE, TRUE);
}

// A count of 0 or a NULL array leaves the gradient empty. Factors {0, 0.25, 1} at {0, 0.5, 1} give
// edge factors {1, 0.75, 0} and corner factors {1, 0.25, 0}, both at {0, 0.5, 1}.
void CKTPFrameShadow::SetGradient(int nCount, const float* pFactors, const float* pPositions) {
  m_arrEdgeFactors.RemoveAll();
  m_arrEdgePositions.RemoveAll();
  m_arrCornerFactors.RemoveAll();
  m_arrCornerPositions.RemoveAll();
  m_fCentreFactors[0] = m_fCentreFactors[1] = 0.0f;
  if (nCount > 0 && pFactors && pPositions) {
    m_arrEdgeFactors.SetSize(nCount);
    m_arrEdgePositions.SetSize(nCount);
    m_arrCornerFactors.SetSize(nCount);
    m_arrCornerPositions.SetSize(nCount);
    for (int i = 0; i < nCount; ++i) {
      // The edges run from the shadow colour to clear, the corners from the
      // rim inwards: a corner takes the same blend mirrored, positions and
      // factors alike, so that its positions still ascend and each depth
      // fades as on the edges.
      m_arrEdgeFactors[i] = 1.0f - pFactors[i];
      m_arrEdgePositions[i] = pPositions[i];
      m_arrCornerFactors[nCount - 1 - i] = pFactors[i];
      m_arrCornerPositions[nCount - 1 - i] = 1.0f - pPositions[i];
    }
    // The centre carries on from the edges' first factor: a blend starting at 0 gives a centre of
    // 1.
    m_fCentreFactors[0] = m_fCentreFactors[1] = 1.0f - pFactors[0];
  }
  ++m_nLookVersion;
  Update(FALSE, TRUE);
}

void CKTPFrameShadow::SetResizable(BOOL bResizable) {
  // Brought to exactly TRUE or FALSE so that the comparison with the stored value holds for any
  // nonzero argument.
  bResizable = bResizable ? TRUE : FALSE;
  if (!m_hWnd || m_nResizable == bResizable) return;
  m_nResizable = bResizable;
  const LONG_PTR nExStyle = ::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE);
  const LONG_PTR nNewExStyle = bResizable ? (nExStyle & ~WS_EX_TRANSPARENT) : (nExStyle | WS_EX_TRANSPARENT);
  // Windows caches parts of a window's style, so a change is followed by SetWindowPos with
  // SWP_FRAMECHANGED to take effect.
  if (nNewExStyle == nExStyle) return;
  ::SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, nNewExStyle);
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void CKTPFrameShadow::OnFrameStyleChanged(DWORD, DWORD dwNewStyle) {
  // A click-through state keeps the shadow click-through whatever the frame.
  SetResizable((dwNewStyle & WS_THICKFRAME) && !(GetManagerState() & ktpFrameShadowStateClickThrough));
}

// From another thread the move is posted, so it has not happened yet when this returns.
void CKTPFrameShadow::UpdatePositionOnOwnThread() {
  if (!m_hWnd) return;
  if (::GetCurrentThreadId() == m_dwThreadId)
    UpdatePosition();
  else
    ::PostMessageW(m_hWnd, kFrameShadowUpdateMessage, 0, 0);
}

LRESULT CKTPFrameShadow::OnUpdatePositionOnOwnThread(WPARAM, LPARAM) {
  UpdatePosition();
  return 0;
}

LRESULT CKTPFrameShadow::OnStateChangedOnOwnThread(WPARAM wParam, LPARAM lParam) {
  OnManagerStateChanged(static_cast<int>(wParam), static_cast<int>(lParam));
  return 0;
}

void CKTPFrameShadow::OnManagerStateChanged(int nOldState, int nNewState) {
  if (!m_bCreated || !m_hWnd) return;
  if (::GetCurrentThreadId() != m_dwThreadId) {
    ::PostMessageW(m_hWnd, kFrameShadowStateMessage, static_cast<WPARAM>(nOldState), static_cast<LPARAM>(nNewState));
    return;
  }
  // Leaves the bits that differ: going from faint to faint and click-through gives click-through
  // alone, so a mere change of faintness does not touch the window's style.
  const int nChanged = nOldState ^ nNewState;
  if (nChanged & ktpFrameShadowStateClickThrough)
    SetResizable((::GetWindowLongW(m_hFrame, GWL_STYLE) & WS_THICKFRAME) &&
                 !(nNewState & ktpFrameShadowStateClickThrough));
  // The picture and its opacity depend on both bits.
  if ((nChanged & (ktpFrameShadowStateFaint | ktpFrameShadowStateClickThrough)) && m_bShown &&
      ::IsWindowVisible(m_hWnd))
    PaintLayered(FALSE);
}

// Setting a timer that is already running restarts it, so several calls within the delay lead to
// one Update.
void CKTPFrameShadow::StartRestoreTimer() {
  if (m_hWnd) ::SetTimer(m_hWnd, kRestoreTimer, kRestoreDelay, nullptr);
}

// Takes screen coordinates and numbers the edges clockwise from 1 at the top to 8 at the top left;
// 0 means no edge. The right and bottom borders of a rectangle lie outside it: for a frame (100,
// 100, 500, 400), the point (500, 250) gives 3, (300, 400) gives 5 and (95, 90) gives 8.
int CKTPFrameShadow::HitTest(POINT pt) const {
  if (!m_hWnd) return 0;
  const CRect rcShadow = FrameShadowWindowRectOf(m_hWnd);
  const CRect rcFrame = FrameShadowWindowRectOf(m_hFrame);
  if (!rcShadow.PtInRect(pt) || rcFrame.PtInRect(pt)) return 0;
  if (pt.y < rcFrame.top) return pt.x < rcFrame.left ? 8 : (pt.x >= rcFrame.right ? 2 : 1);
  if (pt.y >= rcFrame.bottom) return pt.x < rcFrame.left ? 6 : (pt.x >= rcFrame.right ? 4 : 5);
  return pt.x < rcFrame.left ? 7 : 3;
}

// The extent is (0, 0) until Render has made the ramps.
CSize CKTPFrameShadow::GetCornerExtent() const {
  if (!m_pRenderCache || !m_pRenderCache->m_pRamps) return CSize(0, 0);
  return CSize(m_pRenderCache->m_pRamps->GetCornerWidth(), m_pRenderCache->m_pRamps->GetCornerHeight());
}

CKTPFrameShadowLook CKTPFrameShadow::MakeLook() const {
  CKTPFrameShadowLook look;
  look.clrShadow = m_clrShadow;
  look.nSize = m_nSize;
  look.nCorner = m_nCorner;
  auto copy = [](const CArray<float, float>& from, std::vector<float>& to) {
    to.assign(from.GetData(), from.GetData() + from.GetSize());
  };
  copy(m_arrEdgeFactors, look.arrEdgeFactors);
  copy(m_arrEdgePositions, look.arrEdgePositions);
  copy(m_arrCornerFactors, look.arrCornerFactors);
  copy(m_arrCornerPositions, look.arrCornerPositions);
  look.fCentreFactor = m_fCentreFactors[0];
  return look;
}

// The ramps depend on the window's size and the look alone, so moves and changes of opacity reuse
// them. The size read is the window's present one, so Update places the window first.
void CKTPFrameShadow::Render() {
  if (!m_hWnd) return;
  CRect rcClient;
  ::GetClientRect(m_hWnd, &rcClient);
  if (!m_pRenderCache) m_pRenderCache = std::make_unique<CRenderCache>();
  CRenderCache& cache = *m_pRenderCache;
  if (!cache.m_pRamps || cache.m_nRampsVersion != m_nLookVersion || cache.m_pRamps->GetWidth() != rcClient.Width() ||
      cache.m_pRamps->GetHeight() != rcClient.Height()) {
    cache.m_pRamps = std::make_unique<CKTPFrameShadowRamps>(rcClient.Width(), rcClient.Height(), MakeLook());
    cache.m_nRampsVersion = m_nLookVersion;
  }
}

// DWM reports the visible bounds in physical pixels, which matter here on a scaled monitor. At a
// scale of 1, or when any query fails, the window rectangle is the answer.
CRect CKTPFrameShadow::GetFrameClipRect() const {
  CRect rcFrame = FrameShadowWindowRectOf(m_hFrame);
  const CKTPFrameShadowSystem& system = KTPFrameShadowSystem();
  if (!system.pfnDwmGetWindowAttribute || !m_pManager || !m_pManager->GetSystemVersion()->IsWinVistaOrGreater())
    return rcFrame;
  RECT rcBounds{};
  if (FAILED(system.pfnDwmGetWindowAttribute(m_hFrame, DWMWA_EXTENDED_FRAME_BOUNDS, &rcBounds, sizeof(rcBounds))))
    return rcFrame;
  double dScaleX = 1.0, dScaleY = 1.0;
  if (!KTPGetMonitorScaleFactor(m_hFrame, &dScaleX, &dScaleY) || (dScaleX == 1.0 && dScaleY == 1.0) ||
      dScaleX <= 0.0 || dScaleY <= 0.0)
    return rcFrame;
  MONITORINFOEXW info{};
  info.cbSize = sizeof(info);
  DEVMODEW mode{};
  mode.dmSize = sizeof(mode);
  if (!::GetMonitorInfoW(::MonitorFromWindow(m_hFrame, MONITOR_DEFAULTTONEAREST), &info) ||
      !::EnumDisplaySettingsW(info.szDevice, ENUM_CURRENT_SETTINGS, &mode))
    return rcFrame;
  const POINT ptDisplay{mode.dmPosition.x, mode.dmPosition.y};
  return KTPFrameShadowLogicalBounds(rcBounds, info.rcMonitor, ptDisplay, dScaleX, dScaleY);
}

CRect KTPFrameShadowLogicalBounds(const RECT& rcBounds, const RECT& rcMonitor, POINT ptDisplay, double dScaleX,
                                  double dScaleY) {
  // The origin cancels out, leaving the distance from the display's physical origin, scaled down
  // and added to the logical one. With a logical origin of 1920, a physical one of 2880 and a
  // scale of 1.5, 3180 becomes 300 / 1.5 + 1920 = 2120. The cast drops any fraction.
  auto convert = [](LONG v, LONG nOrigin, LONG nDisplay, double dScale) {
    const double d = static_cast<double>(v + (nOrigin - nDisplay) - nOrigin) / dScale + nOrigin;
    return static_cast<LONG>(d);
  };
  return CRect(convert(rcBounds.left, rcMonitor.left, ptDisplay.x, dScaleX),
               convert(rcBounds.top, rcMonitor.top, ptDisplay.y, dScaleY),
               convert(rcBounds.right, rcMonitor.left, ptDisplay.x, dScaleX),
               convert(rcBounds.bottom, rcMonitor.top, ptDisplay.y, dScaleY));
}

void CKTPFrameShadow::PaintLayered(BOOL bForce) {
  const CKTPFrameShadowSystem& system = KTPFrameShadowSystem();
  if (!m_hWnd || !system.pfnUpdateLayeredWindow) return;
  Render();
  CRenderCache& cache = *m_pRenderCache;
  const int cx = cache.m_pRamps->GetWidth(), cy = cache.m_pRamps->GetHeight();
  if (cx <= 0 || cy <= 0) return;

  const int nState = GetManagerState();
  // Faint and click-through together give an empty picture at opacity 0; faint alone keeps the
  // picture at opacity 2 of 255, and otherwise the shadow's own opacity applies.
  const BOOL bBlank = (nState & (ktpFrameShadowStateFaint | ktpFrameShadowStateClickThrough)) ==
                      (ktpFrameShadowStateFaint | ktpFrameShadowStateClickThrough);
  const BYTE nAlpha = bBlank ? 0 : ((nState & ktpFrameShadowStateFaint) ? 2 : m_nAlpha);

  // The shadow sits where Update put it, around the frame.
  const CRect rcShadow = KTPFrameShadowWindowRect(FrameShadowWindowRectOf(m_hFrame), m_nSize, m_nOffsetX, m_nOffsetY);
  CRenderCache::CKey key;
  key.cx = cx;
  key.cy = cy;
  key.nLookVersion = m_nLookVersion;
  key.bBlank = bBlank;
  // A blank picture has nothing to cut out, so its rectangle stays empty and frame moves do not
  // change its key.
  if (m_bExcludeWindowArea && !bBlank) {
    key.rcExclude = GetFrameClipRect();
    key.rcExclude.OffsetRect(-rcShadow.left, -rcShadow.top);
  }
  if (!bForce && cache.m_bPainted && cache.m_paintedKey == key && cache.m_nPaintedAlpha == nAlpha) return;

  if (!cache.PrepareBitmap(cx, cy)) return;
  if (!cache.m_bBitsValid || !(cache.m_bitsKey == key)) {
    if (bBlank) {
      // Cleared row by row, because the bitmap may be wider than the picture and the rest of each
      // row is not shown.
      for (int y = 0; y < cy; ++y)
        std::memset(cache.m_pBits + static_cast<size_t>(y) * static_cast<size_t>(cache.m_cx), 0,
                    static_cast<size_t>(cx) * sizeof(DWORD));
    } else {
      cache.m_pRamps->Fill(cache.m_pBits, key.rcExclude.IsRectEmpty() ? nullptr : &key.rcExclude, cache.m_cx);
    }
    ::GdiFlush();
    cache.m_bitsKey = key;
    cache.m_bBitsValid = TRUE;
  }

  CRect rcWindow;
  ::GetWindowRect(m_hWnd, &rcWindow);
  // The window's present place is passed, so the update changes the picture without moving the
  // window.
  POINT ptDst = rcWindow.TopLeft();
  SIZE size{cx, cy};
  POINT ptSrc{0, 0};
  // The opacity multiplies each pixel's own coverage: a pixel at 200 under an opacity of 128 shows
  // at about 100.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, nAlpha, AC_SRC_ALPHA};
  system.pfnUpdateLayeredWindow(m_hWnd, nullptr, &ptDst, &size, cache.m_hDC, &ptSrc, 0, &blend, ULW_ALPHA);
  ++m_nPaintCount;
  cache.m_paintedKey = key;
  cache.m_nPaintedAlpha = nAlpha;
  cache.m_bPainted = TRUE;
}

// BeginPaint and EndPaint mark the window as painted; without them Windows would keep sending
// WM_PAINT.
void CKTPFrameShadow::OnPaint() {
  // The layered update is the picture; a paint request only brings it up
  // to date.
  PAINTSTRUCT ps;
  ::BeginPaint(m_hWnd, &ps);
  ::EndPaint(m_hWnd, &ps);
  PaintLayered(FALSE);
}

void CKTPFrameShadow::OnDestroy() {
  ::KillTimer(m_hWnd, kRestoreTimer);
  // Destroyed by someone else than the manager: the manager forgets it, and
  // the map's reference goes with the window (PostNcDestroy).
  if (m_pManager) m_pManager->ForgetShadow(this);
  Default();
}

void CKTPFrameShadow::PostNcDestroy() {
  if (!m_bReleaseOnNcDestroy) return;
  // Cleared before the release so that the reference is given up once, and because no member may
  // be touched afterwards.
  m_bReleaseOnNcDestroy = FALSE;
  InternalRelease();  // may delete this
}

void CKTPFrameShadow::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kRestoreTimer) {
    Default();
    return;
  }
  // Cleared first, or Update would return at once. If the frame is still minimised, Update sets it
  // again and hides the shadow.
  m_bFrameMinimized = FALSE;
  Update(TRUE, FALSE);
  ::KillTimer(m_hWnd, kRestoreTimer);
}

// Opposite edges share a cursor, so the codes pair up four apart: 2 and 6 are the two ends of one
// diagonal.
BOOL CKTPFrameShadow::OnSetCursor(CWnd*, UINT, UINT) {
  if (Default()) return TRUE;
  LPCWSTR lpszCursor = IDC_ARROW;
  if (IsResizable()) {
    POINT pt{};
    ::GetCursorPos(&pt);
    switch (HitTest(pt)) {
      case 1: case 5: lpszCursor = IDC_SIZENS; break;
      case 2: case 6: lpszCursor = IDC_SIZENESW; break;
      case 3: case 7: lpszCursor = IDC_SIZEWE; break;
      case 4: case 8: lpszCursor = IDC_SIZENWSE; break;
      default: break;
    }
  }
  ::SetCursor(::LoadCursorW(nullptr, lpszCursor));
  return TRUE;
}

// Just a left press that can start a drag activates; other clicks leave the active window alone.
int CKTPFrameShadow::OnMouseActivate(CWnd*, UINT, UINT message) {
  return (message == WM_LBUTTONDOWN && IsResizable()) ? MA_ACTIVATE : MA_NOACTIVATE;
}

void CKTPFrameShadow::OnLButtonDown(UINT, CPoint point) {
  Default();
  // The frame's style is read afresh rather than taken from IsResizable. A disabled frame, such as
  // one behind a modal dialog, is not sized.
  if (!m_hWnd || !(::GetWindowLongW(m_hFrame, GWL_STYLE) & WS_THICKFRAME) ||
      (GetManagerState() & ktpFrameShadowStateClickThrough) || !::IsWindowEnabled(m_hFrame))
    return;
  POINT pt = point;
  ::ClientToScreen(m_hWnd, &pt);
  const int nEdge = HitTest(pt);
  if (nEdge) TrackResize(nEdge, pt);
}

void CKTPFrameShadow::TrackResize(int nEdge, POINT ptStart) {
  // A local copy, because the shadow may be gone once the loop has ended and the code after it
  // must not read members.
  const HWND hFrame = m_hFrame;
  const CRect rcFrame = FrameShadowWindowRectOf(hFrame);

  MINMAXINFO info{};
  ::SendMessageW(hFrame, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  // The frame handles the message in its own code and may have been destroyed there.
  if (!::IsWindow(hFrame)) return;
  const SIZE szMin{info.ptMinTrackSize.x ? info.ptMinTrackSize.x : ::GetSystemMetrics(SM_CXMINTRACK),
                   info.ptMinTrackSize.y ? info.ptMinTrackSize.y : ::GetSystemMetrics(SM_CYMINTRACK)};

  // Keeps the distance between the cursor and the dragged edge, so that the edge does not jump at
  // the first move. With the frame's left at 100 and a press at 95 the offset is -5, and a cursor
  // at 80 puts the left at 85.
  POINT ptOffset{0, 0};
  if (DragsLeft(nEdge)) ptOffset.x = ptStart.x - rcFrame.left;
  if (DragsRight(nEdge)) ptOffset.x = ptStart.x - rcFrame.right;
  if (DragsTop(nEdge)) ptOffset.y = ptStart.y - rcFrame.top;
  if (DragsBottom(nEdge)) ptOffset.y = ptStart.y - rcFrame.bottom;

  ::SetFocus(hFrame);
  ::SetCapture(hFrame);
  ::PostMessageW(hFrame, WM_ENTERSIZEMOVE, 0, 0);
  {
    // The frame holds the capture; the loop also ends when it loses it, is
    // destroyed, or a WM_QUIT comes (posted again for the application). The
    // shadow is kept alive meanwhile.
    CModalLoop loop(hFrame, TRUE, this);
    // The focus leaving the frame ends the drag; its WM_KILLFOCUS is sent,
    // never posted, so the loop looks where the focus is after each message.
    auto focusInFrame = [hFrame] {
      const HWND hFocus = ::GetFocus();
      return hFocus && (hFocus == hFrame || ::IsChild(hFrame, hFocus));
    };
    // If the frame did not get the focus to begin with, watching for its loss would end the drag
    // at once.
    const bool bWatchFocus = focusInFrame();
    MSG msg;
    for (;;) {
      CKTPDrawHelpers::ProcessPendingPaintMessages(nullptr);
      // Painting runs the application's code, which may have moved the focus, so this is checked
      // before waiting for another message.
      if (bWatchFocus && !focusInFrame()) {
        loop.End();
        break;
      }
      if (!loop.Next(&msg)) break;
      bool bEnd = false;
      switch (msg.message) {
        case WM_KILLFOCUS:
        case WM_LBUTTONUP:
          bEnd = true;
          break;
        case WM_KEYDOWN:
          // Escape keeps the size reached; other keys are swallowed.
          bEnd = msg.wParam == VK_ESCAPE;
          break;
        case WM_MOUSEMOVE: {
          // Where the mouse is now: a move the system makes up after the
          // frame changed under the cursor may carry an old place.
          POINT ptCursor = msg.pt;
          ::GetCursorPos(&ptCursor);
          // After a detach from the manager the moves do nothing, but the loop runs on until the
          // drag ends.
          if (m_pManager) ResizeStep(ptCursor, nEdge, ptOffset, szMin);
          break;
        }
        default:
          loop.Dispatch(msg);
          bEnd = bWatchFocus && !focusInFrame();
          break;
      }
      if (bEnd) {
        loop.End();
        break;
      }
    }
    // The frame may have been destroyed during the drag. The message pairs with the
    // WM_ENTERSIZEMOVE posted above, and the capture is released just when the frame still has it.
    if (::IsWindow(hFrame)) {
      ::PostMessageW(hFrame, WM_EXITSIZEMOVE, 0, 0);
      if (::GetCapture() == hFrame) ::ReleaseCapture();
      ::SetFocus(hFrame);
      ::UpdateWindow(hFrame);
    }
  }
  // The loop's reference is gone: this object may be too.
}

// The rectangle is read again at each step, as the frame may have adjusted the last one. The
// dragged edge stops at the minimum distance from the opposite one: with the right at 500 and a
// minimum width of 120, a left of 450 becomes 380.
void CKTPFrameShadow::ResizeStep(POINT ptCursor, int nEdge, POINT ptOffset, SIZE szMinTrack) {
  CRect rc = FrameShadowWindowRectOf(m_hFrame);
  if (DragsTop(nEdge)) rc.top = std::min(ptCursor.y - ptOffset.y, rc.bottom - szMinTrack.cy);
  if (DragsBottom(nEdge)) rc.bottom = std::max(ptCursor.y - ptOffset.y, rc.top + szMinTrack.cy);
  if (DragsLeft(nEdge)) rc.left = std::min(ptCursor.x - ptOffset.x, rc.right - szMinTrack.cx);
  if (DragsRight(nEdge)) rc.right = std::max(ptCursor.x - ptOffset.x, rc.left + szMinTrack.cx);
  ::SetWindowPos(m_hFrame, nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                 SWP_NOZORDER | SWP_DEFERERASE | SWP_NOACTIVATE);
  ::UpdateWindow(m_hFrame);
  // The frame has its new place and has painted by now, so the shadow follows the rectangle the
  // frame really took.
  Update(TRUE, TRUE);
}
