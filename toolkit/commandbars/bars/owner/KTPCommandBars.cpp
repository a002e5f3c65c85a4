#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"

#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/tooltips/KTPToolTipContext.h"
#include "toolkit/commandbars/bars/base/KTPCmdTargetHold.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/tracking/KTPCommandBarKeyboardTip.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlAction.h"
#include "toolkit/commandbars/customize/KTPCustomizeDragTracker.h"
#include "toolkit/commandbars/frame/KTPCommandBarsFrameHook.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"

IMPLEMENT_DYNCREATE(CKTPCommandBars, CKTPCmdTarget)

namespace {
// Tells the customise window (the site, until the drag tracker exists) that
// the control picked for customising changed.
constexpr UINT kDragControlChanged = 0x2857;

// The control's bar shows its new customise frame (or loses the old one).
void RedrawDragControl(CKTPControl* pControl) {
  CKTPCommandBar* pBar = pControl->GetParent();
  if (!pBar || !pBar->IsVisible()) return;
  const CRect rc = pControl->GetRect();
  pBar->Redraw(&rc, FALSE);
}
}  // namespace

CKTPCommandBars::CKTPCommandBars()
    : m_pToolTipContext(new CKTPToolTipContext), m_pDragTracker(new CKTPCustomizeDragTracker(this)) {}

CKTPCommandBars::~CKTPCommandBars() {
  // The hook goes first: it still reads the bars while it lets go of the site.
  if (CKTPCommandBarsFrameHook* pHook = m_pFrameHook) {
    m_pFrameHook = nullptr;
    if (m_bFrameHookOwned)
      delete pHook;
    else
      pHook->Detach();
    m_bFrameHookOwned = FALSE;
  }
  DestroyKeyboardTips();
  while (GetToolBarCount() > 0) CKTPCommandBars::Remove(GetToolBarAt(GetToolBarCount() - 1));
  DestroyDockBars();
  if (m_pDragControl) {
    m_pDragControl->InternalRelease();
    m_pDragControl = nullptr;
  }
  if (m_pActions) {
    m_pActions->RemoveAll();
    m_pActions->InternalRelease();
    m_pActions = nullptr;
  }
  SetPaintManager(nullptr);
  SetImageManager(nullptr);
  KTPReplaceRef(m_pOwnerShared, static_cast<CCmdTarget*>(nullptr));
  KTPReplaceRef(m_pToolTipContext, static_cast<CKTPToolTipContext*>(nullptr));
}

void CKTPCommandBars::CancelToolTips() {
  if (m_pToolTipContext) m_pToolTipContext->CancelToolTips();
}

CKTPPaintManager* CKTPCommandBars::GetPaintManager() const {
  return m_pPaintManager ? m_pPaintManager : KTPPaintManager();
}

void CKTPCommandBars::SetPaintManager(CKTPPaintManager* pPaintManager) {
  // The process-wide look is followed, not held (a theme change replaces it).
  if (pPaintManager && pPaintManager == KTPPaintManager()) pPaintManager = nullptr;
  KTPReplaceRef(m_pPaintManager, pPaintManager);
}

CKTPImageManager* CKTPCommandBars::GetImageManager() const {
  return m_pImageManager ? m_pImageManager : KTPImageManager();
}

void CKTPCommandBars::SetImageManager(CKTPImageManager* pImageManager) {
  KTPReplaceRef(m_pImageManager, pImageManager);
}

void CKTPCommandBars::SetDragControl(CKTPControl* pControl) {
  if (pControl == m_pDragControl) return;
  if (CKTPControl* pOld = m_pDragControl) {
    m_pDragControl = nullptr;
    RedrawDragControl(pOld);
    pOld->InternalRelease();
  }
  if (pControl) {
    pControl->InternalAddRef();
    m_pDragControl = pControl;
    RedrawDragControl(pControl);
  }
  // The customise dialog, while open, follows the drag control; else the site.
  CWnd* pNotify = m_pDragTracker ? m_pDragTracker->GetCustomizeWnd() : nullptr;
  if (!pNotify || !pNotify->GetSafeHwnd()) pNotify = m_pSite;
  if (pNotify && pNotify->GetSafeHwnd()) pNotify->SendMessage(kDragControlChanged, 0, 0);
}

void CKTPCommandBars::EnableActions() {
  if (!m_pActions) m_pActions = new CKTPControlActions(this);
}

CKTPControlAction* CKTPCommandBars::FindAction(int nId) const {
  return m_pActions ? m_pActions->FindAction(nId) : nullptr;
}

CKTPControlAction* CKTPCommandBars::CreateAction(int nId) { return m_pActions ? m_pActions->Add(nId) : nullptr; }

// The resource id of the template of the site frame's active document
// (in a multiple-document frame, the active child's); 0 without one.
int CKTPCommandBars::GetActiveDocTemplate() {
  CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, m_pSite);
  if (!pFrame || !pFrame->GetSafeHwnd()) return 0;
  CDocument* pDocument = pFrame->GetActiveDocument();
  CDocTemplate* pTemplate = pDocument ? pDocument->GetDocTemplate() : nullptr;
  return pTemplate ? static_cast<int>(pTemplate->m_nIDResource) : 0;
}
