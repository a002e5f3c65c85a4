#pragma once
// Gradient brushes and their stops.
//
// A linear gradient runs from StartPoint to EndPoint ((0, 0) and (1, 1) when
// unset, relative to the painted box unless MappingMode says Absolute)
// through the colours of its GradientStop children, kept in a
// CKTPMarkupGradientStops collection that every brush made through a context
// starts with. A stop without Color counts as transparent black, without
// Offset as 0.0. The drawing back ends read these values; a brush itself
// draws nothing.

#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/values/KTPMarkupCollection.h"

class CKTPMarkupPoint;

class CKTPMarkupGradientStop : public CKTPMarkupObject {
  DECLARE_MARKUPCLASS(CKTPMarkupGradientStop)

 public:
  CKTPMarkupGradientStop() = default;

  // Alpha << 24 | COLORREF; 0 when unset.
  COLORREF GetColor() const;
  // 0.0 when unset.
  double GetOffset() const;

  static CKTPMarkupDependencyProperty* m_pColorProperty;
  static CKTPMarkupDependencyProperty* m_pOffsetProperty;
};

// Takes only gradient stops.
class CKTPMarkupGradientStops : public CKTPMarkupCollection {
  DECLARE_MARKUPCLASS(CKTPMarkupGradientStops)

 public:
  CKTPMarkupGradientStops();

  // Borrowed; NULL outside 0..count-1.
  CKTPMarkupGradientStop* GetStop(int nIndex) const { return static_cast<CKTPMarkupGradientStop*>(GetItem(nIndex)); }
};

class CKTPMarkupGradientBrush : public CKTPMarkupBrush {
  DECLARE_MARKUPCLASS(CKTPMarkupGradientBrush)

 public:
  CKTPMarkupGradientBrush() = default;

  // 0 Absolute, 1 RelativeToBoundingBox (the default).
  int GetMappingMode() const;

  static CKTPMarkupDependencyProperty* m_pMappingModeProperty;
};

class CKTPMarkupLinearGradientBrush : public CKTPMarkupGradientBrush {
  DECLARE_MARKUPCLASS(CKTPMarkupLinearGradientBrush)

 public:
  CKTPMarkupLinearGradientBrush() = default;

  // Borrowed values, NULL when unset.
  CKTPMarkupPoint* GetStartPoint() const;
  CKTPMarkupPoint* GetEndPoint() const;
  CKTPMarkupGradientStops* GetGradientStops() const;

  // The RGB of the first stop, 0 without stops.
  COLORREF GetColor() const override;
  // GradientStop children go to the GradientStops collection.
  void SetContentObject(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pContent) override;

  static CKTPMarkupDependencyProperty* m_pStartPointProperty;
  static CKTPMarkupDependencyProperty* m_pEndPointProperty;
  static CKTPMarkupDependencyProperty* m_pGradientStopsProperty;
};
