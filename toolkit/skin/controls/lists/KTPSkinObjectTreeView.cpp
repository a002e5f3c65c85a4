// The tree view skin object.
#include "toolkit/skin/controls/lists/KTPSkinObjectTreeView.h"

#include <commctrl.h>

#include "toolkit/skin/controls/lists/KTPSkinControlColors.h"
#include "toolkit/skin/manager/KTPSkinManager.h"

IMPLEMENT_DYNCREATE(CKTPSkinObjectTreeView, CKTPSkinObjectComCtl32Control)

BEGIN_MESSAGE_MAP(CKTPSkinObjectTreeView, CKTPSkinObjectComCtl32Control)
  ON_MESSAGE(WM_CREATE, &CKTPSkinObjectTreeView::OnCreateMessage)
END_MESSAGE_MAP()

CKTPSkinObjectTreeView::CKTPSkinObjectTreeView() {
  m_strClassName = L"TREEVIEW";
  m_nCtlColorMessage = WM_CTLCOLORLISTBOX;
}

void CKTPSkinObjectTreeView::OnSkinChanged(BOOL bPrevState, BOOL bNewState) {
  if (bNewState) {
    ::SendMessageW(m_hWnd, TVM_SETBKCOLOR, 0, GetColor(COLOR_WINDOW));
    ::SendMessageW(m_hWnd, TVM_SETTEXTCOLOR, 0, GetColor(COLOR_WINDOWTEXT));
    ::SendMessageW(m_hWnd, TVM_SETLINECOLOR, 0, GetColor(COLOR_GRAYTEXT));
  } else {
    // The control's own defaults, not the system colours of the moment.
    ::SendMessageW(m_hWnd, TVM_SETBKCOLOR, 0, static_cast<LPARAM>(-1));
    ::SendMessageW(m_hWnd, TVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(-1));
    ::SendMessageW(m_hWnd, TVM_SETLINECOLOR, 0, CLR_DEFAULT);
  }
  CKTPSkinObjectComCtl32Control::OnSkinChanged(bPrevState, bNewState);
}

void CKTPSkinObjectTreeView::OnHookAttached(LPCREATESTRUCTW lpcs, BOOL bAuto) {
  CKTPSkinObjectComCtl32Control::OnHookAttached(lpcs, bAuto);
  // Made without a skin (no message reaches this object then): the
  // library's colours may still be those of a skin that has gone.
  if (!m_pManager || !m_pManager->IsEnabled() || !GetSchema()) KTPSkinRestoreControlColors(m_hWnd);
}

LRESULT CKTPSkinObjectTreeView::OnCreateMessage(WPARAM /*wParam*/, LPARAM lParam) {
  if (OnCreate(reinterpret_cast<LPCREATESTRUCTW>(lParam)) == -1) return -1;
  if (m_pManager && m_pManager->IsEnabled() && GetSchema()) {
    ::SendMessageW(m_hWnd, TVM_SETBKCOLOR, 0, GetColor(COLOR_WINDOW));
    ::SendMessageW(m_hWnd, TVM_SETTEXTCOLOR, 0, GetColor(COLOR_WINDOWTEXT));
    // An unfocused selection is drawn in the library's face colour under
    // the text colour set above: both must come from the same skin.
    KTPSkinReadControlColors(m_hWnd);
  }
  return 0;
}
