#pragma once
// The transforms markup creates by tag ("RotateTransform", "ScaleTransform",
// "SkewTransform", "TranslateTransform", "MatrixTransform"): each kind of
// KTPMarkupTransform.h with the matrix building of the GDI+ back end.
//
// CreateTransformationMatrix clones the current matrix (it must be a GDI+
// one: a back end without world transforms has none to give) and prepends
// the transform's steps, so the transform acts on the element's
// coordinates before the current matrix (its ancestors' transforms and
// offsets) does. Every value is rounded to float first. A value that is not
// finite as a float, or a result that is not, gives no matrix: the element
// then draws untransformed rather than with a matrix GDI+ cannot use.

#include <windows.h>

#include <gdiplus.h>

#include "toolkit/markup-elements/transforms/KTPMarkupTransform.h"

struct KTPMarkupGdiPlusFunctions;

// What the GDI+ forms add: the steps of the transform applied to a GDI+
// matrix in place. FALSE when a matrix call fails (the first failure ends
// it) or the transform has nothing to apply.
class CKTPMarkupGdiPlusTransformObjectImpl {
 public:
  virtual ~CKTPMarkupGdiPlusTransformObjectImpl() = default;
  virtual BOOL ApplyTo(const KTPMarkupGdiPlusFunctions* pApi, Gdiplus::GpMatrix* pMatrix) const = 0;
};

// The matrix building every GDI+ form shares: a clone of pCurrent's GDI+
// matrix with pImpl applied, or NULL.
CKTPMarkupTransformationMatrix* KTPMarkupCreateGdiPlusTransformMatrix(const CKTPMarkupGdiPlusTransformObjectImpl* pImpl,
                                                                      CKTPMarkupTransformationMatrix* pCurrent);

template <class T>
class CKTPMarkupGdiPlusTransformObject : public T, public CKTPMarkupGdiPlusTransformObjectImpl {
 public:
  CKTPMarkupTransformationMatrix* CreateTransformationMatrix(CKTPMarkupTransformationMatrix* pCurrent) override {
    return KTPMarkupCreateGdiPlusTransformMatrix(this, pCurrent);
  }
};

class CKTPMarkupGdiPlusRotateTransform : public CKTPMarkupGdiPlusTransformObject<CKTPMarkupRotateTransform> {
  DECLARE_MARKUPCLASS(CKTPMarkupGdiPlusRotateTransform)

 public:
  BOOL ApplyTo(const KTPMarkupGdiPlusFunctions* pApi, Gdiplus::GpMatrix* pMatrix) const override;
};

class CKTPMarkupGdiPlusScaleTransform : public CKTPMarkupGdiPlusTransformObject<CKTPMarkupScaleTransform> {
  DECLARE_MARKUPCLASS(CKTPMarkupGdiPlusScaleTransform)

 public:
  BOOL ApplyTo(const KTPMarkupGdiPlusFunctions* pApi, Gdiplus::GpMatrix* pMatrix) const override;
};

class CKTPMarkupGdiPlusSkewTransform : public CKTPMarkupGdiPlusTransformObject<CKTPMarkupSkewTransform> {
  DECLARE_MARKUPCLASS(CKTPMarkupGdiPlusSkewTransform)

 public:
  BOOL ApplyTo(const KTPMarkupGdiPlusFunctions* pApi, Gdiplus::GpMatrix* pMatrix) const override;
};

class CKTPMarkupGdiPlusTranslateTransform : public CKTPMarkupGdiPlusTransformObject<CKTPMarkupTranslateTransform> {
  DECLARE_MARKUPCLASS(CKTPMarkupGdiPlusTranslateTransform)

 public:
  BOOL ApplyTo(const KTPMarkupGdiPlusFunctions* pApi, Gdiplus::GpMatrix* pMatrix) const override;
};

class CKTPMarkupGdiPlusMatrixTransform : public CKTPMarkupGdiPlusTransformObject<CKTPMarkupMatrixTransform> {
  DECLARE_MARKUPCLASS(CKTPMarkupGdiPlusMatrixTransform)

 public:
  BOOL ApplyTo(const KTPMarkupGdiPlusFunctions* pApi, Gdiplus::GpMatrix* pMatrix) const override;
};
