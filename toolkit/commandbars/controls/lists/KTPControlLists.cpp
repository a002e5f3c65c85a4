#include "toolkit/commandbars/controls/lists/KTPControlLists.h"

#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"

CString KTPFormatIndexedCaption(LPCWSTR lpszName, int nIndex) {
  CString strName = lpszName ? lpszName : L"";
  strName.Replace(L"&", L"&&");
  CString strCaption;
  if (nIndex <= 0) {
    strCaption = strName;
  } else if (nIndex <= 9) {
    strCaption.Format(L"&%i %s", nIndex, static_cast<LPCWSTR>(strName));
  } else if (nIndex == 10) {
    strCaption.Format(L"1&0 %s", static_cast<LPCWSTR>(strName));
  } else {
    strCaption.Format(L"%i %s", nIndex, static_cast<LPCWSTR>(strName));
  }
  return strCaption;
}

void KTPRemoveFollowingControls(CKTPControl* pList, const std::function<BOOL(CKTPControl*)>& bMatches) {
  CKTPControls* pControls = pList ? pList->GetControls() : nullptr;
  if (!pControls) return;
  for (;;) {
    const int nCount = pControls->GetCount();
    CKTPControl* pNext = pControls->GetAt(pList->GetIndex() + 1);
    if (!pNext || !bMatches(pNext)) return;
    pControls->Remove(pNext);
    // A control the collection keeps would be met again for ever.
    if (pControls->GetCount() == nCount) return;
  }
}

void KTPShowListControl(CKTPControl* pList, BOOL bShow) {
  const DWORD dwFlags = pList->GetHideFlags();
  const DWORD dwNew = bShow ? (dwFlags & ~DWORD(ktpHideGeneric)) : (dwFlags | ktpHideGeneric);
  if (dwNew != dwFlags) pList->SetHideFlags(dwNew);
}

CKTPControl* CKTPListItemInserter::Add(CKTPControl* pItem, int nId, LPCWSTR lpszParameter) {
  CKTPControls* pControls = m_pList->GetControls();
  if (!pControls) {
    pItem->InternalRelease();
    return nullptr;
  }
  const int nBefore = m_pList->GetIndex() + 1 + m_nCount;
  CKTPControl* pAdded = pControls->Add(pItem, nId, lpszParameter, nBefore, TRUE);
  if (pAdded) ++m_nCount;
  return pAdded;
}
