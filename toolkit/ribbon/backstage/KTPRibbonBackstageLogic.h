#pragma once
// The backstage view's arithmetic and keyboard-tip rules as plain
// functions over plain records, so that they run in tests without windows:
// the menu column's layout, the scroll position kept when the view's height
// changes, the assignment of keyboard tips and the matching of a typed key.

#include <windows.h>

#include <vector>

#include "platform/platform.h"

namespace ktp_backstage {

enum ItemKind { itemCommand = 0, itemTab = 1, itemSeparator = 2 };

// Scaled metrics, as the view reads them from its painter.
struct MenuMetrics {
  int nCommandHeight, nCommandSpacing, nTabHeight, nTabSpacing, nMenuItemMargin, nSeparatorHeight, nTop;
};

struct MenuItem {
  int nKind;
  BOOL bVisible;
  CRect rc;  // in: the old rectangle (kept by a separator of height 0); out: the new one
};

// Places the visible items from nTop down, scrolled by nScroll, in a column
// nMenuWidth wide; the content height (the y after the last item).
int LayoutMenu(std::vector<MenuItem>& items, const MenuMetrics& metrics, int nMenuWidth, int nScroll);

// The scroll position after the view's height became nPage (was nOldPage)
// for content nContent high: 0 while everything fits; a non-zero position
// keeps the bottom where it was, clamped to the content.
int ReanchorScroll(int nScroll, int nOldPage, int nPage, int nContent);

// Keyboard-tip assignment. In: each item's own tip (else its action's) and
// its caption. Out: the tip each item shows (empty for none); an item
// without a tip of its own whose caption has an accelerator gets that
// character in the first pass. pfnKey gives a character's virtual key.
using CharKeyFn = UINT (*)(wchar_t);
std::vector<CString> AssignKeyboardTips(const std::vector<CString>& ownTips, const std::vector<CString>& captions,
                                        CharKeyFn pfnKey);
// The key that produces the character under the first installed keyboard
// layout that has one (upper-cased); 0 when none does.
UINT CharToVirtualKey(wchar_t ch);

// Matching a typed key against the menu's tips (tip states 0 to 2).
struct TipTarget {
  CString strTip;
  BOOL bEnabled;
  BOOL bCommand;
};
enum TipAnswer {
  tipTwoLetterStarted = 2,  // the first of a two-letter tip: show only its tips
  tipSelectTab = 3,
  tipNothing = -1,  // a disabled item
  tipExecute = -2,
  tipNoMatch = -3,
};
// nState: 0, 1 or 2 (2: chFirst was typed); returns the answer, the index
// of the matched item and the first letter to remember (0 to clear).
int MatchKeyboardTip(const std::vector<TipTarget>& targets, int nState, wchar_t& chFirst, UINT nKey, int* pnIndex);

}  // namespace ktp_backstage
