// The owner's keyboard access to its bars: the frame's accelerator keys,
// moving the focus from tool bar to tool bar, walking the shown bars and
// their controls, and the keyboard cues.
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"

#include "toolkit/commandbars/bars/base/KTPCmdTargetHold.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/menubar/KTPMenuBar.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/controls/KTPCyclicWalk.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"

namespace {

constexpr int kAccelModeOff = 2;
constexpr int kAccelAllBars = 0x1;
constexpr int kAccelNoFirstLetter = 0x4;

// The index of a bar in the list (any bar kind); -1 when absent.
int IndexOfBar(const CKTPCommandBars* pCommandBars, const CKTPCommandBar* pBar) {
  for (int i = 0; i < pCommandBars->GetCount(); ++i)
    if (pCommandBars->GetAt(i) == pBar) return i;
  return -1;
}

// The first control of the collection the keyboard may move to; -1 when none.
long FirstKeyboardControl(const CKTPControls* pControls) {
  return pControls ? pControls->GetNext(-1, +1, TRUE, FALSE, TRUE) : -1;
}

}  // namespace

int CKTPCommandBars::GetNextVisible(int nIndex, int nStep) const {
  return KTPCyclicWalk(nIndex, nStep, GetCount(),
                       [this](int i) { return CKTPCommandBar::IsCommandBarShown(m_arrToolBars[i]) != FALSE; });
}

CKTPControl* CKTPCommandBars::GetNextControl(CKTPControls*& pControls, int nIndex) {
  if (!pControls) return nullptr;
  long nNext = pControls->GetNext(nIndex, +1, TRUE, FALSE, TRUE);
  if ((m_options.nAccelMode & kAccelAllBars) && m_options.nAccelMode != kAccelModeOff && nNext <= nIndex) {
    // The walk left the bar's end: it goes on with the next shown bar's
    // first control. Coming back round to the starting bar, that bar's first
    // control is next, so the controls before the start are reached too.
    const int nStart = IndexOfBar(this, pControls->GetParent());
    int nBar = nStart;
    nNext = -1;
    for (int nSteps = 0; nSteps <= GetCount(); ++nSteps) {
      nBar = GetNextVisible(nBar, +1);
      if (nBar < 0) break;
      CKTPControls* pBarControls = m_arrToolBars[nBar]->GetControls();
      const long nFirst = FirstKeyboardControl(pBarControls);
      if (nFirst >= 0) {
        pControls = pBarControls;
        nNext = nFirst;
        break;
      }
      if (nBar == nStart) break;
    }
  }
  return nNext >= 0 ? pControls->GetAt(static_cast<int>(nNext)) : nullptr;
}

CKTPControl* CKTPCommandBars::FindAccelControl(CKTPCommandBar* pBar, UINT nVirtKey, BOOL* pbMultiple) {
  BOOL bMultiple = FALSE;
  CKTPControl* pExplicit = nullptr;
  CKTPControl* pImplicit = nullptr;
  CKTPControls* pControls = pBar ? pBar->GetControls() : nullptr;
  CKTPControl* pFirst = pControls ? GetNextControl(pControls, pBar->GetSelectedIndex()) : nullptr;

  // Every control is met once before the walk is back at the first; the
  // bound only guards against a collection changed under the walk.
  int nBound = 1 + (pBar && pBar->GetControls() ? pBar->GetControls()->GetCount() : 0);
  for (int i = 0; i < GetCount(); ++i)
    if (CKTPControls* pBarControls = m_arrToolBars[i]->GetControls()) nBound += pBarControls->GetCount();

  for (CKTPControl* pControl = pFirst; pControl && nBound-- > 0;) {
    const CString strText = pControl->IsCaptionVisible() ? pControl->GetCaption() : CString();
    if (!strText.IsEmpty() && pControl->GetEnabled()) {
      const int nLength = strText.GetLength();
      const int nPos = KTPFindAccelPos(strText);
      if (nPos >= 0 && nPos < nLength - 1) {
        if (KTPCompareCharKey(strText[nPos + 1], nVirtKey)) {
          if (pExplicit) {
            bMultiple = TRUE;
            break;
          }
          pExplicit = pControl;
        }
      } else if (KTPCompareCharKey(strText[0], nVirtKey)) {
        // A first letter types only in a menu bar or a bar already in
        // keyboard use, never in an idle tool bar.
        CKTPCommandBar* pControlBar = pControl->GetParent();
        if (!(m_options.nAccelMode & kAccelNoFirstLetter) && pControlBar &&
            (pControlBar->GetType() == ktpBarTypeMenuBar || pControlBar->m_bTracking)) {
          if (pImplicit)
            bMultiple = TRUE;
          else
            pImplicit = pControl;
        }
      }
    }
    pControl = GetNextControl(pControls, pControl->GetIndex());
    if (pControl == pFirst) break;
  }
  if (pbMultiple) *pbMultiple = bMultiple;
  return pExplicit ? pExplicit : pImplicit;
}

BOOL CKTPCommandBars::OnFrameAccel(UINT nChar) {
  if (m_options.nAccelMode == kAccelModeOff) return FALSE;
  if (nChar >= VK_NUMPAD0 && nChar <= VK_NUMPAD9 && !m_options.bNumpadAccelerators) return FALSE;
  if (::MapVirtualKeyW(nChar, MAPVK_VK_TO_CHAR) == 0) return FALSE;

  CKTPCommandBar* pTarget = GetMenuBar();
  if (!CKTPCommandBar::IsCommandBarShown(pTarget)) pTarget = nullptr;
  for (int i = 0; i < GetCount(); ++i) {
    CKTPToolBar* pBar = m_arrToolBars[i];
    if (pBar->m_bTracking) {
      pTarget = pBar;
      break;
    }
    if ((m_options.nAccelMode & kAccelAllBars) && !pTarget && CKTPCommandBar::IsCommandBarShown(pBar)) pTarget = pBar;
  }
  if (!pTarget || !CKTPCommandBar::IsCommandBarShown(pTarget)) return FALSE;

  CKTPCmdTargetHold holdTarget(pTarget);
  if (pTarget->ProcessSysKey(nChar)) return TRUE;

  BOOL bMultiple = FALSE;
  CKTPControl* pControl = FindAccelControl(pTarget, nChar, &bMultiple);
  if (!pControl || !pControl->GetParent()) return FALSE;

  CKTPCmdTargetHold holdControl(pControl);
  CKTPCommandBar* pBar = pControl->GetParent();
  CKTPCmdTargetHold holdBar(pBar);
  if (!pBar->m_bTracking) ClosePopups();
  ShowKeyboardCues(TRUE);
  m_nKeyboardTipsLevel = 1;
  pBar->SetTrackingMode(1, FALSE, TRUE);
  pBar->SetSelected(pControl->GetIndex(), TRUE);
  if (!bMultiple) pControl->OnKeyboardExecute();
  return TRUE;
}

BOOL CKTPCommandBars::SetToolBarFocus(CKTPCommandBar* pBar, int nDirection) {
  if (!pBar) return FALSE;
  if (nDirection != 0) {
    if (GetCount() < 2) return FALSE;
    const int nIndex = IndexOfBar(this, pBar);
    const int nNext = GetNextVisible(nIndex, nDirection);
    if (nNext == -1 || nNext == nIndex) return FALSE;
    pBar = m_arrToolBars[nNext];
  }
  CKTPCmdTargetHold hold(pBar);
  ClosePopups();
  ShowKeyboardCues(TRUE);
  m_nKeyboardTipsLevel = 1;
  pBar->SetTrackingMode(1, FALSE, TRUE);
  // The menu bar's temporary controls (a maximised child's buttons) take no
  // focus from here.
  if (CKTPControls* pControls = pBar->GetControls())
    pBar->SetSelected(pControls->GetNext(-1, +1, TRUE, pBar->GetType() == ktpBarTypeMenuBar, TRUE), 2);
  return TRUE;
}

void CKTPCommandBars::ShowKeyboardCues(BOOL bShow) {
  if (m_bCustomizeMode) bShow = TRUE;
  bShow = bShow ? TRUE : FALSE;
  if (!m_bKeyboardCuesHandling || bShow == m_bKeyboardCuesVisible) return;
  m_bKeyboardCuesVisible = bShow;
  for (int i = 0; i < GetCount(); ++i) {
    CKTPToolBar* pBar = m_arrToolBars[i];
    if (pBar->IsVisible() && pBar->GetSafeHwnd()) pBar->Redraw(nullptr, TRUE);
  }
}

void CKTPCommandBars::OnTrackingModeChanged(CKTPCommandBar* pCommandBar, int bMode) {
  FollowTrackingWithKeyboardTips(pCommandBar, bMode);
  // Keyboard use ends with the last tracking bar: the cues go with it.
  if (!bMode && KTPMouseManager()->GetTrackedCount() == 0) ShowKeyboardCues(FALSE);
}
