#pragma once
// CKTPRibbonBackstageButton: the push button of the backstage view's pages.
//
// A CKTPButton that can show a keyboard-tip box (its character set by the
// page's tab each time the view opens), cast a shadow under its face and,
// in tab style, mark the right edges of the page's separator windows it
// overlaps and show a glyph when checked. A new button draws with the
// resource look's backstage theme; SetTheme(int) picks the backstage
// variant of a numbered look, or the plain button themes for the others.
// UI thread only.

#include <windows.h>

#include <vector>

#include "toolkit/tabs/buttons/KTPButton.h"
#include "toolkit/tabs/buttons/KTPButtonThemeOffice2013.h"
#include "toolkit/tabs/buttons/KTPButtonThemeResource.h"
#include "toolkit/tabs/buttons/KTPButtonThemeVisualStudio2015.h"

// wParam: the keyboard tip's single character; the answer is 0.
constexpr UINT WM_KTPBACKSTAGE_SETKEYTIP = 0x2873;
// wParam: whether the tip box shows; the answer is 0. The sender redraws.
constexpr UINT WM_KTPBACKSTAGE_SHOWKEYTIP = 0x2874;

class CKTPRibbonBackstageButton : public CKTPButton {
  DECLARE_DYNCREATE(CKTPRibbonBackstageButton)
 public:
  CKTPRibbonBackstageButton();

  using CKTPButton::SetTheme;
  BOOL SetTheme(int nTheme) override;

  BOOL GetShowShadow() const { return m_bShowShadow; }
  void ShowShadow(BOOL bShow) { m_bShowShadow = bShow; }
  BOOL GetTabStyle() const { return m_bTabStyle; }
  void SetTabStyle(BOOL bTabStyle) { m_bTabStyle = bTabStyle; }
  BOOL IsKeyboardTipShown() const { return m_bShowKeyboardTip; }
  const CString& GetKeyboardTip() const { return m_strKeyboardTip; }

  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

 protected:
  BOOL m_bShowShadow = FALSE;
  BOOL m_bTabStyle = FALSE;
  BOOL m_bShowKeyboardTip = FALSE;
  CString m_strKeyboardTip;
};

// What the backstage faces share.
namespace ktp_backstage {
// The right edges (1 px scaled, full height) of the page-separator windows
// among the button's siblings that overlap it, in its client coordinates.
std::vector<CRect> FindSeparatorStrips(CKTPButton* pButton);
// The tip box of a shown keyboard tip, drawn with the font and colour of
// the nearest backstage view above the button; nothing without one.
void DrawButtonKeyboardTip(CDC* pDC, CKTPButton* pButton);
}  // namespace ktp_backstage

class CKTPRibbonBackstageButtonThemeResource : public CKTPButtonThemeResource {
  DECLARE_DYNAMIC(CKTPRibbonBackstageButtonThemeResource)
 public:
  CKTPRibbonBackstageButtonThemeResource();
  void DrawButton(CDC* pDC, CKTPButton* pButton) override;
  void DrawButtonBackground(CDC* pDC, CKTPButton* pButton) override;
};

class CKTPRibbonBackstageButtonThemeOffice2013 : public CKTPButtonThemeOffice2013 {
  DECLARE_DYNAMIC(CKTPRibbonBackstageButtonThemeOffice2013)
 public:
  CKTPRibbonBackstageButtonThemeOffice2013();
  void DrawButton(CDC* pDC, CKTPButton* pButton) override;
  void DrawButtonBackground(CDC* pDC, CKTPButton* pButton) override;
};

// The strips of a tab-style button in the page separators' colour
// ("CommandBars.Ribbon.Backstage", "PageSeparator").
void KTPBackstageFillSeparatorStrips(CDC* pDC, CKTPButton* pButton);

// The Visual Studio and Windows variants: their own face with the strips
// under it; they never draw a keyboard tip.
#define KTP_DECLARE_BACKSTAGE_BUTTON_THEME(class_name, base_name)          \
  class class_name : public base_name {                                    \
    DECLARE_DYNAMIC(class_name)                                            \
   public:                                                                 \
    class_name() { m_bOffsetHiliteText = FALSE; }                          \
    void DrawButtonBackground(CDC* pDC, CKTPButton* pButton) override {    \
      KTPBackstageFillSeparatorStrips(pDC, pButton);                       \
      base_name::DrawButtonBackground(pDC, pButton);                       \
    }                                                                      \
  };

KTP_DECLARE_BACKSTAGE_BUTTON_THEME(CKTPRibbonBackstageButtonThemeVisualStudio2015, CKTPButtonThemeVisualStudio2015)
KTP_DECLARE_BACKSTAGE_BUTTON_THEME(CKTPRibbonBackstageButtonThemeVisualStudio2017, CKTPButtonThemeVisualStudio2017)
KTP_DECLARE_BACKSTAGE_BUTTON_THEME(CKTPRibbonBackstageButtonThemeVisualStudio2019, CKTPButtonThemeVisualStudio2019)
KTP_DECLARE_BACKSTAGE_BUTTON_THEME(CKTPRibbonBackstageButtonThemeVisualStudio2022, CKTPButtonThemeVisualStudio2022)
KTP_DECLARE_BACKSTAGE_BUTTON_THEME(CKTPRibbonBackstageButtonThemeNativeWindows10, CKTPButtonThemeNativeWindows10)
KTP_DECLARE_BACKSTAGE_BUTTON_THEME(CKTPRibbonBackstageButtonThemeNativeWindows11, CKTPButtonThemeNativeWindows11)
#undef KTP_DECLARE_BACKSTAGE_BUTTON_THEME
