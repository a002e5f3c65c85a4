#pragma once
// What the tab row and popup tests share: a ribbon in a window of its own
// inside a site, with an owner and a look, that counts the tab changes it
// hears of and may veto them.

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>

#include "platform/platform.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsTestTheme.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"
#include "toolkit/ribbon/tabs/KTPRibbonControlTab.h"
#include "toolkit/ribbon/tabs/KTPRibbonTab.h"

namespace ribbon_popup_test {

class CCountingRibbon : public CKTPRibbonBar {
 public:
  BOOL OnTabChanging(CKTPRibbonTab* pTab) override {
    ++m_nChanging;
    return m_bVeto || CKTPRibbonBar::OnTabChanging(pTab);
  }
  void OnTabChanged(CKTPRibbonTab* pTab) override {
    ++m_nChanged;
    CKTPRibbonBar::OnTabChanged(pTab);
  }
  int m_nChanging = 0;
  int m_nChanged = 0;
  BOOL m_bVeto = FALSE;
};

// A site at rcSite (screen), the ribbon a child window across its top; the
// ribbon has tabs "Home", "Insert", "View" (ids 1 to 3), each with a group
// of two buttons.
class RibbonHost {
 public:
  explicit RibbonHost(CRect rcSite = CRect(40, 40, 640, 400), DWORD dwExStyle = 0) {
    m_site.CreateEx(dwExStyle, AfxRegisterWndClass(0), L"ribbon host", WS_OVERLAPPED, rcSite, nullptr, 0);
    m_owner->SetSite(&m_site);
    m_owner->SetPaintManager(m_look.get());
    m_owner->GetCommandBarsOptions()->nAnimationType = 5;
    m_pRibbon = new CCountingRibbon();
    m_pRibbon->SetCommandBars(m_owner.get());
    int nId = 1;
    for (LPCWSTR lpszCaption : {L"Home", L"Insert", L"View"}) {
      CKTPRibbonTab* pTab = m_pRibbon->AddTab(lpszCaption, nId);
      CKTPRibbonGroup* pGroup = pTab->AddGroup(L"Group", 100 + nId);
      pGroup->Add(new CKTPControlButton(), 1000 + 10 * nId);
      pGroup->Add(new CKTPControlButton(), 1001 + 10 * nId);
      ++nId;
    }
    m_pRibbon->CreateEx(dwExStyle, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE,
                        CRect(0, 0, rcSite.Width(), 140), &m_site, 0xE900);
    m_pRibbon->GetControlTab()->SetSelectedItem(m_pRibbon->GetTab(0));
    m_pRibbon->m_nChanging = m_pRibbon->m_nChanged = 0;
  }
  ~RibbonHost() {
    KTPMouseManager()->SendTrackLost();
    if (m_pRibbon->GetSafeHwnd()) m_pRibbon->DestroyWindow();
    m_pRibbon->SetCommandBars(nullptr);
    m_pRibbon->InternalRelease();
    m_site.DestroyWindow();
  }
  RibbonHost(const RibbonHost&) = delete;
  RibbonHost& operator=(const RibbonHost&) = delete;

  CCountingRibbon* Ribbon() const { return m_pRibbon; }
  CKTPRibbonControlTab* Row() const { return m_pRibbon->GetControlTab(); }
  CWnd& Site() { return m_site; }

 private:
  struct Release {
    void operator()(CCmdTarget* p) const {
      if (p) p->InternalRelease();
    }
  };
  CWnd m_site;
  std::unique_ptr<CKTPCommandBars, Release> m_owner{new CKTPCommandBars};
  std::unique_ptr<CCommandBarsTestTheme, Release> m_look{new CCommandBarsTestTheme};
  CCountingRibbon* m_pRibbon = nullptr;
};

}  // namespace ribbon_popup_test
