// Tool bars the owner makes by caption and id: a floating one (a popup torn
// off, a bar the application adds at run time), or one docked at the
// frame's top edge.
#include "toolkit/commandbars/bars/KTPCommandBars.h"

#include "toolkit/commandbars/bars/KTPToolBar.h"

CKTPToolBar* CKTPCommandBars::Add(LPCWSTR lpszName, UINT nBarID, BOOL bFloating) {
  if (!m_pSite || !m_pSite->GetSafeHwnd()) return nullptr;
  auto* pBar = new CKTPToolBar;
  pBar->SetTitle(lpszName ? lpszName : L"");
  pBar->m_nBarID = nBarID;
  // The list holds the bar from here on; the creator's reference goes.
  AddToolBar(pBar);
  pBar->InternalRelease();
  if (bFloating) {
    if (!FloatCommandBar(pBar)) {
      Remove(pBar);
      return nullptr;
    }
    return pBar;
  }
  if (!pBar->CreateToolBarWindow(m_pSite, FALSE)) {
    Remove(pBar);
    return nullptr;
  }
  // Docked into the top row where dock bars take it; the frame's layout
  // places it at the top edge otherwise.
  if (!DockCommandBar(pBar, ktpBarTop)) PlaceAtTopEdge(pBar);
  return pBar;
}

void CKTPCommandBars::PlaceAtTopEdge(CKTPToolBar* pBar) {
  ::SetWindowLongPtrW(pBar->m_hWnd, GWLP_ID, AFX_IDW_DOCKBAR_TOP);
  // The frame lays its bars out in the order of its children: last in the
  // order, a newer bar comes below the older ones.
  ::SetWindowPos(pBar->m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
  pBar->m_barPosition = ktpBarTop;
  RecalcFrameLayout(FALSE);
}
