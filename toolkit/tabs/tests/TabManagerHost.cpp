/*
 * Runs a tab manager on a real window, created without being shown, so that a test can queue input
 * and code for its loops. PostCallback parks a function in the host and posts the host's address;
 * the window procedure takes the function out and runs it when that message is dispatched.
 * Reposition gives the tabs fixed places, from which tests take their mouse points.
 */
#include "toolkit/tabs/tests/TabManagerHost.h"

namespace tabs_test {

namespace {

LRESULT CALLBACK HostProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP) {
    auto* pHost = reinterpret_cast<TestTabHost*>(lParam);
    if (pHost != nullptr && pHost->m_callback) {
      // The function is moved out and the slot emptied before the call, because it may post
      // another callback or destroy the host; pHost must not be used after fn().
      auto fn = std::move(pHost->m_callback);
      pHost->m_callback = nullptr;
      fn();
    }
    return 0;
  }
  return ::DefWindowProcW(hWnd, message, wParam, lParam);
}

}  // namespace

HWND CreateHostWindow(DWORD dwExStyle) {
  // A class name can be registered only once per process, so the result, even a failure, is kept
  // for later calls.
  static const ATOM atom = [] {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = HostProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KTPTabManagerTestHost";
    wc.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    return ::RegisterClassW(&wc);
  }();
  if (atom == 0) return nullptr;
  return ::CreateWindowExW(dwExStyle, L"KTPTabManagerTestHost", L"tabs", WS_POPUP, 0, 0, 400, 100, nullptr,
                           nullptr, ::GetModuleHandleW(nullptr), nullptr);
}

TestTabHost::TestTabHost(DWORD dwExStyle) {
  m_hWnd = CreateHostWindow(dwExStyle);
  m_pPaintManager = new CKTPTabPaintManager();
}

TestTabHost::~TestTabHost() {
  // The tabs go first, while the paint manager they may ask is still here.
  DeleteAllItems();
  delete m_pPaintManager;
  m_pPaintManager = nullptr;
  if (m_hWnd != nullptr) ::DestroyWindow(m_hWnd);
}

void TestTabHost::Reposition() {
  m_nRepositions++;
  m_rcControl = m_rcControlArea;
  m_rcHeader = CRect(m_rcControl.left, m_rcControl.top, m_rcControl.right, m_rcControl.top + kHeaderHeight);
  m_rcClient = CRect(m_rcControl.left, m_rcHeader.bottom, m_rcControl.right, m_rcControl.bottom);
  // With an offset of -20 the third visible tab spans 80 to 130. Hidden tabs get an empty
  // rectangle and take no room.
  int x = m_rcHeader.left + m_nScrollOffset;
  for (int i = 0; i < GetItemCount(); i++) {
    CKTPTabManagerItem* pItem = GetItem(i);
    if (!pItem->IsVisible()) {
      pItem->SetRect(CRect(0, 0, 0, 0));
      continue;
    }
    pItem->SetButtonLength(kTabLength);
    pItem->SetRect(CRect(x, m_rcHeader.top, x + kTabLength, m_rcHeader.bottom));
    x += kTabLength;
  }
}

void TestTabHost::AddTabs(int n) {
  for (int i = 0; i < n; i++) {
    CString str;
    // Numbering goes on from the tabs already there: AddTabs(3), then AddTabs(2), ends with "3"
    // and "4".
    str.Format(L"%d", GetItemCount());
    AddItem(-1)->SetCaption(str);
  }
}

CString TestTabHost::Order() const {
  CString str;
  for (int i = 0; i < GetItemCount(); i++) str += GetItem(i)->GetCaptionText();
  return str;
}

void TestTabHost::PostCallback(std::function<void()> fn) {
  // There is one slot: a second call before the first has run replaces its function.
  m_callback = std::move(fn);
  ::PostMessageW(m_hWnd, WM_APP, 0, reinterpret_cast<LPARAM>(this));
}

void PostMouse(HWND hWnd, UINT message, CPoint pt, WPARAM wParam) {
  ::PostMessageW(hWnd, message, wParam, MAKELPARAM(pt.x, pt.y));
}

}  // namespace tabs_test
