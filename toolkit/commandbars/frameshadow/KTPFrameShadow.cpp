#include "toolkit/commandbars/frameshadow/KTPFrameShadow.h"

class CKTPFrameShadow::CRenderCache {};

IMPLEMENT_DYNAMIC(CKTPFrameShadow, CWnd)

BEGIN_MESSAGE_MAP(CKTPFrameShadow, CWnd)
END_MESSAGE_MAP()

CKTPFrameShadow::CKTPFrameShadow(HWND hFrame, CKTPFrameShadowManager* pManager)
    : m_hFrame(hFrame), m_pManager(pManager) {}
CKTPFrameShadow::~CKTPFrameShadow() {}
BOOL CKTPFrameShadow::Create(COLORREF, int, int, int, int, BYTE) { return FALSE; }
void CKTPFrameShadow::Show() {}
void CKTPFrameShadow::Hide() {}
void CKTPFrameShadow::Update(BOOL, BOOL) {}
void CKTPFrameShadow::SetColor(COLORREF) {}
void CKTPFrameShadow::SetExcludeWindowArea(BOOL) {}
void CKTPFrameShadow::SetGradient(int, const float*, const float*) {}
void CKTPFrameShadow::OnFrameStyleChanged(DWORD, DWORD) {}
void CKTPFrameShadow::OnFrameShadowStateChanged(CKTPFrameShadowManager*, int, int) {}
void CKTPFrameShadow::StartRestoreTimer() {}
int CKTPFrameShadow::HitTest(POINT) const { return 0; }
CSize CKTPFrameShadow::GetCornerExtent() const { return CSize(0, 0); }
void CKTPFrameShadow::Render() {}
void CKTPFrameShadow::PaintLayered(BOOL) {}
CRect CKTPFrameShadow::GetFrameRectInShadow() const { return CRect(0, 0, 0, 0); }
void CKTPFrameShadow::ResizeStep(POINT, int, const POINT&, const SIZE&) {}
void CKTPFrameShadow::TrackResize(int) {}
void CKTPFrameShadow::DetachFromManager() {}
void CKTPFrameShadow::OnPaint() {}
void CKTPFrameShadow::OnDestroy() {}
void CKTPFrameShadow::OnTimer(UINT_PTR) {}
BOOL CKTPFrameShadow::OnSetCursor(CWnd*, UINT, UINT) { return FALSE; }
void CKTPFrameShadow::OnLButtonDown(UINT, CPoint) {}
int CKTPFrameShadow::OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }
void CKTPFrameShadow::PostNcDestroy() {}
