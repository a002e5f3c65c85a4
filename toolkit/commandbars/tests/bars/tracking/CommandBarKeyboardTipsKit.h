#pragma once
// What the keyboard-tip tests share: the menu they load into a menu bar
// (CommandBarKeyboardTipsMenus.rc), a frame that keeps its commands, and
// the texts of the shown tips.

#include <windows.h>

#include <initializer_list>
#include <vector>

#include "platform/frame/FrameWnd.h"
#include "toolkit/commandbars/bars/tracking/KTPCommandBarKeyboardTip.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"

namespace keyboardtips_test {

// File (New, Open, Exit), Format (Font) and Edit (Copy).
constexpr UINT kTipsMenu = 400;
constexpr UINT kIdExit = 402;

// A frame (the menu bar's home) that keeps the commands it is sent; it
// deletes itself when its window goes.
class CCommandFrame : public CFrameWnd {
 public:
  std::vector<UINT> m_commands;

 protected:
  LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override {
    if (nMessage == WM_COMMAND) {
      m_commands.push_back(LOWORD(wParam));
      return 0;
    }
    return CFrameWnd::WindowProc(nMessage, wParam, lParam);
  }
};

inline std::vector<CString> Strings(std::initializer_list<LPCWSTR> texts) {
  std::vector<CString> v;
  for (LPCWSTR lpsz : texts) v.push_back(lpsz);
  return v;
}

// The letters of the owner's shown tips, in their order.
inline std::vector<CString> TipTexts(CKTPCommandBars* pOwner) {
  std::vector<CString> texts;
  auto& arrTips = pOwner->GetKeyboardTips();
  for (INT_PTR i = 0; i < arrTips.GetSize(); ++i) texts.push_back(arrTips[i]->GetTipText());
  return texts;
}

// Whether hWnd stands above hOther in the z-order.
inline bool IsAbove(HWND hWnd, HWND hOther) {
  for (HWND h = ::GetWindow(hWnd, GW_HWNDNEXT); h; h = ::GetWindow(h, GW_HWNDNEXT))
    if (h == hOther) return true;
  return false;
}

}  // namespace keyboardtips_test
