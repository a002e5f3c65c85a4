#pragma once
// CKTPRecentFileList: the application's recent-file list that the user may
// pin files in. Besides the class library's list it keeps, per file, a
// caption shown in place of the file's display name (empty: the display
// name) and an icon id (0: none). It marks itself through the menu-text
// member the class library's list keeps ("PinableRecentFileList"), which
// is how the recent-file list control knows it. An item follows its file
// when the list reorders; it goes when its file leaves the list. With
// pinning on, the application menu's recent files show a pin per file that
// sets the item's pinned flag; keeping items in the profile is the
// application's.
// UI thread only.

#include <windows.h>

#include <map>
#include <memory>

#include "platform/app/RecentFileList.h"

// The menu text a pinnable list carries.
constexpr const wchar_t* KTP_PINNABLE_RECENT_FILE_LIST = L"PinableRecentFileList";

class CKTPRecentFileListItem {
 public:
  const CString& GetCaption() const { return m_strCaption; }
  void SetCaption(LPCWSTR lpszCaption) { m_strCaption = lpszCaption ? lpszCaption : L""; }
  int GetIconId() const { return m_nIconId; }
  void SetIconId(int nIconId) { m_nIconId = nIconId; }
  BOOL IsPinned() const { return m_bPinned; }
  void SetPinned(BOOL bPinned) { m_bPinned = bPinned ? TRUE : FALSE; }

 private:
  CString m_strCaption;
  int m_nIconId = 0;
  BOOL m_bPinned = FALSE;
};

class CKTPRecentFileList : public CRecentFileList {
 public:
  CKTPRecentFileList(UINT nStart, LPCWSTR lpszSection, LPCWSTR lpszEntryFormat, int nSize,
                     int nMaxDispLen = AFX_ABBREV_FILENAME_LEN);
  ~CKTPRecentFileList() override;

  // The item of entry nIndex; null for an index out of range or an unused
  // entry. The pointer stays good while the file stays in the list.
  CKTPRecentFileListItem* GetItem(int nIndex);

  // Whether the application menu offers pins for the files (off at first).
  BOOL IsPinningEnabled() const { return m_bPinningEnabled; }
  void EnablePinning(BOOL bEnable) { m_bPinningEnabled = bEnable ? TRUE : FALSE; }

  void Add(LPCWSTR lpszPathName) override;
  void Remove(int nIndex) override;

 private:
  // Drops the items of files no longer listed.
  void DropUnlisted();

  // By full path, compared without regard to case (as the list compares).
  std::map<CString, std::unique_ptr<CKTPRecentFileListItem>> m_items;
  BOOL m_bPinningEnabled = FALSE;
};
