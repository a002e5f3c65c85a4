// Drawing and measuring from the schema: backgrounds, text, part sizes,
// non-client frames, frame regions and scroll bars.
//
// Not built in yet: every operation answers failure and draws nothing, so
// that skinned windows keep their own drawing.
#include "toolkit/skin/KTPSkinManagerClass.h"
#include "toolkit/skin/KTPSkinManagerSchema.h"

BOOL CKTPSkinManagerSchema::DrawThemeBackground(CDC* /*pDC*/, CKTPSkinManagerClass* /*pClass*/, int /*iPartId*/,
                                                int /*iStateId*/, const RECT* /*pRect*/) {
  return FALSE;
}

void CKTPSkinManagerSchema::DrawNonClientFrame(CDC* /*pDC*/, CKTPSkinObjectFrame* /*pFrame*/) {}

CRect CKTPSkinManagerSchema::CalcFrameBorders(DWORD /*dwStyle*/, DWORD /*dwExStyle*/) { return CRect(); }

CRect CKTPSkinManagerSchema::CalcFrameBorders(CKTPSkinObjectFrame* /*pFrame*/) { return CRect(); }

HRGN CKTPSkinManagerSchema::CalcFrameRegion(CKTPSkinObjectFrame* /*pFrame*/, int /*cx*/, int /*cy*/) {
  return nullptr;
}

void CKTPSkinManagerSchema::DrawScrollBar(CDC* /*pDC*/, CKTPSkinObjectFrame* /*pFrame*/,
                                          KTP_SKINSCROLLBAR_GEOMETRY* /*pGeometry*/) {}

COLORREF CKTPSkinManagerSchema::GetSizeBoxColor(CKTPSkinObjectFrame* /*pFrame*/) {
  return static_cast<COLORREF>(-1);
}

void CKTPSkinManagerSchema::FreeFrameRegions() { m_arrFrameRegions.clear(); }

BOOL CKTPSkinManagerClass::DrawThemeBackground(CDC* /*pDC*/, int /*iPartId*/, int /*iStateId*/,
                                               const RECT* /*pRect*/) {
  return FALSE;
}

BOOL CKTPSkinManagerClass::DrawThemeText(CDC* /*pDC*/, int /*iPartId*/, int /*iStateId*/,
                                         const CString& /*strText*/, DWORD /*dwFlags*/, const RECT* /*pRect*/) {
  return FALSE;
}

BOOL CKTPSkinManagerClass::GetThemePartSize(int /*iPartId*/, int /*iStateId*/, const RECT* /*pRect*/,
                                            int /*nSizeKind*/, SIZE* /*pSize*/) {
  return FALSE;
}
