#pragma once
// CKTPMarkupContentControl: a control that holds exactly one element as its
// "Content" and lays it out over its whole area (the base of buttons and
// the scroll viewer; it has no tag of its own). Text written inside the
// element, or given as the "Content" attribute, becomes a text block
// ("TextBlock", found by its tag, so this class does not depend on it).
//
// The content's logical parent is the control. Like every member that
// parents an element, the control adopts only an element that makes no
// ring and has no parent yet (KTPMarkupCanAdoptChild): markup and scripts
// are refused such an element, and a value stored in code that the control
// could not adopt is kept but neither laid out nor drawn (it belongs
// elsewhere, or is an ancestor).
//
// Load errors: a second content ("'%ls' already has a child and cannot add
// '%ls'. '%ls' can accept only one child.", also after text), content
// that is no UI element or cannot be adopted ("'%ls' object cannot be
// added to '%ls'. Object cannot be converted to type
// 'CKTPMarkupUIElement'").
//
// Scripts see "Content" (600): an element of another kind (or nothing)
// clears it; one that would make a ring or has a parent raises
// E_INVALIDARG and changes nothing.

#include "toolkit/markup-elements/controls/KTPMarkupControl.h"

class CKTPMarkupContentControl : public CKTPMarkupControl {
  DECLARE_MARKUPCLASS(CKTPMarkupContentControl)

 public:
  CKTPMarkupContentControl() = default;
  // Detaches the content (the property store releases it).
  ~CKTPMarkupContentControl() override;

  // ---- operations of the bases ----
  void SetContentObject(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pContent) override;
  BOOL HasContentObject() const override { return GetContent() != nullptr; }
  // The content when the control adopted it.
  int GetVisualChildrenCount() const override;
  CKTPMarkupVisual* GetVisualChild(int nIndex) const override;
  int GetLogicalChildrenCount() const override { return GetVisualChildrenCount(); }
  CKTPMarkupObject* GetLogicalChild(int nIndex) const override;
  // A new "Content" is adopted and the old one let go.
  void OnPropertyChanged(CKTPMarkupDependencyProperty* pProperty, CKTPMarkupObject* pOldValue,
                         CKTPMarkupObject* pNewValue) override;

  // The "Content" value, or NULL (no reference added).
  CKTPMarkupUIElement* GetContent() const;
  // Replaces the content, taking over the caller's reference (NULL clears
  // it). FALSE, nothing changed and the reference still the caller's, for
  // an element KTPMarkupCanAdoptChild refuses; the current content again
  // is no change.
  BOOL SetContent(CKTPMarkupUIElement* pContent);

  static CKTPMarkupDependencyProperty* m_pContentProperty;

 protected:
  DECLARE_DISPATCH_MAP()

 private:
  // The content when its logical parent is this control, else NULL.
  CKTPMarkupUIElement* GetAdoptedContent() const;

  LPDISPATCH GetContentForDispatch();
  void SetContentForDispatch(LPDISPATCH pContent);
};
