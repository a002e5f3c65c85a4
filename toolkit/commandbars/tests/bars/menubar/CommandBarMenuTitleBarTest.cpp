// The menu title bar: icon, menu and title on loading; the caption buttons
// the site's style asks for, placed from the right by the frame painter's
// sizes and only with a frame hook; the title centred, moved past a long
// menu, or hidden whole; a pressed caption button posts its command; the
// caption parts act as the window's caption (drag, double click, system
// menu).
#include <gtest/gtest.h>

#include <vector>

#include "CommandBarMenuBarKit.h"
#include "platform/frame/FrameLayout.h"
#include "platform/frame/FrameWnd.h"
#include "platform/gdi/DC.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/menubar/KTPMenuTitleBar.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/frame/KTPCommandBarsFrameHook.h"
#include "toolkit/commandbars/frame/KTPFramePaintManager.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsTestTheme.h"

using namespace commandbar_test;
using namespace menubar_test;

namespace {

using Theme = CCommandBarsTestTheme;

// A frame painter with sizes of its own that records the caption buttons
// it is asked to draw.
class CRecordingFramePainter : public CKTPFramePaintManager {
 public:
  static constexpr int kButtonWidth = 30;
  static constexpr int kButtonHeight = 26;  // taller than the look's controls
  struct Drawn {
    int nId;
    CRect rc;
    BOOL bSelected;
    BOOL bPressed;
    BOOL bActive;
  };

  explicit CRecordingFramePainter(CKTPPaintManager* pPaintManager) : CKTPFramePaintManager(pPaintManager) {
    m_szCaptionButton = CSize(kButtonWidth, kButtonHeight);
    m_rcCaptionButtonMargin = CRect(0, 2, 3, 0);
  }
  HRGN CalcFrameRegion(CKTPCommandBarsFrameHook*, CSize) override { return nullptr; }
  void DrawFrame(CDC*, CKTPCommandBarsFrameHook*) override {}
  void DrawFrameCaptionButton(CDC* pDC, CRect rc, int nId, BOOL bSelected, BOOL bPressed, BOOL bActive,
                              CKTPRibbonBar*) override {
    DrawFrameCaptionButton(pDC, rc, nId, bSelected, bPressed, bActive);
  }
  void DrawFrameCaptionButton(CDC*, CRect rc, int nId, BOOL bSelected, BOOL bPressed, BOOL bActive) override {
    m_drawn.push_back({nId, rc, bSelected, bPressed, bActive});
  }
  std::vector<Drawn> m_drawn;
};

// The test look with the recording frame painter.
class CTitleTheme : public Theme {
 public:
  CTitleTheme() : m_frame(this) {}
  CKTPFramePaintManager* GetFramePaintManager() override { return &m_frame; }
  CRecordingFramePainter m_frame;
};

// What reaches the site: the system-menu request and the system commands.
// Both are swallowed, so that no menu opens and no move loop starts.
struct SiteSpy {
  struct Message {
    UINT nMessage;
    WPARAM wParam;
    LPARAM lParam;
  };
  static inline WNDPROC s_pfnPrevious = nullptr;
  static inline std::vector<Message> s_messages;
  static LRESULT CALLBACK Proc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
    if (nMessage == 0x313 || (nMessage == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_MOVE)) {
      s_messages.push_back({nMessage, wParam, lParam});
      return 0;
    }
    if (nMessage == WM_SYSCOMMAND) s_messages.push_back({nMessage, wParam, lParam});
    return ::CallWindowProcW(s_pfnPrevious, hWnd, nMessage, wParam, lParam);
  }
  static void Install(HWND hWnd) {
    s_messages.clear();
    s_pfnPrevious =
        reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
  }
  static std::vector<Message> Of(UINT nMessage) {
    std::vector<Message> found;
    for (const Message& m : s_messages)
      if (m.nMessage == nMessage) found.push_back(m);
    return found;
  }
};

// The caption's own handling, recorded instead of run.
struct DefProcRecorder {
  struct Call {
    HWND hWnd;
    UINT nMessage;
    WPARAM wParam;
    LPARAM lParam;
  };
  static inline std::vector<Call> s_calls;
  static LRESULT Record(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
    s_calls.push_back({hWnd, nMessage, wParam, lParam});
    return 0;
  }
};

constexpr DWORD kLayoutMode = LM_COMMIT | LM_HORZ | LM_HORZDOCK | LM_STRETCH;

class MenuTitleBarTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Theme::Install(); }

  void SetUp() override {
    EnsureApplication();
    m_pFrame = new CFrameWnd;
    ASSERT_TRUE(m_pFrame->Create(nullptr, L"Title", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 300), nullptr,
                                 MAKEINTRESOURCEW(kFrameMenu)));
    m_hFrame = m_pFrame->m_hWnd;
    m_hFrameMenu = ::GetMenu(m_hFrame);
    SiteSpy::Install(m_hFrame);
    m_pFrame->ShowWindow(SW_SHOWNA);
    m_owner.reset(new CKTPCommandBars());
    m_owner->SetSite(m_pFrame);
    m_owner->SetPaintManager(m_look.get());
    m_pBar =
        dynamic_cast<CKTPMenuTitleBar*>(m_owner->SetMenu(L"Title bar", kFrameMenu, RUNTIME_CLASS(CKTPMenuTitleBar)));
    ASSERT_NE(m_pBar, nullptr);
  }
  void TearDown() override {
    CKTPMenuTitleBar::s_pfnDefWindowProc = &::DefWindowProcW;
    DefProcRecorder::s_calls.clear();
    m_pBar = nullptr;
    m_owner.reset();
    if (::IsWindow(m_hFrame)) ::DestroyWindow(m_hFrame);
    PumpMessages();
  }

  BOOL EnableFrame() { return m_owner->EnableFrameTheme(TRUE) || m_owner->GetFrameHook() != nullptr; }
  CSize Layout(int nWidth) { return m_pBar->CalcDockingLayout(nWidth, kLayoutMode, 0); }
  void SetStyle(DWORD dwAdd, DWORD dwRemove, DWORD dwExAdd = 0) {
    ::SetWindowLongW(m_hFrame, GWL_STYLE,
                     static_cast<LONG>((::GetWindowLongW(m_hFrame, GWL_STYLE) & ~dwRemove) | dwAdd));
    ::SetWindowLongW(m_hFrame, GWL_EXSTYLE, static_cast<LONG>(::GetWindowLongW(m_hFrame, GWL_EXSTYLE) | dwExAdd));
  }
  CKTPControl* Find(int nId) const { return m_pBar->GetControls()->FindControl(nId); }
  CKTPMenuTitleBarCaption* Title() const {
    return dynamic_cast<CKTPMenuTitleBarCaption*>(Find(KTP_ID_MENUTITLEBAR_TITLE));
  }
  // The caption buttons in collection order: (id, enabled).
  std::vector<std::pair<int, BOOL>> Buttons() const {
    std::vector<std::pair<int, BOOL>> buttons;
    CKTPControls* pControls = m_pBar->GetControls();
    for (int i = 0; i < pControls->GetCount(); ++i) {
      CKTPControl* pControl = pControls->GetAt(i);
      if (dynamic_cast<CKTPMenuTitleBarControlCaptionButton*>(pControl))
        buttons.emplace_back(pControl->GetID(), pControl->GetEnabled());
    }
    return buttons;
  }
  // The right edge of the menu's last control.
  int MenuRight() const {
    int nRight = 0;
    CKTPControls* pControls = m_pBar->GetControls();
    for (int i = 0; i < pControls->GetCount(); ++i) {
      CKTPControl* pControl = pControls->GetAt(i);
      if (!pControl->IsTemporary() || pControl->GetID() == KTP_ID_MENUTITLEBAR_ICON)
        nRight = std::max(nRight, static_cast<int>(pControl->GetRect().right));
    }
    return nRight;
  }
  LPARAM Client(CPoint pt) const { return MAKELPARAM(pt.x, pt.y); }
  CPoint Screen(CPoint pt) const {
    ::ClientToScreen(m_pBar->m_hWnd, &pt);
    return pt;
  }

  Held<CTitleTheme> m_look{new CTitleTheme};
  CFrameWnd* m_pFrame = nullptr;
  HWND m_hFrame = nullptr;
  HMENU m_hFrameMenu = nullptr;
  Held<CKTPCommandBars> m_owner;
  CKTPMenuTitleBar* m_pBar = nullptr;  // held by the owner's list
};

TEST_F(MenuTitleBarTest, LoadingPutsTheIconBeforeTheMenuAndTheTitleAfterIt) {
  EXPECT_TRUE(m_pBar->IsMenuTitleBar());
  EXPECT_EQ(m_owner->GetMenuTitleBar(), m_pBar);
  EXPECT_EQ(m_owner->GetMenuBar(), m_pBar);
  EXPECT_FALSE(m_pBar->IsCustomizable());
  EXPECT_EQ(::GetMenu(m_hFrame), nullptr) << "the frame's menu is taken over as the menu bar takes it";

  const std::vector<int> ids = Ids(m_pBar->GetControls());
  ASSERT_EQ(ids.size(), 5u);
  EXPECT_EQ(ids.front(), KTP_ID_MENUTITLEBAR_ICON);
  EXPECT_EQ(ids.back(), KTP_ID_MENUTITLEBAR_TITLE);
  EXPECT_EQ(Captions(m_pBar->GetControls()), (std::vector<CString>{L"&File", L"&Edit", L"&Window"}));
  CKTPControl* pIcon = Find(KTP_ID_MENUTITLEBAR_ICON);
  EXPECT_TRUE(pIcon->IsTemporary());
  EXPECT_EQ(pIcon->m_nIconId, static_cast<int>(kFrameMenu)) << "the menu's id names the program's icon";
  EXPECT_EQ(pIcon->GetFlags(), 0x1Au);
  EXPECT_EQ(pIcon->GetType(), ktpControlLabel);
  EXPECT_EQ(pIcon->GetIconSize(), CSize(KTP_MENUTITLEBAR_ICONSIZE, KTP_MENUTITLEBAR_ICONSIZE));
  ASSERT_NE(Title(), nullptr);
  EXPECT_TRUE(Title()->IsTemporary());
  EXPECT_EQ(m_pBar->GetTitleText(), CString(L"Title"));
  // Measured as the look draws a caption: a button and five characters.
  EXPECT_EQ(Title()->GetTextWidth(), Theme::kButtonWidth + 5 * Theme::kCharWidth);

  // A press moves the window, not the bar: no gripper.
  EXPECT_FALSE(m_pBar->IsGripperVisible());

  // A menu that cannot be loaded leaves the bar as it was.
  EXPECT_FALSE(m_pBar->LoadMenuBar(4711));
  EXPECT_EQ(Ids(m_pBar->GetControls()), ids);

  // Without a menu: the icon and the title alone.
  EXPECT_TRUE(m_pBar->LoadMenuBar(0));
  EXPECT_EQ(Ids(m_pBar->GetControls()), (std::vector<int>{KTP_ID_MENUTITLEBAR_ICON, KTP_ID_MENUTITLEBAR_TITLE}));
}

// Which caption buttons the site's style asks for, in the order they are
// placed from the right, and which of them are enabled.
struct CaptionButtonCase {
  const char* name;
  DWORD dwAdd;
  DWORD dwRemove;
  DWORD dwExAdd;
  UINT nCloseItem;  // 0, MF_GRAYED: Close greyed, MF_DELETE: no Close item
  std::vector<std::pair<int, BOOL>> buttons;
};

TEST_F(MenuTitleBarTest, TheSitesStyleChoosesTheCaptionButtons) {
  ASSERT_TRUE(EnableFrame());
  const CaptionButtonCase cases[] = {
      {"overlapped", 0, 0, 0, 0, {{SC_CLOSE, TRUE}, {SC_MAXIMIZE, TRUE}, {SC_MINIMIZE, TRUE}}},
      {"maximised: restore instead of maximise",
       WS_MAXIMIZE,
       0,
       0,
       0,
       {{SC_CLOSE, TRUE}, {SC_MINIMIZE, TRUE}, {SC_RESTORE, TRUE}}},
      {"maximised child: none", WS_MAXIMIZE | WS_CHILD, 0, 0, 0, {}},
      {"tool window: close only", 0, 0, WS_EX_TOOLWINDOW, 0, {{SC_CLOSE, TRUE}}},
      {"no system menu: none", 0, WS_SYSMENU, 0, 0, {}},
      {"no maximise box: maximise shown disabled",
       0,
       WS_MAXIMIZEBOX,
       0,
       0,
       {{SC_CLOSE, TRUE}, {SC_MAXIMIZE, FALSE}, {SC_MINIMIZE, TRUE}}},
      {"maximised without maximise box: restore disabled",
       WS_MAXIMIZE,
       WS_MAXIMIZEBOX,
       0,
       0,
       {{SC_CLOSE, TRUE}, {SC_MINIMIZE, TRUE}, {SC_RESTORE, FALSE}}},
      {"no minimise box", 0, WS_MINIMIZEBOX, 0, 0, {{SC_CLOSE, TRUE}, {SC_MAXIMIZE, TRUE}, {SC_MINIMIZE, FALSE}}},
      {"neither box: close only", 0, WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0, 0, {{SC_CLOSE, TRUE}}},
      {"close greyed in the system menu",
       0,
       0,
       0,
       MF_GRAYED,
       {{SC_CLOSE, FALSE}, {SC_MAXIMIZE, TRUE}, {SC_MINIMIZE, TRUE}}},
      {"no close item in the system menu: enabled",
       0,
       0,
       0,
       MF_DELETE,
       {{SC_CLOSE, TRUE}, {SC_MAXIMIZE, TRUE}, {SC_MINIMIZE, TRUE}}},
  };
  const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongW(m_hFrame, GWL_STYLE));
  const DWORD dwExStyle = static_cast<DWORD>(::GetWindowLongW(m_hFrame, GWL_EXSTYLE));
  for (const CaptionButtonCase& c : cases) {
    SCOPED_TRACE(c.name);
    ::SetWindowLongW(m_hFrame, GWL_STYLE, static_cast<LONG>(dwStyle));
    ::SetWindowLongW(m_hFrame, GWL_EXSTYLE, static_cast<LONG>(dwExStyle));
    ::GetSystemMenu(m_hFrame, TRUE);  // the system's own menu again
    // A layout in the old style first: buttons that go must be removed.
    Layout(600);
    SetStyle(c.dwAdd, c.dwRemove, c.dwExAdd);
    if (c.nCloseItem == MF_GRAYED)
      ::EnableMenuItem(::GetSystemMenu(m_hFrame, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    else if (c.nCloseItem == MF_DELETE)
      ::DeleteMenu(::GetSystemMenu(m_hFrame, FALSE), SC_CLOSE, MF_BYCOMMAND);
    Layout(600);
    std::vector<std::pair<int, BOOL>> buttons = Buttons();
    std::sort(buttons.begin(), buttons.end());
    std::vector<std::pair<int, BOOL>> expected = c.buttons;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(buttons, expected);
  }
}

TEST_F(MenuTitleBarTest, CaptionButtonsArePlacedFromTheRightBySizeAndMargin) {
  ASSERT_TRUE(EnableFrame());
  const CSize sz = Layout(600);
  ASSERT_EQ(sz.cx, 600);
  using P = CRecordingFramePainter;
  // Margins: 3 on the right, 2 on top; the buttons touch.
  const int nRight = 600 - 3;
  EXPECT_EQ(Find(SC_CLOSE)->GetRect(), CRect(nRight - P::kButtonWidth, 2, nRight, 2 + P::kButtonHeight));
  EXPECT_EQ(Find(SC_MAXIMIZE)->GetRect(),
            CRect(nRight - 2 * P::kButtonWidth, 2, nRight - P::kButtonWidth, 2 + P::kButtonHeight));
  EXPECT_EQ(Find(SC_MINIMIZE)->GetRect(),
            CRect(nRight - 3 * P::kButtonWidth, 2, nRight - 2 * P::kButtonWidth, 2 + P::kButtonHeight));
  // The bar is tall enough for a button with its margins, though the
  // look's controls are lower.
  ASSERT_LT(Theme::kButtonHeight, P::kButtonHeight);
  EXPECT_GE(sz.cy, 2 + P::kButtonHeight);
  // Each button is temporary, skipped by the keyboard, and its tooltip is
  // its system-menu item without the key text.
  CKTPControl* pClose = Find(SC_CLOSE);
  EXPECT_TRUE(pClose->IsTemporary());
  EXPECT_EQ(pClose->GetFlags(), 0x1Au);
  EXPECT_TRUE(pClose->GetCaption().IsEmpty());
  EXPECT_FALSE(pClose->GetTooltip().IsEmpty());
  EXPECT_EQ(pClose->GetTooltip().Find(L'\t'), -1);
  EXPECT_FALSE(pClose->IsCustomizeMovable());

  // The frame painter draws them, active while the frame is.
  m_look->m_frame.m_drawn.clear();
  m_pBar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  std::vector<int> drawn;
  for (const auto& d : m_look->m_frame.m_drawn) {
    drawn.push_back(d.nId);
    EXPECT_EQ(d.rc, Find(d.nId)->GetRect());
    EXPECT_EQ(d.bActive, m_owner->GetFrameHook()->IsFrameActive());
  }
  std::sort(drawn.begin(), drawn.end());
  EXPECT_EQ(drawn, (std::vector<int>{SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE}));
}

TEST_F(MenuTitleBarTest, WithoutAFrameHookThereAreNoCaptionButtons) {
  Layout(600);
  EXPECT_TRUE(Buttons().empty());

  ASSERT_TRUE(EnableFrame());
  Layout(600);
  EXPECT_EQ(Buttons().size(), 3u);

  // Switched off again: the buttons go rather than stay where nothing
  // draws them, and a press there reaches no command.
  m_owner->EnableFrameTheme(FALSE);
  ASSERT_EQ(m_owner->GetFrameHook(), nullptr);
  Layout(600);
  EXPECT_TRUE(Buttons().empty());
  // Nor is the title drawn: the window's own caption shows it.
  Theme* pLook = m_look.get();
  pLook->ResetCounters();
  CClientDC dc(m_pBar);
  Title()->Draw(&dc);
  EXPECT_EQ(pLook->m_nControlsDrawn, 0);
}

TEST_F(MenuTitleBarTest, TheTitleIsCentredMovedPastTheMenuOrHiddenWhole) {
  ASSERT_TRUE(EnableFrame());
  Layout(800);
  const int nMenuRight = MenuRight();
  const int nTitleWidth = Title()->GetTextWidth();
  ASSERT_GT(nMenuRight, 0);

  // Room on both sides: centred on the whole bar.
  EXPECT_TRUE(Title()->IsVisible());
  EXPECT_EQ(Title()->GetRect().left, 800 / 2 - nTitleWidth / 2);
  EXPECT_EQ(Title()->GetRect().Width(), nTitleWidth);

  // A long title would start left of the menu's end: it starts one pixel
  // right of it instead.
  ::SetWindowTextW(m_hFrame, L"A title long enough to reach back past the menu on the bar");
  Layout(800);
  const int nLongWidth = Title()->GetTextWidth();
  ASSERT_GT(nLongWidth, nTitleWidth) << "the title follows the window's text";
  ASSERT_LT(800 / 2 - nLongWidth / 2, nMenuRight + 1);
  EXPECT_TRUE(Title()->IsVisible());
  EXPECT_EQ(Title()->GetRect().left, nMenuRight + 1);
  EXPECT_EQ(Title()->GetRect().Width(), nLongWidth);

  // Not enough room between the menu and the buttons: hidden, not cut.
  const int nButtons = 3 * CRecordingFramePainter::kButtonWidth + 3;
  const int nTight = nMenuRight + 1 + nLongWidth + nButtons;  // one pixel short
  Layout(nTight);
  EXPECT_FALSE(Title()->IsVisible());
  Layout(nTight + 1);
  EXPECT_TRUE(Title()->IsVisible());
  EXPECT_EQ(Title()->GetRect().Width(), nLongWidth);

  // An ampersand of the window's text is shown, not taken as a mnemonic.
  ::SetWindowTextW(m_hFrame, L"Salt & Pepper");
  Layout(800);
  EXPECT_EQ(m_pBar->GetTitleText(), CString(L"Salt & Pepper"));
  EXPECT_EQ(Title()->GetCaption(), CString(L"Salt && Pepper"));

  // A bar narrower than the menu and the buttons: hidden too, and the bar
  // keeps one row (the title takes no room of its own).
  const CSize szNarrow = Layout(nMenuRight + 10);
  EXPECT_FALSE(Title()->IsVisible());
  EXPECT_LE(szNarrow.cy, Layout(800).cy);
}

TEST_F(MenuTitleBarTest, PressingACaptionButtonPostsItsSystemCommand) {
  ASSERT_TRUE(EnableFrame());
  m_pBar->OnRecalcLayout();
  Layout(600);
  CKTPMenuTitleBar::s_pfnDefWindowProc = &DefProcRecorder::Record;
  const CPoint pt = Find(SC_MINIMIZE)->GetRect().CenterPoint();
  SiteSpy::s_messages.clear();
  // The release is already queued: the press loop takes it and executes.
  m_pBar->PostMessage(WM_LBUTTONUP, 0, Client(pt));
  m_pBar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Client(pt));
  EXPECT_TRUE(DefProcRecorder::s_calls.empty()) << "a press on a button is no press on the caption";
  PumpMessages();
  const auto commands = SiteSpy::Of(WM_SYSCOMMAND);
  ASSERT_FALSE(commands.empty());
  EXPECT_EQ(commands.front().wParam & 0xFFF0, static_cast<WPARAM>(SC_MINIMIZE));
  EXPECT_EQ(commands.front().lParam, 0);
  EXPECT_TRUE(::IsIconic(m_hFrame));
}

TEST_F(MenuTitleBarTest, APressOnTheCaptionPartsDragsTheWindow) {
  ASSERT_TRUE(EnableFrame());
  Layout(600);
  const CPoint ptFree(Find(SC_MINIMIZE)->GetRect().left - 5, 3);
  const CPoint ptIcon = Find(KTP_ID_MENUTITLEBAR_ICON)->GetRect().CenterPoint();
  const CPoint ptTitle = Title()->GetRect().CenterPoint();
  ASSERT_EQ(m_pBar->GetControls()->HitTest(ptFree), nullptr);

  // Under the system's own handling: the window is asked to move.
  ::SetActiveWindow(m_hFrame);
  SiteSpy::s_messages.clear();
  m_pBar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Client(ptFree));
  const auto moves = SiteSpy::Of(WM_SYSCOMMAND);
  ASSERT_EQ(moves.size(), 1u) << "the caption's press reaches the window as its move command";
  EXPECT_EQ(moves[0].wParam, static_cast<WPARAM>(SC_MOVE | HTCAPTION));

  // What the caption's handling is handed, for each caption part.
  CKTPMenuTitleBar::s_pfnDefWindowProc = &DefProcRecorder::Record;
  for (CPoint pt : {ptFree, ptIcon, ptTitle}) {
    DefProcRecorder::s_calls.clear();
    m_pBar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Client(pt));
    ASSERT_EQ(DefProcRecorder::s_calls.size(), 1u);
    const auto& call = DefProcRecorder::s_calls[0];
    EXPECT_EQ(call.hWnd, m_hFrame);
    EXPECT_EQ(call.nMessage, static_cast<UINT>(WM_NCLBUTTONDOWN));
    EXPECT_EQ(call.wParam, static_cast<WPARAM>(HTCAPTION));
    const CPoint ptScreen = Screen(pt);
    EXPECT_EQ(call.lParam, MAKELPARAM(ptScreen.x, ptScreen.y));
  }
}

TEST_F(MenuTitleBarTest, ADoubleClickOnTheCaptionPartsMaximisesAndRestores) {
  ASSERT_TRUE(EnableFrame());
  Layout(600);
  const CPoint ptTitle = Title()->GetRect().CenterPoint();
  ASSERT_FALSE(::IsZoomed(m_hFrame));
  m_pBar->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, Client(ptTitle));
  EXPECT_TRUE(::IsZoomed(m_hFrame));
  PumpMessages();

  // After the frame laid the bar out again, free space restores it.
  Layout(600);
  const CPoint ptFree(Find(SC_MINIMIZE)->GetRect().left - 5, 3);
  ASSERT_EQ(m_pBar->GetControls()->HitTest(ptFree), nullptr);
  m_pBar->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, Client(ptFree));
  EXPECT_FALSE(::IsZoomed(m_hFrame));

  // The second press of a double click on a caption button is no
  // caption's double click: its first press already ran the command.
  Layout(600);
  CKTPMenuTitleBar::s_pfnDefWindowProc = &DefProcRecorder::Record;
  m_pBar->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, Client(Find(SC_MAXIMIZE)->GetRect().CenterPoint()));
  EXPECT_TRUE(DefProcRecorder::s_calls.empty());
  EXPECT_FALSE(::IsZoomed(m_hFrame));
  // Handed on as the caption's double click, for the icon too.
  m_pBar->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, Client(Find(KTP_ID_MENUTITLEBAR_ICON)->GetRect().CenterPoint()));
  ASSERT_EQ(DefProcRecorder::s_calls.size(), 1u);
  EXPECT_EQ(DefProcRecorder::s_calls[0].nMessage, static_cast<UINT>(WM_NCLBUTTONDBLCLK));
  EXPECT_EQ(DefProcRecorder::s_calls[0].wParam, static_cast<WPARAM>(HTCAPTION));
}

TEST_F(MenuTitleBarTest, ARightClickOnTheCaptionPartsAsksForTheSystemMenu) {
  ASSERT_TRUE(EnableFrame());
  Layout(600);
  const CPoint points[] = {
      CPoint(Find(SC_MINIMIZE)->GetRect().left - 5, 3),
      Find(KTP_ID_MENUTITLEBAR_ICON)->GetRect().CenterPoint(),
      Title()->GetRect().CenterPoint(),
      Find(SC_CLOSE)->GetRect().CenterPoint(),
  };
  for (const CPoint& pt : points) {
    SiteSpy::s_messages.clear();
    m_pBar->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, Client(pt));
    const auto requests = SiteSpy::Of(0x313);
    ASSERT_EQ(requests.size(), 1u) << pt.x;
    EXPECT_EQ(requests[0].wParam, reinterpret_cast<WPARAM>(m_hFrame));
    const CPoint ptScreen = Screen(pt);
    EXPECT_EQ(requests[0].lParam, MAKELPARAM(ptScreen.x, ptScreen.y));
  }
  EXPECT_TRUE(SiteSpy::Of(WM_SYSCOMMAND).empty()) << "a right click runs no caption button";
}

// The pixels of the icon control drawn on a white bitmap that differ from
// white.
int IconPixelsDrawn(CKTPControl* pIcon) {
  const CRect rc = pIcon->GetRect();
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
  bmi.bmiHeader.biWidth = rc.right;
  bmi.bmiHeader.biHeight = -rc.bottom;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  void* pBits = nullptr;
  HBITMAP hBitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
  if (!hBitmap) return -1;
  HGDIOBJ hOld = ::SelectObject(dc.m_hDC, hBitmap);
  dc.FillSolidRect(CRect(0, 0, rc.right, rc.bottom), RGB(255, 255, 255));
  pIcon->Draw(&dc);
  ::GdiFlush();
  int nDrawn = 0;
  const auto* pPixels = static_cast<const DWORD*>(pBits);
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x)
      if ((pPixels[y * rc.right + x] & 0xFFFFFF) != 0xFFFFFF) ++nDrawn;
  ::SelectObject(dc.m_hDC, hOld);
  ::DeleteObject(hBitmap);
  return nDrawn;
}

TEST_F(MenuTitleBarTest, WithoutAnIconResourceTheWindowsOwnIconIsShown) {
  ASSERT_TRUE(EnableFrame());
  Layout(600);
  CKTPControl* pIcon = Find(KTP_ID_MENUTITLEBAR_ICON);
  ASSERT_FALSE(pIcon->GetRect().IsRectEmpty());
  ASSERT_EQ(dynamic_cast<CKTPMenuTitleBarIcon*>(pIcon)->GetOwnIcon(), nullptr);
  // The program has no icon of the menu's id: the window's icon stands in.
  ::SendMessageW(m_hFrame, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(::LoadIconW(nullptr, IDI_ERROR)));
  EXPECT_GT(IconPixelsDrawn(pIcon), 0);
  EXPECT_EQ(dynamic_cast<CKTPMenuTitleBarIcon*>(pIcon)->GetOwnIcon(), nullptr);
  // A tool window's caption shows no icon, nor does its title bar.
  SetStyle(0, 0, WS_EX_TOOLWINDOW);
  EXPECT_EQ(IconPixelsDrawn(pIcon), 0);
}

TEST_F(MenuTitleBarTest, TheTitleBarNeverShowsTheMenuBarsMDIButtons) {
  // The menu bar's buttons of a maximised child would stand beside the
  // title bar's own caption buttons.
  m_pBar->GetControls()->Add(new CKTPMenuBar::CControlMDIButton, KTP_ID_MENUBAR_CLOSE, L"r", -1, TRUE);
  m_pBar->RefreshMDIButtons();
  EXPECT_EQ(Find(KTP_ID_MENUBAR_CLOSE), nullptr);
  // A control set without the bar's own parts (a template's, a reset's)
  // gets them back at the next layout.
  m_pBar->GetControls()->Remove(Find(KTP_ID_MENUTITLEBAR_TITLE));
  m_pBar->GetControls()->Remove(Find(KTP_ID_MENUTITLEBAR_ICON));
  Layout(600);
  EXPECT_EQ(Ids(m_pBar->GetControls()).front(), KTP_ID_MENUTITLEBAR_ICON);
  EXPECT_NE(Title(), nullptr);
}

}  // namespace
