#pragma once
// CKTPMarkupDecorator: a framework element with at most one child, the base
// of the border and the viewbox. It has no markup type of its own (it
// reports the framework element's) and lays its child out only through its
// subclasses.
//
// The child is held with one reference and has the decorator as its logical
// parent. Like every member that parents an element, SetChild refuses a
// child that would make a ring or already has a parent.

#include "toolkit/markup/elements/KTPMarkupFrameworkElement.h"

class CKTPMarkupDecorator : public CKTPMarkupFrameworkElement {
  DECLARE_DYNAMIC(CKTPMarkupDecorator)

 public:
  CKTPMarkupDecorator() = default;
  // Detaches and releases the child.
  ~CKTPMarkupDecorator() override;

  // ---- operations of the bases ----
  // The one child. Load errors: content that is no UI element ("'%ls'
  // object cannot be added to '%ls'. Object cannot be converted to type
  // 'CKTPMarkupUIElement'"), a second child ("'%ls' already has a child and
  // cannot add '%ls'. '%ls' can accept only one child.").
  void SetContentObject(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pContent) override;
  BOOL HasContentObject() const override { return m_pChild != nullptr; }
  int GetVisualChildrenCount() const override { return m_pChild ? 1 : 0; }
  CKTPMarkupVisual* GetVisualChild(int nIndex) const override { return nIndex == 0 ? m_pChild : nullptr; }

  // Replaces the child, taking over the caller's reference (NULL removes
  // it); the old child is detached and released, and the decorator is
  // measured again. FALSE, nothing changed and the reference still the
  // caller's, for an element KTPMarkupCanAdoptChild refuses. The current
  // child again is no change.
  BOOL SetChild(CKTPMarkupUIElement* pChild);
  // No reference added.
  CKTPMarkupUIElement* GetChild() const { return m_pChild; }

 private:
  CKTPMarkupUIElement* m_pChild = nullptr;
};
