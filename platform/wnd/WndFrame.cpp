// Finding the frame a window lies in. The frame classes themselves are a
// layer above; a window recognises one through the virtual IsFrameWnd. The
// frame type is incomplete here: CFrameWnd derives from CWnd alone, first
// and without virtual bases, so both pointers share one address.
#include "platform/wnd/Wnd.h"

BOOL CWnd::IsFrameWnd() const { return FALSE; }

CFrameWnd* CWnd::GetParentFrame() const {
  if (m_hWnd == nullptr) return nullptr;
  for (HWND hWnd = ::GetParent(m_hWnd); hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
    CWnd* pWnd = FromHandlePermanent(hWnd);
    if (pWnd != nullptr && pWnd->IsFrameWnd()) return reinterpret_cast<CFrameWnd*>(pWnd);
  }
  return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const {
  if (m_hWnd == nullptr) return nullptr;
  CWnd* pFrame = const_cast<CWnd*>(this);
  if (!IsFrameWnd()) pFrame = reinterpret_cast<CWnd*>(GetParentFrame());
  while (pFrame != nullptr) {
    CWnd* pParent = reinterpret_cast<CWnd*>(pFrame->GetParentFrame());
    if (pParent == nullptr) break;
    pFrame = pParent;
  }
  return reinterpret_cast<CFrameWnd*>(pFrame);
}
