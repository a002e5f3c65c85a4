/*
 * Paints a message bar in three styles: a dock gradient with a framed message area, a flat strip
 * with border lines, and colours and a close glyph taken from a loaded style. RefreshMetrics fills
 * the colour and size members of the flat and bitmap painters, and the drawing and measuring
 * methods then only read them, so it has to run before the first paint: the constructors here load
 * nothing. The bitmap painter falls back step by step: without a style it fills as its Office 2003
 * parent, which in turn fills as the base when its owner is another look.
 */
#include "toolkit/themes/parts/KTPMessageBarThemes.h"

#include <algorithm>

#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/statusbar/KTPMessageBar.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/images/KTPPrimitiveDrawer.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/themes/KTPThemesShared.h"
#include "toolkit/themes/office2003/KTPCommandBarsOffice2003Theme.h"
#include "toolkit/themes/parts/KTPPartsStyle.h"

// The second argument has to name the direct C++ base, because MFC walks this chain for IsKindOf
// and DYNAMIC_DOWNCAST. The bitmap painter therefore also counts as an Office 2003 one.
IMPLEMENT_DYNAMIC(CKTPMessageBarThemeOffice2003, CKTPMessageBarPaintManager)
IMPLEMENT_DYNAMIC(CKTPMessageBarThemeOffice2013, CKTPMessageBarPaintManager)
IMPLEMENT_DYNAMIC(CKTPMessageBarThemeNativeWindows10, CKTPMessageBarThemeOffice2013)
IMPLEMENT_DYNAMIC(CKTPMessageBarThemeNativeWindows11, CKTPMessageBarThemeOffice2013)
IMPLEMENT_DYNAMIC(CKTPMessageBarThemeResource, CKTPMessageBarThemeOffice2003)
IMPLEMENT_DYNAMIC(CKTPMessageBarThemeVisualStudio2015, CKTPMessageBarThemeOffice2013)
IMPLEMENT_DYNAMIC(CKTPMessageBarThemeVisualStudio2017, CKTPMessageBarThemeOffice2013)
IMPLEMENT_DYNAMIC(CKTPMessageBarThemeVisualStudio2019, CKTPMessageBarThemeOffice2013)
IMPLEMENT_DYNAMIC(CKTPMessageBarThemeVisualStudio2022, CKTPMessageBarThemeOffice2013)

namespace {

// Marks a colour as absent. No RGB() value can equal it, since RGB() leaves the top byte zero:
// white is 0x00FFFFFF, this is 0xFFFFFFFF.
constexpr COLORREF kMessageNoColor = static_cast<COLORREF>(-1);
// The close button's glyph among the primitive drawer's symbols.
constexpr KTPPrimitiveSymbol kMessageCloseSymbol = 69;
// The flat painter reads its keys from this section through KTPIniColor; the bitmap painter asks
// the resource images for the section below.
constexpr LPCWSTR kFlatMessageSection = L"CommandBars.MessageBar";
constexpr LPCWSTR kStyleMessageSection = L"MessageBar";

// A fill and a one-pixel frame; -1 leaves either out.
void FillFramedMessageRect(CDC* pDC, const CRect& rc, COLORREF clrFill, COLORREF clrFrame) {
  // The fill covers the whole rectangle, edge included, so the frame has to follow it or it would
  // be painted over.
  if (clrFill != kMessageNoColor) pDC->FillSolidRect(rc, clrFill);
  if (clrFrame != kMessageNoColor) pDC->Draw3dRect(rc, clrFrame, clrFrame);
}

// The close glyph, 16 x 16 at 96 DPI, centred in the button.
void DrawMessageCloseGlyph(CDC* pDC, const CRect& rcButton, COLORREF clr) {
  // The size is scaled at each draw and does not depend on the button's own: at 144 DPI the glyph
  // is 24 x 24, even in a smaller button.
  const CSize sz = KTPDpiHelper()->ScaleSize(CSize(16, 16));
  KTPPrimitiveDrawer()->DrawSymbol(pDC, kMessageCloseSymbol,
                                   ktp_parts_detail::PartsCentredRect(rcButton.CenterPoint(), sz), clr);
}

}  // namespace

// ---------------------------------------------------------------------------
// Office 2003

CKTPMessageBarThemeOffice2003::CKTPMessageBarThemeOffice2003(CKTPPaintManager* pPaintManager)
    : CKTPMessageBarPaintManager(pPaintManager) {}

// Paints from back to front: the gradient over the whole client area, then the frame and the
// tooltip-coloured inside of the message area on top.
void CKTPMessageBarThemeOffice2003::FillMessageBar(CDC* pDC, CKTPMessageBar* pBar) {
  auto* pTheme = DYNAMIC_DOWNCAST(CKTPCommandBarsOffice2003Theme, m_pPaintManager);
  if (!pTheme) {
    CKTPMessageBarPaintManager::FillMessageBar(pDC, pBar);
    return;
  }
  if (!pDC || !pBar) return;
  // The dock gradient as the window shows it: at least half the screen
  // long, so that a narrow bar shows its light end.
  const CRect rcClient = pBar->GetClientRect();
  CRect rcGradient = rcClient;
  // Only the rectangle the gradient is computed over grows; the client rectangle is still passed
  // as the area to paint. On a screen 1920 wide, a bar of 300 shows the first 300 of 960 pixels of
  // the gradient, while a bar of 1200 shows all of its own 1200.
  rcGradient.right = rcClient.left + std::max<int>(rcClient.Width(), ::GetSystemMetrics(SM_CXSCREEN) / 2);
  CKTPDrawHelpers::GradientFill(pDC, &rcGradient, pTheme->m_grcDock, TRUE, &rcClient);

  CRect rcMessage = pBar->GetMessageRect();
  const COLORREF clrFrame = pTheme->m_clrToolBarShadow;
  pDC->Draw3dRect(rcMessage, clrFrame, clrFrame);
  // Stepping in by one pixel keeps the fill off the frame just drawn.
  rcMessage.DeflateRect(1, 1);
  pDC->FillSolidRect(rcMessage, KTPGetColor(COLOR_INFOBK));
}

// ---------------------------------------------------------------------------
// Office 2013, Windows 10 and Windows 11

CKTPMessageBarThemeOffice2013::CKTPMessageBarThemeOffice2013(CKTPPaintManager* pPaintManager)
    : CKTPMessageBarPaintManager(pPaintManager) {}

void CKTPMessageBarThemeOffice2013::RefreshMetrics() {
  // The base goes first, so that the values set below are the ones that remain in the members it
  // shares with this class, such as m_clrText and m_clrBack.
  CKTPMessageBarPaintManager::RefreshMetrics();
  struct Key {
    CKTPPaintManagerColor* pColor;
    LPCWSTR lpszKey;
    COLORREF clrDefault;
  };
  // Each row ties a member of this object to its INI key and to the colour used when the key gives
  // none. A new colour needs only a row here, as the loop below handles them alike.
  const Key keys[] = {
      {&m_clrText, L"Text", RGB(119, 119, 119)},
      {&m_clrTextHighlight, L"TextHilite", RGB(68, 68, 68)},
      {&m_clrBack, L"Back", RGB(252, 247, 182)},
      {&m_clrBorder, L"Border", RGB(215, 216, 137)},
      {&m_clrButtonBack, L"ButtonBack", RGB(253, 253, 253)},
      {&m_clrButtonBackHighlight, L"ButtonBackHilite", RGB(240, 240, 240)},
      {&m_clrButtonBackPushed, L"ButtonBackPushed", RGB(198, 198, 198)},
      {&m_clrButtonBorder, L"ButtonBorder", RGB(171, 171, 171)},
      {&m_clrButtonBorderHighlight, L"ButtonBorderHilite", RGB(198, 198, 198)},
      {&m_clrButtonBorderPushed, L"ButtonBorderPushed", RGB(171, 171, 171)},
  };
  for (const Key& key : keys)
    key.pColor->SetStandardValue(KTPIniColor(kFlatMessageSection, key.lpszKey, key.clrDefault));
}

void CKTPMessageBarThemeOffice2013::FillMessageBar(CDC* pDC, CKTPMessageBar* pBar) {
  if (!pDC || !pBar) return;
  const CRect rc = pBar->GetClientRect();
  pDC->FillSolidRect(rc, m_clrBack);
  const COLORREF clr = m_clrBorder;
  // The lines go over the fill, each under its own flag. Right and bottom are exclusive in a
  // CRect, hence the - 1: in a bar from 0 to 300 the right line is at x = 299.
  if (m_bBorderLeft) CKTPPaintManager::VerticalLine(pDC, rc.left, rc.top, rc.bottom, clr);
  if (m_bBorderTop) CKTPPaintManager::HorizontalLine(pDC, rc.left, rc.top, rc.right, clr);
  if (m_bBorderRight) CKTPPaintManager::VerticalLine(pDC, rc.right - 1, rc.top, rc.bottom, clr);
  if (m_bBorderBottom) CKTPPaintManager::HorizontalLine(pDC, rc.left, rc.bottom - 1, rc.right, clr);
}

void CKTPMessageBarThemeOffice2013::DrawMessageBarButton(CDC* pDC, CKTPMessageBarButton* pButton) {
  if (!pDC || !pButton) return;
  const CRect rc = pButton->rcButton;
  // The close button is only a glyph, with no fill or frame behind it, and it looks the same
  // pressed as hot.
  if (pButton->nID == SC_CLOSE) {
    DrawMessageCloseGlyph(pDC, rc, pButton->bPressed || pButton->bHot ? m_clrTextHighlight : m_clrText);
    return;
  }
  // Pressed is tested before hot, so a button that is both shows as pressed.
  if (pButton->bPressed)
    FillFramedMessageRect(pDC, rc, m_clrButtonBackPushed, m_clrButtonBorderPushed);
  else if (pButton->bHot)
    FillFramedMessageRect(pDC, rc, m_clrButtonBackHighlight, m_clrButtonBorderHighlight);
  else
    FillFramedMessageRect(pDC, rc, m_clrButtonBack, m_clrButtonBorder);
}

// Places the close button from the bar's right edge and centres it vertically. At 96 DPI, with
// nRight 300 and nHeight 30, x is 289 and y is (30 - 8) / 2 = 11, giving the rectangle 281, 11 to
// 289, 19.
CRect CKTPMessageBarThemeOffice2013::GetCloseButtonRect(int nRight, int nHeight) {
  CKTPDpi* pDpi = KTPDpiHelper();
  const int cx = pDpi->ScaleX(8);
  const int cy = pDpi->ScaleY(8);
  const int x = nRight - pDpi->ScaleX(11);
  const int y = (nHeight - cy) / 2;
  return CRect(x - cx, y, x, y + cy);
}

CKTPMessageBarThemeNativeWindows10::CKTPMessageBarThemeNativeWindows10(CKTPPaintManager* pPaintManager)
    : CKTPMessageBarThemeOffice2013(pPaintManager) {}

CKTPMessageBarThemeNativeWindows11::CKTPMessageBarThemeNativeWindows11(CKTPPaintManager* pPaintManager)
    : CKTPMessageBarThemeOffice2013(pPaintManager) {}

// ---------------------------------------------------------------------------
// The bitmap look

CKTPMessageBarThemeResource::CKTPMessageBarThemeResource(CKTPPaintManager* pPaintManager)
    : CKTPMessageBarThemeOffice2003(pPaintManager) {}

void CKTPMessageBarThemeResource::RefreshMetrics() {
  CKTPMessageBarThemeOffice2003::RefreshMetrics();
  // Everything goes back to "none" before the style is read, so that after a change of style, or
  // its removal, no value of the earlier one survives. The early return below relies on this:
  // GetButtonSize and GetBarHeight then use the inherited sizes.
  m_clrStyleBack = m_clrStyleFrame = m_clrStyleFaceLight = m_clrStyleFaceDark = m_clrStyleText = kMessageNoColor;
  m_nStyleBarHeight = -1;
  m_szStyleButton = CSize(0, 0);
  CKTPResourceImages* pImages = KTPResourceImages();
  if (!pImages->IsValid()) return;

  // Lengths outside 1 .. 4096 never reach the bar's layout.
  const int nHeight =
      ktp_themes_detail::StyleLength(pImages->GetImageInt(kStyleMessageSection, L"MessageBarHeight", -1), TRUE);
  // Any length below 1 becomes -1, the value GetBarHeight takes as "not given".
  m_nStyleBarHeight = nHeight >= 1 ? nHeight : -1;
  m_szStyleButton = ktp_themes_detail::StyleSize(
      pImages->GetImageSize(kStyleMessageSection, L"MessageBarDefaultButtonSize", CSize(0, 0)));
  m_clrStyleFaceLight = pImages->GetImageColor(kStyleMessageSection, L"MessageBarLight", kMessageNoColor);
  m_clrStyleFaceDark = pImages->GetImageColor(kStyleMessageSection, L"MessageBarDark", kMessageNoColor);
  m_clrStyleFrame = pImages->GetImageColor(kStyleMessageSection, L"MessageBarFrame", kMessageNoColor);
  m_clrStyleBack = pImages->GetImageColor(kStyleMessageSection, L"MessageBar", kMessageNoColor);
  m_clrStyleText = pImages->GetImageColor(kStyleMessageSection, L"MessageBarText", kMessageNoColor);
  // Without a style text colour, m_clrText keeps what the parent's RefreshMetrics left in it.
  if (m_clrStyleText != kMessageNoColor) m_clrText.SetStandardValue(m_clrStyleText);
}

void CKTPMessageBarThemeResource::FillMessageBar(CDC* pDC, CKTPMessageBar* pBar) {
  if (!ktp_parts_detail::PartsStyleLoaded()) {
    CKTPMessageBarThemeOffice2003::FillMessageBar(pDC, pBar);
    return;
  }
  if (!pDC || !pBar) return;
  // Three layers, each optional: the bar's background without a frame, the message area's frame
  // without a fill, then the gradient inside that frame.
  FillFramedMessageRect(pDC, pBar->GetClientRect(), m_clrStyleBack, kMessageNoColor);
  CRect rcMessage = pBar->GetMessageRect();
  FillFramedMessageRect(pDC, rcMessage, kMessageNoColor, m_clrStyleFrame);
  rcMessage.DeflateRect(1, 1);
  // The gradient needs both of its end colours. With only one given, the inside keeps the bar's
  // background.
  if (m_clrStyleFaceLight != kMessageNoColor && m_clrStyleFaceDark != kMessageNoColor && !rcMessage.IsRectEmpty())
    CKTPDrawHelpers::GradientFill(pDC, &rcMessage, m_clrStyleFaceLight, m_clrStyleFaceDark, FALSE);
}

// Draws the background for the button's state first, then the glyph if it is the close button. Hot
// and pressed colours apply only with a style loaded.
void CKTPMessageBarThemeResource::DrawMessageBarButton(CDC* pDC, CKTPMessageBarButton* pButton) {
  using namespace ktp_parts_detail;
  if (!pDC || !pButton) return;
  const BOOL bStyle = PartsStyleLoaded();
  const BOOL bClose = pButton->nID == SC_CLOSE;
  const CRect rc = pButton->rcButton;
  if (bStyle && pButton->bPressed) {
    FillFramedMessageRect(pDC, rc, m_pPaintManager->GetIndexedColor(33), m_pPaintManager->GetIndexedColor(50));
  } else if (bStyle && pButton->bHot) {
    // A close button that is neither hot nor pressed matches no branch here, so its glyph lands
    // directly on the bar.
    FillFramedMessageRect(pDC, rc, m_pPaintManager->GetIndexedColor(31), m_pPaintManager->GetIndexedColor(32));
  } else if (!bClose) {
    FillFramedMessageRect(pDC, rc, RGB(255, 255, 255), m_clrStyleFrame);
    return;
  }
  // Other buttons that are hot or pressed end here, with their background drawn.
  if (!bClose) return;
  if (!bStyle) {
    // The glyph takes whatever text colour the caller has set in the device context.
    DrawMessageCloseGlyph(pDC, rc, pDC->GetTextColor());
    return;
  }
  // The first of the five states is used whatever the button's state, which only the background
  // shows. If the style lacks the image, the cell size is 0 x 0 and DrawPartsImage returns without
  // drawing.
  CKTPResourceImage* pImage = PartsStyleImage(L"FRAMECAPTIONCLOSE17");
  DrawPartsImage(pDC, pImage, PartsCentredRect(rc.CenterPoint(), PartsImageCellSize(pImage, 5)), 0, 5,
                 CRect(0, 0, 0, 0));
}

CSize CKTPMessageBarThemeResource::GetButtonSize() {
  // Both sides must be given; a size with one side zero is passed over as a whole in favour of the
  // inherited one.
  if (m_szStyleButton.cx >= 1 && m_szStyleButton.cy >= 1) return m_szStyleButton;
  return CKTPMessageBarThemeOffice2003::GetButtonSize();
}

int CKTPMessageBarThemeResource::GetBarHeight() {
  if (m_nStyleBarHeight >= 1) return m_nStyleBarHeight;
  return CKTPMessageBarThemeOffice2003::GetBarHeight();
}

// The later development looks.
CKTPMessageBarThemeVisualStudio2015::CKTPMessageBarThemeVisualStudio2015(CKTPPaintManager* pPaintManager)
    : CKTPMessageBarThemeOffice2013(pPaintManager) {}
// These add no state or overrides, so a change to the Office 2013 painter reaches them all.
CKTPMessageBarThemeVisualStudio2017::CKTPMessageBarThemeVisualStudio2017(CKTPPaintManager* pPaintManager)
    : CKTPMessageBarThemeOffice2013(pPaintManager) {}
CKTPMessageBarThemeVisualStudio2019::CKTPMessageBarThemeVisualStudio2019(CKTPPaintManager* pPaintManager)
    : CKTPMessageBarThemeOffice2013(pPaintManager) {}
CKTPMessageBarThemeVisualStudio2022::CKTPMessageBarThemeVisualStudio2022(CKTPPaintManager* pPaintManager)
    : CKTPMessageBarThemeOffice2013(pPaintManager) {}
