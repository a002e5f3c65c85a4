// CKTPControlAction and the actions list of a command-bars owner.
#include "toolkit/commandbars/controls/KTPControlAction.h"

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/common/resources/KTPResourceManager.h"

IMPLEMENT_DYNAMIC(CKTPControlAction, CKTPCmdTarget)

namespace {

// Command ids an action may stand for; others are never looked up.
constexpr int kFirstActionId = 1;
constexpr int kLastActionId = 0x0FFFFFFE;

bool IsActionId(int nId) { return nId >= kFirstActionId && nId <= kLastActionId; }

// Part nIndex of a line-feed separated prompt; empty when it has fewer parts.
CString PromptPart(const CString& strPrompt, int nIndex) {
  // Steps over nIndex line feeds, then takes the text up to the next one or the end. In "a\nb",
  // part 1 starts at position 2 and gives "b"; part 2 finds no second line feed and is empty.
  int nStart = 0;
  for (int i = 0; i < nIndex; i++) {
    int nFound = strPrompt.Find(L'\n', nStart);
    if (nFound < 0) return CString();
    nStart = nFound + 1;
  }
  int nEnd = strPrompt.Find(L'\n', nStart);
  return nEnd < 0 ? strPrompt.Mid(nStart) : strPrompt.Mid(nStart, nEnd - nStart);
}

}  // namespace

CKTPControlAction::CKTPControlAction(CKTPControlActions* pActions) : m_pActions(pActions) {}

CKTPControlAction::~CKTPControlAction() {
  // Drops the action's reference and clears the back pointer, so data still held elsewhere answers
  // null from GetAction.
  SetData(nullptr);
  // A control that outlives its action must not read it again: the link is
  // cut here, the control's own state left as it is.
  for (INT_PTR i = 0; i < m_arrControls.GetSize(); i++) {
    if (m_arrControls[i]->m_pAction == this) m_arrControls[i]->m_pAction = nullptr;
  }
  m_arrControls.RemoveAll();
}

void CKTPControlAction::SetData(CKTPControlActionData* pData) {
  if (pData == m_pTag) return;
  if (pData) {
    // Taken before the other action lets go below, since that releases its reference, which may be
    // the last one.
    pData->InternalAddRef();
    // Data belongs to one action at a time.
    if (pData->m_pAction) pData->m_pAction->SetData(nullptr);
    pData->m_pAction = this;
  }
  CKTPControlActionData* pOld = m_pTag;
  m_pTag = pData;
  if (pOld) {
    pOld->m_pAction = nullptr;
    pOld->InternalRelease();
  }
}

int CKTPControlAction::AddControl(CKTPControl* pControl) {
  if (pControl == nullptr) return -1;
  for (INT_PTR i = 0; i < m_arrControls.GetSize(); i++) {
    if (m_arrControls[i] == pControl) return static_cast<int>(i);
  }
  // A control belongs to one action at a time.
  if (pControl->m_pAction && pControl->m_pAction != this) pControl->m_pAction->RemoveControl(pControl);
  // The previous action's RemoveControl must run before this point: it sets the states to TRUE and
  // FALSE and would overwrite the -1 marks set here. The array keeps a bare pointer and takes no
  // reference.
  int nIndex = static_cast<int>(m_arrControls.Add(pControl));
  pControl->m_pAction = this;
  pControl->m_bEnabled = -1;
  pControl->m_bChecked = -1;
  pControl->m_nId = m_nId;
  pControl->m_strCaption.Empty();
  pControl->m_strTooltipText.Empty();
  pControl->m_strDescriptionText.Empty();
  pControl->m_strCategory.Empty();
  pControl->m_strShortcutText.Empty();
  pControl->m_strKeyboardTip.Empty();
  pControl->m_strCustomShortcutText.Empty();
  return nIndex;
}

void CKTPControlAction::RemoveControl(CKTPControl* pControl) {
  for (INT_PTR i = 0; i < m_arrControls.GetSize(); i++) {
    if (m_arrControls[i] != pControl) continue;
    m_arrControls.RemoveAt(i);
    if (pControl->m_pAction == this) pControl->m_pAction = nullptr;
    // Replaces the -1 marks with plain states of the control's own; the texts that AddControl
    // emptied stay empty.
    pControl->m_bEnabled = TRUE;
    pControl->m_bChecked = FALSE;
    return;
  }
}

BOOL CKTPControlAction::GetEnabled() const {
  // Overrides the answer only while customising; m_bEnabled is untouched and counts again
  // afterwards.
  if (m_pActions && m_pActions->GetCommandBars() && m_pActions->GetCommandBars()->IsCustomizeMode()) return TRUE;
  return m_bEnabled;
}

void CKTPControlAction::SetEnabled(BOOL bEnabled) {
  // Compares the stored state, not GetEnabled, so a change made in customise mode is kept.
  if (m_bEnabled == bEnabled) return;
  NotifyChanging(ktpActionEnabled);
  m_bEnabled = bEnabled;
  NotifyChanged(ktpActionEnabled);
  RedrawControls();
}

void CKTPControlAction::SetChecked(BOOL bChecked) {
  // KTPActionProperty has no code for the checked state, so linked controls are redrawn without a
  // notification.
  if (m_bChecked == bChecked) return;
  m_bChecked = bChecked;
  RedrawControls();
}

void CKTPControlAction::SetVisible(BOOL bVisible) {
  if (m_bVisible == bVisible) return;
  NotifyChanging(ktpActionVisible);
  m_bVisible = bVisible;
  NotifyChanged(ktpActionVisible);
  // A control that appears or goes changes the arrangement of its bar, so a redraw alone would not
  // do.
  LayoutControls();
}

void CKTPControlAction::SetCaption(LPCWSTR lpszCaption) {
  CString strCaption;
  // Null also passes IS_INTRESOURCE, so it is ruled out first and ends as an empty caption.
  if (lpszCaption != nullptr && IS_INTRESOURCE(lpszCaption)) {
    strCaption.LoadString(static_cast<UINT>(reinterpret_cast<UINT_PTR>(lpszCaption)));
  } else if (lpszCaption != nullptr) {
    strCaption = lpszCaption;
  }
  // Cut before the comparison: "Open\tCtrl+O" set over the caption "Open" changes nothing and
  // notifies no control.
  int nTab = strCaption.Find(L'\t');
  if (nTab >= 0) strCaption = strCaption.Left(nTab);
  if (strCaption == m_strCaption) return;
  NotifyChanging(ktpActionCaption);
  m_strCaption = strCaption;
  NotifyChanged(ktpActionCaption);
  LayoutControls();
}

// MAKEINTRESOURCEW keeps the low 16 bits; id 0 becomes null and so empties the caption.
void CKTPControlAction::SetCaption(UINT nIDCaption) { SetCaption(MAKEINTRESOURCEW(nIDCaption)); }

void CKTPControlAction::SetEditHint(LPCWSTR lpszHint) {
  const CString strHint(lpszHint ? lpszHint : L"");
  if (strHint == m_strEditHint) return;
  NotifyChanging(ktpActionEditHint);
  m_strEditHint = strHint;
  NotifyChanged(ktpActionEditHint);
}

void CKTPControlAction::SetPrompt(LPCWSTR lpszPrompt) {
  if (lpszPrompt == nullptr || *lpszPrompt == 0) return;
  CString strPrompt(lpszPrompt);
  // "Opens a file\nOpen" gives the description "Opens a file" and the tooltip "Open"; a prompt
  // without a line feed serves as both.
  if (strPrompt.Find(L'\n') >= 0) {
    m_strTooltipText = PromptPart(strPrompt, 1);
    m_strDescriptionText = PromptPart(strPrompt, 0);
  } else {
    m_strTooltipText = m_strDescriptionText = strPrompt;
  }
  // Parts 2 and 3 only fill gaps, so a caption or keyboard tip set earlier stays. Linked controls
  // are not notified; Add calls this before any control is linked.
  if (m_strCaption.IsEmpty()) m_strCaption = PromptPart(strPrompt, 2);
  if (m_strKeyboardTip.IsEmpty()) m_strKeyboardTip = PromptPart(strPrompt, 3);
}

void CKTPControlAction::NotifyChanged(int nProperty) {
  // A control may unlink itself while it hears the change.
  for (INT_PTR i = 0; i < m_arrControls.GetSize(); i++) m_arrControls[i]->OnActionChanged(nProperty);
}

void CKTPControlAction::NotifyChanging(int nProperty) {
  for (INT_PTR i = 0; i < m_arrControls.GetSize(); i++) m_arrControls[i]->OnActionChanging(nProperty);
}

void CKTPControlAction::LayoutControls() {
  for (INT_PTR i = 0; i < m_arrControls.GetSize(); i++) m_arrControls[i]->DelayLayoutParent();
}

void CKTPControlAction::RedrawControls() {
  for (INT_PTR i = 0; i < m_arrControls.GetSize(); i++) m_arrControls[i]->RedrawParent(TRUE);
}

// --- The actions list. ---

CKTPControlActions::CKTPControlActions(CKTPCommandBars* pCommandBars) : m_pCommandBars(pCommandBars) {}

CKTPControlActions::~CKTPControlActions() { RemoveAll(); }

CKTPControlAction* CKTPControlActions::FindAction(int nId) const {
  if (!IsActionId(nId)) return nullptr;
  // Relies on the ascending order that Add keeps, so an id must not change through SetID while its
  // action is in the list.
  INT_PTR nLow = 0, nHigh = m_arrActions.GetSize() - 1;
  while (nLow <= nHigh) {
    INT_PTR nMiddle = nLow + (nHigh - nLow) / 2;
    CKTPControlAction* pAction = m_arrActions[nMiddle];
    if (pAction->GetID() == nId) return pAction;
    if (pAction->GetID() > nId) nHigh = nMiddle - 1;
    else nLow = nMiddle + 1;
  }
  return nullptr;
}

CKTPControlAction* CKTPControlActions::Add(int nId) {
  // FindAction answers null for an id outside its range, so each call with such an id makes a
  // further action.
  if (CKTPControlAction* pFound = FindAction(nId)) return pFound;
  CKTPControlAction* pAction = new CKTPControlAction(this);
  pAction->SetID(nId);
  CString strPrompt;
  // String-resource ids are 16 bits wide; an action with a larger id starts without texts.
  if (nId > 0 && nId <= 0xFFFF && KTPResourceManager()->LoadString(&strPrompt, static_cast<UINT>(nId))) {
    pAction->SetPrompt(strPrompt);
  }
  // After every action with an equal or smaller id (binary search for the
  // first greater one).
  INT_PTR nLow = 0, nHigh = m_arrActions.GetSize();
  // With ids 10, 20, 40 and a new 30, the middle 20 moves nLow to 2, then 40 moves nHigh to 2, and
  // the action goes in at index 2.
  while (nLow < nHigh) {
    INT_PTR nMiddle = nLow + (nHigh - nLow) / 2;
    if (m_arrActions[nMiddle]->GetID() > nId) nHigh = nMiddle;
    else nLow = nMiddle + 1;
  }
  m_arrActions.InsertAt(nLow, pAction);
  return pAction;
}

void CKTPControlActions::RemoveAll() {
  CArray<CKTPControlAction*, CKTPControlAction*> arrActions;
  arrActions.Copy(m_arrActions);
  // Emptied before the releases, so code that runs while an action is destroyed finds no released
  // pointer in the list.
  m_arrActions.RemoveAll();
  for (INT_PTR i = 0; i < arrActions.GetSize(); i++) arrActions[i]->InternalRelease();
}
