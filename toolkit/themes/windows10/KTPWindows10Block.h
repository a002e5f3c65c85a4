#pragma once
// CKTPWindows10Block<TBase>: the native looks' block of operations over a
// look of the Office 2013 family (TBase derives from
// CKTPCommandBarsOffice2013Theme): each override forwards to the function
// of the same name in CKTPWindows10Overrides, and the three operations the
// block adds come after the Office 2013 look's. The Windows 10 and 11 looks
// and the later development looks stand on it; each keeps its own run-time
// class, whose base stays the Office 2013 look.
#include "toolkit/themes/KTPThemesShared.h"
#include "toolkit/themes/office2013/KTPCommandBarsOffice2013Theme.h"
#include "toolkit/themes/windows10/KTPWindows10Overrides.h"

template <class TBase>
class CKTPWindows10Block : public TBase {
 public:
  CKTPWindows10Block() { this->m_bPopupedFacePushed = TRUE; }

 protected:
  // A look that installs its own painters (see the Office 2013 look).
  explicit CKTPWindows10Block(typename TBase::PaintersOfItsOwn tag) : TBase(tag) { this->m_bPopupedFacePushed = TRUE; }

 public:

  void DrawSplitButtonBackground(CDC* pDC, CKTPControl* pControl, CRect rc) override {
    CKTPWindows10Overrides::DrawSplitButtonBackground(this, pDC, pControl, rc);
  }
  CSize DrawComboBoxControl(CDC* pDC, CKTPControlComboBox* pControl, BOOL bDraw) override {
    return CKTPWindows10Overrides::DrawComboBoxControl(this, pDC, pControl, bDraw);
  }
  COLORREF GetControlTextColor(CKTPControl* pControl) override {
    return CKTPWindows10Overrides::GetControlTextColor(this, pControl);
  }
  void DrawStateBackground(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                           BOOL bPopuped, int nBarType, int nBarPosition) override {
    CKTPWindows10Overrides::DrawStateBackground(this, pDC, rc, bSelected, bPressed, bEnabled, bChecked, bPopuped,
                                                nBarType, nBarPosition);
  }
  void DrawStateBackgroundInPopup(CDC* pDC, CRect rc, BOOL bEnabled, BOOL bSelected, BOOL bPressed, BOOL bChecked,
                                  int nBarType) override {
    CKTPWindows10Overrides::DrawStateBackgroundInPopup(this, pDC, rc, bEnabled, bSelected, bPressed, bChecked,
                                                       nBarType);
  }
  CSize DrawBarGripper(CDC* pDC, CKTPCommandBar* pBar, BOOL bDraw) override {
    return CKTPWindows10Overrides::DrawBarGripper(this, pDC, pBar, bDraw);
  }
  void DrawRectangleEx(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                       BOOL bPopuped, int nBarType, int nBarPosition, int nId) override {
    CKTPWindows10Overrides::DrawRectangleEx(this, pDC, rc, bSelected, bPressed, bEnabled, bChecked, bPopuped,
                                            nBarType, nBarPosition, nId);
  }

  // --- The block's own operations. ---
  // Hands the accent to the frame painter, then to the status-bar painter.
  virtual void SetCustomAccentColor(COLORREF clr) { CKTPWindows10Overrides::SetCustomAccentColor(this, clr); }
  // The frame painter's accent when the status-bar painter shows the same;
  // else -1.
  virtual COLORREF GetCustomAccentColor() { return CKTPWindows10Overrides::GetCustomAccentColor(this); }
  // Two nested one-pixel frames in clrBorder two pixels inside rc, the
  // rest inside filled with clrFill.
  virtual void DrawCheckedFrame(CDC* pDC, CRect rc, COLORREF clrBorder, COLORREF clrFill) {
    ktp_themes_detail::DrawDoubleCheckFrame(pDC, rc, clrBorder, clrFill);
  }
};
