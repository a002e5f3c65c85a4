#pragma once
// The skin object of date-time pickers. The picker paints its own fields
// into an off-screen buffer; the skin's COMBOBOX border and drop-down
// button and, for a picker that allows no date, the BUTTON class's check
// box are painted over them, and the buffer reaches the screen in one step.
// The drop-down calendar takes the skin's colours. Hot tracking, focus and
// the colour message are the combo box's. One thread: the window's.

#include <windows.h>

#include "toolkit/skin/controls/edits/KTPSkinObjectComboBox.h"

class CKTPSkinObjectDateTime : public CKTPSkinObjectComboBox {
  DECLARE_DYNCREATE(CKTPSkinObjectDateTime)
 public:
  CKTPSkinObjectDateTime() = default;

  // The frame's refresh, then the skin's colours for the drop-down calendar.
  void RefreshMetrics() override;
  // The skin's box around a picker with a client edge when the skin draws
  // the box from an image; the frame's border otherwise.
  void DrawFrame(CDC* pDC) override;
  void DrawComboBox(CDC* pDC) override;

  // 4 disabled, 2 hot (mouse inside or capture held), 1 normal: a picker
  // has no pressed look.
  int GetPickerState() const;
  // The common controls draw their own flat button: version 6.10 or later,
  // or 5.52 or later within version 5, and no client edge.
  BOOL IsNewStyle() const;
  // The strip at the right of the client area where a click opens the
  // calendar.
  CRect GetButtonStrip() const;

 protected:
  void DrawCheckBox(CDC* pDC, const CRect& rcClient, COLORREF clrFill);

  LRESULT OnCreateMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnLButtonDownMessage(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()
};

// Sends the skin's six calendar colours (background, month background,
// text, title background, title text, trailing text) with nMessage
// (DTM_SETMCCOLOR or MCM_SETCOLOR) to hWnd. The title is the active
// caption's, or the selection's when the caption would not stand out from
// the window colour.
class CKTPSkinObject;
void KTPSkinSetCalendarColors(CKTPSkinObject* pObject, HWND hWnd, UINT nMessage);
// Perceived brightness of a colour, 0 to 255.
int KTPSkinCalendarLuma(COLORREF clr);
