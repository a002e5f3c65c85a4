#include "toolkit/markup/extensions/KTPMarkupThemeBrushStaticExtension.h"

#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/common/drawing/KTPPaintManagerCustomAccentColorProvider.h"
#include "toolkit/markup/extensions/KTPMarkupAmbientColorsStaticExtension.h"
#include "toolkit/markup/graphics/KTPMarkupBrush.h"

CKTPMarkupPaintManagerBaseThemeBrushStaticExtensionProperty::
    CKTPMarkupPaintManagerBaseThemeBrushStaticExtensionProperty(LPCWSTR lpszName, int nAccentIndex,
                                                                IKTPPaintManagerCustomAccentColorProvider* pProvider)
    : CKTPMarkupStaticExtensionProperty(lpszName, nullptr), m_nAccentIndex(nAccentIndex), m_pProvider(pProvider) {
  KTPMarkupObserveApplication(this);
}

CKTPMarkupPaintManagerBaseThemeBrushStaticExtensionProperty::
    ~CKTPMarkupPaintManagerBaseThemeBrushStaticExtensionProperty() {
  KTPMarkupStopObservingApplication(this);
}

void CKTPMarkupPaintManagerBaseThemeBrushStaticExtensionProperty::Update() {
  if (PeekValue() == nullptr) Build();
}

void CKTPMarkupPaintManagerBaseThemeBrushStaticExtensionProperty::OnAmbientPropertyChanged(CKTPApplication*,
                                                                                           int nProperty) {
  if (nProperty == 0) Build();
}

void CKTPMarkupPaintManagerBaseThemeBrushStaticExtensionProperty::Build() {
  // The system's accent needs the running toolkit (its colour manager);
  // without one the leaf stays as it is.
  const CKTPApplication* pApplication = CKTPApplication::GetIfAlive();
  if (pApplication == nullptr || !pApplication->IsStarted()) return;
  COLORREF clr = static_cast<COLORREF>(-1);
  if (KTPMarkupGetAmbientValue(2) == 0 && m_pProvider) clr = m_pProvider->GetCustomAccentColor(m_nAccentIndex);
  if (clr == static_cast<COLORREF>(-1)) clr = KTPGetAccentColor(m_nAccentIndex);
  SetValue(new CKTPMarkupSolidColorBrush(clr));
}
