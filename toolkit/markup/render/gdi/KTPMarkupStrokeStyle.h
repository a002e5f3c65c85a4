#pragma once
// CKTPMarkupStrokeStyle: how a line or an outline is drawn, as shapes and
// rounded frames hand it to a device context. A plain record owned by the
// caller and read only during the call; the brush and dash array are
// borrowed, not referenced.
//
// No stroke is drawn when the record is missing, its thickness is 0 or less
// or it has no brush. The GDI back end draws a solid pen of the brush's
// representative colour and ignores the dash array, caps and join.

#include <windows.h>

class CKTPMarkupBrush;
class CKTPMarkupDoubleCollection;

struct CKTPMarkupStrokeStyle {
  // Device pixels; 0 or less: no stroke.
  int nThickness = 0;
  // NULL: no stroke.
  CKTPMarkupBrush* pBrush = nullptr;
  // Dash and gap lengths in multiples of the thickness; NULL: solid.
  CKTPMarkupDoubleCollection* pDashArray = nullptr;
  // GDI+ LineCap values; 0 leaves the pen's default.
  int nStartLineCap = 0;
  int nEndLineCap = 0;
  // A GDI+ LineJoin value; 0 leaves the pen's default.
  int nLineJoin = 0;

  // Whether the record asks for any stroke at all.
  static BOOL IsVisible(const CKTPMarkupStrokeStyle* pStroke) {
    return pStroke != nullptr && pStroke->nThickness > 0 && pStroke->pBrush != nullptr;
  }
};
