// CKTPButtonThemeOffice2013: the colour set of "Controls.Button", the flat
// face, the push content without a push offset, marks and group boxes.
#include "toolkit/tabs/buttons/KTPButtonThemeOffice2013.h"

#include <algorithm>

#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/common/images/KTPPrimitiveDrawer.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/tabs/buttons/KTPButton.h"
#include "toolkit/tabs/buttons/KTPButtonKinds.h"

// Draws a flat, single-framed button whose colours come from a table of named keys. RefreshMetrics
// reads each key, falls back on the built-in default and stores the result in the colour member
// that GetThemeColor returns for the key's index; the drawing methods then only pick among those
// members by state. Faces and marks share one ranking of states: disabled, then hot and pushed
// together, then hot. When the button uses the visual style, faces, marks and group boxes are
// handed to the base drawing instead.
IMPLEMENT_DYNAMIC(CKTPButtonThemeOffice2013, CKTPButtonThemeUltraFlat)

using ktpbutton::kNone;
using ktpbutton::kSymbolCheck;
using ktpbutton::kSymbolCheckRtl;
using ktpbutton::kSymbolArrowDown;
using ktpbutton::kSymbolArrowRight;
using ktpbutton::IsDisabled;
using ktpbutton::IsDefaultPush;
using ktpbutton::IsThreeState;
using ktpbutton::IsCheckOrRadio;

namespace {

// Built-in values of the keys, in the order of kColorKeys.
const CKTPButtonThemeOffice2013::ColorDefaults kOffice2013Defaults = {
    RGB(253, 253, 253),  // Back
    RGB(213, 225, 242),  // BackHilite
    RGB(163, 189, 227),  // BackPushed
    RGB(253, 253, 253),  // BackDisabled
    RGB(171, 171, 171),  // Border
    RGB(163, 189, 227),  // BorderHilite
    RGB(43, 87, 154),    // BorderPushed
    RGB(225, 225, 225),  // BorderDisabled
    RGB(68, 68, 68),     // Text
    RGB(68, 68, 68),     // TextCheck
    RGB(68, 68, 68),     // TextHilite
    RGB(68, 68, 68),     // TextPushed
    RGB(152, 152, 152),  // TextDisabled
    RGB(139, 139, 139),  // Mark
    RGB(67, 75, 80),     // MarkHilite
    RGB(15, 20, 24),     // MarkPushed
    RGB(198, 198, 198),  // MarkDisabled
};
}  // namespace

// The position in this table selects the default and nColor selects the member, so a new key needs
// a default at the same position. The first entry, for example, pairs "Back" with colour 6,
// m_crBack, and with RGB(253, 253, 253). RefreshMetrics uses the result of GetThemeColor without a
// null check, so every index here must be one it knows.
const CKTPButtonThemeOffice2013::ColorKey CKTPButtonThemeOffice2013::kColorKeys[kColorKeyCount] = {
    {L"Back", 6},
    {L"BackHilite", 9},
    {L"BackPushed", 10},
    {L"BackDisabled", colorBackDisabled},
    {L"Border", colorBorder},
    {L"BorderHilite", 2},
    {L"BorderPushed", 12},
    {L"BorderDisabled", colorBorderDisabled},
    {L"Text", 7},
    {L"TextCheck", 8},
    {L"TextHilite", 14},
    {L"TextPushed", 13},
    {L"TextDisabled", 1},
    {L"Mark", colorMark},
    {L"MarkHilite", colorMarkHot},
    {L"MarkPushed", colorMarkPushed},
    {L"MarkDisabled", colorMarkDisabled},
};

CKTPButtonThemeOffice2013::CKTPButtonThemeOffice2013() : CKTPButtonThemeOffice2013(12, kOffice2013Defaults) {}

// Lets another look supply its own number and defaults while keeping the drawing. Only the address
// of the defaults is kept, so they must outlive the theme.
CKTPButtonThemeOffice2013::CKTPButtonThemeOffice2013(int nTheme, const ColorDefaults& defaults)
    : m_pDefaults(&defaults) {
  m_nTheme = nTheme;
  m_bFlatGlyphs = TRUE;
  m_cxFocusInset = 1;
  m_bPushedAsHot = TRUE;
  m_bScaleToolbarIcons = FALSE;
}

// The array must follow the order of the indices from colorBorder to colorMarkDisabled, since the
// offset from colorBorder picks the entry. Other indices go to the base, which may return null.
CKTPPaintManagerColor* CKTPButtonThemeOffice2013::GetThemeColor(int nIndex) {
  CKTPPaintManagerColor* const colors[] = {&m_crBorder,           &m_crBorderDisabled, &m_crBackDisabled,
                                           &m_crCheckMark,        &m_crCheckMarkHot,   &m_crCheckMarkPushed,
                                           &m_crCheckMarkDisabled};
  if (nIndex >= colorBorder && nIndex <= colorMarkDisabled) return colors[nIndex - colorBorder];
  return CKTPButtonThemeUltraFlat::GetThemeColor(nIndex);
}

// The base version is not called, so the theme data is opened here too, under the class that suits
// the toolbar or the button look. Colours 3 to 5 have no key and are not set here.
void CKTPButtonThemeOffice2013::RefreshMetrics(CKTPButton*) {
  m_pThemeWrapper->OpenThemeData(nullptr, m_bToolbarStyle ? L"TOOLBAR" : L"BUTTON");
  for (int i = 0; i < kColorKeyCount; ++i)
    GetThemeColor(kColorKeys[i].nColor)
        ->SetStandardValue(KTPIniColor(L"Controls.Button", kColorKeys[i].lpszKey, (*m_pDefaults)[i]));
}

// ---- face ---------------------------------------------------------------------------

BOOL CKTPButtonThemeOffice2013::DrawsOwnFace(CDC* pDC, CKTPButton* pButton) {
  // TRUE tells the caller to paint the face itself. FALSE covers two cases: a flat button at rest,
  // which shows no face, and a face the visual style has just drawn.
  if (pButton->GetFlatStyle() && !pButton->IsHighlighted() && !pButton->IsPushed() && !pButton->GetChecked())
    return FALSE;
  if (IsVisualStylesUsed(pButton)) {
    DrawButtonVisualStyleBackground(pDC, pButton);
    return FALSE;
  }
  return TRUE;
}

// A default button under the pointer gets a mix of the pushed and hot backs, which sets it apart
// from an ordinary hot button.
COLORREF CKTPButtonThemeOffice2013::DefaultHotBack() const {
  return CKTPColorManager::MixColors(m_crBackPushed, m_crBackHot, 50);
}

COLORREF CKTPButtonThemeOffice2013::DefaultHotBorder() const {
  return CKTPColorManager::MixColors(m_crBorderPushed, m_crBorderHilite, 50);
}

void CKTPButtonThemeOffice2013::DrawButtonBackground(CDC* pDC, CKTPButton* pButton) {
  if (!DrawsOwnFace(pDC, pButton)) return;
  const BOOL bHot = pButton->IsHighlighted(), bPushed = pButton->IsPushed() != 0;
  const BOOL bDefault = IsDefaultPush(pButton);
  // A default button at rest differs from the others only by its frame, which takes the hilite
  // colour.
  COLORREF clrFill = m_crBack, clrFrame = bDefault ? m_crBorderHilite : m_crBorder;
  if (IsDisabled(pButton)) {
    clrFill = m_crBackDisabled;
    clrFrame = m_crBorderDisabled;
  } else if (bHot && bPushed) {
    // The pushed colours need the pointer over the button as well. With the built-in values that
    // is RGB(163, 189, 227) inside a frame of RGB(43, 87, 154).
    clrFill = m_crBackPushed;
    clrFrame = m_crBorderPushed;
  } else if (bHot || (bPushed && m_bPushedAsHot)) {
    // A button held down while the pointer is elsewhere also lands here, because the constructor
    // sets m_bPushedAsHot.
    clrFill = bDefault ? DefaultHotBack() : static_cast<COLORREF>(m_crBackHot);
    clrFrame = bDefault ? DefaultHotBorder() : static_cast<COLORREF>(m_crBorderHilite);
  } else if (pButton->GetChecked()) {
    clrFill = m_crBackHot;
    clrFrame = m_crBorderHilite;
  }
  const CRect rc = pButton->GetButtonRect();
  // The fill covers the whole rectangle, edge included, so the frame has to come second.
  FillSolid(pDC, rc, clrFill);
  FrameSolid(pDC, rc, clrFrame);
}

// ---- push content: the caption and icon stay put when pushed -----------------------

void CKTPButtonThemeOffice2013::DrawPushButtonDropDown(CDC* pDC, CKTPButton* pButton) {
  CKTPDpi* pDpi = KTPDpiHelper();
  const int nGap = pButton->GetBorderGap();
  CRect rcArrow = pButton->GetButtonRect();
  rcArrow.DeflateRect(nGap, nGap);
  // Beside a caption or icon the arrow keeps to a strip at the right, as wide as the content is
  // high but at most 16 scaled pixels. At 96 DPI, a button 100 by 24 with a gap of 3 has content
  // from 3 to 97 and 18 high, so the strip starts at 97 - 16 = 81. With neither, the arrow is
  // centred in the whole content area.
  if (!pButton->GetButtonText().IsEmpty() || pButton->GetIcon())
    rcArrow.left = rcArrow.right - std::min(rcArrow.Height(), pDpi->ScaleX(16));
  const CSize szBox(pDpi->ScaleX(16), pDpi->ScaleY(16));
  CRect rcBox(CPoint((rcArrow.left + rcArrow.right - szBox.cx) / 2, (rcArrow.top + rcArrow.bottom - szBox.cy) / 2),
              szBox);
  const int nStyle = pButton->GetPushButtonStyle();
  // The arrow moves right to leave room for the dividing line at the left of the strip.
  if (nStyle == ktpButtonSplit) rcBox.OffsetRect(pDpi->ScaleX(2), 0);
  const COLORREF clrArrow = GetTextColor(pButton);
  if (clrArrow != kNone)
    KTPPrimitiveDrawer()->DrawSymbol(pDC, nStyle == ktpButtonDropDownRight ? kSymbolArrowRight : kSymbolArrowDown,
                                     rcBox, clrArrow);
  if (nStyle != ktpButtonSplit) return;
  const BOOL bHot = pButton->IsHighlighted(), bPushed = pButton->IsPushed() != 0;
  // The dividing line follows the pointer states of the face, but the default and checked states
  // do not change it.
  COLORREF clrLine = m_crBorder;
  if (IsDisabled(pButton))
    clrLine = m_crBorderDisabled;
  else if (bHot)
    clrLine = bPushed ? m_crBorderPushed : m_crBorderHilite;
  else if (bPushed && m_bPushedAsHot)
    clrLine = m_crBorderHilite;
  FillSolid(pDC, CRect(rcArrow.left, rcArrow.top, rcArrow.left + pDpi->ScaleX(1), rcArrow.bottom), clrLine);
}

COLORREF CKTPButtonThemeOffice2013::GetTextColor(CKTPButton* pButton) {
  // Disabled outranks even a colour set on the button itself. That colour in turn replaces the hot
  // and pushed ones, so such a caption looks the same in those states.
  if (IsDisabled(pButton)) return m_crTextDisabled;
  const COLORREF clrOwn = pButton->GetButtonTextColor();
  if (clrOwn != kNone) return clrOwn;
  // Check-box and radio captions keep one colour while hot or pushed; only their marks change.
  if (IsCheckOrRadio(pButton)) return m_crTextCheck;
  // Pushed alone is enough here, whereas the face also needs the pointer over the button.
  if (pButton->IsPushed()) return m_crTextPushed;
  if (pButton->IsHighlighted()) return m_crTextHot;
  return m_crText;
}

// ---- marks and group boxes -----------------------------------------------------------

void CKTPButtonThemeOffice2013::CheckMarkColors(CKTPButton* pButton, COLORREF* pclrFill, COLORREF* pclrMark,
                                                COLORREF* pclrFrame) {
  // Fill, mark and frame are chosen together so that they belong to the same state, for check
  // boxes and radio buttons alike. The check state plays no part; the callers decide whether a
  // mark is drawn.
  const BOOL bHot = pButton->IsHighlighted(), bPushed = pButton->IsPushed() != 0;
  if (IsDisabled(pButton)) {
    *pclrFill = m_crBackDisabled;
    *pclrMark = m_crCheckMarkDisabled;
    *pclrFrame = m_crBorderDisabled;
  } else if (bHot && bPushed) {
    *pclrFill = m_crBackPushed;
    *pclrMark = m_crCheckMarkPushed;
    *pclrFrame = m_crBorderPushed;
  } else if (bHot || (bPushed && m_bPushedAsHot)) {
    *pclrFill = m_crBackHot;
    *pclrMark = m_crCheckMarkHot;
    *pclrFrame = m_crBorderHilite;
  } else {
    *pclrFill = m_crBack;
    *pclrMark = m_crCheckMark;
    *pclrFrame = m_crBorder;
  }
}

void CKTPButtonThemeOffice2013::DrawCheckBoxMark(CDC* pDC, CKTPButton* pButton) {
  if (IsVisualStylesUsed(pButton)) {
    CKTPButtonTheme::DrawCheckBoxMark(pDC, pButton);
    return;
  }
  CRect rc;
  CalcRect(pDC, pButton, &rc, partCheckMark);
  COLORREF clrFill = kNone, clrMark = kNone, clrFrame = kNone;
  CheckMarkColors(pButton, &clrFill, &clrMark, &clrFrame);
  FillSolid(pDC, rc, clrFill);
  FrameSolid(pDC, rc, clrFrame);
  const int nChecked = pButton->GetChecked();
  // The box is already complete here, so an unchecked one, or one whose mark colour is unset,
  // simply stays empty.
  if (!nChecked || clrMark == kNone) return;
  // The mixed square belongs to three-state boxes; an ordinary box told
  // it is indeterminate shows checked, as the system's boxes do.
  if (nChecked == BST_INDETERMINATE && IsThreeState(pButton)) {
    CRect rcMixed = rc;
    // The inset is not scaled: a 13-pixel box leaves a 7-pixel square.
    rcMixed.DeflateRect(3, 3);
    FillSolid(pDC, rcMixed, clrMark);
    return;
  }
  DrawCheckGlyph(pDC, rc, clrMark);
}

void CKTPButtonThemeOffice2013::DrawRadioButtonMark(CDC* pDC, CKTPButton* pButton) {
  if (IsVisualStylesUsed(pButton)) {
    CKTPButtonTheme::DrawRadioButtonMark(pDC, pButton);
    return;
  }
  CRect rc;
  CalcRect(pDC, pButton, &rc, partRadioMark);
  COLORREF clrFill = kNone, clrMark = kNone, clrFrame = kNone;
  CheckMarkColors(pButton, &clrFill, &clrMark, &clrFrame);
  // Outline and fill go into one call, as the square fill and frame helpers do not suit a round
  // mark.
  DrawSmoothCircle(pDC, rc.left, rc.top, rc.right, rc.bottom, clrFrame, clrFill);
  // Any nonzero check state shows the dot, since a radio button has no mixed form here.
  if (pButton->GetChecked()) DrawRadioDot(pDC, rc, clrMark);
}

void CKTPButtonThemeOffice2013::DrawGroupBox(CDC* pDC, CKTPButton* pButton) {
  // The base draws the themed frame and finds its own rectangles, so nothing is prepared before
  // this call.
  if (IsVisualStylesUsed(pButton)) {
    CKTPButtonTheme::DrawGroupBox(pDC, pButton);
    return;
  }
  // The top line of style 1 stays one pixel high at every DPI here.
  DrawFlatGroupFrame(pDC, pButton, IsDisabled(pButton) ? m_crBorderDisabled : m_crBorder, 1);
}
