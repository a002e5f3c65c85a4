// The list view skin object.
#include "toolkit/skin/controls/lists/KTPSkinObjectListView.h"

#include <commctrl.h>

#include "toolkit/common/system/KTPSystemVersion.h"
#include "toolkit/skin/controls/lists/KTPSkinControlColors.h"
#include "toolkit/skin/manager/KTPSkinManager.h"

// Hands the skin's window and text colours to a list view and takes over thumb scrolling on
// Windows 9x. Colours are sent at two moments: after the control has handled WM_CREATE, if a skin
// is loaded, and at each skin change. OnHookAttached covers the opposite case, a list made without
// a skin, by having the library's colours restored.
IMPLEMENT_DYNCREATE(CKTPSkinObjectListView, CKTPSkinObjectComCtl32Control)

BEGIN_MESSAGE_MAP(CKTPSkinObjectListView, CKTPSkinObjectComCtl32Control)
  ON_MESSAGE(WM_CREATE, &CKTPSkinObjectListView::OnCreateMessage)
  ON_MESSAGE(WM_HSCROLL, &CKTPSkinObjectListView::OnScrollMessage)
  ON_MESSAGE(WM_VSCROLL, &CKTPSkinObjectListView::OnScrollMessage)
END_MESSAGE_MAP()

CKTPSkinObjectListView::CKTPSkinObjectListView() {
  m_strClassName = L"LISTVIEW";
  m_nCtlColorMessage = WM_CTLCOLORLISTBOX;
}

void CKTPSkinObjectListView::OnSkinChanged(BOOL bPrevState, BOOL bNewState) {
  // The colours are set before the base class handles the change. Without a skin they come from
  // GetSysColor rather than from GetColor.
  if (bNewState)
    SetListColors(GetColor(COLOR_WINDOW), GetColor(COLOR_WINDOWTEXT));
  else
    SetListColors(::GetSysColor(COLOR_WINDOW), ::GetSysColor(COLOR_WINDOWTEXT));
  CKTPSkinObjectComCtl32Control::OnSkinChanged(bPrevState, bNewState);
}

void CKTPSkinObjectListView::OnHookAttached(LPCREATESTRUCTW lpcs, BOOL bAuto) {
  CKTPSkinObjectComCtl32Control::OnHookAttached(lpcs, bAuto);
  // Made without a skin (no message reaches this object then): the
  // library's colours may still be those of a skin that has gone.
  if (!m_pManager || !m_pManager->IsEnabled() || !GetSchema()) KTPSkinRestoreControlColors(m_hWnd);
}

LRESULT CKTPSkinObjectListView::OnCreateMessage(WPARAM /*wParam*/, LPARAM lParam) {
  // The control must have been created first, as the colour messages below need it; -1 is passed
  // on and makes the window's creation fail.
  if (OnCreate(reinterpret_cast<LPCREATESTRUCTW>(lParam)) == -1) return -1;
  if (m_pManager && m_pManager->IsEnabled() && GetSchema()) {
    SetListColors(GetColor(COLOR_WINDOW), GetColor(COLOR_WINDOWTEXT));
    // Selections are drawn in the library's own copy of the system colours.
    KTPSkinReadControlColors(m_hWnd);
  }
  return 0;
}

void CKTPSkinObjectListView::SetListColors(COLORREF clrBack, COLORREF clrText) {
  ::SendMessageW(m_hWnd, LVM_SETBKCOLOR, 0, clrBack);
  ::SendMessageW(m_hWnd, LVM_SETTEXTCOLOR, 0, clrText);
  ::SendMessageW(m_hWnd, LVM_SETTEXTBKCOLOR, 0, clrBack);
}

LRESULT CKTPSkinObjectListView::OnScrollMessage(WPARAM wParam, LPARAM lParam) {
  const MSG* pMsg = GetCurrentMessage();
  // One handler serves both directions, so the message itself has to tell which bar moved.
  const BOOL bHorz = pMsg && pMsg->message == WM_HSCROLL;
  const UINT nCode = LOWORD(wParam);
  // A non-zero lParam means a scroll bar control sent the message, not the window's own bar.
  if (lParam || !KTPSystemVersion()->IsWin9x() || (nCode != SB_THUMBPOSITION && nCode != SB_THUMBTRACK))
    return OnScrollThenCheck(wParam, lParam);
  const int nPos = static_cast<short>(HIWORD(wParam));
  // TRUE asks for the small-icon spacing: width in the low word, height in the high word.
  // LVM_SCROLL takes a distance, so a vertical thumb going from 10 to 12 with a height of 17
  // scrolls by 2 * 17 = 34.
  const auto dwSpacing = static_cast<DWORD>(::SendMessageW(m_hWnd, LVM_GETITEMSPACING, TRUE, 0));
  if (bHorz)
    ::SendMessageW(m_hWnd, LVM_SCROLL, (nPos - ::GetScrollPos(m_hWnd, SB_HORZ)) * LOWORD(dwSpacing), 0);
  else
    ::SendMessageW(m_hWnd, LVM_SCROLL, 0, (nPos - ::GetScrollPos(m_hWnd, SB_VERT)) * HIWORD(dwSpacing));
  return 0;
}
