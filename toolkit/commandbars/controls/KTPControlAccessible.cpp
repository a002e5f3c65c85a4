// What a control tells accessibility clients.
//
// A control is an object of its own with no simple children: only
// CHILDID_SELF names it. A control with a popup bar has that bar as its one
// child, so a client can walk from a menu item into its submenu and back.
#include "toolkit/commandbars/controls/KTPControl.h"

#include "toolkit/commandbars/bars/base/KTPCmdTargetHold.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"

namespace {

// A BSTR copy of the text; E_OUTOFMEMORY when it cannot be made.
HRESULT AnswerText(LPCWSTR lpszText, BSTR* pbstr) {
  *pbstr = ::SysAllocString(lpszText);
  return *pbstr ? S_OK : E_OUTOFMEMORY;
}

void SetEmpty(VARIANT* pvar) {
  ::VariantInit(pvar);
  pvar->vt = VT_EMPTY;
}

BOOL IsSelf(VARIANT& varChild) { return CKTPAccessible::GetChildIndex(&varChild) == CHILDID_SELF; }

}  // namespace

CString CKTPControl::GetAccessibleNameText() const {
  CString strName = GetCaption();
  CKTPPaintManager::StripMnemonics(strName);
  // A button that shows only its icon has no caption: its tooltip is what
  // a sighted user reads for it, so it is the name a listener hears.
  if (strName.IsEmpty()) strName = GetTooltip();
  const CString strShortcut = GetShortcutText();
  if (!strShortcut.IsEmpty()) strName += L'\t' + strShortcut;
  return strName;
}

HRESULT CKTPControl::GetAccessibleParent(IDispatch** ppdispParent) {
  if (ppdispParent == nullptr) return E_INVALIDARG;
  *ppdispParent = nullptr;
  if (m_pParent == nullptr) return E_FAIL;
  *ppdispParent = m_pParent->CreateAccessibleProxy();
  return S_OK;
}

HRESULT CKTPControl::GetAccessibleChildCount(long* pcountChildren) {
  if (pcountChildren == nullptr) return E_INVALIDARG;
  *pcountChildren = GetCommandBar() != nullptr ? 1 : 0;
  return S_OK;
}

HRESULT CKTPControl::GetAccessibleChild(VARIANT varChild, IDispatch** ppdispChild) {
  if (ppdispChild == nullptr) return E_INVALIDARG;
  *ppdispChild = nullptr;
  if (GetChildIndex(&varChild) == 1) {
    if (CKTPCommandBar* pPopupBar = GetCommandBar()) *ppdispChild = pPopupBar->CreateAccessibleProxy();
  }
  return S_OK;
}

HRESULT CKTPControl::GetAccessibleName(VARIANT varChild, BSTR* pszName) {
  if (pszName == nullptr) return E_INVALIDARG;
  *pszName = nullptr;
  if (!IsSelf(varChild)) return E_INVALIDARG;
  return AnswerText(GetAccessibleNameText(), pszName);
}

HRESULT CKTPControl::GetAccessibleDescription(VARIANT varChild, BSTR* pszDescription) {
  if (pszDescription == nullptr) return E_INVALIDARG;
  *pszDescription = nullptr;
  if (!IsSelf(varChild)) return E_INVALIDARG;
  return AnswerText(GetDescription(), pszDescription);
}

HRESULT CKTPControl::GetAccessibleRole(VARIANT varChild, VARIANT* pvarRole) {
  if (pvarRole == nullptr) return E_INVALIDARG;
  SetEmpty(pvarRole);
  if (!IsSelf(varChild)) return E_INVALIDARG;
  if (m_pParent == nullptr || m_pParent->GetSafeHwnd() == nullptr) return E_INVALIDARG;
  const int barType = m_pParent->GetType();
  long nRole = ROLE_SYSTEM_MENUITEM;
  if (barType == ktpBarTypeNormal || barType == ktpBarTypeRibbon)
    nRole = GetCommandBar() != nullptr ? ROLE_SYSTEM_BUTTONMENU : ROLE_SYSTEM_PUSHBUTTON;
  pvarRole->vt = VT_I4;
  pvarRole->lVal = nRole;
  return S_OK;
}

HRESULT CKTPControl::GetAccessibleState(VARIANT varChild, VARIANT* pvarState) {
  if (pvarState == nullptr) return E_INVALIDARG;
  SetEmpty(pvarState);
  if (!IsSelf(varChild)) return E_INVALIDARG;
  long nState = STATE_SYSTEM_FOCUSABLE;
  if (GetSelected()) nState |= STATE_SYSTEM_SELECTED | STATE_SYSTEM_FOCUSED | STATE_SYSTEM_HOTTRACKED;
  if (m_pParent == nullptr || !m_pParent->IsVisible() || !IsVisible()) nState |= STATE_SYSTEM_INVISIBLE;
  if (!GetEnabled()) nState |= STATE_SYSTEM_UNAVAILABLE;
  if (GetChecked()) nState |= STATE_SYSTEM_CHECKED;
  if (GetPressed()) nState |= STATE_SYSTEM_PRESSED;
  if (GetCommandBar() != nullptr) nState |= STATE_SYSTEM_HASPOPUP;
  pvarState->vt = VT_I4;
  pvarState->lVal = nState;
  return S_OK;
}

HRESULT CKTPControl::GetAccessibleKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut) {
  if (pszKeyboardShortcut == nullptr) return E_INVALIDARG;
  *pszKeyboardShortcut = nullptr;
  if (!IsSelf(varChild)) return E_INVALIDARG;
  const CString strCaption = GetCaption();
  const int nPos = KTPFindAccelPos(strCaption);
  // A caption ending in '&' marks nothing.
  if (nPos < 0 || nPos + 1 >= strCaption.GetLength()) return S_FALSE;
  *pszKeyboardShortcut = ::SysAllocStringLen(static_cast<LPCWSTR>(strCaption) + nPos + 1, 1);
  return *pszKeyboardShortcut ? S_OK : E_OUTOFMEMORY;
}

HRESULT CKTPControl::GetAccessibleDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) {
  if (pszDefaultAction == nullptr) return E_INVALIDARG;
  *pszDefaultAction = nullptr;
  if (!IsSelf(varChild)) return E_INVALIDARG;
  return AnswerText(L"Click", pszDefaultAction);
}

HRESULT CKTPControl::AccessibleSelect(long, VARIANT varChild) {
  if (!IsSelf(varChild)) return E_INVALIDARG;
  CKTPCommandBar* pParent = m_pParent;
  if (pParent == nullptr || pParent->GetSafeHwnd() == nullptr) return S_FALSE;
  // Entering tracking may run the application's code (the owner hears of
  // it): the bar and this control stay alive until the selection is made.
  CKTPCmdTargetHold holdBar(pParent);
  CKTPCmdTargetHold holdControl(this);
  pParent->SetTrackingMode(1, FALSE, FALSE);
  if (m_pParent != pParent) return S_FALSE;
  pParent->SetSelected(GetIndex(), 1);
  return S_OK;
}

HRESULT CKTPControl::AccessibleLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) {
  if (pxLeft == nullptr || pyTop == nullptr || pcxWidth == nullptr || pcyHeight == nullptr) return E_INVALIDARG;
  *pxLeft = *pyTop = *pcxWidth = *pcyHeight = 0;
  if (!IsSelf(varChild)) return E_INVALIDARG;
  if (m_pParent == nullptr || m_pParent->GetSafeHwnd() == nullptr || !IsVisible()) return S_OK;
  CRect rc = m_rcControl;
  ::MapWindowPoints(m_pParent->GetSafeHwnd(), nullptr, reinterpret_cast<LPPOINT>(&rc), 2);
  rc.NormalizeRect();
  *pxLeft = rc.left;
  *pyTop = rc.top;
  *pcxWidth = rc.Width();
  *pcyHeight = rc.Height();
  return S_OK;
}

HRESULT CKTPControl::AccessibleHitTest(long xLeft, long yTop, VARIANT* pvarChild) {
  if (pvarChild == nullptr) return E_INVALIDARG;
  SetEmpty(pvarChild);
  HWND hParent = m_pParent ? m_pParent->GetSafeHwnd() : nullptr;
  if (hParent == nullptr) return S_FALSE;
  CPoint pt(xLeft, yTop);
  CRect rcWindow;
  if (!::GetWindowRect(hParent, &rcWindow) || !rcWindow.PtInRect(pt)) return S_FALSE;
  ::ScreenToClient(hParent, &pt);
  // A hidden control keeps its last rectangle; it is not there to be hit
  // (its location answers zero too).
  if (!IsVisible() || !m_rcControl.PtInRect(pt)) return S_FALSE;
  pvarChild->vt = VT_I4;
  pvarChild->lVal = CHILDID_SELF;
  return S_OK;
}

HRESULT CKTPControl::AccessibleDoDefaultAction(VARIANT varChild) {
  if (!IsSelf(varChild)) return E_INVALIDARG;
  // Executing may remove the control from its bar and drop its last reference.
  CKTPCmdTargetHold hold(this);
  OnClick(TRUE, CPoint(0, 0));
  return S_OK;
}
