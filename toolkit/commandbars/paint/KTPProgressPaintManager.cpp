#include "toolkit/commandbars/paint/KTPProgressPaintManager.h"

#include "toolkit/commandbars/paint/KTPPaintManager.h"

IMPLEMENT_DYNAMIC(CKTPProgressPaintManager, CObject)

CKTPProgressPaintManager::CKTPProgressPaintManager(CKTPPaintManager* pPaintManager)
    : m_pPaintManager(pPaintManager) {}

CKTPProgressPaintManager::~CKTPProgressPaintManager() = default;

void CKTPProgressPaintManager::DrawProgress(CDC*, CKTPProgressBase*) {}
void CKTPProgressPaintManager::RefreshMetrics() {}
