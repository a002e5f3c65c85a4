// CWnd's further message-map entries, tool tips found by OnToolHitTest, the
// tracking-loop pump (CModalLoop) and property pages as child pages.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "DialogTemplate.h"
#include "tests/testkit/WaitMargins.h"

using platform_test::DialogTemplate;

namespace {

// ---- every new entry, with the arguments its handler receives -----------------

HDC g_dc = nullptr;
// The DC, the menu and these structures serve as identities: a handler checks that it got this
// very handle or address, so the structures can stay zeroed.
HMENU g_menu = nullptr;
NCCALCSIZE_PARAMS g_ncParams{};
MINMAXINFO g_minMax{};
STYLESTRUCT g_style{};
CREATESTRUCTW g_create{};
DRAWITEMSTRUCT g_draw{};
MEASUREITEMSTRUCT g_measure{};

// Each handler writes its name and its unpacked arguments to the log and returns a recognisable
// value. None of them calls the base class, so the log and the result come from the message-map
// entry and the handler alone, without the system's default processing.
class EntryProbe : public CWnd {
 public:
  std::string log;

 protected:
  // Text is appended, not replaced, so a message that reached two handlers would show both. Output
  // beyond the 200-byte buffer is cut off.
  void note(const char* format, ...) {
    char buffer[200];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    log += buffer;
  }
  // Turns a pointer into a word that the table can hold. "self" demands the probe object itself,
  // so a handle that was wrapped in a second CWnd would read "other".
  const char* who(const CWnd* pWnd) const { return pWnd == nullptr ? "null" : pWnd == this ? "self" : "other"; }
  // Compares the wrapped handle, since the address of the CMenu that the entry passes cannot be
  // known in advance. The DC helper below does the same.
  const char* menu(const CMenu* pMenu) const { return pMenu && pMenu->m_hMenu == g_menu ? "menu" : "?"; }
  const char* dc(const CDC* pDC) const { return pDC && pDC->m_hDC == g_dc ? "dc" : "?"; }

  // TRUE matters beyond the table: WM_NCCREATE also arrives while the probe's window is being
  // created, and FALSE would abort the creation.
  BOOL OnNcCreate(LPCREATESTRUCTW cs) {
    note("NcCreate %s", cs == &g_create ? "cs" : "?");
    return TRUE;
  }
  void OnNcCalcSize(BOOL calc, NCCALCSIZE_PARAMS* p) { note("NcCalcSize %d %s", calc, p == &g_ncParams ? "p" : "?"); }
  void OnNcPaint() { note("NcPaint"); }
  LRESULT OnNcHitTest(CPoint pt) {
    note("NcHitTest %ld,%ld", pt.x, pt.y);
    return HTCAPTION;
  }
  BOOL OnNcActivate(BOOL active) {
    note("NcActivate %d", active);
    return 1;
  }
// The stringised name keeps its "On", so these rows expect "OnNcMouseMove 2 -5,7" where the
// handwritten handlers log without the prefix. The macro also serves the client-area buttons and
// hover, whose first argument is the key flags and not a hit-test code.
#define PROBE_NC(fn) \
  void fn(UINT hit, CPoint pt) { note(#fn " %u %ld,%ld", hit, pt.x, pt.y); }
  PROBE_NC(OnNcMouseMove)
  PROBE_NC(OnNcLButtonDown)
  PROBE_NC(OnNcLButtonUp)
  PROBE_NC(OnNcLButtonDblClk)
  PROBE_NC(OnNcRButtonDown)
  PROBE_NC(OnNcRButtonUp)
  PROBE_NC(OnNcMButtonDown)
  PROBE_NC(OnNcMButtonUp)
  PROBE_NC(OnNcMouseHover)
  PROBE_NC(OnRButtonDblClk)
  PROBE_NC(OnMButtonDown)
  PROBE_NC(OnMButtonUp)
  PROBE_NC(OnMButtonDblClk)
  PROBE_NC(OnMouseHover)
#undef PROBE_NC
  void OnNcMouseLeave() { note("NcMouseLeave"); }
  // Print and PrintClient return different numbers, so the table can tell which handler's result
  // came back to the sender.
  LRESULT OnPrint(CDC* pDC, UINT flags) {
    note("Print %s %#x", dc(pDC), flags);
    return 5;
  }
  LRESULT OnPrintClient(CDC* pDC, UINT flags) {
    note("PrintClient %s %#x", dc(pDC), flags);
    return 6;
  }
  void OnSyncPaint() { note("SyncPaint"); }
  void OnStyleChanging(int type, LPSTYLESTRUCT p) { note("StyleChanging %d %s", type, p == &g_style ? "p" : "?"); }
  void OnStyleChanged(int type, LPSTYLESTRUCT p) { note("StyleChanged %d %s", type, p == &g_style ? "p" : "?"); }
  void OnGetMinMaxInfo(MINMAXINFO* p) { note("GetMinMaxInfo %s", p == &g_minMax ? "p" : "?"); }
  void OnEnterSizeMove() { note("EnterSizeMove"); }
  void OnExitSizeMove() { note("ExitSizeMove"); }
  // Takes the raw parameters and keeps the text from the system, so the window's title does not
  // change; only the log shows it.
  LRESULT OnSetText(WPARAM, LPARAM lParam) {
    note("SetText %ls", reinterpret_cast<LPCWSTR>(lParam));
    return TRUE;
  }
  LRESULT OnSetIcon(WPARAM wParam, LPARAM lParam) {
    note("SetIcon %u %#llx", static_cast<UINT>(wParam), static_cast<unsigned long long>(lParam));
    return 0x51;
  }
  // The object id is narrowed to a 32-bit signed value, so OBJID_CLIENT prints as -4.
  LRESULT OnGetObject(WPARAM wParam, LPARAM lParam) {
    note("GetObject %u %ld", static_cast<UINT>(wParam), static_cast<long>(lParam));
    return 0x77;
  }
  void OnUpdateUIState(UINT action, UINT element) { note("UpdateUIState %u %u", action, element); }
  UINT OnQueryUIState() {
    note("QueryUIState");
    return UISF_HIDEACCEL;
  }
  // The hit-test code comes from the low word of lParam and the mouse message from the high word;
  // the window comes from wParam.
  int OnMouseActivate(CWnd* desktop, UINT hit, UINT message) {
    note("MouseActivate %s %u %#x", who(desktop), hit, message);
    return MA_NOACTIVATE;
  }
  void OnActivateApp(BOOL active, DWORD thread) { note("ActivateApp %d %lu", active, thread); }
  void OnCancelMode() { note("CancelMode"); }
  void OnCaptureChanged(CWnd* pWnd) { note("CaptureChanged %s", who(pWnd)); }
  void OnContextMenu(CWnd* pWnd, CPoint pos) { note("ContextMenu %s %ld,%ld", who(pWnd), pos.x, pos.y); }
  void OnInitMenu(CMenu* pMenu) { note("InitMenu %s", menu(pMenu)); }
  void OnMenuSelect(UINT item, UINT flags, HMENU hMenu) {
    note("MenuSelect %u %#x %s", item, flags, hMenu == g_menu ? "menu" : "?");
  }
  // The result carries two values: item index 1 in the low word and the action MNC_EXECUTE in the
  // high word. Both must survive the trip through the map entry.
  LRESULT OnMenuChar(UINT ch, UINT flags, CMenu* pMenu) {
    note("MenuChar %u %#x %s", ch, flags, menu(pMenu));
    return MAKELRESULT(1, MNC_EXECUTE);
  }
  void OnEnterMenuLoop(BOOL popup) { note("EnterMenuLoop %d", popup); }
  void OnExitMenuLoop(BOOL popup) { note("ExitMenuLoop %d", popup); }
  void OnUnInitMenuPopup(CMenu* pMenu, UINT flags) { note("UnInitMenuPopup %s %#x", menu(pMenu), flags); }
  void OnSysColorChange() { note("SysColorChange"); }
  void OnSettingChange(UINT flags, LPCWSTR section) { note("SettingChange %#x %ls", flags, section); }
  void OnSessionChange(UINT state, UINT id) { note("SessionChange %u %u", state, id); }
  void OnCompositionChanged() { note("CompositionChanged"); }
  // This handler and OnMeasureItem return nothing, yet the table expects TRUE for both messages:
  // the map entry has to supply the "handled" answer itself.
  void OnDrawItem(int id, LPDRAWITEMSTRUCT p) { note("DrawItem %d %s", id, p == &g_draw ? "p" : "?"); }
  void OnMeasureItem(int id, LPMEASUREITEMSTRUCT p) { note("MeasureItem %d %s", id, p == &g_measure ? "p" : "?"); }
  UINT OnGetDlgCode() {
    note("GetDlgCode");
    return DLGC_WANTARROWS | DLGC_WANTCHARS;
  }
// The repeat count is the low word of lParam and the flags are the high word, logged in hex.
#define PROBE_KEY(fn) \
  void fn(UINT ch, UINT rep, UINT flags) { note(#fn " %u %u %#x", ch, rep, flags); }
  PROBE_KEY(OnKeyUp)
  PROBE_KEY(OnChar)
  PROBE_KEY(OnSysKeyDown)
  PROBE_KEY(OnSysKeyUp)
  PROBE_KEY(OnSysChar)
#undef PROBE_KEY
  void OnMouseLeave() { note("MouseLeave"); }
  // The vertical wheel handler's return value becomes the message result, while the horizontal one
  // returns nothing and its row expects 0.
  BOOL OnMouseWheel(UINT flags, short delta, CPoint pt) {
    note("MouseWheel %#x %d %ld,%ld", flags, delta, pt.x, pt.y);
    return TRUE;
  }
  void OnMouseHWheel(UINT flags, short delta, CPoint pt) {
    note("MouseHWheel %#x %d %ld,%ld", flags, delta, pt.x, pt.y);
  }
  // The position is printed as signed, to show whether a negative 16-bit value was extended. The
  // bar is cast only to compare addresses, because the test passes the probe's own handle where a
  // scroll bar's would be.
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
    note("HScroll %u %d %s", code, static_cast<int>(pos), who(reinterpret_cast<CWnd*>(bar)));
  }
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
    note("VScroll %u %d %s", code, static_cast<int>(pos), who(reinterpret_cast<CWnd*>(bar)));
  }

  DECLARE_MESSAGE_MAP()
};

// The entries bind to handlers by fixed names and signatures, so a handler that is renamed or
// changed above no longer compiles here. A message without an entry would go to CWnd and leave its
// row's expected text out of the log.
BEGIN_MESSAGE_MAP(EntryProbe, CWnd)
  ON_WM_NCCREATE()
  ON_WM_NCCALCSIZE()
  ON_WM_NCPAINT()
  ON_WM_NCHITTEST()
  ON_WM_NCACTIVATE()
  ON_WM_NCMOUSEMOVE()
  ON_WM_NCLBUTTONDOWN()
  ON_WM_NCLBUTTONUP()
  ON_WM_NCLBUTTONDBLCLK()
  ON_WM_NCRBUTTONDOWN()
  ON_WM_NCRBUTTONUP()
  ON_WM_NCMBUTTONDOWN()
  ON_WM_NCMBUTTONUP()
  ON_WM_NCMOUSEHOVER()
  ON_WM_NCMOUSELEAVE()
  ON_WM_PRINT()
  ON_WM_PRINTCLIENT()
  ON_WM_SYNCPAINT()
  ON_WM_STYLECHANGING()
  ON_WM_STYLECHANGED()
  ON_WM_GETMINMAXINFO()
  ON_WM_ENTERSIZEMOVE()
  ON_WM_EXITSIZEMOVE()
  ON_WM_SETTEXT()
  ON_WM_SETICON()
  ON_WM_GETOBJECT()
  ON_WM_UPDATEUISTATE()
  ON_WM_QUERYUISTATE()
  ON_WM_MOUSEACTIVATE()
  ON_WM_ACTIVATEAPP()
  ON_WM_CANCELMODE()
  ON_WM_CAPTURECHANGED()
  ON_WM_CONTEXTMENU()
  ON_WM_INITMENU()
  ON_WM_MENUSELECT()
  ON_WM_MENUCHAR()
  ON_WM_ENTERMENULOOP()
  ON_WM_EXITMENULOOP()
  ON_WM_UNINITMENUPOPUP()
  ON_WM_SYSCOLORCHANGE()
  ON_WM_SETTINGCHANGE()
  ON_WM_WTSSESSION_CHANGE()
  ON_WM_DWMCOMPOSITIONCHANGED()
  ON_WM_DRAWITEM()
  ON_WM_MEASUREITEM()
  ON_WM_GETDLGCODE()
  ON_WM_KEYUP()
  ON_WM_CHAR()
  ON_WM_SYSKEYDOWN()
  ON_WM_SYSKEYUP()
  ON_WM_SYSCHAR()
  ON_WM_RBUTTONDBLCLK()
  ON_WM_MBUTTONDOWN()
  ON_WM_MBUTTONUP()
  ON_WM_MBUTTONDBLCLK()
  ON_WM_MOUSEHOVER()
  ON_WM_MOUSELEAVE()
  ON_WM_MOUSEWHEEL()
  ON_WM_MOUSEHWHEEL()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

LPARAM ptr(const void* p) { return reinterpret_cast<LPARAM>(p); }

// Sends each message raw, as the system would pack it, then compares what the handler logged and
// what the sender got back. SendMessage within one thread calls the window procedure directly, so
// the log is complete when it returns.
TEST(WindowEntries, EachHandlerGetsTheUnpackedArguments) {
  EntryProbe probe;
  // The window is never shown, which keeps real painting and mouse input from mixing with the
  // messages sent by the table.
  ASSERT_TRUE(probe.CreateEx(0, nullptr, L"probe", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
  g_dc = ::CreateCompatibleDC(nullptr);
  g_menu = ::CreatePopupMenu();
  const HWND self = probe.m_hWnd;
  // A negative x tests sign extension: -5 travels as the word 0xFFFB and would read as 65531 if
  // taken as unsigned. Negative coordinates are real on monitors to the left of the primary one.
  const LPARAM negativePoint = MAKELPARAM(-5, 7);
  // Repeat count 3 in the low word and flags 0x201E in the high word, which the key rows expect as
  // "3 0x201e".
  const LPARAM keyData = MAKELPARAM(3, 0x201E);

  struct Case {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    const char* expected;
    LRESULT result;
  };
  // The rows copy the window, menu and DC handles when the array is built, so it has to come after
  // all three have been created.
  const Case cases[] = {
      {WM_NCCREATE, 0, ptr(&g_create), "NcCreate cs", TRUE},
      {WM_NCCALCSIZE, TRUE, ptr(&g_ncParams), "NcCalcSize 1 p", 0},
      {WM_NCPAINT, 1, 0, "NcPaint", 0},
      {WM_NCHITTEST, 0, negativePoint, "NcHitTest -5,7", HTCAPTION},
      {WM_NCACTIVATE, TRUE, 0, "NcActivate 1", 1},
      {WM_NCMOUSEMOVE, HTCAPTION, negativePoint, "OnNcMouseMove 2 -5,7", 0},
      {WM_NCLBUTTONDOWN, HTCLOSE, negativePoint, "OnNcLButtonDown 20 -5,7", 0},
      {WM_NCLBUTTONUP, HTCLOSE, negativePoint, "OnNcLButtonUp 20 -5,7", 0},
      {WM_NCLBUTTONDBLCLK, HTCAPTION, negativePoint, "OnNcLButtonDblClk 2 -5,7", 0},
      {WM_NCRBUTTONDOWN, HTSYSMENU, negativePoint, "OnNcRButtonDown 3 -5,7", 0},
      {WM_NCRBUTTONUP, HTSYSMENU, negativePoint, "OnNcRButtonUp 3 -5,7", 0},
      {WM_NCMBUTTONDOWN, HTMENU, negativePoint, "OnNcMButtonDown 5 -5,7", 0},
      {WM_NCMBUTTONUP, HTMENU, negativePoint, "OnNcMButtonUp 5 -5,7", 0},
      {WM_NCMOUSEHOVER, HTCAPTION, negativePoint, "OnNcMouseHover 2 -5,7", 0},
      {WM_NCMOUSELEAVE, 0, 0, "NcMouseLeave", 0},
      {WM_PRINT, reinterpret_cast<WPARAM>(g_dc), PRF_CLIENT | PRF_CHILDREN, "Print dc 0x14", 5},
      {WM_PRINTCLIENT, reinterpret_cast<WPARAM>(g_dc), PRF_CLIENT, "PrintClient dc 0x4", 6},
      {WM_SYNCPAINT, 0, 0, "SyncPaint", 0},
      {WM_STYLECHANGING, static_cast<WPARAM>(GWL_EXSTYLE), ptr(&g_style), "StyleChanging -20 p", 0},
      {WM_STYLECHANGED, static_cast<WPARAM>(GWL_STYLE), ptr(&g_style), "StyleChanged -16 p", 0},
      {WM_GETMINMAXINFO, 0, ptr(&g_minMax), "GetMinMaxInfo p", 0},
      {WM_ENTERSIZEMOVE, 0, 0, "EnterSizeMove", 0},
      {WM_EXITSIZEMOVE, 0, 0, "ExitSizeMove", 0},
      {WM_SETTEXT, 0, ptr(L"Caption"), "SetText Caption", TRUE},
      {WM_SETICON, ICON_SMALL, 0x1234, "SetIcon 0 0x1234", 0x51},
      {WM_GETOBJECT, 0, static_cast<LPARAM>(static_cast<LONG>(OBJID_CLIENT)), "GetObject 0 -4", 0x77},
      {WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0, "UpdateUIState 2 1", 0},
      {WM_QUERYUISTATE, 0, 0, "QueryUIState", UISF_HIDEACCEL},
      {WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(self), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN),
       "MouseActivate self 1 0x201", MA_NOACTIVATE},
      {WM_ACTIVATEAPP, TRUE, 1234, "ActivateApp 1 1234", 0},
      {WM_CANCELMODE, 0, 0, "CancelMode", 0},
      {WM_CAPTURECHANGED, 0, ptr(self), "CaptureChanged self", 0},
      {WM_CONTEXTMENU, reinterpret_cast<WPARAM>(self), MAKELPARAM(-1, -1), "ContextMenu self -1,-1", 0},
      {WM_INITMENU, reinterpret_cast<WPARAM>(g_menu), 0, "InitMenu menu", 0},
      {WM_MENUSELECT, MAKEWPARAM(42, MF_POPUP), ptr(g_menu), "MenuSelect 42 0x10 menu", 0},
      {WM_MENUCHAR, MAKEWPARAM('a', MF_POPUP), ptr(g_menu), "MenuChar 97 0x10 menu", MAKELRESULT(1, MNC_EXECUTE)},
      {WM_ENTERMENULOOP, TRUE, 0, "EnterMenuLoop 1", 0},
      {WM_EXITMENULOOP, FALSE, 0, "ExitMenuLoop 0", 0},
      {WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(g_menu), MAKELPARAM(0, MF_SYSMENU), "UnInitMenuPopup menu 0x2000",
       0},
      {WM_SYSCOLORCHANGE, 0, 0, "SysColorChange", 0},
      {WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, ptr(L"WindowMetrics"), "SettingChange 0x2a WindowMetrics", 0},
      {WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK, 3, "SessionChange 7 3", 0},
      {WM_DWMCOMPOSITIONCHANGED, 0, 0, "CompositionChanged", 0},
      {WM_DRAWITEM, 12, ptr(&g_draw), "DrawItem 12 p", TRUE},
      {WM_MEASUREITEM, 0, ptr(&g_measure), "MeasureItem 0 p", TRUE},
      {WM_GETDLGCODE, 0, 0, "GetDlgCode", DLGC_WANTARROWS | DLGC_WANTCHARS},
      {WM_KEYUP, 'A', keyData, "OnKeyUp 65 3 0x201e", 0},
      {WM_CHAR, 'a', keyData, "OnChar 97 3 0x201e", 0},
      {WM_SYSKEYDOWN, VK_MENU, keyData, "OnSysKeyDown 18 3 0x201e", 0},
      {WM_SYSKEYUP, VK_F10, keyData, "OnSysKeyUp 121 3 0x201e", 0},
      {WM_SYSCHAR, 'f', keyData, "OnSysChar 102 3 0x201e", 0},
      {WM_RBUTTONDBLCLK, MK_RBUTTON, negativePoint, "OnRButtonDblClk 2 -5,7", 0},
      {WM_MBUTTONDOWN, MK_MBUTTON, negativePoint, "OnMButtonDown 16 -5,7", 0},
      {WM_MBUTTONUP, 0, negativePoint, "OnMButtonUp 0 -5,7", 0},
      {WM_MBUTTONDBLCLK, MK_MBUTTON, negativePoint, "OnMButtonDblClk 16 -5,7", 0},
      {WM_MOUSEHOVER, MK_SHIFT, negativePoint, "OnMouseHover 4 -5,7", 0},
      {WM_MOUSELEAVE, 0, 0, "MouseLeave", 0},
      {WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, static_cast<WORD>(-WHEEL_DELTA)), MAKELPARAM(100, -50),
       "MouseWheel 0x8 -120 100,-50", TRUE},
      {WM_MOUSEHWHEEL, MAKEWPARAM(0, 2 * WHEEL_DELTA), MAKELPARAM(-3, 4), "MouseHWheel 0 240 -3,4", 0},
      {WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 300), 0, "HScroll 5 300 null", 0},
      {WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(-2)), ptr(self), "VScroll 4 -2 self", 0},
  };
  for (const Case& c : cases) {
    // Drops what window creation or the previous row logged, so that the comparison covers this
    // message only.
    probe.log.clear();
    const LRESULT result = ::SendMessageW(self, c.message, c.wParam, c.lParam);
    EXPECT_EQ(probe.log, c.expected) << "message " << std::hex << c.message;
    EXPECT_EQ(result, c.result) << "message " << std::hex << c.message;
  }
  // Destroying the window still sends messages to the probe, which logs them, so the object has to
  // outlive this call.
  probe.DestroyWindow();
  ::DestroyMenu(g_menu);
  ::DeleteDC(g_dc);
}

TEST(WindowEntries, UnhandledMessagesStillReachTheSystem) {
  // A class without the entries gets the system's answers: the base handlers
  // pass the message on.
  class Plain : public CWnd {};
  Plain plain;
  // The caption style gives the window a title bar for the hit test below to find.
  ASSERT_TRUE(plain.CreateEx(0, nullptr, L"plain", WS_POPUP | WS_CAPTION, 10, 10, 200, 100, nullptr, nullptr));
  ::SetWindowTextW(plain.m_hWnd, L"Title");
  wchar_t text[16] = {};
  ::GetWindowTextW(plain.m_hWnd, text, 16);
  EXPECT_STREQ(text, L"Title");
  RECT window{};
  ::GetWindowRect(plain.m_hWnd, &window);
  // WM_NCHITTEST takes screen coordinates. A point 100 pixels in and 5 down from the window's
  // corner lies on the title bar, and only the system's default handling would know that here.
  EXPECT_EQ(::SendMessageW(plain.m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(window.left + 100, window.top + 5)), HTCAPTION);
  plain.DestroyWindow();
}

// ---- tool tips -----------------------------------------------------------------------

constexpr UINT_PTR kToolId = 7;
// In client coordinates. PtInRect leaves out the right and bottom edges, so x = 110 or y = 60 is
// already off the tool.
const RECT kToolRect = {10, 10, 110, 60};

// A window with one tool that is not a child window. The hit test answers -1 off the tool; on it,
// it fills in the description and returns the tool's id.
class TipHost : public CWnd {
 public:
  int hitTests = 0;
  INT_PTR OnToolHitTest(CPoint point, TOOLINFOW* pTI) const override {
    // The override has to be const, so the counter is reached through a cast. That is valid as
    // long as the host itself is not declared const, as in the test below.
    ++const_cast<TipHost*>(this)->hitTests;
    if (!::PtInRect(&kToolRect, point)) return -1;
    // The window and the id together identify the tool. The test later asks the tip control for
    // its current tool and expects this same pair.
    pTI->hwnd = m_hWnd;
    pTI->uId = kToolId;
    pTI->rect = kToolRect;
    pTI->lpszText = ::_wcsdup(L"Tip text");  // the relay frees it
    return static_cast<INT_PTR>(kToolId);
  }
};

// The tip control is looked up by its window class among the current thread's top-level windows.
// Gives the first match, or null if there is none.
HWND findThreadToolTip() {
  HWND found = nullptr;
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND hWnd, LPARAM lParam) -> BOOL {
        wchar_t cls[64] = {};
        ::GetClassNameW(hWnd, cls, 64);
        // TRUE goes on to the next window, FALSE stops the enumeration at the match. The callback
        // can't capture, so the result travels through lParam.
        if (::lstrcmpiW(cls, TOOLTIPS_CLASSW) != 0) return TRUE;
        *reinterpret_cast<HWND*>(lParam) = hWnd;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// Offers a mouse message at a client point to the pre-translate chain, the
// way the application's loop does.
void preTranslateMouse(CWnd& wnd, UINT message, POINT client) {
  MSG msg{};
  msg.hwnd = wnd.m_hWnd;
  msg.message = message;
  msg.lParam = MAKELPARAM(client.x, client.y);
  msg.time = ::GetTickCount();
  // Starts as the client point and is converted in place below: lParam keeps client coordinates
  // while pt holds screen ones. The real cursor is moved there too, because the tip control looks
  // at it.
  msg.pt = client;
  ::ClientToScreen(wnd.m_hWnd, &msg.pt);
  ::SetCursorPos(msg.pt.x, msg.pt.y);
  // The message is offered but never dispatched, so what the tests see comes from the
  // pre-translate step and not from the window procedure.
  AfxPreTranslateMessage(&msg);
}

// Pumps messages until the predicate holds or a generous bound passes.
template <class Predicate>
bool pumpUntil(Predicate done) {
  const testkit::Deadline deadline("pumped until", 10000);
  // The predicate is tested before any waiting. Each round then empties the queue and sleeps for
  // at most 20 ms, so a change that brings no message is still noticed.
  while (!done()) {
    if (deadline.passed()) return false;
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
  deadline.met();
  return true;
}

// Follows one tip through its life: the first move over the tool, a second move inside it, the tip
// appearing, a move off the tool, and tool tips switched off.
TEST(ToolTips, ToolFoundByHitTestIsShownAndHiddenOffIt) {
  TipHost host;
  // Topmost, so that other windows are unlikely to lie between the cursor and the tool.
  ASSERT_TRUE(host.CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, nullptr, L"tips", WS_POPUP | WS_VISIBLE, 700, 600, 300,
                            200, nullptr, nullptr));
  host.UpdateWindow();
  // The return value is the previous state: FALSE here on first use, and TRUE when the test
  // switches the tips off at its end.
  EXPECT_FALSE(host.EnableToolTips());
  EXPECT_NE(host.m_nFlags & WF_TOOLTIPS, 0u);

  preTranslateMouse(host, WM_MOUSEMOVE, {50, 30});
  EXPECT_EQ(host.hitTests, 1);
  HWND tip = findThreadToolTip();
  ASSERT_NE(tip, nullptr);
  // The host owns the tip window, so the tip stays above it and is destroyed along with it.
  EXPECT_EQ(::GetWindow(tip, GW_OWNER), host.m_hWnd);
  // A second move inside the same tool keeps the registration and the timing.
  preTranslateMouse(host, WM_MOUSEMOVE, {52, 31});
  // A count of 2 would mean that the second move had registered the same tool again.
  EXPECT_EQ(::SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 1);

  // The control checks the cursor itself when its timer fires; other programs
  // on the display may move it meanwhile, so it is held over the tool.
  POINT over{52, 31};
  ::ClientToScreen(host.m_hWnd, &over);
  ASSERT_TRUE(pumpUntil([&] {
    ::SetCursorPos(over.x, over.y);
    return ::IsWindowVisible(tip) != FALSE;
  }));
  TOOLINFOW current{};
  current.cbSize = sizeof(current);
  wchar_t text[32] = {};
  // The control copies the text into the caller's buffer, so the pointer must be set before the
  // message is sent and the buffer must be long enough for the text.
  current.lpszText = text;
  ASSERT_TRUE(::SendMessageW(tip, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&current)));
  EXPECT_EQ(current.hwnd, host.m_hWnd);
  EXPECT_EQ(current.uId, kToolId);
  EXPECT_STREQ(text, L"Tip text");

  // Off the tool: no tool is registered and the tip goes.
  preTranslateMouse(host, WM_MOUSEMOVE, {200, 150});
  // The tool must be gone as soon as the move has been handled, while hiding the window may need
  // messages to be pumped. That is why the count is checked at once and the visibility is awaited.
  EXPECT_EQ(::SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 0);
  EXPECT_TRUE(pumpUntil([&] { return !::IsWindowVisible(tip); }));

  // Turned off, the window is asked nothing more.
  const int asked = host.hitTests;
  EXPECT_TRUE(host.EnableToolTips(FALSE));
  preTranslateMouse(host, WM_MOUSEMOVE, {50, 30});
  // An unchanged count shows that the move back over the tool never reached OnToolHitTest.
  EXPECT_EQ(host.hitTests, asked);
  host.DestroyWindow();
}

// Without an override, the hit test looks for a child window. (20, 20) falls in the child's
// rectangle and returns its control id, 321, while the tool itself is identified by the child's
// window handle, as TTF_IDISHWND says.
TEST(ToolTips, DefaultHitTestNamesTheChildUnderThePoint) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, L"parent", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
  CWnd child;
  ASSERT_TRUE(child.Create(nullptr, L"child", WS_VISIBLE, CRect(10, 10, 60, 40), &parent, 321));
  TOOLINFOW info{};
  info.cbSize = sizeof(info);
  EXPECT_EQ(parent.OnToolHitTest(CPoint(20, 20), &info), 321);
  EXPECT_EQ(info.hwnd, parent.m_hWnd);
  EXPECT_EQ(info.uId, reinterpret_cast<UINT_PTR>(child.m_hWnd));
  EXPECT_NE(info.uFlags & TTF_IDISHWND, 0u);
  // The callback marker makes the tip control ask for the text when it needs it, so there is no
  // allocated string to free here.
  EXPECT_EQ(info.lpszText, LPSTR_TEXTCALLBACKW);
  TOOLINFOW none{};
  none.cbSize = sizeof(none);
  // No child covers (150, 80), so the answer is -1, the same "no tool" value that TipHost gives.
  EXPECT_EQ(parent.OnToolHitTest(CPoint(150, 80), &none), -1);
  parent.DestroyWindow();
}

// ---- helpers: class registration, grey control colours -------------------------

TEST(WindowHelpers, RegisterClassTwiceKeepsTheFirst) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = ::DefWindowProcW;
  wc.hInstance = AfxGetInstanceHandle();
  wc.lpszClassName = L"WindowGrowthTest.Registered";
  EXPECT_TRUE(AfxRegisterClass(&wc));
  // The system refuses to register a name twice in one module. The helper must treat a class that
  // already exists as success, and the window created next shows that the class still works.
  EXPECT_TRUE(AfxRegisterClass(&wc));
  CWnd wnd;
  EXPECT_TRUE(wnd.CreateEx(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  wnd.DestroyWindow();
  // A zeroed structure has no class name, which must be reported as a failure.
  WNDCLASSW nameless{};
  EXPECT_FALSE(AfxRegisterClass(&nameless));
}

TEST(WindowHelpers, GrayCtlColorLeavesEditAndListColoursAlone) {
  HDC dc = ::CreateCompatibleDC(nullptr);
  // A system colour brush belongs to the system, so the test does not delete it.
  HBRUSH gray = ::GetSysColorBrush(COLOR_BTNFACE);
  struct Case {
    UINT nCtlColor;
    HBRUSH brush;
    BOOL answered;
  };
  const Case cases[] = {
      {CTLCOLOR_EDIT, gray, FALSE}, {CTLCOLOR_LISTBOX, gray, FALSE}, {CTLCOLOR_STATIC, gray, TRUE},
      {CTLCOLOR_BTN, gray, TRUE},   {CTLCOLOR_DLG, gray, TRUE},      {CTLCOLOR_STATIC, nullptr, FALSE},
  };
  for (const Case& c : cases) {
    ::SetTextColor(dc, RGB(1, 2, 3));
    // The text colour is reset before each call, so a change can only come from this one.
    EXPECT_EQ(CWnd::GrayCtlColor(dc, nullptr, c.nCtlColor, c.brush, RGB(200, 0, 0)), c.answered) << c.nCtlColor;
    // The colour and the answer are separate: a static control with a null brush gets FALSE and
    // yet has its text colour changed to (200, 0, 0). Only edits and list boxes leave the colour
    // as it was.
    const bool set = c.nCtlColor != CTLCOLOR_EDIT && c.nCtlColor != CTLCOLOR_LISTBOX;
    EXPECT_EQ(::GetTextColor(dc), set ? RGB(200, 0, 0) : RGB(1, 2, 3)) << c.nCtlColor;
  }
  ::DeleteDC(dc);
}

// ---- the tracking-loop pump ---------------------------------------------------------

constexpr UINT kAct = WM_APP + 1;

// Runs whatever a test puts in onAct when kAct arrives. The tests post that message before calling
// Run, so their action happens inside the loop, in the middle of a dispatch.
class LoopHost : public CWnd {
 public:
  std::function<void()> onAct;

 protected:
  LRESULT OnAct(WPARAM, LPARAM) {
    if (onAct) onAct();
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(LoopHost, CWnd)
  ON_MESSAGE(kAct, &LoopHost::OnAct)
END_MESSAGE_MAP()

void drainQueue() {
  // Messages are removed without being dispatched. This also clears a WM_QUIT left by an earlier
  // test, which would otherwise end the next loop at once.
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
}

// Each case triggers one way out of the loop from inside a handler, then checks the reason given
// and whether a WM_QUIT is still queued. An inner loop that swallowed the quit would keep the
// application's own loop running.
TEST(ModalLoop, EndsForEachReasonAndLeavesTheQuitForTheOuterLoop) {
  struct Case {
    const char* name;
    void (*act)(LoopHost& host, CWnd& other, CModalLoop& loop);
    CModalLoop::EndReason reason;
    bool quitLeft;
  };
  // The lambdas capture nothing, so they convert to the plain function pointer in Case and get all
  // they need as arguments.
  const Case cases[] = {
      {"End", [](LoopHost&, CWnd&, CModalLoop& loop) { loop.End(); }, CModalLoop::endedByCall, false},
      {"quit", [](LoopHost&, CWnd&, CModalLoop&) { ::PostQuitMessage(7); }, CModalLoop::endedByQuit, true},
      {"capture released", [](LoopHost&, CWnd&, CModalLoop&) { ::ReleaseCapture(); }, CModalLoop::endedByCaptureLoss,
       false},
      {"capture taken", [](LoopHost&, CWnd& other, CModalLoop&) { ::SetCapture(other.m_hWnd); },
       CModalLoop::endedByCaptureLoss, false},
      {"window destroyed", [](LoopHost& host, CWnd&, CModalLoop&) { host.DestroyWindow(); },
       CModalLoop::endedByDestruction, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    drainQueue();
    LoopHost host;
    CWnd other;
    ASSERT_TRUE(host.CreateEx(0, nullptr, L"host", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    ASSERT_TRUE(other.CreateEx(0, nullptr, L"other", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    ::SetCapture(host.m_hWnd);
    // The host already has the mouse capture at this point, which the two capture cases rely on:
    // they end the loop by taking it away.
    CModalLoop loop(&host, TRUE);
    host.onAct = [&] { c.act(host, other, loop); };
    // Posted, not sent: a sent message would run the action here, before the loop had started.
    host.PostMessage(kAct);
    EXPECT_EQ(loop.Run(), c.reason);
    EXPECT_FALSE(loop.IsRunning());
    MSG msg{};
    // The filter looks for WM_QUIT alone and removes it, so one case's quit cannot leak into the
    // next. Its wParam must still be the 7 given to PostQuitMessage.
    const BOOL quit = ::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    EXPECT_EQ(quit != FALSE, c.quitLeft);
    if (c.quitLeft) {
      EXPECT_EQ(msg.wParam, 7u);
    }
    ::ReleaseCapture();
    // In the destruction case the window is already gone and the handle is null.
    if (host.m_hWnd) host.DestroyWindow();
    other.DestroyWindow();
  }
}

// A window object destroyed by a handler inside the loop: its memory is
// poisoned, not freed, so any later write shows and any virtual call faults.
alignas(std::max_align_t) unsigned char g_doomedStorage[sizeof(LoopHost) + 64];
bool g_doomedDeleted = false;

// Lives in the static storage above instead of on the heap, so its bytes can still be read after
// deletion. There is room for one object at a time.
class DoomedWnd : public LoopHost {
 public:
  static void* operator new(std::size_t size) {
    // The storage was sized from LoopHost plus 64 bytes, before this class was complete; this
    // check catches a DoomedWnd that outgrows it.
    EXPECT_LE(size, sizeof(g_doomedStorage));
    return g_doomedStorage;
  }
  static void operator delete(void* p) {
    // Runs after the destructors, so the whole dead object is overwritten, its virtual table
    // pointer included.
    std::memset(p, 0xDD, sizeof(DoomedWnd));
    g_doomedDeleted = true;
  }

 protected:
  // The last notification a window object gets. Deleting here destroys the object while
  // DestroyWindow is still on the call stack.
  void PostNcDestroy() override { delete this; }
};

TEST(ModalLoop, WindowDeletedInsideTheLoopEndsItUntouched) {
  drainQueue();
  auto* doomed = new DoomedWnd;
  ASSERT_TRUE(doomed->CreateEx(0, nullptr, L"doomed", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
  ::SetCapture(doomed->m_hWnd);
  // The lambda is stored in the object that it destroys, so it must touch nothing after
  // DestroyWindow returns.
  doomed->onAct = [doomed] { doomed->DestroyWindow(); };
  CModalLoop loop(doomed, TRUE);
  doomed->PostMessage(kAct);
  EXPECT_EQ(loop.Run(), CModalLoop::endedByDestruction);
  EXPECT_TRUE(g_doomedDeleted);
  // The loop has to drop its pointer, since the window object no longer exists.
  EXPECT_EQ(loop.GetWnd(), nullptr);
  // A byte other than 0xDD would mean that something wrote to the object after its deletion, for
  // instance the loop resetting a field on its way out.
  for (std::size_t i = 0; i < sizeof(DoomedWnd); ++i) ASSERT_EQ(g_doomedStorage[i], 0xDD) << "byte " << i;
}

// A counted object that reports its own destruction through a flag owned by the test. The flag has
// to outlive it.
class Item : public CCmdTarget {
 public:
  explicit Item(bool* destroyed) : m_destroyed(destroyed) {}
  ~Item() override { *m_destroyed = true; }

 private:
  bool* m_destroyed;
};

// The loop must hold its own reference to the item. When the owner releases inside the loop, the
// loop ends and calls it destruction, yet the object stays alive until the loop object itself
// goes.
TEST(ModalLoop, ItemReleasedInsideTheLoopLivesUntilTheLoopEnds) {
  drainQueue();
  LoopHost host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, L"host", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
  bool destroyed = false;
  auto* item = new Item(&destroyed);  // its owner's reference
  {
    // FALSE here, because this test never captures the mouse. The inner braces end the loop's
    // lifetime before the last check, so the item can be seen alive after Run and gone after the
    // scope.
    CModalLoop loop(&host, FALSE, item);
    host.onAct = [item] { item->InternalRelease(); };  // the owner lets go inside the loop
    host.PostMessage(kAct);
    EXPECT_EQ(loop.Run(), CModalLoop::endedByDestruction);
    EXPECT_FALSE(destroyed);
  }
  EXPECT_TRUE(destroyed);
  host.DestroyWindow();
}

// ---- property pages ------------------------------------------------------------------

constexpr WORD kEditId = 100;
// Both pages write to this one log, so it shows the order of their calls across pages.
std::string g_pageLog;

// A page with one required field. Leaving it runs OnKillActive, whose base version is expected to
// save through DoDataExchange; an empty field fails there, and that turns into a refusal to leave.
class NamePage : public CPropertyPage {
 public:
  explicit NamePage(const char* name) : m_name(name) {}
  CString m_value;

  BOOL OnSetActive() override {
    g_pageLog += std::string(m_name) + ":set ";
    return CPropertyPage::OnSetActive();
  }
  BOOL OnKillActive() override {
    // The base class is called first because its answer decides whether "kill" or "refuse" is
    // logged.
    const BOOL ok = CPropertyPage::OnKillActive();
    g_pageLog += std::string(m_name) + (ok ? ":kill " : ":refuse ");
    return ok;
  }

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, kEditId, m_value);
    // Checked after the transfer, so m_value holds what the user typed. Only saving can fail: the
    // page starts empty and still has to load.
    if (pDX->m_bSaveAndValidate && m_value.IsEmpty()) pDX->Fail();
  }

 private:
  // Only the pointer is kept, so the name must outlive the page; the tests pass string literals.
  const char* m_name;
};

// The resource dialog of PlatformTest.rc: an extended template with a label,
// an edit, OK and Cancel.
constexpr UINT kResourcePage = 300;

// Returns null if the resource is missing. The memory belongs to the loaded module, so the caller
// frees nothing.
LPCDLGTEMPLATEW resourceTemplate() {
  HINSTANCE module = AfxGetResourceHandle();
  HRSRC resource = ::FindResourceW(module, MAKEINTRESOURCEW(kResourcePage), RT_DIALOG);
  HGLOBAL loaded = resource ? ::LoadResource(module, resource) : nullptr;
  return loaded ? static_cast<LPCDLGTEMPLATEW>(::LockResource(loaded)) : nullptr;
}

// Creates a page by each route and expects the same outcome: a hidden child of the host with its
// controls in place.
TEST(PropertyPage, EveryTemplateFormBecomesAWholeChildPage) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, L"host", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
  // The styles are deliberately wrong for a page: popup, captioned and visible. Creation has to
  // replace them.
  DialogTemplate standard(L"Page", WS_POPUP | WS_CAPTION | WS_VISIBLE, 150, 80);
  standard.add(0x82, 301, 0, 5, 5, 100, 8, L"label")
      .add(0x81, 302, WS_BORDER, 5, 20, 100, 12, L"")
      .add(0x80, IDCANCEL, BS_PUSHBUTTON, 5, 40, 50, 14, L"Cancel");
  struct Case {
    const char* name;
    BOOL (*create)(CPropertyPage& page, CWnd& host, const DialogTemplate& standard);
  };
  const Case cases[] = {
      {"resource id",
       [](CPropertyPage& page, CWnd& host, const DialogTemplate&) { return page.Create(kResourcePage, &host); }},
      {"extended in memory", [](CPropertyPage& page, CWnd& host,
                                const DialogTemplate&) { return page.CreateIndirect(resourceTemplate(), &host); }},
      {"standard in memory",
       [](CPropertyPage& page, CWnd& host, const DialogTemplate& t) { return page.CreateIndirect(t.get(), &host); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPropertyPage page;
    ASSERT_TRUE(c.create(page, host, standard));
    // Of the masked bits only WS_CHILD may remain. Hiding the page is part of the contract, since
    // the host decides when to show it.
    EXPECT_EQ(page.GetStyle() & (WS_CHILD | WS_POPUP | WS_CAPTION | WS_VISIBLE), static_cast<DWORD>(WS_CHILD));
    EXPECT_EQ(::GetParent(page.m_hWnd), host.m_hWnd);
    // Every control came along: the copy reached the template's end.
    EXPECT_NE(::GetDlgItem(page.m_hWnd, 302), nullptr);
    EXPECT_NE(::GetDlgItem(page.m_hWnd, IDCANCEL), nullptr);
    page.DestroyWindow();
  }
  host.DestroyWindow();
}

// What a tabbed host does when the user picks another page.
bool switchPage(NamePage* from, NamePage* to) {
  // The old page is asked first, so a refusal returns before the new page hears anything and the
  // visible page stays as it is.
  if (from != nullptr && !from->OnKillActive()) return false;
  if (!to->OnSetActive()) return false;
  // Hidden only after the new page has accepted, so a failed switch never leaves the host empty.
  if (from != nullptr) from->ShowWindow(SW_HIDE);
  to->ShowWindow(SW_SHOW);
  return true;
}

TEST(PropertyPage, CreatedAsAChildAndAskedBeforeEachSwitch) {
  CWnd host;
  ASSERT_TRUE(
      host.CreateEx(WS_EX_TOOLWINDOW, nullptr, L"host", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
  DialogTemplate page(L"Page", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME, 150, 80);
  page.add(0x81, kEditId, WS_BORDER | WS_TABSTOP, 5, 5, 100, 12, L"");
  NamePage a("A");
  NamePage b("B");
  ASSERT_TRUE(a.CreateIndirect(page.get(), &host));
  // The same template is used again, so creating the first page must not have spoilt it.
  ASSERT_TRUE(b.CreateIndirect(page.get(), &host));

  const DWORD style = a.GetStyle();
  EXPECT_NE(style & WS_CHILD, 0u);
  EXPECT_EQ(style & (WS_POPUP | WS_CAPTION | WS_VISIBLE), 0u);
  // This style lets keyboard navigation in the host go into the page's own controls.
  EXPECT_NE(a.GetExStyle() & WS_EX_CONTROLPARENT, 0u);
  EXPECT_EQ(::GetParent(a.m_hWnd), host.m_hWnd);

  g_pageLog.clear();
  ASSERT_TRUE(switchPage(nullptr, &a));
  // An empty field keeps the user on A.
  EXPECT_FALSE(switchPage(&a, &b));
  // The refused switch must leave A on screen; B was not activated, as the log below confirms.
  EXPECT_TRUE(a.IsWindowVisible());
  a.SetDlgItemText(kEditId, L"name");
  EXPECT_TRUE(switchPage(&a, &b));
  // Traced: the first switch logs A:set, the empty field A:refuse, and the filled one A:kill then
  // B:set. There is no B:set after the refusal because switchPage returned early.
  EXPECT_EQ(g_pageLog, "A:set A:refuse A:kill B:set ");
  // Leaving the page also saved the edit's text into the member.
  EXPECT_EQ(a.m_value, CString(L"name"));
  EXPECT_FALSE(a.IsWindowVisible());

  // Enter and Escape in a page leave it to the host.
  b.SendMessage(WM_COMMAND, IDOK);
  // In an ordinary dialog these commands would close the window; the page must stay open and
  // visible after both.
  b.SendMessage(WM_COMMAND, IDCANCEL);
  EXPECT_TRUE(::IsWindow(b.m_hWnd));
  EXPECT_TRUE(b.IsWindowVisible());
  // Destroying the host also destroys both pages' windows, while the page objects are still in
  // scope.
  host.DestroyWindow();
}

}  // namespace
