#pragma once
// CKTPMarkupTextElement ("TextElement"): the base of every inline. It owns
// the nine text properties: "Background", "Foreground", "FontSize",
// "FontWeight", "FontFamily", "FontStyle", "TextDecorations", "FontQuality"
// and "FontCharset". All are attached (any element may carry them) and all
// inherit, so a value set on a text block, a span, a border or any other
// ancestor reaches every run below it unless a nearer element sets its own.
//
// Scripts see "Tag" (400), "TextDecorations" (503), "FontSize" (504),
// "FontWeight" (505), "FontFamily" (506), "FontStyle" (507), "Background"
// (510) and "Foreground" (511).

#include "toolkit/markup/elements/KTPMarkupFrameworkContentElement.h"

class CKTPMarkupBrush;

// The values of "TextDecorations".
enum : int {
  ktpMarkupTextDecorationNone = 0,
  ktpMarkupTextDecorationUnderline = 1,
  ktpMarkupTextDecorationStrikethrough = 2,
};

class CKTPMarkupTextElement : public CKTPMarkupFrameworkContentElement {
  DECLARE_MARKUPCLASS(CKTPMarkupTextElement)

 public:
  CKTPMarkupTextElement() = default;

  // ---- values (own or inherited) ----
  // NULL when unset.
  CKTPMarkupBrush* GetBackground() const;
  CKTPMarkupBrush* GetForeground() const;
  // 0 (none) when unset.
  int GetTextDecorations() const;

  static CKTPMarkupDependencyProperty* m_pBackgroundProperty;
  static CKTPMarkupDependencyProperty* m_pForegroundProperty;
  static CKTPMarkupDependencyProperty* m_pFontSizeProperty;
  static CKTPMarkupDependencyProperty* m_pFontWeightProperty;
  static CKTPMarkupDependencyProperty* m_pFontFamilyProperty;
  static CKTPMarkupDependencyProperty* m_pFontStyleProperty;
  static CKTPMarkupDependencyProperty* m_pTextDecorationsProperty;
  static CKTPMarkupDependencyProperty* m_pFontQualityProperty;
  static CKTPMarkupDependencyProperty* m_pFontCharsetProperty;

 protected:
  DECLARE_DISPATCH_MAP()

 private:
  // ---- automation ----
  VARIANT GetTagForDispatch();
  void SetTagForDispatch(const VARIANT& varTag);
  long GetTextDecorationsForDispatch() { return GetTextDecorations(); }
  void SetTextDecorationsForDispatch(long nValue);
  long GetFontSizeForDispatch();
  void SetFontSizeForDispatch(long nValue);
  long GetFontWeightForDispatch();
  void SetFontWeightForDispatch(long nValue);
  BSTR GetFontFamilyForDispatch();
  void SetFontFamilyForDispatch(LPCWSTR lpszFamily);
  long GetFontStyleForDispatch();
  void SetFontStyleForDispatch(long nValue);
  LPDISPATCH GetBackgroundForDispatch();
  void SetBackgroundForDispatch(LPDISPATCH pBrush);
  LPDISPATCH GetForegroundForDispatch();
  void SetForegroundForDispatch(LPDISPATCH pBrush);
};
