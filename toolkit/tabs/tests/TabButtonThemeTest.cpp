// The base theme's colour rule and the edit a button may be attached to.
#include <gtest/gtest.h>

#include "toolkit/tabs/buttons/KTPButton.h"
#include "toolkit/tabs/buttons/KTPButtonEditLink.h"
#include "toolkit/tabs/buttons/KTPButtonTheme.h"

namespace {

// Has the window draw itself into a temporary 120 x 30 bitmap, the size of the buttons in these
// tests, and returns one pixel of it. Some callers ignore the colour and need just the drawing, to
// see which hooks it calls.
COLORREF PixelAfterPrint(HWND hWnd, int x, int y) {
  HDC hScreen = ::GetDC(nullptr);
  HDC hDC = ::CreateCompatibleDC(hScreen);
  BITMAPINFO bmi{};
  bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), 120, -30, 1, 32, BI_RGB};
  void* pBits = nullptr;
  HBITMAP hBitmap = ::CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
  HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
  ::SendMessageW(hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hDC), PRF_CLIENT);
  // Has to be read while the bitmap is still selected into the DC, so before the cleanup.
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
  // The base refresh comes first so that -1 is the last value written to the colour; in the other
  // order the refresh could set it again.
  void RefreshMetrics(CKTPButton* pButton) override {
    CKTPButtonTheme::RefreshMetrics(pButton);
    GetThemeColor(m_nUnset)->SetStandardValue(static_cast<COLORREF>(-1));
  }

 private:
  int m_nUnset;
};

// Each corner is sampled twice, once with the line's colour set and once without. The first shows
// that the point really lies on the line, the second that the face is left visible there and -1 is
// not drawn as a colour.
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
    // A case with -1 keeps the button's own theme, so it shows the ordinary lines.
    if (c.nUnset > 0) button.SetTheme(new CUnsetColorTheme(c.nUnset));
    button.SetUseVisualStyle(FALSE);
    EXPECT_EQ(PixelAfterPrint(button, c.pt.x, c.pt.y), c.clr) << "colour " << c.nUnset;
    button.DestroyWindow();
  }
}

// A stand-in for the command bars' edit: one window counts as an edit.
HWND g_hWndEdit = nullptr;
// Set to 0 by the test before each print, so it counts the backgrounds drawn for one picture.
int g_nBackgrounds = 0;
// Lambdas without captures convert to plain function pointers, which is why they share their state
// with the test through globals. The second takes 20 pixels off the right side, turning a
// 120-pixel button into one of 100.
const KTPButtonEditEntryPoints kEditEntryPoints = {
    [](HWND hWnd) -> BOOL { return hWnd == g_hWndEdit; },
    [](HWND, CKTPButton*, CRect& rc) { rc.DeflateRect(0, 0, 20, 0); },
    [](HWND, CKTPButton*, CDC*, const CRect&) { ++g_nBackgrounds; },
};

TEST(TabButtonTheme, OnlyAnInstalledEditAdjustsAndDrawsUnderTheButton) {
  HWND hOther = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  g_hWndEdit = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  // The table copies g_hWndEdit as it is filled, so both windows must have been created before it.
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
    // Installed before the window is attached, so the button meets the hooks of its own case from
    // the start.
    KTPButtonInstallEditEntryPoints(c.pEntryPoints);
    CKTPButton button;
    ASSERT_TRUE(button.CreateEx(0, L"BUTTON", L"", WS_POPUP | BS_PUSHBUTTON, 0, 0, 120, 30, nullptr, nullptr));
    button.SetAttachedWindow(c.hWndAttached);
    // Reset after attaching, so that a background drawn earlier is not counted with the print
    // below.
    g_nBackgrounds = 0;
    EXPECT_EQ(button.GetButtonRect().right, c.nRight);
    PixelAfterPrint(button, 0, 0);
    EXPECT_EQ(g_nBackgrounds, c.nBackgrounds);
    button.DestroyWindow();
  }
  // The entry points are not tied to one button, so they are taken out before the windows they
  // refer to are destroyed and before other tests run.
  KTPButtonInstallEditEntryPoints(nullptr);
  ::DestroyWindow(g_hWndEdit);
  ::DestroyWindow(hOther);
}

// The visual style as a probe: themed, one fake theme, and every background
// drawn recorded as its part and state.
int g_nPart = 0, g_nState = 0;
BOOL WINAPI ProbeIsAppThemed() { return TRUE; }
// A made-up handle that is not null, so that opening the theme counts as a success; no theme data
// stands behind it.
HTHEME WINAPI ProbeOpen(HWND, LPCWSTR) { return reinterpret_cast<HTHEME>(0x1234); }
HRESULT WINAPI ProbeClose(HTHEME) { return S_OK; }
// Draws nothing and keeps the last call only: if a button draws several backgrounds, the test sees
// the final one.
HRESULT WINAPI ProbeDraw(HTHEME, HDC, int nPart, int nState, const RECT*, const RECT*) {
  g_nPart = nPart;
  g_nState = nState;
  return S_OK;
}
// The cast drops the function's type, so the compiler can't tell whether a probe has the signature
// its table entry is called with.
template <typename Fn>
FARPROC Proc(Fn* pfn) {
  return reinterpret_cast<FARPROC>(pfn);
}

// Marks have four states per check value, counted from 1: unchecked from 1, checked from 5, mixed
// from 9. Hot adds 1, pushed 2 and disabled 3, so a disabled mixed box is 9 + 3 = 12. An ordinary
// box has no mixed state and shows checked, 5.
TEST(TabButtonTheme, VisualStyleDrawsThePartAndStateOfTheButton) {
  const struct {
    const char* name;
    DWORD dwStyle;
    WPARAM nCheck;
    BOOL bDisabled, bPushed, bHot;
    int nPart, nState;
  } cases[] = {
      {"push", BS_PUSHBUTTON, 0, FALSE, FALSE, FALSE, BP_PUSHBUTTON, PBS_NORMAL},
      {"default push", BS_DEFPUSHBUTTON, 0, FALSE, FALSE, FALSE, BP_PUSHBUTTON, PBS_DEFAULTED},
      {"disabled push", BS_PUSHBUTTON, 0, TRUE, FALSE, FALSE, BP_PUSHBUTTON, PBS_DISABLED},
      {"pushed", BS_PUSHBUTTON, 0, FALSE, TRUE, FALSE, BP_PUSHBUTTON, PBS_PRESSED},
      {"hot push", BS_PUSHBUTTON, 0, FALSE, FALSE, TRUE, BP_PUSHBUTTON, PBS_HOT},
      {"checked box", BS_AUTOCHECKBOX, BST_CHECKED, FALSE, FALSE, FALSE, BP_CHECKBOX, 5},
      {"indeterminate ordinary box shows checked", BS_AUTOCHECKBOX, BST_INDETERMINATE, FALSE, FALSE, FALSE,
       BP_CHECKBOX, 5},
      {"indeterminate three-state box shows mixed", BS_AUTO3STATE, BST_INDETERMINATE, FALSE, FALSE, FALSE,
       BP_CHECKBOX, 9},
      {"hot mixed box", BS_AUTO3STATE, BST_INDETERMINATE, FALSE, FALSE, TRUE, BP_CHECKBOX, 10},
      {"disabled mixed box", BS_AUTO3STATE, BST_INDETERMINATE, TRUE, FALSE, FALSE, BP_CHECKBOX, 12},
      {"hot checked radio", BS_AUTORADIOBUTTON, BST_CHECKED, FALSE, FALSE, TRUE, BP_RADIOBUTTON, 6},
      {"pushed radio", BS_AUTORADIOBUTTON, BST_UNCHECKED, FALSE, TRUE, FALSE, BP_RADIOBUTTON, 3},
      {"group box", BS_GROUPBOX, 0, FALSE, FALSE, FALSE, BP_GROUPBOX, GBS_NORMAL},
      {"disabled group box", BS_GROUPBOX, 0, TRUE, FALSE, FALSE, BP_GROUPBOX, GBS_DISABLED},
  };
  for (const auto& c : cases) {
    CKTPButton button;
    ASSERT_TRUE(button.CreateEx(0, L"BUTTON", L"Caption", WS_POPUP | c.dwStyle, 0, 0, 120, 30, nullptr, nullptr));
    CKTPWinThemeWrapper& wrapper = button.GetTheme()->GetThemeWrapper();
    // The wrapper gets its private table first and the probes are entered into it afterwards.
    wrapper.CreatePrivateTable();
    wrapper.SetTableEntry(CKTPWinThemeWrapper::kIsAppThemed, Proc(&ProbeIsAppThemed));
    wrapper.SetTableEntry(CKTPWinThemeWrapper::kOpenThemeData, Proc(&ProbeOpen));
    wrapper.SetTableEntry(CKTPWinThemeWrapper::kCloseThemeData, Proc(&ProbeClose));
    wrapper.SetTableEntry(CKTPWinThemeWrapper::kDrawThemeBackground, Proc(&ProbeDraw));
    // Runs after the probes are entered, so that theme calls made while refreshing already go to
    // them.
    button.RefreshMetrics();
    // These buttons are real CKTPButton objects without test overrides, so they reach their state
    // through the messages a window receives. The mouse position (5, 5) lies inside the button,
    // which makes it hot.
    if (c.nCheck) button.SendMessage(BM_SETCHECK, c.nCheck, 0);
    if (c.bPushed) button.SendMessage(BM_SETSTATE, TRUE, 0);
    if (c.bHot) button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    if (c.bDisabled) button.EnableWindow(FALSE);
    // The messages above may already have drawn something, so the record is cleared just before
    // the print. No case expects part 0, so a button that draws no background fails.
    g_nPart = g_nState = 0;
    PixelAfterPrint(button, 0, 0);
    EXPECT_EQ(g_nPart, c.nPart) << c.name;
    EXPECT_EQ(g_nState, c.nState) << c.name;
    button.DestroyWindow();
  }
}

}  // namespace
