#pragma once
// A themed button whose hot, pushed and check states (and caption colour)
// the test sets, and the states the look tests draw it in.
#include <windows.h>

#include "toolkit/tabs/buttons/KTPButton.h"

namespace buttonstates {

class CStateButton : public CKTPButton {
 public:
  int IsPushed() override { return m_nTestPushed; }
  BOOL IsHighlighted() override { return m_bTestHot; }
  int GetChecked() override { return m_nTestChecked; }
  COLORREF GetButtonTextColor() override {
    return m_clrTestText != CLR_NONE ? m_clrTestText : CKTPButton::GetButtonTextColor();
  }
  COLORREF m_clrTestText = CLR_NONE;
  BOOL m_bTestHot = FALSE;
  int m_nTestPushed = 0;
  int m_nTestChecked = 0;
};

struct State {
  BOOL bHot;
  int nPushed;
  int nChecked;
  BOOL bDisabled;
};
constexpr State kNormal{FALSE, 0, 0, FALSE};
constexpr State kHot{TRUE, 0, 0, FALSE};
constexpr State kPushed{FALSE, 1, 0, FALSE};
constexpr State kHotPushed{TRUE, 1, 0, FALSE};
constexpr State kChecked{FALSE, 0, BST_CHECKED, FALSE};
constexpr State kMixed{FALSE, 0, BST_INDETERMINATE, FALSE};
constexpr State kDisabled{FALSE, 0, 0, TRUE};

}  // namespace buttonstates
