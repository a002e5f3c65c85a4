#pragma once
// A tool bar in a site that records the combo notifications it is sent, and
// a combo box laid out on it.

#include <vector>

#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControlComboBox.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/controls/combo/KTPControlComboBoxEditCtrl.h"
#include "toolkit/commandbars/controls/combo/KTPControlComboBoxPopupBar.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/commandbars/tests/testkit/CommandBarTestBar.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsTestTheme.h"

namespace combo_test {

using commandbar_test::CTestBar;
using commandbar_test::Held;
using commandbar_test::PumpMessages;

// Keeps the combo notification codes (1 to 10) it is sent, in order.
class CNotifySite : public CWnd {
 public:
  std::vector<UINT> m_codes;
  BOOL CreateSite() {
    return CreateEx(0, AfxRegisterWndClass(0), L"site", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 200, nullptr,
                    nullptr);
  }

 protected:
  LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override {
    if (nMessage == KTP_WM_CONTROLNOTIFY && lParam) {
      const auto* pNM = reinterpret_cast<const NMKTPCONTROL*>(lParam);
      if (pNM->hdr.code >= CBN_SELCHANGE && pNM->hdr.code <= CBN_SELENDCANCEL) m_codes.push_back(pNM->hdr.code);
      return 0;
    }
    return CWnd::WindowProc(nMessage, wParam, lParam);
  }
};

struct Host {
  explicit Host(BOOL bDropDown, std::initializer_list<LPCWSTR> items = {L"Arial", L"Tahoma", L"Times New Roman"}) {
    EXPECT_TRUE(site.CreateSite());
    owner->SetSite(&site);
    owner->SetPaintManager(look.get());
    owner->GetCommandBarsOptions()->nAnimationType = 5;
    owner->GetCommandBarsOptions()->bDisableCommandIfNoHandler = FALSE;
    bar.m_barType = ktpBarTypeNormal;
    bar.m_barPosition = ktpBarTop;
    bar.SetCommandBars(owner.get());
    EXPECT_TRUE(bar.CreateChild(&site, 0, CRect(0, 0, 300, 30)));
    combo = new CKTPControlComboBox(owner.get());
    bar.GetControls()->Add(combo, 77);
    combo->SetDropDown(bDropDown);
    combo->SetDropDownButtonWidth(12);
    for (LPCWSTR item : items) combo->AddString(item);
    combo->SetRowRect(CRect(0, 0, 300, 22));
    combo->SetRect(CRect(10, 0, 160, 22));
    ::SetForegroundWindow(site.GetSafeHwnd());
    ::SetActiveWindow(site.GetSafeHwnd());
  }
  ~Host() {
    KTPMouseManager()->SendTrackLost();
    if (bar.m_bTracking) bar.SetTrackingMode(0, TRUE, FALSE);
    if (combo->IsFocused()) combo->SetFocused(FALSE);
    if (bar.GetSafeHwnd()) bar.DestroyWindow();
    PumpMessages();
    site.DestroyWindow();
  }
  CKTPControlComboBoxList* List() const { return combo->GetListBar(); }
  HWND Edit() const { return combo->GetEditCtrl() ? combo->GetEditCtrl()->GetSafeHwnd() : nullptr; }
  BOOL IsListOpen() const {
    CKTPControlComboBoxList* pList = List();
    return combo->GetPopuped() && pList && pList->GetSafeHwnd() && ::IsWindowVisible(pList->GetSafeHwnd());
  }
  void Open() { bar.SetPopuped(combo->GetIndex()); }
  // A key as the thread's keyboard hook hands it to the tracking bars;
  // TRUE when they swallowed it. A key they let through reaches the focused
  // window as the system would deliver it.
  BOOL Key(UINT nKey) {
    const BOOL bSwallowed = KTPKeyboardManager()->OnKeyEvent(nKey, 1);
    if (!bSwallowed) {
      HWND hFocus = ::GetFocus();
      MSG msg{hFocus, WM_KEYDOWN, nKey, 1, 0, {0, 0}};
      ::TranslateMessage(&msg);
      ::SendMessageW(hFocus, WM_KEYDOWN, nKey, 1);
      PumpMessages();
    }
    return bSwallowed;
  }
  // A character typed into the focused edit: the key through the hook, then
  // the character.
  void Type(LPCWSTR lpszText) {
    for (LPCWSTR p = lpszText; *p; ++p) {
      const SHORT nScan = ::VkKeyScanW(*p);
      EXPECT_FALSE(KTPKeyboardManager()->OnKeyEvent(LOBYTE(nScan), 1)) << "the key reaches the edit";
      ::SendMessageW(::GetFocus(), WM_CHAR, *p, 1);
    }
  }
  // Moves over a row of the open list and releases the button there.
  void ClickRow(int nRow) {
    CRect rcItem;
    HWND hList = List()->GetSafeHwnd();
    ::SendMessageW(hList, LB_GETITEMRECT, static_cast<WPARAM>(nRow), reinterpret_cast<LPARAM>(&rcItem));
    const CPoint pt = rcItem.CenterPoint();
    ::SendMessageW(hList, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
    ::SendMessageW(hList, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    ::SendMessageW(hList, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    PumpMessages();
  }

  CNotifySite site;
  Held<CKTPCommandBars> owner{new CKTPCommandBars};
  Held<CCommandBarsTestTheme> look{new CCommandBarsTestTheme};
  Held<CTestBar> barHeld{new CTestBar};
  CTestBar& bar = *barHeld;
  CKTPControlComboBox* combo = nullptr;
};

}  // namespace combo_test
