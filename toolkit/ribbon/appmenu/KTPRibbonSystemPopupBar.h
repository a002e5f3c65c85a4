#pragma once
// The application menu the ribbon's system button opens:
// - CKTPRibbonSystemPopupBar: the menu, with wide borders below the Office
//   2013 look (its foot band holds the foot buttons) and thin ones from it
//   on; the round button under its overlapping top stays clickable;
// - CKTPRibbonSystemPopupBarPage: a page opened beside the menu's left
//   column, as high as the menu's content;
// - CKTPRibbonControlSystemPopupBarButton: a foot button, placed right
//   aligned in the menu's bottom border band.
// UI thread only.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"

class CKTPRibbonPaintManager;

class CKTPRibbonSystemPopupBar : public CKTPPopupBar {
  DECLARE_SERIAL(CKTPRibbonSystemPopupBar)
 public:
  CKTPRibbonSystemPopupBar();
  ~CKTPRibbonSystemPopupBar() override;

  // 6, 18, 6, 29 (scaled) while the look's theme id is below 12, else 2 on
  // every side; stored and returned.
  CRect GetBorders() override;
  // The ordinary popup layout without the foot buttons, which then go right
  // aligned into the bottom border band, last first, 6 (scaled) apart. The
  // size is the ordinary layout's.
  CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
  // The ribbon painter fills the menu; without one, the ordinary frame.
  void DrawBarFrame(CDC* pDC) override;

  // The borders the theme id gives (scaled).
  static CRect BordersForTheme(int nThemeId);

 protected:
  DECLARE_MESSAGE_MAP()
  // Over the system button that opened it, the menu is transparent to the
  // mouse.
  LRESULT OnNcHitTest(CPoint point);
};

class CKTPRibbonSystemPopupBarPage : public CKTPPopupBar {
  DECLARE_SERIAL(CKTPRibbonSystemPopupBarPage)
 public:
  CKTPRibbonSystemPopupBarPage();
  ~CKTPRibbonSystemPopupBarPage() override;

  // Opened from an application menu, at least as high as the menu's content
  // and scrolling beyond it.
  CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
  // Opened from an application menu, level with the top of its content and
  // one (scaled) pixel right of the opening control.
  void AdjustExcludeRect(CRect& rc, BOOL bVertical) override;

  // The application menu holding the control that opened this page, or null.
  CKTPRibbonSystemPopupBar* GetOpeningMenu() const;
};

class CKTPRibbonControlSystemPopupBarButton : public CKTPControlButton {
  DECLARE_SERIAL(CKTPRibbonControlSystemPopupBarButton)
 public:
  CKTPRibbonControlSystemPopupBarButton();
  ~CKTPRibbonControlSystemPopupBarButton() override;

  BOOL IsTransparent() const override;
  // In an application menu measured as a tool-bar control.
  CSize GetSize(CDC* pDC) override;
  void Draw(CDC* pDC) override;
  CSize GetButtonSize() const override;
  CSize GetIconSize() const override;

  BOOL IsInApplicationMenu() const;
};

// The ribbon painter of a bar's look, or null.
CKTPRibbonPaintManager* KTPRibbonPainterOf(CKTPCommandBar* pBar);
