// The menu bar: construction, loading from a menu resource, the frame menu
// it takes over and gives back, reset, the customised test and copies; the
// per-template control sets it keeps.
#include "toolkit/commandbars/bars/menubar/KTPMenuBar.h"

#include "platform/frame/DocTemplate.h"
#include "platform/frame/MDIWnd.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/resources/KTPResourceManager.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"

// Turns a menu resource into a bar of controls and keeps one control set per document template.
// LoadMenuBar fills the bar, then hooks the frame and detaches its menu; OnDestroy returns the
// menu before it drops the hooks. The sets sit in counted info objects that a map finds by
// resource id, so the map, the bar and a copied bar can hold the same set, each with its own
// reference. m_nIdDefault names the bar's own menu and m_nIdCurrent the one on show; Reset without
// a baseline reloads the current one, while IsCustomized goes back to the default before it
// compares.
IMPLEMENT_SERIAL(CKTPMenuBar, CKTPToolBar, VERSIONABLE_SCHEMA | 44)

BEGIN_MESSAGE_MAP(CKTPMenuBar, CKTPToolBar)
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

// --- One template's control set. ---

CKTPMenuBarMDIMenuInfo::CKTPMenuBarMDIMenuInfo(CKTPCommandBars* pCommandBars, UINT nIDResource)
    : m_nIDResource(nIDResource) {
  // The new set's first reference belongs to this object; the destructor drops it through
  // SetControls(nullptr).
  m_pControls = new CKTPControls();
  m_pControls->SetCommandBars(pCommandBars);
  if (CWinApp* pApp = AfxGetApp()) {
    for (POSITION pos = pApp->GetFirstDocTemplatePosition(); pos;) {
      CDocTemplate* pTemplate = pApp->GetNextDocTemplate(pos);
      // The first template with this id supplies the names; later ones with the same id are not
      // looked at.
      if (!pTemplate || pTemplate->m_nIDResource != nIDResource) continue;
      pTemplate->GetDocString(m_strTitle, CDocTemplate::docName);
      pTemplate->GetDocString(m_strDescription, CDocTemplate::regFileTypeName);
      break;
    }
  }
  m_hIcon = ::LoadIconW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(nIDResource));
}

CKTPMenuBarMDIMenuInfo::~CKTPMenuBarMDIMenuInfo() { SetControls(nullptr); }

// The new set gains its reference before the old one loses its own, so a set that only the old one
// keeps alive survives the exchange.
void CKTPMenuBarMDIMenuInfo::SetControls(CKTPControls* pControls) {
  if (pControls == m_pControls) return;
  if (pControls) pControls->InternalAddRef();
  CKTPControls* pOld = m_pControls;
  m_pControls = pControls;
  if (pOld) pOld->InternalRelease();
}

// --- The sets by template. ---

CKTPMenuBarMDIMenus::CKTPMenuBarMDIMenus(CKTPMenuBar* pMenuBar) : m_pMenuBar(pMenuBar), m_mapMenus(10) {
  // FALSE puts off allocating the 17 buckets until the first entry; the table size can be set only
  // while the map is empty.
  m_mapMenus.InitHashTable(17, FALSE);
}

CKTPMenuBarMDIMenus::~CKTPMenuBarMDIMenus() { RemoveAll(); }

CKTPMenuBarMDIMenuInfo* CKTPMenuBarMDIMenus::Lookup(UINT nIDResource) const {
  CKTPMenuBarMDIMenuInfo* pInfo = nullptr;
  return m_mapMenus.Lookup(nIDResource, pInfo) ? pInfo : nullptr;
}

// Storing the pointer already there changes no count. Null for an id without an entry also returns
// early, because Lookup answers null for it.
void CKTPMenuBarMDIMenus::SetAt(UINT nIDResource, CKTPMenuBarMDIMenuInfo* pInfo) {
  CKTPMenuBarMDIMenuInfo* pOld = Lookup(nIDResource);
  if (pOld == pInfo) return;
  if (pInfo) pInfo->InternalAddRef();
  m_mapMenus.SetAt(nIDResource, pInfo);
  if (pOld) pOld->InternalRelease();
}

void CKTPMenuBarMDIMenus::Remove(UINT nIDResource) {
  // The pointer is fetched first because RemoveKey only forgets it; the map's reference has to be
  // dropped by hand.
  CKTPMenuBarMDIMenuInfo* pInfo = Lookup(nIDResource);
  m_mapMenus.RemoveKey(nIDResource);
  if (pInfo) pInfo->InternalRelease();
}

void CKTPMenuBarMDIMenus::RemoveAll() {
  // Released after the map is empty: a release may end a control set whose
  // controls reach back to the bar.
  CArray<CKTPMenuBarMDIMenuInfo*, CKTPMenuBarMDIMenuInfo*> arrInfos;
  for (POSITION pos = GetStartPosition(); pos;) {
    UINT nId = 0;
    CKTPMenuBarMDIMenuInfo* pInfo = nullptr;
    GetNextMenu(pos, nId, pInfo);
    if (pInfo) arrInfos.Add(pInfo);
  }
  m_mapMenus.RemoveAll();
  for (INT_PTR i = 0; i < arrInfos.GetSize(); ++i) arrInfos[i]->InternalRelease();
}

// --- The bar. ---

CKTPMenuBar::CKTPMenuBar() {
  m_barType = ktpBarTypeMenuBar;
  m_nBarID = 1;
  m_dwFlags = 0x5F;
  m_bCloseable = FALSE;
  m_bShowExpandButton = FALSE;
  m_pMDIMenus = new CKTPMenuBarMDIMenus(this);
}

CKTPMenuBar::~CKTPMenuBar() {
  if (m_pMDIMenus) {
    // Emptied explicitly, not left to the release: another holder could keep the map object alive,
    // and its entries must not outlast the bar there.
    m_pMDIMenus->RemoveAll();
    m_pMDIMenus->InternalRelease();
    m_pMDIMenus = nullptr;
  }
}

BOOL CKTPMenuBar::LoadMenuBar(UINT nIDResource) {
  // With id 0 the controls and both ids stay as they are, but the site is still hooked and its
  // menu taken.
  if (nIDResource != 0) {
    CMenu menu;
    if (!KTPResourceManager()->LoadMenu(&menu, nIDResource)) return FALSE;
    if (!LoadMenu(&menu, TRUE)) return FALSE;
    m_nIdDefault = m_nIdCurrent = nIDResource;
  }
  HookSite();

  if (CKTPImageManager* pImageManager = GetImageManager()) {
    static const UINT kSysCommands[] = {SC_RESTORE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE};
    pImageManager->SetIcons(KTP_IDB_MENUBAR_SYSCOMMANDS, kSysCommands, 4, 16, 16);
  }

  CWnd* pSite = GetSite();
  // Taken only once: on a second load the frame has no menu any more, and its null would overwrite
  // the saved handle. SetMenu with null detaches the menu without destroying it, so the handle
  // stays usable for RestoreFrameMenu.
  if (!m_hMenuSaved && pSite && pSite->GetSafeHwnd()) {
    m_hMenuSaved = ::GetMenu(pSite->m_hWnd);
    if (m_hMenuSaved) ::SetMenu(pSite->m_hWnd, nullptr);
  }
  return TRUE;
}

void CKTPMenuBar::HookSite() {
  CWnd* pSite = GetSite();
  if (!pSite || !pSite->GetSafeHwnd()) return;
  m_pMDIFrame = DYNAMIC_DOWNCAST(CMDIFrameWnd, pSite);
  KTPHookManager()->SetHook(pSite->m_hWnd, this);
  if (m_pMDIFrame && m_pMDIFrame->m_hWndMDIClient) KTPHookManager()->SetHook(m_pMDIFrame->m_hWndMDIClient, this);
}

void CKTPMenuBar::RestoreFrameMenu() {
  // Both the frame's WM_DESTROY and the bar's own OnDestroy come here; clearing the handle makes
  // the second call do nothing.
  if (!m_hMenuSaved) return;
  CWnd* pSite = GetSite();
  if (pSite && pSite->GetSafeHwnd() && ::IsMenu(m_hMenuSaved)) ::SetMenu(pSite->m_hWnd, m_hMenuSaved);
  m_hMenuSaved = nullptr;
}

void CKTPMenuBar::OnDestroy() {
  RestoreFrameMenu();
  // Without its window the bar can follow nothing: the frame, its client
  // and the child are left alone from now on.
  CWnd* pSite = GetSite();
  if (pSite && pSite->GetSafeHwnd()) KTPHookManager()->RemoveHook(pSite->m_hWnd, this);
  // The client and the child may be gone before the bar, hence the IsWindow tests.
  if (m_pMDIFrame && m_pMDIFrame->m_hWndMDIClient && ::IsWindow(m_pMDIFrame->m_hWndMDIClient))
    KTPHookManager()->RemoveHook(m_pMDIFrame->m_hWndMDIClient, this);
  if (m_hwndHookedChild && ::IsWindow(m_hwndHookedChild)) KTPHookManager()->RemoveHook(m_hwndHookedChild, this);
  m_hwndHookedChild = nullptr;
  CKTPToolBar::OnDestroy();
}

void CKTPMenuBar::OnTimer(UINT_PTR nIDEvent) {
  // OnHookMessage posts this tick as a plain WM_TIMER message, so each one brings a single update
  // and there is no timer to stop.
  if (nIDEvent == KTP_TIMER_MENUBAR_SYNC) {
    CBarHold hold(this);
    SyncActiveChild();
  }
  CKTPToolBar::OnTimer(nIDEvent);
}

void CKTPMenuBar::Reset(BOOL bAsk) {
  // With a baseline the base class does the whole reset; without one the menu resource on show is
  // loaded again.
  if (m_pControls->GetOriginalControls()) {
    CKTPToolBar::Reset(bAsk);
    return;
  }
  if (m_nIdCurrent == 0) return;
  CBarHold hold(this);
  // Asked before anything changes, so Cancel leaves the bar as it was.
  if (bAsk && AskMessageBox(KTP_IDS_TOOLBAR_RESET, MB_OKCANCEL | MB_ICONWARNING) != IDOK) return;
  CMenu menu;
  if (KTPResourceManager()->LoadMenu(&menu, m_nIdCurrent)) LoadMenu(&menu, TRUE);
  CWnd* pSite = GetSite();
  if (pSite && pSite->GetSafeHwnd()) pSite->SendMessage(KTP_WM_TOOLBARRESET, 0, reinterpret_cast<LPARAM>(this));
  SyncActiveChild();
  if (GetSafeHwnd()) OnIdleUpdateCmdUI(TRUE, 0);
  OnRecalcLayout();
}

BOOL CKTPMenuBar::IsCustomized() const {
  if (!IsCustomizable()) return FALSE;
  // The default set is compared where it lives, in the bar: the bar goes
  // back to it first and remembers that it did.
  m_bSwitchedForSaving = FALSE;
  auto* pThis = const_cast<CKTPMenuBar*>(this);
  if (m_pMDIMenus && m_pMDIMenus->GetCount() > 0) {
    // A null menu is enough here: the default set was stored when the bar left it, and with the
    // default already on show the call returns at once.
    pThis->SwitchMDIMenu(m_nIdDefault, nullptr);
    m_bSwitchedForSaving = TRUE;
  }
  BOOL bChanged = FALSE;
  if (m_pMDIMenus) {
    for (POSITION pos = m_pMDIMenus->GetStartPosition(); pos;) {
      UINT nId = 0;
      CKTPMenuBarMDIMenuInfo* pInfo = nullptr;
      m_pMDIMenus->GetNextMenu(pos, nId, pInfo);
      if (!pInfo) continue;
      // The loop does not stop at the first change, so every entry gets a fresh m_bChanged.
      pInfo->m_bChanged = pInfo->m_pControls && pInfo->m_pControls->IsChanged();
      if (pInfo->m_bChanged) bChanged = TRUE;
    }
  }
  // The default set is out of the map while it is on show, so it needs this test of its own.
  return bChanged || m_pControls->IsChanged();
}

void CKTPMenuBar::Copy(CKTPCommandBar* pCommandBar, BOOL bRecursive) {
  CKTPToolBar::Copy(pCommandBar, bRecursive);
  CKTPMenuBar* pSource = DYNAMIC_DOWNCAST(CKTPMenuBar, pCommandBar);
  if (!pSource || pSource == this) return;
  m_nIdDefault = pSource->m_nIdDefault;
  if (!pSource->m_pMDIMenus || !m_pMDIMenus) return;
  for (POSITION pos = pSource->m_pMDIMenus->GetStartPosition(); pos;) {
    UINT nId = 0;
    CKTPMenuBarMDIMenuInfo* pOther = nullptr;
    pSource->m_pMDIMenus->GetNextMenu(pos, nId, pOther);
    if (!pOther) continue;
    CKTPMenuBarMDIMenuInfo* pOwn = m_pMDIMenus->Lookup(nId);
    if (!pOwn) {
      // The info object itself is shared: both bars now hold a reference on the same entry.
      m_pMDIMenus->SetAt(nId, pOther);
      continue;
    }
    // The other bar's controls replace ours; a baseline only we had stays
    // theirs to compare with.
    CKTPOriginalControls* pBaseline = pOwn->m_pControls ? pOwn->m_pControls->GetOriginalControls() : nullptr;
    if (pBaseline && pOther->m_pControls && !pOther->m_pControls->GetOriginalControls()) {
      // SetOriginalControls takes over a reference, and the one pOwn's set holds goes with that
      // set if SetControls below ends it.
      pBaseline->InternalAddRef();
      pOther->m_pControls->SetOriginalControls(pBaseline);
    }
    pOwn->SetControls(pOther->m_pControls);
  }
}

CKTPCommandBar* CKTPMenuBar::Clone(BOOL bRecursive) {
  CKTPMenuBar* pClone = new CKTPMenuBar;
  pClone->Copy(this, bRecursive);
  return pClone;
}
