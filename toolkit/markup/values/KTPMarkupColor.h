#pragma once
// CKTPMarkupColor ("Color"): a 32-bit colour, alpha in bits 24-31 above a
// COLORREF. Its text is "#RRGGBB", "#AARRGGBB" or a colour name
// (KTPMarkupColorNames.h); as an element its text content sets the value.

#include "toolkit/markup/model/KTPMarkupObject.h"

class CKTPMarkupColor : public CKTPMarkupObject {
  DECLARE_MARKUPCLASS(CKTPMarkupColor)

 public:
  // Opaque; the default is opaque black.
  explicit CKTPMarkupColor(COLORREF clr = RGB(0, 0, 0));
  CKTPMarkupColor(BYTE nAlpha, COLORREF clr);

  // Alpha << 24 | the COLORREF.
  COLORREF GetValue() const { return m_clrValue; }
  BYTE GetAlpha() const { return static_cast<BYTE>(m_clrValue >> 24); }
  // The COLORREF without alpha.
  COLORREF GetRGB() const { return m_clrValue & 0xFFFFFF; }

  BOOL IsEqual(const CKTPMarkupObject* pObject) const override;
  CKTPMarkupObject* ConvertFrom(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject) const override;
  // Colour text sets the value; other content, or text that names no
  // colour, raises a load error.
  void SetContentObject(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pContent) override;

 private:
  COLORREF m_clrValue;
};
