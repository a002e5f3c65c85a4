#pragma once
// CKTPControl: what sits in a command bar (a button, a popup, an edit box, a
// label ...). Not a window: a reference-counted command target held by one
// controls collection, knowing its parent bar, with an id, texts, a kind, a
// button style, icons and states. It may be linked to a shared action that
// supplies texts and states for every control with its id. It measures and
// draws itself through the paint manager and reacts to the mouse and keys
// its bar forwards. Used on its bar's UI thread only.
//
// Code that may destroy the control while running (executing, the press
// loop) holds a reference for the duration.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/common/accessibility/KTPAccessible.h"
#include "toolkit/common/core/KTPCmdTarget.h"

class CKTPCommandBar;
class CKTPCommandBars;
class CKTPControl;
class CKTPControlAction;
class CKTPControls;
class CKTPImageManager;
class CKTPImageManagerIcon;
class CKTPPaintManager;
class CKTPPropExchange;
class CKTPRibbonGroup;

// Control kinds (Type).
enum KTPControlType {
  ktpControlError = 0,
  ktpControlButton = 1,
  ktpControlPopup = 2,
  ktpControlButtonPopup = 3,
  ktpControlSplitButtonPopup = 4,
  ktpControlComboBox = 5,
  ktpControlEdit = 6,
  ktpControlCustom = 7,
  ktpControlLabel = 8,
  ktpControlCheckBox = 9,
  ktpControlGallery = 10,
  ktpControlRadioButton = 11,
};

// Button styles (Style, CustomStyle, the container's and the bar's default).
enum KTPButtonStyle {
  ktpButtonAutomatic = 0,
  ktpButtonCaption = 1,
  ktpButtonIcon = 2,
  ktpButtonIconAndCaption = 3,
  ktpButtonIconAndCaptionBelow = 4,
};

// HideFlags bits.
enum KTPControlHideFlags {
  ktpHideGeneric = 0x1,
  ktpHideWrap = 0x2,
  ktpHideDockingPosition = 0x4,
  ktpHideScroll = 0x8,
  ktpHideCustomize = 0x10,
  ktpHideExpand = 0x20,
  ktpHideDocTemplate = 0x40,
};

// Flags bits the framework reads.
enum KTPControlFlags {
  ktpFlagRightAlign = 0x1,
  ktpFlagSkipFocus = 0x2,
  ktpFlagManualUpdate = 0x8,
  ktpFlagNoMovable = 0x10,
  ktpFlagControlStretched = 0x20,
  ktpFlagWrapRow = 0x80,
};

// The record of the toolkit notification 0x2862 and of routed WM_NOTIFY codes.
struct NMKTPCONTROL {
  NMHDR hdr;
  CKTPControl* pControl;
};
constexpr UINT KTP_WM_CONTROLNOTIFY = 0x2862;
constexpr UINT KTP_CONTROL_EXECUTE = 100;  // the notification code of an executed control
// The press loop's auto-repeat timer on the parent bar.
constexpr UINT_PTR KTP_TIMER_AUTOREPEAT = 4269;
// The toolkit's resize cursor (customise mode).
constexpr UINT KTP_IDC_RESIZE = 9972;

class CKTPControl : public CKTPCmdTarget, public CKTPAccessible {
  DECLARE_SERIAL(CKTPControl)
 public:
  // The document-template id sets (id → 0).
  using CDocTemplateMap = CMap<UINT, UINT, int, int>;

  CKTPControl();
  ~CKTPControl() override;

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  // --- Virtual operations, in table order. ---
  virtual CString GetCaption() const;
  virtual CString GetDescription() const;
  virtual CString GetTooltip() const;
  virtual void SetBeginGroup(BOOL bBeginGroup);
  virtual void SetEnabled(BOOL bEnabled);
  virtual void OnEnabledChanged();
  virtual void SetChecked(int nChecked);
  virtual int GetSelected() const;
  virtual void SetFocused(BOOL bFocused);
  virtual BOOL IsFocused() const;
  virtual int GetPressed() const;
  virtual void SetRect(CRect rcControl);
  virtual BOOL IsVisible(DWORD dwSkipFlags = 0) const;
  virtual BOOL IsCaptionVisible() const;
  virtual BOOL Compare(CKTPControl* pOther);
  virtual CKTPCommandBar* GetCommandBar();
  virtual BOOL IsTransparent() const;
  virtual void SetHideFlags(DWORD dwFlags);
  virtual void OnExecute();
  virtual CSize GetSize(CDC* pDC);
  virtual void Draw(CDC* pDC);
  virtual void OnCalcDynamicSize(DWORD dwMode);
  virtual CKTPImageManagerIcon* GetImage(int nWidth = 16) const;
  virtual void DoPropExchange(CKTPPropExchange* pPX);
  virtual void OnKeyboardExecute();
  virtual BOOL GetPopuped() const;
  virtual void SetAction(CKTPControlAction* pAction);
  virtual void OnThemeChanged();
  virtual void SetWidth(int nWidth);
  virtual void SetHeight(int nHeight);
  virtual CSize GetButtonSize() const;
  virtual CSize GetIconSize() const;
  virtual void Copy(CKTPControl* pSource, BOOL bRecursive = FALSE);
  virtual void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0));
  virtual BOOL IsCustomizeMovable() const;
  virtual BOOL IsFocusable() const;
  virtual BOOL OnHookKeyDown(UINT nChar, LPARAM lParam);
  virtual BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  virtual void SetParent(CKTPCommandBar* pParent);
  virtual BOOL OnSetPopup(BOOL bPopup);
  virtual void OnLButtonUp(CPoint point);
  virtual BOOL OnLButtonDown(CPoint point);
  virtual BOOL OnRButtonDown(CPoint point);
  virtual BOOL OnRButtonUp(CPoint point);
  virtual BOOL OnLButtonDblClk(CPoint point);
  virtual void OnMouseMove(CPoint point);
  virtual void OnMouseHover();
  virtual BOOL OnSetSelected(int bSelected);
  virtual BOOL CustomizeStartDrag(CPoint pt);
  virtual BOOL CustomizeStartResize(CPoint pt);
  virtual void OnCustomizeDragOver(CKTPControl* pDataObject, CPoint point, DWORD& dropEffect);
  virtual BOOL IsCustomizeDragOverAvail(CKTPCommandBar* pCommandBar, CPoint point, DWORD& dropEffect);
  virtual BOOL IsCustomizeDragOverAvailEx(CKTPCommandBar* pCommandBar, CPoint point, DWORD& dropEffect);
  virtual BOOL IsCustomizeResizeAllow() const;
  virtual int GetCustomizeMinWidth() const;
  virtual int GetCustomizeMinHeight() const;
  virtual void OnIdleUpdate();
  virtual void OnRemoved();
  virtual INT_PTR OnToolHitTest(CPoint point, TOOLINFOW* pTI);
  virtual void RestoreCommandBarList(void* pCommandBarList);
  virtual void GenerateCommandBarList(DWORD& nID, void* pCommandBarList, void* pParam);
  virtual void OnActionChanged(int nProperty);
  virtual void OnActionChanging(int nProperty);
  virtual void OnCaptionChanged();
  virtual CKTPControl* Clone(BOOL bRecursive = FALSE);

  // --- Accessibility (KTPControlAccessible.cpp). ---
  HRESULT GetAccessibleParent(IDispatch** ppdispParent) override;
  HRESULT GetAccessibleChildCount(long* pcountChildren) override;
  HRESULT GetAccessibleChild(VARIANT varChild, IDispatch** ppdispChild) override;
  HRESULT GetAccessibleName(VARIANT varChild, BSTR* pszName) override;
  HRESULT GetAccessibleDescription(VARIANT varChild, BSTR* pszDescription) override;
  HRESULT GetAccessibleRole(VARIANT varChild, VARIANT* pvarRole) override;
  HRESULT GetAccessibleState(VARIANT varChild, VARIANT* pvarState) override;
  HRESULT GetAccessibleKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut) override;
  HRESULT GetAccessibleDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) override;
  HRESULT AccessibleSelect(long flagsSelect, VARIANT varChild) override;
  HRESULT AccessibleLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) override;
  HRESULT AccessibleHitTest(long xLeft, long yTop, VARIANT* pvarChild) override;
  HRESULT AccessibleDoDefaultAction(VARIANT varChild) override;
  CCmdTarget* GetCmdTarget() override { return this; }
  // The name clients read, for the control's object and as its bar's child:
  // the caption without mnemonics (the tooltip when there is none), then a
  // TAB and the shortcut text when there is one.
  CString GetAccessibleNameText() const;

  // --- Resolved values. ---
  // The parent's forced state when it has one, else the stored one; a
  // stored -1 with an action answers the action's.
  BOOL GetEnabled() const;
  int GetChecked() const;
  int GetStyle() const;
  CString GetShortcutText() const;
  // The shortcut a menu row shows in place of the ordinary one: the custom
  // text, else the automatic one.
  CString GetCustomShortcutText() const;
  // The id GetImage looks up: custom, own icon id, the action's, the id.
  int GetIconId() const;
  // The letters a keyboard tip shows for the control: its own, else its
  // action's; empty without either (the tip's letters come from the caption).
  CString GetKeyboardTip() const;
  void SetKeyboardTip(LPCWSTR lpszKeyboardTip) { m_strKeyboardTip = lpszKeyboardTip; }

  // --- Texts and properties. ---
  // A value up to 0xFFFF is a string-resource id; a TAB splits the
  // shortcut text off.
  void SetCaption(LPCWSTR lpszCaption);
  void SetCaption(UINT nIDCaption);
  // The same for a text the caller gives up: it becomes the caption without
  // a copy (a menu import sets thousands).
  void SetCaption(CString&& strCaption);
  BOOL SetCaptionFromResource(UINT nID);
  void SetID(int nId);
  void SetPrompt(LPCWSTR lpszPrompt);
  void SetVisible(BOOL bVisible);
  void SetDefaultItem(BOOL bDefaultItem);
  void SetRarelyUsed(BOOL bRarelyUsed);
  void SetStyle(int nStyle);
  void SetCustomStyle(int nStyle) { m_buttonCustomStyle = nStyle; }
  void SetContainerStyle(int nStyle) { m_buttonContainerStyle = nStyle; }
  void SetFlags(DWORD dwFlags) { m_dwFlags = dwFlags; }
  DWORD GetFlags() const { return m_dwFlags; }
  DWORD GetHideFlags() const { return m_dwHideFlags; }
  // Sets the kind as it is: drawing and the bars check the class before
  // they take a control for the class of its kind.
  void SetType(int nType) { m_controlType = nType; }
  int GetType() const { return m_controlType; }
  // Whether a control of this class may have the kind. A kind the controls
  // know needs its class (the one CKTPControls::Add makes for it) or one
  // derived from it: a button cannot be a combo box; only a button may
  // also look like a check box, a radio button or a label. Another kind is
  // taken only as the one the control has. Loading asks.
  BOOL CanHaveType(int nType) const;
  int GetID() const { return m_nId; }
  int GetIndex() const { return m_nIndex; }
  BOOL GetBeginGroup() const { return m_bBeginGroup; }
  CRect GetRect() const { return m_rcControl; }
  CRect GetRowRect() const { return m_rcRow; }
  void SetRowRect(CRect rc) { m_rcRow = rc; }
  BOOL GetWrap() const { return m_bWrap; }
  void SetWrap(BOOL bWrap) { m_bWrap = bWrap; }
  BOOL IsTemporary() const { return m_bTemporary; }
  void SetTemporary(BOOL bTemporary) { m_bTemporary = bTemporary; }
  CKTPControlAction* GetAction() const { return m_pAction; }
  CKTPCommandBar* GetParent() const { return m_pParent; }
  CKTPControls* GetControls() const { return m_pControls; }
  void SetControls(CKTPControls* pControls) { m_pControls = pControls; }
  void SetIndex(int nIndex) { m_nIndex = nIndex; }
  CKTPRibbonGroup* GetRibbonGroup() const { return m_pRibbonGroup; }
  void SetRibbonGroup(CKTPRibbonGroup* pGroup) { m_pRibbonGroup = pGroup; }
  BOOL IsQuickAccess() const { return m_bQuickAccess; }
  // The size class a ribbon group gives the control (0 none, 2 icon only,
  // 3 icon and caption, 4 icon above caption): what GetStyle answers when
  // the control has neither a custom nor an explicit style. Kept by the
  // group layout and never copied or saved.
  int GetRibbonSize() const { return m_nRibbonSize; }
  void SetRibbonSize(int nSize) { m_nRibbonSize = nSize; }
  void SetQuickAccess(BOOL bQuickAccess) { m_bQuickAccess = bQuickAccess; }
  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  DWORD_PTR GetTag() const { return m_nTag; }
  void SetTag(DWORD_PTR nTag) { m_nTag = nTag; }
  void SetParameter(LPCWSTR lpszParameter) { m_strParameter = lpszParameter ? lpszParameter : L""; }
  CString GetParameter() const { return m_strParameter; }
  BOOL IsDefaultItem() const { return m_bDefaultItem; }
  BOOL IsRarelyUsed() const { return m_bRarelyUsed; }
  void SetItemDefault(BOOL b) { m_bDefaultItem = b; }
  void SetCloseSubMenuOnClick(BOOL b) { m_bCloseSubMenuOnClick = b; }
  BOOL GetCloseSubMenuOnClick() const { return m_bCloseSubMenuOnClick; }
  void SetExecuteOnPressInterval(int nInterval) { m_nExecuteOnPressInterval = nInterval; }

  // --- Where the control belongs. ---
  CKTPPaintManager* GetPaintManager() const;
  CKTPImageManager* GetImageManager() const;
  BOOL IsCustomizeMode() const;
  BOOL IsCursorOver() const;
  // Whether the control is drawn on a composited area: its bar is a top
  // bar on a composited frame, or its rectangle lies on the glass caption of
  // a composited ribbon (asked of the ribbon, KTPRibbonPainterEntries.h).
  BOOL HasDwmCompositedRect() const;
  void DelayLayoutParent();
  void RedrawParent(BOOL bAnimate = TRUE);

  // --- Executing and notifying. ---
  // The command's chain to the site: the toolkit notification with
  // KTP_CONTROL_EXECUTE, its routed WM_NOTIFY form, then WM_COMMAND.
  void Execute(CWnd* pSite = nullptr);
  // Whether the control's command is running (inside Execute): a control
  // also reports other changes with KTP_CONTROL_EXECUTE (an edit's spin
  // step), and a bar that hears its notifications for the site (the
  // ribbon, for its menus) runs a command only for this.
  BOOL IsRunningCommand() const { return m_nRunningCommand > 0; }
  LRESULT NotifySite(UINT code);
  LRESULT NotifySiteEx(UINT code, NMKTPCONTROL* pNM);
  LRESULT NotifySiteWindow(CWnd* pSite, UINT code, NMKTPCONTROL* pNM);
  // The modal press loop buttons use (rect: the control's when empty).
  void TrackButtonPress(CRect rcTrack = CRect(0, 0, 0, 0));
  void UpdateResizeCursor(CPoint point);

  // --- The fields (public as the framework's bars and persistence read
  // them; set through the operations above where a rule applies). ---
  DWORD_PTR m_nTag = 0;
  int m_nIndex = 0;
  int m_nId = 0;
  int m_nIconId = 0;
  int m_nHelpId = 0;
  int m_nCustomIconId = 0;
  BOOL m_bWrap = FALSE;
  BOOL m_bBeginGroup = FALSE;
  BOOL m_bEnabled = TRUE;  // 1, 0, or -1 = follow the action
  int m_bChecked = 0;      // 0, 1, 2, or -1 = follow the action
  int m_bSelected = 0;     // 0, 1 mouse, 2 or 3 keyboard
  int m_bPressed = 0;      // 0, 1 held, 2 released inside and executing
  BOOL m_bTemporary = FALSE;
  CRect m_rcRow{0, 0, 0, 0};
  CRect m_rcControl{0, 0, 0, 0};
  DWORD m_dwHideFlags = 0;
  DWORD m_dwFlags = 0;
  CString m_strCaption;
  CString m_strCustomCaption;
  CString m_strShortcutText;
  CString m_strShortcutTextAuto;
  CString m_strTooltipText;
  CString m_strDescriptionText;
  CString m_strParameter;
  CString m_strKeyboardTip;
  CKTPControls* m_pControls = nullptr;
  int m_controlType = ktpControlError;
  CKTPCommandBar* m_pParent = nullptr;
  BOOL m_bRarelyUsed = FALSE;
  CString m_strCustomShortcutText;
  CString m_strCategory;
  BOOL m_bDefaultItem = FALSE;
  CDocTemplateMap m_mapDocTemplatesAssigned;
  CDocTemplateMap m_mapDocTemplatesExcluded;
  int m_buttonStyle = ktpButtonAutomatic;
  int m_buttonCustomStyle = -1;
  int m_buttonContainerStyle = ktpButtonAutomatic;
  BOOL m_bCloseSubMenuOnClick = TRUE;
  CKTPControlAction* m_pAction = nullptr;
  int m_nWidth = 0;
  int m_nHeight = 0;
  int m_nExecuteOnPressInterval = 0;
  CSize m_szIcon{0, 0};
  // The ribbon group the control sits in (null outside groups) and whether
  // it is on a ribbon's quick-access toolbar; both kept by the ribbon, which
  // lives above this library, and never copied with the control.
  CKTPRibbonGroup* m_pRibbonGroup = nullptr;
  BOOL m_bQuickAccess = FALSE;
  int m_nRibbonSize = 0;

 protected:
  // Whether a field (edit or combo box) shows its caption as a label: always
  // on a popup bar, never without a caption, always for the caption styles,
  // otherwise as the field's own label option says.
  BOOL IsFieldCaptionVisible(BOOL bLabel) const;
  // Closes the menus after an execution, as the root bar asks.
  void CloseMenus(CKTPCommandBar* pRoot, CKTPCommandBars* pCommandBars);
  BOOL DrawResizeFrame(CDC* pDC, CRect rc);
  // Closes the parent's open popup, if any.
  void CloseParentPopup();
  // SetCaption's work: the text before a TAB becomes the caption, the text
  // after it the shortcut. pOwner, when given, is the string the text lies
  // in, which the caller gives up: the caption takes it over.
  void StoreCaption(LPCWSTR lpszText, CString* pOwner);
  // The point lies in the control within 2 pixels (scaled) of its left or
  // right edge, where a customise resize starts.
  BOOL HitResizeEdge(CPoint point) const;
  // Marks the control's command as running for a scope.
  class CRunningCommand {
   public:
    explicit CRunningCommand(CKTPControl* pControl) : m_pControl(pControl) { ++m_pControl->m_nRunningCommand; }
    ~CRunningCommand() { --m_pControl->m_nRunningCommand; }
    CRunningCommand(const CRunningCommand&) = delete;
    CRunningCommand& operator=(const CRunningCommand&) = delete;

   private:
    CKTPControl* m_pControl;
  };
  int m_nRunningCommand = 0;

  // IID_IAccessible reaches the accessible part.
  DECLARE_INTERFACE_MAP()
};
