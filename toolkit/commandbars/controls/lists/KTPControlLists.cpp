/*
 * Expands a list control into numbered items that stand right behind it in its collection. The
 * inserter first counts last time's items there, then each Add either keeps the one at the next
 * place or inserts a new one before it. New items thus push the unused ones back, and whatever is
 * left is removed at the end.
 */
#include "toolkit/commandbars/controls/lists/KTPControlLists.h"

#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"

#include <typeinfo>

CString KTPFormatIndexedCaption(LPCWSTR lpszName, int nIndex) {
  CString strName = lpszName ? lpszName : L"";
  // Doubled before the number goes in, so the mnemonic's own "&" stays single: "R&D" at 3 becomes
  // "&3 R&&D".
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

void KTPShowListControl(CKTPControl* pList, BOOL bShow) {
  const DWORD dwFlags = pList->GetHideFlags();
  const DWORD dwNew = bShow ? (dwFlags & ~DWORD(ktpHideGeneric)) : (dwFlags | ktpHideGeneric);
  if (dwNew != dwFlags) pList->SetHideFlags(dwNew);
}

CKTPListItemInserter::CKTPListItemInserter(CKTPControl* pList, const std::function<BOOL(CKTPControl*)>& bLastTime)
    : m_pList(pList) {
  CKTPControls* pControls = pList->GetControls();
  if (!pControls) return;
  // Stops at the first control that is not last time's, so a similar one further on is not
  // touched.
  while (CKTPControl* pNext = pControls->GetAt(pList->GetIndex() + 1 + m_nUnused)) {
    if (!bLastTime(pNext)) break;
    ++m_nUnused;
  }
}

CKTPListItemInserter::~CKTPListItemInserter() { RemoveUnused(); }

void CKTPListItemInserter::RemoveUnused() {
  CKTPControls* pControls = m_pList->GetControls();
  while (pControls && m_nUnused > 0) {
    const int nCount = pControls->GetCount();
    CKTPControl* pUnused = pControls->GetAt(m_pList->GetIndex() + 1 + m_nCount);
    if (!pUnused) break;
    pControls->Remove(pUnused);
    // A control the collection keeps stays where it is: step over it.
    if (pControls->GetCount() == nCount) ++m_nCount;
    --m_nUnused;
  }
  m_nUnused = 0;
}

CKTPControl* CKTPListItemInserter::Add(CKTPControl* pItem, int nId, LPCWSTR lpszParameter) {
  CKTPControls* pControls = m_pList->GetControls();
  if (!pControls) {
    pItem->InternalRelease();
    return nullptr;
  }
  const int nPlace = m_pList->GetIndex() + 1 + m_nCount;
  if (m_nUnused > 0) {
    CKTPControl* pOld = pControls->GetAt(nPlace);
    // An old item that does not match stays and may match a later place: with A, B standing,
    // adding X, A, B inserts X and keeps both.
    if (pOld && typeid(*pOld) == typeid(*pItem) && pOld->GetID() == nId &&
        pOld->GetParameter() == (lpszParameter ? lpszParameter : L"")) {
      pItem->InternalRelease();
      --m_nUnused;
      ++m_nCount;
      return pOld;
    }
  }
  CKTPControl* pAdded = pControls->Add(pItem, nId, lpszParameter, nPlace, TRUE);
  if (pAdded) ++m_nCount;
  return pAdded;
}
