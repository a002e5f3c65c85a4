#pragma once
// The drawing the native Windows 10 and 11 looks and the later development
// looks share on top of the Office 2013 look, as functions of the look: a
// look of that family overrides each operation below by calling the
// function of the same name here, so that none of them has to derive from
// another's class for it.
//
// - Split buttons are one state face with a line before the arrow part
//   while checked and hot.
// - A popped-up control off the menu bar takes the pushed colours.
// - Menus paint their rows from the combo-box and tool-bar sets.
// - A docked tool bar at the top or bottom has a 20-pixel gripper of three
//   dotted columns (KTPThemesShared.h, as the 2012 development look's).
// - A checked menu item without a command id gets a double frame in the
//   check-mark set's colours (KTPThemesShared.h, as the 2012 development
//   look's checked menu cell).
// - The accent: handed to the frame and then to the status-bar painter;
//   read back only while both show the same colour.
//
// UI thread only.
#include <windows.h>

#include "platform/platform.h"

class CKTPCommandBar;
class CKTPCommandBarsOffice2013Theme;
class CKTPControl;
class CKTPControlComboBox;

class CKTPWindows10Overrides {
 public:
  CKTPWindows10Overrides() = delete;

  static void DrawSplitButtonBackground(CKTPCommandBarsOffice2013Theme* pLook, CDC* pDC, CKTPControl* pControl,
                                        CRect rc);
  static CSize DrawComboBoxControl(CKTPCommandBarsOffice2013Theme* pLook, CDC* pDC, CKTPControlComboBox* pControl,
                                   BOOL bDraw);
  static COLORREF GetControlTextColor(CKTPCommandBarsOffice2013Theme* pLook, CKTPControl* pControl);
  // With szRound set, the face is a rounded rectangle of that corner.
  static void DrawStateBackground(CKTPCommandBarsOffice2013Theme* pLook, CDC* pDC, CRect rc, BOOL bSelected,
                                  BOOL bPressed, BOOL bEnabled, BOOL bChecked, BOOL bPopuped, int nBarType,
                                  int nBarPosition, CSize szRound = CSize(0, 0));
  static void DrawStateBackgroundInPopup(CKTPCommandBarsOffice2013Theme* pLook, CDC* pDC, CRect rc, BOOL bEnabled,
                                         BOOL bSelected, BOOL bPressed, BOOL bChecked, int nBarType);
  static CSize DrawBarGripper(CKTPCommandBarsOffice2013Theme* pLook, CDC* pDC, CKTPCommandBar* pBar, BOOL bDraw);
  static void DrawRectangleEx(CKTPCommandBarsOffice2013Theme* pLook, CDC* pDC, CRect rc, BOOL bSelected,
                              BOOL bPressed, BOOL bEnabled, BOOL bChecked, BOOL bPopuped, int nBarType,
                              int nBarPosition, int nId);

  // The operations the family appends after the Office 2013 look's (the
  // third, DrawCheckedFrame, is ktp_themes_detail::DrawDoubleCheckFrame).
  static void SetCustomAccentColor(CKTPCommandBarsOffice2013Theme* pLook, COLORREF clr);
  static COLORREF GetCustomAccentColor(CKTPCommandBarsOffice2013Theme* pLook);
};
