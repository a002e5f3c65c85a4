// What the bars that show ribbon groups share.

#include "toolkit/ribbon/popups/KTPRibbonScrollableBar.h"

#include "toolkit/commandbars/bars/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"

CKTPRibbonScrollableBar::CKTPRibbonScrollableBar() = default;

CKTPRibbonScrollableBar::~CKTPRibbonScrollableBar() = default;

void CKTPRibbonScrollableBar::InitScrollableBar(CKTPCommandBar* pParent) {
  m_pParent = pParent;
  CKTPControls* pControls = pParent ? pParent->GetControls() : nullptr;
  if (!pControls) return;
  // Hidden until a layout finds groups wider than the bar; never saved.
  auto* pLeft = new CKTPControlButton();
  pLeft->SetHideFlags(ktpHideGeneric);
  pLeft->SetFlags(ktpFlagSkipFocus | ktpFlagNoMovable);
  pControls->Add(pLeft, 0, nullptr, -1, TRUE);
  m_pControlScrollGroupsLeft = pLeft;
  auto* pRight = new CKTPControlButton();
  pRight->SetHideFlags(ktpHideGeneric);
  pRight->SetFlags(ktpFlagSkipFocus | ktpFlagNoMovable);
  pControls->Add(pRight, 0, nullptr, -1, TRUE);
  m_pControlScrollGroupsRight = pRight;
}

CKTPRibbonScrollableBar* CKTPRibbonScrollableBar::FromCommandBar(CKTPCommandBar* pBar) {
  if (auto* pRibbonBar = DYNAMIC_DOWNCAST(CKTPRibbonBar, pBar)) return pRibbonBar;
  return nullptr;
}

void CKTPRibbonScrollableBar::OnGroupsScroll(BOOL) {}

CRect CKTPRibbonScrollableBar::GetGroupsRect() const { return CRect(0, 0, 0, 0); }

CKTPRibbonGroup* CKTPRibbonScrollableBar::HitTestGroup(CPoint) const { return nullptr; }

void CKTPRibbonScrollableBar::ShowScrollButtons(BOOL bShowLeft, BOOL bShowRight) {
  KTPRibbonSetHideFlag(m_pControlScrollGroupsLeft, ktpHideGeneric, !bShowLeft);
  KTPRibbonSetHideFlag(m_pControlScrollGroupsRight, ktpHideGeneric, !bShowRight);
}
