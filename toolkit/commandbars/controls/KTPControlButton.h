#pragma once
// CKTPControlButton: the plain push button of a command bar and the base of
// nearly every concrete control. It adds its click behaviour to the control:
// on a tool bar a press runs the press loop and the release inside executes;
// on a popup bar the release executes. UI thread only.

#include <windows.h>

// (declared first: the control header names it in a record before its class)
class CKTPControl;
#include "toolkit/commandbars/controls/KTPControl.h"

class CKTPControlButton : public CKTPControl {
  DECLARE_SERIAL(CKTPControlButton)
 public:
  CKTPControlButton();
  ~CKTPControlButton() override;

  void DoPropExchange(CKTPPropExchange* pPX) override;
  void Copy(CKTPControl* pSource, BOOL bRecursive = FALSE) override;
  void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
  void OnLButtonUp(CPoint point) override;
  CKTPControl* Clone(BOOL bRecursive = FALSE) override;

  // The extended style word the looks may read; copied with the control.
  DWORD GetStyleEx() const { return m_dwStyleEx; }
  void SetStyleEx(DWORD dwStyleEx) { m_dwStyleEx = dwStyleEx; }

  // The ribbon size (2 icon only, 3 small, 4 large; 0 none) a ribbon group
  // gives this button when its icon is a vector icon, which draws at every
  // size and so would always count as large. Copied with the control.
  int GetPreferredRibbonSize() const { return m_nPreferredRibbonSize; }
  void SetPreferredRibbonSize(int nSize) { m_nPreferredRibbonSize = nSize >= 2 && nSize <= 4 ? nSize : 0; }

  DWORD m_dwStyleEx = 0;
  int m_nPreferredRibbonSize = 0;
};
