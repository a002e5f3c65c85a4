// What a gallery tells accessibility clients: a list whose children (ids
// index + 1) are its items. The gallery itself (child 0) answers as every
// control does, apart from its role, its child count and where it is.
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/gallery/KTPControlGallery.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"

namespace {

// Callers check pbstr first, since it is written unconditionally. The string is a new BSTR that
// the receiver must free. An empty text still yields a non-null BSTR and S_OK, so only a null
// result counts as failure.
HRESULT AnswerText(LPCWSTR lpszText, BSTR* pbstr) {
  *pbstr = ::SysAllocString(lpszText);
  return *pbstr ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

HRESULT CKTPControlGallery::GetAccessibleChildCount(long* pcountChildren) {
  if (pcountChildren == nullptr) return E_INVALIDARG;
  *pcountChildren = GetItemCount();
  return S_OK;
}

// Items have no accessible object of their own. The null pointer with S_FALSE tells the client to
// keep asking the gallery, passing the child id in varChild.
HRESULT CKTPControlGallery::GetAccessibleChild(VARIANT, IDispatch** ppdispChild) {
  if (ppdispChild == nullptr) return E_INVALIDARG;
  *ppdispChild = nullptr;
  return S_FALSE;
}

HRESULT CKTPControlGallery::GetAccessibleName(VARIANT varChild, BSTR* pszName) {
  const long nChild = GetChildIndex(&varChild);
  // The gallery's own name is delegated before pszName is checked, so the base class receives the
  // pointer as the client passed it.
  if (nChild == CHILDID_SELF) return CKTPControlPopup::GetAccessibleName(varChild, pszName);
  if (pszName == nullptr) return E_INVALIDARG;
  *pszName = nullptr;
  CKTPControlGalleryItems* pItems = GetItems();
  CKTPControlGalleryItem* pItem = pItems ? pItems->GetItem(nChild - 1) : nullptr;
  if (!pItem) return E_INVALIDARG;
  CString strName = pItem->GetCaption();
  CKTPDrawHelpers::StripMnemonics(strName);
  // The test comes after the mnemonics are stripped, so a caption with nothing left, as for a
  // plain swatch, is announced by its tooltip instead.
  if (strName.IsEmpty()) strName = pItem->GetToolTip();
  return AnswerText(strName, pszName);
}

HRESULT CKTPControlGallery::GetAccessibleRole(VARIANT varChild, VARIANT* pvarRole) {
  if (pvarRole == nullptr) return E_INVALIDARG;
  ::VariantInit(pvarRole);
  pvarRole->vt = VT_I4;
  // The id is not looked up here: whatever isn't the gallery itself is reported as a list item.
  pvarRole->lVal = GetChildIndex(&varChild) == CHILDID_SELF ? ROLE_SYSTEM_LIST : ROLE_SYSTEM_LISTITEM;
  return S_OK;
}

HRESULT CKTPControlGallery::GetAccessibleState(VARIANT varChild, VARIANT* pvarState) {
  const long nChild = GetChildIndex(&varChild);
  if (nChild == CHILDID_SELF) return CKTPControlPopup::GetAccessibleState(varChild, pvarState);
  if (pvarState == nullptr) return E_INVALIDARG;
  CKTPControlGalleryItems* pItems = GetItems();
  CKTPControlGalleryItem* pItem = pItems ? pItems->GetItem(nChild - 1) : nullptr;
  if (!pItem) return E_INVALIDARG;
  ::VariantInit(pvarState);
  pvarState->vt = VT_I4;
  pvarState->lVal = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
  // Focus follows the hot item and selection follows the checked one, so they can sit on different
  // children. With m_nSelected 2 and item 0 checked, child 3 reports focused and child 1 selected.
  if (nChild - 1 == m_nSelected) pvarState->lVal |= STATE_SYSTEM_FOCUSED;
  if (IsItemChecked(pItem)) pvarState->lVal |= STATE_SYSTEM_SELECTED;
  return S_OK;
}

HRESULT CKTPControlGallery::GetAccessibleDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) {
  if (GetChildIndex(&varChild) == CHILDID_SELF)
    return CKTPControlPopup::GetAccessibleDefaultAction(varChild, pszDefaultAction);
  if (pszDefaultAction == nullptr) return E_INVALIDARG;
  return AnswerText(L"Click", pszDefaultAction);
}

HRESULT CKTPControlGallery::AccessibleSelect(long flagsSelect, VARIANT varChild) {
  const long nChild = GetChildIndex(&varChild);
  if (nChild == CHILDID_SELF) return CKTPControlPopup::AccessibleSelect(flagsSelect, varChild);
  SetSelectedItem(nChild - 1);
  return S_OK;
}

HRESULT CKTPControlGallery::AccessibleDoDefaultAction(VARIANT varChild) {
  const long nChild = GetChildIndex(&varChild);
  if (nChild == CHILDID_SELF) return CKTPControlPopup::AccessibleDoDefaultAction(varChild);
  CKTPControlGalleryItems* pItems = GetItems();
  // The lookup only rejects ids with no item behind them; the selection below goes by index.
  if (!pItems || !pItems->GetItem(nChild - 1)) return E_INVALIDARG;
  // The item is selected, not run: a preview, as the keyboard gives.
  SetSelectedItem(nChild - 1);
  return S_OK;
}

HRESULT CKTPControlGallery::AccessibleLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight,
                                               VARIANT varChild) {
  if (!pxLeft || !pyTop || !pcxWidth || !pcyHeight) return E_INVALIDARG;
  *pxLeft = *pyTop = *pcxWidth = *pcyHeight = 0;
  // The outputs are already zeroed, so a hidden gallery or one without a window succeeds with an
  // empty rectangle.
  if (!m_pParent || !m_pParent->GetSafeHwnd() || !IsVisible()) return S_OK;
  const long nChild = GetChildIndex(&varChild);
  // Both rectangles are in the parent's client coordinates. An item's is scrolled and clipped to
  // the item area, so a partly visible item reports only its visible part.
  CRect rc = nChild == CHILDID_SELF ? m_rcControl : GetItemDrawRect(nChild - 1);
  m_pParent->ClientToScreen(&rc);
  *pxLeft = rc.left;
  *pyTop = rc.top;
  *pcxWidth = rc.Width();
  *pcyHeight = rc.Height();
  return S_OK;
}

// Narrows the point from the bar's window to the control to an item. Outside the window the answer
// stays VT_EMPTY.
HRESULT CKTPControlGallery::AccessibleHitTest(long xLeft, long yTop, VARIANT* pvarChild) {
  if (pvarChild == nullptr) return E_INVALIDARG;
  ::VariantInit(pvarChild);
  pvarChild->vt = VT_EMPTY;
  if (!m_pParent || !m_pParent->GetSafeHwnd()) return S_FALSE;
  CRect rcWindow;
  m_pParent->GetWindowRect(&rcWindow);
  // This test must precede ScreenToClient, because the window rectangle is in screen coordinates.
  if (!rcWindow.PtInRect(CPoint(xLeft, yTop))) return S_FALSE;
  CPoint pt(xLeft, yTop);
  m_pParent->ScreenToClient(&pt);
  pvarChild->vt = VT_I4;
  pvarChild->lVal = CHILDID_SELF;
  if (!m_rcControl.PtInRect(pt)) return S_FALSE;
  const int nHit = HitTestItem(pt);
  // A hit on index 4 becomes child 5. Where no selectable item lies under the point, the answer
  // remains the gallery itself.
  if (nHit != -1) pvarChild->lVal = nHit + 1;
  return S_OK;
}
