/*
 * Gives the application button its caption, minimum size, painting and double-click behaviour, and
 * decides how far its menu may overlap it. Most choices hang on IsStyled: a styled button gets a
 * minimum size and runs on a double click, while the round one can close the window. Painting goes
 * to the ribbon painter when the look has one, otherwise to the base popup control.
 */
#include "toolkit/ribbon/appmenu/KTPRibbonSystemButton.h"

#include <algorithm>

#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/ribbon/appmenu/KTPRibbonSystemPopupBar.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/paint/KTPRibbonPaintManager.h"

IMPLEMENT_SERIAL(CKTPRibbonControlSystemButton, CKTPControlPopup, VERSIONABLE_SCHEMA | 44)

CKTPRibbonControlSystemButton::CKTPRibbonControlSystemButton() {
  SetFlags(ktpFlagManualUpdate | ktpFlagNoMovable);
}

CKTPRibbonControlSystemButton::~CKTPRibbonControlSystemButton() = default;

CString CKTPRibbonControlSystemButton::GetCaption() const {
  CString strCaption = CKTPControlPopup::GetCaption();
  CKTPCommandBar* pParent = GetParent();
  CKTPCommandBars* pCommandBars = pParent ? pParent->GetCommandBars() : nullptr;
  if (!pCommandBars || !pCommandBars->GetCommandBarsOptions()->bUpperCaseRibbonTabs || strCaption.IsEmpty())
    return strCaption;
  const int nLength = strCaption.GetLength();
  CString strUpper;
  LPWSTR pszUpper = strUpper.GetBuffer(nLength + 1);
  // The source length is passed without the terminator, so the result is not terminated either;
  // ReleaseBuffer gets the mapped count and ends the string there. Linguistic casing follows the
  // user's locale, so under Turkish "i" becomes a dotted capital. If mapping fails, the count is 0
  // and the caption is returned as it was.
  const int nMapped = ::LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_UPPERCASE | LCMAP_LINGUISTIC_CASING, strCaption,
                                      nLength, pszUpper, nLength + 1, nullptr, nullptr, 0);
  strUpper.ReleaseBuffer(nMapped > 0 && nMapped <= nLength + 1 ? nMapped : 0);
  return nMapped > 0 ? strUpper : strCaption;
}

CSize CKTPRibbonControlSystemButton::GetSize(CDC* pDC) {
  CSize size = CKTPControlPopup::GetSize(pDC);
  if (IsStyled()) {
    CKTPDpi* pDpi = KTPDpiHelper();
    size.cx = std::max<LONG>(size.cx, pDpi->ScaleX(56));
    size.cy = std::max<LONG>(size.cy, pDpi->ScaleY(23));
  }
  return size;
}

void CKTPRibbonControlSystemButton::Draw(CDC* pDC) {
  CKTPPaintManager* pPaintManager = GetPaintManager();
  CKTPRibbonPaintManager* pPainter = pPaintManager ? pPaintManager->GetRibbonPaintManager() : nullptr;
  if (pPainter) {
    pPainter->DrawSystemButton(pDC, this, GetRect());
  } else {
    CKTPControlPopup::Draw(pDC);
  }
}

BOOL CKTPRibbonControlSystemButton::OnLButtonDblClk(CPoint) {
  CKTPCommandBar* pParent = GetParent();
  if (CKTPCommandBars* pCommandBars = pParent ? pParent->GetCommandBars() : nullptr) pCommandBars->ClosePopups();
  CWnd* pSite = pParent ? pParent->GetSite() : nullptr;
  const BOOL bChildSite = pSite && pSite->GetSafeHwnd() && (::GetWindowLongW(pSite->GetSafeHwnd(), GWL_STYLE) & WS_CHILD);
  if (IsStyled() || !pSite || !pSite->GetSafeHwnd() || bChildSite || !m_bCloseOnDblClick) {
    OnExecute();
  } else {
    // SendMessage returns only after the site has handled the close, which may destroy windows and
    // controls. Nothing after this call may touch a member.
    pSite->SendMessage(WM_SYSCOMMAND, KTP_RIBBON_SYSTEM_CLOSE_COMMAND, KTP_RIBBON_SYSTEM_CLOSE_PARAM);
  }
  return TRUE;
}

void CKTPRibbonControlSystemButton::Copy(CKTPControl* pSource, BOOL bRecursive) {
  CKTPControlPopup::Copy(pSource, bRecursive);
  if (auto* pButton = DYNAMIC_DOWNCAST(CKTPRibbonControlSystemButton, pSource)) {
    m_bReserved = pButton->m_bReserved;
    m_bCloseOnDblClick = pButton->m_bCloseOnDblClick;
  }
}

void CKTPRibbonControlSystemButton::AdjustExcludeRect(CRect& rc, BOOL bVertical) {
  auto* pRibbonBar = DYNAMIC_DOWNCAST(CKTPRibbonBar, GetParent());
  if (!pRibbonBar) {
    CKTPControlPopup::AdjustExcludeRect(rc, bVertical);
    return;
  }
  // A styled button leaves the rectangle as it came, without even the base class's adjustment.
  if (IsStyled()) return;
  if (pRibbonBar->IsCaptionVisible() && pRibbonBar->m_bTabsVisible &&
      DYNAMIC_DOWNCAST(CKTPRibbonSystemPopupBar, GetCommandBar())) {
    // Unscaled, a rectangle ending at 42 now ends at 24, so the menu may cover the rest. That
    // matches the 18 pixel top border CKTPRibbonSystemPopupBar has below theme id 12, and its
    // OnNcHitTest passes the mouse through to the covered part.
    rc.bottom -= KTPDpiHelper()->ScaleY(18);
  } else {
    CKTPControlPopup::AdjustExcludeRect(rc, bVertical);
  }
}
