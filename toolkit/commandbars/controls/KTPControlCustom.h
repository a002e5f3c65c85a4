#pragma once
// CKTPControlCustom: a control that hosts a window of the application (an
// edit box, a slider, any child window) in a command bar. The control
// reserves the window's size in the bar's layout, makes the window a child
// of the bar, moves it to the control's rectangle less the borders, shows,
// hides, enables and disables it with the control, and hands the window's
// mouse moves on to the bar so that hot-tracking goes on over it.
//
// The hosted window is not owned: the control never destroys it, and the
// application keeps it alive while the control refers to it. Without a
// window, or while the window-shown flag is off, the control is an ordinary
// button. UI thread only.

#include <windows.h>

#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/input/KTPHookManager.h"

// What a custom control does in a vertically docked bar.
enum KTPCustomVerticalOptions {
  ktpVerticalHide = 0,    // the control leaves vertical bars (hide flag 0x4)
  ktpVerticalShow = 1,    // the window stays
  ktpVerticalButton = 2,  // the window hides and the control shows as a button
};

class CKTPControlCustom : public CKTPControlButton, public CKTPHookManagerHookAble {
  DECLARE_SERIAL(CKTPControlCustom)
 public:
  CKTPControlCustom();
  ~CKTPControlCustom() override;

  // --- CKTPControl. ---
  void OnEnabledChanged() override;
  void SetRect(CRect rcControl) override;
  void SetHideFlags(DWORD dwFlags) override;
  CSize GetSize(CDC* pDC) override;
  void Draw(CDC* pDC) override;
  void OnCalcDynamicSize(DWORD dwMode) override;
  void DoPropExchange(CKTPPropExchange* pPX) override;
  void Copy(CKTPControl* pSource, BOOL bRecursive = FALSE) override;
  void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
  BOOL IsCustomizeDragOverAvail(CKTPCommandBar* pCommandBar, CPoint point, DWORD& dropEffect) override;
  void OnRemoved() override;
  void OnActionChanged(int nProperty) override;
  CKTPControl* Clone(BOOL bRecursive = FALSE) override;

  // --- CKTPHookManagerHookAble: the hosted window's mouse moves. ---
  int OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override;
  // The hosted window is being destroyed: the control forgets it and is a
  // button from then on.
  void OnHookDetached() override;

  // Hosts a window: its handle, its current size as ControlSize and its
  // dialog-control id as ControlId are taken and the control watches the
  // window's messages. Null lets a window go (the window stays where it is:
  // the control never destroys it). The window is adopted by the bar at the
  // next layout (SetRect).
  void SetControl(HWND hWnd);
  HWND GetControl() const { return m_hwndControl; }

  // Shows or hides the hosted window to match the control.
  void SyncWindowVisibility();

  void SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom);
  CRect GetBorders() const { return m_rcBorders; }
  void SetSize(CSize szControl);
  CSize GetControlSize() const { return m_szControl; }
  void SetVerticalPositionOption(int nOption) { m_nVerticalOptions = nOption; }
  int GetVerticalPositionOption() const { return m_nVerticalOptions; }
  void SetControlID(int nId) { m_nControlId = nId; }
  int GetControlID() const { return m_nControlId; }
  BOOL IsWindowShown() const { return m_bControlVisible; }

  // --- Fields, in order after the button's. ---
  HWND m_hwndControl = nullptr;
  CRect m_rcBorders{0, 0, 0, 0};
  BOOL m_bControlVisible = TRUE;
  CSize m_szControl{0, 0};
  int m_nVerticalOptions = ktpVerticalHide;
  int m_nControlId = 0;

 private:
  // Hides or shows the window by the visibility rules, whatever the
  // control's own state (OnRemoved hides with these rules).
  void ShowHostedWindow(BOOL bShow);
  // The window can be driven: it exists and the bar's window is its parent.
  BOOL IsWindowAdopted() const;
  // The watched window (the one the hook manager was given), so that a new
  // window or a copy moves the watch.
  void WatchWindow(HWND hWnd);
  HWND m_hwndWatched = nullptr;
};
