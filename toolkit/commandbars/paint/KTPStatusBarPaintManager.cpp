#include "toolkit/commandbars/paint/KTPStatusBarPaintManager.h"

#include "toolkit/commandbars/paint/KTPPaintManager.h"

IMPLEMENT_DYNAMIC(CKTPStatusBarPaintManager, CObject)

CKTPStatusBarPaintManager::CKTPStatusBarPaintManager(CKTPPaintManager* pPaintManager)
    : m_pPaintManager(pPaintManager) {}

CKTPStatusBarPaintManager::~CKTPStatusBarPaintManager() = default;

void CKTPStatusBarPaintManager::FillStatusBar(CDC* /*pDC*/, CKTPStatusBar* /*pBar*/) {}
void CKTPStatusBarPaintManager::DrawStatusBarPaneEntry(CDC* /*pDC*/, CRect /*rc*/, CKTPStatusBarPane* /*pPane*/) {}
void CKTPStatusBarPaintManager::DrawPaneButtonBack(CDC* /*pDC*/, CRect /*rc*/, CKTPStatusBarPane* /*pPane*/) {}
int CKTPStatusBarPaintManager::DrawSwitchPane(CDC* /*pDC*/, CRect /*rc*/, CKTPStatusBarSwitchPane* /*pPane*/) {
  return 0;
}
void CKTPStatusBarPaintManager::DrawPaneBorder(CDC* /*pDC*/, CRect /*rc*/, CKTPStatusBarPane* /*pPane*/,
                                               BOOL /*bGripperPane*/) {}
void CKTPStatusBarPaintManager::DrawPaneSeparator(CDC* /*pDC*/, int /*x*/, int /*nTop*/, int /*nBottom*/) {}
void CKTPStatusBarPaintManager::DrawGripper(CDC* /*pDC*/, CRect /*rc*/) {}
void CKTPStatusBarPaintManager::RefreshMetrics() {}
COLORREF CKTPStatusBarPaintManager::GetPaneTextColor(CKTPStatusBarPane* /*pPane*/) { return m_clrText; }
