#pragma once
// The skin object of tab controls: the pane and every tab painted from the
// skin's TAB class (button-style tabs from the BUTTON class's push button),
// with the tab's image and text; owner-draw tab controls get WM_DRAWITEM
// for every tab over the skinned background. The tab under the mouse is
// hot. The control keeps its behaviour (selection, keys, the focus); the
// object reads tab data with the control's own messages at every paint.
//
// The selected tab is drawn last and two pixels larger on every side, so it
// lies over its neighbours and over the pane's edge. One thread: the
// window's.

#include <windows.h>

#include "toolkit/skin/frame/KTPSkinObjectFrame.h"

class CKTPSkinObjectTab : public CKTPSkinObjectFrame {
  DECLARE_DYNCREATE(CKTPSkinObjectTab)
 public:
  // Skin parts of the TAB class.
  enum {
    kPartTopTabItem = 5,
    kPartTopTabItemLeftEdge = 6,
    kPartTopTabItemRightEdge = 7,
    kPartPane = 9,
  };

  CKTPSkinObjectTab();

  // The band the tabs lie in (client coordinates).
  CRect GetHeaderRect();
  // The client background, the pane over everything but the tab band.
  void DrawTabBody(CDC* pDC, CRect rc);
  // The tab band, buffered: body under it, every tab, the selected one last.
  void DrawTabControl(CDC* pDC);
  void DrawTab(CDC* pDC, int nItem);
  void DrawTabItem(CDC* pDC, CRect rc, int nItem, int nCount, BOOL bSelected, BOOL bFocused);
  void DrawTabIcon(CDC* pDC, CRect& rc, int nItem);
  void DrawTabText(CDC* pDC, CRect& rc, int nItem, int nCount, BOOL bSelected, BOOL bFocused);
  // The part and state DrawTabItem uses for a non-button tab.
  int GetItemPart(int nItem, int nCount, BOOL bSelected, BOOL bFocused) const;
  int GetItemState(int nItem, BOOL bSelected, BOOL bFocused) const;
  // The first tab whose rectangle holds the client point, -1 for none.
  int HitTestItem(CPoint point) const;

  // 0 top, TCS_BOTTOM, TCS_VERTICAL (left), TCS_VERTICAL | TCS_BOTTOM (right).
  DWORD GetOrientation() const { return GetStyle() & (TCS_BOTTOM | TCS_VERTICAL); }

  int m_nHotItem = -1;

 protected:
  void SetHotItem(int nItem);
  LRESULT OnPaintMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnEraseBkgndMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnPrintClientMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnMouseMoveMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnMouseLeaveMessage(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()
};
