#pragma once
// The skin object of MDI clients: keeps the skinned frames of the MDI
// children right while the client scrolls, activates, arranges and sizes
// them.
//
// The client is always subclassed, so every message passes through the
// object. While attached it is linked with the skin object of its frame
// window (the frame's m_pMDIClient), holding a reference to that object so
// that the link never outlives it. A maximised skinned child is placed so
// that its skinned borders lie outside the client; during tile and cascade
// each skinned child's WM_NCCALCSIZE is answered by the child's own
// procedure, and the children's frames are repainted afterwards. One
// thread: the window's.

#include <windows.h>

#include "toolkit/skin/frame/KTPSkinObjectFrame.h"

class CKTPSkinObjectMDIClient : public CKTPSkinObjectFrame {
  DECLARE_DYNCREATE(CKTPSkinObjectMDIClient)
 public:
  CKTPSkinObjectMDIClient();

  void OnHookAttached(LPCREATESTRUCTW lpcs, BOOL bAuto) override;
  void OnHookDetached(BOOL bAuto) override;
  BOOL IsDefWindowProcMessage(UINT nMessage) override;

  BOOL m_bArranging = FALSE;
  CKTPSkinObjectFrame* m_pMDIFrame = nullptr;

 protected:
  LRESULT OnScrollMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnActivateOrCalcScroll(WPARAM wParam, LPARAM lParam);
  LRESULT OnSizeMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnArrangeMessage(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()
};
