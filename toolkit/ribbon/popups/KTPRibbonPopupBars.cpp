// The ribbon's popup bars: a minimised ribbon's tab popup, a reduced
// group's popup and the quick-access overflow popup.

#include "toolkit/ribbon/popups/KTPRibbonPopupBars.h"

#include <algorithm>
#include <vector>

#include "toolkit/commandbars/bars/base/KTPCmdTargetHold.h"
#include "toolkit/commandbars/bars/tracking/KTPCommandBarKeyboardTip.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/base/KTPFlagScope.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPMultiMonitor.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"
#include "toolkit/ribbon/paint/KTPRibbonPaintManager.h"
#include "toolkit/ribbon/tabs/KTPRibbonGroups.h"
#include "toolkit/ribbon/tabs/KTPRibbonTab.h"

// Shows pieces of a ribbon in popup windows. The tab and group popups each build a private copy of
// the tab or group, lay it out by the ribbon's measures, draw it with the ribbon's painter and
// release it in the destructor. They share one hot-tracking path: a mouse move picks the group to
// highlight and asks for a leave message, which clears it again. Keyboard handling tries the
// groups before falling back to CKTPPopupToolBar. The overflow popup takes just its sizes and
// frame from the ribbon, and sizes fall back to the base class when there is no ribbon bar.
IMPLEMENT_DYNCREATE(CKTPRibbonTabPopupToolBar, CKTPPopupToolBar)
IMPLEMENT_SERIAL(CKTPRibbonGroupPopupToolBar, CKTPPopupToolBar, VERSIONABLE_SCHEMA | 44)
IMPLEMENT_DYNCREATE(CKTPRibbonBarMorePopupToolBar, CKTPPopupToolBar)

// Bar flag of the popups that show groups.
constexpr DWORD kRibbonPopupGroupsFlag = 0x200000;

// Finds the ribbon behind a bar, whether the bar is the ribbon itself or one of its popups.
// DYNAMIC_DOWNCAST accepts derived classes too. Null comes back for a null bar, a bar of another
// kind, or a popup that has no ribbon.
CKTPRibbonBar* KTPRibbonBarOfBar(CKTPCommandBar* pBar) {
  if (!pBar) return nullptr;
  if (auto* pRibbonBar = DYNAMIC_DOWNCAST(CKTPRibbonBar, pBar)) return pRibbonBar;
  if (auto* pTabPopup = DYNAMIC_DOWNCAST(CKTPRibbonTabPopupToolBar, pBar)) return pTabPopup->GetRibbonBar();
  if (auto* pGroupPopup = DYNAMIC_DOWNCAST(CKTPRibbonGroupPopupToolBar, pBar)) return pGroupPopup->GetRibbonBar();
  if (auto* pMorePopup = DYNAMIC_DOWNCAST(CKTPRibbonBarMorePopupToolBar, pBar)) return pMorePopup->GetRibbonBar();
  return nullptr;
}

namespace {

CKTPRibbonPaintManager* RibbonPopupPainter(CKTPRibbonBar* pRibbonBar) {
  return pRibbonBar ? pRibbonBar->GetRibbonPaintManager() : nullptr;
}

// The hot group of a popup that shows groups, by the rules every such
// popup keeps: the mouse free, the frame active, no sub-popup open and the
// painter tracking hot groups.
CKTPRibbonGroup* RibbonPopupHotCandidate(CKTPCommandBar* pBar, CKTPRibbonScrollableBar* pScrollable,
                                         CKTPRibbonBar* pRibbonBar, CPoint point) {
  CKTPCommandBars* pCommandBars = pBar->GetCommandBars();
  CKTPMouseManager* pMouse = pCommandBars ? pCommandBars->GetMouseManager() : nullptr;
  CKTPRibbonPaintManager* pPainter = RibbonPopupPainter(pRibbonBar);
  // A null answer is not neutral: RibbonPopupTrackHot takes it as "no hot group" and removes the
  // present highlight.
  if (pMouse && (pMouse->GetMouseLockCount(pBar) > 0 || pMouse->IsMouseLocked(pBar))) return nullptr;
  if (!CKTPMouseManager::IsTopParentActive(pBar->GetSafeHwnd())) return nullptr;
  if (pBar->GetPoppedIndex() != -1 || !pPainter || !pPainter->m_bHotTrackingGroups) return nullptr;
  return pScrollable->HitTestGroup(point);
}

void RibbonPopupTrackHot(CKTPCommandBar* pBar, CKTPRibbonScrollableBar* pScrollable, CKTPRibbonBar* pRibbonBar,
                         CPoint point) {
  CKTPRibbonGroup* pHot = RibbonPopupHotCandidate(pBar, pScrollable, pRibbonBar, point);
  // Moves within the same group stop here, so highlighting and leave tracking are set up only on a
  // change.
  if (pHot == pScrollable->GetHighlightedGroup()) return;
  pScrollable->HighlightGroup(pHot);
  if (!pHot) return;
  CKTPCommandBars* pCommandBars = pBar->GetCommandBars();
  // Windows sends WM_MOUSELEAVE only when it was asked for, and one request covers one leave.
  // Without it the highlight would stay after the pointer has gone.
  if (CKTPMouseManager* pMouse = pCommandBars ? pCommandBars->GetMouseManager() : nullptr)
    pMouse->TrackMouseLeave(pBar->GetSafeHwnd());
}

}  // namespace

// --- The tab popup. ---

BEGIN_MESSAGE_MAP(CKTPRibbonTabPopupToolBar, CKTPPopupToolBar)
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(WM_MOUSELEAVE, &CKTPRibbonTabPopupToolBar::OnMouseLeaveMessage)
END_MESSAGE_MAP()

CKTPRibbonTabPopupToolBar::CKTPRibbonTabPopupToolBar(CKTPRibbonTab* pTab) {
  InitScrollableBar(this);
  m_bHoverSelect = FALSE;
  SetFlags(kRibbonPopupGroupsFlag);
  // A null tab leaves an empty popup; layout, hit testing and drawing test for the missing copy.
  if (!pTab) return;
  m_pRibbonBar = pTab->GetRibbonBar();
  // Created from the tab's runtime class, so a derived tab is copied as its own class. That class
  // must support dynamic creation, otherwise CreateObject gives null and the popup has no tab.
  CObject* pObject = pTab->GetRuntimeClass()->CreateObject();
  m_pRibbonTab = DYNAMIC_DOWNCAST(CKTPRibbonTab, pObject);
  if (!m_pRibbonTab) {
    delete pObject;
  } else {
    // The copy learns its bar and ribbon before Copy runs, so that they are in place while its
    // contents are made.
    m_pRibbonTab->SetParentBar(this);
    m_pRibbonTab->SetRibbonBar(m_pRibbonBar);
    m_pRibbonTab->Copy(pTab);
    // This rectangle is in the ribbon's client coordinates, not the popup's. CalcDynamicLayout
    // turns it into screen coordinates to find the right monitor.
    m_pRibbonTab->SetRect(pTab->GetRect());
  }
  if (m_pRibbonBar) EnableAnimation(m_pRibbonBar->IsAnimationEnabled());
}

CKTPRibbonTabPopupToolBar::~CKTPRibbonTabPopupToolBar() {
  if (m_pRibbonTab) {
    // The copy is told of its removal while it is still alive, then the popup's reference is given
    // up.
    m_pRibbonTab->OnRemoved();
    m_pRibbonTab->InternalRelease();
    m_pRibbonTab = nullptr;
  }
  m_pHighlightedGroup = nullptr;
}

void CKTPRibbonTabPopupToolBar::OnGroupsScroll(BOOL bScrollLeft) {
  // An open sub-popup and the keyboard tips were placed for the old scroll position, so they go
  // first.
  SetPopuped(-1);
  HideKeyboardTips();
  // Counts from the position the groups report, not the last one asked for, so requests the groups
  // did not take up do not add to each other. At 96 DPI scrolling left from 60 gives 20, then 0.
  // There is no upper limit here when scrolling right.
  const int nApplied = m_pRibbonTab ? m_pRibbonTab->GetGroups()->GetGroupsScrollPos() : m_nGroupsScrollPos;
  const int nStep = KTPDpiHelper()->ScaleX(40);
  const int nPos = bScrollLeft ? std::max(0, nApplied - nStep) : nApplied + nStep;
  if (nPos == m_nGroupsScrollPos) return;
  m_nGroupsScrollPos = nPos;
  OnRecalcLayout();
}

CKTPRibbonGroup* CKTPRibbonTabPopupToolBar::HitTestGroup(CPoint point) const {
  // The groups area bounds the test, so a part of a group scrolled beyond it cannot be hit.
  if (!m_pRibbonTab || !m_rcGroups.PtInRect(point)) return nullptr;
  return m_pRibbonTab->GetGroups()->HitTest(point);
}

BOOL CKTPRibbonTabPopupToolBar::SetTrackingMode(int bMode, BOOL bSelectFirst, BOOL bKeyboard) {
  // Done both when tracking starts and when it ends, so no highlight carries over from one showing
  // to the next.
  HighlightGroup(nullptr);
  return CKTPPopupToolBar::SetTrackingMode(bMode, bSelectFirst, bKeyboard);
}

CSize CKTPRibbonTabPopupToolBar::GetIconSize() const {
  return m_pRibbonBar ? m_pRibbonBar->GetIconSize() : CKTPPopupToolBar::GetIconSize();
}

CSize CKTPRibbonTabPopupToolBar::GetLargeIconSize(BOOL bAutoSize) const {
  return m_pRibbonBar ? m_pRibbonBar->GetLargeIconSize(bAutoSize) : CKTPPopupToolBar::GetLargeIconSize(bAutoSize);
}

CSize CKTPRibbonTabPopupToolBar::GetButtonSize() const {
  return m_pRibbonBar ? m_pRibbonBar->GetButtonSize() : CKTPPopupToolBar::GetButtonSize();
}

void CKTPRibbonTabPopupToolBar::DrawCommandBar(CDC* pDC, CRect rcClipBox) {
  CKTPRibbonPaintManager* pPainter = RibbonPopupPainter(m_pRibbonBar);
  // Without a painter or a tab copy the base class paints an ordinary popup.
  if (!pDC || !pPainter || !m_pRibbonTab) {
    CKTPPopupToolBar::DrawCommandBar(pDC, rcClipBox);
    return;
  }
  pPainter->FillPopupToolBar(pDC, this);
  pPainter->FillGroupsArea(pDC, m_pRibbonTab, m_rcGroups);
  pDC->SetBkMode(TRANSPARENT);
  CKTPRibbonGroups* pGroups = m_pRibbonTab->GetGroups();
  for (int i = 0; i < pGroups->GetCount(); ++i) {
    CKTPRibbonGroup* pGroup = pGroups->GetAt(i);
    CRect rcMeet;
    // Groups that miss the clip box are skipped. The scroll buttons follow after this loop so that
    // they lie on top of groups reaching under them.
    if (pGroup->IsVisible() && rcMeet.IntersectRect(pGroup->GetRect(), rcClipBox)) pGroup->Draw(pDC, rcClipBox);
  }
  for (CKTPControl* pButton : {m_pControlScrollGroupsLeft, m_pControlScrollGroupsRight}) {
    if (pButton && pButton->IsVisible()) pButton->Draw(pDC);
  }
}

void CKTPRibbonTabPopupToolBar::EnsureVisible(CKTPControl* pControl) {
  CKTPRibbonGroup* pGroup = pControl ? pControl->GetRibbonGroup() : nullptr;
  if (!pGroup || !m_pRibbonTab) return;
  // With neither scroll button showing there is nothing to scroll, and the position is left alone.
  if (!IsScrollButtonVisible(TRUE) && !IsScrollButtonVisible(FALSE)) return;
  CKTPRibbonScrollableBar::EnsureVisible(m_pRibbonTab->GetGroups(), pControl->GetRect());
}

// Works out both the size and the screen position of the popup, ignoring its arguments. It needs
// the ribbon's window for the coordinates and answers an empty size without one.
CSize CKTPRibbonTabPopupToolBar::CalcDynamicLayout(int, DWORD) {
  if (!m_pRibbonBar || !m_pRibbonTab || !m_pRibbonBar->GetSafeHwnd()) return CSize(0, 0);
  CRect rcRibbon;
  m_pRibbonBar->GetWindowRect(&rcRibbon);
  CRect rcTab = m_pRibbonTab->GetRect();
  m_pRibbonBar->ClientToScreen(&rcTab);
  // The monitor is chosen by the tab, not the whole ribbon, which may span two monitors.
  const CRect rcWork = KTPMultiMonitor()->GetWorkArea(&rcTab);

  const int nHeight = m_pRibbonBar->GetGroupsHeight();
  int nWidth = rcRibbon.Width();
  int x = rcRibbon.left;
  int y = m_rcExclude.bottom;
  // Trims the part left of the work area. A ribbon from -8 to 1288 with a work area starting at 0
  // gives x = 0 and a width of 1288.
  if (rcRibbon.left < rcWork.left) {
    x = rcWork.left;
    nWidth = rcRibbon.right - rcWork.left;
  }
  // Uses the x and width already trimmed on the left. In that example a work area ending at 1280
  // cuts 1288 to 1280 - 0 - 4 = 1276 at 96 DPI.
  if (x + nWidth > rcWork.right) nWidth = rcWork.right - x - KTPDpiHelper()->ScaleX(4);
  // Flips the popup above the excluded rectangle when it does not fit below. With that rectangle
  // from 100 to 124, a height of 92 and a work area ending at 200, 124 + 92 = 216 is too low, so y
  // becomes 100 - 92 = 8.
  if (y + nHeight > rcWork.bottom) y = m_rcExclude.top - nHeight;
  m_ptPopup = CPoint(x, y);

  // A screen DC serves for measuring. The regular font is selected because text widths decide the
  // layout, and the old font goes back before the DC is destroyed.
  CClientDC dc(nullptr);
  CKTPPaintManager* pPaintManager = GetPaintManager();
  CFont* pOldFont = pPaintManager ? dc.SelectObject(pPaintManager->GetRegularFont()) : nullptr;
  UpdateShortcuts();
  m_rcGroups = CRect(0, 0, nWidth, nHeight);
  // Four margins packed into a CRect, not a rectangle: the third and fourth values are the right
  // and bottom margins, so Width() and Height() mean nothing here.
  CRect rcMargins(m_rcGroups.left + KTPDpiHelper()->ScaleX(4), m_rcGroups.top + KTPDpiHelper()->ScaleY(3),
                  KTPDpiHelper()->ScaleX(6), KTPDpiHelper()->ScaleY(3));
  m_pRibbonTab->GetGroups()->CalcLayout(&dc, nWidth, 0, rcMargins);
  if (pOldFont) dc.SelectObject(pOldFont);
  m_rcTearOffGripper.SetRectEmpty();
  return CSize(nWidth, nHeight);
}

CRect CKTPRibbonTabPopupToolBar::CalcPopupPosition(int x, int y, int cx, int cy) {
  // Takes the place as given, with no further fitting, since CalcDynamicLayout has already weighed
  // the work area.
  return CRect(x, y, x + cx, y + cy);
}

INT_PTR CKTPRibbonTabPopupToolBar::OnToolHitTest(CPoint point, TOOLINFOW* pTI) const {
  const INT_PTR nHit = CKTPPopupToolBar::OnToolHitTest(point, pTI);
  // The base class decides whether a tool was hit, and its answer is returned unchanged; the code
  // below adjusts only where the tip appears. A structure too small for the fields used is left as
  // the base filled it.
  if (nHit == -1 || !pTI || pTI->cbSize < TTTOOLINFOW_V2_SIZE) return nHit;
  CKTPCommandBars* pCommandBars = GetCommandBars();
  if (!pCommandBars || !pCommandBars->GetToolTipContext()) return nHit;
  CKTPControl* pControl = m_pControls ? m_pControls->HitTest(point) : nullptr;
  if (pControl && pControl->GetRibbonGroup()) {
    // The whole groups area becomes the tool's rectangle, so that the tip is placed under the
    // groups and not over neighbouring controls.
    pTI->rect = m_rcGroups;
    KTPRibbonPlaceTipUnderGroups(pTI, m_hWnd, m_rcGroups);
  }
  return nHit;
}

BOOL CKTPRibbonTabPopupToolBar::ProcessNavigationKey(int nCode) {
  // Code 4 keeps the tips at this point, as it may be handled by the groups, by closing the popups
  // below, or by the base class.
  if (nCode != 4) HideKeyboardTips();
  if (NavigateGroups(nCode)) return TRUE;
  // Reached only when the groups did not use the key. For selection reasons 2 and 3, or without
  // command bars, the base class handles code 4 instead.
  if (nCode == 4 && m_pRibbonBar && m_pRibbonBar->m_nSelectionReason != 2 && m_pRibbonBar->m_nSelectionReason != 3) {
    if (CKTPCommandBars* pCommandBars = GetCommandBars()) {
      pCommandBars->ClosePopups();
      return TRUE;
    }
  }
  return CKTPPopupToolBar::ProcessNavigationKey(nCode);
}

void CKTPRibbonTabPopupToolBar::CreateKeyboardTips() { CreateGroupKeyboardTips(m_pRibbonTab); }

void CKTPRibbonTabPopupToolBar::OnKeyboardTip(CKTPCommandBarKeyboardTip* pTip) {
  CObject* pOwner = pTip ? pTip->GetOwner() : nullptr;
  auto* pControl = pOwner ? DYNAMIC_DOWNCAST(CKTPControl, pOwner) : nullptr;
  if (!pControl) return;
  // Executing a control can close this popup or remove the control, so both are held until the
  // method returns.
  CBarHold hold(this);
  CKTPCmdTargetHold holdControl(pControl);
  CKTPRibbonGroup* pGroup = pControl->GetRibbonGroup();
  // This is a control whose group is reduced to a button: it is hidden by wrapping and its tip is
  // not shown. The group's popup is opened first, and the matching control in that popup is
  // executed in its place.
  if (!pTip->IsTipVisible() && pControl->GetHideFlags() == ktpHideWrap && pGroup) {
    CKTPRibbonGroupControlPopup* pGroupButton = pGroup->GetControlGroupPopup();
    if (!pGroupButton) return;
    CKTPCmdTargetHold holdButton(pGroupButton);
    // The button may be scrolled out of view, and its popup opens from it.
    EnsureVisible(pGroupButton);
    pGroupButton->OnKeyboardExecute();
    const int nIndex = pGroup->IndexOf(pControl);
    // The popup is read after the button has run, and used only if it is really tracking, since
    // opening may have failed or been cancelled.
    auto* pGroupPopup = DYNAMIC_DOWNCAST(CKTPRibbonGroupPopupToolBar, pGroupButton->m_pCommandBar);
    CKTPRibbonGroup* pCopy = pGroupPopup && pGroupPopup->m_bTracking ? pGroupPopup->GetGroup() : nullptr;
    // The copy is matched by position, so the third control, index 2, stands for index 2 in the
    // popup. This relies on Copy keeping the order of the controls.
    if (CKTPControl* pTarget = pCopy ? pCopy->GetAt(nIndex) : nullptr) {
      CKTPCmdTargetHold holdTarget(pTarget);
      pTarget->OnKeyboardExecute();
    }
    return;
  }
  if (pControl->IsVisible()) pControl->OnKeyboardExecute();
}

void CKTPRibbonTabPopupToolBar::OnMouseMove(UINT nFlags, CPoint point) {
  RibbonPopupTrackHot(this, this, m_pRibbonBar, point);
  CKTPPopupToolBar::OnMouseMove(nFlags, point);
}

LRESULT CKTPRibbonTabPopupToolBar::OnMouseLeaveMessage(WPARAM, LPARAM) {
  // The highlight is cleared here because no further mouse move arrives to do it.
  HighlightGroup(nullptr);
  CKTPPopupToolBar::OnMouseLeave();
  return 0;
}

// --- The group popup. ---

BEGIN_MESSAGE_MAP(CKTPRibbonGroupPopupToolBar, CKTPPopupToolBar)
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(WM_MOUSELEAVE, &CKTPRibbonGroupPopupToolBar::OnMouseLeaveMessage)
END_MESSAGE_MAP()

CKTPRibbonGroupPopupToolBar::CKTPRibbonGroupPopupToolBar(CKTPRibbonGroup* pGroup) {
  // Clone passes null here and fills the new bar by itself, so none of the set-up below runs for a
  // clone.
  if (!pGroup) return;
  InitScrollableBar(this);
  m_pRibbonBar = pGroup->GetRibbonBar();
  // Points back to the group in the ribbon, without a reference taken here. ReleaseGroup clears
  // it, and the keyboard tips depend on it.
  m_pParentGroup = pGroup;
  CObject* pObject = pGroup->GetRuntimeClass()->CreateObject();
  m_pRibbonGroup = DYNAMIC_DOWNCAST(CKTPRibbonGroup, pObject);
  if (!m_pRibbonGroup) {
    delete pObject;
  } else {
    m_pRibbonGroup->SetParentBar(this);
    m_pRibbonGroup->SetRibbonBar(m_pRibbonBar);
    // Announced before its contents are copied in; the destructor makes the matching
    // OnGroupRemoved call.
    m_pRibbonGroup->OnGroupAdded();
    m_pRibbonGroup->Copy(pGroup);
  }
  CKTPRibbonPaintManager* pPainter = RibbonPopupPainter(m_pRibbonBar);
  const int nCaption = pPainter ? pPainter->m_nGroupCaptionHeight
                                : (m_pRibbonBar ? m_pRibbonBar->GetGroupCaptionHeight() : 0);
  // Border widths, not a rectangle. The bottom one has room for the group's caption: a caption of
  // 17 gives 18 at 96 DPI.
  m_rcBorders = CRect(KTPDpiHelper()->ScaleX(2), KTPDpiHelper()->ScaleY(2), KTPDpiHelper()->ScaleX(3),
                      nCaption + KTPDpiHelper()->ScaleY(1));
  m_bHoverSelect = FALSE;
  SetFlags(kRibbonPopupGroupsFlag);
  if (m_pRibbonBar) EnableAnimation(m_pRibbonBar->IsAnimationEnabled());
}

// Cuts the ties between a ribbon group and the popups showing it, and closes those still open. The
// popups keep their own copies of the group, so only the pointer back to the original must go.
void CKTPRibbonGroupPopupToolBar::ReleaseGroup(CKTPRibbonGroup* pGroup) {
  if (!pGroup) return;
  // Collected before anything is closed, because closing a popup can change the list of tracked
  // bars being walked.
  std::vector<CKTPRibbonGroupPopupToolBar*> popups;
  CKTPMouseManager* pMouse = KTPMouseManager();
  for (int i = pMouse->GetTrackedCount() - 1; i >= 0; --i) {
    auto* pPopup = DYNAMIC_DOWNCAST(CKTPRibbonGroupPopupToolBar, pMouse->GetTrackedBar(i));
    if (pPopup && pPopup->m_pParentGroup == pGroup) popups.push_back(pPopup);
  }
  CKTPRibbonGroupControlPopup* pButton = pGroup->GetControlGroupPopup();
  // The popup kept by the group's button may not be tracked at the moment, in which case the loop
  // above did not find it.
  auto* pKept = pButton ? DYNAMIC_DOWNCAST(CKTPRibbonGroupPopupToolBar, pButton->m_pCommandBar) : nullptr;
  if (pKept && pKept->m_pParentGroup == pGroup) pKept->m_pParentGroup = nullptr;
  for (CKTPRibbonGroupPopupToolBar* pPopup : popups) {
    CBarHold hold(pPopup);
    // Forgotten first: the button the popup closes through hands nothing
    // back to a group that is no longer its.
    pPopup->m_pParentGroup = nullptr;
    // Closing one popup may already have ended the tracking of another, so the state is tested
    // again for each.
    if (pPopup->m_bTracking) pPopup->SetTrackingMode(FALSE);
  }
}

CKTPRibbonGroupPopupToolBar::~CKTPRibbonGroupPopupToolBar() {
  if (m_pRibbonGroup) {
    // The copy hears of its removal before the popup's reference goes, the reverse of the order in
    // the constructor.
    m_pRibbonGroup->OnGroupRemoved();
    m_pRibbonGroup->InternalRelease();
    m_pRibbonGroup = nullptr;
  }
  m_pHighlightedGroup = nullptr;
}

CRect CKTPRibbonGroupPopupToolBar::GetGroupsRect() const {
  CRect rc(0, 0, 0, 0);
  // The single group takes the whole client area; before the window exists the result is an empty
  // rectangle.
  if (GetSafeHwnd()) GetClientRect(&rc);
  return rc;
}

CKTPRibbonGroup* CKTPRibbonGroupPopupToolBar::HitTestGroup(CPoint point) const {
  // There is one group to find, so its own rectangle decides and no scrolled area comes into it.
  return m_pRibbonGroup && m_pRibbonGroup->GetRect().PtInRect(point) ? m_pRibbonGroup : nullptr;
}

BOOL CKTPRibbonGroupPopupToolBar::SetTrackingMode(int bMode, BOOL bSelectFirst, BOOL bKeyboard) {
  HighlightGroup(nullptr);
  return CKTPPopupToolBar::SetTrackingMode(bMode, bSelectFirst, bKeyboard);
}

CSize CKTPRibbonGroupPopupToolBar::GetIconSize() const {
  return m_pRibbonBar ? m_pRibbonBar->GetIconSize() : CKTPPopupToolBar::GetIconSize();
}

CSize CKTPRibbonGroupPopupToolBar::GetLargeIconSize(BOOL bAutoSize) const {
  return m_pRibbonBar ? m_pRibbonBar->GetLargeIconSize(bAutoSize) : CKTPPopupToolBar::GetLargeIconSize(bAutoSize);
}

CSize CKTPRibbonGroupPopupToolBar::GetButtonSize() const {
  return m_pRibbonBar ? m_pRibbonBar->GetButtonSize() : CKTPPopupToolBar::GetButtonSize();
}

void CKTPRibbonGroupPopupToolBar::DrawCommandBar(CDC* pDC, CRect rcClipBox) {
  CKTPRibbonPaintManager* pPainter = RibbonPopupPainter(m_pRibbonBar);
  if (!pDC || !pPainter || !m_pRibbonGroup) {
    CKTPPopupToolBar::DrawCommandBar(pDC, rcClipBox);
    return;
  }
  // The painter draws the group in full; the clip box matters only to the base class's fallback.
  pPainter->DrawGroupPopupToolBar(pDC, m_pRibbonGroup);
}

CSize CKTPRibbonGroupPopupToolBar::CalcDynamicLayout(int, DWORD) {
  if (!m_pRibbonGroup || !m_pRibbonBar) return CSize(0, 0);
  // Marks the bar as being laid out until the method returns, whichever way it leaves.
  CKTPFlagScope guard(m_bInLayout);
  CClientDC dc(nullptr);
  CKTPPaintManager* pPaintManager = GetPaintManager();
  CFont* pOldFont = pPaintManager ? dc.SelectObject(pPaintManager->GetRegularFont()) : nullptr;
  UpdateShortcuts();
  const int nHeight = m_pRibbonBar->GetGroupsHeight();
  // The order matters: the group prepares, measures its width, places its controls in that width
  // and then finishes. Placing them earlier would use a width not yet known.
  m_pRibbonGroup->OnBeforeCalcSize(&dc);
  const int nWidth = m_pRibbonGroup->OnCalcDynamicSize(&dc);
  m_pRibbonGroup->RepositionControls(nWidth, CRect(0, 0, 0, 0));
  m_pRibbonGroup->OnAfterCalcSize();
  if (pOldFont) dc.SelectObject(pOldFont);
  m_rcTearOffGripper.SetRectEmpty();
  // The side borders are added to the measured width, while the height comes from the ribbon's
  // groups. At 96 DPI a group 120 wide in a ribbon with groups 92 high gives 2 + 3 + 120 = 125 by
  // 85.
  return CSize(m_rcBorders.left + m_rcBorders.right + nWidth, nHeight - KTPDpiHelper()->ScaleY(7));
}

BOOL CKTPRibbonGroupPopupToolBar::ProcessNavigationKey(int nCode) {
  if (nCode != 4) HideKeyboardTips();
  if (NavigateGroups(nCode)) return TRUE;
  return CKTPPopupToolBar::ProcessNavigationKey(nCode);
}

void CKTPRibbonGroupPopupToolBar::CreateKeyboardTips() {
  // After ReleaseGroup there is no parent group, and no tips are made.
  CKTPRibbonTab* pTab = m_pParentGroup ? m_pParentGroup->GetParentTab() : nullptr;
  if (!pTab) return;
  CKTPRibbonGroups* pGroups = pTab->GetGroups();
  for (int i = 0; i < pGroups->GetCount(); ++i) {
    CKTPRibbonGroup* pGroup = pGroups->GetAt(i);
    // The popup shows copies, so tips for its own group must go to the copy's controls. The tab's
    // other groups get tips on their own controls, so their keys stay known while the popup is
    // open.
    if (pGroup == m_pParentGroup && pGroup->IsVisible())
      CreateGroupControlsKeyboardTips(m_pRibbonGroup, TRUE);
    else
      CreateGroupControlsKeyboardTips(pGroup, pGroup->IsVisible());
  }
}

CKTPCommandBar* CKTPRibbonGroupPopupToolBar::Clone(BOOL bRecursive) {
  auto* pClone = new CKTPRibbonGroupPopupToolBar(nullptr);
  // The qualified call runs the CKTPCommandBar version, whatever overrides exist. The clone gets
  // what that version copies; no ribbon group is built for it here.
  pClone->CKTPCommandBar::Copy(this, bRecursive);
  return pClone;
}

void CKTPRibbonGroupPopupToolBar::OnMouseMove(UINT nFlags, CPoint point) {
  // Tracks the hot group before the base class handles the move, which may open or close
  // something.
  RibbonPopupTrackHot(this, this, m_pRibbonBar, point);
  CKTPPopupToolBar::OnMouseMove(nFlags, point);
}

LRESULT CKTPRibbonGroupPopupToolBar::OnMouseLeaveMessage(WPARAM, LPARAM) {
  HighlightGroup(nullptr);
  CKTPPopupToolBar::OnMouseLeave();
  return 0;
}

// --- The quick-access overflow popup. ---

CKTPRibbonBarMorePopupToolBar::CKTPRibbonBarMorePopupToolBar(CKTPRibbonBar* pRibbonBar) : m_pRibbonBar(pRibbonBar) {
  m_bHoverSelect = FALSE;
  // Border widths again, scaled for the screen's DPI.
  m_rcBorders = KTPDpiHelper()->ScaleRect(CRect(3, 3, 3, 3));
}

CSize CKTPRibbonBarMorePopupToolBar::GetIconSize() const {
  // Overflow entries take the ribbon's sizes, so they look the same here as on the toolbar.
  return m_pRibbonBar ? m_pRibbonBar->GetIconSize() : CKTPPopupToolBar::GetIconSize();
}

CSize CKTPRibbonBarMorePopupToolBar::GetLargeIconSize(BOOL bAutoSize) const {
  return m_pRibbonBar ? m_pRibbonBar->GetLargeIconSize(bAutoSize) : CKTPPopupToolBar::GetLargeIconSize(bAutoSize);
}

CSize CKTPRibbonBarMorePopupToolBar::GetButtonSize() const {
  return m_pRibbonBar ? m_pRibbonBar->GetButtonSize() : CKTPPopupToolBar::GetButtonSize();
}

void CKTPRibbonBarMorePopupToolBar::DrawBarFrame(CDC* pDC) {
  // The frame comes from the ribbon's painter when the bar has one; otherwise the base class draws
  // it.
  if (CKTPRibbonPaintManager* pPainter = RibbonPopupPainter(m_pRibbonBar))
    pPainter->DrawPopupToolBarFrame(pDC, this);
  else
    CKTPPopupToolBar::DrawBarFrame(pDC);
}
