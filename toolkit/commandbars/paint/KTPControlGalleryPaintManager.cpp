#include "toolkit/commandbars/paint/KTPControlGalleryPaintManager.h"

#include "toolkit/commandbars/paint/KTPPaintManager.h"

IMPLEMENT_DYNAMIC(CKTPControlGalleryPaintManager, CObject)

CKTPControlGalleryPaintManager::CKTPControlGalleryPaintManager(CKTPPaintManager* pPaintManager)
    : m_pPaintManager(pPaintManager) {}

CKTPControlGalleryPaintManager::~CKTPControlGalleryPaintManager() = default;

void CKTPControlGalleryPaintManager::DrawLabel(CDC*, CKTPControlGalleryItem*, CRect) {}
void CKTPControlGalleryPaintManager::FillControl(CDC*, CKTPControlGallery*, CRect) {}
void CKTPControlGalleryPaintManager::DrawItem(CDC*, CRect, BOOL, BOOL, BOOL, BOOL, CKTPControlGalleryItem*,
                                              CKTPControlGallery*) {}
void CKTPControlGalleryPaintManager::DrawItemBack(CDC*, CRect, BOOL, BOOL, BOOL, BOOL, int) {}
COLORREF CKTPControlGalleryPaintManager::GetItemTextColor(BOOL, BOOL, BOOL, BOOL, int) { return 0; }
void CKTPControlGalleryPaintManager::DrawScrollBar(CDC*, CKTPControlGallery*) {}
void CKTPControlGalleryPaintManager::RefreshMetrics() {}
