#pragma once
// The skin object of rebars: the whole control painted from the skin's
// REBAR class (background, then per band its bitmap, gripper, image,
// title and chevron, then the etched band borders). The band children
// (tool bars, edits ...) paint themselves over it; the rebar keeps its
// layout, dragging and chevron tracking.
//
// A vertical rebar shows the background only. One thread: the window's.

#include <windows.h>

#include <commctrl.h>

#include "toolkit/skin/frame/KTPSkinObjectFrame.h"

class CKTPSkinManagerClass;

class CKTPSkinObjectReBar : public CKTPSkinObjectFrame {
  DECLARE_DYNCREATE(CKTPSkinObjectReBar)
 public:
  // Parts of the REBAR class.
  static constexpr int kPartGripper = 1;
  static constexpr int kPartChevron = 4;
  static constexpr int kPartBackground = 6;

  CKTPSkinObjectReBar();

  // Paints the whole client area into pDC (buffered, copied once).
  virtual void DrawReBar(CDC* pDC);

  // The chevron state drawn for a band's chevron state flags: pressed 3,
  // hot 2, else 1 (a combination of flags is drawn normal).
  static int ChevronState(UINT uChevronState);

  // One band: its bitmap, gripper, image, title and chevron, in that order
  // from its left edge.
  void DrawBand(CDC* pDC, CKTPSkinManagerClass* pClass, const CRect& rcBand, const REBARBANDINFOW& band,
                int nBandCount);

  // Where a band's chevron goes: the place the control gives; where it
  // gives none, the right end of a chevron band narrower than its ideal
  // width (the room the control left beside the child, else the skin's
  // chevron width). Empty: no chevron.
  CRect GetChevronRect(CKTPSkinManagerClass* pClass, const CRect& rcBand, const REBARBANDINFOW& band) const;

 protected:
  void DrawBandBorders(CDC* pDC, const CRect& rcClient, int nBandCount);
  // Reads one band's information (title into szText) and rectangle.
  BOOL GetBand(int nBand, REBARBANDINFOW& band, LPWSTR szText, int cchText, CRect& rcBand) const;

  LRESULT OnPaintMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnPrintClientMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnEraseBkgndMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnCreateMessage(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()
};
