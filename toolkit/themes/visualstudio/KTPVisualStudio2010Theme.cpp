// The Visual Studio 2010 look: flat faces in rounded frames over the dock
// gradient, rounded highlights, one fixed blue-grey palette.
#include "toolkit/themes/visualstudio/KTPVisualStudioThemes.h"

#include <algorithm>
#include <iterator>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/shadow/KTPShadowManager.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPSystemVersion.h"
#include "toolkit/themes/KTPThemesShared.h"
#include "toolkit/themes/parts/KTPStatusBarThemes.h"

using ktp_themes_detail::SX;
using ktp_themes_detail::SY;

namespace {
// Saves the DC's state (its clip above all) and puts it back, so that
// clipping set for one item never reaches what is drawn after it.
class SavedDC {
 public:
  // SaveDC returns 0 when it fails, and the destructor then leaves the DC alone.
  explicit SavedDC(CDC* pDC) : m_pDC(pDC), m_nSaved(pDC->SaveDC()) {}
  ~SavedDC() {
    // Restoring by number returns to exactly this saved state and drops states saved after it,
    // even if inner code left some on the stack.
    if (m_nSaved) m_pDC->RestoreDC(m_nSaved);
  }
  // A copy would restore the same saved state a second time, so copying is ruled out.
  SavedDC(const SavedDC&) = delete;
  SavedDC& operator=(const SavedDC&) = delete;

 private:
  // Borrowed, not owned: the DC has to outlive this object.
  CDC* m_pDC;
  int m_nSaved;
};
}  // namespace

CKTPVisualStudio2010Theme::CKTPVisualStudio2010Theme() {
  // The base's status bar part is released before its pointer is replaced, or it would leak. The
  // new part receives this theme as its argument.
  delete m_pStatusBarPaintManager;
  m_pStatusBarPaintManager = new CKTPStatusBarThemeVisualStudio2010(this);
  m_nEditLabelGap = SX(10);
  if (m_pShadowManager) m_pShadowManager->m_nShadowOptions = ktpShadowAlways;
  m_bPlainGripper = TRUE;
  m_bPlainSeparator = TRUE;
  m_bUseStatusBarTheme = TRUE;
  m_nSeparatorInset = SX(2);
}

CKTPVisualStudio2010Theme::~CKTPVisualStudio2010Theme() = default;

void CKTPVisualStudio2010Theme::RefreshMetrics() {
  // Calls the gradient look directly, so no colours of the 2005 or 2008 schemes come in. It runs
  // first because the values below are meant to replace what it sets.
  CKTPCommandBarsOffice2003Theme::RefreshMetrics();

  // DrawBarFrame reads this face and the dock colour back through clrDark.
  m_grcToolBar.SetStandardValue(0xD8C7BC);
  m_grcDock.SetStandardValue(0xC1AA9C);
  m_clrToolBarShadow.SetStandardValue(0xE1D2C9);
  m_clrFloatingCaptionBack.SetStandardValue(0x7F5C48);
  m_grcPopuped.SetStandardValue(0xEEECE9);
  m_grcExpandButton.SetStandardValue(0xE8DCD5);
  m_grcExpandedColumn.SetStandardValue(0xF6DDCB, 0xDCA179, 0.5f);
  m_grcDisc.SetStandardValue(0xFEEFE3, 0xE2A981, 0.5f);
  if (m_pShadowManager) m_pShadowManager->m_clrShadow = 0;
  m_clrTearOff.SetStandardValue(0xF0C7A9);
  m_grcSeparator.SetStandardValue(0xEBE3DD, 0x6C645F, 0.5f);

  m_clrTable[53].SetStandardValue(0xA29185);
  m_clrTable[51].SetStandardValue(0xC1AA9C);
  m_clrTable[52].SetStandardValue(0x8C7260);
  m_clrTable[12].SetStandardValue(0x5F412F);
  m_clrTable[56].SetStandardValue(0xEEECE9);
  // Pairs by position, 13 of each: entry 32, the frame of hot items, takes the seventh colour,
  // 0x63C3E7, which in COLORREF order is red E7, green C3, blue 63, a gold tone.
  static const int indices[] = {38, 39, 40, 41, 43, 31, 32, 50, 37, 33, 36, 30, 47};
  static const COLORREF colors[] = {0x8C7361, 0xA29185, 0x808080, 0xE8E2DD, 0xB7A79B, 0xCEF3FF, 0x63C3E7,
                                    0x65C3E5, 0x65C3E5, 0xA5EBFF, 0xBDEFFF, 0xD8C7BC, 0x000000};
  SetStandardColors(static_cast<int>(std::size(indices)), indices, colors);
  m_clrTable[58].SetStandardValue(0x808080);
  m_clrTable[60].SetStandardValue(0x808080);
  m_clrTable[35].SetStandardValue(0x808080);
  // Copies the caption colour as it stands now, so this line must stay below the one that sets
  // m_clrFloatingCaptionBack.
  m_clrTable[61].SetStandardValue(m_clrFloatingCaptionBack.GetColor());

  m_grcIconColumn.SetStandardValue(0xEEECE9);

  // A version object set on the theme takes precedence over the shared one, so the choice of
  // palette can be steered without changing the system.
  CKTPSystemVersion* pVersion = m_pSystemVersion ? m_pSystemVersion : KTPSystemVersion();
  // TRUE from Vista on. Besides choosing the palette it decides between gradient and flat fills in
  // DrawBarFrame and DrawStateBackground.
  m_bFixedScheme = pVersion->IsWinVistaOrGreater();

  m_grcChecked.SetStandardValue(0xF1FBFF, 0xBEEEFF, 0.5f);
  m_grcPressed.SetStandardValue(0xA6E8FF);
  m_grcHot.SetStandardValue(0xF2FCFF, 0xB5ECFF, 0.5f);
  m_clrTable[46].SetStandardValue(0x3F2A1C);
  m_clrSeparator.SetStandardValue(0xCBC3BE);

  // Replaces a handful of entries and leaves the rest as set above, so it must come after them;
  // entry 39, for one, goes from 0xA29185 to 0xA59284.
  if (!m_bFixedScheme) {
    // The palette of systems before Vista.
    m_grcDock.SetStandardValue(0xCEBAAD);
    m_grcToolBar.SetStandardValue(0xDEC7BD);
    m_clrToolBarShadow.SetStandardValue(0xE7D3CE);
    m_clrTable[41].SetStandardValue(0xEFEFEF);
    m_clrTable[43].SetStandardValue(0xB5A69C);
    m_clrTable[38].SetStandardValue(0x8C7163);
    m_clrTable[39].SetStandardValue(0xA59284);
    m_clrTable[46].SetStandardValue(0x392818);
    m_clrSeparator.SetStandardValue(0xCEC3BD);
  }

  // Comes last so that the image is built once the disc colours are in place.
  RebuildDiscImage();
}

void CKTPVisualStudio2010Theme::DrawBarFrame(CDC* pDC, CKTPCommandBar* pBar) {
  if (!pDC || !pBar) return;
  const int nPosition = pBar->GetPosition();
  const BOOL bHorizontalBar = nPosition == ktpBarTop || nPosition == ktpBarBottom;
  const BOOL bVerticalBar = nPosition == ktpBarLeft || nPosition == ktpBarRight;
  const CRect c = GetBarClientRect(pBar);

  // A menu bar that is not floating gets a plain background over its whole client area, with
  // neither the rounded face nor the frame of a tool bar.
  if (pBar->GetType() == ktpBarTypeMenuBar && nPosition != ktpBarFloating) {
    if (m_bFixedScheme) {
      const BOOL bAcross = bVerticalBar || nPosition == ktpBarPopup;
      CKTPDrawHelpers::GradientFill(pDC, c, 0xE0D1C8, 0xCDB9AE, bAcross);
    } else {
      pDC->FillSolidRect(c, m_grcDock.clrDark);
    }
    return;
  }
  // What is left here is floating or a popup, and the gradient look draws its frame.
  if (!bHorizontalBar && !bVerticalBar) {
    CKTPCommandBarsOffice2003Theme::DrawBarFrame(pDC, pBar);
    return;
  }

  // Lays down a plain ground first, which remains visible if the bar has no parent window to take
  // a gradient from.
  pDC->FillSolidRect(c, GetIndexedColor(COLOR_3DFACE));
  // The dock gradient runs across the whole window the bar sits in, so bars
  // side by side continue one another's background.
  HWND hParent = pBar->GetSafeHwnd() ? ::GetParent(pBar->GetSafeHwnd()) : nullptr;
  if (hParent) {
    // Either one of the two style bits is enough for the flat dock colour.
    if (bVerticalBar && (::GetWindowLongW(hParent, GWL_STYLE) & 0x4100)) {
      pDC->FillSolidRect(c, m_grcDock.clrDark);
    } else {
      // The parent's screen rectangle is mapped into the bar's own coordinates. With the parent at
      // screen x 100 and the bar at 140, rcParent.left becomes -40, so the bar paints the slice of
      // the gradient that starts 40 pixels in.
      CRect rcParent;
      ::GetWindowRect(hParent, &rcParent);
      ::MapWindowPoints(nullptr, pBar->GetSafeHwnd(), reinterpret_cast<POINT*>(&rcParent), 2);
      // Mapping into a mirrored window can swap left and right, and the gradient needs them in
      // order.
      rcParent.NormalizeRect();
      FillDockGradient(pDC, rcParent, c);
    }
  }

  // The flat face, its corner pixels left to the background, in its frame.
  CRect f(c);
  // The face gives up a wider gap along the bar's direction than across it, and only at the left
  // and top; the right and bottom edges stay on the client area.
  if (bHorizontalBar) {
    f.left += SX(2);
    f.top += SY(1);
  } else {
    f.left += SX(1);
    f.top += SY(2);
  }
  // Below two pixels the strips underneath would get a negative width or height.
  if (f.Width() < 2 || f.Height() < 2) return;
  const COLORREF clrFace = m_grcToolBar.clrDark;
  // Three strips form the face. For a face 100 by 24 at the origin the first and last rows cover x
  // 1 to 98 and the 22 rows between cover 0 to 99, which leaves the four corners to the dock
  // gradient.
  pDC->FillSolidRect(f.left + 1, f.top, f.Width() - 2, 1, clrFace);
  pDC->FillSolidRect(f.left, f.top + 1, f.Width(), f.Height() - 2, clrFace);
  pDC->FillSolidRect(f.left + 1, f.bottom - 1, f.Width() - 2, 1, clrFace);
  DrawRoundedFrame(pDC, f, m_clrToolBarShadow);
}

void CKTPVisualStudio2010Theme::DrawStateBackground(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed,
                                                    BOOL bEnabled, BOOL bChecked, BOOL bPopuped, int nBarType,
                                                    int nBarPosition) {
  if (!pDC) return;
  // Hot means selected and neither checked nor pressed; both special cases below build on it.
  const BOOL bHot = bSelected && !bChecked && !bPressed;
  // Disabled rows are included, so moving through a menu with the keyboard still shows the
  // position.
  if (bHot && nBarType == ktpBarTypePopup && nBarPosition == ktpBarPopup) {
    CRect rcFill(rc);
    rcFill.DeflateRect(1, 1);
    if (m_bFixedScheme)
      CKTPDrawHelpers::GradientFill(pDC, rcFill, m_grcHot, FALSE);
    else
      pDC->FillSolidRect(rcFill, GetIndexedColor(31));
    DrawRoundedFrame(pDC, rc, GetIndexedColor(32));
    return;
  }
  // An open item is excluded here and gets its look from the gradient look at the end.
  if (bHot && nBarType == ktpBarTypeMenuBar && bEnabled && !bPopuped) {
    DrawRoundedFrame(pDC, rc, GetIndexedColor(32));
    // rc is passed by value, so shrinking it does not affect the caller's rectangle.
    rc.DeflateRect(1, 1);
    // The fill keeps off the inner corners, which the frame has blended;
    // the clip is the caller's again once the item is drawn.
    SavedDC saved(pDC);
    // Has to follow the SavedDC above, because the exclusion narrows the clip and the saved state
    // is what undoes it on return.
    CKTPDrawHelpers::ExcludeCorners(pDC, rc);
    if (m_bFixedScheme)
      CKTPDrawHelpers::GradientFill(pDC, rc, m_grcHot, FALSE);
    else
      pDC->FillSolidRect(rc, GetIndexedColor(31));
    return;
  }
  CKTPCommandBarsOffice2003Theme::DrawStateBackground(pDC, rc, bSelected, bPressed, bEnabled, bChecked, bPopuped,
                                                      nBarType, nBarPosition);
}

CSize CKTPVisualStudio2010Theme::DrawBarSeparator(CDC* pDC, CKTPCommandBar* pBar, CKTPControl* pControl,
                                                  BOOL bDraw) {
  // Size queries and bars of other types go to the gradient look. Unlike the 2008 look, this one
  // takes popup-type bars in whatever position they are.
  if (!bDraw || !pDC || !pBar || !pControl || pBar->GetType() != ktpBarTypePopup)
    return CKTPCommandBarsOffice2003Theme::DrawBarSeparator(pDC, pBar, pControl, bDraw);
  const CRect r = pControl->GetRect();
  const CRect w = pControl->GetRowRect();
  // A wrapped control starts a new column, so the line runs down the full row extent at its left;
  // otherwise one line lies above the item, starting past the icon column and the label gap.
  if (pControl->GetWrap())
    VerticalLine(pDC, r.left - 2, w.top - 1, w.bottom + 1, m_clrSeparator);
  else
    HorizontalLine(pDC, r.left + GetPopupIconStripWidth(pBar) + m_nEditLabelGap - 1, r.top - 2, r.right + 1,
                   m_clrSeparator);
  return CSize(0, 0);
}

CRect CKTPVisualStudio2010Theme::GetBarBorderMargins(CKTPCommandBar* pBar) {
  // Narrower at the sides than the 2008 look: 3 instead of 4 before scaling.
  if (pBar && pBar->GetType() == ktpBarTypePopup && pBar->GetPosition() == ktpBarPopup)
    return CRect(SX(3), SY(3), SX(3), SY(3));
  return CKTPCommandBarsOffice2003Theme::GetBarBorderMargins(pBar);
}
