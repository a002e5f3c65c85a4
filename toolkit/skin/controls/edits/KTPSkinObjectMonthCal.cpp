// The month calendar skin object.
#include "toolkit/skin/controls/edits/KTPSkinObjectMonthCal.h"

#include <commctrl.h>

#include "toolkit/skin/controls/edits/KTPSkinObjectDateTime.h"

IMPLEMENT_DYNCREATE(CKTPSkinObjectMonthCal, CKTPSkinObjectFrame)

BEGIN_MESSAGE_MAP(CKTPSkinObjectMonthCal, CKTPSkinObjectFrame)
  ON_MESSAGE(WM_CREATE, &CKTPSkinObjectMonthCal::OnCreateMessage)
END_MESSAGE_MAP()

void CKTPSkinObjectMonthCal::RefreshMetrics() {
  CKTPSkinObjectFrame::RefreshMetrics();
  KTPSkinSetCalendarColors(this, m_hWnd, MCM_SETCOLOR);
}

LRESULT CKTPSkinObjectMonthCal::OnCreateMessage(WPARAM /*wParam*/, LPARAM lParam) {
  if (OnCreate(reinterpret_cast<LPCREATESTRUCTW>(lParam)) == -1) return -1;
  // The object is attached before the control exists, so colours set then
  // were lost: a calendar created under a skin gets them now.
  if (::IsWindow(m_hWnd) && IsActive() && GetMetrics()) KTPSkinSetCalendarColors(this, m_hWnd, MCM_SETCOLOR);
  return 0;
}
