#pragma once
// The skin object of header controls (column headers of list views and
// stand-alone headers): every item painted from the skin's HEADER class
// (background by state, image, text, sort arrow), owner-draw items handed
// to the parent, the item under the mouse hot and, while the button is
// held on it, pressed. The control keeps clicking and divider dragging.

#include <windows.h>

#include <commctrl.h>

#include "toolkit/skin/frame/KTPSkinObjectFrame.h"

class CKTPSkinObjectHeader : public CKTPSkinObjectFrame {
  DECLARE_DYNCREATE(CKTPSkinObjectHeader)
 public:
  CKTPSkinObjectHeader();
  void DrawHeader(CDC* pDC);
  void DrawHeaderItem(CDC* pDC, int nIndex, CRect rc, int nState);
  // The item under a client point, -1 for none.
  int HitTestItem(CPoint point, UINT* pFlags = nullptr) const;

  BOOL m_bLButtonDown = FALSE;
  int m_nHotItem = -1;

 protected:
  void SetHotItem(int nItem);
  // The sort arrow after the item's text (an item without an image), rcText
  // ending where it starts.
  void DrawHeaderSortArrow(CDC* pDC, const HDITEMW& item, const CRect& rc, int cxText, int cxEdge, CRect& rcText);
  LRESULT OnPaintMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnPrintClientMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnLButtonDownMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnLButtonUpMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnMouseMoveMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnMouseLeaveMessage(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()
};
