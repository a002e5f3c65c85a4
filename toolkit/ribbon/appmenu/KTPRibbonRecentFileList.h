#pragma once
// CKTPRibbonControlSystemRecentFileList: the caption over the application's
// recent files in the application menu. Each time the menu is laid out it
// puts one numbered item per file right behind itself (ids from 57616 on),
// replacing the ones it made last time; a pinnable list (CKTPRecentFileList
// with pinning on) gives items with a pin that writes back into the list.
// Profile contents are untrusted: titles are taken apart safely and cleaned
// of control and direction-override characters before they are shown.
// UI thread only.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/ribbon/appmenu/KTPRibbonSystemPopupBarItems.h"

class CRecentFileList;
class CKTPRecentFileList;

class CKTPRibbonControlSystemRecentFileList : public CKTPRibbonControlSystemPopupBarListCaption {
  DECLARE_SERIAL(CKTPRibbonControlSystemRecentFileList)
 public:
  CKTPRibbonControlSystemRecentFileList();
  ~CKTPRibbonControlSystemRecentFileList() override;

  void OnCalcDynamicSize(DWORD dwMode) override;
  // Dropped only onto popup bars.
  BOOL IsCustomizeDragOverAvail(CKTPCommandBar* pCommandBar, CPoint point, DWORD& dropEffect) override;

  // The application object's recent-file list, or null.
  virtual CRecentFileList* GetRecentFileList();
  // The command id of the first file (entry i has this id + i).
  virtual int GetFirstMruId();

  // The title with every '&' doubled; numbers 1 to 9 lead as "&<n> ".
  static CString FormatCaption(LPCWSTR lpszTitle, int nNumber);
  // The file's title as the system gives it, whatever the path's length;
  // the last part of the path when the system gives none. Cleaned for
  // display (see KTPRibbonCleanDisplayText).
  static CString GetFileTitle(LPCWSTR lpszPath);

  // A file item of an ordinary list. The file items carry their base's
  // run-time class: they are temporary, never saved or copied.
  class CControlFileItem : public CKTPRibbonControlSystemPopupBarListItem {};

  // A file item of a pinnable list: its pin writes into the list's entry.
  class CControlPinableFileItem : public CKTPRibbonControlSystemPopupBarPinableListItem {
   public:
    CControlPinableFileItem() = default;
    CControlPinableFileItem(int nIndex, CKTPRecentFileList* pList) : m_nIndex(nIndex), m_pList(pList) {}
    // Stores the state (redrawing when it changed) and writes it into the
    // list's entry at the item's index, when that entry still holds the
    // item's file.
    void SetChecked(int nChecked) override;
    void Copy(CKTPControl* pSource, BOOL bRecursive = FALSE) override;

    int m_nIndex = 0;
    CKTPRecentFileList* m_pList = nullptr;  // the application's
  };
};

// Text from outside made fit to show on one line: control characters
// become spaces and the invisible direction marks, embeddings, overrides
// and isolates are dropped, as are unpaired surrogates.
CString KTPRibbonCleanDisplayText(LPCWSTR lpszText);
