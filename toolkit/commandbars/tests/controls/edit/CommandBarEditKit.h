#pragma once
// What the edit-box tests share: a shown bar window with one edit box whose
// notifications reach a site that records their codes, and the clipboard.
#include <windows.h>

#include <vector>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControlEdit.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/controls/edit/KTPControlEditCtrl.h"

namespace edit_test {

// Records the control notifications (their codes) and answers the spin
// notifications as told; routes the clipboard commands to the focused field
// as a frame does.
class CNotifySite : public CWnd {
 public:
  ~CNotifySite() override {
    if (m_hWnd) DestroyWindow();
  }
  BOOL CreateSite() { return CreateEx(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == KTP_WM_CONTROLNOTIFY && lParam) {
      const auto* pNM = reinterpret_cast<const NMKTPCONTROL*>(lParam);
      m_codes.push_back(pNM->hdr.code);
      if (pNM->hdr.code == KTP_EDIT_SPIN_UP || pNM->hdr.code == KTP_EDIT_SPIN_DOWN) {
        m_deltas.push_back(reinterpret_cast<const NMKTPUPDOWN*>(lParam)->iDelta);
        return m_lSpinAnswer;
      }
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override {
    if (CKTPCommandBarEditCtrl::RouteCommandToFocus(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
  }
  std::vector<UINT> m_codes;
  std::vector<int> m_deltas;
  LRESULT m_lSpinAnswer = 0;
};

class CEditBar : public CKTPCommandBar {
 public:
  ~CEditBar() override {
    if (m_hWnd) DestroyWindow();
  }
  BOOL CreateShown() {
    if (!CreateEx(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 60, 60, 300, 40, nullptr, nullptr)) return FALSE;
    ::ShowWindow(m_hWnd, SW_SHOW);
    return TRUE;
  }
  void OnRecalcLayout() override {}
};

// The bar, the site, one edit box at (10, 5)-(160, 27) with id 4100.
struct EditHost {
  EditHost() {
    site.CreateSite();
    bar.CreateShown();
    bar.SetNotifyWindow(&site);
    pEdit = static_cast<CKTPControlEdit*>(bar.GetControls()->Add(new CKTPControlEdit, 4100));
    Layout();
  }
  ~EditHost() {
    ::SetFocus(nullptr);
    Pump();
  }
  void Layout() { pEdit->SetRect(CRect(10, 5, 160, 27)); }
  HWND Window() const { return pEdit->GetEditCtrl() ? pEdit->GetEditCtrl()->GetSafeHwnd() : nullptr; }
  CString WindowText() const { return pEdit->GetEditCtrl() ? pEdit->GetEditCtrl()->GetText() : CString(); }
  static void Pump() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
  // Types the characters at the end of the text, as the keyboard would
  // deliver them.
  void Type(LPCWSTR psz) {
    Pump();
    ::SendMessageW(Window(), EM_SETSEL, 0x7FFFFFFF, 0x7FFFFFFF);
    for (; *psz; ++psz) ::SendMessageW(Window(), WM_CHAR, *psz, 1);
  }

  CNotifySite site;
  CEditBar bar;
  CKTPControlEdit* pEdit = nullptr;
};

inline BOOL SetClipboardText(HWND hOwner, LPCWSTR psz) {
  if (!::OpenClipboard(hOwner)) return FALSE;
  ::EmptyClipboard();
  const SIZE_T cb = (wcslen(psz) + 1) * sizeof(WCHAR);
  HGLOBAL hData = ::GlobalAlloc(GMEM_MOVEABLE, cb);
  BOOL bOk = FALSE;
  if (hData) {
    memcpy(::GlobalLock(hData), psz, cb);
    ::GlobalUnlock(hData);
    bOk = ::SetClipboardData(CF_UNICODETEXT, hData) != nullptr;
    if (!bOk) ::GlobalFree(hData);
  }
  ::CloseClipboard();
  return bOk;
}

inline CString GetClipboardText(HWND hOwner) {
  CString str;
  if (!::OpenClipboard(hOwner)) return str;
  if (HANDLE hData = ::GetClipboardData(CF_UNICODETEXT)) {
    str = static_cast<LPCWSTR>(::GlobalLock(hData));
    ::GlobalUnlock(hData);
  }
  ::CloseClipboard();
  return str;
}

}  // namespace edit_test
