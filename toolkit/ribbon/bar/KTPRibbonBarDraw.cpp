// The ribbon bar's painting and the states it shows: the bar drawn in the
// look's ribbon painter's order (fill, caption, groups area, tab row,
// groups, the other controls, the customise marks), the backstage view's
// hold on the controls, the hot group under the mouse, and what tracking,
// showing and colour changes do to the bar.

#include "toolkit/commandbars/bars/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/frame/KTPCommandBarsFrameHook.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/ribbon/backstage/KTPRibbonBackstageView.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"
#include "toolkit/ribbon/paint/KTPRibbonPaintManager.h"
#include "toolkit/ribbon/tabs/KTPRibbonControlTab.h"
#include "toolkit/ribbon/tabs/KTPRibbonGroups.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

namespace {

BOOL RibbonDrawMeets(const CRect& rc, const CRect& rcClip) {
  CRect rcCommon;
  return rcCommon.IntersectRect(&rc, &rcClip);
}

void RibbonDrawDragFrame(CDC* pDC, CRect rc) {
  pDC->Draw3dRect(&rc, RGB(0, 0, 0), RGB(0, 0, 0));
  rc.DeflateRect(1, 1);
  pDC->Draw3dRect(&rc, RGB(0, 0, 0), RGB(0, 0, 0));
}

}  // namespace

void CKTPRibbonBar::DrawCommandBar(CDC* pDC, CRect rcClipBox) {
  if (!pDC || !pDC->GetSafeHdc()) return;
  CKTPRibbonPaintManager* pPainter = GetRibbonPaintManager();
  CKTPPaintManager* pPaintManager = GetPaintManager();
  if (!pPainter || !pPaintManager) {
    CKTPMenuBar::DrawCommandBar(pDC, rcClipBox);
    return;
  }
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  CFont* pOldFont = pPaintManager->GetRegularFont() ? pDC->SelectObject(pPaintManager->GetRegularFont()) : nullptr;

  pPainter->FillRibbonBar(pDC, this);
  if (HasFrameHook()) {
    if (RibbonDrawMeets(m_rcCaption, rcClipBox)) pPainter->DrawRibbonFrameCaption(pDC, this, IsFrameActive());
  } else if (m_bShowCaptionAlways && RibbonDrawMeets(m_rcCaption, rcClipBox)) {
    pPainter->DrawRibbonCaptionBar(pDC, this, IsFrameActive());
  }

  CKTPRibbonTab* pSelected = GetSelectedTab();
  const BOOL bGroups = IsGroupsVisible() && !m_bCaptionOnly;
  if (bGroups) pPainter->FillGroupsArea(pDC, pSelected, m_rcGroups);

  if (CKTPTabPaintManager* pTabPaint = GetTabPaintManager()) {
    pTabPaint->m_bNoPrefix = !ShowsKeyboardCues();
    if (m_pControlTab && m_bTabsVisible && !m_bCaptionOnly && RibbonDrawMeets(m_rcTabControl, rcClipBox))
      pTabPaint->DrawTabControl(m_pControlTab, pDC, m_rcTabControl);
  }

  if (bGroups && pSelected) {
    CKTPRibbonGroups* pGroups = pSelected->GetGroups();
    for (int i = 0; pGroups && i < pGroups->GetCount(); ++i) {
      CKTPRibbonGroup* pGroup = pGroups->GetAt(i);
      if (pGroup->IsVisible() && RibbonDrawMeets(pGroup->GetRect(), rcClipBox)) pGroup->Draw(pDC, rcClipBox);
    }
  }

  for (int i = 0; i < GetControlCount(); ++i) {
    CKTPControl* pControl = GetControl(i);
    if (!pControl || pControl->GetRibbonGroup() || !pControl->IsVisible()) continue;
    if (m_bCaptionOnly && (pControl->GetFlags() & ktpFlagRibbonCaptionOnly)) continue;
    if (RibbonDrawMeets(pControl->GetRect(), rcClipBox)) pControl->Draw(pDC);
  }

  CKTPCommandBars* pCommandBars = GetCommandBars();
  if (pCommandBars && pCommandBars->IsCustomizeMode()) {
    CKTPControl* pDrag = pCommandBars->GetDragControl();
    if (pDrag && pDrag->GetParent() == this && pDrag->IsVisible()) {
      CKTPRibbonGroup* pGroup = pDrag->GetRibbonGroup();
      // A group's popup button stands for its group while dragged.
      if (pGroup && pDrag == pGroup->GetControlGroupPopup() && pGroup->IsVisible())
        RibbonDrawDragFrame(pDC, pGroup->GetRect());
      else
        RibbonDrawDragFrame(pDC, pDrag->GetRect());
    }
    if (!m_rcMarker.IsRectEmpty()) DrawInsertionMarker(pDC);
  }

  if (pOldFont) pDC->SelectObject(pOldFont);
  pDC->SetBkMode(nOldMode);
}

// --- The backstage view's hold on the bar. ---

BOOL CKTPRibbonBar::IsBackstageVisible() const {
  auto* pButton = DYNAMIC_DOWNCAST(CKTPControlPopup, m_pControlSystemButton);
  if (!pButton || !pButton->GetPopuped()) return FALSE;
  CKTPCommandBar* pPopup = pButton->GetCommandBar();
  return pPopup && pPopup->m_bTracking && pPopup->IsKindOf(RUNTIME_CLASS(CKTPRibbonBackstageView));
}

int CKTPRibbonBar::IsControlEnabled(const CKTPControl* pControl) const {
  if (!pControl || !IsBackstageVisible()) return -1;
  if (pControl == m_pControlSystemButton || (pControl->GetFlags() & ktpFlagManualUpdate)) return -1;
  if (pControl->IsKindOf(RUNTIME_CLASS(CKTPRibbonBarControlCaptionButton))) return -1;
  return 0;
}

// --- Tracking, visibility, colours. ---

BOOL CKTPRibbonBar::SetTrackingMode(int bMode, BOOL bSelectFirst, BOOL bKeyboard) {
  CBarHold hold(this);
  if (m_pControlTab) m_pControlTab->PerformMouseMove(m_hWnd, CPoint(-1, -1));
  if (bMode || m_bTracking) HighlightGroup(nullptr);
  const BOOL bLeaving = !bMode && m_bTracking;
  const BOOL bResult = CKTPMenuBar::SetTrackingMode(bMode, bSelectFirst, bKeyboard);
  if (bLeaving) {
    auto* pButton = DYNAMIC_DOWNCAST(CKTPControlPopup, m_pControlSystemButton);
    if (pButton && pButton->GetPopuped()) pButton->OnSetPopup(FALSE);
  }
  return bResult;
}

void CKTPRibbonBar::SetVisible(BOOL bVisible) {
  const BOOL bWasVisible = IsVisible();
  CKTPMenuBar::SetVisible(bVisible);
  if (bWasVisible != IsVisible())
    if (CKTPCommandBarsFrameHook* pHook = GetFrameHook()) pHook->RecalcFrameLayout();
}

void CKTPRibbonBar::OnShowWindow(BOOL bShow, UINT nStatus) {
  CKTPMenuBar::OnShowWindow(bShow, nStatus);
  CKTPCommandBarsFrameHook* pHook = GetFrameHook();
  if (!pHook || m_bRibbonBarVisible == bShow) return;
  m_bRibbonBarVisible = bShow;
  pHook->RecalcFrameLayout();
}

void CKTPRibbonBar::OnSysColorChange() {
  CKTPMenuBar::OnSysColorChange();
  if (CKTPRibbonPaintManager* pPainter = GetRibbonPaintManager()) pPainter->RefreshMetrics();
  if (CKTPTabPaintManager* pTabPaint = GetTabPaintManager()) pTabPaint->RefreshMetrics();
}

// --- The frame's title. ---

// The caption shows the site's title: a new one lays the bar out (and so
// redraws it) at this idle time.
LRESULT CKTPRibbonBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam) {
  CWnd* pSite = HasFrameHook() ? GetSite() : nullptr;
  if (pSite && pSite->GetSafeHwnd() && GetSafeHwnd()) {
    CString strTitle;
    pSite->GetWindowText(strTitle);
    if (strTitle != m_strCaptionText) m_dwIdleFlags |= KTP_IDLE_DELAYLAYOUT;
  }
  return CKTPMenuBar::OnIdleUpdateCmdUI(wParam, lParam);
}

// --- The hot group. ---

void CKTPRibbonBar::OnMouseMove(UINT nFlags, CPoint point) {
  CKTPMouseManager* pMouse = KTPMouseManager();
  const BOOL bFree = pMouse->GetTrackedCount() == 0 && CKTPMouseManager::IsTopParentActive(m_hWnd) &&
                     !pMouse->IsMouseLocked(this) && m_nSelected == -1;
  CKTPRibbonGroup* pHot = nullptr;
  if (bFree) {
    CKTPRibbonPaintManager* pPainter = GetRibbonPaintManager();
    if (pPainter && pPainter->m_bHotTrackingGroups) pHot = HitTestGroup(point);
    if (m_pControlTab) m_pControlTab->PerformMouseMove(m_hWnd, point);
  }
  if (pHot != GetHighlightedGroup()) {
    HighlightGroup(pHot);
    if (pHot) pMouse->TrackMouseLeave(m_hWnd);
  }
  CKTPMenuBar::OnMouseMove(nFlags, point);
}

void CKTPRibbonBar::OnMouseLeave() {
  if (m_pControlTab) m_pControlTab->PerformMouseMove(m_hWnd, CPoint(-1, -1));
  HighlightGroup(nullptr);
  CKTPMenuBar::OnMouseLeave();
}
