#pragma once
// CKTPScrollBarCtrl: a real scroll-bar control (class "SCROLLBAR") whose
// painting and mouse handling are the toolkit's own: the scroll base lays
// it out and runs the press loop, a scroll-bar painter draws it, and the
// scroll commands reach the parent as ordinary WM_HSCROLL / WM_VSCROLL,
// sent synchronously. Range, page and position stay in the system control
// and are set and read with the usual scroll-bar messages; every message
// that would make the system control paint itself is made to repaint ours
// instead.
//
// Created through Create (settings taken in WM_CREATE) or by subclassing an
// existing control (settings taken in PreSubclassWindow). The painter is
// owned and lives as long as the control. The control's window thread only.
//
// CKTPCommandBarScrollBarCtrl draws with the command bars' current look
// (its owner's paint manager, else the process-wide one) instead.

#include <windows.h>

#include "platform/controls/StdControls.h"
#include "toolkit/commandbars/scroll/KTPScrollBase.h"

class CKTPCommandBars;

class CKTPScrollBarCtrl : public CScrollBar, public CKTPScrollBase {
  DECLARE_DYNCREATE(CKTPScrollBarCtrl)
 public:
  CKTPScrollBarCtrl();
  ~CKTPScrollBarCtrl() override;

  // Asks the painter to read its metrics and colours again.
  virtual void RefreshMetrics();
  // Draws the bar on pDC as WM_PAINT does.
  void DrawScrollBarCtrl(CDC* pDC);

  // CKTPScrollBase
  CWnd* GetOwnerWindow() override;
  BOOL IsScrollEnabled() override;
  CKTPScrollBarPaintManager* GetScrollPainter() override;
  void GetScrollRect(CRect& rc) override;
  void QueryScrollInfo(SCROLLINFO* pInfo) override;
  void InvalidateScroll() override;
  void OnAnimationTick() override {}
  void ExecuteScroll(int nCommand, int nPosition) override;

  BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
  void PreSubclassWindow() override;

  BOOL m_bInitFromStyle = TRUE;
  CKTPScrollBarPaintManager* m_pPainter = nullptr;  // owned

 protected:
  int OnCreate(LPCREATESTRUCTW lpCreateStruct);
  void OnPaint();
  LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
  void OnEnable(BOOL bEnable);
  void OnMouseMove(UINT nFlags, CPoint point);
  void OnMouseLeave();
  void OnLButtonDown(UINT nFlags, CPoint point);
  void OnLButtonDblClk(UINT nFlags, CPoint point);
  LRESULT OnSetScrollInfo(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetScrollInfo(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetPos(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetRange(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetRangeRedraw(WPARAM wParam, LPARAM lParam);
  LRESULT OnEnableArrows(WPARAM wParam, LPARAM lParam);
  void OnSetFocus(CWnd* pOldWnd);
  void OnContextMenu(CWnd* pWnd, CPoint pos);
  void OnSysColorChange();
  DECLARE_MESSAGE_MAP()

 private:
  void ReadStyle();
  void SetHotPart(POINT pt);
  void Press(UINT nFlags, CPoint point);
  // The values changed without the system control painting: ours repaints,
  // at once when the caller asked for a redraw.
  void RedrawAfterChange(BOOL bRedraw);
};

class CKTPCommandBarScrollBarCtrl : public CKTPScrollBarCtrl {
  DECLARE_DYNCREATE(CKTPCommandBarScrollBarCtrl)
 public:
  CKTPCommandBarScrollBarCtrl();
  ~CKTPCommandBarScrollBarCtrl() override;

  CKTPScrollBarPaintManager* GetScrollPainter() override;

  CKTPCommandBars* m_pCommandBars = nullptr;  // whose look it draws with; not owned
};
