// A ribbon bar in its bitmap look (theme 6, the product's style loaded)
// repainted, against one BitBlt of the same area, in the same run. The
// ribbon sits in a frame with its command bars: a file button, three
// quick-access commands, four tabs, and on the selected tab five groups of
// large, small and split buttons and two combo boxes; the owner's options
// as a program leaves them, the frame handling the commands and the idle
// update run once, so the states drawn are a program's. Both sides draw into a
// 32-bit bitmap, so the display server's time stays out. The bar keeps its
// last picture, so three figures: an unchanged bar (its kept picture
// copied), one control redrawn, and everything drawn again (the real work
// after a layout or a new look). None has a goal: a BitBlt is the floor
// they are measured against, not a target.
#include "bench/harness/BenchPicture.h"
#include "bench/harness/bench.h"

#include <windows.h>

#include <memory>

#include "platform/platform.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControlComboBox.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/ribbon/appmenu/KTPRibbonSystemButton.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/controls/KTPRibbonControls.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"
#include "toolkit/ribbon/tabs/KTPRibbonControlTab.h"
#include "toolkit/ribbon/tabs/KTPRibbonGroups.h"
#include "toolkit/ribbon/tabs/KTPRibbonTab.h"

namespace {

void PumpRibbonRepaintBench() {
  MSG msg;
  for (int i = 0; i < 500 && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

// The ribbon's commands (ids from 4000).
constexpr UINT kFirstCommand = 4000;
constexpr UINT kLastCommand = 4099;

// A program's frame: it handles its commands, so the idle update enables
// them (the ribbon's own ids are not a program's business).
class CRibbonRepaintSite : public CFrameWnd {
 public:
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override {
    if (nCode == CN_COMMAND && nID >= kFirstCommand && nID <= kLastCommand) return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
  }
};

// The frame, its command bars in the given look with the options a program
// leaves them, the filled ribbon, and the idle update once, as a program's
// idle sends it.
class RibbonRepaintFrame {
 public:
  explicit RibbonRepaintFrame(CKTPPaintManager* pLook) {
    m_frame.m_bAutoDelete = FALSE;
    m_frame.Create(nullptr, L"Ribbon repaint bench", WS_OVERLAPPEDWINDOW, CRect(40, 40, 1040, 640));
    m_frame.ShowWindow(SW_SHOWNOACTIVATE);
    m_owner = std::make_unique<CKTPCommandBars>();
    m_owner->SetSite(&m_frame);
    m_owner->SetPaintManager(pLook);
    m_pRibbon = DYNAMIC_DOWNCAST(CKTPRibbonBar, m_owner->SetMenu(L"Ribbon", 0, RUNTIME_CLASS(CKTPRibbonBar)));
    if (!m_pRibbon) return;
    auto* pSystem = new CKTPRibbonControlSystemButton();
    pSystem->SetCaption(L"&File");
    pSystem->SetStyle(ktpButtonCaption);
    m_pRibbon->SetSystemButton(pSystem);
    pSystem->InternalRelease();
    for (const wchar_t* caption : {L"&Home", L"&Insert", L"&Page Layout", L"&View"}) m_pRibbon->AddTab(caption);
    CKTPRibbonTab* pHome = m_pRibbon->GetTab(0);
    int nId = static_cast<int>(kFirstCommand);
    const struct {
      const wchar_t* caption;
      int nSplits;
      int nButtons;
      int nCombos;
    } groups[] = {{L"Clipboard", 1, 2, 0}, {L"Font", 0, 3, 2}, {L"Paragraph", 2, 5, 0}, {L"Styles", 1, 3, 0},
                  {L"Editing", 0, 3, 0}};
    for (const auto& g : groups) {
      CKTPRibbonGroup* pGroup = pHome->AddGroup(g.caption, nId++);
      for (int i = 0; i < g.nCombos; ++i) {
        if (auto* pCombo = DYNAMIC_DOWNCAST(CKTPControlComboBox, pGroup->Add(ktpControlComboBox, nId++))) {
          pCombo->SetWidth(i == 0 ? 120 : 44);
          pCombo->AddString(L"Segoe UI");
        }
      }
      for (int i = 0; i < g.nSplits; ++i) pGroup->Add(ktpControlSplitButtonPopup, nId++)->SetCaption(L"Split");
      for (int i = 0; i < g.nButtons; ++i) pGroup->Add(ktpControlButton, nId++)->SetCaption(L"Command");
    }
    for (int i = 0; i < 3; ++i) {
      auto* pButton = new CKTPControlButton();
      pButton->SetCaption(L"Quick");
      m_pRibbon->GetQuickAccessControls()->Add(pButton, nId++);
    }
    m_pRibbon->GetControlTab()->SetSelectedItem(pHome);
    m_owner->RecalcFrameLayout();
    m_pRibbon->OnRecalcLayout();
    PumpRibbonRepaintBench();
    m_frame.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    CWnd::SendMessageToDescendants(m_frame.GetSafeHwnd(), WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    PumpRibbonRepaintBench();
  }
  ~RibbonRepaintFrame() {
    m_owner.reset();
    if (m_frame.GetSafeHwnd()) m_frame.DestroyWindow();
    PumpRibbonRepaintBench();
  }
  RibbonRepaintFrame(const RibbonRepaintFrame&) = delete;
  RibbonRepaintFrame& operator=(const RibbonRepaintFrame&) = delete;

  CKTPRibbonBar* Ribbon() const { return m_pRibbon && m_pRibbon->GetSafeHwnd() ? m_pRibbon : nullptr; }

 private:
  CRibbonRepaintSite m_frame;
  std::unique_ptr<CKTPCommandBars> m_owner;
  CKTPRibbonBar* m_pRibbon = nullptr;
};

// How each figure changes the bar before its repaint.
enum class RibbonRepaintKind {
  kNothing,     // the bar uncovered: its kept picture copied
  kOneControl,  // one control redrawn (a hot or pressed change)
  kEverything,  // everything drawn again (after a layout or a new look)
};

bench::Result MeasureRibbonRepaint(RibbonRepaintKind kind, const char* lpszWhat) {
  static const BOOL bStarted =
      KTPInitializeApplication(0) && (CKTPPaintManager::SetTheme(0), KTPPaintManagerAddRef(), TRUE);
  (void)bStarted;
  KTPResourceImages()->SetHandle(::GetModuleHandleW(nullptr), L"KestroTheme.ini");
  bench::Result result;
  CKTPPaintManager* pLook = CKTPPaintManager::CreateTheme(6);
  pLook->RefreshMetrics();
  {
    RibbonRepaintFrame frame(pLook);
    CKTPRibbonBar* pRibbon = frame.Ribbon();
    CKTPRibbonGroup* pGroup = pRibbon ? pRibbon->GetTab(0)->GetGroups()->GetAt(2) : nullptr;
    CKTPControl* pControl = pGroup ? pGroup->GetAt(0) : nullptr;
    if (pRibbon && pControl) {
      CRect rc;
      pRibbon->GetClientRect(&rc);
      Picture picture(rc.Width(), rc.Height()), copy(rc.Width(), rc.Height());
      pRibbon->DrawCommandBar(&picture.dc, rc);  // the images loaded before timing
      ::GdiFlush();
      result = bench::compare(
          1,
          [&] {
            if (kind == RibbonRepaintKind::kOneControl) pControl->RedrawParent(FALSE);
            if (kind == RibbonRepaintKind::kEverything) pRibbon->DiscardKeptPicture();
            pRibbon->DrawCommandBar(&picture.dc, rc);
            ::GdiFlush();
          },
          [&] {
            ::BitBlt(copy.dc.m_hDC, 0, 0, rc.Width(), rc.Height(), picture.dc.m_hDC, 0, 0, SRCCOPY);
            ::GdiFlush();
          },
          15);
      result.note = std::string("a ribbon bar of ") + std::to_string(rc.Width()) + " x " +
                    std::to_string(rc.Height()) + " px repainted in its bitmap look, " + lpszWhat +
                    " / one BitBlt of that area";
    } else {
      result.note = "the ribbon could not be made";
    }
  }
  pLook->InternalRelease();
  KTPResourceImages()->SetHandle(nullptr, nullptr);
  return result;
}

}  // namespace

// A repaint of the unchanged bar (uncovered, or asked for again by a fade).
KESTRO_BENCH_FIGURE(ribbon_bar_repaint_vs_bitblt) {
  return MeasureRibbonRepaint(RibbonRepaintKind::kNothing, "nothing changed, its kept picture copied");
}

// What a hot control's repaint costs, and a full draw.
KESTRO_BENCH_FIGURE(ribbon_bar_repaint_one_control_vs_bitblt) {
  return MeasureRibbonRepaint(RibbonRepaintKind::kOneControl, "one control redrawn");
}

KESTRO_BENCH_FIGURE(ribbon_bar_draw_everything_vs_bitblt) {
  return MeasureRibbonRepaint(RibbonRepaintKind::kEverything, "everything drawn again");
}
