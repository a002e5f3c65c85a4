/*
 * Runs a skinned menu from opening to result: it takes the owner's messages in a modal loop, turns
 * them into selections, submenus and a final command, and sends the owner the usual menu
 * notifications on the way. The open menus form a chain from m_pTop through each menu's child;
 * mouse input is hit-tested from the deepest menu up, and keys start at the deepest and are passed
 * to parents. TrackPopup drives a context menu; a menu bar enters through RunMenuLoop or
 * BeginKeyboardTracking after SetTopMenu. Whatever ends a menu with a command goes through
 * EndMenu, which closes the chain before the command is delivered.
 */
#include "toolkit/skin/menus/KTPSkinPopupMenuState.h"

#include <algorithm>

#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPMultiMonitor.h"
#include "toolkit/common/system/KTPSoundManager.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/objects/KTPSkinObject.h"
#include "toolkit/skin/menus/KTPSkinPopupMenu.h"

namespace {

int SX(int x) { return KTPDpiHelper()->ScaleX(x); }
int SY(int y) { return KTPDpiHelper()->ScaleY(y); }

// CharUpperW converts a single character when the pointer's high part is zero and returns it in
// the low word. Casting through WCHAR guarantees that form; a larger value would be read as a
// string address.
UINT ToUpper(UINT nChar) {
  return static_cast<UINT>(reinterpret_cast<ULONG_PTR>(::CharUpperW(reinterpret_cast<LPWSTR>(
             static_cast<ULONG_PTR>(static_cast<WCHAR>(nChar)))))) &
         0xFFFF;
}

// The window a menu shows in: its own for a popup, its owner for a menu bar.
HWND WindowOf(CKTPSkinPopupMenu* pMenu) {
  if (!pMenu) return nullptr;
  return pMenu->IsMenuBar() ? pMenu->GetOwnerWindow() : pMenu->m_hWnd;
}

// A press outside every menu belongs to the window under it once the menu
// is gone. While the menu held the capture the system gave it to the
// capturing owner, in the owner's coordinates: it is posted again to the
// window under the point, as that window's own client or non-client press.
// Windows of other programs are not sent made-up mouse input.
void RepostPressOutside(const MSG& msg, POINT pt) {
  const HWND hTarget = ::WindowFromPoint(pt);
  if (!hTarget) return;
  DWORD dwProcess = 0;
  ::GetWindowThreadProcessId(hTarget, &dwProcess);
  if (dwProcess != ::GetCurrentProcessId()) return;
  // The window is asked what lies under the point, since a press on its caption or border needs
  // another message than one in its client area. A window that does not answer within 500 ms gets
  // nothing.
  DWORD_PTR nHit = HTNOWHERE;
  if (!::SendMessageTimeoutW(hTarget, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y), SMTO_ABORTIFHUNG, 500, &nHit)) return;
  const auto nHitCode = static_cast<int>(static_cast<LONG_PTR>(nHit));
  if (nHitCode == HTNOWHERE || nHitCode == HTERROR || nHitCode == HTTRANSPARENT) return;
  const BOOL bLeft = msg.message == WM_LBUTTONDOWN || msg.message == WM_NCLBUTTONDOWN;
  // A non-client press carries the hit code and screen coordinates, a client press the key flags
  // and client coordinates, so the two are built separately.
  if (nHitCode != HTCLIENT) {
    ::PostMessageW(hTarget, bLeft ? WM_NCLBUTTONDOWN : WM_NCRBUTTONDOWN, static_cast<WPARAM>(nHitCode),
                   MAKELPARAM(pt.x, pt.y));
    return;
  }
  // The key state a client press carries: the message's own, or what a
  // non-client press leaves out of it.
  WPARAM wKeys = msg.wParam;
  if (msg.message == WM_NCLBUTTONDOWN || msg.message == WM_NCRBUTTONDOWN) {
    wKeys = bLeft ? MK_LBUTTON : MK_RBUTTON;
    if (::GetKeyState(VK_SHIFT) < 0) wKeys |= MK_SHIFT;
    if (::GetKeyState(VK_CONTROL) < 0) wKeys |= MK_CONTROL;
  }
  POINT ptClient = pt;
  ::ScreenToClient(hTarget, &ptClient);
  ::PostMessageW(hTarget, bLeft ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, wKeys, MAKELPARAM(ptClient.x, ptClient.y));
}

}  // namespace

// The schema comes from the owner's own skin object when it has one, else from the manager.
// m_nShowDelay keeps its initial value when the system setting cannot be read.
CKTPSkinPopupMenuState::CKTPSkinPopupMenuState(HWND hWndOwner) {
  UINT nDelay = 0;
  if (::SystemParametersInfoW(SPI_GETMENUSHOWDELAY, 0, &nDelay, 0)) m_nShowDelay = nDelay;
  CKTPSkinManager* pManager = KTPSkinManager();
  if (pManager) {
    CKTPSkinObject* pObject = hWndOwner ? pManager->Lookup(hWndOwner) : nullptr;
    m_pSchema = pObject ? pObject->GetSchema() : nullptr;
    if (!m_pSchema) m_pSchema = pManager->GetSchema();
  }
}

// Gives back the references on the menus and detaches them first, because a menu-bar object
// outlives this state and must not keep a pointer to it. The alternate is settled before the top,
// as the two may have to be swapped.
CKTPSkinPopupMenuState::~CKTPSkinPopupMenuState() {
  if (m_pAlternate) {
    // The frame keeps its menu-bar object: when the user ended on the system
    // menu, the bar is the alternate now and becomes the top again.
    if (!m_pAlternate->IsSystemMenuPlaceholder()) std::swap(m_pTop, m_pAlternate);
    m_pAlternate->DetachState();
    m_pAlternate->InternalRelease();
    m_pAlternate = nullptr;
  } else if (m_pTop && m_pTop->IsSystemMenuPlaceholder()) {
    // The menu-bar object stood in for the system menu of a window without
    // a menu: the next layout starts clean.
    m_pTop->ClearPlaceholder();
  }
  if (m_pTop) {
    m_pTop->DetachState();
    m_pTop->InternalRelease();
    m_pTop = nullptr;
  }
  // Hands the capture back to the window that had it before StartTracking. That window may have
  // been destroyed while the menu was open, hence the check.
  if (m_hWndPrevCapture && ::IsWindow(m_hWndPrevCapture)) ::SetCapture(m_hWndPrevCapture);
}

// Takes the reference that the destructor releases. m_bNoNotify must already have its final value
// here, because WM_ENTERMENULOOP goes out from this call.
void CKTPSkinPopupMenuState::SetTopMenu(CKTPSkinPopupMenu* pMenu) {
  pMenu->InternalAddRef();
  m_pTop = pMenu;
  m_bButtonDown = ::GetKeyState(VK_LBUTTON) < 0;
  pMenu->SetAutoOpen(FALSE);
  if (!m_bNoNotify) ::SendMessageW(pMenu->GetOwnerWindow(), WM_ENTERMENULOOP, 0, 0);
}

// Shows hMenu as a context menu and returns when it has closed. The popup carries two references
// meanwhile: the one it is created with, released at the end here, and the one SetTopMenu takes,
// released by the destructor. The result is 0 when nothing could be shown.
int CKTPSkinPopupMenuState::TrackPopup(HMENU hMenu, UINT nFlags, int x, int y, HWND hWndOwner, LPCRECT lpExclude) {
  if (!hWndOwner || !hMenu || ::GetMenuItemCount(hMenu) <= 0) return 0;
  // Remembers whether the button that tracks this menu is down now. ReleaseAt uses it, so that
  // letting go of the opening press away from the menu does not close it at once.
  m_bStartedWithButton = ::GetKeyState((nFlags & TPM_RIGHTBUTTON) ? VK_RBUTTON : VK_LBUTTON) < 0;
  CKTPSkinPopupMenu* pPopup = new CKTPSkinPopupMenu;
  pPopup->AttachState(this);
  if (!pPopup->Create(hWndOwner)) {
    pPopup->InternalRelease();
    return 0;
  }
  const BOOL bSystem = (nFlags & kKTPTpmSystemMenu) != 0;
  pPopup->AttachMenu(hMenu, hWndOwner, bSystem);
  // These flags are read by SetTopMenu and StartTracking when they notify the owner, so they are
  // set before both.
  m_bRightButton = (nFlags & TPM_RIGHTBUTTON) != 0;
  m_bNoNotify = (nFlags & TPM_NONOTIFY) != 0;
  m_bReturnCmd = (nFlags & TPM_RETURNCMD) != 0;

  SetTopMenu(pPopup);
  StartTracking(FALSE);
  if (!m_bNoNotify)
    ::SendMessageW(hWndOwner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hMenu), MAKELPARAM(0, bSystem ? 1 : 0));
  pPopup->MarkUninitDue();

  // Measured after WM_INITMENUPOPUP, because the owner may add, remove or rename items while
  // handling it.
  CSize size = pPopup->CalcSize();
  // For a right-to-left owner the alignment is mirrored: the default left alignment becomes right
  // alignment and the reverse. Centred menus stay as they are.
  if ((::GetWindowLongW(hWndOwner, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) && !(nFlags & TPM_CENTERALIGN))
    nFlags ^= TPM_RIGHTALIGN;
  // The monitor is chosen by the point the caller passed, not by the aligned one. With a second
  // monitor starting at x 1920, a point at 1930 and a right-aligned popup 200 wide, x becomes
  // 1730, which is on the first monitor; the limits below bring it back to 1920.
  const CPoint ptAsPassed(x, y);
  if (nFlags & TPM_RIGHTALIGN) {
    x -= size.cx;
    pPopup->SetDropLeft();
  } else if (nFlags & TPM_CENTERALIGN) {
    x -= size.cx / 2;
  } else if ((nFlags & TPM_VERTICAL) && lpExclude) {
    x = lpExclude->right;
  }
  if (nFlags & TPM_BOTTOMALIGN)
    y -= size.cy;
  else if (nFlags & TPM_VCENTERALIGN)
    y -= size.cy / 2;
  CPoint pt(x, y);
  if (lpExclude) {
    AdjustPopupPosition(pPopup, nFlags, pt, size, lpExclude);
  } else {
    const CRect rcWork = KTPMultiMonitor()->GetWorkArea(ptAsPassed);
    if (!rcWork.IsRectEmpty()) {
      // The size is limited first, so that pulling the right or bottom edge in cannot push the
      // left or top edge out of the work area again.
      size.cx = std::min<int>(size.cx, rcWork.Width());
      size.cy = std::min<int>(size.cy, rcWork.Height());
      if (pt.x < rcWork.left) pt.x = rcWork.left;
      if (pt.x + size.cx > rcWork.right) pt.x = rcWork.right - size.cx;
      if (pt.y < rcWork.top) pt.y = rcWork.top;
      if (pt.y + size.cy > rcWork.bottom) pt.y = rcWork.bottom - size.cy;
    }
  }
  KTPSoundManager()->PlaySystemSound(2);
  ::SetWindowPos(pPopup->m_hWnd, HWND_TOPMOST, pt.x, pt.y, size.cx, size.cy,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOOWNERZORDER);

  // SetTopMenu took the state of the left button. The state of the tracking button, read on entry,
  // replaces it, so that the release of a right press counts as well.
  m_bButtonDown = m_bStartedWithButton;
  RunMenuLoop(0);

  // Submenus go before their root, so the owner gets WM_UNINITMENUPOPUP for the inner menus first.
  // The owner may have been destroyed during the loop, so it is checked before it is notified.
  CloseSubmenu(pPopup);
  if (pPopup->IsUninitDue() && !m_bNoNotify && ::IsWindow(hWndOwner))
    ::SendMessageW(hWndOwner, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(hMenu), bSystem ? MAKELPARAM(0, MF_SYSMENU) : 0);
  if (pPopup->m_hWnd && ::IsWindow(pPopup->m_hWnd)) pPopup->DestroyWindow();
  pPopup->DetachState();
  pPopup->InternalRelease();
  // With TPM_RETURNCMD the caller gets the chosen command, or 0 when the menu was cancelled;
  // otherwise 1 says that the menu was shown.
  return m_bReturnCmd ? m_nResult : 1;
}

// Prepares a session for m_pTop, which must be set. The capture goes to the owner and not to a
// menu window, so mouse input arrives there whichever popup is under the cursor, and the handlers
// find the menu by screen position.
BOOL CKTPSkinPopupMenuState::StartTracking(BOOL bKeyboard) {
  m_bKeyboardMode = bKeyboard;
  m_bStarted = TRUE;
  m_pTop->DisarmClickToggle();
  m_pTop->ClearParentRestore();
  const HWND hWndOwner = m_pTop->GetOwnerWindow();
  m_hWndCapture = hWndOwner;
  m_hWndPrevCapture = ::SetCapture(hWndOwner);
  ::SendMessageW(hWndOwner, WM_SETCURSOR, reinterpret_cast<WPARAM>(hWndOwner), MAKELPARAM(HTCAPTION, 0));
  if (m_pTop->IsMenuBar() && !m_pTop->IsSystemMenu() && !m_pAlternate) CreateAlternate();
  using GetMenuInfoFn = BOOL(WINAPI*)(HMENU, LPMENUINFO);
  // GetMenuInfo is looked up at run time, so the program does not depend on USER32 exporting it.
  // Without it commands go out by id.
  HMODULE hUser = ::GetModuleHandleW(L"USER32");
  auto pGetMenuInfo =
      hUser ? reinterpret_cast<GetMenuInfoFn>(::GetProcAddress(hUser, "GetMenuInfo"))
            : nullptr;
  if (pGetMenuInfo) {
    MENUINFO mi = {};
    mi.cbSize = sizeof(mi);
    mi.fMask = MIM_STYLE;
    // The style of the top menu decides for the whole chain: SendItemCommand then reports a choice
    // in any submenu by menu and position instead of by id.
    if (pGetMenuInfo(m_pTop->GetMenuHandle(), &mi) && (mi.dwStyle & MNS_NOTIFYBYPOS)) m_bNotifyByPos = TRUE;
  }
  if (!m_bNoNotify) ::SendMessageW(hWndOwner, WM_INITMENU, reinterpret_cast<WPARAM>(m_pTop->GetMenuHandle()), 0);
  return TRUE;
}

// Starts a session without entering the loop. m_bLooping is set already because OpenSubmenu shows
// nothing without it; a later RunMenuLoop finds m_bStarted set and neither starts again nor
// replays a click.
void CKTPSkinPopupMenuState::BeginKeyboardTracking() {
  StartTracking(TRUE);
  m_bLooping = TRUE;
}

CKTPSkinPopupMenu* CKTPSkinPopupMenuState::GetDeepestMenu() const {
  CKTPSkinPopupMenu* pMenu = m_pTop;
  while (pMenu && pMenu->GetChild()) pMenu = pMenu->GetChild();
  return pMenu;
}

// Runs until m_bLooping is cleared or the modal loop gives up. lParam matters just when tracking
// has not started yet: it holds the screen point of the opening press as two signed 16-bit halves.
// On a monitor left of the primary one, 0xFF9C has to read as -100 and not as 65436, hence the
// casts to short.
void CKTPSkinPopupMenuState::RunMenuLoop(LPARAM lParam) {
  m_bLooping = TRUE;
  m_bEnded = FALSE;
  if (!m_bStarted) {
    StartTracking(FALSE);
    // The click that opened a menu bar is replayed at its own point, so the
    // item under it opens.
    if (m_pTop && m_pTop->IsMenuBar()) {
      m_bButtonDown = TRUE;
      PressAt(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
    }
  }
  {
    // Ends on WM_QUIT (posted again), when the owner loses the capture and
    // when the owner goes; the top menu is kept alive meanwhile.
    CModalLoop loop(m_hWndCapture, TRUE, m_pTop);
    BOOL bIdleDue = TRUE;
    MSG msg;
    for (;;) {
      if (!m_bLooping || !m_pTop) break;
      // The queue is looked at without removing anything, to tell the owner once that the menu is
      // idle. Timer and paint messages do not make another notice due, or a running scroll timer
      // would produce a stream of them.
      if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) && bIdleDue) {
        bIdleDue = FALSE;
        if (!m_bNoNotify && m_pTop && ::IsWindow(m_pTop->GetOwnerWindow()))
          ::SendMessageW(m_pTop->GetOwnerWindow(), WM_ENTERIDLE, MSGF_MENU,
                         reinterpret_cast<LPARAM>(WindowOf(GetDeepestMenu())));
        // The owner may have ended the menu while handling WM_ENTERIDLE; waiting for another
        // message would then keep a finished menu in the loop.
        if (!m_bLooping) break;
      }
      if (!loop.Next(&msg)) break;
      if (msg.message != WM_TIMER && msg.message != WM_PAINT) bIdleDue = TRUE;
      // A message the menu consumes is not dispatched, so the owner never acts on the clicks and
      // keys meant for the menu.
      if (!FilterMessage(msg)) loop.Dispatch(msg);
    }
  }
  m_bLooping = FALSE;
  m_hWndCapture = nullptr;
  CancelMenu();
  ::ReleaseCapture();
}

// TRUE means the message is used up, FALSE that the loop dispatches it. Mouse positions come from
// GetCursorPos, because client messages carry client coordinates and non-client messages screen
// coordinates.
BOOL CKTPSkinPopupMenuState::FilterMessage(MSG& msg) {
  switch (msg.message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE: {
      POINT pt;
      ::GetCursorPos(&pt);
      OnMouseMove(pt.x, pt.y);
      return TRUE;
    }
    case WM_RBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
      OnButtonDown(msg);
      return TRUE;
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDBLCLK:
      OnDoubleClick();
      return TRUE;
    case WM_RBUTTONUP:
    case WM_NCRBUTTONUP:
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
      // The result is passed on, since a right release outside every menu is left to the window it
      // was addressed to.
      return OnButtonUp(msg);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      OnKeyMessage(msg);
      return TRUE;
    case WM_KEYUP:
      ::TranslateMessage(&msg);
      return TRUE;
    case WM_SYSKEYUP:
      return TRUE;
    case WM_CHAR:
    case WM_SYSCHAR:
      // A character is keyboard input even when no key press of ours came
      // before it (posted, or composed by an input method): a submenu its
      // mnemonic opens selects its first item, as one opened by a key does.
      m_bKeyboardMode = TRUE;
      OnMenuChar(GetDeepestMenu(), static_cast<UINT>(msg.wParam));
      return TRUE;
    case WM_TIMER:
      // Timers of the open popups are handled here, and any other timer is dispatched, so the
      // program's own timers keep running. The walk stops after a match because the handler may
      // close submenus and so change the chain.
      for (CKTPSkinPopupMenu* pMenu = m_pTop; pMenu; pMenu = pMenu->GetChild()) {
        if (!pMenu->m_hWnd || msg.hwnd != pMenu->m_hWnd) continue;
        OnMenuTimer(pMenu, msg.wParam);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

void CKTPSkinPopupMenuState::OnButtonDown(const MSG& msg) {
  POINT pt;
  ::GetCursorPos(&pt);
  const BOOL bRight = msg.message == WM_RBUTTONDOWN || msg.message == WM_NCRBUTTONDOWN;
  if (bRight && !m_bRightButton) {
    // A menu tracked with the left button only closes on a right press
    // outside it.
    m_bKeyboardMode = FALSE;
    // A right press inside such a menu is swallowed and the menu stays as it is.
    int nIndex = -1;
    if (!HitTest(pt, nIndex)) {
      CancelMenu();
      RepostPressOutside(msg, pt);
    }
    return;
  }
  if (!PressAt(pt)) RepostPressOutside(msg, pt);
}

void CKTPSkinPopupMenuState::OnDoubleClick() {
  POINT pt;
  ::GetCursorPos(&pt);
  int nIndex = -1;
  CKTPSkinPopupMenu* pMenu = HitTest(pt, nIndex);
  if (!pMenu) {
    CancelMenu();
    return;
  }
  // A double click on a submenu's item chooses the submenu's default item.
  CKTPSkinPopupMenuItem* pItem = pMenu->GetItem(nIndex);
  // Borders, scroll arrows and disabled items ignore the double click; the menu stays open.
  if (!pItem || !pItem->IsEnabled()) return;
  if (HMENU hSub = pItem->GetSubMenu()) {
    // The default item is returned as a position, which GetMenuItemID turns into the command id.
    // Without a default item the result is -1 and nothing is chosen.
    const UINT nDefault = ::GetMenuDefaultItem(hSub, TRUE, 0);
    if (nDefault != static_cast<UINT>(-1)) EndMenu(WM_COMMAND, ::GetMenuItemID(hSub, static_cast<int>(nDefault)), 0);
  } else {
    SendItemCommand(pMenu, nIndex);
  }
}

// A right release on a menu not tracked with that button is a request to the owner
// (WM_MENURBUTTONUP), unless the tracking button is held. For the tracking button, a release
// without a recorded press does nothing.
BOOL CKTPSkinPopupMenuState::OnButtonUp(const MSG& msg) {
  const BOOL bRight = msg.message == WM_RBUTTONUP || msg.message == WM_NCRBUTTONUP;
  if (bRight && !m_bRightButton) {
    if (m_bButtonDown) return TRUE;
    return SendMenuRButtonUp(msg);
  }
  if (!m_bButtonDown) return TRUE;
  POINT pt;
  ::GetCursorPos(&pt);
  ReleaseAt(pt);
  m_bButtonDown = FALSE;
  return TRUE;
}

BOOL CKTPSkinPopupMenuState::SendMenuRButtonUp(const MSG& msg) {
  POINT pt;
  ::GetCursorPos(&pt);
  int nIndex = -1;
  CKTPSkinPopupMenu* pMenu = HitTest(pt, nIndex);
  if (!pMenu) return FALSE;
  // The copy keeps the window of the original message, so the notice reaches the window that
  // received the release, with the item's position and its menu in place of keys and point.
  MSG up = msg;
  up.message = WM_MENURBUTTONUP;
  up.wParam = static_cast<WPARAM>(nIndex);
  up.lParam = reinterpret_cast<LPARAM>(pMenu->GetMenuHandle());
  ::DispatchMessageW(&up);
  return TRUE;
}

// Finishes a click. The cases are tried in order: outside, an item other than the selected one
// (ignored), the open item of a bar, an item whose submenu is waiting for its timer (opened now),
// and last a plain enabled item, whose command is sent.
void CKTPSkinPopupMenuState::ReleaseAt(CPoint pt) {
  int nIndex = -1;
  CKTPSkinPopupMenu* pMenu = HitTest(pt, nIndex);
  if (!pMenu) {
    // The release of the press that opened the menu leaves it open once.
    if (m_bStartedWithButton)
      m_bStartedWithButton = FALSE;
    else
      CancelMenu();
    return;
  }
  if (nIndex != pMenu->GetSelectedItem()) return;
  CKTPSkinPopupMenuItem* pItem = pMenu->GetItem(nIndex);
  if (pMenu->IsMenuBar() && pMenu->GetChild()) {
    // A second click on the open item of a bar closes the menu.
    if (pMenu->IsClickToggleArmed()) {
      pMenu->DisarmClickToggle();
      CancelMenu();
    }
  } else if (pMenu->IsOpenTimerRunning()) {
    pMenu->DisarmClickToggle();
    OpenSubmenu(pMenu);
  } else if (pItem && pItem->IsEnabled() && !(pItem->GetType() & MFT_SEPARATOR) && !pItem->GetSubMenu()) {
    SendItemCommand(pMenu, nIndex);
  }
}

void CKTPSkinPopupMenuState::OnKeyMessage(MSG& msg) {
  // Every key message is a press of its own, however like the one before it:
  // the loop takes each from the queue once, and keys typed ahead or posted
  // within one millisecond carry the same time and data.
  if (m_bButtonDown) return;
  // Keyboard mode makes OpenSubmenu select the first item, drops MF_MOUSESELECT from the notices,
  // and keeps the selection while the mouse moves outside the menus.
  m_bKeyboardMode = TRUE;
  switch (msg.wParam) {
    case VK_CANCEL:
    case VK_RETURN:
    case VK_MENU:
    case VK_ESCAPE:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_F1:
    case VK_F10:
      OnKeyDown(GetDeepestMenu(), static_cast<UINT>(msg.wParam));
      break;
    case VK_TAB:
      // Tab leaves a bar with nothing open. Elsewhere it is translated like a letter and comes
      // back as WM_CHAR, where OnMenuChar looks for a mnemonic.
      if (m_pTop && m_pTop->IsMenuBar() && !m_pTop->GetChild())
        CancelMenu();
      else
        ::TranslateMessage(&msg);
      break;
    default:
      ::TranslateMessage(&msg);
  }
}

void CKTPSkinPopupMenuState::OnMenuTimer(CKTPSkinPopupMenu* pMenu, UINT_PTR nTimer) {
  // A WM_TIMER message can still be queued after its timer was stopped. Checking that the timer is
  // running keeps such a late message from opening or closing a submenu.
  if (nTimer == kKTPSkinMenuOpenTimer && pMenu->IsOpenTimerRunning()) {
    pMenu->DisarmClickToggle();
    OpenSubmenu(pMenu);
  } else if (nTimer == kKTPSkinMenuCloseTimer && pMenu->IsCloseTimerRunning()) {
    pMenu->DisarmClickToggle();
    CloseSubmenu(pMenu);
  } else {
    pMenu->OnScrollTimer(nTimer);
  }
}

// Returns the menu under a screen point, or null outside all of them. A menu with nIndex -1 means
// the point is inside its window but on no item, so callers must check both.
CKTPSkinPopupMenu* CKTPSkinPopupMenuState::HitTest(CPoint pt, int& nIndex) {
  nIndex = -1;
  // The deepest open menu first.
  CKTPSkinPopupMenu* chain[64];
  int n = 0;
  for (CKTPSkinPopupMenu* pMenu = m_pTop; pMenu && n < 64; pMenu = pMenu->GetChild()) chain[n++] = pMenu;
  for (int i = n - 1; i >= 0; --i) {
    CKTPSkinPopupMenu* pMenu = chain[i];
    if (pMenu->IsMenuBar()) {
      nIndex = HitTestMenuBar(pMenu, pt);
      if (nIndex >= 0) return pMenu;
      // The system menu behind the caption icon is tried after the bar itself has missed, and just
      // for the top menu.
      if (pMenu == m_pTop && m_pAlternate) {
        nIndex = HitTestMenuBar(m_pAlternate, pt);
        if (nIndex >= 0) return m_pAlternate;
      }
      nIndex = -1;
      continue;
    }
    if (!pMenu->m_hWnd) continue;
    CRect rcWindow;
    ::GetWindowRect(pMenu->m_hWnd, &rcWindow);
    if (!rcWindow.PtInRect(pt)) continue;
    CPoint ptClient = pt;
    ::ScreenToClient(pMenu->m_hWnd, &ptClient);
    nIndex = pMenu->HitTestItem(ptClient);
    // The deepest window containing the point wins even when no item was hit, so a border
    // overlapping the parent menu does not select the parent's item beneath it.
    return pMenu;
  }
  return nullptr;
}

void CKTPSkinPopupMenuState::OnMouseMove(int x, int y) {
  // Windows also sends mouse moves when windows appear or change under a resting cursor. Without
  // this test such a move would take the selection away from an item chosen by key.
  if (x == m_nLastMouseX && y == m_nLastMouseY) return;
  m_nLastMouseX = x;
  m_nLastMouseY = y;
  int nIndex = -1;
  CKTPSkinPopupMenu* pMenu = HitTest(CPoint(x, y), nIndex);
  if (pMenu && pMenu == m_pAlternate) {
    // The system menu's icon counts only for a dragging button.
    if (m_bButtonDown) {
      SwitchToAlternate();
      pMenu = m_pTop;
    } else {
      pMenu = nullptr;
    }
  }
  // Outside the menus the mouse leaves a keyboard selection alone. The first real move onto a menu
  // hands control back to the mouse.
  if (m_bKeyboardMode) {
    if (!pMenu) return;
    m_bKeyboardMode = FALSE;
  }
  if (!pMenu) {
    // The deepest menu alone loses its selection; its parents keep the items that lead to it.
    SelectItem(GetDeepestMenu(), -1);
    return;
  }
  if (pMenu->IsMenuBar()) {
    // Back on the open bar item, the drop-down stays, but its own submenu closes and its selection
    // goes.
    if (nIndex == pMenu->GetSelectedItem()) {
      CollapseSubmenu(pMenu);
      return;
    }
    const BOOL bAutoOpen = pMenu->IsAutoOpen();
    SelectItem(pMenu, nIndex);
    CKTPSkinPopupMenuItem* pItem = pMenu->GetItem(nIndex);
    if (bAutoOpen && pItem && pItem->GetSubMenu()) OpenSubmenu(pMenu);
    return;
  }
  if (pMenu->IsScrollable()) {
    CPoint ptClient(x, y);
    ::ScreenToClient(pMenu->m_hWnd, &ptClient);
    // On a scroll arrow the menu scrolls and the selection is left as it is.
    if (pMenu->TrackScrollArrows(ptClient)) return;
  }
  SelectItem(pMenu, nIndex);
  CKTPSkinPopupMenuItem* pItem = pMenu->GetItem(nIndex);
  if (pItem && pItem->IsEnabled() && pItem->GetSubMenu() && pMenu->GetExpandedItem() != nIndex &&
      !pMenu->IsOpenTimerRunning()) {
    if (!pMenu->StartOpenTimer(m_nShowDelay)) CollapseSubmenu(pMenu);
  }
}

// Handles a press on an item, or a move that counts like one when bClicked is FALSE. A click
// always tries to open the item's submenu; without a click that depends on the auto-open state.
void CKTPSkinPopupMenuState::OnItemClick(CKTPSkinPopupMenu* pMenu, int nIndex, BOOL bClicked) {
  if (nIndex == pMenu->GetSelectedItem()) {
    if (bClicked) pMenu->ArmClickToggle();
    const BOOL bHadSubmenu = pMenu->GetChild() != nullptr;
    CollapseSubmenu(pMenu);
    // When this very press opened the submenu, the toggle armed above is cleared again, or the
    // release in ReleaseAt would close what was just opened.
    if (!bHadSubmenu && bClicked && OpenSubmenu(pMenu)) pMenu->DisarmClickToggle();
    m_bButtonDown = TRUE;
    return;
  }
  BOOL bAuto = pMenu->IsAutoOpen();
  if (bClicked) {
    bAuto = TRUE;
    pMenu->DisarmClickToggle();
  }
  SelectItem(pMenu, nIndex);
  CKTPSkinPopupMenuItem* pItem = pMenu->GetItem(nIndex);
  if (pItem && pItem->GetSubMenu() && bAuto && !OpenSubmenu(pMenu)) return;
  if (bClicked) m_bButtonDown = TRUE;
}

// Keeps the submenu of pMenu open but closes everything below it and clears its selection.
void CKTPSkinPopupMenuState::CollapseSubmenu(CKTPSkinPopupMenu* pMenu) {
  if (pMenu->GetChild()) {
    CloseSubmenu(pMenu->GetChild());
    SelectItem(pMenu->GetChild(), -1);
  }
}

// Disabled items count as selectable, so arrow keys can land on them; callers that execute check
// IsEnabled themselves. On a bar the close, restore and minimize commands are passed over.
BOOL CKTPSkinPopupMenuState::IsSelectable(CKTPSkinPopupMenu* pMenu, int nIndex) {
  CKTPSkinPopupMenuItem* pItem = pMenu->GetItem(nIndex);
  if (!pItem) return FALSE;
  MENUITEMINFOW info;
  if (!pItem->GetItemInfo(info)) return FALSE;
  if (info.fType & MFT_SEPARATOR) return FALSE;
  if (pMenu->IsMenuBar() && !pMenu->IsSystemMenu() &&
      (info.wID == SC_CLOSE || info.wID == SC_RESTORE || info.wID == SC_MINIMIZE))
    return FALSE;
  return TRUE;
}

// With three items and a separator at 1, Down from 0 tries 1, rejects it and returns 2; Down from
// 2 wraps to 0. The start is tried last, so a lone selectable item is found again. A start outside
// the menu, such as -1, begins at the first or last item, or gives -1 when wrapping is off.
int CKTPSkinPopupMenuState::GetNextItem(CKTPSkinPopupMenu* pMenu, int nStart, BOOL bForward, BOOL bNoWrap) {
  const int nCount = pMenu->GetItemCount();
  if (nCount <= 0) return -1;
  int nIndex = nStart;
  if (nIndex < 0 || nIndex >= nCount) {
    if (bNoWrap) return -1;
    nIndex = bForward ? -1 : nCount;
  }
  // Every item is examined at most once.
  for (int nStep = 0; nStep < nCount; ++nStep) {
    nIndex += bForward ? 1 : -1;
    if (nIndex < 0 || nIndex >= nCount) {
      if (bNoWrap) return -1;
      nIndex = bForward ? 0 : nCount - 1;
    }
    if (IsSelectable(pMenu, nIndex)) return nIndex;
  }
  return -1;
}

// nChar must already be upper case. With bPrefixed the letter after the first single & counts, and
// && is skipped as a literal: "Save && E&xit" answers to X. Without bPrefixed the first letter
// counts, and just for a text that has no & at all.
BOOL CKTPSkinPopupMenuState::ItemHasMnemonic(CKTPSkinPopupMenu* pMenu, int nIndex, UINT nChar, BOOL bPrefixed) {
  CKTPSkinPopupMenuItem* pItem = pMenu->GetItem(nIndex);
  if (!pItem) return FALSE;
  CString strText = pItem->GetText();
  strText.MakeUpper();
  const int nAmp = strText.Find(L'&');
  if (bPrefixed) {
    for (int i = 0; i + 1 < strText.GetLength(); ++i) {
      if (strText[i] != L'&') continue;
      if (strText[i + 1] == L'&') {
        ++i;
        continue;
      }
      return ToUpper(strText[i + 1]) == nChar;
    }
    return FALSE;
  }
  return nAmp < 0 && !strText.IsEmpty() && ToUpper(strText[0]) == nChar;
}

int CKTPSkinPopupMenuState::FindMnemonicItem(CKTPSkinPopupMenu* pMenu, UINT nChar, int nStart) {
  // The caption icon has no text of its own: the text its item reads is the
  // system menu's first item's, whose letter must not open the menu. Space
  // is its key (OnMenuChar).
  if (pMenu->IsSystemMenuPlaceholder()) return -1;
  const int nCount = pMenu->GetItemCount();
  if (nCount <= 0) return -1;
  nChar = ToUpper(nChar);
  // The first pass looks for marked letters in the whole menu, the second for initial letters, so
  // a marked item wins wherever it stands. With four items and nStart 1 the order is 2, 3, 0, 1,
  // which lets a repeated key move on through the matches.
  for (int nPass = 0; nPass < 2; ++nPass) {
    // At most one round through the menu: with no selection (nStart -1) the
    // walk never meets its start again.
    int nIndex = (nStart < 0 || nStart >= nCount) ? -1 : nStart;
    for (int nStep = 0; nStep < nCount; ++nStep) {
      nIndex = (nIndex + 1) % nCount;
      if (IsSelectable(pMenu, nIndex) && ItemHasMnemonic(pMenu, nIndex, nChar, nPass == 0)) return nIndex;
    }
  }
  return -1;
}

// Acts as Return on the item, so a submenu opens, a command is sent and a disabled item cancels
// the menu. Return works on the selection, which is why the item is selected first.
void CKTPSkinPopupMenuState::ExecuteItem(CKTPSkinPopupMenu* pMenu, int nIndex) {
  SelectItem(pMenu, nIndex);
  OnKeyDown(pMenu, VK_RETURN);
}

void CKTPSkinPopupMenuState::OnMenuChar(CKTPSkinPopupMenu* pMenu, UINT nChar) {
  if (!pMenu) return;
  const int nCount = pMenu->GetItemCount();
  int nFound = FindMnemonicItem(pMenu, nChar, pMenu->GetSelectedItem());
  if (nFound >= 0) {
    // Skip disabled matches, searching on from each; one round at most.
    const int nFirst = nFound;
    int nSeen = 0;
    while (nFound >= 0 && !pMenu->GetItem(nFound)->IsEnabled() && nSeen++ < nCount) {
      nFound = FindMnemonicItem(pMenu, nChar, nFound);
      if (nFound == nFirst) nFound = -1;
    }
    // Every match is disabled: the key closes the menu.
    if (nFound < 0) {
      CancelMenu();
      return;
    }
    // One enabled match is executed at once. When others share the letter, marked or initial, it
    // is merely selected and the next press goes on to the following one.
    int nOthers = 0;
    for (int i = 0; i < nCount; ++i) {
      if (i == nFound || !IsSelectable(pMenu, i) || !pMenu->GetItem(i)->IsEnabled()) continue;
      if (ItemHasMnemonic(pMenu, i, ToUpper(nChar), TRUE) || ItemHasMnemonic(pMenu, i, ToUpper(nChar), FALSE))
        ++nOthers;
    }
    if (nOthers == 0)
      ExecuteItem(pMenu, nFound);
    else
      SelectItem(pMenu, nFound);
    return;
  }
  if (pMenu->IsMenuBar() && nChar == L' ') {
    // Space on a bar is the system menu behind the caption icon.
    if (pMenu->IsSystemMenuPlaceholder()) {
      ExecuteItem(pMenu, 0);
      return;
    }
    if (pMenu == m_pTop && m_pAlternate) {
      // The switch changes m_pTop, so the character is offered again to the new top menu, where
      // the placeholder branch opens the system menu.
      if (SwitchToAlternate()) OnMenuChar(m_pTop, nChar);
      return;
    }
  }
  // No item matched, so the owner decides through WM_MENUCHAR. Its reply holds the action in the
  // high word and an item position in the low word; reading that as short turns 0xFFFF into -1,
  // which the range check below refuses.
  if (m_bNoNotify || !pMenu->GetOwnerWindow()) return;
  const WORD wFlags = static_cast<WORD>((pMenu->IsMenuBar() ? 0 : MF_POPUP) | (pMenu->IsSystemMenu() ? MF_SYSMENU : 0));
  const LRESULT lReply = ::SendMessageW(pMenu->GetOwnerWindow(), WM_MENUCHAR, MAKEWPARAM(nChar, wFlags),
                                        reinterpret_cast<LPARAM>(pMenu->GetMenuHandle()));
  const int nIndex = static_cast<short>(LOWORD(lReply));
  switch (HIWORD(lReply)) {
    case MNC_IGNORE:
      ::MessageBeep(0);
      if (pMenu->IsMenuBar()) CancelMenu();
      break;
    case MNC_CLOSE:
      CancelMenu();
      break;
    case MNC_EXECUTE:
    case MNC_SELECT:
      if (nIndex >= 0 && nIndex < pMenu->GetItemCount()) {
        if (HIWORD(lReply) == MNC_EXECUTE)
          ExecuteItem(pMenu, nIndex);
        else
          SelectItem(pMenu, nIndex);
      }
      break;
    default:
      break;
  }
}

// Handles a key for one menu and may pass it up the chain. Closing a submenu can delete pMenu, so
// nothing may touch it after such a call.
void CKTPSkinPopupMenuState::OnKeyDown(CKTPSkinPopupMenu* pMenu, UINT nKey) {
  if (m_bButtonDown || !pMenu) return;
  // Each menu a key is passed on to reads it for its own window's direction.
  const UINT nKeyAsPressed = nKey;
  if (WindowOf(pMenu) && (::GetWindowLongW(WindowOf(pMenu), GWL_EXSTYLE) & WS_EX_LAYOUTRTL)) {
    if (nKey == VK_LEFT)
      nKey = VK_RIGHT;
    else if (nKey == VK_RIGHT)
      nKey = VK_LEFT;
  }
  switch (nKey) {
    case VK_RETURN: {
      CKTPSkinPopupMenuItem* pItem = pMenu->GetItem(pMenu->GetSelectedItem());
      if (!pItem) return;
      if (!pItem->IsEnabled())
        CancelMenu();
      else if (pItem->GetSubMenu())
        OpenSubmenu(pMenu);
      else
        SendItemCommand(pMenu, pMenu->GetSelectedItem());
      return;
    }
    case VK_MENU:
    case VK_F10:
      CancelMenu();
      return;
    case VK_ESCAPE:
      if (pMenu != m_pTop && !pMenu->IsMenuBar() && pMenu->GetParentMenu()) {
        // Closing the submenu deletes pMenu: its parent is read first.
        CKTPSkinPopupMenu* pParent = pMenu->GetParentMenu();
        CloseSubmenu(pParent);
        // After Escape the bar stays active but no longer opens drop-downs as the selection moves
        // along it.
        pParent->SetAutoOpen(FALSE);
      } else {
        CancelMenu();
      }
      return;
    case VK_UP:
    case VK_DOWN:
      // In a popup the selection moves and wraps at the ends; on a bar either key opens the
      // selected item's drop-down.
      if (!pMenu->IsMenuBar()) {
        const int nNext = GetNextItem(pMenu, pMenu->GetSelectedItem(), nKey == VK_DOWN, FALSE);
        if (nNext >= 0) SelectItem(pMenu, nNext);
      } else {
        OpenSubmenu(pMenu);
      }
      return;
    case VK_LEFT:
    case VK_RIGHT: {
      if (pMenu->IsMenuBar()) {
        MoveInMenuBar(pMenu, nKey == VK_RIGHT, pMenu->GetChild() != nullptr || pMenu->IsAutoOpen());
        return;
      }
      if (nKey == VK_RIGHT && !pMenu->GetChild() && OpenSubmenu(pMenu)) return;
      // A menu that still has a child gets here when the child passed the key up. Left in a
      // second-level submenu therefore closes that submenu; a second Left finds no child in the
      // drop-down, goes on to the bar and moves it to its neighbour.
      if (nKey == VK_LEFT && pMenu->GetChild()) {
        CloseSubmenu(pMenu);
        return;
      }
      // A drop-down passes the key on: to its parent popup, and from the
      // bar's own drop-down to the bar, which moves to its neighbour.
      if (pMenu->GetParentMenu()) OnKeyDown(pMenu->GetParentMenu(), nKeyAsPressed);
      return;
    }
    default:
      return;
  }
}

// A bar is drawn as part of its owner's frame, so the owner is told to repaint that at once; a
// popup is invalidated and painted when its WM_PAINT comes.
void CKTPSkinPopupMenuState::RedrawMenu(CKTPSkinPopupMenu* pMenu) {
  if (pMenu->IsMenuBar()) {
    if (pMenu->GetOwnerWindow()) ::SendMessageW(pMenu->GetOwnerWindow(), WM_NCPAINT, 0, 0);
  } else if (pMenu->m_hWnd) {
    ::InvalidateRect(pMenu->m_hWnd, nullptr, FALSE);
  }
}

// Moves the selection and does what follows from it; painting and notices happen just when it
// really changes. The pending open timer belonged to the item being left, so it is stopped first.
CKTPSkinPopupMenu* CKTPSkinPopupMenuState::SelectItem(CKTPSkinPopupMenu* pMenu, int nIndex) {
  if (!pMenu || nIndex == pMenu->GetSelectedItem()) return pMenu;
  pMenu->StopOpenTimer();
  if (pMenu->IsParentRestoreDue() && pMenu->GetParentMenu()) {
    // The user went into the submenu while it was closing: the parent keeps
    // it open, with its own item selected again.
    CKTPSkinPopupMenu* pParent = pMenu->GetParentMenu();
    pParent->StopCloseTimer();
    pParent->StopOpenTimer();
    if (pParent->GetSelectedItem() != pParent->GetExpandedItem()) {
      pParent->SetSelectedItem(pParent->GetExpandedItem());
      RedrawMenu(pParent);
      SendMenuSelect(pParent);
    }
    pMenu->ClearParentRestore();
  }
  // Leaving an item with an open submenu closes it at once on a bar. In a popup it closes after
  // the show delay, which gives the user time to cross other items on the way into the submenu.
  if (pMenu->GetSelectedItem() >= 0 && pMenu->GetChild()) {
    if (pMenu->IsMenuBar())
      CloseSubmenu(pMenu);
    else if (!pMenu->IsCloseTimerRunning())
      pMenu->StartClosingSubmenu(m_nShowDelay);
  }
  pMenu->SetSelectedItem(nIndex);
  pMenu->ScrollIntoView(nIndex);
  RedrawMenu(pMenu);
  SendMenuSelect(pMenu);
  return pMenu;
}

void CKTPSkinPopupMenuState::SendMenuSelect(CKTPSkinPopupMenu* pMenu) {
  if (!pMenu->GetOwnerWindow()) return;
  CKTPSkinPopupMenuItem* pItem = pMenu->GetItem(pMenu->GetSelectedItem());
  MENUITEMINFOW info;
  if (pItem && pItem->GetItemInfo(info)) {
    const HMENU hSub = pItem->GetSubMenu();
    UINT nFlags = (info.fType | info.fState | (hSub ? MF_POPUP : 0)) & 0xFFFF;
    if (!m_bKeyboardMode) nFlags |= MF_MOUSESELECT;
    if (pMenu->IsSystemMenu()) nFlags |= MF_SYSMENU;
    // WM_MENUSELECT names an item with a submenu by its position and any other item by its command
    // id. The flags share wParam with it, hence the 16-bit mask above.
    const UINT nId = hSub ? static_cast<UINT>(pMenu->GetSelectedItem()) : info.wID;
    ::SendMessageW(pMenu->GetOwnerWindow(), WM_MENUSELECT, MAKEWPARAM(nId, nFlags),
                   reinterpret_cast<LPARAM>(pMenu->GetMenuHandle()));
  } else {
    ::SendMessageW(pMenu->GetOwnerWindow(), WM_MENUSELECT, 0, reinterpret_cast<LPARAM>(pMenu->GetMenuHandle()));
  }
}

// Opens the submenu of the selected item and returns its window, or null when no new one was
// shown. A submenu that is already open stays; one waiting for its close timer is closed and
// opened afresh.
HWND CKTPSkinPopupMenuState::OpenSubmenu(CKTPSkinPopupMenu* pMenu) {
  if (!pMenu || pMenu->GetSelectedItem() < 0 || pMenu->GetSelectedItem() >= pMenu->GetItemCount()) return nullptr;
  if (pMenu->GetChild()) {
    if (!pMenu->IsCloseTimerRunning()) return nullptr;
    CloseSubmenu(pMenu);
  }
  pMenu->StopOpenTimer();
  CKTPSkinPopupMenuItem* pItem = pMenu->GetItem(pMenu->GetSelectedItem());
  const HMENU hSub = pItem->GetSubMenu();
  if (!hSub) return nullptr;
  const BOOL bSystem = pMenu->IsSystemMenu();
  if (!m_bNoNotify)
    ::SendMessageW(pMenu->GetOwnerWindow(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hSub),
                   MAKELPARAM(pMenu->GetSelectedItem(), bSystem ? 1 : 0));
  // These checks follow WM_INITMENUPOPUP on purpose: the owner may fill the menu, enable the item
  // or end the menu while handling it.
  if (m_bLooping && pItem->IsEnabled() && ::GetMenuItemCount(hSub) > 0) {
    CKTPSkinPopupMenu* pPopup = new CKTPSkinPopupMenu;
    pPopup->AttachState(this);
    // On success the reference the popup was created with stays with the chain until CloseSubmenu
    // releases it; on failure it is given back below.
    if (pPopup->Create(pMenu->GetOwnerWindow())) {
      pPopup->AttachMenu(hSub, pMenu->GetOwnerWindow(), bSystem);
      pPopup->MarkUninitDue();
      pMenu->LinkSubmenu(pItem, pPopup);
      if (pMenu->IsMenuBar()) pMenu->SetAutoOpen(TRUE);
      ::UpdateWindow(pMenu->GetOwnerWindow());
      const CSize size = pPopup->CalcSize();
      const CRect rcItem = ItemRectOnScreen(pMenu, pItem->m_rcItem);
      CPoint pt;
      CalcSubmenuPosition(pPopup, pMenu, rcItem, size, pt);
      KTPSoundManager()->PlaySystemSound(2);
      ::SetWindowPos(pPopup->m_hWnd, HWND_TOPMOST, pt.x, pt.y, size.cx, size.cy,
                     SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
      if (m_bKeyboardMode) SelectItem(pPopup, GetNextItem(pPopup, -1, TRUE, FALSE));
      pMenu->NoteSubmenuShown();
      ::UpdateWindow(pPopup->m_hWnd);
      return pPopup->m_hWnd;
    }
    pPopup->DetachState();
    pPopup->InternalRelease();
  }
  // The owner was told that the menu would open, so a failure to show it is balanced with the
  // closing notice.
  if (!m_bNoNotify)
    ::SendMessageW(pMenu->GetOwnerWindow(), WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(hSub),
                   bSystem ? MAKELPARAM(0, MF_SYSMENU) : 0);
  return nullptr;
}

void CKTPSkinPopupMenuState::CloseSubmenu(CKTPSkinPopupMenu* pMenu) {
  if (!pMenu) return;
  pMenu->StopCloseTimer();
  if (CKTPSkinPopupMenu* pChild = pMenu->GetChild()) {
    // Recursion closes the deepest menu first, so each closing notice and window destruction
    // happens while the parent still exists.
    CloseSubmenu(pChild);
    if (!m_bNoNotify && pChild->IsUninitDue())
      ::SendMessageW(pMenu->GetOwnerWindow(), WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(pChild->GetMenuHandle()),
                     pChild->IsSystemMenu() ? MAKELPARAM(0, MF_SYSMENU) : 0);
    // Unlinked before its window is destroyed, so that messages sent during the destruction no
    // longer find the child in the chain.
    pMenu->UnlinkSubmenu();
    if (pChild->m_hWnd && ::IsWindow(pChild->m_hWnd)) pChild->DestroyWindow();
    pChild->DetachState();
    pChild->InternalRelease();
    // The selection is current again; with no submenu closed nothing changed.
    if (pMenu->GetSelectedItem() >= 0) SendMenuSelect(pMenu);
  }
}

// Ends the session; nMessage 0 means cancelled. The owner sees the submenus close, the selection
// go and the menu loop end before it gets the command, so its handler runs with no menu active.
void CKTPSkinPopupMenuState::EndMenu(UINT nMessage, WPARAM wParam, LPARAM lParam) {
  if (m_bEnded) return;
  // Set before any message goes out: closing and releasing the capture can lead back here, and the
  // second call must not send the notices or replace the result.
  m_bEnded = TRUE;
  m_bLooping = FALSE;
  m_bButtonDown = FALSE;
  if (!m_pTop) return;
  CloseSubmenu(m_pTop);
  m_pTop->SetSelectedItem(-1);
  RedrawMenu(m_pTop);
  SendMenuSelect(m_pTop);
  ::ReleaseCapture();
  const HWND hWndOwner = m_pTop->GetOwnerWindow();
  if (hWndOwner) {
    if (!m_pTop->IsMenuBar() && m_pTop->m_hWnd && ::IsWindow(m_pTop->m_hWnd)) ::ShowWindow(m_pTop->m_hWnd, SW_HIDE);
    ::SendMessageW(hWndOwner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    if (!m_bNoNotify) ::SendMessageW(hWndOwner, WM_EXITMENULOOP, 0, 0);
  }
  // The result is an int, so a larger wParam is capped at its maximum; command 40001 comes back as
  // 40001, a cancelled menu as 0.
  m_nResult = nMessage ? static_cast<int>(std::min<WPARAM>(wParam, 0x7FFFFFFF)) : 0;
  if (nMessage && hWndOwner) {
    KTPSoundManager()->PlaySystemSound(1);
    if (m_bReturnCmd) return;
    // Commands are posted, so they are handled after this call has returned. Others, such as
    // WM_SYSCOMMAND, are sent; one of those may destroy the owner, which is why the window is
    // checked before its frame is repainted.
    if (nMessage == WM_COMMAND || nMessage == WM_MENUCOMMAND) {
      ::PostMessageW(hWndOwner, nMessage, wParam, lParam);
    } else {
      ::SendMessageW(hWndOwner, nMessage, wParam, lParam);
      if (nMessage == WM_SYSCOMMAND && ::IsWindow(hWndOwner)) ::SendMessageW(hWndOwner, WM_NCPAINT, 0, 0);
    }
  }
}

// The kind of the top menu decides the message, also for a choice in a submenu: a system menu
// sends WM_SYSCOMMAND, a menu with MNS_NOTIFYBYPOS position and handle, any other the command id.
void CKTPSkinPopupMenuState::SendItemCommand(CKTPSkinPopupMenu* pMenu, int nPosition) {
  if (!pMenu || nPosition < 0 || nPosition >= pMenu->GetItemCount()) return;
  if (m_pTop && m_pTop->IsSystemMenu())
    EndMenu(WM_SYSCOMMAND, ::GetMenuItemID(pMenu->GetMenuHandle(), nPosition), 0);
  else if (m_bNotifyByPos)
    EndMenu(WM_MENUCOMMAND, static_cast<WPARAM>(nPosition), reinterpret_cast<LPARAM>(pMenu->GetMenuHandle()));
  else
    EndMenu(WM_COMMAND, ::GetMenuItemID(pMenu->GetMenuHandle(), nPosition), 0);
}

void CKTPSkinPopupMenuState::CalcSubmenuPosition(CKTPSkinPopupMenu* pPopup, CKTPSkinPopupMenu* pParent, CRect rcItem,
                                                 CSize size, CPoint& pt) {
  const BOOL bBar = pParent->IsMenuBar();
  // A drop-down starts at the lower left corner of its bar item. A submenu starts beside its item
  // and overlaps it by three scaled pixels: at 100 % scaling an item with right edge 200 and top
  // 50 gives (197, 47).
  pt = bBar ? CPoint(rcItem.left, rcItem.bottom) : CPoint(rcItem.right - SX(3), rcItem.top - SY(3));
  const CRect M = KTPMultiMonitor()->GetScreenArea(pt);
  const int cx = size.cx, cy = size.cy;
  if (!bBar) {
    // Once a menu has opened to the left, its submenus go on that way while there is room. With an
    // item at left 500 and a popup 180 wide, x is 500 + 3 - 180 = 323.
    if (pParent->IsDropLeft() && rcItem.left + SX(3) - cx >= M.left) {
      pt.x = rcItem.left + SX(3) - cx;
      pPopup->SetDropLeft();
    }
    if (pt.x + cx > M.right) {
      pt.x = rcItem.left + SX(3) - cx;
      pPopup->SetDropLeft();
    }
  } else {
    const HWND hWndBar = pParent->GetOwnerWindow();
    // For a minimized window the menu goes above the item, or below it when there is no room
    // above.
    if (hWndBar && ::IsIconic(hWndBar)) pt.y = (rcItem.top - cy < M.top) ? rcItem.bottom : rcItem.top - cy;
    if (hWndBar && (::GetWindowLongW(hWndBar, GWL_EXSTYLE) & (WS_EX_LAYOUTRTL | WS_EX_RIGHT))) {
      pt.x = rcItem.right - cx;
      pPopup->SetDropLeft();
    }
    pt.x = std::min<int>(pt.x, M.right - cx);
  }
  if (pt.y + cy > M.bottom) {
    pt.y -= cy;
    // Moves a submenu up until its bottom meets that of its item. For an item from 700 to 720, a
    // height of 300 and a screen bottom of 768, y goes from 697 to 397 + 20 + 3 = 420, and the
    // popup ends at 720.
    pt.y += bBar ? -::GetSystemMetrics(SM_CYMENUSIZE) : rcItem.Height() + SX(3);
    if (pt.y < M.top || pt.y + cy > M.bottom) pt.y = M.bottom - cy;
  }
  // The left and top limits come last and so win: a popup larger than the monitor shows its
  // beginning.
  pt.x = std::max<int>(pt.x, M.left);
  pt.y = std::max<int>(pt.y, M.top);
  CRect rcPopup(pt, size);
  // Shrinking the rectangle leaves out the intended overlap of three pixels, so what remains is a
  // popup pushed over its own item. It then goes beside the item, right before left, and stays put
  // when neither side has room.
  rcPopup.DeflateRect(SX(3), SY(3));
  CRect rcOverlap;
  if (rcOverlap.IntersectRect(rcPopup, rcItem)) {
    if (rcItem.right + cx <= M.right)
      pt.x = rcItem.right;
    else if (rcItem.left - cx >= M.left)
      pt.x = rcItem.left - cx;
  }
}

// Fits a context menu on the monitor of pt without covering lpExclude where possible. E is the
// part of that rectangle on this monitor; when it is empty there is nothing to avoid.
void CKTPSkinPopupMenuState::AdjustPopupPosition(CKTPSkinPopupMenu* pPopup, UINT nFlags, CPoint& pt, CSize size,
                                                 LPCRECT lpExclude) {
  const CRect M = KTPMultiMonitor()->GetScreenArea(pt);
  CRect E;
  E.IntersectRect(lpExclude, M);
  const int cx = size.cx, cy = size.cy;
  if (pt.x + cx > M.right) {
    // Flips the popup to the other side of its point when there is room: with the monitor ending
    // at 1920, x 1900 and width 200 give 1701. Otherwise it is set against the right edge.
    if (!(nFlags & TPM_CENTERALIGN) && pt.x - cx >= M.left && pt.x < M.right)
      pt.x = pt.x - cx + SX(1);
    else
      pt.x = M.right - cx - SX(1);
    pPopup->SetDropLeft();
    CRect rc(pt, size), rcOverlap;
    if (!E.IsRectEmpty() && rcOverlap.IntersectRect(rc, E)) pt.x = E.left - cx;
  }
  if (pt.x < M.left) {
    // Adding the width undoes the shift of a right-aligned menu: a point at 100 with width 200
    // arrived as -100 and becomes 100 again. If that does not fit either, the left edge is used.
    pt.x += cx;
    if ((nFlags & TPM_CENTERALIGN) || pt.x >= M.right || pt.x < M.left) pt.x = M.left;
  }
  if (pt.y + cy > M.bottom) {
    if (!(nFlags & TPM_VCENTERALIGN) && pt.y - cy >= M.top && pt.y < M.bottom)
      pt.y = pt.y - cy + SX(1);
    else
      pt.y = M.bottom - cy - SX(1);
    CRect rc(pt, size), rcOverlap;
    // For a button from 1000 to 1030 with a menu 120 high below it and a screen bottom of 1080,
    // the flip gives 911 and still touches the button; the menu then moves to 880 and ends where
    // the button begins.
    if (!E.IsRectEmpty() && rcOverlap.IntersectRect(rc, E)) pt.y = E.top - cy;
  }
  // The top edge is treated like the left: first undo a bottom alignment by adding the height,
  // then fall back to the monitor's top.
  if (pt.y < M.top) {
    pt.y += cy;
    if ((nFlags & TPM_VCENTERALIGN) || pt.y >= M.bottom || pt.y < M.top) pt.y = M.top;
  }
}
