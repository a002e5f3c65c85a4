#pragma once
// CKTPControlAction: one command id shared by any number of controls in any
// bars. Its texts, icon and states show in every linked control; changing
// one (the caption, say) updates them all. Actions belong to the actions
// list of a command-bars owner, kept sorted by id, which creates them and
// fills their texts from the id's string resource. UI thread only.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/common/core/KTPCmdTarget.h"

class CKTPCommandBars;
class CKTPControl;
class CKTPControlAction;
class CKTPControlActions;

// Data an application attaches to an action (a gallery's items): held by the
// action, which clears GetAction when it goes.
class CKTPControlActionData : public CKTPCmdTarget {
 public:
  CKTPControlAction* GetAction() const { return m_pAction; }

 private:
  friend class CKTPControlAction;
  CKTPControlAction* m_pAction = nullptr;
};

// Property codes of NotifyChanged / NotifyChanging.
enum KTPActionProperty {
  ktpActionEnabled = 0,
  ktpActionVisible = 2,
  ktpActionCaption = 3,
  ktpActionEditHint = 4,
};

class CKTPControlAction : public CKTPCmdTarget {
  DECLARE_DYNAMIC(CKTPControlAction)
 public:
  explicit CKTPControlAction(CKTPControlActions* pActions);
  ~CKTPControlAction() override;

  // Links a control (its states follow the action, its own texts are
  // emptied); answers its index, the existing one when linked already.
  int AddControl(CKTPControl* pControl);
  // Unlinks a control: enabled again and unchecked. Unlinked ones are left.
  void RemoveControl(CKTPControl* pControl);
  int GetControlCount() const { return static_cast<int>(m_arrControls.GetSize()); }
  CKTPControl* GetControl(int nIndex) const { return m_arrControls[nIndex]; }

  // TRUE in customise mode, else the enabled state.
  BOOL GetEnabled() const;
  void SetEnabled(BOOL bEnabled);
  BOOL GetChecked() const { return m_bChecked; }
  void SetChecked(BOOL bChecked);
  BOOL IsVisible() const { return m_bVisible; }
  void SetVisible(BOOL bVisible);

  // A value up to 0xFFFF is a string-resource id; the text is cut at a TAB.
  void SetCaption(LPCWSTR lpszCaption);
  void SetCaption(UINT nIDCaption);
  // Description, tooltip, caption and keyboard tip from a prompt string.
  void SetPrompt(LPCWSTR lpszPrompt);

  void NotifyChanged(int nProperty);
  void NotifyChanging(int nProperty);

  int GetID() const { return m_nId; }
  void SetID(int nId) { m_nId = nId; }
  int GetIconId() const { return m_nIconId > 0 ? m_nIconId : m_nId; }
  void SetIconId(int nIconId) { m_nIconId = nIconId; }
  int GetHelpId() const { return m_nHelpId; }
  CString GetCaption() const { return m_strCaption; }
  CString GetTooltip() const { return m_strTooltipText; }
  CString GetDescription() const { return m_strDescriptionText; }
  CString GetShortcutText() const { return m_strShortcutText; }
  CString GetKeyboardTip() const { return m_strKeyboardTip; }
  CString GetEditHint() const { return m_strEditHint; }
  // The grey text an empty field of the command shows (edit and combo
  // boxes without a hint of their own); their fields follow the change.
  void SetEditHint(LPCWSTR lpszHint);
  void SetTooltip(LPCWSTR lpsz) { m_strTooltipText = lpsz; }
  void SetDescription(LPCWSTR lpsz) { m_strDescriptionText = lpsz; }
  void SetShortcutText(LPCWSTR lpsz) { m_strShortcutText = lpsz; }
  void SetKeyboardTip(LPCWSTR lpsz) { m_strKeyboardTip = lpsz; }
  CKTPControlActions* GetActions() const { return m_pActions; }
  // The attached data; the action takes a reference on the new one and
  // releases the old one.
  CKTPControlActionData* GetData() const { return m_pTag; }
  void SetData(CKTPControlActionData* pData);

 private:
  // Every linked control's bar re-lays out / redraws the control.
  void LayoutControls();
  void RedrawControls();

  CKTPControlActionData* m_pTag = nullptr;  // the attached data, released with the action
  int m_nId = 0;
  int m_nIconId = 0;
  int m_nHelpId = 0;
  BOOL m_bEnabled = TRUE;
  BOOL m_bChecked = FALSE;
  BOOL m_bVisible = TRUE;
  CString m_strCaption;
  CString m_strTooltipText;
  CString m_strDescriptionText;
  CString m_strShortcutText;
  CString m_strKeyboardTip;
  CString m_strCategory;
  CString m_strEditHint;
  CString m_strCaptionFmt;
  CString m_strReserved;
  CArray<CKTPControl*, CKTPControl*> m_arrControls;
  CKTPControlActions* m_pActions = nullptr;
};

// The actions of a command-bars owner, sorted ascending by id.
class CKTPControlActions : public CKTPCmdTarget {
 public:
  explicit CKTPControlActions(CKTPCommandBars* pCommandBars);
  ~CKTPControlActions() override;

  // Null for an id outside 1..0x0FFFFFFE or without an action (binary search).
  CKTPControlAction* FindAction(int nId) const;
  // The action with the id, or a new one filled from the id's prompt string
  // and inserted after every action with an equal or smaller id.
  CKTPControlAction* Add(int nId);
  int GetCount() const { return static_cast<int>(m_arrActions.GetSize()); }
  CKTPControlAction* GetAt(int nIndex) const { return m_arrActions[nIndex]; }
  void RemoveAll();
  CKTPCommandBars* GetCommandBars() const { return m_pCommandBars; }

 private:
  CArray<CKTPControlAction*, CKTPControlAction*> m_arrActions;
  CKTPCommandBars* m_pCommandBars = nullptr;
};
