#pragma once
// The render transforms' values: CKTPMarkupTransform and the five kinds
// that define what a transform is (rotation, skew, scaling, translation,
// explicit matrix). They carry no tags: markup creates their GDI+ forms
// (KTPMarkupGdiPlusTransform.h), which know how to build a matrix.
//
// A transform lives as the one child of a CKTPMarkupRenderTransform, the
// container an element's "RenderTransform" holds; that container is its
// owner (not counted), and a change of any of its values re-measures the
// owner's element and repaints where the element was and where it goes.
// A transform made the value of anything but a container has no owner.
//
// Every number reads as 0 when unset (an unset ScaleX or ScaleY collapses
// its axis). CenterX, CenterY, ScaleX, ScaleY, AngleX, AngleY, X and Y
// written in markup are scaled to the context's DPI like lengths; Angle is
// not. Scripts read and write every number as a double (automatic
// DISPIDs) and Matrix as its double collection.

#include "toolkit/markup/model/KTPMarkupObject.h"

class CKTPMarkupDoubleCollection;
class CKTPMarkupRenderTransform;
class CKTPMarkupTransformationMatrix;

class CKTPMarkupTransform : public CKTPMarkupObject {
  DECLARE_MARKUPCLASS(CKTPMarkupTransform)

 public:
  CKTPMarkupTransform() = default;

  // ---- operations of the object ----
  // Tells the owner's element (re-measure and repaint), then the default.
  void OnPropertyChanged(CKTPMarkupDependencyProperty* pProperty, CKTPMarkupObject* pOldValue,
                         CKTPMarkupObject* pNewValue) override;
  // The owner becomes the object when it is a render-transform container,
  // else nothing.
  void OnSetAsProperty(CKTPMarkupDependencyProperty* pProperty, CKTPMarkupObject* pOwner) override;

  // ---- after the object's operations ----
  // A new matrix (the caller deletes it) that applies this transform
  // before pCurrent, or NULL: here always NULL.
  virtual CKTPMarkupTransformationMatrix* CreateTransformationMatrix(CKTPMarkupTransformationMatrix* pCurrent);

  CKTPMarkupRenderTransform* GetOwner() const { return m_pOwner; }
  // For the container, which forgets itself here when it lets the
  // transform go.
  void SetOwner(CKTPMarkupRenderTransform* pOwner) { m_pOwner = pOwner; }

 protected:
  // The number, 0 when unset.
  double GetNumber(CKTPMarkupDependencyProperty* pProperty) const;
  void SetNumber(CKTPMarkupDependencyProperty* pProperty, double dValue);
  // Registers a number property of the class with its flags.
  static CKTPMarkupDependencyProperty* RegisterNumber(LPCWSTR lpszName, CKTPMarkupType* pOwnerType, int nFlags);

 private:
  CKTPMarkupRenderTransform* m_pOwner = nullptr;
};

// Rotation by Angle degrees (clockwise on the screen for a positive angle)
// about the container's origin moved by (CenterX, CenterY).
class CKTPMarkupRotateTransform : public CKTPMarkupTransform {
  DECLARE_MARKUPCLASS(CKTPMarkupRotateTransform)

 public:
  double GetAngle() const { return GetNumber(m_pAngleProperty); }
  void SetAngle(double d) { SetNumber(m_pAngleProperty, d); }
  double GetCenterX() const { return GetNumber(m_pCenterXProperty); }
  void SetCenterX(double d) { SetNumber(m_pCenterXProperty, d); }
  double GetCenterY() const { return GetNumber(m_pCenterYProperty); }
  void SetCenterY(double d) { SetNumber(m_pCenterYProperty, d); }

  static CKTPMarkupDependencyProperty* m_pAngleProperty;
  static CKTPMarkupDependencyProperty* m_pCenterXProperty;
  static CKTPMarkupDependencyProperty* m_pCenterYProperty;

 protected:
  DECLARE_DISPATCH_MAP()
};

// Shear about the origin moved by the centre, with factors AngleX / 45 and
// AngleY / 45 (45 degrees shears by 1; the factors are not tangents).
class CKTPMarkupSkewTransform : public CKTPMarkupTransform {
  DECLARE_MARKUPCLASS(CKTPMarkupSkewTransform)

 public:
  double GetAngleX() const { return GetNumber(m_pAngleXProperty); }
  void SetAngleX(double d) { SetNumber(m_pAngleXProperty, d); }
  double GetAngleY() const { return GetNumber(m_pAngleYProperty); }
  void SetAngleY(double d) { SetNumber(m_pAngleYProperty, d); }
  double GetCenterX() const { return GetNumber(m_pCenterXProperty); }
  void SetCenterX(double d) { SetNumber(m_pCenterXProperty, d); }
  double GetCenterY() const { return GetNumber(m_pCenterYProperty); }
  void SetCenterY(double d) { SetNumber(m_pCenterYProperty, d); }

  static CKTPMarkupDependencyProperty* m_pAngleXProperty;
  static CKTPMarkupDependencyProperty* m_pAngleYProperty;
  static CKTPMarkupDependencyProperty* m_pCenterXProperty;
  static CKTPMarkupDependencyProperty* m_pCenterYProperty;

 protected:
  DECLARE_DISPATCH_MAP()
};

// Scaling by (ScaleX, ScaleY) about the origin moved by the centre.
class CKTPMarkupScaleTransform : public CKTPMarkupTransform {
  DECLARE_MARKUPCLASS(CKTPMarkupScaleTransform)

 public:
  double GetScaleX() const { return GetNumber(m_pScaleXProperty); }
  void SetScaleX(double d) { SetNumber(m_pScaleXProperty, d); }
  double GetScaleY() const { return GetNumber(m_pScaleYProperty); }
  void SetScaleY(double d) { SetNumber(m_pScaleYProperty, d); }
  double GetCenterX() const { return GetNumber(m_pCenterXProperty); }
  void SetCenterX(double d) { SetNumber(m_pCenterXProperty, d); }
  double GetCenterY() const { return GetNumber(m_pCenterYProperty); }
  void SetCenterY(double d) { SetNumber(m_pCenterYProperty, d); }

  static CKTPMarkupDependencyProperty* m_pScaleXProperty;
  static CKTPMarkupDependencyProperty* m_pScaleYProperty;
  static CKTPMarkupDependencyProperty* m_pCenterXProperty;
  static CKTPMarkupDependencyProperty* m_pCenterYProperty;

 protected:
  DECLARE_DISPATCH_MAP()
};

// A move by (X, Y); the origin and any centre play no part.
class CKTPMarkupTranslateTransform : public CKTPMarkupTransform {
  DECLARE_MARKUPCLASS(CKTPMarkupTranslateTransform)

 public:
  double GetX() const { return GetNumber(m_pXProperty); }
  void SetX(double d) { SetNumber(m_pXProperty, d); }
  double GetY() const { return GetNumber(m_pYProperty); }
  void SetY(double d) { SetNumber(m_pYProperty, d); }

  static CKTPMarkupDependencyProperty* m_pXProperty;
  static CKTPMarkupDependencyProperty* m_pYProperty;

 protected:
  DECLARE_DISPATCH_MAP()
};

// The affine matrix of the first six values of Matrix (m11, m12, m21, m22,
// dx, dy); fewer than six values, or none, make no matrix at all (the
// element draws untransformed). The origin plays no part.
class CKTPMarkupMatrixTransform : public CKTPMarkupTransform {
  DECLARE_MARKUPCLASS(CKTPMarkupMatrixTransform)

 public:
  // NULL when unset.
  CKTPMarkupDoubleCollection* GetMatrix() const;

  static CKTPMarkupDependencyProperty* m_pMatrixProperty;

 protected:
  DECLARE_DISPATCH_MAP()

 private:
  LPDISPATCH GetMatrixForDispatch();
  void SetMatrixForDispatch(LPDISPATCH p);
};
