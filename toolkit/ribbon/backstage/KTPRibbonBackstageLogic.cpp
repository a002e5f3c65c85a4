// The backstage view's layout, scroll and keyboard-tip rules.
#include "toolkit/ribbon/backstage/KTPRibbonBackstageLogic.h"

#include <algorithm>
#include <map>

#include "toolkit/commandbars/input/KTPMouseManager.h"

namespace ktp_backstage {

int LayoutMenu(std::vector<MenuItem>& items, const MenuMetrics& m, int nMenuWidth, int nScroll) {
  int y = m.nTop;
  const int nCount = static_cast<int>(items.size());
  for (int i = 0; i < nCount; ++i) {
    MenuItem& item = items[i];
    if (!item.bVisible) continue;
    const BOOL bLast = i == nCount - 1;
    switch (item.nKind) {
      case itemCommand:
        item.rc.SetRect(m.nMenuItemMargin, y - nScroll, nMenuWidth - m.nMenuItemMargin, y - nScroll + m.nCommandHeight);
        y += m.nCommandHeight + (bLast ? 0 : m.nCommandSpacing);
        break;
      case itemSeparator:
        // A separator without height takes no room and keeps its rectangle.
        if (m.nSeparatorHeight < 1) break;
        item.rc.SetRect(0, y - nScroll, nMenuWidth, y - nScroll + m.nSeparatorHeight);
        y += m.nSeparatorHeight + (bLast ? 0 : m.nTabSpacing);
        break;
      default:
        item.rc.SetRect(0, y - nScroll, nMenuWidth, y - nScroll + m.nTabHeight);
        y += m.nTabHeight + (bLast ? 0 : m.nTabSpacing);
        break;
    }
  }
  return y;
}

int ReanchorScroll(int nScroll, int nOldPage, int nPage, int nContent) {
  if (nContent <= nPage) return 0;
  if (nScroll != 0) nScroll = std::max(0, nScroll + nOldPage - nPage);
  return std::min(nScroll, nContent - nPage);
}

UINT CharToVirtualKey(wchar_t ch) {
  HKL layouts[16];
  const int nLayouts = ::GetKeyboardLayoutList(16, layouts);
  for (int i = 0; i < std::max(nLayouts, 1); ++i) {
    const SHORT nScan = nLayouts > 0 ? ::VkKeyScanExW(ch, layouts[i]) : ::VkKeyScanW(ch);
    if (nScan == -1 || LOBYTE(nScan) == 0xFF) continue;
    return static_cast<UINT>(LOBYTE(nScan));
  }
  return 0;
}

namespace {

wchar_t UpperChar(wchar_t ch) { return static_cast<wchar_t>(reinterpret_cast<UINT_PTR>(::CharUpperW(reinterpret_cast<LPWSTR>(static_cast<UINT_PTR>(ch))))); }

CString UpperTip(CString str) {
  str.MakeUpper();
  return str;
}

// The caption's characters a tip may be made of: spaces and the accelerator
// marks are skipped, a doubled "&&" (a literal ampersand) as well.
std::vector<wchar_t> TipCandidates(const CString& strCaption) {
  std::vector<wchar_t> chars;
  const int nLength = strCaption.GetLength();
  for (int i = 0; i < nLength; ++i) {
    const wchar_t ch = strCaption[i];
    if (ch == L' ') continue;
    if (ch == L'&') {
      if (i + 1 < nLength && strCaption[i + 1] == L'&') ++i;
      continue;
    }
    chars.push_back(UpperChar(ch));
  }
  return chars;
}

}  // namespace

std::vector<CString> AssignKeyboardTips(const std::vector<CString>& ownTips, const std::vector<CString>& captions,
                                        CharKeyFn pfnCharKey) {
  // A character's key is asked once per assignment: the system's answer
  // walks the installed keyboard layouts each time, and the captions ask
  // for the same letters over and over.
  std::map<wchar_t, UINT> keyOfChar;
  auto pfnKey = [&keyOfChar, pfnCharKey](wchar_t ch) {
    auto it = keyOfChar.find(ch);
    if (it == keyOfChar.end()) it = keyOfChar.emplace(ch, pfnCharKey(ch)).first;
    return it->second;
  };
  const size_t nCount = std::min(ownTips.size(), captions.size());
  std::vector<CString> tips(nCount);
  std::map<UINT, int> keyCount;  // key of a tip's first character -> clashes after the first
  // First pass: own tips, else the accelerator's character; count the keys.
  for (size_t i = 0; i < nCount; ++i) {
    CString strTip = ownTips[i];
    if (strTip.IsEmpty()) {
      const int nPos = KTPFindAccelPos(captions[i]);
      if (nPos >= 0 && nPos + 1 < captions[i].GetLength()) strTip = CString(captions[i][nPos + 1]);
    }
    tips[i] = UpperTip(strTip);
    if (tips[i].IsEmpty()) continue;
    const UINT nKey = pfnKey(tips[i][0]);
    auto it = keyCount.find(nKey);
    if (it == keyCount.end()) keyCount[nKey] = 0;
    else ++it->second;
  }
  // Second pass: clashes become two-letter tips, unique tips one letter,
  // items without a tip take a free caption letter or a digit.
  std::vector<CString> given;
  auto isGiven = [&given](const CString& str) { return std::find(given.begin(), given.end(), str) != given.end(); };
  for (size_t i = 0; i < nCount; ++i) {
    CString strTip = tips[i];
    if (!strTip.IsEmpty()) {
      if (keyCount[pfnKey(strTip[0])] > 0) {
        if (strTip.GetLength() > 2) strTip = strTip.Left(2);
        if (strTip.GetLength() == 1 || isGiven(strTip)) {
          // The caption's next letters after its first: "Print" offers "PR", "PI" ...
          const std::vector<wchar_t> chars = TipCandidates(captions[i]);
          for (size_t nChar = 1; nChar < chars.size(); ++nChar) {
            CString strTry = CString(strTip[0]) + CString(chars[nChar]);
            if (isGiven(strTry)) continue;
            strTip = strTry;
            break;
          }
        }
        // Every two-letter tip is remembered, an explicit one too, so that
        // an extended tip can never repeat it.
        if (strTip.GetLength() == 2 && !isGiven(strTip)) given.push_back(strTip);
      } else if (strTip.GetLength() > 1) {
        strTip = strTip.Left(1);
      }
    } else {
      for (wchar_t ch : TipCandidates(captions[i])) {
        const UINT nKey = pfnKey(ch);
        if (nKey == 0 || keyCount.count(nKey)) continue;
        keyCount[nKey] = 0;
        strTip = CString(ch);
        break;
      }
      for (int nDigit = 1; strTip.IsEmpty() && nDigit <= 9; ++nDigit) {
        const wchar_t ch = static_cast<wchar_t>(L'0' + nDigit);
        const UINT nKey = pfnKey(ch);
        if (keyCount.count(nKey)) continue;
        keyCount[nKey] = 0;
        strTip = CString(ch);
      }
    }
    tips[i] = strTip;
  }
  return tips;
}

int MatchKeyboardTip(const std::vector<TipTarget>& targets, int nState, wchar_t& chFirst, UINT nKey, int* pnIndex) {
  if (nState < 0 || nState > 2) {
    chFirst = 0;
    return tipNoMatch;
  }
  for (size_t i = 0; i < targets.size(); ++i) {
    const CString& strTip = targets[i].strTip;
    if (strTip.IsEmpty()) continue;
    if (nState == 2) {
      if (strTip.GetLength() < 2 || strTip[0] != chFirst || !KTPCompareCharKey(strTip[1], nKey)) continue;
    } else if (!KTPCompareCharKey(strTip[0], nKey)) {
      continue;
    }
    if (pnIndex) *pnIndex = static_cast<int>(i);
    if (nState != 2 && strTip.GetLength() == 2) {
      chFirst = strTip[0];
      return tipTwoLetterStarted;
    }
    if (nState == 2) chFirst = 0;
    if (!targets[i].bEnabled) return tipNothing;
    return targets[i].bCommand ? tipExecute : tipSelectTab;
  }
  return tipNoMatch;
}

}  // namespace ktp_backstage
