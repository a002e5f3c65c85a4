#pragma once
// CKTPControlCheckBox and CKTPControlRadioButton: a mark followed by the
// caption (kinds 9 and 11). The paint manager measures and draws them; they
// count as focused while selected, and Space clicks them from the keyboard.
// UI thread only.

#include <windows.h>

#include "toolkit/commandbars/controls/KTPControlButton.h"

class CKTPControlCheckBox : public CKTPControlButton {
  DECLARE_SERIAL(CKTPControlCheckBox)
 public:
  CKTPControlCheckBox();
  ~CKTPControlCheckBox() override;

  BOOL IsFocused() const override;
  BOOL OnHookKeyDown(UINT nChar, LPARAM lParam) override;
};

class CKTPControlRadioButton : public CKTPControlButton {
  DECLARE_SERIAL(CKTPControlRadioButton)
 public:
  CKTPControlRadioButton();
  ~CKTPControlRadioButton() override;

  BOOL IsFocused() const override;
  BOOL OnHookKeyDown(UINT nChar, LPARAM lParam) override;
};
