// The idle update of 10 bars of 30 controls each (every control asked of
// the frame's update handlers) against routing the same 300 updates through
// the frame's OnCmdMsg directly: the bars' own work around the routing (the
// bar's own map asked first, the control written, the deferred flags) should
// cost little beside the routing itself.
#include <vector>

#include "bench/harness/bench.h"
#include "platform/platform.h"
#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"

namespace {

constexpr int kBars = 10;
constexpr int kControlsPerBar = 30;
constexpr UINT kFirstCommandId = 1000;
constexpr UINT kLastCommandId = kFirstCommandId + kBars * kControlsPerBar - 1;

class BenchIdleFrame : public CFrameWnd {
 protected:
  void OnUpdateCommand(CCmdUI* pCmdUI) {
    pCmdUI->Enable(pCmdUI->m_nID % 3 != 0);
    pCmdUI->SetCheck(pCmdUI->m_nID % 2);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BenchIdleFrame, CFrameWnd)
  ON_UPDATE_COMMAND_UI_RANGE(kFirstCommandId, kLastCommandId, &BenchIdleFrame::OnUpdateCommand)
END_MESSAGE_MAP()

// The baseline's item: the same two states, kept in plain arrays.
class BenchStateUI : public CCmdUI {
 public:
  void Enable(BOOL bOn) override {
    m_bEnableChanged = TRUE;
    m_enabled[m_nID - kFirstCommandId] = bOn;
  }
  void SetCheck(int nCheck) override { m_checked[m_nID - kFirstCommandId] = nCheck; }
  std::vector<BOOL> m_enabled = std::vector<BOOL>(kBars * kControlsPerBar);
  std::vector<int> m_checked = std::vector<int>(kBars * kControlsPerBar);
};

}  // namespace

KESTRO_BENCH_FIGURE(commandbar_idle_update_10x30) {
  static const BOOL bStarted = KTPInitializeApplication(0);
  (void)bStarted;
  auto* pFrame = new BenchIdleFrame();
  pFrame->Create(nullptr, L"Idle bench", WS_OVERLAPPEDWINDOW);

  std::vector<CKTPCommandBar*> bars;
  UINT nId = kFirstCommandId;
  for (int b = 0; b < kBars; ++b) {
    auto* pBar = new CKTPCommandBar();
    pBar->CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 30 * b, 600, 30 * b + 26), pFrame,
                   0);
    for (int c = 0; c < kControlsPerBar; ++c) pBar->GetControls()->Add(ktpControlButton, static_cast<int>(nId++));
    bars.push_back(pBar);
  }
  BenchStateUI state;

  bench::Result result = bench::compare(
      kBars * kControlsPerBar,
      [&] {
        for (CKTPCommandBar* pBar : bars) pBar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
      },
      [&] {
        for (UINT n = kFirstCommandId; n <= kLastCommandId; ++n) {
          state.m_nID = n;
          state.DoUpdate(pFrame, FALSE);
        }
      },
      15);
  result.note = "10 idle messages to bars of 30 controls vs 300 updates routed through the frame";

  for (CKTPCommandBar* pBar : bars) {
    pBar->DestroyWindow();
    pBar->InternalRelease();
  }
  pFrame->DestroyWindow();
  return result;
}
