/*
 * Supplies colours and brushes that take their value from the application's ambient properties and
 * follow later changes. Each value reads its property while it is built, then registers as an
 * observer; a notification for that same property makes it read again and update itself. Two kinds
 * of leaf wrap these values, and the group node at the end gives them the names that markup paths
 * use.
 */
#include "toolkit/markup/extensions/KTPMarkupAmbientColorsStaticExtension.h"

#include <cwchar>

#include "toolkit/markup/model/KTPMarkupString.h"

// An index outside 0 to 2 or a missing application gives 0, which the colours and brushes below
// show as opaque black.
DWORD KTPMarkupGetAmbientValue(int nProperty) {
  CKTPApplication* pApplication = CKTPApplication::GetIfAlive();
  if (pApplication == nullptr || nProperty < 0 || nProperty > 2) return 0;
  const VARIANT& value = pApplication->GetAmbientProperty(nProperty);
  // These four types hold 32 bits in the same place of the union, so lVal yields them unchanged,
  // even for a negative VT_I4, which a conversion to VT_UI4 would reject.
  if (value.vt == VT_I4 || value.vt == VT_UI4 || value.vt == VT_INT || value.vt == VT_UINT)
    return static_cast<DWORD>(value.lVal);
  VARIANT number;
  ::VariantInit(&number);
  DWORD dwValue = 0;
  // The result goes to a separate variant, so the application's own value is not altered; when the
  // conversion fails, dwValue stays 0.
  if (SUCCEEDED(::VariantChangeType(&number, const_cast<VARIANT*>(&value), 0, VT_UI4))) dwValue = number.ulVal;
  ::VariantClear(&number);
  return dwValue;
}

void KTPMarkupObserveApplication(IKTPApplicationEvents* pObserver) {
  if (CKTPApplication* pApplication = CKTPApplication::GetIfAlive()) pApplication->AddObserver(pObserver);
}

void KTPMarkupStopObservingApplication(IKTPApplicationEvents* pObserver) {
  if (CKTPApplication* pApplication = CKTPApplication::GetIfAlive()) pApplication->RemoveObserver(pObserver);
}

// ---- the colour ------------------------------------------------------------------

CKTPMarkupAmbientColor::CKTPMarkupAmbientColor(int nProperty)
    : CKTPMarkupColor(0xFF, KTPMarkupGetAmbientValue(nProperty)), m_nProperty(nProperty) {
  KTPMarkupObserveApplication(this);
}

// Without this the application would go on notifying a destroyed object.
CKTPMarkupAmbientColor::~CKTPMarkupAmbientColor() { KTPMarkupStopObservingApplication(this); }

void CKTPMarkupAmbientColor::OnAmbientPropertyChanged(CKTPApplication*, int nProperty) {
  if (nProperty != m_nProperty) return;
  // The value changes in place (every holder sees it at its next drawing),
  // through the colour's own text form, the one way a colour object takes a
  // new value: "#AARRGGBB" always parses.
  const DWORD clr = KTPMarkupGetAmbientValue(nProperty);
  WCHAR szText[16];
  // A COLORREF has red in its low byte: 0x00FF8000 becomes "#FF0080FF", nine characters and a
  // terminator.
  std::swprintf(szText, _countof(szText), L"#FF%02X%02X%02X", GetRValue(clr), GetGValue(clr), GetBValue(clr));
  CKTPMarkupAutoPtr<CKTPMarkupString> pText(CKTPMarkupString::CreateValue(szText));
  SetContentObject(nullptr, pText);
}

// ---- the brush -------------------------------------------------------------------

CKTPMarkupAmbientColorBrush::CKTPMarkupAmbientColorBrush(int nProperty)
    : CKTPMarkupSolidColorBrush(0xFF, KTPMarkupGetAmbientValue(nProperty)), m_nProperty(nProperty) {
  KTPMarkupObserveApplication(this);
}

CKTPMarkupAmbientColorBrush::~CKTPMarkupAmbientColorBrush() { KTPMarkupStopObservingApplication(this); }

void CKTPMarkupAmbientColorBrush::OnAmbientPropertyChanged(CKTPApplication*, int nProperty) {
  if (nProperty != m_nProperty || m_pColorProperty == nullptr) return;
  // The brush is given a new colour object rather than having its present one altered, so the
  // change passes through SetValue.
  SetValue(m_pColorProperty, new CKTPMarkupColor(0xFF, KTPMarkupGetAmbientValue(nProperty)));
}

// ---- the leaves and the node -------------------------------------------------------

CKTPMarkupAmbientColorsStaticExtensionProperty::CKTPMarkupAmbientColorsStaticExtensionProperty(LPCWSTR lpszName,
                                                                                               int nProperty)
    : CKTPMarkupStaticExtensionProperty(lpszName, new CKTPMarkupAmbientColor(nProperty)) {}

CKTPMarkupAmbientColorsBrushStaticExtensionProperty::CKTPMarkupAmbientColorsBrushStaticExtensionProperty(
    LPCWSTR lpszName, int nProperty)
    : CKTPMarkupStaticExtensionProperty(lpszName, new CKTPMarkupAmbientColorBrush(nProperty)) {}

CKTPMarkupAmbientColorsStaticExtension::CKTPMarkupAmbientColorsStaticExtension()
    : CKTPMarkupStaticExtension(L"AmbientColors") {
  // A colour and its brush are separate objects: each observes the application for itself, under
  // the same property index.
  AddExtension(new CKTPMarkupAmbientColorsStaticExtensionProperty(L"AccentColor", 0), FALSE);
  AddExtension(new CKTPMarkupAmbientColorsBrushStaticExtensionProperty(L"AccentBrush", 0), FALSE);
  AddExtension(new CKTPMarkupAmbientColorsStaticExtensionProperty(L"StateColor", 1), FALSE);
  AddExtension(new CKTPMarkupAmbientColorsBrushStaticExtensionProperty(L"StateBrush", 1), FALSE);
}
