// The native colour set's visual-style branch, reached through the theme
// wrapper's private function table: the machine's own styles (Wine's "TAB"
// class gives no colours) are stood in for by probes.

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "TabLooksFixture.h"
#include "toolkit/tabs/colorsets/KTPTabColorSetWinNative.h"

using namespace tab_looks_test;

namespace {

constexpr COLORREF kProbeRed = RGB(255, 0, 0), kProbeBlue = RGB(0, 0, 255);

// (part, state, property) reads the probe refuses.
std::set<std::tuple<int, int, int>> g_refused;
struct Drawn {
  int nPart = 0, nState = 0;
};
Drawn g_lastDrawn;

// A style colour that names its own read: RGB(part, state, property % 256).
HRESULT WINAPI ProbeColor(HTHEME, int nPart, int nState, int nProp, COLORREF* pColor) {
  if (g_refused.count({nPart, nState, nProp})) return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);  // what Wine answers
  *pColor = RGB(nPart, nState, nProp % 256);
  return S_OK;
}
// Draws a top-oriented tab: the outer half red, the half toward the client
// blue.
HRESULT WINAPI ProbeDraw(HTHEME, HDC hDC, int nPart, int nState, const RECT* pRect, const RECT*) {
  g_lastDrawn = {nPart, nState};
  CDC* pDC = CDC::FromHandle(hDC);
  const int nMiddle = (pRect->top + pRect->bottom) / 2;
  pDC->FillSolidRect(pRect->left, pRect->top, pRect->right - pRect->left, nMiddle - pRect->top, kProbeRed);
  pDC->FillSolidRect(pRect->left, nMiddle, pRect->right - pRect->left, pRect->bottom - nMiddle, kProbeBlue);
  return S_OK;
}
HTHEME WINAPI ProbeOpen(HWND, LPCWSTR) { return reinterpret_cast<HTHEME>(0x1234); }
HRESULT WINAPI ProbeClose(HTHEME) { return S_OK; }
BOOL WINAPI ProbeThemed() { return TRUE; }

template <class F>
FARPROC Proc(F f) {
  return reinterpret_cast<FARPROC>(f);
}

void RouteToProbes(CKTPWinThemeWrapper& theme) {
  theme.CreatePrivateTable();
  theme.SetTableEntry(CKTPWinThemeWrapper::kOpenThemeData, Proc(&ProbeOpen));
  theme.SetTableEntry(CKTPWinThemeWrapper::kCloseThemeData, Proc(&ProbeClose));
  theme.SetTableEntry(CKTPWinThemeWrapper::kIsAppThemed, Proc(&ProbeThemed));
  theme.SetTableEntry(CKTPWinThemeWrapper::kGetThemeColor, Proc(&ProbeColor));
  theme.SetTableEntry(CKTPWinThemeWrapper::kDrawThemeBackground, Proc(&ProbeDraw));
}

// A native set routed to the probes, installed in a paint manager.
CColorSetWinNative* InstallRoutedSet(CKTPTabPaintManager* pm) {
  auto* pSet = new CColorSetWinNative;
  RouteToProbes(pSet->GetTabTheme());
  RouteToProbes(pSet->GetToolbarTheme());
  pm->SetColorSet(pSet);
  return pSet;
}

TEST(TabLooksNative, StyleColoursAreReadAndARefusedOneKeepsTheDefault) {
  const COLORREF kDefaultText = KTPGetColor(COLOR_BTNTEXT);
  const COLORREF kPane = RGB(9, 0, 3821 % 256), kText = RGB(5, 1, 3803 % 256);
  const COLORREF kTextSelected = RGB(5, 3, 3803 % 256), kTextHot = RGB(5, 2, 3803 % 256);
  struct {
    const char* pszCase;
    std::set<std::tuple<int, int, int>> refused;
    COLORREF clrPane, clrText, clrTextSelected, clrTextHot, clrTextInactive;
  } const kCases[] = {
      {"every colour read", {}, kPane, kText, kTextSelected, kTextHot, kText},
      {"hot text refused: a copy of the text", {{5, 2, 3803}}, kPane, kText, kTextSelected, kText, kText},
      {"selected text refused: the default", {{5, 3, 3803}}, kPane, kText, kDefaultText, kTextHot, kText},
      {"text refused: the default, copied on",
       {{5, 1, 3803}},
       kPane,
       kDefaultText,
       kTextSelected,
       kTextHot,
       kDefaultText},
      {"pane refused", {{9, 0, 3821}}, KTPGetColor(COLOR_BTNFACE), kText, kTextSelected, kTextHot, kText},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszCase);
    g_refused = c.refused;
    PaintManagerPtr pm = MakePaintManager();
    CColorSetWinNative* pSet = InstallRoutedSet(pm.get());
    EXPECT_TRUE(pSet->IsAppThemed());
    EXPECT_EQ(static_cast<COLORREF>(pSet->clrPaneFace), c.clrPane);
    EXPECT_EQ(static_cast<COLORREF>(pSet->clrText), c.clrText);
    EXPECT_EQ(static_cast<COLORREF>(pSet->clrTextSelected), c.clrTextSelected);
    EXPECT_EQ(static_cast<COLORREF>(pSet->clrTextHighlighted), c.clrTextHot);
    EXPECT_EQ(static_cast<COLORREF>(pSet->clrTextSelectedHighlighted), c.clrTextInactive);
    // The style draws the edges: the 3-D colours are off.
    EXPECT_EQ(static_cast<COLORREF>(pSet->clrLightShadow), static_cast<COLORREF>(-1));
  }
  g_refused.clear();
}

// The style draws tabs for the top only; other rows get the drawing
// turned so that its outer side faces away from the client.
TEST(TabLooksNative, TabFaceIsTurnedForEachPosition) {
  struct {
    int nPosition;
    POINT ptOuter, ptInner;  // within the item (10, 10, 50, 40)
  } const kCases[] = {
      {0, {30, 12}, {30, 37}},
      {1, {12, 25}, {47, 25}},
      {2, {30, 37}, {30, 12}},
      {3, {47, 25}, {12, 25}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "position " << c.nPosition);
    PaintManagerPtr pm = MakePaintManager();
    pm->SetPosition(c.nPosition);
    CColorSetWinNative* pSet = InstallRoutedSet(pm.get());
    TabHost host(pm.get());
    host.AddItem(-1);
    CKTPTabManagerItem* pItem = host.AddItem(-1);
    host.AddItem(-1);
    host.SetHighlighted(pItem);
    Canvas canvas(60, 50);
    EXPECT_EQ(pSet->FillTabFace(canvas.DC(), CRect(10, 10, 50, 40), pItem), static_cast<COLORREF>(-1));
    EXPECT_EQ(canvas.At(c.ptOuter.x, c.ptOuter.y), kProbeRed);
    EXPECT_EQ(canvas.At(c.ptInner.x, c.ptInner.y), kProbeBlue);
    // A middle tab, hot: the plain item part in its hot state.
    EXPECT_EQ(g_lastDrawn.nPart, 5);
    EXPECT_EQ(g_lastDrawn.nState, 2);
  }
}

// Without the style the set draws as the default set.
TEST(TabLooksNative, WithoutTheStyleItDrawsAsTheDefaultSet) {
  PaintManagerPtr pm = MakePaintManager();
  auto* pSet = new CColorSetWinNative;
  pSet->GetTabTheme().CreatePrivateTable();
  pSet->GetTabTheme().SetTableEntry(CKTPWinThemeWrapper::kOpenThemeData,
                                    Proc(+[](HWND, LPCWSTR) -> HTHEME { return nullptr; }));
  pm->SetColorSet(pSet);
  EXPECT_FALSE(pSet->IsAppThemed());
  EXPECT_EQ(static_cast<COLORREF>(pSet->clrText), KTPGetColor(COLOR_BTNTEXT));
  TabHost host(pm.get());
  CKTPTabManagerItem* pItem = host.AddItem(-1);
  Canvas canvas(20, 20);
  EXPECT_EQ(pSet->FillTabFace(canvas.DC(), CRect(0, 0, 20, 20), pItem), static_cast<COLORREF>(pSet->clrButtonNormal));
  EXPECT_EQ(canvas.At(10, 10), static_cast<COLORREF>(pSet->clrButtonNormal));
}

}  // namespace
