#pragma once
// CKTPMarkupRenderTransform ("RenderTransform"): what an element's
// "RenderTransform" holds. It takes exactly one transform as content and
// keeps it in the property of its kind (RotateTransform, ScaleTransform,
// TranslateTransform, SkewTransform, MatrixTransform); a second child, or
// anything that is no transform, is a load error.
//
// The element writes the pivot (its RenderTransformOrigin times its desired
// size) before each render and asks for the matrix through the hooks that
// KTPMarkupInstallRenderTransformHooks puts in place. The container keeps
// the matrix it last built on, so that a change of the transform can tell
// where the element will be drawn next (the element is then repainted
// where it was and where it goes, and hit where it goes).
//
// Back pointers are not counted: the transform's owner and the container's
// element. Neither is left dangling: a container that lets a transform go,
// or goes itself, clears the transform's owner; an element that goes
// clears the container's (through a small object the element keeps among
// its extensions).

#include "toolkit/markup/model/KTPMarkupObject.h"

class CKTPMarkupTransform;
class CKTPMarkupTransformationMatrix;
class CKTPMarkupUIElement;
class CRenderTransformElementWatch;

class CKTPMarkupRenderTransform : public CKTPMarkupObject {
  DECLARE_MARKUPCLASS(CKTPMarkupRenderTransform)

 public:
  CKTPMarkupRenderTransform() = default;
  ~CKTPMarkupRenderTransform() override;

  // ---- operations of the object ----
  // One transform, into the property of its kind.
  void SetContentObject(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pContent) override;
  // Records the object whose value the container became (no type test).
  void OnSetAsProperty(CKTPMarkupDependencyProperty* pProperty, CKTPMarkupObject* pOwner) override;
  // A transform let go forgets this container as its owner.
  void OnPropertyChanged(CKTPMarkupDependencyProperty* pProperty, CKTPMarkupObject* pOldValue,
                         CKTPMarkupObject* pNewValue) override;

  // The child (no reference), or NULL without one.
  CKTPMarkupTransform* GetTransform() const;
  // The object whose value the container is, or NULL once it went.
  CKTPMarkupObject* GetOwnerElement() const { return m_pOwnerElement; }

  // The pivot in the element's pixels; (0, 0) until the element sets it.
  void SetOrigin(double x, double y);
  double GetOriginX() const { return m_dOriginX; }
  double GetOriginY() const { return m_dOriginY; }

  // The child's matrix made from pCurrent (a new one the caller deletes),
  // or NULL. Remembers pCurrent for OnTransformChanged.
  CKTPMarkupTransformationMatrix* CreateMatrix(CKTPMarkupTransformationMatrix* pCurrent);
  // A value of the transform changed: the element repaints where it was,
  // takes the matrix it will be drawn with next (for hit testing and the
  // repaint), and is measured again.
  void OnTransformChanged(CKTPMarkupTransform* pTransform);

  static CKTPMarkupDependencyProperty* m_pRotateTransformProperty;
  static CKTPMarkupDependencyProperty* m_pScaleTransformProperty;
  static CKTPMarkupDependencyProperty* m_pTranslateTransformProperty;
  static CKTPMarkupDependencyProperty* m_pSkewTransformProperty;
  static CKTPMarkupDependencyProperty* m_pMatrixTransformProperty;

 private:
  friend class CRenderTransformElementWatch;
  void Unwatch();

  // Which property holds the child; NULL without one.
  CKTPMarkupDependencyProperty* m_pChildProperty = nullptr;
  CKTPMarkupObject* m_pOwnerElement = nullptr;
  CRenderTransformElementWatch* m_pWatch = nullptr;
  double m_dOriginX = 0.0;
  double m_dOriginY = 0.0;
  // The matrix the last CreateMatrix built on; owned.
  CKTPMarkupTransformationMatrix* m_pBaseMatrix = nullptr;
};

// Installs the element core's render-transform hooks
// (KTPMARKUPRENDERTRANSFORMHOOKS): "RenderTransform" then takes containers,
// and elements draw, hit test and repaint through their transforms. Called
// once before the toolkit starts (the library's start-up object does).
void KTPMarkupInstallRenderTransformHooks();
