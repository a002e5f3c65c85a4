// CKTPControlGallery: the mouse, the keys, the selection, the live-preview
// notifications and the keyboard's navigation over the positions.
//
// The preview flag follows one rule: set together with KTP_GN_PREVIEWSTART,
// cleared together with KTP_GN_PREVIEWCANCEL or KTP_GN_PREVIEWAPPLY, so the
// site always sees a start before changes and one end after them.
#include <cstdlib>
#include <cstring>

#include "toolkit/commandbars/bars/base/KTPCmdTargetHold.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/controls/gallery/KTPControlGallery.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/system/KTPDpi.h"

namespace {
// The hover delay before a preview starts, and how far a pressed mouse
// moves (96-DPI pixels, per axis) before a drag is reported.
constexpr UINT kHoverDelay = 200;
// The distance must be exceeded, not just reached: at 96 DPI a move of 4 pixels reports nothing
// and one of 5 does.
constexpr int kDragDistance = 4;
// Rows a wheel notch scrolls.
constexpr int kWheelRows = 3;
}  // namespace

void CKTPControlGallery::CancelPreview() {
  if (!m_bPreview) return;
  // The flag goes down before the site is told, so a call that comes back in from the site's
  // handler returns at the test above and no second cancel is sent.
  m_bPreview = FALSE;
  NotifySite(KTP_GN_PREVIEWCANCEL);
}

void CKTPControlGallery::OnSelectedItemChanged() { NotifySite(KTP_GN_SELCHANGE); }

// --- Selection ---

void CKTPControlGallery::SetSelectedItem(int nIndex) {
  CKTPCmdTargetHold hold(this);
  const int nOld = m_nSelected;
  CKTPControlGalleryItems* pItems = GetItems();
  m_nSelected = nIndex;
  m_bHideSelection = FALSE;
  m_bItemPressed = FALSE;
  m_bKeyboardSelected = TRUE;
  const BOOL bClip = pItems && pItems->IsClipItems();
  // Only clipped galleries redraw the two items one by one; otherwise the single redraw of the
  // parent below covers both.
  if (bClip && nOld != -1) RedrawItem(nOld, TRUE);
  EnsureVisible(nIndex);
  if (bClip)
    RedrawItem(nIndex, FALSE);
  else
    RedrawParent(TRUE);
  if (nIndex != -1) {
    // The child id is the index plus 1, because child id 0 stands for the control itself in
    // Windows accessibility events.
    if (m_pParent && m_pParent->GetSafeHwnd())
      AccessibleNotifyWinEvent(EVENT_OBJECT_FOCUS, m_pParent->GetSafeHwnd(), m_nId, nIndex + 1);
    // A selection made here starts the preview at once, while one made by the mouse waits for the
    // hover timer set in TrackHotItem.
    if (!m_bPreview) {
      m_bPreview = TRUE;
      NotifySite(KTP_GN_PREVIEWSTART);
    }
    NotifySite(KTP_GN_PREVIEWCHANGE);
  } else {
    // The change to no item goes out before the cancel, so a running preview ends with its cancel
    // and not with a late change.
    NotifySite(KTP_GN_PREVIEWCHANGE);
    CancelPreview();
  }
  OnSelectedItemChanged();
}

void CKTPControlGallery::HideSelection() {
  CKTPCmdTargetHold hold(this);
  // The index stays in m_nSelected and only this flag hides it. Code that acts on the selection
  // must therefore test both, as OnExecute and OnMouseHover do.
  m_bHideSelection = TRUE;
  m_bKeyboardSelected = FALSE;
  if (m_nSelected != -1) {
    CKTPControlGalleryItems* pItems = GetItems();
    if (pItems && pItems->IsClipItems())
      RedrawItem(m_nSelected, TRUE);
    else
      RedrawParent(TRUE);
  }
  if (m_bPreview) {
    if (m_nSelected != -1) {
      NotifySite(KTP_GN_PREVIEWCHANGE);
      // The site may have ended the preview itself while handling the change.
      CancelPreview();
    } else {
      CancelPreview();
    }
  }
  OnSelectedItemChanged();
}

// Starting from -1 makes GetNextItem begin at the first item for direction 1 and at the last for
// -1, without wrapping.
int CKTPControlGallery::GetFirstSelectable(int nDirection) const { return GetNextItem(-1, nDirection); }

BOOL CKTPControlGallery::OnSetSelected(int bSelected) {
  if (IsShowAsButton()) return CKTPControlPopup::OnSetSelected(bSelected);
  if (bSelected == 0) {
    m_bItemPressed = FALSE;
    m_nHotScrollPart = 0;
    HideSelection();
  } else if ((bSelected == 2 || bSelected == 3) && (m_bHideSelection || m_nSelected == -1)) {
    // With m_pCommandBar set no item is chosen, and OnHookKeyDown then lets Return or Space open
    // the popup. Otherwise 2 enters at the first selectable item and 3 at the last.
    SetSelectedItem(m_pCommandBar ? -1 : GetFirstSelectable(bSelected == 2 ? 1 : -1));
  }
  return CKTPControl::OnSetSelected(bSelected);
}

void CKTPControlGallery::OnCalcDynamicSize(DWORD) {
  m_bHideSelection = FALSE;
  m_bItemPressed = FALSE;
  // In a combo box's list the selected index outlives a new layout; elsewhere each layout starts
  // with none.
  if (!IsInComboBoxList()) m_nSelected = -1;
}

// Climbs from the parent's own class through its bases, so a bar derived from the named one counts
// too. Without a parent the answer is FALSE.
BOOL CKTPControlGallery::IsInComboBoxList() const {
  // By name: the combo box's list bar lives above the gallery.
  for (CRuntimeClass* pClass = m_pParent ? m_pParent->GetRuntimeClass() : nullptr; pClass;
       pClass = pClass->GetBaseClass()) {
    if (strcmp(pClass->m_lpszClassName, "CKTPControlComboBoxGalleryPopupBar") == 0) return TRUE;
  }
  return FALSE;
}

BOOL CKTPControlGallery::OnSetPopup(BOOL bPopup) {
  // The preview ends before the popup state changes, whether the popup opens or closes.
  CancelPreview();
  return CKTPControlPopup::OnSetPopup(bPopup);
}

// --- Mouse ---

void CKTPControlGallery::TrackHotItem(CPoint point) {
  CKTPControlGalleryItems* pItems = GetItems();
  const int nHit = HitTestItem(point);
  if (nHit == -1) {
    // A mouse over no item leaves a keyboard selection alone. This test comes first, so even the
    // point (-1, -1) does not hide such a selection.
    if (m_bKeyboardSelected) return;
    // The point (-1, -1) hides the selection but keeps its index; a miss at another point goes on
    // below and sets the index to -1.
    if (point == CPoint(-1, -1) && m_nSelected != -1) {
      HideSelection();
      return;
    }
  }
  // The keyboard flag is part of the test so that the mouse takes over an item the keys had
  // already selected; OnClick refuses to press it while the flag is set.
  if (nHit != m_nSelected || m_bHideSelection || m_bKeyboardSelected) {
    const int nOld = m_nSelected;
    m_nSelected = nHit;
    m_bHideSelection = FALSE;
    m_bKeyboardSelected = FALSE;
    // Moving to another item drops the press, so the button's release in OnLButtonUp then runs
    // nothing.
    m_bItemPressed = FALSE;
    if (pItems && pItems->IsClipItems()) {
      RedrawItem(nOld, TRUE);
      RedrawItem(nHit, FALSE);
    } else {
      RedrawParent(TRUE);
    }
    // A running preview follows the mouse at once. Otherwise each change of item sets the timer
    // again under the same id, which restarts the delay, so sweeping across items starts no
    // preview.
    if (m_bPreview)
      NotifySite(KTP_GN_PREVIEWCHANGE);
    else if (m_nSelected != -1 && m_pParent && m_pParent->GetSafeHwnd())
      m_pParent->SetTimer(CKTPCommandBar::kTimerHover, kHoverDelay, nullptr);
    if (m_nSelected == -1) CancelPreview();
    OnSelectedItemChanged();
  }
  if (m_bItemPressed && m_ptPressed != CPoint(0, 0) && m_nSelected != -1) {
    CKTPDpi* pDpi = KTPDpiHelper();
    if (std::abs(point.x - m_ptPressed.x) > pDpi->ScaleX(kDragDistance) ||
        std::abs(point.y - m_ptPressed.y) > pDpi->ScaleY(kDragDistance)) {
      // (0, 0) marks the drag as reported, so one press sends at most one KTP_GN_STARTDRAG.
      m_ptPressed = CPoint(0, 0);
      NotifySite(KTP_GN_STARTDRAG);
    }
  }
}

void CKTPControlGallery::OnMouseMove(CPoint point) {
  if (IsShowAsButton()) {
    CKTPControlPopup::OnMouseMove(point);
    return;
  }
  CKTPCmdTargetHold hold(this);
  TrackHotItem(point);
  const int nPart = HitTest(point);
  if (nPart != m_nHotScrollPart) {
    m_nHotScrollPart = nPart;
    RedrawParent(TRUE);
  }
}

void CKTPControlGallery::OnClick(BOOL bKeyboard, CPoint pt) {
  if (IsShowAsButton()) {
    CKTPControlPopup::OnClick(bKeyboard, pt);
    return;
  }
  CKTPCommandBar* pParent = m_pParent;
  if (!pParent) return;
  CKTPCmdTargetHold hold(this);
  if (IsCustomizeMode()) {
    CloseParentPopup();
    pParent->SetSelected(-1);
    if (CKTPCommandBars* pCommandBars = pParent->GetCommandBars()) pCommandBars->SetDragControl(this);
    CustomizeStartDrag(pt);
    return;
  }
  // Keyboard clicks end here because Return and Space reach OnExecute through OnHookKeyDown.
  if (!GetEnabled() || bKeyboard) return;
  CloseParentPopup();
  pParent->SetSelected(m_nIndex);
  // Brings the selected item and the hot scroll part up to date with the click point; the branches
  // below read both, and no mouse move need have come before the click.
  OnMouseMove(pt);
  if (m_nHotScrollPart == ScrollHitPopup) {
    pParent->SetPopuped(m_nIndex);
  } else if (m_nHotScrollPart != ScrollHitNone) {
    if (pParent->GetSafeHwnd())
      TrackMouse(pParent->GetSafeHwnd(), pt, &m_layout, ::GetKeyState(VK_SHIFT) < 0);
  } else if (m_nSelected != -1 && !m_bKeyboardSelected) {
    // The press only arms the item, and OnLButtonUp runs it. A keyboard selection is left out
    // because it survives a click on empty space, which must not press it.
    m_ptPressed = pt;
    m_bItemPressed = TRUE;
    RedrawParent(TRUE);
  }
}

void CKTPControlGallery::OnLButtonUp(CPoint point) {
  if (IsShowAsButton()) {
    CKTPControlPopup::OnLButtonUp(point);
    return;
  }
  if (!m_bItemPressed) return;
  CKTPCmdTargetHold hold(this);
  m_bItemPressed = FALSE;
  RedrawParent(TRUE);
  OnExecute();
}

void CKTPControlGallery::OnExecute() {
  CKTPCmdTargetHold hold(this);
  if (m_bPreview) {
    // The preview is closed as applied before the command runs, so a later CancelPreview, for
    // instance from OnSetPopup, finds nothing to undo.
    m_bPreview = FALSE;
    NotifySite(KTP_GN_PREVIEWAPPLY);
  }
  if (!m_bHideSelection && m_nSelected != -1) {
    CKTPControlGalleryItems* pItems = GetItems();
    CKTPControlGalleryItem* pItem = pItems ? pItems->GetItem(m_nSelected) : nullptr;
    if (pItem && pItem->OnClick()) return;
  }
  CKTPControlPopup::OnExecute();
}

void CKTPControlGallery::OnMouseHover() {
  CKTPCommandBar* pParent = m_pParent;
  if (!pParent) return;
  CKTPCmdTargetHold hold(this);
  // The timer fires some time after it was set, so everything is tested again: the item may be
  // hidden or gone, the keys may have started a preview, or the bar may have selected another
  // control.
  if (!m_bHideSelection && m_nSelected != -1 && !m_bPreview && pParent->GetSelectedIndex() == m_nIndex) {
    m_bPreview = TRUE;
    NotifySite(KTP_GN_PREVIEWSTART);
    NotifySite(KTP_GN_PREVIEWCHANGE);
  }
  if (pParent->m_bHoverSelect) CKTPControlPopup::OnMouseHover();
}

BOOL CKTPControlGallery::OnMouseWheel(UINT, short zDelta, CPoint) {
  CKTPControlGalleryItems* pItems = GetItems();
  if (!pItems) return FALSE;
  // Only the sign of the wheel delta counts, not its size. With rows 20 high a step is 60, so from
  // position 100 it asks for 160 on a negative delta and 40 on a positive one.
  const int nRows = kWheelRows * pItems->GetItemSize().cy;
  ScrollTo(zDelta < 0 ? m_nScrollPos + nRows : m_nScrollPos - nRows);
  return TRUE;
}

// --- Keys ---

BOOL CKTPControlGallery::OnHookKeyDown(UINT nChar, LPARAM) {
  if (!IsFocused()) return FALSE;
  CKTPCmdTargetHold hold(this);
  if (m_nSelected == -1 && m_pCommandBar) {
    if ((nChar == VK_RETURN || nChar == VK_SPACE) && m_pParent) {
      m_pParent->SetPopuped(m_nIndex, TRUE);
      return TRUE;
    }
    return FALSE;
  }
  CKTPDrawHelpers::KeyToLayout(m_pParent, nChar);
  switch (nChar) {
    case VK_TAB: {
      const int nDirection = ::GetKeyState(VK_SHIFT) < 0 ? -1 : 1;
      // GetNextItem wraps, and a wrap shows as a step against the direction: with five plain
      // items, Tab on item 4 gives 0, which is not above 4.
      const int nNext = GetNextItem(m_nSelected, nDirection);
      // Wrapping round hands the key to the bar, which moves on.
      if (nNext == -1 || (nDirection > 0 ? nNext <= m_nSelected : nNext >= m_nSelected)) return FALSE;
      SetSelectedItem(nNext);
      return TRUE;
    }
    case VK_RETURN:
    case VK_SPACE:
      OnExecute();
      return FALSE;
    case VK_PRIOR:
    case VK_NEXT:
      SetSelectedItem(GetNextInPage(m_nSelected, nChar == VK_PRIOR ? -1 : 1));
      return TRUE;
    case VK_HOME:
    case VK_END:
      SetSelectedItem(GetFirstSelectable(nChar == VK_HOME ? 1 : -1));
      return TRUE;
    case VK_LEFT:
    case VK_RIGHT:
      SetSelectedItem(GetNextInRow(m_nSelected, nChar == VK_LEFT ? -1 : 1));
      return TRUE;
    case VK_UP:
    case VK_DOWN: {
      const int nDirection = nChar == VK_UP ? -1 : 1;
      int nNext = GetNextInColumn(m_nSelected, nDirection);
      if (nNext == -1) {
        // Wraps only when the gallery is the sole stop in its collection, so GetNext comes back to
        // it. Otherwise the key is left to move on to another control.
        if (!m_pControls || m_pControls->GetNext(m_nIndex, nDirection) != m_nIndex) return FALSE;
        // Up wraps to the last item, Down to the first.
        nNext = GetFirstSelectable(nDirection);
        if (nNext == -1) return FALSE;
      }
      SetSelectedItem(nNext);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// --- Navigation ---

int CKTPControlGallery::GetNextItem(int nIndex, int nDirection) const {
  CKTPControlGalleryItems* pItems = GetItems();
  const int nCount = pItems ? pItems->GetItemCount() : 0;
  if (nCount == 0) return -1;
  // One wrap is allowed, and only from a real start, so the loop ends even when all items are
  // labels. For label, A, B, going forward from B (2) runs past the end to 0, skips the label and
  // answers 1.
  BOOL bCanWrap = nIndex != -1;
  int i = (nIndex == -1 && nDirection == -1) ? nCount - 1 : nIndex + nDirection;
  for (;;) {
    if (i < 0 || i >= nCount) {
      if (!bCanWrap) return -1;
      bCanWrap = FALSE;
      i = nDirection > 0 ? 0 : nCount - 1;
    }
    if (i == nIndex) return nIndex;
    if (!pItems->GetItem(i)->IsLabel()) return i;
    i += nDirection;
  }
}

int CKTPControlGallery::GetNextInRow(int nIndex, int nDirection) const {
  CKTPControlGalleryItems* pItems = GetItems();
  const int nCount = GetPositionCount();
  if (!pItems || nIndex < 0 || nIndex >= nCount || nIndex >= pItems->GetItemCount()) return -1;
  const int cxItem = pItems->GetItemSize().cx;
  // With room for fewer than two columns, Left and Right step through the whole list: a width of
  // 50 with items 30 wide is below 60.
  if (cxItem == 0 || GetItemsRect().Width() < 2 * cxItem) return GetNextItem(nIndex, nDirection);
  auto isEmpty = [this](int i) { return ::IsRectEmpty(&m_arrPositions[i].rcItem) != FALSE; };
  if (nDirection < 0) {
    if (!m_arrPositions[nIndex].bBeginRow) {
      for (int i = nIndex - 1; i >= 0; --i)
        if (!isEmpty(i)) return i;
      return -1;
    }
    // Left from the first position of a row goes to the last non-empty one of the same row. If the
    // row is 3 to 5, nEnd stops at 6 and the answer is 5.
    int nEnd = nIndex + 1;
    while (nEnd < nCount && !m_arrPositions[nEnd].bBeginRow) ++nEnd;
    for (int i = nEnd - 1; i > nIndex; --i)
      if (!isEmpty(i)) return i;
    return nIndex;
  }
  for (int i = nIndex + 1; i < nCount && !m_arrPositions[i].bBeginRow; ++i)
    if (!isEmpty(i)) return i;
  // Right from the end of a row returns to its start: from 5 in the row 3 to 5, the walk back
  // stops at 3.
  int nStart = nIndex;
  while (nStart > 0 && !m_arrPositions[nStart].bBeginRow) --nStart;
  return nStart;
}

int CKTPControlGallery::GetNextInColumn(int nIndex, int nDirection) const {
  CKTPControlGalleryItems* pItems = GetItems();
  const int nCount = GetPositionCount();
  if (!pItems || pItems->GetItemCount() == 0) return -1;
  if (nIndex < 0 || nIndex >= nCount || nIndex >= pItems->GetItemCount()) return GetNextItem(-1, nDirection);
  // A column is recognised by an equal left edge, not by counting. With left edges 0, 20 and 40,
  // Down from index 1 passes 2 and 3 and stops at 4. With no match the answer is -1, and the
  // caller decides on wrapping.
  const int nLeft = m_arrPositions[nIndex].rcItem.left;
  for (int i = nIndex + nDirection; i >= 0 && i < nCount; i += nDirection) {
    const GALLERYITEM_POSITION& pos = m_arrPositions[i];
    if (pos.pItem->IsLabel() || ::IsRectEmpty(&pos.rcItem)) continue;
    if (pos.rcItem.left == nLeft) return i;
  }
  return -1;
}

int CKTPControlGallery::GetNextInPage(int nIndex, int nDirection) const {
  CKTPControlGalleryItems* pItems = GetItems();
  const int nCount = GetPositionCount();
  if (!pItems || pItems->GetItemCount() == 0 || nCount == 0) return -1;
  if (nIndex < 0 || nIndex >= nCount) {
    nIndex = GetFirstSelectable(nDirection);
    if (nIndex < 0 || nIndex >= nCount) return -1;
  }
  const int nPage = GetItemsRect().Height();
  int nResult = nIndex;
  if (nDirection < 0) {
    const int nTop = m_arrPositions[nIndex].rcItem.top;
    for (int i = nIndex - 1; i >= 0; --i) {
      const GALLERYITEM_POSITION& pos = m_arrPositions[i];
      const int nDistance = nTop - pos.rcItem.top;
      if (nDistance > nPage) break;
      // Each fitting item replaces the one before, so the farthest within a page wins. With a page
      // of 100 and single-item rows of 20, index 10 reaches 6 (distance 80); 5 is exactly 100 away
      // and not taken, and 4 ends the loop.
      if (nDistance < nPage && !pos.pItem->IsLabel()) nResult = i;
    }
  } else {
    const int nBottom = m_arrPositions[nIndex].rcItem.bottom;
    for (int i = nIndex + 1; i < nCount; ++i) {
      const GALLERYITEM_POSITION& pos = m_arrPositions[i];
      // Going down, the bottom edges are compared instead of the tops. If nothing fits, the start
      // index is the answer and the selection stays.
      const int nDistance = pos.rcItem.bottom - nBottom;
      if (nDistance > nPage) break;
      if (nDistance < nPage && !pos.pItem->IsLabel()) nResult = i;
    }
  }
  return nResult;
}
