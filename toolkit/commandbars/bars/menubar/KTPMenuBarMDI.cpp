// The MDI parts of the menu bar: the maximised child's caption buttons and
// its system-menu icon, brought up to date for the active child, and the
// switch between document templates' control sets.
#include <iterator>

#include "toolkit/common/images/KTPIconSize.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPSystemMetrics.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/menubar/KTPMenuBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"

namespace {

// The class library's descriptions of the system commands start here, one
// per command (commands are 16 apart).
constexpr UINT kIdsSysCommandFirst = 0xEF00;
constexpr UINT kSysCommandFirst = 0xF000;
// The range spans 0x1F0 values, 31 commands of 16 each; SetMDISysMenu hands items outside it to
// AddMenuItem.
constexpr UINT kSysCommandLast = 0xF1EF;

CSize MDIControlSize() { return KTPDpiHelper()->ScaleSize(CSize(16, 16)); }

// The child's own icon for its system-menu control: the toolkit's query
// first, then the window's, the class's, and the stock one.
HICON ChildIcon(HWND hWndChild) {
  // The handle returned stays the property of the window, its class or the system. SetMDISysMenu
  // therefore makes a scaled icon of its own and destroys only that one.
  HICON hIcon = reinterpret_cast<HICON>(::SendMessageW(hWndChild, KTP_WM_GETMDICHILDICON, 0, 0));
  if (!hIcon) hIcon = reinterpret_cast<HICON>(::SendMessageW(hWndChild, WM_GETICON, ICON_SMALL, 0));
  if (!hIcon) hIcon = reinterpret_cast<HICON>(::SendMessageW(hWndChild, WM_GETICON, ICON_BIG, 0));
  if (!hIcon) hIcon = reinterpret_cast<HICON>(::GetClassLongPtrW(hWndChild, GCLP_HICONSM));
  if (!hIcon) hIcon = ::LoadIconW(nullptr, IDI_WINLOGO);
  return hIcon;
}

}  // namespace

// --- The caption buttons. ---

CKTPMenuBar::CControlMDIButton::CControlMDIButton() {
  m_dwFlags |= ktpFlagRightAlign | ktpFlagSkipFocus | ktpFlagManualUpdate | ktpFlagNoMovable;
}

// Ignores the request, so no caller can put a group separator in front of a caption button.
void CKTPMenuBar::CControlMDIButton::SetBeginGroup(BOOL) {}

CSize CKTPMenuBar::CControlMDIButton::GetSize(CDC*) { return MDIControlSize(); }

void CKTPMenuBar::CControlMDIButton::Draw(CDC* pDC) {
  CKTPPaintManager* pPaintManager = GetPaintManager();
  if (!pPaintManager) return;
  pPaintManager->DrawControlBackground(pDC, this);
  pPaintManager->DrawMDIButtonGlyph(pDC, this);
}

void CKTPMenuBar::CControlMDIButton::OnExecute() {
  auto* pMenuBar = dynamic_cast<CKTPMenuBar*>(GetParent());
  // The child is looked up at the click, not remembered, so a button that outlived its child does
  // nothing.
  HWND hChild = pMenuBar ? pMenuBar->GetActiveMDIChild() : nullptr;
  if (!hChild) return;
  // Any id other than close and restore means minimise. The command is posted, so the child closes
  // or changes size only after this call has returned, and the button is not removed while it
  // still runs.
  const WPARAM nCommand = m_nId == KTP_ID_MENUBAR_CLOSE     ? SC_CLOSE
                          : m_nId == KTP_ID_MENUBAR_RESTORE ? SC_RESTORE
                                                            : SC_MINIMIZE;
  ::PostMessageW(hChild, WM_SYSCOMMAND, nCommand, 0);
}

CKTPControl* CKTPMenuBar::CControlMDIButton::Clone(BOOL bRecursive) {
  auto* pClone = new CControlMDIButton;
  pClone->Copy(this, bRecursive);
  return pClone;
}

// --- The system-menu icon. ---

CKTPMenuBar::CControlMDISysMenuPopup::CControlMDISysMenuPopup() {
  m_controlType = ktpControlPopup;
  m_dwFlags |= ktpFlagManualUpdate | ktpFlagNoMovable;
  m_strCaption = L"-";
}

CKTPMenuBar::CControlMDISysMenuPopup::~CControlMDISysMenuPopup() {
  if (m_hIcon) ::DestroyIcon(m_hIcon);
}

CSize CKTPMenuBar::CControlMDISysMenuPopup::GetSize(CDC*) { return MDIControlSize(); }

void CKTPMenuBar::CControlMDISysMenuPopup::Draw(CDC* pDC) {
  // Without an icon nothing is painted, not even a background.
  if (!m_hIcon || !pDC) return;
  const KTP_SYSTEM_METRICS* pMetrics = KTPSystemMetrics();
  CSize szIcon(pMetrics->m_cxSmallIcon, pMetrics->m_cySmallIcon);
  // The metrics are the system's pixels; a popup that is not scaled draws
  // in 96-DPI units.
  if (CKTPPaintManager::GetControlDpi(m_pCommandBar) == 0)
    szIcon = KTPDpiHelper()->UnscaleSize(szIcon);
  ::DrawStateW(pDC->GetSafeHdc(), nullptr, nullptr, reinterpret_cast<LPARAM>(m_hIcon), 0, m_rcControl.left,
               m_rcControl.top, szIcon.cx, szIcon.cy, DST_ICON | DSS_NORMAL);
}

CKTPControl* CKTPMenuBar::CControlMDISysMenuPopup::Clone(BOOL bRecursive) {
  auto* pClone = new CControlMDISysMenuPopup;
  pClone->Copy(this, bRecursive);
  // The menu handle is shared because the child window owns it, but the icon is copied: each
  // control destroys its own, and a shared one would be destroyed twice.
  pClone->m_hMenu = m_hMenu;
  if (m_hIcon) pClone->m_hIcon = ::CopyIcon(m_hIcon);
  return pClone;
}

// Grows the rectangle by one pixel on each side whatever the direction: (10,2)-(26,18) becomes
// (9,1)-(27,19).
void CKTPMenuBar::CControlMDISysMenuPopup::AdjustExcludeRect(CRect& rc, BOOL) { rc.InflateRect(1, 1); }

void CKTPMenuBar::CControlMDISysMenuPopup::SetMDISysMenu(HWND hWndChild, HMENU hSysMenu) {
  m_hMenu = hSysMenu;

  HICON hIcon = hWndChild ? ChildIcon(hWndChild) : nullptr;
  if (m_hIcon) ::DestroyIcon(m_hIcon);
  m_hIcon = nullptr;
  if (hIcon) {
    const SIZE sz = KTPGetIconSize(hIcon);
    m_hIcon = KTPCreateScaledIcon(hIcon, sz.cx, sz.cy, KTPDpiHelper()->ScaleX(16));
  }

  // The popup bar has to be attached before this call; without one only the menu handle and the
  // icon are updated.
  CKTPCommandBar* pPopup = GetCommandBar();
  if (!pPopup) return;
  CKTPControls* pControls = pPopup->GetControls();
  // Cleared before the menu is checked, so a null or dead menu leaves an empty popup and not the
  // previous child's items.
  pControls->RemoveAll();
  if (!hSysMenu || !::IsMenu(hSysMenu)) return;
  CMenu* pMenu = CMenu::FromHandle(hSysMenu);
  // TRUE asks for the position, to match i below, and GMDI_USEDISABLED finds the default item even
  // when it is disabled. Without a default the answer is -1, which equals no index.
  const int nDefault = static_cast<int>(::GetMenuDefaultItem(hSysMenu, TRUE, GMDI_USEDISABLED));
  BOOL bBeginGroup = FALSE;
  const int nCount = ::GetMenuItemCount(hSysMenu);
  for (int i = 0; i < nCount; ++i) {
    const UINT nState = ::GetMenuState(hSysMenu, i, MF_BYPOSITION);
    // A separator becomes no control; it marks the next item as the start of a group. Several in a
    // row count once, and one at the end has no effect.
    if (nState & MF_SEPARATOR) {
      bBeginGroup = TRUE;
      continue;
    }
    // An item that opens a submenu has no id and answers 0xFFFFFFFF, which lies above the range
    // and so goes to AddMenuItem.
    const UINT nId = ::GetMenuItemID(hSysMenu, i);
    CKTPControl* pControl = nullptr;
    if (nId < kSysCommandFirst || nId > kSysCommandLast) {
      pControl = pControls->AddMenuItem(pMenu, i);
    } else {
      pControl = pControls->Add(ktpControlButton, static_cast<int>(nId));
      if (pControl) {
        // The state comes from the menu: the idle update leaves it.
        pControl->SetFlags(ktpFlagManualUpdate);
        // Room for 255 characters and the terminator; a longer text is cut.
        WCHAR szText[256] = {};
        ::GetMenuStringW(hSysMenu, i, szText, static_cast<int>(std::size(szText)), MF_BYPOSITION);
        pControl->SetCaption(szText);
        CString strDescription;
        // SC_CLOSE is 0xF060: 0x60 / 16 = 6, so its description is string 0xEF06. Where no such
        // string exists the control keeps the description it has.
        if (strDescription.LoadString(kIdsSysCommandFirst + (nId - kSysCommandFirst) / 16))
          pControl->m_strDescriptionText = strDescription;
        pControl->SetItemDefault(nDefault == i);
        pControl->SetEnabled((nState & MF_DISABLED) ? FALSE : TRUE);
      }
    }
    // The mark is cleared only once a control has taken it, so an item that could not be added
    // passes it on to the next.
    if (pControl && bBeginGroup) {
      pControl->SetBeginGroup(TRUE);
      bBeginGroup = FALSE;
    }
  }
}

// --- Bringing the MDI parts up to date. ---

void CKTPMenuBar::RefreshMDIButtons() {
  // Compares the bar with the active child and changes only what differs, so it can run on every
  // tick. Without a child bMaximized is FALSE and the style 0, which takes the icon and the
  // buttons away.
  BOOL bMaximized = FALSE;
  HWND hChild = GetActiveMDIChild(&bMaximized);
  const DWORD dwStyle = hChild ? static_cast<DWORD>(::GetWindowLongW(hChild, GWL_STYLE)) : 0;
  CBarHold hold(this);

  // The system-menu icon, in front of everything.
  CKTPControl* pFound = m_pControls->FindControl(KTP_ID_MENUBAR_SYSMENU);
  auto* pSysPopup = dynamic_cast<CControlMDISysMenuPopup*>(pFound);
  HMENU hSysMenu = bMaximized && (m_dwFlags & KTP_MENUBAR_SYSMENUICON) ? ::GetSystemMenu(hChild, FALSE) : nullptr;
  if (hSysMenu && ::IsMenu(hSysMenu)) {
    // Another handle means another child's system menu; with the same one the popup and its icon
    // are left alone.
    if (pSysPopup && pSysPopup->GetMDISysMenu() != hSysMenu) {
      pSysPopup->SetMDISysMenu(hChild, hSysMenu);
      DelayRedraw();
    } else if (!pSysPopup) {
      auto* pPopupBar = new CControlMDISysMenuPopup::CKTPSysMenuPopupBar;
      pPopupBar->m_bCustomizable = FALSE;
      pSysPopup = new CControlMDISysMenuPopup;
      // The control keeps the popup bar from here on, so the creating reference can go. This has
      // to come before SetMDISysMenu, which fills that popup bar.
      pSysPopup->SetCommandBar(pPopupBar);
      pPopupBar->InternalRelease();
      pSysPopup->SetMDISysMenu(hChild, hSysMenu);
      // Position 0 puts it in front, and TRUE makes it temporary, which SwitchMDIMenu relies on to
      // recognise it.
      m_pControls->Add(pSysPopup, KTP_ID_MENUBAR_SYSMENU, L"", 0, TRUE);
    }
  } else if (pFound) {
    m_pControls->Remove(pFound);
  }

  // The caption buttons, behind everything: a present button stays while
  // the child stays maximised.
  struct ButtonRule {
    int nId;
    // Every bit must be set in the child's style: a child with WS_SYSMENU but no WS_MINIMIZEBOX
    // gets no minimise button and can still get the close button.
    DWORD dwStyleNeeded;
    DWORD dwHideFlag;
    LPCWSTR lpszGlyph;
  };
  // The order counts: each button is added at the end (-1), so minimise comes first and close
  // last.
  static const ButtonRule kButtons[] = {
      {KTP_ID_MENUBAR_MINIMIZE, WS_MINIMIZEBOX | WS_SYSMENU, KTP_MENUBAR_HIDEMINIMIZE, L"0"},
      {KTP_ID_MENUBAR_RESTORE, WS_MAXIMIZEBOX | WS_SYSMENU, KTP_MENUBAR_HIDERESTORE, L"2"},
      {KTP_ID_MENUBAR_CLOSE, WS_SYSMENU, KTP_MENUBAR_HIDECLOSE, L"r"},
  };
  for (const ButtonRule& rule : kButtons) {
    CKTPControl* pButton = m_pControls->FindControl(rule.nId);
    if (!pButton) {
      if (bMaximized && (dwStyle & rule.dwStyleNeeded) == rule.dwStyleNeeded && !(m_dwFlags & rule.dwHideFlag))
        m_pControls->Add(new CControlMDIButton, rule.nId, rule.lpszGlyph, -1, TRUE);
    } else if (!bMaximized) {
      m_pControls->Remove(pButton);
    }
  }
}

// --- Document templates' control sets. ---

void CKTPMenuBar::SwitchMDIMenu(UINT nIDResource, CMenu* pMenu) {
  // Example with sets kept, default 128: switching to 200 stores 128's set in the map and builds
  // one for 200, stored as well. Switching back finds 128, shows it and takes it out of the map,
  // while 200 stays there for next time. A current id of 0 means no menu resource was ever loaded,
  // so there is nothing to switch from.
  if (nIDResource == 0 || m_nIdCurrent == 0 || nIDResource == m_nIdCurrent) return;
  CKTPCommandBars* pCommandBars = GetCommandBars();
  const BOOL bKeepSets = pCommandBars && pCommandBars->GetCommandBarsOptions()->bKeepMenuPerDocTemplate;
  CKTPMenuBarMDIMenuInfo* pInfo = m_pMDIMenus->Lookup(nIDResource);
  CBarHold hold(this);

  // With no set to keep or to find, the new menu is loaded into the control set the bar already
  // has.
  if (!bKeepSets && !pInfo) {
    if (pMenu) LoadMenu(pMenu, TRUE);
  } else {
    // Leaves before anything is touched, so the set on show and m_nIdCurrent still belong
    // together.
    if (!pMenu && !pInfo) return;
    // The set on show now is kept under the template it belongs to.
    if (!m_pMDIMenus->Lookup(m_nIdCurrent)) {
      auto* pCurrent = new CKTPMenuBarMDIMenuInfo(pCommandBars, m_nIdCurrent);
      // Replaces the empty set the constructor made; the bar and the entry now each hold a
      // reference on the set on show.
      pCurrent->SetControls(m_pControls);
      m_pMDIMenus->SetAt(m_nIdCurrent, pCurrent);
      pCurrent->InternalRelease();
    }
    // The MDI controls are the bar's, not the template's.
    for (int i = m_pControls->GetCount() - 1; i >= 0; --i) {
      // Counted downwards because a removal shifts the controls behind it. Both the temporary mark
      // and the id range 9151 to 9154 must match.
      CKTPControl* pControl = m_pControls->GetAt(i);
      if (pControl && pControl->IsTemporary() && pControl->GetID() >= KTP_ID_MENUBAR_CLOSE &&
          pControl->GetID() <= KTP_ID_MENUBAR_SYSMENU)
        m_pControls->Remove(pControl);
    }
    // Nothing of the bar may point into the set that leaves.
    if (m_nPopuped >= 0) SetPopuped(-1);
    if (m_nSelected >= 0) SetSelected(-1, FALSE);
    if (m_pFocusedControl) ReleaseFocusedControl();
    // The stored set lives on through its entry's reference, so its link to the bar is cut before
    // the bar lets go.
    m_pControls->SetParent(nullptr);
    m_pControls->InternalRelease();
    m_pControls = nullptr;

    if (pInfo) {
      // Keeps the entry alive past the Remove below, which may drop the map's last reference to
      // it.
      pInfo->InternalAddRef();
      m_pControls = pInfo->m_pControls;
      m_pControls->InternalAddRef();
      m_pControls->SetParent(this);
      if (!m_pControls->GetOriginalControls() && pMenu) {
        // The template's menu as it comes from the program is the baseline
        // its customised set is compared with.
        auto* pOriginal = new CKTPOriginalControls();
        pOriginal->SetCommandBars(pCommandBars);
        pOriginal->LoadMenu(pMenu);
        // The set takes over the new object's only reference, so there is no release here.
        m_pControls->SetOriginalControls(pOriginal);
      }
      // The default set is in the map only while another is on show; IsCustomized then finds it in
      // m_pControls and does not count it twice.
      if (nIDResource == m_nIdDefault) m_pMDIMenus->Remove(nIDResource);
      pInfo->InternalRelease();
    } else {
      pInfo = new CKTPMenuBarMDIMenuInfo(pCommandBars, nIDResource);
      m_pControls = pInfo->m_pControls;
      m_pControls->InternalAddRef();
      m_pControls->SetParent(this);
      m_pControls->LoadMenu(pMenu);
      // Taken straight after loading, before a user can change anything, so that later changes
      // show up against it.
      m_pControls->CreateOriginalControls();
      m_pMDIMenus->SetAt(nIDResource, pInfo);
      pInfo->InternalRelease();
    }
  }
  OnRecalcLayout();
  // Set last: during the layout above GetCurrentMenuId still answers the id of the set that left.
  m_nIdCurrent = nIDResource;
}
