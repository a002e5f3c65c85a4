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

// Shows the list control as itself (its own hide bit cleared) or hides it
// while its items stand in its place.
void KTPShowListControl(CKTPControl* pList, BOOL bShow);

// Puts generated items one after another right behind a list control, as
// temporary controls of its collection, in place of the items it generated
// last time (the controls directly behind it that bLastTime answers TRUE
// for). A last-time item standing where a new one goes, of the same class
// with the same id and parameter, is kept and given back instead, so a menu
// laid out again with the same items keeps its selection; the last-time
// items not used again go when the inserter does.
class CKTPListItemInserter {
 public:
  CKTPListItemInserter(CKTPControl* pList, const std::function<BOOL(CKTPControl*)>& bLastTime);
  ~CKTPListItemInserter();
  CKTPListItemInserter(const CKTPListItemInserter&) = delete;
  CKTPListItemInserter& operator=(const CKTPListItemInserter&) = delete;

  // The item for the next place: pItem added with the id and the parameter
  // (the collection takes the reference), or the last-time item kept there
  // (pItem is released). Null when the list has no collection.
  CKTPControl* Add(CKTPControl* pItem, int nId, LPCWSTR lpszParameter = nullptr);
  int GetCount() const { return m_nCount; }
  // Takes away the last-time items not used again (the destructor does it
  // too).
  void RemoveUnused();

 private:
  CKTPControl* m_pList;
  int m_nCount = 0;
  // Last-time items still standing behind the ones made this time.
  int m_nUnused = 0;
};
