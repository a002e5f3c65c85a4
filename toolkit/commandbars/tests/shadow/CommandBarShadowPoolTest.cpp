// The shadow windows the manager keeps for reuse: a popup shown after
// another one was removed gets the same windows, placed beside it, hooked
// to it alone, with none of the last popup's cut-outs and a picture in the
// current colour; only a few of each kind are kept; a kept window goes with
// the window that owned it and with the manager, and holds the manager
// alive no longer than a shadow in use would.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <set>
#include <vector>

#include "toolkit/commandbars/input/KTPHookManager.h"
#include "toolkit/commandbars/shadow/KTPShadowManager.h"
#include "CommandBarShadowTestKit.h"

namespace {

using namespace shadow_test;

// The window and the first pixel of each layered update.
struct PoolLayeredCall {
  HWND hWnd;
  SIZE size;
  std::vector<DWORD> bits;
};
std::vector<PoolLayeredCall> g_poolCalls;

BOOL WINAPI RecordPoolLayeredUpdate(HWND hWnd, HDC, POINT*, SIZE* psize, HDC hdcSrc, POINT*, COLORREF, BLENDFUNCTION*,
                                    DWORD) {
  PoolLayeredCall call{hWnd, psize ? *psize : SIZE{}, {}};
  DIBSECTION ds{};
  HGDIOBJ hBitmap = ::GetCurrentObject(hdcSrc, OBJ_BITMAP);
  if (hBitmap && ::GetObjectW(hBitmap, sizeof(ds), &ds) == sizeof(ds) && ds.dsBm.bmBits &&
      ds.dsBm.bmBitsPixel == 32) {
    const DWORD* p = static_cast<const DWORD*>(ds.dsBm.bmBits);
    call.bits.assign(p, p + static_cast<size_t>(ds.dsBm.bmWidth) * ds.dsBm.bmHeight);
  }
  g_poolCalls.push_back(std::move(call));
  return TRUE;
}

std::unique_ptr<CKTPShadowManager, ReleaseTarget> MakeRecordingManager(int nOptions) {
  std::unique_ptr<CKTPShadowManager, ReleaseTarget> pManager(new CCountedManager);
  pManager->m_bAlphaShadow = TRUE;
  pManager->m_pfnUpdateLayeredWindow = &RecordPoolLayeredUpdate;
  pManager->m_nShadowOptions = nOptions;
  return pManager;
}

HWND ShadowWindow(CKTPShadowManager* pManager, CWnd* pOwner, int nKind) {
  CShadowWnd* pShadow = FindShadow(pManager, pOwner, nKind);
  return pShadow ? pShadow->GetSafeHwnd() : nullptr;
}

bool Covers(HWND hShadow, CPoint pt) {
  const CRect rc = WindowRect(hShadow);
  if (!rc.PtInRect(pt)) return false;
  HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
  const int nRegion = ::GetWindowRgn(hShadow, hRgn);
  const bool bInside = nRegion == ERROR || ::PtInRegion(hRgn, pt.x - rc.left, pt.y - rc.top);
  ::DeleteObject(hRgn);
  return bInside;
}

const PoolLayeredCall* LastUpdate(HWND hWnd) {
  const PoolLayeredCall* pLast = nullptr;
  for (const PoolLayeredCall& call : g_poolCalls)
    if (call.hWnd == hWnd) pLast = &call;
  return pLast;
}

TEST(ShadowPool, TheNextPopupTakesTheWindowsAsIfNew) {
  g_nManagersDeleted = 0;
  auto pManager = MakeRecordingManager(ktpShadowAlways | ktpShadowClipExclude);
  pManager->m_clrShadow = RGB(0, 0, 0);
  // The first popup's bottom shadow (104, 250, 304, 254) is cut by its
  // drop-down source.
  auto pFirst = MakePopup(CRect(100, 100, 300, 250));
  pManager->SetShadow(pFirst.get(), CRect(90, 240, 150, 260), TRUE);
  const HWND hRight = ShadowWindow(pManager.get(), pFirst.get(), ktpShadowRight);
  const HWND hBottom = ShadowWindow(pManager.get(), pFirst.get(), ktpShadowBottom);
  ASSERT_TRUE(hRight && hBottom);
  ASSERT_FALSE(Covers(hBottom, CPoint(120, 251)));

  pManager->RemoveShadow(pFirst.get());
  EXPECT_TRUE(pManager->GetShadows().IsEmpty());
  EXPECT_EQ(KTPHookManager()->GetWindowClientCount(pFirst->GetSafeHwnd()), 0);
  for (HWND h : {hRight, hBottom}) {
    EXPECT_TRUE(::IsWindow(h));
    EXPECT_FALSE(::IsWindowVisible(h));
  }

  // The same size again, in another colour and without an exclusion: the
  // picture is made anew, the old cut-out is gone.
  pManager->m_clrShadow = RGB(200, 120, 40);
  g_poolCalls.clear();
  auto pSecond = MakePopup(CRect(100, 100, 300, 250));
  pManager->SetShadow(pSecond.get(), CRect(), TRUE);
  ASSERT_EQ(pManager->GetShadows().GetCount(), 2);
  EXPECT_EQ(ShadowWindow(pManager.get(), pSecond.get(), ktpShadowRight), hRight);
  EXPECT_EQ(ShadowWindow(pManager.get(), pSecond.get(), ktpShadowBottom), hBottom);
  EXPECT_EQ(WindowRect(hRight), CRect(300, 104, 304, 250));
  EXPECT_EQ(WindowRect(hBottom), CRect(104, 250, 304, 254));
  EXPECT_FALSE(FindShadow(pManager.get(), pSecond.get(), ktpShadowBottom)->m_bRegion);
  EXPECT_TRUE(Covers(hBottom, CPoint(120, 251)));
  for (HWND h : {hRight, hBottom}) {
    EXPECT_TRUE(::IsWindowVisible(h));
    const PoolLayeredCall* pCall = LastUpdate(h);
    ASSERT_NE(pCall, nullptr);
    const CRect rc = WindowRect(h);
    ASSERT_EQ(pCall->size.cx, rc.Width());
    ASSERT_EQ(pCall->size.cy, rc.Height());
    std::vector<DWORD> expected(static_cast<size_t>(rc.Width()) * rc.Height(), 0);
    KTPFillShadowBits(expected.data(), h == hRight ? ktpShadowRight : ktpShadowBottom, rc.Width(), rc.Height(),
                      RGB(200, 120, 40), 1);
    EXPECT_EQ(pCall->bits, expected);
  }

  // The windows follow the second popup only.
  EXPECT_EQ(KTPHookManager()->GetWindowClientCount(pSecond->GetSafeHwnd()), 2);
  pFirst->ShowWindow(SW_HIDE);
  pFirst->DestroyWindow();
  for (HWND h : {hRight, hBottom}) EXPECT_TRUE(::IsWindowVisible(h));
  pSecond->ShowWindow(SW_HIDE);
  for (HWND h : {hRight, hBottom}) EXPECT_FALSE(::IsWindowVisible(h));
  pSecond->ShowWindow(SW_SHOWNA);

  // Elsewhere and larger, the third popup's shadows are placed and sized
  // for it; a fresh exclusion applies.
  pManager->RemoveShadow(pSecond.get());
  auto pThird = MakePopup(CRect(400, 300, 560, 420));
  pManager->SetShadow(pThird.get(), CRect(390, 410, 450, 430), TRUE);
  EXPECT_EQ(ShadowWindow(pManager.get(), pThird.get(), ktpShadowRight), hRight);
  EXPECT_EQ(ShadowWindow(pManager.get(), pThird.get(), ktpShadowBottom), hBottom);
  EXPECT_EQ(WindowRect(hRight), CRect(560, 304, 564, 420));
  EXPECT_EQ(WindowRect(hBottom), CRect(404, 420, 564, 424));
  EXPECT_FALSE(Covers(hBottom, CPoint(420, 421)));
  EXPECT_TRUE(Covers(hBottom, CPoint(500, 421)));

  // Kept windows hold no reference: the manager goes with its creator's
  // reference and takes them along.
  pManager->RemoveShadow(pThird.get());
  pManager.reset();
  EXPECT_EQ(g_nManagersDeleted, 1);
  for (HWND h : {hRight, hBottom}) EXPECT_FALSE(::IsWindow(h));
}

TEST(ShadowPool, OnlyAFewWindowsOfEachKindAreKept) {
  auto pManager = MakeRecordingManager(ktpShadowAlways);
  std::vector<std::unique_ptr<CWnd>> popups;
  std::set<HWND> first;
  for (int i = 0; i < 6; ++i) {
    popups.push_back(MakePopup(CRect(10 + 60 * i, 10, 60 + 60 * i, 80)));
    pManager->SetShadow(popups.back().get(), CRect(), FALSE);
    for (int nKind : {int(ktpShadowRight), int(ktpShadowBottom)})
      first.insert(ShadowWindow(pManager.get(), popups.back().get(), nKind));
  }
  ASSERT_EQ(first.size(), 12u);
  for (auto& pPopup : popups) pManager->RemoveShadow(pPopup.get());
  int nAlive = 0;
  for (HWND h : first) nAlive += ::IsWindow(h) ? 1 : 0;
  EXPECT_EQ(nAlive, 2 * CKTPShadowManager::kPooledPerKind);

  // The next six popups take the kept windows and make the rest.
  int nReused = 0;
  for (auto& pPopup : popups) {
    pManager->SetShadow(pPopup.get(), CRect(), FALSE);
    for (int nKind : {int(ktpShadowRight), int(ktpShadowBottom)}) {
      const HWND h = ShadowWindow(pManager.get(), pPopup.get(), nKind);
      ASSERT_TRUE(::IsWindow(h));
      nReused += first.count(h) ? 1 : 0;
    }
  }
  EXPECT_EQ(nReused, 2 * CKTPShadowManager::kPooledPerKind);
  EXPECT_EQ(pManager->GetShadows().GetCount(), 12);
  for (auto& pPopup : popups) pPopup->DestroyWindow();
  EXPECT_TRUE(pManager->GetShadows().IsEmpty());
}

TEST(ShadowPool, AKeptWindowSuitsOnlyAPopupOfTheSameOwner) {
  auto pManager = MakeRecordingManager(ktpShadowAlways);
  // A topmost popup of a frame: its shadows are owned by the frame and
  // topmost.
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, AfxRegisterWndClass(0), L"", WS_POPUP, 0, 0, 50, 50,
                             nullptr, nullptr));
  auto pOwned = MakePopup(CRect(100, 100, 300, 250), WS_EX_TOPMOST, frame.GetSafeHwnd());
  pManager->SetShadow(pOwned.get(), CRect(), FALSE);
  const HWND hOwnedRight = ShadowWindow(pManager.get(), pOwned.get(), ktpShadowRight);
  ASSERT_EQ(::GetWindow(hOwnedRight, GW_OWNER), frame.GetSafeHwnd());
  EXPECT_TRUE(::GetWindowLongPtrW(hOwnedRight, GWL_EXSTYLE) & WS_EX_TOPMOST);
  pManager->RemoveShadow(pOwned.get());

  // A popup without an owner gets windows of its own.
  auto pPlain = MakePopup(CRect(100, 100, 300, 250));
  pManager->SetShadow(pPlain.get(), CRect(), FALSE);
  const HWND hPlainRight = ShadowWindow(pManager.get(), pPlain.get(), ktpShadowRight);
  EXPECT_NE(hPlainRight, hOwnedRight);
  EXPECT_EQ(::GetWindow(hPlainRight, GW_OWNER), nullptr);

  // The frame goes and its kept windows with it; the next popup of no
  // owner takes the plain popup's windows, no longer topmost if they were.
  ::SetWindowPos(hPlainRight, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  pManager->RemoveShadow(pPlain.get());
  frame.DestroyWindow();
  EXPECT_FALSE(::IsWindow(hOwnedRight));
  auto pNext = MakePopup(CRect(150, 150, 250, 250));
  pManager->SetShadow(pNext.get(), CRect(), FALSE);
  EXPECT_EQ(ShadowWindow(pManager.get(), pNext.get(), ktpShadowRight), hPlainRight);
  EXPECT_FALSE(::GetWindowLongPtrW(hPlainRight, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(WindowRect(hPlainRight), CRect(250, 154, 254, 250));
  pNext->DestroyWindow();
  EXPECT_FALSE(::IsWindow(hPlainRight));
}

}  // namespace
