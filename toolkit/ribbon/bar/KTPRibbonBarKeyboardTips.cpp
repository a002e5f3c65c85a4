// The ribbon bar's keyboard tips at level 1: the quick-access controls
// numbered 1 to 9 and 01 to 09, the tabs by their captions, the system
// button, and (only on a ribbon without tabs) its other controls; and what
// choosing a tip does.

#include "toolkit/commandbars/bars/base/KTPCmdTargetHold.h"
#include "toolkit/commandbars/bars/tracking/KTPCommandBarKeyboardTip.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/controls/KTPRibbonControls.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"
#include "toolkit/ribbon/popups/KTPRibbonPopupBars.h"
#include "toolkit/ribbon/tabs/KTPRibbonControlTab.h"

namespace {

// Tips for the first eighteen quick-access controls: "1" to "9", then "01"
// to "09"; none after.
CString RibbonTipQuickAccessText(int nOrdinal) {
  CString strText;
  if (nOrdinal >= 1 && nOrdinal <= 9)
    strText.Format(L"%i", nOrdinal);
  else if (nOrdinal >= 10 && nOrdinal <= 18)
    strText.Format(L"0%i", nOrdinal - 9);
  return strText;
}

}  // namespace

void CKTPRibbonBar::CreateKeyboardTips() {
  CKTPCommandBars* pCommandBars = GetCommandBars();
  if (!pCommandBars || IsBackstageVisible()) return;
  // Level 2: the selected tab's groups.
  if (pCommandBars->GetKeyboardTipsLevel(this) == 2) {
    CreateGroupKeyboardTips(GetSelectedTab());
    return;
  }
  auto& arrTips = pCommandBars->GetKeyboardTips();
  CKTPDpi* pDpi = KTPDpiHelper();

  int nOrdinal = 0;
  for (int i = 0; i < m_pQuickAccessControls->GetCount(); ++i) {
    CKTPControl* pControl = m_pQuickAccessControls->GetAt(i);
    if (!pControl->IsVisible()) continue;
    const CString strText = RibbonTipQuickAccessText(++nOrdinal);
    if (strText.IsEmpty()) break;
    const CRect rc = pControl->GetRect();
    auto* pTip = new CKTPCommandBarKeyboardTip(pCommandBars, pControl, strText, rc.CenterPoint().x,
                                               rc.bottom - pDpi->ScaleY(11), CKTPCommandBarKeyboardTip::ktpTipAlignCenter,
                                               pControl->GetEnabled());
    pTip->SetTipText(strText);
    pTip->SetExplicit(TRUE);
    arrTips.Add(pTip);
  }

  if (m_bTabsVisible) {
    for (int i = 0; i < GetTabCount(); ++i) {
      CKTPRibbonTab* pTab = GetTab(i);
      const CString strCaption = pTab ? pTab->GetCaption() : CString();
      if (strCaption.IsEmpty() || !pTab->IsVisible() || !pTab->IsEnabled()) continue;
      const CRect rc = pTab->GetRect();
      // A tab is no control: its tip's anchor is given on the screen.
      CPoint ptAnchor(rc.CenterPoint().x, rc.bottom - pDpi->ScaleY(9));
      if (GetSafeHwnd()) ClientToScreen(&ptAnchor);
      auto* pTip = new CKTPCommandBarKeyboardTip(pCommandBars, pTab, strCaption, ptAnchor.x, ptAnchor.y,
                                                 CKTPCommandBarKeyboardTip::ktpTipAlignCenter, TRUE);
      if (!pTab->GetKeyboardTip().IsEmpty()) pTip->SetTipText(pTab->GetKeyboardTip());
      arrTips.Add(pTip);
    }
  }

  if (m_pControlSystemButton) {
    const CRect rc = m_pControlSystemButton->GetRect();
    auto* pTip = new CKTPCommandBarKeyboardTip(
        pCommandBars, m_pControlSystemButton, m_pControlSystemButton->GetCaption(), rc.CenterPoint().x,
        rc.CenterPoint().y, CKTPCommandBarKeyboardTip::ktpTipAlignCenter | CKTPCommandBarKeyboardTip::ktpTipAlignVCenter,
        m_pControlSystemButton->GetEnabled());
    const CString strOwnTip = m_pControlSystemButton->GetKeyboardTip();
    if (!strOwnTip.IsEmpty()) pTip->SetTipText(strOwnTip);
    arrTips.Add(pTip);
  }

  if (GetTabCount() != 0) return;
  for (int i = 0; i < GetControlCount(); ++i) {
    CKTPControl* pControl = GetControl(i);
    if (!pControl || !pControl->IsVisible() || pControl == m_pControlCustomizeQuickAccess ||
        pControl == m_pControlQuickAccessMore || pControl == m_pControlSystemButton || pControl == m_pControlTab ||
        pControl->IsQuickAccess() || pControl->GetRibbonGroup() || (pControl->GetFlags() & ktpFlagSkipFocus) ||
        pControl->GetType() == ktpControlGallery)
      continue;
    const CString strCaption = pControl->GetCaption();
    if (strCaption.IsEmpty()) continue;
    const CRect rc = pControl->GetRect();
    auto* pTip = new CKTPCommandBarKeyboardTip(pCommandBars, pControl, strCaption, rc.left + pDpi->ScaleX(12),
                                               rc.bottom - pDpi->ScaleY(11), 0, pControl->GetEnabled());
    const CString strOwnTip = pControl->GetKeyboardTip();
    if (!strOwnTip.IsEmpty()) pTip->SetTipText(strOwnTip);
    arrTips.Add(pTip);
  }
}

void CKTPRibbonBar::OnKeyboardTip(CKTPCommandBarKeyboardTip* pTip) {
  CObject* pOwner = pTip ? pTip->GetOwner() : nullptr;
  if (!pOwner) return;
  CBarHold hold(this);
  if (auto* pTab = DYNAMIC_DOWNCAST(CKTPRibbonTab, pOwner)) {
    EnterTabByKeyboard(pTab);
    return;
  }
  // A control of a reduced group: its group's button opens the group's
  // popup, where the control's copy at the same place is activated.
  auto* pControl = DYNAMIC_DOWNCAST(CKTPControl, pOwner);
  CKTPRibbonGroup* pGroup = pControl ? pControl->GetRibbonGroup() : nullptr;
  if (pGroup && !pTip->IsTipVisible() && pControl->GetHideFlags() == ktpHideWrap) {
    CKTPControl* pButton = pGroup->GetControlGroupPopup();
    if (!pButton) return;
    CKTPCmdTargetHold holdButton(pButton);
    EnsureVisible(pButton);
    pButton->OnKeyboardExecute();
    CKTPCommandBar* pPopup = pButton->GetCommandBar();
    const int nIndex = pGroup->IndexOf(pControl);
    if (!pPopup || !pPopup->m_bTracking || nIndex < 0) return;
    CKTPCmdTargetHold holdPopup(pPopup);
    if (CKTPCommandBars* pCommandBars = GetCommandBars()) pCommandBars->ShowKeyboardTips(pPopup, 1);
    // The copy at the control's place in the group: ids need not be unique
    // within a group (one command twice, or controls without one).
    auto* pGroupPopup = DYNAMIC_DOWNCAST(CKTPRibbonGroupPopupToolBar, pPopup);
    CKTPRibbonGroup* pCopyGroup = pGroupPopup ? pGroupPopup->GetGroup() : nullptr;
    if (CKTPControl* pCopy = pCopyGroup ? pCopyGroup->GetAt(nIndex) : nullptr) {
      CKTPCmdTargetHold holdCopy(pCopy);
      pCopy->OnKeyboardExecute();
    }
    return;
  }
  CKTPMenuBar::OnKeyboardTip(pTip);
}
