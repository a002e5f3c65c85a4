/*
 * Lays out and draws a toggle button as a box at the left edge with its content beside it. The
 * work is in free functions that take the button, and where the two kinds differ a bRadio flag, so
 * that the radio button can use them too; the check box's overrides only pass themselves on.
 * Measuring opens the theme that drawing later relies on; when it is not ready, the box is drawn
 * with DrawFrameControl. Both drawing functions work in a dedicated DC: they shift their rectangle
 * by its offsets, draw, and finish with Apply.
 */
#include "toolkit/markup-elements/controls/KTPMarkupCheckBox.h"

#include <algorithm>
#include <memory>

#include "toolkit/common/system/KTPWinThemeWrapper.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/render/gdi/KTPMarkupDedicatedDC.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/values/KTPMarkupNumber.h"
#include "toolkit/markup/values/KTPMarkupThickness.h"

IMPLEMENT_MARKUPCLASS(L"CheckBox", CKTPMarkupCheckBox, CKTPMarkupToggleButton)

BEGIN_DISPATCH_MAP(CKTPMarkupCheckBox, CKTPMarkupToggleButton)
END_DISPATCH_MAP()

namespace {
// The visual style's parts of the class "BUTTON".
constexpr int kRadioButtonPart = 2;
constexpr int kCheckBoxPart = 3;

// The order of the tests sets the priority: disabled beats pressed, and pressed beats hot. A
// button that is pressed with the mouse over it gives 3.
int BaseThemeState(BOOL bEnabled, BOOL bPressed, BOOL bHot) {
  if (!bEnabled) return 4;
  if (bPressed) return 3;
  return bHot ? 2 : 1;
}
}  // namespace

void CKTPMarkupCheckBox::RegisterProperties() {}

int KTPMarkupCheckBoxThemeState(BOOL bEnabled, BOOL bPressed, BOOL bHot, int nChecked) {
  // The check state moves the base state by steps of four: hot and checked is 2 + 4 = 6, disabled
  // and mixed is 4 + 8 = 12.
  const int nState = BaseThemeState(bEnabled, bPressed, bHot);
  if (nChecked == ktpMarkupChecked) return nState + 4;
  if (nChecked == ktpMarkupIndeterminate) return nState + 8;
  return nState;
}

int KTPMarkupRadioButtonThemeState(BOOL bEnabled, BOOL bPressed, BOOL bHot, int nChecked) {
  // A radio button has no mixed look: indeterminate shows as checked.
  const int nState = BaseThemeState(bEnabled, bPressed, bHot);
  // Pressed and indeterminate gives 3 + 4 = 7, the same as pressed and checked.
  return nChecked != ktpMarkupUnchecked ? nState + 4 : nState;
}

// ---- layout beside the box ------------------------------------------------------------------

SIZE KTPMarkupMeasureBesideBox(CKTPMarkupToggleButton* pButton, CKTPMarkupDrawingContext* pDC, int cxAvailable,
                               int cyAvailable, BOOL bRadio) {
  // Every measure takes the theme again: the user may have changed it.
  pButton->GetTheme()->OpenThemeData(nullptr, L"BUTTON");
  if (pButton->GetContentElement() == nullptr && !bRadio) {
    // A check box without content asks for the box's width beside its
    // padding, and for no height of the box's: its height is the padding's.
    return pButton->MeasureAroundContent(pDC, cxAvailable, cyAvailable, pButton->ScaleX(16), 0, 0);
  }
  // The 16 pixels are the box's 13 and a gap of 3. The 13 in height is a minimum, not an extra:
  // with padding 2 and 2, content 20 high gives 24, while content 5 high gives 9 and is raised to
  // 13.
  return pButton->MeasureAroundContent(pDC, cxAvailable, cyAvailable, pButton->ScaleX(16), 0, pButton->ScaleY(13));
}

SIZE KTPMarkupArrangeBesideBox(CKTPMarkupToggleButton* pButton, int cx, int cy) {
  if (CKTPMarkupUIElement* pContent = pButton->GetContentElement()) {
    CRect rc = CKTPMarkupThickness::DeflateRect(CRect(0, 0, cx, cy), pButton->GetPadding());
    // The box stays at the edge; only the content moves in by the padding.
    rc.left = std::min<LONG>(rc.right, KTPMarkupSaturateInt(static_cast<LONGLONG>(rc.left) + pButton->ScaleX(16)));
    pContent->Arrange(rc);
  }
  return SIZE{cx, cy};
}

// ---- the box --------------------------------------------------------------------------------

void KTPMarkupRenderBox(CKTPMarkupToggleButton* pButton, CKTPMarkupDrawingContext* pDC, BOOL bRadio) {
  CKTPMarkupDeviceContext* pDevice = pDC ? pDC->GetDeviceContext() : nullptr;
  if (pDevice == nullptr) return;
  const int nMiddle = pButton->GetRenderSize().cy / 2;
  // 6 above and 7 below the middle make up the 13 pixels. At 96 DPI a button 20 high has its
  // middle at 10 and its box from 4 to 17.
  RECT rcBox = {0, nMiddle - pButton->ScaleY(6), pButton->ScaleX(13), nMiddle + pButton->ScaleY(7)};
  std::unique_ptr<CKTPMarkupDedicatedDC> pDedicated(pDevice->CreateDedicatedDC(rcBox));
  if (!pDedicated) return;
  HDC hDedicated = pDedicated->GetDC();
  if (hDedicated == nullptr) return;
  // The round box leaves corners undrawn: they show what lies beneath.
  if (bRadio && pDedicated->HasOwnSurface()) {
    if (HDC hTarget = pDC->GetDC()) {
      // Must come before the box is drawn, or the copy would cover it.
      pDedicated->CopyBeneath(hTarget);
      pDC->ReleaseDC(hTarget);
    }
  }
  ::OffsetRect(&rcBox, pDedicated->GetOffsetX(), pDedicated->GetOffsetY());
  if (!pDedicated->Bound(&rcBox)) return;
  // The states are read from the button at each drawing; none is kept here, so a change shows only
  // once the button is drawn again.
  const int nChecked = pButton->GetIsChecked();
  const BOOL bPressed = pButton->IsPressed();
  CKTPWinThemeWrapper* pTheme = pButton->GetTheme();
  if (pTheme->IsAppThemeReady()) {
    const BOOL bEnabled = pButton->IsEnabled(), bHot = pButton->IsMouseOver();
    if (bRadio)
      pTheme->DrawThemeBackground(hDedicated, kRadioButtonPart,
                                  KTPMarkupRadioButtonThemeState(bEnabled, bPressed, bHot, nChecked), &rcBox, nullptr);
    else
      pTheme->DrawThemeBackground(hDedicated, kCheckBoxPart,
                                  KTPMarkupCheckBoxThemeState(bEnabled, bPressed, bHot, nChecked), &rcBox, nullptr);
  } else {
    UINT nFlags = bRadio ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
    if (bRadio) {
      // Matches the themed look, where an indeterminate radio button also shows as checked.
      if (nChecked != ktpMarkupUnchecked) nFlags |= DFCS_CHECKED;
    } else if (nChecked == ktpMarkupIndeterminate) {
      // DrawFrameControl draws the mixed box for these two flags together; DFCS_CHECKED alone
      // would give a plain tick.
      nFlags |= DFCS_CHECKED | DFCS_BUTTON3STATE;
    } else if (nChecked == ktpMarkupChecked) {
      nFlags |= DFCS_CHECKED;
    }
    if (bPressed) nFlags |= DFCS_PUSHED;
    ::DrawFrameControl(hDedicated, &rcBox, DFC_BUTTON, nFlags);
  }
  pDedicated->Apply();
}

void KTPMarkupRenderBoxFocus(CKTPMarkupToggleButton* pButton, CKTPMarkupDrawingContext* pDC) {
  CKTPMarkupDeviceContext* pDevice = pDC ? pDC->GetDeviceContext() : nullptr;
  // Without content there is no area beside the box to frame, so a focused button then shows no
  // rectangle.
  if (pDevice == nullptr || pButton->GetContentElement() == nullptr) return;
  const SIZE sz = pButton->GetRenderSize();
  RECT rc = {0, 0, sz.cx, sz.cy};
  std::unique_ptr<CKTPMarkupDedicatedDC> pDedicated(pDevice->CreateDedicatedDC(rc));
  if (!pDedicated) return;
  HDC hDedicated = pDedicated->GetDC();
  if (hDedicated == nullptr) return;
  // One pixel less than the content's 16: at 96 DPI the rectangle starts 2 pixels right of the box
  // and, without left padding, 1 pixel left of the content. The DC was made for the whole button;
  // only the rectangle is narrowed.
  rc.left += pButton->ScaleX(15);
  ::OffsetRect(&rc, pDedicated->GetOffsetX(), pDedicated->GetOffsetY());
  // DrawFocusRect inverts what is there (XOR), so drawing the same rectangle a second time on the
  // same surface would remove it.
  if (pDedicated->Bound(&rc)) ::DrawFocusRect(hDedicated, &rc);
  pDedicated->Apply();
}

// ---- the check box --------------------------------------------------------------------------

SIZE CKTPMarkupCheckBox::MeasureOverride(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable) {
  return KTPMarkupMeasureBesideBox(this, pDC, cxAvailable, cyAvailable, FALSE);
}

SIZE CKTPMarkupCheckBox::ArrangeOverride(int cx, int cy) { return KTPMarkupArrangeBesideBox(this, cx, cy); }

void CKTPMarkupCheckBox::OnRender(CKTPMarkupDrawingContext* pDC) { KTPMarkupRenderBox(this, pDC, FALSE); }

void CKTPMarkupCheckBox::OnRenderFocusVisual(CKTPMarkupDrawingContext* pDC) { KTPMarkupRenderBoxFocus(this, pDC); }
