// The owner's services to its bars: the bar list, visibility and command usage, customise mode, the frame's layout and the
// redraw after a theme change.
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"

#include "platform/frame/FrameWnd.h"
#include "toolkit/commandbars/bars/base/KTPCmdTargetHold.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/docking/KTPDockBar.h"
#include "toolkit/commandbars/frame/KTPCommandBarsFrameHook.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/tabs/client/KTPTabClientWnd.h"

namespace {

// The frame keeps its place and size and recomputes its non-client area.
constexpr UINT kFrameChangedFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;

BOOL CALLBACK InvalidateKnownChild(HWND hWnd, LPARAM) {
  // Only windows the class library attached (our own views and bars): a
  // foreign child repaints itself when its own theme changes.
  if (CWnd::FromHandlePermanent(hWnd)) ::InvalidateRect(hWnd, nullptr, FALSE);
  return TRUE;
}

// Holds a shown site's drawing while a new look lays it out: each bar's move
// and the frame change would each have the system work out what to redraw
// and paint the frame at once (under Wine the larger part of a switch).
// When the hold ends, the frame and every child (foreign ones too: they may
// have moved unseen) are invalidated once, for one paint of everything. The
// hold ends on every way out; a hidden site is left as it is (ending the
// hold would show it).
class CSiteDrawingHold {
 public:
  explicit CSiteDrawingHold(HWND hSite) : m_hSite(hSite && ::IsWindowVisible(hSite) ? hSite : nullptr) {
    if (m_hSite) ::SendMessageW(m_hSite, WM_SETREDRAW, FALSE, 0);
  }
  ~CSiteDrawingHold() {
    if (!m_hSite || !::IsWindow(m_hSite)) return;
    ::SendMessageW(m_hSite, WM_SETREDRAW, TRUE, 0);
    ::RedrawWindow(m_hSite, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  }
  CSiteDrawingHold(const CSiteDrawingHold&) = delete;
  CSiteDrawingHold& operator=(const CSiteDrawingHold&) = delete;
  BOOL IsHeld() const { return m_hSite != nullptr; }

 private:
  HWND m_hSite;
};

}  // namespace

// --- The bar list. ---

CKTPToolBar* CKTPCommandBars::GetAt(int nIndex) const {
  return nIndex >= 0 && nIndex < GetToolBarCount() ? m_arrToolBars[nIndex] : nullptr;
}

int CKTPCommandBars::FindIndex(CKTPToolBar* pBar) const {
  if (!pBar) return -1;
  for (int i = 0; i < GetToolBarCount(); ++i)
    if (m_arrToolBars[i] == pBar) return i;
  return -1;
}

CKTPToolBar* CKTPCommandBars::GetToolBar(UINT nBarID) const {
  if (nBarID == 0) return nullptr;
  for (int i = 0; i < GetToolBarCount(); ++i)
    if (m_arrToolBars[i]->m_nBarID == nBarID) return m_arrToolBars[i];
  return nullptr;
}

void CKTPCommandBars::AddToolBar(CKTPToolBar* pBar) {
  if (!pBar || FindIndex(pBar) >= 0) return;
  pBar->InternalAddRef();
  pBar->SetCommandBars(this);
  if (!pBar->m_pSite) pBar->SetSiteWnd(m_pSite);
  m_arrToolBars.Add(pBar);
}

void CKTPCommandBars::Remove(CKTPToolBar* pBar) {
  const int nIndex = FindIndex(pBar);
  if (nIndex < 0) return;
  // Out of the list first: what the bar runs while it ends (its handlers,
  // the site's notifications) may walk the list or remove it again. The
  // list's reference keeps it alive until the end; a bar running one of its
  // own handlers (the hide button) ends when that handler lets go.
  m_arrToolBars.RemoveAt(nIndex);
  if (pBar->GetSafeHwnd()) pBar->ShowWindow(SW_HIDE);
  pBar->m_bVisible = FALSE;
  // A docked bar leaves its row and its room to the others.
  if (CKTPDockBar* pDockBar = pBar->m_pDockBar) {
    pBar->m_pDockBar = nullptr;
    pDockBar->RemoveEntry(pBar);
    RecalcFrameLayout(FALSE);
  }
  OnToolBarRemoved(pBar);
  pBar->OnRemoved();
  // A bar someone else still holds must not keep a pointer to an owner
  // that may go before it.
  if (pBar->m_pCommandBars == this) pBar->SetCommandBars(nullptr);
  pBar->InternalRelease();
}

void CKTPCommandBars::OnToolBarRemoved(CKTPToolBar*) {}

// --- Visibility, usage, customise mode. ---

void CKTPCommandBars::ToggleVisible(int nIndex) {
  if (CKTPToolBar* pBar = GetAt(nIndex)) {
    CKTPCmdTargetHold hold(pBar);
    pBar->SetVisible(!pBar->IsVisible());
  }
  m_options.bDirty = TRUE;
}

BOOL CKTPCommandBars::IsCommandUsageRecorded(UINT nID) const { return nID != 0 && nID < 0xF000; }

void CKTPCommandBars::RecordCommandUsage(UINT nID) {
  if (!IsCommandUsageRecorded(nID)) return;
  m_options.mapUsedCommands[nID] = TRUE;
  m_options.bDirty = TRUE;
}

BOOL CKTPCommandBars::IsControlRarelyUsed(CKTPControl* pControl) const {
  if (!pControl) return FALSE;
  const int nId = pControl->GetID();
  BOOL bUsed = FALSE;
  if (nId > 0 && m_options.mapUsedCommands.Lookup(static_cast<UINT>(nId), bUsed) && bUsed) return FALSE;
  const CArray<int, int>& ids = m_options.arrRarelyUsedCommands;
  for (INT_PTR i = 0; i < ids.GetSize(); ++i)
    if (ids[i] == nId) return TRUE;
  return FALSE;
}

void CKTPCommandBars::RecordControlUse(int nId) {
  if (nId > 0) RecordCommandUsage(static_cast<UINT>(nId));
}

void CKTPCommandBars::SetCustomizeMode(BOOL bMode) {
  bMode = bMode ? TRUE : FALSE;
  m_options.bDirty = TRUE;
  m_bCustomizeMode = bMode;
  m_bCustomizeMode2 = bMode;
  SetDragControl(nullptr);
  ShowKeyboardCues(m_bCustomizeMode);
}

BOOL CKTPCommandBars::IsLayoutRTL() const {
  if (m_pSite && m_pSite->GetSafeHwnd())
    return (::GetWindowLongW(m_pSite->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL) ? TRUE : m_bRightToLeft;
  return m_bRightToLeft;
}

// --- Popups and managers. ---

void CKTPCommandBars::CloseThreadPopups() { KTPMouseManager()->SendTrackLost(); }
void CKTPCommandBars::ClosePopups() { CloseThreadPopups(); }

// The thread's managers: a command-bars object is used on its site's thread
// only, so asking the thread each time gives the same objects.
CKTPMouseManager* CKTPCommandBars::GetMouseManager() const { return KTPMouseManager(); }
CKTPKeyboardManager* CKTPCommandBars::GetKeyboardManager() const { return KTPKeyboardManager(); }

// --- The frame's layout. ---

void CKTPCommandBars::RecalcFrameLayout(BOOL bDelay) {
  CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, m_pSite);
  if (!pFrame || !pFrame->GetSafeHwnd()) return;
  KeepStatusBarOutside();
  // While RedrawCommandBars walks the bars, each bar's layout only asks for
  // the frame's: the walk ends with one layout instead of one per bar.
  if (bDelay || m_bRedrawInProgress)
    pFrame->DelayRecalcLayout(FALSE);
  else
    pFrame->RecalcLayout(FALSE);
}

void CKTPCommandBars::RunPendingFrameLayout() {
  CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, m_pSite);
  if (!pFrame || !pFrame->GetSafeHwnd() || !(pFrame->m_nIdleFlags & CFrameWnd::idleLayout)) return;
  // Cleared first: a layout that asks for another one keeps that request.
  pFrame->m_nIdleFlags &= ~CFrameWnd::idleLayout;
  pFrame->RecalcLayout(FALSE);
}

// --- After a theme change. ---

void CKTPCommandBars::RedrawCommandBars() {
  // The bars are held for the walk: a control's theme handler or a bar's
  // layout may reach the site, which may remove bars.
  CArray<CKTPToolBar*, CKTPToolBar*> arrBars;
  arrBars.Copy(m_arrToolBars);
  for (INT_PTR i = 0; i < arrBars.GetSize(); ++i) arrBars[i]->InternalAddRef();
  HWND hSite = m_pSite ? m_pSite->GetSafeHwnd() : nullptr;
  CSiteDrawingHold drawingHold(hSite);

  m_bRedrawInProgress = TRUE;
  for (INT_PTR i = 0; i < arrBars.GetSize(); ++i) {
    CKTPToolBar* pBar = arrBars[i];
    if (CKTPControls* pControls = pBar->GetControls()) {
      for (int j = 0; j < pControls->GetCount(); ++j) {
        CKTPControl* pControl = pControls->GetAt(j);
        CKTPCmdTargetHold hold(pControl);
        pControl->OnThemeChanged();
      }
    }
    if (pBar->IsVisible()) pBar->OnRecalcLayout();
  }
  if (CKTPTabClientWnd* pTabClient = CKTPTabClientWnd::FromFrame(m_pSite)) pTabClient->Refresh(TRUE);
  if (hSite && !drawingHold.IsHeld()) ::EnumChildWindows(hSite, InvalidateKnownChild, 0);
  m_bRedrawInProgress = FALSE;

  for (INT_PTR i = 0; i < arrBars.GetSize(); ++i) arrBars[i]->InternalRelease();

  // A look may forbid the composed frame that the last one allowed, or allow
  // it again: the hooked frame follows before it is laid out.
  if (m_pFrameHook) m_pFrameHook->UpdateComposition();
  if (!hSite || !::IsWindow(hSite)) {
    RecalcFrameLayout(FALSE);
    return;
  }
  // The frame changes first and is laid out after, once: a frame whose
  // borders change lays itself out as its client area resizes, which answers
  // the request; one whose borders stay is laid out here. A held site's
  // frame is painted once, with everything else, when the hold ends.
  RecalcFrameLayout(TRUE);
  ::SetWindowPos(hSite, nullptr, 0, 0, 0, 0, kFrameChangedFlags);
  RunPendingFrameLayout();
  if (!drawingHold.IsHeld()) ::SendMessageW(hSite, WM_NCPAINT, 0, 0);
}
