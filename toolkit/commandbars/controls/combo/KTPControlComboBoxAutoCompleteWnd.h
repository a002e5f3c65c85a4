#pragma once
// CKTPControlComboBoxAutoCompleteWnd: the shell's auto-complete attached to
// the edit window of a combo or edit box, and its suggestion window
// ("Auto-Suggest Dropdown") kept working with the bars' tracking.
//
// While its edit has the focus (Enable TRUE) the object owns the process's
// one call-window hook and is a keyboard client of the thread: the hook
// sees the suggestion window shown and hidden, makes it a trusted window of
// the mouse manager (clicks in it do not end the bars' tracking) and tells
// the edit (KTP_WM_COMBO_SUGGESTSHOWN) so that the combo closes its own
// list. Page Up, Page Down, Up and Down go to the suggestion list while it
// is known (HandleKey). Only one object (the focused edit's) owns the hook
// at a time. The window's thread only.
//
// The shell is reached through a seam (SetShellAutoCompleteFn): by default
// shlwapi.dll is loaded from the system folder only and SHAutoComplete
// called; a test installs a recording stand-in.

#include <windows.h>

#include "toolkit/commandbars/controls/edit/KTPCommandBarEditCtrl.h"
#include "toolkit/commandbars/input/KTPHookManager.h"

// The class name of the shell's suggestion window.
constexpr WCHAR KTP_AUTOSUGGEST_CLASS[] = L"Auto-Suggest Dropdown";

class CKTPControlComboBoxAutoCompleteWnd : public CKTPHookManagerHookAble, public CKTPEditAutoComplete {
 public:
  using ShellAutoCompleteFn = HRESULT(WINAPI*)(HWND hWnd, DWORD dwFlags);

  CKTPControlComboBoxAutoCompleteWnd() = default;
  ~CKTPControlComboBoxAutoCompleteWnd() override;

  // Attaches the shell's auto-complete to the edit window with the flags:
  // E_FAIL when the library or the function is missing, else the shell's
  // answer. The owning control deletes the object on a negative answer.
  HRESULT SetupShellAutoComplete(HWND hEdit, DWORD dwFlags);
  // TRUE: the edit got the focus (install the hook when no object holds
  // it); FALSE: it lost it (remove the hook if this object holds it).
  void Enable(BOOL bEnable) override;
  // Page Up, Page Down, Up and Down without Alt go to a known suggestion
  // list; TRUE when it took the key.
  BOOL HandleKey(UINT nChar, LPARAM lParam);
  BOOL ProcessKey(UINT nChar) override { return HandleKey(nChar, 0); }
  void HideSuggestWindow();
  void Hide() override { HideSuggestWindow(); }
  // The keyboard manager's client: 2 for the wheel while a suggestion
  // list is known (it scrolls that list), else 0.
  int OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override;

  HWND GetSuggestWindow() const { return m_hwndSuggest; }
  HWND GetEditWindow() const { return m_hwndEdit; }
  BOOL OwnsHook() const;

  // The function SetupShellAutoComplete calls in place of the shell's (null
  // restores the shell's); the previous one is returned.
  static ShellAutoCompleteFn SetShellAutoCompleteFn(ShellAutoCompleteFn pfn);

 private:
  static LRESULT CALLBACK CallWndProc(int nCode, WPARAM wParam, LPARAM lParam);
  void OnWindowPosChanging(HWND hWnd, const WINDOWPOS* pPos);
  void ForgetSuggestWindow();

  HWND m_hwndSuggest = nullptr;
  HWND m_hwndEdit = nullptr;
};
