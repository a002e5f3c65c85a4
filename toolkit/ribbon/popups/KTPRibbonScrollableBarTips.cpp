// Keyboard tips of the controls of a bar that shows groups.

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/tracking/KTPCommandBarKeyboardTip.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"
#include "toolkit/ribbon/popups/KTPRibbonPopupBars.h"
#include "toolkit/ribbon/popups/KTPRibbonScrollableBar.h"
#include "toolkit/ribbon/tabs/KTPRibbonGroups.h"
#include "toolkit/ribbon/tabs/KTPRibbonTab.h"

// Builds the keyboard tips for the groups of a tab, working down from the tab to each group and
// each control. CreateGroupKeyboardTips passes on whether a group is visible,
// CreateGroupControlsKeyboardTips adds the group's option and popup buttons to its controls, and
// CreateControlKeyboardTip picks a position and adds the tip to the command bars' shared list.
// Hidden controls get tips too, only not shown.
void CKTPRibbonScrollableBar::CreateControlKeyboardTip(CKTPControl* pControl, LPCWSTR lpszPrefix, BOOL bShown) {
  if (!pControl || (pControl->GetFlags() & ktpFlagSkipFocus)) return;
  CKTPRibbonGroup* pGroup = pControl->GetRibbonGroup();
  CKTPCommandBars* pCommandBars = m_pParent ? m_pParent->GetCommandBars() : nullptr;
  if (!pGroup || !pCommandBars) return;
  const CString strCaption = pControl->GetCaption();
  const CString strOwnTip = pControl->GetKeyboardTip();
  // With neither text there is nothing to take letters from.
  if (strCaption.IsEmpty() && strOwnTip.IsEmpty()) return;

  CKTPDpi* pDpi = KTPDpiHelper();
  CKTPRibbonBar* pRibbonBar = KTPRibbonBarOfBar(m_pParent);
  const CRect rcGroup = pGroup->GetRect();
  const CRect rc = pControl->GetRect();
  const int nCaption = pRibbonBar ? pRibbonBar->GetGroupCaptionHeight() : 0;
  // Unscaled, a group from 0 to 90 with a caption of 16 gives an end and a band of 76.
  const int nEnd = rcGroup.bottom - nCaption + pDpi->ScaleY(2);  // the controls band ends here
  const int nBand = nEnd - rcGroup.top;
  int nAlign = 0;
  CPoint pt;
  // A control that reaches into the caption, such as the option button, has its tip near the
  // bottom of the groups area instead of in one of the rows.
  if (rc.bottom > nEnd && rc.top < rcGroup.bottom) {
    nAlign = CKTPCommandBarKeyboardTip::ktpTipAlignCenter;
    pt = CPoint(rc.CenterPoint().x, GetGroupsRect().bottom - pDpi->ScaleY(6));
  } else if (pControl->GetStyle() == ktpButtonIconAndCaptionBelow && rc.Height() > nBand / 2) {
    // A tall button with its caption below has its tip centred on the lower edge of the band.
    nAlign = CKTPCommandBarKeyboardTip::ktpTipAlignCenter | CKTPCommandBarKeyboardTip::ktpTipAlignVCenter;
    pt = CPoint(rc.CenterPoint().x, nEnd - pDpi->ScaleY(2));
  } else if (pControl->GetType() == ktpControlGallery) {
    nAlign = CKTPCommandBarKeyboardTip::ktpTipAlignCenter | CKTPCommandBarKeyboardTip::ktpTipAlignVCenter;
    pt = CPoint(rc.right, nEnd - pDpi->ScaleY(2));
  } else {
    const int nMiddle = rc.CenterPoint().y;
    // The control's centre picks one of three rows, so tips line up across controls. With a band
    // of 76 from 0, a centre above 25 gives y 2, one below 50 gives 74, and the rest 37.
    int y = (nEnd + rcGroup.top) / 2 - pDpi->ScaleY(1);
    if (nMiddle < rcGroup.top + nBand / 3)
      y = rcGroup.top + pDpi->ScaleY(2);
    else if (nMiddle > rcGroup.top + 2 * nBand / 3)
      y = nEnd - pDpi->ScaleY(2);
    nAlign = CKTPCommandBarKeyboardTip::ktpTipAlignVCenter;
    pt = CPoint(rc.left + pDpi->ScaleX(11), y);
  }
  const int nType = pControl->GetType();
  // Only x changes, to bring the tip over the box at the left; the row chosen above stays.
  if (nType == ktpControlCheckBox || nType == ktpControlRadioButton) pt.x = rc.left + pDpi->ScaleX(6);
  if ((nType == ktpControlComboBox || nType == ktpControlEdit) && (pControl->GetStyle() == 0 || pControl->GetStyle() == 1)) {
    nAlign |= CKTPCommandBarKeyboardTip::ktpTipAlignCenter;
    pt.x = rc.CenterPoint().x;
  }

  auto* pTip = new CKTPCommandBarKeyboardTip(pCommandBars, pControl, strCaption, pt.x, pt.y, nAlign,
                                             pControl->GetEnabled());
  // The control's own tip text is set after the caption was given to the constructor, so it takes
  // precedence.
  if (!strOwnTip.IsEmpty()) pTip->SetTipText(strOwnTip);
  if (lpszPrefix && *lpszPrefix) {
    pTip->SetDefaultLetters(lpszPrefix);
    pTip->SetExplicit(TRUE);
  }
  CRect rcInside;
  // The intersection equals rc only when the control lies wholly inside the groups rectangle, so
  // one that is partly scrolled out keeps its tip hidden.
  const BOOL bInside = rcInside.IntersectRect(rc, GetGroupsRect()) && rcInside == rc;
  pTip->SetTipVisible(bShown && bInside && pControl->IsVisible());
  pCommandBars->GetKeyboardTips().Add(pTip);
}

void CKTPRibbonScrollableBar::CreateGroupControlsKeyboardTips(CKTPRibbonGroup* pGroup, BOOL bShown) {
  if (!pGroup) return;
  for (int i = 0; i < pGroup->GetCount(); ++i) CreateControlKeyboardTip(pGroup->GetAt(i), nullptr, bShown);
  CKTPControl* pOption = pGroup->GetControlGroupOption();
  // Only the generic hide flag leaves the option button out; hidden for another reason, it gets a
  // tip that is not shown.
  if (pOption && !(pOption->GetHideFlags() & ktpHideGeneric)) CreateControlKeyboardTip(pOption, nullptr, bShown);
  // The popup button's letter is fixed as Z, while the other controls pass no prefix. A missing
  // button is ignored by the callee.
  CreateControlKeyboardTip(pGroup->GetControlGroupPopup(), L"Z", bShown);
}

void CKTPRibbonScrollableBar::CreateGroupKeyboardTips(CKTPRibbonTab* pTab) {
  CKTPRibbonGroups* pGroups = pTab ? pTab->GetGroups() : nullptr;
  if (!pGroups) return;
  for (int i = 0; i < pGroups->GetCount(); ++i) {
    CKTPRibbonGroup* pGroup = pGroups->GetAt(i);
    CreateGroupControlsKeyboardTips(pGroup, pGroup->IsVisible());
  }
}
