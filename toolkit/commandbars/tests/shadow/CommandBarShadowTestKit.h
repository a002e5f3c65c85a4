#pragma once
// What the shadow tests share: shown popups to cast shadows and finding the
// shadow windows the manager made for them.

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>

#include "toolkit/commandbars/shadow/KTPShadowManager.h"

namespace shadow_test {

using CShadowWnd = CKTPShadowManager::CShadowWnd;

// Releases the managers the tests make as they go out of scope.
struct ReleaseTarget {
  void operator()(CCmdTarget* p) const {
    if (p) p->InternalRelease();
  }
};

// Counts the managers that are gone.
inline int g_nManagersDeleted = 0;
class CCountedManager : public CKTPShadowManager {
 public:
  ~CCountedManager() override { ++g_nManagersDeleted; }
};

// A shown popup that does not take activation; dwExStyle adds to it.
inline std::unique_ptr<CWnd> MakePopup(CRect rc, DWORD dwExStyle = 0, HWND hOwner = nullptr) {
  auto pWnd = std::make_unique<CWnd>();
  EXPECT_TRUE(pWnd->CreateEx(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | dwExStyle, AfxRegisterWndClass(0), L"", WS_POPUP,
                             rc.left, rc.top, rc.Width(), rc.Height(), hOwner, nullptr));
  ::SetWindowPos(pWnd->GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  return pWnd;
}

inline CRect WindowRect(HWND hWnd) {
  CRect rc;
  ::GetWindowRect(hWnd, &rc);
  return rc;
}

// The owner's shadow of a kind (the newest one), or null.
inline CShadowWnd* FindShadow(CKTPShadowManager* pManager, CWnd* pOwner, int nKind) {
  CShadowWnd* pFound = nullptr;
  for (POSITION pos = pManager->GetShadows().GetHeadPosition(); pos;) {
    CShadowWnd* p = pManager->GetShadows().GetNext(pos);
    if (p->m_pOwnerWnd == pOwner && p->m_nKind == nKind) pFound = p;
  }
  return pFound;
}

}  // namespace shadow_test
