/*
 * Rebuilds the numbered file entries of the application menu on each layout pass.
 * OnCalcDynamicSize walks the application's list, takes each title from GetFileTitle or from a
 * pinnable record's own caption, and lets FormatCaption add the digit mnemonic. The full path goes
 * along as the item's parameter. Pinnable items keep an index and a pointer into the application's
 * list, so a pin toggled later is written back only after that path is compared again.
 */
#include "toolkit/ribbon/appmenu/KTPRibbonRecentFileList.h"

#include <vector>

#include "platform/app/RecentFileList.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/controls/lists/KTPControlLists.h"
#include "toolkit/commandbars/controls/lists/KTPRecentFileList.h"

IMPLEMENT_SERIAL(CKTPRibbonControlSystemRecentFileList, CKTPRibbonControlSystemPopupBarListCaption,
                 VERSIONABLE_SCHEMA | 44)

namespace {
// A file item's flags: updated by hand (no command handler enables it), and
// 0x40, which the command bars leave alone. Never a column break: the items
// stand in the list caption's column.
constexpr DWORD kRecentFileItemFlags = ktpFlagManualUpdate | 0x40;

// The title buffer asked for first; longer titles get the size the class
// library answers.
constexpr UINT kRecentTitleFirstTry = 260;

// These marks reorder the text around them without showing: "a", U+202E, "gpj.exe" would be
// displayed as "aexe.jpg".
BOOL IsInvisibleDirectionMark(wchar_t ch) {
  return ch == 0x061C || ch == 0x200E || ch == 0x200F || (ch >= 0x202A && ch <= 0x202E) ||
         (ch >= 0x2066 && ch <= 0x2069);
}
}  // namespace

CString KTPRibbonCleanDisplayText(LPCWSTR lpszText) {
  CString strClean;
  if (!lpszText) return strClean;
  for (LPCWSTR p = lpszText; *p; ++p) {
    const wchar_t ch = *p;
    // Reading p[1] stays inside the string, since at worst it is the terminator, which is no low
    // surrogate. The *++p below consumes the second half, which would otherwise be dropped as
    // unpaired on the next turn.
    if (ch >= 0xD800 && ch <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
      strClean += ch;
      strClean += *++p;
    } else if (ch >= 0xD800 && ch <= 0xDFFF) {
      continue;  // unpaired
    } else if (ch < 0x20 || (ch >= 0x7F && ch <= 0x9F) || ch == 0x2028 || ch == 0x2029) {
      // A space instead of nothing keeps the neighbours apart: "a", tab, "b" becomes "a b".
      strClean += L' ';
    } else if (!IsInvisibleDirectionMark(ch)) {
      strClean += ch;
    }
  }
  return strClean;
}

CKTPRibbonControlSystemRecentFileList::CKTPRibbonControlSystemRecentFileList() = default;
CKTPRibbonControlSystemRecentFileList::~CKTPRibbonControlSystemRecentFileList() = default;

BOOL CKTPRibbonControlSystemRecentFileList::IsCustomizeDragOverAvail(CKTPCommandBar* pCommandBar, CPoint,
                                                                    DWORD& dropEffect) {
  if (pCommandBar && pCommandBar->GetType() == ktpBarTypePopup) return TRUE;
  dropEffect = 0;
  return FALSE;
}

CRecentFileList* CKTPRibbonControlSystemRecentFileList::GetRecentFileList() {
  CWinApp* pApp = AfxGetApp();
  return pApp ? pApp->m_pRecentFileList : nullptr;
}

int CKTPRibbonControlSystemRecentFileList::GetFirstMruId() { return 57616; }

CString CKTPRibbonControlSystemRecentFileList::FormatCaption(LPCWSTR lpszTitle, int nNumber) {
  CString strTitle = lpszTitle ? lpszTitle : L"";
  // Ampersands are doubled before the number goes in front, so the digit's own stays the only
  // mnemonic: "R&D.txt" with 3 gives "&3 R&&D.txt", with 10 just "R&&D.txt".
  strTitle.Replace(L"&", L"&&");
  if (nNumber < 1 || nNumber > 9) return strTitle;
  CString strCaption;
  strCaption.Format(L"&%i %s", nNumber, static_cast<LPCWSTR>(strTitle));
  return strCaption;
}

CString CKTPRibbonControlSystemRecentFileList::GetFileTitle(LPCWSTR lpszPath) {
  if (!lpszPath || !*lpszPath) return CString();
  // The class library writes nothing when the title does not fit and answers
  // the size it needs: only a zero answer means the buffer holds the title.
  std::vector<wchar_t> title(kRecentTitleFirstTry, L'\0');
  short nAnswer = AfxGetFileTitle(lpszPath, title.data(), static_cast<UINT>(title.size()));
  // An answer of 300 grows the buffer from 260 to 300 and asks once more. A negative answer skips
  // the retry and ends in the path fallback below.
  if (nAnswer > 0 && static_cast<UINT>(nAnswer) > title.size()) {
    title.assign(static_cast<size_t>(nAnswer), L'\0');
    nAnswer = AfxGetFileTitle(lpszPath, title.data(), static_cast<UINT>(title.size()));
  }
  if (nAnswer == 0) {
    title.back() = L'\0';
    return KTPRibbonCleanDisplayText(title.data());
  }
  // No title from the system: the part after the last separator.
  LPCWSTR pszName = lpszPath;
  // The colon counts as a separator, so "C:notes.txt" gives "notes.txt". A path that ends in a
  // separator leaves an empty name, and the whole path is shown instead.
  for (LPCWSTR p = lpszPath; *p; ++p) {
    if (*p == L'\\' || *p == L'/' || *p == L':') pszName = p + 1;
  }
  return KTPRibbonCleanDisplayText(*pszName ? pszName : lpszPath);
}

void CKTPRibbonControlSystemRecentFileList::OnCalcDynamicSize(DWORD) {
  CRecentFileList* pList = GetRecentFileList();
  if (!pList || !pList->m_arrNames || !m_pControls) return;
  const int nSize = pList->GetSize();
  const int nFirst = GetFirstMruId();
  // File items are recognised by command id alone, in a range that covers the ids the loop below
  // hands out.
  CKTPListItemInserter inserter(this, [nFirst, nSize](CKTPControl* pControl) {
    return pControl->GetID() >= nFirst && pControl->GetID() <= nFirst + nSize;
  });

  // While customizing, the caption itself is made visible and enabled, and no file items are
  // added.
  if (IsCustomizeMode()) {
    SetHideFlags(0);
    SetEnabled(TRUE);
    return;
  }
  auto* pPinnable = dynamic_cast<CKTPRecentFileList*>(pList);
  // Clearing the pointer makes the rest treat the list as an ordinary one: with pinning off, the
  // records' captions and icons are not used either.
  if (pPinnable && (pList->m_strOriginal != KTP_PINNABLE_RECENT_FILE_LIST || !pPinnable->IsPinningEnabled()))
    pPinnable = nullptr;

  // The first empty name ends the list, so two files in a list of four give the ids 57616 and
  // 57617 only.
  for (int i = 0; i < nSize && !pList->m_arrNames[i].IsEmpty(); ++i) {
    const CString strPath = pList->m_arrNames[i];
    CString strTitle = GetFileTitle(strPath);
    CKTPRecentFileListItem* pRecord = pPinnable ? pPinnable->GetItem(i) : nullptr;
    if (pRecord && !pRecord->GetCaption().IsEmpty()) strTitle = KTPRibbonCleanDisplayText(pRecord->GetCaption());

    CKTPRibbonControlSystemPopupBarListItem* pNew =
        pPinnable ? static_cast<CKTPRibbonControlSystemPopupBarListItem*>(new CControlPinableFileItem(i, pPinnable))
                  : new CControlFileItem;
    auto* pItem = DYNAMIC_DOWNCAST(CKTPRibbonControlSystemPopupBarListItem, inserter.Add(pNew, nFirst + i));
    if (!pItem) return;
    pItem->SetNumbered(TRUE);
    if (auto* pPinItem = dynamic_cast<CControlPinableFileItem*>(pItem)) {
      pPinItem->m_nIndex = i;
      pPinItem->m_pList = pPinnable;
      // Set directly, because SetChecked would write the state back into the list while it is
      // being read.
      pPinItem->m_bChecked = pRecord && pRecord->IsPinned() ? TRUE : FALSE;
    }
    const int nIconId = pRecord ? pRecord->GetIconId() : 0;
    if (pItem->m_nIconId != nIconId) {
      pItem->m_nIconId = nIconId;
      pItem->RedrawParent(FALSE);
    }
    pItem->SetCaption(FormatCaption(strTitle, i + 1));
    pItem->SetFlags(kRecentFileItemFlags);
    pItem->m_strTooltipText = KTPRibbonCleanDisplayText(strPath);
    pItem->m_strDescriptionText.Empty();
    // The parameter keeps the path uncleaned, unlike the tooltip: SetChecked compares it with the
    // list's entry, and a cleaned copy might no longer match.
    pItem->SetParameter(strPath);
  }
}

void CKTPRibbonControlSystemRecentFileList::CControlPinableFileItem::SetChecked(int nChecked) {
  if (nChecked != m_bChecked) {
    m_bChecked = nChecked;
    RedrawParent(TRUE);
  }
  // The list may have changed since the menu was built: only the entry that
  // still holds this item's file takes the state.
  CKTPRecentFileListItem* pRecord = m_pList ? m_pList->GetItem(m_nIndex) : nullptr;
  // Case is ignored, so "C:\A.txt" still matches "c:\a.txt". A record found above also implies
  // that m_pList is not null.
  if (pRecord && m_pList->m_arrNames[m_nIndex].CompareNoCase(GetParameter()) == 0)
    pRecord->SetPinned(nChecked == -1 ? GetChecked() : nChecked);
}

void CKTPRibbonControlSystemRecentFileList::CControlPinableFileItem::Copy(CKTPControl* pSource, BOOL bRecursive) {
  CKTPRibbonControlSystemPopupBarPinableListItem::Copy(pSource, bRecursive);
  // The copy shares the pointer to the application's list and owns nothing, so its pin writes into
  // the same entry as the source's.
  if (auto* pItem = dynamic_cast<CControlPinableFileItem*>(pSource)) {
    m_nIndex = pItem->m_nIndex;
    m_pList = pItem->m_pList;
  }
}
