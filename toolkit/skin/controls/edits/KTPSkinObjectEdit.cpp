// The edit skin object.
#include "toolkit/skin/controls/edits/KTPSkinObjectEdit.h"

#include "toolkit/common/system/KTPDpi.h"

// Decides, from the window's state at each request, which WM_CTLCOLOR message asks the parent for
// the edit's brush, and keeps the border off an attached up-down control.
IMPLEMENT_DYNCREATE(CKTPSkinObjectEdit, CKTPSkinObjectUser32Control)

CKTPSkinObjectEdit::CKTPSkinObjectEdit() {
  m_strClassName = L"EDIT";
  m_nCtlColorMessage = WM_CTLCOLOREDIT;
}

UINT CKTPSkinObjectEdit::GetCtlColorMessage() {
  if (!m_hWnd) return m_nCtlColorMessage;
  if (!::IsWindowEnabled(m_hWnd) || (GetStyle() & ES_READONLY)) return WM_CTLCOLORSTATIC;
  return WM_CTLCOLOREDIT;
}

void CKTPSkinObjectEdit::DrawFrame(CDC* pDC) {
  if (pDC && m_hWnd) {
    const HWND hNext = ::GetWindow(m_hWnd, GW_HWNDNEXT);
    CRect rcWindow;
    CRect rcNext;
    CRect rcOverlap;
    if (hNext && hNext != m_hWnd && ::GetWindowRect(m_hWnd, &rcWindow) && ::GetWindowRect(hNext, &rcNext) &&
        rcOverlap.IntersectRect(&rcWindow, &rcNext) && rcOverlap.Width() == KTPDpiHelper()->ScaleX(2)) {
      // GetWindowRect answers in screen coordinates, while the frame is drawn from the window's
      // own corner, so the overlap is shifted before it is clipped out.
      rcOverlap.OffsetRect(-rcWindow.left, -rcWindow.top);
      pDC->ExcludeClipRect(&rcOverlap);
    }
  }
  CKTPSkinObjectUser32Control::DrawFrame(pDC);
}
