#pragma once
// The combo's drop-downs run a key differently while Alt is held (the
// keys that open and close the list are left to the combo then); both ask
// the keyboard the same way.

#include <windows.h>

namespace ktp_combo {

inline BOOL IsAltDown() { return ::GetKeyState(VK_MENU) < 0; }

}  // namespace ktp_combo
