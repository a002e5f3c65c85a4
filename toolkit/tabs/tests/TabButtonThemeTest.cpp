// The base theme's colour rule and the edit a button may be attached to.
#include <gtest/gtest.h>

#include "toolkit/tabs/buttons/KTPButton.h"
#include "toolkit/tabs/buttons/KTPButtonEditLink.h"
#include "toolkit/tabs/buttons/KTPButtonTheme.h"

namespace {

COLORREF PixelAfterPrint(HWND hWnd, int x, int y) {
  HDC hScreen = ::GetDC(nullptr);
  HDC hDC = ::CreateCompatibleDC(hScreen);
  BITMAPINFO bmi{};
  bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), 120, -30, 1, 32, BI_RGB};
  void* pBits = nullptr;
  HBITMAP hBitmap = ::CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
  HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
  ::SendMessageW(hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hDC), PRF_CLIENT);
  const COLORREF clr = ::GetPixel(hDC, x, y);
  ::SelectObject(hDC, hOld);
  ::DeleteObject(hBitmap);
  ::DeleteDC(hDC);
  ::ReleaseDC(nullptr, hScreen);
  return clr;
}

// A look that leaves some of its colours unset (-1).
class CUnsetColorTheme : public CKTPButtonTheme {
 public:
  explicit CUnsetColorTheme(int nUnset) : m_nUnset(nUnset) {}
  void RefreshMetrics(CKTPButton* pButton) override {
    CKTPButtonTheme::RefreshMetrics(pButton);
    GetThemeColor(m_nUnset)->SetStandardValue(static_cast<COLORREF>(-1));
  }

 private:
  int m_nUnset;
};

TEST(TabButtonTheme, UnsetColourDrawsNoLine) {
  const COLORREF clrFace = ::GetSysColor(COLOR_BTNFACE);
  const struct {
    int nUnset;  // -1: none unset
    POINT pt;
    COLORREF clr;
  } cases[] = {
      {-1, {119, 29}, ::GetSysColor(COLOR_3DDKSHADOW)},
      {5, {119, 29}, clrFace},  // the outer bottom-right line is skipped: the face shows
      {-1, {0, 0}, ::GetSysColor(COLOR_BTNHIGHLIGHT)},
      {4, {0, 0}, clrFace},
  };
  for (const auto& c : cases) {
    CKTPButton button;
    ASSERT_TRUE(button.CreateEx(0, L"BUTTON", L"", WS_POPUP | BS_PUSHBUTTON, 0, 0, 120, 30, nullptr, nullptr));
    if (c.nUnset > 0) button.SetTheme(new CUnsetColorTheme(c.nUnset));
    button.SetUseVisualStyle(FALSE);
    EXPECT_EQ(PixelAfterPrint(button, c.pt.x, c.pt.y), c.clr) << "colour " << c.nUnset;
    button.DestroyWindow();
  }
}

// A stand-in for the command bars' edit: one window counts as an edit.
HWND g_hWndEdit = nullptr;
int g_nBackgrounds = 0;
const KTPButtonEditEntryPoints kEditEntryPoints = {
    [](HWND hWnd) -> BOOL { return hWnd == g_hWndEdit; },
    [](HWND, CKTPButton*, CRect& rc) { rc.DeflateRect(0, 0, 20, 0); },
    [](HWND, CKTPButton*, CDC*, const CRect&) { ++g_nBackgrounds; },
};

TEST(TabButtonTheme, OnlyAnInstalledEditAdjustsAndDrawsUnderTheButton) {
  HWND hOther = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  g_hWndEdit = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  const struct {
    const KTPButtonEditEntryPoints* pEntryPoints;
    HWND hWndAttached;
    int nRight;
    int nBackgrounds;
  } cases[] = {
      {nullptr, g_hWndEdit, 120, 0},             // no command bars: nothing is an edit
      {&kEditEntryPoints, hOther, 120, 0},       // another window
      {&kEditEntryPoints, g_hWndEdit, 100, 1},   // the edit narrows the button and draws first
      {&kEditEntryPoints, nullptr, 120, 0},
  };
  for (const auto& c : cases) {
    KTPButtonInstallEditEntryPoints(c.pEntryPoints);
    CKTPButton button;
    ASSERT_TRUE(button.CreateEx(0, L"BUTTON", L"", WS_POPUP | BS_PUSHBUTTON, 0, 0, 120, 30, nullptr, nullptr));
    button.SetAttachedWindow(c.hWndAttached);
    g_nBackgrounds = 0;
    EXPECT_EQ(button.GetButtonRect().right, c.nRight);
    PixelAfterPrint(button, 0, 0);
    EXPECT_EQ(g_nBackgrounds, c.nBackgrounds);
    button.DestroyWindow();
  }
  KTPButtonInstallEditEntryPoints(nullptr);
  ::DestroyWindow(g_hWndEdit);
  ::DestroyWindow(hOther);
}

}  // namespace
