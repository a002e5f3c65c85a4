#pragma once
// A gallery on a real bar in a site window, with the test look, for the
// gallery's tests: items come from a collection the kit fills, and the
// site keeps every notification code and command the gallery sends it.
#include <windows.h>

#include <vector>

#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/controls/gallery/KTPControlGallery.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/commandbars/tests/testkit/CommandBarTestBar.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsTestTheme.h"

namespace gallery_test {

using commandbar_test::CTestBar;
using commandbar_test::Held;
using commandbar_test::PumpMessages;

// Keeps the codes of the control notifications and the ids of commands.
class CNotifySite : public CWnd {
 public:
  std::vector<UINT> m_codes;
  std::vector<int> m_commands;
  BOOL CreateSite() {
    return CreateEx(0, AfxRegisterWndClass(0), L"site", WS_OVERLAPPED, 0, 0, 400, 300, nullptr, nullptr);
  }

 protected:
  LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override {
    if (nMessage == KTP_WM_CONTROLNOTIFY && lParam) {
      const NMHDR* pHdr = reinterpret_cast<NMHDR*>(lParam);
      if (pHdr->code != KTP_CONTROL_EXECUTE) {
        m_codes.push_back(pHdr->code);
        return 0;
      }
      // The command itself: taken here, so no WM_COMMAND follows.
      m_commands.push_back(static_cast<int>(pHdr->idFrom));
      return 1;
    }
    if (nMessage == WM_COMMAND) {
      m_commands.push_back(LOWORD(wParam));
      return 0;
    }
    return CWnd::WindowProc(nMessage, wParam, lParam);
  }
};

constexpr int kGalleryId = 500;

struct GalleryHost {
  // pLook: the look to use (its reference passes to the host), or the test look.
  explicit GalleryHost(int nBarType = ktpBarTypeNormal, CCommandBarsTestTheme* pLook = nullptr)
      : look(pLook ? pLook : new CCommandBarsTestTheme) {
    site.CreateSite();
    owner->SetSite(&site);
    owner->SetPaintManager(look.get());
    owner->GetCommandBarsOptions()->nAnimationType = 5;
    owner->GetCommandBarsOptions()->bDisableCommandIfNoHandler = FALSE;
    bar.m_barType = nBarType;
    bar.SetCommandBars(owner.get());
    bar.CreateChild(&site, 0, CRect(0, 0, 300, 200));
    pItems = CKTPControlGalleryItems::CreateItems(owner.get(), kGalleryId);
    pGallery = static_cast<CKTPControlGallery*>(bar.GetControls()->Add(ktpControlGallery, kGalleryId));
  }
  ~GalleryHost() {
    KTPMouseManager()->SendTrackLost();
    if (bar.GetSafeHwnd()) bar.DestroyWindow();
    PumpMessages();
    site.DestroyWindow();
  }
  // n plain items of the collection's size, ids 1.. on.
  void AddItems(int n) {
    for (int i = 0; i < n; ++i) pItems->AddItem(L"Item", GetItemCount() + 1);
  }
  int GetItemCount() const { return pItems->GetItemCount(); }
  // Gives the gallery a popup bar of its own (as an inline gallery has).
  void AttachPopup() {
    CKTPPopupBar* pPopup = CKTPPopupBar::CreatePopupBar(owner.get());
    pGallery->SetCommandBar(pPopup);
    pPopup->InternalRelease();
  }
  std::vector<UINT> TakeCodes() {
    std::vector<UINT> codes;
    codes.swap(site.m_codes);
    return codes;
  }

  CNotifySite site;
  Held<CKTPCommandBars> owner{new CKTPCommandBars};
  Held<CCommandBarsTestTheme> look;
  Held<CTestBar> barHeld{new CTestBar};
  CTestBar& bar = *barHeld;
  CKTPControlGalleryItems* pItems = nullptr;
  CKTPControlGallery* pGallery = nullptr;
};

}  // namespace gallery_test
