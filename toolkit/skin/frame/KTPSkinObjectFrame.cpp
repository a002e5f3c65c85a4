// The frame skin object: client area, painting, hit test, activation,
// region, size and the frame's message map.
#include "toolkit/skin/frame/KTPSkinObjectFrame.h"

#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/core/KTPThreadLocal.h"
#include "toolkit/skin/redirect/KTPSkinHookSupport.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/redirect/KTPSkinManagerApiHook.h"
#include "toolkit/skin/redirect/KTPSkinManagerLegacyApiFunction.h"
#include "toolkit/skin/manager/KTPSkinManagerHooks.h"

IMPLEMENT_DYNCREATE(CKTPSkinObjectFrame, CKTPSkinObject)

BEGIN_MESSAGE_MAP(CKTPSkinObjectFrame, CWnd)
  ON_WM_NCCALCSIZE()
  ON_WM_NCPAINT()
  ON_WM_NCHITTEST()
  ON_WM_NCACTIVATE()
  ON_WM_NCMOUSEMOVE()
  ON_WM_NCMOUSELEAVE()
  ON_WM_NCLBUTTONDOWN()
  ON_WM_NCLBUTTONDBLCLK()
  ON_WM_NCRBUTTONUP()
  ON_WM_CREATE()
  ON_WM_SETTEXT()
  ON_WM_SETICON()
  ON_WM_STYLECHANGED()
  ON_WM_WINDOWPOSCHANGING()
  ON_WM_WINDOWPOSCHANGED()
  ON_WM_GETMINMAXINFO()
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
  ON_WM_PRINT()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_SYSCOMMAND()
  ON_WM_SYSKEYDOWN()
  ON_WM_SYSKEYUP()
END_MESSAGE_MAP()

namespace {

constexpr UINT kWmIsActiveIcon = 0x0035;
// Changes nothing about the window's place, but SWP_FRAMECHANGED makes the system send
// WM_NCCALCSIZE, so the borders are calculated anew.
constexpr UINT kFrameChangedFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
// The hook table's row of DefWindowProcW.
constexpr int kDefWindowProcWRow = 115;

BOOL IsCtlColorMessage(UINT nMessage) {
  return nMessage == WM_CTLCOLOREDIT || nMessage == WM_CTLCOLORLISTBOX || nMessage == WM_CTLCOLORBTN ||
         nMessage == WM_CTLCOLORDLG || nMessage == WM_CTLCOLORSTATIC;
}

// Climbs until a window without WS_CHILD is found; the result is null if a parent is missing on
// the way.
HWND TopLevelOf(HWND hWnd) {
  while (hWnd && (::GetWindowLongPtrW(hWnd, GWL_STYLE) & WS_CHILD)) hWnd = ::GetParent(hWnd);
  return hWnd;
}

}  // namespace

// HandleCtlColor compares this name to tell combo boxes apart.
CKTPSkinObjectFrame::CKTPSkinObjectFrame() { m_strClassName = L"WINDOW"; }

CKTPSkinObjectFrame::~CKTPSkinObjectFrame() {
  // The frame owns its caption buttons and the tracking record, which may still exist if the
  // object goes away during tracking.
  DeleteCaptionButtons();
  delete m_pSBTrack;
  m_pSBTrack = nullptr;
}

// One flag per thread rather than per object, so Alt may go down in one window and up in another.
// The shared fallback serves only when the thread's storage gives nothing.
int& CKTPSkinObjectFrame::AltFlag() {
  static CKTPThreadLocal<int> flags([]() -> int* { return new int(0); });
  static int fallback = 0;
  int* pFlag = flags.GetData();
  return pFlag ? *pFlag : fallback;
}

// A TRUE answer also guarantees a manager and a schema; AdjustFrameSize and OnGetMinMaxInfo use
// them afterwards without a further test.
BOOL CKTPSkinObjectFrame::IsFrameSkinned() const {
  return m_pManager && m_pManager->IsEnabled() && (m_pManager->GetApplyOptions() & ktpSkinApplyFrame) &&
         GetSchema() != nullptr && ReceivesFrameMessages();
}

BOOL CKTPSkinObjectFrame::ReceivesFrameMessages() const {
  // A window with a procedure of the program reaches the object only through
  // the redirected default procedures; where they are not installed (a
  // manager whose redirection is not the process's) the system keeps such a
  // frame whole (size, region and painting), rather than the skin resizing
  // a frame it would never paint.
  return m_bSubclassed || KTPSkinHookIsActive(CKTPSkinManagerLegacyApiFunction::GetPublished(kDefWindowProcWRow));
}

// Both bits of WS_CAPTION must be set; a single one is merely a border style.
BOOL CKTPSkinObjectFrame::HasCaption() const { return (GetStyle() & WS_CAPTION) == WS_CAPTION; }

BOOL CKTPSkinObjectFrame::HasBorder() const { return (GetStyle() & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME)) != 0; }

// ---- the base's hooks -------------------------------------------------------------

BOOL CKTPSkinObjectFrame::IsMessageExcluded(UINT nMessage) {
  // A minimized window with a caption is redrawn whenever its owner is told that a dialog or menu
  // is idle.
  if (nMessage == WM_ENTERIDLE && IsFrameSkinned() && ::IsWindowVisible(m_hWnd) && ::IsIconic(m_hWnd) && HasCaption())
    RedrawFrame();
  // A mouse button pressed while Alt is down cancels the pending menu, so releasing Alt opens
  // nothing.
  if (nMessage >= WM_LBUTTONDOWN && nMessage <= WM_MBUTTONDBLCLK) AltFlag() = 0;
  // While the frame is locked these messages bypass the skin and the system calculates with its
  // own frame. ResetNonClientArea and OnNcRButtonUp depend on this.
  if (m_nLockFrame && (nMessage == WM_STYLECHANGING || nMessage == WM_STYLECHANGED || nMessage == WM_NCCALCSIZE))
    return TRUE;
  // Without a skinned frame only the frame's messages are excluded; client messages such as
  // WM_PAINT go on to the base's decision.
  if (!IsFrameSkinned()) {
    switch (nMessage) {
      case WM_WINDOWPOSCHANGING:
      case WM_WINDOWPOSCHANGED:
      case WM_NCCALCSIZE:
      case WM_NCHITTEST:
      case WM_NCPAINT:
      case WM_NCACTIVATE:
      case WM_NCMOUSEMOVE:
      case WM_NCLBUTTONDOWN:
      case WM_NCLBUTTONDBLCLK:
      case WM_NCMOUSELEAVE:
      case WM_PRINT:
        return TRUE;
      default:
        break;
    }
  }
  return CKTPSkinObject::IsMessageExcluded(nMessage);
}

BOOL CKTPSkinObjectFrame::OnHookMessage(UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) {
  // Colour messages that IsDefWindowProcMessage claims are passed over here; OnHookDefWindowProc
  // has the same step for them.
  if (IsCtlColorMessage(nMessage) && !IsDefWindowProcMessage(nMessage) &&
      HandleCtlColor(nMessage, wParam, lParam, lResult))
    return TRUE;
  if (nMessage == WM_ERASEBKGND && m_nDialogKind == 6 && IsActive() && !IsMessageExcluded(nMessage)) {
    // A property-sheet page shows the tab body through its background.
    const HDC hDC = reinterpret_cast<HDC>(wParam);
    CRect rc;
    ::GetClientRect(m_hWnd, &rc);
    // The tab pattern must start at the page's corner, so the brush origin is set for this fill
    // and put back, as the DC belongs to the caller.
    POINT ptOld{};
    ::SetBrushOrgEx(hDC, 0, 0, &ptOld);
    ::FillRect(hDC, &rc, GetDialogBrush(hDC, nullptr, WM_CTLCOLORDLG));
    ::SetBrushOrgEx(hDC, ptOld.x, ptOld.y, nullptr);
    // Tells the sender that the background is erased, so nothing else paints over the pattern.
    lResult = TRUE;
    return TRUE;
  }
  return CKTPSkinObject::OnHookMessage(nMessage, wParam, lParam, lResult);
}

BOOL CKTPSkinObjectFrame::OnHookDefWindowProc(UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) {
  // Here the exclusion is tested explicitly, before the colours are answered.
  if (IsCtlColorMessage(nMessage) && !IsMessageExcluded(nMessage) && HandleCtlColor(nMessage, wParam, lParam, lResult))
    return TRUE;
  return CKTPSkinObject::OnHookDefWindowProc(nMessage, wParam, lParam, lResult);
}

void CKTPSkinObjectFrame::OnSkinChanged(BOOL bPrevState, BOOL bNewState) {
  // The order matters: the system's caption state is reset, the frame is recalculated by
  // SetWindowPos, the remembered region size is cleared, and only then are the region and the
  // picture renewed.
  if (bNewState) {
    ResetNonClientArea();
    // An object that was not skinned may have missed activation messages, so the window is asked
    // for its state. A change from skin to skin keeps the known one.
    if (!bPrevState) m_bActive = ::SendMessageW(m_hWnd, kWmIsActiveIcon, 0, 0) != 0;
  }
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, kFrameChangedFlags);
  // Clears m_szRegion, without which the next call would see an unchanged size and keep the former
  // skin's region.
  RefreshMetrics();
  CRect rc;
  ::GetWindowRect(m_hWnd, &rc);
  UpdateFrameRegion(rc.Width(), rc.Height());
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN);
}

void CKTPSkinObjectFrame::RefreshMetrics() {
  CKTPSkinObject::RefreshMetrics();
  // A size that differs from any visible window's, so the next UpdateFrameRegion computes the
  // region again.
  m_szRegion = CSize(0, 0);
  // Posted rather than sent, so it arrives after the current change has been completed.
  if (m_hWnd) ::PostMessageW(m_hWnd, WM_SYSCOLORCHANGE, 0, 0);
}

void CKTPSkinObjectFrame::OnHookAttached(LPCREATESTRUCTW lpcs, BOOL bAuto) {
  CKTPSkinObject::OnHookAttached(lpcs, bAuto);
  // With bAuto set the size is left alone here; OnCreate makes the same call once creation has
  // succeeded.
  if (!bAuto) AdjustFrameSize(TRUE);
}

void CKTPSkinObjectFrame::OnHookDetached(BOOL bAuto) {
  // The handle may outlive the window, hence the IsWindow test before the window is touched.
  if (!bAuto && m_hWnd && ::IsWindow(m_hWnd)) {
    // Only a region set by the skin is removed; one that the program set itself stays.
    if (m_bRegionSet) ::SetWindowRgn(m_hWnd, nullptr, TRUE);
    m_bRegionSet = FALSE;
    // The system computes its own non-client area again.
    if (HasCaption() || HasBorder()) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, kFrameChangedFlags);
  }
  KillHotTimer();
  CKTPSkinObject::OnHookDetached(bAuto);
}

// ---- painting ---------------------------------------------------------------------

void CKTPSkinObjectFrame::RedrawFrame() {
  // A hidden window's frame is drawn when it is shown.
  if (!m_hWnd || !::IsWindowVisible(m_hWnd)) return;
  // A window DC covers the whole window including its frame, which the client DC of a normal paint
  // does not.
  if (IsFrameSkinned()) {
    CWindowDC dc(this);
    DrawFrame(&dc);
  } else {
    ::SendMessageW(m_hWnd, WM_NCPAINT, 0, 0);
  }
}

void CKTPSkinObjectFrame::RefreshFrame() {
  m_dwStyleButtons = m_dwExStyleButtons = 0xFFFFFFFF;
  UpdateMenuBar();
  RebuildCaptionButtons();
  RedrawFrame();
}

// Paints the frame, then both scroll bars and the corner between them. It is the common end of
// non-client painting, printing, scrolling and RedrawFrame.
void CKTPSkinObjectFrame::DrawFrame(CDC* pDC) {
  // The lock also silences painting, so a message handled by the system during a locked step
  // cannot draw the skin's frame in between.
  if (m_nLockFrame || !pDC) return;
  CKTPSkinManagerSchema* pSchema = GetSchema();
  if (!pSchema) return;
  pSchema->DrawNonClientFrame(pDC, this);

  // Calculated afresh for each paint, since range, page or position may have changed since the
  // last one.
  CalcScrollBars();
  KTP_SKINSCROLLBAR_GEOMETRY& vert = m_sbGeometry[1];
  KTP_SKINSCROLLBAR_GEOMETRY& horz = m_sbGeometry[0];
  if (vert.bVisible) DrawScrollBar(pDC, &vert);
  if (horz.bVisible) DrawScrollBar(pDC, &horz);
  if (vert.bVisible && horz.bVisible) {
    // The corner between the two bars, a sizing grip when the window sizes
    // from there.
    CRect rcCorner(horz.rcBar.right, vert.rcBar.bottom, vert.rcBar.right, horz.rcBar.bottom);
    // The vertical bar lies on the left in this case. With that bar from 0 to 17 and the
    // horizontal one starting at 17, the corner runs from 0 to 17 instead of lying at the right
    // end.
    if (vert.rcBar.left < horz.rcBar.left)
      rcCorner.SetRect(vert.rcBar.left, vert.rcBar.bottom, horz.rcBar.left, horz.rcBar.bottom);
    // Filled even without a grip, as neither bar covers this square.
    pDC->FillSolidRect(&rcCorner, pSchema->GetSizeBoxColor(this));
    if (IsSizeGrip()) {
      if (CKTPSkinManagerClass* pClass = m_pManager->GetSkinClass(this, L"SCROLLBAR"))
        pClass->DrawThemeBackground(pDC, 10, 1, &rcCorner);
    }
  }
}

void CKTPSkinObjectFrame::OnNcPaint() {
  // Flat scroll bars are painted by the system, so the whole non-client paint is left to it.
  if (HasFlatScrollBars()) {
    Default();
    return;
  }
  // Done before drawing, because the frame painter places and draws whatever buttons the array
  // holds.
  RebuildCaptionButtons();
  CWindowDC dc(this);
  DrawFrame(&dc);
}

LRESULT CKTPSkinObjectFrame::OnPrint(CDC* pDC, UINT nFlags) {
  // Only a request for nothing but the frame skips the default. For mixed requests the client is
  // printed first, with the frame locked so that the default cannot draw it too.
  if (nFlags != PRF_NONCLIENT) {
    ++m_nLockFrame;
    Default();
    --m_nLockFrame;
  }
  if ((nFlags & PRF_NONCLIENT) && pDC) {
    // The caller's DC may serve other windows as well, so its layout is restored after a
    // right-to-left frame has been drawn.
    const DWORD dwOldLayout = ::GetLayout(pDC->m_hDC);
    if (GetExStyle() & WS_EX_LAYOUTRTL) ::SetLayout(pDC->m_hDC, LAYOUT_RTL);
    RebuildCaptionButtons();
    DrawFrame(pDC);
    ::SetLayout(pDC->m_hDC, dwOldLayout);
  }
  // 1 reports the request as finished when the frame was all that was asked for; otherwise the
  // answer is 0.
  return nFlags == PRF_NONCLIENT ? 1 : 0;
}

void CKTPSkinObjectFrame::OnPaint() {
  CalcScrollBars();
  // Kept in locals because the default paint runs in between and the same answer is needed before
  // and after it.
  const BOOL bVert = m_sbGeometry[1].bVisible;
  const BOOL bHorz = m_sbGeometry[0].bVisible;
  if (CKTPSkinManagerMetrics* pMetrics = GetMetrics(); pMetrics && (bVert || bHorz)) {
    // The system paints its own bars into the client's invalid area when a
    // part of them lies there; that strip is the skin's.
    CRect rcWindow;
    ::GetWindowRect(m_hWnd, &rcWindow);
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rcWindow.left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rcWindow.right));
    const BOOL bRTL = (GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    if (bVert) {
      CRect rc = rcWindow;
      if (bRTL)
        rc.right = rc.left + pMetrics->m_cxVScroll;
      else
        rc.left = rc.right - pMetrics->m_cxVScroll;
      ::ValidateRect(m_hWnd, &rc);
    }
    if (bHorz) {
      CRect rc = rcWindow;
      // The horizontal bar's strip is the lowest m_cyHScroll pixels of the window, in client
      // coordinates.
      rc.top = rc.bottom - pMetrics->m_cyHScroll;
      ::ValidateRect(m_hWnd, &rc);
    }
  }
  // Runs after the strips are validated, because the default paints whatever is still invalid.
  Default();
  // The frame is painted last, over anything the system may have drawn of its bars.
  if (bVert || bHorz) {
    CWindowDC dc(this);
    DrawFrame(&dc);
  }
}

BOOL CKTPSkinObjectFrame::OnEraseBkgnd(CDC* pDC) {
  // A class may register a colour index plus 1 in place of a brush handle. COLOR_WINDOW + 1 is 6
  // and selects m_brTheme[5]; 0 means no brush, and values above 30 are taken for handles.
  const auto nBrush = static_cast<ULONG_PTR>(::GetClassLongPtrW(m_hWnd, GCLP_HBRBACKGROUND));
  CKTPSkinManagerMetrics* pMetrics = GetMetrics();
  if (!pMetrics || nBrush < 1 || nBrush > 30 || !pMetrics->m_brTheme[nBrush - 1] || !pDC)
    return static_cast<BOOL>(Default());
  // A class brush named by colour index: the default erase, with the skin's
  // brush of that index.
  return EraseWithBrush(pDC, pMetrics->m_brTheme[nBrush - 1]);
}

BOOL CKTPSkinObjectFrame::EraseWithBrush(CDC* pDC, HBRUSH hBrush) {
  // What the default erase does with a class brush, never the class's
  // brush changed for it: windows of the class on other threads erase at
  // the same time.
  CRect rc;
  if (::GetClassLongW(m_hWnd, GCL_STYLE) & CS_PARENTDC) {
    // The clip box of a parent's DC is the whole parent.
    ::GetClientRect(m_hWnd, &rc);
    ::DPtoLP(pDC->m_hDC, reinterpret_cast<LPPOINT>(&rc), 2);
  } else {
    ::GetClipBox(pDC->m_hDC, &rc);
  }
  ::FillRect(pDC->m_hDC, &rc, hBrush);
  // TRUE reports the background as erased.
  return TRUE;
}

// ---- client area and hit test --------------------------------------------------------

void CKTPSkinObjectFrame::OnNcCalcSize(BOOL /*bCalcValidRects*/, NCCALCSIZE_PARAMS* lpncsp) {
  CKTPSkinManagerSchema* pSchema = GetSchema();
  CKTPSkinManagerMetrics* pMetrics = GetMetrics();
  // Without the skin's data, or with flat bars, the system calculates the client area. Both bars
  // are marked invisible so that painting and hit testing pass them over.
  if (HasFlatScrollBars() || !pSchema || !pMetrics || !lpncsp) {
    m_sbGeometry[0].bVisible = m_sbGeometry[1].bVisible = FALSE;
    Default();
    return;
  }
  // The frame form: a child's client edge follows its own skin class.
  m_rcBorders = pSchema->CalcFrameBorders(this);
  // When the message comes without the valid-rectangle flag, lParam points to a single RECT. That
  // one has the same address as rgrc[0], so nothing beyond this entry may be touched.
  RECT& rc = lpncsp->rgrc[0];
  rc.left += m_rcBorders.left;
  rc.top += m_rcBorders.top;
  rc.right -= m_rcBorders.right;
  rc.bottom -= m_rcBorders.bottom;

  // Follows the borders, so the bars are calculated with m_rcBorders already renewed.
  CalcScrollBars();
  // Takes the bar's width off the side it lies on. A window of 200 by 150 with borders 4, 26, 4, 4
  // and a 17 pixel vertical bar gets a client from (4, 26) to (179, 146).
  if (m_sbGeometry[1].bVisible) {
    if (GetExStyle() & WS_EX_LAYOUTRTL)
      rc.left += pMetrics->m_cxVScroll;
    else
      rc.right -= pMetrics->m_cxVScroll;
  }
  if (m_sbGeometry[0].bVisible) rc.bottom -= pMetrics->m_cyHScroll;
  // A window smaller than its frame would get a negative client size; it becomes empty instead.
  if (rc.bottom < rc.top) rc.bottom = rc.top;
  if (rc.right < rc.left) rc.right = rc.left;
  // The handler's result is 0: the client area keeps its top-left.
}

// Tests the bars first, then the corner grip, then the caption buttons. 0 means that the skin has
// nothing at this point, and OnNcHitTest falls back on the system's answer.
UINT CKTPSkinObjectFrame::HitTest(CPoint point) {
  // Bars and buttons are kept in window coordinates, while the message brings screen coordinates.
  CKTPDrawHelpers::ScreenToWindow(this, &point);
  CalcScrollBars();
  const KTP_SKINSCROLLBAR_GEOMETRY& horz = m_sbGeometry[0];
  const KTP_SKINSCROLLBAR_GEOMETRY& vert = m_sbGeometry[1];
  if (vert.bVisible && ::PtInRect(&vert.rcBar, point)) return HTVSCROLL;
  if (horz.bVisible && ::PtInRect(&horz.rcBar, point)) return HTHSCROLL;
  if (vert.bVisible && horz.bVisible && IsSizeGrip()) {
    const CRect rcBox(horz.rcBar.right, vert.rcBar.bottom, vert.rcBar.right, horz.rcBar.bottom);
    // Right-to-left windows size from the other corner.
    if (rcBox.PtInRect(point)) return (GetExStyle() & WS_EX_LAYOUTRTL) ? HTBOTTOMLEFT : HTBOTTOMRIGHT;
  }
  if (CCaptionButton* pButton = HitTestCaptionButton(point)) return static_cast<UINT>(pButton->m_nHitCode);
  return 0;
}

LRESULT CKTPSkinObjectFrame::OnNcHitTest(CPoint point) {
  // The system is asked first, but its answer counts only where the skin finds nothing.
  const LRESULT nWindowHit = Default();
  const UINT nHit = HitTest(point);
  if (nHit != 0) return nHit;
  switch (nWindowHit) {
    // The system's own buttons and menu lie where the skin draws its caption.
    case HTMENU:
    case HTMINBUTTON:
    case HTMAXBUTTON:
    case HTCLOSE:
    case HTHELP:
      // Returning the system's code would let a click on bare caption work a button that is not
      // drawn there.
      return HTCAPTION;
    case HTHSCROLL:
    case HTVSCROLL:
      // The system sees a bar here but the skin's geometry does not, so the point counts as client
      // area.
      return HasFlatScrollBars() ? nWindowHit : HTCLIENT;
    default:
      return nWindowHit;
  }
}

// ---- activation --------------------------------------------------------------------

BOOL CKTPSkinObjectFrame::OnNcActivate(BOOL bActive) {
  // A window without a frame has no activation look to draw, so the system handles the message.
  if (!HasCaption() && !HasBorder()) return static_cast<BOOL>(Default());
  if (m_nDialogKind == 2) {
    // The dialog procedure hears of its activation as it would unskinned.
    // What the window keeps is a procedure value, possibly a handle: it is
    // only ever called through CallWindowProc.
    const BOOL bUnicode =
        ::SendMessageW(m_hWnd, WM_NOTIFYFORMAT, reinterpret_cast<WPARAM>(m_hWnd), NF_REQUERY) == NFR_UNICODE;
    // The procedure is read and called in the same character form, the one the window reports for
    // itself.
    const LONG_PTR pfnDialog =
        bUnicode ? ::GetWindowLongPtrW(m_hWnd, DWLP_DLGPROC) : ::GetWindowLongPtrA(m_hWnd, DWLP_DLGPROC);
    if (pfnDialog) {
      if (bUnicode)
        ::CallWindowProcW(reinterpret_cast<WNDPROC>(pfnDialog), m_hWnd, WM_NCACTIVATE, bActive, 0);
      else
        ::CallWindowProcA(reinterpret_cast<WNDPROC>(pfnDialog), m_hWnd, WM_NCACTIVATE, bActive, 0);
    }
  }
  if (!bActive) {
    CWnd* pPermanent = CWnd::FromHandlePermanent(m_hWnd);
    // MFC sets this flag on a frame that should look active while one of its popups has the
    // activation. The permanent map is used so that no temporary object is created.
    if (pPermanent && (pPermanent->m_nFlags & WF_STAYACTIVE)) bActive = TRUE;
  }
  // Comes after the stay-active test, so a disabled window looks inactive in either case.
  if (!::IsWindowEnabled(m_hWnd)) bActive = FALSE;
  // The active MDI child follows its main window's look. This window itself is left out, as
  // sending to it would call this handler again.
  if (m_pMDIClient && m_pMDIClient->GetHandle()) {
    const HWND hActiveChild = reinterpret_cast<HWND>(::SendMessageW(m_pMDIClient->GetHandle(), WM_MDIGETACTIVE, 0, 0));
    if (hActiveChild && hActiveChild != m_hWnd) {
      ::SendMessageW(hActiveChild, WM_NCACTIVATE, bActive, 0);
      ::SendMessageW(hActiveChild, WM_NCPAINT, 0, 0);
    }
  }
  // Stored before the redraw, because DrawNonClientFrame takes the active look from this member.
  m_bActive = bActive;
  RedrawFrame();
  // TRUE lets a deactivation go ahead. The default is not called, so the system does not paint its
  // own caption.
  return TRUE;
}

// ---- region and size -------------------------------------------------------------------

void CKTPSkinObjectFrame::UpdateFrameRegion(int cx, int cy) {
  // SetWindowRgn sends position messages, whose handlers call back into this method; the flag
  // stops that recursion.
  if (m_bInUpdateRegion || !m_hWnd) return;
  m_bInUpdateRegion = TRUE;
  const BOOL bFrame = HasCaption() || HasBorder();
  // An MDI child that has lost its caption and border also loses the region made for them.
  if (!bFrame && (GetExStyle() & WS_EX_MDICHILD)) {
    if (m_bRegionSet) ::SetWindowRgn(m_hWnd, nullptr, TRUE);
    m_bRegionSet = FALSE;
  } else if (bFrame && CSize(cx, cy) != m_szRegion) {
    // Reached only for a framed window whose size differs from the last one handled, so repeated
    // calls with the same size cost nothing.
    CKTPSkinManagerSchema* pSchema = GetSchema();
    if (IsFrameSkinned() && pSchema) {
      const HRGN hRgn = pSchema->CalcFrameRegion(this, cx, cy);
      ::SetWindowRgn(m_hWnd, hRgn, TRUE);  // the window owns the region now
      // A null handle has just removed the region, so there is nothing left to take back later.
      m_bRegionSet = hRgn != nullptr;
    } else if (m_bRegionSet) {
      ::SetWindowRgn(m_hWnd, nullptr, TRUE);
      m_bRegionSet = FALSE;
    }
  }
  // Recorded even when no region was made, which spares the attempt until the size changes or is
  // cleared.
  m_szRegion = CSize(cx, cy);
  m_bInUpdateRegion = FALSE;
}

void CKTPSkinObjectFrame::AdjustFrameSize(BOOL bCreate) {
  if (!m_hWnd || !(HasCaption() || HasBorder()) || !m_pManager || !m_pManager->IsEnabled()) return;
  const DWORD dwStyle = GetStyle();
  const DWORD dwExStyle = GetExStyle();
  CRect rcWindow;
  ::GetWindowRect(m_hWnd, &rcWindow);
  // Child windows keep the size their parent gave them; only top-level windows are resized.
  if (IsFrameSkinned() && !(dwStyle & WS_CHILD)) {
    // The client keeps the size the program asked for: the window grows or
    // shrinks by what the skin's frame differs from the system's.
    // The system's own frame for the style, not the redirected answer
    // (which is the skin's and would leave nothing to adjust).
    CRect rcSystem(0, 0, 0, 0);
    // The hook can reach the system's own function past the redirection; the plain call serves
    // when there is no hook or it fails.
    CKTPSkinManagerLegacyApiHook* pHook = m_pManager->GetApiHook();
    if (!pHook || !pHook->CallSystemAdjustWindowRectEx(&rcSystem, dwStyle, FALSE, dwExStyle))
      ::AdjustWindowRectEx(&rcSystem, dwStyle, FALSE, dwExStyle);
    const CRect rcSkin = GetSchema()->CalcFrameBorders(dwStyle, dwExStyle);
    // An empty rectangle grows to exactly the frame's extent. If the system's runs from -8 to 8
    // and the skin's borders are 4 and 4, dx is 8 - 16 = -8 and a 400 pixel window becomes 392
    // wide.
    const int dx = (rcSkin.left + rcSkin.right) - (rcSystem.right - rcSystem.left);
    const int dy = (rcSkin.top + rcSkin.bottom) - (rcSystem.bottom - rcSystem.top);
    if (dx != 0 || dy != 0) {
      rcWindow.right += dx;
      rcWindow.bottom += dy;
      ::SetWindowPos(m_hWnd, nullptr, 0, 0, rcWindow.Width(), rcWindow.Height(),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | (bCreate ? SWP_NOREDRAW : 0));
    }
  }
  // The window is measured again because the resize above may have been altered or refused.
  if (bCreate) {
    ::GetWindowRect(m_hWnd, &rcWindow);
    UpdateFrameRegion(rcWindow.Width(), rcWindow.Height());
  }
}

void CKTPSkinObjectFrame::ResetNonClientArea() {
  if (!IsFrameSkinned() || !m_hWnd) return;
  // From here on style changes and WM_NCCALCSIZE go past the skin to the system, whose state is
  // the one to be reset.
  ++m_nLockFrame;
  const LONG_PTR dwStyle = ::GetWindowLongPtrW(m_hWnd, GWL_STYLE);
  if (dwStyle & WS_DLGFRAME) {
    // The system forgets its caption state for one calculation without it.
    ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, dwStyle & ~static_cast<LONG_PTR>(WS_DLGFRAME));
    CRect rc;
    ::GetWindowRect(m_hWnd, &rc);
    // WM_NCCALCSIZE expects a child's rectangle in its parent's client coordinates, a top-level
    // window's in screen coordinates.
    if (const HWND hParent = (dwStyle & WS_CHILD) ? ::GetParent(m_hWnd) : nullptr)
      ::MapWindowPoints(nullptr, hParent, reinterpret_cast<LPPOINT>(&rc), 2);
    ::SendMessageW(m_hWnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&rc));
    ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, dwStyle);
  }
  // Released after the style is restored, so the skin never reacts to the temporary one.
  --m_nLockFrame;
}

// ---- other messages -------------------------------------------------------------------

int CKTPSkinObjectFrame::OnCreate(LPCREATESTRUCTW /*lpCreateStruct*/) {
  const int nResult = static_cast<int>(Default());
  // A result of -1 means that creation failed, and the window is about to be destroyed.
  if (nResult != -1) AdjustFrameSize(TRUE);
  return nResult;
}

LRESULT CKTPSkinObjectFrame::OnSetText(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  if (!HasCaption() || !IsFrameSkinned()) return Default();
  // The default stores the text and may paint its own caption, so the skin's is drawn over it
  // afterwards.
  const LRESULT lResult = Default();
  RedrawFrame();
  // A maximized MDI child's title appears in the main window's caption, which therefore has to be
  // painted again too.
  if ((GetExStyle() & WS_EX_MDICHILD) && ::IsZoomed(m_hWnd)) ::SendMessageW(TopLevelOf(m_hWnd), WM_NCPAINT, 0, 0);
  return lResult;
}

LRESULT CKTPSkinObjectFrame::OnSetIcon(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  const LRESULT lResult = Default();
  // As with the text, the caption is redrawn once the new icon is stored.
  RedrawFrame();
  return lResult;
}

void CKTPSkinObjectFrame::OnStyleChanged(int nStyleType, LPSTYLESTRUCT lpStyleStruct) {
  Default();
  // Renewed before the region below, which is calculated from these borders.
  if (CKTPSkinManagerSchema* pSchema = GetSchema()) m_rcBorders = pSchema->CalcFrameBorders(this);
  if (!lpStyleStruct) return;
  // Leaves just the bits that differ: adding WS_THICKFRAME yields that bit alone, whatever else is
  // set.
  const DWORD dwChanged = lpStyleStruct->styleOld ^ lpStyleStruct->styleNew;
  const DWORD dwMask = nStyleType == GWL_STYLE ? (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME) : WS_EX_TOOLWINDOW;
  if (dwChanged & dwMask) {
    // The size has not changed, so without clearing it the region of the old style would stay.
    m_szRegion = CSize(0, 0);
    CRect rc;
    ::GetWindowRect(m_hWnd, &rc);
    UpdateFrameRegion(rc.Width(), rc.Height());
  }
  // Posted, so the frame is painted after the style change has run its course.
  if (HasCaption() || HasBorder()) ::PostMessageW(m_hWnd, WM_NCPAINT, 0, 0);
}

void CKTPSkinObjectFrame::OnWindowPosChanging(WINDOWPOS* lpwndpos) {
  Default();
  if (!lpwndpos || (lpwndpos->flags & SWP_NOSIZE)) return;
  // With both options on, a maximized MDI child is placed so that its borders lie outside the
  // client area of its parent.
  if ((GetExStyle() & WS_EX_MDICHILD) && ::IsZoomed(m_hWnd) && m_pManager &&
      (m_pManager->GetApplyOptions() & (ktpSkinApplyMetrics | ktpSkinApplyFrame)) ==
          (ktpSkinApplyMetrics | ktpSkinApplyFrame)) {
    CRect rcClient;
    ::GetClientRect(::GetParent(m_hWnd), &rcClient);
    // For a parent client of 800 by 600 and borders of 4, 26, 4 and 4, a width above 808 is
    // replaced by 808 by 630 at (-4, -26). Smaller widths are left as requested.
    if (lpwndpos->cx > rcClient.Width() + m_rcBorders.left + m_rcBorders.right) {
      lpwndpos->cx = rcClient.Width() + m_rcBorders.left + m_rcBorders.right;
      lpwndpos->cy = rcClient.Height() + m_rcBorders.top + m_rcBorders.bottom;
      lpwndpos->x = -m_rcBorders.left;
      lpwndpos->y = -m_rcBorders.top;
    }
  }
  // Right-to-left windows get their region only after the change, from OnWindowPosChanged.
  if (!(GetExStyle() & WS_EX_LAYOUTRTL)) UpdateFrameRegion(lpwndpos->cx, lpwndpos->cy);
}

void CKTPSkinObjectFrame::OnWindowPosChanged(WINDOWPOS* lpwndpos) {
  Default();
  // If the size was already handled while changing, UpdateFrameRegion finds it unchanged and
  // leaves the region alone.
  if (lpwndpos && !(lpwndpos->flags & SWP_NOSIZE)) UpdateFrameRegion(lpwndpos->cx, lpwndpos->cy);
}

void CKTPSkinObjectFrame::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
  Default();
  if (!lpMMI || !IsFrameSkinned() || !(HasCaption() || HasBorder())) return;
  // Leaves room for each caption button, counted as wide as the top border is high. With a size
  // metric of 22, edges of 2 and three buttons at a top border of 26, the minimum is 22 + 4 + 78 =
  // 104.
  const LONG cxMin = ::GetSystemMetrics(SM_CYSIZE) + 2 * ::GetSystemMetrics(SM_CXEDGE) +
                     m_rcBorders.top * static_cast<LONG>(m_arrButtons.GetSize());
  if (lpMMI->ptMinTrackSize.x < cxMin) lpMMI->ptMinTrackSize.x = cxMin;
  // At least the frame itself stays visible when the client area has shrunk to nothing.
  if (lpMMI->ptMinTrackSize.y < m_rcBorders.top + m_rcBorders.bottom)
    lpMMI->ptMinTrackSize.y = m_rcBorders.top + m_rcBorders.bottom;
  if ((GetExStyle() & WS_EX_MDICHILD) && (m_pManager->GetApplyOptions() & ktpSkinApplyMetrics)) {
    // The former position is needed for the height after it has been overwritten. From -8 with a
    // top border of 26, the child moves to -26 and grows by 26 - 8 = 18, so its lower edge stays
    // where it was.
    const LONG yFormer = lpMMI->ptMaxPosition.y;
    lpMMI->ptMaxPosition.y = -m_rcBorders.top;
    lpMMI->ptMaxSize.y += m_rcBorders.top + yFormer;
  }
}

void CKTPSkinObjectFrame::OnHScroll(UINT /*nSBCode*/, UINT /*nPos*/, CScrollBar* /*pScrollBar*/) {
  // The system may draw its own bars while it handles the scroll, so the skin's frame is painted
  // again afterwards.
  Default();
  CWindowDC dc(this);
  DrawFrame(&dc);
}

void CKTPSkinObjectFrame::OnVScroll(UINT /*nSBCode*/, UINT /*nPos*/, CScrollBar* /*pScrollBar*/) {
  // Handled like the horizontal bar: default first, then the skin's frame over it.
  Default();
  CWindowDC dc(this);
  DrawFrame(&dc);
}

void CKTPSkinObjectFrame::OnNcRButtonUp(UINT /*nHitTest*/, CPoint point) {
  CPoint ptWindow = point;
  CKTPDrawHelpers::ScreenToWindow(this, &ptWindow);
  // The bars are tested with current geometry, in the window coordinates just converted to.
  CalcScrollBars();
  BOOL bInBar = FALSE;
  for (const KTP_SKINSCROLLBAR_GEOMETRY& bar : m_sbGeometry)
    if (bar.bVisible && ::PtInRect(&bar.rcBar, ptWindow)) bInBar = TRUE;
  if (!bInBar) {
    Default();
    return;
  }
  // The window's own scroll-bar menu, with the system's idea of the bars.
  ++m_nLockFrame;
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, kFrameChangedFlags);
  // SetWindowPos sends its messages before it returns, so the system's calculation is complete and
  // the lock can go.
  --m_nLockFrame;
  ::SendMessageW(m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(point.x, point.y));
  // Undoes the step above: the system's caption state is reset and one more frame change brings
  // back the skin's client area.
  ResetNonClientArea();
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, kFrameChangedFlags);
}

// ---- system commands and the Alt key -------------------------------------------------

void CKTPSkinObjectFrame::OnSysCommand(UINT nID, LPARAM lParam) {
  // The system uses the low four bits for itself. A double click on the caption sends 0xF032,
  // which becomes SC_MAXIMIZE, 0xF030.
  const UINT nCommand = nID & 0xFFF0;
  const BOOL bBothOptions = m_pManager && (m_pManager->GetApplyOptions() & (ktpSkinApplyMetrics | ktpSkinApplyFrame)) ==
                                              (ktpSkinApplyMetrics | ktpSkinApplyFrame);
  if (nCommand == SC_MAXIMIZE && (GetExStyle() & WS_EX_MDICHILD) && !::IsZoomed(m_hWnd) && bBothOptions) {
    // The system maximizes first; the window is then moved so that just its borders leave the
    // visible area.
    Default();
    // The maximized child's frame lies outside the MDI client.
    CRect rcClient;
    ::GetClientRect(::GetParent(m_hWnd), &rcClient);
    ::SetWindowPos(m_hWnd, nullptr, -m_rcBorders.left, -m_rcBorders.top,
                   rcClient.Width() + m_rcBorders.left + m_rcBorders.right,
                   rcClient.Height() + m_rcBorders.top + m_rcBorders.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  // TRUE means that the menu command has been used up and the system must not see it.
  if (HandleSysCommand(nID, lParam)) return;
  // The system paints the minimized window before its move loop starts, and the skin's frame is
  // put over that while there is still a chance to draw.
  if (nCommand == SC_MOVE && ::IsIconic(m_hWnd) && IsFrameSkinned()) {
    CallDefWindowProc(WM_NCPAINT, 0, 0);
    RedrawFrame();
    Default();
    return;
  }
  Default();
  // The minimized window has a new shape, so its frame is drawn again.
  if (nCommand == SC_MINIMIZE && IsFrameSkinned()) RedrawFrame();
}

BOOL CKTPSkinObjectFrame::HandleSysCommand(UINT nID, LPARAM lParam) {
  // Without skinned menus every command is left to the system.
  if (!m_pManager || !(m_pManager->GetApplyOptions() & ktpSkinApplyMenus)) return FALSE;
  const UINT nCommand = nID & 0xFFF0;
  if (nCommand == SC_MOUSEMENU) return TRUE;
  if (nCommand != SC_KEYMENU) return FALSE;
  // A top-level window swallows the key command; only children look further for the window that is
  // concerned.
  if (!(GetStyle() & WS_CHILD)) return TRUE;
  HWND hTarget = m_hWnd;
  // Stops at the nearest ancestor with a system menu, such as an MDI child, or else at the
  // top-level window.
  while (hTarget && (::GetWindowLongPtrW(hTarget, GWL_STYLE) & WS_CHILD) &&
         !(::GetWindowLongPtrW(hTarget, GWL_STYLE) & WS_SYSMENU))
    hTarget = ::GetParent(hTarget);
  // A child with its own system menu finds itself, and the system then opens that menu.
  if (!hTarget || hTarget == m_hWnd) return FALSE;
  const BOOL bMenu = ::GetMenu(hTarget) != nullptr || (::GetWindowLongPtrW(hTarget, GWL_STYLE) & WS_SYSMENU);
  // An ancestor without a frame object gives null here, and the command goes to the system.
  auto* pTarget = dynamic_cast<CKTPSkinObjectFrame*>(m_pManager->Lookup(hTarget));
  return bMenu && pTarget ? pTarget->HandleSysCommand(nID, lParam) : FALSE;
}

// Takes just the first press of Alt, not its repeats, and only when the top-level window has a
// menu. Such a press is remembered and kept from the system until OnSysKeyUp.
void CKTPSkinObjectFrame::OnSysKeyDown(UINT nChar, UINT /*nRepCnt*/, UINT nFlags) {
  // Bit 30 of lParam is bit 14 of the flags word.
  if (nChar == VK_MENU && !(nFlags & 0x4000) && ::GetMenu(TopLevelOf(m_hWnd))) {
    AltFlag() = 1;
    return;
  }
  Default();
}

void CKTPSkinObjectFrame::OnSysKeyUp(UINT nChar, UINT /*nRepCnt*/, UINT /*nFlags*/) {
  if (nChar == VK_MENU && AltFlag()) {
    // Cleared before the command is sent, so that messages arriving while it is handled do not
    // find Alt still pending.
    AltFlag() = 0;
    ::SendMessageW(TopLevelOf(m_hWnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
    return;
  }
  Default();
}

// ---- colours for children ---------------------------------------------------------------

HBRUSH CKTPSkinObjectFrame::GetDialogBrush(HDC hDC, HWND hWndChild, UINT nCtlColor) {
  CKTPSkinManagerMetrics* pMetrics = GetMetrics();
  if (!pMetrics) return nullptr;
  // Property-sheet pages use the tab body's pattern, or the plain dialog brush when the skin has
  // no pattern.
  if (m_nDialogKind == 6) {
    HBRUSH hBrush = pMetrics->m_brushPattern.GetHandle() ? static_cast<HBRUSH>(pMetrics->m_brushPattern)
                                                         : static_cast<HBRUSH>(pMetrics->m_brushDialog);
    // A null child means that the page itself is being painted. For a child at 140 in a page at
    // 100 the brush origin becomes -40, which continues the page's pattern without a seam.
    if (hWndChild) {
      // The tab body's pattern continues under the child.
      CRect rcDialog, rcChild;
      ::GetWindowRect(m_hWnd, &rcDialog);
      ::GetWindowRect(hWndChild, &rcChild);
      ::SetBrushOrgEx(hDC, rcDialog.left - rcChild.left, rcDialog.top - rcChild.top, nullptr);
      ::SetBkMode(hDC, TRANSPARENT);
      ::SetTextColor(hDC, GetColor(COLOR_BTNTEXT));
    }
    return hBrush;
  }
  const HBRUSH hBrush = pMetrics->m_brushDialog;
  if (!hWndChild) return hBrush;
  // MFC refuses some kinds, edit controls among them. The null answer makes HandleCtlColor report
  // the message as unanswered.
  if (!CWnd::GrayCtlColor(hDC, hWndChild, nCtlColor, hBrush, GetColor(COLOR_BTNTEXT))) return nullptr;
  // The face behind the text is the skin's, whether or not the system's
  // colours are redirected yet.
  ::SetBkColor(hDC, GetColor(COLOR_BTNFACE));
  return hBrush;
}

BOOL CKTPSkinObjectFrame::HandleCtlColor(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT& lResult) {
  // Combo boxes and inactive objects leave the colours to whoever handles the message next.
  if (m_strClassName.CompareNoCase(L"COMBOBOX") == 0 || !IsActive()) return FALSE;
  CKTPSkinManagerMetrics* pMetrics = GetMetrics();
  if (!pMetrics) return FALSE;
  const HDC hDC = reinterpret_cast<HDC>(wParam);
  const HWND hChild = reinterpret_cast<HWND>(lParam);
  if ((nMessage == WM_CTLCOLORBTN || nMessage == WM_CTLCOLORSTATIC) &&
      (::GetWindowLongPtrW(hChild, GWLP_USERDATA) & 0x11D15) == 0x11D15)
    return FALSE;
  // Only edits and list boxes that have a skin object get the window colours; others go on to the
  // dialog brush.
  if ((nMessage == WM_CTLCOLOREDIT || nMessage == WM_CTLCOLORLISTBOX) && m_pManager->Lookup(hChild)) {
    ::SetBkColor(hDC, GetColor(COLOR_WINDOW));
    ::SetTextColor(hDC, GetColor(COLOR_WINDOWTEXT));
    lResult = reinterpret_cast<LRESULT>(static_cast<HBRUSH>(pMetrics->m_brushWindow));
    return TRUE;
  }
  // The colour messages follow each other in the order of MFC's control codes: WM_CTLCOLORSTATIC,
  // 0x138, less 0x132 is 6, which is CTLCOLOR_STATIC.
  const UINT nCtlColor = nMessage - WM_CTLCOLORMSGBOX;
  const HBRUSH hBrush = GetDialogBrush(hDC, hChild, nCtlColor);
  if (!hBrush) return FALSE;
  lResult = reinterpret_cast<LRESULT>(hBrush);
  return TRUE;
}

// Asks the parent, as an unskinned control would, and falls back on the skin's brushes. The caller
// does not own the result and must not delete it.
HBRUSH CKTPSkinObjectFrame::GetCtlColorBrush(CDC* pDC, UINT nCtlColorMessage) {
  CKTPSkinManagerMetrics* pMetrics = GetMetrics();
  if (!pMetrics) return nullptr;
  const HWND hParent = ::GetParent(m_hWnd);
  const LRESULT lAnswer = hParent ? ::SendMessageW(hParent, nCtlColorMessage, reinterpret_cast<WPARAM>(pDC->m_hDC),
                                                   reinterpret_cast<LPARAM>(m_hWnd))
                                  : 0;
  if (lAnswer != 0) {
    // A colour index + 1; a brush handle whose top bit is set comes back
    // sign-extended and is no index.
    if (lAnswer > 0 && lAnswer < 31) return pMetrics->m_brTheme[lAnswer - 1];
    // Any other value that is not 0 is taken for a brush handle.
    return reinterpret_cast<HBRUSH>(lAnswer);
  }
  // Without an answer, edits and list boxes stand on the window colour and all other controls on
  // the button face.
  if (nCtlColorMessage == WM_CTLCOLOREDIT || nCtlColorMessage == WM_CTLCOLORLISTBOX) return pMetrics->m_brushWindow;
  return pMetrics->m_brTheme[COLOR_BTNFACE];
}

HBRUSH CKTPSkinObjectFrame::GetClientBrush(CDC* pDC) { return GetCtlColorBrush(pDC, GetCtlColorMessage()); }

// Fills the rectangle with the parent's brush and returns that brush, which is not the caller's to
// delete. Unlike GetCtlColorBrush, it falls back on the button face for edits and list boxes too.
HBRUSH CKTPSkinObjectFrame::FillBackground(CDC* pDC, const RECT* pRect, UINT nCtlColorMessage) {
  CKTPSkinManagerMetrics* pMetrics = GetMetrics();
  if (!pMetrics || !pDC || !pRect) return nullptr;
  const HWND hParent = ::GetParent(m_hWnd);
  const LRESULT lAnswer = hParent ? ::SendMessageW(hParent, nCtlColorMessage, reinterpret_cast<WPARAM>(pDC->m_hDC),
                                                   reinterpret_cast<LPARAM>(m_hWnd))
                                  : 0;
  HBRUSH hBrush = nullptr;
  if (lAnswer > 0 && lAnswer < 31)
    hBrush = pMetrics->m_brTheme[lAnswer - 1];
  else if (lAnswer != 0)
    hBrush = reinterpret_cast<HBRUSH>(lAnswer);
  else
    hBrush = pMetrics->m_brTheme[COLOR_BTNFACE];
  ::FillRect(pDC->m_hDC, pRect, hBrush);
  return hBrush;
}

// ---- the refresh timer the reorder event starts ---------------------------------------

void CALLBACK KTPSkinFrameRefreshTimerProc(HWND hWnd, UINT nMessage, UINT_PTR nIDEvent, DWORD /*dwTime*/) {
  if (nMessage != WM_TIMER) return;
  // The system calls this procedure, and no exception may pass through it, so all of them end
  // here.
  try {
    ::KillTimer(hWnd, nIDEvent);
    // The timer can fire after the manager is gone; then there is nothing to reset.
    CKTPSkinManager* pManager = CKTPSkinManager::GetCurrentIfAny();
    if (!pManager) return;
    // Covers the lookup and the use of the object it finds.
    CKTPSharedLockGuard guard(*pManager);
    // The window may have lost its object since the timer was started, or have one of another
    // kind; both give null and are passed over.
    if (auto* pFrame = dynamic_cast<CKTPSkinObjectFrame*>(pManager->Lookup(hWnd))) pFrame->ResetNonClientArea();
  } catch (CException* e) {
    // MFC exceptions are thrown as pointers, and the catcher has to release them.
    e->Delete();
  } catch (...) {
  }
}
