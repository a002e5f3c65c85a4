// The backstage painters: the base's metrics and tip box, the resource look's
// background and items.
#include "toolkit/ribbon/backstage/KTPRibbonBackstagePaintManager.h"

#include <algorithm>

#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/ribbon/backstage/KTPRibbonBackstageView.h"

namespace {
int PainterScaleX(int x) { return KTPDpiHelper()->ScaleX(x); }
int PainterScaleY(int y) { return KTPDpiHelper()->ScaleY(y); }
// Gives null when the loaded style has no such image, so each caller tests the result and leaves
// that part undrawn.
CKTPResourceImage* BackstageImage(LPCWSTR lpszName) { return KTPResourceImages()->LoadFile(lpszName); }

// A command's icon keeps its pixels up to 120 DPI and grows only above.
CSize CommandIconSize(CKTPImageManagerIcon* pIcon) {
  return CSize(KTPDpiHelper()->ScaleX(pIcon->GetWidth(), 120), KTPDpiHelper()->ScaleY(pIcon->GetHeight(), 120));
}

// A tab's icon: a vector icon has no size of its own and takes the system's
// small-icon size; a raster icon keeps its own, converted from 96 DPI only
// when the view's bars scale their icons.
CSize TabIconSize(CKTPImageManagerIcon* pIcon, CKTPRibbonBackstageView* pView) {
  // The system metrics are already in device pixels, so they are not scaled again here.
  if (pIcon->GetKind() == CKTPImageManagerIcon::kindVector)
    return CSize(::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON));
  const CSize sz = pIcon->GetExtent();
  return CKTPPaintManager::GetControlDpi(pView) ? KTPDpiHelper()->ScaleSize(sz, 96) : sz;
}
}  // namespace

// An empty body rather than a pure virtual one lets the base be created by itself for its metrics
// and tip box.
void CKTPRibbonBackstagePaintManager::FillBackstage(CDC*, CKTPRibbonBackstageView*) {}
void CKTPRibbonBackstagePaintManager::DrawControl(CDC*, CKTPRibbonBackstageView*, CKTPControl*) {}

// The getters scale the stored value at each call. The view's constructor takes its scroll step
// from the command and tab getters once, so a value changed later reaches the next layout but not
// that step.
int CKTPRibbonBackstagePaintManager::GetCommandHeight() const { return PainterScaleY(m_nCommandHeight); }
int CKTPRibbonBackstagePaintManager::GetTabHeight() const { return PainterScaleY(m_nTabHeight); }
int CKTPRibbonBackstagePaintManager::GetMenuItemMargin() const { return PainterScaleX(m_nMenuItemMargin); }
int CKTPRibbonBackstagePaintManager::GetCommandSpacing() const { return PainterScaleY(m_nCommandSpacing); }
int CKTPRibbonBackstagePaintManager::GetTabSpacing() const { return PainterScaleY(m_nTabSpacing); }
int CKTPRibbonBackstagePaintManager::GetCommandTextIndent() const { return PainterScaleX(m_nCommandTextIndent); }
int CKTPRibbonBackstagePaintManager::GetIconTextGap() const { return PainterScaleX(m_nIconTextGap); }
// With the default of 0, LayoutMenu gives separators no room and leaves their rectangles alone.
int CKTPRibbonBackstagePaintManager::GetSeparatorHeight() const { return PainterScaleY(m_nSeparatorHeight); }

CRect CKTPRibbonBackstagePaintManager::DrawTipBox(CDC* pDC, const CRect& rcAnchor, const CString& strTip, CFont* pFont,
                                                  COLORREF clrBack, BOOL bEnabled) {
  // The font goes in before the text is measured, because the box is sized from that extent.
  // Without a usable font the DC's current one serves for both, and there is nothing to put back.
  CFont* pOldFont = pFont && pFont->GetSafeHandle() ? pDC->SelectObject(pFont) : nullptr;
  const CSize szText = pDC->GetTextExtent(strTip);
  // Only the anchor's top-left corner counts, so a long tip may reach past the item. At 96 DPI a
  // text of 8 by 13 gives 16 by 15, the minimum; one 20 wide gives a box 26 wide.
  const CRect rcBox(rcAnchor.left, rcAnchor.top,
                    rcAnchor.left + std::max(PainterScaleX(16), PainterScaleX(6) + static_cast<int>(szText.cx)),
                    rcAnchor.top + std::max(PainterScaleY(15), PainterScaleY(2) + static_cast<int>(szText.cy)));
  pDC->FillSolidRect(rcBox, clrBack);
  const COLORREF clrFrame = ::GetSysColor(COLOR_BTNSHADOW);
  pDC->Draw3dRect(rcBox, clrFrame, clrFrame);
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF clrOldText = pDC->SetTextColor(KTPGetColor(bEnabled ? COLOR_INFOTEXT : COLOR_GRAYTEXT));
  CRect rcText = rcBox;
  pDC->DrawText(strTip, rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  pDC->SetTextColor(clrOldText);
  pDC->SetBkMode(nOldMode);
  if (pOldFont) pDC->SelectObject(pOldFont);
  return rcBox;
}

void CKTPRibbonBackstagePaintManager::DrawKeyboardTip(CDC* pDC, CKTPPaintManager* pPaintManager, CKTPControl* pControl) {
  if (!pDC || !pPaintManager || !pControl || !pControl->IsVisible()) return;
  // The font and colour index match the view's GetKeyboardTipFont and GetKeyboardTipColor, so a
  // change here belongs there too.
  DrawTipBox(pDC, pControl->GetRect(), pControl->GetKeyboardTip(), pPaintManager->GetStatusFont(),
             pPaintManager->GetIndexedColor(24), pControl->GetEnabled());
}

// --- The resource look. ---

void CKTPRibbonBackstageViewThemeResource::FillBackstage(CDC* pDC, CKTPRibbonBackstageView* pView) {
  CRect rcClient;
  pView->GetClientRect(&rcClient);
  // The white fill covers the whole client area first, since OnPaint draws into a fresh bitmap and
  // both images below may be absent.
  pDC->FillSolidRect(rcClient, RGB(255, 255, 255));
  // This mode stays set for the captions: DrawControl does not set it, and opaque text would paint
  // blocks over the item images.
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(KTPResourceImages()->GetImageColor(L"Ribbon", L"BackstageMenuTextColor", 0));
  if (CKTPResourceImage* pTop = BackstageImage(L"BackstageTopBorder"))
    pTop->DrawImage(pDC, CRect(0, 0, rcClient.right, PainterScaleY(2)), pTop->GetSource(0, 1), CRect(0, 0, 0, 0));
  if (CKTPResourceImage* pMenu = BackstageImage(L"BackstageMenuBackground"))
    pMenu->DrawImage(pDC, CRect(0, PainterScaleY(2), pView->GetMenuWidth(), rcClient.bottom), pMenu->GetSource(0, 1),
                     CRect(0, 0, 0, 0));
}

void CKTPRibbonBackstageViewThemeResource::DrawControl(CDC* pDC, CKTPRibbonBackstageView* pView, CKTPControl* pControl) {
  if (!pControl->IsVisible() || CKTPRibbonBackstageView::IsMenuSeparator(pControl)) return;
  const BOOL bEnabled = pControl->GetEnabled();
  const BOOL bActiveTab = pView->IsActiveTab(pControl);
  const BOOL bCommand = CKTPRibbonBackstageView::IsCommand(pControl);
  // 0 doubles as "no colour given": the black that OnPaint sets before each item then stays.
  const COLORREF clrText = KTPResourceImages()->GetImageColor(L"Ribbon", L"BackstageMenuTextColor", 0);
  // The selected tab's white text stands on its image's face; a style
  // without that image leaves the column's text colour (white would vanish
  // on the white column).
  const BOOL bSelectedFace = bActiveTab && !bCommand && BackstageImage(L"BackstageMenuPage") != nullptr;
  // Disabled is tested first, so a disabled tab is grey even while it is the active one.
  if (!bEnabled) pDC->SetTextColor(KTPGetColor(35));
  else if (bSelectedFace) pDC->SetTextColor(RGB(255, 255, 255));
  else if (clrText != 0) pDC->SetTextColor(clrText);

  const CRect rc = pControl->GetRect();
  // Focus counts as hot too, and SetFocusedControl accepts a disabled item, which is why the faces
  // below have a disabled state.
  const BOOL bHot = pView->IsHighlightedControl(pControl) || pView->IsFocusedControl(pControl);
  CRect rcText = rc;
  if (bCommand) {
    if (bHot)
      if (CKTPResourceImage* pImage = BackstageImage(L"BackstageMenuCommand"))
        pImage->DrawImage(pDC, rc, pImage->GetSource(bEnabled ? 0 : 2, 3), CRect(2, 2, 2, 2));
    rcText.left += pView->GetBackstagePaintManager()->GetCommandTextIndent();
    rcText.top += 2;
  } else {
    // The disabled state wins over the active one, and the active one over plain hot. A tab that
    // is neither hot nor active gets no face, so the column's background shows.
    if (bHot || bActiveTab)
      if (CKTPResourceImage* pImage = BackstageImage(L"BackstageMenuPage"))
        pImage->DrawImage(pDC, rc, pImage->GetSource(!bEnabled ? 3 : bActiveTab ? 1 : 0, 4), CRect(2, 2, 2, 2));
    if (bActiveTab)
      if (CKTPResourceImage* pGlyph = BackstageImage(L"BackstageMenuPageGlyph")) {
        const CSize sz = KTPDpiHelper()->ScaleSize(pGlyph->GetExtent());
        // The bottom is the top plus the full height, which keeps an odd row: in a tab from 0 to
        // 37 a glyph 21 high runs from 8 to 29, where adding half the height to the centre would
        // end at 28.
        const CRect rcGlyph(rc.right - sz.cx, rc.CenterPoint().y - sz.cy / 2, rc.right,
                            rc.CenterPoint().y - sz.cy / 2 + sz.cy);
        pGlyph->DrawImage(pDC, rcGlyph, pGlyph->GetSource(0, 1), CRect(0, 0, 0, 0));
      }
    // LayoutMenu starts a command's rectangle at the margin but a tab's at 0, so the margin is
    // added here to line up their contents: at 96 DPI, 6 + 15 and 0 + 15 + 6 both give 21.
    rcText.left += pView->GetBackstagePaintManager()->GetCommandTextIndent() +
                   pView->GetBackstagePaintManager()->GetMenuItemMargin();
    rcText.top += PainterScaleY(2);
  }
  rcText.right -= PainterScaleX(2);
  rcText.bottom -= PainterScaleY(2);

  // RecalcLayout allows for this same icon and gap when it measures the column; widening either
  // here alone could cut captions off.
  if (CKTPImageManagerIcon* pIcon = pControl->GetImage(16)) {
    const CSize sz = bCommand ? CommandIconSize(pIcon) : TabIconSize(pIcon, pView);
    const CPoint pt(rcText.left, rcText.CenterPoint().y - sz.cy / 2);
    pIcon->Draw(pDC, pt, bEnabled ? 0 : 1, sz);
    rcText.left += sz.cx + pView->GetBackstagePaintManager()->GetIconTextGap();
  }
  // These are the fonts RecalcLayout measures the captions with, so the column's width fits only
  // while both choose alike.
  CFont* pOldFont = pDC->SelectObject(bCommand ? pView->GetCommandFont() : pView->GetTabFont());
  pDC->DrawText(pControl->GetCaption(), rcText, DT_HIDEPREFIX | DT_SINGLELINE | DT_VCENTER);
  pDC->SelectObject(pOldFont);
}
