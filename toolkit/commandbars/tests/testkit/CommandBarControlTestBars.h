#pragma once
// Bars for the control tests: a bar that records what its controls ask of
// it (redraws, selection reports, tracking ends), optionally on a real
// window so that the press and resize loops can capture the mouse.
#include <windows.h>

#include <vector>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"

namespace cbcontrol_test {

// A site window that counts the commands reaching it and keeps the last id.
class CCommandSite : public CWnd {
 public:
  ~CCommandSite() override {
    if (m_hWnd) DestroyWindow();
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND) {
      ++m_nCommands;
      m_nLastId = LOWORD(wParam);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  int m_nCommands = 0;
  int m_nLastId = 0;
};

class CRecordingBar : public CKTPCommandBar {
 public:
  ~CRecordingBar() override {
    if (m_hWnd) DestroyWindow();
  }
  // A hidden popup window of a plain class, at (x, y) on the screen.
  BOOL CreateHidden(int x = 40, int y = 40, int cx = 200, int cy = 40) {
    return CreateEx(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, x, y, cx, cy, nullptr, nullptr);
  }
  void Redraw(LPCRECT lpRect, BOOL bAnimate) override {
    m_redraws.push_back(bAnimate);
    CKTPCommandBar::Redraw(lpRect, bAnimate);
  }
  void OnControlSelected(int bSelected, CKTPControl* pControl) override {
    m_selections.push_back(bSelected);
    CKTPCommandBar::OnControlSelected(bSelected, pControl);
  }
  void OnTrackLost() override {
    m_nTrackLost++;
    CKTPCommandBar::OnTrackLost();
  }
  void OnRecalcLayout() override { m_nRecalcLayout++; }
  std::vector<BOOL> m_redraws;
  std::vector<int> m_selections;
  int m_nTrackLost = 0;
  int m_nRecalcLayout = 0;
};

// A control that counts what the framework calls on it.
class CCountingControl : public CKTPControl {
 public:
  void OnCaptionChanged() override { m_nCaptionChanged++; }
  void OnEnabledChanged() override { m_nEnabledChanged++; }
  void OnActionChanging(int nProperty) override { m_changing.push_back(nProperty); }
  void OnActionChanged(int nProperty) override {
    m_changed.push_back(nProperty);
    CKTPControl::OnActionChanged(nProperty);
  }
  void OnExecute() override {
    m_nExecuted++;
    CKTPControl::OnExecute();
  }
  int GetCustomizeMinWidth() const override { return m_nMinWidth; }
  BOOL IsCustomizeResizeAllow() const override { return TRUE; }
  int m_nCaptionChanged = 0;
  int m_nEnabledChanged = 0;
  int m_nExecuted = 0;
  int m_nMinWidth = 0;
  std::vector<int> m_changing;
  std::vector<int> m_changed;
};

}  // namespace cbcontrol_test
