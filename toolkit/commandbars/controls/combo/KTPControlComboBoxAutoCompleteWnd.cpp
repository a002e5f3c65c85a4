// The shell's auto-complete on a field's edit window and its suggestion
// window: binding the shell from the system folder, the one call-window
// hook that watches the suggestion window, the keys it takes.
#include "toolkit/commandbars/controls/combo/KTPControlComboBoxAutoCompleteWnd.h"

#include <iterator>

#include "toolkit/commandbars/controls/combo/KTPControlComboBoxPopupBar.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/common/core/KTPBarrier.h"
#include "toolkit/common/system/KTPSystemLibrary.h"

namespace {

// The process's one call-window hook and the object that installed it.
HHOOK g_hHook = nullptr;
CKTPControlComboBoxAutoCompleteWnd* g_pHookOwner = nullptr;

CKTPControlComboBoxAutoCompleteWnd::ShellAutoCompleteFn g_pfnShellAutoComplete = nullptr;

// The shell's own function, bound for the call and freed again. The
// library comes from the system folder only: the programs run elevated,
// often from a download folder where a planted shlwapi.dll must never load.
HRESULT CallShellAutoComplete(HWND hWnd, DWORD dwFlags) {
  HMODULE hShell = KTPLoadSystemLibrary(L"shlwapi.dll");
  if (!hShell) return E_FAIL;
  using Fn = HRESULT(WINAPI*)(HWND, DWORD);
  auto pfn = reinterpret_cast<Fn>(::GetProcAddress(hShell, "SHAutoComplete"));
  const HRESULT hr = pfn ? pfn(hWnd, dwFlags) : E_FAIL;
  ::FreeLibrary(hShell);
  return hr;
}

// The edit field's shell auto-complete is this class too: made for a field
// with flags, given up when the shell refuses.
CKTPEditAutoComplete* MakeEditAutoComplete(CKTPCommandBarEditCtrl* pEdit, int nFlags) {
  if (!pEdit || !pEdit->GetSafeHwnd() || nFlags == 0) return nullptr;
  auto* pAutoComplete = new CKTPControlComboBoxAutoCompleteWnd();
  if (FAILED(pAutoComplete->SetupShellAutoComplete(pEdit->GetSafeHwnd(), static_cast<DWORD>(nFlags)))) {
    delete pAutoComplete;
    return nullptr;
  }
  return pAutoComplete;
}

// Installed with the library: any program that links the combo box has the
// maker, and with it the edit box's auto-complete.
const bool g_bMakerInstalled = [] {
  KTPEditAutoCompleteMaker() = &MakeEditAutoComplete;
  return true;
}();

BOOL IsSuggestClass(HWND hWnd) {
  WCHAR szClass[64] = {};
  if (!::GetClassNameW(hWnd, szClass, static_cast<int>(std::size(szClass)))) return FALSE;
  return ::CompareStringOrdinal(szClass, -1, KTP_AUTOSUGGEST_CLASS, -1, TRUE) == CSTR_EQUAL;
}

}  // namespace

CKTPControlComboBoxAutoCompleteWnd::ShellAutoCompleteFn CKTPControlComboBoxAutoCompleteWnd::SetShellAutoCompleteFn(
    ShellAutoCompleteFn pfn) {
  ShellAutoCompleteFn pfnOld = g_pfnShellAutoComplete;
  g_pfnShellAutoComplete = pfn;
  return pfnOld;
}

CKTPControlComboBoxAutoCompleteWnd::~CKTPControlComboBoxAutoCompleteWnd() { Enable(FALSE); }

HRESULT CKTPControlComboBoxAutoCompleteWnd::SetupShellAutoComplete(HWND hEdit, DWORD dwFlags) {
  m_hwndEdit = hEdit;
  return g_pfnShellAutoComplete ? g_pfnShellAutoComplete(hEdit, dwFlags) : CallShellAutoComplete(hEdit, dwFlags);
}

BOOL CKTPControlComboBoxAutoCompleteWnd::OwnsHook() const { return g_hHook && g_pHookOwner == this; }

void CKTPControlComboBoxAutoCompleteWnd::Enable(BOOL bEnable) {
  if (bEnable) {
    if (g_hHook) return;
    g_hHook = ::SetWindowsHookExW(WH_CALLWNDPROC, &CallWndProc, nullptr, ::GetCurrentThreadId());
    if (!g_hHook) return;
    KTPKeyboardManager()->HookKeyboard(this);
    g_pHookOwner = this;
    return;
  }
  if (g_pHookOwner == this) {
    if (g_hHook) ::UnhookWindowsHookEx(g_hHook);
    g_hHook = nullptr;
    g_pHookOwner = nullptr;
    KTPKeyboardManager()->UnhookKeyboard(this);
  }
  ForgetSuggestWindow();
}

void CKTPControlComboBoxAutoCompleteWnd::ForgetSuggestWindow() {
  if (!m_hwndSuggest) return;
  KTPMouseManager()->RemoveTrustedWindow(m_hwndSuggest);
  m_hwndSuggest = nullptr;
}

BOOL CKTPControlComboBoxAutoCompleteWnd::HandleKey(UINT nChar, LPARAM lParam) {
  if (!m_hwndSuggest || !::IsWindow(m_hwndSuggest)) return FALSE;
  if (::GetKeyState(VK_MENU) < 0) return FALSE;
  if (nChar != VK_PRIOR && nChar != VK_NEXT && nChar != VK_UP && nChar != VK_DOWN) return FALSE;
  // The list inside the suggestion window is the last child of its first
  // child.
  HWND hFirst = ::GetWindow(m_hwndSuggest, GW_CHILD);
  HWND hList = hFirst ? ::GetWindow(hFirst, GW_CHILD) : nullptr;
  if (hList) hList = ::GetWindow(hList, GW_HWNDLAST);
  if (!hList) return FALSE;
  MSG msg{hList, WM_KEYDOWN, nChar, lParam, 0, {0, 0}};
  return ::IsDialogMessageW(m_hwndSuggest, &msg);
}

void CKTPControlComboBoxAutoCompleteWnd::HideSuggestWindow() {
  if (m_hwndSuggest && ::IsWindow(m_hwndSuggest)) ::ShowWindow(m_hwndSuggest, SW_HIDE);
}

int CKTPControlComboBoxAutoCompleteWnd::OnHookMessage(HWND, UINT nMessage, WPARAM&, LPARAM&, LRESULT&) {
  return nMessage == WM_MOUSEWHEEL && m_hwndSuggest ? 2 : 0;
}

void CKTPControlComboBoxAutoCompleteWnd::OnWindowPosChanging(HWND hWnd, const WINDOWPOS* pPos) {
  if (m_hwndSuggest && hWnd == m_hwndSuggest && (pPos->flags & SWP_HIDEWINDOW)) {
    ForgetSuggestWindow();
    return;
  }
  if (m_hwndSuggest || !(pPos->flags & SWP_SHOWWINDOW) || !IsSuggestClass(hWnd)) return;
  KTPMouseManager()->AddTrustedWindow(hWnd);
  m_hwndSuggest = hWnd;
  if (m_hwndEdit && ::IsWindow(m_hwndEdit)) ::PostMessageW(m_hwndEdit, KTP_WM_COMBO_SUGGESTSHOWN, 0, 0);
}

LRESULT CALLBACK CKTPControlComboBoxAutoCompleteWnd::CallWndProc(int nCode, WPARAM wParam, LPARAM lParam) {
  if (nCode < 0) return ::CallNextHookEx(g_hHook, nCode, wParam, lParam);
  const auto* pInfo = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (pInfo && pInfo->message == WM_WINDOWPOSCHANGING && g_pHookOwner && pInfo->lParam) {
    KTPBarrier("CKTPControlComboBoxAutoCompleteWnd::CallWndProc", ktpBarrierCallback, [&] {
      g_pHookOwner->OnWindowPosChanging(pInfo->hwnd, reinterpret_cast<const WINDOWPOS*>(pInfo->lParam));
    });
  }
  return ::CallNextHookEx(g_hHook, nCode, wParam, lParam);
}
