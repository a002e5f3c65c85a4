/*
 * Lists the windows of the site's MDI client and switches to the one chosen. The layout pass finds
 * the client, then walks either the tabs of an attached tab client or the children by consecutive
 * control id, and both walks hand their windows to AddWindowItem, which numbers them and enforces
 * the limit. Tab items carry their window handle in Tag and act on it in their own OnExecute;
 * child items are plain buttons or radio buttons that rely on their id. The first child id is
 * class-wide state, updated from the active child and reused when there is none.
 */
#include "toolkit/commandbars/controls/lists/KTPControlWindowList.h"

#include "platform/file/Archive.h"
#include "platform/frame/MDIWnd.h"
#include "toolkit/commandbars/bars/base/KTPCmdTargetHold.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControlCheckBox.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/controls/lists/KTPControlLists.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/resources/KTPResourceManager.h"
#include "toolkit/common/system/KTPSoundManager.h"
#include "toolkit/tabs/client/KTPTabClientWnd.h"

IMPLEMENT_SERIAL(CKTPControlWindowList, CKTPControlButton, VERSIONABLE_SCHEMA | 44)

UINT CKTPControlWindowList::m_nFirstMDIChild = AFX_IDM_FIRST_MDICHILD;
int CKTPControlWindowList::m_nItemsMax = 9;
BOOL CKTPControlWindowList::m_bShowRadioButtons = FALSE;

namespace {

// The numberings MDI children come in: the class library's from 0xFF00,
// from 0x8000 (to 0x802E), and dialog-style from 1 (to 46).
constexpr UINT kHighNumberingFirst = 0x8000;
// Both ends are inclusive, so this numbering spans 47 ids and the low one 46.
constexpr UINT kHighNumberingLast = 0x802E;
constexpr UINT kLowNumberingFirst = 1;
constexpr UINT kLowNumberingLast = 46;
constexpr UINT kLibraryNumberingLast = AFX_IDM_FIRST_MDICHILD + 0xFE;

// Gives null when the control has no bar, the bar's site is not an MDI frame, or the client window
// no longer exists. The layout pass then shows the list control itself.
HWND SiteMDIClient(CKTPControl* pControl) {
  CKTPCommandBar* pParent = pControl->GetParent();
  CMDIFrameWnd* pFrame = pParent ? DYNAMIC_DOWNCAST(CMDIFrameWnd, pParent->GetSite()) : nullptr;
  HWND hClient = pFrame ? pFrame->m_hWndMDIClient : nullptr;
  return hClient && ::IsWindow(hClient) ? hClient : nullptr;
}

// Whether hWnd is still a tab of one of the site's tab clients: the handle
// was taken when the menu was laid out, and the window may have gone since
// (or its handle been given to another window).
BOOL IsTabOfSite(CWnd* pSite, HWND hWnd) {
  // The search covers each tab client collected from the site, as the tab may sit in another one
  // than the client FromFrame returns.
  CKTPTabClientWnd* pTabClient = CKTPTabClientWnd::FromFrame(pSite);
  if (!pTabClient || !hWnd || !::IsWindow(hWnd)) return FALSE;
  CArray<CKTPTabClientWnd*, CKTPTabClientWnd*> arrClients;
  pTabClient->CollectAllTabClients(arrClients);
  for (INT_PTR c = 0; c < arrClients.GetSize(); ++c)
    if (arrClients[c]->FindItemByWindow(hWnd)) return TRUE;
  return FALSE;
}

}  // namespace

// Closes the menus first and activates the window last. What is needed from the parent bar is read
// before the closing, since the popup may be gone afterwards, and the handle is tested only after
// it, directly before the messages are sent.
template <class TBase>
void CKTPControlWindowList::CKTPControlTabWindow<TBase>::OnExecute() {
  CKTPCommandBar* pParent = this->GetParent();
  if (!pParent) return;
  CKTPCommandBar* pRoot = pParent->GetRootParent();
  // A menu tracked for its answer returns the id as any item does.
  if (pRoot && pRoot->GetReturnCmd()) {
    TBase::OnExecute();
    return;
  }
  KTPSoundManager()->PlaySystemSound(CKTPSoundManager::soundMenuCommand);
  // Closing the menus may release the item and the popup it sits in.
  CKTPCmdTargetHold hold(this);
  CWnd* pSite = pParent->GetSite();
  const HWND hWnd = reinterpret_cast<HWND>(this->GetTag());
  this->CloseMenus(pRoot, pParent->GetCommandBars());
  if (!IsTabOfSite(pSite, hWnd)) return;
  // The messages go to the window's direct parent, because each tab client activates its own
  // children.
  const HWND hClient = ::GetParent(hWnd);
  // Activating a minimised child does not restore it, so the restore has to be sent as well.
  if (::IsIconic(hWnd)) ::SendMessageW(hClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(hWnd), 0);
  ::SendMessageW(hClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hWnd), 0);
}

template <class TBase>
CKTPControl* CKTPControlWindowList::CKTPControlTabWindow<TBase>::Clone(BOOL bRecursive) {
  auto* pClone = new CKTPControlTabWindow<TBase>;
  pClone->Copy(this, bRecursive);
  return pClone;
}

// The member bodies are defined in this source file, so the class is instantiated here for the two
// bases AddWindowItem uses. Another base used from elsewhere needs its own line.
template class CKTPControlWindowList::CKTPControlTabWindow<CKTPControlButton>;
template class CKTPControlWindowList::CKTPControlTabWindow<CKTPControlRadioButton>;

CKTPControlWindowList::CKTPControlWindowList() = default;
CKTPControlWindowList::~CKTPControlWindowList() = default;

BOOL CKTPControlWindowList::IsCustomizeDragOverAvail(CKTPCommandBar* pCommandBar, CPoint, DWORD& dropEffect) {
  if (pCommandBar && pCommandBar->GetType() == ktpBarTypePopup) return TRUE;
  dropEffect = 0;  // no drop
  return FALSE;
}

// The result tells the caller whether to go on. With a limit of 9 the ninth call still adds its
// item but returns FALSE; a failed insertion returns FALSE too, so both walks stop in either case.
BOOL CKTPControlWindowList::AddWindowItem(CKTPListItemInserter& inserter, int nId, LPCWSTR lpszCaption,
                                          BOOL bChecked, HWND hTab) {
  if (inserter.GetCount() >= m_nItemsMax) return FALSE;
  // Taken before the insertion, so the first item gets position 1.
  const int nPosition = inserter.GetCount() + 1;
  CKTPControl* pItem = nullptr;
  if (hTab)
    pItem = m_bShowRadioButtons ? static_cast<CKTPControl*>(new CKTPControlTabWindow<CKTPControlRadioButton>)
                                : static_cast<CKTPControl*>(new CKTPControlTabWindow<CKTPControlButton>);
  else
    pItem = m_bShowRadioButtons ? static_cast<CKTPControl*>(new CKTPControlRadioButton)
                                : static_cast<CKTPControl*>(new CKTPControlButton);
  pItem = inserter.Add(pItem, nId);
  if (!pItem) return FALSE;
  // The Tag keeps the handle at full pointer width, whereas the id is only an int.
  if (hTab) pItem->SetTag(reinterpret_cast<DWORD_PTR>(hTab));
  pItem->SetCaption(KTPFormatIndexedCaption(lpszCaption, nPosition));
  pItem->SetBeginGroup(nPosition == 1);
  pItem->SetChecked(bChecked ? 1 : 0);
  // This help id is also the mark by which the next layout pass recognises its items; an item
  // without it would be left behind in the menu.
  pItem->m_nHelpId = KTP_IDS_ACTIVATE_WINDOW;
  CString strPrompt;
  if (KTPResourceManager()->LoadString(&strPrompt, KTP_IDS_ACTIVATE_WINDOW)) pItem->SetPrompt(strPrompt);
  // The wrap flag moves from the list control to the first item, which takes its place in the row.
  pItem->SetFlags(ktpFlagManualUpdate | (nPosition == 1 ? GetFlags() & ktpFlagWrapRow : 0));
  return inserter.GetCount() < m_nItemsMax;
}

void CKTPControlWindowList::OnCalcDynamicSize(DWORD) {
  // Last time's items: temporary controls carrying the window-item help id
  // (an id test alone would take real menu items following the list when
  // the children are numbered from 1).
  CKTPListItemInserter inserter(this, [](CKTPControl* pControl) {
    return pControl->IsTemporary() && pControl->m_nHelpId == KTP_IDS_ACTIVATE_WINDOW;
  });

  const HWND hClient = SiteMDIClient(this);
  if (!hClient || IsCustomizeMode()) {
    KTPShowListControl(this, TRUE);
    return;
  }
  KTPShowListControl(this, FALSE);

  // FromHandlePermanent returns only a window object that already exists, so a client without one
  // gives null here and is listed by control id below.
  if (CKTPTabClientWnd* pTabClient = DYNAMIC_DOWNCAST(CKTPTabClientWnd, CWnd::FromHandlePermanent(hClient));
      pTabClient && pTabClient->IsAttached()) {
    CArray<CKTPTabClientWnd*, CKTPTabClientWnd*> arrClients;
    pTabClient->CollectAllTabClients(arrClients);
    // Asked once for all the groups, so at most the one foreground tab is checked, not the front
    // tab of each group.
    const HWND hActive = pTabClient->GetForegroundActiveChild();
    for (INT_PTR c = 0; c < arrClients.GetSize(); ++c) {
      CKTPTabClientWnd* pClient = arrClients[c];
      const int nCount = pClient->GetItemCount();
      for (int i = 0; i < nCount; ++i) {
        CKTPTabManagerItem* pTab = pClient->GetItemAcrossWorkspaces(i);
        // A hidden tab gets neither an item nor a number.
        if (!pTab || !pTab->IsVisible()) continue;
        const HWND hWnd = pTab->GetHandle();
        if (!AddWindowItem(inserter, static_cast<int>(reinterpret_cast<INT_PTR>(hWnd)), pTab->GetCaption(),
                           hWnd == hActive && hActive != nullptr, hWnd))
          return;
      }
    }
    return;
  }

  const HWND hActive = reinterpret_cast<HWND>(::SendMessageW(hClient, WM_MDIGETACTIVE, 0, 0));
  if (hActive) {
    // The active child's id shows which numbering is in use: 0x8003 selects 0x8000, 5 selects 1
    // and 0xFF02 selects 0xFF00. An id outside the three ranges, or no active child, leaves the
    // start found earlier, which is shared by all window lists.
    const UINT nActiveId = static_cast<UINT>(::GetDlgCtrlID(hActive));
    if (nActiveId >= kHighNumberingFirst && nActiveId <= kHighNumberingLast)
      m_nFirstMDIChild = kHighNumberingFirst;
    else if (nActiveId >= kLowNumberingFirst && nActiveId <= kLowNumberingLast)
      m_nFirstMDIChild = kLowNumberingFirst;
    else if (nActiveId >= AFX_IDM_FIRST_MDICHILD && nActiveId <= kLibraryNumberingLast)
      m_nFirstMDIChild = AFX_IDM_FIRST_MDICHILD;  // back from another numbering met before
  }
  // Relies on the ids being consecutive: the first id without a window ends the walk.
  for (UINT nId = m_nFirstMDIChild;; ++nId) {
    const HWND hChild = ::GetDlgItem(hClient, static_cast<int>(nId));
    if (!hChild) break;
    // With 0xFF00 and 0xFF02 visible and 0xFF01 hidden, the items are numbered 1 and 2 but keep
    // the ids 0xFF00 and 0xFF02.
    if (!::IsWindowVisible(hChild)) continue;  // no item and no number; the walk goes on
    CString strCaption;
    CKTPDrawHelpers::GetDefWindowText(hChild, strCaption);
    if (!AddWindowItem(inserter, static_cast<int>(nId), strCaption, hChild == hActive)) break;
  }
}
