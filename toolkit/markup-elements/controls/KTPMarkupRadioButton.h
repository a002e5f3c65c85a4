#pragma once
// CKTPMarkupRadioButton ("RadioButton"): a toggle button drawn as a round
// box at its left edge (laid out as the check box) that a click only
// checks. Checking it, by a click, markup or a script, unchecks every
// other radio button among the visual children of its visual parent: the
// group is that parent's radio buttons, with no group name, so radio
// buttons in another panel or border form a group of their own. An
// indeterminate radio button looks checked.
//
// Clicking a checked radio button raises Click only. Unchecked handlers of
// the siblings may change the group: the siblings are taken, each with a
// reference, before the first is unchecked; one that a handler took out of
// the group meanwhile is left as it is.

#include "toolkit/markup-elements/controls/KTPMarkupToggleButton.h"

class CKTPMarkupRadioButton : public CKTPMarkupToggleButton {
  DECLARE_MARKUPCLASS(CKTPMarkupRadioButton)

 public:
  CKTPMarkupRadioButton() = default;

  // ---- operations of the bases ----
  void OnRender(CKTPMarkupDrawingContext* pDC) override;
  void OnRenderFocusVisual(CKTPMarkupDrawingContext* pDC) override;
  // As the check box's, but at least 13 pixels high even without content.
  SIZE MeasureOverride(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable) override;
  SIZE ArrangeOverride(int cx, int cy) override;
  // Checked, whatever the state was.
  void OnToggle() override;
  // Unchecks the siblings, then raises Checked.
  void OnChecked(CKTPMarkupRoutedEventArgs* pArgs) override;

 protected:
  DECLARE_DISPATCH_MAP()
};
