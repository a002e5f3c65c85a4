// The combo popup bar's list operations and keys, and the gallery combo's
// drop-down. The ordinary list is in KTPControlComboBoxList.cpp.
#include "toolkit/commandbars/controls/combo/KTPControlComboBoxPopupBar.h"

#include "toolkit/commandbars/bars/base/KTPCmdTargetHold.h"
#include "toolkit/commandbars/controls/KTPControlComboBox.h"
#include "toolkit/commandbars/controls/combo/KTPComboBoxKeys.h"
#include "toolkit/commandbars/controls/gallery/KTPControlGallery.h"
#include "toolkit/commandbars/controls/combo/KTPControlComboBoxEditCtrl.h"

// Gives a combo box one way to search, read and move the selection of its drop-down, whatever the
// popup holds. The plain popup bar answers that nothing is there, and the gallery version forwards
// each list operation to its first control. Keys pass from OnHookKeyDown to ProcessHookKeyDown,
// which moves the selection and lets OnKeySelectionMoved tell the combo. For the gallery, a mouse
// release or Return executes the combo, and SetTrackingMode reports opening and closing to its
// site.
IMPLEMENT_SERIAL(CKTPControlComboBoxPopupBar, CKTPPopupBar, VERSIONABLE_SCHEMA | 44)
IMPLEMENT_SERIAL(CKTPControlComboBoxGalleryPopupBar, CKTPControlComboBoxPopupBar, VERSIONABLE_SCHEMA | 44)

namespace {
BOOL IsPageOrArrow(UINT nChar) { return nChar == VK_PRIOR || nChar == VK_NEXT || nChar == VK_UP || nChar == VK_DOWN; }
}  // namespace

CKTPControlComboBoxPopupBar::CKTPControlComboBoxPopupBar() {
  // The bar keeps the mouse while a focused combo holds the mouse
  // manager's capture, and the combo's edit keeps its caret while the
  // drop-down is open.
  m_bIgnoreMouseLock = TRUE;
  m_bHideCaret = FALSE;
}

CKTPControlComboBox* CKTPControlComboBoxPopupBar::GetOwnerCombo() const {
  // Null both when nothing opened the bar and when the opening control is not a combo, so callers
  // must test the result.
  return DYNAMIC_DOWNCAST(CKTPControlComboBox, m_pControlPopup);
}

int CKTPControlComboBoxPopupBar::GetCurSel() const { return -1; }
int CKTPControlComboBoxPopupBar::FindString(int, LPCWSTR) const { return -1; }
int CKTPControlComboBoxPopupBar::FindStringExact(int, LPCWSTR) const { return -1; }
int CKTPControlComboBoxPopupBar::SetTopIndex(int) { return -1; }
void CKTPControlComboBoxPopupBar::SetCurSel(int) {}
void CKTPControlComboBoxPopupBar::GetText(int, CString& strText) const { strText.Empty(); }
// With count and selection both -1, the Down test in ProcessHookKeyDown reads -1 < -2 and fails,
// so the base never steps.
int CKTPControlComboBoxPopupBar::GetCount() const { return -1; }

CKTPCommandBar* CKTPControlComboBoxPopupBar::Clone(BOOL bRecursive) { return CKTPPopupBar::Clone(bRecursive); }

BOOL CKTPControlComboBoxPopupBar::OnHookKeyDown(UINT nChar, LPARAM lParam) {
  CKTPControlComboBox* pOwner = GetOwnerCombo();
  if (!pOwner) return CKTPPopupBar::OnHookKeyDown(nChar, lParam);
  if (nChar == VK_ESCAPE && !pOwner->IsFocused()) return CKTPPopupBar::OnHookKeyDown(nChar, lParam);
  // Zero leaves the key to the focused combo.
  if (nChar == VK_ESCAPE || nChar == VK_TAB) return 0;
  return ProcessHookKeyDown(pOwner, nChar, lParam);
}

void CKTPControlComboBoxPopupBar::OnKeySelectionMoved(CKTPControlComboBox* pCombo, int nOldSelection) {
  // A key that moved nothing, such as Up on the first item, must not replace what the user typed
  // in the edit field.
  if (!pCombo || GetCurSel() == nOldSelection) return;
  pCombo->OnSelChanged();
  if (CKTPControlComboBoxEditCtrl* pEdit = pCombo->GetEditCtrl(); pEdit && pEdit->GetSafeHwnd()) {
    pEdit->SetSel(0, -1);
    pEdit->SendMessage(EM_SCROLLCARET, 0, 0);
  }
}

BOOL CKTPControlComboBoxPopupBar::ProcessHookKeyDown(CKTPControlComboBox* pCombo, UINT nChar, LPARAM lParam) {
  if (!pCombo) return FALSE;
  // Read before the bar sees the key, because the bar's own navigation may move the selection; the
  // step and the change test both start from it.
  const int nOld = GetCurSel();
  const BOOL bAlt = ktp_combo::IsAltDown();
  if (!pCombo->GetDropDown()) {
    if (bAlt && (nChar == VK_UP || nChar == VK_DOWN)) return FALSE;
    if (!bAlt && nChar == VK_F4) return FALSE;
    // The qualified call avoids virtual dispatch, which would come back through OnHookKeyDown to
    // this method without end.
    CKTPCommandBar::OnHookKeyDown(nChar, lParam);
  } else {
    if (bAlt || !IsPageOrArrow(nChar)) return FALSE;
    CKTPCommandBar::OnHookKeyDown(nChar, lParam);
    // One item on from the selection before the key, whatever the bar's
    // own navigation did (a gallery of several columns moves by rows).
    const int nCount = GetCount();
    // With 5 items, Down goes from 1 to 2, and from -1 (nothing selected) to 0. At 4 the test 4 <
    // 4 fails and the bar's own result stands, as it does for the page keys.
    if (nChar == VK_DOWN && nOld < nCount - 1) SetCurSel(nOld + 1);
    if (nChar == VK_UP && nOld > 0) SetCurSel(nOld - 1);
  }
  OnKeySelectionMoved(pCombo, nOld);
  return TRUE;
}

// --- The gallery combo's drop-down. ---

BEGIN_MESSAGE_MAP(CKTPControlComboBoxGalleryPopupBar, CKTPControlComboBoxPopupBar)
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CKTPControlComboBoxGalleryPopupBar::CKTPControlComboBoxGalleryPopupBar() = default;

CKTPControlGallery* CKTPControlComboBoxGalleryPopupBar::GetGallery() const {
  return DYNAMIC_DOWNCAST(CKTPControlGallery, GetControl(0));
}

int CKTPControlComboBoxGalleryPopupBar::GetCurSel() const {
  CKTPControlGallery* pGallery = GetGallery();
  return pGallery ? pGallery->GetSelectedItem() : -1;
}

int CKTPControlComboBoxGalleryPopupBar::FindString(int nStart, LPCWSTR lpszText) const {
  CKTPControlGallery* pGallery = GetGallery();
  return pGallery ? pGallery->FindItem(nStart, lpszText, FALSE) : -1;
}

int CKTPControlComboBoxGalleryPopupBar::FindStringExact(int nStart, LPCWSTR lpszText) const {
  CKTPControlGallery* pGallery = GetGallery();
  return pGallery ? pGallery->FindItem(nStart, lpszText, TRUE) : -1;
}

int CKTPControlComboBoxGalleryPopupBar::SetTopIndex(int nIndex) {
  CKTPControlGallery* pGallery = GetGallery();
  return pGallery ? pGallery->ScrollToItem(nIndex) : -1;
}

void CKTPControlComboBoxGalleryPopupBar::SetCurSel(int nIndex) {
  if (CKTPControlGallery* pGallery = GetGallery()) pGallery->SetSelectedItem(nIndex);
}

void CKTPControlComboBoxGalleryPopupBar::GetText(int nIndex, CString& strText) const {
  CKTPControlGallery* pGallery = GetGallery();
  // Without a gallery the caller's string is emptied, so no earlier text survives in it.
  strText = pGallery ? pGallery->GetItemCaption(nIndex) : CString();
}

int CKTPControlComboBoxGalleryPopupBar::GetCount() const {
  CKTPControlGallery* pGallery = GetGallery();
  return pGallery ? pGallery->GetItemCount() : -1;
}

void CKTPControlComboBoxGalleryPopupBar::OnLButtonUp(UINT nFlags, CPoint point) {
  CKTPControlComboBox* pOwner = GetOwnerCombo();
  CKTPControl* pHit = HitTestControl(point);
  if (!pOwner || !pHit || pHit != GetControl(0) || !GetGallery()) {
    CKTPControlComboBoxPopupBar::OnLButtonUp(nFlags, point);
    return;
  }
  // Both holds last until the return, so that the bar and the combo outlive whatever the two calls
  // set off.
  CKTPCmdTargetHold hold(this);
  CKTPCmdTargetHold holdOwner(pOwner);
  // The combo must take the new selection first, or it would execute with the previous one.
  pOwner->OnSelChanged();
  pOwner->OnExecute();
}

CKTPCommandBar* CKTPControlComboBoxGalleryPopupBar::Clone(BOOL bRecursive) { return CKTPPopupBar::Clone(bRecursive); }

BOOL CKTPControlComboBoxGalleryPopupBar::SetTrackingMode(int bMode, BOOL bSelectFirst, BOOL bKeyboard) {
  // Saved before the base call changes it: comparing old and new state keeps a repeated call with
  // the same mode from notifying the site again.
  const BOOL bWasTracking = m_bTracking;
  CKTPControlComboBox* pOwner = GetOwnerCombo();
  CKTPCmdTargetHold hold(this);
  if (!CKTPPopupBar::SetTrackingMode(bMode, bSelectFirst, bKeyboard)) return FALSE;
  if (!pOwner) return TRUE;
  CKTPCmdTargetHold holdOwner(pOwner);
  if (bMode && !bWasTracking) {
    // The gallery (the first control) is the hot control from the start.
    if (GetControlCount() > 0) SetSelected(0, TRUE);
    // Done before the notification, so that a CBN_DROPDOWN handler finds the list already matched
    // to the combo.
    pOwner->SyncListSelection();
    pOwner->NotifySite(CBN_DROPDOWN);
  } else if (!bMode && bWasTracking) {
    pOwner->NotifySite(CBN_CLOSEUP);
  }
  return TRUE;
}

BOOL CKTPControlComboBoxGalleryPopupBar::OnHookKeyDown(UINT nChar, LPARAM lParam) {
  CKTPControlComboBox* pOwner = GetOwnerCombo();
  if (!pOwner) return CKTPPopupBar::OnHookKeyDown(nChar, lParam);
  CKTPControlComboBoxEditCtrl* pEdit = pOwner->GetEditCtrl();
  // During an IME composition Return must not execute the combo, so the switch is bypassed; with
  // the drop-down open, ProcessHookKeyDown then declines everything but page and arrow keys.
  if (pEdit && pEdit->IsImeComposing()) return ProcessHookKeyDown(pOwner, nChar, lParam);
  switch (nChar) {
    case VK_ESCAPE:
      return pOwner->IsFocused() ? FALSE : CKTPPopupBar::OnHookKeyDown(nChar, lParam);
    case VK_TAB:
      return FALSE;
    case VK_RETURN:
      // Index 0 is the gallery's place, made hot when the bar opens. With another control hot,
      // Return falls through to the common key handling.
      if (m_nSelected == 0) {
        pOwner->OnExecute();
        return TRUE;
      }
      break;
    default:
      break;
  }
  return ProcessHookKeyDown(pOwner, nChar, lParam);
}
