// What the ribbon's tab row tells accessibility clients: a page-tab list
// whose children are its tabs.

#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/tabs/KTPRibbonControlTab.h"
#include "toolkit/ribbon/tabs/KTPRibbonTab.h"

namespace {

// The tab a child id names: null for the row itself (0) and for an id
// beyond the tabs (*pbBad set).
CKTPTabManagerItem* RibbonAccessibleTab(const CKTPRibbonControlTab* pRow, VARIANT& varChild, BOOL* pbBad) {
  // Child ids start at 1 for the tabs: with three tabs, ids 1 to 3 give items 0 to 2, while 4 or a
  // negative id finds no item and is marked bad.
  const long nChild = CKTPAccessible::GetChildIndex(&varChild);
  *pbBad = FALSE;
  // Null with *pbBad FALSE means the row itself, so callers test bBad before they look at the
  // item.
  if (nChild == CHILDID_SELF) return nullptr;
  CKTPTabManagerItem* pItem = nChild > 0 ? pRow->GetItem(static_cast<int>(nChild - 1)) : nullptr;
  if (!pItem) *pbBad = TRUE;
  return pItem;
}

// Treats *pvar as an uninitialised output: VariantInit frees nothing that the variant held before.
void RibbonAccessibleI4(VARIANT* pvar, long nValue) {
  ::VariantInit(pvar);
  pvar->vt = VT_I4;
  pvar->lVal = nValue;
}

}  // namespace

// Hidden tabs count too, which keeps child id = index + 1 true; GetAccessibleState marks them
// invisible.
HRESULT CKTPRibbonControlTab::GetAccessibleChildCount(long* pcountChildren) {
  if (!pcountChildren) return E_INVALIDARG;
  *pcountChildren = GetItemCount();
  return S_OK;
}

HRESULT CKTPRibbonControlTab::GetAccessibleDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) {
  if (!pszDefaultAction) return E_INVALIDARG;
  BOOL bBad = FALSE;
  CKTPTabManagerItem* pItem = RibbonAccessibleTab(this, varChild, &bBad);
  if (bBad) return E_INVALIDARG;
  if (!pItem) return CKTPControlPopup::GetAccessibleDefaultAction(varChild, pszDefaultAction);
  *pszDefaultAction = ::SysAllocString(L"Switch");
  // SysAllocString gives null only for lack of memory here, as the source text is not null. The
  // caller frees the string.
  return *pszDefaultAction ? S_OK : E_OUTOFMEMORY;
}

HRESULT CKTPRibbonControlTab::GetAccessibleName(VARIANT varChild, BSTR* pszName) {
  if (!pszName) return E_INVALIDARG;
  BOOL bBad = FALSE;
  CKTPTabManagerItem* pItem = RibbonAccessibleTab(this, varChild, &bBad);
  if (bBad) return E_INVALIDARG;
  if (!pItem) return CKTPControlPopup::GetAccessibleName(varChild, pszName);
  // A copy, so stripping the mnemonic leaves the tab's own caption as it is.
  CString strName = pItem->GetCaption();
  CKTPDrawHelpers::StripMnemonics(strName);
  *pszName = ::SysAllocString(strName);
  return *pszName ? S_OK : E_OUTOFMEMORY;
}

HRESULT CKTPRibbonControlTab::GetAccessibleRole(VARIANT varChild, VARIANT* pvarRole) {
  if (!pvarRole) return E_INVALIDARG;
  BOOL bBad = FALSE;
  CKTPTabManagerItem* pItem = RibbonAccessibleTab(this, varChild, &bBad);
  if (bBad) return E_INVALIDARG;
  RibbonAccessibleI4(pvarRole, pItem ? ROLE_SYSTEM_PAGETAB : ROLE_SYSTEM_PAGETABLIST);
  return S_OK;
}

HRESULT CKTPRibbonControlTab::GetAccessibleState(VARIANT varChild, VARIANT* pvarState) {
  if (!pvarState) return E_INVALIDARG;
  BOOL bBad = FALSE;
  CKTPTabManagerItem* pItem = RibbonAccessibleTab(this, varChild, &bBad);
  if (bBad) return E_INVALIDARG;
  long nState = 0;
  if (pItem) {
    nState = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
    // Focus inside the row is reported on the selected tab, in line with the focus event that
    // SetSelectedItem raises for that child id.
    if (pItem == GetSelectedItem()) nState |= STATE_SYSTEM_SELECTED | STATE_SYSTEM_FOCUSED;
    if (!pItem->IsVisible()) nState |= STATE_SYSTEM_INVISIBLE;
  } else {
    nState = STATE_SYSTEM_FOCUSABLE;
    CKTPCommandBar* pParent = GetParent();
    // The row counts as invisible if any link fails: no parent, no window, a hidden window, or the
    // control itself hidden.
    if (!pParent || !pParent->GetSafeHwnd() || !::IsWindowVisible(pParent->GetSafeHwnd()) || !IsVisible())
      nState |= STATE_SYSTEM_INVISIBLE;
  }
  RibbonAccessibleI4(pvarState, nState);
  return S_OK;
}

HRESULT CKTPRibbonControlTab::AccessibleLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight,
                                                 VARIANT varChild) {
  // All four outputs are required; they are zeroed before the child id is checked, so a bad id
  // still leaves defined values.
  if (!pxLeft || !pyTop || !pcxWidth || !pcyHeight) return E_INVALIDARG;
  *pxLeft = *pyTop = *pcxWidth = *pcyHeight = 0;
  BOOL bBad = FALSE;
  CKTPTabManagerItem* pItem = RibbonAccessibleTab(this, varChild, &bBad);
  if (bBad) return E_INVALIDARG;
  CKTPCommandBar* pParent = GetParent();
  // With nothing on screen the call succeeds with an empty rectangle at 0,0.
  if (!pParent || !pParent->GetSafeHwnd() || !IsVisible()) return S_OK;
  // Both rectangles are in the bar's client coordinates, while clients expect screen coordinates;
  // the two corners are mapped together.
  CRect rc = pItem ? pItem->GetRect() : GetRect();
  ::MapWindowPoints(pParent->GetSafeHwnd(), nullptr, reinterpret_cast<LPPOINT>(&rc), 2);
  // Should the mapping swap left and right, as a mirrored window can, this keeps the width from
  // going negative.
  rc.NormalizeRect();
  *pxLeft = rc.left;
  *pyTop = rc.top;
  *pcxWidth = rc.Width();
  *pcyHeight = rc.Height();
  return S_OK;
}

HRESULT CKTPRibbonControlTab::AccessibleHitTest(long xLeft, long yTop, VARIANT* pvarChild) {
  if (!pvarChild) return E_INVALIDARG;
  ::VariantInit(pvarChild);
  CKTPCommandBar* pParent = GetParent();
  if (!pParent || !pParent->GetSafeHwnd()) return S_FALSE;
  CRect rcWindow;
  pParent->GetWindowRect(&rcWindow);
  CPoint pt(xLeft, yTop);
  // The point arrives in screen coordinates: it is tested against the window first, then converted
  // for the row's client rectangle. A miss returns S_FALSE and leaves the variant empty.
  if (!rcWindow.PtInRect(pt)) return S_FALSE;
  pParent->ScreenToClient(&pt);
  if (!GetRect().PtInRect(pt)) return S_FALSE;
  CKTPTabManagerItem* pItem = HitTest(pt);
  // A hit on tab 0 gives child 1; a point in the row but on no tab gives the row itself.
  RibbonAccessibleI4(pvarChild, pItem ? pItem->GetIndex() + 1 : CHILDID_SELF);
  return S_OK;
}

HRESULT CKTPRibbonControlTab::AccessibleDoDefaultAction(VARIANT varChild) {
  BOOL bBad = FALSE;
  CKTPTabManagerItem* pItem = RibbonAccessibleTab(this, varChild, &bBad);
  if (bBad) return E_INVALIDARG;
  if (!pItem) return CKTPControlPopup::AccessibleDoDefaultAction(varChild);
  // Goes through the manager's selection by index, as the "Switch" action promises.
  SetCurSel(pItem->GetIndex());
  return S_OK;
}

HRESULT CKTPRibbonControlTab::AccessibleSelect(long flagsSelect, VARIANT varChild) {
  BOOL bBad = FALSE;
  CKTPTabManagerItem* pItem = RibbonAccessibleTab(this, varChild, &bBad);
  if (bBad) return E_INVALIDARG;
  // The flags matter only for the row itself; for a tab the call simply selects it.
  if (!pItem) return CKTPControlPopup::AccessibleSelect(flagsSelect, varChild);
  pItem->Select();
  return S_OK;
}
