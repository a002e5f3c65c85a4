/*
 * Supplies the window behaviour of a keyboard tip: painting is handed to a paint manager, and hit
 * testing lets the pointer through. The constructor only records its arguments and creates no
 * window, so the destructor and the size query each test for one first.
 */
#include "toolkit/commandbars/bars/tracking/KTPCommandBarKeyboardTip.h"

#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"

BEGIN_MESSAGE_MAP(CKTPCommandBarKeyboardTip, CWnd)
  ON_WM_PAINT()
  ON_WM_NCHITTEST()
END_MESSAGE_MAP()

CKTPCommandBarKeyboardTip::CKTPCommandBarKeyboardTip(CKTPCommandBars* pCommandBars, CObject* pOwner,
                                                     LPCWSTR lpszCaption, int x, int y, int nAlign, BOOL bEnabled)
    : m_strCaption(lpszCaption ? lpszCaption : L""),
      m_pOwner(pOwner),
      m_ptAnchor(x, y),
      m_bEnabled(bEnabled),
      m_pCommandBars(pCommandBars),
      m_nAlign(nAlign) {}

CKTPCommandBarKeyboardTip::~CKTPCommandBarKeyboardTip() {
  // Done here, while this class's message map still applies; by the time CWnd's own destructor
  // runs, the derived part is gone.
  if (::IsWindow(GetSafeHwnd())) DestroyWindow();
}

CRect CKTPCommandBarKeyboardTip::GetTipClientRect() const {
  if (!::IsWindow(GetSafeHwnd())) return m_rcClient;
  CRect rc;
  ::GetClientRect(GetSafeHwnd(), &rc);
  return rc;
}

void CKTPCommandBarKeyboardTip::OnPaint() {
  CPaintDC dc(this);
  CKTPPaintManager* pPaintManager = m_pCommandBars ? m_pCommandBars->GetPaintManager() : nullptr;
  if (!pPaintManager) pPaintManager = KTPPaintManager();
  pPaintManager->DrawKeyboardTip(&dc, this, FALSE);
}

LRESULT CKTPCommandBarKeyboardTip::OnNcHitTest(CPoint /*point*/) { return HTTRANSPARENT; }
