// CKTPControl: fields, texts, states, styles, the image, copy, compare and
// command routing.
#include "toolkit/commandbars/controls/KTPControl.h"

#include <cwchar>
#include <utility>

#include "platform/file/Archive.h"
#include "toolkit/commandbars/bars/base/KTPCmdTargetHold.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControlAction.h"
#include "toolkit/commandbars/controls/KTPControlCheckBox.h"
#include "toolkit/commandbars/controls/KTPControlComboBox.h"
#include "toolkit/commandbars/controls/KTPControlCustom.h"
#include "toolkit/commandbars/controls/KTPControlEdit.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/controls/gallery/KTPControlGallery.h"
#include "toolkit/commandbars/controls/small/KTPControlLabel.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/paint/KTPRibbonPainterEntries.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/resources/KTPResourceManager.h"
#include "toolkit/common/system/KTPDpi.h"

// Gives a command bar item its default behaviour. Reads resolve in layers: a value stored in the
// control comes first, then the linked action's, then, for some values, the parent bar's or a
// fixed default. Setters such as SetStyle and SetCaption compare first, store the change and then
// ask the parent bar for a later layout or a redraw, so an unchanged value costs nothing.
// Measuring and drawing go to the paint manager found through the bar, the controls collection or
// the global one. A control may exist without a parent or an action, so both pointers are tested
// before use.
IMPLEMENT_SERIAL(CKTPControl, CKTPCmdTarget, VERSIONABLE_SCHEMA | 44)

BEGIN_INTERFACE_MAP(CKTPControl, CKTPCmdTarget)
  INTERFACE_PART(CKTPControl, IID_IAccessible, Accessible)
END_INTERFACE_MAP()

namespace {

// The fields of a command prompt ("description\ntooltip\ncaption\nkeyboard
// tip"); a prompt without a line feed is both description and tooltip.
struct PromptFields {
  CString strDescription, strTooltip, strCaption, strKeyboardTip;
};

// Cuts the prompt at line feeds into at most four fields. "Opens a file\nOpen\n&Open\nO" fills
// description, tooltip, caption and keyboard tip in that order; missing fields stay empty and text
// after a fourth line feed is dropped.
PromptFields SplitPrompt(const CString& strPrompt) {
  PromptFields fields;
  CString parts[4];
  int nStart = 0;
  for (int i = 0; i < 4 && nStart >= 0; i++) {
    int nEnd = strPrompt.Find(L'\n', nStart);
    if (nEnd < 0) {
      parts[i] = strPrompt.Mid(nStart);
      // A negative start ends the loop, since the last field has been read.
      nStart = -1;
    } else {
      parts[i] = strPrompt.Mid(nStart, nEnd - nStart);
      nStart = nEnd + 1;
    }
  }
  // Without a line feed the loop filled only parts[0], which would leave the tooltip empty, so the
  // whole prompt serves for both.
  if (strPrompt.Find(L'\n') < 0) {
    fields.strDescription = fields.strTooltip = strPrompt;
  } else {
    fields.strDescription = parts[0];
    fields.strTooltip = parts[1];
  }
  fields.strCaption = parts[2];
  fields.strKeyboardTip = parts[3];
  return fields;
}

// The class code takes a control of a kind for (null: a kind the controls
// do not know).
CRuntimeClass* ControlClassOfType(int nType) {
  // The three popup kinds share one class, so a kind cannot be recovered from the class alone.
  // Null covers ktpControlError and numbers outside the list, and CanHaveType depends on it.
  switch (nType) {
    case ktpControlButton:
      return RUNTIME_CLASS(CKTPControlButton);
    case ktpControlPopup:
    case ktpControlButtonPopup:
    case ktpControlSplitButtonPopup:
      return RUNTIME_CLASS(CKTPControlPopup);
    case ktpControlComboBox:
      return RUNTIME_CLASS(CKTPControlComboBox);
    case ktpControlEdit:
      return RUNTIME_CLASS(CKTPControlEdit);
    case ktpControlCustom:
      return RUNTIME_CLASS(CKTPControlCustom);
    case ktpControlLabel:
      return RUNTIME_CLASS(CKTPControlLabel);
    case ktpControlCheckBox:
      return RUNTIME_CLASS(CKTPControlCheckBox);
    case ktpControlGallery:
      return RUNTIME_CLASS(CKTPControlGallery);
    case ktpControlRadioButton:
      return RUNTIME_CLASS(CKTPControlRadioButton);
    default:
      return nullptr;
  }
}

}  // namespace

// For a CKTPControlButton, ktpControlComboBox fails both the class test and the button look test
// and answers FALSE, while ktpControlLabel passes through the second. A kind without a class is
// accepted only when the control already has it, so such a value survives a check against itself.
BOOL CKTPControl::CanHaveType(int nType) const {
  CRuntimeClass* pClass = ControlClassOfType(nType);
  if (!pClass) return nType == m_controlType;
  if (IsKindOf(pClass)) return TRUE;
  // A button may look like a check box, a radio button or a label (the
  // ribbon's quick-access menu draws its titles so): nothing takes a
  // control of those kinds for their classes.
  const BOOL bButtonLook = nType == ktpControlCheckBox || nType == ktpControlRadioButton || nType == ktpControlLabel;
  return bButtonLook && IsKindOf(RUNTIME_CLASS(CKTPControlButton));
}

// Passing FALSE to InitHashTable puts off allocating the buckets until the first insertion, so a
// control without document templates carries no tables. The paint manager reference taken here is
// given back in the destructor.
CKTPControl::CKTPControl() {
  m_mapDocTemplatesAssigned.InitHashTable(17, FALSE);
  m_mapDocTemplatesExcluded.InitHashTable(17, FALSE);
  EnableAutomation();
  KTPPaintManagerAddRef();
}

CKTPControl::~CKTPControl() {
  // The action must forget this control before the memory goes, or it would be left with a
  // dangling pointer.
  if (m_pAction) m_pAction->RemoveControl(this);
  m_pAction = nullptr;
  KTPPaintManagerRelease();
}

BOOL CKTPControl::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // (1, -2) is the redraw request a script or a host sends a control.
  if (nID == 1 && nCode == -2) {
    if (m_pParent && IsVisible()) m_pParent->Redraw(m_rcControl, FALSE);
    // The request counts as handled even when the control is hidden or has no bar, so it is not
    // routed any further.
    return TRUE;
  }
  return CKTPCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// --- Texts. ---

CString CKTPControl::GetCaption() const {
  // The first text that is not empty wins: custom caption, own caption, the action's caption, the
  // action's tooltip. The control's own tooltip is not consulted here.
  if (!m_strCustomCaption.IsEmpty()) return m_strCustomCaption;
  if (!m_strCaption.IsEmpty()) return m_strCaption;
  if (m_pAction) {
    CString strCaption = m_pAction->GetCaption();
    return strCaption.IsEmpty() ? m_pAction->GetTooltip() : strCaption;
  }
  return CString();
}

// An empty own text means "not set", so it cannot be used to blank out the action's description;
// GetTooltip follows the same rule.
CString CKTPControl::GetDescription() const {
  if (!m_strDescriptionText.IsEmpty()) return m_strDescriptionText;
  return m_pAction ? m_pAction->GetDescription() : CString();
}

CString CKTPControl::GetTooltip() const {
  if (!m_strTooltipText.IsEmpty()) return m_strTooltipText;
  return m_pAction ? m_pAction->GetTooltip() : CString();
}

CString CKTPControl::GetShortcutText() const {
  if (!m_strShortcutText.IsEmpty()) return m_strShortcutText;
  // The automatic text is the last resort: both an own shortcut and one from the action hide it.
  if (m_pAction && !m_pAction->GetShortcutText().IsEmpty()) return m_pAction->GetShortcutText();
  return m_strShortcutTextAuto;
}

CString CKTPControl::GetCustomShortcutText() const {
  // Actions carry no custom shortcut text of their own.
  if (!m_strCustomShortcutText.IsEmpty()) return m_strCustomShortcutText;
  return m_strShortcutTextAuto;
}

void CKTPControl::SetCaption(LPCWSTR lpszCaption) {
  // Null is ruled out first because IS_INTRESOURCE also holds for a null pointer, which here means
  // an empty caption rather than resource 0.
  if (lpszCaption != nullptr && IS_INTRESOURCE(lpszCaption)) {
    CString strLoaded;
    strLoaded.LoadString(static_cast<UINT>(reinterpret_cast<UINT_PTR>(lpszCaption)));
    // The loaded string is passed both as the text and as its owner, so its buffer can become the
    // caption without a copy.
    StoreCaption(strLoaded, &strLoaded);
    return;
  }
  StoreCaption(lpszCaption ? lpszCaption : L"", nullptr);
}

// The argument gives up its text only when the caption really changes; with an equal caption it is
// left as it was. Callers must not rely on its content afterwards.
void CKTPControl::SetCaption(CString&& strCaption) { StoreCaption(strCaption, &strCaption); }

// "Open\tCtrl+O" gives nCaption 4, the caption "Open" and the shortcut "Ctrl+O". A text without a
// TAB keeps the present shortcut, while one that ends in a TAB clears it.
void CKTPControl::StoreCaption(LPCWSTR lpszText, CString* pOwner) {
  // The caption and the shortcut after a TAB are compared where they lie and
  // copied only when they change (a menu import sets thousands); a text the
  // caller gives up becomes the caption itself.
  const WCHAR* pTab = std::wcschr(lpszText, L'\t');
  const size_t nCaption = pTab ? static_cast<size_t>(pTab - lpszText) : std::wcslen(lpszText);
  BOOL bLayout = FALSE;
  // The shortcut has to be taken before the caption: pTab may point into pOwner's buffer, which is
  // truncated and moved away below.
  if (pTab && m_strShortcutText.str().compare(pTab + 1) != 0) {
    m_strShortcutText = CString(pTab + 1);
    bLayout = TRUE;
  }
  // The whole stored caption is compared with only the first nCaption characters, so a stored
  // "Open" equals the front of "Open\tCtrl+O", and a difference in length counts as a change.
  if (m_strCaption.str().compare(0, std::wstring::npos, lpszText, nCaption) != 0) {
    if (pOwner) {
      pOwner->Truncate(static_cast<int>(nCaption));
      m_strCaption = std::move(*pOwner);
    } else {
      m_strCaption = CString(lpszText, static_cast<int>(nCaption));
    }
    OnCaptionChanged();
    bLayout = TRUE;
  }
  // One request serves a change of the caption, the shortcut or both.
  if (bLayout) DelayLayoutParent();
}

void CKTPControl::SetCaption(UINT nIDCaption) {
  SetCaption(MAKEINTRESOURCEW(nIDCaption));
}

BOOL CKTPControl::SetCaptionFromResource(UINT nID) {
  CString strText;
  // A failed load keeps the present caption and tells the caller so.
  if (!strText.LoadString(nID)) return FALSE;
  SetCaption(static_cast<LPCWSTR>(strText));
  return TRUE;
}

void CKTPControl::SetPrompt(LPCWSTR lpszPrompt) {
  // A null or empty prompt leaves all texts as they are; it does not clear them.
  if (lpszPrompt == nullptr || *lpszPrompt == 0) return;
  PromptFields fields = SplitPrompt(lpszPrompt);
  m_strDescriptionText = fields.strDescription;
  m_strTooltipText = fields.strTooltip;
  // Description and tooltip are replaced each time, but caption and keyboard tip are only filled
  // in when empty, so texts set earlier survive. With no caption yet, "Saves the file\nSave" has
  // no third field, and the tooltip "Save" becomes the caption.
  if (m_strCaption.IsEmpty()) {
    m_strCaption = !fields.strCaption.IsEmpty() ? fields.strCaption : fields.strTooltip;
    OnCaptionChanged();
  }
  if (m_strKeyboardTip.IsEmpty()) m_strKeyboardTip = fields.strKeyboardTip;
}

// Giving a new id may also change the texts, because a string resource with that number is applied
// as a prompt. Setting the same id again returns early and does not reload them.
void CKTPControl::SetID(int nId) {
  if (nId == m_nId) return;
  CString strPrompt;
  // String resource ids are 16 bits wide, so an id such as 70000 skips the lookup. The id is
  // stored below whether or not a string was found.
  if (nId > 0 && nId <= 0xFFFF && KTPResourceManager()->LoadString(&strPrompt, static_cast<UINT>(nId)) &&
      !strPrompt.IsEmpty()) {
    SetPrompt(strPrompt);
  }
  m_nId = nId;
}

// --- States. ---

BOOL CKTPControl::GetEnabled() const {
  if (m_pParent) {
    // An answer of -1 means the bar leaves the decision to the control; any other answer overrides
    // both the stored state and the action.
    int nForced = m_pParent->IsControlEnabled(this);
    if (nForced != -1) return nForced;
  }
  // A control that follows its action but has none counts as enabled; in the same case GetChecked
  // answers 0.
  if (m_bEnabled == -1) return m_pAction ? m_pAction->GetEnabled() : TRUE;
  return m_bEnabled;
}

int CKTPControl::GetChecked() const {
  if (m_bChecked == -1) return m_pAction ? m_pAction->GetChecked() : 0;
  return m_bChecked;
}

void CKTPControl::SetEnabled(BOOL bEnabled) {
  // Any nonzero value except -1 becomes TRUE, so the comparison below works on the three stored
  // forms: 5 is kept as 1, while -1 keeps its meaning of following the action.
  if (bEnabled != -1) bEnabled = bEnabled ? TRUE : FALSE;
  if (bEnabled == m_bEnabled) return;
  m_bEnabled = bEnabled;
  OnEnabledChanged();
  RedrawParent(TRUE);
}

void CKTPControl::OnEnabledChanged() {}

void CKTPControl::SetChecked(int nChecked) {
  // The value is stored without reducing it to TRUE or FALSE, because 2 and -1 are states of their
  // own.
  if (nChecked == m_bChecked) return;
  m_bChecked = nChecked;
  RedrawParent(TRUE);
}

int CKTPControl::GetSelected() const { return m_bSelected; }
void CKTPControl::SetFocused(BOOL) {}
BOOL CKTPControl::IsFocused() const { return FALSE; }
int CKTPControl::GetPressed() const { return m_bPressed; }
void CKTPControl::SetRect(CRect rcControl) { m_rcControl = rcControl; }

BOOL CKTPControl::HasDwmCompositedRect() const {
  if (!m_pParent) return FALSE;
  if (m_pParent->IsDwmEnabled()) return TRUE;
  const KTPRibbonPainterEntries& ribbon = KTPRibbonPainter();
  // The ribbon's entry may be null, in which case the answer is FALSE.
  return ribbon.pfnIsCompositedRect && ribbon.pfnIsCompositedRect(m_pParent, m_rcControl);
}

BOOL CKTPControl::IsVisible(DWORD dwSkipFlags) const {
  // A hidden action hides the control whatever flags the caller skips. For the control's own bits,
  // flags 0x21 with 0x20 skipped leave 0x01, so it is hidden; flags 0x20 with the same skip leave
  // 0, so it is visible.
  if (m_pAction && !m_pAction->IsVisible()) return FALSE;
  return (m_dwHideFlags & ~dwSkipFlags) == 0;
}

void CKTPControl::SetHideFlags(DWORD dwFlags) { m_dwHideFlags = dwFlags; }

void CKTPControl::SetVisible(BOOL bVisible) {
  // Only the generic bit is touched, so SetVisible(TRUE) does not show a control hidden for
  // another reason: 0x11 becomes 0x10 and IsVisible() still answers FALSE.
  DWORD dwFlags = bVisible ? (m_dwHideFlags & ~DWORD(ktpHideGeneric)) : (m_dwHideFlags | ktpHideGeneric);
  if (dwFlags == m_dwHideFlags) return;
  // The change goes through the virtual SetHideFlags so that a derived class can react to it.
  SetHideFlags(dwFlags);
  DelayLayoutParent();
}

void CKTPControl::SetDefaultItem(BOOL bDefaultItem) {
  if (m_bDefaultItem == bDefaultItem) return;
  m_bDefaultItem = bDefaultItem;
  DelayLayoutParent();
}

void CKTPControl::SetRarelyUsed(BOOL bRarelyUsed) {
  m_bRarelyUsed = bRarelyUsed;
  // Clearing the mark also lifts the hiding that goes with it. Setting the mark does not hide the
  // control by itself.
  if (!bRarelyUsed && (m_dwHideFlags & ktpHideExpand)) SetHideFlags(m_dwHideFlags & ~DWORD(ktpHideExpand));
}

void CKTPControl::SetBeginGroup(BOOL bBeginGroup) {
  if (m_bBeginGroup == bBeginGroup) return;
  m_bBeginGroup = bBeginGroup;
  DelayLayoutParent();
}

void CKTPControl::SetStyle(int nStyle) {
  if (m_buttonStyle == nStyle) return;
  m_buttonStyle = nStyle;
  DelayLayoutParent();
}

void CKTPControl::SetWidth(int nWidth) {
  if (m_nWidth == nWidth) return;
  m_nWidth = nWidth;
  DelayLayoutParent();
}

void CKTPControl::SetHeight(int nHeight) {
  if (m_nHeight == nHeight) return;
  m_nHeight = nHeight;
  DelayLayoutParent();
}

// --- Styles and looks. ---

int CKTPControl::GetStyle() const {
  // The first layer that is set decides. With custom -1, explicit style 0, ribbon size 3 and
  // container style 2 the answer is 3. The custom style is unset only at -1, so a custom 0 stops
  // the search and answers ktpButtonAutomatic.
  if (m_buttonCustomStyle != -1) return m_buttonCustomStyle;
  if (m_buttonStyle != ktpButtonAutomatic) return m_buttonStyle;
  if (m_nRibbonSize != 0) return m_nRibbonSize;
  if (m_buttonContainerStyle != ktpButtonAutomatic) return m_buttonContainerStyle;
  return m_pParent ? m_pParent->m_nDefaultButtonStyle : ktpButtonAutomatic;
}

BOOL CKTPControl::IsFieldCaptionVisible(BOOL bLabel) const {
  if (m_pParent && m_pParent->GetType() == ktpBarTypePopup) return TRUE;
  if (GetCaption().IsEmpty()) return FALSE;
  const int nStyle = GetStyle();
  if (nStyle == ktpButtonCaption || nStyle == ktpButtonIconAndCaption || nStyle == ktpButtonIconAndCaptionBelow)
    return TRUE;
  // Unlike IsCaptionVisible, the icon style does not suppress the caption here; it leaves the
  // choice to the field's label option.
  return bLabel;
}

BOOL CKTPControl::IsCaptionVisible() const {
  if (m_pParent && m_pParent->GetType() == ktpBarTypePopup) return TRUE;
  if (GetCaption().IsEmpty()) return FALSE;
  switch (GetStyle()) {
    case ktpButtonCaption:
    case ktpButtonIconAndCaption:
    case ktpButtonIconAndCaptionBelow:
      return TRUE;
    case ktpButtonIcon:
      return FALSE;
    default:
      break;
  }
  // Reached when the style settles nothing, as with ktpButtonAutomatic, so the kind decides.
  switch (m_controlType) {
    case ktpControlButton:
    case ktpControlButtonPopup:
    case ktpControlSplitButtonPopup:
      // These kinds drop the caption in favour of an icon; without one the caption shows, so that
      // the button is not blank.
      return GetImage(0) == nullptr;
    case ktpControlPopup:
    case ktpControlLabel:
    case ktpControlCheckBox:
    case ktpControlRadioButton:
      return TRUE;
    default:
      return FALSE;
  }
}

int CKTPControl::GetIconId() const {
  // A custom id counts when it is nonzero, an own id only from 1 up. With an action its answer is
  // final, even 0; without one the command id doubles as the icon id.
  if (m_nCustomIconId != 0) return m_nCustomIconId;
  if (m_nIconId >= 1) return m_nIconId;
  if (m_pAction) return m_pAction->GetIconId();
  return m_nId;
}

CKTPImageManagerIcon* CKTPControl::GetImage(int nWidth) const {
  int nIconId = GetIconId();
  // Id 0 stands for no icon, so the image manager is not asked.
  if (nIconId == 0) return nullptr;
  CKTPImageManager* pImageManager = GetImageManager();
  return pImageManager ? pImageManager->GetImage(static_cast<UINT>(nIconId), nWidth) : nullptr;
}

// The plain control owns no bar, which makes GenerateCommandBarList do nothing unless a derived
// class answers one here.
CKTPCommandBar* CKTPControl::GetCommandBar() { return nullptr; }
BOOL CKTPControl::IsTransparent() const { return FALSE; }

// Measuring and drawing share DrawControl, with FALSE to measure and TRUE to draw, so a change in
// that routine affects both.
CSize CKTPControl::GetSize(CDC* pDC) {
  CKTPPaintManager* pPaintManager = GetPaintManager();
  return pPaintManager ? pPaintManager->DrawControl(pDC, this, FALSE) : CSize(0, 0);
}

void CKTPControl::Draw(CDC* pDC) {
  if (CKTPPaintManager* pPaintManager = GetPaintManager()) pPaintManager->DrawControl(pDC, this, TRUE);
}

void CKTPControl::OnCalcDynamicSize(DWORD) {}
void CKTPControl::OnKeyboardExecute() { OnExecute(); }
BOOL CKTPControl::GetPopuped() const { return FALSE; }
void CKTPControl::OnThemeChanged() {}

CSize CKTPControl::GetButtonSize() const {
  return m_pParent ? m_pParent->GetButtonSize() : CSize(0, 0);
}

CSize CKTPControl::GetIconSize() const {
  // One nonzero dimension is enough for the control's own size to be used as a whole; the other is
  // not filled in from the bar.
  if (m_szIcon.cx != 0 || m_szIcon.cy != 0) return m_szIcon;
  return m_pParent ? m_pParent->GetIconSize() : CSize(0, 0);
}

// --- Actions. ---

void CKTPControl::SetAction(CKTPControlAction* pAction) {
  // Setting the present action again must not unlink and relink the control. For a new action the
  // old link is undone first, and the new one is made through AddControl rather than by assigning
  // m_pAction here.
  if (pAction == m_pAction) return;
  if (m_pAction) m_pAction->RemoveControl(this);
  m_pAction = nullptr;
  if (pAction) pAction->AddControl(this);
}

void CKTPControl::OnActionChanged(int nProperty) {
  // Only the enabled state and the caption have hooks in this class; changes of other properties
  // are ignored here.
  if (nProperty == ktpActionEnabled) OnEnabledChanged();
  else if (nProperty == ktpActionCaption) OnCaptionChanged();
}

void CKTPControl::OnActionChanging(int) {}
void CKTPControl::OnCaptionChanged() {}

void CKTPControl::OnRemoved() {
  // A removed control can live on while someone holds a reference, so the link is cut here rather
  // than left to the destructor, which then finds m_pAction null.
  if (m_pAction) m_pAction->RemoveControl(this);
  m_pAction = nullptr;
}

// --- Copy and compare. ---

void CKTPControl::Copy(CKTPControl* pSource, BOOL) {
  // Copying onto itself must stop here, because copySet empties its target before reading the
  // source and would lose the template ids. What ties a control to its place, such as parent,
  // index, rectangles, selection and container style, is not copied.
  if (pSource == nullptr || pSource == this) return;
  m_nId = pSource->m_nId;
  // The action is taken over through SetAction so that it learns of the copy; assigning the
  // pointer would leave the copy unregistered.
  SetAction(pSource->m_pAction);
  m_nTag = pSource->m_nTag;
  m_dwFlags = pSource->m_dwFlags;
  m_controlType = pSource->m_controlType;
  m_strCaption = pSource->m_strCaption;
  m_strShortcutText = pSource->m_strShortcutText;
  m_strShortcutTextAuto = pSource->m_strShortcutTextAuto;
  m_strTooltipText = pSource->m_strTooltipText;
  m_strDescriptionText = pSource->m_strDescriptionText;
  m_strParameter = pSource->m_strParameter;
  m_strKeyboardTip = pSource->m_strKeyboardTip;
  m_strCustomShortcutText = pSource->m_strCustomShortcutText;
  m_nCustomIconId = pSource->m_nCustomIconId;
  m_nIconId = pSource->m_nIconId;
  m_nHelpId = pSource->m_nHelpId;
  m_bTemporary = pSource->m_bTemporary;
  m_strCustomCaption = pSource->m_strCustomCaption;
  m_strCategory = pSource->m_strCategory;
  // The layouts' own bits describe the source's place, not the copy's.
  m_dwHideFlags = pSource->m_dwHideFlags &
                  ~DWORD(ktpHideWrap | ktpHideDockingPosition | ktpHideScroll | ktpHideExpand);
  m_bDefaultItem = pSource->m_bDefaultItem;
  m_bEnabled = pSource->m_bEnabled;
  m_bChecked = pSource->m_bChecked;
  m_buttonCustomStyle = pSource->m_buttonCustomStyle;
  m_buttonStyle = pSource->m_buttonStyle;
  m_nWidth = pSource->m_nWidth;
  // The minimum is that of the receiving class: if it answers 40, a source width of 25 becomes 40.
  if (m_nWidth < GetCustomizeMinWidth()) m_nWidth = GetCustomizeMinWidth();
  m_nHeight = pSource->m_nHeight;
  m_szIcon = pSource->m_szIcon;
  m_bBeginGroup = pSource->m_bBeginGroup;
  m_bCloseSubMenuOnClick = pSource->m_bCloseSubMenuOnClick;
  m_nExecuteOnPressInterval = pSource->m_nExecuteOnPressInterval;

  // CMap cannot be assigned, so the pairs are copied one at a time. The target is emptied first,
  // or its former ids would mix with the source's.
  auto copySet = [](CDocTemplateMap& to, const CDocTemplateMap& from) {
    to.RemoveAll();
    POSITION pos = from.GetStartPosition();
    while (pos) {
      UINT nKey = 0;
      int nValue = 0;
      from.GetNextAssoc(pos, nKey, nValue);
      to.SetAt(nKey, nValue);
    }
  };
  copySet(m_mapDocTemplatesAssigned, pSource->m_mapDocTemplatesAssigned);
  copySet(m_mapDocTemplatesExcluded, pSource->m_mapDocTemplatesExcluded);
  // The hook runs after the fields are copied, so an override sees the finished copy.
  OnCaptionChanged();
}

BOOL CKTPControl::Compare(CKTPControl* pOther) {
  if (pOther == nullptr) return FALSE;
  // Style and icon are compared as resolved, so two controls that reach the same result by
  // different fields are equal, while differing bar defaults can make them unequal. Enabled and
  // checked states, shortcut texts and height play no part, and of the hide flags only
  // ktpHideCustomize counts.
  return GetStyle() == pOther->GetStyle() && m_controlType == pOther->m_controlType && m_nId == pOther->m_nId &&
         m_dwFlags == pOther->m_dwFlags && m_bBeginGroup == pOther->m_bBeginGroup &&
         GetIconId() == pOther->GetIconId() && m_strCaption == pOther->m_strCaption &&
         m_strTooltipText == pOther->m_strTooltipText && m_strDescriptionText == pOther->m_strDescriptionText &&
         m_strCustomCaption == pOther->m_strCustomCaption && m_buttonCustomStyle == pOther->m_buttonCustomStyle &&
         m_strParameter == pOther->m_strParameter &&
         (m_dwHideFlags & ktpHideCustomize) == (pOther->m_dwHideFlags & ktpHideCustomize) &&
         m_nWidth == pOther->m_nWidth;
}

CKTPControl* CKTPControl::Clone(BOOL bRecursive) {
  // Creating through the runtime class gives a derived control a clone of its own class, and the
  // virtual Copy then fills it. Null is returned when the class cannot be created dynamically.
  CObject* pObject = GetRuntimeClass()->CreateObject();
  CKTPControl* pClone = DYNAMIC_DOWNCAST(CKTPControl, pObject);
  if (pClone == nullptr) {
    delete pObject;
    return nullptr;
  }
  pClone->Copy(this, bRecursive);
  return pClone;
}

// --- Mouse and keyboard defaults. ---

void CKTPControl::OnClick(BOOL, CPoint) {}

BOOL CKTPControl::IsCustomizeMovable() const {
  if (m_pParent == nullptr) return FALSE;
  // A customizable bar lets its controls move unless they carry ktpFlagNoMovable; in the remaining
  // cases the answer comes from the command bars object.
  if (m_pParent->IsCustomizable() && (m_dwFlags & ktpFlagNoMovable) == 0) return TRUE;
  CKTPCommandBars* pCommandBars = m_pParent->GetCommandBars();
  return pCommandBars ? pCommandBars->IsCustomizeAvail() : FALSE;
}

BOOL CKTPControl::IsFocusable() const { return FALSE; }
BOOL CKTPControl::OnHookKeyDown(UINT, LPARAM) { return FALSE; }
BOOL CKTPControl::OnMouseWheel(UINT, short, CPoint) { return FALSE; }
void CKTPControl::SetParent(CKTPCommandBar* pParent) { m_pParent = pParent; }
BOOL CKTPControl::OnSetPopup(BOOL) { return FALSE; }
void CKTPControl::OnLButtonUp(CPoint) {}

BOOL CKTPControl::OnLButtonDown(CPoint point) {
  // Outside customise mode, a control on a bar takes the click. In customise mode it must be
  // movable, and without a parent IsCustomizeMovable is FALSE, so the press is refused.
  if ((m_pParent == nullptr || IsCustomizeMode()) && !IsCustomizeMovable()) return FALSE;
  OnClick(FALSE, point);
  return TRUE;
}

BOOL CKTPControl::OnRButtonDown(CPoint) { return FALSE; }
BOOL CKTPControl::OnRButtonUp(CPoint) { return FALSE; }

BOOL CKTPControl::OnLButtonDblClk(CPoint point) {
  // The second press of a double click counts as an ordinary click, so quick repeated clicks are
  // not lost.
  OnClick(FALSE, point);
  return TRUE;
}

void CKTPControl::OnMouseMove(CPoint) {}

void CKTPControl::OnMouseHover() {
  // Closing a popup may run code that changes this control's parent, so the rest works on this
  // local pointer, and the hold below keeps the bar alive.
  CKTPCommandBar* pParent = m_pParent;
  if (!pParent) return;
  // Resting on a plain item closes the submenu a sibling left open, so a
  // menu never shows a submenu beside an item that has none. A bar that is
  // not itself a popup (a menu bar, a tool bar) then stops tracking.
  CKTPCmdTargetHold hold(pParent);
  pParent->SetPopuped(-1);
  if (pParent->m_bTracking == 2 && !pParent->IsPopupBar()) pParent->SetTrackingMode(0, TRUE, FALSE);
}

BOOL CKTPControl::OnSetSelected(int bSelected) {
  if (bSelected == m_bSelected || m_pParent == nullptr) return FALSE;
  CKTPCommandBar* pParent = m_pParent;
  // Only a keyboard selection closes a sibling's popup at once, and the control's own stays open:
  // with m_nPopuped 4 and m_nIndex 2 the popup closes, with both 4 it does not. For the mouse,
  // OnMouseHover does the closing.
  if ((bSelected == 2 || bSelected == 3) && pParent->m_nPopuped != -1 && pParent->m_nPopuped != m_nIndex) {
    CloseParentPopup();
  }
  // Stored before the bar is told, so that handlers reading the control see the new selection.
  m_bSelected = bSelected;
  // The site hears of the selection and may take this control off its bar.
  CKTPCmdTargetHold hold(this);
  pParent->OnControlSelected(bSelected, this);
  // A disabled control lights up for the keyboard, not for the mouse.
  if (!GetEnabled() && bSelected != 0 && bSelected != 2 && bSelected != 3) return TRUE;
  // The parent is read again because the call above may have cleared it. Only losing the selection
  // asks for animation.
  if (m_pParent && IsVisible()) m_pParent->Redraw(m_rcControl, bSelected == 0);
  return TRUE;
}

void CKTPControl::CloseParentPopup() {
  if (m_pParent == nullptr || m_pParent->m_nPopuped == -1) return;
  CKTPControl* pPopuped = m_pParent->GetControl(m_pParent->m_nPopuped);
  // The index is cleared before the control is told, so code that runs during OnSetPopup already
  // finds no popup open and does not close it a second time. It is also cleared when GetControl
  // finds nothing.
  m_pParent->m_nPopuped = -1;
  if (pPopuped) pPopuped->OnSetPopup(FALSE);
}

BOOL CKTPControl::IsCustomizeDragOverAvail(CKTPCommandBar*, CPoint, DWORD&) { return TRUE; }

BOOL CKTPControl::IsCustomizeDragOverAvailEx(CKTPCommandBar* pCommandBar, CPoint point, DWORD& dropEffect) {
  return IsCustomizeDragOverAvail(pCommandBar, point, dropEffect);
}

BOOL CKTPControl::IsCustomizeResizeAllow() const { return FALSE; }
int CKTPControl::GetCustomizeMinWidth() const { return 0; }
int CKTPControl::GetCustomizeMinHeight() const { return 0; }
void CKTPControl::OnIdleUpdate() {}
// By the tooltip convention, -1 means that no tool lies under the point.
INT_PTR CKTPControl::OnToolHitTest(CPoint, TOOLINFOW*) { return -1; }
void CKTPControl::RestoreCommandBarList(void*) {}

void CKTPControl::GenerateCommandBarList(DWORD& nID, void* pCommandBarList, void* pParam) {
  if (CKTPCommandBar* pBar = GetCommandBar()) pBar->GenerateCommandBarList(nID, pCommandBarList, pParam);
}

// --- Where the control belongs. ---

CKTPPaintManager* CKTPControl::GetPaintManager() const {
  // The bar's manager comes first, then that of the command bars the collection belongs to, and
  // the global one serves a control that is in neither. GetImageManager searches in the same
  // order.
  if (m_pParent) return m_pParent->GetPaintManager();
  if (m_pControls && m_pControls->GetCommandBars()) return m_pControls->GetCommandBars()->GetPaintManager();
  return KTPPaintManager();
}

CKTPImageManager* CKTPControl::GetImageManager() const {
  if (m_pParent) return m_pParent->GetImageManager();
  if (m_pControls && m_pControls->GetCommandBars()) return m_pControls->GetCommandBars()->GetImageManager();
  return KTPImageManager();
}

BOOL CKTPControl::IsCustomizeMode() const { return m_pParent ? m_pParent->IsCustomizeMode() : FALSE; }

BOOL CKTPControl::IsCursorOver() const {
  if (m_pParent == nullptr || m_pParent->GetSafeHwnd() == nullptr) return FALSE;
  CPoint pt;
  if (!::GetCursorPos(&pt)) return FALSE;
  // The cursor position arrives in screen coordinates, while m_rcControl is in the bar's client
  // coordinates; this is also why a bar without a window answers FALSE.
  m_pParent->ScreenToClient(&pt);
  return m_rcControl.PtInRect(pt);
}

void CKTPControl::DelayLayoutParent() {
  // This only sets a flag that the bar acts on when idle, so several property changes in a row
  // lead to one layout. Rectangles are therefore not up to date right after a setter returns.
  if (m_pParent) m_pParent->AddIdleFlags(KTP_IDLE_DELAYLAYOUT);
}

void CKTPControl::RedrawParent(BOOL bAnimate) {
  if (m_pParent && IsVisible()) m_pParent->Redraw(m_rcControl, bAnimate);
}

BOOL CKTPControl::HitResizeEdge(CPoint point) const {
  if (!m_rcControl.PtInRect(point)) return FALSE;
  int nEdge = KTPDpiHelper()->ScaleX(2);
  // With a rectangle from 100 to 150 and nEdge 2, x from 100 to 102 hits the left edge and 148 or
  // 149 the right; 150 is already outside, as PtInRect excludes the right border.
  return point.x - m_rcControl.left <= nEdge || m_rcControl.right - point.x <= nEdge;
}
