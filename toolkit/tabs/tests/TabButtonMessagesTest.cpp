// The themed button's messages, traced by a spy parent: drop-down and split
// presses, the keyboard per drop-down style, the dialog code, hot tracking,
// printing, theme ids, and a parent that destroys the button while it
// handles the drop-down.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <new>
#include <vector>

#include "toolkit/tabs/buttons/KTPButton.h"
#include "toolkit/tabs/buttons/KTPButtonTheme.h"
#include "toolkit/tabs/buttons/KTPButtonThemeFlat.h"
#include "toolkit/tabs/buttons/KTPButtonThemeOffice2000.h"
#include "toolkit/tabs/buttons/KTPButtonThemeOffice2003.h"
#include "toolkit/tabs/buttons/KTPButtonThemeOffice2013.h"
#include "toolkit/tabs/buttons/KTPButtonThemeOfficeXP.h"
#include "toolkit/tabs/buttons/KTPButtonThemeResource.h"
#include "toolkit/tabs/buttons/KTPButtonThemeUltraFlat.h"
#include "toolkit/tabs/buttons/KTPButtonThemeVisualStudio2012.h"
#include "toolkit/tabs/buttons/KTPButtonThemeVisualStudio2015.h"

namespace {

constexpr int kButtonId = 1001;
// The check box case looks for this exact colour in a printed pixel, so it has to differ from the
// button face and from the magenta background of the bitmap.
constexpr COLORREF kParentBack = RGB(10, 200, 30);

// A parent window that records the commands it gets and answers
// WM_CTLCOLORBTN with a brush of its own. A test may act inside WM_COMMAND.
class SpyParent {
 public:
  SpyParent() {
    // The static local registers the window class on the first construction only; registering the
    // same name again would fail.
    static const ATOM atom = [] {
      WNDCLASSW wc{};
      wc.lpfnWndProc = &SpyParent::WndProc;
      wc.hInstance = ::GetModuleHandleW(nullptr);
      wc.lpszClassName = L"KTPButtonSpyParent";
      return ::RegisterClassW(&wc);
    }();
    (void)atom;
    // Made before the window, so that it exists by the time a child button asks for it through
    // WM_CTLCOLORBTN.
    m_hBrush = ::CreateSolidBrush(kParentBack);
    // Passes this as the creation parameter, which WndProc stores at WM_NCCREATE. The window is
    // visible because a child of a hidden parent collects no update region, and the split button
    // test reads one.
    m_hWnd = ::CreateWindowExW(WS_EX_NOACTIVATE, L"KTPButtonSpyParent", L"spy", WS_POPUP | WS_VISIBLE, 0, 0, 300, 120,
                               nullptr, nullptr, ::GetModuleHandleW(nullptr), this);
  }
  ~SpyParent() {
    // Destroying the window still sends messages to WndProc, which uses this object. That works
    // here because the members outlive the destructor's body; the brush goes only afterwards.
    if (::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
    ::DeleteObject(m_hBrush);
  }
  // The window keeps the address of this object and the destructor releases both handles, so a
  // copy would release them twice.
  SpyParent(const SpyParent&) = delete;
  SpyParent& operator=(const SpyParent&) = delete;

  HWND hWnd() const { return m_hWnd; }
  // Counts the recorded commands with one notification code; each comparison adds 0 or 1.
  int Count(WORD nCode) const {
    int n = 0;
    for (WORD c : m_codes) n += c == nCode;
    return n;
  }
  void Clear() { m_codes.clear(); }

  // Called synchronously inside WM_COMMAND, while the button is still in the middle of its own
  // message handling. It may be left empty.
  std::function<void(WORD nCode)> onCommand;

 private:
  static LRESULT CALLBACK WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE)
      ::SetWindowLongPtrW(hWnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    // Read after the store above, so WM_NCCREATE already finds the object. Messages that arrive
    // earlier get null and go to DefWindowProc.
    auto* pThis = reinterpret_cast<SpyParent*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    // The system calls this function, and a C++ exception must not travel through its frames, so
    // whatever a test's handler throws ends here.
    try {
      if (pThis && message == WM_COMMAND && LOWORD(wParam) == kButtonId) {
        // Recorded before the handler runs, so the count holds even when the handler destroys the
        // button.
        pThis->m_codes.push_back(HIWORD(wParam));
        if (pThis->onCommand) pThis->onCommand(HIWORD(wParam));
        return 0;
      }
      // The parent keeps ownership of the brush; the button only paints with it.
      if (pThis && message == WM_CTLCOLORBTN) return reinterpret_cast<LRESULT>(pThis->m_hBrush);
    } catch (...) {
      return 0;
    }
    return ::DefWindowProcW(hWnd, message, wParam, lParam);
  }

  HWND m_hWnd = nullptr;
  HBRUSH m_hBrush = nullptr;
  std::vector<WORD> m_codes;
};

// Creates a visible child at (10, 10) of the parent. The points the tests send are relative to the
// button's own client area, so this offset does not enter into them.
BOOL MakeButton(CKTPButton& button, const SpyParent& parent, DWORD dwStyle, int cx = 120, int cy = 30,
                LPCWSTR lpszText = L"Open") {
  // For a child window the menu argument carries the control id, which comes back in the low word
  // of WM_COMMAND and is what the spy filters by.
  if (!button.CreateEx(0, L"BUTTON", lpszText, WS_CHILD | WS_VISIBLE | dwStyle, 10, 10, cx, cy, parent.hWnd(),
                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(kButtonId))))
    return FALSE;
  // Pixels are judged on the classic face, which the system's visual style does not change.
  button.SetUseVisualStyle(FALSE);
  return TRUE;
}

LPARAM Point(int x, int y) { return MAKELPARAM(x, y); }

// The button printed with WM_PRINTCLIENT into a 32-bit bitmap first filled with magenta.
class Printed {
 public:
  Printed(HWND hWnd, LPARAM lFlags) {
    CRect rc;
    ::GetClientRect(hWnd, &rc);
    m_cx = rc.Width();
    BITMAPINFO bmi{};
    // The negative height makes the bitmap top-down, so row 0 is the top row, and 32 bits per
    // pixel leave no padding between rows. At() relies on both.
    bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), rc.Width(), -rc.Height(), 1, 32, BI_RGB};
    m_hDC = ::CreateCompatibleDC(nullptr);
    m_hBitmap = ::CreateDIBSection(m_hDC, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_pBits), nullptr, 0);
    // The bitmap the DC came with is kept, because the destructor must select it back before the
    // new one can be deleted.
    m_hOld = ::SelectObject(m_hDC, m_hBitmap);
    // A pixel the button leaves unpainted stays magenta and so fails a colour comparison instead
    // of matching by luck.
    HBRUSH hMagenta = ::CreateSolidBrush(RGB(255, 0, 255));
    ::FillRect(m_hDC, &rc, hMagenta);
    ::DeleteObject(hMagenta);
    // SendMessage returns when the painting is done, but GDI may still hold drawing calls in a
    // batch. The flush after it completes them before the bits are read directly.
    m_lResult = ::SendMessageW(hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(m_hDC), lFlags);
    ::GdiFlush();
  }
  ~Printed() {
    ::SelectObject(m_hDC, m_hOld);
    ::DeleteObject(m_hBitmap);
    ::DeleteDC(m_hDC);
  }
  Printed(const Printed&) = delete;
  Printed& operator=(const Printed&) = delete;
  LRESULT Result() const { return m_lResult; }
  // A DIB pixel holds red in the high byte and blue in the low one, the reverse of a COLORREF.
  // RGB(10, 200, 30) is stored as 0x000AC81E and comes back as 0x001EC80A. The point must lie
  // inside the client area, as nothing checks it.
  COLORREF At(int x, int y) const {
    const DWORD dw = m_pBits[y * m_cx + x];
    return RGB((dw >> 16) & 0xFF, (dw >> 8) & 0xFF, dw & 0xFF);
  }

 private:
  HDC m_hDC = nullptr;
  HBITMAP m_hBitmap = nullptr;
  HGDIOBJ m_hOld = nullptr;
  // Points into the memory of m_hBitmap and is valid only as long as that bitmap exists.
  DWORD* m_pBits = nullptr;
  int m_cx = 0;
  LRESULT m_lResult = 0;
};

TEST(TabButtonMessages, SplitArrowPressSendsDropDownWhilePressedAndNoClick) {
  SpyParent parent;
  CKTPButton button;
  ASSERT_TRUE(MakeButton(button, parent, BS_PUSHBUTTON));
  // The UpdateWindow that follows clears any pending paint, so an update region seen during the
  // drop-down comes from the press itself.
  button.SetPushButtonStyle(ktpButtonSplit);
  ::UpdateWindow(button);
  int nPushedSeen = -1;
  BOOL bInvalidated = FALSE;
  COLORREF clrCorner = 0;
  // Everything is sampled inside the notification, since the pressed state is over once the parent
  // returns.
  parent.onCommand = [&](WORD nCode) {
    if (nCode != KTP_BN_DROPDOWN) return;
    nPushedSeen = button.IsPushed();
    bInvalidated = ::GetUpdateRect(button, nullptr, FALSE);
    Printed printed(button, PRF_CLIENT);
    clrCorner = printed.At(0, 0);
  };

  // The arrow part is the right 4 + 16 px; x = 110 lies in it.
  ::SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, Point(110, 15));
  ::SendMessageW(button, WM_LBUTTONUP, 0, Point(110, 15));
  EXPECT_EQ(parent.Count(KTP_BN_DROPDOWN), 1);
  EXPECT_EQ(parent.Count(BN_CLICKED), 0);
  // IsPushed is more than a yes or no: 2 is its value while the parent handles the drop-down.
  EXPECT_EQ(nPushedSeen, 2);
  EXPECT_TRUE(bInvalidated);
  // A pressed classic face has its dark shadow at the top left.
  EXPECT_EQ(clrCorner, ::GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(button.IsPushed(), 0);

  // Starts the counts afresh for the other part. The button is 120 wide and the arrow part takes
  // the last 20, so x = 20 falls on the caption, where a press and release is an ordinary click.
  parent.Clear();
  ::SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, Point(20, 15));
  ::SendMessageW(button, WM_LBUTTONUP, 0, Point(20, 15));
  EXPECT_EQ(parent.Count(KTP_BN_DROPDOWN), 0);
  EXPECT_EQ(parent.Count(BN_CLICKED), 1);
  button.DestroyWindow();
}

TEST(TabButtonMessages, DropDownNotifiesOncePerPressAndIgnoresStateMeanwhile) {
  SpyParent parent;
  // A button of a dialog is taken over after it exists, as SubclassDlgItem does.
  HWND hWnd = ::CreateWindowExW(0, L"BUTTON", L"Open", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 120, 30,
                                parent.hWnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(kButtonId)), nullptr,
                                nullptr);
  CKTPButton button;
  ASSERT_TRUE(button.SubclassWindow(hWnd));
  button.SetPushButtonStyle(ktpButtonDropDownDown);
  int nPushedAfterSecondState = -1;
  // Sends a second "pressed" state from within the notification. It must neither notify again,
  // which would call this handler recursively, nor disturb the pushed value of 2.
  parent.onCommand = [&](WORD nCode) {
    if (nCode != KTP_BN_DROPDOWN) return;
    ::SendMessageW(button, BM_SETSTATE, TRUE, 0);
    nPushedAfterSecondState = button.IsPushed();
  };
  ::SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, Point(20, 15));
  EXPECT_EQ(parent.Count(KTP_BN_DROPDOWN), 1);
  EXPECT_EQ(nPushedAfterSecondState, 2);
  // Checked before the button-up message is sent: the pressed state ends when the parent returns,
  // not when the mouse is released.
  EXPECT_EQ(button.IsPushed(), 0);
  ::SendMessageW(button, WM_LBUTTONUP, 0, Point(20, 15));
  ::SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, Point(20, 15));
  ::SendMessageW(button, WM_LBUTTONUP, 0, Point(20, 15));
  // A second full press adds one more notification, so the guard against repeats lasts only for
  // the drop-down it belongs to.
  EXPECT_EQ(parent.Count(KTP_BN_DROPDOWN), 2);
  button.DestroyWindow();
}

struct KeyCase {
  int nDropDown;
  WPARAM nKey;
  // Expected numbers of KTP_BN_DROPDOWN and BN_CLICKED after one complete key stroke.
  int nDropDowns;
  int nClicks;
};

// Space opens the drop-down for each style that has one. Enter does so only for the down and right
// arrows; split and no-arrow buttons ignore it here, as a plain button does.
const KeyCase kKeyCases[] = {
    {ktpButtonDropDownNone, VK_SPACE, 0, 1},     {ktpButtonDropDownNone, VK_RETURN, 0, 0},
    {ktpButtonDropDownDown, VK_SPACE, 1, 0},     {ktpButtonDropDownDown, VK_RETURN, 1, 0},
    {ktpButtonDropDownRight, VK_RETURN, 1, 0},   {ktpButtonSplit, VK_SPACE, 1, 0},
    {ktpButtonSplit, VK_RETURN, 0, 0},           {ktpButtonDropDownNoArrow, VK_SPACE, 1, 0},
    {ktpButtonDropDownNoArrow, VK_RETURN, 0, 0},
};

TEST(TabButtonMessages, EnterAndSpaceActPerDropDownStyle) {
  for (const KeyCase& c : kKeyCases) {
    SpyParent parent;
    CKTPButton button;
    ASSERT_TRUE(MakeButton(button, parent, BS_PUSHBUTTON));
    button.SetPushButtonStyle(c.nDropDown);
    // No message loop runs, so nothing translates the key and WM_CHAR has to be sent by hand
    // between down and up. The key-up value has its two top bits set, marking a key that was down
    // and is now released, with a repeat count of 1.
    const LPARAM lRepeat = 1, lUp = 0xC0000001;
    ::SendMessageW(button, WM_KEYDOWN, c.nKey, lRepeat);
    ::SendMessageW(button, WM_CHAR, c.nKey == VK_SPACE ? L' ' : L'\r', lRepeat);
    ::SendMessageW(button, WM_KEYUP, c.nKey, lUp);
    EXPECT_EQ(parent.Count(KTP_BN_DROPDOWN), c.nDropDowns) << "style " << c.nDropDown << " key " << c.nKey;
    EXPECT_EQ(parent.Count(BN_CLICKED), c.nClicks) << "style " << c.nDropDown << " key " << c.nKey;
    // A full stroke must not leave the button pressed, whether it clicked, dropped down or did
    // nothing.
    EXPECT_EQ(button.IsPushed(), 0);
    button.DestroyWindow();
  }
}

struct DlgCodeCase {
  int nDropDown;
  UINT nMessage;
  WPARAM nKey;
  // The bits the style adds to the answer of a plain button, 0 when it adds none.
  LRESULT lAdded;
};

// Space asks for DLGC_WANTCHARS and Enter for DLGC_WANTALLKEYS, which keeps the dialog from using
// the key itself. The styles that gain Enter are those that open on Enter in kKeyCases.
const DlgCodeCase kDlgCodeCases[] = {
    {ktpButtonDropDownDown, WM_CHAR, VK_SPACE, DLGC_WANTCHARS},
    {ktpButtonDropDownDown, WM_KEYDOWN, VK_RETURN, DLGC_WANTALLKEYS},
    {ktpButtonDropDownRight, WM_CHAR, VK_RETURN, DLGC_WANTALLKEYS},
    {ktpButtonSplit, WM_KEYDOWN, VK_RETURN, 0},
    {ktpButtonDropDownNoArrow, WM_CHAR, VK_SPACE, DLGC_WANTCHARS},
    {ktpButtonDropDownNoArrow, WM_KEYDOWN, VK_RETURN, 0},
    {ktpButtonDropDownNone, WM_CHAR, VK_SPACE, 0},
};

TEST(TabButtonMessages, DialogCodeGainsKeysOfDropDownStyles) {
  SpyParent parent;
  CKTPButton button;
  ASSERT_TRUE(MakeButton(button, parent, BS_PUSHBUTTON));
  for (const DlgCodeCase& c : kDlgCodeCases) {
    // WM_GETDLGCODE carries a pointer to the message being asked about, so the answer can depend
    // on both the key and the message.
    MSG msg{button, c.nMessage, c.nKey, 1};
    // The plain style is asked first to get a baseline, which saves the test from assuming what
    // the system's button class answers.
    button.SetPushButtonStyle(ktpButtonDropDownNone);
    const LRESULT lBase = ::SendMessageW(button, WM_GETDLGCODE, c.nKey, reinterpret_cast<LPARAM>(&msg));
    button.SetPushButtonStyle(c.nDropDown);
    const LRESULT lCode = ::SendMessageW(button, WM_GETDLGCODE, c.nKey, reinterpret_cast<LPARAM>(&msg));
    EXPECT_EQ(lCode, lBase | c.lAdded) << "style " << c.nDropDown << " message " << c.nMessage;
  }
  button.DestroyWindow();
}

TEST(TabButtonMessages, GroupBoxNeverBecomesHot) {
  SpyParent parent;
  const struct {
    DWORD dwStyle;
    BOOL bHot;
  } cases[] = {{BS_GROUPBOX, FALSE}, {BS_PUSHBUTTON, TRUE}, {BS_AUTOCHECKBOX, TRUE}};
  for (const auto& c : cases) {
    CKTPButton button;
    ASSERT_TRUE(MakeButton(button, parent, c.dwStyle));
    ::SendMessageW(button, WM_MOUSEMOVE, 0, Point(30, 15));
    EXPECT_EQ(button.IsHot(), c.bHot) << "style " << c.dwStyle;
    ::SendMessageW(button, WM_MOUSELEAVE, 0, 0);
    // Leaving must clear the hot state where it was set, and must not set it on a group box.
    EXPECT_FALSE(button.IsHot()) << "style " << c.dwStyle;
    button.DestroyWindow();
  }
}

TEST(TabButtonMessages, PrintClientPaintsTheButton) {
  SpyParent parent;
  const COLORREF clrFace = ::GetSysColor(COLOR_BTNFACE);
  const struct {
    DWORD dwStyle;
    LPCWSTR lpszText;
    // In client coordinates of a 120 x 30 button, so (119, 29) is its last pixel at the bottom
    // right.
    POINT pt;
    COLORREF clr;
  } cases[] = {
      // The classic raised face: highlight at the top left, dark shadow at the bottom right, face inside.
      {BS_PUSHBUTTON, L"", {0, 0}, ::GetSysColor(COLOR_BTNHIGHLIGHT)},
      {BS_PUSHBUTTON, L"", {119, 29}, ::GetSysColor(COLOR_3DDKSHADOW)},
      {BS_PUSHBUTTON, L"", {60, 15}, clrFace},
      // A check box stands on what the parent answers to WM_CTLCOLORBTN.
      {BS_AUTOCHECKBOX, L"", {100, 15}, kParentBack},
  };
  // The captions are empty so that no glyph covers the sampled points, above all (60, 15) in the
  // middle.
  for (const auto& c : cases) {
    CKTPButton button;
    ASSERT_TRUE(MakeButton(button, parent, c.dwStyle, 120, 30, c.lpszText));
    Printed printed(button, PRF_CLIENT);
    EXPECT_EQ(printed.Result(), 1);
    EXPECT_EQ(printed.At(c.pt.x, c.pt.y), c.clr) << "style " << c.dwStyle << " at " << c.pt.x << "," << c.pt.y;
    button.DestroyWindow();
  }
}

TEST(TabButtonMessages, ThemeIdsGiveThemeAndVisualStyleFlag) {
  SpyParent parent;
  CKTPButton button;
  ASSERT_TRUE(MakeButton(button, parent, BS_PUSHBUTTON));
  // Ids not listed draw with the base theme.
  const struct {
    int nTheme;
    CRuntimeClass* pClass;
  } looks[] = {
      {1, RUNTIME_CLASS(CKTPButtonThemeFlat)},       {2, RUNTIME_CLASS(CKTPButtonThemeUltraFlat)},
      {3, RUNTIME_CLASS(CKTPButtonThemeOffice2000)}, {4, RUNTIME_CLASS(CKTPButtonThemeOfficeXP)},
      {5, RUNTIME_CLASS(CKTPButtonThemeOffice2003)}, {7, RUNTIME_CLASS(CKTPButtonThemeResource)},
      {12, RUNTIME_CLASS(CKTPButtonThemeOffice2013)},
      {13, RUNTIME_CLASS(CKTPButtonThemeVisualStudio2012)},
      {14, RUNTIME_CLASS(CKTPButtonThemeVisualStudio2012)},
      {15, RUNTIME_CLASS(CKTPButtonThemeVisualStudio2012)},
      {16, RUNTIME_CLASS(CKTPButtonThemeVisualStudio2015)},
      {17, RUNTIME_CLASS(CKTPButtonThemeNativeWindows10)},
      {18, RUNTIME_CLASS(CKTPButtonThemeVisualStudio2017)},
      {19, RUNTIME_CLASS(CKTPButtonThemeVisualStudio2019)},
      {20, RUNTIME_CLASS(CKTPButtonThemeVisualStudio2022)},
      {21, RUNTIME_CLASS(CKTPButtonThemeNativeWindows11)},
  };
  // Runs past both ends of the table, so that -1, 22 and 23 show the fallback as well as the gaps
  // such as 8 to 11.
  for (int nTheme = -1; nTheme <= 23; ++nTheme) {
    EXPECT_EQ(::SendMessageW(button, WM_KTPBUTTON_SETTHEME, static_cast<WPARAM>(nTheme), 0), 0);
    ASSERT_NE(button.GetTheme(), nullptr) << nTheme;
    // Starts from the base theme and is replaced when the table lists the id, so an unlisted id
    // expects exactly the base class and not one derived from it.
    CRuntimeClass* pClass = RUNTIME_CLASS(CKTPButtonTheme);
    for (const auto& look : looks)
      if (look.nTheme == nTheme) pClass = look.pClass;
    EXPECT_EQ(button.GetTheme()->GetRuntimeClass(), pClass) << nTheme;
    // Only 0 and 6 turn the system's visual style on. Other unlisted ids also get the base theme,
    // but with the flag off.
    EXPECT_EQ(button.GetUseVisualStyle(), nTheme == 0 || nTheme == 6) << nTheme;
  }
  // Ids 13 and 14 are both the light development look, 15 the dark one.
  const struct {
    // nTheme is the id passed in and nStyle what the theme reports afterwards: 13 comes back as
    // 14, the other two unchanged.
    int nTheme, nStyle;
    BOOL bLight;
  } developmentLooks[] = {{13, 14, TRUE}, {14, 14, TRUE}, {15, 15, FALSE}};
  for (const auto& look : developmentLooks) {
    button.SetTheme(look.nTheme);
    // Gives null when the theme is of another class, so the assertion below guards the calls that
    // follow.
    auto* pTheme = DYNAMIC_DOWNCAST(CKTPButtonThemeVisualStudio2012, button.GetTheme());
    ASSERT_NE(pTheme, nullptr) << look.nTheme;
    EXPECT_EQ(pTheme->GetThemeStyle(), look.nStyle) << look.nTheme;
    EXPECT_EQ(pTheme->IsLight(), look.bLight) << look.nTheme;
  }
  // An adopted theme of the system look turns the visual style back on.
  button.SetTheme(new CKTPButtonTheme());
  // The last theme set was 15, an id the loop above expects with the flag off, so TRUE here comes
  // from the adopted theme.
  EXPECT_TRUE(button.GetUseVisualStyle());
  EXPECT_TRUE(button.IsKindOf(RUNTIME_CLASS(CButton)));
  button.DestroyWindow();
}

// A button whose storage outlives its deletion, filled with a pattern, so a
// write to the deleted object shows.
class CGraveButton : public CKTPButton {
 public:
  // Address and size of the button deleted last. Its storage has not been released, so the test
  // can inspect it and then has to free it itself.
  static void* s_pGrave;
  static std::size_t s_nGrave;
  // Takes the place of the operator inherited from MFC's CObject, so the storage comes from the
  // global operator and can later be given back with the global delete.
  static void* operator new(std::size_t n) { return ::operator new(n); }
  // Runs after the destructors, so the pattern covers the whole dead object. The destructor is
  // virtual, which makes n the size of the class actually deleted.
  static void operator delete(void* p, std::size_t n) {
    std::memset(p, 0xDD, n);
    s_pGrave = p;
    s_nGrave = n;
  }
};
void* CGraveButton::s_pGrave = nullptr;
std::size_t CGraveButton::s_nGrave = 0;

// The button sends its notification from inside its own message handler, so when the parent
// returns the handler may be running on a window or an object that is gone. The cases cover both
// parts of the mouse handling and the keyboard path.
TEST(TabButtonMessages, ParentMayDestroyTheButtonDuringTheDropDown) {
  enum Doom { kDestroyWindow, kDeleteObject };
  struct DoomCase {
    Doom doom;
    int nDropDown;
    UINT nMessage;
    WPARAM wParam;
    LPARAM lParam;
  };
  const DoomCase cases[] = {
      {kDestroyWindow, ktpButtonSplit, WM_LBUTTONDOWN, MK_LBUTTON, Point(110, 15)},
      {kDeleteObject, ktpButtonSplit, WM_LBUTTONDOWN, MK_LBUTTON, Point(110, 15)},
      {kDestroyWindow, ktpButtonDropDownDown, WM_LBUTTONDOWN, MK_LBUTTON, Point(20, 15)},
      {kDeleteObject, ktpButtonDropDownDown, WM_LBUTTONDOWN, MK_LBUTTON, Point(20, 15)},
      {kDeleteObject, ktpButtonDropDownNoArrow, WM_CHAR, L' ', 1},
  };
  for (const DoomCase& c : cases) {
    SpyParent parent;
    CGraveButton* pButton = new CGraveButton();
    ASSERT_TRUE(MakeButton(*pButton, parent, BS_PUSHBUTTON));
    pButton->SetPushButtonStyle(c.nDropDown);
    // Kept apart from the object, since the object may no longer exist when the handle is checked
    // at the end.
    const HWND hWnd = pButton->GetSafeHwnd();
    // Cleared so that an address left by an earlier case cannot pass for the deletion expected
    // here.
    CGraveButton::s_pGrave = nullptr;
    parent.onCommand = [&](WORD nCode) {
      if (nCode != KTP_BN_DROPDOWN) return;
      // The window goes first in both cases; deleting the object is the further step of
      // kDeleteObject.
      pButton->DestroyWindow();
      if (c.doom == kDeleteObject) delete pButton;
    };
    ::SendMessageW(hWnd, c.nMessage, c.wParam, c.lParam);
    EXPECT_EQ(parent.Count(KTP_BN_DROPDOWN), 1);
    EXPECT_FALSE(::IsWindow(hWnd));
    if (c.doom == kDestroyWindow) {
      // The object survived its window, so its members may still be read: the pressed state must
      // be reset and the handle detached.
      EXPECT_EQ(pButton->IsPushed(), 0);
      EXPECT_EQ(pButton->GetSafeHwnd(), nullptr);
      delete pButton;
    } else {
      // Proves that the handler really deleted this button before its bytes are read.
      ASSERT_EQ(CGraveButton::s_pGrave, static_cast<void*>(pButton));
      const auto* pBytes = static_cast<const unsigned char*>(CGraveButton::s_pGrave);
      std::size_t nWritten = 0;
      // Each byte that no longer holds 0xDD was written after the deletion. Reading a member of
      // the dead object leaves no trace in this count, nor does writing the value 0xDD.
      for (std::size_t i = 0; i < CGraveButton::s_nGrave; ++i) nWritten += pBytes[i] != 0xDD;
      EXPECT_EQ(nWritten, 0u) << "bytes written to the deleted button, style " << c.nDropDown;
      ::operator delete(CGraveButton::s_pGrave);
    }
  }
}

}  // namespace
