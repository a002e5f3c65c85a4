// The backstage view's menu items and the tab's keyboard tips on its page.
#include "toolkit/ribbon/backstage/KTPRibbonBackstageItems.h"

#include "toolkit/ribbon/backstage/KTPRibbonBackstageButton.h"

// The serial classes can be created by name when stored items are loaded. The separator window is
// only creatable at run time.
IMPLEMENT_SERIAL(CKTPRibbonBackstageCommand, CKTPControlButton, VERSIONABLE_SCHEMA | 44)
IMPLEMENT_SERIAL(CKTPRibbonBackstageMenuSeparator, CKTPControlButton, VERSIONABLE_SCHEMA | 44)
IMPLEMENT_SERIAL(CKTPRibbonBackstageTab, CKTPControlButton, VERSIONABLE_SCHEMA | 44)
IMPLEMENT_DYNCREATE(CKTPRibbonBackstageSeparator, CStatic)

CKTPControl* CKTPRibbonBackstageCommand::Clone(BOOL bRecursive) {
  // The caller receives a newly allocated object. Copy comes from the base, so only what the base
  // knows is carried over.
  auto* pClone = new CKTPRibbonBackstageCommand();
  pClone->Copy(this, bRecursive);
  return pClone;
}

CKTPRibbonBackstageMenuSeparator::CKTPRibbonBackstageMenuSeparator() { m_dwFlags |= 2; }

CKTPControl* CKTPRibbonBackstageMenuSeparator::Clone(BOOL bRecursive) {
  auto* pClone = new CKTPRibbonBackstageMenuSeparator();
  pClone->Copy(this, bRecursive);
  return pClone;
}

CKTPRibbonBackstageTab::~CKTPRibbonBackstageTab() = default;

CKTPControl* CKTPRibbonBackstageTab::Clone(BOOL bRecursive) {
  // This class adds no Copy of its own, so the clone also starts with a minimum pane size of 0 by
  // 0.
  auto* pClone = new CKTPRibbonBackstageTab();
  pClone->Copy(this, bRecursive);
  return pClone;
}

CWnd* CKTPRibbonBackstageTab::GetControlPane() const {
  // A temporary object may be deleted during idle processing, so do not store the returned
  // pointer; keep the handle.
  return m_hwndControlPane ? CWnd::FromHandle(m_hwndControlPane) : nullptr;
}

// The two arrays run in parallel, with the same index naming one button in both. They are emptied
// before the pane is checked, so a missing or destroyed pane leaves no old tips behind.
void CKTPRibbonBackstageTab::UpdateKeyboardTips() {
  m_arrKeyboardTipChars.RemoveAll();
  m_arrKeyboardTipWindows.RemoveAll();
  if (!m_hwndControlPane || !::IsWindow(m_hwndControlPane)) return;
  int nButton = 0;
  for (HWND hChild = ::GetWindow(m_hwndControlPane, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
    // Only direct children of the pane are visited, and other controls do not use up a number.
    if (!DYNAMIC_DOWNCAST(CKTPRibbonBackstageButton, CWnd::FromHandlePermanent(hChild))) continue;
    wchar_t szCount[16];
    wsprintfW(szCount, L"%d", nButton++);
    // From the eleventh button on characters repeat: count 10 gives "1" again. The index, not the
    // character, identifies a button.
    const wchar_t ch = szCount[0];
    m_arrKeyboardTipChars.Add(ch);
    m_arrKeyboardTipWindows.Add(hChild);
    ::SendMessageW(hChild, WM_KTPBACKSTAGE_SETKEYTIP, ch, 0);
  }
}

wchar_t CKTPRibbonBackstageTab::GetKeyboardTipChar(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetKeyboardTipCount()) return 0;
  return m_arrKeyboardTipChars[nIndex];
}

BOOL CKTPRibbonBackstageTab::IsTipButton(HWND hWnd) const {
  // The handle must exist and lie inside the pane before its class is checked, which rules out one
  // reused by a window elsewhere.
  if (!hWnd || !::IsWindow(hWnd) || !m_hwndControlPane || !::IsChild(m_hwndControlPane, hWnd)) return FALSE;
  return DYNAMIC_DOWNCAST(CKTPRibbonBackstageButton, CWnd::FromHandlePermanent(hWnd)) != nullptr;
}

BOOL CKTPRibbonBackstageTab::ClickKeyboardTip(int nIndex) {
  if (nIndex < 0 || nIndex >= static_cast<int>(m_arrKeyboardTipWindows.GetSize())) return FALSE;
  const HWND hWnd = m_arrKeyboardTipWindows[nIndex];
  if (!IsTipButton(hWnd)) return FALSE;
  ::PostMessageW(hWnd, BM_CLICK, 0, 0);
  // The click is posted, not sent, so the button handles it after this method has returned.
  return TRUE;
}

// The message is sent, so the button has stored the new flag before it is invalidated. Without the
// redraw the tip box would not appear or vanish until some other repaint.
int CKTPRibbonBackstageTab::ShowKeyboardTips(BOOL bShow) {
  const int nCount = static_cast<int>(m_arrKeyboardTipWindows.GetSize());
  for (int i = 0; i < nCount; ++i) {
    const HWND hWnd = m_arrKeyboardTipWindows[i];
    // A stale handle is told nothing: it may belong to another window now.
    if (!IsTipButton(hWnd)) continue;
    ::SendMessageW(hWnd, WM_KTPBACKSTAGE_SHOWKEYTIP, bShow, 0);
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE);
  }
  return nCount;
}
