/*
 * Gives the toggle button its group behaviour, and leaves layout and drawing to the box helpers
 * shared with the check box. A click reaches OnToggle through the base's OnClick; storing the
 * checked state comes back through the base's change callback into OnChecked, which clears the
 * group and only then raises Checked. The siblings' Unchecked events therefore come before this
 * button's Checked.
 */
#include "toolkit/markup-elements/controls/KTPMarkupRadioButton.h"

#include <vector>

#include "toolkit/markup-elements/controls/KTPMarkupCheckBox.h"
#include "toolkit/markup/model/KTPMarkupType.h"

IMPLEMENT_MARKUPCLASS(L"RadioButton", CKTPMarkupRadioButton, CKTPMarkupToggleButton)

BEGIN_DISPATCH_MAP(CKTPMarkupRadioButton, CKTPMarkupToggleButton)
END_DISPATCH_MAP()

void CKTPMarkupRadioButton::RegisterProperties() {}

SIZE CKTPMarkupRadioButton::MeasureOverride(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable) {
  return KTPMarkupMeasureBesideBox(this, pDC, cxAvailable, cyAvailable, TRUE);
}

SIZE CKTPMarkupRadioButton::ArrangeOverride(int cx, int cy) { return KTPMarkupArrangeBesideBox(this, cx, cy); }

void CKTPMarkupRadioButton::OnRender(CKTPMarkupDrawingContext* pDC) { KTPMarkupRenderBox(this, pDC, TRUE); }

void CKTPMarkupRadioButton::OnRenderFocusVisual(CKTPMarkupDrawingContext* pDC) {
  KTPMarkupRenderBoxFocus(this, pDC);
}

void CKTPMarkupRadioButton::OnToggle() {
  // A click never unchecks: checking a checked one again is no change.
  SetIsChecked(ktpMarkupChecked);
}

// Runs for a change to checked only. A change to indeterminate goes to OnIndeterminate, which is
// not overridden here, so it leaves the siblings alone.
void CKTPMarkupRadioButton::OnChecked(CKTPMarkupRoutedEventArgs* pArgs) {
  if (CKTPMarkupVisual* pParent = GetVisualParent()) {
    // Unchecked handlers may add, remove or release siblings: the group is
    // taken first, each member with a reference, and the parent is kept too.
    CKTPMarkupAutoPtr<CKTPMarkupVisual> keepParent(pParent);
    pParent->AddRef();
    // Declared after keepParent and so destroyed before it: the siblings' references go first,
    // also when a handler throws.
    struct CSiblings {
      std::vector<CKTPMarkupRadioButton*> items;
      ~CSiblings() {
        for (CKTPMarkupRadioButton* p : items) p->Release();
      }
    } siblings;
    const int nCount = pParent->GetVisualChildrenCount();
    for (int i = 0; i < nCount; ++i) {
      auto* pSibling = static_cast<CKTPMarkupRadioButton*>(
          KTPMarkupDynamicCast(CKTPMarkupRadioButton::GetClassType(), pParent->GetVisualChild(i)));
      // Indeterminate siblings are collected too, since the test is against unchecked.
      if (pSibling == nullptr || pSibling == this || pSibling->GetIsChecked() == ktpMarkupUnchecked) continue;
      pSibling->AddRef();
      siblings.items.push_back(pSibling);
    }
    for (CKTPMarkupRadioButton* pSibling : siblings.items) {
      if (pSibling->GetVisualParent() == pParent && pSibling->GetIsChecked() != ktpMarkupUnchecked)
        pSibling->SetIsChecked(ktpMarkupUnchecked);
    }
  }
  CKTPMarkupToggleButton::OnChecked(pArgs);
}
