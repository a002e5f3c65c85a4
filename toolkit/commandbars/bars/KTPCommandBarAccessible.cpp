// What a bar tells accessibility clients, and its answer to WM_GETOBJECT.
#include "toolkit/commandbars/bars/KTPCommandBar.h"

// The class name in front of this call and the ones below is essential: an unqualified call would
// find this same method again and recurse until the stack ran out. Results and output pointers
// pass through unchanged.
HRESULT CKTPCommandBar::GetAccessibleParent(IDispatch** ppdispParent) {
  return CKTPAccessible::GetAccessibleParent(ppdispParent);
}
HRESULT CKTPCommandBar::GetAccessibleChildCount(long* pcountChildren) {
  return CKTPAccessible::GetAccessibleChildCount(pcountChildren);
}
HRESULT CKTPCommandBar::GetAccessibleChild(VARIANT varChild, IDispatch** ppdispChild) {
  return CKTPAccessible::GetAccessibleChild(varChild, ppdispChild);
}
HRESULT CKTPCommandBar::GetAccessibleName(VARIANT varChild, BSTR* pszName) {
  return CKTPAccessible::GetAccessibleName(varChild, pszName);
}
HRESULT CKTPCommandBar::GetAccessibleRole(VARIANT varChild, VARIANT* pvarRole) {
  return CKTPAccessible::GetAccessibleRole(varChild, pvarRole);
}
HRESULT CKTPCommandBar::GetAccessibleState(VARIANT varChild, VARIANT* pvarState) {
  return CKTPAccessible::GetAccessibleState(varChild, pvarState);
}
// The child comes last here, after the four outputs, whereas the name, role and state calls take
// it first.
HRESULT CKTPCommandBar::AccessibleLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight,
                                           VARIANT varChild) {
  return CKTPAccessible::AccessibleLocation(pxLeft, pyTop, pcxWidth, pcyHeight, varChild);
}
HRESULT CKTPCommandBar::AccessibleHitTest(long xLeft, long yTop, VARIANT* pvarChild) {
  return CKTPAccessible::AccessibleHitTest(xLeft, yTop, pvarChild);
}

// Default() passes on the message being handled with its original parameters, which is why neither
// is named here. It is therefore only meaningful while a window message is being dispatched.
LRESULT CKTPCommandBar::OnGetObject(WPARAM, LPARAM) { return Default(); }
