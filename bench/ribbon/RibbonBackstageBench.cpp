// Opening the backstage view against opening the application menu, both as
// the ribbon's system button opens them in a frame with its command bars:
// the view over a frame with 50 child windows and 12 items (hiding the
// children, layout, keyboard tips, the first paint) against the menu with 12
// commands (layout, the first paint); once with closing timed as well (the
// frame then paints its 50 children again), once with closing untimed. And
// what a thread hook costs the children's hiding and showing: the view
// installs the keyboard manager's hooks only after it has hidden them.
#include "bench/harness/bench.h"
#include "bench/harness/BenchToolkit.h"

#include <windows.h>

#include <memory>
#include <vector>

#include "platform/platform.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/ribbon/appmenu/KTPRibbonSystemButton.h"
#include "toolkit/ribbon/appmenu/KTPRibbonSystemPopupBar.h"
#include "toolkit/ribbon/backstage/KTPRibbonBackstageItems.h"
#include "toolkit/ribbon/backstage/KTPRibbonBackstageView.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"

namespace {

void PumpBackstageBench() {
  MSG msg;
  for (int i = 0; i < 500 && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

// A frame with its command bars, a ribbon and the ribbon's system button
// whose popup is the given bar.
class BackstageBenchFrame {
 public:
  explicit BackstageBenchFrame(CKTPCommandBar* pPopup) {
    m_frame.m_bAutoDelete = FALSE;
    m_frame.Create(nullptr, L"Backstage bench", WS_OVERLAPPEDWINDOW, CRect(40, 40, 840, 640));
    m_frame.ShowWindow(SW_SHOWNOACTIVATE);
    m_owner = std::make_unique<CKTPCommandBars>();
    m_owner->SetSite(&m_frame);
    m_pRibbon = DYNAMIC_DOWNCAST(CKTPRibbonBar, m_owner->SetMenu(L"Ribbon", 0, RUNTIME_CLASS(CKTPRibbonBar)));
    if (m_pRibbon) m_pRibbon->AddTab(L"&Home", 100);
    m_pButton = new CKTPRibbonControlSystemButton();
    if (m_pRibbon) m_pRibbon->SetSystemButton(m_pButton);
    m_pButton->SetCommandBar(pPopup);
    m_owner->RecalcFrameLayout();
    PumpBackstageBench();
  }
  ~BackstageBenchFrame() {
    m_pButton->InternalRelease();
    m_owner.reset();
    if (m_frame.GetSafeHwnd()) m_frame.DestroyWindow();
  }
  BackstageBenchFrame(const BackstageBenchFrame&) = delete;
  BackstageBenchFrame& operator=(const BackstageBenchFrame&) = delete;

  bool Ready() const { return m_pRibbon != nullptr && m_pRibbon->GetSystemButton() == m_pButton; }
  CWnd* Site() { return &m_frame; }
  // Opens the popup and lets everything paint once.
  void OpenAndPaint(CKTPCommandBar* pPopup) {
    m_pButton->OnSetPopup(TRUE);
    if (pPopup->GetSafeHwnd()) pPopup->UpdateWindow();
    PumpBackstageBench();
  }
  void Close() {
    m_pButton->OnSetPopup(FALSE);
    PumpBackstageBench();
  }

 private:
  CFrameWnd m_frame;
  std::unique_ptr<CKTPCommandBars> m_owner;
  CKTPRibbonBar* m_pRibbon = nullptr;
  CKTPRibbonControlSystemButton* m_pButton = nullptr;
};

}  // namespace

namespace {

// The two frames of the figures, filled alike; nCloseTimed: whether closing
// is part of the timed work.
bench::Result RunBackstageFigure(bool bCloseTimed) {
  bench::StartToolkit();
  auto* pView = new CKTPRibbonBackstageView();
  auto* pMenu = new CKTPRibbonSystemPopupBar();
  bench::Result result;
  {
    BackstageBenchFrame viewFrame(pView), menuFrame(pMenu);
    if (!viewFrame.Ready() || !menuFrame.Ready()) {
      result.note = "no ribbon with a system button could be made";
    } else {
      // 50 children of the frame, visible and enabled: the view hides and
      // shows them again.
      std::vector<HWND> children;
      for (int i = 0; i < 50; ++i)
        children.push_back(::CreateWindowExW(0, L"STATIC", L"child", WS_CHILD | WS_VISIBLE, 10 * (i % 10), 20 * (i / 10),
                                             60, 18, viewFrame.Site()->GetSafeHwnd(), nullptr,
                                             ::GetModuleHandleW(nullptr), nullptr));
      const HWND hPane = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 300, 300,
                                          viewFrame.Site()->GetSafeHwnd(), nullptr, ::GetModuleHandleW(nullptr), nullptr);
      const wchar_t* captions[] = {L"&Save",  L"Save &As", L"&Open", L"&Close", L"Info",    L"Recent",
                                   L"New",    L"&Print",   L"Send",  L"Help",   L"Options", L"E&xit"};
      for (int i = 0; i < 12; ++i) {
        if (i >= 4 && i < 10) {
          CKTPRibbonBackstageTab* pTab = pView->AddTab(10 + i, captions[i], i == 6 ? hPane : nullptr);
          if (i == 6) pTab->SetItemDefault(TRUE);
        } else {
          pView->AddCommand(10 + i, captions[i]);
        }
        pMenu->GetControls()->Add(ktpControlButton, 10 + i)->SetCaption(captions[i]);
      }
      // Each side takes a few hundred microseconds on a quiet machine: what
      // one leaves to come later (repaints of the frame it covered, the
      // window manager's replies) is let in untimed before every run.
      if (bCloseTimed) {
        result = bench::compareSettled(
            12,
            [&] {
              viewFrame.OpenAndPaint(pView);
              viewFrame.Close();
            },
            [&] {
              menuFrame.OpenAndPaint(pMenu);
              menuFrame.Close();
            },
            9, {}, bench::settleMessages);
        result.note = "backstage (50 children, 12 items) against the application menu (12 commands): open, paint, close";
      } else {
        // Both closed before every run of either side, untimed; the best of
        // 25, as one opening is short enough for a busy machine's scheduler
        // to land on most runs of either side.
        result = bench::compareSettled(
            12, [&] { viewFrame.OpenAndPaint(pView); }, [&] { menuFrame.OpenAndPaint(pMenu); }, 25, {},
            [&] {
              viewFrame.Close();
              menuFrame.Close();
              bench::settleMessages();
            });
        viewFrame.Close();
        menuFrame.Close();
        result.note =
            "backstage (50 children, 12 items) against the application menu (12 commands): open and paint, goal <= 2";
      }
      ::DestroyWindow(hPane);
      for (HWND h : children) ::DestroyWindow(h);
    }
  }
  pView->InternalRelease();
  pMenu->InternalRelease();
  return result;
}

}  // namespace

namespace {

// A keyboard client that lets every key pass, as the view is one.
class BackstageBenchKeyClient : public CKTPHookManagerHookAble {
 public:
  int OnHookMessage(HWND, UINT, WPARAM&, LPARAM&, LRESULT&) override { return 0; }
};

// Hides and shows again 50 plain children of a visible frame, as the view
// does at opening and closing (the frame's redrawing held), with the
// keyboard manager's thread hooks (keyboard and call-procedure) installed
// against without them: every message a hide or show sends passes the
// call-procedure hook, and under Wine each call of a hook is a trip to the
// server.
bench::Result RunHiddenChildrenFigure() {
  bench::StartToolkit();
  CFrameWnd frame;
  frame.m_bAutoDelete = FALSE;
  frame.Create(nullptr, L"Children bench", WS_OVERLAPPEDWINDOW, CRect(40, 40, 840, 640));
  frame.ShowWindow(SW_SHOWNOACTIVATE);
  std::vector<HWND> children;
  for (int i = 0; i < 50; ++i)
    children.push_back(::CreateWindowExW(0, L"STATIC", L"child", WS_CHILD | WS_VISIBLE, 10 * (i % 10), 20 * (i / 10), 60,
                                         18, frame.GetSafeHwnd(), nullptr, ::GetModuleHandleW(nullptr), nullptr));
  PumpBackstageBench();
  // With the frame's redrawing held, as the view hides and shows them.
  auto hideAndShow = [&] {
    frame.SendMessage(WM_SETREDRAW, FALSE, 0);
    for (HWND h : children) ::ShowWindow(h, SW_HIDE);
    for (HWND h : children) ::ShowWindow(h, SW_SHOWNA);
    frame.SendMessage(WM_SETREDRAW, TRUE, 0);
  };
  BackstageBenchKeyClient client;
  const bool bWasHooked = KTPKeyboardManager()->IsKeyboardHooked();
  bench::Result result = bench::compare(
      100,
      [&] {
        KTPKeyboardManager()->HookKeyboard(&client);
        hideAndShow();
        KTPKeyboardManager()->UnhookKeyboard(&client);
      },
      [&] { hideAndShow(); }, 9, [] { PumpBackstageBench(); });
  result.note = bWasHooked ? "the keyboard hooks were already in place: no figure"
                           : "50 children hidden and shown with the keyboard manager's hooks against without";
  for (HWND h : children) ::DestroyWindow(h);
  frame.DestroyWindow();
  return result;
}

}  // namespace

KESTRO_BENCH_FIGURE(window_children_hide_show_keyboard_hooked_vs_plain) { return RunHiddenChildrenFigure(); }

KESTRO_BENCH_FIGURE(ribbon_backstage_open_vs_app_menu) { return RunBackstageFigure(false); }

KESTRO_BENCH_FIGURE(ribbon_backstage_open_close_vs_app_menu) { return RunBackstageFigure(true); }
