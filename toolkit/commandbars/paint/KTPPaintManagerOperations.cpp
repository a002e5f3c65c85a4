// The base operations every look shares: the dispatcher, the plain
// measuring of tool-bar and popup-bar controls, backgrounds, glyphs and the
// small drawing rules the looks do not change.
#include <algorithm>

#include "toolkit/commandbars/bars/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/common/images/KTPPrimitiveDrawer.h"
#include "toolkit/common/system/KTPDpi.h"

namespace {

CKTPDpi* Dpi() { return KTPDpiHelper(); }

int BarType(CKTPControl* pControl) {
  CKTPCommandBar* pBar = pControl ? pControl->GetParent() : nullptr;
  return pBar ? pBar->GetType() : ktpBarTypeNormal;
}

int BarPosition(CKTPControl* pControl) {
  CKTPCommandBar* pBar = pControl ? pControl->GetParent() : nullptr;
  return pBar ? pBar->GetPosition() : ktpBarNone;
}

// The caption as drawn: mnemonic markers removed.
CString VisibleCaption(CKTPControl* pControl) {
  CString strCaption = pControl->GetCaption();
  CKTPDrawHelpers::StripMnemonics(strCaption);
  return strCaption;
}

CSize TextExtent(CDC* pDC, CFont* pFont, const CString& strText) {
  if (!pDC || strText.IsEmpty()) return CSize(0, 0);
  CFont* pOld = pFont ? pDC->SelectObject(pFont) : nullptr;
  const CSize sz = pDC->GetTextExtent(strText);
  if (pOld) pDC->SelectObject(pOld);
  return sz;
}

}  // namespace

// ---------------------------------------------------------------------------
// The dispatcher.

CSize CKTPPaintManager::DrawControl(CDC* pDC, CKTPControl* pControl, BOOL bDraw) {
  if (!pControl) return CSize(0, 0);
  switch (pControl->GetType()) {
    case ktpControlComboBox:
      return DrawComboBoxControl(pDC, reinterpret_cast<CKTPControlComboBox*>(pControl), bDraw);
    case ktpControlEdit:
      return DrawEditControl(pDC, reinterpret_cast<CKTPControlEdit*>(pControl), bDraw);
    default:
      break;
  }
  if (BarType(pControl) == ktpBarTypePopup) return DrawPopupBarControl(pDC, pControl, bDraw);
  return DrawToolBarControl(pDC, pControl, bDraw);
}

// ---------------------------------------------------------------------------
// Controls. The full layout of captions, images and glyphs comes with the
// classic look; the base measures what every look agrees on: the caption in
// the control's font, the icon and the fixed margins around them.

CSize CKTPPaintManager::DrawToolBarControl(CDC* pDC, CKTPControl* pControl, BOOL bDraw) {
  if (!pControl) return CSize(0, 0);
  const BOOL bVertical = GetTextOrientation(pControl) == 1;
  const int nStyle = pControl->GetStyle();
  const BOOL bCaption = nStyle != ktpButtonIcon && pControl->IsCaptionVisible();
  const BOOL bImage = nStyle != ktpButtonCaption && pControl->GetImage() != nullptr;
  CSize szIcon = pControl->GetIconSize();
  if (szIcon.cx <= 0 || szIcon.cy <= 0) szIcon = CSize(16, 16);
  const CString strCaption = bCaption ? VisibleCaption(pControl) : CString();
  CSize szText = TextExtent(pDC, GetControlFont(pControl), strCaption);
  if (bVertical) std::swap(szText.cx, szText.cy);

  const int nBase = std::max(GetBaseControlHeight(), Dpi()->ScaleY(18));
  int cx = 0;
  int cy = nBase;
  if (nStyle == ktpButtonIconAndCaptionBelow) {
    cx = std::max(szIcon.cx + Dpi()->ScaleX(7), szText.cx + Dpi()->ScaleX(8));
    cy = szIcon.cy + Dpi()->ScaleY(7) + (szText.cy ? szText.cy + Dpi()->ScaleY(4) : 0);
  } else {
    if (bImage || !bCaption) cx += szIcon.cx + Dpi()->ScaleX(7);
    if (bCaption && szText.cx) cx += szText.cx + Dpi()->ScaleX(bImage ? 4 : 8);
    cx = std::max(cx, nBase);
    cy = std::max(nBase, static_cast<int>(szIcon.cy) + Dpi()->ScaleY(6));
  }
  if (pControl->GetType() == ktpControlSplitButtonPopup && nStyle != ktpButtonIconAndCaptionBelow)
    cx += m_nSplitButtonDropDownWidth + 1;
  if (pControl->GetWidth() > 0) cx = pControl->GetWidth();
  if (pControl->GetHeight() > 0) cy = pControl->GetHeight();
  CSize sz = bVertical && nStyle != ktpButtonIconAndCaptionBelow ? CSize(cy, cx) : CSize(cx, cy);

  if (bDraw && pDC) {
    const CRect rc = pControl->GetRect();
    DrawControlBackground(pDC, pControl);
    if (bCaption && !strCaption.IsEmpty()) {
      CFont* pOld = pDC->SelectObject(GetControlFont(pControl));
      pDC->SetBkMode(TRANSPARENT);
      pDC->SetTextColor(GetControlTextColor(pControl));
      CRect rcText = rc;
      if (bImage && !bVertical) rcText.left += szIcon.cx + Dpi()->ScaleX(5);
      pDC->DrawText(strCaption, rcText, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
      pDC->SelectObject(pOld);
    }
  }
  return sz;
}

CSize CKTPPaintManager::DrawPopupBarControl(CDC* pDC, CKTPControl* pControl, BOOL bDraw) {
  if (!pControl) return CSize(0, 0);
  CFont* pFont = GetControlFont(pControl);
  const CString strCaption = VisibleCaption(pControl);
  const CString strShortcut = pControl->GetShortcutText();
  const CSize szText = TextExtent(pDC, pFont, strCaption);
  const CSize szShortcut = TextExtent(pDC, pFont, strShortcut);
  const int nStrip = GetPopupIconStripWidth(pControl->GetParent());
  const int nGap = Dpi()->ScaleX(8);
  int cx = nStrip + nGap + szText.cx + (szShortcut.cx ? nGap * 3 + szShortcut.cx : 0) + Dpi()->ScaleX(16);
  if (pControl->GetType() == ktpControlSplitButtonPopup) cx += m_nSplitButtonPopupWidth;
  const int cy = std::max(GetPopupItemHeight(), static_cast<int>(std::max(szText.cy, szShortcut.cy)));

  if (bDraw && pDC) {
    CRect rc = pControl->GetRect();
    DrawControlBackground(pDC, pControl);
    CFont* pOld = pDC->SelectObject(pFont);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(GetControlTextColor(pControl));
    CRect rcText(rc.left + nStrip + nGap, rc.top, rc.right - nGap, rc.bottom);
    pDC->DrawText(strCaption, rcText, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    if (!strShortcut.IsEmpty()) pDC->DrawText(strShortcut, rcText, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
    pDC->SelectObject(pOld);
  }
  return CSize(cx, cy);
}

// ---------------------------------------------------------------------------
// Backgrounds and text colours.

void CKTPPaintManager::DrawControlBackground(CDC* pDC, CKTPControl* pControl) {
  if (!pControl) return;
  // The ribbon painter's hook comes first once the ribbon exists.
  if (DrawControlBackgroundOverride(pDC, pControl)) return;
  DrawStateBackground(pDC, pControl->GetRect(), pControl->GetSelected(), pControl->GetPressed(),
                      pControl->GetEnabled(), pControl->GetChecked(), pControl->GetPopuped(), BarType(pControl),
                      BarPosition(pControl));
}

COLORREF CKTPPaintManager::GetControlTextColor(CKTPControl* pControl) {
  if (!pControl) return GetIndexedColor(COLOR_BTNTEXT);
  BOOL bEnabled = pControl->GetEnabled();
  if (pControl->GetType() == ktpControlSplitButtonPopup && (bEnabled == 4 || bEnabled == 5)) bEnabled = FALSE;
  const int nType = pControl->GetType();
  if ((nType == ktpControlCheckBox || nType == ktpControlRadioButton) && BarType(pControl) != ktpBarTypePopup)
    return GetStateTextColor(FALSE, FALSE, bEnabled, FALSE, FALSE, BarType(pControl), BarPosition(pControl));
  return GetStateTextColor(pControl->GetSelected(), pControl->GetPressed(), bEnabled, pControl->GetChecked(),
                           pControl->GetPopuped(), BarType(pControl), BarPosition(pControl));
}

COLORREF CKTPPaintManager::GetControlBackgroundOverride(CKTPControl* /*pControl*/) {
  return static_cast<COLORREF>(-1);
}

BOOL CKTPPaintManager::DrawControlBackgroundOverride(CDC* /*pDC*/, CKTPControl* /*pControl*/) { return FALSE; }

void CKTPPaintManager::DrawStateBackgroundInPopup(CDC* pDC, CRect rc, BOOL bEnabled, BOOL bSelected, BOOL bPressed,
                                                  BOOL bChecked, int nBarType) {
  DrawStateBackground(pDC, rc, bSelected, bPressed, bEnabled, bChecked, FALSE, nBarType, ktpBarPopup);
}

// ---------------------------------------------------------------------------
// Bars.

void CKTPPaintManager::DrawSeparatorBetweenControls(CDC* /*pDC*/, CKTPCommandBar* /*pBar*/, CKTPControl* /*pPrev*/,
                                                    CKTPControl* /*pControl*/, BOOL /*bDraw*/) {}

int CKTPPaintManager::GetPopupIconStripWidth(CKTPCommandBar* pBar) {
  if (!pBar || pBar->GetType() != ktpBarTypePopup) return 0;
  return GetPopupIconCellSize(pBar).cx;
}

CSize CKTPPaintManager::GetPopupIconCellSize(CKTPCommandBar* pBar) {
  CSize szIcon = pBar ? pBar->GetIconSize() : CSize(0, 0);
  if (szIcon.cx <= 0 || szIcon.cy <= 0) szIcon = CSize(16, 16);
  const int nItem = GetPopupItemHeight();
  return CSize(std::max(nItem, static_cast<int>(szIcon.cx)) + Dpi()->ScaleX(4),
               std::max(nItem, static_cast<int>(szIcon.cy) + Dpi()->ScaleY(6)));
}

BOOL CKTPPaintManager::GetPopupCornerEllipse(CSize* pSize) {
  if (pSize) *pSize = CSize(0, 0);
  return FALSE;
}

void CKTPPaintManager::OnBeforePopupBarShown(CKTPPopupBar* /*pPopupBar*/) {}
void CKTPPaintManager::FillPopupIconStrip(CDC* /*pDC*/, int /*x*/, int /*y*/, int /*cx*/, int /*cy*/,
                                          BOOL /*bHiddenItems*/) {}

// ---------------------------------------------------------------------------
// Split buttons, captions and images.

CRect CKTPPaintManager::GetSplitButtonCommandRect(CKTPControl* pControl) {
  if (!pControl) return CRect(0, 0, 0, 0);
  CRect rc = pControl->GetRect();
  if (BarType(pControl) == ktpBarTypePopup) {
    rc.right -= m_nSplitButtonPopupWidth;
  } else if (pControl->GetStyle() == ktpButtonIconAndCaptionBelow) {
    if (GetTextOrientation(pControl) == 1)
      rc.left += GetSplitDropDownHeight();
    else
      rc.bottom -= GetSplitDropDownHeight();
  } else {
    rc.right -= m_nSplitButtonDropDownWidth + 1;
  }
  return rc;
}

CSize CKTPPaintManager::GetButtonSizeWithCaption(CDC* pDC, CKTPControl* pControl, CRect /*rc*/, CSize szImage,
                                                 BOOL bCaptionBelow) {
  if (!pControl) return szImage;
  const CSize szText = TextExtent(pDC, GetControlFont(pControl), VisibleCaption(pControl));
  if (bCaptionBelow)
    return CSize(std::max(szImage.cx, szText.cx + Dpi()->ScaleX(8)), szImage.cy + szText.cy + Dpi()->ScaleY(4));
  return CSize(szImage.cx + szText.cx + Dpi()->ScaleX(8), std::max(szImage.cy, szText.cy));
}

void CKTPPaintManager::AdjustCaptionForRTL(CString& /*strCaption*/) {}

int CKTPPaintManager::DrawControlText(CDC* pDC, const CString& strText, CRect rc, UINT nFormat, BOOL bDraw,
                                      BOOL /*bSelected*/, BOOL bEnabled) {
  if (!pDC) return 0;
  if (!bDraw) {
    CRect rcCalc = rc;
    return pDC->DrawText(strText, rcCalc, nFormat | DT_CALCRECT);
  }
  if (!bEnabled && m_bEmbossedDisabledText) {
    const COLORREF clrOld = pDC->SetTextColor(GetIndexedColor(COLOR_BTNHIGHLIGHT));
    CRect rcShadow = rc;
    rcShadow.OffsetRect(1, 1);
    pDC->DrawText(strText, rcShadow, nFormat);
    pDC->SetTextColor(clrOld);
  }
  return pDC->DrawText(strText, rc, nFormat);
}

// ---------------------------------------------------------------------------
// Marks and glyphs.

void CKTPPaintManager::DrawMDIButtonGlyph(CDC* pDC, CKTPControl* pControl) {
  if (!pDC || !pControl) return;
  CKTPFont font;
  if (!font.CreateFont(80, L"Marlett", nullptr)) return;
  CFont* pOld = pDC->SelectObject(static_cast<CFont*>(font));
  const COLORREF clrOld = pDC->SetTextColor(GetControlTextColor(pControl));
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  CRect rc = pControl->GetRect();
  pDC->DrawText(pControl->GetParameter(), rc, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
  pDC->SetBkMode(nOldMode);
  pDC->SetTextColor(clrOld);
  pDC->SelectObject(pOld);
}

void CKTPPaintManager::DrawPopupGlyph(CDC* pDC, CKTPControl* pControl, CPoint ptCenter, BOOL bSelected,
                                      BOOL bPopuped, BOOL bEnabled, BOOL bVertical) {
  if (!pDC) return;
  const COLORREF clr = GetStateTextColor(bSelected, FALSE, bEnabled, FALSE, bPopuped, 1, 0);
  int nSymbol = bVertical ? 74 : 77;
  switch (BarPosition(pControl)) {
    case ktpBarTop:
      nSymbol = 77;
      break;
    case ktpBarBottom:
      nSymbol = 76;
      break;
    case ktpBarLeft:
      nSymbol = 75;
      break;
    case ktpBarRight:
      nSymbol = 74;
      break;
    default:
      break;
  }
  CRect rc(ptCenter.x - 6 - 1, ptCenter.y - 6, ptCenter.x + 6 - 1, ptCenter.y + 6);
  KTPPrimitiveDrawer()->DrawSymbol(pDC, nSymbol, rc, clr);
}

// ---------------------------------------------------------------------------
// Styles and the part painters.

void CKTPPaintManager::SetResourceStyle(HMODULE /*hModule*/, LPCWSTR /*lpszIniName*/) {}
BOOL CKTPPaintManager::IsModernUIStyle() { return FALSE; }

// The part painters are created with their classes; until then none exists.
CKTPControlGalleryPaintManager* CKTPPaintManager::GetGalleryPaintManager() { return m_pGalleryPaintManager; }
CKTPScrollBarPaintManager* CKTPPaintManager::GetScrollBarPaintManager() { return m_pScrollBarPaintManager; }
CKTPSliderPaintManager* CKTPPaintManager::GetSliderPaintManager() { return m_pSliderPaintManager; }
CKTPProgressPaintManager* CKTPPaintManager::GetProgressPaintManager() { return m_pProgressPaintManager; }
CKTPFramePaintManager* CKTPPaintManager::GetFramePaintManager() { return m_pFramePaintManager; }
CKTPStatusBarPaintManager* CKTPPaintManager::GetStatusBarPaintManager() { return m_pStatusBarPaintManager; }
CKTPRibbonPaintManager* CKTPPaintManager::GetRibbonPaintManager() { return m_pRibbonPaintManager; }
CKTPMessageBarPaintManager* CKTPPaintManager::GetMessageBarPaintManager() { return m_pMessageBarPaintManager; }

// ---------------------------------------------------------------------------
// Metrics.

void CKTPPaintManager::RefreshMetrics() {
  UpdateFonts();
  UpdateColors();
  // The shadow manager's colour is set here once shadows exist.
  CKTPDpi* pDpi = Dpi();
  m_rcMessageBarMargin = CRect(pDpi->ScaleX(3), pDpi->ScaleY(3), pDpi->ScaleX(3), pDpi->ScaleY(3));
  m_clrInfoText = GetIndexedColor(COLOR_INFOTEXT);
  m_clrFloatingCaptionBack.SetStandardValue(GetIndexedColor(COLOR_BTNSHADOW));
  m_clrFloatingCaptionText.SetStandardValue(GetIndexedColor(COLOR_BTNHIGHLIGHT));
  m_grcSeparator.SetStandardValue(GetIndexedColor(COLOR_3DFACE), GetIndexedColor(COLOR_BTNSHADOW), 0.5f);

  if (m_pThemeStatus) m_pThemeStatus->CloseThemeData();
  if (m_pThemeButton) {
    m_pThemeButton->CloseThemeData();
    if (m_bThemedCheckBox) m_pThemeButton->OpenThemeData(nullptr, L"BUTTON");
  }
  // The part painters refresh here, in the order scroll bar, gallery,
  // slider, progress, frame, status bar, message bar, then the status text
  // colour from the visual style and the ribbon painter, as they join.
}
