#include "toolkit/skin/controls/base/KTPSkinObjectPaintDC.h"

#include "toolkit/skin/objects/KTPSkinObject.h"

namespace {

// A WM_PAINT whose wParam is not a DC at all (some programs post WM_PAINT
// with whatever they had) paints as a plain one.
BOOL IsDeviceContext(WPARAM wParam) {
  switch (::GetObjectType(reinterpret_cast<HGDIOBJ>(wParam))) {
    case OBJ_DC:
    case OBJ_MEMDC:
    case OBJ_METADC:
    case OBJ_ENHMETADC:
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

CKTPSkinObjectPaintDC::CKTPSkinObjectPaintDC(CKTPSkinObject* pObject)
    : m_hWnd(pObject ? pObject->GetHandle() : nullptr) {
  const MSG* pMsg = CWnd::GetCurrentMessage();
  if (pMsg && pMsg->message == WM_PAINT && pMsg->hwnd == m_hWnd && pMsg->wParam && IsDeviceContext(pMsg->wParam)) {
    m_bGiven = TRUE;
    Attach(reinterpret_cast<HDC>(pMsg->wParam));
    return;
  }
  if (!Attach(::BeginPaint(m_hWnd, &m_ps))) {
    ::EndPaint(m_hWnd, &m_ps);  // shows the caret BeginPaint hid
    AfxThrowResourceException();
  }
}

CKTPSkinObjectPaintDC::~CKTPSkinObjectPaintDC() {
  // A given DC stays the sender's.
  const HDC hDC = Detach();
  if (!m_bGiven && hDC) ::EndPaint(m_hWnd, &m_ps);
}
