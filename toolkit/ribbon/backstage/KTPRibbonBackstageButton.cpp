// CKTPRibbonBackstageButton and its themes.
#include "toolkit/ribbon/backstage/KTPRibbonBackstageButton.h"

#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/ribbon/backstage/KTPRibbonBackstageItems.h"
#include "toolkit/ribbon/backstage/KTPRibbonBackstagePaintManager.h"
#include "toolkit/ribbon/backstage/KTPRibbonBackstageView.h"
#include "toolkit/tabs/buttons/KTPButtonKinds.h"

// The run-time class lets DYNAMIC_DOWNCAST recognise these buttons, which the strip and tip
// drawing and the tab's tip list rely on.
IMPLEMENT_DYNCREATE(CKTPRibbonBackstageButton, CKTPButton)
IMPLEMENT_DYNAMIC(CKTPRibbonBackstageButtonThemeResource, CKTPButtonThemeResource)
IMPLEMENT_DYNAMIC(CKTPRibbonBackstageButtonThemeOffice2013, CKTPButtonThemeOffice2013)
IMPLEMENT_DYNAMIC(CKTPRibbonBackstageButtonThemeVisualStudio2015, CKTPButtonThemeVisualStudio2015)
IMPLEMENT_DYNAMIC(CKTPRibbonBackstageButtonThemeVisualStudio2017, CKTPButtonThemeVisualStudio2017)
IMPLEMENT_DYNAMIC(CKTPRibbonBackstageButtonThemeVisualStudio2019, CKTPButtonThemeVisualStudio2019)
IMPLEMENT_DYNAMIC(CKTPRibbonBackstageButtonThemeVisualStudio2022, CKTPButtonThemeVisualStudio2022)
IMPLEMENT_DYNAMIC(CKTPRibbonBackstageButtonThemeNativeWindows10, CKTPButtonThemeNativeWindows10)
IMPLEMENT_DYNAMIC(CKTPRibbonBackstageButtonThemeNativeWindows11, CKTPButtonThemeNativeWindows11)

namespace {
// Passed as the transparent colour for the shadow and face images; the separator and glyph images
// are drawn without one.
constexpr COLORREF kBackstageTransparent = RGB(255, 0, 255);
// Can give null, so each caller tests the result and either skips that part or falls back.
CKTPResourceImage* BackstageButtonImage(LPCWSTR lpszName) { return KTPResourceImages()->LoadFile(lpszName); }
}  // namespace

// Calls the base overload that takes a theme object, giving a new button the same look as
// SetTheme(7).
CKTPRibbonBackstageButton::CKTPRibbonBackstageButton() { CKTPButton::SetTheme(new CKTPRibbonBackstageButtonThemeResource()); }

// The cases build the backstage variant and hand the new object to CKTPButton; it is not deleted
// here. The numbers do not group by family: 17 and 21 are Windows looks, with Visual Studio looks
// at 16 and 18 to 20.
BOOL CKTPRibbonBackstageButton::SetTheme(int nTheme) {
  CKTPButtonTheme* pTheme = nullptr;
  switch (nTheme) {
    case 7: pTheme = new CKTPRibbonBackstageButtonThemeResource(); break;
    case 12: pTheme = new CKTPRibbonBackstageButtonThemeOffice2013(); break;
    case 16: pTheme = new CKTPRibbonBackstageButtonThemeVisualStudio2015(); break;
    case 17: pTheme = new CKTPRibbonBackstageButtonThemeNativeWindows10(); break;
    case 18: pTheme = new CKTPRibbonBackstageButtonThemeVisualStudio2017(); break;
    case 19: pTheme = new CKTPRibbonBackstageButtonThemeVisualStudio2019(); break;
    case 20: pTheme = new CKTPRibbonBackstageButtonThemeVisualStudio2022(); break;
    case 21: pTheme = new CKTPRibbonBackstageButtonThemeNativeWindows11(); break;
    // Other numbers go to the base unchanged, and its result is returned. The cases above answer
    // TRUE.
    default: return CKTPButton::SetTheme(nTheme);
  }
  CKTPButton::SetTheme(pTheme);
  return TRUE;
}

// Both tip messages end here and never reach the base. They only store a value, so nothing changes
// on screen until the button is repainted.
BOOL CKTPRibbonBackstageButton::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_KTPBACKSTAGE_SETKEYTIP) {
    m_strKeyboardTip = CString(static_cast<wchar_t>(wParam));
    if (pResult) *pResult = 0;
    return TRUE;
  }
  if (message == WM_KTPBACKSTAGE_SHOWKEYTIP) {
    m_bShowKeyboardTip = static_cast<BOOL>(wParam);
    if (pResult) *pResult = 0;
    return TRUE;
  }
  return CKTPButton::OnWndMsg(message, wParam, lParam, pResult);
}

namespace ktp_backstage {

// A button without a window or parent gives an empty list. The walk also meets the button itself,
// which the class test drops.
std::vector<CRect> FindSeparatorStrips(CKTPButton* pButton) {
  std::vector<CRect> strips;
  const HWND hButton = pButton->GetSafeHwnd();
  const HWND hParent = hButton ? ::GetParent(hButton) : nullptr;
  if (!hParent) return strips;
  CRect rcButton;
  ::GetWindowRect(hButton, &rcButton);
  for (HWND hChild = ::GetWindow(hParent, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
    // FromHandlePermanent finds only windows that already have a lasting object and creates no
    // temporary ones, so foreign windows give null and are skipped.
    if (!DYNAMIC_DOWNCAST(CKTPRibbonBackstageSeparator, CWnd::FromHandlePermanent(hChild))) continue;
    CRect rcSeparator, rcOverlap;
    ::GetWindowRect(hChild, &rcSeparator);
    // The overlap is tested while both rectangles are still in screen coordinates; mapping to the
    // button's client area comes after. Merely touching edges do not count, as their intersection
    // is empty.
    if (!rcOverlap.IntersectRect(rcSeparator, rcButton)) continue;
    ::MapWindowPoints(nullptr, hButton, reinterpret_cast<LPPOINT>(&rcSeparator), 2);
    // Only the right edge is kept. If the button's client area starts at screen x = 90, a
    // separator from 100 to 110 maps to 10 to 20 and gives, unscaled, a strip from 19 to 20.
    strips.emplace_back(rcSeparator.right - KTPDpiHelper()->ScaleX(1), rcSeparator.top, rcSeparator.right,
                        rcSeparator.bottom);
  }
  return strips;
}

void DrawButtonKeyboardTip(CDC* pDC, CKTPButton* pButton) {
  auto* pBackstageButton = DYNAMIC_DOWNCAST(CKTPRibbonBackstageButton, pButton);
  if (!pBackstageButton || !pBackstageButton->IsKeyboardTipShown()) return;
  CKTPRibbonBackstageView* pView = nullptr;
  // Climbs from the direct parent and stops at the first backstage view, so the button may sit
  // several windows deep inside it.
  for (HWND hWnd = ::GetParent(pButton->GetSafeHwnd()); hWnd && !pView; hWnd = ::GetParent(hWnd))
    pView = DYNAMIC_DOWNCAST(CKTPRibbonBackstageView, CWnd::FromHandlePermanent(hWnd));
  if (!pView) return;
  CRect rcClient;
  pButton->GetClientRect(&rcClient);
  CKTPRibbonBackstagePaintManager::DrawTipBox(pDC, rcClient, pBackstageButton->GetKeyboardTip(),
                                              pView->GetKeyboardTipFont(), pView->GetKeyboardTipColor(),
                                              pButton->IsWindowEnabled());
}

}  // namespace ktp_backstage

void KTPBackstageFillSeparatorStrips(CDC* pDC, CKTPButton* pButton) {
  auto* pBackstageButton = DYNAMIC_DOWNCAST(CKTPRibbonBackstageButton, pButton);
  // Other button classes and buttons without tab style get no strips.
  if (!pBackstageButton || !pBackstageButton->GetTabStyle()) return;
  // The theme settings may override the colour; light grey is the default.
  const COLORREF clr = KTPIniColor(L"CommandBars.Ribbon.Backstage", L"PageSeparator", RGB(225, 225, 225));
  for (const CRect& rc : ktp_backstage::FindSeparatorStrips(pButton)) pDC->FillSolidRect(rc, clr);
}

// --- The resource look. ---

CKTPRibbonBackstageButtonThemeResource::CKTPRibbonBackstageButtonThemeResource() { m_bOffsetHiliteText = FALSE; }

void CKTPRibbonBackstageButtonThemeResource::DrawButton(CDC* pDC, CKTPButton* pButton) {
  // The complete button is drawn first so that the tip box lies on top of its face and text.
  CKTPButtonThemeResource::DrawButton(pDC, pButton);
  ktp_backstage::DrawButtonKeyboardTip(pDC, pButton);
}

void CKTPRibbonBackstageButtonThemeResource::DrawButtonBackground(CDC* pDC, CKTPButton* pButton) {
  auto* pBackstageButton = DYNAMIC_DOWNCAST(CKTPRibbonBackstageButton, pButton);
  const BOOL bTabStyle = pBackstageButton && pBackstageButton->GetTabStyle();
  // The strips come before the early returns below, so a flat, idle tab button still shows the
  // separator line. Whatever face follows is painted over them.
  if (bTabStyle)
    if (CKTPResourceImage* pSeparator = BackstageButtonImage(L"BACKSTAGEPANESEPARATOR"))
      for (const CRect& rc : ktp_backstage::FindSeparatorStrips(pButton))
        pSeparator->DrawImage(pDC, rc, pSeparator->GetSource(0, 1), CRect(0, 30, 0, 30));

  const BOOL bPushed = pButton->IsPushed() != 0, bChecked = pButton->GetChecked() != 0;
  // A flat button shows a face only while highlighted, pushed or checked. Returning here also
  // leaves out the shadow and the glyph.
  if (pButton->GetFlatStyle() && !pButton->IsHighlighted() && !bPushed && !bChecked) return;
  // The visual style draws the whole face, so the shadow and the tab glyph are left out on this
  // path too.
  if (IsVisualStylesUsed(pButton)) {
    DrawButtonVisualStyleBackground(pDC, pButton);
    return;
  }
  CRect rcFace = pButton->GetButtonRect();
  if (pBackstageButton && pBackstageButton->GetShowShadow() && !ktpbutton::IsDisabled(pButton)) {
    if (CKTPResourceImage* pShadow = BackstageButtonImage(L"BACKSTAGEBUTTONSHADOW"))
      pShadow->DrawImage(pDC, CRect(rcFace.left, rcFace.bottom - KTPDpiHelper()->ScaleY(2), rcFace.right, rcFace.bottom),
                         pShadow->GetSource(0, 1), CRect(3, 0, 3, 0), kBackstageTransparent);
    // Keeps the face clear of the shadow: unscaled, a button 30 high has its face from 0 to 28 and
    // its shadow from 28 to 30. The space is given up even if the shadow image is missing; a
    // disabled button keeps its full height.
    rcFace.bottom -= KTPDpiHelper()->ScaleY(2);
  }
  CKTPResourceImage* pFace = BackstageButtonImage(L"BACKSTAGEBUTTON");
  // The general push button image stands in for a missing backstage one; with neither, the basic
  // theme paints the background.
  if (!pFace) pFace = BackstageButtonImage(L"PUSHBUTTON");
  if (!pFace) {
    CKTPButtonTheme::DrawButtonBackground(pDC, pButton);
  } else {
    // The button's state picks one of five sources in the face image.
    pFace->DrawImage(pDC, rcFace, pFace->GetSource(FaceState(pButton), 5), CRect(4, 4, 4, 4), kBackstageTransparent);
  }
  if (bTabStyle && bChecked)
    if (CKTPResourceImage* pGlyph = BackstageButtonImage(L"BACKSTAGEBUTTONGLYPH")) {
      // The glyph sits flush with the right edge, centred on the face without its shadow: on a
      // face from 0 to 28, a glyph 16 high runs from y = 6 to 22.
      const CSize sz = KTPDpiHelper()->ScaleSize(pGlyph->GetExtent());
      const int y = rcFace.CenterPoint().y - sz.cy / 2;
      pGlyph->DrawImage(pDC, CRect(rcFace.right - sz.cx, y, rcFace.right, y + sz.cy), pGlyph->GetSource(0, 1),
                        CRect(0, 0, 0, 0));
    }
}

// --- The Office 2013 look. ---

CKTPRibbonBackstageButtonThemeOffice2013::CKTPRibbonBackstageButtonThemeOffice2013() { m_bOffsetHiliteText = FALSE; }

void CKTPRibbonBackstageButtonThemeOffice2013::DrawButton(CDC* pDC, CKTPButton* pButton) {
  // The tip must follow the base drawing, or the face would cover it.
  CKTPButtonThemeOffice2013::DrawButton(pDC, pButton);
  ktp_backstage::DrawButtonKeyboardTip(pDC, pButton);
}

void CKTPRibbonBackstageButtonThemeOffice2013::DrawButtonBackground(CDC* pDC, CKTPButton* pButton) {
  // Strips go first, so a face painted by the base lies over them.
  KTPBackstageFillSeparatorStrips(pDC, pButton);
  CKTPButtonThemeOffice2013::DrawButtonBackground(pDC, pButton);
}
