// CKTPButtonThemeResource: faces and marks from the resource theme's images.
#include "toolkit/tabs/buttons/KTPButtonThemeResource.h"

#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/tabs/buttons/KTPButton.h"
#include "toolkit/tabs/buttons/KTPButtonKinds.h"

IMPLEMENT_DYNAMIC(CKTPButtonThemeResource, CKTPButtonThemeUltraFlat)

using ktpbutton::IsDisabled;

namespace {
constexpr COLORREF kTransparent = RGB(255, 0, 255);
constexpr int kFaceStates = 5;
constexpr int kCheckBoxStates = 12;
constexpr int kRadioButtonStates = 8;

// The state of a mark before its check state is added.
int ImageMarkBaseState(CKTPButton* pButton) {
  if (IsDisabled(pButton)) return 3;
  const BOOL bHot = pButton->IsHighlighted();
  if (bHot && pButton->IsPushed()) return 2;
  return bHot ? 1 : 0;
}

// The image of the loaded theme, or null.
CKTPResourceImage* ThemeImage(LPCWSTR lpszName) { return KTPResourceImages()->LoadFile(lpszName); }
}  // namespace

CKTPButtonThemeResource::CKTPButtonThemeResource() {
  m_nTheme = 7;
  m_cxFocusInset = 2;
  m_bPushedAsHot = TRUE;
}

void CKTPButtonThemeResource::RefreshMetrics(CKTPButton* pButton) {
  CKTPButtonThemeUltraFlat::RefreshMetrics(pButton);
  // The theme may leave the group frame out; its -1 then draws no frame.
  CKTPResourceImages* pImages = KTPResourceImages();
  if (pImages->IsValid())
    m_crBorderShadow.SetStandardValue(pImages->GetImageColor(L"Controls", L"GroupBoxFrame", static_cast<COLORREF>(-1)));
}

// Without its images the look falls back to the base theme's drawing, face
// and marks alike: the ultra-flat marks would frame themselves in the theme's
// group-frame colour, which a theme may leave unset, and vanish.
int CKTPButtonThemeResource::FaceState(CKTPButton* pButton) {
  if (IsDisabled(pButton)) return 3;
  if (pButton->IsPushed()) return 2;
  if (pButton->IsHighlighted()) return 1;
  if (pButton->GetChecked()) return 2;
  if ((pButton->GetButtonType() & 0x0F) == BS_DEFPUSHBUTTON) return 4;
  return 0;
}

int CKTPButtonThemeResource::CheckBoxState(CKTPButton* pButton) {
  const int nChecked = pButton->GetChecked();
  const DWORD dwType = pButton->GetButtonType() & 0x0F;
  // An indeterminate state shows mixed only on a three-state box; elsewhere it shows checked.
  const BOOL bMixed = nChecked == BST_INDETERMINATE && (dwType == BS_3STATE || dwType == BS_AUTO3STATE);
  return ImageMarkBaseState(pButton) + (bMixed ? 8 : nChecked ? 4 : 0);
}

int CKTPButtonThemeResource::RadioButtonState(CKTPButton* pButton) {
  return ImageMarkBaseState(pButton) + (pButton->GetChecked() ? 4 : 0);
}

void CKTPButtonThemeResource::DrawButtonBackground(CDC* pDC, CKTPButton* pButton) {
  const BOOL bPushed = pButton->IsPushed() != 0, bChecked = pButton->GetChecked() != 0;
  if (pButton->GetFlatStyle() && !pButton->IsHighlighted() && !bPushed && !bChecked) return;
  if (IsVisualStylesUsed(pButton)) {
    DrawButtonVisualStyleBackground(pDC, pButton);
    return;
  }
  CKTPResourceImage* pImage = ThemeImage(L"PUSHBUTTON");
  if (!pImage) {
    CKTPButtonTheme::DrawButtonBackground(pDC, pButton);
    return;
  }
  pImage->DrawImage(pDC, pButton->GetButtonRect(), pImage->GetSource(FaceState(pButton), kFaceStates),
                    CRect(4, 4, 4, 4), kTransparent);
}

void CKTPButtonThemeResource::DrawCheckBoxMark(CDC* pDC, CKTPButton* pButton) {
  CKTPResourceImage* pImage = IsVisualStylesUsed(pButton) ? nullptr : ThemeImage(L"TOOLBARBUTTONCHECKBOX");
  if (!pImage) {
    CKTPButtonTheme::DrawCheckBoxMark(pDC, pButton);
    return;
  }
  CRect rc;
  CalcRect(pDC, pButton, &rc, partCheckMark);
  pImage->DrawImage(pDC, rc, pImage->GetSource(CheckBoxState(pButton), kCheckBoxStates));
}

void CKTPButtonThemeResource::DrawRadioButtonMark(CDC* pDC, CKTPButton* pButton) {
  CKTPResourceImage* pImage = IsVisualStylesUsed(pButton) ? nullptr : ThemeImage(L"TOOLBARBUTTONRADIOBUTTON");
  if (!pImage) {
    CKTPButtonTheme::DrawRadioButtonMark(pDC, pButton);
    return;
  }
  CRect rc;
  CalcRect(pDC, pButton, &rc, partRadioMark);
  pImage->DrawImage(pDC, rc, pImage->GetSource(RadioButtonState(pButton), kRadioButtonStates));
}
