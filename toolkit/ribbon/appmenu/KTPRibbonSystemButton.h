#pragma once
// CKTPRibbonControlSystemButton: the ribbon's application button. With the
// automatic style it is the round button in the window caption; with any
// other style a button beside the tabs. Its popup is the application menu
// (CKTPRibbonSystemPopupBar) or a backstage view. The ribbon bar owns it as
// its first control. UI thread only.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"

// The system command a double click on the round button sends to a
// top-level site: the close command with the lParam a double click on a
// window's system menu gives.
constexpr WPARAM KTP_RIBBON_SYSTEM_CLOSE_COMMAND = 0xF063;
constexpr LPARAM KTP_RIBBON_SYSTEM_CLOSE_PARAM = 0x1D15;

class CKTPRibbonControlSystemButton : public CKTPControlPopup {
  DECLARE_SERIAL(CKTPRibbonControlSystemButton)
 public:
  CKTPRibbonControlSystemButton();
  ~CKTPRibbonControlSystemButton() override;

  // The popup's caption, upper-cased when the command bars show ribbon tabs
  // in upper case.
  CString GetCaption() const override;
  // A styled button is at least 56 x 23 (scaled).
  CSize GetSize(CDC* pDC) override;
  void Draw(CDC* pDC) override;
  // Closes the popups; then closes a top-level site as its system menu
  // would, or, styled, in a child window or with close-on-double-click off,
  // runs the button.
  BOOL OnLButtonDblClk(CPoint point) override;
  void Copy(CKTPControl* pSource, BOOL bRecursive = FALSE) override;
  // Under a ribbon showing its caption and tabs, the application menu
  // overlaps the lower 18 (scaled) pixels of the round button.
  void AdjustExcludeRect(CRect& rc, BOOL bVertical) override;

  // TRUE when the button's style is not the automatic one.
  BOOL IsStyled() const { return GetStyle() != ktpButtonAutomatic; }
  BOOL GetCloseOnDblClick() const { return m_bCloseOnDblClick; }
  void SetCloseOnDblClick(BOOL bClose) { m_bCloseOnDblClick = bClose; }

  BOOL m_bReserved = FALSE;  // not read by the button itself
  BOOL m_bCloseOnDblClick = TRUE;
};
