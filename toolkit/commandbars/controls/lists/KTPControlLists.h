#pragma once
// What the expanding list controls share: the numbered caption of a
// generated item, and the frame of every expansion (taking last time's
// generated items away from behind the list control, hiding the control
// while it has items, inserting fresh ones behind it as temporary
// controls). UI thread only.

#include <windows.h>

#include <functional>

#include "platform/platform.h"

class CKTPControl;

// The caption of the item at a 1-based position: the name with every "&"
// doubled (no file or window name makes a mnemonic), then for position 0 that
// text alone, for 1 to 9 "&<n> <text>", for 10 "1&0 <text>" and for larger
// positions "<n> <text>" without mnemonic. A negative position counts as 0.
CString KTPFormatIndexedCaption(LPCWSTR lpszName, int nIndex);

// Takes away the controls directly behind pList (in its collection) while
// bMatches answers TRUE for them; stops at the first that does not, and at
// one the collection keeps.
void KTPRemoveFollowingControls(CKTPControl* pList, const std::function<BOOL(CKTPControl*)>& bMatches);

// Shows the list control as itself (its own hide bit cleared) or hides it
// while its items stand in its place.
void KTPShowListControl(CKTPControl* pList, BOOL bShow);

// Inserts generated items one after another right behind a list control,
// as temporary controls of its collection.
class CKTPListItemInserter {
 public:
  explicit CKTPListItemInserter(CKTPControl* pList) : m_pList(pList) {}
  // Adds pItem (the collection takes the reference) with the id and the
  // parameter; null when the list has no collection (pItem is released).
  CKTPControl* Add(CKTPControl* pItem, int nId, LPCWSTR lpszParameter = nullptr);
  int GetCount() const { return m_nCount; }

 private:
  CKTPControl* m_pList;
  int m_nCount = 0;
};
