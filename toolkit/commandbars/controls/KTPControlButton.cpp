/*
 * Implements a bar button: how it is copied and cloned, and which mouse or keyboard event makes it
 * execute. A press arrives in OnClick, which starts a drag in customise mode, executes at once for
 * the keyboard, or tracks the press. On popup bars OnLButtonUp executes instead, so the two
 * methods must be changed together.
 */
#include "toolkit/commandbars/controls/KTPControlButton.h"

#include "platform/file/Archive.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"

IMPLEMENT_SERIAL(CKTPControlButton, CKTPControl, VERSIONABLE_SCHEMA | 44)

CKTPControlButton::CKTPControlButton() {
  EnableAutomation();
  m_controlType = ktpControlButton;
}

CKTPControlButton::~CKTPControlButton() = default;

void CKTPControlButton::Copy(CKTPControl* pSource, BOOL bRecursive) {
  if (!pSource || pSource == this) return;
  CKTPControl::Copy(pSource, bRecursive);
  if (CKTPControlButton* pButton = DYNAMIC_DOWNCAST(CKTPControlButton, pSource)) {
    m_dwStyleEx = pButton->m_dwStyleEx;
    m_nPreferredRibbonSize = pButton->m_nPreferredRibbonSize;
  }
}

CKTPControl* CKTPControlButton::Clone(BOOL bRecursive) {
  // The same class as this one, so that a subclass without its own Clone
  // is cloned as itself.
  CObject* pObject = GetRuntimeClass()->CreateObject();
  // Null when creation failed or the class is no control; the object is then deleted here.
  // Otherwise the caller receives the new clone.
  CKTPControl* pClone = DYNAMIC_DOWNCAST(CKTPControl, pObject);
  if (!pClone) {
    delete pObject;
    return nullptr;
  }
  pClone->Copy(this, bRecursive);
  return pClone;
}

void CKTPControlButton::OnClick(BOOL bKeyboard, CPoint pt) {
  if (!GetEnabled()) return;
  CKTPCommandBar* pParent = GetParent();
  if (IsCustomizeMode()) {
    CloseParentPopup();
    // Clears the bar's selection before the drag begins.
    if (pParent) pParent->SetSelected(-1, FALSE);
    CustomizeStartDrag(pt);
    return;
  }
  if (bKeyboard) {
    OnExecute();
    return;
  }
  // On a popup bar the release executes, unless the button repeats while held.
  if (!pParent || pParent->GetType() != ktpBarTypePopup || m_nExecuteOnPressInterval > 0) TrackButtonPress();
}

void CKTPControlButton::OnLButtonUp(CPoint) {
  CKTPCommandBar* pParent = GetParent();
  if (!pParent || !GetEnabled()) return;
  if (pParent->GetType() == ktpBarTypePopup || pParent->GetPosition() == ktpBarPopup) OnExecute();
}
