#pragma once
// The frame the quick-access tests meet the ribbon in: a program's frame of
// the test's class, its command bars as a program leaves them in the look
// picked by id (or the process-wide one), an icon for every quick-access
// command, and the ribbon with a Home tab the test fills, its quick-access
// commands, the first few of them on the customise menu's command list.

#include <functional>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/bar/KTPRibbonBarQuickAccess.h"
#include "toolkit/ribbon/controls/KTPRibbonControls.h"
#include "toolkit/ribbon/tabs/KTPRibbonControlTab.h"
#include "toolkit/ribbon/tabs/KTPRibbonTab.h"
#include "toolkit/ribbon/tests/RibbonBarTestKit.h"

namespace ribbon_bar_test {

// The process-wide look, as a program that picks none has it.
constexpr int kDefaultLook = -1;

struct QuickAccessSceneSpec {
  LPCWSTR lpszTitle = L"";
  int nWidth = 420;  // the frame's width
  int nCommands = 0;
  UINT nFirstCommand = 0;
  int nListed = 0;  // how many of the commands the command list offers
  COLORREF (*pfnIconColour)(int i) = nullptr;
  // The Home tab's groups and controls; it is selected afterwards.
  std::function<void(CKTPCommandBars* pOwner, CKTPRibbonTab* pHome)> fillHome;
  // What the command list holds besides the listed commands.
  std::function<void(CKTPControls* pList)> fillList;
  // Whether the scene ends with the idle update, where it otherwise only
  // lets what is queued run.
  bool bIdleUpdate = false;
};

template <class TSite>
class QuickAccessScene {
 public:
  // prepareSite settles the site's settings before its window is made.
  QuickAccessScene(int nTheme, const QuickAccessSceneSpec& spec,
                   const std::function<void(TSite&)>& prepareSite = nullptr) {
    if (prepareSite) prepareSite(m_site);
    m_site.m_bAutoDelete = FALSE;
    m_site.Create(nullptr, spec.lpszTitle, WS_OVERLAPPEDWINDOW, CRect(40, 40, 40 + spec.nWidth, 440));
    m_site.ShowWindow(SW_SHOWNOACTIVATE);
    m_owner = std::make_unique<CKTPCommandBars>();
    m_owner->SetSite(&m_site);
    if (nTheme != kDefaultLook) {
      CKTPPaintManager* pLook = CKTPPaintManager::CreateTheme(nTheme);
      pLook->RefreshMetrics();
      m_owner->SetPaintManager(pLook);
      pLook->InternalRelease();
    }
    auto* pImages = new CKTPImageManager();
    for (int i = 0; i < spec.nCommands; ++i) SetSolidIcon(pImages, spec.nFirstCommand + i, spec.pfnIconColour(i));
    m_owner->SetImageManager(pImages);
    pImages->InternalRelease();
    m_pRibbon = DYNAMIC_DOWNCAST(CKTPRibbonBar, m_owner->SetMenu(L"Ribbon", 0, RUNTIME_CLASS(CKTPRibbonBar)));
    if (!m_pRibbon) return;
    CKTPRibbonTab* pHome = m_pRibbon->AddTab(L"&Home", 1);
    if (spec.fillHome) spec.fillHome(m_owner.get(), pHome);
    m_pRibbon->GetControlTab()->SetSelectedItem(pHome);
    CKTPControls* pList = m_pRibbon->GetQuickAccessControls()->CreateCommandList();
    for (int i = 0; i < spec.nCommands; ++i) {
      const std::wstring caption = L"Command " + std::to_wstring(i + 1);
      auto* pButton = new CKTPControlButton();
      pButton->SetCaption(caption.c_str());
      m_pRibbon->GetQuickAccessControls()->Add(pButton, static_cast<int>(spec.nFirstCommand + i));
      if (i < spec.nListed)
        pList->Add(ktpControlButton, static_cast<int>(spec.nFirstCommand + i))->SetCaption(caption.c_str());
    }
    if (spec.fillList) spec.fillList(pList);
    m_owner->RecalcFrameLayout();
    m_pRibbon->OnRecalcLayout();
    if (spec.bIdleUpdate)
      RunIdleUpdate();
    else
      PumpRibbonMessages();
  }
  ~QuickAccessScene() {
    if (m_owner) m_owner->ClosePopups();
    KTPMouseManager()->SendTrackLost();
    PumpRibbonMessages();
    m_owner.reset();
    if (m_site.GetSafeHwnd()) m_site.DestroyWindow();
    PumpRibbonMessages();
  }
  QuickAccessScene(const QuickAccessScene&) = delete;
  QuickAccessScene& operator=(const QuickAccessScene&) = delete;

  CKTPRibbonBar* Ribbon() const { return m_pRibbon && m_pRibbon->GetSafeHwnd() ? m_pRibbon : nullptr; }
  CKTPCommandBars* Owner() const { return m_owner.get(); }
  TSite& Site() { return m_site; }

  // What the program's idle sends: the frame, then every window in it.
  void RunIdleUpdate() {
    m_site.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    CWnd::SendMessageToDescendants(m_site.GetSafeHwnd(), WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    PumpRibbonMessages();
  }

 protected:
  TSite m_site;
  std::unique_ptr<CKTPCommandBars> m_owner;
  CKTPRibbonBar* m_pRibbon = nullptr;
};

}  // namespace ribbon_bar_test
