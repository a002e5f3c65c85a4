// The dialog bar: its layouts and caption controls, the hosted window, the
// sizing borders and free resize, the caption's active state.
#include "toolkit/commandbars/bars/dialogbar/KTPDialogBar.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/frame/FrameLayout.h"
#include "toolkit/common/drawing/KTPDrawContext.h"
#include "toolkit/common/images/KTPPrimitiveDrawer.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/commandbars/bars/base/KTPCmdTargetHold.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/docking/KTPDockContext.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"

// Runs a tool bar that wraps one foreign window: it sizes itself around a stored client size, puts
// a caption strip on top and keeps the window in the rest. CalcLayout is the centre: both layout
// entry points feed it their own client size, and it makes, shows, hides and places the caption
// controls. MoveChildWindow undoes the same arithmetic to find the window's place, and ResizeBar
// does so to turn a dragged rectangle back into a client size. Caption setters only mark the
// layout as due, so control rectangles and m_nCaptionHeight stay as they were until a layout runs.
IMPLEMENT_SERIAL(CKTPDialogBar, CKTPToolBar, VERSIONABLE_SCHEMA | 44)

BEGIN_MESSAGE_MAP(CKTPDialogBar, CKTPToolBar)
  ON_WM_CREATE()
  ON_MESSAGE(WM_NCHITTEST, &CKTPDialogBar::OnNcHitTestDialogBar)
  ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

// At 96 DPI.
constexpr int kMargin = 3;
constexpr int kMinimumSize = 50;
constexpr int kDefaultClientSize = 200;
constexpr int kCaptionButton = 16;
constexpr int kSizingBorder = 3;
constexpr int kTextInset = 2;
// Wider than the plain text inset, so that a long caption stops before the arrow.
constexpr int kArrowRoom = 15;
// Glyphs of the primitive drawer.
constexpr int kSymbolClose = 69;
constexpr int kSymbolArrowDown = 77;
// The caption controls' flags: skipped by keyboard navigation, updated by
// the bar itself, not movable in customise mode (and, for the caption, its
// popup opening to the left).
constexpr DWORD kHideButtonFlags = 0x1A;
// The close button's flags plus one bit: 0x1E is 0x1A with 0x04 added.
constexpr DWORD kCaptionFlags = 0x1E;
// The bar's flags that let it dock somewhere or float: it can be dragged.
constexpr DWORD kDragFlags = 0x1F;

// The far edges are counted from the near ones, so an odd side keeps its length: for n = 15 in a
// rectangle from 0 to 20 the centre is 10 and the square runs from 3 to 18.
CRect CentredSquare(const CRect& rc, int n) {
  const CPoint pt = rc.CenterPoint();
  return CRect(pt.x - n / 2, pt.y - n / 2, pt.x - n / 2 + n, pt.y - n / 2 + n);
}

}  // namespace

// --- The close button. ---

CKTPDialogBar::CControlButtonHide::CControlButtonHide() { m_dwFlags = kHideButtonFlags; }

// Ignores the request, so the close button cannot be made the start of a group.
void CKTPDialogBar::CControlButtonHide::SetBeginGroup(BOOL) {}

// Closing only changes the bar's visibility; the hosted window is neither detached nor destroyed
// here.
void CKTPDialogBar::CControlButtonHide::OnExecute() {
  if (CKTPCommandBar* pParent = GetParent()) pParent->SetVisible(FALSE);
}

void CKTPDialogBar::CControlButtonHide::Draw(CDC* pDC) {
  CKTPPaintManager* pPaintManager = GetPaintManager();
  if (!pDC || !pPaintManager) return;
  pPaintManager->DrawControlBackground(pDC, this);
  const int n = KTPDpiHelper()->ScaleX(kCaptionButton);
  // The symbol goes on after the background, which would otherwise cover it.
  KTPPrimitiveDrawer()->DrawSymbol(pDC, kSymbolClose, CentredSquare(GetRect(), n),
                                   pPaintManager->GetControlTextColor(this));
}

// --- The caption. ---

CKTPDialogBar::CControlCaptionPopup::CControlCaptionPopup() { m_dwFlags = kCaptionFlags; }

void CKTPDialogBar::CControlCaptionPopup::Draw(CDC* pDC) {
  CKTPPaintManager* pPaintManager = GetPaintManager();
  if (!pDC || !pPaintManager) return;
  CKTPDpi* pDpi = KTPDpiHelper();
  CKTPFontDC font(pDC, pPaintManager->GetRegularFont());
  // Without a menu the caption gets no control background, so it looks like part of the strip and
  // not like a button.
  if (m_bMenuEnabled) pPaintManager->DrawControlBackground(pDC, this);
  const COLORREF clrText = pPaintManager->GetControlTextColor(this);
  const COLORREF clrOld = pDC->SetTextColor(clrText);
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  const CRect rc = GetRect();
  CRect rcText = rc;
  rcText.left += pDpi->ScaleX(kTextInset);
  // At 96 DPI a caption 100 pixels wide has text from 2 to 85 with a menu and from 2 to 98 without
  // one.
  rcText.right -= pDpi->ScaleX(m_bMenuEnabled ? kArrowRoom : kTextInset);
  if (rcText.right > rcText.left) pDC->DrawText(GetCaption(), rcText, DT_VCENTER | DT_SINGLELINE);
  if (m_bMenuEnabled) {
    // The arrow's cell is a square at the right end, as wide as the caption is high.
    const CRect rcArrow(rc.right - rc.Height(), rc.top, rc.right, rc.bottom);
    KTPPrimitiveDrawer()->DrawSymbol(pDC, kSymbolArrowDown, CentredSquare(rcArrow, pDpi->ScaleX(kCaptionButton)),
                                     clrText);
  }
  // The device context is the caller's, so its background mode and text colour are put back for
  // whatever is drawn next.
  pDC->SetBkMode(nOldMode);
  pDC->SetTextColor(clrOld);
}

// Without a menu it reports success but opens nothing, and the base class never gets to mark a
// popup as open.
BOOL CKTPDialogBar::CControlCaptionPopup::OnSetPopup(BOOL bPopup) {
  if (!m_bMenuEnabled) return TRUE;
  return CKTPControlPopup::OnSetPopup(bPopup);
}

void CKTPDialogBar::CControlCaptionPopup::OnClick(BOOL bKeyboard, CPoint pt) {
  if (m_bMenuEnabled) {
    CKTPControlPopup::OnClick(bKeyboard, pt);
    return;
  }
  // Opening nothing must not leave the bar tracking with a popup marked
  // open (it would keep the keyboard): the caption is the bar's handle.
  auto* pBar = dynamic_cast<CKTPToolBar*>(GetParent());
  // A drag needs a mouse position and a window to convert it with, so a key press or a bar without
  // a window ends here.
  if (bKeyboard || IsCustomizeMode() || !pBar || !pBar->GetSafeHwnd()) return;
  CKTPDockContext* pDockContext = pBar->GetDockContext();
  if (!pDockContext || !(pBar->GetFlags() & kDragFlags)) return;
  CKTPCmdTargetHold hold(pBar);
  if (CKTPCommandBars* pCommandBars = pBar->GetCommandBars()) pCommandBars->ClosePopups();
  CPoint ptScreen = pt;
  // The click arrives in the bar's client coordinates, while the drag is started with a screen
  // point.
  pBar->ClientToScreen(&ptScreen);
  pDockContext->StartDrag(ptScreen);
}

// Docks or floats under the same flag test as a drag. Without a menu the result is TRUE even when
// nothing was toggled.
BOOL CKTPDialogBar::CControlCaptionPopup::OnLButtonDblClk(CPoint point) {
  if (m_bMenuEnabled) return CKTPControlPopup::OnLButtonDblClk(point);
  auto* pBar = dynamic_cast<CKTPToolBar*>(GetParent());
  if (IsCustomizeMode() || !pBar || !pBar->GetDockContext() || !(pBar->GetFlags() & kDragFlags)) return TRUE;
  CKTPCmdTargetHold hold(pBar);
  pBar->GetDockContext()->ToggleDocking();
  return TRUE;
}

// Passes FALSE whatever orientation the caller gives, because the caption strip runs across the
// top even when the bar is docked at a side.
void CKTPDialogBar::CControlCaptionPopup::AdjustExcludeRect(CRect& rc, BOOL /*bVertical*/) {
  if (CKTPPaintManager* pPaintManager = GetPaintManager()) pPaintManager->AdjustPopupExcludeRect(rc, this, FALSE);
}

void CKTPDialogBar::CCaptionPopupBar::UpdatePlacement() {
  // The base class goes first so that the position and flags set below have the last word.
  CKTPPopupBar::UpdatePlacement();
  // Below the caption, its right edge on the caption's right edge.
  m_ptPopup = CPoint(m_rcExclude.left, m_rcExclude.bottom);
  m_dwPopupFlags = ktpPopupLeft | ktpPopupDropDown;
}

// --- The bar. ---

CKTPDialogBar::CKTPDialogBar() {
  m_bCustomizable = FALSE;
  CKTPDpi* pDpi = KTPDpiHelper();
  // Margins, minimum and client sizes are stored already scaled, so later code adds them to window
  // sizes directly; scaling them again would enlarge them twice.
  m_rcBorders = pDpi->ScaleRect(CRect(kMargin, kMargin, kMargin, kMargin));
  m_szMinTrackRect = CSize(pDpi->ScaleX(kMinimumSize), pDpi->ScaleY(kMinimumSize));
  m_szDockingClient = m_szFloatingClient = CSize(pDpi->ScaleX(kDefaultClientSize), pDpi->ScaleY(kDefaultClientSize));
  // The menu bar exists from construction on, so the application can fill it before the bar has a
  // window or a layout.
  m_pPopupBar = new CCaptionPopupBar;
  m_pPopupBar->SetPlacementFlags(ktpPopupDropDown);
}

CKTPDialogBar::~CKTPDialogBar() {
  // The bar gives up its own reference instead of deleting the object, since the caption control
  // is also handed this popup bar.
  if (m_pPopupBar) m_pPopupBar->InternalRelease();
  m_pPopupBar = nullptr;
}

CKTPCommandBar* CKTPDialogBar::Clone(BOOL bRecursive) {
  CKTPDialogBar* pClone = new CKTPDialogBar;
  pClone->Copy(this, bRecursive);
  return pClone;
}

int CKTPDialogBar::OnCreate(LPCREATESTRUCTW lpCreateStruct) {
  if (CKTPCommandBar::OnCreate(lpCreateStruct) == -1) return -1;
  // A window given to SetChild before the bar had one of its own was only remembered; it is taken
  // in here.
  AttachChild();
  return 0;
}

void CKTPDialogBar::SetChild(CWnd* pChild) { SetChild(pChild ? pChild->GetSafeHwnd() : nullptr); }

// Stores the handle even if the bar has no window yet. With null, AttachChild returns at once and
// the former window keeps its parent and place.
void CKTPDialogBar::SetChild(HWND hWnd) {
  m_hwndChild = hWnd;
  AttachChild();
}

// Needs both windows and does nothing until they exist, so SetChild and OnCreate can call it in
// either order.
void CKTPDialogBar::AttachChild() {
  if (!GetSafeHwnd() || !::IsWindow(m_hwndChild)) return;
  if (::GetParent(m_hwndChild) != m_hWnd) {
    // A pop-up (a dialog made on its own) becomes a child before it moves in.
    const LONG lStyle = ::GetWindowLongW(m_hwndChild, GWL_STYLE);
    if (!(lStyle & WS_CHILD)) ::SetWindowLongW(m_hwndChild, GWL_STYLE, (lStyle & ~WS_POPUP) | WS_CHILD);
    ::SetParent(m_hwndChild, m_hWnd);
    m_bHostsWindows = TRUE;
  }
  // Also runs when the parent was already right, so setting the same window again still puts it in
  // place.
  MoveChildWindow();
}

void CKTPDialogBar::MoveChildWindow() {
  if (!GetSafeHwnd()) return;
  CRect rc;
  GetClientRect(&rc);
  MoveChildWindow(rc.Size());
}

// The reverse of CalcLayout: with margins of 3 and a caption strip 20 high, a bar of 206 by 226
// gives the window position 3, 23 and size 200 by 200. A bar smaller than its margins and caption
// gives a size of 0, not a negative one.
void CKTPDialogBar::MoveChildWindow(CSize szBar) {
  if (!::IsWindow(m_hwndChild)) return;
  const int x = m_rcBorders.left;
  const int y = m_rcBorders.top + (m_bCaption ? GetCaptionSize().cy : 0);
  const int cx = std::max(0, static_cast<int>(szBar.cx) - x - static_cast<int>(m_rcBorders.right));
  const int cy = std::max(0, static_cast<int>(szBar.cy) - y - static_cast<int>(m_rcBorders.bottom));
  ::SetWindowPos(m_hwndChild, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
  ::InvalidateRect(m_hwndChild, nullptr, FALSE);
}

void CKTPDialogBar::OnSize(UINT nType, int cx, int cy) {
  CKTPToolBar::OnSize(nType, cx, cy);
  // Uses the size the message brings, so the hosted window follows each resize without another
  // query.
  MoveChildWindow(CSize(cx, cy));
}

void CKTPDialogBar::SetCaption(LPCWSTR lpszCaption) {
  const CString strCaption = lpszCaption ? lpszCaption : L"";
  if (strCaption == m_strCaption) return;
  m_strCaption = strCaption;
  // The layout is left to idle time, so several changes in a row can share one.
  m_dwIdleFlags |= KTP_IDLE_DELAYLAYOUT;
}

void CKTPDialogBar::ShowCaption(BOOL bShow) {
  // Reduced to TRUE or FALSE first, because another nonzero value would compare as different from
  // a stored TRUE.
  bShow = bShow ? TRUE : FALSE;
  if (bShow == m_bCaption) return;
  m_bCaption = bShow;
  m_dwIdleFlags |= KTP_IDLE_DELAYLAYOUT;
}

void CKTPDialogBar::EnableCaptionMenu(BOOL bEnable) {
  bEnable = bEnable ? TRUE : FALSE;
  if (bEnable == m_bCaptionPopup) return;
  m_bCaptionPopup = bEnable;
  m_dwIdleFlags |= KTP_IDLE_DELAYLAYOUT;
}

// Only stores the sizes, without asking for a layout; they count from the next one on.
void CKTPDialogBar::SetSize(CSize sz) { m_szDockingClient = m_szFloatingClient = sz; }

CSize CKTPDialogBar::GetCaptionSize() {
  CKTPPaintManager* pPaintManager = GetPaintManager();
  // Without a paint manager the strip has no size, and callers then work with margins alone.
  return pPaintManager ? pPaintManager->GetBarGripperSize(this) : CSize(0, 0);
}

// --- Layout. ---

CSize CKTPDialogBar::CalcDockingLayout(int nLength, DWORD dwMode, int /*nWidth*/) {
  const CSize sz = CalcLayout(m_szDockingClient, nLength, dwMode);
  FinishLayout(dwMode);
  return sz;
}

CSize CKTPDialogBar::CalcDynamicLayout(int /*nLength*/, DWORD dwMode) {
  // A floating bar is as large as its own client size asks, whatever length
  // the caller offers.
  const CSize sz = CalcLayout(m_szFloatingClient, 32000, dwMode);
  FinishLayout(dwMode);
  return sz;
}

// Adds margins and caption to the client size, then fits the result to nLength along the bar's
// direction. It also has side effects callers rely on: it updates m_nCaptionHeight and the caption
// controls' rectangles, texts and hide flags.
CSize CKTPDialogBar::CalcLayout(CSize szClient, int nLength, DWORD dwMode) {
  const CRect& m = m_rcBorders;
  CSize sz(szClient.cx + m.left + m.right, szClient.cy + m.top + m.bottom);
  // Only ever enlarges, along the height for a vertical dock and along the width otherwise.
  auto stretch = [&]() {
    if (!(dwMode & LM_STRETCH)) return;
    if (dwMode & LM_VERTDOCK)
      sz.cy = std::max(static_cast<int>(sz.cy), nLength);
    else
      sz.cx = std::max(static_cast<int>(sz.cx), nLength);
  };

  CKTPControl* pHide = m_pControls->FindControl(kIdButtonHide);
  auto* pCaption = dynamic_cast<CControlCaptionPopup*>(m_pControls->FindControl(kIdCaptionPopup));
  if (!m_bCaption) {
    // Zero height leaves IsPointInBar an empty strip, so no point is in the caption.
    m_nCaptionHeight = 0;
    // Controls of a caption shown before stay, hidden, for when it returns.
    if (pHide) pHide->SetHideFlags(pHide->GetHideFlags() | ktpHideGeneric);
    if (pCaption) pCaption->SetHideFlags(pCaption->GetHideFlags() | ktpHideGeneric);
    stretch();
    return sz;
  }

  const CSize szCaption = GetCaptionSize();
  // Includes the top margin, because IsPointInBar measures from the window's upper edge.
  m_nCaptionHeight = szCaption.cy + m.top;
  sz.cy += szCaption.cy;
  stretch();
  // Cut to the length before the controls are placed, since their right edge comes from this
  // width. A stretched horizontal bar ends up exactly nLength wide: 206 becomes 500 for a length
  // of 500 and 150 for a length of 150.
  if (dwMode & LM_HORZ)
    sz.cx = std::min(static_cast<int>(sz.cx), nLength);
  else
    sz.cy = std::min(static_cast<int>(sz.cy), nLength);

  CKTPDpi* pDpi = KTPDpiHelper();
  const int nButton = pDpi->ScaleX(kCaptionButton);
  const int nButtonHeight = pDpi->ScaleY(kCaptionButton);
  int nRight = sz.cx - m.right;

  // 1. The close button: only a closeable bar shows it.
  if (m_bCloseable) {
    if (!pHide) pHide = m_pControls->Add(new CControlButtonHide, kIdButtonHide, nullptr, -1, TRUE);
    if (pHide) {
      // Clears just this one bit, so a control hidden for another reason stays hidden.
      pHide->SetHideFlags(pHide->GetHideFlags() & ~DWORD(ktpHideGeneric));
      const int nTop = m.top + szCaption.cy / 2 - pDpi->ScaleY(kCaptionButton / 2);
      pHide->SetRect(CRect(nRight - nButton, nTop, nRight, nTop + nButtonHeight));
      // The caption ends where the button starts: at 96 DPI, a bar 206 wide with margins of 3 has
      // its button from 187 to 203 and its caption up to 187.
      nRight -= nButton;
    }
  } else if (pHide) {
    pHide->SetHideFlags(pHide->GetHideFlags() | ktpHideGeneric);
  }

  // 2. The caption, from the gripper to what the close button leaves.
  if (!pCaption) {
    pCaption = new CControlCaptionPopup;
    if (!m_pControls->Add(pCaption, kIdCaptionPopup, nullptr, -1, TRUE)) pCaption = nullptr;
  }
  if (pCaption) {
    pCaption->SetHideFlags(pCaption->GetHideFlags() & ~DWORD(ktpHideGeneric));
    pCaption->SetCommandBar(m_pPopupBar);
    // Decided anew in each layout, so controls added to the menu later take effect only at the
    // next one.
    pCaption->m_bMenuEnabled = m_bCaptionPopup && m_pPopupBar && m_pPopupBar->GetControlCount() > 0;
    const int nTop = m.top + szCaption.cy / 2 - nButtonHeight / 2;
    // On a very narrow bar the right edge could fall left of the start; the maximum gives an empty
    // rectangle instead of a reversed one.
    pCaption->SetRect(CRect(m.left + szCaption.cx, nTop, std::max(nRight, static_cast<int>(m.left + szCaption.cx)), nTop + nButtonHeight));
    pCaption->SetCaption(m_strCaption.IsEmpty() ? m_strTitle : m_strCaption);
  }
  return sz;
}

// --- Resize. ---

void CKTPDialogBar::ResizeBar(LPCRECT lpRect, int nHitTest) {
  if (!lpRect) return;
  const CRect rc(lpRect);
  // The minimum applies to the whole window, margins and caption included, and one side too small
  // rejects the entire change.
  if (rc.Width() < m_szMinTrackRect.cx || rc.Height() < m_szMinTrackRect.cy) return;
  // Takes off what CalcLayout will add again: with margins of 3 and a caption strip 20 high, 206
  // by 150 becomes a client size of 200 by 124.
  CSize szClient(rc.Width() - m_rcBorders.left - m_rcBorders.right, rc.Height() - m_rcBorders.top - m_rcBorders.bottom);
  if (m_bCaption) szClient.cy -= GetCaptionSize().cy;
  szClient.cx = std::max(0, static_cast<int>(szClient.cx));
  szClient.cy = std::max(0, static_cast<int>(szClient.cy));

  CBarHold hold(this);
  if (m_barPosition == ktpBarFloating) {
    m_szFloatingClient = szClient;
    // Called for its side effects: the caption controls must fit the new width before the redraw.
    // The rectangle itself comes from the caller.
    CalcDynamicLayout(0, 0);
    if (GetSafeHwnd())
      SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    Redraw();
    return;
  }
  // A docked bar changes only the side that was dragged; the other keeps its stored size, whatever
  // the rectangle says.
  if (nHitTest == HTLEFT || nHitTest == HTRIGHT)
    m_szDockingClient.cx = szClient.cx;
  else
    m_szDockingClient.cy = szClient.cy;
  // The docked bar does not move its own window here; the new size is applied through the layout.
  OnRecalcLayout();
}

// --- Hit tests. ---

int CKTPDialogBar::HitTestSizingBorder(const CRect& rcWindow, CPoint pt, int nPosition, BOOL bStretched,
                                       int nInset) {
  CRect rc = rcWindow;
  // What lies outside the shrunken rectangle is border: a window from 0 to 206 with an inset of 3
  // leaves 3 to 203, so x = 2 and x = 203 are both on it.
  rc.DeflateRect(nInset, nInset);
  if (nPosition == ktpBarFloating) {
    // Rows are tested before columns, so a corner is found as a corner and not as a plain side.
    if (pt.y < rc.top) return pt.x < rc.left ? HTTOPLEFT : pt.x >= rc.right ? HTTOPRIGHT : HTTOP;
    if (pt.y >= rc.bottom) return pt.x < rc.left ? HTBOTTOMLEFT : pt.x >= rc.right ? HTBOTTOMRIGHT : HTBOTTOM;
    if (pt.x < rc.left) return HTLEFT;
    if (pt.x >= rc.right) return HTRIGHT;
    return HTNOWHERE;
  }
  const BOOL bDocked = (nPosition >= ktpBarTop && nPosition <= ktpBarRight) || nPosition == ktpBarPopup;
  if (!bDocked) return HTNOWHERE;
  if (nPosition == ktpBarBottom) {
    // A bar at the bottom grows upwards, so its top edge takes the place of the bottom one.
    if (pt.y <= rc.top) return HTTOP;
  } else {
    // A stretched bar along a side fills it: nothing below to resize.
    const BOOL bNoBottom =
        bStretched && (nPosition == ktpBarLeft || nPosition == ktpBarRight || nPosition == ktpBarPopup);
    if (!bNoBottom && pt.y >= rc.bottom) return HTBOTTOM;
    // A bar at the right grows to the left, so its right edge is never offered.
    if (nPosition == ktpBarRight) return pt.x <= rc.left ? HTLEFT : HTNOWHERE;
  }
  // A stretched bar across the top or bottom fills its row.
  const BOOL bNoRight = bStretched && (nPosition == ktpBarTop || nPosition == ktpBarBottom);
  if (!bNoRight && pt.x >= rc.right) return HTRIGHT;
  return HTNOWHERE;
}

LRESULT CKTPDialogBar::OnNcHitTestDialogBar(WPARAM wParam, LPARAM lParam) {
  if (m_bResizable) {
    // Screen coordinates can be negative on a monitor left of or above the primary one; without
    // the signed cast, -100 would be read as 65436.
    const CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    const int nHit = HitTestSizingBorder(rcWindow, pt, m_barPosition, (m_dwFlags & KTP_BARFLAG_STRETCH) != 0,
                                         KTPDpiHelper()->ScaleX(kSizingBorder));
    if (nHit != HTNOWHERE) return nHit;
  }
  return CKTPToolBar::OnNcHitTestMessage(wParam, lParam);
}

// Both results are nonzero, so callers must compare the value and not test it as true or false.
BOOL CKTPDialogBar::IsPointInBar(CPoint ptScreen) const {
  if (!GetSafeHwnd()) return -2;
  CRect rc;
  ::GetWindowRect(m_hWnd, &rc);
  rc.bottom = rc.top + m_nCaptionHeight;
  return rc.PtInRect(ptScreen) ? 1 : -2;
}

// --- The caption's active state. ---

namespace {

// Compares in lower case, as window class names ignore case. With bWhole unset, lpszPart may stand
// anywhere in the name.
BOOL ClassNameHas(HWND hWnd, LPCWSTR lpszPart, BOOL bWhole) {
  wchar_t szClass[64] = {};
  if (!::GetClassNameW(hWnd, szClass, 64)) return FALSE;
  CString strClass(szClass), strPart(lpszPart);
  strClass.MakeLower();
  strPart.MakeLower();
  return bWhole ? strClass == strPart : strClass.Find(strPart) >= 0;
}

// The combo box below hWndBar whose drop-down list hList is. The system's
// list is a child of the desktop without an owner, so nothing leads from it
// back to its combo box but the combo box itself.
HWND FindComboOfList(HWND hWndBar, HWND hList) {
  // Tested first, so other focus windows do not cost a walk through the bar's children.
  if (!ClassNameHas(hList, L"ComboLBox", TRUE)) return nullptr;
  struct Search {
    HWND hList;
    HWND hCombo;
  } search{hList, nullptr};
  ::EnumChildWindows(
      hWndBar,
      [](HWND hWnd, LPARAM lParam) -> BOOL {
        auto* pSearch = reinterpret_cast<Search*>(lParam);
        // Only combo boxes are asked: the message means other things to
        // other classes.
        if (!ClassNameHas(hWnd, L"combo", FALSE) || ClassNameHas(hWnd, L"ComboLBox", TRUE)) return TRUE;
        COMBOBOXINFO info{};
        // GetComboBoxInfo fails unless the structure's size is filled in beforehand.
        info.cbSize = sizeof(info);
        if (::GetComboBoxInfo(hWnd, &info) && info.hwndList == pSearch->hList) {
          pSearch->hCombo = hWnd;
          // FALSE ends the enumeration at the first match.
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.hCombo;
}

}  // namespace

BOOL CKTPDialogBar::IsFocusInside(HWND hWndBar, HWND hWndFocus) {
  if (!hWndBar || !hWndFocus) return FALSE;
  auto isBarOrBelow = [hWndBar](HWND hWnd) { return hWnd == hWndBar || ::IsChild(hWndBar, hWnd); };
  if (isBarOrBelow(hWndFocus)) return TRUE;
  // A child window has no owner, so its parent is asked instead.
  HWND hOwner = ::GetWindow(hWndFocus, GW_OWNER);
  if (!hOwner) hOwner = ::GetParent(hWndFocus);
  if (hOwner && isBarOrBelow(hOwner)) return TRUE;
  // Comes last because it may enumerate every window below the bar.
  return FindComboOfList(hWndBar, hWndFocus) != nullptr;
}

LRESULT CKTPDialogBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam) {
  if (GetSafeHwnd()) {
    // GetFocus gives null when the focus is outside this thread's windows, which makes the bar
    // inactive.
    const BOOL bActive = IsFocusInside(m_hWnd, ::GetFocus());
    if (bActive != m_bActive) {
      // Stored before the redraw, because painting reads it through IsActive; redrawing only on a
      // change keeps idle passes cheap.
      m_bActive = bActive;
      Redraw(nullptr, TRUE);
    }
  }
  return CKTPToolBar::OnIdleUpdateCmdUI(wParam, lParam);
}
