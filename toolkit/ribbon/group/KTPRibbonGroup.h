#pragma once
// CKTPRibbonGroup: a captioned box of controls on a ribbon tab. It holds the
// group's identity, caption and options and the ordered list of its
// controls. The controls also live in the bar's controls collection (the
// ribbon bar's, or a popup tool bar's showing a copy), where a group's
// controls form one run just before the group's option button; each is
// marked with its group (CKTPControl::GetRibbonGroup). Every group owns two
// controls of its own: the option button (the launcher in the caption's
// right corner) and the group popup button, the single large button that
// stands for a reduced group and opens its controls in a popup.
//
// Reference-counted: the tab's groups collection holds one reference, the
// group one on each of its controls. Measuring, reducing and placing the
// controls (OnBeforeCalcSize .. RepositionControls) belong to the group
// layout; painting goes through the ribbon paint manager. UI thread only.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/common/core/KTPCmdTarget.h"

class CKTPCommandBar;
class CKTPControl;
class CKTPPropExchange;
class CKTPRibbonBar;
class CKTPRibbonGroup;
class CKTPRibbonGroups;
class CKTPRibbonTab;

// Hidden because the control's group is not on the selected tab (or not
// visible): the ribbon's own hide flag beside the command bars' ones.
constexpr DWORD ktpHideRibbonTab = 0x80;
// Flags of a group's own buttons.
constexpr DWORD ktpRibbonOptionFlags = 16;
constexpr DWORD ktpRibbonGroupPopupFlags = 24;
// The large button of the group layout: what a reduced group shows.
constexpr int ktpRibbonSizeLarge = 4;

// Sets or clears one hide flag of a control (nothing for a null control).
void KTPRibbonSetHideFlag(CKTPControl* pControl, DWORD dwFlag, BOOL bSet);

// The launcher in a group's caption strip.
class CKTPRibbonGroupOption : public CKTPControlButton {
  DECLARE_SERIAL(CKTPRibbonGroupOption)
 public:
  CKTPRibbonGroupOption();
  // With a group, drawn by the ribbon paint manager; without, as a plain
  // control.
  void Draw(CDC* pDC) override;
  CKTPControl* Clone(BOOL bRecursive = FALSE) override;
};

// The button a reduced group shows; it opens the group's controls in a popup
// tool bar and, on closing, takes the changes made there back.
class CKTPRibbonGroupControlPopup : public CKTPControlPopup {
  DECLARE_SERIAL(CKTPRibbonGroupControlPopup)
 public:
  explicit CKTPRibbonGroupControlPopup(CKTPRibbonGroup* pGroup = nullptr);

  CSize GetSize(CDC* pDC) override;
  void Draw(CDC* pDC) override;
  // Hidden when its action is, when a hide flag outside the mask is set, or
  // while its group exists and is not Visible.
  BOOL IsVisible(DWORD dwSkipFlags = 0) const override;
  // The button's keys and popup bar; never the source's group: a group's
  // own button belongs to the group that owns it (the group sets it), and a
  // copy finds its group by id when asked.
  void Copy(CKTPControl* pSource, BOOL bRecursive = FALSE) override;
  BOOL OnSetPopup(BOOL bPopup) override;
  CKTPControl* Clone(BOOL bRecursive = FALSE) override;

  // The ribbon the button belongs to: its parent bar when that is a ribbon,
  // else the ribbon of the popup bar it sits on; null otherwise.
  CKTPRibbonBar* GetRibbonBar() const;
  // The group the button opens: a group's own button, the group that owns
  // it; a copy elsewhere (the quick-access toolbar, its overflow popup), the
  // group with the button's id in its ribbon, looked up each time, so that a
  // group removed meanwhile is simply not found. Null when there is none.
  CKTPRibbonGroup* GetGroup() const;
  // Set by the group that owns the button (null when it lets it go).
  void SetGroup(CKTPRibbonGroup* pGroup) { m_pPopupGroup = pGroup; }

 protected:
  // The group that owns this button; null for a copy, which holds no
  // pointer to any group (the group may go while the copy stays).
  CKTPRibbonGroup* m_pPopupGroup = nullptr;  // not owned
};

class CKTPRibbonGroup : public CKTPCmdTarget {
  DECLARE_SERIAL(CKTPRibbonGroup)
 public:
  CKTPRibbonGroup();
  // Closes a popup still showing the group, removes every control and
  // releases the option and popup buttons.
  ~CKTPRibbonGroup() override;

  // Code -2 with id 1 (a redraw request) redraws the parent bar.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  // --- Virtual operations, in table order. ---
  // Stores the rectangle and places the popup and option buttons.
  virtual void SetRect(CRect rc);
  // Copies the options and clones the source's controls into this group's
  // bar (used for popups and for loading); the buttons copy theirs.
  virtual void Copy(CKTPRibbonGroup* pSource);
  // The frame and caption, the visible controls with their separators, then
  // the popup and option buttons.
  virtual void Draw(CDC* pDC, CRect rcClipBox);
  // "Id", "IconId", "ShowOptionButton", "Caption", "ControlsGrouping",
  // "ControlsCentering", "Visible", the "Controls" and the two buttons'
  // sections. Loading reads into new objects and changes the group only
  // when all was read; a class that is not an ordinary control throws
  // CArchiveException (badClass).
  virtual void DoPropExchange(CKTPPropExchange* pPX);
  // Every visible control side by side under the group's top-left corner.
  virtual void ArrangeInRow(CDC* pDC);
  // The group joined a tab: its buttons (and any controls not yet in a
  // collection) enter the bar's controls.
  virtual void OnGroupAdded();
  // The group left its tab: a popup showing it closes, its controls and
  // buttons leave the bar.
  virtual void OnGroupRemoved();
  // The caption's width in the group caption font, plus the caption height
  // when the option button shows.
  virtual int GetCaptionWidth(CDC* pDC);
  // The group layout's steps (measuring records live between the first and
  // the second).
  virtual void OnBeforeCalcSize(CDC* pDC);
  virtual void OnAfterCalcSize();
  virtual int OnCalcDynamicSize(CDC* pDC);
  virtual BOOL OnReduceSize(int nLevel, int nWidthAvail);
  virtual BOOL OnExtendSize(int nWidthAvail);
  // Places the measured controls with the group's top-left corner at
  // rcPlace's (its right and bottom are not used) and sets the group's
  // rectangle.
  virtual void RepositionControls(int nWidth, CRect rcPlace);

  // --- Controls. ---
  int GetCount() const { return static_cast<int>(m_arrControls.GetSize()); }
  CKTPControl* GetAt(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_arrControls[nIndex] : nullptr;
  }
  // Takes over one reference of pControl and puts it at nIndex (0..count;
  // anything else appends) of the group and of the bar's controls, with id
  // nId. Returns the control, null for a null control.
  CKTPControl* Add(CKTPControl* pControl, int nId, int nIndex = -1);
  // A new control of that kind, added as above; null for a kind that cannot
  // be made.
  CKTPControl* Add(int controlType, int nId, int nIndex = -1);
  // A new control of the source's class copied from it, at nIndex; null
  // when the class makes no object.
  CKTPControl* AddClone(CKTPControl* pSource, int nIndex = -1, BOOL bRecursive = FALSE);
  void Remove(CKTPControl* pControl);
  void RemoveAll();
  // The control's index in the group, -1 when it is not in this group.
  int IndexOf(const CKTPControl* pControl) const;

  // --- State. ---
  BOOL IsVisible() const;
  void SetVisible(BOOL bVisible);
  BOOL IsOptionButtonVisible() const { return m_bShowOptionButton && !m_bReduced; }
  void ShowOptionButton(BOOL bShow) { m_bShowOptionButton = bShow; }
  BOOL IsHighlighted() const;
  BOOL IsReduced() const { return m_bReduced; }
  void SetReduced(BOOL bReduced) { m_bReduced = bReduced; }
  CKTPRibbonTab* GetParentTab() const;
  CKTPRibbonGroups* GetParentGroups() const { return m_pParent; }
  void SetParentGroups(CKTPRibbonGroups* pGroups) { m_pParent = pGroups; }
  CKTPRibbonBar* GetRibbonBar() const { return m_pRibbonBar; }
  void SetRibbonBar(CKTPRibbonBar* pRibbonBar) { m_pRibbonBar = pRibbonBar; }
  CKTPCommandBar* GetParentBar() const { return m_pParentBar; }
  void SetParentBar(CKTPCommandBar* pParentBar) { m_pParentBar = pParentBar; }
  CRect GetRect() const { return m_rcGroup; }
  CRect GetCaptionRect() const;
  CString GetCaption() const { return m_strCaption; }
  void SetCaption(LPCWSTR lpszCaption) { m_strCaption = lpszCaption ? lpszCaption : L""; }
  int GetID() const { return m_nId; }
  void SetID(int nId) { m_nId = nId; }
  int GetIconId() const { return m_nIconId; }
  // The icon also stands on the group's popup button when the group folds.
  void SetIconId(int nIconId);
  int GetIndex() const { return m_nIndex; }
  void SetIndex(int nIndex) { m_nIndex = nIndex; }
  CKTPRibbonGroupOption* GetControlGroupOption() const { return m_pControlGroupOption; }
  CKTPRibbonGroupControlPopup* GetControlGroupPopup() const { return m_pControlGroupPopup; }
  // Applies the visibility rule to hide flag 0x80 of one control.
  void UpdateTabHideFlag(CKTPControl* pControl) const;
  // With the bar's owner using actions: the action of the group's id (made
  // when missing, captioned with the group's caption when it has none)
  // binds the popup and option buttons. Part of joining a tab, held back
  // while the group is being read.
  void BindAction();

  // --- Fields, in order (the group layout and the painters read them). ---
  BOOL m_bControlsCentering = FALSE;
  BOOL m_bControlsGrouping = FALSE;
  CString m_strCaption;
  CKTPRibbonGroups* m_pParent = nullptr;  // not owned
  CRect m_rcGroup{0, 0, 0, 0};
  CArray<CKTPControl*, CKTPControl*> m_arrControls;
  CKTPRibbonBar* m_pRibbonBar = nullptr;    // not owned
  CKTPCommandBar* m_pParentBar = nullptr;   // not owned
  int m_nId = -1;
  int m_nIconId = -1;
  CKTPRibbonGroupOption* m_pControlGroupOption = nullptr;       // owned
  CKTPRibbonGroupControlPopup* m_pControlGroupPopup = nullptr;  // owned
  BOOL m_bReduced = FALSE;
  BOOL m_bShowOptionButton = FALSE;
  BOOL m_bVisible = TRUE;
  int m_nAllowReduce = 4;
  int m_nRowsPerColumn = 2;
  BOOL m_bAlignLabels = TRUE;
  void* m_pLayoutInfo = nullptr;  // the group layout's measuring records
  // The group's position in its collection (kept by the collection).
  int m_nIndex = -1;

 protected:
  // The bar collection the group's controls live in: the parent bar's.
  CKTPControls* GetBarControls() const;
  // Whether the group's buttons already sit in the bar's controls.
  BOOL IsAttached() const;
  // Puts a control of this group into the bar's controls before the option
  // button, at the run position of nIndex.
  void InsertIntoBar(CKTPControl* pControl, int nIndex);
  // Add without touching the control's id.
  CKTPControl* Attach(CKTPControl* pControl, int nIndex);
};
