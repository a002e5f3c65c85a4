#pragma once
// CKTPControls: the ordered controls of one bar (or, without a bar, of one
// command-bars owner). It holds one reference on each control and releases
// it on removal; a control's index is its position. An insertion or a
// removal renumbers from where it happened (OnControlAdded and
// OnControlRemoved), so filling a collection item by item stays linear, and
// tells the bar whose own collection it is where it happened, so that the
// bar's selected, open and status-text controls keep their place;
// RefreshIndexes renumbers every control (the bar finds them by their old
// numbers). A control that leaves goes through the bar first (Remove,
// RemoveAll): an open popup closes through it, a selection is cleared. It
// creates controls by kind or by cloning, imports menus, finds, hit-tests
// and walks controls, copies and compares whole lists and keeps the
// snapshot taken before the user customised them.
// The row and column layouts (layout/KTPControlsLayout.cpp) work on it too.
// Used on the bar's UI thread only.

#include <windows.h>

#include <unordered_map>

#include "platform/platform.h"
#include "toolkit/common/core/KTPCmdTarget.h"

class CKTPCommandBar;
class CKTPCommandBars;
class CKTPControl;
class CKTPOriginalControls;
class CKTPPropExchange;
struct KTPMENUITEMREAD;

// Sent to the site while controls are built from menus (wParam 0, lParam
// the record): before a control is made and after.
constexpr UINT KTP_WM_CONTROLCREATING = 0x285E;
constexpr UINT KTP_WM_CONTROLCREATED = 0x285F;
// Sent when a popup control needs its popup bar.
constexpr UINT KTP_WM_CREATEPOPUPBAR = 0x2861;

struct KTPCONTROLCREATE {
  int nID;                          // in/out
  CKTPControl* pControl;            // out on creating (the site's own), in on created
  int nReserved;
  int nIndex;                       // the item's position
  CMenu* pMenu;
  CKTPCommandBar* pCommandBar;
  CString strCaption;               // in/out
  int controlType;                  // in/out
  int buttonStyle;                  // in/out
};

struct KTPCREATEPOPUPBAR {
  CKTPCommandBar* pCommandBar;  // out
  int nOne;
  int nReserved[3];
  LPCWSTR lpcszCaption;         // the caption (mnemonics removed); the site may replace it
  int nID;
};

// Layout mode bits of the toolkit beside the platform's LM_*.
constexpr DWORD KTP_LM_HIDEWRAP = 0x80;
constexpr DWORD KTP_LM_GROUPWRAP = 0x100;

class CKTPControls : public CKTPCmdTarget {
  DECLARE_DYNCREATE(CKTPControls)
 public:
  CKTPControls();
  ~CKTPControls() override;

  // --- Virtual operations, in table order. ---
  virtual void Remove(CKTPControl* pControl);
  virtual void Copy(CKTPControls* pControls, BOOL bRecursive = FALSE);
  virtual void DoPropExchange(CKTPPropExchange* pPX);
  virtual BOOL IsPersistent(CKTPControl* pControl) const;
  virtual void OnControlAdded(CKTPControl* pControl);
  virtual void OnControlRemoved(CKTPControl* pControl);
  virtual BOOL IsKept(CKTPControl* pControl) const;
  virtual void RefreshIndexes();

  int GetCount() const { return static_cast<int>(m_arrControls.GetSize()); }
  CKTPControl* GetAt(int nIndex) const;
  CKTPCommandBars* GetCommandBars() const;
  void SetCommandBars(CKTPCommandBars* pCommandBars) { m_pCommandBars = pCommandBars; }
  CKTPCommandBar* GetParent() const { return m_pParent; }
  void SetParent(CKTPCommandBar* pParent);

  CKTPControl* Add(int controlType, int nId, LPCWSTR lpszParameter = nullptr, int nBefore = -1,
                   BOOL bTemporary = FALSE);
  CKTPControl* Add(CKTPControl* pControl, int nId, LPCWSTR lpszParameter = nullptr, int nBefore = -1,
                   BOOL bTemporary = FALSE);
  CKTPControl* AddClone(CKTPControl* pClone, int nBefore = -1, BOOL bRecursive = FALSE);
  CKTPControl* Append(CKTPControl* pControl);
  void InsertAt(CKTPControl* pControl, int nBefore);
  CKTPControl* AddMenuItem(CMenu* pMenu, int nIndex);
  BOOL LoadMenu(CMenu* pMenu);
  void RemoveAll();

  CKTPControl* FindControl(int nId) const;
  CKTPControl* FindControl(int controlType, int nId, BOOL bVisible, BOOL bRecursive) const;
  // The next control to walk to from nIndex (-1: from before the first,
  // or after the last going backwards), wrapping round once; -1 when none.
  // bKeyboard skips controls that take no focus (Flags 0x2); bSkipCollapsed
  // counts controls hidden as rarely used (hide flag 0x20) as hidden.
  long GetNext(long nIndex, int nDirection = 1, BOOL bKeyboard = TRUE, BOOL bSkipTemporary = FALSE,
               BOOL bSkipCollapsed = TRUE) const;
  CKTPControl* HitTest(CPoint point) const;
  CKTPControl* GetVisibleAt(int nIndex, BOOL bStrict = FALSE) const;
  int GetVisibleCount(BOOL bStrict = FALSE) const;
  CKTPControl* SetControlType(int nIndex, int controlType);

  void CreateOriginalControls();
  void SetOriginalControls(CKTPOriginalControls* pOriginalControls);
  CKTPOriginalControls* GetOriginalControls() const { return m_pOriginalControls; }
  BOOL IsChanged() const;
  BOOL IsEqual(CKTPControls* pOther) const;
  CKTPControls* Duplicate(BOOL bRecursive = FALSE);

  // --- Layouts (layout/KTPControlsLayout.cpp). ---
  // Rows (tool bars, menu bars, floating bars) or large buttons (bars with
  // Flags 0x200000); dwMode gains LM_STRETCH when rows broke or controls hid.
  CSize LayoutRows(CDC* pDC, int nLength, DWORD& dwMode, const CRect& rcBorder, int nWidth = 0);
  // Columns of a popup menu; always stores its results.
  CSize LayoutPopupColumns(CDC* pDC, int nMaxHeight, int nFixedWidth, const CRect& rcBorder);
  void SetColumnWidth(int nFirst, int nEnd, int nWidth);

  // The share of the work area's width a popup item may take (process-wide).
  static double m_dPopupItemWidthRatio;

 protected:
  // Renumbers from a position on: the controls before an insertion or a
  // removal keep their index, so filling a collection stays linear.
  void RefreshIndexesFrom(int nFirst);
  // The parent bar when this is its own collection; null otherwise (the
  // ribbon's quick-access toolbar has the ribbon as parent, whose own
  // collection holds the same controls and tells it where they stand).
  CKTPCommandBar* GetOwningBar() const;
  // The control stands here, where its index says.
  BOOL Holds(const CKTPControl* pControl) const;
  // Takes the control at nIndex out: the bar told, OnControlRemoved, the
  // collection's reference released.
  void TakeOut(int nIndex);
  // The search of FindControl, with the depth it has gone into popups and
  // the lists searched so far with the least depth each was searched from.
  CKTPControl* FindControl(int controlType, int nId, BOOL bVisible, BOOL bRecursive, int nDepth,
                           std::unordered_map<const CKTPControls*, int>& mapSearched) const;
  // Builds a control from an item the menu import has read already (its
  // text is taken over).
  CKTPControl* AddMenuItem(CMenu* pMenu, int nIndex, KTPMENUITEMREAD& item);
  // A new control of one of the kinds that are made by their class alone
  // (combo box, edit box, label, check box, gallery, radio button); null for
  // any other kind. A combo box's popup bar gets the owner.
  static CKTPControl* CreateFieldControl(int controlType, CKTPCommandBars* pCommandBars);

  CKTPCommandBar* m_pParent = nullptr;
  CArray<CKTPControl*, CKTPControl*> m_arrControls;
  CKTPCommandBars* m_pCommandBars = nullptr;
  CKTPOriginalControls* m_pOriginalControls = nullptr;
  BOOL m_bOriginalControls = FALSE;
  // Where the last insertion or removal happened; OnControlAdded and
  // OnControlRemoved renumber from there (0 when called from elsewhere).
  int m_nChangedFrom = 0;
};

class CKTPOriginalControls : public CKTPControls {
  DECLARE_DYNCREATE(CKTPOriginalControls)
 public:
  CKTPOriginalControls() { m_bOriginalControls = TRUE; }
};
