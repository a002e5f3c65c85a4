// Popup-bar controls (menu rows): the icon strip's metrics every look
// shares, and the text part of a row that every look ends with: the
// caption, the shortcut at the right, the description line of rows that
// have one, and the size of the row. The look draws the icon strip, the
// background, check marks and arrows before it hands over to this part.
#include <algorithm>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/paint/KTPPaintManagerToolBarShared.h"
#include "toolkit/commandbars/paint/KTPPaintScale.h"
#include "toolkit/common/drawing/KTPAuxData.h"
#include "toolkit/common/system/KTPDpi.h"

using namespace ktp_paint_detail;

namespace {

// The popup bar's separate check column (check marks left of the icons).
BOOL HasSeparateCheckColumn(CKTPCommandBar* pBar) {
  if (!pBar || !pBar->IsPopupBar()) return FALSE;
  return static_cast<CKTPPopupBar*>(pBar)->m_bDoubleGripper;
}

// The extent a single-line text takes as DrawText lays it out. The
// rectangle is read rather than DrawText's answer: with DT_VCENTER some
// systems answer the offset of the last line, not the text's height.
CSize TextSize(CDC* pDC, const CString& strText, UINT nFormat) {
  if (!pDC || !pDC->m_hDC || strText.IsEmpty()) return CSize(0, 0);
  CRect rc(0, 0, 0, 0);
  pDC->DrawText(strText, &rc, (nFormat & DT_NOPREFIX) | DT_CALCRECT | DT_SINGLELINE);
  return rc.Size();
}

int TextWidth(CDC* pDC, const CString& strText, UINT nFormat) { return TextSize(pDC, strText, nFormat).cx; }

}  // namespace

CSize CKTPPaintManager::GetPopupIconCellSize(CKTPCommandBar* pBar) {
  const CSize szIcon = BarIconSize(pBar);
  const int nItem = GetPopupItemHeight();
  return CSize(std::max(nItem, static_cast<int>(szIcon.cx)) + SX(4),
               std::max(nItem, static_cast<int>(szIcon.cy) + SY(6)));
}

int CKTPPaintManager::GetPopupIconStripWidth(CKTPCommandBar* pBar) {
  if (!pBar || pBar->GetType() != ktpBarTypePopup) return 0;
  const int k = HasSeparateCheckColumn(pBar) ? 2 : 1;
  return k * GetPopupIconCellSize(pBar).cx + 1;
}

CSize CKTPPaintManager::GetPopupControlIconSize(CKTPControl* pControl) {
  if (!pControl) return BarIconSize(nullptr);
  if (pControl->GetStyle() == ktpButtonIconAndCaptionBelow && BarType(pControl) != ktpBarTypePopup)
    return BarLargeIconSize(this, ParentBar(pControl), m_bAutoResizeIcons);
  return ControlIconSize(pControl);
}

int CKTPPaintManager::GetPopupItemHeight() { return m_nPopupItemHeight; }

void CKTPPaintManager::FillPopupIconStrip(CDC* /*pDC*/, int /*x*/, int /*y*/, int /*cx*/, int /*cy*/,
                                          BOOL /*bHiddenItems*/) {}

int CKTPPaintManager::DrawControlText(CDC* pDC, const CString& strText, CRect rc, UINT nFormat, BOOL bDraw,
                                      BOOL bSelected, BOOL bEnabled) {
  if (!pDC || !pDC->m_hDC) return 0;
  const UINT nRtl = KTPGetDrawTextRtlFlags();
  if (!bDraw) return pDC->DrawText(strText, &rc, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER);
  if (!bEnabled && !bSelected && m_bEmbossedDisabledText) {
    const COLORREF clrOld = pDC->SetTextColor(GetIndexedColor(COLOR_BTNHIGHLIGHT));
    CRect rcEmboss = rc + CPoint(1, 1);
    pDC->DrawText(strText, &rcEmboss, nFormat | nRtl | DT_SINGLELINE | DT_VCENTER);
    pDC->SetTextColor(clrOld);
  }
  return pDC->DrawText(strText, &rc, nFormat | nRtl | DT_SINGLELINE | DT_VCENTER);
}

// What the text parts of one menu row share.
struct CKTPPaintManager::CPopupRowParts {
  CDC* pDC = nullptr;         // null while only measuring
  CDC* pMeasureDC = nullptr;  // the control's font selected
  CKTPControl* pControl = nullptr;
  CRect r;
  int nType = 0;
  CSize szCell;
  int nStrip = 0;  // the icon strip's width left of the caption
  int nGap = 0;
  int nCellHeight = 0;
  BOOL bSelected = FALSE;
  BOOL bEnabled = FALSE;
  CString strCaption;
  CString strShortcut;
  CRect rcCaption;
  CRect rcShortcut;
  UINT nNoPrefix = 0;  // DT_NOPREFIX while keyboard cues are hidden
};

CSize CKTPPaintManager::DrawPopupBarControl(CDC* pDC, CKTPControl* pControl, BOOL bDraw) {
  if (!pControl) return CSize(0, 0);
  CMeasureDC measure(pDC);
  CDC* pMeasureDC = measure.Get();
  if (!pMeasureDC) return CSize(0, 0);
  bDraw = bDraw && pDC && pDC->m_hDC;
  // The look has selected this font already when it drew its part; the
  // text part selects it too so that it measures alike on its own.
  CFontScope font(pMeasureDC, GetControlFont(pControl));
  const int nOldBkMode = bDraw ? pDC->SetBkMode(TRANSPARENT) : 0;

  CPopupRowParts c;
  c.pDC = bDraw ? pDC : nullptr;
  c.pMeasureDC = pMeasureDC;
  c.pControl = pControl;
  CKTPCommandBar* pBar = ParentBar(pControl);
  c.r = pControl->GetRect();
  c.nType = pControl->GetType();
  const CRect& r = c.r;
  const int nType = c.nType;
  const int nStyle = pControl->GetStyle();
  const BOOL bShowIcon = nStyle != ktpButtonCaption;
  c.szCell = GetPopupIconCellSize(pBar);
  int nStrip = GetPopupIconStripWidth(pBar) - 1;
  c.bSelected = pControl->GetSelected() != 0;
  c.bEnabled = DrawnEnabled(pControl);
  c.strCaption = pControl->GetCaption();
  c.nGap = m_nEditLabelGap;
  c.nCellHeight = c.szCell.cy;

  if (nType == ktpControlLabel) {
    const BOOL bImage = bShowIcon && pControl->GetImage(ControlIconSize(pControl).cx) != nullptr;
    if (!m_bOffsetPopupLabelText && !bImage) nStrip = 0;
    if (nStyle == ktpButtonCaption) c.nCellHeight = GetPopupItemHeight();
  }
  nStrip = std::max(nStrip, 0);
  c.nStrip = nStrip;

  // The shortcut a row shows: a custom one first.
  if (nType == ktpControlButton || nType == ktpControlCheckBox) {
    c.strShortcut = pControl->GetCustomShortcutText();
    if (c.strShortcut.IsEmpty()) c.strShortcut = pControl->GetShortcutText();
  }

  c.rcCaption = CRect(r.left + nStrip + c.nGap, r.top, r.right, r.bottom);
  c.rcShortcut = CRect(r.left + SX(8) + nStrip, r.top, r.right - SX(19), r.bottom);

  const BOOL bCues = pBar ? pBar->ShowsKeyboardCues() : TRUE;
  if (!bCues) {
    StripMnemonics(c.strCaption);
    c.nNoPrefix = DT_NOPREFIX;
  }

  const CString strDescription = pControl->GetDescription();
  CSize sz = nStyle == 5 && !strDescription.IsEmpty() ? DrawPopupRowWithDescription(c, strDescription)
                                                      : DrawPopupRowCaption(c);

  if (pControl->GetWidth() > 0) sz.cx = pControl->GetWidth();
  if (pControl->GetHeight() > 0) sz.cy = pControl->GetHeight();
  if (bDraw) pDC->SetBkMode(nOldBkMode);
  return sz;
}

// The caption ends where what the row shows at its right begins: the
// shortcut (of a button or a check box), the submenu arrow's cell or the
// split button's drop-down.
void CKTPPaintManager::ReducePopupCaption(CPopupRowParts& c) {
  if (!c.strShortcut.IsEmpty())
    c.rcCaption.right -= TextWidth(c.pDC, c.strShortcut, 0) + SX(19);
  else if (c.nType == ktpControlPopup || c.nType == ktpControlButtonPopup)
    c.rcCaption.right -= c.szCell.cx;
  else if (c.nType == ktpControlSplitButtonPopup)
    c.rcCaption.right -= m_nSplitButtonPopupWidth;
}

// The caption in bold over its description, wrapped on two lines.
CSize CKTPPaintManager::DrawPopupRowWithDescription(CPopupRowParts& c, const CString& strDescription) {
  CDC* pDC = c.pDC;
  CDC* pMeasureDC = c.pMeasureDC;
  const int nType = c.nType;
  // Under a description only a button shows its shortcut.
  if (nType != ktpControlButton) c.strShortcut.Empty();
  int nCaptionWidth = 0, nCaptionHeight = 0, nShortcutWidth = 0;
  {
    CFontScope bold(pMeasureDC, GetRegularBoldFont());
    if (pDC) {
      ReducePopupCaption(c);
      c.rcCaption.bottom = c.rcShortcut.bottom = c.rcCaption.top + TextExtent(pDC, CString(L" ")).cy + SY(10);
      DrawControlText(pDC, c.strCaption, c.rcCaption, DT_END_ELLIPSIS | c.nNoPrefix, TRUE, c.bSelected, c.bEnabled);
      if (!c.strShortcut.IsEmpty())
        DrawControlText(pDC, c.strShortcut, c.rcShortcut, DT_RIGHT, TRUE, c.bSelected, c.bEnabled);
    }
    const CSize szCaption = TextSize(pMeasureDC, c.strCaption, c.nNoPrefix);
    nCaptionWidth = szCaption.cx;
    nCaptionHeight = szCaption.cy;
    nShortcutWidth = TextWidth(pMeasureDC, c.strShortcut, 0);
  }
  const int d = TextExtent(pMeasureDC, strDescription).cx;
  CRect rcTwoLines(0, 0, (SX(20) + d) / 2, 0);
  pMeasureDC->DrawText(CString(L"1\n2"), &rcTwoLines, DT_CALCRECT | DT_WORDBREAK);
  CSize sz;
  sz.cx = std::max(SX(32) + c.nGap + nCaptionWidth + nShortcutWidth + c.nStrip, SX(32) + c.nGap + d / 2 + c.nStrip);
  sz.cy = std::max(c.nCellHeight, nCaptionHeight + rcTwoLines.Height() + SY(19));
  if (pDC) {
    // The description wraps below the caption in the row's own font.
    CRect rcDescription(c.rcCaption.left, c.rcCaption.bottom - SY(2), c.r.right - SX(10), c.r.bottom);
    pDC->DrawText(strDescription, &rcDescription, DT_WORDBREAK | DT_NOPREFIX | KTPGetDrawTextRtlFlags());
  }
  return sz;
}

// The caption and, at the right, the shortcut.
CSize CKTPPaintManager::DrawPopupRowCaption(CPopupRowParts& c) {
  if (c.pDC) {
    ReducePopupCaption(c);
    DrawControlText(c.pDC, c.strCaption, c.rcCaption, DT_END_ELLIPSIS | c.nNoPrefix, TRUE, c.bSelected, c.bEnabled);
    if (!c.strShortcut.IsEmpty())
      DrawControlText(c.pDC, c.strShortcut, c.rcShortcut, DT_RIGHT, TRUE, c.bSelected, c.bEnabled);
  }
  const int nCaptionWidth = TextWidth(c.pMeasureDC, c.strCaption, c.nNoPrefix);
  const int nShortcutWidth = TextWidth(c.pMeasureDC, c.strShortcut, 0);
  return CSize(SX(32) + c.nGap + nCaptionWidth + nShortcutWidth + c.nStrip, c.nCellHeight);
}
