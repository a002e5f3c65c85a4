// The frame's caption buttons: which buttons a window's styles give it, hit
// test, hot tracking and the press.
#include <vssym32.h>

#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/frame/KTPSkinObjectFrame.h"

namespace {

// The window point of a mouse message's position (client coordinates for
// the captured window).
CPoint WindowPointOf(CWnd* pWnd, const MSG& msg) {
  // The casts keep the sign: with the mouse captured, a point in the caption lies above the client
  // area, so y = -10 arrives as the word 0xFFF6 and would read as 65526 without them. The detour
  // over screen coordinates is needed because the button rectangles are kept in window
  // coordinates.
  POINT pt{static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
  ::ClientToScreen(msg.hwnd, &pt);
  CKTPDrawHelpers::ScreenToWindow(pWnd, &pt);
  return CPoint(pt);
}

}  // namespace

// ---- buttons ------------------------------------------------------------------------

int CKTPSkinObjectFrame::CCaptionButton::GetState(BOOL bActive) const {
  // States run 1 normal, 2 hot, 3 pressed, 4 disabled, and an inactive window adds 4, so a hot
  // button there gives 2 + 4 = 6. Pressed needs both pointers on this button, and hot needs no
  // button pressed at all.
  int nState = 1;
  if (!m_bEnabled)
    nState = 4;
  else if (m_pFrame->m_pButtonPressed == this && m_pFrame->m_pButtonHot == this)
    nState = 3;
  else if (m_pFrame->m_pButtonHot == this && !m_pFrame->m_pButtonPressed)
    nState = 2;
  return bActive ? nState : nState + 4;
}

void CKTPSkinObjectFrame::CCaptionButton::Draw(CDC* pDC, BOOL bActive) {
  CKTPSkinManagerClass* pClass = m_pFrame->GetSkinClass();
  if (pClass) pClass->DrawThemeBackground(pDC, m_nPart, GetState(bActive), &m_rcButton);
}

void CKTPSkinObjectFrame::DeleteCaptionButtons() {
  // Both pointers refer to objects owned by the array, so they are cleared before the deletes and
  // cannot outlive them.
  m_pButtonHot = m_pButtonPressed = nullptr;
  for (INT_PTR i = 0; i < m_arrButtons.GetSize(); ++i) delete m_arrButtons[i];
  m_arrButtons.RemoveAll();
}

void CKTPSkinObjectFrame::RebuildCaptionButtons() {
  if (!m_hWnd) return;
  const DWORD dwStyle = GetStyle();
  const DWORD dwExStyle = GetExStyle();
  // Unchanged styles keep the existing objects, and with them the hot and pressed pointers that a
  // rebuild would reset.
  if (dwStyle == m_dwStyleButtons && dwExStyle == m_dwExStyleButtons) return;
  m_dwStyleButtons = dwStyle;
  m_dwExStyleButtons = dwExStyle;
  DeleteCaptionButtons();
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so both must be set; a plain nonzero test
  // would also accept a window that merely has a border.
  if ((dwStyle & WS_CAPTION) != WS_CAPTION) return;

  const BOOL bTool = (dwExStyle & WS_EX_TOOLWINDOW) != 0;
  const BOOL bNoSys = !(dwStyle & WS_SYSMENU);
  // Either box style brings both buttons, and the one whose own style is absent is added disabled.
  // With WS_MINIMIZEBOX alone, the maximize button is present but cannot be hit.
  const BOOL bMinMax = !(bTool || bNoSys || !(dwStyle & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)));
  const BOOL bMaximized = (dwStyle & WS_MAXIMIZE) != 0;
  const BOOL bMinimized = (dwStyle & WS_MINIMIZE) != 0;

  BOOL bCloseEnabled = TRUE;
  if (!(dwExStyle & WS_EX_MDICHILD) && !bTool && !bNoSys) {
    if (HMENU hSysMenu = ::GetSystemMenu(m_hWnd, FALSE)) {
      const UINT nState = ::GetMenuState(hSysMenu, SC_CLOSE, MF_BYCOMMAND);
      // GetMenuState returns -1 for a menu without SC_CLOSE. That value has every bit set and
      // would pass for grayed, so it is excluded first and the button stays enabled.
      if (nState != static_cast<UINT>(-1) && (nState & (MF_GRAYED | MF_DISABLED))) bCloseEnabled = FALSE;
    }
  }
  auto add = [this](int nHit, UINT nCommand, int nPart, BOOL bEnabled) {
    m_arrButtons.Add(new CCaptionButton(this, nHit, nCommand, nPart, bEnabled));
  };
  // Close is added first. The other buttons also require WS_SYSMENU, so index 0 is the close
  // button whenever the list is not empty, which HitTestCaptionButton relies on.
  if (dwStyle & WS_SYSMENU) add(HTCLOSE, SC_CLOSE, bTool ? WP_SMALLCLOSEBUTTON : WP_CLOSEBUTTON, bCloseEnabled);
  if (bMinMax && !bMaximized) add(HTMAXBUTTON, SC_MAXIMIZE, WP_MAXBUTTON, (dwStyle & WS_MAXIMIZEBOX) != 0);
  if (bMinMax && bMaximized && !bMinimized)
    add(HTMAXBUTTON, SC_RESTORE, WP_RESTOREBUTTON, (dwStyle & WS_MAXIMIZEBOX) != 0);
  // On a minimized window this slot becomes the restore button but keeps HTMINBUTTON as its hit
  // code. If the maximized bit is set too, neither branch above adds a button, so there is a
  // single restore.
  if (bMinMax)
    add(HTMINBUTTON, bMinimized ? SC_RESTORE : SC_MINIMIZE, bMinimized ? WP_RESTOREBUTTON : WP_MINBUTTON,
        (dwStyle & WS_MINIMIZEBOX) != 0);
  if ((dwExStyle & WS_EX_CONTEXTHELP) && !bTool && !bNoSys) add(HTHELP, SC_CONTEXTHELP, WP_HELPBUTTON, TRUE);
}

CKTPSkinObjectFrame::CCaptionButton* CKTPSkinObjectFrame::HitTestCaptionButton(CPoint point) {
  const BOOL bMaximizedTop = ::IsZoomed(m_hWnd) && !(GetStyle() & WS_CHILD);
  for (INT_PTR i = 0; i < m_arrButtons.GetSize(); ++i) {
    CCaptionButton* pButton = m_arrButtons[i];
    // Skipping disabled buttons here is what keeps them from becoming hot or pressed, since
    // tracking finds its button through this test.
    if (!pButton->m_bEnabled) continue;
    CRect rc = pButton->m_rcButton;
    if (bMaximizedTop) {
      // The screen's edge counts as part of a maximized window's buttons.
      rc.top -= KTPDpiHelper()->ScaleY(2);
      // Only the close button, at index 0, is widened to the right.
      if (i == 0) rc.right += KTPDpiHelper()->ScaleX(2);
    }
    if (rc.PtInRect(point)) return pButton;
  }
  return nullptr;
}

// ---- hot tracking ---------------------------------------------------------------------

void CKTPSkinObjectFrame::KillHotTimer() {
  if (m_hWnd) ::KillTimer(m_hWnd, kKTPSkinFrameHotTimer);
}

// Takes a screen point, or (-1, -1) to say the mouse has left, which clears whatever is hot. TRUE
// tells the message handlers to skip Default. A newly hot button returns before the scroll bars
// are examined; they get their turn on the next move.
BOOL CKTPSkinObjectFrame::HandleMouseMove(int x, int y) {
  CPoint point(x, y);
  if (x != -1 || y != -1) CKTPDrawHelpers::ScreenToWindow(this, &point);
  CCaptionButton* pHot = (x == -1 && y == -1) ? nullptr : HitTestCaptionButton(point);
  if (pHot != m_pButtonHot) {
    m_pButtonHot = pHot;
    RedrawFrame();
    if (pHot) {
      ::SetTimer(m_hWnd, kKTPSkinFrameHotTimer, 50, &KTPSkinFrameHotTimerProc);
      return TRUE;
    }
    KillHotTimer();
  }
  // During a press on a scroll bar, the tracking sets the hot part itself, so it is left alone
  // here.
  if (m_pSBTrack) return TRUE;

  BOOL bResult = FALSE;
  if (x != -1 || y != -1) CalcScrollBars();
  for (KTP_SKINSCROLLBAR_GEOMETRY* pBar : {&m_sbGeometry[0], &m_sbGeometry[1]}) {
    if (!pBar->bVisible) continue;
    const int nPart = (x == -1 && y == -1) ? SBHT_NONE : HitTestScrollBar(pBar, point);
    if (nPart != pBar->nHotPart) {
      pBar->nHotPart = nPart;
      RedrawScrollBar(pBar);
    }
    if (nPart != SBHT_NONE) {
      ::SetTimer(m_hWnd, kKTPSkinFrameHotTimer, 50, &KTPSkinFrameHotTimerProc);
      bResult = TRUE;
    }
  }
  // One timer serves the buttons and both bars, so it stops only when nothing is hot. A second
  // move over the same button arrives here with bResult FALSE; without the m_pButtonHot test the
  // timer would die and the button could stay lit.
  if (!bResult && !m_pButtonHot && m_sbGeometry[0].nHotPart == SBHT_NONE && m_sbGeometry[1].nHotPart == SBHT_NONE)
    KillHotTimer();
  return bResult;
}

void CKTPSkinObjectFrame::OnNcMouseMove(UINT /*nHitTest*/, CPoint point) {
  if (!HandleMouseMove(point.x, point.y)) Default();
}

void CKTPSkinObjectFrame::OnNcMouseLeave() {
  if (!HandleMouseMove(-1, -1)) Default();
}

// Polls the cursor every 50 ms while something is hot, so the highlight goes out even if no
// further mouse message reaches the frame.
void CALLBACK KTPSkinFrameHotTimerProc(HWND hWnd, UINT nMessage, UINT_PTR nIDEvent, DWORD /*dwTime*/) {
  if (nMessage != WM_TIMER) return;
  // An exception must not escape into the system code that calls this procedure.
  try {
    CKTPSkinManager* pManager = CKTPSkinManager::GetCurrentIfAny();
    if (!pManager) {
      ::KillTimer(hWnd, nIDEvent);
      return;
    }
    CKTPSharedLockGuard guard(*pManager);
    auto* pFrame = dynamic_cast<CKTPSkinObjectFrame*>(pManager->Lookup(hWnd));
    if (!pFrame) {
      ::KillTimer(hWnd, nIDEvent);
      return;
    }
    // During a captured press the timer is left running, so the check resumes once the capture is
    // released.
    if (::GetCapture()) return;
    POINT pt{};
    ::GetCursorPos(&pt);
    CRect rcWindow;
    ::GetWindowRect(hWnd, &rcWindow);
    const UINT nHit = pFrame->HitTest(CPoint(pt));
    if (!rcWindow.PtInRect(pt) || nHit == 0 || nHit == HTCLIENT || nHit == HTBOTTOMLEFT || nHit == HTBOTTOMRIGHT) {
      pFrame->HandleMouseMove(-1, -1);
      ::KillTimer(hWnd, nIDEvent);
    }
  } catch (CException* e) {
    e->Delete();
  } catch (...) {
  }
}

// ---- pressing ---------------------------------------------------------------------------

BOOL CKTPSkinObjectFrame::TrackCaptionButton() {
  if (!m_pButtonHot) return FALSE;
  // The pressed button is known by its hit code: a style change inside the
  // loop may rebuild the buttons.
  const int nHit = m_pButtonHot->m_nHitCode;
  // Copied now because a rebuilt button with the same hit code may carry another command:
  // HTMAXBUTTON can change from SC_MAXIMIZE to SC_RESTORE.
  const UINT nCommand = m_pButtonHot->m_nCommand;
  auto findButton = [this, nHit]() -> CCaptionButton* {
    for (INT_PTR i = 0; i < m_arrButtons.GetSize(); ++i)
      if (m_arrButtons[i]->m_nHitCode == nHit) return m_arrButtons[i];
    return nullptr;
  };
  const HWND hWnd = m_hWnd;
  ::SetCapture(hWnd);
  m_pButtonPressed = m_pButtonHot;
  RedrawFrame();

  BOOL bReleasedOver = FALSE;
  {
    // Keeps this object alive and ends on WM_QUIT (posted again), on the
    // loss of the capture and on the window's end.
    CModalLoop loop(hWnd, TRUE, this);
    MSG msg;
    while (loop.Next(&msg)) {
      // Dispatching this could reach OnNcMouseLeave, which would clear m_pButtonHot in the middle
      // of the press.
      if (msg.message == WM_NCMOUSELEAVE) continue;
      if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
        CCaptionButton* pButton = findButton();
        // If a rebuild removed the button, findButton gives null and the release counts as
        // outside, so no command is sent.
        const BOOL bOver = pButton && HitTestCaptionButton(WindowPointOf(this, msg)) == pButton;
        if (msg.message == WM_LBUTTONUP) {
          bReleasedOver = bOver;
          loop.End();
          break;
        }
        CCaptionButton* pPressed = bOver ? pButton : nullptr;
        // Both pointers move together because GetState needs both to show the pressed look;
        // sliding off clears them and sliding back restores them.
        if (pPressed != m_pButtonPressed) {
          m_pButtonPressed = pPressed;
          m_pButtonHot = pPressed;
          RedrawFrame();
        }
        continue;
      }
      loop.Dispatch(msg);
    }
  }
  if (!::IsWindow(hWnd)) return TRUE;
  // State and capture are cleared before the command goes out: SendMessage returns only after it
  // is handled, and by then the window may be closed or its buttons rebuilt. No member is touched
  // after it.
  m_pButtonHot = m_pButtonPressed = nullptr;
  if (::GetCapture() == hWnd) ::ReleaseCapture();
  RedrawFrame();
  if (bReleasedOver) {
    POINT pt{};
    ::GetCursorPos(&pt);
    ::SendMessageW(hWnd, WM_SYSCOMMAND, nCommand, MAKELPARAM(pt.x, pt.y));
  }
  return TRUE;
}

void CKTPSkinObjectFrame::OnNcLButtonDown(UINT nHitTest, CPoint point) {
  // A press without a move before it (a touch, a posted press) finds its
  // button under the point.
  if (!m_pButtonHot) {
    CPoint ptWindow = point;
    CKTPDrawHelpers::ScreenToWindow(this, &ptWindow);
    m_pButtonHot = HitTestCaptionButton(ptWindow);
  }
  TrackCaptionButton();
  // The command just sent may have destroyed the window, SC_CLOSE for example.
  if (!::IsWindow(GetHandle())) return;

  CPoint ptWindow = point;
  CKTPDrawHelpers::ScreenToWindow(this, &ptWindow);
  CalcScrollBars();
  for (KTP_SKINSCROLLBAR_GEOMETRY* pBar : {&m_sbGeometry[0], &m_sbGeometry[1]}) {
    if (pBar->bVisible && ::PtInRect(&pBar->rcBar, ptWindow)) {
      TrackScrollBar(ptWindow.x, ptWindow.y, pBar, (::GetKeyState(VK_SHIFT) & 0x8000) != 0);
      return;
    }
  }
  // Default would let the system start its own tracking of the button. The hit code decides, so
  // this also stops a press for which no enabled button was found.
  if (nHitTest == HTMINBUTTON || nHitTest == HTMAXBUTTON || nHitTest == HTCLOSE || nHitTest == HTHELP) return;
  Default();
}

// The second click of a quick pair arrives as a double click; handling it as a press lets fast
// clicks on a button or scroll arrow each count.
void CKTPSkinObjectFrame::OnNcLButtonDblClk(UINT nHitTest, CPoint point) { OnNcLButtonDown(nHitTest, point); }
