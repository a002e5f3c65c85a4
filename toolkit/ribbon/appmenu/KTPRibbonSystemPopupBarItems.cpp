/*
 * Draws the rows of an application menu list and handles the mouse on those that carry a pin. Row
 * sizes are stored at construction from DPI-scaled constants, and layout reads them back without
 * measuring any text. Both kinds of entry paint their background first and then share
 * DrawItemText, which differs only in the right limit it is given. The pinnable entry keeps "the
 * pointer is on the pin" as a special value of m_bSelected: selection and mouse movement set it,
 * and painting reads it to choose the highlighted area. A click on the pin flips the checked
 * state, which in turn picks the glyph.
 */
#include "toolkit/ribbon/appmenu/KTPRibbonSystemPopupBarItems.h"

#include <algorithm>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/common/resources/KTPResourceManager.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/ribbon/appmenu/KTPRibbonSystemPopupBar.h"
#include "toolkit/ribbon/paint/KTPRibbonPaintManager.h"

IMPLEMENT_SERIAL(CKTPRibbonControlSystemPopupBarListCaption, CKTPControl, VERSIONABLE_SCHEMA | 44)
IMPLEMENT_SERIAL(CKTPRibbonControlSystemPopupBarListItem, CKTPControlButton, VERSIONABLE_SCHEMA | 44)
IMPLEMENT_SERIAL(CKTPRibbonControlSystemPopupBarPinableListItem, CKTPRibbonControlSystemPopupBarListItem,
                 VERSIONABLE_SCHEMA | 44)

namespace {
// Single line, vertically centred, cut with an ellipsis.
constexpr UINT kListItemTextFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;

// Selects a font for the life of the object.
class CAppMenuFontScope {
 public:
  // A null font selects nothing and leaves m_pOld null, so the destructor then has nothing to
  // restore.
  CAppMenuFontScope(CDC* pDC, CFont* pFont) : m_pDC(pDC), m_pOld(pFont ? pDC->SelectObject(pFont) : nullptr) {}
  ~CAppMenuFontScope() {
    if (m_pOld) m_pDC->SelectObject(m_pOld);
  }
  // A copy would put the old font back a second time, possibly while the first scope is still
  // drawing.
  CAppMenuFontScope(const CAppMenuFontScope&) = delete;
  CAppMenuFontScope& operator=(const CAppMenuFontScope&) = delete;

 private:
  CDC* m_pDC;
  CFont* m_pOld;
};
}  // namespace

// --- The list caption. ---

CKTPRibbonControlSystemPopupBarListCaption::CKTPRibbonControlSystemPopupBarListCaption() {
  SetFlags(ktpFlagSkipFocus | ktpFlagManualUpdate | ktpFlagNoMovable | ktpFlagWrapRow);
  CKTPDpi* pDpi = KTPDpiHelper();
  m_nWidth = pDpi->ScaleX(300);
  m_nHeight = pDpi->ScaleY(27);
}

CKTPRibbonControlSystemPopupBarListCaption::~CKTPRibbonControlSystemPopupBarListCaption() = default;

CSize CKTPRibbonControlSystemPopupBarListCaption::GetSize(CDC*) { return CSize(m_nWidth, m_nHeight); }

void CKTPRibbonControlSystemPopupBarListCaption::Draw(CDC* pDC) {
  CKTPPaintManager* pPaintManager = GetPaintManager();
  if (!pDC || !pPaintManager) return;
  CKTPDpi* pDpi = KTPDpiHelper();
  // The scope restores the font on both ways out, including the early return when there is no
  // ribbon painter.
  CAppMenuFontScope font(pDC, pPaintManager->GetRegularBoldFont());
  pDC->SetTextColor(pPaintManager->GetControlTextColor(this));
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  const CRect rc = GetRect();
  // Without DT_VCENTER the text sits at the top of this rectangle, so the 4 pixel inset sets its
  // position. Unscaled, a 27 pixel row leaves 27 - 4 - 5 = 18 pixels for the text.
  CRect rcText(rc.left + pDpi->ScaleX(7), rc.top + pDpi->ScaleY(4), rc.right, rc.bottom - pDpi->ScaleY(5));
  pDC->DrawText(GetCaption(), &rcText, DT_SINGLELINE);
  pDC->SetBkMode(nOldMode);
  CKTPRibbonPaintManager* pPainter = pPaintManager->GetRibbonPaintManager();
  if (!pPainter) return;
  // The two lines lie on neighbouring pixel rows to look etched: in an unscaled row from 0 to 27
  // the shadow is at y = 21 and the highlight at y = 22.
  CKTPPaintManager::HorizontalLine(pDC, rc.left, rc.bottom - pDpi->ScaleY(6), rc.right,
                                   pPainter->m_clrRecentFileListEdgeShadow);
  CKTPPaintManager::HorizontalLine(pDC, rc.left, rc.bottom - pDpi->ScaleY(5), rc.right,
                                   pPainter->m_clrRecentFileListEdgeHighLight);
}

// --- The list item. ---

CKTPRibbonControlSystemPopupBarListItem::CKTPRibbonControlSystemPopupBarListItem() {
  CKTPDpi* pDpi = KTPDpiHelper();
  m_nWidth = pDpi->ScaleX(300);
  m_nHeight = pDpi->ScaleY(21);
}

CKTPRibbonControlSystemPopupBarListItem::~CKTPRibbonControlSystemPopupBarListItem() = default;

CSize CKTPRibbonControlSystemPopupBarListItem::GetSize(CDC*) { return CSize(m_nWidth, m_nHeight); }

void CKTPRibbonControlSystemPopupBarListItem::Copy(CKTPControl* pSource, BOOL bRecursive) {
  // The base copies its own state first. The cast then allows for a source of another class, in
  // which case m_bNumbered stays as it was.
  CKTPControlButton::Copy(pSource, bRecursive);
  if (auto* pItem = DYNAMIC_DOWNCAST(CKTPRibbonControlSystemPopupBarListItem, pSource))
    m_bNumbered = pItem->m_bNumbered;
}

BOOL CKTPRibbonControlSystemPopupBarListItem::SplitNumber(const CString& strCaption, CString& strNumber,
                                                          CString& strText) {
  // The length test must come first, as it makes indexes 0 and 2 valid. "&1 Report" splits into
  // "&1" and "Report", while "&10 Report" is refused because index 2 holds "0" and not a space.
  if (strCaption.GetLength() <= 2 || strCaption[0] != L'&' || strCaption[2] != L' ') return FALSE;
  strNumber = strCaption.Left(2);
  strText = strCaption.Mid(3);
  return TRUE;
}

// Neither pDC nor the paint manager is checked here, so callers must do it first, as both Draw
// methods do. The text uses whatever font is already selected in pDC.
void CKTPRibbonControlSystemPopupBarListItem::DrawItemText(CDC* pDC, int nTextRight) {
  CKTPPaintManager* pPaintManager = GetPaintManager();
  CKTPDpi* pDpi = KTPDpiHelper();
  const CRect rc = GetRect();
  pDC->SetTextColor(pPaintManager->GetControlTextColor(this));
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  // x is the running left edge: the icon and the number column each push it right only when they
  // are drawn.
  int x = rc.left + pDpi->ScaleX(7);
  CString strCaption = GetCaption();

  const int nIconId = GetIconId();
  CKTPImageManager* pImages = nIconId > 0 ? GetImageManager() : nullptr;
  if (CKTPImageManagerIcon* pIcon = pImages ? pImages->GetImage(static_cast<UINT>(nIconId), 16) : nullptr) {
    const CSize szIcon = pPaintManager->AdjustIconSize(pIcon, 16, 16, this, rc.Width(), rc.Height());
    // Centres the icon in the row: with the row from 0 to 21 and an icon 16 high, the top is (0 +
    // 21 - 16) / 2 = 2.
    pIcon->Draw(pDC, CPoint(x, (rc.top + rc.bottom - szIcon.cy) / 2), CKTPImageManagerIcon::stateNormal, szIcon);
    x += szIcon.cx + pDpi->ScaleX(4);
  }

  CString strNumber, strText;
  if (m_bNumbered && SplitNumber(strCaption, strNumber, strText)) {
    CRect rcNumber(x, rc.top, nTextRight, rc.bottom);
    // DrawText treats "&" as a prefix here, so "&1" appears as an underlined 1 and the ampersand
    // takes no room.
    pDC->DrawText(strNumber, &rcNumber, DT_SINGLELINE | DT_VCENTER);
    strCaption = strText;
    // Advances by the width of "0" and not by that of the number drawn, so the texts start at the
    // same x whichever character precedes them.
    x += pDC->GetTextExtent(L"0", 1).cx + pDpi->ScaleX(7);
  }
  CRect rcText(x, rc.top, nTextRight, rc.bottom);
  // A narrow item can leave no room after the icon and number; the caption is then skipped.
  if (rcText.right > rcText.left) pDC->DrawText(strCaption, &rcText, kListItemTextFormat);
  pDC->SetBkMode(nOldMode);
}

void CKTPRibbonControlSystemPopupBarListItem::Draw(CDC* pDC) {
  CKTPPaintManager* pPaintManager = GetPaintManager();
  if (!pDC || !pPaintManager) return;
  pPaintManager->DrawControlBackground(pDC, this);
  DrawItemText(pDC, GetRect().right);
}

// --- The pinnable list item. ---

CKTPRibbonControlSystemPopupBarPinableListItem::CKTPRibbonControlSystemPopupBarPinableListItem()
    : m_pPinImages(std::make_unique<CKTPImageManager>()) {
  // The pixel width the vector glyphs are loaded for, kept from going negative.
  const int nWidth = std::max(0, KTPDpiHelper()->ScaleX(16));
  const struct {
    UINT nResource;
    UINT nImage;
  } glyphs[] = {{KTP_IDR_RIBBON_PIN_PINNED, KTP_RIBBON_PIN_IMAGE_PINNED},
                {KTP_IDR_RIBBON_PIN_UNPINNED, KTP_RIBBON_PIN_IMAGE_UNPINNED}};
  // The resource module first, then the program, which carries the
  // toolkit's own glyphs.
  HMODULE hResources = CKTPResourceManager::GetResourceHandle();
  // The second attempt runs only if the first failed with a real module handle. With a null handle
  // the first attempt has already looked in the program itself.
  for (const auto& glyph : glyphs) {
    if (!m_pPinImages->SetVectorIconFromResource(hResources, L"RT_XAML", glyph.nResource, glyph.nImage, nWidth) &&
        hResources)
      m_pPinImages->SetVectorIconFromResource(nullptr, L"RT_XAML", glyph.nResource, glyph.nImage, nWidth);
  }
}

// Defined here because the header only forward-declares CKTPImageManager, and unique_ptr needs the
// complete type to delete it.
CKTPRibbonControlSystemPopupBarPinableListItem::~CKTPRibbonControlSystemPopupBarPinableListItem() = default;

CRect CKTPRibbonControlSystemPopupBarPinableListItem::GetPinRect() const {
  // Painting and hit testing both take the pin area from here, so they agree. Unscaled, an item
  // from 0 to 300 has its pin from 272 to 300.
  CRect rc = GetRect();
  rc.left = rc.right - KTPDpiHelper()->ScaleX(28);
  return rc;
}

BOOL CKTPRibbonControlSystemPopupBarPinableListItem::IsPinned() const { return GetChecked() ? TRUE : FALSE; }

void CKTPRibbonControlSystemPopupBarPinableListItem::Draw(CDC* pDC) {
  CKTPPaintManager* pPaintManager = GetPaintManager();
  if (!pDC || !pPaintManager) return;
  const CRect rcPin = GetPinRect();
  // With the pin hot only its own area is highlighted, which shows that a click there will not run
  // the item.
  const CRect rcBack = GetSelected() == KTP_RIBBON_PIN_HOT ? rcPin : GetRect();
  CKTPCommandBar* pParent = GetParent();
  pPaintManager->DrawStateBackground(pDC, rcBack, GetSelected(), GetPressed(), GetEnabled(), FALSE, FALSE,
                                     pParent ? pParent->GetType() : 0, pParent ? pParent->GetPosition() : 0);
  // The text ends where the pin area begins, so a long caption gets its ellipsis before the glyph.
  DrawItemText(pDC, rcPin.left);

  CKTPImageManagerIcon* pGlyph =
      m_pPinImages->GetImage(IsPinned() ? KTP_RIBBON_PIN_IMAGE_PINNED : KTP_RIBBON_PIN_IMAGE_UNPINNED, 16);
  if (!pGlyph) return;
  // Vector glyphs take the system's small icon size; other images are fitted to the pin area.
  const CSize szGlyph = pGlyph->GetKind() == CKTPImageManagerIcon::kindVector
                            ? CSize(::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON))
                            : pPaintManager->AdjustIconSize(pGlyph, pGlyph->GetWidth(), pGlyph->GetHeight(), this,
                                                            rcPin.Width(), rcPin.Height());
  CKTPDpi* pDpi = KTPDpiHelper();
  // Centres a 16 pixel (scaled) glyph whatever szGlyph is: unscaled, a pin from 272 to 300 has its
  // centre at 286, so drawing starts at 278.
  const CPoint pt((rcPin.left + rcPin.right) / 2 - pDpi->ScaleX(8), (rcPin.top + rcPin.bottom) / 2 - pDpi->ScaleY(8));
  pGlyph->Draw(pDC, pt, GetEnabled() ? CKTPImageManagerIcon::stateNormal : CKTPImageManagerIcon::stateDisabled,
               szGlyph);
}

void CKTPRibbonControlSystemPopupBarPinableListItem::OnLButtonUp(CPoint point) {
  if (GetPinRect().PtInRect(point)) {
    SetChecked(IsPinned() ? FALSE : TRUE);
    // Returning before the base handler is what keeps a click on the pin from running the item.
    return;
  }
  CKTPRibbonControlSystemPopupBarListItem::OnLButtonUp(point);
}

void CKTPRibbonControlSystemPopupBarPinableListItem::OnMouseMove(CPoint point) {
  const BOOL bInPin = GetPinRect().PtInRect(point);
  // Only an item that is already selected can get a hot pin. The inner test limits repainting to
  // real changes, since this runs on every mouse move.
  if (m_bSelected && bInPin) {
    if (m_bSelected != KTP_RIBBON_PIN_HOT) {
      m_bSelected = KTP_RIBBON_PIN_HOT;
      RedrawParent(FALSE);
    }
  } else if (m_bSelected == KTP_RIBBON_PIN_HOT && GetRect().PtInRect(point) && !bInPin) {
    // Back on the item but off the pin, the plain selected state returns and the highlight covers
    // the whole row again. A point outside the item changes nothing here.
    m_bSelected = 1;
    RedrawParent(FALSE);
  }
}

BOOL CKTPRibbonControlSystemPopupBarPinableListItem::OnSetSelected(int bSelected) {
  if (!CKTPRibbonControlSystemPopupBarListItem::OnSetSelected(bSelected)) return FALSE;
  // Values 0, 2 and 3 stay as the base set them; others go on to the pin test.
  if (bSelected == 0 || bSelected == 2 || bSelected == 3) return TRUE;
  CKTPCommandBar* pParent = GetParent();
  POINT pt;
  if (!pParent || !pParent->GetSafeHwnd() || !::GetCursorPos(&pt)) return TRUE;
  // GetCursorPos answers in screen coordinates, while the pin rectangle is in those of the parent
  // bar. The test makes the pin hot at once when the selection arrives with the pointer already on
  // it, without waiting for a mouse move.
  pParent->ScreenToClient(&pt);
  if (GetPinRect().PtInRect(pt)) m_bSelected = KTP_RIBBON_PIN_HOT;
  return TRUE;
}
