#pragma once
// CKTPControlPopup: the control that owns and opens a popup bar (a menu item
// with a submenu, a menu of a menu bar, a drop-down or split button). It
// holds one reference on its popup bar; a plain copy shares the bar, a
// recursive copy gets a deep clone of it.
//
// The control decides when its popup opens and closes: a click, hovering, a
// key, or the selection moving along a tracking bar (a menu bar carries its
// open menu from item to item). It always opens through its parent bar
// (SetPopuped), which keeps the bar's popped index and tracking mode right,
// and the parent calls OnSetPopup back. A split button (Type 4) has two
// halves: the command half runs the button's press loop, the arrow half
// opens the popup; enabled state 4 disables the popup half, 5 the command
// half, and selection states 4 and 5 mark the hot half. UI thread only.

#include <windows.h>

#include "toolkit/commandbars/controls/KTPControlButton.h"

// RestoreCommandBarList takes the loaded bars as a CKTPCommandBarList.
#include "toolkit/commandbars/persistence/KTPCommandBarList.h"

class CKTPControlPopup : public CKTPControlButton {
  DECLARE_SERIAL(CKTPControlPopup)
 public:
  // Enabled states of a split button beyond TRUE and FALSE.
  static constexpr int kEnabledCommandOnly = 4;  // the popup half is disabled
  static constexpr int kEnabledPopupOnly = 5;    // the command half is disabled
  // Selection states of a split button: the hot half.
  static constexpr int kSelectedCommandHalf = 4;
  static constexpr int kSelectedArrowHalf = 5;

  CKTPControlPopup();
  ~CKTPControlPopup() override;

  // Upper case on a menu bar (not a ribbon) whose owner asks for upper-case
  // top-level menus, in the user's locale; mnemonics are kept.
  CString GetCaption() const override;
  BOOL Compare(CKTPControl* pOther) override;
  CKTPCommandBar* GetCommandBar() override;
  // "CommandBarId" (the popup bar's BarID) after the control's keys.
  void DoPropExchange(CKTPPropExchange* pPX) override;
  void OnKeyboardExecute() override;
  BOOL GetPopuped() const override;
  void Copy(CKTPControl* pSource, BOOL bRecursive = FALSE) override;
  void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
  // Opening needs a popup bar, an enabled popup half and a parent bar with
  // a window; closing always ends the popup bar's tracking.
  BOOL OnSetPopup(BOOL bPopup) override;
  void OnLButtonUp(CPoint point) override;
  BOOL OnLButtonDblClk(CPoint point) override;
  void OnMouseMove(CPoint point) override;
  void OnMouseHover() override;
  BOOL OnSetSelected(int bSelected) override;
  void OnCustomizeDragOver(CKTPControl* pDataObject, CPoint point, DWORD& dropEffect) override;
  // A popup is never dropped into its own popup bar or a bar below it.
  BOOL IsCustomizeDragOverAvail(CKTPCommandBar* pCommandBar, CPoint point, DWORD& dropEffect) override;
  // pCommandBarList is a CKTPCommandBarList; a link it refuses (a bar above
  // the control, too deep, shared too often) leaves the control without one.
  void RestoreCommandBarList(void* pCommandBarList) override;

  // Releases the current popup bar and holds a reference on the new one
  // (null detaches). A popup bar attached this way knows the control as the
  // one it opens from (unless a control it is shared with came first), so
  // its owner chain leads through this control's bar before it first opens.
  void SetCommandBar(CKTPCommandBar* pBar);

  // Shows the rarely used controls of the open menu (the parent's
  // popup-expand timer).
  void ExpandCommandBar();
  // Whether the two controls open the same bar, or one of them lies in the
  // popups below the other.
  BOOL IsInPopupChain(CKTPControlPopup* pOther) const;
  // The rectangle (client coordinates of the parent bar) the open popup
  // must leave uncovered, as the look wants it; the popup bar asks.
  virtual void AdjustExcludeRect(CRect& rc, BOOL bVertical);
  // Joins the control to its open popup by a small shadow around the
  // control, when the look and the popup cast shadows.
  virtual void OnPopupShown();

  BOOL m_bPopup = FALSE;
  CKTPCommandBar* m_pCommandBar = nullptr;
  int m_nCommandBarId = 0;  // the stored bar id of loading, until links are restored
  BOOL m_bShowShadow = TRUE;

 protected:
  // The command half of a split button (client coordinates of the parent).
  CRect GetSplitCommandRect() const;
  // Lights the half of a split button under the point; redraws on a change.
  void UpdateSplitHalf(CPoint point);
};
