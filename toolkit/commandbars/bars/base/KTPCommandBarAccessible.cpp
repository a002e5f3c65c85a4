// What a bar tells accessibility clients, and its answer to WM_GETOBJECT.
//
// A bar is an object whose children are its controls: child n (1-based) is
// the control with index n - 1, hidden ones included, so that a client's
// ids stay valid while the layout hides and shows controls. Where a client
// wants a child as an object it gets a new proxy of the control, which
// outlives the control safely.
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"

#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/controls/KTPControls.h"

namespace {

// A BSTR copy of the text; E_OUTOFMEMORY when it cannot be made.
HRESULT AnswerText(LPCWSTR lpszText, BSTR* pbstr) {
  *pbstr = ::SysAllocString(lpszText);
  return *pbstr ? S_OK : E_OUTOFMEMORY;
}

// The window rectangle, in screen coordinates.
CRect WindowRect(HWND hWnd) {
  CRect rc(0, 0, 0, 0);
  ::GetWindowRect(hWnd, &rc);
  return rc;
}

void SetEmpty(VARIANT* pvar) {
  ::VariantInit(pvar);
  pvar->vt = VT_EMPTY;
}

}  // namespace

HRESULT CKTPCommandBar::GetAccessibleParent(IDispatch** ppdispParent) {
  if (ppdispParent == nullptr) return E_INVALIDARG;
  *ppdispParent = nullptr;
  // A popup bar hangs below the control that opened it, not below a window:
  // that is where a client walking up from a menu item expects to arrive.
  if (const CKTPPopupBar* pPopupBar = DYNAMIC_DOWNCAST(CKTPPopupBar, this)) {
    CKTPControl* pOpener = pPopupBar->GetControlPopup();
    if (pOpener == nullptr) return E_FAIL;
    *ppdispParent = pOpener->CreateAccessibleProxy();
    return S_OK;
  }
  if (GetSafeHwnd() == nullptr) return E_FAIL;
  const HRESULT hr = AccessibleObjectFromWindow(m_hWnd, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                                reinterpret_cast<void**>(ppdispParent));
  if (FAILED(hr)) *ppdispParent = nullptr;
  return hr;
}

HRESULT CKTPCommandBar::GetAccessibleChildCount(long* pcountChildren) {
  if (pcountChildren == nullptr) return E_INVALIDARG;
  *pcountChildren = GetControlCount();
  return S_OK;
}

HRESULT CKTPCommandBar::GetAccessibleChild(VARIANT varChild, IDispatch** ppdispChild) {
  if (ppdispChild == nullptr) return E_INVALIDARG;
  *ppdispChild = nullptr;
  const long nChild = GetChildIndex(&varChild);
  if (nChild >= 1 && nChild <= GetControlCount()) {
    if (CKTPControl* pControl = GetControl(nChild - 1)) *ppdispChild = pControl->CreateAccessibleProxy();
  }
  return S_OK;
}

HRESULT CKTPCommandBar::GetAccessibleName(VARIANT varChild, BSTR* pszName) {
  if (pszName == nullptr) return E_INVALIDARG;
  *pszName = nullptr;
  const long nChild = GetChildIndex(&varChild);
  // An id the variant rules cannot read (-1) names the bar itself.
  if (nChild == CHILDID_SELF || nChild == -1) {
    return AnswerText(m_strTitle, pszName);
  }
  CKTPControl* pControl = nChild > 0 && nChild <= GetControlCount() ? GetControl(nChild - 1) : nullptr;
  if (pControl == nullptr) return E_INVALIDARG;
  // The same name the control's own object gives, whichever way it is asked.
  return AnswerText(pControl->GetAccessibleNameText(), pszName);
}

HRESULT CKTPCommandBar::GetAccessibleRole(VARIANT varChild, VARIANT* pvarRole) {
  if (pvarRole == nullptr) return E_INVALIDARG;
  SetEmpty(pvarRole);
  const long nChild = GetChildIndex(&varChild);
  if (nChild < 0 || nChild > GetControlCount()) return E_INVALIDARG;
  pvarRole->vt = VT_I4;
  if (nChild > 0) {
    pvarRole->lVal = ROLE_SYSTEM_MENUITEM;
  } else {
    pvarRole->lVal = m_barType == ktpBarTypeMenuBar ? ROLE_SYSTEM_MENUBAR
                     : m_barType == ktpBarTypePopup ? ROLE_SYSTEM_MENUPOPUP
                                                    : ROLE_SYSTEM_TOOLBAR;
  }
  return S_OK;
}

HRESULT CKTPCommandBar::GetAccessibleState(VARIANT varChild, VARIANT* pvarState) {
  if (pvarState == nullptr) return E_INVALIDARG;
  SetEmpty(pvarState);
  const long nChild = GetChildIndex(&varChild);
  if (nChild < 0 || nChild > GetControlCount()) return E_INVALIDARG;
  long nState = IsVisible() ? 0 : STATE_SYSTEM_INVISIBLE;
  if (nChild > 0) {
    nState |= STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
    if (nChild - 1 == m_nSelected) nState |= STATE_SYSTEM_SELECTED | STATE_SYSTEM_FOCUSED | STATE_SYSTEM_HOTTRACKED;
  }
  pvarState->vt = VT_I4;
  pvarState->lVal = nState;
  return S_OK;
}

HRESULT CKTPCommandBar::AccessibleLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight,
                                           VARIANT varChild) {
  if (pxLeft == nullptr || pyTop == nullptr || pcxWidth == nullptr || pcyHeight == nullptr) return E_INVALIDARG;
  *pxLeft = *pyTop = *pcxWidth = *pcyHeight = 0;
  const long nChild = GetChildIndex(&varChild);
  if (nChild < 0 || nChild > GetControlCount()) return E_INVALIDARG;
  if (GetSafeHwnd() == nullptr) return S_OK;
  CRect rc = WindowRect(m_hWnd);
  if (nChild > 0) {
    CKTPControl* pControl = GetControl(nChild - 1);
    if (pControl == nullptr) return E_INVALIDARG;
    // Controls are placed in client coordinates; mapping (rather than adding
    // the window's corner) also holds for a bar with a frame or laid out
    // right to left.
    rc = pControl->GetRect();
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(&rc), 2);
    rc.NormalizeRect();
  }
  *pxLeft = rc.left;
  *pyTop = rc.top;
  *pcxWidth = rc.Width();
  *pcyHeight = rc.Height();
  return S_OK;
}

HRESULT CKTPCommandBar::AccessibleHitTest(long xLeft, long yTop, VARIANT* pvarChild) {
  if (pvarChild == nullptr) return E_INVALIDARG;
  SetEmpty(pvarChild);
  if (GetSafeHwnd() == nullptr) return S_FALSE;
  CPoint pt(xLeft, yTop);
  if (!WindowRect(m_hWnd).PtInRect(pt)) return S_FALSE;
  ::ScreenToClient(m_hWnd, &pt);
  if (CKTPControl* pControl = m_pControls ? m_pControls->HitTest(pt) : nullptr) {
    pvarChild->vt = VT_DISPATCH;
    pvarChild->pdispVal = pControl->CreateAccessibleProxy();
  } else {
    pvarChild->vt = VT_I4;
    pvarChild->lVal = CHILDID_SELF;
  }
  return S_OK;
}

LRESULT CKTPCommandBar::OnGetObject(WPARAM wParam, LPARAM lParam) {
  // The object id travels as a 32-bit value; on 64-bit systems the upper
  // half of lParam may or may not carry its sign.
  const LONG idObject = static_cast<LONG>(static_cast<DWORD>(lParam));
  if (idObject == OBJID_CLIENT || idObject == OBJID_MENU) return LresultFromObject(wParam);
  if (idObject >= 1 && idObject <= 0xFFFFFE) {
    CKTPControl* pControl = m_pControls ? m_pControls->FindControl(static_cast<int>(idObject)) : nullptr;
    if (pControl == nullptr) return static_cast<LRESULT>(E_FAIL);
    return pControl->LresultFromObject(wParam);
  }
  return Default();
}
