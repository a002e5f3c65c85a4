#include "toolkit/commandbars/paint/KTPMessageBarPaintManager.h"

#include "toolkit/commandbars/paint/KTPPaintManager.h"

IMPLEMENT_DYNAMIC(CKTPMessageBarPaintManager, CObject)
IMPLEMENT_DYNAMIC(CKTPMessageBarThemeOffice2010, CKTPMessageBarPaintManager)

CKTPMessageBarPaintManager::CKTPMessageBarPaintManager(CKTPPaintManager* pPaintManager)
    : m_pPaintManager(pPaintManager) {}

CKTPMessageBarPaintManager::~CKTPMessageBarPaintManager() = default;

void CKTPMessageBarPaintManager::RefreshMetrics() {}
void CKTPMessageBarPaintManager::FillMessageBar(CDC* /*pDC*/, CKTPMessageBar* /*pBar*/) {}
void CKTPMessageBarPaintManager::DrawMessageBarButton(CDC* /*pDC*/, CKTPMessageBarButton* /*pButton*/) {}
CRect CKTPMessageBarPaintManager::GetCloseButtonRect(int /*nRight*/, int /*nHeight*/) { return CRect(); }
CSize CKTPMessageBarPaintManager::GetButtonSize() { return CSize(); }
int CKTPMessageBarPaintManager::GetBarHeight() { return 0; }
CRect CKTPMessageBarPaintManager::GetMargins() { return CRect(); }

CKTPMessageBarThemeOffice2010::CKTPMessageBarThemeOffice2010(CKTPPaintManager* pPaintManager)
    : CKTPMessageBarPaintManager(pPaintManager) {}

void CKTPMessageBarThemeOffice2010::RefreshMetrics() {}
void CKTPMessageBarThemeOffice2010::FillMessageBar(CDC* /*pDC*/, CKTPMessageBar* /*pBar*/) {}
void CKTPMessageBarThemeOffice2010::DrawMessageBarButton(CDC* /*pDC*/, CKTPMessageBarButton* /*pButton*/) {}
CRect CKTPMessageBarThemeOffice2010::GetCloseButtonRect(int /*nRight*/, int /*nHeight*/) { return CRect(); }
