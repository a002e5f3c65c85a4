// A ribbon group's controls, state, rectangle and drawing.

#include "toolkit/ribbon/group/KTPRibbonGroup.h"

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlAction.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/paint/KTPRibbonPaintManager.h"
#include "toolkit/ribbon/persistence/KTPRibbonPersist.h"
#include "toolkit/ribbon/popups/KTPRibbonPopupBars.h"
#include "toolkit/ribbon/tabs/KTPRibbonGroups.h"
#include "toolkit/ribbon/tabs/KTPRibbonTab.h"
#include "toolkit/ribbon/layout/KTPRibbonGroupLayout.h"

// Keeps a ribbon group's controls in its own array and in step with the parent bar's collection,
// where they form one run directly before the group's option button, with the popup button behind
// it. Whether the option button is in the bar decides if a new control enters both places at once
// or waits in the array for OnGroupAdded. OnGroupRemoved takes everything out of the bar again. A
// hide flag on the controls follows the group's visibility and the selected tab. SetRect switches
// between the popup button of a reduced group and the option button, and Draw paints whatever is
// visible.
IMPLEMENT_SERIAL(CKTPRibbonGroup, CKTPCmdTarget, VERSIONABLE_SCHEMA | 44)

void KTPRibbonSetHideFlag(CKTPControl* pControl, DWORD dwFlag, BOOL bSet) {
  if (!pControl) return;
  // Only the given bits change, so a control hidden for another reason as well stays hidden when
  // this one is cleared.
  const DWORD dwFlags = bSet ? (pControl->GetHideFlags() | dwFlag) : (pControl->GetHideFlags() & ~dwFlag);
  if (dwFlags != pControl->GetHideFlags()) pControl->SetHideFlags(dwFlags);
}

// Both buttons exist for the whole life of the group, which holds a reference to each until its
// destructor. They enter a bar only in OnGroupAdded.
CKTPRibbonGroup::CKTPRibbonGroup() {
  m_pControlGroupOption = new CKTPRibbonGroupOption();
  m_pControlGroupOption->SetRibbonGroup(this);

  m_pControlGroupPopup = new CKTPRibbonGroupControlPopup(this);
  m_pControlGroupPopup->SetRibbonGroup(this);
}

// Popups showing the group are released first, while its controls and buttons still exist.
CKTPRibbonGroup::~CKTPRibbonGroup() {
  CKTPRibbonGroupPopupToolBar::ReleaseGroup(this);
  // Records of a layout pass that never finished.
  delete static_cast<CKTPRibbonGroupLayout*>(m_pLayoutInfo);
  m_pLayoutInfo = nullptr;
  RemoveAll();
  // The back pointers are cleared before the release, since another holder of a reference may keep
  // a button alive longer than the group.
  if (m_pControlGroupOption) {
    m_pControlGroupOption->SetRibbonGroup(nullptr);
    m_pControlGroupOption->InternalRelease();
    m_pControlGroupOption = nullptr;
  }
  if (m_pControlGroupPopup) {
    m_pControlGroupPopup->SetRibbonGroup(nullptr);
    m_pControlGroupPopup->SetGroup(nullptr);
    m_pControlGroupPopup->InternalRelease();
    m_pControlGroupPopup = nullptr;
  }
}

BOOL CKTPRibbonGroup::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // This one pair of code and id repaints the parent bar and counts as handled even when there is
  // no bar. Everything else goes to the base class.
  if (nCode == -2 && nID == 1) {
    if (m_pParentBar) m_pParentBar->Redraw(nullptr, FALSE);
    return TRUE;
  }
  return CKTPCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// --- Where the controls live. ---

CKTPControls* CKTPRibbonGroup::GetBarControls() const { return m_pParentBar ? m_pParentBar->GetControls() : nullptr; }

// The option button's collection pointer is the sign of membership. A parent bar alone is not
// enough: the group may know its bar and hold controls before OnGroupAdded has put them there.
BOOL CKTPRibbonGroup::IsAttached() const {
  CKTPControls* pControls = GetBarControls();
  return pControls && m_pControlGroupOption && m_pControlGroupOption->GetControls() == pControls;
}

// Call this before the control goes into m_arrControls, because the run's start is worked out from
// the count without it.
void CKTPRibbonGroup::InsertIntoBar(CKTPControl* pControl, int nIndex) {
  CKTPControls* pControls = GetBarControls();
  if (!pControls || !IsAttached()) return;
  // The group's run ends just before its option button; nIndex counts from
  // the run's start.
  const int nRunStart = m_pControlGroupOption->GetIndex() - GetCount();
  // With the option button at index 12 and three controls, the run starts at 9, so nIndex 1
  // inserts at 10 and nIndex 3 inserts at 12, just before the button.
  pControls->InsertAt(pControl, nRunStart + nIndex);
}

void CKTPRibbonGroup::UpdateTabHideFlag(CKTPControl* pControl) const {
  if (!pControl) return;
  BOOL bShown = m_bVisible;
  // The selected tab matters only on the ribbon bar itself. A group placed on another bar, such as
  // a popup, follows m_bVisible alone.
  if (bShown && m_pRibbonBar && m_pParentBar == static_cast<CKTPCommandBar*>(m_pRibbonBar)) {
    CKTPRibbonTab* pTab = GetParentTab();
    bShown = pTab && pTab == m_pRibbonBar->GetSelectedTab();
  }
  KTPRibbonSetHideFlag(pControl, ktpHideRibbonTab, !bShown);
}

// --- Controls. ---

CKTPControl* CKTPRibbonGroup::Add(CKTPControl* pControl, int nId, int nIndex) {
  if (!pControl) return nullptr;
  pControl->SetID(nId);
  return Attach(pControl, nIndex);
}

CKTPControl* CKTPRibbonGroup::Attach(CKTPControl* pControl, int nIndex) {
  if (!pControl) return nullptr;
  // An index of -1, or one past the end, means append.
  if (nIndex < 0 || nIndex > GetCount()) nIndex = GetCount();
  // The bar's collection takes the caller's reference, the group holds a
  // second one; a group outside a bar holds only the caller's until it
  // joins one (OnGroupAdded).
  pControl->SetRibbonGroup(this);
  if (IsAttached()) {
    InsertIntoBar(pControl, nIndex);
    pControl->InternalAddRef();
  }
  // This has to follow InsertIntoBar: counting the new control too early would start the run one
  // place too far to the left.
  m_arrControls.InsertAt(nIndex, pControl);
  UpdateTabHideFlag(pControl);
  return pControl;
}

// The bar's collection creates the control here, so this form returns null until the group is
// attached, unlike the one that takes a finished control.
CKTPControl* CKTPRibbonGroup::Add(int controlType, int nId, int nIndex) {
  CKTPControls* pControls = GetBarControls();
  if (!pControls || !IsAttached()) return nullptr;
  if (nIndex < 0 || nIndex > GetCount()) nIndex = GetCount();
  const int nRunStart = m_pControlGroupOption->GetIndex() - GetCount();
  CKTPControl* pControl = pControls->Add(controlType, nId, nullptr, nRunStart + nIndex);
  if (!pControl) return nullptr;
  pControl->SetRibbonGroup(this);
  // The bar's collection keeps the reference the control was created with; this one is the
  // group's.
  pControl->InternalAddRef();
  m_arrControls.InsertAt(nIndex, pControl);
  UpdateTabHideFlag(pControl);
  return pControl;
}

CKTPControl* CKTPRibbonGroup::AddClone(CKTPControl* pSource, int nIndex, BOOL bRecursive) {
  if (!pSource) return nullptr;
  if (nIndex < 0 || nIndex > GetCount()) nIndex = GetCount();
  CObject* pObject = pSource->GetRuntimeClass()->CreateObject();
  CKTPControl* pControl = DYNAMIC_DOWNCAST(CKTPControl, pObject);
  if (!pControl) {
    // The class may have produced nothing or an object that is not a control. Deleting null does
    // nothing, so one path serves both cases.
    delete pObject;
    return nullptr;
  }
  const BOOL bAttached = IsAttached();
  if (bAttached) InsertIntoBar(pControl, nIndex);
  m_arrControls.InsertAt(nIndex, pControl);
  if (bAttached) pControl->InternalAddRef();
  pControl->Copy(pSource, bRecursive);
  // Set after Copy, so the clone belongs to this group whatever Copy did with the pointer.
  pControl->SetRibbonGroup(this);
  UpdateTabHideFlag(pControl);
  return pControl;
}

void CKTPRibbonGroup::Remove(CKTPControl* pControl) {
  if (!pControl) return;
  INT_PTR nIndex = -1;
  for (INT_PTR i = 0; i < m_arrControls.GetSize(); ++i) {
    if (m_arrControls[i] == pControl) {
      nIndex = i;
      break;
    }
  }
  if (nIndex < 0) return;
  // The group pointer and the array entry go before the bar's collection is called, so its
  // OnControlRemoved sees a control without a group and does not call back. When the removal began
  // in the bar, GetControls is already null and that step is skipped.
  pControl->SetRibbonGroup(nullptr);
  m_arrControls.RemoveAt(nIndex);
  if (CKTPControls* pControls = pControl->GetControls()) pControls->Remove(pControl);
  // Gives up the group's reference. For a control that never entered a bar this may be the last
  // one, so callers must not use the pointer afterwards unless they hold their own.
  pControl->InternalRelease();
}

void CKTPRibbonGroup::RemoveAll() {
  for (int i = GetCount() - 1; i >= 0; --i) {
    // Removing one control may take others with it, so the count is read again each time. If five
    // controls shrink to two after the first removal, indexes 3 and 2 are skipped and the loop
    // goes on at 1.
    if (i >= GetCount()) continue;
    Remove(m_arrControls[i]);
  }
}

int CKTPRibbonGroup::IndexOf(const CKTPControl* pControl) const {
  for (int i = 0; i < GetCount(); ++i) {
    if (m_arrControls[i] == pControl) return i;
  }
  return -1;
}

// --- State. ---

BOOL CKTPRibbonGroup::IsVisible() const {
  if (!m_bVisible) return FALSE;
  // Without a ribbon bar, or on a bar other than the ribbon, there is no tab selection to consult.
  if (!m_pRibbonBar || m_pParentBar != static_cast<CKTPCommandBar*>(m_pRibbonBar)) return TRUE;
  CKTPRibbonTab* pTab = GetParentTab();
  return pTab && pTab == m_pRibbonBar->GetSelectedTab();
}

void CKTPRibbonGroup::SetVisible(BOOL bVisible) {
  if (m_bVisible == bVisible) return;
  m_bVisible = bVisible;
  for (int i = 0; i < GetCount(); ++i) UpdateTabHideFlag(m_arrControls[i]);
  UpdateTabHideFlag(m_pControlGroupOption);
  UpdateTabHideFlag(m_pControlGroupPopup);
  // The layout runs after all hide flags are updated, so it already works with the new visibility.
  if (m_pParentBar) m_pParentBar->OnRecalcLayout();
}

BOOL CKTPRibbonGroup::IsHighlighted() const {
  CKTPRibbonScrollableBar* pScrollable = CKTPRibbonScrollableBar::FromCommandBar(m_pParentBar);
  return pScrollable && pScrollable->GetHighlightedGroup() == this;
}

CKTPRibbonTab* CKTPRibbonGroup::GetParentTab() const { return m_pParent ? m_pParent->GetParentTab() : nullptr; }

CRect CKTPRibbonGroup::GetCaptionRect() const {
  CRect rc = m_rcGroup;
  // The caption is a strip along the bottom edge: with a bottom of 90 and a caption height of 17
  // it starts at 73. Without a ribbon bar the strip has no height.
  rc.top = rc.bottom - (m_pRibbonBar ? m_pRibbonBar->GetGroupCaptionHeight() : 0);
  return rc;
}

int CKTPRibbonGroup::GetCaptionWidth(CDC* pDC) {
  int nWidth = 0;
  if (pDC && !m_strCaption.IsEmpty()) {
    // The look's group caption font; without a ribbon painter, the bar's
    // regular font.
    CKTPRibbonPaintManager* pPainter = m_pRibbonBar ? m_pRibbonBar->GetRibbonPaintManager() : nullptr;
    CKTPPaintManager* pPaintManager = m_pParentBar ? m_pParentBar->GetPaintManager() : nullptr;
    CFont* pFont = pPainter ? pPainter->GetGroupCaptionFont() : pPaintManager ? pPaintManager->GetRegularFont() : nullptr;
    CFont* pOldFont = pFont ? pDC->SelectObject(pFont) : nullptr;
    nWidth = pDC->GetTextExtent(m_strCaption).cx;
    if (pOldFont) pDC->SelectObject(pOldFont);
  }
  // The option button takes as much width as the caption is high, so a text of 60 with a caption
  // height of 17 needs 77. This room is added even when there is no text or no device context.
  if (m_bShowOptionButton && m_pRibbonBar) nWidth += m_pRibbonBar->GetGroupCaptionHeight();
  return nWidth;
}

// --- Joining and leaving a tab. ---

void CKTPRibbonGroup::OnGroupAdded() {
  CKTPControls* pControls = GetBarControls();
  // A second call for an attached group does nothing, so no control is appended or referenced
  // twice.
  if (!pControls || IsAttached()) return;

  // Controls read or made before the group joined enter the bar first, in
  // order, and keep the run just before the option button.
  for (int i = 0; i < GetCount(); ++i) {
    CKTPControl* pControl = m_arrControls[i];
    if (pControl->GetControls()) continue;
    pControls->Append(pControl);
    // Append hands the reference held so far to the bar's collection, and this adds the group's
    // own, the same balance Attach leaves.
    pControl->InternalAddRef();
    pControl->SetRibbonGroup(this);
    UpdateTabHideFlag(pControl);
  }

  // From here on IsAttached is true. The button must come after the controls, because insert
  // positions are counted back from its index.
  pControls->Append(m_pControlGroupOption);
  m_pControlGroupOption->InternalAddRef();
  m_pControlGroupOption->SetRibbonGroup(this);
  UpdateTabHideFlag(m_pControlGroupOption);
  m_pControlGroupOption->SetID(m_nId);

  pControls->Append(m_pControlGroupPopup);
  m_pControlGroupPopup->SetCaption(m_strCaption);
  m_pControlGroupPopup->m_strDescriptionText.Empty();
  m_pControlGroupPopup->InternalAddRef();
  m_pControlGroupPopup->SetRibbonGroup(this);
  m_pControlGroupPopup->SetGroup(this);
  UpdateTabHideFlag(m_pControlGroupPopup);

  // A group being read touches no action of the owner: the load binds them
  // once all of it was read (a refused load leaves the actions as they were).
  if (!ktp_ribbon::IsHoldingActions()) BindAction();
}

// Both buttons share the action found under the group's id, which is created if there is none.
// Without a parent bar, or with actions disabled, nothing is bound.
void CKTPRibbonGroup::BindAction() {
  CKTPCommandBars* pCommandBars = m_pParentBar ? m_pParentBar->GetCommandBars() : nullptr;
  if (!pCommandBars || !pCommandBars->IsActionsEnabled()) return;
  CKTPControlAction* pAction = pCommandBars->FindAction(m_nId);
  if (!pAction) pAction = pCommandBars->CreateAction(m_nId);
  if (!pAction) return;
  // Only an empty caption is filled in, so an action that already has its own text keeps it.
  if (pAction->GetCaption().IsEmpty()) pAction->SetCaption(m_strCaption);
  m_pControlGroupPopup->SetAction(pAction);
  m_pControlGroupOption->SetAction(pAction);
}

void CKTPRibbonGroup::OnGroupRemoved() {
  // A popup showing the group closes with it, while its button is still
  // the bar's (the bar closes its open control through it).
  CKTPRibbonGroupPopupToolBar::ReleaseGroup(this);
  // The controls are released here, not kept for later: a group that joins a tab again brings only
  // its two buttons unless it has been filled anew.
  RemoveAll();
  // The buttons lose their group first: a group's own buttons are kept by
  // the bar's collection only while they belong to it.
  if (m_pControlGroupPopup && m_pControlGroupPopup->GetControls()) {
    m_pControlGroupPopup->SetRibbonGroup(nullptr);
    m_pControlGroupPopup->SetGroup(nullptr);
    m_pControlGroupPopup->GetControls()->Remove(m_pControlGroupPopup);
  }
  // The bar must not go on pointing at a group that has left it.
  if (CKTPRibbonScrollableBar* pScrollable = CKTPRibbonScrollableBar::FromCommandBar(m_pParentBar)) {
    if (pScrollable->GetHighlightedGroup() == this) pScrollable->SetHighlightedGroup(nullptr);
  }
  // The option button leaves last, so IsAttached stays true until the rest of the group is out of
  // the bar.
  if (m_pControlGroupOption && m_pControlGroupOption->GetControls()) {
    m_pControlGroupOption->SetRibbonGroup(nullptr);
    m_pControlGroupOption->GetControls()->Remove(m_pControlGroupOption);
  }
  // Owned still: they return to the group for a later OnGroupAdded.
  if (m_pControlGroupOption) m_pControlGroupOption->SetRibbonGroup(this);
  if (m_pControlGroupPopup) {
    m_pControlGroupPopup->SetRibbonGroup(this);
    m_pControlGroupPopup->SetGroup(this);
  }
}

void CKTPRibbonGroup::SetIconId(int nIconId) {
  m_nIconId = nIconId;
  if (m_pControlGroupPopup) m_pControlGroupPopup->m_nIconId = nIconId;
}

// --- Copying. ---

void CKTPRibbonGroup::Copy(CKTPRibbonGroup* pSource) {
  if (!pSource || pSource == this) return;
  m_nId = pSource->m_nId;
  m_nIconId = pSource->m_nIconId;
  m_bShowOptionButton = pSource->m_bShowOptionButton;
  m_strCaption = pSource->m_strCaption;
  // The copy points to the source's parent, so GetParentTab finds the same tab, though nothing
  // here adds the copy to that parent's groups. The rectangle and the reduced state are not
  // copied.
  m_pParent = pSource->m_pParent;
  m_bControlsGrouping = pSource->m_bControlsGrouping;
  m_bControlsCentering = pSource->m_bControlsCentering;
  m_bAlignLabels = pSource->m_bAlignLabels;
  m_bVisible = pSource->m_bVisible;
  m_nAllowReduce = pSource->m_nAllowReduce;

  RemoveAll();
  for (int i = 0; i < pSource->GetCount(); ++i) {
    // AddClone has just set the tab flag by this group's own state. It is cleared again so that
    // the copy's controls are not hidden on account of a tab.
    if (CKTPControl* pControl = AddClone(pSource->GetAt(i), i, FALSE))
      KTPRibbonSetHideFlag(pControl, ktpHideRibbonTab, FALSE);
  }
  m_pControlGroupOption->Copy(pSource->m_pControlGroupOption);
  KTPRibbonSetHideFlag(m_pControlGroupOption, ktpHideRibbonTab, FALSE);
  m_pControlGroupPopup->Copy(pSource->m_pControlGroupPopup);
  // The button opens this group, never the source's (it may be another
  // ribbon's, or gone after a load).
  m_pControlGroupPopup->SetGroup(this);
  KTPRibbonSetHideFlag(m_pControlGroupPopup, ktpHideRibbonTab, FALSE);
}

// --- Rectangle and drawing. ---

void CKTPRibbonGroup::SetRect(CRect rc) {
  m_rcGroup = rc;
  // A reduced group is shown as its popup button alone, which fills the whole rectangle; otherwise
  // that button is hidden.
  if (m_bReduced) {
    KTPRibbonSetHideFlag(m_pControlGroupPopup, ktpHideWrap, FALSE);
    m_pControlGroupPopup->SetRect(rc);
    m_pControlGroupPopup->SetWrap(TRUE);
  } else {
    KTPRibbonSetHideFlag(m_pControlGroupPopup, ktpHideWrap, TRUE);
  }

  if (!m_bShowOptionButton) {
    KTPRibbonSetHideFlag(m_pControlGroupOption, ktpHideGeneric, TRUE);
  } else if (m_bReduced) {
    KTPRibbonSetHideFlag(m_pControlGroupOption, ktpHideWrap, TRUE);
  } else {
    m_pControlGroupOption->SetWrap(TRUE);
    // Both flags are cleared because either may remain from an earlier call, one from a group
    // without an option button and the other from a reduced one.
    KTPRibbonSetHideFlag(m_pControlGroupOption, ktpHideGeneric | ktpHideWrap, FALSE);
    const int nCaption = m_pRibbonBar ? m_pRibbonBar->GetGroupCaptionHeight() : 0;
    const CSize szOption = m_pRibbonBar ? m_pRibbonBar->GetGroupOptionButtonSize() : CSize(0, 0);
    const int nRight = rc.right - KTPDpiHelper()->ScaleX(2);
    const int nBottom = rc.bottom - KTPDpiHelper()->ScaleY(2);
    // The left and top edges are those of a button centred in a caption-sized square at the
    // corner, while the right and bottom edges stay at the inset. With a right edge of 200, an
    // inset of 2, a caption height of 17 and a button width of 15, left is 198 + 8 - 7 - 17 = 182
    // and right is 198.
    m_pControlGroupOption->SetRect(CRect(nRight + nCaption / 2 - szOption.cx / 2 - nCaption,
                                         nBottom + nCaption / 2 - szOption.cy / 2 - nCaption, nRight, nBottom));
  }
}

void CKTPRibbonGroup::Draw(CDC* pDC, CRect rcClipBox) {
  if (!pDC) return;
  if (m_pRibbonBar) m_pRibbonBar->DrawGroupFrame(pDC, this);
  CKTPControl* pPrevious = nullptr;
  for (int i = 0; i < GetCount(); ++i) {
    CKTPControl* pControl = m_arrControls[i];
    if (!pControl->IsVisible()) continue;
    // The first visible control has no predecessor and so gets no separator. With controls
    // grouping on, a control marked as wrapped gets none either.
    if (pControl->GetBeginGroup() && pPrevious && m_pParentBar) {
      CKTPPaintManager* pPaintManager = m_pParentBar->GetPaintManager();
      if (pPaintManager) {
        if (!m_bControlsGrouping)
          pPaintManager->DrawBarSeparator(pDC, m_pParentBar, pControl, TRUE);
        else if (!pControl->GetWrap())
          pPaintManager->DrawSeparatorBetweenControls(pDC, m_pParentBar, pPrevious, pControl, TRUE);
      }
    }
    CRect rcIntersect;
    if (rcIntersect.IntersectRect(rcClipBox, pControl->GetRect())) pControl->Draw(pDC);
    // A control outside the clip box still counts as the previous one, so a partial repaint places
    // separators as a full one does.
    pPrevious = pControl;
  }
  if (m_pControlGroupPopup->IsVisible()) m_pControlGroupPopup->Draw(pDC);
  if (m_pControlGroupOption->IsVisible()) m_pControlGroupOption->Draw(pDC);
}

// Places the visible controls side by side at their own sizes, without gaps, below a space of one
// caption height. With the group's left at 10, a margin of 4 and widths of 22 and 40, they start
// at 14 and 36. Hidden controls take no room and keep their old rectangles.
void CKTPRibbonGroup::ArrangeInRow(CDC* pDC) {
  int x = m_rcGroup.left + KTPDpiHelper()->ScaleX(4);
  const int y = m_rcGroup.top + (m_pRibbonBar ? m_pRibbonBar->GetGroupCaptionHeight() : 0);
  for (int i = 0; i < GetCount(); ++i) {
    CKTPControl* pControl = m_arrControls[i];
    if (!pControl->IsVisible()) continue;
    const CSize sz = pControl->GetSize(pDC);
    pControl->SetRect(CRect(x, y, x + sz.cx, y + sz.cy));
    x += sz.cx;
  }
}

// The group layout's steps (OnBeforeCalcSize .. RepositionControls) are in
// toolkit/ribbon/layout/KTPRibbonGroupCalc.cpp.
