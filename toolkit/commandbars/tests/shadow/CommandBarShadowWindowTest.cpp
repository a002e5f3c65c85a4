// The shadow windows beside their popups: where each kind goes, joining the
// shadow of a popup opened right below (or beside) another, exclusions that
// all stay clear, growth left to right and right to left, following the
// popup (hidden, shown, destroyed) through the hook manager, and the
// manager living as long as a shadow or its paint manager needs it.
// Shadows show with option bit 0 here: the system's drop-shadow setting is
// off under the test display.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <vector>

#include "toolkit/commandbars/input/KTPHookManager.h"
#include "toolkit/commandbars/paint/KTPCommandBarsOffice2000Theme.h"
#include "toolkit/commandbars/shadow/KTPShadowManager.h"
#include "CommandBarShadowTestKit.h"

namespace {

using namespace shadow_test;

BOOL WINAPI IgnoreLayeredUpdate(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*, DWORD) {
  return TRUE;
}

// A blending manager whose shadows show regardless of the system setting.
std::unique_ptr<CKTPShadowManager, ReleaseTarget> MakeManager(int nOptions = ktpShadowAlways) {
  std::unique_ptr<CKTPShadowManager, ReleaseTarget> pManager(new CCountedManager);
  pManager->m_bAlphaShadow = TRUE;
  pManager->m_pfnUpdateLayeredWindow = &IgnoreLayeredUpdate;
  pManager->m_nShadowOptions = nOptions;
  return pManager;
}

// Whether a screen point shows the shadow (inside it and not cut away).
bool Covers(CShadowWnd* pShadow, CPoint pt) {
  const CRect rc = WindowRect(pShadow->GetSafeHwnd());
  if (!rc.PtInRect(pt)) return false;
  HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
  const int nRegion = ::GetWindowRgn(pShadow->GetSafeHwnd(), hRgn);
  const bool bInside = nRegion == ERROR || ::PtInRegion(hRgn, pt.x - rc.left, pt.y - rc.top);
  ::DeleteObject(hRgn);
  return bInside;
}

TEST(ShadowWindows, EachKindLiesBesideItsPopup) {
  auto pManager = MakeManager();
  auto pPopup = MakePopup(CRect(100, 100, 300, 250));
  // A rounded popup has a complex region: a third, one-pixel corner piece.
  auto pRound = MakePopup(CRect(400, 100, 500, 200));
  ::SetWindowRgn(pRound->GetSafeHwnd(), ::CreateRoundRectRgn(0, 0, 101, 101, 10, 10), FALSE);
  pManager->SetShadow(pPopup.get(), CRect(), FALSE);
  pManager->SetShadow(pRound.get(), CRect(), FALSE);
  EXPECT_EQ(pManager->GetShadows().GetCount(), 5);

  const struct {
    CWnd* pOwner;
    int nKind;
    CRect rc;
  } kPlaces[] = {
      {pPopup.get(), ktpShadowRight, CRect(300, 104, 304, 250)},
      {pPopup.get(), ktpShadowBottom, CRect(104, 250, 304, 254)},
      {pRound.get(), ktpShadowCorner, CRect(499, 199, 500, 200)},
  };
  for (const auto& place : kPlaces) {
    CShadowWnd* pShadow = FindShadow(pManager.get(), place.pOwner, place.nKind);
    ASSERT_NE(pShadow, nullptr) << place.nKind;
    EXPECT_EQ(WindowRect(pShadow->GetSafeHwnd()), place.rc) << place.nKind;
    EXPECT_TRUE(::IsWindowVisible(pShadow->GetSafeHwnd()));
    // Mouse input falls through to what lies below.
    const CRect rc = place.rc;
    EXPECT_EQ(::SendMessageW(pShadow->GetSafeHwnd(), WM_NCHITTEST, 0, MAKELPARAM(rc.left, rc.top)), HTTRANSPARENT);
  }
  EXPECT_EQ(FindShadow(pManager.get(), pPopup.get(), ktpShadowCorner), nullptr);
  EXPECT_NE(::GetForegroundWindow(), FindShadow(pManager.get(), pPopup.get(), ktpShadowRight)->GetSafeHwnd());
}

TEST(ShadowWindows, NothingWithoutOptionAndSystemSetting) {
  BOOL bDropShadow = FALSE;
  ::SystemParametersInfoW(SPI_GETDROPSHADOW, 0, &bDropShadow, 0);
  if (bDropShadow) GTEST_SKIP() << "the system's drop-shadow setting is on";
  auto pManager = MakeManager(0);
  auto pPopup = MakePopup(CRect(100, 100, 300, 250));
  pManager->SetShadow(pPopup.get(), CRect(), FALSE);
  EXPECT_TRUE(pManager->GetShadows().IsEmpty());
}

TEST(ShadowWindows, RectangleShadowsOnlyWithBothOptionsAndTheyDoNotResize) {
  for (int nOptions : {1, 2, 3}) {
    auto pManager = MakeManager(nOptions);
    auto pPopup = MakePopup(CRect(100, 100, 300, 250));
    pManager->SetShadowRect(CRect(10, 10, 50, 30), pPopup.get());
    const bool bBoth = nOptions == (ktpShadowAlways | ktpShadowClipExclude);
    ASSERT_EQ(pManager->GetShadows().GetCount(), bBoth ? 2 : 0) << nOptions;
    if (!bBoth) continue;
    CShadowWnd* pRight = FindShadow(pManager.get(), pPopup.get(), ktpShadowRight);
    EXPECT_TRUE(pRight->m_bRect);
    EXPECT_EQ(WindowRect(pRight->GetSafeHwnd()), CRect(50, 14, 54, 30));
    pManager->ResizeShadows(pPopup.get(), 20, 20);
    EXPECT_EQ(WindowRect(pRight->GetSafeHwnd()), CRect(50, 14, 54, 30));
    pPopup->DestroyWindow();
    EXPECT_TRUE(pManager->GetShadows().IsEmpty());
  }
}

TEST(ShadowWindows, ShadowsJoinThoseOfANeighbouringPopup) {
  // The first popup's shadows: bottom (104, 250, 304, 254), right (300,
  // 104, 304, 250).
  const struct {
    const char* name;
    CRect rcSecond;
    int nKind;
    CRect rcExpected;
  } kJoins[] = {
      // Top one pixel above the first's bottom: the right shadow reaches up
      // by twice the first's bottom-shadow height.
      {"submenu below", CRect(150, 249, 280, 400), ktpShadowRight, CRect(280, 245, 284, 400)},
      {"submenu lower down", CRect(150, 260, 280, 400), ktpShadowRight, CRect(280, 264, 284, 400)},
      {"right edge past the bottom shadow", CRect(150, 249, 310, 400), ktpShadowRight, CRect(310, 253, 314, 400)},
      // Left edge on the first's right shadow: the bottom shadow reaches
      // back under it.
      {"popup beside", CRect(299, 120, 450, 200), ktpShadowBottom, CRect(294, 200, 454, 204)},
      {"popup beside, lower than the shadow", CRect(299, 120, 450, 260), ktpShadowBottom, CRect(303, 260, 454, 264)},
  };
  for (const auto& join : kJoins) {
    SCOPED_TRACE(join.name);
    auto pManager = MakeManager();
    auto pFirst = MakePopup(CRect(100, 100, 300, 250));
    auto pSecond = MakePopup(join.rcSecond);
    pManager->SetShadow(pFirst.get(), CRect(), TRUE);
    pManager->SetShadow(pSecond.get(), CRect(), TRUE);
    CShadowWnd* pShadow = FindShadow(pManager.get(), pSecond.get(), join.nKind);
    ASSERT_NE(pShadow, nullptr);
    EXPECT_EQ(WindowRect(pShadow->GetSafeHwnd()), join.rcExpected);
  }
}

TEST(ShadowWindows, EveryExclusionStaysClear) {
  // The second popup's bottom shadow (104, 250, 304, 254) is passed its
  // drop-down source, which covers its left part, and lies under a popup
  // of its group on its right: both parts stay clear, the middle shows.
  auto pManager = MakeManager(ktpShadowAlways | ktpShadowClipExclude);
  auto pNeighbour = MakePopup(CRect(250, 252, 400, 400));
  auto pPopup = MakePopup(CRect(100, 100, 300, 250));
  pManager->SetShadow(pNeighbour.get(), CRect(), TRUE);
  pManager->SetShadow(pPopup.get(), CRect(90, 240, 150, 260), TRUE);
  CShadowWnd* pBottom = FindShadow(pManager.get(), pPopup.get(), ktpShadowBottom);
  ASSERT_NE(pBottom, nullptr);
  EXPECT_TRUE(pBottom->m_bRegion);

  const struct {
    CPoint pt;
    bool bShown;
  } kPoints[] = {
      {CPoint(120, 251), false},  // under the drop-down source
      {CPoint(149, 253), false},
      {CPoint(270, 253), false},  // under the neighbour
      {CPoint(200, 251), true},
      {CPoint(150, 251), true},
      {CPoint(270, 250), true},  // above the neighbour's top
  };
  for (const auto& point : kPoints)
    EXPECT_EQ(Covers(pBottom, point.pt), point.bShown) << point.pt.x << "," << point.pt.y;

  // A shadow of another group is not kept clear of the neighbour.
  auto pOther = MakePopup(CRect(100, 100, 300, 250));
  pManager->SetShadow(pOther.get(), CRect(), FALSE);
  CShadowWnd* pOtherBottom = FindShadow(pManager.get(), pOther.get(), ktpShadowBottom);
  EXPECT_TRUE(Covers(pOtherBottom, CPoint(270, 253)));

  // Resizing the popup drops the cut-outs with the old geometry.
  pManager->ResizeShadows(pPopup.get(), 0, 0);
  EXPECT_FALSE(pBottom->m_bRegion);
  EXPECT_TRUE(Covers(pBottom, CPoint(120, 251)));
}

TEST(ShadowWindows, ShadowsFollowTheirPopupsGrowth) {
  // The popup widens by 20 and grows 10 taller.
  const struct {
    DWORD dwExStyle;
    int nKind;
    CRect rcExpected;
  } kGrowth[] = {
      {0, ktpShadowRight, CRect(320, 104, 324, 260)},
      {0, ktpShadowBottom, CRect(104, 260, 324, 264)},
      {0, ktpShadowCorner, CRect(319, 259, 320, 260)},
      // Right to left the popup grows to the left.
      {WS_EX_LAYOUTRTL, ktpShadowRight, CRect(300, 104, 304, 260)},
      {WS_EX_LAYOUTRTL, ktpShadowBottom, CRect(84, 260, 304, 264)},
      {WS_EX_LAYOUTRTL, ktpShadowCorner, CRect(299, 259, 300, 260)},
  };
  for (const auto& growth : kGrowth) {
    SCOPED_TRACE(::testing::Message() << "ex style " << growth.dwExStyle << " kind " << growth.nKind);
    auto pManager = MakeManager();
    auto pPopup = MakePopup(CRect(100, 100, 300, 250), growth.dwExStyle);
    ::SetWindowRgn(pPopup->GetSafeHwnd(), ::CreateRoundRectRgn(0, 0, 201, 151, 8, 8), FALSE);
    pManager->SetShadow(pPopup.get(), CRect(), FALSE);
    pManager->ResizeShadows(pPopup.get(), 20, 10);
    CShadowWnd* pShadow = FindShadow(pManager.get(), pPopup.get(), growth.nKind);
    ASSERT_NE(pShadow, nullptr);
    EXPECT_EQ(WindowRect(pShadow->GetSafeHwnd()), growth.rcExpected);
  }
}

TEST(ShadowWindows, ShadowsHideShowAndDieWithTheirPopup) {
  auto pManager = MakeManager();
  auto pPopup = MakePopup(CRect(100, 100, 300, 250));
  auto pOther = MakePopup(CRect(400, 100, 500, 200));
  pManager->SetShadow(pPopup.get(), CRect(), FALSE);
  pManager->SetShadow(pOther.get(), CRect(), FALSE);
  std::vector<HWND> shadows;
  for (int nKind : {int(ktpShadowRight), int(ktpShadowBottom)})
    shadows.push_back(FindShadow(pManager.get(), pPopup.get(), nKind)->GetSafeHwnd());
  EXPECT_EQ(KTPHookManager()->GetWindowClientCount(pPopup->GetSafeHwnd()), 2);

  pPopup->ShowWindow(SW_HIDE);
  for (HWND h : shadows) EXPECT_FALSE(::IsWindowVisible(h));
  pPopup->ShowWindow(SW_SHOWNA);
  for (HWND h : shadows) EXPECT_TRUE(::IsWindowVisible(h));
  for (HWND h : shadows) EXPECT_NE(::GetActiveWindow(), h);

  pPopup->DestroyWindow();
  for (HWND h : shadows) EXPECT_FALSE(::IsWindow(h));
  EXPECT_EQ(pManager->GetShadows().GetCount(), 2);
  EXPECT_EQ(FindShadow(pManager.get(), pOther.get(), ktpShadowRight)->m_pOwnerWnd, pOther.get());

  // Removing them by hand also takes them off their popup's clients.
  pManager->RemoveShadow(pOther.get());
  EXPECT_TRUE(pManager->GetShadows().IsEmpty());
  EXPECT_EQ(KTPHookManager()->GetWindowClientCount(pOther->GetSafeHwnd()), 0);
  pOther->ShowWindow(SW_HIDE);
}

TEST(ShadowWindows, TheManagerOutlivesItsShadowsAndThePaintManager) {
  g_nManagersDeleted = 0;
  auto pManager = MakeManager();
  auto pPopup = MakePopup(CRect(100, 100, 300, 250));
  pManager->SetShadow(pPopup.get(), CRect(), FALSE);
  CKTPShadowManager* pRaw = pManager.get();
  pManager.reset();  // the creator's reference
  EXPECT_EQ(g_nManagersDeleted, 0);
  EXPECT_EQ(pRaw->GetShadows().GetCount(), 2);
  pPopup->DestroyWindow();  // the last shadow gives back the last reference
  EXPECT_EQ(g_nManagersDeleted, 1);

  // Each paint manager keeps one, and its shadows outlive it.
  CKTPPaintManager* pPaint = new CKTPCommandBarsOffice2000Theme;
  CKTPShadowManager* pShadows = pPaint->GetShadowManager();
  ASSERT_NE(pShadows, nullptr);
  pShadows->m_nShadowOptions = ktpShadowAlways;
  auto pMenu = MakePopup(CRect(100, 100, 300, 250));
  pShadows->SetShadow(pMenu.get(), CRect(), FALSE);
  pPaint->InternalRelease();
  EXPECT_EQ(pShadows->GetShadows().GetCount(), 2);
  pMenu->ShowWindow(SW_HIDE);
  pMenu->DestroyWindow();
}

}  // namespace
