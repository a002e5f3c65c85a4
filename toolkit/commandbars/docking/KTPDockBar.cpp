#include "toolkit/commandbars/docking/KTPDockBar.h"

#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/commandbars/bars/KTPCommandBars.h"
#include "toolkit/commandbars/bars/KTPToolBar.h"

IMPLEMENT_DYNCREATE(CKTPDockBar, CWnd)

namespace {
constexpr wchar_t kClassName[] = L"KTPDockBar";
}  // namespace

BEGIN_MESSAGE_MAP(CKTPDockBar, CWnd)
END_MESSAGE_MAP()

void CKTPDockBar::CDockInfoArray::InvertRects() {}

CKTPDockBar::CKTPDockBar() {
  m_arrBars.Add(nullptr);
  CKTPDrawHelpers::RegisterWndClass(AfxGetInstanceHandle(), kClassName, 0);
}

CKTPDockBar::~CKTPDockBar() = default;

BOOL CKTPDockBar::Create(CWnd*, DWORD, UINT) { return FALSE; }
void CKTPDockBar::DockCommandBar(CKTPToolBar*, LPCRECT) {}
BOOL CKTPDockBar::RemoveCommandBar(CKTPToolBar*, int) { return FALSE; }
int CKTPDockBar::FindBar(CKTPToolBar* pBar, int nExcept) const {
  for (int i = 0; i < m_arrBars.GetSize(); ++i)
    if (i != nExcept && m_arrBars[i] == pBar) return i;
  return -1;
}
int CKTPDockBar::GetPosition() const {
  if (m_dwStyle & 0x2800) return 0;
  if (m_dwStyle & 0x8200) return 1;
  if (m_dwStyle & 0x1400) return 2;
  return 3;
}
BOOL CKTPDockBar::IsHorizontal() const { return (m_dwStyle & CBRS_ORIENT_HORZ) ? TRUE : FALSE; }
CSize CKTPDockBar::CalcLayout(int, DWORD, AFX_SIZEPARENTPARAMS*) { return CSize(0, 0); }
int CKTPDockBar::Insert(CKTPToolBar*, CRect, CPoint) { return -1; }
int CKTPDockBar::LayoutRow(CArray<CKTPToolBar*, CKTPToolBar*>&, int, int, int, BOOL, AFX_SIZEPARENTPARAMS*) {
  return 0;
}
int CKTPDockBar::AdjustRow(CArray<CKTPToolBar*, CKTPToolBar*>&, int, int, int, BOOL, AFX_SIZEPARENTPARAMS*, int*) {
  return 0;
}
BOOL CKTPDockBar::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= WS_CLIPSIBLINGS;
  return CWnd::PreCreateWindow(cs);
}
LRESULT CKTPDockBar::OnSizeParent(WPARAM, LPARAM) { return 0; }
void CKTPDockBar::OnPaint() {}
LRESULT CKTPDockBar::OnPrintClient(WPARAM, LPARAM) { return TRUE; }
BOOL CKTPDockBar::OnEraseBkgnd(CDC*) { return TRUE; }
void CKTPDockBar::OnRButtonDown(UINT, CPoint) {}
LRESULT CKTPDockBar::OnNcHitTest(CPoint) { return HTCLIENT; }
void CKTPDockBar::OnSize(UINT, int, int) {}
