/*
 * Holds the data of a linear gradient: its stops, their collection, the mapping mode and the two
 * end points. Values live in dependency properties, and the getters read them through a checked
 * cast, so an unset value comes back as a fallback or NULL. Markup creates the brush through
 * CreateMarkupObject, which gives it its own collection, and SetContentObject then passes child
 * content on to that collection. Each RegisterProperties registers the classes it depends on
 * before it uses their class types.
 */
#include "toolkit/markup/graphics/KTPMarkupGradientBrush.h"

#include "toolkit/markup/graphics/KTPMarkupPoint.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/values/KTPMarkupColor.h"
#include "toolkit/markup/values/KTPMarkupConverters.h"
#include "toolkit/markup/values/KTPMarkupDouble.h"
#include "toolkit/markup/values/KTPMarkupEnum.h"

// ---- CKTPMarkupGradientStop --------------------------------------------------

IMPLEMENT_MARKUPCLASS(L"GradientStop", CKTPMarkupGradientStop, CKTPMarkupObject)

CKTPMarkupDependencyProperty* CKTPMarkupGradientStop::m_pColorProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupGradientStop::m_pOffsetProperty = nullptr;

void CKTPMarkupGradientStop::RegisterProperties() {
  // Both value classes must be registered before the Register calls below ask for their class
  // types.
  CKTPMarkupColor::RegisterMarkupClass();
  CKTPMarkupDouble::RegisterMarkupClass();
  m_pColorProperty =
      CKTPMarkupDependencyProperty::Register(L"Color", CKTPMarkupColor::GetClassType(), GetClassType(),
                                             new CKTPMarkupPropertyMetadata(nullptr, ktpMarkupAffectsRender));
  m_pOffsetProperty =
      CKTPMarkupDependencyProperty::Register(L"Offset", CKTPMarkupDouble::GetClassType(), GetClassType(),
                                             new CKTPMarkupPropertyMetadata(nullptr, ktpMarkupAffectsRender));
}

COLORREF CKTPMarkupGradientStop::GetColor() const {
  const auto* pColor =
      static_cast<CKTPMarkupColor*>(KTPMarkupDynamicCast(CKTPMarkupColor::GetClassType(), GetValue(m_pColorProperty)));
  // Alpha stays in the top byte here, so red at alpha 0x80 gives 0x800000FF. A caller that needs a
  // plain COLORREF has to mask it, as the linear brush's GetColor does.
  return pColor ? pColor->GetValue() : 0;
}

double CKTPMarkupGradientStop::GetOffset() const {
  const auto* pOffset = static_cast<CKTPMarkupDouble*>(
      KTPMarkupDynamicCast(CKTPMarkupDouble::GetClassType(), GetValue(m_pOffsetProperty)));
  // The offset is returned as stored, with no clamping to 0..1, so a reader must cope with values
  // outside that range.
  return pOffset ? pOffset->GetValue() : 0.0;
}

// ---- CKTPMarkupGradientStops -------------------------------------------------

IMPLEMENT_MARKUPCLASS(nullptr, CKTPMarkupGradientStops, CKTPMarkupCollection)

void CKTPMarkupGradientStops::RegisterProperties() { CKTPMarkupGradientStop::RegisterMarkupClass(); }

// The element type is what limits the collection to gradient stops. It relies on the stop class
// being registered, which RegisterProperties above sees to.
CKTPMarkupGradientStops::CKTPMarkupGradientStops() { SetElementType(CKTPMarkupGradientStop::GetClassType()); }

// ---- CKTPMarkupGradientBrush -------------------------------------------------

IMPLEMENT_MARKUPCLASS(L"GradientBrush", CKTPMarkupGradientBrush, CKTPMarkupBrush)

CKTPMarkupDependencyProperty* CKTPMarkupGradientBrush::m_pMappingModeProperty = nullptr;

void CKTPMarkupGradientBrush::RegisterProperties() {
  CKTPMarkupEnum::RegisterMarkupClass();
  // Markup text for this property goes through its own converter. The flag is the measure one,
  // where the other properties in this file use the render flag.
  m_pMappingModeProperty = CKTPMarkupDependencyProperty::Register(
      L"MappingMode", CKTPMarkupEnum::GetClassType(), GetClassType(),
      new CKTPMarkupPropertyMetadata(CKTPMarkupEnum::CreateValue(1), &KTPMarkupConvertBrushMappingMode,
                                     ktpMarkupAffectsMeasure));
}

int CKTPMarkupGradientBrush::GetMappingMode() const {
  const auto* pMode = static_cast<CKTPMarkupEnum*>(
      KTPMarkupDynamicCast(CKTPMarkupEnum::GetClassType(), GetValue(m_pMappingModeProperty)));
  // Repeats the metadata default, so a value that is missing or not an enum also reads as 1.
  return pMode ? pMode->GetValue() : 1;
}

// ---- CKTPMarkupLinearGradientBrush -------------------------------------------

IMPLEMENT_MARKUPCLASS_CUSTOM_CREATE(L"LinearGradientBrush", CKTPMarkupLinearGradientBrush, CKTPMarkupGradientBrush)

CKTPMarkupDependencyProperty* CKTPMarkupLinearGradientBrush::m_pStartPointProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupLinearGradientBrush::m_pEndPointProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupLinearGradientBrush::m_pGradientStopsProperty = nullptr;

void CKTPMarkupLinearGradientBrush::RegisterProperties() {
  // Registering the stops collection also brings in the GradientStop class, through the
  // collection's own RegisterProperties.
  CKTPMarkupPoint::RegisterMarkupClass();
  CKTPMarkupGradientStops::RegisterMarkupClass();
  m_pStartPointProperty =
      CKTPMarkupDependencyProperty::Register(L"StartPoint", CKTPMarkupPoint::GetClassType(), GetClassType(),
                                             new CKTPMarkupPropertyMetadata(nullptr, ktpMarkupAffectsRender));
  m_pEndPointProperty =
      CKTPMarkupDependencyProperty::Register(L"EndPoint", CKTPMarkupPoint::GetClassType(), GetClassType(),
                                             new CKTPMarkupPropertyMetadata(nullptr, ktpMarkupAffectsRender));
  // The default is NULL rather than an empty collection, because a default is shared: stops added
  // through one brush would show up in every other brush using it.
  m_pGradientStopsProperty =
      CKTPMarkupDependencyProperty::Register(L"GradientStops", CKTPMarkupGradientStops::GetClassType(), GetClassType(),
                                             new CKTPMarkupPropertyMetadata(nullptr, ktpMarkupAffectsRender));
}

// Every brush made through a context starts with a stops collection of its
// own, made in the same context: markup then adds its GradientStop children
// to it, and a brush without children still has (empty) stops.
CKTPMarkupObject* CKTPMarkupLinearGradientBrush::CreateMarkupObject(CKTPMarkupContext* pContext) {
  // Only this path supplies a collection; a brush made with plain new has none until one is set.
  auto* pBrush = new CKTPMarkupLinearGradientBrush();
  pBrush->SetMarkupContext(pContext);
  if (CKTPMarkupType* pStopsType = CKTPMarkupGradientStops::GetClassType()) {
    // SetValue takes over the new collection's reference, so there is no Release here. If the type
    // or the object is missing, the brush is still returned, and GetColor and SetContentObject
    // both handle the NULL collection.
    if (CKTPMarkupObject* pStops = pStopsType->CreateObject(pContext))
      pBrush->SetValue(m_pGradientStopsProperty, pStops);
  }
  return pBrush;
}

CKTPMarkupPoint* CKTPMarkupLinearGradientBrush::GetStartPoint() const {
  return static_cast<CKTPMarkupPoint*>(
      KTPMarkupDynamicCast(CKTPMarkupPoint::GetClassType(), GetValue(m_pStartPointProperty)));
}

CKTPMarkupPoint* CKTPMarkupLinearGradientBrush::GetEndPoint() const {
  return static_cast<CKTPMarkupPoint*>(
      KTPMarkupDynamicCast(CKTPMarkupPoint::GetClassType(), GetValue(m_pEndPointProperty)));
}

CKTPMarkupGradientStops* CKTPMarkupLinearGradientBrush::GetGradientStops() const {
  return static_cast<CKTPMarkupGradientStops*>(
      KTPMarkupDynamicCast(CKTPMarkupGradientStops::GetClassType(), GetValue(m_pGradientStopsProperty)));
}

COLORREF CKTPMarkupLinearGradientBrush::GetColor() const {
  const CKTPMarkupGradientStops* pStops = GetGradientStops();
  const CKTPMarkupGradientStop* pFirst = pStops ? pStops->GetStop(0) : nullptr;
  // "First" means first in the collection, not lowest offset: blue at 1.0 listed before red at 0.0
  // gives blue. The mask drops the stop's alpha, so 0x80FF0000 becomes 0xFF0000. An empty
  // collection yields a NULL stop and thus 0.
  return pFirst ? pFirst->GetColor() & 0xFFFFFF : 0;
}

// Children are added to the existing collection, so the GradientStops value itself is not replaced
// while markup loads.
void CKTPMarkupLinearGradientBrush::SetContentObject(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pContent) {
  // Without a collection (the value was cleared) the content has nowhere to
  // go: the usual load error says so.
  if (CKTPMarkupGradientStops* pStops = GetGradientStops())
    pStops->SetContentObject(pBuilder, pContent);
  else
    CKTPMarkupGradientBrush::SetContentObject(pBuilder, pContent);
}
