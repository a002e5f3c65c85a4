/*
 * Implements the brush base, the solid colour brush and the key that carries a system colour
 * index. Colour text reaches the base's ConvertFrom, which parses it and returns a solid brush.
 * That brush keeps its colour as a CKTPMarkupColor object in the Color dependency property, and
 * GetColor, IsEqual and the automation getter all read it back through GetColorValue. The class
 * must be registered before a brush can hold a colour.
 */
#include "toolkit/markup/graphics/KTPMarkupBrush.h"

#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/values/KTPMarkupColor.h"
#include "toolkit/markup/values/KTPMarkupColorNames.h"
#include "toolkit/markup/values/KTPMarkupConverters.h"

// ---- CKTPMarkupBrush ---------------------------------------------------------

IMPLEMENT_MARKUPCLASS(nullptr, CKTPMarkupBrush, CKTPMarkupObject)

void CKTPMarkupBrush::RegisterProperties() {}

CKTPMarkupObject* CKTPMarkupBrush::ConvertFrom(CKTPMarkupBuilder*, CKTPMarkupObject* pObject) const {
  const CKTPMarkupString* pText = KTPMarkupAsString(pObject);
  COLORREF clr = 0;
  if (pText == nullptr || !KTPMarkupParseColor(*pText, &clr)) return nullptr;
  // The parser leaves alpha in the top byte: "#80FF0000" arrives as 0x800000FF, so alpha is 0x80
  // and the COLORREF part is red.
  return new CKTPMarkupSolidColorBrush(static_cast<BYTE>(clr >> 24), clr);
}

COLORREF CKTPMarkupBrush::GetColor() const { return 0; }

// ---- CKTPMarkupSolidColorBrush ---------------------------------------------

IMPLEMENT_MARKUPCLASS(L"SolidColorBrush", CKTPMarkupSolidColorBrush, CKTPMarkupBrush)

CKTPMarkupDependencyProperty* CKTPMarkupSolidColorBrush::m_pColorProperty = nullptr;

BEGIN_DISPATCH_MAP(CKTPMarkupSolidColorBrush, CKTPMarkupBrush)
  DISP_PROPERTY_EX_ID(CKTPMarkupSolidColorBrush, "Color", 100, OleGetColor, OleSetColor, VT_I4)
END_DISPATCH_MAP()

void CKTPMarkupSolidColorBrush::RegisterProperties() {
  // Comes first because Register below needs the class type of CKTPMarkupColor.
  CKTPMarkupColor::RegisterMarkupClass();
  m_pColorProperty =
      CKTPMarkupDependencyProperty::Register(L"Color", CKTPMarkupColor::GetClassType(), GetClassType(),
                                             new CKTPMarkupPropertyMetadata(nullptr, ktpMarkupAffectsRender));
}

CKTPMarkupSolidColorBrush::CKTPMarkupSolidColorBrush() = default;

CKTPMarkupSolidColorBrush::CKTPMarkupSolidColorBrush(COLORREF clr) : CKTPMarkupSolidColorBrush(0xFF, clr) {}

CKTPMarkupSolidColorBrush::CKTPMarkupSolidColorBrush(BYTE nAlpha, COLORREF clr) {
  auto* pColor = new CKTPMarkupColor(nAlpha, clr);
  // Before the class is registered there is no property to hold the colour
  // (and SetValue would keep the reference for no one).
  if (m_pColorProperty)
    SetValue(m_pColorProperty, pColor);
  else
    pColor->Release();
}

// The checked cast turns a missing value into NULL, and callers pick their own fallback: GetColor
// gives 0, OleGetColor opaque black.
CKTPMarkupColor* CKTPMarkupSolidColorBrush::GetColorValue() const {
  return static_cast<CKTPMarkupColor*>(
      KTPMarkupDynamicCast(CKTPMarkupColor::GetClassType(), GetValue(m_pColorProperty)));
}

COLORREF CKTPMarkupSolidColorBrush::GetColor() const {
  const CKTPMarkupColor* pColor = GetColorValue();
  return pColor ? pColor->GetRGB() : 0;
}

BOOL CKTPMarkupSolidColorBrush::IsEqual(const CKTPMarkupObject* pObject) const {
  // The exact type match is what makes the static_cast valid. The NULL test keeps an unregistered
  // class type from matching an object whose type is NULL as well.
  return pObject != nullptr && GetClassType() != nullptr && pObject->GetType() == GetClassType() &&
         static_cast<const CKTPMarkupSolidColorBrush*>(pObject)->GetColor() == GetColor();
}

long CKTPMarkupSolidColorBrush::OleGetColor() const {
  const CKTPMarkupColor* pColor = GetColorValue();
  // Alpha of 0x80 or more sets the sign bit, so automation sees a negative number: opaque red,
  // 0xFF0000FF, reads as -16776961.
  return static_cast<long>(pColor ? pColor->GetValue() : 0xFF000000u);
}

void CKTPMarkupSolidColorBrush::OleSetColor(long nValue) {
  // A value other elements share (a metadata default, a system or ambient
  // brush of the static extensions) must not change under them.
  CheckWritable();
  // Unsigned, so the shift below brings in no sign bits. 255 has an empty top byte and becomes
  // opaque red; -2147483393 is 0x800000FF and becomes red with alpha 0x80.
  const DWORD dwValue = static_cast<DWORD>(nValue);
  const BYTE nAlpha = dwValue < 0x1000000u ? 0xFF : static_cast<BYTE>(dwValue >> 24);
  SetValue(m_pColorProperty, new CKTPMarkupColor(nAlpha, dwValue & 0xFFFFFF));
}

// ---- CKTPMarkupBrushKey ------------------------------------------------------

IMPLEMENT_MARKUPCLASS(nullptr, CKTPMarkupBrushKey, CKTPMarkupObject)

void CKTPMarkupBrushKey::RegisterProperties() {}

CKTPMarkupBrushKey::CKTPMarkupBrushKey(int nKey) : m_nKey(nKey) {}
