#pragma once
// What kind of button a look is drawing and the glyph numbers the looks
// share, for the look files only.
#include <windows.h>

#include "toolkit/tabs/buttons/KTPButton.h"

namespace ktpbutton {

constexpr COLORREF kNone = static_cast<COLORREF>(-1);
constexpr int kSymbolCheck = 71;
constexpr int kSymbolCheckRtl = 72;
constexpr int kSymbolArrowRight = 75;
constexpr int kSymbolArrowDown = 77;

// A window that exists and is disabled; a button without one draws enabled.
inline BOOL IsDisabled(CKTPButton* pButton) { return pButton->GetSafeHwnd() && !pButton->IsWindowEnabled(); }

inline BOOL IsDefaultPush(CKTPButton* pButton) { return (pButton->GetButtonType() & 0x0F) == BS_DEFPUSHBUTTON; }

inline BOOL IsThreeState(CKTPButton* pButton) {
  const DWORD dwType = pButton->GetButtonType() & 0x0F;
  return dwType == BS_3STATE || dwType == BS_AUTO3STATE;
}

inline BOOL IsCheckOrRadio(CKTPButton* pButton) {
  switch (pButton->GetButtonType() & 0x0F) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_AUTORADIOBUTTON:
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace ktpbutton
