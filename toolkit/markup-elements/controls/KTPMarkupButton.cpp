/*
 * Lays out and paints a push button in one of two looks. Measuring reopens the theme and reserves
 * room around the content, arranging places the content inside that room, and rendering picks the
 * look afresh from the background and the theme. The themed look is drawn through a dedicated
 * device context and then applied to the target, while the classic one is built from plain
 * rectangles in three edge colours. Pressed, hot and enabled state is read from the base class at
 * each paint and not stored here.
 */
#include "toolkit/markup-elements/controls/KTPMarkupButton.h"

#include <memory>

#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/system/KTPWinThemeWrapper.h"
#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/render/gdi/KTPMarkupDedicatedDC.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/values/KTPMarkupThickness.h"

IMPLEMENT_MARKUPCLASS(L"Button", CKTPMarkupButton, CKTPMarkupButtonBase)

BEGIN_DISPATCH_MAP(CKTPMarkupButton, CKTPMarkupButtonBase)
END_DISPATCH_MAP()

namespace {
// The visual style's push-button part.
constexpr int kPushButtonPart = 1;

// A solid brush of the colour for one fill (one reference).
CKTPMarkupAutoPtr<CKTPMarkupBrush> SolidBrush(COLORREF clr) {
  return CKTPMarkupAutoPtr<CKTPMarkupBrush>(new CKTPMarkupSolidColorBrush(clr));
}
}  // namespace

void CKTPMarkupButton::RegisterProperties() {}

// The packed HSL value holds hue and saturation in its low 16 bits and luminance in the next 8, on
// a scale that ends at 240. Only the luminance changes: 120 becomes (120 + 240) / 2 = 180 for the
// light shade and 120 * 2 / 3 = 80 for the shadow.
KTPMARKUPBUTTONSHADES KTPMarkupButtonShades(COLORREF clrBackground) {
  const DWORD dwHSL = CKTPDrawHelpers::RGBtoHSL(clrBackground & 0x00FFFFFF);
  const DWORD dwHueSaturation = dwHSL & 0xFFFF;
  const int nLuminance = static_cast<int>((dwHSL >> 16) & 0xFF);
  KTPMARKUPBUTTONSHADES shades;
  shades.clrLight = CKTPDrawHelpers::HSLtoRGB(dwHueSaturation | (static_cast<DWORD>((nLuminance + 240) / 2) << 16));
  shades.clrShadow =
      CKTPDrawHelpers::HSLtoRGB(dwHueSaturation | (static_cast<DWORD>(::MulDiv(nLuminance, 2, 3)) << 16));
  // Halved per RGB channel, without another trip through HSL: a shadow channel of 100 gives 50.
  shades.clrDark =
      RGB(GetRValue(shades.clrShadow) >> 1, GetGValue(shades.clrShadow) >> 1, GetBValue(shades.clrShadow) >> 1);
  return shades;
}

// The order of the tests sets the priority: a disabled button shows 4 even while pressed or hot,
// and a pressed one shows 3 even under the mouse.
int CKTPMarkupButton::ThemeState(BOOL bEnabled, BOOL bPressed, BOOL bHot) {
  if (!bEnabled) return 4;
  if (bPressed) return 3;
  return bHot ? 2 : 1;
}

BOOL CKTPMarkupButton::IsClassic() {
  return GetBackground() != nullptr || !GetTheme()->IsAppThemed();
}

// ---- layout ---------------------------------------------------------------------------------

SIZE CKTPMarkupButton::MeasureOverride(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable) {
  // Every measure takes the theme again: the user may have changed it.
  GetTheme()->OpenThemeData(nullptr, L"BUTTON");
  // The 8 is twice the 4-pixel margin that `ArrangeOverride` takes off each side; change the two
  // together or the content gets a different size than was measured.
  return MeasureAroundContent(pDC, cxAvailable, cyAvailable, ScaleX(8), ScaleY(8), 0);
}

SIZE CKTPMarkupButton::ArrangeOverride(int cx, int cy) {
  if (CKTPMarkupUIElement* pContent = GetContentElement()) {
    // Shifting the rectangle before deflating moves the content without resizing it. At 96 DPI,
    // with no padding, a 100 by 30 button gives (4, 4, 96, 26), or (5, 5, 97, 27) when pressed in
    // the classic look.
    CRect rc(0, 0, cx, cy);
    // A classic frame looks sunk while pressed, so the content goes with it.
    if (IsPressed() && IsClassic()) rc.OffsetRect(ScaleX(1), ScaleY(1));
    rc = CKTPMarkupThickness::DeflateRect(rc, GetPadding());
    CKTPMarkupThickness margin(ScaleX(4), ScaleY(4));
    rc = CKTPMarkupThickness::DeflateRect(rc, &margin);
    pContent->Arrange(rc);
  }
  return SIZE{cx, cy};
}

// ---- drawing --------------------------------------------------------------------------------

void CKTPMarkupButton::OnRender(CKTPMarkupDrawingContext* pDC) {
  if (pDC == nullptr) return;
  const SIZE sz = GetRenderSize();
  const RECT rc = {0, 0, sz.cx, sz.cy};
  COLORREF clrLight, clrShadow, clrDark;
  // A background is tested first, so it wins over an active visual style.
  if (CKTPMarkupBrush* pBackground = GetBackground()) {
    const KTPMARKUPBUTTONSHADES shades = KTPMarkupButtonShades(pBackground->GetColor());
    clrLight = shades.clrLight;
    clrShadow = shades.clrShadow;
    clrDark = shades.clrDark;
    pDC->FillRectangle(rc, pBackground);
  } else if (GetTheme()->IsAppThemeReady()) {
    RenderThemed(pDC, rc);
    // The style's part includes its own border, so the classic frame must not be drawn over it.
    return;
  } else {
    // The window colour, not the button highlight, lights the classic edge.
    clrLight = ::GetSysColor(COLOR_WINDOW);
    clrShadow = ::GetSysColor(COLOR_BTNSHADOW);
    clrDark = ::GetSysColor(COLOR_3DDKSHADOW);
    pDC->FillRectangle(rc, SolidBrush(::GetSysColor(COLOR_BTNFACE)));
  }
  RenderClassicFrame(pDC, clrLight, clrShadow, clrDark);
}

void CKTPMarkupButton::RenderThemed(CKTPMarkupDrawingContext* pDC, RECT rc) {
  CKTPMarkupDeviceContext* pDevice = pDC->GetDeviceContext();
  if (pDevice == nullptr) return;
  // `rc` is in the button's coordinates here; the dedicated context may have another origin, hence
  // the offset applied before drawing.
  std::unique_ptr<CKTPMarkupDedicatedDC> pDedicated(pDevice->CreateDedicatedDC(rc));
  if (!pDedicated) return;
  HDC hDedicated = pDedicated->GetDC();
  if (hDedicated == nullptr) return;
  // The style's push button has transparent corners: they show what was
  // drawn beneath the button. A surface that is the target itself already
  // holds it.
  if (pDedicated->HasOwnSurface()) {
    if (HDC hTarget = pDC->GetDC()) {
      pDedicated->CopyBeneath(hTarget);
      // Pairs with the `GetDC` above and runs only when that returned a context.
      pDC->ReleaseDC(hTarget);
    }
  }
  ::OffsetRect(&rc, pDedicated->GetOffsetX(), pDedicated->GetOffsetY());
  const int nState = ThemeState(IsEnabled(), IsPressed(), IsMouseOver());
  // The part is drawn only if `Bound` accepts the rectangle, but `Apply` runs either way.
  if (pDedicated->Bound(&rc)) GetTheme()->DrawThemeBackground(hDedicated, kPushButtonPart, nState, &rc, nullptr);
  pDedicated->Apply();
}

void CKTPMarkupButton::RenderClassicFrame(CKTPMarkupDrawingContext* pDC, COLORREF clrLight, COLORREF clrShadow,
                                          COLORREF clrDark) {
  const SIZE sz = GetRenderSize();
  const int w = sz.cx, h = sz.cy;
  const int x1 = ScaleX(1), x2 = ScaleX(2), y1 = ScaleY(1), y2 = ScaleY(2);
  // Pressed, the frame is two nested outlines, the outer in the system's frame colour even when a
  // background is set. The light and dark shades are not used.
  if (IsPressed()) {
    RECT rc = {0, 0, w, h};
    pDC->DrawRectangle(rc, SolidBrush(::GetSysColor(COLOR_WINDOWFRAME)));
    ::InflateRect(&rc, -x1, -y1);
    pDC->DrawRectangle(rc, SolidBrush(clrShadow));
    return;
  }
  CKTPMarkupAutoPtr<CKTPMarkupBrush> pLight = SolidBrush(clrLight);
  CKTPMarkupAutoPtr<CKTPMarkupBrush> pShadow = SolidBrush(clrShadow);
  CKTPMarkupAutoPtr<CKTPMarkupBrush> pDark = SolidBrush(clrDark);
  // Fill order matters at the corners: the dark strips come last and take the top right and bottom
  // left from the light ones. For 75 by 23 at 96 DPI the right edge has shadow at x = 73 and dark
  // at x = 74.
  pDC->FillRectangle(RECT{0, 0, w, y1}, pLight);
  pDC->FillRectangle(RECT{0, 0, x1, h}, pLight);
  pDC->FillRectangle(RECT{x1, h - y2, w - x1, h - y1}, pShadow);
  pDC->FillRectangle(RECT{w - x2, y1, w - x1, h - y1}, pShadow);
  pDC->FillRectangle(RECT{0, h - y1, w - x1, h}, pDark);
  pDC->FillRectangle(RECT{w - x1, 0, w, h}, pDark);
}

void CKTPMarkupButton::OnRenderFocusVisual(CKTPMarkupDrawingContext* pDC) {
  CKTPMarkupDeviceContext* pDevice = pDC ? pDC->GetDeviceContext() : nullptr;
  if (pDevice == nullptr) return;
  const SIZE sz = GetRenderSize();
  RECT rc = {0, 0, sz.cx, sz.cy};
  std::unique_ptr<CKTPMarkupDedicatedDC> pDedicated(pDevice->CreateDedicatedDC(rc));
  if (!pDedicated) return;
  HDC hDedicated = pDedicated->GetDC();
  if (hDedicated == nullptr) return;
  ::InflateRect(&rc, -ScaleX(3), -ScaleY(3));
  ::OffsetRect(&rc, pDedicated->GetOffsetX(), pDedicated->GetOffsetY());
  // For a 75 by 23 button at 96 DPI the inset rectangle is (3, 3, 72, 20), before the surface's
  // offset.
  if (pDedicated->Bound(&rc)) ::DrawFocusRect(hDedicated, &rc);
  pDedicated->Apply();
}
