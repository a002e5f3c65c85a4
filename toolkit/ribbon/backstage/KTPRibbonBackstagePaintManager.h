#pragma once
// CKTPRibbonBackstagePaintManager: the metrics of the backstage view's menu
// column and the drawing of its background, items and keyboard tips.
//
// The base gives the metrics (96-DPI values, scaled when read) and the tip
// box, and draws no background or items; CKTPRibbonBackstageViewThemeResource
// draws them with the resource theme's images ("BackstageTopBorder",
// "BackstageMenuBackground", "BackstageMenuCommand", "BackstageMenuPage",
// "BackstageMenuPageGlyph"), each optional. Owned by its view.

#include <windows.h>

#include "platform/platform.h"

class CKTPControl;
class CKTPPaintManager;
class CKTPRibbonBackstageView;

class CKTPRibbonBackstagePaintManager {
 public:
  CKTPRibbonBackstagePaintManager() = default;
  virtual ~CKTPRibbonBackstagePaintManager() = default;
  CKTPRibbonBackstagePaintManager(const CKTPRibbonBackstagePaintManager&) = delete;
  CKTPRibbonBackstagePaintManager& operator=(const CKTPRibbonBackstagePaintManager&) = delete;

  virtual void FillBackstage(CDC* pDC, CKTPRibbonBackstageView* pView);
  virtual void DrawControl(CDC* pDC, CKTPRibbonBackstageView* pView, CKTPControl* pControl);
  virtual void DrawKeyboardTip(CDC* pDC, CKTPPaintManager* pPaintManager, CKTPControl* pControl);
  virtual int GetCommandHeight() const;
  virtual int GetTabHeight() const;
  virtual int GetMenuItemMargin() const;
  virtual int GetCommandSpacing() const;
  virtual int GetTabSpacing() const;
  virtual int GetCommandTextIndent() const;
  virtual int GetIconTextGap() const;
  virtual int GetSeparatorHeight() const;

  // The tip box at the top-left of rcAnchor: max(16, 6 + text width) by
  // max(15, 2 + text height), scaled; filled with clrBack, framed in the
  // button-shadow colour, the text centred in the info-text colour (grey
  // text when disabled). Shared with the backstage buttons' tips.
  static CRect DrawTipBox(CDC* pDC, const CRect& rcAnchor, const CString& strTip, CFont* pFont, COLORREF clrBack,
                          BOOL bEnabled);

 protected:
  // 96-DPI values, in declaration order.
  int m_nMenuItemMargin = 6;
  int m_nCommandSpacing = 2;
  int m_nCommandHeight = 26;
  int m_nTabHeight = 37;
  int m_nTabSpacing = 1;
  int m_nCommandTextIndent = 15;
  int m_nIconTextGap = 7;
  int m_nSeparatorHeight = 0;
};

class CKTPRibbonBackstageViewThemeResource : public CKTPRibbonBackstagePaintManager {
 public:
  void FillBackstage(CDC* pDC, CKTPRibbonBackstageView* pView) override;
  void DrawControl(CDC* pDC, CKTPRibbonBackstageView* pView, CKTPControl* pControl) override;
};
