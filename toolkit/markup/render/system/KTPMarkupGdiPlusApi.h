#pragma once
// The GDI+ flat functions the markup engine calls, bound at run time in one
// table from the library the toolkit's application loaded and started
// (CKTPApplication::GetGdiPlusModule). The programs import nothing of GDI+:
// a system without it, or with an older one lacking a function, still runs,
// and the drawing context then draws with GDI.
//
// KTPMarkupGetGdiPlus() answers the table only when every function of the
// list is bound; NULL before the application started GDI+, after it shut
// down, or when a function is missing. The table follows the library: when
// the application loads it anew (a new module), the next call binds again;
// a table once handed out stays readable for the life of the process (the
// functions in it are only callable while the library is loaded, which is
// the application's business). Binding is locked; reading is not.
//
// Tests put a table of their own in force (CKTPMarkupGdiPlusOverride), for
// example the bound one with a function taken out or a call recorded.
//
// Members are named as the flat functions and typed from the system
// header's declarations, so a call reads as the flat API:
//   pApi->GdipFillRectangleI(pGraphics, pBrush, x, y, cx, cy);

#include <windows.h>

#include <gdiplus.h>

// Every function of the table, in groups. Add a function here (and only
// here) to bind it.
#define KTP_MARKUP_GDIPLUS_FUNCTIONS(X)                                                                   \
  /* graphics, quality, transform, clip */                                                               \
  X(GdipCreateFromHDC)                                                                                   \
  X(GdipCreateFromHDC2)                                                                                  \
  X(GdipDeleteGraphics)                                                                                  \
  X(GdipSetPageUnit)                                                                                     \
  X(GdipSetSmoothingMode)                                                                                \
  X(GdipGetSmoothingMode)                                                                                \
  X(GdipSetPixelOffsetMode)                                                                              \
  X(GdipGetPixelOffsetMode)                                                                              \
  X(GdipSetInterpolationMode)                                                                            \
  X(GdipGetInterpolationMode)                                                                            \
  X(GdipSetTextRenderingHint)                                                                            \
  X(GdipGetTextRenderingHint)                                                                            \
  X(GdipGetWorldTransform)                                                                               \
  X(GdipSetWorldTransform)                                                                               \
  X(GdipResetWorldTransform)                                                                             \
  X(GdipTranslateWorldTransform)                                                                         \
  X(GdipGetDC)                                                                                           \
  X(GdipReleaseDC)                                                                                       \
  X(GdipFlush)                                                                                           \
  X(GdipGraphicsClear)                                                                                   \
  X(GdipSetClipRectI)                                                                                    \
  X(GdipSetClipRect)                                                                                     \
  X(GdipGetClipBoundsI)                                                                                  \
  X(GdipGetVisibleClipBoundsI)                                                                           \
  X(GdipGetVisibleClipBounds)                                                                            \
  X(GdipCreateRegion)                                                                                    \
  X(GdipGetClip)                                                                                         \
  X(GdipSetClipRegion)                                                                                   \
  X(GdipDeleteRegion)                                                                                    \
  /* matrices */                                                                                         \
  X(GdipCreateMatrix)                                                                                    \
  X(GdipCreateMatrix2)                                                                                   \
  X(GdipCloneMatrix)                                                                                     \
  X(GdipDeleteMatrix)                                                                                    \
  X(GdipTranslateMatrix)                                                                                 \
  X(GdipScaleMatrix)                                                                                     \
  X(GdipRotateMatrix)                                                                                    \
  X(GdipShearMatrix)                                                                                     \
  X(GdipMultiplyMatrix)                                                                                  \
  X(GdipInvertMatrix)                                                                                    \
  X(GdipIsMatrixIdentity)                                                                                \
  X(GdipGetMatrixElements)                                                                               \
  X(GdipSetMatrixElements)                                                                               \
  X(GdipTransformMatrixPoints)                                                                           \
  /* brushes and pens */                                                                                 \
  X(GdipCreateSolidFill)                                                                                 \
  X(GdipCreateLineBrush)                                                                                 \
  X(GdipSetLinePresetBlend)                                                                              \
  X(GdipDeleteBrush)                                                                                     \
  X(GdipCreatePen1)                                                                                      \
  X(GdipCreatePen2)                                                                                      \
  X(GdipDeletePen)                                                                                       \
  X(GdipGetPenWidth)                                                                                     \
  X(GdipSetPenDashArray)                                                                                 \
  X(GdipSetPenDashOffset)                                                                                \
  X(GdipGetPenDashCount)                                                                                 \
  X(GdipGetPenDashArray)                                                                                 \
  X(GdipGetPenDashStyle)                                                                                 \
  X(GdipSetPenLineJoin)                                                                                  \
  X(GdipSetPenStartCap)                                                                                  \
  X(GdipSetPenEndCap)                                                                                    \
  /* shapes and paths */                                                                                 \
  X(GdipFillRectangleI)                                                                                  \
  X(GdipFillRectangle)                                                                                   \
  X(GdipDrawLineI)                                                                                       \
  X(GdipDrawLinesI)                                                                                      \
  X(GdipDrawLines)                                                                                       \
  X(GdipFillPolygonI)                                                                                    \
  X(GdipDrawPolygonI)                                                                                    \
  X(GdipFillPolygon)                                                                                     \
  X(GdipDrawPolygon)                                                                                     \
  X(GdipFillEllipse)                                                                                     \
  X(GdipDrawEllipse)                                                                                     \
  X(GdipCreatePath2)                                                                                     \
  X(GdipDeletePath)                                                                                      \
  X(GdipFillPath)                                                                                        \
  X(GdipDrawPath)                                                                                        \
  /* text */                                                                                             \
  X(GdipStringFormatGetGenericTypographic)                                                               \
  X(GdipCloneStringFormat)                                                                               \
  X(GdipDeleteStringFormat)                                                                              \
  X(GdipSetStringFormatFlags)                                                                            \
  X(GdipSetStringFormatAlign)                                                                            \
  X(GdipDrawString)                                                                                      \
  X(GdipMeasureString)                                                                                   \
  X(GdipCreateFontFromLogfontW)                                                                          \
  X(GdipCreateFontFromDC)                                                                                \
  X(GdipDeleteFont)                                                                                      \
  X(GdipGetFamily)                                                                                       \
  X(GdipGetFontStyle)                                                                                    \
  X(GdipGetFontSize)                                                                                     \
  X(GdipGetCellAscent)                                                                                   \
  X(GdipGetCellDescent)                                                                                  \
  X(GdipGetEmHeight)                                                                                     \
  X(GdipDeleteFontFamily)                                                                                \
  /* images: bitmaps, drawing with attributes, loading, frames, properties */                           \
  X(GdipCreateBitmapFromScan0)                                                                           \
  X(GdipCreateBitmapFromHBITMAP)                                                                         \
  X(GdipCreateBitmapFromHICON)                                                                           \
  X(GdipLoadImageFromStream)                                                                             \
  X(GdipLoadImageFromFile)                                                                               \
  X(GdipCloneImage)                                                                                      \
  X(GdipDisposeImage)                                                                                    \
  X(GdipGetImageWidth)                                                                                   \
  X(GdipGetImageHeight)                                                                                  \
  X(GdipGetImageDimension)                                                                               \
  X(GdipGetImageFlags)                                                                                   \
  X(GdipGetImagePixelFormat)                                                                             \
  X(GdipImageGetFrameDimensionsCount)                                                                    \
  X(GdipImageGetFrameDimensionsList)                                                                     \
  X(GdipImageGetFrameCount)                                                                              \
  X(GdipImageSelectActiveFrame)                                                                          \
  X(GdipGetPropertyItemSize)                                                                             \
  X(GdipGetPropertyItem)                                                                                 \
  X(GdipBitmapLockBits)                                                                                  \
  X(GdipBitmapUnlockBits)                                                                                \
  X(GdipBitmapGetPixel)                                                                                  \
  X(GdipImageRotateFlip)                                                                                 \
  X(GdipGetImageGraphicsContext)                                                                         \
  X(GdipDrawImageRect)                                                                                   \
  X(GdipDrawImageRectRect)                                                                               \
  X(GdipCreateImageAttributes)                                                                           \
  X(GdipDisposeImageAttributes)                                                                          \
  X(GdipSetImageAttributesColorKeys)                                                                     \
  X(GdipSetImageAttributesColorMatrix)

struct KTPMarkupGdiPlusFunctions {
#define KTP_MARKUP_GDIPLUS_MEMBER(name) decltype(&Gdiplus::DllExports::name) name = nullptr;
  KTP_MARKUP_GDIPLUS_FUNCTIONS(KTP_MARKUP_GDIPLUS_MEMBER)
#undef KTP_MARKUP_GDIPLUS_MEMBER

  // TRUE when every function is there.
  BOOL IsComplete() const;
  // Binds every function from the module (missing ones stay NULL).
  void Bind(HMODULE hModule);
};

// The table in force when it is complete, else NULL (see above).
const KTPMarkupGdiPlusFunctions* KTPMarkupGetGdiPlus();

// Puts a caller's table in force instead of the bound one for as long as it
// lives (the table is borrowed and must outlive it); the previous one comes
// back at its end. For tests; one thread.
class CKTPMarkupGdiPlusOverride {
 public:
  explicit CKTPMarkupGdiPlusOverride(const KTPMarkupGdiPlusFunctions* pFunctions);
  ~CKTPMarkupGdiPlusOverride();
  CKTPMarkupGdiPlusOverride(const CKTPMarkupGdiPlusOverride&) = delete;
  CKTPMarkupGdiPlusOverride& operator=(const CKTPMarkupGdiPlusOverride&) = delete;

 private:
  const KTPMarkupGdiPlusFunctions* m_pPrevious;
};
