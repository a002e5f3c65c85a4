// What a control tells accessibility clients.
#include "toolkit/commandbars/controls/KTPControl.h"

HRESULT CKTPControl::GetAccessibleParent(IDispatch** ppdispParent) {
  return CKTPAccessible::GetAccessibleParent(ppdispParent);
}
HRESULT CKTPControl::GetAccessibleChildCount(long* pcountChildren) {
  return CKTPAccessible::GetAccessibleChildCount(pcountChildren);
}
HRESULT CKTPControl::GetAccessibleChild(VARIANT varChild, IDispatch** ppdispChild) {
  return CKTPAccessible::GetAccessibleChild(varChild, ppdispChild);
}
HRESULT CKTPControl::GetAccessibleName(VARIANT varChild, BSTR* pszName) {
  return CKTPAccessible::GetAccessibleName(varChild, pszName);
}
HRESULT CKTPControl::GetAccessibleDescription(VARIANT varChild, BSTR* pszDescription) {
  return CKTPAccessible::GetAccessibleDescription(varChild, pszDescription);
}
HRESULT CKTPControl::GetAccessibleRole(VARIANT varChild, VARIANT* pvarRole) {
  return CKTPAccessible::GetAccessibleRole(varChild, pvarRole);
}
HRESULT CKTPControl::GetAccessibleState(VARIANT varChild, VARIANT* pvarState) {
  return CKTPAccessible::GetAccessibleState(varChild, pvarState);
}
HRESULT CKTPControl::GetAccessibleKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut) {
  return CKTPAccessible::GetAccessibleKeyboardShortcut(varChild, pszKeyboardShortcut);
}
HRESULT CKTPControl::GetAccessibleDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) {
  return CKTPAccessible::GetAccessibleDefaultAction(varChild, pszDefaultAction);
}
HRESULT CKTPControl::AccessibleSelect(long flagsSelect, VARIANT varChild) {
  return CKTPAccessible::AccessibleSelect(flagsSelect, varChild);
}
HRESULT CKTPControl::AccessibleLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight,
                                        VARIANT varChild) {
  return CKTPAccessible::AccessibleLocation(pxLeft, pyTop, pcxWidth, pcyHeight, varChild);
}
HRESULT CKTPControl::AccessibleHitTest(long xLeft, long yTop, VARIANT* pvarChild) {
  return CKTPAccessible::AccessibleHitTest(xLeft, yTop, pvarChild);
}
HRESULT CKTPControl::AccessibleDoDefaultAction(VARIANT varChild) {
  return CKTPAccessible::AccessibleDoDefaultAction(varChild);
}
