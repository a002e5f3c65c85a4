/*
 * Lays out and paints the application menu, the pages opened from it and the buttons at its foot.
 * The menu's borders depend on the theme id and drive the rest: foot buttons are placed in the
 * bottom band, and a page takes its height and top edge from the menu's client area less the
 * borders. Pages find their menu through the control that opened them, foot buttons through their
 * parent bar; outside an application menu both mostly fall back to their base classes.
 */
#include "toolkit/ribbon/appmenu/KTPRibbonSystemPopupBar.h"

#include <algorithm>
#include <vector>

#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/ribbon/appmenu/KTPRibbonSystemButton.h"
#include "toolkit/ribbon/paint/KTPRibbonPaintManager.h"

IMPLEMENT_SERIAL(CKTPRibbonSystemPopupBar, CKTPPopupBar, VERSIONABLE_SCHEMA | 44)
IMPLEMENT_SERIAL(CKTPRibbonSystemPopupBarPage, CKTPPopupBar, VERSIONABLE_SCHEMA | 44)
IMPLEMENT_SERIAL(CKTPRibbonControlSystemPopupBarButton, CKTPControlButton, VERSIONABLE_SCHEMA | 44)

CKTPRibbonPaintManager* KTPRibbonPainterOf(CKTPCommandBar* pBar) {
  CKTPPaintManager* pPaintManager = pBar ? pBar->GetPaintManager() : nullptr;
  return pPaintManager ? pPaintManager->GetRibbonPaintManager() : nullptr;
}

// --- The application menu. ---

BEGIN_MESSAGE_MAP(CKTPRibbonSystemPopupBar, CKTPPopupBar)
  ON_WM_NCHITTEST()
END_MESSAGE_MAP()

CKTPRibbonSystemPopupBar::CKTPRibbonSystemPopupBar() {
  CKTPPaintManager* pPaintManager = GetPaintManager();
  m_rcBorders = BordersForTheme(pPaintManager ? pPaintManager->GetThemeId() : 0);
}

CKTPRibbonSystemPopupBar::~CKTPRibbonSystemPopupBar() = default;

CRect CKTPRibbonSystemPopupBar::BordersForTheme(int nThemeId) {
  CKTPDpi* pDpi = KTPDpiHelper();
  return nThemeId < 12 ? pDpi->ScaleRect(CRect(6, 18, 6, 29)) : pDpi->ScaleRect(CRect(2, 2, 2, 2));
}

CRect CKTPRibbonSystemPopupBar::GetBorders() {
  CKTPPaintManager* pPaintManager = GetPaintManager();
  // Worked out anew on each call, so a change of theme takes effect at the next query.
  m_rcBorders = BordersForTheme(pPaintManager ? pPaintManager->GetThemeId() : 0);
  return m_rcBorders;
}

CSize CKTPRibbonSystemPopupBar::CalcDynamicLayout(int nLength, DWORD dwMode) {
  std::vector<CKTPControl*> footButtons;
  for (int i = 0; i < m_pControls->GetCount(); ++i) {
    CKTPControl* pControl = m_pControls->GetAt(i);
    if (!DYNAMIC_DOWNCAST(CKTPRibbonControlSystemPopupBarButton, pControl)) continue;
    footButtons.push_back(pControl);
    // Hidden only for the base layout, which must not give these buttons a place among the menu's
    // items. The flag is added to the others and later removed alone, so other reasons for hiding
    // survive.
    pControl->SetHideFlags(pControl->GetHideFlags() | ktpHideDockingPosition);
  }
  const CSize size = CKTPPopupBar::CalcDynamicLayout(nLength, dwMode);
  if (footButtons.empty()) return size;

  CKTPPaintManager* pPaintManager = GetPaintManager();
  // A screen DC that serves for measuring only. The regular font is selected because GetSize
  // measures with this DC, and the old font goes back before the DC is released.
  CClientDC dc(nullptr);
  CFont* pOldFont = pPaintManager ? dc.SelectObject(pPaintManager->GetRegularFont()) : nullptr;
  CKTPDpi* pDpi = KTPDpiHelper();
  const CRect rcBorders = GetBorders();
  // Unscaled, with borders 6, 18, 6, 29 and a menu of 300 x 400, x starts at 295. A button 80 wide
  // gets left 215, top 375, right 295, bottom 397, and the next one ends at 209. Walking backwards
  // keeps the buttons in control order from left to right.
  int x = pDpi->ScaleX(1) + size.cx - rcBorders.right;
  for (auto it = footButtons.rbegin(); it != footButtons.rend(); ++it) {
    CKTPControl* pButton = *it;
    pButton->SetHideFlags(pButton->GetHideFlags() & ~static_cast<DWORD>(ktpHideDockingPosition));
    const CSize szButton = pButton->GetSize(&dc);
    pButton->SetRect(CRect(x - szButton.cx, size.cy - rcBorders.bottom + pDpi->ScaleY(4), x,
                           size.cy - pDpi->ScaleY(3)));
    x -= szButton.cx + pDpi->ScaleX(6);
  }
  if (pOldFont) dc.SelectObject(pOldFont);
  return size;
}

void CKTPRibbonSystemPopupBar::DrawBarFrame(CDC* pDC) {
  if (CKTPRibbonPaintManager* pPainter = KTPRibbonPainterOf(this)) {
    pPainter->FillSystemPopupBar(pDC, this);
  } else {
    CKTPPopupBar::DrawBarFrame(pDC);
  }
}

LRESULT CKTPRibbonSystemPopupBar::OnNcHitTest(CPoint point) {
  auto* pButton = DYNAMIC_DOWNCAST(CKTPRibbonControlSystemButton, m_pControlPopup);
  CKTPCommandBar* pParent = pButton ? pButton->GetParent() : nullptr;
  if (pParent && pParent->GetSafeHwnd()) {
    // The hit-test point is in screen coordinates, so the button's rectangle is converted through
    // its own bar first. HTTRANSPARENT makes Windows ask the windows of the same thread beneath,
    // so a click there reaches that bar.
    CRect rcButton = pButton->GetRect();
    pParent->ClientToScreen(&rcButton);
    if (rcButton.PtInRect(point)) return HTTRANSPARENT;
  }
  // Elsewhere the menu answers as every bar does (in context-help mode a
  // submenu's control is the menu's).
  return CKTPPopupBar::OnNcHitTest(point);
}

// --- Pages. ---

CKTPRibbonSystemPopupBarPage::CKTPRibbonSystemPopupBarPage() = default;
CKTPRibbonSystemPopupBarPage::~CKTPRibbonSystemPopupBarPage() = default;

CKTPRibbonSystemPopupBar* CKTPRibbonSystemPopupBarPage::GetOpeningMenu() const {
  return m_pControlPopup ? DYNAMIC_DOWNCAST(CKTPRibbonSystemPopupBar, m_pControlPopup->GetParent()) : nullptr;
}

CSize CKTPRibbonSystemPopupBarPage::CalcDynamicLayout(int nLength, DWORD dwMode) {
  CSize size = CKTPPopupBar::CalcDynamicLayout(nLength, dwMode);
  CKTPRibbonSystemPopupBar* pMenu = GetOpeningMenu();
  if (!pMenu || !pMenu->GetSafeHwnd()) return size;
  CRect rcClient;
  pMenu->GetClientRect(&rcClient);
  const CRect rcBorders = pMenu->GetBorders();
  // Unscaled, a client height of 400 with borders 18 and 29 leaves 351: a page of 200 grows to
  // that, one of 500 keeps its size here. A result of zero or less, as from a menu not yet sized,
  // sets no limit.
  const int nHeight = rcClient.Height() - rcBorders.bottom - rcBorders.top - KTPDpiHelper()->ScaleY(2);
  if (nHeight <= 0) return size;
  SetMaxHeight(nHeight);
  size.cy = std::max<LONG>(size.cy, nHeight);
  return size;
}

void CKTPRibbonSystemPopupBarPage::AdjustExcludeRect(CRect& rc, BOOL bVertical) {
  CKTPRibbonSystemPopupBar* pMenu = GetOpeningMenu();
  if (!pMenu) {
    CKTPPopupBar::AdjustExcludeRect(rc, bVertical);
    return;
  }
  CKTPDpi* pDpi = KTPDpiHelper();
  // The top is replaced, not shifted, so pages open at the same height whichever control of the
  // menu opened them.
  rc.top = pMenu->GetBorders().top + pDpi->ScaleY(1);
  rc.right += pDpi->ScaleX(1);
}

// --- Foot buttons. ---

CKTPRibbonControlSystemPopupBarButton::CKTPRibbonControlSystemPopupBarButton() = default;
CKTPRibbonControlSystemPopupBarButton::~CKTPRibbonControlSystemPopupBarButton() = default;

BOOL CKTPRibbonControlSystemPopupBarButton::IsInApplicationMenu() const {
  return DYNAMIC_DOWNCAST(CKTPRibbonSystemPopupBar, GetParent()) != nullptr;
}

BOOL CKTPRibbonControlSystemPopupBarButton::IsTransparent() const {
  return IsInApplicationMenu() ? TRUE : CKTPControlButton::IsTransparent();
}

CSize CKTPRibbonControlSystemPopupBarButton::GetSize(CDC* pDC) {
  CKTPPaintManager* pPaintManager = GetPaintManager();
  // For the foot buttons, CalcDynamicLayout passes a DC with the regular font already selected.
  if (IsInApplicationMenu() && pPaintManager) return pPaintManager->DrawToolBarControl(pDC, this, FALSE);
  return CKTPControlButton::GetSize(pDC);
}

void CKTPRibbonControlSystemPopupBarButton::Draw(CDC* pDC) {
  // Outside an application menu the painter stays null on purpose, which sends the button to the
  // ordinary drawing below.
  CKTPRibbonPaintManager* pPainter = IsInApplicationMenu() ? KTPRibbonPainterOf(GetParent()) : nullptr;
  if (pPainter) {
    pPainter->DrawSystemPopupBarButton(pDC, this);
  } else {
    CKTPControlButton::Draw(pDC);
  }
}

CSize CKTPRibbonControlSystemPopupBarButton::GetButtonSize() const {
  const CPoint pt = KTPDpiHelper()->ScalePoint(CPoint(22, 22));
  return CSize(pt.x, pt.y);
}

// The same 16 x 16 at any DPI, whereas GetButtonSize answers scaled pixels; the two cannot be
// compared directly.
CSize CKTPRibbonControlSystemPopupBarButton::GetIconSize() const { return CSize(16, 16); }
