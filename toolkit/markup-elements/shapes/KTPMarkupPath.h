#pragma once
// CKTPMarkupPath ("Path"): the figures of its Data (path data read from the
// path language once, at load), filled with the alternate rule and
// stroked in one call of the drawing context.
//
// It asks for the room from the origin to the far edge of the data's
// whole-pixel box (the full extent where the data reaches into negative
// coordinates), or with Stretch the bounded parts of the available size,
// onto which a copy of the data is mapped for each render. The stroke's
// width is not added. The path draws with whatever smoothing mode is in
// force; its SmoothingMode is not applied.
//
// A "Data" element given as content becomes the Data value (a later one
// replaces an earlier one); any other content is a load error.

#include "toolkit/markup-elements/shapes/KTPMarkupShape.h"

class CKTPMarkupPathData;

class CKTPMarkupPath : public CKTPMarkupShape {
  DECLARE_MARKUPCLASS(CKTPMarkupPath)

 public:
  CKTPMarkupPath() = default;

  SIZE MeasureOverride(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable) override;
  void OnRender(CKTPMarkupDrawingContext* pDC) override;
  void SetContentObject(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pContent) override;

  // NULL when unset.
  CKTPMarkupPathData* GetData() const;

  static CKTPMarkupDependencyProperty* m_pDataProperty;
};
