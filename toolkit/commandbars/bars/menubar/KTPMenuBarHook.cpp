// What the menu bar sees of the frame, the MDI client and the active child:
// MDI changes (turned into a posted timer tick), the frame's Alt key, the
// MDI client's requests for a frame menu, and the frame's end.
#include "platform/frame/MDIWnd.h"
#include "platform/frame/View.h"
#include "platform/oledoc/OleClientItem.h"
#include "platform/oledoc/OleDocument.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/menubar/KTPMenuBar.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"

namespace {

constexpr int kNotHandled = 0;
constexpr int kHandled = 1;

// Whether an embedded document object is active in place in the child: its
// server owns the frame's menus then, and the bar leaves the hooks alone.
BOOL IsDocObjectActiveInPlace(HWND hWndChild) {
  auto* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(hWndChild));
  if (!pFrame) return FALSE;
  CView* pView = pFrame->GetActiveView();
  if (!pView) return FALSE;
  auto* pDocument = DYNAMIC_DOWNCAST(COleDocument, pView->GetDocument());
  if (!pDocument) return FALSE;
  COleClientItem* pItem = pDocument->GetInPlaceActiveItem(pView);
  return pItem && pItem->IsKindOf(RUNTIME_CLASS(COleDocObjectItem));
}

}  // namespace

int CKTPMenuBar::OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) {
  // The keyboard manager hands keys over without a window; those belong to
  // the bar's tracking. The watched windows' own keys never go there: the
  // keyboard manager already offers each key once.
  if (!hWnd) return CKTPToolBar::OnHookMessage(hWnd, nMessage, wParam, lParam, lResult);

  switch (nMessage) {
    case WM_MDICREATE:
    case WM_MDIDESTROY:
    case WM_MDIACTIVATE:
      if (GetSafeHwnd()) ::PostMessageW(m_hWnd, WM_TIMER, KTP_TIMER_MENUBAR_SYNC, 0);
      break;
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
      if (hWnd == m_hwndHookedChild && GetSafeHwnd()) ::PostMessageW(m_hWnd, WM_TIMER, KTP_TIMER_MENUBAR_SYNC, 0);
      break;
    case WM_DESTROY: {
      CWnd* pSite = GetSite();
      if (pSite && hWnd == pSite->GetSafeHwnd()) RestoreFrameMenu();
      break;
    }
    case WM_SYSCOMMAND: {
      CWnd* pSite = GetSite();
      if ((wParam & 0xFFF0) == SC_KEYMENU && pSite && hWnd == pSite->GetSafeHwnd() &&
          OnSysKeyMenu(wParam, lParam) == kHandled) {
        lResult = 0;
        return kHandled;
      }
      break;
    }
    case WM_MDISETMENU:
      if (m_pMDIFrame && hWnd == m_pMDIFrame->m_hWndMDIClient && OnMDISetMenu(wParam) == kHandled) {
        lResult = 0;
        return kHandled;
      }
      break;
    default:
      break;
  }
  return kNotHandled;
}

BOOL CKTPMenuBar::IsMenuBarShown() const { return IsVisible() && GetSafeHwnd() && ::IsWindowVisible(m_hWnd); }

int CKTPMenuBar::OnSysKeyMenu(WPARAM, LPARAM lParam) {
  if (!IsMenuBarShown() || IsCustomizeMode()) return kNotHandled;
  CKTPCommandBars* pCommandBars = GetCommandBars();
  if (lParam == 0) {
    // Alt released alone. A drag in progress or Shift held leaves the key
    // to the system.
    if (KTPMouseManager()->GetCaptureCount() > 0 || ::GetKeyState(VK_SHIFT) < 0) return kNotHandled;
    CBarHold hold(this);
    if (!ProcessSysKey(VK_MENU) && pCommandBars) pCommandBars->SetToolBarFocus(this, 0);
    return kHandled;
  }
  // Alt with a character: the frame's accelerators open the menu it
  // underlines. Space stays the window menu's.
  const WCHAR ch = static_cast<WCHAR>(lParam);
  if (ch == L' ' || !pCommandBars) return kNotHandled;
  const SHORT nScan = ::VkKeyScanW(ch);
  if (nScan == -1) return kNotHandled;
  CBarHold hold(this);
  return pCommandBars->OnFrameAccel(LOBYTE(nScan)) ? kHandled : kNotHandled;
}

int CKTPMenuBar::OnMDISetMenu(WPARAM& wParam) {
  CWnd* pSite = GetSite();
  HWND hSite = pSite ? pSite->GetSafeHwnd() : nullptr;
  if (!IsMenuBarShown()) {
    // A hidden bar lets the frame have its menu, unless the frame shows none.
    if (hSite && ::GetMenu(hSite)) return kNotHandled;
    wParam = 0;
    return kHandled;
  }
  CBarHold hold(this);
  if (IsCustomizeMode()) {
    if (hSite) ::SetMenu(hSite, nullptr);
    wParam = 0;
    return kHandled;
  }
  if (!(m_dwFlags & KTP_MENUBAR_NOMDIMENUS)) {
    HMENU hMenu = reinterpret_cast<HMENU>(wParam);
    if (!hMenu) hMenu = m_hMenuSaved;
    if (hMenu) {
      const UINT nId = hMenu == m_hMenuSaved ? m_nIdDefault : static_cast<UINT>(GetActiveDocTemplate());
      if (nId != 0 && m_nIdCurrent != 0 && nId != m_nIdCurrent && ::GetMenuItemCount(hMenu) > 0)
        SwitchMDIMenu(nId, CMenu::FromHandle(hMenu));
    }
  }
  if (hSite) ::SetMenu(hSite, nullptr);
  SyncActiveChild();
  wParam = 0;
  return kHandled;
}

HWND CKTPMenuBar::GetActiveMDIChild(BOOL* pbMaximized) const {
  if (pbMaximized) *pbMaximized = FALSE;
  if (!m_pMDIFrame || !m_pMDIFrame->m_hWndMDIClient) return nullptr;
  BOOL bMaximized = FALSE;
  HWND hChild = reinterpret_cast<HWND>(
      ::SendMessageW(m_pMDIFrame->m_hWndMDIClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&bMaximized)));
  if (pbMaximized) *pbMaximized = hChild ? bMaximized : FALSE;
  return hChild;
}

void CKTPMenuBar::SyncActiveChild() {
  HWND hChild = GetActiveMDIChild();
  if (hChild != m_hwndHookedChild && !(hChild && IsDocObjectActiveInPlace(hChild))) {
    if (m_hwndHookedChild && ::IsWindow(m_hwndHookedChild)) KTPHookManager()->RemoveHook(m_hwndHookedChild, this);
    m_hwndHookedChild = hChild;
    if (hChild) KTPHookManager()->SetHook(hChild, this);
  }
  if (IsMenuBarShown()) RefreshMDIButtons();
}
