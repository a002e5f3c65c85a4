#pragma once
// The skin object of track bars: background, focus rectangle, tic marks,
// selection markers, channel and thumb painted from the skin's TRACKBAR
// class into one buffer. The control keeps all behaviour (dragging, keys,
// positions): the channel and thumb rectangles are the control's own, and
// the tics repeat the control's tic layout so that they sit where the
// control would put them. The parent gets the custom-draw notifications in
// the stages the control itself sends them, but cannot suppress a part.
// The selection range of a track bar that has one is highlighted inside the
// channel, as the control shows it.
//
// Vertical track bars keep their layout in horizontal orientation (x and y
// exchanged). One thread: the window's.

#include <windows.h>

#include "toolkit/skin/frame/KTPSkinObjectFrame.h"

class CKTPSkinObjectTrackBar : public CKTPSkinObjectFrame {
  DECLARE_DYNCREATE(CKTPSkinObjectTrackBar)
 public:
  CKTPSkinObjectTrackBar();

  void DrawTrackBar(CDC* pDC);
  // The control's tic layout for the current client size and style.
  void CalcLayout();
  // Thumb length h and half width w for the style.
  static void CalcThumbSize(DWORD dwStyle, int& h, int& w);
  // The channel pixel of a value (horizontal orientation).
  int TicToPixel(int nValue) const;
  // The thumb's part and state as they would be drawn now.
  int GetThumbPart() const;
  int GetThumbState() const;

  int m_nTicFreq = 1;
  BOOL m_bHotThumb = FALSE;
  CRect m_rcChannel;
  int m_nThumbHalfWidth = 0;
  int m_nThumbLength = 0;
  int m_nChannelLength = 0;
  DWORD m_dwLayoutStyle = 0;

 protected:
  void DrawTic(CDC* pDC, int x, int y, int d, COLORREF clr);
  void DrawTics(CDC* pDC, int d, int y);
  // The selection range inside the channel (control coordinates).
  void DrawSelection(CDC* pDC, const CRect& rcChannel);
  // The selection range of a TBS_ENABLESELRANGE bar, when it has one to show.
  BOOL GetSelection(int& nStart, int& nEnd) const;
  // One bar of a tic or marker column: (x, y) with size (cx, cy) in
  // horizontal orientation, exchanged for vertical track bars.
  void FillBar(CDC* pDC, int x, int y, int cx, int cy, COLORREF clr);
  // Sends one NM_CUSTOMDRAW stage to the parent; its answer.
  LRESULT NotifyCustomDraw(HDC hDC, DWORD dwStage, DWORD_PTR dwItemSpec);
  BOOL IsFocusShown() const;
  void UpdateHotThumb(CPoint point);

  LRESULT OnPaintMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnPrintClientMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnEraseBkgndMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetTicFreq(WPARAM wParam, LPARAM lParam);
  LRESULT OnDefaultMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnMouseMoveMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnMouseLeaveMessage(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()
};
