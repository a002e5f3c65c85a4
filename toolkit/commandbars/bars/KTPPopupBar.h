#pragma once
// CKTPPopupBar: the command bar that drops down from a popup control (menus,
// submenus, context menus, the drop-down parts of other controls). Here it
// is the data a popup control attaches and a menu is imported into; its
// window, placement, scrolling and expansion come with the popup's own
// behaviour. Reference counted like every bar; the opening control holds it.

#include <windows.h>

#include "toolkit/commandbars/bars/KTPCommandBar.h"

class CKTPPopupBar : public CKTPCommandBar {
  DECLARE_SERIAL(CKTPPopupBar)
 public:
  CKTPPopupBar();
  ~CKTPPopupBar() override;

  // A bar of the configurable popup-bar class (CKTPPopupBar unless an
  // application set another class derived from it) with its owner set.
  // Null when the class cannot be created.
  static CKTPPopupBar* CreatePopupBar(CKTPCommandBars* pCommandBars);
  // The class CreatePopupBar makes; null or a class not derived from
  // CKTPPopupBar restores the default.
  static void SetPopupBarClass(CRuntimeClass* pClass);
  static CRuntimeClass* GetPopupBarClass();

  BOOL IsPopupBar() const override;
  CKTPCommandBar* GetParentCommandBar() const override;
  void Copy(CKTPCommandBar* pCommandBar, BOOL bRecursive = FALSE) override;
  CKTPCommandBar* Clone(BOOL bRecursive = FALSE) override;

  CKTPControlPopup* GetControlPopup() const { return m_pControlPopup; }
  void SetControlPopup(CKTPControlPopup* pControlPopup) { m_pControlPopup = pControlPopup; }

  CKTPControlPopup* m_pControlPopup = nullptr;  // the opening control, not held
  BOOL m_bTearOffPopup = FALSE;
  CString m_strTearOffCaption;
  int m_nTearOffId = 0;
  int m_nTearOffWidth = 0;
  BOOL m_bShowShadow = TRUE;
  CRect m_rcBorders{2, 4, 2, 4};  // at 96 DPI
  BOOL m_bDoubleGripper = FALSE;
  BOOL m_bContextMenu = FALSE;
};

// CKTPPopupToolBar: a popup bar whose controls are laid out in tool-bar rows
// (the expand popup of a tool bar, drop-down palettes).
class CKTPPopupToolBar : public CKTPPopupBar {
  DECLARE_SERIAL(CKTPPopupToolBar)
 public:
  CKTPPopupToolBar();

  // A bar of the configurable popup-tool-bar class (CKTPPopupToolBar unless
  // an application set another class derived from it) with its owner set.
  static CKTPPopupToolBar* CreatePopupToolBar(CKTPCommandBars* pCommandBars);
  static void SetPopupToolBarClass(CRuntimeClass* pClass);
  static CRuntimeClass* GetPopupToolBarClass();

  CKTPCommandBar* Clone(BOOL bRecursive = FALSE) override;
};
