/*
 * Reads a window's style bits and its system menu once into a set of flags, then answers from
 * those flags alone whether a caption button shows and is enabled. One set of rules can therefore
 * serve every button of a caption, and the second step touches no window.
 */
#include "toolkit/commandbars/frame/KTPCaptionButtonRules.h"

KTPCaptionButtonRules KTPCaptionButtonRules::ForWindow(HWND hWnd, DWORD dwStyle, DWORD dwExStyle) {
  KTPCaptionButtonRules rules;
  const BOOL bToolWindow = (dwExStyle & WS_EX_TOOLWINDOW) != 0;
  rules.bMinimized = (dwStyle & WS_MINIMIZE) != 0;
  rules.bMaximized = (dwStyle & WS_MAXIMIZE) != 0;
  rules.bSysMenu = (dwStyle & WS_SYSMENU) != 0;
  // One box is enough for the whole group: a window with only WS_MINIMIZEBOX shows maximise as
  // well, but disabled, because its own box is tested apart.
  rules.bMinMax = !bToolWindow && rules.bSysMenu && (dwStyle & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) != 0;
  rules.bMinimizeBox = (dwStyle & WS_MINIMIZEBOX) != 0;
  rules.bMaximizeBox = (dwStyle & WS_MAXIMIZEBOX) != 0;
  if (rules.bSysMenu && !bToolWindow && hWnd) {
    if (HMENU hMenu = ::GetSystemMenu(hWnd, FALSE)) {
      const UINT nState = ::GetMenuState(hMenu, SC_CLOSE, MF_BYCOMMAND);
      // GetMenuState reports a missing item as -1, which has every bit set, so without the first
      // test it would read as greyed.
      rules.bCloseEnabled = nState == static_cast<UINT>(-1) || !(nState & (MF_GRAYED | MF_DISABLED));
    }
  }
  return rules;
}

KTPCaptionButtonState KTPGetCaptionButtonState(const KTPCaptionButtonRules& rules, int nId) {
  KTPCaptionButtonState state;
  switch (nId) {
    case SC_MINIMIZE:
      state.bVisible = !rules.bMinimized && rules.bMinMax;
      state.bEnabled = rules.bMinimizeBox;
      break;
    case SC_MAXIMIZE:
      state.bVisible = !rules.bMaximized && rules.bMinMax;
      state.bEnabled = rules.bMaximizeBox;
      break;
    case SC_CLOSE:
      state.bVisible = rules.bSysMenu;
      state.bEnabled = rules.bCloseEnabled;
      break;
    case SC_RESTORE:
      // While minimised the restore button stands where minimise was.
      if (rules.bMinimized) {
        state.bVisible = rules.bMinMax;
        state.bEnabled = rules.bMinimizeBox;
      } else {
        state.bVisible = rules.bMaximized && rules.bMinMax;
        state.bEnabled = rules.bMaximizeBox;
      }
      break;
    default:
      break;
  }
  return state;
}
