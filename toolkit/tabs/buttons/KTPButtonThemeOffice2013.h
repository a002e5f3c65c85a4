#pragma once
// CKTPButtonThemeOffice2013: flat faces in one-pixel borders, flat marks and
// line group boxes, all in a colour set read from the theme INI's section
// "Controls.Button" (KTPIniColor), each key falling back to a built-in
// default. No system colour is read: the set is the theme's alone.
//
// The look of the Visual Studio 2015 family is this one with other
// defaults: a derived look passes its own table of defaults to the
// protected constructor and needs no drawing of its own.
#include <array>

#include "toolkit/tabs/buttons/KTPButtonThemeUltraFlat.h"

class CKTPButtonThemeOffice2013 : public CKTPButtonThemeUltraFlat {
  DECLARE_DYNAMIC(CKTPButtonThemeOffice2013)
 public:
  // Colour numbers of the seven colours this look adds to the ultra-flat
  // fifteen (GetThemeColor).
  enum {
    colorBorder = 16,
    colorBorderDisabled = 17,
    colorBackDisabled = 18,
    colorMark = 19,
    colorMarkHot = 20,
    colorMarkPushed = 21,
    colorMarkDisabled = 22,
  };

  // The keys of "Controls.Button" and the colour each sets, in the order of
  // a table of defaults.
  struct ColorKey {
    LPCWSTR lpszKey;
    int nColor;
  };
  static constexpr int kColorKeyCount = 17;
  static const ColorKey kColorKeys[kColorKeyCount];
  using ColorDefaults = std::array<COLORREF, kColorKeyCount>;

  CKTPButtonThemeOffice2013();

  void DrawButtonBackground(CDC* pDC, CKTPButton* pButton) override;
  void RefreshMetrics(CKTPButton* pButton) override;
  void DrawPushButtonDropDown(CDC* pDC, CKTPButton* pButton) override;
  COLORREF GetTextColor(CKTPButton* pButton) override;
  void DrawCheckBoxMark(CDC* pDC, CKTPButton* pButton) override;
  void DrawRadioButtonMark(CDC* pDC, CKTPButton* pButton) override;
  void DrawGroupBox(CDC* pDC, CKTPButton* pButton) override;

  // Colours 1 to 22 (the ultra-flat fifteen and this look's seven); null
  // for another index.
  CKTPPaintManagerColor* GetThemeColor(int nIndex);

 protected:
  CKTPButtonThemeOffice2013(int nTheme, const ColorDefaults& defaults);

  // The caption, icon and arrow stay put when the button is pushed.
  BOOL IsContentOffset(CKTPButton* /*pButton*/) override { return FALSE; }

  // The face is left to the visual style, or not drawn for an idle flat
  // button: FALSE when the caller draws no face of its own.
  BOOL DrawsOwnFace(CDC* pDC, CKTPButton* pButton);
  // A default push button in the hot colours: half way to the pushed ones.
  COLORREF DefaultHotBack() const;
  COLORREF DefaultHotBorder() const;
  // Fill, glyph and frame of a check or radio mark in the current state.
  void CheckMarkColors(CKTPButton* pButton, COLORREF* pclrFill, COLORREF* pclrMark, COLORREF* pclrFrame);

  CKTPPaintManagerColor m_crBorder;
  CKTPPaintManagerColor m_crBorderDisabled;
  CKTPPaintManagerColor m_crBackDisabled;
  CKTPPaintManagerColor m_crCheckMark;
  CKTPPaintManagerColor m_crCheckMarkHot;
  CKTPPaintManagerColor m_crCheckMarkPushed;
  CKTPPaintManagerColor m_crCheckMarkDisabled;

 private:
  const ColorDefaults* m_pDefaults;
};
