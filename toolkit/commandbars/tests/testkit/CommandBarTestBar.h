#pragma once
// Bars, owners and windows the bar tests build in code.

#include <memory>
#include <vector>

#include "platform/platform.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/base/KTPCommandBarAnimation.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"

namespace commandbar_test {

// Drops the creator's reference (bars, owners and controls are counted).
struct ReleaseTarget {
  void operator()(CCmdTarget* pTarget) const {
    if (pTarget) pTarget->InternalRelease();
  }
};
template <class T>
using Held = std::unique_ptr<T, ReleaseTarget>;

// A bar that answers a parent bar (as a popup answers its control's bar),
// reports its window's visibility, and counts re-layouts.
class CTestBar : public CKTPCommandBar {
 public:
  CKTPCommandBar* m_pParentBar = nullptr;
  int m_nRecalcLayouts = 0;

  CKTPCommandBar* GetParentCommandBar() const override { return m_pParentBar; }
  BOOL IsVisible() const override { return GetSafeHwnd() && ::IsWindowVisible(m_hWnd); }
  void OnRecalcLayout() override { ++m_nRecalcLayouts; }

  // A visible child window of pParent (the bar classes with window classes
  // of their own come later).
  BOOL CreateChild(CWnd* pParent, UINT nID = 0, CRect rc = CRect(0, 0, 300, 30)) {
    return CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, rc, pParent, nID);
  }
};

// An owner that answers a chosen active document template.
class CTestOwner : public CKTPCommandBars {
 public:
  int m_nTemplate = 0;
  int GetActiveDocTemplate() override { return m_nTemplate; }
};

// Counts the redraws the bar passes to its animation hook.
class CRecordingAnimation : public CKTPCommandBarAnimation {
 public:
  explicit CRecordingAnimation(CKTPCommandBar* pBar) : CKTPCommandBarAnimation(pBar) {}
  void RedrawRect(LPCRECT lpRect, BOOL bAnimate) override {
    ++m_nRedraws;
    if (!lpRect) ++m_nWholeRedraws;
    CKTPCommandBarAnimation::RedrawRect(lpRect, bAnimate);
  }
  int m_nRedraws = 0;
  int m_nWholeRedraws = 0;
};

inline CRecordingAnimation* InstallRecordingAnimation(CKTPCommandBar* pBar) {
  auto* pAnimation = new CRecordingAnimation(pBar);
  delete pBar->m_pAnimation;
  pBar->m_pAnimation = pAnimation;
  return pAnimation;
}

// A top-level window that keeps the messages bars send it.
class CRecordingSite : public CWnd {
 public:
  struct Entry {
    UINT nMessage;
    WPARAM wParam;
    CString strText;  // the text of WM_SETMESSAGESTRING
  };
  std::vector<Entry> m_entries;
  std::vector<UINT> m_watched;

  BOOL CreateSite(DWORD dwStyle = WS_OVERLAPPED) {
    return CreateEx(0, AfxRegisterWndClass(0), L"site", dwStyle, 0, 0, 400, 200, nullptr, nullptr);
  }

 protected:
  LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override {
    for (UINT nWatched : m_watched) {
      if (nWatched != nMessage) continue;
      CString strText;
      if (nMessage == WM_SETMESSAGESTRING && lParam) strText = reinterpret_cast<LPCWSTR>(lParam);
      m_entries.push_back(Entry{nMessage, wParam, strText});
      return 0;
    }
    return CWnd::WindowProc(nMessage, wParam, lParam);
  }
};

inline void PumpMessages() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

}  // namespace commandbar_test
