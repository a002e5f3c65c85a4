#pragma once
// The skin object of toolbar controls: the background, every button (plain,
// split and drop-down, by state: normal, hot, pressed, checked, disabled),
// its image, text and drop-down arrow, and the separators, painted from the
// skin's TOOLBAR class into one buffer per paint.
//
// The control's custom-draw protocol is kept: the parent gets the pre-paint
// and post-paint notifications for the whole bar and for each button, may
// skip the default drawing, turn off edges or offsets, and change the state
// a button is drawn in. The tooltip rectangles follow the buttons at every
// paint. Toolbars of a few shell hosts that must paint themselves are
// left to paint into the buffer on their own (decided once, at the first
// paint). The control keeps its behaviour: hot tracking, presses, checks
// and drop-down notifications are its own. One thread: the window's.

#include <windows.h>

#include <commctrl.h>

#include "platform/platform.h"
#include "toolkit/skin/frame/KTPSkinObjectFrame.h"

class CKTPSkinObjectToolBar : public CKTPSkinObjectFrame {
  DECLARE_DYNCREATE(CKTPSkinObjectToolBar)
 public:
  // Skin parts of the TOOLBAR class.
  enum {
    kPartButton = 1,
    kPartSplitButton = 3,
    kPartSplitButtonDropDown = 4,
    kPartSeparator = 5,
    kPartSeparatorVert = 6,
  };

  CKTPSkinObjectToolBar();

  BOOL QueryDrawingEnabled() override;
  BOOL IsDropDownButton(const TBBUTTON& button) const;
  // A split button: its drop-down part is a separate SM_CXMENUCHECK-wide part.
  BOOL IsSplitButton(const TBBUTTON& button) const;
  // The button state for the skin: 4 disabled, 3 pressed, 5 checked, 2 hot,
  // 1 normal, from custom-draw item-state bits.
  static int GetButtonState(UINT nItemState);

  // The whole bar into pDC (client coordinates), buffered.
  void DrawToolBar(CDC* pDC);
  void FillDialogViewBackground();
  // The parent's background under the toolbar (transparent toolbars).
  void DrawParentBackground(CDC* pDC);
  void DrawButton(CDC* pDC, int nIndex);
  void DrawButtonImage(CDC* pDC, int x, int y, int nIndex);
  // With the custom-draw item state the parent left (hot, checked, disabled
  // choose the image list).
  void DrawButtonImage(CDC* pDC, int x, int y, int nIndex, UINT nItemState);
  // Moves the tooltip of every visible button to its rectangle.
  void UpdateToolTipRects();

  // -1 not decided yet, 1 the toolbar paints itself, 0 the object paints it.
  int m_nNativeHost = -1;
  // Image lists (by handle) with 32-bit alpha images (1) or without (0).
  CMap<UINT_PTR, UINT_PTR, int, int> m_mapAlphaImageLists{10};

 protected:
  // Sends NM_CUSTOMDRAW with the stage and the record; the parent's answer.
  LRESULT NotifyCustomDraw(DWORD dwDrawStage, NMTBCUSTOMDRAW* pCustomDraw);
  BOOL IsAlphaImageList(HIMAGELIST hImages);
  void DrawEmbossed(CDC* pDC, HIMAGELIST hImages, int nImage, int x, int y, int cx, int cy);
  void DrawDropDownArrow(CDC* pDC, CRect rc, COLORREF clr);

  // The steps of painting one button (DrawButton), after the parent's
  // pre-paint notification: the layout, the skin's background (unless the
  // parent turned edges off), the image, the text and a plain drop-down's
  // arrow.
  struct CButtonLayout;
  void LayOutButton(CButtonLayout& layout, const RECT& rcText, LRESULT nAnswer);
  void DrawButtonBackground(CDC* pDC, const CButtonLayout& layout);
  void DrawLaidOutButtonImage(CDC* pDC, const CButtonLayout& layout);
  void DrawButtonLabel(CDC* pDC, const CButtonLayout& layout);
  void DrawButtonDropDownArrow(CDC* pDC, const CButtonLayout& layout);

  LRESULT OnPaintMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnPrintClientMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnEraseBkgndMessage(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()
};
