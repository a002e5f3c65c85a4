#pragma once
// CKTPRibbonTab: one tab of the ribbon's tab row, owning the groups shown
// under the row while it is selected. A tab item of the tab row's tab
// manager (which holds one reference); it adds its id, context colour and
// caption (a run of adjacent context tabs shares one coloured header,
// CKTPRibbonTabContextHeader), a caption for customisation and its own
// keyboard-tip letters. UI thread only.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/tabs/manager/KTPTabManagerItem.h"

class CKTPCommandBar;
class CKTPPropExchange;
class CKTPRibbonBar;
class CKTPRibbonGroup;
class CKTPRibbonGroups;
class CKTPRibbonTabContextHeader;

// Context colours: 0 an ordinary tab, 1 to 7 the hues of context tabs.
enum KTPRibbonTabContextColor {
  ktpRibbonTabContextColorNone = 0,
  ktpRibbonTabContextColorBlue = 1,
  ktpRibbonTabContextColorYellow = 2,
  ktpRibbonTabContextColorGreen = 3,
  ktpRibbonTabContextColorRed = 4,
  ktpRibbonTabContextColorPurple = 5,
  ktpRibbonTabContextColorCyan = 6,
  ktpRibbonTabContextColorOrange = 7,
};

class CKTPRibbonTab : public CKTPTabManagerItem {
  DECLARE_SERIAL(CKTPRibbonTab)
 public:
  CKTPRibbonTab();
  // Releases the groups.
  ~CKTPRibbonTab() override;

  // Id 1 with code -2 (the customise selection moved) redraws the ribbon.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  // Upper case when the owner of the tab's bar asks for upper-case tabs.
  CString GetCaption() const override;
  // Hiding the selected tab selects the first focusable one.
  void SetVisible(BOOL bVisible) override;
  // Removes every group.
  void OnRemoved() override;

  // --- Added, in table order. ---
  // Caption, context colour and caption, id, visibility, tooltip; selects
  // this tab when the source is selected and this one has a manager; then
  // copies of the source's groups.
  virtual void Copy(const CKTPRibbonTab* pSource);
  // "Caption", "ToolTip", "ContextColor", "ContextCaption", "Id", "Visible",
  // "Selected", "CustomizeCaption" (schemas above 41) and the "Groups"
  // section. Loading reads into locals and new groups and changes the tab
  // only when all was read; a context colour outside 0 to 7 becomes 0.
  virtual void DoPropExchange(CKTPPropExchange* pPX);

  CKTPRibbonGroup* FindGroup(int nId) const;
  // A new group at the end (or at nIndex).
  CKTPRibbonGroup* AddGroup(LPCWSTR lpszCaption, int nId, int nIndex = -1);

  CKTPRibbonGroups* GetGroups() const { return m_pGroups; }
  CKTPRibbonBar* GetRibbonBar() const { return m_pRibbonBar; }
  void SetRibbonBar(CKTPRibbonBar* pRibbonBar) { m_pRibbonBar = pRibbonBar; }
  CKTPCommandBar* GetParentBar() const { return m_pParentBar; }
  void SetParentBar(CKTPCommandBar* pParentBar) { m_pParentBar = pParentBar; }
  int GetID() const { return m_nId; }
  void SetID(int nId) { m_nId = nId; }
  int GetContextColor() const { return m_nContextColor; }
  // Values outside 0 to 7 make an ordinary tab.
  void SetContextColor(int nColor);
  const CString& GetContextCaption() const { return m_strContextCaption; }
  void SetContextCaption(LPCWSTR lpszCaption) { m_strContextCaption = lpszCaption ? lpszCaption : L""; }
  const CString& GetCustomizeCaption() const { return m_strCustomizeCaption; }
  void SetCustomizeCaption(LPCWSTR lpszCaption) { m_strCustomizeCaption = lpszCaption ? lpszCaption : L""; }
  const CString& GetKeyboardTip() const { return m_strKeyboardTip; }
  void SetKeyboardTip(LPCWSTR lpszTip) { m_strKeyboardTip = lpszTip ? lpszTip : L""; }
  CKTPRibbonTabContextHeader* GetContextHeader() const { return m_pContextHeader; }
  void SetContextHeader(CKTPRibbonTabContextHeader* pHeader) { m_pContextHeader = pHeader; }
  // The "Selected" value of the last load (the tab row selects the tab once
  // it holds it).
  BOOL IsLoadedSelected() const { return m_bLoadedSelected; }

  // --- Fields, in order. ---
  CKTPRibbonGroups* m_pGroups = nullptr;     // owned
  CKTPRibbonBar* m_pRibbonBar = nullptr;     // not owned
  CKTPCommandBar* m_pParentBar = nullptr;    // not owned
  int m_nId = 0;
  int m_nContextColor = ktpRibbonTabContextColorNone;
  CString m_strContextCaption;
  CString m_strCustomizeCaption;
  CKTPRibbonTabContextHeader* m_pContextHeader = nullptr;  // not owned
  CString m_strKeyboardTip;

 protected:
  BOOL m_bLoadedSelected = FALSE;
};

// The header drawn above a run of adjacent context tabs of one colour and
// caption; heap-allocated, owned by a CKTPRibbonTabContextHeaders.
class CKTPRibbonTabContextHeader {
 public:
  // A run of one tab: takes its colour and caption and becomes its header.
  explicit CKTPRibbonTabContextHeader(CKTPRibbonTab* pTab);

  CKTPRibbonTab* m_pFirstTab = nullptr;
  CKTPRibbonTab* m_pLastTab = nullptr;
  CString m_strCaption;
  int m_nColor = ktpRibbonTabContextColorNone;
  CRect m_rcHeader{0, 0, 0, 0};
};

// The ribbon's context headers; owns them, rebuilt at every layout.
class CKTPRibbonTabContextHeaders {
 public:
  CKTPRibbonTabContextHeaders() = default;
  ~CKTPRibbonTabContextHeaders();
  CKTPRibbonTabContextHeaders(const CKTPRibbonTabContextHeaders&) = delete;
  CKTPRibbonTabContextHeaders& operator=(const CKTPRibbonTabContextHeaders&) = delete;

  // Takes ownership.
  void Add(CKTPRibbonTabContextHeader* pHeader);
  int GetCount() const { return static_cast<int>(m_arrHeaders.GetSize()); }
  CKTPRibbonTabContextHeader* GetAt(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_arrHeaders[nIndex] : nullptr;
  }
  // The first header whose rectangle holds the point; null when none.
  CKTPRibbonTabContextHeader* HitTest(CPoint point) const;
  void RemoveAll();

 private:
  CArray<CKTPRibbonTabContextHeader*, CKTPRibbonTabContextHeader*> m_arrHeaders;
};
