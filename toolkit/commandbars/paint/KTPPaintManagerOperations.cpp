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

CSize TextExtent(CDC* pDC, CFont* pFont, const CString& strText) {
  if (!pDC || strText.IsEmpty()) return CSize(0, 0);
  CFont* pOld = pFont ? pDC->SelectObject(pFont) : nullptr;
  const CSize sz = pDC->GetTextExtent(strText);
  if (pOld) pDC->SelectObject(pOld);
  return sz;
}

}  // namespace

CSize CKTPPaintManager::DrawComboBoxControl(CDC* pDC, CKTPControlComboBox* pControl, BOOL bDraw) {
  // The field measures like a tool-bar control until the combo box and its
  // look are built.
  return DrawToolBarControl(pDC, reinterpret_cast<CKTPControl*>(pControl), bDraw);
}

CSize CKTPPaintManager::DrawEditControl(CDC* pDC, CKTPControlEdit* pControl, BOOL bDraw) {
  return DrawToolBarControl(pDC, reinterpret_cast<CKTPControl*>(pControl), bDraw);
}

COLORREF CKTPPaintManager::GetEditBackgroundColor(CKTPControl* pControl) {
  return GetIndexedColor(pControl && pControl->GetEnabled() ? COLOR_WINDOW : COLOR_3DFACE);
}

// ---------------------------------------------------------------------------
// Backgrounds and text colours.

COLORREF CKTPPaintManager::GetControlBackgroundOverride(CKTPControl* /*pControl*/) {
  return static_cast<COLORREF>(-1);
}

BOOL CKTPPaintManager::DrawControlBackgroundOverride(CDC* /*pDC*/, CKTPControl* /*pControl*/) { return FALSE; }

// ---------------------------------------------------------------------------
// Bars.

CSize CKTPPaintManager::DrawBarGripper(CDC* pDC, CKTPCommandBar* pBar, BOOL bDraw) {
  if (!pBar || pBar->GetPosition() != ktpBarFloating) return CSize(0, 0);
  // The caption of a floating bar: one line of the small-caption font.
  CFont* pFont = m_fontCaption.GetSafeHandle() ? static_cast<CFont*>(&m_fontCaption) : GetBarFont(pBar);
  const CSize szText = TextExtent(pDC, pFont, CString(L"A"));
  const int cy = std::max(static_cast<int>(szText.cy), Dpi()->ScaleY(12)) + Dpi()->ScaleY(4);
  if (bDraw && pDC) {
    CRect rc;
    pBar->GetClientRect(&rc);
    rc.bottom = rc.top + cy;
    pDC->FillSolidRect(rc, m_clrFloatingCaptionBack);
    CFont* pOld = pDC->SelectObject(pFont);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(m_clrFloatingCaptionText);
    rc.left += Dpi()->ScaleX(4);
    pDC->DrawText(pBar->GetTitle(), rc, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
    pDC->SelectObject(pOld);
  }
  return CSize(0, cy);
}

void CKTPPaintManager::DrawSeparatorBetweenControls(CDC* /*pDC*/, CKTPCommandBar* /*pBar*/, CKTPControl* /*pPrev*/,
                                                    CKTPControl* /*pControl*/, BOOL /*bDraw*/) {}

void CKTPPaintManager::FillBarBackground(CDC* pDC, CKTPCommandBar* pBar) {
  if (!pDC || !pBar) return;
  CRect rc;
  pBar->GetClientRect(&rc);
  pDC->FillSolidRect(rc, GetIndexedColor(COLOR_3DFACE));
}

void CKTPPaintManager::FillWorkspaceRect(CDC* pDC, CRect rc) {
  if (pDC) pDC->FillSolidRect(rc, GetIndexedColor(COLOR_APPWORKSPACE));
}

CRect CKTPPaintManager::GetBarBorderMargins(CKTPCommandBar* /*pBar*/) {
  return Dpi()->ScaleRect(CRect(2, 2, 2, 2));
}

CSize CKTPPaintManager::GetBarGripperSize(CKTPCommandBar* pBar) {
  if (!pBar || !::IsWindow(pBar->GetSafeHwnd())) return DrawBarGripper(nullptr, pBar, FALSE);
  CClientDC dc(pBar);
  CFont* pOld = dc.SelectObject(GetBarFont(pBar));
  const CSize sz = DrawBarGripper(&dc, pBar, FALSE);
  dc.SelectObject(pOld);
  return sz;
}

CSize CKTPPaintManager::DrawSpecialButton(CDC* /*pDC*/, int /*nKind*/, CKTPControl* /*pControl*/,
                                          CKTPCommandBar* /*pBar*/, BOOL /*bDraw*/, void* /*pParam*/) {
  // The expand and hide buttons of tool bars come with the tool bar.
  return CSize(0, 0);
}

BOOL CKTPPaintManager::IsFlatBar(CKTPCommandBar* pBar) {
  if (!pBar) return m_bFlatToolBar;
  if (pBar->GetFlags() & 0x80) return TRUE;
  return pBar->GetType() == ktpBarTypeMenuBar ? m_bFlatMenuBar : m_bFlatToolBar;
}

BOOL CKTPPaintManager::GetPopupCornerEllipse(CSize* pSize) {
  if (pSize) *pSize = CSize(0, 0);
  return FALSE;
}

void CKTPPaintManager::OnBeforePopupBarShown(CKTPPopupBar* /*pPopupBar*/) {}

// ---------------------------------------------------------------------------
// Split buttons, captions and images.

void CKTPPaintManager::AdjustCaptionForRTL(CString& /*strCaption*/) {}

// ---------------------------------------------------------------------------
// Marks and glyphs.

CSize CKTPPaintManager::DrawCheckBoxControlMark(CDC* pDC, CKTPControl* pControl, CRect rc, BOOL bDraw) {
  if (!pControl) return CSize(0, 0);
  return DrawCheckBoxMark(pDC, rc, bDraw, pControl->GetSelected(), pControl->GetPressed(), pControl->GetChecked(),
                          pControl->GetEnabled());
}

CSize CKTPPaintManager::DrawCheckBoxMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed, int nChecked,
                                         BOOL bEnabled) {
  const CSize sz(Dpi()->ScaleX(13), Dpi()->ScaleY(13));
  if (bDraw && pDC) {
    CRect rcMark(CPoint(rc.left, rc.CenterPoint().y - sz.cy / 2), sz);
    UINT nState = DFCS_BUTTONCHECK;
    if (nChecked == 1) nState |= DFCS_CHECKED;
    if (nChecked == 2) nState |= DFCS_CHECKED | DFCS_BUTTON3STATE;
    if (!bEnabled) nState |= DFCS_INACTIVE;
    if (bPressed) nState |= DFCS_PUSHED;
    if (bSelected) nState |= DFCS_HOT;
    pDC->DrawFrameControl(rcMark, DFC_BUTTON, nState);
  }
  return sz;
}

CSize CKTPPaintManager::DrawRadioButtonMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed,
                                            int nChecked, BOOL bEnabled) {
  const CSize sz(Dpi()->ScaleX(13), Dpi()->ScaleY(13));
  if (bDraw && pDC) {
    CRect rcMark(CPoint(rc.left, rc.CenterPoint().y - sz.cy / 2), sz);
    UINT nState = DFCS_BUTTONRADIO;
    if (nChecked) nState |= DFCS_CHECKED;
    if (!bEnabled) nState |= DFCS_INACTIVE;
    if (bPressed) nState |= DFCS_PUSHED;
    if (bSelected) nState |= DFCS_HOT;
    pDC->DrawFrameControl(rcMark, DFC_BUTTON, nState);
  }
  return sz;
}

void CKTPPaintManager::DrawCheckGlyph(CDC* pDC, CRect rc, BOOL /*bEnabled*/, COLORREF clr) {
  if (!pDC) return;
  const BOOL bRTL = CKTPDrawHelpers::IsContextRTL(pDC);
  const CPoint ptCenter = rc.CenterPoint();
  CRect rcSymbol(ptCenter.x - 8, ptCenter.y - 8, ptCenter.x + 8, ptCenter.y + 8);
  KTPPrimitiveDrawer()->DrawSymbol(pDC, bRTL ? 72 : 71, rcSymbol, clr);
  if (m_bThickCheckMark) {
    rcSymbol.OffsetRect(0, 1);
    KTPPrimitiveDrawer()->DrawSymbol(pDC, bRTL ? 72 : 71, rcSymbol, clr);
  }
}

void CKTPPaintManager::DrawRadioGlyph(CDC* pDC, CRect rc, BOOL /*bEnabled*/, COLORREF clr) {
  if (!pDC) return;
  const CPoint ptCenter = rc.CenterPoint();
  KTPPrimitiveDrawer()->DrawSymbol(pDC, 73, CRect(ptCenter.x - 8, ptCenter.y - 8, ptCenter.x + 8, ptCenter.y + 8),
                                   clr);
}

void CKTPPaintManager::DrawDropDownArrowGlyph(CDC* pDC, CRect rc, COLORREF clr) {
  if (pDC) KTPPrimitiveDrawer()->DrawSymbol(pDC, 77, rc, clr);
}

void CKTPPaintManager::DrawSplitArrow(CDC* pDC, CKTPControl* pControl, COLORREF clr, BOOL bDown) {
  if (!pDC || !pControl) return;
  CRect rc = pControl->GetRect();
  if (bDown)
    rc.top = rc.CenterPoint().y;
  else
    rc.left = rc.CenterPoint().x;
  KTPPrimitiveDrawer()->DrawSymbol(pDC, bDown ? 77 : 75, rc, clr);
}

void CKTPPaintManager::DrawTriangle(CDC* pDC, CPoint pt0, CPoint pt1, CPoint pt2, COLORREF clr) {
  if (pDC) CKTPDrawHelpers::Triangle(pDC, pt0, pt1, pt2, clr, clr);
}

void CKTPPaintManager::DrawChevronGlyph(CDC* pDC, CKTPControl* pControl, COLORREF clr, BOOL bVertical) {
  if (!pDC || !pControl) return;
  CRect rc = pControl->GetRect();
  if (bVertical)
    rc.right = rc.CenterPoint().x;
  else
    rc.bottom = rc.CenterPoint().y;
  KTPPrimitiveDrawer()->DrawSymbol(pDC, bVertical ? 99 : 98, rc, clr);
}

void CKTPPaintManager::DrawKeyboardTip(CDC* /*pDC*/, CKTPCommandBarKeyboardTip* /*pTip*/, BOOL /*bPrepare*/) {
  // Keyboard tips are drawn once the tip windows exist.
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
