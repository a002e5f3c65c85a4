#include "toolkit/commandbars/docking/KTPDockContext.h"

#include "toolkit/commandbars/bars/KTPToolBar.h"

CKTPDockContext::CKTPDockContext(CKTPToolBar* pBar) : m_pBar(pBar) {}
CKTPDockContext::~CKTPDockContext() = default;

void CKTPDockContext::StartDrag(CPoint) {}
int CKTPDockContext::StartResize(int, CPoint) { return 0; }
BOOL CKTPDockContext::ToggleDocking() { return FALSE; }
void CKTPDockContext::Track() {}
void CKTPDockContext::MoveDrag(CPoint) {}
void CKTPDockContext::MoveRewrap(CPoint) {}
void CKTPDockContext::MoveResize(CPoint) {}
