// One step of dragging a tool bar along the frame's top edge: twelve bars of
// six captioned buttons in four rows of the top dock bar, one of them moved
// from the first row into the third and back, each move one
// CKTPCommandBars::DockCommandBar (the drop, the bar's old entry gone and the
// frame's layout with every row measured again). The baseline lays out
// twelve plain child windows of another frame of the same size through the
// frame's RepositionBars, each answering WM_SIZEPARENT with a strip; from
// one run to the next two of the strips change height so that the layout
// moves as many windows as the drag step does (counted once, untimed).
// Goal: within 2x.
#include "bench/harness/bench.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/frame/FrameLayout.h"
#include "platform/frame/FrameWnd.h"
#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/docking/KTPDockBar.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"

namespace {

constexpr int kBars = 12;
constexpr int kDockRows = 4;
constexpr int kButtonsPerBar = 6;
constexpr int kSteps = 20;  // drag steps (or layouts) per timed run
constexpr int kStrip = 26;

void StartDockBench() {
  static const BOOL bStarted =
      KTPInitializeApplication(0) && (CKTPPaintManager::SetTheme(0), KTPPaintManagerAddRef(), TRUE);
  (void)bStarted;
}

// A plain child of the baseline's frame that takes a strip off the top.
class CStripWnd : public CWnd {
 public:
  int m_nHeight = kStrip;

 protected:
  LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override {
    if (nMessage != WM_SIZEPARENT) return CWnd::WindowProc(nMessage, wParam, lParam);
    auto* pLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    CRect rc = pLayout->rect;
    rc.bottom = rc.top + m_nHeight;
    pLayout->rect.top += m_nHeight;
    pLayout->sizeTotal.cy += m_nHeight;
    pLayout->sizeTotal.cx = std::max(pLayout->sizeTotal.cx, static_cast<LONG>(rc.Width()));
    AfxRepositionWindow(pLayout, m_hWnd, &rc);
    return 0;
  }
};

// Counts the windows of one parent (or of its children) that moved or
// changed size, and of those the ones that changed size.
struct MoveCount {
  explicit MoveCount(HWND hParent) {
    s_hParent = hParent;
    s_nMoves = 0;
    s_nSized = 0;
    m_hHook = ::SetWindowsHookExW(WH_CALLWNDPROC, &Hook, nullptr, ::GetCurrentThreadId());
  }
  ~MoveCount() {
    if (m_hHook) ::UnhookWindowsHookEx(m_hHook);
  }
  static LRESULT CALLBACK Hook(int nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode == HC_ACTION) {
      const auto* pInfo = reinterpret_cast<const CWPSTRUCT*>(lParam);
      if (pInfo->message == WM_WINDOWPOSCHANGED) {
        const auto* pPos = reinterpret_cast<const WINDOWPOS*>(pInfo->lParam);
        const BOOL bMoved = (pPos->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE);
        HWND hParent = ::GetParent(pInfo->hwnd);
        if (bMoved && (hParent == s_hParent || ::GetParent(hParent) == s_hParent)) {
          ++s_nMoves;
          if (!(pPos->flags & SWP_NOSIZE)) ++s_nSized;
        }
      }
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
  }
  static HWND s_hParent;
  static int s_nMoves;
  static int s_nSized;
  HHOOK m_hHook = nullptr;
};
HWND MoveCount::s_hParent = nullptr;
int MoveCount::s_nMoves = 0;
int MoveCount::s_nSized = 0;

BOOL CreateFrame(CFrameWnd* pFrame, LPCWSTR lpszTitle) {
  pFrame->m_bAutoDelete = FALSE;
  if (!pFrame->Create(nullptr, lpszTitle, WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 500))) return FALSE;
  pFrame->ShowWindow(SW_SHOWNA);
  return TRUE;
}

struct DockBench {
  DockBench() {
    StartDockBench();
    CreateFrame(&dockFrame, L"Dock bench");
    view.CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &dockFrame,
                  AFX_IDW_PANE_FIRST);
    commandBars = new CKTPCommandBars;
    commandBars->SetSite(&dockFrame);
    // Each bar comes in a row of its own; then every bar but the first of
    // each three drops into that one's row, 250 pixels after the one before.
    CKTPToolBar* bars[kBars] = {};
    for (int i = 0; i < kBars; ++i) {
      bars[i] = commandBars->Add((L"Bar " + std::to_wstring(i)).c_str(), 100 + i);
      for (int j = 0; j < kButtonsPerBar; ++j) {
        CKTPControl* pControl = bars[i]->GetControls()->Add(ktpControlButton, 1000 + i * kButtonsPerBar + j);
        pControl->SetCaption((L"Cmd" + std::to_wstring(j)).c_str());
        pControl->SetStyle(ktpButtonCaption);
      }
    }
    commandBars->RecalcFrameLayout(FALSE);
    CKTPDockBar* pTop = commandBars->GetDockBar(ktpBarTop);
    const int nPerRow = kBars / kDockRows;
    for (int i = 0; i < kBars; ++i) {
      if (i % nPerRow == 0) continue;
      CRect rcLeader;
      bars[i - i % nPerRow]->GetWindowRect(&rcLeader);
      ::MapWindowPoints(nullptr, pTop->m_hWnd, reinterpret_cast<POINT*>(&rcLeader), 2);
      CRect rcBar;
      bars[i]->GetWindowRect(&rcBar);
      Drop(bars[i], pTop, 250 * (i % nPerRow) + rcBar.Width() / 2, rcLeader.CenterPoint().y);
    }
    moving = commandBars->GetAt(0);

    CreateFrame(&plainFrame, L"Plain bench");
    plainView.CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &plainFrame,
                       AFX_IDW_PANE_FIRST);
    for (int i = 0; i < kBars; ++i)
      strips[i].CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &plainFrame,
                         AFX_IDW_CONTROLBAR_FIRST + 0x40 + i);
    plainFrame.RecalcLayout();
  }
  ~DockBench() {
    commandBars->InternalRelease();
    dockFrame.DestroyWindow();
    plainFrame.DestroyWindow();
  }

  void Drop(CKTPToolBar* pBar, CKTPDockBar* pDockBar, int x, int y) {
    CRect rcBar;
    pBar->GetWindowRect(&rcBar);
    CRect rc(CPoint(x - rcBar.Width() / 2, y - rcBar.Height() / 2), rcBar.Size());
    ::MapWindowPoints(pDockBar->m_hWnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    commandBars->DockCommandBar(pBar, rc, pDockBar);
  }

  // One drag step: the moving bar from the first row to the third, or back.
  void DragStep() {
    CKTPDockBar* pTop = commandBars->GetDockBar(ktpBarTop);
    CRect rc;
    pTop->GetClientRect(&rc);
    const int nRowHeight = rc.Height() / kDockRows;
    const int y = bDown ? 2 * nRowHeight + nRowHeight / 2 : nRowHeight / 2;
    Drop(moving, pTop, 640, y);
    bDown = !bDown;
  }
  // The baseline's layout: two strips trade four pixels, so the strips
  // between them move.
  void PlainLayout() {
    const int nDelta = bGrown ? -4 : 4;
    strips[nFirstChanged].m_nHeight += nDelta;
    strips[kBars - 1].m_nHeight -= nDelta;
    bGrown = !bGrown;
    plainFrame.RecalcLayout();
  }

  bench::Result Run() {
    // One untimed round trip of each side, its moves counted.
    int nDockMoves = 0, nPlainMoves = 0, nDockSized = 0, nPlainSized = 0;
    {
      MoveCount moves(dockFrame.m_hWnd);
      DragStep();
      DragStep();
      nDockMoves = MoveCount::s_nMoves / 2;
      nDockSized = MoveCount::s_nSized / 2;
    }
    nFirstChanged = std::max(0, std::min(kBars - 2, kBars - nDockMoves));
    {
      MoveCount moves(plainFrame.m_hWnd);
      PlainLayout();
      PlainLayout();
      nPlainMoves = MoveCount::s_nMoves / 2;
      nPlainSized = MoveCount::s_nSized / 2;
    }
    bench::Result result = bench::compare(
        kSteps,
        [&] {
          for (int i = 0; i < kSteps; ++i) DragStep();
        },
        [&] {
          for (int i = 0; i < kSteps; ++i) PlainLayout();
        });
    result.note = "one drag step re-docking a bar among 12 in 4 rows, the frame laid out / RepositionBars over 12 "
                  "plain strips, goal <= 2; windows moved per step: " +
                  std::to_string(nDockMoves) + " / " + std::to_string(nPlainMoves) + ", of them resized: " +
                  std::to_string(nDockSized) + " / " + std::to_string(nPlainSized);
    return result;
  }

  CFrameWnd dockFrame;
  CWnd view;
  CKTPCommandBars* commandBars = nullptr;
  CKTPToolBar* moving = nullptr;
  BOOL bDown = TRUE;
  CFrameWnd plainFrame;
  CWnd plainView;
  CStripWnd strips[kBars];
  int nFirstChanged = 0;
  BOOL bGrown = FALSE;
};

}  // namespace

KESTRO_BENCH_FIGURE(commandbars_dock_step_vs_reposition_bars) {
  DockBench bench;
  return bench.Run();
}

