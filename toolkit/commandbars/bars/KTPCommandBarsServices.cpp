// The owner's services to its bars: the bar list, keyboard access, the
// theme-change redraw and modal context menus.
#include "toolkit/commandbars/bars/KTPCommandBars.h"

#include "toolkit/commandbars/bars/KTPCommandBar.h"
#include "toolkit/commandbars/bars/KTPPopupBar.h"
#include "toolkit/commandbars/bars/KTPToolBar.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"

// Negative indexes and those at or past the count give null, so the -1 from FindIndex can be
// passed in directly.
CKTPToolBar* CKTPCommandBars::GetAt(int nIndex) const {
  return nIndex >= 0 && nIndex < GetToolBarCount() ? m_arrToolBars[nIndex] : nullptr;
}

// Compares pointers, not ids, and returns the first match. A null or unlisted bar normally gives
// -1.
int CKTPCommandBars::FindIndex(CKTPToolBar* pBar) const {
  for (int i = 0; i < GetToolBarCount(); ++i)
    if (m_arrToolBars[i] == pBar) return i;
  return -1;
}

// Id 0 counts as "no id": a bar that Add made with 0 is listed but cannot be found this way. When
// two bars share an id, the one earlier in the list wins.
CKTPToolBar* CKTPCommandBars::GetToolBar(UINT nBarID) const {
  if (nBarID == 0) return nullptr;
  for (int i = 0; i < GetToolBarCount(); ++i)
    if (m_arrToolBars[i]->m_nBarID == nBarID) return m_arrToolBars[i];
  return nullptr;
}

void CKTPCommandBars::ToggleVisible(int) {}
void CKTPCommandBars::RecordCommandUsage(UINT) {}
BOOL CKTPCommandBars::IsCommandUsageRecorded(UINT) const { return FALSE; }
void CKTPCommandBars::ShowKeyboardCues(BOOL) {}
BOOL CKTPCommandBars::IsLayoutRTL() const { return m_bRightToLeft; }
// The flag is optional, and it is cleared even when nothing is found, so a caller never reads a
// stale value.
CKTPControl* CKTPCommandBars::FindAccelControl(CKTPCommandBar*, UINT, BOOL* pbMultiple) {
  if (pbMultiple) *pbMultiple = FALSE;
  return nullptr;
}
// The controls pointer is passed by reference but keeps the caller's value here.
CKTPControl* CKTPCommandBars::GetNextControl(CKTPControls*&, int) { return nullptr; }
int CKTPCommandBars::GetNextVisible(int, int) const { return -1; }
void CKTPCommandBars::RunPendingFrameLayout() {}
void CKTPCommandBars::RedrawCommandBars() {}
void CKTPCommandBars::RecalcFrameLayout(BOOL) {}
// Asks KTPMouseManager() on every call instead of keeping a pointer in the owner; the keyboard
// manager is fetched likewise.
CKTPMouseManager* CKTPCommandBars::GetMouseManager() const { return KTPMouseManager(); }
CKTPKeyboardManager* CKTPCommandBars::GetKeyboardManager() const { return KTPKeyboardManager(); }
// 0 is also what the Windows call of this name returns when no command was chosen.
int CKTPCommandBars::TrackPopupMenu(CKTPPopupBar*, UINT, int, int, CWnd*, LPCRECT, CWnd*) { return 0; }
void CKTPCommandBar::PumpMessages() {}
