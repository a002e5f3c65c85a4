#pragma once
// The quick-access toolbar's customise button: a drop-down at the end of
// the quick-access controls whose menu (the customise menu) is built afresh
// each time it opens. The ribbon keeps it among its own controls; it is
// never saved.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"

class CKTPRibbonBarControlQuickAccessPopup : public CKTPControlPopup {
  DECLARE_SERIAL(CKTPRibbonBarControlQuickAccessPopup)
 public:
  CKTPRibbonBarControlQuickAccessPopup();

  // 13/22 of the ribbon's control height wide, the control height high.
  CSize GetSize(CDC* pDC) override;
  void Draw(CDC* pDC) override;
  // Opening builds the ribbon's customise menu for the button.
  BOOL OnSetPopup(BOOL bPopup) override;
  CKTPControl* Clone(BOOL bRecursive = FALSE) override;
};

// The flags both quick-access buttons carry: updated by hand (the idle
// update leaves them alone: nothing of a program handles their ids) and
// never moved by customising. Keyboard navigation reaches them.
constexpr DWORD ktpRibbonQuickAccessButtonFlags = ktpFlagManualUpdate | ktpFlagNoMovable;

// The size both quick-access buttons take on a ribbon bar, or in one of its
// popups (the plain height elsewhere).
CSize KTPRibbonQuickAccessButtonSize(CKTPCommandBar* pParent);
